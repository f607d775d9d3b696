// Shut-down of the package system: every package, the global databases and
// the process-wide flash state that belongs to a running system.
#include <cerrno>
#include <exception>

#include "flash/FlashSettings.h"
#include "flash/PhaseIdentifierRules.h"
#include "flash/RachfordRice.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "foundation/PkgPreferences.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/ThermoCGlobals.h"
#include "properties/framework/BinaryPairDatabase.h"
#include "properties/framework/PkgConfig.h"
#include "tovpkg.h"

namespace {

using tov::FrameLog;

std::string LastErrorText() { return "Unknown error, GetLastError - " + tov::CFormat("%d", errno); }

}  // namespace

long CAPIInstance::TovClearPkg(std::string& message)
{
    FrameLog("TovClearPkg: Enter", kLogDebug);
    FlashOptions().idealBlendFactor = 1.0;
    DeleteAllPhaseIdentifierRules();
    ReserveRachfordRiceWorkspace(0);

    // The packages go before the global engines their own engines inherit
    // from, so no package ever sees its parent engine reset under it.
    DeleteAllPkgs();
    // Data files read once for all packages are read afresh after a restart.
    // The group tables are kept: start-up checks them, and their file stamps
    // tell whether a file changed since they were read.
    ClearPairDatabaseCache();
    ResetGlobalPkgConfigs();
    userDatabaseNames.clear();

    initialized = false;
    message = kPackageTerminatedMessage;
    selectedDatabase = 0;

    try {
        delete globals;
        globals = nullptr;
    } catch (...) {
        message = LastErrorText();
        FrameLog("TovClearPkg Error: " + message, kLogDebug);
        return TOV_E_FAIL;
    }
    FrameLog("TovClearPkg: Exit", kLogDebug);
    return 0;
}

long CAPIInstance::TovTerminatePkg(std::string& message)
{
    FrameLog("TovTerminatePkg: Enter", kLogDebug);
    long result = 0;
    try {
        result = TovClearPkg(message);
        // The next start-up reads the preference file again: a file mended
        // after a failed start-up is taken.
        ForgetPrfData();
        // Extension packages and factories stay registered until unload.
        FrameLog("TovClearPkg: UnregisterExtnProps", kLogDebug);
        if (result >= 0) result = 0;
    } catch (...) {
        message = LastErrorText();
        FrameLog("TovTerminatePkg: " + message, kLogError);
        result = TOV_E_FAIL;
    }
    FrameLog("TovTerminatePkg: Exit", kLogDebug);
    return result;
}

void CAPIInstance::TerminatePropPkgSystem()
{
    FrameLog("Emergency shut down, last known message" + LastMessage, kLogFatal);
}

extern "C" {

TOVPKG_API void TovTerminatePkg(long* code)
{
    tov::GuardExport("TovTerminatePkg", code, [] { return TheAPIInstance().TovTerminatePkg(LastMessage); });
}

TOVPKG_API void TovClearPkg(long* code)
{
    tov::GuardExport("TovClearPkg", code, [] { return TheAPIInstance().TovClearPkg(LastMessage); });
}

}  // extern "C"
