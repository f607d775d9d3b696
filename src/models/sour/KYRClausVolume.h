#pragma once
// Claus molar volume, mass density and Z: an ideal-gas vapour; in a liquid
// Rackett volumes for ordinary compounds and a liquid-sulfur density
// correlation for the sulfur species.
#include <string>

#include "models/sour/ClausSulfurSpecies.h"
#include "properties/framework/TOVProperty.h"

// Liquid-sulfur density, g/cm3, at F degrees Fahrenheit.
double LiquidSulfurDensity(double F);
// Molar volume (m3/kmol) of liquid species position p at T (K).
double LiquidSulfurMolarVolume(double T, int p);

class KYRClausVolume : public ClausSpeciesProperty {
public:
    KYRClausVolume(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // Recomputed at every call.
    double CalculateScalar() override;

    void UpdateCompoundList();

private:
    int casIndex_ = kNotFound;
    TOVProperty* rackett_ = nullptr;
};

class KYRClausDensity : public TOVProperty {
public:
    KYRClausDensity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* molecularWeight_ = nullptr;
    TOVProperty* volume_ = nullptr;
};

class KYRClausZFactor : public TOVProperty {
public:
    KYRClausZFactor(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* volume_ = nullptr;
};
