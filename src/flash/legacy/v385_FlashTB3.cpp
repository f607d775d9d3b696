/*
 * Adapts the inherited three-phase bubble-temperature iteration: the backup flash is rebuilt and
 * run once, settings reach the two-phase helper too, and K-values are re-expressed when the
 * reference liquid changes.
 */
#include "flash/legacy/v385_FlashTB3.h"

#include "flash/FlashCatalogue.h"
#include "flash/legacy/v385_BasicFlashObject.h"
#include "foundation/Logger.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashTB3, v385_FlashTB3::kClassId);

v385_FlashTB3::v385_FlashTB3(const FlashCreationContext* context, const std::string& name) : v385_OnCurrent(context, name)
{
    // The base made its backup under its own class id.
    RemakeBackupFlash(0);
}

void v385_FlashTB3::CopySettingsTo(const FlashSettings& source)
{
    v385_OnCurrent::CopySettingsTo(source);
    if (BasicFlashObject* two = TwoPhaseHelper(); two != nullptr) two->CopySettingsTo(source);
}

int v385_FlashTB3::RunBackupFlash()
{
    if (fluid_ == nullptr) return returnCode_;
    if (BackupFlash() == nullptr) return FinishFlash(returnCode_, *fluid_);
    returnCode_ = RunBackupOnce();
    return returnCode_;
}

void v385_FlashTB3::ChooseReferenceLiquid()
{
    FlashFluid& fluid = *fluid_;
    const int r = fluid.myRefPhase - FlashFluid::kVapour;
    // Index 0 is the vapour, so only a liquid reference is replaced; the negated test also keeps
    // it when its share is NaN.
    if (r < 1 || r > 2 || !(Fraction(r) < kReferenceShareLimit)) return;
    const int s = r == 1 ? 2 : 1;
    fluid.myRefPhase = FlashFluid::kVapour + s;
    if (debug_)
        Logger::Write("New reference phase : myFluid->RefPhase() = " + std::to_string(fluid.myRefPhase), logger_,
                      kLogDebug);
    if (K_[s] == nullptr || lnK_[s] == nullptr) return;
    // Row s must keep its old values until both other rows are divided by it. With K of 4 for the
    // vapour and 2 for s, the vapour's becomes 2.
    for (int j : {0, r}) {
        if (K_[j] == nullptr || lnK_[j] == nullptr) continue;
        for (int i = 0; i < n_; ++i) {
            K_[j][i] /= K_[s][i];
            lnK_[j][i] -= lnK_[s][i];
        }
    }
    for (int i = 0; i < n_; ++i) {
        K_[s][i] = 1.0;
        lnK_[s][i] = 0.0;
    }
}
