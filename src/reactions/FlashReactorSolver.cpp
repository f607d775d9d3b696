/*
 * Runs Newton iterations on one vector that holds the log amounts of the compounds first and the
 * reaction extents after them. Each iteration evaluates residuals and Jacobian from the current
 * amounts, solves for the step in place of the residuals, adds it, and refreshes amounts, total
 * and fractions for the next round. SetSize must come before Solve, and the first Solve after it
 * needs start true. At the end the amounts are recomputed from the extents, so that they satisfy
 * the material balance directly.
 */
#include "reactions/FlashReactorSolver.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Logger.h"

namespace {

Logger* SolverLogger()
{
    // A function-local static is created on first use, so a solver built during static
    // initialisation still gets its logger.
    static Logger* const logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.FlashReactorSolver");
    return logger;
}

// Made when the library loads.
[[maybe_unused]] Logger* const gSolverLogger = SolverLogger();

constexpr double kLnTotalFloor = -150.0;

}  // namespace

FlashReactorSolver::FlashReactorSolver() : logger_(SolverLogger()) {}

FlashReactorSolver::~FlashReactorSolver() { FreeLUWorkspace(lu_); }

void FlashReactorSolver::SetSize(int n, int r)
{
    n_ = std::max(n, 0);
    r_ = std::max(r, 0);
    if (n_ <= capacityN_ && r_ <= capacityR_ && !jacobian_.empty()) return;
    // The capacities are recorded once every array holds them.
    const int capacityN = std::max(capacityN_, n_);
    const int capacityR = std::max(capacityR_, r_);
    // Zero capacities and an empty jacobian_ make the next SetSize allocate again if one of the
    // assignments below throws. Capacities never shrink: going from 5 compounds and 2 reactions to
    // 3 and 4 allocates for 5 and 4.
    capacityN_ = capacityR_ = 0;
    jacobian_.clear();
    const size_t m = static_cast<size_t>(capacityN + capacityR);
    unknowns_.assign(m, 0.0);
    residuals_.assign(m, 0.0);
    jacobianValues_.assign(m * m, 0.0);
    jacobian_.assign(m, nullptr);
    reducedValues_.assign(static_cast<size_t>(capacityR) * static_cast<size_t>(capacityR), 0.0);
    reduced_.assign(static_cast<size_t>(capacityR), nullptr);
    reducedStep_.assign(static_cast<size_t>(capacityR), 0.0);
    deltaNu_.assign(static_cast<size_t>(capacityR), 0.0);
    amounts_.assign(static_cast<size_t>(capacityN), 0.0);
    fractions_.assign(static_cast<size_t>(capacityN), 0.0);
    capacityN_ = capacityN;
    capacityR_ = capacityR;
}

void FlashReactorSolver::Initialise()
{
    for (int k = 0; k < r_; ++k) {
        double sum = 0.0;
        if (active_[k] != 0)
            for (int i = 0; i < n_; ++i) sum += Nu(i, k);
        // Net mole change per unit of extent, for example -2 for N2 + 3 H2 = 2 NH3; the Jacobian
        // needs it for the derivative of ln N.
        deltaNu_[static_cast<size_t>(k)] = sum;
    }
    // Start from a small extent of every active reaction, halved until no
    // amount turns negative (the last try is no extent at all).
    double a = 0.05;
    // All active reactions share one trial extent. With 0.02 mol of a reactant at coefficient -1,
    // 0.05 and 0.025 leave it negative, and 0.0125 is accepted with 0.0075 mol left.
    for (int attempt = 0; attempt <= 50; ++attempt, a *= 0.5) {
        if (attempt == 50) a = 0.0;
        bool nonNegative = true;
        for (int i = 0; i < n_; ++i) {
            double amount = nf_[i];
            for (int k = 0; k < r_; ++k)
                if (active_[k] != 0) amount += Nu(i, k) * a;
            amounts_[static_cast<size_t>(i)] = amount;
            nonNegative = nonNegative && amount >= 0.0;
        }
        if (nonNegative) break;
    }
    for (int k = 0; k < r_; ++k) unknowns_[static_cast<size_t>(n_ + k)] = active_[k] != 0 ? a : 0.0;
    total_ = 0.0;
    for (int i = 0; i < n_; ++i) {
        // The floor keeps the logarithm finite for an absent compound, but amounts_ itself keeps
        // its 0, which the Jacobian and SolveStep have to handle.
        unknowns_[static_cast<size_t>(i)] = std::log(std::max(amounts_[static_cast<size_t>(i)], 1e-10));
        total_ += nf_[i];
    }
    for (int i = 0; i < n_; ++i) fractions_[static_cast<size_t>(i)] = nf_[i] / total_;
}

void FlashReactorSolver::EvaluateResiduals()
{
    for (int i = 0; i < n_; ++i) {
        double produced = 0.0;
        for (int k = 0; k < r_; ++k)
            if (active_[k] != 0) produced += Nu(i, k) * unknowns_[static_cast<size_t>(n_ + k)];
        // Residuals are stored with the sign reversed, so the solution of J step = R is added to
        // the unknowns directly.
        residuals_[static_cast<size_t>(i)] = -(produced + nf_[i] - amounts_[static_cast<size_t>(i)]);
    }
    // An almost empty total would otherwise send ln N to minus infinity.
    const double lnN = total_ < std::exp(kLnTotalFloor) ? kLnTotalFloor : std::log(total_);
    for (int k = 0; k < r_; ++k) {
        double value = 0.0;
        if (active_[k] != 0) {
            double lnQ = 0.0;
            for (int i = 0; i < n_; ++i) lnQ += (unknowns_[static_cast<size_t>(i)] - lnN) * Nu(i, k);
            value = -(lnK_[k] - lnQ);
        }
        residuals_[static_cast<size_t>(n_ + k)] = value;
    }
}

void FlashReactorSolver::EvaluateJacobian()
{
    const int m = n_ + r_;
    for (int row = 0; row < m; ++row) {
        // Rows are packed at the current m, which can change without a reallocation, so the
        // pointers are set on every call.
        jacobian_[static_cast<size_t>(row)] = jacobianValues_.data() + static_cast<size_t>(row) * static_cast<size_t>(m);
        std::fill_n(jacobian_[static_cast<size_t>(row)], m, 0.0);
    }
    for (int i = 0; i < n_; ++i) {
        double* row = jacobian_[static_cast<size_t>(i)];
        row[i] = -amounts_[static_cast<size_t>(i)];
        double extentSum = 0.0;
        for (int k = 0; k < r_; ++k) {
            row[n_ + k] = active_[k] != 0 ? Nu(i, k) : 0.0;
            extentSum += row[n_ + k];
        }
        // A compound no reaction touches, absent and balanced, still needs a pivot.
        if (row[i] == 0.0 && residuals_[static_cast<size_t>(i)] == 0.0 && extentSum == 0.0) row[i] = 1.0;
    }
    for (int k = 0; k < r_; ++k) {
        double* row = jacobian_[static_cast<size_t>(n_ + k)];
        if (active_[k] == 0) {
            // With a zero residual, this unit row gives an inactive reaction a zero step and keeps
            // the matrix regular.
            row[n_ + k] = 1.0;
            continue;
        }
        // Derivative of ln K - ln Q by ln n_i: -nu_ik from the compound's own term, plus x_i times
        // the mole change because N moves with n_i.
        for (int i = 0; i < n_; ++i)
            row[i] = fractions_[static_cast<size_t>(i)] * deltaNu_[static_cast<size_t>(k)] - Nu(i, k);
    }
}

bool FlashReactorSolver::IsConverged() const
{
    // The negated comparison also rejects NaN, which a plain greater-than test would let through.
    for (int j = 0; j < n_ + r_; ++j)
        if (!(std::fabs(residuals_[static_cast<size_t>(j)]) <= kTolerance)) return false;
    return true;
}

void FlashReactorSolver::SolveStep()
{
    double parity = 1.0;
    // An amount of exactly 0 (the start can leave one) leaves no compound
    // pivot: the full system is factorised instead.
    for (int i = 0; i < n_; ++i) {
        if (jacobian_[static_cast<size_t>(i)][i] == 0.0) {
            // The residual array is the right-hand side here and comes back as the step.
            SolveLUWithLog(lu_, jacobian_.data(), n_ + r_, &parity, residuals_.data(), logger_);
            return;
        }
    }
    // With D the compound diagonal, B the extent columns of the
    // compound rows, C the compound columns of the reaction rows and E their
    // extent block: (E - C D^-1 B) dxi = Rr - C D^-1 Rc, then
    // du = D^-1 (Rc - B dxi).
    for (int k = 0; k < r_; ++k) {
        reduced_[static_cast<size_t>(k)] = reducedValues_.data() + static_cast<size_t>(k) * static_cast<size_t>(r_);
        const double* row = jacobian_[static_cast<size_t>(n_ + k)];
        double rhs = residuals_[static_cast<size_t>(n_ + k)];
        for (int i = 0; i < n_; ++i)
            rhs -= row[i] * residuals_[static_cast<size_t>(i)] / jacobian_[static_cast<size_t>(i)][i];
        // With 10 compounds and 2 reactions, the elimination leaves a 2 x 2 system in place of a
        // 12 x 12 one.
        reducedStep_[static_cast<size_t>(k)] = rhs;
        for (int q = 0; q < r_; ++q) {
            double value = row[n_ + q];
            for (int i = 0; i < n_; ++i) {
                const double* compound = jacobian_[static_cast<size_t>(i)];
                value -= row[i] * compound[n_ + q] / compound[i];
            }
            reduced_[static_cast<size_t>(k)][q] = value;
        }
    }
    if (r_ > 0) SolveLUWithLog(lu_, reduced_.data(), r_, &parity, reducedStep_.data(), logger_);
    // The compound residuals may be overwritten only now, since every reduced right-hand side
    // above was built from them.
    for (int i = 0; i < n_; ++i) {
        const double* compound = jacobian_[static_cast<size_t>(i)];
        double value = residuals_[static_cast<size_t>(i)];
        for (int k = 0; k < r_; ++k) value -= compound[n_ + k] * reducedStep_[static_cast<size_t>(k)];
        residuals_[static_cast<size_t>(i)] = value / compound[i];
    }
    for (int k = 0; k < r_; ++k) residuals_[static_cast<size_t>(n_ + k)] = reducedStep_[static_cast<size_t>(k)];
}

void FlashReactorSolver::UpdateAmounts()
{
    total_ = 0.0;
    for (int i = 0; i < n_; ++i) {
        // Solve has already floored the logs at -25, so no amount falls below about 1.4e-11 here.
        amounts_[static_cast<size_t>(i)] = BoundedExp(unknowns_[static_cast<size_t>(i)]);
        total_ += amounts_[static_cast<size_t>(i)];
    }
    for (int i = 0; i < n_; ++i) fractions_[static_cast<size_t>(i)] = amounts_[static_cast<size_t>(i)] / total_;
    for (int k = 0; k < r_; ++k)
        if (active_[k] == 0) unknowns_[static_cast<size_t>(n_ + k)] = 0.0;
}

bool FlashReactorSolver::Solve(const double* nu, const double* lnK, const double* nf, const int* active, int,
                               bool start)
{
    nu_ = nu;
    lnK_ = lnK;
    nf_ = nf;
    active_ = active;
    if (n_ == 0) return true;
    // Only Initialise computes deltaNu_, so a call with start false must keep the sizes,
    // stoichiometry and active set of the last started one.
    if (start) Initialise();
    const int m = n_ + r_;
    bool converged = false;
    iterations_ = 0;
    for (int iteration = 0; iteration < kIterationLimit; ++iteration) {
        iterations_ = iteration + 1;
        EvaluateResiduals();
        EvaluateJacobian();
        // Tested before SolveStep, which overwrites the residuals; a solve that meets the
        // tolerance still takes this last step.
        const bool met = IsConverged();
        SolveStep();
        for (int j = 0; j < m; ++j) unknowns_[static_cast<size_t>(j)] += residuals_[static_cast<size_t>(j)];
        for (int i = 0; i < n_; ++i)
            unknowns_[static_cast<size_t>(i)] = std::max(unknowns_[static_cast<size_t>(i)], kLnAmountFloor);
        UpdateAmounts();
        if (met) {
            converged = true;
            break;
        }
    }
    // The amounts as the extents give them.
    bool negative = false;
    for (int i = 0; i < n_; ++i) {
        double amount = nf_[i];
        for (int k = 0; k < r_; ++k)
            if (active_[k] != 0) amount += Nu(i, k) * unknowns_[static_cast<size_t>(n_ + k)];
        negative = negative || amount < 0.0;
        // The residual array is free by now and serves as scratch, leaving amounts_ untouched
        // until all signs are known.
        residuals_[static_cast<size_t>(i)] = amount;
    }
    if (!negative) {
        total_ = 0.0;
        for (int i = 0; i < n_; ++i) total_ += amounts_[static_cast<size_t>(i)] = residuals_[static_cast<size_t>(i)];
        for (int i = 0; i < n_; ++i) fractions_[static_cast<size_t>(i)] = amounts_[static_cast<size_t>(i)] / total_;
    }
    return converged;
}
