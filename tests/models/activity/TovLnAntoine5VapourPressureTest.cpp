/*
 * Tests the five-constant vapour-pressure curve, its straight-line continuation in 1/T outside the
 * valid range, and the rules for light gases and incomplete compounds. The fixture binds a small
 * test package; each test adds compounds, after which the property holds range limits and line
 * constants for each of them. The vector gives ln P per compound at the package temperature, and
 * the scalar gives the ln bubble pressure of the package composition. Both follow changes of
 * temperature, composition and compound list, so tests alter the package and read again. A first
 * test covers the list of light gases by CAS number.
 */
#include "models/activity/TovLnAntoine5VapourPressure.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/activity/ActivityTestSupport.h"
#include "models/activity/TovNonCondesableIdentifier.h"

namespace {

using acttest::Compound;

// The comparison is exact: a number without its dashes or with a trailing blank does not match,
// and empty or unknown text counts as condensable.
TEST(NonCondensableCAS, OnlyTheListedLightGasesExactly)
{
    const struct {
        const char* cas;
        int expected;
    } cases[] = {
        {"10024-97-2", 1}, {"10102-43-9", 1}, {"74-82-8", 1},    {"7664-41-7", 1}, {"124-38-9", 1},
        {"7553-56-2", 1},  {"10102-44-0", 0}, {"7732-18-5", 0},  {"67-56-1", 0},   {"124389", 0},
        {"124-38-9 ", 0},  {"", 0},           {"Unknown", 0},
    };
    TovNonCondesableIdentifier identifier;
    for (const auto& c : cases) EXPECT_EQ(identifier.IsNonCondensableCAS(c.cas), c.expected) << c.cas;
}

// ln P of the log10 form, written independently of the class.
double Log10Form(const Compound& c, double T)
{
    // The factor ln 10 turns the base-10 form into the natural logarithm that the property
    // returns.
    return std::log(10.0) * (c.A + c.B / T + c.C * std::log10(T) + c.D * T + c.E * T * T);
}

class Antoine5 : public ::testing::Test {
protected:
    void SetUp() override { pkg.Bind(); }

    // Leaves the package at T, so a later read of the vector or scalar sees the temperature of the
    // last call.
    double LnPsat(int i, double T)
    {
        pkg.package.SetTemperature(T);
        return pkg.vapourPressure->CalculateVector()[i];
    }

    acttest::Package pkg;
};

TEST_F(Antoine5, InsideTheRangeTheCorrelationItself)
{
    const Compound water = acttest::Water();
    pkg.AddCompound(water);
    for (double T : {273.16, 373.15, 450.0, 600.0}) EXPECT_NEAR(LnPsat(0, T), Log10Form(water, T), 1e-8) << T;
}

TEST_F(Antoine5, LinesContinueValueAndSlopeInInverseTemperatureAtBothEnds)
{
    const Compound water = acttest::Water();
    pkg.AddCompound(water);
    for (double end : {water.tmin, water.tmax}) {
        // The step is small enough that the curve moves by less than 1e-3, so a jump at the end of
        // the range would stand out.
        const double h = 1e-4;
        const double below = LnPsat(0, end - h), at = LnPsat(0, end), above = LnPsat(0, end + h);
        EXPECT_NEAR(below, at, 1e-3) << end;
        EXPECT_NEAR(above, at, 1e-3) << end;
        // Slope against 1/T on both sides of the end.
        const double inner = end == water.tmin ? end + 2 * h : end - 2 * h;
        const double outer = end == water.tmin ? end - 2 * h : end + 2 * h;
        // Both slopes are differences against 1/T taken from the end itself, one into the range
        // and one out of it. Their ratio is one only if the line is the tangent there.
        const double slopeInside = (LnPsat(0, inner) - at) / (1.0 / inner - 1.0 / end);
        const double slopeOutside = (LnPsat(0, outer) - at) / (1.0 / outer - 1.0 / end);
        EXPECT_NEAR(slopeOutside / slopeInside, 1.0, 1e-5) << end;
    }
    // Far outside the range the value is the straight line, not the correlation.
    const auto* k = pkg.vapourPressure->GetCoefficients(0);
    // Both temperatures lie outside the range of water, one on each side. Comparing with the
    // stored constants shows that each side uses its own pair.
    EXPECT_NEAR(LnPsat(0, 200.0), k->aMin + k->bMin / 200.0, 1e-12);
    EXPECT_NEAR(LnPsat(0, 640.0), k->aMax + k->bMax / 640.0, 1e-12);
}

// Without limits of its own a compound gets 0.99 Tc as the upper end and 0.7 of that as the lower:
// 495 K and 346.5 K for Tc = 500 K. If Tc is undefined too, 298.15 K takes its place, giving
// 295.17 K and 206.62 K.
TEST_F(Antoine5, DefaultRangesFromTheCriticalTemperature)
{
    Compound noRange{"A", "1-1-1", ""};
    noRange.tc = 500.0;
    Compound nothing{"B", "2-2-2", ""};
    nothing.tc = kUndefinedValue;
    pkg.AddCompound(noRange);
    pkg.AddCompound(nothing);
    const struct {
        int i;
        double tHigh, tLow;
    } cases[] = {{0, 0.99 * 500.0, 0.7 * 0.99 * 500.0}, {1, 0.99 * 298.15, 0.7 * 0.99 * 298.15}};
    for (const auto& c : cases) {
        const auto* k = pkg.vapourPressure->GetCoefficients(c.i);
        ASSERT_NE(k, nullptr);
        EXPECT_DOUBLE_EQ(k->tHigh, c.tHigh) << c.i;
        EXPECT_DOUBLE_EQ(k->tLow, c.tLow) << c.i;
        // ln P and its slope in 1/T are continuous at both ends.
        for (double end : {c.tLow, c.tHigh}) {
            EXPECT_NEAR(LnPsat(c.i, end * (1 - 1e-9)), LnPsat(c.i, end * (1 + 1e-9)), 1e-6) << end;
            const double d = 1e-3;
            // The slopes in 1/T just below and just above each end must agree, which also proves
            // that the lines were built at the default limits and not elsewhere.
            const double left = (LnPsat(c.i, end) - LnPsat(c.i, end - d)) / (1 / end - 1 / (end - d));
            const double right = (LnPsat(c.i, end + d) - LnPsat(c.i, end)) / (1 / (end + d) - 1 / end);
            EXPECT_NEAR(left / right, 1.0, 1e-4) << end;
        }
    }
}

// A row without the five coefficients (sodium chloride added without the
// estimator): no vapour pressure and no tangent lines, at every temperature,
// and no bubble pressure of a mixture holding it; the other compounds keep
// theirs.
TEST_F(Antoine5, MissingCoefficientsGiveTheMissingMarkerNotNaN)
{
    const Compound water = acttest::Water();
    Compound salt{"NaClBrine", "7647-14-5", ""};
    salt.mw = 58.44277, salt.tc = 3400.0;
    salt.A = salt.B = salt.C = salt.D = salt.E = kUndefinedValue;
    pkg.AddCompound(water);
    pkg.AddCompound(salt);
    const auto* k = pkg.vapourPressure->GetCoefficients(1);
    ASSERT_NE(k, nullptr);
    // The line constants carry the marker themselves; a tangent computed from undefined
    // coefficients would look like an ordinary number.
    for (double line : {k->aMin, k->bMin, k->aMax, k->bMax}) EXPECT_EQ(line, kUndefinedValue);
    for (double T : {200.0, 350.0, 3390.0}) {
        EXPECT_TRUE(std::isfinite(LnPsat(0, T))) << T;
        EXPECT_EQ(LnPsat(1, T), kUndefinedValue) << T;
    }
    // A salt fraction of 0.1 makes the bubble pressure undefined, while a fraction of zero leaves
    // the compound out, so the result is that of water alone.
    const struct {
        std::vector<double> x;
        bool defined;
    } mixtures[] = {{{0.9, 0.1}, false}, {{1.0, 0.0}, true}};
    for (const auto& m : mixtures) {
        pkg.package.SetTemperature(350.0);
        pkg.package.SetComposition(m.x.data());
        const double lnBubble = pkg.vapourPressure->CalculateScalar();
        if (m.defined) EXPECT_NEAR(lnBubble, LnPsat(0, 350.0), 1e-12);
        else EXPECT_EQ(lnBubble, kUndefinedValue);
    }
}

// The test package fills these rows with a seed value. Each must be replaced by the constant the
// property really uses, so that the table and the calculation agree.
TEST_F(Antoine5, ExtrapolationConstantsOfEveryAddedCompoundAreRewritten)
{
    pkg.AddCompound(acttest::Water());
    pkg.AddCompound(acttest::Methane());
    for (int i = 0; i < 2; ++i) {
        const auto* k = pkg.vapourPressure->GetCoefficients(i);
        const struct {
            const char* row;
            double value;
        } rows[] = {{"Antoine5LogAExtrapMin", k->aMin}, {"Antoine5LogBExtrapMin", k->bMin},
                    {"Antoine5LogAExtrapMax", k->aMax}, {"Antoine5LogBExtrapMax", k->bMax}};
        for (const auto& r : rows) {
            EXPECT_NE(pkg.Row(r.row, i), pkg.extrapolationSeed) << r.row;
            EXPECT_DOUBLE_EQ(pkg.Row(r.row, i), r.value) << r.row;
        }
    }
}

TEST_F(Antoine5, SupercriticalLightGasGivesZeroOnlyWhileActive)
{
    pkg.AddCompound(acttest::Methane());
    pkg.AddCompound(acttest::Water());
    const double T = 300.0;  // above the methane Tc, below the water one
    const auto* k = pkg.vapourPressure->GetCoefficients(0);
    // 300 K puts the two compounds on different sides of their critical temperatures, so one
    // evaluation shows the rule acting on methane and sparing water.
    EXPECT_EQ(LnPsat(0, T), 0.0);
    const double water = LnPsat(1, T);

    // Switching the rule off must take effect without a new temperature; methane then follows its
    // upper line and water is unchanged to the last bit.
    pkg.vapourPressure->SetActive(0);
    EXPECT_NEAR(LnPsat(0, T), k->aMax + k->bMax / T, 1e-12);
    EXPECT_EQ(LnPsat(1, T), water);
}

TEST_F(Antoine5, ScalarIsTheRaoultBubblePressure)
{
    pkg.AddCompound(acttest::Water());
    Compound light{"L", "9-9-9", ""};
    pkg.AddCompound(light);
    pkg.SetState(350.0, 100.0, {0.25, 0.75});
    const double* lnP = pkg.vapourPressure->CalculateVector();
    // The pressures are summed by fraction before the logarithm is taken; averaging the ln P
    // values would give a different number.
    const double expected = std::log(0.25 * std::exp(lnP[0]) + 0.75 * std::exp(lnP[1]));
    EXPECT_NEAR(pkg.vapourPressure->CalculateScalar(), expected, 1e-12);
    // Composition change alone recomputes the scalar.
    pkg.package.SetComposition(std::vector<double>{1.0, 0.0}.data());
    EXPECT_NEAR(pkg.vapourPressure->CalculateScalar(), lnP[0], 1e-12);
    // Nobody present: no logarithm of zero.
    pkg.package.SetComposition(std::vector<double>{0.0, 0.0}.data());
    EXPECT_EQ(pkg.vapourPressure->CalculateScalar(), -12321.0);
}

// Deleting water moves methane from index 1 to 0. With the counter and temperature back at their
// old values, a stored vector could pass for current and return the water value at index 0. At 150
// K methane is below its critical point, so its value is not the zero of the light-gas rule.
TEST_F(Antoine5, DeletedCompoundNeverLeavesAStaleVector)
{
    pkg.AddCompound(acttest::Water());
    pkg.AddCompound(acttest::Methane());
    pkg.package.SetTemperature(150.0);
    const double methane = pkg.vapourPressure->CalculateVector()[1];
    pkg.package.DeleteCompound(0);
    // The restarted counter takes the value it had before the deletion.
    pkg.package.SetTemperature(150.0);
    EXPECT_EQ(pkg.vapourPressure->CalculateVector()[0], methane);
}

}  // namespace
