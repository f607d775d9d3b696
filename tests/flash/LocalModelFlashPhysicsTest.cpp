// The local-model flashes on a real Peng-Robinson package: a PT result's
// enthalpy, entropy or volume, flashed back with the other requested value,
// returns the PT state and its phase amounts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FlashPTTestSupport.h"
#include "FlashRoundTripFixture.h"
#include "FlashTypeIds.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "properties/framework/ObjPropVar.h"

namespace {

using flashtest::kPT;
using flashtest::kHV;
using flashtest::kPS;
using flashtest::kDynPH;
// These numbers are the second argument of CreateFlashObject and select which flash is built, so
// they must agree with the flash table.
constexpr int kFrozenPH = 14;
constexpr int kFrozenPS = 15;
constexpr int kLocalModelFlashPhysicsFluidStability = 18;

enum class System { kGas, kWater };

struct Feed {
    const char* label;
    System system;
    std::vector<double> z;
    double P;
    double T;
    int phases;  // fluid phases of the PT result
};

// Each composition must have as many entries as its system has compounds, four for kGas and three
// for kWater, and sums to 1. FrozenPhysics takes entry 1 by index and needs its two phases, so
// keep that entry in place when adding feeds.
const Feed kFeeds[] = {
    {"single-phase vapour", System::kGas, {0.9, 0.06, 0.03, 0.01}, 2000.0, 320.0, 1},
    {"two-phase natural gas", System::kGas, {0.3, 0.2, 0.25, 0.25}, 2000.0, 280.0, 2},
    {"water, methane and n-decane", System::kWater, {0.4, 0.3, 0.3}, 3000.0, 350.0, 3},
};

// The target of a round trip: the PT flash fills it, and the later flashes get H, S or V as
// requested values and must find P, T and the fractions again.
struct PTState {
    double P = 0.0;
    double T = 0.0;
    double H = 0.0;
    double S = 0.0;
    double V = 0.0;
    std::vector<double> fractions;  // slots 2 ..
};

// Both packages are built once per test suite because loading them from the databases is shared
// work. FrozenPhysics inherits the static functions, so googletest runs them again for that suite;
// the null assignment on tear-down leaves no dangling pointer in between.
class LocalModelPhysics : public flashtest::FlashRoundTripFixture {
protected:
    static void SetUpTestSuite()
    {
        gas = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Methane", "Ethane", "Propane", "n-Butane"});
        water = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Water", "Methane", "n-Decane"});
    }
    static void TearDownTestSuite()
    {
        delete gas;
        delete water;
        gas = water = nullptr;
    }
    void SetUp() override
    {
        // The flash options are global, so each test starts by resetting them and cannot inherit a
        // setting from an earlier one.
        ResetFlashOptionsForTesting();
        ASSERT_TRUE(gas->ok && water->ok);
    }
    static flashtest::PrSystem& Of(const Feed& f) { return f.system == System::kWater ? *water : *gas; }

    // Evaluates whatever the fixture's fluid holds at the moment, so it must be called after the
    // run whose result is wanted and before the next one.
    double Mixture(flashtest::PrSystem& sys, int id) { return flashtest::MixtureValue(sys.access, *fluid, id); }
    int Run(flashtest::PrSystem& sys, int kind, const std::vector<double>& z, double P, double T,
            const std::vector<std::pair<int, double>>& specs, int init = 0)
    {
        return RunIn(0, sys, kind, z, P, T, specs, init);
    }
    // Flashes the feed at its own P and T, then reads the sums and the fractions from the
    // resulting fluid. The values are copied into the returned struct because the next Run works
    // on the same fixture fluid.
    PTState PTResult(const Feed& f)
    {
        flashtest::PrSystem& sys = Of(f);
        PTState s;
        const int code = Run(sys, kPT, f.z, f.P, f.T, {});
        EXPECT_GE(code, 0);
        s.P = f.P;
        s.T = f.T;
        s.H = Mixture(sys, kStdEnthalpy);
        s.S = Mixture(sys, kStdEntropy);
        s.V = Mixture(sys, kStdVolume);
        s.fractions = Fractions();
        return s;
    }
    static flashtest::PrSystem* gas;
    static flashtest::PrSystem* water;
};
flashtest::PrSystem* LocalModelPhysics::gas = nullptr;
flashtest::PrSystem* LocalModelPhysics::water = nullptr;

TEST_F(LocalModelPhysics, PTStatesHaveTheExpectedPhaseCounts)
{
    for (const Feed& f : kFeeds) {
        SCOPED_TRACE(f.label);
        const PTState s = PTResult(f);
        int present = 0;
        // A slot counts as a present phase above 1e-9, so an empty slot or a rounding remainder
        // does not raise the count.
        for (double b : s.fractions) present += b > 1e-9 ? 1 : 0;
        EXPECT_EQ(present, f.phases);
    }
}

TEST_F(LocalModelPhysics, PressureEnthalpyReturnsThePTTemperature)
{
    for (const Feed& f : kFeeds) {
        SCOPED_TRACE(f.label);
        const PTState s = PTResult(f);
        // The start of 250 K differs from the T of every feed (320, 280 and 350 K), so the flash
        // has to move the temperature to pass.
        ASSERT_EQ(Run(Of(f), kDynPH, f.z, f.P, 250.0, {{kStdEnthalpy, s.H}}), 0) << flash->GetErrorMessage();
        EXPECT_NEAR(FeedT(), s.T, 1e-3);
        // Sorted, because the flash may put the same phases into other slots than the PT flash
        // did; only the amounts have to agree.
        const std::vector<double> a = Sorted(Fractions());
        const std::vector<double> b = Sorted(s.fractions);
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << i;
    }
}

TEST_F(LocalModelPhysics, PressureEntropyReturnsThePTTemperatureAndFractions)
{
    for (const Feed& f : kFeeds) {
        SCOPED_TRACE(f.label);
        const PTState s = PTResult(f);
        ASSERT_EQ(Run(Of(f), kPS, f.z, f.P, 250.0, {{kStdEntropy, s.S}}), 0) << flash->GetErrorMessage();
        EXPECT_NEAR(FeedT(), s.T, 1e-3);
        const std::vector<double> a = Sorted(Fractions());
        const std::vector<double> b = Sorted(s.fractions);
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << i;
    }
}

TEST_F(LocalModelPhysics, EnthalpyVolumeReturnsThePTPressureAndTemperature)
{
    for (const Feed& f : kFeeds) {
        SCOPED_TRACE(f.label);
        const PTState s = PTResult(f);
        // Neither start value belongs to a feed: P begins at 101.325 kPa against 2000 or 3000, and
        // both P and T have to be found from the two requested sums.
        ASSERT_EQ(Run(Of(f), kHV, f.z, 101.325, 298.15, {{kStdEnthalpy, s.H}, {kStdVolume, s.V}}), 0)
            << flash->GetErrorMessage();
        EXPECT_NEAR(FeedT(), s.T, 0.01);
        // A relative bound, since the feeds differ in pressure: 1e-4 allows 0.2 kPa at 2000 kPa
        // and 0.3 kPa at 3000 kPa.
        EXPECT_NEAR(FeedP() / s.P, 1.0, 1e-4);
    }
}

TEST_F(LocalModelPhysics, FluidStabilityMarksAnIncipientPhaseOnlyInsideTheTwoPhaseRegion)
{
    for (const Feed& f : kFeeds) {
        if (f.system != System::kGas) continue;
        SCOPED_TRACE(f.label);
        ASSERT_EQ(Run(Of(f), kLocalModelFlashPhysicsFluidStability, f.z, f.P, f.T, {}), 0);
        int incipient = 0;
        for (int slot = FlashFluid::kVapour; slot < fluid->PhaseCount(); ++slot)
            if (fluid->Phase(slot) && fluid->Phase(slot)->Fraction() == 1e-6) ++incipient;
        // The stability run marks an incipient phase with a fraction of exactly 1e-6, which is why
        // the loop above compares with ==. The two-phase feed must show one such slot and the
        // single-phase feed none.
        EXPECT_EQ(incipient, f.phases > 1 ? 1 : 0);
    }
}

// The frozen flashes keep the PT result's phases and only move T.
class FrozenPhysics : public LocalModelPhysics {
protected:
    // The PT phases at 300 K and the mixture value of id at 310 K.
    double FrozenTarget(int id)
    {
        // The target comes from the phases themselves: flash at 300 K, set the present phases to
        // 310 K without changing amounts or compositions, and sum the property. A frozen flash
        // given that sum has 310 K as its answer by construction.
        const Feed& f = kFeeds[1];
        EXPECT_GE(Run(Of(f), kPT, f.z, f.P, 300.0, {}), 0);
        for (int slot = FlashFluid::kVapour; slot < fluid->PhaseCount(); ++slot)
            if (FlashPhase* p = fluid->Phase(slot)) p->SetTemperature(310.0);
        const double target = Mixture(Of(f), id);
        // The way back to 300 K starts at the feed slot, one loop wider than the way up, so that
        // feed and phases agree on the starting temperature before the frozen flash runs.
        for (int slot = FlashFluid::kFeed; slot < fluid->PhaseCount(); ++slot)
            if (FlashPhase* p = fluid->Phase(slot)) p->SetTemperature(300.0);
        // Taken after the temperatures are restored and before any frozen run, as the reference
        // for what must stay unchanged. Compositions are stored by slot - 2, so index 0 is slot 2.
        before = Fractions();
        compositions.clear();
        for (int slot = FlashFluid::kVapour; slot < 4; ++slot) compositions.push_back(fluid->Phase(slot)->Composition());
        return target;
    }
    // Runs on the fluid that FrozenTarget left behind and does not make a new one, because the
    // phases to be held fixed are in it. FrozenTarget must therefore be called first, and with the
    // same id.
    int RunFrozen(int kind, double target, int id)
    {
        std::unique_ptr<BasicFlashObject> frozen(CreateFlashObject(0, kind, nullptr));
        frozen->Prepare(&Of(kFeeds[1]).access);
        fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(id, target);
        return frozen->Flash(*fluid, 0);
    }
    std::vector<double> before;
    std::vector<std::vector<double>> compositions;
};

TEST_F(FrozenPhysics, EnthalpyAndEntropyOfTheSamePhasesAt310KGive310K)
{
    for (const auto& [kind, id] : {std::pair{kFrozenPH, int(kStdEnthalpy)}, std::pair{kFrozenPS, int(kStdEntropy)}}) {
        SCOPED_TRACE(kind);
        const double target = FrozenTarget(id);
        // Both phases must be there at the start; with one of them empty the run would not show
        // that a split is held fixed.
        ASSERT_GT(before[0], 0.0);
        ASSERT_GT(before[1], 0.0);
        ASSERT_EQ(RunFrozen(kind, target, id), 0);
        EXPECT_NEAR(FeedT(), 310.0, kind == kFrozenPH ? 1e-3 : 1e-2);
        // Exact equality is meant: amounts that were solved again, even to the same answer, would
        // differ in the last digits.
        EXPECT_EQ(Fractions(), before);
        for (int slot = FlashFluid::kVapour; slot < 4; ++slot)
            EXPECT_EQ(fluid->Phase(slot)->Composition(), compositions[static_cast<size_t>(slot - 2)]);
    }
}

TEST_F(FrozenPhysics, ARequestedEnthalpyBelowTheLowerBoundEndsOnTheBound)
{
    // Called for the two-phase fluid it leaves in place; the value it returns is not needed here.
    const double target = FrozenTarget(kStdEnthalpy);
    (void)target;
    std::unique_ptr<BasicFlashObject> frozen(CreateFlashObject(0, kFrozenPH, nullptr));
    frozen->Prepare(&Of(kFeeds[1]).access);
    frozen->Settings().realA = 250.0;
    // An enthalpy of -1e6 is far below that of the phases, so the search is driven down to its
    // bound and the flash answers -9 instead of 0.
    fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, -1e6);
    EXPECT_EQ(frozen->Flash(*fluid, 0), -9);
}

}  // namespace
