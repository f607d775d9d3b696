/*
 * Solves square systems by LU factorisation, finds matrix rank by elimination, and finds the
 * eigenvalue of least magnitude by inverse iteration on the factors. These operations share one
 * matrix store and work in place: factorising or ranking overwrites the loaded matrix, and solving
 * turns the right-hand side into the solution. Both must therefore be loaded again before another
 * Solve. A status of 0 makes the substitution routines return without touching their arrays.
 */
#include "foundation/numerics/TovppLinearSystemSolver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/Constants.h"
#include "foundation/numerics/FreeVector.h"
#include "foundation/numerics/LUWorkspace.h"

namespace {

// out[0..n-1] := x[1..n] / |x|; all zeros when x is the zero vector.
void CopyNormalised(const double* x, int n, double* out)
{
    double sum = 0.0;
    for (int j = 1; j <= n; ++j) sum += x[j] * x[j];
    const double norm = std::sqrt(sum);
    for (int j = 1; j <= n; ++j) out[j - 1] = norm > 0.0 ? x[j] / norm : 0.0;
}

}  // namespace

TovppLinearSystemSolverUsingLU::TovppLinearSystemSolverUsingLU()
    : tinyMagnitude_(kTinyNumber), hugeMagnitude_(kHugeNumber)
{
}

TovppLinearSystemSolverUsingLU::~TovppLinearSystemSolverUsingLU() { TovppLinearSystemSolverUsingLU::Release(); }

void TovppLinearSystemSolverUsingLU::SetSize(int n) { AllocateWorkArrays(n, n); }

void TovppLinearSystemSolverUsingLU::SetMatrix(const double* const* values, int n)
{
    SetSize(n);
    LoadMatrix(values);
}

void TovppLinearSystemSolverUsingLU::LoadMatrix(const double* const* values)
{
    if (values == nullptr) return;
    for (int i = 1; i <= rowCount_; ++i) {
        double* row = matrix_[i];
        const double* source = values[i - 1];
        // A missing row reads as zeros, which the decomposition reports singular.
        for (int j = 1; j <= columnCount_; ++j) row[j] = source != nullptr ? source[j - 1] : 0.0;
    }
}

void TovppLinearSystemSolverUsingLU::SetRightHandSide(const double* values)
{
    if (values == nullptr) return;
    for (int i = 1; i <= rowCount_; ++i) rhs_[i] = values[i - 1];
}

int TovppLinearSystemSolverUsingLU::Solve(double* out)
{
    DecomposeLU();
    BackSubstitute();
    if (out != nullptr)
        for (int j = 1; j <= columnCount_; ++j) out[j - 1] = rhs_[j];
    return status_;
}

void TovppLinearSystemSolverUsingLU::Release()
{
    FreeVector(permutation_);
    FreeVector(matrixBlock_);
    FreeVector(matrix_);
    FreeVector(rhs_);
    FreeVector(forwardWork_);
    FreeVector(iterate_);
    FreeVector(rowScale_);
    // With both counts at zero, the loading and copying loops run no passes once the storage is
    // gone.
    rowCount_ = 0;
    columnCount_ = 0;
    parity_ = 0.0;
    determinant_ = 0.0;
    status_ = 1;
}

void TovppLinearSystemSolverUsingLU::AllocateWorkArrays(int rows, int columns)
{
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    rowCount_ = rows;
    columnCount_ = columns;
    parity_ = 0.0;
    determinant_ = 0.0;
    status_ = 1;
    // Vectors only reallocate when they must grow. The vectors are sized for
    // the longer dimension so that no operation can index past them.
    const size_t length = static_cast<size_t>(std::max(rows, columns)) + 1;
    const size_t stride = static_cast<size_t>(columns) + 1;
    permutation_.resize(length);
    rhs_.resize(length);
    forwardWork_.resize(length);
    iterate_.resize(length);
    rowScale_.resize(length);
    matrixBlock_.resize((static_cast<size_t>(rows) + 1) * stride);
    matrix_.resize(static_cast<size_t>(rows) + 1);
    // Rebuilt on each call because the block may have moved and the stride depends on the column
    // count. With 3 columns the stride is 4, so row 2 starts at element 8 and its first used value
    // is element 9.
    for (int i = 0; i <= rows; ++i) matrix_[i] = matrixBlock_.data() + i * stride;
}

void TovppLinearSystemSolverUsingLU::DecomposeLU()
{
    const int n = columnCount_;
    parity_ = 1.0;
    // The shape is tested first, so the decomposition is never called for a rectangular matrix.
    if (rowCount_ != columnCount_ ||
        tov::CroutDecompose(matrix_.data(), n, permutation_.data(), rowScale_.data(), &parity_) != 0) {
        status_ = 0;
        determinant_ = 0.0;  // a zero row: do not leave the value of an earlier matrix
        return;
    }
    status_ = 1;
    double det = parity_;
    for (int i = 1; i <= n; ++i) {
        det *= matrix_[i][i];
        // Stops the running product before it can overflow. The result is then the cap itself,
        // with its sign taken from the row-swap parity and the negative pivots: parity -1 and one
        // negative pivot give a positive value.
        if (std::fabs(det) >= hugeMagnitude_) {
            double sign = parity_;
            for (int k = 1; k <= n; ++k)
                if (matrix_[k][k] < 0.0) sign = -sign;
            det = sign * hugeMagnitude_;
            break;
        }
    }
    determinant_ = det;
}

void TovppLinearSystemSolverUsingLU::BackSubstitute()
{
    if (status_ == 0 || columnCount_ == 0) return;
    tov::LUForwardSubstitute(rhs_.data(), matrix_.data(), columnCount_, permutation_.data());
    tov::LUUpperSubstitute(rhs_.data(), matrix_.data(), columnCount_);
}

void TovppLinearSystemSolverUsingLU::ForwardSubstitute(const double* source, double* target)
{
    if (status_ == 0 || source == nullptr || target == nullptr || columnCount_ == 0) return;
    // The substitution works in place, so the source is copied first unless the caller passed the
    // same array. Element 0 is unused and not copied.
    if (source != target) std::copy(source + 1, source + columnCount_ + 1, target + 1);
    tov::LUForwardSubstitute(target, matrix_.data(), columnCount_, permutation_.data());
}

void TovppLinearSystemSolverUsingLU::UpperSubstitute(const double* source, double* target)
{
    if (status_ == 0 || source == nullptr || target == nullptr || columnCount_ == 0) return;
    if (source != target) std::copy(source + 1, source + columnCount_ + 1, target + 1);
    tov::LUUpperSubstitute(target, matrix_.data(), columnCount_);
}

int TovppLinearSystemSolverUsingLU::MatrixRank(const double* const* values, int m, int n)
{
    if (values == nullptr || m <= 0 || n <= 0) return 0;
    if (rowCount_ != m || columnCount_ != n) AllocateWorkArrays(m, n);
    LoadMatrix(values);
    double* const* a = matrix_.data();
    const int steps = std::min(m, n);
    for (int k = 1; k <= steps; ++k) {
        // Complete pivoting searches the whole remaining block for its largest magnitude. Row
        // indices start at 1, so pivotRow still being 0 means that no nonzero entry was found.
        double big = 0.0;
        int pivotRow = 0;
        int pivotColumn = 0;
        for (int i = k; i <= m; ++i)
            for (int j = k; j <= n; ++j)
                if (std::fabs(a[i][j]) > big) {
                    big = std::fabs(a[i][j]);
                    pivotRow = i;
                    pivotColumn = j;
                }
        if (pivotRow == 0) continue;  // the remaining block is zero
        if (pivotRow != k)
            for (int j = 1; j <= n; ++j) std::swap(a[k][j], a[pivotRow][j]);
        if (pivotColumn != k)
            for (int i = 1; i <= m; ++i) std::swap(a[i][k], a[i][pivotColumn]);
        const double pivot = a[k][k];
        if (pivot != 1.0)
            for (int j = n; j >= 1; --j) a[k][j] /= pivot;
        // Clears column k below the pivot, which is now 1. For rows (1, 2) and (2, 4), the pivot 4
        // is swapped to the corner, row 1 becomes (1, 0.5), row 2 becomes (0, 0), and the rank is
        // 1.
        for (int i = k + 1; i <= m; ++i) {
            const double f = a[i][k];
            if (f == 0.0) continue;
            for (int j = 1; j <= n; ++j) a[i][j] -= f * a[k][j];
        }
    }
    // Clears the entries above each pivot. Row k is zero to the left of its pivot, so this pass
    // leaves the diagonal, and with it the rank, unchanged.
    for (int k = steps; k >= 1; --k) {
        if (a[k][k] == 0.0) continue;
        for (int i = 1; i < k; ++i) {
            const double f = a[i][k];
            if (f == 0.0) continue;
            for (int j = 1; j <= n; ++j) a[i][j] -= f * a[k][j];
        }
    }
    int rank = 0;
    for (int k = 1; k <= steps; ++k)
        if (a[k][k] != 0.0) ++rank;
    return rank;
}

int TovppLinearSystemSolverUsingLU::SmallestEigenpair(double* eigenvalue, double* v)
{
    if (eigenvalue == nullptr || v == nullptr) return -3;
    const int n = columnCount_;
    auto fail = [&]() {
        status_ = -3;
        *eigenvalue = 0.0;
        std::fill(v, v + n, 0.0);
        return -3;
    };
    if (rowCount_ != columnCount_ || n == 0) return fail();

    double* iterate = iterate_.data();
    // The right-hand-side array serves as scratch here, so a loaded right-hand side is lost.
    double* z = rhs_.data();
    for (int j = 1; j <= n; ++j) iterate[j] = std::fabs(v[j - 1]) < zeroThreshold_ ? 0.0 : v[j - 1];

    DecomposeLU();
    if (status_ == 0) {
        *eigenvalue = 0.0;
        CopyNormalised(iterate, n, v);
        return 0;
    }

    // For n = 3 the limit is 1500 passes per start; the cap takes over above n = 100.
    const int limit = std::min(iterationsPerVariable_ * n, iterationCap_);
    int count = 0;
    int restarts = 0;
    double mu = 0.0;
    for (;;) {
        ++count;
        // Each pass solves A z = iterate. The result goes to other arrays because iterate is still
        // needed for the convergence test and the next scaling.
        ForwardSubstitute(iterate, forwardWork_.data());
        UpperSubstitute(forwardWork_.data(), z);
        // mu is the signed component of z with the largest magnitude and tends to the reciprocal
        // of the wanted eigenvalue. For diag(2, 5) and start (1, 1), z is (0.5, 0.2) and mu 0.5;
        // the next iterate is (1, 0.4), and the eigenvalue comes out as 2.
        mu = 0.0;
        for (int j = 1; j <= n; ++j)
            if (std::fabs(z[j]) > std::fabs(mu)) mu = z[j];
        *eigenvalue = mu;
        // A zero (or vanished) start vector has no direction to converge to.
        if (mu == 0.0) return fail();

        // The mean magnitude is taken of |p| and |z| separately: |p + z| would
        // call a component negligible when it merely flipped sign, accepting
        // a non-eigenvector when the two smallest eigenvalues are +l and -l.
        bool converged = true;
        for (int j = 1; j <= n && converged; ++j) {
            // At an eigenvector z equals mu times the iterate, so the two are compared component
            // by component, relative to their mean magnitude.
            const double p = mu * iterate[j];
            const double mean = (std::fabs(p) + std::fabs(z[j])) * 0.5;
            converged = mean <= tinyMagnitude_ || std::fabs(p - z[j]) / mean <= relativeTolerance_;
        }
        if (converged) break;

        if (count <= limit) {
            // Dividing by mu makes the largest component 1, which stops the iterate from growing
            // or shrinking from pass to pass.
            for (int j = 1; j <= n; ++j) iterate[j] = z[j] / mu;
            continue;
        }
        if (++restarts > restartLimit_) return fail();
        // v still holds the caller's start vector, since it is overwritten only on return. The
        // restarts scale it by -0.9, then 0.81, and so on.
        const double factor = std::pow(-0.9, restarts);
        for (int j = 1; j <= n; ++j) iterate[j] = v[j - 1] * factor;
        count = 0;
    }
    // Status 0 blocks further substitutions until a matrix is decomposed again.
    status_ = 0;
    *eigenvalue = 1.0 / mu;
    CopyNormalised(iterate, n, v);
    return 0;
}
