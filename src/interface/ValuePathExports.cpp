// C exports of the value paths.
#include <string>

#include "interface/CAPIInstance.h"
#include "interface/MethodFrame.h"
#include "tovpkg.h"

namespace {

// The full length is reported and as much as fits is copied, whatever the code.
void CopyWithLength(const std::string& text, char* buffer, long length, long* fullLength)
{
    // The reported length is that of the uncut text, without a terminator. For 20 characters and a
    // 10-byte buffer in string mode 0, 9 characters are copied and 20 is reported. A caller can
    // pass a null buffer to learn the length first, then supply one byte more than that.
    if (fullLength != nullptr) *fullLength = static_cast<long>(text.size());
    CopyStringToBuffer(length, buffer, text);
}

}  // namespace

extern "C" {

TOVPKG_API void TovGetStringValue(const char* path, char* buffer, long length, long* code)
{
    tov::GuardExport("TovGetStringValue", code, [&] {
        std::string text;
        const long result = TheAPIInstance().GetStringValue(ReadCallerString(path), text, LastMessage);
        // After a negative result the buffer keeps its former content, unlike in the exports below
        // that also report a full length.
        if (result >= 0) CopyStringToBuffer(length, buffer, text);
        return result;
    });
}

TOVPKG_API void TovGetLongValue(const char* path, long* value, long* code)
{
    tov::GuardExport("TovGetLongValue", code, [&] {
        // Starts at 0 so that the caller gets a defined number even if the look-up fails without
        // setting it.
        long v = 0;
        const long result = TheAPIInstance().GetLongValue(ReadCallerString(path), v, LastMessage);
        // Stored whatever the result is, so the code, not the value, tells whether the look-up
        // worked.
        if (value != nullptr) *value = v;
        return result;
    });
}

TOVPKG_API void TovGetDoubleValue(const char* path, double* value, long* code)
{
    tov::GuardExport("TovGetDoubleValue", code, [&] {
        double v = 0.0;
        const long result = TheAPIInstance().GetDoubleValue(ReadCallerString(path), v, LastMessage);
        // As with the long value, a failed look-up also overwrites the caller's number.
        if (value != nullptr) *value = v;
        return result;
    });
}

TOVPKG_API void TovSetStringValue(const char* path, const char* value, long* code)
{
    tov::GuardExport("TovSetStringValue", code, [&] {
        // Path and value are both read in the current string mode. A null value arrives as an
        // empty string, so it cannot be told apart from one.
        return TheAPIInstance().SetStringValue(ReadCallerString(path), ReadCallerString(value), LastMessage);
    });
}

TOVPKG_API void TovSetLongValue(const char* path, long value, long* code)
{
    tov::GuardExport("TovSetLongValue", code,
                     [&] { return TheAPIInstance().SetLongValue(ReadCallerString(path), value, LastMessage); });
}

TOVPKG_API void TovSetDoubleValue(const char* path, double value, long* code)
{
    tov::GuardExport("TovSetDoubleValue", code,
                     [&] { return TheAPIInstance().SetDoubleValue(ReadCallerString(path), value, LastMessage); });
}

TOVPKG_API void TovRenderTokenObj(const char* path, char* buffer, long length, long* fullLength, long* code)
{
    tov::GuardExport("TovRenderTokenObj", code, [&] {
        std::string text;
        const long result = TheAPIInstance().RenderTokenObj(ReadCallerString(path), text, LastMessage);
        // Copied even after a negative result, so the buffer and the length always describe this
        // call's text, which is empty if nothing was rendered.
        CopyWithLength(text, buffer, length, fullLength);
        return result;
    });
}

TOVPKG_API void TovGetTokenObjVarNames(const char* path, char* buffer, long length, long* fullLength, long* code)
{
    tov::GuardExport("TovGetTokenObjVarNames", code, [&] {
        std::string text;
        const long result = TheAPIInstance().GetTokenObjVarNames(ReadCallerString(path), text, LastMessage);
        CopyWithLength(text, buffer, length, fullLength);
        return result;
    });
}

TOVPKG_API void TovGetTokenObjChildNames(const char* path, char* buffer, long length, long* fullLength, long* code)
{
    tov::GuardExport("TovGetTokenObjChildNames", code, [&] {
        std::string text;
        const long result = TheAPIInstance().GetTokenObjChildNames(ReadCallerString(path), text, LastMessage);
        CopyWithLength(text, buffer, length, fullLength);
        return result;
    });
}

}  // extern "C"
