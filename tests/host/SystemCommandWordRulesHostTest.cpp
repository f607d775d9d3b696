// Numbers inside command texts obey the rules of arguments of the same
// meaning: a bad word fails the command with a message naming it, before any
// work, and the feed, the object table and the flash settings stay as they
// were. Special-properties and gasification command texts as a hostile host
// writes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "SpecialCommandSession.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

const std::string kTemperatureRule = " must be a finite number above 0 and at most 1e+06 K";
const std::string kPressureRule = " must be a finite number above 0 and at most 1e+09 kPa";

// A table of one vapour enthalpy over pressure and temperature, first and
// second list as given.
std::string Table(const std::string& values)
{
    return "propertytable PRESSURE TEMPERATURE ENTHALPY END VAPOR " + values + " DEFAULT TABLE 2 X";
}

std::string List(int n, double from)
{
    std::string text;
    for (int i = 0; i < n; ++i) text += std::to_string(from + i) + " ";
    return text + "END ";
}

class HostCommandWordRules : public hosttest::SpecialCommandSession {
protected:
    struct State {
        double P = 0.0, T = 0.0;
        std::vector<double> z;
        long objects = -1;
        bool operator==(const State&) const = default;
    };
    State Snapshot()
    {
        State s;
        long code = 0, n = 2, unitSet = 0;
        long ids[2] = {-1, -2};
        double values[2] = {0.0, 0.0};
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &n, ids, values, &unitSet, &code);
        s.P = values[0];
        s.T = values[1];
        s.z.assign(composition.size(), 0.0);
        long id = -4, capacity = static_cast<long>(s.z.size()), keep = 0;
        TovGetObjectDoubleArrayValue2(&pkg, &feed, &id, s.z.data(), &capacity, &keep, &code);
        TovObjectGetCount(&pkg, &s.objects, &code);
        return s;
    }
};

TEST_F(HostCommandWordRules, SpecialPropertiesRefuseBadWordsBeforeAnyWork)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5}, 101.325, 300.0);
    const std::string longWord(100000, 'a');
    const std::string grid = "GRID 100 200 2 250 300 2";
    const struct Case {
        std::string command;
        std::string answer;  // result and message
    } cases[] = {
        {"", "Error processing command: "},
        {"   ", "Error processing command:    "},
        {longWord, "Command \"" + longWord + "\" was not found."},
        {"frobnicate 1 2", "Command \"frobnicate\" was not found."},
        {"jt nan 1000", "temperature nan" + kTemperatureRule},
        {"jt 300 inf", "pressure inf" + kPressureRule},
        {"liquidviscosity 1e308", "temperature 1e308" + kTemperatureRule},
        {"gpsa-h2skvalue -0 50", "temperature -0" + kTemperatureRule},
        {"bubblepressure 1e-400", "temperature 1e-400" + kTemperatureRule},
        {"dewtemperature 1e999", "pressure 1e999" + kPressureRule},
        {"hvapctep -101.325", "pressure -101.325" + kPressureRule},
        {"criticalpoint nan 300", "pressure estimate nan must be a finite number"},
        {"criticalpoint 5000 inf", "temperature estimate inf must be a finite number"},
        // An estimate is 0 (none) or where the calculation can start; it was dropped unseen.
        {"criticalpoint abc 300", "pressure estimate abc is not a number"},
        {"criticalpoint 1e308 300", "pressure estimate 1e308 must be 0 (no estimate) or lie within 1e-06 and 1e+07 kPa"},
        {"criticalpoint -5000 300", "pressure estimate -5000 must be 0 (no estimate) or lie within 1e-06 and 1e+07 kPa"},
        {"criticalpoint 5000 6000", "temperature estimate 6000 must be 0 (no estimate) or lie within 20 and 5000 K"},
        {"criticaltemperature 5000 1e-300", "temperature estimate 1e-300 must be 0 (no estimate) or lie within 20 and 5000 K"},
        {"calcph 300 -nan", "pressure -nan must be a finite number"},
        {"sulfurlse -1", "pressure -1" + kPressureRule},
        {"co2vse nan", "pressure nan" + kPressureRule},
        {"co2vse_curve 20 nan 300 100 1000", "lowest temperature nan" + kTemperatureRule},
        {"co2vse_curve -5 100 300 100 1000", "number of points -5 must not be negative"},
        {"co2vse_curve 1e9 100 300 100 1000", "number of points 1e9 is above the ceiling 1000000"},
        {"gor 1 2 nan 4 5 6", "number nan must be a finite number"},
        {"saturation Propane 101.325 inf", "temperature inf" + kTemperatureRule},
        {"relativesaturation Propane nan 101.325 300", "saturation percent nan must be a finite number"},
        {"gascompositionestimator 101.325 300 nan 20", "gas mass density nan must be a finite number"},
        // A word where a number belongs that is no number.
        {"gascompositionestimator abc abc abc abc", "pressure abc is not a number"},
        {"gascompositionestimator 101.325 300 7 x17", "gas molecular weight x17 is not a number"},
        {"gpsa-h2skvalue abc 50", "temperature abc is not a number"},
        {"jt 300 high", "pressure high is not a number"},
        {"gor 1 2 c 4 5 6", "number c is not a number"},
        {"whitsongamma nan 200 1 0.8 -12321 1 90", "number of cuts nan must be a whole number"},
        {"whitsongamma 2.5 200 1 0.8 -12321 1 90", "number of cuts 2.5 must be a whole number"},
        {"whitsongamma 1e12 200 1 0.8 -12321 1 90", "number of cuts 1e12 is above the ceiling 1000000"},
        {"hydrate nan 1 Y N N 300 1000 K kPa", "number of phases nan must be a whole number"},
        {"hydrate 2 -1e300 Y N N 300 1000 K kPa", "root choice -1e300 must lie within -1000000000 and 1000000000"},
        {"hydrate2phasetemperature inf", "pressure inf must be a finite number"},
        // A curve whose temperature step repeats one point.
        {"hydratecurve 280 280 10000 0.5 0.5 5", "hydrate curve temperature step 0 must not be 0"},
        {"autohydratecurveall 1 1 280 280 100 10000 0.5 0.5 5", "hydrate curve temperature step 0 must not be 0"},
        // Steps over the bounds as the tracer brings them into the model's
        // range (150-350 K, 10-1e6 kPa): temperatures both above it, a
        // pressure range of one pressure, one below the default low pressure
        // of 10 kPa, one above the ceiling.
        {"hydratecurve 400 500 10000 0.5 0.5 5", "hydrate curve temperature step 0 must not be 0"},
        {"hydratecurveall 3 1 270 290 5000 5000 0.5 0.5 5", "hydrate curve ln-pressure step 0 must not be 0"},
        {"hydratecurve 270 290 5 0.5 0.5 5", "hydrate curve ln-pressure step 0 must not be 0"},
        {"autohydratecurveall 1 1 270 290 2e6 3e6 0.5 0.5 5", "hydrate curve ln-pressure step 0 must not be 0"},
        {"cuttemperature TBP nan VOLUME", "percent nan must be a finite number"},
        {Table("LIST 100 nan END 300 END"), "value of PRESSURE nan" + kPressureRule},
        {Table("LIST 100 END 300 1e999 END"), "value of TEMPERATURE 1e999" + kTemperatureRule},
        {Table("GRID 100 200 2 nan 400 2"), "value of TEMPERATURE nan" + kTemperatureRule},
        {Table("GRID 100 200 nan 300 400 2"), "GRID N1 nan must be a whole number"},
        {Table("GRID 100 200 -2 300 400 2"), "GRID N1 -2 must not be negative"},
        {Table("GRID 100 200 2 300 400 1e7"), "GRID N2 1e7 is above the ceiling 1000000"},
        {Table("GRID 100 200 2000 300 400 2000"), "property table GRID of 4000000 states is above the ceiling 1000000"},
        // A table of no states, or a GRID whose step repeats one state.
        {Table("LIST END END"), "property table LIST has no states (0 by 0)"},
        {Table("LIST 100 END END"), "property table LIST has no states (1 by 0)"},
        {Table("GRID 100 200 0 300 400 2"), "property table GRID has no states (0 by 2)"},
        {Table("GRID 100 200 2 300 300 5"), "GRID step of TEMPERATURE 0 must not be 0"},
        {Table("GRID 1e-310 3e-310 3 300 400 2"), "GRID step of PRESSURE 1e-310 must not be denormal"},
        {Table("LIST " + List(1001, 100) + List(1001, 200)),
         "property table LIST of 1002001 states is above the ceiling 1000000"},
        {"cetanenumber FLASHSETTINGS 1 17 nan", "flash setting value nan must be a finite number"},
        {"cetanenumber FLASHSETTINGS 1 17 1e300", "flash setting value 1e+300 must lie within -2147483648 and 2147483647"},
        {"cetanenumber FLASHSETTINGS 1 -100 2", "flash setting id -100 must lie within -16 and 20"},
        {"cetanenumber FLASHSETTINGS 1 1000000 2", "flash setting id 1000000 must lie within -16 and 20"},
        {"cetanenumber FLASHSETTINGS 1e9 17 2", "flash settings count 1e9 is above the ceiling 64"},
    };
    const State before = Snapshot();
    for (const Case& c : cases) {
        const std::string shown = c.command.substr(0, 80);
        const hosttest::SpecialAnswer a = Run(c.command, 200000);
        EXPECT_EQ(a.code, TOV_E_FAIL) << shown;
        EXPECT_EQ(a.status, "Error") << shown;
        EXPECT_EQ(a.result, c.answer) << shown;
        // The refusals are the message too; the dispatcher's own answers
        // (no word, unknown word) leave the message to the frame.
        if (c.answer.find("Command \"") != 0 && c.answer.find("Error processing") != 0) {
            EXPECT_EQ(Message(), c.answer) << shown;
        }
        EXPECT_TRUE(Snapshot() == before) << shown;
    }
    // The settings of a refused clause were never applied: a run with no
    // clause behaves as before.
    EXPECT_EQ(Run("jt 300 101.325").code, 0) << Message();
}

TEST_F(HostCommandWordRules, StatesAtTheEdgesOfTheRulesFailCleanlyInTheFlash)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5}, 101.325, 300.0);
    const long objects = Snapshot().objects;
    // Allowed words, far outside any model: the flash gives up with a code,
    // never with a cast of a non-finite number.
    for (const char* command : {"bubblepressure 0.7", "bubblepressure 1e6", "dewtemperature 1e9", "hvapctet 0.7"}) {
        const hosttest::SpecialAnswer a = Run(command);
        EXPECT_EQ(a.code, TOV_E_FAIL) << command;
        EXPECT_EQ(a.status, "Error") << command;
        EXPECT_EQ(a.result.rfind("Error calculating ", 0), 0u) << command << ": " << a.result;
        EXPECT_EQ(Snapshot().objects, objects) << command;
    }
}

class HostGasificationWords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Peng-Robinson", &pkg_)); }
    void TearDown() override { hosttest::Terminate(); }

    struct Reply {
        long code = 12345;
        std::string text, status;
    };
    Reply Gasify(const char* command)
    {
        std::vector<char> text(4096, '#'), status(256, '#');
        const long size = static_cast<long>(text.size()), statusSize = static_cast<long>(status.size());
        Reply r;
        TovGasificationCharacterization(&pkg_, command, &size, &statusSize, text.data(), status.data(), &r.code);
        r.text = text.data();
        r.status = status.data();
        return r;
    }
    long pkg_ = -1;
};

TEST_F(HostGasificationWords, UnknownCommandsAndBadValuesFail)
{
    const std::string longWord(100000, 'F');
    const struct Case {
        const char* command;
        std::string text;
    } cases[] = {
        {nullptr, "No gasification command is given"},
        {"", "No gasification command is given"},
        {"   ", "No gasification command is given"},
        {"FROBNICATE", "Gasification command \"FROBNICATE\" was not found"},
        {"getashlist", "Gasification command \"getashlist\" was not found"},
        {longWord.c_str(), "Gasification command \"" + longWord.substr(0, 40) + "...\" was not found"},
        {"CALCULATEPSEUDOPROPERTIES ;MW;nan;gCARBON;60", "MW nan must be a finite number"},
        {"CALCULATEPSEUDOPROPERTIES ;MW;100;HHV;inf;gCARBON;60", "HHV inf must be a finite number"},
        {"CALCULATEPSEUDOPROPERTIES ;MW;100;gCARBON;1e999", "gCARBON 1e999 must be a finite number"},
        // No input, keys that mean nothing, and quantities no fuel can have.
        {"CALCULATEPSEUDOPROPERTIES", "MW is missing"},
        {"CALCULATEPSEUDOPROPERTIES ;;;;", "MW is missing"},
        {"CALCULATEPSEUDOPROPERTIES ;gCARBON;60", "MW is missing"},
        {"CALCULATEPSEUDOPROPERTIES ;FROB;1;MW;100", "Key \"FROB\" is not known"},
        {"CALCULATEPSEUDOPROPERTIES MW;100;gCARBON;60", "Key \" MW\" is not known"},
        {"CALCULATEPSEUDOPROPERTIES ;MW;100;CARBON;-80", "Key \"CARBON\" is not known"},
        {"CALCULATEPSEUDOPROPERTIES ;MW", "MW has no value"},
        {"CALCULATEPSEUDOPROPERTIES ;MW;100;UnknownAsh", "UnknownAsh has no value"},
        {"CALCULATEPSEUDOPROPERTIES ;MW;abc", "MW abc is not a number"},
        {"CALCULATEPSEUDOPROPERTIES ;MW;0;gCARBON;60", "MW 0 must be above 0"},
        {"CALCULATEPSEUDOPROPERTIES ;MW;-100;gCARBON;60", "MW -100 must be above 0"},
        {"CALCULATEPSEUDOPROPERTIES ;MW;100;LHV;-5;gCARBON;60", "LHV -5 must not be negative"},
        {"CALCULATEPSEUDOPROPERTIES ;MW;100;gCARBON;-80", "gCARBON -80 must not be negative"},
        {"CALCULATEPSEUDOPROPERTIES ;MW;100;OxygenBalanceStyle;99999999999",
         "OxygenBalanceStyle 99999999999 must lie within -2147483648 and 2147483647"},
        {"CALCULATEPSEUDOPROPERTIES ;MW;100;OxygenBalanceStyle;1.5", "OxygenBalanceStyle 1.5 must be a whole number"},
        // An ash the library does not know: its marker and a failure code.
        {"GETASHCOMPOSITION Coal", "-12321"},
        {"GETASHCOMPOSITION", "-12321"},
    };
    for (const Case& c : cases) {
        const std::string shown = c.command != nullptr ? std::string(c.command).substr(0, 60) : "NULL";
        const Reply r = Gasify(c.command);
        EXPECT_EQ(r.code, TOV_E_FAIL) << shown;
        EXPECT_EQ(r.status, "Error") << shown;
        EXPECT_EQ(r.text, c.text) << shown;
    }
    // A refused request leaves no amounts behind: the next one balances
    // carbon alone.
    const Reply ok = Gasify("CALCULATEPSEUDOPROPERTIES ;MW;12.0107;gCARBON;100");
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(ok.status, "OK");
    EXPECT_NE(ok.text.find(";1;C;"), std::string::npos) << ok.text;
}

}  // namespace
