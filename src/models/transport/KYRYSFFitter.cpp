/*
 * Rebuilds the viscosity at each fit point from the trial parameters with the static functions of
 * KYRYSViscosity and sums squared log ratios. The arrays are borrowed and must outlive the object.
 */
#include "models/transport/KYRYSFFitter.h"

#include <cmath>

#include "foundation/numerics/SafeMath.h"
#include "models/transport/KYRYSViscosity.h"

KYRYSFFitter::KYRYSFFitter(int count, double MW, const double* pressure, const double* density, const double* liquid,
                           const double* gas)
    : count_(count), MW_(MW), pressure_(pressure), density_(density), liquid_(liquid), gas_(gas)
{
}

double KYRYSFFitter::Evaluate(const double* p)
{
    const double c3 = KYRYSViscosity::C3(MW_);
    double sum = 0.0;
    for (int k = 0; k < count_; ++k) {
        const double rs = KYRYSViscosity::CompressedDensity(p[0], MW_, pressure_[k], c3);
        const double beta = KYRYSViscosity::Beta(rs, density_[k], p[1]);
        const double predicted =
            std::fabs(beta) > 38.0 ? 1e38 : gas_[k] + KYRYSViscosity::kViscosityScale * (std::exp(beta) - 1.0);
        const double e = SafeLog(predicted / liquid_[k]);
        sum += e * e;
    }
    return sum;
}
