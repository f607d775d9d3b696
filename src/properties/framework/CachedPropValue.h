#pragma once
// One cached value record of a flash phase: a double, a long or an owned
// array of doubles, with the state that tells whether it is computed.
#include <utility>
#include "foundation/Constants.h"

class CachedPropValue {
public:
    // Storage kinds.
    static constexpr int kDouble = 0;
    static constexpr int kLong = 1;
    static constexpr int kArray = 2;
    static constexpr int kUnset = 3;
    // States: 0 and 1 both mean computed.
    static constexpr int kComputed = 1;
    static constexpr int kNotComputed = 2;


    CachedPropValue() noexcept { d_ = kNotSetValue; }
    ~CachedPropValue() { FreeArray(); }
    CachedPropValue(const CachedPropValue& other);
    // Inline for two plain values, the common case of copying a phase.
    CachedPropValue& operator=(const CachedPropValue& other)
    {
        if (kind_ == kArray || other.kind_ == kArray) return AssignSlow(other);
        if (other.kind_ == kLong) l_ = other.l_;
        else d_ = other.d_;
        state_ = other.state_;
        kind_ = other.kind_;
        count_ = other.count_;
        return *this;
    }
    CachedPropValue(CachedPropValue&& other) noexcept;
    CachedPropValue& operator=(CachedPropValue&& other) noexcept;

    // The double of kind 0, the long of kind 1 as a double, -32767 otherwise.
    double GetDouble() const noexcept;
    // Frees an owned array, then stores the value with kind 0 and count 1.
    void SetDouble(double value, int state) noexcept;
    void SetLong(long value, int state) noexcept;
    // Stores an owned copy of count doubles (zeros when values is null). An
    // owned array of the same length is reused, so refreshing a per-compound
    // value does not allocate.
    void SetArray(const double* values, int count, int state);
    // Not computed: state 2, value -32767.0, kind 3, count 0.
    void Reset() noexcept;

    int State() const noexcept { return state_; }
    void SetState(int state) noexcept { state_ = state; }
    bool IsComputed() const noexcept { return state_ != kNotComputed; }
    int StorageKind() const noexcept { return kind_; }
    int ElementCount() const noexcept { return count_; }
    long GetLong() const noexcept { return kind_ == kLong ? l_ : static_cast<long>(GetDouble()); }
    // The owned array of kind 2, else null.
    const double* Array() const noexcept { return kind_ == kArray ? a_ : nullptr; }

private:
    CachedPropValue& AssignSlow(const CachedPropValue& other);
    void FreeArray() noexcept;
    void CopyFrom(const CachedPropValue& other);

    union {
        double d_;
        long l_;
        double* a_;
    };
    int state_ = kNotComputed;
    int kind_ = kUnset;
    int count_ = 0;
};

// Frees an owned array, then marks the record not computed (state 2, value
// -32767.0, kind 3, count 0).
void ResetCachedPropValue(CachedPropValue& record) noexcept;
