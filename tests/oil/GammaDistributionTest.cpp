#include "oil/GammaDistribution.h"
#include "foundation/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace {


TEST(GammaDistribution, GammaFunctionAgainstKnownValues)
{
    struct Case {
        double x, expected;
    } cases[] = {
        {1.0, 1.0}, {0.5, std::sqrt(kPi)}, {5.0, 24.0}, {2.0, 1.0}, {3.7, std::tgamma(3.7)}, {0.1, std::tgamma(0.1)},
    };
    for (const auto& c : cases) EXPECT_NEAR(GammaFunction(c.x) / c.expected, 1.0, 3e-7) << c.x;
}

TEST(GammaDistribution, LnGammaAgainstLibrary)
{
    for (double x : {0.5, 1.0, 2.5, 10.0, 57.3}) EXPECT_NEAR(LnGamma(x), std::lgamma(x), 1e-8) << x;
}

TEST(GammaDistribution, UpperIncompleteGammaQ)
{
    struct Case {
        double a, x, expected;
    } cases[] = {
        {1.0, 0.0, 1.0},
        {3.5, 0.0, 1.0},
        {1.0, 0.7, std::exp(-0.7)},                      // series branch
        {1.0, 4.0, std::exp(-4.0)},                      // continued fraction
        {2.0, 5.0, 6.0 * std::exp(-5.0)},                // Q(2, x) = (1 + x) e^-x
        {0.5, 2.0, std::erfc(std::sqrt(2.0))},           // Q(1/2, x) = erfc(sqrt x)
        {0.5, 0.3, std::erfc(std::sqrt(0.3))},
    };
    for (const auto& c : cases) EXPECT_NEAR(UpperIncompleteGammaQ(c.a, c.x), c.expected, 1e-6) << c.a << " " << c.x;

    struct Bad {
        double a, x;
    } bad[] = {{0.0, 1.0}, {-1.0, 1.0}, {1.0, -0.1}, {NAN, 1.0}, {1.0, NAN},
               // the series needs far more than 100 terms here
               {1000.0, 999.0}};
    for (const auto& b : bad) EXPECT_EQ(UpperIncompleteGammaQ(b.a, b.x), -12321.0) << b.a << " " << b.x;
}

TEST(GammaDistribution, CutPairIsRegularisedLowerGamma)
{
    double p0 = -1.0, p1 = -1.0;
    // alpha 1: P(1, y) = 1 - e^-y, P(2, y) = 1 - (1 + y) e^-y, y = (150 - 100) / 25 = 2
    ASSERT_TRUE(GammaCutPair(1.0, 100.0, 25.0, 150.0, p0, p1));
    EXPECT_NEAR(p0, 1.0 - std::exp(-2.0), 1e-12);
    EXPECT_NEAR(p1, 1.0 - 3.0 * std::exp(-2.0), 1e-12);

    EXPECT_FALSE(GammaCutPair(1.0, 100.0, 25.0, 99.0, p0, p1));
    EXPECT_EQ(p0, 0.0);
    EXPECT_EQ(p1, 0.0);
}

TEST(GammaDistribution, SplitConservesMolesAndMeanMolecularWeight)
{
    // The last cut ends at 10000, so the cuts together hold the whole
    // distribution and its mean whatever the step.
    struct Case {
        double alpha, eta, mean, step;
        int count;
    } cases[] = {{1.0, 90.0, 200.0, 20.0, 5}, {2.5, 84.0, 250.0, 14.0, 12}, {0.7, 90.0, 160.0, 30.0, 1}};
    for (const auto& c : cases) {
        std::vector<double> mw(c.count), x(c.count);
        ASSERT_TRUE(SplitByGammaDistribution(mw.data(), x.data(), c.alpha, c.eta, c.mean, c.step, c.count));
        double moles = 0.0, mass = 0.0;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_GT(x[i], 0.0);
            EXPECT_GT(mw[i], c.eta + c.step * i);
            if (i + 1 < c.count) {
                EXPECT_LT(mw[i], c.eta + c.step * (i + 1));
            }
            moles += x[i];
            mass += x[i] * mw[i];
        }
        // Gamma(alpha) is good to about 3e-7, and so is the total.
        EXPECT_NEAR(moles, 1.0, 1e-6) << c.alpha;
        EXPECT_NEAR(mass, c.mean, 2e-6 * c.mean) << c.alpha;
    }
    EXPECT_TRUE(SplitByGammaDistribution(nullptr, nullptr, 1.0, 90.0, 200.0, 20.0, 0));
    EXPECT_FALSE(SplitByGammaDistribution(nullptr, nullptr, 1.0, 90.0, 200.0, 20.0, 3));
}

TEST(GammaDistribution, SplitStopsAtTheFirstNegligibleCut)
{
    // beta 10 and steps of 50: each cut holds e^-5 of the one before, so the
    // seventh falls below 1e-12.
    std::vector<double> mw(20), x(20);
    EXPECT_FALSE(SplitByGammaDistribution(mw.data(), x.data(), 1.0, 90.0, 100.0, 50.0, 20));
    int reached = 0;
    while (reached < 20 && x[reached] != -12321.0) ++reached;
    EXPECT_GT(reached, 3);
    EXPECT_LT(reached, 10);
    EXPECT_GE(x[reached - 1], 1e-12);
    for (int i = reached; i < 20; ++i) {
        EXPECT_EQ(x[i], -12321.0) << i;
        EXPECT_EQ(mw[i], -12321.0) << i;
    }
}

TEST(GammaDistribution, CharacterizationFactorReproducesTargetGravity)
{
    std::vector<double> mw(10), x(10);
    ASSERT_TRUE(SplitByGammaDistribution(mw.data(), x.data(), 1.5, 90.0, 220.0, 20.0, 10));
    const double cf = SolveSGCharacterizationFactor(0.86, 220.0, mw.data(), x.data(), 10);
    ASSERT_NE(cf, -12321.0);
    double volume = 0.0;
    for (int i = 0; i < 10; ++i) volume += x[i] * mw[i] / (0.2855 + cf * std::pow(mw[i] - 66.0, 0.13));
    EXPECT_NEAR(220.0 / volume, 0.86, 1e-5);

    // Cuts lighter than 66 have SG 0.2855 whatever Cf: nothing to solve for.
    const double light[2] = {40.0, 60.0}, share[2] = {0.5, 0.5};
    EXPECT_EQ(SolveSGCharacterizationFactor(0.7, 50.0, light, share, 2), -12321.0);
}

}  // namespace
