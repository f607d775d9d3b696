/*
 * Evaluates the Redlich-Kister polynomial with its derivative, and uses the resulting activity
 * coefficients to score trial coefficients against measured pressures.
 */
#include "regression/KYRofRedlichKister.h"

#include <cmath>

#include "foundation/CLocale.h"
#include "regression/RegressionObjectives.h"

// Example: a = {1, 0.5}, degree 1, x = 0.75 give t = 0.5, s = 1.25, ds = 1, g = 0.234375, dg =
// -0.4375, lnGammaA = 0.125 and lnGammaB = 0.5625; x lnGammaA + (1 - x) lnGammaB returns g.
RedlichKisterValue RedlichKisterExpansion(const double* a, int degree, double x)
{
    const double t = 2.0 * x - 1.0;
    // S and S' by repeated multiplication; previous holds t^(k-1).
    double s = 0.0, ds = 0.0, previous = 1.0;
    if (a != nullptr && degree >= 0) {
        s = a[0];
        for (int k = 1; k <= degree; ++k) {
            // Must run before previous is multiplied: the derivative of t^k by x is 2k t^(k-1).
            ds += 2.0 * k * a[k] * previous;
            previous *= t;
            s += a[k] * previous;
        }
    }
    RedlichKisterValue v;
    v.g = x * (1.0 - x) * s;
    v.dg = (1.0 - 2.0 * x) * s + x * (1.0 - x) * ds;
    v.lnGammaA = v.g + (1.0 - x) * v.dg;
    v.lnGammaB = v.g - x * v.dg;
    return v;
}

double KYRofRedlichKister::Evaluate(const double* values)
{
    double sum = 0.0;
    for (const KYRConsistencyRecord& r : records_) {
        const RedlichKisterValue v = RedlichKisterExpansion(values, degree_, r.xa);
        G = v.g;
        dG = v.dg;
        // Calculated pressure is the sum of both partial pressures, x gamma f0 / phi, so phiA and
        // phiB must not be zero.
        const double pc = r.xa * std::exp(v.lnGammaA) * r.f0A / r.phiA + r.xb * std::exp(v.lnGammaB) * r.f0B / r.phiB;
        sum += (r.P - pc) * (r.P - pc);
    }
    WriteRegressionTrace(tov::CFormat("\nssq-RedlichKister %d %12.5e", degree_, sum));
    return sum;
}
