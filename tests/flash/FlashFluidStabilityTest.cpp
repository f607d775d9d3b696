// The stability flashes: their guess lists, and how a test result lands in
// the phase records, on a water and n-decane Peng-Robinson package (the
// liquid feed splits into two liquids).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashFluidStability.h"
#include "flash/FlashSettings.h"

namespace {

constexpr int kFluidStability = 18;
constexpr int kDynamicsStability = 21;
const std::vector<double> kFeed = {0.5, 0.5};

// Each test calls Make first, since the other helpers read through flash. The package is shared by
// the suite, while flash and fluid are replaced as a test goes on.
class StabilityFlash : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sys = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Water", "n-Decane"}); }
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
    BasicFlashObject* Make(int kind)
    {
        flash.reset(CreateFlashObject(0, kind, nullptr));
        flash->Prepare(&sys->access);
        return flash.get();
    }
    // Reads n + 4 entries, which is six for the two compounds here. That is one more than the
    // fluid stability flash fills, so its list shows the -1 that marks the end.
    std::vector<int> Guesses() const
    {
        const StabTestSpec& r = *flash->StabilityRequest();
        std::vector<int> list;
        for (int m = 0; m < r.n + 4; ++m) list.push_back(r.GuessAt(m));
        return list;
    }
    // Counts the slots from the vapour upwards whose fraction is exactly 1e-6. Exact comparison
    // works because the value is stored as a mark for a newly found phase and is not computed.
    // Empty slots are passed over.
    int IncipientSlots() const
    {
        int count = 0;
        for (int slot = FlashFluid::kVapour; slot < fluid->PhaseCount(); ++slot)
            if (fluid->Phase(slot) && fluid->Phase(slot)->Fraction() == 1e-6) ++count;
        return count;
    }

    static flashtest::PrSystem* sys;
    std::unique_ptr<BasicFlashObject> flash;
    std::unique_ptr<FlashFluid> fluid;
};
flashtest::PrSystem* StabilityFlash::sys = nullptr;

TEST_F(StabilityFlash, OnlyTheDynamicsFlashTriesTheAveragePhaseAfterTheIdealGas)
{
    Make(kFluidStability);
    // The two lists differ by guess 3, which the dynamics flash puts between 2 and the guesses 0
    // and 1. Both are read before any flash has run.
    EXPECT_EQ(Guesses(), (std::vector<int>{4, 5, 2, 0, 1, -1}));
    EXPECT_EQ(flash->StabilityRequest()->referenceSlot, StabTestSpec::kNoReference);
    Make(kDynamicsStability);
    EXPECT_EQ(Guesses(), (std::vector<int>{4, 5, 2, 3, 0, 1}));
}

TEST_F(StabilityFlash, AnUnstableLiquidFeedMarksTheSecondLiquidOnlyWhenThereIsOne)
{
    // The same feed is tested with and without a free second liquid slot. With one liquid the new
    // phase has nowhere to go, yet the flash still returns 0 and reports the sum.
    for (int liquids : {2, 1}) {
        SCOPED_TRACE(liquids);
        Make(kFluidStability);
        fluid = sys->Fluid(liquids, 1000.0, 300.0, kFeed);
        ASSERT_EQ(flash->Flash(*fluid, 0), 0);
        const auto* fs = dynamic_cast<FlashFluidStability*>(flash.get());
        ASSERT_EQ(fs->FeedSlot(), FlashFluid::kFirstLiquid);
        const double sumW = flash->StabilityRequest()->bestSum;
        // In a tangent plane stability test, a trial phase whose mole numbers sum to more than 1
        // means that the feed is unstable and would split.
        EXPECT_GT(sumW, 1.0);
        // After this flash the feed slot's fraction holds the trial sum, so it is above 1 and must
        // not be read as a share of the feed.
        EXPECT_EQ(fluid->Phase(FlashFluid::kFirstLiquid)->Fraction(), sumW);
        EXPECT_EQ(IncipientSlots(), liquids == 2 ? 1 : 0);
        if (liquids == 2) {
            EXPECT_EQ(fluid->Phase(4)->Fraction(), 1e-6);
        }
        EXPECT_EQ(flash->Settings().myCheckStability, 1);
    }
}

TEST_F(StabilityFlash, DynamicsStabilityReportsOnlyInTheReferenceAndTheNewPhase)
{
    Make(kDynamicsStability);
    // Set to 0 beforehand so that the check after the run can tell whether the flash put the
    // caller's value back.
    flash->Settings().myCheckStability = 0;
    fluid = sys->Fluid(2, 1000.0, 300.0, kFeed);
    for (int slot = FlashFluid::kVapour; slot < fluid->PhaseCount(); ++slot) {
        FlashPhase* p = fluid->Phase(slot);
        p->SetPressure(1000.0);
        p->SetTemperature(300.0);
        p->Composition() = kFeed;
        p->SetFraction(slot == FlashFluid::kFirstLiquid ? 1.0 : 0.0);
        p->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        // 0.7 is a marker in every slot. The flash must reset the slots it does not report to 0,
        // and a 0.7 left behind would fail the loop below.
        p->SetAuxiliaryFraction(0.7);
    }
    fluid->Phase(FlashFluid::kVapour)->SetPhaseType(0);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    // Its own switch comes back.
    EXPECT_EQ(flash->Settings().myCheckStability, 0);
    EXPECT_EQ(fluid->myEqmVLPhases, 3);
    int reported = 0;
    for (int slot = FlashFluid::kVapour; slot < fluid->PhaseCount(); ++slot) {
        const double aux = fluid->Phase(slot)->AuxiliaryFraction();
        if (aux == 0.0) continue;
        ++reported;
        // A nonzero value has two allowed meanings: the trial sum, or 1e-6 in the slot of the new
        // phase.
        EXPECT_TRUE(aux == flash->StabilityRequest()->bestSum || (slot == flash->NewPhaseSlot() && aux == 1e-6))
            << slot << " " << aux;
    }
    // One report means that no new phase was marked, and two mean the sum plus the mark.
    EXPECT_GE(reported, 1);
    EXPECT_LE(reported, 2);
    // The reference slot is cleared after the run, so a later flash with the same request does not
    // start from an old one.
    EXPECT_EQ(flash->StabilityRequest()->referenceSlot, StabTestSpec::kNoReference);
}

TEST_F(StabilityFlash, DynamicsStabilityWithoutANamedReferenceWritesNothing)
{
    Make(kDynamicsStability);
    // With this switch at 0 the flash returns 0 without touching the phases. The markers of 0.7
    // therefore survive, where the test above sees unreported slots reset to 0.
    flash->Settings().stability.Enabled = 0;
    fluid = sys->Fluid(2, 1000.0, 300.0, kFeed);
    for (int slot = FlashFluid::kVapour; slot < fluid->PhaseCount(); ++slot) {
        fluid->Phase(slot)->SetFraction(slot == FlashFluid::kFirstLiquid ? 1.0 : 0.0);
        fluid->Phase(slot)->SetAuxiliaryFraction(0.7);
    }
    EXPECT_EQ(flash->Flash(*fluid, 0), 0);
    for (int slot = FlashFluid::kVapour; slot < fluid->PhaseCount(); ++slot) {
        EXPECT_EQ(fluid->Phase(slot)->AuxiliaryFraction(), 0.7) << slot;
        EXPECT_EQ(fluid->Phase(slot)->Fraction(), slot == FlashFluid::kFirstLiquid ? 1.0 : 0.0) << slot;
    }
}

}  // namespace
