/*
 * Solves linear systems by Gauss-Jordan elimination with full pivoting, overwriting the matrix
 * with its inverse as it goes. SolveGaussJordan expects each row to carry the right-hand side as
 * an extra last column and returns the solution in a new array, or null on failure.
 * GaussJordanInvert takes the right-hand side as the first column of b, solves in place and
 * returns 0, or 1 on failure. A failure found during elimination leaves the inputs partly reduced.
 */
#include "foundation/numerics/GaussJordan.h"

#include <cmath>
#include <utility>

namespace {

// Integer scratch kept on the stack for the usual small orders.
class IntScratch {
public:
    explicit IntScratch(int n)
    {
        if (n > kLocal) {
            heap_ = std::make_unique<int[]>(static_cast<size_t>(n));
            data_ = heap_.get();
        }
        for (int i = 0; i < n; ++i) data_[i] = 0;
    }
    int& operator[](int i) { return data_[i]; }

private:
    static constexpr int kLocal = 64;
    int local_[kLocal];
    std::unique_ptr<int[]> heap_;
    // May point into the object itself, so a scratch array must stay where it was constructed.
    int* data_ = local_;
};

// Order 0 passes even with a null matrix. Row lengths cannot be checked, so they remain the
// caller's duty.
bool RowsUsable(double* const* a, int n)
{
    if (n < 0 || (n > 0 && a == nullptr)) return false;
    for (int i = 0; i < n; ++i)
        if (a[i] == nullptr) return false;
    return true;
}

}  // namespace

std::unique_ptr<double[]> SolveGaussJordan(int16_t n, double* const* a)
{
    if (!RowsUsable(a, n)) return nullptr;
    const int width = n + 1;
    IntScratch used(n);
    IntScratch pivotRows(n);
    IntScratch pivotColumns(n);
    for (int step = 0; step < n; ++step) {
        double big = 0.0;
        int r = -1;
        int c = -1;
        for (int l = 0; l < n; ++l) {
            if (used[l] != 0) continue;
            for (int j = 0; j < n; ++j) {
                if (used[j] != 0) continue;
                const double m = std::fabs(a[l][j]);
                // Using >= lets a zero be picked, so an all-zero rest reaches the pivot test
                // below. Comparisons with NaN fail and leave r at -1.
                if (m >= big) {
                    big = m;
                    r = l;
                    c = j;
                }
            }
        }
        if (r < 0) return nullptr;  // only NaN left to pivot on
        used[c] = 1;
        // Puts the pivot on the diagonal of its own column. Row c then belongs to unknown c, so
        // the solution needs no reordering at the end.
        if (r != c)
            for (int j = 0; j < width; ++j) std::swap(a[r][j], a[c][j]);
        pivotRows[step] = r;
        pivotColumns[step] = c;
        const double pivot = a[c][c];
        if (pivot == 0.0) return nullptr;
        // Writing 1 before scaling builds the inverse in the place of the eliminated column. For
        // the single row {4, 8} the result is {0.25, 2}: the inverse and the solution.
        a[c][c] = 1.0;
        const double inverse = 1.0 / pivot;
        for (int j = 0; j < width; ++j) a[c][j] *= inverse;
        for (int i = 0; i < n; ++i) {
            if (i == c) continue;
            const double f = a[i][c];
            a[i][c] = 0.0;
            for (int j = 0; j < width; ++j) a[i][j] -= f * a[c][j];
        }
    }
    // Row swaps during elimination leave the inverse with its columns permuted; undoing them in
    // reverse order restores it. The right-hand side column is not touched.
    for (int step = n - 1; step >= 0; --step) {
        const int r = pivotRows[step];
        const int c = pivotColumns[step];
        if (r != c)
            for (int i = 0; i < n; ++i) std::swap(a[i][r], a[i][c]);
    }
    auto x = std::make_unique<double[]>(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) x[j] = a[j][n];
    return x;
}

// Follows the same elimination as SolveGaussJordan, with the right-hand side kept apart in b.
int GaussJordanInvert(double* const* a, int n, double* const* b)
{
    if (!RowsUsable(a, n) || !RowsUsable(b, n)) return 1;
    IntScratch counts(n);
    IntScratch pivotRows(n);
    IntScratch pivotColumns(n);
    for (int step = 0; step < n; ++step) {
        double big = 0.0;
        int r = -1;
        int c = -1;
        for (int l = 0; l < n; ++l) {
            if (counts[l] == 1) continue;
            for (int j = 0; j < n; ++j) {
                if (counts[j] > 1) return 1;
                if (counts[j] != 0) continue;
                const double m = std::fabs(a[l][j]);
                if (m >= big) {
                    big = m;
                    r = l;
                    c = j;
                }
            }
        }
        if (r < 0) return 1;
        ++counts[c];
        if (r != c) {
            for (int j = 0; j < n; ++j) std::swap(a[r][j], a[c][j]);
            // b must follow each row swap, or its entries would belong to other equations.
            std::swap(b[r][0], b[c][0]);
        }
        pivotRows[step] = r;
        pivotColumns[step] = c;
        if (a[c][c] == 0.0) return 1;
        const double inverse = 1.0 / a[c][c];
        a[c][c] = 1.0;
        for (int j = 0; j < n; ++j) a[c][j] *= inverse;
        // Scaling and elimination repeat on b what was done to a, so b ends up holding the
        // solution.
        b[c][0] *= inverse;
        for (int i = 0; i < n; ++i) {
            if (i == c) continue;
            const double f = a[i][c];
            a[i][c] = 0.0;
            for (int j = 0; j < n; ++j) a[i][j] -= f * a[c][j];
            b[i][0] -= f * b[c][0];
        }
    }
    for (int step = n - 1; step >= 0; --step) {
        const int r = pivotRows[step];
        const int c = pivotColumns[step];
        if (r != c)
            for (int i = 0; i < n; ++i) std::swap(a[i][r], a[i][c]);
    }
    return 0;
}
