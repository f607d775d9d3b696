#pragma once
// ln standard-state fugacity of the electrolyte amine models: Henry
// constants in water for the light gases, the vapour pressure (optionally
// with the saturation and Poynting correction) for every other compound.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class KYRElectrolyteLnStdStateFug : public TOVProperty {
public:
    KYRElectrolyteLnStdStateFug(TOVPropertyPackage* package, const std::string& name);

    // "POY NO" switches the saturation correction off, "POY" with any other word on.
    int CustomCommand(const std::string& owner, const std::string& keyword, const std::string& text) override;
    void Bind() override;
    void OnCompoundAdded(int) override { IndexKnownGases(); }
    void OnCompoundDeleted(int) override { IndexKnownGases(); }
    void OnCompoundsExchanged(int, int) override { IndexKnownGases(); }
    void OnCompoundMoved(int, int) override { IndexKnownGases(); }
    double* CalculateVector() override;

    void IndexKnownGases();
    // ln phi of pure i at its vapour pressure plus the Poynting term; 0 when off.
    double SaturationCorrection(int i, double Psat);
    bool SaturationCorrectionOn() const { return saturation_; }

    // Positions of the six gases: H2S, CO2, N2, O2, CH4, C2H6.
    enum Gas { kH2S, kCO2, kN2, kO2, kCH4, kC2H6, kGasCount };
    int GasIndex(int gas) const { return gas_[gas]; }

private:
    int casIndex_ = -12321;
    TOVProperty* vapourPressure_ = nullptr;
    TOVProperty* liquidVolume_ = nullptr;
    TOVProperty* pengRobinson_ = nullptr;
    int gas_[kGasCount] = {-12321, -12321, -12321, -12321, -12321, -12321};
    bool saturation_ = false;
    std::vector<double> saved_, pure_;  // composition while the pure compound is set
};
