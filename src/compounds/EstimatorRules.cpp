/*
 * Gives the estimator rules named access to a compound's double values and the numeric steps they
 * share. A rule reads inputs through Value, which falls back to the spare record for an unknown
 * name, tests them with Known and writes companion values through Set. Rules that fit a curve
 * spread ten temperatures, evaluate their source correlation at each and pass the points to
 * FitTenPoints. FindInTable turns a variable name into its rule.
 */
#include "compounds/EstimatorRules.h"

#include <cmath>

#include "foundation/numerics/CorrelationForms.h"
#include "compounds/EstimationCorrelations.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVSimpleEstimator.h"
#include "foundation/numerics/CorrelationRegression.h"

namespace estimator_rules {

double Value(const TOVPureComponent& c, const char* name) { return DoublePropertyByName(name, c).value; }

bool Has(const TOVPureComponent& c, const char* name) { return c.GetDoubleIndex(name) != kCompoundNotFound; }

void Set(TOVPureComponent& c, const char* name, double value) { c.SetDoubleValueByName(name, value); }

void AppendMethod(EstimatorRun& run, const TOVSimpleEstimator& method)
{
    // Built by append: GCC 12 warns falsely (-Wrestrict) on "\n" + a temporary.
    std::string text = "\n";
    text += method.GetName();
    run.estimator.AppendMessage(text);
}

bool FitTenPoints(const char* form, const double x[10], const double y[10], double* c)
{
    CorrelationRegression regression;
    const double weights[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    if (!regression.Fit(x, y, weights, 10, 1.0, 1.0, GetCorrelationFormulaText(form, -12321.0))) return false;
    for (double v : regression.coefficients)
        if (!std::isfinite(v)) return false;
    // Copied only once all coefficients have proved finite, so a failed fit leaves c as it was. c
    // needs room for as many values as the form has coefficients.
    for (size_t k = 0; k < regression.coefficients.size(); ++k) c[k] = regression.coefficients[k];
    return true;
}

void TenTemperatures(double lower, double upper, double T[10])
{
    // Nine intervals put the tenth point on upper: 300 to 390 gives 300, 310 and so on up to 390.
    for (int k = 0; k < 10; ++k) T[k] = lower + k * (upper - lower) / 9.0;
}

bool IdealGasCp(const TOVPureComponent& c, double cp[5])
{
    static const char* const kNames[5] = {"Poly5IdealGasCpA", "Poly5IdealGasCpB", "Poly5IdealGasCpC",
                                          "Poly5IdealGasCpD", "Poly5IdealGasCpE"};
    // cp is partly filled when a later coefficient is missing, so it may be used only after a true
    // result.
    for (int k = 0; k < 5; ++k) {
        cp[k] = Value(c, kNames[k]);
        if (!Known(cp[k])) return false;
    }
    return true;
}

Rule FindInTable(std::span<const RuleEntry> table, const std::string& name)
{
    for (const RuleEntry& entry : table)
        if (name == entry.name) return entry.rule;
    return nullptr;
}

}  // namespace estimator_rules
