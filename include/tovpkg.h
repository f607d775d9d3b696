/*
 * TovPkg: thermodynamic and physical-property library, C interface.
 *
 * Every export takes its scalars by pointer and writes its return code to its
 * last argument: 0 for success, negative for failure, positive for warnings
 * and counts where an export documents them. The codes are 32-bit values held
 * in a C long; failure codes are sign-extended so that "negative means
 * failure" holds on every platform.
 */
#ifndef TOVPKG_H
#define TOVPKG_H

#if defined(_WIN32)
#  if defined(TOVPKG_BUILDING_LIBRARY)
#    define TOVPKG_API __declspec(dllexport)
#  else
#    define TOVPKG_API __declspec(dllimport)
#  endif
#else
#  define TOVPKG_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Return codes. */
#define TOV_S_OK 0L
#define TOV_E_FAIL (-2147467259L)       /* 0x80004005 */
#define TOV_E_INVALIDARG (-2147024809L) /* 0x80070057 */

/* Missing-value markers. */
#define TOV_UNDEFINED_VALUE (-12321)
#define TOV_RECOMPUTE_VALUE (-12322)
#define TOV_MISSING_VALUE (-32767)

/* Library identification; answered before initialisation. */
TOVPKG_API void TovGetPackageVersion(double* version, long* code);
TOVPKG_API void TovGetPackageBuild(long* build, long* code);

#ifdef __cplusplus
}
#endif

#endif /* TOVPKG_H */
