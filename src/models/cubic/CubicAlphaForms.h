#pragma once
// The fitted sqrt(alpha) forms of the light and polar compounds that the
// cubic families share: the polynomial s = 1 + c1 g + c2 g^2 + c3 g^3 in
// g = 1 - sqrt(Tr), and above Tc its continuation
// s = exp(q (1 - Tr^e)) with p = c1/2, e = -1 - p and q = -p/(1 + p), equal in
// value and slope at Tr = 1. Each with its exact first and second T derivatives.
#include <cmath>

namespace tov {

inline double PolynomialSqrtAlpha(double c1, double c2, double c3, double Tr)
{
    const double g = 1.0 - std::sqrt(Tr);
    return 1.0 + g * (c1 + g * (c2 + g * c3));
}

inline void PolynomialSqrtAlphaDerivatives(double c1, double c2, double c3, double T, double Tc, double& d1,
                                           double& d2)
{
    const double Tr = T / Tc;
    const double s = std::sqrt(Tr);
    const double g = 1.0 - s;
    d1 = -(c1 / 2.0 + c2 * g + 1.5 * c3 * g * g) / (Tc * s);
    d2 = (c2 / 2.0 + 1.5 * c3 * g) / (T * Tc) + (c1 / 4.0 + c2 * g / 2.0 + 0.75 * c3 * g * g) / (Tc * Tc * Tr * s);
}

inline double ExtrapolatedSqrtAlpha(double c1, double Tr)
{
    const double e = -1.0 - c1 / 2.0;
    const double q = (-c1 / 2.0) / (1.0 + c1 / 2.0);
    return std::exp(q * (1.0 - std::pow(Tr, e)));
}

inline void ExtrapolatedSqrtAlphaDerivatives(double c1, double T, double Tr, double& d1, double& d2)
{
    const double e = -1.0 - c1 / 2.0;
    const double q = (-c1 / 2.0) / (1.0 + c1 / 2.0);
    const double Tre = std::pow(Tr, e);
    const double s = std::exp(q * (1.0 - Tre));
    d1 = -s * q * e * Tre / T;
    d2 = (e - 1.0 - q * e * Tre) * d1 / T;
}

}  // namespace tov
