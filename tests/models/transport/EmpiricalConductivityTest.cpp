/*
 * Checks the coefficient-based conductivity and surface tension models, the second viscosity model
 * and the kinematic viscosity against their formulas written out by hand. The tests share one
 * heptane-like coefficient set and vary it with With or erase to reach a single branch. Models are
 * added and bound before the compounds, then a state is set and the scalar or the per-compound
 * array is read. Two themes recur: which coefficients a phase reads, and whether a compound
 * without them yields the marker -12321.0, a zero or no effect at all. Phase 0 is gas and 1 is
 * liquid.
 */
#include "models/transport/TovEmpirical1TConductivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/transport/TovEmpirical2TConductivity.h"
#include "models/transport/TovKinematicViscosity.h"
#include "models/transport/TransportTestSupport.h"
#include "models/water/WaterAuxiliary.h"
#include "models/water/WaterTransport.h"

namespace empiricalconductivitytest {
using transporttest::FixedProperty;
using transporttest::kWaterCas;
using transporttest::Values;
using transporttest::With;

// The forms these coefficients feed are A + B T + C T^2 for both conductivities, A (1 - T/B)^N for
// surface tension, a liquid ln mu starting A + B/T, and A + B T + C T^2 for gas viscosity. In the
// logarithmic liquid conductivity form, C is a temperature instead of a quadratic coefficient.
const Values kHeptane = {{"MolecularWeight", 100.204},
                         {"CriticalTemperature", 540.2},
                         {"CriticalPressure", 2740.0},
                         {"CriticalVolume", 0.428},
                         {"CriticalCompressibility", 0.261},
                         {"LiquidThermalConductivityA", 0.25},
                         {"LiquidThermalConductivityB", -2e-4},
                         {"LiquidThermalConductivityC", 1e-8},
                         {"GasThermalConductivityA", -0.005},
                         {"GasThermalConductivityB", 5e-5},
                         {"GasThermalConductivityC", 1e-8},
                         {"SurfaceTensionA", 0.054},
                         {"SurfaceTensionB", 540.2},
                         {"SurfaceTensionN", 1.25},
                         {"LiquidViscosityA", -12.0},
                         {"LiquidViscosityB", 1200.0},
                         {"LiquidViscosityC", 0.0},
                         {"LiquidViscosityD", 0.0},
                         {"GasViscosityA", 1e-6},
                         {"GasViscosityB", 2e-8},
                         {"GasViscosityC", 0.0}};
// There are no conductivity coefficients here, so the water conductivities expected below have to
// come from the water routines.
const Values kWater = {{"MolecularWeight", 18.015},        {"CriticalTemperature", 647.096},
                       {"CriticalPressure", 22064.0},      {"CriticalVolume", 0.0559},
                       {"CriticalCompressibility", 0.229}, {"SurfaceTensionA", 0.18},
                       {"SurfaceTensionB", 647.1},         {"SurfaceTensionN", 2.1}};

class Empirical1Conductivity : public ::testing::Test {
protected:
    // Call this first in each test, then add compounds. The package name is set before the models
    // are added and bound.
    void Make(const char* packageName = "")
    {
        pkg.package.SetPropertyPackageName(packageName);
        // With so large a volume the reduced density is practically zero, where the dense-gas term
        // 0.0122 (exp(0) - 1) vanishes. A test that wants a dense gas sets volume->scalar itself.
        volume = pkg.AddFixed("Volume", 2, 1e9);
        k = pkg.Add<TovEmpirical1TConductivity>("TovEmpirical1TConductivity");
        pkg.Bind();
    }
    // The composition needs one entry per compound added so far.
    double At(double T, double P, std::vector<double> x, int phase)
    {
        pkg.SetState(T, P, x, phase);
        return k->CalculateScalar();
    }
    transporttest::Package pkg;
    FixedProperty* volume = nullptr;
    TovEmpirical1TConductivity* k = nullptr;
};

TEST_F(Empirical1Conductivity, LiquidWaterWithoutOptionIsTheUnclampedDipprCubic)
{
    Make();
    pkg.AddCompound(kWaterCas, kWater);
    // Outside the liquid range the cubic is followed without limits: 250 K gives about 0.5236, not
    // the 0.5669 that the API model gives by holding the temperature at 273 K.
    for (double T : {250.0, 300.0, 700.0})
        EXPECT_NEAR(At(T, 101.325, {1.0}, 1), -0.432 + 0.0057255 * T - 8.078e-6 * T * T + 1.861e-9 * T * T * T, 1e-14)
            << T;
}

TEST_F(Empirical1Conductivity, LogarithmicLiquidFormGivesTenToTheAAboveC)
{
    Make();
    // Equation type 105 selects 10^(A + B (1 - T/C)^(2/7)), with C = 400 K as the reference
    // temperature. At 450 K the bracket would be negative, so the result stays at 10^A = 0.1995.
    pkg.AddCompound("1", With(With(kHeptane, "LiquidThermalConductivityC", 400.0), "LiquidThermalConductivityA", -0.7),
                    105);
    // Type 0 uses the quadratic. At 600 K it is evaluated at Tc = 540.2 K, giving 0.25 - 0.10804 +
    // 0.00292 = 0.1449.
    pkg.AddCompound("2", kHeptane, 0);
    EXPECT_NEAR(At(450.0, 101.325, {1.0, 0.0}, 1), std::pow(10.0, -0.7), 1e-15);
    EXPECT_NEAR(At(300.0, 101.325, {1.0, 0.0}, 1),
                std::pow(10.0, -0.7 + (-2e-4) * std::pow(1.0 - 300.0 / 400.0, 2.0 / 7.0)), 1e-15);
    // Equation type 0: the quadratic, frozen at Tc.
    EXPECT_NEAR(At(600.0, 101.325, {0.0, 1.0}, 1), 0.25 - 2e-4 * 540.2 + 1e-8 * 540.2 * 540.2, 1e-15);
}

TEST(Empirical1ConductivityDenseGas, BranchBoundariesOfTheReducedDensity)
{
    // The pieces do not quite meet, so these points show which one was taken. At 0.5 the first
    // would give 0.003742 and the second 0.003750; at 2.0 the second would give 0.03135 and the
    // third 0.03144. Both limits belong to the upper piece.
    struct Case {
        double rhoR, expected;
    } cases[] = {
        {0.4999, 0.0122 * (std::exp(0.535 * 0.4999) - 1.0)},
        {0.5, 0.0114 * (std::exp(0.67 * 0.5) - 1.069)},
        {1.9999, 0.0114 * (std::exp(0.67 * 1.9999) - 1.069)},
        {2.0, 0.0026 * (std::exp(1.155 * 2.0) + 2.016)},
        {NAN, NAN},
    };
    for (const Case& c : cases) {
        // The second argument divides the term, hence expected / 2.0 below.
        const double v = TovEmpirical1TConductivity::DenseGasTerm(c.rhoR, 2.0);
        // EXPECT_NEAR fails for NaN operands, so the undefined case needs its own check.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(v));  // an undefined density takes the last branch
        else
            EXPECT_NEAR(v, c.expected / 2.0, 1e-15) << c.rhoR;
    }
}

TEST_F(Empirical1Conductivity, Steam97WaterVapourHasNoDenominatorNorDenseGasTerm)
{
    Make("Steam97");
    pkg.SetOption("Asme97", true);
    pkg.AddCompound(kWaterCas, kWater);
    volume->scalar = 0.05;  // a dense gas, which must not matter here
    EXPECT_NEAR(At(600.0, 3000.0, {1.0}, 0), WaterThermalConductivityIAPWS85(600.0, 3000.0, 0, WaterPropertyRecord{}),
                1e-15);
    // Without the option: the DIPPR vapour value plus the dense-gas term.
    pkg.SetOption("Asme97", false);
    // The pressure is 3001 and not 3000 kPa so that this state differs from the one evaluated with
    // the option on.
    EXPECT_GT(At(600.0, 3001.0, {1.0}, 0), WaterThermalConductivityDIPPR(0, 600.0));
}

// A present compound lacking what the phase's form reads leaves the mixture
// without a value and the message names it (the dense-gas term reads the
// critical compressibility); absent, it needs nothing.
TEST_F(Empirical1Conductivity, APresentCompoundLackingWhatThePhaseReadsGivesNoValue)
{
    Make();
    pkg.AddCompound("142-82-5", kHeptane);
    struct Case {
        const char* dropped;
        int phase;
    } cases[] = {{"CriticalCompressibility", 0}, {"GasThermalConductivityC", 0}, {"LiquidThermalConductivityA", 1}};
    for (const Case& c : cases) {
        Values lean = kHeptane;
        lean.erase(c.dropped);
        // Compounds pile up in the package over the loop, so i is 1, 2, then 3. The composition
        // has i + 1 entries, and the lean compounds of earlier rounds stay at fraction zero, where
        // their gaps do not count.
        const int i = pkg.AddCompound(c.dropped, lean);
        std::vector<double> x(static_cast<size_t>(i + 1), 0.0);
        x[0] = x[static_cast<size_t>(i)] = 0.5;
        EXPECT_EQ(At(400.0, 1000.0, x, c.phase), -12321.0) << c.dropped;
        EXPECT_NE(pkg.package.ModelFailureText().find(c.dropped), std::string::npos) << pkg.package.ModelFailureText();
        x[0] = 1.0;
        x[static_cast<size_t>(i)] = 0.0;
        EXPECT_GT(At(400.0, 1000.0, x, c.phase), 0.0) << c.dropped;
    }
}

TEST(Empirical1SurTen, LiquidOnlyAndANegativeSumHasNoValue)
{
    transporttest::Package p;
    auto* sigma = p.Add<TovEmpirical1SurTen>("TovEmpirical1SurTen");
    p.Bind();
    p.AddCompound("142-82-5", kHeptane);
    p.AddCompound(kWaterCas, kWater);
    // With A = -1 the pure value is about -0.363. Half of it plus half of heptane's 0.0196 is
    // about -0.172, a negative sum that must become the marker.
    p.AddCompound("neg", With(kHeptane, "SurfaceTensionA", -1.0));
    for (int phase : {0, 4, 6}) {
        p.SetState(300.0, 101.325, {0.5, 0.5, 0.0}, phase);
        EXPECT_EQ(sigma->CalculateScalar(), 0.0) << phase;
    }
    p.SetState(300.0, 101.325, {0.5, 0.5, 0.0}, 1);
    const double heptane = 0.054 * std::pow(1 - 300.0 / 540.2, 1.25);
    const double water = 0.18 * std::pow(1 - 300.0 / 647.1, 2.1);  // no option: its own coefficients
    EXPECT_NEAR(sigma->CalculateScalar(), 0.5 * heptane + 0.5 * water, 1e-15);
    // The array keeps the pure-compound values, not yet multiplied by the mole fractions.
    EXPECT_NEAR(sigma->GetValueArray()[1], water, 1e-15);
    p.SetState(300.0, 101.325, {0.5, 0.0, 0.5}, 1);
    EXPECT_EQ(sigma->CalculateScalar(), -12321.0);
}

TEST(Empirical2Transport, ZeroFractionsFrozenLiquidsAndLiquidOnlySurfaceTension)
{
    transporttest::Package p;
    auto* k = p.Add<TovEmpirical2TConductivity>("TovEmpirical2TConductivity");
    auto* mu = p.Add<TovEmpirical2Viscosity>("TovEmpirical2Viscosity");
    auto* sigma = p.Add<TovEmpirical2SurTen>("TovEmpirical2SurTen");
    p.Bind();
    p.AddCompound("142-82-5", kHeptane);
    // One compound covers two special cases: the logarithmic conductivity form with C = 400 K, and
    // a surface tension whose B is the marker.
    p.AddCompound("2", With(With(kHeptane, "LiquidThermalConductivityC", 400.0), "SurfaceTensionB", -12321.0), 105);
    p.AddCompound(kWaterCas, kWater);
    EXPECT_EQ(k->WaterIndex(), 2);

    p.SetState(350.0, 101.325, {1.0, 0.0, 0.0}, 0);
    // In the gas, compounds with fraction zero get the entry 0.0 instead of their pure value.
    const double* kv = k->CalculateVector();
    EXPECT_NEAR(kv[0], -0.005 + 5e-5 * 350 + 1e-8 * 350 * 350, 1e-15);
    EXPECT_EQ(kv[1], 0.0);
    const double* mv = mu->CalculateVector();
    EXPECT_NEAR(mv[0], 1e-6 + 2e-8 * 350, 1e-18);
    EXPECT_EQ(mv[1], 0.0);
    EXPECT_EQ(sigma->CalculateScalar(), 0.0);

    p.SetState(450.0, 101.325, {0.5, 0.5, 0.0}, 1);
    EXPECT_NEAR(k->CalculateVector()[1], std::pow(10.0, 0.25), 1e-14);  // type 105 at or above C: 10^A
    // Liquid: ln mu of a zero-fraction compound is still formed.
    p.SetState(600.0, 101.325, {1.0, 0.0, 0.0}, 1);
    // The liquid array holds ln mu, while the gas array above held mu itself; the scalar takes the
    // exponential. At 600 K, above Tc, the entries stay at their 540.2 K value, -12 + 2.2214 =
    // -9.7786.
    mv = mu->CalculateVector();
    const double frozen = -12.0 + 1200.0 / 540.2;
    EXPECT_NEAR(mv[0], frozen, 1e-12);
    EXPECT_NEAR(mv[1], frozen, 1e-12);
    EXPECT_NEAR(mu->CalculateScalar(), std::exp(frozen), 1e-15);

    p.SetState(300.0, 101.325, {0.5, 0.5, 0.0}, 1);
    // The second compound makes up half the mixture, yet its unset B does not cost the mixture its
    // value, unlike a lacking conductivity coefficient in the next test.
    EXPECT_NEAR(sigma->CalculateScalar(), 0.5 * 0.054 * std::pow(1 - 300.0 / 540.2, 1.25), 1e-15);
    EXPECT_EQ(sigma->CalculateVector()[1], 0.0);  // unset B contributes nothing
}

// The lacking compound's entry is the marker, the others keep theirs, and
// the mixture has no value; the other phase's form does not read what lacks.
TEST(Empirical2Transport, APresentCompoundLackingACoefficientHasTheMarkerEntry)
{
    transporttest::Package p;
    auto* k = p.Add<TovEmpirical2TConductivity>("TovEmpirical2TConductivity");
    p.Bind();
    p.AddCompound("142-82-5", kHeptane);
    Values lean = kHeptane;
    lean.erase("GasThermalConductivityA");
    p.AddCompound("lean", lean);
    p.SetState(400.0, 100.0, {0.5, 0.5}, 0);
    EXPECT_EQ(k->CalculateScalar(), -12321.0);
    const double* v = k->CalculateVector();
    EXPECT_GT(v[0], 0.0);
    EXPECT_EQ(v[1], -12321.0);
    p.SetState(400.0, 100.0, {1.0, 0.0}, 0);
    // Heptane's own gas value at 400 K is -0.005 + 0.02 + 0.0016 = 0.0166 in both states, so the
    // pure mixture must return the same number that stood in the array before.
    EXPECT_DOUBLE_EQ(k->CalculateScalar(), v[0]);
    EXPECT_EQ(k->CalculateVector()[1], 0.0);
    // The liquid form does not read the erased gas coefficient, so the same mixture has a value
    // again.
    p.SetState(400.0, 100.0, {0.5, 0.5}, 1);
    EXPECT_GT(k->CalculateScalar(), 0.0);
}

TEST(KinematicViscosity, ViscosityOverMassDensityWithoutTests)
{
    transporttest::Package p;
    FixedProperty* mu = p.AddFixed("Viscosity", 19, 1e-3);
    FixedProperty* density = p.AddFixed("MassDensity", 3, 800.0);
    auto* nu = p.Add<TovKinematicViscosity>("TovKinematicViscosity");
    auto* tower = p.Add<TovUnknownTowerViscosity>("TovUnknownTowerViscosity");
    p.Bind();
    p.AddCompound("1", {});
    p.SetState(300.0, 101.325, {1.0}, 1);
    EXPECT_DOUBLE_EQ(nu->CalculateScalar(), 1e-3 / 800.0);
    // The marker must pass through whole; dividing it by the density would give -15.4, which no
    // longer reads as "no value".
    mu->scalar = -12321.0;
    // Changing the temperature makes the model compute again after the fixed property was altered;
    // the next step uses 320 K for the same reason.
    p.package.SetTemperature(310.0);
    EXPECT_DOUBLE_EQ(nu->CalculateScalar(), -12321.0);
    // Nor does an impossible density give a kinematic viscosity.
    mu->scalar = 1e-3;
    density->scalar = -0.0046;
    p.package.SetTemperature(320.0);
    EXPECT_DOUBLE_EQ(nu->CalculateScalar(), -12321.0);
    for (int phase : {0, 1, 6}) {
        p.SetState(300.0 + phase, 101.325, {1.0}, phase);
        EXPECT_EQ(tower->CalculateScalar(), -12321.0);
    }
}

TEST(KinematicViscosity, MissingPropertiesGiveTheMarker)
{
    transporttest::Package p;
    // Neither viscosity nor mass density is in this package, so Bind finds nothing to connect and
    // the model must still answer.
    auto* nu = p.Add<TovKinematicViscosity>("TovKinematicViscosity");
    p.Bind();
    p.AddCompound("1", {});
    p.SetState(300.0, 101.325, {1.0}, 1);
    EXPECT_EQ(nu->CalculateScalar(), -12321.0);
}

}  // namespace empiricalconductivitytest
