// The C export of the gasification characterisation commands.
#include <string>

#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

extern "C" {

// Runs a gasification characterisation command given as text and hands back a result text, a
// status text and a code. The instance writes into local strings first, and the caller's buffers
// are filled from them afterwards, so a text whose size pointer is null is simply not copied. A
// null handle goes on as -1 and a null command as an empty one.
TOVPKG_API void TovGasificationCharacterization(const long* pkgHandle, const char* command, const long* textSize,
                                                const long* statusSize, char* text, char* status, long* code)
{
    tov::GuardExport("TovGasificationCharacterization", code,
                     {tov::OptionalSizeArg(textSize, text, "text size"), tov::OptionalSizeArg(statusSize, status, "status size")},
                     [&] {
                         std::string resultText, statusText;
                         // The call's message stays its own: the last message is not changed.
                         std::string message;
                         // Plain NUL-terminated in every string mode.
                         const std::string line = command != nullptr ? std::string(command) : std::string();
                         const long answer = TheAPIInstance().TovGasificationCharaterization(
                             pkgHandle != nullptr ? *pkgHandle : -1, line, resultText, statusText, message);
                         bool whole = true;
                         if (textSize != nullptr) whole = CopyPlainStringToBuffer(*textSize, text, resultText);
                         // The copy stands left of the && so that the status is still written when
                         // the result text did not fit.
                         if (statusSize != nullptr) whole = CopyPlainStringToBuffer(*statusSize, status, statusText) && whole;
                         return CodeAfterCopy(answer, whole);
                     });
}

}  // extern "C"
