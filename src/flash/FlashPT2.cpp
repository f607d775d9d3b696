/*
 * Splits a feed at given pressure and temperature into one vapour and one liquid by successive
 * substitution on ln K, with accelerated steps. Flash checks the fluid, sets the starting K-values
 * and then runs up to kPassCount passes; each one iterates to equal fugacities, writes the
 * fractions to the phases, collapses a trivial split and may test the stability of the result. A
 * pass is repeated when that test finds a result at a fraction bound unstable. The steps share P_,
 * T_, myVapFrac, returnCode_ and the raw pointers in work_, which point into the fluid's own
 * arrays, so InitializeTwoPhase has to run before Iterate, and Iterate before
 * HandleTrivialSolution.
 */
#include "flash/FlashPT2.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashResultCheck.h"
#include "flash/FlashSettings.h"
#include "flash/PhaseStability.h"
#include "flash/RachfordRice.h"
#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

CObjectFactory gFlashPT2Factory("FlashPT2", &TovCreateRegisteredClass<FlashPT2, BasicFlashObject, FlashCreationContext>,
                                FlashPT2::kClassId, 0, 1);

// Distance from 0 or 1 within which a vapour fraction counts as a single phase.
constexpr double kBoundTolerance = 1e-12;

}  // namespace

FlashPT2::FlashPT2(const FlashCreationContext* context, const std::string& name) : FlashPT2(context, name, false) {}

FlashPT2::FlashPT2(const FlashCreationContext* context, const std::string& name, bool secondVariant)
    : BasicFlashObject(context, name), secondVariant_(secondVariant)
{
    // A flash whose own name already occurs among its ancestors builds no helper, which stops
    // helpers from creating helpers without end. The second variant never builds one here.
    if (!secondVariant && NameInAncestors(GetOwnName()) == 0) CreateHelperFlash(0, kBackupRequest);
}

FlashPT2::~FlashPT2() = default;

int FlashPT2::Prepare(FlashPkgAccess* access)
{
    // The base class goes first because the work vectors are sized by n_. They are set up only on
    // a result of 1.
    const int result = BasicFlashObject::Prepare(access);
    if (result == 1) SetupFlashWorkVectors(work_, n_);
    return result;
}

// With the tolerance of 1e-12 a fraction of 1e-13 is at the bound and 1e-6 is not. Values below 0
// or above 1 count as at the bound too.
int FlashPT2::VapourFractionAtBound(double beta) { return beta <= kBoundTolerance || beta >= 1.0 - kBoundTolerance; }

bool FlashPT2::LnPhiChainPrimaryOrSecondary() const
{
    // Without a package the answer is false, so callers need no null test of their own.
    const TOVPropertyPackage* package = pkgAccess_ != nullptr ? pkgAccess_->GetPackage() : nullptr;
    return package != nullptr && (package->LnFugCoefChainHasPrimaryFlag() || package->LnFugCoefChainHasSecondaryFlag());
}

int FlashPT2::Flash(FlashFluid& fluid, int initFromInput)
{
    RecordSpecs(fluid);
    int code = CheckFluid(fluid, 0, 1, 1, 1);
    returnCode_ = code;
    // With nothing to split, the flash succeeds without iterating and reports two phases at a
    // nominal fraction of 0.5.
    if (code == kFlashInertSolidsOnly) {
        fluid.myEqmVLPhases = 2;
        myVapFrac = 0.5;
        returnCode_ = kFlashOk;
        return kFlashOk;
    }
    if (code != kFlashOk) return code;
    // Has to come before InitializeTwoPhase, which uses the liquid and vapour slots and their K
    // arrays without testing them.
    if (CheckBoundPhases(fluid) != kFlashOk) {
        returnCode_ = kFlashInconsistent;
        return returnCode_;
    }

    fluid_ = &fluid;
    InitializeTwoPhase(initFromInput);
    if (debug_) {
        Logger::Write(tov::CFormat("%d FlashPT2 - P = %g, T = %g", runCounter_, P_, T_) +
                          (initFromInput == 1 ? ", Init from User K-value" : ", Init from internal Wilson's equation"),
                      logger_, kLogDebug);
        LogVector("z", n_, work_.z, logger_, kLogDebug);
        LogVector("K", n_, work_.K, logger_, kLogDebug);
    }

    // A repeated pass does not go through InitializeTwoPhase again: it starts from the K-values
    // and the fraction that the pass before it and its stability test left behind.
    for (int pass = 0; pass < kPassCount; ++pass) {
        returnCode_ = kFlashOk;
        // Events of an earlier pass are dropped, so the list describes only the pass whose result
        // is returned.
        EventList().Clear();
        // The stability check may have moved phases: bind the slots afresh.
        work_.x = fluid.Phase(FlashFluid::kFirstLiquid)->CompositionData();
        work_.y = fluid.Phase(FlashFluid::kVapour)->CompositionData();
        work_.K = fluid.Phase(FlashFluid::kVapour)->K();
        work_.lnK = fluid.Phase(FlashFluid::kVapour)->LnK();
        const int status = Iterate(pass);
        if (returnCode_ != kFlashOk) return returnCode_;
        // Runs before the bound test below because it can move myVapFrac to 0 or 1, and that alone
        // makes the first pass test its stability.
        HandleTrivialSolution();
        if (returnCode_ == kFlashOk && LnPhiChainPrimaryOrSecondary()) ArrangePhases(fluid, 2);
        // The first pass is tested whenever it ends at a bound, since a lone phase may be a missed
        // split. Other results are tested only if the setting asks for it.
        if (returnCode_ == kFlashOk &&
            ((pass == 0 && VapourFractionAtBound(myVapFrac)) || Settings().myCheckStability != 0)) {
            int replace = 0;
            // At the limit the feed is taken as one phase and the trial the
            // test finds starts the split: every pure guess runs, and a
            // clearly deeper trial than the first is kept for a flash that
            // fails from the first. A converged split's test does so only
            // in the rerun of such a flash.
            PhaseStability& tester = Bookkeeper().Tester();
            tester.SetRunsEveryPureGuess(status == kFlashIterationLimit || tester.DeeperTrialBesideSplit());
            tester.SetTestsTwoPhaseSplit(true);
            IsStableFluid(fluid, replace);
            // Both switches are put back because the tester belongs to the bookkeeper and outlives
            // this call.
            tester.SetTestsTwoPhaseSplit(false);
            tester.SetRunsEveryPureGuess(false);
        }
        // The first pass is repeated on any unstable single-phase result, but the second only if
        // it also ran into the iteration limit. If the last pass is still unstable, its code is
        // returned as it stands.
        const bool again = returnCode_ == kFlashUnstableAtPhaseLimit && VapourFractionAtBound(myVapFrac) &&
                           fluid.myEqmVLPhases <= 2 && (pass != 1 || status == kFlashIterationLimit);
        if (!again) break;
    }
    return returnCode_;
}

// Every array that the iteration indexes up to n_ must exist and match the package's compound
// count; a mismatch is reported as inconsistent instead of running past an array.
int FlashPT2::CheckBoundPhases(const FlashFluid& fluid) const
{
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    const FlashPhase* liquid = fluid.Phase(FlashFluid::kFirstLiquid);
    if (pkgAccess_ == nullptr || work_.error == nullptr || n_ < 1 || vapour == nullptr || liquid == nullptr ||
        feed->CompoundCount() != n_ || vapour->CompoundCount() != n_ || liquid->CompoundCount() != n_ ||
        vapour->K() == nullptr || liquid->K() == nullptr)
        return kFlashInconsistent;
    return kFlashOk;
}

// Solves the phase split for the current K, starting from myVapFrac, and fills x and y. If a
// scratch row cannot be had, the solve is skipped and 0 returned.
int FlashPT2::SolveVapourFraction()
{
    double* a = TakeFlashWorkRow(work_);
    double* b = TakeFlashWorkRow(work_);
    int result = 0;
    if (a != nullptr && b != nullptr)
        result = SolveRachfordRice(work_.z, n_, work_.K, myVapFrac, work_.x, work_.y, a, b, 1, logger_);
    // Only rows really obtained are handed back, so the count is 0, 1 or 2 and the work stack
    // stays balanced.
    ReturnFlashWorkRows(work_, (a != nullptr) + (b != nullptr));
    return result;
}

// Binds work_ to the fluid's arrays and sets the state before any K is estimated, because both
// ways of starting need P_ and T_. Both phases are marked absent until HandleTrivialSolution sets
// them.
void FlashPT2::InitializeTwoPhase(int initFromInput)
{
    FlashFluid& fluid = *fluid_;
    newPhaseSlot_ = kNoSlot;
    fluid.myEqmVLPhases = 2;
    fluid.ResetAllCachedValues();
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    FlashPhase* liquid = fluid.Phase(FlashFluid::kFirstLiquid);
    FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    feed->SetPresentFlag(0);
    work_.z = feed->CompositionData();
    P_ = feed->Pressure();
    T_ = feed->Temperature();
    feedSelector_ = feed->Configuration();
    for (FlashPhase* phase : {liquid, vapour}) {
        phase->SetPresentFlag(0);
        phase->SetPressure(P_);
        phase->SetTemperature(T_);
    }
    work_.x = liquid->CompositionData();
    work_.y = vapour->CompositionData();
    liquidSelector_ = liquid->Configuration();
    vapourSelector_ = vapour->Configuration();
    fluid.myRefPhase = FlashFluid::kFirstLiquid;
    work_.K = vapour->K();
    work_.lnK = vapour->LnK();
    if (initFromInput == 1) {
        const double beta = vapour->Fraction();
        // A supplied fraction outside 0 to 1, or one that is not a number, is replaced by 0.5 as
        // the solver's starting value.
        myVapFrac = beta >= 0.0 && beta <= 1.0 ? beta : 0.5;
        KValuesFromLnPhi(2, fluid, P_, T_);
    } else {
        myVapFrac = 0.5;
        InitKFromWilson(1, work_.z, P_, T_, *liquid, *vapour);
    }
}

int FlashPT2::Iterate(int pass)
{
    FlashSettings& s = Settings();
    // The loop lowers this shared setting while it runs, so the value is saved here and restored
    // after it.
    const double savedCap = s.updateCap;
    // Later passes use plain substitution, which is slower but less prone to overshoot than the
    // accelerated steps.
    const bool accelerationAllowed = secondVariant_ ? pass == 0 : pass < 2;
    const bool relaxedLastPass = !secondVariant_ && pass == 2;
    const double damping = secondVariant_ ? -1.0 : FlashOptions().dampingFactor;
    const int limit = s.iterationLimit;
    const double clampStart = FlashOptions().clampStart;
    const double clampLimit = FlashOptions().clampLimit;
    FlashPhase* liquid = fluid_->Phase(FlashFluid::kFirstLiquid);
    FlashPhase* vapour = fluid_->Phase(FlashFluid::kVapour);
    double* e = work_.error;
    double* lnPhiL = work_.liquidLnPhi;
    double* lnK = work_.lnK;
    double* K = work_.K;
    const double* z = work_.z;
    int k = 0;
    int c = 0;
    double E = 0.0;
    double lambda = 1.0;
    bool noLnPhi = false;
    for (; k < limit; ++k) {
        if (debug_) Logger::Write(tov::CFormat("**** iter %d", k), logger_, kLogDebug);
        SolveVapourFraction();
        const double* phiL = pkgAccess_->CalcLnFugCoef(FlashPhase::kTypeLiquid, liquid->ResultCache(), P_, T_,
                                                       liquidSelector_, work_.x);
        if (phiL == nullptr) {
            noLnPhi = true;
            break;
        }
        // The liquid values are copied so that they hold whatever the following vapour call does
        // with the package's buffer.
        std::copy(phiL, phiL + n_, lnPhiL);
        const double* lnPhiV = pkgAccess_->CalcLnFugCoef(FlashPhase::kTypeVapour, vapour->ResultCache(), P_, T_,
                                                         vapourSelector_, work_.y);
        if (lnPhiV == nullptr) {
            noLnPhi = true;
            break;
        }
        if (debug_) {
            Logger::Write(tov::CFormat("    updated Fr = %g", myVapFrac), logger_, kLogDebug);
            LogVector("Vapour", n_, work_.y, logger_, kLogDebug);
            LogVector("Liquid", n_, work_.x, logger_, kLogDebug);
            LogVector("lnPhiY", n_, lnPhiV, logger_, kLogDebug);
            LogVector("lnPhiX", n_, lnPhiL, logger_, kLogDebug);
        }
        const double ePrev = E;
        // From iteration countA on, c cycles from 1 to countB - 1 and back to 0, and 0 means a
        // plain step. With countA 5 and countB 4, iterations 5, 6 and 7 may accelerate and 8 is
        // plain.
        if (k >= s.countA) {
            ++c;
            if (c == s.countB) c = 0;
        }
        const bool accelerate = c > 0 && accelerationAllowed;
        E = 0.0;
        double H = 0.0;
        for (int i = 0; i < n_; ++i) {
            if (z[i] > s.compositionTolerance) {
                // The error vanishes at equal fugacities. With ln K 1.0, vapour ln phi -0.1 and
                // liquid ln phi 0.6 it is 0.3, and a full step gives ln K 0.7, the difference of
                // the two ln phi.
                const double ei =
                    lnK[i] + FlashPkgAccess::LnPhiForK(lnPhiV[i]) - FlashPkgAccess::LnPhiForK(lnPhiL[i]);
                if (accelerate) H -= e[i] * (ei - e[i]);
                E += ei * ei;
                e[i] = ei;
            } else {
                // A zero error leaves the ln K of a trace compound unchanged and keeps it out of
                // the convergence sum.
                e[i] = 0.0;
            }
        }
        if (debug_) {
            LogVector("Err Function", n_, e, logger_, kLogDebug);
            Logger::Write(tov::CFormat("error = %g", E), logger_, kLogDebug);
        }
        // Comparisons with NaN are false, so without this test the loop would go on to the limit
        // and spread NaN into K.
        if (!std::isfinite(E)) {
            noLnPhi = true;
            break;
        }
        // Leaving before the update keeps K in step with the x and y just solved from it.
        if (E < s.secondTolerance) break;
        // On the third pass a looser tolerance is accepted late in the run: with a limit of 300
        // from iteration 151, with a limit of 200 from 101.
        if (relaxedLastPass && k > std::max(limit - 150, 100) && E < 1e-8) break;
        if (accelerate && H != 0.0) {
            // Extrapolates the error's geometric decay. For one compound whose error falls from
            // 0.4 to 0.2, ePrev is 0.16 and H is 0.08, so lambda becomes 2 and the step 0.4, the
            // sum of 0.2 + 0.1 + 0.05 and so on. An error growing in the same direction makes H
            // negative, and the step falls back to 1.
            lambda = lambda * ePrev / H;
            if (lambda < 0.0) {
                if (debug_) Logger::Write(tov::CFormat("Lamda is negative = %g, reset flash", lambda), logger_, kLogDebug);
                c = 0;
                lambda = 1.0;
            }
        } else {
            lambda = 1.0;
        }
        // Each rise of the error tightens the cap on the following steps, until it is no longer
        // above 2.
        if (k > 0 && E > ePrev && s.updateCap > 2.0) s.updateCap -= 0.5;
        double step = s.StepLimit(FlashSettings::StepCount(E), lambda, n_, e);
        // A positive damping factor replaces the accelerated step altogether; the second variant's
        // -1 switches this off.
        if (damping > 0.0) step = damping;
        for (int i = 0; i < n_; ++i) {
            lnK[i] -= step * e[i];
            // Only K is clamped; ln K keeps its full value for the next error.
            K[i] = ClampedBoundedExp(lnK[i], clampStart, clampLimit);
        }
        if (debug_) {
            Logger::Write(tov::CFormat("lamda = %g, nAcc = %d, effective lamda = %g", lambda, c, step), logger_,
                          kLogDebug);
            LogVector("Updated K", n_, K, logger_, kLogDebug);
        }
    }
    // Every way out of the loop is a break, so the shared setting is restored on failure as well.
    s.updateCap = savedCap;
    if (noLnPhi) {
        // The package gave no fugacity coefficients, or ones that are not
        // finite (a state far outside the model): nothing to iterate on.
        returnCode_ = kFlashFailed;
        return 0;
    }
    // Reached only when no break ended the loop. The feed's identified phase decides the result:
    // liquid gives a vapour fraction of 0, anything else 1.
    if (returnCode_ >= 0 && k >= limit) {
        int method = 0;
        const int id = pkgAccess_->IdentifyPhase(*fluid_->Phase(FlashFluid::kFeed), FlashPhase::kTypeLiquid, method);
        ForceVapourFraction(id == FlashPkgAccess::kIdentifiedLiquid ? 0.0 : 1.0);
        // Kept as a single-phase success for host compatibility, but worth a warning.
        if (logger_ != nullptr && (logger_->Enabled(kLogWarn) || debug_))
            Logger::Write(tov::CFormat("No convergence in %d iterations, assume Fv = %g", limit, myVapFrac), logger_,
                          debug_ ? kLogDebug | kLogWarn : kLogWarn);
    }
    // The limit is reported through the return value while returnCode_ stays OK, and Flash uses it
    // to widen the stability test and to allow a further pass.
    return k >= limit ? kFlashIterationLimit : 0;
}

void FlashPT2::ForceVapourFraction(double beta)
{
    myVapFrac = beta;
    RachfordRiceCompositions(work_.z, n_, work_.K, beta, work_.x, work_.y);
    const double tolerance = Settings().compositionTolerance;
    for (int i = 0; i < n_; ++i) {
        // K is rebuilt from the new x and y so that the three agree. A compound nearly absent from
        // the liquid gets 1 instead of a division by almost zero, and a vanishing K gets ln K -150
        // instead of the logarithm of zero.
        work_.K[i] = work_.x[i] < tolerance ? 1.0 : work_.y[i] / work_.x[i];
        work_.lnK[i] = work_.K[i] < kTinyNumber ? -150.0 : std::log(work_.K[i]);
    }
}

void FlashPT2::HandleTrivialSolution()
{
    FlashFluid& fluid = *fluid_;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    FlashPhase* liquid = fluid.Phase(FlashFluid::kFirstLiquid);
    feed->SetPresentFlag(1);
    vapour->SetPresentFlag(1);
    vapour->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    vapour->SetFraction(myVapFrac);
    liquid->SetPresentFlag(1);
    liquid->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    liquid->SetFraction(1.0 - myVapFrac);
    // Slots beyond the first liquid are emptied but given the feed's composition and the flash's P
    // and T, so they hold no values of an earlier state.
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
    int counted = 0;
    // K-values all close to 1 make x and y both equal to z, which solves the equations without
    // being a split. The second condition is needed before two such phases are merged into one.
    if (TrivialKMeasure(n_, counted, work_.z, work_.K) < 0.0001 &&
        (LnPhiChainPrimaryOrSecondary() || SamePhaseTwice(*vapour, *liquid, *pkgAccess_))) {
        int method = 0;
        // The larger phase gives the hint, with a tie at 0.5 going to the liquid; the
        // identification itself decides which slot receives the whole feed.
        const int hint = myVapFrac <= 0.5 ? FlashPhase::kTypeLiquid : FlashPhase::kTypeVapour;
        const double beta = pkgAccess_->IdentifyPhase(*feed, hint, method) == FlashPkgAccess::kIdentifiedLiquid ? 0.0 : 1.0;
        myVapFrac = beta;
        liquid->SetFraction(1.0 - beta);
        vapour->SetFraction(beta);
        // One phase: it is the feed. The last iterate is only near it, and
        // would break the mass balance by its distance.
        for (FlashPhase* phase : {vapour, liquid})
            if (phase->CompoundCount() == n_) std::copy(work_.z, work_.z + n_, phase->CompositionData());
        if (debug_)
            Logger::Write(tov::CFormat("Converge to trivial solution, Force myVapFrac = %g", beta), logger_, kLogDebug);
    }
}
