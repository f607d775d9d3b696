// The version-1 energy flashes on a real Peng-Robinson package: a PT result's
// enthalpy, flashed back with the pressure or the temperature, returns the
// PT state and its phase amounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../FlashPTTestSupport.h"
#include "../FlashRoundTripFixture.h"
#include "../FlashTypeIds.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/v385_BisectionPHn.h"
#include "flash/legacy/v385_BisectionTHn.h"
#include "flash/legacy/v385_FlashDynPH.h"
#include "flash/legacy/v385_FlashHV.h"
#include "flash/legacy/v385_FlashTB2.h"
#include "flash/legacy/v385_FlashPS.h"
#include "properties/framework/ObjPropVar.h"

namespace {

constexpr int kVersion1 = 1;
using flashtest::kPT;
using flashtest::kBubbleT;
using flashtest::kDewT;
constexpr int kPH = 4;
using flashtest::kHV;
using flashtest::kPS;
using flashtest::kDynPH;
constexpr int kTHBisection = 14;
using flashtest::kTH;
constexpr int kTwoPhaseBubbleT = 20;

enum class System { kGas, kWater };

struct Feed {
    const char* label;
    System system;
    std::vector<double> z;
    double P;
    double T;
};

const Feed kFeeds[] = {
    {"methane, propane and n-pentane", System::kGas, {0.5, 0.3, 0.2}, 2000.0, 280.0},
    {"water and n-hexane", System::kWater, {0.5, 0.5}, 150.0, 350.0},
};

struct PTState {
    double H = 0.0;
    double S = 0.0;
    double V = 0.0;
    std::vector<double> fractions;  // slots 2 ..
};

class V385EnergyFlashTest : public flashtest::FlashRoundTripFixture {
protected:
    static void SetUpTestSuite()
    {
        ResetFlashOptionsForTesting();
        gas = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Methane", "Propane", "n-Pentane"});
        water = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Water", "n-Hexane"});
    }
    static void TearDownTestSuite()
    {
        delete gas;
        delete water;
        gas = water = nullptr;
    }
    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        ASSERT_TRUE(gas->ok && water->ok);
    }
    static flashtest::PrSystem& Of(const Feed& f) { return f.system == System::kWater ? *water : *gas; }

    int Run(flashtest::PrSystem& sys, int kind, const std::vector<double>& z, double P, double T,
            const std::vector<std::pair<int, double>>& specs, int init = 0)
    {
        return RunIn(kVersion1, sys, kind, z, P, T, specs, init);
    }
    PTState PTResult(const Feed& f)
    {
        PTState s;
        EXPECT_EQ(Run(Of(f), kPT, f.z, f.P, f.T, {}), 0);
        s.H = flashtest::MixtureValue(Of(f).access, *fluid, kStdEnthalpy);
        s.S = flashtest::MixtureValue(Of(f).access, *fluid, kStdEntropy);
        s.V = flashtest::MixtureValue(Of(f).access, *fluid, kStdVolume);
        s.fractions = Sorted(Fractions());
        return s;
    }
    void ExpectFractions(const std::vector<double>& expected) const
    {
        const std::vector<double> a = Sorted(Fractions());
        for (size_t i = 0; i < std::min(a.size(), expected.size()); ++i) EXPECT_NEAR(a[i], expected[i], 1e-5) << i;
    }
    template <class T>
    T* As() const
    {
        return dynamic_cast<T*>(flash.get());
    }

    static flashtest::PrSystem* gas;
    static flashtest::PrSystem* water;
};
flashtest::PrSystem* V385EnergyFlashTest::gas = nullptr;
flashtest::PrSystem* V385EnergyFlashTest::water = nullptr;

TEST_F(V385EnergyFlashTest, RowOneHoldsTheVersionOneEnergyFlashes)
{
    const struct {
        int kind;
        const char* name;
    } rows[] = {{kBubbleT, "v385_FlashTB3"},  {kDewT, "v385_FlashTD2"},
                {kPH, "v385_BisectionPHn"}, {kHV, "v385_FlashHV"},
                {kPS, "v385_FlashPS"},      {kDynPH, "v385_FlashDynPH"},
                {kTHBisection, "v385_BisectionTHn"}, {kTwoPhaseBubbleT, "v385_FlashTB2"}};
    for (const auto& row : rows) {
        std::unique_ptr<BasicFlashObject> f(CreateFlashObject(kVersion1, row.kind, nullptr));
        ASSERT_NE(f, nullptr) << row.kind;
        EXPECT_EQ(f->GetOwnName(), row.name);
        // The saturation-temperature flashes fall back on the version-1
        // vapour-fraction flash.
        if (row.kind == kBubbleT || row.kind == kDewT) {
            ASSERT_NE(f->BackupFlash(), nullptr);
            EXPECT_EQ(f->BackupFlash()->GetOwnName(), "v385_BisectionPV");
        }
    }
    std::unique_ptr<BasicFlashObject> th(CreateFlashObject(kVersion1, kTH, nullptr));
    ASSERT_NE(th, nullptr);
    EXPECT_EQ(std::string(th->GetOwnName()).rfind("v385_", 0), std::string::npos);
}

TEST_F(V385EnergyFlashTest, PressureEnthalpyBisectionReturnsThePTState)
{
    for (const Feed& f : kFeeds) {
        SCOPED_TRACE(f.label);
        const PTState s = PTResult(f);
        ASSERT_EQ(Run(Of(f), kPH, f.z, f.P, 1.0, {{kStdEnthalpy, s.H}}), 0) << flash->GetErrorMessage();
        EXPECT_NEAR(FeedT(), f.T, 1e-3);
        ExpectFractions(s.fractions);
    }
}

TEST_F(V385EnergyFlashTest, LocalModelFlashesReturnThePTState)
{
    for (const Feed& f : kFeeds) {
        SCOPED_TRACE(f.label);
        const PTState s = PTResult(f);
        ASSERT_EQ(Run(Of(f), kDynPH, f.z, f.P, 1.0, {{kStdEnthalpy, s.H}}), 0) << flash->GetErrorMessage();
        EXPECT_NEAR(FeedT(), f.T, 1e-3);
        ExpectFractions(s.fractions);
        ASSERT_EQ(Run(Of(f), kPS, f.z, f.P, 1.0, {{kStdEntropy, s.S}}), 0) << flash->GetErrorMessage();
        EXPECT_NEAR(FeedT(), f.T, 1e-3);
        ExpectFractions(s.fractions);
        ASSERT_EQ(Run(Of(f), kHV, f.z, 1.0, 1.0, {{kStdEnthalpy, s.H}, {kStdVolume, s.V}}), 0)
            << flash->GetErrorMessage();
        EXPECT_NEAR(FeedT(), f.T, 1e-3);
        EXPECT_NEAR(FeedP(), f.P, 1e-3);
        ExpectFractions(s.fractions);
    }
}

TEST_F(V385EnergyFlashTest, UnreachableRequestedValuesFailBeforeTheNewtonIteration)
{
    const Feed& f = kFeeds[0];
    // No molar volume: refused before the start PT flash moves the feed.
    EXPECT_EQ(Run(Of(f), kHV, f.z, 700.0, 333.0, {{kStdEnthalpy, -1000.0}, {kStdVolume, 0.0}}), -4);
    EXPECT_DOUBLE_EQ(FeedT(), 333.0);
    auto* hv = As<v385_FlashHV>();
    ASSERT_NE(hv, nullptr);
    EXPECT_EQ(hv->NewtonLimit(), 400);  // the pressure search takes over after 380 iterations
    // An entropy below every start temperature's: the downward tries end
    // with -5 and the start temperature.
    // A single compound at low pressure: every try a single phase.
    EXPECT_EQ(Run(Of(f), kPS, {1.0, 0.0, 0.0}, 100.0, 250.0, {{kStdEntropy, -1e6}}), -5);
    auto* ps = As<v385_FlashPS>();
    ASSERT_NE(ps, nullptr);
    EXPECT_DOUBLE_EQ(ps->Temperature(), 298.15);
}

// A temperature step that turns back to within 1 K of the temperature
// before halves the step cap; other steps leave it.
TEST_F(V385EnergyFlashTest, PressureEntropyStepCapHalvesOnAReversal)
{
    std::unique_ptr<v385_FlashPS> ps(static_cast<v385_FlashPS*>(CreateFlashObject(kVersion1, kPS, nullptr)));
    ASSERT_NE(ps, nullptr);
    ps->SetBracket(0.0, v385_FlashPS::kNoUpperBracket);
    ps->SetStepCap(80.0);
    ps->SetState(1000.0, 300.0);
    const struct {
        double delta;
        double T;    // after the step
        double cap;  // after the step
    } steps[] = {
        {-5.0, 305.0, 80.0},    // no temperature before yet
        {5.5, 299.5, 40.0},     // back to within 0.5 K of 300: halved
        {-0.8, 300.3, 40.0},    // turns back, but a step below 1 K
        {200.0, 260.3, 40.0},   // clipped to the cap; turns back far from 299.5
        {30.0, 230.3, 40.0},    // same direction
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        double d[1] = {steps[i].delta};
        EXPECT_EQ(ps->UpdateT(d), 0);
        EXPECT_NEAR(ps->Temperature(), steps[i].T, 1e-12) << i;
        EXPECT_DOUBLE_EQ(ps->StepCap(), steps[i].cap) << i;
    }
    // Beyond the upper temperature bound the step is clamped there.
    ps->SetState(1000.0, 99990.0);
    double d[1] = {-30.0};
    ps->UpdateT(d);
    EXPECT_DOUBLE_EQ(ps->Temperature(), ps->Settings().realB);
}

// The bubble and dew temperatures are where a PT flash gives vapour
// fractions 0 and 1, and agree with the current saturation flashes.
TEST_F(V385EnergyFlashTest, SaturationTemperaturesBoundTheTwoPhaseRegion)
{
    const Feed& f = kFeeds[0];
    const struct {
        int kind;
        double vf;
    } cases[] = {{kTwoPhaseBubbleT, 0.0}, {kBubbleT, 0.0}, {kDewT, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_GE(Run(Of(f), c.kind, f.z, f.P, 250.0, {}), 0) << flash->GetErrorMessage();
        const double T = FeedT();
        std::unique_ptr<BasicFlashObject> current(CreateFlashObject(0, c.kind, nullptr));
        ASSERT_NE(current, nullptr);
        current->Prepare(&Of(f).access);
        auto other = Of(f).Fluid(2, f.P, 250.0, f.z);
        ASSERT_GE(current->Flash(*other, 0), 0);
        EXPECT_NEAR(other->Phase(FlashFluid::kFeed)->Temperature(), T, 1e-3);
        auto pt = Of(f).Fluid(2, f.P, T, f.z);
        std::unique_ptr<BasicFlashObject> ptFlash(CreateFlashObject(kVersion1, kPT, nullptr));
        ptFlash->Prepare(&Of(f).access);
        ASSERT_GE(ptFlash->Flash(*pt, 0), 0);
        EXPECT_NEAR(std::max(pt->Phase(FlashFluid::kVapour)->Fraction(), 0.0), c.vf, 1e-5);
    }
}

// Under a parent of the backup's class the backup is refused: a failing
// saturation-temperature flash then gives its own code, not the backup's.
TEST_F(V385EnergyFlashTest, WithoutABackupAFailureKeepsTheFlashsOwnCode)
{
    const Feed& f = kFeeds[0];
    std::unique_ptr<BasicFlashObject> parent(CreateFlashObject(kVersion1, 1, nullptr));
    ASSERT_NE(parent, nullptr);
    for (int kind : {kBubbleT, kDewT}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<BasicFlashObject> sat(CreateFlashObject(kVersion1, kind, parent.get()));
        ASSERT_NE(sat, nullptr);
        EXPECT_EQ(sat->BackupFlash(), nullptr);
        sat->Prepare(&Of(f).access);
        // Far above the mixture's critical pressure: no saturation point.
        auto high = Of(f).Fluid(2, 50000.0, 250.0, f.z);
        const int code = sat->Flash(*high, 0);
        // The bubble-point flash reports its trivial solution itself.
        EXPECT_EQ(code, kind == kBubbleT ? -10 : -1);
        EXPECT_EQ(code, sat->ReturnCode());
        EXPECT_DOUBLE_EQ(high->Phase(FlashFluid::kFeed)->Pressure(), 50000.0);
    }
}

TEST_F(V385EnergyFlashTest, TemperatureEnthalpyBisectionReturnsThePTPressure)
{
    for (const Feed& f : kFeeds) {
        SCOPED_TRACE(f.label);
        const PTState s = PTResult(f);
        ASSERT_EQ(Run(Of(f), kTHBisection, f.z, 1.0, f.T, {{kStdEnthalpy, s.H}}), 0) << flash->GetErrorMessage();
        EXPECT_NEAR(FeedP(), f.P, 1e-3);
        ExpectFractions(s.fractions);
    }
}

TEST_F(V385EnergyFlashTest, SearchesStartWhereTheirStartValuesSay)
{
    const Feed& f = kFeeds[0];
    const PTState s = PTResult(f);
    const struct {
        int kind;
        int init;
        double start;  // of the searched variable
        double step;
    } cases[] = {{kPH, 0, 298.0, 100.0},
                 {kPH, 1, 290.0, 10.0},
                 {kTHBisection, 0, 101.325, 50.0},
                 {kTHBisection, 1, 1500.0, 10.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " init " + std::to_string(c.init));
        const bool onT = c.kind == kPH;
        ASSERT_EQ(Run(Of(f), c.kind, f.z, onT ? f.P : c.start, onT ? c.start : f.T, {{kStdEnthalpy, s.H}}, c.init), 0);
        auto* search = As<v385_BisectionPHn>();
        ASSERT_NE(search, nullptr);
        ASSERT_GE(search->TrialCount(), 2);
        EXPECT_DOUBLE_EQ(search->Trial(0), c.start);
        EXPECT_NEAR(std::fabs(search->Trial(1) - c.start), c.step, 1e-9);
    }
}

TEST_F(V385EnergyFlashTest, TheEffectiveHeatCapacityCarriesThePhaseChangeOfANarrowBracket)
{
    std::unique_ptr<v385_BisectionPHn> ph(
        static_cast<v385_BisectionPHn*>(CreateFlashObject(kVersion1, kPH, nullptr)));
    ASSERT_NE(ph, nullptr);
    FlashStatePoint& lo = ph->Lower();
    FlashStatePoint& hi = ph->Upper();
    lo.phaseCount = hi.phaseCount = 2;
    lo.SetFraction(FlashFluid::kVapour, 0.2);
    hi.SetFraction(FlashFluid::kVapour, 0.4);
    lo.SetFraction(FlashFluid::kFirstLiquid, 0.8);
    hi.SetFraction(FlashFluid::kFirstLiquid, 0.6);
    ph->SetPhaseEnthalpy(FlashFluid::kVapour, 1000.0);
    ph->SetPhaseEnthalpy(FlashFluid::kFirstLiquid, -1000.0);
    const struct {
        double width;
        int n;
        double expected;
    } cases[] = {
        {2.0, 2, 50.0 + 0.2 / 2.0 * 1000.0 + 0.2 / 2.0 * 1000.0},  // the heat of vaporisation counts
        {5.0, 2, 50.0},                                            // too wide
        {2.0, 3, 50.0},                                            // other phase count
    };
    for (const auto& c : cases) {
        lo.temperature = 300.0;
        hi.temperature = 300.0 + c.width;
        EXPECT_NEAR(ph->EffectiveHeatCapacity(50.0, c.n), c.expected, 1e-9) << c.width << " " << c.n;
    }
}

TEST_F(V385EnergyFlashTest, DynamicPressureEnthalpyStartsAtStandardTemperatureAndMovesAtMost50K)
{
    const Feed& f = kFeeds[0];
    std::unique_ptr<v385_FlashDynPH> dyn(static_cast<v385_FlashDynPH*>(CreateFlashObject(kVersion1, kDynPH, nullptr)));
    ASSERT_NE(dyn, nullptr);
    dyn->Prepare(&Of(f).access);
    auto start = Of(f).Fluid(2, f.P, f.T, f.z);
    start->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, -1000.0);
    dyn->BindFluid(*start);
    ASSERT_EQ(dyn->Initialize(0), 0);
    // The start PT flash ran at the requested pressure and 298.15 K.
    EXPECT_DOUBLE_EQ(dyn->Temperature(), 298.15);
    EXPECT_DOUBLE_EQ(start->Phase(FlashFluid::kFeed)->Temperature(), 298.15);
    EXPECT_DOUBLE_EQ(start->Phase(FlashFluid::kFeed)->Pressure(), f.P);
    ASSERT_GE(dyn->PhasesInUse(), 2);
    const int n = dyn->PhasesInUse() + 1;
    const int ref = start->myRefPhase - 2;
    const struct {
        double dT;
        double T;  // after the step
        int tag;
    } steps[] = {{200.0, 248.15, -1}, {-300.0, 298.15, -1}, {-80.0, 378.15, 0}};
    for (const auto& c : steps) {
        std::vector<double> block(static_cast<size_t>(n * (n + 1)), 0.0);
        std::vector<double*> rows(static_cast<size_t>(n));
        std::vector<double> rhs(static_cast<size_t>(n), 0.0);
        for (int i = 0; i < n; ++i) {
            rows[static_cast<size_t>(i)] = block.data() + i * (n + 1);
            rows[static_cast<size_t>(i)][i] = 1.0;
        }
        rhs[1] = c.dT;
        double sumG = 0.0;
        ASSERT_EQ(dyn->UpdateTFr(rows.data(), rhs.data(), ref, sumG), 0);
        EXPECT_NEAR(dyn->Temperature(), c.T, 1e-9) << c.dT;
        EXPECT_EQ(dyn->LastStepTag(), c.tag) << c.dT;
    }
}

// Trace compounds sit out the iteration with K = 1 and come back with the
// feed and phase fractions the caller gave them.
TEST_F(V385EnergyFlashTest, DynamicPressureEnthalpyRestoresTraceCompounds)
{
    const Feed& f = kFeeds[0];
    const std::vector<double> z = {0.6, 0.4, 1e-12};
    ASSERT_EQ(Run(Of(f), kPT, z, f.P, 250.0, {}), 0);
    const double H = flashtest::MixtureValue(Of(f).access, *fluid, kStdEnthalpy);
    ASSERT_EQ(Run(Of(f), kDynPH, z, f.P, 1.0, {{kStdEnthalpy, H}}), 0) << flash->GetErrorMessage();
    EXPECT_NEAR(FeedT(), 250.0, 1e-3);
    EXPECT_EQ(fluid->Phase(FlashFluid::kFeed)->Composition()[2], 1e-12);
    for (int slot = FlashFluid::kVapour; slot < 2 + fluid->myEqmVLPhases; ++slot) {
        const FlashPhase* phase = fluid->Phase(slot);
        ASSERT_NE(phase, nullptr);
        EXPECT_EQ(phase->K()[2], 1.0) << slot;
        // The start PT flash's small share, not the 0 of the iteration.
        EXPECT_GT(phase->Composition()[2], 0.0) << slot;
        EXPECT_LT(phase->Composition()[2], 1e-10) << slot;
    }
}

// With the default settings the counter of a phase waits two iterations,
// then runs 1, 2, 3, 4, 0.
TEST_F(V385EnergyFlashTest, DynamicPressureEnthalpyAccelerationCounterRunsToFourAndBack)
{
    const Feed& f = kFeeds[0];
    const PTState s = PTResult(f);
    const int expected[] = {0, 0, 1, 2, 3, 4, 0};
    for (int limit = 1; limit <= 7; ++limit) {
        std::unique_ptr<v385_FlashDynPH> dyn(
            static_cast<v385_FlashDynPH*>(CreateFlashObject(kVersion1, kDynPH, nullptr)));
        dyn->Prepare(&Of(f).access);
        auto run = Of(f).Fluid(2, f.P, f.T, f.z);
        run->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, s.H);
        dyn->Settings().iterationLimit = limit;
        dyn->Settings().myCheckStability = 0;
        EXPECT_EQ(dyn->Flash(*run, 0), -3) << limit;
        const int other = dyn->CurrentFluid()->myRefPhase == FlashFluid::kVapour ? 1 : 0;
        EXPECT_EQ(dyn->AccelerationCounter(other), expected[limit - 1]) << limit;
    }
}

// A phase that ends four iterations empty leaves the Newton system: a feed
// flashed into the vapour region from a two-phase start.
TEST_F(V385EnergyFlashTest, PressureEntropyDropsAPhaseEmptyForFourIterations)
{
    const Feed& f = kFeeds[0];
    ASSERT_EQ(Run(Of(f), kPT, f.z, f.P, 400.0, {}), 0);
    ASSERT_DOUBLE_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 1.0);
    const double S = flashtest::MixtureValue(Of(f).access, *fluid, kStdEntropy);
    ASSERT_EQ(Run(Of(f), kPS, f.z, f.P, 1.0, {{kStdEntropy, S}}), 0) << flash->GetErrorMessage();
    EXPECT_NEAR(FeedT(), 400.0, 1e-3);
    auto* ps = As<v385_FlashPS>();
    ASSERT_NE(ps, nullptr);
    ASSERT_EQ(ps->PhasesInUse(), 2);  // the start at 298.15 K held two phases
    const int empty = ps->CurrentFluid()->myRefPhase == FlashFluid::kVapour ? 1 : 0;
    EXPECT_GE(ps->ZeroFractionIterations(empty), 4);
    EXPECT_EQ(ps->Fraction(empty), 0.0);
}

// One compound: the K-values have nothing to accelerate.
TEST_F(V385EnergyFlashTest, PressureEntropyOfOneCompoundNeverAccelerates)
{
    const Feed& f = kFeeds[0];
    const std::vector<double> z = {0.0, 1.0, 0.0};
    ASSERT_EQ(Run(Of(f), kPT, z, 1000.0, 290.0, {}), 0);
    const double S = flashtest::MixtureValue(Of(f).access, *fluid, kStdEntropy);
    Run(Of(f), kPS, z, 1000.0, 1.0, {{kStdEntropy, S}});
    auto* ps = As<v385_FlashPS>();
    ASSERT_NE(ps, nullptr);
    for (int j = 0; j < ps->PhaseLimit(); ++j) {
        EXPECT_LE(ps->AccelerationCounter(j), 0) << j;
        EXPECT_EQ(ps->Lamda(j), 1.0) << j;
    }
}

// The flashes of the generation that run on current classes' steps place an
// unstable phase as the generation does: besides the slot that takes the
// trial phase, every slot in use has its K re-read against the reference,
// where the current placement leaves the other slots alone.
TEST_F(V385EnergyFlashTest, OnCurrentStepsAnUnstablePhaseIsPlacedAsTheGenerationDoes)
{
    const Feed& f = kFeeds[1];
    const std::vector<double> w = {0.9, 0.1};  // an empty second liquid
    const double P = 1000.0;
    const double T = 300.0;
    auto place = [&](int version, int kind, int& slot) {
        std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(version, kind, nullptr));
        EXPECT_NE(flash, nullptr) << version << " " << kind;
        if (!flash) return std::vector<double>{};
        flash->Prepare(&Of(f).access);
        auto fluid = Of(f).Fluid(2, P, T, f.z);
        for (int s = FlashFluid::kVapour; s <= 4; ++s) {
            FlashPhase* phase = fluid->Phase(s);
            phase->SetKArrays(1);
            phase->SetPressure(P);
            phase->SetTemperature(T);
            phase->SetPhaseType(s == FlashFluid::kVapour ? FlashPhase::kTypeVapour : FlashPhase::kTypeLiquid);
            phase->Composition() = s == 4 ? w : f.z;
            phase->SetFraction(s == FlashFluid::kFirstLiquid ? 1.0 : 0.0);
            std::fill_n(phase->K(), 2, 5.0);
        }
        fluid->myEqmVLPhases = 3;
        fluid->myRefPhase = FlashFluid::kFirstLiquid;
        int replace = 0;
        flash->SetReturnCode(0);
        slot = flash->IsStableFluid(*fluid, replace);
        EXPECT_EQ(flash->ReturnCode(), -2) << version << " " << kind;
        const double* K = fluid->Phase(4)->K();
        return std::vector<double>(K, K + 2);
    };
    const int kCurrent = 0;
    int slotPT = 0, slotPS = 0, slotDyn = 0, slotCurrent = 0;
    const std::vector<double> own = place(kVersion1, kPT, slotPT);
    const std::vector<double> onPS = place(kVersion1, kPS, slotPS);
    const std::vector<double> onDyn = place(kVersion1, kDynPH, slotDyn);
    const std::vector<double> current = place(kCurrent, kPS, slotCurrent);
    // The trial is a vapour-type phase: it goes to the empty vapour slot.
    EXPECT_EQ(slotPT, FlashFluid::kVapour);
    EXPECT_EQ(slotPS, FlashFluid::kVapour);
    EXPECT_EQ(slotDyn, FlashFluid::kVapour);
    EXPECT_EQ(slotCurrent, FlashFluid::kVapour);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_DOUBLE_EQ(own[0], w[0] / f.z[0]);
    EXPECT_DOUBLE_EQ(own[1], w[1] / f.z[1]);
    EXPECT_EQ(onPS, own);
    EXPECT_EQ(onDyn, own);
    EXPECT_EQ(current, std::vector<double>(2, 5.0));
}

// Opens the phase count in use of a local-model flash.
template <class F>
class InUseProbe : public F {
public:
    InUseProbe() : F(nullptr, "InUseProbe") {}
    void InUse(int n) { this->np_ = n; }
    void Bind(int j) { this->BindPhaseRows(j); }
    // An accelerated K update of phase j with factor lamda and residuals g.
    void AcceleratedUpdate(int j, double lamda, const std::vector<double>& g)
    {
        this->lamda_[static_cast<size_t>(j)] = lamda;
        std::copy(g.begin(), g.end(), this->gRow_[static_cast<size_t>(j)]);
        this->UpdatePhaseK(j, nullptr, nullptr);
    }
};

// An accelerated K update of the version-1 local-model flashes takes the
// factor as it stands; the current flashes cap it so that the largest ln K
// change is at most 3.
TEST_F(V385EnergyFlashTest, AcceleratedKUpdatesAreNotCappedByTheLargestChange)
{
    const Feed& f = kFeeds[1];
    auto update = [&](auto& flash) {
        flash.Prepare(&Of(f).access);
        auto fluid = Of(f).Fluid(2, f.P, f.T, f.z);
        flash.BindFluid(*fluid);
        flash.InUse(2);
        flash.Bind(1);
        FlashPhase* phase = fluid->Phase(FlashFluid::kFirstLiquid);
        std::fill_n(phase->LnK(), 2, 0.0);
        flash.AcceleratedUpdate(1, 2.0, {2.0, -1.0});
        return std::vector<double>(phase->LnK(), phase->LnK() + 2);
    };
    InUseProbe<FlashDynPH> current;
    InUseProbe<v385_FlashDynPH> dyn;
    InUseProbe<v385_FlashHV> hv;
    InUseProbe<v385_FlashPS> ps;
    EXPECT_EQ(update(current), (std::vector<double>{-3.0, 1.5}));
    EXPECT_EQ(update(dyn), (std::vector<double>{-4.0, 2.0}));
    EXPECT_EQ(update(hv), (std::vector<double>{-4.0, 2.0}));
    EXPECT_EQ(update(ps), (std::vector<double>{-4.0, 2.0}));
}

// A reference move re-expresses the K-values against the new reference: the
// version-1 flashes divide by its K, the current flash takes K from ln K.
TEST_F(V385EnergyFlashTest, AReferenceMoveDividesTheKValues)
{
    const Feed& f = kFeeds[1];
    auto move = [&](auto& flash) {
        flash.Prepare(&Of(f).access);
        auto fluid = Of(f).Fluid(2, f.P, f.T, f.z);
        fluid->Phase(FlashFluid::kVapour)->Composition() = {0.1, 0.9};
        fluid->Phase(FlashFluid::kFirstLiquid)->Composition() = {0.5, 0.5};
        fluid->myEqmVLPhases = 2;
        fluid->myRefPhase = FlashFluid::kFirstLiquid;
        flash.BindFluid(*fluid);
        flash.InUse(2);
        flash.Fractions()[0] = 1.0;
        flash.Fractions()[1] = 0.0;  // an empty reference gives way
        for (int j = 0; j < 2; ++j) {
            flash.Bind(j);
            FlashPhase* phase = fluid->Phase(j + 2);
            std::fill_n(phase->K(), 2, j == 0 ? 2.0 : 3.0);
            std::fill_n(phase->LnK(), 2, 0.0);  // deliberately not ln K
        }
        flash.SwitchReferencePhase();
        EXPECT_EQ(fluid->myRefPhase, FlashFluid::kVapour);
        EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->K()[0], 1.0);
        return fluid->Phase(FlashFluid::kFirstLiquid)->K()[0];
    };
    InUseProbe<FlashDynPH> current;
    InUseProbe<v385_FlashDynPH> dyn;
    EXPECT_DOUBLE_EQ(move(current), 1.0);
    EXPECT_DOUBLE_EQ(move(dyn), 1.5);
}

// After a pass the version-1 dynamic PH and HV flashes move a present liquid
// into the latest empty liquid slot below it; the current flash moves it
// into the first.
TEST_F(V385EnergyFlashTest, StoredLiquidsMoveIntoTheLatestEmptySlot)
{
    const Feed& f = kFeeds[1];
    auto store = [&](auto& flash) {
        flash.Prepare(&Of(f).access);
        auto fluid = Of(f).Fluid(3, f.P, f.T, f.z);
        for (int s = FlashFluid::kVapour; s <= 5; ++s) {
            FlashPhase* phase = fluid->Phase(s);
            phase->SetPhaseType(s == FlashFluid::kVapour ? FlashPhase::kTypeVapour : FlashPhase::kTypeLiquid);
            phase->Composition() = {0.1 * s, 1.0 - 0.1 * s};
        }
        fluid->myEqmVLPhases = 4;
        fluid->myRefPhase = FlashFluid::kVapour;
        flash.BindFluid(*fluid);
        flash.InUse(4);
        const double beta[] = {0.6, 0.0, 0.0, 0.4};
        std::copy_n(beta, 4, flash.Fractions());
        flash.StorePhases();
        std::vector<double> moved;  // per liquid slot: fraction, then the first mole fraction
        for (int s = FlashFluid::kFirstLiquid; s <= 5; ++s) {
            moved.push_back(fluid->Phase(s)->Fraction());
            moved.push_back(fluid->Phase(s)->Composition()[0]);
            EXPECT_EQ(flash.Fraction(s - 2), fluid->Phase(s)->Fraction()) << s;
        }
        return moved;
    };
    InUseProbe<FlashDynPH> current;
    InUseProbe<v385_FlashDynPH> dyn;
    InUseProbe<v385_FlashHV> hv;
    const std::vector<double> toFirst = {0.4, 0.5, 0.0, 0.4, 0.0, 0.3};
    const std::vector<double> toLatest = {0.0, 0.3, 0.4, 0.5, 0.0, 0.4};
    const std::vector<double> a = store(current);
    const std::vector<double> b = store(dyn);
    const std::vector<double> c = store(hv);
    for (size_t i = 0; i < toFirst.size(); ++i) {
        EXPECT_NEAR(a[i], toFirst[i], 1e-15) << i;
        EXPECT_NEAR(b[i], toLatest[i], 1e-15) << i;
        EXPECT_NEAR(c[i], toLatest[i], 1e-15) << i;
    }
}

// Without start values the HV flash starts from a PT flash at 101.325 kPa
// and 298.15 K; the pressure search takes over 20 iterations before the
// limit.
TEST_F(V385EnergyFlashTest, EnthalpyVolumeStartsAtAtmosphereAndHandsOverBeforeTheLimit)
{
    const Feed& f = kFeeds[0];
    const PTState s = PTResult(f);
    std::unique_ptr<v385_FlashHV> hv(static_cast<v385_FlashHV*>(CreateFlashObject(kVersion1, kHV, nullptr)));
    ASSERT_NE(hv, nullptr);
    hv->Prepare(&Of(f).access);
    auto start = Of(f).Fluid(2, f.P, f.T, f.z);
    start->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, s.H);
    start->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdVolume, s.V);
    hv->BindFluid(*start);
    ASSERT_EQ(hv->Initialize(0), 0);
    EXPECT_DOUBLE_EQ(hv->Pressure(), 101.325);
    EXPECT_DOUBLE_EQ(hv->Temperature(), 298.15);
    EXPECT_DOUBLE_EQ(start->Phase(FlashFluid::kFeed)->Pressure(), 101.325);
    EXPECT_DOUBLE_EQ(start->Phase(FlashFluid::kFeed)->Temperature(), 298.15);
    const struct {
        int limit;
        int bisection;
    } cases[] = {{400, 0}, {21, 1}};
    for (const auto& c : cases) {
        std::unique_ptr<v385_FlashHV> run(static_cast<v385_FlashHV*>(CreateFlashObject(kVersion1, kHV, nullptr)));
        run->Prepare(&Of(f).access);
        run->Settings().iterationLimit = c.limit;
        auto fl = Of(f).Fluid(2, 1.0, 1.0, f.z);
        fl->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, s.H);
        fl->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdVolume, s.V);
        run->Flash(*fl, 0);
        EXPECT_EQ(run->BisectionRan(), c.bisection) << c.limit;
        if (c.bisection == 1) {
            EXPECT_EQ(run->NewtonIterations(), 1);
        }
    }
}

// A feed of inert solids only: the dew-temperature flash has nothing to
// find and succeeds, the energy flashes refuse it; each leaves two VL phases.
TEST_F(V385EnergyFlashTest, InertSolidsOnlyLeaveTwoVapourLiquidPhases)
{
    const Feed& f = kFeeds[0];
    const struct {
        int kind;
        int code;
    } cases[] = {{kDewT, 0}, {kHV, -11}, {kPS, -11}, {kDynPH, -11}};
    for (const auto& c : cases) {
        std::unique_ptr<BasicFlashObject> solid(CreateFlashObject(kVersion1, c.kind, nullptr));
        ASSERT_NE(solid, nullptr) << c.kind;
        solid->Prepare(&Of(f).access);
        auto all = Of(f).Fluid(2, f.P, f.T, f.z);
        all->Phase(FlashFluid::kSolid)->SetFraction(1.0);
        all->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, -1000.0);
        all->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdVolume, 1.0);
        all->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEntropy, 1.0);
        all->myEqmVLPhases = 3;
        EXPECT_EQ(solid->Flash(*all, 0), c.code) << c.kind;
        EXPECT_EQ(all->myEqmVLPhases, 2) << c.kind;
    }
}

// A Newton step that overshoots either end of the bracket, or returns to
// the end not just replaced, becomes the midpoint.
TEST(V385BisectionPHnStep, OvershootsAndReturnsBecomeTheMidpoint)
{
    const struct {
        double T, error, cp;
        int replacedEnd;
        double expected;
    } cases[] = {
        {305.0, 100.0, 50.0, -1, 303.0},   // inside: the Newton step
        {300.0, 1000.0, 10.0, -1, 305.0},  // below the lower end
        {300.0, -1000.0, 10.0, 1, 305.0},  // above the upper end
        {300.0, 1.0, 0.0, 0, 305.0},       // no heat capacity: guarded, outside
        {300.0, -999.5, 100.0, -1, 305.0}, // 309.995: within 0.01 K of the far end
        {300.0, -999.5, 100.0, 1, 309.995}, // the upper end was the one replaced
    };
    for (const auto& c : cases)
        EXPECT_NEAR(v385_BisectionPHn::NewtonTemperature(c.T, c.error, c.cp, 300.0, 310.0, c.replacedEnd), c.expected,
                    1e-9)
            << c.error << " " << c.cp << " " << c.replacedEnd;
}

TEST(V385BisectionPHnStep, ANarrowBracketStopsOnlyLateOrNearTheEnthalpy)
{
    const struct {
        bool onPressure;
        double width;
        int iter;
        double error;
        bool closed;
    } cases[] = {
        {false, 1.9e-5, 100, 50.0, true},  {false, 1.9e-5, 99, 50.0, false}, {false, 1.9e-5, 3, 0.5, true},
        {false, 2.1e-5, 150, 0.0, false},  {true, 0.0009, 0, 50.0, true},    {true, 0.0011, 200, 0.0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(v385_BisectionPHn::BracketIsClosed(c.onPressure, 300.0, 300.0 + c.width, c.iter, c.error), c.closed)
            << c.onPressure << " " << c.width << " " << c.iter;
}

}  // namespace

// The version-1 bubble flash reads the retrograde table as it stands; the
// current one reads it two entries on after a first-row point.
TEST(V385FlashTB2, RetrogradeStepTableIsReadUnshifted)
{
    struct Case {
        int previous, current, retrograde, action;
    };
    const Case cases[] = {
        {0, 0, 1, 2}, {0, 1, 1, 3}, {0, 2, 1, 2}, {0, 3, 1, 3}, {3, 3, 1, 0}, {4, 0, 1, 2}, {0, 2, 0, 0}, {4, 1, 0, 1},
    };
    v385_FlashTB2 bubble(nullptr, "v385_FlashTB2");
    for (const Case& c : cases) {
        bubble.Settings().integerA = c.retrograde;
        bubble.Previous().type = c.previous;
        bubble.Current().type = c.current;
        EXPECT_EQ(bubble.ChooseAction(), c.action) << c.previous << " " << c.current << " " << c.retrograde;
    }
}
