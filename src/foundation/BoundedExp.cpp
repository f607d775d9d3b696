#include "foundation/BoundedExp.h"

#include <cmath>

double BoundedExpTail(double x)
{
    const double ax = std::fabs(x);
    if (ax <= 100.0) return x == 0.0 ? 1.0 : std::exp(x);
    if (ax >= 1100.0) return x > 0.0 ? std::exp(120.0) : std::exp(-120.0);
    // The two pieces meet exp(x) at |x| = 100 and the saturation at 1100.
    return x > 0.0 ? std::exp(98.0 + 0.02 * x) : std::exp(0.02 * x - 98.0);
}
