/*
 * Finds how far one reaction must run from its feed for the sum of nu ln x to equal ln K. The
 * caller fills feed and feedTotal, then runs ExtentBounds, because SolveExtent reads the stored
 * bounds and midpoint and does not derive them itself. Each trial extent goes through Evaluate,
 * which returns residual and slope for a Newton step and overwrites amounts, moleFractions and
 * total. Those three therefore belong to the extent evaluated last, and bisection takes over when
 * a Newton step leaves a known sign-change bracket.
 */
#include "models/amines/SpeciationReaction.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"

SpeciationReaction::SpeciationReaction(const double* coefficients, int n)
{
    // Reset comes first since ExtentBounds below starts from infiniteBound; the feed is still zero
    // then, so real bounds need another call once it is filled.
    Reset();
    Resize(n);
    deltaNu = 0.0;
    for (int i = 0; i < n; ++i) {
        nu[i] = coefficients[i];
        nuSquared[i] = coefficients[i] * coefficients[i];
        deltaNu += coefficients[i];
    }
    ExtentBounds();
}

void SpeciationReaction::Reset()
{
    stepTolerance = 1e-9;
    bracketTolerance = 1e-14;
    residualTolerance = 1e-13;
    stallResidualTolerance = 1e-10;
    infiniteBound = 1e38;
    maxIterations = 100;
    iterations = 0;
}

void SpeciationReaction::Resize(int n)
{
    // An unchanged size keeps the old contents, feed included, instead of zeroing them.
    if (allocated && n == speciesCount) return;
    speciesCount = n;
    for (auto* v : {&nu, &nuSquared, &feed, &amounts, &moleFractions}) v->assign(static_cast<size_t>(n), 0.0);
    allocated = true;
}

void SpeciationReaction::Release()
{
    for (auto* v : {&nu, &nuSquared, &feed, &amounts, &moleFractions}) {
        v->clear();
        v->shrink_to_fit();
    }
    // speciesCount keeps its value, so this flag is what makes the next Resize allocate again.
    allocated = false;
}

double SpeciationReaction::ExtentBounds()
{
    double lo = -infiniteBound, hi = infiniteBound;
    for (int i = 0; i < speciesCount; ++i) {
        // No amount feed + nu * xi may turn negative. For A -> B + C with feeds 2, 0.5 and 0, the
        // products give lo = max(-0.5, 0) = 0, the reactant gives hi = 2, and the midpoint is 1.
        if (nu[i] > 0.0) lo = std::max(lo, -feed[i] / nu[i]);
        else if (nu[i] < 0.0) hi = std::min(hi, -feed[i] / nu[i]);
    }
    // A side without species sets no limit; 0 replaces the infinite bound and keeps the midpoint
    // finite.
    if (lo == -infiniteBound) lo = 0.0;
    if (hi == infiniteBound) hi = 0.0;
    lowerBound = lo;
    upperBound = hi;
    midpoint = 0.5 * (lo + hi);
    return midpoint;
}

bool SpeciationReaction::CanProceed() const
{
    // A side without species counts as present.
    bool products = true, reactants = true;
    for (int i = 0; i < speciesCount; ++i) {
        if (nu[i] > 0.0 && !(feed[i] > 0.0)) products = false;
        if (nu[i] < 0.0 && !(feed[i] > 0.0)) reactants = false;
    }
    return products || reactants;
}

void SpeciationReaction::Evaluate(double xi, double lnK, double& f, double& derivative)
{
    total = feedTotal + deltaNu * xi;
    f = -lnK;
    derivative = -deltaNu * deltaNu / total;
    for (int i = 0; i < speciesCount; ++i) {
        amounts[i] = feed[i] + nu[i] * xi;
        moleFractions[i] = amounts[i] / total;
        // Absent or vanishing species are left out of both sums, which keeps the logarithm and the
        // division finite.
        if (nu[i] != 0.0 && moleFractions[i] >= 1e-38) {
            f += nu[i] * std::log(moleFractions[i]);
            derivative += nuSquared[i] / amounts[i];
        }
    }
}

double SpeciationReaction::SolveExtent(int pass, double lnK)
{
    const double lo = lowerBound, hi = upperBound;
    // With no room to move, the feed itself is the answer; a zero total is handled apart to avoid
    // dividing by it.
    if (lo == 0.0 && hi == 0.0) {
        total = feedTotal;
        for (int i = 0; i < speciesCount; ++i) {
            amounts[i] = feedTotal == 0.0 ? 0.0 : feed[i];
            moleFractions[i] = feedTotal == 0.0 ? 0.0 : feed[i] / feedTotal;
        }
        if (feedTotal == 0.0) total = 0.0;
        return 0.0;
    }

    const double g = std::clamp(lnK, -30.0, 30.0);
    // The first guess leans towards the favoured side: on the interval 0 to 1, ln K = 2 starts at
    // 0.865 and ln K = -2 at 0.135. The next lines pull it off the bounds, where a mole fraction
    // may be zero.
    double xi = lnK > 0.0 ? lo + (1.0 - std::exp(-g)) * (hi - lo) : hi + (1.0 - std::exp(g)) * (lo - hi);
    if (xi >= hi) xi = lo + (1.0 - 1e-9) * (hi - lo);
    else if (xi <= lo) xi = hi + (1.0 - 1e-9) * (lo - hi);
    if (pass > 0) xi = std::clamp(xi, -1e-6, 1e-6);
    if (xi < lo || xi > hi) xi = midpoint;

    // Scale for a relative residual test; 1 stands in when ln K is zero.
    const double u = lnK != 0.0 ? lnK : 1.0;
    double a = lo, b = hi, fa = 0.0;
    double best = 1e38, bestXi = xi;
    double p = xi, fp = 0.0;
    bool bracket = false;
    double lastXi = xi;
    iterations = 0;
    for (int it = 0; it < maxIterations; ++it) {
        iterations = it + 1;
        double f = 0.0, derivative = 0.0;
        Evaluate(xi, lnK, f, derivative);
        lastXi = xi;
        double s = derivative != 0.0 ? -f / derivative : 1e38;
        if (std::fabs(f) < best) {
            best = std::fabs(f);
            bestXi = xi;
        }
        if (std::fabs(s) < stepTolerance && std::fabs(f / u) < residualTolerance) break;

        const double d = s < 0.0 ? xi - a : b - xi;
        // A step longer than the room left is cut to 1/1.1 of that room, but never below a tenth
        // of itself: room 0.11 and step 0.5 give 0.1. A longer step can still overshoot, which the
        // checks below catch.
        if (std::fabs(s) > std::fabs(d) / 1.1 && std::fabs(s) > kTinyNumber)
            s *= std::max(0.1, std::min(10.0, (std::fabs(d) / 1.1) / std::fabs(s)));
        double x = xi + s;

        bool guard = false;
        if (it == 0) {
            if (x < lo) x = 0.5 * (xi + lo);
            else if (x > hi) x = 0.5 * (xi + hi);
            p = xi;
            fp = f;
        } else if (!bracket) {
            // Opposite signs at two successive points enclose the root; from here on a and b are
            // the bracket ends and fa is the residual at a.
            if (f * fp < 0.0) {
                bracket = true;
                a = std::min(p, xi);
                b = std::max(p, xi);
                fa = a == xi ? f : fp;
                guard = true;
            } else {
                // Without a bracket, an overshoot goes halfway from the point with the smaller
                // residual to its nearer bound.
                if (x <= a || x >= b) {
                    const double mid = 0.5 * (a + b);
                    if (std::fabs(f) < std::fabs(fp)) x = mid > xi ? 0.5 * (xi + a) : 0.5 * (xi + b);
                    else x = mid > p ? 0.5 * (p + a) : 0.5 * (p + b);
                }
                p = xi;
                fp = f;
            }
        } else {
            if (f * fa < 0.0) {
                b = xi;
            } else {
                a = xi;
                fa = f;
            }
            guard = true;
        }
        if (guard && (x <= a || x >= b || std::fabs(2.0 * (x - a)) < bracketTolerance * std::fabs(x + a) ||
                      std::fabs(2.0 * (b - x)) < bracketTolerance * std::fabs(x + b)))
            x = 0.5 * (a + b);

        const bool stalled = x == 0.0 ? std::fabs(x - xi) < bracketTolerance
                                      : std::fabs((x - xi) / x) < bracketTolerance;
        // The extent no longer changes noticeably. If the residual is still large, iterations is
        // set to the limit so the caller can tell this from convergence.
        if (stalled) {
            if (std::fabs(f / u) > stallResidualTolerance) iterations = maxIterations;
            break;
        }
        xi = x;
    }
    // The last trial need not be the best one; evaluating again makes the amounts match the
    // returned extent.
    if (bestXi != lastXi) {
        double f = 0.0, derivative = 0.0;
        Evaluate(bestXi, lnK, f, derivative);
    }
    return bestXi;
}
