#pragma once
// The regression run from a case file and the regression's view of the
// standard properties, behind the C exports of the same names.
#include <string>

namespace tov {

// 0 when every property set of the case file was fitted (the results show
// in the regression's reports); E_FAIL with the reason when one could not
// be, and before start-up.
long TovRegressionFromFile(long pkgHandle, const char* fileName, std::string& message);
// 1 for a property with one value per compound, 0 for other ids -10 .. 81,
// -12321 outside them.
long TovRegressionPropertyType(const long* id, long* type, std::string& message);

}  // namespace tov
