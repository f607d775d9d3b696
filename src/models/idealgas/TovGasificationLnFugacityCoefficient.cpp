/*
 * Computes ln phi, ln f and standard-state ln f for a gas over condensed species. The ln phi class
 * combines ln Psat from its vapour-pressure partner with the package's temperature, ln P and phase
 * type, and the two fugacity classes build on its vector. Bind has to run first, because it looks
 * up these partners and the column of freezing points. The vectors are worked out again on every
 * call; the freezing points are kept until a compound-list notice marks them stale.
 */
#include "models/idealgas/TovGasificationLnFugacityCoefficient.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/SafeMath.h"
#include "models/CoveredCompounds.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovGasificationLnFugacityCoefficient, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovGasification2LnFugacity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovGasification2LnStdFugacity, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// ln 101.325
constexpr double kLnAtmosphere = 4.6183331725144;

// Turns a missing partner into an exception at binding time, so the evaluations can follow the
// stored pointer after a plain null test. The package is const here, but the returned property is
// not: Bind changes its active flag.
TOVProperty* RequireGasificationPartner(const TOVProperty& self, const TOVPropertyPackage& package, const char* partner)
{
    TOVProperty* property = package.GetPropertyAt(package.GetPropertyIndex(partner));
    if (property == nullptr)
        throw KYRException("Property " + self.Name() + " needs the property " + std::string(partner) +
                           " in its package");
    return property;
}

}  // namespace

const std::vector<double>& tov::FreezingPointTable::Refresh(const TOVPropertyPackage& package, int row)
{
    // A valid table is returned whatever row is passed, so a new row takes effect only after
    // Invalidate.
    if (valid_) return values_;
    const int n = std::max(0, package.GetCompoundCount());
    values_.assign(static_cast<size_t>(n), -12321.0);
    for (int i = 0; i < n; ++i) values_[static_cast<size_t>(i)] = package.CompoundDoubleValue(i, row);
    valid_ = true;
    return values_;
}

// Entries are held by compound position, so exchanges and moves make the table as stale as
// additions and deletions do. The reading itself waits for the next FreezingPoints call.
void TovFreezingPointProperty::OnCompoundAdded(int) { freezing_.Invalidate(); }
void TovFreezingPointProperty::OnCompoundDeleted(int) { freezing_.Invalidate(); }
void TovFreezingPointProperty::OnCompoundsExchanged(int, int) { freezing_.Invalidate(); }
void TovFreezingPointProperty::OnCompoundMoved(int, int) { freezing_.Invalidate(); }

// --- ln fugacity coefficient ---------------------------------------------------

void TovGasificationLnFugacityCoefficient::Bind()
{
    // The bound flag is set last: if the partner is missing, the exception leaves it at 0 and a
    // later Bind tries again.
    if (bound_ != 0 || package_ == nullptr) return;
    freezingRow_ = package_->FindCompoundDoublePropIndex("FreezingPoint");
    vapourPressure_ = RequireGasificationPartner(*this, *package_, "TovLnAntoine5VapourPressure");
    vapourPressure_->SetActive(0);
    bound_ = 1;
}


double* TovGasificationLnFugacityCoefficient::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || vapourPressure_ == nullptr) return out;
    const std::vector<double>& Tf = FreezingPoints();
    const int n = std::min(CoveredCompounds(package_, GetCompoundArrayLength()), static_cast<int>(Tf.size()));
    // Phase type 0 is the vapour, where ln phi is 0 for each covered compound and neither vapour
    // pressure nor freezing point matters.
    if (package_->GetPhaseType() == 0) {
        std::fill(out, out + n, 0.0);
        return out;
    }
    const double* lnPsat = vapourPressure_->CalculateVector();
    // Without a vector from the partner nothing is covered, and all n elements get the -12321
    // marker below.
    const int covered = lnPsat != nullptr ? std::min(n, vapourPressure_->GetCompoundArrayLength()) : 0;
    const double T = package_->GetTemperature();
    const double lnP = package_->GetLnPressure();
    const double e = tov::LnPhiClampThreshold();
    const double f = tov::LnPhiClampLimit();
    for (int i = 0; i < covered; ++i) {
        // A compound without a freezing point holds -12321, which is below any real temperature,
        // so it takes the Raoult branch. For a frozen one at P = 101.325 kPa the logarithms of
        // pressure cancel and ln phi is about -87.498.
        if (Tf[static_cast<size_t>(i)] > T)
            out[i] = kLnAtmosphere - (lnP - kLnAbsentFraction);
        else
            out[i] = SmoothClamp(lnPsat[i] - lnP, e, f);
    }
    std::fill(out + covered, out + n, -12321.0);
    return out;
}

// --- ln fugacity -----------------------------------------------------------------

void TovGasification2LnFugacity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    lnPhi_ = RequireGasificationPartner(*this, *package_, "TovGasificationLnFugacityCoefficient");
    bound_ = 1;
}

double* TovGasification2LnFugacity::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || lnPhi_ == nullptr) return out;
    const double* lnPhi = lnPhi_->CalculateVector();
    const double* x = package_->GetComposition();
    const int n = lnPhi != nullptr && x != nullptr
                      ? std::min(CoveredCompounds(package_, GetCompoundArrayLength()), lnPhi_->GetCompoundArrayLength())
                      : 0;
    const double lnP = package_->GetLnPressure();
    // The pressure cancels outside the clamp: x = 0.5, Psat = 10 and P = 100 kPa give ln 0.5 + ln
    // 0.1 + ln 100 = ln 5, about 1.609.
    for (int i = 0; i < n; ++i) out[i] = SafeLog(x[i]) + lnPhi[i] + lnP;
    return out;
}

// --- standard-state ln fugacity -------------------------------------------------

void TovGasification2LnStdFugacity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    lnPhi_ = RequireGasificationPartner(*this, *package_, "TovGasificationLnFugacityCoefficient");
    freezingRow_ = package_->FindCompoundDoublePropIndex("FreezingPoint");
    bound_ = 1;
}


double* TovGasification2LnStdFugacity::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || lnPhi_ == nullptr) return out;
    const std::vector<double>& Tf = FreezingPoints();
    const double* lnPhi = lnPhi_->CalculateVector();
    const int n = lnPhi != nullptr ? std::min({CoveredCompounds(package_, GetCompoundArrayLength()),
                                               static_cast<int>(Tf.size()), lnPhi_->GetCompoundArrayLength()})
                                   : 0;
    const double T = package_->GetTemperature();
    const double lnP = package_->GetLnPressure();
    // The freezing test is repeated because the frozen value here follows the pressure, while ln P
    // + ln phi would not. At P = 1000 kPa this gives 6.908 - 87.498 = -80.590, against -82.880
    // from the sum.
    for (int i = 0; i < n; ++i) out[i] = T < Tf[static_cast<size_t>(i)] ? lnP + kLnAbsentFraction : lnP + lnPhi[i];
    return out;
}
