/*
 * Estimates heats and entropies of vaporisation by Pitzer's acentric-factor correlation, with a
 * separate fit for water, and derives liquid residual properties from them. Compound notices copy
 * the constants into arrays, which the calculations read, so a notice must follow Bind before
 * there is anything to sum. The residual classes find their partners by name in the package,
 * reverse the sign of the vaporisation values, and for enthalpy and Cp add an excess contribution
 * when the package has one.
 */
#include "models/transport/TovPitzerEnthalpyOfVapourization.h"

#include <algorithm>
#include <cmath>

#include "models/ModelConstants.h"
#include "models/StateStamps.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

using tov::kTransportR;

namespace {
// The entropy has terms in P, so pressure joins the stamps; without it a change of pressure alone
// would return the old value.
constexpr unsigned kPitzerStamps = kDependsOnTemperatureAndComposition | TOVProperty::kDependsOnPressure;
// Water's heat of vaporisation fit, kJ/kmol, and its exponent in Tr.
constexpr double kWaterH = 52053.0;
// At Tr = 0.5 the exponent is about 0.278. CalculateScalarDT holds the derivative of this
// polynomial as literal numbers, so the two must change together.
double WaterExponent(double Tr)
{
    return 0.3199 - 0.212 * Tr + 0.25795 * Tr * Tr;
}
}  // namespace

TovPitzerEnthalpyOfVapourization::TovPitzerEnthalpyOfVapourization(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovPitzerEnthalpyOfVapourization::Bind()
{
    // bound_ stays 0 here and is set by OnCompoundAdded, so binding again before the first
    // compound repeats the lookups.
    if (bound_ != 0 || package_ == nullptr) return;
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "AcentricFactor"});
    tcRow_ = tov::DoubleRow(package_, "CriticalTemperature");
    omegaRow_ = tov::DoubleRow(package_, "AcentricFactor");
    casRow_ = tov::StringRow(package_, "CASN");
    waterIndex_ = tov::kMissingIndex;
}

// Refills the constant arrays from the package. Deleting, exchanging or moving compounds can shift
// positions, so those notices search for water afresh, while an addition tests just the new index
// and otherwise keeps the known one.
void TovPitzerEnthalpyOfVapourization::Rebuild(bool rescanWater, int added)
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    tc_.assign(static_cast<size_t>(n), kUndefinedValue);
    omega_.assign(static_cast<size_t>(n), kUndefinedValue);
    pc_.assign(static_cast<size_t>(n), kUndefinedValue);
    for (int i = 0; i < n; ++i) {
        tc_[static_cast<size_t>(i)] = tov::CompoundValue(package_, i, tcRow_);
        omega_[static_cast<size_t>(i)] = tov::CompoundValue(package_, i, omegaRow_);
        pc_[static_cast<size_t>(i)] = tov::CompoundValue(package_, i, pcRow_);
    }
    if (rescanWater)
        waterIndex_ = tov::LastCompoundWithCas(package_, casRow_, tov::WaterCas().c_str());
    else if (tov::CompoundHasCas(package_, casRow_, added, tov::WaterCas().c_str()))
        waterIndex_ = added;
    Invalidate();
}

void TovPitzerEnthalpyOfVapourization::OnCompoundAdded(int index)
{
    bound_ = 1;
    Rebuild(false, index);
}
void TovPitzerEnthalpyOfVapourization::OnCompoundDeleted(int)
{
    Rebuild(true, -1);
}
void TovPitzerEnthalpyOfVapourization::OnCompoundsExchanged(int, int)
{
    Rebuild(true, -1);
}
void TovPitzerEnthalpyOfVapourization::OnCompoundMoved(int, int)
{
    Rebuild(true, -1);
}

// Gives the heat of vaporisation divided by R, in kelvin, and 0 at or above the critical
// temperature. With Tc = 500, T = 250 and an acentric factor of 0.2, the bracket is 5.54 + 1.60,
// so the term is about 3568 K.
double TovPitzerEnthalpyOfVapourization::ReducedTerm(int i, double T) const
{
    if (i < 0 || i >= static_cast<int>(tc_.size())) return 0.0;
    const size_t k = static_cast<size_t>(i);
    const double Tr = T / tc_[k];
    if (Tr >= 1.0) return 0.0;
    // The water fit is already in kJ/kmol; dividing by R cancels the factor the callers apply to
    // the whole sum.
    if (i == waterIndex_) return kWaterH * std::pow(1.0 - Tr, WaterExponent(Tr)) / kTransportR;
    return tc_[k] * (7.08 * std::pow(1.0 - Tr, 0.354) + 10.95 * omega_[k] * std::pow(1.0 - Tr, 0.456));
}

// Looks at present compounds only, so an absent one may lack its constants. Water needs no
// acentric factor, because its own fit does not use one. The critical pressure is tested on
// request, since just the entropy class looks up its row. The caller keeps n within the array
// sizes.
bool TovPitzerEnthalpyOfVapourization::LacksConstants(int n, bool withPc) const
{
    for (int i = 0; i < n; ++i) {
        if (!(tov::MoleFraction(package_, i) > kAbsentFraction)) continue;
        const size_t k = static_cast<size_t>(i);
        // Written as a negated comparison so that zero, the negative marker and NaN all count as
        // lacking.
        if (!(tc_[k] > 0.0) || (i != waterIndex_ && omega_[k] == kUndefinedValue)) return true;
        if (withPc && !(pc_[k] > 0.0)) return true;
    }
    return false;
}

double TovPitzerEnthalpyOfVapourization::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnTemperatureAndComposition)) return scalarResult_;
    const int n = std::min(tov::StateCompoundCount(package_), static_cast<int>(tc_.size()));
    if (LacksConstants(n, false)) return scalarResult_ = kUndefinedValue;
    const double T = package_ != nullptr ? package_->GetTemperature() : 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += tov::MoleFraction(package_, i) * ReducedTerm(i, T);
    return scalarResult_ = kTransportR * sum;
}

// Analytic temperature derivative of CalculateScalar, worked out anew on each call because no
// stamps are consulted.
double TovPitzerEnthalpyOfVapourization::CalculateScalarDT()
{
    const int n = std::min(tov::StateCompoundCount(package_), static_cast<int>(tc_.size()));
    if (LacksConstants(n, false)) return scalarDT_ = kUndefinedValue;
    const double T = package_ != nullptr ? package_->GetTemperature() : 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const double Tc = tc_[k];
        const double Tr = T / Tc;
        // The heat is held at 0 from Tc upwards, so its slope is 0 too; skipping also keeps 1 - Tr
        // positive for the logarithm and negative powers below.
        if (Tr >= 1.0) continue;
        double term;
        if (i == waterIndex_) {
            const double p = WaterExponent(Tr);
            // Both base and exponent depend on T, hence two terms: the logarithm times the
            // exponent's slope, where 0.5159 is 2 * 0.25795, and the usual power-rule part.
            term = kWaterH * std::pow(1.0 - Tr, p) *
                   (std::log(1.0 - Tr) * (0.5159 * Tr - 0.212) / Tc - p / (Tc * (1.0 - Tr)));
        } else {
            // The coefficients are the products 7.08 * 0.354 and 10.95 * 0.456, with each exponent
            // lowered by 1. Tc cancels against the 1 / Tc from differentiating Tr.
            term =
                -kTransportR * (2.50632 * std::pow(1.0 - Tr, -0.646) + 4.9932 * omega_[k] * std::pow(1.0 - Tr, -0.544));
        }
        sum += tov::MoleFraction(package_, i) * term;
    }
    return scalarDT_ = sum;
}

TovPitzerEntropyOfVapourization::TovPitzerEntropyOfVapourization(TOVPropertyPackage* package, const std::string& name)
    : TovPitzerEnthalpyOfVapourization(package, name)
{
}

void TovPitzerEntropyOfVapourization::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    TovPitzerEnthalpyOfVapourization::Bind();
    pcRow_ = tov::DoubleRow(package_, "CriticalPressure");
}

// Adds each compound's heat over T, then corrects for pressure using a mole-fraction average of
// the critical pressures.
double TovPitzerEntropyOfVapourization::CalculateScalar()
{
    if (!RefreshStamps(kPitzerStamps)) return scalarResult_;
    const int n = std::min(tov::StateCompoundCount(package_), static_cast<int>(tc_.size()));
    if (package_ == nullptr || LacksConstants(n, true)) return scalarResult_ = kUndefinedValue;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    double s = 0.0, Pcm = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = tov::MoleFraction(package_, i);
        s += x * ReducedTerm(i, T) / T;
        Pcm += x * pc_[static_cast<size_t>(i)];
    }
    const double b = std::log(P / Pcm + 1.0);
    // The first logarithm vanishes at 101.325 kPa. There, with Pcm = 4000, b is 0.0250 and the
    // remaining pressure term comes to only about 0.0105 R.
    const double sum =
        kTransportR * s + kTransportR * (std::log(101.325 / P) + 0.175 * (2.4712 * b - 0.4823 * b * b + 0.9985 - 1.0));
    // Where the pressure term outweighs h/T (tens of MPa, and above Tc where h
    // is 0) the sum goes below 0: the liquid's entropy would then lie above
    // its own vapour's, and the equilibrium S would fall where the liquid
    // turns to vapour. Nothing vaporises with an entropy loss, so 0 there.
    return scalarResult_ = std::max(sum, 0.0);
}

void TovEmpiricalResidualLiquidEnthalpy::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    heatIndex_ = package_->GetPropertyIndex("TovPitzerEnthalpyOfVapourization");
    excessIndex_ = package_->GetPropertyIndex("TovCondNRTLHE");
    bound_ = 1;
}

double TovEmpiricalResidualLiquidEnthalpy::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnTemperatureAndComposition)) return scalarResult_;
    TOVProperty* heat = package_ != nullptr ? package_->GetPropertyAt(heatIndex_) : nullptr;
    if (heat == nullptr) return scalarResult_ = kUndefinedValue;
    const double heatOfVaporisation = heat->CalculateScalar();
    if (heatOfVaporisation == kUndefinedValue) return scalarResult_ = kUndefinedValue;
    double h = -heatOfVaporisation;
    // The excess enthalpy is optional, whereas a missing heat of vaporisation leaves the result
    // undefined.
    if (TOVProperty* excess = package_->GetPropertyAt(excessIndex_)) h += excess->CalculateScalar();
    return scalarResult_ = h;
}

// Differentiates the residual enthalpy term by term. The heat of vaporisation falls as T rises, so
// a slope of -40 contributes +40 to Cp.
double TovEmpiricalResidualLiquidCp::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnTemperatureAndComposition)) return scalarResult_;
    TOVProperty* heat = package_ != nullptr ? package_->GetPropertyAt(heatIndex_) : nullptr;
    if (heat == nullptr) return scalarResult_ = kUndefinedValue;
    const double slope = heat->CalculateScalarDT();
    if (slope == kUndefinedValue) return scalarResult_ = kUndefinedValue;
    double cp = -slope;
    if (TOVProperty* excess = package_->GetPropertyAt(excessIndex_)) cp += excess->CalculateScalarDT();
    return scalarResult_ = cp;
}

void TovEmpiricalResidualLiquidEntropy::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    entropyIndex_ = package_->GetPropertyIndex("TovPitzerEntropyOfVapourization");
    bound_ = 1;
}

double TovEmpiricalResidualLiquidEntropy::CalculateScalar()
{
    if (!RefreshStamps(kPitzerStamps)) return scalarResult_;
    const double s = tov::PropertyScalar(package_, entropyIndex_);
    // 0 - s, not -s: an entropy of vaporisation held at 0 reads 0, not -0.
    return scalarResult_ = s == kUndefinedValue ? kUndefinedValue : 0.0 - s;
}

void TovEmpiricalResidualLiquidCv::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    cpIndex_ = package_->GetPropertyIndex("TovEmpiricalResidualLiquidCp");
    bound_ = 1;
}

double TovEmpiricalResidualLiquidCv::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnTemperatureAndComposition)) return scalarResult_;
    const double cp = tov::PropertyScalar(package_, cpIndex_);
    // The marker is passed on untouched, since the marker less R would no longer compare equal to
    // it and would read as a number.
    return scalarResult_ = cp == kUndefinedValue ? kUndefinedValue : cp - kTransportR;
}
