#pragma once
// Records of the unit tables: unit items, unit types, unit-set rows and unit
// sets. The tables of UCSystem own them; references between records never own.
#include <string>
#include <vector>

class UnitType;

// One named unit with the rule that takes a value in it to the base unit of
// its unit type. Operation types:
//   1 b = x*s + o        2 b = s/x + o        3 b = s*x*x + o
//   4 b = s/x/x + o      5 b = o (constant)   6 b = s/(x + o)
// any other type leaves the value as it is.
class UnitItem {
public:
    long id = 0;
    long unitTypeId = 0;           // as read from the file
    const UnitType* type = nullptr;  // bound by the check after loading
    std::string name;
    double scale = 0.0;
    double offset = 0.0;
    int operationType = 0;
    std::string note;

    // Both directions pass the missing-value markers -32767 and -12321
    // through unchanged, whatever the operation type.
    double ToBaseUnit(double value) const;
    double FromBaseUnit(double value) const;
};

class UnitType {
public:
    long id = 0;
    std::string name;
    const UnitItem* baseItem = nullptr;  // null when the file names no existing item
};

// A row of every unit set; its id equals the id of its unit type.
class UnitSetDef {
public:
    long id = 0;
    std::string name;
    const UnitType* unitType = nullptr;
};

// A named choice of one unit item per unit type, indexed by unit type id.
class UnitSet {
public:
    long id = 0;
    std::string name;
    std::vector<const UnitItem*> items;

    // The set's item for a unit type; null when the set has none there.
    const UnitItem* ItemForType(long typeId) const
    {
        return typeId >= 0 && typeId < static_cast<long>(items.size()) ? items[typeId] : nullptr;
    }
};

// Text of an operation type, as the printable table and the exports show it.
const char* GetUnitItemOperationText(long operationType);

// The markers that conversions never change.
inline bool IsUnitMissingMarker(double value) { return value == -32767.0 || value == -12321.0; }
