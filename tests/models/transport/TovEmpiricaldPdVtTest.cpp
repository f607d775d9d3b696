/*
 * Checks liquid pressure derivatives, a Poynting term and solute volumes against formulas written
 * out in the tests. Fixed properties supply volume, heat capacities and molecular weight, so the
 * slope dP/dV can be worked out by hand; compressibility and speed of sound then build on that
 * slope, which is registered under standard index 24. The Brelvi-O'Connell tests run on a real
 * Rackett volume instead, and take its mixture and pure values into the expected results.
 * Properties are added and bound before they are evaluated, and a result of -12321 means there is
 * no value.
 */
#include "models/transport/TovEmpiricaldPdVt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/transport/TovBrelviOConnell.h"
#include "models/transport/TovRackettVolume.h"
#include "models/transport/TovSimplePoynting.h"
#include "models/transport/TransportTestSupport.h"

namespace {
using transporttest::FixedProperty;
using transporttest::Values;

const Values kHexane = {
    {"RackettLiquidDensityA", 233.0},  {"RackettLiquidDensityB", 0.2654}, {"RackettLiquidDensityN", 0.2781},
    {"RackettLiquidDensityTc", 507.6}, {"MolecularWeight", 86.177},       {"CriticalTemperature", 507.6},
    {"CriticalPressure", 3025.0},      {"AcentricFactor", 0.3013},        {"CriticalVolume", 0.368}};
// The COSTALD factor C is linear in the acentric factor; for 0.3013 it comes to about 0.09653.
constexpr double kC = 0.0861488 + 0.0344483 * 0.3013;

class LiquidDerivatives : public ::testing::Test {
protected:
    void SetUp() override
    {
        volume = pkg.AddFixed("Volume", 2, 0.13);
        cp = pkg.AddFixed("Cp", 10, 200.0);
        cv = pkg.AddFixed("Cv", 11, 150.0);
        mw = pkg.AddFixed("MolecularWeight", 0, 86.177);
        dPdV = pkg.Add<TovEmpiricaldPdVt>("TovEmpiricaldPdVt");
        // GetPropertyCount() - 1 is the index of the property added last, so this must directly
        // follow the Add of the slope. After a further Add, index 24 would name another property.
        pkg.package.SetStdPropertyIndex(24, pkg.package.GetPropertyCount() - 1);
        kappa = pkg.Add<TovEmpiricalIsothermalCompressibility>("TovEmpiricalIsothermalCompressibility");
        sound = pkg.Add<TovEmpiricalSpeedOfSound>("TovEmpiricalSpeedOfSound");
        pkg.Bind();
        pkg.AddCompound("110-54-3", kHexane);
    }
    transporttest::Package pkg;
    FixedProperty *volume, *cp, *cv, *mw;
    TovEmpiricaldPdVt* dPdV;
    TovEmpiricalIsothermalCompressibility* kappa;
    TovEmpiricalSpeedOfSound* sound;
};

TEST_F(LiquidDerivatives, CostaldSlopeCompressibilityAndSpeedOfSound)
{
    pkg.SetState(300.0, 1000.0, {1.0}, 1);
    // B is about 46465 here, so the slope is -(46465 + 1000) / (0.09653 * 0.13), about -3.78e6.
    // That gives a compressibility of about 2.03e-6 and a speed of sound of about 994.5.
    const double B = CostaldB(300.0, 507.6, 3025.0, 0.3013);
    const double expected = -(B + 1000.0) / (kC * 0.13);
    EXPECT_NEAR(dPdV->CalculateScalar(), expected, 1e-9 * std::fabs(expected));
    EXPECT_NEAR(kappa->CalculateScalar(), -1.0 / (0.13 * expected), 1e-20);
    EXPECT_NEAR(sound->CalculateScalar(), std::sqrt(-1000.0 * 200.0 * 0.13 * 0.13 * expected / (150.0 * 86.177)), 1e-9);
}

TEST_F(LiquidDerivatives, ZeroDistanceToMinusBUsesTheSmallestDenominator)
{
    const double T = 0.999 * 507.6;
    // B is negative this close to the critical temperature, so P = -B is a valid positive pressure
    // that makes B + P exactly zero. The slope then uses 1e-38 in place of that zero and stays
    // negative.
    const double P = -CostaldB(T, 507.6, 3025.0, 0.3013);
    ASSERT_GT(P, 0.0);
    pkg.SetState(T, P, {1.0}, 1);
    const double value = dPdV->CalculateScalar();
    EXPECT_LT(value, 0.0);
    EXPECT_NEAR(value, -1e-38 / (kC * 0.13), 1e-45);
}

TEST_F(LiquidDerivatives, AbovePseudoCriticalTemperatureTheLiquidTakesTheGasSlope)
{
    // 600 K is above the critical temperature of 507.6 K, where COSTALD has no B. The slope
    // becomes -P / V, here -1000 / 0.13 or about -7692.
    pkg.SetState(600.0, 1000.0, {1.0}, 1);
    EXPECT_DOUBLE_EQ(dPdV->CalculateScalar(), -1000.0 / 0.13);
}

TEST_F(LiquidDerivatives, APresentCompoundLackingACostaldConstantLeavesNoSlope)
{
    for (const char* field : {"CriticalTemperature", "CriticalPressure", "AcentricFactor"}) {
        pkg.AddCompound("142-82-5", transporttest::With(kHexane, field, -12321.0));
        pkg.SetState(300.0, 1000.0, {0.5, 0.5}, 1);
        EXPECT_EQ(dPdV->CalculateScalar(), -12321.0) << field;
        EXPECT_EQ(kappa->CalculateScalar(), -12321.0) << field;
        EXPECT_EQ(sound->CalculateScalar(), -12321.0) << field;
        // At mole fraction zero the incomplete compound no longer matters, and the slope has a
        // value again.
        pkg.SetState(300.0, 1000.0, {1.0, 0.0}, 1);
        EXPECT_LT(dPdV->CalculateScalar(), 0.0) << field;
        // Removing the second compound keeps index 1 free for the next field's variant.
        pkg.package.DeleteCompound(1);
    }
}

TEST_F(LiquidDerivatives, SpeedOfSoundOfAPositiveSlopeHasNoValue)
{
    TovEmpiricalSpeedOfSound* other = pkg.Add<TovEmpiricalSpeedOfSound>("Other");
    // Index 24 is pointed at a slope the test controls, and only then is the new property bound. A
    // positive slope would put a negative number under the square root.
    FixedProperty* slope = pkg.AddFixed("PositiveSlope", 24, 5.0);
    pkg.package.SetStdPropertyIndex(24, pkg.package.GetPropertyCount() - 1);
    other->Bind();
    pkg.SetState(300.0, 1000.0, {1.0}, 1);
    EXPECT_EQ(other->CalculateScalar(), -12321.0);
    slope->scalar = -5.0;
    // A new pressure makes the state differ from the one just evaluated, so the changed slope is
    // read instead of a cached result.
    pkg.package.SetPressure(1001.0);
    EXPECT_GT(other->CalculateScalar(), 0.0);
}

TEST(SimplePoynting, VapourPressureLogarithmIsLimitedTo150)
{
    transporttest::Package p;
    FixedProperty* lnPsat = p.AddFixed("LnVaporPressure", 32);
    // The first two logarithms lie outside -150 to 150 and are cut to those limits; ln 50 passes
    // unchanged and gives 0.1 * 450 / 2494.3, about 0.018.
    lnPsat->vector = {200.0, -200.0, std::log(50.0)};
    auto* poynting = p.Add<TovSimplePoynting>("TovSimplePoynting");
    p.Bind();
    for (int i = 0; i < 3; ++i) p.AddCompound("1", {{"WilsonMolarVolume", 0.1}});
    p.SetState(300.0, 500.0, {0.2, 0.3, 0.5}, 1);
    double* v = poynting->CalculateVector();
    ASSERT_NE(v, nullptr);
    const double RT = 8.31439 * 300.0;
    EXPECT_DOUBLE_EQ(v[0], 0.1 * (500.0 - std::exp(150.0)) / RT);
    EXPECT_DOUBLE_EQ(v[1], 0.1 * (500.0 - std::exp(-150.0)) / RT);
    EXPECT_NEAR(v[2], 0.1 * (500.0 - 50.0) / RT, 1e-15);
}

class BrelviOConnell : public ::testing::Test {
protected:
    void SetUp() override
    {
        rackett = pkg.Add<TovRackettVolume>("TovRackettVolume");
        brelvi = pkg.Add<TovBrelviOConnell>("TovBrelviOConnell");
        pkg.Bind();
    }
    // Solute volume at a reduced density rho, for solvent volume fraction d.
    static double Solute(double rho, double d, double vmix, double vc)
    {
        const double f = rho - 1.0;
        // The result divides by h - 1, which is zero at rho = 1. Between the clamp limits 1.5 and
        // 3.7 the exponent stays positive, so h is above 1. At rho = 1.5, h is about 1.29.
        const double h = std::exp(2.089 * f * f - 0.42704 * f - 0.42367 * f * f * f);
        const double o =
            rho < 2.785 ? std::exp(2.12074 * rho - 2.4467) : std::exp(3.02214 - 1.87085 * rho + 0.71955 * rho * rho);
        return vmix / (h - 1.0) * (o / std::pow(d / vc, 0.62) + 1.0);
    }
    transporttest::Package pkg;
    TovRackettVolume* rackett;
    TovBrelviOConnell* brelvi;
};

TEST_F(BrelviOConnell, ReducedDensityIsClampedAndSolventsKeepTheirPureVolume)
{
    Values solute = kHexane;
    solute["MolecularWeight"] = 0.0;  // pure volume 0: not a solvent
    solute["CriticalVolume"] = 0.1;
    pkg.AddCompound("solvent", kHexane);
    pkg.AddCompound("solute", solute);
    struct Case {
        double solventVc;
        // A negative entry means the reduced density is expected to stay unclamped. With a mixture
        // volume near 0.118 the three cases start from about 0.76, 2.80 and 4.57, so the first
        // rises to 1.5 and the last falls to 3.7.
        double clampedTo;
    } cases[] = {{0.1, 1.5}, {0.368, -1.0}, {0.6, 3.7}};
    for (const Case& c : cases) {
        pkg.package.SetCompoundDoubleValue(0, pkg.package.FindCompoundDoublePropIndex("CriticalVolume"), c.solventVc);
        // The solvent keeps its pure-compound Rackett volume, pressure correction included.
        pkg.SetState(300.0, 101.325, {1.0, 0.0}, 1);
        const double pure = rackett->CalculateScalar();
        pkg.SetState(300.0, 101.325, {0.9, 0.1}, 1);
        const double vmix = rackett->CalculateScalar();
        const double d = 0.9 * c.solventVc;
        const double rho = c.clampedTo > 0 ? c.clampedTo : d / vmix;
        if (c.clampedTo < 0) {
            ASSERT_TRUE(rho > 1.5 && rho < 3.7);
        }
        // Read after the last SetState, so that the difference below counts only the composition
        // changes made by CalculateVector.
        const int counter = pkg.package.GetCompositionCounter();
        double* v = brelvi->CalculateVector();
        ASSERT_NE(v, nullptr);
        EXPECT_NEAR(v[0], pure, 1e-12) << c.solventVc;
        EXPECT_NEAR(v[1], Solute(rho, d, vmix, 0.1), 1e-9) << c.solventVc;
        // Two pure states and the restore, the composition back as it was.
        EXPECT_EQ(pkg.package.GetCompositionCounter(), counter + 3);
        EXPECT_EQ(pkg.package.GetComposition()[0], 0.9);
        EXPECT_EQ(pkg.package.GetComposition()[1], 0.1);
    }
}

TEST_F(BrelviOConnell, WithoutSolventsEveryEntryIsTheCriticalVolume)
{
    Values solute = kHexane;
    // A negative A gives a negative density and so a negative volume. Neither compound then counts
    // as a solvent, and the differing critical volumes show that each entry comes from its own
    // compound.
    solute["RackettLiquidDensityA"] = -233.0;  // negative pure volumes
    pkg.AddCompound("a", solute);
    solute["CriticalVolume"] = 0.25;
    pkg.AddCompound("b", solute);
    pkg.SetState(300.0, 101.325, {0.5, 0.5}, 1);
    double* v = brelvi->CalculateVector();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v[0], 0.368);
    EXPECT_EQ(v[1], 0.25);
}

}  // namespace
