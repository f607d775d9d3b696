#pragma once
// Bubble- and dew-pressure flashes of the flash-version-1 generation: the
// vapour fraction is fixed at 0 or 1 and the fluid handed to the
// generation's temperature-vapour-fraction flash, which the common base owns.
// (The base's family lives in this file pair, named after its first
// registered class.)
#include <string>

#include "flash/legacy/v385_BasicFlashObject.h"

class v385_FlashTVo : public v385_BasicFlashObject {
public:
    static constexpr int32_t kTVClassId = 30024;

    v385_FlashTVo(const FlashCreationContext* context, const std::string& name);
    ~v385_FlashTVo() override;

    int Prepare(FlashPkgAccess* access) override;
    void CopySettingsTo(const FlashSettings& source) override;
    void LetSettingInInnerFlashes(int id, double value) override;
    BasicFlashObject* TVHelper() const { return helper_; }

protected:
    // The shared flash with the vapour slot fixed at vapourFraction.
    int RunAt(FlashFluid& fluid, int initFlag, double vapourFraction);

    BasicFlashObject* helper_ = nullptr;  // owned
};

class v385_FlashPBo : public v385_FlashTVo {
public:
    static constexpr int32_t kClassId = 30025;
    v385_FlashPBo(const FlashCreationContext* context, const std::string& name) : v385_FlashTVo(context, name) {}
    int Flash(FlashFluid& fluid, int initFlag) override { return RunAt(fluid, initFlag, 0.0); }
    int32_t GetClassId() override { return kClassId; }
};

class v385_FlashPDo : public v385_FlashTVo {
public:
    static constexpr int32_t kClassId = 30026;
    v385_FlashPDo(const FlashCreationContext* context, const std::string& name) : v385_FlashTVo(context, name) {}
    int Flash(FlashFluid& fluid, int initFlag) override { return RunAt(fluid, initFlag, 1.0); }
    int32_t GetClassId() override { return kClassId; }
};
