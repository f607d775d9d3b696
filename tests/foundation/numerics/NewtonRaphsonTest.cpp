/*
 * Drives a Newton iteration base class through two small derived problems: the square root of a
 * constant, and a circle cut by a line. The derived classes set the size and initialise the
 * arrays, then supply the start point, residuals and Jacobian through hooks that the base calls
 * from Solve. Residuals are stored as the negated function, so solving the Jacobian system against
 * them gives the step to add. The square root problem counts hook calls and records points, which
 * lets the tests pin the order and number of evaluations as well as the result.
 */
#include "foundation/numerics/TovNewtonRaphsonNonLinearSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// f(x) = x^2 - c, recording every hook call and the point seen by UpdateState.
class SquareRootSolver : public TovNewtonRaphsonNonLinearSolver {
public:
    // The size has to be set before Initialize, which prepares the arrays for it; the setters
    // below can then change the remaining settings before Solve.
    explicit SquareRootSolver(double c = 4.0, double guess = 3.0) : c_(c), guess_(guess)
    {
        size = 1;
        Initialize();
    }

    void SetStartMode(int mode) { startMode = mode; }
    void SetMaxIterations(int n) { maxIterations = n; }
    void SetTolerance(double t) { tolerance = t; }
    // Changes the number alone, not the arrays, so a Release and Initialize must follow before the
    // solver can run again.
    void SetSize(int n) { size = n; }
    double X() const { return variables[0]; }
    void SetX(double x) { variables[0] = x; }
    void SetResidual(double r) { residuals[0] = r; }

    void InitialGuess() override
    {
        ++guesses;
        variables[0] = guess_;
    }
    void EvaluateResiduals() override
    {
        ++residualCalls;
        // Holds -f. At x = 1 with c = 4 this is 3 and the Jacobian is 2, so the step is +1.5 and
        // the next point 2.5.
        residuals[0] = -(variables[0] * variables[0] - c_);
    }
    void EvaluateJacobian() override
    {
        ++jacobianCalls;
        jacobian[0][0] = 2.0 * variables[0];
    }
    // Also reached for the start point, so points[0] is where the iteration began.
    void UpdateState() override { points.push_back(variables[0]); }

    int guesses = 0;
    int residualCalls = 0;
    int jacobianCalls = 0;
    std::vector<double> points;

private:
    double c_;
    double guess_;
};

// x^2 + y^2 = 4 and x = y.
class CircleLineSolver : public TovNewtonRaphsonNonLinearSolver {
public:
    CircleLineSolver()
    {
        size = 2;
        Initialize();
    }
    void InitialGuess() override
    {
        // Starts off the line x = y. The first step solves 2a + b = 2.75 and a - b = -0.5, giving
        // (0.75, 1.25) and the point (1.75, 1.75), which already satisfies the linear equation.
        variables[0] = 1.0;
        variables[1] = 0.5;
    }
    void EvaluateResiduals() override
    {
        residuals[0] = -(variables[0] * variables[0] + variables[1] * variables[1] - 4.0);
        residuals[1] = -(variables[0] - variables[1]);
    }
    void EvaluateJacobian() override
    {
        // Row index is the equation and column index the variable, in the same order as the
        // residuals.
        jacobian[0][0] = 2.0 * variables[0];
        jacobian[0][1] = 2.0 * variables[1];
        jacobian[1][0] = 1.0;
        jacobian[1][1] = -1.0;
    }
    const std::vector<double>& X() const { return variables; }
};

}  // namespace

TEST(NewtonRaphson, SquareRootFollowsNewtonSequence)
{
    SquareRootSolver solver;
    // Mode 1 starts from the vector given to Solve, which is why InitialGuess is not called in
    // this test.
    solver.SetStartMode(1);
    const double start = 1.0;
    ASSERT_TRUE(solver.Solve(&start));
    ASSERT_GE(solver.points.size(), 4u);
    EXPECT_EQ(solver.points[0], 1.0);
    EXPECT_DOUBLE_EQ(solver.points[1], 2.5);
    // At 2.5 the residual is -(6.25 - 4) = -2.25 and the slope 5, so x moves by -0.45.
    EXPECT_DOUBLE_EQ(solver.points[2], 2.05);
    EXPECT_TRUE(solver.IsConverged());
    EXPECT_LE(std::fabs(solver.X() * solver.X() - 4.0), 1e-6);
    // Stops at the first acceptable point: the one before it was not.
    const double before = solver.points[solver.points.size() - 2];
    EXPECT_GT(std::fabs(before * before - 4.0), 1e-6);
    EXPECT_EQ(solver.guesses, 0);
    EXPECT_EQ(solver.residualCalls, static_cast<int>(solver.points.size()));
    // Each point gets one residual evaluation, but the last one passes the convergence test before
    // a Jacobian is needed.
    EXPECT_EQ(solver.jacobianCalls, solver.residualCalls - 1);
}

TEST(NewtonRaphson, SolvesTwoEquationSystem)
{
    CircleLineSolver solver;
    ASSERT_TRUE(solver.Solve(nullptr));
    EXPECT_TRUE(solver.IsConverged());
    EXPECT_NEAR(solver.X()[0], std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(solver.X()[1], std::sqrt(2.0), 1e-6);
}

TEST(NewtonRaphson, ZeroIterationsOnlySetsTheStart)
{
    SquareRootSolver solver;
    // The start point is still set and reported once through UpdateState, but nothing is
    // evaluated, so success here says nothing about convergence.
    solver.SetMaxIterations(0);
    ASSERT_TRUE(solver.Solve(nullptr));
    EXPECT_EQ(solver.guesses, 1);
    EXPECT_EQ(solver.points, std::vector<double>{3.0});
    EXPECT_EQ(solver.residualCalls, 0);
    EXPECT_EQ(solver.jacobianCalls, 0);
}

TEST(NewtonRaphson, ConvergedStartNeedsNoJacobian)
{
    // A residual exactly at the tolerance counts as converged; just above it does not.
    struct Case {
        double start;
        double tolerance;
        bool converged;
    };
    const Case cases[] = {
        {2.0, 1e-6, true},
        {2.5, 2.25, true},  // x^2 - 4 is exactly 2.25
        {2.5, std::nextafter(2.25, 0.0), false},
    };
    for (const Case& c : cases) {
        SquareRootSolver solver(4.0);
        solver.SetTolerance(c.tolerance);
        solver.SetStartMode(1);
        // One iteration is enough to tell the cases apart: an unconverged start goes on to exactly
        // one Jacobian, a converged one to none.
        solver.SetMaxIterations(1);
        ASSERT_TRUE(solver.Solve(&c.start));
        EXPECT_EQ(solver.residualCalls, 1) << c.tolerance;
        EXPECT_EQ(solver.jacobianCalls, c.converged ? 0 : 1) << c.tolerance;
    }
    SquareRootSolver exact;
    exact.SetTolerance(0.25);
    // Negative on purpose in this check, since the magnitude has to be compared with the
    // tolerance, and the limit itself still counts as converged.
    exact.SetResidual(-0.25);
    EXPECT_TRUE(exact.IsConverged());
    exact.SetResidual(std::nextafter(0.25, 1.0));
    EXPECT_FALSE(exact.IsConverged());
    // Comparisons with NaN are false, so the test must be phrased such that a failed comparison
    // means not converged.
    exact.SetResidual(NAN);
    EXPECT_FALSE(exact.IsConverged());
}

TEST(NewtonRaphson, StartModes)
{
    SquareRootSolver solver(9.0, 1.0);
    ASSERT_TRUE(solver.Solve(nullptr));
    EXPECT_EQ(solver.guesses, 1);
    const double solution = solver.X();
    EXPECT_NEAR(solution, 3.0, 1e-6);

    // Warm start: from the previous solution, without a new guess.
    solver.SetStartMode(2);
    solver.points.clear();
    // Counters are cleared but guesses is not: it has to remain 1 to show that no new guess was
    // requested.
    solver.residualCalls = solver.jacobianCalls = 0;
    ASSERT_TRUE(solver.Solve(nullptr));
    EXPECT_EQ(solver.guesses, 1);
    EXPECT_EQ(solver.points.front(), solution);
    // The previous solution is accepted at once, costing one residual and no Jacobian.
    EXPECT_EQ(solver.residualCalls, 1);
    EXPECT_EQ(solver.jacobianCalls, 0);

    // Start mode 1 without a start vector keeps the current point.
    solver.SetStartMode(1);
    solver.SetX(2.5);
    solver.points.clear();
    ASSERT_TRUE(solver.Solve(nullptr));
    EXPECT_EQ(solver.points.front(), 2.5);
    EXPECT_EQ(solver.guesses, 1);
}

TEST(NewtonRaphson, SingularJacobianStepsByTheResidual)
{
    // J = 0 at x = 0: the step is the residual 4, after which Newton proceeds.
    SquareRootSolver solver;
    solver.SetStartMode(1);
    const double start = 0.0;
    ASSERT_TRUE(solver.Solve(&start));
    ASSERT_GE(solver.points.size(), 3u);
    EXPECT_EQ(solver.points[1], 4.0);
    // From x = 4 the residual is -12 and the slope 8, so the step is -1.5.
    EXPECT_DOUBLE_EQ(solver.points[2], 2.5);
    EXPECT_TRUE(solver.IsConverged());
}

TEST(NewtonRaphson, NonConvergenceStillReturnsTrue)
{
    // x^2 + 1 is at least 1 everywhere, so no point can meet the tolerance and all 7 iterations
    // are used.
    SquareRootSolver solver(-1.0);  // x^2 = -1 has no real root
    solver.SetMaxIterations(7);
    // The return value says that the iteration could run, not that it succeeded; callers have to
    // ask IsConverged.
    EXPECT_TRUE(solver.Solve(nullptr));
    EXPECT_FALSE(solver.IsConverged());
    EXPECT_EQ(solver.residualCalls, 7);
    EXPECT_EQ(solver.jacobianCalls, 7);
}

TEST(NewtonRaphson, LifecycleGuards)
{
    SquareRootSolver solver;
    solver.Release();
    EXPECT_FALSE(solver.IsInitialised());
    solver.Release();  // a second release does nothing
    // Refused before any hook runs, so the unchanged counters below prove the arrays were not
    // touched.
    EXPECT_FALSE(solver.Solve(nullptr));
    EXPECT_EQ(solver.guesses, 0);
    EXPECT_TRUE(solver.points.empty());

    // A new size after Release, then Initialize again.
    solver.SetSize(1);
    solver.Initialize();
    EXPECT_TRUE(solver.IsInitialised());
    EXPECT_TRUE(solver.Solve(nullptr));

    // A size changed without Release is refused rather than overrun.
    solver.SetSize(3);
    EXPECT_FALSE(solver.Solve(nullptr));
    solver.Initialize();  // still initialised: nothing happens
    EXPECT_FALSE(solver.Solve(nullptr));
    solver.Release();
    solver.Initialize();
    // Stops at initialisation: the hooks of this class fill only element 0, so they do not
    // describe a system of size 3.
    EXPECT_TRUE(solver.IsInitialised());

    // Without a size the solver cannot be initialised.
    solver.Release();
    solver.SetSize(-12321);
    solver.Initialize();
    EXPECT_FALSE(solver.IsInitialised());
    EXPECT_FALSE(solver.Solve(nullptr));
}

TEST(NewtonRaphson, EmptySystemIsConverged)
{
    SquareRootSolver solver;
    solver.Release();
    solver.SetSize(0);
    solver.Initialize();
    ASSERT_TRUE(solver.IsInitialised());
    // With no residuals there is none to exceed the tolerance. Solve is not called, because the
    // hooks would write to element 0 of empty arrays.
    EXPECT_TRUE(solver.IsConverged());
}
