#pragma once
// Bubble-temperature flash of the flash-version-1 generation, with the
// three-phase bubble point of a splitting liquid: the current flash's
// Newton iteration, its two-phase helper and backup from the version-1 row.
#include <string>

#include "flash/FlashTB3.h"

class v385_FlashTB3 : public FlashTB3 {
public:
    static constexpr int32_t kClassId = 30021;

    v385_FlashTB3(const FlashCreationContext* context, const std::string& name);
    int32_t GetClassId() override { return kClassId; }
    // Without a backup the failure is the flash's own code, the fluid
    // restored by the finishing step.
    int RunBackupFlash() override;
};
