#pragma once
// Enthalpy-volume flash of the flash-version-1 generation: the Newton
// iteration on 1/P, T and the non-reference fractions over the current HV
// flash's local model, with accelerated successive substitution on ln K
// from the first iterations, removal of phases that stay empty, damping of
// a flip between two points and, 20 iterations before the limit or after a
// failure, a pressure search in steps of 5 kPa over dynamic PH flashes. It
// starts from a PT flash at the caller's (P, T), or 101.325 kPa and
// 298.15 K, and has none of the current flash's start by a PH flash, its
// tuned pressure steps and tolerances or its early hand-over.
#include <string>

#include "flash/FlashHV.h"
#include "flash/legacy/v385_OnCurrent.h"

class v385_FlashHV : public v385_OnCurrent<FlashHV> {
public:
    static constexpr int32_t kClassId = 30027;
    static constexpr double kPressureStep = 5.0;

    v385_FlashHV(const FlashCreationContext* context, const std::string& name);
    int32_t GetClassId() override { return kClassId; }
    int Flash(FlashFluid& fluid, int initFromInput) override;

    // The whole iteration limit: the pressure search takes over 20 before it.
    int NewtonLimit() const override;
    int BisectionLimit() const override { return NewtonLimit(); }

    int Initialize(int initFromInput);
    int FlashNPhase();
    int SolvePass() override { return FlashNPhase(); }
    // The version-1 dynamic PH flash's storing of the phases (the solid slot
    // left alone), then the lumping of similar phases.
    void StorePhases();
    void StorePass() override { StorePhases(); }

protected:
    double BisectionVolumeTolerance() const override { return 0.001; }
    bool TunesBisection() const override { return false; }
};
