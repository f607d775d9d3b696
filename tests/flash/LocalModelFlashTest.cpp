// Algorithm cases of the dynamic pressure-enthalpy, pressure-entropy and
// enthalpy-volume flashes on a four-compound Peng-Robinson gas.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashDynPH.h"
#include "flash/FlashHV.h"
#include "flash/FlashPS.h"
#include "flash/FlashSettings.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// At kP and kT this mixture has two phases, which the tests rely on when they read a reference
// phase and one other.
const std::vector<double> kGas = {0.3, 0.2, 0.25, 0.25};
constexpr double kP = 2000.0;
constexpr double kT = 280.0;

// The usual order in a test is PT for the target sums, Make for the flash, then Spec and Flash. PT
// and Spec both replace the fluid, so sums must be taken before Spec is called.
class LocalModelFlash : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sys = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Methane", "Ethane", "Propane", "n-Butane"});
    }
    static void TearDownTestSuite()
    {
        delete sys;
        sys = nullptr;
    }
    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        ASSERT_TRUE(sys->ok);
    }
    // Reset on the way out as well, because one test sets a global damping factor that would
    // otherwise reach other suites in the same program.
    void TearDown() override { ResetFlashOptionsForTesting(); }

    template <typename T>
    T* Make(int kind)
    {
        // The fixture owns the flash, so a second Make destroys the first and its pointer must no
        // longer be used. The cast gives null when the table builds another class for this kind.
        flash.reset(CreateFlashObject(0, kind, nullptr));
        flash->Prepare(&sys->access);
        return dynamic_cast<T*>(flash.get());
    }
    // The PT result at (P, T) of z: fluid left in place; returns H, S, V.
    std::vector<double> PT(const std::vector<double>& z, double P = kP, double T = kT)
    {
        // A local flash object, so taking reference values does not replace one that Make has
        // already built.
        std::unique_ptr<BasicFlashObject> pt(CreateFlashObject(0, 0, nullptr));
        pt->Prepare(&sys->access);
        fluid = sys->Fluid(2, P, T, z);
        EXPECT_GE(pt->Flash(*fluid, 0), 0);
        std::vector<double> sums;
        for (int id : {kStdEnthalpy, kStdEntropy, kStdVolume})
            sums.push_back(flashtest::MixtureValue(sys->access, *fluid, id));
        return sums;
    }
    void Spec(const std::vector<double>& z, double P, double T, const std::vector<std::pair<int, double>>& specs)
    {
        // P and T are only where the search starts; what the flash must meet is written to the
        // feed slot as specified values.
        fluid = sys->Fluid(2, P, T, z);
        for (const auto& [id, v] : specs) fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(id, v);
    }
    double FeedT() const { return fluid->Phase(FlashFluid::kFeed)->Temperature(); }

    static flashtest::PrSystem* sys;
    std::unique_ptr<BasicFlashObject> flash;
    std::unique_ptr<FlashFluid> fluid;
};
flashtest::PrSystem* LocalModelFlash::sys = nullptr;

// --- dynamic pressure-enthalpy -----------------------------------------------

TEST_F(LocalModelFlash, TracesLeaveTheRunAndComeBackInTheFeedAndEveryPhase)
{
    // The trace is taken out of the third fraction, so the feed still sums to 1.
    const std::vector<double> z = {0.3, 0.2, 0.5 - 1e-11, 1e-11};
    const double H = PT(z)[0];
    auto* ph = Make<FlashDynPH>(12);
    Spec(z, kP, 250.0, {{kStdEnthalpy, H}});
    ASSERT_EQ(ph->Flash(*fluid, 0), 0) << ph->GetErrorMessage();
    EXPECT_NEAR(FeedT(), kT, 1e-3);
    // Compared exactly: the feed must get back the fraction it came with, not one recomputed from
    // the phases.
    EXPECT_EQ(fluid->Phase(FlashFluid::kFeed)->Composition()[3], 1e-11);
    for (int slot : {FlashFluid::kVapour, FlashFluid::kFirstLiquid}) {
        SCOPED_TRACE(slot);
        EXPECT_GT(fluid->Phase(slot)->Composition()[3], 0.0);
        EXPECT_LT(fluid->Phase(slot)->Composition()[3], 1e-9);
    }
}

TEST_F(LocalModelFlash, TwoEqualLiquidsBecomeOneHoldingBothFractions)
{
    FlashFluid f(2, 0, 2);
    // Three equilibrium phases cover slots 2, 3 and 4, so the last liquid is slot 4 and is
    // compared with slot 3. The fractions differ by 5e-5, inside the 1e-4 bound, and the merged
    // amount is 0.5 + 0.3 = 0.8.
    f.myEqmVLPhases = 3;
    f.Phase(2)->SetFraction(0.2);
    f.Phase(3)->Composition() = {0.3, 0.7};
    f.Phase(3)->SetFraction(0.5);
    f.Phase(4)->Composition() = {0.30005, 0.69995};
    f.Phase(4)->SetFraction(0.3);
    EXPECT_EQ(FlashDynPH::MergeEqualLastLiquid(f), 1);
    EXPECT_EQ(f.myEqmVLPhases, 2);
    EXPECT_DOUBLE_EQ(f.Phase(3)->Fraction(), 0.8);
    EXPECT_EQ(f.Phase(4)->Fraction(), 0.0);
    // Beyond 1e-4 they stay apart.
    f.myEqmVLPhases = 3;
    // Now the difference is 2e-4, twice the bound, and the phase count has to stay at 3.
    f.Phase(4)->Composition() = {0.3002, 0.6998};
    f.Phase(4)->SetFraction(0.3);
    EXPECT_EQ(FlashDynPH::MergeEqualLastLiquid(f), 0);
    EXPECT_EQ(f.myEqmVLPhases, 3);
}

TEST_F(LocalModelFlash, ATemperatureStepAbove100KIsCutTo100KThenHalved)
{
    const double H = PT(kGas)[0];
    auto* ph = Make<FlashDynPH>(12);
    Spec(kGas, kP, 250.0, {{kStdEnthalpy, H}});
    // A complete run comes first so that the object holds a converged two-phase state; UpdateTFr
    // is then called by hand on that state.
    ASSERT_EQ(ph->Flash(*fluid, 0), 0);
    ASSERT_EQ(ph->PhasesInUse(), 2);
    const int ref = fluid->myRefPhase - 2;
    // An identity matrix makes the solution equal the right-hand side. The solution is subtracted,
    // so -300 asks for a rise of 300 K, which is cut to 100 K and then halved to the expected 50
    // K.
    double rows[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    double* J[3] = {rows[0], rows[1], rows[2]};
    double rhs[3] = {0.0, -300.0, 0.0};
    const double T0 = ph->Temperature();
    double sumG = 0.0;
    ASSERT_EQ(ph->UpdateTFr(J, rhs, ref, sumG), 0);
    EXPECT_EQ(ph->LastStepTag(), -1);
    EXPECT_NEAR(ph->Temperature() - T0, 50.0, 1e-9);
}

TEST_F(LocalModelFlash, AFailedPressureEnthalpyRunNamesItsRequestedValues)
{
    const double H = PT(kGas)[0];
    auto* ph = Make<FlashDynPH>(12);
    // One iteration cannot get from 250 K to the 280 K that belongs to this enthalpy, so the run
    // ends with -3.
    ph->Settings().iterationLimit = 1;
    Spec(kGas, kP, 250.0, {{kStdEnthalpy, H}});
    const std::vector<double> input = fluid->Phase(FlashFluid::kFeed)->Composition();
    EXPECT_EQ(ph->Flash(*fluid, 0), -3);
    // rfind with position 0 tests for a prefix only, so the digits of the enthalpy are left open.
    EXPECT_EQ(ph->GetErrorMessage().rfind("Pspec=2000, Hspec=", 0), 0u) << ph->GetErrorMessage();
    // The input comes back.
    EXPECT_EQ(FeedT(), 250.0);
    EXPECT_EQ(fluid->Phase(FlashFluid::kFeed)->Composition(), input);
}

TEST_F(LocalModelFlash, OnlyInertSolidsGiveMinus11WithTwoEquilibriumPhases)
{
    // Kinds 8, 9 and 12 are the enthalpy-volume, pressure-entropy and dynamic pressure-enthalpy
    // flashes. All three values are specified so that each kind finds the ones it needs.
    for (int kind : {8, 9, 12}) {
        SCOPED_TRACE(kind);
        Make<BasicFlashObject>(kind);
        Spec(kGas, kP, kT, {{kStdEnthalpy, 0.0}, {kStdEntropy, 0.0}, {kStdVolume, 1.0}});
        fluid->Phase(FlashFluid::kSolid)->SetFraction(1.0);
        // A count of 5 is put in on purpose, to show that the early return sets it to 2.
        fluid->myEqmVLPhases = 5;
        EXPECT_EQ(flash->Flash(*fluid, 0), -11);
        EXPECT_EQ(fluid->myEqmVLPhases, 2);
    }
}

// --- pressure-entropy -------------------------------------------------------------

TEST_F(LocalModelFlash, TheTemperatureSearchStopsAtOnceForARequestedStateAbove298K)
{
    const double S = PT({0.9, 0.06, 0.03, 0.01}, kP, 350.0)[1];
    auto* ps = Make<FlashPS>(9);
    Spec({0.9, 0.06, 0.03, 0.01}, kP, 100.0, {{kStdEntropy, S}});
    // Flash is bypassed to look at Initialize alone, so the fluid and the starting state have to
    // be handed over first.
    ps->BindFluid(*fluid);
    ps->SetState(kP, 100.0);
    // The spec lies above the entropy at 298.15 K, so the first try stands.
    ASSERT_EQ(ps->Initialize(0), 0);
    EXPECT_EQ(ps->Temperature(), 298.15);
    // A pure compound stays one phase: a spec far below every reachable
    // entropy runs out of tries.
    Spec({1.0, 0.0, 0.0, 0.0}, kP, 100.0, {{kStdEntropy, -1e6}});
    ps->BindFluid(*fluid);
    EXPECT_EQ(ps->Initialize(0), -5);
}

TEST_F(LocalModelFlash, AReturningTemperatureHalvesTheStepCapOnceTheCycleIsConfirmed)
{
    const double S = PT(kGas)[1];
    auto* ps = Make<FlashPS>(9);
    Spec(kGas, kP, 250.0, {{kStdEntropy, S}});
    ASSERT_EQ(ps->Flash(*fluid, 0), 0);
    // History after the shift: 300 (now), 310, 300, 310 ... so 310 returns.
    ps->SetState(kP, 300.0);
    // Even entries are 310 and odd ones 300, the pattern of a search that swings between two
    // temperatures.
    for (int i = 0; i < FlashPS::kHistoryLength; ++i) ps->SetHistory(i, i % 2 == 0 ? 310.0 : 300.0);
    ps->SetBracket(0.0, FlashPS::kNoUpperBracket);
    ps->SetStepCap(80.0);
    ps->SetPTMark(0);
    // The step is subtracted, so -10 leads from 300 K back to 310 K. As the history confirms the
    // cycle, the cap becomes half of that 10 K step, not half of the old 80, and T stops at 305 K.
    double delta[4] = {-10.0, 0.0, 0.0, 0.0};
    ASSERT_EQ(ps->UpdateT(delta), 0);
    EXPECT_EQ(ps->CycleFound(), 1);
    EXPECT_EQ(ps->StepCap(), 5.0);
    EXPECT_EQ(ps->Temperature(), 305.0);
    EXPECT_EQ(ps->PTMark(), 1);
    // A return that the older history does not repeat is no cycle.
    ps->SetState(kP, 300.0);
    // Entries rising by 7 from 200 hit neither 300 nor 310. After entry 0 is set to 310 the new
    // temperature does return once, but nothing older repeats it, so the full 10 K step is taken.
    for (int i = 0; i < FlashPS::kHistoryLength; ++i) ps->SetHistory(i, 200.0 + 7.0 * i);
    ps->SetHistory(0, 310.0);
    ps->SetStepCap(80.0);
    double again[4] = {-10.0, 0.0, 0.0, 0.0};
    ASSERT_EQ(ps->UpdateT(again), 0);
    EXPECT_EQ(ps->CycleFound(), 0);
    EXPECT_EQ(ps->Temperature(), 310.0);
}

TEST_F(LocalModelFlash, APhaseAtZeroForFourIterationsLeavesTheSystem)
{
    const std::vector<double> z = {0.9, 0.06, 0.03, 0.01};
    const double S = PT(z, kP, 320.0)[1];
    auto* ps = Make<FlashPS>(9);
    // No K residual is small enough: the run uses every iteration.
    ps->Settings().secondTolerance = -1.0;
    Spec(z, kP, 250.0, {{kStdEntropy, S}});
    ASSERT_EQ(ps->Flash(*fluid, 0), -3);
    EXPECT_NEAR(FeedT(), 320.0, 1e-3);
    // The empty liquid stayed at zero, out of the system.
    EXPECT_EQ(ps->Fraction(1), 0.0);
    // The phase leaves once its count of iterations at zero reaches kExcludeAfter.
    EXPECT_GE(ps->ZeroCount(1), FlashPS::kExcludeAfter);
}

TEST_F(LocalModelFlash, APositiveDampingFactorReplacesEveryAccelerationFactor)
{
    const double S = PT(kGas)[1];
    // Set before Make and Flash, so that the whole run sees it.
    FlashOptions().dampingFactor = 0.3;
    auto* ps = Make<FlashPS>(9);
    Spec(kGas, kP, 250.0, {{kStdEntropy, S}});
    ASSERT_EQ(ps->Flash(*fluid, 0), 0);
    EXPECT_NEAR(FeedT(), kT, 1e-3);
    // myRefPhase is a slot number while the flash counts its phases from 0, and slot 2 is phase 0.
    // The reference phase has no factor to compare and is skipped below.
    const int ref = fluid->myRefPhase - 2;
    for (int j = 0; j < ps->PhasesInUse(); ++j)
        if (j != ref) {
            EXPECT_EQ(ps->Lamda(j), 0.3) << j;
        }
}

// --- enthalpy-volume --------------------------------------------------------------

TEST_F(LocalModelFlash, ANonPositiveVolumeIsRefusedBeforeAnyIteration)
{
    // Zero and a negative volume must both be refused with -4, with neither the Newton iteration
    // nor the bisection started and the feed temperature as it was.
    for (double v : {0.0, -1.0}) {
        auto* hv = Make<FlashHV>(8);
        Spec(kGas, kP, kT, {{kStdEnthalpy, 1000.0}, {kStdVolume, v}});
        EXPECT_EQ(hv->Flash(*fluid, 0), -4);
        EXPECT_EQ(hv->NewtonIterations(), 0);
        EXPECT_EQ(hv->BisectionRan(), 0);
        EXPECT_EQ(hv->GetErrorMessage().rfind("Hspec=1000, Vspec=", 0), 0u) << hv->GetErrorMessage();
        EXPECT_EQ(FeedT(), kT);
    }
}

TEST_F(LocalModelFlash, ASingleCompoundGoesStraightToThePressureSearch)
{
    // Only the first fraction is positive, so the feed counts as a single compound although the
    // package has four. The Newton iteration is skipped and the bisection has to find 3000 kPa and
    // 250 K from the default start.
    const std::vector<double> z = {1.0, 0.0, 0.0, 0.0};
    const std::vector<double> sums = PT(z, 3000.0, 250.0);
    auto* hv = Make<FlashHV>(8);
    Spec(z, 101.325, 298.15, {{kStdEnthalpy, sums[0]}, {kStdVolume, sums[2]}});
    ASSERT_EQ(hv->Flash(*fluid, 0), 0) << hv->GetErrorMessage();
    EXPECT_EQ(hv->BisectionRan(), 1);
    EXPECT_EQ(hv->NewtonIterations(), 0);
    EXPECT_NEAR(fluid->Phase(FlashFluid::kFeed)->Pressure() / 3000.0, 1.0, 1e-3);
    EXPECT_NEAR(FeedT(), 250.0, 0.05);
}

TEST_F(LocalModelFlash, AFractionBelowOneThousandthGoesToThePressureSearch)
{
    const std::vector<double> sums = PT(kGas);
    auto* hv = Make<FlashHV>(8);
    Spec(kGas, 101.325, 298.15, {{kStdEnthalpy, sums[0]}, {kStdVolume, sums[2]}});
    ASSERT_EQ(hv->Flash(*fluid, 0), 0);
    // The ordinary run must manage without the bisection, or the flag read at the end would say
    // nothing about the edited fractions.
    ASSERT_EQ(hv->BisectionRan(), 0);
    // 0.0005 lies below the limit of one thousandth. FlashNPhase is then called directly, because
    // a new Flash would work out its own fractions and lose these.
    hv->Fractions()[0] = 0.0005;
    hv->Fractions()[1] = 0.9995;
    hv->FlashNPhase();
    EXPECT_EQ(hv->NewtonIterations(), 0);
    EXPECT_EQ(hv->BisectionRan(), 1);
}

TEST_F(LocalModelFlash, StepsAreLimitedToAFactorOfTwoInPressureAnd80KInTemperature)
{
    auto* hv = Make<FlashHV>(8);
    struct Case {
        double d0, d1, P, T;
    };
    // d0 is the step in 1/P: 1 - d0 P is the pressure divisor.
    const Case cases[] = {{-1.0, 200.0, 500.0, 220.0},
                          {0.0009, -200.0, 2000.0, 380.0},
                          {0.0002, 5.0, 1250.0, 295.0}};
    for (const Case& c : cases) {
        hv->SetState(1000.0, 300.0);
        EXPECT_EQ(hv->UpdatePT(c.d0, c.d1), 0);
        EXPECT_DOUBLE_EQ(hv->Pressure(), c.P);
        EXPECT_DOUBLE_EQ(hv->Temperature(), c.T);
    }
    // Both on their bounds: -9.
    hv->SetState(0.00015, 12.0);
    EXPECT_EQ(hv->UpdatePT(-1.0 / 0.00015, 50.0), -9);
    EXPECT_EQ(hv->Pressure(), 0.0001);
    EXPECT_EQ(hv->Temperature(), 10.0);
}

}  // namespace
