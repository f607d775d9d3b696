#include "models/pengrobinson/CubicMixingSums.h"

#include <cmath>

#include "properties/framework/TOVInteractionMatrix.h"

namespace {

// k0, k1, k2 of pair (i, j); zeros outside the matrix.
void PairPanes(const TOVInteractionMatrix* kij, int i, int j, double (&k)[3])
{
    k[0] = k[1] = k[2] = 0.0;
    if (kij == nullptr || i < 0 || j < 0) return;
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
    for (int i = 0; i < n; ++i) sum += x[i] * sqrtAc[i] * s[i] * smix[i];
    return sum;
}

double CubicPairKij(const TOVInteractionMatrix* kij, int i, int j, double T)
{
    double k[3];
    PairPanes(kij, i, j, k);
    return k[0] + k[1] / T + k[2] * std::log(T);
}

double CubicBMixSum(int n, const double* x, const double* b)
{
    if (x == nullptr || b == nullptr) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += x[i] * b[i];
    return sum;
}

double CubicDAMixDT(int n, const double* x, const double* sqrtAc, const double* s, const double* ds,
                    const TOVInteractionMatrix* kij, double T, double* dadT)
{
    if (x == nullptr || sqrtAc == nullptr || s == nullptr || ds == nullptr) return 0.0;
    const double invT = 1.0 / T;
    const double lnT = std::log(T);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double k[3];
            PairPanes(kij, i, j, k);
            const double kv = k[0] + k[1] * invT + k[2] * lnT;
            const double dk = k[2] * invT - k[1] * invT * invT;
            sum += x[i] * x[j] * sqrtAc[i] * sqrtAc[j] * ((1.0 - kv) * (ds[i] * s[j] + s[i] * ds[j]) - dk * s[i] * s[j]);
        }
        if (dadT != nullptr) dadT[i] = 2.0 * sqrtAc[i] * sqrtAc[i] * s[i] * ds[i];
    }
    return sum;
}

void CubicAMixTDerivatives(int n, const double* x, const double* sqrtAc, const double* s, const double* ds,
                           const double* d2s, const TOVInteractionMatrix* kij, double T, double& dadT,
                           double& d2adT2)
{
    dadT = d2adT2 = 0.0;
    if (x == nullptr || sqrtAc == nullptr || s == nullptr || ds == nullptr || d2s == nullptr) return;
    const double invT = 1.0 / T;
    const double lnT = std::log(T);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double k[3];
            PairPanes(kij, i, j, k);
            const double kv = k[0] + k[1] * invT + k[2] * lnT;
            const double dk = -k[1] * invT * invT + k[2] * invT;
            const double d2k = 2.0 * k[1] * invT * invT * invT - k[2] * invT * invT;
            const double G = x[i] * x[j] * sqrtAc[i] * sqrtAc[j];
            const double d1 = ds[i] * s[j] + s[i] * ds[j];
            dadT += G * ((1.0 - kv) * d1 - dk * s[i] * s[j]);
            d2adT2 += G * ((1.0 - kv) * (d2s[i] * s[j] + 2.0 * ds[i] * ds[j] + s[i] * d2s[j]) - 2.0 * dk * d1 -
                           d2k * s[i] * s[j]);
        }
}

}  // namespace tov
