#pragma once
// ln fugacity coefficients of the water Peng-Robinson family on the shared
// cubic class, rounded as the family's own; the derivatives run over the k_ij
// and slopes of the pair rules the Z factor's root took.
#include <string>

#include "models/cubic/CubicLnFugCoef.h"

class TovWaterPengRobinsonLnFugCoef : public CubicLnFugCoef {
public:
    TovWaterPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    // Throws KYRException when the Z factor or the alpha is missing.
    void Bind() override;
};
