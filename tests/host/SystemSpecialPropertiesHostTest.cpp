// A host asks single answers of a feed through TovSpecialProperties: bubble
// and dew points, criconden values, property tables, saturation, critical
// points and heating values, checked against the library's own flashes and
// envelope and against the identities of the answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "SpecialCommandSession.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using PropertyAnswer = hosttest::SpecialAnswer;

// Adds two measures to the command session that do not rely on the commands: a flash made directly
// through the export, to check answers against, and the number of registered objects, to see
// whether a command left any behind.
class HostSpecial : public hosttest::SpecialCommandSession {
protected:
    // Meant for comparing before and after a command. Starting at -1 keeps an unwritten count from
    // looking like an empty table.
    long ObjectCount()
    {
        long count = -1, code = 0;
        TovObjectGetCount(&pkg, &count, &code);
        return count;
    }

    // Vapour fraction of a PT flash of the feed composition.
    double FlashVapourFraction(double P, double T)
    {
        // This moves the feed itself to P and T, and nothing here moves it back, so a test that
        // needs the earlier state must define it again.
        Define(P, T);
        long code = 0;
        long v = -1, l1 = -1, l2 = -1;
        TovRegisterObject(&pkg, "V", &v, &code);
        TovRegisterObject(&pkg, "L1", &l1, &code);
        TovRegisterObject(&pkg, "L2", &l2, &code);
        const long init = 0, kind = 0, liq = 2, solid = 0, others = 0, n = 0, unitSet = 0;
        // The vapour comes first, so fractions[0] is the vapour fraction and stays 0 if the call
        // writes nothing.
        long phases[3] = {v, l1, l2};
        double fractions[3] = {0.0, 0.0, 0.0};
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liq, &solid, &others, &feed, phases, fractions, &n,
                                           nullptr, nullptr, &unitSet, &code);
        // A soft check, because the fatal ASSERT macros need a function returning void, and the
        // three objects must still be unregistered after a failed flash.
        EXPECT_GE(code, 0) << Message();
        // The phase objects are registered anew in each call, so they are released here; otherwise
        // repeated flashes would keep adding to the package's object table.
        for (long h : {v, l1, l2}) TovUnregisterObject(&pkg, &h, &code);
        return fractions[0];
    }
};

TEST_F(HostSpecial, CommandWordsIgnoreLetterCaseAndMatchWhole)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5});
    const PropertyAnswer lower = Run("bubblepoint 101.325");
    const PropertyAnswer mixed = Run("BubblePoint 101.325");
    EXPECT_EQ(lower.code, 0) << lower.result;
    EXPECT_EQ(lower.result, mixed.result);
    EXPECT_EQ(lower.status, "OK");

    // "bubble" is the start of a valid command and must still be unknown. A blank command is
    // echoed as it came: three spaces after the message's own space make four at its end.
    const struct {
        const char* command;
        const char* result;
    } refused[] = {
        {"bubble 101.325", "Command \"bubble\" was not found."},
        {"", "Error processing command: "},
        {"   ", "Error processing command:    "},
    };
    for (const auto& row : refused) {
        const PropertyAnswer a = Run(row.command);
        EXPECT_EQ(a.result, row.result) << row.command;
        EXPECT_EQ(a.status, "Error") << row.command;
        EXPECT_EQ(a.code, TOV_E_FAIL) << row.command;
    }
}

TEST_F(HostSpecial, BubbleAndDewPointsAgreeWithTheFlash)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5});
    // The pure boiling points at the same pressure bound the answers: a mixture of the two must
    // boil and condense between them, bubble point below dew point.
    const double tbPropane = CompoundValue(0, "NormalBoilingPoint");
    const double tbButane = CompoundValue(1, "NormalBoilingPoint");
    const PropertyAnswer bubble = Run("bubblepoint 101.325");
    const PropertyAnswer dew = Run("dewpoint 101.325");
    ASSERT_EQ(bubble.code, 0) << bubble.result << Message();
    ASSERT_EQ(dew.code, 0) << dew.result << Message();
    // Three-digit exponent, width 21, 14 digits.
    EXPECT_EQ(bubble.result.size(), 21u) << bubble.result;
    // One digit, the point, 14 decimals and the five characters of "e+002" make exactly 21, so a
    // positive value has no padding. The exponent says that the answer lies between 100 and 1000
    // K.
    EXPECT_EQ(bubble.result.substr(bubble.result.size() - 5), "e+002") << bubble.result;
    const double tb = std::atof(bubble.result.c_str()), td = std::atof(dew.result.c_str());
    EXPECT_GT(tb, tbPropane);
    EXPECT_LT(tb, tbButane);
    EXPECT_GT(td, tb);
    EXPECT_LT(td, tbButane);
    // Just above the bubble point the vapour fraction may already be slightly positive, hence the
    // wider tolerance. The next two flashes lie 0.05 K outside the two-phase region, where the
    // fraction must be 0 or 1.
    EXPECT_NEAR(FlashVapourFraction(101.325, tb + 1e-4), 0.0, 1e-3);
    EXPECT_NEAR(FlashVapourFraction(101.325, tb - 0.05), 0.0, 1e-6);
    EXPECT_NEAR(FlashVapourFraction(101.325, td + 0.05), 1.0, 1e-6);
    // Half a kelvin above the bubble point the feed must be truly two-phase. This catches an
    // answer that is too low, which the check below the bubble point would let pass.
    EXPECT_LT(FlashVapourFraction(101.325, tb + 0.5), 1.0);
    EXPECT_GT(FlashVapourFraction(101.325, tb + 0.5), 0.0);

    // Bubble and dew pressures at the bubble and dew temperatures come back to 101.325 kPa.
    const PropertyAnswer pb = Run("bubblepressure " + bubble.result);
    // The result text goes back into a command as it is, so this also checks that the printed
    // digits are enough for the round trip.
    const PropertyAnswer pd = Run("dewpressure " + dew.result);
    ASSERT_EQ(pb.code, 0) << pb.result;
    ASSERT_EQ(pd.code, 0) << pd.result;
    EXPECT_NEAR(std::atof(pb.result.c_str()), 101.325, 1e-3);
    EXPECT_NEAR(std::atof(pd.result.c_str()), 101.325, 1e-3);
}

// A result cut by a short buffer reads as another number: the code says it
// was cut, and the whole answer comes back with a buffer that holds it.
TEST_F(HostSpecial, AResultCutByItsBufferIsNoSuccess)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5});
    const PropertyAnswer whole = Run("dewpoint 3000");
    ASSERT_EQ(whole.code, 0) << whole.result << Message();
    // The first cut below keeps seven characters, so a shorter answer would not be cut at all.
    ASSERT_GT(whole.result.size(), 7u) << whole.result;
    // A size includes the terminating zero: 8 leaves seven characters and 1 leaves an empty text.
    // In the last row the result fits and the status does not, since "OK" needs 3, and that alone
    // must give the cut code.
    const struct {
        long resultSize, statusSize;
    } cuts[] = {{8, 256}, {1, 256}, {256, 2}};
    for (const auto& c : cuts) {
        SCOPED_TRACE(std::to_string(c.resultSize) + " " + std::to_string(c.statusSize));
        const PropertyAnswer cut = Run("dewpoint 3000", c.resultSize, c.statusSize);
        EXPECT_EQ(cut.code, TOV_S_TEXT_CUT) << cut.result;
        // The cut itself stays: the start of the whole text.
        EXPECT_EQ(cut.result, whole.result.substr(0, static_cast<size_t>(c.resultSize - 1)));
    }
    // A refusal keeps its failure code, cut or not.
    EXPECT_LT(Run("dewpoint nan", 4).code, 0);
}

// The fractions are swapped together with the compounds, so both runs describe the same mixture.
// The answers are compared as numbers with a relative tolerance, because sums taken in another
// order may round differently.
TEST_F(HostSpecial, AnswersDoNotDependOnCompoundOrder)
{
    Start({"Propane", "n-Butane"}, {0.3, 0.7});
    std::vector<std::string> first;
    for (const char* command : {"bubblepoint 500", "dewpoint 500", "cricondenbar"}) first.push_back(Run(command).result);
    Start({"n-Butane", "Propane"}, {0.7, 0.3});
    int i = 0;
    for (const char* command : {"bubblepoint 500", "dewpoint 500", "cricondenbar"}) {
        const std::vector<double> a = Numbers(first[static_cast<size_t>(i++)]), b = Numbers(Run(command).result);
        ASSERT_EQ(a.size(), b.size()) << command;
        // Without this check, two answers holding no numbers would have equal sizes and pass the
        // loop without a single comparison.
        ASSERT_FALSE(a.empty()) << command;
        for (size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], 1e-6 * std::fabs(a[k])) << command;
    }
}

// Both commands answer with a pair, pressure and then temperature. The pairs are compared first
// with each other and then with the extremes of an envelope traced here.
TEST_F(HostSpecial, CricondenValuesAreTheEnvelopeExtremes)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5});
    const PropertyAnswer therm = Run("cricondentherm");
    const PropertyAnswer bar = Run("cricondenbar");
    ASSERT_EQ(therm.code, 0) << therm.result << Message();
    ASSERT_EQ(bar.code, 0) << bar.result << Message();
    const std::vector<double> t = Numbers(therm.result), b = Numbers(bar.result);
    ASSERT_EQ(t.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    // Pressure first in both: the cricondenbar has the higher pressure, the
    // cricondentherm the higher temperature.
    EXPECT_GE(b[0], t[0]);
    EXPECT_GE(t[1], b[1]);

    // The traced envelope through the export itself.
    std::vector<double> pressures{101.325};
    // Gives 101 pressures: 101.325 and then 1000 to 100000 kPa in steps of 1000.
    for (int i = 1; i <= 100; ++i) pressures.push_back(1000.0 * i);
    double tMax = -1.0, pMax = -1.0;
    // Each beta traces one branch of the envelope, and either branch may hold an extreme, so the
    // maxima run over both.
    for (double beta : {1.0, 0.0}) {
        long width = 5, rows = 1000, code = 0;
        const long count = static_cast<long>(pressures.size());
        // The points are stored row by row, five numbers to a row, with the pressure in column 1
        // and the temperature in column 2. The zero fill makes rows the trace leaves alone
        // harmless to a maximum.
        std::vector<double> points(static_cast<size_t>(rows * width), 0.0);
        TovEnvelop(&pkg, &feed, &count, pressures.data(), &beta, &width, &rows, points.data(), &code);
        // One branch may fail without ending the test. If both fail, the maxima stay at -1 and the
        // comparisons below cannot hold, so the test does not pass on an empty trace.
        if (code < 0) continue;
        for (long r = 0; r < rows; ++r) {
            tMax = std::max(tMax, points[static_cast<size_t>(r * width + 2)]);
            pMax = std::max(pMax, points[static_cast<size_t>(r * width + 1)]);
        }
    }
    EXPECT_NEAR(t[1], tMax, 1e-6 * tMax);
    EXPECT_NEAR(b[0], pMax, 1e-6 * pMax);
}

// The envelope flash starts its trace at the feed's pressure; the two
// commands must not: a natural gas fed above the pressure of its
// cricondentherm would otherwise get a dew point for it.
TEST_F(HostSpecial, CricondenValuesDoNotDependOnTheFeedPressure)
{
    const std::vector<const char*> gas = {"Methane", "Ethane", "Propane", "n-Butane", "Carbon Dioxide", "Nitrogen"};
    const std::vector<double> z = {0.85, 0.07, 0.04, 0.02, 0.01, 0.01};
    Start(gas, z, 101.325, 300.0);
    std::vector<double> therm, bar;
    // The first pressure supplies the reference pair, and the same feed at the three higher
    // pressures must reproduce it.
    for (double P : {101.325, 5000.0, 8000.0, 8500.0}) {
        SCOPED_TRACE(P);
        Define(P, 300.0);
        const PropertyAnswer t = Run("cricondentherm");
        const PropertyAnswer b = Run("cricondenbar");
        ASSERT_EQ(t.code, 0) << t.result << Message();
        ASSERT_EQ(b.code, 0) << b.result << Message();
        const std::vector<double> tv = Numbers(t.result), bv = Numbers(b.result);
        ASSERT_EQ(tv.size(), 2u);
        ASSERT_EQ(bv.size(), 2u);
        // True in the first round alone; after that the stored pairs stay fixed, so small
        // differences cannot add up from one round to the next.
        if (therm.empty()) {
            therm = tv;
            bar = bv;
        }
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(tv[k], therm[k], 1e-6 * therm[k]) << t.result;
            EXPECT_NEAR(bv[k], bar[k], 1e-6 * bar[k]) << b.result;
        }
        // The feed keeps the state the host gave it.
        long ids[2] = {-1, -2}, n = 2, unitSet = 0, code = 0;
        double state[2] = {0.0, 0.0};
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &n, ids, state, &unitSet, &code);
        // Exact equality is meant: the feed must hold the very numbers the host gave, not values a
        // calculation has come close to.
        EXPECT_EQ(state[0], P);
        EXPECT_EQ(state[1], 300.0);
    }
    // The cricondentherm is the hottest point of the envelope: hotter than
    // the dew point at any one pressure, and at a lower pressure than the
    // cricondenbar.
    const PropertyAnswer dew = Run("dewpoint 8000");
    ASSERT_EQ(dew.code, 0) << dew.result;
    // The margin of 1 K keeps a dew point that merely lies near the maximum from passing as the
    // cricondentherm.
    EXPECT_GT(therm[1], std::atof(dew.result.c_str()) + 1.0);
    EXPECT_LT(therm[0], bar[0]);
    EXPECT_GT(therm[1], bar[1]);
}

// The line of a pure compound ends at its critical point, which is both
// extremes; no trace of it reaches a higher temperature or pressure.
TEST_F(HostSpecial, CricondenValuesOfAPureCompoundAreItsCriticalPoint)
{
    Start({"Propane"}, {1.0}, 3000.0, 300.0);
    const PropertyAnswer therm = Run("cricondentherm");
    const PropertyAnswer bar = Run("cricondenbar");
    ASSERT_EQ(therm.code, 0) << therm.result;
    ASSERT_EQ(bar.code, 0) << bar.result;
    // Compared as text, since both commands must give the same pair of numbers to the last digit.
    EXPECT_EQ(therm.result, bar.result);
    const std::vector<double> t = Numbers(therm.result);
    ASSERT_EQ(t.size(), 2u);
    // The tolerances, 0.5 K and one percent of the pressure, leave room for a difference between
    // the calculated critical point and the constants in the compound data.
    EXPECT_NEAR(t[1], CompoundValue(0, "CriticalTemperature"), 0.5);
    EXPECT_NEAR(t[0], CompoundValue(0, "CriticalPressure"), 0.01 * t[0]);
}

TEST_F(HostSpecial, PropertyTableRowsAndRefusals)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5});
    const PropertyAnswer table =
        Run("propertytable PRESSURE TEMPERATURE ENTHALPY END VAPOR LIST 100 200 END 300 400 END DEFAULT TABLE 2 X");
    ASSERT_EQ(table.code, 0) << table.result;
    EXPECT_EQ(table.status, "OK");
    const std::vector<double> v = Numbers(table.result);
    // Four flashes with six columns each: the two independent variables, the enthalpy and three
    // phase fractions.
    ASSERT_EQ(v.size(), 4u * 6u) << table.result;
    // The second variable runs fastest: both temperatures at 100 kPa come first, then both at 200
    // kPa.
    const double rows[4][2] = {{100, 300}, {100, 400}, {200, 300}, {200, 400}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_DOUBLE_EQ(v[r * 6], rows[r][0]);
        EXPECT_DOUBLE_EQ(v[r * 6 + 1], rows[r][1]);
        EXPECT_NEAR(v[r * 6 + 3] + v[r * 6 + 4] + v[r * 6 + 5], 1.0, 1e-4) << r;
    }
    // Each value in " %12.5e ": 14 characters.
    EXPECT_EQ(table.result.size(), 24u * 14u);
    // 100 prints as "1.00000e+02", 11 characters padded to 12, with a space on either side. The
    // exponent has two digits here, unlike the three of the bubblepoint answer.
    EXPECT_EQ(table.result.substr(0, 14), std::string("  1.00000e+02 "));

    // The independent variables in the other order select the same PT flash.
    const PropertyAnswer swapped =
        Run("propertytable TEMPERATURE PRESSURE ENTHALPY END VAPOR LIST 300 400 END 100 200 END DEFAULT TABLE 2 X");
    ASSERT_EQ(swapped.code, 0) << swapped.result;
    const std::vector<double> s = Numbers(swapped.result);
    // With temperature as the first variable, the first row is 300 K and 100 kPa, the same state
    // as the first row of the other table, so column 2 holds the same enthalpy.
    ASSERT_EQ(s.size(), 24u);
    EXPECT_NEAR(s[2], v[2], 1e-6 * std::fabs(v[2]) + 1e-9);  // 300 K, 100 kPa in both

    // The first three rows have a property or a pair of variables that the table cannot use. The
    // others have a format that does not print exactly one number: %s expects a string, %n writes
    // through a pointer, %e%e wants two values, %*e takes its width from another argument, and
    // 12.5 converts nothing.
    const struct {
        const char* command;
        const char* result;
    } refused[] = {
        {"propertytable PRESSURE TEMPERATURE DENSITY END VAPOR LIST 100 END 300 END DEFAULT TABLE 2 X",
         "Error calculating the Property Table (Try/Catch)"},
        {"propertytable PRESSURE ENTHALPY2 END VAPOR LIST 100 END 300 END DEFAULT TABLE 2 X",
         "Error calculating the Property Table (Try/Catch)"},
        {"propertytable VOLUME TEMPERATURE END VAPOR LIST 100 END 300 END DEFAULT TABLE 2 X",
         "Error calculating the Property Table (Try/Catch)"},
        {"propertytable PRESSURE TEMPERATURE END VAPOR LIST 100 END 300 END %s TABLE 2 X", "Invalid number format"},
        {"propertytable PRESSURE TEMPERATURE END VAPOR LIST 100 END 300 END %n TABLE 2 X", "Invalid number format"},
        {"propertytable PRESSURE TEMPERATURE END VAPOR LIST 100 END 300 END %e%e TABLE 2 X", "Invalid number format"},
        {"propertytable PRESSURE TEMPERATURE END VAPOR LIST 100 END 300 END %*e TABLE 2 X", "Invalid number format"},
        {"propertytable PRESSURE TEMPERATURE END VAPOR LIST 100 END 300 END 12.5 TABLE 2 X", "Invalid number format"},
    };
    for (const auto& row : refused) {
        const PropertyAnswer a = Run(row.command);
        EXPECT_EQ(a.result, row.result) << row.command;
        EXPECT_EQ(a.status, "Error") << row.command;
        EXPECT_EQ(a.code, TOV_E_FAIL) << row.command;
    }
    // A huge width is cut, never overflowing anything.
    const PropertyAnswer wide = Run("propertytable PRESSURE TEMPERATURE END VAPOR LIST 100 END 300 END "
                            "%999999999.999999f TABLE 2 X",
                            100000);
    ASSERT_EQ(wide.code, 0) << wide.result;
    // Five values, the two variables and three fractions, at no more than 64 characters each.
    EXPECT_LE(wide.result.size(), 5u * 64u);
}

TEST_F(HostSpecial, PropertyTableGridWithOneValueAndVapourFractionPairs)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5});
    const PropertyAnswer grid = Run("propertytable PRESSURE TEMPERATURE MASSDENSITY END VAPOR GRID 500 900 1 300 400 3 "
                            "DEFAULT TABLE 2 X");
    ASSERT_EQ(grid.code, 0) << grid.result;
    const std::vector<double> g = Numbers(grid.result);
    // A grid is given as first value, last value and number of values. "500 900 1" gives 500 alone
    // and "300 400 3" gives 300, 350 and 400, so there are three rows of six columns.
    ASSERT_EQ(g.size(), 3u * 6u);
    for (int r = 0; r < 3; ++r) EXPECT_DOUBLE_EQ(g[r * 6], 500.0);
    // Index 7 is row 1, column 1: the middle temperature, halfway between 300 and 400.
    EXPECT_NEAR(g[7], 350.0, 1e-9);
    // PRESSURE VF: the second values are the vapour fraction given to the PV flash.
    const PropertyAnswer pv = Run("propertytable PRESSURE VF TEMPERATURE END FEED LIST 101.325 END 0.25 0.75 END DEFAULT "
                          "TABLE 2 X");
    ASSERT_EQ(pv.code, 0) << pv.result;
    const std::vector<double> p = Numbers(pv.result);
    // The columns are pressure, given vapour fraction, temperature and three phase fractions.
    // Indices 3 and 9 are therefore the calculated vapour fractions of the two rows, which must
    // return the 0.25 and 0.75 asked for.
    ASSERT_EQ(p.size(), 2u * 6u) << pv.result;
    EXPECT_NEAR(p[3], 0.25, 1e-5);
    EXPECT_NEAR(p[9], 0.75, 1e-5);
    const PropertyAnswer vp = Run("propertytable VF PRESSURE TEMPERATURE END FEED LIST 0.25 END 101.325 END DEFAULT "
                          "TABLE 2 X");
    ASSERT_EQ(vp.code, 0) << vp.result;
    const std::vector<double> q = Numbers(vp.result);
    // The variables in the other order must select the same flash. The temperature stays in column
    // 2, after both of them.
    ASSERT_EQ(q.size(), 6u);
    EXPECT_NEAR(q[2], p[2], 1e-6 * p[2]);  // the same flash temperature
}

long gStopAt = 0;  // code of the message the callback answers 1 to
// Counts across runs, so a test sets it to zero before the run it wants to measure.
long gMessages = 0;
// The library takes a plain function pointer, which cannot carry state, so the test steers and
// watches the callback through the two globals. Returning 1 asks for a stop and 0 lets the table
// go on.
long StoppingCallback(long* code)
{
    ++gMessages;
    return *code == gStopAt ? 1 : 0;
}

TEST_F(HostSpecial, PropertyTableStopsOnTheHostsRequest)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5});
    long code = 0;
    // A stop at message 10 comes before any row exists, so the command fails, and result and
    // status both hold the reason.
    gStopAt = 10;
    TovSetCallback(&StoppingCallback, &code);
    const PropertyAnswer none = Run("propertytable PRESSURE TEMPERATURE END VAPOR LIST 100 END 300 END DEFAULT TABLE 2 X");
    EXPECT_EQ(none.result, "User stopped calculations in Property Table.");
    EXPECT_EQ(none.status, "User stopped calculations in Property Table.");
    EXPECT_EQ(none.code, TOV_E_FAIL);

    // The grid has 15 times 10, so 150 flashes, and message 11 stops it at flash 100. The rows
    // finished by then are kept and the code is 0, so the status alone tells the host that the
    // table is incomplete.
    gStopAt = 11;
    const PropertyAnswer part = Run("propertytable PRESSURE TEMPERATURE END VAPOR GRID 100 200 15 300 400 10 DEFAULT TABLE 2 X",
                            20000);
    EXPECT_EQ(part.status, "User stopped calculations in Property Table.");
    EXPECT_EQ(part.code, 0);
    EXPECT_EQ(Numbers(part.result).size(), 100u * 5u);  // P, T, three fractions up to flash 100

    // No message of this run has code 99, so nothing stops it. Its 4 flashes do not reach the
    // hundredth, where the run before was stopped, which leaves the two messages at the ends.
    gStopAt = 99;
    gMessages = 0;
    const PropertyAnswer all = Run("propertytable PRESSURE TEMPERATURE END VAPOR GRID 100 200 2 300 400 2 DEFAULT TABLE 2 X");
    EXPECT_EQ(all.status, "OK");
    EXPECT_EQ(gMessages, 2);  // start and finish
    // The callback is set without naming a package, so it has to be removed here or it would stay
    // in place for later calculations.
    TovSetCallback(nullptr, &code);
}

TEST_F(HostSpecial, FlashSettingsClauseAndObjectTableLastOnlyTheCall)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5});
    // The list mixes commands that work, lack arguments, are unknown or fail while their settings
    // are read. Whichever way a command ends, the number of objects must return to this value.
    const long before = ObjectCount();
    for (const char* command : {"cetanenumber FLASHSETTINGS 1 17 2", "bubblepoint 101.325 flashsettings 1 19 0.5",
                                "nosuchcommand", "", "bubblepoint", "propertytable DENSITY", "hydrate3phasereg",
                                "bubblepoint FLASHSETTINGS x"}) {
        Run(command);
        EXPECT_EQ(ObjectCount(), before) << command;
    }
    const PropertyAnswer clause = Run("bubblepoint 101.325 FLASHSETTINGS 1 17 2");
    // The clause is the number of settings followed by a pair for each: "1 17 2" gives setting 17
    // the value 2. The plain command runs after it and must give the same text.
    EXPECT_EQ(clause.result, Run("bubblepoint 101.325").result);
    // A clause cut short cannot be read; a word that is no number is named.
    const PropertyAnswer broken = Run("bubblepoint 101.325 FLASHSETTINGS");
    // When the clause cannot be read, the result stays empty and the reason is in the message,
    // unlike an unknown command, which is named in the result.
    EXPECT_EQ(broken.result, "");
    EXPECT_EQ(broken.status, "Error");
    EXPECT_EQ(Message(), "Cannot interpret flash settings input data");
    const PropertyAnswer word = Run("bubblepoint 101.325 FLASHSETTINGS two");
    EXPECT_EQ(word.status, "Error");
    EXPECT_EQ(Message(), "flash settings count two is not a number");
}

TEST_F(HostSpecial, PropIsSupportedStopsAtARepeatedWord)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5});
    // The second B ends the list, so C gets no answer: two letters and two "OK" for the words A
    // and B.
    const PropertyAnswer a = Run("propissupported A B B C");
    EXPECT_EQ(a.result, "NN");
    EXPECT_EQ(a.status, "OKOK");
    // One letter and one "OK" for each word, in the order of the words. An unknown name is
    // answered with N and is no error.
    const PropertyAnswer known = Run("propissupported MolecularWeight NoSuchName");
    EXPECT_EQ(known.result, "DN");
    EXPECT_EQ(known.status, "OKOK");
}

TEST_F(HostSpecial, ResultAndStatusAreCutToTheBuffers)
{
    Start({"Propane", "n-Butane"}, {0.5, 0.5});
    const PropertyAnswer full = Run("bubblepoint 101.325");
    // Size 8 keeps seven characters and the zero. Size 3 is exactly enough for "OK" and its zero,
    // so the status comes back whole.
    const PropertyAnswer cut = Run("bubblepoint 101.325", 8, 3);
    EXPECT_EQ(cut.result, full.result.substr(0, 7));
    EXPECT_EQ(cut.status, "OK");
    // A failure is cut by the same rule: "Command ..." in 4 characters becomes "Com", and "Error"
    // in 2 becomes "E".
    const PropertyAnswer tiny = Run("nosuchcommand", 4, 2);
    EXPECT_EQ(tiny.result, "Com");
    EXPECT_EQ(tiny.status, "E");
    // A negative size is refused as an invalid argument and not taken as a very short buffer.
    long negative = -1, size = 8, code = 0;
    char result[8] = {}, status[8] = {};
    TovSpecialProperties(&pkg, &feed, "bubblepoint 101.325", &negative, &size, result, status, &code);
    EXPECT_EQ(code, TOV_E_INVALIDARG);
    // The other string mode is set inside a child process, so it does not carry over to the tests
    // that run after this one.
    hosttest::InChildProcess([&] {
        hosttest::UseStringMode(1);
        // In this mode a text starts with its length: hexadecimal 13 is 19, the characters of
        // "bubblepoint 101.325". The literal is split because the b that follows would otherwise
        // be read as another hexadecimal digit.
        const char command[] = "\x13" "bubblepoint 101.325";
        // A result size of 6 holds the length byte and five characters, with no terminating zero.
        // The status size of 8 is more than the length byte and "OK" need.
        long rs = 6, ss = 8, c = 0;
        char r[8] = {}, s[8] = {};
        TovSpecialProperties(&pkg, &feed, command, &rs, &ss, r, s, &c);
        EXPECT_EQ(c, TOV_S_TEXT_CUT);  // the result did not fit
        // The length byte counts the characters kept, 5, and not the length of the whole answer.
        EXPECT_EQ(static_cast<unsigned char>(r[0]), 5u);
        EXPECT_EQ(std::string(r + 1, 5), full.result.substr(0, 5));
        EXPECT_EQ(static_cast<unsigned char>(s[0]), 2u);
        EXPECT_EQ(std::string(s + 1, 2), "OK");
    });
}

}  // namespace
