#pragma once
// Division that never overflows to infinity: the flashes and the model
// classes divide by quantities that may vanish (slopes, derivatives, heat
// capacities).

// a / b when |b| > exp(-150); otherwise a * exp(150), negated when b < 0.
double SafeDivide(double a, double b);

namespace tov {
using ::SafeDivide;
}  // namespace tov
