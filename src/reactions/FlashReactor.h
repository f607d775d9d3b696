#pragma once
// The reactor of the reacting liquid packages: equilibrium of the reactions
// that can run from the compounds present, each obeying
// ln K = c0/T + c1 ln T + c2 T + c3 corrected by the package's liquid
// activity coefficients (LnActivityCoefficient; none means an ideal
// liquid), solved by FlashReactorSolver inside a damped activity iteration.
// Its reactions are those of its own reaction map, ids 0 .. count-1; a
// reaction naming a species the package lacks is dropped.
#include <string>
#include <vector>

#include "properties/framework/ReactorProperty.h"
#include "reactions/FlashReactorSolver.h"

class Logger;

class FlashReactor : public ReactorProperty {
public:
    static constexpr int kMaxPasses = 100;
    // Largest move of an activity-corrected ln K in the last pass.
    static constexpr double kCorrectionTolerance = 1e-10;

    FlashReactor(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // One solve with ln K' = ln K - sum_i nu_ik v_i, no activity iteration.
    // The next React solves again.
    double* ReactAt(double reactFlag, const double* phaseData) override;
    // Reuses the previous result while T and the composition stay within 1e-12.
    double* React(double reactFlag) override;
    // Number of active reactions from these amounts; marks the present
    // compounds and the active reactions.
    int ReactFrom(const double* amounts) override;

    bool IsReactionActive(int k) const { return active_[static_cast<size_t>(k)] != 0; }
    // Solves of the reactor since construction (reuse does not count).
    int SolveCount() const { return solveCount_; }
    const FlashReactorSolver& Solver() const { return solver_; }

protected:
    // Drops the stoichiometry; the next reaction rebuilds it.
    void CompoundListChanged(bool added) override;

private:
    void BuildStoichiometryIfNeeded();
    void Release() { built_ = 0; }
    bool Solve(bool start);

    int built_ = 0;
    int r_ = 0;
    TOVProperty* activity_ = nullptr;
    FlashReactorSolver solver_;
    std::vector<double> nu_;
    std::vector<double> lnK_;
    std::vector<double> lnKCorrected_;
    std::vector<double> input_;
    std::vector<double> current_;
    std::vector<double> lnGamma_;
    std::vector<int> present_;
    std::vector<int> active_;
    double storedT_ = 0.0;
    int activeCount_ = 0;
    int solveCount_ = 0;
    bool solveFailed_ = false;
    Logger* logger_;
};
