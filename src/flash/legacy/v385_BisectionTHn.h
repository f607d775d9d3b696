#pragma once
// Temperature-enthalpy flash of the flash-version-1 generation: the pressure
// is bracketed and bisected, every trial pressure a helper PT flash.
#include "flash/legacy/v385_BisectionPHn.h"

class v385_BisectionTHn : public v385_BisectionPHn {
public:
    static constexpr int32_t kClassId = 30030;

    v385_BisectionTHn(const FlashCreationContext* context, const std::string& name)
        : v385_BisectionPHn(context, name)
    {
    }

    int Flash(FlashFluid& fluid, int initFlag) override { return Search(fluid, initFlag, true); }
    int32_t GetClassId() override { return kClassId; }
};
