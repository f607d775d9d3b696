#pragma once
#include <cstdint>
// One material with a state and a composition: a material object the host
// registers, an internal phase of a flash, or the trial phase of a stability
// test. Carries one cached value record per standard property id 0..80, the
// K-values against its fluid's reference phase, optional work arrays and an
// optional per-phase result cache of the package. Its values are reachable
// by value path through the variable "phaseProperty".
#include <memory>
#include <string>
#include <vector>

#include "foundation/TokenObj.h"
#include "properties/framework/CachedPropValue.h"
#include "properties/framework/PropertyResultCache.h"

class FlashPhase : public TokenObj {
public:
    static constexpr int kRecordCount = 81;  // standard ids 0..80
    // Presence states.
    static constexpr int kAbsent = 0;
    static constexpr int kPresent = 1;
    static constexpr int kPresentWhenFractionPositive = 2;
    // Phase types.
    static constexpr int kTypeVapour = 0;
    static constexpr int kTypeLiquid = 1;
    static constexpr int kTypeSolid = 4;
    static constexpr int kTypeOverall = 6;
    static constexpr int kTypeOther = 99;
    // Phase type for which property evaluation uses the caller's phase-kind hint.
    static constexpr int kTypeUseHint = kTypeOverall;
    // Object id of phases that are not registered objects.
    static constexpr int kInternalObjectId = -32767;
    // Ids of the state values in SetValue and GetValue.
    static constexpr int kIdPressure = -1;
    static constexpr int kIdTemperature = -2;
    static constexpr int kIdPhaseType = -3;
    static constexpr int kIdComposition = -4;
    static constexpr const char* kValueVariableName = "phaseProperty";

    // An internal phase without compounds, with a result cache.
    FlashPhase();
    // n compounds (x = 1 for a single compound, else 0); cacheFlag 1 creates
    // the result cache for n compounds.
    FlashPhase(int n, int objectId, const std::string& name, int cacheFlag);
    // An empty phase of the same name that then takes everything by CopyFrom.
    FlashPhase(const FlashPhase& source);
    FlashPhase& operator=(const FlashPhase&) = delete;
    ~FlashPhase() override;

    // Value path access through "phaseProperty": row = id, column = index.
    int SetValue(TokenVar* variable, int row, int column, const TokenValue& value) override;
    // Writes 81 and n into row and column (only for "phaseProperty").
    double GetValue(TokenVar* variable, int& row, int& column) override;
    const char* RuntimeClassName() const override { return "FlashPhase"; }

    std::string GetObjectName() const { return name_; }
    void SetObjectName(const std::string& name) { name_ = name; }
    int ObjectId() const { return objectId_; }
    void SetObjectId(int id) { objectId_ = id; }

    // Sizes every array for n compounds (new entries x 0, K 1, ln K 0; work
    // arrays 1 and 0) and resets the result cache.
    void SetCompoundCount(int n);
    int CompoundCount() const { return n_; }

    double Fraction() const { return fraction_; }
    void SetFraction(double beta) { fraction_ = beta; }
    double AuxiliaryFraction() const { return auxFraction_; }
    void SetAuxiliaryFraction(double value) { auxFraction_ = value; }
    int PresenceState() const { return presence_; }
    void SetPresenceState(int state) { presence_ = state; }
    // 1 while the phase takes part in the current flash solution.
    int PresentFlag() const { return presentFlag_; }
    void SetPresentFlag(int flag) { presentFlag_ = flag; }
    // Present by state, or by state 2 and a positive fraction.
    bool IsPresent() const { return presence_ == kPresent || (presence_ == kPresentWhenFractionPositive && fraction_ > 0.0); }

    // The number of phases the last flash of this object as a feed split it
    // into; 0 once its state or records change. Its own values are then one
    // phase's, not the flash's.
    int FlashedPhaseCount() const { return flashedPhases_; }
    void SetFlashedPhaseCount(int count) { flashedPhases_ = count; }

    int PhaseType() const { return phaseType_; }
    // A changed value drops the calculated records (specified ones stay).
    void SetPhaseType(int type);
    double Pressure() const { return pressure_; }
    void SetPressure(double p);
    double Temperature() const { return temperature_; }
    void SetTemperature(double t);
    // 0 or 2: which configuration engine of the package applies.
    int Configuration() const { return configuration_; }
    void SetConfiguration(int configuration) { configuration_ = configuration; }

    // Copies the first n mole fractions of source into the phase's composition
    // (no more than it holds); nothing else of the phase changes.
    static void CopyComposition(int n, FlashPhase& phase, const double* source);

    // Mole fractions, one per compound. Callers that assign the vector keep
    // its length at CompoundCount().
    std::vector<double>& Composition() { return composition_; }
    const std::vector<double>& Composition() const { return composition_; }
    // Null when the phase has no compounds.
    const double* CompositionData() const { return composition_.empty() ? nullptr : composition_.data(); }
    double* CompositionData() { return composition_.empty() ? nullptr : composition_.data(); }

    // K-values and ln K; null when the phase has no K arrays or no compounds.
    bool HasKArrays() const { return kFlag_ == 1; }
    double* K() { return kFlag_ == 1 && !k_.empty() ? k_.data() : nullptr; }
    const double* K() const { return kFlag_ == 1 && !k_.empty() ? k_.data() : nullptr; }
    double* LnK() { return kFlag_ == 1 && !lnK_.empty() ? lnK_.data() : nullptr; }
    const double* LnK() const { return kFlag_ == 1 && !lnK_.empty() ? lnK_.data() : nullptr; }
    // Frees (flag 0) or creates (flag 1, K 1 and ln K 0) the K arrays.
    void SetKArrays(int flag);

    // The cached value record of a standard id 0..80; null for other ids. A
    // record handed out for writing is written before the phase's next reset.
    CachedPropValue* Record(int id)
    {
        if (id < 0 || id >= kRecordCount) return nullptr;
        touched_[id >> 6] |= uint64_t{1} << (id & 63);
        return &records_[id];
    }
    const CachedPropValue* Record(int id) const { return id >= 0 && id < kRecordCount ? &records_[id] : nullptr; }
    // Every record whose state equals kind (kind 2: every record) becomes unset.
    void ResetCachedValues(int kind);
    // Marks every record not computed.
    void ResetRecords() { ResetCachedValues(CachedPropValue::kNotComputed); }
    // A value the host defines (state 0); ids above 80 are ignored.
    void SetSpecifiedValue(int id, double value);
    // A calculated value (state 1); a specified record keeps its value unless
    // force is 1. Ids above 80 are ignored.
    void StoreCalculatedValue(int id, double value, int force);

    // The package's result cache of this phase; null when it has none.
    PropertyResultCache* ResultCache() { return cache_.get(); }
    const PropertyResultCache* ResultCache() const { return cache_.get(); }
    // The result cache, created for n compounds when missing.
    PropertyResultCache& Cache();

    // Work arrays A and B: zero-filled when first asked for (or when the
    // compound count changed), then returned as they were left.
    double* WorkVector1() { return Work(workA_, hasWorkA_); }
    double* WorkVector2() { return Work(workB_, hasWorkB_); }
    bool HasWorkVector1() const { return hasWorkA_; }
    bool HasWorkVector2() const { return hasWorkB_; }

    // Takes every value of source: state, type, fractions, records (owned
    // arrays deep-copied), arrays; the result cache is given source's shape
    // but not its contents.
    void CopyFrom(const FlashPhase& source);
    // Exchanges state, fractions, type, selector, compositions and result
    // caches; records are exchanged for equal types, reset otherwise. Names,
    // ids and K arrays stay. 0 (nothing changed) for unequal compound counts.
    int Swap(FlashPhase& other);
    // Mixes other into this phase (a liquid); other keeps fraction 0.
    void LumpFrom(FlashPhase& other);
    // This phase's composition becomes the mean of its own and other's,
    // weighted by the two amounts given; the calculated records reset.
    void TakeMeanComposition(const FlashPhase& other, double ownAmount, double otherAmount);
    // Starts this phase from parent with fraction f: K from parent x over the
    // reference composition r (K 1 where either is at or below threshold, or
    // without r, or when r is the parent's own composition). A compound the
    // parent holds above held keeps its ratio to a trace of 1e-20 or more in
    // r; held 1 or more keeps K 1 there. With tracesToo, so does a compound
    // r holds above held where the parent has only a trace (floored).
    void InitFromParent(const FlashPhase& parent, const double* r, double f, double threshold, double held = 1.0,
                        bool tracesToo = false);

    // Compound notifications, in step with the package.
    int AddCompound();
    int DeleteCompound(int i);
    int ExchangeCompounds(int i, int j);
    int MoveCompound(int from, int to);

private:
    void RegisterValueVariable();
    double* Work(std::vector<double>& work, bool& present);
    void InvalidateCompositionCache();

    std::string name_ = "Internal";
    int objectId_ = kInternalObjectId;
    double pressure_ = 101.325;
    double temperature_ = 298.15;
    int presentFlag_ = 0;
    int flashedPhases_ = 0;
    int presence_ = kPresentWhenFractionPositive;
    int phaseType_ = kTypeOther;
    int n_ = 0;
    int kFlag_ = 1;
    double fraction_ = 0.0;
    double auxFraction_ = -12321.0;
    std::vector<double> composition_;
    std::vector<double> k_;
    std::vector<double> lnK_;
    bool hasWorkA_ = false;
    bool hasWorkB_ = false;
    std::vector<double> workA_;
    std::vector<double> workB_;
    CachedPropValue records_[kRecordCount];
    // One bit a record, clear while the record is surely not computed: the
    // resets every state change issues and the copies a flash keeps of the
    // host's objects visit only the records that may hold a value.
    uint64_t touched_[2] = {0, 0};
    template <typename Visit>
    static void ForEachTouched(uint64_t word0, uint64_t word1, Visit visit);
    std::unique_ptr<PropertyResultCache> cache_;
    int configuration_ = 0;
};

// Exchanges two records (owned arrays move with their record).
void SwapCachedPropValues(CachedPropValue& a, CachedPropValue& b) noexcept;

// Per-compound array edits behind the compound notifications; n is the
// current length. Append returns 1. Remove returns the removed value,
// -32767.0 for an index outside 0 .. n - 1. Move returns 0 for from or to not
// below n or equal, else 1.
int AppendArrayElement(int n, std::vector<double>& array, double value);
double RemoveArrayElement(int n, int i, std::vector<double>& array);
int MoveArrayElement(int from, int n, std::vector<double>& array, int to);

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
    FlashPhaseSet(FlashPhase* const* phases, int count) : phases_(phases), count_(phases && count > 0 ? count : 0) {}

    int Count() const { return count_; }
    FlashPhase* const* Phases() const { return phases_; }
    // The phase at a position; null when the position is empty or outside the set.
    FlashPhase* At(int position) const { return position >= 0 && position < count_ ? phases_[position] : nullptr; }

private:
    FlashPhase* const* phases_ = nullptr;
    int count_ = 0;
};
