#pragma once
// sqrt(alpha_i(T)) of the physical-solvent Peng-Robinson equation: the shared
// cubic alpha with the Peng-Robinson slope and fitted sets for the solvents,
// glycols, water and light polar gases (hydrogen and helium keep their
// polynomial above Tc).
#include <string>

#include "models/cubic/CubicAlpha.h"

class KYRPhysicalSolventAlpha : public CubicAlpha {
public:
    // Rows of the family's special-compound table.
    enum Special : int {
        kWater, kAmmonia, kMethanol, kEG, kDEG, kTEG, kUrea, kHelium, kHF, kNFM, kPropyleneCarbonate,
        kGenosorb1, kGenosorb2, kGenosorb3, kHydrogen, kNMP
    };

    KYRPhysicalSolventAlpha(TOVPropertyPackage* package, const std::string& name)
        : CubicAlpha(package, name, kPhysicalSolventAlphaFamily)
    {
    }
};
