/*
 * Checks the multiphase flash from the outside and from the inside. Whole Flash calls on a
 * hydrocarbon and a water-bearing system are compared with the current flash class and with the
 * equal-fugacity condition, and further calls cover feeds that take a special route or are
 * refused. A subclass then feeds hand-made K-values straight to the three-phase balance and the
 * lumping of liquids, and the Newton step limiter is called as a plain static function. The two
 * systems are shared by the suite, and the global options are reset before and after each test.
 */
#include "flash/legacy/v385_FlashPTn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTn.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/v385_FlashPT2.h"

namespace {

class V385FlashPTnTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResetFlashOptionsForTesting();
        hydrocarbons = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Methane", "Propane", "n-Pentane"});
        aqueous = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Water", "Methane", "n-Decane"});
    }
    static void TearDownTestSuite()
    {
        delete hydrocarbons;
        delete aqueous;
        hydrocarbons = aqueous = nullptr;
    }
    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        ASSERT_TRUE(hydrocarbons->ok);
        ASSERT_TRUE(aqueous->ok);
    }
    void TearDown() override { ResetFlashOptionsForTesting(); }

    // Returns the base type so that the legacy and the current class run through the same calls. A
    // null from the factory is passed on unprepared, for the caller to assert on.
    static std::unique_ptr<BasicFlashObject> Make(int32_t classId, flashtest::PrSystem& system)
    {
        std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(1, classId, nullptr));
        if (flash) flash->Prepare(&system.access);
        return flash;
    }

    // At equilibrium a compound has the same fugacity in each phase that holds it, so a small
    // spread confirms a split without relying on the other flash class. The number of phases found
    // is handed back through present.
    static double FugacitySpread(flashtest::PrSystem& system, const FlashFluid& fluid, int& present)
    {
        return flashtest::FugacitySpread(system.access, system.CompoundCount(), fluid, present);
    }

    static flashtest::PrSystem* hydrocarbons;
    static flashtest::PrSystem* aqueous;
};
flashtest::PrSystem* V385FlashPTnTest::hydrocarbons = nullptr;
flashtest::PrSystem* V385FlashPTnTest::aqueous = nullptr;

TEST_F(V385FlashPTnTest, HydrocarbonFeedMatchesTheCurrentFlash)
{
    auto legacy = Make(v385_FlashPTn::kClassId, *hydrocarbons);
    auto current = Make(FlashPTn::kClassId, *hydrocarbons);
    ASSERT_NE(legacy, nullptr);
    ASSERT_NE(current, nullptr);
    auto a = hydrocarbons->Fluid(2, 2000.0, 320.0, {0.5, 0.3, 0.2});
    auto b = hydrocarbons->Fluid(2, 2000.0, 320.0, {0.5, 0.3, 0.2});
    ASSERT_EQ(legacy->Flash(*a, 0), 0);
    ASSERT_EQ(current->Flash(*b, 0), 0);
    // The loop runs over the empty slots too, so a phase that only one of the two classes finds
    // shows up as a difference.
    for (int s = FlashFluid::kVapour; s < a->PhaseCount(); ++s)
        EXPECT_NEAR(a->Phase(s)->Fraction(), b->Phase(s)->Fraction(), 1e-6) << s;
    int present = 0;
    EXPECT_LT(FugacitySpread(*hydrocarbons, *a, present), 1e-6);
    EXPECT_EQ(present, 2);
}

TEST_F(V385FlashPTnTest, WaterMethaneDecaneGivesAVapourAndTwoLiquids)
{
    auto legacy = Make(v385_FlashPTn::kClassId, *aqueous);
    auto current = Make(FlashPTn::kClassId, *aqueous);
    // The first argument is the number of liquids allowed: two of them plus the vapour make room
    // for the three phases expected below.
    auto a = aqueous->Fluid(2, 2000.0, 300.0, {0.5, 0.3, 0.2});
    auto b = aqueous->Fluid(2, 2000.0, 300.0, {0.5, 0.3, 0.2});
    ASSERT_EQ(legacy->Flash(*a, 0), 0);
    ASSERT_EQ(current->Flash(*b, 0), 0);
    int present = 0;
    EXPECT_LT(FugacitySpread(*aqueous, *a, present), 1e-6);
    EXPECT_EQ(present, 3);
    EXPECT_NEAR(a->Phase(FlashFluid::kVapour)->Fraction(), b->Phase(FlashFluid::kVapour)->Fraction(), 1e-6);
    // Index 1 is methane, the only light compound of this system.
    EXPECT_GT(a->Phase(FlashFluid::kVapour)->Composition()[1], 0.9);
}

TEST_F(V385FlashPTnTest, OneLiquidGoesToTheHelperAndALiquidLikeVapourMovesToTheLiquidSlot)
{
    // Declared before the flash object, so it is destroyed after the flash that was prepared with
    // its access.
    flashtest::PrSystem binary(TOVDB_LIBRARY_FOLDER, {"Water", "n-Decane"});
    ASSERT_TRUE(binary.ok);
    auto flash = Make(v385_FlashPTn::kClassId, binary);
    const std::vector<double> z = {0.5, 0.5};
    // Two liquids, but the fluid allows one: the helper puts one of them in the vapour slot.
    auto fluid = binary.Fluid(1, 2000.0, 300.0, z);
    // The code is not 0, yet the fluid is left in a usable state: all of it in the first liquid,
    // at the feed composition.
    EXPECT_EQ(flash->Flash(*fluid, 0), kFlashUnstableAtPhaseLimit);
    EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 0.0);
    EXPECT_EQ(fluid->Phase(FlashFluid::kFirstLiquid)->Fraction(), 1.0);
    EXPECT_EQ(fluid->Phase(FlashFluid::kFirstLiquid)->Composition(), z);
}

TEST_F(V385FlashPTnTest, SpecialFeedsNeedNoIteration)
{
    auto flash = Make(v385_FlashPTn::kClassId, *hydrocarbons);
    // Only inert solids.
    auto solids = hydrocarbons->Fluid(2, 2000.0, 320.0, {0.5, 0.3, 0.2});
    solids->Phase(FlashFluid::kSolid)->SetFraction(1.0);
    EXPECT_EQ(flash->Flash(*solids, 0), 0);
    EXPECT_EQ(solids->myEqmVLPhases, 2);
    // A single compound: the helper starts from its own K-values whatever the caller gave.
    auto pure = hydrocarbons->Fluid(2, 2000.0, 150.0, {0.0, 1.0, 0.0});
    pure->Phase(FlashFluid::kVapour)->SetFraction(0.7);
    pure->Phase(FlashFluid::kVapour)->Composition() = {0.0, 1.0, 0.0};
    // The 1 asks for a start from the caller's values, but the 0.7 vapour given above must not
    // survive: propane at 150 K is all liquid.
    EXPECT_EQ(flash->Flash(*pure, 1), 0);
    EXPECT_EQ(pure->Phase(FlashFluid::kVapour)->Fraction(), 0.0);
    EXPECT_EQ(pure->Phase(FlashFluid::kFirstLiquid)->Fraction(), 1.0);
}

TEST_F(V385FlashPTnTest, MorePhasesThanTheArraysHoldAreRefused)
{
    auto flash = Make(v385_FlashPTn::kClassId, *aqueous);
    ASSERT_EQ(static_cast<v385_FlashPTn*>(flash.get())->PhaseCapacity(), 4);
    // Four liquids and the vapour make five phases, one more than the capacity of 4.
    auto fluid = aqueous->Fluid(4, 2000.0, 300.0, {0.5, 0.3, 0.2});
    EXPECT_EQ(flash->Flash(*fluid, 0), kFlashTooManyPhases);
}

// Opens the phase-fraction solver and the lumping of the flash.
class Solver : public v385_FlashPTn {
public:
    // Sets by hand the state that the protected solver works on: the fluid, the phase count, the
    // reference liquid and the feed. Array index i stands for fluid slot i + 2, so index 0 is the
    // vapour and index 1 the reference liquid. Only the fluid's address is kept, so the fluid must
    // outlive the solver.
    Solver(flashtest::PrSystem& system, FlashFluid& fluid, int phases) : v385_FlashPTn(nullptr, "v385_FlashPTn")
    {
        Prepare(&system.access);
        myFluid = &fluid;
        fluid.myEqmVLPhases = phases;
        fluid.myRefPhase = FlashFluid::kFirstLiquid;
        np_ = phases;
        z_ = fluid.Phase(FlashFluid::kFeed)->CompositionData();
        BindPhases(phases);
    }
    // K and ln K are written together because both are stored and must agree. Each K has to be
    // positive for the logarithm.
    void SetK(int i, const std::vector<double>& K)
    {
        for (size_t k = 0; k < K.size(); ++k) {
            K_[static_cast<size_t>(i)][k] = K[k];
            lnK_[static_cast<size_t>(i)][k] = std::log(K[k]);
        }
    }
    void SetFractions(double f0, double f1, double f2) { F_[0] = f0, F_[1] = f1, F_[2] = f2; }
    // Both tests that expect an eliminated phase call this before Solve, and DroppedPhase then
    // gives the index of that phase.
    void MarkDroppable() { dropped_ = -2; }
    int Solve() { return SolveThreePhaseBalance(); }
    void Lump() { LumpLiquids(); }
};

TEST_F(V385FlashPTnTest, ThreePhaseBalanceDropsAPhaseWhoseKValuesAreNearOne)
{
    for (const int trivial : {0, 2}) {
        auto fluid = aqueous->Fluid(2, 2000.0, 300.0, {0.5, 0.3, 0.2});
        Solver s(*aqueous, *fluid, 3);
        s.SetK(1, {1.0, 1.0, 1.0});
        // Gives a real two-phase split against the reference: sum zK is about 15 and sum z/K about
        // 51, both above 1, so this phase keeps a fraction between 0 and 1.
        const std::vector<double> split = {0.01, 50.0, 0.2};
        s.SetK(trivial == 0 ? 2 : 0, split);
        // A phase with each K within 0.01 of 1 has nearly the reference's composition, so its
        // amount is not determined. It is set to 0 and the other two phases share the whole feed.
        s.SetK(trivial, {1.005, 0.995, 1.009});
        s.SetFractions(0.3, 0.4, 0.3);
        s.MarkDroppable();
        EXPECT_EQ(s.Solve(), 1);
        EXPECT_EQ(s.Fraction(trivial), 0.0) << trivial;
        EXPECT_EQ(s.DroppedPhase(), trivial);
        const int other = trivial == 0 ? 2 : 0;
        EXPECT_GT(s.Fraction(other), 0.0);
        EXPECT_NEAR(s.Fraction(1) + s.Fraction(other), 1.0, 1e-15);
    }
}

TEST_F(V385FlashPTnTest, ThreePhaseNewtonEndsAVanishingPhaseAtItsBound)
{
    // The vapour's K-values put the solution outside the three-phase region:
    // its fraction is halved towards 0 step after step, set to 0 after more
    // than ten shortened steps, and the phase is eliminated.
    auto fluid = aqueous->Fluid(2, 2000.0, 300.0, {0.5, 0.3, 0.2});
    Solver s(*aqueous, *fluid, 3);
    // The largest K is 0.05, so the vapour's mole fractions K times x add up to 0.05 at most and
    // can never reach 1 beside this liquid.
    s.SetK(0, {0.02, 0.05, 0.0001});
    s.SetK(2, {0.001, 2.0, 80.0});
    s.SetFractions(0.2, 0.5, 0.3);
    s.MarkDroppable();
    s.Solve();
    EXPECT_EQ(s.Fraction(0), 0.0);
    EXPECT_EQ(s.DroppedPhase(), 0);
    EXPECT_GT(s.Fraction(1), 0.0);
    EXPECT_GT(s.Fraction(2), 0.0);
    EXPECT_NEAR(s.Fraction(1) + s.Fraction(2), 1.0, 1e-14);
    // A genuine three-phase split stays inside (0, 1) and balances the feed.
    Solver t(*aqueous, *fluid, 3);
    t.SetK(0, {0.05, 40.0, 0.5});
    t.SetK(2, {0.001, 2.0, 80.0});
    t.SetFractions(0.2, 0.5, 0.3);
    EXPECT_EQ(t.Solve(), 1);
    const std::vector<double> z = {0.5, 0.3, 0.2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(t.Fraction(i), 0.0) << i;
        EXPECT_LT(t.Fraction(i), 1.0) << i;
    }
    // Material balance: for each compound, the phase fractions times the compositions that Solve
    // left in the fluid must add up to the feed.
    for (int k = 0; k < 3; ++k) {
        double sum = 0.0;
        for (int i = 0; i < 3; ++i) sum += t.Fraction(i) * fluid->Phase(i + 2)->Composition()[k];
        EXPECT_NEAR(sum, z[k], 1e-10) << k;
    }
}

TEST_F(V385FlashPTnTest, IdenticalLiquidsAreLumpedIntoTheFirst)
{
    auto fluid = aqueous->Fluid(2, 2000.0, 300.0, {0.5, 0.3, 0.2});
    Solver s(*aqueous, *fluid, 3);
    fluid->Phase(3)->Composition() = {0.9, 0.05, 0.05};
    // Each difference is 5e-6, which counts as identical. The first liquid then holds 0.3 + 0.5 =
    // 0.8 and the second is emptied, while the vapour keeps its 0.2. A difference of 2e-5 further
    // down is already too large.
    fluid->Phase(4)->Composition() = {0.9 + 5e-6, 0.05 - 5e-6, 0.05};
    s.SetFractions(0.2, 0.3, 0.5);
    s.Lump();
    EXPECT_DOUBLE_EQ(fluid->Phase(3)->Fraction(), 0.8);
    EXPECT_EQ(fluid->Phase(4)->Fraction(), 0.0);
    EXPECT_EQ(fluid->Phase(2)->Fraction(), 0.2);
    // Beyond the tolerance they stay apart.
    fluid->Phase(4)->Composition() = {0.9 + 2e-5, 0.05 - 2e-5, 0.05};
    // The first Lump moved the second liquid's share away, so the fractions must be set again.
    s.SetFractions(0.2, 0.3, 0.5);
    s.Lump();
    EXPECT_EQ(fluid->Phase(4)->Fraction(), 0.5);
}

TEST(V385NewtonStep, AStepBelowZeroIsHalvedAndOneAboveOneLandsOnOne)
{
    const struct {
        double F, dF, scaleIn;
        double scale;
        int tag;
    } cases[] = {
        {0.2, -0.4, 1.0, 0.25, 1},  // to 0 at half the step: stops halfway there
        {0.2, -0.1, 1.0, 1.0, 0},   // reaches 0.1: no cut
        {0.8, 0.4, 1.0, 0.5, 2},    // to 1 at half the step: lands exactly on 1
        {0.8, 0.1, 1.0, 1.0, 0},
        {0.2, -0.4, 0.1, 0.1, 0},   // an earlier, shorter cut stands
        {0.5, 0.0, 1.0, 1.0, 0},
    };
    for (const auto& c : cases) {
        double scale = c.scaleIn;
        int tag = 0;
        // The 1 and 2 are the tags reported when the bound at 0 or at 1 cuts the step. The scale
        // goes in as the shortest cut so far and can only shrink. For F = 0.2 and dF = -0.4 the
        // bound is reached at 0.2 / 0.4 = 0.5, halved to 0.25, which leaves F at 0.1. For F = 0.8
        // and dF = 0.4 the scale is 0.2 / 0.4 = 0.5.
        v385_FlashPTn::LimitNewtonStep(c.F, c.dF, 1, 2, scale, tag);
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.F << " " << c.dF;
        EXPECT_EQ(tag, c.tag) << c.F << " " << c.dF;
    }
}

}  // namespace
