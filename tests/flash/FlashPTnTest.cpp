/*
 * Runs PT flashes through FlashPTn on Peng-Robinson systems and judges the phases by equilibrium,
 * material balance, recorded values or return codes. A test makes a flash object bound to a
 * system's package access, fills a fresh fluid with P, T and z, calls Flash, and then reads
 * fractions and compositions back from the slots, starting at the vapour. The systems are built
 * once per suite and shared by its tests, whereas the process-wide flash options are reset around
 * each test. An option a flash should follow is therefore written before that flash is made.
 */
#include "flash/FlashPTn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "support/AllocationCounter.h"
#include "support/TempLogFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Holds the systems, the factory and the comparison helpers that the smaller tests share. Compound
// order matters throughout: the entries of z and the composition indices follow the name lists
// given in SetUpTestSuite, so index 0 is methane in one system and water in the other two.
class FlashPTnTest : public ::testing::Test {
protected:
    // Building a system reads the database files and sets up a whole property package, so it is
    // done once for the suite instead of once per test.
    static void SetUpTestSuite()
    {
        hydrocarbons = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Methane", "Propane", "n-Pentane"});
        aqueous = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Water", "Methane", "n-Decane"});
        binary = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Water", "n-Decane"});
    }
    static void TearDownTestSuite()
    {
        delete hydrocarbons;
        delete aqueous;
        delete binary;
    }
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a system that could not load
        // its compounds shows up as a setup failure and not as a wrong phase split.
        ASSERT_TRUE(hydrocarbons->ok && aqueous->ok);
        ResetFlashOptionsForTesting();
    }
    void TearDown() override { ResetFlashOptionsForTesting(); }

    // Creates the flash from version row 0 without a parent, which lets it make its own helpers,
    // and binds it to the system's package. The result is null when the row yields no object, so
    // callers check it before they flash. The flash works through the system's access object, so
    // the system must outlive it.
    static std::unique_ptr<BasicFlashObject> Make(flashtest::PrSystem& system)
    {
        std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPTn::kClassId, nullptr));
        if (flash) flash->Prepare(&system.access);
        return flash;
    }

    // Largest difference of ln f_i over the present phases of the fluid (all at P and T).
    static double FugacitySpread(flashtest::PrSystem& system, const FlashFluid& fluid, double, double, int& present)
    {
        // P and T are accepted but unused, because the shared helper evaluates each phase at the
        // pressure and temperature stored in its own slot. The spread is 0 when fewer than two
        // phases are present, so a small value proves equilibrium only together with the count in
        // present.
        return flashtest::FugacitySpread(system.access, system.CompoundCount(), fluid, present);
    }

    // Raw pointers owned by the suite: set in SetUpTestSuite, deleted in TearDownTestSuite, and
    // borrowed by the flashes in between.
    static flashtest::PrSystem* hydrocarbons;
    static flashtest::PrSystem* aqueous;
    static flashtest::PrSystem* binary;

    // The three-phase reference result of the aqueous feed.
    static std::unique_ptr<FlashFluid> ThreePhase()
    {
        auto flash = Make(*aqueous);
        // Two liquid slots give the fluid slots 2 to 4 for the vapour and the liquids, which is
        // the room a three-phase answer needs.
        auto fluid = aqueous->Fluid(2, 2000.0, 300.0, {0.5, 0.3, 0.2});
        // A fatal assertion is not possible in a function that returns a value, so a failure is
        // recorded here and the fluid is still handed back.
        EXPECT_EQ(flash->Flash(*fluid, 0), 0);
        return fluid;
    }
    // Compares slot by slot, so both results must hold their liquids in the same order, and b
    // needs at least as many slots as a.
    static void ExpectSameFractions(const FlashFluid& a, const FlashFluid& b, double tolerance)
    {
        for (int s = FlashFluid::kVapour; s < a.PhaseCount(); ++s)
            EXPECT_NEAR(a.Phase(s)->Fraction(), b.Phase(s)->Fraction(), tolerance) << s;
    }
};
flashtest::PrSystem* FlashPTnTest::hydrocarbons = nullptr;
flashtest::PrSystem* FlashPTnTest::aqueous = nullptr;
flashtest::PrSystem* FlashPTnTest::binary = nullptr;

TEST_F(FlashPTnTest, TwoPhaseHydrocarbonFeedSplitsIntoVapourAndLiquid)
{
    auto flash = Make(*hydrocarbons);
    ASSERT_NE(flash, nullptr);
    const std::vector<double> z = {0.5, 0.3, 0.2};
    auto fluid = hydrocarbons->Fluid(2, 2000.0, 320.0, z);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    const double beta = fluid->Phase(FlashFluid::kVapour)->Fraction();
    EXPECT_GT(beta, 0.0);
    EXPECT_LT(beta, 1.0);
    int present = 0;
    // At equilibrium ln f_i is equal in both phases for every compound. The helper sums ln phi_i
    // and ln x_i and leaves out ln P, which cancels because the phases share one pressure.
    EXPECT_LT(FugacitySpread(*hydrocarbons, *fluid, 2000.0, 320.0, present), 1e-6);
    EXPECT_EQ(present, 2);
    // Equal fugacities alone do not show that the feed was conserved. For methane, the vapour and
    // liquid amounts weighted by their fractions must add up to the 0.5 in z.
    for (size_t i = 0; i < z.size(); ++i) {
        double balance = 0.0;
        for (int s = FlashFluid::kVapour; s < fluid->PhaseCount(); ++s)
            balance += fluid->Phase(s)->Fraction() * fluid->Phase(s)->Composition()[i];
        EXPECT_NEAR(balance, z[i], 1e-10) << i;
    }
}

TEST_F(FlashPTnTest, ASettingMadeAfterCreationReachesTheTwoPhaseHelper)
{
    // The two-phase split is the inner two-phase flash's: a setting written
    // into the top record alone leaves its result as it was, one passed down
    // with LetSetting changes it.
    const std::vector<double> z = {0.5, 0.3, 0.2};
    // The baseline run with untouched settings. Its vapour fraction is what the changed runs are
    // measured against.
    auto plainFlash = Make(*hydrocarbons);
    ASSERT_NE(plainFlash, nullptr);
    auto plainFluid = hydrocarbons->Fluid(2, 2000.0, 320.0, z);
    ASSERT_EQ(plainFlash->Flash(*plainFluid, 0), 0);
    const double plain = plainFluid->Phase(FlashFluid::kVapour)->Fraction();
    // Both settings are crippling on purpose: one iteration or a tolerance of 0.5 stops the split
    // early enough to show in the result. Id 2 is the iteration limit, as the settings tests
    // confirm.
    struct Case {
        const char* what;
        int id;
        double value;
    };
    const Case cases[] = {{"one iteration", 2, 1.0}, {"a loose tolerance", 1, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The false pass is the control. It shows that the top record alone does not steer the
        // split, so a change in the true pass must come from the helper.
        for (const bool passedDown : {false, true}) {
            auto flash = Make(*hydrocarbons);
            ASSERT_NE(flash, nullptr);
            // A new flash is made for each pass, so a setting from the previous pass cannot
            // linger. Both routes write after Make, when the helper already exists and no longer
            // picks up the value by being created.
            if (passedDown)
                flash->LetSetting(c.id, c.value);
            else
                flash->Settings().SetSetting(c.value, -12321.0, c.id);
            auto fluid = hydrocarbons->Fluid(2, 2000.0, 320.0, z);
            const int code = flash->Flash(*fluid, 0);
            const double beta = fluid->Phase(FlashFluid::kVapour)->Fraction();
            // A helper cut short may either report a code or return success with an unconverged
            // fraction, so both count as a change. The 1e-6 margin keeps rounding noise out.
            const bool changed = code != 0 || std::fabs(beta - plain) > 1e-6;
            // Checks both directions at once: the value passed down must alter the result, and the
            // value in the top record must not.
            EXPECT_EQ(changed, passedDown) << code << ", " << beta << " against " << plain;
        }
    }
}

TEST_F(FlashPTnTest, WaterMethaneDecaneGivesAVapourAndTwoLiquids)
{
    auto flash = Make(*aqueous);
    ASSERT_NE(flash, nullptr);
    const std::vector<double> z = {0.5, 0.3, 0.2};
    auto fluid = aqueous->Fluid(2, 2000.0, 300.0, z);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    int present = 0;
    // The spread covers three phases here, so every compound, including traces such as decane in
    // the water, must have matching fugacities in the vapour and both liquids.
    EXPECT_LT(FugacitySpread(*aqueous, *fluid, 2000.0, 300.0, present), 1e-6);
    EXPECT_EQ(present, 3);
    EXPECT_GT(fluid->Phase(FlashFluid::kVapour)->Fraction(), 0.0);
    double sum = 0.0;
    for (int s = FlashFluid::kVapour; s < fluid->PhaseCount(); ++s) sum += fluid->Phase(s)->Fraction();
    EXPECT_NEAR(sum, 1.0, 1e-12);
    // The vapour is methane-rich, one liquid water-rich, the other decane-rich.
    EXPECT_GT(fluid->Phase(FlashFluid::kVapour)->Composition()[1], 0.9);
    // Which liquid lands in slot 3 is not part of the contract tested here, so the water fractions
    // are compared as a maximum and a minimum.
    const double w3 = fluid->Phase(3)->Composition()[0], w4 = fluid->Phase(4)->Composition()[0];
    EXPECT_GT(std::max(w3, w4), 0.99);
    EXPECT_LT(std::min(w3, w4), 0.01);
}

TEST_F(FlashPTnTest, WithoutTheTwoPhaseHelperTheFlashRefuses)
{
    // The parent serves as the control, since a FlashPTn made without a parent does own a helper.
    // It is declared before the child, so it outlives the object that was created with a pointer
    // to it.
    auto parent = Make(*hydrocarbons);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(static_cast<FlashPTn*>(parent.get())->TwoPhaseHelper(), nullptr);
    // A FlashPTn below a FlashPTn makes no helpers.
    FlashCreationContext context{0, 0, parent.get()};
    FlashPTn child(&context, "FlashPTn");
    child.Prepare(&hydrocarbons->access);
    EXPECT_EQ(child.TwoPhaseHelper(), nullptr);
    auto fluid = hydrocarbons->Fluid(2, 2000.0, 320.0, {0.5, 0.3, 0.2});
    // The missing helper must be reported as a return code from Flash, without a crash on the null
    // pointer.
    EXPECT_EQ(child.Flash(*fluid, 0), kFlashHelperMissing);
}

// The capacity counts the vapour along with the liquids. With FlashMaxLiqs 2 it is 4: three
// liquids and a vapour make 4 and are accepted, while four liquids and a vapour make 5 and are
// refused. With 3 it is 5, so the edge moves up by one liquid.
TEST_F(FlashPTnTest, PhaseCapacityLimitsTheLiquids)
{
    struct Case {
        int maxLiqs;  // FlashMaxLiqs (phase limit = it + 1)
        int liquids;
        bool refused;
    } cases[] = {{2, 3, false}, {2, 4, true}, {3, 4, false}, {3, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxLiqs) + " / " + std::to_string(c.liquids));
        // Set before Make, so that the new flash sees the limit both when it is created and when
        // it is prepared.
        FlashOptions().phaseLimit = c.maxLiqs + 1;
        auto flash = Make(*hydrocarbons);
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(static_cast<FlashPTn*>(flash.get())->PhaseCapacity(), c.maxLiqs + 2);
        auto fluid = hydrocarbons->Fluid(c.liquids, 2000.0, 320.0, {0.5, 0.3, 0.2});
        const int code = flash->Flash(*fluid, 0);
        if (c.refused) {
            EXPECT_EQ(code, kFlashTooManyPhases);
            EXPECT_EQ(flash->ReturnCodeText(code),
                      "The number of phases in the fluid is larger than the maximum allowed by the flash");
        } else {
            EXPECT_EQ(code, 0);
        }
    }
}

// These inputs leave no room or no reason for a second liquid. The same flash object takes both
// fluids in turn, although their slot counts differ.
TEST_F(FlashPTnTest, OneLiquidSlotOrOneCompoundUsesTheTwoPhaseFlash)
{
    auto flash = Make(*hydrocarbons);
    ASSERT_NE(flash, nullptr);
    auto one = hydrocarbons->Fluid(1, 2000.0, 320.0, {0.5, 0.3, 0.2});
    EXPECT_EQ(flash->Flash(*one, 0), 0);
    EXPECT_GT(one->Phase(FlashFluid::kVapour)->Fraction(), 0.0);
    EXPECT_LT(one->Phase(FlashFluid::kVapour)->Fraction(), 1.0);

    // Propane alone is present, and the other two compounds have zero fractions. The test leaves
    // open which phase the pure compound ends in and requires just that the fractions add up to 1.
    auto pure = hydrocarbons->Fluid(2, 500.0, 300.0, {0.0, 1.0, 0.0});
    EXPECT_EQ(flash->Flash(*pure, 0), 0);
    double sum = 0.0;
    for (int s = FlashFluid::kVapour; s < pure->PhaseCount(); ++s) sum += pure->Phase(s)->Fraction();
    EXPECT_NEAR(sum, 1.0, 1e-12);
}

TEST_F(FlashPTnTest, RepeatedFlashesAllocateNothing)
{
    auto flash = Make(*aqueous);
    ASSERT_NE(flash, nullptr);
    auto fluid = aqueous->Fluid(2, 2000.0, 300.0, {0.5, 0.3, 0.2});
    // The first run is allowed to allocate whatever work storage it needs; the count starts after
    // it.
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    // The same material objects flashed again, as a container does.
    for (int s = FlashFluid::kSolid; s < fluid->PhaseCount(); ++s) fluid->Phase(s)->SetFraction(0.0);
    // Read after the fractions have been cleared, so the difference covers the second flash alone.
    const long before = tov::test::AllocationCount();
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    EXPECT_EQ(tov::test::AllocationCount() - before, 0);
}

// Starting points and step control change the path, not the equilibrium.
TEST_F(FlashPTnTest, StartsAndGibbsMonitoringReachTheSameThreePhaseResult)
{
    // Computed while the options still have their reset values, before the loop turns monitoring
    // on.
    const auto reference = ThreePhase();
    // userPhases selects start mode 1, where the flash begins from the phases already in the
    // slots. identicalPhases fills the slots with one composition, which gives the flash nothing
    // to tell the phases apart by.
    struct Case {
        const char* name;
        int monitorK;
        bool userPhases, identicalPhases;
    } cases[] = {
        {"Gibbs-energy monitoring", 1, false, false},
        {"user phases from the result", 0, true, false},
        {"identical user phases fall back to the two-phase start", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlashOptions().monitorK = c.monitorK;
        auto flash = Make(*aqueous);
        auto fluid = aqueous->Fluid(2, 2000.0, 300.0, {0.5, 0.3, 0.2});
        // Slots 2 to 4 receive either their counterparts from the reference or three copies of
        // slot 3 with a fraction of one third each, so the starting fractions still add up to 1.
        if (c.userPhases)
            for (int s = FlashFluid::kVapour; s <= 4; ++s) {
                const FlashPhase& from = *reference->Phase(c.identicalPhases ? 3 : s);
                fluid->Phase(s)->Composition() = from.Composition();
                fluid->Phase(s)->SetFraction(c.identicalPhases ? 1.0 / 3.0 : from.Fraction());
            }
        EXPECT_EQ(flash->Flash(*fluid, c.userPhases ? 1 : 0), 0);
        int present = 0;
        EXPECT_LT(FugacitySpread(*aqueous, *fluid, 2000.0, 300.0, present), 1e-6);
        EXPECT_EQ(present, 3);
        // Looser than the balance checks, because different paths stop at slightly different
        // points within the convergence tolerance.
        ExpectSameFractions(*fluid, *reference, 1e-7);
        FlashOptions().monitorK = 0;
    }
}

// A water and decane binary splits into two liquids and no vapour.
TEST_F(FlashPTnTest, LiquidLiquidBinaryEndsWithTwoLiquids)
{
    auto flash = Make(*binary);
    ASSERT_NE(flash, nullptr);
    auto fluid = binary->Fluid(2, 2000.0, 300.0, {0.5, 0.5});
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    int present = 0;
    EXPECT_LT(FugacitySpread(*binary, *fluid, 2000.0, 300.0, present), 1e-6);
    EXPECT_EQ(present, 2);
    // An absent phase has a fraction of exactly 0, not a small remainder, so the comparison needs
    // no tolerance.
    EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 0.0);
    EXPECT_NEAR(fluid->Phase(3)->Fraction() + fluid->Phase(4)->Fraction(), 1.0, 1e-12);
}

// The traced run gives the same phases and writes the iteration trace.
TEST_F(FlashPTnTest, DebugTraceLeavesTheResult)
{
    auto plain = Make(*aqueous);
    auto fluid = aqueous->Fluid(2, 2000.0, 300.0, {0.5, 0.3, 0.2});
    ASSERT_EQ(plain->Flash(*fluid, 0), 0);

    // Declared before the level is raised, so that the trace goes to the temporary folder. The
    // untraced run is already finished by then and serves as the reference.
    tov::test::TempLogFolder logs(kFlashLogger);
    SetLoggerLevels(kLogDebug, kFlashLogger);
    auto traced = Make(*aqueous);
    auto again = aqueous->Fluid(2, 2000.0, 300.0, {0.5, 0.3, 0.2});
    ASSERT_EQ(traced->Flash(*again, 0), 0);
    // Turns tracing off again before the checks, because the logger level is process-wide and
    // would otherwise carry over to later tests.
    SetLoggerLevels(0, kFlashLogger);
    for (int s = FlashFluid::kVapour; s < fluid->PhaseCount(); ++s)
        EXPECT_NEAR(again->Phase(s)->Fraction(), fluid->Phase(s)->Fraction(), 1e-12) << s;
    std::string text;
    // Joins the contents of all files in the folder, so the test does not depend on how the log
    // files are named.
    for (const auto& entry : std::filesystem::directory_iterator(logs.Path() / "logger")) {
        std::ifstream in(entry.path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        text += buffer.str();
    }
    // The three strings stand for different levels of the trace: the two-phase flash with its
    // conditions, an iteration with its reference phase, and the inner Rachford-Rice solution.
    EXPECT_NE(text.find("FlashPT2 - P = 2000, T = 300"), std::string::npos);
    EXPECT_NE(text.find("****iter 0 [reference Phase = "), std::string::npos);
    EXPECT_NE(text.find("...Rachford-Rice: iter = "), std::string::npos);
}


// A grid of PT flashes over the ten-compound natural gas, from the cold
// liquid through the two-phase region to the dense and the hot gas: the
// phase count, the code and the phase fractions recorded from a known-good
// build. A change to the stability test's trial handling must leave every
// one of them as it was.
class FlashPTnGridTest : public ::testing::Test {
protected:
    // The names are in the order of the ten entries of z in the test below.
    static void SetUpTestSuite()
    {
        gas = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER,
                                      {"Nitrogen", "Carbon Dioxide", "Methane", "Ethane", "Propane", "Isobutane",
                                       "n-Butane", "Isopentane", "n-Pentane", "n-Hexane"});
    }
    static void TearDownTestSuite() { delete gas; }
    void SetUp() override
    {
        ASSERT_TRUE(gas->ok);
        ResetFlashOptionsForTesting();
    }
    void TearDown() override { ResetFlashOptionsForTesting(); }
    static flashtest::PrSystem* gas;
};
flashtest::PrSystem* FlashPTnGridTest::gas = nullptr;

TEST_F(FlashPTnGridTest, RecordedPhasesHoldOverTheEnvelope)
{
    // One grid point. For a single phase, beta also records the label: at 340.909 K the point near
    // 13160 kPa counts as vapour with 1, and the next one at 20000 kPa as liquid with 0. A change
    // of label fails the test even though the phase count stays 1.
    struct Recorded {
        int code;
        int phases;
        double beta;  // vapour fraction; 0 or 1 for a single liquid or vapour
    };
    // Rows by temperature, 150 to 360 K in 11 equal steps; within a row the
    // pressure from 200 to 20000 kPa in 11 equal steps of ln P.
    constexpr int kSteps = 12;
    // Stored row after row, so the entry for temperature step a and pressure step b is at a * 12 +
    // b. Reordering either loop's steps would pair results with the wrong conditions.
    const Recorded recorded[kSteps * kSteps] = {
        // T = 150 K
        {0, 2, 0.560520262688}, {0, 2, 0.511001186376}, {0, 2, 0.414053961169}, {0, 2, 0.158930716964}, {0, 1, 0}, {0, 1, 0},
        {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0},
        // T = 169.091 K
        {0, 2, 0.624389741423}, {0, 2, 0.595877659073}, {0, 2, 0.55704620995}, {0, 2, 0.494811034233}, {0, 2, 0.371004547261}, {0, 2, 0.0606491784333},
        {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0},
        // T = 188.182 K
        {0, 2, 0.680247536712}, {0, 2, 0.654120045936}, {0, 2, 0.623680135009}, {0, 2, 0.585081342563}, {0, 2, 0.529064896086}, {0, 2, 0.431489009495},
        {0, 2, 0.210675010003}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0},
        // T = 207.273 K
        {0, 2, 0.734564096307}, {0, 2, 0.708515183252}, {0, 2, 0.679844237401}, {0, 2, 0.646569435097}, {0, 2, 0.605003313449}, {0, 2, 0.546733508515},
        {0, 2, 0.450292725041}, {0, 2, 0.248017084899}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0},
        // T = 226.364 K
        {0, 2, 0.792803251585}, {0, 2, 0.764090843405}, {0, 2, 0.734235644694}, {0, 2, 0.701918768873}, {0, 2, 0.664720369537}, {0, 2, 0.618201907114},
        {0, 2, 0.552819687835}, {0, 2, 0.444249916683}, {0, 2, 0.213294199256}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0},
        // T = 245.455 K
        {0, 2, 0.856627538552}, {0, 2, 0.824805076234}, {0, 2, 0.791966501623}, {0, 2, 0.757762329495}, {0, 2, 0.72084133517}, {0, 2, 0.678319429039},
        {0, 2, 0.624447530327}, {0, 2, 0.546472671717}, {0, 2, 0.409508111206}, {0, 2, 0.0633692084337}, {0, 1, 0}, {0, 1, 0},
        // T = 264.545 K
        {0, 2, 0.922440899713}, {0, 2, 0.889555739095}, {0, 2, 0.854537191589}, {0, 2, 0.817690690362}, {0, 2, 0.778860467852}, {0, 2, 0.736574703107},
        {0, 2, 0.687135956765}, {0, 2, 0.622416125922}, {0, 2, 0.522271006555}, {0, 2, 0.314666168414}, {0, 1, 0}, {0, 1, 0},
        // T = 283.636 K
        {0, 2, 0.99164231083}, {0, 2, 0.955813819709}, {0, 2, 0.919866216412}, {0, 2, 0.881708031572}, {0, 2, 0.841000751019}, {0, 2, 0.797387774301},
        {0, 2, 0.748968164556}, {0, 2, 0.690474720824}, {0, 2, 0.608724606328}, {0, 2, 0.460889823875}, {0, 1, 0}, {0, 1, 0},
        // T = 302.727 K
        {0, 1, 1}, {0, 1, 1}, {0, 2, 0.989259235645}, {0, 2, 0.948525164889}, {0, 2, 0.906819113328}, {0, 2, 0.862251702775},
        {0, 2, 0.81373361302}, {0, 2, 0.758288138584}, {0, 2, 0.68736098494}, {0, 2, 0.573621041623}, {0, 2, 0.061746494712}, {0, 1, 0},
        // T = 321.818 K
        {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 2, 0.976982055958}, {0, 2, 0.931171890597},
        {0, 2, 0.882862694408}, {0, 2, 0.829668034165}, {0, 2, 0.766677059274}, {0, 2, 0.678225350516}, {0, 2, 0.402645569999}, {0, 1, 0},
        // T = 340.909 K
        {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1},
        {0, 2, 0.957450814862}, {0, 2, 0.906712795158}, {0, 2, 0.85169489832}, {0, 2, 0.788580011037}, {0, 1, 1}, {0, 1, 0},
        // T = 360 K
        {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1},
        {0, 1, 1}, {0, 2, 0.992276899145}, {0, 2, 0.946681180858}, {0, 2, 0.917106603706}, {0, 1, 1}, {0, 1, 0}
    };
    const std::vector<double> z = {0.01, 0.02, 0.60, 0.10, 0.08, 0.04, 0.05, 0.03, 0.03, 0.04};
    // One flash object serves all 144 points while each point gets a new fluid, so work data left
    // from one point must not disturb the next.
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPTn::kClassId, nullptr));
    ASSERT_NE(flash, nullptr);
    flash->Prepare(&gas->access);
    for (int a = 0; a < kSteps; ++a) {
        // Dividing by kSteps - 1 puts both ends on the grid: step 1 gives 150 + 210 / 11 = 169.091
        // K and step 11 gives 360 K.
        const double T = 150.0 + (360.0 - 150.0) * a / (kSteps - 1);
        for (int b = 0; b < kSteps; ++b) {
            // Equal steps of ln P: step 1 gives 200 * 100^(1/11), about 304 kPa, and step 11 gives
            // 20000 kPa.
            const double P = 200.0 * std::pow(100.0, static_cast<double>(b) / (kSteps - 1));
            SCOPED_TRACE(testing::Message() << "T = " << T << " K, P = " << P << " kPa");
            const Recorded& r = recorded[a * kSteps + b];
            auto fluid = gas->Fluid(2, P, T, z);
            EXPECT_EQ(flash->Flash(*fluid, 0), r.code);
            int phases = 0;
            for (int s = FlashFluid::kVapour; s < fluid->PhaseCount(); ++s)
                if (fluid->Phase(s)->Fraction() > 0.0) ++phases;
            EXPECT_EQ(phases, r.phases);
            // The recorded fractions carry about 12 digits, so 1e-9 leaves room for rounding but
            // not for a different convergence path that ends elsewhere.
            EXPECT_NEAR(fluid->Phase(FlashFluid::kVapour)->Fraction(), r.beta, 1e-9);
        }
    }
}

}  // namespace
