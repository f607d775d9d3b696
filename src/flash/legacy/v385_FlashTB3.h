#pragma once
// Bubble-temperature flash of the flash-version-1 generation, with the
// three-phase bubble point of a splitting liquid: the current flash's
// Newton iteration in 1/T and the second liquid's share, its two-phase
// helper and backup from the version-1 row. The reference liquid changes
// only when its share falls below 0.1, and the backup's answer is taken
// without a trivial-solution test.
#include <string>

#include "flash/FlashTB3.h"
#include "flash/legacy/v385_OnCurrent.h"

class v385_FlashTB3 : public v385_OnCurrent<FlashTB3> {
public:
    static constexpr int32_t kClassId = 30021;
    static constexpr double kReferenceShareLimit = 0.1;

    v385_FlashTB3(const FlashCreationContext* context, const std::string& name);
    int32_t GetClassId() override { return kClassId; }
    // Also shared with the two-phase helper.
    void CopySettingsTo(const FlashSettings& source) override;
    // Without a backup the failure is the flash's own code, the fluid
    // restored by the finishing step.
    int RunBackupFlash() override;
    // The other liquid becomes the reference when the reference's share is
    // below 0.1; K and ln K of the vapour and the old reference follow it.
    void ChooseReferenceLiquid() override;
    void SwitchReferenceLiquid() { ChooseReferenceLiquid(); }
};
