#pragma once
// N-phase PT flash serving the reactive flash kind 13: the feed is flashed
// without reaction (the total moles after reaction stay 1).
#include <string>

#include "flash/FlashPTn.h"
#include "reactions/BasicRxFlashObject.h"

class FlashRxPTn : public FlashPTn, public BasicRxFlashObject {
public:
    static constexpr int32_t kClassId = 30013;
    static constexpr int kFlashKind = 13;

    FlashRxPTn(const FlashCreationContext* context, const std::string& name);
    ~FlashRxPTn() override;

    int Prepare(FlashPkgAccess* access) override;
    int Flash(FlashFluid& fluid, int initFromInput) override;
    int32_t GetClassId() override { return kClassId; }
};
