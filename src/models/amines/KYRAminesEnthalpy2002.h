#pragma once
// Peng-Robinson enthalpy less the heats of absorption of CO2 and H2S in a
// liquid holding MEA, DEA, MDEA or DIPA, weighted by the amine shares; a
// liquid whose acid gases keep the Peng-Robinson ln phi (no water, or none
// of the amine the package's solubility data hold) takes no heat, so both
// labels of one root give one H.
#include <string>

#include "properties/framework/TOVProperty.h"

class AcidGasSolubilityLnFugCoef;

class KYRAminesEnthalpy2002 : public TOVProperty {
public:
    KYRAminesEnthalpy2002(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // Unlike the base these leave the cache stamps alone.
    void OnCompoundAdded(int) override { IndexAcidGases(); }
    void OnCompoundDeleted(int) override { IndexAcidGases(); }
    void OnCompoundsExchanged(int, int) override { IndexAcidGases(); }
    void OnCompoundMoved(int, int) override { IndexAcidGases(); }
    double CalculateScalar() override;

    void IndexAcidGases();

private:
    TOVProperty* pengRobinson_ = nullptr;
    AcidGasSolubilityLnFugCoef* solubility_ = nullptr;
    int h2s_ = -12321, co2_ = -12321;
    int casIndex_ = -12321;
};
