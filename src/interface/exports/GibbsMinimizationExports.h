#pragma once
// Chemical and phase equilibrium of a package's compounds at T and P by
// Gibbs-energy minimisation over the host's species data.
#include <string>

namespace tov {

// One entry per package compound in formulas .. gasG; phaseObjs holds the
// solid, vapour, first and second liquid objects; amounts four arrays of one
// entry per compound (vapour, first liquid, second liquid, solid) and totals
// their four sums. Compounds whose names agree in their first 63 characters
// are refused rather than merged into one species.
long TovMinimizeGibbs(long pkgHandle, long feedObj, const long* phaseObjs, char** formulas, long* flags,
                      const double* amounts, const double* solidG, const double* liquidG, const double* gasG,
                      double T, double P, long equilibMethod, double* totals, double** phaseAmounts,
                      std::string& message);

}  // namespace tov
