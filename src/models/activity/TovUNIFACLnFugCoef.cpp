/*
 * Gives ln phi of each liquid compound from three parts: the standard-state fugacity, an activity
 * coefficient from the estimator's UNIFAC model, and a Henry term for light gases. Bind looks up
 * the sources once, then loads the model and the light-gas flags. The compound-list handlers keep
 * flags, Henry data and the estimator's own list in package order, because CalculateVector passes
 * the composition to the model by position. CalculateVector works in place in values_ and reuses
 * the earlier result while the state stamps are unchanged.
 */
#include "models/activity/TovUNIFACLnFugCoef.h"

#include <algorithm>

#include "compounds/TOVPureComponentEstimator.h"
#include "models/activity/TovNonCondesableIdentifier.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovUNIFACLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

TovUNIFACLnFugCoef::TovUNIFACLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovUNIFACLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        casIndex_ = package_->GetStringConstantIndex("CASN");
        TOVProperty* henry = package_->GetPropertyByName("TovLnIncompressibleIdealHenryConstant");
        henryMatrix_ = henry != nullptr ? henry->GetMatrix() : nullptr;
        standardState_ = package_->GetStdProperty(kStdLnStandardStateFugacity);
        structureIndex_ = package_->GetStringConstantIndex("UNIFACStructure");
        if (TOVProperty* vapourPressure = package_->GetStdProperty(kStdLnVaporPressure)) {
            vapourPressure->SetActive(0);
            // The standard state of a condensable compound is its Antoine vapour pressure.
            if (vapourPressure->Name() == "TovLnAntoine5VapourPressure") {
                RequireConstants({"Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD", "Antoine5LogE"});
                requirements_->MarkEntryLocal();
            }
        }
        // The model is filled again from the package's compounds.
        ReloadModel();
        // Must come after the look-ups and RequireConstants above: it reads casIndex_,
        // henryMatrix_ and requirements_.
        RefreshFlags();
    }
    bound_ = 1;
}

void TovUNIFACLnFugCoef::RefreshFlags()
{
    if (package_ == nullptr) return;
    tov::FillNonCondensableFlags(*package_, casIndex_, nonCondensable_);
    // The Henry copy takes its size from the flags just filled, so the flags have to be rebuilt
    // first.
    henry_.Copy(henryMatrix_, static_cast<int>(nonCondensable_.size()));
    // A light gas is given by Henry's law, which needs no vapour pressure.
    if (requirements_ != nullptr) requirements_->Exempt(nonCondensable_);
    Invalidate();
}

void TovUNIFACLnFugCoef::ReloadModel()
{
    TOVPureComponentEstimator* estimator = package_ != nullptr ? package_->GetEstimator() : nullptr;
    if (estimator == nullptr) return;
    // Without emptying the model first, a reload would add each compound a second time and shift
    // the positions.
    estimator->ClearUnifacCompounds();
    for (int i = 0; i < package_->GetCompoundCount(); ++i)
        estimator->AddUnifacCompound(package_->CompoundStringValue(structureIndex_, i));
    // The group tables depend on the whole list, so they are built once after the loop and not per
    // compound.
    estimator->BuildUnifacGroupTables();
}

void TovUNIFACLnFugCoef::OnCompoundAdded(int index)
{
    RefreshFlags();
    if (TOVPureComponentEstimator* estimator = package_ != nullptr ? package_->GetEstimator() : nullptr) {
        // AddUnifacCompound receives no position, so the model stays in package order only if
        // index is the last place in the list.
        estimator->AddUnifacCompound(package_->CompoundStringValue(structureIndex_, index));
        estimator->BuildUnifacGroupTables();
    }
}

void TovUNIFACLnFugCoef::OnCompoundDeleted(int index)
{
    RefreshFlags();
    if (TOVPureComponentEstimator* estimator = package_ != nullptr ? package_->GetEstimator() : nullptr) {
        // The estimator still holds the list from before the deletion, so index names the same
        // compound there.
        estimator->DeleteUnifacCompound(index);
        estimator->BuildUnifacGroupTables();
    }
}

void TovUNIFACLnFugCoef::OnCompoundsExchanged(int, int)
{
    RefreshFlags();
    // An exchange or a move changes positions only; the model is reloaded whole so that its order
    // matches the package again.
    ReloadModel();
}

void TovUNIFACLnFugCoef::OnCompoundMoved(int, int)
{
    RefreshFlags();
    ReloadModel();
}

double* TovUNIFACLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || standardState_ == nullptr) return out;
    // The smallest of the three lengths keeps every loop below inside the flags, the output and
    // the compound list.
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(),
                            static_cast<int>(nonCondensable_.size())});
    if (n <= 0 || !RefreshStamps(kDependsOnState)) return out;
    const double* f0 = standardState_->CalculateVector();
    // The standard state moves the package state and puts it back.
    RefreshStamps(kDependsOnState);
    double* lnGamma = package_->GetScratchBuffer(0);
    const double* x = package_->GetComposition();
    if (f0 == nullptr || lnGamma == nullptr || x == nullptr) return out;
    // f0 is read before the model may touch the scratch vectors.
    std::copy(f0, f0 + n, out);
    const double T = package_->GetTemperature(), lnT = package_->GetLnTemperature();
    TOVPureComponentEstimator* estimator = package_->GetEstimator();
    // Without a model result ln gamma is 0 (gamma 1), so condensable compounds behave as an ideal
    // solution.
    if (estimator == nullptr || !estimator->UnifacLnGamma(T, x, lnGamma)) std::fill(lnGamma, lnGamma + n, 0.0);
    // A light gas follows Henry's law alone: its ln f0 + h is the mixed ln H
    // and its ln gamma is not used.
    double* h = package_->GetScratchBuffer(1);
    if (h == nullptr) return out;
    const uint8_t* nc = nonCondensable_.data();
    // out still holds ln f0 here and is read as input, so this call has to precede the loop that
    // overwrites it.
    henry_.Terms(n, x, nc, T, lnT, out, h);
    const double lnP = package_->GetLnPressure();
    // Example with ln P = 11.5 and ln f0 = 11.0: a condensable compound with ln gamma 0.2 gets
    // 11.0 + 0.2 - 11.5 = -0.3, and a light gas with h = 3 gets 11.0 + 3 - 11.5 = 2.5, both before
    // the clamp.
    for (int i = 0; i < n; ++i)
        out[i] = nc[i] != 0 ? tov::LiquidLnPhi(0.0, out[i], h[i], lnP) : tov::LiquidLnPhi(lnGamma[i], out[i], 0.0, lnP);
    tov::ClampLiquidLnPhi(n, out);
    return out;
}
