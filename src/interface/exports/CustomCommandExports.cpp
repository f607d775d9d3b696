// C exports of the keyword entry and the host callback.
#include <string>

#include "foundation/CLocale.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/InterfaceTables.h"
#include "tovpkg.h"

extern "C" {

// Runs a host's keyword command and registers the host's callback. The command's answer is built
// in a local string and copied out only when a length is given, and CodeAfterCopy merges the
// copy's outcome into the status. Registration bypasses GuardExport: it takes the export lock
// itself and publishes 0.
TOVPKG_API void TovCustomCommand(const long* handle, const char* key, const char* argument, char* result,
                                 const long* resultLength, long* code)
{
    tov::GuardExport("TovCustomCommand", code, {tov::OptionalSizeArg(resultLength, result, "result length")}, [&] {
        std::string text;
        const long status = TheAPIInstance().TovCustomCommand(handle != nullptr ? *handle : -1,
                                                              ReadCallerString(key), ReadCallerString(argument), text,
                                                              LastMessage);
        bool whole = true;
        if (resultLength != nullptr) whole = CopyStringToBuffer(*resultLength, result, text);
        return CodeAfterCopy(status, whole);
    });
}

TOVPKG_API long TovSetCallback(TovCallbackFunction callback, long* code)
{
    const tov::ExportLock lock;
    long answer = 0;
    try {
        // Formatted before the callback is registered, so a throw here leaves the registration
        // alone and answer at 0.
        const std::string greeting = tov::CFormat("KYR Thermo %ld: callback is ready", tov::kPackageBuild);
        TheAPIInstance().InitializeCallback(callback);
        answer = static_cast<long>(greeting.size());
        // With a null callback nothing is sent, and the answer stays the greeting's length.
        if (callback != nullptr) {
            long greetingCode = 99;
            answer = TheAPIInstance().SendCallbackMessage(greeting, &greetingCode);
        }
    } catch (...) {
    }
    tov::PublishExportResult(0, code);
    return answer;
}

}  // extern "C"
