/*
 * Checks the flash classes that react a feed while splitting it into phases. They must be
 * reachable under flash kinds 10, 11 and 13, match their plain counterparts when the package has
 * no reactor, and meet reaction and phase equilibrium together when 2 A = B runs. The reacting
 * tests read a package from text, add compounds, initialise a FlashPkgAccess and then prepare a
 * flash, in that order. Two subclasses open up the inner steps: a reactor whose answer swings
 * forces the iteration limit, and a flash records its K values before and after the reactive
 * start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ReactiveFlashSupport.h"
#include "IdealReactingPackage.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPT2.h"
#include "flash/FlashPTn.h"
#include "flash/FlashSettings.h"
#include "flash/FlashTVo.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashPkgAccess.h"
#include "reactions/FlashReactor.h"
#include "reactions/FlashRxPB2.h"
#include "reactions/FlashRxPT2.h"
#include "reactions/FlashRxPTn.h"

namespace {

// The first argument is ignored. The flash comes back already prepared on the access, or null when
// the factory makes none. The result of Prepare is not passed on, so a caller can test only for
// null.
std::unique_ptr<BasicFlashObject> MakeReactiveFlashClasses(int, int classId, FlashPkgAccess& access)
{
    return reacttest::MakeFlash(classId, access);
}

TEST(ReactiveFlashClasses, KindsTenElevenThirteenInEveryVersion)
{
    for (int version = 0; version < kFlashVersionCount; ++version) {
        EXPECT_EQ(FlashTypeTableEntry(version, 10), FlashRxPT2::kClassId) << version;
        EXPECT_EQ(FlashTypeTableEntry(version, 11), FlashRxPB2::kClassId) << version;
        EXPECT_EQ(FlashTypeTableEntry(version, 13), FlashRxPTn::kClassId) << version;
    }
    // The two arrays run in parallel: ids[k] must report kinds[k], the same pairing the table
    // lookups above expect.
    const int32_t ids[] = {FlashRxPT2::kClassId, FlashRxPB2::kClassId, FlashRxPTn::kClassId};
    const int kinds[] = {10, 11, 13};
    for (int k = 0; k < 3; ++k) {
        std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, ids[k], nullptr));
        ASSERT_NE(flash, nullptr) << ids[k];
        EXPECT_EQ(flash->GetClassId(), ids[k]);
        EXPECT_EQ(flash->FlashType(), kinds[k]);
        EXPECT_EQ(flash->FlashVersion(), 1);
    }
}

// Adds nothing to the base, which builds one package for the whole suite, so both flashes of a
// case work on the same access.
class ReactiveFlashWithoutReactor : public reacttest::LightHydrocarbons {};

TEST_F(ReactiveFlashWithoutReactor, GiveTheResultsOfTheirBases)
{
    struct Case {
        int32_t reactive, plain;
        double P, T;
    };
    // Each row pairs a reactive class with the plain class it must reproduce, at the same feed
    // pressure and temperature.
    const Case cases[] = {
        {FlashRxPT2::kClassId, FlashPT2::kClassId, 2000.0, 280.0},
        {FlashRxPB2::kClassId, FlashPBo::kClassId, 2000.0, 280.0},
        {FlashRxPTn::kClassId, FlashPTn::kClassId, 2000.0, 280.0},
    };
    const std::vector<double> z = {0.5, 0.3, 0.2};
    for (const Case& c : cases) {
        auto reactive = MakeReactiveFlashClasses(0, c.reactive, system->access);
        auto plain = MakeReactiveFlashClasses(0, c.plain, system->access);
        ASSERT_TRUE(reactive && plain);
        // Each flash gets its own fluid, because Flash writes its phases into the fluid it is
        // given.
        auto a = system->Fluid(2, c.P, c.T, z);
        auto b = system->Fluid(2, c.P, c.T, z);
        const int codeA = reactive->Flash(*a, 0);
        const int codeB = plain->Flash(*b, 0);
        EXPECT_EQ(codeA, codeB) << c.reactive;
        EXPECT_EQ(codeA, 0) << c.reactive;
        for (int s = 0; s < a->PhaseCount(); ++s) {
            EXPECT_NEAR(a->Phase(s)->Fraction(), b->Phase(s)->Fraction(), 1e-10) << c.reactive << " slot " << s;
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(a->Phase(s)->Composition()[i], b->Phase(s)->Composition()[i], 1e-10) << c.reactive;
        }
        EXPECT_NEAR(a->Phase(0)->Pressure(), b->Phase(0)->Pressure(), 1e-8) << c.reactive;
        // With nothing to react the total must be exactly the one mole fed, so this is an equality
        // and not a tolerance.
        EXPECT_EQ(dynamic_cast<BasicRxFlashObject*>(reactive.get())->TotalMolesAfterReaction(), 1.0);
    }
}

// 2 A = B in an ideal solution over an ideal gas, reacted by the package's flash reactor.
class ReactiveFlashWithReactor : public ::testing::Test {
protected:
    // The compounds follow the text because Read initialises the package without any, and the
    // access is initialised last so that it sees both. A test that adds another compound has to
    // initialise the access again.
    void SetUp() override
    {
        reacttest::Read(package, reacttest::PackageText("FlashReactor", block));
        reacttest::AddCompound(package, "A", "9001-00-1", 6.0);
        reacttest::AddCompound(package, "B", "9001-00-2", 5.0);
        access.Init(&package);
    }
    static std::unique_ptr<FlashFluid> Fluid(double P, double T, std::vector<double> z)
    {
        return reacttest::FeedFluid(P, T, std::move(z));
    }
    // Must agree with the coefficients in block. At 350 K it gives 0.857 + 0.5 = 1.357, so K is
    // about 3.885.
    double LnK(double T) const { return 300.0 / T + 0.5; }

    std::string block = "Reactor FlashReactor CoeffCount 4 Rxn 0 300 0 0 0.5 A -2 B 1 EndReactionDefinition";
    TOVPropertyPackage package;
    FlashPkgAccess access;
};

TEST_F(ReactiveFlashWithReactor, BubblePressureFlashReactsAtAtmosphericPressure)
{
    auto flash = MakeReactiveFlashClasses(0, FlashRxPB2::kClassId, access);
    const double T = 350.0;
    auto fluid = Fluid(50.0, T, {0.8, 0.2});
    double expected[2] = {0.0, 0.0};
    const double x[2] = {0.8, 0.2};
    // The reference comes straight from the package's reactor at the fixed reaction pressure, not
    // at the 50 of the feed. React fills expected with amounts and returns their sum. By hand, an
    // extent of about 0.2525 leaves 0.295 of A and 0.4525 of B, so 0.7475 moles with fractions
    // near 0.395 and 0.605.
    const double moles = access.React(expected, 0, 1.0, FlashRxPB2::kReactionPressure, T, x);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    EXPECT_NEAR(dynamic_cast<BasicRxFlashObject*>(flash.get())->TotalMolesAfterReaction(), moles, 1e-12);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(fluid->Phase(0)->Composition()[i], expected[i] / moles, 1e-12);
    EXPECT_NE(fluid->Phase(0)->Pressure(), FlashRxPB2::kReactionPressure) << "the bubble pressure is found after";
}

TEST_F(ReactiveFlashWithReactor, TwoPhaseProductMeetsReactionAndPhaseEquilibrium)
{
    struct Probe : FlashRxPT2 {
        using FlashRxPT2::FlashRxPT2;
    };
    FlashCreationContext context{FlashRxPT2::kFlashKind, 0, nullptr};
    Probe flash(&context, "FlashRxPT2");
    const double T = 350.0;
    // An inert third compound leaves the reacting mixture a two-phase range of pressures.
    reacttest::AddCompound(package, "C", "9001-00-3", 5.6);
    // SetUp initialised the access for two compounds; it is bound again now that C is there, and
    // before Prepare uses it.
    access.Init(&package);
    ASSERT_EQ(flash.Prepare(&access), 1);
    // The two-phase band of this reacting mixture is narrow: at 24 kPa it is all vapour.
    const double P = 24.3;
    auto fluid = Fluid(P, T, {0.6, 0.2, 0.2});
    ASSERT_EQ(flash.Flash(*fluid, 0), 0) << flash.GetErrorMessage();
    const FlashPhase* x = fluid->Phase(FlashFluid::kFirstLiquid);
    const FlashPhase* y = fluid->Phase(FlashFluid::kVapour);
    const double beta = y->Fraction();
    // Both phases must really be present, or the equilibrium checks below would compare a phase
    // that holds nothing.
    ASSERT_GT(beta, 1e-3);
    ASSERT_LT(beta, 1.0 - 1e-3);
    // The liquid holds the reaction's equilibrium (an ideal solution: activities
    // are mole fractions).
    EXPECT_NEAR(std::log(x->Composition()[1]) - 2.0 * std::log(x->Composition()[0]), LnK(T), 1e-8);
    EXPECT_LE(flash.BalanceResidual(), FlashRxPT2::kBalanceTolerance);
    // Equal fugacities between the phases.
    const double* lnPhiV = access.CalcLnFugCoef(0, nullptr, P, T, 0, y->CompositionData());
    // Copied before the liquid call, so the vapour coefficients stay valid even if both calls hand
    // back the same buffer.
    std::vector<double> fv(lnPhiV, lnPhiV + 3);
    const double* lnPhiL = access.CalcLnFugCoef(1, nullptr, P, T, 0, x->CompositionData());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(fv[i] + std::log(y->Composition()[i]), lnPhiL[i] + std::log(x->Composition()[i]), 1e-6) << i;
    // The overall composition is the reacted one and the balance holds.
    const FlashPhase* z = fluid->Phase(FlashFluid::kFeed);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(beta * y->Composition()[i] + (1.0 - beta) * x->Composition()[i], z->Composition()[i], 1e-10);
    // The feed slot holds mole fractions after reaction, so multiplying by this total gives
    // amounts per mole fed. One B holds two A, which makes the A count 0.6 + 0.4 = 1.0 before and
    // after.
    const double moles = flash.TotalMolesAfterReaction();
    EXPECT_NE(moles, 1.0) << "the feed reacted";
    EXPECT_NEAR(moles * (z->Composition()[0] + 2.0 * z->Composition()[1]), 0.6 + 2.0 * 0.2, 1e-8) << "A conserved";
    EXPECT_NEAR(moles * z->Composition()[2], 0.2, 1e-8) << "the inert keeps its amount";
}

// A flash reactor whose answer swings by a hundredth of A into B and back
// on alternate calls: no re-reaction ever settles.
class SwingingFlashReactor : public FlashReactor {
public:
    using FlashReactor::FlashReactor;
    // Lets the real reactor solve first, then overwrites the stored amounts with shifted ones. The
    // pointer returned is the one the base gave.
    double* ReactAt(double reactFlag, const double* phaseData) override
    {
        double* result = FlashReactor::ReactAt(reactFlag, phaseData);
        // Every compound's amount: SetResultVector reads one per compound.
        std::vector<double> n(GetResultVector(), GetResultVector() + kCompounds);
        // The counter rises before the test, so the first call has a negative shift. With n[0] =
        // 0.3 it adds 0.006 to A and takes 0.003 from B; the second call goes the other way. Two A
        // move for each B, so the A balance holds and only the equilibrium is disturbed.
        const double shift = (++calls_ % 2 == 0 ? 0.01 : -0.01) * n[0];
        n[0] -= 2.0 * shift;
        n[1] += shift;
        SetResultVector(n.data());
        return result;
    }

    // Must equal the number of compounds in the package, since it sets how many amounts are
    // copied; the test below adds three.
    static constexpr int kCompounds = 3;

private:
    int calls_ = 0;
};
// Makes the class known to the factory by name, so the definition text can ask for it like a
// built-in reactor.
TOV_REGISTER_CLASS(SwingingFlashReactor, TOVProperty, TOVPropertyPackage, 0, 0);

TEST(ReactiveFlashSwingingReactor, TrialsThatRunOutReturnTheIterationLimit)
{
    TOVPropertyPackage package;
    reacttest::Read(package, reacttest::PackageText("SwingingFlashReactor",
                                                    "Reactor SwingingFlashReactor CoeffCount 4 Rxn 0 300 0 0 0.5 A -2 "
                                                    "B 1 EndReactionDefinition"));
    reacttest::AddCompound(package, "A", "9001-00-1", 6.0);
    reacttest::AddCompound(package, "B", "9001-00-2", 5.0);
    reacttest::AddCompound(package, "C", "9001-00-3", 5.6);
    FlashPkgAccess access;
    access.Init(&package);
    ASSERT_NE(package.GetReactor(), nullptr);
    FlashCreationContext context{FlashRxPT2::kFlashKind, 0, nullptr};
    FlashRxPT2 flash(&context, "FlashRxPT2");
    ASSERT_EQ(flash.Prepare(&access), 1);
    // The same state and feed that converge with the plain FlashReactor above, so the swing alone
    // keeps this flash from settling.
    auto fluid = reacttest::FeedFluid(24.3, 350.0, {0.6, 0.2, 0.2});
    EXPECT_EQ(flash.Flash(*fluid, 0), kFlashIterationLimit);
    EXPECT_GT(flash.BalanceResidual(), FlashRxPT2::kBalanceTolerance);
    EXPECT_NE(flash.GetErrorMessage().find("not converged in 30 trials, balance residual"), std::string::npos)
        << flash.GetErrorMessage();
}

TEST_F(ReactiveFlashWithReactor, SubcooledStartScalesTheKValues)
{
    struct Probe : FlashRxPT2 {
        using FlashRxPT2::FlashRxPT2;
        // Runs the plain start and saves its K values, then runs the reactive start and saves them
        // again. The difference between the two is what the reactive class adds.
        void InitializeTwoPhase(int init) override
        {
            FlashPT2::InitializeTwoPhase(init);
            before.assign(work_.K, work_.K + n_);
            FlashRxPT2::InitializeTwoPhase(init);
            after.assign(work_.K, work_.K + n_);
        }
        std::vector<double> before, after;
    };
    FlashCreationContext context{FlashRxPT2::kFlashKind, 0, nullptr};
    Probe flash(&context, "FlashRxPT2");
    ASSERT_EQ(flash.Prepare(&access), 1);
    auto fluid = Fluid(0.5, 350.0, {0.8, 0.2});
    // The return code is left unchecked because only the starting K values matter here.
    flash.Flash(*fluid, 0);
    // An empty vector would mean the two-phase start was never reached, and the indexing below
    // would run out of range.
    ASSERT_EQ(flash.before.size(), 2u);
    double s = 0.0;
    for (int i = 0; i < 2; ++i) s += (i == 0 ? 0.8 : 0.2) / flash.before[i];
    ASSERT_LE(s, 1.0) << "the start is below the bubble point";
    // With K' = 0.99 s K, the sum of z/K' becomes s / (0.99 s) = 1.0101. The scaled start
    // therefore lies just above 1, whatever s was.
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(flash.after[i], flash.before[i] * 0.99 * s, 1e-12 * flash.before[i]);
}

}  // namespace
