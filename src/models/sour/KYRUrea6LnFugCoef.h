#pragma once
// The urea-synthesis model: NH3, CO2, water and urea with the carbamate,
// bicarbonate and urea reactions solved by the extended reactor. Liquid
// ln phi comes from the reactor's true composition and activity
// coefficients over the electrolyte standard-state fugacities; the vapour is
// Peng-Robinson. The enthalpy charges the heat of the carbamate that forms.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class KYRUrea6LnFugCoef : public TOVProperty {
public:
    // The chemistry sent to the reactor while binding, in this order.
    static constexpr int kCommandCount = 14;
    static const char* const kReactorCommands[kCommandCount];

    KYRUrea6LnFugCoef(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* reactor_ = nullptr;
    TOVProperty* pengRobinson_ = nullptr;
    TOVProperty* standardState_ = nullptr;
};

class KYRUrea6Enthalpy : public TOVProperty {
public:
    // Heat of formation of ammonium carbamate from 2 NH3 + CO2, kJ/kmol.
    static constexpr double kCarbamateHeat = -92107.4;

    KYRUrea6Enthalpy(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // All four: FindAcidGasCompounds.
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

    // CO2 and NH3 indexes by CAS (the last match wins; -12321 when absent).
    void FindAcidGasCompounds();
    int CarbonDioxideIndex() const { return carbonDioxide_; }
    int AmmoniaIndex() const { return ammonia_; }

private:
    TOVProperty* residualEnthalpy_ = nullptr;
    TOVProperty* idealGasEnthalpy_ = nullptr;
    int carbonDioxide_ = kNotFound;
    int ammonia_ = kNotFound;
    // The package composition while the carbamate-free one is in place.
    std::vector<double> saved_;
    std::vector<double> reduced_;
};
