#pragma once
// Thermal properties of sour water. Vapour: ideal gas plus the Peng-Robinson
// departure. Liquid enthalpy: ideal-gas enthalpies less heats of
// vaporisation plus the ionic heat of the Criss-Cobble heat capacities and,
// where the ln f reads the vapour pressure, the enthalpy of its Poynting term,
// scaled by the reactor's amount after reaction; liquid Cp is its
// temperature derivative.
#include <string>

#include "models/activity/TovLemEnthalpy.h"
#include "properties/framework/ReactiveProperty.h"

class TovLnAntoine5VapourPressure;
class TovSimplePoynting;
class TovSourLnFugCoef;
class TovYawsDHV;

class TovSourEnthalpy : public TovLemEnthalpy {
public:
    TovSourEnthalpy(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateReactiveScalar() override;
    double* CalculateReactiveVector() override { return nullptr; }

private:
    double LiquidEnthalpy();
    // Heat of vaporisation of compound i at T. Below the vapour pressure's
    // fitted range the liquid's ln phi goes on as a line in 1/T, whose
    // heat of vaporisation is constant: there the heat is held at its value
    // at the range end, so that H keeps to the slope of ln phi.
    double HeatOfVaporisation(int i, double T, const double* dHv) const;
    // Compound i's liquid ln phi is ln Psat + ln gamma + ln Poy - ln P.
    bool ReadsVapourPressure(int i) const;

    const TovLnAntoine5VapourPressure* vapourPressure_ = nullptr;
    const TovSourLnFugCoef* lnFugCoef_ = nullptr;
    const TovYawsDHV* yaws_ = nullptr;
    TovSimplePoynting* poynting_ = nullptr;
};

// Ideal-gas entropy plus the Peng-Robinson departure, in every phase.
class TovSourEntropy : public ReactiveProperty {
public:
    TovSourEntropy(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateReactiveScalar() override;
    double* CalculateReactiveVector() override { return nullptr; }

private:
    TOVProperty* residualEntropy_ = nullptr;
    TOVProperty* idealGasEntropy_ = nullptr;
};

// Ideal-gas plus Peng-Robinson residual Cp in the vapour; the temperature
// derivative of the family's enthalpy in a liquid.
class TovSourCp : public ReactiveProperty {
public:
    TovSourCp(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateReactiveScalar() override;
    double* CalculateReactiveVector() override { return nullptr; }

protected:
    // The class whose liquid enthalpy the liquid Cp differentiates.
    virtual const char* EnthalpyClass() const { return "TovSourEnthalpy"; }

    TOVProperty* residualCp_ = nullptr;
    TOVProperty* idealGasCp_ = nullptr;
    TOVProperty* enthalpy_ = nullptr;
};
