#pragma once
// The regression of a property set with one component: fit the correlation
// it names to its points by weighted least squares and report the fit.
#include <memory>
#include <string>

class KYRCorrelationModel;
class KYRPropertySet;

// Builds the model (kept by the property set), fits it and stores the fit
// statistics on the property set. Null when the function name is unknown.
KYRCorrelationModel* FitCorrelation(KYRPropertySet& set);

// The correlation section of the report: coefficients, statistics, verdict,
// covariance, error summary and the per-data-set tables.
std::string CorrelationReport(KYRCorrelationModel& model);
