#pragma once
// Mixing-rule sums shared by the cubic families that keep per-compound
// arrays: the quadratic a from the smix terms, the linear b, and the
// temperature derivatives of a with k_ij(T) = k0 + k1/T + k2 ln T or with
// the k_ij and slopes of a family's own pair rules.
class TOVInteractionMatrix;

namespace tov {

// 1 - k_ij, dk_ij/dT and d2k_ij/dT2 of every ordered pair at the state, n x n
// row major, for a family whose pair rules are more than k0 + k1/T + k2 ln T
// (d2k may be null where only first slopes are read).
struct CubicPairSlopes {
    const double* oneMinusK = nullptr;
    const double* dk = nullptr;
    const double* d2k = nullptr;
};

// sum x_i sqrt(ac_i) s_i smix_i, with smix_i = sum_k (1 - k_ik) x_k sqrt(ac_k) s_k.
double CubicAMixSum(int n, const double* x, const double* sqrtAc, const double* s, const double* smix);
// k_ij(T) = k0 + k1/T + k2 ln T of pair (i, j); panes the matrix lacks and
// indexes outside it count as 0.
double CubicPairKij(const TOVInteractionMatrix* kij, int i, int j, double T);
// sum x_i b_i.
double CubicBMixSum(int n, const double* x, const double* b);

// da/dT over all ordered pairs, sum x_i x_j sqrt(ac_i ac_j) ((1 - k_ij)(s'_i s_j
// + s_i s'_j) - k'_ij s_i s_j), and d(a_i)/dT = 2 ac_i s_i s'_i into dadT (when
// not null). Panes the matrix lacks count as 0.
double CubicDAMixDT(int n, const double* x, const double* sqrtAc, const double* s, const double* ds,
                    const TOVInteractionMatrix* kij, double T, double* dadT);
double CubicDAMixDT(int n, const double* x, const double* sqrtAc, const double* s, const double* ds,
                    const CubicPairSlopes& pairs, double* dadT);

// da/dT and d2a/dT2 over all ordered pairs with the second derivatives s''.
void CubicAMixTDerivatives(int n, const double* x, const double* sqrtAc, const double* s, const double* ds,
                           const double* d2s, const TOVInteractionMatrix* kij, double T, double& dadT,
                           double& d2adT2);
void CubicAMixTDerivatives(int n, const double* x, const double* sqrtAc, const double* s, const double* ds,
                           const double* d2s, const CubicPairSlopes& pairs, double& dadT, double& d2adT2);

}  // namespace tov
