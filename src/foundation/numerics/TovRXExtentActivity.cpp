/*
 * Evaluates one reaction's mass-action residual at a trial extent and derives extent limits from
 * the amounts.
 */
#include "foundation/numerics/TovRXExtentActivity.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTiny = 1e-38;

}  // namespace

double TovRXExtentActivity::Evaluate(double xi)
{
    const int n = static_cast<int>(compoundCount);
    if (n <= 0) return -lnK;
    double sumNu = 0.0;
    for (int i = 0; i < n; ++i) sumNu += nu[i];
    const double D = std::max(total + xi * sumNu, kTiny);
    double f = 0.0;
    for (int i = 0; i < n; ++i) {
        if (nu[i] == 0.0) continue;
        double y = (amounts[i] + nu[i] * xi) / D;
        // Keeps the logarithm finite for exhausted species; the negated test also catches NaN.
        if (!(y > kTiny)) y = kTiny;
        f += nu[i] * (std::log(y) + lnGamma[i]);
    }
    return f - lnK;
}

void ComputeReactionExtentLimits(TovRXExtentActivity& f)
{
    f.lower = 1e38;
    f.upper = 1e38;
    const int n = static_cast<int>(f.compoundCount);
    for (int i = 0; i < n; ++i) {
        // kTiny keeps the quotient defined for a zero coefficient, which neither branch uses.
        // Amount 2 with coefficient -1 gives an upper limit of 2.
        const double c = -f.amounts[i] / (f.nu[i] + kTiny);
        if (f.nu[i] > 0.0)
            f.lower = std::min(f.lower, c);
        else if (f.nu[i] < 0.0)
            f.upper = std::min(f.upper, c);
    }
}
