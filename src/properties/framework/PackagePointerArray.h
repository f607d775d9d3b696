#pragma once
// Growable array of object pointers with the package's growth rule: a count,
// a capacity, a growth step and a minimum capacity. The array does not own
// what it points at; the package deletes its objects in its own order.
#include <memory>
#include <utility>

namespace tov {

template <class T>
class PackagePointerArray {
public:
    PackagePointerArray(int step, int minimum) : step_(step > 0 ? step : 1), minimum_(minimum > 0 ? minimum : 0) {}

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    int Step() const { return step_; }
    int Minimum() const { return minimum_; }
    bool Contains(int i) const { return i >= 0 && i < count_; }
    // Null outside 0 .. count - 1.
    T* At(int i) const { return Contains(i) ? slots_[static_cast<size_t>(i)] : nullptr; }
    T* const* Data() const { return slots_.get(); }
    // Moves with every change of the entries, so a look-up kept beside it
    // knows when to look again.
    unsigned Changes() const { return changes_; }

    // Count n (negative counts as 0). The capacity grows to at least n + 1 by
    // step * ((n + 1) / step + 1), never below the minimum; it never shrinks
    // here. Slots past the old count are null.
    void SetCount(int n)
    {
        if (n < 0) n = 0;
        ++changes_;
        if (capacity_ < n + 1) Reallocate(Raise(step_ * ((n + 1) / step_ + 1)));
        for (int i = n; i < count_; ++i) slots_[static_cast<size_t>(i)] = nullptr;
        count_ = n;
    }
    void Append(T* object)
    {
        SetCount(count_ + 1);
        slots_[static_cast<size_t>(count_ - 1)] = object;
        ++changes_;
    }
    // Takes entry i out (the caller owns it), shifting the later ones down and
    // nulling the last slot. Null and no change outside the count.
    T* Take(int i)
    {
        if (!Contains(i)) return nullptr;
        ++changes_;
        T* taken = slots_[static_cast<size_t>(i)];
        for (int k = i; k + 1 < count_; ++k) slots_[static_cast<size_t>(k)] = slots_[static_cast<size_t>(k + 1)];
        slots_[static_cast<size_t>(count_ - 1)] = nullptr;
        --count_;
        return taken;
    }
    // Refused (false) unless both are in range.
    bool Swap(int i, int j)
    {
        if (!Contains(i) || !Contains(j)) return false;
        ++changes_;
        std::swap(slots_[static_cast<size_t>(i)], slots_[static_cast<size_t>(j)]);
        return true;
    }
    // Sets the capacity to the given value raised to the minimum and to
    // count + 1; the entries are kept.
    void SetCapacity(int capacity)
    {
        capacity = Raise(capacity);
        if (capacity < count_ + 1) capacity = count_ + 1;
        if (capacity != capacity_) Reallocate(capacity);
    }
    // Forgets every pointer (nothing is deleted); the capacity stays.
    void Clear()
    {
        ++changes_;
        for (int i = 0; i < count_; ++i) slots_[static_cast<size_t>(i)] = nullptr;
        count_ = 0;
    }
    // Drops the storage as well; used by the package's destructor.
    void Release()
    {
        ++changes_;
        slots_.reset();
        count_ = 0;
        capacity_ = 0;
    }

private:
    int Raise(int capacity) const { return capacity < minimum_ ? minimum_ : capacity; }
    void Reallocate(int capacity)
    {
        auto slots = std::make_unique<T*[]>(static_cast<size_t>(capacity));  // value-initialised: null
        for (int i = 0; i < count_ && i < capacity; ++i) slots[static_cast<size_t>(i)] = slots_[static_cast<size_t>(i)];
        slots_ = std::move(slots);
        capacity_ = capacity;
    }

    std::unique_ptr<T*[]> slots_;
    int count_ = 0;
    int capacity_ = 0;
    unsigned changes_ = 0;
    int step_;
    int minimum_;
};

}  // namespace tov
