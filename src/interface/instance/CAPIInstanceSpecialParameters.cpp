// Adding, reading, listing, describing and deleting the special parameters
// of a package.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "properties/framework/SpecialParameters.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

// Indexes beyond the int range name no parameter.
int ParameterIndex(long index) { return index < INT_MIN || index > INT_MAX ? -1 : static_cast<int>(index); }
// Where long is 32 bits wide the test can never be true; it matters where long is 64 bits, as
// there a plain cast could turn 4294967297 into 1.
int SmallCount(long value) { return value < INT_MIN || value > INT_MAX ? -1 : static_cast<int>(value); }

// The guarded frame with the package of the handle; work(package) returns
// the result.
template <class Work>
long WithPackage(const char* name, long handle, std::string& message, Work&& work)
{
    // All calls on an existing package run through here, so the handle lookup and the work itself
    // both execute inside the guarded frame. Work must return a long and may rely on a valid
    // package reference.
    return tov::RunMethodFrame(
        name, message,
        [&]() -> long {
            TOVPropertyPackage* package = nullptr;
            // A free function has no instance of its own, so the handle is resolved through
            // TheAPIInstance() and not through the object whose method was called.
            const long found = TheAPIInstance().SafeGetPropertyPackagePointer(handle, package, message);
            // Only negative codes stop the call; the pointer is dereferenced just after this test.
            if (found < 0) return found;
            return work(*package);
        },
        tov::FrameCatch::kGuarded);
}

}  // namespace

// Works in two stages: the checks run before the handle is looked up, so bad numbers are reported
// even when the handle is bad too; then the named records are split into the parallel arrays that
// the package takes.
long CAPIInstance::TovAddSpecialParameter(long handle, const std::string& name, const std::vector<long>& indices,
                                          const std::vector<double>& values, const TextPairs& pairs,
                                          const NamedLongs& integers, const NamedReals& reals, std::string& message)
{
    // The record's numbers obey their rules before the package sees any:
    // the values and reals finite, the positions and integers within the
    // int the package keeps.
    tov::ExportArguments args("TovAddSpecialParameter", message);
    // Each check returns at its first offender, so the message concerns one value even when
    // several are wrong.
    if (!args.FiniteArray(values.data(), static_cast<long>(values.size()), "values")) return args.Refusal();
    for (const long index : indices)
        if (!args.WithinInt(index, "compound index")) return args.Refusal();
    // The name is built into the label, so a refusal can point to the entry, for example integer
    // 'n'.
    for (const auto& [integerName, value] : integers)
        if (!args.WithinInt(value, ("integer '" + integerName + "'").c_str())) return args.Refusal();
    for (const auto& [realName, value] : reals)
        if (!args.Finite(value, ("real '" + realName + "'").c_str())) return args.Refusal();
    const long result = WithPackage("TovAddSpecialParameter", handle, message, [&](TOVPropertyPackage& package) {
        std::vector<int> indexArray;
        // The range was tested above, so the -1 fallback of SmallCount is not expected to appear
        // in the stored positions.
        for (long i : indices) indexArray.push_back(SmallCount(i));
        std::vector<std::string> keys, texts, integerNames, realNames;
        std::vector<int> integerArray;
        std::vector<double> realArray;
        // Position ties the lists together: the pairs (a, x) and (b, y) become keys {a, b} and
        // texts {x, y}. The integers and reals below follow the same scheme, so both lists of a
        // pair must grow in the same pass.
        for (const auto& [key, text] : pairs) {
            keys.push_back(key);
            texts.push_back(text);
        }
        for (const auto& [integerName, value] : integers) {
            integerNames.push_back(integerName);
            integerArray.push_back(SmallCount(value));
        }
        for (const auto& [realName, value] : reals) {
            realNames.push_back(realName);
            realArray.push_back(value);
        }
        return package.AddSpecialParameter(name, indexArray, values, keys, texts, integerNames, integerArray,
                                           realNames, realArray, message);
    });
    // Written after success and after a failure in the package alike; a refused argument returns
    // earlier and leaves no exit line.
    tov::FrameLog("TovAddSpecialParameter: Exit " + name, kLogDebug);
    return result;
}

// Serves callers that hold names and values in separate lists. It zips them into pairs and hands
// over to the overload above, which does the number checks and the package call.
long CAPIInstance::TovAddSpecialParameter(long handle, const std::string& name, const std::vector<long>& indices,
                                          const std::vector<double>& values, const std::vector<std::string>& pairNames,
                                          const std::vector<std::string>& pairValues,
                                          const std::vector<std::string>& integerNames,
                                          const std::vector<long>& integers, const std::vector<std::string>& realNames,
                                          const std::vector<double>& reals, std::string& message)
{
    // Each name list pairs with its value list: lists of different lengths
    // are refused, not cut to the shorter.
    tov::ExportArguments args("TovAddSpecialParameter", message);
    // The loops below run to the length of the name list and index the value list with the same
    // counter, so equal lengths are what keeps them within bounds. Two empty lists match and add
    // nothing.
    if (!args.SameLength(pairNames.size(), pairValues.size(), "pair names", "pair values") ||
        !args.SameLength(integerNames.size(), integers.size(), "integer names", "integers") ||
        !args.SameLength(realNames.size(), reals.size(), "real names", "reals"))
        return args.Refusal();
    TextPairs pairs;
    for (size_t i = 0; i < pairNames.size(); ++i) pairs.emplace_back(pairNames[i], pairValues[i]);
    NamedLongs namedIntegers;
    for (size_t i = 0; i < integerNames.size(); ++i) namedIntegers.emplace_back(integerNames[i], integers[i]);
    NamedReals namedReals;
    for (size_t i = 0; i < realNames.size(); ++i) namedReals.emplace_back(realNames[i], reals[i]);
    return TovAddSpecialParameter(handle, name, indices, values, pairs, namedIntegers, namedReals, message);
}

// Reads one parameter in two steps: the package first reports the five lengths, then fills buffers
// made to that size. The caller's lists are filled only after the second step succeeds, so a
// failure leaves them empty instead of half filled.
long CAPIInstance::TovCheckSpecialParameter(long handle, long index, std::string& name, std::vector<long>& indices,
                                            std::vector<double>& values, TextPairs& pairs, NamedLongs& integers,
                                            NamedReals& reals, std::string& message)
{
    name.clear();
    indices.clear();
    values.clear();
    pairs.clear();
    integers.clear();
    reals.clear();
    return WithPackage("TovCheckSpecialParameter", handle, message, [&](TOVPropertyPackage& package) -> long {
        // An index too large for an int becomes -1 and is left to the package to judge, instead of
        // being cut to a valid-looking position.
        const int at = ParameterIndex(index);
        int nIndex = 0, nValue = 0, nPair = 0, nInteger = 0, nReal = 0;
        long result = package.GetSpecialParameterLengths(at, nIndex, nValue, nPair, nInteger, nReal, message);
        if (result < 0) return result;
        // The sizes must come from the length call just made, because the package writes through
        // the bare data() pointers below. nPair sizes both keys and texts, and a length of 0 gives
        // an empty buffer.
        std::vector<int> indexArray(static_cast<size_t>(nIndex)), integerArray(static_cast<size_t>(nInteger));
        std::vector<double> valueArray(static_cast<size_t>(nValue)), realArray(static_cast<size_t>(nReal));
        std::vector<std::string> keys(static_cast<size_t>(nPair)), texts(static_cast<size_t>(nPair));
        std::vector<std::string> integerNames(static_cast<size_t>(nInteger)), realNames(static_cast<size_t>(nReal));
        // The name goes straight into the caller's string, while the other parts pass through the
        // local buffers.
        result = package.CheckSpecialParameter(at, name, nIndex, indexArray.data(), nValue, valueArray.data(), nPair,
                                               keys.data(), texts.data(), nInteger, integerNames.data(),
                                               integerArray.data(), nReal, realNames.data(), realArray.data(), message);
        if (result < 0) return result;
        // The package works with int and the host interface with long, so the elements are widened
        // one by one here; the values need no conversion.
        indices.assign(indexArray.begin(), indexArray.end());
        values = valueArray;
        // Joins the parallel arrays back into named entries, the reverse of the split in
        // TovAddSpecialParameter.
        for (int i = 0; i < nPair; ++i) pairs.emplace_back(keys[static_cast<size_t>(i)], texts[static_cast<size_t>(i)]);
        for (int i = 0; i < nInteger; ++i)
            integers.emplace_back(integerNames[static_cast<size_t>(i)], integerArray[static_cast<size_t>(i)]);
        for (int i = 0; i < nReal; ++i)
            reals.emplace_back(realNames[static_cast<size_t>(i)], realArray[static_cast<size_t>(i)]);
        return result;
    });
}

long CAPIInstance::TovDeleteSpecialParameter(long handle, long index, std::string& message)
{
    return WithPackage("TovDeleteSpecialParameter", handle, message, [&](TOVPropertyPackage& package) {
        // The index gets the same treatment as in the reading call, so a value beyond the int
        // range arrives as -1 and cannot wrap round to delete another parameter.
        return package.DeleteSpecialParameter(ParameterIndex(index), message);
    });
}

long CAPIInstance::TovGetNumberOfSpecialParameters(long handle, long& count, std::string& message)
{
    // Set before the lookup, so a bad handle leaves 0 and not the caller's old value.
    count = 0;
    return WithPackage("TovGetNumberOfSpecialParameters", handle, message, [&](TOVPropertyPackage& package) {
        count = package.GetSpecialParameterCount();
        return 0L;
    });
}

long CAPIInstance::TovSpecialParameterDisplayString(long handle, long index, std::string& text, long sections,
                                                    long digits, std::string& message)
{
    text.clear();
    const long result =
        WithPackage("TovSpecialParameterDisplayString", handle, message, [&](TOVPropertyPackage& package) {
            // Out-of-range settings fall back instead of failing: sections below 1 become mask 0
            // and digits below 1 become 15. So sections 3 with digits 0 gives mask 3 and precision
            // 15.
            const int mask = sections < 1 || sections > INT_MAX ? 0 : static_cast<int>(sections);
            const int precision = digits < 1 || digits > INT_MAX ? 15 : static_cast<int>(digits);
            return package.SpecialParameterDisplayString(ParameterIndex(index), mask, precision, text, message);
        });
    // The package writes into the caller's string directly, so anything it left there before
    // failing is removed.
    if (result < 0) text.clear();
    return result;
}

long CAPIInstance::TovListSpecialParameterNames(long handle, std::vector<std::string>& names, std::string& message)
{
    names.clear();
    return WithPackage("TovListSpecialParameterNames", handle, message, [&](TOVPropertyPackage& package) -> long {
        const SpecialParameterIndex* index = package.GetSpecialParameterIndex();
        // A package without an index is treated like one with no names, which is a success with an
        // empty list.
        const int count = index != nullptr ? index->GetNameCount() : 0;
        // Returning here avoids asking the package to fill a zero-length buffer and gives the host
        // a message of its own.
        if (count == 0) {
            message = "Short index size retrieved successfully.";
            return 0;
        }
        std::vector<std::string> list(static_cast<size_t>(count));
        const long result = package.ListSpecialParameterNames(list.data(), count, message);
        // The names are collected in a local list first, so a failure part way leaves the caller's
        // list empty.
        if (result >= 0) names = list;
        return result;
    });
}

long CAPIInstance::TovListSpecialParameterIdsFromName(long handle, const std::string& name, std::vector<long>& ids,
                                                      std::string& message)
{
    ids.clear();
    return WithPackage("TovListSpecialParameterIdsFromName", handle, message,
                       [&](TOVPropertyPackage& package) -> long {
                           int count = 0;
                           // Count first, then fill: the buffer below is sized from this number,
                           // so nothing may change the parameters between the two calls. With a
                           // count of 0 the second call is still made, and its result and message
                           // are the ones returned.
                           long result = package.CountSpecialParameterIdsFromName(name, count, message);
                           if (result < 0) return result;
                           std::vector<int> list(static_cast<size_t>(count));
                           result = package.ListSpecialParameterIdsFromName(name, count, list.data(), message);
                           if (result >= 0) ids.assign(list.begin(), list.end());
                           return result;
                       });
}

long CAPIInstance::TovListAllSpecialParameterDisplayStrings(long handle, std::vector<std::string>& texts,
                                                            long sections, long digits, std::string& message)
{
    texts.clear();
    return WithPackage("TovListAllSpecialParameterDisplayStrings", handle, message,
                       [&](TOVPropertyPackage& package) -> long {
                           // The same fallbacks as in TovSpecialParameterDisplayString; keep the
                           // two alike, or one parameter would print differently alone and in the
                           // list.
                           const int mask = sections < 1 || sections > INT_MAX ? 0 : static_cast<int>(sections);
                           const int precision = digits < 1 || digits > INT_MAX ? 15 : static_cast<int>(digits);
                           const int count = package.GetSpecialParameterCount();
                           for (int i = 0; i < count; ++i) {
                               std::string text;
                               const long result =
                                   package.SpecialParameterDisplayString(i, mask, precision, text, message);
                               // One failure discards the texts gathered so far and fills the list
                               // with markers, still one entry per parameter. With 4 parameters
                               // and a failure at index 2, the caller gets four times "-12321"
                               // together with the negative code.
                               if (result < 0) {
                                   texts.assign(static_cast<size_t>(count), "-12321");
                                   return result;
                               }
                               texts.push_back(text);
                           }
                           return 0L;
                       });
}

long CAPIInstance::TovDeleteAllSpecialParameters(long handle, std::string& message)
{
    // The list is emptied in one step instead of through repeated deletions, and the change is
    // announced once, after the resize, when the parameters are already gone. An empty list takes
    // the same path and also reports success.
    return WithPackage("TovDeleteAllSpecialParameters", handle, message, [&](TOVPropertyPackage& package) {
        package.ResizeSpecialParameters(0);
        package.NotifySpecialParametersChanged();
        message = "All special parameters deleted successfully.";
        return 0L;
    });
}
