/*
 * Assembles liquid fugacities in logarithmic form from other properties of the package, found as
 * indices in Bind and evaluated when a result is out of date. Data runs from the vapour pressure
 * to the saturation fugacity, then to the standard state and on to ln phi, with the package's
 * associations choosing the property for each stage; the reference liquid stands apart and reads
 * its two sources by name. All of them work on one shared package, so a calculation that changes
 * its phase, pressure or composition puts the old values back before it returns.
 */
#include "models/activity/TovStandardStateLnFugacity.h"

#include <algorithm>

#include "foundation/BoundedExp.h"
#include "models/activity/TovNonCondesableIdentifier.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStandardStateLnFugacity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStandardStateLnSatFugacity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovActivityLnFugacityCoefficient, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealIncompressibleLiquidLnFugacity, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Result length the package sized for the current compound list.
int ResultLength(const TOVProperty& property, const TOVPropertyPackage* package)
{
    // The smaller of the two counts bounds the loops when the compound list and the result array
    // differ in length. Without a package the length is 0, which makes the callers return before
    // they touch the package.
    if (package == nullptr) return 0;
    return std::min(package->GetCompoundCount(), property.GetCompoundArrayLength());
}

// The vector of the property at index; null when the package has none there.
const double* EvaluateVector(const TOVPropertyPackage& package, int index)
{
    TOVProperty* property = package.GetPropertyAt(index);
    return property != nullptr ? property->CalculateVector() : nullptr;
}

void FillMissing(double* out, int n) { std::fill(out, out + n, -12321.0); }

}  // namespace

// --- ln f^std -------------------------------------------------------------

TovStandardStateLnFugacity::TovStandardStateLnFugacity(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovStandardStateLnFugacity::Bind()
{
    // Repeated calls end here while bound_ is set, so the indices are looked up once.
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        lnPoyntingIndex_ = package_->GetStdPropertyIndex(kStdLnPoynting);
        lnSatFugacityIndex_ = package_->GetStdPropertyIndex(kStdLnSatFugacity);
    }
    Invalidate();
    bound_ = 1;
}

double* TovStandardStateLnFugacity::CalculateVector()
{
    double* out = values_.get();
    const int n = ResultLength(*this, package_);
    if (out == nullptr || n <= 0) return out;
    // The test comes before the phase switch, so it sees the caller's phase type and not the
    // temporary one. When it is false the stored vector is handed back as it is.
    if (!RefreshStamps(kDependsOnState)) return out;
    const int savedPhase = package_->GetPhaseType();
    package_->SetPhaseType(0);
    const double* lnPoy = EvaluateVector(*package_, lnPoyntingIndex_);
    const double* lnFsat = EvaluateVector(*package_, lnSatFugacityIndex_);
    // The phase goes back before the results are examined, so the path for a missing property
    // restores it too.
    package_->SetPhaseType(savedPhase);
    // A missing property marks the whole vector, a missing entry just its own compound. The entry
    // test is needed because a plain sum would hide the gap: -12321 + 11.5 is -12309.5, which is
    // no longer the marker. Two present parts such as 0.002 and 11.5 give 11.502.
    if (lnPoy == nullptr || lnFsat == nullptr) {
        FillMissing(out, n);
    } else {
        // An entry without either part has no standard state.
        for (int i = 0; i < n; ++i)
            out[i] = IsMarkerValue(lnPoy[i]) || IsMarkerValue(lnFsat[i]) ? -12321.0 : lnPoy[i] + lnFsat[i];
    }
    return out;
}

// --- ln f^sat -------------------------------------------------------------

TovStandardStateLnSatFugacity::TovStandardStateLnSatFugacity(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovStandardStateLnSatFugacity::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        lnVaporPressureIndex_ = package_->GetStdPropertyIndex(kStdLnVaporPressure);
        lnFugacityIndex_ = package_->GetStdPropertyIndex(kStdLnFugacity);
    }
    ResizeWork();
    Invalidate();
    bound_ = 1;
}

// Both work vectors take the length of the compound list, and CalculateVector limits itself to
// that length. Exchanging or moving compounds keeps the count, so those changes need no resize.
void TovStandardStateLnSatFugacity::ResizeWork()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    savedComposition_.assign(static_cast<size_t>(std::max(n, 0)), 0.0);
    unitComposition_.assign(static_cast<size_t>(std::max(n, 0)), 0.0);
}

void TovStandardStateLnSatFugacity::OnCompoundAdded(int index)
{
    ResizeWork();
    TOVProperty::OnCompoundAdded(index);
    // Finds, once, what the ln f read reaches, so an evaluation only looks.
    if (package_ != nullptr) package_->LackingConstantText(lnFugacityIndex_, nullptr, 0);
}

void TovStandardStateLnSatFugacity::OnCompoundDeleted(int index)
{
    ResizeWork();
    TOVProperty::OnCompoundDeleted(index);
}

// Takes the package through one pure compound after another and reads its ln f at its own vapour
// pressure. The result array serves twice: entry k holds ln Psat until pass k replaces it with ln
// f. An entry of 11.5, for example, sets the pressure to about 98716 before ln f is evaluated.
double* TovStandardStateLnSatFugacity::CalculateVector()
{
    double* out = values_.get();
    const int n = std::min(ResultLength(*this, package_), static_cast<int>(savedComposition_.size()));
    if (out == nullptr || n <= 0) return out;
    if (!RefreshStamps(kDependsOnState)) return out;
    TOVProperty* lnFugacity = package_->GetPropertyAt(lnFugacityIndex_);
    const double* x = package_->GetComposition();
    // The values are copied, not just pointed at, because the loop below sets other compositions
    // on the same package.
    if (x != nullptr) std::copy(x, x + n, savedComposition_.begin());
    const double savedPressure = package_->GetPressure();
    const int savedPhase = package_->GetPhaseType();
    package_->SetPhaseType(0);
    const double* lnPsat = EvaluateVector(*package_, lnVaporPressureIndex_);
    if (lnPsat == nullptr || lnFugacity == nullptr) {
        FillMissing(out, n);
    } else {
        // The vapour-pressure vector may be recomputed below; keep its values.
        std::copy(lnPsat, lnPsat + n, out);
        // Starting from zeros, raising one entry to 1 gives a pure compound: with three compounds,
        // pass k = 1 uses (0, 1, 0). The loop clears the entry again so that the next pass starts
        // from zeros.
        std::fill(unitComposition_.begin(), unitComposition_.end(), 0.0);
        for (int k = 0; k < n; ++k) {
            unitComposition_[static_cast<size_t>(k)] = 1.0;
            package_->SetComposition(unitComposition_.data());
            unitComposition_[static_cast<size_t>(k)] = 0.0;
            // Without a vapour pressure there is no pressure to set, and the marker already in the
            // entry stays as the result.
            if (IsMarkerValue(out[k])) continue;
            package_->SetPressure(BoundedExp(out[k]));
            // The pure vapour of a compound lacking a constant its ln f reads
            // has no saturation fugacity.
            const bool lacking =
                !package_->LackingConstantText(lnFugacityIndex_, package_->GetComposition(), n).empty();
            // The package describes pure k during this call, so entry k alone is taken from the
            // vector; the others belong to compounds that are absent from this composition.
            const double* lnF = lacking ? nullptr : lnFugacity->CalculateVector();
            out[k] = lnF != nullptr && !IsMarkerValue(lnF[k]) ? lnF[k] : -12321.0;
        }
        // These two are restored in this branch because the other one leaves them unchanged. The
        // phase was switched before the branch and is restored after it for both.
        package_->SetComposition(savedComposition_.data());
        package_->SetPressure(savedPressure);
    }
    package_->SetPhaseType(savedPhase);
    return out;
}

// --- ln phi without Henry term ---------------------------------------------

TovActivityLnFugacityCoefficient::TovActivityLnFugacityCoefficient(TOVPropertyPackage* package,
                                                                   const std::string& name)
    : TOVProperty(package, name)
{
}

void TovActivityLnFugacityCoefficient::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        lnActivityIndex_ = package_->GetStdPropertyIndex(kStdLnActivityCoefficient);
        lnStandardStateIndex_ = package_->GetStdPropertyIndex(kStdLnStandardStateFugacity);
    }
    Invalidate();
    bound_ = 1;
}

double* TovActivityLnFugacityCoefficient::CalculateVector()
{
    double* out = values_.get();
    const int n = ResultLength(*this, package_);
    if (out == nullptr || n <= 0) return out;
    if (!RefreshStamps(kDependsOnState)) return out;
    const double* lnGamma = EvaluateVector(*package_, lnActivityIndex_);
    if (lnGamma == nullptr) {
        FillMissing(out, n);
        return out;
    }
    // ln gamma may be overwritten by the standard-state evaluation.
    std::copy(lnGamma, lnGamma + n, out);
    const double* lnFstd = EvaluateVector(*package_, lnStandardStateIndex_);
    if (lnFstd == nullptr) {
        // Replaces the ln gamma values already copied, so that an unfinished sum cannot pass for
        // ln phi.
        FillMissing(out, n);
        return out;
    }
    const double lnP = package_->GetLnPressure();
    // For ln gamma = 0.2, ln f^std = 11.0 and ln P = 11.5 the entry becomes 0.2 + 11.0 - 11.5 =
    // -0.3.
    for (int i = 0; i < n; ++i) out[i] += lnFstd[i] - lnP;
    return out;
}

// --- reference liquid -----------------------------------------------------------

TovIdealIncompressibleLiquidLnFugacity::TovIdealIncompressibleLiquidLnFugacity(TOVPropertyPackage* package,
                                                                               const std::string& name)
    : TOVProperty(package, name)
{
}

void TovIdealIncompressibleLiquidLnFugacity::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        vapourPressureIndex_ = package_->GetPropertyIndex("TovLnAntoine5VapourPressure");
        henryIndex_ = package_->GetPropertyIndex("TovLnIncompressibleIdealHenryConstant");
        casIndex_ = package_->GetStringConstantIndex("CASN");
    }
    // Has to follow the lookup of the CAS row, since the flags are read through casIndex_.
    RefreshFlags();
    Invalidate();
    bound_ = 1;
}

// The flags are stored by position, so an exchange or a move makes them wrong just as an addition
// or deletion does; all four handlers come here. The stored result is dropped as well, because
// temperature and composition alone need not show that the list has changed.
void TovIdealIncompressibleLiquidLnFugacity::RefreshFlags()
{
    if (package_ == nullptr) return;
    tov::FillNonCondensableFlags(*package_, casIndex_, nonCondensable_);
    Invalidate();
}

void TovIdealIncompressibleLiquidLnFugacity::OnCompoundAdded(int) { RefreshFlags(); }
void TovIdealIncompressibleLiquidLnFugacity::OnCompoundDeleted(int) { RefreshFlags(); }
void TovIdealIncompressibleLiquidLnFugacity::OnCompoundsExchanged(int, int) { RefreshFlags(); }
void TovIdealIncompressibleLiquidLnFugacity::OnCompoundMoved(int, int) { RefreshFlags(); }

double* TovIdealIncompressibleLiquidLnFugacity::CalculateVector()
{
    double* out = values_.get();
    const int n = std::min(ResultLength(*this, package_), static_cast<int>(nonCondensable_.size()));
    if (out == nullptr || n <= 0) return out;
    // Pressure is not among the dependencies, so a change of pressure alone reuses the stored
    // values.
    if (!RefreshStamps(kDependsOnTemperature | kDependsOnComposition)) return out;
    const double* lnPsat = EvaluateVector(*package_, vapourPressureIndex_);
    if (lnPsat == nullptr) {
        FillMissing(out, n);
        return out;
    }
    // Gives every compound its vapour pressure first; the light gases are then overwritten.
    // Without a Henry property just the flagged entries become -12321, whereas a missing vapour
    // pressure above marks the whole vector, light gases included.
    std::copy(lnPsat, lnPsat + n, out);
    const double* lnH = EvaluateVector(*package_, henryIndex_);
    for (int i = 0; i < n; ++i)
        if (nonCondensable_[static_cast<size_t>(i)] != 0) out[i] = lnH != nullptr ? lnH[i] : -12321.0;
    return out;
}
