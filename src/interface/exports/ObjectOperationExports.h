#pragma once
// Mixing, splitting and reacting registered objects, the package reactor's
// reaction list, the reactive flash and the flash test entry.
#include <string>
#include <vector>

namespace tov {

long TovMixTwoObjects(long pkgHandle, long product, long first, long second, double fraction, long n,
                      const long* ids, std::string& message);
long TovMixTwoObjects(long pkgHandle, long product, long first, long second, double fraction,
                      const std::vector<long>& ids, std::string& message);
// mode 0: values are the shares going to the first product; else K-values.
long TovSplitObject(long pkgHandle, long feed, long first, long second, const double* values, long mode,
                    double* firstFraction, std::string& message);
long TovSplitObject(long pkgHandle, long feed, long first, long second, const std::vector<double>& values,
                    long mode, double* firstFraction, std::string& message);

long TovGetRxnCount(long pkgHandle, long* count, std::string& message);
// A negative count stores no coefficient (all six become 0).
long TovSetRxnCoeffs(long pkgHandle, long id, long count, const double* coefficients, std::string& message);
long TovSetRxnCoeffs(long pkgHandle, long id, const std::vector<double>& coefficients, std::string& message);
// The vector is sized to the reaction's coefficient count (0 beyond the six).
long TovGetRxnCoeffs(long pkgHandle, long id, std::vector<double>& coefficients, std::string& message);
// coefficients may be null (count only); otherwise it holds at most six
// values, and no more than six are written.
long TovGetRxnCoeffs(long pkgHandle, long id, long* count, double* coefficients, std::string& message);
long TovGetRxnDesc(long pkgHandle, long id, std::string& description, std::string& message);

long TovReactObject(long pkgHandle, long objId, double* totalMoles, double reactorArgument, std::string& message);

long TovEquilibriumObjectRxnFlash(long pkgHandle, long initFromInput, long flashType, long liqCount, long withSolid,
                                  long othersCount, long feedObj, const long* phaseObjs, double* phaseFracs,
                                  double* totalMoles, std::string& message);
long TovEquilibriumObjectRxnFlash(long pkgHandle, long initFromInput, long flashType, long liqCount, long withSolid,
                                  long othersCount, long feedObj, const std::vector<long>& phaseObjs,
                                  double vapourFraction, std::vector<double>& phaseFracs, double* totalMoles,
                                  std::string& message);

long TovTestFlash(long pkgHandle, long initFromInput, long flashType, long liqCount, long withSolid, long othersCount,
                  long feedObj, const long* phaseObjs, std::string& message);

}  // namespace tov
