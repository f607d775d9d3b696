/*
 * Runs the two-phase flash at given pressure and temperature on a real methane, propane and
 * n-pentane package and judges results by physics rather than by stored numbers: equal fugacities
 * and a closed mass balance. One package system serves the whole suite, while each test gets a
 * freshly created and prepared flash and default options. Further tests cover single-phase feeds,
 * caller-supplied starts, damping, refused inputs and memory use. The second argument of Flash
 * decides whether the phases' existing values are used as the start.
 */
#include "flash/FlashPT2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "support/AllocationCounter.h"

namespace {

// Compositions in the tests below list their values in this order.
const std::vector<std::string> kLightHeavy = {"Methane", "Propane", "n-Pentane"};

// Records the vapour fraction each Rachford-Rice call starts from.
class ProbePT2 : public FlashPT2 {
public:
    using FlashPT2::FlashPT2;
    // Stores the fraction before the base solver runs, since afterwards it could hold a result
    // instead of the start. Recording ends after three calls; the test reads only the first.
    int SolveVapourFraction() override
    {
        if (starts.empty() || starts.size() < 3) starts.push_back(myVapFrac);
        return FlashPT2::SolveVapourFraction();
    }
    std::vector<double> starts;
};

class FlashPT2Test : public ::testing::Test {
protected:
    // Built once and shared by the tests, so a test must not leave changes behind in it.
    static void SetUpTestSuite() { system = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, kLightHeavy); }
    static void TearDownTestSuite()
    {
        delete system;
        system = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // system and the flash without checking them again.
        ASSERT_TRUE(system->ok);
        ResetFlashOptionsForTesting();
        flash.reset(CreateFlashObject(0, FlashPT2::kClassId, nullptr));
        ASSERT_NE(flash, nullptr);
        flash->Prepare(&system->access);
    }
    void TearDown() override { ResetFlashOptionsForTesting(); }

    // ln f_i of a phase: ln phi_i + ln x_i (ln P is common to both phases).
    std::vector<double> LnFugacity(const FlashPhase& phase, int type, double P, double T)
    {
        const double* lnPhi = system->access.CalcLnFugCoef(type, nullptr, P, T, 0, phase.CompositionData());
        // The sums go into a vector of their own, so the results for two phases can be held side
        // by side. A mole fraction of zero would give minus infinity, so this suits only phases in
        // which each compound is present.
        std::vector<double> f(phase.Composition().size());
        for (size_t i = 0; i < f.size(); ++i) f[i] = lnPhi[i] + std::log(phase.Composition()[i]);
        return f;
    }

    static flashtest::PrSystem* system;
    std::unique_ptr<BasicFlashObject> flash;
};
flashtest::PrSystem* FlashPT2Test::system = nullptr;

TEST_F(FlashPT2Test, TwoPhaseFeedReachesEquilibrium)
{
    const std::vector<double> z = {0.5, 0.3, 0.2};
    auto fluid = system->Fluid(1, 2000.0, 320.0, z);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    const FlashPhase& y = *fluid->Phase(FlashFluid::kVapour);
    const FlashPhase& x = *fluid->Phase(FlashFluid::kFirstLiquid);
    const double beta = y.Fraction();
    EXPECT_GT(beta, 0.0);
    EXPECT_LT(beta, 1.0);
    EXPECT_NEAR(beta + x.Fraction(), 1.0, 1e-15);
    // The cast relies on SetUp having created the flash under FlashPT2's own class id.
    EXPECT_NEAR(static_cast<FlashPT2*>(flash.get())->VapourFraction(), beta, 1e-15);
    const auto fy = LnFugacity(y, 0, 2000.0, 320.0);
    const auto fx = LnFugacity(x, 1, 2000.0, 320.0);
    for (size_t i = 0; i < z.size(); ++i) {
        // At equilibrium a compound has the same fugacity in both phases. A difference of 1e-6 in
        // the logarithm is about one part in a million of the fugacity itself.
        EXPECT_NEAR(fy[i], fx[i], 1e-6) << i;
        EXPECT_NEAR(beta * y.Composition()[i] + (1.0 - beta) * x.Composition()[i], z[i], 1e-10) << i;
    }
    EXPECT_EQ(fluid->myRefPhase, FlashFluid::kFirstLiquid);
    EXPECT_EQ(fluid->myEqmVLPhases, 2);
}

struct SinglePhaseCase {
    const char* name;
    double P, T;
    std::vector<double> z;
    double beta;
};

TEST_F(FlashPT2Test, StableSinglePhaseFeedsStayWhole)
{
    const SinglePhaseCase cases[] = {
        {"light gas", 1000.0, 300.0, {0.95, 0.04, 0.01}, 1.0},
        {"cold heavy liquid", 500.0, 280.0, {0.01, 0.09, 0.9}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fluid = system->Fluid(1, c.P, c.T, c.z);
        EXPECT_EQ(flash->Flash(*fluid, 0), 0);
        EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), c.beta);
        // Picks the phase that received everything; its composition has to be the feed's.
        const FlashPhase& whole = *fluid->Phase(c.beta == 1.0 ? FlashFluid::kVapour : FlashFluid::kFirstLiquid);
        for (size_t i = 0; i < c.z.size(); ++i) EXPECT_NEAR(whole.Composition()[i], c.z[i], 1e-12) << i;
    }
}

// Far above the critical region the substitution collapses onto K = 1: the
// feed's identification decides the single phase.
TEST_F(FlashPT2Test, TrivialSolutionBecomesOnePhase)
{
    const std::vector<double> z = {0.5, 0.3, 0.2};
    auto fluid = system->Fluid(1, 30000.0, 450.0, z);
    EXPECT_EQ(flash->Flash(*fluid, 0), 0);
    const double beta = fluid->Phase(FlashFluid::kVapour)->Fraction();
    // With K = 1 both phases are alike and any split would close the balance, so the test accepts
    // either single phase but no fraction in between.
    EXPECT_TRUE(beta == 0.0 || beta == 1.0) << beta;
    EXPECT_EQ(fluid->Phase(FlashFluid::kFirstLiquid)->Fraction(), 1.0 - beta);
}

TEST_F(FlashPT2Test, UserVapourFractionOutsideZeroToOneStartsFromHalf)
{
    struct Case {
        // The starts 1.7 and -0.2 lie outside the range and are replaced by 0.5, while 0.3 is used
        // as given.
        double given, start;
    } cases[] = {{1.7, 0.5}, {-0.2, 0.5}, {0.3, 0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        FlashCreationContext context{19, 0, nullptr};
        // A new probe for each case, so that starts[0] belongs to this case.
        ProbePT2 probe(&context, "FlashPT2");
        probe.Prepare(&system->access);
        auto fluid = system->Fluid(1, 2000.0, 320.0, {0.5, 0.3, 0.2});
        FlashPhase& y = *fluid->Phase(FlashFluid::kVapour);
        FlashPhase& x = *fluid->Phase(FlashFluid::kFirstLiquid);
        // The compositions differ clearly, with ratios y/x of 4, 0.375 and 0.125, so the run does
        // not begin at the trivial solution.
        y.Composition() = {0.8, 0.15, 0.05};
        x.Composition() = {0.2, 0.4, 0.4};
        y.SetFraction(c.given);
        // The 1 asks the flash to start from the values just set in the phases.
        EXPECT_EQ(probe.Flash(*fluid, 1), 0);
        ASSERT_FALSE(probe.starts.empty());
        EXPECT_EQ(probe.starts[0], c.start);
        EXPECT_GT(y.Fraction(), 0.0);
        EXPECT_LT(y.Fraction(), 1.0);
    }
}

TEST_F(FlashPT2Test, DampingAndUpdateCapLeaveTheSolutionAndTheSettings)
{
    const std::vector<double> z = {0.5, 0.3, 0.2};
    auto plain = system->Fluid(1, 2000.0, 320.0, z);
    ASSERT_EQ(flash->Flash(*plain, 0), 0);
    // Set only after the plain run, which has to use the defaults. Damping and the cap change the
    // path of the iteration but not its end point, so the two fractions must agree to 1e-7.
    FlashOptions().dampingFactor = 0.5;
    flash->Settings().updateCap = 2.5;
    auto damped = system->Fluid(1, 2000.0, 320.0, z);
    ASSERT_EQ(flash->Flash(*damped, 0), 0);
    EXPECT_NEAR(damped->Phase(2)->Fraction(), plain->Phase(2)->Fraction(), 1e-7);
    // The flash must leave the caller's cap as it was set, or a later run would work with a
    // different one.
    EXPECT_EQ(flash->Settings().updateCap, 2.5);
}

TEST_F(FlashPT2Test, FluidsThatCannotBeFlashedAreRefused)
{
    // A temperature of zero and a negative pressure are refused with the same code, while a wrong
    // number of compounds has its own.
    auto cold = system->Fluid(1, 2000.0, 0.0, {0.5, 0.3, 0.2});
    EXPECT_EQ(flash->Flash(*cold, 0), kFlashUnphysicalSpec);
    auto vacuum = system->Fluid(1, -1.0, 300.0, {0.5, 0.3, 0.2});
    EXPECT_EQ(flash->Flash(*vacuum, 0), kFlashUnphysicalSpec);
    // A fluid of other compound count than the package's.
    auto wrong = system->Fluid(1, 2000.0, 320.0, {0.5, 0.5});
    EXPECT_EQ(flash->Flash(*wrong, 0), kFlashInconsistent);

    // Only inert solid: accepted without iterating.
    auto solid = system->Fluid(1, 2000.0, 320.0, {0.5, 0.3, 0.2});
    solid->Phase(FlashFluid::kSolid)->SetFraction(1.0);
    EXPECT_EQ(flash->Flash(*solid, 0), 0);
    EXPECT_EQ(solid->myEqmVLPhases, 2);
}

TEST_F(FlashPT2Test, RepeatedFlashesAllocateNothing)
{
    auto fluid = system->Fluid(1, 2000.0, 320.0, {0.5, 0.3, 0.2});
    // The first run may allocate its work storage. The second, on a problem of the same size, has
    // to manage with what is already there.
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    const long before = tov::test::AllocationCount();
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    EXPECT_EQ(tov::test::AllocationCount() - before, 0);
}

}  // namespace
