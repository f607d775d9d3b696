#include "flash/FlashFluid.h"

#include <algorithm>

FlashFluid::FlashFluid(int liquidSlots, int otherSlots, int compoundCount)
{
    Resize(liquidSlots, otherSlots, compoundCount);
}

void FlashFluid::Resize(int liquidSlots, int otherSlots, int compoundCount)
{
    liquidSlots_ = std::max(liquidSlots, 0);
    otherSlots_ = std::max(otherSlots, 0);
    const size_t count = static_cast<size_t>(kFirstLiquid + liquidSlots_ + otherSlots_);
    phases_.resize(count);
    for (auto& phase : phases_) {
        if (!phase) phase = std::make_unique<FlashPhase>();
        if (phase->CompoundCount() != compoundCount) phase->SetCompoundCount(compoundCount);
    }
    views_.resize(count);
    for (size_t i = 0; i < count; ++i) views_[i] = phases_[i].get();
}

void FlashFluid::CopyFrom(const FlashFluid& other)
{
    if (&other == this) return;
    const FlashPhase* first = other.Phase(0);
    Resize(other.liquidSlots_, other.otherSlots_, first != nullptr ? first->CompoundCount() : 0);
    for (int i = 0; i < PhaseCount(); ++i) {
        const FlashPhase& from = *other.phases_[static_cast<size_t>(i)];
        FlashPhase& to = *phases_[static_cast<size_t>(i)];
        if (to.CompoundCount() != from.CompoundCount()) to.SetCompoundCount(from.CompoundCount());
        to.SetFraction(from.Fraction());
        to.SetPresenceState(from.PresenceState());
        to.SetPhaseType(from.PhaseType());
        to.SetPressure(from.Pressure());
        to.SetTemperature(from.Temperature());
        to.SetConfiguration(from.Configuration());
        to.Composition() = from.Composition();
        for (int id = 0; id < FlashPhase::kRecordCount; ++id) *to.Record(id) = *from.Record(id);
    }
}

int FlashFluid::CountPresentLiquids() const
{
    int count = 0;
    for (int i = kFirstLiquid; i < PhaseCount(); ++i)
        if (phases_[static_cast<size_t>(i)]->Fraction() > 0.0) ++count;
    return count;
}
