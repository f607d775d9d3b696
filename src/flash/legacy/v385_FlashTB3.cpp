#include "flash/legacy/v385_FlashTB3.h"

#include "flash/FlashCatalogue.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashTB3, v385_FlashTB3::kClassId);

v385_FlashTB3::v385_FlashTB3(const FlashCreationContext* context, const std::string& name) : FlashTB3(context, name)
{
    // The base made its backup under its own class id.
    if (NameInAncestors(GetOwnName()) == 0) CreateHelperFlash(0, kBackupRequest);
}
