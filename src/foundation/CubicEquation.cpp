#include "foundation/CubicEquation.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/numerics/SafeMath.h"

namespace {

// Cardano's form carries the roots to the absolute precision of the largest:
// a liquid Z of 1e-8 beside a vapour Z near 1 comes out a few per cent off,
// or its pair is lost to a discriminant of the wrong sign. Where
// |c0| <= kSmallPairRatio |z1|^3 (z1 the root of largest magnitude) the other
// two come instead from the quadratic Z^2 + p Z + q left by dividing out z1,
// with q = -c0/z1 and p = (q - c1)/z1: c2 + z1 would cancel. Above the ratio
// the two ways agree within 1e-13, and Cardano's roots stand.
constexpr double kSmallPairRatio = 1e-6;

// True when the pair beside z1 is small enough for the deflated quadratic;
// the test every solve pays, so kept to a product and a compare.
inline bool SmallPair(double z1, double c0)
{
    return z1 != 0.0 && std::fabs(c0) <= kSmallPairRatio * std::fabs(z1 * z1 * z1);
}

// Cardano's two cube roots cbrt(r - halfQ) and cbrt(-r - halfQ), r the
// root of the discriminant. Where p3^3 is small beside q^2 (the flat
// inflection of a dense fluid's isotherm, at high pressure) one argument is
// the difference of two near-equal numbers and keeps only their rounding: Z
// moved by up to 1e-7 of itself from one state to the next, and H, S and ln
// phi with it. The product of the two cube roots is -p3, so where that
// argument is below kCancelRatio of r its root comes from the other's; above
// the ratio the direct roots are within 1e-12 of Z and stand, so states off
// that band keep their bits.
constexpr double kCancelRatio = 1e-6;

inline void CardanoCubeRoots(double halfQ, double r, double p3, double& s1, double& s2)
{
    const double plus = r - halfQ;
    const double minus = -r - halfQ;
    s1 = std::cbrt(plus);
    s2 = std::cbrt(minus);
    if (std::fabs(minus) < kCancelRatio * r && s1 != 0.0)
        s2 = -p3 / s1;
    else if (std::fabs(plus) < kCancelRatio * r && s2 != 0.0)
        s1 = -p3 / s2;
}

enum class Pair { kNotSmall, kReal, kComplex };

// The pair beside z1: low <= high when real, else the real and imaginary
// parts of the complex pair.
Pair PairBeside(double z1, double c1, double c0, double& low, double& high)
{
    if (!SmallPair(z1, c0)) return Pair::kNotSmall;
    const double q = -c0 / z1;
    const double p = (q - c1) / z1;
    const double disc = p * p - 4.0 * q;
    if (disc < 0.0) {
        low = -0.5 * p;
        high = 0.5 * std::sqrt(-disc);
        return Pair::kComplex;
    }
    const double t = -0.5 * (p + std::copysign(std::sqrt(disc), p));
    const double other = t != 0.0 ? q / t : 0.0;
    low = std::min(t, other);
    high = std::max(t, other);
    return Pair::kReal;
}

int Cardano(double c2, double c1, double c0, int* kind, double roots[3])
{
    const double g = c2 / 3.0;
    const double q = 2.0 * g * g * g - c1 * g + c0;
    const double p3 = (c1 - c2 * g) / 3.0;
    const double halfQ = 0.5 * q;
    const double d = halfQ * halfQ + p3 * p3 * p3;

    if (d < 0.0) {
        // d < 0 implies p3 < 0. Near a triple root rounding can push the
        // cosine past 1 in magnitude; clamping keeps the roots finite.
        const double sp = std::sqrt(-p3);
        double x = -halfQ / (-p3 * sp);
        x = std::clamp(x, -1.0, 1.0);
        const double phi = std::acos(x) / 3.0;
        const double c = std::cos(phi);
        const double s = std::sin(phi) * (0.5 * kSqrt3);
        const double r = 2.0 * sp;
        // cos(phi), cos(phi + 2 pi/3), cos(phi + 4 pi/3): largest, smallest, middle.
        roots[0] = r * c - g;
        roots[1] = r * (-0.5 * c - s) - g;
        roots[2] = r * (-0.5 * c + s) - g;
        if (kind) *kind = kCubicThreeDistinctRoots;
        return 3;
    }
    if (d == 0.0) {
        const double s = SafeSqrt(-p3);
        if (q <= 0.0) {
            roots[0] = 2.0 * s - g;
            roots[1] = roots[2] = -s - g;
        } else {
            roots[0] = -2.0 * s - g;
            roots[1] = roots[2] = s - g;
        }
        if (kind) *kind = kCubicRepeatedRoots;
        return 3;
    }
    const double r = std::sqrt(d);
    double s1 = 0.0, s2 = 0.0;
    CardanoCubeRoots(halfQ, r, p3, s1, s2);
    roots[0] = s1 + s2 - g;
    roots[1] = -0.5 * (s1 + s2) - g;
    roots[2] = (s1 - s2) * kSqrt3 * 0.5;
    if (kind) *kind = kCubicOneRealRoot;
    return 1;
}

}  // namespace

namespace {

// Rewrites the roots from z1 and its small pair (rare: liquids far below
// their vapour pressure), out of line so the common path stays short.
[[gnu::cold, gnu::noinline]] int SmallPairRoots(double z1, double c1, double c0, int* kind, double roots[3])
{
    double low = 0.0, high = 0.0;
    if (PairBeside(z1, c1, c0, low, high) == Pair::kComplex) {
        roots[0] = z1;
        roots[1] = low;
        roots[2] = high;
        if (kind) *kind = kCubicOneRealRoot;
        return 1;
    }
    if (low == high) {
        // The single root, then the double one.
        roots[0] = z1;
        roots[1] = roots[2] = low;
        if (kind) *kind = kCubicRepeatedRoots;
        return 3;
    }
    // Largest, smallest, middle.
    roots[0] = std::max(z1, high);
    roots[1] = std::min(z1, low);
    roots[2] = z1 > high ? high : z1 < low ? low : z1;
    if (kind) *kind = kCubicThreeDistinctRoots;
    return 3;
}

}  // namespace

int SolveCubic(double c2, double c1, double c0, int* kind, double roots[3])
{
    if (roots == nullptr) return -2;
    const int count = Cardano(c2, c1, c0, kind, roots);
    // The root of largest magnitude keeps its digits; with three roots it is
    // the largest or the smallest.
    const double z1 = count == 3 && std::fabs(roots[1]) > std::fabs(roots[0]) ? roots[1] : roots[0];
    return SmallPair(z1, c0) ? SmallPairRoots(z1, c1, c0, kind, roots) : count;
}

namespace {

// The three values of SolveCubicWithPseudoRoots; returns the index of a
// real root among them of the largest magnitude.
int PseudoRoots(double c0, double c1, double c2, double roots[3])
{
    const double m = -c2 / 3.0;
    const double f = c1 / 3.0 - m * m;
    const double h0 = -0.5 * c0 - m * (0.5 * c1 - m * m);
    const double h = f * f * f + h0 * h0;

    if (h > 0.0) {
        const double sh = std::sqrt(h);
        double s1 = 0.0, s2 = 0.0;
        CardanoCubeRoots(-h0, sh, f, s1, s2);
        const double t = s1 + s2 + m;
        if (t < m) {
            roots[0] = t;
            roots[2] = m + 0.5 * (m - t);
        } else {
            roots[0] = m - 0.5 * (t - m);
            roots[2] = t;
        }
        roots[1] = 0.5 * (roots[0] + roots[2]);
        return t < m ? 0 : 2;
    }
    if (std::fabs(f) < 1e-30) {
        roots[0] = roots[1] = roots[2] = m + std::cbrt(2.0 * h0);
        return 0;
    }
    const double x = std::clamp(h0 / std::pow(-f, 1.5), -1.0, 1.0);
    const double c = std::cos(std::acos(x) / 3.0);
    const double s = std::sqrt(std::max(0.0, 1.0 - c * c)) * 0.866025403784439;
    const double r = 2.0 * std::sqrt(-f);
    double z0 = m + r * (-0.5 * c - s);
    double z1 = m + r * c;
    double z2 = m + r * (s - 0.5 * c);
    if (z0 > z1) std::swap(z0, z1);
    if (z1 > z2) std::swap(z1, z2);
    if (z0 > z1) std::swap(z0, z1);
    roots[0] = z0;
    roots[1] = z1;
    roots[2] = z2;
    return std::fabs(z0) > std::fabs(z2) ? 0 : 2;
}

}  // namespace

int SolveCubicWithPseudoRoots(double c0, double c1, double c2, double roots[3])
{
    if (roots == nullptr) return -2;
    const double z1 = roots[PseudoRoots(c0, c1, c2, roots)];
    // A small real pair beside z1 replaces whatever stood for it; a complex
    // one keeps its pseudo roots.
    double low = 0.0, high = 0.0;
    if (PairBeside(z1, c1, c0, low, high) == Pair::kReal) {
        roots[0] = std::min(z1, low);
        roots[1] = z1 < low ? low : z1 > high ? high : z1;
        roots[2] = std::max(z1, high);
    }
    return 3;
}
