#pragma once
// Enthalpy-volume flash of the flash-version-1 generation: the local-model
// Newton iteration of the current HV flash; its PT, PH and dynamic PH
// helpers come from the version-1 row.
#include <string>

#include "flash/FlashHV.h"

class v385_FlashHV : public FlashHV {
public:
    static constexpr int32_t kClassId = 30027;

    v385_FlashHV(const FlashCreationContext* context, const std::string& name);
    int32_t GetClassId() override { return kClassId; }
    // The whole iteration limit: the pressure search takes over 20 before it.
    int NewtonLimit() const override;
    int BisectionLimit() const override { return NewtonLimit(); }
};
