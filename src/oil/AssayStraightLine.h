#pragma once
// The unweighted straight line y = intercept + slope x through n points, as
// the assay's property and transport fits take it.

// False, leaving intercept and slope as they were, when the fit fails or
// gives a non-finite coefficient.
bool FitStraightLine(const double* x, const double* y, int n, double& intercept, double& slope);
