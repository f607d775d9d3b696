/*
 * Evaluates a liquid's enthalpy integral in nested form, switching from the polynomial to its
 * tangent below tLow.
 */
#include "models/LiquidHeatIntegral.h"

namespace liquid_heat_integral {

double Cubic(const double l[4], double T) { return T * (l[0] + T * (l[1] + T * (l[2] + T * l[3]))); }

}  // namespace liquid_heat_integral

double LiquidHeatIntegral(const double l[4], double tLow, double T)
{
    using liquid_heat_integral::Cubic;
    // The negated test sends a NaN in either temperature to the cubic.
    if (!(T < tLow)) return Cubic(l, T);
    const double cp = l[0] + tLow * (2.0 * l[1] + tLow * (3.0 * l[2] + tLow * 4.0 * l[3]));
    return Cubic(l, tLow) + cp * (T - tLow);
}
