// C exports of package creation, replacement, deletion and the package lists.
#include <string>
#include <vector>

#include "interface/exports/CallerValues.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

extern "C" {

// The handle pointer is an output that goes to the instance as it came; no local value stands
// between them.
TOVPKG_API void TovAddPkgFromName(const char* name, long* handle, long* code)
{
    tov::GuardExport("TovAddPkgFromName", code, [&] {
        return TheAPIInstance().TovAddPkgFromName(ReadCallerString(name), handle, LastMessage);
    });
}

TOVPKG_API void TovAddPkgFromId(const long* id, long* handle, long* code)
{
    tov::GuardExport("TovAddPkgFromId", code, [&] {
        // A null id is passed on as -1, so the lookup by number decides what becomes of it.
        return TheAPIInstance().TovAddPkgFromId(ValueOr(id, -1), handle, LastMessage);
    });
}

// Here the handle is an input, read by value: the caller names the package to be replaced and gets
// no new number back through it.
TOVPKG_API void TovReplacePkgFromName(const char* name, const long* handle, long* code)
{
    tov::GuardExport("TovReplacePkgFromName", code, [&] {
        return TheAPIInstance().TovReplacePkgFromName(ReadCallerString(name), ValueOr(handle, -1), LastMessage);
    });
}

TOVPKG_API void TovReplacePkgFromId(const long* id, const long* handle, long* code)
{
    tov::GuardExport("TovReplacePkgFromId", code, [&] {
        // Both arguments are plain longs with the same substitute of -1. Swapping them would still
        // compile, so keep the order of id first and handle second.
        return TheAPIInstance().TovReplacePkgFromId(ValueOr(id, -1), ValueOr(handle, -1), LastMessage);
    });
}

// names is a single text for the whole aggregate, not an array of texts. It is passed on
// undivided; splitting it is not done here.
TOVPKG_API void TovAddAggregatePkgFromName(const char* names, long* handle, long* code)
{
    tov::GuardExport("TovAddAggregatePkgFromName", code, [&] {
        return TheAPIInstance().TovAddAggregatePkgFromName(ReadCallerString(names), handle, LastMessage);
    });
}

TOVPKG_API void TovReplaceAggregatePkgFromName(const char* names, const long* handle, long* code)
{
    tov::GuardExport("TovReplaceAggregatePkgFromName", code, [&] {
        return TheAPIInstance().TovReplaceAggregatePkgFromName(ReadCallerString(names), ValueOr(handle, -1),
                                                               LastMessage);
    });
}

// The exported order is ids, handle, count, but the instance method takes the count straight after
// the ids. Here handle is an output pointer, so a mix-up of the two would not compile.
TOVPKG_API void TovAddAggregatePkgFromId(const long* ids, long* handle, const long* count, long* code)
{
    // The count is required because ids has no other length. A missing count is refused rather
    // than read as an empty list.
    tov::GuardExport("TovAddAggregatePkgFromId", code, {tov::PresentArg(count, "count")}, [&] {
        return TheAPIInstance().TovAddAggregatePkgFromId(ids, ValueOr(count, 0), handle, LastMessage);
    });
}

TOVPKG_API void TovReplaceAggregatePkgFromId(const long* ids, const long* handle, const long* count, long* code)
{
    tov::GuardExport("TovReplaceAggregatePkgFromId", code, {tov::PresentArg(count, "count")}, [&] {
        // Count and handle are both plain longs in this call, so exchanging them would compile
        // without a warning. The count belongs to ids and comes directly after it, unlike in the
        // exported signature.
        return TheAPIInstance().TovReplaceAggregatePkgFromId(ids, ValueOr(count, 0), ValueOr(handle, -1),
                                                             LastMessage);
    });
}

// values travels as a bare pointer without a count, so nothing at this level can check its length.
TOVPKG_API void TovAddAggregatePkgFromName2(const char* name, long* handle, const double* values, long* code)
{
    tov::GuardExport("TovAddAggregatePkgFromName2", code, [&] {
        return TheAPIInstance().TovAddAggregatePkgFromName2(ReadCallerString(name), handle, values, LastMessage);
    });
}

TOVPKG_API void TovDeletePkg(const long* handle, long* code)
{
    // A null handle becomes -1 and goes through the same deletion call as a given one.
    tov::GuardExport("TovDeletePkg", code,
                     [&] { return TheAPIInstance().TovDeletePkg(ValueOr(handle, -1), LastMessage); });
}

TOVPKG_API void TovGetPkgCount(long* count, long* code)
{
    tov::GuardExport("TovGetPkgCount", code, [&] { return TheAPIInstance().TovGetPkgCount(count, LastMessage); });
}

// Each name goes into its own buffer: capacity is the number of buffers and length the room in
// each.
TOVPKG_API void TovGetPkgNames(char** buffers, const long* capacity, const long* length, long* count, long* code)
{
    tov::GuardExport("TovGetPkgNames", code, {tov::CountArg(capacity, "capacity"), tov::ListSizeArg(length, "length")}, [&] {
        std::vector<std::string> names;
        const long result = TheAPIInstance().TovGetPkgNames(names, LastMessage);
        bool whole = true;
        // Only a result of exactly 0 writes anything. Otherwise count and the buffers keep what
        // the caller had in them, and whole stays true.
        if (result == 0) {
            // The full number of names is stored before the copy and without regard to capacity:
            // with 5 names and a capacity of 3 the caller reads 5 and can tell how many buffers
            // are needed.
            if (count != nullptr) *count = static_cast<long>(names.size());
            whole = CopyStringListToBuffers(names, buffers, ValueOr(capacity, 0), ValueOr(length, 0));
        }
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovSupportedPropertyPackages(char* names, char* descriptions, const char* phase,
                                             const long* namesLength, const long* descriptionsLength, long* code)
{
    // Each size is tied to its own buffer, so the two texts are checked separately. The named list
    // keeps its elements alive until GuardExport has used them.
    const std::initializer_list<tov::ArgumentRule> rules = {tov::SizeArg(namesLength, names, "names length"),
                                                            tov::SizeArg(descriptionsLength, descriptions, "descriptions length")};
    tov::GuardExport("TovSupportedPropertyPackages", code, rules, [&] {
        std::string nameList;
        std::string descriptionList;
        const long result = TheAPIInstance().TovSupportedPropertyPackages(
            nameList, descriptionList, phase != nullptr ? std::string(phase) : std::string(), LastMessage);
        bool whole = true;
        // An empty list is not copied, so the caller's buffer then keeps its earlier contents
        // instead of becoming an empty text.
        if (!nameList.empty()) whole = CopyPlainStringToBuffer(ValueOr(namesLength, 0), names, nameList);
        // As the copy comes before "&& whole", the descriptions are still written when the names
        // were cut, and either cut is remembered.
        if (!descriptionList.empty()) whole = CopyPlainStringToBuffer(ValueOr(descriptionsLength, 0), descriptions, descriptionList) && whole;
        return CodeAfterCopy(result, whole);
    });
}

// There is no length argument: the caller's buffer must have room for TOV_PKG_DESCRIPTION_SIZE
// characters.
TOVPKG_API void TovPkgDescription(const long* handle, char* buffer, long* code)
{
    tov::GuardExport("TovPkgDescription", code, [&] {
        std::string description;
        const long result = TheAPIInstance().TovPkgDescription(ValueOr(handle, -1), description, LastMessage);
        // At most one trailing space is removed, so a text ending in two keeps one. The empty test
        // must come first, since back() on an empty string is undefined.
        if (!description.empty() && description.back() == ' ') description.pop_back();
        // The copy's own outcome does not enter the code; the caller gets the instance's result
        // alone.
        CopyStringToBuffer(TOV_PKG_DESCRIPTION_SIZE, buffer, description);
        return result;
    });
}

TOVPKG_API void TovPrintPkgStructure(const long* handle, const char* fileName, long* code)
{
    tov::GuardExport("TovPrintPkgStructure", code, [&] {
        return TheAPIInstance().TovPrintPkgStructure(ValueOr(handle, -1), ReadCallerString(fileName), LastMessage);
    });
}

}  // extern "C"
