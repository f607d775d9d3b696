#include "flash/legacy/v385_FlashTD2.h"

#include "flash/FlashCatalogue.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/v385_BasicFlashObject.h"
#include "foundation/Logger.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashTD2, v385_FlashTD2::kClassId);

v385_FlashTD2::v385_FlashTD2(const FlashCreationContext* context, const std::string& name) : FlashTD2(context, name)
{
    // The base made its backup under its own class id.
    RemakeBackupFlash(0);
    legacyRules_ = true;
    v385_BasicFlashObject::KeepOwnTester(stability_);
}

void v385_FlashTD2::SetStabilitySettings(StabTestSettings*) { v385_BasicFlashObject::KeepOwnTester(stability_); }

void v385_FlashTD2::CopySettingsTo(const FlashSettings& source)
{
    ShareSettingsRecord(source);
    v385_BasicFlashObject::KeepOwnTester(stability_);
}

int v385_FlashTD2::Flash(FlashFluid& fluid, int initFlag)
{
    RecordSpecs(fluid);
    int code = CheckFluid(fluid, 0, 1, 0, 0);
    if (code == kFlashInertSolidsOnly) {
        fluid.myEqmVLPhases = 2;
        returnCode_ = kFlashOk;
        return kFlashOk;
    }
    if (code == kFlashOk) code = CheckPhases(fluid);
    if (code != kFlashOk) {
        returnCode_ = code;
        return code;
    }
    BindFluid(fluid);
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
    vapour_->SetFraction(1.0);
    vapour_->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    backup->Settings().integerA = settings_->integerA;
    returnCode_ = RunWithLentLogLevel(backup, fluid, 0);
    return returnCode_;
}
