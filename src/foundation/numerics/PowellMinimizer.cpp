/*
 * Minimises a function of n variables by repeated line searches along a set of directions, without
 * derivatives. Each round of RunPowellMinimizer calls LineMinimize once per direction, which
 * brackets a minimum with Bracket and refines it with BrentMinimize; after the round one direction
 * may be replaced by the overall displacement. The line searches see the function through
 * LineValue, which reads the origin and direction stored in the record, so these must be set
 * before bracketing starts. The state field admits a run only after a successful set-up.
 */
#include "foundation/numerics/PowellMinimizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kGold = 1.618034;
constexpr double kGoldLimit = 100.0;
// Equals 2 - 1.618034, the share of the larger segment that a golden-section step covers.
constexpr double kGoldenSection = 0.381966;
// Expansions of one bracket search; a function that falls without end would
// otherwise be followed to overflow.
constexpr int kMaxBracketSteps = 10000;

double Sign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

double EvaluatePoint(PowellMinimizer& m, const std::vector<double>& x)
{
    // The vectors are 1-based, so the objective receives the address of element 1 as its 0-based
    // point.
    return m.objective->Evaluate(x.data() + 1);
}

// g(t) = f(origin + t direction).
double LineValue(PowellMinimizer& m, double t)
{
    for (int k = 1; k <= m.n; ++k) m.evaluationPoint[k] = m.lineOrigin[k] + t * m.lineDirection[k];
    return EvaluatePoint(m, m.evaluationPoint);
}

// Takes two abscissas and widens them downhill until the middle value is no larger than the outer
// ones or the step limit is met. For (t - 3)^2 from 0 and 1, cx starts at 2.618; the parabola
// gives u = 3, which is lower, so the search goes on to 3.618 and ends with the bracket 2.618, 3,
// 3.618.
void Bracket(PowellMinimizer& m, double& ax, double& bx, double& cx)
{
    double fa = LineValue(m, ax);
    double fb = LineValue(m, bx);
    // Exchanging the ends makes a to b the downhill direction, so cx may lie to the left and the
    // triple may be descending.
    if (fb > fa) {
        std::swap(ax, bx);
        std::swap(fa, fb);
    }
    cx = bx + kGold * (bx - ax);
    double fc = LineValue(m, cx);
    for (int step = 0; fb > fc && step < kMaxBracketSteps; ++step) {
        const double r = (bx - ax) * (fb - fc);
        const double q = (bx - cx) * (fb - fa);
        // Minimum of the parabola through the three points. The bound m.tiny keeps the divisor
        // away from zero when the points are nearly collinear, while Sign preserves its direction.
        double u = bx - ((bx - cx) * q - (bx - ax) * r) / (2.0 * Sign(std::max(std::fabs(q - r), m.tiny), q - r));
        const double ulim = bx + kGoldLimit * (cx - bx);
        double fu;
        // Here u lies between bx and cx. A value below fc puts the minimum between bx and cx, a
        // value above fb puts it between ax and u; otherwise the parabola was of no help and a
        // golden step follows.
        if ((bx - u) * (u - cx) > 0.0) {
            fu = LineValue(m, u);
            if (fu < fc) {
                ax = bx;
                bx = u;
                return;
            }
            if (fu > fb) {
                cx = u;
                return;
            }
            u = cx + kGold * (cx - bx);
            fu = LineValue(m, u);
        } else if ((cx - u) * (u - ulim) > 0.0) {
            fu = LineValue(m, u);
            if (fu < fc) {
                bx = cx;
                cx = u;
                u = cx + kGold * (cx - bx);
                fb = fc;
                fc = fu;
                fu = LineValue(m, u);
            }
        } else if ((u - ulim) * (ulim - cx) >= 0.0) {
            // Caps one extrapolation at kGoldLimit times the current interval beyond bx.
            u = ulim;
            fu = LineValue(m, u);
        } else {
            u = cx + kGold * (cx - bx);
            fu = LineValue(m, u);
        }
        // Drops the oldest point and moves the triple one place downhill.
        ax = bx;
        bx = cx;
        cx = u;
        fa = fb;
        fb = fc;
        fc = fu;
    }
}

// Brent's minimisation in the bracket; false at the iteration limit (xmin
// and the result then hold the best abscissa reached).
bool BrentMinimize(PowellMinimizer& m, double ax, double bx, double cx, double& xmin, double& fmin)
{
    // The bracket may be descending, so the ends are sorted first. From here on x is the best
    // abscissa, w the second best and v the former w; a and b enclose the minimum.
    double a = std::min(ax, cx), b = std::max(ax, cx);
    double x = bx, w = bx, v = bx;
    double fx = LineValue(m, x);
    double fw = fx, fv = fx;
    // e remembers the step before last; zero makes the first step a golden section, as no parabola
    // exists yet.
    double d = 0.0, e = 0.0;
    for (int iteration = 1; iteration <= m.brentIterationLimit; ++iteration) {
        const double xm = 0.5 * (a + b);
        const double tol1 = m.lineTolerance * std::fabs(x) + m.zeps;
        const double tol2 = 2.0 * tol1;
        // Equivalent to both a and b lying within tol2 of x, so closeness to the midpoint alone
        // does not stop the search.
        if (std::fabs(x - xm) <= tol2 - 0.5 * (b - a)) {
            xmin = x;
            fmin = fx;
            return true;
        }
        if (std::fabs(e) > tol1) {
            const double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            // The sign moves into p so that q is not negative, which the range tests below rely
            // on.
            if (q > 0.0) p = -p;
            q = std::fabs(q);
            const double etemp = e;
            e = d;
            // A parabolic step must be shorter than half the step before last and land inside (a,
            // b). When q is 0 the first condition holds, so the division by q is not reached.
            if (std::fabs(p) >= std::fabs(0.5 * q * etemp) || p <= q * (a - x) || p >= q * (b - x)) {
                // Steps into the larger segment: with a = 0, b = 1 and x = 0.381966, e is 0.618034
                // and d is 0.236068, so u becomes 0.618034.
                e = x >= xm ? a - x : b - x;
                d = kGoldenSection * e;
            } else {
                d = p / q;
                const double u = x + d;
                if (u - a < tol2 || b - u < tol2) d = Sign(tol1, xm - x);
            }
        } else {
            e = x >= xm ? a - x : b - x;
            d = kGoldenSection * e;
        }
        // Points closer than tol1 to x are not evaluated, as their values could hardly be told
        // apart.
        const double u = std::fabs(d) >= tol1 ? x + d : x + Sign(tol1, d);
        const double fu = LineValue(m, u);
        if (fu <= fx) {
            if (u >= x)
                a = x;
            else
                b = x;
            v = w;
            w = x;
            x = u;
            fv = fw;
            fw = fx;
            fx = fu;
        } else {
            if (u < x)
                a = u;
            else
                b = u;
            if (fu <= fw || w == x) {
                v = w;
                w = u;
                fv = fw;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    xmin = x;
    fmin = fx;
    return false;
}

// Minimises along direction from p; p moves to the minimum, direction is
// scaled by the step taken. False after a Brent iteration limit.
bool LineMinimize(PowellMinimizer& m, std::vector<double>& p, std::vector<double>& direction, double& value)
{
    // The line is copied into the record because LineValue reads it there, while p and direction
    // change only after the search.
    for (int k = 1; k <= m.n; ++k) {
        m.lineOrigin[k] = p[k];
        m.lineDirection[k] = direction[k];
    }
    double ax = 0.0, bx = m.initialStep, cx = 0.0;
    Bracket(m, ax, bx, cx);
    double xmin = 0.0;
    const bool ok = BrentMinimize(m, ax, bx, cx, xmin, value);
    for (int k = 1; k <= m.n; ++k) {
        direction[k] *= xmin;
        p[k] += direction[k];
    }
    return ok;
}

}  // namespace

void InitPowellSettings(PowellMinimizer& m) { m = PowellMinimizer(); }

bool SetupPowellMinimizer(TovObjectiveFunction* objective, double tolerance, int iterationLimit, int n,
                          PowellMinimizer& m, const double* start)
{
    // Resetting a used record also returns its settings to their defaults, not only its arrays.
    if (m.state != PowellMinimizer::kEmpty) FreePowellMinimizer(m);
    if (n <= 0 || objective == nullptr || start == nullptr) {
        m.state = PowellMinimizer::kSetupFailed;
        m.error = PowellMinimizer::kNoParameters;
        return false;
    }
    m.n = n;
    m.objective = objective;
    m.tolerance = tolerance;
    m.iterationLimit = iterationLimit;
    m.point.assign(n + 1, 0.0);
    for (int k = 1; k <= n; ++k) m.point[k] = start[k - 1];
    m.directions.assign(n + 1, std::vector<double>(n + 1, 0.0));
    // Directions are stored as columns, directions[k][i] being component k of direction i, and
    // start as the coordinate axes.
    for (int k = 0; k <= n; ++k) m.directions[k][k] = 1.0;
    for (std::vector<double>* work : {&m.lineOrigin, &m.lineDirection, &m.previousPoint, &m.extrapolatedPoint,
                                      &m.averageDirection, &m.evaluationPoint})
        work->assign(n + 1, -12321.0);
    m.state = PowellMinimizer::kReady;
    m.error = PowellMinimizer::kNoError;
    return true;
}

void RunPowellMinimizer(std::vector<double>& point, std::vector<std::vector<double>>& directions, int* iterations,
                        double* value, double tolerance, PowellMinimizer& m)
{
    // On this return *value and *iterations are not written.
    if (m.state != PowellMinimizer::kReady || m.objective == nullptr) return;
    const int n = m.n;
    std::vector<double> column(n + 1, 0.0);
    m.error = PowellMinimizer::kNoError;
    *value = EvaluatePoint(m, point);
    m.previousPoint = point;
    *iterations = 1;
    for (;;) {
        const double start = *value;
        int biggest = 0;
        double largest = 0.0;
        for (int i = 1; i <= n; ++i) {
            // The search scales its direction by the step taken, so it works on a copy and the
            // stored set keeps its length.
            for (int k = 1; k <= n; ++k) column[k] = directions[k][i];
            const double before = *value;
            if (!LineMinimize(m, point, column, *value)) {
                m.error = PowellMinimizer::kBrentIterationLimit;
                return;
            }
            if (before - *value > largest) {
                largest = before - *value;
                biggest = i;
            }
        }
        // Relative test on one whole round: from 10 to 9.9 with tolerance 0.01 compares 0.2 with
        // 0.199 and goes on.
        if (2.0 * std::fabs(start - *value) <= tolerance * (std::fabs(start) + std::fabs(*value))) return;
        if (*iterations == m.iterationLimit) {
            m.error = PowellMinimizer::kPowellIterationLimit;
            return;
        }
        for (int k = 1; k <= n; ++k) {
            // Goes as far again as the round went: from 1 to 3 the extrapolated coordinate is 5
            // and the displacement 2. previousPoint is overwritten last because both need its old
            // value.
            m.extrapolatedPoint[k] = 2.0 * point[k] - m.previousPoint[k];
            m.averageDirection[k] = point[k] - m.previousPoint[k];
            m.previousPoint[k] = point[k];
        }
        const double fe = EvaluatePoint(m, m.extrapolatedPoint);
        if (fe < start) {
            const double a = start - *value - largest;
            const double b = start - fe;
            // Accepts the new direction only when the gain did not come mainly from one direction
            // and the curvature is small. With start 10, value 4 and largest 5, fe = 3 gives 10 -
            // 245 < 0 and is accepted, while fe = 9 gives 22 - 5 > 0 and the set stays.
            if (2.0 * (start - 2.0 * *value + fe) * a * a - largest * b * b < 0.0) {
                if (!LineMinimize(m, point, m.averageDirection, *value)) {
                    m.error = PowellMinimizer::kBrentIterationLimit;
                    return;
                }
                // With no decrease at all biggest is 0, the spare column.
                for (int k = 1; k <= n; ++k) {
                    // The last direction fills the gap left by the one with the largest decrease,
                    // and the scaled displacement becomes the last.
                    directions[k][biggest] = directions[k][n];
                    directions[k][n] = m.averageDirection[k];
                }
            }
        }
        ++*iterations;
    }
}

void FreePowellMinimizer(PowellMinimizer& m) { m = PowellMinimizer(); }
