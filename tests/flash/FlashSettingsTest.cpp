/*
 * Pins down how numeric setting ids change a FlashSettings record or the process-wide flash
 * options, and how the smooth clamp of exponents behaves. SetSetting converts a value, stores it
 * and answers the previous one, or answers the caller's placeholder when there is nothing to
 * report. ApplySettingList builds on that exchange, so applying the same list again undoes it.
 * Because some ids and the clamp pair act on the whole process, the tests reset the options around
 * their changes.
 */
#include "flash/FlashSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "foundation/BoundedExp.h"

namespace {

// The process-wide options survive a test; every case starts from the values at load.
class FlashSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFlashOptionsForTesting(); }
    // The settings member is built with the fixture, before SetUp runs, and a new record takes its
    // liquid limit from the process options. The reset after the previous test is therefore what
    // gives it clean defaults.
    void TearDown() override { ResetFlashOptionsForTesting(); }
    FlashSettings settings;
};

TEST_F(FlashSettingsTest, ListAppliedTwiceRestoresThePreviousValues)
{
    // The value -12321 marks an entry to skip. The first three entries are counted, although ids
    // 99 and -1 have no old value to give back and are overwritten with the marker. Just the entry
    // for id 2 is left for the second call, which therefore returns 1.
    double values[] = {50, 1, 7, -12321};
    const long ids[] = {2, 99, -1, 0};
    EXPECT_EQ(FlashSettings::ApplySettingList(values, settings, 4, ids), 3);
    EXPECT_EQ(settings.iterationLimit, 50);
    EXPECT_EQ(values[0], 400);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(values[i], -12321) << i;
    EXPECT_EQ(settings.compositionTolerance, 1e-10);

    EXPECT_EQ(FlashSettings::ApplySettingList(values, settings, 4, ids), 1);
    EXPECT_EQ(settings.iterationLimit, 400);
    EXPECT_EQ(values[0], 50);
}

TEST_F(FlashSettingsTest, ListWithoutArraysOrEntriesAppliesNothing)
{
    double values[] = {50};
    const long ids[] = {2};
    EXPECT_EQ(FlashSettings::ApplySettingList(nullptr, settings, 1, ids), 0);
    EXPECT_EQ(FlashSettings::ApplySettingList(values, settings, 1, nullptr), 0);
    // A negative count is treated like an empty list.
    EXPECT_EQ(FlashSettings::ApplySettingList(values, settings, -3, ids), 0);
    EXPECT_EQ(settings.iterationLimit, 400);
}

// Each id converts its value its own way and answers the old value.
TEST_F(FlashSettingsTest, SettingConversionsAndPreviousValues)
{
    // previous is the answer expected from SetSetting and stored is what read finds afterwards. Id
    // 2 drops sign and fraction (-50.7 becomes 50), id 3 truncates (3.9 becomes 3), id 10 rounds
    // (2.5 becomes 3), and id 13 takes a nonzero 0.2 as true. The last three ids write to the
    // process options, so their readers ignore the record.
    struct Case {
        int id;
        double value;
        double previous;
        double (*read)(const FlashSettings&);
        double stored;
    } cases[] = {
        {2, -50.7, 400, [](const FlashSettings& s) { return double(s.iterationLimit); }, 50},
        {3, 3.9, 2, [](const FlashSettings& s) { return double(s.countA); }, 3},
        {10, 2.5, 0, [](const FlashSettings& s) { return double(s.integerA); }, 3},
        {16, 4.4, 0, [](const FlashSettings& s) { return double(s.initFlagsOverride); }, 4},
        {-8, -4.0, 3.0, [](const FlashSettings& s) { return s.updateCap; }, 4.0},
        {-5, 0.01, StabTestSettings::kDefaultInstabilityMargin, [](const FlashSettings& s) { return s.stability.InstabilityTolerance; }, 0.01},
        {13, 0.2, 0, [](const FlashSettings& s) { return double(s.booleanSetting); }, 1},
        {-10, 0.95, 0, [](const FlashSettings&) { return double(FlashOptions().defaultFlashVersion); }, 1},
        {-12, 60.0, 150.0, [](const FlashSettings&) { return FlashOptions().clampLimit; }, 60.0},
        {-16, 0.25, 1.0, [](const FlashSettings&) { return FlashOptions().idealBlendFactor; }, 0.25},
    };
    // The reset comes first, so that an earlier case's process-wide change cannot alter this one's
    // previous value.
    for (const Case& c : cases) {
        ResetFlashOptionsForTesting();
        FlashSettings s;
        EXPECT_EQ(s.SetSetting(c.value, -99, c.id), c.previous) << c.id;
        EXPECT_EQ(c.read(s), c.stored) << c.id;
    }
}

TEST_F(FlashSettingsTest, IgnoredSettingsAnswerThePlaceholder)
{
    // The blend factor rejects values on either side of 0 to 1 and keeps its old value.
    EXPECT_EQ(settings.SetSetting(1.5, -99, -16), -99);
    EXPECT_EQ(FlashOptions().idealBlendFactor, 1.0);
    EXPECT_EQ(settings.SetSetting(-0.1, -99, -16), -99);
    for (int id : {-1, 17, -17, 19}) EXPECT_EQ(settings.SetSetting(5, -99, id), -99) << id;
    EXPECT_EQ(settings.iterationLimit, 400);
}

TEST_F(FlashSettingsTest, LiquidLimitSwitchesStabilityChecking)
{
    // The negative limit stores one liquid and turns checking off in both the record and its
    // stability settings, which must agree.
    EXPECT_EQ(settings.SetSetting(-1, -99, 12), 3);
    EXPECT_EQ(settings.myCheckStability, 0);
    EXPECT_EQ(settings.stability.Enabled, 0);
    EXPECT_EQ(settings.stability.MaxLiquids, 1);

    EXPECT_EQ(settings.SetSetting(3, -99, 12), 1);
    EXPECT_EQ(settings.myCheckStability, 1);
    EXPECT_EQ(settings.stability.Enabled, 1);
    EXPECT_EQ(settings.stability.MaxLiquids, 3);

    // One liquid leaves the check as it is.
    settings.SetSetting(0, -99, 5);
    // Checking was switched off through id 5 just before. A limit of 1 must not turn it on again,
    // unlike the limit of 3 above.
    settings.SetSetting(1, -99, 12);
    EXPECT_EQ(settings.myCheckStability, 0);
}

TEST_F(FlashSettingsTest, LiquidLimitOfANewRecordFollowsTheProcessPhaseLimit)
{
    // Written before the record is constructed, since the limit is taken over at construction.
    FlashOptions().phaseLimit = 4;
    EXPECT_EQ(FlashSettings().stability.MaxLiquids, 4);
}

TEST_F(FlashSettingsTest, AcceptedCodes)
{
    EXPECT_EQ(settings.IsAcceptedCode(0), 2);
    EXPECT_EQ(settings.IsAcceptedCode(7), 2);
    EXPECT_EQ(settings.IsAcceptedCode(-2), 0);
    // Id -9 makes -2 acceptable for the whole process but not other negative codes: -5 still
    // answers 0 further down while this switch is on.
    settings.SetSetting(1, -99, -9);
    EXPECT_EQ(settings.IsAcceptedCode(-2), 1);
    EXPECT_EQ(FlashSettings().IsAcceptedCode(-2), 1);  // process-wide

    // Through id -7 a negative value adds that code, its positive counterpart removes it, and 0
    // clears the list. There is no single old value, so the placeholder comes back.
    EXPECT_EQ(settings.SetSetting(-5, -99, -7), -99);
    EXPECT_EQ(settings.IsAcceptedCode(-5), 1);
    // Adding -5 twice and removing it once must leave it unaccepted, which would fail if
    // duplicates were stored.
    settings.SetSetting(-5, -99, -7);  // not entered twice
    settings.SetSetting(5, -99, -7);
    EXPECT_EQ(settings.IsAcceptedCode(-5), 0);

    // The list is empty here, so the first kAcceptedCodeSlots codes, from -101 downwards, fill it
    // and the one after them finds no slot.
    for (int code = 1; code <= FlashSettings::kAcceptedCodeSlots + 1; ++code) settings.EditAcceptedCodes(-100 - code);
    EXPECT_EQ(settings.IsAcceptedCode(-100 - FlashSettings::kAcceptedCodeSlots), 1);
    EXPECT_EQ(settings.IsAcceptedCode(-101 - FlashSettings::kAcceptedCodeSlots), 0);  // list full: dropped
    settings.SetSetting(0, -99, -7);
    EXPECT_EQ(settings.IsAcceptedCode(-101), 0);
}

TEST_F(FlashSettingsTest, CopyTakesEveryMember)
{
    // The three changes cover the code list, a plain member and the nested stability settings.
    settings.SetSetting(-3, -99, -7);
    settings.SetSetting(77, -99, 2);
    settings.SetSetting(0.002, -99, -5);
    FlashSettings copy;
    copy.CopyFrom(settings);
    EXPECT_EQ(copy.IsAcceptedCode(-3), 1);
    EXPECT_EQ(copy.iterationLimit, 77);
    EXPECT_EQ(copy.stability.InstabilityTolerance, 0.002);
}

TEST_F(FlashSettingsTest, StepLimit)
{
    // The largest magnitude is 10, so the update cap of 3 allows a step of 3 / 10 = 0.3. A smaller
    // proposed step, such as 0.1, passes unchanged.
    const double updates[] = {1.0, -10.0, 2.0};
    EXPECT_EQ(settings.StepLimit(5, 10.0, 0, nullptr), 8.0);
    EXPECT_EQ(settings.StepLimit(5, 2.0, 0, nullptr), 2.0);
    EXPECT_DOUBLE_EQ(settings.StepLimit(5, 10.0, 3, updates), 0.3);
    EXPECT_DOUBLE_EQ(settings.StepLimit(5, 0.1, 3, updates), 0.1);

    settings.SetSetting(0.5, -99, -3);
    settings.SetSetting(1.0, -99, -4);
    // The limit now decays with the iteration: 8 * exp(-0.5 * 2) + 1, about 3.94.
    EXPECT_DOUBLE_EQ(settings.StepLimit(2, 10.0, 0, nullptr), 8.0 * std::exp(-1.0) + 1.0);

    settings.SetSetting(0, -99, -13);  // switch the update cap off
    EXPECT_DOUBLE_EQ(settings.StepLimit(2, 10.0, 3, updates), 8.0 * std::exp(-1.0) + 1.0);
    // The cap is switched on again, so that the value of 200 alone accounts for the unchanged
    // limit.
    settings.SetSetting(1, -99, -13);
    settings.SetSetting(200, -99, -8);  // a cap of 100 or more never applies
    EXPECT_DOUBLE_EQ(settings.StepLimit(2, 10.0, 3, updates), 8.0 * std::exp(-1.0) + 1.0);
}

TEST(SmoothClamp, BendsBeyondTheStart)
{
    // Beyond the start e the result is f - e * (f - e) / |x| with the sign of x. For 146 this is
    // 150 - 725 / 146, about 145.03; at x = e it gives e itself, so the curve has no jump.
    struct Case {
        double x, e, f, expected;
    } cases[] = {
        {146.0, 145.0, 150.0, 150.0 - 725.0 / 146.0},
        {-146.0, 145.0, 150.0, -(150.0 - 725.0 / 146.0)},
        {145.0, 145.0, 150.0, 145.0},
        {46.0, 45.0, 50.0, 50.0 - 225.0 / 46.0},
        {-3.0, 45.0, 50.0, -3.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(SmoothClamp(c.x, c.e, c.f), c.expected, 1e-12) << c.x;
}

TEST(SmoothClamp, ClampedExpFollowsTheProcessPair)
{
    ResetFlashOptionsForTesting();
    const double big = ClampedExp(1000.0);
    EXPECT_TRUE(std::isfinite(big));
    // The clamped exponent is 150 - 0.725 = 149.275, which keeps the exponential finite.
    EXPECT_EQ(big, BoundedExp(150.0 - 145.0 * 5.0 / 1000.0));
    EXPECT_EQ(ClampedExp(2.0), std::exp(2.0));
    // Both the clamp start and the limit must change, and the tov accessors below must report the
    // same pair.
    FlashOptions().clampStart = 45.0;
    FlashOptions().clampLimit = 50.0;
    EXPECT_NEAR(std::log(ClampedExp(46.0)), 50.0 - 225.0 / 46.0, 1e-12);
    EXPECT_NEAR(tov::SmoothClamp(46.0, tov::LnPhiClampThreshold(), tov::LnPhiClampLimit()), 50.0 - 225.0 / 46.0,
                1e-12);
    ResetFlashOptionsForTesting();
}

// The inline form the K and trial updates use must give the very bits of the
// two-step form, inside and beyond both the clamp start and |x| = 100.
TEST(SmoothClamp, InlineClampedExpMatchesTheTwoStepForm)
{
    const struct {
        double e, f;
    } pairs[] = {{145.0, 150.0}, {45.0, 50.0}, {400.0, 900.0}};
    // The values lie on both sides of each start and of 100. With the pair 400 and 900, an x of
    // 350 passes 100 while still unclamped; the infinities make the quotient vanish and leave f.
    const double xs[] = {0.0, -0.0, 1e-300, 2.0, -7.5, 45.0, 46.0, -46.0, 99.9, 100.0, 145.0, 146.0,
                         -146.0, 350.0, 500.0, -500.0, 1e6, -1e6, HUGE_VAL, -HUGE_VAL};
    for (const auto& p : pairs)
        for (double x : xs) {
            const double expected = BoundedExp(SmoothClamp(x, p.e, p.f));
            const double got = ClampedBoundedExp(x, p.e, p.f);
            // Compares bytes, since even a difference in the last bit would break the equality.
            EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << x << " with " << p.e << ", " << p.f;
        }
    // NaN is checked separately by its kind, not by its bits.
    EXPECT_TRUE(std::isnan(ClampedBoundedExp(std::nan(""), 145.0, 150.0)));
}

}  // namespace
