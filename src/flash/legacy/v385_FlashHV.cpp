#include "flash/legacy/v385_FlashHV.h"

#include "flash/FlashCatalogue.h"
#include "flash/FlashSettings.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashHV, v385_FlashHV::kClassId);

v385_FlashHV::v385_FlashHV(const FlashCreationContext* context, const std::string& name) : FlashHV(context, name)
{
}

int v385_FlashHV::NewtonLimit() const { return settings_->iterationLimit; }
