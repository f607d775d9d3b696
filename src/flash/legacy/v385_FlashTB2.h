#pragma once
// Two-phase bubble-temperature flash of the flash-version-1 generation: the
// Newton iteration on temperature and K-values of the current two-phase
// bubble-temperature flash, its retrograde step table read unshifted, the
// older phase identification in the liquid-region search and the older
// trivial-solution test.
#include <string>

#include "flash/FlashTB2.h"
#include "flash/legacy/v385_OnCurrent.h"

class v385_FlashTB2 : public v385_OnCurrent<FlashTB2> {
public:
    static constexpr int32_t kClassId = 30038;

    v385_FlashTB2(const FlashCreationContext* context, const std::string& name);
    int32_t GetClassId() override { return kClassId; }
    int Flash(FlashFluid& fluid, int initFlag) override;
};
