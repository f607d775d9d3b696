// The C export of the gasification characterisation commands.
#include <string>

#include "interface/CAPIInstance.h"
#include "interface/MethodFrame.h"
#include "tovpkg.h"

extern "C" {

TOVPKG_API void TovGasificationCharacterization(const long* pkgHandle, const char* command, const long* textSize,
                                                const long* statusSize, char* text, char* status, long* code)
{
    // Both size pointers are handed to the guard as optional arguments, and the body still tests
    // them for null before reading them.
    tov::GuardExport("TovGasificationCharacterization", code,
                     {tov::OptionalCountArg(textSize, "text size"), tov::OptionalCountArg(statusSize, "status size")},
                     [&] {
                         std::string resultText, statusText;
                         // The call's message stays its own: the last message is not changed.
                         std::string message;
                         // A null handle pointer becomes handle -1, and a null command becomes an
                         // empty string.
                         const long answer = TheAPIInstance().TovGasificationCharaterization(
                             pkgHandle != nullptr ? *pkgHandle : -1, ReadCallerString(command), resultText,
                             statusText, message);
                         // Each text is copied whatever the answer is, so a failing command can
                         // still deliver its status. A null size means that the buffer's capacity
                         // is unknown, and that buffer is left untouched.
                         if (textSize != nullptr) CopyStringToBuffer(*textSize, text, resultText);
                         if (statusSize != nullptr) CopyStringToBuffer(*statusSize, status, statusText);
                         return answer;
                     });
}

}  // extern "C"
