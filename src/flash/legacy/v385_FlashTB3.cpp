#include "flash/legacy/v385_FlashTB3.h"

#include "flash/FlashCatalogue.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashTB3, v385_FlashTB3::kClassId);

v385_FlashTB3::v385_FlashTB3(const FlashCreationContext* context, const std::string& name) : FlashTB3(context, name)
{
    // The base made its backup under its own class id.
    RemakeBackupFlash(0);
}

int v385_FlashTB3::RunBackupFlash()
{
    if (BackupFlash() == nullptr && fluid_ != nullptr) return FinishFlash(returnCode_, *fluid_);
    return FlashTB3::RunBackupFlash();
}
