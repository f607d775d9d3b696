/*
 * Guards powers, logarithms and allocation sizes against arguments that would overflow or leave
 * the domain, by testing first and then returning a substitute or throwing.
 */
#include "foundation/numerics/SafeMath.h"

#include <cmath>
#include <limits>
#include <new>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"

double SafePow(double base, double power)
{
    if (base <= 0.0) return 0.0;
    // For powers of 0 or more this branch stays below 100^20 = 1e40.
    if (base < 100.0 && power < 20.0) return std::pow(base, power);
    return BoundedExp(power * std::log(base));
}

double SafeLog(double x)
{
    if (x < kTinyNumber) return -150.0;
    return std::log(x);
}

double SafeLog10(double x)
{
    if (x < kTinyNumber) return -150.0 / std::log(10.0);
    return std::log10(x);
}

namespace tov {

std::size_t CheckedByteCount(long long a, long long b, std::size_t elementSize)
{
    if (a <= 0 || b <= 0 || elementSize == 0) return 0;
    // The largest block new may be asked for; anything beyond is refused
    // rather than wrapped to a small size.
    const auto limit = static_cast<unsigned long long>(std::numeric_limits<std::ptrdiff_t>::max());
    const auto ua = static_cast<unsigned long long>(a);
    const auto ub = static_cast<unsigned long long>(b);
    // Dividing the limit keeps the test itself from overflowing: the product is formed only once
    // it is known to fit.
    if (ua > limit / ub) throw std::bad_alloc();
    const unsigned long long elements = ua * ub;
    if (elements > limit / elementSize) throw std::bad_alloc();
    return static_cast<std::size_t>(elements * elementSize);
}

}  // namespace tov
