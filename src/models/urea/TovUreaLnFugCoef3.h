#pragma once
// The third urea generation (and its variant 3a): the package keeps the
// apparent compounds; the liquid ln phi takes the true fractions of the
// generation's own carbamate reactor, four-suffix Margules activity
// coefficients at them and Henry-type references for ammonia and CO2.
// Generation 3 falls back to the plain Margules liquid at low pressure; its
// switch pressure and carbamate switch are set by a custom command. The
// enthalpy mixes pure Peng-Robinson enthalpies with correlations for urea and
// the salts; the volume sums Rackett volumes of the true species.
#include <string>
#include <vector>

#include "foundation/numerics/TovRXExtentActivity.h"
#include "models/urea/UreaFamilyProperty.h"
#include "models/urea/UreaLnPhiDerived.h"
#include "models/water/WaterAuxiliary.h"

// The six roles of the generation, by standard compound code (-12321 when absent).
struct Urea3Roles {
    int water = TOVProperty::kNotFound, ammonia = TOVProperty::kNotFound, carbonDioxide = TOVProperty::kNotFound;
    int urea = TOVProperty::kNotFound, carbamate = TOVProperty::kNotFound, bicarbonate = TOVProperty::kNotFound;
    void Resolve(const TOVPropertyPackage& package);
    bool AllFilled() const;
};

// ln of the CO2 Henry constant (kPa) from the water vapour pressure.
double UreaCO2HenryConstant(double T);
// The ammonia-water excess enthalpy (kJ/kmol) of a two-component NRTL form,
// f the ammonia fraction.
double AmmoniaWaterExcessEnthalpy(double T, double f);

// True mole fractions of the carbamate reaction 2 NH3 + CO2 = carbamate in
// an ideal liquid.
class TovUreaReactor : public UreaFamilyProperty {
public:
    static constexpr double kA = 5453.59, kD = -7.81401;
    static constexpr int kMaxIterations = 1000;

    using UreaFamilyProperty::UreaFamilyProperty;
    void Bind() override;
    double* CalculateVector() override;

    const Urea3Roles& Roles() const { return roles_; }
    uint8_t ReactionOn() const { return reactionOn_; }

protected:
    void Refresh() override;

private:
    bool Solve(int n, double T);

    Urea3Roles roles_;
    TovRXExtentActivity root_;
    uint8_t reactionOn_ = 0;
    uint8_t success_ = 0;
    int compoundCount_ = 0;
    std::vector<double> n_, previous_, lnGamma_, nu_, normalised_, saved_;
    double change_ = 0.0, total_ = 1.0;
};

// The shared body of generations 3 and 3a; variant3a selects the rules of 3a.
class UreaLnFugCoef3Body : public UreaFamilyProperty {
public:
    static constexpr double kDefaultSwitchPressure = 689.47;

    void Bind() override;
    void OnCompoundAdded(int index) override;
    double* CalculateVector() override;

    const Urea3Roles& Roles() const { return roles_; }
    double SwitchPressure() const { return switchPressure_; }
    bool Rxn1On() const { return rxn1_ != 0; }
    // The Henry-type blend weight of the ammonia and CO2 references.
    static double HenryWeight(double T);

protected:
    UreaLnFugCoef3Body(TOVPropertyPackage* package, const std::string& name, bool variant3a);
    void Refresh() override;

    double switchPressure_ = kDefaultSwitchPressure;
    uint8_t rxn1_ = 1;

private:
    void Reactive(double* out, int n);

    bool variant3a_;
    // Set while evaluating: a text whose Margules liquid takes its standard
    // state from this class's own derived classes would recurse without end.
    bool busy_ = false;
    TOVProperty* reactor_ = nullptr;
    TOVProperty* margulesGamma_ = nullptr;
    TOVProperty* pengRobinson_ = nullptr;
    TOVProperty* antoine_ = nullptr;
    TOVProperty* margules_ = nullptr;
    Urea3Roles roles_;
    std::vector<double> x_, G_, lnPsat_;
};

class TovUreaLnFugCoef3 : public UreaLnFugCoef3Body {
public:
    TovUreaLnFugCoef3(TOVPropertyPackage* package, const std::string& name)
        : UreaLnFugCoef3Body(package, name, false)
    {
    }
    // "hysys"/"HYSYS" "ureon"/"Ureon": words "rxn1 on|off" and "pswitch <kPa>", up to "END".
    int CustomCommand(const std::string& owner, const std::string& keyword, const std::string& text) override;
};

class TovUreaLnFugCoef3a : public UreaLnFugCoef3Body {
public:
    TovUreaLnFugCoef3a(TOVPropertyPackage* package, const std::string& name)
        : UreaLnFugCoef3Body(package, name, true)
    {
    }
};

TOV_UREA_LNPHI_DERIVED(TovUreaLnActCoef3, "TovUreaLnFugCoef3", kLnActCoef, UreaLnPhiDerived::kLnTrace);
TOV_UREA_LNPHI_DERIVED(TovUreaLnFug3, "TovUreaLnFugCoef3", kLnFug, UreaLnPhiDerived::kLnTrace);
TOV_UREA_LNPHI_DERIVED(TovUreaLnStdStateFug3, "TovUreaLnFugCoef3", kLnStdStateFug, UreaLnPhiDerived::kLnTrace);
TOV_UREA_LNPHI_DERIVED(TovUreaLnActCoef3a, "TovUreaLnFugCoef3a", kLnActCoef, UreaLnPhiDerived::kLnTrace);
TOV_UREA_LNPHI_DERIVED(TovUreaLnFug3a, "TovUreaLnFugCoef3a", kLnFug, UreaLnPhiDerived::kLnTrace);
TOV_UREA_LNPHI_DERIVED(TovUreaLnStdStateFug3a, "TovUreaLnFugCoef3a", kLnStdStateFug, UreaLnPhiDerived::kLnTrace);

// Liquid: ideal mixing of pure Peng-Robinson enthalpies, correlations for
// urea and the two salts, and the ammonia-water excess term.
class TovUreaEnthalpy3 : public UreaFamilyProperty {
public:
    using UreaFamilyProperty::UreaFamilyProperty;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    double CalculateScalar() override;

    static double UreaLiquidEnthalpy(double T);
    static double SaltLiquidEnthalpy(double T);

protected:
    void Refresh() override;

private:
    TOVProperty* enthalpy_ = nullptr;
    Urea3Roles roles_;
    std::vector<double> saved_, unit_;
};

// Liquid: Rackett volumes of the reactor's true species per mole of
// apparent mixture, with excess terms of urea and carbamate in water.
class TovUreaRackettVolume : public UreaFamilyProperty {
public:
    TovUreaRackettVolume(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    double CalculateScalar() override;
    double CalculateScalarDT() override;

protected:
    void Refresh() override;

private:
    // Every parameter row is mapped.
    bool Mapped() const;
    double Density(int i, double T, int phase) const;
    double DensityDT(int i, double T, int phase) const;

    enum { kA, kB, kN, kTc, kMW, kRows };
    int rows_[kRows] = {kNotFound, kNotFound, kNotFound, kNotFound, kNotFound};
    TOVProperty* reactor_ = nullptr;
    TOVProperty* volume_ = nullptr;
    Urea3Roles roles_;
    std::vector<double> param_[kRows];
    WaterSatLiquidDensityCoeffs water_{};
};
