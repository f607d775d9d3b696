/*
 * Searches, at a fixed pressure, for the temperature at which the mixture enthalpy equals the one
 * stored on the feed. Flash() runs a pressure-temperature helper at each trial temperature, sums
 * the phase enthalpies, replaces a bracket end by the sign of the error and then takes a Newton
 * step or bisects. The bracket ends and the per-phase enthalpies of the latest trial are shared
 * state: slope estimate, phase comparison and final correction read them, so the enthalpy sum must
 * run after a PT flash and before them. When the bracket closes on a phase change, the remaining
 * enthalpy gap is met by moving phase amounts, and a mass balance check on two-compound feeds may
 * hand the case to a backup flash. A free function at the end blends the phase fractions of two
 * close bracket ends instead.
 */
#include "flash/BisectionPHn.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flash/AccessCompoundNames.h"
#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/FluidView.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

namespace {

constexpr int kBackupIndex = 1;
// CheckMassBalance() looks this event up to learn whether the phase amounts were changed after the
// search; if so, an imbalance goes to the backup flash.
constexpr int kCorrectionEvent = 3;

// Whether fluid holds the phases of a bracket end: its phase count and the
// slots with an amount.
bool HoldsPhasesOf(const FlashStatePoint& point, const FlashFluid& fluid)
{
    // Only presence is compared, not amounts: a point with 0.3 of vapour matches a fluid with 0.01
    // of it.
    if (fluid.myEqmVLPhases != point.phaseCount) return false;
    for (int k = 1; k <= BisectionPHn::kMaxSlotsAfterFeed; ++k) {
        // A slot the fluid does not have counts as empty, so a point with an amount there does not
        // match.
        const FlashPhase* phase = k < fluid.PhaseCount() ? fluid.Phase(k) : nullptr;
        if ((phase != nullptr && phase->Fraction() > 0.0) != (point.Fraction(k) > 0.0)) return false;
    }
    return true;
}

void ResetPointToTemperature(FlashStatePoint& point, double T)
{
    point.Clear();
    point.temperature = T;
}

// Turns a missing access or an exception into kNotSetValue, so one failing property call does not
// end the search. The cast reaches the result cache through a const phase, so the evaluation may
// write to that cache although the signature says const. slot goes by reference and carries over
// to the next call for the same property.
double EvaluateSafely(FlashPkgAccess* access, const FlashPhase& phase, double P, double T, int id, int& slot)
{
    if (access == nullptr) return kNotSetValue;
    try {
        return EvaluatePhaseProperty(phase.PhaseType(), phase.Configuration(),
                                     const_cast<FlashPhase&>(phase).ResultCache(), P, T, id, phase.CompositionData(),
                                     slot, *access);
    } catch (...) {
        return kNotSetValue;
    }
}

}  // namespace

BisectionPHn::BisectionPHn(const FlashCreationContext* context, const std::string& name)
    : BisectionPHn(context, name, true)
{
}

BisectionPHn::BisectionPHn(const FlashCreationContext* context, const std::string& name, bool withBackup)
    : BasicFlashObject(context, name),
      low_(std::make_unique<FlashStatePoint>(1)),
      high_(std::make_unique<FlashStatePoint>(1)),
      guess_(std::make_unique<FlashStatePoint>(1))
{
    // A flash nested under its own name creates no helpers, which stops the chain of helpers
    // creating helpers. Such an instance has no PT helper to run, and Flash() then answers
    // kFlashHelperMissing.
    if (NameInAncestors(GetOwnName()) == 0) {
        if (withBackup) CreateHelperFlash(kBackupIndex, kBackupRequest);
        ptHelper_ = CreateHelperFlash(kPTHelperIndex, kPTKind);
    }
}

BisectionPHn::~BisectionPHn() = default;

int BisectionPHn::Prepare(FlashPkgAccess* access)
{
    const int result = BasicFlashObject::Prepare(access);
    // n_ is read only after the base call. The floor of 1 keeps the state points from being
    // resized to nothing.
    const int n = std::max(n_, 1);
    low_->Resize(n);
    high_->Resize(n);
    guess_->Resize(n);
    // Slots kept from evaluations with an earlier access must not be passed on with the new one,
    // so both lookups start over.
    enthalpySlot_ = -1;
    cpSlot_ = -1;
    return result;
}

// Slots count from 1 while the array counts from 0. The feed (slot 0) and slots out of range give
// 0.0 here, and writes to them are dropped in the setter.
double BisectionPHn::PhaseEnthalpy(int slot) const
{
    return slot >= 1 && slot <= kMaxSlotsAfterFeed ? phaseH_[slot - 1] : 0.0;
}

void BisectionPHn::SetPhaseEnthalpy(int slot, double h)
{
    if (slot >= 1 && slot <= kMaxSlotsAfterFeed) phaseH_[slot - 1] = h;
}

void BisectionPHn::SetCurrentFluid(FlashFluid* fluid)
{
    fluid_ = fluid;
    // feed_ has to follow fluid_, since the correction steps read pressure and temperature through
    // it.
    feed_ = fluid != nullptr ? fluid->Phase(FlashFluid::kFeed) : nullptr;
}

// Works on the bound fluid and refreshes phaseH_ as a side effect. Without a fluid H and Cp are 0
// and phaseH_ keeps its old contents.
void BisectionPHn::MixtureEnthalpy(double P, double T, double& H, double& Cp)
{
    H = 0.0;
    Cp = 0.0;
    if (fluid_ == nullptr) return;
    MixtureEnthalpy(pkgAccess_, *fluid_, P, T, phaseH_, H, Cp, enthalpySlot_, cpSlot_, debug_ ? logger_ : nullptr);
}

void BisectionPHn::MixtureEnthalpy(FlashPkgAccess* access, const FlashFluid& fluid, double P, double T,
                                   double* phaseH, double& H, double& Cp, int& enthalpySlot, int& cpSlot, Logger* log)
{
    H = 0.0;
    Cp = 0.0;
    const int last = std::min(fluid.PhaseCount() - 1, kMaxSlotsAfterFeed);
    const FlashPhase* solid = fluid.Phase(FlashFluid::kSolid);
    // The solid fraction refers to the whole mixture, the other fractions to the part without
    // solid. With s = 0.2, vapour 0.25 and liquid 0.75 the weights are 0.2, 0.8 * 0.25 = 0.2 and
    // 0.8 * 0.75 = 0.6, which add up to 1.
    const double s = solid != nullptr ? solid->Fraction() : 0.0;
    for (int k = 1; k <= last; ++k) {
        const FlashPhase* phase = fluid.Phase(k);
        double h = 0.0;
        double cp = 0.0;
        // Only slots in use are evaluated: with myEqmVLPhases = 2 these are slots 1 to 3. Later
        // slots get zero enthalpy and heat capacity.
        if (phase != nullptr && k < fluid.myEqmVLPhases + 2) {
            h = EvaluateSafely(access, *phase, P, T, kStdEnthalpy, enthalpySlot);
            cp = EvaluateSafely(access, *phase, P, T, kStdCp, cpSlot);
        }
        // The phase's own enthalpy is kept, not the weighted one, because the later steps multiply
        // it by changes of the fractions.
        phaseH[k - 1] = h;
        const double f = phase != nullptr ? phase->Fraction() : 0.0;
        const double weight = k == FlashFluid::kSolid ? s : (1.0 - s) * f;
        // A slot without an amount adds nothing, whatever its property values.
        if (weight != 0.0) {
            H += weight * h;
            Cp += weight * cp;
        }
        if (log != nullptr)
            Logger::Write("j = " + std::to_string(k) + ", Frac = " + Num(f) + ", H = " + Num(h), log, kLogDebug);
    }
    // Clears the tail so that no enthalpy of an earlier fluid with more slots survives. The max
    // covers a fluid without phases, where last is -1.
    for (int k = std::max(last, 0) + 1; k <= kMaxSlotsAfterFeed; ++k) phaseH[k - 1] = 0.0;
}

// Takes the phases from the bound fluid, so it must be called while the fluid still holds the PT
// result at T. The heat capacity is kept in spec2, where CompareBracketPhases() looks for it.
void BisectionPHn::StoreBracketPoint(FlashStatePoint& point, double T, double H, double Cp)
{
    point.temperature = T;
    if (fluid_ != nullptr) {
        StoreBracketValues(point, *fluid_, H, Cp);
        return;
    }
    point.enthalpy = H;
    point.spec2 = Cp;
    point.phaseCount = 0;
    for (int k = 1; k <= kMaxSlotsAfterFeed; ++k) point.SetFraction(k, 0.0);
}

void BisectionPHn::StoreBracketValues(FlashStatePoint& point, const FlashFluid& fluid, double H, double Cp)
{
    point.enthalpy = H;
    point.spec2 = Cp;
    point.phaseCount = fluid.myEqmVLPhases;
    const FlashPhase* solid = fluid.Phase(FlashFluid::kSolid);
    const double s = solid != nullptr ? solid->Fraction() : 0.0;
    for (int k = 1; k <= kMaxSlotsAfterFeed; ++k) {
        const FlashPhase* phase = fluid.Phase(k);
        const double f = phase != nullptr ? phase->Fraction() : 0.0;
        // Amounts are stored as shares of the whole mixture, the same basis as the weights in
        // MixtureEnthalpy(). Differences between two ends can therefore be multiplied by phase
        // enthalpies directly.
        point.SetFraction(k, k == FlashFluid::kSolid ? s : f * (1.0 - s));
    }
}

int BisectionPHn::CompareBracketPhases() const
{
    // One compound's H jumps at its saturation temperature, where the ends
    // hold other phases and the rules below bisect; ends of the same phase
    // bracket a smooth H, and bisection alone stops on a bracket of 2e-5 K
    // with H up to Cp times 1e-5 off.
    return CompareBracketPhases(*low_, *high_, 0);
}

// Gives 2 when the ends hold different phases, 1 when H is too uneven for a Newton step or
// singleCompound is 1, and 0 when H may be treated as smooth. Flash() bisects on any value but 0.
int BisectionPHn::CompareBracketPhases(const FlashStatePoint& lo, const FlashStatePoint& hi, int singleCompound)
{
    if (singleCompound == 1) return 1;
    if (lo.phaseCount != hi.phaseCount) return 2;
    for (int k = FlashFluid::kVapour; k <= kMaxSlotsAfterFeed; ++k) {
        const double a = lo.Fraction(k);
        const double b = hi.Fraction(k);
        if ((a > 0.0 && b == 0.0) || (a == 0.0 && b > 0.0)) return 2;
    }
    // Close ends with the same phases should have similar heat capacities. Values of 100 and 200
    // give a ratio of 2, outside 0.56 to 1.8, and so 1. A zero at the low end gives -1, which also
    // fails, and the negated test catches a NaN ratio.
    if (std::fabs(hi.temperature - lo.temperature) < 5.0) {
        const double ratio = lo.spec2 != 0.0 ? hi.spec2 / lo.spec2 : -1.0;
        if (!(ratio >= 0.56 && ratio <= 1.8)) return 1;
    }
    return 0;
}

// Estimates dH/dT for the Newton step. Wide brackets, or ends whose phase count differs from m,
// use the secant through the ends: 1000 at 300 K and 3000 at 310 K give 200. Narrow brackets with
// equal counts add the effect of phase amounts changing with temperature to cp.
double BisectionPHn::EffectiveHeatCapacity(double cp, int m) const
{
    const FlashStatePoint& lo = *low_;
    const FlashStatePoint& hi = *high_;
    double d = hi.temperature - lo.temperature;
    if (d >= 5.0 || m != lo.phaseCount || m != hi.phaseCount) {
        // The secant needs two evaluated ends at different temperatures; otherwise the plain cp
        // has to do.
        if (!IsSet(lo) || !IsSet(hi) || d == 0.0) return cp;
        return (hi.enthalpy - lo.enthalpy) / d;
    }
    // Keeps the division below from blowing up on an almost closed bracket.
    if (std::fabs(d) < 0.0001) d = 0.0001;
    double slope = cp;
    const int last = std::min(m + 1, kMaxSlotsAfterFeed);
    // Example over 1 K: vapour goes from 0.2 to 0.3 with h = 10000 and liquid from 0.8 to 0.7 with
    // h = -20000. The terms are 1000 and 2000, so 3000 is added to cp. phaseH_ must come from the
    // latest trial point.
    for (int k = 1; k <= last; ++k) slope += (hi.Fraction(k) - lo.Fraction(k)) / d * phaseH_[k - 1];
    return slope;
}

void BisectionPHn::FindVanishingPhaseBetweenBrackets(int& slot, int& partner) const
{
    FindVanishingPhaseBetweenBrackets(*low_, *high_, fluid_, slot, partner);
}

void BisectionPHn::FindVanishingPhaseBetweenBrackets(const FlashStatePoint& lo, const FlashStatePoint& hi,
                                                     const FlashFluid* fluid, int& slot, int& partner)
{
    // Equal slot and partner mean that no phase was found; the caller tests for exactly that.
    slot = FlashFluid::kVapour;
    partner = FlashFluid::kVapour;
    if (fluid == nullptr || fluid->PhaseCount() < 2) return;
    const int last = std::min(fluid->myEqmVLPhases + 1, kMaxSlotsAfterFeed);
    for (int k = 1; k <= last; ++k) {
        const double a = lo.Fraction(k);
        const double b = hi.Fraction(k);
        // A phase counts as vanishing only if it is absent at one end and above 0.01 at the other.
        // The loop goes on after a match, so the last such slot wins. Its partner is the vapour,
        // or the first liquid when the vapour itself vanishes.
        if ((a == 0.0 && b > 0.01) || (b == 0.0 && a > 0.01)) {
            slot = k;
            partner = k == FlashFluid::kVapour ? FlashFluid::kFirstLiquid : FlashFluid::kVapour;
        }
    }
}

// Closes the enthalpy gap left by the search at constant temperature, by moving an amount between
// the vanishing phase and its partner. A gap of 100 with phase enthalpies 20000 apart moves 0.005.
// Failure is reported through returnCode_, which the caller must set before and read after the
// call.
void BisectionPHn::CorrectPhaseFractions(double hSpec, double hMix)
{
    if (fluid_ == nullptr) return;
    if (std::fabs(hMix - hSpec) > 0.001) {
        int slot = FlashFluid::kVapour;
        int partner = FlashFluid::kVapour;
        FindVanishingPhaseBetweenBrackets(slot, partner);
        if (slot != partner) {
            FlashPhase* a = fluid_->Phase(slot);
            FlashPhase* b = fluid_->Phase(partner);
            const double den = PhaseEnthalpy(slot) - PhaseEnthalpy(partner);
            const double delta = den != 0.0 ? (hSpec - hMix) / den : kNotSetValue;
            const double moved = a != nullptr ? a->Fraction() + delta : kNotSetValue;
            // The negated range test also rejects a NaN. Nothing has been changed at this point,
            // so the fluid keeps the split of the last trial.
            if (a == nullptr || b == nullptr || !(moved >= 0.0 && moved <= 1.0)) {
                returnCode_ = kFlashInconsistent;
                return;
            }
            a->SetFraction(std::clamp(moved, 0.0, 1.0));
            b->SetFraction(std::clamp(b->Fraction() - delta, 0.0, 1.0));
            a->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
            b->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
            EventList().Add(kCorrectionEvent, delta, kNotSetValue);
        } else if (fluid_->myEqmVLPhases == 2 && std::fabs(low_->spec2 - high_->spec2) < 1.0 &&
                   high_->temperature - low_->temperature < 0.001 && IsSet(*low_) && IsSet(*high_) &&
                   high_->enthalpy != low_->enthalpy) {
            // Reached only with two fluid phases, a bracket under 0.001 K and nearly equal heat
            // capacities at its ends. The enthalpies of the ends differ, which keeps the
            // interpolation's divisor away from zero.
            SplitAtInterpolatedTemperature(hSpec, hMix);
        }
    }
    const int last = std::min(fluid_->PhaseCount() - 1, kMaxSlotsAfterFeed);
    // phaseH_ belongs to the split now in the fluid, because the interpolation above refreshes it
    // whether its result is kept or undone. The feed gets the requested enthalpy, not the summed
    // one.
    for (int k = 1; k <= last; ++k)
        if (FlashPhase* phase = fluid_->Phase(k)) phase->StoreCalculatedValue(kStdEnthalpy, phaseH_[k - 1], 1);
    if (feed_ != nullptr) feed_->StoreCalculatedValue(kStdEnthalpy, hSpec, 1);
}

// The ends hold alike phases a few 1e-5 K apart: H is linear in T between
// them, and the PT flash at the temperature interpolated on H meets it with
// fractions and compositions of one split. Fractions moved on the
// compositions of one end no longer hold the feed where x - y is small
// beside a steep vapour fraction (near a critical point: 9e-8 of vapour
// fraction on 0.14 of x - y left the feed 1.3e-8 off).
void BisectionPHn::SplitAtInterpolatedTemperature(double hSpec, double hMix)
{
    FlashPhase* vapour = fluid_->Phase(FlashFluid::kVapour);
    FlashPhase* liquid = fluid_->Phase(FlashFluid::kFirstLiquid);
    // Position of the requested enthalpy between the ends: 1000 and 1004 with 1001 requested give
    // 0.25, so T lies a quarter of the bracket above the low end.
    const double lambda = (hSpec - low_->enthalpy) / (high_->enthalpy - low_->enthalpy);
    // Vapour and first liquid must make up the whole fluid to within 0.0001; with a further phase
    // present the result of the search is left alone.
    if (ptHelper_ == nullptr || vapour == nullptr || liquid == nullptr || !(lambda >= 0.0 && lambda <= 1.0) ||
        std::fabs(vapour->Fraction() + liquid->Fraction() - 1.0) > 0.0001)
        return;
    const double P = feed_->Pressure();
    const double before = feed_->Temperature();
    const double old = vapour->Fraction();
    const double T = low_->temperature + lambda * (high_->temperature - low_->temperature);
    feed_->SetTemperature(T);
    double H = 0.0;
    double Cp = 0.0;
    const bool flashed = ptHelper_->Flash(*fluid_, 0) == kFlashOk;
    if (flashed) MixtureEnthalpy(P, T, H, Cp);
    // The new split is kept only if it comes closer to the requested enthalpy and shows the same
    // phases as one of the ends.
    if (flashed && std::fabs(H - hSpec) < std::fabs(hMix - hSpec) &&
        (HoldsPhasesOf(*low_, *fluid_) || HoldsPhasesOf(*high_, *fluid_))) {
        EventList().Add(kCorrectionEvent, old - vapour->Fraction(), kNotSetValue);
        return;
    }
    // Another split there: the end the search stopped on stands.
    feed_->SetTemperature(before);
    // The trial flash overwrote fluid and phaseH_, so both are computed again at the old
    // temperature before the caller stores the phase enthalpies.
    ptHelper_->Flash(*fluid_, 0);
    MixtureEnthalpy(P, before, H, Cp);
}

int BisectionPHn::CheckMassBalance(FlashFluid& fluid)
{
    const int code = returnCode_;
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (feed == nullptr || feed->CompoundCount() != 2) return code;
    const FlashPhase* solid = fluid.Phase(FlashFluid::kSolid);
    const double s = solid != nullptr ? solid->Fraction() : 0.0;
    double sum[2] = {0.0, 0.0};
    for (int k = 1; k < fluid.PhaseCount(); ++k) {
        const FlashPhase* phase = fluid.Phase(k);
        if (phase == nullptr || phase->CompoundCount() < 2 || !(phase->Fraction() > 0.0)) continue;
        const double f = k == FlashFluid::kSolid ? s : phase->Fraction() * (1.0 - s);
        for (int i = 0; i < 2; ++i) sum[i] += f * phase->Composition()[static_cast<size_t>(i)];
    }
    const std::vector<double>& z = feed->Composition();
    if (std::fabs(sum[0] - z[0]) <= 0.0001 && std::fabs(sum[1] - z[1]) <= 0.0001) return code;
    // The backup is tried only after a correction moved amounts. An imbalance without one, or
    // without a backup flash, is returned as inconsistent.
    if (EventList().FindLast(kCorrectionEvent) == nullptr || BackupFlash() == nullptr) return kFlashInconsistent;
    if (debug_) Logger::Write("*** Mass does not balance, try backup flash ***", logger_, kLogDebug);
    return RunBackup(fluid);
}

int BisectionPHn::RunBackup(FlashFluid& fluid)
{
    BasicFlashObject* backup = BackupFlash();
    // Without a backup the current returnCode_ is the answer, so callers set it first.
    if (backup == nullptr) return returnCode_;
    return RunWithLentLogLevel(backup, fluid, 1);
}

int BisectionPHn::Flash(FlashFluid& fluid, int initFlags)
{
    RecordSpecs(fluid);
    restoreFlag_ = initFlags;
    SaveInputFluidCopy(fluid);
    LogFluidState("Initial Condition", initFlags, fluid);
    SetCurrentFluid(&fluid);
    if (ptHelper_ == nullptr) {
        returnCode_ = kFlashHelperMissing;
        return returnCode_;
    }
    // The state points and the enthalpy array hold six slots after the feed.
    int code = CheckPhaseCapacity(fluid, kMaxSlotsAfterFeed + 1);
    if (code == kFlashOk) code = CheckFluid(fluid, 1, 1, 1, 0);
    if (code != kFlashOk) {
        returnCode_ = code;
        return code;
    }

    const double P = feed_->Pressure();
    // With an initial state the feed temperature is trusted and the bracket is sought in steps of
    // 10 K. Without one the search starts at 298 K and steps by 100 K.
    double t = initFlags != 0 ? feed_->Temperature() : 298.0;
    const double step = initFlags != 0 ? 10.0 : 100.0;
    const CachedPropValue* hRecord = feed_->Record(kStdEnthalpy);
    // The requested enthalpy must be read before ResetAllCachedValues() below, as it lives among
    // the feed's cached values.
    const double hSpec = hRecord != nullptr ? hRecord->GetDouble() : kNotSetValue;
    fluid.ResetAllCachedValues();
    if (debug_) {
        Logger::Write("P = " + Num(P) + ", T = " + Num(t) + ", Hspec = " + Num(hSpec) +
                          (initFlags == 1 ? ", Internal Init" : ", Init from internal Wilson's equation"),
                      logger_, kLogDebug);
        const AccessCompoundNames names(pkgAccess_, feed_->CompoundCount());
        LogComposition(&names, nullptr, feed_->CompositionData(), logger_, kLogDebug);
    }

    // The starting temperatures are wide limits, so an ordinary first trial passes the comparisons
    // with the ends and can replace one of them.
    ResetPointToTemperature(*low_, 5.0);
    ResetPointToTemperature(*high_, 1e10);
    ResetPointToTemperature(*guess_, t);
    std::fill(std::begin(phaseH_), std::end(phaseH_), 0.0);
    EventList().Clear();
    // A secondTolerance of 1e-10 gives a relative enthalpy tolerance of 1e-6.
    const double tau = 0.1 * std::sqrt(settings_->secondTolerance);
    const int limit = settings_->iterationLimit;
    int newtonCount = 0;
    int clamps = 0;
    int ptCode = kFlashOk;
    bool evaluated = false;
    // Stays true only if the loop runs through all its passes; each deliberate exit clears it, so
    // that the result is not reported as an iteration limit.
    bool exhausted = true;
    double H = hSpec;
    double Cp = 0.0;
    code = kFlashOk;

    for (int n = 0; n < limit; ++n) {
        // A failed PT flash is tried again at a shifted temperature, up to three attempts in all.
        // With both ends set t moves halfway to the farther one: between 300 and 340, t = 310
        // becomes 325. With one end it moves halfway to that, and with none there is nowhere to
        // go.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (debug_) Logger::Write("niter " + std::to_string(n) + ", tdegk = " + Num(t), logger_, kLogDebug);
            feed_->SetTemperature(t);
            ptCode = ptHelper_->Flash(fluid, 0);
            returnCode_ = ptCode;
            code = ptCode;
            if (ptCode == kFlashOk || attempt == 2) break;
            // The temperature stays put after the last attempt so that the
            // enthalpies below belong to the phases that attempt left.
            const bool lo = IsSet(*low_);
            const bool hi = IsSet(*high_);
            if (lo && hi)
                t = high_->temperature - t >= t - low_->temperature ? (t + high_->temperature) / 2.0
                                                                    : (t + low_->temperature) / 2.0;
            else if (lo)
                t = (t + low_->temperature) / 2.0;
            else if (hi)
                t = (t + high_->temperature) / 2.0;
            else
                break;
        }
        // Only a hard failure ends the search. After a softer code the phases the helper left are
        // still evaluated and used.
        if (IsHardFailure(ptCode)) {
            exhausted = false;
            break;
        }

        MixtureEnthalpy(P, t, H, Cp);
        evaluated = true;
        const double e = H - hSpec;
        const double mean = (std::fabs(H) + std::fabs(hSpec)) / 2.0;
        // Relative error on the mean magnitude; near zero enthalpy the absolute error takes its
        // place to avoid dividing by almost nothing.
        const double r = mean > 1e-9 ? std::fabs(e) / mean : std::fabs(e);
        if (debug_) {
            const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
            Logger::Write("*=*= " + std::to_string(n) + ", T = " + Num(t) + ", Fv = " +
                              Num(vapour != nullptr ? vapour->Fraction() : 0.0) + ", H = " + Num(H) + ", error = " + Num(e),
                          logger_, kLogDebug);
        }
        // The enthalpy error expressed in kelvin: 0.5 with Cp = 100 is 0.005 K. Convergence needs
        // this below 0.01 as well as a small relative error. A zero Cp gives 1000, which prevents
        // acceptance.
        const double w = Cp != 0.0 ? std::fabs(e / Cp) : 1000.0;
        if (r < tau && w < 0.01) {
            exhausted = false;
            break;
        }

        bool replacedLow = false;
        bool replacedHigh = false;
        // Enthalpy is taken to rise with temperature, so too little of it marks a low end. The
        // temperature test lets an end move inwards only.
        if (hSpec > H && t > low_->temperature) {
            StoreBracketPoint(*low_, t, H, Cp);
            replacedLow = true;
        } else if (H > hSpec && t < high_->temperature) {
            StoreBracketPoint(*high_, t, H, Cp);
            replacedHigh = true;
        }
        if (debug_)
            Logger::Write("Updated: tLow = " + Num(low_->temperature) + ", tHi = " + Num(high_->temperature) +
                              ", hLow = " + Num(low_->enthalpy) + ", hHi = " + Num(high_->enthalpy) + ", cpLow = " +
                              Num(low_->spec2) + ", cpHi = " + Num(high_->spec2) + ", Cp update count = " +
                              std::to_string(newtonCount),
                          logger_, kLogDebug);

        double next = t;
        // Until both ends exist the search walks by a fixed step, downwards first while the low
        // end is missing.
        if (!IsSet(*low_)) {
            next = t - step;
        } else if (!IsSet(*high_)) {
            next = t + step;
        } else {
            const double mid = (low_->temperature + high_->temperature) / 2.0;
            const int k = CompareBracketPhases();
            // From n = 21 on, a count of at least 5 Newton steps forces one bisection, so that
            // slow one-sided convergence cannot use up the remaining passes. The count then starts
            // again.
            if (k != 0 || (n >= 21 && newtonCount >= 5)) {
                newtonCount = 0;
                next = mid;
                if (debug_) Logger::Write("random bi-section", logger_, kLogDebug);
            } else {
                ++newtonCount;
                const double slope = EffectiveHeatCapacity(Cp, fluid.myEqmVLPhases);
                if (slope > 10.0 * Cp) {
                    // A slope far above Cp means that phase change dominates. The extra 5 lifts
                    // the count past the limit at once, so from n = 21 on the next pass bisects.
                    newtonCount += 5;
                    if (debug_)
                        Logger::Write("dHdT (" + Num(slope) + ") >> cp (" + Num(Cp) + "), use bi-section in next iter",
                                      logger_, kLogDebug);
                }
                // Newton step: t = 350 with e = 200 and slope = 100 gives 348.
                next = t - e / slope;
                // Also catches a vanishing or non-finite slope.
                if (!(next >= low_->temperature && next <= high_->temperature)) {
                    next = mid;
                    if (debug_) Logger::Write("restricted by T-low, T-high", logger_, kLogDebug);
                }
                // Having just replaced one end, a step landing within 0.01 K of the other would
                // nearly repeat a known point, so the middle is used.
                if ((replacedLow && std::fabs(next - high_->temperature) < 0.01) ||
                    (replacedHigh && std::fabs(next - low_->temperature) < 0.01)) {
                    next = mid;
                    if (debug_) Logger::Write("recycling T", logger_, kLogDebug);
                }
            }
        }

        guess_->temperature = t;
        guess_->enthalpy = H;
        t = next;
        bool stop = false;
        // The settings limit the temperature. The first overshoot is pulled back and tried at the
        // limit; the second one in the run, at either limit, ends the search as out of bounds.
        if (t < settings_->realA) {
            t = settings_->realA;
            stop = ++clamps >= 2;
        } else if (t > settings_->realB) {
            t = settings_->realB;
            stop = ++clamps >= 2;
        }
        if (stop) {
            code = kFlashOutOfBounds;
            returnCode_ = code;
            exhausted = false;
            break;
        }
        // Stopping needs at least as many phases in the fluid as at either end, so that the
        // vanishing phase is still there, with its enthalpy, for CorrectPhaseFractions().
        // Otherwise the loop goes on to a trial on the other side. The gap must be below 1, a
        // demand dropped from n = 100 on.
        if (std::fabs(low_->temperature - high_->temperature) < 0.00002 &&
            fluid.myEqmVLPhases >= std::max(low_->phaseCount, high_->phaseCount) && (std::fabs(e) < 1.0 || n >= 100)) {
            exhausted = false;
            break;
        }
    }

    // Without an evaluated point phaseH_ is all zeros and there is nothing to correct. The code
    // travels through returnCode_ because the correction may replace it.
    if (evaluated) {
        returnCode_ = code;
        CorrectPhaseFractions(hSpec, H);
        code = returnCode_;
    }
    if (code >= 0) {
        if (exhausted) code = kFlashIterationLimit;
        // CheckMassBalance() starts from returnCode_, so the code has to be stored before the
        // call.
        returnCode_ = code;
        code = CheckMassBalance(fluid);
    } else if (IsHardFailure(ptCode)) {
        SetErrorMessage("InnerLoop PT failed");
    }
    if (BackupFlash() != nullptr && code < 0) {
        if (debug_) Logger::Write("*** Max iteration reached, try backup flash ***", logger_, kLogDebug);
        returnCode_ = code;
        code = RunBackup(fluid);
    }
    if (code == kFlashUnstableAtPhaseLimit) {
        returnCode_ = code;
        return code;
    }
    return FinishFlash(code, fluid);
}

// Flashes both bracket ends again and sets each phase fraction by linear interpolation on
// enthalpy. Returns how many phases were copied from the low end, so 0 may mean either that
// nothing was done or that only fractions were changed.
int InterpolatePhaseFractionsOnEnthalpy(BisectionPHn& flash, double hSpec)
{
    FlashFluid* fluid = flash.CurrentFluid();
    BasicFlashObject* pt = flash.PTHelper();
    FlashPhase* feed = fluid != nullptr ? fluid->Phase(FlashFluid::kFeed) : nullptr;
    const double lowT = flash.Low().temperature;
    const double highT = flash.High().temperature;
    // The negated form also turns away a NaN bracket; a bracket wider than the tolerance is not
    // interpolated.
    if (!(std::fabs(highT - lowT) <= flash.BracketTemperatureTolerance())) return 0;
    if (pt == nullptr || feed == nullptr) return 0;
    const int last = std::min({FlashOptions().phaseSlotLimit - 1, fluid->PhaseCount() - 1,
                               BisectionPHn::kMaxSlotsAfterFeed});
    if (last < FlashFluid::kVapour) return 0;
    const double P = feed->Pressure();
    double fLow[BisectionPHn::kMaxSlotsAfterFeed + 1] = {};
    double fHigh[BisectionPHn::kMaxSlotsAfterFeed + 1] = {};
    std::vector<std::unique_ptr<FlashPhase>> copies(static_cast<size_t>(last) + 1);
    double hEnd[2] = {0.0, 0.0};
    // The low end goes first, so the fluid is left with the phases of the high end. Phases of the
    // low end survive only as the copies made here.
    for (int end = 0; end < 2; ++end) {
        const double T = end == 0 ? lowT : highT;
        feed->SetTemperature(T);
        if (BisectionPHn::IsHardFailure(pt->Flash(*fluid, 0))) return 0;
        double H = 0.0;
        double Cp = 0.0;
        flash.MixtureEnthalpy(P, T, H, Cp);
        hEnd[end] = H;
        for (int j = 1; j <= last; ++j) {
            FlashPhase* phase = fluid->Phase(j);
            const bool present = phase != nullptr && phase->IsPresent() && phase->Fraction() > 0.0;
            (end == 0 ? fLow : fHigh)[j] = present ? phase->Fraction() : 0.0;
            if (end == 0 && present) copies[static_cast<size_t>(j)] = std::make_unique<FlashPhase>(*phase);
        }
    }
    int applied = 0;
    // Strict comparisons put lambda between 0 and 1 and rule out a zero divisor.
    if (hEnd[0] < hSpec && hEnd[1] > hSpec) {
        const double lambda = (hSpec - hEnd[0]) / (hEnd[1] - hEnd[0]);
        // Each copy can be used once, as it is released after use; the slot that asks first gets
        // it. A differing compound count leaves the target as it is.
        auto take = [&](FlashPhase& target, int source) {
            std::unique_ptr<FlashPhase>& copy = copies[static_cast<size_t>(source)];
            if (!copy || copy->CompoundCount() != target.CompoundCount()) return;
            target.CopyFrom(*copy);
            copy.reset();
            ++applied;
        };
        int highest = 0;
        for (int j = FlashFluid::kVapour; j <= last; ++j) {
            FlashPhase* phase = fluid->Phase(j);
            if (phase == nullptr) continue;
            // A phase present only at the low end has no valid composition in the fluid after the
            // high-end flash and needs its copy back.
            const bool lowOnly = fLow[j] > 0.0 && !(fHigh[j] > 0.0);
            const bool neither = !(fLow[j] > 0.0) && !(fHigh[j] > 0.0);
            if (lowOnly) {
                take(*phase, j);
            } else if (neither && j >= 4 && fLow[j - 1] > 0.0) {
                take(*phase, j - 1);
            } else if (neither && j == FlashFluid::kFirstLiquid && last >= 4 && fLow[4] > 0.0) {
                take(*phase, 4);
            }
            // With end enthalpies 1000 and 1400 and 1100 requested, lambda is 0.25; a phase with
            // 0.4 at the low end and none at the high end gets 0.3.
            const double f = std::clamp((1.0 - lambda) * fLow[j] + lambda * fHigh[j], 0.0, 1.0);
            phase->SetFraction(f);
            phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
            if (f > 0.0) highest = j;
        }
        // The phase count is only raised, never lowered: a highest filled slot of 3 stands for 2
        // phases, as the solid slot is not counted.
        if (highest - 1 > fluid->myEqmVLPhases) fluid->myEqmVLPhases = highest - 1;
        feed->StoreCalculatedValue(kStdEnthalpy, hSpec, 1);
    }
    return applied;
}

TOV_REGISTER_FLASH_CLASS(BisectionPHn, BisectionPHn::kClassId);
