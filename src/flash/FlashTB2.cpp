/*
 * Finds the temperature at which a feed of given pressure and composition starts to boil, with
 * base-class steps that serve a dew search too when dew_ is set. StartRun checks and binds the
 * fluid, Prelude supplies a first temperature and vapour, and SolveSaturation then alternates
 * EvaluatePoint, a temperature step and UpdateK. The points prev_ and cur_ carry K-values and
 * slopes between iterations, and T_ is the temperature being moved. If the two phases come out
 * alike, Flash looks for a better starting region and solves once more.
 */
#include "flash/FlashTB2.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "foundation/SafeDivide.h"
#include "properties/framework/FlashPkgAccess.h"

namespace {

// Table A then table B, each row-major by previous type (0 .. 4) and current type (0 .. 3).
constexpr int kActions[40] = {
    0, 3, 0, 3, 3, 1, 3, 1, 0, 3, 0, 3, 3, 1, 3, 1, 0, 1, 0, 1,
    2, 3, 2, 3, 3, 0, 3, 0, 2, 3, 2, 3, 3, 0, 3, 0, 2, 0, 2, 0,
};

}  // namespace

// Returns the sum from before scaling: {1, 3} becomes {0.25, 0.75} and gives 4. A sum that is
// zero, negative or NaN leaves the vector unscaled.
double NormaliseFractions(double* v, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += v[i];
    if (sum > 0.0)
        for (int i = 0; i < n; ++i) v[i] /= sum;
    return sum;
}

namespace {

// The Raoult-law saturation temperature: f(T) is the bubble pressure sum z
// Psat, or with dew the dew pressure 1 / sum z / Psat, brought to P.
double EstimateRaoultTemperature(FlashPkgAccess* access, const FlashSettings& settings, int n, double P,
                                 const double* z, bool dew)
{
    constexpr double kStart = 300.0;
    double T = kStart;
    // The logarithm below needs a positive pressure; without one, or without data, the 300 K start
    // is the answer.
    if (access == nullptr || z == nullptr || !(P > 0.0)) return T;
    const double lnP = std::log(P);
    double Tprev = 0.0;
    double lnfPrev = 0.0;
    int boundEvents = 0;
    for (int round = 0; round < 20; ++round) {
        double f = 0.0;
        for (int i = 0; i < n; ++i) {
            if (!(z[i] > settings.compositionTolerance)) continue;
            const double Psat = access->VapourPressure(i, T);
            f += dew ? z[i] / Psat : z[i] * Psat;
        }
        // A zero sum is turned into f = 0, which ends the search below instead of dividing by
        // zero.
        if (dew) f = f > 0.0 ? 1.0 / f : 0.0;
        if (std::fabs(f - P) < 1.0) return T;
        if (!(f > 0.0)) return T;
        const double lnf = std::log(f);
        // The first round has no earlier point for a secant, so it moves 10 K down, from 300 to
        // 290.
        double next = T - 10.0;
        // Secant step on ln f against 1/T, in which vapour pressure curves are nearly straight, so
        // few rounds are needed.
        if (round > 0) next = 1.0 / (1.0 / T - SafeDivide((lnf - lnP) * (1.0 / T - 1.0 / Tprev), lnf - lnfPrev));
        // Limits a move to 50 K: from 300, a proposed 420 becomes 350. The negated test also
        // catches NaN, which then steps 50 K down.
        if (!(std::fabs(next - T) <= 50.0)) next = next > T ? T + 50.0 : T - 50.0;
        if (next < settings.realA || next > settings.realB) {
            // One overshoot is pulled back to the bound; a second, even in a later round, gives up
            // and returns the 300 K start.
            if (++boundEvents > 1) return kStart;
            next = next < settings.realA ? settings.realA : settings.realB;
        }
        Tprev = T;
        lnfPrev = lnf;
        T = next;
    }
    // After 20 rounds the latest temperature is returned although it has not met the pressure
    // test, as it is just a starting value.
    return T;
}

}  // namespace

double EstimateBubbleTemperature(FlashPkgAccess* access, const FlashSettings& settings, int n, double P,
                                 const double* z)
{
    return EstimateRaoultTemperature(access, settings, n, P, z, false);
}

double EstimateDewTemperature(FlashPkgAccess* access, const FlashSettings& settings, int n, double P, const double* z)
{
    return EstimateRaoultTemperature(access, settings, n, P, z, true);
}

// Returns what SolveSaturation does next: 0 keeps the computed step, 1 forces it down, 2 forces it
// up and 3 backtracks. Table A with previous type 1 and current type 2 reads index 6, which is 3.
// Types out of range give 0.
int SaturationStepAction(int previousType, int currentType, bool tableB, bool shiftFirstRow)
{
    if (previousType < 0 || previousType > 4 || currentType < 0 || currentType > 3) return 0;
    int index = (tableB ? 20 : 0) + 4 * previousType + currentType;
    // For previous type 0, current types 2 and 3 now read the first two entries of the next row, 3
    // and 0 in place of 2 and 3. Types 0 and 1 still get 2 and 3.
    if (tableB && shiftFirstRow && previousType == 0) index += 2;
    return kActions[index];
}

// The two points start with room for one compound, because the compound count is not used until
// Prepare resizes them.
SaturationTemperatureFlash::SaturationTemperatureFlash(const FlashCreationContext* context, const std::string& name,
                                                       bool dew)
    : BasicFlashObject(context, name),
      prev_(std::make_unique<SaturationPoint>(1)),
      cur_(std::make_unique<SaturationPoint>(1)),
      dew_(dew)
{
    EnsureStabilityTest();
    CreateStabTestSpec();
}

int SaturationTemperatureFlash::Prepare(FlashPkgAccess* access)
{
    const int result = BasicFlashObject::Prepare(access);
    if (result == 1) {
        prev_->Resize(std::max(n_, 1));
        cur_->Resize(std::max(n_, 1));
    }
    return result;
}

// Decides which compounds take part. Those at or below the tolerance get K = 1 and no share of the
// incipient phase in the iteration.
bool SaturationTemperatureFlash::Present(int i) const
{
    const double* c = flashComposition_ != nullptr ? flashComposition_ : z_;
    return c[i] > settings_->compositionTolerance;
}

// Keeps plain pointers into the fluid's phases and composition arrays, so the fluid must outlive
// the run. The phases are used unchecked here, which is why CheckPhases has to pass first.
void SaturationTemperatureFlash::BindFluid(FlashFluid& fluid)
{
    fluid_ = &fluid;
    feed_ = fluid.Phase(FlashFluid::kFeed);
    vapour_ = fluid.Phase(FlashFluid::kVapour);
    liquid_ = fluid.Phase(FlashFluid::kFirstLiquid);
    z_ = feed_->CompositionData();
    y_ = vapour_->CompositionData();
    x_ = liquid_->CompositionData();
    if (flashComposition_ == nullptr) flashComposition_ = z_;
}

// Sets done when the caller should return the code at once. The fluid is bound just when done is
// false, so a caller must not touch the phase pointers otherwise. With solidsSucceed, a fluid of
// inert solids counts as a finished, successful run.
int SaturationTemperatureFlash::StartRun(FlashFluid& fluid, int checkP, bool solidsSucceed, bool& done)
{
    RecordSpecs(fluid);
    int code = CheckFluid(fluid, 0, 1, checkP, 0);
    done = true;
    if (code == kFlashInertSolidsOnly && solidsSucceed) {
        fluid.myEqmVLPhases = 2;
        code = kFlashOk;
    } else {
        if (code == kFlashOk) code = CheckPhases(fluid);
        done = code != kFlashOk;
    }
    returnCode_ = code;
    if (!done) BindFluid(fluid);
    return code;
}

// Later steps copy n_ values in and out of the composition and K arrays, so sizes that differ or a
// missing K array must stop the run here.
int SaturationTemperatureFlash::CheckPhases(const FlashFluid& fluid) const
{
    const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    const FlashPhase* liquid = fluid.Phase(FlashFluid::kFirstLiquid);
    if (pkgAccess_ == nullptr || n_ < 1 || vapour == nullptr || liquid == nullptr || vapour->K() == nullptr ||
        liquid->K() == nullptr || vapour->CompoundCount() != n_ || liquid->CompoundCount() != n_ ||
        fluid.Phase(FlashFluid::kFeed)->CompoundCount() != n_)
        return kFlashInconsistent;
    return kFlashOk;
}

// Puts both phases at the feed pressure and splits the amount between them: a vapour fraction of
// 0, as the bubble search passes, leaves the liquid with 1.
void SaturationTemperatureFlash::SetUpPhases(double vapourFraction)
{
    if (debug_) Logger::Write("Entering Prelude", logger_, kLogDebug);
    FlashFluid& fluid = *fluid_;
    fluid.myEqmVLPhases = 2;
    fluid.ResetAllCachedValues();
    fluid.myRefPhase = FlashFluid::kFirstLiquid;
    P_ = feed_->Pressure();
    vapour_->SetPhaseType(FlashPhase::kTypeVapour);
    vapour_->SetFraction(vapourFraction);
    vapour_->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    vapour_->SetPressure(P_);
    liquid_->SetPhaseType(FlashPhase::kTypeLiquid);
    liquid_->SetFraction(1.0 - vapourFraction);
    liquid_->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    liquid_->SetPressure(P_);
}

// Computes the incipient phase, y = K x for a bubble point or x = y / K for a dew point, then
// normalises it. With x = {0.5, 0.5} and K = {2, 0.5}, y is {1, 0.25} and becomes {0.8, 0.2}. A
// dew search needs nonzero K-values.
void SaturationTemperatureFlash::IncipientFromK(const double* K, bool presentOnly)
{
    for (int i = 0; i < n_; ++i) {
        const bool in = !presentOnly || Present(i);
        if (dew_)
            x_[i] = in ? y_[i] / K[i] : 0.0;
        else
            y_[i] = in ? K[i] * x_[i] : 0.0;
    }
    NormaliseFractions(dew_ ? x_ : y_, n_);
}

double SaturationTemperatureFlash::ExtrapolateK(int lnPhiLRow, int lnPhiVRow, int dlnKRow, int kRow, int checkSigns,
                                                int& allSignsChanged)
{
    allSignsChanged = 0;
    SaturationPoint& p = *cur_;
    const double Te = p.temperature;
    // Carries ln K from Te, where it was evaluated, to T_, taking it as linear in 1/T. From 300 to
    // 310 K the factor is 300 * 10 / 310 = 9.68. It is zero when T_ has not moved, so K then
    // follows from the fugacity coefficients alone.
    const double f = Te * (T_ - Te) / T_;
    const double e = FlashOptions().clampStart;
    const double c = FlashOptions().clampLimit;
    double residual = 0.0;
    int counted = 0;
    double* K = p.Row(kRow);
    const double* Kprev = prev_->Row(kRow);
    for (int i = 0; i < n_; ++i) {
        if (Present(i)) {
            const double d = p.Row(dlnKRow)[i] * f;
            residual += d * d;
            const double k = ClampedBoundedExp(p.Row(lnPhiLRow)[i] - p.Row(lnPhiVRow)[i] + d, e, c);
            // Counts compounds whose K stayed on the same side of 1. If there are none, the step
            // has swapped the roles of light and heavy compounds and the caller is told so.
            if (checkSigns == 1 && (Kprev[i] - 1.0) * (k - 1.0) > 0.0) ++counted;
            K[i] = k;
        } else {
            K[i] = 1.0;
        }
    }
    IncipientFromK(K, true);
    if (debug_) {
        LogVector("upd.k", n_, K, logger_, kLogDebug);
        LogVector(dew_ ? "upd.X" : "upd.Y", n_, dew_ ? x_ : y_, logger_, kLogDebug);
    }
    if (checkSigns == 1 && counted == 0) allSignsChanged = 1;
    return residual;
}

// Moves cur_ halfway to prev_ and returns the gap from before the move: 300 and 320 K give 310 and
// return 20. Since prev_ stays put, repeated calls close in on it.
double SaturationTemperatureFlash::MidpointBacktrack(int kRow)
{
    const double r = std::fabs(prev_->temperature - cur_->temperature);
    T_ = (prev_->temperature + cur_->temperature) / 2.0;
    cur_->temperature = T_;
    double* K = cur_->Row(kRow);
    const double* Kprev = prev_->Row(kRow);
    for (int i = 0; i < n_; ++i) {
        const double product = Kprev[i] * K[i];
        // The geometric mean is the midpoint in ln K, so 4 and 1 give 2. A zero or negative
        // product falls back to 1, which also keeps the dew division by K valid.
        const double root = product < 0.0 ? 0.0 : std::sqrt(product);
        K[i] = root == 0.0 ? 1.0 : root;
    }
    IncipientFromK(K, true);
    if (debug_) {
        Logger::Write("backTrack.T(k) = " + Num(T_), logger_, kLogDebug);
        LogVector("backTrack.k", n_, K, logger_, kLogDebug);
        LogVector(dew_ ? "backTrack.X" : "backTrack.Y", n_, dew_ ? x_ : y_, logger_, kLogDebug);
    }
    return r;
}

void SaturationTemperatureFlash::StoreSaturationResult(int kRow, const double* others)
{
    FlashFluid& fluid = *fluid_;
    for (int slot = 0; slot < fluid.PhaseCount(); ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr) continue;
        if (slot == FlashFluid::kFeed || slot == FlashFluid::kVapour || slot == FlashFluid::kFirstLiquid) {
            phase->SetPresentFlag(1);
            phase->SetTemperature(T_);
            phase->SetPresenceState(FlashPhase::kPresent);
        } else {
            phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
            phase->SetFraction(0.0);
            phase->SetTemperature(T_);
            phase->SetPresentFlag(0);
            phase->SetPressure(P_);
            // The size test keeps the copy within the arrays of phases that have a different
            // compound count.
            if (phase->CompoundCount() == n_) std::copy_n(others, n_, phase->CompositionData());
        }
    }
    // Runs after the phase slots are filled, so the test sees the solved state, and is skipped
    // when the solve ended with a negative code.
    if (settings_->myCheckStability == 1 && returnCode_ >= 0) {
        int replace = 0;
        IsStableFluid(fluid, replace);
    }
    if (double* K = vapour_->K()) std::copy_n(cur_->Row(kRow), n_, K);
}

FlashTB2::FlashTB2(const FlashCreationContext* context, const std::string& name)
    : SaturationTemperatureFlash(context, name, false)
{
}

FlashTB2::~FlashTB2() = default;

int FlashTB2::Flash(FlashFluid& fluid, int initFlag)
{
    bool done = false;
    int code = StartRun(fluid, 1, false, done);
    if (done) return code;
    Prelude(initFlag);
    code = Solve(initFlag);
    // Two further codes are let through besides the non-negative ones, since a run that stopped at
    // those limits may also have ended with identical phases.
    if ((code >= 0 || code == kFlashUnstableAtPhaseLimit || code == kFlashIterationLimit) &&
        IsTrivialSolution(fluid) == 1) {
        code = kFlashTrivialSolution;
        if (SearchLiquidRegion() == 1) {
            code = Solve(0);
            // The second solve starts from the temperature and vapour that the search left behind.
            // There is no third attempt: if the phases are alike again, the trivial code stands
            // unless the solve reported severity 1.
            if (FlashReturnCodeSeverity(code) != 1 && IsTrivialSolution(fluid) == 1) code = kFlashTrivialSolution;
        }
    }
    returnCode_ = code;
    return code;
}

void FlashTB2::CopyFeedToLiquid() { std::copy_n(z_, n_, x_); }

// With initFlag set, the caller's feed temperature and vapour composition are the start, cleared
// of absent compounds. Otherwise the temperature comes from Raoult's law and the vapour from
// Wilson K-values at that temperature.
void FlashTB2::Prelude(int initFlag)
{
    SetUpPhases(0.0);
    CopyFeedToLiquid();
    if (initFlag != 0) {
        T_ = feed_->Temperature();
        for (int i = 0; i < n_; ++i)
            if (!Present(i)) y_[i] = 0.0;
        NormaliseFractions(y_, n_);
    } else {
        T_ = EstimateBubbleTemperature(pkgAccess_, *settings_, n_, P_, z_);
        InitKFromWilson(0, nullptr, P_, T_, *liquid_, *vapour_);
        IncipientFromK(vapour_->K(), true);
    }
}

// Fills cur_ with K-values and their temperature slopes at T_, and returns S, the sum of K x, with
// its derivative D at fixed composition. S is 1 at the bubble point. With x = {0.5, 0.5} and K =
// {1.5, 0.7}, S is 1.1 and T_ is too high when D is positive.
bool FlashTB2::EvaluatePoint(double& S, double& D)
{
    SaturationPoint& p = *cur_;
    double* dV = TakeScratchVector();
    double* dL = TakeScratchVector();
    bool ok = dV != nullptr && dL != nullptr;
    const double* lnV = ok ? pkgAccess_->CalcLnFugCoefWithDT(FlashPhase::kTypeVapour, y_, vapour_->Configuration(),
                                                             vapour_->ResultCache(), P_, T_, dV)
                           : nullptr;
    // Copied before the liquid call, so the vapour values do not depend on the returned buffer
    // surviving it.
    if (lnV != nullptr) std::copy_n(lnV, n_, p.Row(kLnPhiV));
    const double* lnL = lnV != nullptr ? pkgAccess_->CalcLnFugCoefWithDT(FlashPhase::kTypeLiquid, x_,
                                                                         liquid_->Configuration(),
                                                                         liquid_->ResultCache(), P_, T_, dL)
                                       : nullptr;
    ok = lnL != nullptr;
    if (ok) std::copy_n(lnL, n_, p.Row(kLnPhiL));
    S = 0.0;
    D = 0.0;
    double* K = p.Row(kK);
    double* dlnK = p.Row(kDlnK);
    for (int i = 0; ok && i < n_; ++i) {
        p.Row(kZ)[i] = z_[i];
        if (Present(i)) {
            K[i] = ClampedExp(p.Row(kLnPhiL)[i] - p.Row(kLnPhiV)[i]);
            dlnK[i] = dL[i] - dV[i];
            S += K[i] * x_[i];
            D += K[i] * x_[i] * dlnK[i];
        } else {
            K[i] = 1.0;
            dlnK[i] = 0.0;
        }
    }
    // Hands back as many vectors as were obtained, on failure too, so the scratch count stays
    // balanced.
    ReturnScratchVectors((dV != nullptr) + (dL != nullptr));
    return ok;
}

int SaturationTemperatureFlash::ChooseAction() const
{
    // The same switch works in opposite directions: a nonzero integerA selects table B for a
    // bubble point and table A for a dew point.
    const bool tableB = dew_ ? settings_->integerA == 0 : settings_->integerA != 0;
    const int action = SaturationStepAction(prev_->type, cur_->type, tableB, !dew_ && shiftRetrogradeFirstRow_);
    if (debug_)
        Logger::Write("Prev point type = " + std::to_string(prev_->type) + ", Current point type = " +
                          std::to_string(cur_->type) + ", Resulting action = " + std::to_string(action),
                      logger_, kLogDebug);
    return action;
}

void FlashTB2::LogSolveStart(int initFlag)
{
    Logger::Write("FlashTB2 - P =" + Num(P_) + ", T = " + Num(T_) +
                      (initFlag == 1 ? ", Init from User K-value" : ", Init from internal Wilson's equation"),
                  logger_, kLogDebug);
    LogFluidState("Initial Condition", initFlag, *fluid_);
}

void FlashTB2::LogSolveStep(int iter, double S, double D)
{
    Logger::Write("\niter " + std::to_string(iter) + ", (sumy-1)= " + Num(S - 1.0) + ", T=" + Num(T_) +
                      ", d(sumy)/dT=" + Num(D),
                  logger_, kLogDebug);
}

void FlashTB2::LogSolveUpdate(double dT, double S, double residual)
{
    Logger::Write("dt =" + Num(dT) + ", updated T, K =" + Num(T_) + ", (sumy-1) =" + Num(S - 1.0) +
                      ", residual =" + Num(residual),
                  logger_, kLogDebug);
}

int SaturationTemperatureFlash::SolveSaturation(int initFlag)
{
    int code = kFlashOk;
    returnCode_ = code;
    // SearchFeedRegion needs the starting temperature later, to tell which way the solve drifted.
    T0_ = T_;
    if (debug_) LogSolveStart(initFlag);
    // Set on cur_ because the first pass swaps the points, which makes this the previous type that
    // ChooseAction sees.
    cur_->type = SaturationPoint::kNoPrevious;
    cur_->temperature = T_;
    int boundHits = 0;
    bool backtrack = false;
    int F = 0;
    const bool single = IsSingleCompound(*feed_) == 1;
    const int limit = settings_->iterationLimit;
    int iter = 0;
    for (; iter < limit; ++iter) {
        if (!dew_) {
            // In the first three passes a requested backtrack just re-evaluates at the same
            // temperature with the refreshed vapour. From the fourth on it halves the gap to the
            // previous point, and fails once that gap was under 0.01 K.
            if (iter < 3 || !backtrack) {
                std::swap(prev_, cur_);
            } else if (BackTrack() < 0.01) {
                code = kFlashFailed;
                break;
            }
            cur_->temperature = T_;
        } else if (backtrack) {
            if (iter <= 2 || BackTrack() < 0.01) {
                code = kFlashFailed;
                break;
            }
        } else {
            std::swap(prev_, cur_);
            cur_->temperature = T_;
        }
        double S = 0.0;
        double D = 0.0;
        // No ln phi, or an incipient phase with nothing in it (a caller's
        // start without compositions): nothing to step on.
        if (!EvaluatePoint(S, D) || !(S > 0.0)) {
            code = kFlashFailed;
            break;
        }
        // This is the slope of ln S against 1/T. A value near zero means that S no longer responds
        // to temperature, as when both phases are the same, and the step below would divide by it.
        const double g = -T_ * T_ * D / S;
        if (debug_) LogSolveStep(iter, S, D);
        if (std::fabs(g) <= 1e-20) {
            code = kFlashTrivialSolution;
            break;
        }
        // Newton step on ln S against 1/T. At T = 300, S = 1.1 and D = 0.03, g is about -2455 and
        // the new temperature about 296.5, so dT is near -3.5.
        double dT = 1.0 / (1.0 / T_ - std::log(S) / g) - T_;
        cur_->type = SaturationPointType(S, D);
        if (dew_ && backtrack) continue;
        // The sign check needs K-values from an earlier pass, and means nothing for a single
        // compound, whose one K may cross 1 freely.
        if (!single && iter > 0) F = 1;
        const int action = ChooseAction();
        backtrack = false;
        if (action == 3) {
            F = 0;
            int allSigns = 0;
            // T_ has not moved yet, so this refreshes K and the incipient phase at the current
            // temperature.
            if (!dew_ || !legacyRules_) UpdateK(0, allSigns);
            backtrack = true;
            continue;
        }
        // Imposes the direction and a move of at least 1 K: a dT of 0.3 becomes -1 and one of 5
        // becomes -5.
        if (action == 1) dT = std::min(-std::fabs(dT), -1.0);
        if (action == 2) dT = std::max(std::fabs(dT), 1.0);
        if (std::fabs(dT) > kMaxStep) dT = dT > 0.0 ? kMaxStep : -kMaxStep;
        T_ += dT;
        if (T_ < settings_->realA || T_ > settings_->realB) {
            T_ = T_ < settings_->realA ? settings_->realA : settings_->realB;
            // The first hit carries on from the bound; a second one ends the run.
            if (++boundHits > 1) {
                code = kFlashOutOfBounds;
                break;
            }
        }
        int allSigns = 0;
        // T_ must already be the new temperature while cur_ still holds the old one, because the
        // extrapolation works from their difference.
        const double residual = UpdateK(F, allSigns);
        if (debug_) LogSolveUpdate(dT, S, residual);
        if (dew_ && allSigns == 1) {
            backtrack = true;
            continue;
        }
        // Both tests are needed: S close to 1 shows that the temperature fits, and a small
        // residual shows that the last step hardly changed ln K.
        if (std::fabs(S - 1.0) < 1e-8 && residual < settings_->secondTolerance) break;
    }
    if (code >= 0 && iter >= limit) code = kFlashIterationLimit;
    returnCode_ = code;
    StoreResult();
    // StoreResult may run the stability test, so the member is returned instead of the local code.
    return returnCode_;
}

double FlashTB2::UpdateK(int checkSigns, int& allSignsChanged)
{
    const double residual = ExtrapolateK(kLnPhiL, kLnPhiV, kDlnK, kK, checkSigns, allSignsChanged);
    if (allSignsChanged == 1 && debug_) Logger::Write("Warning:  All ln(K) changes sign.", logger_, kLogDebug);
    return residual;
}

double FlashTB2::BackTrack() { return MidpointBacktrack(kK); }

int FlashTB2::SearchLiquidRegion() { return SearchFeedRegion(); }

// The legacy identification is compared with 1 for a liquid and 0 for a vapour, the current one
// with named results.
bool SaturationTemperatureFlash::IdentifiesAs(FlashPhase& phase, int type)
{
    const bool liquid = type == FlashPhase::kTypeLiquid;
    if (legacyRules_) return pkgAccess_->IdentifyPhaseLegacy(phase, type) == (liquid ? 1 : 0);
    int method = 0;
    return pkgAccess_->IdentifyPhase(phase, type, method) ==
           (liquid ? FlashPkgAccess::kIdentifiedLiquid : FlashPkgAccess::kIdentifiedVapour);
}

int SaturationTemperatureFlash::SearchFeedRegion()
{
    const double lo = settings_->realA;
    const double hi = settings_->realB;
    // Searches away from where the solve drifted: if it ended above its start, the search goes
    // down, otherwise up.
    const double bound = T0_ < T_ ? lo : hi;
    // A tenth of the distance to the bound, held between 10 and 100 K. From 300 K to the default
    // bounds that is 29 K downwards, or 100 K upwards.
    const double step = std::clamp(std::fabs(bound - T0_) / 10.0, 10.0, 100.0) * (bound < T0_ ? -1.0 : 1.0);
    const double saved = T_;
    T_ = T0_;
    const int feedType = dew_ ? FlashPhase::kTypeVapour : FlashPhase::kTypeLiquid;
    const int incipientType = dew_ ? FlashPhase::kTypeLiquid : FlashPhase::kTypeVapour;
    FlashPhase* incipient = dew_ ? liquid_ : vapour_;
    if (debug_)
        Logger::Write(std::string("Start ") + (dew_ ? "vapour" : "liquid") + " region search, t1 =" + Num(T0_) +
                          ", t2 =" + Num(bound) + ", delT =" + Num(step),
                      logger_, kLogDebug);
    for (int j = 0; j < 10; ++j) {
        T_ += step;
        if (T_ <= lo || T_ >= hi) break;
        feed_->SetTemperature(T_);
        if (!IdentifiesAs(*feed_, feedType)) continue;
        if (dew_) liquid_->SetTemperature(T_);
        if (debug_)
            Logger::Write(std::string("Feed becomes ") + (dew_ ? "vapour" : "liquid") + " like after " +
                              std::to_string(j) + " steps, T =" + (dew_ ? " " : "") + Num(T_) + ", Try again",
                          logger_, kLogDebug);
        // The bubble search walks the incipient vapour up from here, the dew
        // search its liquid down from the start; the dew search's rounds go
        // on with the outer count.
        double s = dew_ ? T0_ : T_;
        const double step2 =
            dew_ ? -std::clamp((T0_ - lo) / 10.0, 10.0, 100.0) : std::clamp((hi - T_) / 10.0, 10.0, 100.0);
        for (int round = dew_ ? j : 0; round < 10; ++round) {
            InitKFromWilson(1, nullptr, P_, s, *liquid_, *vapour_);
            // K is applied to trace compounds too here, unlike in the iteration.
            IncipientFromK(vapour_->K(), false);
            if (!legacyRules_) incipient->SetTemperature(s);
            if (IdentifiesAs(*incipient, incipientType)) {
                if (debug_)
                    Logger::Write(std::string(dew_ ? "Liquid phase becomes liquid" : "Vapour phase becomes vapour") +
                                      " like after " + std::to_string(round) + " steps, T =" + Num(s) +
                                      (dew_ ? ", Try again" : " , Try again"),
                                  logger_, kLogDebug);
                return 1;
            }
            s += step2;
            // Once the feed has the right type the search reports success, whether the incipient
            // phase is identified, a bound is reached or the rounds run out. The last computed
            // composition is then the new start.
            if (s <= lo || s >= hi) return 1;
        }
        return 1;
    }
    return RegionSearchFailed(saved);
}

// Returns 0 so that Flash keeps its trivial-solution code. Legacy rules leave T_ where the search
// stopped; otherwise it goes back to the solved value, and the three phases with it.
int SaturationTemperatureFlash::RegionSearchFailed(double saved)
{
    if (legacyRules_) return 0;
    T_ = saved;
    for (FlashPhase* phase : {feed_, vapour_, liquid_}) phase->SetTemperature(T_);
    if (debug_)
        Logger::Write("Attempt to reinitialize value failed restoring original value of t = " + Num(saved), logger_,
                      kLogDebug);
    return 0;
}

// Absent phases receive the liquid composition, which in a bubble search is a copy of the feed.
void FlashTB2::StoreResult() { StoreSaturationResult(kK, x_); }

TOV_REGISTER_FLASH_CLASS(FlashTB2, FlashTB2::kClassId);
