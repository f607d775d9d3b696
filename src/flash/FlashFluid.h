#pragma once
// The ordered phase list of one flash: slot 0 the overall feed, 1 the solid
// (may be empty), 2 the vapour, 3 .. 2 + myMaxLiqPhases the liquids, then the
// other slots. A fluid either owns its phases or is a view of phases that
// live elsewhere (the host's registered objects).
#include <memory>
#include <vector>

#include "flash/PtrArray.h"
#include "properties/framework/FlashPhase.h"

class FlashPkgAccess;

class FlashFluid {
public:
    static constexpr int kFeed = 0;
    static constexpr int kSolid = 1;
    static constexpr int kVapour = 2;
    static constexpr int kFirstLiquid = 3;
    static constexpr int kNoReferencePhase = -32767;

    // An empty view without slots.
    FlashFluid();
    // An owning fluid of liqCount + othersCount + 4 internal phases of n
    // compounds: feed, solid, vapour, liqCount liquids, othersCount + 1 others
    // (negative counts read 0).
    FlashFluid(int liqCount, int othersCount, int n);
    ~FlashFluid();

    int PhaseCount() const { return myPhaseCount; }
    int LiquidSlotCount() const { return myMaxLiqPhases; }
    int OtherSlotCount() const { return othersCount_; }
    void SetOtherSlotCount(int count) { othersCount_ = count; }
    bool OwnsPhases() const { return ownsPhases_ != 0; }
    // Null outside the phase list or for an empty slot.
    FlashPhase* Phase(int i) const { return i >= 0 && i < myPhaseCount ? phases_.At(i) : nullptr; }
    // Puts phase into slot i of a view (refused, false, for an owning fluid
    // or a slot outside the list).
    bool SetPhase(int i, FlashPhase* phase);
    // Exchanges the phase pointers of two slots (false outside the list).
    bool SwapSlots(int i, int j);
    // The phases as the property framework's view (valid while this fluid
    // lives and its slots stay).
    FlashPhaseSet AsPhaseSet() const { return FlashPhaseSet(phases_.Items(), myPhaseCount); }

    // Becomes a view of four slots: overall, empty solid, vapour, liquid.
    void AttachPhases(FlashPhase* overall, FlashPhase* vapour, FlashPhase* liquid);
    // Becomes a view of registered objects. feedIndex and productIndices are
    // 0-based slots of the object table; productIndices holds the solid
    // (only when withSolid), the vapour, liqCount liquids and othersCount
    // others. An index naming no object leaves its slot empty. Types become
    // 6, 4, 0, 1 and 99 through SetPhaseType.
    void BindObjects(int liqCount, int withSolid, int othersCount, int feedIndex, const int* productIndices,
                     FlashPhase* const* objectTable, int objectCount);
    void BindObjects(int liqCount, int withSolid, int othersCount, int feedIndex, const int* productIndices,
                     const PtrArray<FlashPhase>& objectTable)
    {
        BindObjects(liqCount, withSolid, othersCount, feedIndex, productIndices, objectTable.Items(),
                    objectTable.Count());
    }

    // Writes values[k] into the fractions of slots 1 .. myPhaseCount - 1
    // (slot 1 only withSolid), presence state 2 each. At most count values are read.
    void SetPhaseFractions(const double* values, int count, int withSolid);
    // Reads the same slots (0 for an empty slot) into values (at most count);
    // scaled to sum 1 when the sum lies within 1e-6 of 1. Returns the number written.
    int GetPhaseFractions(int withSolid, double* values, int count) const;

    int AddCompound();
    int DeleteCompound(int i);
    int ExchangeCompounds(int i, int j);
    int MoveCompound(int from, int to);

    void ResetAllCachedValues();
    // Phases from slot 3 on with a positive fraction.
    int CountPresentLiquids() const;
    // FlashPhase::CopyFrom slot by slot as far as both have phases, then the
    // reference slot and the slot counts (the phase count stays).
    void CopyFrom(const FlashFluid& source);
    // Null when myRefPhase is outside the list.
    FlashPhase* GetReferencePhase() const { return Phase(myRefPhase); }
    // The phase of slot i when present (state 1, or 2 with a positive fraction).
    FlashPhase* PresentPhase(int i) const;
    // When the solid slot holds the whole feed (fraction exactly 1): every
    // phase from slot 2 on gets the feed's P and T, fraction 0 and presence
    // state 2; returns 1. Otherwise 0.
    int ApplyAllSolid();
    // Orders the liquids by density; 1 when phases moved (defined with the
    // phase bookkeeping).
    int SortLiquidPhases(FlashPkgAccess& access);

    FlashFluid(const FlashFluid&) = delete;
    FlashFluid& operator=(const FlashFluid&) = delete;

    int myPhaseCount = 0;
    int myRefPhase = kNoReferencePhase;
    int myMaxLiqPhases = 0;
    int myEqmVLPhases = 0;

private:
    void DropPhases();

    int othersCount_ = 0;
    PtrArray<FlashPhase> phases_;
    int ownsPhases_ = 0;
};

// Copies fluid into kept, made anew (to fluid's slots and compound count)
// only where it is missing or of another shape, so a steady copy allocates
// nothing.
void KeepFluidCopy(std::unique_ptr<FlashFluid>& kept, const FlashFluid& fluid);
