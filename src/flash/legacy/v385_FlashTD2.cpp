#include "flash/legacy/v385_FlashTD2.h"

#include "flash/FlashCatalogue.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashTD2, v385_FlashTD2::kClassId);

v385_FlashTD2::v385_FlashTD2(const FlashCreationContext* context, const std::string& name) : FlashTD2(context, name)
{
    // The base made its backup under its own class id.
    RemakeBackupFlash(0);
}

int v385_FlashTD2::Flash(FlashFluid& fluid, int initFlag)
{
    const int code = FlashTD2::Flash(fluid, initFlag);
    if (code < 0 && BackupFlash() == nullptr) return FinishFlash(code, fluid);
    return code;
}
