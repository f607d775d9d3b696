/*
 * Sums an ideal-gas Helmholtz function, or one of its first two tau derivatives, over log, power
 * and exponential terms, keeping the last result for each kind; the heat capacity follows from the
 * second derivative.
 */
#include "models/referencefluids/PurePH0.h"

#include <cmath>

double PurePH0::IdealPhiReduced(int kind, int, double T, double rho)
{
    if (kind < 0 || kind > 2) return 0.0;
    Cache& slot = cache_[kind];
    // The key is only T and rho, so coefficients and reducing values must be set before the first
    // call.
    if (T == slot.T && rho == slot.rho) return slot.value;
    const double tau = T != 0.0 ? Tred / T : 0.0;
    const double delta = rhored != 0.0 ? rho / rhored : 0.0;
    double sum = 0.0;
    int k = 0;
    const int total = logTerms + powerTerms + planckTerms;
    if (total > kMaxTerms || tau <= 0.0) return 0.0;
    if (kind == 0 && delta > 0.0) sum = std::log(delta);
    for (int i = 0; i < logTerms; ++i, ++k)
        sum += kind == 0 ? a[k] * t[k] * std::log(tau) : (kind == 1 ? a[k] * t[k] : -a[k] * t[k]);
    for (int i = 0; i < powerTerms; ++i, ++k) {
        const double p = std::pow(tau, t[k]);
        sum += kind == 0 ? a[k] * p : (kind == 1 ? a[k] * t[k] * p : a[k] * t[k] * (t[k] - 1.0) * p);
    }
    for (int i = 0; i < planckTerms; ++i, ++k) {
        const double ex = std::exp(t[k] * tau);
        if (kind == 0)
            sum += a[k] * std::log(1.0 - ex);
        else if (kind == 1)
            sum -= a[k] * t[k] * tau * ex / (1.0 - ex);
        else
            sum -= a[k] * t[k] * t[k] * tau * tau * ex / ((1.0 - ex) * (1.0 - ex));
    }
    slot = {T, rho, sum};
    return sum;
}

// With a single log term whose a*t is 1.5, kind 2 gives -1.5 and Cp is 2.5 R.
double PurePH0::IdealCp(double T) { return 8.314472 * (1.0 - IdealPhiReduced(2, 0, T, 0.0)); }
