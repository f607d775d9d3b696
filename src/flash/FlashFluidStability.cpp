/*
 * Sets up phase records for a stability test, runs the inherited test on them and turns its
 * outcome into fractions the caller reads from the same records. Prepare fills the guess list in
 * the object's StabTestSpec once; Flash then runs the test with the stability switch on and reads
 * bestSum, bestType and bestComposition back from that request. The feed flash first overwrites
 * the fluid slots with the feed and picks vapour or liquid for it, while the dynamics flash tests
 * the phases as given and reports mainly through auxiliary fractions. Instability shows up in
 * returnCode_, which is set back to kFlashOk before returning.
 */
#include "flash/FlashFluidStability.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashSettings.h"
#include "properties/framework/FlashPkgAccess.h"

namespace {

// Codes stored in StabTestSpec::guesses. A pure-compound trial is stored as kFirstPureGuess plus
// the compound's index instead.
constexpr int kGuessWilson = 0;
constexpr int kGuessInverseWilson = 1;
constexpr int kGuessIdealGas = 2;
constexpr int kGuessAveragePhase = 3;

// Pressure, temperature, fraction 0, presence state 2 and z in every fluid slot from 2.
void SpreadFeed(FlashFluid& fluid, const FlashPhase& feed)
{
    // The loop starts at the vapour, so the solid slot stays as it is. Fraction 0 with presence
    // state 2 makes a slot count as absent until Mark gives it a positive fraction.
    for (int slot = FlashFluid::kVapour; slot < fluid.PhaseCount(); ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr) continue;
        phase->SetPressure(feed.Pressure());
        phase->SetTemperature(feed.Temperature());
        phase->SetFraction(0.0);
        phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        phase->Composition() = feed.Composition();
    }
}

// An empty slot is skipped, so callers may mark optional slots without checking them first.
void Mark(FlashPhase* phase, double fraction)
{
    if (phase == nullptr) return;
    phase->SetFraction(fraction);
    phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
}

// Copies no further than the shortest of request.n, the phase's compound count and the recorded
// composition. The fraction is left alone, so a phase at fraction 0 stays absent while it carries
// the best trial's composition.
void CopyBest(const StabTestSpec& request, FlashPhase* phase)
{
    if (phase == nullptr) return;
    const int n = std::min<int>(request.n, phase->CompoundCount());
    for (int i = 0; i < n && i < static_cast<int>(request.bestComposition.size()); ++i)
        phase->Composition()[static_cast<size_t>(i)] = request.bestComposition[static_cast<size_t>(i)];
}

// Runs a check with the settings' stability switch on, restored afterwards.
template <typename Check>
void WithStabilityCheck(FlashSettings& settings, Check check)
{
    // The earlier value is kept rather than taken to be 0, so settings that already had the switch
    // on still have it on afterwards.
    const int32_t saved = settings.myCheckStability;
    settings.myCheckStability = 1;
    check();
    settings.myCheckStability = saved;
}

}  // namespace

// Writes n + 4 entries with or without the average phase, after Resize has sized the request. For
// n = 3 without it the list is three pure guesses, then 2, 0, 1 and -1; with it, three pure
// guesses, then 2, 3, 0 and 1.
void SetStabilityFlashGuesses(StabTestSpec& request, int n, bool withAveragePhase)
{
    request.Resize(n);
    int m = 0;
    for (int i = 0; i < n; ++i) request.guesses[static_cast<size_t>(m++)] = StabTestSpec::kFirstPureGuess + i;
    request.guesses[static_cast<size_t>(m++)] = kGuessIdealGas;
    if (withAveragePhase) request.guesses[static_cast<size_t>(m++)] = kGuessAveragePhase;
    request.guesses[static_cast<size_t>(m++)] = kGuessWilson;
    request.guesses[static_cast<size_t>(m++)] = kGuessInverseWilson;
    // Out of bound: the test skips it.
    if (!withAveragePhase) request.guesses[static_cast<size_t>(m++)] = -1;
}

FlashFluidStability::FlashFluidStability(const FlashCreationContext* context, const std::string& name)
    : BasicFlashObject(context, name)
{
    CreateStabTestSpec();
}

int FlashFluidStability::Prepare(FlashPkgAccess* access)
{
    // The base class has to succeed first (result 1), because the guess list is built for n_
    // compounds.
    const int result = BasicFlashObject::Prepare(access);
    if (result == 1 && StabilityRequest() != nullptr) {
        StabTestSpec& request = *StabilityRequest();
        request.flags = StabTestSpec::kWholeTrials;  // the best trial is reported
        request.referenceSlot = StabTestSpec::kNoReference;
        SetStabilityFlashGuesses(request, n_, false);
    }
    return result;
}

// Picks the slot whose phase type gives the feed the lower Gibbs energy, compared as the sum of z
// (ln z + ln phi) for type 0, vapour, and type 1, liquid. With sums of -0.1 and -0.3 the liquid is
// lower and slot 3 is returned. Where this comparison can't decide, the package's phase
// identification does.
int FlashFluidStability::ChooseFeedSlot(FlashFluid& fluid, const double* z, double P, double T, int selector)
{
    FlashPkgAccess& access = *pkgAccess_;
    // Identifies the phase in the vapour slot, not the feed itself, so SpreadFeed must already
    // have put the feed's state and composition there.
    auto byIdentification = [&]() {
        FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
        int method = 0;
        return vapour != nullptr && access.IdentifyPhase(*vapour, vapour->PhaseType(), method) != 0
                   ? FlashFluid::kFirstLiquid
                   : FlashFluid::kVapour;
    };
    if (access.LnFugCoefIsPrimary()) return byIdentification();
    double g[2] = {0.0, 0.0};
    for (int type = 0; type < 2; ++type) {
        const double* lnPhi = access.CalcLnFugCoef(type, nullptr, P, T, selector, z);
        if (lnPhi == nullptr) return byIdentification();
        // Absent compounds are left out because ln 0 is minus infinity and its product with 0
        // would turn the whole sum into NaN.
        for (int i = 0; i < n_; ++i)
            if (z[i] > 0.0) g[type] += z[i] * (std::log(z[i]) + lnPhi[i]);
    }
    // Sums this close mean both types describe practically the same phase, so their difference
    // would be rounding noise.
    if (std::fabs(g[0] - g[1]) < 1e-10) return byIdentification();
    return g[0] > g[1] ? FlashFluid::kFirstLiquid : FlashFluid::kVapour;
}

int FlashFluidStability::Flash(FlashFluid& fluid, int)
{
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    StabTestSpec* request = StabilityRequest();
    if (feed == nullptr || pkgAccess_ == nullptr || request == nullptr ||
        fluid.Phase(FlashFluid::kVapour) == nullptr || fluid.Phase(FlashFluid::kFirstLiquid) == nullptr) {
        returnCode_ = kFlashOk;
        return 0;
    }
    const double P = feed->Pressure();
    const double T = feed->Temperature();
    // Must come before ChooseFeedSlot, which reads the vapour slot, and before Mark, whose
    // fraction it would reset to 0.
    SpreadFeed(fluid, *feed);
    fluid.myEqmVLPhases = 2;
    const int f = ChooseFeedSlot(fluid, feed->CompositionData(), P, T, feed->Configuration());
    feedSlot_ = f;
    Mark(fluid.Phase(f), 1.0);
    returnCode_ = kFlashOk;
    WithStabilityCheck(Settings(), [&]() {
        int replace = 0;
        IsStableFluid(fluid, replace);
    });
    // Slot 4 counts only as a second liquid slot, not as an other-phase slot.
    const bool hasSlot4 = fluid.LiquidSlotCount() > 1 && fluid.Phase(4) != nullptr;
    // The tested phase's fraction now carries the best trial sum, not an amount. The new phase
    // goes into a slot by its type: with the feed in slot 3, a vapour trial marks slot 2 and any
    // other trial marks slot 4, if that is a liquid slot, with 1e-6.
    if (returnCode_ == kFlashUnstableAtPhaseLimit) {
        Mark(fluid.Phase(f), request->bestSum);
        if (request->bestType == FlashPhase::kTypeVapour) {
            Mark(fluid.Phase(FlashFluid::kVapour), kIncipient);
        } else if (f == FlashFluid::kFirstLiquid) {
            if (hasSlot4) Mark(fluid.Phase(4), kIncipient);
        } else {
            Mark(fluid.Phase(FlashFluid::kFirstLiquid), kIncipient);
        }
    } else {
        // No phase is added here. A best sum of 0.8 gives the tested slot fraction 0.8, and the
        // trial's composition goes into another slot whose fraction stays 0; -1 tells the caller
        // that there was no trial to report.
        FlashPhase* feedPhase = fluid.Phase(f);
        feedPhase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        if (request->bestType == StabTestSpec::kNothingRecorded) {
            feedPhase->SetFraction(kNoTrial);
        } else {
            feedPhase->SetFraction(request->bestSum);
            if (request->bestType == FlashPhase::kTypeVapour) CopyBest(*request, fluid.Phase(FlashFluid::kVapour));
            else if (f == FlashFluid::kFirstLiquid && hasSlot4) CopyBest(*request, fluid.Phase(4));
            else if (f == FlashFluid::kVapour) CopyBest(*request, fluid.Phase(FlashFluid::kFirstLiquid));
        }
    }
    returnCode_ = kFlashOk;
    return 0;
}

FlashDynamicsStability::FlashDynamicsStability(const FlashCreationContext* context, const std::string& name)
    : BasicFlashObject(context, name)
{
    CreateStabTestSpec();
}

int FlashDynamicsStability::Prepare(FlashPkgAccess* access)
{
    const int result = BasicFlashObject::Prepare(access);
    if (result == 1 && StabilityRequest() != nullptr) {
        StabTestSpec& request = *StabilityRequest();
        request.flags = StabTestSpec::kWholeTrials;  // the best trial is reported
        request.referenceSlot = StabTestSpec::kNoReference;
        // Unlike the feed flash, this one also asks for the average-phase guess, so the last entry
        // holds a real guess instead of -1.
        SetStabilityFlashGuesses(request, n_, true);
    }
    return result;
}

int FlashDynamicsStability::Flash(FlashFluid& fluid, int initFromInput)
{
    StabTestSpec* request = StabilityRequest();
    if (fluid.Phase(FlashFluid::kFeed) == nullptr || pkgAccess_ == nullptr || request == nullptr) {
        returnCode_ = kFlashOk;
        return 0;
    }
    RecordSpecs(fluid);
    LogFluidState("Initial Condition", initFromInput, fluid);
    const FlashPhase* liquid = fluid.Phase(FlashFluid::kFirstLiquid);
    const FlashPhase* second = fluid.Phase(4);
    const bool liquidPresent = liquid != nullptr && liquid->Fraction() > 0.0;
    const bool secondPresent = fluid.LiquidSlotCount() > 1 && second != nullptr && second->Fraction() > 0.0;
    // Slot 4 can belong to the other phases, so its fraction counts only when the fluid has a
    // second liquid slot. One or two liquids present both give 3.
    fluid.myEqmVLPhases = liquidPresent || secondPresent ? 3 : 2;
    returnCode_ = kFlashOk;
    WithStabilityCheck(Settings(), [&]() { IsStableFluidSimple(fluid); });
    // Read after the test and cleared at once, so a slot named in this run can't be taken for the
    // reference of the next.
    const int r = request->referenceSlot;
    request->referenceSlot = StabTestSpec::kNoReference;
    FlashPhase* B = fluid.Phase(r);
    // No reference slot named: nothing to report into.
    if (B != nullptr) {
        // Clears results of an earlier run, so that a nonzero auxiliary fraction belongs to this
        // test.
        for (int slot = FlashFluid::kVapour; slot < fluid.PhaseCount(); ++slot)
            if (FlashPhase* phase = fluid.Phase(slot)) phase->SetAuxiliaryFraction(0.0);
        if (returnCode_ == kFlashUnstableAtPhaseLimit) {
            B->SetAuxiliaryFraction(request->bestSum);
            // The added phase gets 1e-6 both as its fraction and as its auxiliary fraction; the
            // fractions of the caller's other phases are not changed here.
            const int k = NewPhaseSlot();
            if (k >= FlashFluid::kVapour)
                if (FlashPhase* added = fluid.Phase(k)) {
                    added->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
                    added->SetFraction(FlashFluidStability::kIncipient);
                    added->SetAuxiliaryFraction(FlashFluidStability::kIncipient);
                }
        } else if (request->bestType == StabTestSpec::kNothingRecorded) {
            B->SetAuxiliaryFraction(FlashFluidStability::kNoTrial);
        } else {
            B->SetAuxiliaryFraction(request->bestSum);
            FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
            FlashPhase* l1 = fluid.Phase(FlashFluid::kFirstLiquid);
            FlashPhase* l2 = fluid.LiquidSlotCount() > 1 ? fluid.Phase(4) : nullptr;
            // The trial composition goes only into a phase with no positive fraction, so phases
            // the caller has in use keep theirs. A non-vapour trial tries slot 3 first, then slot
            // 4 if it is a liquid slot.
            if (request->bestType == FlashPhase::kTypeVapour) {
                if (vapour != nullptr && vapour->Fraction() <= 0.0) CopyBest(*request, vapour);
            } else if (l1 != nullptr && l1 != B && l1->Fraction() <= 0.0) {
                CopyBest(*request, l1);
            } else if (l2 != nullptr && l2->Fraction() <= 0.0) {
                CopyBest(*request, l2);
            }
        }
    }
    LogFluidState("After FlashDynamicsStability", initFromInput, fluid);
    returnCode_ = kFlashOk;
    return 0;
}

TOV_REGISTER_FLASH_CLASS(FlashFluidStability, FlashFluidStability::kClassId);
TOV_REGISTER_FLASH_CLASS(FlashDynamicsStability, FlashDynamicsStability::kClassId);
