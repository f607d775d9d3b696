// C exports of the configuration commands, the reference bases, the
// property-class names and the small package queries. In the configuration,
// basis and thermo-variable calls a negative handle selects the process-wide
// settings, so a missing handle pointer is refused, never read as -1.
#include <algorithm>
#include <string>
#include <vector>

#include "interface/exports/CallerValues.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

namespace {

// Puts a set of CAPIInstance methods behind C functions that take pointers for their arguments.
// Each export runs its body inside a shared guard, usually with rules for the pointers and sizes
// it was given. The body turns caller pointers into values, calls the method on the one instance
// with LastMessage as the message slot, and hands its result back as the code. Results are first
// gathered in locals and then stored or copied out, so an output pointer that goes through Store
// may be null. The two reference-pair quantities share one getter and one setter helper, which
// receive the method as a member pointer.
template <class T>
void Store(T* out, T value)
{
    if (out != nullptr) *out = value;
}

// Looks at the first count entries only, so count must not exceed the size of the list. With no
// entries the result is 0.
long LongestText(const std::vector<std::string>& texts, size_t count)
{
    size_t longest = 0;
    for (size_t i = 0; i < count; ++i) longest = std::max(longest, texts[i].size());
    return static_cast<long>(longest);
}

using BasisGetter = long (CAPIInstance::*)(long, double&, double&, std::string&);
using BasisSetter = long (CAPIInstance::*)(long, double, double, std::string&);

// The reference-pair exports. -12321 leaves a half of the pair unchanged; a
// missing value pointer is no such marker and is refused.
void GetBasisExport(const char* name, BasisGetter method, const long* handle, double* temperature, double* pressure,
                    long* code)
{
    // Only the handle has a rule here. Either output may be null when the caller wants just one
    // half of the pair, since Store skips it.
    tov::GuardExport(name, code, {tov::PresentArg(handle, "handle")}, [&] {
        // Both halves start at the marker, so a method that fails before setting them still gives
        // the caller -12321 and not an uninitialised number.
        double T = -12321.0, P = -12321.0;
        // Calls through the member pointer, so one body serves both the exergy and the liquid
        // volume getter. The values are stored whatever the result is; the caller has to look at
        // the code.
        const long result = (TheAPIInstance().*method)(ValueOr(handle, -1), T, P, LastMessage);
        Store(temperature, T);
        Store(pressure, P);
        return result;
    });
}

// Unlike the getter, all three pointers are dereferenced directly in the body, so each one must
// keep its PresentArg rule. A substitute value would be written as a setting, or taken as the
// marker that leaves a half unchanged.
void LetBasisExport(const char* name, BasisSetter method, const long* handle, const double* temperature,
                    const double* pressure, long* code)
{
    tov::GuardExport(name, code,
                     {tov::PresentArg(handle, "handle"), tov::PresentArg(temperature, "temperature"),
                      tov::PresentArg(pressure, "pressure")},
                     [&] { return (TheAPIInstance().*method)(*handle, *temperature, *pressure, LastMessage); });
}

}  // namespace

extern "C" {

TOVPKG_API void TovGetPkgConfigCommand(const long* handle, const long* engine, const char* name, char* value,
                                       const long* valueLength, long* neededLength, long* inherited, long* code)
{
    // The size rule takes the length together with the buffer it describes, so the two are judged
    // as a pair before the body copies text into the buffer.
    tov::GuardExport("TovGetPkgConfigCommand", code, {tov::PresentArg(handle, "handle"), tov::SizeArg(valueLength, value, "value length")}, [&] {
        std::string text;
        long flag = 0;
        const long result = TheAPIInstance().TovGetPkgConfigCommand(ValueOr(handle, -1), ValueOr(engine, -1),
                                                                    ReadCallerString(name), text, flag, LastMessage);
        const long length = ValueOr(valueLength, 0);
        // Reports 0 when the text fits and its full length when it does not. For a text of 12
        // characters, a length of 8 gives 12, while a length of 12 gives 0, because an equal
        // length counts as enough.
        Store(neededLength, length < static_cast<long>(text.size()) ? static_cast<long>(text.size()) : 0L);
        Store(inherited, flag);
        // Copied after the needed length has been stored, so a caller whose buffer was too short
        // learns the size to use in a second call. The code stays that of the query and does not
        // report a shortened text.
        CopyStringToBuffer(length, value, text);
        return result;
    });
}

TOVPKG_API void TovLetPkgConfigCommand(const long* handle, const long* engine, const char* name, const char* value,
                                       const long* inherited, long* code)
{
    tov::GuardExport("TovLetPkgConfigCommand", code, {tov::PresentArg(handle, "handle")}, [&] {
        // A missing engine is passed on as -1 and a missing inherited flag as 0; only the handle
        // is required.
        return TheAPIInstance().TovLetPkgConfigCommand(ValueOr(handle, -1), ValueOr(engine, -1),
                                                       ReadCallerString(name), ReadCallerString(value),
                                                       ValueOr(inherited, 0), LastMessage);
    });
}

TOVPKG_API void TovGetNumberOfPkgConfigCommands(const long* handle, const long* engine, long* count, long* code)
{
    tov::GuardExport("TovGetNumberOfPkgConfigCommands", code, {tov::PresentArg(handle, "handle")}, [&] {
        // Starts at 0, so a failing query that leaves it untouched reports no commands.
        long n = 0;
        const long result =
            TheAPIInstance().TovGetNumberOfPkgConfigCommands(ValueOr(handle, -1), ValueOr(engine, -1), n, LastMessage);
        Store(count, n);
        return result;
    });
}

TOVPKG_API void TovGetListPkgConfigCommands(const long* handle, const long* engine, const long* capacity,
                                            long* neededCount, char** names, const long* nameLength,
                                            long* neededNameLength, char** values, const long* valueLength,
                                            long* neededValueLength, long* inherited, long* code)
{
    // A named list keeps its backing array alive until the function ends, so it can be handed to
    // the guard in a separate statement.
    const std::initializer_list<tov::ArgumentRule> rules = {tov::PresentArg(handle, "handle"), tov::CountArg(capacity, "capacity"),
                                                            tov::ListSizeArg(nameLength, "name length"),
                                                            tov::ListSizeArg(valueLength, "value length")};
    tov::GuardExport("TovGetListPkgConfigCommands", code, rules, [&]() -> long {
        // Dereferenced without a fallback, which relies on the count rule above. The value must
        // not be negative, since it is cast to size_t further down and would turn into a huge
        // number there.
        const long given = *capacity;
        std::vector<std::string> nameList, valueList;
        std::vector<long> flags;
        const long result = TheAPIInstance().TovGetListPkgConfigCommands(ValueOr(handle, -1), ValueOr(engine, -1),
                                                                         nameList, valueList, flags, LastMessage);
        // The three lists are read in parallel, so only the rows present in all of them count.
        // With 5 names, 5 values and 4 flags, 4 rows are used.
        const size_t count = std::min({nameList.size(), valueList.size(), flags.size()});
        const long n = static_cast<long>(count);
        const long nameSize = ValueOr(nameLength, 0);
        const long valueSize = ValueOr(valueLength, 0);
        // Measured over all rows, not just those that fit the capacity, so one sizing call is
        // enough to allocate every buffer for the next.
        const long longestName = LongestText(nameList, count);
        const long longestValue = LongestText(valueList, count);
        // Zero means the capacity was enough. With 3 commands, a capacity of 2 stores 3 here and
        // still copies two rows, while a capacity of 5 stores 0 and copies three.
        Store(neededCount, given < n ? n : 0L);
        Store(neededNameLength, nameSize < longestName ? longestName : 0L);
        Store(neededValueLength, valueSize < longestValue ? longestValue : 0L);
        // Bounds the loop by both the rows available and the rows the caller has room for. A
        // capacity of 0 copies nothing, which makes it usable as a pure sizing call.
        const size_t copied = std::min(count, static_cast<size_t>(given));
        for (size_t i = 0; i < copied; ++i) {
            // Each output array may be left out on its own. When names or values is given, it must
            // hold a pointer for every copied row.
            if (names != nullptr) CopyStringToBuffer(nameSize, names[i], nameList[i]);
            if (values != nullptr) CopyStringToBuffer(valueSize, values[i], valueList[i]);
            if (inherited != nullptr) inherited[i] = flags[i];
        }
        return result;
    });
}

TOVPKG_API void TovLetListPkgConfigCommands(const long* handle, const long* engine, const long* count, char** names,
                                            char** values, const long* inherited, long* code)
{
    tov::GuardExport("TovLetListPkgConfigCommands", code, {tov::PresentArg(handle, "handle"), tov::CountArg(count, "count")}, [&]() -> long {
        const long n = *count;
        // The arrays are needed only when there are rows to read. A count of 0 with null arrays is
        // accepted and passes empty lists on. The test comes before any row is read, so a refused
        // call sets nothing.
        if (n > 0 && (names == nullptr || values == nullptr || inherited == nullptr)) {
            LastMessage = "DLL-Try/Catch.";
            return TOV_E_FAIL;
        }
        std::vector<std::string> nameList, valueList;
        std::vector<long> flags;
        // Gathers the whole list first and passes it on in one call, with the three vectors always
        // of equal length.
        for (long i = 0; i < n; ++i) {
            nameList.push_back(ReadCallerString(names[i]));
            valueList.push_back(ReadCallerString(values[i]));
            flags.push_back(inherited[i]);
        }
        return TheAPIInstance().TovLetListPkgConfigCommands(ValueOr(handle, -1), ValueOr(engine, -1), nameList,
                                                            valueList, flags, LastMessage);
    });
}

TOVPKG_API void TovGetEnthalpyBasis(const long* handle, long* basis, long* code)
{
    tov::GuardExport("TovGetEnthalpyBasis", code, {tov::PresentArg(handle, "handle")}, [&] {
        // The value stored if the query fails without setting it, the same marker the basis pairs
        // use.
        long value = -12321L;
        const long result = TheAPIInstance().TovGetEnthalpyBasis(*handle, value, LastMessage);
        Store(basis, value);
        return result;
    });
}

TOVPKG_API void TovLetEnthalpyBasis(const long* handle, const long* basis, long* code)
{
    tov::GuardExport("TovLetEnthalpyBasis", code, {tov::PresentArg(handle, "handle")}, [&] {
        // A missing basis pointer is sent as 0 here, whereas the reference-pair setters refuse a
        // missing value.
        return TheAPIInstance().TovLetEnthalpyBasis(ValueOr(handle, -1), ValueOr(basis, 0), LastMessage);
    });
}

TOVPKG_API void TovGetExergyBasis(const long* handle, double* temperature, double* pressure, long* code)
{
    GetBasisExport("TovGetExergyBasis", &CAPIInstance::TovGetExergyBasis, handle, temperature, pressure, code);
}

TOVPKG_API void TovLetExergyBasis(const long* handle, const double* temperature, const double* pressure, long* code)
{
    LetBasisExport("TovLetExergyBasis", &CAPIInstance::TovLetExergyBasis, handle, temperature, pressure, code);
}

TOVPKG_API void TovGetLiquidVolumeBasis(const long* handle, double* temperature, double* pressure, long* code)
{
    GetBasisExport("TovGetLiquidVolumeBasis", &CAPIInstance::TovGetLiquidVolumeBasis, handle, temperature, pressure,
                   code);
}

TOVPKG_API void TovLetLiquidVolumeBasis(const long* handle, const double* temperature, const double* pressure,
                                        long* code)
{
    LetBasisExport("TovLetLiquidVolumeBasis", &CAPIInstance::TovLetLiquidVolumeBasis, handle, temperature, pressure,
                   code);
}

TOVPKG_API void TovGetPhysicalPropertyName(const long* handle, const long* phase, const long* property,
                                           const long* length, char* buffer, long* code)
{
    tov::GuardExport("TovGetPhysicalPropertyName", code, {tov::SizeArg(length, buffer, "length")}, [&] {
        std::string name;
        const long result = TheAPIInstance().TovGetPhysicalPropertyName(ValueOr(handle, -1), ValueOr(phase, -1),
                                                                        ValueOr(property, -1), name, LastMessage);
        // Remembers whether the full name fitted, because this export has no output for the needed
        // length. CodeAfterCopy joins that fact with the query's result, so the code is the only
        // sign of a shortened name.
        bool whole = CopyStringToBuffer(ValueOr(length, 0), buffer, name);
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovGetCubicRootCalculationMethod(const long* handle, long* method, long* code)
{
    // The handle and output handling is left to the shared query helper. The lambda captures
    // nothing and just names the method to call; 0 is the value handed over as the default.
    tov::ExportHandleQuery("TovGetCubicRootCalculationMethod", handle, method, 0L, code,
                           [](CAPIInstance& api, long h, long& v, std::string& m) {
                               return api.TovGetCubicRootCalculationMethod(h, v, m);
                           });
}

TOVPKG_API void TovLetCubicRootCalculationMethod(const long* handle, const long* method, long* code)
{
    // No argument rules are given, so a missing handle goes on as -1 and a missing method as 0.
    tov::GuardExport("TovLetCubicRootCalculationMethod", code, [&] {
        return TheAPIInstance().TovLetCubicRootCalculationMethod(ValueOr(handle, -1), ValueOr(method, 0),
                                                                 LastMessage);
    });
}

TOVPKG_API void TovGetPropertyPackageType(const long* handle, long* type, long* code)
{
    tov::ExportHandleQuery("TovGetPropertyPackageType", handle, type, 0L, code,
                           [](CAPIInstance& api, long h, long& v, std::string& m) {
                               return api.TovGetPropertyPackageType(h, v, m);
                           });
}

TOVPKG_API void TovGetPropertyPackageName(const long* handle, char* buffer, const long* length, long* code)
{
    // The buffer comes before its length in this signature, the reverse of
    // TovGetPhysicalPropertyName, while the size rule takes the length first in both.
    tov::GuardExport("TovGetPropertyPackageName", code, {tov::SizeArg(length, buffer, "length")}, [&] {
        std::string name;
        const long result = TheAPIInstance().TovGetPropertyPackageName(ValueOr(handle, -1), name, LastMessage);
        bool whole = CopyStringToBuffer(ValueOr(length, 0), buffer, name);
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovGetThermoVariableValue(const long* handle, const char* name, double* value, long* code)
{
    tov::GuardExport("TovGetThermoVariableValue", code, {tov::PresentArg(handle, "handle")}, [&] {
        // Stored even when the lookup fails, so the caller then sees the marker unless the method
        // set something else.
        double v = -12321.0;
        const long result =
            TheAPIInstance().TovGetThermoVariableValue(ValueOr(handle, -1), ReadCallerString(name), v, LastMessage);
        Store(value, v);
        return result;
    });
}

TOVPKG_API void TovLetThermoVariableValue(const long* handle, const char* name, const double* value, long* code)
{
    tov::GuardExport("TovLetThermoVariableValue", code,
                     {tov::PresentArg(handle, "handle"), tov::PresentArg(value, "value")}, [&] {
        // The value is dereferenced directly because any substitute number would be written as a
        // real setting; its rule must stay in the list above.
        return TheAPIInstance().TovLetThermoVariableValue(*handle, ReadCallerString(name), *value, LastMessage);
    });
}

}  // extern "C"
