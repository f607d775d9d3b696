/*
 * Checks the text export of a compound record and the two formatters for structure groups and
 * creation info. Complete output strings are compared, so spacing, table order and line breaks are
 * all part of what is fixed here. The export writes a date line and then the string, structure,
 * long and double tables, each as a count followed by its entries with name, value and source. The
 * creation info text is built from a spec unless the spec brings its own.
 */
#include "compounds/CompoundExportText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "support/ScopedEnv.h"

namespace compound_export_text_test {

// Runs the export in UTC at the epoch so the date line is known.
class CompoundExportText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The C library takes the zone from the environment when tzset runs, so the variable has
        // to be set before that call.
        tz_.emplace("TZ", "UTC");
        ::tzset();
    }
    void TearDown() override
    {
        // The override ends before tzset, so that the library rereads the environment without it
        // and later tests do not run on this zone.
        tz_.reset();
        ::tzset();
    }
    static std::string Export(const TOVPureComponent& c)
    {
        std::ostringstream out;
        // Text already in the stream shows that the export appends and brings its own leading line
        // breaks.
        out << "kept";
        ExportCompoundData(c, out, 0);
        return out.str();
    }
    // Starts with the word Export puts in the stream, followed by the date line for time 0.
    static constexpr const char* kHead = "kept\n\n$Export Compound Data : Thu Jan  1 00:00:00 1970\n";
    // Optional so that the override can start in SetUp and end in TearDown, before the fixture
    // itself is destroyed.
    std::optional<tov::test::ScopedEnv> tz_;
};

TEST_F(CompoundExportText, EmptyRecordWritesTheDateAndFourZeroCounts)
{
    // Empty tables still get their count line, and the text ends without a line break.
    const TOVPureComponent c;
    EXPECT_EQ(Export(c), std::string(kHead) +
                             "\n 0 : Number of String Variables"
                             "\n 0 : Number of Structure Variables"
                             "\n 0 : Number of Long Variables"
                             "\n 0 : Number of Double Variables");
}

TEST_F(CompoundExportText, OneStringVariableIsQuotedAndIndented)
{
    TOVPureComponent c;
    c.AppendStringVariable(TOVFSStringVariable("Name", "Methane"));
    EXPECT_EQ(Export(c), std::string(kHead) +
                             "\n 1 : Number of String Variables"
                             "\n     'Name' 'Methane' 'Unknown'"
                             "\n 0 : Number of Structure Variables"
                             "\n 0 : Number of Long Variables"
                             "\n 0 : Number of Double Variables");
}

TEST_F(CompoundExportText, EveryTableIsWrittenWithValuesAndSources)
{
    TOVPureComponent c;
    c.AppendStringVariable(TOVFSStringVariable("Name", "Methane"));
    c.AppendStringVariable(TOVFSStringVariable("CASN", "74-82-8"));
    TOVFSStructureVariable groups("UNIFAC");
    // Each pair is a group number and its count, so {1, 2} is written as 2*Group1 and {15, 1} as
    // plain Group15.
    groups.groups = {{1, 2}, {15, 1}};
    groups.source = "User";
    c.AppendStructureVariable(groups);
    c.AppendLongVariable(TOVFSLongVariable("IdentificationNumber"));
    c.AppendLongVariable(TOVFSLongVariable("ElectricCharge"));
    // Only the second long gets a value; the first shows that a missing number is written as
    // -12321 and not left out.
    c.SetLongValue(1, -2);
    for (const char* name : {"CriticalTemperature", "Small", "Missing"}) c.AppendDoubleVariable(TOVFSDoubleVariable(name));
    c.SetDoubleValue(0, 190.564);
    c.SetDoubleValue(1, 1.25e-7);
    c.SetDoubleSource(0, "DB");

    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.utf8");  // a comma locale, where available, must not show
    const std::string text = Export(c);
    std::setlocale(LC_ALL, saved.c_str());

    EXPECT_EQ(text, std::string(kHead) +
                        "\n 2 : Number of String Variables"
                        "\n     'Name' 'Methane' 'Unknown'"
                        "\n     'CASN' '74-82-8' 'Unknown'"
                        "\n 1 : Number of Structure Variables"
                        "\n     'UNIFAC' '2*Group1 + Group15' 'User'"
                        "\n 2 : Number of Long Variables"
                        "\n     'IdentificationNumber' -12321 'Unknown'"
                        "\n     'ElectricCharge' -2 'Unknown'"
                        "\n 3 : Number of Double Variables"
                        "\n     'CriticalTemperature' 190.564 'DB'"
                        "\n     'Small' 1.25e-07 'Unknown'"
                        "\n     'Missing' -12321 'Unknown'");
}

TEST(CompoundExportTextGroups, GroupListsWriteCountsOtherThanOne)
{
    struct Case {
        std::vector<TOVStructureGroup> groups;
        const char* text;
    };
    // Only a count of exactly 1 is left out. Zero and negative counts are written, and the minus
    // sign does not replace the plus between groups.
    const std::vector<Case> cases = {
        {{}, ""},
        {{{1, 2}, {15, 1}}, "2*Group1 + Group15"},
        {{{7, 1}}, "Group7"},
        {{{3, 0}, {4, -1}}, "0*Group3 + -1*Group4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TOVFSStructureVariable v("S");
        v.groups = c.groups;
        EXPECT_EQ(FormatStructureGroups(v), c.text);
    }
}

TEST(CompoundExportTextCreationInfo, BuiltLineByLine)
{
    struct Case {
        const char* what;
        CompoundCreationSpec spec;
        const char* text;
        // Tells a given text that is empty from a spec with nothing in it, since both produce "".
        bool given;
    };
    // A spec holds texts, integers and doubles in that order. A width of 14 applies once, to the
    // first item written for the doubles: with nothing before it that is the name, so Tb gets 12
    // blanks, otherwise it is the line break, which gets 13. The first CreationInfo text replaces
    // everything else and is returned unchanged, inner line breaks included.
    const std::vector<Case> cases = {
        {"empty", {}, "", false},
        {"texts", {{{"Name", "X"}, {"Formula", "C2H6"}}, {}, {}}, "Name = X\nFormula = C2H6", false},
        {"one double pads its name", {{}, {}, {{"Tb", 300.0}}}, "            Tb = 3.0000000e+02", false},
        {"text then double pads the newline",
         {{{"Name", "X"}}, {}, {{"Tb", 300.0}}},
         "Name = X             \nTb = 3.0000000e+02",
         false},
        {"only the first double is padded",
         {{}, {}, {{"Tb", 300.0}, {"Tc", -1.5e-3}}},
         "            Tb = 3.0000000e+02\nTc = -1.5000000e-03",
         false},
        {"long name is not cut", {{}, {}, {{"NormalBoilingPoint", 1.0}}}, "NormalBoilingPoint = 1.0000000e+00", false},
        {"integers after texts",
         {{{"Name", "X"}}, {{"IdentificationNumber", 12}, {"ElectricCharge", -1}}, {}},
         "Name = X\nIdentificationNumber = 12\nElectricCharge = -1",
         false},
        {"given text wins",
         {{{"Name", "X"}, {"CreationInfo", "from host\n line"}, {"CreationInfo", "second"}}, {{"A", 1}}, {{"B", 2.0}}},
         "from host\n line",
         true},
        {"given empty text", {{{"CreationInfo", ""}}, {}, {}}, "", true},
        {"name differing in case is not the given text", {{{"creationinfo", "x"}}, {}, {}}, "creationinfo = x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CreationInfoText info = BuildCreationInfoText(c.spec);
        EXPECT_EQ(info.text, c.text);
        EXPECT_EQ(info.given, c.given);
    }
}

}  // namespace compound_export_text_test
