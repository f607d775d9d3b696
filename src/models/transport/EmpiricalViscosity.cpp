/*
 * Computes pure-compound liquid and gas viscosities and mixes the gas ones. The liquid
 * correlations return ln mu, so a caller has to exponentiate them, whereas the gas functions
 * return mu itself. GasMixtureViscosity takes pure values already evaluated at T and applies
 * DenseGasViscosityFactor last, to the finished mixture value. The functions keep no state.
 */
#include "models/transport/EmpiricalViscosity.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/numerics/SafeMath.h"

namespace tov {

const char* GlycolCas(int kind)
{
    static const char* const cas[kGlycolKindCount] = {"107-21-1", "111-46-6", "112-27-6"};
    return kind >= 0 && kind < kGlycolKindCount ? cas[kind] : "";
}

double LiquidLnViscosity(double A, double B, double C, double D, double T, double Tc)
{
    const double t = Tc < T ? Tc : T;
    return A + B / t + C * t + D * t * t;
}

double GlycolLnViscosity(int kind, double T)
{
    switch (kind) {
        case kEthyleneGlycol:
            return 21376.7 / T - 29.9501 - 6975370.0 / (T * T) + 8.63374e8 / (T * T * T);
        case kDiethyleneGlycol:
            return 1257460.0 / (T * T) - 4068.54 / T - 4.07391;
        case kTriethyleneGlycol:
            return 1085830.0 / (T * T) - 2998.25 / T - 5.45857;
        // Zero is ln 1, so an unknown kind exponentiates to a viscosity of 1 rather than to an
        // error.
        default:
            return 0.0;
    }
}

double GasViscosity(double A, double B, double C, double Tmax, double T)
{
    double mu;
    // With A = 0, B = 1, C = 0.5 and Tmax = 10, the value at Tmax is 60 and the slope 11, so T =
    // 12 gives 82.
    if (T <= Tmax)
        mu = A + B * T + C * T * T;
    else
        mu = (A + B * Tmax + C * Tmax * Tmax) + (B + 2.0 * C * Tmax) * (T - Tmax);
    return mu > 1e-38 ? mu : 1e-38;
}

double DenseGasViscosityFactor(double Tr, double Pr)
{
    const double a = (0.0019824 / Tr) * BoundedExp(5.2683 * SafePow(Tr, -0.5767));
    const double b = a * (1.6552 * Tr - 1.276);
    // The steep negative powers of Tr explode at low Tr; capping the exponent at 87.498 holds the
    // exponential near 1e38.
    const double c = (0.1319 / Tr) * BoundedExp(std::min(3.7035 * SafePow(Tr, -79.8678), 87.49823353));
    const double d = (2.9496 / Tr) * BoundedExp(std::min(2.919 * SafePow(Tr, -16.6169), 87.49823353));
    const double Z = 1.0 + a * SafePow(Pr, 1.5) / (b * Pr + 1.0 / (1.0 + c * SafePow(Pr, d)));
    return Z > 1.0 ? Z : 1.0;
}

double GasMixtureViscosity(int n, const double* x, const double* mu, const double* M, const double* Tc,
                           const double* Pc, double T, double P, bool denseGas)
{
    double Tcm = 0.0, Pcm = 0.0, mix = 0.0;
    for (int i = 0; i < n; ++i) {
        if (x[i] < 1e-38) continue;
        Tcm += x[i] * Tc[i];
        Pcm += x[i] * Pc[i];
        double denominator = 0.0;
        for (int j = 0; j < n; ++j) {
            if (x[j] < 1e-38) continue;
            // For j = i the root is 2 and the term is x[i] * 4 / sqrt(16) = x[i], so a pure gas
            // returns its own mu.
            const double root = 1.0 + SafeSqrt(mu[i] / mu[j]) * SafeSqrt(SafeSqrt(M[j] / M[i]));
            denominator += x[j] * root * root / SafeSqrt(8.0 * (1.0 + M[i] / M[j]));
        }
        mix += x[i] * mu[i] / denominator;
    }
    if (!denseGas) return mix;
    // Divides by the mole-fraction averages, so the dense path needs at least one compound present
    // with non-zero critical constants.
    return DenseGasViscosityFactor(T / Tcm, P / Pcm) * mix;
}

}  // namespace tov
