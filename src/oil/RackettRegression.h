#pragma once
// Weighted squared misfit of an assay's blended Rackett density against
// measured densities, for three multipliers on the cuts' Rackett A, B and N.
#include "foundation/numerics/TovObjectiveFunction.h"

class KYRAssay;

class RackettRegression : public TovObjectiveFunction {
public:
    // The arrays (n values each) stay owned by the caller.
    RackettRegression(const KYRAssay& assay, int n, const double* weights, const double* temperatures,
                      const double* densities)
        : assay_(assay), n_(n), weights_(weights), temperatures_(temperatures), densities_(densities)
    {
    }
    // The multipliers enter by their magnitudes.
    double Evaluate(const double* p) override;

private:
    const KYRAssay& assay_;
    int n_;
    const double* weights_;
    const double* temperatures_;
    const double* densities_;
};
