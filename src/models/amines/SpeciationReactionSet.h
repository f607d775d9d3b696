#pragma once
// Ideal chemical equilibrium of a set of reactions at fixed equilibrium
// constants (mole-fraction scale): sequential single-reaction passes, then a
// simultaneous Newton or damped least-squares solve in the extents.
#include <memory>
#include <vector>

#include "foundation/numerics/TovppLinearSystemSolver.h"
#include "models/amines/RowTable.h"
#include "models/amines/SpeciationReaction.h"

class SpeciationReactionSet {
public:
    static constexpr int kHistorySlots = 3;

    explicit SpeciationReactionSet(int n);
    ~SpeciationReactionSet();

    void ResizeReactions(int m);
    void SetFeed(const double* feed);
    void Solve();
    void PushHistory();
    // 0 no reaction can proceed, 1 the ones that can are independent, 2 dependent.
    int ClassifyActiveReactions();

    bool SolveNewton();
    void StartNewton();
    void SolveNewtonStep();
    int TestConvergenceNewton();

    bool SolveLevenbergMarquardt();
    void StartLevenbergMarquardt();
    void BuildNormalEquations();
    void SolveDampedStep();
    int TestConvergenceLM();
    int AcceptOrRejectStep();

    double AmountsFromExtents();
    int CleanAmounts(double* values, double& sum, double* fractions);
    void BuildJacobian();
    void LimitStep();
    void FinishSolve(int code);

    int speciesCount;
    int reactionCount = 0;
    std::vector<std::unique_ptr<SpeciationReaction>> reactions;
    std::vector<double> effectiveLnK;
    std::vector<double> previousAmounts, amounts, moleFractions;
    double previousTotal = 0.0, total = 0.0;
    int sequentialPasses = 3;
    int simultaneousAttempts = 3;
    int passIndex = 0;

    RowTable historyAmounts, historyChanges;  // kHistorySlots x n, most recent first
    int historyCount = 0;
    std::vector<double> amountChanges;

    std::vector<double> extents, bestExtents, residuals, step, gradient, scaledGradient;
    RowTable jacobian, normalMatrix, dampedMatrix, rankRows;
    std::vector<double> startAmounts, extentAmounts, trialAmounts, extentMoleFractions, trialChanges;
    std::vector<char> frozen;
    double startTotal = 0.0, extentTotal = 0.0, trialTotal = 0.0;
    double stepFraction = 1.0;
    double damping = 1.0;
    double bestResidual = 0.0;
    double objective = 0.0, previousObjective = 0.0;
    double maxRelResidual = 0.0, maxRelChange = 0.0, maxRelExtentStep = 0.0, maxScaledGradient = 0.0;
    int maxRelResidualIndex = -1, maxRelChangeIndex = -1, maxRelExtentStepIndex = -1, maxScaledGradientIndex = -1;
    double previousMaxRelResidual = 0.0, previousMaxScaledGradient = 0.0;
    int levenbergMarquardtRuns = 0;
    int rejectedSteps = 0;

    TovppLinearSystemSolverUsingLU stepSolver;
    TovppLinearSystemSolverUsingLU rankSolver;

private:
    // The measures both convergence tests use; newtonExtents counts steps of
    // reactions at zero extent as the Newton test does.
    void MeasureStep(bool newtonExtents, bool& within9, bool& within12, bool& tinyStep);
    bool IsFrozen(int r) const;
    template <class Step, class Test, class Take>
    int RunSimultaneous(int limit, Step step, Test test, Take take);
};

// Appends a reaction built from a row of n coefficients.
void AddSpeciationReaction(const double* coefficients, SpeciationReactionSet& set);
