/*
 * Registers the flash under its class id and turns on the base's older K rules at construction.
 */
#include "flash/legacy/v385_FlashDynPH.h"

#include "flash/FlashCatalogue.h"
#include "flash/legacy/v385_BasicFlashObject.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashDynPH, v385_FlashDynPH::kClassId);

v385_FlashDynPH::v385_FlashDynPH(const FlashCreationContext* context, const std::string& name) : v385_OnCurrent(context, name)
{
    olderKRules_ = true;
}

