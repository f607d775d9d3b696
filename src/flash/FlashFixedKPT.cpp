/*
 * Splits a feed at fixed pressure and temperature over the vapour and all liquid slots with a
 * single multiphase split. Prepare sizes the split, InitializeFixedK binds the phases and hands
 * them over through Prelude, and Flash then calls Solve, lumps equal phases and arranges the
 * result. fractions_ carries the phase fractions through these steps, with entry j belonging to
 * fluid slot j + 2.
 */
#include "flash/FlashFixedKPT.h"

#include <algorithm>

#include "flash/AccessCompoundNames.h"
#include "flash/FlashCatalogue.h"
#include "flash/FlashPTn.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"

FlashFixedKPT::FlashFixedKPT(const FlashCreationContext* context, const std::string& name)
    : BasicFlashObject(context, name)
{
    EnsureStabilityTest();
    // Capacity in phases, at least 3. A phase limit of 2 gives 4, enough for the vapour and three
    // liquids.
    np_ = std::max(FlashOptions().phaseLimit, 1) + 2;
    fractions_.assign(static_cast<size_t>(np_), 0.0);
}

FlashFixedKPT::~FlashFixedKPT() = default;

int FlashFixedKPT::Prepare(FlashPkgAccess* access)
{
    const int result = BasicFlashObject::Prepare(access);
    // The split needs both the compound count and the capacity, so its storage can be allocated
    // only after the base class has prepared successfully.
    if (result == 1 && n_ > 0) split_.Allocate(n_, np_);
    return result;
}

const char* FlashFixedKPT::SplitFailureText(int rc)
{
    switch (rc) {
    case FlashMultiPhaseSplit::kNoActivePhase: return "All phase deleted during phase split.";
    case FlashMultiPhaseSplit::kIterationLimit:
        return "failed to converge phase split after maximum allowable number of iterations.";
    case FlashMultiPhaseSplit::kStepFailed: return "Failed to reduce residual during phase split.";
    default: return "Unknown error during phase split.";
    }
}

int FlashFixedKPT::InitializeFixedK()
{
    FlashFluid& fluid = *fluid_;
    newPhaseSlot_ = kNoSlot;
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    P_ = feed->Pressure();
    T_ = feed->Temperature();
    fluid.ResetAllCachedValues();
    // One vapour plus every liquid the fluid allows. Three liquids give k = 4, which needs np_ of
    // at least 4 and six fluid slots, as feed and solid come first.
    const int k = fluid.myMaxLiqPhases + 1;
    // The fraction table holds np phases; the split is sized for them.
    if (np_ < k || fluid.PhaseCount() < k + FlashFluid::kVapour) return kFlashTooManyPhases;
    m_ = k;
    fluid.myRefPhase = FlashFluid::kVapour;
    fluid.myEqmVLPhases = k;
    for (int j = 0; j < k; ++j) {
        FlashPhase* phase = fluid.Phase(j + FlashFluid::kVapour);
        if (phase == nullptr) return kFlashInconsistent;
        phase->SetPressure(P_);
        phase->SetTemperature(T_);
        phase->SetPresentFlag(0);
        // Every phase starts with an equal share, so four phases get 0.25 each whatever fractions
        // the fluid came with.
        fractions_[static_cast<size_t>(j)] = 1.0 / k;
        phase->SetFraction(1.0 / k);
        phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    }
    if (!split_.Prelude(fluid, -1, k, pkgAccess_, fractions_.data(), nullptr, nullptr)) return kFlashInconsistent;
    return kFlashUnstableAtPhaseLimit;
}

int FlashFixedKPT::Flash(FlashFluid& fluid, int initFromInput)
{
    RecordSpecs(fluid);
    restoreFlag_ = initFromInput;
    SaveInputFluidCopy(fluid);
    fluid_ = &fluid;
    LogFluidState("Initial Condition", initFromInput, fluid);
    int code = CheckFluid(fluid, 0, 2, 1, 1);
    if (code == kFlashInertSolidsOnly) {
        fluid.myEqmVLPhases = 2;
        return FinishFlash(kFlashOk, fluid);
    }
    if (code != kFlashOk || pkgAccess_ == nullptr) return FinishFlash(code != kFlashOk ? code : kFlashInconsistent, fluid);
    code = InitializeFixedK();
    // Only these two codes end the run here; the value returned by a good start is overwritten
    // with the split's outcome.
    if (code == kFlashTooManyPhases || code == kFlashInconsistent) return FinishFlash(code, fluid);
    if (debug_) {
        Logger::Write("P = " + tov::FormatDefaultDouble(P_) + ", T = " + tov::FormatDefaultDouble(T_) +
                          (initFromInput == 1 ? ", Init from User K-value" : ", Init from 2-phase flash"),
                      logger_, kLogDebug);
        const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
        const AccessCompoundNames names(pkgAccess_, feed->CompoundCount());
        LogComposition(&names, nullptr, feed->CompositionData(), logger_, kLogDebug);
    }
    const int rc = split_.Solve();
    code = kFlashOk;
    if (rc != FlashMultiPhaseSplit::kConverged) {
        code = kFlashOwnMessage;
        SetErrorMessage(SplitFailureText(rc));
    }
    // Reached after a failed split too, so the phases are lumped and arranged before FinishFlash
    // receives the error code.
    LumpEqualFluidPhases(fluid, fractions_.data(), m_, np_, n_, *pkgAccess_, debug_ ? logger_ : nullptr);
    ArrangePhases(fluid, 3);
    return FinishFlash(code, fluid);
}

TOV_REGISTER_FLASH_CLASS(FlashFixedKPT, FlashFixedKPT::kClassId);
