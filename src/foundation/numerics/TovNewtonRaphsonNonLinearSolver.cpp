/*
 * Runs Newton's method on a square system, with the model supplied by overridden hooks. Initialize
 * must come first, after size is set, because the loop works in arrays allocated there. Each pass
 * evaluates the residuals, tests them, builds the Jacobian, solves for the step, adds it in full
 * and lets UpdateState refresh what depends on the variables.
 */
#include "foundation/numerics/TovNewtonRaphsonNonLinearSolver.h"

#include <cmath>

#include "foundation/numerics/FreeVector.h"

TovNewtonRaphsonNonLinearSolver::~TovNewtonRaphsonNonLinearSolver() { TovNewtonRaphsonNonLinearSolver::Release(); }

void TovNewtonRaphsonNonLinearSolver::Initialize()
{
    if (initialised || size < 0) return;
    const size_t n = static_cast<size_t>(size);
    linearSolver = std::make_unique<TovppLinearSystemSolverUsingLU>();
    // Sized once here, so the Newton steps allocate nothing.
    linearSolver->SetSize(size);
    variables.resize(n);
    residuals.resize(n);
    step.resize(n);
    jacobianValues.resize(n * n);
    jacobian.resize(n);
    // The rows point into jacobianValues, so that vector must not be resized while they are in
    // use.
    for (size_t i = 0; i < n; ++i) jacobian[i] = jacobianValues.data() + i * n;
    initialised = true;
}

void TovNewtonRaphsonNonLinearSolver::Release()
{
    if (!initialised) return;
    linearSolver.reset();
    FreeVector(jacobian);
    FreeVector(jacobianValues);
    FreeVector(variables);
    FreeVector(residuals);
    FreeVector(step);
    initialised = false;
}

bool TovNewtonRaphsonNonLinearSolver::IsConverged()
{
    if (size <= 0) return true;
    if (residuals.size() < static_cast<size_t>(size)) return false;
    // The negated comparison makes a NaN residual count as not converged.
    for (int i = 0; i < size; ++i)
        if (!(std::fabs(residuals[i]) <= tolerance)) return false;
    return true;
}

bool TovNewtonRaphsonNonLinearSolver::SolveLinearStep()
{
    if (!initialised || static_cast<size_t>(size) != step.size()) return false;
    // The solver keeps its storage between steps; SetMatrix at an unchanged
    // size reuses it.
    linearSolver->SetMatrix(jacobian.data(), size);
    linearSolver->SetRightHandSide(residuals.data());
    linearSolver->Solve(step.data());
    return true;
}

bool TovNewtonRaphsonNonLinearSolver::Solve(const double* start)
{
    // A size changed without Release would index past the arrays.
    if (!initialised || static_cast<size_t>(size) != variables.size()) return false;
    if (startMode == 0) {
        InitialGuess();
    } else if (startMode == 1 && start != nullptr) {
        for (int i = 0; i < size; ++i) variables[i] = start[i];
    }
    UpdateState();
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
        EvaluateResiduals();
        if (IsConverged()) break;
        EvaluateJacobian();
        SolveLinearStep();
        // The residuals hold -f, so the step is added. For f = x*x - 4 at x = 3, the residual is
        // -5, the Jacobian 6, and x moves to about 2.167.
        for (int i = 0; i < size; ++i) variables[i] += step[i];
        UpdateState();
    }
    return true;
}
