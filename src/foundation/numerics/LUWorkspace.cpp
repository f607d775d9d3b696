/*
 * Factorises a square matrix inside the caller's own storage and solves linear systems with the
 * factors. DecomposeLUWorkspace builds a 1-based view of the 0-based rows and passes it through
 * DecomposeLUInPlace to the Crout kernel, which leaves both triangles in the matrix and the row
 * exchanges in the permutation. LUBackSubstitute then runs the forward and the upper pass on a
 * right-hand side, so a decomposition that returned 0 must come first. Matrix, row view and
 * permutation belong together until the last solve.
 */
#include "foundation/numerics/LUWorkspace.h"

#include <cmath>
#include <memory>
#include <utility>

#include "foundation/CLocale.h"
#include "foundation/Logger.h"

namespace {

// Stands in for an exactly zero pivot so the factorisation can go on; the
// caller sees huge step components and judges the step itself.
constexpr double kZeroPivotReplacement = 1e-20;

}  // namespace

namespace tov {

// Works column by column; the multipliers of L go below the diagonal, U on and above it, and L's
// unit diagonal is not stored. For rows (1, 2) and (4, 4) the scales are 1/2 and 1/4, so row 2
// wins column 1 with merit 1 against 0.5. The result is (4, 4) and (0.25, 1), permutation 2, 2 and
// parity -1; the determinant is -1 * 4 * 1 = -4.
int CroutDecompose(double* const* a, int n, int* permutation, double* rowScale, double* parity)
{
    if (parity != nullptr) *parity = 1.0;
    // Scan every row before touching anything, so a singular matrix is left as given.
    for (int i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int j = 1; j <= n; ++j) {
            const double m = std::fabs(a[i][j]);
            if (m > big) big = m;
        }
        if (big == 0.0) return -1;
        rowScale[i] = 1.0 / big;
    }
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < i; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double best = 0.0;
        int pivot = j;
        for (int i = j; i <= n; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < j; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            const double merit = rowScale[i] * std::fabs(sum);
            // With >= a tie goes to the later row, and a column of zeros still yields a valid
            // pivot index.
            if (merit >= best) {
                best = merit;
                pivot = i;
            }
        }
        if (pivot != j) {
            // Values are exchanged, not row pointers, so the caller's rows stay where they are and
            // the multipliers already stored move with their row.
            for (int k = 1; k <= n; ++k) std::swap(a[pivot][k], a[j][k]);
            if (parity != nullptr) *parity = -*parity;
            // Row j is finished after this step, so only the scale of the row moved down to pivot
            // is still needed.
            rowScale[pivot] = rowScale[j];
        }
        permutation[j] = pivot;
        if (a[j][j] == 0.0) a[j][j] = kZeroPivotReplacement;
        if (j < n) {
            const double inverse = 1.0 / a[j][j];
            for (int i = j + 1; i <= n; ++i) a[i][j] *= inverse;
        }
    }
    return 0;
}

// Applies the row exchanges while it solves with L. With the factors (4, 4) and (0.25, 1) and b =
// (3, 8), step 1 fetches 8 and parks 3 in element 2, then step 2 gives 3 - 0.25 * 8 = 1, so b
// becomes (8, 1).
void LUForwardSubstitute(double* b, const double* const* a, int n, const int* permutation)
{
    int first = 0;  // index of the first nonzero element met; leading zeros need no sums
    for (int i = 1; i <= n; ++i) {
        const int p = permutation[i];
        double sum = b[p];
        b[p] = b[i];
        if (first != 0) {
            for (int k = first; k < i; ++k) sum -= a[i][k] * b[k];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
}

void LUUpperSubstitute(double* b, const double* const* a, int n)
{
    // Runs from the last row up because each row needs the solutions below it: (8, 1) gives 1 / 1
    // = 1, then (8 - 4 * 1) / 4 = 1.
    for (int i = n; i >= 1; --i) {
        double sum = b[i];
        for (int k = i + 1; k <= n; ++k) sum -= a[i][k] * b[k];
        b[i] = sum / a[i][i];
    }
}

}  // namespace tov

void FreeLUWorkspace(LUWorkspace& workspace)
{
    delete[] workspace.permutation;
    delete[] workspace.rowScale;
    delete[] workspace.rows;
    workspace.permutation = nullptr;
    workspace.rowScale = nullptr;
    workspace.rows = nullptr;
    workspace.capacity = 0;
    workspace.size = 0;
}

void EnsureLUWorkspace(int n, LUWorkspace& workspace)
{
    if (n < 0 || workspace.capacity >= n + 1) return;
    // All three arrays exist before the old ones go and the capacity is
    // recorded: a failed allocation leaves the workspace as it was.
    std::unique_ptr<int[]> permutation(new int[n + 1]());
    std::unique_ptr<double[]> rowScale(new double[n + 1]());
    std::unique_ptr<double*[]> rows(new double*[n + 1]());
    // The old contents are not carried over, so growing discards the permutation of an earlier
    // factorisation.
    FreeLUWorkspace(workspace);
    workspace.permutation = permutation.release();
    workspace.rowScale = rowScale.release();
    workspace.rows = rows.release();
    workspace.capacity = n + 1;
}

int DecomposeLUInPlace(LUWorkspace& workspace, double* const* rows1, int n, int* permutation, double* parity)
{
    if (parity != nullptr) *parity = 1.0;
    if (n < 0 || (n > 0 && (rows1 == nullptr || permutation == nullptr)) || workspace.capacity < n + 1)
        return -1;
    return tov::CroutDecompose(rows1, n, permutation, workspace.rowScale, parity);
}

int LUBackSubstitute(double* b1, const double* const* rows1, int n, const int* permutation)
{
    if (n <= 0 || b1 == nullptr || rows1 == nullptr || permutation == nullptr) return 0;
    tov::LUForwardSubstitute(b1, rows1, n, permutation);
    tov::LUUpperSubstitute(b1, rows1, n);
    return 0;
}

int DecomposeLUWorkspace(LUWorkspace& workspace, double* const* rows, int n, double* parity)
{
    if (parity != nullptr) *parity = 1.0;
    if (n < 0 || (n > 0 && rows == nullptr)) return -1;
    for (int i = 0; i < n; ++i)
        if (rows[i] == nullptr) return -1;
    EnsureLUWorkspace(n, workspace);
    workspace.size = n;
    workspace.rows[0] = nullptr;
    // Shifting each row pointer back by one makes index 1 reach the caller's element 0.
    for (int i = 0; i < n; ++i) workspace.rows[i + 1] = rows[i] - 1;
    return DecomposeLUInPlace(workspace, workspace.rows, n, workspace.permutation, parity);
}

int SolveLUWithLog(LUWorkspace& workspace, double* const* rows, int n, double* parity, double* b, Logger* logger)
{
    if (n > 0 && b == nullptr) return -1;
    const int code = DecomposeLUWorkspace(workspace, rows, n, parity);
    const bool trace = logger != nullptr && logger->Enabled(kLogDebug);
    if (trace) {
        Logger::Write(tov::CFormat("        LU-retCoce = %d", code), logger, kLogDebug);
        // The scales of rows after a zero row are left from an earlier call.
        if (workspace.rowScale != nullptr) LogVector("LU-Diag", n, workspace.rowScale + 1, logger, kLogDebug);
        LogMatrix(logger, "LU-Matrix", kLogDebug, rows, n, n);
    }
    if (code != 0) return code;
    // On a nonzero code this point is not reached, so b keeps its input values.
    const int backCode = n > 0 ? LUBackSubstitute(b - 1, workspace.rows, n, workspace.permutation) : 0;
    if (trace) {
        Logger::Write(tov::CFormat("        BACK-retCoce = %d", backCode), logger, kLogDebug);
        LogVector("BACK-Updates", n, b, logger, kLogDebug);
    }
    return backCode;
}
