/*
 * Checks how a list of package names or ids is laid out in a flat table whose groups start ten
 * entries apart, with -1 marking an unfilled entry. Both builders take the table by reference and
 * return the type, which comes from the second group or is -1 if there is none. Expected ids are
 * read from the registry by name.
 */
#include "interface/objects/AggregateIdTable.h"

#include <gtest/gtest.h>

#include "properties/framework/PropPkgDescRegistry.h"

namespace {

// The name must be registered, because the result is dereferenced at once.
long IdOf(const char* name) { return PropPkgDescRegistry::Instance().FindByName(name)->Id(); }

TEST(AggregateIdTable, NamesFillGroupsAndTheFirstNameOfGroupOneIsTheType)
{
    tov::AggregateIdTable table;
    // A space opens a new group and a plus sign stays within it: Peng-Robinson goes to 0, SRK to
    // 10 and Steam95 to 11.
    const long type = tov::BuildAggregateIdTableFromNames("Peng-Robinson SRK+Steam95", table);
    EXPECT_EQ(type, IdOf("SRK"));
    EXPECT_EQ(table[0], IdOf("Peng-Robinson"));
    EXPECT_EQ(table[10], -1);
    EXPECT_EQ(table[11], IdOf("Steam95"));
    for (size_t i = 0; i < table.size(); ++i)
        if (i != 0 && i != 11) {
            EXPECT_EQ(table[i], -1) << i;
        }
}

TEST(AggregateIdTable, SeparatorsQuotesAndUnknownNames)
{
    tov::AggregateIdTable table;
    // "&" separates too; a quoted item is one group; an unknown name gives -1.
    tov::BuildAggregateIdTableFromNames("\"Peng-Robinson & NoSuchPackage\" SRK", table);
    EXPECT_EQ(table[0], IdOf("Peng-Robinson"));
    EXPECT_EQ(table[1], -1);
    // A leading or doubled plus sign is part of the name.
    const long type = tov::BuildAggregateIdTableFromNames("+Peng-Robinson A++B", table);
    EXPECT_EQ(table[0], -1);
    EXPECT_EQ(type, -1);
}

TEST(AggregateIdTable, IdsTakeOneGroupEach)
{
    tov::AggregateIdTable table;
    // The id at position i belongs at entry 10 * i, so 37 at position 3 lands at 30. The type is
    // 1, the second id as given, even though entry 10 holds -1.
    const long ids[] = {79, 1, 0, 37, 1001, 5, 6, 7, 8};
    EXPECT_EQ(tov::BuildAggregateIdTableFromIds(ids, 9, table), 1);
    EXPECT_EQ(table[0], 79);
    EXPECT_EQ(table[10], -1);
    EXPECT_EQ(table[20], -1);
    EXPECT_EQ(table[30], 37);
    EXPECT_EQ(table[40], -1);
    EXPECT_EQ(table[60], 6);
    // An empty list leaves no type.
    EXPECT_EQ(tov::BuildAggregateIdTableFromIds(nullptr, 0, table), -1);
}

}  // namespace
