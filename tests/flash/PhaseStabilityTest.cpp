#include "flash/PhaseStability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "flash/FlashSettings.h"
#include "flash/StabilityTestSupport.h"
#include "foundation/Logger.h"
#include "support/AllocationCounter.h"
#include "support/TempLogFolder.h"

namespace {

using stabtest::ConstantPackage;
using stabtest::MethaneHeptane;
using stabtest::PhaseSpec;
using stabtest::SetUpFluid;

constexpr double kTol = 0.0003;  // a host's InstabilityTolerance (the default is tighter)

// Restores the process-wide flash options every test may change.
class PhaseStabilityTest : public ::testing::Test {
protected:
    void TearDown() override { ResetFlashOptionsForTesting(); }

    // One vapour phase of composition z in the vapour slot: the reference.
    static void VapourOnly(FlashFluid& fluid, const std::vector<double>& z, double P = 1000.0, double T = 300.0)
    {
        SetUpFluid(fluid, P, T, z, {{2, 1.0, 0, z}});
    }
    // The log of a test run at debug level (a logger that closes its file
    // after each line, so every test reads its own folder).
    struct DebugLog {
        DebugLog() : logger(Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.StabTest"))
        {
            SetLoggerLevels(kLogDebug, kOrdinaryLogger);
        }
        std::string Text() const { return folder.Read(logger); }
        tov::test::TempLogFolder folder;
        Logger* logger;
    };
    static int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }
};

TEST_F(PhaseStabilityTest, RequestGrowsToTheGuessListAndNeverShrinks)
{
    struct Case {
        int n;
        int capacity;
    };
    StabTestSpec spec;
    for (const Case& c : {Case{3, 14}, Case{12, 16}, Case{5, 16}}) {
        spec.Resize(c.n);
        EXPECT_EQ(spec.capacity, c.capacity) << c.n;
        EXPECT_EQ(spec.n, c.n);
        EXPECT_EQ(spec.byteSize, 8 * c.n);
        EXPECT_GE(static_cast<int>(spec.bestComposition.size()), c.n);
        EXPECT_EQ(spec.GuessAt(c.n + 3), c.n + 3);  // the plain order
        EXPECT_EQ(spec.GuessAt(c.n + 4), -1);       // beyond the list
    }
}

TEST_F(PhaseStabilityTest, DisabledTestReportsStableAndLeavesTheTrialAlone)
{
    ConstantPackage pkg(2);
    pkg.SetGap(0, 1.5);  // would be unstable
    FlashFluid fluid(2, 0, 2);
    VapourOnly(fluid, {0.5, 0.5});
    FlashPhase trial(2, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
    trial.Composition() = {0.25, 0.75};
    trial.SetPhaseType(99);
    trial.SetPressure(1.0);

    PhaseStability tester;
    tester.Settings().Enabled = 0;
    EXPECT_EQ(tester.TestStability(pkg.access, fluid, trial, nullptr), 1);
    EXPECT_EQ(tester.TestStabilityFromTrial(pkg.access, fluid, trial, nullptr), 1);
    EXPECT_EQ(trial.Composition(), (std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(trial.PhaseType(), 99);
    EXPECT_EQ(trial.Pressure(), 1.0);
    EXPECT_EQ(pkg.lnPhi->evaluations, 0);

    tester.Settings().Enabled = 1;
    EXPECT_EQ(tester.TestStability(pkg.access, fluid, trial, nullptr), 0);
}

// A converged trial must clear 1 + q InstabilityTolerance, q = 0.001 for one
// or two compounds and 1 for more.
TEST_F(PhaseStabilityTest, ConvergedTrialMarginDependsOnTheCompoundCount)
{
    struct Case {
        int n;
        double margin;  // sum of W = 1 + margin x tolerance
        int expected;
    };
    for (const Case& c : {Case{1, 0.5, 0}, Case{2, 0.5, 0}, Case{2, 0.0005, 1}, Case{3, 0.5, 1}, Case{3, 2.0, 0}}) {
        ConstantPackage pkg(c.n);
        pkg.SetGap(0, 1.0 + c.margin * kTol);
        FlashFluid fluid(2, 0, c.n);
        VapourOnly(fluid, std::vector<double>(static_cast<size_t>(c.n), 1.0 / c.n));
        FlashPhase trial(c.n, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
        PhaseStability tester;
        tester.Settings().InstabilityTolerance = kTol;  // a host's margin
        StabTestSpec spec(c.n, kTol);
        EXPECT_EQ(tester.TestStability(pkg.access, fluid, trial, &spec), c.expected) << c.n << " " << c.margin;
        // Every converged trial is recorded, stable or not.
        EXPECT_EQ(spec.bestType, 1);
        if (c.expected == 0) {
            EXPECT_EQ(trial.PhaseType(), 1);
            const std::vector<double>& y = trial.Composition();
            EXPECT_NEAR(std::accumulate(y.begin(), y.end(), 0.0), 1.0, 1e-12);
            // Below the recording tolerance a sum is recorded as 1 at most.
            const double sum = 1.0 + c.margin * kTol;
            EXPECT_NEAR(spec.bestSum, sum >= 1.0 + kTol ? sum : 1.0, 1e-12);
        }
    }
}

// A trial that runs out of iterations looking unstable is kept for the end:
// the full test accepts it when its tangent-plane distance is negative, the
// test from a trial needs 1 + 100 x tolerance.
TEST_F(PhaseStabilityTest, UnconvergedTrialCountsThroughTheFallbackOnly)
{
    ConstantPackage pkg(2);
    pkg.SetGap(0, 1.0 + 4.0 * kTol);
    FlashFluid fluid(2, 0, 2);
    VapourOnly(fluid, {0.4, 0.6});
    FlashPhase trial(2, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
    PhaseStability tester;
    tester.Settings().MaxIterations = 1;
    tester.Settings().InstabilityTolerance = kTol;  // a host's margin

    EXPECT_EQ(tester.TestStability(pkg.access, fluid, trial, nullptr), 0);
    EXPECT_EQ(trial.PhaseType(), 1);
    EXPECT_NEAR(trial.Composition()[0], 0.4, 1e-12);
    EXPECT_GE(tester.GuessStore()->position, 0);

    EXPECT_EQ(tester.TestStabilityFromTrial(pkg.access, fluid, trial, nullptr), 1);

    // A margin below 3 x tolerance is never stored.
    pkg.SetGap(0, 1.0 + 2.0 * kTol);
    EXPECT_EQ(tester.TestStability(pkg.access, fluid, trial, nullptr), 1);
}

// Equimolar methane/n-heptane: a compressed liquid-like phase at 250 K and
// 3000 kPa that sheds a methane-rich phase whichever slot holds it; a
// superheated vapour at 400 K and 100 kPa.
TEST_F(PhaseStabilityTest, MethaneHeptaneIsUnstableColdAndCompressedStableHotAndExpanded)
{
    struct Case {
        double T, P;
        int referenceSlot;  // where the single phase sits
        int expected;
    };
    for (const Case& c : {Case{250.0, 3000.0, 2, 0}, Case{250.0, 3000.0, 3, 0}, Case{400.0, 100.0, 2, 1}}) {
        MethaneHeptane mh;
        const std::vector<double> z{0.5, 0.5};
        FlashFluid fluid(2, 0, 2);
        SetUpFluid(fluid, c.P, c.T, z, {{c.referenceSlot, 1.0, c.referenceSlot == 2 ? 0 : 1, z}});
        FlashPhase trial(2, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
        PhaseStability tester;
        StabTestSpec spec(2);
        const int result = tester.TestStability(mh.access, fluid, trial, &spec);
        EXPECT_EQ(result, c.expected) << c.T << " K, slot " << c.referenceSlot;
        if (result != 0) continue;
        EXPECT_GT(trial.Composition()[0], 0.9);
        EXPECT_NEAR(trial.Composition()[0] + trial.Composition()[1], 1.0, 1e-12);
        EXPECT_EQ(PhaseStability::LowerGibbsRoot(trial, mh.access, nullptr), 1);
        EXPECT_GT(spec.bestSum, 1.0 + kTol);
    }
}

TEST_F(PhaseStabilityTest, WilsonGuessesAreSkippedWithTwoPhasesUnlessRelaxed)
{
    for (long stabTest : {0L, 1L}) {
        FlashOptions().stabTest = stabTest;
        DebugLog log;
        ConstantPackage pkg(2);
        FlashFluid fluid(2, 0, 2);
        SetUpFluid(fluid, 1000.0, 300.0, {0.5, 0.5}, {{2, 0.5, 0, {0.7, 0.3}}, {3, 0.5, 1, {0.3, 0.7}}});
        FlashPhase trial(2, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
        PhaseStability tester(log.logger);
        EXPECT_EQ(tester.TestStability(pkg.access, fluid, trial, nullptr), 1);
        const std::string text = log.Text();
        const int expected = stabTest == 0 ? 1 : 0;
        EXPECT_EQ(Count(text, "Skip as eqm phase count >  1"), expected) << stabTest;
        EXPECT_EQ(Count(text, "Skip as eqm phase count > 1"), expected) << stabTest;
    }
}

TEST_F(PhaseStabilityTest, RequestListTriesIdealGasAndEveryPureCompound)
{
    DebugLog log;
    const int n = 3;
    ConstantPackage pkg(n);  // equal roots: stable, so every guess runs
    FlashFluid fluid(2, 0, n);
    SetUpFluid(fluid, 1000.0, 300.0, {0.2, 0.3, 0.5}, {{3, 1.0, 1, {0.2, 0.3, 0.5}}});
    FlashPhase trial(n, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
    StabTestSpec spec(n);
    spec.guesses.assign(static_cast<size_t>(spec.capacity), -1);
    for (int m = 0; m <= n; ++m) spec.guesses[static_cast<size_t>(m)] = m == 0 ? 2 : m + 3;  // 2, 4, .., n + 3

    PhaseStability tester(log.logger);
    EXPECT_EQ(tester.TestStability(pkg.access, fluid, trial, &spec), 1);
    const std::string text = log.Text();
    EXPECT_EQ(Count(text, "Init from Ideal Gas"), 1);
    EXPECT_EQ(Count(text, "Init from Pure Comp 0 = A"), 1);
    EXPECT_EQ(Count(text, "Init from Pure Comp 1 = B"), 1);
    EXPECT_EQ(Count(text, "Init from Pure Comp 2 = C"), 1);
    EXPECT_EQ(Count(text, "Skip as m = -5 is out of bound"), 3);
    EXPECT_EQ(Count(text, "Init from Wilson's Eqn"), 0);
    EXPECT_EQ(Count(text, "Init from Average Phase"), 0);
}

// A vapour trial found while no vapour is present skips the Gibbs-root
// check; with a vapour present the same trial is not the lower root.
TEST_F(PhaseStabilityTest, VapourTrialWithoutVapourSkipsTheGibbsRootCheck)
{
    FlashOptions().stabTest = 1;  // the Wilson guess also with two phases
    for (double vapourFraction : {0.0, 0.1}) {
        ConstantPackage pkg(2);
        pkg.lnPhi->vapour = {-std::log(1.2), -std::log(0.9)};  // sum of W 1.05, y != x
        pkg.lnPhi->anchor = {0.5, 0.5};  // liquid root far lower away from the reference
        FlashFluid fluid(2, 0, 2);
        SetUpFluid(fluid, 1000.0, 300.0, {0.5, 0.5},
                   {{2, vapourFraction, 0, {0.9, 0.1}}, {3, 1.0 - vapourFraction, 1, {0.5, 0.5}}});
        FlashPhase trial(2, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
        PhaseStability tester;
        const int expected = vapourFraction > 0.0 ? 1 : 0;
        EXPECT_EQ(tester.TestStability(pkg.access, fluid, trial, nullptr), expected) << vapourFraction;
        if (expected == 0) {
            EXPECT_EQ(trial.PhaseType(), 0);
            EXPECT_NEAR(trial.Composition()[0], 0.6 / 1.05, 1e-9);
            EXPECT_EQ(PhaseStability::LowerGibbsRoot(trial, pkg.access, nullptr), 0);
        }
    }
}

TEST_F(PhaseStabilityTest, StabTestAboveTwoShortensPlainStepsOfPureCompoundGuessesOnly)
{
    struct Case {
        long stabTest;
        const char* pureStep;
    };
    for (const Case& c : {Case{0, "effective lamda = 1"}, Case{3, "effective lamda = 0.5"},
                          Case{4, "effective lamda = 0.25"}}) {
        FlashOptions().stabTest = c.stabTest;
        DebugLog log;
        ConstantPackage pkg(2);
        FlashFluid fluid(2, 0, 2);
        VapourOnly(fluid, {0.5, 0.5});
        FlashPhase trial(2, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
        PhaseStability tester(log.logger);
        tester.TestStability(pkg.access, fluid, trial, nullptr);
        const std::string text = log.Text();
        const size_t inverse = text.find("Init from Inverse Wilson's Eqn");
        const size_t pure = text.find("Init from Pure Comp 0");
        ASSERT_NE(inverse, std::string::npos);
        ASSERT_NE(pure, std::string::npos);
        EXPECT_EQ(text.find("effective lamda = ", inverse), text.find("effective lamda = 1", inverse)) << c.stabTest;
        EXPECT_EQ(text.find("effective lamda = ", pure), text.find(c.pureStep, pure)) << c.stabTest;
    }
}

TEST_F(PhaseStabilityTest, ReactingPackageSkipsEveryGuess)
{
    DebugLog log;
    ConstantPackage pkg(2);
    pkg.SetGap(0, 1.5);
    pkg.lnPhi->SetReactive(true);
    pkg.lnPhi->reacted = {0.3, 0.7};  // the vapour reacts
    FlashFluid fluid(2, 0, 2);
    VapourOnly(fluid, {0.5, 0.5});
    FlashPhase trial(2, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
    PhaseStability tester(log.logger);
    EXPECT_EQ(tester.TestStability(pkg.access, fluid, trial, nullptr), 1);
    EXPECT_EQ(pkg.lnPhi->evaluations, 2);  // the reference and whether it reacts
    EXPECT_GE(Count(log.Text(), "Skip for reacting systems"), 1);
}

// A reacting package whose model leaves the one phase and the trials as they
// are (no reacted composition of its own): nothing reacts, and the trial of
// the other type, ln 1.5 below the phase's plane where its ln f is its G's
// derivative, is found. A vapour whose first ln phi is its own fraction (no
// G's derivative) keeps the reacting rule's answer: its plane is not its G's.
TEST_F(PhaseStabilityTest, UnreactedSinglePhaseIsTestedWhereItsPlaneIsItsGibbsEnergy)
{
    struct Case {
        int reference;  // type of the one phase
        double firstVapourSlope;
        int expected;
    };
    for (const Case& c : {Case{0, 0.0, 0}, Case{1, 0.0, 0}, Case{0, 1.0, 1}}) {
        ConstantPackage pkg(2);
        pkg.SetGap(c.reference, 1.5);
        pkg.lnPhi->SetReactive(true);
        pkg.lnPhi->firstVapourSlope = c.firstVapourSlope;
        FlashFluid fluid(2, 0, 2);
        SetUpFluid(fluid, 1000.0, 300.0, {0.5, 0.5}, {{2, 1.0, c.reference, {0.5, 0.5}}});
        FlashPhase trial(2, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
        PhaseStability tester;
        EXPECT_EQ(tester.TestStability(pkg.access, fluid, trial, nullptr), c.expected)
            << c.reference << " " << c.firstVapourSlope;
    }
}

// A one-phase verdict that rests on trials whose first step headed below the
// plane and then ran onto the reference is told apart from one whose trials
// never descended: the PH flash asks the PT flash only of the former. With
// the liquid root far lower away from the vapour's composition, every liquid
// trial's first step has a sum of W near e^100 and lands on the vapour.
TEST_F(PhaseStabilityTest, StableVerdictTellsWhetherADescendingTrialRanOntoTheReference)
{
    struct Case {
        const char* name;
        bool anchored;   // the liquid root far lower away from the reference
        double gap;      // sum of W of the liquid root's trial where not anchored
        int expected;
        bool lostDescent;
    };
    for (const Case& c : {Case{"equal roots", false, 1.0, 1, false}, Case{"anchored liquid", true, 1.0, 1, true},
                          Case{"unstable", false, 1.5, 0, false}}) {
        ConstantPackage pkg(2);
        pkg.SetGap(0, c.gap);
        if (c.anchored) pkg.lnPhi->anchor = {0.4, 0.6};
        FlashFluid fluid(2, 0, 2);
        VapourOnly(fluid, {0.4, 0.6});
        FlashPhase trial(2, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
        PhaseStability tester;
        EXPECT_EQ(tester.TestStability(pkg.access, fluid, trial, nullptr), c.expected) << c.name;
        EXPECT_EQ(tester.CoveredAfterLostDescent(*fluid.Phase(2)), c.lostDescent) << c.name;
        // Of another state the test says nothing.
        fluid.Phase(2)->SetTemperature(301.0);
        EXPECT_FALSE(tester.CoveredAfterLostDescent(*fluid.Phase(2))) << c.name;
        // Nor after a test that found nothing descend.
        if (!c.lostDescent) continue;
        pkg.lnPhi->anchor.clear();
        fluid.Phase(2)->SetTemperature(300.0);
        EXPECT_EQ(tester.TestStability(pkg.access, fluid, trial, nullptr), 1) << c.name;
        EXPECT_FALSE(tester.CoveredAfterLostDescent(*fluid.Phase(2))) << c.name;
    }
}

TEST_F(PhaseStabilityTest, LiquidWithLargestGibbsPrefersTheLaterOnATie)
{
    struct Case {
        std::vector<double> first, second;
        int expected;  // equilibrium index
    };
    for (const Case& c : {Case{{0.5, 0.5}, {0.9, 0.1}, 2}, Case{{0.9, 0.1}, {0.5, 0.5}, 1},
                          Case{{0.7, 0.3}, {0.7, 0.3}, 2}}) {
        ConstantPackage pkg(2);
        FlashFluid fluid(2, 0, 2);
        SetUpFluid(fluid, 1000.0, 300.0, {0.5, 0.5}, {{3, 0.5, 1, c.first}, {4, 0.5, 1, c.second}});
        FlashPhase trial(2, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
        PhaseStability tester;
        EXPECT_EQ(tester.LiquidWithLargestGibbs(fluid), PhaseStability::kNoSlot);  // no test on it yet
        tester.TestStability(pkg.access, fluid, trial, nullptr);
        EXPECT_EQ(tester.LiquidWithLargestGibbs(fluid), c.expected);
    }
}

TEST_F(PhaseStabilityTest, RequestedReferenceOutsideTheFluidIsNotTrusted)
{
    ConstantPackage pkg(2);
    pkg.SetGap(0, 1.5);
    FlashFluid fluid(2, 0, 2);
    VapourOnly(fluid, {0.5, 0.5});
    FlashPhase trial(2, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
    StabTestSpec spec(2);
    spec.referenceSlot = 40;
    PhaseStability tester;
    EXPECT_EQ(tester.TestStabilityFromTrial(pkg.access, fluid, trial, &spec), 0);
    EXPECT_EQ(tester.ReferenceSlot(), 2);  // chosen as without a request, and left readable
}

TEST_F(PhaseStabilityTest, RepeatedTestAllocatesNothingOfItsOwn)
{
    ConstantPackage pkg(3);
    pkg.SetGap(0, 1.2);
    FlashFluid fluid(2, 0, 3);
    VapourOnly(fluid, {0.2, 0.3, 0.5});
    FlashPhase trial(3, FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
    StabTestSpec spec(3);
    PhaseStability tester;
    ASSERT_EQ(tester.TestStability(pkg.access, fluid, trial, &spec), 0);
    const long before = tov::test::AllocationCount();
    for (int k = 0; k < 3; ++k) tester.TestStability(pkg.access, fluid, trial, &spec);
    EXPECT_EQ(tov::test::AllocationCount() - before, 0);
}

}  // namespace
