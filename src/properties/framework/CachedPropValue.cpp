/*
 * Copies, moves and stores a record whose double, long and array pointer share one union. kind_
 * tells which member is live, so it has to change together with the union, and an owned array must
 * be released before a plain value overwrites its pointer. CopyFrom releases nothing and expects a
 * record that owns no array.
 */
#include "properties/framework/CachedPropValue.h"

#include <algorithm>

CachedPropValue::CachedPropValue(const CachedPropValue& other) { CopyFrom(other); }

CachedPropValue& CachedPropValue::AssignSlow(const CachedPropValue& other)
{
    if (this != &other) {
        if (other.kind_ == kArray) {
            SetArray(other.a_, other.count_, other.state_);
        } else {
            FreeArray();
            CopyFrom(other);
        }
    }
    return *this;
}

CachedPropValue::CachedPropValue(CachedPropValue&& other) noexcept
    : state_(other.state_), kind_(other.kind_), count_(other.count_)
{
    // The source keeps kind 2 but with a null pointer, so the Reset below deletes nothing and the
    // array has one owner.
    if (kind_ == kArray) a_ = std::exchange(other.a_, nullptr);
    else if (kind_ == kLong) l_ = other.l_;
    else d_ = other.d_;
    other.Reset();
}

CachedPropValue& CachedPropValue::operator=(CachedPropValue&& other) noexcept
{
    if (this != &other) {
        FreeArray();
        state_ = other.state_;
        kind_ = other.kind_;
        count_ = other.count_;
        if (kind_ == kArray) a_ = std::exchange(other.a_, nullptr);
        else if (kind_ == kLong) l_ = other.l_;
        else d_ = other.d_;
        other.kind_ = kUnset;  // its array now belongs to this record
        other.Reset();
    }
    return *this;
}

void CachedPropValue::CopyFrom(const CachedPropValue& other)
{
    state_ = other.state_;
    kind_ = other.kind_;
    count_ = other.count_;
    if (kind_ == kArray) {
        a_ = nullptr;
        if (count_ > 0) {
            a_ = new double[count_];
            std::copy(other.a_, other.a_ + count_, a_);
        }
    } else if (kind_ == kLong) {
        l_ = other.l_;
    } else {
        d_ = other.d_;
    }
}

void CachedPropValue::FreeArray() noexcept
{
    // Ends in kind 3, so a second call does nothing. state_ is left alone; callers that go on
    // using the record set it themselves.
    if (kind_ == kArray) {
        delete[] a_;
        a_ = nullptr;
        kind_ = kUnset;
        count_ = 0;
    }
}

double CachedPropValue::GetDouble() const noexcept
{
    if (kind_ == kDouble) return d_;
    if (kind_ == kLong) return static_cast<double>(l_);
    return kNotSetValue;
}

void CachedPropValue::SetDouble(double value, int state) noexcept
{
    FreeArray();
    d_ = value;
    state_ = state;
    kind_ = kDouble;
    count_ = 1;
}

void CachedPropValue::SetLong(long value, int state) noexcept
{
    FreeArray();
    l_ = value;
    state_ = state;
    kind_ = kLong;
    count_ = 1;
}

void CachedPropValue::SetArray(const double* values, int count, int state)
{
    if (count < 0) count = 0;
    // Storing 5 values over an owned array of 5 reuses it; going from 5 to 3, or from a plain
    // value, needs a new one. That is allocated before the old one is freed, so a throwing new
    // leaves the record unchanged.
    if (kind_ != kArray || count_ != count) {
        double* fresh = count > 0 ? new double[count] : nullptr;
        FreeArray();
        a_ = fresh;
    }
    if (count > 0) {
        if (values) std::copy(values, values + count, a_);
        else std::fill(a_, a_ + count, 0.0);
    }
    state_ = state;
    kind_ = kArray;
    count_ = count;
}

void CachedPropValue::Reset() noexcept
{
    FreeArray();
    d_ = kNotSetValue;
    state_ = kNotComputed;
    kind_ = kUnset;
    count_ = 0;
}

void ResetCachedPropValue(CachedPropValue& record) noexcept { record.Reset(); }
