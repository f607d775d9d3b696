// Checks of the unit tables shipped in data/units.
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "properties/framework/ObjPropVar.h"
#include "units/TovUnitSystem.h"
#include "units/UnitTestFolder.h"

namespace unit_data_test {

// Loads the shipped tables once for the whole suite. The tests share this one object and must not
// load another folder into it, since later tests would then see different tables.
class UnitData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        units = new TovUnitSystem();
        // The object is created before this assertion, so a failed load still leaves something for
        // the teardown to delete.
        ASSERT_EQ(units->Initialize(ShippedUnitFolder()), 0) << units->Message();
    }
    static void TearDownTestSuite()
    {
        delete units;
        // Clearing the pointer leaves no dangling address behind if the suite is run again in the
        // same process.
        units = nullptr;
    }
    static TovUnitSystem* units;
};

// A static data member needs this definition outside the class; it stays null until the suite is
// set up.
TovUnitSystem* UnitData::units = nullptr;

// Reference values are written out independently of the tables. For example, 77 F is (77 + 459.67)
// * 5 / 9 = 298.15 K, 3600 lbmol/h is 1 lbmol/s or 0.45359237 kmol/s, and a difference of 9 F is 5
// K with no offset involved.
TEST_F(UnitData, KnownConversions)
{
    const struct {
        const char* from;
        const char* to;
        double value;
        double expected;
        // A tolerance of 0.0 demands the exact double. The psia row is looser because its input is
        // rounded: 14.6959488 differs from the 14.695948775513449 of the atm row by about 1.7e-9
        // in relative terms.
        double tolerance;  // relative
    } cases[] = {
        {"C", "K", 25.0, 298.15, 1e-14},
        {"F", "K", 77.0, 298.15, 1e-14},
        {"R", "K", 536.67, 298.15, 1e-14},
        {"C", "F", 100.0, 212.0, 1e-14},
        {"bar", "kPa", 1.0, 100.0, 0.0},
        {"psia", "kPa", 14.6959488, 101.325, 2e-9},
        {"psig", "kPa", 0.0, 101.325, 0.0},
        {"atm", "psia", 1.0, 14.695948775513449, 1e-15},
        {"g/cm3", "kg/m3", 1.0, 1000.0, 0.0},
        {"lb/ft3", "kg/m3", 1.0, 16.018463373960138, 1e-15},
        {"API", "kg/m3", 10.0, 999.022, 1e-14},
        {"cP", "Pa-s", 1.0, 0.001, 0.0},
        {"cSt", "m2/s", 1.0, 1e-6, 0.0},
        {"Btu/lbmol", "kJ/kmol", 1.0, 2.326, 1e-15},
        {"Btu/lb-F", "kJ/kg-K", 1.0, 4.1868, 1e-15},
        {"Btu/lbmol-F", "kJ/kmol-K", 1.0, 4.1868, 1e-15},
        {"ft3/lbmol", "m3/kmol", 1.0, 0.028316846592 / 0.45359237, 1e-15},
        {"lbmol/h", "kmol/s", 3600.0, 0.45359237, 1e-15},
        {"ft", "m", 1.0, 0.3048, 0.0},
        {"Btu", "kJ", 1.0, 1.05505585262, 1e-15},
        {"hp", "kW", 1.0, 0.745699871582270, 1e-14},
        {"USgal", "m3", 1.0, 0.003785411784, 1e-15},
        {"dyn/cm", "N/m", 1.0, 0.001, 0.0},
        {"F/psi", "K/kPa", 1.0, (5.0 / 9.0) / 6.894757293168361, 1e-15},
        {"deltaF", "deltaK", 9.0, 5.0, 1e-15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // Unknown names do not fail a conversion but return the value unchanged, so both names are
        // required to exist first; otherwise a misspelt name would show up only as a wrong number.
        ASSERT_NE(units->FindUnitItem(c.from), nullptr);
        ASSERT_NE(units->FindUnitItem(c.to), nullptr);
        // Multiplying by the expected value makes the tolerance relative, which works because
        // every expected value in the table is positive.
        EXPECT_NEAR(units->ConvertItemToItem(c.value, c.from, c.to), c.expected, c.tolerance * c.expected);
    }
}

// Takes each item through ToBaseUnit and FromBaseUnit without any look-up, so a scale or offset
// that cannot be undone is caught per item.
TEST_F(UnitData, EveryItemConvertsToItsBaseAndBack)
{
    for (long id = 0; id < units->ItemSlotCount(); ++id) {
        const UnitItem* item = units->Item(id);
        if (item == nullptr) continue;
        SCOPED_TRACE(item->name);
        // Operation type 5 is the constant item, which ignores its input and so could not be
        // converted back.
        EXPECT_NE(item->operationType, 5);
        for (double x : {1.2345, 250.0, -3.5}) {
            // Type 6 puts the unit value in the denominator, as scale / (UnitItem + offset), so it
            // is tried with positive values only.
            if (item->operationType == 6 && x < 0) continue;
            EXPECT_NEAR(item->FromBaseUnit(item->ToBaseUnit(x)), x, 1e-12 * std::fabs(x));
        }
    }
}

// Guards the rules that edits to the shipped text files can break: ids without gaps, filled names
// and notes, and one base item per type that converts by identity.
TEST_F(UnitData, TablesAreWellFormed)
{
    EXPECT_EQ(units->Item(0), nullptr);  // no blank line in UnitItem.txt
    for (long id = 1; id < units->ItemSlotCount(); ++id) {
        const UnitItem* item = units->Item(id);
        ASSERT_NE(item, nullptr) << "ids are contiguous from 1: " << id;
        EXPECT_FALSE(item->name.empty());
        EXPECT_FALSE(item->note.empty());
        // A name under two types must convert alike whichever item it finds.
        const UnitItem* first = units->FindUnitItem(item->name);
        // Name look-ups return the first match, so a name listed twice must carry the same scale,
        // offset and operation each time. For a name that occurs once, the item is compared with
        // itself.
        EXPECT_EQ(first->scale, item->scale) << item->name;
        EXPECT_EQ(first->offset, item->offset) << item->name;
        EXPECT_EQ(first->operationType, item->operationType) << item->name;
    }
    for (long id = 1; id < units->TypeSlotCount(); ++id) {
        const UnitType* type = units->Type(id);
        ASSERT_NE(type, nullptr) << id;
        ASSERT_NE(type->baseItem, nullptr) << type->name;
        // The base item is the internal unit: identity conversion.
        EXPECT_EQ(type->baseItem->unitTypeId, id) << type->name;
        EXPECT_EQ(type->baseItem->scale, 1.0) << type->name;
        EXPECT_EQ(type->baseItem->offset, 0.0) << type->name;
        EXPECT_EQ(type->baseItem->operationType, 1) << type->name;
    }
    // These ids are tied to their names because types are also addressed by number; NamedSets
    // below reads types 1, 2 and 4 that way.
    const std::map<long, std::string> fixedNames = {
        {1, "Pressure"}, {2, "Temperature"}, {4, "Density"}, {38, "KinematicViscosity"}};
    for (const auto& [id, name] : fixedNames) {
        ASSERT_NE(units->Type(id), nullptr);
        EXPECT_EQ(units->Type(id)->name, name);
        EXPECT_EQ(units->FindUnitSetDef(name)->id, id);
    }
}

// A set without an item for a type silently passes values in base units, so a gap in a shipped set
// would give wrong numbers instead of an error. Hence each pair of set and type is checked.
TEST_F(UnitData, EverySetMapsEveryUnitTypeToAnItemOfThatType)
{
    long sets = 0;
    ASSERT_EQ(units->GetUnitSets(&sets, nullptr, 0), 0);
    EXPECT_EQ(sets, 5);
    // Starts at 1 because slot 0 holds no set; the assertion below also rules out gaps between set
    // ids.
    for (long setId = 1; setId < units->SetSlotCount(); ++setId) {
        const UnitSet* set = units->Set(setId);
        ASSERT_NE(set, nullptr) << setId;
        SCOPED_TRACE(set->name);
        for (long typeId = 1; typeId < units->TypeSlotCount(); ++typeId) {
            const UnitItem* item = set->ItemForType(typeId);
            ASSERT_NE(item, nullptr) << "unit type " << typeId;
            EXPECT_EQ(item->unitTypeId, typeId) << item->name;
        }
        for (int property = kStdPropertyMinId; property <= kStdPropertyMaxId; ++property) {
            const ObjPropVar* var = GetStdPropertyVar(property);
            // Ids without a property and properties with unit type 0 have nothing to look up. For
            // the others, the unit type must be one that the set covers, which catches a property
            // pointing beyond the type table.
            if (var == nullptr || var->UnitType() == 0) continue;
            EXPECT_NE(set->ItemForType(var->UnitType()), nullptr) << var->Name();
        }
    }
}

// Pins the set ids, their names and a sample of their units, so reordering the enumeration file
// shows up here.
TEST_F(UnitData, NamedSets)
{
    EXPECT_EQ(units->InternalSetId(), 1);
    const UnitSet* internal = units->Set(1);
    // Comparing pointers demands the very base item of each type, so conversions into the internal
    // set leave base values unchanged.
    for (long typeId = 1; typeId < units->TypeSlotCount(); ++typeId)
        EXPECT_EQ(internal->ItemForType(typeId), units->Type(typeId)->baseItem);

    const struct {
        long set;
        const char* name;
        const char* pressure;
        const char* temperature;
        const char* density;
    } expected[] = {
        {2, "SI", "Pa", "K", "kg/m3"},
        {3, "SIkPa", "kPa", "K", "kg/m3"},
        {4, "Metric", "bar", "C", "kg/m3"},
        {5, "US", "psia", "F", "lb/ft3"},
    };
    for (const auto& e : expected) {
        const UnitSet* set = units->Set(e.set);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->name, e.name);
        EXPECT_EQ(set->ItemForType(1)->name, e.pressure);
        EXPECT_EQ(set->ItemForType(2)->name, e.temperature);
        EXPECT_EQ(set->ItemForType(4)->name, e.density);
    }
}

// Set id 0 means base units on either side, which is why 0 to 0 and 0 to the internal set 1 are
// exact for each type.
TEST_F(UnitData, SetIdZeroConvertsNothing)
{
    for (long typeId = 1; typeId < units->TypeSlotCount(); ++typeId) {
        EXPECT_EQ(units->ConvertSetToSet(12.75, typeId, 0, 0), 12.75);
        // Set 0 is taken in base units: to the internal set is identity.
        EXPECT_EQ(units->ConvertSetToSet(12.75, typeId, 0, 1), 12.75);
    }
    // A real conversion from base units for contrast: 298.15 K * 1.8 - 459.67 = 77 F in set 5, US.
    EXPECT_NEAR(units->ConvertSetToSet(298.15, 2, 0, 5), 77.0, 1e-12);
}

}  // namespace unit_data_test
