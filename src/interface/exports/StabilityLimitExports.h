#pragma once
// Critical point, spinodal point and spinodal curve of a mixture of given
// composition with the package's model, in the caller's unit set.
#include <string>
#include <vector>

namespace tov {

// Flag 1: the given estimates are the start and must be positive. On
// failure the outputs hold -12321 (or the calculator's failure values).
long TovCriticalPoint(long pkgHandle, long flags, long reserved, const double* composition, double* pressure,
                      double* temperature, long unitSetId, std::string& message);
long TovSpinodalPoint(long pkgHandle, long flags, long reserved, const double* composition, double* pressure,
                      double* volume, double* temperature, long unitSetId, std::string& message);
// With flag 1 the first entries of the three vectors are the start. More
// points than maxPoints: code 1 and the vectors cut to maxPoints.
long TovSpinodalCurve(long pkgHandle, long flags, double step, long reserved, const double* composition,
                      long maxPoints, std::vector<double>& pressures, std::vector<double>& volumes,
                      std::vector<double>& temperatures, std::vector<long>& codes, long unitSetId,
                      std::string& message);

}  // namespace tov
