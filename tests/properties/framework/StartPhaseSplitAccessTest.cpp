/*
 * Checks which compounds may seed a starting phase split at a given pressure, temperature and
 * composition, and how many of them are present. Without the TovStartPhaseSplit property every
 * flag is 1; with it, the setting of the chosen configuration decides. The flag call moves the
 * package to the requested liquid state and configuration and leaves it there.
 */
#include "properties/framework/StartPhaseSplitAccess.h"

#include <gtest/gtest.h>

#include <vector>

#include "models/activity/ActivityTestSupport.h"
#include "models/activity/TovStartPhaseSplit.h"

namespace {

acttest::Compound Limited(const std::string& cas, double maxT)
{
    acttest::Compound c{cas, cas, ""};
    c.minT = 200.0, c.maxT = maxT, c.minP = 0.0, c.maxP = 1e4;
    return c;
}

TEST(StartPhaseSplitAccess, WithoutThePropertyEveryCompoundMaySeed)
{
    acttest::Package pkg;
    pkg.Bind();
    // The limit of 250 lies below the 300 asked for, yet nothing is excluded while the property is
    // absent.
    for (const char* cas : {"1-1-1", "2-2-2", "3-3-3"}) pkg.AddCompound(Limited(cas, 250.0));
    const double x[] = {0.5, 0.0, 0.5};
    std::vector<int> flags(2, -1);  // shorter than the compound list: only two are written
    EXPECT_EQ(GetStartPhaseSplitFlags(pkg.package, 100.0, 300.0, x, 0, flags), 2);
    EXPECT_EQ(flags, (std::vector<int>{1, 1}));
    int present = 0;
    EXPECT_EQ(CountStartPhaseSplitCompounds(pkg.package, 100.0, 300.0, x, present), 2);
    EXPECT_EQ(present, 2);
}

TEST(StartPhaseSplitAccess, FlagsAtTheLiquidStateOfThePhase)
{
    acttest::Package pkg;
    pkg.Add<TovStartPhaseSplit>("TovStartPhaseSplit");
    pkg.Bind();
    pkg.SetStabTestInit("Database");
    pkg.AddCompound(Limited("1-1-1", 400.0));
    pkg.AddCompound(Limited("2-2-2", 250.0));
    pkg.AddCompound(Limited("3-3-3", 400.0));
    pkg.SetState(300.0, 100.0, {0.3, 0.3, 0.4}, 0);  // a vapour state the call must replace
    const double x[] = {0.5, 0.5, 0.0};
    std::vector<int> flags(3, -1);
    EXPECT_EQ(GetStartPhaseSplitFlags(pkg.package, 150.0, 320.0, x, 0, flags), 3);
    // At 320 the second compound is past its limit of 250; the third is within range but has
    // fraction 0.
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(pkg.package.GetPhaseType(), 1);
    EXPECT_EQ(pkg.package.GetPressure(), 150.0);

    // Configuration 2 answers with its own rule.
    std::string message;
    pkg.package.GetPkgConfig(2)->LetPkgConfigCommand("StabTestInitFlag", "All", 0, message);
    EXPECT_EQ(GetStartPhaseSplitFlags(pkg.package, 150.0, 320.0, x, 2, flags), 3);
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(pkg.package.GetActiveConfiguration(), 2);
    int present = 0;
    // Two compounds are present, but only the first passes the Database rule; configuration 2's
    // All would give 2.
    EXPECT_EQ(CountStartPhaseSplitCompounds(pkg.package, 150.0, 320.0, x, present), 1);
    EXPECT_EQ(present, 2);
}

}  // namespace
