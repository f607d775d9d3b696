/*
 * Checks both results of EstimateAPISRKBinaryKij: the returned coefficient and the text naming the
 * rule that gave it. Calls go through one helper that fixes the six arguments the table rules do
 * not vary. One test runs a table of pairs in both orders, and the other compares a sulfur
 * compound with a direct call to the Won-Baltatu-Walker estimator on the same numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "models/cubic/EstimateAPISRKBinaryKij.h"
#include "models/pengrobinson/EstimatePengRobinsonKij.h"

namespace {

struct Compound {
    const char* family;
    const char* cas;
    double delta;  // (cal/cm3)^0.5
};

const Compound kMethane{"AA", "74-82-8", 5.68};
const Compound kHexane{"AA", "110-54-3", 7.27};
const Compound kPropane{"AA", "74-98-6", 6.4};
const Compound kNitrogen{"LX", "7727-37-9", 5.68};
const Compound kSulfide{"IG", "7783-06-4", 8.4};
const Compound kDioxide{"IG", "124-38-9", 8.4};
const Compound kWater{"OI", "7732-18-5", 23.4};
const Compound kHydrogen{"LX", "1333-74-0", 3.25};
const Compound kDisulfide{"SF", "75-15-0", 10.0};
const Compound kNoFamily{"", "64-17-5", 12.0};

// The solubility parameters are passed apart from the compounds so that a row can override them.
// The six literals stay in position when i and j are swapped, so the table suits rules that do not
// depend on which compound they belong to.
double Estimate(const Compound& i, const Compound& j, std::string& text, double di, double dj)
{
    return EstimateAPISRKBinaryKij(i.family, j.family, i.cas, j.cas, text, 500.0, 660.0, 200.0, 340.0, 300.0, 500.0,
                                   di, dj);
}

TEST(APISRKKijEstimate, RulesInEitherOrder)
{
    // Several rows expect 0.0, so only the text tells a rule that yields zero from the fallback.
    // The two nitrogen-methane rows show the effect of the parameters: equal values give -0.0836,
    // one unit apart gives 0.0119.
    const struct {
        Compound i, j;
        double di, dj;
        double k;
        const char* text;
    } cases[] = {
        {kMethane, kHexane, kMethane.delta, kHexane.delta, 0.0, "API Procedure 8D1.1"},
        {kNitrogen, kMethane, 5.68, 5.68, -0.0836, "API Procedure 8D1.2"},
        {kNitrogen, kMethane, 6.68, 5.68, 0.0119, "API Procedure 8D1.2"},
        {kSulfide, kPropane, 8.4, 6.4, 0.0666, "API Procedure 8D1.2"},
        {kDioxide, kPropane, 8.4, 6.4, 0.0990, "API Procedure 8D1.2"},
        {kWater, kHexane, kWater.delta, kHexane.delta, 0.5, "Standard Water-Hydrocarbon"},
        {kHydrogen, kWater, kHydrogen.delta, kWater.delta, 0.0, "API Procedure 8D1.1"},
        {kHydrogen, kMethane, kHydrogen.delta, kMethane.delta, 0.0, "API Procedure 8D1.1"},
        {kNitrogen, kDioxide, kNitrogen.delta, kDioxide.delta, 0.0, "No Estimation Method Available - Set to Zero"},
        // A compound without a family is no hydrocarbon.
        {kNoFamily, kNitrogen, kNoFamily.delta, kNitrogen.delta, 0.0,
         "No Estimation Method Available - Set to Zero"},
        // A missing solubility parameter gives no 8D1.2 value at all.
        {kNitrogen, kMethane, -12321.0, 5.68, 0.0, "No Estimation Method Available - Set to Zero"},
        {kDioxide, kPropane, 8.4, -12321.0, 0.0, "No Estimation Method Available - Set to Zero"},
    };
    for (const auto& c : cases) {
        // Separate strings keep the forward text from satisfying the backward check.
        std::string forward, backward;
        EXPECT_NEAR(Estimate(c.i, c.j, forward, c.di, c.dj), c.k, 1e-12) << c.i.cas << "/" << c.j.cas;
        EXPECT_EQ(forward, c.text) << c.i.cas << "/" << c.j.cas;
        EXPECT_NEAR(Estimate(c.j, c.i, backward, c.dj, c.di), c.k, 1e-12) << c.j.cas << "/" << c.i.cas;
        EXPECT_EQ(backward, c.text) << c.j.cas << "/" << c.i.cas;
    }
}

TEST(APISRKKijEstimate, SulfurCompoundsTakeWonBaltatuWalker)
{
    std::string text, expected;
    const double k = Estimate(kDisulfide, kHexane, text, 10.0, 7.27);
    const double wbw = EstimateKijWonBaltatuWalker(kDisulfide.family, kDisulfide.cas, kHexane.cas, expected, 500.0,
                                                   660.0, 200.0, 340.0, 300.0, 500.0);
    EXPECT_DOUBLE_EQ(k, wbw);
    EXPECT_EQ(text, expected);
    // Without this, the test would also pass if both calls ended in the fallback.
    EXPECT_NE(text, "No Estimation Method Available - Set to Zero");
}

}  // namespace
