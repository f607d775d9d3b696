#pragma once
// Caloric classes of the hot potassium carbonate package. The vapour, and a
// liquid without the salt, are ideal gas plus the Peng-Robinson departure;
// a carbonate liquid counts its water, salt and (when it reacts) CO2 at the
// solution's heat capacity with one of two enthalpy constants, every other
// compound at its pure Peng-Robinson enthalpy, and takes off the heat of the
// bicarbonate reaction. The constants are set by the "benfieldh" command.
#include <string>
#include <vector>

#include "models/amines/BenfieldSpeciation.h"
#include "properties/framework/TOVProperty.h"

inline constexpr double kBenfieldDefaultLowHCte = -51733.8;
inline constexpr double kBenfieldDefaultHighHCte = -49798.4;

class KYRBenfieldEnthalpy : public TOVProperty {
public:
    KYRBenfieldEnthalpy(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    // "kyrthermo" "benfieldh" with words "LowHCte" v, "HighHCte" v up to
    // "END": 1 when read through, 0 at a word it does not know (what was
    // set before it stays set). The cache is not reset.
    int CustomCommand(const std::string& owner, const std::string& keyword, const std::string& text) override;
    // Also puts both constants back to their defaults.
    void Bind() override;
    double CalculateScalar() override;

    double LowHCte() const { return lowHCte_; }
    double HighHCte() const { return highHCte_; }

    // dH/dT at the package state, each Peng-Robinson term's from the root
    // its H takes at T; -12321 where H has no value. The state is left as
    // it was.
    double Slope();

private:
    // H, or with slope dH/dT; -12321 where a part has no value.
    double Evaluate(bool slope = false);
    // Ideal gas plus the Peng-Robinson departure at the composition as set.
    double IdealGasAndDeparture(bool slope);

    TOVProperty* pengRobinson_ = nullptr;
    TOVProperty* idealGas_ = nullptr;
    TOVProperty* idealGasCp_ = nullptr;
    TOVProperty* thermal_ = nullptr;
    int casIndex_ = kNotFound;
    BenfieldCompounds compounds_;
    double lowHCte_ = kBenfieldDefaultLowHCte;
    double highHCte_ = kBenfieldDefaultHighHCte;
    std::vector<double> saved_, unit_, idealGasEnthalpy_;
};

// dH/dT of the carbonate enthalpy.
class KYRBenfieldCp : public TOVProperty {
public:
    KYRBenfieldCp(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

private:
    KYRBenfieldEnthalpy* enthalpy_ = nullptr;
};

// Cp - R.
class KYRBenfieldCv : public TOVProperty {
public:
    KYRBenfieldCv(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* cp_ = nullptr;
};

// The Peng-Robinson departure entropy in both phases.
class KYRBenfieldEntropy : public TOVProperty {
public:
    KYRBenfieldEntropy(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* pengRobinson_ = nullptr;
};
