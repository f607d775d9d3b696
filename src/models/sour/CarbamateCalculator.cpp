/*
 * Finds how much carbamate a feed forms and turns what is left into ln phi terms.
 * SolveCarbamateEquilibrium brackets the extent, lets the Brent search drive CarbamateCalculator
 * to zero and fills the leftovers and heat terms; UreaLnFugCoefTerms builds on that result.
 * Whether a root was found travels through success, not through the return value.
 */
#include "models/sour/CarbamateCalculator.h"

#include <cmath>

#include "foundation/SafeDivide.h"
#include "foundation/numerics/FindRootBrent.h"
#include "foundation/numerics/SafeMath.h"
#include "models/water/WaterAuxiliary.h"

// Three moles become one, so the fractions are taken over basis - 2 xi. A negative result means
// the extent is still too small, a positive one that it is too large.
double CarbamateCalculator::Evaluate(double xi)
{
    const double N = basis_ - 2.0 * xi;
    const double ammonia = SafeDivide(xNH3_ - 2.0 * xi, N);
    const double carbonDioxide = SafeDivide(xCO2_ - xi, N);
    const double quotient = SafeDivide(SafeDivide(xi, N), ammonia * ammonia * carbonDioxide);
    return SafeLog(SafeDivide(quotient, K_));
}

bool SolveCarbamateEquilibrium(bool* success, double& xNH3Left, double& xCO2Left, double& xWOut, double& total,
                               double& termA, double& termB, double T, double xW, double xNH3, double xCO2,
                               double& extent)
{
    const double rest = 1.0 - xW - xNH3 - xCO2;
    const double K = std::exp(8519.56 / T - 13.992);
    CarbamateCalculator calculator(1.0, xNH3, xCO2, xW, K);
    const double limit = xNH3 / 2.0 <= xCO2 ? xNH3 / 2.0 : xCO2;
    // Both ends stay just inside the limits, where no carbamate or no reactant would be left and
    // the quotient has no usable logarithm. With xNH3 0.2 and xCO2 0.3 the limit is 0.1, and upper
    // leaves 2e-7 of NH3.
    const double lower = 1e-12, upper = limit - 1e-6 * limit;
    // The quotient rises with the extent. Where it stays on one side of K
    // over the whole bracket the equilibrium lies beyond that end, and the
    // end is the extent: the midpoint would jump by half the limit there.
    double xi = 0.0;
    if (upper > lower && calculator.Evaluate(upper) < 0.0) {
        xi = upper;
        if (success != nullptr) *success = false;
    } else if (upper > lower && calculator.Evaluate(lower) > 0.0) {
        xi = lower;
        if (success != nullptr) *success = false;
    } else {
        xi = FindRootBrent(lower, upper, 1e-12, success, calculator);
    }
    xNH3Left = xNH3 - 2.0 * xi;
    xCO2Left = xCO2 - xi;
    xWOut = xW;
    extent = xi;
    total = xW + (xNH3 - 2.0 * xi) + (xCO2 - xi) + xi + rest;
    termA = CarbamateTermA(T);
    termB = CarbamateTermB(T);
    return true;
}

double CarbamateTermPolynomial(double T)
{
    // The line is anchored at 393.15 K, five kelvin below where it takes over.
    if (T >= 398.15) return 152.39952 * (T - 393.15) + 24162.110098582983;
    return 0.598255 * T * T - 0.00046732 * T * T * T - 101.514 * T;
}

double CarbamateTermA(double T)
{
    const double reference = CarbamateTermPolynomial(298.15);
    // From 423.15 K on the term steps up by 14967.4525 and then follows its own slope.
    if (T >= 423.15) return 146.95317 * (T - 423.15) + CarbamateTermPolynomial(423.15) - reference + 14967.4525;
    return CarbamateTermPolynomial(T) - reference;
}

double CarbamateTermB(double T)
{
    if (T >= 405.85) return 121.4172 * (T - 405.85) + 13395.127632500002;
    // The constant makes the term zero at 298.15 K, the same reference CarbamateTermA subtracts:
    // 1436.55 + 2600.13 - 4036.69 is about 0.
    return 4.818225 * T + 0.02925 * T * T - 4036.6863918749996;
}

bool UreaLnFugCoefTerms(bool* success, double& lnPhiNH3, double& lnPhiCO2, double T, double P, double xW,
                        double xNH3, double xCO2, double& lnPhiW)
{
    double ammonia, carbonDioxide, water, total, termA, termB, xi;
    if (!SolveCarbamateEquilibrium(success, ammonia, carbonDioxide, water, total, termA, termB, T, xW, xNH3, xCO2,
                                   xi))
        return false;
    const double lnHCO2 = 21.927 - 4129.1 / T;
    double lnHNH3 = 59.655 - 4261.5 / T - 6.9048 * std::log(T) + 1.0017e-05 * T * T;
    // The line between 320 and 330 K bridges two levels of the correlation: it gives 7.278 at 320
    // K against 7.284 with the 0.25 taken off, and 7.784 at 330 K against 7.791 without.
    if (T < 320.0)
        lnHNH3 -= 0.25;
    else if (T <= 330.0)
        lnHNH3 = 0.0506 * T - 8.9136;
    const double lnPw = SafeLog(WaterVapourPressure(T));
    const double lnP = SafeLog(P);
    const double yNH3 = SafeDivide(ammonia, total), yCO2 = SafeDivide(carbonDioxide, total);
    const double yW = SafeDivide(xW, total);
    // Dividing by the feed fraction refers ln phi to the composition the caller passed in, not to
    // the reacted one.
    lnPhiNH3 = SafeLog(yNH3) + lnHNH3 - SafeLog(xNH3) - lnP;
    lnPhiCO2 = SafeLog(yCO2) + lnHCO2 - SafeLog(xCO2) - lnP;
    // Without water yW / xW would be 0 / 0, so the pure-water terms stand alone.
    lnPhiW = xW > 1e-38 ? SafeLog(yW) + lnPw - SafeLog(xW) - lnP : lnPw - lnP;
    return true;
}
