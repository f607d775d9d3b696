/*
 * Runs the inherited bubble-temperature solve once and, if the compositions x_ and y_ come out
 * alike, searches the liquid region and solves a second time from there.
 */
#include "flash/legacy/v385_FlashTB2.h"

#include "flash/FlashCatalogue.h"
#include "flash/legacy/v385_BasicFlashObject.h"
#include "foundation/Logger.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashTB2, v385_FlashTB2::kClassId);

v385_FlashTB2::v385_FlashTB2(const FlashCreationContext* context, const std::string& name) : v385_OnCurrent(context, name)
{
    shiftRetrogradeFirstRow_ = false;
    legacyRules_ = true;
}

int v385_FlashTB2::Flash(FlashFluid& fluid, int initFlag)
{
    bool done = false;
    int code = StartRun(fluid, 0, false, done);
    if (done) return code;
    Prelude(initFlag);
    code = Solve(initFlag);
    // The two named codes reach the trivial test beside the non-negative ones; any other negative
    // code goes straight to the caller.
    if ((code >= 0 || code == kFlashUnstableAtPhaseLimit || code == kFlashIterationLimit) &&
        IsLegacyTrivialResult(pkgAccess_, z_, x_, y_, n_, 0.0001)) {
        if (debug_) Logger::Write("Converged to the trivial solution", logger_, kLogDebug);
        code = kFlashTrivialSolution;
        if (SearchLiquidRegion() == 1) {
            code = Solve(0);
            // A result that is still trivial replaces the second code even when Solve reported
            // success.
            if (IsLegacyTrivialResult(pkgAccess_, z_, x_, y_, n_, 0.0001)) code = kFlashTrivialSolution;
        }
    }
    // No finishing step: the fluid holds the last iteration's result.
    returnCode_ = code;
    return code;
}
