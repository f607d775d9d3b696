/*
 * Solves for the pressure at which an inner PT flash at fixed temperature gives the wanted vapour
 * fraction. Flash first has BracketP walk the pressure until the base class holds a point on each
 * side of the target, then repeats EvaluateAt, NextPressure and UpdateBracketsP until the miss or
 * the bracket is small enough. The steps share P_, target_ and the lower_, upper_ and guess_
 * points, so their order matters. In retrograde mode, values and target are negative.
 */
#include <algorithm>
#include <cmath>

#include "flash/BisectionFlash.h"
#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"

BisectionTV::BisectionTV(const FlashCreationContext* context, const std::string& name) : BisectionFlash(context, name)
{
    direction_ = -1;
}

BisectionTV::~BisectionTV() = default;

// Walks P_ away from p0 until the bracket has both ends; returns 1 then and 0 otherwise. The sign
// picks which way the first step goes, so a caller can retry the other way. P_ and the bracket
// points stay changed after a failure.
int BisectionTV::BracketP(double p0, int sign)
{
    P_ = p0;
    double firstTwoPhaseP = -1.0;
    int clamps = 0;
    int result = 0;
    const bool retro = Retrograde();
    if (!retro) {
        UnsetLowerP();
    } else {
        // A retrograde bracket needs a lower end first: a pressure where the magnitude does not
        // fall over the next 0.5 and is no larger than the target's. When the magnitude is too
        // large the pressure drops by about 7 percent, otherwise it rises by about 10.5 percent.
        bool found = false;
        for (int i = 0; i < kBracketSteps && !found; ++i) {
            if (debug_) Logger::Write("\n[BracketP] retrograde iter " + std::to_string(i), logger_, kLogDebug);
            double a = EvaluateAt(P_, T_);
            double b = EvaluateAt(P_ + 0.5, T_);
            if (a == 0.0) a = -1.0;
            if (b == 0.0) b = -1.0;
            if (std::fabs(a) <= std::fabs(b) && std::fabs(a) <= std::fabs(target_)) {
                lower_->pressure = P_;
                lower_->value = a;
                found = true;
            } else {
                P_ *= std::fabs(target_) < std::fabs(a) ? std::exp(-0.07) : std::exp(0.1);
            }
        }
        if (!found) return 0;
    }
    UnsetUpperP();
    guess_->pressure = -1.0;
    guess_->value = -1.0;
    double factor = 1.0;
    for (int i = 0; i < kBracketSteps; ++i) {
        if (debug_) Logger::Write("\n[BracketP] iter " + std::to_string(i), logger_, kLogDebug);
        double v = EvaluateAt(P_, T_);
        if (v > 0.0001 && v < 0.9999 && firstTwoPhaseP < 0.0) firstTwoPhaseP = P_;
        if (!retro) {
            // A single phase above a pressure that was already two-phase lies on the liquid side
            // even if it is reported as all vapour. With two phases at 300 and v = 1 at 600, v
            // becomes 0, so the point can serve as the upper end.
            if (v == 1.0 && firstTwoPhaseP > 0.0 && P_ > firstTwoPhaseP) v = 0.0;
        } else if (v == 0.0) {
            v = -1.0;
        }
        const bool isValue = v != kNotSetValue;
        if (isValue) {
            if ((!retro && v < 0.0) || (retro && v > 0.0)) break;
            UpdateBracketsP(CountPresentPhases(fluid_->myEqmVLPhases), fluid_->myEqmVLPhases, P_, T_, v);
        }
        if (i == 0) {
            // With sign 1, too much vapour doubles the pressure roughly (exp(0.7) is 2.01) and too
            // little halves it. Sign -1 reverses both, and retrograde steps are an eighth as long
            // in the logarithm. The factor is fixed on the first pass and kept for the whole walk.
            double x = (!isValue || v > target_) ? sign * 0.7 : sign * -0.7;
            if (retro && isValue) x /= 8.0;
            factor = std::exp(x);
            if (debug_) Logger::Write("Fixed step P multiplication factor =" + Num(factor), logger_, kLogDebug);
        } else if (isValue && BracketIsCompleteP() == 1) {
            result = 1;
            break;
        }
        double next = factor * P_;
        // Secant step in ln P, used only inside the two-phase region and when it points the same
        // way as the fixed step. With target 0.5, v = 0.8 at 100 and 0.6 at 200, the slope is
        // -0.289, d is 0.347 and the next pressure 283. A step never exceeds a factor of ten.
        if (isValue && std::fabs(v) > eps_ && std::fabs(v) < 1.0 - eps_ && guess_->pressure > 0.0) {
            const double a = std::log(P_);
            const double b = std::log(guess_->pressure);
            if (std::fabs(a - b) > 1e-14) {
                const double slope = (v - guess_->value) / (a - b);
                if (std::fabs(slope) > kTinyNumber) {
                    double d = -(v - target_) / slope;
                    if (std::fabs(d) > kLn10) d = Sign(d) * kLn10;
                    const double lf = factor < kTinyNumber ? -150.0 : std::log(factor);
                    if (Sign(d) == Sign(lf) && std::fabs(d) > kTinyNumber) {
                        next = std::exp(a + d);
                        if (std::fabs(next - P_) < 1e-14 * next) next = P_ * (1.0 + 1e-13 * Sign(d));
                        if (debug_)
                            Logger::Write("Over-ride the fixed step by the secant step, P(kPa) =" + Num(next), logger_,
                                          kLogDebug);
                    }
                }
            }
        }
        // Stored only after the secant step, which needs guess_ to be an earlier point than the
        // current one.
        if (isValue) StoreTwoPhaseGuess(fluid_->myEqmVLPhases, P_, T_, v);
        if (clamps > 3) break;
        // A step past a pressure limit goes halfway to that limit instead. After four such steps
        // the next trial is still evaluated, then the walk ends.
        if (next < settings_->realC) {
            next = (settings_->realC + P_) / 2.0;
            ++clamps;
        } else if (next > settings_->realD) {
            next = (settings_->realD + P_) / 2.0;
            ++clamps;
        }
        P_ = next;
    }
    return result;
}

// Proposes the next trial pressure from the bracket, the stored guess and the current point,
// without changing any of them.
double BisectionTV::NextPressure(double p, double v) const
{
    const BisectionPoint& lo = *lower_;
    const BisectionPoint& hi = *upper_;
    const BisectionPoint& g = *guess_;
    // The secant needs a guess below the bracket, and its result counts only if it falls strictly
    // inside the bracket.
    if (std::fabs(v) > eps_ && std::fabs(v) < 1.0 - eps_ && g.pressure > 0.0 && g.pressure < lo.pressure &&
        !Retrograde() && v != g.value) {
        const double secant = p - (v - target_) * (p - g.pressure) / (v - g.value);
        if (secant > lo.pressure && secant < hi.pressure) return secant;
    }
    // Too much vapour moves toward the upper end, too little toward the lower. If both ends are
    // two-phase, this midpoint is averaged with a linear interpolation: ends 100 (0.8) and 200
    // (0.2), target 0.5 and p = 120 with v = 0.7 give 150 and 160, hence 155.
    const double e = v > target_ ? hi.pressure : lo.pressure;
    const double a = std::fabs(lo.value);
    const double b = std::fabs(hi.value);
    if (a > 0.0 && a < 1.0 && b > 0.0 && b < 1.0 && a != b)
        return ((lo.pressure + (a - std::fabs(target_)) * (hi.pressure - lo.pressure) / (a - b)) + (p + e) / 2.0) /
               2.0;
    return (p + e) / 2.0;
}

int BisectionTV::Flash(FlashFluid& fluid, int initFlags)
{
    int code = BeginRun(fluid, 0, 1);
    if (code != kFlashOk) return code;
    RetrogradeSwitchGuard guard(*settings_);
    // Without initial values the search starts at 100 kPa; otherwise it starts from the current
    // P_.
    if (initFlags == 0) P_ = 100.0;
    fluid.ResetAllCachedValues();
    if (debug_)
        Logger::Write("P = " + Num(P_) + ", T = " + Num(T_) +
                          (initFlags == 1 ? ", Init from User K-value" : ", Init from internal Wilson's equation"),
                      logger_, kLogDebug);

    // A pure compound above its critical temperature has no vapour-liquid split at any pressure,
    // so the search ends before any trial.
    const int single = SingleCompoundIndex(*feed_);
    double Tc = 0.0;
    double Pc = 0.0;
    if (single >= 0 && pkgAccess_ != nullptr && pkgAccess_->GetCriticalTP(single, Tc, Pc) && Tc < T_) {
        returnCode_ = kFlashFailed;
        return returnCode_;
    }

    const bool retroAtStart = guard.Saved() != 0;
    settings_->integerA = 0;
    const double p0 = P_;
    // The second direction is tried only if the first fails, and again from p0 because P_ has
    // moved. If both fail, the flash is repeated at p0, and the return code is set afterwards
    // because EvaluateAt can change it.
    if (BracketP(p0, 1) == 0 && BracketP(p0, -1) == 0) {
        P_ = p0;
        EvaluateAt(P_, T_);
        returnCode_ = kFlashInitFailed;
        return returnCode_;
    }
    settings_->integerA = guard.Saved();
    // The ordinary bracket found above is the starting point for the retrograde one: its upper end
    // becomes the lower end and the target changes sign. If neither direction works, bracket,
    // target and switch are put back and the main loop solves the ordinary branch.
    if (retroAtStart) {
        const BisectionPoint savedLower = *lower_;
        const BisectionPoint savedUpper = *upper_;
        target_ = -target_;
        *lower_ = *upper_;
        const double p = upper_->pressure;
        if (BracketP(p, 1) == 0 && BracketP(p, -1) == 0) {
            *lower_ = savedLower;
            *upper_ = savedUpper;
            target_ = -target_;
            settings_->integerA = 0;
        }
    }
    const bool retro = Retrograde();

    // Starts halfway between the guess and the end on the target's side: guess 200 with value 0.6,
    // target 0.5 and upper end 300 give 250.
    if (guess_->pressure > 0.0)
        P_ = (guess_->pressure + (target_ > guess_->value ? lower_->pressure : upper_->pressure)) / 2.0;
    else
        P_ = (lower_->pressure + upper_->pressure) / 2.0;
    if (debug_) Logger::Write("\nMain Iteration ********************************\n", logger_, kLogDebug);

    const int limit = settings_->iterationLimit;
    bool stopped = false;
    code = kFlashOk;
    int n = 0;
    int failedRun = 0;
    for (; n < limit; ++n) {
        if (debug_) Logger::Write("\n[Main Loop] iter " + std::to_string(n), logger_, kLogDebug);
        double v = EvaluateAt(P_, T_);
        code = returnCode_;
        // Only failures in a row count; one usable value resets the run.
        failedRun = v == kNotSetValue ? failedRun + 1 : 0;
        if (failedRun >= kFailedRunLimit) {
            if (debug_) Logger::Write("PT flash failed " + std::to_string(failedRun) + " times in a row", logger_, kLogDebug);
            returnCode_ = code;
            return code;
        }
        if (!retro) {
            if (v == 1.0 && lower_->value > 0.0001 && lower_->value < 0.9999) v = 0.0;
        } else if (v == 0.0) {
            v = -1.0;
        }
        const int phases = fluid.myEqmVLPhases;
        const int present = CountPresentPhases(phases);
        if (debug_)
            Logger::Write(std::to_string(phases) + "-phase, fv-vspec = " + Num(v - target_) +
                              ", Phigh-Plow = " + Num(upper_->pressure - lower_->pressure),
                          logger_, kLogDebug);
        const double miss = std::fabs(v - target_);
        if (miss < eps_) {
            stopped = true;
            break;
        }
        const double w = std::fabs(lower_->pressure - upper_->pressure);
        // A narrow bracket ends the search only at a point with at least as many phases as either
        // end, so it does not settle on the side that has lost a phase.
        if (w < 0.005 && present >= std::max(lower_->present, upper_->present) &&
            phases >= std::max(lower_->phaseCount, upper_->phaseCount)) {
            const double mean = (std::fabs(upper_->pressure) + std::fabs(lower_->pressure)) / 2.0;
            const double r = mean > kTinyNumber ? w / mean : w * std::exp(150.0);
            // The tolerance is widened 100 times for ordinary targets but only 5 times for targets
            // within 100 eps_ of 0 or 1, where a larger miss could hide the phase boundary.
            const double u = 0.5 - std::fabs(0.5 - std::fabs(target_)) <= 100.0 * eps_ ? 5.0 : 100.0;
            // At this relative width, 1e-6 at a mean of 1000, no pressure step is left to gain, so
            // the search stops whatever the miss and RetrogradeMiss decides the code.
            if (r < 1e-9) {
                code = RetrogradeMiss(code, v, initFlags != 0, retroAtStart);
                stopped = true;
                break;
            }
            if (r < 1e-5 && miss < eps_ * u) {
                stopped = true;
                break;
            }
        }
        // Taken from the bracket as it stood before this point; updating first would change the
        // ends that NextPressure interpolates between.
        const double next = NextPressure(P_, v);
        UpdateBracketsP(present, phases, P_, T_, v);
        P_ = next;
    }
    return FinishSearch(code, !stopped && n >= limit);
}

TOV_REGISTER_FLASH_CLASS(BisectionTV, BisectionTV::kClassId);
