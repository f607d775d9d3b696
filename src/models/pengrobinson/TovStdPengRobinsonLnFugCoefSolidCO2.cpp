/*
 * Lets a liquid phase of the Peng-Robinson package turn into solid carbon dioxide. Correlations in
 * temperature give the solid's properties, and the chooser weighs its Gibbs energy against the
 * fluid's, using the standard ln phi. The variant classes calculate their fluid result first, ask
 * the chooser, and overwrite the result if it answers 1. They fetch the chooser when they bind.
 * Temperatures are in kelvin and must be above zero, pressures in kPa.
 */
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoefSolidCO2.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonLnFugCoefSolidCO2, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonChooseStablePhase, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonVolumeCO2, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonEntropyCO2, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonEnthalpyCO2, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonCpCO2, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonCvCO2, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonLnActCoefCO2, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonLnFugCO2, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonLnStdStateFugCO2, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Natural logarithm of 101.325 kPa, one standard atmosphere.
constexpr double kLnAtm = 4.6183331725144;
constexpr double kCO2SolidPoyntingVolume = 0.028930104;
const char* const kCO2Cas = "124-38-9";

// Every element `other`, the CO2 element `co2`.
void FillSolid(double* out, int n, int co2, double other, double co2Value)
{
    if (out == nullptr) return;
    std::fill_n(out, n, other);
    if (co2 >= 0 && co2 < n) out[co2] = co2Value;
}

// The bracket is SolidCO2EntropyIntegral written out at 216.58 K, for example 1360.3 * 216.58 =
// 294613.774. A change to the heat capacity coefficients or to the triple point must be carried
// into these terms too.
const double gTriplePointEntropy =
    kGasConstant * std::log(tov::kCO2TriplePointAtm) +
    (294613.774 - 18282.0 * std::log(216.58) - 285006.3025264 + 174668.7173996177 - 42349.44525787172) / 1000.0;

}  // namespace

namespace tov {

double SolidCO2LnSublimationPressure(double T) { return 20.0306 - 2893.81 / T - 20509.3 / (T * T); }
double SolidCO2SublimationPressure(double T) { return std::exp(SolidCO2LnSublimationPressure(T)); }

// The first term corrects for pressure and vanishes at the sublimation pressure. At 200 K that is
// about 155.8 kPa, where ln f is 5.014 against ln Psub of 5.049.
double SolidCO2LnFugacity(double T, double P)
{
    return (P - SolidCO2SublimationPressure(T)) * kCO2SolidPoyntingVolume / (kGasConstant * T) + 19.2265 - 2639.79 / T -
           40539.8 / (T * T);
}

double SolidCO2HeatCapacity(double T)
{
    // The polynomial gives joules, hence the division by 1000: at 200 K the result is 57.15.
    return (-18282.0 + T * (1360.3 + T * (-12.152 + T * (0.05158 - 7.699e-05 * T)))) / 1000.0;
}

// Term-by-term integral of the heat capacity: 1360.3 / 2 = 680.15, 0.05158 / 4 = 0.012895. It has
// meaning only as a difference between two temperatures.
double SolidCO2EnthalpyIntegral(double T)
{
    return T * (-18282.0 + T * (680.15 + T * (-4.050666666666666 + T * (0.012895 - 1.5398e-05 * T)))) / 1000.0;
}

// Integral of heat capacity over T, so the constant term becomes a logarithm and 12.152 / 2 gives
// 6.076.
double SolidCO2EntropyIntegral(double T)
{
    return (-18282.0 * std::log(T) + T * (1360.3 + T * (-6.076 + T * (0.017193333333333335 - 1.92475e-05 * T)))) /
           1000.0;
}

// Reciprocal of a fitted molar density: 35.235 at 200 K gives 0.02838.
double SolidCO2Volume(double T) { return 1.0 / (32.939 + 0.06842 * T - 0.0002847 * T * T); }

double SolidCO2TriplePointEntropy() { return gTriplePointEntropy; }

int FindCO2Index(const TOVPropertyPackage* package, int casRow, bool last)
{
    int found = TOVProperty::kNotFound;
    if (package == nullptr || casRow == TOVProperty::kNotFound) return found;
    const int n = package->GetCompoundCount();
    // With `last` set the scan runs to the end and later matches overwrite earlier ones: carbon
    // dioxide at 1 and 4 gives 4, otherwise 1.
    for (int c = 0; c < n && (last || found == TOVProperty::kNotFound); ++c)
        if (package->CompoundStringValue(casRow, c) == kCO2Cas) found = c;
    return found;
}

}  // namespace tov

// --- stable-phase decision --------------------------------------------------

void TovStdPengRobinsonChooseStablePhase::Bind()
{
    if (bound_ != 0) return;
    // The standard ln phi is read, not the solid variant; the variant asks this chooser, so
    // reading it here would go round in a circle.
    if (package_ != nullptr) lnPhi_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    BindCO2();
    FindCompounds();
    bound_ = 1;
}

// Compares molar Gibbs energies in units of RT, as sums of x times ln f. There is no stamp check,
// so each call works the decision out afresh.
double TovStdPengRobinsonChooseStablePhase::CalculateScalar()
{
    scalarResult_ = 0.0;
    if (package_ == nullptr || lnPhi_ == nullptr) return scalarResult_;
    const int co2 = CO2Index();
    const double* lnphi = lnPhi_->CalculateVector();
    const double* x = package_->GetComposition();
    if (lnphi == nullptr || x == nullptr) return scalarResult_;
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(),
                            lnPhi_->GetCompoundArrayLength()});
    const double T = package_->GetTemperature();
    const double lnP = package_->GetLnPressure();
    const double fs = tov::SolidCO2LnFugacity(T, package_->GetPressure());
    double gSolid = 0.0, gFluid = 0.0;
    for (int i = 0; i < n; ++i) {
        // Absent compounds add nothing, and their logarithm must not be taken.
        if (!(x[i] > 1e-38)) continue;
        const double lnx = std::log(x[i]);
        // Solid carbon dioxide is pure, so its ln f carries no ln x. Other compounds get a ln phi
        // of 38 as a penalty: a fraction of 0.1 adds 3.8, which soon tips the balance to the
        // fluid.
        gSolid += x[i] * (i == co2 ? fs : lnx + lnP + 38.0);
        gFluid += x[i] * (lnx + lnP + lnphi[i]);
    }
    // Equal energies at or below the triple point count as solid.
    if (gSolid > gFluid || T > tov::kCO2TriplePointT) return scalarResult_;
    return scalarResult_ = 1.0;
}

double* TovStdPengRobinsonChooseStablePhase::CalculateVector()
{
    double* out = values_.get();
    if (out != nullptr && GetCompoundArrayLength() > 0) out[0] = CO2Index();
    return out;
}

TovStdPengRobinsonChooseStablePhase* TovStdPengRobinsonChooseStablePhase::Require(TOVPropertyPackage* package,
                                                                               const std::string& who)
{
    // A null result leaves the caller's chooser_ null, and its Solid() then answers false.
    if (package == nullptr) return nullptr;
    return dynamic_cast<TovStdPengRobinsonChooseStablePhase*>(
        tov::RequirePropertyByName(package, who, "TovStdPengRobinsonChooseStablePhase"));
}

bool TovStdPengRobinsonChooseStablePhase::SolidApplies()
{
    // Without carbon dioxide there is no solid to turn into.
    if (package_ == nullptr || package_->GetPhaseType() != 1 || CO2Index() < 0) return false;
    // The decision costs an ln phi evaluation, so it comes after the cheap tests. The result is
    // exactly 0 or 1, which makes the equality test sound.
    return CalculateScalar() == 1.0;
}

// --- ln phi -------------------------------------------------------------------

double* TovStdPengRobinsonLnFugCoefSolidCO2::CalculateVector()
{
    double* out = TovStdPengRobinsonLnFugCoef::CalculateVector();
    if (out == nullptr || !Solid()) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    // ln phi is ln f less ln P, so that adding ln P back gives the solid's ln f.
    FillSolid(out, n, CO2Index(), 38.0,
              tov::SolidCO2LnFugacity(package_->GetTemperature(), package_->GetPressure()) - package_->GetLnPressure());
    SetPhaseIndex(tov::kSolidPhaseIndex);
    return out;
}

// --- volume and residual properties ---------------------------------------------

void PengRobinsonTranslatedVolumeReader::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) volume_ = package_->GetPropertyIndex("TovTranslatedPengRobinsonV");
    bound_ = 1;
}

double PengRobinsonTranslatedVolumeReader::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    // The index from Bind is resolved at each new state; without the property the result is the
    // undefined marker.
    TOVProperty* v = volume_ != kNotFound ? package_->GetProperty(volume_) : nullptr;
    return scalarResult_ = v != nullptr ? v->CalculateScalar() : -12321.0;
}

double TovStdPengRobinsonVolumeCO2::CalculateScalar()
{
    PengRobinsonTranslatedVolumeReader::CalculateScalar();
    if (Solid()) scalarResult_ = tov::SolidCO2Volume(package_->GetTemperature());
    return scalarResult_;
}

// The fluid value comes from the shared reader. For a solid, the branch for K is picked at compile
// time, and heat capacities at constant pressure and constant volume share one correlation.
template <int K>
double TovStdPengRobinsonSolidCO2Thermal<K>::CalculateScalar()
{
    const double fluid = CubicThermalReader<K>::CalculateScalar();
    if (!this->Solid()) return fluid;
    const double T = this->package_->GetTemperature();
    double solid = 0.0;
    if constexpr (K == TovStdPengRobinsonThermal::kEnthalpy) {
        // At the triple point the two integrals cancel and -25300 remains.
        solid = tov::SolidCO2EnthalpyIntegral(T) - tov::kCO2SublimationEnthalpy -
                tov::SolidCO2EnthalpyIntegral(tov::kCO2TriplePointT);
    } else if constexpr (K == TovStdPengRobinsonThermal::kEntropy) {
        // ln P less kLnAtm is the logarithm of the pressure in atmospheres, matching the pressure
        // term inside the triple-point entropy. At the triple point itself the sum is -25300 /
        // 216.58 = -116.82.
        solid = tov::SolidCO2EntropyIntegral(T) - tov::kCO2SublimationEnthalpy / tov::kCO2TriplePointT -
                tov::SolidCO2TriplePointEntropy() + kGasConstant * (this->package_->GetLnPressure() - kLnAtm);
    } else {
        solid = tov::SolidCO2HeatCapacity(T);
    }
    return this->scalarResult_ = solid;
}

// CalculateScalar is defined in this source file alone, so each K used elsewhere needs its
// instantiation here.
template class TovStdPengRobinsonSolidCO2Thermal<TovStdPengRobinsonThermal::kEnthalpy>;
template class TovStdPengRobinsonSolidCO2Thermal<TovStdPengRobinsonThermal::kEntropy>;
template class TovStdPengRobinsonSolidCO2Thermal<TovStdPengRobinsonThermal::kCp>;
template class TovStdPengRobinsonSolidCO2Thermal<TovStdPengRobinsonThermal::kCv>;
