/*
 * Splits a feed at fixed pressure and temperature into one vapour and one liquid. PrepareSolve
 * binds the phases and sets starting K-values, SuccessiveSubstitution alternates the Rachford-Rice
 * split with new fugacity coefficients, and HandleTrivialSolution writes the fractions back and
 * settles the case of two equal phases. The work vectors point straight into the phases' own
 * composition and K arrays, so the iteration changes the fluid in place. myVapFrac carries the
 * vapour fraction between the steps and serves as the next starting guess. A stability check can
 * send the whole solve round a second time.
 */
#include "flash/legacy/v385_FlashPT2.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashSettings.h"
#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashPT2, v385_FlashPT2::kClassId);

namespace {

constexpr double kBound = 1e-12;
constexpr int kRachfordRiceIterations = 100;

}  // namespace

// Finds V with sum z(K - 1) / (1 + V(K - 1)) = 0 and fills the normalised x and y. V is also the
// starting guess, w1 and w2 need room for n values, and K must not be zero because z is divided by
// it. Returns 1 for a converged or single-phase result and 0 at the iteration limit.
int v385_SolveRachfordRice(double& V, int n, const double* z, const double* K, double* x, double* y, double* w1,
                           double* w2, Logger* logger)
{
    double B = -1.0;
    double D = 1.0;
    double kMax = 0.0;
    double kMin = 1e20;
    for (int i = 0; i < n; ++i) {
        w2[i] = K[i] - 1.0;
        w1[i] = (K[i] - 1.0) * z[i];
        B += z[i] * K[i];
        D -= z[i] / K[i];
        // Only compounds in the feed shape the search window; the K of an absent one must not
        // narrow it.
        if (z[i] > 0.0) {
            kMax = std::max(kMax, K[i]);
            kMin = std::min(kMin, K[i]);
        }
    }
    // For a feed summing to 1, D is the function at V = 1 and B the function at V = 0. As it falls
    // with V, D >= 0 means all vapour: equal parts with K of 4 and 2 give D = 1 - 0.375 = 0.625,
    // and x becomes 1/3 and 2/3.
    if (D >= 0.0) {
        V = 1.0;
        for (int i = 0; i < n; ++i) {
            y[i] = z[i];
            x[i] = z[i] / K[i];
        }
        NormaliseSum(x, n);
        return 1;
    }
    // The function is already at or below zero at V = 0, so all is liquid: equal parts with K of
    // 0.5 and 0.25 give B = -0.625.
    if (B <= 0.0) {
        V = 0.0;
        for (int i = 0; i < n; ++i) {
            x[i] = z[i];
            y[i] = K[i] * z[i];
        }
        NormaliseSum(y, n);
        return 1;
    }
    // The window lies between the poles next to the root: K of 4 and 0.25 give -1/3 and 4/3. The
    // tiny term avoids a division by zero when a K is exactly 1.
    const double vMin = 1.0 / (1.0 - kMax + 1e-38);
    const double vMax = 1.0 / (1.0 - kMin + 1e-38);
    const double restart = vMin < 0.0 && vMax > 1.0 ? 0.5 : 0.5 * (vMin + vMax);
    // A huge K puts the lower pole just below 0, so a start close to 0 would sit right beside it.
    if (kMax > 1e8 && V < 1e-5) V = restart;
    if (V <= vMin || V >= vMax) V = restart;
    int k = 0;
    int above = 0;
    int below = 0;
    double f = 0.0;
    for (; k < kRachfordRiceIterations; ++k) {
        f = 0.0;
        double df = 0.0;
        for (int i = 0; i < n; ++i) {
            const double d = 1.0 + V * w2[i];
            f += w1[i] / d;
            df -= w1[i] * w2[i] / (d * d);
        }
        if (std::fabs(f) < 1e-14) break;
        const double old = V;
        // Newton step. Equal parts with K of 4 and 0.25 give 0.6 - 0.6 = 0 at V = 0.5, so that
        // start needs no step and yields x of 0.2 and 0.8.
        V = V - f / df;
        if (V > vMax) {
            // Going halfway from the old value to the bound keeps the iterate from crossing the
            // pole: from 0.5 with a bound of 4/3 it becomes about 0.917.
            V = 0.5 * (vMax + old);
            ++above;
        }
        if (V < vMin) {
            V = 0.5 * (vMin + old);
            ++below;
        }
    }
    if (logger != nullptr && logger->Enabled(kLogDebug))
        Logger::Write(tov::CFormat("Rachford-Rice: iter = %d, error = %g, fv = %g, %d attempts to go beyond upper "
                                   "bound %g, %d attempts to go below lower bound %g",
                                   k, f, V, above, vMax, below, vMin),
                      logger, kLogDebug);
    // The window reaches beyond 0 and 1, so an iterate stopped by the limit may lie outside the
    // physical range.
    V = std::clamp(V, 0.0, 1.0);
    for (int i = 0; i < n; ++i) {
        x[i] = z[i] / (1.0 + V * w2[i]);
        y[i] = K[i] * x[i];
    }
    NormaliseSum(x, n);
    NormaliseSum(y, n);
    return k < kRachfordRiceIterations ? 1 : 0;
}

v385_FlashPT2::v385_FlashPT2(const FlashCreationContext* context, const std::string& name)
    : v385_BasicFlashObject(context, name)
{
}

v385_FlashPT2::~v385_FlashPT2() = default;

int v385_FlashPT2::Prepare(FlashPkgAccess* access)
{
    const int result = v385_BasicFlashObject::Prepare(access);
    // Sized only after a successful base preparation; Flash refuses to run while work_.error is
    // null.
    if (result == 1) SetupFlashWorkVectors(work_, n_);
    return result;
}

int v385_FlashPT2::VapourFractionAtBound(double V) { return V <= kBound || V >= 1.0 - kBound; }

int v385_FlashPT2::Flash(FlashFluid& fluid, int initFromInput)
{
    RecordSpecs(fluid);
    int code = CheckFluid(fluid, 0, 1, 0, 0);
    returnCode_ = code;
    // Nothing can be split when only inert solids are present, so the call succeeds at once with a
    // nominal fraction of 0.5.
    if (code == kFlashInertSolidsOnly) {
        fluid.myEqmVLPhases = 2;
        myVapFrac = 0.5;
        returnCode_ = kFlashOk;
        return kFlashOk;
    }
    if (code != kFlashOk) return code;
    const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    const FlashPhase* liquid = fluid.Phase(FlashFluid::kFirstLiquid);
    if (pkgAccess_ == nullptr || work_.error == nullptr || vapour == nullptr || liquid == nullptr ||
        vapour->K() == nullptr || vapour->CompoundCount() != n_ || liquid->CompoundCount() != n_ ||
        fluid.Phase(FlashFluid::kFeed)->CompoundCount() != n_) {
        returnCode_ = kFlashInconsistent;
        return returnCode_;
    }
    myFluid = &fluid;
    PrepareSolve(initFromInput);
    if (debug_)
        Logger::Write(tov::CFormat("%d FlashPT2 - P = %g, T = %g", runCounter_, P_, T_) +
                          (initFromInput != 0 ? ", Init from User K-value" : ", Init from internal Wilson's equation"),
                      logger_, kLogDebug);
    // The second pass runs only if the first ended as unstable with V at 0 or 1 and no more than
    // two phases. PrepareSolve is not repeated, so that pass starts from the K-values and fraction
    // now held.
    for (int pass = 0; pass < 2; ++pass) {
        returnCode_ = kFlashOk;
        // A phase placed by the stability check may have moved the arrays.
        work_.x = liquid_->CompositionData();
        work_.y = vapour_->CompositionData();
        work_.K = vapour_->K();
        work_.lnK = vapour_->LnK();
        SuccessiveSubstitution();
        HandleTrivialSolution();
        if (returnCode_ == kFlashOk && pkgAccess_->LnFugCoefIsPrimary()) SelectVapourPhase(fluid, 2);
        // With the stability setting off, the check is still made once, in the first pass, when
        // the split ended in a single phase.
        if (returnCode_ == kFlashOk &&
            (Settings().myCheckStability != 0 || (pass == 0 && VapourFractionAtBound(myVapFrac) != 0)))
            IsStableFluid(fluid, nullptr);
        if (!(returnCode_ == kFlashUnstableAtPhaseLimit && VapourFractionAtBound(myVapFrac) != 0 &&
              fluid.myEqmVLPhases <= 2))
            break;
    }
    return returnCode_;
}

int v385_FlashPT2::SolveRachfordRice()
{
    double* a = TakeFlashWorkRow(work_);
    double* b = TakeFlashWorkRow(work_);
    // myVapFrac goes in as the guess from the previous iteration and comes out as the new split.
    // The two borrowed rows have to be given back, or repeated calls would use up the work space.
    const int result = v385_SolveRachfordRice(myVapFrac, n_, work_.z, work_.K, work_.x, work_.y, a, b, logger_);
    ReturnFlashWorkRows(work_, 2);
    return result;
}

void v385_FlashPT2::PrepareSolve(int initFromInput)
{
    FlashFluid& fluid = *myFluid;
    newPhaseSlot_ = kNoSlot;
    fluid.myEqmVLPhases = 2;
    fluid.ResetAllCachedValues();
    feed_ = fluid.Phase(FlashFluid::kFeed);
    liquid_ = fluid.Phase(FlashFluid::kFirstLiquid);
    vapour_ = fluid.Phase(FlashFluid::kVapour);
    // The present flags stay down during the solve; HandleTrivialSolution raises them again.
    feed_->SetPresentFlag(0);
    work_.z = feed_->CompositionData();
    P_ = feed_->Pressure();
    T_ = feed_->Temperature();
    for (FlashPhase* phase : {liquid_, vapour_}) {
        phase->SetPresentFlag(0);
        phase->SetPressure(P_);
        phase->SetTemperature(T_);
    }
    work_.x = liquid_->CompositionData();
    work_.y = vapour_->CompositionData();
    fluid.myRefPhase = FlashFluid::kFirstLiquid;
    work_.K = vapour_->K();
    work_.lnK = vapour_->LnK();
    // Only the value 1 keeps the caller's K-values. Their K and ln K must agree, since the split
    // uses K and the first residual uses ln K.
    if (initFromInput == 1) {
        const double V = vapour_->Fraction();
        myVapFrac = V < 0.0 || V > 1.0 ? 0.5 : V;
    } else {
        myVapFrac = 0.5;
        InitKFromWilson(*vapour_, *liquid_, 1, work_.z, P_, T_);
    }
}

void v385_FlashPT2::SuccessiveSubstitution()
{
    const FlashSettings& s = Settings();
    const int limit = s.iterationLimit;
    double* r = work_.error;
    double* lnPhiL = work_.liquidLnPhi;
    double* K = work_.K;
    double* lnK = work_.lnK;
    const double* z = work_.z;
    double S = 0.0;
    double lambda = 1.0;
    int nAcc = 0;
    int k = 0;
    bool converged = false;
    for (; k < limit; ++k) {
        if (debug_) Logger::Write(tov::CFormat("iter %d", k), logger_, kLogDebug);
        SolveRachfordRice();
        const double* phiL =
            pkgAccess_->CalcLnFugCoef(FlashPhase::kTypeLiquid, liquid_->ResultCache(), P_, T_, liquid_->Configuration(),
                                      work_.x);
        if (phiL == nullptr) {
            returnCode_ = kFlashFailed;
            return;
        }
        // Copied before the vapour call, so the liquid values hold whatever that call does with
        // the returned storage.
        std::copy(phiL, phiL + n_, lnPhiL);
        const double* lnPhiV =
            pkgAccess_->CalcLnFugCoef(FlashPhase::kTypeVapour, vapour_->ResultCache(), P_, T_, vapour_->Configuration(),
                                      work_.y);
        if (lnPhiV == nullptr) {
            returnCode_ = kFlashFailed;
            return;
        }
        if (debug_) {
            Logger::Write(tov::CFormat("updated Fr = %g", myVapFrac), logger_, kLogDebug);
            LogVector("Vapour", n_, work_.y, logger_, kLogDebug);
            LogVector("Liquid", n_, work_.x, logger_, kLogDebug);
            LogVector("lnPhiY", n_, lnPhiV, logger_, kLogDebug);
            LogVector("lnPhiX", n_, lnPhiL, logger_, kLogDebug);
        }
        const double sPrev = S;
        S = 0.0;
        double g = 0.0;
        // From iteration countA on, one step in countB is plain. With countA 5 and countB 4,
        // iterations 5 to 7 are accelerated, 8 is plain and 9 starts again.
        if (k >= s.countA) {
            ++nAcc;
            if (nAcc == s.countB) nAcc = 0;
        }
        const bool accelerated = nAcc > 0;
        for (int i = 0; i < n_; ++i) {
            if (z[i] > s.compositionTolerance) {
                // The residual is zero when K equals the ratio of liquid to vapour fugacity
                // coefficients. The product for g needs the previous residual, so r[i] may be
                // overwritten only after it.
                const double ri = lnK[i] + lnPhiV[i] - lnPhiL[i];
                if (accelerated) g -= r[i] * (ri - r[i]);
                r[i] = ri;
                S += ri * ri;
            } else {
                r[i] = 0.0;
            }
        }
        if (debug_) {
            LogVector("Err Function", n_, r, logger_, kLogDebug);
            Logger::Write(tov::CFormat("error = %g", S), logger_, kLogDebug);
        }
        // Leaving before the K update keeps K, x and y consistent with each other.
        if (S < s.secondTolerance) {
            converged = true;
            break;
        }
        if (accelerated && g != 0.0) {
            // Scales the step by how slowly the residual shrinks: a fall from 0.2 to 0.1 gives
            // 0.04 / 0.02, doubling lambda. A residual that grows in the same direction makes it
            // negative, and the reset returns to a plain step.
            lambda = sPrev / g * lambda;
            if (lambda < 0.0) {
                if (debug_) Logger::Write(tov::CFormat("Lamda is negative = %g, reset flash", lambda), logger_, kLogDebug);
                nAcc = 0;
                lambda = 1.0;
            }
        } else {
            lambda = 1.0;
        }
        const double step = s.StepLimit(FlashSettings::StepCount(S), lambda, 0, nullptr);
        for (int i = 0; i < n_; ++i) {
            lnK[i] -= r[i] * step;
            K[i] = BoundedExp(lnK[i]);
        }
        if (debug_) {
            Logger::Write(tov::CFormat("lamda = %g, nAcc = %d, effective lamda = %g", lambda, nAcc, step), logger_,
                          kLogDebug);
            LogVector("Updated K", n_, K, logger_, kLogDebug);
        }
    }
    if (returnCode_ >= 0 && !converged) {
        // Without convergence the result is taken as all liquid and returnCode_ stays as it was,
        // so Flash carries on with the later steps.
        ForceVapourFraction(0.0);
        if (debug_)
            Logger::Write(tov::CFormat("No convergence in %d iterations, assume Fv = %g", limit, myVapFrac), logger_,
                          kLogDebug);
    }
}

void v385_FlashPT2::ForceVapourFraction(double V)
{
    myVapFrac = V;
    double* x = work_.x;
    double* y = work_.y;
    double* K = work_.K;
    for (int i = 0; i < n_; ++i) {
        x[i] = work_.z[i] / ((K[i] - 1.0) * V + 1.0);
        y[i] = x[i] * K[i];
    }
    NormaliseSum(x, n_);
    NormaliseSum(y, n_);
    const double tolerance = Settings().compositionTolerance;
    for (int i = 0; i < n_; ++i) {
        // K is rebuilt from the normalised compositions and can differ from the K that came in: at
        // V = 0, equal parts with K of 0.5 and 0.25 end with 4/3 and 2/3. A trace compound gets 1
        // to avoid dividing by almost nothing.
        K[i] = x[i] >= tolerance ? y[i] / x[i] : 1.0;
        // The fixed floor stands in for the logarithm of a K at or near zero.
        work_.lnK[i] = K[i] < kTinyNumber ? -150.0 : std::log(K[i]);
    }
}

void v385_FlashPT2::HandleTrivialSolution()
{
    FlashFluid& fluid = *myFluid;
    for (FlashPhase* phase : {feed_, vapour_, liquid_}) phase->SetPresentFlag(1);
    vapour_->SetFraction(myVapFrac);
    vapour_->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    liquid_->SetFraction(1.0 - myVapFrac);
    liquid_->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    // Further slots are emptied but given the feed composition and the current P and T, so they
    // hold no values from an earlier run.
    for (int slot = FlashFluid::kFirstLiquid + 1; slot < fluid.PhaseCount(); ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr) continue;
        phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        phase->SetFraction(0.0);
        phase->SetPresentFlag(0);
        phase->SetPressure(P_);
        phase->SetTemperature(T_);
        if (phase->CompoundCount() == n_) std::copy(work_.z, work_.z + n_, phase->CompositionData());
    }
    // The sum, not the mean, of |K - 1| over the present compounds.
    double t = 0.0;
    // Twenty compounds each 1e-5 away from 1 add up to 2e-4 and do not count as trivial.
    for (int i = 0; i < n_; ++i)
        if (work_.z[i] > 1e-10) t += std::fabs(work_.K[i] - 1.0);
    if (pkgAccess_->LnFugCoefIsPrimary() && t < 0.0001) {
        // With equal phases any V satisfies the equations, so the value reached serves only as a
        // guess for identifying the feed as liquid or vapour.
        const int guess = myVapFrac <= 0.5 ? FlashPhase::kTypeLiquid : FlashPhase::kTypeVapour;
        myVapFrac = pkgAccess_->IdentifyPhaseLegacy(*feed_, guess) == FlashPkgAccess::kIdentifiedLiquid ? 0.0 : 1.0;
        // The fractions set above came from the old V and must be written again. V is now exactly
        // 0 or 1, which also triggers the first-pass stability check in Flash.
        liquid_->SetFraction(1.0 - myVapFrac);
        vapour_->SetFraction(myVapFrac);
        if (debug_)
            Logger::Write(tov::CFormat("Converge to trivial solution, Force myVapFrac = %g", myVapFrac), logger_,
                          kLogDebug);
    }
}
