/*
 * Finds equilibrium amounts under simultaneous reactions by Newton iteration. The unknowns are the
 * species amounts, then one extent per reaction; the activity variant appends one coefficient per
 * species. Mole balances fill the first rows, and K minus the reaction quotient fills the next.
 * SetInputs must precede InitialGuess, and UpdateState must run on each new iterate before
 * residuals or Jacobian, since both read the quotients it stores. The variants differ in how they
 * form that quotient: from mole fractions, partial pressures, molalities or activities.
 */
#include "reactions/TovEquilibriumReactorSolver.h"

#include <algorithm>
#include <cmath>

TovEquilibriumReactorSolver::TovEquilibriumReactorSolver(int nR, int nC, int systemSize)
    : nC_(std::max(nC, 0)), nR_(std::max(nR, 0))
{
    size = systemSize;
    maxIterations = 100;
    tolerance = 1e-6;
    startMode = 0;
    Initialize();
    y_.assign(static_cast<size_t>(nC_), 0.0);
    quotient_.assign(static_cast<size_t>(nR_), 0.0);
}

// Keeps the pointers without copying, so the caller's arrays must stay alive and in place for the
// whole solve.
void TovEquilibriumReactorSolver::SetInputs(const double* nu, const double* K, const double* nf, double T, double P)
{
    nu_ = nu;
    K_ = K;
    nf_ = nf;
    temperature_ = T;
    pressure_ = P;
}

// Reports false until all three arrays are set. The residuals use the quotients left by the last
// UpdateState, which this call does not refresh.
bool TovEquilibriumReactorSolver::Converged()
{
    if (nu_ == nullptr || K_ == nullptr || nf_ == nullptr) return false;
    EvaluateResiduals();
    return IsConverged();
}

// Starts from the unreacted feed with zero extents, which satisfies the mole balances exactly.
void TovEquilibriumReactorSolver::InitialGuess()
{
    total_ = 0.0;
    for (int i = 0; i < nC_; ++i) {
        Amount(i) = nf_[i];
        total_ += nf_[i];
    }
    for (int j = 0; j < nR_; ++j) variables[static_cast<size_t>(nC_ + j)] = 0.0;
    for (int i = 0; i < nC_; ++i) y_[static_cast<size_t>(i)] = nf_[i] / total_;
}

void TovEquilibriumReactorSolver::UpdateState()
{
    total_ = 0.0;
    for (int i = 0; i < nC_; ++i) {
        // The floor is written back into the unknowns, so the logarithms and the divisions by an
        // amount that follow see positive values.
        if (Amount(i) <= 0.0) Amount(i) = kFloor;
        total_ += Amount(i);
    }
    for (int i = 0; i < nC_; ++i) y_[static_cast<size_t>(i)] = Amount(i) / total_;
}

// Sums nu ln(c) and exponentiates once. For A -> 2B with y = 0.25 and 0.75, Q = 0.75^2 / 0.25 =
// 2.25; at pressure 2 the terms become 0.5 and 1.5, so Q = 4.5. A null activity or a pressure of
// zero or less leaves that factor out.
void TovEquilibriumReactorSolver::FractionQuotients(const double* activity, double pressure)
{
    for (int j = 0; j < nR_; ++j) {
        double lnQ = 0.0;
        for (int i = 0; i < nC_; ++i) {
            const double nu = Nu(i, j);
            if (nu == 0.0) continue;
            double c = y_[static_cast<size_t>(i)];
            if (activity != nullptr) c *= activity[i];
            if (pressure > 0.0) c *= pressure;
            lnQ += nu * std::log(c);
        }
        quotient_[static_cast<size_t>(j)] = std::exp(lnQ);
    }
}

// Residuals are the negated functions whose derivatives the Jacobian holds, so solving Jacobian *
// step = residual yields the Newton step without another sign change.
void TovEquilibriumReactorSolver::EvaluateResiduals()
{
    for (int i = 0; i < nC_; ++i) {
        double produced = 0.0;
        for (int j = 0; j < nR_; ++j) produced += Nu(i, j) * Extent(j);
        residuals[static_cast<size_t>(i)] = -(produced + nf_[i] - variables[static_cast<size_t>(i)]);
    }
    for (int j = 0; j < nR_; ++j)
        residuals[static_cast<size_t>(nC_ + j)] = -(K_[j] - quotient_[static_cast<size_t>(j)]);
}

void TovEquilibriumReactorSolver::MoleBalanceJacobian()
{
    // This clears the whole matrix, so it has to run before any reaction or activity row is
    // written.
    for (int r = 0; r < size; ++r) std::fill_n(jacobian[static_cast<size_t>(r)], size, 0.0);
    for (int i = 0; i < nC_; ++i) {
        double* row = jacobian[static_cast<size_t>(i)];
        row[i] = -1.0;
        for (int j = 0; j < nR_; ++j) row[nC_ + j] = Nu(i, j);
    }
}

// A reaction with no coefficients has a row of zeros, which would make the matrix singular; a one
// in its own extent column prevents that.
void TovEquilibriumReactorSolver::PinEmptyReactions()
{
    for (int j = 0; j < nR_; ++j) {
        bool empty = true;
        for (int i = 0; empty && i < nC_; ++i) empty = Nu(i, j) == 0.0;
        if (empty) jacobian[static_cast<size_t>(nC_ + j)][nC_ + j] = 1.0;
    }
}

void TovEquilibriumReactorSolver::EvaluateJacobian()
{
    MoleBalanceJacobian();
    for (int j = 0; j < nR_; ++j) {
        double* row = jacobian[static_cast<size_t>(nC_ + j)];
        const double Q = quotient_[static_cast<size_t>(j)];
        // Every mole fraction moves with n[a] through the total, so the full
        // derivative is Q (nu_a / n_a - sum_b nu_b / N); the n[a] term alone
        // leaves the step short of a Newton step whenever moles change.
        double change = 0.0;
        for (int b = 0; b < nC_; ++b) change += Nu(b, j);
        // For A -> 2B with one mole of each, Q = 0.5, N = 2 and change = 1: the entries are 0.75
        // for A and -0.75 for B.
        for (int a = 0; a < nC_; ++a)
            row[a] = -(Q * (Nu(a, j) / Amount(a) - change / total_));
    }
    PinEmptyReactions();
}

TovMoleFractionsEquilibriumReactorSolver::TovMoleFractionsEquilibriumReactorSolver(int nR, int nC)
    : TovEquilibriumReactorSolver(nR, nC, std::max(nC, 0) + std::max(nR, 0))
{
}

void TovMoleFractionsEquilibriumReactorSolver::UpdateState()
{
    TovEquilibriumReactorSolver::UpdateState();
    FractionQuotients(nullptr, 0.0);
}

TovPartialPressureEquilibriumReactorSolver::TovPartialPressureEquilibriumReactorSolver(int nR, int nC)
    : TovEquilibriumReactorSolver(nR, nC, std::max(nC, 0) + std::max(nR, 0))
{
}

void TovPartialPressureEquilibriumReactorSolver::UpdateState()
{
    TovEquilibriumReactorSolver::UpdateState();
    // Pressure is constant during the solve and already contained in Q, so the inherited Jacobian
    // holds unchanged.
    FractionQuotients(nullptr, pressure_);
}

TovMolalityEquilibriumReactorSolver::TovMolalityEquilibriumReactorSolver(int nR, int nC, int solvent)
    : TovEquilibriumReactorSolver(nR, nC, std::max(nC, 0) + std::max(nR, 0)), solvent_(solvent)
{
}

// Replaces the base update rather than extending it, so total_ and y_ are not refreshed here.
// Without a valid solvent index, the mass is that of one mole of solvent.
void TovMolalityEquilibriumReactorSolver::UpdateState()
{
    const bool hasSolvent = solvent_ >= 0 && solvent_ < nC_;
    // A solvent driven to nothing would divide by zero: it counts at the floor.
    const double solventMass = (hasSolvent ? std::max(Amount(solvent_), kFloor) : 1.0) * kSolventMolarMass;
    for (int j = 0; j < nR_; ++j) {
        double lnQ = 0.0;
        for (int i = 0; i < nC_; ++i) {
            const double nu = Nu(i, j);
            if (i == solvent_ || nu == 0.0 || !(Amount(i) >= kFloor)) continue;
            lnQ += nu * std::log(Amount(i) / solventMass);
        }
        quotient_[static_cast<size_t>(j)] = std::exp(lnQ);
    }
    // Flooring comes after the quotients, so a species below the floor is left out of this pass
    // instead of entering with a huge logarithm. The negated test also catches NaN.
    for (int i = 0; i < nC_; ++i)
        if (!(Amount(i) >= kFloor)) Amount(i) = kFloor;
}

// Amounts are divided by solvent mass rather than total moles, so the base class's total-mole term
// does not belong here.
void TovMolalityEquilibriumReactorSolver::EvaluateJacobian()
{
    MoleBalanceJacobian();
    for (int j = 0; j < nR_; ++j) {
        double* row = jacobian[static_cast<size_t>(nC_ + j)];
        const double Q = quotient_[static_cast<size_t>(j)];
        for (int a = 0; a < nC_; ++a) {
            const double n = variables[static_cast<size_t>(a)];
            row[a] = n >= kFloor ? -(Nu(a, j) * Q / n) : 1.0;
        }
    }
    PinEmptyReactions();
}

// With 3 species and 2 reactions the unknowns are amounts 0-2, extents 3-4 and coefficients 5-7.
TovActivityEquilibriumReactorSolver::TovActivityEquilibriumReactorSolver(int nR, int nC,
                                                                         EquilibriumActivityModel* model)
    : TovEquilibriumReactorSolver(nR, nC, 2 * std::max(nC, 0) + std::max(nR, 0)), model_(model)
{
    modelGamma_.assign(static_cast<size_t>(nC_), 1.0);
    perturbed_.assign(static_cast<size_t>(nC_), 0.0);
    perturbedGamma_.assign(static_cast<size_t>(nC_), 1.0);
    derivatives_.assign(static_cast<size_t>(nC_ * nC_), 0.0);
}

void TovActivityEquilibriumReactorSolver::Model(const double* x, double* gamma)
{
    if (model_ != nullptr)
        model_->ActivityCoefficients(nC_, x, temperature_, pressure_, gamma);
    else
        std::fill_n(gamma, nC_, 1.0);
}

// The base call must come first, because the model is evaluated at the feed fractions it computes.
void TovActivityEquilibriumReactorSolver::InitialGuess()
{
    TovEquilibriumReactorSolver::InitialGuess();
    Model(y_.data(), Gamma());
}

void TovActivityEquilibriumReactorSolver::UpdateState()
{
    TovEquilibriumReactorSolver::UpdateState();
    derivativesStale_ = true;
    // The quotients use the coefficients being iterated, while the model's values at the current
    // composition are kept apart; the extra residuals drive the two together.
    FractionQuotients(Gamma(), 0.0);
    Model(y_.data(), modelGamma_.data());
}

void TovActivityEquilibriumReactorSolver::EvaluateResiduals()
{
    TovEquilibriumReactorSolver::EvaluateResiduals();
    const double* gamma = Gamma();
    for (int i = 0; i < nC_; ++i)
        residuals[static_cast<size_t>(nC_ + nR_ + i)] = -(gamma[i] - modelGamma_[static_cast<size_t>(i)]);
}

// Forward differences in the amounts, not the fractions: adding to one amount also raises the
// total, so the fractions still sum to one. A refresh costs one model call per species, and the
// stale flag limits that to once per UpdateState.
void TovActivityEquilibriumReactorSolver::RefreshDerivatives()
{
    if (!derivativesStale_) return;
    const double denominator = total_ + kPerturbation;
    for (int i = 0; i < nC_; ++i) {
        for (int j = 0; j < nC_; ++j) perturbed_[static_cast<size_t>(j)] = variables[static_cast<size_t>(j)] / denominator;
        perturbed_[static_cast<size_t>(i)] = (variables[static_cast<size_t>(i)] + kPerturbation) / denominator;
        Model(perturbed_.data(), perturbedGamma_.data());
        for (int a = 0; a < nC_; ++a)
            derivatives_[static_cast<size_t>(i * nC_ + a)] =
                (perturbedGamma_[static_cast<size_t>(a)] - modelGamma_[static_cast<size_t>(a)]) / kPerturbation;
    }
    derivativesStale_ = false;
}

void TovActivityEquilibriumReactorSolver::EvaluateJacobian()
{
    TovEquilibriumReactorSolver::EvaluateJacobian();
    RefreshDerivatives();
    const double* gamma = Gamma();
    const int base = nC_ + nR_;
    for (int j = 0; j < nR_; ++j) {
        double* row = jacobian[static_cast<size_t>(nC_ + j)];
        const double Q = quotient_[static_cast<size_t>(j)];
        // Since ln Q contains nu ln(gamma), dQ/dgamma is nu Q / gamma; with nu = 2, Q = 8 and
        // gamma = 4 the entry is -4.
        for (int a = 0; a < nC_; ++a) row[base + a] = -(Nu(a, j) * Q / gamma[a]);
    }
    for (int i = 0; i < nC_; ++i) {
        double* row = jacobian[static_cast<size_t>(base + i)];
        row[base + i] = 1.0;
        // Row i holds d gamma_i / d n_a, which the table keeps under [a][i].
        for (int a = 0; a < nC_; ++a) row[a] = -derivatives_[static_cast<size_t>(a * nC_ + i)];
    }
}
