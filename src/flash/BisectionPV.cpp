/*
 * Searches temperature at fixed pressure until the value returned by EvaluateAt meets target_,
 * whose magnitude is treated as a fraction and whose sign is reversed for the retrograde search.
 * Flash brackets the solution with BracketT, then evaluates a trial temperature, tests it for
 * convergence, asks NextTemperature for the following one and hands the point to UpdateBracketsT.
 * Both bracket ends, the guess, target_ and returnCode_ are shared between these steps, so
 * BeginRun must succeed first and returnCode_ must be read right after each evaluation.
 */
#include <algorithm>
#include <cmath>

#include "flash/AccessCompoundNames.h"
#include "flash/BisectionFlash.h"
#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "foundation/SafeDivide.h"
#include "properties/framework/FlashPkgAccess.h"

namespace {

constexpr int kEnvelopeHelperIndex = 1;
constexpr const char* kEnvelopeName = "FlashEnvelop";

}  // namespace

BisectionPV::BisectionPV(const FlashCreationContext* context, const std::string& name) : BisectionFlash(context, name)
{
    // Without the ancestor test, flashes that create one another as helpers could nest without
    // end.
    if (NameInAncestors(kEnvelopeName) == 0 && NameInAncestors(GetOwnName()) == 0)
        envelope_ = CreateHelperFlash(kEnvelopeHelperIndex, kEnvelopeKind);
    direction_ = 1;
}

BisectionPV::~BisectionPV() = default;

double BisectionPV::NextTemperature(double t, double v) const
{
    const BisectionPoint& lo = *lower_;
    const BisectionPoint& hi = *upper_;
    const BisectionPoint& g = *guess_;
    // The secant needs a value away from 0 and 1, where it can stay flat as temperature changes,
    // and v must differ from the guess's value or the division fails.
    if (std::fabs(v) > eps_ && std::fabs(v) < 1.0 - eps_ && g.temperature > lo.temperature && v != g.value) {
        const double secant = t - (v - target_) * (t - g.temperature) / (v - g.value);
        if (secant > lo.temperature && secant < hi.temperature) return secant;
    }
    // The value is taken to rise with temperature, so a value at or below the target moves towards
    // the upper end.
    const double e = v <= target_ ? hi.temperature : lo.temperature;
    const double a = std::fabs(lo.value);
    const double b = std::fabs(hi.value);
    // Averages the interpolated temperature with the bisection step. With ends 300 (0.2) and 320
    // (0.6), target 0.3, t = 312 and v = 0.4, interpolation gives 305, bisection towards 300 gives
    // 306, and the result is 305.5.
    if (a > 0.0 && a < 1.0 && b > 0.0 && b < 1.0 && a != b)
        return ((lo.temperature + (a - std::fabs(target_)) * (hi.temperature - lo.temperature) / (a - b)) +
                (t + e) / 2.0) /
               2.0;
    return (t + e) / 2.0;
}

int BisectionPV::Flash(FlashFluid& fluid, int initFlags)
{
    int code = BeginRun(fluid, 1, 0);
    if (code != kFlashOk) return code;
    // A bracketing failure clears the switch for the rest of this run only.
    RetrogradeSwitchGuard guard(*settings_);
    if (initFlags == 0) T_ = 300.0;
    fluid.ResetAllCachedValues();
    if (debug_) {
        Logger::Write("P = " + Num(P_) + ", T = " + Num(T_) +
                          (initFlags == 1 ? ", Init from User K-value" : ", Init from internal Wilson's equation"),
                      logger_, kLogDebug);
        const AccessCompoundNames names(pkgAccess_, feed_->CompoundCount());
        LogComposition(&names, nullptr, feed_->CompositionData(), logger_, kLogDebug);
    }

    const int single = SingleCompoundIndex(*feed_);
    double Tc = 0.0;
    double Pc = 0.0;
    // Above its critical pressure a single compound has no vapour-liquid split, so no temperature
    // can meet a fraction.
    if (single >= 0 && pkgAccess_ != nullptr && pkgAccess_->GetCriticalTP(single, Tc, Pc) && Pc < P_) {
        returnCode_ = kFlashFailed;
        return returnCode_;
    }

    const bool small = std::fabs(target_) < 0.5;
    const bool retroAtStart = guard.Saved() != 0;
    const double s = small && retroAtStart ? 0.0 : 1.0;
    // The first bracketing runs with the retrograde switch off; its bracket is also the fallback
    // if the retrograde one fails.
    settings_->integerA = 0;
    const double t0 = T_;
    // The second direction is tried only when the first returns 0.
    if (BracketT(t0, 1) == 0 && BracketT(t0, -1) == 0) {
        T_ = t0;
        EvaluateAt(P_, T_);
        // Set after EvaluateAt, which leaves its own code in returnCode_.
        returnCode_ = kFlashInitFailed;
        return returnCode_;
    }
    settings_->integerA = guard.Saved();
    if (retroAtStart) {
        const BisectionPoint savedLower = *lower_;
        const BisectionPoint savedUpper = *upper_;
        target_ = -target_;
        double t = 0.0;
        // The retrograde bracket starts with both ends on one point of the first bracket: the
        // upper for a small target, the lower otherwise.
        if (small) {
            *lower_ = *upper_;
            t = upper_->temperature;
        } else {
            *upper_ = *lower_;
            t = lower_->temperature;
        }
        if (BracketT(t, 1) == 0 && BracketT(t, -1) == 0) {
            *lower_ = savedLower;
            *upper_ = savedUpper;
            // Target sign, bracket and switch go back together, since the main loop reads all
            // three as one consistent case.
            target_ = -target_;
            settings_->integerA = 0;
        }
    }
    const bool retro = Retrograde();

    // Starts halfway between the guess and the end on the target's side: guess 310 with value 0.7,
    // target 0.5 and lower end 300 give 305.
    if (guess_->temperature > 0.0)
        T_ = (guess_->temperature + (target_ < guess_->value ? lower_->temperature : upper_->temperature)) / 2.0;
    else
        T_ = (lower_->temperature + upper_->temperature) / 2.0;
    if (debug_) Logger::Write("\n*****Main Iteration*****", logger_, kLogDebug);

    const int limit = settings_->iterationLimit;
    int failures = 0;
    int subSteps = 0;
    int minus2 = 0;
    bool failureExit = false;
    bool stopped = false;
    code = kFlashOk;
    int iter = 0;
    for (; iter < limit; ++iter) {
        double v = EvaluateAt(P_, T_);
        code = returnCode_;
        if (!retro) {
            // With s = 1, a 0 found while the lower end is split counts as 1, so that the point
            // falls on the high side of the target.
            if (v == 1.0 - s && lower_->value > 0.0001 && lower_->value < 0.9999) v = s;
        } else if (v == -1.0) {
            v = s;
        } else if (v == 0.0 && !small) {
            v = -s;
        }
        const int phases = fluid.myEqmVLPhases;
        const int present = CountPresentPhases(phases);
        const double w = std::fabs(upper_->temperature - lower_->temperature);
        const double mean = (std::fabs(upper_->temperature) + std::fabs(lower_->temperature)) / 2.0;
        // For a mean near zero the huge factor replaces the division, so only a practically closed
        // bracket passes the relative tests.
        const double r = mean > kTinyNumber ? w / mean : w * std::exp(150.0);
        if (debug_)
            Logger::Write("Iter " + std::to_string(iter) + " : " + std::to_string(phases) + " phase, fv-vspec = " +
                              Num(v - target_) + ", Thigh-Tlow = " + Num(upper_->temperature - lower_->temperature),
                          logger_, kLogDebug);
        bool skipTests = false;
        // Two such results in a row skip the convergence tests; the third is tested and restarts
        // the count.
        if (code == kFlashUnstableAtPhaseLimit && minus2 < 2) {
            ++minus2;
            skipTests = true;
        } else {
            minus2 = 0;
        }
        if (!skipTests) {
            const double miss = std::fabs(v - target_);
            if (miss < eps_) {
                stopped = true;
                break;
            }
            // A narrow bracket ends the search only at a point with at least as many phases as
            // either end, so a phase is not lost at convergence.
            if (w < 0.0001 && present >= std::max(lower_->present, upper_->present) &&
                phases >= std::max(lower_->phaseCount, upper_->phaseCount) && code >= 0) {
                // The left side is the distance of the target's magnitude from the nearer of 0 and
                // 1, 0.02 for 0.98; close to those limits the looser tolerance is 5 eps_ instead
                // of 100 eps_.
                const double u = 0.5 - std::fabs(0.5 - std::fabs(target_)) <= 100.0 * eps_ ? 5.0 : 100.0;
                // At 300 K a width of 0.0001 is already about 3e-7 relative, so there the second
                // alternative is decided by the miss.
                if (r < 1e-9 || (r < 1e-5 && miss < eps_ * u)) {
                    if (IsTrivialSolution(fluid) == 1) {
                        if (debug_)
                            Logger::Write("\n ***Converged to the trivial solution, restore to the lower bound***",
                                          logger_, kLogDebug);
                        T_ = lower_->temperature;
                        v = EvaluateAt(P_, T_);
                        code = returnCode_;
                    }
                    code = RetrogradeMiss(code, v, initFlags != 0, retroAtStart);
                    stopped = true;
                    break;
                }
            }
        }
        if (code >= 0) {
            // The step is computed before UpdateBracketsT, from the ends and guess that precede
            // this point.
            const double next = NextTemperature(T_, v);
            UpdateBracketsT(present, phases, P_, T_, v);
            subSteps = 0;
            T_ = next;
        } else {
            ++failures;
            // failures counts over the whole run, subSteps only failures in a row.
            if (failures > 50 || subSteps >= 10) {
                failureExit = true;
                break;
            }
            // Scans the bracket in tenths after failures: between 300 and 310 it tries 301, 302
            // and so on up to 310, and the next failure gives up.
            T_ = lower_->temperature + (subSteps + 1) * (upper_->temperature - lower_->temperature) / 10.0;
            ++subSteps;
        }
    }
    if (failureExit) {
        stopped = true;
        // After giving up, an end is accepted only if the bracket is below 0.01 wide; otherwise
        // the failing code stands.
        if (std::fabs(upper_->temperature - lower_->temperature) < 0.01) {
            bool useUpper = true;
            if (lower_->present == upper_->present) {
                useUpper = std::fabs(upper_->value - target_) <= std::fabs(lower_->value - target_);
                if (debug_)
                    Logger::Write(std::string("\n ***Boundaries converged but flash failures adjacent to solution, "
                                              "restore ") +
                                      (useUpper ? "upper" : "lower") + " bound which is closer to specification***",
                                  logger_, kLogDebug);
            } else {
                useUpper = upper_->present >= lower_->present;
                if (debug_)
                    Logger::Write(std::string("\n ***Boundaries converged but flash failures adjacent to solution, "
                                              "restore ") +
                                      (useUpper ? "upper" : "lower") + " bound with greater number of phases***",
                                  logger_, kLogDebug);
            }
            T_ = useUpper ? upper_->temperature : lower_->temperature;
            // Flashes again at the chosen end so that the fluid and the code belong to that
            // temperature.
            EvaluateAt(P_, T_);
            code = returnCode_;
        }
    }
    return FinishSearch(code, !stopped && iter >= limit);
}

void BisectionPV::AdjustToSpec()
{
    BisectionFlash::AdjustToSpec();
    const int i = adjustedPhase_;
    if (i < 0 || lower_->phaseCount < 3) return;
    if (!(std::fabs(upper_->temperature - lower_->temperature) < 0.0001)) return;
    const double b = upper_->Fraction(0);
    // Detects a jump across a closed bracket: with lower fractions 0.2 in slot 0 and 0.6 in slot
    // i, an upper slot 0 of 0.6 means the amount changed slots, and the run reports no solution.
    if (std::fabs(b - lower_->Fraction(i)) <= 0.0001 && std::fabs(b - lower_->Fraction(0)) > 0.001 && b > 0.0001 &&
        b < 0.9999)
        returnCode_ = kFlashNoSolution;
}

TOV_REGISTER_FLASH_CLASS(BisectionPV, BisectionPV::kClassId);
