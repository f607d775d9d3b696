#pragma once
// The material of one phase of a flash result as the property framework
// sees it: fraction, presence, type, state, composition, one cached value
// record per standard property id 0..80, the phase's result cache and its
// configuration. The flash framework's phase builds on this class.
#include "flash/CachedPropValue.h"
#include "properties/framework/PropertyResultCache.h"

#include <vector>

class FlashPhase {
public:
    static constexpr int kRecordCount = 81;  // standard ids 0..80
    // Presence states.
    static constexpr int kPresent = 1;
    static constexpr int kPresentWhenFractionPositive = 2;
    // Phase type for which property evaluation uses the caller's phase-kind hint.
    static constexpr int kTypeUseHint = 6;

    FlashPhase() = default;
    virtual ~FlashPhase() = default;

    // Sizes the composition (new entries 0) and resets the result cache.
    void SetCompoundCount(int n);
    int CompoundCount() const { return static_cast<int>(composition_.size()); }

    double Fraction() const { return fraction_; }
    void SetFraction(double beta) { fraction_ = beta; }
    int PresenceState() const { return presence_; }
    void SetPresenceState(int state) { presence_ = state; }
    int PhaseType() const { return phaseType_; }
    void SetPhaseType(int type) { phaseType_ = type; }
    double Pressure() const { return pressure_; }
    void SetPressure(double p) { pressure_ = p; }
    double Temperature() const { return temperature_; }
    void SetTemperature(double t) { temperature_ = t; }
    int Configuration() const { return configuration_; }
    void SetConfiguration(int configuration) { configuration_ = configuration; }

    // One double per compound.
    std::vector<double>& Composition() { return composition_; }
    const std::vector<double>& Composition() const { return composition_; }
    // Null when the composition is empty.
    const double* CompositionData() const { return composition_.empty() ? nullptr : composition_.data(); }

    // The cached value record of a standard id 0..80; null for other ids.
    CachedPropValue* Record(int id) { return id >= 0 && id < kRecordCount ? &records_[id] : nullptr; }
    const CachedPropValue* Record(int id) const
    {
        return id >= 0 && id < kRecordCount ? &records_[id] : nullptr;
    }
    // Marks every record not computed.
    void ResetRecords();

    PropertyResultCache& Cache() { return cache_; }
    const PropertyResultCache& Cache() const { return cache_; }

    // Per-compound scratch arrays for the phase-split and legacy flash code:
    // zero-filled when first asked for (or when the compound count changed),
    // then returned as they were left.
    double* WorkVector1() { return Work(work1_); }
    double* WorkVector2() { return Work(work2_); }

private:
    double* Work(std::vector<double>& work);

    double fraction_ = 0.0;
    int presence_ = 0;
    int phaseType_ = 0;
    double pressure_ = 0.0;
    double temperature_ = 0.0;
    std::vector<double> composition_;
    CachedPropValue records_[kRecordCount];
    PropertyResultCache cache_;
    int configuration_ = 0;
    std::vector<double> work1_;
    std::vector<double> work2_;
};

// The bound phases of a fluid container by position: 0 the feed, 1 the
// solid, 2 the vapour, 3 and above the liquids (then other product phases).
// Any position may be empty. The set does not own the phases.
class FlashPhaseSet {
public:
    // Positions of the fixed phases.
    static constexpr int kFeed = 0;
    static constexpr int kSolid = 1;
    static constexpr int kVapour = 2;
    static constexpr int kFirstLiquid = 3;

    FlashPhaseSet() = default;
    FlashPhaseSet(FlashPhase* const* phases, int count)
        : phases_(phases), count_(phases && count > 0 ? count : 0) {}

    int Count() const { return count_; }
    FlashPhase* const* Phases() const { return phases_; }
    // The phase at a position; null when the position is empty or outside the set.
    FlashPhase* At(int position) const
    {
        return position >= 0 && position < count_ ? phases_[position] : nullptr;
    }

private:
    FlashPhase* const* phases_ = nullptr;
    int count_ = 0;
};
