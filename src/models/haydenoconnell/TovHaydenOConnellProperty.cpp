/*
 * Turns the Z factor's results into the package's standard properties, one branch per kind_. Bind
 * looks up by name the property a kind reads, and the Calculate methods fetch it by index. Scalars
 * come from Z, from its extra results or, for the speed of sound, from other package properties.
 * Vectors form a chain: fugacity coefficients read the Z factor, fugacities and activity
 * coefficients read those, and standard state fugacities read the fugacities. Activity
 * coefficients and standard state fugacities switch the package's composition for a while and must
 * restore it before they return.
 */
#include "models/haydenoconnell/TovHaydenOConnellProperty.h"

#include <cmath>

#include "foundation/Constants.h"
#include "models/haydenoconnell/TovHaydenOConnellZFactor.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

// Bind finds siblings through strings spelled like these class names, so a renamed class needs its
// string changed there too.
TOV_REGISTER_CLASS(TovHaydenOConnellLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnellLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnellLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnellLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnellVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnellEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnellEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnellCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnellCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnelldPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnelldVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnellSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnellPhaseId, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHaydenOConnellIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr double kR = TovHaydenOConnellZFactor::kR;

}  // namespace

TovHaydenOConnellProperty::TovHaydenOConnellProperty(TOVPropertyPackage* package, const std::string& name, Kind kind)
    : TOVProperty(package, name), kind_(kind)
{
}

void TovHaydenOConnellProperty::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        // LnActCoef reads coefficients rather than fugacities, because the ln x term of a fugacity
        // would stay in its difference.
        const char* sibling = kind_ == kLnFug || kind_ == kLnActCoef ? "TovHaydenOConnellLnFugCoef"
                              : kind_ == kLnStdStateFug              ? "TovHaydenOConnellLnFug"
                                                                     : "TovHaydenOConnellZFactor";
        siblingIndex_ = package_->GetPropertyIndex(sibling);
        if (kind_ == kSpeedOfSound) {
            volumeIndex_ = package_->GetPropertyIndex("TovHaydenOConnellVolume");
            dPdVIndex_ = package_->GetPropertyIndex("TovHaydenOConnelldPdVt");
            mwIndex_ = package_->GetStdPropertyIndex(kStdMolecularWeight);
            cpIndex_ = package_->GetStdPropertyIndex(kStdCp);
            cvIndex_ = package_->GetStdPropertyIndex(kStdCv);
        }
    }
    bound_ = 1;
}

void TovHaydenOConnellProperty::OnCompoundAdded(int index)
{
    // The buffers are sized from the package's compound count, not from index, so a deletion can
    // take the same path.
    TOVProperty::OnCompoundAdded(index);
    const size_t n = package_ != nullptr ? static_cast<size_t>(package_->GetCompoundCount()) : 0;
    mixture_.assign(n, 0.0);
    pure_.assign(n, 0.0);
    saved_.assign(n, 0.0);
}

void TovHaydenOConnellProperty::OnCompoundDeleted(int index) { OnCompoundAdded(index); }

TOVProperty* TovHaydenOConnellProperty::Sibling() const
{
    return package_ != nullptr ? package_->GetPropertyAt(siblingIndex_) : nullptr;
}

TovHaydenOConnellZFactor* TovHaydenOConnellProperty::Z() const
{
    return dynamic_cast<TovHaydenOConnellZFactor*>(Sibling());
}

double TovHaydenOConnellProperty::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    if (kind_ == kPhaseId) return scalarResult_ = 0.0;
    if (kind_ == kIsothermalCompressibility) return scalarResult_ = 1.0 / package_->GetPressure();
    // Relies on the order of Kind: the four vector kinds come first and compute no scalar, so the
    // stored value is returned as it is.
    if (kind_ <= kLnStdStateFug) return scalarResult_;
    if (!RefreshStateStamps()) return scalarResult_;
    const double T = package_->GetTemperature(), P = package_->GetPressure();
    if (kind_ == kSpeedOfSound) {
        TOVProperty* v = package_->GetPropertyAt(volumeIndex_);
        TOVProperty* d = package_->GetPropertyAt(dPdVIndex_);
        TOVProperty* mw = package_->GetPropertyAt(mwIndex_);
        TOVProperty* cp = package_->GetPropertyAt(cpIndex_);
        TOVProperty* cv = package_->GetPropertyAt(cvIndex_);
        if (v == nullptr || d == nullptr || mw == nullptr || cp == nullptr || cv == nullptr)
            return scalarResult_ = kUndefinedValue;
        // cp and cv are the package's standard properties, not the residual dCp and dCv of the Z
        // factor.
        return scalarResult_ = tov::SpeedOfSoundFromParts(cp->CalculateScalar(), cv->CalculateScalar(),
                                                          mw->CalculateScalar(), v->CalculateScalar(),
                                                          d->CalculateScalar());
    }
    TovHaydenOConnellZFactor* z = Z();
    if (z == nullptr) return scalarResult_ = kUndefinedValue;
    // Must precede the GetExtraResult calls below: it brings the extras up to date with the
    // current state, and the check after it stops them from being used where the model has no
    // value.
    const double Zv = z->CalculateScalar();
    if (Zv == kUndefinedValue) return scalarResult_ = kUndefinedValue;
    switch (kind_) {
    case kVolume:
        return scalarResult_ = Zv * kR * T / P;
    case kEntropy:
        return scalarResult_ = z->GetExtraResult(TovHaydenOConnellZFactor::kdS);
    case kEnthalpy:
        return scalarResult_ = z->GetExtraResult(TovHaydenOConnellZFactor::kdH);
    case kCv:
        return scalarResult_ = z->GetExtraResult(TovHaydenOConnellZFactor::kdCv);
    case kCp:
        return scalarResult_ = z->GetExtraResult(TovHaydenOConnellZFactor::kdCp);
    case kdPdVt:
        return scalarResult_ = z->GetExtraResult(TovHaydenOConnellZFactor::kdpdv);
    case kdVdTp:
        // With V = RT/P + B, dV/dT at constant P is R/P + dB/dT; dividing by V = Z R T / P makes
        // it relative.
        return scalarResult_ =
                   (kR / P + z->GetExtraResult(TovHaydenOConnellZFactor::kdBdT)) / (Zv * kR * T / P);
    default:
        return scalarResult_ = kUndefinedValue;
    }
}

double* TovHaydenOConnellProperty::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || kind_ > kLnStdStateFug) return out;
    TOVProperty* sibling = Sibling();
    if (sibling == nullptr) return out;
    int n = package_->GetCompoundCount();
    if (GetCompoundArrayLength() < n) n = GetCompoundArrayLength();
    if (kind_ == kLnFugCoef || kind_ == kLnFug) {
        if (!RefreshStateStamps()) return out;
        const double* v = sibling->CalculateVector();
        if (v == nullptr) return out;
        const double* x = package_->GetComposition();
        const double lnP = package_->GetLnPressure();
        // Undefined entries pass through, so no arithmetic is done on the marker. For kLnFug, P =
        // 100, x = 0.5 and ln phi = -0.02 give 4.605 - 0.693 - 0.020 = 3.892. Fractions up to
        // 1e-38 take kLnAbsentFraction, which avoids the log of zero.
        for (int i = 0; i < n; ++i)
            out[i] = v[i] == kUndefinedValue ? kUndefinedValue
                     : kind_ == kLnFugCoef   ? SmoothClamp(v[i], 145.0, 150.0)
                                             : lnP + (x[i] <= 1e-38 ? kLnAbsentFraction : std::log(x[i])) + v[i];
        return out;
    }
    if (static_cast<int>(saved_.size()) < n) return out;
    if (!RefreshStateStamps()) return out;
    // The pure-compound states: the composition is switched and restored,
    // and the sibling evaluated once more at the restored state.
    const double* x = package_->GetComposition();
    for (int i = 0; i < n; ++i) saved_[static_cast<size_t>(i)] = x[i];
    const double* v = sibling->CalculateVector();
    // The sibling returns the same values_ buffer on each call, so the mixture's entries are
    // copied before the pure states overwrite them.
    for (int i = 0; i < n; ++i) mixture_[static_cast<size_t>(i)] = v != nullptr ? v[i] : kUndefinedValue;
    for (int i = 0; i < n; ++i) {
        // Only entry i is used at the state x_i = 1. For activity coefficients, ln phi of -0.05 in
        // the mixture and -0.03 pure give -0.02. The standard state keeps the pure value itself,
        // whose ln x term is ln 1 = 0.
        for (int k = 0; k < n; ++k) pure_[static_cast<size_t>(k)] = k == i ? 1.0 : 0.0;
        package_->SetComposition(pure_.data());
        const double* p = sibling->CalculateVector();
        const double value = p != nullptr ? p[i] : kUndefinedValue;
        out[i] = kind_ == kLnActCoef ? mixture_[static_cast<size_t>(i)] - value : value;
    }
    package_->SetComposition(saved_.data());
    sibling->CalculateVector();
    // The restore counted as a change; these results belong to it.
    RefreshStateStamps();
    return out;
}
