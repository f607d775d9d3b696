// The version-1 saturation-temperature flashes driven by model fugacities:
// the guarded temperature step of the two-phase bubble flash and the
// three-phase bubble flash's step limit, reference liquid and hand-over.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../FakeFlashPkgAccess.h"
#include "../FlashPTTestSupport.h"
#include "../SaturationFlashModels.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/v385_FlashTB2.h"
#include "flash/legacy/v385_FlashTB3.h"

namespace {

const std::vector<double> kZ = {0.3, 0.2, 0.25, 0.25};

class ModelTB2 : public flashtest::ModelBubbleFlash<v385_FlashTB2> {
public:
    ModelTB2() : ModelBubbleFlash("v385_FlashTB2") { derivative = 0.0; }
};

class V385SaturationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { system = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, flashtest::kLightAlkanes); }
    static void TearDownTestSuite()
    {
        delete system;
        system = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(system->ok);
        ResetFlashOptionsForTesting();
    }
    // The bubble iteration from T0 at most limit iterations.
    int Solve(ModelTB2& flash, double T0, int limit)
    {
        flash.Prepare(&system->access);
        flash.Settings().myCheckStability = 0;
        flash.Settings().iterationLimit = limit;
        fluid = system->Fluid(1, 2000.0, T0, kZ);
        flash.BindFluid(*fluid);
        flash.SetTemperature(T0);
        return flash.Solve(1);
    }
    static flashtest::PrSystem* system;
    std::unique_ptr<FlashFluid> fluid;
};
flashtest::PrSystem* V385SaturationTest::system = nullptr;

TEST_F(V385SaturationTest, BubbleStepsAreCutTo50KAndForcedToAtLeast1K)
{
    const struct {
        const char* label;
        double sum, derivative, T0;
        int limit, code;
        std::vector<double> temperatures;
    } cases[] = {
        // A Newton step of 300 K (1/T from 1/300 to 1/600) moves 50 K.
        {"300 K step", 0.5, 0.5 * 600.0 * std::log(2.0) / 90000.0, 300.0, 2, -3, {300.0, 350.0}},
        // A falling sum (type 3) asks for a step down: 0.2 K becomes 1 K.
        {"0.2 K down", 0.998, -0.01, 300.0, 2, -3, {300.0, 299.0}},
        // Pushed below 10 K: held there once, the second push ends the run.
        {"below 10 K", 2.0, 0.01, 30.0, 5, -9, {30.0, 10.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ModelTB2 flash;
        flash.sum = c.sum;
        flash.derivative = c.derivative;
        EXPECT_EQ(Solve(flash, c.T0, c.limit), c.code);
        ASSERT_EQ(flash.temperatures.size(), c.temperatures.size());
        for (size_t i = 0; i < c.temperatures.size(); ++i) EXPECT_NEAR(flash.temperatures[i], c.temperatures[i], 1e-9) << i;
    }
}

TEST_F(V385SaturationTest, BubbleConvergenceNeedsTheSumAndTheKResidual)
{
    const struct {
        double sum, dlnK;
        int code;
    } cases[] = {
        {1.0, 0.0, 0},          // on the sum, no K change
        {1.0 + 5e-9, 0.0, 0},   // within 1e-8
        {1.0 + 2e-8, 0.0, -3},  // the sum is off
        {1.0 + 5e-9, 1.0, -3},  // the sum holds, but ln K still moves by ~1e-5
    };
    for (const auto& c : cases) {
        ModelTB2 flash;
        flash.sum = c.sum;
        flash.derivative = 1e-3;
        flash.dlnK = c.dlnK;
        EXPECT_EQ(Solve(flash, 300.0, 3), c.code) << c.sum << " " << c.dlnK;
    }
}

// The second liquid holds every compound twice as well as the first; the
// vapour's K rises with T. Each Newton step pushes the share of the second
// liquid out of [0, 1] and T up by more than 10 %.
using ModelTB3 = flashtest::ClampingModelTB3<v385_FlashTB3>;

class V385TB3Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        flash.Prepare(&access);
        flash.Settings().myCheckStability = 0;
        fluid = std::make_unique<FlashFluid>(2, 0, 2);
        FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
        feed->Composition() = {0.5, 0.5};
        feed->SetPressure(100.0);
        feed->SetTemperature(300.0);
    }
    FakeFlashPkgAccess access;
    ModelTB3 flash{"v385_FlashTB3"};
    std::unique_ptr<FlashFluid> fluid;
};

TEST_F(V385TB3Test, AStableTwoPhaseBubblePointNeedsNoThreePhaseWork)
{
    EXPECT_EQ(flash.Flash(*fluid, 0), 0);
    EXPECT_EQ(flash.evaluations, 0);
    ASSERT_EQ(flash.helper->flags.size(), 1u);
    EXPECT_EQ(fluid->Phase(FlashFluid::kFeed)->Temperature(), 321.0);
}

// Each step is held to 10 % of T; the third share out of [0, 1] hands the
// problem to the two-phase flash from the current temperature.
TEST_F(V385TB3Test, StepsStopAt10PercentAndThreeBoundedSharesHandOver)
{
    flash.helper->code = 1;
    EXPECT_EQ(flash.Flash(*fluid, 1), 1);
    EXPECT_EQ(flash.evaluations, 3);
    EXPECT_TRUE(flash.AnsweredByHelper());
    ASSERT_EQ(flash.helper->flags.size(), 1u);
    EXPECT_EQ(flash.helper->flags[0], 1);
    EXPECT_NEAR(flash.helper->startTemperatures[0], 300.0 * 1.1 * 1.1, 1e-9);
    // The first liquid's share went to 0: the second became the reference.
    EXPECT_EQ(fluid->myRefPhase, FlashFluid::kFirstLiquid + 1);
}

TEST_F(V385TB3Test, TheReferenceLiquidChangesOnlyBelowATenthOfTheLiquid)
{
    flash.Bind(*fluid);
    ASSERT_EQ(flash.Prelude(1), kFlashUnstableAtPhaseLimit);
    FlashPhase* vapour = fluid->Phase(FlashFluid::kVapour);
    FlashPhase* first = fluid->Phase(FlashFluid::kFirstLiquid);
    FlashPhase* second = fluid->Phase(FlashFluid::kFirstLiquid + 1);
    const struct {
        double share;  // of the reference liquid
        int reference;
    } cases[] = {{0.5, 3}, {0.1, 3}, {0.099, 4}};
    for (const auto& c : cases) {
        fluid->myRefPhase = FlashFluid::kFirstLiquid;
        for (int i = 0; i < 2; ++i) {
            vapour->K()[i] = 4.0;
            vapour->LnK()[i] = std::log(4.0);
            first->K()[i] = 1.0;
            first->LnK()[i] = 0.0;
            second->K()[i] = 2.0;
            second->LnK()[i] = std::log(2.0);
        }
        flash.SetFraction(1, c.share);
        flash.SetFraction(2, 1.0 - c.share);
        flash.SwitchReferenceLiquid();
        EXPECT_EQ(fluid->myRefPhase, c.reference) << c.share;
        if (c.reference == 4) {
            // K of the vapour and the old reference against the new one.
            EXPECT_DOUBLE_EQ(vapour->K()[0], 2.0);
            EXPECT_NEAR(vapour->LnK()[0], std::log(2.0), 1e-15);
            EXPECT_DOUBLE_EQ(first->K()[1], 0.5);
            EXPECT_DOUBLE_EQ(second->K()[0], 1.0);
            EXPECT_EQ(second->LnK()[1], 0.0);
        } else {
            EXPECT_DOUBLE_EQ(vapour->K()[0], 4.0);
        }
    }
}

}  // namespace
