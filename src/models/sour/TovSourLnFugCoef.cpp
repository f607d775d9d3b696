/*
 * Computes ln phi, ln gamma, ln f and standard-state ln f for sour water, one value per compound.
 * Vapour ln phi is the Peng-Robinson one. Liquid ln phi is built per compound from a Henry's-law
 * or vapour-pressure term, the Sander activity coefficient and a Poynting term. The ln f and
 * standard-state classes both read the ln phi class, the latter by setting the package to each
 * pure compound in turn. All take temperature, pressure and composition from the shared package,
 * and recalculate only when RefreshStateStamps returns true.
 */
#include "models/sour/TovSourLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/transport/TransportSupport.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovSourLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSourLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSourLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSourLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// In the order of TovSourLnFugCoef::Special; the last compound of a CAS text wins.
constexpr const char* kSpecialCas[TovSourLnFugCoef::kSpecialCount] = {
    "7732-18-5", "7664-41-7", "124-38-9", "7727-37-9", "7782-44-7", "KYR-39", "KYR-40", "KYR-38",
};

// Compounds the package holds now and the result array can take.
int UsableCountSourLnFugCoef(const TOVPropertyPackage& package, const TOVProperty& property)
{
    // With 5 compounds in the package and room for 4 results, the loops run over 4.
    return std::max(0, std::min(package.GetCompoundCount(), property.GetCompoundArrayLength()));
}

// A property that is missing or yields no vector contributes 0, so its term drops out of the sum;
// the index itself is not checked.
double At(const double* v, int i) { return v != nullptr ? v[i] : 0.0; }

const double* VectorOf(TOVProperty* p) { return p != nullptr ? p->CalculateVector() : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------

TovSourLnFugCoef::TovSourLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : NonVolatileLnFugCoefProperty(package, name)
{
}

// The Poynting and vapour pressure properties are kept as indices and fetched from the package at
// each calculation, while Sander and Peng-Robinson are held as pointers.
void TovSourLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        sander_ = package_->GetPropertyByName("TovSander");
        pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
        chargeIndex_ = tov::LongRow(package_, "ElectricCharge");
        poyntingIndex_ = package_->GetStdPropertyIndex(kStdLnPoynting);
        vapourPressureIndex_ = package_->GetStdPropertyIndex(kStdLnVaporPressure);
    }
    bound_ = 1;
}

// Rebuilds everything that depends on compound positions. The special indices are reset first, so
// that a compound no longer in the package cannot leave its old position behind.
void TovSourLnFugCoef::UpdateCompoundList()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    ResizeNonVolatile(n);
    std::fill(special_, special_ + kSpecialCount, kNotFound);
    if (package_ != nullptr) {
        TovCasnTableEntry roles[kSpecialCount];
        for (int s = 0; s < kSpecialCount; ++s) roles[s] = {kSpecialCas[s], &special_[s]};
        package_->ResolveCompoundIndicesByCasnTable(roles);
    }
    // While no charge row is known, each charge counts as 0 and no compound is marked
    // non-volatile.
    for (int i = 0; i < n; ++i) {
        const int32_t z = chargeIndex_ != kNotFound ? tov::CompoundLong(package_, chargeIndex_, i) : 0;
        // Every charged compound is non-volatile.
        nonVolatile_[static_cast<size_t>(i)] = z != 0 && z != kNotFound ? 1 : 0;
    }
    bound_ = 1;
}

// The base class handles the change first; then the whole list is rebuilt, because an insertion
// shifts the positions after it.
void TovSourLnFugCoef::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    UpdateCompoundList();
}

void TovSourLnFugCoef::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    UpdateCompoundList();
}

// The count stays the same here, but the special indices and the non-volatile flags must follow
// the swapped positions.
void TovSourLnFugCoef::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    UpdateCompoundList();
}

void TovSourLnFugCoef::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    UpdateCompoundList();
}

// At 298.15 K the water value is 20.057 - 8.187 = 11.870 and the ammonia value 8.078. With xNH3 =
// 0.1 and xW = 0.9 the mean is 11.491. The weights are these two fractions alone, so other
// compounds do not dilute it; the 1e-38 prevents 0/0 and gives 0 when both are absent.
double TovSourLnFugCoef::CarbonDioxideLnHenry(double T, bool mixedSolvent, double xNH3, double xW)
{
    const double water = 20.057 - 2440.98 / T;
    if (!mixedSolvent) return water;
    return ((21.927 - 4129.1 / T) * xNH3 + water * xW) / (xNH3 + xW + 1e-38);
}

// Needs a non-null package and room for n values in out. Each form ends in - ln P, which turns a
// fugacity per mole fraction into ln phi.
void TovSourLnFugCoef::LiquidLnPhi(double* out, int n)
{
    const double* lnGamma = VectorOf(sander_);
    const double* lnPoynting = VectorOf(package_->GetProperty(poyntingIndex_));
    const double* lnPsat = VectorOf(package_->GetProperty(vapourPressureIndex_));
    const double T = package_->GetTemperature(), lnT = package_->GetLnTemperature();
    const double P = package_->GetPressure(), lnP = package_->GetLnPressure();
    const double* x = package_->GetComposition();
    // An index outside the list, or a null composition, reads as fraction 0, so absent compounds
    // need no separate case below.
    const auto fraction = [&](int i) { return i >= 0 && i < n && x != nullptr ? x[i] : 0.0; };

    // Salting-out by the ionic pseudo-compounds and the CO2 partial molar volume.
    double salt = 0.0;
    for (int s : {kPseudo39, kPseudo40, kPseudo38}) salt += fraction(special_[s]);
    // Asks only whether both compounds are in the package. With ammonia present at fraction 0 the
    // mixed formula falls back to the water value.
    const bool mixed = special_[kAmmonia] != kNotFound && special_[kWater] != kNotFound;
    const double lnHenryCO2 =
        CarbonDioxideLnHenry(T, mixed, fraction(special_[kAmmonia]), fraction(special_[kWater]));
    // About 0.0328 at 298.15 K. The correction below vanishes where P equals the water vapour
    // pressure and is negative under it.
    const double volumeCO2 = 5.7e-7 * T * T - 0.000309091 * T + 0.074315;
    const double poyntingCO2 = volumeCO2 * (P - WaterVapourPressure(T)) / (kGasConstant * T);

    for (int i = 0; i < n; ++i) {
        // This test comes first, so a charged compound gets the non-volatile value even if it is
        // also one of the special ones. Nitrogen and oxygen take no activity coefficient: their ln
        // phi depends on T and P alone.
        if (IsNonVolatile(i))
            out[i] = NonVolatileLnPhi(i);
        else if (i == special_[kNitrogen])
            out[i] = 21.536 - 1673.7 / T - lnP;
        else if (i == special_[kOxygen])
            out[i] = 3.56 * lnT - 3410.0 / T - 0.0301 * T + 15.5 - lnP;
        else if (i == special_[kAmmonia])
            out[i] = 16.965 - 3099.3 / T - lnP + At(lnGamma, i);
        else if (i == special_[kCarbonDioxide])
            out[i] = lnHenryCO2 + At(lnGamma, i) - 1.8 * salt + poyntingCO2 - lnP;
        else
            out[i] = At(lnPsat, i) + At(lnGamma, i) + At(lnPoynting, i) - lnP;
    }
}

double* TovSourLnFugCoef::CalculateReactiveVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const int n = UsableCountSourLnFugCoef(*package_, *this);
    const double* lnPhiPR = VectorOf(pengRobinson_);
    SetNonVolatileLnFugCoefs(*this);
    if (GetPhaseIndex() == 0) {
        for (int i = 0; i < n; ++i) out[i] = IsNonVolatile(i) ? NonVolatileLnPhi(i) : At(lnPhiPR, i);
    } else {
        LiquidLnPhi(out, n);
    }
    // The clamp is applied after both phase branches, so it covers the non-volatile entries too.
    const double e = tov::LnPhiClampThreshold(), f = tov::LnPhiClampLimit();
    for (int i = 0; i < n; ++i) out[i] = SmoothClamp(out[i], e, f);
    return out;
}

// ---------------------------------------------------------------------------

TovSourLnActCoef::TovSourLnActCoef(TOVPropertyPackage* package, const std::string& name)
    : ReactiveProperty(package, name)
{
}

void TovSourLnActCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        sander_ = package_->GetPropertyByName("TovSander");
        pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnActCoef");
    }
    bound_ = 1;
}

// Phase index 1 takes the Sander vector; every other index takes the Peng-Robinson one.
double* TovSourLnActCoef::CalculateReactiveVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const int n = UsableCountSourLnFugCoef(*package_, *this);
    const double* v = VectorOf(GetPhaseIndex() == 1 ? sander_ : pengRobinson_);
    for (int i = 0; i < n; ++i) out[i] = At(v, i);
    return out;
}

// ---------------------------------------------------------------------------

TovSourLnFug::TovSourLnFug(TOVPropertyPackage* package, const std::string& name) : ReactiveProperty(package, name) {}

void TovSourLnFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) lnFugCoef_ = package_->GetPropertyByName("TovSourLnFugCoef");
    bound_ = 1;
}

double* TovSourLnFug::CalculateReactiveVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const int n = UsableCountSourLnFugCoef(*package_, *this);
    const double* lnPhi = VectorOf(lnFugCoef_);
    const double* x = package_->GetComposition();
    const double lnP = package_->GetLnPressure();
    // The threshold keeps log away from zero. For ln P = 4.618, x = 0.01 and ln phi = 2 the result
    // is 4.618 - 4.605 + 2 = 2.013.
    for (int i = 0; i < n; ++i)
        out[i] = x[i] > 1e-38 ? lnP + std::log(x[i]) + At(lnPhi, i) : kLnAbsentFraction;
    return out;
}

// ---------------------------------------------------------------------------

TovSourLnStdStateFug::TovSourLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
    : ReactiveProperty(package, name)
{
}

void TovSourLnStdStateFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) lnFugCoef_ = package_->GetPropertyByName("TovSourLnFugCoef");
    bound_ = 1;
}

// Both arrays share one size, which CalculateReactiveVector checks against the state array length
// before copying into them.
void TovSourLnStdStateFug::ResizeWorkArrays()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    saved_.assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
    unit_.assign(saved_.size(), 0.0);
}

void TovSourLnStdStateFug::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    ResizeWorkArrays();
}

void TovSourLnStdStateFug::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    ResizeWorkArrays();
}

// Standard-state ln f of compound j is ln P plus its ln phi at x_j = 1, at the package's own T and
// P. The package's composition is overwritten meanwhile, so nothing may return between the first
// SetComposition and the one that restores it.
double* TovSourLnStdStateFug::CalculateReactiveVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || lnFugCoef_ == nullptr) return out;
    // The unit compositions must cover the package's whole state array.
    if (static_cast<int>(saved_.size()) < package_->GetStateArrayLength()) return out;
    if (!RefreshStateStamps()) return out;
    const int n = std::min(UsableCountSourLnFugCoef(*package_, *this), static_cast<int>(saved_.size()));
    std::copy_n(package_->GetComposition(), package_->GetStateArrayLength(), saved_.begin());
    const double lnP = package_->GetLnPressure();
    const int lnFugCoefIndex = package_->GetPropertyIndex(lnFugCoef_->Name());
    for (int j = 0; j < n; ++j) {
        std::fill(unit_.begin(), unit_.end(), 0.0);
        unit_[static_cast<size_t>(j)] = 1.0;
        // A pure compound lacking a constant its ln phi reads has no standard state.
        if (!package_->LackingConstantText(lnFugCoefIndex, unit_.data(), n).empty()) {
            out[j] = -12321.0;
            continue;
        }
        // Set only after the constants check, so a skipped compound never reaches the package.
        package_->SetComposition(unit_.data());
        const double lnPhi = At(lnFugCoef_->CalculateVector(), j);
        // The marker is passed on unchanged: adding ln P = 4.6 would give -12316.4, which no
        // comparison with the marker would recognise.
        out[j] = lnPhi == -12321.0 ? -12321.0 : lnP + lnPhi;
    }
    package_->SetComposition(saved_.data());
    // The ln phi property still holds the values of the last pure compound; this brings it back to
    // the restored composition for its other readers.
    lnFugCoef_->CalculateVector();
    // The composition is the one we started from, under a new counter.
    RefreshStateStamps();
    return out;
}
