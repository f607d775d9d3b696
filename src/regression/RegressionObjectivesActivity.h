#pragma once
// Objectives that compare fugacities, activity coefficients and K-values
// point by point without dividing by a point count. Residuals use the data
// set's residual kind with an uncertainty of 1; property reads are not
// checked (a failed read leaves its array as it was).
#include <vector>

#include "foundation/numerics/KYRObjectiveFunction.h"

class KYRDataSet;

// The trace line of these members: header, at most the first two
// parameters and the sum, each in "%f".
void WriteActivityTrace(const KYRDataSet& dataSet, const char* header, const double* values, double sum);

// Liquid against vapour ln-fugacity, every point, compounds with
// 1e-38 < y < 1.
class KYRofMinimizeFugacity : public KYRObjectiveFunction {
public:
    explicit KYRofMinimizeFugacity(KYRDataSet& dataSet);
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;

private:
    KYRDataSet& dataSet_;
    std::vector<double> liquid_, vapour_;
};

// Measured (from the point's y, P and x, or its Gamma column) against the
// model's activity coefficient, every point.
class KYRofMinimizeActivity : public KYRObjectiveFunction {
public:
    explicit KYRofMinimizeActivity(KYRDataSet& dataSet);
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;

private:
    KYRDataSet& dataSet_;
    std::vector<double> lnPhi_, lnStandard_, lnGamma_;
};

// Measured y/x against the bubble point's y/x, every point; failed points
// add nothing.
class KYRofMinimizeKfactor : public KYRObjectiveFunction {
public:
    explicit KYRofMinimizeKfactor(KYRDataSet& dataSet) : dataSet_(dataSet) {}
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;

private:
    KYRDataSet& dataSet_;
};

// Equal activities of the two measured liquids, active points only.
class KYRofMinimizeFugacityLLE : public KYRObjectiveFunction {
public:
    explicit KYRofMinimizeFugacityLLE(KYRDataSet& dataSet);
    double Evaluate(const double* values) override;
    using KYRObjectiveFunction::Evaluate;

private:
    KYRDataSet& dataSet_;
    std::vector<double> lnGamma1_, lnGamma2_;
};
