/*
 * Tests the two-phase PT flash and the fixed-K flash on a light alkane Peng-Robinson package that
 * the whole suite shares. Some tests lay out vapour and liquid by hand and run just the
 * end-of-iteration step through a probe subclass, to see how phases are merged or swapped. Others
 * run whole flashes and compare fractions and compositions. The process-wide flash options are
 * reset before and after each test, since one test changes them.
 */
#include "flash/Flash2PhasePT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashFixedKPT.h"
#include "flash/FlashSettings.h"

namespace {

// Reaches the end-of-iteration step with phases the test lays out.
class Probe2PhasePT : public Flash2PhasePT {
public:
    Probe2PhasePT() : Flash2PhasePT(nullptr, "Flash2PhasePT") {}
    // Sets by hand the state that the end-of-iteration step reads. The work_ pointers refer to the
    // fluid's own phase arrays, so the fluid must outlive the call, and its phases must have their
    // compositions before it.
    void Settle(FlashFluid& fluid, double beta)
    {
        fluid_ = &fluid;
        P_ = fluid.Phase(FlashFluid::kFeed)->Pressure();
        T_ = fluid.Phase(FlashFluid::kFeed)->Temperature();
        work_.z = fluid.Phase(FlashFluid::kFeed)->CompositionData();
        work_.x = fluid.Phase(FlashFluid::kFirstLiquid)->CompositionData();
        work_.y = fluid.Phase(FlashFluid::kVapour)->CompositionData();
        work_.K = fluid.Phase(FlashFluid::kVapour)->K();
        for (int i = 0; i < n_; ++i) work_.K[i] = 2.0;  // far from trivial
        myVapFrac = beta;
        HandleTrivialSolution();
    }
};

// The package is built once for the suite because the tests only read from it, while the probe is
// new and prepared again for each test. SetUp stops a test early if the package did not load.
class Flash2PhasePTTest : public ::testing::Test {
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
        probe.Prepare(&system->access);
    }
    void TearDown() override { ResetFlashOptionsForTesting(); }
    // A fluid at 300 K and 5000 kPa with the given vapour and liquid compositions.
    std::unique_ptr<FlashFluid> Laid(const std::vector<double>& y, const std::vector<double>& x)
    {
        auto fluid = system->Fluid(1, 5000.0, 300.0, {0.25, 0.25, 0.25, 0.25});
        fluid->Phase(FlashFluid::kVapour)->Composition() = y;
        fluid->Phase(FlashFluid::kFirstLiquid)->Composition() = x;
        for (int s : {FlashFluid::kVapour, FlashFluid::kFirstLiquid}) {
            fluid->Phase(s)->SetPressure(5000.0);
            fluid->Phase(s)->SetTemperature(300.0);
        }
        return fluid;
    }
    static flashtest::PrSystem* system;
    Probe2PhasePT probe;
};
flashtest::PrSystem* Flash2PhasePTTest::system = nullptr;

// Pure compounds give phases of clear character at 300 K and 5000 kPa: butane is a liquid there,
// while methane is above its critical temperature and vapour-like.
const std::vector<double> kButane = {0.0, 0.0, 0.0, 1.0};
const std::vector<double> kMethane = {1.0, 0.0, 0.0, 0.0};

TEST_F(Flash2PhasePTTest, TwoLiquidLikePhasesBecomeOneLiquidOfTheFeed)
{
    auto fluid = Laid(kButane, kButane);
    probe.Settle(*fluid, 0.3);
    EXPECT_EQ(probe.VapourFraction(), 0.0);
    EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 0.0);
    EXPECT_EQ(fluid->Phase(FlashFluid::kFirstLiquid)->Fraction(), 1.0);
    // The liquid takes the feed's equal quarters in place of the butane laid out, because a single
    // phase must hold the whole feed.
    EXPECT_EQ(fluid->Phase(FlashFluid::kFirstLiquid)->Composition(), std::vector<double>(4, 0.25));
}

TEST_F(Flash2PhasePTTest, SwappedCharactersSwapThePhases)
{
    // The vapour slot starts with butane and the liquid slot with methane, the wrong way round.
    // Swapping them also turns the vapour fraction into its complement, 1 - 0.3 = 0.7.
    auto fluid = Laid(kButane, kMethane);
    probe.Settle(*fluid, 0.3);
    EXPECT_DOUBLE_EQ(probe.VapourFraction(), 0.7);
    EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Composition(), kMethane);
    EXPECT_EQ(fluid->Phase(FlashFluid::kFirstLiquid)->Composition(), kButane);
    EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->PhaseType(), FlashPhase::kTypeVapour);
    EXPECT_DOUBLE_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 0.7);
}

TEST_F(Flash2PhasePTTest, DampingFactorDoesNotChangeItsSteps)
{
    // Each run gets a fresh fluid, so the second cannot profit from the first one's result. The
    // compositions are compared exactly: a damped step would end on slightly different digits even
    // if it converged to the same answer.
    const std::vector<double> z = {0.6, 0.15, 0.15, 0.1};
    auto run = [&]() {
        auto fluid = system->Fluid(1, 3000.0, 250.0, z);
        EXPECT_EQ(probe.Flash(*fluid, 0), 0);
        return fluid->Phase(FlashFluid::kVapour)->Composition();
    };
    const std::vector<double> plain = run();
    FlashOptions().dampingFactor = 0.5;
    EXPECT_EQ(run(), plain);
    // A fraction strictly between 0 and 1 shows that the flash really split the feed, so the
    // comparison above covers real iterations.
    EXPECT_GT(probe.VapourFraction(), 0.0);
    EXPECT_LT(probe.VapourFraction(), 1.0);
}

TEST_F(Flash2PhasePTTest, FixedKFlashRefusesMoreLiquidsThanItHolds)
{
    FlashFixedKPT flash(nullptr, "FlashFixedKPT");
    flash.Prepare(&system->access);
    auto fluid = system->Fluid(flash.PhaseCapacity(), 3000.0, 250.0, {0.6, 0.15, 0.15, 0.1});
    // 0.25 is a marker: finding it unchanged afterwards shows that the refusal comes before the
    // vapour fraction is written.
    fluid->Phase(FlashFluid::kVapour)->SetFraction(0.25);
    EXPECT_EQ(flash.Flash(*fluid, 0), kFlashTooManyPhases);
    EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 0.25);
}

TEST_F(Flash2PhasePTTest, FixedKFlashSplitsAtTheStartingPhasesAndNamesSplitFailures)
{
    FlashFixedKPT flash(nullptr, "FlashFixedKPT");
    flash.Prepare(&system->access);
    // Start from the equilibrium phases of a PT flash: the split keeps them.
    std::unique_ptr<BasicFlashObject> pt(CreateFlashObject(0, 19, nullptr));
    pt->Prepare(&system->access);
    auto fluid = system->Fluid(2, 3000.0, 250.0, {0.6, 0.15, 0.15, 0.1});
    ASSERT_EQ(pt->Flash(*fluid, 0), 0);
    // Read before the second flash, which writes its own fractions into the same fluid.
    const double beta = fluid->Phase(FlashFluid::kVapour)->Fraction();
    EXPECT_EQ(flash.Flash(*fluid, 1), 0);
    // The fluid has two liquid slots, so the balance must include the second one as well as the
    // vapour and first liquid.
    EXPECT_NEAR(fluid->Phase(FlashFluid::kVapour)->Fraction() + fluid->Phase(FlashFluid::kFirstLiquid)->Fraction() +
                    fluid->Phase(FlashFluid::kFirstLiquid + 1)->Fraction(),
                1.0, 1e-9);
    EXPECT_NEAR(fluid->Phase(FlashFluid::kVapour)->Fraction(), beta, 1e-6);
    EXPECT_STREQ(FlashFixedKPT::SplitFailureText(-3), "All phase deleted during phase split.");
    EXPECT_STREQ(FlashFixedKPT::SplitFailureText(-2),
                 "failed to converge phase split after maximum allowable number of iterations.");
    EXPECT_STREQ(FlashFixedKPT::SplitFailureText(-1), "Failed to reduce residual during phase split.");
    // A code without a text of its own, such as -7, gets the general message.
    EXPECT_STREQ(FlashFixedKPT::SplitFailureText(-7), "Unknown error during phase split.");
}

}  // namespace
