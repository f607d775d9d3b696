#include "flash/legacy/v385_FlashTD2.h"

#include "flash/FlashCatalogue.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashTD2, v385_FlashTD2::kClassId);

v385_FlashTD2::v385_FlashTD2(const FlashCreationContext* context, const std::string& name) : FlashTD2(context, name)
{
    // The base made its backup under its own class id.
    if (NameInAncestors(GetOwnName()) == 0) CreateHelperFlash(0, kBackupRequest);
}
