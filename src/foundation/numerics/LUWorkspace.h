#pragma once
// LU factorisation on the caller's own matrix, with a small reusable work
// record. The flash and envelope code keep the factors in their Jacobian and
// solve further right-hand sides with LUBackSubstitute alone.
//
// Routines taking "1-based" arrays index them from 1 (element 0 unused);
// the row view built by DecomposeLUWorkspace makes the caller's 0-based
// matrix addressable that way.
#include <cstdint>

class Logger;

// Plain record owned by the caller; only ever grows. Release it with
// FreeLUWorkspace when the owner is done.
struct LUWorkspace {
    int32_t size = 0;            // order of the last decomposition
    int32_t capacity = 0;        // allocated length of the three arrays
    int* permutation = nullptr;  // row exchanged at step i (1-based)
    double* rowScale = nullptr;  // 1 / largest magnitude of row i (1-based)
    double** rows = nullptr;     // rows[i][j] addresses the caller's element (i-1, j-1); rows[0] is null
};

// Frees the three arrays; capacity and size become 0.
void FreeLUWorkspace(LUWorkspace& workspace);

// Grows the arrays to n+1 entries when they are shorter; otherwise nothing.
void EnsureLUWorkspace(int n, LUWorkspace& workspace);

// Factorises the caller's n x n matrix (0-based rows) in place. Returns 0, or
// -1 when a row is entirely zero (matrix untouched) or the arguments are
// unusable (negative n, null rows). parity (optional) receives +1 or -1.
int DecomposeLUWorkspace(LUWorkspace& workspace, double* const* rows, int n, double* parity);

// Crout decomposition with implicit partial pivoting on 1-based rows; the
// row scales go to workspace.rowScale, which must hold n+1 entries.
int DecomposeLUInPlace(LUWorkspace& workspace, double* const* rows1, int n, int* permutation, double* parity);

// Solves with the stored factors; b (1-based) becomes the solution. Returns 0.
int LUBackSubstitute(double* b1, const double* const* rows1, int n, const int* permutation);

// Decomposes the 0-based n x n matrix in place, then solves for the 0-based
// right-hand side b in place. Returns the decomposition's code (-1, nothing
// solved and nothing changed) or 0. Traces at the debug level of logger.
int SolveLUWithLog(LUWorkspace& workspace, double* const* rows, int n, double* parity, double* b, Logger* logger);

namespace tov {

// Kernels shared by the solver object and the free routines; 1-based.
// CroutDecompose returns 0, or -1 for an all-zero row (nothing modified).
int CroutDecompose(double* const* a, int n, int* permutation, double* rowScale, double* parity);
void LUForwardSubstitute(double* b, const double* const* a, int n, const int* permutation);
void LUUpperSubstitute(double* b, const double* const* a, int n);

}  // namespace tov
