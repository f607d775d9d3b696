/*
 * Checks conversion between the internal unit set and numbered sets, using small table folders
 * built in the test and the shipped tables. Each test loads a folder through Initialize before it
 * converts. Exact comparisons mark values that must bypass the arithmetic, while tolerances mark
 * those that go through it. The small tables are altered by position in the file list, so these
 * tests depend on the order in which SmallUnitTables returns them.
 */
#include "units/TovUnitSystem.h"

#include <cmath>

#include <gtest/gtest.h>

#include "properties/framework/ObjPropVar.h"
#include "units/UnitTestFolder.h"

namespace {

// Tables whose internal set keeps temperatures in C, so a value that passed
// through the tables would not come back bit for bit.
std::vector<std::pair<std::string, std::string>> CelsiusInternalTables()
{
    // Index 3 has to be the Tovpp set; if the list is reordered, this overwrites another table.
    auto files = SmallUnitTables();
    files[3].second = "1 1\n2 4\n";  // Tovpp: kPa and C
    return files;
}

}  // namespace

TEST(TovUnitSystem, InternalSetIsTheSetNamedTovpp)
{
    UnitTestFolder folder(SmallUnitTables());
    TovUnitSystem units;
    // Zero is the id before any tables are loaded, and also the id when the loaded tables have no
    // Tovpp set.
    EXPECT_EQ(units.InternalSetId(), 0);
    ASSERT_EQ(units.Initialize(folder.Path()), 0);
    EXPECT_EQ(units.InternalSetId(), 1);
}

TEST(TovUnitSystem, InternalSetToItselfDoesNotTouchTheTables)
{
    UnitTestFolder folder(CelsiusInternalTables());
    TovUnitSystem units;
    ASSERT_EQ(units.Initialize(folder.Path()), 0);
    // Guards the test's premise that the table route changes the bits. For instance, 0.1 + 273.15
    // - 273.15 is not exactly 0.1 in doubles. Without such a loss the exact comparisons below
    // would prove nothing.
    ASSERT_NE(units.ConvertSetToSet(0.1, 2, 1, 1), 0.1);
    EXPECT_EQ(units.ConvertFromInternal(0.1, kStdTemperature, 1), 0.1);
    EXPECT_EQ(units.ConvertToInternal(0.1, 1, kStdTemperature), 0.1);
    // Another set does go through the tables: internal C to Metric C.
    EXPECT_NEAR(units.ConvertFromInternal(25.0, kStdTemperature, 3), 25.0, 1e-12);
    EXPECT_NEAR(units.ConvertToInternal(2.0, 3, kStdPressure), 200.0, 1e-12);
}

TEST(TovUnitSystem, ValuesWithoutAUnitTypePassUnchanged)
{
    UnitTestFolder folder(CelsiusInternalTables());
    TovUnitSystem units;
    ASSERT_EQ(units.Initialize(folder.Path()), 0);
    // The ids mix named properties with negative and large numbers, and the sets include 99, so
    // pass-through must hold for ids outside the usual range too.
    for (long property : {long(kStdZFactor), 60L, -10L, 81L, 1000L, long(kStdComposition)}) {
        for (long set : {0L, 1L, 3L, 4L, 99L}) {
            EXPECT_EQ(units.ConvertFromInternal(0.1, property, set), 0.1) << property << " " << set;
            EXPECT_EQ(units.ConvertToInternal(0.1, set, property), 0.1) << property << " " << set;
        }
    }
}

TEST(TovUnitSystem, WithoutTovppInternalValuesAreInBaseUnits)
{
    auto files = SmallUnitTables();
    // Rewrite the list at index 2 before the erase so that it no longer names the set whose file
    // is removed.
    files[2].second = "Metric 3\n";
    files.erase(files.begin() + 3);  // no Tovpp.set
    UnitTestFolder folder(files);
    TovUnitSystem units;
    ASSERT_EQ(units.Initialize(folder.Path()), 0);
    EXPECT_EQ(units.InternalSetId(), 0);
    // The base units show in the numbers: 25 C becomes 298.15 K, and a pressure of 1 in set 3
    // becomes 100 kPa.
    EXPECT_NEAR(units.ConvertToInternal(25.0, 3, kStdTemperature), 298.15, 1e-12);
    EXPECT_NEAR(units.ConvertToInternal(1.0, 3, kStdPressure), 100.0, 1e-12);
    EXPECT_NEAR(units.ConvertFromInternal(298.15, kStdTemperature, 3), 25.0, 1e-12);
}

TEST(TovUnitSystem, ReloadWithoutTovppForgetsTheOldInternalSet)
{
    UnitTestFolder with(SmallUnitTables());
    auto files = SmallUnitTables();
    files[2].second = "Metric 3\n";
    files.erase(files.begin() + 3);
    UnitTestFolder without(files);
    TovUnitSystem units;
    ASSERT_EQ(units.Initialize(with.Path()), 0);
    ASSERT_EQ(units.InternalSetId(), 1);
    // The same object is initialized twice, so an id kept from the first load would show up as 1
    // below.
    ASSERT_EQ(units.Initialize(without.Path()), 0);
    EXPECT_EQ(units.InternalSetId(), 0);
}

TEST(TovUnitSystem, ShippedTablesRoundTripEveryPropertyInEverySet)
{
    TovUnitSystem units;
    ASSERT_EQ(units.Initialize(ShippedUnitFolder()), 0) << units.Message();
    // 298.15 K is 25 C, and 25 * 1.8 + 32 = 77 F.
    EXPECT_NEAR(units.ConvertFromInternal(298.15, kStdTemperature, 5), 77.0, 1e-12);
    EXPECT_NEAR(units.ConvertToInternal(1.0, 4, kStdPressure), 100.0, 1e-12);
    EXPECT_NEAR(units.ConvertFromInternal(1.0, kStdEnthalpy, 5), 1.0 / 2.326, 1e-15);
    for (int property = kStdPropertyMinId; property <= kStdPropertyMaxId; ++property) {
        for (long set = 0; set <= 5; ++set) {
            const double v = 345.678;
            const double out = units.ConvertFromInternal(v, property, set);
            // The tolerance is relative, about 3.5e-10 for this value, because the trip through
            // two conversions may round.
            EXPECT_NEAR(units.ConvertToInternal(out, set, property), v, 1e-12 * v) << property << " " << set;
        }
    }
}

TEST(TovUnitSystem, MissingMarkersPass)
{
    TovUnitSystem units;
    ASSERT_EQ(units.Initialize(ShippedUnitFolder()), 0);
    // The markers must come back exactly. Converted as a pressure from set 4, -12321 would become
    // -1232100 and no longer be recognizable as missing.
    for (double marker : {-32767.0, -12321.0}) {
        EXPECT_EQ(units.ConvertFromInternal(marker, kStdTemperature, 5), marker);
        EXPECT_EQ(units.ConvertToInternal(marker, 4, kStdPressure), marker);
    }
}
