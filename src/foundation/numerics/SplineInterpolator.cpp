/*
 * Turns a table of points into a continuous curve and back again. The constructor weeds out
 * repeated x values, copies the rest into 1-based arrays and solves once for the spline's second
 * derivatives; Evaluate then handles probability-scale tails before handing x to the formula of
 * the chosen method. Inversion wraps the interpolator as a root function for Brent's search. The
 * interval searches expect ascending x, and the constructor keeps the order it is given, so
 * callers must supply sorted nodes.
 */
#include "foundation/numerics/SplineInterpolator.h"

#include <cmath>
#include <vector>

#include "foundation/Constants.h"
#include "foundation/numerics/FindRootBrent.h"

namespace {

constexpr double kSplineInterpolatorDuplicateX = 1e-12;
constexpr double kDegenerateInterval = 1e-38;
constexpr double kNaturalEnd = 1e38;
constexpr double kNodeSnap = 1e-4;
// Offsets the d column so that a table value of 0 does not start the rational tableau with 0/0.
constexpr double kRationalTiny = 1e-25;
constexpr double kInversionTolerance = 1e-12;

int MinimumPoints(int method) { return method == kSplineLinear ? 2 : 4; }

bool IsProbability(const std::string& mode) { return mode == "PROBABILITY"; }

// Node index lo with x[lo] <= x < x[lo + 1]: 1 below the table, n - 1 at or
// above its end.
int BracketSplineInterpolator(const std::vector<double>& xs, int n, double x)
{
    // Bisection narrows lo and hi without testing the end nodes. For nodes 1, 2, 4, 8 and x = 5,
    // lo goes 1, 2, 3 while hi stays 4, giving 3.
    int lo = 1, hi = n;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (x >= xs[mid])
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

}  // namespace

SplineInterpolator::SplineInterpolator(double* x, double* y, int count, int method, double lowSlope,
                                       double highSlope)
    : type_(method)
{
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        bool repeat = false;
        // Each x is compared with every kept point, not only the last, so the first of several
        // repeats wins wherever the others stand.
        for (int j = 0; j < kept && !repeat; ++j) repeat = std::fabs(x[i] - x[j]) <= kSplineInterpolatorDuplicateX;
        if (repeat) continue;
        // Compaction in place works because kept never exceeds i, so no unread point is
        // overwritten.
        x[kept] = x[i];
        y[kept] = y[i];
        ++kept;
    }
    n_ = kept;
    if (n_ < 2 || n_ < MinimumPoints(method)) return;

    x_.assign(n_ + 1, 0.0);
    y_.assign(n_ + 1, 0.0);
    y2_.assign(n_ + 1, 0.0);
    for (int i = 1; i <= n_; ++i) {
        x_[i] = x[i - 1];
        y_[i] = y[i - 1];
    }
    setUp_ = 1;
    ComputeSecondDerivatives(lowSlope, highSlope);
    if (method == kSplineCentralCubic) solver_.SetSize(4);
}

SplineInterpolator::~SplineInterpolator() = default;

// Solves the tridiagonal system for continuous first derivatives in two sweeps. Going up, y2 and u
// hold elimination factors rather than results; going down, y2 becomes the second derivatives. For
// points (0, 0), (1, 1), (2, 0) with natural ends, k = 2 gives sig = 0.5, p = 2 and u = -3, and
// the way back leaves y2 = 0, -3, 0.
void SplineInterpolator::ComputeSecondDerivatives(double lowSlope, double highSlope)
{
    const int n = n_;
    std::vector<double> u(n + 1, 0.0);
    const std::vector<double>& x = x_;
    const std::vector<double>& y = y_;
    std::vector<double>& y2 = y2_;
    if (lowSlope >= kNaturalEnd) {
        y2[1] = u[1] = 0.0;
    } else {
        y2[1] = -0.5;
        u[1] = (3.0 / (x[2] - x[1])) * ((y[2] - y[1]) / (x[2] - x[1]) - lowSlope);
    }
    for (int k = 2; k <= n - 1; ++k) {
        const double sig = (x[k] - x[k - 1]) / (x[k + 1] - x[k - 1]);
        const double p = sig * y2[k - 1] + 2.0;
        y2[k] = (sig - 1.0) / p;
        u[k] = (y[k + 1] - y[k]) / (x[k + 1] - x[k]) - (y[k] - y[k - 1]) / (x[k] - x[k - 1]);
        u[k] = (6.0 * u[k] / (x[k + 1] - x[k - 1]) - sig * u[k - 1]) / p;
    }
    double qn = 0.0, un = 0.0;
    if (highSlope < kNaturalEnd) {
        qn = 0.5;
        un = (3.0 / (x[n] - x[n - 1])) * (highSlope - (y[n] - y[n - 1]) / (x[n] - x[n - 1]));
    }
    y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + 1.0);
    for (int k = n - 1; k >= 1; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
}

double SplineInterpolator::Evaluate(double x)
{
    if (!setUp_) return kUndefinedValue;
    const int n = n_;
    // The tail is a straight line through the two end nodes, with x measured as a normal deviate,
    // so x must be a fraction here. Below 0.0001 the deviate is clamped and y stays flat.
    if (x < x_[1] && IsProbability(lowExtrapolation_)) {
        const double z1 = NormalDeviateFromProbability(x_[1]);
        return y_[1] + (NormalDeviateFromProbability(x) - z1) * (y_[2] - y_[1]) /
                           (NormalDeviateFromProbability(x_[2]) - z1);
    }
    if (x > x_[n] && IsProbability(highExtrapolation_)) {
        const double z1 = NormalDeviateFromProbability(x_[n - 1]);
        return y_[n - 1] + (NormalDeviateFromProbability(x) - z1) * (y_[n] - y_[n - 1]) /
                               (NormalDeviateFromProbability(x_[n]) - z1);
    }
    switch (type_) {
    case kSplineRational: return RationalEvaluate(x);
    case kSplineCubic: return CubicSplineEvaluate(x);
    case kSplineQuadratic: return PolynomialEvaluate(2, x);
    case kSplineCubicPoly: return PolynomialEvaluate(3, x);
    case kSplineCentralCubic: return CentralCubicEvaluate(x);
    default: return LinearEvaluate(x);
    }
}

double SplineInterpolator::LinearEvaluate(double x) const
{
    const int n = n_;
    if (n < 1 || x_.empty()) return kUndefinedValue;
    if (n == 1) return y_[1];
    int lo;
    if (x <= x_[1]) {
        lo = 1;
    } else if (x >= x_[n]) {
        lo = n - 1;
    } else {
        lo = 1;
        while (lo < n - 1 && !(x_[lo] <= x && x <= x_[lo + 1])) ++lo;
    }
    const double dx = x_[lo + 1] - x_[lo];
    if (std::fabs(dx) <= kDegenerateInterval) return kUndefinedValue;
    return y_[lo] + (y_[lo + 1] - y_[lo]) * (x - x_[lo]) / dx;
}

double SplineInterpolator::PolynomialEvaluate(int degree, double x) const
{
    const int n = n_;
    if (n < 1 || x_.empty() || degree < 1 || degree >= n) return kUndefinedValue;
    int lo = BracketSplineInterpolator(x_, n, x);
    // Near the upper end the window slides down to stay inside the table: with n = 5, degree 3 and
    // lo = 4 it becomes nodes 2 to 5.
    if (lo + degree > n) lo = n - degree;
    for (int i = lo; i <= lo + degree; ++i)
        if (std::fabs(x - x_[i]) < kNodeSnap) return y_[i];
    double sum = 0.0;
    for (int i = lo; i <= lo + degree; ++i) {
        double term = y_[i];
        for (int j = lo; j <= lo + degree; ++j)
            if (j != i) term *= (x - x_[j]) / (x_[i] - x_[j]);
        sum += term;
    }
    return sum;
}

// Diagonal rational interpolation through all n nodes, built as a tableau of corrections c and d.
// y starts from the nearest node's value and takes one correction per column.
double SplineInterpolator::RationalEvaluate(double x) const
{
    const int n = n_;
    std::vector<double> c(n + 1), d(n + 1);
    int ns = 1;
    double hh = std::fabs(x - x_[1]);
    for (int i = 1; i <= n; ++i) {
        const double h = std::fabs(x - x_[i]);
        // Returning on an exact hit also keeps the divisor h in the tableau below from being 0.
        if (h == 0.0) return y_[i];
        if (h < hh) {
            ns = i;
            hh = h;
        }
        c[i] = y_[i];
        d[i] = y_[i] + kRationalTiny;
    }
    double y = y_[ns--];
    for (int m = 1; m < n; ++m) {
        for (int i = 1; i <= n - m; ++i) {
            const double w = c[i + 1] - d[i];
            const double h = x_[i + m] - x;
            const double t = (x_[i] - x) * d[i] / h;
            double dd = t - c[i + 1];
            if (dd == 0.0) {
                // 0/0: the tableau has already met the function exactly (the
                // start offset vanishes against values of order one), so the
                // corrections are zero. A nonzero numerator is a true pole.
                if (w != 0.0) return kUndefinedValue;
                d[i] = c[i] = 0.0;
                continue;
            }
            dd = w / dd;
            d[i] = c[i + 1] * dd;
            c[i] = t * dd;
        }
        // Taking c or d according to ns keeps the path through the tableau centred on the nearest
        // node; taking d also moves ns down a row.
        y += (2 * ns < (n - m)) ? c[ns + 1] : d[ns--];
    }
    return y;
}

double SplineInterpolator::CubicSplineEvaluate(double x) const
{
    const int lo = BracketSplineInterpolator(x_, n_, x);
    const int hi = lo + 1;
    const double h = x_[hi] - x_[lo];
    if (h == 0.0) return kUndefinedValue;
    const double a = (x_[hi] - x) / h;
    const double b = (x - x_[lo]) / h;
    // The cubic weights vanish where a or b is 0 or 1, so both nodes are met exactly. Between (0,
    // 0) with y2 = 0 and (1, 1) with y2 = -3, x = 0.5 gives 0.5 + 0.1875 = 0.6875.
    return a * y_[lo] + b * y_[hi] + ((a * a * a - a) * y2_[lo] + (b * b * b - b) * y2_[hi]) * (h * h) / 6.0;
}

double SplineInterpolator::CentralCubicEvaluate(double x)
{
    const int n = n_;
    if (n < 4) return kUndefinedValue;
    if (x <= x_[1] || x >= x_[n]) return LinearEvaluate(x);
    int i = 1;
    while (i < n - 1 && !(x_[i] <= x && x <= x_[i + 1])) ++i;
    // A central slope needs a node on the far side of each end, which the first and last intervals
    // lack.
    if (i == 1 || i == n - 1) return LinearEvaluate(x);

    const double x0 = x_[i], x1 = x_[i + 1];
    const double s0 = (y_[i + 1] - y_[i - 1]) / (x_[i + 1] - x_[i - 1]);
    const double s1 = (y_[i + 2] - y_[i]) / (x_[i + 2] - x_[i]);
    // a x^3 + b x^2 + c x + d: values at both nodes, slopes at both nodes.
    const double m[16] = {x0 * x0 * x0,  x0 * x0,  x0,  1.0, x1 * x1 * x1,  x1 * x1,  x1,  1.0,
                          3.0 * x0 * x0, 2.0 * x0, 1.0, 0.0, 3.0 * x1 * x1, 2.0 * x1, 1.0, 0.0};
    const double* rows[4] = {m, m + 4, m + 8, m + 12};
    const double rhs[4] = {y_[i], y_[i + 1], s0, s1};
    double coefficients[4];
    solver_.SetMatrix(rows, 4);
    solver_.SetRightHandSide(rhs);
    if (solver_.Solve(coefficients) != 1) return kUndefinedValue;
    return ((coefficients[0] * x + coefficients[1]) * x + coefficients[2]) * x + coefficients[3];
}

double KYRSplineFunction::Evaluate(double x) { return target_ - interpolator_->Evaluate(x); }

namespace {

double Invert(SplineInterpolator& interpolator, double y, double xLow, double xHigh)
{
    if (!interpolator.IsSetUp()) return kUndefinedValue;
    // A tabulated y is answered from the table before any search, and xLow and xHigh play no part
    // then.
    for (int i = 1; i <= interpolator.PointCount(); ++i)
        if (std::fabs(interpolator.NodeY(i) - y) <= kInversionTolerance) return interpolator.NodeX(i);
    KYRSplineFunction f(interpolator, y);
    bool success = false;
    const double x = FindRootBrent(xLow, xHigh, kInversionTolerance, &success, f);
    return success ? x : kUndefinedValue;
}

}  // namespace

double InvertSplineOverRange(SplineInterpolator& interpolator, double y)
{
    // Tested here as well as in Invert because NodeX would index an empty array first.
    if (!interpolator.IsSetUp()) return kUndefinedValue;
    return Invert(interpolator, y, interpolator.NodeX(1), interpolator.NodeX(interpolator.PointCount()));
}

double InvertSpline(SplineInterpolator& interpolator, double y, double xLow, double xHigh)
{
    return Invert(interpolator, y, xLow, xHigh);
}

double InvertSplineOrUndefined(SplineInterpolator& interpolator, double y, double xLow, double xHigh)
{
    return Invert(interpolator, y, xLow, xHigh);
}

// A rational approximation for the smaller tail, mirrored by sign for the other half. For p =
// 0.025, t is about 2.716 and z about 1.960, so -1.960 is returned; the clamp limits results to
// about 3.72 either way.
double NormalDeviateFromProbability(double p)
{
    double q = p < 0.5 ? p : 1.0 - p;
    if (q < 0.0001) q = 0.0001;
    if (q > 0.9999) q = 0.9999;
    const double t = std::sqrt(std::log(1.0 / (q * q)));
    const double z = t - (2.30753 + 0.27061 * t) / (1.0 + 0.99229 * t + 0.04481 * t * t);
    return p < 0.5 ? -z : z;
}
