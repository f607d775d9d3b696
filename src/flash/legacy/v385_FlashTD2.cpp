/*
 * Solves for the dew temperature, retries from the vapour region when the answer is trivial, and
 * hands a remaining negative code to the backup flash, whose code then replaces this one's.
 */
#include "flash/legacy/v385_FlashTD2.h"

#include "flash/FlashCatalogue.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/v385_BasicFlashObject.h"
#include "foundation/Logger.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashTD2, v385_FlashTD2::kClassId);

v385_FlashTD2::v385_FlashTD2(const FlashCreationContext* context, const std::string& name) : v385_OnCurrent(context, name)
{
    // The base made its backup under its own class id.
    RemakeBackupFlash(0);
    legacyRules_ = true;
}

int v385_FlashTD2::Flash(FlashFluid& fluid, int initFlag)
{
    bool done = false;
    int code = StartRun(fluid, 0, true, done);
    if (done) return code;
    Prelude(initFlag);
    code = Solve(initFlag);
    if (code >= 0 && IsLegacyTrivialResult(pkgAccess_, z_, x_, y_, n_, 0.0001)) {
        if (debug_) Logger::Write("Converged to the trivial solution", logger_, kLogDebug);
        code = kFlashTrivialSolution;
        if (SearchVapourRegion() == 1) {
            code = Solve(0);
            // Now every compound counts, the traces too.
            if (IsLegacyTrivialResult(pkgAccess_, nullptr, x_, y_, n_, 0.0)) code = kFlashTrivialSolution;
        }
    }
    returnCode_ = code;
    if (code >= 0) return code;
    BasicFlashObject* backup = BackupFlash();
    if (backup == nullptr) return FinishFlash(code, fluid);
    // The backup is given a vapour fraction of 1, with presence tied to the fraction, instead of
    // whatever the failed iteration left there.
    vapour_->SetFraction(1.0);
    vapour_->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    // Copied at each fallback, so a change to integerA since the backup was made still reaches it.
    backup->Settings().integerA = settings_->integerA;
    returnCode_ = RunWithLentLogLevel(backup, fluid, 0);
    return returnCode_;
}
