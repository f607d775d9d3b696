#pragma once
// Results of expensive property models for one phase, keyed by a small
// result id and tied to the phase state they were computed at (two state
// values, the phase type and the composition). A phase that returns to an
// earlier state finds its results again; a result is reused only while every
// part of the state is unchanged within 1e-12. A model whose results must not
// depend on what was evaluated before passes a tolerance of 0 (kExact) to both
// SetState and Find: a hit is then its own result at that very state.
#include <map>
#include <memory>

class PropertyResultCache {
public:
    // State parts, as bits of change and dependency masks.
    static constexpr int kFirstValue = 1;   // callers store the pressure here
    static constexpr int kSecondValue = 2;  // callers store the temperature here
    static constexpr int kComposition = 4;
    static constexpr int kPhaseType = 8;
    static constexpr int kAllParts = 15;
    static constexpr double kTolerance = 1e-12;
    static constexpr double kExact = 0.0;

    struct Entry {
        int hits = 0;           // successful look-ups
        int valid = 1;
        int mask = kAllParts;   // state parts the values depend on
        int count = 0;          // number of values
        double* values = nullptr;  // into the pool; moves when the pool grows
        int offset = 0;         // where the values start in the pool
    };

    PropertyResultCache() = default;
    ~PropertyResultCache() = default;
    PropertyResultCache(const PropertyResultCache&) = delete;
    PropertyResultCache& operator=(const PropertyResultCache&) = delete;
    // The source is left without entries (its slots would point into the
    // pool that moved).
    PropertyResultCache(PropertyResultCache&& other) noexcept;
    PropertyResultCache& operator=(PropertyResultCache&& other) noexcept;

    // Prepares for n compounds: pool of 10 n doubles, no entries, composition
    // all -1.0, both state values -1.0, phase type 99. A negative n throws
    // KYRException "internal error".
    void Reset(int n);
    // Takes the other cache's pool capacity and compound count; drops the
    // entries. Neither values nor state are copied.
    void CopyShape(const PropertyResultCache& other);

    // Stores every given part that differs from the stored state, invalidates
    // the entries depending on the changed parts and returns the change mask.
    // Null pointers are not compared.
    int SetState(const double* first, const double* second, const int* phaseType,
                 const double* composition, double tolerance = kTolerance);
    // The values of a valid entry when every given part matches the stored
    // state; null otherwise (a mismatch also invalidates the entry). Never
    // changes the stored state.
    double* Find(int id, const double* first, const double* second, const int* phaseType,
                 const double* composition, double tolerance = kTolerance);
    // The entry of the id, created with count values (copied from source when
    // given). For an existing entry at most its own count of values is copied
    // and its valid flag is left to the caller. A negative count throws
    // KYRException "internal error".
    Entry* AddEntry(int id, int count, const double* source);

    void InvalidateAll();
    // Every valid entry whose dependency mask shares a bit with the mask.
    void InvalidateByMask(int mask);

    const Entry* GetEntry(int id) const;
    Entry* GetEntry(int id);
    int EntryCount() const;
    int CompoundCount() const { return n_; }
    int PoolCapacity() const { return capacity_; }
    int PoolUsed() const { return used_; }
    double FirstValue() const { return first_; }
    double SecondValue() const { return second_; }
    int PhaseType() const { return phaseType_; }
    // n doubles (null while n is 0).
    const double* Composition() const { return composition_.get(); }

private:
    // Ids below kDirectIds live in fixed slots: the models' ids are small and
    // every evaluation looks them up; other ids go to the map.
    static constexpr int kDirectIds = 4;
    Entry* Slot(int id) { return id >= 0 && id < kDirectIds ? (directUsed_[id] ? &direct_[id] : nullptr) : Mapped(id); }
    const Entry* Slot(int id) const
    {
        return id >= 0 && id < kDirectIds ? (directUsed_[id] ? &direct_[id] : nullptr) : Mapped(id);
    }
    Entry* Mapped(int id);
    const Entry* Mapped(int id) const;
    void ClearEntries();
    template <class F>
    void ForEachEntry(F&& f)
    {
        for (int id = 0; id < kDirectIds; ++id)
            if (directUsed_[id]) f(direct_[id]);
        for (auto& item : entries_) f(item.second);
    }
    // Replaces the pool by one of the given capacity, keeping the first
    // `keep` doubles.
    void ReallocatePool(int capacity, int keep);
    bool CompositionDiffers(const double* composition, double tolerance) const;

    std::unique_ptr<double[]> composition_;
    double first_ = -1.0;
    double second_ = -1.0;
    int phaseType_ = 99;
    int n_ = 0;
    int capacity_ = 0;
    int used_ = 0;
    std::unique_ptr<double[]> pool_;
    Entry direct_[kDirectIds];
    bool directUsed_[kDirectIds] = {};
    std::map<int, Entry> entries_;
};
