#pragma once
// Peng-Robinson with solid carbon dioxide: below the CO2 triple point a
// liquid phase may be pure solid CO2. The chooser compares the Gibbs energy
// of the fluid with that of solid CO2 plus the other compounds held out of
// it; the variant classes give the fluid values of the standard classes and,
// for a liquid phase type judged solid, the solid's.
#include <algorithm>
#include <string>
#include <vector>

#include "models/cubic/CubicBuiltOn.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFug.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoef.h"
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace tov {

inline constexpr double kCO2TriplePointT = 216.58;
inline constexpr double kCO2TriplePointAtm = 5.118894645941278;
inline constexpr double kCO2SublimationEnthalpy = 25300.0;
// Phase index of a solid result.
inline constexpr int kSolidPhaseIndex = 97;

// Sublimation pressure, kPa, and its logarithm.
double SolidCO2SublimationPressure(double T);
double SolidCO2LnSublimationPressure(double T);
// ln f of solid CO2 (ln kPa) with the Poynting term of its molar volume.
double SolidCO2LnFugacity(double T, double P);
// kJ/(kmol K), and its integrals H (kJ/kmol) and S (kJ/(kmol K)) without constants.
double SolidCO2HeatCapacity(double T);
double SolidCO2EnthalpyIntegral(double T);
double SolidCO2EntropyIntegral(double T);
// Molar volume of the solid, m3/kmol.
double SolidCO2Volume(double T);
// Solid entropy at the triple point, computed once at load.
double SolidCO2TriplePointEntropy();

}  // namespace tov

class TovStdPengRobinsonChooseStablePhase : public tov::CO2Follower<TOVProperty> {
public:
    using CO2Follower::CO2Follower;
    void Bind() override;
    // 1 when solid CO2 is more stable than the fluid at the current state.
    double CalculateScalar() override;
    // Element 0: the CO2 index.
    double* CalculateVector() override;

    // Liquid phase type, a CO2 compound and decision 1.
    bool SolidApplies();
    // The package's decision for the class `who`; a package without it fails
    // to create the variant classes, useless without it.
    static TovStdPengRobinsonChooseStablePhase* Require(TOVPropertyPackage* package, const std::string& who);

private:
    TOVProperty* lnPhi_ = nullptr;
};

// A class of the variant: the fluid class's result, or the solid's where the
// liquid phase is judged solid carbon dioxide.
template <class Fluid>
class SolidCO2Variant : public Fluid {
public:
    using Fluid::Fluid;
    void Bind() override
    {
        if (this->bound_ != 0) return;
        chooser_ = TovStdPengRobinsonChooseStablePhase::Require(this->package_, this->Name());
        Fluid::Bind();
    }

    // Where the package's decision finds carbon dioxide.
    int CO2Index() const { return chooser_ != nullptr ? chooser_->CO2Index() : TOVProperty::kNotFound; }

protected:
    bool Solid() { return chooser_ != nullptr && chooser_->SolidApplies(); }
    TovStdPengRobinsonChooseStablePhase* chooser_ = nullptr;
};

class TovStdPengRobinsonLnFugCoefSolidCO2 : public SolidCO2Variant<TovStdPengRobinsonLnFugCoef> {
public:
    using SolidCO2Variant::SolidCO2Variant;
    double* CalculateVector() override;
    // The solid's values replace the formula's: no pure entry, no vapour and
    // liquid from one solve, and no one-type solve (the stability test's
    // steps take it: a pure CO2 trial at 149.9 K and 1.2 kPa met the fluid
    // liquid's ln f of 1.90, not the solid's -0.19, and the flash answered a
    // vapour and an alkane liquid with the solid 0.37 below their plane).
    bool PureLnPhi(int, int, double&) override { return false; }
    bool LnPhiOfType(int, double*) override { return false; }
    bool LnPhiOfBothTypes(double*, double*) override { return false; }
    bool LnPhiOfBothTypesOf(int, int, const double*, double*, double*) override { return false; }
};

// The CO2 element of a solid phase: its ln f (lnFugacity) or 0. The other
// compounds keep what the fluid procedures make of their ln phi of 38 there:
// ln f = ln x + 38 + ln P (an absent one's ln x that of 1e-38), ln gamma and
// ln f0 against the compound pure, which is fluid.
template <class Fluid, bool lnFugacity>
class SolidCO2Element : public SolidCO2Variant<Fluid> {
public:
    using SolidCO2Variant<Fluid>::SolidCO2Variant;
    double* CalculateVector() override
    {
        double* out = Fluid::CalculateVector();
        if (out == nullptr || !this->Solid()) return out;
        TOVPropertyPackage* p = this->package_;
        const int co2 = this->CO2Index();
        if (co2 >= 0 && co2 < std::min(p->GetCompoundCount(), this->GetCompoundArrayLength()))
            out[co2] = lnFugacity ? tov::SolidCO2LnFugacity(p->GetTemperature(), p->GetPressure()) : 0.0;
        return out;
    }
};

class TovStdPengRobinsonLnFugCO2 : public SolidCO2Element<CubicLnFug, true> {
public:
    TovStdPengRobinsonLnFugCO2(TOVPropertyPackage* package, const std::string& name)
        : SolidCO2Element(package, name, kPengRobinsonFamily, "TovStdPengRobinsonLnFugCoefSolidCO2",
                          "TovStdPengRobinsonAlpha")
    {
    }
    bool PureLnFug(int, double&) override { return false; }
};

class TovStdPengRobinsonLnActCoefCO2
    : public tov::BuiltOn<SolidCO2Element<CubicLnActCoef,
                          false>, tov::ClassNameArg("TovStdPengRobinsonLnFugCoefSolidCO2")> {
public:
    using BuiltOn::BuiltOn;
};

class TovStdPengRobinsonLnStdStateFugCO2
    : public tov::BuiltOn<SolidCO2Element<CubicLnStdStateFug, true>, tov::ClassNameArg("TovStdPengRobinsonLnFugCO2")> {
public:
    using BuiltOn::BuiltOn;
};

// The volume of the package's TovTranslatedPengRobinsonV, the molar volume
// of the variants.
class PengRobinsonTranslatedVolumeReader : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double CalculateScalar() override;

private:
    int volume_ = kNotFound;
};

// The translated volume, or the solid's.
class TovStdPengRobinsonVolumeCO2 : public SolidCO2Variant<PengRobinsonTranslatedVolumeReader> {
public:
    using SolidCO2Variant::SolidCO2Variant;
    double CalculateScalar() override;
};

// Residual property K of the standard thermal class, or the solid's.
template <int K>
class TovStdPengRobinsonSolidCO2Thermal : public SolidCO2Variant<CubicThermalReader<K>> {
public:
    TovStdPengRobinsonSolidCO2Thermal(TOVPropertyPackage* package, const std::string& name)
        : SolidCO2Variant<CubicThermalReader<K>>(package, name, kPengRobinsonFamily)
    {
    }
    double CalculateScalar() override;
};

class TovStdPengRobinsonEnthalpyCO2 : public TovStdPengRobinsonSolidCO2Thermal<TovStdPengRobinsonThermal::kEnthalpy> {
public:
    using TovStdPengRobinsonSolidCO2Thermal::TovStdPengRobinsonSolidCO2Thermal;
};
class TovStdPengRobinsonEntropyCO2 : public TovStdPengRobinsonSolidCO2Thermal<TovStdPengRobinsonThermal::kEntropy> {
public:
    using TovStdPengRobinsonSolidCO2Thermal::TovStdPengRobinsonSolidCO2Thermal;
};
class TovStdPengRobinsonCpCO2 : public TovStdPengRobinsonSolidCO2Thermal<TovStdPengRobinsonThermal::kCp> {
public:
    using TovStdPengRobinsonSolidCO2Thermal::TovStdPengRobinsonSolidCO2Thermal;
};
class TovStdPengRobinsonCvCO2 : public TovStdPengRobinsonSolidCO2Thermal<TovStdPengRobinsonThermal::kCv> {
public:
    using TovStdPengRobinsonSolidCO2Thermal::TovStdPengRobinsonSolidCO2Thermal;
};
