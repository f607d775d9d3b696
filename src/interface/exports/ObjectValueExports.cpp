// The standard object-property catalogue and the scalar values of one
// object: methods and C exports.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/ObjectPropertyTable.h"
#include "interface/objects/RegisteredObjects.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/ObjPropVar.h"
#include "tovpkg.h"

namespace {

// Answers two kinds of request: look-ups in the fixed object-property table, which need no package
// handle, and reads, writes and derivatives of one object's values, which first turn a handle into
// a TovThermoContainer and pass the work to it. Methods in namespace tov work on C++ strings and
// vectors, while the extern "C" functions of the same names check arguments, replace null pointers
// by defaults and copy text into caller buffers. Negative results count as failures throughout.
// Both layers depend on the one API instance being initialised for nearly every call, and the C
// functions leave their text in the shared LastMessage.
constexpr char kNameNotFound[] = "Enumeration value not found!";
// The three sizes apply when a C caller passes no size, so each buffer of such a caller must hold
// at least that many bytes.
constexpr long kDefaultNameSize = 256;
constexpr long kDefaultDescriptionSize = 2048;
constexpr long kDefaultUnitSize = 256;

// Gives 0 both for an id outside the standard range and for one without a variable. The unit table
// reads 0 as "has no unit", so the two cases need no separate handling by callers.
long UnitTypeOf(long id)
{
    // The range test has to come before the cast below, because a long outside the int range could
    // otherwise be narrowed to a valid-looking id.
    if (id < kStdPropertyMinId || id > kStdPropertyMaxId) return 0;
    const ObjPropVar* variable = GetStdPropertyVar(static_cast<int>(id));
    return variable != nullptr ? variable->UnitType() : 0;
}

// Frame steps and the thermo container of the value calls; a refused or
// deleted handle gives the one text.
long BeginValueCall(long pkgHandle, TovThermoContainer*& container, std::string& message)
{
    // Cleared first so that no exit path leaves the caller with an old pointer, and so that the
    // null test after GetContainer is meaningful.
    container = nullptr;
    message = "OK";
    // The text set by CheckInitialized is kept here, whereas the text from GetContainer is
    // replaced below.
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    // A zero result with a null container is also refused, so callers may dereference the
    // container whenever this method returns 0.
    if (TheAPIInstance().GetContainer(pkgHandle, container, message) != 0 || container == nullptr) {
        message = kNoPackageForHandle;
        tov::LogInterfaceWarning(message);
        return TOV_E_FAIL;
    }
    return 0;
}

// Element by element in the string mode, each buffer of size bytes; false
// when an entry was cut.
bool CopyEach(const std::vector<std::string>& texts, char** buffers, long n, long size)
{
    // A null array means the caller does not want this column, which is not a cut.
    if (buffers == nullptr) return true;
    bool whole = true;
    // The copy stands to the left of && on purpose: with the operands swapped, the first cut entry
    // would stop all later entries from being copied.
    for (long k = 0; k < n; ++k) whole = CopyStringToBuffer(size, buffers[k], texts[static_cast<size_t>(k)]) && whole;
    return whole;
}

}  // namespace

namespace tov {

// The count is a constant and is written before the initialisation test, so the caller receives it
// even when the call returns TOV_E_FAIL.
long TovGetObjectPropertyCount(long* count, std::string& message)
{
    LogInterfaceDebug("TovGetObjectPropertyCount");
    if (count != nullptr) *count = kObjectPropertyCount;
    message = "OK";
    return TheAPIInstance().CheckInitialized(message) ? 0 : TOV_E_FAIL;
}

// Builds three parallel lists in which one index refers to one property. They are emptied before
// the frame starts, so entries from an earlier call cannot survive a call whose body does not run.
long TovGetObjectPropertyTable(std::vector<long>& ids, std::vector<std::string>& names,
                               std::vector<std::string>& descriptions, std::string& message)
{
    ids.clear();
    names.clear();
    descriptions.clear();
    return RunMethodFrame("TovGetObjectPropertyTable", message, [&]() -> long {
        for (int row = 0; row < kObjectPropertyCount; ++row) {
            const ObjectPropertyRow* entry = GetObjectPropertyRow(row);
            // A row without an entry is left out of all the lists together, which keeps them
            // aligned; the lists may therefore be shorter than kObjectPropertyCount.
            if (entry == nullptr) continue;
            ids.push_back(entry->id);
            names.emplace_back(entry->displayName);
            descriptions.emplace_back(entry->description);
        }
        return 0;
    }, FrameCatch::kGuarded);
}

// Builds the same columns as the table without units, plus a unit text per property taken from the
// given unit set. A property whose unit cannot be found does not fail the call; its text is just
// empty.
long TovGetObjectPropertyTableWithUnit(long unitSetDefId, std::vector<long>& ids, std::vector<std::string>& names,
                                       std::vector<std::string>& descriptions, std::vector<std::string>& units,
                                       std::string& message)
{
    units.clear();
    ids.clear();
    names.clear();
    descriptions.clear();
    return RunMethodFrame("TovGetObjectPropertyTableWithUnit", message, [&]() -> long {
        for (int row = 0; row < kObjectPropertyCount; ++row) {
            const ObjectPropertyRow* entry = GetObjectPropertyRow(row);
            if (entry == nullptr) continue;
            ids.push_back(entry->id);
            names.emplace_back(entry->displayName);
            descriptions.emplace_back(entry->description);
            std::string unit;
            if (const long unitType = UnitTypeOf(entry->id); unitType != 0) {
                // The look-up's own messages are not the caller's.
                std::string scratch;
                long itemId = 0;
                // Whatever the failed look-up left in the string is dropped, so a partial text is
                // not shown as a unit.
                if (TheAPIInstance().TovGetUnitItemFromSetDef(unitSetDefId, unitType, unit, &itemId, scratch) < 0)
                    unit.clear();
            }
            // Pushed even when empty, because skipping it would shift the units of all later
            // properties against their ids.
            units.push_back(unit);
        }
        return 0;
    }, FrameCatch::kGuarded);
}

// Searches the rows in order for an exact, case-sensitive match with the display name, and the
// first match wins. An unknown name is not an error: the result is still 0, and the caller
// recognises it by the id staying at the preset -12321.
long TovGetObjectPropertyValue(const std::string& name, long* id, std::string& message)
{
    if (id != nullptr) *id = -12321;
    return RunMethodFrame("TovGetObjectPropertyValue", message, [&]() -> long {
        for (int row = 0; row < kObjectPropertyCount; ++row) {
            const ObjectPropertyRow* entry = GetObjectPropertyRow(row);
            if (entry != nullptr && name == entry->displayName) {
                if (id != nullptr) *id = entry->id;
                break;
            }
        }
        return 0;
    }, FrameCatch::kGuarded);
}

// The not-found text is set first and overwritten only on a hit, so an unknown id also returns 0
// and must be recognised by its text.
long TovGetObjectPropertyName(long id, std::string& name, std::string& message)
{
    name = kNameNotFound;
    return RunMethodFrame("TovGetObjectPropertyName", message, [&]() -> long {
        if (id >= kObjectPropertyFirstId && id <= kObjectPropertyLastId) {
            // The row is the distance from the first id, e.g. kObjectPropertyFirstId + 3 reads row
            // 3. This holds only while the table rows follow the ids without gaps or reordering.
            // The range test above also keeps the cast to int harmless.
            const ObjectPropertyRow* entry = GetObjectPropertyRow(static_cast<int>(id - kObjectPropertyFirstId));
            if (entry != nullptr) name = entry->displayName;
        }
        return 0;
    }, FrameCatch::kGuarded);
}

// Works without an initialised instance and leaves the message untouched. The result is 0 for
// every id, so an unknown property shows only as unit type 0.
long TovGetObjectVarUnitSetDefId(long id, long* unitTypeId, std::string& /*message*/)
{
    LogInterfaceDebug("TovGetObjectVarUnitSetDefId");
    if (unitTypeId != nullptr) *unitTypeId = UnitTypeOf(id);
    return 0;
}

// Resolves the handle, then checks the count, then reads; the values are not touched by this
// method itself until both checks have passed. The result of the read is handed on unchanged, so a
// caller can see positive codes as well as 0 and negative ones.
long TovGetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, long n, const long* ids, double* values,
                                              long unitSetId, std::string& message)
{
    // The test avoids building the list text on every call when debug logging is off.
    if (InterfaceDebugOn())
        LogInterfaceDebug("TovGetMultipleObjectDoubleValuesWithUnit(pkgHandle = " + NumberText(pkgHandle) +
                          ", objID = " + NumberText(objId) + ", " + ListText(ids, n) +
                          "}, unitSetId =" + NumberText(unitSetId) + ")");
    TovThermoContainer* container = nullptr;
    long result = BeginValueCall(pkgHandle, container, message);
    if (result != 0) return result;
    result = RefusedCount("TovGetMultipleObjectDoubleValues", "number of property ids", n, message);
    if (result != 0) return result;
    result = GetMultipleObjectDoubleValues(*container, objId, n, ids, values, unitSetId, message);
    if (InterfaceDebugOn()) {
        std::string text = "TovGetMultipleObjectDoubleValues: " + NumberText(result) + ", ";
        // Values are listed only for a non-negative result, since after a failure they need not
        // hold anything the read produced.
        if (result >= 0) text += ", " + ListText(values, n) + " } ";
        LogInterfaceDebug(text);
    }
    return result;
}

long TovGetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, const std::vector<long>& ids,
                                              std::vector<double>& values, long unitSetId, std::string& message)
{
    // Sizes the output to the ids before its data pointer is passed on, so the pointer version has
    // one slot per id. Slots that are not written stay 0.0.
    values.assign(ids.size(), 0.0);
    return TovGetMultipleObjectDoubleValuesWithUnit(pkgHandle, objId, static_cast<long>(ids.size()), ids.data(),
                                                    values.data(), unitSetId, message);
}

// The mirror of the read call, with the same order of handle check and count check before the
// container changes anything.
long TovLetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, long n, const long* ids,
                                              const double* values, long unitSetId, std::string& message)
{
    if (InterfaceDebugOn()) {
        std::string text = "TovLetMultipleObjectDoubleValuesWithUnit: Enter " + NumberText(pkgHandle) + ", " +
                           NumberText(objId) + ", " + NumberText(n) + ", " + NumberText(unitSetId);
        // Both pointers are tested in the loop condition, so a null list logs only the header
        // line, and a count of zero or less logs no pairs.
        for (long k = 0; ids != nullptr && values != nullptr && k < n; ++k)
            text += "\n    " + NumberText(ids[k]) + " = " + FormatDefaultDouble(values[k]);
        LogInterfaceDebug(text);
    }
    TovThermoContainer* container = nullptr;
    long result = BeginValueCall(pkgHandle, container, message);
    if (result != 0) return result;
    result = RefusedCount("TovLetMultipleObjectDoubleValues", "number of property ids", n, message);
    if (result != 0) return result;
    // The container takes the values first and the object id after them, unlike the parameter
    // order of this method.
    return container->LetMultipleObjectDoubleValues(values, objId, n, ids, unitSetId, message);
}

long TovLetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, const std::vector<long>& ids,
                                              const std::vector<double>& values, long unitSetId,
                                              std::string& message)
{
    // Too few values would let the pointer version read past the end of the vector. Surplus values
    // are accepted and ignored: 3 ids with 2 values are refused, while 2 ids with 3 values use the
    // first two.
    if (values.size() < ids.size()) {
        message = "Fewer values than property ids";
        return TOV_E_FAIL;
    }
    return TovLetMultipleObjectDoubleValuesWithUnit(pkgHandle, objId, static_cast<long>(ids.size()), ids.data(),
                                                    values.data(), unitSetId, message);
}

namespace {

// Selects which of the two container calls ValueDerivative makes.
enum class DerivativeObjectValueExports { kTemperature, kPressure };

// Common body of the temperature and pressure derivatives. Unlike BeginValueCall it keeps the text
// GetContainer gives for a refused handle, and it logs the outcome of every call that gets past
// the initialisation test.
long ValueDerivative(const char* name, long pkgHandle, long objId, const std::string& property, double* value,
                     std::string& message, DerivativeObjectValueExports which)
{
    LogEntry(name, property);
    message = "OK";
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    TovThermoContainer* container = nullptr;
    long result = TheAPIInstance().GetContainer(pkgHandle, container, message);
    if (result == 0) {
        long count = 0;
        // The container writes into this local rather than the caller's variable, so a failed call
        // leaves *value as it was.
        double local = 0.0;
        result = which == DerivativeObjectValueExports::kTemperature
                     ? container->GetObjectDoubleValuedT(objId, property, count, local, nullptr, message)
                     : container->GetObjectDoubleValuedP(objId, property, count, local, nullptr, message);
        // Positive results deliver the value too; only negative ones withhold it. The count filled
        // in by the container is not passed on.
        if (result >= 0 && value != nullptr) *value = local;
    }
    if (result < 0)
        LogInterfaceError(std::string(name) + message);
    else
        LogInterfaceDebug(std::string(name) + ": Exit");
    return result;
}

}  // namespace

long TovGetObjectDoubleValuedT(long pkgHandle, long objId, const std::string& property, double* value,
                               std::string& message)
{
    return ValueDerivative("TovGetObjectDoubleValuedT", pkgHandle, objId, property, value, message,
                           DerivativeObjectValueExports::kTemperature);
}

long TovGetObjectDoubleValuedP(long pkgHandle, long objId, const std::string& property, double* value,
                               std::string& message)
{
    return ValueDerivative("TovGetObjectDoubleValuedP", pkgHandle, objId, property, value, message,
                           DerivativeObjectValueExports::kPressure);
}

}  // namespace tov

namespace {

// The common copy of both table exports: n = the smaller of the table and
// the caller's count, written back to count.
bool CopyTable(long* count, long* ids, const std::vector<long>& idList, char** names,
               const std::vector<std::string>& nameList, long nameSize, char** descriptions,
               const std::vector<std::string>& descriptionList, long descriptionSize)
{
    // Taking the shortest list makes every index below n valid in all three.
    const long available = static_cast<long>(std::min({idList.size(), nameList.size(), descriptionList.size()}));
    // With a table of 40 rows, a count of 100 gives 40, a count of 10 gives 10 and a count of -3
    // gives 0. The lower bound matters because n also serves as the loop limit and is reported
    // back.
    const long n = std::clamp(ValueOr(count, 0), 0L, available);
    if (count != nullptr) *count = n;
    for (long k = 0; ids != nullptr && k < n; ++k) ids[k] = idList[static_cast<size_t>(k)];
    // The result is stored and combined only after the descriptions are copied, so a cut name does
    // not keep the descriptions from being filled.
    const bool namesWhole = CopyEach(nameList, names, n, nameSize);
    return CopyEach(descriptionList, descriptions, n, descriptionSize) && namesWhole;
}

}  // namespace

extern "C" {

TOVPKG_API void TovGetObjectPropertyCount(long* count, long* code)
{
    tov::GuardExport("TovGetObjectPropertyCount", code,
                     [&] { return tov::TovGetObjectPropertyCount(count, LastMessage); });
}

// On input count is the number of entries the caller's arrays can take, on output the number
// filled. Any of the three arrays may be null to skip that column.
TOVPKG_API void TovGetObjectPropertyTable(long* count, long* ids, char** names, char** descriptions,
                                          const long* nameSize, const long* descriptionSize, long* code)
{
    // The named list keeps its underlying array alive until the function ends, so the rules are
    // still valid while GuardExport reads them.
    const std::initializer_list<tov::ArgumentRule> rules = {tov::CountArg(count, "count"),
                                                            tov::OptionalListSizeArg(nameSize, "name size"),
                                                            tov::OptionalListSizeArg(descriptionSize, "description size")};
    tov::GuardExport("TovGetObjectPropertyTable", code, rules, [&] {
        std::vector<long> idList;
        std::vector<std::string> nameList;
        std::vector<std::string> descriptionList;
        const long result = tov::TovGetObjectPropertyTable(idList, nameList, descriptionList, LastMessage);
        // Stays true when the table call fails, as nothing is copied then and the failure code
        // should not be mixed with a cut text.
        bool whole = true;
        if (result >= 0)
            whole = CopyTable(count, ids, idList, names, nameList, ValueOr(nameSize, kDefaultNameSize), descriptions,
                              descriptionList, ValueOr(descriptionSize, kDefaultDescriptionSize));
        return CodeAfterCopy(result, whole);
    });
}

// Adds the unit column to the plain table export; a null unit set id is passed on as 0.
TOVPKG_API void TovGetObjectPropertyTableWithUnit(const long* unitSetDefId, long* count, long* ids, char** names,
                                                  char** descriptions, char** units, const long* nameSize,
                                                  const long* descriptionSize, const long* unitSize, long* code)
{
    const std::initializer_list<tov::ArgumentRule> rules = {
        tov::CountArg(count, "count"), tov::OptionalListSizeArg(nameSize, "name size"),
        tov::OptionalListSizeArg(descriptionSize, "description size"),
        tov::OptionalListSizeArg(unitSize, "unit size")};
    tov::GuardExport("TovGetObjectPropertyTableWithUnit", code, rules, [&] {
        std::vector<long> idList;
        std::vector<std::string> nameList;
        std::vector<std::string> descriptionList;
        std::vector<std::string> unitList;
        const long result = tov::TovGetObjectPropertyTableWithUnit(ValueOr(unitSetDefId, 0), idList, nameList,
                                                                   descriptionList, unitList, LastMessage);
        bool whole = true;
        if (result >= 0) {
            whole = CopyTable(count, ids, idList, names, nameList, ValueOr(nameSize, kDefaultNameSize), descriptions,
                              descriptionList, ValueOr(descriptionSize, kDefaultDescriptionSize));
            // CopyTable has already replaced count by the number of rows it copied, so the units
            // cover the same rows as the other columns. The minimum guards the unit list, which
            // CopyTable does not see.
            const long n = std::min(ValueOr(count, 0), static_cast<long>(unitList.size()));
            // Again the copy comes before &&, so units are delivered even if a name or description
            // was cut.
            whole = CopyEach(unitList, units, n, ValueOr(unitSize, kDefaultUnitSize)) && whole;
        }
        return CodeAfterCopy(result, whole);
    });
}

// The name is read inside the lambda, so that step runs under GuardExport as well. A name that is
// not in the table ends with id -12321 rather than a failure.
TOVPKG_API void TovGetObjectPropertyValue(const char* name, long* id, long* code)
{
    tov::GuardExport("TovGetObjectPropertyValue", code,
                     [&] { return tov::TovGetObjectPropertyValue(ReadCallerString(name), id, LastMessage); });
}

TOVPKG_API void TovGetObjectPropertyName(const long* id, char* name, const long* size, long* code)
{
    // The body dereferences size directly, so it relies on this rule being checked before the
    // lambda runs.
    tov::GuardExport("TovGetObjectPropertyName", code, {tov::SizeArg(size, name, "size")}, [&] {
        std::string text;
        // A null id becomes LONG_MIN instead of 0, so that it is not confused with an id a caller
        // might really pass.
        const long result = tov::TovGetObjectPropertyName(ValueOr(id, LONG_MIN), text, LastMessage);
        // Copied whatever the result was: the method presets its text, so the buffer receives the
        // not-found text even if the look-up did not run.
        bool whole = CopyStringToBuffer(*size, name, text);
        return CodeAfterCopy(result, whole);
    });
}

// A null id becomes LONG_MIN, which UnitTypeOf turns into unit type 0 through its range test.
TOVPKG_API void TovGetObjectVarUnitSetDefId(const long* id, long* unitTypeId, long* code)
{
    tov::GuardExport("TovGetObjectVarUnitSetDefId", code, [&] {
        return tov::TovGetObjectVarUnitSetDefId(ValueOr(id, LONG_MIN), unitTypeId, LastMessage);
    });
}

// A null handle is passed as -1 and not 0, while the object id, count and unit set fall back to 0.
// The ids and values pointers go through as they are.
TOVPKG_API void TovGetMultipleObjectDoubleValuesWithUnit(const long* pkgHandle, const long* objId, const long* n,
                                                         const long* ids, double* values, const long* unitSetId,
                                                         long* code)
{
    tov::GuardExport("TovGetMultipleObjectDoubleValuesWithUnit", code, {tov::CountArg(n, "number of property ids")}, [&] {
        return tov::TovGetMultipleObjectDoubleValuesWithUnit(ValueOr(pkgHandle, -1), ValueOr(objId, 0),
                                                             ValueOr(n, 0), ids, values, ValueOr(unitSetId, 0),
                                                             LastMessage);
    });
}

// Same read with the unit set fixed at 0, so it equals the WithUnit export called with a unit set
// id of 0 or null.
TOVPKG_API void TovGetMultipleObjectDoubleValues(const long* pkgHandle, const long* objId, const long* n,
                                                 const long* ids, double* values, long* code)
{
    tov::GuardExport("TovGetMultipleObjectDoubleValues", code, {tov::CountArg(n, "number of property ids")}, [&] {
        return tov::TovGetMultipleObjectDoubleValuesWithUnit(ValueOr(pkgHandle, -1), ValueOr(objId, 0),
                                                             ValueOr(n, 0), ids, values, 0, LastMessage);
    });
}

// Unlike the vector version, this one has a single count for both arrays, so the caller must
// supply n ids and n values.
TOVPKG_API void TovLetMultipleObjectDoubleValuesWithUnit(const long* pkgHandle, const long* objId, const long* n,
                                                         const long* ids, const double* values,
                                                         const long* unitSetId, long* code)
{
    tov::GuardExport("TovLetMultipleObjectDoubleValuesWithUnit", code, {tov::CountArg(n, "number of property ids")}, [&] {
        return tov::TovLetMultipleObjectDoubleValuesWithUnit(ValueOr(pkgHandle, -1), ValueOr(objId, 0),
                                                             ValueOr(n, 0), ids, values, ValueOr(unitSetId, 0),
                                                             LastMessage);
    });
}

// Writes through the WithUnit method with unit set 0, which pairs it with
// TovGetMultipleObjectDoubleValues: values read by one can be written by the other under the same
// unit set.
TOVPKG_API void TovLetMultipleObjectDoubleValues(const long* pkgHandle, const long* objId, const long* n,
                                                 const long* ids, const double* values, long* code)
{
    tov::GuardExport("TovLetMultipleObjectDoubleValues", code, {tov::CountArg(n, "number of property ids")}, [&] {
        return tov::TovLetMultipleObjectDoubleValuesWithUnit(ValueOr(pkgHandle, -1), ValueOr(objId, 0),
                                                             ValueOr(n, 0), ids, values, 0, LastMessage);
    });
}

// value may be null, in which case the derivative is still evaluated and only the code and message
// come back.
TOVPKG_API void TovGetObjectDoubleValuedT(const long* pkgHandle, const long* objId, const char* property,
                                          double* value, long* code)
{
    tov::GuardExport("TovGetObjectDoubleValuedT", code, [&] {
        return tov::TovGetObjectDoubleValuedT(ValueOr(pkgHandle, -1), ValueOr(objId, 0), ReadCallerString(property),
                                              value, LastMessage);
    });
}

// Differs from the temperature export only in the method called; null arguments get the same
// defaults.
TOVPKG_API void TovGetObjectDoubleValuedP(const long* pkgHandle, const long* objId, const char* property,
                                          double* value, long* code)
{
    tov::GuardExport("TovGetObjectDoubleValuedP", code, [&] {
        return tov::TovGetObjectDoubleValuedP(ValueOr(pkgHandle, -1), ValueOr(objId, 0), ReadCallerString(property),
                                              value, LastMessage);
    });
}

}  // extern "C"
