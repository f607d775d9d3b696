/*
 * Computes a vapour pressure correlation from logarithm and power terms; Tr must be positive.
 */
#include "compounds/LeeKeslerVaporPressure.h"

#include <cmath>

// Coefficients of the Lee-Kesler (1975) simple-fluid and deviation functions.
double LeeKeslerLnReducedVaporPressure(double Tr, double omega)
{
    const double lnTr = std::log(Tr);
    const double Tr6 = std::pow(Tr, 6.0);
    const double f0 = 5.92714 - 6.09648 / Tr - 1.28862 * lnTr + 0.169347 * Tr6;
    const double f1 = 15.2518 - 15.6875 / Tr - 13.4721 * lnTr + 0.43577 * Tr6;
    // At Tr = 1 both parts almost vanish (f0 = 0.000007, f1 = 0.00007), so the pressure comes out
    // close to Pc.
    return f0 + omega * f1;
}
