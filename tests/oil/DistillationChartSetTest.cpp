/*
 * Checks the distillation charts and the boiling-point relations against fixed values, round trips
 * and limits. Chart lookups work in Fahrenheit and the solver in kelvin, so the midpoint tests
 * convert on the way in and out. The vapour-pressure tests compare calls that differ only in the
 * Watson factor to show when its correction acts.
 */
#include "oil/DistillationChartSet.h"

#include <gtest/gtest.h>

#include "oil/MaxwellBonnellVapourPressure.h"

namespace {

TEST(DistillationChartSet, ChartValues)
{
    const DistillationChartSet charts;
    struct Case {
        int chart;
        double x, y;
    } cases[] = {
        {3, 500.0, 20.0}, {3, 550.0, 25.0}, {0, 20.0, 41.0}, {10, 41.0, 20.0}, {16, 140.0, 100.0},
        {6, 90.0, 117.0}, {7, 50.0, 79.0},  {8, 30.0, 35.0},  {8, 200.0, 200.0}, {13, 30.0, 600.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(charts.At(c.chart, c.x), c.y, 1e-9) << c.chart << " " << c.x;
    for (double x : {0.0, 13.0, 77.7, 240.0, 300.0}) EXPECT_NEAR(charts.At(9, x), x, 1e-9);
    // An index past the charts gives the sentinel -12321 instead of a value.
    EXPECT_EQ(charts.At(17, 1.0), -12321.0);
}

TEST(DistillationChartSet, D86MidpointInvertsChartThree)
{
    const DistillationChartSet charts;
    // Chart 3 gives the amount to add to a D86 midpoint: 20 at 500 F, so a TBP midpoint of 520 F
    // must solve back to 500 F.
    EXPECT_NEAR(KelvinToFahrenheit(SolveD86Midpoint(FahrenheitToKelvin(520.0), charts)), 500.0, 1e-3);
    for (double d86 : {250.0, 450.0, 650.0, 850.0}) {
        const double tbp = d86 + charts.At(3, d86);
        EXPECT_NEAR(KelvinToFahrenheit(SolveD86Midpoint(FahrenheitToKelvin(tbp), charts)), d86, 2e-3) << d86;
    }
}

TEST(DistillationChartSet, TemperatureScales)
{
    EXPECT_NEAR(FahrenheitToKelvin(32.0), 273.15, 1e-12);
    EXPECT_NEAR(FahrenheitToKelvin(212.0), 373.15, 1e-12);
    EXPECT_NEAR(KelvinToFahrenheit(288.7055556), 60.0, 1e-6);
}

TEST(DistillationChartSet, BoilingPointRelations)
{
    // 10 mmHg in kPa: 101.325 * 10 / 760.
    const double tenMmHg = 1.3332236842105263;
    // The Newton steps stop within 0.001 K; at 600 K the inversion is far closer.
    for (double Tb : {400.0, 600.0, 800.0}) {
        const double T = TemperatureAtPressure(tenMmHg, Tb, 11.0);
        EXPECT_LT(T, Tb - 100.0);
        EXPECT_NEAR(NormalBoilingPointFromPressure(T, tenMmHg), Tb, Tb == 600.0 ? 1e-6 : 1e-3) << Tb;
    }
    const double nbp = NormalBoilingPointFromPressure(500.0, 101.325);
    // The correlation does not pass exactly through 1 atm at the boiling point. The result is
    // therefore close to 500 K but above it, and the pressure below is near 101.325 without
    // equalling it.
    EXPECT_GT(nbp, 500.0);
    EXPECT_LT(nbp, 501.0);
    const double p = MaxwellBonnellVapourPressure(1, 500.0, 500.0, 12.0);
    EXPECT_NEAR(p, 101.325, 2.0);
    EXPECT_NE(p, 101.325);
    // With 0 as first argument the Watson factor has no effect, so 10 and 13 give identical
    // pressures.
    EXPECT_EQ(MaxwellBonnellVapourPressure(0, 450.0, 500.0, 10.0), MaxwellBonnellVapourPressure(0, 450.0, 500.0, 13.0));
}

// The Watson correction's weight follows the state, not the boiling point:
// full below 1 atm and above 400 F, none from 1 atm up below 200 F.
TEST(DistillationCharts, WatsonCorrectionWeighsByTemperatureAndPressure)
{
    // T above Tb means a pressure above 1 atm, which holds for all rows but the first.
    const struct {
        double T, Tb;
        bool corrected;
    } cases[] = {
        {300.0, 340.0, true},   // 80 F, below 1 atm: full weight
        {350.0, 340.0, false},  // 170 F, above 1 atm: no weight
        {520.0, 500.0, true},   // 476 F: full weight
        {390.0, 380.0, true},   // 242 F, above 1 atm: part weight
    };
    for (const auto& c : cases) {
        // The correction is proportional to K - 12, so a factor of 12 gives the uncorrected
        // pressure as reference.
        const double plain = MaxwellBonnellVapourPressure(1, c.T, c.Tb, 12.0);
        const double watson = MaxwellBonnellVapourPressure(1, c.T, c.Tb, 10.0);
        // Keeps a zero or the negative sentinel out of the ratio below.
        ASSERT_GT(plain, 0.0);
        ASSERT_GT(watson, 0.0);
        // Without weight the two pressures must agree exactly, not just closely.
        if (c.corrected)
            EXPECT_GT(std::fabs(watson / plain - 1.0), 1e-3) << c.T << " K, Tb " << c.Tb;
        else
            EXPECT_EQ(watson, plain) << c.T << " K, Tb " << c.Tb;
    }
}

}  // namespace
