// C exports of the value paths.
#include <string>

#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

namespace {

using TextMethod = long (CAPIInstance::*)(const std::string&, std::string&, std::string&);

// The rendering and name lists: the full length is reported and as much as
// fits is copied, whatever the code.
void TextExportValuePathExports(const char* name, TextMethod method, const char* path, char* buffer, long length, long* fullLength,
                long* code)
{
    // The name serves both the guard and the argument checks, so a caller must pass the name of
    // its own export.
    tov::GuardExport(name, code, [&]() -> long {
        tov::ExportArguments args(name);
        // Checked before the method runs. A refusal leaves both buffer and fullLength unwritten,
        // so fullLength means something only when the call got past this point.
        if (!args.Size(length, buffer, "length")) return args.Refusal();
        std::string text;
        const long result = (TheAPIInstance().*method)(ReadCallerString(path), text, LastMessage);
        // Counts the characters without the terminating zero. For a 40-character text and length
        // 32 it reports 40, and a second call needs a buffer of at least 41 bytes.
        if (fullLength != nullptr) *fullLength = static_cast<long>(text.size());
        CopyStringToBuffer(length, buffer, text);
        return result;
    });
}

}  // namespace

extern "C" {

TOVPKG_API void TovGetStringValue(const char* path, char* buffer, long length, long* code)
{
    tov::GuardExport("TovGetStringValue", code, [&]() -> long {
        tov::ExportArguments args("TovGetStringValue");
        if (!args.Size(length, buffer, "length")) return args.Refusal();
        std::string text;
        const long result = TheAPIInstance().GetStringValue(ReadCallerString(path), text, LastMessage);
        // Starts as true so that a failed read, where nothing is copied, is not taken for a text
        // that was cut short.
        bool whole = true;
        // Negative codes are failures. The buffer then keeps its old contents, unlike in the
        // rendering and name lists, which copy regardless.
        if (result >= 0) whole = CopyStringToBuffer(length, buffer, text);
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovGetLongValue(const char* path, long* value, long* code)
{
    tov::GuardExport("TovGetLongValue", code, [&] {
        // Reading into a local lets value be null when the caller wants only the code. After a
        // failing return, *value becomes 0 unless the method set v; if the method throws, *value
        // is not touched.
        long v = 0;
        const long result = TheAPIInstance().GetLongValue(ReadCallerString(path), v, LastMessage);
        if (value != nullptr) *value = v;
        return result;
    });
}

TOVPKG_API void TovGetDoubleValue(const char* path, double* value, long* code)
{
    tov::GuardExport("TovGetDoubleValue", code, [&] {
        double v = 0.0;
        const long result = TheAPIInstance().GetDoubleValue(ReadCallerString(path), v, LastMessage);
        if (value != nullptr) *value = v;
        return result;
    });
}

TOVPKG_API void TovSetStringValue(const char* path, const char* value, long* code)
{
    tov::GuardExport("TovSetStringValue", code, [&] {
        // Path and value are both strings and are passed in that order; swapping them would
        // compile and write to the wrong place.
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
    // The member function must have the TextMethod form: path in, text out, message out. A new
    // text export needs only such a method and one call like this.
    TextExportValuePathExports("TovRenderTokenObj", &CAPIInstance::RenderTokenObj, path, buffer, length, fullLength, code);
}

TOVPKG_API void TovGetTokenObjVarNames(const char* path, char* buffer, long length, long* fullLength, long* code)
{
    TextExportValuePathExports("TovGetTokenObjVarNames", &CAPIInstance::GetTokenObjVarNames, path, buffer, length, fullLength, code);
}

TOVPKG_API void TovGetTokenObjChildNames(const char* path, char* buffer, long length, long* fullLength, long* code)
{
    TextExportValuePathExports("TovGetTokenObjChildNames", &CAPIInstance::GetTokenObjChildNames, path, buffer, length, fullLength,
               code);
}

}  // extern "C"
