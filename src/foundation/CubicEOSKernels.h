#pragma once
// Numerical kernels shared by the cubic equations of state, written for the
// generic form P = RT/(v - b) - a/(v^2 + u b v + w b^2): Peng-Robinson has
// u = 2, w = -1, the Redlich-Kwong family u = 1, w = 0. In Z, with
// A = aP/(RT)^2 and B = bP/(RT), the cubic is Z^3 + c2 Z^2 + c1 Z + c0 = 0 with
// c2 = uB - B - 1, c1 = A + wB^2 - uB - uB^2, c0 = -(AB + wB^2 + wB^3).
//
// Arrays handed to the kernels are 0-based; an empty span (or null pointer)
// is an output not wanted. Composition matrices are row-major n x n:
// element i*n + j is the derivative of row quantity i with respect to n_j.
// Apart from creating the workspace, nothing here throws or allocates.
#include <span>
#include <vector>

#include "foundation/Constants.h"

// Gas constant of the cubic kernels, kJ/(kmol K).
inline constexpr double kCubicGasConstant = kGasConstant;

// Per-property scratch of the fugacity kernels, sized once per compound count.
struct CubicEOSWorkspace {
    double u = 1.0;
    double w = 0.0;
    double pengRobinson = 0.0;  // 1.0 or 0.0
    double ratioLimit = 4.93397969;   // critical A/B of the family
    double volumeLimit = 3.84733764;  // critical Z/B of the family
    double delta = 1.0;  // sqrt(u^2 - 4w)
    double uPlusDelta = 2.0;
    double uMinusDelta = 0.0;
    int n = 0;
    // Scratch vectors, and the symmetrised a_ij and dk_ij/dT matrices
    // (row-major n x n).
    std::vector<double> sqrtA, dSqrtAdT, beta, g, rowSum, dZdN, dBdN, dCdN, dLdN;
    std::vector<double> aij, dkij;
};

// Workspace for n compounds; a model code above 2 selects Peng-Robinson,
// any other the Redlich-Kwong family. A negative n counts as 0. Throws
// std::bad_alloc when the arrays cannot be allocated.
CubicEOSWorkspace* CreateCubicEOSWorkspace(int n, int modelCode);
void FreeCubicEOSWorkspace(CubicEOSWorkspace* ws);

// Roots handed back by SolveCubicZFactor. The caller fills u, w and the
// delta values (see FillCubicZWork).
struct CubicZWork {
    int rootCount = 0;
    double roots[3] = {0.0, 0.0, 0.0};
    double u = 1.0;
    double w = 0.0;
    double uMinusDelta = 0.0;
    double uPlusDelta = 2.0;
    double delta = 1.0;
};

// Sets u, w and the delta values of the record from the workspace's family.
void FillCubicZWork(const CubicEOSWorkspace& ws, CubicZWork& work);

// Selectors of SolveCubicZFactor.
enum CubicRootSelector : int {
    kCubicVapourRoot = 0,
    kCubicLiquidRoot = 1,
    kCubicLowerGibbsRoot = 5,
};

// Compressibility factor chosen for a phase. mode 1 solves with pseudo
// roots (the package's pseudo-volume-root option), any other mode with
// Cardano. a, b and T are read by the lower-Gibbs selector only. Returns
// -12321 for an unknown selector when three real roots exist.
double SolveCubicZFactor(int selector, int mode, double A, double B, double a, double b, double T,
                         CubicZWork& work);
// The two steps of SolveCubicZFactor, for a caller that picks roots of
// more than one phase type from one solve: SolveCubicZRoots fills
// work.roots and work.rootCount (and returns the count); SelectCubicZFactor
// then picks the root of the selector from them as SolveCubicZFactor does
// (it may rewrite work.roots: keep a copy to select again).
int SolveCubicZRoots(int mode, double A, double B, CubicZWork& work);
double SelectCubicZFactor(int selector, int mode, double B, double a, double b, double T, CubicZWork& work);

// dZ of a root for changes dA and dB of A and B (implicit differentiation);
// 0 when dF/dZ is 0. c2 and c1 are the coefficients of the cubic.
double CubicZDerivative(double Z, double A, double B, double dA, double dB, double c2, double c1,
                        double u, double w);
double CubicZDerivative(double Z, double A, double B, double dA, double dB, double c2, double c1,
                        const CubicEOSWorkspace& ws);

// Read-only view of the panes of an interaction matrix's flat value block:
// cell (i, j) of pane k is values[j + i * rowStride + k * blockStride].
// Panes 0, 1, 2 hold k0, k1, k2 of k_ij(T) = k0 + k1/T + k2 ln T. A pane the
// matrix lacks, a pair outside its compound count and a missing cell
// (-12321) all count as 0.
struct CubicBinaryPanes {
    const double* values = nullptr;
    int rowStride = 0;
    int blockStride = 0;
    int paneCount = 0;
    int n = 0;
};

// Inputs of CubicLnFugCoefDerivatives. aT = sum n_i n_j a_ij, bT = sum n_i b_i,
// psi_i = (d aT/d n_i)/aT, daTdT = d aT/dT, with a_ij = sqrt(a_i a_j)(1 - k_ij).
// a, dadT and kij are read only for the T and composition derivatives.
struct CubicLnFugCoefInput {
    std::span<const double> amounts, a, b, psi, dadT;
    const CubicBinaryPanes* kij = nullptr;  // null: every k_ij is 0
    // 1 - k_ij and dk_ij/dT at the state (n x n, row major) in place of kij,
    // for pair rules that are no function of T alone.
    std::span<const double> oneMinusK, dkdT;
    // Where k_ij moves with the composition: dATdN[k] = sum_ij n_i n_j
    // da_ij/dn_k (n) and dRowdN[i n + k] = sum_j n_j da_ij/dn_k (n x n), read
    // for the composition derivatives when both are given.
    std::span<const double> dATdN, dRowdN;
    double T = 0.0, P = 0.0, Z = 0.0, aT = 0.0, bT = 0.0, daTdT = 0.0;
};

struct CubicLnFugCoefOutput {
    std::span<double> lnPhi, dT, dP, dN, dZdN;  // dN is n x n
    double* dZdT = nullptr;
    double* dZdP = nullptr;
    int phase = 0;  // 1 liquid-like, 0 otherwise; always written on success
};

// ln fugacity coefficients at T, P and Z with their derivatives with
// respect to T (fixed P, n), P (fixed T, n) and n_j (fixed T, P). Returns
// false, writing nothing, when a wanted array is shorter than the
// workspace's compound count (n*n for dN), or when N, T or bT is not positive.
bool CubicLnFugCoefDerivatives(const CubicLnFugCoefInput& in, CubicLnFugCoefOutput& out,
                               CubicEOSWorkspace& ws);

// Inputs of CubicLnFugDerivatives: V the total volume, N the total amount,
// dPsidN[i*n + j] = d psi_i/d n_j and dDaTdNdT[i] = d^2 aT/(dT d n_i).
// dPsidN is read only for the composition derivatives, dDaTdNdT only for T.
struct CubicLnFugInput {
    std::span<const double> amounts, b, psi, dPsidN, dDaTdNdT;
    double V = 0.0, T = 0.0, N = 0.0, aT = 0.0, bT = 0.0, daTdT = 0.0;
};

struct CubicLnFugOutput {
    std::span<double> lnF, dlnFdT, dlnFdV, dlnFdN, dZdN;  // dlnFdN is n x n
    double* Z = nullptr;
    double* dZdT = nullptr;
    double* dZdV = nullptr;
    int phase = 0;
};

// ln fugacities at T, total volume V and amounts, with their derivatives
// with respect to T (fixed V, n), V (fixed T, n) and n_j (fixed T, V).
// Returns false, writing nothing, for an invalid state (V <= bT, a zero
// denominator of the equation, a non-positive volume ratio of the log
// term), for a wanted array shorter than needed, or when N, T or bT is not
// positive.
bool CubicLnFugDerivatives(const CubicLnFugInput& in, CubicLnFugOutput& out, CubicEOSWorkspace& ws);

// Inputs of CubicCriticalityTerms: the amounts n, co-volumes b, the pair
// terms a_ij = sqrt(a_i a_j)(1 - k_ij) and their temperature derivatives
// (n x n, the symmetric part is used), V the total volume and p the amount
// direction.
struct CubicCriticalityInput {
    std::span<const double> amounts, b, aij, daijdT, p;
    double V = 0.0, T = 0.0;
};

// Per compound (n each): r = H p with H the amount Hessian of the reduced
// residual Helmholtz energy F at fixed T and V, rV and rT its V and T
// derivatives at fixed p, and t_i = sum_jk F_ijk p_j p_k. cubic = t . p with
// its V and T derivatives at fixed p. The ideal-gas part of F is left out.
// The four arrays must not overlap.
struct CubicCriticalityOutput {
    std::span<double> r, rV, rT, t;
    double cubic = 0.0, dCubicdV = 0.0, dCubicdT = 0.0;
};

// Closed form in O(n^2) for the quadratic mixing rule with constant
// co-volumes: F depends on n only through sum n, sum n_i b_i and
// sum n_i n_j a_ij. False, writing nothing, for an array shorter than the
// workspace's compound count, a non-positive T or co-volume sum, or a volume
// at or below it.
bool CubicCriticalityTerms(const CubicCriticalityInput& in, CubicCriticalityOutput& out, const CubicEOSWorkspace& ws);
