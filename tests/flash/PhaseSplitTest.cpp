/*
 * Checks how a feed is shared among phases from fixed K-values, by minimising an objective over
 * the phase fractions. SplitFluid puts the feed and K rows into a fluid, Setup binds a PhaseSplit
 * to it, and Solve or single steps then move the fractions. Results are read from the solver, from
 * the fluid's phases or from the caller's start array, so that array and the fluid must outlive
 * the solve. The cases cover start values, dropped and lumped phases, scaling, the event ring and
 * the trace.
 */
#include "flash/PhaseSplit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flash/FlashFluid.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPhase.h"
#include "support/TempLogFolder.h"

namespace {

// A fluid whose equilibrium phases carry the given K rows; w = 0 (the
// reference phase's work vector starts zero-filled).
struct SplitFluid {
    // Row k of K goes to slot kVapour + k, and the compound count comes from z, so each row must
    // hold no more values than z.
    SplitFluid(const std::vector<double>& z, const std::vector<std::vector<double>>& K)
        : fluid(static_cast<int>(K.size()), 0, static_cast<int>(z.size()))
    {
        fluid.Phase(FlashFluid::kFeed)->Composition() = z;
        for (size_t k = 0; k < K.size(); ++k) {
            FlashPhase* phase = fluid.Phase(static_cast<int>(k) + FlashFluid::kVapour);
            std::copy(K[k].begin(), K[k].end(), phase->K());
        }
        fluid.myEqmVLPhases = static_cast<int>(K.size());
        fluid.myRefPhase = FlashFluid::kFirstLiquid;
    }
    FlashPhase& Phase(int k) { return *fluid.Phase(k + FlashFluid::kVapour); }
    FlashFluid fluid;
};

TEST(PhaseSplit, TwoPhaseSplitMatchesRachfordRice)
{
    // K relative to the liquid (2, 0.5) with an equimolar feed splits in halves.
    SplitFluid f({0.5, 0.5}, {{2.0, 0.5}, {1.0, 1.0}});
    PhaseSplit split;
    // The start lies away from the answer, so the 0.5 read from this same array below shows that
    // Solve writes back to it.
    double fractions[2] = {0.9, 0.1};
    split.Setup(&f.fluid, 0, fractions, 2);
    split.Solve();
    EXPECT_EQ(split.ReturnCode(), 0);
    EXPECT_NEAR(fractions[0], 0.5, 1e-10);
    EXPECT_NEAR(fractions[1], 0.5, 1e-10);
    EXPECT_NEAR(f.Phase(0).Fraction(), 0.5, 1e-10);
    EXPECT_EQ(f.Phase(0).PresenceState(), FlashPhase::kPresentWhenFractionPositive);
    // With half the feed in each phase, x = 0.5 / (1 + 0.5 (2 - 1)) = 1/3, and y = 2x = 2/3.
    EXPECT_NEAR(f.Phase(1).Composition()[0], 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(f.Phase(0).Composition()[0], 2.0 / 3.0, 1e-9);
    const FlashEvent* newest = split.RingEntryFromNewest(0);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->kind, 4);
    EXPECT_LE(newest->value, 1e-14);
    EXPECT_EQ(newest->value2, -32767.0);
}

TEST(PhaseSplit, StartFractionsComeFromTheCallerElseOneOverNp)
{
    struct Case {
        int given;
        std::vector<double> expected;
    };
    // With one value given, the start is 0.7, 1/3, 1/3, which sums to about 1.37: Setup does not
    // normalise it.
    const Case cases[] = {{0, {1.0 / 3, 1.0 / 3, 1.0 / 3}}, {1, {0.7, 1.0 / 3, 1.0 / 3}}, {3, {0.7, 0.2, 0.1}}};
    for (const Case& c : cases) {
        SplitFluid f({0.5, 0.5}, {{2.0, 0.5}, {1.0, 1.0}, {0.5, 3.0}});
        double fractions[3] = {0.7, 0.2, 0.1};
        PhaseSplit split;
        split.Setup(&f.fluid, 0, c.given > 0 ? fractions : nullptr, c.given);
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(split.Fractions()[k], c.expected[k]) << c.given << " " << k;
    }
}

TEST(PhaseSplit, PhasesWithoutKArraysAreLeftOut)
{
    SplitFluid f({0.5, 0.5}, {{2.0, 0.5}, {1.0, 1.0}, {0.5, 3.0}});
    // The third phase keeps its K row but is still left out, because counting stops at this gap.
    f.Phase(1).SetKArrays(0);
    PhaseSplit split;
    split.Setup(&f.fluid, 0, nullptr, 0);
    EXPECT_EQ(split.PhaseCount(), 1) << "only the slots before the first without K take part";
}

TEST(PhaseSplit, PhaseThatWouldGoNegativeIsDroppedOntoZero)
{
    // The third phase's K-values are far below the others: it cannot exist.
    SplitFluid f({0.5, 0.5}, {{2.0, 0.5}, {1.0, 1.0}, {0.01, 0.01}});
    PhaseSplit split;
    split.Setup(&f.fluid, 0, nullptr, 0);
    split.Solve();
    EXPECT_EQ(split.ReturnCode(), 0);
    EXPECT_LT(split.ActiveFlag(2), 0);
    // Compared exactly, since a dropped phase is set to zero rather than converged towards it.
    EXPECT_EQ(f.Phase(2).Fraction(), 0.0);
    EXPECT_NEAR(f.Phase(0).Fraction(), 0.5, 1e-10);
    EXPECT_NEAR(f.Phase(1).Fraction(), 0.5, 1e-10);
}

TEST(PhaseSplit, LastActivePhaseIsNotDroppedButSwappedForTheMostWanted)
{
    SplitFluid f({0.5, 0.5}, {{1.0, 1.0}, {2.0, 0.5}});
    PhaseSplit split;
    double start[2] = {2.5, 0.0};
    split.Setup(&f.fluid, 0, start, 2);
    // Switching phase 1 off makes phase 0 the last active one. The steps are called singly so the
    // state right after one Newton step can be read.
    split.SetActiveFlag(1, -1);
    // From 2.5 the Newton step on beta - ln beta lands below zero.
    split.ObjectiveQ(split.Fractions());
    // At 2.5 the slope is 1 - 1/2.5 = 0.6 and the curvature 1/2.5^2 = 0.16, so the full step would
    // reach 2.5 - 3.75 = -1.25.
    split.EvaluateQ(split.Fractions());
    split.Gradient();
    split.NewtonStep();
    EXPECT_EQ(split.ActiveFlag(0), -1);
    EXPECT_EQ(split.Fractions()[0], 0.0);
    EXPECT_EQ(split.ActiveFlag(1), 2) << "restarted once";
    EXPECT_DOUBLE_EQ(split.Fractions()[1], 1.01);
}

TEST(PhaseSplit, IdenticalKRowsAreLumpedUnlessSingleCompound)
{
    struct Case {
        int singleCompound;
        int lumped;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{2, 0}}) {
        SplitFluid f({0.5, 0.5}, {{2.0, 0.5}, {1.0, 1.0}, {1.0, 1.0}});
        PhaseSplit split;
        split.Setup(&f.fluid, c.singleCompound, nullptr, 0);
        split.EvaluateQ(split.Fractions());
        split.BuildHessian();  // lumps as it goes
        if (c.lumped == 1) {
            EXPECT_EQ(split.ActiveFlag(1), -1);
            EXPECT_EQ(split.Fractions()[1], 0.0);
            // The lumped phase hands over its share: 1/3 + 1/3 = 2/3.
            EXPECT_DOUBLE_EQ(split.Fractions()[2], 2.0 / 3.0) << "the later phase takes a tie";
        } else {
            EXPECT_EQ(split.ActiveFlag(1), 1) << c.singleCompound;
            EXPECT_DOUBLE_EQ(split.Fractions()[2], 1.0 / 3.0);
        }
    }
    // A full solve after lumping leaves phases 0 and 2 as the plain two-phase case, half each,
    // with phase 1 at zero.
    SplitFluid f({0.5, 0.5}, {{2.0, 0.5}, {1.0, 1.0}, {1.0, 1.0}});
    PhaseSplit split;
    split.Setup(&f.fluid, 0, nullptr, 0);
    split.Solve();
    EXPECT_EQ(split.ReturnCode(), 0);
    EXPECT_NEAR(f.Phase(0).Fraction() + f.Phase(1).Fraction() + f.Phase(2).Fraction(), 1.0, 1e-10);
    EXPECT_NEAR(f.Phase(0).Fraction(), 0.5, 1e-10);
    EXPECT_EQ(f.Phase(1).Fraction(), 0.0);
}

TEST(PhaseSplit, ConvergedFractionsAreScaledToSumOne)
{
    // The optimum's fractions add up to sum z = 1.2.
    SplitFluid f({0.6, 0.6}, {{2.0, 0.5}, {1.0, 1.0}});
    // The unscaled optimum is 0.6 in each phase, and dividing by 1.2 gives 0.5.
    PhaseSplit split;
    split.Setup(&f.fluid, 0, nullptr, 0);
    split.Solve();
    EXPECT_EQ(split.ReturnCode(), 0);
    EXPECT_NEAR(f.Phase(0).Fraction(), 0.5, 1e-10);
    EXPECT_NEAR(f.Phase(1).Fraction(), 0.5, 1e-10);
}

TEST(PhaseSplit, SetupRefillsTheRingAndSizesOnlyGrow)
{
    SplitFluid f({0.5, 0.5}, {{2.0, 0.5}, {1.0, 1.0}});
    PhaseSplit split;
    split.Setup(&f.fluid, 0, nullptr, 0);
    EXPECT_EQ(split.Residual(), 1e10);
    for (int i = 0; i < PhaseSplit::kRingLength; ++i) {
        const FlashEvent* e = split.RingEntryFromNewest(i);
        ASSERT_NE(e, nullptr);
        // The filler runs from -10 in the oldest entry to -10 x kRingLength in the newest, so the
        // order can be checked before any solve.
        EXPECT_EQ(e->value3, -10.0 * (PhaseSplit::kRingLength - i));
        EXPECT_EQ(e->value, 0.0);
    }
    EXPECT_EQ(split.RingEntryFromNewest(PhaseSplit::kRingLength), nullptr);
    split.SetSizes(2, 1);
    EXPECT_EQ(split.PhaseCount(), 1);
    EXPECT_NE(split.HessianRow(0), nullptr);
    // A row beyond the current phase count reads as null, even though the Setup above ran with two
    // phases.
    EXPECT_EQ(split.HessianRow(1), nullptr);
}

TEST(PhaseSplit, DebugTraceLeavesTheResult)
{
    tov::test::TempLogFolder logs(kOrdinaryLogger);
    SetLoggerLevels(kLogDebug, kOrdinaryLogger);
    SplitFluid f({0.5, 0.5}, {{2.0, 0.5}, {1.0, 1.0}, {1.0, 1.0}});
    PhaseSplit split;
    split.Setup(&f.fluid, 0, nullptr, 0);
    split.Solve();
    // The level belongs to the logger kind, not to this solver, so it is put back before the
    // checks to keep later tests untraced.
    SetLoggerLevels(0, kOrdinaryLogger);
    EXPECT_EQ(split.ReturnCode(), 0);
    EXPECT_NEAR(f.Phase(0).Fraction(), 0.5, 1e-10);
    const std::string text = logs.Read(Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.PhaseSplit"));
    EXPECT_NE(text.find("start PhaseSplit::Solve"), std::string::npos);
    // The message numbers phases from zero, so 1 and 2 are the two identical K rows.
    EXPECT_NE(text.find("*** Trivial K-values between phases 1 and 2, lump the 2 phases as one"), std::string::npos);
}

// Setup must leave a phase count of zero, and Solve must then return without touching a fluid.
TEST(PhaseSplit, NullFluidSplitsNothing)
{
    PhaseSplit split;
    split.Setup(nullptr, 0, nullptr, 0);
    split.Solve();
    EXPECT_EQ(split.PhaseCount(), 0);
}

}  // namespace
