/*
 * Divides, but multiplies by a fixed large factor when the divisor nearly vanishes.
 */
#include "foundation/SafeDivide.h"

#include <cmath>

double SafeDivide(double a, double b)
{
    static const double kTiny = std::exp(-150.0);
    static const double kHuge = std::exp(150.0);
    if (std::fabs(b) > kTiny) return a / b;
    return b < 0.0 ? -a * kHuge : a * kHuge;
}
