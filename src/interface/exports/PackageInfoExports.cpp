// Library identification, information lines, the option query and keyed
// package messages. The identification exports answer before start-up and
// leave the last return code alone.
#include <string>
#include <vector>

#include "interface/exports/CallerValues.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

extern "C" {

TOVPKG_API void TovGetPackageVersion(double* version, long* code)
{
    // The lock is taken directly because this export does not go through GuardExport. It needs a
    // name: an unnamed temporary would be destroyed at the end of its own statement.
    const tov::ExportLock lock;
    double value = 0.0;
    TheAPIInstance().TovGetPackageVersion(value);
    // The instance fills a local, so either output pointer may be null without the call having to
    // know.
    if (version != nullptr) *version = value;
    if (code != nullptr) *code = 0;
}

TOVPKG_API void TovGetPackageBuild(long* build, long* code)
{
    const tov::ExportLock lock;
    long value = 0;
    TheAPIInstance().TovGetPackageBuild(value);
    if (build != nullptr) *build = value;
    // There is no failure path here; a given code is set to 0.
    if (code != nullptr) *code = 0;
}

TOVPKG_API void TovCheckPackageVersion(double* version, double* secondVersion, long* code)
{
    double first = 0.0, second = 0.0;
    // The message goes into a throwaway string instead of LastMessage, so the text left by an
    // earlier call survives a version check.
    std::string unused;
    TheAPIInstance().TovCheckPackageVersion(first, second, unused);
    if (version != nullptr) *version = first;
    if (secondVersion != nullptr) *secondVersion = second;
    if (code != nullptr) *code = 0;
}

TOVPKG_API void TovGetPackageInfo(char** buffers, const long* capacity, const long* length, long* count, long* code)
{
    const std::initializer_list<tov::ArgumentRule> rules = {tov::CountArg(capacity, "capacity"),
                                                            tov::ListSizeArg(length, "length")};
    tov::GuardExport("TovGetPackageInfo", code, rules, [&]() -> long {
        // Dereferenced without a test of its own; this relies on the capacity rule above having
        // refused a null pointer.
        const long given = *capacity;
        std::vector<std::string> lines;
        const long result = TheAPIInstance().TovGetPackageInfo(lines, LastMessage);
        // Only negative results stop here. A positive one still fills the buffers, unlike in
        // TovGetPkgNames, which insists on 0.
        if (result < 0) return result;
        // Counts the lines there are, not those that fit the given capacity.
        if (count != nullptr) *count = static_cast<long>(lines.size());
        bool whole = CopyStringListToBuffers(lines, buffers, given, ValueOr(length, 0));
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovOptionEnabled(char* buffer, const long* length)
{
    // The signature has no code argument, so GuardExport gets a null pointer and the caller sees
    // no code directly.
    tov::GuardExport("TovOptionEnabled", nullptr, {tov::SizeArg(length, buffer, "length")}, [&] {
        std::string text;
        const long result = TheAPIInstance().TovOptionEnabled(text, LastMessage);
        bool whole = CopyStringToBuffer(ValueOr(length, 0), buffer, text);
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovSendKyrMessage(const long* handle, const char* target, const char* key, const char* value,
                                  long* handled, long* code)
{
    tov::GuardExport("TovSendKyrMessage", code, [&] {
        // Starts at 0 and is stored whatever the result, so after a failed call handled reads 0
        // unless the instance set it, rather than an old value.
        long accepted = 0;
        const long result =
            TheAPIInstance().TovSendKyrMessage(ValueOr(handle, -1), ReadCallerString(target), ReadCallerString(key),
                                               ReadCallerString(value), accepted, LastMessage);
        if (handled != nullptr) *handled = accepted;
        return result;
    });
}

}  // extern "C"
