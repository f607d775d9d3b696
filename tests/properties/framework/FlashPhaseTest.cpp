/*
 * Checks the phase object of flash calculations: its composition and K arrays, its numbered
 * records of specified and calculated values, and the ways its state moves between phases. The
 * common thread is invalidation: a real change of pressure, temperature, type or composition drops
 * the calculated records and keeps the specified ones, while setting the same value again drops
 * nothing. State can be changed by direct setters, by the value variable with negative ids, or by
 * copying, swapping, lumping and starting from a parent, and these routes have tests of their own.
 */
#include "properties/framework/FlashPhase.h"

#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Vec = std::vector<double>;

// These are the states a record reports. Passed to ResetCachedValues they choose what is dropped:
// kSpecified only the specified records, kCalculated only the calculated ones, kNotComputed both.
constexpr int kSpecified = 0;
constexpr int kCalculated = 1;
constexpr int kNotComputed = 2;

// Copies the raw array so that it can be compared as a whole; the copy does not follow later
// changes of the phase.
std::vector<double> K(const FlashPhase& p) { return Vec(p.K(), p.K() + p.CompoundCount()); }
std::vector<double> LnK(const FlashPhase& p) { return Vec(p.LnK(), p.LnK() + p.CompoundCount()); }

TEST(FlashPhaseConstruction, SingleCompoundIsPureAndDefaultsAreTheRecordOnes)
{
    // The last argument decides on the result cache: 1 creates one, and 0 leaves ResultCache null,
    // as for the three-compound phase below.
    FlashPhase one(1, 7, "Feed", 1);
    EXPECT_EQ(one.Composition(), Vec{1.0});
    EXPECT_EQ(one.GetObjectName(), "Feed");
    EXPECT_EQ(one.ObjectId(), 7);
    EXPECT_EQ(one.Pressure(), 101.325);
    EXPECT_EQ(one.Temperature(), 298.15);
    EXPECT_EQ(one.PresenceState(), FlashPhase::kPresentWhenFractionPositive);
    EXPECT_EQ(one.PhaseType(), FlashPhase::kTypeOther);
    EXPECT_EQ(one.AuxiliaryFraction(), -12321.0);
    ASSERT_NE(one.ResultCache(), nullptr);
    EXPECT_EQ(one.ResultCache()->CompoundCount(), 1);
    EXPECT_NE(one.FindVariable(FlashPhase::kValueVariableName), nullptr);

    FlashPhase three(3, FlashPhase::kInternalObjectId, "Internal", 0);
    // With several compounds the composition starts at zeros and does not sum to 1, so the caller
    // has to fill it.
    EXPECT_EQ(three.Composition(), (Vec{0.0, 0.0, 0.0}));
    EXPECT_EQ(three.ResultCache(), nullptr);
}

TEST(FlashPhaseCompounds, AddingToAPureCompoundKeepsItPure)
{
    FlashPhase phase(1, 1, "m", 1);
    // Work vectors exist only once they have been asked for. Asking here makes sure that
    // AddCompound has both to extend, with 1 in the first and 0 in the second, like K and ln K.
    phase.WorkVector1();
    phase.WorkVector2();
    EXPECT_EQ(phase.AddCompound(), 1);
    EXPECT_EQ(phase.CompoundCount(), 2);
    EXPECT_EQ(phase.Composition(), (Vec{1.0, 0.0}));
    EXPECT_EQ(K(phase)[1], 1.0);
    EXPECT_EQ(LnK(phase)[1], 0.0);
    EXPECT_EQ(phase.WorkVector1()[1], 1.0);
    EXPECT_EQ(phase.WorkVector2()[1], 0.0);
    EXPECT_EQ(phase.ResultCache()->CompoundCount(), 2);
}

TEST(FlashPhaseCompounds, DeletingRenormalisesOnlyForAFractionStrictlyInside)
{
    // Removing a fraction z strictly between 0 and 1 divides the others by 1 - z. Without the
    // first 0.25, the remaining 0.25 and 0.5 become 0.25 / 0.75 = 1/3 and 0.5 / 0.75 = 2/3.
    const struct {
        Vec x;
        int index;
        Vec expected;
    } cases[] = {
        {{0.25, 0.25, 0.5}, 0, {0.25 / 0.75, 0.5 / 0.75}},
        {{0.0, 0.4, 0.5}, 0, {0.4, 0.5}},   // zero: left as they were
        {{1.0, 0.0, 0.0}, 0, {0.0, 0.0}},   // one: nothing to divide by
        {{0.2, 0.3, 0.5}, 7, {0.2, 0.3, 0.5}},  // bad index: nothing removed
    };
    for (const auto& c : cases) {
        FlashPhase phase(3, 1, "m", 1);
        phase.Composition() = c.x;
        // The result is 1 even for the bad index 7, so it does not tell whether a compound was
        // removed; the compound count does.
        EXPECT_EQ(phase.DeleteCompound(c.index), 1);
        ASSERT_EQ(phase.Composition().size(), c.expected.size()) << c.index;
        EXPECT_EQ(phase.CompoundCount(), static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_DOUBLE_EQ(phase.Composition()[i], c.expected[i]) << i;
    }
}

TEST(FlashPhaseCompounds, ExchangeAndMoveCheckIndicesAndDropCompositionResults)
{
    FlashPhase phase(3, 1, "m", 1);
    phase.Composition() = {0.1, 0.2, 0.7};
    // Marks the first compound, so that the K array can be seen to follow the composition through
    // the exchange and the move.
    phase.K()[0] = 5.0;

    // Puts a valid entry that depends on composition into the cache. It has to be called again
    // before each step under test, because the step before has left the entry invalid and the
    // check would then prove nothing.
    auto cachedEntryValid = [&]() {
        PropertyResultCache& cache = *phase.ResultCache();
        PropertyResultCache::Entry* entry = cache.AddEntry(3, 1, nullptr);
        entry->valid = 1;
        entry->mask = PropertyResultCache::kComposition;
        return &cache;
    };

    PropertyResultCache* cache = cachedEntryValid();
    EXPECT_EQ(phase.ExchangeCompounds(0, 2), 1);
    EXPECT_EQ(phase.Composition(), (Vec{0.7, 0.2, 0.1}));
    EXPECT_EQ(K(phase), (Vec{1.0, 1.0, 5.0}));
    EXPECT_EQ(cache->GetEntry(3)->valid, 0);

    // Index 3 is one past the end and -1 lies before the start. A refused exchange leaves the
    // composition alone but still costs the cached results.
    for (auto [i, j] : {std::pair{0, 3}, std::pair{-1, 0}}) {
        cache = cachedEntryValid();
        EXPECT_EQ(phase.ExchangeCompounds(i, j), 0);
        EXPECT_EQ(cache->GetEntry(3)->valid, 0);  // invalidated all the same
    }
    EXPECT_EQ(phase.Composition(), (Vec{0.7, 0.2, 0.1}));

    // Takes the compound out at 2 and puts it in at 0, and the others shift by one in their old
    // order. An exchange would have given 0.1, 0.2, 0.7 instead.
    EXPECT_EQ(phase.MoveCompound(2, 0), 1);
    EXPECT_EQ(phase.Composition(), (Vec{0.1, 0.7, 0.2}));
    EXPECT_EQ(K(phase), (Vec{5.0, 1.0, 1.0}));
    // A move from 1 to 1 also returns 0, so 0 means that nothing moved and not only that an index
    // was bad.
    for (auto [from, to] : {std::pair{1, 1}, std::pair{3, 0}, std::pair{0, 3}, std::pair{-1, 2}})
        EXPECT_EQ(phase.MoveCompound(from, to), 0) << from << "->" << to;
    EXPECT_EQ(phase.Composition(), (Vec{0.1, 0.7, 0.2}));
}

TEST(FlashPhaseArrays, RemoveAndMoveRefuseBadIndices)
{
    Vec a{1.0, 2.0, 3.0};
    // A refused index gives -32767, not the -12321 used for a missing auxiliary fraction, and the
    // array keeps its three elements.
    EXPECT_EQ(RemoveArrayElement(3, 3, a), -32767.0);
    EXPECT_EQ(RemoveArrayElement(3, -1, a), -32767.0);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(RemoveArrayElement(3, 1, a), 2.0);
    EXPECT_EQ(a, (Vec{1.0, 3.0}));
    EXPECT_EQ(MoveArrayElement(0, 2, a, 1), 1);
    EXPECT_EQ(a, (Vec{3.0, 1.0}));
    // The count is passed beside the vector and has to match it: 3 before the removal, 2 after it.
    EXPECT_EQ(AppendArrayElement(2, a, 9.0), 1);
    EXPECT_EQ(a, (Vec{3.0, 1.0, 9.0}));
}

// Records 0..1 specified, 2..3 calculated, 4 a calculated array.
class FlashPhaseRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Composition and type are set before Fill, since a change of type would drop the
        // calculated records just stored. Tests call SetUp again to return to this state, but it
        // does not restore pressure or temperature.
        phase.Composition() = {0.4, 0.6};
        phase.SetPhaseType(1);
        Fill();
    }
    void Fill()
    {
        const double values[] = {1.0, 2.0};
        phase.SetSpecifiedValue(0, 10.0);
        phase.SetSpecifiedValue(1, 11.0);
        phase.StoreCalculatedValue(2, 12.0, 0);
        phase.StoreCalculatedValue(3, 13.0, 0);
        // Written through the record itself, so the state has to be given along with the values.
        phase.Record(4)->SetArray(values, 2, kCalculated);
    }
    // Being const, this reads the records through the const view, so counting hands out no
    // writable record and cannot affect which phases a reset skips.
    int Count(int state) const
    {
        int count = 0;
        for (int id = 0; id < FlashPhase::kRecordCount; ++id) count += phase.Record(id)->State() == state;
        return count;
    }
    FlashPhase phase{2, 1, "m", 1};
};

TEST_F(FlashPhaseRecords, StateSettersDropCalculatedValuesOnlyOnAChange)
{
    const struct {
        const char* what;
        void (*set)(FlashPhase&);
    } setters[] = {
        {"pressure", [](FlashPhase& p) { p.SetPressure(250.0); }},
        {"temperature", [](FlashPhase& p) { p.SetTemperature(350.0); }},
        {"type", [](FlashPhase& p) { p.SetPhaseType(0); }},
    };
    for (const auto& s : setters) {
        // Pressure and temperature are not restored, but each case sets a different quantity, and
        // to a value other than its start: 250 against 101.325, 350 against 298.15, type 0 against
        // 1.
        SetUp();
        s.set(phase);
        EXPECT_EQ(Count(kCalculated), 0) << s.what;
        EXPECT_EQ(Count(kSpecified), 2) << s.what;
        // Stores records 2, 3 and 4 again. The second call changes nothing, so all three must
        // survive it.
        Fill();
        s.set(phase);  // the same value again
        EXPECT_EQ(Count(kCalculated), 3) << s.what;
    }
}

TEST_F(FlashPhaseRecords, ResetKindsAndForcedStores)
{
    phase.StoreCalculatedValue(0, 99.0, 0);  // a specified value is kept
    EXPECT_EQ(phase.Record(0)->GetDouble(), 10.0);
    // A last argument of 1 forces the store: the record takes 99 and turns from specified to
    // calculated, so it now falls under the resets of calculated values.
    phase.StoreCalculatedValue(0, 99.0, 1);
    EXPECT_EQ(phase.Record(0)->GetDouble(), 99.0);
    EXPECT_EQ(phase.Record(0)->State(), kCalculated);
    phase.SetSpecifiedValue(81, 5.0);  // ignored, no crash
    phase.StoreCalculatedValue(81, 5.0, 1);

    // Record 0 has become calculated above, so this drops only record 1. Records 0, 2, 3 and 4
    // make up the four calculated ones.
    phase.ResetCachedValues(kSpecified);
    EXPECT_EQ(Count(kSpecified), 0);
    EXPECT_EQ(Count(kCalculated), 4);
    phase.ResetCachedValues(kNotComputed);
    EXPECT_EQ(Count(kNotComputed), FlashPhase::kRecordCount);
    // A full reset also clears the kind of storage, so record 4 no longer passes for an array.
    EXPECT_EQ(phase.Record(4)->StorageKind(), CachedPropValue::kUnset);
}

// The resets skip phases whose records were never handed out since the last
// full reset; every road that writes a record must still be reset. Checks
// read through a const view so that they hand out nothing themselves.
TEST_F(FlashPhaseRecords, EveryWriteIsDroppedByTheNextReset)
{
    const FlashPhase& view = phase;
    auto state = [&view](int id) { return view.Record(id)->State(); };
    const struct {
        const char* what;
        void (*write)(FlashPhase&);
    } writes[] = {
        {"record pointer", [](FlashPhase& p) { p.Record(7)->SetDouble(1.0, CachedPropValue::kComputed); }},
        {"calculated store", [](FlashPhase& p) { p.StoreCalculatedValue(7, 1.0, 0); }},
        {"copy", [](FlashPhase& p) {
             FlashPhase source(2, 1, "s", 1);
             source.StoreCalculatedValue(7, 1.0, 0);
             p.CopyFrom(source);
         }},
        {"swap", [](FlashPhase& p) {
             FlashPhase other(2, 1, "o", 1);
             // Records change places only between phases of one type, so the type is matched
             // first; it is also set before the store, because a change of type would drop the
             // record.
             other.SetPhaseType(p.PhaseType());
             other.StoreCalculatedValue(7, 1.0, 0);
             p.Swap(other);
         }},
    };
    for (const auto& w : writes) {
        phase.ResetCachedValues(kNotComputed);
        w.write(phase);
        ASSERT_EQ(state(7), kCalculated) << w.what;
        // Steps up from the present temperature so that each round is a real change; setting the
        // value already held would drop nothing.
        phase.SetTemperature(view.Temperature() + 1.0);
        EXPECT_EQ(state(7), kNotComputed) << w.what;
    }
    // A reset that keeps specified values leaves later writes resettable.
    phase.ResetCachedValues(kNotComputed);
    phase.SetSpecifiedValue(0, 5.0);
    phase.ResetCachedValues(kCalculated);
    phase.StoreCalculatedValue(7, 1.0, 0);
    phase.SetPressure(view.Pressure() + 1.0);
    EXPECT_EQ(state(7), kNotComputed);
    EXPECT_EQ(state(0), kSpecified);
}

TEST_F(FlashPhaseRecords, GetValueByIdWithSizes)
{
    TokenVar* variable = phase.FindVariable(FlashPhase::kValueVariableName);
    ASSERT_NE(variable, nullptr);
    phase.SetPressure(150.0);
    phase.SetTemperature(320.0);
    // The two setters above have dropped the calculated records, so they are stored again.
    Fill();
    // Negative ids reach the state: -1 pressure, -2 temperature, -3 phase type, -4 the fraction of
    // the compound given by the index. Ids from 0 up are records. The marker -32767 answers a bad
    // index, the unset record 80, and ids outside both ranges.
    const struct {
        int id, index;
        double expected;
    } cases[] = {
        {-1, 0, 150.0}, {-2, 0, 320.0}, {-3, 0, 1.0},  {-4, 1, 0.6},      {-4, 2, -32767.0},
        {0, 0, 10.0},   {3, 0, 13.0},   {4, 1, 2.0},   {4, 2, -32767.0},  {4, -1, -32767.0},
        {80, 0, -32767.0}, {81, 0, -32767.0}, {-5, 0, -32767.0}, {-9, 0, -32767.0},
    };
    for (const auto& c : cases) {
        int row = c.id;
        int column = c.index;
        EXPECT_EQ(phase.GetValue(variable, row, column), c.expected) << c.id << "/" << c.index;
        // Row and column go in as id and index and come back as the sizes 81 and 2, even when no
        // value was found. A caller that loops must set them afresh for each call.
        EXPECT_EQ(row, 81) << c.id;
        EXPECT_EQ(column, 2) << c.id;
    }
    FlashPhase other(2, 2, "o", 0);
    int row = -1;
    int column = 0;
    // The answer is the pressure of the phase that was asked, 150, not that of the phase owning
    // the variable.
    EXPECT_EQ(phase.GetValue(other.FindVariable(FlashPhase::kValueVariableName), row, column), 150.0)
        << "any variable of that name";
    TokenObj foreign;
    TokenDoubleStubVar* stranger = foreign.AddDoubleStubVar("somethingElse", false);
    row = -1;
    column = 0;
    // For a variable of another name the marker comes back and, unlike above, row and column stay
    // as they were.
    EXPECT_EQ(phase.GetValue(stranger, row, column), -32767.0);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, 0);
}

TEST_F(FlashPhaseRecords, SetValueThroughTheValueVariable)
{
    TokenVar* variable = phase.FindVariable(FlashPhase::kValueVariableName);
    ASSERT_NE(variable, nullptr);
    // A result of 1 means accepted and -1 refused, and calculatedLeft is 3 when records 2, 3 and 4
    // survived. A record id such as 0 can be read through the variable but not set through it.
    const struct {
        int id, index;
        double value;
        int result;
        int calculatedLeft;
    } cases[] = {
        {-4, 1, 0.9, 1, 0},   // composition: calculated values dropped
        {-4, 2, 0.9, -1, 3},  // bad compound index
        {-3, 0, 1.0, 1, 3},   // same type: nothing reset
        {-3, 0, 0.0, 1, 0},
        {-2, 0, 400.0, 1, 0},
        {-1, 0, 300.0, 1, 0},
        {-5, 0, 1.0, -1, 3},
        {0, 0, 1.0, -1, 3},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(phase.SetValue(variable, c.id, c.index, TokenValue::Double(c.value)), c.result) << c.id;
        EXPECT_EQ(Count(kCalculated), c.calculatedLeft) << c.id;
        EXPECT_EQ(Count(kSpecified), 2) << c.id;
    }
    SetUp();
    // The variable's own setter and getter take the same ids, so -2 reaches the temperature here
    // as well.
    EXPECT_EQ(variable->SetDouble(275.0, -2, 0), 1);
    EXPECT_EQ(phase.Temperature(), 275.0);
    EXPECT_EQ(variable->GetDouble(-2, 0), 275.0);
    // SetUp has put back the 0.6 that the first case replaced with 0.9, and setting the
    // temperature must not touch it.
    EXPECT_EQ(phase.Composition()[1], 0.6);
}

TEST(FlashPhaseSwap, RecordsFollowOnlyBetweenPhasesOfOneType)
{
    auto make = [](int type, double h, const char* name) {
        auto phase = std::make_unique<FlashPhase>(2, 3, name, 1);
        phase->SetPhaseType(type);
        // Stored after the type is set, since a change of type would drop it. Giving K the same
        // number shows whether K travels with the record.
        phase->StoreCalculatedValue(8, h, 0);
        phase->K()[0] = h;
        return phase;
    };
    auto vapour = make(0, -1.0, "v");
    auto liquid = make(1, -2.0, "l");
    vapour->Composition() = {0.9, 0.1};
    liquid->Composition() = {0.2, 0.8};
    vapour->SetFraction(0.3);
    liquid->SetFraction(0.7);
    const double* xv = vapour->CompositionData();

    // The types differ, so both phases lose their calculated records. Type, composition and
    // fraction still change places.
    EXPECT_EQ(vapour->Swap(*liquid), 1);
    EXPECT_FALSE(vapour->Record(8)->IsComputed());
    EXPECT_FALSE(liquid->Record(8)->IsComputed());
    EXPECT_EQ(vapour->PhaseType(), 1);
    EXPECT_EQ(vapour->Composition(), (Vec{0.2, 0.8}));
    EXPECT_EQ(vapour->CompositionData(), xv);  // values move, storage stays
    EXPECT_EQ(vapour->Fraction(), 0.7);
    EXPECT_EQ(vapour->GetObjectName(), "v");
    // K stays with its phase: the value is still the -1 given to the vapour, not the liquid's -2.
    EXPECT_EQ(vapour->K()[0], -1.0);

    auto first = make(1, -3.0, "a");
    auto second = make(1, -4.0, "b");
    // Both are of type 1, so the calculated records are exchanged instead of dropped.
    EXPECT_EQ(first->Swap(*second), 1);
    EXPECT_EQ(first->Record(8)->GetDouble(), -4.0);
    EXPECT_EQ(second->Record(8)->GetDouble(), -3.0);

    FlashPhase three(3, 4, "c", 1);
    three.SetFraction(0.5);
    // Three compounds against two: the swap is refused with 0 and both phases keep what they had.
    EXPECT_EQ(first->Swap(three), 0);
    EXPECT_EQ(three.Fraction(), 0.5);
    EXPECT_EQ(first->Record(8)->GetDouble(), -4.0);
}

TEST(FlashPhaseSwap, StateMovesBetweenEqualPhasesAllocateNothing)
{
    FlashPhase a(4, 1, "a", 1);
    FlashPhase b(4, 2, "b", 1);
    a.SetPhaseType(1);
    b.SetPhaseType(1);
    b.CopyFrom(a);  // sizes every array once
    const long before = tov::test::AllocationCount();
    for (int k = 0; k < 10; ++k) {
        a.SetTemperature(300.0 + k);
        a.StoreCalculatedValue(8, k, 0);
        a.Swap(b);
        b.CopyFrom(a);
        // The 2 is kNotComputed, a full reset. Neither it nor the store in the next round may
        // allocate.
        a.ResetCachedValues(2);
    }
    EXPECT_EQ(tov::test::AllocationCount(), before);
}

TEST(FlashPhaseCopy, DeepCopiesRecordsArraysAndTheCacheShape)
{
    FlashPhase source(3, 5, "src", 1);
    source.Composition() = {0.2, 0.3, 0.5};
    source.SetTemperature(410.0);
    source.SetFraction(0.4);
    source.WorkVector1()[2] = 7.0;
    const double values[] = {1.0, 2.0, 3.0};
    source.Record(67)->SetArray(values, 3, kCalculated);
    source.ResultCache()->AddEntry(1, 2, nullptr);

    // Differs from the source in compound count, cache and work vectors, so the copy has to
    // enlarge the arrays, create a cache and drop the second work vector.
    FlashPhase target(1, 9, "dst", 0);
    target.WorkVector2();
    target.CopyFrom(source);
    EXPECT_EQ(target.GetObjectName(), "src");
    EXPECT_EQ(target.CompoundCount(), 3);
    EXPECT_EQ(target.Composition(), source.Composition());
    EXPECT_EQ(target.Temperature(), 410.0);
    EXPECT_EQ(target.Fraction(), 0.4);
    EXPECT_EQ(target.WorkVector1()[2], 7.0);
    EXPECT_FALSE(target.HasWorkVector2());  // the source has none
    ASSERT_NE(target.Record(67)->Array(), nullptr);
    // The arrays must be separate, so that resetting the source's record next leaves the 3.0 in
    // the target.
    EXPECT_NE(target.Record(67)->Array(), source.Record(67)->Array());
    source.Record(67)->Reset();
    EXPECT_EQ(target.Record(67)->Array()[2], 3.0);
    ASSERT_NE(target.ResultCache(), nullptr);
    EXPECT_EQ(target.ResultCache()->CompoundCount(), 3);
    // The copy gets a cache for three compounds, but the entry added to the source's cache does
    // not come along.
    EXPECT_EQ(target.ResultCache()->EntryCount(), 0);

    const FlashPhase copy(target);
    EXPECT_EQ(copy.Composition(), target.Composition());
    // Access by id goes through this variable, so a copy-constructed phase must have it too.
    EXPECT_NE(copy.FindVariable(FlashPhase::kValueVariableName), nullptr);
}

TEST(FlashPhaseLump, MixesByFractionIntoALiquid)
{
    FlashPhase a(2, 1, "a", 1);
    FlashPhase b(2, 2, "b", 1);
    a.SetPhaseType(0);
    a.StoreCalculatedValue(8, 1.0, 0);
    a.Composition() = {1.0, 0.0};
    b.Composition() = {0.0, 1.0};
    a.SetFraction(0.25);
    b.SetFraction(0.75);
    // Weights each composition by its fraction: 0.25 * 1 + 0.75 * 0 = 0.25 for the first compound
    // and 0.75 for the second. The first phase ends with fraction 1 and the other with 0. Going
    // from type 0 to type 1 also drops the stored record.
    a.LumpFrom(b);
    EXPECT_EQ(a.PhaseType(), 1);
    EXPECT_FALSE(a.Record(8)->IsComputed());
    EXPECT_DOUBLE_EQ(a.Composition()[0], 0.25);
    EXPECT_DOUBLE_EQ(a.Composition()[1], 0.75);
    EXPECT_EQ(a.Fraction(), 1.0);
    EXPECT_EQ(b.Fraction(), 0.0);

    FlashPhase empty1(2, 1, "e", 1);
    FlashPhase empty2(2, 1, "f", 1);
    empty1.Composition() = {0.3, 0.7};
    empty1.LumpFrom(empty2);
    EXPECT_EQ(empty1.Composition(), (Vec{0.3, 0.7}));  // no fractions: nothing to mix
}

TEST(FlashPhaseInit, KFromTheParentAgainstAReference)
{
    FlashPhase parent(3, 1, "p", 1);
    // The second fraction is faint enough to reach the lower limit of ln K: 1e-200 / 0.5 = 2e-200
    // has a logarithm of about -460, which is held at -150.
    parent.Composition() = {0.5, 1e-200, 0.5};
    parent.SetPhaseType(1);
    parent.SetPressure(200.0);
    parent.SetConfiguration(2);
    const double r[] = {0.25, 0.5, 0.5};
    const double tiny[] = {0.25, 0.5, 1e150};
    // The reference holds the parent's third compound as a trace.
    const double trace[] = {0.25, 0.5, 1e-13};
    // These show how faint a reference trace may be: 1e-19 keeps its ratio, 0.5 / 1e-19 = 5e18,
    // while 1e-70 and zero give K = 1.
    const double faint[] = {0.25, 0.5, 1e-19};
    const double fainter[] = {0.25, 0.5, 1e-70};
    const double none[] = {0.25, 0.5, 0.0};
    // K for the parent's own kept trace is limited along with its logarithm. In the cases without
    // a threshold K stays at 2e-200 and only ln K is limited.
    const double kFloorK = std::exp(-150.0);
    // K is the parent's fraction over the reference's, 0.5 / 0.25 = 2 for the first compound, and
    // normally 1 when either lies below the threshold. The held amount makes an exception: the
    // reference's 1e-13 is below 1e-10, but the parent holds 0.5, more than 0.01, so 0.5 / 1e-13 =
    // 5e12 is kept. With 0.6 or 1.0 as the held amount it is not.
    const struct {
        const double* r;
        double threshold;
        double held;
        bool traces;
        Vec K, lnK;
    } cases[] = {
        {r, 1e-300, 1.0, false, {2.0, 2e-200, 1.0}, {std::log(2.0), -150.0, 0.0}},
        {r, 1e-10, 1.0, false, {2.0, 1.0, 1.0}, {std::log(2.0), 0.0, 0.0}},  // below the threshold
        {nullptr, 0.0, 1.0, false, {1.0, 1.0, 1.0}, {0.0, 0.0, 0.0}},
        {tiny, 0.0, 1.0, false, {2.0, 2e-200, 0.5e-150}, {std::log(2.0), -150.0, -150.0}},
        {trace, 1e-10, 1.0, false, {2.0, 1.0, 1.0}, {std::log(2.0), 0.0, 0.0}},
        {trace, 1e-10, 0.01, false, {2.0, 1.0, 5e12}, {std::log(2.0), 0.0, std::log(5e12)}},
        // With tracesToo, the parent's own trace of the second compound, which
        // the reference holds at 0.5, keeps its ratio too (floored).
        {trace, 1e-10, 0.01, true, {2.0, kFloorK, 5e12}, {std::log(2.0), -150.0, std::log(5e12)}},
        {trace, 1e-10, 0.6, false, {2.0, 1.0, 1.0}, {std::log(2.0), 0.0, 0.0}},  // held above what either holds
        {faint, 1e-10, 0.01, true, {2.0, kFloorK, 5e18}, {std::log(2.0), -150.0, std::log(5e18)}},
        {fainter, 1e-10, 0.01, true, {2.0, kFloorK, 1.0}, {std::log(2.0), -150.0, 0.0}},  // too faint a trace
        {none, 1e-10, 0.01, true, {2.0, kFloorK, 1.0}, {std::log(2.0), -150.0, 0.0}},
    };
    for (const auto& c : cases) {
        FlashPhase phase(3, 2, "q", 1);
        // Written so that a reset can be seen: the first work vector must return to 1 and the
        // second to 0.
        phase.WorkVector1()[0] = 9.0;
        phase.WorkVector2()[0] = 9.0;
        // The fraction comes from the argument, while type, pressure, configuration and
        // composition come from the parent.
        phase.InitFromParent(parent, c.r, 0.4, c.threshold, c.held, c.traces);
        EXPECT_EQ(phase.Fraction(), 0.4);
        EXPECT_EQ(phase.AuxiliaryFraction(), -12321.0);
        EXPECT_EQ(phase.PhaseType(), 1);
        EXPECT_EQ(phase.Pressure(), 200.0);
        EXPECT_EQ(phase.Configuration(), 2);
        EXPECT_EQ(phase.Composition(), parent.Composition());
        EXPECT_EQ(phase.WorkVector1()[0], 1.0);
        EXPECT_EQ(phase.WorkVector2()[0], 0.0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(K(phase)[i], c.K[i]) << i;
            EXPECT_DOUBLE_EQ(LnK(phase)[i], c.lnK[i]) << i;
        }
    }
    FlashPhase phase(3, 2, "q", 1);
    // Against its own composition every ratio is 1, even 1e-200 over itself, because the threshold
    // is zero and does not come into it.
    phase.InitFromParent(parent, parent.CompositionData(), 0.1, 0.0);  // its own composition
    EXPECT_EQ(K(phase), (Vec{1.0, 1.0, 1.0}));
}

}  // namespace
