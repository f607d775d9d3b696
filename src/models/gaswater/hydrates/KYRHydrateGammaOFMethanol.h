#pragma once
// Objective of the water-methanol interaction fit: the mean deviation of the
// formation temperatures of the methanol data table at trial pair values.
#include "foundation/numerics/TovObjectiveFunction.h"

class KYRHydrate;

class KYRHydrateGammaOFMethanol : public TovObjectiveFunction {
public:
    explicit KYRHydrateGammaOFMethanol(KYRHydrate& hydrate) : hydrate_(hydrate) {}
    double Evaluate(const double* x) override;

private:
    KYRHydrate& hydrate_;
};
