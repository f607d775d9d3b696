#include "flash/legacy/v385_FlashDynPH.h"

#include "flash/FlashCatalogue.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashDynPH, v385_FlashDynPH::kClassId);

v385_FlashDynPH::v385_FlashDynPH(const FlashCreationContext* context, const std::string& name) : FlashDynPH(context, name)
{
}
