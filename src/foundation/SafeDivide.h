#pragma once
// Division that never overflows to infinity: the flashes and the model
// classes divide by quantities that may vanish (slopes, derivatives, heat
// capacities).
#include <cmath>

#include "foundation/Constants.h"

// a / b when |b| > exp(-150); otherwise a * exp(150), negated when b < 0.
// Inline: the speciation searches divide with it in their inner passes.
inline double SafeDivide(double a, double b)
{
    if (std::fabs(b) > kTinyNumber) return a / b;
    return b < 0.0 ? -a * kHugeNumber : a * kHugeNumber;
}

namespace tov {
using ::SafeDivide;
}  // namespace tov
