/*
 * Checks how a TOVPropertyPackage keeps its state: temperature, pressure, composition, phase type,
 * compounds and owned properties. Each test builds its own package, drives it through setters and
 * reads back both the stored values and the change counters. A counter starts at -12321 and goes
 * up by one when a setter accepts a change, so expected values such as -12319 mean two counted
 * changes since the last reset. The first set after a reset counts even if the value is the same,
 * which is why many tests set a starting value before they probe the tolerance.
 */
#include "properties/framework/TOVPropertyPackage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "properties/framework/TOVProperty.h"

namespace {

// n compounds appended and added the way the thermo container does it.
void AddCompounds(TOVPropertyPackage& package, int n)
{
    // The new compound is taken to be the last one, so its index is the count minus one, read
    // again on each pass.
    for (int i = 0; i < n; ++i) {
        package.NewCompound();
        package.AddCompound(package.GetCompoundCount() - 1);
    }
}

// Reports its own destruction by writing through a pointer, so a test can see whether the package
// deletes what was appended to it.
class DeletionFlagProperty : public TOVProperty {
public:
    DeletionFlagProperty(TOVPropertyPackage* package, bool* deleted) : TOVProperty(package, "TestFlag"), deleted_(deleted)
    {
    }
    ~DeletionFlagProperty() override { *deleted_ = true; }

private:
    // Not owned; the bool must outlive the property, because the destructor writes to it.
    bool* deleted_;
};

}  // namespace

TEST(TOVPropertyPackageState, FreshPackageHasResetCountersAndNoContent)
{
    TOVPropertyPackage package;
    EXPECT_STREQ(package.RuntimeClassName(), "TOVPropertyPackage");
    EXPECT_EQ(package.GetClassName(), "Unknown");
    EXPECT_EQ(package.GetTemperatureCounter(), -12321);
    EXPECT_EQ(package.GetPressureCounter(), -12321);
    EXPECT_EQ(package.GetCompositionCounter(), -12321);
    EXPECT_EQ(package.GetPhaseTypeCounter(), -12321);
    EXPECT_EQ(package.GetTemperatureTolerance(), 1e-12);
    EXPECT_EQ(package.GetPressureTolerance(), 1e-12);
    EXPECT_EQ(package.GetPropertyCount(), 0);
    EXPECT_EQ(package.GetCompoundCount(), 0);
    EXPECT_EQ(package.GetComposition(), nullptr);
    EXPECT_EQ(package.GetActiveConfiguration(), 0);
    // Index 0 is already out of range in an empty package and gives null.
    EXPECT_EQ(package.GetProperty(0), nullptr);
}

TEST(TOVPropertyPackageState, TemperatureCountsOnlyMovesBeyondTolerance)
{
    // The tolerance is 1e-12. Doubles near 300 are about 5.7e-14 apart, so an offset of 5e-13
    // survives rounding and really tests a small nonzero move.
    struct Case {
        double second;
        bool counts;
    } cases[] = {
        {300.0, false},
        {300.0 + 5e-13, false},
        {300.0 - 5e-13, false},
        {300.0 + 1e-11, true},
        {301.0, true},
        {std::numeric_limits<double>::quiet_NaN(), false},  // a NaN difference does not count
    };
    for (const auto& c : cases) {
        TOVPropertyPackage package;
        package.SetTemperature(300.0);
        // Read after the first set, which counts on a fresh package, so that only the second set
        // is measured.
        const int before = package.GetTemperatureCounter();
        package.SetTemperature(c.second);
        EXPECT_EQ(package.GetTemperatureCounter(), before + (c.counts ? 1 : 0)) << c.second;
        // A move that does not count must leave the value and its logarithm untouched; small steps
        // therefore do not replace the reference value, and NaN does not get in.
        if (!c.counts) {
            EXPECT_EQ(package.GetTemperature(), 300.0) << c.second;
            EXPECT_EQ(package.GetLnTemperature(), std::log(300.0)) << c.second;
        }
    }
}

TEST(TOVPropertyPackageState, TemperatureStoresItsFunctions)
{
    TOVPropertyPackage package;
    package.SetTemperature(250.0);
    EXPECT_EQ(package.GetTemperatureCounter(), -12320);
    EXPECT_DOUBLE_EQ(package.GetLnTemperature(), std::log(250.0));
    EXPECT_DOUBLE_EQ(package.GetLog10Temperature(), std::log10(250.0));
    EXPECT_DOUBLE_EQ(package.GetInverseTemperature(), 1.0 / 250.0);
    EXPECT_DOUBLE_EQ(package.GetTemperatureSquared(), 62500.0);
}

TEST(TOVPropertyPackageState, ResetCounterMakesTheSameValueCount)
{
    TOVPropertyPackage package;
    package.SetTemperature(300.0);
    package.SetPressure(100.0);
    package.SetPhaseType(1);
    package.SetTemperature(310.0);
    package.ResetChangeCounters();
    package.SetTemperature(310.0);
    package.SetPressure(100.0);
    package.SetPhaseType(1);
    // The moves to 300 and 310 are wiped by the reset. The second 310 equals the stored value but
    // still counts, giving -12321 + 1.
    EXPECT_EQ(package.GetTemperatureCounter(), -12320);
    EXPECT_EQ(package.GetPressureCounter(), -12320);
    EXPECT_EQ(package.GetPhaseTypeCounter(), -12320);
}

TEST(TOVPropertyPackageState, NonPositiveTemperatureBecomesTinyAfterTheComparison)
{
    TOVPropertyPackage package;
    package.SetTemperature(0.0);
    EXPECT_EQ(package.GetTemperature(), 1e-150);
    EXPECT_DOUBLE_EQ(package.GetLnTemperature(), std::log(1e-150));
    EXPECT_DOUBLE_EQ(package.GetLog10Temperature(), -150.0);
    EXPECT_DOUBLE_EQ(package.GetInverseTemperature(), 1e150);
    // The given value is compared, not its replacement: 0 lies within the
    // tolerance of 1e-150, a negative value does not and counts every time.
    package.SetTemperature(0.0);
    EXPECT_EQ(package.GetTemperatureCounter(), -12320);
    package.SetTemperature(-5.0);
    package.SetTemperature(-5.0);
    // Two calls with -5 add two to -12320, although the stored temperature stays at 1e-150.
    EXPECT_EQ(package.GetTemperatureCounter(), -12318);
    EXPECT_EQ(package.GetTemperature(), 1e-150);
}

TEST(TOVPropertyPackageState, NonPositivePressureBecomesTinyBeforeTheComparison)
{
    TOVPropertyPackage package;
    package.SetPressure(-5.0);
    EXPECT_EQ(package.GetPressure(), 1e-150);
    EXPECT_DOUBLE_EQ(package.GetLog10Pressure(), -150.0);
    package.SetPressure(0.0);
    package.SetPressure(-5.0);
    EXPECT_EQ(package.GetPressure(), 1e-150);
    // All three inputs turn into 1e-150 before they are compared, so only the first one counts,
    // unlike negative temperatures.
    EXPECT_EQ(package.GetPressureCounter(), -12320);
    package.SetPressure(100.0 + 5e-13);
    package.SetPressure(100.0);
    EXPECT_EQ(package.GetPressureCounter(), -12319);
    // 100 lies within the tolerance of the stored 100 + 5e-13, so the logarithm still belongs to
    // the earlier value.
    EXPECT_DOUBLE_EQ(package.GetLnPressure(), std::log(100.0 + 5e-13));
}

// Below 1 kPa the pressure tolerance is 1e-12 of the pressure: a heavy
// compound's standard state at 1e-15 kPa must not keep another one's ln P.
TEST(TOVPropertyPackageState, TinyPressuresCountTheirRelativeChanges)
{
    TOVPropertyPackage package;
    package.SetPressure(1.5e-18);
    package.SetPressure(7.9e-15);
    // The two pressures differ by only about 7.9e-15, which an absolute tolerance of 1e-12 would
    // ignore.
    EXPECT_EQ(package.GetPressureCounter(), -12319);
    EXPECT_DOUBLE_EQ(package.GetLnPressure(), std::log(7.9e-15));
    package.SetPressure(7.9e-15 * (1.0 + 1e-13));
    EXPECT_EQ(package.GetPressureCounter(), -12319);
    package.SetPressure(0.5);
    package.SetPressure(0.5 + 1e-12);
    // At 0.5 the tolerance is 5e-13, so a step of 1e-12 counts. The move to 0.5 and this step take
    // -12319 to -12317.
    EXPECT_EQ(package.GetPressureCounter(), -12317);
}

TEST(TOVPropertyPackageState, UnclampedPressureKeepsNonPositiveValues)
{
    TOVPropertyPackage package;
    package.SetPressure(100.0);
    package.SetPressureUnclamped(-5.0);
    EXPECT_EQ(package.GetPressure(), -5.0);
    // No logarithm exists for -5, so both logarithms read 0 here; a caller cannot tell this from
    // the ln of a pressure of 1.
    EXPECT_EQ(package.GetLnPressure(), 0.0);
    EXPECT_EQ(package.GetLog10Pressure(), 0.0);
    EXPECT_EQ(package.GetPressureCounter(), -12319);
    package.SetPressureUnclamped(-5.0 + 1e-13);
    // The tolerance also works around a negative stored pressure: a step of 1e-13 from -5 does not
    // count.
    EXPECT_EQ(package.GetPressureCounter(), -12319);
    package.SetPressureUnclamped(10.0);
    EXPECT_DOUBLE_EQ(package.GetLnPressure(), std::log(10.0));
}

TEST(TOVPropertyPackageState, CompositionAlwaysCounts)
{
    TOVPropertyPackage package;
    AddCompounds(package, 3);
    // Tracked fractions start at the reset value too, held as doubles.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(package.GetTrackedComposition()[i], -12321.0) << i;

    const double x[3] = {0.2, 0.3, 0.6};  // not normalised here
    package.SetComposition(x);
    package.SetComposition(x);
    EXPECT_EQ(package.GetCompositionCounter(), -12319);
    EXPECT_DOUBLE_EQ(package.GetCompositionSum(), 1.1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(package.GetComposition()[i], x[i]) << i;
        EXPECT_EQ(package.GetTrackedComposition()[i], x[i]) << i;
    }

    package.SetComposition(nullptr);
    // A null composition counts as a change and zeroes the sum, but the fractions set before
    // remain in the array.
    EXPECT_EQ(package.GetCompositionCounter(), -12318);
    EXPECT_EQ(package.GetCompositionSum(), 0.0);
    EXPECT_EQ(package.GetComposition()[2], 0.6);
}

TEST(TOVPropertyPackageState, PhaseTypeCountsWhenItDiffersOrTheCounterIsReset)
{
    TOVPropertyPackage package;
    package.SetPhaseType(1);
    package.SetPhaseType(1);
    EXPECT_EQ(package.GetPhaseTypeCounter(), -12320);
    package.SetPhaseType(0);
    EXPECT_EQ(package.GetPhaseTypeCounter(), -12319);
    EXPECT_EQ(package.GetPhaseType(), 0);
    package.ResetChangeCounters();
    package.SetPhaseType(0);
    EXPECT_EQ(package.GetPhaseTypeCounter(), -12320);
}

TEST(TOVPropertyPackageState, ActiveConfigurationTakesOnlyZeroOrTwo)
{
    TOVPropertyPackage package;
    package.SetActiveConfiguration(2);
    EXPECT_EQ(package.GetActiveConfiguration(), 2);
    package.SetActiveConfiguration(1);
    package.SetActiveConfiguration(-1);
    // Rejected values keep the current configuration instead of falling back to 0.
    EXPECT_EQ(package.GetActiveConfiguration(), 2);
    package.SetActiveConfiguration(0);
    EXPECT_EQ(package.GetActiveConfiguration(), 0);
}

TEST(TOVPropertyPackageState, CompoundChangesSizePropertyArraysAndResetCounters)
{
    TOVPropertyPackage package;
    // Allocated without a matching delete because the package takes ownership on append.
    auto* early = new TOVProperty(&package, "TovEarly");
    package.AppendProperty(early);
    package.AppendProperty(nullptr);
    // The null append is ignored and takes up no slot.
    EXPECT_EQ(package.GetPropertyCount(), 1);
    package.SetTemperature(300.0);
    AddCompounds(package, 4);
    // Setting 300 had moved the counter to -12320; adding compounds puts it back, so the next set
    // counts again.
    EXPECT_EQ(package.GetTemperatureCounter(), -12321);
    EXPECT_EQ(early->GetCompoundArrayLength(), 4);
    for (double* array : {early->GetValueArray(), early->GetDTArray(), early->GetDT2Array(), early->GetDPArray(),
                          early->GetDP2Array()}) {
        // A fatal check, since the next line would dereference a null array.
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array[3], -12321.0);
    }

    // A property appended once compounds are present is sized at once.
    auto* late = new TOVProperty(&package, "TovLate");
    package.AppendProperty(late);
    EXPECT_EQ(late->GetCompoundArrayLength(), 4);
    EXPECT_EQ(package.GetProperty(1), late);

    while (package.GetCompoundCount() > 0) package.DeleteCompound(0);
    // Removing the last compound leaves null arrays, so callers must check the compound count or
    // the pointer before indexing.
    EXPECT_EQ(late->GetValueArray(), nullptr);
    EXPECT_EQ(package.GetComposition(), nullptr);
}

TEST(TOVPropertyPackageState, PackageDeletesItsProperties)
{
    // Declared outside the inner block so that it is still alive when the package, and with it the
    // property, is destroyed at the block's end.
    bool deleted = false;
    {
        TOVPropertyPackage package;
        package.AppendProperty(new DeletionFlagProperty(&package, &deleted));
    }
    EXPECT_TRUE(deleted);
}
