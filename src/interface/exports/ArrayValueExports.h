#pragma once
// Per-compound arrays of a registered object: methods behind the C exports
// of the same name. Arrays hold one value per compound of the package.
#include <string>
#include <vector>

namespace tov {

// capacity: the number of values the caller's array holds (at least the
// compound count). keep not 0 stores a computed array in the object.
long TovGetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, double* values, long capacity, long keep,
                                   std::string& message);
// values is sized to the compound count.
long TovGetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, std::vector<double>& values, long keep,
                                   std::string& message);
long TovLetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, const double* values, long count,
                                   std::string& message);
long TovLetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, const std::vector<double>& values,
                                   std::string& message);

}  // namespace tov
