/*
 * Computes the equilibrium amounts of a set of reactions with given ln K, treating the mixture as
 * ideal in mole fractions. SetFeed loads the amounts; Solve then equilibrates the reactions one
 * after another and hands the result to a simultaneous solve in all extents. That solve is Newton
 * or, for dependent reactions or after a failed attempt, damped least squares; both run through
 * RunSimultaneous and share extents, residuals and step. Reactions and effectiveLnK have to be in
 * place before Solve. Extents count from startAmounts, which StartNewton resets, so they mean
 * nothing across attempts.
 */
#include "models/amines/SpeciationReactionSet.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/Constants.h"

namespace {

constexpr double kBig = kHugeNumber;
constexpr double kSpeciationReactionSetTiny = kTinyNumber;

// Size of a relative to s. Where s vanishes the result is huge unless a is 0 as well, so
// ScaledRatio(0, 0) is 0 and counts as met in the convergence tests.
double ScaledRatio(double a, double s)
{
    return std::fabs(s) > kSpeciationReactionSetTiny ? std::fabs(a) / std::fabs(s) : std::fabs(a) * kBig;
}

double Sum(const std::vector<double>& v)
{
    return std::accumulate(v.begin(), v.end(), 0.0);
}

}  // namespace

SpeciationReactionSet::SpeciationReactionSet(int n)
    : speciesCount(n), previousAmounts(n, 0.0), amounts(n, 0.0), moleFractions(n, 0.0),
      historyAmounts(kHistorySlots, n), historyChanges(kHistorySlots, n), amountChanges(n, 0.0),
      startAmounts(n, 0.0), extentAmounts(n, 0.0), trialAmounts(n, 0.0), extentMoleFractions(n, 0.0),
      trialChanges(n, 0.0)
{
}

SpeciationReactionSet::~SpeciationReactionSet()
{
    for (auto& reaction : reactions) reaction->Release();
    stepSolver.Release();
    rankSolver.Release();
}

// The coefficients hold speciesCount values. The resize clears the work arrays of all reactions,
// so reactions are added before a solve and not between its steps.
void AddSpeciationReaction(const double* coefficients, SpeciationReactionSet& set)
{
    set.reactions.push_back(std::make_unique<SpeciationReaction>(coefficients, set.speciesCount));
    set.ResizeReactions(static_cast<int>(set.reactions.size()));
}

void SpeciationReactionSet::ResizeReactions(int m)
{
    reactionCount = m;
    // Constants already set keep their value; a new reaction holds -12321 until a caller writes
    // its ln K.
    effectiveLnK.resize(static_cast<size_t>(m), -12321.0);
    for (auto* v : {&extents, &bestExtents, &residuals, &step, &gradient, &scaledGradient})
        v->assign(static_cast<size_t>(m), 0.0);
    frozen.assign(static_cast<size_t>(m), 0);
    jacobian.Resize(m, m);
    normalMatrix.Resize(m, m);
    dampedMatrix.Resize(m, m);
    rankRows.Resize(m, speciesCount);
    stepSolver.SetSize(m);
    rankSolver.AllocateWorkArrays(m, speciesCount);
}

void SpeciationReactionSet::SetFeed(const double* feed)
{
    for (int j = 0; j < speciesCount; ++j) {
        previousAmounts[j] = amounts[j] = startAmounts[j] = extentAmounts[j] = trialAmounts[j] = feed[j];
    }
    const double sum = Sum(amounts);
    previousTotal = total = startTotal = extentTotal = trialTotal = sum;
}

void SpeciationReactionSet::PushHistory()
{
    // Slots shift from the oldest end, 1 to 2 and then 0 to 1; the other direction would overwrite
    // slot 1 before it was saved.
    for (int slot = kHistorySlots - 1; slot > 0; --slot) {
        std::copy(historyAmounts[slot - 1], historyAmounts[slot - 1] + speciesCount, historyAmounts[slot]);
        std::copy(historyChanges[slot - 1], historyChanges[slot - 1] + speciesCount, historyChanges[slot]);
    }
    std::copy(amounts.begin(), amounts.end(), historyAmounts[0]);
    std::copy(amountChanges.begin(), amountChanges.end(), historyChanges[0]);
    historyCount = std::min(historyCount + 1, kHistorySlots);
}

void SpeciationReactionSet::Solve()
{
    const int n = speciesCount;
    historyCount = 0;
    for (passIndex = 0; passIndex < sequentialPasses; ++passIndex) {
        // Each reaction takes the amounts the one before it left as its feed, so later passes
        // correct what later reactions did to earlier ones.
        for (int r = 0; r < reactionCount; ++r) {
            SpeciationReaction& reaction = *reactions[r];
            std::copy(amounts.begin(), amounts.end(), reaction.feed.begin());
            reaction.feedTotal = Sum(amounts);
            reaction.ExtentBounds();
            if (reaction.CanProceed()) {
                reaction.SolveExtent(passIndex, effectiveLnK[r]);
                std::copy(reaction.amounts.begin(), reaction.amounts.end(), amounts.begin());
            }
        }
        for (int j = 0; j < n; ++j) amountChanges[j] = amounts[j] - previousAmounts[j];
        PushHistory();
        previousAmounts = amounts;
        previousTotal = total = Sum(amounts);
    }

    const int kind = ClassifyActiveReactions();
    if (kind >= 1) {
        for (passIndex = 0; passIndex < simultaneousAttempts; ++passIndex) {
            // Newton gets one attempt, and only with independent reactions, as dependent ones make
            // its Jacobian singular. With 3 attempts and a kind of 2, up to three damped runs
            // follow each other.
            const bool ok = (passIndex == 0 && kind == 1) ? SolveNewton() : SolveLevenbergMarquardt();
            for (int j = 0; j < n; ++j) amountChanges[j] = amounts[j] - previousAmounts[j];
            PushHistory();
            if (ok) break;
            // A failed attempt still leaves amounts behind through FinishSolve, and the next
            // attempt starts from them.
            previousAmounts = amounts;
            previousTotal = Sum(amounts);
        }
    }
    // A feed without any amount has no composition; its fractions stay 0.
    for (int j = 0; j < n; ++j) moleFractions[j] = std::fabs(total) > kSpeciationReactionSetTiny ? amounts[j] / total : 0.0;
}

// Compares the rank of the stoichiometric rows that can proceed with their number. If a third
// reaction is the sum of the first two, k is 3 and the rank 2, which gives 2.
int SpeciationReactionSet::ClassifyActiveReactions()
{
    int k = 0;
    for (int r = 0; r < reactionCount; ++r) {
        if (!reactions[r]->CanProceed()) continue;
        std::copy(reactions[r]->nu.begin(), reactions[r]->nu.end(), rankRows[k]);
        ++k;
    }
    if (k == 0) return 0;
    return rankSolver.MatrixRank(rankRows.Rows(), k, speciesCount) == k ? 1 : 2;
}

// Works from startAmounts each time, so earlier corrections by CleanAmounts are dropped and
// amounts can come out negative. The total follows from deltaNu, not from a new sum.
double SpeciationReactionSet::AmountsFromExtents()
{
    double sum = startTotal;
    for (int j = 0; j < speciesCount; ++j) extentAmounts[j] = startAmounts[j];
    for (int r = 0; r < reactionCount; ++r) {
        const double e = extents[r];
        if (e == 0.0) continue;
        const double* nu = reactions[r]->nu.data();
        for (int j = 0; j < speciesCount; ++j) extentAmounts[j] += nu[j] * e;
        sum += reactions[r]->deltaNu * e;
    }
    extentTotal = sum;
    return sum;
}

// Removes negative and vanishing amounts. The result is 0 if none was negative, 1 if only by
// rounding and -1 if one was at or below -1e-14: -2e-15 gives 1, -1e-13 gives -1, and a later
// slight case does not overwrite -1.
int SpeciationReactionSet::CleanAmounts(double* values, double& sum, double* fractions)
{
    int result = 0;
    sum = 0.0;
    for (int j = 0; j < speciesCount; ++j) {
        double a = values[j];
        if (a < 0.0) {
            if (a <= -1e-14) result = -1;
            else if (result == 0) result = 1;
            // A species present at the start keeps a trace instead of vanishing; one that was
            // absent goes back to 0.
            a = startAmounts[j] > 0.0 ? kSpeciationReactionSetTiny : 0.0;
        } else if (a < kSpeciationReactionSetTiny) {
            a = 0.0;
        }
        values[j] = a;
        sum += a;
    }
    for (int j = 0; j < speciesCount; ++j) fractions[j] = std::fabs(sum) > kSpeciationReactionSetTiny ? values[j] / sum : values[j];
    return result;
}

// A reaction is frozen when a reactant and a product are both missing, since either direction
// would use up a species that is not there. With one side missing it can still run the other way.
bool SpeciationReactionSet::IsFrozen(int r) const
{
    bool product = false, reactant = false;
    const double* nu = reactions[r]->nu.data();
    for (int j = 0; j < speciesCount; ++j) {
        if (extentAmounts[j] > 1e-38) continue;
        if (nu[j] > 0.0) product = true;
        if (nu[j] < 0.0) reactant = true;
    }
    return product && reactant;
}

// Fills the residuals, sum of nu ln x minus ln K, and their derivatives by the extents. For A to B
// with 0.5 of each, the entry is 1/0.5 + 1/0.5 = 4. It reads extentAmounts, extentTotal and
// extentMoleFractions, so these must be brought up to date after the extents change.
void SpeciationReactionSet::BuildJacobian()
{
    for (int r = 0; r < reactionCount; ++r) {
        frozen[r] = IsFrozen(r) ? 1 : 0;
        double* row = jacobian[r];
        // An identity row with a zero residual gives this reaction a zero step and keeps it from
        // making the matrix singular.
        if (frozen[r]) {
            residuals[r] = 0.0;
            for (int k = 0; k < reactionCount; ++k) row[k] = k == r ? 1.0 : 0.0;
            continue;
        }
        const double* nuR = reactions[r]->nu.data();
        double residual = -effectiveLnK[r];
        // Absent species are left out, as ln 0 and 1/0 would spoil the whole system.
        for (int j = 0; j < speciesCount; ++j)
            if (extentMoleFractions[j] > 1e-38 && nuR[j] != 0.0) residual += nuR[j] * std::log(extentMoleFractions[j]);
        residuals[r] = residual;
        for (int k = 0; k < reactionCount; ++k) {
            const double* nuK = reactions[k]->nu.data();
            double v = -reactions[r]->deltaNu * reactions[k]->deltaNu / extentTotal;
            for (int j = 0; j < speciesCount; ++j)
                if (extentMoleFractions[j] > 1e-38) v += nuR[j] * nuK[j] / extentAmounts[j];
            row[k] = v;
        }
    }
}

void SpeciationReactionSet::LimitStep()
{
    double c = 1.0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool negative = false;
        double limit = kBig;
        for (int j = 0; j < speciesCount; ++j) {
            double t = startAmounts[j];
            for (int r = 0; r < reactionCount; ++r) t += reactions[r]->nu[j] * (extents[r] + c * step[r]);
            double change = t - extentAmounts[j];
            if (std::fabs(change) < kSpeciationReactionSetTiny) change = 0.0;
            trialChanges[j] = change;
            // A species at zero is passed over, since its ratio of 0 would cut the step to
            // nothing.
            if (change < 0.0 && extentAmounts[j] != 0.0) limit = std::min(limit, std::fabs(extentAmounts[j] / change));
            if (t < 0.0) negative = true;
        }
        if (!negative) {
            stepFraction = c;
            return;
        }
        if (limit <= 1.0) c = 0.9 * c * limit;
        if (c < 1e-14) {
            stepFraction = 1e-14;
            return;
        }
    }
    stepFraction = c;
}

// Measures a step not yet taken: residuals at the present extents relative to ln K, and amount
// changes relative to the mean of old and new amount.
void SpeciationReactionSet::MeasureStep(bool newtonExtents, bool& within9, bool& within12, bool& tinyStep)
{
    maxRelResidual = 0.0;
    maxRelResidualIndex = -1;
    for (int r = 0; r < reactionCount; ++r) {
        const double v = ScaledRatio(residuals[r], effectiveLnK[r]);
        if (v > maxRelResidual || maxRelResidualIndex < 0) {
            maxRelResidual = v;
            maxRelResidualIndex = r;
        }
    }
    trialTotal = 0.0;
    within9 = within12 = true;
    maxRelChange = 0.0;
    maxRelChangeIndex = -1;
    for (int j = 0; j < speciesCount; ++j) {
        trialAmounts[j] = extentAmounts[j] + trialChanges[j];
        trialTotal += trialAmounts[j];
        const double mean = 0.5 * (std::fabs(trialAmounts[j]) + std::fabs(extentAmounts[j]));
        // Written as a negation so that a mean that is not a number is skipped too.
        if (!(mean > 1e-38)) continue;
        const double v = ScaledRatio(trialChanges[j], mean);
        if (v > 1e-9) within9 = false;
        if (v > 1e-12) within12 = false;
        if (v > maxRelChange) {
            maxRelChange = v;
            maxRelChangeIndex = j;
        }
    }
    tinyStep = false;
    if (stepFraction == 1.0) {
        maxRelExtentStep = 0.0;
        maxRelExtentStepIndex = -1;
        for (int r = 0; r < reactionCount; ++r) {
            double v;
            if (std::fabs(extents[r]) > 1e-38) v = std::fabs(step[r] / extents[r]);
            else if (newtonExtents) v = step[r];
            else continue;
            if (v > maxRelExtentStep) {
                maxRelExtentStep = v;
                maxRelExtentStepIndex = r;
            }
        }
        tinyStep = maxRelExtentStep < 1e-14;
    }
}

// Turns the result code into amounts. A code of 0 or more keeps the present iterate, even one
// still undecided at the iteration limit.
void SpeciationReactionSet::FinishSolve(int code)
{
    if (code >= 0) {
        total = extentTotal;
        amounts = extentAmounts;
        return;
    }
    // No iterate was recorded as best, so the newest history entry, the amounts before this
    // attempt, is restored.
    if (bestResidual == kBig) {
        total = 0.0;
        for (int j = 0; j < speciesCount; ++j) {
            double a = historyAmounts[0][j];
            if (a < 0.0) a = previousAmounts[j] > 0.0 ? kSpeciationReactionSetTiny : 0.0;
            amounts[j] = a;
            total += a;
        }
        return;
    }
    // bestExtents count from the same startAmounts, so the amounts of the best iterate can be
    // rebuilt from them.
    extents = bestExtents;
    AmountsFromExtents();
    total = extentTotal;
    for (int j = 0; j < speciesCount; ++j) {
        double a = extentAmounts[j];
        if (a < 0.0) a = previousAmounts[j] > 0.0 ? kSpeciationReactionSetTiny : 0.0;
        amounts[j] = a;
    }
}

// Makes the current amounts the new origin of the extents. previousMaxRelResidual starts huge so
// that the first stall test sees a ratio near 2 and not a standstill.
void SpeciationReactionSet::StartNewton()
{
    bestResidual = kBig;
    maxRelResidual = maxRelChange = maxRelExtentStep = maxScaledGradient = 0.0;
    maxRelResidualIndex = maxRelChangeIndex = maxRelExtentStepIndex = maxScaledGradientIndex = -1;
    previousMaxRelResidual = kBig;
    startAmounts = amounts;
    startTotal = Sum(amounts);
    std::fill(extents.begin(), extents.end(), 0.0);
    AmountsFromExtents();
    CleanAmounts(extentAmounts.data(), extentTotal, extentMoleFractions.data());
}

// Solves J step = -residual. BuildJacobian renews both sides together, so they belong to the same
// extents.
void SpeciationReactionSet::SolveNewtonStep()
{
    BuildJacobian();
    for (int r = 0; r < reactionCount; ++r) gradient[r] = -residuals[r];  // right-hand side
    stepSolver.LoadMatrix(jacobian.Rows());
    stepSolver.SetRightHandSide(gradient.data());
    stepSolver.Solve(step.data());
}

// Returns 1 when residual and amounts meet their limits, 0 to go on, and on a standstill 2 or -2
// by the residual: stuck at 3e-10 it gives 2, stuck at 3e-6 it gives -2.
int SpeciationReactionSet::TestConvergenceNewton()
{
    bool within9 = false, within12 = false, tiny = false;
    MeasureStep(true, within9, within12, tiny);
    int code;
    if (maxRelResidual < 1e-12 && within9) {
        code = 1;
    } else if (within12 || tiny ||
               ScaledRatio(maxRelResidual - previousMaxRelResidual, 0.5 * (maxRelResidual + previousMaxRelResidual)) <
                   1e-14) {
        code = maxRelResidual < 1e-9 ? 2 : -2;
    } else {
        if (maxRelResidual < bestResidual) {
            bestResidual = maxRelResidual;
            bestExtents = extents;
        }
        code = 0;
    }
    previousMaxRelResidual = maxRelResidual;
    return code;
}

// One simultaneous run shared by Newton and the damped solve: step, limit,
// test; the step is taken on an undecided test and always on the first
// iteration; a clearly negative amount after a step ends the run (-3); at
// the limit the test is made once more (a negative result becomes -1).
template <class Step, class Test, class Take>
int SpeciationReactionSet::RunSimultaneous(int limit, Step step, Test test, Take take)
{
    // LimitStep reads the new step, the test reads what LimitStep found, and take applies the
    // limited step, so the order is fixed. When the test decides, the step is dropped and the
    // tested amounts stand.
    for (int i = 0; i < limit; ++i) {
        step();
        LimitStep();
        const int code = test();
        if (code != 0 && i != 0) return code;
        if (take() == -1) return -3;
    }
    step();
    LimitStep();
    const int code = test();
    return code < 0 ? -1 : code;
}

bool SpeciationReactionSet::SolveNewton()
{
    StartNewton();
    const int code = RunSimultaneous(
        20, [this] { SolveNewtonStep(); }, [this] { return TestConvergenceNewton(); },
        [this] {
            for (int r = 0; r < reactionCount; ++r) extents[r] += stepFraction * step[r];
            AmountsFromExtents();
            return CleanAmounts(extentAmounts.data(), extentTotal, extentMoleFractions.data());
        });
    FinishSolve(code);
    return code >= 0;
}

// Forms J^T J and -J^T residual, which damping can make solvable even for dependent reactions.
// normalMatrix stays undamped so that another damping can be applied without a new Jacobian.
void SpeciationReactionSet::BuildNormalEquations()
{
    BuildJacobian();
    double s = 0.0;
    for (int r = 0; r < reactionCount; ++r)
        if (residuals[r] != 0.0) s = std::max(s, std::fabs(effectiveLnK[r]));
    if (s == 0.0) s = 1.0;
    for (int r = 0; r < reactionCount; ++r) {
        double g = 0.0;
        for (int k = 0; k < reactionCount; ++k) g -= jacobian[k][r] * residuals[k];
        gradient[r] = g;
        for (int c = 0; c < reactionCount; ++c) {
            double v = 0.0;
            for (int k = 0; k < reactionCount; ++k) v += jacobian[k][r] * jacobian[k][c];
            normalMatrix[r][c] = v;
            dampedMatrix[r][c] = v;
        }
    }
    for (int r = 0; r < reactionCount; ++r) {
        // J^T J brings back off-diagonal terms for a frozen reaction, so its row is cleared again;
        // with a right-hand side of 0 its step stays 0.
        if (frozen[r]) {
            gradient[r] = 0.0;
            scaledGradient[r] = 0.0;
            for (int c = 0; c < reactionCount; ++c) dampedMatrix[r][c] = c == r ? 1.0 : 0.0;
            continue;
        }
        scaledGradient[r] = std::fabs(effectiveLnK[r]) > kSpeciationReactionSetTiny ? std::fabs(gradient[r]) / (s * std::fabs(effectiveLnK[r]))
                                                               : std::fabs(gradient[r]) / s;
    }
}

// StartNewton comes first because the normal equations need the amounts at zero extents. Damping
// starts at a thousandth of the largest diagonal entry, so 40 gives 0.04. A previousObjective of 0
// marks that no step was accepted yet.
void SpeciationReactionSet::StartLevenbergMarquardt()
{
    previousMaxScaledGradient = kBig;
    StartNewton();
    BuildNormalEquations();
    double dmax = 0.0;
    for (int r = 0; r < reactionCount; ++r)
        if (residuals[r] != 0.0) dmax = std::max(dmax, std::fabs(normalMatrix[r][r]));
    damping = dmax > 0.0 ? 0.001 * dmax : 0.001;
    rejectedSteps = 0;
    objective = previousObjective = 0.0;
}

// The diagonal is rewritten from the undamped matrix, so damping does not add up over repeated
// solves.
void SpeciationReactionSet::SolveDampedStep()
{
    for (int r = 0; r < reactionCount; ++r) dampedMatrix[r][r] = normalMatrix[r][r] + damping;
    stepSolver.LoadMatrix(dampedMatrix.Rows());
    stepSolver.SetRightHandSide(gradient.data());
    stepSolver.Solve(step.data());
}

// Like the Newton test, but a small scaled gradient can stand in for a small residual, since
// dependent reactions may have constants that no composition meets together.
int SpeciationReactionSet::TestConvergenceLM()
{
    bool within9 = false, within12 = false, tiny = false;
    MeasureStep(false, within9, within12, tiny);
    maxScaledGradient = 0.0;
    maxScaledGradientIndex = -1;
    for (int r = 0; r < reactionCount; ++r) {
        if (scaledGradient[r] > maxScaledGradient || maxScaledGradientIndex < 0) {
            maxScaledGradient = scaledGradient[r];
            maxScaledGradientIndex = r;
        }
    }
    int code;
    if ((maxRelResidual < 1e-12 || maxScaledGradient < 1e-12) && within9) {
        code = 1;
    } else {
        if (maxRelResidual < bestResidual) {
            bestResidual = maxRelResidual;
            bestExtents = extents;
        }
        if (within12 || tiny ||
            ScaledRatio(maxScaledGradient - previousMaxScaledGradient,
                        0.5 * (maxScaledGradient + previousMaxScaledGradient)) < 1e-14)
            code = (maxRelResidual < 1e-9 || maxScaledGradient < 0.01) ? 2 : -2;
        else
            code = 0;
    }
    previousMaxRelResidual = maxRelResidual;
    previousMaxScaledGradient = maxScaledGradient;
    return code;
}

// Compares the sum of squared residuals at the present extents with the one at the last accepted
// step, and takes the new step unless the sum grew. Acceptance cuts damping to a tenth, except the
// first time; refusal raises it fivefold up to the cap.
int SpeciationReactionSet::AcceptOrRejectStep()
{
    objective = 0.0;
    double dmax = 0.0;
    for (int r = 0; r < reactionCount; ++r) {
        objective += residuals[r] * residuals[r];
        if (residuals[r] != 0.0) dmax = std::max(dmax, std::fabs(normalMatrix[r][r]));
    }
    const double cap = 1e6 * dmax;
    const double floor = cap > 0.0 ? 1.0 / cap : std::exp(-50.0);
    if (previousObjective == 0.0 || previousObjective >= objective) {
        const bool first = previousObjective == 0.0;
        for (int r = 0; r < reactionCount; ++r) extents[r] += stepFraction * step[r];
        AmountsFromExtents();
        const int result = CleanAmounts(extentAmounts.data(), extentTotal, extentMoleFractions.data());
        // Rebuilt at once, because SolveDampedStep and the convergence test read the gradient and
        // residuals without renewing them.
        BuildNormalEquations();
        previousObjective = objective;
        rejectedSteps = 0;
        if (!first) damping = std::max(0.1 * damping, floor);
        return result;
    }
    ++rejectedSteps;
    damping = std::min(5.0 * damping, cap);
    return 0;
}

bool SpeciationReactionSet::SolveLevenbergMarquardt()
{
    ++levenbergMarquardtRuns;
    StartLevenbergMarquardt();
    const int code = RunSimultaneous(
        100, [this] { SolveDampedStep(); }, [this] { return TestConvergenceLM(); },
        [this] { return AcceptOrRejectStep(); });
    FinishSolve(code);
    return code >= 0;
}
