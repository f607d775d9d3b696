/*
 * Checks mixture conductivity, surface tension and viscosity worked out from critical constants
 * against closed forms and against the single-compound estimators called directly. Each test adds
 * its models to a transporttest::Package, calls Bind, adds the compounds, then sets temperature,
 * pressure, fractions and phase (0 gas, 1 liquid) before asking a model for its scalar.
 * Fixed-value properties stand in for the heat capacity and volume the models read, and one of
 * them also counts its calls. The value -12321.0 is the marker for "no value", so it is compared
 * exactly.
 */
#include "models/transport/TovLohrenzViscosity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/transport/TransportTestSupport.h"
#include "models/water/WaterAuxiliary.h"
#include "models/water/WaterPropertyBridge.h"

namespace {
using transporttest::FixedProperty;
using transporttest::kWaterCas;
using transporttest::Values;

// Temperatures are in K and pressures in kPa; the viscosity test below divides by 101.325 to get
// atmospheres.
const Values kMethane = {{"MolecularWeight", 16.043},    {"CriticalTemperature", 190.564},
                         {"CriticalPressure", 4599.2},   {"CriticalVolume", 0.0986},
                         {"NormalBoilingPoint", 111.66}, {"StandardLiquidDensity", 300.0}};
const Values kHeptane = {{"MolecularWeight", 100.204},   {"CriticalTemperature", 540.2},
                         {"CriticalPressure", 2740.0},   {"CriticalVolume", 0.428},
                         {"NormalBoilingPoint", 371.58}, {"StandardLiquidDensity", 687.0}};
const Values kWater = {{"MolecularWeight", 18.015}, {"CriticalTemperature", 647.096}, {"CriticalPressure", 22064.0},
                       {"CriticalVolume", 0.0559},  {"NormalBoilingPoint", 373.15},   {"StandardLiquidDensity", 998.0}};

TEST(APINonPolarTCond, WaterLiquidFallbackIsClampedOutsideItsRange)
{
    transporttest::Package p;
    p.AddFixed("IdealGasCp", 14, 35.0);
    auto* k = p.Add<TovAPINonPolarTCond>("TovAPINonPolarTCond");
    p.Bind();
    p.AddCompound(kWaterCas, kWater);
    // The first two values are the same cubic as in the third case, held at its end temperatures:
    // 250 K gives the cubic at 273 K (0.56688) and 700 K gives it at 633 K (0.42749). Unclamped,
    // 250 K would give about 0.5236. At 300 K the cubic applies as it stands, about 0.6089.
    struct Case {
        double T, expected;
    } cases[] = {{250.0, 0.56688092},
                 {700.0, 0.427492609},
                 {300.0, -0.432 + 0.0057255 * 300 - 8.078e-6 * 9e4 + 1.861e-9 * 2.7e7}};
    for (const Case& c : cases) {
        p.SetState(c.T, 5000.0, {1.0}, 1);
        EXPECT_NEAR(k->CalculateScalar(), c.expected, 1e-12) << c.T;
    }
}

TEST(APINonPolarTCond, PureStatesMoveTheCompositionCounterAndEveryCompoundGetsAValue)
{
    transporttest::Package p;
    FixedProperty* cp = p.AddFixed("IdealGasCp", 14, 35.0);
    auto* k = p.Add<TovAPINonPolarTCond>("TovAPINonPolarTCond");
    p.Bind();
    p.AddCompound("74-82-8", kMethane);
    p.AddCompound("142-82-5", kHeptane);
    // Checked before any state is set, so the work space must already follow the compound count
    // once the compounds are added.
    EXPECT_EQ(k->WorkSize(), 2);

    p.SetState(300.0, 101.325, {1.0, 0.0}, 0);
    int counter = p.package.GetCompositionCounter();
    const double gas = k->CalculateScalar();
    // One pure state per compound, the zero-fraction one included, and the restore.
    EXPECT_EQ(p.package.GetCompositionCounter(), counter + 3);
    EXPECT_EQ(cp->calls, 2);
    // The model overwrites the package's composition while it visits the pure states, so the
    // mixture fractions must be back before it returns; other properties read the same
    // composition.
    EXPECT_EQ(p.package.GetComposition()[0], 1.0);
    // Pure methane: the Wassiljewa sum reduces to the API gas value.
    TovAPIp12B1p5 api;
    EXPECT_NEAR(gas, api.Estimate(300.0, 16.043, 190.564, 4599.2, 35.0), 1e-15);
    // The counter moved, so the next call recomputes.
    counter = p.package.GetCompositionCounter();
    k->CalculateScalar();
    EXPECT_EQ(cp->calls, 4);

    p.SetState(300.0, 101.325, {0.5, 0.5}, 1);
    counter = p.package.GetCompositionCounter();
    EXPECT_GT(k->CalculateScalar(), 0.0);
    // Both compounds are present, yet the counter moves once and not three times, so the liquid
    // does not visit a pure state per compound as the gas does.
    EXPECT_EQ(p.package.GetCompositionCounter(), counter + 1);
    EXPECT_EQ(cp->calls, 4);  // no ideal-gas Cp in the liquid
}

// A present compound lacking a constant of the phase's form leaves the
// mixture without a conductivity, and the message names the constant; the
// other phase's form does not read it and keeps its value.
TEST(APINonPolarTCond, EachPhaseNeedsOnlyTheConstantsItsFormReads)
{
    struct Case {
        const char* dropped;
        int lackingPhase;
    } cases[] = {{"StandardLiquidDensity", 1}, {"NormalBoilingPoint", 0}, {"CriticalPressure", 0}};
    for (const Case& c : cases) {
        Values lean = kHeptane;
        lean.erase(c.dropped);
        // The two packages differ in one erased heptane constant, so any difference between their
        // results comes from that constant.
        transporttest::Package full, p;
        for (transporttest::Package* package : {&full, &p}) {
            package->AddFixed("IdealGasCp", 14, 35.0);
            package->Add<TovAPINonPolarTCond>("TovAPINonPolarTCond");
            package->Bind();
            package->AddCompound("74-82-8", kMethane);
        }
        full.AddCompound("142-82-5", kHeptane);
        p.AddCompound("142-82-5", lean);
        for (int phase : {0, 1}) {
            for (transporttest::Package* package : {&full, &p}) package->SetState(300.0, 500.0, {0.5, 0.5}, phase);
            // Index 1 is the conductivity, because IdealGasCp was added before it.
            const double expected = full.package.GetPropertyAt(1)->CalculateScalar();
            const double k = p.package.GetPropertyAt(1)->CalculateScalar();
            if (phase == c.lackingPhase) {
                EXPECT_EQ(k, -12321.0) << c.dropped;
                EXPECT_NE(p.package.ModelFailureText().find(c.dropped), std::string::npos)
                    << p.package.ModelFailureText();
            } else {
                EXPECT_DOUBLE_EQ(k, expected) << c.dropped << ", phase " << phase;
            }
        }
        // Absent, the compound needs nothing (methane below its critical point, where the liquid form holds).
        p.SetState(150.0, 500.0, {1.0, 0.0}, c.lackingPhase);
        EXPECT_GT(p.package.GetPropertyAt(1)->CalculateScalar(), 0.0) << c.dropped;
    }
}

TEST(HaddenSurfaceTension, VapourIsZeroAndWaterComesFromTheSelectedRoutine)
{
    transporttest::Package p;
    auto* sigma = p.Add<TovHaddenSurfaceTension>("TovHaddenSurfaceTension");
    p.Bind();
    p.AddCompound("142-82-5", kHeptane);
    p.AddCompound(kWaterCas, kWater);
    TovBrockBirdSurfaceTension brockBird;
    const double heptane = brockBird.Estimate(300.0, 371.58, 540.2, 2740.0);
    const double waterBB = brockBird.Estimate(300.0, 373.15, 647.096, 22064.0);

    p.SetState(300.0, 101.325, {0.5, 0.5}, 0);
    EXPECT_EQ(sigma->CalculateScalar(), 0.0);
    p.SetState(300.0, 101.325, {0.5, 0.5}, 1);
    // The mixture value is the mole-fraction sum of the pure values, here half of each.
    EXPECT_NEAR(sigma->CalculateScalar(), 0.5 * heptane + 0.5 * waterBB, 1e-15);

    p.SetOption("Asme95", true);
    // The state is the one already evaluated before the option changed, so the temperature is
    // nudged and put back to have the value worked out again at 300 K.
    p.package.SetTemperature(300.0 + 1e-9);
    p.package.SetTemperature(300.0);
    EXPECT_NEAR(sigma->CalculateScalar(), 0.5 * heptane + 0.5 * WaterSurfaceTensionAtT(300.0), 1e-9);
    // Below 273.16 K the water routine has no value: water is dropped.
    p.package.SetTemperature(260.0);
    // The remaining share is not scaled back up to one: heptane still counts with its 0.5.
    EXPECT_NEAR(sigma->CalculateScalar(), 0.5 * brockBird.Estimate(260.0, 371.58, 540.2, 2740.0), 1e-15);
}

// A present compound without what its Brock-Bird estimate reads leaves the
// liquid without a surface tension (the sum would leave it out); water with
// a water option needs none of them.
TEST(HaddenSurfaceTension, APresentCompoundLackingAnEstimateConstantGivesNoValue)
{
    for (const char* dropped : {"NormalBoilingPoint", "CriticalTemperature", "CriticalPressure"}) {
        transporttest::Package p;
        auto* sigma = p.Add<TovHaddenSurfaceTension>("TovHaddenSurfaceTension");
        p.Bind();
        p.AddCompound("142-82-5", kHeptane);
        // Water loses the same constant as the lean compound. That does no harm here because the
        // Asme95 option takes its value from the water routine instead of the Brock-Bird estimate.
        Values lean = kHeptane, water = kWater;
        lean.erase(dropped);
        water.erase(dropped);
        p.AddCompound("lean", lean);
        p.AddCompound(kWaterCas, water);
        p.SetOption("Asme95", true);
        // The lean compound sits in the middle with fraction zero, so its gap must not matter; the
        // second state below gives it half the mixture and the value is lost.
        p.SetState(300.0, 101.325, {0.5, 0.0, 0.5}, 1);
        EXPECT_NEAR(sigma->CalculateScalar(), 0.5 * TovBrockBirdSurfaceTension().Estimate(300.0, 371.58, 540.2, 2740.0) +
                                                   0.5 * WaterSurfaceTensionAtT(300.0),
                    1e-9)
            << dropped;
        p.SetState(300.0, 101.325, {0.5, 0.5, 0.0}, 1);
        EXPECT_EQ(sigma->CalculateScalar(), -12321.0) << dropped;
        EXPECT_NE(p.package.ModelFailureText().find(dropped), std::string::npos) << p.package.ModelFailureText();
    }
}

// Methane is compound 0 and water compound 1 in the composition vectors. The tests steer the
// density by writing volume->scalar before SetState. gtest builds a new fixture for each test, so
// a changed volume does not carry over.
class Lohrenz : public ::testing::Test {
protected:
    void SetUp() override
    {
        volume = pkg.AddFixed("Volume", 2, 0.1);
        mu = pkg.Add<TovLohrenzViscosity>("TovLohrenzViscosity");
        pkg.Bind();
        pkg.AddCompound("74-82-8", kMethane);
        pkg.AddCompound(kWaterCas, kWater);
    }
    transporttest::Package pkg;
    FixedProperty* volume;
    TovLohrenzViscosity* mu;
};

TEST_F(Lohrenz, PureWaterIsTheWaterViscosityWhateverTheDensity)
{
    // The volumes run from dense to very dilute. With no methane present the result must stay at
    // the liquid water correlation for 350 K.
    for (double V : {0.02, 1.0, 100.0}) {
        volume->scalar = V;
        pkg.SetState(350.0, 101.325, {0.0, 1.0}, 1);
        EXPECT_NEAR(mu->CalculateScalar(), WaterViscosityDIPPR(1, 350.0), 1e-15) << V;
    }
}

TEST_F(Lohrenz, DiluteGasGivesTheStielThodosValueAndWaterBlendsLogarithmically)
{
    volume->scalar = 1e9;  // zero reduced density
    pkg.SetState(350.0, 101.325, {1.0, 0.0}, 0);
    TovStielThodosGasViscosity stielThodos;
    const double star = stielThodos.Estimate(350.0, 16.043, 190.564, 4599.2);
    // Inverse viscosity scale Tc^(1/6) M^(-1/2) Pc^(-2/3), with Pc converted from kPa to atm.
    const double xi = std::pow(190.564, 1.0 / 6) * std::pow(16.043, -0.5) * std::pow(4599.2 / 101.325, -2.0 / 3);
    // At zero density the fourth-power polynomial keeps its constant term 0.1023. Its fourth power
    // is 1.0952e-4, slightly more than the 1e-4 subtracted, so about 9.5e-9 / xi stays on top of
    // the Stiel-Thodos value. The factors 1e-3 and 1e-7 carry the conversion from cP to Pa s.
    const double dry = (std::pow(0.1023, 4) * 1e-3 - 1e-7) / xi + star;
    EXPECT_NEAR(mu->CalculateScalar(), dry, 1e-15);

    pkg.SetState(350.0, 101.325, {0.5, 0.5}, 0);
    // Equal fractions turn the logarithmic blend exp(0.5 ln a + 0.5 ln b) into a square root. The
    // dry part is the pure methane value unchanged, so water does not enter it.
    EXPECT_NEAR(mu->CalculateScalar(), std::sqrt(dry * WaterViscosityDIPPR(0, 350.0)), 1e-12);
}

}  // namespace
