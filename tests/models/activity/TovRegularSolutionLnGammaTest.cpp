/*
 * Checks the regular-solution ln gamma of a binary liquid against its closed form, with molar
 * volumes taken as molar mass over density and a volume-weighted mean of the delta values. Each
 * case builds a fresh package, binds it and sets the state before reading the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ActivityTestSupport.h"
#include "models/activity/TovRegularSolutionLnGamma.h"

namespace {

TEST(RegularSolution, EqualDeltasPureAndInfiniteDilution)
{
    const struct {
        double delta1, delta2, x1;
    } cases[] = {{15000.0, 15000.0, 0.3}, {15000.0, 21000.0, 1.0}, {15000.0, 21000.0, 0.0}, {15000.0, 21000.0, 0.4}};
    for (const auto& c : cases) {
        acttest::Package p;
        auto* model = p.Add<TovRegularSolutionLnGamma>("TovRegularSolutionLnGamma");
        acttest::Compound a{"A", "100-01-1", ""}, b{"B", "100-02-2", ""};
        a.mw = 80.0, a.density = 800.0, a.delta = c.delta1;
        b.mw = 120.0, b.density = 600.0, b.delta = c.delta2;
        p.AddCompound(a);
        p.AddCompound(b);
        p.Bind();
        const double T = 350.0;
        p.SetState(T, 100.0, {c.x1, 1.0 - c.x1});
        const double* g = model->CalculateVector();
        // These volumes are 80/800 and 120/600. With x1 = 0.4 the mean is (600 + 2520)/0.16 =
        // 19500, so d is -4500/sqrt(1000) and ln gamma1 is 0.1 * 20250/(8.31439 * 350), about
        // 0.696.
        const double V1 = 0.1, V2 = 0.2;
        const double mean = (c.x1 * V1 * c.delta1 + (1 - c.x1) * V2 * c.delta2) / (c.x1 * V1 + (1 - c.x1) * V2);
        const double d = (c.delta1 - mean) * 0.031622777;
        EXPECT_NEAR(g[0], V1 * d * d / (8.31439 * T), 1e-12);
        EXPECT_GE(g[1], 0.0);
        if (c.delta1 == c.delta2) {
            EXPECT_NEAR(g[0], 0.0, 1e-20);
        }
        if (c.x1 == 1.0) {
            EXPECT_NEAR(g[0], 0.0, 1e-15);
        }
        if (c.x1 == 0.0) {
            EXPECT_NEAR(g[0], V1 * std::pow((c.delta1 - c.delta2) * 0.031622777, 2) / (8.31439 * T), 1e-12);
        }
    }
}

}  // namespace
