/*
 * Turns the per-compound values of a distribution into one mixture value by handing the record's
 * rule, parameters and values to shared solver code.
 */
#include "properties/framework/KYRThermoDistribution.h"

#include <cmath>
#include <exception>

#include "foundation/KYRException.h"
#include "oil/KYRDistributedProperty.h"

namespace {

constexpr IndexSearchTexts kIndexTexts = {
    "Error during convergence of index calculation in KYRThermoDistribution::CalculateIndexProperty",
    "Convergence Failure in Index property Calculation KYRThermoDistribution::CalculateIndexProperty",
};

}  // namespace

double KYRThermoDistribution::CalculateIndexProperty(double s) const
{
    return SolveIndexProperty(parameterA, parameterB, s, kIndexTexts);
}

double KYRThermoDistribution::Mix(const double* s) const
{
    // A failed index search ends here as the marker -12321, so callers of Mix test the value;
    // CalculateIndexProperty lets the exception through.
    try {
        return MixByRule(mixingRule, parameterA, parameterB, values.size(), [&](size_t k) { return values[k]; }, s,
                         kIndexTexts);
    } catch (const std::exception&) {
        return -12321.0;
    }
}
