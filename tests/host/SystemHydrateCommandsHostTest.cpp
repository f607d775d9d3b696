// The hydrate commands of TovSpecialProperties as a host runs them: curves
// with two or three fluid phases, letter case of the command words, the
// warning codes of formation points, the units the general forms name, the
// words a command does not take, the empirical inhibitor depression on the
// inhibitor-free gas and the methanol fit without data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SpecialCommandSession.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;
using hosttest::SpecialAnswer;

class HostHydrateCommands : public hosttest::SpecialCommandSession {
protected:
    void SetUp() override { Start({"Methane", "Propane", "Water", "Methanol"}, {0.85, 0.05, 0.1, 0.0}, 5000.0, 280.0); }
};

TEST_F(HostHydrateCommands, TwoPhaseCurveOfTenPointsByDefault)
{
    // A gas with a trace of water: the hydrate forms from the vapour alone.
    const std::string z = " 0.9495 0.05 0.0005 0";
    const SpecialAnswer a = Run("hydrate2curve 250 300 1e4" + z);
    ASSERT_GE(a.code, 0) << a.result << " | " << a.status << " | " << Message();
    const std::vector<double> v = Numbers(a.result);
    // Ten temperature-pressure pairs, then the closing undefined number.
    ASSERT_EQ(v.size(), 21u) << a.result;
    EXPECT_EQ(v.back(), -12321.0);
    for (int i = 0; i < 10; ++i) {
        if (v[2 * i] == -12321.0) continue;
        EXPECT_GE(v[2 * i], 250.0 - 1e-9);
        EXPECT_LE(v[2 * i], 300.0 + 1e-9);
    }
    // The general form with two phases, the object's low pressure and ten points.
    EXPECT_EQ(Run("hydratecurveall 2 1 250 300 10 1e4" + z + " 10").result, a.result);
    EXPECT_NE(Run("hydratecurveall 3 1 250 300 10 1e4" + z + " 10").result, a.result);
}

TEST_F(HostHydrateCommands, CurveWordsInAnyLetterCaseRunThreePhase)
{
    const std::string inputs = " 260 290 2e4 0.85 0.05 0.1 0 4";
    const SpecialAnswer upper = Run("HYDRATE3CURVE" + inputs);
    const SpecialAnswer lower = Run("hydrate3curve" + inputs);
    const SpecialAnswer general = Run("hydratecurveall 3 1 260 290 10 2e4 0.85 0.05 0.1 0 4");
    EXPECT_EQ(upper.result, lower.result);
    EXPECT_EQ(upper.code, lower.code);
    EXPECT_EQ(upper.status, lower.status);
    // The general form with phases 3 and the object's own low pressure (10 kPa).
    EXPECT_EQ(general.result, lower.result);
}

TEST_F(HostHydrateCommands, FormationPointsAndTheirPreparedAnswers)
{
    const SpecialAnswer t = Run("hydrate 3 1 N y n 280 5000 K kPa 0.85 0.05 0.1 0");
    EXPECT_GE(t.code, 0) << t.result << Message();
    const SpecialAnswer same = Run("hydrate3phasetemperature 5000 0.85 0.05 0.1 0");
    EXPECT_GE(same.code, 0) << same.result;
    // A hydrate-forming gas at 5 MPa forms hydrate near 280-290 K.
    const double T = std::atof(same.result.c_str());
    EXPECT_GT(T, 270.0) << same.result;
    EXPECT_LT(T, 300.0);

    // No compounds to form hydrate: the routine's negative warnings come back positive.
    const SpecialAnswer noWater = Run("hydrate2phasetemperature 5000 0.9 0.1 0 0");
    EXPECT_NE(noWater.code, -2);
    if (noWater.code != TOV_E_FAIL) {
        EXPECT_GE(noWater.code, 0) << noWater.result;
    }
}

TEST_F(HostHydrateCommands, EmpiricalDepressionUsesTheGasWithoutWaterAndInhibitors)
{
    const SpecialAnswer withInhibitor = Run("EMPIRICALHYDRATEDEPRESSION 5000 0 1 10 0.80 0.05 0.1 0.05");
    const SpecialAnswer dryGas = Run("EMPIRICALHYDRATEDEPRESSION 5000 0 1 10 0.9411764705882353 0.0588235294117647 0 0");
    EXPECT_EQ(withInhibitor.code, 0);
    const std::vector<double> a = Numbers(withInhibitor.result), b = Numbers(dryGas.result);
    ASSERT_EQ(a.size(), 2u) << withInhibitor.result << Message();
    ASSERT_EQ(b.size(), 2u) << dryGas.result;
    EXPECT_NEAR(a[0], b[0], 1e-5 * std::abs(b[0]));
    EXPECT_NEAR(a[1], b[1], 1e-5 * std::abs(b[1]));
    // The inhibitor lowers the hydrate temperature.
    EXPECT_LT(a[0], a[1]);
}

TEST_F(HostHydrateCommands, GeneralFormsTakeAndAnswerInTheUnitsTheyName)
{
    const std::string z = " 0.85 0.05 0.1 0";
    const SpecialAnswer base = Run("hydrate 3 1 N y n 280 5000 K kPa" + z);
    ASSERT_EQ(base.code, 0) << base.result << " | " << base.status;
    const double T = Numbers(base.result).at(0);
    ASSERT_GT(T, 270.0) << base.result;
    // The same 5 MPa point in other units: the pressure comes back as given.
    const struct Case {
        const char* units;
        double pressure;  // 5000 kPa in the unit
        double temperature;  // T in the unit
    } cases[] = {
        {"K bar", 50.0, T},
        {"C MPa", 5.0, T - 273.15},
        {"F psia", 5000.0 / 6.894757293168361, T * 1.8 - 459.67},
        {"R atm", 5000.0 / 101.325, T * 1.8},
    };
    for (const Case& c : cases) {
        const SpecialAnswer a = Run("hydrate 3 1 N y n 280 " + std::to_string(c.pressure) + " " + c.units + z);
        EXPECT_EQ(a.code, 0) << c.units << ": " << a.result << " | " << a.status;
        EXPECT_EQ(a.status, base.status) << c.units;
        const std::vector<double> v = Numbers(a.result);
        ASSERT_GE(v.size(), 2u) << c.units << ": " << a.result;
        EXPECT_NEAR(v[0], c.temperature, 1e-3) << c.units;
        EXPECT_NEAR(v[1], c.pressure, 1e-6 * c.pressure) << c.units;
    }
    // The pressure at a temperature given in C, answered in bar.
    const SpecialAnswer kelvin = Run("hydrate 3 1 Y n n 280 -12321 K kPa" + z);
    const SpecialAnswer metric = Run("autohydrate 0 1 Y n n 6.85 -12321 C bar" + z);
    const SpecialAnswer kelvinBoth = Run("autohydrate 0 1 Y n n 280 -12321 K kPa" + z);
    ASSERT_EQ(kelvin.code, 0) << kelvin.result << " | " << kelvin.status;
    ASSERT_EQ(metric.code, kelvinBoth.code) << metric.result << " | " << metric.status;
    const std::vector<double> k = Numbers(kelvinBoth.result), m = Numbers(metric.result);
    ASSERT_GE(m.size(), 2u) << metric.result;
    EXPECT_NEAR(m[0], 6.85, 1e-9);
    EXPECT_NEAR(m[1], k[1] / 100.0, 1e-9 * k[1]);
    EXPECT_NEAR(Numbers(kelvin.result).at(1), k[1], 1e-6 * k[1]);
}

TEST_F(HostHydrateCommands, WordsACommandDoesNotTakeAreRefusedByName)
{
    const std::string fractions = "(one fraction per compound, in the package's order)";
    const struct Case {
        const char* command;
        std::string answer;
    } cases[] = {
        {"hydrate 3 1 N y n 280 5000 xyz kPa 0.85 0.05 0.1 0", "temperature unit xyz is not a unit of temperature"},
        {"hydrate 3 1 N y n 280 5000 K xyz 0.85 0.05 0.1 0", "pressure unit xyz is not a unit of pressure"},
        {"autohydrate 0 1 N y n 280 5000 kPa K 0.85 0.05 0.1 0", "temperature unit kPa is not a unit of temperature"},
        // A temperature where the command takes only a pressure.
        {"hydrate3phasetemperature 280 5000 0.85 0.05 0.1 0", "mole fraction 5000 must lie within 0 and 1"},
        {"hydrate3phasetemperature 5000 0.85 0.05 0.1 0 0.5", "word 0.5 follows the last input of the command"},
        {"hydrate3phasetemperature 5000 5 5 0 0", "mole fraction 5 must lie within 0 and 1"},
        {"hydrate2phasepressure 280 0.9 -0.1 0.2 0", "mole fraction -0.1 must lie within 0 and 1"},
        {"hydrate3phasetemperature 5000 0.5", "mole fractions: 1 given where the package has 4 compounds " + fractions},
        {"hydrate 3 1 N y n 280 5000 K kPa", "mole fractions: 0 given where the package has 4 compounds " + fractions},
        {"hydrate3phaseformation 280 5000 0 0 0 0", "mole fractions sum 0 must be above 0"},
        {"hydrate2curve 250 300 1e4 0.9495 0.05 0.0005 0 10 7", "word 7 follows the last input of the command"},
        {"EMPIRICALHYDRATEDEPRESSION 5000 0 2 20 0.85 0.05 0.1 0",
         "inhibitor 2 must be 0 (methanol) or 1 (ethylene glycol)"},
        {"EMPIRICALHYDRATEDEPRESSION 5000 0 0 100 0.85 0.05 0.1 0",
         "inhibitor mass percent 100 must lie within 0 and 100 (100 excluded)"},
        {"EMPIRICALHYDRATEDEPRESSION 5000 0 0 20 0.85 0.05",
         "mole fractions: 2 given where the package has 4 compounds " + fractions},
    };
    for (const Case& c : cases) {
        const SpecialAnswer a = Run(c.command);
        EXPECT_EQ(a.code, TOV_E_FAIL) << c.command << ": " << a.result;
        EXPECT_EQ(a.status, "Error") << c.command;
        EXPECT_EQ(a.result, c.answer) << c.command;
        EXPECT_EQ(Message(), c.answer) << c.command;
    }
}

TEST_F(HostHydrateCommands, EmpiricalDepressionNumbersAndFailures)
{
    // Method 0 Hammerschmidt, 1 Nielsen and Bucklin, 2 Moshfeghian-Bourdon-
    // Maddox; inhibitor 0 methanol, 1 ethylene glycol.
    const std::string z = " 0.85 0.05 0.1 0";
    const double methanol = 32.04186, glycol = 62.06784, water = 18.01528;
    const double xw = 1.0 - (20.0 / methanol) / (20.0 / methanol + 80.0 / water);
    const struct Case {
        const char* words;
        double depression;  // T0 - T; 0: a failure of the code given
        long code;
        const char* message;
    } cases[] = {
        {"0 0 20", 2335.0 * 20.0 / (methanol * 80.0) / 1.8, 0, ""},
        {"0 1 20", 2335.0 * 20.0 / (glycol * 80.0) / 1.8, 0, ""},
        {"1 0 20", -std::log(xw) * 129.6 / 1.8, 0, ""},
        {"1 1 20", 0.0, -18, "Nielsen and Bucklin method can be used only for methanol."},
        {"1 0 0", 0.0, -18, "Mass Fraction of Inhibitor less or equal to zero or greater then one"},
        {"3 0 20", 0.0, -18, "Specified calculation method does not exist"},
    };
    for (const Case& c : cases) {
        const SpecialAnswer a = Run(std::string("EMPIRICALHYDRATEDEPRESSION 5000 ") + c.words + z);
        EXPECT_EQ(a.code, c.code) << c.words << ": " << a.result << " | " << a.status;
        const std::vector<double> v = Numbers(a.result);
        ASSERT_EQ(v.size(), 2u) << c.words << ": " << a.result;
        EXPECT_GT(v[1], 270.0) << c.words;  // the uninhibited temperature
        if (c.code == 0) {
            EXPECT_EQ(a.status, "OK") << c.words;
            EXPECT_NEAR(v[1] - v[0], c.depression, 1e-5) << c.words;
        } else {
            EXPECT_EQ(v[0], -12321.0) << c.words;
            EXPECT_EQ(a.status, c.message) << c.words;
            EXPECT_EQ(Message(), c.message) << c.words;
        }
    }
    // Moshfeghian-Bourdon-Maddox lowers the temperature, glycol less than methanol.
    const std::vector<double> m = Numbers(Run("EMPIRICALHYDRATEDEPRESSION 5000 2 0 20" + z).result);
    const std::vector<double> g = Numbers(Run("EMPIRICALHYDRATEDEPRESSION 5000 2 1 20" + z).result);
    ASSERT_EQ(m.size(), 2u);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_GT(m[1] - m[0], g[1] - g[0]);
    EXPECT_GT(g[1] - g[0], 0.0);
}

TEST_F(HostHydrateCommands, CurveOfTooManyPointsIsRefused)
{
    const SpecialAnswer a = Run("hydrate2curve 250 300 1e4 0.9495 0.05 0.0005 0 5000");
    EXPECT_EQ(a.code, -14);
    EXPECT_EQ(a.status, "Error");
    EXPECT_EQ(a.result, "-12321");
}

TEST_F(HostHydrateCommands, MethanolFitWithoutDataSaysSo)
{
    const SpecialAnswer a = Run("HYDRATEMEOH");
    EXPECT_EQ(a.status, "No methanol hydrate data available");
    EXPECT_EQ(a.code, 0);
}

}  // namespace
