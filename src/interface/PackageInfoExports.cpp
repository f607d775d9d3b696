// Library identification exports; they answer before initialisation.
#include "tovpkg.h"

namespace {
constexpr double kPackageVersion = 6.5;
constexpr long kPackageBuild = 111123;
}  // namespace

extern "C" {

TOVPKG_API void TovGetPackageVersion(double* version, long* code)
{
    if (version != nullptr) *version = kPackageVersion;
    if (code != nullptr) *code = 0;
}

TOVPKG_API void TovGetPackageBuild(long* build, long* code)
{
    if (build != nullptr) *build = kPackageBuild;
    if (code != nullptr) *code = 0;
}

}  // extern "C"
