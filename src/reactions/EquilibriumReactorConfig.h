#pragma once
// Inputs, outputs and solver of one equilibrium problem, as the reactors
// drive it: Configure, SetInitialAmounts, Solve (state 1, 2, 3); a further
// solve needs the initial amounts set again.
#include <memory>
#include <vector>

#include "reactions/TovEquilibriumReactorSolver.h"

class EquilibriumReactorConfig {
public:
    enum Variant : int { kActivity = 0, kPartialPressure = 1, kMoleFractions = 2, kMolality = 3 };
    enum State : int { kEmpty = 0, kConfigured = 1, kInitialAmountsSet = 2, kSolved = 3 };
    static constexpr int kUnsetCount = -12321;

    // Set before Configure: variant, activity model (variant 0), solvent
    // index (variant 3); before Solve: temperature and pressure (variants 0 and 1).
    int variant = kMoleFractions;
    int warmStart = 0;  // 1: the next solve starts from the previous solution
    double temperature = -12321.0;
    double pressure = -12321.0;
    EquilibriumActivityModel* activityModel = nullptr;
    int solventIndex = 0;

    // Releases what the record holds; with positive counts and both arrays
    // (nu: nC rows of nR) allocates, creates the variant's solver (none for
    // an unknown variant) and copies them. The state becomes 1 in every case.
    void Configure(int nR, int nC, const double* nu, const double* K);
    // Copies nC amounts and moves to state 2; nothing without arrays.
    void SetInitialAmounts(const double* amounts);
    // False, changing nothing, unless in state 2 with a solver. Otherwise
    // solves, copies the solver's variables into the solution, moves to
    // state 3 and returns true (LastSolveConverged tells whether the
    // tolerance was met within the iteration limit).
    bool Solve();
    void Release();

    int State() const { return state_; }
    int CompoundCount() const { return nC_; }
    int ReactionCount() const { return nR_; }
    // nR + 2 nC values: amounts, extents (activity coefficients for variant 0).
    const double* Solution() const { return solution_.data(); }
    // K may be rewritten between solves; the solver reads it at every step.
    double* EquilibriumConstants() { return K_.data(); }
    bool LastSolveConverged() const { return converged_; }
    TovEquilibriumReactorSolver* Solver() const { return solver_.get(); }

private:
    int nC_ = kUnsetCount;
    int nR_ = kUnsetCount;
    int state_ = kEmpty;
    bool converged_ = false;
    std::vector<double> nu_;
    std::vector<double> nf_;
    std::vector<double> K_;
    std::vector<double> solution_;
    std::unique_ptr<TovEquilibriumReactorSolver> solver_;
};
