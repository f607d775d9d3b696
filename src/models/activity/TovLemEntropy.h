#pragma once
// Entropy and heat capacity of the Lem liquid: the sour-water bodies, with
// the Lem enthalpy behind the liquid Cp.
#include "models/sour/TovSourEnthalpy.h"

// Peng-Robinson departure plus the ideal-gas entropy, in every phase.
class TovLemEntropy : public TovSourEntropy {
public:
    using TovSourEntropy::TovSourEntropy;
};

// Ideal-gas plus Peng-Robinson residual Cp in the vapour; dH/dT of the Lem
// enthalpy in a liquid.
class TovLemCp : public TovSourCp {
public:
    using TovSourCp::TovSourCp;

protected:
    const char* EnthalpyClass() const override { return "TovLemEnthalpy"; }
};
