#include "foundation/numerics/SafeMath.h"

#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"

double SafePow(double base, double power)
{
    if (base <= 0.0) return 0.0;
    if (base < 100.0 && power < 20.0) return std::pow(base, power);
    return BoundedExp(power * std::log(base));
}

double SafeLog(double x)
{
    if (x < kTinyNumber) return -150.0;
    return std::log(x);
}
