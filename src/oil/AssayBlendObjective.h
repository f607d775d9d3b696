#pragma once
// Weighted squared misfits of a blended property of an assay's cuts against
// measured values, for three multipliers on the cuts' coefficients: the
// objectives of the density and thermal-conductivity fits.
#include "foundation/numerics/TovObjectiveFunction.h"

class KYRAssay;

class AssayBlendObjective : public TovObjectiveFunction {
public:
    // The arrays (n values each) stay owned by the caller.
    AssayBlendObjective(const KYRAssay& assay, int n, const double* weights, const double* temperatures,
                        const double* measured)
        : assay_(assay), n_(n), weights_(weights), temperatures_(temperatures), measured_(measured)
    {
    }
    // Sum over the points of weight x (measured - blend)^2.
    double Evaluate(const double* p) override;

protected:
    virtual double Blend(const KYRAssay& assay, double T, const double* p) const = 0;

private:
    const KYRAssay& assay_;
    int n_;
    const double* weights_;
    const double* temperatures_;
    const double* measured_;
};

// Densities (kg/m3) against the Rackett blend; the multipliers enter by
// their magnitudes.
class RackettRegression : public AssayBlendObjective {
public:
    using AssayBlendObjective::AssayBlendObjective;

protected:
    double Blend(const KYRAssay& assay, double T, const double* p) const override;
};

// Liquid thermal conductivities (W/(m K)) against the conductivity blend.
class TconRegression : public AssayBlendObjective {
public:
    using AssayBlendObjective::AssayBlendObjective;

protected:
    double Blend(const KYRAssay& assay, double T, const double* p) const override;
};
