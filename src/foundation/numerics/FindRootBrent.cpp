/*
 * Finds a root inside a bracket by trying an interpolated step first and halving the bracket
 * whenever that step is not good enough. Each pass updates the bracket, tests for the end, chooses
 * a step and evaluates f once.
 */
#include "foundation/numerics/FindRootBrent.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxEvaluations = 100;
}

double FindRootBrent(double x1, double x2, double tol, bool* success, TovRootFunction& f)
{
    bool ok = false;
    // b is the best iterate, a the one before it, and c the end across the root from b. d is the
    // latest step and e the one before.
    double a = x1, b = x2, c = x2, d = 0.0, e = 0.0;
    double fa = f.Evaluate(a);
    double fb = f.Evaluate(b);
    double result = 0.5 * (x1 + x2);

    if (!(fa * fb > 0.0)) {
        // Starting with fc equal to fb makes the first pass set c to a, unless fb is already zero.
        double fc = fb;
        int evaluations = 0;
        for (;;) {
            if ((fb > 0.0 && fc > 0.0) || (fb < 0.0 && fc < 0.0)) {
                c = a;
                fc = fa;
                e = d = b - a;
            }
            // Swaps so that b has the smaller residual; this also finds a root lying exactly at
            // x1.
            if (std::fabs(fc) < std::fabs(fb)) {
                a = b;
                b = c;
                c = a;
                fa = fb;
                fb = fc;
                fc = fa;
            }
            const double xm = 0.5 * (c - b);
            if (std::fabs(xm) <= tol || fb == 0.0) {
                ok = true;
                result = b;
                break;
            }
            if (evaluations >= kMaxEvaluations) {
                result = 0.5 * (a + b);
                break;
            }
            if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
                double p, q;
                const double s = fb / fa;
                // Two distinct points allow only a secant step; three allow inverse quadratic
                // interpolation.
                if (a == c) {
                    p = 2.0 * xm * s;
                    q = 1.0 - s;
                } else {
                    const double qa = fa / fc;
                    const double r = fb / fc;
                    p = s * (2.0 * xm * qa * (qa - r) - (b - a) * (r - 1.0));
                    q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
                }
                if (p > 0.0) q = -q;
                p = std::fabs(p);
                const double min1 = 3.0 * xm * q - std::fabs(tol * q);
                const double min2 = std::fabs(e * q);
                // Accepted only if the step stays within three quarters of the way to c and is
                // under half the step before last.
                if (2.0 * p < std::min(min1, min2)) {
                    e = d;
                    d = p / q;
                } else {
                    d = xm;
                    e = d;
                }
            } else {
                d = xm;
                e = d;
            }
            a = b;
            fa = fb;
            // Moves by at least tol, so that the iterates cannot stall beside the root.
            if (std::fabs(d) > tol)
                b += d;
            else
                b += xm <= 0.0 ? -std::fabs(tol) : std::fabs(tol);
            fb = f.Evaluate(b);
            ++evaluations;
        }
    }
    if (success) *success = ok;
    return result;
}
