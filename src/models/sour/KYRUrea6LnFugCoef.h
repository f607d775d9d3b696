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

// A liquid value of the mixture with the carbamate that can form (2 NH3 +
// CO2) taken out: the sum of an ideal-gas and a residual part at the
// carbamate-free composition, times its amount, plus a heat per carbamate.
// The vapour, and a liquid without both NH3 and CO2, take the sum at the
// composition as it is.
class KYRUrea6CarbamateFree : public TOVProperty {
public:
    KYRUrea6CarbamateFree(TOVPropertyPackage* package, const std::string& name, const char* idealGasPart,
                          const char* residualPart, double carbamateHeat, bool missingPartIsZero);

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

protected:
    virtual double Combine(double idealGas, double residual) const { return residual + idealGas; }

private:
    // The two parts at the package's composition as it stands.
    double Parts() const;

    const char* idealGasName_;
    const char* residualName_;
    double carbamateHeat_;
    bool missingPartIsZero_;
    TOVProperty* residual_ = nullptr;
    TOVProperty* idealGas_ = nullptr;
    int carbonDioxide_ = kNotFound;
    int ammonia_ = kNotFound;
    // The package composition while the carbamate-free one is in place.
    std::vector<double> saved_;
    std::vector<double> reduced_;
};

// The enthalpy charges the heat of the carbamate that forms.
class KYRUrea6Enthalpy : public KYRUrea6CarbamateFree {
public:
    // Heat of formation of ammonium carbamate from 2 NH3 + CO2, kJ/kmol.
    static constexpr double kCarbamateHeat = -92107.4;

    KYRUrea6Enthalpy(TOVPropertyPackage* package, const std::string& name);
};

// Cp and Cv of the same carbamate-free mixture, so that Cp is the slope of
// the enthalpy above (the heat per carbamate does not move with T).
class KYRUrea6Cp : public KYRUrea6CarbamateFree {
public:
    KYRUrea6Cp(TOVPropertyPackage* package, const std::string& name);
};

class KYRUrea6Cv : public KYRUrea6CarbamateFree {
public:
    KYRUrea6Cv(TOVPropertyPackage* package, const std::string& name);

protected:
    double Combine(double cpIdealGas, double cvResidual) const override;
};
