/*
 * Runs an equal-weight regression on the straight-line form and hands back its two coefficients
 * only when both are finite.
 */
#include "oil/AssayStraightLine.h"

#include <cmath>
#include <vector>

#include "foundation/numerics/CorrelationForms.h"
#include "foundation/numerics/CorrelationRegression.h"

bool FitStraightLine(const double* x, const double* y, int n, double& intercept, double& slope)
{
    // One NaN or infinity among the points refuses the whole fit before the regression sees any of
    // them.
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(x[k]) || !std::isfinite(y[k])) return false;
    CorrelationRegression regression;
    const std::vector<double> weights(static_cast<size_t>(n), 1.0);
    if (!regression.Fit(x, y, weights.data(), n, 1.0, 1.0, GetCorrelationFormulaText("StraightLine")) ||
        regression.coefficients.size() < 2 || !std::isfinite(regression.coefficients[0]) ||
        !std::isfinite(regression.coefficients[1]))
        return false;
    intercept = regression.coefficients[0];
    slope = regression.coefficients[1];
    return true;
}
