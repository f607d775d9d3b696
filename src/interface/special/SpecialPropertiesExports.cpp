// The C export of the special-properties commands.
#include <string>

#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

extern "C" {

// Hands the command to the API instance and copies its two texts into the caller's buffers. The
// code combines the command's answer with whether both copies were complete.
TOVPKG_API void TovSpecialProperties(const long* pkgHandle, const long* feedObj, const char* command,
                                     const long* resultSize, const long* statusSize, char* result, char* status,
                                     long* code)
{
    tov::GuardExport("TovSpecialProperties", code,
                     {tov::OptionalSizeArg(resultSize, result, "result size"), tov::OptionalSizeArg(statusSize, status, "status size")},
                     [&] {
                         // A null package handle is passed on as -1 and a null feed as 0.
                         std::string resultText, statusText;
                         const long answer = TheAPIInstance().TovSpecialProperties(
                             pkgHandle != nullptr ? *pkgHandle : -1, feedObj != nullptr ? *feedObj : 0,
                             ReadCallerString(command), resultText, statusText, LastMessage);
                         bool whole = true;
                         // A null size skips that copy and leaves whole unchanged.
                         if (resultSize != nullptr) whole = CopyStringToBuffer(*resultSize, result, resultText);
                         // The copy stands before && so that the status is still written when the
                         // result did not fit.
                         if (statusSize != nullptr) whole = CopyStringToBuffer(*statusSize, status, statusText) && whole;
                         return CodeAfterCopy(answer, whole);
                     });
}

}  // extern "C"
