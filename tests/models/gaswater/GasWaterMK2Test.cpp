// The second-generation gas-water Z factor: its step limit, the ideal-gas
// limit, failure without convergence, the liquid, and thermal results that
// follow from the same equation as Z.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flash/FlashPTTestSupport.h"
#include "foundation/Constants.h"
#include "models/gaswater/KYRGasWaterMK2ZFactor.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"

namespace {

TEST(GasWaterMK2Step, IsCutToHalfTheDensity)
{
    const struct {
        double d, r, limited;
    } cases[] = {{5.0, 4.0, 2.0}, {-5.0, 4.0, -2.0}, {2.0, 4.0, 2.0}, {1.0, 4.0, 1.0},
                 {3.0, 0.0, 2.0}, {-3.0, 0.0, -2.0}, {0.5, 0.0, 0.5}, {0.0, 0.0, 0.0}};
    for (const auto& c : cases) EXPECT_EQ(GasWaterMK2LimitStep(c.d, c.r), c.limited) << c.d << " " << c.r;
}

TEST(GasWaterMK2Solve, TendsToTheIdealGasAsThePressureFalls)
{
    for (double Tr : {0.9, 1.2, 2.0}) {
        const GasWaterMK2State s = GasWaterMK2Solve(Tr, 1e-7);
        ASSERT_TRUE(s.converged) << Tr;
        EXPECT_NEAR(s.Z, 1.0, 1e-6) << Tr;
        const GasWaterMK2Residual h = GasWaterMK2Thermal(s, 300.0 * Tr, Tr);
        for (double v : {h.H, h.S, h.Cp, h.Cv}) EXPECT_NEAR(v, 0.0, 1e-3) << Tr;
    }
}

TEST(GasWaterMK2Solve, GivesMinusOneWithoutConvergence)
{
    // Below Tr 1.015 the solve starts at r = 0 and grows by half the density
    // at most per step: 30 steps cannot reach this root.
    const GasWaterMK2State s = GasWaterMK2Solve(0.9, 1e32);
    EXPECT_FALSE(s.converged);
    EXPECT_EQ(s.Z, -1.0);
    EXPECT_FALSE(GasWaterMK2Solve(1.5, std::nan("")).converged);
    // Steps that settle at a minimum of the equation above Ppr (8.28 against
    // -8.34 here) found no root: once Z 79 with dF/dr 1e-8.
    EXPECT_FALSE(GasWaterMK2Solve(-0.2511, -8.343).converged);
}

// H, S and Cp at reduced states against the pressure and temperature
// derivatives of V = Z R T / P from the same equation.
TEST(GasWaterMK2Thermal, FollowsFromTheZFactor)
{
    const double Tpc = 200.0, Ppc = 4600.0, R = kGasConstant;
    const auto at = [&](double T, double P) {
        const double Tr = T / Tpc;
        const GasWaterMK2State s = GasWaterMK2Solve(Tr, P / Ppc);
        EXPECT_TRUE(s.converged) << T << " " << P;
        struct {
            double V;
            GasWaterMK2Residual h;
        } out{s.Z * R * T / P, GasWaterMK2Thermal(s, T, Tr)};
        return out;
    };
    const struct {
        double Tr, Ppr;
    } states[] = {{1.1, 0.5}, {1.5, 2.0}, {2.0, 5.0}, {1.05, 1.0}, {0.95, 0.3}};
    for (const auto& c : states) {
        const double T = c.Tr * Tpc, P = c.Ppr * Ppc, dT = 1e-3 * T, dP = 1e-4 * P;
        const auto mid = at(T, P), tHi = at(T + dT, P), tLo = at(T - dT, P), pHi = at(T, P + dP),
                   pLo = at(T, P - dP);
        const double dVdT = (tHi.V - tLo.V) / (2.0 * dT);
        // dH_res/dP = V - T dV/dT and dS_res/dP = R/P - dV/dT at constant T.
        const double dHdP = (pHi.h.H - pLo.h.H) / (2.0 * dP), dSdP = (pHi.h.S - pLo.h.S) / (2.0 * dP);
        // Near Tr 1, Ppr 1 the differences resolve these to a few 1e-4.
        EXPECT_NEAR(dHdP, mid.V - T * dVdT, 1e-3 * std::fabs(mid.V - T * dVdT)) << c.Tr << " " << c.Ppr;
        EXPECT_NEAR(dSdP, R / P - dVdT, 1e-3 * std::fabs(R / P - dVdT)) << c.Tr << " " << c.Ppr;
        // At constant P: Cp = dH/dT and dH = T dS.
        const double dHdT = (tHi.h.H - tLo.h.H) / (2.0 * dT);
        EXPECT_NEAR(mid.h.Cp, dHdT, 1e-3 * std::fabs(dHdT)) << c.Tr << " " << c.Ppr;
        EXPECT_NEAR(T * (tHi.h.S - tLo.h.S), tHi.h.H - tLo.h.H, 1e-4 * std::fabs(tHi.h.H - tLo.h.H) + 1e-6)
            << c.Tr << " " << c.Ppr;
        EXPECT_GT(mid.h.Cp, mid.h.Cv) << c.Tr << " " << c.Ppr;
    }
}

class GasWaterMK2Package : public ::testing::Test {
protected:
    void SetUp() override { ResetFlashOptionsForTesting(); }
    void TearDown() override { ResetFlashOptionsForTesting(); }
};

// The solver's -1 of an unconverged root is no Z a reader may take.
TEST_F(GasWaterMK2Package, FailsWithoutAZAndWithMissingThermalResults)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Methane"}, "GasWaterMK2");
    ASSERT_TRUE(s.ok) << s.setupError;
    TOVPropertyPackage& p = s.package;
    const double x[] = {1.0};
    p.SetComposition(x);
    p.SetTemperature(150.0);
    p.SetPressure(1e35);
    p.SetPhaseType(0);
    TOVProperty* z = p.GetStdProperty(kStdZFactor);
    EXPECT_EQ(z->CalculateScalar(), -12321.0);
    for (int k = 0; k < KYRGasWaterMK2ZFactor::kResultCount; ++k) EXPECT_EQ(z->GetExtraResult(k), -12321.0) << k;
    EXPECT_EQ(p.GetStdProperty(kStdResidualEnthalpy)->CalculateScalar(), -12321.0);
}

TEST_F(GasWaterMK2Package, LiquidIsWaterAndHasNoThermalResults)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Methane", "Water"}, "GasWaterMK2");
    ASSERT_TRUE(s.ok) << s.setupError;
    TOVPropertyPackage& p = s.package;
    const double x[] = {0.9, 0.1};
    p.SetComposition(x);
    p.SetTemperature(320.0);
    p.SetPressure(5000.0);
    p.SetPhaseType(0);
    TOVProperty* z = p.GetStdProperty(kStdZFactor);
    EXPECT_GT(z->CalculateScalar(), 0.8);
    std::vector<double> vapour;
    for (int k = 0; k < KYRGasWaterMK2ZFactor::kResultCount; ++k) vapour.push_back(z->GetExtraResult(k));
    EXPECT_LT(vapour[0], 0.0);
    p.SetPhaseType(1);
    EXPECT_EQ(z->CalculateScalar(), GasWaterLiquidZ(320.0, 5000.0));
    // The Z factor keeps the vapour's results; the readers do not use them.
    for (int k = 0; k < KYRGasWaterMK2ZFactor::kResultCount; ++k) EXPECT_EQ(z->GetExtraResult(k), vapour[k]) << k;
    for (int id : {kStdResidualEnthalpy, kStdResidualEntropy, kStdResidualCp, kStdResidualCv, kStdDPdVt, kStdDVdTp,
                   kStdIsothermalCompressibility, kStdSpeedOfSound})
        EXPECT_EQ(p.GetStdProperty(id)->CalculateScalar(), -12321.0) << id;
    // Nor do the totals: an ideal-gas part plus a missing residual is missing.
    for (int id : {kStdEnthalpy, kStdEntropy, kStdCp, kStdCv})
        EXPECT_EQ(p.GetStdProperty(id)->CalculateScalar(), -12321.0) << id;
    p.SetPhaseType(0);
    for (int id : {kStdEnthalpy, kStdEntropy, kStdCp, kStdCv}) {
        const double v = p.GetStdProperty(id)->CalculateScalar();
        EXPECT_TRUE(std::isfinite(v) && v != -12321.0) << id;
    }
}

}  // namespace
