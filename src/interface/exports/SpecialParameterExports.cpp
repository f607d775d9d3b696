// C exports of the special parameters. The reading and list exports use two
// calls: with null arrays they report counts and longest texts; with arrays
// every describing count must be given and equal the current one, and copies
// never go beyond the counts and lengths the caller gave.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "interface/exports/CallerArrays.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

namespace {

// Used when a filling call leaves out a count or length that is needed to size its arrays.
constexpr char kInsufficient[] = "Insufficient array dimensions specified.";
// Used when a given count differs from the current one, in either direction.
constexpr char kMismatch[] = "Array dimensions do not match.";
// The text form of kMarker. The two must stay equal, as text and number arrays of one failed call
// are marked side by side.
constexpr char kMarkerText[] = "-12321";
constexpr long kMarker = -12321;

// Skipping null pointers lets a counting call ask for just the figures it wants.
template <class T>
void StoreSpecialParameterExports(T* out, T value)
{
    if (out != nullptr) *out = value;
}

// Sets the message and yields the code in one step, so that a refusal inside an export is a single
// return statement.
long FailSpecialParameterExports(const char* text)
{
    LastMessage = text;
    return TOV_E_FAIL;
}

// On false, result holds the code that the export has to return; TovAddSpecialParameter does so
// directly.
bool ReadStrings(const char* name, long count, char** array, std::vector<std::string>& out, long& result)
{
    return tov::ReadCallerStrings(name, count, array, out, result);
}

template <class T>
bool ReadNumbers(const char* name, long count, const T* array, std::vector<T>& out, long& result)
{
    return tov::ReadCallerNumbers(name, count, array, out, result);
}

// Gives the character count without a terminator, and 0 for an empty list. A caller sizing buffers
// from it has to allow for the terminator separately.
long Longest(const std::vector<std::string>& texts)
{
    size_t n = 0;
    for (const std::string& text : texts) n = std::max(n, text.size());
    return static_cast<long>(n);
}

// False when a text was cut to its buffer.
bool CopyTexts(const std::vector<std::string>& texts, char** buffers, long length)
{
    // Absent buffers count as complete, since nothing was cut.
    if (buffers == nullptr) return true;
    bool whole = true;
    // The loop runs over texts, not over the caller's count, so buffers must hold at least
    // texts.size() pointers. FillTextList makes sure of that by comparing the counts first. The
    // copy stands before "&& whole" so that later texts are written after a cut one.
    for (size_t i = 0; i < texts.size(); ++i) whole = CopyStringToBuffer(length, buffers[i], texts[i]) && whole;
    return whole;
}

// Marks as many buffers as the caller declared, because after a failure there is no list to take a
// number from. A count of 0 or less writes nothing.
void MarkTexts(char** buffers, long count, long length)
{
    if (buffers == nullptr) return;
    for (long i = 0; i < count; ++i) CopyStringToBuffer(length, buffers[i], kMarkerText);
}

template <class T>
void MarkNumbers(T* array, long count)
{
    if (array == nullptr) return;
    // A negative count is raised to 0, as it would put the end of the range before its start and
    // std::fill would run out of the array.
    std::fill(array, array + std::max(count, 0L), static_cast<T>(kMarker));
}

// Digits below 1 mean 15; more than TOV_MAX_DIGITS are refused.
bool DigitsFit(tov::ExportArguments& args, const long* digits)
{
    // The order matters: null is tested before the dereference, and values below 1 pass before the
    // limit is looked at. So 0 is accepted at once, while 8 is compared with TOV_MAX_DIGITS. On
    // false, args holds the refusal.
    return digits == nullptr || *digits < 1 || args.Count(*digits, "number of digits", TOV_MAX_DIGITS);
}

}  // namespace

extern "C" {

// Adds one record made of five groups: indices, values, text pairs, named integers and named
// reals. In the last three, one count covers both the name array and its value array, so the two
// must be equally long.
TOVPKG_API void TovAddSpecialParameter(const long* handle, const char* name, const long* indexCount,
                                       const long* indices, const long* valueCount, const double* values,
                                       const long* pairCount, char** pairNames, char** pairValues,
                                       const long* integerCount, char** integerNames, const long* integerValues,
                                       const long* realCount, char** realNames, const double* realValues, long* code)
{
    // A count may be null only with its arrays (the record then has none of them).
    const std::initializer_list<tov::ArgumentRule> rules = {
        tov::OptionalCountArg(indexCount, indices, "index count"),
        tov::OptionalCountArg(valueCount, values, "value count"),
        tov::OptionalCountArg(pairCount, tov::EitherGiven(pairNames, pairValues), "pair count"),
        tov::OptionalCountArg(integerCount, tov::EitherGiven(integerNames, integerValues), "integer count"),
        tov::OptionalCountArg(realCount, tov::EitherGiven(realNames, realValues), "real count")};
    // The rules are settled before the body runs, so the reads below can treat a null count as 0
    // elements.
    tov::GuardExport("TovAddSpecialParameter", code, rules, [&]() -> long {
        constexpr char kName[] = "TovAddSpecialParameter";
        long refused = 0;
        std::vector<long> indexList, integerList;
        std::vector<double> valueList, realList;
        std::vector<std::string> pairNameList, pairValueList, integerNameList, realNameList;
        // The reads are chained with ||, so the first one that fails ends the chain and its code
        // stays in refused. The instance is called only after all eight have succeeded, so a bad
        // array cannot leave half a record behind.
        if (!ReadNumbers(kName, ValueOr(indexCount, 0), indices, indexList, refused) ||
            !ReadNumbers(kName, ValueOr(valueCount, 0), values, valueList, refused) ||
            !ReadStrings(kName, ValueOr(pairCount, 0), pairNames, pairNameList, refused) ||
            !ReadStrings(kName, ValueOr(pairCount, 0), pairValues, pairValueList, refused) ||
            !ReadStrings(kName, ValueOr(integerCount, 0), integerNames, integerNameList, refused) ||
            !ReadNumbers(kName, ValueOr(integerCount, 0), integerValues, integerList, refused) ||
            !ReadStrings(kName, ValueOr(realCount, 0), realNames, realNameList, refused) ||
            !ReadNumbers(kName, ValueOr(realCount, 0), realValues, realList, refused))
            return refused;
        // Paired lists are passed as separate vectors and belong together by position: entry i of
        // the names goes with entry i of the values.
        return TheAPIInstance().TovAddSpecialParameter(ValueOr(handle, -1), ReadCallerString(name), indexList,
                                                       valueList, pairNameList, pairValueList, integerNameList,
                                                       integerList, realNameList, realList, LastMessage);
    });
}

// Reads one record in two calls. The first, with no arrays, reports counts and text lengths; the
// second, with arrays sized from them, passes the same counts back and receives the contents.
TOVPKG_API void TovCheckSpecialParameter(const long* handle, const long* index, char* nameBuffer,
                                         long* nameLength, long* indexCount, long* indices, long* valueCount,
                                         double* values, long* textLength, long* valueTextLength, long* pairCount,
                                         char** pairNames, char** pairValues, long* integerCount,
                                         char** integerNames, long* integerValues, long* realCount,
                                         char** realNames, double* realValues, long* code)
{
    tov::GuardExport("TovCheckSpecialParameter", code, [&]() -> long {
        // One given array is enough to make this a filling call. Count and length pointers do not
        // matter here, because both kinds of call use them.
        const bool filling = nameBuffer != nullptr || indices != nullptr || values != nullptr ||
                             pairNames != nullptr || pairValues != nullptr || integerNames != nullptr ||
                             integerValues != nullptr || realNames != nullptr || realValues != nullptr;
        // The counts and lengths given in a filling call size what is written;
        // in a counting call they are only written.
        tov::ExportArguments args("TovCheckSpecialParameter");
        // Only the check is wanted; the number it delivers is not used, as the counts are read
        // again through their pointers.
        long unused = 0;
        // "filling &&" comes first so that a counting call never has its counts checked: they are
        // pure outputs there and may be uninitialised.
        for (const auto& [what, given] :
             {std::pair<const char*, const long*>{"index count", indexCount}, {"value count", valueCount},
              {"pair count", pairCount}, {"integer count", integerCount}, {"real count", realCount}})
            if (filling && !args.OptionalCount(given, what, 0, unused)) return args.Refusal();
        // Text lengths bound what is written into the texts: not negative, no
        // ceiling. A filling call may leave any of its buffers out.
        // A length may be null only when none of its buffers is given.
        const void* textBuffers = pairNames != nullptr       ? static_cast<const void*>(pairNames)
                                  : integerNames != nullptr ? static_cast<const void*>(integerNames)
                                                            : static_cast<const void*>(realNames);
        // The pair, integer and real names share textLength, so textBuffers stands for the first
        // of the three arrays that is given, or null if none is. The pair values have a length of
        // their own.
        if (filling && !args.Check({tov::OptionalListSizeArg(nameLength, nameBuffer, "name length"),
                                    tov::OptionalListSizeArg(textLength, textBuffers, "text length"),
                                    tov::OptionalListSizeArg(valueTextLength, pairValues, "value text length")}))
            return args.Refusal();
        std::string name;
        std::vector<long> indexList;
        std::vector<double> valueList;
        CAPIInstance::TextPairs pairs;
        CAPIInstance::NamedLongs integers;
        CAPIInstance::NamedReals reals;
        // The record is read into locals, so no output has been written when the checks below
        // refuse the call.
        const long result = TheAPIInstance().TovCheckSpecialParameter(
            ValueOr(handle, -1), ValueOr(index, -1), name, indexList, valueList, pairs, integers, reals, LastMessage);
        // The order index, value, pair, integer, real must match that of given, since the two
        // arrays are walked together by position.
        const long counts[5] = {static_cast<long>(indexList.size()), static_cast<long>(valueList.size()),
                                static_cast<long>(pairs.size()), static_cast<long>(integers.size()),
                                static_cast<long>(reals.size())};
        long* given[5] = {indexCount, valueCount, pairCount, integerCount, realCount};
        if (!filling) {
            // A failed counting call leaves the caller's counts and lengths as they were.
            if (result < 0) return result;
            StoreSpecialParameterExports(nameLength, static_cast<long>(name.size()));
            for (int k = 0; k < 5; ++k) StoreSpecialParameterExports(given[k], counts[k]);
            // names gathers the texts of three groups, because one textLength must suffice for all
            // of them. With names "kij" and "Alpha" and a pair value "1.25", textLength becomes 5
            // and valueTextLength 4.
            std::vector<std::string> names, pairTexts;
            for (const auto& pair : pairs) {
                names.push_back(pair.first);
                pairTexts.push_back(pair.second);
            }
            for (const auto& entry : integers) names.push_back(entry.first);
            for (const auto& entry : reals) names.push_back(entry.first);
            StoreSpecialParameterExports(textLength, Longest(names));
            StoreSpecialParameterExports(valueTextLength, Longest(pairTexts));
            return result;
        }
        const long text = ValueOr(textLength, 0);
        const long valueText = ValueOr(valueTextLength, 0);
        // A filling call that fails overwrites the arrays with the marker, so old contents cannot
        // pass for an answer. The extent comes from the caller's counts, since there is no record
        // to measure, and a null count marks nothing.
        if (result < 0) {
            CopyStringToBuffer(ValueOr(nameLength, 0), nameBuffer, kMarkerText);
            MarkNumbers(indices, ValueOr(indexCount, 0));
            MarkNumbers(values, ValueOr(valueCount, 0));
            MarkTexts(pairNames, ValueOr(pairCount, 0), text);
            MarkTexts(pairValues, ValueOr(pairCount, 0), valueText);
            MarkTexts(integerNames, ValueOr(integerCount, 0), text);
            MarkNumbers(integerValues, ValueOr(integerCount, 0));
            MarkTexts(realNames, ValueOr(realCount, 0), text);
            MarkNumbers(realValues, ValueOr(realCount, 0));
            return result;
        }
        // From here all five counts are needed, even for groups whose arrays were left out. This
        // comes after the failure branch, so a failed read keeps its own code and message.
        for (long* count : given)
            if (count == nullptr) return FailSpecialParameterExports(kInsufficient);
        // The counts must be equal, not merely large enough: with 2 pairs in the record, a caller
        // passing 3 is refused and nothing is written. The copies below run to the record's sizes,
        // so this comparison is what keeps them within the caller's arrays.
        for (int k = 0; k < 5; ++k)
            if (*given[k] != counts[k]) return FailSpecialParameterExports(kMismatch);
        // whole starts with the outcome of the name and can only go from true to false in the
        // copies that follow.
        bool whole = CopyStringToBuffer(ValueOr(nameLength, 0), nameBuffer, name);
        if (indices != nullptr) std::copy(indexList.begin(), indexList.end(), indices);
        if (values != nullptr) std::copy(valueList.begin(), valueList.end(), values);
        // Pair names and values are written together or not at all; a call giving just one of the
        // two arrays gets nothing for this group.
        if (pairNames != nullptr && pairValues != nullptr && textLength != nullptr && valueTextLength != nullptr)
            for (size_t i = 0; i < pairs.size(); ++i) {
                whole = CopyStringToBuffer(text, pairNames[i], pairs[i].first) && whole;
                whole = CopyStringToBuffer(valueText, pairValues[i], pairs[i].second) && whole;
            }
        // As with the pairs, names without their values are skipped. Only the names can be cut, so
        // the integers have no part in whole.
        if (integerNames != nullptr && integerValues != nullptr && textLength != nullptr)
            for (size_t i = 0; i < integers.size(); ++i) {
                whole = CopyStringToBuffer(text, integerNames[i], integers[i].first) && whole;
                integerValues[i] = integers[i].second;
            }
        if (realNames != nullptr && realValues != nullptr && textLength != nullptr)
            for (size_t i = 0; i < reals.size(); ++i) {
                whole = CopyStringToBuffer(text, realNames[i], reals[i].first) && whole;
                realValues[i] = reals[i].second;
            }
        // One cut text is enough to make whole false, but the remaining texts and numbers have
        // been written by then.
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovDeleteSpecialParameter(const long* handle, const long* index, long* code)
{
    tov::GuardExport("TovDeleteSpecialParameter", code, [&] {
        // Handle and index both fall back to -1 and are both plain longs, so their order is not
        // protected by the compiler.
        return TheAPIInstance().TovDeleteSpecialParameter(ValueOr(handle, -1), ValueOr(index, -1), LastMessage);
    });
}

TOVPKG_API void TovGetNumberOfSpecialParameters(const long* handle, long* count, long* code)
{
    // ExportHandleQuery hands the lambda a plain handle and a reference for the count, so the
    // pointers from the caller are not touched here.
    tov::ExportHandleQuery("TovGetNumberOfSpecialParameters", handle, count, 0L, code,
                           [](CAPIInstance& api, long h, long& v, std::string& m) {
                               return api.TovGetNumberOfSpecialParameters(h, v, m);
                           });
}

// length has two roles: with a buffer it gives the room in it, and without one it receives the
// length of the text.
TOVPKG_API void TovSpecialParameterDisplayString(const long* handle, const long* index, char* buffer, long* length,
                                                 const long* sections, const long* digits, long* code)
{
    tov::GuardExport("TovSpecialParameterDisplayString", code, [&]() -> long {
        tov::ExportArguments args("TovSpecialParameterDisplayString");
        long given = 0;
        // The length is checked only with a buffer, as it is otherwise just written to. The digits
        // are checked in both kinds of call.
        if ((buffer != nullptr && !args.Size(length, buffer, "length", given)) || !DigitsFit(args, digits))
            return args.Refusal();
        std::string text;
        // Null digits are passed as 0, which falls under the rule for values below 1.
        const long result = TheAPIInstance().TovSpecialParameterDisplayString(
            ValueOr(handle, -1), ValueOr(index, -1), text, ValueOr(sections, 0), ValueOr(digits, 0), LastMessage);
        bool whole = true;
        if (buffer != nullptr)
            whole = CopyStringToBuffer(ValueOr(length, 0), buffer, text);
        else
            StoreSpecialParameterExports(length, static_cast<long>(text.size()));
        return CodeAfterCopy(result, whole);
    });
}

// The text-list exports share one protocol.
static long FillTextList(const char* name, long result, const std::vector<std::string>& texts, long* count, char** buffers,
                         long* length)
{
    // A counting call: on failure count and length stay untouched, and on success they give the
    // number of texts and the longest one, without a terminator.
    if (buffers == nullptr) {
        if (result < 0) return result;
        StoreSpecialParameterExports(count, static_cast<long>(texts.size()));
        StoreSpecialParameterExports(length, Longest(texts));
        return result;
    }
    // Both pointers are dereferenced further down, so this test has to come before the marking and
    // the comparison.
    if (count == nullptr || length == nullptr) return FailSpecialParameterExports(kInsufficient);
    tov::ExportArguments args(name);
    long given = 0;
    // LONG_MAX lifts the ceiling for the text length, while the count keeps the default one. given
    // is filled by both checks but not used afterwards.
    if (!args.Count(count, "count", given) || !args.Count(length, "length", given, LONG_MAX)) return args.Refusal();
    // Placed after the checks on purpose: the marking is sized by *count and *length, which must
    // have been accepted first.
    if (result < 0) {
        MarkTexts(buffers, *count, *length);
        return result;
    }
    // CopyTexts writes as many texts as the list has, so the caller's count must be equal. If the
    // list grew from 4 to 5 texts between the two calls, the second is refused and the caller has
    // to count again.
    if (*count != static_cast<long>(texts.size())) return FailSpecialParameterExports(kMismatch);
    return CodeAfterCopy(result, CopyTexts(texts, buffers, *length));
}

TOVPKG_API void TovListSpecialParameterNames(const long* handle, long* count, char** names, long* length, long* code)
{
    tov::GuardExport("TovListSpecialParameterNames", code, [&] {
        std::vector<std::string> list;
        const long result = TheAPIInstance().TovListSpecialParameterNames(ValueOr(handle, -1), list, LastMessage);
        // The result goes along unexamined; FillTextList decides what a failure means for a
        // counting and for a filling call.
        return FillTextList("TovListSpecialParameterNames", result, list, count, names, length);
    });
}

TOVPKG_API void TovListSpecialParameterIdsFromName(const long* handle, const char* name, long* count, long* indices,
                                                   long* code)
{
    tov::GuardExport("TovListSpecialParameterIdsFromName", code, [&]() -> long {
        std::vector<long> ids;
        const long result = TheAPIInstance().TovListSpecialParameterIdsFromName(ValueOr(handle, -1),
                                                                                ReadCallerString(name), ids,
                                                                                LastMessage);
        // Follows the protocol of FillTextList for numbers, so there is no text length to report.
        // count is written only on success.
        if (indices == nullptr) {
            if (result >= 0) StoreSpecialParameterExports(count, static_cast<long>(ids.size()));
            return result;
        }
        if (count == nullptr) return FailSpecialParameterExports(kInsufficient);
        tov::ExportArguments args("TovListSpecialParameterIdsFromName");
        long given = 0;
        if (!args.Count(count, "count", given)) return args.Refusal();
        // The count was accepted just above, so it can size the marking of the caller's array.
        if (result < 0) {
            MarkNumbers(indices, *count);
            return result;
        }
        // Equality bounds the copy below, which runs to the end of ids and does not look at the
        // caller's count.
        if (*count != static_cast<long>(ids.size())) return FailSpecialParameterExports(kMismatch);
        std::copy(ids.begin(), ids.end(), indices);
        return result;
    });
}

TOVPKG_API void TovListAllSpecialParameterDisplayStrings(const long* handle, long* count, char** texts,
                                                         long* length, const long* sections, const long* digits,
                                                         long* code)
{
    tov::GuardExport("TovListAllSpecialParameterDisplayStrings", code, [&]() -> long {
        tov::ExportArguments args("TovListAllSpecialParameterDisplayStrings");
        // The digits are refused before the instance builds any text; count and length are checked
        // later, in FillTextList.
        if (!DigitsFit(args, digits)) return args.Refusal();
        std::vector<std::string> list;
        const long result = TheAPIInstance().TovListAllSpecialParameterDisplayStrings(
            ValueOr(handle, -1), list, ValueOr(sections, 0), ValueOr(digits, 0), LastMessage);
        return FillTextList("TovListAllSpecialParameterDisplayStrings", result, list, count, texts, length);
    });
}

TOVPKG_API void TovDeleteAllSpecialParameters(const long* handle, long* code)
{
    tov::GuardExport("TovDeleteAllSpecialParameters", code, [&] {
        // Needs just the handle; a null one is passed on as -1, as in the other exports of this
        // group.
        return TheAPIInstance().TovDeleteAllSpecialParameters(ValueOr(handle, -1), LastMessage);
    });
}

}  // extern "C"
