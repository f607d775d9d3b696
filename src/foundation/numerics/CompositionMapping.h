#pragma once
// Carries a composition from one component list to another. Defined
// components are matched by exact name; the remainder, carried in the source
// by oil pseudo components (type text "OIL"), is spread over the target's
// pseudo components so that the source's boiling curve is preserved.
// Amounts are fractions; every target amount is written, in the caller's
// target order. With sortFlag 1 both lists are taken in ascending boiling
// point, with 0 in the caller's order.

// Reads the target amounts off the source's cumulative boiling curve.
void MapComposition(const char* const* sourceNames, const char* const* sourceTypes, const void* context,
                    int sourceCount, const double* sourceAmounts, const double* sourceBoilingPoints,
                    int targetCount, const char* const* targetNames, const char* const* targetTypes,
                    double* targetAmounts, const double* targetBoilingPoints, int sortFlag);

// Fits the target amounts to the source's boiling curve with the simplex.
void MapCompositionByFit(const char* const* sourceNames, const char* const* sourceTypes, const void* context,
                         int sourceCount, const double* sourceAmounts, const double* sourceBoilingPoints,
                         int targetCount, const char* const* targetNames, const char* const* targetTypes,
                         double* targetAmounts, const double* targetBoilingPoints, int sortFlag);

// Start parameter of the fit for a pseudo target: ln 1e-38 more than 10
// outside [curveStart, curveEnd], ln(1 / pseudoCount) otherwise.
double MappingFitStartParameter(double boilingPoint, double curveStart, double curveEnd, int pseudoCount);
