#pragma once
// ln fugacity coefficients of the water Peng-Robinson family on the shared
// cubic class, rounded as the family's own; the derivatives run over the k_ij
// and slopes of the pair rules the Z factor's root took. Binding throws
// KYRException when the Z factor or the alpha is missing.
#include <string>

#include "models/cubic/CubicLnFugCoef.h"
#include "models/pengrobinson/TovWaterPengRobinsonZFactor.h"

class TovWaterPengRobinsonLnFugCoef : public tov::WaterPengRobinsonBound<CubicLnFugCoef> {
public:
    using WaterPengRobinsonBound::WaterPengRobinsonBound;
};
