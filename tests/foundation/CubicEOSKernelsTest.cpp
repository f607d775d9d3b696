/*
 * Checks the cubic equation of state kernels from the bottom up: the cubic solvers, the choice of
 * a Z root, then ln phi at T and P and ln f at T and V with their derivatives. Expected values
 * come from polynomials with known roots, from a small mixture model that works out its terms
 * independently, and from central differences that solve the whole state again at shifted inputs.
 * The fugacity fixtures share one workspace, and a root work record must be filled with the family
 * constants before a Z is solved with it. Feeding the ln phi root back as a volume ties the two
 * fugacity kernels together. The last test runs the solvers and both kernels in a loop and
 * requires that the allocation count stays unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/Constants.h"
#include "foundation/CubicEOSKernels.h"
#include "foundation/CubicEquation.h"
#include "support/AllocationCounter.h"

namespace {

// With pressures in kPa this is in kJ/(kmol K), so volumes come out in m3/kmol. The kernels
// receive T, P, aT and bT but no gas constant, so this value has to match theirs or the
// comparisons at 1e-12 fail.
constexpr double R = 8.31439;

// ------------------------------------------------------------ cubic solvers

void ExpectRoots(const double* roots, std::array<double, 3> expected, double tol = 1e-12)
{
    // The tolerance is absolute, and a NaN root fails too, because a comparison with NaN is false.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(roots[k], expected[k], tol) << "root " << k;
}

struct CardanoCase {
    const char* name;
    // Coefficients of Z^3 + c2 Z^2 + c1 Z + c0, highest power first, in the order SolveCubic takes
    // them.
    double c2, c1, c0;
    int count, kind;
    std::array<double, 3> roots;
};

// Takes SolveCubic through each kind of result. With a repeated root the simple root comes first
// whatever its size: for (Z-1)^2(Z+2) that is -2, ahead of the pair at 1, so callers can't take
// roots[0] as the largest in that case.
TEST(CubicEOSSolveCubic, CardanoCases)
{
    // The complex cube roots of 1 are -1/2 +- i sqrt(3)/2; this is their imaginary part.
    const double s3 = std::sqrt(3.0) / 2.0;
    const CardanoCase cases[] = {
        // Largest, smallest, middle.
        {"(Z-1)(Z-2)(Z-3)", -6.0, 11.0, -6.0, 3, kCubicThreeDistinctRoots, {3.0, 1.0, 2.0}},
        {"Z^3", 0.0, 0.0, 0.0, 3, kCubicRepeatedRoots, {0.0, 0.0, 0.0}},
        {"(Z+1)^2(Z-2), q < 0", 0.0, -3.0, -2.0, 3, kCubicRepeatedRoots, {2.0, -1.0, -1.0}},
        {"(Z-1)^2(Z+2), q > 0", 0.0, -3.0, 2.0, 3, kCubicRepeatedRoots, {-2.0, 1.0, 1.0}},
        // Root, then real and imaginary parts of the complex pair.
        {"Z^3 - 1", 0.0, 0.0, -1.0, 1, kCubicOneRealRoot, {1.0, -0.5, s3}},
        {"(Z-1)(Z^2-6Z+10)", -7.0, 16.0, -10.0, 1, kCubicOneRealRoot, {1.0, 3.0, 1.0}},
    };
    for (const CardanoCase& c : cases) {
        SCOPED_TRACE(c.name);
        double roots[3] = {-1.0, -1.0, -1.0};
        // A value no case expects, so a kind that was not written shows up as a mismatch.
        int kind = 99;
        EXPECT_EQ(SolveCubic(c.c2, c.c1, c.c0, &kind, roots), c.count);
        EXPECT_EQ(kind, c.kind);
        ExpectRoots(roots, c.roots, 1e-9);
    }
}

// The roots array is required by both solvers, while the kind pointer is optional. The missing
// array is detected before kind is written, which is why kind still holds 99 after the failed
// call.
TEST(CubicEOSSolveCubic, WithoutRootsArrayReturnsMinusTwo)
{
    int kind = 99;
    EXPECT_EQ(SolveCubic(-6.0, 11.0, -6.0, &kind, nullptr), -2);
    EXPECT_EQ(kind, 99);
    EXPECT_EQ(SolveCubicWithPseudoRoots(-6.0, 11.0, -6.0, nullptr), -2);
    double roots[3];
    EXPECT_EQ(SolveCubic(-6.0, 11.0, -6.0, nullptr, roots), 3);
}

TEST(CubicEOSSolveCubic, RoundedCosineBeyondOneGivesFiniteRoots)
{
    // A double root at s = sqrt(c1 / -3) whose rounded coefficients make the
    // discriminant negative while the cosine of the angle rounds past -1.
    const double c2 = 0.0, c1 = -9.1017350455549284, c0 = 10.56901214456602;
    // Substituting Z = x - g removes the square term and leaves x^3 + 3 p3 x + q. Three distinct
    // real roots need q^2/4 + p3^3 < 0, and their angle has the cosine (-q/2) / sqrt(-p3^3).
    const double g = c2 / 3.0, q = 2.0 * g * g * g - c1 * g + c0, p3 = (c1 - c2 * g) / 3.0;
    // These two assertions prove that the chosen digits still reach the edge case. If rounding
    // moved either value, the test would pass without an acos argument below -1, which gives NaN
    // when it is not clamped.
    ASSERT_LT(0.25 * q * q + p3 * p3 * p3, 0.0);
    ASSERT_LT(-0.5 * q / (-p3 * std::sqrt(-p3)), -1.0);

    double roots[3];
    int kind = 99;
    EXPECT_EQ(SolveCubic(c2, c1, c0, &kind, roots), 3);
    EXPECT_EQ(kind, kCubicThreeDistinctRoots);
    const double s = std::sqrt(-c1 / 3.0);
    // The order is largest, smallest, middle, so the double root s fills the outer slots around
    // -2s. Near a double root a coefficient error of about 1e-16 moves the roots by about its
    // square root, 1e-8, hence the tolerance of 1e-7.
    ExpectRoots(roots, {s, -2.0 * s, s}, 1e-7);
}

// Near a triple root a coefficient error e moves the roots by about its cube root: 2e-16 gives
// about 6e-6. The bound of 1e-4 leaves room for that and for the rounding of the coefficients
// themselves. Whether one or three real roots are found depends on the nudge, so the count is not
// checked.
TEST(CubicEOSSolveCubic, NearTripleRootStaysFinite)
{
    // (Z-1)^3 and (Z-r)^3 with every coefficient nudged by about 1e-16.
    const double nudges[] = {0.0, 1e-16, -1e-16, 2e-16, -2e-16};
    for (double r : {1.0, 0.3, 2.7}) {
        for (int which = 0; which < 3; ++which) {
            for (double e : nudges) {
                double c[3] = {-3.0 * r, 3.0 * r * r, -r * r * r};
                c[which] += e;
                double roots[3];
                const int count = SolveCubic(c[0], c[1], c[2], nullptr, roots);
                double pseudo[3];
                // The pseudo-root solver takes its coefficients lowest power first, the reverse of
                // SolveCubic, so the array is passed backwards.
                SolveCubicWithPseudoRoots(c[2], c[1], c[0], pseudo);
                // With one real root, slots 1 and 2 hold the real and imaginary parts of the
                // complex pair, and the imaginary part is near 0 rather than near r. Then just
                // slot 0 can be compared.
                for (int k = 0; k < (count == 3 ? 3 : 1); ++k) {
                    EXPECT_TRUE(std::isfinite(roots[k])) << r << " " << which << " " << e;
                    EXPECT_NEAR(roots[k], r, 1e-4);
                }
                for (double z : pseudo) EXPECT_NEAR(z, r, 1e-4);
            }
        }
    }
}

// A liquid root many decades below the vapour's: Cardano alone once gave it
// a few per cent off at 1e-8, and took the pair for complex below 1e-9. The
// cubic is built from its roots; the small ones are expected to their own
// relative precision, by both solvers.
TEST(CubicEOSSolveCubic, RootsFarBelowTheLargestKeepTheirRelativePrecision)
{
    const std::array<double, 3> cases[] = {
        // largest, smallest, middle
        {1.0, 1e-5, 3e-4},
        {0.99999998, 1.2e-8, 1.9e-7},
        {0.9999999998, 1.1e-10, 1.6e-9},
        {0.999999999997, 5e-13, 2.5e-12},
        {3.0, -2e-9, 4e-9},
    };
    for (const auto& z : cases) {
        SCOPED_TRACE(testing::Message() << z[1] << " and " << z[2] << " beside " << z[0]);
        // The coefficients follow from the sum, the pair products and the product of the roots.
        // For the case with roots 3, -2e-9 and 4e-9 this gives c0 = 2.4e-17, and the small roots
        // depend on such tiny coefficients keeping their digits.
        const double c2 = -(z[0] + z[1] + z[2]);
        const double c1 = z[0] * z[1] + z[0] * z[2] + z[1] * z[2];
        const double c0 = -z[0] * z[1] * z[2];
        double roots[3] = {0.0, 0.0, 0.0};
        int kind = 99;
        ASSERT_EQ(SolveCubic(c2, c1, c0, &kind, roots), 3);
        EXPECT_EQ(kind, kCubicThreeDistinctRoots);
        double pseudo[3] = {0.0, 0.0, 0.0};
        SolveCubicWithPseudoRoots(c0, c1, c2, pseudo);
        // Cardano's record is ordered largest, smallest, middle, while the pseudo-root solver
        // sorts upwards, so the same roots are rearranged before the comparison.
        const std::array<double, 3> ascending{z[1], z[2], z[0]};
        for (int k = 0; k < 3; ++k) {
            // The tolerance scales with each root: for 5e-13 it is 5e-25. An absolute tolerance of
            // 1e-12 would accept 0 in place of that root.
            EXPECT_NEAR(roots[k], z[k], 1e-12 * std::fabs(z[k])) << "Cardano root " << k;
            EXPECT_NEAR(pseudo[k], ascending[k], 1e-12 * std::fabs(ascending[k])) << "value " << k;
        }
    }
}

// One real root where the isotherm's inflection is flat (p3 = 0 or nearly):
// one of Cardano's cube-root arguments is then a difference of near-equal
// numbers, and Z came out up to 5e-7 of itself off (a Huron-Vidal liquid at
// 58 MPa whose H wandered by 0.05 kJ/kmol from one 2 mK step to the next).
// Each is held to the root of the same rounded cubic, polished in long
// double, by both solvers.
struct FlatInflectionCase {
    const char* name;
    // u and w pick the equation family, (2, -1) for Peng-Robinson and (1, 0) for Soave; A and B
    // are the reduced attraction and covolume terms.
    double u, w, A, B;
};

// For Peng-Robinson with B = 0.5, c2 = -0.5 and c1 = 0.0833533, so p3 = (c1 - c2^2/3) / 3 is about
// 6.7e-6 and its cube about 3e-16. With q near -0.537, the square root of q^2/4 + p3^3 almost
// equals |q|/2, and one cube-root argument loses its digits in the subtraction.
TEST(CubicEOSSolveCubic, OneRootAtAFlatInflectionKeepsItsDigits)
{
    const FlatInflectionCase cases[] = {
        {"Huron-Vidal liquid, 352.642 K and 58 MPa", 2.0, -1.0, 23.001194462979395, 2.4153927241829027},
        {"Peng-Robinson, B 0.5", 2.0, -1.0, 1.8333533333333334, 0.5},
        {"Peng-Robinson, B 3, argument rounded to 0", 2.0, -1.0, 34.33335333333333, 3.0},
        {"Soave, B 0.1, p3 above 0", 1.0, 0.0, 0.44336333333333333, 0.1},
        {"Soave, B 0.1, p3 below 0", 1.0, 0.0, 0.4433033333333334, 0.1},
        {"Soave, B 1, argument rounded to 0", 1.0, 0.0, 2.333334333333333, 1.0},
    };
    for (const FlatInflectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The general cubic of the family in Z. For u = 2 and w = -1 it reduces to c2 = B - 1, c1
        // = A - 2B - 3B^2 and c0 = -(AB - B^2 - B^3), the form the Peng-Robinson tests below write
        // out by hand.
        const double c2 = c.u * c.B - c.B - 1.0;
        const double c1 = c.A + c.w * c.B * c.B - c.u * c.B - c.u * c.B * c.B;
        const double c0 = -(c.A * c.B + c.w * c.B * c.B + c.w * c.B * c.B * c.B);
        double roots[3] = {0.0, 0.0, 0.0};
        int kind = 99;
        ASSERT_EQ(SolveCubic(c2, c1, c0, &kind, roots), 1);
        EXPECT_EQ(kind, kCubicOneRealRoot);
        // Newton's method starts from the root under test and uses the double coefficients
        // unchanged, so rounding in forming c2, c1 and c0 is not charged to the solver. The root
        // is simple and the start is already close, so four steps are enough.
        long double z = roots[0];
        for (int k = 0; k < 4; ++k) {
            const long double f = ((z + c2) * z + c1) * z + c0;
            const long double df = (3.0L * z + 2.0L * c2) * z + c1;
            z -= f / df;
        }
        const double exact = static_cast<double>(z);
        EXPECT_NEAR(roots[0], exact, 2e-15 * std::fabs(exact)) << "Cardano";
        double pseudo[3] = {0.0, 0.0, 0.0};
        SolveCubicWithPseudoRoots(c0, c1, c2, pseudo);
        // The single real root sits at one end of the sorted values: the lowest when it lies below
        // the inflection at -c2/3, otherwise the highest.
        const double real = exact < -c2 / 3.0 ? pseudo[0] : pseudo[2];
        EXPECT_NEAR(real, exact, 2e-15 * std::fabs(exact)) << "pseudo roots";
    }
}

struct PseudoCase {
    const char* name;
    // Lowest power first, the argument order of SolveCubicWithPseudoRoots and the reverse of
    // SolveCubic.
    double c0, c1, c2;
    std::array<double, 3> values;
};

// Three usable values are returned even when there is one real root. The real part of the complex
// pair stands in for the opposite phase, and the mean of the two fills the middle: root 5 with
// pair 1 +- i gives 1, 3, 5.
TEST(CubicEOSSolveCubic, PseudoRootCases)
{
    const PseudoCase cases[] = {
        // Root 1 below the inflection 7/3; pair 3 +- i: 1, midpoint, 3.
        {"root below inflection", -10.0, 16.0, -7.0, {1.0, 2.0, 3.0}},
        // Root 5 above the inflection; pair 1 +- i: 1, midpoint, 5.
        {"root above inflection", -10.0, 12.0, -7.0, {1.0, 3.0, 5.0}},
        {"three real roots sorted", -6.0, 11.0, -6.0, {1.0, 2.0, 3.0}},
        {"triple root", -8.0, 12.0, -6.0, {2.0, 2.0, 2.0}},
    };
    for (const PseudoCase& c : cases) {
        SCOPED_TRACE(c.name);
        double values[3];
        EXPECT_EQ(SolveCubicWithPseudoRoots(c.c0, c.c1, c.c2, values), 3);
        ExpectRoots(values, c.values, 1e-9);
    }
}

// ----------------------------------------------------------- root choice

CubicZWork Work(double u, double w)
{
    // Builds the record for a u and w of the test's own choosing, without a workspace. For u = 1
    // and w = -2, delta is sqrt(1 + 8) = 3, so the sum and difference are 4 and -2. The max keeps
    // a negative u^2 - 4w from turning delta into NaN.
    CubicZWork work;
    work.u = u;
    work.w = w;
    work.delta = std::sqrt(std::max(0.0, u * u - 4.0 * w));
    work.uPlusDelta = u + work.delta;
    work.uMinusDelta = u - work.delta;
    return work;
}

// Pins the constants that the family code selects: code 3 gives the Peng-Robinson set, and codes
// 0, 1 and 2 share one set with u = 1 and w = 0. The expected deltas follow from sqrt(u^2 - 4w),
// which is sqrt(8) for the first and 1 for the second.
TEST(CubicEOSWorkspaceTest, FamilyConstants)
{
    CubicEOSWorkspace* pr = CreateCubicEOSWorkspace(4, 3);
    EXPECT_EQ(pr->u, 2.0);
    EXPECT_EQ(pr->w, -1.0);
    EXPECT_EQ(pr->pengRobinson, 1.0);
    EXPECT_EQ(pr->ratioLimit, 5.87736);
    EXPECT_EQ(pr->volumeLimit, 3.951376);
    EXPECT_DOUBLE_EQ(pr->delta, 2.0 * std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(pr->uPlusDelta, 2.0 + 2.0 * std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(pr->uMinusDelta, 2.0 - 2.0 * std::sqrt(2.0));
    EXPECT_EQ(pr->n, 4);
    // The pair matrix is a full n by n block, 4 * 4 = 16, rather than a triangle.
    EXPECT_EQ(pr->aij.size(), 16u);
    CubicZWork work;
    FillCubicZWork(*pr, work);
    EXPECT_EQ(work.u, 2.0);
    EXPECT_EQ(work.uMinusDelta, pr->uMinusDelta);
    FreeCubicEOSWorkspace(pr);

    for (int code : {0, 1, 2}) {
        CubicEOSWorkspace* rk = CreateCubicEOSWorkspace(2, code);
        EXPECT_EQ(rk->u, 1.0);
        EXPECT_EQ(rk->w, 0.0);
        EXPECT_EQ(rk->pengRobinson, 0.0);
        EXPECT_EQ(rk->ratioLimit, 4.93397969);
        EXPECT_EQ(rk->volumeLimit, 3.84733764);
        EXPECT_EQ(rk->delta, 1.0);
        EXPECT_EQ(rk->uPlusDelta, 2.0);
        EXPECT_EQ(rk->uMinusDelta, 0.0);
        FreeCubicEOSWorkspace(rk);
    }
    // A negative compound count gives a valid, empty workspace that still has to be freed. Freeing
    // null is allowed, so cleanup code needs no check.
    CubicEOSWorkspace* none = CreateCubicEOSWorkspace(-3, 3);
    EXPECT_EQ(none->n, 0);
    FreeCubicEOSWorkspace(none);
    FreeCubicEOSWorkspace(nullptr);
}

TEST(CubicEOSZFactor, PseudoLiquidRootAtCovolumeIsLifted)
{
    // With u = 1, w = -2 the cubic has the root Z = B; for A = 0.4, B = 0.1
    // the roots are 0.1, 0.3 and 0.6.
    CubicZWork work = Work(1.0, -2.0);
    const double B = 0.1;
    // After the selector, 0 asks for the Cardano roots and 1 for the pseudo-root solver. Next come
    // A and B, then the a, b and T that the Gibbs comparison uses.
    const double z = SolveCubicZFactor(kCubicLiquidRoot, 1, 0.4, B, 0.0, 1.0, 300.0, work);
    EXPECT_EQ(work.rootCount, 3);
    EXPECT_NEAR(z, 1.005 * B, 1e-12);
    // The lifted value is also written back to the record, so later readers of work.roots see the
    // same Z as the caller, 0.1005 here, and not the raw root 0.1.
    EXPECT_EQ(work.roots[0], z);
    EXPECT_NEAR(work.roots[1], 0.3, 1e-12);
    EXPECT_NEAR(SolveCubicZFactor(kCubicVapourRoot, 1, 0.4, B, 0.0, 1.0, 300.0, work), 0.6, 1e-12);
}

TEST(CubicEOSZFactor, PseudoLiquidRootBelowCovolumeStaysInBand)
{
    // Peng-Robinson in the one-root vapour region: the pseudo liquid value
    // falls below B and is moved into (B, 1.01 B).
    CubicZWork work = Work(2.0, -1.0);
    const double A = 0.05, B = 0.2;
    double values[3];
    const double c2 = B - 1.0, c1 = A - B * B - 2.0 * B - 2.0 * B * B, c0 = -(A * B - B * B - B * B * B);
    SolveCubicWithPseudoRoots(c0, c1, c2, values);
    ASSERT_LT(values[0], 1.01 * B);
    const double z = SolveCubicZFactor(kCubicLiquidRoot, 1, A, B, 0.0, 1.0, 300.0, work);
    // The lowest value is about -0.446, so the shift is 1e-4 * 0.04 / (0.204 + 0.446), about
    // 6.2e-6, and Z is about 0.2000062. A value below 1.01 B keeps the divisor above 0.01 B, so
    // the shift is positive and under 0.01 B. That is what holds Z strictly inside the band.
    EXPECT_NEAR(z, B + 1e-4 * B * B / (1.02 * B - values[0]), 1e-14);
    EXPECT_GT(z, B);
    EXPECT_LT(z, 1.01 * B);
}

TEST(CubicEOSZFactor, CardanoSelectors)
{
    CubicZWork work = Work(2.0, -1.0);
    // A = 0.1, B = 0.1: roots about 1.026, -0.133 and 0.0073, the smallest
    // non-negative one below B.
    const double A = 0.1, B = 0.1;
    double roots[3];
    const double c2 = B - 1.0, c1 = A - B * B - 2.0 * B - 2.0 * B * B, c0 = -(A * B - B * B - B * B * B);
    // The test solves the cubic itself first and asserts where the roots lie, so the selector
    // checks below can't pass on a state with a different root pattern.
    ASSERT_EQ(SolveCubic(c2, c1, c0, nullptr, roots), 3);
    ASSERT_LT(roots[1], 0.0);
    ASSERT_LT(roots[2], B);

    EXPECT_DOUBLE_EQ(SolveCubicZFactor(kCubicVapourRoot, 0, A, B, 0.0, 1.0, 300.0, work), roots[0]);

    // Liquid: the negative root becomes 100, the remaining smallest is below
    // B, so the first root of the record (the largest) is returned.
    EXPECT_DOUBLE_EQ(SolveCubicZFactor(kCubicLiquidRoot, 0, A, B, 0.0, 1.0, 300.0, work), work.roots[0]);
    EXPECT_DOUBLE_EQ(work.roots[0], roots[0]);
    // The record is changed in place by the liquid choice: the negative root has been replaced by
    // 100, so it can't win a search for the smallest. Code that reads work.roots afterwards must
    // allow for that.
    EXPECT_EQ(work.roots[1], 100.0);

    // Lower Gibbs: the liquid root lies below the covolume, so ln(Z - B) is
    // undefined and the vapour root stands.
    EXPECT_DOUBLE_EQ(SolveCubicZFactor(kCubicLowerGibbsRoot, 0, A, B, 1.0, 1.0, 300.0, work), roots[0]);

    // An unknown selector with three roots returns the marker -12321 instead of a Z, although the
    // record has been filled.
    EXPECT_EQ(SolveCubicZFactor(7, 0, A, B, 0.0, 1.0, 300.0, work), -12321.0);
    EXPECT_EQ(work.rootCount, 3);

    // One real root: returned whatever the selector.
    for (int selector : {0, 1, 5, 7}) {
        const double a1 = 0.05, b1 = 0.01;
        const double z = SolveCubicZFactor(selector, 0, a1, b1, 1.0, 1.0, 300.0, work);
        EXPECT_EQ(work.rootCount, 1);
        EXPECT_EQ(z, work.roots[0]);
        const double d2 = b1 - 1.0, d1 = a1 - 3.0 * b1 * b1 - 2.0 * b1, d0 = -(a1 * b1 - b1 * b1 - b1 * b1 * b1);
        // The returned Z is put back into the cubic instead of being compared with another solve,
        // so this check does not depend on SolveCubic.
        EXPECT_NEAR(((z + d2) * z + d1) * z + d0, 0.0, 1e-14);
    }
}

// With equal Gibbs values the liquid root has to win. The liquid root must lie above B, as
// asserted, because a root below the covolume is ruled out before the comparison and the vapour
// root would be returned instead.
TEST(CubicEOSZFactor, LowerGibbsTieGivesLiquid)
{
    // a = 0 and T = 0 make both Gibbs values 0.
    CubicZWork work = Work(2.0, -1.0);
    const double A = 0.1, B = 0.01;
    const double zl = SolveCubicZFactor(kCubicLiquidRoot, 0, A, B, 0.0, 1.0, 0.0, work);
    ASSERT_EQ(work.rootCount, 3);
    ASSERT_GT(zl, B);
    EXPECT_EQ(SolveCubicZFactor(kCubicLowerGibbsRoot, 0, A, B, 0.0, 1.0, 0.0, work), zl);
}

TEST(CubicEOSZDerivative, MatchesRootShift)
{
    CubicEOSWorkspace* ws = CreateCubicEOSWorkspace(1, 3);
    CubicZWork work;
    FillCubicZWork(*ws, work);
    const double A = 0.3, B = 0.02, h = 1e-7;
    for (int selector : {kCubicVapourRoot, kCubicLiquidRoot}) {
        const double z = SolveCubicZFactor(selector, 0, A, B, 0, 0, 0, work);
        const double c2 = B - 1.0, c1 = A - B * B - 2.0 * B - 2.0 * B * B;
        // Each partial derivative is obtained by solving for Z again with one of A or B moved by h
        // either way. The kernel takes dA and dB as a direction, so (1, 0) must give dZ/dA and (0,
        // 1) dZ/dB.
        const double dZdA =
            (SolveCubicZFactor(selector, 0, A + h, B, 0, 0, 0, work) -
             SolveCubicZFactor(selector, 0, A - h, B, 0, 0, 0, work)) / (2 * h);
        const double dZdB =
            (SolveCubicZFactor(selector, 0, A, B + h, 0, 0, 0, work) -
             SolveCubicZFactor(selector, 0, A, B - h, 0, 0, 0, work)) / (2 * h);
        EXPECT_NEAR(CubicZDerivative(z, A, B, 1.0, 0.0, c2, c1, *ws), dZdA, 1e-6);
        EXPECT_NEAR(CubicZDerivative(z, A, B, 0.0, 1.0, c2, c1, *ws), dZdB, 1e-6);
    }
    // At a triple root dF/dZ vanishes: the derivative is reported as 0.
    EXPECT_EQ(CubicZDerivative(1.0, 0.3, 0.02, 1.0, 1.0, -3.0, 3.0, *ws), 0.0);
    FreeCubicEOSWorkspace(ws);
}

// ----------------------------------------------- Peng-Robinson test mixture

// Methane, ethane and n-butane-like compounds with classic PR a_i(T), b_i
// and van der Waals mixing with k_ij(T) = k0 + k1/T + k2 ln T, deliberately
// not symmetric.
class PRMixture {
public:
    static constexpr int n = 3;
    static constexpr int stride = 4;  // matrix capacity above the compound count

    PRMixture()
    {
        const double k0[n][n] = {{0, 0.01, 0.03}, {0.012, 0, 0.008}, {0.025, 0.006, 0}};
        const double k1[n][n] = {{0, 2.0, -3.0}, {1.5, 0, 1.0}, {-2.0, 0.5, 0}};
        const double k2[n][n] = {{0, 0.001, 0.002}, {0.0015, 0, -0.001}, {0.002, -0.0005, 0}};
        // Three square panes lie one after another, for k0, k1 and k2. Cells outside the 3 by 3
        // corner keep the missing-value marker, so the stored layout has gaps that a kernel using
        // the wrong stride would run into.
        block.assign(3 * stride * stride, -12321.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                block[j + i * stride] = k0[i][j];
                block[j + i * stride + stride * stride] = k1[i][j];
                block[j + i * stride + 2 * stride * stride] = k2[i][j];
            }
        // The view points into block. Refilling block in place is fine, but resizing it, or using
        // a copy of this object after the original is gone, would leave the pointer dangling.
        panes = {block.data(), stride, stride * stride, 3, n};
    }

    struct State {
        // The arrays have no initial values; Evaluate fills them all. aT grows with the square of
        // the amounts and bT linearly, as neither is divided by N. dPsidN is stored by rows,
        // compound i then amount k.
        double a[n], dadT[n], b[n], psi[n], dPsidN[n * n], dDaTdNdT[n];
        double aT = 0, bT = 0, daTdT = 0, N = 0;
    };

    double Kij(int i, int j, double T) const
    {
        // Entry (i, j) sits at j + i * stride, and the other coefficients of the same pair follow
        // one pane apart. At 300 K, pair (0, 1) gives 0.01 + 2/300 + 0.001 * ln 300, about 0.0224.
        // Swapping i and j gives a different value, as the data is not symmetric.
        const double* c = block.data() + j + i * stride;
        return c[0] + c[stride * stride] / T + c[2 * stride * stride] * std::log(T);
    }
    double dKijdT(int i, int j, double T) const
    {
        const double* c = block.data() + j + i * stride;
        return c[2 * stride * stride] / T - c[stride * stride] / (T * T);
    }

    // Mixture terms straight from their definitions.
    State Evaluate(double T, const double* amounts) const
    {
        // Computes the pure-compound terms first, then the pair matrix and its temperature
        // derivative, then the sums over amounts. psi divides by aT, so the double sum must be
        // complete before the loop that fills psi.
        State s;
        double sa[n], dsa[n];
        for (int i = 0; i < n; ++i) {
            const double kappa = 0.37464 + 1.54226 * omega[i] - 0.26992 * omega[i] * omega[i];
            const double ac = 0.45724 * R * R * Tc[i] * Tc[i] / Pc[i];
            const double m = 1.0 + kappa * (1.0 - std::sqrt(T / Tc[i]));
            s.a[i] = ac * m * m;
            s.dadT[i] = -ac * m * kappa / std::sqrt(T * Tc[i]);
            s.b[i] = 0.07780 * R * Tc[i] / Pc[i];
            sa[i] = std::sqrt(s.a[i]);
            dsa[i] = 0.5 * s.dadT[i] / sa[i];
        }
        double aij[n][n], daij[n][n];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                aij[i][j] = sa[i] * sa[j] * (1.0 - Kij(i, j, T));
                // Product rule on sqrt(a_i) sqrt(a_j) (1 - k_ij). The last term is subtracted
                // because k_ij enters with a minus sign.
                daij[i][j] = (dsa[i] * sa[j] + sa[i] * dsa[j]) * (1.0 - Kij(i, j, T)) -
                             sa[i] * sa[j] * dKijdT(i, j, T);
            }
        for (int i = 0; i < n; ++i) {
            s.N += amounts[i];
            s.bT += amounts[i] * s.b[i];
            for (int j = 0; j < n; ++j) {
                s.aT += amounts[i] * amounts[j] * aij[i][j];
                s.daTdT += amounts[i] * amounts[j] * daij[i][j];
            }
        }
        for (int i = 0; i < n; ++i) {
            double d = 0, dd = 0;
            for (int j = 0; j < n; ++j) {
                // Both a_ij and a_ji are added because amount i appears in a row and in a column
                // of the double sum. Using 2 a_ij would be wrong for a matrix that is not
                // symmetric.
                d += amounts[j] * (aij[i][j] + aij[j][i]);
                dd += amounts[j] * (daij[i][j] + daij[j][i]);
            }
            s.psi[i] = d / s.aT;
            s.dDaTdNdT[i] = dd;
        }
        // Quotient rule on psi_i = (d aT / d n_i) / aT: the second term appears because aT itself
        // changes with n_k, at the rate aT * psi_k.
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k)
                s.dPsidN[i * n + k] = (aij[i][k] + aij[k][i]) / s.aT - s.psi[i] * s.psi[k];
        return s;
    }

    const double Tc[n] = {190.56, 305.32, 425.12};
    const double Pc[n] = {4599.0, 4872.0, 3796.0};
    const double omega[n] = {0.0115, 0.0995, 0.2002};
    std::vector<double> block;
    CubicBinaryPanes panes;
};

// Results of one ln-phi evaluation, solving Z for the phase first.
struct CoefResult {
    bool ok = false;
    double Z = 0, dZdT = 0, dZdP = 0;
    int phase = -1;
    // These arrays stay uninitialised unless the kernel succeeds, so check ok before reading them.
    // dN holds the derivative of ln phi_i by amount k at i * 3 + k.
    double lnPhi[3], dT[3], dP[3], dN[9], dZdN[3];
};

// Gives each test a fresh three-compound Peng-Robinson workspace and a root record filled from it.
// The fixture owns the workspace and frees it in TearDown.
class CubicEOSFugacityTest : public testing::Test {
protected:
    void SetUp() override
    {
        ws = CreateCubicEOSWorkspace(PRMixture::n, 3);
        FillCubicZWork(*ws, work);
    }
    void TearDown() override { FreeCubicEOSWorkspace(ws); }

    double SolveZ(int selector, double T, double P, const PRMixture::State& s)
    {
        const double NRT = s.N * R * T;
        const double A = P * s.aT / (NRT * NRT), B = P * s.bT / NRT;
        // a, b and T are passed as 0, which does for the vapour and liquid selectors. The
        // lower-Gibbs selector needs the real values, since with zeros both Gibbs energies tie;
        // tests of it call the solver directly.
        return SolveCubicZFactor(selector, 0, A, B, 0, 0, 0, work);
    }

    CoefResult Coef(int selector, double T, double P, const double* amounts, const CubicBinaryPanes* kij)
    {
        // Evaluates the mixture terms and solves Z anew on each call, so a difference between two
        // calls includes the movement of the root as well as the direct effect of T, P or the
        // amounts. The outputs refer to the local result, which is complete before it is returned.
        const PRMixture::State s = mix.Evaluate(T, amounts);
        CoefResult r;
        r.Z = SolveZ(selector, T, P, s);
        CubicLnFugCoefInput in;
        in.amounts = {amounts, 3};
        in.a = s.a;
        in.b = s.b;
        in.psi = s.psi;
        in.dadT = s.dadT;
        in.kij = kij;
        in.T = T;
        in.P = P;
        in.Z = r.Z;
        in.aT = s.aT;
        in.bT = s.bT;
        in.daTdT = s.daTdT;
        CubicLnFugCoefOutput out;
        out.lnPhi = r.lnPhi;
        out.dT = r.dT;
        out.dP = r.dP;
        out.dN = r.dN;
        out.dZdN = r.dZdN;
        out.dZdT = &r.dZdT;
        out.dZdP = &r.dZdP;
        r.ok = CubicLnFugCoefDerivatives(in, out, *ws);
        r.phase = out.phase;
        return r;
    }

    PRMixture mix;
    CubicEOSWorkspace* ws = nullptr;
    CubicZWork work;
};

struct PhaseCase {
    const char* name;
    int selector;
    double T, P;
    double amounts[3];
    // The phase the kernel must report: 0 for vapour, 1 for liquid.
    int phase;
};

// Pressures are in kPa and temperatures in K. The dense gas is well above the critical pressure of
// each compound and checks that such a state is still reported as phase 0.
const PhaseCase kPhaseCases[] = {
    {"vapour", kCubicVapourRoot, 280.0, 3000.0, {0.7, 0.2, 0.1}, 0},
    {"liquid", kCubicLiquidRoot, 250.0, 3000.0, {0.1, 0.3, 0.6}, 1},
    {"dense gas", kCubicVapourRoot, 350.0, 12000.0, {0.5, 0.3, 0.2}, 0},
};

void ExpectClose(double analytic, double numeric, double tol, const char* what, int i, int k = -1)
{
    // The tolerance is relative for values above 1 in size and absolute below: at 1e-6, a
    // derivative of 250 may be off by 2.5e-4 and one of 0.002 by 1e-6. Without the floor, a
    // derivative near 0 would be held to a tolerance smaller than the error of the difference
    // itself.
    EXPECT_NEAR(analytic, numeric, tol * std::max(1.0, std::fabs(numeric))) << what << " " << i << " " << k;
}

TEST_F(CubicEOSFugacityTest, LnFugCoefDerivativesMatchCentralDifferences)
{
    for (const PhaseCase& c : kPhaseCases) {
        SCOPED_TRACE(c.name);
        const CoefResult r = Coef(c.selector, c.T, c.P, c.amounts, &mix.panes);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.phase, c.phase);

        // The steps balance two errors of a central difference: truncation grows with the square
        // of the step, while rounding grows as the step shrinks. Pressure uses a step relative to
        // its own size.
        const double hT = 1e-3, hP = 1e-3 * c.P, hN = 1e-5;
        const CoefResult tp = Coef(c.selector, c.T + hT, c.P, c.amounts, &mix.panes);
        const CoefResult tm = Coef(c.selector, c.T - hT, c.P, c.amounts, &mix.panes);
        const CoefResult pp = Coef(c.selector, c.T, c.P + hP, c.amounts, &mix.panes);
        const CoefResult pm = Coef(c.selector, c.T, c.P - hP, c.amounts, &mix.panes);
        ExpectClose(r.dZdT, (tp.Z - tm.Z) / (2 * hT), 1e-6, "dZdT", 0);
        ExpectClose(r.dZdP, (pp.Z - pm.Z) / (2 * hP), 1e-6, "dZdP", 0);
        for (int i = 0; i < 3; ++i) {
            ExpectClose(r.dT[i], (tp.lnPhi[i] - tm.lnPhi[i]) / (2 * hT), 1e-6, "dT", i);
            ExpectClose(r.dP[i], (pp.lnPhi[i] - pm.lnPhi[i]) / (2 * hP), 1e-6, "dP", i);
        }
        for (int k = 0; k < 3; ++k) {
            double up[3], down[3];
            std::copy(c.amounts, c.amounts + 3, up);
            std::copy(c.amounts, c.amounts + 3, down);
            // One amount moves while the others stay, and nothing is rescaled to a sum of 1. The
            // derivatives checked are therefore by amount, with N changing, and not by mole
            // fraction.
            up[k] += hN;
            down[k] -= hN;
            const CoefResult np = Coef(c.selector, c.T, c.P, up, &mix.panes);
            const CoefResult nm = Coef(c.selector, c.T, c.P, down, &mix.panes);
            ExpectClose(r.dZdN[k], (np.Z - nm.Z) / (2 * hN), 1e-6, "dZdN", k);
            for (int i = 0; i < 3; ++i)
                ExpectClose(r.dN[i * 3 + k], (np.lnPhi[i] - nm.lnPhi[i]) / (2 * hN), 1e-6, "dN", i, k);
        }
        // Gibbs-Duhem: sum_i n_i d lnPhi_i / d n_k = 0 at fixed T and P.
        for (int k = 0; k < 3; ++k) {
            double sum = 0;
            for (int i = 0; i < 3; ++i) sum += c.amounts[i] * r.dN[i * 3 + k];
            // This identity involves no step size, so it can be held to 1e-10, far tighter than
            // the differences above, and it would expose an error shared by a whole column of dN.
            EXPECT_NEAR(sum, 0.0, 1e-10) << k;
        }
    }
}

TEST_F(CubicEOSFugacityTest, LnPhiAveragesToMixtureLnPhi)
{
    // sum x_i ln phi_i equals the textbook Peng-Robinson mixture ln phi.
    for (const PhaseCase& c : kPhaseCases) {
        SCOPED_TRACE(c.name);
        const CoefResult r = Coef(c.selector, c.T, c.P, c.amounts, &mix.panes);
        const PRMixture::State s = mix.Evaluate(c.T, c.amounts);
        // The expected value uses aT and bT alone, without psi or the pure-compound b_i. Agreement
        // shows that the compound terms add up to the mixture: the amount-weighted sum of psi is
        // 2, because aT is quadratic in the amounts.
        const double RT = R * c.T;
        const double A = c.P * s.aT / (s.N * s.N * RT * RT), B = c.P * s.bT / (s.N * RT);
        const double s2 = std::sqrt(2.0);
        const double mixture = r.Z - 1.0 - std::log(r.Z - B) -
                               A / (2.0 * s2 * B) * std::log((r.Z + (1 + s2) * B) / (r.Z + (1 - s2) * B));
        double sum = 0;
        for (int i = 0; i < 3; ++i) sum += c.amounts[i] / s.N * r.lnPhi[i];
        EXPECT_NEAR(sum, mixture, 1e-12);
    }
}

TEST_F(CubicEOSFugacityTest, LowerGibbsRootHasLowerLnPhi)
{
    // For one compound g(Z) / RT is ln phi, so the lower-Gibbs root is the
    // root with the smaller ln phi of the kernel.
    CubicEOSWorkspace* one = CreateCubicEOSWorkspace(1, 3);
    const double Tc = 190.56, Pc = 4599.0, omega = 0.0115, T = 150.0;
    const double kappa = 0.37464 + 1.54226 * omega - 0.26992 * omega * omega;
    const double m = 1.0 + kappa * (1.0 - std::sqrt(T / Tc));
    const double a = 0.45724 * R * R * Tc * Tc / Pc * m * m, b = 0.07780 * R * Tc / Pc;
    // For a single compound aT = n^2 a, so psi = 2 n a / (n^2 a), which is 2 at an amount of 1.
    const double amount = 1.0, psi = 2.0;
    int seen[2] = {0, 0};
    // The pressures lie on both sides of the point where the two phases are equally stable at 150
    // K, so each root is chosen at least once; the counters at the end insist on that.
    for (double P : {900.0, 1000.0, 1100.0, 1200.0}) {
        const double A = a * P / (R * R * T * T), B = b * P / (R * T);
        const double zv = SolveCubicZFactor(kCubicVapourRoot, 0, A, B, a, b, T, work);
        ASSERT_EQ(work.rootCount, 3);
        const double zl = SolveCubicZFactor(kCubicLiquidRoot, 0, A, B, a, b, T, work);
        double lnPhi[2];
        for (int k = 0; k < 2; ++k) {
            // Just ln phi is requested, so the pure-compound a, dadT and the pair matrix can stay
            // unset.
            CubicLnFugCoefInput in;
            in.amounts = {&amount, 1};
            in.b = {&b, 1};
            in.psi = {&psi, 1};
            in.T = T;
            in.P = P;
            in.Z = k == 0 ? zv : zl;
            in.aT = a;
            in.bT = b;
            CubicLnFugCoefOutput out;
            out.lnPhi = {&lnPhi[k], 1};
            ASSERT_TRUE(CubicLnFugCoefDerivatives(in, out, *one));
        }
        const double chosen = SolveCubicZFactor(kCubicLowerGibbsRoot, 0, A, B, a, b, T, work);
        // Exact equality works because the same solver is given the same A and B each time and
        // returns one of its own roots unchanged.
        EXPECT_EQ(chosen, lnPhi[0] < lnPhi[1] ? zv : zl) << P;
        ++seen[chosen == zv ? 0 : 1];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    FreeCubicEOSWorkspace(one);
}

TEST_F(CubicEOSFugacityTest, MissingBinaryValuesCountAsZero)
{
    // Same state, k_ij all 0, given four ways: no matrix, a matrix of zeros,
    // a one-pane matrix, and a matrix of missing values.
    const double amounts[3] = {0.4, 0.35, 0.25};
    const double T = 300.0, P = 2000.0;
    std::vector<double> zeros(3 * 16, 0.0), missing(3 * 16, -12321.0);
    // The fields are the data, the row stride, the distance between panes, the number of panes and
    // the compound count. onePane therefore carries just k0, and smallMatrix covers just the first
    // compound, which puts the other pairs outside it.
    const CubicBinaryPanes zeroPanes{zeros.data(), 4, 16, 3, 3};
    const CubicBinaryPanes onePane{zeros.data(), 4, 16, 1, 3};
    const CubicBinaryPanes missingPanes{missing.data(), 4, 16, 3, 3};
    const CubicBinaryPanes smallMatrix{zeros.data(), 4, 16, 3, 1};  // pairs outside its count

    // psi and aT come from the mixture model, not from the view, so its own k_ij must be 0 as
    // well. Otherwise the mixture terms would describe a different state from the matrices under
    // test.
    std::fill(mix.block.begin(), mix.block.end(), 0.0);  // the test-side terms use k_ij = 0 too
    const CoefResult ref = Coef(kCubicVapourRoot, T, P, amounts, nullptr);
    for (const CubicBinaryPanes* view : {&zeroPanes, &onePane, &missingPanes, &smallMatrix}) {
        const CoefResult r = Coef(kCubicVapourRoot, T, P, amounts, view);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(r.lnPhi[i], ref.lnPhi[i]);
            // ln phi takes its mixing through psi and is the same without a matrix. The
            // temperature and amount derivatives are where the kernel reads the view, so these
            // comparisons do the real work here.
            EXPECT_DOUBLE_EQ(r.dT[i], ref.dT[i]);
            for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(r.dN[i * 3 + k], ref.dN[i * 3 + k]);
        }
    }
}

TEST_F(CubicEOSFugacityTest, OutputsAreOptionalAndBuffersChecked)
{
    const double amounts[3] = {0.7, 0.2, 0.1};
    const PRMixture::State s = mix.Evaluate(280.0, amounts);
    CubicLnFugCoefInput in;
    in.amounts = {amounts, 3};
    in.b = s.b;
    in.psi = s.psi;
    in.T = 280.0;
    in.P = 3000.0;
    in.Z = SolveZ(kCubicVapourRoot, 280.0, 3000.0, s);
    in.aT = s.aT;
    in.bT = s.bT;
    in.daTdT = s.daTdT;

    // Only ln phi: a, dadT and the matrix are not needed.
    double lnPhi[3] = {-1, -1, -1};
    CubicLnFugCoefOutput out;
    out.lnPhi = lnPhi;
    // A value the kernel does not report, so a success must overwrite it; further down the same
    // marker shows that a failed call left the phase alone.
    out.phase = -7;
    EXPECT_TRUE(CubicLnFugCoefDerivatives(in, out, *ws));
    EXPECT_NE(lnPhi[0], -1.0);
    EXPECT_EQ(out.phase, 0);

    // A wanted buffer that is too short, or a missing input it needs.
    double shortDN[8] = {};
    CubicLnFugCoefOutput bad;
    bad.lnPhi = lnPhi;
    bad.dN = shortDN;
    bad.phase = -7;
    // Pure-compound a is supplied from here on, which leaves the short buffer as the cause of the
    // first failure and the unset dadT as the cause of the second.
    in.a = s.a;
    EXPECT_FALSE(CubicLnFugCoefDerivatives(in, bad, *ws));
    EXPECT_EQ(bad.phase, -7);
    double dT[3] = {5, 5, 5};
    CubicLnFugCoefOutput needsDadT;
    needsDadT.dT = dT;
    EXPECT_FALSE(CubicLnFugCoefDerivatives(in, needsDadT, *ws));
    EXPECT_EQ(dT[0], 5.0);
    CubicLnFugCoefInput shortIn = in;
    // The amounts must cover the workspace's three compounds. The output is the one that succeeded
    // above, so the rejection comes from the input.
    shortIn.amounts = {amounts, 2};
    EXPECT_FALSE(CubicLnFugCoefDerivatives(shortIn, out, *ws));
    CubicLnFugCoefInput noAmount = in;
    // Zero amounts give N = 0, which would be a divisor in A and B, so the kernel has to refuse.
    const double zero[3] = {0, 0, 0};
    noAmount.amounts = zero;
    EXPECT_FALSE(CubicLnFugCoefDerivatives(noAmount, out, *ws));
}

TEST_F(CubicEOSFugacityTest, RootAtCovolumeStaysFinite)
{
    const double amounts[3] = {0.7, 0.2, 0.1};
    const PRMixture::State s = mix.Evaluate(280.0, amounts);
    CubicLnFugCoefInput in;
    in.amounts = {amounts, 3};
    in.b = s.b;
    in.psi = s.psi;
    in.T = 280.0;
    in.P = 3000.0;
    in.aT = s.aT;
    in.bT = s.bT;
    in.Z = in.P * s.bT / (s.N * R * in.T);  // Z = B
    double lnPhi[3], dP[3];
    CubicLnFugCoefOutput out;
    out.lnPhi = lnPhi;
    out.dP = dP;
    ASSERT_TRUE(CubicLnFugCoefDerivatives(in, out, *ws));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(lnPhi[i]));
        EXPECT_GT(lnPhi[i], 1e60);  // -ln(Z - B) taken as kHugeNumber
        // The pressure derivative contains 1 / (Z - B), so it may be huge here; the check rules
        // out NaN and does not demand a finite value.
        EXPECT_FALSE(std::isnan(dP[i]));
    }
}

// ---------------------------------------------- ln f at T, V and amounts

struct FugResult {
    bool ok = false;
    double Z = 0, dZdT = 0, dZdV = 0;
    int phase = -1;
    double lnF[3], dT[3], dV[3], dN[9], dZdN[3];
};

class CubicEOSLnFugTest : public CubicEOSFugacityTest {
protected:
    // Here volume is given and Z is a result, so no root is chosen and no pair matrix is passed.
    // Its effect arrives through psi, dPsidN and dDaTdNdT, which must come from the same T and
    // amounts as aT and bT.
    FugResult Fug(double T, double V, const double* amounts)
    {
        const PRMixture::State s = mix.Evaluate(T, amounts);
        CubicLnFugInput in;
        in.amounts = {amounts, 3};
        in.b = s.b;
        in.psi = s.psi;
        in.dPsidN = s.dPsidN;
        in.dDaTdNdT = s.dDaTdNdT;
        in.V = V;
        in.T = T;
        in.N = s.N;
        in.aT = s.aT;
        in.bT = s.bT;
        in.daTdT = s.daTdT;
        FugResult r;
        CubicLnFugOutput out;
        // Starts the output at -1 so that a rejected state can be recognised by an unchanged
        // phase.
        out.phase = r.phase;
        out.lnF = r.lnF;
        out.dlnFdT = r.dT;
        out.dlnFdV = r.dV;
        out.dlnFdN = r.dN;
        out.dZdN = r.dZdN;
        out.Z = &r.Z;
        out.dZdT = &r.dZdT;
        out.dZdV = &r.dZdV;
        r.ok = CubicLnFugDerivatives(in, out, *ws);
        r.phase = out.phase;
        return r;
    }

    // Total volume of the phase root at T and P.
    double Volume(const PhaseCase& c)
    {
        const PRMixture::State s = mix.Evaluate(c.T, c.amounts);
        // V = Z N R T / P is the volume of all N, not a molar one, which is what the kernel
        // expects next to unscaled amounts.
        return SolveZ(c.selector, c.T, c.P, s) * s.N * R * c.T / c.P;
    }
};

TEST_F(CubicEOSLnFugTest, DerivativesMatchCentralDifferences)
{
    for (const PhaseCase& c : kPhaseCases) {
        SCOPED_TRACE(c.name);
        const double V = Volume(c);
        const FugResult r = Fug(c.T, V, c.amounts);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.phase, c.phase);

        const double hT = 1e-3, hV = 1e-5 * V, hN = 1e-5;
        // V stays fixed while T moves, so pressure changes along with it. These are derivatives at
        // constant volume and are not comparable with the constant-pressure ones of the ln phi
        // test.
        const FugResult tp = Fug(c.T + hT, V, c.amounts), tm = Fug(c.T - hT, V, c.amounts);
        const FugResult vp = Fug(c.T, V + hV, c.amounts), vm = Fug(c.T, V - hV, c.amounts);
        ExpectClose(r.dZdT, (tp.Z - tm.Z) / (2 * hT), 1e-6, "dZdT", 0);
        ExpectClose(r.dZdV, (vp.Z - vm.Z) / (2 * hV), 1e-6, "dZdV", 0);
        for (int i = 0; i < 3; ++i) {
            ExpectClose(r.dT[i], (tp.lnF[i] - tm.lnF[i]) / (2 * hT), 1e-6, "dT", i);
            ExpectClose(r.dV[i], (vp.lnF[i] - vm.lnF[i]) / (2 * hV), 1e-6, "dV", i);
        }
        for (int k = 0; k < 3; ++k) {
            double up[3], down[3];
            std::copy(c.amounts, c.amounts + 3, up);
            std::copy(c.amounts, c.amounts + 3, down);
            up[k] += hN;
            down[k] -= hN;
            const FugResult np = Fug(c.T, V, up), nm = Fug(c.T, V, down);
            ExpectClose(r.dZdN[k], (np.Z - nm.Z) / (2 * hN), 1e-6, "dZdN", k);
            for (int i = 0; i < 3; ++i)
                ExpectClose(r.dN[i * 3 + k], (np.lnF[i] - nm.lnF[i]) / (2 * hN), 1e-6, "dN", i, k);
        }
    }
}

TEST_F(CubicEOSLnFugTest, AgreesWithLnPhiAtTheSameState)
{
    // ln f_i = ln phi_i + ln(x_i P), and Z is the root the pressure gives.
    for (const PhaseCase& c : kPhaseCases) {
        SCOPED_TRACE(c.name);
        const FugResult f = Fug(c.T, Volume(c), c.amounts);
        const CoefResult phi = Coef(c.selector, c.T, c.P, c.amounts, &mix.panes);
        // The route goes from P to Z to V and back to Z, so agreement shows that both kernels
        // describe the same state.
        EXPECT_NEAR(f.Z, phi.Z, 1e-9);
        const double N = c.amounts[0] + c.amounts[1] + c.amounts[2];
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(f.lnF[i], phi.lnPhi[i] + std::log(c.amounts[i] / N * c.P), 1e-8) << i;
    }
}

TEST_F(CubicEOSLnFugTest, NegligibleAmounts)
{
    const double T = 280.0, P = 3000.0;
    const double amounts[3] = {0.0, 0.6, 0.4};
    const PhaseCase c{"", kCubicVapourRoot, T, P, {0.0, 0.6, 0.4}, 0};
    const double V = Volume(c);
    const FugResult f = Fug(T, V, amounts);
    ASSERT_TRUE(f.ok);
    // The amount is left out: ln f_0 = ln phi_0 + ln(P / N).
    const CoefResult phi = Coef(kCubicVapourRoot, T, P, amounts, &mix.panes);
    // The sum of the amounts is 1, so P / N is just P. Leaving out the amount keeps ln f of an
    // absent compound finite, where ln(x_0 P) would be minus infinity.
    EXPECT_NEAR(f.lnF[0], phi.lnPhi[0] + std::log(P / 1.0), 1e-8);
    // For compound 0 the derivative by its own amount has the form 1 / n_0, so a zero amount has
    // to be handled apart to keep it finite.
    for (double d : f.dN) EXPECT_TRUE(std::isfinite(d));

    // An amount above kTinyNumber whose product with RT is below it gives
    // the first term -150 (here at a very low temperature).
    const double cold = 0.05;
    // R * 0.05 is about 0.416, so the product with RT is about 4.2e-66. Adding 1e-65 to 0.6
    // changes nothing in double precision, so both calls below see the same aT, bT and N.
    const double tiny[3] = {1e-65, 0.6, 0.4};
    const double none[3] = {0.0, 0.6, 0.4};
    const PRMixture::State s = mix.Evaluate(cold, none);
    // Twice the covolume keeps the state valid without having to solve for a root at this
    // temperature.
    const double Vcold = s.bT * 2.0;
    const FugResult a = Fug(cold, Vcold, tiny), b = Fug(cold, Vcold, none);
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(b.ok);
    // For the zero amount the first term is ln(RT), about -0.878, and for the tiny one it is -150,
    // so the difference is about -149.12. The remaining terms are equal and cancel.
    EXPECT_NEAR(a.lnF[0] - b.lnF[0], -150.0 - std::log(R * cold), 1e-6);
    // ln(RT) has the temperature derivative 1/T = 20 while the fixed -150 has none, which leaves
    // -20.
    EXPECT_NEAR(a.dT[0] - b.dT[0], -1.0 / cold, 1e-6);
}

// A volume equal to the covolume is rejected as well as a smaller one, so the valid range is V >
// bT. A rejected call must leave the caller's values as they were, including outputs whose own
// buffers are fine.
TEST_F(CubicEOSLnFugTest, InvalidStateWritesNothing)
{
    const double amounts[3] = {0.7, 0.2, 0.1};
    const PRMixture::State s = mix.Evaluate(280.0, amounts);
    const FugResult atCovolume = Fug(280.0, s.bT, amounts);
    EXPECT_FALSE(atCovolume.ok);
    EXPECT_EQ(atCovolume.phase, -1);
    EXPECT_EQ(atCovolume.Z, 0.0);
    EXPECT_FALSE(Fug(280.0, 0.5 * s.bT, amounts).ok);

    CubicLnFugInput in;
    in.amounts = {amounts, 3};
    in.b = s.b;
    in.psi = s.psi;
    in.V = 10 * s.bT;
    in.T = 280.0;
    in.N = 1.0;
    in.aT = s.aT;
    in.bT = s.bT;
    double lnF[3] = {9, 9, 9}, dN[4];
    CubicLnFugOutput out;
    out.lnF = lnF;
    EXPECT_TRUE(CubicLnFugDerivatives(in, out, *ws));
    out.dlnFdN = dN;  // too short, and dPsidN is not given
    // The successful call above replaced the marker, so it is set again to detect a write by the
    // failing one.
    lnF[0] = 9;
    EXPECT_FALSE(CubicLnFugDerivatives(in, out, *ws));
    EXPECT_EQ(lnF[0], 9.0);
}

TEST_F(CubicEOSFugacityTest, KernelsDoNotAllocate)
{
    // A known allocation is made first to see whether the counter moves. If it doesn't, the
    // comparison at the end would hold for a kernel that allocates too, so the test is skipped
    // instead of passing.
    const long before = tov::test::AllocationCount();
    {
        // A container, so the compiler cannot elide the allocation.
        volatile size_t size = 4;
        std::vector<double> probe(size);
        probe[0] = 1.0;
    }
    if (tov::test::AllocationCount() == before) GTEST_SKIP() << "allocation counter not linked in";

    const double amounts[3] = {0.7, 0.2, 0.1};
    const PRMixture::State s = mix.Evaluate(280.0, amounts);
    const double Z = SolveZ(kCubicVapourRoot, 280.0, 3000.0, s);
    CubicLnFugCoefInput in;
    in.amounts = {amounts, 3};
    in.a = s.a;
    in.b = s.b;
    in.psi = s.psi;
    in.dadT = s.dadT;
    in.kij = &mix.panes;
    in.T = 280.0;
    in.P = 3000.0;
    in.Z = Z;
    in.aT = s.aT;
    in.bT = s.bT;
    in.daTdT = s.daTdT;
    double lnPhi[3], dT[3], dP[3], dN[9], dZdN[3], dZdT, dZdP;
    // These aggregates are filled by position, so a field added, removed or moved in the kernel's
    // structs changes what each value means here. All outputs are supplied, so the derivative
    // branches run as well.
    CubicLnFugCoefOutput out{lnPhi, dT, dP, dN, dZdN, &dZdT, &dZdP, 0};
    // The volume is built from the Z solved above, which puts both kernels at the same vapour
    // state.
    CubicLnFugInput fin{{amounts, 3}, s.b, s.psi, s.dPsidN, s.dDaTdNdT, Z * s.N * R * 280.0 / 3000.0,
                        280.0, s.N, s.aT, s.bT, s.daTdT};
    double lnF[3], fT[3], fV[3], fN[9], fZN[3], z, zT, zV;
    CubicLnFugOutput fout{lnF, fT, fV, fN, fZN, &z, &zT, &zV, 0};

    const long start = tov::test::AllocationCount();
    for (int k = 0; k < 100; ++k) {
        SolveZ(kCubicVapourRoot, 280.0, 3000.0, s);
        SolveZ(kCubicLiquidRoot, 280.0, 3000.0, s);
        ASSERT_TRUE(CubicLnFugCoefDerivatives(in, out, *ws));
        ASSERT_TRUE(CubicLnFugDerivatives(fin, fout, *ws));
    }
    // The count covers all that runs in the loop, including the passing assertions. A message
    // built in there for each pass would make this fail.
    EXPECT_EQ(tov::test::AllocationCount(), start);
}

}  // namespace
