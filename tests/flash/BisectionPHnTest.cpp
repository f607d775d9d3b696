/*
 * Tests the search for the temperature at which a mixture has a specified enthalpy, mostly against
 * simple linear models whose answers can be worked out by hand. The enthalpy specification is
 * written to the feed phase; the flash runs a PT helper at trial temperatures, compares
 * enthalpies, and leaves temperature and phase fractions in the same fluid. The model helpers
 * record how they are called, so the tests check the path of the search as well as its result.
 * Other tests skip the search and set bracket ends, phase enthalpies and fractions by hand before
 * calling a single step. The last test replaces the models with a Peng-Robinson package and a real
 * PT flash.
 */
#include "flash/BisectionPHn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"
#include "support/TempLogFolder.h"

namespace {

// Liquid enthalpy 100 (T - 300), vapour 20000 above it; heat capacity 100.
class LatentHeatAccess : public FlashPkgAccess {
public:
    // The standard id doubles as the property index, which is why the calculation below can
    // compare its index directly with kStdCp.
    int FindStdPropertyIndex(int stdId) const override { return stdId; }
    // Any index other than kStdCp is answered with enthalpy. The 20000 gap between vapour and
    // liquid holds at every temperature, so each 0.1 of vapour adds 2000 to the mixture.
    double CalculatePhaseProperty(int index, int phaseType, int, PropertyResultCache*, double, double T,
                                  const double*) override
    {
        if (index == kStdCp) return 100.0;
        return 100.0 * (T - 300.0) + (phaseType == FlashPhase::kTypeVapour ? 20000.0 : 0.0);
    }
};

// A PT flash of a model mixture: liquid below 350 K, vapour above 360 K,
// the vapour fraction linear in between; both phases keep the feed
// composition. Records every temperature it is run at.
class LinearBandPT : public BasicFlashObject {
public:
    LinearBandPT() : BasicFlashObject(nullptr, "ModelPT") {}
    int Flash(FlashFluid& fluid, int) override
    {
        const double T = fluid.Phase(FlashFluid::kFeed)->Temperature();
        // Recorded before the failure code is looked at, so failed runs count too; tests rely on
        // this to see where a failing flash was tried.
        temperatures.push_back(T);
        if (code != 0) return code;
        // A pure compound boils at exactly 350 K.
        const double v = pure ? (T > 350.0 ? 1.0 : 0.0) : std::clamp((T - 350.0) / 10.0, 0.0, 1.0);
        // Two phases are reported even when one of them is empty. Below 350 K or above 360 K the
        // missing phase therefore shows only as a zero fraction, not as a lower count.
        fluid.myEqmVLPhases = 2;
        fluid.Phase(FlashFluid::kVapour)->SetFraction(v);
        fluid.Phase(FlashFluid::kFirstLiquid)->SetFraction(1.0 - v);
        for (int s = FlashFluid::kVapour; s <= FlashFluid::kFirstLiquid; ++s) {
            // With equal compositions in both phases, any vapour fraction satisfies the component
            // balance, so moving fractions afterwards cannot upset it.
            fluid.Phase(s)->Composition() = fluid.Phase(FlashFluid::kFeed)->Composition();
            fluid.Phase(s)->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        }
        return 0;
    }
    // Grows over successive runs until a test clears it.
    std::vector<double> temperatures;
    int code = 0;
    bool pure = false;
};

// A backup that only reports how it was called.
class RecordingBackup : public BasicFlashObject {
public:
    RecordingBackup() : BasicFlashObject(nullptr, "Backup") {}
    int Flash(FlashFluid&, int initFlags) override
    {
        flags.push_back(initFlags);
        return code;
    }
    std::vector<int> flags;
    int code = 0;
};

// The flash with the model PT helper (and optionally a recording backup) in place of the table's.
class ModelPHn : public BisectionPHn {
public:
    ModelPHn() : BisectionPHn(nullptr, "BisectionPHn")
    {
        // The helpers must be deleted before assign, which overwrites the pointers to them. The
        // model is then entered both in helpers_ and in ptHelper_.
        DeleteHelpers();
        pt = new LinearBandPT();
        helpers_.assign(2, nullptr);
        helpers_[0] = pt;
        ptHelper_ = pt;
    }
    // Slot 1 stays null until this call, so each test decides whether a backup exists.
    void AddBackup()
    {
        backup = new RecordingBackup();
        helpers_[1] = backup;
        backup_ = backup;
    }
    void RemovePT()
    {
        // Clears only the pointer named ptHelper_; the model stays in helpers_[0].
        ptHelper_ = nullptr;
    }
    LinearBandPT* pt = nullptr;
    RecordingBackup* backup = nullptr;
};

// GoogleTest builds a new fixture for each test, so bracket ends, events and recorded temperatures
// never carry over from one test to another, only between runs inside one test.
class BisectionPHnModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        flash.Prepare(&access);
        FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
        feed->Composition() = {0.4, 0.6};
        feed->SetPressure(100.0);
        feed->SetTemperature(400.0);
        // The model PT flash writes only the vapour and first liquid slots, so the solid amount
        // has to be fixed here.
        fluid.Phase(FlashFluid::kSolid)->SetFraction(0.0);
    }
    // With initFlags 0 the search chooses its own start; with 1 it starts from the temperature
    // held by the feed.
    int Run(double hSpec, int initFlags)
    {
        fluid.Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, hSpec);
        return flash.Flash(fluid, initFlags);
    }
    double FeedT() { return fluid.Phase(FlashFluid::kFeed)->Temperature(); }
    double Vapour() { return fluid.Phase(FlashFluid::kVapour)->Fraction(); }

    // Declared before the flash, which receives its address in SetUp, so that it is destroyed
    // after the flash.
    LatentHeatAccess access;
    ModelPHn flash;
    FlashFluid fluid{1, 0, 2};
};

TEST_F(BisectionPHnModel, SolvesSinglePhaseAndTwoPhaseSpecifications)
{
    struct Case {
        double hSpec;
        double T;
        double vapour;
    };
    // From the model: 100 (250 - 300) = -5000 for liquid; at 355 K, 5500 plus half of 20000 gives
    // 15500; at 400 K, 10000 + 20000 = 30000.
    const Case cases[] = {
        {-5000.0, 250.0, 0.0},                      // liquid
        {5500.0 + 20000.0 * 0.5, 355.0, 0.5},       // inside the two-phase band
        {100.0 * 100.0 + 20000.0, 400.0, 1.0},      // vapour
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.hSpec, 0), 0) << c.hSpec;
        EXPECT_NEAR(FeedT(), c.T, 1e-3) << c.hSpec;
        EXPECT_NEAR(Vapour(), c.vapour, 1e-4) << c.hSpec;
        // Compared exactly: the feed must end with the specified number itself, not with the
        // enthalpy computed at the last iterate.
        EXPECT_EQ(fluid.Phase(FlashFluid::kFeed)->Record(kStdEnthalpy)->GetDouble(), c.hSpec);
    }
}

TEST_F(BisectionPHnModel, InternalStartIs298KWithHundredKelvinSteps)
{
    // At 298 K the model enthalpy is -200, above the target of -5000, so the first step goes down.
    // At 198 K it is -10200, which encloses the solution at 250 K.
    Run(-5000.0, 0);
    ASSERT_GE(flash.pt->temperatures.size(), 2u);
    EXPECT_EQ(flash.pt->temperatures[0], 298.0) << "the feed's 400 K is ignored";
    EXPECT_EQ(flash.pt->temperatures[1], 198.0);

    flash.pt->temperatures.clear();
    // The first run left its answer in the feed, and a run with initFlags 1 would start from that,
    // so 400 K is put back.
    fluid.Phase(FlashFluid::kFeed)->SetTemperature(400.0);
    EXPECT_EQ(Run(-5000.0, 1), 0);
    ASSERT_GE(flash.pt->temperatures.size(), 2u);
    EXPECT_EQ(flash.pt->temperatures[0], 400.0);
    EXPECT_EQ(flash.pt->temperatures[1], 390.0);
}

TEST_F(BisectionPHnModel, UnreachableEnthalpyEndsAfterTheSecondClampThenBackup)
{
    // Makes 1000 K the upper temperature bound. The model enthalpy there is only 90000, far below
    // the 1e9 asked for.
    flash.Settings().realB = 1000.0;
    EXPECT_EQ(Run(1e9, 0), kFlashOutOfBounds);
    ASSERT_FALSE(flash.pt->temperatures.empty());
    EXPECT_EQ(flash.pt->temperatures.back(), 1000.0);
    EXPECT_EQ(flash.pt->temperatures.size(), 9u) << "298 .. 998 in 100 K steps, then the bound once";

    flash.AddBackup();
    EXPECT_EQ(Run(1e9, 0), 0) << "the backup's code is final";
    EXPECT_EQ(flash.backup->flags, std::vector<int>{1});
}

TEST_F(BisectionPHnModel, PureCompoundAtItsBoilingPointBisectsThenMovesLatentHeat)
{
    flash.pt->pure = true;
    // One compound boils at a single temperature, so enthalpy jumps from 5000 to 25000 at 350 K
    // and no temperature gives 11000. The bracket closes on the jump, and the vapour fraction
    // makes up the rest: (11000 - 5000) / 20000 = 0.3.
    fluid.Phase(FlashFluid::kFeed)->Composition() = {1.0, 0.0};
    // 30 % vaporised at 350 K.
    EXPECT_EQ(Run(5000.0 + 0.3 * 20000.0, 0), 0);
    EXPECT_NEAR(FeedT(), 350.0, 1e-4);
    EXPECT_NEAR(Vapour(), 0.3, 1e-6);
    EXPECT_NEAR(fluid.Phase(FlashFluid::kFirstLiquid)->Fraction(), 0.7, 1e-6);
    // Event 3 is the record that phase fractions were corrected after the search.
    EXPECT_NE(flash.EventList().FindLast(3), nullptr);
}

// The traced run finds the same answer and writes its iteration lines.
TEST(BisectionPHnTrace, DebugTraceLeavesTheResult)
{
    tov::test::TempLogFolder logs(kFlashLogger);
    SetLoggerLevels(kLogDebug, kFlashLogger);
    LatentHeatAccess access;
    ModelPHn flash;
    flash.Prepare(&access);
    FlashFluid fluid(1, 0, 2);
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    feed->Composition() = {0.4, 0.6};
    feed->SetPressure(100.0);
    feed->SetSpecifiedValue(kStdEnthalpy, 15500.0);
    const int code = flash.Flash(fluid, 0);
    // Tracing is switched off before the checks, so later tests run without it whatever the
    // outcome here.
    SetLoggerLevels(0, kFlashLogger);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(feed->Temperature(), 355.0, 1e-3);
    const std::string text = logs.Read(flash.GetLogger());
    EXPECT_NE(text.find("P = 100, T = 298, Hspec = 15500, Init from internal Wilson's equation"), std::string::npos);
    EXPECT_NE(text.find("random bi-section"), std::string::npos);
    EXPECT_NE(text.find("Updated: tLow = "), std::string::npos);
}

TEST_F(BisectionPHnModel, HardPTFailureBeforeAnyBracketIsNotRetried)
{
    flash.pt->code = kFlashFailed;
    EXPECT_EQ(Run(-5000.0, 0), kFlashFailed);
    // The model records failed runs as well, so a size of one proves that the PT flash was called
    // once and then given up.
    EXPECT_EQ(flash.pt->temperatures.size(), 1u);
    EXPECT_EQ(flash.GetErrorMessage(), "InnerLoop PT failed");
}

TEST_F(BisectionPHnModel, MissingHelperAndTooManySlots)
{
    flash.RemovePT();
    EXPECT_EQ(Run(-5000.0, 0), kFlashHelperMissing);

    ModelPHn other;
    other.Prepare(&access);
    FlashFluid wide(6, 0, 2);  // ten slots
    wide.Phase(FlashFluid::kFeed)->Composition() = {0.4, 0.6};
    EXPECT_EQ(other.Flash(wide, 0), kFlashTooManyPhases);
    // An empty record shows that the slot count is checked before the first PT flash.
    EXPECT_TRUE(other.pt->temperatures.empty());
}

// Bracket ends laid down by the tests: slot fractions by slot 1 .. 3.
void Lay(FlashStatePoint& p, double T, double H, double Cp, int phases, double solid, double vapour, double liquid)
{
    p.temperature = T;
    p.enthalpy = H;
    p.spec2 = Cp;
    p.phaseCount = phases;
    p.SetFraction(1, solid);
    p.SetFraction(2, vapour);
    p.SetFraction(3, liquid);
    // The remaining slots are zeroed so that fractions from an earlier layout cannot look like an
    // extra phase.
    for (int k = 4; k <= BisectionPHn::kMaxSlotsAfterFeed; ++k) p.SetFraction(k, 0.0);
}

// The result is 2 when the phases at the two ends differ, 1 when the phases are alike but the heat
// capacity jumps between close ends, and 0 otherwise.
TEST_F(BisectionPHnModel, CompareBracketPhases)
{
    struct Case {
        std::vector<double> z;
        double tHigh;
        double cpHigh;
        int phasesHigh;
        double vapourHigh;
        int expected;
    };
    const Case cases[] = {
        {{1.0, 0.0}, 400.0, 100.0, 2, 0.0, 0},   // single compound, liquid at both ends: a smooth H
        {{1.0, 0.0}, 400.0, 100.0, 2, 1.0, 2},   // single compound, vapour at one end: its saturation between
        {{0.4, 0.6}, 400.0, 100.0, 1, 0.0, 2},   // phase counts differ
        {{0.4, 0.6}, 400.0, 100.0, 2, 0.3, 2},   // vapour at one end only
        {{0.4, 0.6}, 303.0, 200.0, 2, 0.0, 1},   // close ends, Cp ratio 2
        {{0.4, 0.6}, 303.0, 150.0, 2, 0.0, 0},   // close ends, Cp ratio 1.5
        {{0.4, 0.6}, 310.0, 200.0, 2, 0.0, 0},   // far ends
    };
    for (const Case& c : cases) {
        fluid.Phase(FlashFluid::kFeed)->Composition() = c.z;
        flash.SetCurrentFluid(&fluid);
        // The low end is the same all-liquid point at 300 K in every case, so the result depends
        // only on the composition and the high end.
        Lay(flash.Low(), 300.0, 0.0, 100.0, 2, 0.0, 0.0, 1.0);
        Lay(flash.High(), c.tHigh, 1.0, c.cpHigh, c.phasesHigh, 0.0, c.vapourHigh, 1.0 - c.vapourHigh);
        EXPECT_EQ(flash.CompareBracketPhases(), c.expected) << c.tHigh << " " << c.cpHigh;
    }
}

TEST_F(BisectionPHnModel, EffectiveHeatCapacity)
{
    flash.SetCurrentFluid(&fluid);
    flash.SetPhaseEnthalpy(2, 20000.0);
    flash.SetPhaseEnthalpy(3, 0.0);
    // Far ends: the secant slope.
    Lay(flash.Low(), 300.0, 0.0, 100.0, 2, 0.0, 0.0, 1.0);
    // Ends 10 K apart count as far: (5000 - 0) / (310 - 300) = 500, and the heat capacity passed
    // in plays no part.
    Lay(flash.High(), 310.0, 5000.0, 100.0, 2, 0.0, 0.2, 0.8);
    EXPECT_DOUBLE_EQ(flash.EffectiveHeatCapacity(100.0, 2), 500.0);
    // Close ends: heat capacity plus the latent part of the changing vapour amount.
    Lay(flash.High(), 302.0, 5000.0, 100.0, 2, 0.0, 0.2, 0.8);
    // Vapour grows by 0.2 over 2 K with a latent heat of 20000, which adds 2000 to the 100 passed
    // in.
    EXPECT_DOUBLE_EQ(flash.EffectiveHeatCapacity(100.0, 2), 100.0 + 0.2 / 2.0 * 20000.0);
    // Another phase count than the ends': the secant again.
    EXPECT_DOUBLE_EQ(flash.EffectiveHeatCapacity(100.0, 3), 2500.0);
    // An unset end leaves the heat capacity.
    flash.High().enthalpy = kNotSetValue;
    EXPECT_DOUBLE_EQ(flash.EffectiveHeatCapacity(100.0, 3), 100.0);
}

TEST_F(BisectionPHnModel, CorrectionMovesTheVanishingPhase)
{
    struct Case {
        double hSpec;
        double vapour;  // -1: refused
    };
    // The current split holds 0.2 x 20000 = 4000. A target of 5000 needs 1000 / 20000 = 0.05 more
    // vapour and 3000 needs 0.05 less; 30000 would need a fraction of 1.5 and is refused.
    const Case cases[] = {{5000.0, 0.25}, {3000.0, 0.15}, {30000.0, -1.0}};
    for (const Case& c : cases) {
        flash.SetCurrentFluid(&fluid);
        fluid.myEqmVLPhases = 2;
        flash.EventList().Clear();
        flash.SetReturnCode(0);
        Lay(flash.Low(), 355.0, 0.0, 100.0, 2, 0.0, 0.0, 1.0);
        Lay(flash.High(), 356.0, 9000.0, 100.0, 2, 0.0, 0.3, 0.7);
        flash.SetPhaseEnthalpy(2, 20000.0);
        flash.SetPhaseEnthalpy(3, 0.0);
        fluid.Phase(FlashFluid::kVapour)->SetFraction(0.2);
        fluid.Phase(FlashFluid::kFirstLiquid)->SetFraction(0.8);
        flash.CorrectPhaseFractions(c.hSpec, 4000.0);
        if (c.vapour < 0.0) {
            EXPECT_EQ(flash.ReturnCode(), kFlashInconsistent);
            // A refused correction leaves the fractions as they were.
            EXPECT_EQ(Vapour(), 0.2);
            continue;
        }
        EXPECT_NEAR(Vapour(), c.vapour, 1e-12);
        EXPECT_NEAR(fluid.Phase(FlashFluid::kFirstLiquid)->Fraction(), 1.0 - c.vapour, 1e-12);
        const FlashEvent* event = flash.EventList().FindLast(3);
        ASSERT_NE(event, nullptr);
        // The event stores the signed change in vapour fraction, not the new fraction.
        EXPECT_NEAR(event->value, c.vapour - 0.2, 1e-12);
        EXPECT_EQ(fluid.Phase(FlashFluid::kFeed)->Record(kStdEnthalpy)->GetDouble(), c.hSpec);
        EXPECT_EQ(fluid.Phase(FlashFluid::kVapour)->Record(kStdEnthalpy)->GetDouble(), 20000.0);
    }
}

// Ends of alike phases 5e-4 K apart in the two-phase band, the fluid at the
// low end's split: H is met by the PT split at the temperature interpolated
// on it, not by a vapour fraction moved on the low end's compositions. A PT
// flash that fails there leaves the low end's split.
TEST_F(BisectionPHnModel, CorrectionOfAlikeEndsFlashesAtTheInterpolatedTemperature)
{
    struct Case {
        double hSpec;
        int ptCode;
        double T;
        bool event;
    };
    // H = 100 (T - 300) + 20000 (T - 350) / 10 in the band: 15500 at 355 K.
    const Case cases[] = {
        {15500.525, 0, 355.00025, true},
        {15500.105, 0, 355.00005, true},
        {15500.525, kFlashFailed, 355.0, false},
    };
    for (const Case& c : cases) {
        flash.SetCurrentFluid(&fluid);
        flash.EventList().Clear();
        flash.SetReturnCode(0);
        // Cleared here because the fluid must first be flashed successfully, even if a previous
        // case left the model failing.
        flash.pt->code = 0;
        fluid.Phase(FlashFluid::kFeed)->SetTemperature(355.0);
        ASSERT_EQ(flash.pt->Flash(fluid, 0), 0);
        Lay(flash.Low(), 355.0, 15500.0, 100.0, 2, 0.0, 0.5, 0.5);
        // The enthalpy slope is 100 + 2000 = 2100 per kelvin, so 0.0005 K adds 1.05. The target
        // 15500.525 lies halfway and 15500.105 a tenth of the way up.
        Lay(flash.High(), 355.0005, 15501.05, 100.0, 2, 0.0, 0.50005, 0.49995);
        flash.pt->code = c.ptCode;
        // Drops the preparatory run at 355 K, so the first recorded temperature is the one the
        // correction chose.
        flash.pt->temperatures.clear();
        flash.CorrectPhaseFractions(c.hSpec, 15500.0);
        ASSERT_FALSE(flash.pt->temperatures.empty()) << c.hSpec;
        EXPECT_NEAR(flash.pt->temperatures.front(), 355.0 + 0.0005 * (c.hSpec - 15500.0) / 1.05, 1e-9);
        EXPECT_NEAR(FeedT(), c.T, 1e-9) << c.hSpec;
        // The fractions are the model PT flash's at the answer's temperature.
        EXPECT_NEAR(Vapour(), c.ptCode == 0 ? (c.T - 350.0) / 10.0 : 0.5, 1e-12) << c.hSpec;
        EXPECT_EQ(flash.EventList().FindLast(3) != nullptr, c.event) << c.hSpec;
        EXPECT_EQ(fluid.Phase(FlashFluid::kFeed)->Record(kStdEnthalpy)->GetDouble(), c.hSpec);
    }
}

TEST_F(BisectionPHnModel, BinaryMassBalance)
{
    struct Case {
        double vapourX0;
        bool event;
        bool backup;
        int expected;
    };
    const Case cases[] = {
        {0.4, false, false, 0},                   // balanced
        {0.9, false, false, kFlashInconsistent},  // no correction recorded
        {0.9, true, false, kFlashInconsistent},   // no backup
        {0.9, true, true, 7},                     // the backup's code
    };
    for (const Case& c : cases) {
        // A new flash for each case keeps the event and the backup of one case out of the next.
        ModelPHn local;
        local.Prepare(&access);
        if (c.backup) {
            local.AddBackup();
            local.backup->code = 7;
        }
        local.SetReturnCode(0);
        // Stands in for a correction made by the search. An imbalance reaches the backup only when
        // such an event exists; without it the check reports inconsistency.
        if (c.event) local.EventList().Add(3, 0.1);
        fluid.Phase(FlashFluid::kVapour)->SetFraction(0.5);
        // With 0.9 the phases hold 0.5 x 0.9 + 0.5 x 0.4 = 0.65 of the first compound against 0.4
        // in the feed; with 0.4 they match it.
        fluid.Phase(FlashFluid::kVapour)->Composition() = {c.vapourX0, 1.0 - c.vapourX0};
        fluid.Phase(FlashFluid::kFirstLiquid)->SetFraction(0.5);
        fluid.Phase(FlashFluid::kFirstLiquid)->Composition() = {0.4, 0.6};
        EXPECT_EQ(local.CheckMassBalance(fluid), c.expected) << c.vapourX0 << c.event << c.backup;
        if (c.backup) {
            EXPECT_EQ(local.backup->flags, std::vector<int>{1});
        }
    }
}

TEST_F(BisectionPHnModel, InterpolationIsOffUntilAToleranceIsSet)
{
    EXPECT_EQ(flash.BracketTemperatureTolerance(), -1.0);
    Run(5500.0 + 20000.0 * 0.5, 0);
    // With the tolerance still at -1 the call does nothing and returns 0.
    EXPECT_EQ(InterpolatePhaseFractionsOnEnthalpy(flash, 15500.0), 0);

    // Ends 354 and 356 K (vapour 0.4 and 0.6): halfway in enthalpy.
    flash.SetBracketTemperatureTolerance(5.0);
    // Only the end temperatures are laid down, 2 K apart and so within the tolerance of 5. The
    // enthalpies below, 13400 and 17600, serve to form the target of 15500.
    flash.Low().temperature = 354.0;
    flash.High().temperature = 356.0;
    const double hLow = 5400.0 + 20000.0 * 0.4;
    const double hHigh = 5600.0 + 20000.0 * 0.6;
    InterpolatePhaseFractionsOnEnthalpy(flash, (hLow + hHigh) / 2.0);
    EXPECT_NEAR(Vapour(), 0.5, 1e-12);
    EXPECT_EQ(fluid.Phase(FlashFluid::kFeed)->Record(kStdEnthalpy)->GetDouble(), (hLow + hHigh) / 2.0);
}

// With the Peng-Robinson package and the table's PT flash the search finds
// the temperature whose PT flash gave the specified enthalpy.
TEST(BisectionPHnPengRobinson, RecoversTheTemperatureOfAPTFlash)
{
    ResetFlashOptionsForTesting();
    flashtest::PrSystem system(TOVDB_LIBRARY_FOLDER, {"Methane", "Propane", "n-Pentane"});
    ASSERT_TRUE(system.ok);
    std::unique_ptr<BasicFlashObject> base(CreateFlashObject(0, BisectionPHn::kClassId, nullptr));
    auto* flash = dynamic_cast<BisectionPHn*>(base.get());
    ASSERT_NE(flash, nullptr);
    // The helper from the class table is used unchanged here, so the test cannot go on without
    // one.
    ASSERT_NE(flash->PTHelper(), nullptr);
    flash->Prepare(&system.access);
    for (const double T0 : {250.0, 320.0, 420.0}) {
        auto fluid = system.Fluid(2, 2000.0, T0, {0.5, 0.3, 0.2});
        // Negative codes are failures; zero and positive codes are accepted.
        ASSERT_GE(flash->PTHelper()->Flash(*fluid, 0), 0);
        const double vapour = fluid->Phase(FlashFluid::kVapour)->Fraction();
        if (T0 == 320.0) {
            EXPECT_TRUE(vapour > 0.0 && vapour < 1.0) << "a two-phase point: " << vapour;
        }
        // The enthalpy is taken from the phases of the bound fluid, so the fluid must already hold
        // the PT result at T0. Using the flash's own enthalpy as the target makes this a round
        // trip that needs no reference data.
        flash->SetCurrentFluid(fluid.get());
        double H = 0.0;
        double Cp = 0.0;
        flash->MixtureEnthalpy(2000.0, T0, H, Cp);
        FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
        feed->SetSpecifiedValue(kStdEnthalpy, H);
        // Moves the feed off T0, so the known answer is not already sitting in the fluid.
        feed->SetTemperature(300.0);
        EXPECT_EQ(flash->Flash(*fluid, 0), 0) << T0;
        EXPECT_NEAR(feed->Temperature(), T0, 0.01) << T0;
    }
}

}  // namespace
