// The dispatcher's frame seen through the probe flash: the flash-settings
// clause holds for one call, and the working objects and the process-wide
// settings come back on every path, also when a command throws; the number
// and value formats; the refractive-index coefficient rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interface/FlashEntryTestSupport.h"
#include "interface/exports/ExportFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/special/PropertyTableSpec.h"
#include "interface/special/RefractiveIndex.h"
#include "interface/special/SpecialCommandFrame.h"
#include "properties/framework/FlashProcessOptions.h"
#include "tovpkg.h"

namespace {

using flashentrytest::FlashEntryTest;

// Adds to the flash entry fixture a way to run one command text and a count of the package's
// objects, which shows whether a command left working objects behind.
class SpecialFrame : public FlashEntryTest {
protected:
    long Run(const std::string& command)
    {
        // Both texts start with a known word, so a test can tell a command that wrote nothing from
        // one that wrote an empty answer.
        result = "untouched";
        status = "untouched";
        return TheAPIInstance().TovSpecialProperties(pkg, feed, command, result, status, message);
    }
    long Objects()
    {
        // Starting from -1 keeps a count that was never filled in from passing as a real one, and
        // the separate text leaves the fixture's message as the command set it.
        long count = -1;
        std::string scratch;
        tov::TovObjectGetCount(pkg, &count, scratch);
        return count;
    }
    std::string result, status;
};

// The clause is a count followed by that many pairs of setting number and value. "2 17 2 19 0.4"
// therefore sets stabTest, number 17, to 2 and the damping factor, number 19, to 0.4.
TEST_F(SpecialFrame, ClauseSettingsHoldForTheCallOnly)
{
    // The settings are process-wide, so the test compares with the values found at the start and
    // assumes no defaults.
    const long stabTest = FlashOptions().stabTest;
    const double damping = FlashOptions().dampingFactor;
    // Bubble temperature runs on the probe, which sees the settings of the call.
    Run("bubblepoint 1500 FLASHSETTINGS 2 17 2 19 0.4");
    // The probe records what the flash saw while the command ran. The settings read afterwards are
    // already restored and could not show that the clause took effect.
    EXPECT_EQ(probe->seenStabTest, 2);
    EXPECT_EQ(probe->seenDamping, 0.4);
    EXPECT_EQ(FlashOptions().stabTest, stabTest);
    EXPECT_EQ(FlashOptions().dampingFactor, damping);
    EXPECT_EQ(TheAPIInstance().flashOptionList.count, 0);

    // Words after the clause still belong to the command.
    Run("bubblepoint FLASHSETTINGS 1 17 3 1500");
    // With a count of 1 the clause takes 17 and 3 and stops, which leaves 1500 to the command as
    // its pressure.
    EXPECT_EQ(probe->seenStabTest, 3);
    EXPECT_EQ(status, "OK") << result;
    Run("bubblepoint 1500");
    EXPECT_EQ(probe->seenStabTest, stabTest);

    // The command fails for want of its own words, and the setting must come back on this path
    // too.
    EXPECT_EQ(Run("whitsongamma FLASHSETTINGS 1 17 2"), TOV_E_FAIL);
    EXPECT_EQ(FlashOptions().stabTest, stabTest);
}

// The rows fail at different points: inside the command, at the keyword lookup, and while the
// clause is read. The last row announces 99999 settings and is refused for passing the ceiling of
// 64.
TEST_F(SpecialFrame, EveryPathRestoresObjectsAndSettings)
{
    const long stabTest = FlashOptions().stabTest;
    const double damping = FlashOptions().dampingFactor;
    // Taken before the first command, so a working object left behind by one row also shows in the
    // rows after it.
    const long objects = Objects();
    const struct {
        const char* command;
        const char* result;
    } rows[] = {
        // The table throws on the unknown word inside the command.
        {"propertytable PRESSURE DENSITY END VAPOR LIST 1 END 2 END DEFAULT TABLE 2 X FLASHSETTINGS 2 17 5 19 0.7",
         "Error calculating the Property Table (Try/Catch)"},
        {"nosuch FLASHSETTINGS 1 19 0.2", "Command \"nosuch\" was not found."},
        // The clause needs its leading blank; without one the word is the command.
        {"FLASHSETTINGS 1 17 4", "Command \"FLASHSETTINGS\" was not found."},
        {" FLASHSETTINGS 1 17 4", "Error processing command:  FLASHSETTINGS 1 17 4"},
        {"bubblepoint 1 FLASHSETTINGS 99999 17 4", "flash settings count 99999 is above the ceiling 64"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Run(row.command), TOV_E_FAIL) << row.command;
        EXPECT_EQ(result, row.result) << row.command;
        EXPECT_EQ(status, "Error") << row.command;
        EXPECT_EQ(Objects(), objects) << row.command;
        EXPECT_EQ(FlashOptions().stabTest, stabTest) << row.command;
        EXPECT_EQ(FlashOptions().dampingFactor, damping) << row.command;
        EXPECT_EQ(TheAPIInstance().flashOptionList.count, 0) << row.command;
    }
}

// A command may succeed without giving an answer: the code is 0 and both texts keep what the
// caller had in them.
TEST_F(SpecialFrame, AcceptedCommandLeavesTheAnswerAndGivesTheEngineCode)
{
    EXPECT_EQ(Run("hydrate3phasereg"), 0);
    EXPECT_EQ(result, "untouched");
    EXPECT_EQ(status, "untouched");
    // A feed that names no object: the engine query's failure is the code.
    feed = 9999;
    EXPECT_LT(Run("hydrate3phasereggamma"), 0);
    EXPECT_EQ(result, "untouched");
}

// Kinds 7 and 9 run on identical inputs and must agree in code, texts and value. The comparison is
// between the two runs, so no reference pressure is needed.
TEST_F(SpecialFrame, AnyOtherKindIsTheDewPressure)
{
    std::string dew, dewStatus, other, otherStatus;
    double out7 = 0.0, out9 = 0.0;
    const long objects[4] = {vapour, liquid, liquid, liquid};
    CAPIInstance& api = TheAPIInstance();
    const long code7 = api.KYRBubblePointOrDewPoint(pkg, feed, dew, dewStatus, objects, nullptr, 7, 250.0, &out7, message);
    const long code9 = api.KYRBubblePointOrDewPoint(pkg, feed, other, otherStatus, objects, nullptr, 9, 250.0, &out9,
                                                    message);
    EXPECT_EQ(code9, code7);
    EXPECT_EQ(other, dew);
    EXPECT_EQ(otherStatus, dewStatus);
    EXPECT_EQ(out9, out7);
}

// The exponent has at least three digits on any platform, where the standard printf may write two.
// The width is a minimum: -12321 needs 22 characters and is not cut to 21, while 101.325 needs 21
// and gets three blanks at width 24. A negative width or precision counts as 0.
TEST(SpecialNumberFormat, ThreeDigitExponentAndClampedWidth)
{
    const struct {
        double value;
        long width, precision;
        const char* text;
    } rows[] = {
        {-12321.0, 21, 14, "-1.23210000000000e+004"},
        {101.325, 21, 14, "1.01325000000000e+002"},
        {101.325, 24, 14, "   1.01325000000000e+002"},
        {1e-300, 0, 2, "1.00e-300"},
        {0.5, -5, -3, "5e-001"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(tov::special::FormatNumber(row.value, row.width, row.precision), row.text) << row.text;
    // Requests far beyond the limit give a text of exactly 64 characters.
    EXPECT_EQ(tov::special::FormatNumber(1.0, 1000000000L, 1000000000L).size(), 64u);
}

// A format may have plain text around one e, f or g conversion with flags, width and precision. A
// second percent sign is refused even as "%%", and so are a star, a length letter and a point
// without digits, since the text is applied to one double and nothing else.
TEST(SpecialValueFormat, OnlyOneFloatingConversionIsAccepted)
{
    const struct {
        const char* format;
        bool accepted;
        const char* one;
    } rows[] = {
        {" %12.5e ", true, "  1.00000e+00 "},
        {"[%-8.2f]", true, "[1.00    ]"},
        {"%G", true, "1"},
        {"%+#010.3E x", true, "+1.000E+00 x"},
        {"%s", false, ""},
        {"%n", false, ""},
        {"%d", false, ""},
        {"%e%e", false, ""},
        {"%e %%", false, ""},
        {"%*e", false, ""},
        {"%.e", false, ""},
        {"12.5", false, ""},
        {"%ld", false, ""},
    };
    for (const auto& row : rows) {
        PropertyValueFormat format;
        EXPECT_EQ(format.Parse(row.format), row.accepted) << row.format;
        // After a refused format, formatting gives an empty text, so the rows with false expect
        // "".
        EXPECT_EQ(format.Format(1.0), row.one) << row.format;
    }
    PropertyValueFormat wide;
    ASSERT_TRUE(wide.Parse("%999999.99999f"));
    // A huge width is accepted by the parser and limited in the output.
    EXPECT_EQ(wide.Format(1.0).size(), 64u);
}

// The two independent variables choose the flash kind. Pressure with temperature gives 0 in either
// order, and -1 marks the pairs for which no kind exists.
TEST(SpecialValueFormat, TableWordsAndIndependentPairs)
{
    const struct {
        const char* first;
        const char* second;
        long kind;
    } pairs[] = {
        {"PRESSURE", "TEMPERATURE", 0}, {"TEMPERATURE", "PRESSURE", 0}, {"VF", "PRESSURE", 1},
        {"PRESSURE", "ENTHALPY", 4},    {"VF", "TEMPERATURE", 5},       {"ENTHALPY", "TEMPERATURE", 16},
        {"ENTROPY", "PRESSURE", 9},     {"VOLUME", "PRESSURE", -1},     {"PRESSURE", "PRESSURE", -1},
    };
    for (const auto& row : pairs) {
        PropertyTableSpec spec;
        spec.AddName(row.first);
        spec.AddName(row.second);
        spec.Validate();
        // Validation accepts these pairs, so the throw must come from asking for the flash kind.
        if (row.kind < 0) EXPECT_THROW(spec.FlashKind(), std::exception) << row.first;
        else EXPECT_EQ(spec.FlashKind(), row.kind) << row.first << " " << row.second;
    }
    PropertyTableSpec spec;
    for (const char* w : {"PRESSURE", "VF", "ENTHALPY", "KINEMATICVISCOSITY"}) spec.AddName(w);
    spec.Validate();
    // Four names leave three ids, because the vapour fraction is noted in hasVF.
    EXPECT_EQ(spec.hasVF, 1);
    EXPECT_EQ(spec.ids, (std::vector<long>{-1, 8, 52}));
    EXPECT_EQ(spec.idCopy, spec.ids);
    PropertyTableSpec bad;
    bad.AddName("DENSITY");
    // A single dependent property without independent variables is refused earlier, by the
    // validation itself.
    EXPECT_THROW(bad.Validate(), std::exception);
}

TEST(SpecialRefractiveIndex, TheRowChangesAboveThreeHundred)
{
    const double tb = 1100.0, sg = 0.85;
    const double light = 0.02266 * std::exp(0.0003905 * tb + 2.468 * sg - 0.0005704 * tb * sg) * std::pow(tb, 0.0572) *
                         std::pow(sg, -0.72);
    const double heavy = 0.02341 * std::exp(0.0006464 * tb + 5.144 * sg - 0.0003289 * tb * sg) * std::pow(tb, -0.407) *
                         std::pow(sg, -3.333);
    EXPECT_NEAR(tov::special::RefractiveIndexParameter(tb, 300.0, sg), light, 1e-12 * light);
    EXPECT_NEAR(tov::special::RefractiveIndexParameter(tb, 300.0000001, sg), heavy, 1e-12 * heavy);
    // A plausible oil index: n between 1.4 and 1.6.
    const double n = std::sqrt((1.0 + 2.0 * light) / (1.0 - light));
    EXPECT_GT(n, 1.4);
    EXPECT_LT(n, 1.6);
}

}  // namespace
