#include "reactions/TovEquilibriumReactorSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reactions/EquilibriumReactorConfig.h"

namespace {

// The state after the start point, and the quotients, of the protected steps.
template <class Solver>
class Probe : public Solver {
public:
    using Solver::Solver;
    void Start()
    {
        this->InitialGuess();
        this->UpdateState();
    }
    void Update() { this->UpdateState(); }
    double& Variable(int i) { return this->variables[static_cast<size_t>(i)]; }
    double Quotient(int j) const { return this->quotient_[static_cast<size_t>(j)]; }
};

// Ideal liquid for the activity variant.
class UnitActivity : public EquilibriumActivityModel {
public:
    void ActivityCoefficients(int nC, const double*, double, double, double* gamma) override
    {
        for (int i = 0; i < nC; ++i) gamma[i] = 1.0;
    }
};

struct VariantCase {
    int variant;
    std::vector<double> feed;  // solvent W first for every variant; it takes no part
    std::vector<double> expected;
};

// A = B with K = 4 (no change of moles, so every measure gives the same law).
TEST(EquilibriumReactorSolvers, SingleReactionInEveryMeasure)
{
    UnitActivity ideal;
    const double nu[] = {0.0, -1.0, 1.0};  // W, A, B
    const double K[] = {4.0};
    const VariantCase cases[] = {
        {EquilibriumReactorConfig::kMoleFractions, {0.0, 1.0, 0.0}, {0.0, 0.2, 0.8}},
        {EquilibriumReactorConfig::kPartialPressure, {0.0, 1.0, 0.0}, {0.0, 0.2, 0.8}},
        {EquilibriumReactorConfig::kActivity, {0.0, 1.0, 0.0}, {0.0, 0.2, 0.8}},
        {EquilibriumReactorConfig::kMolality, {2.0, 1.0, 0.0}, {2.0, 0.2, 0.8}},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.variant);
        EquilibriumReactorConfig config;
        config.variant = c.variant;
        config.activityModel = &ideal;
        config.solventIndex = 0;
        config.Configure(1, 3, nu, K);
        config.temperature = 300.0;
        config.pressure = 200.0;
        EXPECT_FALSE(config.Solve()) << "no initial amounts yet";
        config.SetInitialAmounts(c.feed.data());
        ASSERT_TRUE(config.Solve());
        EXPECT_EQ(config.State(), EquilibriumReactorConfig::kSolved);
        EXPECT_TRUE(config.LastSolveConverged());
        for (int i = 1; i < 3; ++i) EXPECT_NEAR(config.Solution()[i], c.expected[static_cast<size_t>(i)], 1e-6) << i;
        EXPECT_NEAR(config.Solution()[3], 0.8, 1e-6) << "extent";
        EXPECT_FALSE(config.Solve()) << "a second solve needs the amounts again";
    }
}

TEST(EquilibriumReactorSolvers, MoleFractionResidualsAndStart)
{
    const double nu[] = {-1.0, 1.0};
    const double K[] = {4.0};
    const double nf[] = {1.0, 0.0};
    Probe<TovMoleFractionsEquilibriumReactorSolver> solver(1, 2);
    solver.SetInputs(nu, K, nf, -12321.0, -12321.0);
    solver.Start();
    EXPECT_EQ(solver.Variable(1), 1e-10) << "an absent product starts at the floor";
    EXPECT_EQ(solver.Variable(2), 0.0);
    solver.Solve(nullptr);
    EXPECT_TRUE(solver.Converged());
    EXPECT_NEAR(solver.Solution()[0], 0.2, 1e-6);
    EXPECT_NEAR(solver.Solution()[1], 0.8, 1e-6);
    EXPECT_NEAR(solver.Solution()[2], 0.8, 1e-6);

    // Warm start keeps the point: a converged point stays put.
    const double xi = solver.Solution()[2];
    solver.SetStartMode(2);
    solver.Solve(nullptr);
    EXPECT_EQ(solver.Solution()[2], xi);
}

TEST(EquilibriumReactorSolvers, MolalityQuotientSkipsSolventAndTraces)
{
    // W + A = B, W the solvent.
    const double nu[] = {-1.0, -1.0, 1.0};
    const double K[] = {1.0};
    const double nf[] = {1.0, 1.0, 1.0};
    Probe<TovMolalityEquilibriumReactorSolver> solver(1, 3, 0);
    solver.SetInputs(nu, K, nf, -12321.0, -12321.0);
    solver.Variable(0) = 2.0;
    solver.Variable(1) = 0.5;
    solver.Variable(2) = 3.0;
    solver.Update();
    const double kg = 2.0 * TovMolalityEquilibriumReactorSolver::kSolventMolarMass;
    EXPECT_DOUBLE_EQ(solver.Quotient(0), (3.0 / kg) / (0.5 / kg));
    solver.Variable(1) = 1e-12;
    solver.Update();
    EXPECT_DOUBLE_EQ(solver.Quotient(0), 3.0 / kg);
    EXPECT_EQ(solver.Variable(1), 1e-10) << "raised after the quotient";
}

TEST(EquilibriumReactorSolvers, RefusedConfigurations)
{
    const double nu[] = {-1.0, 1.0};
    const double K[] = {4.0};
    const double nf[] = {1.0, 0.0};
    EquilibriumReactorConfig config;
    config.variant = 7;
    config.Configure(1, 2, nu, K);
    config.SetInitialAmounts(nf);
    EXPECT_EQ(config.State(), EquilibriumReactorConfig::kInitialAmountsSet);
    EXPECT_FALSE(config.Solve()) << "no solver for an unknown variant";
    EXPECT_EQ(config.Solution()[0], -12321.0);

    config.variant = EquilibriumReactorConfig::kMoleFractions;
    config.Configure(0, 2, nu, K);
    EXPECT_EQ(config.State(), EquilibriumReactorConfig::kConfigured);
    config.SetInitialAmounts(nf);
    EXPECT_FALSE(config.Solve());
    config.Release();
    EXPECT_EQ(config.State(), EquilibriumReactorConfig::kEmpty);
}

TEST(EquilibriumReactorSolvers, IterationLimitIsReported)
{
    // No amounts make a mole-fraction quotient negative.
    const double nu[] = {-1.0, 1.0};
    const double K[] = {-1.0};
    const double nf[] = {1.0, 0.0};
    EquilibriumReactorConfig config;
    config.Configure(1, 2, nu, K);
    config.SetInitialAmounts(nf);
    EXPECT_TRUE(config.Solve()) << "the solve itself ends normally";
    EXPECT_FALSE(config.LastSolveConverged());
}

}  // namespace
