/*
 * Only registers the flash under its class id; the search is inherited.
 */
#include "flash/legacy/v385_BisectionTHn.h"

#include "flash/FlashCatalogue.h"

TOV_REGISTER_FLASH_CLASS(v385_BisectionTHn, v385_BisectionTHn::kClassId);
