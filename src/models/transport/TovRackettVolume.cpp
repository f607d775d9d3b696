/*
 * Computes liquid molar volumes by mixing pure-compound volumes, adding an optional excess volume
 * and scaling the result for pressure. Bind finds the constant rows, and each compound change
 * copies the constants into arrays indexed like the package and locates water, which takes a
 * separate density equation. VolumeAt does the work for CalculateScalar and can also be called at
 * a composition and state other than the package's. The Z-factor classes at the end turn a volume
 * property into P V / (R T).
 */
#include "models/transport/TovRackettVolume.h"

#include <algorithm>
#include <cmath>

#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

using tov::kMissingIndex;
using tov::kTransportR;

namespace {

// As the models count a compound present.
constexpr double kRackettPresentFraction = 1e-38;

}  // namespace

// At T = Tc the logarithm is 0 and alpha is 35 - 36 + 1 = 0, so the result is exactly Pc.
double CostaldSaturationPressure(double T, double Tc, double Pc, double omega)
{
    const double Tr = T / Tc;
    const double logTr = std::log10(Tr);
    const double alpha = 35.0 - 36.0 / Tr - 96.736 * logTr + std::pow(Tr, 6.0);
    const double logPr = 5.8031817 * logTr + 0.07608141 * alpha + omega * (4.86601 * logTr + 0.03721754 * alpha);
    return Pc * std::pow(10.0, logPr);
}

// The terms run in powers 1/3, 2/3, 1 and 4/3 of tau, the last formed as tau times its cube root.
// At T = Tc they vanish and B is -Pc. Above Tc tau would be negative, and the undefined result
// makes VolumeAt skip the pressure correction.
double CostaldB(double T, double Tc, double Pc, double omega)
{
    if (T > Tc) return kUndefinedValue;
    const double tau = 1.0 - T / Tc;
    const double e = std::exp(4.79594 + 0.250047 * omega + 1.14188 * omega * omega);
    const double t13 = std::cbrt(tau);
    return Pc * (-1.0 - 9.070217 * t13 + 62.45326 * t13 * t13 - 135.1102 * tau + e * tau * t13);
}

TovRackettVolume::TovRackettVolume(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name)
{
    std::fill(std::begin(rows_), std::end(rows_), kMissingIndex);
    InitWaterSatLiquidDensityCoeffs(water_);
}

void TovRackettVolume::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // The order must match the Row enum, because each name's position becomes its index in rows_.
    static const char* const names[kRowCount] = {
        "RackettLiquidDensityA", "RackettLiquidDensityB", "RackettLiquidDensityN", "RackettLiquidDensityTc",
        "MolecularWeight",       "CriticalTemperature",   "CriticalPressure",      "AcentricFactor"};
    for (int r = 0; r < kRowCount; ++r) rows_[r] = tov::DoubleRow(package_, names[r]);
    casRow_ = tov::StringRow(package_, "CASN");
    // Stays null when the property is absent or of another class, and VolumeAt then takes the
    // excess as 0.
    excessVolume_ = dynamic_cast<KYRSimpleExcessVolume*>(package_->GetPropertyByName("KYRSimpleExcessVolume"));
    waterIndex_ = kMissingIndex;
    // Bound only once a compound arrives, so later binding passes still see
    // an excess-volume property appended after this one.
}

// Reloads all five arrays on every change instead of patching them, so position i stays the
// package's compound i after a delete, exchange or move. Without a package the arrays become
// empty, and the loops bounded by their size do nothing.
void TovRackettVolume::RebuildCompoundArrays()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    std::vector<double>* arrays[] = {&a_, &b_, &n_, &tc_, &mw_};
    const int rows[] = {rows_[kA], rows_[kB], rows_[kN], rows_[kTcRackett], rows_[kMw]};
    for (int k = 0; k < 5; ++k) {
        arrays[k]->assign(static_cast<size_t>(n), kUndefinedValue);
        for (int i = 0; i < n; ++i) (*arrays[k])[static_cast<size_t>(i)] = tov::CompoundValue(package_, i, rows[k]);
    }
}

void TovRackettVolume::RescanWater()
{
    waterIndex_ = tov::LastCompoundWithCas(package_, casRow_, tov::WaterCas().c_str());
}

void TovRackettVolume::OnCompoundAdded(int index)
{
    bound_ = 1;
    RebuildCompoundArrays();
    // Only the new compound is tested here. The other handlers rescan the whole list, because the
    // index of water may have shifted.
    if (tov::CompoundHasCas(package_, casRow_, index, tov::WaterCas().c_str())) waterIndex_ = index;
    Invalidate();
}

void TovRackettVolume::OnCompoundDeleted(int)
{
    RebuildCompoundArrays();
    RescanWater();
    Invalidate();
}

void TovRackettVolume::OnCompoundsExchanged(int, int)
{
    RebuildCompoundArrays();
    RescanWater();
    Invalidate();
}

void TovRackettVolume::OnCompoundMoved(int, int)
{
    RebuildCompoundArrays();
    RescanWater();
    Invalidate();
}

bool TovRackettVolume::HasPureConstants(int i) const
{
    if (package_ == nullptr) return false;
    return i == waterIndex_ ? waterConstants_.Has(*package_, i) : rackettConstants_.Has(*package_, i);
}

// Water needs only a subset of the Rackett constants, so passing the full check settles it for
// every compound. A failure may merely mean that water lacks A, B or N, so the loop judges each
// present compound by its own set and reports the first that really lacks something.
bool TovRackettVolume::PureConstantsPresent(const double* x, int n)
{
    if (rackettConstants_.FirstLacking(*package_, x, n) < 0) return true;
    for (int i = 0; i < n; ++i) {
        if (x[i] <= kRackettPresentFraction || HasPureConstants(i)) continue;
        RequiredConstants& lacking = i == waterIndex_ ? waterConstants_ : rackettConstants_;
        package_->NoteModelFailure(lacking.LackingText(*package_, i, Name()));
        return false;
    }
    return true;
}

double TovRackettVolume::PureDensity(int i, double T) const
{
    return PureDensity(i, T, package_ != nullptr ? package_->GetPhaseType() : 0);
}

double TovRackettVolume::PureDensity(int i, double T, int phaseType) const
{
    if (i < 0 || i >= static_cast<int>(tc_.size()) || !HasPureConstants(i)) return kUndefinedValue;
    const size_t k = static_cast<size_t>(i);
    // Keeps 1 - Teff/Tc above zero, since a negative base with a fractional exponent would give
    // NaN. With Tc = 500 and T = 600 the density is taken at 499.9999 K.
    const double Teff = std::min(T, tc_[k] - kTcMargin);
    if (i == waterIndex_) {
        if (phaseType == 1) return WaterSatLiquidDensity(Teff, water_);
        // Any phase type other than 1 gives water an ideal-gas density that ignores the package
        // pressure. At 300 K this is about 0.732 kg/m3, which PureVolume turns into about 24.6
        // m3/kmol.
        return kWaterGasDensityT / Teff;
    }
    // With A = 300, B = 0.25, N = 0.5 and T/Tc = 0.75, the inner power is 0.5 and the density 300
    // x 0.25^-0.5 = 600 kg/m3. Near Tc the exponent tends to 0 and the density to A.
    return a_[k] * std::pow(b_[k], -std::pow(1.0 - Teff / tc_[k], n_[k]));
}

double TovRackettVolume::PureVolume(int i, double T) const
{
    return PureVolume(i, T, package_ != nullptr ? package_->GetPhaseType() : 0);
}

double TovRackettVolume::PureVolume(int i, double T, int phaseType) const
{
    if (i < 0 || i >= static_cast<int>(mw_.size())) return kUndefinedValue;
    const double rho = PureDensity(i, T, phaseType);
    return rho == kUndefinedValue ? kUndefinedValue : mw_[static_cast<size_t>(i)] / rho;
}

double TovRackettVolume::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    return scalarResult_ = VolumeAt(package_->GetComposition(), package_->GetTemperature(),
                                    package_->GetPressure(), package_->GetPhaseType());
}

double TovRackettVolume::VolumeAt(const double* x, double T, double P, int phaseType)
{
    if (package_ == nullptr) return kUndefinedValue;
    // Without a composition the count is 0 and no entry of x is read.
    const int n = std::min(tov::StateCompoundCount(package_), static_cast<int>(mw_.size()));
    // The COSTALD correction mixes every present compound's critical
    // constants; without one the volume has no value, not a guessed one.
    if (!PureConstantsPresent(x, n) || !costaldConstants_.Check(*package_, x, n, Name())) return kUndefinedValue;
    double Vid = 0.0, Tcm = 0.0, Pcm = 0.0, wm = 0.0;
    for (int i = 0; i < n; ++i) {
        // An absent compound may lack constants and yield the undefined marker here, but its
        // fraction of at most 1e-38 makes the product negligible.
        Vid += x[i] * PureVolume(i, T, phaseType);
        Tcm += x[i] * tov::CompoundValue(package_, i, rows_[kTc]);
        Pcm += x[i] * tov::CompoundValue(package_, i, rows_[kPc]);
        wm += x[i] * tov::CompoundValue(package_, i, rows_[kOmega]);
    }
    const double Vex = excessVolume_ != nullptr ? excessVolume_->ExcessAt(x, T) : 0.0;
    double d = 1.0;
    const double B = CostaldB(T, Tcm, Pcm, wm);
    if (B != kUndefinedValue) {
        const double Psat = CostaldSaturationPressure(T, Tcm, Pcm, wm);
        // The logarithm needs a positive ratio, so both sums must be nonzero and of one sign;
        // otherwise d stays 1, as at T = Tcm, where Psat + B is 0. With wm = 0.3 and a ratio of
        // 1.1, d is 1 - 0.0965 x 0.0953, or about 0.991.
        if ((P + B) * (Psat + B) > 0.0) d = 1.0 - (0.0861488 + 0.0344483 * wm) * std::log((P + B) / (Psat + B));
    }
    const double V = d * (Vid + Vex);
    // A large negative excess can push the total to zero or below, and the ideal sum is returned
    // instead. With Vid = 0.02 and Vex = -0.03 the result is 0.02.
    return V <= 0.0 ? Vid : V;
}

double* TovRackettVolume::CalculateVector()
{
    double* out = GetValueArray();
    // The vector has stamps separate from the scalar's, so computing one does not make the other
    // look current.
    if (!vectorStamps_.Refresh(package_, kDependsOnState) || out == nullptr || package_ == nullptr) return out;
    const int n = std::min(GetCompoundArrayLength(), static_cast<int>(mw_.size()));
    const double T = package_->GetTemperature();
    for (int i = 0; i < n; ++i) out[i] = PureVolume(i, T);
    return out;
}

int TovRackettVolume::Invalidate()
{
    // The base class does not know these stamps. Without this call the old vector could outlive a
    // compound change.
    vectorStamps_.Invalidate();
    return TOVProperty::Invalidate();
}

// Gives the slope of the ideal sum of pure volumes at fixed composition; the excess volume and the
// pressure factor d are not differentiated.
double TovRackettVolume::CalculateScalarDT()
{
    double sum = 0.0;
    const int n = std::min(tov::StateCompoundCount(package_), static_cast<int>(mw_.size()));
    if (package_ != nullptr && !PureConstantsPresent(package_->GetComposition(), n)) return scalarDT_ = kUndefinedValue;
    const double T = package_ != nullptr ? package_->GetTemperature() : 0.0;
    const bool liquid = package_ != nullptr && package_->GetPhaseType() == 1;
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        // PureDensity holds the density constant near and above Tc, so such a compound has no
        // slope. An undefined Tc of -12321 fails the comparison too.
        if (!(T < tc_[k])) continue;
        double rho, drho;
        if (i == waterIndex_) {
            rho = liquid ? WaterSatLiquidDensity(T, water_) : kWaterGasDensityT / T;
            drho = liquid ? WaterSatLiquidDensityDerivative(T, water_) : -kWaterGasDensityT / (T * T);
        } else {
            rho = a_[k] * std::pow(b_[k], -std::pow(1.0 - T / tc_[k], n_[k]));
            // Follows from ln rho = ln A - ln B (1 - T/Tc)^N. With A = 300, B = 0.25, N = 0.5, Tc
            // = 500 and T = 375, rho is 600 and the slope about -1.66 kg/m3 per K.
            drho = rho * std::log(b_[k]) * n_[k] * std::pow(1.0 - T / tc_[k], n_[k] - 1.0) / tc_[k];
        }
        const double term = -tov::MoleFraction(package_, i) * mw_[k] * drho / (rho * rho);
        // The water density slope has no finite value at and above its own
        // critical point; such a term is left out rather than poisoning the sum.
        if (std::isfinite(term)) sum += term;
    }
    scalarDT_ = sum;
    return sum;
}

void TovRackettZFactor::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    volumeIndex_ = package_->GetPropertyIndex("TovRackettVolume");
    bound_ = 1;
}

void KYRZFactorFromDensity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    volumeIndex_ = package_->GetStdPropertyIndex(tov::kStdVolume);
    bound_ = 1;
}

double TovRackettZFactor::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const double V = tov::PropertyScalar(package_, volumeIndex_);
    // The marker must be caught before the arithmetic, which would turn it into an
    // ordinary-looking negative Z.
    if (V == kUndefinedValue || package_ == nullptr) return scalarResult_ = kUndefinedValue;
    scalarResult_ = V * package_->GetPressure() / (kTransportR * package_->GetTemperature());
    return scalarResult_;
}
