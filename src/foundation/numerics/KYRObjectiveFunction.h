#pragma once
// The objective of the regression and of several fitters: a list of fitted
// variables and the fit evaluated at their values. The optimisers search the
// variables that are not fixed, within their bounds and constraints.
#include <cstdint>
#include <string>
#include <vector>

// One fitted variable.
struct KYRVariable {
    std::string name;
    uint8_t hasLowerBound = 0;
    uint8_t hasUpperBound = 0;
    double value = 0.0;
    double lowerBound = 0.0;
    double upperBound = 0.0;
    uint8_t fixed = 0;  // kept at its value, not searched
    int32_t index = 0;  // position given when the variable was made
};

class KYRObjectiveFunction {
public:
    KYRObjectiveFunction() = default;
    virtual ~KYRObjectiveFunction();
    KYRObjectiveFunction(const KYRObjectiveFunction&) = delete;
    KYRObjectiveFunction& operator=(const KYRObjectiveFunction&) = delete;

    std::vector<KYRVariable>& Variables() { return variables_; }
    const std::vector<KYRVariable>& Variables() const { return variables_; }
    int VariableCount() const { return static_cast<int>(variables_.size()); }

    // 0 here; derived objectives may answer questions about themselves.
    virtual int QueryFlag(int flag);
    // The objective at a list of variables: their values as an array, then
    // the array form; -12321 when that throws.
    virtual double Evaluate(std::vector<KYRVariable> variables);
    // Stores values (all variables, 0-based) into the variables, evaluates
    // the fit, restores the previous values and returns the fit; -12321 when
    // there are no variables or the fit throws.
    virtual double Evaluate(const double* values);
    virtual void SetOption(int option) { option_ = option; }
    int Option() const { return option_; }
    // Takes over the variables' present values; the base keeps nothing else.
    virtual void Commit();
    // Called after evaluations; the base does nothing and answers 0.
    virtual int ReportProgress(int iteration);
    // Called after an optimiser wrote its result into the variables: commits.
    virtual void ValuesChanged();

    // 0 absolute, 1 relative, 2 logarithmic residuals.
    int32_t residualType = 0;
    // 1 when the compared property belongs to the liquid.
    int32_t phaseFlag = 0;

protected:
    // The fit at the variables' present values; the base has none (-12321).
    virtual double EvaluateFit();

private:
    std::vector<KYRVariable> variables_;
    std::vector<double> saved_;
    int32_t option_ = 0;
};

// Implicit constraints of an optimisation.
class KYRConstraint {
public:
    explicit KYRConstraint(int count = 0) : count_(count) {}
    virtual ~KYRConstraint();
    int ConstraintCount() const { return count_; }
    // Nonzero when constraint i is violated at values (all variables,
    // 0-based); the base never is.
    virtual int32_t IsViolated(int i, const double* values) const;

protected:
    int count_;
};

// One constraint per variable: a flagged variable must lie within its
// minimum and maximum (inclusive); an unflagged one is never violated.
class MinMaxConstraint : public KYRConstraint {
public:
    MinMaxConstraint(std::vector<uint8_t> flags, std::vector<double> minimum, std::vector<double> maximum);
    int32_t IsViolated(int i, const double* values) const override;

private:
    std::vector<uint8_t> flags_;
    std::vector<double> minimum_;
    std::vector<double> maximum_;
};
