/*
 * Checks the solid-phase classes of the "SimpleSolid" package against sums written out by hand.
 * The fixture creates two compounds and overwrites their solid constants; each test then sets
 * temperature, pressure, composition and phase type 4 and reads results by class name. Google Test
 * builds a new fixture for each test, so no state carries over.
 */
#include "models/polymer/TovPolymerProperty.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Constants.h"
#include "compounds/TOVPureComponent.h"
#include "models/OtherEosTestSupport.h"

namespace {

using eostest::NamedPackage;

// Two solids with constants of our own choosing (the database has none), so
// every sum is known.
class PolymerPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.ok) << p.message;
        // a, b and c are the coefficients of Cp = a + bT + cT^2, whose integrals the caloric test
        // writes out.
        const double rho[2] = {900.0, 1200.0}, a[2] = {30.0, 50.0}, b[2] = {0.1, 0.05}, c[2] = {1e-4, 2e-4};
        const double mw[2] = {16.043, 44.097};
        for (int i = 0; i < 2; ++i) {
            CompoundCreationSpec spec;
            spec.textPairs = {{"Name", i == 0 ? "Solid A" : "Solid B"}};
            spec.doublePairs = {{"MolecularWeight", mw[i]}, {"SolidDensity", rho[i]}};
            ASSERT_EQ(p.container.AddGeneralCompound(spec, p.message), 0) << p.message;
        }
        // Rows are addressed by compound index, so both compounds have to exist before this loop.
        for (int i = 0; i < 2; ++i) {
            p.SetRow("SolidDensity", i, rho[i]);
            p.SetRow("SolidHeatCapacityA", i, a[i]);
            p.SetRow("SolidHeatCapacityB", i, b[i]);
            p.SetRow("SolidHeatCapacityC", i, c[i]);
        }
    }
    NamedPackage p{"SimpleSolid"};
};

TEST_F(PolymerPackage, BuiltInTextMapsFiniteProperties)
{
    p.SetState(300.0, 5000.0, {0.5, 0.5}, 4);
    eostest::ExpectMappedPropertiesFinite(p);
}

TEST_F(PolymerPackage, VolumeDensityAndZOfAPureCompound)
{
    const double T = 300.0, P = 5000.0;
    p.SetState(T, P, {1.0, 0.0}, 4);
    const double V = p.Scalar("TovPolymerVolume");
    // V = M / rho = 16.043 / 900 = 0.017826 m3/kmol.
    EXPECT_DOUBLE_EQ(V, p.Row("MolecularWeight", 0) / 900.0);
    EXPECT_NEAR(p.Scalar("TovPolymerMassDensity"), 900.0, 1e-9);
    EXPECT_DOUBLE_EQ(p.Scalar("TovPolymerZFactor"), P * V / (kGasConstant * T));
}

TEST_F(PolymerPackage, IdealMixingAndHeatCapacities)
{
    const double T = 350.0;
    // Integral of Cp from 0 K. At 350 K, H(0) = 10500 + 6125 + 1429.17 = 18054.17 and H(1) =
    // 23420.83, so the equimolar mixture has 20737.5.
    const auto H = [&](int i) { return (i == 0 ? 30.0 : 50.0) * T + (i == 0 ? 0.1 : 0.05) * T * T / 2 + (i == 0 ? 1e-4 : 2e-4) * T * T * T / 3; };
    // Integral of Cp/T from 1 K, since ln T has no finite value at 0 K.
    const auto S = [&](int i) {
        return (i == 0 ? 30.0 : 50.0) * std::log(T) + (i == 0 ? 0.1 : 0.05) * (T - 1.0) + (i == 0 ? 1e-4 : 2e-4) * (T * T - 1.0) / 2;
    };
    p.SetState(T, 100.0, {0.5, 0.5}, 4);
    EXPECT_NEAR(p.Scalar("TovPolymerEnthalpy"), 0.5 * H(0) + 0.5 * H(1), 1e-9);
    // What remains after the pure parts is the ideal mixing term, -R times the sum of x ln x,
    // which is R ln 2 at x = 0.5.
    EXPECT_NEAR(p.Scalar("TovPolymerEntropy") - (0.5 * S(0) + 0.5 * S(1)), kGasConstant * std::log(2.0), 1e-9);
    EXPECT_NEAR(kGasConstant * std::log(2.0), 5.76310, 1e-5);
    EXPECT_DOUBLE_EQ(p.Scalar("TovPolymerCv"), p.Scalar("TovPolymerCp") - kGasConstant);
    // R cancels here: the residual Cv equals the solid Cp minus TOVPolyCp.
    EXPECT_DOUBLE_EQ(p.Scalar("TovPolymerResidualCv"), p.Scalar("TovPolymerCv") - p.Scalar("TOVPolyCp") + kGasConstant);
    // Only the temperature moved: the caloric values follow, the volume stays.
    const double V = p.Scalar("TovPolymerVolume"), h = p.Scalar("TovPolymerEnthalpy");
    p.Package().SetTemperature(T + 10.0);
    EXPECT_NE(p.Scalar("TovPolymerEnthalpy"), h);
    EXPECT_EQ(p.Scalar("TovPolymerVolume"), V);
    // At 1 K a pure compound has no entropy, at 0 K no enthalpy.
    p.SetState(1.0, 100.0, {1.0, 0.0}, 4);
    EXPECT_NEAR(p.Scalar("TovPolymerEntropy"), 0.0, 1e-12);
    // Only the enthalpy is read at 0 K, because the entropy contains ln T.
    p.SetState(0.0, 100.0, {1.0, 0.0}, 4);
    EXPECT_NEAR(p.Scalar("TovPolymerEnthalpy"), 0.0, 1e-100);
}

TEST_F(PolymerPackage, FugacitiesKeepTheMaterialInThisPhase)
{
    const double P = 250.0;
    p.SetState(300.0, P, {0.0, 1.0}, 4);
    // An absent compound gets the bare constant instead of ln 0, and no pressure term.
    EXPECT_EQ(p.Vector("TovPolymerLnFug")[0], -87.49823353);
    // For x = 1 the value is ln 250 - 87.49823 = -81.97677. The fugacity coefficient is about
    // 1e-38, so material has almost no tendency to leave the phase.
    EXPECT_NEAR(p.Vector("TovPolymerLnFug")[1], std::log(P) - 87.49823353, 1e-12);
    EXPECT_EQ(p.Vector("TovPolymerLnFugCoef")[1], -87.49823353);
    EXPECT_NEAR(p.Vector("TovPolymerLnStdStateFug")[0], std::log(P) - 87.49823353, 1e-12);
    EXPECT_EQ(p.Vector("TovPolymerLnActCoef")[0], 0.0);
    EXPECT_FALSE(p.Package().StdPropertyChainHasPrimaryFlag(kStdLnFugacityCoefficient));
    // This is the ideal-gas value, 1 / 250 = 0.004 per kPa.
    EXPECT_DOUBLE_EQ(p.Scalar("TovPolymerIsothermalCompressibility"), 1.0 / P);
    EXPECT_EQ(p.Scalar("TovPolymerSpeedOfSound"), 1950.0);
}

}  // namespace
