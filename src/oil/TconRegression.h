#pragma once
// Weighted squared misfit of an assay's blended liquid thermal conductivity
// against measured values, for three multipliers on the cuts' coefficients.
#include "foundation/numerics/TovObjectiveFunction.h"

class KYRAssay;

class TconRegression : public TovObjectiveFunction {
public:
    // The arrays (n values each) stay owned by the caller.
    TconRegression(const KYRAssay& assay, int n, const double* weights, const double* temperatures,
                   const double* conductivities)
        : assay_(assay), n_(n), weights_(weights), temperatures_(temperatures), conductivities_(conductivities)
    {
    }
    double Evaluate(const double* p) override;

private:
    const KYRAssay& assay_;
    int n_;
    const double* weights_;
    const double* temperatures_;
    const double* conductivities_;
};
