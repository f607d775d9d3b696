/*
 * Checks a cache that keeps computed results per id, together with the one state (pressure,
 * temperature, phase type, composition) they were computed at. SetState compares a given state
 * with the stored one, takes over what changed and returns a bit mask, which also decides which
 * entries lose their valid flag. AddEntry copies values into a shared pool, and Find hands them
 * back only while the entry is valid and the given state matches. The expected order is therefore
 * Reset, SetState, AddEntry, then Find. The tests follow that path through tolerance, null parts,
 * NaN, pool growth, copying of sizes and moves.
 */
#include "properties/framework/PropertyResultCache.h"

#include "foundation/KYRException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace property_result_cache_test {

// Starts each test from a cache for three compounds that already holds the state p, t, type and x.
// State parts are passed by address because a null pointer means that the part is not given.
class PropertyResultCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // After Reset no part matches, so the first SetState reports 1 + 2 + 4 + 8 = 15. Without
        // this call a later mask would also contain bits for parts that were merely unset.
        cache.Reset(3);
        ASSERT_EQ(cache.SetState(&p, &t, &type, x), 15);
    }
    // Adds an entry with fresh values at the current state, as models do.
    void Store(int id, std::initializer_list<double> values)
    {
        // The list's array dies with the caller's statement, so the later reads through Find rely
        // on the cache having copied the values.
        auto* entry = cache.AddEntry(id, static_cast<int>(values.size()), values.begin());
        // Re-adding an id leaves its valid flag as it was, so an entry that was invalidated has to
        // be marked here before Find can return it.
        entry->valid = 1;
    }

    PropertyResultCache cache;
    double p = 100.0, t = 300.0;
    int type = 1;
    double x[3] = {0.2, 0.3, 0.5};
};

TEST(PropertyResultCache, ResetGivesEmptyCacheAndFirstStateChangesEveryPart)
{
    PropertyResultCache cache;
    cache.Reset(3);
    // The first pool has room for ten values per compound: 3 * 10 = 30.
    EXPECT_EQ(cache.PoolCapacity(), 30);
    EXPECT_EQ(cache.PoolUsed(), 0);
    // 99 and the -1.0 values below differ from every part of the state used here, which is why the
    // SetState at the end reports all four bits.
    EXPECT_EQ(cache.PhaseType(), 99);
    EXPECT_EQ(cache.FirstValue(), -1.0);
    EXPECT_EQ(cache.SecondValue(), -1.0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.Composition()[i], -1.0);
    const double p = 100.0, t = 300.0, x[3] = {0.2, 0.3, 0.5};
    const int type = 1;
    for (int id : {0, 1, 7, -3}) EXPECT_EQ(cache.Find(id, &p, &t, &type, x), nullptr) << id;
    EXPECT_EQ(cache.SetState(&p, &t, &type, x), 15);
}

TEST_F(PropertyResultCacheTest, SetStateReportsOnlyChangesBeyondTolerance)
{
    Store(1, {1.0});
    Store(2, {2.0});
    EXPECT_EQ(cache.SetState(&p, &t, &type, x), 0);
    // Doubles near 300 are about 5.7e-14 apart, so adding 1e-13 really gives another number, and
    // the 0 comes from the tolerance rather than from rounding.
    double t2 = t + 1e-13;
    EXPECT_EQ(cache.SetState(&p, &t2, &type, x), 0);
    EXPECT_NE(cache.Find(1, &p, &t, &type, x), nullptr);

    t2 = t + 1e-11;
    EXPECT_EQ(cache.SetState(&p, &t2, &type, x), 2);
    // Once a change exceeds the tolerance the given value itself is stored.
    EXPECT_EQ(cache.SecondValue(), t2);
    for (int id : {1, 2}) {
        EXPECT_EQ(cache.GetEntry(id)->valid, 0) << id;
        EXPECT_EQ(cache.Find(id, &p, &t2, &type, x), nullptr) << id;
    }
}

TEST_F(PropertyResultCacheTest, SetStateMaskHasOneBitPerChangedPart)
{
    struct Case {
        const char* what;
        double dp, dt, dx;
        int dtype;
        int mask;
    } cases[] = {
        {"pressure", 1e-9, 0, 0, 0, 1},
        {"temperature", 0, 1e-9, 0, 0, 2},
        {"composition", 0, 0, 2e-12, 0, 4},
        {"phase type", 0, 0, 0, 1, 8},
        {"pressure and type", 1.0, 0, 0, 1, 9},
        {"everything", 1.0, 1.0, 0.1, 1, 15},
    };
    for (const auto& c : cases) {
        // Each case needs the base state again, because the SetState calls below leave the changed
        // one in the cache.
        cache.Reset(3);
        ASSERT_EQ(cache.SetState(&p, &t, &type, x), 15);
        double p2 = p + c.dp, t2 = t + c.dt, x2[3] = {x[0], x[1] + c.dx, x[2]};
        int type2 = type + c.dtype;
        EXPECT_EQ(cache.SetState(&p2, &t2, &type2, x2), c.mask) << c.what;
        // A second call with the same state gives 0, which shows that the first one stored the
        // changed parts as well as reporting them.
        EXPECT_EQ(cache.SetState(&p2, &t2, &type2, x2), 0) << c.what;
    }
}

TEST_F(PropertyResultCacheTest, NullPartsAreNeitherComparedNorStored)
{
    double p2 = 5.0;
    // Only the pressure is given, so only bit 1 can be set, and the other parts keep their stored
    // values.
    EXPECT_EQ(cache.SetState(&p2, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(cache.SecondValue(), t);
    EXPECT_EQ(cache.PhaseType(), type);
    Store(4, {4.0});
    int otherType = 3;
    double otherX[3] = {1, 0, 0};
    EXPECT_NE(cache.Find(4, &p2, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(cache.Find(4, &p2, nullptr, &otherType, nullptr), nullptr);
    // The failed Find above has cleared the valid flag. Without storing again, the next Find would
    // return null for that reason and prove nothing about the composition.
    Store(4, {4.0});
    EXPECT_EQ(cache.Find(4, nullptr, nullptr, nullptr, otherX), nullptr);
}

// The exact mode a model takes when a hit must be its own result: a change
// inside the tolerance is a change, and the state stored is the one given.
TEST_F(PropertyResultCacheTest, ExactModeTakesNoStateWithinTheTolerance)
{
    constexpr double exact = PropertyResultCache::kExact;
    Store(1, {1.0});
    EXPECT_NE(cache.Find(1, &p, &t, &type, x, exact), nullptr);
    const double t2 = t + 1e-13;
    // Moves 4e-14 from the second fraction to the third, so the sum stays the same and only a
    // comparison of the single fractions can notice.
    double x2[3] = {x[0], x[1] - 4e-14, x[2] + 4e-14};
    EXPECT_EQ(cache.Find(1, &p, &t2, &type, x, exact), nullptr);
    Store(1, {1.0});
    EXPECT_EQ(cache.Find(1, &p, &t, &type, x2, exact), nullptr);

    Store(1, {1.0});
    EXPECT_EQ(cache.SetState(&p, &t2, &type, x2, exact), 2 + 4);
    EXPECT_EQ(cache.SecondValue(), t2);
    EXPECT_EQ(cache.Composition()[1], x2[1]);
    EXPECT_EQ(cache.GetEntry(1)->valid, 0);
    Store(1, {2.0});
    const double* values = cache.Find(1, &p, &t2, &type, x2, exact);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[0], 2.0);
    EXPECT_EQ(cache.SetState(&p, &t2, &type, x2, exact), 0);
}

TEST_F(PropertyResultCacheTest, FindMismatchInvalidatesUntilAddedAgain)
{
    Store(5, {1.5, 2.5});
    double* values = cache.Find(5, &p, &t, &type, x);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[1], 2.5);
    EXPECT_EQ(cache.GetEntry(5)->hits, 1);

    double x2[3] = {x[0], x[1], x[2] + 2e-12};
    // A mismatch clears the entry's valid flag and does not count as a hit. Hits therefore go from
    // 1 to 2 over this test, although Find is called four times, and adding the entry again does
    // not reset them.
    EXPECT_EQ(cache.Find(5, &p, &t, &type, x2), nullptr);
    // Find leaves the stored state alone...
    EXPECT_EQ(cache.Composition()[2], x[2]);
    // ...but the entry stays invalid even at the matching state.
    EXPECT_EQ(cache.Find(5, &p, &t, &type, x), nullptr);
    EXPECT_EQ(cache.GetEntry(5)->valid, 0);

    Store(5, {3.5, 4.5});
    values = cache.Find(5, &p, &t, &type, x);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[0], 3.5);
    EXPECT_EQ(cache.GetEntry(5)->hits, 2);
}

TEST_F(PropertyResultCacheTest, StateThatWentNaNNeverMatches)
{
    Store(1, {1.0});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(cache.Find(1, &nan, &t, &type, x), nullptr);
    Store(1, {1.0});
    // NaN compares false with everything, itself included, so the check must treat "not within
    // tolerance" as a change. The NaN is stored, yet the same call reports bit 1 again.
    EXPECT_EQ(cache.SetState(&nan, &t, &type, x), 1);
    EXPECT_EQ(cache.SetState(&nan, &t, &type, x), 1);
}

TEST_F(PropertyResultCacheTest, InvalidateByMaskSparesIndependentEntries)
{
    Store(1, {1.0});
    Store(2, {2.0});
    // The mask names the parts a result depends on. Here it is 1 | 2 = 3, which shares no bit with
    // the composition change 4, so entry 2 survives while entry 1 with its default mask does not.
    cache.GetEntry(2)->mask = PropertyResultCache::kFirstValue | PropertyResultCache::kSecondValue;
    double x2[3] = {0.5, 0.3, 0.2};
    EXPECT_EQ(cache.SetState(&p, &t, &type, x2), 4);
    EXPECT_EQ(cache.GetEntry(1)->valid, 0);
    EXPECT_EQ(cache.GetEntry(2)->valid, 1);
    // The composition is left out with a null, as the entry does not depend on it.
    EXPECT_NE(cache.Find(2, &p, &t, &type, nullptr), nullptr);

    cache.InvalidateAll();
    EXPECT_EQ(cache.GetEntry(2)->valid, 0);
}

TEST_F(PropertyResultCacheTest, PoolGrowsByExactlyTheNewCountAndKeepsValues)
{
    // Two entries of 15 values fill the pool of 30 exactly, so the four values of id 3 force it to
    // grow, to 34 and not to a rounded or doubled size.
    Store(1, std::initializer_list<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    Store(2, std::initializer_list<double>{21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35});
    ASSERT_EQ(cache.PoolUsed(), 30);
    ASSERT_EQ(cache.PoolCapacity(), 30);
    Store(3, {41, 42, 43, 44});
    EXPECT_EQ(cache.PoolCapacity(), 34);
    EXPECT_EQ(cache.PoolUsed(), 34);
    EXPECT_EQ(cache.GetEntry(3)->offset, 30);
    // The values are looked up after the growth, since the pool may have moved. First and last
    // elements are checked to catch a wrong offset or a short copy.
    const double* one = cache.Find(1, &p, &t, &type, x);
    const double* two = cache.Find(2, &p, &t, &type, x);
    const double* three = cache.Find(3, &p, &t, &type, x);
    ASSERT_TRUE(one && two && three);
    EXPECT_EQ(one[14], 15);
    EXPECT_EQ(two[0], 21);
    EXPECT_EQ(two[14], 35);
    EXPECT_EQ(three[3], 44);
}

TEST_F(PropertyResultCacheTest, AddingAnExistingIdRefreshesValuesInPlace)
{
    Store(1, {1.0, 2.0});
    cache.GetEntry(1)->valid = 0;
    const double fresh[2] = {7.0, 8.0};
    auto* entry = cache.AddEntry(1, 2, fresh);
    EXPECT_EQ(entry->valid, 0);  // the caller marks it valid
    EXPECT_EQ(entry->values[0], 7.0);
    EXPECT_EQ(cache.PoolUsed(), 2);
    // Without a source the values stay.
    cache.AddEntry(1, 2, nullptr);
    EXPECT_EQ(entry->values[1], 8.0);
}

TEST_F(PropertyResultCacheTest, ExistingEntryIsNeverWrittenPastItsCount)
{
    Store(1, {1.0});
    Store(2, {2.0});
    const double longer[3] = {9.0, 9.5, 9.75};
    // Entry 1 was made for one value and entry 2 lies directly behind it in the pool. Writing all
    // three would put 9.5 over the 2.0 of entry 2.
    cache.AddEntry(1, 3, longer);
    EXPECT_EQ(cache.GetEntry(1)->values[0], 9.0);
    EXPECT_EQ(cache.GetEntry(2)->values[0], 2.0);
}

TEST_F(PropertyResultCacheTest, CopyShapeTakesSizesButNoEntriesOrState)
{
    Store(1, {1.0});
    PropertyResultCache other;
    other.Reset(5);
    cache.CopyShape(other);
    EXPECT_EQ(cache.CompoundCount(), 5);
    EXPECT_EQ(cache.PoolCapacity(), 50);
    EXPECT_EQ(cache.PoolUsed(), 0);
    EXPECT_EQ(cache.EntryCount(), 0);
    EXPECT_EQ(cache.GetEntry(1), nullptr);
    // The stored state is not taken from the other cache, whose first value is still -1. Only the
    // composition is reset, as its length changed, so the SetState below reports 4 and not 15.
    EXPECT_EQ(cache.FirstValue(), p);
    double x5[5] = {0.2, 0.2, 0.2, 0.2, 0.2};
    EXPECT_EQ(cache.SetState(&p, &t, &type, x5), 4);
}

TEST_F(PropertyResultCacheTest, ResetDropsEntriesAndState)
{
    Store(1, {1.0});
    cache.Reset(3);
    EXPECT_EQ(cache.EntryCount(), 0);
    // With all parts null nothing can mismatch, so the null result means that the entry itself is
    // gone.
    EXPECT_EQ(cache.Find(1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(cache.SetState(&p, &t, &type, x), 15);
}

TEST(PropertyResultCache, CorruptSizesThrowInternalError)
{
    PropertyResultCache cache;
    try {
        cache.Reset(-1);
        FAIL() << "no exception";
    } catch (const KYRException& e) {
        EXPECT_STREQ(e.what(), "internal error");
    }
    cache.Reset(0);
    EXPECT_THROW(cache.AddEntry(1, -2, nullptr), KYRException);
    // A cache without compounds still stores results.
    const double v = 3.0;
    // With no compounds the pool starts at 0 and grows to 1. Nothing marks this entry valid, yet
    // Find returns it: a new entry starts out valid, unlike a refreshed one.
    cache.AddEntry(1, 1, &v);
    EXPECT_EQ(cache.PoolCapacity(), 1);
    EXPECT_EQ(*cache.Find(1, nullptr, nullptr, nullptr, nullptr), 3.0);
}

// Small ids sit in fixed slots, others in a map: both kinds must follow the
// pool when it grows and be reached by every invalidation.
TEST_F(PropertyResultCacheTest, SlotAndMapIdsBehaveAlike)
{
    const int ids[] = {0, 3, 4, 9, -2};
    // Five entries of eight values need 40 places, so the pool outgrows its 30 at the fourth entry
    // (24 + 8 = 32). The first value is k, which tells the entries apart afterwards.
    for (int k = 0; k < 5; ++k) Store(ids[k], std::initializer_list<double>{1.0 * k, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(cache.EntryCount(), 5);
    EXPECT_GT(cache.PoolCapacity(), 30);  // grew past the first pool
    for (int k = 0; k < 5; ++k) {
        const double* v = cache.Find(ids[k], &p, &t, &type, x);
        ASSERT_NE(v, nullptr) << ids[k];
        EXPECT_EQ(v[0], 1.0 * k) << ids[k];
        EXPECT_EQ(v[7], 8.0) << ids[k];
        EXPECT_EQ(cache.GetEntry(ids[k])->offset, 8 * k) << ids[k];
    }
    EXPECT_EQ(cache.GetEntry(1), nullptr);
    EXPECT_EQ(cache.GetEntry(5), nullptr);

    const double p2 = p + 1.0;
    EXPECT_EQ(cache.SetState(&p2, &t, &type, x), PropertyResultCache::kFirstValue);
    for (int id : ids) EXPECT_EQ(cache.GetEntry(id)->valid, 0) << id;
    // SetState has just cleared these flags, so they are set by hand to let InvalidateAll show its
    // own effect.
    for (int id : ids) cache.GetEntry(id)->valid = 1;
    cache.InvalidateAll();
    for (int id : ids) EXPECT_EQ(cache.GetEntry(id)->valid, 0) << id;

    cache.Reset(3);
    EXPECT_EQ(cache.EntryCount(), 0);
    for (int id : ids) EXPECT_EQ(cache.GetEntry(id), nullptr) << id;
}

TEST_F(PropertyResultCacheTest, MoveTakesEntriesAndEmptiesTheSource)
{
    Store(0, {1.5});
    Store(7, {2.5});
    PropertyResultCache moved(std::move(cache));
    EXPECT_EQ(moved.EntryCount(), 2);
    EXPECT_EQ(*moved.Find(0, &p, &t, &type, x), 1.5);
    EXPECT_EQ(*moved.Find(7, &p, &t, &type, x), 2.5);
    // Reading a moved-from cache is deliberate here: the move must leave it empty, without slots
    // or map entries that still point into the pool it gave away.
    EXPECT_EQ(cache.EntryCount(), 0);
    EXPECT_EQ(cache.GetEntry(0), nullptr);
    // The emptied source is usable again.
    cache.Reset(3);
    EXPECT_EQ(cache.SetState(&p, &t, &type, x), 15);
    Store(0, {4.0});
    EXPECT_EQ(*cache.Find(0, &p, &t, &type, x), 4.0);

    PropertyResultCache assigned;
    assigned = std::move(moved);
    EXPECT_EQ(*assigned.Find(7, &p, &t, &type, x), 2.5);
    EXPECT_EQ(moved.EntryCount(), 0);
}

}  // namespace property_result_cache_test
