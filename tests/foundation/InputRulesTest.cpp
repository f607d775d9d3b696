// The value rules shared by export arguments, command words and case files.
#include "foundation/InputRules.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Infinity and NaN need separate rows, because infinity fails a finiteness or ceiling check while
// NaN makes every ordinary comparison false.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::nan("");

TEST(InputRulesTest, PhysicalValuesAreFiniteAndAboveZero)
{
    // Both zeros are refused, and 2.0e6 is finite but above the 1e+06 K ceiling.
    for (double bad : {0.0, -0.0, -1.0, kNan, kInf, -kInf, 2.0e6, 1e308}) {
        EXPECT_FALSE(tov::input_rules::TemperatureFault(bad).empty()) << bad;
    }
    for (double bad : {0.0, -5.0, kNan, kInf, 2.0e9}) {
        EXPECT_FALSE(tov::input_rules::PressureFault(bad).empty()) << bad;
    }
    EXPECT_EQ(tov::input_rules::TemperatureFault(300.0), "");
    // There is no lower limit other than zero itself, so even 1.0e-300 passes.
    EXPECT_EQ(tov::input_rules::TemperatureFault(1.0e-300), "");
    EXPECT_EQ(tov::input_rules::PressureFault(1.0e9), "");
    EXPECT_EQ(tov::input_rules::TemperatureFault(kNan), "must be a finite number above 0 and at most 1e+06 K");
}

TEST(InputRulesTest, CountsAreWholeAndWithinTheirCeiling)
{
    struct Case {
        double value;
        long ceiling;
        bool passes;
    };
    // The ceiling is inclusive: 10 passes against 10 and 11 does not. Negative zero compares equal
    // to zero and counts as a valid count.
    const Case cases[] = {
        {0.0, 10, true},    {10.0, 10, true},  {11.0, 10, false}, {-1.0, 10, false}, {2.5, 10, false},
        {kNan, 10, false},  {kInf, 10, false}, {-0.0, 10, true},  {1e300, TOV_MAX_COUNT, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tov::input_rules::CountFault(c.value, c.ceiling).empty(), c.passes) << c.value;
    }
    EXPECT_EQ(tov::input_rules::CountFault(1000001L), "is above the ceiling 1000000");
    EXPECT_EQ(tov::input_rules::CountFault(-3L), "must not be negative");
    // This value is below the range of a 64-bit long, so the range message must come without
    // casting it first.
    EXPECT_EQ(tov::input_rules::IndexFault(-9.3e18, 0, 5), "must lie within 0 and 5");
}

TEST(InputRulesTest, WholeValueNeverCastsOutOfRange)
{
    // The 7 is a marker: a refused value must leave the output untouched.
    long out = 7;
    for (double bad : {kNan, kInf, 9.3e18, -9.3e18, 1.5}) {
        EXPECT_FALSE(tov::input_rules::WholeValue(bad, out)) << bad;
        EXPECT_EQ(out, 7);
    }
    // The lowest 64-bit long is exactly representable as a double, so this limit is accepted.
    ASSERT_TRUE(tov::input_rules::WholeValue(-9223372036854775808.0, out));
    EXPECT_EQ(out, std::numeric_limits<long>::min());
    EXPECT_EQ(tov::input_rules::Refusal("NUMBEROFCUTS", "1e9", tov::input_rules::CountFault(1e9, TOV_MAX_OIL_CUTS)),
              "NUMBEROFCUTS 1e9 is above the ceiling 200");
}

}  // namespace
