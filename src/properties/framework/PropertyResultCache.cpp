/*
 * Keeps computed arrays in one shared block of doubles and hands them back while the state they
 * were computed at still holds. SetState stores a new state and marks the dependent entries
 * invalid, Find checks a request against the stored state, and AddEntry takes space for new values
 * from the end of the block. Entries record an offset as well as a pointer, because the pointers
 * must be rebuilt whenever the block is replaced. Until Reset or CopyShape sets a compound count,
 * a composition is compared over zero elements and never counts as changed.
 */
#include "properties/framework/PropertyResultCache.h"

#include "foundation/KYRException.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// NaN counts as a difference, so a state that went NaN never reuses results.
inline bool Differs(double a, double b, double tolerance)
{
    // The negated <= is what catches NaN: a plain > would be false for it and report no
    // difference. Two equal infinities also differ, since their difference is NaN.
    return !(std::fabs(a - b) <= tolerance);
}

}  // namespace

void PropertyResultCache::ReallocatePool(int capacity, int keep)
{
    // A pool held with a non-positive capacity means the cache was corrupted.
    if (pool_ && capacity_ <= 0) throw KYRException("internal error");
    if (capacity < 0) throw KYRException("internal error");
    // The new block is filled before the old one is released, so a failed allocation leaves the
    // cache as it was. Capacity 0 leaves this null, which frees the pool. keep must fit in both
    // the old and the new block.
    std::unique_ptr<double[]> fresh;
    if (capacity > 0) {
        fresh = std::make_unique<double[]>(static_cast<size_t>(capacity));
        if (keep > 0 && pool_) std::copy(pool_.get(), pool_.get() + keep, fresh.get());
    }
    pool_ = std::move(fresh);
    capacity_ = capacity;
}

PropertyResultCache::PropertyResultCache(PropertyResultCache&& other) noexcept { *this = std::move(other); }

PropertyResultCache& PropertyResultCache::operator=(PropertyResultCache&& other) noexcept
{
    if (this == &other) return *this;
    composition_ = std::move(other.composition_);
    first_ = other.first_;
    second_ = other.second_;
    phaseType_ = other.phaseType_;
    n_ = other.n_;
    capacity_ = other.capacity_;
    used_ = other.used_;
    // The block keeps its address when its ownership moves, so the value pointers inside the
    // copied entries stay correct without rebasing.
    pool_ = std::move(other.pool_);
    std::copy(std::begin(other.direct_), std::end(other.direct_), std::begin(direct_));
    std::copy(std::begin(other.directUsed_), std::end(other.directUsed_), std::begin(directUsed_));
    entries_ = std::move(other.entries_);
    other.ClearEntries();
    // The source's arrays are null now; a leftover count would make CompositionDiffers read
    // through a null pointer.
    other.n_ = 0;
    other.capacity_ = 0;
    other.used_ = 0;
    return *this;
}

PropertyResultCache::Entry* PropertyResultCache::Mapped(int id)
{
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

const PropertyResultCache::Entry* PropertyResultCache::Mapped(int id) const
{
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

void PropertyResultCache::ClearEntries()
{
    // Lowering the flags is enough for the fixed slots, because AddEntry rewrites every field of a
    // slot it takes.
    std::fill(std::begin(directUsed_), std::end(directUsed_), false);
    entries_.clear();
}

int PropertyResultCache::EntryCount() const
{
    int count = static_cast<int>(entries_.size());
    for (bool used : directUsed_) count += used ? 1 : 0;
    return count;
}

void PropertyResultCache::Reset(int n)
{
    if (n < 0) throw KYRException("internal error");
    // A pool that AddEntry enlarged is cut back here: for n = 3, one that grew to 35 doubles
    // returns to 30.
    if (capacity_ != 10 * n) ReallocatePool(10 * n, 0);
    used_ = 0;
    ClearEntries();
    if (n != n_ || (n > 0 && !composition_)) {
        composition_ = n > 0 ? std::make_unique<double[]>(static_cast<size_t>(n)) : nullptr;
        n_ = n;
    }
    std::fill(composition_.get(), composition_.get() + n_, -1.0);
    first_ = -1.0;
    second_ = -1.0;
    phaseType_ = 99;
}

void PropertyResultCache::CopyShape(const PropertyResultCache& other)
{
    if (this == &other) {
        used_ = 0;
        ClearEntries();
        return;
    }
    if (capacity_ != other.capacity_) ReallocatePool(other.capacity_, 0);
    used_ = 0;
    ClearEntries();
    // With equal counts the stored composition stays, as do the two state values and the phase
    // type in either case; only the entries are sure to go.
    if (n_ != other.n_) {
        n_ = other.n_;
        composition_ = n_ > 0 ? std::make_unique<double[]>(static_cast<size_t>(n_)) : nullptr;
        // A fresh composition matches no real one, so the next SetState
        // reports the composition as changed.
        std::fill(composition_.get(), composition_.get() + n_, -1.0);
    }
}

bool PropertyResultCache::CompositionDiffers(const double* composition, double tolerance) const
{
    for (int i = 0; i < n_; ++i)
        if (Differs(composition[i], composition_[i], tolerance)) return true;
    return false;
}

int PropertyResultCache::SetState(const double* first, const double* second, const int* phaseType,
                                  const double* composition, double tolerance)
{
    int mask = 0;
    // The stored value moves only when the difference exceeds the tolerance, so small drifts add
    // up against it. With 1e-12, a first step of 6e-13 is ignored, and a second one, now 1.2e-12
    // away, is stored and reported.
    if (first && Differs(*first, first_, tolerance)) {
        first_ = *first;
        mask += kFirstValue;
    }
    if (second && Differs(*second, second_, tolerance)) {
        second_ = *second;
        mask += kSecondValue;
    }
    if (composition && CompositionDiffers(composition, tolerance)) {
        std::copy(composition, composition + n_, composition_.get());
        mask += kComposition;
    }
    if (phaseType && *phaseType != phaseType_) {
        phaseType_ = *phaseType;
        mask += kPhaseType;
    }
    if (mask != 0) InvalidateByMask(mask);
    return mask;
}

double* PropertyResultCache::Find(int id, const double* first, const double* second,
                                  const int* phaseType, const double* composition, double tolerance)
{
    Entry* found = Slot(id);
    if (found == nullptr || !found->valid) return nullptr;
    Entry& entry = *found;
    if ((first && Differs(*first, first_, tolerance)) || (second && Differs(*second, second_, tolerance)) ||
        (phaseType && *phaseType != phaseType_) || (composition && CompositionDiffers(composition, tolerance))) {
        // The entry stays invalid even if the next request matches the stored state again; its
        // valid flag has to be set anew.
        entry.valid = 0;
        return nullptr;
    }
    // Stops at the largest int, since signed overflow is undefined.
    if (entry.hits < 0x7fffffff) ++entry.hits;
    return entry.values;
}

PropertyResultCache::Entry* PropertyResultCache::AddEntry(int id, int count, const double* source)
{
    if (count < 0) throw KYRException("internal error");
    if (Entry* existing = Slot(id)) {
        Entry& entry = *existing;
        // Never write past the entry's own values, whatever count is given.
        if (source) std::copy(source, source + std::min(count, entry.count), entry.values);
        return &entry;
    }
    if (used_ + count > capacity_) {
        // Growth adds the full count, not just the shortfall: capacity 30 with 28 used and 5
        // requested gives 35, the new values start at offset 28, and 33 are then used. Value
        // pointers obtained earlier are stale afterwards.
        ReallocatePool(capacity_ + count, used_);
        ForEachEntry([this](Entry& e) { e.values = pool_.get() + e.offset; });
    }
    double* at = pool_ ? pool_.get() + used_ : nullptr;
    if (source && count > 0) std::copy(source, source + count, at);
    // Map nodes and fixed slots do not move, so a returned Entry pointer survives later additions
    // even when its values move.
    Entry& entry = id >= 0 && id < kDirectIds ? direct_[id] : entries_[id];
    if (id >= 0 && id < kDirectIds) directUsed_[id] = true;
    entry.hits = 0;
    entry.valid = 1;
    // A new entry depends on the whole state until the caller narrows the mask through the
    // returned pointer.
    entry.mask = kAllParts;
    entry.count = count;
    entry.values = at;
    entry.offset = used_;
    used_ += count;
    return &entry;
}

void PropertyResultCache::InvalidateAll()
{
    // Entries keep their pool space, so recomputed values can be written to the same place.
    ForEachEntry([](Entry& entry) { entry.valid = 0; });
}

void PropertyResultCache::InvalidateByMask(int mask)
{
    ForEachEntry([mask](Entry& entry) {
        if (entry.valid && (entry.mask & mask) != 0) entry.valid = 0;
    });
}

const PropertyResultCache::Entry* PropertyResultCache::GetEntry(int id) const { return Slot(id); }

// Unlike Find, this returns invalid entries too, compares no state and counts no hit.
PropertyResultCache::Entry* PropertyResultCache::GetEntry(int id) { return Slot(id); }
