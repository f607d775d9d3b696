#include "flash/StabTestSettings.h"

#include "flash/FlashSettings.h"

StabTestSettings::StabTestSettings() : MaxLiquids(FlashOptions().phaseLimit) {}
