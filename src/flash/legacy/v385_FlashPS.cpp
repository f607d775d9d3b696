#include "flash/legacy/v385_FlashPS.h"

#include "flash/FlashCatalogue.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashPS, v385_FlashPS::kClassId);

v385_FlashPS::v385_FlashPS(const FlashCreationContext* context, const std::string& name) : FlashPS(context, name)
{
}
