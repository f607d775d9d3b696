// C exports of the unit system: thin wrappers over the interface object's
// unit methods. Name buffers hold 32 bytes (31 characters), note buffers 128.
#include <exception>

#include "foundation/Logger.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

namespace {

// Passed as the size for each name buffer in this file, so the caller gets no say in it and must
// supply at least 32 bytes. A 40-character name is cut to its first 31. Raising the number would
// write past buffers that existing callers allocated at the old size.
constexpr long kNameBuffer = 32;
constexpr long kNoteBuffer = 128;
constexpr long kDroppedCode = -999;
constexpr char kDroppedMessage[] = "This method has been dropped with DAO.  Please edit the related text file directly";

// Joins the export's name and the reason, so a failure in TovGetUnitSets with the text "x" is
// logged as "TovGetUnitSets: x". The logger is reached through the class, not the interface
// object, so this works even when getting that object is what failed.
void LogFailure(const char* name, const char* what)
{
    Logger::Write(std::string(name) + ": " + what, CAPIInstance::logger, kLogError);
}

// Runs one wrapped call: nothing escapes to the caller; the result becomes
// the last return code and, when given, the code argument.
template <typename Body>
long Wrap(const char* name, long* code, Body body)
{
    // Held until the function returns, so it covers the body, LastMessage, LastReturnCode and the
    // write through code. Moving it into the try block would leave the last three outside it.
    const tov::ExportLock lock;
    long result = 0;
    // The callers are C code or other languages that cannot handle a C++ exception, so the body
    // has to end here one way or the other. The second handler is for thrown objects not derived
    // from std::exception.
    try {
        result = body();
    } catch (const std::exception& e) {
        // Overwrites any message the body had already set. The exception's own text goes only to
        // the log; the caller sees this fixed wording.
        LastMessage = "DLL-Try/Catch.";
        LogFailure(name, e.what());
        // The assignment from body() never completed, so result still holds 0 at this point.
        // Without this line a call that threw would be recorded with code 0.
        result = TOV_E_FAIL;
    } catch (...) {
        LastMessage = "DLL-Try/Catch.";
        LogFailure(name, "unknown exception");
        result = TOV_E_FAIL;
    }
    // Set on each path, refusals and exceptions included. Exports that return void and have no
    // code argument depend on it, because it is the only place their code is kept.
    LastReturnCode = result;
    if (code != nullptr) *code = result;
    return result;
}

// A required scalar input given by pointer.
template <typename T>
bool Have(const T* pointer, const char* name)
{
    // Sets only the message; the caller picks the code. For TovConvertItemToItem the text reads
    // "Missing argument in TovConvertItemToItem".
    if (pointer != nullptr) return true;
    LastMessage = std::string("Missing argument in ") + name;
    return false;
}

// A value to convert must be given (E_FAIL, as before); the method refuses
// one that is no number. 0 when it passes.
long RefusedValue(const double* value, const char* name) { return Have(value, name) ? 0 : TOV_E_FAIL; }

// A null pointer is read as 0 and leaves no message, so an omitted id reaches the interface object
// as id 0 and that method decides what it means. Values that must be present go through
// RefusedValue instead.
long In(const long* value) { return value ? *value : 0; }

// Shared body of the dropped editing exports. It never reaches the interface object and does not
// go through Wrap, so LastReturnCode keeps the value of the previous call and -999 shows up only
// in the code argument.
void Dropped(long* code) noexcept
{
    // Assigning the text may allocate and throw, and a throw out of a noexcept function ends the
    // process. Swallowing it costs only the message; the code below is still stored.
    try {
        LastMessage = kDroppedMessage;
    } catch (...) {
    }
    if (code != nullptr) *code = kDroppedCode;
}

// Called inside the bodies given to Wrap, not before them, so an exception while obtaining the
// object is also turned into TOV_E_FAIL.
CAPIInstance& Api() { return TheAPIInstance(); }

}  // namespace

extern "C" {

// ---- Conversions -----------------------------------------------------------

TOVPKG_API void TovConvertItemToItem(const double* value, const char* unitType, const char* fromItem,
                                     const char* toItem, double* result)
{
    // The null code pointer is there because this export has neither a code argument nor a return
    // value. The caller learns the outcome from LastReturnCode and LastMessage. The other
    // conversions by name work the same way.
    Wrap("TovConvertItemToItem", nullptr, [&] {
        // Must come before *value is read below. The test relies on TOV_E_FAIL being non-zero: 0
        // falls through to the conversion, anything else ends the body and becomes the return
        // code. On refusal, result is not written.
        if (const long refused = RefusedValue(value, "TovConvertItemToItem")) return refused;
        return Api().TovConvertItemToItem(*value, ReadCallerString(unitType), ReadCallerString(fromItem),
                                          ReadCallerString(toItem), result, LastMessage);
    });
}

TOVPKG_API void TovConvertItemToSet(const double* value, const char* unitType, const char* item, const char* set,
                                    double* result)
{
    Wrap("TovConvertItemToSet", nullptr, [&] {
        if (const long refused = RefusedValue(value, "TovConvertItemToSet")) return refused;
        // Item comes before set here, while TovConvertSetToItem passes set before item. All are
        // strings, so the compiler would not notice a swap.
        return Api().TovConvertItemToSet(*value, ReadCallerString(unitType), ReadCallerString(item),
                                         ReadCallerString(set), result, LastMessage);
    });
}

TOVPKG_API void TovConvertSetToItem(const double* value, const char* unitType, const char* set, const char* item,
                                    double* result)
{
    Wrap("TovConvertSetToItem", nullptr, [&] {
        if (const long refused = RefusedValue(value, "TovConvertSetToItem")) return refused;
        return Api().TovConvertSetToItem(*value, ReadCallerString(unitType), ReadCallerString(set),
                                         ReadCallerString(item), result, LastMessage);
    });
}

TOVPKG_API void TovConvertSetToSet(const double* value, const char* unitType, const char* fromSet,
                                   const char* toSet, double* result)
{
    Wrap("TovConvertSetToSet", nullptr, [&] {
        if (const long refused = RefusedValue(value, "TovConvertSetToSet")) return refused;
        return Api().TovConvertSetToSet(*value, ReadCallerString(unitType), ReadCallerString(fromSet),
                                        ReadCallerString(toSet), result, LastMessage);
    });
}

TOVPKG_API void TovGetUnitConstant(const char* unitType, const char* set, double* result)
{
    // There is no value to convert, so nothing is checked here; result is handed on as the caller
    // gave it.
    Wrap("TovGetUnitConstant", nullptr, [&] {
        return Api().TovGetUnitConstant(ReadCallerString(unitType), ReadCallerString(set), result, LastMessage);
    });
}

TOVPKG_API long TovConvertItemToItemFromId(const double* value, const long* fromItem, const long* toItem,
                                           double* result)
{
    // The id versions return the code directly as well as leaving it in LastReturnCode. Only the
    // two item ids are passed, without the unit type that the version by name takes.
    return Wrap("TovConvertItemToItemFromId", nullptr, [&] {
        if (const long refused = RefusedValue(value, "TovConvertItemToItemFromId")) return refused;
        return Api().TovConvertItemToItemFromId(*value, In(fromItem), In(toItem), result, LastMessage);
    });
}

TOVPKG_API long TovConvertItemToSetFromId(const double* value, const long* unitType, const long* item,
                                          const long* set, double* result)
{
    return Wrap("TovConvertItemToSetFromId", nullptr, [&] {
        if (const long refused = RefusedValue(value, "TovConvertItemToSetFromId")) return refused;
        // Only value is checked for null. With value given and the three id pointers null, the
        // method is called with 0, 0, 0.
        return Api().TovConvertItemToSetFromId(*value, In(unitType), In(item), In(set), result, LastMessage);
    });
}

TOVPKG_API long TovConvertSetToItemFromId(const double* value, const long* unitType, const long* set,
                                          const long* item, double* result)
{
    return Wrap("TovConvertSetToItemFromId", nullptr, [&] {
        if (const long refused = RefusedValue(value, "TovConvertSetToItemFromId")) return refused;
        return Api().TovConvertSetToItemFromId(*value, In(unitType), In(set), In(item), result, LastMessage);
    });
}

TOVPKG_API long TovConvertSetToSetFromId(const double* value, const long* unitType, const long* fromSet,
                                         const long* toSet, double* result)
{
    return Wrap("TovConvertSetToSetFromId", nullptr, [&] {
        if (const long refused = RefusedValue(value, "TovConvertSetToSetFromId")) return refused;
        // The source set precedes the target set. All three ids are plain longs, so exchanging
        // them would compile and convert in the wrong direction.
        return Api().TovConvertSetToSetFromId(*value, In(unitType), In(fromSet), In(toSet), result, LastMessage);
    });
}

TOVPKG_API long TovGetUnitConstantFromId(const long* unitType, const long* set, double* result)
{
    return Wrap("TovGetUnitConstantFromId", nullptr,
                [&] { return Api().TovGetUnitConstantFromId(In(unitType), In(set), result, LastMessage); });
}

// ---- Lists and counts ------------------------------------------------------

TOVPKG_API long TovGetUnitItems(long* count, long* ids, const long* capacity, long* code)
{
    // The pattern shared by the list exports: check the capacity, then let the interface object
    // fill count and ids. Wrap stores the code in LastReturnCode and in code, and it is also
    // returned.
    return Wrap("TovGetUnitItems", code, [&]() -> long {
        tov::ExportArguments args("TovGetUnitItems");
        long given = 0;
        // Has to run before the interface object sees ids, since capacity is the only statement of
        // how many entries the array holds. A refusal leaves count and ids untouched, and its code
        // takes the same route through Wrap as any other.
        if (!args.Count(capacity, "capacity", given)) return args.Refusal();
        return Api().TovGetUnitItems(count, ids, In(capacity), LastMessage);
    });
}

TOVPKG_API long TovGetUnitItemsFromType(const long* unitType, long* count, long* ids, const long* capacity,
                                        long* code)
{
    return Wrap("TovGetUnitItemsFromType", code, [&]() -> long {
        tov::ExportArguments args("TovGetUnitItemsFromType");
        long given = 0;
        if (!args.Count(capacity, "capacity", given)) return args.Refusal();
        // The type id has no check of its own; a null unitType asks for the items of type 0.
        return Api().TovGetUnitItemsFromType(In(unitType), count, ids, In(capacity), LastMessage);
    });
}

TOVPKG_API long TovGetUnitTypes(long* count, long* ids, const long* capacity, long* code)
{
    return Wrap("TovGetUnitTypes", code, [&]() -> long {
        tov::ExportArguments args("TovGetUnitTypes");
        long given = 0;
        if (!args.Count(capacity, "capacity", given)) return args.Refusal();
        return Api().TovGetUnitTypes(count, ids, In(capacity), LastMessage);
    });
}

TOVPKG_API long TovGetUnitSets(long* count, long* ids, const long* capacity, long* code)
{
    return Wrap("TovGetUnitSets", code, [&]() -> long {
        tov::ExportArguments args("TovGetUnitSets");
        long given = 0;
        if (!args.Count(capacity, "capacity", given)) return args.Refusal();
        return Api().TovGetUnitSets(count, ids, In(capacity), LastMessage);
    });
}

TOVPKG_API long TovGetUnitSetDefs(long* count, long* ids, const long* capacity, long* code)
{
    return Wrap("TovGetUnitSetDefs", code, [&]() -> long {
        tov::ExportArguments args("TovGetUnitSetDefs");
        long given = 0;
        if (!args.Count(capacity, "capacity", given)) return args.Refusal();
        return Api().TovGetUnitSetDefs(count, ids, In(capacity), LastMessage);
    });
}

TOVPKG_API long TovGetUnitItemCount(long* count, long* code)
{
    // The count exports have no array and so no capacity to check. The count pointer goes to the
    // method as given, null included.
    return Wrap("TovGetUnitItemCount", code, [&] { return Api().TovGetUnitItemCount(count, LastMessage); });
}

TOVPKG_API long TovGetUnitTypeCount(long* count, long* code)
{
    return Wrap("TovGetUnitTypeCount", code, [&] { return Api().TovGetUnitTypeCount(count, LastMessage); });
}

TOVPKG_API long TovGetUnitSetCount(long* count, long* code)
{
    // Done before the wrapped call, so the caller finds 0 rather than an old value if the method
    // throws or returns without setting it.
    if (count != nullptr) *count = 0;
    return Wrap("TovGetUnitSetCount", code, [&] { return Api().TovGetUnitSetCount(count, LastMessage); });
}

TOVPKG_API long TovGetUnitSetDefCount(long* count, long* code)
{
    return Wrap("TovGetUnitSetDefCount", code, [&] { return Api().TovGetUnitSetDefCount(count, LastMessage); });
}

// ---- Look-ups --------------------------------------------------------------

TOVPKG_API void TovGetUnitItemIdFromName(long* id, const char* name, long* code)
{
    // The name is read inside the body, so an exception while reading it is caught by Wrap too.
    Wrap("TovGetUnitItemIdFromName", code,
         [&] { return Api().TovGetUnitItemIdFromName(id, ReadCallerString(name), LastMessage); });
}

TOVPKG_API void TovGetUnitItemFromId(const long* id, long* unitType, char* name, double* scale, double* offset,
                                     long* operationType, char* note, long* code)
{
    Wrap("TovGetUnitItemFromId", code, [&] {
        // The method fills C++ strings, and the fixed-size caller buffers are written only
        // afterwards. If the method throws, the copies are skipped and name and note keep their
        // old contents.
        std::string itemName, itemNote;
        const long result =
            Api().TovGetUnitItemFromId(In(id), unitType, itemName, scale, offset, operationType, itemNote, LastMessage);
        // Copied whatever the code, so after a failing return the buffers hold what the method
        // left in the strings, which is empty text if it set none. A cut name or note does not
        // change the returned code.
        CopyStringToBuffer(kNameBuffer, name, itemName);
        CopyStringToBuffer(kNoteBuffer, note, itemNote);
        return result;
    });
}

TOVPKG_API void TovGetUnitItemFromName(long* id, long* unitType, const char* name, double* scale, double* offset,
                                       long* operationType, char* note, long* code)
{
    Wrap("TovGetUnitItemFromName", code, [&] {
        // Here the name is an input, so only the note is copied back. The id and unit type outputs
        // stand before the name in the argument list, unlike in TovGetUnitItemFromId.
        std::string itemNote;
        const long result = Api().TovGetUnitItemFromName(id, unitType, ReadCallerString(name), scale, offset,
                                                         operationType, itemNote, LastMessage);
        CopyStringToBuffer(kNoteBuffer, note, itemNote);
        return result;
    });
}

TOVPKG_API void TovGetUnitTypeFromId(const long* id, char* name, long* baseItem, long* code)
{
    Wrap("TovGetUnitTypeFromId", code, [&] {
        std::string typeName;
        const long result = Api().TovGetUnitTypeFromId(In(id), typeName, baseItem, LastMessage);
        CopyStringToBuffer(kNameBuffer, name, typeName);
        return result;
    });
}

TOVPKG_API void TovGetUnitTypeFromName(long* id, const char* name, long* baseItem, long* code)
{
    Wrap("TovGetUnitTypeFromName", code,
         [&] { return Api().TovGetUnitTypeFromName(id, ReadCallerString(name), baseItem, LastMessage); });
}

TOVPKG_API void TovGetUnitSetFromId(const long* id, char* name, long* count, long* itemIds, long* setDefIds,
                                    const long* capacity, long* code)
{
    Wrap("TovGetUnitSetFromId", code, [&]() -> long {
        tov::ExportArguments args("TovGetUnitSetFromId");
        long given = 0;
        // A refusal returns before setName exists, so the name buffer is left alone as well as the
        // count and both arrays.
        if (!args.Count(capacity, "capacity", given)) return args.Refusal();
        std::string setName;
        // One capacity serves both arrays, so itemIds and setDefIds must each have room for that
        // many entries. With capacity 10, the caller provides two arrays of 10 longs.
        const long result =
            Api().TovGetUnitSetFromId(In(id), setName, count, itemIds, setDefIds, In(capacity), LastMessage);
        CopyStringToBuffer(kNameBuffer, name, setName);
        return result;
    });
}

TOVPKG_API void TovGetUnitSetDefFromId(const long* id, char* name, long* unitType, long* code)
{
    Wrap("TovGetUnitSetDefFromId", code, [&] {
        std::string defName;
        const long result = Api().TovGetUnitSetDefFromId(In(id), defName, unitType, LastMessage);
        CopyStringToBuffer(kNameBuffer, name, defName);
        return result;
    });
}

TOVPKG_API void TovGetUnitItemFromSetDef(const long* set, const long* setDef, char* itemName, long* itemId,
                                         long* code)
{
    Wrap("TovGetUnitItemFromSetDef", code, [&] {
        std::string name;
        // Both ids are longs, set first and set definition second; keep that order, as a swap
        // would still compile.
        const long result = Api().TovGetUnitItemFromSetDef(In(set), In(setDef), name, itemId, LastMessage);
        CopyStringToBuffer(kNameBuffer, itemName, name);
        return result;
    });
}

TOVPKG_API long TovUnitItemsAreSameType(const long* item1, const long* item2, long* unitType, long* code)
{
    // The answer comes back as the return code, and the type through unitType. Two null pointers
    // compare item 0 with itself.
    return Wrap("TovUnitItemsAreSameType", code,
                [&] { return Api().TovUnitItemsAreSameType(In(item1), In(item2), unitType, LastMessage); });
}

TOVPKG_API long TovUnitItemInTypeDef(const long* item, const long* setDef, long* unitType, long* code)
{
    return Wrap("TovUnitItemInTypeDef", code,
                [&] { return Api().TovUnitItemInTypeDef(In(item), In(setDef), unitType, LastMessage); });
}

TOVPKG_API long TovGetUnitItemOperationType(const long* item, long* operationType, long* code)
{
    return Wrap("TovGetUnitItemOperationType", code,
                [&] { return Api().TovGetUnitItemOperationType(In(item), operationType, LastMessage); });
}

TOVPKG_API void TovGetUnitItemOperationString(const long* operationType, char* text, long* code)
{
    Wrap("TovGetUnitItemOperationString", code, [&] {
        std::string operation;
        const long result = Api().TovGetUnitItemOperationString(In(operationType), operation, LastMessage);
        // The operation text uses the 32-byte name size, not the 128-byte note size.
        CopyStringToBuffer(kNameBuffer, text, operation);
        return result;
    });
}

TOVPKG_API void TovGetUnitItemNameFromId(const long* item, char* name, long* code)
{
    Wrap("TovGetUnitItemNameFromId", code, [&] {
        std::string itemName;
        const long result = Api().TovGetUnitItemNameFromId(In(item), itemName, LastMessage);
        CopyStringToBuffer(kNameBuffer, name, itemName);
        return result;
    });
}

// ---- Table and start-up ----------------------------------------------------

TOVPKG_API void TovPrintUCTable(const char* fileName, long* code)
{
    Wrap("TovPrintUCTable", code, [&] { return Api().TovPrintUCTable(ReadCallerString(fileName), LastMessage); });
}

TOVPKG_API void TovInitializeUCSystem(const char* folder, long* code)
{
    // There is no return value, so a failed start-up shows only in code and LastReturnCode. A
    // caller that passes a null code has to look at the latter.
    Wrap("TovInitializeUCSystem", code,
         [&] { return Api().TovInitializeUCSystem(ReadCallerString(folder), LastMessage); });
}

// ---- Dropped editing exports -----------------------------------------------

TOVPKG_API void TovDeleteAllUserUnitData(long* code) { Dropped(code); }
TOVPKG_API void TovIgnorePreviousUCModifications(long* code) { Dropped(code); }
TOVPKG_API void TovSavePreviousUCModifications(long* code) { Dropped(code); }
// The ignored pointers are unnamed and never read, so any value may be passed, null included. They
// still count: code is the last argument, and a caller that leaves one out would have code taken
// from the wrong place.
TOVPKG_API void TovDeleteUnitItem(const void*, long* code) { Dropped(code); }
TOVPKG_API void TovDeleteUnitSet(const void*, long* code) { Dropped(code); }
TOVPKG_API void TovDeleteUnitSetDef(const void*, long* code) { Dropped(code); }
TOVPKG_API void TovDeleteUnitType(const void*, long* code) { Dropped(code); }
TOVPKG_API void TovEditUnitSetDef(const void*, const void*, long* code) { Dropped(code); }
TOVPKG_API void TovCloneUnitSet(const void*, const void*, const void*, long* code) { Dropped(code); }
TOVPKG_API void TovEditUnitSetItem(const void*, const void*, const void*, long* code) { Dropped(code); }
TOVPKG_API void TovEditUnitType(const void*, const void*, const void*, long* code) { Dropped(code); }
TOVPKG_API void TovAddUnitType(const void*, const void*, const void*, const void*, long* code) { Dropped(code); }
TOVPKG_API void TovAddUnitSetDef(const void*, const void*, const void*, const void*, const void*, long* code)
{
    Dropped(code);
}
TOVPKG_API void TovEditUnitItem(const void*, const void*, const void*, const void*, const void*, const void*,
                                long* code)
{
    Dropped(code);
}
// Seven ignored pointers precede code, so the call takes eight arguments in all. With C linkage
// the name carries no argument types, and a mismatch is not noticed when linking.
TOVPKG_API void TovAddUnitItem(const void*, const void*, const void*, const void*, const void*, const void*,
                               const void*, long* code)
{
    Dropped(code);
}

}  // extern "C"
