/*
 * Checks the pressure-temperature flash with reactions from outside, through the common flash
 * interface. On a Peng-Robinson package without reactions it must give the split of the plain
 * multiphase flash and turn bad input away with the right code; on a small ideal package its
 * results are held against equilibria worked out by hand. The order in the ideal tests matters:
 * compounds go into the package first, then reactions, then Bind prepares access and flash, and
 * only then is a fluid flashed. Each flash writes its answer into the fluid it is given, which is
 * where the checks read it.
 */
#include "reactions/FlashRxnPT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "ReactiveFlashSupport.h"
#include "IdealReactingPackage.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTn.h"
#include "flash/FlashSettings.h"
#include "properties/framework/RxnSystem.h"

namespace {

std::unique_ptr<BasicFlashObject> Make(int32_t classId, FlashPkgAccess& access)
{
    return reacttest::MakeFlash(classId, access);
}

// Adds up fractions and compositions over the slots from the vapour onward. The negated comparison
// also skips a NaN fraction, which then shows as a total below 1 at the end.
void ExpectNormalised(const FlashFluid& fluid, int n)
{
    double amounts = 0.0;
    for (int p = FlashFluid::kVapour; p < fluid.PhaseCount(); ++p) {
        const FlashPhase* phase = fluid.Phase(p);
        if (phase == nullptr || !(phase->Fraction() > 0.0)) continue;
        amounts += phase->Fraction();
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += phase->Composition()[static_cast<size_t>(i)];
        EXPECT_NEAR(sum, 1.0, 1e-12) << "slot " << p;
    }
    EXPECT_NEAR(amounts, 1.0, 1e-12);
}

class FlashRxnPTOnPengRobinson : public reacttest::LightHydrocarbons {};

TEST_F(FlashRxnPTOnPengRobinson, WithoutReactionsItIsTheMultiphaseFlash)
{
    auto reactive = Make(FlashRxnPT::kClassId, system->access);
    auto plain = Make(FlashPTn::kClassId, system->access);
    ASSERT_TRUE(reactive && plain);
    EXPECT_EQ(reactive->GetClassId(), 30043);
    const std::vector<double> z = {0.5, 0.3, 0.2};
    // Both flashes overwrite their fluid, so each gets its own copy of the same feed; one shared
    // fluid would compare a result with itself.
    auto a = system->Fluid(2, 2000.0, 280.0, z);
    auto b = system->Fluid(2, 2000.0, 280.0, z);
    ASSERT_EQ(plain->Flash(*b, 0), 0);
    ASSERT_EQ(reactive->Flash(*a, 0), 0);
    for (int p = FlashFluid::kVapour; p < a->PhaseCount(); ++p) {
        EXPECT_NEAR(a->Phase(p)->Fraction(), b->Phase(p)->Fraction(), 1e-8) << p;
        // Fractions are compared for absent phases too, but compositions only where the plain
        // flash found some of the phase.
        if (!(b->Phase(p)->Fraction() > 0.0)) continue;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(a->Phase(p)->Composition()[i], b->Phase(p)->Composition()[i], 1e-8);
    }
    ExpectNormalised(*a, 3);
}

TEST_F(FlashRxnPTOnPengRobinson, RefusalsAndLimits)
{
    auto flash = Make(FlashRxnPT::kClassId, system->access);
    auto* rxn = dynamic_cast<FlashRxnPT*>(flash.get());
    ASSERT_NE(rxn, nullptr);
    const std::vector<double> z = {0.5, 0.3, 0.2};
    // The size comes from the flash's own capacity and not from a literal, so the test still meets
    // the limit if the capacity changes.
    auto wide = system->Fluid(rxn->SlotCapacity(), 2000.0, 280.0, z);
    EXPECT_EQ(flash->Flash(*wide, 0), kFlashTooManyPhases) << "more liquid slots than the flash holds";
    auto narrow = system->Fluid(1, 2000.0, 280.0, z);
    EXPECT_EQ(flash->Flash(*narrow, 0), kFlashNeedsLiquid);
    auto cold = system->Fluid(2, 2000.0, 0.0, z);
    EXPECT_EQ(flash->Flash(*cold, 0), kFlashUnphysicalSpec);
    auto mismatched = system->Fluid(2, 2000.0, 280.0, z);
    // Only this one phase shrinks to two compounds; the feed keeps three.
    mismatched->Phase(FlashFluid::kFirstLiquid)->SetCompoundCount(2);
    EXPECT_EQ(flash->Flash(*mismatched, 0), kFlashInconsistent) << "a phase of another compound count";

    // Keep this block last: the limit stays set on the flash object and would cut short later
    // runs.
    flash->Settings().iterationLimit = 2;
    auto limited = system->Fluid(2, 2000.0, 280.0, z);
    EXPECT_EQ(flash->Flash(*limited, 0), 0) << "the outer iteration limit is not a failure";
    // A count equal to the limit shows that the 0 above came from a run that used up its
    // iterations.
    EXPECT_EQ(rxn->OuterIterations(), 2);
}

// Members are destroyed in reverse order, so the flash goes before the access, and the access
// before the package it was initialised with.
class FlashRxnPTIdeal : public ::testing::Test {
protected:
    void SetUp() override { reacttest::Read(package, reacttest::PackageText("", "")); }
    // Call it after the compounds and reactions are in the package. A failed assertion here ends
    // only Bind, not the test that called it.
    void Bind()
    {
        access.Init(&package);
        flash = Make(FlashRxnPT::kClassId, access);
        ASSERT_NE(flash, nullptr);
    }
    static std::unique_ptr<FlashFluid> Fluid(double P, double T, std::vector<double> z)
    {
        return reacttest::FeedFluid(P, T, std::move(z));
    }
    TOVPropertyPackage package;
    FlashPkgAccess access;
    std::unique_ptr<BasicFlashObject> flash;
    std::string message;
};

TEST_F(FlashRxnPTIdeal, IsomerisationInTheVapourEndsAtItsEquilibrium)
{
    reacttest::AddCompound(package, "A", "9001-00-1", 6.0);
    reacttest::AddCompound(package, "B", "9001-00-2", 5.0);
    ASSERT_EQ(package.GetReactionSystem()->AddReaction("A=B", {{"A", -1.0}, {"B", 1.0}}, std::log(4.0), 0.0, 0.0,
                                                       0.0, 0.0, message),
              0);
    Bind();
    auto fluid = Fluid(0.5, 350.0, {1.0, 0.0});
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    const FlashPhase* vapour = fluid->Phase(FlashFluid::kVapour);
    ASSERT_NEAR(vapour->Fraction(), 1.0, 1e-10);
    // With K = 4 and one mole of A, the extent e solves e / (1 - e) = 4, so e = 0.8, leaving 0.2
    // of A and 0.8 of B.
    EXPECT_NEAR(vapour->Composition()[0], 0.2, 1e-8);
    EXPECT_NEAR(vapour->Composition()[1], 0.8, 1e-8);
    auto* rxn = dynamic_cast<FlashRxnPT*>(flash.get());
    EXPECT_NEAR(rxn->Extents()[0], 0.8, 1e-8);
    ExpectNormalised(*fluid, 2);
}

TEST_F(FlashRxnPTIdeal, AllInertSolidFeedSucceedsWithoutIterating)
{
    reacttest::AddCompound(package, "A", "9001-00-1", 6.0);
    reacttest::AddCompound(package, "B", "9001-00-2", 5.0);
    Bind();
    auto fluid = Fluid(100.0, 350.0, {1.0, 0.0});
    // The solid takes the whole feed, so nothing is left to split and the outer loop must not run
    // at all.
    fluid->Phase(FlashFluid::kSolid)->SetFraction(1.0);
    EXPECT_EQ(flash->Flash(*fluid, 0), 0);
    EXPECT_EQ(fluid->myEqmVLPhases, 2);
    EXPECT_EQ(dynamic_cast<FlashRxnPT*>(flash.get())->OuterIterations(), 0);
}

TEST_F(FlashRxnPTIdeal, UnpreparableReactionSystemFailsThePreparation)
{
    reacttest::AddCompound(package, "A", "9001-00-1", 6.0);
    package.GetReactionSystem()->AddReaction("bad", {{"A", -1.0}, {"Q", 1.0}}, 0.0, 0.0, 0.0, 0.0, 0.0, message);
    access.Init(&package);
    // Built straight from the factory so that the test can read what Prepare itself returns.
    std::unique_ptr<BasicFlashObject> f(CreateFlashObject(0, FlashRxnPT::kClassId, nullptr));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Prepare(&access), 0);
    // The text is compared character by character, so rewording the message in the library means
    // changing it here as well.
    EXPECT_EQ(f->GetErrorMessage(), "Compound Q defined in reaction bad is not found in the proeprty package.");
}

TEST_F(FlashRxnPTIdeal, TwoIsomerisationsInTwoPhases)
{
    const char* names[] = {"A", "B", "C", "D", "E"};
    const double antoine[] = {6.0, 5.8, 5.0, 4.8, 5.5};
    for (int i = 0; i < 5; ++i)
        reacttest::AddCompound(package, names[i], ("9001-00-" + std::to_string(i)).c_str(), antoine[i]);
    RxnSystem& system = *package.GetReactionSystem();
    system.AddReaction("A=B", {{"A", -1.0}, {"B", 1.0}}, std::log(2.0), 0, 0, 0, 0, message);
    system.AddReaction("C=D", {{"C", -1.0}, {"D", 1.0}}, std::log(3.0), 0, 0, 0, 0, message);
    Bind();
    // The same object is flashed twice on equal feeds; extents or phase data left over from the
    // first run would shift the second.
    auto first = Fluid(10.0, 350.0, {0.2, 0.2, 0.2, 0.2, 0.2});
    ASSERT_EQ(flash->Flash(*first, 0), 0);
    auto fluid = Fluid(10.0, 350.0, {0.2, 0.2, 0.2, 0.2, 0.2});
    ASSERT_EQ(flash->Flash(*fluid, 0), 0) << "a second run starts afresh";
    EXPECT_NEAR(fluid->Phase(FlashFluid::kVapour)->Fraction(), first->Phase(FlashFluid::kVapour)->Fraction(), 1e-12);
    const FlashPhase* y = fluid->Phase(FlashFluid::kVapour);
    const FlashPhase* x = fluid->Phase(FlashFluid::kFirstLiquid);
    const double beta = y->Fraction();
    // Both phases must be clearly there, or the ratios and fugacities below would rest on the
    // composition of an absent phase.
    ASSERT_GT(beta, 0.1);
    ASSERT_LT(beta, 0.9);
    ExpectNormalised(*fluid, 5);
    // Ideal gas, no change of moles: the vapour ratios are the equilibrium constants.
    EXPECT_NEAR(y->Composition()[1] / y->Composition()[0], 2.0, 1e-8);
    EXPECT_NEAR(y->Composition()[3] / y->Composition()[2], 3.0, 1e-8);
    // Equal fugacities: y P = x Psat for an ideal solution over an ideal gas.
    const double* lnPhiL = access.CalcLnFugCoef(1, nullptr, 10.0, 350.0, 0, x->CompositionData());
    // Copied before the vapour call, because the returned pointer belongs to the access object and
    // the next call may reuse that storage.
    std::vector<double> lnL(lnPhiL, lnPhiL + 5);
    const double* lnPhiV = access.CalcLnFugCoef(0, nullptr, 10.0, 350.0, 0, y->CompositionData());
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(std::log(y->Composition()[i]) + lnPhiV[i], std::log(x->Composition()[i]) + lnL[i], 1e-8) << i;
    // Isomerisations keep the mole number: the pairs and E keep their feed.
    const auto overall = [&](int i) { return beta * y->Composition()[i] + (1.0 - beta) * x->Composition()[i]; };
    EXPECT_NEAR(overall(0) + overall(1), 0.4, 1e-8);
    EXPECT_NEAR(overall(2) + overall(3), 0.4, 1e-8);
    EXPECT_NEAR(overall(4), 0.2, 1e-8);
}

}  // namespace
