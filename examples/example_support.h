/* What the example hosts share: stopping with the library's last message,
 * starting a package with its compounds, and registering objects. */
#ifndef TOVPKG_EXAMPLE_SUPPORT_H
#define TOVPKG_EXAMPLE_SUPPORT_H

#include <stdio.h>
#include <stdlib.h>

#include "tovpkg.h"

/* The unit set of bar, degrees Celsius, kg/m3, kJ/kg and cP (the unit sets
 * are listed in docs/reference-tables.md); 0 would be the internal units. */
#define EXAMPLE_METRIC_SET 4L

static inline void ExampleFail(const char* what)
{
    char message[1024];
    long length = sizeof message;
    message[0] = '\0';
    TovMessageString(message, &length);
    fprintf(stderr, "%s failed: %s\n", what, message);
    exit(1);
}

/* Negative codes are failures; positive ones are warnings and go on. */
static inline void ExampleCheck(long code, const char* what)
{
    if (code < 0) ExampleFail(what);
}

/* Starts the library and adds a package of the given compounds. */
static inline long ExampleStart(const char* package, const char* const* compounds, int count)
{
    long code = 0;
    long pkg = -1;
    int i;
    TovInitializePkg(&code);
    ExampleCheck(code, "TovInitializePkg");
    TovAddPkgFromName(package, &pkg, &code);
    ExampleCheck(code, package);
    for (i = 0; i < count; ++i) {
        TovAddCompound(&pkg, compounds[i], &code);
        ExampleCheck(code, compounds[i]);
    }
    return pkg;
}

static inline long ExampleObject(long pkg, const char* name)
{
    long obj = -1;
    long code = 0;
    TovRegisterObject(&pkg, name, &obj, &code);
    ExampleCheck(code, "TovRegisterObject");
    return obj;
}

static inline void ExampleStop(void)
{
    long code = 0;
    TovTerminatePkg(&code);
    ExampleCheck(code, "TovTerminatePkg");
}

#endif
