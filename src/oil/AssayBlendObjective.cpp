/*
 * Both fits share one loop that asks the subclass's Blend for the value at each temperature; p
 * must hold three multipliers, and with no points the sum is 0.
 */
#include "oil/AssayBlendObjective.h"

#include <cmath>

#include "oil/KYRAssay.h"

double AssayBlendObjective::Evaluate(const double* p)
{
    double sum = 0.0;
    for (int k = 0; k < n_; ++k) {
        const double d = measured_[k] - Blend(assay_, temperatures_[k], p);
        sum += weights_[k] * d * d;
    }
    return sum;
}

double RackettRegression::Blend(const KYRAssay& assay, double T, const double* p) const
{
    return assay.BlendRackettDensity(T, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2]));
}

double TconRegression::Blend(const KYRAssay& assay, double T, const double* p) const
{
    return assay.BlendThermalConductivity(T, p[0], p[1], p[2]);
}
