/*
 * Holds the phases of one fluid in fixed slots: feed, solid, vapour, the liquids, then others. A
 * fluid either owns its phases, when built with counts, or borrows them through AttachPhases or
 * BindObjects, and ownsPhases_ decides who deletes them and whether compounds may be edited here.
 * Borrowed slots can be null, so the loops test each pointer. KeepFluidCopy builds an owning twin
 * and refreshes it through CopyFrom.
 */
#include "flash/FlashFluid.h"

#include <algorithm>
#include <cmath>

FlashFluid::FlashFluid() = default;

// The four extra slots are feed, solid, vapour and one more of the other type. With two liquids
// and one other there are seven: liquids in 3 and 4, others in 5 and 6. Negative counts are taken
// as zero.
FlashFluid::FlashFluid(int liqCount, int othersCount, int n)
{
    liqCount = std::max(liqCount, 0);
    othersCount = std::max(othersCount, 0);
    const int count = liqCount + othersCount + 4;
    phases_.Reserve(count);
    for (int slot = 0; slot < count; ++slot) {
        auto* phase = new FlashPhase(n, FlashPhase::kInternalObjectId, "Internal", 1);
        int type = FlashPhase::kTypeOther;
        if (slot == kFeed) type = FlashPhase::kTypeOverall;
        else if (slot == kSolid) type = FlashPhase::kTypeSolid;
        else if (slot == kVapour) type = FlashPhase::kTypeVapour;
        else if (slot < kFirstLiquid + liqCount) type = FlashPhase::kTypeLiquid;
        phase->SetPhaseType(type);
        phases_.Append(phase);
    }
    myPhaseCount = count;
    myRefPhase = kNoReferencePhase;
    othersCount_ = othersCount;
    myMaxLiqPhases = liqCount;
    myEqmVLPhases = 0;
    ownsPhases_ = 1;
}

FlashFluid::~FlashFluid()
{
    DropPhases();
    phases_.Release();
}

// Deletes the phases only when they are owned and leaves an empty, non-owning fluid, so calling it
// again does no harm.
void FlashFluid::DropPhases()
{
    if (ownsPhases_ != 0)
        for (int i = 0; i < phases_.Count(); ++i) delete phases_.At(i);
    phases_.Clear();
    ownsPhases_ = 0;
    myPhaseCount = 0;
}

// Refused while the fluid owns its phases, because overwriting a slot would lose the only pointer
// through which the old phase is deleted.
bool FlashFluid::SetPhase(int i, FlashPhase* phase)
{
    if (ownsPhases_ != 0 || i < 0 || i >= myPhaseCount) return false;
    return phases_.Set(i, phase);
}

// Only pointers change places, so ownership is unaffected, but each phase carries its phase type
// along to the new slot.
bool FlashFluid::SwapSlots(int i, int j)
{
    if (i < 0 || j < 0 || i >= myPhaseCount || j >= myPhaseCount) return false;
    FlashPhase* a = phases_.At(i);
    phases_.Set(i, phases_.At(j));
    phases_.Set(j, a);
    return true;
}

void FlashFluid::AttachPhases(FlashPhase* overall, FlashPhase* vapour, FlashPhase* liquid)
{
    DropPhases();
    phases_.Append(overall);
    phases_.Append(nullptr);
    phases_.Append(vapour);
    phases_.Append(liquid);
    myRefPhase = kFirstLiquid;
    othersCount_ = 0;
    myMaxLiqPhases = 1;
    myPhaseCount = 4;
    ownsPhases_ = 0;
}

// productIndices is read in slot order: solid if withSolid is set, vapour, liquids, others.
// Without a solid no index is used up for it, so with two liquids entry 0 is the vapour and
// entries 1 and 2 the liquids. The array must hold an entry for each of these; an index outside
// objectTable leaves its slot null.
void FlashFluid::BindObjects(int liqCount, int withSolid, int othersCount, int feedIndex,
                             const int* productIndices, FlashPhase* const* objectTable, int objectCount)
{
    DropPhases();
    liqCount = std::max(liqCount, 0);
    othersCount = std::max(othersCount, 0);
    auto object = [&](int index) -> FlashPhase* {
        return objectTable != nullptr && index >= 0 && index < objectCount ? objectTable[index] : nullptr;
    };
    auto place = [&](FlashPhase* phase, int type) {
        if (phase != nullptr) phase->SetPhaseType(type);
        phases_.Append(phase);
    };
    place(object(feedIndex), FlashPhase::kTypeOverall);
    int k = 0;
    auto next = [&]() { return productIndices != nullptr ? object(productIndices[k++]) : nullptr; };
    if (withSolid != 0) place(next(), FlashPhase::kTypeSolid);
    else place(nullptr, FlashPhase::kTypeSolid);
    place(next(), FlashPhase::kTypeVapour);
    for (int i = 0; i < liqCount; ++i) place(next(), FlashPhase::kTypeLiquid);
    for (int i = 0; i < othersCount; ++i) place(next(), FlashPhase::kTypeOther);
    myRefPhase = kFirstLiquid;
    myMaxLiqPhases = liqCount;
    othersCount_ = othersCount;
    myPhaseCount = liqCount + othersCount + 3;
    myEqmVLPhases = liqCount + 1;
    ownsPhases_ = 0;
}

// The values begin with the solid, or with the vapour when withSolid is 0. A null slot still uses
// up its value, which keeps later values aligned with their slots.
void FlashFluid::SetPhaseFractions(const double* values, int count, int withSolid)
{
    if (values == nullptr) return;
    int k = 0;
    for (int slot = kSolid; slot < myPhaseCount && k < count; ++slot) {
        if (slot == kSolid && withSolid == 0) continue;
        const double value = values[k++];
        if (FlashPhase* phase = phases_.At(slot)) {
            phase->SetFraction(value);
            phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
        }
    }
}

int FlashFluid::GetPhaseFractions(int withSolid, double* values, int count) const
{
    if (values == nullptr) return 0;
    int k = 0;
    double sum = 0.0;
    for (int slot = kSolid; slot < myPhaseCount && k < count; ++slot) {
        if (slot == kSolid && withSolid == 0) continue;
        const FlashPhase* phase = phases_.At(slot);
        values[k] = phase != nullptr ? phase->Fraction() : 0.0;
        sum += values[k++];
    }
    // Only rounding error is normalised away: a sum of 0.9999995 is scaled to 1, while 0.9 is
    // returned as it stands. A count too small for all slots therefore usually gives raw
    // fractions.
    if (std::fabs(sum - 1.0) < 1e-6)
        for (int i = 0; i < k; ++i) values[i] /= sum;
    return k;
}

// Borrowed phases are left alone and 1 is returned; otherwise the result is that of the last
// non-null phase. DeleteCompound, ExchangeCompounds and MoveCompound work the same way, and each
// edits all phases together so that their compound lists stay in step.
int FlashFluid::AddCompound()
{
    if (ownsPhases_ == 0) return 1;
    int result = 1;
    for (int i = 0; i < phases_.Count(); ++i)
        if (FlashPhase* phase = phases_.At(i)) result = phase->AddCompound();
    return result;
}

int FlashFluid::DeleteCompound(int index)
{
    if (ownsPhases_ == 0) return 1;
    int result = 1;
    for (int i = 0; i < phases_.Count(); ++i)
        if (FlashPhase* phase = phases_.At(i)) result = phase->DeleteCompound(index);
    return result;
}

int FlashFluid::ExchangeCompounds(int a, int b)
{
    if (ownsPhases_ == 0) return 1;
    int result = 1;
    for (int i = 0; i < phases_.Count(); ++i)
        if (FlashPhase* phase = phases_.At(i)) result = phase->ExchangeCompounds(a, b);
    return result;
}

int FlashFluid::MoveCompound(int from, int to)
{
    if (ownsPhases_ == 0) return 1;
    int result = 1;
    for (int i = 0; i < phases_.Count(); ++i)
        if (FlashPhase* phase = phases_.At(i)) result = phase->MoveCompound(from, to);
    return result;
}

void FlashFluid::ResetAllCachedValues()
{
    for (int i = 0; i < myPhaseCount; ++i)
        if (FlashPhase* phase = phases_.At(i)) phase->ResetCachedValues(CachedPropValue::kNotComputed);
}

// Runs to the last slot, so phases of the other type with a positive fraction are counted as well.
int FlashFluid::CountPresentLiquids() const
{
    int count = 0;
    for (int i = kFirstLiquid; i < myPhaseCount; ++i) {
        const FlashPhase* phase = phases_.At(i);
        if (phase != nullptr && phase->Fraction() > 0.0) ++count;
    }
    return count;
}

// Copies into the phases already here and only where both sides have one. Slot count and ownership
// stay as they are, so the target must have a suitable shape beforehand.
void FlashFluid::CopyFrom(const FlashFluid& source)
{
    if (&source == this) return;
    const int count = std::min(myPhaseCount, source.myPhaseCount);
    for (int i = 0; i < count; ++i) {
        FlashPhase* to = phases_.At(i);
        const FlashPhase* from = source.phases_.At(i);
        if (to != nullptr && from != nullptr) to->CopyFrom(*from);
    }
    myRefPhase = source.myRefPhase;
    othersCount_ = source.othersCount_;
    myMaxLiqPhases = source.myMaxLiqPhases;
    myEqmVLPhases = source.myEqmVLPhases;
}

void KeepFluidCopy(std::unique_ptr<FlashFluid>& kept, const FlashFluid& fluid)
{
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    const int n = feed != nullptr ? feed->CompoundCount() : 0;
    // The kept copy is reused while liquid, other and compound counts match, and rebuilt
    // otherwise, which also invalidates pointers into the old one.
    if (!kept || kept->LiquidSlotCount() != fluid.LiquidSlotCount() ||
        kept->OtherSlotCount() != fluid.OtherSlotCount() || kept->Phase(FlashFluid::kFeed) == nullptr ||
        kept->Phase(FlashFluid::kFeed)->CompoundCount() != n)
        kept = std::make_unique<FlashFluid>(fluid.LiquidSlotCount(), fluid.OtherSlotCount(), n);
    kept->CopyFrom(fluid);
}

FlashPhase* FlashFluid::PresentPhase(int i) const
{
    FlashPhase* phase = Phase(i);
    return phase != nullptr && phase->IsPresent() ? phase : nullptr;
}

int FlashFluid::ApplyAllSolid()
{
    const FlashPhase* solid = Phase(kSolid);
    // The comparison is exact: a solid fraction of 0.999999 leaves the fluid untouched and returns
    // 0.
    if (solid == nullptr || solid->Fraction() != 1.0) return 0;
    const FlashPhase* feed = Phase(kFeed);
    for (int i = kVapour; i < myPhaseCount; ++i) {
        FlashPhase* phase = phases_.At(i);
        if (phase == nullptr) continue;
        if (feed != nullptr) {
            phase->SetPressure(feed->Pressure());
            phase->SetTemperature(feed->Temperature());
        }
        phase->SetFraction(0.0);
        phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    }
    return 1;
}
