#pragma once
// The phase envelope of a feed object (the envelope flash on three working
// objects), the Gibbs-energy curve and the x-y curve between two objects.
#include <string>
#include <vector>

namespace tov {

// points receives min(maxPoints, traced) rows of min(itemsPerPoint, n + 3)
// values; maxPoints and itemsPerPoint come back as the rows written and
// n + 3 (both 0 after a failed flash). A positive setPCount needs the
// pressures (kPa).
long TovEnvelop(long pkgHandle, long feedObj, long setPCount, const double* setPValues, double vapPhaseFrac,
                long* itemsPerPoint, long* maxPoints, double* points, std::string& message);
long TovEnvelop(long pkgHandle, long feedObj, const std::vector<double>& pressures, double vapPhaseFrac,
                long maxPoints, std::vector<double>& points, long* itemsPerPoint, std::string& message);

// Needs nPoints of at least 2.
long TovGibbsCurve(long pkgHandle, long first, long second, long nPoints, double start, double end, double* x,
                   double* vapour, double* liquid, std::string& message);
long TovXYCurve(long pkgHandle, long mode, long flashKind, long compound, long first, long second, long nPoints,
                double start, double end, double* x, double* y, double* xMass, double* yMass, double* value,
                std::string& message);

}  // namespace tov
