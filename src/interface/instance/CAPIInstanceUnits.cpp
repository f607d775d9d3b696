// The unit-conversion methods of the interface object. They keep a lighter
// frame than the package methods: no "OK" message, no initialised test, and
// the unit system's message is copied only when a result is negative.
#include <fstream>
#include <initializer_list>

#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/ThermoCGlobals.h"
#include "platform/PathUtils.h"
#include "tovpkg.h"
#include "units/TovUnitSystem.h"

namespace {


// Passes unit conversions, lists and look-ups from the interface object to the unit system and
// turns the outcome into a result code and a message. Methods that need the unit system get it
// through RequireUnitSystem, by way of two macros that return early when there is none.
// Conversions first refuse a value that is not finite, and those by name report unknown names
// afterwards. List methods come in an array form with a capacity and a vector form that sizes
// itself through FillIdVector. TovInitializeUCSystem creates the shared globals that hold the unit
// tables, and does so only once.
void LogEntry(const char* name)
{
    Logger* logger = CAPIInstance::logger;
    if (logger != nullptr && logger->Enabled(kLogDebug)) Logger::Write(name, logger, kLogDebug);
}

// Zero and positive results leave the caller's message as it was.
long Report(long result, const UCSystem& units, std::string& message)
{
    if (result < 0) message = units.Message();
    return result;
}

// Vector form of a list: first call with a guessed size, again when the
// table holds more.
template <typename Call>
long FillIdVector(std::vector<long>& ids, size_t firstSize, const UCSystem& units, std::string& message, Call call)
{
    // With a first size of 100 and a table of 130, the first call sets count to 130, the vector
    // grows to 130 and the second call fills it. With a table of 40, the first call is enough and
    // the vector is cut to 40.
    ids.assign(firstSize, 0);
    long count = 0;
    long result = call(&count, ids.data(), static_cast<long>(ids.size()));
    if (result < 0) {
        // Clears the zeros put in by assign, so that a failed call does not hand back false ids.
        ids.clear();
        return Report(result, units, message);
    }
    // Must be worked out before the resize, but from firstSize, the capacity the first call was
    // given.
    const bool more = count > static_cast<long>(firstSize);
    ids.resize(static_cast<size_t>(count));
    if (more) {
        result = call(&count, ids.data(), static_cast<long>(ids.size()));
        if (result < 0) {
            ids.clear();
            return Report(result, units, message);
        }
        // Cuts the vector to what the second call reported, should that be fewer than the first.
        ids.resize(static_cast<size_t>(count));
    }
    return result;
}

// A value to convert is finite: 0 when it is, else the refusal's code.
long RefusedConversionValue(const char* name, double value, std::string& message)
{
    // Callers test the code in an if, so zero lets the conversion go on and any other value is
    // returned at once.
    tov::ExportArguments args(name, message);
    return args.Finite(value, "value") ? 0 : args.Refusal();
}

// The unit system converts what it finds and passes the value on unchanged
// past a name it does not know: TOV_S_UNKNOWN_NAMES names such names (type null: not
// asked).
long UnknownUnitNames(const UCSystem& units, const std::string* type,
                      std::initializer_list<const std::string*> items,
                      std::initializer_list<const std::string*> sets, std::string& message)
{
    // Collects all unknown names before it reports, so one call shows every wrong name.
    std::string unknown;
    // Joins the entries with commas: an unknown type Foo and an unknown unit bar give: No unit
    // type "Foo", unit "bar" in the unit tables.
    const auto note = [&](const char* what, const std::string& name) {
        unknown += (unknown.empty() ? "" : ", ") + std::string(what) + " \"" + name + "\"";
    };
    // The name of a type is looked up among the set definitions, not among the units or the sets.
    if (type != nullptr && units.FindUnitSetDef(*type) == nullptr) note("unit type", *type);
    for (const std::string* item : items)
        if (units.FindUnitItem(*item) == nullptr) note("unit", *item);
    for (const std::string* set : sets)
        if (units.FindUnitSet(*set) == nullptr) note("unit set", *set);
    if (unknown.empty()) return 0;
    message = "No " + unknown + " in the unit tables: the value is not converted by it";
    return TOV_S_UNKNOWN_NAMES;
}

}  // namespace

// Writes result and message only on failure, so callers start their code at 0. A null return means
// the caller must stop and hand back that code.
TovUnitSystem* CAPIInstance::RequireUnitSystem(long& result, std::string& message) const
{
    TovUnitSystem* units = UnitSystem();
    if (units == nullptr) {
        message = kNotInitializedMessage;
        result = TOV_E_FAIL;
    }
    return units;
}

// ---- Conversions -----------------------------------------------------------

#define TOV_UNITS_OR_FAIL(resultPointer)                          \
    long failure = 0;                                            \
    TovUnitSystem* units = RequireUnitSystem(failure, message);  \
    if (units == nullptr) {                                      \
        if (resultPointer) *(resultPointer) = kNotSetValue;     \
        return failure;                                          \
    }

// The second parameter is unnamed and unused: the two units alone decide the conversion, which is
// why no type is passed to UnknownUnitNames.
long CAPIInstance::TovConvertItemToItem(double value, const std::string&, const std::string& fromItem,
                                        const std::string& toItem, double* result, std::string& message)
{
    LogEntry("TovConvertItemToItem");
    // Comes before the unit system is fetched, so a refused value returns without writing *result.
    if (const long refused = RefusedConversionValue("TovConvertItemToItem", value, message)) return refused;
    // Declares units for the lines below, or returns from the method with kNotSetValue in *result
    // and the failure code.
    TOV_UNITS_OR_FAIL(result);
    if (result) *result = units->ConvertItemToItem(value, fromItem, toItem);
    // Runs after the conversion, so *result is already written when TOV_S_UNKNOWN_NAMES is
    // returned. The names are checked even when result is null.
    return UnknownUnitNames(*units, nullptr, {&fromItem, &toItem}, {}, message);
}

// The type, the unit and the set are each looked up afterwards, and any of them can turn the
// result into TOV_S_UNKNOWN_NAMES.
long CAPIInstance::TovConvertItemToSet(double value, const std::string& unitType, const std::string& item,
                                       const std::string& set, double* result, std::string& message)
{
    LogEntry("TovConvertItemToSet");
    if (const long refused = RefusedConversionValue("TovConvertItemToSet", value, message)) return refused;
    // A missing unit system puts kNotSetValue in *result, so the caller does not read an old
    // number as a conversion.
    TOV_UNITS_OR_FAIL(result);
    if (result) *result = units->ConvertItemToSet(unitType, item, value, set);
    return UnknownUnitNames(*units, &unitType, {&item}, {&set}, message);
}

long CAPIInstance::TovConvertSetToItem(double value, const std::string& unitType, const std::string& set,
                                       const std::string& item, double* result, std::string& message)
{
    LogEntry("TovConvertSetToItem");
    if (const long refused = RefusedConversionValue("TovConvertSetToItem", value, message)) return refused;
    TOV_UNITS_OR_FAIL(result);
    // The unit system takes the source, then the value, then the target; set and item therefore
    // trade places compared with TovConvertItemToSet.
    if (result) *result = units->ConvertSetToItem(unitType, set, value, item);
    return UnknownUnitNames(*units, &unitType, {&item}, {&set}, message);
}

// Both sets are checked on their own, so one unknown name given as source and target appears twice
// in the message.
long CAPIInstance::TovConvertSetToSet(double value, const std::string& unitType, const std::string& fromSet,
                                      const std::string& toSet, double* result, std::string& message)
{
    LogEntry("TovConvertSetToSet");
    if (const long refused = RefusedConversionValue("TovConvertSetToSet", value, message)) return refused;
    TOV_UNITS_OR_FAIL(result);
    if (result) *result = units->ConvertSetToSetByName(unitType, fromSet, value, toSet);
    return UnknownUnitNames(*units, &unitType, {}, {&fromSet, &toSet}, message);
}

// No value comes in, so there is no finite test. The names are not looked up here either: 0 says
// only that the unit system was there.
long CAPIInstance::TovGetUnitConstant(const std::string& unitType, const std::string& set, double* result,
                                      std::string& message)
{
    LogEntry("TovGetUnitConstant");
    TOV_UNITS_OR_FAIL(result);
    if (result) *result = units->GetUnitConstant(unitType, set);
    return 0;
}

// The forms by id take the same path as those by name but make no check of the ids afterwards, so
// 0 does not confirm that an id exists.
long CAPIInstance::TovConvertItemToItemFromId(double value, long fromItem, long toItem, double* result,
                                              std::string& message)
{
    LogEntry("TovConvertItemToItemFromId");
    if (const long refused = RefusedConversionValue("TovConvertItemToItemFromId", value, message)) return refused;
    TOV_UNITS_OR_FAIL(result);
    if (result) *result = units->ConvertItemToItemFromId(value, fromItem, toItem);
    return 0;
}

long CAPIInstance::TovConvertItemToSetFromId(double value, long unitType, long item, long set, double* result,
                                             std::string& message)
{
    LogEntry("TovConvertItemToSetFromId");
    if (const long refused = RefusedConversionValue("TovConvertItemToSetFromId", value, message)) return refused;
    TOV_UNITS_OR_FAIL(result);
    // Here the value goes first, unlike in the call by name, where it stands between source and
    // target.
    if (result) *result = units->ConvertItemToSetFromId(value, unitType, item, set);
    return 0;
}

long CAPIInstance::TovConvertSetToItemFromId(double value, long unitType, long set, long item, double* result,
                                             std::string& message)
{
    LogEntry("TovConvertSetToItemFromId");
    if (const long refused = RefusedConversionValue("TovConvertSetToItemFromId", value, message)) return refused;
    TOV_UNITS_OR_FAIL(result);
    // Source before target again: the set id precedes the item id, and since all ids are long the
    // compiler would not notice a swap.
    if (result) *result = units->ConvertSetToItemFromId(value, unitType, set, item);
    return 0;
}

long CAPIInstance::TovConvertSetToSetFromId(double value, long unitType, long fromSet, long toSet, double* result,
                                            std::string& message)
{
    LogEntry("TovConvertSetToSetFromId");
    if (const long refused = RefusedConversionValue("TovConvertSetToSetFromId", value, message)) return refused;
    TOV_UNITS_OR_FAIL(result);
    // This overload of the work takes ids; the form by name goes through ConvertSetToSetByName.
    if (result) *result = units->ConvertSetToSet(value, unitType, fromSet, toSet);
    return 0;
}

// Has no input value to refuse, so the unit system is the only precondition.
long CAPIInstance::TovGetUnitConstantFromId(long unitType, long set, double* result, std::string& message)
{
    LogEntry("TovGetUnitConstantFromId");
    TOV_UNITS_OR_FAIL(result);
    if (result) *result = units->GetUnitConstantFromId(unitType, set);
    return 0;
}

#undef TOV_UNITS_OR_FAIL

// ---- Lists and counts ------------------------------------------------------

#define TOV_UNITS_OR_RETURN()                                    \
    long failure = 0;                                            \
    TovUnitSystem* units = RequireUnitSystem(failure, message);  \
    if (units == nullptr) return failure;

long CAPIInstance::TovGetUnitItems(long* count, long* ids, long capacity, std::string& message)
{
    // Zeroed before anything can fail, so a caller that ignores the result code still sees an
    // empty list.
    if (count) *count = 0;
    TOV_UNITS_OR_RETURN();
    // The capacity is checked only once the unit system is known to exist; without one, the caller
    // gets the not-initialized message even for a bad capacity.
    if (const long refused = tov::RefusedCount("TovGetUnitItems", "capacity", capacity, message)) return refused;
    return Report(units->GetUnitItems(count, ids, capacity), *units, message);
}

// Needs no capacity from the caller: the vector starts with room for 500 ids and grows when the
// table reports more. It is emptied first, so it holds nothing old if the unit system is missing.
long CAPIInstance::TovGetUnitItems(std::vector<long>& ids, std::string& message)
{
    LogEntry("TovGetUnitItems");
    ids.clear();
    TOV_UNITS_OR_RETURN();
    return FillIdVector(ids, 500, *units, message,
                        [units](long* c, long* a, long n) { return units->GetUnitItems(c, a, n); });
}

long CAPIInstance::TovGetUnitItemsFromType(long unitType, long* count, long* ids, long capacity,
                                           std::string& message)
{
    // Same order as in TovGetUnitItems: zero the count, require the unit system, check the
    // capacity, then fill.
    if (count) *count = 0;
    TOV_UNITS_OR_RETURN();
    if (const long refused = tov::RefusedCount("TovGetUnitItemsFromType", "capacity", capacity, message)) return refused;
    return Report(units->GetUnitItemsFromType(unitType, count, ids, capacity), *units, message);
}

long CAPIInstance::TovGetUnitItemsFromType(long unitType, std::vector<long>& ids, std::string& message)
{
    ids.clear();
    TOV_UNITS_OR_RETURN();
    // The lambda carries unitType along, because FillIdVector knows only count, buffer and
    // capacity and may make the call twice.
    return FillIdVector(ids, 100, *units, message, [units, unitType](long* c, long* a, long n) {
        return units->GetUnitItemsFromType(unitType, c, a, n);
    });
}

long CAPIInstance::TovGetUnitTypes(long* count, long* ids, long capacity, std::string& message)
{
    LogEntry("TovGetUnitTypes");
    if (count) *count = 0;
    TOV_UNITS_OR_RETURN();
    // Stops a refused capacity before it reaches the unit system together with the caller's
    // buffer.
    if (const long refused = tov::RefusedCount("TovGetUnitTypes", "capacity", capacity, message)) return refused;
    return Report(units->GetUnitTypes(count, ids, capacity), *units, message);
}

long CAPIInstance::TovGetUnitTypes(std::vector<long>& ids, std::string& message)
{
    LogEntry("TovGetUnitTypes");
    ids.clear();
    TOV_UNITS_OR_RETURN();
    // Room for 150 types is only a first guess; a longer table costs a second call, not lost ids.
    return FillIdVector(ids, 150, *units, message,
                        [units](long* c, long* a, long n) { return units->GetUnitTypes(c, a, n); });
}

long CAPIInstance::TovGetUnitSets(long* count, long* ids, long capacity, std::string& message)
{
    LogEntry("TovGetUnitSets");
    // A null count is allowed at this point; otherwise it reads 0 on each early return below.
    if (count) *count = 0;
    TOV_UNITS_OR_RETURN();
    if (const long refused = tov::RefusedCount("TovGetUnitSets", "capacity", capacity, message)) return refused;
    return Report(units->GetUnitSets(count, ids, capacity), *units, message);
}

long CAPIInstance::TovGetUnitSets(std::vector<long>& ids, std::string& message)
{
    LogEntry("TovGetUnitSets");
    ids.clear();
    TOV_UNITS_OR_RETURN();
    // A negative result leaves ids empty and copies the unit system's message, both done in
    // FillIdVector.
    return FillIdVector(ids, 100, *units, message,
                        [units](long* c, long* a, long n) { return units->GetUnitSets(c, a, n); });
}

// Lists the set definitions, the same table in which UnknownUnitNames looks up a type by name.
long CAPIInstance::TovGetUnitSetDefs(long* count, long* ids, long capacity, std::string& message)
{
    LogEntry("TovGetUnitSetDefs");
    if (count) *count = 0;
    TOV_UNITS_OR_RETURN();
    if (const long refused = tov::RefusedCount("TovGetUnitSetDefs", "capacity", capacity, message)) return refused;
    return Report(units->GetUnitSetDefs(count, ids, capacity), *units, message);
}

// Follows the other vector forms, with a first guess of 100 entries.
long CAPIInstance::TovGetUnitSetDefs(std::vector<long>& ids, std::string& message)
{
    LogEntry("TovGetUnitSetDefs");
    ids.clear();
    TOV_UNITS_OR_RETURN();
    return FillIdVector(ids, 100, *units, message,
                        [units](long* c, long* a, long n) { return units->GetUnitSetDefs(c, a, n); });
}

// Uses the list call with no buffer and a capacity of 0, so only the count comes back. Unlike the
// list forms it does not preset *count, which stays as it was when there is no unit system.
long CAPIInstance::TovGetUnitItemCount(long* count, std::string& message)
{
    LogEntry("TovGetUnitItemCount");
    TOV_UNITS_OR_RETURN();
    return Report(units->GetUnitItems(count, nullptr, 0), *units, message);
}

long CAPIInstance::TovGetUnitTypeCount(long* count, std::string& message)
{
    LogEntry("TovGetUnitTypeCount");
    TOV_UNITS_OR_RETURN();
    // Null buffer and zero capacity again ask for the number alone.
    return Report(units->GetUnitTypes(count, nullptr, 0), *units, message);
}

long CAPIInstance::TovGetUnitSetCount(long* count, std::string& message)
{
    LogEntry("TovGetUnitSetCount");
    TOV_UNITS_OR_RETURN();
    // The result goes through Report, so a negative code brings the unit system's message along.
    return Report(units->GetUnitSets(count, nullptr, 0), *units, message);
}

long CAPIInstance::TovGetUnitSetDefCount(long* count, std::string& message)
{
    LogEntry("TovGetUnitSetDefCount");
    TOV_UNITS_OR_RETURN();
    // Counts set definitions, not sets; TovGetUnitSetCount gives the latter.
    return Report(units->GetUnitSetDefs(count, nullptr, 0), *units, message);
}

// ---- Look-ups --------------------------------------------------------------

long CAPIInstance::TovGetUnitItemIdFromName(long* id, const std::string& name, std::string& message)
{
    // An id of 0 is what the caller sees if the method returns before the look-up.
    if (id) *id = 0;
    TOV_UNITS_OR_RETURN();
    return Report(units->GetUnitItemIdFromName(name, id), *units, message);
}

long CAPIInstance::TovGetUnitItemFromId(long id, long* unitType, std::string& name, double* scale, double* offset,
                                        long* operationType, std::string& note, std::string& message)
{
    LogEntry("TovGetUnitItemFromId");
    // Only the two integer outputs are preset; name, scale, offset and note keep the caller's
    // values when there is no unit system.
    if (unitType) *unitType = 0;
    if (operationType) *operationType = 0;
    TOV_UNITS_OR_RETURN();
    return Report(units->GetUnitItemFromId(id, unitType, name, scale, offset, operationType, note), *units,
                  message);
}

long CAPIInstance::TovGetUnitItemFromName(long* id, long* unitType, const std::string& name, double* scale,
                                          double* offset, long* operationType, std::string& note,
                                          std::string& message)
{
    LogEntry("TovGetUnitItemFromName");
    if (id) *id = 0;
    if (unitType) *unitType = 0;
    if (operationType) *operationType = 0;
    TOV_UNITS_OR_RETURN();
    // The unit system wants the name first and the id second, the reverse of this method's own
    // order.
    return Report(units->GetUnitItemFromName(name, id, unitType, scale, offset, operationType, note), *units,
                  message);
}

// Presets none of its outputs, so name and baseItem mean something only after a result that is not
// negative.
long CAPIInstance::TovGetUnitTypeFromId(long id, std::string& name, long* baseItem, std::string& message)
{
    LogEntry("TovGetUnitTypeFromId");
    TOV_UNITS_OR_RETURN();
    return Report(units->GetUnitTypeFromId(id, name, baseItem), *units, message);
}

long CAPIInstance::TovGetUnitTypeFromName(long* id, const std::string& name, long* baseItem, std::string& message)
{
    LogEntry("TovGetUnitTypeFromName");
    TOV_UNITS_OR_RETURN();
    // Name and id trade places on the way to the unit system.
    return Report(units->GetUnitTypeFromName(name, id, baseItem), *units, message);
}

// One capacity covers both arrays, so itemIds and setDefIds must each have room for that many
// entries.
long CAPIInstance::TovGetUnitSetFromId(long id, std::string& name, long* count, long* itemIds, long* setDefIds,
                                       long capacity, std::string& message)
{
    LogEntry("TovGetUnitSetFromId");
    if (count) *count = 0;
    TOV_UNITS_OR_RETURN();
    if (const long refused = tov::RefusedCount("TovGetUnitSetFromId", "capacity", capacity, message)) return refused;
    return Report(units->GetUnitSetFromId(id, name, count, itemIds, setDefIds, capacity), *units, message);
}

// The unit type is an output next to the name; both are left alone when the unit system is
// missing.
long CAPIInstance::TovGetUnitSetDefFromId(long id, std::string& name, long* unitType, std::string& message)
{
    LogEntry("TovGetUnitSetDefFromId");
    TOV_UNITS_OR_RETURN();
    return Report(units->GetUnitSetDefFromId(id, name, unitType), *units, message);
}

long CAPIInstance::TovGetUnitItemFromSetDef(long set, long setDef, std::string& itemName, long* itemId,
                                            std::string& message)
{
    LogEntry("TovGetUnitItemFromSetDef");
    TOV_UNITS_OR_RETURN();
    // Passes itemId before itemName, the other way round from this method's parameters.
    return Report(units->GetUnitItemFromSetDef(set, setDef, itemId, itemName), *units, message);
}

// The answer is the unit system's own result code, handed on unchanged, so callers must look at it
// as well as at unitType.
long CAPIInstance::TovUnitItemsAreSameType(long item1, long item2, long* unitType, std::string& message)
{
    LogEntry("TovUnitItemsAreSameType");
    TOV_UNITS_OR_RETURN();
    return Report(units->UnitItemsAreSameType(item1, item2, unitType), *units, message);
}

// Takes an item id and a set definition id, in that order; both are long, so a swap would still
// compile.
long CAPIInstance::TovUnitItemInTypeDef(long item, long setDef, long* unitType, std::string& message)
{
    LogEntry("TovUnitItemInTypeDef");
    TOV_UNITS_OR_RETURN();
    return Report(units->UnitItemInTypeDef(item, setDef, unitType), *units, message);
}

// Gives the number that TovGetUnitItemOperationString takes as its operationType.
long CAPIInstance::TovGetUnitItemOperationType(long item, long* operationType, std::string& message)
{
    LogEntry("TovGetUnitItemOperationType");
    TOV_UNITS_OR_RETURN();
    return Report(units->GetUnitItemOperationType(item, operationType), *units, message);
}

long CAPIInstance::TovGetUnitItemOperationString(long operationType, std::string& text, std::string& message)
{
    LogEntry("TovGetUnitItemOperationString");
    // It needs no tables, but answers only while the unit system is up, as
    // every other unit call does.
    TOV_UNITS_OR_RETURN();
    text = GetUnitItemOperationText(operationType);
    return 0;
}

// Fetches the name alone, for callers that do not need the scale, offset and note of
// TovGetUnitItemFromId.
long CAPIInstance::TovGetUnitItemNameFromId(long item, std::string& name, std::string& message)
{
    LogEntry("TovGetUnitItemNameFromId");
    TOV_UNITS_OR_RETURN();
    return Report(units->GetUnitItemNameFromId(item, name), *units, message);
}

// ---- Table and start-up ----------------------------------------------------

long CAPIInstance::TovPrintUCTable(const std::string& fileName, std::string& message)
{
    TOV_UNITS_OR_RETURN();
    // Opened only after the unit system is found, because trunc empties an existing file at once.
    // The stream closes itself when the method returns.
    std::ofstream out(tov::platform::ToNativeSeparators(fileName), std::ios::out | std::ios::trunc);
    // A file that cannot be opened receives nothing; the result is still the
    // print's, and the unit system's message is not handed on.
    return units->PrintUCTable(out);
}

#undef TOV_UNITS_OR_RETURN

// Does not ask for a unit system as the other methods do, since this is the call that creates the
// globals it is read from.
long CAPIInstance::TovInitializeUCSystem(const std::string& folder, std::string& message)
{
    // Stored before the test below, so a second call changes the remembered path but not the
    // tables already loaded.
    unitDatabasePath = folder;
    if (globals != nullptr) return 0;  // nothing is reloaded
    if (logger != nullptr && logger->Enabled(kLogDebug))
        Logger::Write("TovInitializeUCSystem creating ThermoCGlobals: " + folder, logger, kLogDebug);
    try {
        // If the constructor throws, the assignment does not happen and globals stays null, so a
        // later call tries again.
        globals = new ThermoCGlobals(std::string(), folder);
    } catch (const std::exception& e) {
        message = e.what();
        return TOV_E_FAIL;
    } catch (...) {
        message = "Unknown error in TovInitializeUCSystem";
        return TOV_E_FAIL;
    }
    // A folder that gave no tables is reported, not taken for success.
    const TovUnitSystem* units = globals->UnitSystem();
    // The status is returned as it stands, together with the unit system's message.
    if (units != nullptr && units->Status() != 0) {
        message = units->Message();
        return units->Status();
    }
    return 0;
}
