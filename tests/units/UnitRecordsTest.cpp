/*
 * Checks unit conversions in both directions against worked values. MakeItem fills the three
 * fields that choose and shape a conversion; the tests then call ToBaseUnit and FromBaseUnit on
 * the item, or compare the text returned for an operation number. The items are built in memory,
 * so no unit table is read.
 */
#include "units/UnitRecords.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

UnitItem MakeItem(int operation, double scale, double offset)
{
    UnitItem item;
    item.operationType = operation;
    item.scale = scale;
    item.offset = offset;
    return item;
}

struct OperationCase {
    int operation;
    double scale;
    double offset;
    double value;
    double base;  // expected value in the base unit
};

}  // namespace

TEST(UnitItemOperations, EachTypeReachesTheBaseAndComesBack)
{
    // Operations 2, 3 and 4 work out as 10 / 4 + 1 = 3.5, 2 * 3^2 + 1 = 19 and 18 / 3^2 + 0.5 =
    // 2.5. The squared ones need a positive value, since squaring loses the sign and the way back
    // could not restore it.
    const OperationCase cases[] = {
        {1, 0.5555555555555556, 255.37222222222223, 77.0, 298.15},  // F to K
        {2, 10.0, 1.0, 4.0, 3.5},
        {3, 2.0, 1.0, 3.0, 19.0},
        {4, 18.0, 0.5, 3.0, 2.5},
        {6, 141.5 * 999.022, 131.5, 10.0, 999.022},  // API gravity to density
        {0, 7.0, 3.0, 12.5, 12.5},                   // unknown type: unchanged
        {9, 7.0, 3.0, -4.0, -4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("operation " + std::to_string(c.operation));
        const UnitItem item = MakeItem(c.operation, c.scale, c.offset);
        const double base = item.ToBaseUnit(c.value);
        // The tolerance is relative to the expected figure, so a case expecting 0 would demand
        // exact equality.
        EXPECT_NEAR(base, c.base, 1e-12 * std::fabs(c.base));
        EXPECT_NEAR(item.FromBaseUnit(base), c.value, 1e-12 * std::fabs(c.value));
    }
}

TEST(UnitItemOperations, ConstantItemMapsEveryValueToItsOffset)
{
    const UnitItem item = MakeItem(5, 3.0, 42.0);
    EXPECT_EQ(item.ToBaseUnit(1.0), 42.0);
    EXPECT_EQ(item.ToBaseUnit(-7.5), 42.0);
    EXPECT_EQ(item.FromBaseUnit(1000.0), 42.0);
}

TEST(UnitItemOperations, MissingMarkersPassEveryOperationType)
{
    // 0 and 7 lie outside the known types. Operation 1 would turn -32767 into -65529, so a marker
    // has to be recognised before any arithmetic.
    for (int operation = 0; operation <= 7; ++operation) {
        SCOPED_TRACE(operation);
        const UnitItem item = MakeItem(operation, 2.0, 5.0);
        for (double marker : {-32767.0, -12321.0}) {
            EXPECT_EQ(item.ToBaseUnit(marker), marker);
            EXPECT_EQ(item.FromBaseUnit(marker), marker);
        }
    }
}

TEST(UnitItemOperations, OperationTexts)
{
    // The trailing space belongs to the text; only operation 6 ends without one.
    EXPECT_STREQ(GetUnitItemOperationText(1), "BaseUnit = scale * UnitItem + offset ");
    EXPECT_STREQ(GetUnitItemOperationText(4), "BaseUnit = scale / UnitItem^2 + offset ");
    EXPECT_STREQ(GetUnitItemOperationText(5), "ConstValue = offset ");
    EXPECT_STREQ(GetUnitItemOperationText(6), "BaseUnit = scale / ( UnitItem + offset )");
    EXPECT_STREQ(GetUnitItemOperationText(0), "Unknown ");
    EXPECT_STREQ(GetUnitItemOperationText(7), "Unknown ");
}
