/*
 * Checks the small functions that the flashes share: sorting of return codes, resetting of cached
 * phase values, allocation of row-pointer matrices, phase lookup and the copy of the input fluid.
 * Much of it concerns memory: what is freed, what may be freed twice, and which sizes are refused.
 * The phase tests share a fixture whose records are filled in known states, and they judge a reset
 * by counting the records left in each state.
 */
#include "flash/FlashUtilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>

#include "flash/FlashFluid.h"
#include "foundation/numerics/SafeMath.h"
#include "properties/framework/CachedPropValue.h"
#include "properties/framework/FlashPhase.h"

namespace {

// Zero and positive codes give 1, -2 and -3 give 2, and the other negative codes tried give 0.
// INT_MIN is included because it has no positive counterpart in an int.
TEST(ClassifyFlashReturnCode, SuccessUsableAndFailure)
{
    const struct {
        int code, expected;
    } cases[] = {{0, 1}, {7, 1}, {-2, 2}, {-3, 2}, {-1, 0}, {-4, 0}, {-25, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) EXPECT_EQ(ClassifyFlashReturnCode(c.code), c.expected) << c.code;
}

// Records 0..2 specified (state 0), 3..5 calculated (state 1), the rest not computed.
class PhaseRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        const double values[] = {1.0, 2.0};
        phase.SetPressure(100.0);
        phase.SetTemperature(300.0);
        for (int id = 0; id < 3; ++id) phase.Record(id)->SetDouble(10.0 + id, 0);
        for (int id = 3; id < 5; ++id) phase.Record(id)->SetDouble(20.0 + id, 1);
        // An array among the calculated records makes the resets deal with owned storage as well
        // as plain numbers.
        phase.Record(5)->SetArray(values, 2, 1);
    }
    int CountState(int state) const
    {
        int count = 0;
        for (int id = 0; id < FlashPhase::kRecordCount; ++id) count += phase.Record(id)->State() == state;
        return count;
    }
    FlashPhase phase;
};

TEST_F(PhaseRecords, ResetKindsDropTheirOwnRecords)
{
    const struct {
        int kind, specifiedLeft, calculatedLeft;
    } cases[] = {{kResetSpecifiedValues, 0, 3}, {kResetCalculatedValues, 3, 0}, {kResetAllValues, 0, 0}};
    for (const auto& c : cases) {
        // Each reset destroys records, so the fixture is filled again for every kind.
        SetUp();
        ResetPhaseCachedValues(phase, c.kind);
        EXPECT_EQ(CountState(0), c.specifiedLeft) << c.kind;
        EXPECT_EQ(CountState(1), c.calculatedLeft) << c.kind;
        // Dropped records must turn up in state 2: when 3 specified and 0 calculated ones are
        // left, that is the record count less 3.
        EXPECT_EQ(CountState(2), FlashPhase::kRecordCount - c.specifiedLeft - c.calculatedLeft) << c.kind;
    }
    const CachedPropValue& reset = *phase.Record(5);
    EXPECT_EQ(reset.StorageKind(), CachedPropValue::kUnset);
    EXPECT_EQ(reset.ElementCount(), 0);
    // What an unset record returns when it is read as a number.
    EXPECT_EQ(reset.GetDouble(), -32767.0);
}

TEST_F(PhaseRecords, ResettingResetRecordsAgainChangesNothing)
{
    ResetPhaseCachedValues(phase, kResetAllValues);
    ResetPhaseCachedValues(phase, kResetAllValues);  // the freed array must not be freed again
    EXPECT_EQ(CountState(2), FlashPhase::kRecordCount);
}

TEST_F(PhaseRecords, StateSettersKeepValuesForTheSameStateOnly)
{
    // Writing the values already held must not cost the calculated records, which are still valid
    // at that state.
    SetPhasePressure(phase, 100.0);
    SetPhaseTemperature(phase, 300.0);
    EXPECT_EQ(CountState(1), 3);

    SetPhasePressure(phase, 150.0);
    EXPECT_EQ(phase.Pressure(), 150.0);
    // A new pressure makes calculated values stale, while specified ones are input and stay.
    EXPECT_EQ(CountState(1), 0);
    EXPECT_EQ(CountState(0), 3);

    // The pressure change emptied the calculated records, so one is put back; without it the count
    // of 0 after the temperature change would prove nothing.
    phase.Record(4)->SetDouble(1.0, 1);
    SetPhaseTemperature(phase, 310.0);
    EXPECT_EQ(phase.Temperature(), 310.0);
    EXPECT_EQ(CountState(1), 0);
    EXPECT_EQ(phase.Record(0)->GetDouble(), 10.0);
}

TEST(RowPointerMatrix, ShapesOfTheRecord)
{
    // A row count of zero or less stores an empty 0 by 0 record whatever the column count. Four
    // rows of no columns still get their array of row pointers, with each pointer null.
    const struct {
        int nrows, ncols;
        bool rows;
        int storedRows, storedCols;
    } cases[] = {{0, 5, false, 0, 0}, {-3, 5, false, 0, 0}, {4, 0, true, 4, 0}, {3, 7, true, 3, 7}};
    for (const auto& c : cases) {
        RowPointerMatrix m;
        AllocDoubleMatrix(m, c.nrows, c.ncols);
        EXPECT_EQ(m.rows != nullptr, c.rows) << c.nrows << "x" << c.ncols;
        EXPECT_EQ(m.nrows, c.storedRows);
        EXPECT_EQ(m.ncols, c.storedCols);
        EXPECT_EQ(m.cursor, 0);
        for (int r = 0; r < m.nrows; ++r) {
            EXPECT_EQ(m.rows[r] != nullptr, c.ncols > 0);
            for (int k = 0; k < m.ncols; ++k) m.rows[r][k] = r * 10.0 + k;  // every row is writable
        }
        FreeDoubleMatrix(m);
        EXPECT_EQ(m.rows, nullptr);
        EXPECT_EQ(m.nrows, 0);
        FreeDoubleMatrix(m);  // an empty record is left alone
    }

    IntRowPointerMatrix ints;
    AllocIntMatrix(ints, 2, 3);
    ints.rows[1][2] = 42;
    ++ints.cursor;
    // The cursor has moved from 0 to 1, so the row before it is row 0.
    EXPECT_EQ(ints.rows[ints.cursor - 1], ints.rows[0]);
    // The same release function serves the integer matrix, and it also sets the cursor back.
    FreeDoubleMatrix(ints);
    EXPECT_EQ(ints.cursor, 0);
}

TEST(RowPointerMatrix, SizeBeyondTheAddressSpaceIsRefusedBeforeAllocating)
{
    RowPointerMatrix m;
    // About 4.6e18 elements of 8 bytes are 3.7e19 bytes, more than the 1.8e19 that 64 bits can
    // count. A product that wrapped round would allocate too little.
    EXPECT_THROW(AllocDoubleMatrix(m, INT_MAX, INT_MAX), std::bad_alloc);
    EXPECT_EQ(m.rows, nullptr);
    EXPECT_EQ(m.nrows, 0);

    // The limit is tighter than an unsigned 64-bit count: the last two cases come to 2^64 - 2 and
    // 2^63 bytes, which such a count could hold, and are refused all the same.
    const struct {
        long long a, b;
        std::size_t size;
        bool fits;
    } cases[] = {{0, 5, 8, true}, {-1, 5, 8, true}, {1000, 1000, 8, true}, {INT_MAX, INT_MAX, 8, false},
                 {LLONG_MAX, 2, 1, false}, {1LL << 40, 1LL << 22, 2, false}};
    for (const auto& c : cases) {
        if (!c.fits) {
            EXPECT_THROW(tov::CheckedByteCount(c.a, c.b, c.size), std::bad_alloc) << c.a << " " << c.b;
            continue;
        }
        // Negative counts are treated as zero, so -1 by 5 must give 0 bytes and no exception.
        const auto elements = static_cast<std::size_t>(std::max(c.a, 0LL) * std::max(c.b, 0LL));
        EXPECT_EQ(tov::CheckedByteCount(c.a, c.b, c.size), elements * c.size);
    }
}

TEST(FlashFluidPhases, IndexOutsideTheListGivesNull)
{
    FlashFluid fluid(2, 1, 3);
    // The list holds the first two counts plus four further slots: 2 + 1 + 4 = 7. The copy test
    // below gets 2 + 0 + 4 = 6.
    EXPECT_EQ(fluid.PhaseCount(), 7);
    for (int i : {-1, 7, 100}) EXPECT_EQ(GetFlashFluidPhase(i, fluid), nullptr) << i;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(GetFlashFluidPhase(i, fluid), fluid.Phase(i));
    fluid.Phase(3)->SetFraction(0.4);
    fluid.Phase(5)->SetFraction(0.1);
    EXPECT_EQ(fluid.CountPresentLiquids(), 2);
}

TEST(SaveInputFluidCopy, CopiesOnlyWhenKeepingAndReusesTheCopy)
{
    FlashFluid input(2, 0, 2);
    input.Phase(0)->Composition() = {0.3, 0.7};
    input.Phase(0)->SetPressure(500.0);
    input.Phase(0)->Record(8)->SetDouble(-1.5, 1);

    FlashInputKeeper flash;
    SaveInputFluidCopy(flash, input);
    // Keeping is off by default, so the first save must leave no copy.
    EXPECT_EQ(flash.inputCopy, nullptr);

    flash.keepInput = 1;
    SaveInputFluidCopy(flash, input);
    ASSERT_NE(flash.inputCopy, nullptr);
    const FlashFluid* first = flash.inputCopy.get();
    EXPECT_EQ(first->PhaseCount(), 6);
    EXPECT_EQ(first->Phase(0)->Composition(), (std::vector<double>{0.3, 0.7}));
    EXPECT_EQ(first->Phase(0)->Pressure(), 500.0);
    // The copy carries cached records too, not just the state and composition.
    EXPECT_EQ(first->Phase(0)->Record(8)->GetDouble(), -1.5);

    input.Phase(0)->Composition() = {0.6, 0.4};
    SaveInputFluidCopy(flash, input);
    // The second save refreshes the existing object, so a pointer taken earlier stays valid and
    // shows the new composition.
    EXPECT_EQ(flash.inputCopy.get(), first);
    EXPECT_EQ(first->Phase(0)->Composition(), (std::vector<double>{0.6, 0.4}));
}

}  // namespace
