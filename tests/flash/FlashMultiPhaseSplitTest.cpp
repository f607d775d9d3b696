#include "flash/FlashMultiPhaseSplit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "flash/FlashFluid.h"
#include "flash/FlashSettings.h"
#include "foundation/BoundedExp.h"
#include "FlashPTTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

// A fluid with a vapour and two liquid slots, a feed z and K-value rows
// (one per phase) handed to the split as the caller's matrix.
class FlashMultiPhaseSplitTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFlashOptionsForTesting(); }
    void TearDown() override { ResetFlashOptionsForTesting(); }

    int Run(const std::vector<double>& z, const std::vector<std::vector<double>>& K, std::vector<double> start = {})
    {
        const int n = static_cast<int>(z.size());
        fluid = std::make_unique<FlashFluid>(2, 0, n);
        fluid->Phase(FlashFluid::kFeed)->Composition() = z;
        rows.clear();
        for (const auto& row : K) rows.push_back(row.data());
        fractions = start.empty() ? std::vector<double>(K.size(), -1.0) : start;
        EXPECT_TRUE(split.Prelude(*fluid, 2, static_cast<int>(K.size()), nullptr, fractions.data(), rows.data(),
                                  nullptr));
        return split.Solve();
    }
    const std::vector<double>& X(int j) const { return fluid->Phase(j + 2)->Composition(); }
    double Beta(int j) const { return fluid->Phase(j + 2)->Fraction(); }

    // Equilibrium of the phases that hold material: x_j = K_j x_0 / (K_0) and
    // the mass balance over all phases.
    void ExpectEquilibrium(const std::vector<double>& z, const std::vector<std::vector<double>>& K)
    {
        const int np = static_cast<int>(K.size());
        double sum = 0.0;
        for (int j = 0; j < np; ++j) sum += Beta(j);
        EXPECT_NEAR(sum, 1.0, 1e-12);
        for (size_t i = 0; i < z.size(); ++i) {
            double balance = 0.0;
            for (int j = 0; j < np; ++j) balance += Beta(j) * X(j)[i];
            EXPECT_NEAR(balance, z[i], 1e-10) << i;
        }
        int ref = -1;
        for (int j = 0; j < np && ref < 0; ++j)
            if (Beta(j) > 0.0) ref = j;
        for (int j = 0; j < np; ++j) {
            if (Beta(j) <= 0.0) continue;
            for (size_t i = 0; i < z.size(); ++i)
                EXPECT_NEAR(X(j)[i] / X(ref)[i], K[j][i] / K[ref][i], 1e-8 * K[j][i] / K[ref][i]) << j << "," << i;
        }
    }

    FlashMultiPhaseSplit split;
    std::unique_ptr<FlashFluid> fluid;
    std::vector<const double*> rows;
    std::vector<double> fractions;
};

struct SplitCase {
    const char* name;
    std::vector<double> z;
    std::vector<std::vector<double>> K;
    std::vector<bool> present;
};

TEST_F(FlashMultiPhaseSplitTest, FindsTheFractionsThatMinimiseQ)
{
    const SplitCase cases[] = {
        {"vapour and liquid",
         {0.5, 0.3, 0.2},
         {{4.0, 1.0, 0.2}, {1.0, 1.0, 1.0}},
         {true, true}},
        {"three phases",
         {0.3, 0.4, 0.3},
         {{8.0, 0.5, 0.05}, {1.0, 1.0, 1.0}, {0.01, 20.0, 0.2}},
         {true, true, true}},
        {"third phase not favoured",
         {0.5, 0.3, 0.2},
         {{4.0, 1.0, 0.2}, {1.0, 1.0, 1.0}, {1.5, 0.6, 0.3}},
         {true, true, false}},
        {"one phase holds everything",
         {0.5, 0.5},
         {{0.2, 0.3}, {1.0, 1.0}, {0.1, 0.5}},
         {false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.z, c.K), FlashMultiPhaseSplit::kConverged);
        ExpectEquilibrium(c.z, c.K);
        for (size_t j = 0; j < c.K.size(); ++j) {
            EXPECT_EQ(Beta(static_cast<int>(j)) > 0.0, c.present[j]) << j;
            EXPECT_EQ(fractions[j], Beta(static_cast<int>(j))) << j;
            EXPECT_EQ(fluid->Phase(static_cast<int>(j) + 2)->PresenceState(), 2);
            if (!c.present[j]) {
                // A dropped phase is dropped for good: it would lower Q no further.
                EXPECT_EQ(Beta(static_cast<int>(j)), 0.0);
                EXPECT_LT(split.PhaseTag(static_cast<int>(j)), 0);
            }
        }
    }
}

TEST_F(FlashMultiPhaseSplitTest, TheOnlyRemainingPhaseTakesTheWholeFeed)
{
    EXPECT_EQ(Run({0.5, 0.5}, {{0.2, 0.3}, {1.0, 1.0}, {0.1, 0.5}}), 0);
    EXPECT_EQ(Beta(1), 1.0);
    EXPECT_EQ(Beta(0), 0.0);
    EXPECT_EQ(Beta(2), 0.0);
    EXPECT_NEAR(X(1)[0], 0.5, 1e-14);
}

// A phase cut to zero and dropped comes back when, after convergence, it
// would lower Q.
TEST_F(FlashMultiPhaseSplitTest, ADroppedPhaseIsReintroducedWhenFavourable)
{
    const std::vector<double> z = {0.3, 0.4, 0.3};
    const std::vector<std::vector<double>> K = {{8.0, 0.5, 0.05}, {1.0, 1.0, 1.0}, {0.01, 20.0, 0.2}};
    // From this start the first Newton step cuts the second phase to zero.
    EXPECT_EQ(Run(z, K, {0.0, 0.7, 0.3}), 0);
    ExpectEquilibrium(z, K);
    for (int j = 0; j < 3; ++j) EXPECT_GT(Beta(j), 0.0) << j;
    EXPECT_GE(split.PhaseTag(1), 2);  // dropped once, then active again
}

TEST_F(FlashMultiPhaseSplitTest, FractionsOfAnUnnormalisedFeedAreScaledToOne)
{
    // z sums to 0.98, so the minimum of Q has fractions summing to 0.98.
    const std::vector<double> z = {0.49, 0.29, 0.2};
    EXPECT_EQ(Run(z, {{4.0, 1.0, 0.2}, {1.0, 1.0, 1.0}}), 0);
    EXPECT_NEAR(Beta(0) + Beta(1), 1.0, 1e-14);
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(std::accumulate(X(j).begin(), X(j).end(), 0.0), 1.0, 1e-14);
}

// Identical K rows make the Hessian singular but for its 1e-12 guard: the
// split must still give finite fractions that close the balance.
TEST_F(FlashMultiPhaseSplitTest, IdenticalPhasesGiveFiniteFractions)
{
    const std::vector<double> z = {0.5, 0.3, 0.2};
    const int code = Run(z, {{4.0, 1.0, 0.2}, {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}});
    EXPECT_TRUE(code == 0 || code == FlashMultiPhaseSplit::kStepFailed) << code;
    double sum = 0.0;
    for (int j = 0; j < 3; ++j) {
        ASSERT_TRUE(std::isfinite(Beta(j))) << j;
        for (double x : X(j)) ASSERT_TRUE(std::isfinite(x)) << j;
        sum += Beta(j);
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_NEAR(Beta(1) + Beta(2), 1.0 - Beta(0), 1e-12);
}

TEST_F(FlashMultiPhaseSplitTest, UnusableKValuesStillGiveFiniteResults)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> z = {0.5, 0.3, 0.2};
    const int code = Run(z, {{inf, 1.0, 0.0}, {1.0, 1.0, 1.0}, {std::nan(""), 2.0, 0.1}});
    EXPECT_TRUE(code == 0 || code == FlashMultiPhaseSplit::kStepFailed) << code;
    double sum = 0.0;
    for (int j = 0; j < 3; ++j) {
        ASSERT_TRUE(std::isfinite(Beta(j))) << j;
        for (double x : X(j)) ASSERT_TRUE(std::isfinite(x)) << j;
        sum += Beta(j);
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
}

TEST_F(FlashMultiPhaseSplitTest, CallerStartIsIgnoredWhenReinitialisationIsAsked)
{
    const std::vector<double> z = {0.5, 0.3, 0.2};
    const std::vector<std::vector<double>> K = {{4.0, 1.0, 0.2}, {1.0, 1.0, 1.0}};
    // Both starts lead to the one minimum.
    EXPECT_EQ(Run(z, K, {0.99, 0.01}), 0);
    const double beta = Beta(0);
    FlashOptions().reInitMassBalance = 1;
    EXPECT_EQ(Run(z, K, {0.99, 0.01}), 0);
    EXPECT_NEAR(Beta(0), beta, 1e-12);
}

TEST_F(FlashMultiPhaseSplitTest, UnusableBindingsSolveToNoActivePhase)
{
    FlashFluid small(1, 0, 2);  // slots 0 .. 4
    small.Phase(0)->Composition() = {0.5, 0.5};
    const double k0[] = {2.0, 0.5}, k1[] = {1.0, 1.0}, k2[] = {0.5, 2.0};
    const double* k[] = {k0, k1, k2};
    FlashMultiPhaseSplit s;
    EXPECT_TRUE(s.Prelude(small, 2, 2, nullptr, nullptr, k, nullptr));
    EXPECT_TRUE(s.Prelude(small, 2, 3, nullptr, nullptr, k, nullptr));  // slots 2 .. 4
    const double* k4[] = {k0, k1, k2, k2};
    EXPECT_FALSE(s.Prelude(small, 2, 4, nullptr, nullptr, k4, nullptr));  // one phase too many for the fluid
    EXPECT_EQ(s.Solve(), FlashMultiPhaseSplit::kNoActivePhase);
    EXPECT_FALSE(s.Prelude(small, 2, 0, nullptr, nullptr, k, nullptr));
    // No caller matrix and no package: no fugacity coefficients.
    EXPECT_FALSE(s.Prelude(small, 0, 2, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(s.Solve(), FlashMultiPhaseSplit::kNoActivePhase);
}

// Fugacity coefficients from a package: a phase equal to an earlier one
// starts dropped and ends empty with the earlier phase's composition.
TEST_F(FlashMultiPhaseSplitTest, IdenticalPhasesFromThePackageCollapse)
{
    flashtest::PrSystem system(TOVDB_LIBRARY_FOLDER, {"Methane", "Propane", "n-Pentane"});
    ASSERT_TRUE(system.ok);
    auto f = system.Fluid(2, 2000.0, 320.0, {0.5, 0.3, 0.2});
    const std::vector<std::vector<double>> x = {{0.85, 0.12, 0.03}, {0.2, 0.35, 0.45}, {0.2, 0.35, 0.45}};
    for (int j = 0; j < 3; ++j) {
        FlashPhase* phase = f->Phase(j + 2);
        phase->Composition() = x[static_cast<size_t>(j)];
        phase->SetPressure(2000.0);
        phase->SetTemperature(320.0);
    }
    ASSERT_TRUE(split.Prelude(*f, 0, 3, &system.access, nullptr, nullptr, nullptr));
    EXPECT_GT(split.PhaseTag(1), 0);
    EXPECT_LT(split.PhaseTag(2), 0);
    EXPECT_EQ(split.Solve(), 0);
    EXPECT_EQ(f->Phase(4)->Fraction(), 0.0);
    EXPECT_GT(f->Phase(2)->Fraction(), 0.0);
    EXPECT_GT(f->Phase(3)->Fraction(), 0.0);
    EXPECT_NEAR(f->Phase(2)->Fraction() + f->Phase(3)->Fraction(), 1.0, 1e-12);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(f->Phase(4)->Composition()[i], f->Phase(3)->Composition()[i], 1e-14) << i;
    // Without a package access there are no coefficients.
    EXPECT_FALSE(split.Prelude(*f, 0, 3, nullptr, nullptr, nullptr, nullptr));
}

// A water-glycol liquid (glycol ln phi -102.2) and a nitrogen-hydrogen phase
// (-21.6) at 121 K and 99.7 MPa: the split from the package's ln phi leaves
// each compound's ratio between the phases as the ln phi difference says,
// though one of them lies beyond the bounded exponential's exact range.
TEST_F(FlashMultiPhaseSplitTest, RatiosFollowLnPhiBeyondTheBoundedExponentialsExactRange)
{
    flashtest::PrSystem system(TOVDB_LIBRARY_FOLDER, {"Nitrogen", "Hydrogen", "Water", "Ethylene Glycol"},
                               "KabadiDannerTwu");
    ASSERT_TRUE(system.ok) << system.setupError;
    const double T = 120.72487512226306, P = 99708.540524358657;
    auto f = system.Fluid(2, P, T,
                          {0.23017675133226945, 0.29621780840619338, 0.18112464152282265, 0.29248079873871446});
    const std::vector<std::vector<double>> x = {{0.43727, 0.56273, 3.5e-16, 6.2e-36},
                                                {4.458e-15, 7.2e-13, 0.382438, 0.617562}};
    std::vector<std::vector<double>> lnPhi;
    for (int j = 0; j < 2; ++j) {
        FlashPhase* phase = f->Phase(j + 2);
        phase->Composition() = x[static_cast<size_t>(j)];
        phase->SetPressure(P);
        phase->SetTemperature(T);
        phase->SetPhaseType(FlashPhase::kTypeLiquid);
        lnPhi.push_back(
            flashtest::PhaseLnPhi(system.package, FlashPhase::kTypeLiquid, T, P, x[static_cast<size_t>(j)]));
    }
    ASSERT_LT(lnPhi[1][3], -kBoundedExpLinearRange);
    ASSERT_LT(lnPhi[0][3] - lnPhi[1][3], kBoundedExpLinearRange);
    ASSERT_TRUE(split.Prelude(*f, 0, 2, &system.access, nullptr, nullptr, nullptr));
    ASSERT_EQ(split.Solve(), 0);
    ASSERT_GT(f->Phase(2)->Fraction(), 0.0);
    ASSERT_GT(f->Phase(3)->Fraction(), 0.0);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(std::log(f->Phase(2)->Composition()[i] / f->Phase(3)->Composition()[i]), lnPhi[1][i] - lnPhi[0][i],
                    1e-9)
            << i;
}

TEST_F(FlashMultiPhaseSplitTest, StorageIsReusedForCallsThatFit)
{
    const std::vector<double> z = {0.3, 0.4, 0.3};
    const std::vector<std::vector<double>> K = {{8.0, 0.5, 0.05}, {1.0, 1.0, 1.0}, {0.01, 20.0, 0.2}};
    Run(z, K);
    const long before = tov::test::AllocationCount();
    EXPECT_TRUE(split.Prelude(*fluid, 2, 3, nullptr, fractions.data(), rows.data(), nullptr));
    EXPECT_EQ(split.Solve(), 0);
    EXPECT_TRUE(split.Prelude(*fluid, 2, 2, nullptr, nullptr, rows.data(), nullptr));
    EXPECT_EQ(split.Solve(), 0);
    EXPECT_EQ(tov::test::AllocationCount(), before);
}

}  // namespace
