/*
 * Finds the temperature at which a feed vapour forms its first drop of liquid at the feed's
 * pressure. Flash sets the start values in Prelude and runs the shared Newton loop, which calls
 * back into EvaluatePoint, UpdateK and BackTrack here. When the result is trivial or the feed
 * looks like a liquid, it searches for the vapour region and solves again, and a code still
 * negative after that goes to the backup flash. The phase pointers and composition arrays come
 * from StartRun, so nothing else may run before it.
 */
#include "flash/FlashTD2.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"

FlashTD2::FlashTD2(const FlashCreationContext* context, const std::string& name)
    : SaturationTemperatureFlash(context, name, true)
{
    CreateBackupFlash();
}

FlashTD2::~FlashTD2() = default;

int FlashTD2::Prepare(FlashPkgAccess* access)
{
    // The count comes from the package because the base Prepare runs only afterwards; a null
    // package is left for the base to answer.
    if (access != nullptr) AllocFlashWorkRow(access->CompoundCount(), work_);
    return SaturationTemperatureFlash::Prepare(access);
}

int FlashTD2::Flash(FlashFluid& fluid, int initFlag)
{
    bool done = false;
    int code = StartRun(fluid, 1, true, done);
    if (done) return code;
    Prelude(initFlag);
    code = Solve(initFlag);
    bool trivial = false;
    if (code >= 0 && IsTrivialSolution(fluid) == 1) {
        code = kFlashTrivialSolution;
        trivial = true;
    }
    int method = 0;
    // Tested even after a converged solve: a feed that identifies as a liquid at the final state
    // cannot be the vapour of a dew point, so that answer is not kept.
    const bool liquidLike =
        pkgAccess_->IdentifyPhase(*feed_, FlashPhase::kTypeVapour, method) == FlashPkgAccess::kIdentifiedLiquid;
    if (liquidLike && debug_)
        Logger::Write("\n***Feed is liquid like, retry with backup flash***\n", logger_, kLogDebug);
    // An ordinary failure with a vapour-like feed skips the region search and goes straight to the
    // backup.
    if (liquidLike || trivial) {
        if (SearchVapourRegion() == 1) {
            // Prelude is not run again, since that would overwrite the start that the region
            // search has just left.
            code = Solve(0);
            int largest = -1;
            int compared = 0;
            for (int i = 0; i < n_; ++i)
                if (z_[i] > 0.0001) ++compared;
            // A pure compound has the same composition in both phases at a genuine dew point, so
            // the distance test needs at least two compounds above 0.0001 in the feed.
            if (pkgAccess_->LnFugCoefIsPrimary() && compared > 1 &&
                PhaseCompositionDistance(y_, x_, z_, n_, largest, 0.0001) < 0.0001)
                code = kFlashTrivialSolution;
        } else {
            // This also replaces a converged code from the first solve, so the backup gets its
            // turn.
            code = kFlashFailed;
        }
    }
    BasicFlashObject* backup = BackupFlash();
    if (code < 0 && backup != nullptr) {
        // A dew point is all vapour, so the backup starts from a vapour fraction of 1. Its code is
        // returned as it is.
        vapour_->SetFraction(1.0);
        vapour_->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        backup->Settings().integerA = settings_->integerA;
        code = RunWithLentLogLevel(backup, fluid, 0);
    }
    returnCode_ = code;
    return code;
}

void FlashTD2::Prelude(int initFlag)
{
    SetUpPhases(1.0);
    // The vapour is the feed itself, so y is z here and only the liquid composition has to be
    // found.
    std::copy_n(z_, n_, y_);
    double* K = vapour_->K();
    double* lnK = vapour_->LnK();
    if (initFlag != 0) {
        T_ = feed_->Temperature();
        const double c = settings_->compositionTolerance;
        for (int i = 0; i < n_; ++i) {
            if (Present(i)) {
                // Adding c keeps the ratio finite when the caller's liquid lacks the compound:
                // with c = 0.001, y = 0.2 and x = 0, K is 0.201 / 0.001 = 201.
                K[i] = (c + y_[i]) / (c + x_[i]);
                // Avoids the logarithm of zero or of a vanishing K.
                lnK[i] = K[i] < kTinyNumber ? -150.0 : std::log(K[i]);
            } else {
                K[i] = 1.0;
                lnK[i] = 0.0;
                x_[i] = 0.0;
            }
        }
    } else {
        // From the Raoult dew point: the bubble point lies far below on the
        // wrong side of a gas's envelope, where the first steps ask for a
        // backtrack and the whole solve is run again from the region search.
        // The version-1 flash keeps the bubble start.
        T_ = legacyRules_ ? EstimateBubbleTemperature(pkgAccess_, *settings_, n_, P_, z_)
                          : EstimateDewTemperature(pkgAccess_, *settings_, n_, P_, z_);
        InitKFromWilson(1, nullptr, P_, T_, *liquid_, *vapour_);
        IncipientFromK(K, true);
    }
}

// S is the sum of y / K, the mole fractions of the incipient liquid, and is 1 at the dew point.
// Since 1/K changes with temperature by -(1/K) * d ln K/dT, a compound with y = 0.5, K = 2 and d
// ln K/dT = 0.04 adds 0.25 to S and -0.01 to D. On a false return S and D are left untouched.
bool FlashTD2::EvaluatePoint(double& S, double& D)
{
    SaturationPoint& p = *cur_;
    const double* lnV = pkgAccess_->CalcLnFugCoefWithDT(FlashPhase::kTypeVapour, y_, vapour_->Configuration(),
                                                        vapour_->ResultCache(), P_, T_, p.Row(kDLnPhiV));
    if (lnV == nullptr) return false;
    std::copy_n(lnV, n_, p.Row(kLnPhiV));
    const double* lnL = pkgAccess_->CalcLnFugCoefWithDT(FlashPhase::kTypeLiquid, x_, liquid_->Configuration(),
                                                        liquid_->ResultCache(), P_, T_, p.Row(kDLnPhiL));
    if (lnL == nullptr) return false;
    std::copy_n(lnL, n_, p.Row(kLnPhiL));
    S = 0.0;
    D = 0.0;
    double* K = p.Row(kK);
    double* dlnK = p.Row(kDlnK);
    for (int i = 0; i < n_; ++i) {
        if (Present(i)) {
            K[i] = ClampedExp(p.Row(kLnPhiL)[i] - p.Row(kLnPhiV)[i]);
            dlnK[i] = p.Row(kDLnPhiL)[i] - p.Row(kDLnPhiV)[i];
            const double q = y_[i] / K[i];
            S += q;
            D -= q * dlnK[i];
        } else {
            // Neutral values keep an absent compound at K = 1 when ln K is extrapolated, and it
            // adds nothing to S or D.
            K[i] = 1.0;
            dlnK[i] = 0.0;
        }
    }
    return true;
}

void FlashTD2::LogSolveStart(int initFlag)
{
    Logger::Write("FlashTD2 - P = " + Num(P_) + ", T = " + Num(T_) +
                      (initFlag == 1 ? ", Init from User K-value" : ", Init from internal Wilson's equation"),
                  logger_, kLogDebug);
}

void FlashTD2::LogSolveStep(int iter, double S, double D)
{
    Logger::Write("iter " + std::to_string(iter) + ", T = " + Num(T_) + ", (sumx-1)= " + Num(S - 1.0) +
                      ", ln(sumx)=" + Num(std::log(S)) + ", d(sumx)/d(T)=" + Num(D),
                  logger_, kLogDebug);
}

// The new K-values are already in place when the sign change is reported; this method only logs
// it, and the step back is left to the solve loop.
double FlashTD2::UpdateK(int checkSigns, int& allSignsChanged)
{
    const double residual = ExtrapolateK(kLnPhiL, kLnPhiV, kDlnK, kK, checkSigns, allSignsChanged);
    if (allSignsChanged == 1 && debug_) {
        if (const double* Kv = vapour_->K()) LogVector("upd.k", n_, Kv, logger_, kLogDebug);
        Logger::Write("All ln(K) changes sign, backtrack step.", logger_, kLogDebug);
    }
    return residual;
}

// The row has to be named because the two flashes lay out their points differently: K is row 5
// here and row 3 in the bubble flash.
double FlashTD2::BackTrack() { return MidpointBacktrack(kK); }

int FlashTD2::SearchVapourRegion() { return SearchFeedRegion(); }

// Slots that take no part in the two-phase result receive the feed composition.
void FlashTD2::StoreResult() { StoreSaturationResult(kK, z_); }

TOV_REGISTER_FLASH_CLASS(FlashTD2, FlashTD2::kClassId);
