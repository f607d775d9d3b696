/*
 * Sums the weighted squared conductivity residuals; the three multipliers in p enter with their
 * signs.
 */
#include "oil/TconRegression.h"

#include "oil/KYRAssay.h"

double TconRegression::Evaluate(const double* p)
{
    double sum = 0.0;
    for (int k = 0; k < n_; ++k) {
        const double d = conductivities_[k] - assay_.BlendThermalConductivity(temperatures_[k], p[0], p[1], p[2]);
        sum += weights_[k] * d * d;
    }
    return sum;
}
