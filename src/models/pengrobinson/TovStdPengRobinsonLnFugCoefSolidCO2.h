#pragma once
// Peng-Robinson with solid carbon dioxide: below the CO2 triple point a
// liquid phase may be pure solid CO2. The chooser compares the Gibbs energy
// of the fluid with that of solid CO2 plus the other compounds held out of
// it; the variant classes give the fluid values of the standard classes and,
// for a liquid phase type judged solid, the solid's.
#include <string>
#include <vector>

#include "models/pengrobinson/TovStdPengRobinsonLnFug.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoef.h"
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"
#include "properties/framework/TOVProperty.h"

namespace tov {

inline constexpr double kCO2TriplePointT = 216.58;
inline constexpr double kCO2TriplePointAtm = 5.118894645941278;
inline constexpr double kCO2SublimationEnthalpy = 25300.0;
// Phase index of a solid result.
inline constexpr int kSolidPhaseIndex = 97;

// Sublimation pressure, kPa.
double SolidCO2SublimationPressure(double T);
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

// First compound whose "CASN" is carbon dioxide's, -12321 when none.
int FindCO2Index(const TOVPropertyPackage* package, int casRow);

}  // namespace tov

class TovStdPengRobinsonChooseStablePhase : public TOVProperty {
public:
    TovStdPengRobinsonChooseStablePhase(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // 1 when solid CO2 is more stable than the fluid at the current state.
    double CalculateScalar() override;
    // Element 0: the CO2 index.
    double* CalculateVector() override;

    int CO2Index() const { return co2Index_; }
    // Liquid phase type, a CO2 compound and decision 1.
    bool SolidApplies();

private:
    void Notice();

    TOVProperty* lnPhi_ = nullptr;
    int casRow_ = kNotFound;
    int co2Index_ = kNotFound;
};

class TovStdPengRobinsonLnFugCoefSolidCO2 : public TovStdPengRobinsonLnFugCoef {
public:
    TovStdPengRobinsonLnFugCoefSolidCO2(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;
    // The solid's values replace the formula's: no pure entry, and no
    // vapour and liquid from one solve.
    bool PureLnPhi(int, int, double&) override { return false; }
    bool LnPhiOfBothTypes(double*, double*) override { return false; }

    void FindCO2Index();
    int CO2Index() const { return co2Index_; }

private:
    void Notice();

    TovStdPengRobinsonChooseStablePhase* chooser_ = nullptr;
    int casRow_ = kNotFound;
    int co2Index_ = kNotFound;
};

class TovStdPengRobinsonLnFugCO2 : public CubicLnFug {
public:
    TovStdPengRobinsonLnFugCO2(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;
    bool PureLnFug(int, double&) override { return false; }

private:
    TovStdPengRobinsonChooseStablePhase* chooser_ = nullptr;
};

class TovStdPengRobinsonLnActCoefCO2 : public CubicLnActCoef {
public:
    TovStdPengRobinsonLnActCoefCO2(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    TovStdPengRobinsonChooseStablePhase* chooser_ = nullptr;
};

class TovStdPengRobinsonLnStdStateFugCO2 : public CubicLnStdStateFug {
public:
    TovStdPengRobinsonLnStdStateFugCO2(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    TovStdPengRobinsonChooseStablePhase* chooser_ = nullptr;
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
class TovStdPengRobinsonVolumeCO2 : public PengRobinsonTranslatedVolumeReader {
public:
    using PengRobinsonTranslatedVolumeReader::PengRobinsonTranslatedVolumeReader;
    void Bind() override;
    double CalculateScalar() override;

private:
    TovStdPengRobinsonChooseStablePhase* chooser_ = nullptr;
};

// Residual property K of the standard thermal class, or the solid's.
template <int K>
class TovStdPengRobinsonSolidCO2Thermal : public CubicThermalReader<K> {
public:
    TovStdPengRobinsonSolidCO2Thermal(TOVPropertyPackage* package, const std::string& name)
        : CubicThermalReader<K>(package, name, kPengRobinsonFamily)
    {
    }
    void Bind() override;
    double CalculateScalar() override;

private:
    TovStdPengRobinsonChooseStablePhase* chooser_ = nullptr;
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
