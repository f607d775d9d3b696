#pragma once
// Regular-solution (Scatchard-Hildebrand) ln gamma from each compound's
// liquid molar volume V_i = MW_i / rho_i ("LiquidDensity@298") and
// solubility parameter delta_i in (J/m3)^0.5:
// ln gamma_i = V_i ((delta_i - delta_bar) sqrt(0.001))^2 / (8.31439 T),
// delta_bar the volume-fraction mean. Recomputed when T or x moved.
#include <string>

#include "properties/framework/TOVProperty.h"

class TovRegularSolutionLnGamma : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double* CalculateVector() override;

private:
    int mwIndex_ = kNotFound, densityIndex_ = kNotFound, deltaIndex_ = kNotFound;
};
