#pragma once
// Phase equilibrium of the Claus package: an ideal-gas vapour; in a liquid
// the sulfur species S_k share one sulfur vapour pressure e^L divided by k,
// every other compound follows gamma-phi with Antoine-5 and four-suffix
// Margules. The ln phi class writes the Margules pair defaults of the
// sulfur and water pairs whenever the compound list changes.
#include <string>

#include "models/sour/ClausSulfurSpecies.h"
#include "properties/framework/TOVProperty.h"

class KYRClausLnFugCoef : public ClausSpeciesProperty {
public:
    KYRClausLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    double* CalculateVector() override;

    // Rebuilds the species maps and writes the pair defaults.
    void UpdateCompoundList();
    // L = 13.656 - 3185.56/T - 1381370/T^2.
    static double LnSulfurVapourPressure(double T);

private:
    TOVProperty* vapourPressure_ = nullptr;
    TOVProperty* lnGamma_ = nullptr;
    int casIndex_ = kNotFound;
};

class KYRClausLnFug : public TOVProperty {
public:
    KYRClausLnFug(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* lnPhi_ = nullptr;
};

// ln gamma 0 for every compound.
class KYRClausLnActivityCoefficient : public TOVProperty {
public:
    KYRClausLnActivityCoefficient(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;
};

// ln Psat in a liquid, ln P in the vapour.
class KYRClausStdStateLnFug : public TOVProperty {
public:
    KYRClausStdStateLnFug(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* vapourPressure_ = nullptr;
};
