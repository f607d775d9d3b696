#pragma once
// Which configuration engine an object's values are computed with, the
// volume-root method of that engine as a host sees it, and the resets of an
// object's cached values. One method per C export, same name.
#include <string>

namespace tov {

// Root methods as the host sees them.
inline constexpr long kRootMethodInherited = -1;
inline constexpr long kRootMethodStandard = 0;
inline constexpr long kRootMethodPseudo = 1;

long TovGetObjectConfigEngine(long pkgHandle, long objId, long& engine, std::string& message);
// Only engines 0 and 2 exist; the object's cached values stay.
long TovLetObjectConfigEngine(long pkgHandle, long objId, long engine, std::string& message);
// The setting lives in the package's engine the object selects, so a change
// applies to every object using that engine.
long TovGetObjectRootCalculationMethod(long pkgHandle, long objId, long& rootMethod, std::string& message);
long TovLetObjectRootCalculationMethod(long pkgHandle, long objId, long rootMethod, std::string& message);
// 1 when the object was reset; 0 for a handle naming no object.
// TovResetAllObjectVariables drops host-specified values too and gives
// E_FAIL for a bad or deleted package; TovResetCalculatedObjectVariables keeps
// them and gives 0 for a bad package.
long TovResetAllObjectVariables(long pkgHandle, long objId, std::string& message);
long TovResetCalculatedObjectVariables(long pkgHandle, long objId, std::string& message);

}  // namespace tov
