/*
 * Checks equilibrium reactor solvers on small reactions whose answers follow by hand, along two
 * routes. Through EquilibriumReactorConfig the order is Configure, SetInitialAmounts, Solve, and
 * the variant picks the measure of composition. The direct route derives from a solver to reach
 * its protected steps and arrays, and calls SetInputs before anything is computed. In both, the
 * solution holds the component amounts first and the reaction extents after them.
 */
#include "reactions/TovEquilibriumReactorSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "reactions/EquilibriumReactorConfig.h"

namespace {

// The state after the start point, and the quotients, of the protected steps.
template <class Solver>
class Probe : public Solver {
public:
    using Solver::Solver;
    // Stops before any Newton step, so a test can look at the start point itself. UpdateState
    // works from the variables, so the guess must come first.
    void Start()
    {
        this->InitialGuess();
        this->UpdateState();
    }
    void Update() { this->UpdateState(); }
    // Gives a reference, so a test can also place the solver at a chosen composition and then call
    // Update. Index i below the component count is an amount, beyond it an extent.
    double& Variable(int i) { return this->variables[static_cast<size_t>(i)]; }
    double Quotient(int j) const { return this->quotient_[static_cast<size_t>(j)]; }
};

// Ideal liquid for the activity variant.
class UnitActivity : public EquilibriumActivityModel {
public:
    // With coefficients of one an activity equals its mole fraction, so the activity case must
    // give the same 0.2 and 0.8 as the others.
    void ActivityCoefficients(int nC, const double*, double, double, double* gamma) override
    {
        for (int i = 0; i < nC; ++i) gamma[i] = 1.0;
    }
};

struct VariantCase {
    int variant;
    std::vector<double> feed;  // solvent W first for every variant; it takes no part
    // With x of B formed from 1 of A, x / (1 - x) = 4 gives x = 0.8 and leaves 0.2 of A. Entry 0
    // is not compared, as the check starts at i = 1.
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
        // Set for every variant, though only the molality feed contains any W: that measure
        // divides by the mass of solvent, so it needs an amount above zero.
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
        // Index 3 is the first place after the three amounts. B has coefficient 1, so the extent
        // equals the 0.8 of B formed.
        EXPECT_NEAR(config.Solution()[3], 0.8, 1e-6) << "extent";
        EXPECT_FALSE(config.Solve()) << "a second solve needs the amounts again";
    }
}

// A regular solution with unequal pair energies: the coefficients vary with
// composition and d gamma_i / d n_a differs from d gamma_a / d n_i.
class RegularSolution : public EquilibriumActivityModel {
public:
    // ln gamma_k = sum_j A_kj x_j - g, where g is half the double sum because that sum meets each
    // pair twice. For x = (0.5, 0, 0.5), g = -0.15 and ln gamma_0 = 0.15 - 0.3 = -0.15. Dividing
    // by the sum makes the result the same for amounts as for fractions.
    void ActivityCoefficients(int nC, const double* x, double, double, double* gamma) override
    {
        double sum = 0.0, g = 0.0;
        for (int i = 0; i < nC; ++i) sum += x[i];
        for (int i = 0; i < nC; ++i)
            for (int j = 0; j < nC; ++j) g += 0.5 * kA[i][j] * x[i] * x[j] / (sum * sum);
        for (int k = 0; k < nC; ++k) {
            double lnGamma = -g;
            for (int j = 0; j < nC; ++j) lnGamma += kA[k][j] * x[j] / sum;
            gamma[k] = std::exp(lnGamma);
        }
    }
    // Symmetric with a zero diagonal, so a pure component gets a coefficient of exactly one.
    static constexpr double kA[3][3] = {{0.0, 1.2, -0.6}, {1.2, 0.0, 0.9}, {-0.6, 0.9, 0.0}};
};

// Records max |residual| at every evaluation of the real Newton loop; "old"
// puts back the Jacobian the solver used to build: activity rows transposed and
// reaction rows through n[a] alone.
class NewtonRecorder : public TovActivityEquilibriumReactorSolver {
public:
    NewtonRecorder(int nR, int nC, EquilibriumActivityModel* model, bool old)
        : TovActivityEquilibriumReactorSolver(nR, nC, model), old_(old)
    {
        // Tighter than the 1e-10 that the test asks of the last residual, so the loop does not
        // stop short of it.
        tolerance = 1e-11;
    }
    std::vector<double> norms;

protected:
    // The base class must fill the residuals first. Only the first size entries count towards the
    // norm.
    void EvaluateResiduals() override
    {
        TovActivityEquilibriumReactorSolver::EvaluateResiduals();
        double norm = 0.0;
        for (int k = 0; k < size; ++k) norm = std::max(norm, std::fabs(residuals[static_cast<size_t>(k)]));
        norms.push_back(norm);
    }
    void EvaluateJacobian() override
    {
        TovActivityEquilibriumReactorSolver::EvaluateJacobian();
        if (!old_) return;
        // Rows nC_ to base - 1 belong to the reactions, and the activity rows start at base.
        const int base = nC_ + nR_;
        // Starting at a = i + 1 swaps each pair once; a full double loop would swap twice and
        // restore the matrix.
        for (int i = 0; i < nC_; ++i)
            for (int a = i + 1; a < nC_; ++a) std::swap(jacobian[base + i][a], jacobian[base + a][i]);
        for (int j = 0; j < nR_; ++j)
            for (int a = 0; a < nC_; ++a) {
                // With y = n / total, d ln y / d n[a] is (1 - y) / (y * total). This leaves out
                // how n[a] changes the other fractions through the total.
                const double y = y_[static_cast<size_t>(a)];
                jacobian[nC_ + j][a] = -(Nu(a, j) * quotient_[static_cast<size_t>(j)] * (1.0 - y) / (y * total_));
            }
    }

private:
    bool old_;
};

// 2 A = B beside an inert C, each coefficient from the composition.
TEST(EquilibriumReactorSolvers, ActivityVariantTakesNewtonSteps)
{
    RegularSolution model;
    const double nu[] = {-2.0, 1.0, 0.0};
    const double K[] = {3.0};
    const double nf[] = {1.0, 0.0, 1.0};
    NewtonRecorder current(1, 3, &model, false), old(1, 3, &model, true);
    for (NewtonRecorder* solver : {&current, &old}) {
        solver->SetInputs(nu, K, nf, 300.0, 100.0);
        solver->Solve(nullptr);
    }
    const std::vector<double> n = current.norms;
    ASSERT_TRUE(current.Converged());
    // The checks below read back to n[last - 2], so three entries must exist.
    ASSERT_GE(n.size(), 3u);
    EXPECT_LT(n.back(), 1e-10);
    const size_t last = n.size() - 1;
    // Near the solution Newton's error falls roughly as its square, while an inexact Jacobian
    // usually gives a steady, slower ratio. A hundredfold drop in two successive steps tells them
    // apart.
    EXPECT_LT(n[last], n[last - 1] / 100.0) << "last iteration";
    EXPECT_LT(n[last - 1], n[last - 2] / 100.0) << "the one before";
    const size_t oldIterations = old.norms.size() - 1;
    const bool oldConverged = old.norms.back() < 1e-10;
    EXPECT_LT(last, oldIterations) << "iterations: " << last << " now, " << oldIterations << " before"
                                   << (oldConverged ? "" : " without converging");
    std::printf("activity reactor iterations to 1e-10: %zu (previous Jacobian: %zu%s)\n", last, oldIterations,
                oldConverged ? "" : ", not converged");
    // The same answer: the mass-action law with the model's coefficients.
    const double* x = current.Solution();
    double gamma[3], y[3];
    const double N = x[0] + x[1] + x[2];
    for (int i = 0; i < 3; ++i) y[i] = x[i] / N;
    model.ActivityCoefficients(3, y, 300.0, 100.0, gamma);
    // The law in logarithms, ln a_B - 2 ln a_A = ln 3, with the coefficients evaluated afresh from
    // the final composition.
    EXPECT_NEAR(std::log(y[1] * gamma[1]) - 2.0 * std::log(y[0] * gamma[0]), std::log(K[0]), 1e-9);
    // Each B takes two A, so A + 2 B stays at the 1.0 fed.
    EXPECT_NEAR(x[0] + 2.0 * x[1], 1.0, 1e-12);
    EXPECT_NEAR(x[2], 1.0, 1e-12);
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
    // Index 2 follows the two amounts: the extent, which starts at zero.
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
    // Exact equality is intended: a fresh start could also end near 0.8, but not necessarily on
    // the same bits.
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
    // W has coefficient -1 but gives no factor, so the quotient is 3.0 / 0.5 = 6 and kg cancels.
    EXPECT_DOUBLE_EQ(solver.Quotient(0), (3.0 / kg) / (0.5 / kg));
    // Below the 1e-10 floor, A drops out of the quotient, which leaves B's molality alone.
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
    // Configure and SetInitialAmounts accept the unknown variant; the refusal comes only from
    // Solve.
    EXPECT_EQ(config.State(), EquilibriumReactorConfig::kInitialAmountsSet);
    EXPECT_FALSE(config.Solve()) << "no solver for an unknown variant";
    EXPECT_EQ(config.Solution()[0], -12321.0);

    config.variant = EquilibriumReactorConfig::kMoleFractions;
    config.Configure(0, 2, nu, K);
    // Configuring again discards the earlier amounts, so the state falls back and they must be
    // given once more.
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
    // Solve's return value does not tell whether the answer converged, so a caller has to ask for
    // both.
    EXPECT_FALSE(config.LastSolveConverged());
}

}  // namespace
