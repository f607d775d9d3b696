/*
 * Checks a record that holds one cached result, either a double, a long or an array of doubles,
 * together with its state. The tests fill records through the setters, then overwrite, reset, copy
 * or move them and check that kind, count, state and storage change together.
 */
#include "properties/framework/CachedPropValue.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The full picture of an empty record: reading it as a double gives the marker -32767.0, not zero,
// and there is no array.
void ExpectNotComputed(const CachedPropValue& r)
{
    EXPECT_EQ(r.State(), CachedPropValue::kNotComputed);
    EXPECT_EQ(r.StorageKind(), CachedPropValue::kUnset);
    EXPECT_EQ(r.ElementCount(), 0);
    EXPECT_EQ(r.GetDouble(), -32767.0);
    EXPECT_EQ(r.Array(), nullptr);
}

TEST(CachedPropValue, StartsNotComputed)
{
    CachedPropValue r;
    ExpectNotComputed(r);
    EXPECT_FALSE(r.IsComputed());
}

TEST(CachedPropValue, GetDoubleByStorageKind)
{
    CachedPropValue d, l, a;
    d.SetDouble(2.5, 0);
    l.SetLong(-7, 1);
    const double values[2] = {1.0, 2.0};
    a.SetArray(values, 2, 1);
    EXPECT_EQ(d.GetDouble(), 2.5);
    EXPECT_EQ(d.StorageKind(), CachedPropValue::kDouble);
    EXPECT_EQ(d.ElementCount(), 1);
    EXPECT_TRUE(d.IsComputed());  // state 0 counts as computed
    EXPECT_EQ(l.GetDouble(), -7.0);
    EXPECT_EQ(l.StorageKind(), CachedPropValue::kLong);
    // An array has no single value, so even a computed one reads as the marker.
    EXPECT_EQ(a.GetDouble(), -32767.0);
    EXPECT_EQ(a.ElementCount(), 2);
    EXPECT_EQ(a.Array()[1], 2.0);
}

TEST(CachedPropValue, SetDoubleReplacesAnOwnedArray)
{
    CachedPropValue r;
    const double values[3] = {1.0, 2.0, 3.0};
    r.SetArray(values, 3, 1);
    r.SetDouble(4.0, 1);
    EXPECT_EQ(r.StorageKind(), CachedPropValue::kDouble);
    EXPECT_EQ(r.ElementCount(), 1);
    EXPECT_EQ(r.Array(), nullptr);
    EXPECT_EQ(r.GetDouble(), 4.0);
    EXPECT_EQ(r.State(), 1);
}

TEST(CachedPropValue, ResetMarksAnyRecordNotComputed)
{
    CachedPropValue d, a;
    d.SetDouble(1.0, 1);
    // With a null source the array is still allocated and filled with zeros, so all four elements
    // can be read.
    a.SetArray(nullptr, 4, 1);
    EXPECT_EQ(a.Array()[3], 0.0);
    ResetCachedPropValue(d);
    ResetCachedPropValue(a);
    ExpectNotComputed(d);
    ExpectNotComputed(a);
}

TEST(CachedPropValue, CopiesOwnTheirArrays)
{
    CachedPropValue r;
    const double values[2] = {1.0, 2.0};
    r.SetArray(values, 2, 1);
    CachedPropValue copy(r);
    ASSERT_NE(copy.Array(), r.Array());
    EXPECT_EQ(copy.Array()[1], 2.0);
    CachedPropValue assigned;
    assigned.SetDouble(9.0, 1);
    assigned = r;
    // Replaces the source's array; the assigned record must still read 1.0 from its own.
    r.SetDouble(0.0, 1);
    EXPECT_EQ(assigned.Array()[0], 1.0);
    CachedPropValue moved(std::move(assigned));
    EXPECT_EQ(moved.Array()[1], 2.0);
    // Reading the moved-from record is intended: a move leaves it in the not computed state.
    ExpectNotComputed(assigned);
}

}  // namespace
