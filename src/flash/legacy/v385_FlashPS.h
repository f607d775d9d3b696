#pragma once
// Pressure-entropy flash of the flash-version-1 generation: the local-model
// Newton iteration on temperature and phase fractions with accelerated
// successive substitution on ln K, an entropy bracket from PT flashes and a
// temperature step cap, without the current flash's cycle search, step
// scaling and late PT switches. It shares the current flash's model,
// start-temperature search and reference switch.
#include <string>

#include "flash/FlashPS.h"
#include "flash/legacy/v385_OnCurrent.h"

class v385_FlashPS : public v385_OnCurrent<FlashPS> {
public:
    static constexpr int32_t kClassId = 30028;

    v385_FlashPS(const FlashCreationContext* context, const std::string& name);
    int32_t GetClassId() override { return kClassId; }
    int Flash(FlashFluid& fluid, int initFromInput) override;

    // The Newton iteration at the current phase count.
    int FlashNPhase();
    // The older temperature step: clipped to the step cap and kept inside
    // the bracket, with no cycle search; a step of more than 1 K that turns
    // back to within 1 K of the temperature before halves the cap.
    int UpdateT(double* delta) override;
    int SolvePass() override { return FlashNPhase(); }
    double PreviousTemperature() const { return prevDegK_; }
    // Iterations each phase has ended at a fraction of 0 or below (4 or more:
    // out of the Newton system).
    int ZeroFractionIterations(int j) const { return ZeroCount(j); }

protected:
    bool PadsToTwoPhases() const override { return false; }

private:
    double prevDegK_ = -1.0;
};
