/*
 * Checks the bubble and dew temperature flashes in three ways: their vapour-pressure start
 * estimates, the rules that steer the Newton iteration, and complete flashes. The numerical tests
 * run on one Peng-Robinson package of light alkanes, built once for the suite and reached through
 * a static pointer. Where the iteration itself is under test, a model class replaces the point
 * evaluation with scripted values of S and D, so the path of temperatures is known in advance.
 * Prepare has to come before any solve, and a direct call of Solve also needs a bound fluid.
 */
#include "flash/FlashTB2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "FlashPTTestSupport.h"
#include "SaturationFlashModels.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "flash/FlashTD2.h"

namespace {

// Mole fractions of the four alkanes; they sum to 1, and the loops to 4 below rely on there being
// one entry for each compound.
const std::vector<double> kZ = {0.3, 0.2, 0.25, 0.25};

// Drives the bubble iteration with a fixed sum S and derivative D at every
// point; records the temperatures it is evaluated at.
class ModelTB2 : public flashtest::ModelBubbleFlash<FlashTB2> {
public:
    ModelTB2() : ModelBubbleFlash("FlashTB2") {}
};

// A dew iteration whose first point asks for an upward step and whose
// second point turns the slope: a backtrack request in iteration 1.
class ModelTD2 : public FlashTD2 {
public:
    ModelTD2() : FlashTD2(nullptr, "FlashTD2") {}
    // Stands in for the thermodynamic evaluation. All K values are 1 and their logarithmic
    // derivatives 0, so the rows hold finite numbers while S and D alone decide the next step.
    bool EvaluatePoint(double& S, double& D) override
    {
        for (int i = 0; i < n_; ++i) {
            cur_->Row(kLnPhiL)[i] = 0.0;
            cur_->Row(kLnPhiV)[i] = 0.0;
            cur_->Row(kDlnK)[i] = 0.0;
            cur_->Row(kK)[i] = 1.0;
        }
        S = 1.5;
        // The counter is read before it grows: call 0 returns 0.01, call 1 returns -0.01, and the
        // sign keeps alternating with the parity of calls.
        D = calls++ % 2 == 0 ? 0.01 : -0.01;
        return true;
    }
    int calls = 0;
};

class SaturationTemperatureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { system = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, flashtest::kLightAlkanes); }
    static void TearDownTestSuite()
    {
        delete system;
        system = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running on a package that did not load.
        ASSERT_TRUE(system->ok);
        ResetFlashOptionsForTesting();
    }
    static flashtest::PrSystem* system;
};
flashtest::PrSystem* SaturationTemperatureTest::system = nullptr;

TEST_F(SaturationTemperatureTest, RaoultEstimateTakesNoStepWhenPressuresSumWithinOneKilopascal)
{
    FlashSettings settings;
    double f = 0.0;
    // The Raoult bubble pressure at 300 K: the sum of z times vapour pressure over the compounds.
    for (int i = 0; i < 4; ++i) f += kZ[static_cast<size_t>(i)] * system->access.VapourPressure(i, 300.0);
    // The target lies 0.9 above the sum at the starting temperature, inside the tolerance of 1, so
    // the start comes back untouched and an exact comparison holds.
    EXPECT_EQ(EstimateBubbleTemperature(&system->access, settings, 4, f + 0.9, kZ.data()), 300.0);
    // Away from it the estimate moves, and its vapour pressures sum close to P.
    const double T = EstimateBubbleTemperature(&system->access, settings, 4, 2000.0, kZ.data());
    EXPECT_NE(T, 300.0);
    double g = 0.0;
    for (int i = 0; i < 4; ++i) g += kZ[static_cast<size_t>(i)] * system->access.VapourPressure(i, T);
    EXPECT_NEAR(g, 2000.0, 20.0);
}

// The dew flash starts from the Raoult dew point, well above the bubble
// point where its inverse vapour-pressure sum meets P; from there the dew
// flash of a light gas reaches the dew point it found before through the
// region search.
TEST_F(SaturationTemperatureTest, RaoultDewEstimateLiesOnTheDewSideOfTheGas)
{
    FlashSettings settings;
    const std::vector<double> gas = {0.6, 0.15, 0.15, 0.1};
    const double bubble = EstimateBubbleTemperature(&system->access, settings, 4, 3000.0, gas.data());
    const double dew = EstimateDewTemperature(&system->access, settings, 4, 3000.0, gas.data());
    // For one gas at one pressure the two estimates must lie far apart; a dew estimate that solved
    // the bubble equation by mistake would fail here.
    EXPECT_GT(dew, bubble + 50.0);
    double g = 0.0;
    for (int i = 0; i < 4; ++i) g += gas[static_cast<size_t>(i)] / system->access.VapourPressure(i, dew);
    // The Raoult dew pressure is the reciprocal of the sum of y over vapour pressure. The
    // tolerance of 30 is 1 % of the 3000 asked for.
    EXPECT_NEAR(1.0 / g, 3000.0, 30.0);

    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, 3, nullptr));
    ASSERT_NE(flash, nullptr);
    flash->Prepare(&system->access);
    auto fluid = system->Fluid(2, 3000.0, 250.0, gas);
    fluid->Phase(FlashFluid::kVapour)->SetFraction(1.0);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    // The answer lies some 57 K above the 250 K in the feed.
    EXPECT_NEAR(fluid->Phase(FlashFluid::kFeed)->Temperature(), 307.0321, 1e-3);
}

TEST_F(SaturationTemperatureTest, NewtonStepIsCutTo50KAndASecondBoundHitEndsWithMinus9)
{
    ModelTB2 flash;
    flash.Prepare(&system->access);
    flash.Settings().myCheckStability = 0;
    // Acts as the upper temperature bound of the iteration, set 60 K above the start so that the
    // second step runs into it.
    flash.Settings().realB = 360.0;
    auto fluid = system->Fluid(1, 2000.0, 300.0, kZ);
    flash.BindFluid(*fluid);
    flash.SetTemperature(300.0);
    // S = 0.5 and D = 0.005487 ask for an 80 K step at 300 K.
    EXPECT_EQ(flash.Solve(1), kFlashOutOfBounds);
    ASSERT_EQ(flash.temperatures.size(), 3u);
    EXPECT_EQ(flash.temperatures[0], 300.0);
    // The 80 K step would lead to 380 K; cut to 50 K it ends at 350 K, still below the bound.
    EXPECT_EQ(flash.temperatures[1], 350.0);
    // S and D have not changed, so the next step overshoots again and is set back to 360 K. The
    // step after that asks to pass the bound a second time, which ends the solve before a fourth
    // evaluation.
    EXPECT_EQ(flash.temperatures[2], 360.0);
}

TEST_F(SaturationTemperatureTest, StepTablesOfTheBubbleAndDewFlashes)
{
    // One row gives the types of the previous and current points, the retrograde flag and the
    // action expected from each flash. The flag matters: for types 0 and 2 the bubble flash
    // answers 3 with it and 0 without it, the dew flash 0 and 2.
    struct Case {
        int previous, current, retrograde;
        int bubble, dew;
    };
    const Case cases[] = {
        {0, 2, 1, 3, 0},  // the bubble flash reads table B two entries on
        {0, 2, 0, 0, 2},
        {4, 1, 0, 1, 0},
        {1, 1, 1, 0, 1},
        {4, 0, 1, 2, 0},
    };
    FlashTB2 bubble(nullptr, "FlashTB2");
    FlashTD2 dew(nullptr, "FlashTD2");
    for (const Case& c : cases) {
        bubble.Settings().integerA = c.retrograde;
        dew.Settings().integerA = c.retrograde;
        // The point types are written by hand and neither flash is prepared, so the choice must
        // follow from these types and the flag alone.
        bubble.Previous().type = dew.Previous().type = c.previous;
        bubble.Current().type = dew.Current().type = c.current;
        EXPECT_EQ(bubble.ChooseAction(), c.bubble) << c.previous << " " << c.current << " " << c.retrograde;
        EXPECT_EQ(dew.ChooseAction(), c.dew) << c.previous << " " << c.current << " " << c.retrograde;
    }
}

TEST_F(SaturationTemperatureTest, DewBacktrackInIterationOneFailsAndTheBackupAnswers)
{
    std::unique_ptr<BasicFlashObject> plain(CreateFlashObject(0, 3, nullptr));
    plain->Prepare(&system->access);
    auto reference = system->Fluid(1, 2000.0, 300.0, kZ);
    ASSERT_EQ(plain->Flash(*reference, 0), 0);
    // The dew temperature of an ordinary dew flash is the reference for the backup's answer below.
    const double Td = reference->Phase(FlashFluid::kFeed)->Temperature();

    ModelTD2 flash;
    flash.Prepare(&system->access);
    ASSERT_NE(flash.BackupFlash(), nullptr);
    EXPECT_EQ(flash.BackupFlash()->GetOwnName(), "BisectionPV");
    auto fluid = system->Fluid(1, 2000.0, 300.0, kZ);
    flash.BindFluid(*fluid);
    flash.Prelude(0);
    // Calling Solve without Flash shows the failure itself; Flash would go on to the backup and
    // hide it.
    EXPECT_EQ(flash.Solve(0), kFlashFailed);
    EXPECT_EQ(flash.calls, 2);

    // Two calls have been made, an even number, so the script starts again with 0.01 and the same
    // failure repeats inside Flash. A fresh fluid keeps the first attempt from influencing the
    // start.
    fluid = system->Fluid(1, 2000.0, 300.0, kZ);
    EXPECT_GE(flash.Flash(*fluid, 0), 0);
    // One run in total: the direct Solve above did not touch the backup, and Flash used it once.
    EXPECT_EQ(flash.BackupFlash()->RunCounter(), 1);
    EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 1.0);
    EXPECT_NEAR(fluid->Phase(FlashFluid::kFeed)->Temperature(), Td, 1e-3);
}

TEST_F(SaturationTemperatureTest, DewFlashOnInertSolidsOnlySucceedsAsTwoPhases)
{
    FlashTD2 flash(nullptr, "FlashTD2");
    flash.Prepare(&system->access);
    auto fluid = system->Fluid(1, 2000.0, 300.0, kZ);
    // With the whole feed in the solid slot there is nothing left to split between vapour and
    // liquid, which must count as success and not as a failed solve.
    fluid->Phase(FlashFluid::kSolid)->SetFraction(1.0);
    EXPECT_EQ(flash.Flash(*fluid, 0), 0);
    EXPECT_EQ(fluid->myEqmVLPhases, 2);
}

TEST_F(SaturationTemperatureTest, CallerStartWithoutCompositionsFailsCleanly)
{
    for (int kind : {20, 3}) {
        std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, kind, nullptr));
        flash->Prepare(&system->access);
        auto fluid = system->Fluid(1, 2000.0, 300.0, kZ);
        // The vapour and liquid slots hold no compositions.
        std::fill(fluid->Phase(FlashFluid::kVapour)->Composition().begin(),
                  fluid->Phase(FlashFluid::kVapour)->Composition().end(), 0.0);
        std::fill(fluid->Phase(FlashFluid::kFirstLiquid)->Composition().begin(),
                  fluid->Phase(FlashFluid::kFirstLiquid)->Composition().end(), 0.0);
        // The flag 1 makes the flash start from the caller's phase slots, which were just emptied.
        const int code = flash->Flash(*fluid, 1);
        if (kind == 20) {
            EXPECT_EQ(code, kFlashFailed);
        }
        // For kind 3 the return code is left open; for both kinds the feed temperature must not
        // become infinite or NaN after a start from zero compositions.
        EXPECT_TRUE(std::isfinite(fluid->Phase(FlashFluid::kFeed)->Temperature())) << kind;
    }
}

TEST_F(SaturationTemperatureTest, WorkRowFollowsTheBoundPackage)
{
    FlashTD2 flash(nullptr, "FlashTD2");
    EXPECT_EQ(flash.WorkRow().row, nullptr);
    flash.Prepare(&system->access);
    ASSERT_NE(flash.WorkRow().row, nullptr);
    // One double for each of the four compounds, 32 bytes where a double takes 8.
    EXPECT_EQ(flash.WorkRow().bytes, 4 * static_cast<long long>(sizeof(double)));
}

}  // namespace
