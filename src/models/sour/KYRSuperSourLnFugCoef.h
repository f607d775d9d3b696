#pragma once
// ln phi of the NH3 flue-gas package: ammonia, CO2 and water speciated into
// ammonium, carbamate and bicarbonate, with NO2 and SO2 as dissolved gases,
// over the Peng-Robinson classes.
#include <string>

#include "models/amines/SpeciationLnFugCoef.h"

class KYRSuperSourLnFugCoef : public SpeciationLnFugCoef {
public:
    KYRSuperSourLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    bool HasKnownCompound(const std::string& shortName) const { return Model().HasKnownCompound(shortName); }

protected:
    void ParseChemistry(SpeciationReactionList& list) override;
    void WriteBuiltInPairs(SpeciationReactionList& list) override;
};
