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
    // The older temperature step: clipped to the step cap and kept inside
    // the bracket, with no cycle search; a step of more than 1 K that turns
    // back to within 1 K of the temperature before halves the cap.
    int UpdateT(double* delta) override;
    int SolvePass() override;
    double PreviousTemperature() const { return prevDegK_; }

private:
    double prevDegK_ = -1.0;
};
