#pragma once
// N-phase pressure-temperature flash of the v2 generation: the v2 core with
// the multiphase split as inner solver and the two-phase PT flash as the
// shortcut for fluids with one liquid and for single compounds.
#include "flash/legacy/v2_Flash.h"

class v2_FlashPTn : public v2_Flash {
public:
    static constexpr int32_t kClassId = 30040;
    static constexpr int kTwoPhaseKind = 19;

    v2_FlashPTn(const FlashCreationContext* context, const std::string& name);

    int Flash(FlashFluid& fluid, int initFlag) override;
    int32_t GetClassId() override { return kClassId; }
    double* GetLnPhiDerivativeStore(int) override { return nullptr; }
    int SolvePhaseSplit(int iteration) override;
    int FlashTwoPhase(int initFlag) override;
    int FlashSingleCompound() override;
    void SetupPhaseSplit() override;
    int CheckSpecification(int initFlag) override;
    // 0 when a single vapour that is really a liquid was moved to the first liquid slot.
    int RelabelLiquidLikeVapour();
    BasicFlashObject* TwoPhaseHelper() const { return twoPhaseHelper_; }
};
