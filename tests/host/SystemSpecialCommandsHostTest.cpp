// Saturation, water dew point, gas-composition estimate, critical points,
// heating values and the other phase-property commands of
// TovSpecialProperties, checked against the library's flashes, compound
// data and identities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "SpecialCommandSession.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using Answer = hosttest::SpecialAnswer;

class HostSpecialCommands : public hosttest::SpecialCommandSession {
protected:
    std::vector<double> Composition(long obj)
    {
        std::vector<double> x(8, 0.0);
        long id = -4, capacity = 8, keep = 0, code = 0;
        TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, x.data(), &capacity, &keep, &code);
        return x;
    }

    double FeedValue(long id)
    {
        long n = 1, unitSet = 0, code = 0;
        double v = 0.0;
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &n, &id, &v, &unitSet, &code);
        EXPECT_GE(code, 0) << Message();
        return v;
    }
};

TEST_F(HostSpecialCommands, PureComponentAndMissingComponentAnswers)
{
    Start({"Methane"}, {1.0});
    const struct {
        const char* command;
        const char* result;
    } rows[] = {
        {"saturation Methane 1000 300", "I cannot calculate phase saturation composition for a pure component"},
        {"relativesaturation Methane 50 1000 300",
         "I cannot calculate phase saturation composition for a pure component"},
        {"waterdewpoint 1000", "Pure component - water dew point is not defined"},
    };
    for (const auto& row : rows) {
        const Answer a = Run(row.command);
        EXPECT_EQ(a.result, row.result) << row.command;
        EXPECT_EQ(a.status, "Error");
        EXPECT_EQ(a.code, TOV_E_FAIL);
    }
    Start({"Methane", "Ethane"}, {0.9, 0.1});
    const Answer noWater = Run("waterdewpoint 1000");
    EXPECT_EQ(noWater.result, "Water is not present in mixture");
    EXPECT_EQ(noWater.code, TOV_E_FAIL);
    const Answer wrongCase = Run("saturation methane 1000 300");
    EXPECT_EQ(wrongCase.result, "Desired component for saturation [methane] is not present in mixture");
    const Answer rsat = Run("gascompositionestimatorrsat 1000 300 7 17 50 Water");
    EXPECT_EQ(rsat.result, "Desired component for saturation [Water] is not present in mixture");
    EXPECT_EQ(rsat.code, TOV_E_FAIL);
}

TEST_F(HostSpecialCommands, SaturatedGasWithWater)
{
    Start({"Methane", "Water"}, {0.99, 0.01}, 5000.0, 310.0);
    const std::vector<double> zBefore = Composition(feed);
    const Answer sat = Run("saturation Water 5000 310");
    ASSERT_EQ(sat.code, 0) << sat.result << Message();
    ASSERT_EQ(sat.status, "OK") << sat.result;
    const std::vector<double> y = Numbers(sat.result);
    ASSERT_EQ(y.size(), 2u);
    EXPECT_NEAR(y[0] + y[1], 1.0, 1e-12);
    EXPECT_GT(y[1], 1e-4);
    EXPECT_LT(y[1], 0.01);
    EXPECT_EQ(Run("relativesaturation Water 100 5000 310").result, sat.result);
    const std::vector<double> half = Numbers(Run("relativesaturation Water 50 5000 310").result);
    ASSERT_EQ(half.size(), 2u);
    EXPECT_NEAR(half[1], 0.5 * y[1] / (y[0] + 0.5 * y[1]), 1e-12);
    // The feed keeps its composition.
    const std::vector<double> zAfter = Composition(feed);
    EXPECT_NEAR(zAfter[0], zBefore[0], 1e-12);

    const Answer dew = Run("waterdewpoint 5000");
    ASSERT_EQ(dew.code, 0) << dew.result << Message();
    const double t = std::atof(dew.result.c_str());
    EXPECT_GT(t, 273.0);
    EXPECT_LT(t, 400.0);
    // Saturating the gas at that temperature gives about the feed's water content.
    const std::vector<double> ys = Numbers(Run("saturation Water 5000 " + std::to_string(t)).result);
    ASSERT_EQ(ys.size(), 2u);
    EXPECT_NEAR(ys[1], 0.01, 0.002);
}

TEST_F(HostSpecialCommands, GasCompositionEstimator)
{
    Start({"Methane", "Ethane", "Propane"}, {0.8, 0.15, 0.05});
    // No targets: the simplex stops at once and returns the equal-fraction vapour.
    const Answer none = Run("gascompositionestimator 1000 300 -1 -1");
    ASSERT_EQ(none.code, 0) << none.result;
    EXPECT_EQ(none.status, "OK");
    const std::vector<double> v = Numbers(none.result);
    ASSERT_EQ(v.size(), 6u) << none.result;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], 1.0 / 3.0, 1e-9);
    EXPECT_EQ(v[3], 0.0);

    // A molecular weight of 20 alone is met by the estimate.
    const Answer mw = Run("gascompositionestimator 1000 300 -1 20");
    ASSERT_GE(mw.code, 0) << mw.result;
    const std::vector<double> y = Numbers(mw.result);
    ASSERT_EQ(y.size(), 6u);
    const double m = 16.043 * y[0] + 30.07 * y[1] + 44.097 * y[2];
    EXPECT_NEAR(m, 20.0, 0.1);
    EXPECT_NEAR(FeedValue(0), m, 0.05);  // the feed keeps the estimate

    // Unreachable targets run into the iteration limit.
    const Answer limit = Run("gascompositionestimator 1000 300 1e6 1e6");
    EXPECT_EQ(limit.status, "Warning") << limit.result;
    EXPECT_EQ(limit.code, 1);
    EXPECT_EQ(Message(), "Reached the maximum number of iterations returning closest value.");
}

TEST_F(HostSpecialCommands, CriticalPointsWithAndWithoutEstimates)
{
    Start({"Methane", "Ethane"}, {0.7, 0.3});
    double P = -12321.0, T = -12321.0;
    long flags = 2, n = 2, unitSet = 0, code = 0;
    const double x[2] = {0.7, 0.3};
    TovCriticalPoint(&pkg, &flags, &n, x, &P, &T, &unitSet, &code);
    ASSERT_GE(code, 0) << Message();
    // 0, -0, a number too small for a double and -12321 ask for no estimate.
    for (const char* command : {"criticalpoint 0 0", "criticalpoint 5000 300", "criticalpoint -12321 -12321",
                                "criticalpoint -0 1e-400", "criticalpoint 5000 0"}) {
        const Answer a = Run(command);
        ASSERT_EQ(a.code, 0) << command << ": " << a.result << Message();
        const std::vector<double> pt = Numbers(a.result);
        ASSERT_EQ(pt.size(), 2u) << command;
        EXPECT_NEAR(pt[0], P, 1e-4 * P) << command;
        EXPECT_NEAR(pt[1], T, 1e-4 * T) << command;
    }
    const std::vector<double> t = Numbers(Run("criticaltemperature 0 0").result);
    const std::vector<double> p = Numbers(Run("criticalpressure 0 0").result);
    ASSERT_EQ(t.size(), 1u);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(t[0], T, 1e-4 * T);
    EXPECT_NEAR(p[0], P, 1e-4 * P);
}

TEST_F(HostSpecialCommands, HeatingValuesOfMethane)
{
    Start({"Methane"}, {1.0}, 101.325, 298.15);
    const Answer nhv = Run("nhv"), ghv = Run("ghv");
    ASSERT_EQ(nhv.code, 0) << nhv.result;
    ASSERT_EQ(ghv.code, 0) << ghv.result;
    const double net = std::atof(nhv.result.c_str()), gross = std::atof(ghv.result.c_str());
    // Molar net and gross values at 25 C: 802.6 and 890.6 kJ/mol (kJ/kmol here).
    EXPECT_NEAR(net / 1000.0, 802.6, 8.03) << nhv.result;
    EXPECT_NEAR(gross / 1000.0, 890.6, 8.91) << ghv.result;
    EXPECT_EQ(Run("lhv").result, nhv.result);
    EXPECT_EQ(Run("hhv").result, ghv.result);
    const double mw = FeedValue(0);
    EXPECT_NEAR(std::atof(Run("nhvmass").result.c_str()), net / mw, 1e-9 * net);
    EXPECT_NEAR(std::atof(Run("ghvmass").result.c_str()), gross / mw, 1e-9 * gross);
    const Answer wobbe = Run("highwobbe");
    EXPECT_TRUE(wobbe.code == 0 || wobbe.result == "Error calculating highwobbe") << wobbe.result;
}

TEST_F(HostSpecialCommands, PhasePropertyCommands)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5});
    const Answer ph = Run("calcph 15 101.325");
    EXPECT_EQ(ph.result, "Invalid input data");
    EXPECT_EQ(ph.status, "Error");
    EXPECT_EQ(ph.code, TOV_E_FAIL);
    EXPECT_EQ(Run("calcph 300 1e13").result, "Invalid input data");

    // gor with c = d = 0 flashes at 101.325 kPa and 60 F: all gas here, and a
    // ratio over no liquid is a failure, never a huge number. The feed keeps
    // the host's 300 K.
    const Answer gor = Run("gor 0 0 0 0 0 0");
    EXPECT_EQ(gor.code, TOV_E_FAIL) << gor.result;
    EXPECT_EQ(gor.status, "Error");
    EXPECT_EQ(gor.result, "Error calculating GOR: the feed has no liquid at the standard conditions");
    EXPECT_EQ(FeedValue(-1), 101.325);
    EXPECT_EQ(FeedValue(-2), 300.0);

    // Enthalpy of vaporisation: positive, at constant P and T alike.
    const Answer hp = Run("hvapctep 101.325");
    const Answer ht = Run("hvapctet 280");
    ASSERT_EQ(hp.code, 0) << hp.result;
    ASSERT_EQ(ht.code, 0) << ht.result;
    EXPECT_GT(std::atof(hp.result.c_str()), 0.0);
    EXPECT_GT(std::atof(ht.result.c_str()), 0.0);

    const Answer jt = Run("jt 300 1000");
    ASSERT_EQ(jt.code, 0) << jt.result;
    EXPECT_NE(std::atof(jt.result.c_str()), 0.0);
    EXPECT_TRUE(std::isfinite(std::atof(jt.result.c_str())));
    const Answer visc = Run("liquidviscosity 230");
    ASSERT_EQ(visc.code, 0) << visc.result;
    EXPECT_EQ(Numbers(visc.result).size(), 2u);
    EXPECT_NEAR(FeedValue(-1), 101.325, 1e-9);  // bubble pressure below 1 atm at 230 K

    const Answer ri = Run("ri");
    EXPECT_EQ(ri.status, ri.code == 0 ? "OK" : "Error");
    if (ri.code == 0) {
        EXPECT_GT(std::atof(ri.result.c_str()), 1.1);
        EXPECT_LT(std::atof(ri.result.c_str()), 1.6);
    }
    const Answer pc = Run("pseudopc");
    EXPECT_EQ(pc.status, "OK");
    EXPECT_EQ(Run("hydrate3phasereg").code, 0);
}

// A liquid viscosity needs a liquid: above the cricondentherm the feed forms
// none, and the first liquid's slot holds no liquid's value.
TEST_F(HostSpecialCommands, LiquidViscosityOfAFeedWithoutLiquidFails)
{
    Start({"Methane", "Ethane"}, {0.5, 0.5});
    const Answer gas = Run("liquidviscosity 400");
    EXPECT_EQ(gas.code, TOV_E_FAIL) << gas.result;
    EXPECT_EQ(gas.status, "Error");
    EXPECT_NE(gas.result.find("the feed forms no liquid at 400 K"), std::string::npos) << gas.result;
    const Answer liquid = Run("liquidviscosity 150");
    ASSERT_EQ(liquid.code, 0) << liquid.result;
    const std::vector<double> v = Numbers(liquid.result);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_GT(v[0], 5e-5);  // a liquid's, not a gas's 1e-5 Pa s
}

// Gas and liquid at 60 F: a ratio of molar volumes, positive and finite.
TEST_F(HostSpecialCommands, GasOilRatioOfAFeedWithLiquid)
{
    Start({"Methane", "n-Decane"}, {0.5, 0.5});
    const Answer gor = Run("gor 0 0 0 0 0 0");
    ASSERT_EQ(gor.code, 0) << gor.result << Message();
    const double ratio = std::atof(gor.result.c_str());
    EXPECT_GT(ratio, 1.0);
    EXPECT_LT(ratio, 1e6);
}

// An estimate with no template, an unknown one or no way to a boiling point
// is a failure with its code; the status holds the reason.
TEST_F(HostSpecialCommands, PureCompoundEstimatorFailuresHaveTheirCode)
{
    Start({"Methane"}, {1.0});
    const std::string hugeWord(100000, 'T');
    const struct {
        std::string command;
        std::string status;  // a part of the status
    } rows[] = {
        {"purecompestimator", "No estimation template is given (Default, NGLPR or Solid)"},
        {"purecompestimator nglpr MolecularWeight 100", "Estimation template \"nglpr\" is not known"},
        {"purecompestimator " + hugeWord, "Estimation template \"" + hugeWord.substr(0, 40) + "...\" is not known"},
        {"purecompestimator Default garbage", "Missing Normal Boiling Point - fatal error"},
        {"purecompestimator Default @#$% 1 2 3", "Missing Normal Boiling Point - fatal error"},
    };
    for (const auto& row : rows) {
        const Answer a = Run(row.command);
        const std::string shown = row.command.substr(0, 60);
        EXPECT_EQ(a.code, TOV_E_FAIL) << shown << ": " << a.status;
        EXPECT_NE(a.status.find(row.status), std::string::npos) << shown << ": " << a.status;
    }
    // Room for the whole reply and status: a cut one would answer TOV_S_TEXT_CUT.
    const Answer ok = Run("purecompestimator Default Name X MolecularWeight 100 LiquidDensity@298 750", 1L << 16, 1L << 16);
    EXPECT_EQ(ok.code, 0) << ok.status;
    EXPECT_NE(ok.result.find("NormalBoilingPoint "), std::string::npos) << ok.result;
}

}  // namespace
