/*
 * Sums the weighted squared density residuals; because magnitudes are taken, a multiplier and its
 * negative give the same misfit.
 */
#include "oil/RackettRegression.h"

#include <cmath>

#include "oil/KYRAssay.h"

double RackettRegression::Evaluate(const double* p)
{
    double sum = 0.0;
    for (int k = 0; k < n_; ++k) {
        const double d =
            densities_[k] - assay_.BlendRackettDensity(temperatures_[k], std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2]));
        sum += weights_[k] * d * d;
    }
    return sum;
}
