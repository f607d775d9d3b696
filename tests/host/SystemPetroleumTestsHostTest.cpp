// The petroleum test commands of TovSpecialProperties as a host runs them:
// the H2S K-value chart, Reid vapour pressures against the library's own
// volume-basis TV flash, PNA and pour-point warnings, the Whitson gamma split
// and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SpecialCommandSession.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;
using hosttest::SpecialAnswer;

class HostPetroleumTests : public hosttest::SpecialCommandSession {
protected:
    // Pressure of a TV flash at 100 F with the vapour fraction on a volume basis.
    double VolumeBasisTVPressure(double vapourFraction)
    {
        long objects[4];
        const char* names[4] = {"V", "L1", "L2", "L3"};
        long code = 0;
        for (int i = 0; i < 4; ++i) TovRegisterObject(&pkg, names[i], &objects[i], &code);
        long setting = 11, n = 1, unitSet = 0;
        double on = 1.0, off = 0.0, T = 310.92777777777775;
        long id = -2;
        TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &n, &id, &T, &unitSet, &code);
        TovLetFlashSetting(&pkg, &setting, &on, &code);
        double fractions[4] = {vapourFraction, 1.0 - vapourFraction, 0.0, 0.0};
        long init = 0, kind = 5, liquids = 2, solid = 0, others = 0, count = 2;
        long ids[2] = {-1, -2};
        double values[2] = {0.0, 0.0};
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liquids, &solid, &others, &feed, objects, fractions,
                                           &count, ids, values, &unitSet, &code);
        EXPECT_GE(code, 0) << Message();
        TovLetFlashSetting(&pkg, &setting, &off, &code);
        for (long handle : objects) TovUnregisterObject(&pkg, &handle, &code);
        return values[0];
    }
};

TEST_F(HostPetroleumTests, H2SKValueChart)
{
    Start({"Methane", "Hydrogen Sulfide"}, {0.9, 0.1});
    const SpecialAnswer onChart = Run("gpsa-h2skvalue 310.93 689.29");
    EXPECT_EQ(onChart.status, "OK");
    EXPECT_EQ(onChart.code, 0);
    EXPECT_NEAR(std::atof(onChart.result.c_str()), 4.6, 0.005) << onChart.result;

    const SpecialAnswer outside = Run("gpsa-h2skvalue 300 50");
    EXPECT_EQ(outside.status, "Warning");
    EXPECT_EQ(outside.code, 1);
    EXPECT_EQ(Message(), "H2S k-value extrapolated from GPSA figure 25-24");
    // Below the lowest pressure column and between the first two rows: K rises
    // as the pressure falls.
    const double k = std::atof(outside.result.c_str());
    EXPECT_GT(k, 30.0);
    EXPECT_LT(k, 48.0 * 2.0);
}

TEST_F(HostPetroleumTests, ReidVapourPressuresUseTheirVapourVolumeFractions)
{
    Start({"n-Butane", "n-Pentane", "n-Hexane", "n-Heptane"}, {0.1, 0.3, 0.3, 0.3});
    const struct {
        const char* command;
        double fraction;
    } rows[] = {{"rvp-d323", 0.8}, {"rvp-d1267", 2.0 / 3.0}};
    double pressures[2] = {0.0, 0.0};
    for (int i = 0; i < 2; ++i) {
        const SpecialAnswer a = Run(rows[i].command);
        ASSERT_EQ(a.code, 0) << rows[i].command << ": " << a.result << Message();
        EXPECT_EQ(a.status, "OK");
        pressures[i] = std::atof(a.result.c_str());
        EXPECT_NEAR(pressures[i], VolumeBasisTVPressure(rows[i].fraction), 1e-6 * pressures[i]) << rows[i].command;
    }
    // More vapour at the same temperature needs a lower pressure.
    EXPECT_LT(pressures[0], pressures[1]);
}

TEST_F(HostPetroleumTests, PnaOfALightFeedWarns)
{
    // About 66 g/mol.
    Start({"n-Butane", "Benzene"}, {0.6, 0.4});
    const SpecialAnswer a = Run("pna");
    EXPECT_EQ(a.status, "Warning") << a.result;
    EXPECT_EQ(a.code, 1);
    EXPECT_EQ(Message(), "Molecular weight is too low, values extrapolated. API 2B4.1 is defined for MW >= 70");
    const std::vector<double> x = Numbers(a.result);
    ASSERT_EQ(x.size(), 3u) << a.result;
    EXPECT_NEAR(x[0] + x[1] + x[2], 1.0, 1e-12);
    for (double v : x) EXPECT_GE(v, 0.0);
}

TEST_F(HostPetroleumTests, PourPointWarnsBelowOneHundredFahrenheitBoiling)
{
    // Bubble point near 300 K.
    Start({"n-Pentane", "n-Hexane"}, {0.9, 0.1});
    DefineFeed({1.0, 0.0});
    const SpecialAnswer light = Run("pourpoint");
    EXPECT_EQ(light.code, 0) << light.result;
    EXPECT_EQ(light.status, "Warning");
    EXPECT_EQ(Message(), "Boiling point is less then 100 F. The predicted pour point is unreliable");
    EXPECT_GT(std::atof(light.result.c_str()), 0.0);

    DefineFeed({0.0, 1.0});
    const SpecialAnswer heavier = Run("pourpoint");
    EXPECT_EQ(heavier.code, 0);
    EXPECT_EQ(heavier.status, "OK");
}

// The commands flash the feed at their own test conditions; the host's feed
// keeps its state and computes its own values afterwards.
TEST_F(HostPetroleumTests, CommandFlashesLeaveTheFeedAsTheHostDefinedIt)
{
    Start({"n-Hexane", "n-Heptane", "n-Octane"}, {0.3, 0.4, 0.3}, 500.0, 350.0);
    // Density and enthalpy of the overall feed (phase type 6) have no root
    // of the cubic here: they read as the marker with a failure, and must
    // do so afterwards too. The code is the last entry.
    const std::vector<long> ids = {-1, -2, 0, 3, 8, 52};
    auto readFeed = [&] {
        std::vector<double> values(ids.size(), 0.0);
        long n = static_cast<long>(ids.size()), unitSet = 0, code = 0;
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &n, ids.data(), values.data(), &unitSet, &code);
        values.push_back(static_cast<double>(code));
        return values;
    };
    const std::vector<double> before = readFeed();
    EXPECT_EQ(before[0], 500.0);
    EXPECT_EQ(before[1], 350.0);
    for (const char* command : {"pourpoint", "hvapctep 101.325", "hvapctet 380", "gor 0 0 0 0 0 0"}) {
        const SpecialAnswer a = Run(command);
        EXPECT_GE(a.code, 0) << command << ": " << a.result;
        const std::vector<double> after = readFeed();
        for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(after[i], before[i]) << command << ", id " << ids[i];
        EXPECT_EQ(after.back(), before.back()) << command << ": the code of the read";
    }
}

TEST_F(HostPetroleumTests, CetaneAndFlashPointOfADieselCut)
{
    Start({"n-Decane", "n-Dodecane", "n-Tetradecane", "n-Hexadecane"}, {0.25, 0.25, 0.25, 0.25});
    const SpecialAnswer cetane = Run("cetanenumber");
    EXPECT_EQ(cetane.code, 0);
    EXPECT_EQ(cetane.status, "OK");
    // The index from the liquid density at 60 F just above the bubble pressure.
    const double pb = std::atof(Run("bubblepressure 288.7055555555555").result.c_str());
    long objects[4], code = 0;
    for (long& o : objects) TovRegisterObject(&pkg, "Phase", &o, &code);
    long init = 0, kind = 0, liquids = 2, solid = 0, others = 0, count = 3, unitSet = 3;
    long ids[3] = {-1, -2, 3};
    double values[3] = {pb + 1.0, 288.7055555555555, 0.0}, fractions[4] = {0.0, 1.0, 0.0, 0.0};
    long n = 2, set = 0;
    TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &n, ids, values, &set, &code);
    TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liquids, &solid, &others, &feed, objects, fractions,
                                       &count, ids, values, &unitSet, &code);
    ASSERT_GE(code, 0) << Message();
    const double x = (141.5 / (values[2] / 999.022) - 131.5) / 100.0;
    const double expected = 16.419 - 1.1332 * x + 12.9676 * x * x - 0.205 * x * x * x + 1.1723 * x * x * x * x;
    EXPECT_NEAR(std::atof(cetane.result.c_str()), expected, 1e-9 * expected) << cetane.result;
    for (long o : objects) TovUnregisterObject(&pkg, &o, &code);

    const SpecialAnswer bubble = Run("bubblepoint 101.325");
    const SpecialAnswer flash = Run("flashpoint");
    EXPECT_EQ(flash.code, 0) << flash.result;
    EXPECT_EQ(flash.status, "OK");
    const double fp = std::atof(flash.result.c_str());
    // Below the 10 % temperature, which is at least the bubble point.
    EXPECT_GT(fp, 250.0);
    EXPECT_LT(fp, std::atof(bubble.result.c_str()));
    // From the 10 % D86 temperature where the assay derives D86, else from the bubble point.
    const SpecialAnswer d86 = Run("cuttemperature D86 10");
    const double t10 = std::atof((d86.code == 0 ? d86 : bubble).result.c_str());
    const double tr = 1.8 * t10;
    EXPECT_NEAR(fp, 1.0 / (-0.014568 + 2.84947 / tr + 0.001903 * std::log(tr)) / 1.8, 1e-9 * fp);
}

TEST_F(HostPetroleumTests, WhitsonGammaSplitAndRefusals)
{
    Start({"Methane", "n-Decane"}, {0.5, 0.5});
    const struct {
        const char* inputs;
        const char* refusal;
    } rows[] = {
        {"0 200 20 0.85 -12321 1 90", "Number of cuts is less than 1"},
        {"5 200 20 0.85 -12321 1 200", "Parameter eta should be less than the average molecular weight"},
        {"5 200 20 0.85 -12321 0 90", "Parameter alpha should be greater than zero"},
        {"5 200 20 -12321 -12321 1 90", "No specific gravity and no Watson (UOP) K factor provided"},
        {"5 200 20 1.5 -12321 1 90", "Specific gravity beyond acceptable bounds (0.6 <= sg <= 1.3)"},
        {"5 200 20 -12321 16 1 90", "Watson (UOP) K factor beyond acceptable bounds (8.0 <= wk <= 15)"},
        {"5 65 5 0.85 -12321 1 40", "Molecular weight is too low for reliable physical property estimation"},
    };
    for (const auto& row : rows) {
        const SpecialAnswer a = Run(std::string("whitsongamma ") + row.inputs);
        EXPECT_EQ(a.result, row.refusal) << row.inputs;
        EXPECT_EQ(a.status, "Error");
        EXPECT_EQ(a.code, TOV_E_FAIL);
    }
    // SG from the Watson factor; the cuts carry the mean molecular weight.
    const SpecialAnswer split = Run("whitsongamma 6 200 40 -12321 12 1.5 90");
    ASSERT_EQ(split.code, 0) << split.result;
    EXPECT_EQ(split.status, "OK");
    const std::vector<double> v = Numbers(split.result);
    ASSERT_EQ(v.size(), 24u) << split.result;
    double x = 0.0, mw = 0.0;
    for (size_t i = 0; i < 6; ++i) {
        x += v[4 * i + 3];
        mw += v[4 * i + 3] * v[4 * i];
        if (i > 0) {
            EXPECT_GT(v[4 * i], v[4 * i - 4]);          // molecular weight
            EXPECT_GT(v[4 * i + 1], v[4 * i - 3]);      // boiling point
        }
    }
    EXPECT_NEAR(x, 1.0, 1e-6);
    EXPECT_NEAR(mw, 200.0, 0.5);
}

}  // namespace
