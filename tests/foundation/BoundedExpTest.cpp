/*
 * Checks an exponential that is exact for arguments up to 100 in size, grows far more slowly up to
 * 1100 and stays constant beyond.
 */
#include "foundation/BoundedExp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BoundedExp, PiecesAndSaturation)
{
    // Past 100 the exponent rises by 0.02 per unit: x = 500 gives 100 + 400 * 0.02 = 108, and x =
    // 1100 gives the final 120.
    struct Case {
        double x, expected;
    } cases[] = {
        {0.0, 1.0},
        {1.0, std::exp(1.0)},
        {-50.0, std::exp(-50.0)},
        {100.0, std::exp(100.0)},
        {-100.0, std::exp(-100.0)},
        {500.0, std::exp(108.0)},
        {-500.0, std::exp(-108.0)},
        {1100.0, std::exp(120.0)},
        {1e9, std::exp(120.0)},
        {-1100.0, std::exp(-120.0)},
        {-1e300, std::exp(-120.0)},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(BoundedExp(c.x), c.expected) << c.x;
}

TEST(BoundedExp, SignedZeroAndNaN)
{
    EXPECT_EQ(BoundedExp(-0.0), 1.0);
    EXPECT_TRUE(std::isnan(BoundedExp(std::nan(""))));
    // The out-of-line continuation agrees with the inline front on its whole range.
    for (double x : {0.0, 3.0, -100.0, 100.5, -750.0, 2000.0})
        EXPECT_EQ(BoundedExpTail(x), BoundedExp(x)) << x;
}

TEST(BoundedExp, ContinuousWhereThePiecesMeet)
{
    for (double x : {100.0, -100.0, 1100.0, -1100.0}) {
        const double below = BoundedExp(std::nextafter(x, 0.0));
        // Doubling x points away from zero for either sign.
        const double above = BoundedExp(std::nextafter(x, x * 2));
        EXPECT_NEAR(above / below, 1.0, 1e-9) << x;
    }
}

}  // namespace
