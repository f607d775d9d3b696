/*
 * Checks the pressure-enthalpy phase split against a fake whose enthalpy is linear in temperature,
 * so expected steps can be worked out by hand. Each test fills a fluid with feed and K values,
 * hands it to Setup, and then either calls Solve or drives single stages such as the cycle check
 * or the Hessian. Solve takes one step from the temperature it is given; the caller tests
 * convergence and feeds the new temperature back. Past residuals and temperatures sit in a ring
 * that both the convergence and cycling checks depend on, so some tests push entries into it
 * directly.
 */
#include "flash/PhaseSplitPH.h"

#include <gtest/gtest.h>

#include <vector>

#include "flash/FlashFluid.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// Enthalpy 40 (T - 300) plus a latent part for the vapour; heat capacity 40.
class LinearEnthalpyAccess : public FlashPkgAccess {
public:
    double latent = 1000.0;
    int FindStdPropertyIndex(int stdId) const override { return stdId; }
    // A liquid has zero enthalpy at 300 K and a vapour has the latent part, so a lone vapour phase
    // meets 1000 + 400 at 310 K. Because this is linear with a constant heat capacity, an
    // unbounded Newton step lands exactly on the answer.
    double CalculatePhaseProperty(int index, int phaseType, int, PropertyResultCache*, double, double T,
                                  const double*) override
    {
        if (index == kStdCp) return 40.0;
        return 40.0 * (T - 300.0) + (phaseType == FlashPhase::kTypeVapour ? latent : 0.0);
    }
};

// Exposes the ring so a test can lay down a history.
class HistorySplit : public PhaseSplitPH {
public:
    using PhaseSplitPH::PushRing;
};

// Fills consecutive slots from the vapour onwards, one per row of K, and gives each the feed
// composition. Each row must hold one value per compound, since the copy runs for the row's own
// length.
struct PHFluid {
    PHFluid(const std::vector<double>& z, const std::vector<std::vector<double>>& K)
        : fluid(static_cast<int>(K.size()), 0, static_cast<int>(z.size()))
    {
        fluid.Phase(FlashFluid::kFeed)->Composition() = z;
        for (size_t k = 0; k < K.size(); ++k) {
            FlashPhase* phase = fluid.Phase(static_cast<int>(k) + FlashFluid::kVapour);
            phase->Composition() = z;
            std::copy(K[k].begin(), K[k].end(), phase->K());
        }
        fluid.myEqmVLPhases = static_cast<int>(K.size());
        fluid.myRefPhase = FlashFluid::kVapour;
    }
    FlashFluid fluid;
};

TEST(PhaseSplitPH, FirstSequentialStepIsLimitedAndClamped)
{
    // One vapour phase: the Newton step in T is (Hspec - Hcalc) / 40.
    struct Case {
        double hSpec;
        double x;
        double expected;
    };
    // Last case: at 20 K the vapour has 1000 - 11200 = -10200 against a specification of -19000,
    // so Newton asks for -220 K. The bound cuts that to -50 K, giving -30 K, and the lower limit
    // then raises it to 0.
    const Case cases[] = {
        {1000.0 + 8000.0, 300.0, 350.0},   // wants 500 K
        {1000.0 - 8000.0, 300.0, 250.0},   // wants 100 K
        {1000.0 + 400.0, 300.0, 310.0},    // within the bound
        {1000.0 - 20000.0, 20.0, 0.0},     // -30 K clamped to the lower limit
    };
    for (const Case& c : cases) {
        PHFluid f({0.5, 0.5}, {{1.0, 1.0}});
        LinearEnthalpyAccess access;
        PhaseSplitPH split;
        split.Setup(&access, &f.fluid, nullptr, 0, c.hSpec, 100.0, c.x, 0.0, 0);
        EXPECT_EQ(split.UnknownCount(), 2);
        EXPECT_EQ(split.MaxDelT(), 50.0);
        EXPECT_EQ(split.EnthalpyTolerance(), 0.0001);
        split.Solve(c.x);
        EXPECT_NEAR(split.CurrentT(), c.expected, 1e-9) << c.hSpec;
        // With one phase the unknowns are its fraction and then the temperature, so index 1
        // mirrors CurrentT.
        EXPECT_EQ(split.Fractions()[1], split.CurrentT());
        EXPECT_FALSE(split.FoundCycle()) << "the set-up history holds no cycle";
        EXPECT_EQ(split.Mode(), PhaseSplitPH::kSequential);
        const FlashEvent* newest = split.RingEntryFromNewest(0);
        EXPECT_EQ(newest->value3, c.x);
        // The ring keeps the residual, specified minus calculated enthalpy, together with the
        // temperature it was evaluated at, not the one the step arrived at.
        EXPECT_DOUBLE_EQ(newest->value2, c.hSpec - 1000.0 - 40.0 * (c.x - 300.0));
    }
}

TEST(PhaseSplitPH, OwnerLoopReachesTheTemperatureInBoundedSteps)
{
    PHFluid f({0.5, 0.5}, {{1.0, 1.0}});
    LinearEnthalpyAccess access;
    PhaseSplitPH split;
    split.Setup(&access, &f.fluid, nullptr, 0, 1000.0 + 8000.0, 100.0, 300.0, 0.0, 0);
    double T = 300.0;
    int iteration = 0;
    for (; iteration < 10; ++iteration) {
        split.Solve(T);
        // Convergence is judged on the residual at the T just passed in, so the fifth pass, at 500
        // K, is the one that stops the loop.
        if (split.HasConverged(iteration)) break;
        T = split.CurrentT();
    }
    EXPECT_EQ(iteration, 4) << "350, 400, 450, 500 K";
    EXPECT_NEAR(T, 500.0, 1e-9);
}

TEST(PhaseSplitPH, ConvergenceByResidualOrByStalledResidual)
{
    PHFluid f({0.5, 0.5}, {{1.0, 1.0}});
    LinearEnthalpyAccess access;
    HistorySplit split;
    split.Setup(&access, &f.fluid, nullptr, 0, 1000.0, 100.0, 300.0, 0.0, 0);
    split.Solve(300.0);
    EXPECT_TRUE(split.HasConverged(0));

    split.Setup(&access, &f.fluid, nullptr, 0, 1000.0, 100.0, 300.0, 0.0, 0);
    // Both residuals exceed the 0.0001 tolerance, so only their equal magnitude can end the
    // iteration, and that is not accepted at iteration 0.
    split.PushRing(1.0, 0.003, 300.0);
    split.PushRing(1.0, -0.003, 300.1);
    EXPECT_FALSE(split.HasConverged(0));
    EXPECT_TRUE(split.HasConverged(1)) << "the residual's size stopped changing below 0.005";
    split.PushRing(1.0, 0.006, 300.2);
    split.PushRing(1.0, -0.006, 300.3);
    EXPECT_FALSE(split.HasConverged(1));
}

class PhaseSplitPHCycling : public ::testing::Test {
protected:
    // The temperatures alternate between about 300 and 310 K, so each nearly repeats the one two
    // entries earlier, and the current 300.003 continues the pattern. The check is called
    // directly, without a Solve that would add an entry of its own.
    void LayHistory(const std::vector<double>& residuals)
    {
        split.Setup(&access, &f.fluid, nullptr, 0, 1000.0, 100.0, 300.0, 0.0, 0);
        // Oldest first, so that the newest is 310 K + 2 mK.
        const double temperatures[] = {300.0, 310.0, 300.005, 310.002};
        for (int i = 0; i < 4; ++i) split.PushRing(0.0, residuals[static_cast<size_t>(i)], temperatures[i]);
        split.SetCurrentT(300.003);
        split.CheckCycling();
    }
    PHFluid f{{0.5, 0.5}, {{1.0, 1.0}}};
    LinearEnthalpyAccess access;
    // Declared last so that it is destroyed before the fluid and access object whose addresses
    // Setup receives.
    HistorySplit split;
};

TEST_F(PhaseSplitPHCycling, OneSignedResidualsBisectBetweenRememberedTemperatures)
{
    // With no sign change there is no bracket, so the midpoint of the lowest and highest
    // temperatures, 305.001 K, is used and the step bound halves from 50 to 25.
    LayHistory({5.0, 5.0, 5.0, 5.0});
    EXPECT_TRUE(split.FoundCycle());
    EXPECT_EQ(split.MaxDelT(), 25.0);
    EXPECT_NEAR(split.CurrentT(), (300.0 + 310.002) / 2.0, 1e-12) << "negative set-up temperatures are ignored";
}

TEST_F(PhaseSplitPHCycling, BracketingResidualsTakeTheSecant)
{
    // Newest first: 310.002 (+100), 300.005 (-80), 310 (+120), 300 (-90).
    LayHistory({-90.0, 120.0, -80.0, 100.0});
    EXPECT_TRUE(split.FoundCycle());
    const double t1 = 310.002;
    const double t2 = 300.005;
    // The root lies between -80 at 300.005 K and +100 at 310.002 K: 300.005 + 80 x 9.997 / 180 is
    // about 304.448 K. The new step bound is half that bracket's width.
    EXPECT_NEAR(split.CurrentT(), t2 + 80.0 * (t1 - t2) / 180.0, 1e-9);
    EXPECT_NEAR(split.MaxDelT(), (t1 - t2) / 2.0, 1e-12);
}

TEST_F(PhaseSplitPHCycling, BoundedEstimateNeedsBothIndices)
{
    LayHistory({-90.0, 120.0, -80.0, 100.0});
    const double t = split.CurrentT();
    split.BoundedTemperatureEstimate(-1, 0);
    EXPECT_EQ(split.CurrentT(), t);
    split.BoundedTemperatureEstimate(0, 40);
    EXPECT_EQ(split.CurrentT(), t);
}

TEST(PhaseSplitPH, SuperheatedSingleCompoundMovesOnlyTemperature)
{
    // Two phases of one compound with K = 1 and fractions summing to 1.
    PHFluid f({1.0}, {{1.0}, {1.0}});
    LinearEnthalpyAccess access;
    PhaseSplitPH split;
    // With K = 1, any fractions summing to 1 satisfy the phase balance, so the enthalpy residual
    // has to be removed by temperature alone.
    split.Setup(&access, &f.fluid, nullptr, 0, 1500.0, 100.0, 300.0, 0.0, 1);
    split.SetMode(PhaseSplitPH::kSimultaneous);
    split.Solve(300.0);
    // Hcalc = 0.5 x 1000 at 300 K, heat capacity 40: dT = 1000 / 40.
    EXPECT_NEAR(split.CurrentT(), 325.0, 1e-9);
    EXPECT_DOUBLE_EQ(split.Fractions()[0], 0.5);
    EXPECT_DOUBLE_EQ(split.Fractions()[1], 0.5);
}

TEST(PhaseSplitPH, SimultaneousStepIsCappedAtFiveKelvinOrTheBound)
{
    PHFluid f({1.0}, {{1.0}, {1.0}});
    LinearEnthalpyAccess access;
    PhaseSplitPH split;
    split.Setup(&access, &f.fluid, nullptr, 0, 100000.0, 100.0, 300.0, 0.0, 1);
    split.SetMode(PhaseSplitPH::kSimultaneous);
    split.SetMaxDelT(1.0);
    // The residual of 99500 asks for about 2490 K. A bound of 1 K still lets the step reach 5 K,
    // so the larger of the two governs here.
    split.Solve(300.0);
    EXPECT_NEAR(split.CurrentT(), 305.0, 1e-9);
}

TEST(PhaseSplitPH, StepExhaustionStopsLumping)
{
    // The last two phases have identical K values and would give the Hessian two equal rows, which
    // makes the second phase a candidate for lumping (flag -1).
    PHFluid f({0.5, 0.5}, {{2.0, 0.5}, {1.0, 1.0}, {1.0, 1.0}});
    LinearEnthalpyAccess access;
    PhaseSplitPH split;
    split.Setup(&access, &f.fluid, nullptr, 0, 1000.0, 100.0, 300.0, 0.0, 0);
    split.SetMaxDelT(0.00002);
    EXPECT_TRUE(split.IsStepExhausted());
    split.EvaluateQ(split.Fractions());
    split.BuildHessian();
    EXPECT_EQ(split.ActiveFlag(1), 1);
    split.SetMaxDelT(0.1);
    split.BuildHessian();
    EXPECT_EQ(split.ActiveFlag(1), -1);
}

TEST(PhaseSplitPH, BorderedHessianCarriesEnthalpyRowAndHeatCapacity)
{
    PHFluid f({0.5, 0.5}, {{2.0, 0.5}, {1.0, 1.0}});
    f.fluid.myRefPhase = FlashFluid::kFirstLiquid;
    LinearEnthalpyAccess access;
    PhaseSplitPH split;
    double start[2] = {0.5, 0.5};
    // Only the vapour gets a derivative; the first liquid is the reference, so its own K
    // derivative is zero, while the vapour's first is 2 x -0.1 = -0.2.
    split.Setup(&access, &f.fluid, start, 2, 1000.0, 100.0, 310.0, 0.0, 0);
    // d ln phi / dT of the vapour: dK/dT = K (v_ref - v_vap) = -0.1 K.
    for (int j = 0; j < 2; ++j) f.fluid.Phase(FlashFluid::kVapour)->WorkVector2()[j] = 0.1;
    split.ComputeKTemperatureDerivatives();
    EXPECT_DOUBLE_EQ(split.KDerivative(0)[0], -0.2);
    EXPECT_DOUBLE_EQ(split.KDerivative(1)[0], 0.0);
    split.EvaluateQ(split.Fractions());
    split.EnthalpyResidual();
    // 0.5 (400 + 1000) + 0.5 (400) at 310 K.
    EXPECT_DOUBLE_EQ(split.HCalc(), 900.0);
    EXPECT_DOUBLE_EQ(split.ResH(), 100.0);
    split.BuildHessianWithEnthalpy();
    // The border row holds each phase's enthalpy at 310 K, then the fraction-weighted heat
    // capacity, 0.5 x 40 + 0.5 x 40.
    EXPECT_DOUBLE_EQ(split.HessianRow(2)[0], 1400.0);
    EXPECT_DOUBLE_EQ(split.HessianRow(2)[1], 400.0);
    EXPECT_DOUBLE_EQ(split.HessianRow(2)[2], 40.0);
    EXPECT_EQ(f.fluid.Phase(FlashFluid::kVapour)->Record(kStdEnthalpy)->GetDouble(), 1400.0);
}

}  // namespace
