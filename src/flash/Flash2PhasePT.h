#pragma once
// The second two-phase pressure-temperature flash, the backup of FlashPT2:
// the same substitution scheme without the single-phase Rachford-Rice
// shortcut, accelerated in the first pass only and without the process-wide
// damping factor; it runs the stability test itself, seeding the missing
// phase from the incipient phase, and also repairs a vapour that behaves
// like a liquid.
#include <string>

#include "flash/FlashPT2.h"

class Flash2PhasePT : public FlashPT2 {
public:
    static constexpr int32_t kClassId = 30032;

    Flash2PhasePT(const FlashCreationContext* context, const std::string& name);
    ~Flash2PhasePT() override;

    int Flash(FlashFluid& fluid, int initFromInput) override;
    int32_t GetClassId() override { return kClassId; }
    int SolveVapourFraction() override;
    void HandleTrivialSolution() override;
};
