#pragma once
// ln phi of the Amine2 package: acid gas in aqueous amines, sulfolane,
// potassium carbonate and piperazine, speciated with compact built-in
// chemistry over the Peng-Robinson classes.
#include <string>

#include "models/amines/SpeciationLnFugCoef.h"

class KYRAmines2LnFugCoef : public SpeciationLnFugCoef {
public:
    KYRAmines2LnFugCoef(TOVPropertyPackage* package, const std::string& name);

protected:
    void ParseChemistry(SpeciationReactionList& list) override;
};

// The Amine2 chemistry of a base (MEA DEA TEA MDEA DIPA DGA AMP K2CO3 PIP);
// null for any other name.
const char* Amine2DefinitionTextOf(const std::string& base);
