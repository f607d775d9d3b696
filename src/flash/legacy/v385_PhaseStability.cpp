/*
 * Decides whether a fluid would split by trying a series of trial phases. For each starting guess
 * the logarithms of the trial mole numbers are iterated towards a stationary point of the
 * tangent-plane distance, and their sum then gives the verdict. An unstable verdict must also
 * survive a comparison with the phases already present and a check of the trial's Gibbs root. The
 * first guess that passes ends the search and leaves its result in the caller's trial phase, which
 * serves as the working storage throughout.
 */
#include "flash/legacy/v385_PhaseStability.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashFluid.h"
#include "flash/legacy/v385_BasicFlashObject.h"
#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"

namespace {

constexpr double kIdenticalTolerance = 0.005;

Logger* StabilityLogger()
{
    static Logger* logger = Logger::GetOrCreate(kFlashLogger, "kyrthermo.PhaseStability");
    return logger;
}

// The generation's own margin on the sum of the trial mole numbers.
constexpr double kLegacyInstabilityMargin = 0.0003;

}  // namespace

// The base constructor already made the own settings record (Allocate with -1).
v385_PhaseStability::v385_PhaseStability() : PhaseStability(StabilityLogger())
{
    Settings().InstabilityTolerance = kLegacyInstabilityMargin;
}

int v385_PhaseStability::FindIdenticalPhase(const FlashPhase& trial, const FlashFluid& fluid, double tolerance) const
{
    const int last = fluid.myEqmVLPhases + 1;
    // Slots are scanned upwards from the vapour, so the lowest matching slot is returned. A phase
    // with a zero or NaN fraction is passed over, as its stored composition does not describe a
    // present phase.
    for (int s = FlashFluid::kVapour; s <= last; ++s) {
        const FlashPhase* phase = fluid.Phase(s);
        if (phase == nullptr || phase->PhaseType() != trial.PhaseType() || !(phase->Fraction() > 0.0) ||
            phase->CompoundCount() != trial.CompoundCount())
            continue;
        if (RmsCompositionDifference(nullptr, phase->CompositionData(), trial.CompositionData(),
                                     trial.CompoundCount(), nullptr, 0.0) < tolerance)
            return s;
    }
    return -1;
}

int v385_PhaseStability::TestStabilityAccelerated(FlashPkgAccess& access, FlashFluid& fluid, FlashPhase& trial, int)
{
    if (settings_->Enabled == 0) return kStable;
    // Sizes, state, the key-compound shortcut and the choice of the tested phase.
    int status = kStatusStable;
    // When Prepare declines, status keeps its initial value and the fluid is reported stable
    // without any trial.
    if (Prepare(access, fluid, trial, nullptr)) {
        const StabTestSettings& s = *settings_;
        const bool debug = Debug();
        const bool liquidsFull = liquidCount_ >= s.MaxLiquids;
        double* Y = trial.CompositionData();
        const double* w = referenceComposition_;
        for (int m = 0; m <= n_ + 3; ++m) {
            if (!InitialGuess(m)) continue;
            const int type = trial.PhaseType();
            if (debug) {
                LogVectorDebug("Stability Initial Guess", Y);
                LogDebug(type == FlashPhase::kTypeVapour ? "Searching for Vapour" : "Searching for Liquid");
            }
            // Leaving here keeps status from before this guess. That is always stable, because an
            // unstable verdict either breaks out of the loop or is reset at its end.
            if (type == FlashPhase::kTypeLiquid && liquidsFull) {
                if (debug) LogDebug(tov::CFormat("Skip as liq count = %d; max allowable liqs = %d", liquidCount_, s.MaxLiquids));
                continue;
            }
            status = kUndetermined;
            bool stop = false;
            int k = 0;
            int counter = 0;
            double S = 0.0;
            double lambda = 1.0;
            double rDev = 0.0;
            double sumY = 0.0;
            while (k < s.MaxIterations && !stop) {
                const double* lnPhi = access.CalcLnFugCoef(type, trial.ResultCache(), P_, T_, trial.Configuration(), Y);
                // Without fugacity coefficients this guess cannot be judged; setting the status
                // here also bypasses the sumY verdict below.
                if (lnPhi == nullptr) {
                    status = kStatusStable;
                    break;
                }
                const double sPrev = S;
                S = 0.0;
                double g = 0.0;
                // The counter is zero once per cycle, which forces a plain step. With a start of 3
                // and a cycle of 3, iterations 3 and 4 are accelerated and 5 is plain.
                if (k >= s.AccelerationStart) {
                    ++counter;
                    if (counter == s.AccelerationCycle) counter = 0;
                }
                const bool accelerated = counter > 0;
                for (int i = 0; i < n_; ++i) {
                    if (Present(i)) {
                        // The residual of the stationarity condition ln Y + ln phi = d, which is
                        // zero at a solution.
                        const double ri = lnW_[i] + lnPhi[i] - d_[i];
                        // Needs the previous residual, so it must come before r_[i] is
                        // overwritten.
                        if (accelerated) g -= (ri - r_[i]) * r_[i];
                        r_[i] = ri;
                        S += ri * ri;
                    } else {
                        r_[i] = 0.0;
                    }
                }
                if (accelerated && g != 0.0) {
                    // Estimates the step from how fast the residuals shrink. If a unit step halved
                    // a single residual from 1 to 0.5, sPrev is 1 and g is 0.5, so lambda becomes
                    // 2, which solves a linear problem in one move. A negative estimate is dropped
                    // for a plain step and restarts the cycle.
                    lambda = lambda * sPrev / g;
                    if (lambda < 0.0) {
                        counter = 0;
                        lambda = 1.0;
                    }
                } else {
                    lambda = 1.0;
                }
                const double step = std::min(lambda, s.MaxStep);
                double gStar = 1.0;
                double beta = 0.0;
                sumY = 0.0;
                for (int i = 0; i < n_; ++i) {
                    if (!Present(i)) continue;
                    // gStar and beta feed the trivial-solution test. They use lnW_ before its
                    // update so that it matches the residuals, and leave out compounds that are
                    // traces on either side.
                    if (w[i] > trace_ && Y[i] > trace_) {
                        const double E = BoundedExp(lnW_[i]);
                        gStar += E * (r_[i] - 1.0);
                        beta += (E - w[i]) * r_[i];
                    }
                    lnW_[i] -= r_[i] * step;
                    Y[i] = BoundedExp(lnW_[i]);
                    sumY += Y[i];
                }
                // Absent compounds were not updated or summed but are still divided, so one that
                // began as the pure trial can remain above 0.999 and ends this guess.
                for (int i = 0; i < n_; ++i) {
                    Y[i] /= sumY;
                    if (Y[i] > 0.999 && !Present(i)) {
                        stop = true;
                        status = kStatusStable;
                        if (debug) LogDebug("Converged to phase with non-existing pure compound, assume stable and quit");
                    }
                }
                const double rPrev = rDev;
                // The ratio 2 gStar / beta tends to 1 as the trial approaches the tested phase.
                // For gStar 0.011 and beta 0.02 it is 1.1, so rDev is 0.1. A vanishing beta counts
                // as having arrived.
                rDev = std::fabs(beta) > 1e-12 ? std::fabs(2.0 * gStar / beta - 1.0) : 0.0;
                if (debug) {
                    LogDebug(tov::CFormat("iter %d", k));
                    LogVectorDebug("Stability Function Residuals", r_.data());
                    LogDebug(tov::CFormat("Acceleration counter %d, acceleration step %g", counter, lambda));
                    LogDebug(tov::CFormat("res=%g, gStar=%g, beta=%g, sumy=%g, r=%g", S, gStar, beta, sumY, rDev));
                    LogVectorDebug("Updated primary var.", lnW_.data());
                    LogVectorDebug("Updated normalized Y", Y);
                }
                if (S < s.ResidualTolerance) stop = true;
                // Requires rDev to be falling as well as small. It cannot fire on the first pass,
                // where rPrev is 0, and it overrides a convergence found just above.
                if (k >= s.MinTrivialIterations && rDev < 0.2 && rDev < rPrev) {
                    stop = true;
                    status = kStatusStable;
                    if (debug) LogDebug("Approaching Trivial, converged, assumes stable");
                }
                // Counts completed passes, so a stop on the last allowed pass also leaves k at
                // MaxIterations and must be confirmed by the distance.
                ++k;
            }
            if (status == kUndetermined) {
                if (debug) LogDebug("Undetermined status");
                // With the constructor's margin of 0.0003, a sum of 1.0005 is unstable and 1.0002
                // is stable.
                status = sumY > 1.0 + s.InstabilityTolerance ? kStatusUnstable : kStatusStable;
            }
            if (status == kStatusUnstable) {
                const int identical = FindIdenticalPhase(trial, fluid, kIdenticalTolerance);
                if (identical >= 0) {
                    if (debug) LogDebug(tov::CFormat("Discard unstable phase as it is identical to phase %d", identical));
                    status = kStatusStable;
                } else if (LowerGibbsRoot(trial, access, logger_) == 0) {
                    if (debug) LogDebug("Discard unstable phase as it is not in its most stable state");
                    status = kStatusStable;
                }
            }
            if (debug) LogDebug(status == kStatusUnstable ? "system is UNSTABLE" : "system is Stable");
            if (status != kStatusUnstable) continue;
            // An unstable verdict after every allowed iteration needs the distance to confirm it.
            if (k < s.MaxIterations ||
                TangentPlaneDistance(Y, type, trial.Configuration(), P_, T_) < -s.InstabilityTolerance)
                break;
            status = kStatusStable;
        }
    }
    // Drops the references to this call's phases, so that none outlives the call.
    trial_ = nullptr;
    referenceComposition_ = nullptr;
    referenceSlot_ = kNoSlot;
    return status == kStatusUnstable ? kUnstable : kStable;
}
