/*
 * Runs the v2 PT and PH flashes on real compound systems and compares them with the default PT
 * flash. The usual path is a PT flash at a known temperature, the mixture enthalpy of its result,
 * and a PH flash that must find that temperature again. Other cases watch which route was taken,
 * through the N-phase loop's counter and the backup marker. The two compound systems are built
 * once and shared, while flashes and fluids are made afresh in each test because flashing changes
 * them.
 */
#include "flash/legacy/v2_Flash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../FlashPTTestSupport.h"
#include "flash/BisectionPHn.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTn.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/v2_FlashPHn.h"
#include "flash/legacy/v2_FlashPTn.h"
#include "properties/framework/ObjPropVar.h"
#include "support/AllocationCounter.h"

namespace {

// Holds the systems shared by the tests. Flash objects made here keep a pointer to a system's
// access object, so they must not outlive the suite.
class V2FlashTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Options are reset before the systems are built, so settings left by an earlier suite
        // cannot leak into them.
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
        // Reset again for each test. A failed assertion in SetUp keeps the test body from running
        // on a system that was not built.
        ResetFlashOptionsForTesting();
        ASSERT_TRUE(hydrocarbons->ok);
        ASSERT_TRUE(aqueous->ok);
    }

    // Takes either a small kind number, such as 0 for the default PT flash and 4 for PH, or a full
    // class id. The result is null when nothing was created, so callers that doubt the id must
    // check it.
    static std::unique_ptr<BasicFlashObject> Make(int32_t kindOrId, flashtest::PrSystem& system)
    {
        std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, kindOrId, nullptr));
        if (flash) flash->Prepare(&system.access);
        return flash;
    }

    // Mixture enthalpy of the fluid as the PT flash left it.
    static double MixtureH(flashtest::PrSystem& system, FlashFluid& fluid, double P, double T)
    {
        // The bisection object is used only for its enthalpy sum and never flashes here. The fluid
        // must already hold the phase fractions and compositions, because the sum is taken over
        // the phases as they stand.
        BisectionPHn probe(nullptr, "Probe");
        probe.Prepare(&system.access);
        probe.SetCurrentFluid(&fluid);
        double H = 0.0;
        double Cp = 0.0;
        probe.MixtureEnthalpy(P, T, H, Cp);
        return H;
    }

    static flashtest::PrSystem* hydrocarbons;
    static flashtest::PrSystem* aqueous;
};

flashtest::PrSystem* V2FlashTest::hydrocarbons = nullptr;
flashtest::PrSystem* V2FlashTest::aqueous = nullptr;

TEST(V2FlashBounds, LnKIsBentOnlyBeyondTheKnee)
{
    ResetFlashOptionsForTesting();
    const struct {
        double in, out;
    } cases[] = {{200.0, 146.375}, {-200.0, -146.375}, {145.0, 145.0}, {-3.0, -3.0}, {0.0, 0.0}, {1e6, 150.0 - 725.0 / 1e6 * 1.0}};
    // Beyond 145 the bound is 150 - 725/x, with the sign mirrored. At 200 this gives 150 - 3.625 =
    // 146.375, and at the knee 150 - 5 = 145, so the curve joins without a jump and levels off
    // towards 150.
    for (const auto& c : cases) EXPECT_NEAR(v2_Flash::SoftBoundLnK(c.in), c.out, 1e-9) << c.in;
}

// The default row's PH flash is the v2 flash; its bisection backup ends the chain.
TEST_F(V2FlashTest, FlashTableWiresTheV2Classes)
{
    auto ph = Make(4, *hydrocarbons);
    auto* v2ph = dynamic_cast<v2_FlashPHn*>(ph.get());
    ASSERT_NE(v2ph, nullptr);
    EXPECT_EQ(v2ph->GetClassId(), 30039);
    ASSERT_NE(v2ph->BisectionBackup(), nullptr);
    // The backup must be the very same object as the bisection flash, and that one has no backup
    // itself, so a failing chain ends after one step.
    EXPECT_EQ(v2ph->BackupFlash(), v2ph->BisectionBackup());
    EXPECT_EQ(v2ph->BisectionBackup()->BackupFlash(), nullptr);
    EXPECT_DOUBLE_EQ(v2ph->BisectionBackup()->BracketTemperatureTolerance(), 1e-5);
    EXPECT_EQ(v2ph->IterationLimit(), 100) << "the settings' 400 is capped";

    auto pt = Make(v2_FlashPTn::kClassId, *hydrocarbons);
    auto* v2pt = dynamic_cast<v2_FlashPTn*>(pt.get());
    ASSERT_NE(v2pt, nullptr);
    EXPECT_NE(v2pt->TwoPhaseHelper(), nullptr);
    ASSERT_NE(v2pt->BackupFlash(), nullptr);
    EXPECT_EQ(v2pt->BackupFlash()->GetClassId(), FlashPTn::kClassId);
    EXPECT_EQ(v2pt->FullStep(), 0);
    EXPECT_EQ(v2ph->FullStep(), 1);
}

TEST_F(V2FlashTest, UnphysicalSpecificationsStop)
{
    auto pt = Make(v2_FlashPTn::kClassId, *hydrocarbons);
    auto ph = Make(4, *hydrocarbons);
    const struct {
        BasicFlashObject* flash;
        double P, T;
    } cases[] = {{pt.get(), 2000.0, 0.0}, {pt.get(), 0.0, 300.0}, {ph.get(), 0.0, 300.0}};
    for (const auto& c : cases) {
        auto fluid = hydrocarbons->Fluid(2, c.P, c.T, {0.5, 0.3, 0.2});
        // The enthalpy is given in each case, so the zero pressure or temperature is what gets
        // refused and not a missing specification.
        fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, -1000.0);
        EXPECT_EQ(c.flash->Flash(*fluid, 0), kFlashUnphysicalSpec) << c.flash->GetOwnName() << " " << c.P << " " << c.T;
    }
}

// The v2 PT flash agrees with the default PT flash, through the N-phase loop
// (two liquids allowed) and through the two-phase helper (one liquid).
TEST_F(V2FlashTest, PTFlashMatchesTheDefaultFlash)
{
    auto reference = Make(0, *hydrocarbons);
    auto v2 = Make(v2_FlashPTn::kClassId, *hydrocarbons);
    // One fluid is made per flash, since both write their result into it. The same v2 object
    // serves both passes, and the single-liquid pass comes first so that the loop counter is still
    // 0 when it is checked.
    for (const int liquids : {1, 2}) {
        auto a = hydrocarbons->Fluid(liquids, 2000.0, 320.0, {0.5, 0.3, 0.2});
        auto b = hydrocarbons->Fluid(liquids, 2000.0, 320.0, {0.5, 0.3, 0.2});
        ASSERT_EQ(reference->Flash(*a, 0), 0);
        ASSERT_EQ(v2->Flash(*b, 0), 0) << liquids;
        const double vf = b->Phase(FlashFluid::kVapour)->Fraction();
        EXPECT_GT(vf, 0.0);
        EXPECT_LT(vf, 1.0);
        EXPECT_NEAR(vf, a->Phase(FlashFluid::kVapour)->Fraction(), 1e-6) << liquids;
        auto* core = static_cast<v2_Flash*>(v2.get());
        if (liquids == 1) {
            EXPECT_EQ(core->EqmCount(), 0) << "the N-phase loop must not run";
        }
    }
}

// PT flash gives H; the PH flash at (P, H) returns T and the same fractions.
TEST_F(V2FlashTest, PHRoundTripRecoversThePTState)
{
    // The phases column guards the setup: if the reference flash found another number of phases,
    // the case would no longer cover the region it is named after.
    const struct {
        const char* name;
        flashtest::PrSystem* system;
        int liquids;
        double P, T;
        std::vector<double> z;
        int phases;
    } cases[] = {
        {"vapour", hydrocarbons, 2, 2000.0, 420.0, {0.5, 0.3, 0.2}, 1},
        {"two-phase", hydrocarbons, 2, 2000.0, 320.0, {0.5, 0.3, 0.2}, 2},
        {"water/hydrocarbon", aqueous, 2, 2000.0, 350.0, {0.5, 0.3, 0.2}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pt = Make(0, *c.system);
        auto ph = Make(4, *c.system);
        auto reference = c.system->Fluid(c.liquids, c.P, c.T, c.z);
        ASSERT_EQ(pt->Flash(*reference, 0), 0);
        int present = 0;
        // Counting starts at the vapour slot, which leaves out the feed.
        for (int s = FlashFluid::kVapour; s < reference->PhaseCount(); ++s)
            present += reference->Phase(s)->Fraction() > 0.0 ? 1 : 0;
        EXPECT_EQ(present, c.phases);
        const double H = MixtureH(*c.system, *reference, c.P, c.T);

        // The PH flash gets a fresh fluid at 300 K, away from each expected temperature, so the
        // answer cannot simply be the input handed back.
        auto fluid = c.system->Fluid(c.liquids, c.P, 300.0, c.z);
        fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, H);
        ASSERT_EQ(ph->Flash(*fluid, 0), 0) << ph->GetErrorMessage();
        EXPECT_NEAR(fluid->Phase(FlashFluid::kFeed)->Temperature(), c.T, 1e-4);
        // The same phases in some slot order: compare the sorted fractions.
        std::vector<double> want, got;
        for (int s = FlashFluid::kVapour; s < reference->PhaseCount(); ++s) {
            want.push_back(reference->Phase(s)->Fraction());
            got.push_back(fluid->Phase(s)->Fraction());
        }
        // Vapour has a slot of its own and is compared directly. Only the entries after it are
        // sorted, because two liquids may come out in either order.
        EXPECT_NEAR(got[0], want[0], 1e-6) << "vapour";
        std::sort(want.begin() + 1, want.end());
        std::sort(got.begin() + 1, got.end());
        for (size_t i = 1; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
    }
}

// With option flag 8 the split may move the temperature only within 0.05 K
// of the start; a start 0.03 K off the answer still meets the enthalpy.
TEST_F(V2FlashTest, FixedTemperatureOptionKeepsTheWindow)
{
    auto pt = Make(0, *hydrocarbons);
    auto ph = Make(4, *hydrocarbons);
    auto* v2 = static_cast<v2_FlashPHn*>(ph.get());
    auto fluid = hydrocarbons->Fluid(2, 2000.0, 320.0, {0.5, 0.3, 0.2});
    ASSERT_EQ(pt->Flash(*fluid, 0), 0);
    const double H = MixtureH(*hydrocarbons, *fluid, 2000.0, 320.0);
    // The converged phases of the PT flash stay in the fluid as start values; only the feed
    // temperature is shifted before the PH flash.
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    feed->SetTemperature(320.03);
    feed->SetSpecifiedValue(kStdEnthalpy, H);
    v2->Settings().initFlagsOverride = 8;
    ASSERT_EQ(v2->Flash(*fluid, 1), 0) << v2->GetErrorMessage();
    // Without this check a bisection result could meet the temperature limits below and hide a
    // failure of the v2 core.
    EXPECT_EQ(v2->BackupUsed(), 0);
    // The distance is measured from the start of 320.03 K, not from the answer. The needed move of
    // 0.03 K fits in the window, and 1e-12 allows for rounding.
    EXPECT_LE(std::fabs(feed->Temperature() - 320.03), 0.05 + 1e-12);
    EXPECT_NEAR(feed->Temperature(), 320.0, 1e-3);
}

// A compound missing from the feed never gets a K-value of its own.
TEST_F(V2FlashTest, AbsentCompoundKeepsUnitK)
{
    auto v2 = Make(v2_FlashPTn::kClassId, *hydrocarbons);
    auto fluid = hydrocarbons->Fluid(2, 2000.0, 300.0, {0.6, 0.4, 0.0});
    ASSERT_EQ(v2->Flash(*fluid, 0), 0);
    // The K-values below are worth checking only if the N-phase loop ran, as the two-phase helper
    // would bypass it.
    EXPECT_GT(static_cast<v2_Flash*>(v2.get())->EqmCount(), 0) << "the N-phase loop ran";
    for (int s = FlashFluid::kVapour; s < fluid->PhaseCount(); ++s) {
        const FlashPhase* phase = fluid->Phase(s);
        // A phase without a K vector has nothing to compare. Where there is one, K = 1 and ln K =
        // 0 must agree, since ln 1 = 0.
        if (phase->K() == nullptr) continue;
        EXPECT_EQ(phase->K()[2], 1.0) << s;
        EXPECT_EQ(phase->LnK()[2], 0.0) << s;
    }
}

// A pure compound goes to the two-phase helper, not the N-phase loop.
TEST_F(V2FlashTest, SingleCompoundUsesTheHelper)
{
    auto v2 = Make(v2_FlashPTn::kClassId, *hydrocarbons);
    auto fluid = hydrocarbons->Fluid(2, 2000.0, 300.0, {0.0, 1.0, 0.0});
    EXPECT_GE(v2->Flash(*fluid, 1), 0);
    EXPECT_EQ(static_cast<v2_Flash*>(v2.get())->EqmCount(), 0);
}

// A core that cannot converge with the caller's start runs again without it
// and then hands the fluid to the bisection backup, which still finds T.
TEST_F(V2FlashTest, FailingCoreFallsBackOnTheBisection)
{
    auto pt = Make(0, *hydrocarbons);
    auto ph = Make(4, *hydrocarbons);
    auto* v2 = static_cast<v2_FlashPHn*>(ph.get());
    auto fluid = hydrocarbons->Fluid(2, 2000.0, 320.0, {0.5, 0.3, 0.2});
    ASSERT_EQ(pt->Flash(*fluid, 0), 0);
    const double vapour = fluid->Phase(FlashFluid::kVapour)->Fraction();
    const double H = MixtureH(*hydrocarbons, *fluid, 2000.0, 320.0);
    fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, H);
    fluid->Phase(FlashFluid::kFeed)->SetTemperature(330.0);
    // One iteration from a start 10 K too high is not enough for the core, which forces the
    // fallback. The other settings stay as they were.
    v2->Settings().iterationLimit = 1;
    EXPECT_EQ(v2->Flash(*fluid, 1), 0);
    EXPECT_EQ(v2->BackupUsed(), 1);
    EXPECT_NEAR(fluid->Phase(FlashFluid::kFeed)->Temperature(), 320.0, 1e-3);
    // The limits are wider than in the round trip above, since this result comes from the
    // bisection and not from the converged core.
    EXPECT_NEAR(fluid->Phase(FlashFluid::kVapour)->Fraction(), vapour, 1e-4);
}

TEST_F(V2FlashTest, RepeatedPHFlashesAllocateNothing)
{
    auto pt = Make(0, *hydrocarbons);
    auto ph = Make(4, *hydrocarbons);
    auto fluid = hydrocarbons->Fluid(2, 2000.0, 320.0, {0.5, 0.3, 0.2});
    ASSERT_EQ(pt->Flash(*fluid, 0), 0);
    const double H = MixtureH(*hydrocarbons, *fluid, 2000.0, 320.0);
    fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, H);
    // Two warm-up runs: the first allocates the phases' lazy work vectors, the
    // second grows the input copy to match them.
    for (int run = 0; run < 2; ++run) ASSERT_EQ(ph->Flash(*fluid, 0), 0);
    // A flash writes its results into the fluid, so the specification and the zero fractions are
    // put back before the counted run.
    fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, H);
    for (int s = FlashFluid::kSolid; s < fluid->PhaseCount(); ++s) fluid->Phase(s)->SetFraction(0.0);
    // Read after the fluid has been prepared, so that only allocations from the flash onwards
    // enter the difference.
    const long before = tov::test::AllocationCount();
    ASSERT_EQ(ph->Flash(*fluid, 0), 0);
    EXPECT_EQ(tov::test::AllocationCount() - before, 0);
}

}  // namespace

namespace {

// Pure propane at 2000 kPa: an enthalpy between the saturated liquid and
// vapour gives the boiling temperature with that share vaporised.
TEST_F(V2FlashTest, PureCompoundEnthalpyFixesTheVapourFraction)
{
    const double P = 2000.0;
    const std::vector<double> z{0.0, 1.0, 0.0};
    auto pt = Make(0, *hydrocarbons);
    // Returns the flashed fluid itself, because the enthalpies below need its phases as well as
    // its vapour fraction.
    auto flashAt = [&](double T) {
        auto fluid = hydrocarbons->Fluid(2, P, T, z);
        EXPECT_GE(pt->Flash(*fluid, 0), 0);
        return fluid;
    };
    auto vapourAt = [&](double T) { return flashAt(T)->Phase(FlashFluid::kVapour)->Fraction(); };
    // The fraction of a pure compound jumps from 0 to 1 at boiling, so 0.5 serves as the dividing
    // line between the two states.
    double low = 250.0, high = 420.0;
    ASSERT_LT(vapourAt(low), 0.5);
    ASSERT_GT(vapourAt(high), 0.5);
    // 40 halvings: the bracket stays two distinct temperatures about 1e-10 K apart.
    for (int k = 0; k < 40; ++k) {
        // Each step keeps low on the liquid side and high on the vapour side. The 170 K bracket
        // shrinks by 2^40, to about 1.5e-10 K.
        const double mid = 0.5 * (low + high);
        (vapourAt(mid) > 0.5 ? high : low) = mid;
    }
    const double tBoil = 0.5 * (low + high);
    // Flashing at the two ends of the bracket, and not at its middle, gives one fluid that is all
    // liquid and one that is all vapour, at practically the same temperature.
    auto liquid = flashAt(low);
    auto vapour = flashAt(high);
    const double hLiquid = MixtureH(*hydrocarbons, *liquid, P, low);
    const double hVapour = MixtureH(*hydrocarbons, *vapour, P, high);
    ASSERT_GT(hVapour - hLiquid, 1000.0) << "propane's heat of vaporisation";

    auto ph = Make(4, *hydrocarbons);
    for (double share : {0.25, 0.5, 0.75}) {
        SCOPED_TRACE(share);
        auto fluid = hydrocarbons->Fluid(2, P, 300.0, z);
        // The enthalpy is linear in the vaporised share: 0.25 lies a quarter of the way from
        // liquid to vapour. The temperature must therefore stay at boiling while the fraction
        // alone follows the share.
        fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, hLiquid + share * (hVapour - hLiquid));
        ASSERT_GE(ph->Flash(*fluid, 0), 0) << ph->GetErrorMessage();
        EXPECT_NEAR(fluid->Phase(FlashFluid::kFeed)->Temperature(), tBoil, 1e-4);
        EXPECT_NEAR(fluid->Phase(FlashFluid::kVapour)->Fraction(), share, 1e-6);
    }
}

}  // namespace
