#pragma once
// The first sulfuric-acid model: the package keeps the apparent
// composition; an internal reactor speciates the liquid by the acid-water
// and disulfuric-acid equilibria, the NRTL ln phi of the true liquid is
// converted back to the apparent basis, and enthalpy and entropy are built
// on the apparent basis from pure-compound terms and a mass-fraction excess
// term for the water-acid and trioxide-acid pairs. The vapour is ideal.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "models/urea/UreaFamilyProperty.h"
#include "models/urea/UreaLnPhiDerived.h"
#include "properties/framework/TOVProperty.h"

class TovRXExtentActivity;

// Package indexes of the seven species (-12321 when absent).
struct SulfuricSpecies {
    int water = TOVProperty::kNotFound;
    int trioxide = TOVProperty::kNotFound;
    int acid = TOVProperty::kNotFound;
    int disulfuric = TOVProperty::kNotFound;
    int productA = TOVProperty::kNotFound;
    int productB = TOVProperty::kNotFound;
    int productC = TOVProperty::kNotFound;

    static constexpr const char* kTrioxideCas = "7446-11-9";
    static constexpr const char* kAcidCas = "7664-93-9";
    static constexpr const char* kDisulfuricCas = "7783-05-3";
    static constexpr const char* kProductCas[3] = {"KYR-35", "KYR-36", "KYR-37"};

    void Resolve(const TOVPropertyPackage& package);
    bool IsProduct(int i) const { return i != TOVProperty::kNotFound && (i == productA || i == productB || i == productC); }
};

// Where a reactor that ran out of sweeps writes its last error; standard
// output unless a caller (a test) points it elsewhere.
std::ostream*& SulfuricReactorOutput();

class TovSulfuricReactor : public UreaFamilyProperty {
public:
    static constexpr int kMaxSweeps = 1000;
    // ln K = A/T + B ln T + C T + D of reaction 0 (4 water + acid = A + B + C)
    // and reaction 1 (disulfuric acid = trioxide + acid).
    static constexpr double kLnK[2][4] = {{8770.3, 0, 0, -18.116}, {-3303.382, 0, 0, 6.93979}};

    TovSulfuricReactor(TOVPropertyPackage* package, const std::string& name);
    ~TovSulfuricReactor() override;
    void Bind() override;
    // The true mole fractions of the liquid at the package state.
    double* CalculateVector() override;

    int LastSweeps() const { return sweeps_; }
    // Sweeps before the reactor gives up with its last composition.
    int iterationLimit = kMaxSweeps;
    double LastError() const { return error_; }

protected:
    void Refresh() override;

private:
    bool TakesPart(int reaction) const;

    TOVProperty* nrtl_ = nullptr;
    TOVProperty* vapourPressure_ = nullptr;
    SulfuricSpecies species_;
    std::vector<double> n_, nPrevious_, lnGamma_, nu_, x_, feed_, lnPsat_;
    double error_ = 1e38;
    double total_ = 1.0;
    bool success_ = false;
    int sweeps_ = 0;
    std::unique_ptr<TovRXExtentActivity> roots_[2];
};

class TovSulfuricLnFugCoef : public UreaFamilyProperty {
public:
    TovSulfuricLnFugCoef(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

protected:
    void Refresh() override;

private:
    TOVProperty* reactor_ = nullptr;
    TOVProperty* nrtl_ = nullptr;
    std::vector<double> saved_, true_;
};

TOV_UREA_LNPHI_DERIVED(TovSulfuricLnActCoef, "TovSulfuricLnFugCoef", kLnActCoef, -87.4982335337737);
TOV_UREA_LNPHI_DERIVED(TovSulfuricLnFug, "TovSulfuricLnFugCoef", kLnFug, -87.4982335337737);
TOV_UREA_LNPHI_DERIVED(TovSulfuricLnStdStateFug, "TovSulfuricLnFugCoef", kLnStdStateFug, -87.4982335337737);

// Enthalpy (entropy = false) or entropy of the phase on the apparent basis.
class SulfuricCaloric : public UreaFamilyProperty {
public:
    SulfuricCaloric(TOVPropertyPackage* package, const std::string& name, bool entropy);
    void Bind() override;
    double CalculateScalar() override;

    // The excess enthalpy of the two acid pairs at T for the apparent
    // composition z (kJ per kmol of mixture); 0 without acid. Its slope in
    // T into *slope when asked.
    double ExcessEnthalpy(double T, const double* z, double* slope = nullptr) const;
    // dH/dT of the enthalpy at the package state, each pure compound's
    // term from the root its H takes; -12321 where H has no value. The
    // package state is left as it was.
    double EnthalpySlope();

protected:
    void Refresh() override;

private:
    // Sum z_j of the pure compounds' H or S, or of the slopes of their H;
    // -12321 where one has no value.
    double PureSum(bool slope);

    bool entropy_;
    TOVProperty* idealGas_ = nullptr;
    TOVProperty* residual_ = nullptr;
    // The ideal-gas Cp and the Peng-Robinson evaluator whose named results
    // hold the departure H and its Cp from one root (enthalpy only).
    TOVProperty* idealGasCp_ = nullptr;
    TOVProperty* thermal_ = nullptr;
    int idealGasIndex_ = kNotFound, residualIndex_ = kNotFound;
    SulfuricSpecies species_;
    std::vector<double> saved_, unit_;
};

class TovSulfuricEnthalpy : public SulfuricCaloric {
public:
    TovSulfuricEnthalpy(TOVPropertyPackage* package, const std::string& name) : SulfuricCaloric(package, name, false) {}
};

class TovSulfuricEntropy : public SulfuricCaloric {
public:
    TovSulfuricEntropy(TOVPropertyPackage* package, const std::string& name) : SulfuricCaloric(package, name, true) {}
};

// The slope of the enthalpy in T at the package state, taken from the
// roots H takes there: a difference of H across T steps onto the other
// root where a pure compound's root of the phase type ends.
class TovSulfuricCp : public TOVProperty {
public:
    TovSulfuricCp(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    SulfuricCaloric* enthalpy_ = nullptr;
};

// Cp - R in every phase: the vapour is an ideal gas, and the liquid takes the
// rule of the package's empirical liquid (its Cv is its Cp less R), applied
// to the Cp above so that the two never come from different enthalpies.
class TovSulfuricCv : public TOVProperty {
public:
    TovSulfuricCv(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* cp_ = nullptr;
};
