#include "flash/FlashTB3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FakeFlashPkgAccess.h"
#include "SaturationFlashModels.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"

namespace {

using flashtest::RecordingTB2;
using ModelTB3 = flashtest::RecordingHelperTB3<FlashTB3>;
using ClampingTB3 = flashtest::ClampingModelTB3<FlashTB3>;

class FlashTB3Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        flash.Prepare(&access);
    }
    std::unique_ptr<FlashFluid> Fluid(int liquids)
    {
        auto fluid = std::make_unique<FlashFluid>(liquids, 0, 2);
        FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
        feed->Composition() = {0.5, 0.5};
        feed->SetPressure(100.0);
        feed->SetTemperature(300.0);
        return fluid;
    }
    FakeFlashPkgAccess access;
    ModelTB3 flash;
};

TEST_F(FlashTB3Test, FluidWithOneLiquidGoesToTheTwoPhaseFlashUnchanged)
{
    auto fluid = Fluid(1);
    flash.helper->code = -3;
    EXPECT_EQ(flash.Flash(*fluid, 1), -3);
    ASSERT_EQ(flash.helper->flags.size(), 1u);
    EXPECT_EQ(flash.helper->flags[0], 1);
}

TEST_F(FlashTB3Test, StableBubbleLiquidReturnsTheTwoPhaseAnswer)
{
    auto fluid = Fluid(2);
    flash.helper->Settings().myCheckStability = 0;
    EXPECT_EQ(flash.Flash(*fluid, 0), 0);
    EXPECT_EQ(fluid->Phase(FlashFluid::kFeed)->Temperature(), 321.0);
    ASSERT_EQ(flash.helper->flags.size(), 1u);
    EXPECT_EQ(flash.helper->flags[0], 0);
    // The helper checked its liquid; its own setting came back afterwards.
    EXPECT_EQ(flash.helper->checks[0], 1);
    EXPECT_EQ(flash.helper->Settings().myCheckStability, 0);
}

TEST_F(FlashTB3Test, UserInitialisedRunSkipsTheTwoPhaseFlash)
{
    auto fluid = Fluid(2);
    // The fake package gives no fugacities: the solve fails, and without a
    // backup flash the failure is reported as a failed backup would be.
    EXPECT_EQ(flash.Flash(*fluid, 1), kFlashFailed);
    EXPECT_TRUE(flash.helper->flags.empty());
}

TEST_F(FlashTB3Test, ThreeClampedStepsEndWithTheTwoPhaseAnswerFromTheCurrentState)
{
    ClampingTB3 clamping;
    clamping.Prepare(&access);
    // The stability check of the answer needs a real package.
    clamping.Settings().myCheckStability = 0;
    clamping.helper->code = 1;
    auto fluid = Fluid(2);
    EXPECT_EQ(clamping.Flash(*fluid, 1), 1);
    EXPECT_EQ(clamping.evaluations, 3);
    EXPECT_TRUE(clamping.AnsweredByHelper());
    ASSERT_EQ(clamping.helper->flags.size(), 1u);
    EXPECT_EQ(clamping.helper->flags[0], 1);
    // Started at the temperature of the last Newton step, not the feed's.
    EXPECT_GT(clamping.Temperature(), 300.0);
    EXPECT_EQ(clamping.helper->startTemperatures[0], clamping.Temperature());
    const std::vector<double>& y = fluid->Phase(FlashFluid::kVapour)->Composition();
    EXPECT_NEAR(y[0] + y[1], 1.0, 1e-12);
    // The helper's answer is left standing.
    EXPECT_EQ(fluid->Phase(FlashFluid::kFeed)->Temperature(), 321.0);
}

TEST_F(FlashTB3Test, FluidWithMoreLiquidsThanTheWorkRowsIsRefused)
{
    // -6 from the set-up goes to the backup flash; there is none here.
    auto fluid = Fluid(3);
    EXPECT_EQ(flash.Flash(*fluid, 0), kFlashFailed);
    EXPECT_TRUE(flash.helper->flags.empty());
    EXPECT_EQ(flash.Prelude(0), kFlashTooManyPhases);
}

TEST(FlashTB3Table, KindTwoIsTheThreePhaseBubbleFlashWithItsHelperAndBackup)
{
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, 2, nullptr));
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->GetClassId(), FlashTB3::kClassId);
    const std::string tree = flash->PrintFlashTree(0);
    EXPECT_NE(tree.find("FullName = FlashTB3; Type = 2; Version = 0; BackupFlash = FlashTB3.BisectionPV"),
              std::string::npos)
        << tree;
    EXPECT_NE(tree.find("FullName = FlashTB3.FlashTB2; Type = 20"), std::string::npos) << tree;
    std::unique_ptr<BasicFlashObject> pt2(CreateFlashObject(0, 19, nullptr));
    ASSERT_NE(pt2, nullptr);
    EXPECT_NE(pt2->PrintFlashTree(0).find("FullName = FlashPT2; Type = 19; Version = 0; BackupFlash = "
                                          "FlashPT2.Flash2PhasePT"),
              std::string::npos)
        << pt2->PrintFlashTree(0);
    // The N-phase flash holds the fixed-K flash as its helper of class 30042.
    std::unique_ptr<BasicFlashObject> ptn(CreateFlashObject(0, 0, nullptr));
    ASSERT_NE(ptn->Helper(2), nullptr);
    EXPECT_EQ(ptn->Helper(2)->GetOwnName(), "FlashFixedKPT");
    // Every kind this library answers with the saturation and backup flashes.
    const struct {
        int kind;
        int32_t classId;
    } kinds[] = {{1, 30001}, {2, 30002}, {3, 30003}, {5, 30005}, {6, 30006}, {7, 30007}, {16, 30016}, {20, 30035}};
    for (int version : {0, 2, 3})
        for (const auto& k : kinds) {
            std::unique_ptr<BasicFlashObject> f(CreateFlashObject(version, k.kind, nullptr));
            ASSERT_NE(f, nullptr) << k.kind;
            EXPECT_EQ(f->GetClassId(), k.classId) << k.kind;
        }
}

}  // namespace
