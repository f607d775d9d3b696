/*
 * Sums the mixture terms a and b and the temperature derivatives of a over per-compound arrays.
 * The derivative sums are templates over a pair functor: one functor reads k_ij from the
 * interaction matrix, the other from prepared n x n tables, so both sources share the same loops.
 * Each array needs at least n entries. Nothing is kept between calls, and null input arrays give
 * zero sums.
 */
#include "models/pengrobinson/CubicMixingSums.h"

#include <cmath>
#include <cstddef>

#include "properties/framework/TOVInteractionMatrix.h"

namespace {

// k0, k1, k2 of pair (i, j); zeros outside the matrix.
void PairPanes(const TOVInteractionMatrix* kij, int i, int j, double (&k)[3])
{
    k[0] = k[1] = k[2] = 0.0;
    if (kij == nullptr || i < 0 || j < 0) return;
    // Direct reads need three panes and a pair inside the matrix. With row stride 4 and block
    // stride 16, pair (1, 2) is read at 6, 22 and 38.
    if (kij->GetMatrixCount() >= 3 && i < kij->GetCompoundCount() && j < kij->GetCompoundCount()) {
        const double* block = kij->ValueBlock();
        const int c = j + i * kij->RowStride();
        const int bs = kij->BlockStride();
        k[0] = block[c];
        k[1] = block[c + bs];
        k[2] = block[c + 2 * bs];
        return;
    }
    GetBinaryPairPaneValues(*kij, i, j, k, 3);
}

}  // namespace

namespace tov {

double CubicAMixSum(int n, const double* x, const double* sqrtAc, const double* s, const double* smix)
{
    if (x == nullptr || sqrtAc == nullptr || s == nullptr || smix == nullptr) return 0.0;
    double sum = 0.0;
    // smix already holds the inner sum, so one pass gives the double sum.
    for (int i = 0; i < n; ++i) sum += x[i] * sqrtAc[i] * s[i] * smix[i];
    return sum;
}

double CubicPairKij(const TOVInteractionMatrix* kij, int i, int j, double T)
{
    double k[3];
    PairPanes(kij, i, j, k);
    // T must be positive. Panes 0.1, 30 and 0 at T = 300 give 0.1 + 0.1 = 0.2.
    return k[0] + k[1] / T + k[2] * std::log(T);
}

double CubicBMixSum(int n, const double* x, const double* b)
{
    if (x == nullptr || b == nullptr) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += x[i] * b[i];
    return sum;
}

namespace {

// k_ij and its T-derivatives from the matrix, k = k0 + k1/T + k2 ln T.
struct MatrixPairSlopes {
    const TOVInteractionMatrix* kij;
    // Computed once by the caller, since the functor runs for n * n pairs.
    double invT, lnT;
    void operator()(int i, int j, double& kv, double& dk, double& d2k) const
    {
        double k[3];
        PairPanes(kij, i, j, k);
        kv = k[0] + k[1] * invT + k[2] * lnT;
        dk = -k[1] * invT * invT + k[2] * invT;
        d2k = 2.0 * k[1] * invT * invT * invT - k[2] * invT * invT;
    }
};

// The same from n x n tables of 1 - k_ij and its slopes (d2k may be null).
struct TablePairSlopes {
    const CubicPairSlopes& t;
    int n;
    void operator()(int i, int j, double& kv, double& dk, double& d2k) const
    {
        // Widened before the multiplication, so the product is not formed in int. Pair (1, 2) with
        // n = 3 is entry 5.
        const size_t at = static_cast<size_t>(i) * n + j;
        kv = 1.0 - t.oneMinusK[at];
        dk = t.dk[at];
        // A null table drops its term from d2a/dT2; da/dT does not use it.
        d2k = t.d2k != nullptr ? t.d2k[at] : 0.0;
    }
};

template <class Pairs>
double SumDAMixDT(int n, const double* x, const double* sqrtAc, const double* s, const double* ds, const Pairs& pair,
               double* dadT)
{
    // On this path dadT is left unwritten.
    if (x == nullptr || sqrtAc == nullptr || s == nullptr || ds == nullptr) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double kv, dk, d2k;
            pair(i, j, kv, dk, d2k);
            sum += x[i] * x[j] * sqrtAc[i] * sqrtAc[j] * ((1.0 - kv) * (ds[i] * s[j] + s[i] * ds[j]) - dk * s[i] * s[j]);
        }
        // Slope of the pure compound, without x or k: sqrtAc = 2, s = 1.5 and ds = -0.1 give -1.2.
        if (dadT != nullptr) dadT[i] = 2.0 * sqrtAc[i] * sqrtAc[i] * s[i] * ds[i];
    }
    return sum;
}

template <class Pairs>
void SumAMixTDerivatives(int n, const double* x, const double* sqrtAc, const double* s, const double* ds,
                      const double* d2s, const Pairs& pair, double& dadT, double& d2adT2)
{
    // Cleared first, so the early return leaves both outputs defined.
    dadT = d2adT2 = 0.0;
    if (x == nullptr || sqrtAc == nullptr || s == nullptr || ds == nullptr || d2s == nullptr) return;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double kv, dk, d2k;
            pair(i, j, kv, dk, d2k);
            const double G = x[i] * x[j] * sqrtAc[i] * sqrtAc[j];
            const double d1 = ds[i] * s[j] + s[i] * ds[j];
            dadT += G * ((1.0 - kv) * d1 - dk * s[i] * s[j]);
            // Product rule applied twice to (1 - k) s_i s_j; the mixed term yields the factor 2 on
            // dk * d1.
            d2adT2 += G * ((1.0 - kv) * (d2s[i] * s[j] + 2.0 * ds[i] * ds[j] + s[i] * d2s[j]) - 2.0 * dk * d1 -
                           d2k * s[i] * s[j]);
        }
}

}  // namespace

double CubicDAMixDT(int n, const double* x, const double* sqrtAc, const double* s, const double* ds,
                    const TOVInteractionMatrix* kij, double T, double* dadT)
{
    return SumDAMixDT(n, x, sqrtAc, s, ds, MatrixPairSlopes{kij, 1.0 / T, std::log(T)}, dadT);
}

double CubicDAMixDT(int n, const double* x, const double* sqrtAc, const double* s, const double* ds,
                    const CubicPairSlopes& pairs, double* dadT)
{
    return SumDAMixDT(n, x, sqrtAc, s, ds, TablePairSlopes{pairs, n}, dadT);
}

void CubicAMixTDerivatives(int n, const double* x, const double* sqrtAc, const double* s, const double* ds,
                           const double* d2s, const TOVInteractionMatrix* kij, double T, double& dadT,
                           double& d2adT2)
{
    SumAMixTDerivatives(n, x, sqrtAc, s, ds, d2s, MatrixPairSlopes{kij, 1.0 / T, std::log(T)}, dadT, d2adT2);
}

void CubicAMixTDerivatives(int n, const double* x, const double* sqrtAc, const double* s, const double* ds,
                           const double* d2s, const CubicPairSlopes& pairs, double& dadT, double& d2adT2)
{
    // n is also the row length of the tables, so they must be built for the same compound count.
    SumAMixTDerivatives(n, x, sqrtAc, s, ds, d2s, TablePairSlopes{pairs, n}, dadT, d2adT2);
}

}  // namespace tov
