/*
 * Collects points, solves a tridiagonal system for the second derivatives at them, and evaluates
 * the resulting piecewise cubic. Points must arrive in ascending x, since nothing here sorts them.
 * Adding a point drops the solution, so Build has to run again before Evaluate gives a curve
 * value.
 */
#include "models/idealgas/ChordCubicSpline.h"

#include <cmath>

namespace tov {

void ChordCubicSpline::AddPoint(double x, double y)
{
    for (double existing : x_)
        if (std::fabs(existing - x) < 1e-12) return;
    x_.push_back(x);
    y_.push_back(y);
    built_ = false;
}

bool ChordCubicSpline::Build()
{
    built_ = false;
    const size_t n = x_.size();
    if (n < 2 || std::fabs(x_[1] - x_[0]) < 1e-12 || std::fabs(x_[n - 1] - x_[n - 2]) < 1e-12) return false;
    // With two points these zeros stay, the cubic terms in Evaluate vanish and the curve is the
    // chord itself.
    m_.assign(n, 0.0);
    if (n > 2) {
        // Clamped spline: with the end slopes equal to the end chords the end
        // equations have a zero right-hand side. Thomas algorithm.
        std::vector<double> diag(n), upper(n), rhs(n);
        // Points (0,0), (1,0), (2,1) give second derivatives -1, 2, -1: the forward sweep leaves
        // diag 2, 3.5, 1.714 and rhs 0, 6, -1.714, then back substitution runs from the last point
        // down.
        const double h0 = x_[1] - x_[0];
        diag[0] = 2.0 * h0;
        upper[0] = h0;
        rhs[0] = 0.0;
        for (size_t i = 1; i + 1 < n; ++i) {
            const double hl = x_[i] - x_[i - 1];
            const double hr = x_[i + 1] - x_[i];
            const double lower = hl;
            diag[i] = 2.0 * (hl + hr);
            upper[i] = hr;
            rhs[i] = 6.0 * ((y_[i + 1] - y_[i]) / hr - (y_[i] - y_[i - 1]) / hl);
            const double w = lower / diag[i - 1];
            diag[i] -= w * upper[i - 1];
            rhs[i] -= w * rhs[i - 1];
        }
        const double hn = x_[n - 1] - x_[n - 2];
        const double w = hn / diag[n - 2];
        diag[n - 1] = 2.0 * hn - w * upper[n - 2];
        rhs[n - 1] = 0.0 - w * rhs[n - 2];
        m_[n - 1] = rhs[n - 1] / diag[n - 1];
        for (size_t i = n - 1; i-- > 0;) m_[i] = (rhs[i] - upper[i] * m_[i + 1]) / diag[i];
    }
    built_ = true;
    return true;
}

double ChordCubicSpline::Evaluate(double x) const
{
    if (!built_) return -12321.0;
    const size_t n = x_.size();
    auto line = [&](size_t a, size_t b) {
        const double dx = x_[b] - x_[a];
        if (std::fabs(dx) < 1e-38) return y_[b];
        return y_[a] + (y_[b] - y_[a]) * (x - x_[a]) / dx;
    };
    if (x < x_[0]) return line(0, 1);
    if (x > x_[n - 1]) return line(n - 2, n - 1);
    // The search ends at the last interval at the latest; an inner point's x falls in the interval
    // to its left, where a = 0 and b = 1 return its y.
    size_t k = 0;
    while (k + 2 < n && x > x_[k + 1]) ++k;
    const double h = x_[k + 1] - x_[k];
    const double a = (x_[k + 1] - x) / h;
    const double b = (x - x_[k]) / h;
    return a * y_[k] + b * y_[k + 1] + ((a * a * a - a) * m_[k] + (b * b * b - b) * m_[k + 1]) * h * h / 6.0;
}

}  // namespace tov
