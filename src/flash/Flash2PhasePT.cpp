/*
 * Computes a vapour-liquid split at given pressure and temperature in up to kPassCount passes.
 * Each pass iterates on the K-values and lets HandleTrivialSolution settle degenerate results; if
 * one phase is then missing, the remaining one is tested for stability. An unstable result
 * supplies the composition of the missing phase and new K-values for the next pass. The passes
 * communicate through work_, myVapFrac and the fluid's own phases.
 */
#include "flash/Flash2PhasePT.h"

#include <algorithm>

#include "flash/FlashCatalogue.h"
#include "flash/FlashResultCheck.h"
#include "flash/FlashSettings.h"
#include "flash/RachfordRice.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"

namespace {

// Ideal-gas trial first, then one pure-compound trial per compound.
constexpr int kIdealGasGuess = 2;

}  // namespace

Flash2PhasePT::Flash2PhasePT(const FlashCreationContext* context, const std::string& name)
    : FlashPT2(context, name, true)
{
    CreateStabTestSpec();
}

Flash2PhasePT::~Flash2PhasePT() = default;

// Borrows two scratch rows for the Rachford-Rice solve. If either is unavailable the solve is
// skipped, the result is 0 and myVapFrac keeps its value. Only rows really obtained are handed
// back, so one success and one failure return one row.
int Flash2PhasePT::SolveVapourFraction()
{
    double* a = TakeFlashWorkRow(work_);
    double* b = TakeFlashWorkRow(work_);
    int result = 0;
    if (a != nullptr && b != nullptr)
        result = SolveRachfordRice(work_.z, n_, work_.K, myVapFrac, work_.x, work_.y, a, b, 0, logger_);
    ReturnFlashWorkRows(work_, (a != nullptr) + (b != nullptr));
    return result;
}

int Flash2PhasePT::Flash(FlashFluid& fluid, int initFromInput)
{
    RecordSpecs(fluid);
    LogFluidState("Initial Condition", initFromInput, fluid);
    int code = CheckFluid(fluid, 0, 1, 1, 1);
    returnCode_ = code;
    // With nothing but inert solids there is no equilibrium to solve, so a nominal half-and-half
    // split is reported as success.
    if (code == kFlashInertSolidsOnly) {
        fluid.myEqmVLPhases = 2;
        myVapFrac = 0.5;
        returnCode_ = kFlashOk;
        return kFlashOk;
    }
    if (code != kFlashOk) return code;
    if (CheckBoundPhases(fluid) != kFlashOk) {
        returnCode_ = kFlashInconsistent;
        return returnCode_;
    }
    fluid_ = &fluid;
    InitializeTwoPhase(initFromInput);
    if (debug_)
        Logger::Write(tov::CFormat("%d FlashPT2 - P = %g, T = %g", runCounter_, P_, T_) +
                          (initFromInput == 1 ? ", Init from User K-value" : ", Init from internal Wilson's equation"),
                      logger_, kLogDebug);
    for (int pass = 0; pass < kPassCount; ++pass) {
        returnCode_ = kFlashOk;
        // These pointers lead straight into the fluid's phases, so writing through work_ changes
        // the phases themselves, including the seeding at the end of the pass.
        work_.x = fluid.Phase(FlashFluid::kFirstLiquid)->CompositionData();
        work_.y = fluid.Phase(FlashFluid::kVapour)->CompositionData();
        work_.K = fluid.Phase(FlashFluid::kVapour)->K();
        work_.lnK = fluid.Phase(FlashFluid::kVapour)->LnK();
        Iterate(pass);
        if (returnCode_ != kFlashOk) return returnCode_;
        HandleTrivialSolution();
        // A stability test after the last pass would produce a seed that no pass could use.
        if (pass == kPassCount - 1) break;
        int reference = 0;
        double* target = nullptr;
        // The exact comparisons work because a missing phase is stored as exactly 0 or 1. The
        // phase that is present becomes the reference, and the absent one receives the seed.
        if (myVapFrac == 0.0) {
            reference = FlashFluid::kFirstLiquid;
            target = work_.y;
        } else if (myVapFrac == 1.0) {
            reference = FlashFluid::kVapour;
            target = work_.x;
        } else {
            break;
        }
        if (!stability_ || !trialPhase_) EnsureStabilityTest();
        if (!stabRequest_) CreateStabTestSpec();
        StabTestSpec& request = *stabRequest_;
        request.flags = StabTestSpec::kSkipReferenceType;
        request.Resize(n_);
        request.referenceSlot = reference;
        // The trial list is filled without gaps and closed with three entries of -1. For three
        // compounds, entry 0 is the ideal-gas trial, 1 to 3 are the pure trials and 4 to 6 are -1.
        request.guesses[0] = kIdealGasGuess;
        for (int i = 0; i < n_; ++i) request.guesses[static_cast<size_t>(i) + 1] = StabTestSpec::kFirstPureGuess + i;
        for (int k = n_ + 1; k < n_ + 4; ++k) request.guesses[static_cast<size_t>(k)] = -1;
        // A result of 1 accepts the single-phase answer. The null check must come first, as the
        // call dereferences the trial phase.
        if (!trialPhase_ || stability_->TestStability(*pkgAccess_, fluid, *trialPhase_, &request) == 1) break;
        std::copy_n(trialPhase_->CompositionData(), n_, target);
        fluid.myRefPhase = FlashFluid::kFirstLiquid;
        // InitializeTwoPhase runs only once, before the loop, so a later pass depends on the
        // seeded composition and the K-values refreshed here.
        KValuesFromLnPhi(2, fluid, P_, T_);
    }
    return returnCode_;
}

// Turns the raw result of Iterate into a consistent phase set: it empties the extra slots,
// collapses a split into two equal phases, corrects a vapour that is identified as liquid, and
// finally writes the fractions from myVapFrac.
void Flash2PhasePT::HandleTrivialSolution()
{
    FlashFluid& fluid = *fluid_;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    FlashPhase* liquid = fluid.Phase(FlashFluid::kFirstLiquid);
    feed->SetPresentFlag(1);
    vapour->SetPresentFlag(1);
    liquid->SetPresentFlag(1);
    // Slots beyond the first liquid get zero fraction but keep valid conditions, and the feed
    // composition where the sizes match.
    for (int slot = FlashFluid::kFirstLiquid + 1; slot < fluid.PhaseCount(); ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr) continue;
        phase->SetFraction(0.0);
        phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        phase->SetPresentFlag(0);
        phase->SetPressure(P_);
        phase->SetTemperature(T_);
        if (phase->CompoundCount() == n_) std::copy_n(work_.z, n_, phase->CompositionData());
    }
    int counted = 0;
    int method = 0;
    if (TrivialKMeasure(n_, counted, work_.z, work_.K) < 0.0001 &&
        (LnPhiChainPrimaryOrSecondary() || SamePhaseTwice(*vapour, *liquid, *pkgAccess_))) {
        // The larger side of the false split serves as the hint: a fraction of 0.3 suggests
        // liquid. Any answer other than liquid counts as vapour.
        const int hint = myVapFrac <= 0.5 ? FlashPhase::kTypeLiquid : FlashPhase::kTypeVapour;
        myVapFrac = pkgAccess_->IdentifyPhase(*feed, hint, method) == FlashPkgAccess::kIdentifiedLiquid ? 0.0 : 1.0;
        if (debug_)
            Logger::Write(tov::CFormat("Converge to trivial solution, Force myVapFrac = %g", myVapFrac), logger_,
                          kLogDebug);
    } else if (myVapFrac > 0.0 && myVapFrac < 1.0 &&
               pkgAccess_->IdentifyPhase(*vapour, vapour->PhaseType(), method) == FlashPkgAccess::kIdentifiedLiquid) {
        // Affects only the log messages, which are left out for a single compound.
        const bool several = IsSingleCompound(*feed) == 0;
        // If both phases are liquid-like, the fluid becomes one liquid with the feed composition.
        // Otherwise the two are merely in each other's place, so contents and fraction are
        // exchanged (0.3 becomes 0.7) and the types are set again to fit the slots.
        if (pkgAccess_->IdentifyPhase(*liquid, liquid->PhaseType(), method) == FlashPkgAccess::kIdentifiedLiquid) {
            std::copy_n(work_.z, n_, work_.x);
            myVapFrac = 0.0;
            if (debug_ && several) Logger::Write("Vapour is liq-like, redefine fluid as single liquid", logger_, kLogDebug);
        } else {
            vapour->Swap(*liquid);
            myVapFrac = 1.0 - myVapFrac;
            vapour->SetPhaseType(FlashPhase::kTypeVapour);
            liquid->SetPhaseType(FlashPhase::kTypeLiquid);
            if (debug_ && several)
                Logger::Write("Vapour is liq-like and liquid is vap-like, swap phase", logger_, kLogDebug);
        }
    }
    liquid->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    liquid->SetFraction(1.0 - myVapFrac);
    vapour->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    vapour->SetFraction(myVapFrac);
}

TOV_REGISTER_FLASH_CLASS(Flash2PhasePT, Flash2PhasePT::kClassId);
