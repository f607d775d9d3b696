/*
 * Exercises the bookkeeping that flashes inherit from their base object, without solving any phase
 * equilibrium. A scripted subclass takes a fluid through the usual run sequence, from recording
 * the specifications and saving the input to finishing with a return code, while the test picks
 * the code and the change made to the fluid. Further tests call the base functions directly:
 * naming and ancestry, feed checks, scratch memory, the stability tester and the texts for codes
 * and flags. A second subclass only notes its logger's state, to show how a parent lends its log
 * level to a helper for one run. Most feed tests share a fixture with an equimolar two-compound
 * feed.
 */
#include "flash/BasicFlashObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flash/FlashSettings.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/PackageTestSupport.h"
#include "support/TempLogFolder.h"

namespace {

// A flash whose run ends with a code set by the test.
class ScriptedFlash : public BasicFlashObject {
public:
    ScriptedFlash(const FlashCreationContext* context, const std::string& name) : BasicFlashObject(context, name) {}
    // The order matters. The restore flag comes before the copy, because the input is saved only
    // when the flag is set, and the copy comes before mutate, so that it holds the untouched
    // fluid. FinishFlash runs last: it turns the scripted code into the returned one and puts the
    // input back after a failure.
    int Flash(FlashFluid& fluid, int initFlags) override
    {
        RecordSpecs(fluid);
        SetRestoreFlag(restores);
        SaveInputFluidCopy(fluid);
        if (mutate) mutate(fluid);
        (void)initFlags;
        return FinishFlash(code, fluid);
    }
    int code = 0;
    int restores = 0;
    // A plain function pointer, so only lambdas without captures fit. Null leaves the fluid as it
    // is.
    void (*mutate)(FlashFluid&) = nullptr;
};

// The context is a local that is gone once the flash is returned, so it serves construction only.
// The parent is not owned by the child and has to outlive it wherever ancestors are looked up. The
// version is fixed at 1.
std::unique_ptr<ScriptedFlash> MakeFlash(const std::string& name, int type = 0, BasicFlashObject* parent = nullptr)
{
    const FlashCreationContext context{type, 1, parent};
    return std::make_unique<ScriptedFlash>(&context, name);
}

TEST(BasicFlashObjectIdentity, NamesLoggerAndDefaults)
{
    auto parent = MakeFlash("Outer", 19);
    auto child = MakeFlash("Inner", 4, parent.get());
    EXPECT_EQ(parent->GetFullName(), "Outer");
    EXPECT_EQ(child->GetFullName(), "Outer.Inner");
    EXPECT_EQ(child->GetOwnName(), "Inner");
    ASSERT_NE(child->GetLogger(), nullptr);
    EXPECT_EQ(child->GetLogger()->Name(), "kyrthermo.Flash.Outer.Inner");
    EXPECT_EQ(child->FlashType(), 4);
    EXPECT_EQ(child->RequestedType(), 4);
    EXPECT_EQ(child->FlashVersion(), 1);
    EXPECT_EQ(child->Parent(), parent.get());
    // A flash that has not run yet reports 1, which is neither success (0) nor one of the negative
    // failure codes.
    EXPECT_EQ(child->ReturnCode(), 1);
    EXPECT_EQ(child->GetClassId(), 30044);
    EXPECT_TRUE(child->OwnsSettings());
    EXPECT_EQ(child->StabilityTester(), nullptr);
    EXPECT_EQ(child->PrintFlashTree(1), "   FullName = Outer.Inner; Type = 4; Version = 1; No BackupFlash\n");

    // A null context is allowed and gives type 0 and no parent.
    const ScriptedFlash orphan(nullptr, "Alone");
    EXPECT_EQ(orphan.FlashType(), 0);
    EXPECT_EQ(orphan.Parent(), nullptr);
}

TEST(BasicFlashObjectIdentity, AncestorNamesAreSearchedTwentyLevelsUp)
{
    std::vector<std::unique_ptr<ScriptedFlash>> chain;
    chain.push_back(MakeFlash("Root"));
    // chain[i] is named "L" plus i and has chain[i - 1] as its parent. Each parent is held by the
    // vector through a unique_ptr, so the raw parent pointers stay valid when the vector grows.
    for (int level = 1; level <= 21; ++level) chain.push_back(MakeFlash("L" + std::to_string(level), 0, chain.back().get()));
    const BasicFlashObject& deepest = *chain.back();  // 21 ancestors: L20 .. L1, then Root
    EXPECT_EQ(deepest.NameInAncestors("L20"), 1);
    EXPECT_EQ(deepest.NameInAncestors("L1"), 1);
    // Counting up from L21, L20 is the first ancestor, L1 the twentieth and Root the twenty-first,
    // one step past the limit of the search.
    EXPECT_EQ(deepest.NameInAncestors("Root"), 0) << "beyond twenty levels";
    EXPECT_EQ(deepest.NameInAncestors("L21"), 0) << "itself is not an ancestor";
    EXPECT_EQ(chain[0]->NameInAncestors("Root"), 0);

    // The new flash has the same name as its own parent, chain[5], and no backup is created for
    // it.
    auto same = MakeFlash("L5", 0, chain[5].get());
    EXPECT_EQ(same->CreateBackupFlash(), nullptr);
    EXPECT_EQ(same->BackupFlash(), nullptr);
}

TEST(BasicFlashObjectHelpers, UnknownKindsAndClassesGiveNoHelper)
{
    auto flash = MakeFlash("Host");
    // The first argument is the slot in the helper list, the second the class id. Slot 2 makes the
    // list three long (0 to 2) although nothing is created, so HelperCount does not tell how many
    // helpers exist, and a caller has to test the pointer.
    EXPECT_EQ(flash->CreateHelperFlash(2, 30044), nullptr);
    EXPECT_EQ(flash->HelperCount(), 3) << "the list grows to the slot all the same";
    EXPECT_EQ(flash->Helper(2), nullptr);
    EXPECT_EQ(flash->CreateHelperFlash(1, 99), nullptr);
    EXPECT_EQ(flash->CreateHelperFlash(-1, 0), nullptr);
    EXPECT_EQ(flash->CreateBackupFlash(), nullptr) << "the base class id has no backup";
    // A slot past the end of the list gives null and not an out-of-range access.
    EXPECT_EQ(flash->Helper(7), nullptr);
}

TEST(BasicFlashObjectTexts, ReturnCodeTexts)
{
    auto flash = MakeFlash("Texts");
    // Code -24 has no fixed wording: its text is whatever was last set here. The other codes
    // ignore the message.
    flash->SetErrorMessage("own words");
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "Flash OK"},
        {-1, "Flash failed"},
        {-3, "Maximum iteration reached, convergence failed"},
        {-6, "The number of phases in the fluid is larger than the maximum allowed by the flash"},
        {-11, "The feed contains only insert solids."},
        {-24, "own words"},
        {-25, "No solution found to meet the flash specifications."},
        {13, "Unknown flash code"},
        {-19, "Unknown flash code"},
        {2, "Unknown flash code"},
    };
    for (const auto& c : cases) EXPECT_EQ(flash->ReturnCodeText(c.code), c.text) << c.code;
    EXPECT_NE(flash->ReturnCodeText(1).find("support"), std::string::npos);
}

// The flags are bits, but -1 is handled as a whole before they are read. 6 = 2 + 4 lacks only the
// narrow boiling text that 15 = 1 + 2 + 4 + 8 has besides the P/T one, so that text belongs to bit
// 8 even though it is printed second. Without bit 1 the text starts with the internal
// initialization.
TEST(BasicFlashObjectTexts, InitFlags)
{
    const struct {
        int flags;
        const char* text;
    } cases[] = {
        {-1, "Undetermined"},
        {0, "Initialize internally"},
        {1, "Use user supplied P/T"},
        {15, "Use user supplied P/T; Narrow boiling with Known P/T; use supplied composition; skip the trailing "
             "stability test"},
        {6, "Initialize internally; use supplied composition; skip the trailing stability test"},
    };
    for (const auto& c : cases) EXPECT_EQ(BasicFlashObject::InitFlagsText(c.flags), c.text) << c.flags;
}

// A feed at 300 K and 500 kPa with the solid, vapour and one liquid slot.
class BasicFlashObjectFluid : public ::testing::Test {
protected:
    // Slot 0 is the feed. Its two fractions match the compound count of 2 given to the fluid, and
    // its pressure and temperature are the values the tests expect to find again.
    BasicFlashObjectFluid() : fluid(1, 0, 2)
    {
        FlashPhase& feed = *fluid.Phase(0);
        feed.Composition() = {0.5, 0.5};
        feed.SetPressure(500.0);
        feed.SetTemperature(300.0);
    }
    FlashFluid fluid;
    std::unique_ptr<ScriptedFlash> flash = MakeFlash("Check");
};

TEST_F(BasicFlashObjectFluid, CheckFluidCodes)
{
    // After the fluid come the switch that allows solids, the number of liquids wanted and whether
    // pressure and temperature are checked. On the default molar basis the flash points straight
    // at the feed's composition and makes no copy.
    EXPECT_EQ(flash->CheckFluid(fluid, 0, 1, 1, 1), 0);
    EXPECT_EQ(flash->FlashComposition(), fluid.Phase(0)->CompositionData());
    // Two liquids are asked for, but the fluid has a slot for one.
    EXPECT_EQ(flash->CheckFluid(fluid, 0, 2, 1, 1), -14);

    const struct {
        double P, T;
        int checkP, checkT, expected;
    } cases[] = {{0.0, 300.0, 1, 1, -18}, {0.0, 300.0, 0, 1, 0}, {500.0, -1.0, 1, 1, -18}, {500.0, -1.0, 1, 0, 0}};
    // A pressure of zero or a negative temperature gives -18 only while its own check is on. A
    // flash that solves for one of them can switch that check off and start from an unusable
    // value.
    for (const auto& c : cases) {
        fluid.Phase(0)->SetPressure(c.P);
        fluid.Phase(0)->SetTemperature(c.T);
        EXPECT_EQ(flash->CheckFluid(fluid, 0, 1, c.checkP, c.checkT), c.expected) << c.P << " " << c.T;
    }
    // A fluid without a feed is refused even with both value checks off.
    FlashFluid feedless;
    EXPECT_EQ(flash->CheckFluid(feedless, 0, 0, 0, 0), -17);
}

TEST_F(BasicFlashObjectFluid, AllSolidFeed)
{
    // Everything is in the solid slot, while the other slots and the feed's record 8 hold
    // leftovers. The check has to clear them, since a run that ends with -11 never gets to the
    // phases.
    fluid.Phase(1)->SetFraction(1.0);
    fluid.Phase(2)->SetFraction(0.4);
    fluid.Phase(3)->SetTemperature(200.0);
    fluid.Phase(0)->StoreCalculatedValue(8, 1.0, 0);
    EXPECT_EQ(flash->CheckFluid(fluid, 0, 1, 1, 1), -11);
    // The fluid phases end up empty but at the feed's temperature and pressure, so the 200 K put
    // into slot 3 is gone.
    for (int slot = 2; slot < fluid.PhaseCount(); ++slot) {
        EXPECT_EQ(fluid.Phase(slot)->Fraction(), 0.0) << slot;
        EXPECT_EQ(fluid.Phase(slot)->Temperature(), 300.0) << slot;
        EXPECT_EQ(fluid.Phase(slot)->Pressure(), 500.0) << slot;
    }
    EXPECT_FALSE(fluid.Phase(0)->Record(8)->IsComputed());
    EXPECT_EQ(flash->CheckFluid(fluid, 1, 5, 1, 1), 0) << "inert solids allowed: the liquid count is not checked";
}

TEST_F(BasicFlashObjectFluid, MassBasisWeightsTheFeedByMolecularWeight)
{
    TOVPropertyPackage package;
    package.SetCompoundMapping(tovtest::MakeMapping());
    tovtest::AddCompound(package, {"A", "1-1-1", "", 10.0});  // MolecularWeight is the first double
    tovtest::AddCompound(package, {"B", "2-2-2", "", 30.0});
    FlashPkgAccess access(&package);
    flash->Settings().massBasis = 1;
    // Without a package there are no molecular weights to work with, so the check fails with the
    // same -17 as a missing feed. Prepare has to come first on a mass basis.
    EXPECT_EQ(flash->CheckFluid(fluid, 0, 1, 1, 1), -17) << "no package bound: no weights";
    flash->Prepare(&access);
    ASSERT_EQ(flash->CheckFluid(fluid, 0, 1, 1, 1), 0);
    const double* w = flash->FlashComposition();
    // The weighted composition lives in a buffer of its own, so the feed keeps its mole fractions.
    // 0.5 * 10 = 5 and 0.5 * 30 = 15 add up to 20, which gives 0.25 and 0.75.
    ASSERT_NE(w, fluid.Phase(0)->CompositionData());
    EXPECT_DOUBLE_EQ(w[0], 0.25);
    EXPECT_DOUBLE_EQ(w[1], 0.75);
}

TEST_F(BasicFlashObjectFluid, RecordSpecsByFlashType)
{
    FlashPhase& feed = *fluid.Phase(0);
    // Each stored value is different, so a specification read from the wrong place shows up. The
    // 0.3 in slot 2 is the vapour fraction that types 1 and 5 pick up.
    feed.StoreCalculatedValue(8, -40.0, 0);
    feed.StoreCalculatedValue(9, 7.0, 0);
    feed.StoreCalculatedValue(2, 0.02, 0);
    fluid.Phase(2)->SetFraction(0.3);
    const struct {
        int type;
        double spec1, spec2;
    } cases[] = {
        {0, 500.0, 300.0},      {1, 500.0, 0.3},     {2, 500.0, 0.0},      {3, 500.0, 1.0},
        {4, 500.0, -40.0},      {5, 300.0, 0.3},     {6, 300.0, 0.0},      {7, 300.0, 1.0},
        {8, -40.0, 0.02},       {15, 500.0, 7.0},    {16, 300.0, -40.0},   {17, 500.0, -12321.0},
        {22, -12321.0, -12321.0}, {26, 500.0, -40.0}, {27, -12321.0, -12321.0}, {30033, -12321.0, -12321.0},
        {-99, 500.0, 300.0},
    };
    // Types 2 and 6 fix the vapour fraction at 0 and types 3 and 7 at 1, whatever slot 2 holds.
    // Types 22, 27 and 30033 leave both specifications at -12321, type 17 only the second, and the
    // unknown type -99 is read like type 0. Every case uses a new flash, so its run counter ends
    // at 1.
    for (const auto& c : cases) {
        auto typed = MakeFlash("Typed", c.type);
        typed->RecordSpecs(fluid);
        EXPECT_EQ(typed->Spec1(), c.spec1) << c.type;
        EXPECT_EQ(typed->Spec2(), c.spec2) << c.type;
        EXPECT_EQ(typed->RunCounter(), 1);
    }
}

TEST_F(BasicFlashObjectFluid, FinishFlashAcceptsListedCodesAndLogsTheReset)
{
    tov::test::TempLogFolder logs(kFlashLogger);
    SetLoggerLevels(kLogAll, kFlashLogger);
    // Once -3 is on the accepted list, FinishFlash returns 0 for it and stores 0 as the return
    // code. -1 is not listed and passes through unchanged.
    flash->Settings().EditAcceptedCodes(-3);
    flash->code = -3;
    EXPECT_EQ(flash->Flash(fluid, 0), 0);
    EXPECT_EQ(flash->ReturnCode(), 0);
    flash->code = -1;
    EXPECT_EQ(flash->Flash(fluid, 0), -1);
    const std::string log = logs.Read(flash->GetLogger());
    EXPECT_NE(log.find("Flash retCode = -3, reset to 0"), std::string::npos) << log;
    // The trailing space matters: after a reset the code is followed by a comma, so this text
    // matches only the line without one. The (2) in the header below is the run number.
    EXPECT_NE(log.find("Flash retCode = -1 "), std::string::npos);
    EXPECT_NE(log.find(" ===== Check (2) ====="), std::string::npos);
}

TEST_F(BasicFlashObjectFluid, FailedRunRestoresTheInputOnlyWhenTheFlashRestores)
{
    const struct {
        int restores, code;
        double expectedP;
    } cases[] = {{1, -1, 500.0}, {1, 0, 900.0}, {0, -1, 900.0}};
    // Only a failed run with the flag set gets the old 500 kPa back. A successful run keeps its
    // result of 900 even though a copy was saved, and without the flag there is no copy to go back
    // to. The fluid is shared by the cases, so its pressure is set again each time.
    for (const auto& c : cases) {
        fluid.Phase(0)->SetPressure(500.0);
        auto run = MakeFlash("Restore");
        run->restores = c.restores;
        run->code = c.code;
        run->mutate = [](FlashFluid& f) { f.Phase(0)->SetPressure(900.0); };
        run->Flash(fluid, 0);
        EXPECT_EQ(fluid.Phase(0)->Pressure(), c.expectedP) << c.restores << " " << c.code;
        EXPECT_EQ(run->InputCopy() != nullptr, c.restores == 1);
    }
}

TEST(BasicFlashObjectPackage, PrepareSizesTheWorkAndMakesTheTrialPhaseWithATester)
{
    TOVPropertyPackage package;
    package.SetCompoundMapping(tovtest::MakeMapping());
    for (int i = 0; i < 12; ++i) tovtest::AddCompound(package, {"C" + std::to_string(i), "", "", 10.0 + i});
    FlashPkgAccess access(&package);

    auto flash = MakeFlash("Prepared");
    EXPECT_EQ(flash->Prepare(&access), 1);
    EXPECT_EQ(flash->CompoundCount(), 12);
    EXPECT_EQ(flash->TrialPhase(), nullptr) << "no tester yet";
    // Takes every vector there is and writes all 12 + 5 = 17 entries of each, so a buffer sized
    // too small would be overrun here. After the last one the pool answers with null and does not
    // grow.
    for (int i = 0; i < BasicFlashObject::kScratchVectorCount; ++i) {
        double* v = flash->TakeScratchVector();
        ASSERT_NE(v, nullptr);
        for (int k = 0; k < 17; ++k) v[k] = k;  // n + 5 doubles each
    }
    EXPECT_EQ(flash->TakeScratchVector(), nullptr);
    // Vectors go back by number and not by pointer, so nested users have to return exactly as many
    // as they took, and must not use them afterwards.
    flash->ReturnScratchVectors(2);
    EXPECT_NE(flash->TakeScratchVector(), nullptr);

    // Prepare ran while no tester existed, so the trial phase was not made then. Creating the
    // tester later has to make up for it and size the phase for the 12 compounds.
    flash->EnsureStabilityTest();
    ASSERT_NE(flash->StabilityTester(), nullptr);
    ASSERT_NE(flash->TrialPhase(), nullptr);
    EXPECT_EQ(flash->TrialPhase()->GetObjectName(), "StabTestNewPhase");
    EXPECT_EQ(flash->TrialPhase()->CompoundCount(), 12);
    EXPECT_EQ(flash->TrialPhase()->ResultCache(), nullptr);

    flash->CreateStabTestSpec();
    ASSERT_NE(flash->StabilityRequest(), nullptr);
    EXPECT_EQ(flash->StabilityRequest()->n, 12);
    EXPECT_EQ(flash->StabilityRequest()->recordingTolerance, flash->Settings().stability.InstabilityTolerance);

    FlashSettings shared;
    shared.iterationLimit = 7;
    // Despite its name the call copies from the argument into the flash. The tester refers to the
    // flash's own stability settings and does not own them, so it sees the copied values without
    // being told, and it must not outlive the flash.
    flash->CopySettingsTo(shared);
    EXPECT_EQ(flash->Settings().iterationLimit, 7);
    EXPECT_EQ(&flash->StabilityTester()->Settings(), &flash->Settings().stability);
    EXPECT_FALSE(flash->StabilityTester()->OwnsSettings());
}

TEST(BasicFlashObjectPhases, SingleCompoundTests)
{
    auto flash = MakeFlash("Single");
    const struct {
        std::vector<double> x;
        // The test asks whether at most one compound is present, not exactly one. An all-zero
        // composition therefore counts as single but has index -1, and the index has to be checked
        // before it is used.
        int single, index;
    } cases[] = {
        {{1.0, 0.0, 0.0}, 1, 0},
        {{0.0, 1.0, 1e-12}, 1, 1},  // at or below the composition tolerance
        {{0.5, 0.5, 0.0}, 0, -1},
        {{0.0, 0.0, 0.0}, 1, -1},
    };
    for (const auto& c : cases) {
        FlashPhase phase(3, 1, "p", 0);
        phase.Composition() = c.x;
        EXPECT_EQ(flash->IsSingleCompound(phase), c.single);
        EXPECT_EQ(flash->SingleCompoundIndex(phase), c.index);
    }
}

TEST(BasicFlashObjectPhases, FixedPhaseArraysRefuseLargerFluids)
{
    const FlashFluid four(1, 0, 1);  // 5 slots
    // The limit is inclusive: five slots fit an array of five, while an array of four gives -6,
    // the code for too many phases.
    EXPECT_EQ(BasicFlashObject::CheckPhaseCapacity(four, 5), 0);
    EXPECT_EQ(BasicFlashObject::CheckPhaseCapacity(four, 4), -6);
}

}  // namespace

namespace {

// Records whether the run saw debug tracing on.
class TracingFlash : public BasicFlashObject {
public:
    using BasicFlashObject::BasicFlashObject;
    // The level has to be read inside the run, because the lent mask is in place only until the
    // lender's call returns.
    int Flash(FlashFluid&, int) override
    {
        sawDebug = GetLogger()->Enabled(kLogDebug);
        return 0;
    }
    bool sawDebug = false;
};

TEST(BasicFlashObjectLogLevels, HelperRunsWithTheLentLevelAndGetsItsOwnBack)
{
    tov::test::TempLogFolder logs(kFlashLogger);
    const FlashCreationContext outerContext{0, 0, nullptr};
    TracingFlash outer(&outerContext, "LendOuter");
    const FlashCreationContext innerContext{19, 0, &outer};
    TracingFlash inner(&innerContext, "LendInner");
    FlashFluid fluid(1, 0, 1);

    struct Case {
        int lenderMask, helperMask, maskDuringRun, maskAfter;
    } cases[] = {
        {kLogDebug, kLogWarn, kLogDebug, kLogWarn},
        {kLogWarn, kLogDebug, kLogWarn, kLogDebug},
        // A helper whose own logger was off stays off.
        {kLogDebug, 0, kLogDebug, 0},
    };
    for (const auto& c : cases) {
        outer.GetLogger()->SetMask(c.lenderMask);
        inner.GetLogger()->SetMask(c.helperMask);
        // The two loggers are reused by all cases. Clearing the saved level keeps a value left by
        // one case from being taken for the helper's own level in the next.
        inner.GetLogger()->SetSavedLevel(0);
        outer.RunWithLentLogLevel(&inner, fluid, 0);
        // Only the debug bit of the mask is seen during the run. In the last case the helper with
        // mask 0 does trace while it runs with the lent level, and it is at 0 again afterwards.
        EXPECT_EQ(inner.sawDebug, (c.maskDuringRun & kLogDebug) != 0) << c.lenderMask << " " << c.helperMask;
        EXPECT_EQ(inner.GetLogger()->Mask(), c.maskAfter) << c.lenderMask << " " << c.helperMask;
    }
}

TEST(BasicFlashObjectLogLevels, RestoreWithoutALendingSwitchesTheLoggerOffAndKeepsItsLevel)
{
    tov::test::TempLogFolder logs(kFlashLogger);
    const FlashCreationContext context{0, 0, nullptr};
    TracingFlash flash(&context, "LendAlone");
    flash.GetLogger()->SetMask(kLogDebug);
    flash.GetLogger()->SetSavedLevel(0);
    Logger::Write("line", flash.GetLogger(), kLogDebug);
    // Restoring exchanges the mask with the saved level. With debug active and 0 saved, the first
    // call leaves the mask at 0 and debug saved, and the second brings debug back. An unpaired
    // call thus silences the logger but loses nothing.
    BasicFlashObject::RestoreLentLogLevel(&flash);
    EXPECT_EQ(flash.GetLogger()->Mask(), 0);
    EXPECT_EQ(flash.GetLogger()->SavedLevel(), kLogDebug);
    BasicFlashObject::RestoreLentLogLevel(&flash);
    EXPECT_EQ(flash.GetLogger()->Mask(), kLogDebug);
    // A null flash is accepted, so a caller need not check for an absent helper first.
    BasicFlashObject::RestoreLentLogLevel(nullptr);
}

}  // namespace
