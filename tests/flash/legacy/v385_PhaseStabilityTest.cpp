/*
 * Checks the stability test that decides whether a feed splits, and the comparison that rejects a
 * trial phase already present. TestStabilityAccelerated returns 1 for stable and 0 for unstable,
 * and in the unstable case leaves the phase it found in the caller's trial object. The tests share
 * one hydrocarbon system but build their own fluids.
 */
#include "flash/legacy/v385_PhaseStability.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../FlashPTTestSupport.h"
#include "flash/FlashSettings.h"

namespace {

class V385PhaseStabilityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResetFlashOptionsForTesting();
        hydrocarbons = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Methane", "Propane", "n-Pentane"});
    }
    static void TearDownTestSuite()
    {
        delete hydrocarbons;
        hydrocarbons = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(hydrocarbons->ok); }

    // The feed splits at these conditions.
    std::unique_ptr<FlashFluid> Feed() const { return hydrocarbons->Fluid(2, 2000.0, 320.0, z); }

    static flashtest::PrSystem* hydrocarbons;
    const std::vector<double> z = {0.5, 0.3, 0.2};
    // Not static: gtest creates a new fixture object for each test, so values written to the trial
    // do not carry over.
    FlashPhase trial{3, FlashPhase::kInternalObjectId, "StabTestNewPhase", 1};
};
flashtest::PrSystem* V385PhaseStabilityTest::hydrocarbons = nullptr;

TEST_F(V385PhaseStabilityTest, OwnDefaultSettings)
{
    v385_PhaseStability tester;
    EXPECT_TRUE(tester.OwnsSettings());
    EXPECT_EQ(tester.Settings().MaxIterations, 100);
    EXPECT_EQ(tester.Settings().Enabled, 1);
}

TEST_F(V385PhaseStabilityTest, SwitchedOffItReportsStableAndTouchesNothing)
{
    v385_PhaseStability tester;
    tester.Settings().Enabled = 0;
    auto fluid = Feed();
    // Arbitrary values that no calculation on this feed is expected to give, so that any write to
    // the trial shows up below.
    trial.Composition() = {0.1, 0.2, 0.7};
    trial.SetPhaseType(FlashPhase::kTypeLiquid);
    trial.SetPressure(1.0);
    EXPECT_EQ(tester.TestStabilityAccelerated(hydrocarbons->access, *fluid, trial, 0), 1);
    EXPECT_EQ(trial.Composition(), (std::vector<double>{0.1, 0.2, 0.7}));
    EXPECT_EQ(trial.PhaseType(), FlashPhase::kTypeLiquid);
    EXPECT_EQ(trial.Pressure(), 1.0);
    EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 0.0);
}

TEST_F(V385PhaseStabilityTest, AnUnstableTrialLikeAPresentPhaseIsDiscarded)
{
    // Without VL phases the feed is tested as a liquid: it splits.
    v385_PhaseStability tester;
    auto fluid = Feed();
    fluid->myEqmVLPhases = 0;
    ASSERT_EQ(tester.TestStabilityAccelerated(hydrocarbons->access, *fluid, trial, 0), 0);
    // With no phase present there is none to refer to, so the slot stays unset.
    EXPECT_EQ(tester.ReferenceSlot(), PhaseStability::kNoSlot);
    const int type = trial.PhaseType();
    // Copied, because the next call works on the same trial object.
    const std::vector<double> found = trial.Composition();

    // The same liquid beside a present phase of that kind and composition:
    // the trial that found it is discarded as identical to it.
    auto both = Feed();
    FlashPhase* l = both->Phase(FlashFluid::kFirstLiquid);
    l->SetPhaseType(FlashPhase::kTypeLiquid);
    l->Composition() = z;
    l->SetFraction(0.7);
    // A vapour goes to its own slot, and a liquid to slot 4, because slot 3 already holds the
    // feed-like liquid.
    const int slot = type == FlashPhase::kTypeVapour ? FlashFluid::kVapour : 4;
    FlashPhase* p = both->Phase(slot);
    p->SetPhaseType(type);
    p->Composition() = found;
    p->SetFraction(0.3);
    both->myEqmVLPhases = slot - 1;
    // The same search now reports stable, since what it finds adds no new phase.
    EXPECT_EQ(tester.TestStabilityAccelerated(hydrocarbons->access, *both, trial, 0), 1);
}

TEST_F(V385PhaseStabilityTest, IdenticalMeansWithinTheRootMeanSquareTolerance)
{
    v385_PhaseStability tester;
    auto fluid = Feed();
    fluid->myEqmVLPhases = 2;
    FlashPhase* v = fluid->Phase(FlashFluid::kVapour);
    v->SetPhaseType(FlashPhase::kTypeVapour);
    v->Composition() = {0.8, 0.15, 0.05};
    v->SetFraction(0.4);
    trial.SetPhaseType(FlashPhase::kTypeVapour);
    // Differences (0.008, -0.008, 0): RMS 0.00653 over three compounds.
    trial.Composition() = {0.808, 0.142, 0.05};
    // The result is the slot of the matching phase, or -1. A small RMS is not enough: the phase
    // type must agree and the phase must have a fraction above 0, as the last two checks show. The
    // second trial differs by 0.006 twice, and sqrt(2 * 0.006^2 / 3) = 0.0049 is just inside
    // 0.005.
    EXPECT_EQ(tester.FindIdenticalPhase(trial, *fluid, 0.005), -1);
    trial.Composition() = {0.806, 0.144, 0.05};  // RMS 0.0049
    EXPECT_EQ(tester.FindIdenticalPhase(trial, *fluid, 0.005), 2);
    trial.SetPhaseType(FlashPhase::kTypeLiquid);
    EXPECT_EQ(tester.FindIdenticalPhase(trial, *fluid, 0.005), -1);
    trial.SetPhaseType(FlashPhase::kTypeVapour);
    v->SetFraction(0.0);
    EXPECT_EQ(tester.FindIdenticalPhase(trial, *fluid, 0.005), -1);
}

}  // namespace
