/*
 * Computes ln phi, ln gamma and ln f for the Lem liquid. UpdateCompoundList sorts the compounds
 * into special slots and non-volatile flags, and CalculateReactiveVector uses these to pick a
 * fixed value, a temperature correlation or the vapour pressure for each compound. Both depend on
 * compound positions, so each list notice rebuilds them. The two ln f classes only choose
 * TovLemLnFugCoef as their source and leave the arithmetic to their sour-water bases.
 */
#include "models/activity/TovLemLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "models/transport/TransportSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovLemLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovLemLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovLemLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovLemLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Rows of the known-compound table, or literal pseudo-compound keys, in the
// order of TovLemLnFugCoef::Special.
struct SpecialRow {
    int knownRow;
    const char* key;
};
// The position of a row is its slot in special_, so rows and enum must be changed together: the
// fourth row, 29, is read as kUrea. A null key takes the identifier from the known-compound table;
// otherwise the key itself is compared and knownRow is not used.
constexpr SpecialRow kSpecialRows[TovLemLnFugCoef::kSpecialCount] = {
    {0, nullptr}, {3, nullptr}, {4, nullptr}, {29, nullptr}, {30, nullptr}, {12, nullptr}, {11, nullptr},
    {-1, "KYR-39"}, {-1, "KYR-40"}, {-1, "KYR-38"}};

}  // namespace

TovLemLnFugCoef::TovLemLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : NonVolatileLnFugCoefProperty(package, name)
{
    // The array has no initial value in the class, so this makes every special compound absent
    // until the list is first scanned.
    std::fill(std::begin(special_), std::end(special_), kNotFound);
}

// Looks up the sources and the constant rows only. UpdateCompoundList builds the flags and
// indexes, and it needs casIndex_ and chargeIndex_ from here to recognise a compound.
void TovLemLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        poynting_ = package_->GetStdProperty(kStdLnPoynting);
        vapourPressure_ = package_->GetStdProperty(kStdLnVaporPressure);
        casIndex_ = package_->GetStringConstantIndex("CASN");
        chargeIndex_ = tov::LongRow(package_, "ElectricCharge");
    }
    bound_ = 1;
}

void TovLemLnFugCoef::UpdateCompoundList()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    // Done before the early return, so an emptied list also resizes the flags, and before the
    // loop, which writes one flag per compound.
    ResizeNonVolatile(n);
    std::fill(std::begin(special_), std::end(special_), kNotFound);
    if (n <= 0) return;
    std::string ids[kSpecialCount];
    for (int s = 0; s < kSpecialCount; ++s)
        ids[s] = kSpecialRows[s].key != nullptr ? kSpecialRows[s].key : GetKnownCompoundCAS(kSpecialRows[s].knownRow);
    for (int i = 0; i < n; ++i) {
        const std::string& cas = casIndex_ != kNotFound ? package_->CompoundStringValue(casIndex_, i) : std::string();
        int match = kNotFound;
        for (int s = 0; s < kSpecialCount && match == kNotFound; ++s)
            if (cas == ids[s]) match = s;
        // When two compounds carry the same identifier the later one takes the slot. The flag
        // below depends on match and not on the slot, so both copies of urea or biuret are still
        // held as non-volatile.
        if (match != kNotFound) special_[match] = i;
        const int32_t charge = chargeIndex_ != kNotFound ? tov::CompoundLong(package_, chargeIndex_, i) : 0;
        // A missing charge (-12321) is no charge.
        const bool held = match == kUrea || match == kBiuret || (charge != 0 && charge != kNotFound);
        nonVolatile_[static_cast<size_t>(i)] = held ? 1 : 0;
    }
}

void TovLemLnFugCoef::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    UpdateCompoundList();
}
void TovLemLnFugCoef::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    UpdateCompoundList();
}
void TovLemLnFugCoef::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    UpdateCompoundList();
}
void TovLemLnFugCoef::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    UpdateCompoundList();
}

double TovLemLnFugCoef::Soften(double v)
{
    // The bend is continuous: at 145 it gives 150 - 725 / 145 = 145, but the slope falls from 1 to
    // about 0.034. A value of 290 becomes 147.5, and very large ones approach 150 without reaching
    // it. The negative side mirrors this, so -290 becomes -147.5.
    if (v > 145.0) return 150.0 - 725.0 / v;
    if (v < -145.0) return -150.0 - 725.0 / v;
    return v;
}

double* TovLemLnFugCoef::CalculateReactiveVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(),
                            static_cast<int>(nonVolatile_.size())});
    // Comes before the phase test because both the vapour and the liquid branch go on to read
    // NonVolatileLnPhi.
    SetNonVolatileLnFugCoefs(*this);
    if (package_->GetPhaseType() == 0) {
        // An ideal gas has ln phi 0; only the non-volatile compounds depart from it here.
        for (int i = 0; i < n; ++i) out[i] = IsNonVolatile(i) ? NonVolatileLnPhi(i) : 0.0;
        return out;
    }
    const double T = package_->GetTemperature(), lnT = package_->GetLnTemperature(), lnP = package_->GetLnPressure();
    const double invT = package_->GetInverseTemperature();
    if (poynting_ != nullptr) poynting_->CalculateVector();
    const double* lnPsat = vapourPressure_ != nullptr ? vapourPressure_->CalculateVector() : nullptr;
    for (int i = 0; i < n; ++i) {
        double v;
        // The non-volatile test comes first, so a flagged compound never reaches a correlation.
        // Absent special compounds have a negative index and match no i. Water has no branch of
        // its own and uses its vapour pressure. Each correlation gives a ln Henry constant less ln
        // P: carbon dioxide at 298.15 K and 100 kPa gives 21.927 - 13.849 - 4.605 = 3.473.
        if (IsNonVolatile(i))
            v = NonVolatileLnPhi(i);
        else if (i == special_[kNitrogen])
            v = 30.1561 + 7.0546 * invT - 2.337 * lnT - 0.0004 * T - lnP;
        else if (i == special_[kOxygen])
            v = 29.1896 * invT - 80.3697 + 19.3401 * lnT - 0.0498 * T - lnP;
        else if (i == special_[kAmmonia])
            v = 59.655 - 4261.5 * invT - 6.9048 * lnT + 0.000010017 * T * T - lnP;
        else if (i == special_[kCarbonDioxide])
            v = 21.927 - 4129.1 * invT - lnP;
        else
            v = lnPsat != nullptr ? lnPsat[i] - lnP : -12321.0;
        out[i] = Soften(v);
    }
    return out;
}

// ---------------------------------------------------------------------------

void TovLemLnActCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnActCoef");
    bound_ = 1;
}

double* TovLemLnActCoef::CalculateReactiveVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    // Phase type 1 is the liquid here, where v stays null and the loop writes zeros without
    // evaluating Peng-Robinson. A missing Peng-Robinson property gives zeros in the other phases
    // too.
    const double* v = package_->GetPhaseType() != 1 && pengRobinson_ != nullptr ? pengRobinson_->CalculateVector()
                                                                                 : nullptr;
    for (int i = 0; i < n; ++i) out[i] = v != nullptr ? v[i] : 0.0;
    return out;
}

void TovLemLnFug::Bind()
{
    if (bound_ != 0) return;
    // The base class Bind is not called, so the Lem ln phi is the source that this override sets
    // for the inherited calculation.
    if (package_ != nullptr) lnFugCoef_ = package_->GetPropertyByName("TovLemLnFugCoef");
    bound_ = 1;
}

void TovLemLnStdStateFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) lnFugCoef_ = package_->GetPropertyByName("TovLemLnFugCoef");
    bound_ = 1;
}
