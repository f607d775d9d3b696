/*
 * Pins the numeric helpers at their edges: the power, logarithm and square root that clamp instead
 * of overflowing, the Nelder-Mead simplex, and the Brent root finder. The simplex tests share a
 * struct that must get its coefficients, then a successful set-up, before a run can succeed; its
 * best point is then read by a 0-based index. Test objectives count their calls, which lets the
 * tests tell evaluations made during set-up from those made by a run. The value -12321 is what is
 * answered when there is no result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "foundation/BoundedExp.h"
#include "foundation/numerics/FindRootBrent.h"
#include "foundation/numerics/NelderMeadSimplex.h"
#include "foundation/numerics/SafeMath.h"
#include "foundation/numerics/TovObjectiveFunction.h"
#include "foundation/numerics/TovRootFunction.h"
#include "support/LambdaObjective.h"

namespace {

// ---------------------------------------------------------------- SafeMath

struct PowCase {
    // The expected value is what SafePow answers, which can differ from the true power: -1 squared
    // is listed as 0.
    double base, power, expected;
};

TEST(SafeMath, PowCases)
{
    const PowCase cases[] = {
        {0.0, 2.0, 0.0},
        {-1.0, 2.0, 0.0},
        {2.0, 3.0, 8.0},
        {2.0, -1.0, 0.5},
        // Base 100 leaves the direct branch: BoundedExp(2 ln 100).
        {100.0, 2.0, 10000.0},
        // Power 50 is damped: exp(0.02 * 50 ln 10 + 98) = 10 e^98, not 1e50.
        {10.0, 50.0, std::exp(0.02 * 50.0 * std::log(10.0) + 98.0)},
        // Saturates at e^120 instead of overflowing.
        {1e300, 1e10, std::exp(120.0)},
    };
    for (const PowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "SafePow(" << c.base << ", " << c.power << ")");
        const double v = SafePow(c.base, c.power);
        // The margin is relative, so one factor serves both 0.5 and e^120. For an expected 0 the
        // margin is also 0 and the match must be exact.
        EXPECT_NEAR(v, c.expected, 1e-13 * std::fabs(c.expected));
    }
    // The damped result is about 3.6e43, far below the true power.
    EXPECT_LT(SafePow(10.0, 50.0), 1e50);
    EXPECT_DOUBLE_EQ(SafePow(100.0, 2.0), BoundedExp(2.0 * std::log(100.0)));
}

TEST(SafeMath, LogCases)
{
    EXPECT_EQ(SafeLog(0.0), -150.0);
    EXPECT_EQ(SafeLog(-3.0), -150.0);
    // The true logarithm here is about -150.69, which is raised to the floor of -150.
    EXPECT_EQ(SafeLog(0.5 * std::exp(-150.0)), -150.0);
    EXPECT_EQ(SafeLog(1.0), 0.0);
    EXPECT_DOUBLE_EQ(SafeLog(std::exp(1.0)), 1.0);
    // Twice e^-150 gives about -149.31, just above the floor, so the logarithm passes through
    // unchanged.
    EXPECT_DOUBLE_EQ(SafeLog(2.0 * std::exp(-150.0)), std::log(2.0) - 150.0);
    // The floor applies to the natural logarithm before the change of base, so the lowest decimal
    // result is about -65.14 and not -150.
    EXPECT_DOUBLE_EQ(SafeLog10(0.0), -150.0 / std::log(10.0));
    EXPECT_DOUBLE_EQ(SafeLog10(1000.0), 3.0);
}

TEST(SafeMath, SqrtOfNegativeIsZero)
{
    EXPECT_EQ(SafeSqrt(-4.0), 0.0);
    EXPECT_EQ(SafeSqrt(0.0), 0.0);
    EXPECT_EQ(SafeSqrt(6.25), 2.5);
}

TEST(SafeMath, ObjectiveBaseAnswersNotComputedAndKeepsOption)
{
    TovObjectiveFunction f;
    const double x[2] = {1.0, 2.0};
    // The base class computes nothing from x; a derived class has to override Evaluate to give a
    // real value.
    EXPECT_EQ(f.Evaluate(x), -12321.0);
    EXPECT_EQ(f.GetOption(), 0);
    f.SetOption(7);
    EXPECT_EQ(f.GetOption(), 7);
}

// ----------------------------------------------------------------- Simplex

using tov::test::LambdaObjective;

// Each test gets a fresh simplex with its coefficients already set. TearDown also runs when an
// ASSERT leaves a test body early, and it follows the explicit free in one test, so freeing twice
// has to work.
class SimplexTest : public testing::Test {
protected:
    void SetUp() override { InitNelderMeadCoefficients(s); }
    void TearDown() override { FreeNelderMeadSimplex(s); }
    NelderMeadSimplex s;
};

TEST_F(SimplexTest, StartSimplexOneParameter)
{
    LambdaObjective f([](const double* x) { return x[0]; });
    const double start[1] = {1.0};
    ASSERT_TRUE(SetupNelderMeadSimplex(1e-6, 1e-6, 0.25, 1000, 1, &f, start, s));
    // Vertices and their coordinates are both counted from 1. Vertex 1 is the start, and vertex 2
    // is the start moved by the step: 1 + 0.25 = 1.25.
    EXPECT_EQ(s.vertices[1][1], 1.0);
    EXPECT_EQ(s.vertices[2][1], 1.25);
    EXPECT_EQ(s.values[2], 1.25);
    // The two evaluations of the start simplex show up in f.calls but not in s.evaluations, which
    // counts the run alone.
    EXPECT_EQ(s.evaluations, 0);
    EXPECT_EQ(s.iterations, 0);
    EXPECT_EQ(f.calls, 2);
}

TEST_F(SimplexTest, StartSimplexZeroesOtherCoordinates)
{
    LambdaObjective f([](const double* x) { return x[0] + x[1]; });
    const double start[2] = {5.0, 7.0};
    ASSERT_TRUE(SetupNelderMeadSimplex(1e-6, 1e-6, 0.25, 1000, 2, &f, start, s));
    // Each further vertex keeps only its own moved coordinate. Vertex 2 is (5 + 0.25, 0) and not
    // (5.25, 7), so the start simplex is not a small triangle around the start.
    const double expected[3][2] = {{5.0, 7.0}, {5.25, 0.0}, {0.0, 7.25}};
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(s.vertices[j][1], expected[j - 1][0]) << "vertex " << j;
        EXPECT_EQ(s.vertices[j][2], expected[j - 1][1]) << "vertex " << j;
        EXPECT_EQ(s.values[j], expected[j - 1][0] + expected[j - 1][1]);
    }
}

TEST_F(SimplexTest, SetupMarksLastVertexBelowTolerance)
{
    // Vertices (0, 3), (0.25, 0), (0, 3.25): the first and last are 0.
    LambdaObjective f([](const double* x) { return std::fabs(x[0]); });
    const double start[2] = {0.0, 3.0};
    ASSERT_TRUE(SetupNelderMeadSimplex(1e-6, 1e-6, 0.25, 1000, 2, &f, start, s));
    // Vertex 1 has the same value 0, so an answer of 1 would mean that the first match wins
    // instead of the last.
    EXPECT_EQ(s.best, 3);
}

TEST_F(SimplexTest, MinimisesParabola)
{
    LambdaObjective f([](const double* x) { return (x[0] - 3.0) * (x[0] - 3.0); });
    const double start[1] = {0.0};
    ASSERT_TRUE(SetupNelderMeadSimplex(1e-6, 1e-6, 0.25, 1000, 1, &f, start, s));
    EXPECT_TRUE(RunNelderMeadSimplex(s));
    EXPECT_NEAR(GetNelderMeadBestCoordinate(s, 0), 3.0, 1e-3);
    EXPECT_GT(s.iterations, 0);
    EXPECT_LT(s.evaluations, 1000);
}

TEST_F(SimplexTest, MinimisesTwoParameterValley)
{
    // Needs expansions, contractions and shrinks to reach (1, -2).
    LambdaObjective f([](const double* x) {
        // Both a and b vanish at (1, -2), where the value is 0. The product term tilts the valley
        // against the axes, so the coordinates cannot be solved one at a time.
        const double a = x[0] - 1.0, b = x[1] + 2.0;
        return a * a + 10.0 * b * b + 0.5 * a * b;
    });
    const double start[2] = {0.0, 0.0};
    ASSERT_TRUE(SetupNelderMeadSimplex(1e-9, 1e-12, 0.25, 5000, 2, &f, start, s));
    EXPECT_TRUE(RunNelderMeadSimplex(s));
    EXPECT_NEAR(GetNelderMeadBestCoordinate(s, 0), 1.0, 1e-3);
    EXPECT_NEAR(GetNelderMeadBestCoordinate(s, 1), -2.0, 1e-3);
    // Evaluations of the run are counted, and the run stayed within its limit.
    EXPECT_EQ(f.calls, 3 + s.evaluations);
}

TEST(NelderMeadBestVertex, RunsTheWholeSequence)
{
    LambdaObjective f([](const double* x) {
        const double a = x[0] - 1.0, b = x[1] + 2.0;
        return a * a + 10.0 * b * b + 0.5 * a * b;
    });
    const double start[2] = {0.0, 0.0};
    // The wrapper takes no struct and returns the coordinates counted from 0.
    const std::vector<double> best = NelderMeadBestVertex(&f, start, 2, 1e-9, 1e-12, 0.25, 5000);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_NEAR(best[0], 1.0, 1e-3);
    EXPECT_NEAR(best[1], -2.0, 1e-3);
    // At the evaluation limit the best vertex found so far is answered.
    const std::vector<double> early = NelderMeadBestVertex(&f, start, 2, 1e-9, 1e-12, 0.25, 4);
    // The start is the first vertex of the simplex, with the value 1 + 40 - 1 = 40, so the best
    // vertex must not be worse than that.
    EXPECT_LE(f.Evaluate(early.data()), f.Evaluate(start));
    // A refused set-up answers the start.
    EXPECT_EQ(NelderMeadBestVertex(nullptr, start, 2, 1e-6, 1e-6, 0.25, 10), (std::vector<double>{0.0, 0.0}));
    // With no start to copy, the answer is a zero for each parameter.
    EXPECT_EQ(NelderMeadBestVertex(&f, nullptr, 1, 1e-6, 1e-6, 0.25, 10), (std::vector<double>{0.0}));
    EXPECT_TRUE(NelderMeadBestVertex(&f, start, 0, 1e-6, 1e-6, 0.25, 10).empty());
}

TEST_F(SimplexTest, ConstantObjectiveEndsAtEvaluationLimit)
{
    LambdaObjective f([](const double*) { return 5.0; });
    const double start[2] = {1.0, 1.0};
    ASSERT_TRUE(SetupNelderMeadSimplex(1e-6, 1e-6, 0.25, 200, 2, &f, start, s));
    // A run returns true on convergence and false when the evaluation limit stops it.
    EXPECT_FALSE(RunNelderMeadSimplex(s));
    // A lower bound, not an equality: the count is allowed to pass the limit.
    EXPECT_GE(s.evaluations, 200);
    // No trial was strictly better: the start simplex is unchanged.
    EXPECT_EQ(s.vertices[1][1], 1.0);
    EXPECT_EQ(s.vertices[2][1], 1.25);
    EXPECT_EQ(s.vertices[3][2], 1.25);
    // All three vertices tie at 5, so only the range of the index is checked, not which one is
    // chosen.
    EXPECT_GE(s.best, 1);
    EXPECT_LE(s.best, 3);
}

TEST_F(SimplexTest, RejectsInvalidSetupAndIndexes)
{
    LambdaObjective f([](const double*) { return 0.0; });
    const double start[1] = {0.0};
    EXPECT_FALSE(SetupNelderMeadSimplex(1e-6, 1e-6, 0.25, 10, 0, &f, start, s));
    EXPECT_FALSE(SetupNelderMeadSimplex(1e-6, 1e-6, 0.25, 10, 1, nullptr, start, s));
    EXPECT_FALSE(SetupNelderMeadSimplex(1e-6, 1e-6, 0.25, 10, 1, &f, nullptr, s));
    // After refused set-ups a run does nothing useful and reports false, and there is no best
    // coordinate to read.
    EXPECT_FALSE(RunNelderMeadSimplex(s));
    EXPECT_EQ(GetNelderMeadBestCoordinate(s, 0), -12321.0);

    ASSERT_TRUE(SetupNelderMeadSimplex(1e-6, 1e-6, 0.25, 10, 1, &f, start, s));
    // The index counts from 0, so with one parameter 1 is already past the end.
    EXPECT_EQ(GetNelderMeadBestCoordinate(s, 1), -12321.0);
    EXPECT_EQ(GetNelderMeadBestCoordinate(s, -1), -12321.0);
    FreeNelderMeadSimplex(s);
    EXPECT_EQ(s.n, 0);
    EXPECT_TRUE(s.vertices.empty());
    EXPECT_EQ(GetNelderMeadBestCoordinate(s, 0), -12321.0);
    // Freeing drops the size and the vertices but keeps the coefficients, which remain ready for
    // another set-up.
    EXPECT_EQ(s.reflection, 1.0);
    EXPECT_EQ(s.contraction, 0.5);
    EXPECT_EQ(s.expansion, 2.0);
}

// ------------------------------------------------------------- RootFinding

class LambdaRoot : public TovRootFunction {
public:
    explicit LambdaRoot(std::function<double(double)> f) : f_(std::move(f)) {}
    double Evaluate(double x) override
    {
        // Counts the evaluations so that tests can bound the work of the root finder.
        ++calls;
        return f_(x);
    }
    int calls = 0;

private:
    std::function<double(double)> f_;
};

// The ends x1 and x2 may come in either order. A within of 0 demands the exact value, as for the
// unbracketed case: f(3) = 1 and f(5) = 3 have the same sign, so the answer is the midpoint 4 with
// success false.
struct BrentCase {
    const char* name;
    std::function<double(double)> f;
    double x1, x2, tol;
    bool success;
    double expected, within;
};

TEST(RootFinding, BrentCases)
{
    const BrentCase cases[] = {
        {"linear", [](double x) { return x - 2.0; }, 0.0, 5.0, 1e-10, true, 2.0, 1e-10},
        {"reversed interval", [](double x) { return x - 2.0; }, 5.0, 0.0, 1e-10, true, 2.0, 1e-10},
        {"not bracketed gives midpoint", [](double x) { return x - 2.0; }, 3.0, 5.0, 1e-10, false, 4.0, 0.0},
        {"root at an end", [](double x) { return x - 2.0; }, 2.0, 5.0, 1e-10, true, 2.0, 0.0},
        {"transcendental", [](double x) { return std::cos(x) - x; }, 0.0, 1.0, 1e-12, true,
         0.7390851332151607, 1e-11},
        // Absolute tolerance: a loose tol stops early, within tol of the root.
        {"loose tolerance", [](double x) { return std::exp(x) - 10.0; }, 0.0, 10.0, 1e-2, true,
         std::log(10.0), 1e-2},
    };
    for (const BrentCase& c : cases) {
        SCOPED_TRACE(c.name);
        LambdaRoot f(c.f);
        // Starting from the opposite of the expected flag catches a root finder that never writes
        // it.
        bool success = !c.success;
        const double root = FindRootBrent(c.x1, c.x2, c.tol, &success, f);
        EXPECT_EQ(success, c.success);
        EXPECT_NEAR(root, c.expected, c.within);
        // Two evaluations for the ends plus at most 100 further ones.
        EXPECT_LE(f.calls, 102);
    }
}

TEST(RootFinding, BrentIterationLimitReportsFailure)
{
    // A jump with zero tolerance never converges: it stops after 100
    // evaluations beyond the first two, near the jump, with success false.
    LambdaRoot f([](double x) { return x < 3.0 ? -1.0 : 1.0; });
    bool success = true;
    const double root = FindRootBrent(0.0, 4.0, 0.0, &success, f);
    EXPECT_FALSE(success);
    EXPECT_EQ(f.calls, 102);
    EXPECT_NEAR(root, 3.0, 1e-12);
}

TEST(RootFinding, BrentAcceptsNullSuccess)
{
    LambdaRoot f([](double x) { return x * x - 4.0; });
    EXPECT_NEAR(FindRootBrent(0.0, 5.0, 1e-12, nullptr, f), 2.0, 1e-11);
    // x * x - 4 is 5 and 21 at the ends, so there is no bracket and the midpoint 4 comes back.
    // Without the flag a caller cannot tell this from a root.
    EXPECT_EQ(FindRootBrent(3.0, 5.0, 1e-12, nullptr, f), 4.0);
}

}  // namespace
