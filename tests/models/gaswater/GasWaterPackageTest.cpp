// The gas-water classes: the Dranchuk-Abou-Kassem Z factor against the
// published chart values, the water-only liquid, and the "GasWater" package
// from its built-in text with a wet sour gas and brine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "flash/FlashClassTable.h"
#include "flash/FlashPT2.h"
#include "flash/FlashPTTestSupport.h"
#include "flash/FlashSettings.h"
#include "models/gaswater/KYRGasWaterLnFugCoef.h"
#include "models/gaswater/KYRGasWaterZFactor.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// Rejects NaN and both infinities; the missing-value marker -12321 counts as a valid answer.
bool FiniteOrMissing(double v) { return std::isfinite(v) || v == -12321.0; }

TEST(DranchukAbouKassem, ReproducesTheStandingKatzChart)
{
    // The third row has tolerance 0, so a Tpr of 0.25 must return exactly the missing marker and
    // not some poorly converged root.
    const struct {
        double Tpr, Ppr, Z, tolerance;
    } cases[] = {{1.5, 2.0, 0.8215, 1e-3}, {2.0, 1.0, 0.9674, 1e-3}, {0.25, 1.0, -12321.0, 0.0}};
    for (const auto& c : cases) EXPECT_NEAR(DranchukAbouKassemZ(c.Tpr, c.Ppr), c.Z, c.tolerance) << c.Tpr << " " << c.Ppr;
}

TEST(GasWaterLiquidZ, CompressionRaisesTheDensityOnlyAboveTheVapourPressure)
{
    const double T = 350.0;
    const double Psat = WaterVapourPressure(T);
    // Z / P is the inverse of the density: constant below Psat.
    const double below = GasWaterLiquidZ(T, 0.5 * Psat) / (0.5 * Psat);
    EXPECT_NEAR(GasWaterLiquidZ(T, 0.9 * Psat) / (0.9 * Psat), below, 1e-12 * below);
    // 50000 kPa is far above the vapour pressure at 350 K (about 42 kPa), so compression must make
    // Z / P fall.
    EXPECT_LT(GasWaterLiquidZ(T, 50000.0) / 50000.0, below);
    // 647.2 K is just above water's critical temperature, where no liquid exists and the marker
    // comes back.
    EXPECT_EQ(GasWaterLiquidZ(647.2, 30000.0), -12321.0);
}

// Options are reset on both sides of a test, so neither earlier settings nor those made here leak
// into another test.
class GasWaterPackage : public ::testing::Test {
protected:
    void SetUp() override { ResetFlashOptionsForTesting(); }
    void TearDown() override { ResetFlashOptionsForTesting(); }
    // The composition goes in as a bare pointer without a length: x needs one entry per compound,
    // in the order the system was built. Phase 0 is the vapour and 1 the liquid.
    static void At(TOVPropertyPackage& p, const std::vector<double>& x, double T, double P, int phase)
    {
        p.SetComposition(x.data());
        p.SetTemperature(T);
        p.SetPressure(P);
        p.SetPhaseType(phase);
    }
};

TEST_F(GasWaterPackage, MethaneAtAmbientIsNearlyIdeal)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Methane"}, "GasWater");
    ASSERT_TRUE(s.ok) << s.setupError;
    At(s.package, {1.0}, 300.0, 101.325, 0);
    EXPECT_NEAR(s.package.GetStdProperty(kStdZFactor)->CalculateScalar(), 0.998, 0.005);
}

TEST_F(GasWaterPackage, WaterAloneHasItsVapourPressureInTheLiquid)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Water"}, "GasWater");
    ASSERT_TRUE(s.ok) << s.setupError;
    const double T = 330.0, P = 500.0;
    // The vapour is ideal, so ln phi is 0. In the liquid phi = Psat / P makes the fugacity phi P
    // equal to Psat at whatever pressure is set: at 330 K and 500 kPa, about ln(17.2 / 500) =
    // -3.4.
    const struct {
        int phase;
        double lnPhi;
    } cases[] = {{0, 0.0}, {1, std::log(WaterVapourPressure(T) / P)}};
    for (const auto& c : cases) {
        At(s.package, {1.0}, T, P, c.phase);
        EXPECT_NEAR(s.package.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector()[0], c.lnPhi, 1e-12)
            << c.phase;
    }
}

// Methane, ethane, CO2, H2S, N2, water and brine salt, added as the
// interface adds them (through the estimator), in either generation.
class WetSourGas : public GasWaterPackage, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // The base reset comes first so that the system is built under default options.
        GasWaterPackage::SetUp();
        s = std::make_unique<flashtest::PrSystem>(
            TOVDB_LIBRARY_FOLDER,
            std::vector<std::string>{"Methane", "Ethane", "Carbon Dioxide", "Hydrogen Sulfide", "Nitrogen", "Water",
                                     "NaClBrine"},
            GetParam(), true);
        ASSERT_TRUE(s->ok) << s->setupError;
        // The tests address compounds by position: 0 to 4 are the gases, 5 is water and 6 the
        // salt. A compound that failed to load would shift these indices.
        ASSERT_EQ(s->CompoundCount(), 7);
    }
    std::unique_ptr<flashtest::PrSystem> s;
};

TEST_P(WetSourGas, LiquidKeepsGasOutAndSaltIn)
{
    TOVPropertyPackage& p = s->package;
    const std::vector<double> x = {0.001, 0.001, 0.001, 0.001, 0.001, 0.955, 0.04};
    At(p, x, 320.0, 5000.0, 1);
    const double* lnPhi = p.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
    // Gases get the exclusion constant and the salt its negative, while the vapour has 0
    // throughout; equal fugacities then drive gases out of the liquid and hold salt in it.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lnPhi[i], kGasWaterExcludedLnPhi) << i;
    EXPECT_EQ(lnPhi[6], -kGasWaterExcludedLnPhi);
    EXPECT_LT(lnPhi[5], 0.0);
    // Both arrays come from the same property, so the liquid values are checked before the state
    // changes to vapour.
    At(p, x, 320.0, 5000.0, 0);
    const double* vapour = p.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(vapour[i], 0.0) << i;
    for (int phase : {0, 1}) {
        At(p, x, 320.0, 5000.0, phase);
        const double* lnGamma = p.GetStdProperty(kStdLnActivityCoefficient)->CalculateVector();
        for (int i = 0; i < 7; ++i) EXPECT_EQ(lnGamma[i], 0.0) << phase << " " << i;
        // The second generation's liquid has no compressibility (-12321).
        if (phase == 0 || std::string(GetParam()) == "GasWater") {
            EXPECT_GT(p.GetStdProperty(kStdIsothermalCompressibility)->CalculateScalar(), 0.0) << phase;
        }
    }
    At(p, x, 320.0, 5000.0, 0);
    EXPECT_EQ(p.GetStdProperty(kStdSurfaceTension)->CalculateScalar(), 0.0);
    // A liquid request at the critical end must give zero tension, not a negative or undefined
    // value.
    At(p, x, 647.13, 30000.0, 1);
    EXPECT_EQ(p.GetStdProperty(kStdSurfaceTension)->CalculateScalar(), 0.0);
}

TEST_P(WetSourGas, EveryMappedPropertyIsReadableInBothPhases)
{
    TOVPropertyPackage& p = s->package;
    const std::vector<double> z = {0.80, 0.05, 0.03, 0.02, 0.02, 0.07, 0.01};
    for (int phase : {0, 1}) {
        At(p, z, 320.0, 5000.0, phase);
        for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
            TOVProperty* property = p.GetStdProperty(id);
            if (property == nullptr) continue;
            EXPECT_TRUE(FiniteOrMissing(property->CalculateScalar())) << property->Name() << " " << phase;
            if (const double* v = property->CalculateVector()) {
                // The array length and the compound count may differ, so the loop stops at the
                // smaller.
                for (int i = 0; i < property->GetCompoundArrayLength() && i < p.GetCompoundCount(); ++i)
                    EXPECT_TRUE(FiniteOrMissing(v[i])) << property->Name() << " " << phase << " " << i;
            }
        }
    }
}

TEST_P(WetSourGas, FlashGivesGasAndWaterWithEqualWaterFugacity)
{
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPT2::kClassId, nullptr));
    ASSERT_NE(flash, nullptr);
    flash->Prepare(&s->access);
    const std::vector<double> z = {0.75, 0.05, 0.03, 0.02, 0.02, 0.12, 0.01};
    // Pressure comes before temperature here, the reverse of At.
    auto fluid = s->Fluid(1, 5000.0, 320.0, z);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    const FlashPhase& y = *fluid->Phase(FlashFluid::kVapour);
    const FlashPhase& x = *fluid->Phase(FlashFluid::kFirstLiquid);
    // Both phases must be present before their compositions and logarithms mean anything.
    ASSERT_GT(y.Fraction(), 0.0);
    ASSERT_GT(x.Fraction(), 0.0);
    // With all water and salt in the liquid, water would be 0.12 / 0.13 = 0.923; the bound of 0.9
    // leaves room for evaporation.
    EXPECT_GT(x.Composition()[5], 0.9);
    const double* lnPhiY = s->access.CalcLnFugCoef(0, nullptr, 5000.0, 320.0, 0, y.CompositionData());
    // ln P is left out because both phases are at 5000 kPa and it cancels. The sum is stored as a
    // number before the liquid call, so it does not depend on the returned array staying
    // unchanged.
    const double fy = lnPhiY[5] + std::log(y.Composition()[5]);
    const double* lnPhiX = s->access.CalcLnFugCoef(1, nullptr, 5000.0, 320.0, 0, x.CompositionData());
    EXPECT_NEAR(lnPhiX[5] + std::log(x.Composition()[5]), fy, 1e-6);
}

// The strings are package names: they select the model in SetUp and decide whether the liquid
// compressibility is checked.
INSTANTIATE_TEST_SUITE_P(BothGenerations, WetSourGas, ::testing::Values("GasWater", "GasWaterMK2"));

}  // namespace
