#pragma once
// Weighted linear least squares of a linear KYRFunction through the normal
// equations, solved by Gauss-Jordan elimination. Fixed coefficients are held
// out of the fit; the coefficient covariance is left in the function.
#include <cstdint>
#include <vector>

#include "foundation/numerics/KYRObjectiveFunction.h"

class KYRFunction;

class KYRLeastSquares : public KYRObjectiveFunction {
public:
    KYRLeastSquares();
    ~KYRLeastSquares() override;

    int QueryFlag(int flag) override;
    // Sum of w (model - t)^2 over every point of the function's fit data sets;
    // -12321 as soon as a model value is -12321.
    double Evaluate(std::vector<KYRVariable> variables) override;
    double Evaluate(const double* values) override;
    // The variables' values into the function's, when the counts agree.
    void Commit() override;

    // Binds the function: its variables, their free flags and count.
    void SetFunction(KYRFunction* function);
    // False for no function, no variables, a non-linear function or fewer
    // points than coefficients; otherwise the result of Fit.
    bool Solve();
    // False (nothing changed) when no coefficient is free, a derivative
    // throws or the normal equations are singular.
    bool Fit();
    // Spreads the free block of the inverse over the whole n x n matrix.
    void ExpandCovariance();

    KYRFunction* function() const { return function_; }
    int ParameterCount() const { return parameterCount_; }
    int FreeCount() const { return freeCount_; }
    // Entry 0 a placeholder; entry k is 1 when variable k-1 is free.
    const std::vector<int32_t>& FreeFlags() const { return freeFlags_; }

private:
    template <typename Model>
    double SumOfSquares(Model&& model) const;

    KYRFunction* function_ = nullptr;
    int parameterCount_ = 0;
    std::vector<int32_t> freeFlags_;
    int freeCount_ = 0;
};
