// The constant tables and correlations behind the petroleum-test, freezing
// and hydrate commands: the H2S K-value chart, the CO2 NRTL pairs, the solid
// CO2 and sulfur equations, the Whitson split, and how a hydrate command's
// words become the request handed to the hydrate object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interface/special/FreezingModels.h"
#include "interface/special/HydrateCommand.h"
#include "interface/special/PetroleumCorrelations.h"
#include "interface/special/SpecialCommandFrame.h"
#include "tovpkg.h"

// The cases sit in the namespace of the correlations they call: a using
// directive would reach the files after this one in a unity build.
namespace tov::special {

// Walks the 88 nodes of the 8 by 11 chart and then checks the interpolation between nodes and the
// range test, which takes the temperature and the pressure separately.
TEST(H2SKValueChart, EveryNodeReturnsItsChartValue)
{
    const double temperatures[8] = {288.71, 310.93, 338.71, 366.48, 394.26, 422.04, 477.59, 533.15};
    const double pressures[11] = {68.93,   137.86,  206.79,  344.64,   689.29,  1378.57,
                                  2067.86, 3446.43, 6892.86, 13785.71, 20678.57};
    const double k[8][11] = {
        {30, 15, 10, 6, 3.2, 1.7, 1.2, 0.8, 0.56, 0.62, 1},  {48, 26, 15, 9, 4.6, 2.3, 1.6, 1.1, 0.76, 0.72, 1},
        {74, 35, 22, 13, 6.2, 3.2, 2.2, 1.5, 1, 0.86, 1},    {94, 44, 28, 16, 8, 4, 2.8, 1.9, 1.2, 0.96, 1},
        {105, 50, 32, 18, 11, 4.6, 3.3, 2.3, 1.4, 1.05, 1},  {120, 60, 38, 22, 12, 5.6, 3.8, 2.6, 1.6, 1.15, 1},
        {135, 66, 44, 25, 13, 6.6, 4.6, 3, 1.8, 1.2, 1},     {205, 74, 50, 29, 15, 8, 5.5, 3.5, 2.1, 1.3, 1},
    };
    const GpsaH2SChart& chart = H2SKValueChart();
    for (int r = 0; r < 8; ++r) {
        // The row keys are the chart temperatures rounded to eight places.
        EXPECT_NEAR(chart.inverseTemperature[r], 1.0 / temperatures[r], 1e-7) << r;
        for (int c = 0; c < 11; ++c) {
            EXPECT_NEAR(chart.lnPressure[c], std::log(pressures[c]), 1e-4) << c;
            // T and P come back from the chart's stored keys, not from the literals above. The
            // keys are rounded, so the literal 288.71 K would fall slightly off its row and the
            // interpolated K would miss the 1e-9 relative tolerance.
            const double T = 1.0 / chart.inverseTemperature[r], P = std::exp(chart.lnPressure[c]);
            EXPECT_NEAR(GpsaH2SKValue(T, P), k[r][c], 1e-9 * k[r][c]) << r << " " << c;
            // The outermost nodes are part of this loop, so the edges of the chart, 288.71 and
            // 533.15 K, 68.93 and 20678.57 kPa, must count as inside.
            EXPECT_FALSE(GpsaH2SKValueExtrapolated(temperatures[r], pressures[c]));
        }
    }
    // Midway in ln P between two columns: the geometric mean of the two K.
    const double mid = std::exp((chart.lnPressure[3] + chart.lnPressure[4]) / 2.0);
    // Row 1 holds K = 9 at 344.64 kPa and 4.6 at 689.29 kPa. Interpolating ln K against ln P gives
    // sqrt(41.4) = 6.434 at the midpoint, where interpolating K itself would give 6.8.
    EXPECT_NEAR(GpsaH2SKValue(1.0 / chart.inverseTemperature[1], mid), std::sqrt(9.0 * 4.6), 1e-9);
    // One value out of range is enough: here 600 K lies above the last row while the pressure is
    // on the chart, and in the next check 30000 kPa lies above the last column while 300 K is on
    // it.
    EXPECT_TRUE(GpsaH2SKValueExtrapolated(600.0, 1000.0));
    EXPECT_TRUE(GpsaH2SKValueExtrapolated(300.0, 30000.0));
}

// The two molecular weights run with the same other three arguments, so the sum of 1 and the lower
// bound of 0 are tested as the weight alone changes.
TEST(PetroleumCorrelations, PnaFractionsAreNormalisedAndNotNegative)
{
    for (double mw : {100.0, 300.0}) {
        const PnaFractions f = PnaSplit(1.45, 800.0, mw, 3.0);
        EXPECT_NEAR(f.paraffins + f.naphthenes + f.aromatics, 1.0, 1e-12) << mw;
        for (double x : {f.paraffins, f.naphthenes, f.aromatics}) EXPECT_GE(x, 0.0) << mw;
    }
    // Water's gravity gives API 10, so x = 0.1.
    const double x = 0.1;
    // The polynomial's variable is a hundredth of the API gravity. At x = 0.1 the terms are 16.419
    // - 0.11332 + 0.129676 - 0.000205 + 0.000117, about 16.4353.
    EXPECT_NEAR(CetaneIndexFromDensity(kWaterDensity60F),
                16.419 - 1.1332 * x + 12.9676 * x * x - 0.205 * x * x * x + 1.1723 * x * x * x * x, 1e-12);
}

// Splits a fraction of mean molecular weight 220 and gravity 0.86 into eight cuts, then adds the
// cuts up again to see that both targets are met.
TEST(WhitsonGamma, CutsMatchTheMeanAndTheGravity)
{
    std::vector<GammaCut> cuts;
    // An empty text means success, and the cuts arrive in the vector passed last. The -12321 is
    // the marker this code base uses for a missing value.
    ASSERT_EQ(WhitsonGammaSplit(8, 220.0, 30.0, 0.86, -12321.0, 1.2, 90.0, cuts), "");
    ASSERT_EQ(cuts.size(), 8u);
    double x = 0.0, mw = 0.0, volume = 0.0, mass = 0.0;
    for (const GammaCut& c : cuts) {
        x += c.moleFraction;
        mw += c.moleFraction * c.molecularWeight;
        mass += c.moleFraction * c.molecularWeight;
        // Volumes are added as mass over density, without any volume change on mixing, so the
        // blend's density is total mass over total volume.
        volume += c.moleFraction * c.molecularWeight / c.density;
    }
    EXPECT_NEAR(x, 1.0, 1e-6);
    EXPECT_NEAR(mw, 220.0, 0.5);
    // The blend of the cuts has the gravity asked for.
    EXPECT_NEAR(mass / volume / kWaterDensity60F, 0.86, 1e-4);
    // Heavier cuts boil higher.
    for (size_t i = 1; i < cuts.size(); ++i) EXPECT_GT(cuts[i].boilingPoint, cuts[i - 1].boilingPoint);
    // The count has a ceiling of 10000, and asking for more returns a message in place of the
    // empty text.
    EXPECT_EQ(WhitsonGammaSplit(20000, 220.0, 30.0, 0.86, -12321.0, 1.2, 90.0, cuts),
              "Number of cuts is greater than 10000");
}

// The table rows are compared exactly because they are constants, while the solid and liquid
// fugacity equations are held to physical reference points within a tolerance.
TEST(SolidFreezing, PairTableAndEquations)
{
    const struct {
        const char* cas;
        double a, b, alpha;
    } rows[] = {
        {"74-82-8", 358.4822333, 309.3751478, 0.594876827},  {"74-84-0", 290.8767644, 302.4574329, 0.654215043},
        {"74-98-6", 369.6023439, 300.9569641, 0.593151086},  {"75-28-5", 606.7386854, 329.9169294, 0.561307431},
        {"106-97-8", 606.7386854, 329.9169294, 0.561307431}, {"74-85-1", 209.7548505, 209.7548505, 0.3},
        {"115-07-01", 64.90778734, 64.90778734, 0.3},
    };
    for (const auto& row : rows) {
        // The lookup goes by the CAS text and gives a null pointer when no row matches, so the
        // pointer is asserted before its fields are read.
        const CO2NrtlPair* pair = FindCO2NrtlPair(row.cas);
        ASSERT_NE(pair, nullptr) << row.cas;
        EXPECT_EQ(pair->aCO2Partner, row.a);
        EXPECT_EQ(pair->aPartnerCO2, row.b);
        EXPECT_EQ(pair->alpha, row.alpha);
    }
    // CAS numbers are texts: the propylene entry is not the database's form.
    EXPECT_EQ(FindCO2NrtlPair("115-07-1"), nullptr);
    // Carbon dioxide's own number finds nothing, as the table lists its partners only.
    EXPECT_EQ(FindCO2NrtlPair("124-38-9"), nullptr);

    // Solid CO2 sublimes at 1 atm near 194.7 K.
    EXPECT_NEAR(std::exp(LnSolidCO2Fugacity(194.7)), 101.325, 2.0);
    // The subcooled liquid at its triple point (216.6 K, 518 kPa) meets the solid.
    EXPECT_NEAR(LnNrtlLiquidCO2Fugacity(216.6, 0.0, 1.0), LnSolidCO2Fugacity(216.6), 0.05);
    // An argument of 1 gives the upper end of the curve, 388.36 K, and smaller arguments must give
    // lower freezing temperatures.
    EXPECT_NEAR(SulfurFreezingTemperature(1.0), 388.36, 1e-12);
    EXPECT_LT(SulfurFreezingTemperature(0.1), SulfurFreezingTemperature(0.5));
}

// Each row holds a keyword, its words and the request they must produce. The yes/no words add up
// as bits 1, 2 and 4, so "N y n" is 2 and "yes no Yes" is 5; the short keywords set one bit
// themselves: pressure 1, temperature 2, formation 4. The two auto rows that start with numbers
// expect 2 phases although their first words are 7 and 3. A curve's point count may follow the
// composition, and 10 stands in when it is absent or 0.
TEST(HydrateRequest, WordsOfEachCommand)
{
    using F = HydrateRequest::Family;
    const struct {
        const char* keyword;
        const char* words;
        F family;
        bool accumulate;
        int flags, phases, selectRoot;
        double T, P, a, b, c, d;
        bool hasC;
        int points;
        const char* tUnit;
    } rows[] = {
        {"hydrate", "3 1 N y n 280 5000 C bar 0.9 0.1", F::kFormation, true, 2, 3, 1, 280, 5000, -12321, -12321,
         -12321, -12321, false, 10, "C"},
        {"hydrate", "2 0 yes no Yes 280 5000 K kPa 0.9 0.1", F::kFormation, true, 5, 2, 0, 280, 5000, -12321, -12321,
         -12321, -12321, false, 10, "K"},
        {"hydrate3phaseformation", "280 5000 0.9 0.1", F::kFormation, false, 4, 3, 1, 280, 5000, -12321, -12321,
         -12321, -12321, false, 10, "K"},
        {"hydrate2phasepressure", "280 0.9 0.1", F::kFormation, false, 1, 2, 1, 280, -12321, -12321, -12321, -12321,
         -12321, false, 10, "K"},
        {"hydrate3phasetemperature", "5000 0.9 0.1", F::kFormation, false, 2, 3, 1, -12321, 5000, -12321, -12321,
         -12321, -12321, false, 10, "K"},
        {"autohydrate", "7 2 n Y n 280 5000 K kPa 0.9 0.1", F::kFormationBoth, true, 2, 2, 2, 280, 5000, -12321,
         -12321, -12321, -12321, false, 10, "K"},
        {"autohydrateformation", "280 5000 0.9 0.1", F::kFormationBoth, false, 4, 2, 1, 280, 5000, -12321, -12321,
         -12321, -12321, false, 10, "K"},
        {"hydrate2curve", "250 300 1e4 0.9 0.1", F::kCurve, false, 0, 2, 1, -12321, -12321, 250, 300, -12321, 1e4,
         false, 10, "K"},
        {"HYDRATE3CURVE", "250 300 1e4 0.9 0.1 4", F::kCurve, false, 0, 3, 1, -12321, -12321, 250, 300, -12321, 1e4,
         false, 4, "K"},
        {"hydratecurve", "250 300 1e4 0.9 0.1 0", F::kCurve, false, 0, 3, 1, -12321, -12321, 250, 300, -12321, 1e4,
         false, 10, "K"},
        {"hydratecurveall", "2 3 250 300 50 1e4 0.9 0.1 7", F::kCurve, true, 0, 2, 3, -12321, -12321, 250, 300, 50,
         1e4, true, 7, "K"},
        {"autohydratecurveall", "3 2 250 300 50 1e4 0.9 0.1 7", F::kCurveDefault, true, 0, 2, 2, -12321, -12321, 250,
         300, 50, 1e4, true, 7, "K"},
        {"autohydratecurve", "250 300 1e4 0.9 0.1", F::kCurveDefault, false, 0, 2, 1, -12321, -12321, 250, 300,
         -12321, 1e4, false, 10, "K"},
    };
    for (const auto& row : rows) {
        // Words and request are made anew for each row, so a field that the command leaves alone
        // shows its default, -12321 for the numbers, and not a value from the row before.
        CommandWords words(row.words);
        HydrateRequest r;
        // The 2 is the number of compounds and sets how many words the composition takes. In "250
        // 300 1e4 0.9 0.1 4" it makes 0.9 and 0.1 the fractions and leaves 4 as the point count.
        ASSERT_TRUE(ReadHydrateRequest(row.keyword, words, 2, r)) << row.keyword;
        const std::string where = std::string(row.keyword) + " " + row.words;
        EXPECT_EQ(r.family, row.family) << where;
        EXPECT_EQ(r.accumulate, row.accumulate) << where;
        EXPECT_EQ(r.flags, row.flags) << where;
        EXPECT_EQ(r.phases, row.phases) << where;
        EXPECT_EQ(r.selectRoot, row.selectRoot) << where;
        EXPECT_EQ(r.temperature, row.T) << where;
        EXPECT_EQ(r.pressure, row.P) << where;
        EXPECT_EQ(r.a, row.a) << where;
        EXPECT_EQ(r.b, row.b) << where;
        EXPECT_EQ(r.c, row.c) << where;
        EXPECT_EQ(r.d, row.d) << where;
        EXPECT_EQ(r.hasC, row.hasC) << where;
        EXPECT_EQ(r.pointCount, row.points) << where;
        EXPECT_EQ(r.temperatureUnit, row.tUnit) << where;
        EXPECT_EQ(r.composition, (std::vector<double>{0.9, 0.1})) << where;
    }
    // The order is pressure, method, inhibitor, inhibitor mass percent and then one fraction per
    // compound, three here. The keyword in capitals shows that case does not matter.
    CommandWords depression("5000 2 1 25 0.5 0.2 0.3");
    HydrateRequest r;
    ASSERT_TRUE(ReadHydrateRequest("EMPIRICALHYDRATEDEPRESSION", depression, 3, r));
    EXPECT_EQ(r.family, HydrateRequest::Family::kEmpirical);
    EXPECT_EQ(r.pressure, 5000.0);
    EXPECT_EQ(r.method, 2);
    EXPECT_EQ(r.inhibitor, 1);
    EXPECT_EQ(r.inhibitorMassPercent, 25.0);
    EXPECT_EQ(r.composition, (std::vector<double>{0.5, 0.2, 0.3}));
    CommandWords none("");
    // An unknown keyword is reported by the return value, which the caller must test before using
    // the request.
    EXPECT_FALSE(ReadHydrateRequest("hydrate4phase", none, 2, r));
}

// Small negative codes lose their sign, so -13 becomes 13, while zero and positive codes pass
// through. TOV_E_FAIL keeps its value, so a failed command stays distinct from a warning.
TEST(HydrateRequest, NegativeWarningsBecomePositive)
{
    const long rows[][2] = {{-2, 2}, {-13, 13}, {0, 0}, {11, 11}, {TOV_E_FAIL, TOV_E_FAIL}};
    for (const auto& row : rows) EXPECT_EQ(HydrateCommandCode(row[0]), row[1]) << row[0];
}

}  // namespace tov::special
