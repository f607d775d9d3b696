/*
 * Checks three ways of solving dense linear systems: a reusable LU solver object, free functions
 * working on a caller-owned workspace, and Gauss-Jordan elimination. Test matrices pass out plain
 * row pointers, so the routines under test work on the caller's storage; whenever a result must be
 * judged against the original system, a copy is factored and the untouched matrix goes into the
 * residual. The solver object answers 1 for solved and 0 for singular, while the workspace and
 * inversion functions answer 0 for success, so expected codes differ between groups. Workspaces
 * are freed explicitly at the end of each test that uses one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "foundation/numerics/GaussJordan.h"
#include "foundation/numerics/LUWorkspace.h"
#include "foundation/numerics/TovppLinearSystemSolver.h"
#include "support/TempLogFolder.h"

namespace linear_solver_test {

// Dense row-major matrix handing out 0-based row pointers.
class Matrix {
public:
    // Members are initialised in declaration order, so columns_ and the zero-filled values_ exist
    // before rows_ is sized; the row pointers stay null until Point() runs.
    Matrix(int rows, int columns) : columns_(columns), values_(static_cast<size_t>(rows) * columns), rows_(rows)
    {
        Point();
    }
    // Takes just the row count from the other matrix. Copying its pointers would make both objects
    // share one block, and factoring the copy would destroy the original that the residual checks
    // still need.
    Matrix(const Matrix& other) : columns_(other.columns_), values_(other.values_), rows_(other.rows_.size())
    {
        Point();
    }
    // A member-wise assignment would copy row pointers into the other object's storage, so
    // assignment is ruled out and copies are made by construction.
    Matrix& operator=(const Matrix&) = delete;
    // The width comes from the first row, so the list must hold at least one row and no row may be
    // longer than the first; a shorter one would keep zeros at its end.
    Matrix(std::initializer_list<std::initializer_list<double>> rows)
        : Matrix(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()))
    {
        int i = 0;
        for (const auto& row : rows) {
            int j = 0;
            for (double v : row) rows_[i][j++] = v;
            ++i;
        }
    }
    double** Rows() { return rows_.data(); }
    double* operator[](int i) { return rows_[i]; }
    const std::vector<double>& Values() const { return values_; }

private:
    void Point()
    {
        // Row i begins i * columns_ values into the block: in a 2 by 3 matrix row 1 starts at
        // offset 3. The pointers hold as long as values_ is never resized, and no member resizes
        // it.
        for (size_t i = 0; i < rows_.size(); ++i) rows_[i] = values_.data() + i * columns_;
    }
    int columns_;
    std::vector<double> values_;
    std::vector<double*> rows_;
};

// Diagonally dominant random matrix: well conditioned at every order.
Matrix RandomSystem(int n, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Matrix a(n, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) a[i][j] = u(rng);
        // The shift outweighs the rest of the row. For n = 3 the diagonal is at least 4 - 1 = 3 in
        // magnitude, while the two other entries sum to at most 2. The random sign yields pivots
        // of both signs.
        a[i][i] += (u(rng) < 0 ? -1.0 : 1.0) * (n + 1.0);
    }
    return a;
}

// Draws from the caller's generator and advances it, so the order in which matrices and vectors
// are requested decides the data of every later trial.
std::vector<double> RandomVector(int n, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-10.0, 10.0);
    std::vector<double> v(n);
    for (double& x : v) x = u(rng);
    return v;
}

// Returns the largest |a x - b| over the rows. The matrix must hold its original coefficients, not
// factors, and n = 0 gives 0.
double MaxResidual(Matrix& a, int n, const std::vector<double>& x, const std::vector<double>& b)
{
    double worst = 0.0;
    for (int i = 0; i < n; ++i) {
        double s = -b[i];
        for (int j = 0; j < n; ++j) s += a[i][j] * x[j];
        worst = std::max(worst, std::fabs(s));
    }
    return worst;
}

int SolveWithObject(TovppLinearSystemSolverUsingLU& solver, Matrix& a, int n, const std::vector<double>& b,
                    std::vector<double>& x)
{
    // Sizes the output before its pointer is handed over, and fills it with a value none of the
    // tests expects, so an entry the solver fails to write shows up.
    x.assign(n, -99.0);
    // The matrix goes first because it carries the order n; the right-hand side is passed as a
    // bare pointer without a length.
    solver.SetMatrix(a.Rows(), n);
    solver.SetRightHandSide(b.data());
    return solver.Solve(x.data());
}

TEST(LinearSolverLU, OneByOne)
{
    Matrix a{{2.0}};
    TovppLinearSystemSolverUsingLU solver;
    std::vector<double> x;
    EXPECT_EQ(SolveWithObject(solver, a, 1, {4.0}, x), 1);
    EXPECT_DOUBLE_EQ(x[0], 2.0);
    EXPECT_EQ(solver.Status(), 1);
    EXPECT_DOUBLE_EQ(solver.GetDeterminant(), 2.0);
}

TEST(LinearSolverLU, RowExchangeGivesNegativeParityAndDeterminant)
{
    // One row exchange turns this into the identity, so the determinant is parity times the
    // pivots, -1 * 1 * 1, and the equations read x1 = 3 and x0 = 5.
    Matrix a{{0.0, 1.0}, {1.0, 0.0}};
    TovppLinearSystemSolverUsingLU solver;
    std::vector<double> x;
    EXPECT_EQ(SolveWithObject(solver, a, 2, {3.0, 5.0}, x), 1);
    EXPECT_EQ(solver.Parity(), -1.0);
    EXPECT_DOUBLE_EQ(solver.GetDeterminant(), -1.0);
    EXPECT_DOUBLE_EQ(x[0], 5.0);
    EXPECT_DOUBLE_EQ(x[1], 3.0);

    Matrix b{{0.0, 1.0}, {1.0, 0.0}};
    LUWorkspace workspace;
    // Starts at a value that is neither parity, so the -1 below must have been written by the
    // call.
    double parity = 0.0;
    EXPECT_EQ(DecomposeLUWorkspace(workspace, b.Rows(), 2, &parity), 0);
    EXPECT_EQ(parity, -1.0);
    FreeLUWorkspace(workspace);
}

TEST(LinearSolverLU, DeterminantSaturatesWithCorrectSign)
{
    // About 1.4e65. A single 1e100 already exceeds it, though the full product 1e300 would still
    // fit in a double, so the limit tested is the solver's own and not overflow. Three factors of
    // 1e20 give 1e60 and stay under it.
    const double huge = std::exp(150.0);
    struct Case {
        double d0, d1, d2;
        double expected;
    };
    const Case cases[] = {
        {1e100, 1e100, 1e100, huge},
        {1e100, 1e100, -1e100, -huge},
        // Saturation is met at the first entry; the signs of later ones still count.
        {-1e100, 1e100, -1e100, huge},
        {1e20, 1e20, 1e20, 1e60},  // below the bound: exact
    };
    for (const Case& c : cases) {
        Matrix a{{c.d0, 0, 0}, {0, c.d1, 0}, {0, 0, c.d2}};
        TovppLinearSystemSolverUsingLU solver;
        std::vector<double> x;
        ASSERT_EQ(SolveWithObject(solver, a, 3, {1, 1, 1}, x), 1);
        EXPECT_DOUBLE_EQ(solver.GetDeterminant(), c.expected) << c.d0 << " " << c.d1 << " " << c.d2;
    }
}

TEST(LinearSolverLU, ZeroRowReportsSingularAndReturnsRightHandSide)
{
    Matrix a{{1.0, 2.0, 3.0}, {0.0, 0.0, 0.0}, {4.0, 5.0, 7.0}};
    TovppLinearSystemSolverUsingLU solver;
    std::vector<double> x;
    EXPECT_EQ(SolveWithObject(solver, a, 3, {7.0, 8.0, 9.0}, x), 0);
    EXPECT_EQ(solver.Status(), 0);
    // Exact comparison works because the right-hand side is handed back as it was, replacing the
    // -99 fill, with no arithmetic done on it.
    EXPECT_EQ(x, (std::vector<double>{7.0, 8.0, 9.0}));
}

TEST(LinearSolverLU, SingularAfterValidDoesNotKeepOldDeterminant)
{
    Matrix good{{2.0, 0.0}, {0.0, 3.0}};
    Matrix zeroRow{{2.0, 1.0}, {0.0, 0.0}};
    TovppLinearSystemSolverUsingLU solver;
    std::vector<double> x;
    ASSERT_EQ(SolveWithObject(solver, good, 2, {1, 1}, x), 1);
    ASSERT_DOUBLE_EQ(solver.GetDeterminant(), 6.0);
    // Loads coefficients without an order, so the 2 from the earlier SetMatrix still applies and
    // the new matrix must have that shape. A determinant left at 6 would mean the failed
    // factorisation had not cleared the previous result.
    solver.LoadMatrix(zeroRow.Rows());
    EXPECT_EQ(solver.Solve(x.data()), 0);
    EXPECT_EQ(solver.GetDeterminant(), 0.0);
}

TEST(LinearSolverLU, EqualRowsUseTinyPivotAndStillSolve)
{
    // Equal merits: the later row becomes the pivot, so the rows exchange.
    // The second pivot eliminates to exactly 0 and is replaced by 1e-20.
    Matrix a{{1.0, 2.0}, {1.0, 2.0}};
    TovppLinearSystemSolverUsingLU solver;
    std::vector<double> x;
    EXPECT_EQ(SolveWithObject(solver, a, 2, {1.0, 2.0}, x), 1);
    // The solver's own rows are indexed from 1, so [2][2] is the last pivot of this 2 by 2 system.
    EXPECT_EQ(solver.MatrixRows()[2][2], 1e-20);
    EXPECT_EQ(solver.Parity(), -1.0);
    EXPECT_DOUBLE_EQ(solver.GetDeterminant(), -1e-20);
    // After the exchange the right-hand side is (2, 1). Elimination leaves 1 - 2 = -1, divided by
    // 1e-20 gives x1 = -1e20, and then x0 = 2 - 2 * -1e20 = 2e20.
    EXPECT_DOUBLE_EQ(x[1], -1e20);
    EXPECT_DOUBLE_EQ(x[0], 2e20);
}

TEST(LinearSolverLU, RandomSystemsSolveToSmallResidualAndBothInterfacesAgree)
{
    std::mt19937 rng(20240611);
    TovppLinearSystemSolverUsingLU solver;  // reused across orders, as the Newton loops do
    LUWorkspace workspace;
    for (int trial = 0; trial < 60; ++trial) {
        // Orders run 1 to 15 four times over. Falling from 15 back to 1 makes the solver and the
        // workspace cope with shrinking as well as growing.
        const int n = 1 + trial % 15;
        Matrix a = RandomSystem(n, rng);
        const std::vector<double> b = RandomVector(n, rng);
        std::vector<double> x;
        ASSERT_EQ(SolveWithObject(solver, a, n, b, x), 1);
        EXPECT_LT(MaxResidual(a, n, x, b), 1e-12) << "n = " << n;

        // The decomposition works in place and the solution replaces the right-hand side, so both
        // are copied; a and b are still needed for the residuals.
        Matrix factors = a;
        std::vector<double> y = b;
        double parity = 0.0;
        ASSERT_EQ(SolveLUWithLog(workspace, factors.Rows(), n, &parity, y.data(), nullptr), 0);
        // Bit-for-bit equality, not a tolerance: both interfaces have to do the same operations in
        // the same order, and reordering a sum in just one of them can break this.
        EXPECT_EQ(y, x) << "n = " << n;
        EXPECT_EQ(parity, solver.Parity());

        // A second right-hand side on the kept factors.
        const std::vector<double> c = RandomVector(n, rng);
        // Back substitution indexes from 1, so the vector gets one extra element and the data
        // starts at z[1].
        std::vector<double> z(n + 1);
        std::copy(c.begin(), c.end(), z.begin() + 1);
        // The workspace rows point into factors, so this call must come before that matrix goes
        // out of scope at the end of the trial.
        EXPECT_EQ(LUBackSubstitute(z.data(), workspace.rows, n, workspace.permutation), 0);
        EXPECT_LT(MaxResidual(a, n, std::vector<double>(z.begin() + 1, z.end()), c), 1e-12);
    }
    FreeLUWorkspace(workspace);
}

TEST(LinearSolverLU, ReleaseIsRepeatableAndResets)
{
    Matrix a{{0.0, 1.0}, {1.0, 0.0}};
    TovppLinearSystemSolverUsingLU solver;
    // Releasing a solver that never held a matrix must be harmless, as must the doubled release
    // further down.
    solver.Release();
    std::vector<double> x;
    ASSERT_EQ(SolveWithObject(solver, a, 2, {1, 2}, x), 1);
    solver.Release();
    solver.Release();
    EXPECT_EQ(solver.RowCount(), 0);
    EXPECT_EQ(solver.ColumnCount(), 0);
    EXPECT_EQ(solver.Parity(), 0.0);
    EXPECT_EQ(solver.GetDeterminant(), 0.0);
    EXPECT_EQ(solver.Status(), 1);
    // With order 0 there is no unknown to write, which is why a null output pointer is acceptable
    // here.
    EXPECT_EQ(solver.Solve(nullptr), 1);  // an empty system is trivially solved
}

TEST(LinearSolverLU, NonSquareSolverIsReportedSingular)
{
    Matrix a{{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}};
    TovppLinearSystemSolverUsingLU solver;
    // The shape is set explicitly because SetMatrix takes a single order and cannot describe 2
    // rows by 3 columns.
    solver.AllocateWorkArrays(2, 3);
    solver.LoadMatrix(a.Rows());
    const double b[] = {1.0, 2.0};
    solver.SetRightHandSide(b);
    // Has room for one value per column, not per row, since there are three unknowns.
    double x[3] = {};
    EXPECT_EQ(solver.Solve(x), 0);
}

TEST(LinearSolverLU, MatrixRank)
{
    struct Case {
        const char* name;
        Matrix a;
        int m, n;
        int expected;
    };
    // In the second case the pivots sit in columns 2 and 0 with an empty column between, so a
    // search confined to the diagonal would miscount. In the dependent case (1, 4, 2) is the sum
    // of the two rows above it, leaving rank 2.
    Case cases[] = {
        {"proportional rows", Matrix{{1, 2, 3}, {2, 4, 6}}, 2, 3, 1},
        {"pivots in separate columns", Matrix{{0, 0, 2}, {1, 0, 0}}, 2, 3, 2},
        {"zero", Matrix{{0, 0, 0}, {0, 0, 0}}, 2, 3, 0},
        {"tall", Matrix{{1, 0}, {0, 1}, {1, 1}}, 3, 2, 2},
        {"dependent third row", Matrix{{1, 2, 0}, {0, 2, 2}, {1, 4, 2}}, 3, 3, 2},
        {"identity", Matrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 3, 3, 3},
    };
    for (Case& c : cases) {
        TovppLinearSystemSolverUsingLU sized;
        sized.AllocateWorkArrays(c.m, c.n);
        EXPECT_EQ(sized.MatrixRank(c.a.Rows(), c.m, c.n), c.expected) << c.name;
        // A solver sized for something else resizes itself rather than overrun.
        TovppLinearSystemSolverUsingLU other;
        // Order 1 is smaller than every case in the table, so each call below has to enlarge the
        // work arrays first.
        other.SetSize(1);
        EXPECT_EQ(other.MatrixRank(c.a.Rows(), c.m, c.n), c.expected) << c.name;
    }
}

TEST(LinearSolverLU, SmallestEigenpairOfDiagonal)
{
    // The decaying first component (halved at each step) never passes the
    // relative test; it is accepted at the first step where the mean of its
    // two estimates, 0.375 times its value, is at most e^-150.
    Matrix a{{4.0, 0.0}, {0.0, 2.0}};
    TovppLinearSystemSolverUsingLU solver;
    solver.SetMatrix(a.Rows(), 2);
    // Start vector on entry, eigenvector on return; it must have a component along the wanted
    // direction, here the second axis.
    double v[] = {1.0, 1.0};
    double eigenvalue = 0.0;
    EXPECT_EQ(solver.SmallestEigenpair(&eigenvalue, v), 0);
    EXPECT_DOUBLE_EQ(eigenvalue, 2.0);
    EXPECT_DOUBLE_EQ(v[1], 1.0);
    const double bound = std::exp(-150.0) / 0.375;
    EXPECT_GT(v[0], 0.0);
    EXPECT_LE(v[0], bound);
    // The first component halves per step, so one step earlier it was twice as large. Requiring
    // that value to be above the bound pins the stop to the first acceptable step, not merely to
    // some later one.
    EXPECT_GT(2.0 * v[0], bound);
    // Status now mirrors the code of the eigenvalue search, where 0 means success, unlike after
    // Solve, where 0 means singular.
    EXPECT_EQ(solver.Status(), 0);
}

TEST(LinearSolverLU, SmallestEigenpairOfSymmetric)
{
    Matrix a{{2.0, 1.0}, {1.0, 2.0}};  // eigenvalues 1 and 3
    TovppLinearSystemSolverUsingLU solver;
    solver.SetMatrix(a.Rows(), 2);
    // Half the sum of (1, -1) and (1, 1), so it contains the eigenvector of eigenvalue 1 as well
    // as that of 3, which must die out.
    double v[] = {1.0, 0.0};
    double eigenvalue = 0.0;
    EXPECT_EQ(solver.SmallestEigenpair(&eigenvalue, v), 0);
    EXPECT_NEAR(eigenvalue, 1.0, 1e-12);
    EXPECT_NEAR(std::hypot(v[0], v[1]), 1.0, 1e-14);
    // The unit eigenvector is (0.707, -0.707) or its negative; comparing one component with the
    // other negated accepts either sign.
    EXPECT_NEAR(v[0], -v[1], 1e-12);
}

TEST(LinearSolverLU, SmallestEigenpairOfNegativeEigenvalue)
{
    // The decaying component changes sign against its estimate at every step
    // and must still converge to zero rather than be judged at once.
    Matrix a{{-2.0, 0.0}, {0.0, 4.0}};
    TovppLinearSystemSolverUsingLU solver;
    solver.SetMatrix(a.Rows(), 2);
    double v[] = {1.0, 1.0};
    double eigenvalue = 0.0;
    EXPECT_EQ(solver.SmallestEigenpair(&eigenvalue, v), 0);
    EXPECT_DOUBLE_EQ(eigenvalue, -2.0);
    EXPECT_DOUBLE_EQ(std::fabs(v[0]), 1.0);
    // The component shrinks by the ratio -2 / 4 per step, flipping its sign as it goes, so only
    // its magnitude is bounded.
    EXPECT_LT(std::fabs(v[1]), 1e-60);
}

TEST(LinearSolverLU, SmallestEigenpairSpecialOutcomes)
{
    TovppLinearSystemSolverUsingLU solver;
    // A value none of the outcomes below produces, set again before the later calls, so that the
    // expected 0 must have been stored by the search.
    double eigenvalue = -1.0;

    // A zero row: eigenvalue 0 and the start vector normalised, with its
    // negligible components dropped.
    Matrix zeroRow{{1.0, 2.0}, {0.0, 0.0}};
    solver.SetMatrix(zeroRow.Rows(), 2);
    double v[] = {3.0, 4.0};
    EXPECT_EQ(solver.SmallestEigenpair(&eigenvalue, v), 0);
    EXPECT_EQ(eigenvalue, 0.0);
    // The length of (3, 4) is 5, hence 3 / 5 and 4 / 5. The singular matrix counts as success here
    // because 0 is a genuine eigenvalue.
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[1], 0.8);

    // Eigenvalues +1 and -1: the iterate flips between (1, 1) and (1, -1);
    // neither is an eigenvector, so the restarts run out and -3 is reported.
    Matrix opposite{{1.0, 0.0}, {0.0, -1.0}};
    solver.SetMatrix(opposite.Rows(), 2);
    double w[] = {1.0, 1.0};
    eigenvalue = -1.0;
    EXPECT_EQ(solver.SmallestEigenpair(&eigenvalue, w), -3);
    EXPECT_EQ(eigenvalue, 0.0);
    EXPECT_EQ(w[0], 0.0);
    EXPECT_EQ(w[1], 0.0);
    EXPECT_EQ(solver.Status(), -3);

    // A start vector with no usable component has no direction to follow.
    Matrix regular{{2.0, 0.0}, {0.0, 3.0}};
    solver.SetMatrix(regular.Rows(), 2);
    double zero[] = {0.0, 1e-40};
    eigenvalue = -1.0;
    EXPECT_EQ(solver.SmallestEigenpair(&eigenvalue, zero), -3);
    EXPECT_EQ(eigenvalue, 0.0);
    // Only finiteness is required of the vector: scaling by a zero length would give 0 / 0, a NaN.
    EXPECT_TRUE(std::isfinite(zero[0]) && std::isfinite(zero[1]));
}

TEST(LinearSolverWorkspace, ZeroRowFailsAndLeavesInputsUnchanged)
{
    // The zero row comes last, so a decomposition that started eliminating before scanning all
    // rows would already have altered the first two and fail the comparison with the saved values.
    Matrix a{{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {0.0, 0.0, 0.0}};
    const std::vector<double> before = a.Values();
    std::vector<double> b = {1.0, 2.0, 3.0};
    LUWorkspace workspace;
    double parity = 0.0;
    EXPECT_EQ(SolveLUWithLog(workspace, a.Rows(), 3, &parity, b.data(), nullptr), -1);
    EXPECT_EQ(a.Values(), before);
    EXPECT_EQ(b, (std::vector<double>{1.0, 2.0, 3.0}));
    FreeLUWorkspace(workspace);
}

TEST(LinearSolverWorkspace, GrowsOnlyWhenNeeded)
{
    std::mt19937 rng(7);
    LUWorkspace workspace;
    Matrix a = RandomSystem(4, rng);
    ASSERT_EQ(DecomposeLUWorkspace(workspace, a.Rows(), 4, nullptr), 0);
    // Capacity is the order plus one because index 0 is left unused: order 4 needs 5 and order 6
    // needs 7.
    EXPECT_EQ(workspace.capacity, 5);
    const int* permutation = workspace.permutation;
    Matrix small = RandomSystem(2, rng);
    ASSERT_EQ(DecomposeLUWorkspace(workspace, small.Rows(), 2, nullptr), 0);
    EXPECT_EQ(workspace.capacity, 5);
    EXPECT_EQ(workspace.size, 2);
    // The same address after a smaller problem shows that the block was kept, not reallocated.
    EXPECT_EQ(workspace.permutation, permutation);
    EXPECT_EQ(workspace.rows[0], nullptr);
    // Row pointers are moved back by one element so that rows[2][1] addresses small[1][0]. The
    // workspace therefore refers to the caller's matrix and does not own its values.
    EXPECT_EQ(workspace.rows[2] + 1, small[1]);
    Matrix large = RandomSystem(6, rng);
    ASSERT_EQ(DecomposeLUWorkspace(workspace, large.Rows(), 6, nullptr), 0);
    EXPECT_EQ(workspace.capacity, 7);
    FreeLUWorkspace(workspace);
    EXPECT_EQ(workspace.capacity, 0);
    EXPECT_EQ(workspace.permutation, nullptr);
}

TEST(LinearSolverWorkspace, UnusableArgumentsFail)
{
    LUWorkspace workspace;
    double b[2] = {1.0, 2.0};
    double row0[2] = {1.0, 0.0};
    // The second row is null, so the row pointers themselves have to be checked before any of them
    // is read.
    double* rowsWithHole[2] = {row0, nullptr};
    EXPECT_EQ(SolveLUWithLog(workspace, nullptr, 2, nullptr, b, nullptr), -1);
    EXPECT_EQ(SolveLUWithLog(workspace, rowsWithHole, 2, nullptr, b, nullptr), -1);
    EXPECT_EQ(SolveLUWithLog(workspace, rowsWithHole, -1, nullptr, b, nullptr), -1);
    double* rows[1] = {row0};
    EXPECT_EQ(SolveLUWithLog(workspace, rows, 1, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(row0[0], 1.0);
    // Order 0 succeeds even without a right-hand side, whereas the same null pointer with order 1
    // is refused just above.
    EXPECT_EQ(SolveLUWithLog(workspace, rows, 0, nullptr, nullptr, nullptr), 0);
    FreeLUWorkspace(workspace);
}

class LinearSolverLogTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so the level lowered by one test does not carry over
    // into the next.
    void SetUp() override { SetLoggerLevels(kLogDebug, kOrdinaryLogger); }
    // Declared ahead of logger_, so it is constructed first and destroyed last.
    tov::test::TempLogFolder logs_;
    Logger* logger_ = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.LinearSolverLogTest");
};

TEST_F(LinearSolverLogTest, SuccessfulSolveTracesBothHalves)
{
    Matrix a{{2.0, 0.0}, {0.0, 4.0}};
    double b[] = {2.0, 2.0};
    LUWorkspace workspace;
    ASSERT_EQ(SolveLUWithLog(workspace, a.Rows(), 2, nullptr, b, logger_), 0);
    FreeLUWorkspace(workspace);
    const std::string log = logs_.Read(logger_);
    const size_t code = log.find("        LU-retCoce = 0\n");
    const size_t diag = log.find("    LU-Diag:");
    const size_t matrix = log.find("    LU-Matrix:");
    const size_t back = log.find("        BACK-retCoce = 0\n");
    const size_t updates = log.find("    BACK-Updates:");
    ASSERT_NE(code, std::string::npos) << log;
    ASSERT_NE(updates, std::string::npos) << log;
    // The chain also catches missing middle sections: find returns npos, the largest size_t, for
    // absent text, and npos is less than nothing. Only the last label needs its own check, made
    // above.
    EXPECT_LT(code, diag);
    EXPECT_LT(diag, matrix);
    EXPECT_LT(matrix, back);
    EXPECT_LT(back, updates);
    // The search starts at the updates section so that a 0.5 printed among the factors cannot
    // satisfy it.
    EXPECT_NE(log.find("0.5", updates), std::string::npos);  // the solution 1, 0.5
}

TEST_F(LinearSolverLogTest, FailedDecompositionTracesOnlyItsCode)
{
    Matrix a{{0.0, 0.0}, {1.0, 4.0}};
    double b[] = {2.0, 2.0};
    LUWorkspace workspace;
    ASSERT_EQ(SolveLUWithLog(workspace, a.Rows(), 2, nullptr, b, logger_), -1);
    FreeLUWorkspace(workspace);
    const std::string log = logs_.Read(logger_);
    EXPECT_NE(log.find("        LU-retCoce = -1\n"), std::string::npos) << log;
    // The matrix is traced even when decomposition fails; what is absent is the back substitution
    // part, which is not reached.
    EXPECT_NE(log.find("    LU-Matrix:"), std::string::npos);
    EXPECT_EQ(log.find("BACK-"), std::string::npos);
}

TEST_F(LinearSolverLogTest, NothingWrittenBelowDebug)
{
    SetLoggerLevels(kLogInfo, kOrdinaryLogger);
    Matrix a{{2.0}};
    double b[] = {2.0};
    LUWorkspace workspace;
    ASSERT_EQ(SolveLUWithLog(workspace, a.Rows(), 1, nullptr, b, logger_), 0);
    FreeLUWorkspace(workspace);
    EXPECT_EQ(logs_.Read(logger_), "");
}

TEST(LinearSolverGaussJordan, SolvesRandomSystems)
{
    std::mt19937 rng(99);
    for (int n = 1; n <= 12; ++n) {
        Matrix a = RandomSystem(n, rng);
        const std::vector<double> b = RandomVector(n, rng);
        // Each row carries its right-hand side value in the extra last column, and elimination
        // runs on this copy so that a stays available for the residual.
        Matrix augmented(n, n + 1);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) augmented[i][j] = a[i][j];
            augmented[i][n] = b[i];
        }
        // Ownership of the n solution values passes to the caller, and null is how failure is
        // reported.
        std::unique_ptr<double[]> x = SolveGaussJordan(static_cast<int16_t>(n), augmented.Rows());
        ASSERT_NE(x, nullptr);
        EXPECT_LT(MaxResidual(a, n, std::vector<double>(x.get(), x.get() + n), b), 1e-12) << "n = " << n;
    }
}

TEST(LinearSolverGaussJordan, SolveEdgeCases)
{
    EXPECT_NE(SolveGaussJordan(0, nullptr), nullptr);  // empty result, not a failure
    // No row offers a pivot for the first unknown, so the system cannot be solved whatever the
    // other columns hold.
    Matrix zeroColumn{{0.0, 1.0, 5.0}, {0.0, 2.0, 6.0}};
    EXPECT_EQ(SolveGaussJordan(2, zeroColumn.Rows()), nullptr);
    EXPECT_EQ(SolveGaussJordan(-1, zeroColumn.Rows()), nullptr);
    EXPECT_EQ(SolveGaussJordan(2, nullptr), nullptr);
}

TEST(LinearSolverGaussJordan, InvertsAndSolves)
{
    std::mt19937 rng(5);
    for (int n = 1; n <= 10; ++n) {
        Matrix a = RandomSystem(n, rng);
        Matrix inverse = a;
        std::vector<double> b = RandomVector(n, rng);
        std::vector<double> x = b;
        std::vector<double*> bRows(n);
        // Presents x as n rows of one column each. The solution is written through these pointers,
        // so it ends up in x while b keeps the original values.
        for (int i = 0; i < n; ++i) bRows[i] = &x[i];
        ASSERT_EQ(GaussJordanInvert(inverse.Rows(), n, bRows.data()), 0);
        EXPECT_LT(MaxResidual(a, n, x, b), 1e-12) << "n = " << n;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double s = 0.0;
                // Multiplies the original matrix by the result; each entry must match the
                // identity, which a correct solution vector alone would not prove for the inverse.
                for (int k = 0; k < n; ++k) s += a[i][k] * inverse[k][j];
                EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-13) << "n = " << n;
            }
    }
}

TEST(LinearSolverGaussJordan, InvertReportsSingular)
{
    // The second row is twice the first, and 4 - 2 * 2 is exactly 0, so no rounding remainder can
    // pass for a pivot. Unlike the LU solver with equal rows, this routine reports the matrix as
    // singular.
    Matrix a{{1.0, 2.0}, {2.0, 4.0}};
    double b0 = 1.0, b1 = 2.0;
    double* b[] = {&b0, &b1};
    EXPECT_EQ(GaussJordanInvert(a.Rows(), 2, b), 1);
    EXPECT_EQ(GaussJordanInvert(nullptr, 2, b), 1);
    EXPECT_EQ(GaussJordanInvert(nullptr, 0, nullptr), 0);
}

}  // namespace linear_solver_test
