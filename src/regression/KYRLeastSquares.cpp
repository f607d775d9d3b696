/*
 * Finds the free coefficients of a linear function in one direct solution. SetFunction comes first
 * and copies the variables and their free flags; Solve checks that a fit is possible, makes room
 * for the covariance and refreshes the copy before calling Fit. Fit builds the normal equations in
 * the function's own covariance storage, so inverting them leaves the covariance there, and
 * ExpandCovariance moves its entries to the positions of their coefficients. The function is
 * borrowed and has to outlive its use here.
 */
#include "regression/KYRLeastSquares.h"

#include <utility>

#include "foundation/Constants.h"
#include "foundation/numerics/GaussJordan.h"
#include "regression/KYRFunction.h"

KYRLeastSquares::KYRLeastSquares() = default;
KYRLeastSquares::~KYRLeastSquares() = default;

int KYRLeastSquares::QueryFlag(int flag) { return function_ != nullptr ? function_->QueryFlag(flag) : 0; }

// Residuals are taken in the transformed space: weight 2, model 3.5 and target 3 add 0.5. The
// undefined marker is caught before it can enter the arithmetic.
template <typename Model>
double KYRLeastSquares::SumOfSquares(Model&& model) const
{
    if (function_ == nullptr) return kUndefinedValue;
    double sum = 0.0;
    for (const FitDataSet& set : function_->fitDataSets) {
        for (int j = 0; j < set.pointCount; ++j) {
            const double m = model(set.key, set.rows[j]);
            if (m == kUndefinedValue) return kUndefinedValue;
            const double r = m - set.transformedY[j];
            sum += set.weights[j] * r * r;
        }
    }
    return sum;
}

double KYRLeastSquares::Evaluate(std::vector<KYRVariable> variables)
{
    return SumOfSquares(
        [&](int key, const std::vector<double>& basis) { return function_->Evaluate(key, variables, basis); });
}

double KYRLeastSquares::Evaluate(const double* values)
{
    return SumOfSquares(
        [&](int key, const std::vector<double>& basis) { return function_->Evaluate(key, values, basis); });
}

void KYRLeastSquares::Commit()
{
    if (function_ == nullptr || function_->VariableCount() != VariableCount()) return;
    for (int i = 0; i < VariableCount(); ++i) function_->variables[i].value = Variables()[i].value;
}

void KYRLeastSquares::SetFunction(KYRFunction* function)
{
    function_ = function;
    // Free, fixed, free gives {0, 1, 0, 1}. The flags are a snapshot that Solve does not renew, so
    // a change of fixed needs another SetFunction.
    freeFlags_.assign(1, 0);
    Variables().clear();
    parameterCount_ = 0;
    if (function == nullptr) return;
    parameterCount_ = function->VariableCount();
    for (const KYRVariable& v : function->variables) freeFlags_.push_back(v.fixed ? 0 : 1);
    Variables() = function->variables;
}

bool KYRLeastSquares::Solve()
{
    if (function_ == nullptr || parameterCount_ == 0 || !function_->linear ||
        function_->TotalPoints() < parameterCount_)
        return false;
    function_->AllocateCovariance();
    Variables() = function_->variables;
    return Fit();
}

bool KYRLeastSquares::Fit()
{
    const int n = parameterCount_;
    int mfit = 0;
    for (int k = 1; k <= n; ++k) mfit += freeFlags_[k] == 1 ? 1 : 0;
    freeCount_ = mfit;
    if (mfit == 0) return false;
    std::vector<double*> alpha = function_->CovarianceRows();
    if (static_cast<int>(alpha.size()) < n) return false;
    for (int j = 0; j < mfit; ++j)
        for (int k = 0; k < mfit; ++k) alpha[j][k] = 0.0;
    std::vector<double> beta(mfit, 0.0);
    std::vector<double> a(n);
    std::vector<KYRVariable>& values = Variables();
    for (const FitDataSet& set : function_->fitDataSets) {
        for (int p = 0; p < set.pointCount; ++p) {
            const std::vector<double>& basis = set.rows[p];
            try {
                for (int l = 0; l < n; ++l) a[l] = function_->CoefficientDerivative(set.key, l, basis);
            } catch (...) {
                return false;
            }
            double ym = set.transformedY[p];
            // The known share of fixed coefficients is taken off the target: target 10, fixed
            // value 2 and derivative 3 leave 4 to be fitted.
            if (mfit < n)
                for (int l = 0; l < n; ++l)
                    if (freeFlags_[l + 1] != 1) ym -= values[l].value * a[l];
            const double w = set.weights[p];
            // j and k count free coefficients only: with the second of three fixed, coefficients 0
            // and 2 use rows 0 and 1. Only the lower triangle is summed; it is mirrored after the
            // loop.
            for (int l = 0, j = 0; l < n; ++l) {
                if (freeFlags_[l + 1] != 1) continue;
                const double wt = a[l] * w;
                for (int m = 0, k = 0; m <= l; ++m) {
                    if (freeFlags_[m + 1] != 1) continue;
                    alpha[j][k++] += wt * a[m];
                }
                beta[j++] += ym * wt;
            }
        }
    }
    for (int j = 1; j < mfit; ++j)
        for (int k = 0; k < j; ++k) alpha[k][j] = alpha[j][k];
    std::vector<double*> rhs(mfit);
    for (int j = 0; j < mfit; ++j) rhs[j] = &beta[j];
    // Afterwards beta holds the solution and alpha the inverse. Coefficients are written only
    // after success, so a singular system leaves them as they were.
    if (GaussJordanInvert(alpha.data(), mfit, rhs.data()) != 0) return false;
    for (int l = 0, j = 0; l < n; ++l) {
        if (freeFlags_[l + 1] != 1) continue;
        values[l].value = beta[j];
        function_->variables[l].value = beta[j];
        ++j;
    }
    ExpandCovariance();
    return true;
}

void KYRLeastSquares::ExpandCovariance()
{
    const int n = parameterCount_;
    std::vector<double*> c = function_->CovarianceRows();
    if (static_cast<int>(c.size()) < n) return;
    // 1-based as the free flags are.
    const auto at = [&](int i, int j) -> double& { return c[i - 1][j - 1]; };
    for (int i = freeCount_ + 1; i <= n; ++i)
        for (int j = 1; j <= i; ++j) at(i, j) = at(j, i) = 0.0;
    // Going from the last coefficient down keeps entries not yet moved from being displaced. With
    // free, fixed, free, k starts at 2: row and column 2 swap with 3, then 1 stays, which leaves
    // zeros in row and column 2 for the fixed coefficient.
    int k = freeCount_;
    for (int j = n; j >= 1; --j) {
        if (freeFlags_[j] != 1) continue;
        for (int i = 1; i <= n; ++i) std::swap(at(i, k), at(i, j));
        for (int i = 1; i <= n; ++i) std::swap(at(k, i), at(j, i));
        --k;
    }
}
