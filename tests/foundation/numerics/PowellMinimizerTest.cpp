/*
 * Takes a PowellMinimizer struct through its life: InitPowellSettings gives it defaults,
 * SetupPowellMinimizer binds an objective and a start point, RunPowellMinimizer searches, and
 * FreePowellMinimizer empties it. The state field ties the steps together: it is 0 after the
 * settings or a free, 1 after a refused set-up and 2 after a good one. Start points are indexed
 * from 0, while the results are read from point[1] onwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/numerics/PowellMinimizer.h"
#include "support/LambdaObjective.h"

namespace {

using Function = tov::test::LambdaObjective;

// The result says only that a run was made, not that it converged, so callers look at m.error as
// well. The members of m are passed as separate arguments beside m itself, so the answers land
// back in the same struct.
bool RunReady(PowellMinimizer& m)
{
    if (m.state != PowellMinimizer::kReady) return false;
    RunPowellMinimizer(m.point, m.directions, &m.iterations, &m.value, m.tolerance, m);
    return true;
}

TEST(PowellMinimizer, InitialValues)
{
    PowellMinimizer m;
    // A value other than the default shows that the settings call overwrites n.
    m.n = 7;
    InitPowellSettings(m);
    EXPECT_EQ(m.n, -12321);
    EXPECT_EQ(m.state, 0);
    EXPECT_EQ(m.zeps, 1e-10);
    EXPECT_EQ(m.brentIterationLimit, 100);
    EXPECT_EQ(m.lineTolerance, 0.0002);
    EXPECT_EQ(m.initialStep, 0.5);
}

TEST(PowellMinimizer, MinimisesABowl)
{
    Function f([](const double* x) { return (x[0] - 1) * (x[0] - 1) + (x[1] - 2) * (x[1] - 2); });
    PowellMinimizer m;
    InitPowellSettings(m);
    const double start[] = {0.0, 0.0};
    ASSERT_TRUE(SetupPowellMinimizer(&f, 1e-6, 100, 2, m, start));
    EXPECT_EQ(m.state, 2);
    // Row 0 is filled like the others although the parameters start at index 1.
    EXPECT_EQ(m.directions[0][0], 1.0);
    EXPECT_EQ(m.directions[1][2], 0.0);
    EXPECT_EQ(m.lineOrigin[1], -12321.0);
    ASSERT_TRUE(RunReady(m));
    EXPECT_EQ(m.error, 0);
    EXPECT_NEAR(m.point[1], 1.0, 1e-3);
    EXPECT_NEAR(m.point[2], 2.0, 1e-3);
    EXPECT_NEAR(m.value, 0.0, 1e-6);
    FreePowellMinimizer(m);
    EXPECT_EQ(m.state, 0);
    EXPECT_TRUE(m.point.empty());
}

TEST(PowellMinimizer, CoupledValleyAndTheIterationLimit)
{
    auto rosenbrock = [](const double* x) {
        return 100 * (x[1] - x[0] * x[0]) * (x[1] - x[0] * x[0]) + (1 - x[0]) * (1 - x[0]);
    };
    Function f(rosenbrock);
    PowellMinimizer m;
    InitPowellSettings(m);
    const double start[] = {-1.2, 1.0};
    ASSERT_TRUE(SetupPowellMinimizer(&f, 1e-10, 200, 2, m, start));
    RunReady(m);
    EXPECT_EQ(m.error, 0);
    EXPECT_NEAR(m.point[1], 1.0, 1e-3);
    EXPECT_NEAR(m.point[2], 1.0, 2e-3);

    // The struct is set up again without a free in between. A limit of one iteration ends the
    // search early with error 2.
    ASSERT_TRUE(SetupPowellMinimizer(&f, 1e-14, 1, 2, m, start));
    RunReady(m);
    EXPECT_EQ(m.error, 2);
    EXPECT_EQ(m.iterations, 1);
    // At the start (-1.2, 1) the function is 100 * 0.44 * 0.44 + 2.2 * 2.2 = 24.2, so one
    // iteration has to get below that.
    EXPECT_LT(m.value, rosenbrock(start));
    // Passing the address of point[1] gives the lambda the 0-based view it expects, and shows that
    // value belongs to the point kept.
    EXPECT_DOUBLE_EQ(m.value, rosenbrock(&m.point[1]));
}

TEST(PowellMinimizer, NoParametersFailsSetUp)
{
    Function f([](const double*) { return 0.0; });
    PowellMinimizer m;
    InitPowellSettings(m);
    const double start[] = {0.0};
    EXPECT_FALSE(SetupPowellMinimizer(&f, 1e-6, 100, 0, m, start));
    EXPECT_EQ(m.state, 1);
    EXPECT_EQ(m.error, 1);
    EXPECT_FALSE(RunReady(m));
    EXPECT_EQ(f.calls, 0);
}

TEST(PowellMinimizer, SecondSetUpReplacesTheFirst)
{
    Function f([](const double* x) { return (x[0] - 3) * (x[0] - 3); });
    PowellMinimizer m;
    InitPowellSettings(m);
    const double two[] = {0.0, 0.0};
    ASSERT_TRUE(SetupPowellMinimizer(&f, 1e-6, 100, 2, m, two));
    const double one[] = {5.0};
    ASSERT_TRUE(SetupPowellMinimizer(&f, 1e-6, 100, 1, m, one));
    EXPECT_EQ(m.n, 1);
    // One parameter plus the index 0 slot gives 2; sizes left from the first set-up would be 3.
    EXPECT_EQ(m.point.size(), 2u);
    EXPECT_EQ(m.directions.size(), 2u);
    RunReady(m);
    EXPECT_NEAR(m.point[1], 3.0, 1e-3);
}

}  // namespace
