#pragma once
// The set of phases a flash works on, in slot order: 0 the overall feed,
// 1 the solid, 2 the vapour, 3 onwards the liquids, then the other phases.
// This form owns its phases; it carries only what the shared flash
// utilities need (counts, the phase list, copying).
#include <memory>
#include <vector>

#include "flash/FlashPhase.h"

class FlashFluid {
public:
    static constexpr int kFeed = 0;
    static constexpr int kSolid = 1;
    static constexpr int kVapour = 2;
    static constexpr int kFirstLiquid = 3;

    // 3 + liquid + other phases of n compounds each (negative counts read 0).
    FlashFluid(int liquidSlots, int otherSlots, int compoundCount);

    int PhaseCount() const { return static_cast<int>(phases_.size()); }
    int LiquidSlotCount() const { return liquidSlots_; }
    int OtherSlotCount() const { return otherSlots_; }
    // Null outside the phase list.
    FlashPhase* Phase(int i) const
    {
        return i >= 0 && i < PhaseCount() ? phases_[static_cast<size_t>(i)].get() : nullptr;
    }
    // The phases as the property framework's view (valid while this fluid lives
    // and its slot counts stay).
    FlashPhaseSet AsPhaseSet() const { return FlashPhaseSet(views_.data(), PhaseCount()); }

    // Takes the other fluid's slot counts and copies its phases one by one
    // (state, composition and cached records; the result caches start empty).
    void CopyFrom(const FlashFluid& other);
    // Phases from slot 3 on with a positive fraction.
    int CountPresentLiquids() const;

    FlashFluid(const FlashFluid&) = delete;
    FlashFluid& operator=(const FlashFluid&) = delete;

private:
    void Resize(int liquidSlots, int otherSlots, int compoundCount);

    int liquidSlots_ = 0;
    int otherSlots_ = 0;
    std::vector<std::unique_ptr<FlashPhase>> phases_;
    std::vector<FlashPhase*> views_;
};
