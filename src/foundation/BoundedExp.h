#pragma once
// An exponential that never overflows: exact up to |x| = 100, then a slowly
// growing continuation that saturates at e^120 (e^-120 for negative x).
#include <cmath>

// The continuation beyond |x| = 100 (out of line: flash iterations rarely get there).
double BoundedExpTail(double x);

// 1 for x = 0; exp(x) for |x| <= 100; exp(98 + 0.02 x) (exp(0.02 x - 98) for
// negative x) up to |x| = 1100; exp(120) or exp(-120) beyond. No failure.
// Inline: the flashes call it per compound and iteration (exp(+-0) is 1 exactly).
inline constexpr double kBoundedExpLinearRange = 100.0;  // where BoundedExp is exp
inline double BoundedExp(double x)
{
    return std::fabs(x) <= kBoundedExpLinearRange ? std::exp(x) : BoundedExpTail(x);
}
