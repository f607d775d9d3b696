#include "flash/legacy/v385_FlashTB2.h"

#include "flash/FlashCatalogue.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashTB2, v385_FlashTB2::kClassId);

v385_FlashTB2::v385_FlashTB2(const FlashCreationContext* context, const std::string& name) : FlashTB2(context, name)
{
    shiftRetrogradeFirstRow_ = false;
}
