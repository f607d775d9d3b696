/*
 * Supplies the parts of an activity liquid's ln phi that do not depend on its activity model:
 * light-gas flags, Henry terms, reference fugacities and the final clamp. BindLiquid finds the
 * partners and Refresh then sizes and flags for the current compound list. ResetLiquid works with
 * the n_ that Refresh sets, so it has to run after that. An evaluation opens with BeginLnPhi, and
 * FinishLnPhi turns the ln gamma already in the output into ln phi.
 */
#include "models/activity/ActivityLiquidLnFugCoef.h"

#include <algorithm>

#include "models/activity/TovNonCondesableIdentifier.h"
#include "models/activity/TovStandardUNIFAC.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVPropertyPackage.h"

ActivityLiquidLnFugCoef::ActivityLiquidLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

ActivityLiquidLnFugCoef::~ActivityLiquidLnFugCoef() = default;

void ActivityLiquidLnFugCoef::BindLiquid()
{
    if (package_ == nullptr) return;
    casIndex_ = package_->GetStringConstantIndex("CASN");
    TOVProperty* henry = package_->GetPropertyByName("TovLnIncompressibleIdealHenryConstant");
    henryMatrix_ = henry != nullptr ? henry->GetMatrix() : nullptr;
    standardState_ = package_->GetStdProperty(kStdLnStandardStateFugacity);
    estimator_ = tov::CreatePairEstimator(*package_);
    structureIndex_ = package_->GetStringConstantIndex("UNIFACStructure");
    TOVProperty* vapourPressure = package_->GetStdProperty(kStdLnVaporPressure);
    if (vapourPressure == nullptr) return;
    vapourPressure->SetActive(0);
    // The standard state of a condensable compound is its Antoine vapour
    // pressure: a compound without it has no liquid fugacity.
    if (vapourPressure->Name() != "TovLnAntoine5VapourPressure") return;
    RequireConstants({"Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD", "Antoine5LogE"});
    requirements_->MarkEntryLocal();
}

void ActivityLiquidLnFugCoef::Refresh()
{
    if (package_ == nullptr) return;
    tov::FillNonCondensableFlags(*package_, casIndex_, nonCondensable_);
    // The count follows the flag vector, so the Henry panes and the standard-state cache sized
    // from it in ResetLiquid match the flags.
    n_ = static_cast<int>(nonCondensable_.size());
    // A light gas is given by Henry's law, which needs no vapour pressure.
    if (requirements_ != nullptr) requirements_->Exempt(nonCondensable_);
    Invalidate();
}

void ActivityLiquidLnFugCoef::ResetLiquid()
{
    henry_.Copy(henryMatrix_, n_);
    standardState0_.Reset(n_);
}

// The flags are held by compound index, so even a swap or a move makes them stale; they are
// rebuilt whole rather than patched.
void ActivityLiquidLnFugCoef::OnCompoundDeleted(int) { Refresh(); }
void ActivityLiquidLnFugCoef::OnCompoundsExchanged(int, int) { Refresh(); }
void ActivityLiquidLnFugCoef::OnCompoundMoved(int, int) { Refresh(); }

std::string ActivityLiquidLnFugCoef::CompoundText(int index, int compound) const
{
    return index == kNotFound || package_ == nullptr ? std::string() : package_->CompoundStringValue(index, compound);
}

int ActivityLiquidLnFugCoef::CompoundCount() const { return package_ != nullptr ? package_->GetCompoundCount() : 0; }

int ActivityLiquidLnFugCoef::BeginLnPhi(unsigned mask, const double*& lnf0)
{
    lnf0 = nullptr;
    if (values_ == nullptr || package_ == nullptr || standardState_ == nullptr) return 0;
    // The smallest of the three lengths rules: with 5 compounds in the package but flags for only
    // 4, just 4 are computed and no array is overrun.
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(), n_});
    if (n <= 0 || !RefreshStamps(mask)) return 0;
    lnf0 = standardState0_.Get(*standardState_, *package_);
    // The standard state moves the package state and puts it back: keep the
    // restored counters so that an unchanged state stays cached.
    RefreshStamps(mask);
    return lnf0 != nullptr && package_->GetComposition() != nullptr ? n : 0;
}

void ActivityLiquidLnFugCoef::HenryTerms(int n, const double* x, const double* lnf0, double* h) const
{
    // ln f0 goes in as the reference to subtract; AddStandardState adds it back, so a light gas
    // with a Henry term ends up with its mixed ln H alone.
    henry_.Terms(n, x, nonCondensable_.data(), package_->GetTemperature(), package_->GetLnTemperature(), lnf0, h);
}

void ActivityLiquidLnFugCoef::FinishLnPhi(int n, const double* lnf0, const double* h, double* out) const
{
    AddStandardState(n, lnf0, h, out);
    // The clamp comes last because it bounds the complete ln phi; clamping the terms one by one
    // would give another sum.
    ClampLnPhi(n, out);
}

void ActivityLiquidLnFugCoef::AddStandardState(int n, const double* lnf0, const double* h, double* out) const
{
    const double lnP = package_->GetLnPressure();
    // For ln gamma = 0.5, ln f0 = 4.0, h = 0 and ln P = 4.6 the result is -0.1. out is read as ln
    // gamma and overwritten, so a second call on the same vector would add the terms twice.
    for (int i = 0; i < n; ++i) out[i] = tov::LiquidLnPhi(out[i], lnf0[i], h[i], lnP);
}

void ActivityLiquidLnFugCoef::ClampLnPhi(int n, double* out) { tov::ClampLiquidLnPhi(n, out); }
