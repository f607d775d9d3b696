#pragma once
// Power, logarithm and square root that never overflow, fail or give NaN on
// out-of-domain arguments; used by correlations and models throughout.
#include <cmath>
#include <cstddef>

// 0 when base <= 0; pow(base, power) when base < 100 and power < 20;
// otherwise BoundedExp(power * ln base), so huge results are damped.
double SafePow(double base, double power);

// -150 when x < e^-150 (zero and negative included); otherwise ln x.
double SafeLog(double x);

// -150 / ln 10 when x < e^-150; otherwise log10 x.
double SafeLog10(double x);

// sqrt(x), or 0 when x is negative. Inline: it sits in the cubic kernels.
inline double SafeSqrt(double x)
{
    return x < 0.0 ? 0.0 : std::sqrt(x);
}

namespace tov {
// a * b * elementSize as a byte count; std::bad_alloc when it exceeds what one
// allocation can hold (negative factors count as 0).
std::size_t CheckedByteCount(long long a, long long b, std::size_t elementSize);
}  // namespace tov
