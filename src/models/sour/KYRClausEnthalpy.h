#pragma once
// Claus enthalpy, entropy and heat capacities. Ordinary compounds: ideal-gas
// enthalpy from the Poly5 Cp and the formation enthalpy; liquid from the
// liquid Cp below 0.95 Tc with a Watson heat of vaporisation at the
// reference temperature, the ideal gas (offset to meet it) above; below the
// liquid Cp's fitted range its Cp at Tmin goes on. Sulfur
// species: a built-in table of H(T) - H(298.15 K) and their formation
// enthalpies, less a sulfur heat of vaporisation in a liquid below 1313 K.
#include <memory>
#include <string>
#include <vector>

#include "models/sour/ClausSulfurSpecies.h"
#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVProperty.h"

class KYRCurve;

class KYRClausEnthalpy : public ClausSpeciesProperty {
public:
    KYRClausEnthalpy(TOVPropertyPackage* package, const std::string& name);
    ~KYRClausEnthalpy() override;

    void Bind() override;
    double CalculateScalar() override;

    void UpdateCompoundList();
    // Liquid enthalpy of species position p (0 S .. 7 S8) at T, kJ/kmol.
    double SulfurSpeciesLiquidEnthalpy(double T, int p);
    // Vapour enthalpy of species position p at T, kJ/kmol.
    double SulfurSpeciesVapourEnthalpy(double T, int p);

private:
    struct Coefficients {
        double a[5], l[4], A, B, N, cig, cL, cH, tsw;
        double tLow;  // the liquid Cp's Tmin, 0 when not given
        // The compound has every constant its vapour or liquid branch reads.
        bool vapourComplete, liquidComplete;
    };
    enum Row { kHf, kTc, kTb, kCpA, kCpB, kCpC, kCpD, kCpE, kLA, kLB, kLC, kLD, kLTmin, kHvA, kHvB, kHvN, kRowCount };

    int casIndex_ = kNotFound;
    int rows_[kRowCount];
    std::vector<Coefficients> coefficients_;
    std::unique_ptr<KYRCurve> curves_[ClausSulfurSpecies::kSulfurCount];
};

// Cp and Cv (Cp - R) as the temperature derivative of the Claus enthalpy.
class KYRClausCp : public TOVProperty {
public:
    KYRClausCp(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

protected:
    virtual double Offset() const { return 0.0; }

private:
    TOVProperty* enthalpy_ = nullptr;
};

class KYRClausCv : public KYRClausCp {
public:
    KYRClausCv(TOVPropertyPackage* package, const std::string& name);

protected:
    double Offset() const override { return -8.31439; }
};

// The ideal-gas entropy; a first liquid (phase index exactly 1) takes off
// the entropy of vaporisation (heat and pressure terms), never below 0.
class KYRClausEntropy : public TOVProperty {
public:
    KYRClausEntropy(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* idealGas_ = nullptr;
    TOVProperty* heatOfVaporisation_ = nullptr;
    int pcRow_ = kNotFound;
    // What only the liquid terms read: a vapour needs none of it.
    RequiredConstants liquidNeeds_{"CriticalPressure"};
};
