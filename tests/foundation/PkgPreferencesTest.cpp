/*
 * Tests the preference table from raw line to resolved value. Reading kyr.ini fills the table with
 * keys and values on top of default folders, then "$Key" references are replaced, and look-ups and
 * data file paths draw on the result. The table is shared by the process and filled once, so tests
 * reset it before loading another file. A second group checks how the folders for the preference
 * file and the data files are searched for, using made-up places instead of the real module
 * folders.
 */
#include "foundation/PkgPreferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "platform/ModulePath.h"
#include "platform/PathUtils.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "support/TempLogFolder.h"

namespace fs = std::filesystem;

namespace pkg_preferences_test {

using tov::test::ScopedEnv;

// A fresh preference table per test, a private temporary folder, and the
// application-data folders pointed at empty folders inside it so that files
// of the machine running the tests never take part.
class PkgPreferencesTest : public ::testing::Test {
protected:
    // The folders and environment variables must be in place before the reset, because the first
    // look-up afterwards may start the search and would otherwise see the machine's own folders.
    void SetUp() override
    {
        for (const char* sub : {"prf", "local", "roaming", "common"}) fs::create_directories(root_.Path() / sub);
        local_.emplace("XDG_DATA_HOME", (root_.Path() / "local").string());
        roaming_.emplace("XDG_CONFIG_HOME", (root_.Path() / "roaming").string());
        common_.emplace("XDG_DATA_DIRS", (root_.Path() / "common").string());
        ResetPreferencesForTesting();
    }
    // The table is emptied first so that no value from this test's folders reaches the next one.
    // The environment overrides are then dropped in the reverse order of their creation.
    void TearDown() override
    {
        ResetPreferencesForTesting();
        common_.reset();
        roaming_.reset();
        local_.reset();
    }

    std::string Folder() const { return (root_.Path() / "prf").string(); }

    static void Write(const fs::path& file, const std::string& content)
    {
        // Creating the parent first lets tests name files in folders that do not exist yet.
        fs::create_directories(file.parent_path());
        // Binary mode keeps carriage returns and newlines exactly as given, which the line-end
        // tests depend on.
        std::ofstream(file, std::ios::binary) << content;
    }

    // Reads content as the kyr.ini of the preference folder into a fresh table.
    int Load(const std::string& content)
    {
        ResetPreferencesForTesting();
        Write(root_.Path() / "prf" / "kyr.ini", content);
        return ReadPrfData(Folder());
    }

    // Tells a missing key (nullopt) from a key whose value is empty.
    static std::optional<std::string> Value(const std::string& key)
    {
        std::string v;
        if (!GetPrfValue(key, v)) return std::nullopt;
        return v;
    }

    // Checks the return code as well, so callers only compare the path.
    static std::string PathOf(const char* extension, const std::string& key)
    {
        std::string path;
        EXPECT_EQ(GetTovDBPathStringFromConst(path, extension, key), 0);
        return path;
    }

    // The folder of the test executable, which the search takes as the
    // library folder since the library's code is linked into it.
    static std::string OwnFolder()
    {
        std::string folder;
        EXPECT_EQ(GetDLLPathFromName(folder, "TovPkg.dll"), 0);
        return folder;
    }

    tov::test::TempFolder root_{"tovpkg-prf"};
    // Optional because the overrides need folder paths that are only created in SetUp, and because
    // TearDown ends them in a chosen order.
    std::optional<ScopedEnv> local_, roaming_, common_;
};

TEST_F(PkgPreferencesTest, ValueIsRestOfLineOrTextInQuotes)
{
    // Without quotes the value is the whole rest of the line, leading blanks included. With quotes
    // it is only the text between them, and text before or after is dropped. An empty pair of
    // quotes is still a value, whereas a line with nothing before its end returns 0.
    struct Case {
        const char* content;
        int rc;
        const char* value;
    } cases[] = {
        {"  abc def\n", 1, "  abc def"},
        {" \"q v\" tail\n", 1, "q v"},
        {" \"open to the end\n", 1, "open to the end"},
        {" x\"y\"z\n", 1, "y"},
        {" \"\"\n", 1, ""},
        {" value\r\n", 1, " value"},
        {"   \n", 1, "   "},
        {"\n", 0, nullptr},
        {"\r\n", 0, nullptr},
        {"", 0, nullptr},
    };
    for (const auto& c : cases) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fputs(c.content, file);
        std::rewind(file);
        // When no value is read the output must keep what it held before.
        std::string value = "unchanged";
        EXPECT_EQ(ReadPrfValue(file, value), c.rc) << '"' << c.content << '"';
        EXPECT_EQ(value, c.value != nullptr ? c.value : "unchanged") << '"' << c.content << '"';
        std::fclose(file);
    }
    std::string value;
    EXPECT_EQ(ReadPrfValue(nullptr, value), 0);
}

TEST_F(PkgPreferencesTest, QuotedDBPathMovesEveryDataFile)
{
    struct Case {
        const char* line;
        const char* dbPath;
        const char* physCtes;
    } cases[] = {
        {"DBPath \"/data/db\"\n", "/data/db", "/data/db/PhysCtes.bin"},
        // Without quotes the blank after the key belongs to the value.
        {"DBPath /data/db\n", " /data/db", " /data/db/PhysCtes.bin"},
        {"DBPath \"C:\\data\\db\"\n", "C:\\data\\db", "C:/data/db/PhysCtes.bin"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Load(c.line), 0) << c.line;
        EXPECT_EQ(Value("DBPath"), c.dbPath) << c.line;
        // PhysCtes has no entry of its own, so its path is built from DBPath. Backslashes in the
        // folder come out as forward slashes here, although the stored value keeps them.
        EXPECT_EQ(PathOf("bin", "PhysCtes"), c.physCtes) << c.line;
        EXPECT_EQ(PathOf("dsc", "SRK"), tov::platform::JoinPath(c.dbPath, "SRK.dsc")) << c.line;
    }
}

TEST_F(PkgPreferencesTest, DataFilePathFromKeyOrDBPath)
{
    ASSERT_EQ(Load("DBPath \"/data/db\"\nUnifac \"/other\"\n"), 0);
    EXPECT_EQ(PathOf("bin", "PhysCtes"), "/data/db/PhysCtes.bin");
    // An empty extension leaves the bare file name, while a null one asks for the folder alone.
    EXPECT_EQ(PathOf("", "PhysCtes"), "/data/db/PhysCtes");
    EXPECT_EQ(PathOf(nullptr, "PhysCtes"), "/data/db");
    // A key named after a data set holds that data set's folder.
    EXPECT_EQ(PathOf("txt", "Unifac"), "/other/Unifac.txt");
    EXPECT_EQ(PathOf(nullptr, "Unifac"), "/other");
}

TEST_F(PkgPreferencesTest, DataFileNameIsMatchedWithoutCase)
{
    // The file exists under another spelling, and the returned path must carry the spelling found
    // on disk, not the requested one.
    Write(root_.Path() / "db" / "physctes.BIN", "x");
    ASSERT_EQ(Load("DBPath \"" + (root_.Path() / "db").string() + "\"\n"), 0);
    EXPECT_EQ(PathOf("bin", "PhysCtes"), (root_.Path() / "db" / "physctes.BIN").string());
}

TEST_F(PkgPreferencesTest, KeysAreFoundIgnoringCaseAfterExactTry)
{
    ASSERT_EQ(Load("DBPath \"/d\"\nLogger info\nLogger debug\nlogger warn\n"), 0);
    // No entry is spelled this way, so the exact try fails and the search without case finds
    // DBPath.
    EXPECT_EQ(Value("dbpath"), "/d");
    EXPECT_EQ(Value("DBPATH"), "/d");
    // A later line replaces the value of exactly the same key; another
    // spelling is an entry of its own.
    EXPECT_EQ(Value("Logger"), " debug");
    EXPECT_EQ(Value("logger"), " warn");
    EXPECT_EQ(Value("LOGGER"), " debug");  // "Logger" sorts before "logger"
    EXPECT_EQ(Value("NoSuchKey"), std::nullopt);
    std::vector<std::string> loggers;
    EXPECT_TRUE(GetPrfValues("LOGGER", loggers));
    // Collecting values gathers the spellings as separate entries. "info" is gone, since the
    // second Logger line replaced it.
    EXPECT_EQ(loggers, (std::vector<std::string>{" debug", " warn"}));
    std::vector<std::string> none;
    EXPECT_FALSE(GetPrfValues("NoSuchKey", none));
    EXPECT_TRUE(none.empty());
}

TEST_F(PkgPreferencesTest, ExtnPkgLinesAllKeptInFileOrder)
{
    ASSERT_EQ(Load("ExtnPkg \"First.so\"\nextnpkg \"second.so\"\nEXTNPKG third.so\n"), 0);
    // The existing element shows that results are appended and the vector is not cleared.
    std::vector<std::string> extensions{"already there"};
    EXPECT_TRUE(GetPrfValues("ExtnPkg", extensions));
    EXPECT_EQ(extensions, (std::vector<std::string>{"already there", "First.so", "second.so", " third.so"}));
    std::vector<std::string> lines;
    ListPrfValues(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ExtnPkg = second.so"), 1);
    // Repeated ExtnPkg lines do not replace each other, so a single look-up gives the first one,
    // unlike Logger, where the last line of the same spelling counts.
    EXPECT_EQ(Value("extnpkg"), "First.so");
}

TEST_F(PkgPreferencesTest, ReferencesAreResolved)
{
    // Loading resolves the whole table, so the entries below are chains of different lengths, a
    // reference to itself, one to an unknown key and one to an empty value.
    ASSERT_EQ(Load("DBPath \"/data\"\nPkgPath \"$DBPath\"\nSub \"$PrfPath\\sub\"\nMissing \"$NoSuchKey\"\n"
                   "A \"$B\"\nB \"$C\"\nC \"$D\"\nD \"/folder\"\n"
                   "P1 \"$P2\"\nP2 \"$P3\"\nP3 \"$P4\"\nP4 \"$P5\"\nP5 \"/five\"\n"
                   "Loop \"$Loop\"\nEmpty \"\"\nToEmpty \"$Empty\"\nUnquoted $DBPath\n"),
              0);
    EXPECT_EQ(Value("PkgPath"), "/data");
    // Unquoted, the blank after the key is part of the value: no reference.
    EXPECT_EQ(Value("Unquoted"), " $DBPath");
    // The whole rest after "$" is one key name.
    EXPECT_EQ(Value("Sub"), "$PrfPath\\sub");
    // An unknown key leaves the reference text as it was.
    EXPECT_EQ(Value("Missing"), "$NoSuchKey");
    // A needs exactly three substitutions: $B gives $C, then $D, then /folder.
    for (const char* key : {"A", "B", "C", "D"}) EXPECT_EQ(Value(key), "/folder") << key;
    // Three substitutions at most: P1 stops at the value P4 held.
    EXPECT_EQ(Value("P1"), "$P5");
    // P2 begins one step later than P1, so its three substitutions just reach the end of the
    // chain.
    EXPECT_EQ(Value("P2"), "/five");
    // The substitution limit is also what ends a reference to itself.
    EXPECT_EQ(Value("Loop"), "$Loop");
    EXPECT_EQ(Value("ToEmpty"), "");

    // Loading left "$P5" in P1, so this takes two substitutions: first to "$P5", then to "/five".
    std::string value = "$P1";
    ResolvePrfValue(value, 0);
    EXPECT_EQ(value, "/five");
    value = "$A";
    // A already holds /folder after loading, so one substitution is enough even when starting from
    // 2.
    ResolvePrfValue(value, 2);
    EXPECT_EQ(value, "/folder");
    value = "plain";
    ResolvePrfValue(value, 0);
    EXPECT_EQ(value, "plain");
}

TEST_F(PkgPreferencesTest, CommentWordSkipsOnlyItself)
{
    // A word that starts with "//" and goes on is skipped, but the rest of its line is still read,
    // so "Logger debug" takes effect. A "//" standing alone is an ordinary key.
    ASSERT_EQ(Load("//TovPkg_preference_file\n//note Logger debug\n// Solo value\n//x\nNext v\n"), 0);
    EXPECT_EQ(Value("Logger"), " debug");
    EXPECT_EQ(Value("//"), " Solo value");
    EXPECT_EQ(Value("Next"), " v");
    EXPECT_EQ(Value("//note"), std::nullopt);
    EXPECT_EQ(Value("//x"), std::nullopt);
}

TEST_F(PkgPreferencesTest, KeyWithoutValueEndsReading)
{
    struct Case {
        const char* name;
        const char* tail;
    } cases[] = {
        {"end of file", "Last"},
        {"line end", "Last\n"},
        {"CRLF line end", "Last\r\n"},
        {"blank line after", "Last\n\nLater value\n"},
        // The next line is not taken as the value of the key.
        {"value on the next line", "Last\nLater value\n"},
    };
    for (const auto& c : cases) {
        // The missing value is reported as -2, but entries read before it stay in the table and
        // their references are still resolved.
        EXPECT_EQ(Load(std::string("DBPath \"/d\"\nPkgPath \"$DBPath\"\n") + c.tail), -2) << c.name;
        EXPECT_EQ(Value("DBPath"), "/d") << c.name;
        EXPECT_EQ(Value("PkgPath"), "/d") << c.name;
        EXPECT_EQ(Value("PrfPath"), Folder()) << c.name;
        EXPECT_EQ(Value("Last"), std::nullopt) << c.name;
        // Reading stops at the faulty key, so lines after it are never reached.
        EXPECT_EQ(Value("Later"), std::nullopt) << c.name;
    }
}

TEST_F(PkgPreferencesTest, WindowsLineEndsAreRemoved)
{
    // The last entry combines an unclosed quote with a carriage return, which must not end up in
    // the value.
    ASSERT_EQ(Load("DBPath \"/d\"\r\nLogger debug\r\nExtnPkg a.so\r\nTovUnit \"/u\r\n"), 0);
    EXPECT_EQ(Value("DBPath"), "/d");
    EXPECT_EQ(Value("Logger"), " debug");
    EXPECT_EQ(Value("ExtnPkg"), " a.so");
    EXPECT_EQ(Value("TovUnit"), "/u");
}

TEST_F(PkgPreferencesTest, LongValueLeavesItsTailAsFurtherWords)
{
    // The blank and 254 letters make 255 characters, which is where the value is cut. The
    // remaining "Tail v" is then read as a key with its own value, and the next line is
    // unaffected.
    const std::string long254(254, 'a');
    ASSERT_EQ(Load("K " + long254 + "Tail v\nNext w\n"), 0);
    EXPECT_EQ(Value("K"), " " + long254);
    EXPECT_EQ(Value("Tail"), " v");
    EXPECT_EQ(Value("Next"), " w");
}

TEST_F(PkgPreferencesTest, FileIsReadOncePerProcess)
{
    ASSERT_EQ(Load("Marker first\n"), 0);
    Write(root_.Path() / "other" / "kyr.ini", "Marker second\n");
    // The second call reports success without opening the other file: Marker and PrfPath still
    // come from the first folder.
    EXPECT_EQ(ReadPrfData((root_.Path() / "other").string()), 0);
    EXPECT_EQ(Value("Marker"), " first");
    EXPECT_EQ(Value("PrfPath"), Folder());
    // The count covers the three default folders and Marker, hence more than 3.
    EXPECT_GT(LoadPreferences(), 3);
}

TEST_F(PkgPreferencesTest, HostFolderWithoutFileKeepsResolvedDefaults)
{
    const std::string own = OwnFolder();
    // The outcome depends on finding nothing beside the test executable, so the test cannot run
    // where such files exist.
    if (tov::platform::FileExistsNonEmpty(tov::platform::JoinPath(own, "kyr.ini")) ||
        tov::platform::FileExistsNonEmpty(tov::platform::JoinPath(own, "ReaderFormat.bin")))
        GTEST_SKIP() << "the test executable's folder holds preference or data files";
    // The failed read returns -1, yet the defaults found by the search remain usable.
    EXPECT_EQ(ReadPrfData((root_.Path() / "empty").string()), -1);
    // The search's folder stays the preference folder and every default
    // refers to it.
    EXPECT_EQ(Value("PrfPath"), own);
    EXPECT_EQ(Value("PkgPath"), own);
    EXPECT_EQ(Value("DBPath"), own);
    EXPECT_EQ(PathOf("bin", "PhysCtes"), tov::platform::JoinPath(own, "PhysCtes.bin"));
}

TEST_F(PkgPreferencesTest, SetPrfDBPathReplacesTheDefaultFolder)
{
    ASSERT_EQ(Load("DBPath \"/old\"\n"), 0);
    // The new folder takes the place of the value read from the file, and data file paths follow
    // it at once.
    EXPECT_EQ(SetPrfDBPath("/new"), 0);
    EXPECT_EQ(Value("DBPath"), "/new");
    EXPECT_EQ(PathOf("bin", "PhysCtes"), "/new/PhysCtes.bin");
    // Taken as given, not resolved.
    EXPECT_EQ(SetPrfDBPath("$PrfPath"), 0);
    EXPECT_EQ(Value("DBPath"), "$PrfPath");
}

TEST_F(PkgPreferencesTest, SecretValuesAreNeverListedOrLogged)
{
    // Starting from -1 makes the later check fail unless the load really succeeded.
    int rc = -1;
    std::string logged;
    {
        // The log is read inside this block and checked after it, when the temporary log folder is
        // already gone.
        const tov::test::TempLogFolder logs;
        // Logging is turned fully on before the load, so that messages about adding and resolving
        // values are written and can be examined.
        Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.PkgPref");
        SetLoggerLevels(kLogAll, kOrdinaryLogger);

        // The input covers a key in another spelling, a reference to a protected key and a
        // repeated key whose second value replaces the first.
        rc = Load("PhysCtesKeyText \"TextSecret1\"\nphyscteskeycipher \"CipherSecret2\"\n"
                  "Alias \"$PhysCtesKeyText\"\nPhysCtesKeyText \"TextSecret3\"\nDBPath \"/d\"\n");
        std::string ignored;
        // These look-ups add log lines for a protected key and for the alias; the paths themselves
        // do not matter.
        GetTovDBPathStringFromConst(ignored, nullptr, "PhysCtesKeyCipher");
        GetTovDBPathStringFromConst(ignored, "bin", "Alias");
        logged = logs.Read(logger);
    }
    ASSERT_EQ(rc, 0);

    // Masking concerns only listing and logging; a direct look-up returns the real value.
    EXPECT_EQ(Value("PhysCtesKeyText"), "TextSecret3");
    EXPECT_EQ(Value("PhysCtesKeyCipher"), "CipherSecret2");
    // The alias shows the replaced value, because references are resolved after the whole file has
    // been read.
    EXPECT_EQ(Value("Alias"), "TextSecret3");

    std::vector<std::string> lines;
    ListPrfValues(lines);
    std::ostringstream listed;
    for (const auto& line : lines) listed << line << '\n';

    for (const std::string& text : {listed.str(), logged}) {
        EXPECT_EQ(text.find("TextSecret"), std::string::npos) << text;
        EXPECT_EQ(text.find("CipherSecret"), std::string::npos) << text;
    }
    EXPECT_NE(listed.str().find("PhysCtesKeyText = ********\n"), std::string::npos) << listed.str();
    EXPECT_NE(listed.str().find("physcteskeycipher = ********\n"), std::string::npos) << listed.str();
    // The alias is masked too, although only its value leads to a protected key.
    EXPECT_NE(listed.str().find("Alias = ********\n"), std::string::npos) << listed.str();
    EXPECT_NE(listed.str().find("DBPath = /d\n"), std::string::npos) << listed.str();
    // These last checks prove that the log and the listing really hold entries, since empty texts
    // would pass the searches above.
    EXPECT_NE(logged.find("Adding value for PhysCtesKeyText of ********"), std::string::npos);
    EXPECT_NE(logged.find("Fully resolved value of DBPath is /d"), std::string::npos);
}

TEST_F(PkgPreferencesTest, ModuleFolders)
{
    std::string folder;
    // An empty module name stands for the running executable.
    EXPECT_EQ(GetDLLPathFromName(folder, ""), 0);
    std::string exe;
    ASSERT_TRUE(tov::platform::ModuleFileName("", exe));
    EXPECT_EQ(folder, tov::platform::RemoveFileSpec(exe));

    EXPECT_EQ(GetDLLPathFromName(folder, "TovPkg.dll"), 0);
    EXPECT_FALSE(folder.empty());

    EXPECT_EQ(GetDLLPathFromName(folder, "NoSuchModule.dll"), -1);
    // Failure still fills the output, with a marker text built from the requested name, so callers
    // must look at the return code.
    EXPECT_EQ(folder, "Unknown_Path_for_NoSuchModule.dll");
}

// The search order over the library folder, the executable folder and the
// three application-data folders.
class PkgPreferencesSearch : public PkgPreferencesTest {
protected:
    // Names a place both when laying out files and when stating the expected result; kNone stands
    // for no place.
    enum Place { kNone, kLib, kExe, kLocal, kRoaming, kCommon };

    fs::path FolderOf(Place p) const
    {
        switch (p) {
        case kLib: return root_.Path() / "lib";
        case kExe: return root_.Path() / "exe";
        // The application-data places include a subfolder that the search adds itself, since
        // Places hands over only the parent folders.
        case kLocal: return root_.Path() / "local" / "Halvorn";
        case kRoaming: return root_.Path() / "roaming" / "Halvorn";
        case kCommon: return root_.Path() / "common" / "Halvorn";
        case kNone: break;
        }
        return {};
    }

    // Builds the search input with folders that can be declared unknown. An unknown module folder
    // returns -1 and a marker text, while an unknown application folder is an empty optional.
    tov::PrfSearchPlaces Places(bool libraryKnown, bool executableKnown, bool roamingKnown = true)
    {
        tov::PrfSearchPlaces places;
        const std::string lib = FolderOf(kLib).string(), exe = FolderOf(kExe).string();
        // Captured by value, because the functions are called after this method has returned and
        // its local strings are gone.
        places.libraryFolder = [=](std::string& out) {
            out = libraryKnown ? lib : "Unknown_Path_for_TovPkg.dll";
            return libraryKnown ? 0 : -1;
        };
        // The fixture pointer is captured as well, so that the call can be recorded in
        // executableAsked_.
        places.executableFolder = [=, this](std::string& out) {
            executableAsked_ = true;
            out = executableKnown ? exe : "Unknown_Path_for_";
            return executableKnown ? 0 : -1;
        };
        places.appDataFolders = {(root_.Path() / "local").string(),
                                 roamingKnown ? std::optional<std::string>((root_.Path() / "roaming").string())
                                              : std::nullopt,
                                 (root_.Path() / "common").string()};
        return places;
    }

    // Set when the search asks for the executable's folder, which shows whether that step was
    // reached.
    bool executableAsked_ = false;
};

TEST_F(PkgPreferencesSearch, FoldersAreSearchedInOrder)
{
    struct File {
        Place place;
        const char* name;
        const char* content;
    };
    // The rows show that the executable's folder is consulted only when the library folder has
    // neither file. Whatever is still missing then comes from the application folders in the order
    // local, roaming, common, separately for preferences and data.
    struct Case {
        const char* name;
        std::vector<File> files;
        bool libraryKnown, executableKnown, roamingKnown;
        Place prf;  // kNone: the library folder's text
        Place data;  // kNone: not found
        bool executableAsked, readFile;
    } cases[] = {
        {"library holds both", {{kLib, "kyr.ini", "x"}, {kLib, "ReaderFormat.bin", "x"}, {kExe, "kyr.ini", "x"}},
         true, true, true, kLib, kLib, false, true},
        {"data only in library: application folders, not the executable",
         {{kLib, "ReaderFormat.bin", "x"}, {kExe, "kyr.ini", "x"}, {kRoaming, "kyr.ini", "x"}},
         true, true, true, kRoaming, kLib, false, true},
        {"preferences only in library: data from the application folders",
         {{kLib, "kyr.ini", "x"}, {kExe, "ReaderFormat.bin", "x"}, {kCommon, "ReaderFormat.bin", "x"}},
         true, true, true, kLib, kCommon, false, true},
        {"executable folder", {{kExe, "kyr.ini", "x"}, {kExe, "ReaderFormat.bin", "x"}, {kLocal, "kyr.ini", "x"}},
         true, true, true, kExe, kExe, true, true},
        {"empty files count as absent",
         {{kLib, "kyr.ini", ""}, {kExe, "kyr.ini", ""}, {kLocal, "kyr.ini", ""}, {kRoaming, "kyr.ini", "x"},
          {kLocal, "ReaderFormat.bin", ""}, {kCommon, "ReaderFormat.bin", "x"}},
         true, true, true, kRoaming, kCommon, true, true},
        {"local before roaming before common",
         {{kLocal, "kyr.ini", "x"}, {kRoaming, "kyr.ini", "x"}, {kRoaming, "ReaderFormat.bin", "x"},
          {kCommon, "ReaderFormat.bin", "x"}},
         true, true, true, kLocal, kRoaming, true, true},
        {"unknown application folder skipped", {{kRoaming, "kyr.ini", "x"}, {kCommon, "kyr.ini", "x"}}, true, true,
         false, kCommon, kNone, true, true},
        {"library unknown", {{kLocal, "ReaderFormat.bin", "x"}}, false, true, true, kNone, kLocal, true, true},
        {"nothing anywhere, executable unknown", {}, false, false, true, kNone, kNone, true, false},
        {"executable unknown, application folder found", {{kLocal, "kyr.ini", "x"}}, true, false, true, kLocal,
         kNone, true, true},
    };
    for (const auto& c : cases) {
        // All places are wiped, because the rows share one temporary root and files of an earlier
        // row would change the result.
        for (Place p : {kLib, kExe, kLocal, kRoaming, kCommon}) fs::remove_all(FolderOf(p));
        for (const auto& f : c.files) Write(FolderOf(f.place) / f.name, f.content);
        // The flag must be cleared for each row, or one earlier request would count for all later
        // ones.
        executableAsked_ = false;
        const tov::PrfSearchResult r = tov::SearchPreferenceFolders(Places(c.libraryKnown, c.executableKnown,
                                                                           c.roamingKnown));
        // If no preference file is found, the result names the library folder, or its marker text
        // when that folder is unknown.
        const std::string lib = c.libraryKnown ? FolderOf(kLib).string() : "Unknown_Path_for_TovPkg.dll";
        EXPECT_EQ(r.prfFolder, c.prf == kNone ? lib : FolderOf(c.prf).string()) << c.name;
        EXPECT_EQ(r.prfFound, c.prf != kNone && !(c.prf == kLib && !c.libraryKnown)) << c.name;
        EXPECT_EQ(r.dataFound, c.data != kNone) << c.name;
        // The data folder is compared only when one was expected.
        if (c.data != kNone) {
            EXPECT_EQ(r.dataFolder, FolderOf(c.data).string()) << c.name;
        }
        EXPECT_EQ(executableAsked_, c.executableAsked) << c.name;
        // In this table it is false only in the row where nothing is found and neither module
        // folder is known.
        EXPECT_EQ(r.readFile, c.readFile) << c.name;
    }
}

TEST_F(PkgPreferencesSearch, DefaultsFollowTheSearch)
{
    Write(FolderOf(kLib) / "kyr.ini", "Marker m\n");
    Write(FolderOf(kLocal) / "ReaderFormat.bin", "x");
    // At least four entries are expected: the three default folders and Marker.
    ASSERT_GE(tov::LoadPreferencesFrom(Places(true, true)), 4);
    EXPECT_EQ(Value("Marker"), " m");
    EXPECT_EQ(Value("PrfPath"), FolderOf(kLib).string());
    EXPECT_EQ(Value("PkgPath"), FolderOf(kLib).string());
    // The data file lies in a different folder from the preferences, so DBPath points there and
    // not to PrfPath.
    EXPECT_EQ(Value("DBPath"), FolderOf(kLocal).string());

    // The data folder equal to the preference folder gives "$PrfPath".
    ResetPreferencesForTesting();
    // Now the library folder has both files and wins over the copy in the local folder, which
    // still exists.
    Write(FolderOf(kLib) / "ReaderFormat.bin", "x");
    tov::LoadPreferencesFrom(Places(true, true));
    EXPECT_EQ(Value("DBPath"), FolderOf(kLib).string());

    // Nothing found and nothing read: the defaults alone, and the host may
    // still name its folder, which the defaults then refer to.
    ResetPreferencesForTesting();
    fs::remove_all(FolderOf(kLib));
    fs::remove_all(FolderOf(kLocal));
    // Only the three defaults are counted here.
    EXPECT_EQ(tov::LoadPreferencesFrom(Places(false, false)), 3);
    EXPECT_EQ(Value("PrfPath"), "Unknown_Path_for_TovPkg.dll");
    Write(root_.Path() / "prf" / "kyr.ini", "Marker host\n");
    // Unlike after a successful load, a file may still be read now, since none has been read so
    // far.
    EXPECT_EQ(ReadPrfData(Folder()), 0);
    EXPECT_EQ(Value("Marker"), " host");
    // PkgPath follows the host's folder because its default is a reference to PrfPath and not a
    // fixed path.
    EXPECT_EQ(Value("PkgPath"), Folder());
}

TEST_F(PkgPreferencesSearch, FileInUserDataFolderIsFoundOnFirstLookUp)
{
    const std::string own = OwnFolder();
    if (tov::platform::FileExistsNonEmpty(tov::platform::JoinPath(own, "kyr.ini")) ||
        tov::platform::FileExistsNonEmpty(tov::platform::JoinPath(own, "ReaderFormat.bin")))
        GTEST_SKIP() << "the test executable's folder holds preference or data files";
    // The file goes into the folder that SetUp put in the environment, so this runs the real
    // search without replaced places.
    Write(FolderOf(kLocal) / "kyr.ini", "Marker \"found\"\n");
    // Nothing was loaded explicitly; this first look-up triggers the search and the reading.
    EXPECT_EQ(Value("Marker"), "found");
    EXPECT_EQ(Value("PrfPath"), FolderOf(kLocal).string());
    // No data file was found anywhere, so DBPath falls back to the preference folder.
    EXPECT_EQ(Value("DBPath"), FolderOf(kLocal).string());
}

}  // namespace pkg_preferences_test
