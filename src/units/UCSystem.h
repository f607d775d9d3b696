#pragma once
// The unit tables (items, types, set rows, sets) loaded from a folder of text
// files, with conversions through the base unit of each unit type and the
// look-ups the interface reports.
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "units/UnitRecords.h"

class Logger;

// The logger "kyrthermo.UnitSystem" of the unit readers.
Logger* UnitSystemLogger();

class UCSystem {
public:
    // Status values besides 0 (loaded) and the check's -1.
    static constexpr long kNotLoaded = -99;
    static constexpr long kLoadException = -3;
    static constexpr long kNoUnitTables = -4;  // folder missing or without unit items
    // Ids above this are refused so that a corrupt line cannot make a table huge.
    static constexpr long kMaxId = 100000;

    UCSystem();
    ~UCSystem();
    UCSystem(const UCSystem&) = delete;
    UCSystem& operator=(const UCSystem&) = delete;

    // Loads the folder; returns the new status. A second call with the folder
    // of a successful load changes nothing and returns 0.
    long Initialize(const std::string& folder);
    void Clear();
    // Writes the printable table; 0, or the status when nothing is loaded.
    long PrintUCTable(std::ostream& out);

    long ReadUnitItems(const std::string& path);
    long ReadUnitTypes(const std::string& path);
    long ReadUnitSetDefs(const std::string& path);
    long ReadUnitSets(const std::string& folder);
    long LoadUnitSet(const std::string& folder, const std::string& name, long id);
    long Validate();

    const std::string& Message() const { return message_; }
    // Why the tables of the last load are not what the unit files must hold,
    // naming the file: a line that does not read, a unit type without its
    // base unit, a unit set without a unit of that type for every unit type,
    // an item of an unknown type. "" when they are. The status does not
    // change with it; start-up refuses tables with a fault.
    std::string StructureFault() const;
    long Status() const { return status_; }
    const std::string& Folder() const { return folder_; }

    // Slot counts (highest id + 1) and records by id; null for an empty slot
    // or an id outside the table.
    long ItemSlotCount() const { return static_cast<long>(items_.size()); }
    long TypeSlotCount() const { return static_cast<long>(types_.size()); }
    long SetSlotCount() const { return static_cast<long>(sets_.size()); }
    long SetDefSlotCount() const { return static_cast<long>(setDefs_.size()); }
    const UnitItem* Item(long id) const { return Slot(items_, id); }
    const UnitType* Type(long id) const { return Slot(types_, id); }
    const UnitSet* Set(long id) const { return Slot(sets_, id); }
    const UnitSetDef* SetDef(long id) const { return Slot(setDefs_, id); }

    // Exact, case-sensitive look-ups by name; null when none.
    const UnitItem* FindUnitItem(const std::string& name) const;
    const UnitSet* FindUnitSet(const std::string& name) const;
    const UnitSetDef* FindUnitSetDef(const std::string& name) const;

    // Conversions: a record that is missing at either end leaves the value
    // unchanged at that step. They never fail and never set the message.
    double ConvertItemToItem(double value, const std::string& fromItem, const std::string& toItem) const;
    double ConvertItemToSet(const std::string& unitType, const std::string& item, double value,
                            const std::string& set) const;
    double ConvertSetToItem(const std::string& unitType, const std::string& set, double value,
                            const std::string& item) const;
    double ConvertSetToSetByName(const std::string& unitType, const std::string& fromSet, double value,
                                 const std::string& toSet) const;
    double ConvertItemToItemFromId(double value, long fromItem, long toItem) const;
    double ConvertItemToSetFromId(double value, long unitType, long item, long set) const;
    double ConvertSetToItemFromId(double value, long unitType, long set, long item) const;
    double ConvertSetToSet(double value, long unitType, long fromSet, long toSet) const;
    // Offset of the set's item for the unit type; -32767 when any is missing.
    double GetUnitConstant(const std::string& unitType, const std::string& set) const;
    double GetUnitConstantFromId(long unitType, long set) const;

    // Lists: ids of the filled slots in id order, at most capacity of them
    // stored (ids may be null when capacity is 0); count gets the full number.
    long GetUnitItems(long* count, long* ids, long capacity);
    long GetUnitTypes(long* count, long* ids, long capacity);
    long GetUnitSets(long* count, long* ids, long capacity);
    long GetUnitSetDefs(long* count, long* ids, long capacity);
    long GetUnitItemsFromType(long unitType, long* count, long* ids, long capacity);

    // Look-ups: 0, -1 record missing, -2 type without base item, or the
    // status when the tables are not loaded; the message tells which.
    long GetUnitItemFromId(long id, long* unitType, std::string& name, double* scale, double* offset,
                           long* operationType, std::string& note);
    long GetUnitItemIdFromName(const std::string& name, long* id);
    long GetUnitItemFromName(const std::string& name, long* id, long* unitType, double* scale, double* offset,
                             long* operationType, std::string& note);
    long GetUnitTypeFromId(long id, std::string& name, long* baseItem);
    long GetUnitTypeFromName(const std::string& name, long* id, long* baseItem);
    long GetUnitSetFromId(long id, std::string& name, long* count, long* itemIds, long* setDefIds,
                          long capacity);
    long GetUnitSetDefFromId(long id, std::string& name, long* unitType);
    long GetUnitItemFromSetDef(long set, long setDef, long* itemId, std::string& itemName);
    // Without the status test: answer from whatever the tables hold.
    long UnitItemsAreSameType(long item1, long item2, long* unitType) const;
    long UnitItemInTypeDef(long item, long setDef, long* unitType) const;
    long GetUnitItemOperationType(long item, long* operationType);
    long GetUnitItemNameFromId(long item, std::string& name);

private:
    template <typename T>
    static const T* Slot(const std::vector<std::unique_ptr<T>>& table, long id)
    {
        return id >= 0 && id < static_cast<long>(table.size()) ? table[id].get() : nullptr;
    }
    bool RefuseUnlessLoaded(long& result);
    void StoreItem(std::unique_ptr<UnitItem> item);

    std::vector<std::unique_ptr<UnitItem>> items_;
    std::vector<std::unique_ptr<UnitType>> types_;
    std::vector<std::unique_ptr<UnitSet>> sets_;
    std::vector<std::unique_ptr<UnitSetDef>> setDefs_;
    std::map<std::string, const UnitItem*> itemsByName_;
    // The first line of a unit file found not to read, as StructureFault words it.
    void NoteLineFault(const std::string& path, long lineNumber, const std::string& what);

    std::string message_ = "OK";
    std::string lineFault_;
    std::string folder_;
    long status_ = kNotLoaded;
};
