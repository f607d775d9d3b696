#pragma once
// Dew-temperature flash of the flash-version-1 generation: the current
// dew-temperature iteration under the older rules (a backtrack request
// takes no K update, the older phase identification in the vapour-region
// search, the older trivial-solution tests, no region search for a merely
// liquid-like feed), with the version-1 backup.
#include <string>

#include "flash/FlashTD2.h"
#include "flash/legacy/v385_OnCurrent.h"

class v385_FlashTD2 : public v385_OnCurrent<FlashTD2> {
public:
    static constexpr int32_t kClassId = 30022;

    v385_FlashTD2(const FlashCreationContext* context, const std::string& name);
    int32_t GetClassId() override { return kClassId; }
    // Without a backup a failure is the flash's own code, the fluid
    // restored by the finishing step.
    int Flash(FlashFluid& fluid, int initFlag) override;
};
