#pragma once
// Newton solver of a reaction equilibrium in the logarithms of the compound
// amounts and the reaction extents, for the reactions marked active:
//   n_i = nf_i + sum_k nu_ik xi_k,   ln K'_k = sum_i nu_ik (ln n_i - ln N).
// Storage grows with the sizes only, so repeated solves allocate nothing.
#include <vector>

#include "foundation/numerics/LUWorkspace.h"

class Logger;

class FlashReactorSolver {
public:
    static constexpr int kIterationLimit = 50;
    static constexpr double kTolerance = 1e-8;
    static constexpr double kLnAmountFloor = -25.0;

    FlashReactorSolver();
    ~FlashReactorSolver();
    FlashReactorSolver(const FlashReactorSolver&) = delete;
    FlashReactorSolver& operator=(const FlashReactorSolver&) = delete;

    // n compounds, r reactions; re-allocates only beyond the capacities.
    void SetSize(int n, int r);
    // nu: n rows of r; lnK, active: r; nf: n. start re-initialises the
    // unknowns, otherwise the previous solution is the start. True when every
    // residual met the tolerance within the iteration limit. The amounts
    // come from the extents; should that give a negative amount (an
    // unconverged solve), the amounts of the log unknowns stand instead.
    bool Solve(const double* nu, const double* lnK, const double* nf, const int* active, int activeCount, bool start);

    const double* Amounts() const { return amounts_.data(); }
    const double* Fractions() const { return fractions_.data(); }
    const double* Extents() const { return unknowns_.data() + n_; }
    double Total() const { return total_; }
    int LastIterationCount() const { return iterations_; }

private:
    void Initialise();
    void EvaluateResiduals();
    void EvaluateJacobian();
    bool IsConverged() const;
    // J step = R, step into the residual array. Compound rows hold only their
    // diagonal and the extent columns, so the compound unknowns are
    // eliminated and the LU works on the reactions' r x r complement
    // (unless a compound diagonal is 0).
    void SolveStep();
    void UpdateAmounts();
    double Nu(int i, int k) const { return nu_[i * r_ + k]; }

    int n_ = 0;
    int r_ = 0;
    int capacityN_ = 0;
    int capacityR_ = 0;
    double total_ = 0.0;
    int iterations_ = 0;
    std::vector<double> unknowns_;
    std::vector<double> residuals_;
    std::vector<double> jacobianValues_;
    std::vector<double*> jacobian_;
    std::vector<double> reducedValues_;
    std::vector<double*> reduced_;
    std::vector<double> reducedStep_;
    std::vector<double> deltaNu_;
    std::vector<double> amounts_;
    std::vector<double> fractions_;
    const double* nu_ = nullptr;
    const double* lnK_ = nullptr;
    const double* nf_ = nullptr;
    const int* active_ = nullptr;
    LUWorkspace lu_;
    Logger* logger_;
};
