/*
 * Solves for the temperature at fixed pressure, or the pressure at fixed temperature, at which the
 * mixture enthalpy equals the value stored on the feed. Search drives both cases: it sets a trial
 * state on the feed, runs the helper PT flash, sums the phase enthalpies and makes the trial a new
 * bracket end. The next trial is a fixed step until both ends are set, then a Newton step or a
 * midpoint. AdjustToEnthalpy finally closes the remaining enthalpy gap by shifting phase
 * fractions. The bracket points, phase enthalpies and bound fluid are members shared by these
 * steps, so BindFluid must come before AdjustToEnthalpy.
 */
#include "flash/legacy/v385_BisectionPHn.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flash/AccessCompoundNames.h"
#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "foundation/SafeDivide.h"
#include "properties/framework/ObjPropVar.h"

TOV_REGISTER_FLASH_CLASS(v385_BisectionPHn, v385_BisectionPHn::kClassId);

namespace {


// A bracket end counts as found once it holds an enthalpy; its temperature or pressure alone may
// still be a placeholder.
bool IsSet(const FlashStatePoint& point) { return point.enthalpy != kNotSetValue; }

// The searched state variable of a point.
double& StateOf(FlashStatePoint& point, bool onPressure) { return onPressure ? point.pressure : point.temperature; }

void ResetPoint(FlashStatePoint& point, bool onPressure, double x)
{
    // The fractions stay as the last run left them.
    StateOf(point, onPressure) = x;
    point.enthalpy = kNotSetValue;
    point.spec2 = kNotSetValue;
}

}  // namespace

// With T = 300, error = 500 and cp = 100 the step gives 295. That is kept for a bracket of 290 to
// 310, but with lo = 296 it falls outside and the midpoint 303 is used.
double v385_BisectionPHn::NewtonTemperature(double T, double error, double cp, double lo, double hi, int replacedEnd,
                                            Logger* log)
{
    const double mid = (lo + hi) / 2.0;
    double next = T - SafeDivide(error, cp);
    // Written as a negated range test so that a NaN step also falls back to the midpoint.
    if (!(next >= lo && next <= hi)) {
        next = mid;
        if (log != nullptr) Logger::Write("restricted by T-low, T-high", log, kLogDebug);
    }
    // A step back onto the far end of the bracket would only repeat it.
    if ((replacedEnd < 0 && std::fabs(next - hi) < 0.01) || (replacedEnd > 0 && std::fabs(next - lo) < 0.01)) {
        next = mid;
        if (log != nullptr) Logger::Write("recycling T", log, kLogDebug);
    }
    return next;
}

// A temperature bracket 1e-5 K wide with an error of 50 stays open at iteration 20 and closes at
// iteration 100. Pressure ignores both iter and error.
bool v385_BisectionPHn::BracketIsClosed(bool onPressure, double lo, double hi, int iter, double error)
{
    const double width = std::fabs(lo - hi);
    if (onPressure) return width < 0.001;
    return width < 2e-5 && (iter >= 100 || std::fabs(error) < 1.0);
}

v385_BisectionPHn::v385_BisectionPHn(const FlashCreationContext* context, const std::string& name)
    : v385_BasicFlashObject(context, name),
      myLower(std::make_unique<FlashStatePoint>(1)),
      myUpper(std::make_unique<FlashStatePoint>(1)),
      myLastPoint(std::make_unique<FlashStatePoint>(1))
{
    // The creation may yield null, so each later use of the helper tests it, and Search returns
    // kFlashHelperMissing without it.
    myPTFlash = CreateFlashById(kPTClassId, this);
}

v385_BisectionPHn::~v385_BisectionPHn() { delete myPTFlash; }

int v385_BisectionPHn::Prepare(FlashPkgAccess* access)
{
    const int result = v385_BasicFlashObject::Prepare(access);
    if (myPTFlash != nullptr) myPTFlash->Prepare(access);
    // The slots go to MixtureEnthalpy together with the package access, so values from an earlier
    // access must not outlive Prepare.
    enthalpySlot_ = -1;
    cpSlot_ = -1;
    return result;
}

void v385_BisectionPHn::CopySettingsTo(const FlashSettings& source)
{
    v385_BasicFlashObject::CopySettingsTo(source);
    if (myPTFlash != nullptr) myPTFlash->CopySettingsTo(source);
}

void v385_BisectionPHn::LetSettingInInnerFlashes(int id, double value)
{
    v385_BasicFlashObject::LetSettingInInnerFlashes(id, value);
    if (myPTFlash != nullptr) myPTFlash->LetSettingFrom(id, value, settings_);
}

void v385_BisectionPHn::BindFluid(FlashFluid* fluid)
{
    myFluid = fluid;
    myFeed = fluid != nullptr ? fluid->Phase(FlashFluid::kFeed) : nullptr;
}

// Adds the enthalpy carried by phase change per kelvin. If over 2 K the vapour fraction goes from
// 0.2 to 0.3 and the liquid from 0.8 to 0.7, with phase enthalpies 10000 and -20000, the sum adds
// 0.05 * 10000 + 0.05 * 20000 = 1500 to cp.
double v385_BisectionPHn::EffectiveHeatCapacity(double cp, int n) const
{
    const double d = myUpper->temperature - myLower->temperature;
    // Ends with differing phase counts have no matching fractions to subtract, and a zero width
    // would divide by zero.
    if (d >= 5.0 || myLower->phaseCount != n || myUpper->phaseCount != n || d == 0.0) return cp;
    const int last = std::min(n + 1, kSlots);
    for (int j = 1; j <= last; ++j) {
        const double dF = myUpper->Fraction(j) - myLower->Fraction(j);
        if (dF != 0.0) cp += dF / d * myPhaseEnthalpy[j - 1];
    }
    return cp;
}

void v385_BisectionPHn::AdjustToEnthalpy(double hSpec, double hCalc, double threshold)
{
    if (myFluid == nullptr) return;
    if (std::fabs(hCalc - hSpec) > threshold) {
        // Both indices start on the same phase, so if no pair is found j equals k and no fraction
        // moves.
        int j = FlashFluid::kVapour;
        int k = FlashFluid::kVapour;
        BisectionPHn::FindVanishingPhaseBetweenBrackets(*myLower, *myUpper, myFluid, j, k);
        FlashPhase* a = myFluid->Phase(j);
        FlashPhase* b = myFluid->Phase(k);
        if (j != k && a != nullptr && b != nullptr) {
            // Moving c from phase k to phase j changes the mixture enthalpy by c * (Hj - Hk). For
            // a gap of 30 and phase enthalpies 10000 and -20000, c is 0.001.
            const double c = SafeDivide(hSpec - hCalc, PhaseEnthalpy(j) - PhaseEnthalpy(k));
            a->SetFraction(std::clamp(a->Fraction() + c, 0.0, 1.0));
            b->SetFraction(std::clamp(b->Fraction() - c, 0.0, 1.0));
            a->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
            b->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        }
    }
    const int last = std::min(myFluid->PhaseCount() - 1, kSlots);
    for (int j = 1; j <= last; ++j)
        if (FlashPhase* phase = myFluid->Phase(j)) phase->StoreCalculatedValue(kStdEnthalpy, myPhaseEnthalpy[j - 1], 1);
    // The feed receives the requested enthalpy, not the calculated one, even when no fraction was
    // moved.
    if (myFeed != nullptr) myFeed->StoreCalculatedValue(kStdEnthalpy, hSpec, 1);
}

int v385_BisectionPHn::Flash(FlashFluid& fluid, int initFlag) { return Search(fluid, initFlag, false); }

int v385_BisectionPHn::Search(FlashFluid& fluid, int initFlag, bool onPressure)
{
    RecordSpecs(fluid);
    if (!onPressure) {
        restoreFlag_ = initFlag;
        // The copy must be taken before the trials below overwrite the feed temperature.
        SaveInputFluidCopy(fluid);
        if (debug_) LogFluidState("Initial Condition", initFlag, fluid);
    }
    BindFluid(&fluid);
    trialCount_ = 0;
    if (myPTFlash == nullptr) {
        returnCode_ = kFlashHelperMissing;
        return returnCode_;
    }
    int code = CheckFluid(fluid, 1, 1, 0, 0);
    if (code == kFlashOk && myFeed == nullptr) code = kFlashInconsistent;
    if (code != kFlashOk) {
        returnCode_ = code;
        return code;
    }

    const FlashSettings& settings = Settings();
    const double P0 = myFeed->Pressure();
    const double T0 = myFeed->Temperature();
    const CachedPropValue* hRecord = myFeed->Record(kStdEnthalpy);
    // Read before ResetAllCachedValues below, since the target comes from a value record of the
    // feed.
    const double hSpec = hRecord != nullptr ? hRecord->GetDouble() : kNotSetValue;
    double x = onPressure ? P0 : T0;
    double step = 10.0;
    if (initFlag == 0) {
        x = onPressure ? 101.325 : 298.0;
        step = onPressure ? 50.0 : 100.0;
    }
    const double xMin = onPressure ? settings.realC : settings.realA;
    const double xMax = onPressure ? settings.realD : settings.realB;
    fluid.ResetAllCachedValues();
    if (debug_) {
        const bool internal = onPressure ? initFlag != 0 : initFlag == 1;
        Logger::Write("P = " + Num(onPressure ? x : P0) + ", T = " + Num(onPressure ? T0 : x) + ", Hspec = " +
                          Num(hSpec) + (onPressure ? " " : ", ") +
                          (internal ? "Internal Init" : "Init from internal Wilson's equation"),
                      logger_, kLogDebug);
        if (!onPressure) {
            const AccessCompoundNames names(pkgAccess_, myFeed->CompoundCount());
            LogComposition(&names, nullptr, myFeed->CompositionData(), logger_, kLogDebug);
        }
    }

    // The starting ends are placeholders with no enthalpy. They let the first trial pass the x >
    // lo and x < hi tests and keep the width too large to close the bracket early.
    ResetPoint(*myLower, onPressure, onPressure ? 0.05 : 5.0);
    ResetPoint(*myUpper, onPressure, 1e10);
    ResetPoint(*myLastPoint, onPressure, x);
    std::fill(std::begin(myPhaseEnthalpy), std::end(myPhaseEnthalpy), 0.0);
    // These are references into the points, so a replaced end shows at once in lo and hi.
    double& lo = StateOf(*myLower, onPressure);
    double& hi = StateOf(*myUpper, onPressure);
    const auto setState = [&](double value) {
        if (onPressure) {
            if (myFeed->Pressure() != value) myFeed->SetPressure(value);
        } else if (myFeed->Temperature() != value) {
            myFeed->SetTemperature(value);
        }
    };

    int outOfRange = 0;
    bool summed = false;
    bool exhausted = true;
    double hCalc = 0.0;
    const int limit = settings.iterationLimit;
    for (int iter = 0; iter < limit; ++iter) {
        // A failed PT flash is retried at a state nearer a known end, at most three flashes per
        // iteration. With both ends set, x moves towards the farther one: for 300, 310 and x = 303
        // it becomes 306.5. With no end set there is nothing to aim at and the retries stop.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (debug_)
                Logger::Write("niter " + std::to_string(iter) + (onPressure ? ", pkpa = " : ", tdegk = ") + Num(x),
                              logger_, kLogDebug);
            // Only the first kTrialLog states are kept, while the count goes on; failed attempts
            // are included.
            if (trialCount_ < kTrialLog) trials_[trialCount_] = x;
            ++trialCount_;
            setState(x);
            code = myPTFlash->Flash(fluid, 0);
            returnCode_ = code;
            if (code == kFlashOk) break;
            const bool loSet = IsSet(*myLower);
            const bool hiSet = IsSet(*myUpper);
            if (loSet && hiSet)
                x = hi - x >= x - lo ? (x + hi) / 2.0 : (x + lo) / 2.0;
            else if (loSet)
                x = (x + lo) / 2.0;
            else if (hiSet)
                x = (x + hi) / 2.0;
            else
                break;
        }
        const int n = fluid.myEqmVLPhases;
        // These two negative codes still leave a result whose enthalpy can guide the search; other
        // negative codes end it.
        if (code < 0 && code != kFlashUnstableAtPhaseLimit && code != kFlashIterationLimit) {
            exhausted = false;
            break;
        }

        const double P = onPressure ? x : P0;
        const double T = onPressure ? T0 : x;
        double cp = 0.0;
        BisectionPHn::MixtureEnthalpy(pkgAccess_, fluid, P, T, myPhaseEnthalpy, hCalc, cp, enthalpySlot_, cpSlot_,
                                      debug_ ? logger_ : nullptr);
        summed = true;
        const double error = hCalc - hSpec;
        const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
        const double v = vapour != nullptr ? vapour->Fraction() : 0.0;
        if (debug_)
            Logger::Write("*=*= " + std::to_string(iter) + (onPressure ? ", P = " : ", T = ") + Num(x) + ", Fv = " +
                              Num(v) + ", H = " + Num(hCalc) + ", error = " + Num(error),
                          logger_, kLogDebug);
        // This limit lies below both thresholds passed to AdjustToEnthalpy, so a converged run
        // leaves its fractions unshifted.
        if (std::fabs(error) < 0.0001) {
            exhausted = false;
            break;
        }

        FlashStatePoint* replaced = nullptr;
        // Enthalpy rises with temperature at fixed pressure, so a trial below the target becomes
        // the lower end. In the pressure search the sides are swapped, except for a lone liquid.
        // The tests against lo and hi let the bracket only shrink.
        if (!onPressure) {
            if (hCalc < hSpec && x > lo)
                replaced = myLower.get();
            else if (hCalc > hSpec && x < hi)
                replaced = myUpper.get();
        } else {
            int present = 0;
            for (int j = FlashFluid::kVapour; j < n + 2; ++j) {
                const FlashPhase* phase = fluid.Phase(j);
                if (phase != nullptr && phase->Fraction() > 0.0) ++present;
            }
            // A lone liquid's enthalpy rises with pressure: above the
            // requested enthalpy it is the upper end.
            if (hCalc > hSpec && x < hi && v == 0.0 && present == 1)
                replaced = myUpper.get();
            else if (hCalc > hSpec && x > lo)
                replaced = myLower.get();
            else if (hCalc < hSpec && x < hi)
                replaced = myUpper.get();
        }
        if (replaced != nullptr) {
            StateOf(*replaced, onPressure) = x;
            BisectionPHn::StoreBracketValues(*replaced, fluid, hCalc, cp);
            // EffectiveHeatCapacity compares this count with that of the current trial before it
            // uses the fractions.
            replaced->phaseCount = n;
        }
        if (debug_)
            Logger::Write("Updated: tLow = " + Num(lo) + ", tHi = " + Num(hi) + ", hLow = " + Num(myLower->enthalpy) +
                              ", hHi = " + Num(myUpper->enthalpy) + ", cpLow = " + Num(myLower->spec2) +
                              ", cpHi = " + Num(myUpper->spec2),
                          logger_, kLogDebug);

        double next;
        // The lower end is sought first, then the upper, with a constant step: from 298 with step
        // 100, a trial above the target is followed by 198.
        if (!IsSet(*myLower)) {
            next = x - step;
        } else if (!IsSet(*myUpper)) {
            next = x + step;
        } else {
            const double mid = (lo + hi) / 2.0;
            // The pressure search has no derivative to use, as cp is a temperature slope, so it
            // bisects. Temperature also bisects when the phases at the two ends are unlike.
            if (onPressure ||
                BisectionPHn::CompareBracketPhases(*myLower, *myUpper, IsSingleCompound(*myFeed)) != 0) {
                next = mid;
            } else {
                const int end = replaced == myLower.get() ? -1 : replaced == myUpper.get() ? 1 : 0;
                next = NewtonTemperature(x, error, EffectiveHeatCapacity(cp, n), lo, hi, end,
                                         debug_ ? logger_ : nullptr);
            }
        }

        StateOf(*myLastPoint, onPressure) = x;
        myLastPoint->enthalpy = hCalc;
        x = next;
        if (x < xMin || x > xMax) {
            x = std::clamp(x, xMin, xMax);
            // The first excursion is tried at the limit itself; the second ends the search. The
            // count is never reset, so the two need not be consecutive.
            if (++outOfRange >= 2) {
                code = kFlashOutOfBounds;
                exhausted = false;
                break;
            }
        }
        if (BracketIsClosed(onPressure, lo, hi, iter, error)) {
            exhausted = false;
            break;
        }
    }

    // Without any summed trial hCalc has no meaning, so the target is passed twice: the gap is
    // zero, no fraction moves, and only the enthalpies are written.
    if (summed)
        AdjustToEnthalpy(hSpec, hCalc, onPressure ? 0.01 : 0.001);
    else
        AdjustToEnthalpy(hSpec, hSpec, onPressure ? 0.01 : 0.001);
    // The flag survives only when the loop ran out of iterations; a negative code from the last PT
    // flash is kept instead.
    if (code >= 0 && exhausted) code = kFlashIterationLimit;
    // Stored again because the out-of-bounds and iteration-limit codes were set only in the local
    // variable.
    returnCode_ = code;
    // The pressure search leaves the fluid as its last PT flash wrote it.
    if (onPressure || code == kFlashUnstableAtPhaseLimit) return code;
    return FinishFlash(code, fluid);
}
