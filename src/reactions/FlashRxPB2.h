#pragma once
// Bubble-pressure flash of a reacting package (flash kind 11): the feed is
// reacted at its temperature and 101.325 kPa, then its bubble pressure found.
#include <string>

#include "flash/FlashTVo.h"
#include "reactions/BasicRxFlashObject.h"

class FlashRxPB2 : public FlashPBo, public BasicRxFlashObject {
public:
    static constexpr int32_t kClassId = 30011;
    static constexpr int kFlashKind = 11;
    static constexpr double kReactionPressure = 101.325;

    FlashRxPB2(const FlashCreationContext* context, const std::string& name);
    ~FlashRxPB2() override;

    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFromInput) override;
    void CopySettingsTo(const FlashSettings& source) override;
    int32_t GetClassId() override { return kClassId; }
};
