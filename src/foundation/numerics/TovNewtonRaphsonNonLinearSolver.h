#pragma once
// Base of the square nonlinear-system solvers: owns the point, the residuals,
// the Jacobian and the step, and runs a full-step Newton loop. A derived
// class supplies the model through the hooks.
#include <memory>
#include <vector>

#include "foundation/numerics/TovppLinearSystemSolver.h"

class TovNewtonRaphsonNonLinearSolver {
public:
    TovNewtonRaphsonNonLinearSolver() = default;
    virtual ~TovNewtonRaphsonNonLinearSolver();
    TovNewtonRaphsonNonLinearSolver(const TovNewtonRaphsonNonLinearSolver&) = delete;
    TovNewtonRaphsonNonLinearSolver& operator=(const TovNewtonRaphsonNonLinearSolver&) = delete;

    // Runs the Newton loop; start (size values) is read only in start mode 1.
    // False only when not initialised; otherwise true whether or not the
    // tolerance was met (IsConverged tells). The solution stays in variables.
    virtual bool Solve(const double* start);
    // Allocates the work arrays for size; nothing when already initialised or
    // when size has not been set (negative).
    virtual void Initialize();
    virtual void Release();
    // Fills variables with the start point of start mode 0.
    virtual void InitialGuess() {}
    // Every |residual| <= tolerance; always true for a size of 0 or less.
    virtual bool IsConverged();
    // step := J^-1 residuals. A singular J leaves step equal to the residuals.
    virtual bool SolveLinearStep();
    // jacobian[i][j] := d f_i / d x_j at variables.
    virtual void EvaluateJacobian() = 0;
    // residuals[i] := -f_i(variables).
    virtual void EvaluateResiduals() = 0;
    // Recomputes what depends on the variables; bounds and damping belong here.
    virtual void UpdateState() {}

    bool IsInitialised() const { return initialised; }

protected:
    static constexpr int kSizeNotSet = -12321;

    int size = kSizeNotSet;
    int maxIterations = 100;
    int startMode = 0;  // 0 InitialGuess, 1 copy the given start, otherwise keep the current variables
    double tolerance = 1e-6;
    std::unique_ptr<TovppLinearSystemSolverUsingLU> linearSolver;
    std::vector<double*> jacobian;  // size rows into jacobianValues
    std::vector<double> variables;
    std::vector<double> residuals;
    std::vector<double> step;
    bool initialised = false;

private:
    std::vector<double> jacobianValues;
};
