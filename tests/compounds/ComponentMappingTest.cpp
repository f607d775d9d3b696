/*
 * Checks how a component mapping section is read into a TOVPureComponent and how an alternate
 * mapping is merged into a record that already has one. Small helpers put each text behind a
 * WordReader, and the tests compare the resulting tables, sources and messages. A read appends
 * what it finds and passes over words it does not know, while a merge adds only missing names and
 * throws KYRException on a conflict or an unknown word. The texts begin inside the section,
 * without its opening word, and reach up to EndComponentMapping or the end of the input.
 */
#include "compounds/ComponentMapping.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "foundation/KYRException.h"
#include "foundation/Logger.h"
#include "foundation/WordReader.h"
#include "support/TempLogFolder.h"

namespace {

// Names come back in index order with repeats kept, so comparing the vectors also checks order and
// duplicates.
std::vector<std::string> DoubleNames(const TOVPureComponent& c)
{
    std::vector<std::string> names;
    for (int i = 0; i < c.DoubleCount(); ++i) names.push_back(c.DoublePropertyAt(i).name);
    return names;
}

std::vector<std::string> StringNames(const TOVPureComponent& c)
{
    std::vector<std::string> names;
    for (int i = 0; i < c.StringCount(); ++i) names.push_back(c.StringPropertyAt(i).name);
    return names;
}

// Reads into a record that may already hold data, so calling it twice appends. The reader is
// local, so text after the end of the section cannot be looked at by the caller.
void Read(TOVPureComponent& c, const std::string& text, Logger* logger = nullptr)
{
    std::istringstream in(text);
    WordReader reader(in, nullptr);
    c.ReadComponentMapping(reader, logger);
}

// Lets exceptions through; MergeError is the wrapper that turns them into text.
void Merge(TOVPureComponent& main, const std::string& text)
{
    std::istringstream in(text);
    WordReader reader(in, nullptr);
    MergeAlternateComponentMapping(main, reader);
}

// The message Merge throws; "" when it does not throw.
std::string MergeError(TOVPureComponent& main, const std::string& text)
{
    // Only KYRException becomes a message. Another exception type escapes and fails the test
    // instead of looking like a refused merge.
    try {
        Merge(main, text);
    } catch (const KYRException& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(ComponentMappingRead, DoubleListGivesMissingDoublesAndNoDataSource)
{
    std::istringstream in("BeginDoubleVariable MinT MaxT EndDoubleVariable EndComponentMapping");
    WordReader reader(in, nullptr);
    const TOVPureComponent c(reader);
    ASSERT_EQ(DoubleNames(c), (std::vector<std::string>{"MinT", "MaxT"}));
    // A mapping lists names only, so each new double holds the missing value -12321 and the source
    // "Unknown" until a value is stored.
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(c.DoublePropertyAt(i).value, -12321.0);
        EXPECT_EQ(c.DoublePropertyAt(i).source, "Unknown");
    }
    EXPECT_EQ(c.GetDataSource(), "");
    EXPECT_EQ(c.StringCount(), 0);
    EXPECT_EQ(c.TableCapacity(kDoubleVariableTable), 100);
}

TEST(ComponentMappingRead, FullSectionFillsEveryTableAndLeavesTheRestInTheReader)
{
    // ComponentType occurs twice on purpose, as a keyword with the value Solid and as a name
    // inside the double list. The words in braces are a comment that must not reach the record.
    std::istringstream in(
        "DataSource KYRPure AlternateDataSource dechemaVI { viscosity data } ComponentType Solid\n"
        "BeginStringVariable Name Formula CASN EndStringVariable\n"
        "BeginLongVariable IdentificationNumber EndLongVariable\n"
        "BeginDoubleVariable ComponentType MolecularWeight EndDoubleVariable\n"
        "BeginStructureVariable Groups EndStructureVariable\n"
        "DataSource Other\n"
        "EndComponentMapping BeginProperty");
    WordReader reader(in, nullptr);
    TOVPureComponent c(reader);
    EXPECT_EQ(c.GetDataSource(), "Other");  // a later value replaces an earlier one
    EXPECT_EQ(c.GetAlternateDataSource(), "dechemaVI");
    EXPECT_EQ(c.GetComponentType(), "Solid");
    EXPECT_EQ(StringNames(c), (std::vector<std::string>{"Name", "Formula", "CASN"}));
    EXPECT_EQ(c.StringPropertyAt(0).value, "Unknown");
    ASSERT_EQ(c.LongCount(), 1);
    EXPECT_EQ(c.LongPropertyAt(0).name, "IdentificationNumber");
    EXPECT_EQ(c.LongPropertyAt(0).value, -12321);
    EXPECT_EQ(DoubleNames(c), (std::vector<std::string>{"ComponentType", "MolecularWeight"}));
    ASSERT_EQ(c.StructureCount(), 1);
    EXPECT_EQ(c.StructurePropertyAt(0).name, "Groups");
    // Reading has to stop right after EndComponentMapping, because whoever owns the reader goes on
    // with the next section from the same stream.
    EXPECT_EQ(reader.ReadString(), "BeginProperty");
}

TEST(ComponentMappingRead, ComponentTypeInsideADoubleListIsAVariableName)
{
    TOVPureComponent c;
    // The preset value would change if the word inside the list were taken as the keyword, which
    // would then use EndDoubleVariable as its value.
    c.SetComponentType("Kept");
    Read(c, "BeginDoubleVariable ComponentType EndDoubleVariable EndComponentMapping");
    EXPECT_EQ(DoubleNames(c), std::vector<std::string>{"ComponentType"});
    EXPECT_EQ(c.GetComponentType(), "Kept");
}

TEST(ComponentMappingRead, SecondSectionAppendsAndRepeatsNames)
{
    TOVPureComponent c;
    Read(c, "BeginDoubleVariable MinT MaxT EndDoubleVariable EndComponentMapping");
    // A read does not look for duplicates: MinT MaxT followed by MaxT MinP gives four entries.
    // Lookup by name returns the first match, so MaxT is found at index 1 and not at 2.
    Read(c, "BeginDoubleVariable MaxT MinP EndDoubleVariable EndComponentMapping");
    EXPECT_EQ(DoubleNames(c), (std::vector<std::string>{"MinT", "MaxT", "MaxT", "MinP"}));
    EXPECT_EQ(c.GetDoubleIndex("MaxT"), 1);
}

TEST(ComponentMappingRead, InputEndingEarlyKeepsWhatWasRead)
{
    struct Case {
        const char* text;
        std::vector<std::string> doubles;
        const char* dataSource;
    };
    // The input stops inside a list, after trailing blanks, in an unclosed comment, or after a
    // keyword that still waits for its value. None of these may throw or add an empty name, and a
    // DataSource without a value leaves the source empty.
    const std::vector<Case> cases = {
        {"BeginDoubleVariable MinT MaxT", {"MinT", "MaxT"}, ""},
        {"BeginDoubleVariable MinT MaxT   \n", {"MinT", "MaxT"}, ""},
        {"BeginDoubleVariable MinT { open comment", {"MinT"}, ""},
        {"DataSource KYRPure BeginDoubleVariable", {}, "KYRPure"},
        {"DataSource", {}, ""},
        {"DataSource   ", {}, ""},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TOVPureComponent record;
        Read(record, c.text);
        EXPECT_EQ(DoubleNames(record), c.doubles);
        EXPECT_EQ(record.GetDataSource(), c.dataSource);
    }
}

class ComponentMappingLog : public ::testing::Test {
protected:
    // Declared before logger_, since members are built in declaration order and the log folder has
    // to be set up before the logger is fetched.
    tov::test::TempLogFolder logs_;
    Logger* logger_ = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.ComponentMapping");
};

TEST_F(ComponentMappingLog, KeywordInTheWrongCaseIsLoggedWordByWordInAMainMapping)
{
    const std::string text = "datasource KYRPure BeginDoubleVariable MinT EndDoubleVariable EndComponentMapping";
    // The messages about unknown words have info level, so without this mask the log would stay
    // empty.
    SetLoggerLevels(kLogInfo, kOrdinaryLogger);
    TOVPureComponent c;
    Read(c, text, logger_);
    // A main mapping matches keywords by exact case. "datasource" is therefore an unknown word,
    // and so is the KYRPure after it, which gives two messages before BeginDoubleVariable is
    // recognised again.
    EXPECT_EQ(logs_.Read(logger_), "An unknown string was found: datasource \n\nAn unknown string was found: KYRPure \n\n");
    EXPECT_EQ(c.GetDataSource(), "");
    EXPECT_EQ(DoubleNames(c), std::vector<std::string>{"MinT"});

    // The same text is a valid alternate mapping.
    TOVPureComponent main;
    // The merge accepts "datasource" as the keyword and compares its value, so the main record
    // needs the same source for the merge to pass.
    main.SetDataSource("KYRPure");
    EXPECT_EQ(MergeError(main, text), "");
    EXPECT_EQ(DoubleNames(main), std::vector<std::string>{"MinT"});
}

TEST_F(ComponentMappingLog, NothingIsLoggedBelowInfoLevel)
{
    // The levels are separate bits, so enabling debug and warn does not bring in info messages.
    SetLoggerLevels(kLogDebug | kLogWarn, kOrdinaryLogger);
    TOVPureComponent c;
    Read(c, "stray EndComponentMapping", logger_);
    EXPECT_EQ(logs_.Read(logger_), "");
}

TEST(ComponentMappingMerge, DataSourceMustAgreeWithoutRegardToCase)
{
    TOVPureComponent main;
    main.SetDataSource("KYRPure");
    EXPECT_EQ(MergeError(main, "DataSource kyrpure EndComponentMapping"), "");
    EXPECT_EQ(MergeError(main, "DataSource UserDB EndComponentMapping"),
              "The main and alternate pkgs have different Compound 'DataSource'");
}

TEST(ComponentMappingMerge, AlternateDataSourceIsAdoptedWhenEmptyAndMustAgreeOtherwise)
{
    TOVPureComponent main;
    // The empty value is filled from the alternate, and from then on it is the one later merges
    // must agree with. The DECHEMAvi merge passes but leaves the first spelling in place.
    EXPECT_EQ(MergeError(main, "AlternateDataSource dechemaVI EndComponentMapping"), "");
    EXPECT_EQ(main.GetAlternateDataSource(), "dechemaVI");
    EXPECT_EQ(GetPackageAlternateDataSource(main), "dechemaVI");
    EXPECT_EQ(MergeError(main, "ALTERNATEDATASOURCE DECHEMAvi EndComponentMapping"), "");
    EXPECT_EQ(main.GetAlternateDataSource(), "dechemaVI");
    EXPECT_EQ(MergeError(main, "AlternateDataSource other EndComponentMapping"),
              "The main and alternate pkgs have different Compound 'AlternateDataSource'");
}

TEST(ComponentMappingMerge, ComponentTypeMustAgree)
{
    TOVPureComponent main;
    main.SetComponentType("Solid");
    // Case is ignored in the keyword as well as in the value.
    EXPECT_EQ(MergeError(main, "componenttype SOLID EndComponentMapping"), "");
    EXPECT_EQ(MergeError(main, "ComponentType Fluid EndComponentMapping"),
              "The main and alternate pkgs have different 'ComponentType'");
}

TEST(ComponentMappingMerge, OnlyNamesTheMainLacksAreAppended)
{
    TOVPureComponent main;
    Read(main,
         "BeginStringVariable Name EndStringVariable BeginLongVariable IdentificationNumber EndLongVariable "
         "BeginDoubleVariable MinT EndDoubleVariable EndComponentMapping");
    // A real value in MinT shows that the merge leaves an existing entry alone; replacing it would
    // bring back the missing value.
    main.StoreDoubleValue(0, 90.0);
    // The lists mix known and new names and vary the case of the keywords. New names go to the end
    // of their table, so the indices of existing entries do not change.
    EXPECT_EQ(MergeError(main,
                         "BeginStringVariable Name CASN EndStringVariable "
                         "beginlongvariable IdentificationNumber Charge endlongvariable "
                         "BEGINDOUBLEVARIABLE MinT MaxT ENDDOUBLEVARIABLE "
                         "BeginStructureVariable Groups EndStructureVariable endcomponentmapping"),
              "");
    EXPECT_EQ(DoubleNames(main), (std::vector<std::string>{"MinT", "MaxT"}));
    EXPECT_DOUBLE_EQ(main.DoublePropertyAt(0).value, 90.0);
    EXPECT_EQ(StringNames(main), (std::vector<std::string>{"Name", "CASN"}));
    ASSERT_EQ(main.LongCount(), 2);
    EXPECT_EQ(main.LongPropertyAt(1).name, "Charge");
    ASSERT_EQ(main.StructureCount(), 1);
    EXPECT_EQ(main.StructurePropertyAt(0).name, "Groups");
}

TEST(ComponentMappingMerge, UnknownWordsThrowAndKeepWhatWasAppended)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Nothing is rolled back on a throw: Tb was appended before the bad word and stays. In the
    // second case the throw comes at the opener itself, so Name never reaches the string table.
    const std::vector<Case> cases = {
        {"BeginDoubleVariable Tb EndDoubleVariable Bogus EndComponentMapping", "Unknown Keyword Bogus"},
        // Only the string-list opener must be written exactly.
        {"BeginDoubleVariable Tb EndDoubleVariable beginstringvariable Name EndStringVariable",
         "Unknown Keyword beginstringvariable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TOVPureComponent main;
        EXPECT_EQ(MergeError(main, c.text), c.message);
        EXPECT_EQ(DoubleNames(main), std::vector<std::string>{"Tb"});
        EXPECT_EQ(main.StringCount(), 0);
    }
}

TEST(ComponentMappingMerge, EndOfInputEndsTheMerge)
{
    TOVPureComponent main;
    main.SetDataSource("KYRPure");
    EXPECT_EQ(MergeError(main, "BeginDoubleVariable MinT MaxT"), "");
    EXPECT_EQ(DoubleNames(main), (std::vector<std::string>{"MinT", "MaxT"}));
    // With no value after the keyword there is nothing to compare, so this is not a conflict with
    // KYRPure.
    EXPECT_EQ(MergeError(main, "DataSource"), "");
    EXPECT_EQ(MergeError(main, "   \n"), "");
}
