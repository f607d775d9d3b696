// C exports of start-up, preferences, string mode and the user databases.
#include "flash/FlashSettings.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/instance/FlashCompatibilityMode.h"
#include "tovpkg.h"

extern "C" {

// Passes start-up, preference and user-database calls from C callers on to the one API instance,
// and switches the string mode. The calls that report a code run inside GuardExport and hand
// LastMessage to the instance for their text; caller strings are read inside the guarded part too.
// Start-up sets StringMode back to 0, so a string option has to be chosen after it.
TOVPKG_API void TovInitializePkg(long* code)
{
    tov::GuardExport("TovInitializePkg", code, [] {
        StringMode = 0;
        return TheAPIInstance().TovInitializePkg(LastMessage);
    });
}

TOVPKG_API void TovLetPkgPreferencePath(const char* folder, long* code)
{
    tov::GuardExport("TovLetPkgPreferencePath", code, [folder] {
        return TheAPIInstance().TovLetPkgPreferencePath(ReadCallerString(folder), LastMessage);
    });
}

TOVPKG_API void TovReadPreferenceFile(const char* folder, long* code)
{
    tov::GuardExport("TovReadPreferenceFile", code, [folder] {
        return TheAPIInstance().TovReadPreferenceFile(ReadCallerString(folder), LastMessage);
    });
}

TOVPKG_API void TovLetUserDBPath(const char* label, const char* path, long* code)
{
    tov::GuardExport("TovLetUserDBPath", code, [label, path] {
        return TheAPIInstance().TovLetUserDBPath(ReadCallerString(label), ReadCallerString(path), LastMessage);
    });
}

TOVPKG_API void TovUserDatabaseNames(const char* names, long* code)
{
    tov::GuardExport("TovUserDatabaseNames", code, [names] {
        return TheAPIInstance().TovUserDatabaseNames(ReadCallerString(names), LastMessage);
    });
}

// There is no code argument, so this export takes the lock itself and leaves a failure in
// LastMessage and LastReturnCode.
TOVPKG_API void TovStringOption(const long* option)
{
    const tov::ExportLock lock;
    try {
        tov::FrameLog("TovStringOption", kLogDebug);
        // Cleared first, so a null or out-of-range option leaves the mode at 0. Option 2 sets it
        // to 1 and applies "ORRIN2".
        StringMode = 0;
        static const char* const kModes[] = {"ORRIN", "ORRIN2", "ORRIN3"};
        if (option != nullptr && *option >= 1 && *option <= 3) {
            StringMode = 1;
            ApplyFlashCompatibilityMode(kModes[*option - 1]);
        }
    } catch (...) {
        LastMessage = "DLL-Try/Catch.";
        LastReturnCode = TOV_E_FAIL;
    }
}

}  // extern "C"
