#pragma once
// The sixth urea generation: aqueous ammonia, CO2 and urea with dissolved
// gases, without a reactor. With ammonia, CO2 and water all present the
// liquid fugacities of the three come from a closed-form carbamate
// speciation with partial-pressure correlations; otherwise from the Sander
// activity coefficients and Antoine vapour pressures. Dissolved gases follow
// Henry-type correlations, urea is non-volatile. Enthalpy and entropy are
// ideal gas plus Peng-Robinson (the liquid enthalpy less a carbamate heat);
// the liquid volume sums pure-liquid volumes and an excess volume.
#include <string>
#include <vector>

#include "models/urea/UreaLnPhiDerived.h"
#include "models/water/WaterAuxiliary.h"
#include "models/urea/UreaFamilyProperty.h"
#include "properties/framework/TOVProperty.h"

// Partial pressures (kPa) of ammonia, CO2 and water over the speciated
// liquid; found is false when the speciation does not apply or fails.
struct Urea6PartialPressures {
    bool found = false;
    double ammonia = 0.0, carbonDioxide = 0.0, water = 0.0;
};

// The ammonia-rich regime (xNH3 > 0.5) or the carbamate balance of x (mole
// fractions of ammonia, CO2 and water) at T; psatNH3 and psatW in kPa.
Urea6PartialPressures Urea6Speciate(double T, double xNH3, double xCO2, double xW, double psatNH3, double psatW);
// Rackett liquid volume M / (A B^(-(1 - T'/Tc)^N)), T' = min(T, Tc - 0.0001).
double UreaRackettVolume(double M, double A, double B, double N, double Tc, double T);
// Each compound's Rackett constants A, B, N, Tc and molecular weight (-12321 where missing).
void LoadUreaRackettRows(const TOVPropertyPackage& p, std::vector<double>& A, std::vector<double>& B,
                         std::vector<double>& N, std::vector<double>& Tc, std::vector<double>& M);
// ln H of CO2 (kPa) in the liquid.
double Urea6LnHenryCO2(double T);
// ln H of hydrogen (kPa) in the liquid. The fit holds for liquid water; below
// its freezing point it goes on as a line in 1/T with the value and slope
// there, where the fit's -1910/T would dissolve ever more hydrogen as the
// liquid cools (the equilibrium H then fell with T).
double UreaLnHenryH2(double T);

class TovUreaLnFugCoef6 : public UreaFamilyProperty {
public:
    struct Roles {
        int ammonia = kNotFound, water = kNotFound, carbonDioxide = kNotFound, urea = kNotFound;
        int nitrogen = kNotFound, oxygen = kNotFound, hydrogen = kNotFound, methane = kNotFound;
        void Resolve(const TOVPropertyPackage& package);
    };

    TovUreaLnFugCoef6(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

    const Roles& GetRoles() const { return roles_; }

protected:
    void Refresh() override;

private:
    TOVProperty* sander_ = nullptr;
    TOVProperty* vapourPressure_ = nullptr;
    Roles roles_;
};

class TovUreaLnActCoef6 : public TOVProperty {
public:
    TovUreaLnActCoef6(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* sander_ = nullptr;
    TOVProperty* pengRobinson_ = nullptr;
};

TOV_UREA_LNPHI_DERIVED(TovUreaLnFug6, "TovUreaLnFugCoef6", kLnFug, -87.4982335337737);
TOV_UREA_LNPHI_DERIVED(TovUreaLnStdStateFug6, "TovUreaLnFugCoef6", kLnStdStateFug, -87.4982335337737);

class TovUreaEnthalpy6 : public UreaFamilyProperty {
public:
    // Heat released per kmol of carbamate formed, kJ/kmol.
    static constexpr double kCarbamateHeat = 71173.9;

    TovUreaEnthalpy6(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

protected:
    void Refresh() override;

private:
    TOVProperty* idealGas_ = nullptr;
    TOVProperty* residual_ = nullptr;
    TovUreaLnFugCoef6::Roles roles_;
};

class TovUreaEntropy6 : public TOVProperty {
public:
    TovUreaEntropy6(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* idealGas_ = nullptr;
    TOVProperty* residual_ = nullptr;
};

// dH/dT of the generation's enthalpy by central difference.
class TovUreaCp6 : public TOVProperty {
public:
    TovUreaCp6(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* enthalpy_ = nullptr;
};

class TovUrea6Volume : public UreaFamilyProperty {
public:
    TovUrea6Volume(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

    // Pure-liquid molar volume (m3/kmol) of compound i at T.
    double PureLiquidVolume(int i, double T) const;

protected:
    // Reloads the parameter arrays and the water and urea roles.
    void Refresh() override;

private:
    TOVProperty* vapour_ = nullptr;
    TOVProperty* excess_ = nullptr;
    WaterSatLiquidDensityCoeffs water_{};
    int waterIndex_ = kNotFound, ureaIndex_ = kNotFound;
    std::vector<double> a_, b_, n_, tc_, mw_;
};
