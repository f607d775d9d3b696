#pragma once
// Dynamic pressure-enthalpy flash of the flash-version-1 generation: the
// local-model Newton iteration on temperature and phase fractions of the
// current dynamic PH flash, whose helper PT flash comes from the version-1
// row, under the older K rules (see LocalModelFlash). As the current flash
// does, it counts the iterations a phase ends at zero fraction and removes a
// phase for good after more than six.
#include <string>

#include "flash/FlashDynPH.h"
#include "flash/legacy/v385_OnCurrent.h"

class v385_FlashDynPH : public v385_OnCurrent<FlashDynPH> {
public:
    static constexpr int32_t kClassId = 30029;

    v385_FlashDynPH(const FlashCreationContext* context, const std::string& name);
    int32_t GetClassId() override { return kClassId; }
    double FractionResidualTolerance() const override { return 1e-7; }
    // The start PT flash's K-values stand.
    bool KFromStartCompositions() const override { return false; }
    // A present liquid moves into the latest empty liquid slot seen below it.
    void StorePhases() { StoreResultPhases(true, LiquidMove::kToLatestEmpty, false); }
    void StorePass() override { StorePhases(); }
};
