/*
 * Evaluates a fit at trial values by putting them into the variables for the duration of one call.
 * Derived classes supply EvaluateFit, which reads the variables, and Commit, which ValuesChanged
 * calls once a result has been written.
 */
#include "foundation/numerics/KYRObjectiveFunction.h"

#include <utility>

KYRObjectiveFunction::~KYRObjectiveFunction() = default;

double KYRObjectiveFunction::Evaluate(const double* values)
{
    if (variables_.empty() || values == nullptr) return -12321.0;
    const size_t n = variables_.size();
    // The saved values live in a member, so EvaluateFit must not call Evaluate on the same object:
    // the inner call would overwrite them.
    saved_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        saved_[i] = variables_[i].value;
        variables_[i].value = values[i];
    }
    double result;
    try {
        // Exceptions are caught here so that the restoring loop below still runs.
        result = EvaluateFit();
    } catch (...) {
        result = -12321.0;
    }
    for (size_t i = 0; i < n; ++i) variables_[i].value = saved_[i];
    return result;
}

int KYRObjectiveFunction::QueryFlag(int) { return 0; }

double KYRObjectiveFunction::Evaluate(std::vector<KYRVariable> variables)
{
    // The array form reads one value per own variable, so the list must be at least that long and
    // in the same order.
    std::vector<double> values(variables.size());
    for (size_t i = 0; i < variables.size(); ++i) values[i] = variables[i].value;
    try {
        return Evaluate(values.data());
    } catch (...) {
        return -12321.0;
    }
}

void KYRObjectiveFunction::Commit() {}

int KYRObjectiveFunction::ReportProgress(int) { return 0; }

void KYRObjectiveFunction::ValuesChanged() { Commit(); }

double KYRObjectiveFunction::EvaluateFit() { return -12321.0; }

KYRConstraint::~KYRConstraint() = default;

int32_t KYRConstraint::IsViolated(int, const double*) const { return 0; }

MinMaxConstraint::MinMaxConstraint(std::vector<uint8_t> flags, std::vector<double> minimum,
                                   std::vector<double> maximum)
    : KYRConstraint(static_cast<int>(flags.size())),
      flags_(std::move(flags)),
      minimum_(std::move(minimum)),
      maximum_(std::move(maximum))
{
    // Missing limits become 0, which keeps the indexing in IsViolated within bounds.
    minimum_.resize(flags_.size(), 0.0);
    maximum_.resize(flags_.size(), 0.0);
}

int32_t MinMaxConstraint::IsViolated(int i, const double* values) const
{
    if (i < 0 || i >= count_ || values == nullptr || flags_[i] == 0) return 0;
    return values[i] < minimum_[i] || values[i] > maximum_[i] ? 1 : 0;
}
