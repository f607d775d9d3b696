#pragma once
// Entropy and heat capacity of the Lem liquid: the sour-water bodies, with
// the Lem enthalpy behind the liquid Cp.
#include "models/sour/TovSourEnthalpy.h"

// Peng-Robinson departure plus the ideal-gas entropy, in every phase.
class TovLemEntropy : public TovSourEntropy {
public:
    using TovSourEntropy::TovSourEntropy;
};

// Peng-Robinson Cp in the vapour; dH/dT of the Lem enthalpy in a liquid.
class TovLemCp : public TovSourCp {
public:
    using TovSourCp::TovSourCp;
    void Bind() override;
};
