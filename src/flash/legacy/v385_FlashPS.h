#pragma once
// Pressure-entropy flash of the flash-version-1 generation: the local-model
// Newton iteration of the current PS flash with a version-1 PT helper.
#include <string>

#include "flash/FlashPS.h"

class v385_FlashPS : public FlashPS {
public:
    static constexpr int32_t kClassId = 30028;

    v385_FlashPS(const FlashCreationContext* context, const std::string& name);
    int32_t GetClassId() override { return kClassId; }
};
