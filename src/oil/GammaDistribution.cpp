/*
 * Splits a fraction into cuts along a gamma distribution of molecular weight and supplies the
 * gamma functions for such work. SplitByGammaDistribution evaluates GammaCutPair at both bounds of
 * a cut and takes differences, and GammaCutPair scales its series with GammaFunction.
 * SolveSGCharacterizationFactor takes molecular weights and mole fractions in the form the split
 * fills. Separately, UpperIncompleteGammaQ chooses between a series and a continued fraction, both
 * scaled through LnGamma. Numerical failure is reported as false or kUndefinedValue, or through a
 * settled flag.
 */
#include "oil/GammaDistribution.h"

#include <cmath>

#include "foundation/Constants.h"

namespace {

// Upper molecular weight of the last cut of a split.
constexpr double kLastCutBound = 10000.0;
constexpr int kIncompleteGammaSteps = 100;
constexpr double kIncompleteGammaTolerance = 3e-7;

}  // namespace

double GammaFunction(double x)
{
    static constexpr double b[8] = {-0.577191652, 0.988205891, -0.897056937, 0.918206857,
                                    -0.756704078, 0.482199394, -0.193527818, 0.035868343};
    // The polynomial serves arguments from 1 to 2, so larger ones are reduced by Gamma(z) = (z -
    // 1) Gamma(z - 1): 3.5 becomes 1.5 with f = 2.5 * 1.5 = 3.75. Below 1 the argument is raised
    // by one and the result divided by x, so x must be positive.
    double z = x < 1.0 ? x + 1.0 : x;
    double f = 1.0;
    while (z >= 2.0) {
        f *= z - 1.0;
        z -= 1.0;
    }
    const double u = z - 1.0;
    double g = 1.0;
    double uk = 1.0;
    for (double bk : b) {
        uk *= u;
        g += bk * uk;
    }
    const double result = g * f;
    return x < 1.0 ? result / x : result;
}

double LnGamma(double x)
{
    // Lanczos series for positive x; staying in logarithms avoids the overflow Gamma itself would
    // meet at large x.
    const double y = x - 1.0;
    const double w = y + 5.5;
    const double series = 1.0 + 76.18009173 / (y + 1.0) - 86.50532033 / (y + 2.0) + 24.01409822 / (y + 3.0) -
                          1.231739516 / (y + 4.0) + 0.00120858003 / (y + 5.0) - 5.36382e-06 / (y + 6.0);
    return std::log(2.50662827465 * series) - (w - (y + 0.5) * std::log(w));
}

bool GammaCutPair(double alpha, double eta, double beta, double bound, double& p0, double& p1)
{
    p0 = 0.0;
    p1 = 0.0;
    if (eta > bound) return false;
    const double y = (bound - eta) / beta;
    const double u = std::pow(y, alpha) * std::exp(-y) / GammaFunction(alpha);
    double t = 1.0 / alpha;
    double s = t;
    bool settled = false;
    for (int n = 1; n <= 9999; ++n) {
        t = t * y / (alpha + n);
        s += t;
        if (std::fabs(t) < 1e-16) {
            settled = true;
            break;
        }
    }
    // p0 is the share of the distribution below bound. p1 is the same share for alpha + 1,
    // obtained by dropping the first series term, and carries the molecular-weight moment. With
    // alpha = 1 and y = 1 they are 0.632 and 0.264.
    p0 = s * u;
    p1 = u * (s - 1.0 / alpha);
    return settled;
}

bool SplitByGammaDistribution(double* cutMolecularWeights, double* cutMoleFractions, double alpha, double eta,
                              double meanMolecularWeight, double step, int cutCount)
{
    if (cutCount <= 0) return true;
    if (cutMolecularWeights == nullptr || cutMoleFractions == nullptr) return false;
    // Chosen so that eta + alpha * beta equals the mean: a mean of 200 with eta 90 and alpha 1
    // gives 110.
    const double beta = (meanMolecularWeight - eta) / alpha;
    for (int i = 0; i < cutCount; ++i) {
        cutMolecularWeights[i] = kUndefinedValue;
        cutMoleFractions[i] = kUndefinedValue;
    }
    bool allSettled = true;
    double lower = eta;
    for (int i = 0; i < cutCount; ++i) {
        // The last cut takes the whole remaining tail. With eta 90, step 14 and three cuts, the
        // ranges are 90-104, 104-118 and 118-10000.
        const double upper = i == cutCount - 1 ? kLastCutBound : lower + step;
        double p0Lower = 0.0, p1Lower = 0.0, p0Upper = 0.0, p1Upper = 0.0;
        if (!GammaCutPair(alpha, eta, beta, lower, p0Lower, p1Lower)) allSettled = false;
        if (!GammaCutPair(alpha, eta, beta, upper, p0Upper, p1Upper)) allSettled = false;
        const double z = p0Upper - p0Lower;
        // Written negated so that NaN is refused as well as an empty or reversed cut. Cuts from
        // this one on keep kUndefinedValue, while an unsettled series lets the loop finish and
        // only turns the result false.
        if (!(z >= 1e-12)) return false;
        cutMoleFractions[i] = z;
        cutMolecularWeights[i] = eta + alpha * beta * (p1Upper - p1Lower) / (z + 1e-38);
        lower = upper;
    }
    return allSettled;
}

double SolveSGCharacterizationFactor(double targetSpecificGravity, double meanMolecularWeight,
                                     const double* cutMolecularWeights, const double* cutMoleFractions,
                                     int cutCount)
{
    if (cutCount <= 0 || cutMolecularWeights == nullptr || cutMoleFractions == nullptr) return kUndefinedValue;
    auto residual = [&](double c) {
        double sum = 0.0;
        for (int i = 0; i < cutCount; ++i) {
            const double m = cutMolecularWeights[i];
            // Below 66 the power would have a negative base and give NaN, so such cuts take the
            // constant term alone.
            const double t = m >= 66.0 ? std::pow(m - 66.0, 0.13) : 0.0;
            sum += cutMoleFractions[i] * m / (0.2855 + c * t);
        }
        return targetSpecificGravity - meanMolecularWeight / sum;
    };
    constexpr double kStep = 0.001;
    double cf = 0.27;
    for (int iteration = 0; iteration < 500; ++iteration) {
        const double f = residual(cf);
        const double slope = (residual(cf + kStep) - f) / kStep;
        const double next = cf - f / slope;
        // If no cut lies above 66, the residual does not depend on c, the slope is zero and the
        // iteration ends here.
        if (!std::isfinite(next)) return kUndefinedValue;
        if (std::fabs(next - cf) < 1e-6) return cf;
        cf = next;
    }
    return kUndefinedValue;
}

double IncompleteGammaSeries(double a, double x, bool& settled)
{
    settled = true;
    if (x == 0.0) return 0.0;
    settled = false;
    double d = 1.0 / a;
    double s = d;
    for (int n = 1; n <= kIncompleteGammaSteps; ++n) {
        d = d * x / (a + n);
        s += d;
        if (std::fabs(d) < kIncompleteGammaTolerance * std::fabs(s)) {
            settled = true;
            break;
        }
    }
    return s * std::exp(a * std::log(x) - x - LnGamma(a));
}

double IncompleteGammaContinuedFraction(double a, double x, bool& settled)
{
    settled = false;
    double a0 = 1.0, a1 = x, b0 = 0.0, b1 = 1.0, f = 1.0, gOld = 0.0, g = 0.0;
    for (int n = 1; n <= kIncompleteGammaSteps; ++n) {
        // Dividing by a1 through f leaves the ratio b1 / a1 unchanged while keeping the terms from
        // overflowing.
        a0 = (a1 + (n - a) * a0) * f;
        b0 = (b1 + (n - a) * b0) * f;
        a1 = x * a0 + n * f * a1;
        b1 = x * b0 + n * f * b1;
        if (a1 != 0.0) {
            f = 1.0 / a1;
            g = b1 * f;
            if (std::fabs((g - gOld) / g) < kIncompleteGammaTolerance) {
                settled = true;
                break;
            }
            gOld = g;
        }
    }
    return g * std::exp(a * std::log(x) - x - LnGamma(a));
}

double UpperIncompleteGammaQ(double a, double x)
{
    if (!(x >= 0.0) || !(a > 0.0)) return kUndefinedValue;
    bool settled = false;
    // The series converges quickly for small x and yields the lower part, hence the subtraction
    // from 1; the continued fraction gives the upper part directly. With a = 2, x = 1 takes the
    // series and x = 5 the fraction.
    const double q = x < a + 1.0 ? 1.0 - IncompleteGammaSeries(a, x, settled)
                                 : IncompleteGammaContinuedFraction(a, x, settled);
    return settled ? q : kUndefinedValue;
}
