/*
 * Checks the layer that lets code and data files written for Windows work on Linux: paths,
 * application folders, module names and loading of libraries. The path functions are tested on
 * plain strings, the case-insensitive lookup on real files in a temporary folder, and the
 * application folders under replaced environment variables. The module tests look at the running
 * test program itself, so they depend on the names of the built binaries.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AppDataFolders.h"
#include "platform/DynamicLibrary.h"
#include "platform/ModulePath.h"
#include "platform/PathUtils.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

// The cases sit in the namespace of the functions they call: a using
// directive would reach the files after this one in a unity build.
namespace tov::platform {

using tov::test::ScopedEnv;

// Backslashes become slashes and exactly one slash joins the parts. A leading separator in the
// name does not make it start from the root, and an empty folder adds no slash, so "rel.txt" stays
// relative.
TEST(PlatformPaths, JoinAcceptsBackslashesFromFiles)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/data", "kyr.ini", "/data/kyr.ini"},
        {"/data/", "kyr.ini", "/data/kyr.ini"},
        {"C:\\data\\db", "PhysCtes.bin", "C:/data/db/PhysCtes.bin"},
        {"/data", "\\Encoded\\kyrpure.bin", "/data/Encoded/kyrpure.bin"},
        {"", "rel.txt", "rel.txt"},
        {"/", "x", "/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

// Both functions cut at the last separator of either kind. The folder keeps its backslashes,
// unlike in JoinPath. A file in the root gives "/" and not an empty text, which is kept for names
// without a folder.
TEST(PlatformPaths, FileSpecAndNameParts)
{
    EXPECT_EQ(RemoveFileSpec("/a/b/lib.so"), "/a/b");
    EXPECT_EQ(RemoveFileSpec("a\\b\\c.dll"), "a\\b");
    EXPECT_EQ(RemoveFileSpec("/lib.so"), "/");
    EXPECT_EQ(RemoveFileSpec("lib.so"), "");
    EXPECT_EQ(FileNamePart("c:\\x\\KYRPR.bin"), "KYRPR.bin");
    EXPECT_EQ(FileNamePart("/x/y/z.txt"), "z.txt");
    EXPECT_EQ(FileNamePart("plain"), "plain");
}

// Lines from files with Windows line ends keep a carriage return once the newline is removed. The
// second call shows that a line without one stays unchanged.
TEST(PlatformPaths, StripsOneTrailingCarriageReturn)
{
    std::string line = "DBPath \"/x\"\r";
    StripTrailingCR(line);
    EXPECT_EQ(line, "DBPath \"/x\"");
    StripTrailingCR(line);
    EXPECT_EQ(line, "DBPath \"/x\"");
}

// On Linux these names would not open as written. The lookup has to correct the folder as well as
// the file name and return the spelling found on disk.
TEST(PlatformPaths, CaseInsensitiveLookupFindsFilesWrittenForWindows)
{
    const tov::test::TempFolder folder("tovpkg-paths");
    const fs::path& root = folder.Path();
    fs::create_directories(root / "TovUnit");
    { std::ofstream(root / "TovUnit" / "UnitItem.txt") << "x"; }
    { std::ofstream(root / "Empty.bin"); }

    EXPECT_EQ(ResolveCaseInsensitive((root / "tovunit" / "UNITITEM.TXT").string()),
              (root / "TovUnit" / "UnitItem.txt").string());
    // Backslashes and wrong case together, as a Windows path would bring them.
    EXPECT_EQ(ResolveCaseInsensitive(root.string() + "\\TOVUNIT\\unititem.txt"),
              (root / "TovUnit" / "UnitItem.txt").string());
    EXPECT_TRUE(FileExists((root / "TOVUNIT" / "unititem.txt").string()));
    EXPECT_FALSE(FileExists((root / "TovUnit" / "missing.txt").string()));
    // An empty file exists but does not count as non-empty; the name still goes through the same
    // lookup in both calls.
    EXPECT_TRUE(FileExists((root / "empty.bin").string()));
    EXPECT_FALSE(FileExistsNonEmpty((root / "empty.bin").string()));
    EXPECT_TRUE(FileExistsNonEmpty((root / "tovunit/unititem.txt").string()));
}

// Without XDG variables the local and roaming folders come from HOME, the common one from a fixed
// path. The folder comes back as an optional, and value_or turns a missing one into an ordinary
// mismatch.
TEST(PlatformAppData, FoldersFollowXdgWithFallbacks)
{
    {
        ScopedEnv home("HOME", "/home/tester");
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        ScopedEnv dirs("XDG_DATA_DIRS", nullptr);
        EXPECT_EQ(GetAppDataFolder(AppDataFolder::Local).value_or(""), "/home/tester/.local/share");
        EXPECT_EQ(GetAppDataFolder(AppDataFolder::Roaming).value_or(""), "/home/tester/.config");
        EXPECT_EQ(GetAppDataFolder(AppDataFolder::Common).value_or(""), "/usr/local/share");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "/xdg/data");
        // The XDG rules accept absolute paths only, so a relative value counts as unset and the
        // folder falls back to HOME.
        ScopedEnv config("XDG_CONFIG_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/h");
        // A colon-separated list; the first entry wins.
        ScopedEnv dirs("XDG_DATA_DIRS", "/first/share:/second/share");
        EXPECT_EQ(GetAppDataFolder(AppDataFolder::Local).value_or(""), "/xdg/data");
        EXPECT_EQ(GetAppDataFolder(AppDataFolder::Roaming).value_or(""), "/h/.config");
        EXPECT_EQ(GetAppDataFolder(AppDataFolder::Common).value_or(""), "/first/share");
    }
}

TEST(PlatformModules, FindsExecutableAndThisLibraryByWindowsName)
{
    std::string exe;
    ASSERT_TRUE(ModuleFileName("", exe));
    // An empty module name means the running program. Renaming the test binary breaks this line.
    EXPECT_EQ(fs::path(exe).filename().string(), "tovpkg_unit_tests");

    std::string self;
    // The Windows name and the Linux name must both lead to the same loaded library.
    ASSERT_TRUE(ModuleFileName("TovPkg.dll", self));
    EXPECT_EQ(self, LibraryFileName());
    EXPECT_TRUE(ModuleFileName("libtovpkg.so", self));

    std::string none;
    EXPECT_FALSE(ModuleFileName("NoSuchModule.dll", none));
}

// A bare file name would leave the choice to the loader's search path, so it is refused with a
// message of its own.
TEST(PlatformDynamicLibrary, LoadsOnlyAbsolutePaths)
{
    std::string error;
    EXPECT_EQ(DynamicLibrary::Open("libTovPkg.so", error), nullptr);
    EXPECT_NE(error.find("not absolute"), std::string::npos);
    // Cleared so that the text checked next can come only from the second call.
    error.clear();
    EXPECT_EQ(DynamicLibrary::Open("/no/such/library.so", error), nullptr);
    EXPECT_FALSE(error.empty());

    // A small module of the tests: this library itself would load too, but
    // its static registrations are lost when it is closed (the leak checker
    // reports them).
    auto lib = DynamicLibrary::Open(TOVPKG_TEST_EXTENSION_1, error);
    ASSERT_NE(lib, nullptr) << error;
    using CountFn = int (*)();
    // The cast checks nothing: the exported function must really take no arguments and return int.
    // The pointer is valid only while lib keeps the module loaded.
    auto fn = reinterpret_cast<CountFn>(lib->Symbol("GetExtnPropCount"));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 1);
    // An unknown symbol gives null, so callers must test the pointer before calling it.
    EXPECT_EQ(lib->Symbol("NoSuchExport"), nullptr);
}

}  // namespace tov::platform
