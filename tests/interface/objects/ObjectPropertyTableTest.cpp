/*
 * Checks the table that links object property ids with display names and descriptions. Looking up
 * a name gives an id, looking up an id gives a name, and the walk over the rows ties both
 * directions together.
 */
#include "interface/objects/ObjectPropertyTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Case is ignored, but the rest must match exactly: a trailing space, an extra "of" or an empty
// name gives -12321.
TEST(ObjectPropertyTable, NamesToIds)
{
    struct Case {
        const char* name;
        long id;
    } cases[] = {
        {"enthalpy", 8},
        {"ENTHALPY", 8},
        {"Ln Fugacity", 7},
        {"Ln of Fugacity", -12321},
        {"phase determinant", -9},
        {"Ln of Solid Fugacity Coefficient", 60},
        {"heat capacity ratio cp/cv", 78},
        {"Tower Viscosity", 80},
        {"Enthalpy ", -12321},
        {"", -12321},
    };
    for (const Case& c : cases) EXPECT_EQ(GetObjectPropertyEnumValue(c.name), c.id) << c.name;
}

TEST(ObjectPropertyTable, IdsToNames)
{
    // 81 and -10 lie just outside the ids on either side; they give a fixed text instead of an
    // empty name.
    struct Case {
        long id;
        const char* name;
    } cases[] = {
        {-9, "Phase Determinant"},
        {-1, "Pressure"},
        {0, "Molecular Weight"},
        {59, "JT"},
        {60, "Ln of Solid Fugacity Coefficient"},
        {80, "Tower Viscosity"},
        {81, "Enumeration value not found!"},
        {-10, "Enumeration value not found!"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetObjectPropertyDisplayName(c.id), c.name) << c.id;
}

// Every id once, in order, and every display name leads back to its own id
// (a repeated name would send the later id to the earlier one).
TEST(ObjectPropertyTable, RowsCoverEveryIdAndNamesAreDistinct)
{
    for (int row = 0; row < tov::kObjectPropertyCount; ++row) {
        const tov::ObjectPropertyRow* entry = tov::GetObjectPropertyRow(row);
        ASSERT_NE(entry, nullptr) << row;
        // Rows are found by position, so id and row must keep a fixed distance of 9: ids -9 to 80
        // fill rows 0 to 89.
        EXPECT_EQ(entry->id, row + tov::kObjectPropertyFirstId);
        EXPECT_EQ(GetObjectPropertyEnumValue(entry->displayName), entry->id) << entry->displayName;
        EXPECT_NE(std::string(entry->description), "") << entry->id;
    }
    EXPECT_EQ(tov::kObjectPropertyCount, 90);
    EXPECT_EQ(tov::GetObjectPropertyRow(-1), nullptr);
    EXPECT_EQ(tov::GetObjectPropertyRow(90), nullptr);
    EXPECT_STREQ(tov::GetObjectPropertyRow(8 + 9)->description, "enthalpy");
    EXPECT_STREQ(tov::GetObjectPropertyRow(59 + 9)->description, "Joule Thomson coefficient");
}

}  // namespace
