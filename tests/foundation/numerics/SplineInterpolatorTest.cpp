/*
 * Builds small tables from known functions and checks that each interpolation method reproduces
 * what it should, both inside the table and beyond its ends. The constructor takes the nodes, a
 * method number and two end slopes, and can refuse the table; IsSetUp tells which, and Evaluate
 * then answers -12321. The inversion functions work on a finished interpolator: a y found among
 * the nodes is answered from the table, and other values need a root search over a bracketing
 * interval.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "foundation/numerics/SplineInterpolator.h"

namespace {

// Parallel arrays, kept in modifiable vectors because the interpolator's constructor may rewrite
// the arrays it is given.
struct Table {
    std::vector<double> x, y;
};

Table Tabulate(double from, double to, double step, const std::function<double(double)>& f)
{
    Table t;
    // The slack of 1e-9 keeps the last node when repeated addition ends slightly above the upper
    // end. From 1 to 5 in steps of 0.5 this gives 9 nodes.
    for (double x = from; x <= to + 1e-9; x += step) {
        t.x.push_back(x);
        t.y.push_back(f(x));
    }
    return t;
}

double Cube(double x) { return x * x * x; }

// Passed for both end slopes wherever a test has no slopes of its own to give.
constexpr double kNatural = 1e38;

TEST(SplineInterpolator, ThreePointsSetUpOnlyTheLinearMethod)
{
    struct Case {
        int method;
        bool setUp;
    };
    // Only method 0 accepts three points; the other listed methods need more and leave the
    // interpolator unset.
    const Case cases[] = {{7, false}, {1, false}, {3, false}, {4, false}, {2, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        double x[] = {1.0, 2.0, 4.0};
        double y[] = {10.0, 20.0, 0.0};
        SplineInterpolator s(x, y, 3, c.method, kNatural, kNatural);
        EXPECT_EQ(s.IsSetUp(), c.setUp);
        if (c.setUp) {
            EXPECT_DOUBLE_EQ(s.Evaluate(1.5), 15.0);
            // 3.0 lies halfway between the nodes 2 and 4, so the value is the mean of 20 and 0.
            // The uneven spacing shows that the interval width is taken into account.
            EXPECT_DOUBLE_EQ(s.Evaluate(3.0), 10.0);
        } else {
            EXPECT_EQ(s.Evaluate(1.5), -12321.0);
        }
    }
}

TEST(SplineInterpolator, NearlyEqualXIsDroppedAndTheCallersArraysCompacted)
{
    double x[] = {1.0, 1.0 + 1e-13, 2.0};
    double y[] = {5.0, 6.0, 7.0};
    SplineInterpolator s(x, y, 3, 0, kNatural, kNatural);
    EXPECT_EQ(s.PointCount(), 2);
    EXPECT_EQ(x[0], 1.0);
    // The point at 1 + 1e-13 goes together with its y of 6, and the third point moves up into its
    // place in the caller's own arrays. Halfway between (1, 5) and (2, 7) the value is then 6.
    EXPECT_EQ(x[1], 2.0);
    EXPECT_EQ(y[0], 5.0);
    EXPECT_EQ(y[1], 7.0);
    EXPECT_DOUBLE_EQ(s.Evaluate(1.5), 6.0);
}

TEST(SplineInterpolator, CubicSplineWithExactEndSlopesReproducesACubic)
{
    Table t = Tabulate(1.0, 5.0, 1.0, Cube);
    // The slopes are 3 * x * x at the ends: 3 at x = 1 and 75 at x = 5. With those the spline is
    // the cubic itself, so the margin covers rounding only.
    SplineInterpolator s(t.x.data(), t.y.data(), 5, 2, 3.0, 75.0);
    ASSERT_TRUE(s.IsSetUp());
    for (double x = 1.05; x < 5.0; x += 0.1) EXPECT_NEAR(s.Evaluate(x), Cube(x), 1e-12) << x;
}

TEST(SplineInterpolator, RationalMethodReproducesARationalFunction)
{
    auto f = [](double x) { return 1.0 / (1.0 + x); };
    Table t = Tabulate(1.0, 6.0, 1.0, f);
    SplineInterpolator s(t.x.data(), t.y.data(), 6, 1, kNatural, kNatural);
    ASSERT_TRUE(s.IsSetUp());
    for (double x = 1.05; x < 6.0; x += 0.1) EXPECT_NEAR(s.Evaluate(x), f(x), 1e-12) << x;
    // Evaluation right on a node must give the tabulated value exactly, here 1 / 4.
    EXPECT_EQ(s.Evaluate(3.0), 0.25);
}

TEST(SplineInterpolator, CentralDifferenceCubicIsLinearInTheEndIntervals)
{
    Table t = Tabulate(1.0, 5.0, 1.0, Cube);
    SplineInterpolator s(t.x.data(), t.y.data(), 5, 7, kNatural, kNatural);
    ASSERT_TRUE(s.IsSetUp());
    // The straight line through the cube's values at a and b, also valid outside them. At 1.5
    // between 1 and 2 it gives 4.5, where the cube itself is 3.375.
    auto chord = [](double x, double a, double b) { return Cube(a) + (Cube(b) - Cube(a)) * (x - a) / (b - a); };
    EXPECT_NEAR(s.Evaluate(1.5), chord(1.5, 1.0, 2.0), 1e-12);
    EXPECT_NEAR(s.Evaluate(4.5), chord(4.5, 4.0, 5.0), 1e-12);
    // The chord gives 17.5 at 2.5 and the cube 15.625, so an inner interval that was still linear
    // would fail here.
    EXPECT_GT(std::fabs(s.Evaluate(2.5) - chord(2.5, 2.0, 3.0)), 0.1);
    // Inner intervals: the cubic meets the nodes.
    EXPECT_NEAR(s.Evaluate(3.0), 27.0, 1e-9);
    // Beyond the ends: the line through the end pair.
    EXPECT_NEAR(s.Evaluate(0.0), chord(0.0, 1.0, 2.0), 1e-12);
    // The line gives 64 + 61 * 2 = 186, well away from the cube's 216.
    EXPECT_NEAR(s.Evaluate(6.0), chord(6.0, 4.0, 5.0), 1e-12);
}

TEST(SplineInterpolator, QuadraticSnapsToANodeWithinTheTolerance)
{
    Table t = Tabulate(1.0, 5.0, 1.0, Cube);
    SplineInterpolator s(t.x.data(), t.y.data(), 5, 3, kNatural, kNatural);
    // The slope at 3 is 27, so without the snap the result would be off by about 0.0024 and an
    // exact match would fail.
    EXPECT_EQ(s.Evaluate(3.0 + 0.9e-4), 27.0);
    EXPECT_EQ(s.Evaluate(3.0 - 0.9e-4), 27.0);
    EXPECT_NE(s.Evaluate(3.0 + 2e-4), 27.0);
    // A quadratic through three nodes reproduces x^2 exactly.
    Table q = Tabulate(1.0, 5.0, 1.0, [](double x) { return x * x; });
    SplineInterpolator sq(q.x.data(), q.y.data(), 5, 3, kNatural, kNatural);
    EXPECT_NEAR(sq.Evaluate(2.5), 6.25, 1e-12);
    // Lies in the last interval, which has no further node on its right, so the third node must
    // come from the left.
    EXPECT_NEAR(sq.Evaluate(4.7), 4.7 * 4.7, 1e-12);
}

TEST(SplineInterpolator, ProbabilityEndsAreLinearInTheNormalDeviate)
{
    double x[] = {0.2, 0.4, 0.6, 0.8};
    double y[] = {100.0, 200.0, 300.0, 400.0};
    SplineInterpolator s(x, y, 4, 0, kNatural, kNatural);
    s.SetLowExtrapolation("PROBABILITY");
    s.SetHighExtrapolation("PROBABILITY");
    const auto z = NormalDeviateFromProbability;
    // The line runs through the two lowest nodes in the normal deviate z instead of x. This gives
    // a value near 25, where a line in x would give 50.
    EXPECT_NEAR(s.Evaluate(0.1), 100.0 + (z(0.1) - z(0.2)) * 100.0 / (z(0.4) - z(0.2)), 1e-12);
    EXPECT_NEAR(s.Evaluate(0.9), 300.0 + (z(0.9) - z(0.6)) * 100.0 / (z(0.8) - z(0.6)), 1e-12);
    // Between the nodes the chosen method still applies, so 0.5 is plainly halfway from 200 to
    // 300.
    EXPECT_DOUBLE_EQ(s.Evaluate(0.5), 250.0);
}

TEST(NormalDeviate, KnownValuesAndTheClampedTail)
{
    EXPECT_NEAR(NormalDeviateFromProbability(0.5), 0.0, 1e-5);
    // The exact deviate is about -1.28155. The test pins the value of the approximation in use, so
    // a more accurate formula would fail here.
    EXPECT_NEAR(NormalDeviateFromProbability(0.1), -1.28013, 1e-5);
    EXPECT_NEAR(NormalDeviateFromProbability(0.9), 1.28013, 1e-5);
    // Probabilities are held between 0.0001 and 0.9999, which keeps the deviate finite near 0 and
    // 1.
    EXPECT_EQ(NormalDeviateFromProbability(1e-5), NormalDeviateFromProbability(1e-4));
    EXPECT_EQ(NormalDeviateFromProbability(1.0 - 1e-6), NormalDeviateFromProbability(0.9999));
}

TEST(SplineInversion, TabulatedYReturnsTheNodeWithoutTheRootFinder)
{
    // Not bracketed between the end nodes: only the node look-up can answer.
    double x[] = {1.0, 2.0, 3.0, 4.0};
    double y[] = {0.0, 5.0, 6.0, 0.0};
    SplineInterpolator s(x, y, 4, 0, kNatural, kNatural);
    EXPECT_EQ(InvertSplineOverRange(s, 5.0), 2.0);
    EXPECT_EQ(InvertSpline(s, 6.0, 1.0, 4.0), 3.0);
    // The same unbracketed interval for a y between nodes fails.
    EXPECT_EQ(InvertSplineOverRange(s, 5.5), -12321.0);
    EXPECT_EQ(InvertSpline(s, 5.5, 1.0, 4.0), -12321.0);
    EXPECT_EQ(InvertSplineOrUndefined(s, 5.5, 1.0, 4.0), -12321.0);
}

TEST(SplineInversion, RootBetweenNodes)
{
    Table t = Tabulate(1.0, 5.0, 0.5, Cube);
    SplineInterpolator s(t.x.data(), t.y.data(), static_cast<int>(t.x.size()), 2, 3.0, 75.0);
    // 8 is the node at x = 2. 27.5 falls between the nodes 3 and 3.5, with values 27 and 42.875,
    // and needs the root search.
    EXPECT_NEAR(InvertSplineOverRange(s, 8.0), 2.0, 1e-10);
    EXPECT_NEAR(InvertSplineOverRange(s, 27.5), std::cbrt(27.5), 1e-10);
    EXPECT_NEAR(InvertSpline(s, 27.5, 2.0, 4.0), std::cbrt(27.5), 1e-10);
}

TEST(SplineInversion, InterpolatorNotSetUpGivesUndefined)
{
    double x[] = {1.0, 2.0, 3.0};
    double y[] = {1.0, 8.0, 27.0};
    SplineInterpolator s(x, y, 3, 7, kNatural, kNatural);
    ASSERT_FALSE(s.IsSetUp());
    // 8 is tabulated at x = 2, yet the refused set-up takes precedence over the node look-up.
    EXPECT_EQ(InvertSplineOverRange(s, 8.0), -12321.0);
    EXPECT_EQ(InvertSpline(s, 8.0, 1.0, 3.0), -12321.0);
    EXPECT_EQ(InvertSplineOrUndefined(s, 8.0, 1.0, 3.0), -12321.0);
}

}  // namespace
