#pragma once
// Bubble and dew pressure flashes: a temperature-vapour-fraction flash (the
// type-5 helper) run with the vapour fraction fixed at 0 or 1.
#include <string>

#include "flash/BasicFlashObject.h"

class FlashTVo : public BasicFlashObject {
public:
    static constexpr int kHelperKind = 5;

    FlashTVo(const FlashCreationContext* context, const std::string& name);
    ~FlashTVo() override;

    BasicFlashObject* TVHelper() const { return helper_; }
    // Runs the helper with this flash's retrograde switch and log level; its code.
    int SolveWithHelper(FlashFluid& fluid, int initFlag);

protected:
    // The shared run with the vapour slot fixed at vapourFraction.
    int RunAt(FlashFluid& fluid, int initFlag, double vapourFraction);

    BasicFlashObject* helper_ = nullptr;
};

class FlashPBo : public FlashTVo {
public:
    static constexpr int32_t kClassId = 30006;
    FlashPBo(const FlashCreationContext* context, const std::string& name) : FlashTVo(context, name) {}
    int Flash(FlashFluid& fluid, int initFlag) override { return RunAt(fluid, initFlag, 0.0); }
    int32_t GetClassId() override { return kClassId; }
};

class FlashPDo : public FlashTVo {
public:
    static constexpr int32_t kClassId = 30007;
    FlashPDo(const FlashCreationContext* context, const std::string& name) : FlashTVo(context, name) {}
    int Flash(FlashFluid& fluid, int initFlag) override { return RunAt(fluid, initFlag, 1.0); }
    int32_t GetClassId() override { return kClassId; }
};
