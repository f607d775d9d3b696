/*
 * Solves the phase equilibrium at fixed pressure and temperature by filling in the steps that the
 * v2 core leaves to its derived classes. The specification check either lets the flash go on or
 * finishes it at once; two-phase and single-compound fluids go to a helper flash, and the general
 * case goes through PhaseSplit. The steps share the fluid in fluid_ and the phase fractions in
 * beta_.
 */
#include "flash/legacy/v2_FlashPTn.h"

#include <algorithm>

#include "flash/FlashCatalogue.h"
#include "flash/PhaseSplit.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_FLASH_CLASS(v2_FlashPTn, v2_FlashPTn::kClassId);

v2_FlashPTn::v2_FlashPTn(const FlashCreationContext* context, const std::string& name) : v2_Flash(context, name)
{
    split_ = std::make_unique<PhaseSplit>();
    // An instance whose own name already occurs among its ancestors makes no helpers, which ends
    // the chain of flashes creating flashes. FlashTwoPhase and FlashSingleCompound return 0 when
    // the helper is null.
    if (NameInAncestors(GetOwnName()) == 0) {
        CreateHelperFlash(1, kBackupRequest);
        twoPhaseHelper_ = CreateHelperFlash(0, kTwoPhaseKind);
    }
    fullStep_ = 0;
}

int v2_FlashPTn::Flash(FlashFluid& fluid, int initFlag)
{
    initFlag_ = initFlag;
    // depth_ counts nested entries, so only the outermost call saves the input; a re-entry would
    // otherwise save a half-solved fluid over it.
    if (depth_++ == 0) {
        restoreFlag_ = 1;
        SaveInputFluidCopy(fluid);
    }
    const int code = FinishFlash(v2_Flash::Flash(fluid, initFlag), fluid);
    --depth_;
    return code;
}

int v2_FlashPTn::CheckSpecification(int)
{
    // An unbound flash cannot evaluate this fluid.
    int code = pkgAccess_ == nullptr || n_ < 1 ? kFlashInconsistent : CheckFluid(*fluid_, 0, 1, 1, 1);
    if (code == kFlashOk) return 1;
    // Inert solids alone leave nothing to split: the code becomes kFlashOk, yet the method still
    // returns 0, because the result is finished here.
    if (code == kFlashInertSolidsOnly) {
        fluid_->myEqmVLPhases = 2;
        code = kFlashOk;
    }
    returnCode_ = code;
    FinishFlash(code, *fluid_);
    return 0;
}

int v2_FlashPTn::FlashTwoPhase(int initFlag)
{
    if (twoPhaseHelper_ == nullptr) return 0;
    int code = twoPhaseHelper_->Flash(*fluid_, initFlag);
    returnCode_ = code;
    // Only these two codes leave a result that is relabelled and finished here; another code is
    // just kept in returnCode_. The return value 1 says that the helper ran, not that it
    // succeeded.
    if (code == kFlashOk || code == kFlashUnstableAtPhaseLimit) {
        if (RelabelLiquidLikeVapour() == 0) code = kFlashUnstableAtPhaseLimit;
        FinishFlash(code, *fluid_);
    }
    return 1;
}

int v2_FlashPTn::FlashSingleCompound()
{
    if (twoPhaseHelper_ == nullptr) return 0;
    const int code = twoPhaseHelper_->Flash(*fluid_, 0);
    FinishFlash(code, *fluid_);
    return 1;
}

int v2_FlashPTn::RelabelLiquidLikeVapour()
{
    const TOVPropertyPackage* package = pkgAccess_ != nullptr ? pkgAccess_->GetPackage() : nullptr;
    FlashPhase* vapour = fluid_->Phase(FlashFluid::kVapour);
    FlashPhase* liquid = fluid_->Phase(FlashFluid::kFirstLiquid);
    if (package == nullptr || !package->LnFugCoefChainHasPrimaryFlag() || vapour == nullptr || liquid == nullptr ||
        vapour->Fraction() <= 0.0)
        return 1;
    int method = 0;
    // IdentifyPhase must answer 1 for the move to happen; with another answer the phases stay as
    // they are and the method returns 1.
    if (pkgAccess_->IdentifyPhase(*vapour, 99, method) != 1) return 1;
    vapour->SetFraction(0.0);
    vapour->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    // The liquid slot takes the whole amount, so its composition has to be the feed's. It is
    // copied only when both hold the same number of compounds.
    liquid->SetFraction(1.0);
    liquid->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    const FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed);
    if (liquid->CompoundCount() == feed->CompoundCount())
        std::copy(feed->Composition().begin(), feed->Composition().end(), liquid->Composition().begin());
    liquid->ResetRecords();
    return 0;
}

void v2_FlashPTn::SetupPhaseSplit() { split_->Setup(fluid_, singleCompound_, beta_.data(), np_); }

int v2_FlashPTn::SolvePhaseSplit(int)
{
    split_->Solve();
    const double* f = split_->Fractions();
    // beta_ was handed to the split in SetupPhaseSplit and receives the solved fractions here, for
    // at most np_ phases even if the split holds more.
    for (int i = 0; i < split_->PhaseCount() && i < np_; ++i) beta_[static_cast<size_t>(i)] = f[i];
    return 0;
}
