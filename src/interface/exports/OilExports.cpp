// C exports of the oil commands and of the user distributions of installed
// oils.
#include <cstring>
#include <string>

#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

namespace {

// A null handle is passed on as -1 rather than dereferenced, so the exports below need no null
// check of their own for it.
long HandleOf(const long* handle) { return handle != nullptr ? *handle : -1; }

// Names are plain NUL-terminated texts in every string mode.
std::string PlainText(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// A caller's NUL-terminated text, read no further than its buffer.
std::string BoundedText(const char* text, long size)
{
    // A size below 1 has to end here: cast to size_t further down, a negative number would become
    // a huge length.
    if (text == nullptr || size < 1) return std::string();
    // The search stops at size, where a plain string construction would run on past a buffer
    // without a terminator. With size 4, the bytes a, b, NUL, x give n = 2, while a, b, c, d hold
    // no NUL and give n = 4.
    const void* end = std::memchr(text, '\0', static_cast<size_t>(size));
    const size_t n = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - text)
                                    : static_cast<size_t>(size);
    // The length is passed explicitly because the text need not be terminated within its buffer.
    return std::string(text, n);
}

}  // namespace

extern "C" {

// Runs one oil command. The text buffer can carry data both ways: it is read for one command and
// receives the answer text whenever its size is given, while status is written only.
TOVPKG_API void TovOil(const long* pkgHandle, const char* command, const long* textSize, const long* statusSize,
                       char* text, char* status, long* code)
{
    tov::GuardExport("TovOil", code,
                     {tov::OptionalSizeArg(textSize, text, "text size"), tov::OptionalSizeArg(statusSize, status, "status size")},
                     [&] {
                         // A null command becomes an empty one and still goes to the instance.
                         const std::string line = PlainText(command);
                         // A null text size counts as 0 here, which makes BoundedText return an
                         // empty text without touching the buffer.
                         const long size = textSize != nullptr ? *textSize : 0;
                         // Only the exact, case-sensitive command "Recall" takes input from the
                         // text buffer. For other commands the buffer is output alone and may hold
                         // uninitialised bytes, so it is not read.
                         std::string textOut = line == "Recall" ? BoundedText(text, size) : std::string();
                         std::string statusOut;
                         // textOut goes in with the recalled text, or empty, and is copied back to
                         // the caller afterwards; statusOut starts empty.
                         const long answer =
                             TheAPIInstance().TovOil(HandleOf(pkgHandle), line, textOut, statusOut, LastMessage);
                         bool whole = true;
                         // Without a size there is no known room, so the copy is skipped and whole
                         // stays true: a text nobody asked for does not count as cut.
                         if (textSize != nullptr) whole = CopyStringToBuffer(*textSize, text, textOut);
                         // The copy stands before "&& whole" so that it runs even when the text
                         // above was cut. The other way round, short-circuiting would leave the
                         // status unwritten.
                         if (statusSize != nullptr) whole = CopyStringToBuffer(*statusSize, status, statusOut) && whole;
                         // A reported failure stays one whatever was cut.
                         return answer == TOV_S_OIL_REPORTED_FAILURE ? answer : CodeAfterCopy(answer, whole);
                     });
}

// Hands the code back twice, through the code pointer given to GuardExport and as the return
// value, unlike the void exports around it.
TOVPKG_API long TovGetUserDistributionNames(const long* pkgHandle, char* buffer, const long* bufferSize, long* code)
{
    return tov::GuardExport("TovGetUserDistributionNames", code, {tov::OptionalSizeArg(bufferSize, buffer, "buffer size")},
                            [&] {
                                std::string text;
                                const long answer =
                                    TheAPIInstance().TovGetUserDistributionNames(HandleOf(pkgHandle), text, LastMessage);
                                bool whole = true;
                                // The names arrive as one text, and the size is tested for null
                                // before it is dereferenced. A skipped copy leaves whole true.
                                if (bufferSize != nullptr) whole = CopyPlainStringToBuffer(*bufferSize, buffer, text);
                                return CodeAfterCopy(answer, whole);
                            });
}

// The oil, assay and property names together select the distribution. Null names are turned into
// empty texts and passed on, not refused here.
TOVPKG_API void TovGetUserDistributionData(const long* pkgHandle, char* buffer, const long* bufferSize,
                                           const char* oilName, const char* assayName, const char* propertyName,
                                           long* code)
{
    tov::GuardExport("TovGetUserDistributionData", code, {tov::OptionalSizeArg(bufferSize, buffer, "buffer size")}, [&] {
        std::string text;
        // The text is built in a local string first, so the caller's buffer is not touched until
        // the instance has returned.
        const long answer =
            TheAPIInstance().TovGetUserDistributionData(HandleOf(pkgHandle), text, PlainText(oilName),
                                                        PlainText(assayName), PlainText(propertyName), LastMessage);
        bool whole = true;
        // The copy does not depend on answer: after a failure the buffer receives whatever text
        // holds, which is empty if the instance set nothing.
        if (bufferSize != nullptr) whole = CopyPlainStringToBuffer(*bufferSize, buffer, text);
        return CodeAfterCopy(answer, whole);
    });
}

// Takes the same arguments and the same path as TovGetUserDistributionData, differing in the
// instance method asked. A change to the copying or the code handling in one belongs in the other
// too.
TOVPKG_API void TovGetUserDistributionIndexes(const long* pkgHandle, char* buffer, const long* bufferSize,
                                              const char* oilName, const char* assayName, const char* propertyName,
                                              long* code)
{
    tov::GuardExport("TovGetUserDistributionIndexes", code, {tov::OptionalSizeArg(bufferSize, buffer, "buffer size")}, [&] {
        std::string text;
        const long answer =
            TheAPIInstance().TovGetUserDistributionIndexes(HandleOf(pkgHandle), text, PlainText(oilName),
                                                           PlainText(assayName), PlainText(propertyName), LastMessage);
        bool whole = true;
        if (bufferSize != nullptr) whole = CopyPlainStringToBuffer(*bufferSize, buffer, text);
        return CodeAfterCopy(answer, whole);
    });
}

TOVPKG_API void TovCalculateUserDistribution(const long* pkgHandle, double* result, const double* amounts,
                                             const double* totalAmount, const char* oilName, const char* assayName,
                                             const char* propertyName, long* code)
{
    // result and totalAmount are dereferenced in the body, so they are declared as required
    // arguments. amounts is handed on as a bare pointer with no count beside it.
    tov::GuardExport("TovCalculateUserDistribution", code,
                     {tov::PresentArg(result, "result"), tov::PresentArg(totalAmount, "total amount")}, [&]() -> long {
                         // A refused call leaves the caller's result as it was.
                         double value = *result;
                         // value goes in holding the caller's number and comes back through the
                         // same variable. If the call throws, the assignment after it is not
                         // reached and *result keeps its old number.
                         const long answer = TheAPIInstance().TovCalculateUserDistribution(
                             HandleOf(pkgHandle), value, amounts, *totalAmount, PlainText(oilName),
                             PlainText(assayName), PlainText(propertyName), LastMessage);
                         *result = value;
                         return answer;
                     });
}

TOVPKG_API void TovEditUserDistribution(const long* pkgHandle, const double* value, const long* compoundIndex,
                                        const char* oilName, const char* assayName, const char* propertyName,
                                        long* code)
{
    // Both numbers are dereferenced below and so must be present. The handle and the names may be
    // null, since HandleOf and PlainText give them a substitute.
    tov::GuardExport("TovEditUserDistribution", code,
                     {tov::PresentArg(value, "value"), tov::PresentArg(compoundIndex, "compound index")}, [&] {
                         return TheAPIInstance().TovEditUserDistribution(HandleOf(pkgHandle), *value, *compoundIndex,
                                                                         PlainText(oilName), PlainText(assayName),
                                                                         PlainText(propertyName), LastMessage);
                     });
}

}  // extern "C"
