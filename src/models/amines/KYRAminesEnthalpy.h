#pragma once
// Enthalpy and Cp of the Amine package on the apparent compounds: the
// Peng-Robinson departure plus ideal-gas polynomials in the vapour; in a
// liquid each compound's liquid heat-capacity integral anchored to the ideal
// gas through its heat of vaporisation (its Cp held at the Tmin value below
// the fitted range), plus the heat of absorption of the dissolved acid gas.
// A liquid whose ln phi is the Peng-Robinson one (no amine or no solvent
// under KYRAminesLnFugCoef) takes the vapour's form, so that both labels of
// one root give one H.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class KYRAminesLnFugCoef;

// The blend weight of the absorption heat (0 outside aqueous amine with acid gas).
double AbsorptionHeatWeight(double a, double b, double c, double d, double e);

class KYRAminesEnthalpy : public TOVProperty {
public:
    KYRAminesEnthalpy(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

    // Heat of absorption (kJ/kmol of mixture) of the apparent composition x.
    virtual double HeatOfAbsorption(const double* x) const;
    // h_i(T) of the liquid branch (kJ/kmol).
    double LiquidEnthalpy(int i, double T) const;
    double SwitchTemperature(int i) const { return switchT_[static_cast<size_t>(i)]; }

protected:
    int CompoundCount() const { return n_; }
    int CasIndex() const { return casIndex_; }
    // A liquid of composition x whose H is the ideal gas's less
    // R T^2 sum x_i d ln phi_i/dT of the package's own ln phi.
    virtual bool LiquidOfLnPhi(const double*) { return false; }

private:
    void PrepareTables();
    double IdealGas(int i, double T) const;
    // L_i(T), continued below tLow with its value and slope there.
    double Liquid(int i, double T, double tLow) const;

    TOVProperty* pengRobinson_ = nullptr;
    KYRAminesLnFugCoef* lnPhi_ = nullptr;
    int rows_[16] = {};
    int casIndex_ = -12321;
    bool tablesValid_ = false;
    int n_ = 0;
    std::vector<double> ig_[5], liq_[4], hv_[3], igOffset_, liqOffset_, highOffset_, switchT_,
        liquidTmin_;
};

// Cp as the central difference of the Amine enthalpy.
class KYRAminesCp : public TOVProperty {
public:
    KYRAminesCp(TOVPropertyPackage* package, const std::string& name) : KYRAminesCp(package, name, "KYRAminesEnthalpy") {}
    void Bind() override;
    double CalculateScalar() override;

protected:
    // A family's Cp over its own enthalpy class.
    KYRAminesCp(TOVPropertyPackage* package, const std::string& name, const char* enthalpyClass)
        : TOVProperty(package, name), enthalpyClass_(enthalpyClass)
    {
    }

private:
    const char* enthalpyClass_;
    TOVProperty* enthalpy_ = nullptr;
};
