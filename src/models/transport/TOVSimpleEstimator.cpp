/*
 * Closed-form estimates that share one pattern: AnyMissing turns away marked inputs before any
 * arithmetic, the correlation is evaluated with its unit conversions inline, and Finite catches a
 * division or power that came out infinite or NaN. No state is kept, so calls are independent of
 * each other.
 */
#include "models/transport/TOVSimpleEstimator.h"

#include <cmath>

bool TOVSimpleEstimator::AnyMissing(std::initializer_list<double> inputs)
{
    for (double v : inputs)
        if (v == kMissing) return true;
    return false;
}

double TOVSimpleEstimator::Finite(double value)
{
    return std::isfinite(value) ? value : kMissing;
}

double TovStielThodosGasViscosity::Evaluate(double T, double M, double Tc, double Pc) const
{
    if (AnyMissing({T, M, Tc, Pc})) return kMissing;
    const double Tr = T / Tc;
    const double reduced =
        4.61 * std::pow(Tr, 0.618) - 2.04 * std::exp(-0.449 * Tr) + 1.94 * std::exp(-4.058 * Tr) + 0.1;
    const double xi = std::pow(Tc, 1.0 / 6.0) * std::pow(M, -0.5) * std::pow(Pc / 101.325, -2.0 / 3.0);
    return Finite(reduced / xi * 1e-7);
}

double TovBrockBirdSurfaceTension::Evaluate(double T, double Tb, double Tc, double Pc) const
{
    if (AnyMissing({T, Tb, Tc, Pc})) return kMissing;
    // Above Tc the base 1 - T/Tc is negative and its 11/9 power is NaN, which Finite would report
    // as missing; the early return gives 0 instead.
    if (T / Tc >= 0.99999) return 0.0;
    const double Tbr = Tb / Tc;
    const double q = (1.0 + Tbr * std::log(Pc / 101.325) / (1.0 - Tbr)) * 0.9076 * 0.132 - 0.279;
    return Finite(std::cbrt(Tc) * std::pow(Pc / 100.0, 2.0 / 3.0) * q * std::pow(1.0 - T / Tc, 11.0 / 9.0) / 1000.0);
}

double TovAPIp12A1p2::Evaluate(double T, double n, double C, double density, double M, double Tc) const
{
    if (AnyMissing({T, n, C, density, M, Tc})) return kMissing;
    if (T / Tc >= 0.99999) return 0.0;
    // Reference state 528 R (293.3 K).
    const double Tx = 528.0 / (1.8 * Tc);
    // Tx is below 1 only for Tc above about 293.3 K; for lighter compounds 1 - Tx is not positive,
    // so g stays 1.
    const double g =
        Tx < 1.0 ? (3.0 + 20.0 * std::pow(1.0 - T / Tc, 2.0 / 3.0)) / (3.0 + 20.0 * std::pow(1.0 - Tx, 2.0 / 3.0))
                 : 1.0;
    // Molar volume in ft3/lbmol, result from Btu/(h ft F) to W/(m K).
    return Finite(std::pow(M, n) * C * g / ((M / density) / 0.062427961) * 1.731);
}

double TovAPIp12B1p5::Evaluate(double T, double M, double Tc, double Pc, double idealGasCp) const
{
    if (AnyMissing({T, M, Tc, Pc, idealGasCp})) return kMissing;
    const double base = 14.52 * T / Tc - 5.14;
    // Below T/Tc = 5.14/14.52, about 0.354, base is negative and its 2/3 power would be NaN.
    const double h = base < 0.0 ? 1.0 : std::pow(base, 2.0 / 3.0);
    const double denominator = std::pow(101.325 / Pc, 2.0 / 3.0) * std::sqrt(M) * std::pow(1.8 * Tc, 1.0 / 6.0);
    return Finite((idealGasCp / 4.1865) * 0.000267 * h / denominator * 1.731);
}
