#pragma once
// Vapour-fraction flash of the flash-version-1 generation at given
// pressure and vapour fraction; the temperature is searched by bracketing
// and bisection with secant steps.
#include "flash/legacy/v385_BisectionFlash.h"

class v385_BisectionPV : public v385_BisectionFlash {
public:
    static constexpr int32_t kClassId = 30020;

    v385_BisectionPV(const FlashCreationContext* context, const std::string& name)
        : v385_BisectionFlash(context, name, 1)
    {
    }

    int Flash(FlashFluid& fluid, int initFlag) override;
    int32_t GetClassId() override { return kClassId; }
    // The next trial from the current one and its value.
    double NextTemperature(double degK, double value) const;

protected:
    double NextTrial(double current, double value) const override;
};
