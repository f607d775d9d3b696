/*
 * Checks the two-phase flash at three depths. The split equation is solved directly with
 * hand-picked K-values, the set-up step is run alone through a probe subclass, and the remaining
 * tests make whole Flash calls on a methane, propane and n-pentane system. That system is built
 * once for the suite and shared, while each test makes its own fluid and flash object. A flash
 * object is given the system's access through Prepare before it sees a fluid.
 */
#include "flash/legacy/v385_FlashPT2.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "../FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"

namespace {

struct RachfordRiceCase {
    const char* name;
    std::vector<double> z, K;
    double start;
    double V;  // expected; -1: strictly inside (0, 1)
};

TEST(V385SolveRachfordRice, SinglePhaseFeedsAndTwoPhaseSplits)
{
    // The two-phase rows need both sum zK and sum z/K above 1: for K = {3.0, 0.8, 0.1} they are
    // 1.76 and about 2.54. In the huge-K row the root lies near V = 0.02, far from the start of
    // 1e-7.
    const RachfordRiceCase cases[] = {
        {"all vapour: sum z/K <= 1", {0.5, 0.5}, {4.0, 1.5}, 0.3, 1.0},
        {"all liquid: sum zK <= 1", {0.5, 0.5}, {0.9, 0.2}, 0.3, 0.0},
        {"two phases", {0.5, 0.3, 0.2}, {3.0, 0.8, 0.1}, 0.5, -1.0},
        {"start outside the bounds", {0.5, 0.3, 0.2}, {3.0, 0.8, 0.1}, 7.0, -1.0},
        {"one huge K and a tiny start", {0.01, 0.99}, {1e9, 0.5}, 1e-7, -1.0},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.z.size());
        // The -1 fill makes the sum checks below fail if the solver leaves x or y unwritten, which
        // matters for the absent phase of a single-phase result.
        std::vector<double> x(n, -1.0), y(n, -1.0), w1(n), w2(n);
        double V = c.start;
        EXPECT_EQ(v385_SolveRachfordRice(V, n, c.z.data(), c.K.data(), x.data(), y.data(), w1.data(), w2.data(),
                                         nullptr),
                  1)
            << c.name;
        EXPECT_NEAR(std::accumulate(x.begin(), x.end(), 0.0), 1.0, 1e-14) << c.name;
        EXPECT_NEAR(std::accumulate(y.begin(), y.end(), 0.0), 1.0, 1e-14) << c.name;
        // Exact comparison works here because the expected value is a literal copied unchanged.
        // The phase that is present must equal the feed bit for bit, not just closely.
        if (c.V == 1.0) {
            EXPECT_EQ(V, 1.0) << c.name;
            EXPECT_EQ(y, c.z) << c.name;
        } else if (c.V == 0.0) {
            EXPECT_EQ(V, 0.0) << c.name;
            EXPECT_EQ(x, c.z) << c.name;
        } else {
            EXPECT_GT(V, 0.0) << c.name;
            EXPECT_LT(V, 1.0) << c.name;
            for (int i = 0; i < n; ++i) {
                EXPECT_NEAR(V * y[i] + (1.0 - V) * x[i], c.z[i], 1e-12) << c.name << " " << i;
                // The tolerance grows with K, since rounding in x is magnified by the same factor:
                // at K = 1e9 it is 1e-3, at K = 0.5 it is 5e-13.
                EXPECT_NEAR(y[i], c.K[i] * x[i], 1e-12 * c.K[i]) << c.name << " " << i;
            }
        }
    }
}

// Opens the set-up step.
class SetUpProbe : public v385_FlashPT2 {
public:
    using v385_FlashPT2::v385_FlashPT2;
    // PrepareSolve takes no fluid, so myFluid has to be bound first. The fraction is read before
    // any iteration has changed it.
    double StartFraction(FlashFluid& fluid, int initFromInput)
    {
        myFluid = &fluid;
        PrepareSolve(initFromInput);
        return myVapFrac;
    }
};

class V385FlashPT2Test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResetFlashOptionsForTesting();
        hydrocarbons = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Methane", "Propane", "n-Pentane"});
    }
    static void TearDownTestSuite()
    {
        delete hydrocarbons;
        hydrocarbons = nullptr;
    }
    // A fatal failure here makes gtest skip the test body, so no test runs on a system that failed
    // to load.
    void SetUp() override { ASSERT_TRUE(hydrocarbons->ok); }

    static std::unique_ptr<v385_FlashPT2> Make()
    {
        std::unique_ptr<v385_FlashPT2> flash(
            static_cast<v385_FlashPT2*>(CreateFlashObject(1, v385_FlashPT2::kClassId, nullptr)));
        if (flash) flash->Prepare(&hydrocarbons->access);
        return flash;
    }

    static flashtest::PrSystem* hydrocarbons;
    static const std::vector<double> z;
};
flashtest::PrSystem* V385FlashPT2Test::hydrocarbons = nullptr;
const std::vector<double> V385FlashPT2Test::z = {0.5, 0.3, 0.2};

TEST_F(V385FlashPT2Test, SplitsTheFeedAndClearsTheFurtherSlots)
{
    auto flash = Make();
    ASSERT_NE(flash, nullptr);
    auto fluid = hydrocarbons->Fluid(2, 2000.0, 320.0, z);
    FlashPhase* second = fluid->Phase(4);
    // Stale values in the second liquid's slot: the flash must zero the fraction and overwrite the
    // pressure with the feed's 2000.
    second->SetFraction(0.4);
    second->SetPressure(1.0);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    const double V = fluid->Phase(FlashFluid::kVapour)->Fraction();
    EXPECT_GT(V, 0.0);
    EXPECT_LT(V, 1.0);
    EXPECT_DOUBLE_EQ(fluid->Phase(FlashFluid::kFirstLiquid)->Fraction(), 1.0 - V);
    EXPECT_EQ(second->Fraction(), 0.0);
    EXPECT_EQ(second->Pressure(), 2000.0);
    EXPECT_EQ(second->Temperature(), 320.0);
    EXPECT_EQ(second->Composition(), z);
}

TEST_F(V385FlashPT2Test, WithoutConvergenceTheFeedIsALiquidAtItsOwnComposition)
{
    auto flash = Make();
    flash->Settings().iterationLimit = 2;
    // The feed does split: keep the stability check from seeding the vapour.
    flash->SetStabilitySettings(nullptr);
    flash->StabilityTester()->Settings().Enabled = 0;
    auto fluid = hydrocarbons->Fluid(2, 2000.0, 320.0, z);
    // Running out of iterations still returns 0, so the phase fractions are the only sign of the
    // fallback.
    EXPECT_EQ(flash->Flash(*fluid, 0), 0);
    EXPECT_EQ(flash->VapourFraction(), 0.0);
    EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 0.0);
    EXPECT_EQ(fluid->Phase(FlashFluid::kFirstLiquid)->Fraction(), 1.0);
    for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(fluid->Phase(FlashFluid::kFirstLiquid)->Composition()[i], z[i], 1e-15);
}

TEST_F(V385FlashPT2Test, ACallersFractionOutsideZeroToOneStartsFromOneHalf)
{
    SetUpProbe probe(nullptr, "v385_FlashPT2");
    probe.Prepare(&hydrocarbons->access);
    // With the flag at 1 a fraction within 0 to 1 is kept, and -0.1 or 1.5 becomes 0.5. With the
    // flag at 0 even the usable 0.3 is ignored.
    const struct {
        double given;
        int initFromInput;
        double start;
    } cases[] = {{0.3, 1, 0.3}, {-0.1, 1, 0.5}, {1.5, 1, 0.5}, {0.3, 0, 0.5}};
    for (const auto& c : cases) {
        auto fluid = hydrocarbons->Fluid(2, 2000.0, 320.0, z);
        fluid->Phase(FlashFluid::kVapour)->SetFraction(c.given);
        EXPECT_EQ(probe.StartFraction(*fluid, c.initFromInput), c.start) << c.given;
    }
}

TEST_F(V385FlashPT2Test, InertSolidsOnlySucceedWithoutSolving)
{
    auto flash = Make();
    auto fluid = hydrocarbons->Fluid(2, 2000.0, 320.0, z);
    fluid->Phase(FlashFluid::kSolid)->SetFraction(1.0);
    EXPECT_EQ(flash->Flash(*fluid, 0), 0);
    EXPECT_EQ(fluid->myEqmVLPhases, 2);
    // The same 0.5 that the set-up step uses as its default start.
    EXPECT_EQ(flash->VapourFraction(), 0.5);
}

}  // namespace
