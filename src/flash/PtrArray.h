#pragma once
// Growable array of object pointers with a fixed growth step: when full, an
// append grows the block to count + 1 + step. Slots may hold null. The array
// never deletes what it points at; its owner decides.
#include <algorithm>
#include <memory>

template <class T>
class PtrArray {
public:
    static constexpr int kDefaultGrowthStep = 10;

    explicit PtrArray(int growthStep = kDefaultGrowthStep) : step_(growthStep > 0 ? growthStep : 1) {}

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    int GrowthStep() const { return step_; }
    // Null outside 0 .. count - 1.
    T* At(int i) const { return i >= 0 && i < count_ ? items_[static_cast<size_t>(i)] : nullptr; }
    T* const* Items() const { return items_.get(); }
    // Refused (false) outside 0 .. count - 1.
    bool Set(int i, T* item)
    {
        if (i < 0 || i >= count_) return false;
        items_[static_cast<size_t>(i)] = item;
        return true;
    }
    void Append(T* item)
    {
        if (count_ == capacity_) Reserve(count_ + 1 + step_);
        items_[static_cast<size_t>(count_++)] = item;
    }
    // Forgets the pointers (nothing deleted); the block stays.
    void Clear()
    {
        std::fill_n(items_.get(), capacity_, nullptr);
        count_ = 0;
    }
    // Frees the block as well.
    void Release()
    {
        items_.reset();
        count_ = 0;
        capacity_ = 0;
    }
    // Capacity at least capacity; entries kept, new slots null.
    void Reserve(int capacity)
    {
        if (capacity <= capacity_) return;
        std::unique_ptr<T*[]> grown(new T*[static_cast<size_t>(capacity)]());
        std::copy_n(items_.get(), count_, grown.get());
        items_ = std::move(grown);
        capacity_ = capacity;
    }

    PtrArray(const PtrArray&) = delete;
    PtrArray& operator=(const PtrArray&) = delete;

private:
    int capacity_ = 0;
    int count_ = 0;
    int step_;
    std::unique_ptr<T*[]> items_;
};
