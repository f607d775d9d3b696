/*
 * Checks the bookkeeping that keeps a flash's phase slots consistent: event logs, starting
 * K-values, lumping of equal phases, room for an incipient phase and the order of the slots. Most
 * cases fill a fluid by hand, point a PhaseBookkeeper at a package access, call one method and
 * read the slots back. Where stability matters, a tester and a return code are wired in too,
 * before the call. Slot 2 is the vapour and the liquids start at slot 3; myRefPhase holds a slot
 * number, while fraction arrays and liquid ranks count from 0 at slot 2. Whenever a phase moves,
 * its composition, fraction, type and the reference must move together.
 */
#include "flash/PhaseBookkeeping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flash/FlashSettings.h"
#include "flash/PhaseStability.h"
#include "flash/StabilityTestSupport.h"
#include "models/water/WaterAuxiliary.h"

namespace {

using stabtest::ConstantPackage;
using stabtest::MethaneHeptane;
using stabtest::SetUpFluid;

constexpr int kMassDensity = 3;

class PhaseBookkeepingTest : public ::testing::Test {
protected:
    // One case changes the global acceptMinus2 option, so the options are put back after every
    // test.
    void TearDown() override { ResetFlashOptionsForTesting(); }
    // Writes the density straight into the slot's record, so a test chooses the value and no
    // package model has to produce it.
    static void Density(FlashFluid& fluid, int slot, double rho)
    {
        fluid.Phase(slot)->StoreCalculatedValue(kMassDensity, rho, 1);
    }
};

// Hands back a fixed incipient phase and counts its calls.
class FixedOutcomeTester : public PhaseStability {
public:
    // Only the type and the composition of the trial phase are filled in, which lets a test choose
    // what is found and check just where it goes. The composition has two entries, so the fluids
    // must have two compounds.
    int TestStability(FlashPkgAccess&, FlashFluid&, FlashPhase& trial, StabTestSpec*) override
    {
        ++calls;
        trial.SetPhaseType(type);
        trial.Composition() = composition;
        return 0;
    }
    int type = 1;
    std::vector<double> composition{0.1, 0.9};
    // Lets a test prove that the tester was not asked at all.
    int calls = 0;
};

TEST_F(PhaseBookkeepingTest, EventListDoublesAndFindsTheLatestOfAKind)
{
    FlashEventList events;
    EXPECT_EQ(events.Capacity(), 10);
    EXPECT_EQ(events.FindLast(FlashEventList::kVapourToEmptyLiquid), nullptr);
    // The eleventh entry exceeds the capacity of 10 and doubles it to 20. Kinds alternate with i,
    // so the latest of kind 0 is i = 10 and the latest of kind 1 is i = 9.
    for (int i = 0; i < 11; ++i) events.Add(i % 2, i);
    EXPECT_EQ(events.Capacity(), 20);
    EXPECT_EQ(events.FindLast(0)->value, 10.0);
    EXPECT_EQ(events.FindLast(1)->value, 9.0);
    // The second value was not passed to Add and reads as its default, -32767.
    EXPECT_EQ(events.FindLast(1)->value2, -32767.0);
}

TEST_F(PhaseBookkeepingTest, EventRingStartsNumberedAndWraps)
{
    FlashEventRing ring(3);
    // Position names the entry written last and is -1 before the first push. The entries already
    // exist by then, with their own index as value.
    EXPECT_EQ(ring.Position(), -1);
    EXPECT_EQ(ring.At(2)->kind, 4);
    EXPECT_EQ(ring.At(2)->value, 2.0);
    EXPECT_EQ(ring.At(3), nullptr);
    // Pushes 10, 11, 12 and 13 into three places: the fourth overwrites index 0, and index 2 still
    // holds 12.
    for (int i = 0; i < 4; ++i) ring.Push({7, 10.0 + i});
    EXPECT_EQ(ring.Position(), 0);
    EXPECT_EQ(ring.At(0)->value, 13.0);
    EXPECT_EQ(ring.At(2)->value, 12.0);
    FlashEventRing empty(0);
    empty.Push({7, 1.0});  // nothing to write into
    EXPECT_EQ(empty.Position(), -1);
}

TEST_F(PhaseBookkeepingTest, StatePointKeepsRowsWhenResizedAndGrowsInTens)
{
    FlashStatePoint point(2);
    EXPECT_EQ(point.Rows(), 20);
    const double x[] = {0.25, 0.75};
    // Stored while there are two columns, so that the following Resize has something to preserve;
    // the third column it adds must read as not set.
    ASSERT_TRUE(point.StorePhase(1, 0.4, x, 2));
    point.Resize(3);
    EXPECT_EQ(point.Composition(1)[0], 0.25);
    EXPECT_EQ(point.Composition(1)[1], 0.75);
    EXPECT_EQ(point.Composition(1)[2], kNotSetValue);
    EXPECT_EQ(point.Fraction(1), 0.4);
    // Row 25 lies beyond the 20 rows and makes the table grow by ten, not just up to row 25. Index
    // 30 is then one past the end and gives null, and a negative row is refused.
    EXPECT_TRUE(point.StorePhase(25, 0.1, x, 2));
    EXPECT_EQ(point.Rows(), 30);
    EXPECT_EQ(point.Composition(30), nullptr);
    EXPECT_FALSE(point.StorePhase(-1, 0.1, x, 2));
}

TEST_F(PhaseBookkeepingTest, SmallTestsUseTheirBoundsInclusively)
{
    const double K[] = {1.1, 0.9, 1.0};
    const double x[] = {0.5, 0.5, 0.0};
    // The largest distance of K from 1 is 0.1. The small addition to the bound absorbs the
    // rounding in 1.1 - 1.
    EXPECT_EQ(AreKValuesTrivial(0.1 + 1e-12, 3, K), 1);
    EXPECT_EQ(AreKValuesTrivial(0.09, 3, K), 0);
    const double a[] = {0.3, 0.7}, b[] = {0.30001, 0.69999};
    // The compositions differ by 1e-5 in each compound, inside 2e-5 and outside 5e-6.
    EXPECT_EQ(CompositionsWithin(2e-5, 2, a, b), 1);
    EXPECT_EQ(CompositionsWithin(5e-6, 2, a, b), 0);
    int counted = 0;
    EXPECT_NEAR(TrivialKMeasure(3, counted, x, K), 0.1, 1e-12);  // the trace compound is left out
    EXPECT_EQ(counted, 2);
    int largest = -1;
    EXPECT_NEAR(PhaseCompositionDistance(a, b, nullptr, 2, largest, 1e-10), 1e-5, 1e-12);
    EXPECT_GE(largest, 0);
}

TEST_F(PhaseBookkeepingTest, MostMixedLiquidsRanksBySmallestLargestFraction)
{
    FlashFluid fluid(3, 0, 2);
    SetUpFluid(fluid, 1000.0, 300.0, {0.5, 0.5},
               {{2, 0.2, 0, {0.9, 0.1}}, {3, 0.3, 1, {0.6, 0.4}}, {4, 0.0, 1, {0.5, 0.5}}, {5, 0.5, 1, {0.2, 0.8}}});
    int first = -1, second = -1;
    // Largest fractions are 0.9 in slot 2, 0.6 in slot 3 and 0.8 in slot 5, so slot 3 is the most
    // evenly mixed and slot 5 comes second. The results are slot - 2.
    EXPECT_EQ(MostMixedLiquids(fluid, 4, first, second), 2);
    EXPECT_EQ(first, 1);   // slot 3; the empty slot 4 does not count
    EXPECT_EQ(second, 3);  // slot 5
    // With a count of 1 only slot 2 is looked at, and it is then the one result.
    EXPECT_EQ(MostMixedLiquids(fluid, 1, first, second), 1);
    EXPECT_EQ(first, 0);
}

TEST_F(PhaseBookkeepingTest, WilsonKValuesTreatWaterAndDissolvedCarbonDioxide)
{
    struct Case {
        double water;
        bool co2Correlation;
    };
    const double P = 1000.0, T = 300.0;
    // The two water contents lie on either side of the switch: 0.6 selects the correlation for
    // dissolved carbon dioxide, while exactly 0.5 still uses Wilson.
    for (const Case& c : {Case{0.6, true}, Case{0.5, false}}) {
        prtest::Package pr;
        const int water = pr.Add(prtest::kWater);
        const int co2 = pr.Add(prtest::kCO2);
        const int methane = pr.Add(prtest::kMethane);
        const int nitrogen = pr.Add(prtest::kNitrogen);
        FlashPkgAccess access(&pr.package);
        PhaseBookkeeper b;
        b.access = &access;
        FlashPhase liquid(4, FlashPhase::kInternalObjectId, "Internal", 0);
        FlashPhase vapour(4, FlashPhase::kInternalObjectId, "Internal", 0);
        // The methane fraction fills the list up to 1. Nitrogen gets zero on purpose, to show that
        // a compound not in the list keeps K = 1.
        const double list[] = {c.water, 0.1, 1.0 - c.water - 0.1, 0.0};
        b.InitKFromWilson(1, list, P, T, liquid, vapour);

        const double wilsonCO2 = (7383.0 / P) * std::exp(5.42 * (1.0 - 304.21 / T));
        // The branches are far apart, so a wrong choice cannot pass: the correlation gives
        // exp(5.013), about 150, and Wilson about 6.84 at the same P and T.
        const double expectedCO2 = c.co2Correlation ? std::exp(20.057 - 2440.98 / 300.0 - std::log(1000.0)) : wilsonCO2;
        EXPECT_NEAR(vapour.K()[co2], expectedCO2, 1e-12 * expectedCO2) << c.water;
        EXPECT_NEAR(vapour.LnK()[co2], std::log(expectedCO2), 1e-12);
        // Water takes its K from its own vapour pressure over P, whichever branch carbon dioxide
        // takes.
        EXPECT_NEAR(vapour.K()[water], WaterVapourPressure(T) / P, 1e-15);
        EXPECT_NEAR(vapour.K()[methane], (4599.2 / P) * std::exp(5.42 * (1.0 - 190.564 / T)), 1e-9);
        EXPECT_EQ(vapour.K()[nitrogen], 1.0);  // absent from the list
        // The liquid is the phase the K-values refer to, so its K is 1 and its ln K is 0 for every
        // compound.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(liquid.K()[i], 1.0);
            EXPECT_EQ(liquid.LnK()[i], 0.0);
        }
    }
}

TEST_F(PhaseBookkeepingTest, LumpsOnlyEqualLiquidsOrEqualDensities)
{
    struct Case {
        const char* what;
        int firstSlot;
        std::vector<double> second;  // composition of slot 4 (slot 3 or 2 holds {0.3, 0.7})
        double secondDensity;
        int lumps;
    };
    // The first pair differs by 5e-6 and the second by 2e-5, on either side of the bound for
    // liquids. The third has equal compositions, but a vapour and a liquid at 700 and 707 are not
    // taken for the same phase.
    const std::vector<Case> cases{
        {"liquids within 1e-5", 3, {0.300005, 0.699995}, 700.0, 1},
        {"liquids 2e-5 apart", 3, {0.30002, 0.69998}, 700.0, 0},
        {"vapour, liquid 1 % apart in density", 2, {0.3, 0.7}, 707.0, 0},
    };
    for (const Case& c : cases) {
        ConstantPackage pkg(2);
        FlashFluid fluid(2, 0, 2);
        const int firstType = c.firstSlot == 2 ? 0 : 1;
        SetUpFluid(fluid, 1000.0, 300.0, {0.3, 0.7},
                   {{c.firstSlot, 0.3, firstType, {0.3, 0.7}}, {4, 0.2, 1, c.second}});
        Density(fluid, c.firstSlot, 700.0);
        Density(fluid, 4, c.secondDensity);
        // The caller's own array of fractions, indexed by slot - 2. Lumping has to change it along
        // with the fluid, or the two would disagree about the amounts.
        double fractions[] = {0.0, 0.0, 0.0};
        fractions[c.firstSlot - 2] = 0.3;
        fractions[2] = 0.2;
        PhaseBookkeeper b;
        b.access = &pkg.access;
        EXPECT_EQ(b.LumpSimilarPhases(fluid, fractions, 1), c.lumps) << c.what;
        if (c.lumps == 1) {
            EXPECT_DOUBLE_EQ(fluid.Phase(3)->Fraction(), 0.5);
            EXPECT_EQ(fluid.Phase(4)->Fraction(), 0.0);
            // The mean is weighted by amount: (0.3 * 0.3 + 0.2 * 0.300005) / 0.5 = 0.300002. The
            // lower slot keeps the phase and slot 4 is emptied.
            EXPECT_NEAR(fluid.Phase(3)->Composition()[0], 0.300002, 1e-12);
            EXPECT_DOUBLE_EQ(fractions[1], 0.5);
            EXPECT_EQ(fractions[2], 0.0);
        } else {
            EXPECT_EQ(fluid.Phase(4)->Fraction(), 0.2) << c.what;
            EXPECT_EQ(fractions[2], 0.2);
        }
    }
}

TEST_F(PhaseBookkeepingTest, EqualVapourAndLiquidLumpIntoTheOneTheInputFavoured)
{
    ConstantPackage pkg(2);
    FlashFluid fluid(2, 0, 2);
    SetUpFluid(fluid, 1000.0, 300.0, {0.3, 0.7}, {{2, 0.3, 0, {0.3, 0.7}}, {3, 0.2, 1, {0.3, 0.7}}});
    Density(fluid, 2, 700.0);
    // 700 and 700.2 differ by about 0.03 %, close enough for a vapour and a liquid of equal
    // composition to count as one.
    Density(fluid, 3, 700.2);
    FlashFluid input(2, 0, 2);
    // The input had 0.9 liquid against 0.1 vapour, so the liquid slot must survive with 0.3 + 0.2
    // = 0.5. Without this copy the bookkeeper could not know which side was favoured.
    SetUpFluid(input, 1000.0, 300.0, {0.3, 0.7}, {{2, 0.1, 0, {0.3, 0.7}}, {3, 0.9, 1, {0.3, 0.7}}});
    PhaseBookkeeper b;
    b.access = &pkg.access;
    b.inputCopy = &input;
    // The fractions array may be null, in which case only the fluid is updated.
    EXPECT_EQ(b.LumpSimilarPhases(fluid, nullptr, 0), 1);
    EXPECT_EQ(fluid.Phase(2)->Fraction(), 0.0);
    EXPECT_DOUBLE_EQ(fluid.Phase(3)->Fraction(), 0.5);

    // A single-compound feed is never lumped.
    ConstantPackage one(1);
    FlashFluid pure(2, 0, 1);
    // With one compound every composition is {1.0}, so equality says nothing about the phases
    // being the same.
    SetUpFluid(pure, 1000.0, 300.0, {1.0}, {{3, 0.3, 1, {1.0}}, {4, 0.7, 1, {1.0}}});
    b.access = &one.access;
    b.inputCopy = nullptr;
    EXPECT_EQ(b.LumpSimilarPhases(pure, nullptr, 1), 0);
}

TEST_F(PhaseBookkeepingTest, UnstableLiquidWithoutRoomLeavesTheFluidAsItWas)
{
    for (int acceptMinus2 : {0, 1}) {
        // The option decides whether the missing room is reported: with 0 the return code becomes
        // -2, with 1 it is left alone.
        FlashOptions().acceptMinus2 = acceptMinus2;
        ConstantPackage pkg(2);
        FlashFluid fluid(2, 0, 2);
        // Two liquid slots are all this fluid has, and each of slots 2 to 4 carries an amount, so
        // the new liquid has nowhere to go.
        SetUpFluid(fluid, 1000.0, 300.0, {0.5, 0.5},
                   {{2, 0.2, 0, {0.9, 0.1}}, {3, 0.4, 1, {0.5, 0.5}}, {4, 0.4, 1, {0.3, 0.7}}});
        fluid.myRefPhase = 3;
        FixedOutcomeTester tester;
        // 5 is an arbitrary start value, so an untouched code can be told from one that was set to
        // 0.
        int code = 5;
        PhaseBookkeeper b;
        b.access = &pkg.access;
        b.tester = &tester;
        b.returnCode = &code;
        int replace = 0;
        EXPECT_EQ(b.IsStableFluid(fluid, replace), PhaseStability::kNoSlot);
        EXPECT_EQ(code, acceptMinus2 ? 5 : -2);
        EXPECT_EQ(b.newPhaseSlot, PhaseStability::kNoSlot);
        EXPECT_EQ(fluid.myEqmVLPhases, 3);
        // Trying to find a place must not leave traces: compositions, fractions and the number of
        // equilibrium phases are still those of the input.
        EXPECT_EQ(fluid.Phase(3)->Composition(), (std::vector<double>{0.5, 0.5}));
        EXPECT_EQ(fluid.Phase(4)->Composition(), (std::vector<double>{0.3, 0.7}));
        EXPECT_EQ(fluid.Phase(4)->Fraction(), 0.4);
    }
}

TEST_F(PhaseBookkeepingTest, PlacesTheIncipientPhaseInTheSlotItBelongsTo)
{
    struct Case {
        const char* what;
        int trialType;
        double vapourFraction;
        double firstLiquidFraction;
        int eqmBefore;
        int receiving;
        int eqmAfter;
    };
    const std::vector<Case> cases{
        // an unstable vapour while a vapour is present and slot 3 is empty:
        // the old vapour moves to slot 3 as a liquid
        {"vapour over vapour", 0, 0.6, 0.0, 1, 2, 2},
        // an unstable liquid with a free liquid slot inside the equilibrium
        {"liquid into free slot", 1, 0.6, 0.0, 2, 3, 2},
        // an unstable liquid with every used slot taken: the next slot joins
        {"liquid into next slot", 1, 0.6, 0.4, 2, 4, 3},
    };
    for (const Case& c : cases) {
        ConstantPackage pkg(2);
        FlashFluid fluid(2, 0, 2);
        SetUpFluid(fluid, 1000.0, 300.0, {0.5, 0.5},
                   {{2, c.vapourFraction, 0, {0.8, 0.2}}, {3, c.firstLiquidFraction, 1, {0.4, 0.6}}});
        // Set after SetUpFluid, so that the case decides how many slots take part. In the first
        // case slot 3 exists but is not in the equilibrium, and the count has to rise from 1 to 2.
        fluid.myEqmVLPhases = c.eqmBefore;
        fluid.myRefPhase = 2;
        FixedOutcomeTester tester;
        tester.type = c.trialType;
        int code = 0;
        PhaseBookkeeper b;
        b.access = &pkg.access;
        b.tester = &tester;
        b.returnCode = &code;
        int replace = 0;
        EXPECT_EQ(b.IsStableFluid(fluid, replace), c.receiving) << c.what;
        // -2 goes with a phase that was placed just as with one that found no room above, so only
        // the returned slot tells these two apart.
        EXPECT_EQ(code, -2);
        EXPECT_EQ(fluid.myEqmVLPhases, c.eqmAfter) << c.what;
        const FlashPhase& placed = *fluid.Phase(c.receiving);
        EXPECT_EQ(placed.Composition(), tester.composition) << c.what;
        EXPECT_EQ(placed.PhaseType(), c.trialType);
        // The new phase enters with no amount; how much of it forms is not known from the
        // stability test.
        EXPECT_EQ(placed.Fraction(), 0.0);
        if (c.trialType == 0) {
            const FlashPhase& moved = *fluid.Phase(3);
            EXPECT_EQ(moved.Composition(), (std::vector<double>{0.8, 0.2}));
            EXPECT_EQ(moved.Fraction(), 0.6);
            EXPECT_EQ(moved.PhaseType(), 1);
        }
    }
}

TEST_F(PhaseBookkeepingTest, StabilityModeZeroReportsStableWithoutTesting)
{
    ConstantPackage pkg(2);
    FlashFluid fluid(2, 0, 2);
    SetUpFluid(fluid, 1000.0, 300.0, {0.5, 0.5}, {{2, 1.0, 0, {0.5, 0.5}}});
    FixedOutcomeTester tester;
    int code = 0;
    PhaseBookkeeper b;
    b.access = &pkg.access;
    b.tester = &tester;
    b.returnCode = &code;
    // Mode 0 comes before everything else: the tester stays uncalled and the return code is not
    // written, though both are wired in.
    b.stabilityMode = 0;
    int replace = 1;
    EXPECT_EQ(b.IsStableFluid(fluid, replace), PhaseStability::kNoSlot);
    EXPECT_EQ(b.IsStableFluidSimple(fluid), PhaseStability::kNoSlot);
    EXPECT_EQ(tester.calls, 0);
    EXPECT_EQ(code, 0);
}

TEST_F(PhaseBookkeepingTest, SortsPresentLiquidsByDensityAndTheReferenceFollows)
{
    FlashFluid fluid(3, 0, 2);
    SetUpFluid(fluid, 1000.0, 300.0, {0.5, 0.5},
               {{3, 0.2, 1, {0.1, 0.9}}, {4, 0.3, 1, {0.5, 0.5}}, {5, 0.5, 1, {0.9, 0.1}}});
    Density(fluid, 3, 800.0);
    Density(fluid, 4, 600.0);
    Density(fluid, 5, 700.0);
    // The reference starts at the heaviest liquid, so that sorting has to move it.
    fluid.myRefPhase = 3;
    // No package is attached, so the densities have to come from the values stored above.
    FlashPkgAccess access;
    // Order 800, 600, 700 becomes 600, 700, 800, lightest first. The phase from slot 3 ends in
    // slot 5 with its composition and fraction, and myRefPhase changes from 3 to 5. The return
    // value says whether anything moved, hence 0 on the second call.
    EXPECT_EQ(fluid.SortLiquidPhases(access), 1);
    EXPECT_EQ(fluid.Phase(3)->Record(kMassDensity)->GetDouble(), 600.0);
    EXPECT_EQ(fluid.Phase(4)->Record(kMassDensity)->GetDouble(), 700.0);
    EXPECT_EQ(fluid.Phase(5)->Record(kMassDensity)->GetDouble(), 800.0);
    EXPECT_EQ(fluid.Phase(5)->Composition(), (std::vector<double>{0.1, 0.9}));
    EXPECT_EQ(fluid.Phase(5)->Fraction(), 0.2);
    EXPECT_EQ(fluid.myRefPhase, 5);
    EXPECT_EQ(fluid.SortLiquidPhases(access), 0);
}

TEST_F(PhaseBookkeepingTest, TrivialSolutionNeedsNearlyEqualPhasesOfAMixture)
{
    struct Case {
        std::vector<double> z, y, x;
        int expected;
    };
    // In the third case the phases differ by 2e-5 and the bound is 0.01 * 0.001 = 1e-5, so they
    // count as different. In the last one the phases are identical, yet a pure feed is not a
    // mixture and gives 0.
    for (const Case& c : {Case{{0.5, 0.5}, {0.5, 0.5}, {0.50001, 0.49999}, 1},
                          Case{{0.5, 0.5}, {0.5, 0.5}, {0.5002, 0.4998}, 0},
                          // the bound shrinks with the largest feed fraction: 0.01 (1 - 0.999)
                          Case{{0.999, 0.001}, {0.999, 0.001}, {0.99902, 0.00098}, 0},
                          Case{{1.0, 0.0}, {1.0, 0.0}, {1.0, 0.0}, 0}}) {
        ConstantPackage pkg(2);
        FlashFluid fluid(1, 0, 2);
        SetUpFluid(fluid, 1000.0, 300.0, c.z, {{2, 0.5, 0, c.y}, {3, 0.5, 1, c.x}});
        PhaseBookkeeper b;
        b.access = &pkg.access;
        EXPECT_EQ(b.IsTrivialSolution(fluid), c.expected) << c.x[0];
    }
}

// Equimolar methane/n-heptane split at 250 K and 3000 kPa into a
// methane-rich vapour and a heptane-rich liquid, placed the wrong way round.
TEST_F(PhaseBookkeepingTest, ArrangeKeepsTheVapourSlotForTheVapour)
{
    const std::vector<double> vapourLike{0.99, 0.01}, liquidLike{0.3, 0.7};
    struct Case {
        double secondFraction;  // of slot 3
        std::vector<double> second;
        int eventKind;
        double eventValue;
    };
    // In the first case slot 3 holds a vapour-like phase, so the two slots change places. In the
    // second slot 3 is empty, so the liquid moves there and leaves the vapour slot without an
    // amount. Each route logs its own event, and both must end with the heptane-rich phase in slot
    // 3.
    for (const Case& c : {Case{0.4, vapourLike, FlashEventList::kVapourLikeMoved, 2.0},
                          Case{0.0, liquidLike, FlashEventList::kVapourToEmptyLiquid, 3.0}}) {
        MethaneHeptane mh;
        FlashFluid fluid(2, 0, 2);
        SetUpFluid(fluid, 3000.0, 250.0, {0.5, 0.5}, {{2, 0.6, 0, liquidLike}, {3, c.secondFraction, 1, c.second}});
        fluid.myEqmVLPhases = 2;
        fluid.myRefPhase = 2;
        PhaseBookkeeper b;
        b.access = &mh.access;
        b.ArrangePhases(fluid, 2);
        const FlashEvent* event = b.Events().FindLast(c.eventKind);
        ASSERT_NE(event, nullptr) << c.secondFraction;
        EXPECT_EQ(event->value, c.eventValue);
        EXPECT_EQ(fluid.Phase(3)->Composition(), liquidLike);
        EXPECT_EQ(fluid.Phase(3)->Fraction(), 0.6);
        EXPECT_EQ(fluid.Phase(3)->PhaseType(), 1);
        EXPECT_EQ(fluid.Phase(2)->PhaseType(), 0);
        EXPECT_EQ(fluid.myRefPhase, 3);  // the reference follows its phase
    }
}

TEST_F(PhaseBookkeepingTest, FullLiquidsTakeBackTheLiquidThatWasMovedOutOfTheVapourSlot)
{
    ConstantPackage pkg(2);
    // One liquid slot only, and slot 3 takes the whole amount, so a new liquid fits in only if
    // slot 3 can be vacated.
    FlashFluid fluid(1, 0, 2);
    SetUpFluid(fluid, 1000.0, 300.0, {0.5, 0.5}, {{2, 0.0, 0, {0.8, 0.2}}, {3, 1.0, 1, {0.4, 0.6}}});
    fluid.myRefPhase = 3;
    FixedOutcomeTester tester;
    int code = 0;
    PhaseBookkeeper b;
    b.access = &pkg.access;
    b.tester = &tester;
    b.returnCode = &code;
    // Logged by hand, as ArrangePhases does when it moves a liquid from the vapour slot to slot 3.
    // This record is what tells IsStableFluid that the move can be undone.
    b.Events().Add(FlashEventList::kVapourToEmptyLiquid, 3.0);
    int replace = 0;
    EXPECT_EQ(b.IsStableFluid(fluid, replace), 3);
    // The exchange is undone: the liquid is back in the vapour slot as a
    // vapour, the reference went with it, and slot 3 holds the new liquid.
    EXPECT_EQ(fluid.Phase(2)->Composition(), (std::vector<double>{0.4, 0.6}));
    EXPECT_EQ(fluid.Phase(2)->PhaseType(), 0);
    EXPECT_EQ(fluid.Phase(2)->Fraction(), 1.0);
    EXPECT_EQ(fluid.myRefPhase, 2);
    EXPECT_EQ(fluid.Phase(3)->Composition(), tester.composition);
    EXPECT_EQ(fluid.Phase(3)->PhaseType(), 1);
}

TEST_F(PhaseBookkeepingTest, KValuesFromLnPhiAreAgainstTheReferenceForFeedCompoundsOnly)
{
    ConstantPackage pkg(3);
    pkg.lnPhi->vapour = {0.5, -1.0, 2.0};
    pkg.lnPhi->liquid = {-0.5, 0.0, 1.0};
    FlashFluid fluid(1, 0, 3);
    SetUpFluid(fluid, 1000.0, 300.0, {0.6, 0.4, 0.0}, {{2, 0.5, 0, {0.7, 0.3, 0.0}}, {3, 0.5, 1, {0.5, 0.5, 0.0}}});
    fluid.myRefPhase = 3;
    PhaseBookkeeper b;
    b.access = &pkg.access;
    // ln K is ln phi of the reference minus ln phi of the phase: -0.5 - 0.5 = -1 for the first
    // compound and 0 - (-1) = 1 for the second. The third would give 1 - 2 = -1, but its feed
    // fraction is zero, so K stays 1.
    b.KValuesFromLnPhi(2, fluid, 1000.0, 300.0);
    const double* K = fluid.Phase(2)->K();
    const double* lnK = fluid.Phase(2)->LnK();
    EXPECT_NEAR(K[0], std::exp(-1.0), 1e-15);
    EXPECT_NEAR(lnK[1], 1.0, 1e-15);
    EXPECT_EQ(K[2], 1.0);  // not in the feed
    EXPECT_EQ(lnK[2], 0.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fluid.Phase(3)->K()[i], 1.0);
        EXPECT_EQ(fluid.Phase(3)->LnK()[i], 0.0);
    }
}

TEST_F(PhaseBookkeepingTest, SuppliedCompositionsMakeTheBestMixedLiquidTheReference)
{
    ConstantPackage pkg(2);
    FlashFluid fluid(2, 0, 2);
    SetUpFluid(fluid, 1000.0, 300.0, {0.5, 0.5},
               {{2, 0.2, 0, {0.9, 0.1}}, {3, 0.4, 1, {0.2, 0.8}}, {4, 0.4, 1, {0.45, 0.55}}});
    PhaseBookkeeper b;
    b.access = &pkg.access;
    // Selects the compositions already in the slots as the source of K. Slot 4 has the smaller
    // largest fraction, 0.55 against 0.8 in slot 3, so it becomes the reference and every K is a
    // fraction divided by the one in slot 4.
    b.initFlags = 2;
    EXPECT_EQ(b.InitKFromPhases(fluid, nullptr, 300.0, 1000.0), 1);
    EXPECT_EQ(fluid.myRefPhase, 4);
    EXPECT_NEAR(fluid.Phase(2)->K()[0], 0.9 / 0.45, 1e-12);
    EXPECT_NEAR(fluid.Phase(3)->LnK()[1], std::log(0.8 / 0.55), 1e-12);
    EXPECT_EQ(fluid.Phase(4)->K()[1], 1.0);

    // Without the flag: Wilson K for the vapour against slot 3, and the
    // further liquid seeded by the compound of smallest vapour K.
    b.initFlags = 0;
    EXPECT_EQ(b.InitKFromPhases(fluid, nullptr, 300.0, 1000.0), 0);
    EXPECT_EQ(fluid.myRefPhase, 3);
    const double* Kv = fluid.Phase(2)->K();
    // The check on slot 4 depends on this order: the compound with the smallest vapour K is the
    // one that gets the large seed.
    ASSERT_LT(Kv[1], Kv[0]);  // compound B is the heavier
    // 1e6 * (350 / 300) * (1000 / 3500) is about 333333 for compound B, and the other compound
    // gets 1e-6. The further liquid thus starts as almost pure B, well away from the liquid in
    // slot 3.
    EXPECT_NEAR(fluid.Phase(4)->K()[1], 1e6 * (350.0 / 300.0) * (1000.0 / 3500.0), 1e-6);
    EXPECT_EQ(fluid.Phase(4)->K()[0], 1e-6);
}

// Every slot taken and the vapour slot holding a liquid: the vapour goes
// into the liquid it is closest to in spread.
TEST_F(PhaseBookkeepingTest, LiquidLikeVapourIsLumpedWhenNoSlotIsFree)
{
    MethaneHeptane mh;
    FlashFluid fluid(2, 0, 2);
    SetUpFluid(fluid, 3000.0, 250.0, {0.25, 0.75},
               {{2, 0.4, 0, {0.3, 0.7}}, {3, 0.3, 1, {0.31, 0.69}}, {4, 0.3, 1, {0.05, 0.95}}});
    // The reference is the liquid that takes no part in the lump, so the K-values checked at the
    // end are measured against an unchanged composition.
    fluid.myRefPhase = 4;
    PhaseBookkeeper b;
    b.access = &mh.access;
    b.ArrangePhases(fluid, 3);
    const FlashEvent* event = b.Events().FindLast(FlashEventList::kLiquidLikeVapourLumped);
    ASSERT_NE(event, nullptr);
    // The event value is the slot that received the vapour: slot 3 at 0.31 is much nearer to 0.3
    // than slot 4 at 0.05.
    EXPECT_EQ(event->value, 3.0);
    EXPECT_EQ(fluid.Phase(2)->Fraction(), 0.0);
    EXPECT_DOUBLE_EQ(fluid.Phase(3)->Fraction(), 0.7);
    // Amounts add to 0.4 + 0.3 = 0.7, and the methane fraction is 0.213 / 0.7, about 0.3043.
    // Divided by 0.05 in the reference this gives the K of about 6.09 checked below, so K has to
    // be recomputed after the lump.
    EXPECT_NEAR(fluid.Phase(3)->Composition()[0], (0.4 * 0.3 + 0.3 * 0.31) / 0.7, 1e-12);
    EXPECT_EQ(fluid.Phase(4)->Fraction(), 0.3);  // the odd one out stays
    // K against the reference after the lump.
    EXPECT_NEAR(fluid.Phase(3)->K()[0], (0.4 * 0.3 + 0.3 * 0.31) / 0.7 / 0.05, 1e-9);
}

// Without a tester of the flash's own, the stand-in tester still reads the
// flash's stability settings.
TEST_F(PhaseBookkeepingTest, StandInTesterFollowsTheFlashSettings)
{
    for (int enabled : {1, 0}) {
        ConstantPackage pkg(2);
        pkg.SetGap(0, 1.5);
        FlashFluid fluid(1, 0, 2);
        SetUpFluid(fluid, 1000.0, 300.0, {0.5, 0.5}, {{2, 1.0, 0, {0.5, 0.5}}});
        fluid.myRefPhase = 2;
        FlashSettings settings;
        // No tester is assigned, so the bookkeeper has to use its own and pass these settings on.
        // Enabled, it finds a liquid for slot 3 and reports -2; disabled, it reports a stable
        // fluid and leaves the code at 0.
        settings.stability.Enabled = enabled;
        int code = 0;
        PhaseBookkeeper b;
        b.access = &pkg.access;
        b.settings = &settings;
        b.returnCode = &code;
        int replace = 0;
        EXPECT_EQ(b.IsStableFluid(fluid, replace), enabled ? 3 : PhaseStability::kNoSlot) << enabled;
        EXPECT_EQ(code, enabled ? -2 : 0);
    }
}

}  // namespace
