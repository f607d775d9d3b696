/*
 * Checks the path from a list of fluids to a configured REFPROP library: the table look-up that
 * gives each fluid its file, the joined file list, the load of the shared library and the set-up
 * call into it. The set-up and loader tests build a FakeRefPropFolder and pass its root as the
 * database path, while the fluid files and the library are looked for in the fixture's own folder.
 * SetupRefPropMixture answers 0, a kRefProp code of its own or the library's code, and
 * RefPropRefusal holds the text behind a failed load.
 */
#include "platform/RefPropLibrary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FakeRefPropFixture.h"

namespace {

using refproptest::FakeRefPropFolder;

// Outlives the single test, so a test that reads it clears it before installing Collect as the log
// sink.
std::vector<std::string> gLogged;
void Collect(const std::string& message) { gLogged.push_back(message); }

// Repeats one fluid n times. Duplicates are not merged before counting, so Fluids(21) is enough to
// reach the limit on fluids.
std::vector<tov::RefPropFluid> Fluids(int n)
{
    std::vector<tov::RefPropFluid> fluids;
    for (int i = 0; i < n; ++i) fluids.push_back({"74-82-8", "METHANE"});
    return fluids;
}

}  // namespace

TEST(RefPropFluidTable, MapsByNameOrCas)
{
    // The size is pinned, so adding or removing a table row means changing this number too.
    EXPECT_EQ(tov::RefPropFluidTableSize(), 83);
    const struct {
        const char* cas;
        const char* name;
        const char* file;
    } cases[] = {
        {"", "WATER", "water.fld"},
        {"74-82-8", "Methane", "methane.fld"},
        {"7782-39-0", "", "d2.fld"},
        {"7789-20-0", "", "d2o.fld"},
        {"460-73-1", "", "R245fa.fld"},
        {"1333-74-0p", "", "parahyd.fld"},
    };
    // The two look-ups are chained, so a wrong row shows up as a wrong file name. EXPECT_STREQ
    // compares the text, not the pointers.
    for (const auto& c : cases) EXPECT_STREQ(tov::RefPropFluidFile(tov::FindRefPropFluidRow(c.cas, c.name)), c.file) << c.name;
    EXPECT_EQ(tov::FindRefPropFluidRow("", "water"), -1);  // names compare exactly
}

TEST(RefPropFluidTable, FileListJoinsFullPaths)
{
    std::string list;
    // The name "x" matches nothing, yet the entry still gives methane.fld: a matching CAS number
    // is enough. The files keep the order of the fluids.
    EXPECT_EQ(tov::BuildRefPropFileList({{"", "WATER"}, {"74-82-8", "x"}, {"", "ARGON"}}, "/opt/rp", list), 0);
    EXPECT_EQ(list, "/opt/rp/water.fld|/opt/rp/methane.fld|/opt/rp/argon.fld");
    // The list still holds the three paths of the call before, and WATER is found first, but one
    // missing fluid must leave it empty and not half filled.
    EXPECT_EQ(tov::BuildRefPropFileList({{"", "WATER"}, {"", "UNOBTAINIUM"}}, "/opt/rp", list), tov::kRefPropFluidMissing);
    EXPECT_TRUE(list.empty());
}

// Codes that stop the set-up before the library is called.
TEST(RefPropSetup, RefusesBeforeCallingTheLibrary)
{
    FakeRefPropFolder fixture;
    // Only the length matters here: 20 fluids pass the count check, but their joined paths come to
    // roughly 5400 characters, which is refused.
    const std::string deep = fixture.root + "/" + std::string(240, 'd');
    const struct {
        std::vector<tov::RefPropFluid> fluids;
        std::string dbPath;
        long code;
    } cases[] = {
        {{}, fixture.root, tov::kRefPropNothingToSetUp},
        {{{"", "WATER"}, {"", "UNOBTAINIUM"}}, fixture.root, tov::kRefPropFluidMissing},
        {Fluids(21), fixture.root, tov::kRefPropTooManyFluids},
        {Fluids(20), deep, tov::kRefPropTextTooLong},  // 20 paths of about 270 characters
    };
    for (const auto& c : cases) EXPECT_EQ(tov::SetupRefPropMixture(c.fluids, c.dbPath), c.code) << c.fluids.size();
    // The fixture offers a loadable library, so this shows that the argument checks come before
    // the load.
    EXPECT_FALSE(tov::RefPropLibraryLoaded());
}

TEST(RefPropSetup, ConfiguresTheLoadedLibrary)
{
    FakeRefPropFolder fixture;
    // Stops the test on failure, because the lines below read what the loaded fake recorded.
    ASSERT_EQ(tov::SetupRefPropMixture({{"", "WATER"}, {"", "ARGON"}}, fixture.root), 0) << tov::RefPropRefusal();
    EXPECT_TRUE(tov::RefPropLibraryLoaded());
    refproptest::FakeRefPropControls& c = fixture.Controls();
    EXPECT_EQ(c.setupCalls, 1);
    EXPECT_EQ(c.lastCount, 2);
    // The paths start at the fixture's folder although the root was passed: the set-up derives the
    // folder from the database path.
    EXPECT_EQ(std::string(c.lastFiles), fixture.folder + "/water.fld|" + fixture.folder + "/argon.fld");
    // A fluid without a file and an empty list never reach the loaded library.
    EXPECT_EQ(tov::SetupRefPropMixture({{"", "WATER"}, {"", "UNOBTAINIUM"}}, fixture.root), tov::kRefPropFluidMissing);
    EXPECT_EQ(tov::SetupRefPropMixture({}, fixture.root), tov::kRefPropNothingToSetUp);
    EXPECT_EQ(c.setupCalls, 1);
    // The library's own code comes back unchanged.
    c.setupError = 117;
    EXPECT_EQ(tov::SetupRefPropMixture({{"", "WATER"}}, fixture.root), 117);
}

// A failed load is not remembered as final. The second call fails alike without logging again, and
// once the file is in place the third call loads it in the same process.
TEST(RefPropSetup, AbsentLibraryIsRetriedAtTheNextCall)
{
    FakeRefPropFolder fixture(nullptr);
    gLogged.clear();
    tov::SetRefPropLogSink(&Collect);
    EXPECT_EQ(tov::SetupRefPropMixture({{"", "WATER"}}, fixture.root), tov::kRefPropLibraryUnavailable);
    EXPECT_EQ(tov::RefPropRefusal(), "REFPROP library not found at " + fixture.file);
    EXPECT_FALSE(tov::RefPropLibraryLoaded());
    EXPECT_EQ(tov::SetupRefPropMixture({{"", "WATER"}}, fixture.root), tov::kRefPropLibraryUnavailable);
    EXPECT_EQ(gLogged.size(), 1u);  // once per reason
    std::filesystem::copy_file(TOVPKG_FAKE_REFPROP, fixture.file);
    // The copy may carry over the mode of its source, and the loader refuses a file that group or
    // others can write to.
    chmod(fixture.file.c_str(), 0644);
    EXPECT_EQ(tov::SetupRefPropMixture({{"", "WATER"}}, fixture.root), 0);
    EXPECT_TRUE(tov::RefPropLibraryLoaded());
    // Takes the sink out again so that later tests do not add to gLogged.
    tov::SetRefPropLogSink(nullptr);
}

// Each reason the loader refuses a library, on a fixture folder.
TEST(RefPropLoader, RefusalReasons)
{
    enum Change { kNone, kWorldWritableFile, kGroupWritableFolder, kSymlinkOutside };
    const struct {
        const char* what;
        const char* variant;
        Change change;
        const char* dbPath;  // null: the fixture root
        const char* reason;
    } cases[] = {
        {"empty DBPath", TOVPKG_FAKE_REFPROP, kNone, "", "DBPath is empty"},
        {"relative DBPath", TOVPKG_FAKE_REFPROP, kNone, "relative/db", "DBPath is not absolute"},
        {"world-writable file", TOVPKG_FAKE_REFPROP, kWorldWritableFile, nullptr, "group- or world-writable"},
        {"group-writable folder", TOVPKG_FAKE_REFPROP, kGroupWritableFolder, nullptr, "folder"},
        {"symlink leaving the folder", TOVPKG_FAKE_REFPROP, kSymlinkOutside, nullptr, "leads outside"},
        {"missing entry point", TOVPKG_FAKE_REFPROP_PARTIAL, kNone, nullptr, "lacks the entry point SURFTdll"},
    };
    for (const auto& c : cases) {
        FakeRefPropFolder fixture(c.variant);
        if (c.change == kWorldWritableFile) chmod(fixture.file.c_str(), 0666);
        if (c.change == kGroupWritableFolder) chmod(fixture.folder.c_str(), 0775);
        if (c.change == kSymlinkOutside) {
            // The target is a complete library inside the root but outside the folder, so its
            // location alone causes the refusal.
            const std::string outside = fixture.root + "/elsewhere.so";
            std::filesystem::rename(fixture.file, outside);
            std::filesystem::create_symlink(outside, fixture.file);
        }
        const std::string dbPath = c.dbPath != nullptr ? c.dbPath : fixture.root;
        EXPECT_FALSE(tov::LoadRefPropLibrary(dbPath)) << c.what;
        EXPECT_FALSE(tov::RefPropLibraryLoaded()) << c.what;
        EXPECT_NE(tov::RefPropRefusal().find(c.reason), std::string::npos) << c.what << ": " << tov::RefPropRefusal();
        // The set-up folds every load failure into one code; only the refusal text tells the cases
        // apart.
        EXPECT_EQ(tov::SetupRefPropMixture({{"", "WATER"}}, dbPath), tov::kRefPropLibraryUnavailable) << c.what;
    }
}
