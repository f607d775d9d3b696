#pragma once
// Base of the correlations the regression fits to the points of one compound.
// Each correlation is fitted in a transformed space: y becomes TransformY(y),
// x a basis vector of BasisTerm(x, i), an uncertainty a fit weight. A linear
// function is the sum of coefficient i times basis entry i.
//
// Every operation takes an integer key first (the fit data set's key during
// the fit, -12321 for the statistics); no class here uses it, each hands it
// on unchanged. -12321 marks a value that cannot be given.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/numerics/KYRObjectiveFunction.h"

// The points of one data set in the transformed space.
struct FitDataSet {
    int32_t key = 0;
    int32_t pointCount = 0;
    std::vector<std::vector<double>> rows;  // one basis vector per point
    std::vector<double> transformedY;
    std::vector<double> weights;

    void AddPoint(double weight, std::vector<double> basis, double transformed);
};

class KYRFunction {
public:
    using Variables = std::vector<KYRVariable>;
    using Basis = std::vector<double>;

    KYRFunction();
    virtual ~KYRFunction();
    KYRFunction(const KYRFunction&) = delete;
    KYRFunction& operator=(const KYRFunction&) = delete;

    // The model value with the given coefficients (an array of one value per
    // variable, or a variable list), or with the function's own.
    virtual double Evaluate(int key, const double* coefficients, const Basis& basis);
    virtual double Evaluate(int key, Variables variables, const Basis& basis);
    virtual double Evaluate(int key, const Basis& basis);
    // d model / d coefficient i. A linear model's array form falls back on the
    // variable form, which every correlation overrides; a non-linear model
    // takes a bounded central difference.
    virtual double CoefficientDerivative(int key, int i, const double* coefficients, const Basis& basis);
    virtual double CoefficientDerivative(int key, int i, Variables variables, const Basis& basis);
    virtual double CoefficientDerivative(int key, int i, const Basis& basis);
    // d model / d basis entry i by a bounded central difference.
    virtual double InputDerivative(int key, int i, Basis basis);
    virtual int QueryFlag(int flag);
    virtual double TransformY(double y);
    virtual double BasisTerm(double x, int i);
    // The fit weight of a point from its (scaled) uncertainty, and back.
    virtual double WeightFromUncertainty(double y, double uncertainty);
    virtual std::string ErrorSummaryText();
    // Appends one point table per fit data set, one summary line per data set
    // and a Total line; never clears what earlier calls appended.
    virtual void BuildErrorTables();
    virtual double InverseTransformY(double transformed);
    virtual double UncertaintyFromWeight(double y, double weight);
    virtual double PredictionUncertainty(const Basis& basis) = 0;
    // The independent value the basis vector was built from.
    virtual double InputFromBasis(const Basis& basis) = 0;
    // Sum of ((ym - y) / uy)^2 in the untransformed space.
    virtual double ChiSquare();
    // Coefficients and their standard errors in reported form.
    virtual double Coefficient(int i);
    virtual double CoefficientError(int i);

    // Frees the covariance, then appends a variable with bound flags clear.
    void AddVariable(const std::string& name, int index, double value, double lowerBound, double upperBound);
    void AllocateCovariance();
    void FreeCovariance();
    bool HasCovariance() const { return !covariance_.empty(); }
    // -12321 without a matrix or outside 0 .. n-1.
    double GetCovariance(int row, int column) const;
    // Row pointers of the n x n matrix for the solver (empty without one).
    std::vector<double*> CovarianceRows();
    int TotalPoints() const;

    int VariableCount() const { return static_cast<int>(variables.size()); }

    bool linear = false;
    Variables variables;
    // Input bounds per basis entry; nothing here fills them.
    std::vector<bool> inputLowerSet, inputUpperSet;
    std::vector<double> inputLower, inputUpper;
    std::vector<FitDataSet> fitDataSets;
    std::vector<std::string> pointTables;
    std::vector<std::string> summaryLines;
    double referenceX = 1.0;

private:
    std::vector<std::vector<double>> covariance_;
};

// A bounded central difference of f on *value around its present value:
// step 1e-4 |p0| (1e-4 at 0); a bound that blocks the backward step gives a
// forward difference, one that blocks the forward step -12321. *value is
// restored in every case; an exception of f gives -12321.
template <typename F>
double BoundedCentralDifference(double* value, bool hasLower, double lower, bool hasUpper, double upper, F&& f)
{
    const double p0 = *value;
    const double h = p0 == 0.0 ? 1e-4 : 1e-4 * (p0 < 0 ? -p0 : p0);
    try {
        if (!(hasLower && lower >= p0 - h)) *value = p0 - h;
        const double xLo = *value;
        const double fLo = f();
        if (!(hasUpper && upper <= p0 + h)) *value = p0 + h;
        const double xHi = *value;
        const double fHi = f();
        *value = p0;
        if (xHi == xLo) return -12321.0;
        return (fHi - fLo) / (xHi - xLo);
    } catch (...) {
        *value = p0;
        return -12321.0;
    }
}
