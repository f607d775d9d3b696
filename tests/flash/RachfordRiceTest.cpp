/*
 * Checks the split of a feed z by K-values K into liquid x, vapour y and vapour fraction beta.
 * Most tests go through Solve, which gives the solver its arrays and returns all it wrote.
 * Single-phase feeds are compared with closed forms, two-phase feeds with the equations a root
 * must satisfy: y = K x, the mass balance, and both compositions summing to 1. The last tests call
 * the library directly for refused input, for the workspace that outlives a call, and for
 * compositions at a fraction the caller picks.
 */
#include "flash/RachfordRice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "support/AllocationCounter.h"

namespace {

// The outputs of one solve. The defaults are replaced by Solve, where beta goes in as the start
// value and comes back as the answer.
struct Split {
    std::vector<double> x, y, work1, work2;
    double beta = 0.5;
    int result = -1;
};

// Fills the outputs with -1, which no composition can hold, so an entry the solver leaves
// untouched shows up in the comparisons. K must be as long as z, since n is taken from z alone.
Split Solve(const std::vector<double>& z, const std::vector<double>& K, double start = 0.5, int shortcut = 1)
{
    const int n = static_cast<int>(z.size());
    Split s;
    s.x.assign(n, -1.0);
    s.y.assign(n, -1.0);
    s.work1.assign(n, -1.0);
    s.work2.assign(n, -1.0);
    s.beta = start;
    s.result = SolveRachfordRice(z.data(), n, K.data(), s.beta, s.x.data(), s.y.data(), s.work1.data(),
                                 s.work2.data(), shortcut, nullptr);
    return s;
}

double Sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

struct ShortcutCase {
    const char* name;
    std::vector<double> z, K;
    double beta;
};

// sum z/K <= 1 is all vapour, sum z K <= 1 all liquid; the other phase is the
// incipient one, z/K or z K normalised.
TEST(RachfordRiceTest, SinglePhaseFeedsTakeTheShortcut)
{
    // The two boundary rows meet their limit with equality: 0.5/2 + 0.5/(2/3) = 0.25 + 0.75 = 1
    // for the dew point, 0.5 * 1.5 + 0.5 * 0.5 = 1 for the bubble point.
    const ShortcutCase cases[] = {
        {"all vapour", {0.5, 0.3, 0.2}, {3.0, 2.0, 1.5}, 1.0},
        {"vapour at the dew point", {0.5, 0.5}, {2.0, 2.0 / 3.0}, 1.0},
        {"all liquid", {0.5, 0.3, 0.2}, {0.2, 0.5, 0.9}, 0.0},
        {"liquid at the bubble point", {0.5, 0.5}, {1.5, 0.5}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A start of 0.37 equals neither expected beta, so an exact 0 or 1 afterwards must have
        // been written by the solver.
        const Split s = Solve(c.z, c.K, 0.37);
        EXPECT_EQ(s.result, 1);
        EXPECT_EQ(s.beta, c.beta);
        const std::vector<double>& same = c.beta == 1.0 ? s.y : s.x;
        const std::vector<double>& other = c.beta == 1.0 ? s.x : s.y;
        for (size_t i = 0; i < c.z.size(); ++i) EXPECT_EQ(same[i], c.z[i]) << i;
        double norm = 0.0;
        for (size_t i = 0; i < c.z.size(); ++i) norm += c.beta == 1.0 ? c.z[i] / c.K[i] : c.z[i] * c.K[i];
        for (size_t i = 0; i < c.z.size(); ++i) {
            // For the first case z/K is 0.1667, 0.15 and 0.1333 with norm 0.45, so the incipient
            // liquid is about 0.370, 0.333 and 0.296.
            const double expected = (c.beta == 1.0 ? c.z[i] / c.K[i] : c.z[i] * c.K[i]) / norm;
            EXPECT_NEAR(other[i], expected, 1e-15) << i;
        }
    }
}

struct TwoPhaseCase {
    const char* name;
    std::vector<double> z, K;
};

// Inside the two-phase region the solve finds the root of the vapour-fraction
// equation with y = K x and the mass balance closed, from any start.
TEST(RachfordRiceTest, TwoPhaseFeedsSolveToTheRoot)
{
    // The second row has sum z K = 0.85 + 0.16 = 1.01, just past the bubble limit. Its root solves
    // 0.35/(1 + 0.7b) = 0.34/(1 - 0.68b), which gives b = 0.01/0.476, about 0.021.
    const TwoPhaseCase cases[] = {
        {"light and heavy", {0.4, 0.3, 0.3}, {4.0, 1.1, 0.1}},
        {"near the bubble point", {0.5, 0.5}, {1.7, 0.32}},
        {"near the dew point", {0.5, 0.5}, {2.02, 0.5}},
        {"wide spread", {0.2, 0.2, 0.2, 0.2, 0.2}, {1e4, 30.0, 1.0, 0.01, 1e-6}},
        {"extreme K without overflow", {0.3, 0.4, 0.3}, {1e300, 1.0, 1e-300}},
    };
    for (const auto& c : cases) {
        for (double start : {0.0, 0.5, 1.0}) {
            SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(start));
            const Split s = Solve(c.z, c.K, start);
            EXPECT_EQ(s.result, 1);
            ASSERT_TRUE(std::isfinite(s.beta));
            EXPECT_GT(s.beta, 0.0);
            EXPECT_LT(s.beta, 1.0);
            EXPECT_NEAR(Sum(s.x), 1.0, 1e-14);
            EXPECT_NEAR(Sum(s.y), 1.0, 1e-14);
            for (size_t i = 0; i < c.z.size(); ++i) {
                ASSERT_TRUE(std::isfinite(s.x[i]) && std::isfinite(s.y[i])) << i;
                EXPECT_NEAR(s.beta * s.y[i] + (1.0 - s.beta) * s.x[i], c.z[i], 1e-12) << i;
                // K is used as its scaled form, which saturates at exp(+-150).
                const double k = std::min(std::max(c.K[i], std::exp(-150.0)), std::exp(150.0));
                // Only the rows with K of 1e300 and 1e-300 fall outside this window; 1e4 and 1e-6
                // are still checked. The tolerance grows with K because y is K times x, so K = 1e4
                // allows 1e-8.
                if (k < 1e10 && k > 1e-10) {
                    EXPECT_NEAR(s.y[i], k * s.x[i], 1e-12 * std::max(1.0, k)) << i;
                }
            }
        }
    }
}

TEST(RachfordRiceTest, ExtremeKValuesSendTheirCompoundsToOnePhase)
{
    const Split s = Solve({0.3, 0.4, 0.3}, {1e300, 1.0, 1e-300});
    // The light compound is (almost) absent from the liquid, the heavy one from the vapour.
    EXPECT_LT(s.x[0], 1e-60);
    // With beta 0.5 and K saturated at exp(-150), x[2] is about 0.3/0.5 = 0.6 and y[2] about 0.6 *
    // 7.2e-66 = 4.3e-66, far below the limit.
    EXPECT_LT(s.y[2], 1e-60);
    EXPECT_NEAR(s.beta, 0.5, 1e-12);  // symmetric feed: beta solves 0.3/b = 0.3/(1-b)
}

TEST(RachfordRiceTest, WorkRowsHoldTheScaledKMinusOne)
{
    const std::vector<double> z = {0.4, 0.3, 0.3};
    const std::vector<double> K = {4.0, 1.1, 0.1};
    // This feed is two-phase, so both settings must reach the full solve and leave the same rows.
    for (int shortcut : {0, 1}) {
        const Split s = Solve(z, K, 0.5, shortcut);
        for (size_t i = 0; i < z.size(); ++i) {
            EXPECT_NEAR(s.work2[i], K[i] - 1.0, 1e-14) << i;
            EXPECT_NEAR(s.work1[i], (K[i] - 1.0) * z[i], 1e-14) << i;
        }
    }
    // The shortcut's work rows too.
    const Split v = Solve({0.5, 0.5}, {3.0, 2.0});
    // Here sum z/K = 0.1667 + 0.25 is below 1, so the feed is all vapour. The rows are still K - 1
    // = 2 and (K - 1) z = 1 * 0.5.
    EXPECT_NEAR(v.work2[0], 2.0, 1e-14);
    EXPECT_NEAR(v.work1[1], 0.5, 1e-14);
}

// Without the shortcut a single-phase feed still ends with beta at the bound.
TEST(RachfordRiceTest, WithoutShortcutSinglePhaseFeedsEndAtTheBound)
{
    const Split vapour = Solve({0.5, 0.3, 0.2}, {3.0, 2.0, 1.5}, 0.5, 0);
    EXPECT_NEAR(vapour.beta, 1.0, 1e-12);
    const Split liquid = Solve({0.5, 0.3, 0.2}, {0.2, 0.5, 0.9}, 0.5, 0);
    EXPECT_NEAR(liquid.beta, 0.0, 1e-12);
    for (const Split* s : {&vapour, &liquid}) {
        EXPECT_NEAR(Sum(s->x), 1.0, 1e-14);
        EXPECT_NEAR(Sum(s->y), 1.0, 1e-14);
    }
}

TEST(RachfordRiceTest, UnusableInputIsRefusedOrNeutralised)
{
    double beta = 0.3;
    double x[2], y[2], w1[2], w2[2];
    const double z[] = {0.5, 0.5};
    const double K[] = {2.0, 0.5};
    // A null feed, an empty feed and a missing work row each return 0, and beta must keep the
    // caller's 0.3.
    EXPECT_EQ(SolveRachfordRice(nullptr, 2, K, beta, x, y, w1, w2, 1, nullptr), 0);
    EXPECT_EQ(SolveRachfordRice(z, 0, K, beta, x, y, w1, w2, 1, nullptr), 0);
    EXPECT_EQ(SolveRachfordRice(z, 2, K, beta, x, y, nullptr, w2, 1, nullptr), 0);
    EXPECT_EQ(beta, 0.3);

    // Zero, negative and NaN K-values give finite compositions.
    const Split s = Solve({0.25, 0.25, 0.25, 0.25}, {0.0, -3.0, std::nan(""), 5.0});
    ASSERT_TRUE(std::isfinite(s.beta));
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(s.x[i]) && std::isfinite(s.y[i])) << i;
    EXPECT_NEAR(Sum(s.x), 1.0, 1e-14);
}

TEST(RachfordRiceTest, WorkspaceGrowsWithHeadroomAndIsFreedOnRequest)
{
    ReserveRachfordRiceWorkspace(0);
    EXPECT_EQ(RachfordRiceWorkspaceCapacity(), 0);
    // Growth reserves 20 more than asked: 5 gives 25 and 26 gives 46. A request that already fits,
    // such as 25 or 3, neither grows nor shrinks the workspace.
    ReserveRachfordRiceWorkspace(5);
    EXPECT_EQ(RachfordRiceWorkspaceCapacity(), 25);
    ReserveRachfordRiceWorkspace(25);
    EXPECT_EQ(RachfordRiceWorkspaceCapacity(), 25);
    ReserveRachfordRiceWorkspace(3);
    EXPECT_EQ(RachfordRiceWorkspaceCapacity(), 25);
    ReserveRachfordRiceWorkspace(26);
    EXPECT_EQ(RachfordRiceWorkspaceCapacity(), 46);

    // A solve within the capacity allocates nothing.
    const double z[] = {0.4, 0.3, 0.3};
    const double K[] = {4.0, 1.1, 0.1};
    double beta = 0.5, x[3], y[3], w1[3], w2[3];
    // The inputs and outputs are plain arrays set up before this count, so the difference belongs
    // to the solve alone.
    const long before = tov::test::AllocationCount();
    EXPECT_EQ(SolveRachfordRice(z, 3, K, beta, x, y, w1, w2, 1, nullptr), 1);
    EXPECT_EQ(tov::test::AllocationCount(), before);

    ReserveRachfordRiceWorkspace(-1);
    EXPECT_EQ(RachfordRiceWorkspaceCapacity(), 0);
}

// At the solved fraction the forced compositions are the solver's own.
TEST(RachfordRiceTest, CompositionsAtAGivenFractionMatchTheSolve)
{
    const std::vector<double> z = {0.4, 0.3, 0.3};
    const std::vector<double> K = {4.0, 1.1, 0.1};
    const Split s = Solve(z, K);
    // The outer two values lie outside [0, 1] on either side; the middle one is the solver's own
    // answer, copied, so the exact comparison below can select it.
    for (double beta : {-0.5, s.beta, 1.7}) {
        double x[3], y[3];
        RachfordRiceCompositions(z.data(), 3, K.data(), beta, x, y);
        // Dividing by the first compound's ratio cancels any normalising of x and y, leaving
        // K[i]/K[0], for example 1.1/4 = 0.275.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR((y[i] / x[i]) / (y[0] / x[0]), K[i] / K[0], 1e-12) << beta;
        if (beta == s.beta)
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(x[i], s.x[i], 1e-15);
                EXPECT_NEAR(y[i], s.y[i], 1e-15);
            }
    }
    // Outside [0, 1] the fraction is clamped: beta 1.7 gives the all-vapour split y = z.
    double x[3], y[3];
    RachfordRiceCompositions(z.data(), 3, K.data(), 1.7, x, y);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], z[i], 1e-15);
}

}  // namespace
