#pragma once
// The fifth urea generation and its low- and medium-pressure variant. The
// classes speciate the liquid themselves and report fugacities on the
// apparent basis. Generation 5 switches at 3000 kPa between a molecular
// reactor (carbamate and urea) with the Sander activity coefficients and an
// ionic speciation with condensed NRTL; generation 5lm always uses its ionic
// reactor (carbamate and bicarbonate with the ammonium ion) and Sander. The
// vapour is ideal for the fugacities.
#include <string>
#include <vector>

#include "foundation/numerics/TovRXExtentActivity.h"
#include "models/sour/SourSpeciationState.h"
#include "models/urea/TovUreaLnFugCoef6.h"
#include "models/urea/UreaFamilyProperty.h"
#include "models/urea/UreaLnPhiDerived.h"
#include "models/water/WaterAuxiliary.h"

// The compound roles of both generations (package indices, -12321 when absent).
struct Urea5Roles {
    int water = TOVProperty::kNotFound, ammonia = TOVProperty::kNotFound, carbonDioxide = TOVProperty::kNotFound;
    int urea = TOVProperty::kNotFound, biuret = TOVProperty::kNotFound, carbamate = TOVProperty::kNotFound;
    int nitrogen = TOVProperty::kNotFound, oxygen = TOVProperty::kNotFound, hydrogen = TOVProperty::kNotFound;
    int methane = TOVProperty::kNotFound, melamine = TOVProperty::kNotFound, carbamateIon = TOVProperty::kNotFound;
    int ammoniumIon = TOVProperty::kNotFound, bicarbonateIon = TOVProperty::kNotFound,
        fourthIon = TOVProperty::kNotFound;
    int carbonateIon = TOVProperty::kNotFound, hydrogenIon = TOVProperty::kNotFound,
        hydroxideIon = TOVProperty::kNotFound;
    void Resolve(const TOVPropertyPackage& package);
};

// True species by extent sweeps over the reactions, damped Sander activity
// coefficients between sweeps. Its scalar is nT, the true moles per mole of
// the apparent composition.
class TovUreaReactor5 : public UreaFamilyProperty {
public:
    static constexpr double kSwitchPressure = 3000.0;

    TovUreaReactor5(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;
    double CalculateScalar() override { return scalarResult_; }

    int LastSweeps() const { return sweeps_; }

protected:
    // lowPressure: the 5lm reactions, tolerances and flooring.
    TovUreaReactor5(TOVPropertyPackage* package, const std::string& name, bool lowPressure);
    void Refresh() override;

private:
    struct Reaction {
        int species[5];
        double nu[5];
        int count;
        double lnK;
        bool enabled;
    };
    bool Applies(const double* x) const;
    int SetUpReactions(double T, double lnT, double P);

    bool lowPressure_;
    int sanderIndex_ = kNotFound;
    Urea5Roles roles_;
    Reaction reactions_[2]{};
    TovRXExtentActivity root_;
    std::vector<double> n_, previous_, lnGamma_, nu_, z_, saved_;
    int sweeps_ = 0;
    double residual_ = 0.0;
};

class TovUreaReactor5lm : public TovUreaReactor5 {
public:
    TovUreaReactor5lm(TOVPropertyPackage* package, const std::string& name);
};

// The ionic true species of a water-ammonia-CO2 liquid; its scalar f is the
// true moles per mole of the apparent liquid.
class TovUrea5LiquidComposition : public UreaFamilyProperty {
public:
    TovUrea5LiquidComposition(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;
    double CalculateScalar() override;

protected:
    void Refresh() override;

private:
    Urea5Roles roles_;
    SourSpeciationState state_;
    bool computed_ = false;
};

class TovUreaLnFugCoef5 : public UreaFamilyProperty {
public:
    TovUreaLnFugCoef5(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

    const Urea5Roles& GetRoles() const { return roles_; }
    // ln H (ln kPa) of a Henry-law gas of the liquid (nitrogen, oxygen,
    // hydrogen, methane); kNotSetValue for any other compound.
    static double GasLnHenry(const Urea5Roles& r, int i, double T, double lnT);

protected:
    TovUreaLnFugCoef5(TOVPropertyPackage* package, const std::string& name, bool lowPressure);
    void Refresh() override;

private:
    bool Excluded(int i) const;
    double Reference(int i, double T, double lnT, const double* x, const double* lnPsat) const;

    bool lowPressure_;
    TOVProperty* sander_ = nullptr;
    TOVProperty* vapourPressure_ = nullptr;
    TOVProperty* reactor_ = nullptr;
    TOVProperty* nrtl_ = nullptr;
    TOVProperty* liquid_ = nullptr;
    Urea5Roles roles_;
    std::vector<double> saved_, true_, gamma_;
};

class TovUreaLnFugCoef5lm : public TovUreaLnFugCoef5 {
public:
    TovUreaLnFugCoef5lm(TOVPropertyPackage* package, const std::string& name);
};

class TovUreaLnActCoef5 : public TovUreaLnActCoef6 {
public:
    using TovUreaLnActCoef6::TovUreaLnActCoef6;
};

class TovUreaLnActCoef5lm : public TovUreaLnActCoef5 {
public:
    using TovUreaLnActCoef5::TovUreaLnActCoef5;
};

TOV_UREA_LNPHI_DERIVED(TovUreaLnFug5, "TovUreaLnFugCoef5", kLnFug, UreaLnPhiDerived::kLnTrace);
TOV_UREA_LNPHI_DERIVED(TovUreaLnStdStateFug5, "TovUreaLnFugCoef5", kLnStdStateFug, UreaLnPhiDerived::kLnTrace);
TOV_UREA_LNPHI_DERIVED(TovUreaLnFug5lm, "TovUreaLnFugCoef5lm", kLnFug, UreaLnPhiDerived::kLnTrace);
TOV_UREA_LNPHI_DERIVED(TovUreaLnStdStateFug5lm, "TovUreaLnFugCoef5lm", kLnStdStateFug, UreaLnPhiDerived::kLnTrace);

// Liquid molar volume: pure-liquid volumes of the true species (water from
// its saturated density, urea from its own line, ions at 3000 kg/m3, others
// by Rackett) with the carbamate correction and the NRTL excess volume.
class TovUrea5Volume : public UreaFamilyProperty {
public:
    TovUrea5Volume(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

protected:
    TovUrea5Volume(TOVPropertyPackage* package, const std::string& name, bool lowPressure);
    void Refresh() override;
    double PureVolume(int i, double T) const;

private:
    bool lowPressure_;
    TOVProperty* liquid_ = nullptr;
    TOVProperty* excess_ = nullptr;
    TOVProperty* vapour_ = nullptr;
    Urea5Roles roles_;
    WaterSatLiquidDensityCoeffs water_{};
    std::vector<double> a_, b_, n_, tc_, mw_, saved_, true_;
};

// Without speciation: the apparent composition's pure volumes plus the excess volume.
class TovUrea5lmVolume : public TovUrea5Volume {
public:
    TovUrea5lmVolume(TOVPropertyPackage* package, const std::string& name);
};

// Liquid enthalpy of the molecular reactor's true species with the NRTL
// excess enthalpy, per mole of apparent liquid.
class TovUreaEnthalpy5 : public UreaFamilyProperty {
public:
    TovUreaEnthalpy5(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

    // The liquid constants of urea and ammonium carbamate, kJ/kmol.
    static double UreaLiquidEnthalpy(double T);
    static double CarbamateLiquidEnthalpy(double T);

protected:
    void Refresh() override;

private:
    TOVProperty* reactor_ = nullptr;
    TOVProperty* residual_ = nullptr;
    TOVProperty* idealGas_ = nullptr;
    TOVProperty* excess_ = nullptr;
    Urea5Roles roles_;
    std::vector<double> saved_, true_, unit_;
};

class TovUreaEntropy5 : public TovUreaEntropy6 {
public:
    using TovUreaEntropy6::TovUreaEntropy6;
};


// Ideal-gas plus Peng-Robinson residual Cp in the vapour; dH/dT of the
// generation's enthalpy otherwise.
class TovUreaCp5 : public TOVProperty {
public:
    TovUreaCp5(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

protected:
    TovUreaCp5(TOVPropertyPackage* package, const std::string& name, const char* enthalpyClass);

private:
    const char* enthalpyClass_;
    TOVProperty* enthalpy_ = nullptr;
    TOVProperty* vapour_ = nullptr;
    TOVProperty* idealGas_ = nullptr;
};

class TovUreaCp5lm : public TovUreaCp5 {
public:
    TovUreaCp5lm(TOVPropertyPackage* package, const std::string& name);
};

// Ideal-gas enthalpy or entropy plus the Peng-Robinson departure. In the
// liquid the Henry-law gases, whose ln f is ln x + ln H(T) with ln gamma 0,
// take what that ln f gives (H: ideal gas less RT^2 d ln H/dT; S: ideal gas
// at the reference pressure less R (ln x + ln H/Pref + T d ln H/dT)); the
// other compounds the Peng-Robinson liquid without the gases.
class TovUrea5lmCaloric : public UreaFamilyProperty {
public:
    TovUrea5lmCaloric(TOVPropertyPackage* package, const std::string& name, bool entropy);
    void Bind() override;
    double CalculateScalar() override;

protected:
    void Refresh() override;

private:
    bool entropy_;
    TOVProperty* idealGas_ = nullptr;
    TOVProperty* residual_ = nullptr;
    Urea5Roles roles_;
    std::vector<double> saved_, solvent_;
};

class TovUreaEnthalpy5lm : public TovUrea5lmCaloric {
public:
    TovUreaEnthalpy5lm(TOVPropertyPackage* package, const std::string& name)
        : TovUrea5lmCaloric(package, name, false)
    {
    }
};

// The entropy that belongs to TovUreaEnthalpy5lm.
class TovUreaEntropy5lm : public TovUrea5lmCaloric {
public:
    TovUreaEntropy5lm(TOVPropertyPackage* package, const std::string& name)
        : TovUrea5lmCaloric(package, name, true)
    {
    }
};
