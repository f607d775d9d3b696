/*
 * Replaces parts of the Peng-Robinson results for mixtures that contain both urea and ammonium
 * carbamate. The ln phi class finds seven compounds by CAS number at its first calculation and
 * puts temperature correlations in place of the fluid values. The enthalpy class borrows those
 * indexes, gives urea and carbamate their own enthalpies and evaluates the remaining liquid as a
 * fluid under a temporary composition. It also sets the enthalpy basis of the whole package when
 * it binds.
 */
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoefUrea.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "models/pengrobinson/PackageStateGuard.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonLnFugCoefUrea, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonVolumeUrea, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonEntropyUrea, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonEnthalpyUrea, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonCpUrea, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonCvUrea, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonLnActCoefUrea, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonLnFugUrea, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonLnStdStateFugUrea, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// An index that is not found or lies beyond n counts as a zero amount.
double Amount(const double* x, int n, int i) { return i >= 0 && i < n ? x[i] : 0.0; }

}  // namespace

// --- ln phi -------------------------------------------------------------------

void TovStdPengRobinsonLnFugCoefUrea::Bind()
{
    if (bound_ != 0) return;
    lnPhi_ = StandardPengRobinsonLnPhi(package_);
    // The compound search waits for the first calculation.
    lookedUp_ = false;
    bound_ = 1;
}

void TovStdPengRobinsonLnFugCoefUrea::LookUp()
{
    // Starting from a fresh set drops indexes of compounds no longer in the list. If a CAS number
    // occurs twice, the later compound wins.
    indexes_ = UreaCompoundIndexes{};
    const int cas = package_->GetStringConstantIndex("CASN");
    const int n = package_->GetCompoundCount();
    const struct {
        const char* cas;
        int UreaCompoundIndexes::*slot;
    } table[] = {{"7732-18-5", &UreaCompoundIndexes::water},  {"7664-41-7", &UreaCompoundIndexes::ammonia},
                 {"124-38-9", &UreaCompoundIndexes::co2},     {"57-13-6", &UreaCompoundIndexes::urea},
                 {"7782-44-7", &UreaCompoundIndexes::oxygen}, {"7727-37-9", &UreaCompoundIndexes::nitrogen},
                 {"1111-78-0", &UreaCompoundIndexes::carbamate}};
    if (cas != kNotFound)
        for (int c = 0; c < n; ++c) {
            const std::string& text = package_->CompoundStringValue(cas, c);
            for (const auto& entry : table)
                if (text == entry.cas) indexes_.*entry.slot = c;
        }
    length_ = n;
    lookedUp_ = true;
}

double* TovStdPengRobinsonLnFugCoefUrea::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || lnPhi_ == nullptr || out == nullptr) return out;
    if (!lookedUp_) {
        LookUp();
        // New indexes can change the result at an unchanged state, so the stamps must not let the
        // old vector through.
        Invalidate();
    }
    if (!RefreshStateStamps()) return out;
    const double* lnphi = lnPhi_->CalculateVector();
    const double* x = package_->GetComposition();
    if (lnphi == nullptr || x == nullptr) return out;
    const int n = std::min({length_, GetCompoundArrayLength(), lnPhi_->GetCompoundArrayLength(),
                            package_->GetStateArrayLength()});
    // The standard values stay for compounds that no correlation below covers.
    std::copy_n(lnphi, n, out);
    const UreaCompoundIndexes& u = indexes_;
    // Both urea and carbamate have to be present in a positive amount; otherwise the standard ln
    // phi stands unaltered.
    if (u.carbamate == kNotFound || u.urea == kNotFound || !(Amount(x, n, u.carbamate) > 0.0) ||
        !(Amount(x, n, u.urea) > 0.0))
        return out;
    if (package_->GetPhaseType() == 0) {
        // Phase type 0 is treated as an ideal gas, with fugacity coefficients of 1.
        std::fill_n(out, n, 0.0);
        return out;
    }
    const double T = package_->GetTemperature();
    const double lnT = package_->GetLnTemperature();
    const double lnP = package_->GetLnPressure();
    // Subtracting ln P makes P times phi depend on temperature alone: for nitrogen at 400 K its
    // logarithm is 1335.05 / 400 + 12.1428 = 15.48 at any pressure. The -38 of urea and carbamate
    // makes them practically involatile.
    for (int i = 0; i < n; ++i) {
        if (i == u.ammonia)
            out[i] = 7382.751131 / T - 151.3069873 + 23.72305331 * lnT - lnP;
        else if (i == u.co2)
            out[i] = 722.9979826 - 47733.83748 / T - 98.70822589 * lnT - lnP;
        else if (i == u.water)
            out[i] = 66.741357 - 7258.2087 / T - 7.3037 * lnT + 5.5830781e-9 * T + 4.1653764e-6 * T * T - lnP;
        else if (i == u.urea || i == u.carbamate)
            out[i] = -38.0 - lnP;
        else if (i == u.nitrogen || i == u.oxygen)
            out[i] = 1335.05 / T + 12.1428 - lnP;
    }
    return out;
}

// --- ln f ---------------------------------------------------------------------

void TovStdPengRobinsonLnFugUrea::Bind()
{
    if (bound_ != 0) return;
    BindLnPhi(StandardPengRobinsonLnPhi(package_));
    bound_ = 1;
}

double* TovStdPengRobinsonLnFugUrea::CalculateVector()
{
    double* out = values_.get();
    const double *lnphi = nullptr, *x = nullptr;
    int n = 0;
    // When the inputs cannot be read, or need no new calculation, the vector is returned as it
    // stands.
    if (!ReadLnPhi(lnphi, x, n)) return out;
    const double lnP = package_->GetLnPressure();
    // An absent compound takes the floor of every other fugacity class.
    for (int i = 0; i < n; ++i) out[i] = x[i] > 0.0 ? lnP + std::log(x[i]) + lnphi[i] : kLnAbsentFraction;
    return out;
}

// --- enthalpy -------------------------------------------------------------------

void TovStdPengRobinsonEnthalpyUrea::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        thermal_ = package_->GetPropertyByName("TovStdPengRobinsonThermal");
        idealGas_ = package_->GetPropertyByName("TOVPolyEnthalpy");
        lnPhi_ = dynamic_cast<TovStdPengRobinsonLnFugCoefUrea*>(
            package_->GetPropertyByName("TovStdPengRobinsonLnFugCoefUrea"));
        // This acts on the package, not just on this object, so values calculated on the former
        // basis are discarded with the next call.
        package_->SetEnthalpyBasis(1);
        package_->InvalidateAllProperties();
    }
    bound_ = 1;
}

// The package resets its own counters on compound changes: the stamps stay.
void TovStdPengRobinsonEnthalpyUrea::OnCompoundAdded(int) {}
void TovStdPengRobinsonEnthalpyUrea::OnCompoundDeleted(int) {}
void TovStdPengRobinsonEnthalpyUrea::OnCompoundsExchanged(int, int) {}
void TovStdPengRobinsonEnthalpyUrea::OnCompoundMoved(int, int) {}

// Residual enthalpy plus ideal-gas enthalpy at the package's current state and composition.
double TovStdPengRobinsonEnthalpyUrea::FluidEnthalpy()
{
    if (thermal_ == nullptr || idealGas_ == nullptr) return -12321.0;
    // Run for its side effect: it brings the extra results up to date, and the enthalpy is then
    // read from them.
    thermal_->CalculateScalar();
    return thermal_->GetExtraResult(TovStdPengRobinsonThermal::kEnthalpy) + idealGas_->CalculateScalar();
}

double TovStdPengRobinsonEnthalpyUrea::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    if (package_->GetPhaseType() == 0) return scalarResult_ = FluidEnthalpy();
    const double* x = package_->GetComposition();
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    if (x == nullptr || n <= 0) return scalarResult_ = -12321.0;
    // Indexes of this package's ln phi object; before its first look-up
    // urea and carbamate count as absent.
    const UreaCompoundIndexes none;
    const UreaCompoundIndexes& u = lnPhi_ != nullptr ? lnPhi_->Indexes() : none;
    const double xu = Amount(x, n, u.urea);
    const double xc = Amount(x, n, u.carbamate);
    const double T = package_->GetTemperature();
    // 88893.4225 is 298.15 squared, so D and dT both vanish at 298.15 K and the constants below
    // are the enthalpies at that temperature.
    const double D = T * T - 88893.4225;
    const double dT = T - 298.15;
    // At 298.15 K, 0.1 carbamate and 0.2 urea give -56993.2 - 66689.2 = -123682.4.
    const double Huc =
        xc * (0.2293325 * D - 2.67441 * dT - 569931.5664) + xu * (0.1342835 * D - 13.0364 * dT - 333446.0);
    const double s = xu + xc;
    // Practically nothing else is left, and the division by 1 - s below would break down.
    if (s >= 0.999999999999) return scalarResult_ = Huc;
    // Without urea and carbamate the present composition will do, and no state has to be switched.
    if (s == 0.0) return scalarResult_ = FluidEnthalpy();
    // The rest of the liquid, without urea and carbamate, at the same T and P.
    scratch_.assign(static_cast<size_t>(n), 0.0);
    // Scaled back to a sum of 1: with s = 0.4, a fraction of 0.3 becomes 0.5.
    for (int i = 0; i < n; ++i) scratch_[i] = i == u.urea || i == u.carbamate ? 0.0 : x[i] / (1.0 - s);
    double h;
    {
        // The inner block limits the guard's life, so that the temporary composition is gone
        // before the stamps are taken again.
        tov::PackageStateGuard guard(package_, saved_);
        package_->SetComposition(scratch_.data());
        h = FluidEnthalpy();
    }
    // The detour changed the package's composition. Taking the stamps again keeps that from
    // looking like a new state at the next call.
    RefreshStateStamps();
    // h belongs to one mole of the remaining liquid, hence the weight 1 - s; Huc is already
    // weighted by xu and xc.
    return scalarResult_ = h * (1.0 - s) + Huc;
}
