// Start-up and the preference calls, driven through the C exports inside
// the test process so that the process-wide results can be read back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "foundation/Logger.h"
#include "foundation/PkgPreferences.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/ThermoCGlobals.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "support/TempFolder.h"
#include "tovpkg.h"

namespace {

// A preference folder of its own per start-up, over the generated data
// beside the library; everything process-wide starts again from load.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        Reset();
        // Comes after Reset, which does not set the log folder itself; without it a LogFolder
        // preference read in one test would stay in force for the next.
        SetLogFolder(savedLogFolder_);
    }

    // Covers state kept in several places, each with its own reset. Tests with a table of cases
    // also call it between rows, because preferences and options otherwise carry over from one
    // start-up to the next.
    static void Reset()
    {
        ResetPreferencesForTesting();
        TheAPIInstance().ResetForTesting();
        ResetFlashOptionsForTesting();
        ResetFlashTypeTables();
        GetPackageProcessDefaults().maxFluidPhases = 3;
        PackageInstanceLimit = 5;
        StringMode = 0;
        LastMessage.clear();
        LastReturnCode = 0;
    }

    // Writes kyr.ini with DBPath at the generated data (unless the lines
    // name their own) and reads it.
    long ReadPreferences(const std::vector<std::string>& lines, bool withDataPath = true)
    {
        // Opening the file empties it, so each call leaves only its own lines even though the
        // folder is shared by the whole test.
        std::ofstream ini(folder_.Path() / "kyr.ini");
        ini << "//test_preferences\n";
        if (withDataPath) ini << "DBPath \"" << TOVDB_LIBRARY_FOLDER << "\"\n";
        for (const std::string& line : lines) ini << line << "\n";
        // Closed before the read below, as lines still in the stream's buffer would be missing
        // from the file.
        ini.close();
        // Starts at -1, so an export that never writes its code cannot pass for a success.
        long code = -1;
        TovLetPkgPreferencePath(folder_.Path().string().c_str(), &code);
        return code;
    }

    static long Initialize()
    {
        long code = -1;
        TovInitializePkg(&code);
        return code;
    }

    tov::test::TempFolder folder_;
    // Taken while the fixture is built, before SetUp or any preference can change the folder.
    std::string savedLogFolder_ = GetLogFolder();
};

TEST_F(StartupTest, StartsOnceOverTheGeneratedData)
{
    ASSERT_EQ(ReadPreferences({}), 0);
    // Set to the other mode first, to show that start-up itself puts it back to 0.
    StringMode = 1;
    ASSERT_EQ(Initialize(), 0) << LastMessage;
    EXPECT_EQ(StringMode, 0);
    EXPECT_EQ(LastMessage, "OK");
    CAPIInstance& api = TheAPIInstance();
    EXPECT_TRUE(api.initialized);
    ASSERT_NE(api.globals, nullptr);
    EXPECT_EQ(api.globals->GlobalCompCount(), 209);
    // The last database in the list is the one selected.
    EXPECT_EQ(api.selectedDatabase, api.globals->DatabaseCount() - 1);
    EXPECT_NE(api.globals->UnitSystem(), nullptr);
    EXPECT_EQ(BackupFlashClass(30000), 30040);  // no table file: the built-in pairs

    // A second start succeeds without loading anything again: the same globals object must still
    // be there, so pointers to it stay valid.
    ThermoCGlobals* first = api.globals;
    EXPECT_EQ(Initialize(), 0);
    EXPECT_EQ(LastMessage, "Package already initialized");
    EXPECT_EQ(api.globals, first);
}

TEST_F(StartupTest, FlashPreferences)
{
    // The slot limit is the phase limit plus three in each row. FlashMaxLiqs 1 gives 2 phases and
    // 5 slots, while 5 is held at 4 phases and 7 slots. Version 385 becomes 1. ORRIN turns version
    // 2 into 1 and ORRIN2 leaves it at 2; both lower clampStart to 45 and raise the package limit
    // to 12. The lower-case word has no effect.
    struct Case {
        std::vector<std::string> lines;
        int version, phaseLimit, slotLimit;
        double clampStart;
        long packageLimit;
    } cases[] = {
        {{}, 0, 3, 6, 145.0, 5},
        {{"FlashVersion 385", "FlashMaxLiqs 5"}, 1, 4, 7, 145.0, 5},
        {{"FlashMaxLiqs 1"}, 0, 2, 5, 145.0, 5},
        // No room for a liquid is no setting: at least one liquid.
        {{"FlashMaxLiqs 0"}, 0, 2, 5, 145.0, 5},
        {{"FlashMaxLiqs -4"}, 0, 2, 5, 145.0, 5},
        {{"FlashVersion 2", "TweakTovPkg ORRIN"}, 1, 3, 6, 45.0, 12},
        {{"FlashVersion 2", "TweakTovPkg ORRIN2"}, 2, 3, 6, 45.0, 12},
        {{"TweakTovPkg orrin"}, 0, 3, 6, 145.0, 5},
    };
    for (const Case& c : cases) {
        // Without this the 45.0 and 12 set by the ORRIN rows would still be there in the last row,
        // which expects 145.0 and 5.
        Reset();
        const std::string label = c.lines.empty() ? "none" : c.lines.back();
        ASSERT_EQ(ReadPreferences(c.lines), 0) << label;
        ASSERT_EQ(Initialize(), 0) << label << ": " << LastMessage;
        const FlashProcessOptions& o = FlashOptions();
        EXPECT_EQ(o.defaultFlashVersion, c.version) << label;
        EXPECT_EQ(o.phaseLimit, c.phaseLimit) << label;
        EXPECT_EQ(o.phaseSlotLimit, c.slotLimit) << label;
        // The limit is held in three places that must agree: the process options, the package
        // defaults and newly made flash settings. MaxLiquids takes the phase limit itself, not one
        // less.
        EXPECT_EQ(GetPackageProcessDefaults().maxFluidPhases, c.phaseLimit) << label;
        EXPECT_EQ(FlashSettings().stability.MaxLiquids, c.phaseLimit) << label;
        EXPECT_EQ(o.clampStart, c.clampStart) << label;
        EXPECT_EQ(PackageInstanceLimit, c.packageLimit) << label;
    }
}

TEST_F(StartupTest, OtherSettingsFromPreferences)
{
    const std::string logFolder = (folder_.Path() / "logs").string();
    ASSERT_EQ(ReadPreferences({"FlashDampingFactor 0.35", "FlashMonitorK 1", "FlashReInitMassBalance 2",
                               "LogFlashIdx -32767", "StabTest 3", "LogFolder \"" + logFolder + "\""}),
              0);
    ASSERT_EQ(Initialize(), 0) << LastMessage;
    const FlashProcessOptions& o = FlashOptions();
    EXPECT_EQ(o.dampingFactor, 0.35);
    EXPECT_EQ(o.monitorK, 1);
    EXPECT_EQ(o.reInitMassBalance, 2);
    // A negative index is carried over as it stands, neither refused nor cut to zero.
    EXPECT_EQ(o.logFlashIndex, -32767);
    EXPECT_EQ(o.stabTest, 3);
    EXPECT_EQ(GetLogFolder(), logFolder);
}

TEST_F(StartupTest, FlashTableFileIsReadFromTheKeyFolder)
{
    // The stream is a temporary, so the file is complete and closed at the end of this statement.
    // The preference below names only the folder; start-up looks for key.txt inside it.
    std::ofstream(folder_.Path() / "key.txt") << "title\n1 1 1 0\nPT NoSuchFlashClass\n";
    ASSERT_EQ(ReadPreferences({"key \"" + folder_.Path().string() + "\""}), 0);
    ASSERT_EQ(Initialize(), 0) << LastMessage;
    EXPECT_EQ(FlashTypeTableEntry(1, 0), 30000);  // the unknown name fell back to version 0
    // The same query gives 30040 when there is no table file, so a file that is read replaces the
    // built-in pairs even if it brings none.
    EXPECT_EQ(BackupFlashClass(30000), -1);       // a file without pairs
}

// A header announcing far more rows than the file holds once kept start-up
// reading past the end for ever; the file is refused by name, start-up
// stops, and the built-in table stays.
TEST_F(StartupTest, FlashTableFileWithAnImpossibleRowCountStopsStartUpAndKeepsTheBuiltInTable)
{
    std::ofstream(folder_.Path() / "key.txt") << "x\n0 0 99999999999999 0\n";
    ASSERT_EQ(ReadPreferences({"key \"" + folder_.Path().string() + "\""}), 0);
    ASSERT_EQ(Initialize(), TOV_E_FAIL);
    // The message has to carry the full path, so a user can tell which file stopped the start-up.
    EXPECT_NE(LastMessage.find((folder_.Path() / "key.txt").string()), std::string::npos) << LastMessage;
    // Entries from different rows and columns are sampled, to show that the refused file did not
    // overwrite part of the table.
    EXPECT_EQ(FlashTypeTableEntry(0, 0), 30000);
    EXPECT_EQ(FlashTypeTableEntry(1, 0), 30019);
    EXPECT_EQ(FlashTypeTableEntry(0, 4), 30039);
}

// A start-up without compounds is not left half done: fixing the data folder
// and starting again succeeds, and the preference databases join the list once.
TEST_F(StartupTest, FailedStartUpCanBeRepeated)
{
    tov::test::TempFolder empty("tovpkg-empty");
    // The false keeps the generated data's path out of the file, so the empty folder is the only
    // one named.
    ASSERT_EQ(ReadPreferences({"DBPath \"" + empty.Path().string() + "\"", "UserDB extra.xml"}, false), 0);
    EXPECT_EQ(Initialize(), TOV_E_FAIL);
    EXPECT_EQ(LastMessage, "Cannot open the pure compound database; or there is no data in the database (looked in \"" +
                               empty.Path().string() + "\")");
    EXPECT_FALSE(TheAPIInstance().initialized);
    // The preference database must not have joined the list yet; had the failed start added it,
    // the repeat below would list it twice.
    EXPECT_EQ(TheAPIInstance().userDatabaseNames, "");

    long code = -1;
    // Corrects the data folder by a call instead of a second reading of the preferences, so
    // extra.xml still comes from the first one.
    TovLetUserDBPath("label", TOVDB_LIBRARY_FOLDER, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Initialize(), 0) << LastMessage;
    EXPECT_TRUE(TheAPIInstance().initialized);
    EXPECT_EQ(TheAPIInstance().userDatabaseNames, " \"extra.xml\"");
    // The main database and the one from the preferences make two, and the last of them, index 1,
    // is selected.
    EXPECT_EQ(TheAPIInstance().globals->DatabaseCount(), 2);
    EXPECT_EQ(TheAPIInstance().selectedDatabase, 1);
}

TEST_F(StartupTest, PreferenceFolderResults)
{
    tov::test::TempFolder none("tovpkg-none");
    long code = 0;
    TovLetPkgPreferencePath(none.Path().string().c_str(), &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(LastMessage, "Failed to open preference file " + none.Path().string());
    long last = 0;
    // The code of the last call can also be asked for afterwards, and must match what the call
    // itself returned.
    TovMethodReturnCode(&last);
    EXPECT_EQ(last, -1);

    // One preference folder per start-up: a later folder named is not read,
    LastMessage = "untouched";
    // This folder has no kyr.ini either, so an attempt to read it would have given -1 and a new
    // message; 0 and the untouched text show that none was made.
    TovLetPkgPreferencePath(folder_.Path().string().c_str(), &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(LastMessage, "untouched");
    // but an explicit read reads at once.
    TovReadPreferenceFile(folder_.Path().string().c_str(), &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(LastMessage, "Failed to open preference file " + folder_.Path().string());

    Reset();
    // A keyword without its value. The file opens but its content is bad, which gives -2 and a
    // message of its own, unlike the -1 for a file that cannot be opened.
    std::ofstream(folder_.Path() / "kyr.ini") << "Logger\n";
    TovReadPreferenceFile(folder_.Path().string().c_str(), &code);
    EXPECT_EQ(code, -2);
    EXPECT_EQ(LastMessage, "Data error in preference file " + folder_.Path().string());
}

TEST_F(StartupTest, UserDatabaseNamesAreQuoted)
{
    // A pair of quotes around the name, single or double, is dropped before the double quotes are
    // put on, so a quoted name is not quoted twice. Each name brings its own leading blank, which
    // is why the list starts with one and two calls simply join up.
    struct Case {
        std::vector<const char*> names;
        const char* list;
    } cases[] = {
        {{"my'db"}, " \"my\"db\""},
        {{"\"two words.xml\""}, " \"two words.xml\""},
        {{"'single.xml'"}, " \"single.xml\""},
        {{"a.xml", "b.xml"}, " \"a.xml\" \"b.xml\""},
    };
    for (const Case& c : cases) {
        TheAPIInstance().userDatabaseNames.clear();
        LastMessage = "kept";
        for (const char* name : c.names) {
            long code = -1;
            TovUserDatabaseNames(name, &code);
            EXPECT_EQ(code, 0);
        }
        EXPECT_EQ(TheAPIInstance().userDatabaseNames, c.list);
        EXPECT_EQ(LastMessage, "kept");
    }
}

TEST_F(StartupTest, StringOptionSelectsModeAndCompatibilitySet)
{
    // Options 1 to 3 select mode 1 and a package limit of 12. Option 1 also sets clampStart to 45
    // and the version to 1, option 2 only the clampStart, and option 3 neither. Option 4 lies
    // outside the range and behaves like 0.
    struct Case {
        long option;
        long mode;
        double clampStart;
        long packageLimit;
        int version;
    } cases[] = {
        {1, 1, 45.0, 12, 1}, {2, 1, 45.0, 12, 0}, {3, 1, 145.0, 12, 0}, {0, 0, 145.0, 5, 0}, {4, 0, 145.0, 5, 0},
    };
    for (const Case& c : cases) {
        Reset();
        // Starts from the opposite mode, so the call must really set it, also where 0 is expected.
        StringMode = 1 - c.mode;
        TovStringOption(&c.option);
        EXPECT_EQ(StringMode, c.mode) << c.option;
        EXPECT_EQ(FlashOptions().clampStart, c.clampStart) << c.option;
        // The upper clamp moves with the start and stays 5 above it: 45 gives 50, 145 gives 150.
        EXPECT_EQ(FlashOptions().clampLimit, c.clampStart + 5.0) << c.option;
        EXPECT_EQ(PackageInstanceLimit, c.packageLimit) << c.option;
        EXPECT_EQ(FlashOptions().defaultFlashVersion, c.version) << c.option;
    }
    // A null option is accepted; the mode is already 0 from the last row and must stay so.
    TovStringOption(nullptr);
    EXPECT_EQ(StringMode, 0);
}

}  // namespace
