/* A minimal host: loads TovPkg and prints what library it talks to. */
#include <stdio.h>
#include "tovpkg.h"

int main(void)
{
    double version = 0.0;
    long build = 0;
    long code = 0;
    TovGetPackageVersion(&version, &code);
    if (code < 0) {
        fprintf(stderr, "TovGetPackageVersion failed with code %ld\n", code);
        return 1;
    }
    TovGetPackageBuild(&build, &code);
    if (code < 0) {
        fprintf(stderr, "TovGetPackageBuild failed with code %ld\n", code);
        return 1;
    }
    printf("TovPkg version %.4f build %ld\n", version, build);

    /* Start-up reads kyr.ini and the compound databases found beside the
     * library. */
    TovInitializePkg(&code);
    if (code != 0) {
        char message[256];
        long length = sizeof message;
        TovMessageString(message, &length);
        fprintf(stderr, "TovInitializePkg failed: %s\n", message);
        return 1;
    }
    printf("Package system started\n");
    return 0;
}
