#pragma once
// Temperature-enthalpy flash by a one-dimensional search in pressure: the
// pressure twin of the pressure-enthalpy bisection, every trial pressure an
// inner PT flash. Plain bisection once both bracket ends exist, with guards
// against the non-monotonic enthalpy of super-saturated liquids; no backup
// flash.
#include <string>

#include "flash/BisectionPHn.h"

class BisectionTHn : public BisectionPHn {
public:
    static constexpr int32_t kClassId = 30016;
    // Slots the phase-enthalpy array and the state points hold (feed included).
    static constexpr int kPhaseCapacity = kMaxSlotsAfterFeed + 1;

    BisectionTHn(const FlashCreationContext* context, const std::string& name);
    ~BisectionTHn() override;

    int Flash(FlashFluid& fluid, int initFlags) override;
    int32_t GetClassId() override { return kClassId; }
    // Moves phase amount between the phase vanishing across the bracket and
    // its partner so that hMix meets hSpec; -1 when nothing vanishes and the
    // residual exceeds 3.
    void CorrectPhaseFractions(double hSpec, double hMix);
};
