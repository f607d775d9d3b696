// The local K-value model: closed-form K, enthalpy and volume around the
// build state, and what its builders take from the package.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "StabilityTestSupport.h"
#include "flash/FlashDynPH.h"
#include "flash/TransportModels.h"

namespace {

// Two phases of three compounds with hand-set build values.
class HandModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.Allocate(3, 2);
        model.np = 2;
        model.nc = 3;
        model.ref = 1;
        model.P0 = 1000.0;
        model.T0 = 300.0;
        for (int k = 0; k < 3; ++k) {
            model.K0[0][k] = 2.0 + k;
            model.B[0][k] = -1000.0;
            model.K0[1][k] = 1.0;
            model.B[1][k] = 0.0;
        }
        model.h[0] = 100.0;
        model.cp[0] = 2.0;
        model.h[1] = 50.0;
        model.cp[1] = 3.0;
        model.V[0] = 2.5;
        model.V[1] = 0.1;
        model.Tpc[1] = 350.0;
        model.r[1] = std::pow(1.0 - 300.0 / 350.0, 2.0 / 7.0);
    }
    TransportModels model;
};

TEST_F(HandModel, KAtTheBuildStateIsK0WithoutAnExponential)
{
    // A B that no exponential survives: only the copy gives K0 back.
    model.B[0][1] = std::numeric_limits<double>::quiet_NaN();
    double* const* K = model.KValues(1000.0, 300.0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(K[0][k], model.K0[0][k]) << k;
    K = model.KValues(1000.0, 310.0);
    EXPECT_TRUE(std::isnan(K[0][1]));
    EXPECT_NEAR(K[0][0], 2.0 * std::exp(-1000.0 * (1.0 / 310.0 - 1.0 / 300.0)), 1e-12);
    // P0 / P applies to every non-reference phase; the reference stays 1.
    K = model.KValues(2000.0, 300.0);
    EXPECT_DOUBLE_EQ(K[0][2], 2.0);
    EXPECT_DOUBLE_EQ(K[1][0], 1.0);
}

TEST_F(HandModel, HoldFlagOneSwitchesTheEnthalpyOff)
{
    const double beta[2] = {0.4, 0.6};
    EXPECT_DOUBLE_EQ(model.Enthalpy(beta, 310.0, 0.0), 0.4 * 120.0 + 0.6 * 80.0);
    model.hold[TransportModels::kHoldTemperature] = 1;
    for (double T : {250.0, 300.0, 400.0}) {
        EXPECT_EQ(model.Enthalpy(beta, T, 0.0), 0.0);
        EXPECT_EQ(FlashDynPH::ModelEnthalpy(beta, T, 0.2, model), 0.0);
    }
}

TEST_F(HandModel, ALiquidAboveItsPseudoCriticalTemperatureKeepsTheRackettFloor)
{
    EXPECT_DOUBLE_EQ(model.PhaseVolume(1000.0, 300.0, 1), 0.1);
    EXPECT_DOUBLE_EQ(model.PhaseVolume(1000.0, 400.0, 1), 0.1 * std::pow(0.27, -model.r[1]));
    // The vapour scales as an ideal gas.
    EXPECT_DOUBLE_EQ(model.PhaseVolume(500.0, 330.0, 0), 2.5 * (1000.0 / 300.0) * (330.0 / 500.0));
    // An empty solid leaves the mixture volume the fluid sum.
    const double beta[2] = {0.5, 0.5};
    EXPECT_DOUBLE_EQ(model.Volume(beta, 1000.0, 300.0, 0.0), 0.5 * 2.5 + 0.5 * 0.1);
}

// A package with constant ln phi and neither enthalpy nor heat capacity.
class BuiltModel : public ::testing::Test {
protected:
    BuiltModel() : pkg(3), fluid(1, 0, 3)
    {
        pkg.lnPhi->vapour = {0.5, 0.1, -0.2};
        pkg.lnPhi->liquid = {-0.5, 0.3, 0.4};
        fluid.Phase(FlashFluid::kFeed)->Composition() = {0.5, 0.0, 0.5};
        for (int slot : {FlashFluid::kVapour, FlashFluid::kFirstLiquid}) {
            FlashPhase* p = fluid.Phase(slot);
            p->Composition() = {0.5, 0.0, 0.5};
            p->SetFraction(0.5);
            p->SetPhaseType(slot == FlashFluid::kVapour ? 0 : 1);
        }
        fluid.myRefPhase = FlashFluid::kFirstLiquid;
    }
    stabtest::ConstantPackage pkg;
    FlashFluid fluid;
    TransportModels model;
};

TEST_F(BuiltModel, AnAbsentCompoundKeepsUnitKAndZeroBInEveryPhase)
{
    model.BuildModel(2, pkg.access, fluid, nullptr, 1000.0, 300.0);
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(model.lnK[j][1], 0.0) << j;
        EXPECT_EQ(model.K0[j][1], 1.0) << j;
        EXPECT_EQ(model.B[j][1], 0.0) << j;
    }
    EXPECT_DOUBLE_EQ(model.lnK[0][0], -0.5 - 0.5);
    EXPECT_DOUBLE_EQ(model.K0[0][2], std::exp(0.4 + 0.2));
    // It adds nothing to the balance.
    const double z[3] = {0.5, 0.0, 0.5};
    const double beta[2] = {0.5, 0.5};
    const double* g = model.MaterialBalance(z, beta, 1000.0, 300.0);
    const double expected = (std::exp(-1.0) - 1.0) * 0.5 / (0.5 * std::exp(-1.0) + 0.5) +
                            (std::exp(0.6) - 1.0) * 0.5 / (0.5 * std::exp(0.6) + 0.5);
    EXPECT_NEAR(g[0], expected, 1e-12);
    EXPECT_EQ(g[1], 0.0);
}

TEST_F(BuiltModel, APackageWithoutAHeatCapacityGivesTheMissingValue)
{
    model.BuildModel(2, pkg.access, fluid, nullptr, 1000.0, 300.0);
    EXPECT_EQ(model.cp[0], kNotSetValue);
    EXPECT_EQ(model.cp[1], kNotSetValue);
    // The fractions are the fluid's, and the liquid's pseudo-critical
    // temperature averages max(Tc, T0): 0.5 * 300 + 0.5 * 400.
    EXPECT_DOUBLE_EQ(model.beta[0], 0.5);
    EXPECT_DOUBLE_EQ(model.Tpc[1], 350.0);
}

TEST_F(BuiltModel, FixVariableHoldsOneUnknown)
{
    model.BuildModel(2, pkg.access, fluid, nullptr, 1000.0, 300.0);
    const double z[3] = {0.5, 0.0, 0.5};
    const double beta[2] = {0.5, 0.5};
    double H = 0.0;
    double V = 0.0;
    model.hold[TransportModels::kHoldFirstFraction] = 1;
    double** J = model.EvaluateResiduals(z, beta, 1000.0, 300.0, 0.0, 0.0, 1.0, H, V);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(J[2][c], c == 2 ? 1.0 : 0.0) << c;
    EXPECT_EQ(J[0][2], 0.0);
    EXPECT_EQ(J[1][2], 0.0);
    EXPECT_EQ(model.rhs[2], 0.0);
}

}  // namespace
