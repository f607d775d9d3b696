/*
 * Holds the arrays and the solver of one equilibrium problem and steps them through configuring,
 * setting amounts and solving. Configure copies the stoichiometry and constants and builds the
 * solver; the later calls check what the earlier ones left and do nothing when it is missing.
 */
#include "reactions/EquilibriumReactorConfig.h"

#include <algorithm>
#include "foundation/Constants.h"

namespace {


}  // namespace

void EquilibriumReactorConfig::Release()
{
    nu_.clear();
    nf_.clear();
    K_.clear();
    solution_.clear();
    solver_.reset();
    nC_ = nR_ = kUnsetCount;
    converged_ = false;
    state_ = kEmpty;
}

void EquilibriumReactorConfig::Configure(int nR, int nC, const double* nu, const double* K)
{
    // Old arrays and solver go first, so unusable arguments leave state 1 without a solver and
    // Solve returns false.
    Release();
    state_ = kConfigured;
    if (nC <= 0 || nR <= 0 || nu == nullptr || K == nullptr) return;
    nC_ = nC;
    nR_ = nR;
    nu_.assign(nu, nu + static_cast<size_t>(nC) * static_cast<size_t>(nR));
    K_.assign(K, K + nR);
    nf_.assign(static_cast<size_t>(nC), kUndefinedValue);
    // With nR = 2 and nC = 3 this is 8 values; the solver's Size must not exceed it, since Solve
    // copies that many.
    solution_.assign(static_cast<size_t>(nR + 2 * nC), kUndefinedValue);
    switch (variant) {
    case kActivity:
        solver_ = std::make_unique<TovActivityEquilibriumReactorSolver>(nR, nC, activityModel);
        break;
    case kPartialPressure:
        solver_ = std::make_unique<TovPartialPressureEquilibriumReactorSolver>(nR, nC);
        break;
    case kMoleFractions:
        solver_ = std::make_unique<TovMoleFractionsEquilibriumReactorSolver>(nR, nC);
        break;
    case kMolality:
        solver_ = std::make_unique<TovMolalityEquilibriumReactorSolver>(nR, nC, solventIndex);
        break;
    default:
        break;
    }
}

void EquilibriumReactorConfig::SetInitialAmounts(const double* amounts)
{
    if (nf_.empty() || amounts == nullptr) return;
    std::copy_n(amounts, nf_.size(), nf_.begin());
    state_ = kInitialAmountsSet;
}

bool EquilibriumReactorConfig::Solve()
{
    if (state_ != kInitialAmountsSet || solver_ == nullptr) return false;
    solver_->SetInputs(nu_.data(), K_.data(), nf_.data(), temperature, pressure);
    // A warm start relies on the same solver object, which Configure replaces.
    solver_->SetStartMode(warmStart == 1 ? 2 : 0);
    solver_->Solve(nullptr);
    converged_ = solver_->Converged();
    std::copy_n(solver_->Solution(), solver_->Size(), solution_.begin());
    state_ = kSolved;
    return true;
}
