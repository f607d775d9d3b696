// Smallest eigenpair of small symmetric matrices by Jacobi rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/numerics/SymmetricEigen.h"

namespace {

// An empty v leaves the eigenvector unchecked, since the comparison runs over the expected
// components only.
struct Case {
    const char* label;
    int n;
    std::vector<double> a;  // row-major
    double lambda;
    std::vector<double> v;  // unit, largest component positive
};

TEST(SymmetricEigen, SmallestPairOfKnownMatrices)
{
    const double r2 = std::sqrt(2.0), r5 = std::sqrt(5.0);
    // In the indefinite case the eigenvalues solve t * t + t - 6 = 0, giving 2 and -3, and the
    // vector (1, -2) / r5 is turned to make its larger component positive. In the singular case 1
    // + 1e-30 rounds to 1, so the eigenvalues are 0 and 2; the vector's two components tie in
    // size, which leaves its sign open.
    const Case cases[] = {
        {"one by one", 1, {-3.5}, -3.5, {1.0}},
        {"diagonal, smallest not first", 3, {4.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 2.0}, -1.0, {0.0, 1.0, 0.0}},
        {"indefinite, sign turned", 2, {1.0, 2.0, 2.0, -2.0}, -3.0, {-1.0 / r5, 2.0 / r5}},
        {"second-difference matrix", 3, {2.0, -1.0, 0.0, -1.0, 2.0, -1.0, 0.0, -1.0, 2.0}, 2.0 - r2,
         {0.5, r2 / 2.0, 0.5}},
        {"singular", 2, {1.0, 1.0, 1.0, 1.0 + 1e-30}, 0.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The work space holds two n by n matrices' worth of values.
        std::vector<double> work(2 * c.n * c.n), v(c.n);
        // No case expects 99, so a result that was never written is noticed.
        double lambda = 99.0;
        ASSERT_EQ(SmallestSymmetricEigenpair(c.n, c.a.data(), work.data(), lambda, v.data()), 0);
        EXPECT_NEAR(lambda, c.lambda, 1e-14);
        for (size_t k = 0; k < c.v.size(); ++k) EXPECT_NEAR(v[k], c.v[k], 1e-14) << k;
    }
}

TEST(SymmetricEigen, DenseMatrixGivesAnEigenpairBelowEveryDiagonalEntry)
{
    // A dense 6 x 6 matrix with entries of mixed size, as a stability matrix has.
    constexpr int n = 6;
    std::vector<double> a(n * n);
    // Fills the lower triangle and mirrors it, so the matrix is exactly symmetric. The diagonal
    // runs 1, 11, up to 51.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            a[i * n + j] = a[j * n + i] = i == j ? 1.0 + 10.0 * i : std::sin(1.0 + i * 7 + j * 3) * (i + j);
    std::vector<double> work(2 * n * n), v(n);
    double lambda = 0.0;
    ASSERT_EQ(SmallestSymmetricEigenpair(n, a.data(), work.data(), lambda, v.data()), 0);
    double norm = 0.0;
    for (int i = 0; i < n; ++i) {
        double row = 0.0;
        for (int j = 0; j < n; ++j) row += a[i * n + j] * v[j];
        // Checks A v = lambda v row by row. A zero vector would pass this too, which is why the
        // length is checked at the end.
        EXPECT_NEAR(row, lambda * v[i], 1e-12) << i;
        EXPECT_LE(lambda, a[i * n + i]) << "the smallest lies below every Rayleigh quotient";
        norm += v[i] * v[i];
    }
    EXPECT_NEAR(norm, 1.0, 1e-14);
}

TEST(SymmetricEigen, RefusesWhatItCannotSolve)
{
    std::vector<double> work(8), v(2);
    double lambda = 0.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With NaN entries no rotation can bring the matrix to diagonal form, so -1 is expected
    // instead of a meaningless pair.
    const double bad[] = {1.0, nan, nan, 1.0};
    EXPECT_EQ(SmallestSymmetricEigenpair(2, bad, work.data(), lambda, v.data()), -1);
    EXPECT_EQ(SmallestSymmetricEigenpair(0, bad, work.data(), lambda, v.data()), -1);
    EXPECT_EQ(SmallestSymmetricEigenpair(2, nullptr, work.data(), lambda, v.data()), -1);
}

}  // namespace
