#pragma once
// Newton solvers of chemical equilibrium: unknowns are the compound amounts
// and the reaction extents (and, for activities, the activity
// coefficients); equations are the mole balances and one mass-action law
// K_j = Q_j per reaction. The variants differ in the concentration measure
// of Q: mole fractions, partial pressures, activities or molalities.
#include <vector>

#include "foundation/numerics/TovNewtonRaphsonNonLinearSolver.h"
#include "foundation/Constants.h"

// Activity coefficients of a liquid for the activity variant.
class EquilibriumActivityModel {
public:
    virtual ~EquilibriumActivityModel() = default;
    virtual void ActivityCoefficients(int nC, const double* x, double T, double P, double* gamma) = 0;
};

class TovEquilibriumReactorSolver : public TovNewtonRaphsonNonLinearSolver {
public:
    static constexpr double kFloor = 1e-10;

    // nu: nC rows of nR (nu[i * nR + j]); K: nR; nf: nC. Views, read at every
    // evaluation, so K may change between solves.
    void SetInputs(const double* nu, const double* K, const double* nf, double T, double P);
    // 0 start from the feed, 2 keep the previous point.
    void SetStartMode(int mode) { startMode = mode; }
    // Every residual at the final point within the tolerance: Solve itself
    // returns true whether or not the iteration limit was reached.
    bool Converged();
    const double* Solution() const { return variables.data(); }
    int Size() const { return size; }
    int CompoundCount() const { return nC_; }
    int ReactionCount() const { return nR_; }

protected:
    TovEquilibriumReactorSolver(int nR, int nC, int systemSize);

    // n = nf, xi = 0.
    void InitialGuess() override;
    // Amounts at or below 0 to the floor; N and y from them.
    void UpdateState() override;
    // Mole balances and K - Q.
    void EvaluateResiduals() override;
    // Mole-balance rows and the reaction rows through each amount's fraction.
    void EvaluateJacobian() override;

    double Nu(int i, int j) const { return nu_[i * nR_ + j]; }
    double& Amount(int i) { return variables[static_cast<size_t>(i)]; }
    double Extent(int j) const { return variables[static_cast<size_t>(nC_ + j)]; }
    void MoleBalanceJacobian();
    // A reaction that touches no compound (a missing id, or species the
    // package lacks) leaves its extent column and reaction row empty; a unit
    // pivot keeps the system solvable for the others.
    void PinEmptyReactions();
    // Q_j = prod (y_i scale_i)^nu_ij, scale null meaning 1 and pressure > 0 a common factor.
    void FractionQuotients(const double* activity, double pressure);

    int nC_;
    int nR_;
    double temperature_ = kUndefinedValue;
    double pressure_ = kUndefinedValue;
    double total_ = 0.0;
    const double* nu_ = nullptr;
    const double* K_ = nullptr;
    const double* nf_ = nullptr;
    std::vector<double> y_;
    std::vector<double> quotient_;
};

class TovMoleFractionsEquilibriumReactorSolver : public TovEquilibriumReactorSolver {
public:
    TovMoleFractionsEquilibriumReactorSolver(int nR, int nC);

protected:
    void UpdateState() override;
};

class TovPartialPressureEquilibriumReactorSolver : public TovEquilibriumReactorSolver {
public:
    TovPartialPressureEquilibriumReactorSolver(int nR, int nC);

protected:
    void UpdateState() override;
};

// Molalities per kg of the solvent (molar mass of water).
class TovMolalityEquilibriumReactorSolver : public TovEquilibriumReactorSolver {
public:
    static constexpr double kSolventMolarMass = 0.018015;  // kg/mol

    TovMolalityEquilibriumReactorSolver(int nR, int nC, int solvent);

protected:
    // Q over the compounds other than the solvent whose amount the step left
    // at 1e-10 or more; then every amount below 1e-10 is raised to it (N and
    // y are not updated).
    void UpdateState() override;
    void EvaluateJacobian() override;

private:
    int solvent_;
};

// The activity coefficients are unknowns too, tied to the model by
// gamma_i = model_i(y).
class TovActivityEquilibriumReactorSolver : public TovEquilibriumReactorSolver {
public:
    TovActivityEquilibriumReactorSolver(int nR, int nC, EquilibriumActivityModel* model);

protected:
    void InitialGuess() override;
    void UpdateState() override;
    void EvaluateResiduals() override;
    void EvaluateJacobian() override;

private:
    static constexpr double kPerturbation = 1e-4;
    double* Gamma() { return variables.data() + nC_ + nR_; }
    void Model(const double* x, double* gamma);
    void RefreshDerivatives();

    EquilibriumActivityModel* model_;
    std::vector<double> modelGamma_;
    std::vector<double> perturbed_;
    std::vector<double> perturbedGamma_;
    std::vector<double> derivatives_;  // nC x nC, [i * nC + a]: d gamma_a / d n_i
    bool derivativesStale_ = true;
};
