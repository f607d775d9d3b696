// The carbonate chemistry on its own: the equilibrium constant at its table
// points and beyond, the water activity coefficient, and the speciation's
// balances and equilibrium.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "models/amines/BenfieldSpeciation.h"

namespace {

TEST(BenfieldLnK, TablePointsAtHighPressure)
{
    const struct {
        double x, a, b;
    } points[] = {{0.031557855, 2441.96, 0.687956}, {0.052906711, 2668.94, 0.434488}, {0.079949491, 3351.4, -1.11357}};
    for (const auto& p : points)
        for (double T : {330.0, 370.0, 400.0}) EXPECT_NEAR(BenfieldLnK(p.x, T, 600.0), p.a / T + p.b, 1e-12) << p.x;
}

TEST(BenfieldLnK, ClampsAboveTheLastPointAndContinuesTheFirstSegmentBelow)
{
    EXPECT_EQ(BenfieldLnK(0.1, 370.0, 600.0), BenfieldLnK(0.079949491, 370.0, 600.0));
    // Halfway between the first two points, and as far again below the first.
    const double lo = 2441.96 / 370.0 + 0.687956, hi = 2668.94 / 370.0 + 0.434488;
    const double mid = 0.5 * (0.031557855 + 0.052906711);
    EXPECT_NEAR(BenfieldLnK(mid, 370.0, 600.0), 0.5 * (lo + hi), 1e-12);
    EXPECT_NEAR(BenfieldLnK(0.031557855 - (mid - 0.031557855), 370.0, 600.0), lo - 0.5 * (hi - lo), 1e-12);
    EXPECT_EQ(BenfieldLnK(0.0, 370.0, 600.0), 0.0);
    EXPECT_EQ(BenfieldLnK(-0.01, 370.0, 100.0), 0.0);
}

TEST(BenfieldLnK, IsSevenLowerBelow500kPa)
{
    for (double x : {0.02, 0.04, 0.07}) {
        EXPECT_NEAR(BenfieldLnK(x, 370.0, 400.0), BenfieldLnK(x, 370.0, 600.0) - 7.0, 1e-12);
        EXPECT_EQ(BenfieldLnK(x, 370.0, 500.0), BenfieldLnK(x, 370.0, 600.0));
    }
}

TEST(BenfieldWaterLnGamma, FlatBelow092AndQuadraticAbove)
{
    EXPECT_NEAR(BenfieldWaterLnGamma(0.5), -0.24343392, 1e-8);
    EXPECT_EQ(BenfieldWaterLnGamma(0.0), BenfieldWaterLnGamma(0.92));
    EXPECT_NEAR(BenfieldWaterLnGamma(0.96), -38.03655 * 0.04 * 0.04, 1e-12);
    EXPECT_EQ(BenfieldWaterLnGamma(1.0), 0.0);
}

TEST(BenfieldCO2LnHenry, RisesWithTemperatureOverTheAbsorberRange)
{
    // Solubility falls with temperature in the absorber range.
    EXPECT_LT(BenfieldCO2LnHenry(330.0), BenfieldCO2LnHenry(370.0));
    EXPECT_LT(BenfieldCO2LnHenry(370.0), BenfieldCO2LnHenry(400.0));
}

struct Feed {
    const char* name;
    double xK, xW, xC, T, P;
};

class BenfieldSpeciation : public ::testing::TestWithParam<Feed> {};

TEST_P(BenfieldSpeciation, BalancesCloseAndTheReactionIsAtEquilibrium)
{
    const Feed f = GetParam();
    BenfieldSpeciationResult r;
    const double nT = SolveBenfieldSpeciation(1.0, f.xK, f.xW, f.xC, f.T, f.P, r);
    EXPECT_EQ(nT, r.totalMoles);
    const double inert = 1.0 - f.xK - f.xW - f.xC;
    EXPECT_NEAR(r.molesInert, inert, 1e-15);
    // Potassium, carbon and hydrogen are conserved.
    EXPECT_NEAR(2.0 * r.molesK2CO3 + r.molesKHCO3, 2.0 * f.xK, 1e-14);
    EXPECT_NEAR(r.molesK2CO3 + r.molesKHCO3 + r.molesCO2, f.xK + f.xC, 1e-14);
    EXPECT_NEAR(2.0 * r.molesH2O + r.molesKHCO3, 2.0 * f.xW, 1e-14);
    EXPECT_NEAR(nT, 1.0 - r.Extent(), 1e-14);
    EXPECT_NEAR(r.yK2CO3 + r.yKHCO3 + r.yCO2 + r.yH2O + r.molesInert / nT, 1.0, 1e-14);
    EXPECT_GT(r.Extent(), 0.0);
    EXPECT_LE(r.Extent(), std::min({f.xK, f.xW, f.xC}));
    EXPECT_NEAR(r.K, std::exp(BenfieldLnK(f.xK, f.T, f.P)), 0.0);
    const double lhs = r.yKHCO3 * r.yKHCO3, rhs = r.K * r.yH2O * r.yK2CO3 * r.yCO2;
    // The extent is found to 1e-10; where CO2 is nearly used up the sides
    // move by 1/(x_CO2 - e) relative per unit of extent, some 1e-6 here.
    EXPECT_NEAR(lhs, rhs, 1e-5 * lhs);
}

INSTANTIATE_TEST_SUITE_P(Feeds, BenfieldSpeciation,
                         ::testing::Values(Feed{"CO2ShortOfTheSalt", 0.05, 0.9, 0.04, 370.0, 2000.0},
                                           Feed{"CO2InExcess", 0.03, 0.85, 0.1, 350.0, 600.0},
                                           Feed{"LowPressure", 0.08, 0.8, 0.02, 390.0, 400.0},
                                           Feed{"SaltBeyondTheTable", 0.1, 0.7, 0.05, 370.0, 2000.0}),
                         [](const ::testing::TestParamInfo<Feed>& info) { return std::string(info.param.name); });

}  // namespace
