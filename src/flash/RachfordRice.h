#pragma once
// The two-phase vapour-fraction (Rachford-Rice) solve shared by the PT
// flashes, the reactive two-phase flash and the stream splitter, with its
// process-wide scaled-K workspace.
class Logger;

// Grows the process-wide workspace to at least n entries (n + 20 when it
// grows); n <= 0 frees it. One thread: calls must not overlap.
void ReserveRachfordRiceWorkspace(int n);
// Current capacity of the workspace in entries (0 when freed).
int RachfordRiceWorkspaceCapacity();

// Solves sum z_i (K_i - 1) / (1 + beta (K_i - 1)) = 0 for beta in [0, 1].
// Each K is split into A / B with max(A, B) = 1 (neither below exp(-150)), so
// K of 1e300 or 1e-300 never overflows. beta is the start value on entry.
// With shortcut 1 a feed that is all vapour (sum z/K <= 1) gives beta 1 and
// y = z, one that is all liquid (sum z K <= 1) beta 0 and x = z, without
// iterating. x and y are written normalised; work1 receives (K_i - 1) z_i and
// work2 K_i - 1 with the scaled K. Returns 1, or 0 when the bracketed Newton
// iteration did not converge (beta, x and y are still usable). Allocates
// nothing once the workspace holds n entries. Null arrays or n < 1 return 0
// and write nothing.
int SolveRachfordRice(const double* z, int n, const double* K, double& beta, double* x, double* y, double* work1,
                      double* work2, int shortcut, Logger* logger);

// Phase compositions for a given beta (clamped to [0, 1]) from the same
// scaled split: x_i = z_i B_i / D_i, y_i = z_i A_i / D_i with
// D_i = (1 - beta) B_i + beta A_i, both normalised. Uses the workspace.
void RachfordRiceCompositions(const double* z, int n, const double* K, double beta, double* x, double* y);

// The most phases HoldFeedAtSplitK takes.
inline constexpr int kMostHeldPhases = 8;

// Brings a split of m phases (fractions beta, compositions x[j]) to hold the
// feed z exactly at the K values x_j / x_r it has, r its phase of the
// largest fraction: Newton on the m - 1 multiphase Rachford-Rice equations
// at fixed K. A split that converged to a looser tolerance than its mass
// balance asks keeps its equilibrium ratios and gains the exact balance.
// Writes beta and x only when the equations converge, every fraction stays
// in (0, 1) and none moves by more than maxShift, and returns whether it
// wrote. Allocates nothing.
bool HoldFeedAtSplitK(const double* z, int n, int m, double* beta, double* const* x, double maxShift);
