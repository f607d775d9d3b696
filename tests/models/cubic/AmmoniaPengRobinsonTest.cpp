/*
 * Checks ammonia densities and transport properties from a Peng-Robinson form, the coefficient
 * sets of the cubic alpha functions and the equation for a carbamate reaction extent. The ammonia
 * functions are free functions of phase, temperature in K and pressure in kPa, with phase 1 the
 * liquid and 0 the vapour. They are tested for continuity at the critical temperature, plausible
 * magnitudes and clamping at the range limits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "compounds/AlphaCorrelation.h"
#include "models/cubic/AmmoniaPengRobinson.h"
#include "models/cubic/TovCarbamateExtentOfReaction.h"

namespace {

TEST(AmmoniaPengRobinson, BothAlphaFormsMeetAtTheCriticalTemperature)
{
    // Just below, at and just above Tc the density and thermal term are continuous.
    const double below = AmmoniaThermalPressureTerm(0, 405.65 * (1.0 - 1e-9), 5000.0);
    const double at = AmmoniaThermalPressureTerm(0, 405.65, 5000.0);
    const double above = AmmoniaThermalPressureTerm(0, 405.65 * (1.0 + 1e-9), 5000.0);
    // The steps of 1e-9 are about 4e-7 K, so a jump between the two alpha forms would stand out
    // against this relative tolerance.
    EXPECT_NEAR(below, at, 1e-6 * std::fabs(at));
    EXPECT_NEAR(above, at, 1e-6 * std::fabs(at));
    EXPECT_NEAR(AmmoniaPengRobinsonDensity(0, 405.65 * (1.0 + 1e-9), 5000.0),
                AmmoniaPengRobinsonDensity(0, 405.65, 5000.0), 1e-6);
}

TEST(AmmoniaPengRobinson, LiquidAndVapourDensities)
{
    // Saturated ammonia near 300 K: about 600 kg/m3 liquid at 1061 kPa, a light vapour.
    const double liquid = AmmoniaPengRobinsonDensity(1, 300.0, 1061.0);
    const double vapour = AmmoniaPengRobinsonDensity(0, 300.0, 1061.0);
    EXPECT_NEAR(liquid, 600.0, 20.0);
    EXPECT_NEAR(vapour, 8.2, 1.0);
    // The phase is the last argument here but the first in the density function.
    EXPECT_GT(AmmoniaViscosityFromDensity(300.0, 1061.0, 1), AmmoniaViscosityFromDensity(300.0, 1061.0, 0));
}

TEST(AmmoniaPengRobinson, ClampedCorrelationsHoldTheirRanges)
{
    // A value outside the range must act like the nearest limit: 250 K as 300 K here, then 50 kPa
    // as 100 kPa, and 700 K with 25000 kPa as 600 K with 20000 kPa.
    EXPECT_DOUBLE_EQ(AmmoniaViscosityClampedTP(0, 250.0, 1000.0), AmmoniaViscosityClampedTP(0, 300.0, 1000.0));
    EXPECT_DOUBLE_EQ(AmmoniaViscosityClampedTP(0, 350.0, 50.0), AmmoniaViscosityClampedTP(0, 350.0, 100.0));
    EXPECT_DOUBLE_EQ(AmmoniaThermalConductivityClampedTP(0, 700.0, 25000.0),
                     AmmoniaThermalConductivityClampedTP(0, 600.0, 20000.0));
    // A dilute gas: the thermal-pressure term tends to 0, the factors to their constants.
    const double T = 470.0;
    EXPECT_NEAR(AmmoniaThermalPressureTerm(0, T, 100.0), 0.0, 0.02);
    // Viscosity without the density correction, about 1.64e-5 at 470 K. Dividing by it leaves the
    // correction factor, which is close to its constant at 100 kPa.
    const double mu0 = 4.1855e-8 * std::pow(T, 0.9806) / (1.0 + 30.8 / T);
    EXPECT_NEAR(AmmoniaViscosityClampedTP(0, T, 100.0) / mu0, 1.008793268, 0.02);
}

TEST(CubicAlphaMCoefficientSets, ByType)
{
    const struct {
        int type;
        double c0, c1, c2;
    } cases[] = {{1, 1.0, 0.0, 0.0},
                 {2, 0.48508, 1.55171, -0.15613},
                 {4, -12321.0, -12321.0, -12321.0},
                 {-1, -12321.0, -12321.0, -12321.0}};
    for (const auto& c : cases) {
        // Types 4 and -1 have no set here and must give -12321 in all three places.
        const CubicAlphaMCoefficients m(c.type);
        EXPECT_EQ(m.c0, c.c0) << c.type;
        EXPECT_EQ(m.c1, c.c1) << c.type;
        EXPECT_EQ(m.c2, c.c2) << c.type;
    }
}

TEST(CarbamateExtentOfReaction, ValueAndNoSideEffect)
{
    TovCarbamateExtentOfReaction f;
    f.a = 2.0;
    f.b = 4.0;
    f.c = 3.0;
    f.d = 0.0;
    f.K = 0.0;
    EXPECT_DOUBLE_EQ(f.Evaluate(0.0), 0.0);
    EXPECT_DOUBLE_EQ(f.Evaluate(0.5), 1.0 / 45.0);
    // A root search evaluates the function repeatedly, so a call must leave the inputs as they
    // were.
    EXPECT_EQ(f.a, 2.0);
    EXPECT_EQ(f.K, 0.0);
    TovRootFunction& root = f;
    // The reference sees the changed K because it is the same object. With K equal to the value
    // found at 0.5, the function is zero there and 0.5 is the root.
    f.K = 1.0 / 45.0;
    EXPECT_NEAR(root.Evaluate(0.5), 0.0, 1e-15);
}

}  // namespace
