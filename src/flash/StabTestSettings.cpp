#include "flash/StabTestSettings.h"

#include "flash/FlashSettings.h"

StabTestSettings::StabTestSettings() : MaxLiquids(FlashOptions().phaseLimit) {}

// Hosts that copy the record as a block rely on its layout.
static_assert(sizeof(StabTestSettings) == 80, "StabTestSettings layout");
