#pragma once
// What the point-by-point objectives share: the trace line, the feed copy,
// the active points and the loop that divides by their number squared.
#include <string>
#include <vector>

#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"

// Factor of a penalised failure.
constexpr double kRegressionPenalty = 100.0;

// The trace line: header, one " %6.3f" per regression variable of the case,
// the total in " %8.5f".
void WriteObjectiveTrace(const KYRDataSet& dataSet, const char* header, const double* values, double total);
// The number of regression variables of the data set's case.
size_t RegressionParameterCount(const KYRDataSet& dataSet);
// total / active^2, or total when no point is active.
double NormalisedByActive(double total, int active);
// The row into the package's feed composition (as many values as both hold).
void CopyFeedRow(KYRRegPack& pack, const std::vector<double>& row);
int ActivePointCount(const KYRDataSet& dataSet);

// point(pack, i) gives the contribution of active point i; the total over the
// active points squared, traced under header.
template <class Point>
double EvaluateActivePoints(KYRDataSet& d, const char* header, const double* values, Point point)
{
    double total = 0.0;
    const int active = ActivePointCount(d);
    if (d.package != nullptr && d.package->Ready())
        for (size_t i = 0; i < d.usePoint.size(); ++i)
            if (d.usePoint[i] != 0) total += point(*d.package, i);
    total = NormalisedByActive(total, active);
    WriteObjectiveTrace(d, header, values, total);
    return total;
}
