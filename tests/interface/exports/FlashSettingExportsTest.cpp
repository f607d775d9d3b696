// The flash with temporary settings and the five-block property array, seen
// through the probe flash.
#include "interface/exports/FlashSettingExports.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "interface/FlashEntryTestSupport.h"
#include "tovpkg.h"

namespace {

using flashentrytest::FlashEntryTest;
using flashentrytest::kEnthalpy;
using flashentrytest::kPressureVapourFractionKind;
using flashentrytest::kSentinel;

// This number and kEnthalpy are the two properties PhaseProps asks for. They fill the last two
// places of every phase block, this one first.
constexpr long kTemperature = -2;

// Flashes the same feed with different lists of setting numbers and values. What the probe saw
// during the call is then compared with what the stored settings and options hold after it.
class TemporarySettings : public FlashEntryTest {
protected:
    // The two lists are parallel: ids[i] takes values[i]. The count comes from ids alone, so
    // values must be at least as long.
    long Flash(std::vector<long> ids, std::vector<double> values)
    {
        std::vector<long> phases = {vapour, liquid};
        std::vector<double> fractions(2, 0.0);
        return tov::TovEquilibriumFlash(pkg, kPressureVapourFractionKind, 1, 0, 0, feed, phases.data(),
                                        fractions.data(), static_cast<long>(ids.size()), ids.data(), values.data(),
                                        message);
    }
};

TEST_F(TemporarySettings, NumberTwentyStartsFromTheInputAndChangesNoSetting)
{
    // This has to be a copy, because a reference would follow a change made by the flash and the
    // comparisons below would then hold whatever happened.
    const FlashSettings before = probe->Settings();
    EXPECT_EQ(Flash({20}, {1.0}), 0) << message;
    EXPECT_EQ(probe->seenInit, 1);
    const FlashSettings& after = probe->Settings();
    EXPECT_EQ(after.iterationLimit, before.iterationLimit);
    EXPECT_EQ(after.compositionTolerance, before.compositionTolerance);
    EXPECT_EQ(after.myCheckStability, before.myCheckStability);
    EXPECT_EQ(after.initFlagsOverride, before.initFlagsOverride);
    // An empty list brings the flag back to 0, so the 1 seen by the first call did not carry over
    // into the next one.
    EXPECT_EQ(Flash({}, {}), 0);
    EXPECT_EQ(probe->seenInit, 0);
}

TEST_F(TemporarySettings, TheDampingFactorAndStabilityOptionHoldForTheCallOnly)
{
    // The restoring check below compares with -1.0, so the test stops here if the option does not
    // start at that value.
    ASSERT_EQ(FlashOptions().dampingFactor, -1.0);
    const long stabTest = FlashOptions().stabTest;
    // Number 19 carries the damping factor and 17 the stability option. The option is a whole
    // number and its value is cut, not rounded: 4.7 reaches the probe as 4.
    EXPECT_EQ(Flash({19, 17}, {0.3, 4.7}), 0);
    EXPECT_EQ(probe->seenDamping, 0.3);
    EXPECT_EQ(probe->seenStabTest, 4);
    EXPECT_EQ(FlashOptions().dampingFactor, -1.0);
    EXPECT_EQ(FlashOptions().stabTest, stabTest);
}

TEST_F(TemporarySettings, TheCallersValuesAreOnlyRead)
{
    // Seven pairs are taken in one call. Number 2 sets the iteration limit to 7 for its duration.
    // Number 40 lies outside the -16 to 20 that FlashSettingFault accepts, yet the flash returns 0
    // with it in the list.
    const long ids[] = {2, 17, -1, 19, 20, 40, 5};
    const double values[] = {7.0, 3.0, 5.0, 0.3, 0.0, 1.0, -12321.0};
    double copy[7];
    std::memcpy(copy, values, sizeof values);
    const int limit = probe->Settings().iterationLimit;
    std::vector<long> phases = {vapour, liquid};
    std::vector<double> fractions(2, 0.0);
    EXPECT_EQ(tov::TovEquilibriumFlash(pkg, kPressureVapourFractionKind, 1, 0, 0, feed, phases.data(),
                                       fractions.data(), 7, ids, values, message),
              0);
    EXPECT_EQ(std::memcmp(copy, values, sizeof values), 0);
    EXPECT_EQ(probe->seenIterationLimit, 7);
    // The limit of 7 was seen by the probe only. Afterwards the stored limit is the old one again
    // and the option list holds no entry.
    EXPECT_EQ(probe->Settings().iterationLimit, limit);
    EXPECT_EQ(Api().flashOptionList.count, 0);
}

// A value that no cast may take leaves every option alone and fails the call;
// the pairs read from command words must also name a setting.
TEST_F(TemporarySettings, PairsThatNoCastMayTakeApplyNothing)
{
    const long stabTest = FlashOptions().stabTest;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN has no integer value, 1e300 exceeds every integer type, and -3e9 lies below the least
    // 32-bit integer, -2147483648.
    for (const double bad : {nan, 1e300, -3e9}) {
        SCOPED_TRACE(bad);
        // The good pair for 19 comes first, so finding -1.0 afterwards shows that a bad second
        // pair also keeps the first from taking lasting effect. Entries are counted from zero,
        // which makes the bad one entry 1.
        EXPECT_EQ(Flash({19, 17}, {0.3, bad}), TOV_E_INVALIDARG);
        // A value that is no number is refused as the C export refuses it,
        // before the setting is looked at.
        EXPECT_NE(message.find(std::isnan(bad) ? "entry 1 is nan" : "of setting 17"), std::string::npos) << message;
        EXPECT_EQ(FlashOptions().dampingFactor, -1.0);
        EXPECT_EQ(FlashOptions().stabTest, stabTest);
        EXPECT_EQ(Api().flashOptionList.count, 0);
    }
    // Both ends of the range, -16 and 20, are accepted and -17 is the first number below it. 2.5
    // passes because a fraction can be cut, while 1e19 is above the largest 64-bit signed integer,
    // about 9.22e18. LONG_MIN has no positive counterpart, so a range test must not negate it.
    const struct {
        long id;
        double value;
        bool fine;
    } words[] = {{-16, 1.0, true},  {-5, 2.0, true},   {20, 2.5, true},        {1000000, 1.0, false},
                 {-17, 1.0, false}, {19, nan, false}, {20, 1e19, false}, {LONG_MIN, 0.0, false}};
    // An empty text means that the pair has no fault.
    for (const auto& w : words)
        EXPECT_EQ(tov::FlashSettingFault(w.id, w.value).empty(), w.fine) << w.id << " " << w.value;
    EXPECT_EQ(tov::FlashSettingFault(1000000, 1.0), "setting number 1000000 must lie within -16 and 20");
}

// Runs the object flash that writes feed and phase values into one flat array, and counts how much
// of that array was touched.
class PhaseProps : public FlashEntryTest {
protected:
    void SetUp() override
    {
        FlashEntryTest::SetUp();
        second = Register("Liquid2");
    }
    // Values written: entries that no longer hold the sentinel.
    long Written(long liqCount)
    {
        std::vector<long> phases = {solid, vapour, liquid};
        // The number of phase objects must agree with liqCount: three for one liquid, four for
        // two.
        if (liqCount == 2) phases.push_back(second);
        std::vector<double> fractions(phases.size(), 0.0);
        // Forty places are eight more than the 32 of the layout, so a write beyond the end raises
        // the count instead of leaving the buffer.
        values.assign(40, kSentinel);
        const long ids[] = {kTemperature, kEnthalpy};
        // The flash code goes into a member because the return value is the number of places
        // written.
        code = tov::TovEquilibriumObjectFlashWithPhaseProps(pkg, 0, kPressureVapourFractionKind, liqCount, 1, 0, feed,
                                                            phases.data(), fractions.data(), 2, ids, values.data(), 0,
                                                            message);
        long written = 0;
        for (double v : values) written += v != kSentinel ? 1 : 0;
        return written;
    }
    long second = 0;
    long code = -99;
    std::vector<double> values;
};

TEST_F(PhaseProps, EveryCallFillsFiveBlocksAndAbsentPhasesHoldTheMarker)
{
    // Two feed state values and five blocks of 3 + 2 + 1 places: 2 + 5 * 6 = 32.
    EXPECT_EQ(tov::PhasePropsValueCount(3, 2), 32);
    // Length of one block: the phase fraction, three mole fractions, then two property values.
    const long m = 3 + 2 + 1;
    // The probe finds a vapour (0.4) and one liquid (0.6); a second liquid
    // object passed or not, the layout is the same.
    for (const long liqCount : {2L, 1L}) {
        SCOPED_TRACE(liqCount);
        EXPECT_EQ(Written(liqCount), tov::PhasePropsValueCount(3, 2));
        EXPECT_EQ(code, TOV_S_MISSING_ENTRIES) << message;
        // Feed state, fraction 1 and composition; the bulk values behind it.
        EXPECT_EQ(values[0], 250.0);
        EXPECT_EQ(values[1], 1500.0);
        EXPECT_EQ(values[2], 1.0);
        EXPECT_DOUBLE_EQ(values[3], z[0]);
        // The first property of the feed block lies behind 2 state values, 1 fraction and 3 mole
        // fractions, at index 6.
        EXPECT_EQ(values[6], 250.0);
        // The blocks run feed, solid, vapour, first liquid, second liquid. The vapour block
        // therefore starts at 2 + 6 * 2 = 14 and the liquid block at 20.
        const double vapourFraction = values[2 + m * 2], liquidFraction = values[2 + m * 3];
        EXPECT_DOUBLE_EQ(vapourFraction, 0.4);
        EXPECT_DOUBLE_EQ(values[2 + m * 2 + 1], z[0]);
        EXPECT_EQ(values[2 + m * 2 + 4], 250.0);
        EXPECT_DOUBLE_EQ(liquidFraction, 0.6);
        // The solid and the second liquid: fraction 0, no made-up values.
        for (const long block : {1L, 4L}) {
            EXPECT_EQ(values[static_cast<size_t>(2 + m * block)], 0.0) << block;
            // Starts at 1 because the fraction at the head of an absent block is a true 0. Only
            // the five places behind it hold the marker.
            for (long k = 1; k < m; ++k) EXPECT_EQ(values[static_cast<size_t>(2 + m * block + k)], -12321.0) << block;
        }
    }
}

TEST_F(PhaseProps, TheVectorFormSizesItsValueVector)
{
    // An empty vector, one a single place short and one too long all end with exactly 32 values.
    for (const size_t given : {size_t{0}, size_t{31}, size_t{40}}) {
        std::vector<double> fractions, values_(given, kSentinel);
        EXPECT_EQ(tov::TovEquilibriumObjectFlashWithPhaseProps(pkg, 0, kPressureVapourFractionKind, 2, 1, 0, feed,
                                                               {solid, vapour, liquid, second}, 0.0, fractions,
                                                               {kTemperature, kEnthalpy}, values_, 0, message),
                  TOV_S_MISSING_ENTRIES)
            << message;
        EXPECT_EQ(values_.size(), 32u);
        EXPECT_EQ(values_[0], 250.0);
        // One fraction for each phase object passed, the absent ones included.
        EXPECT_EQ(fractions.size(), 4u);
    }
}

}  // namespace
