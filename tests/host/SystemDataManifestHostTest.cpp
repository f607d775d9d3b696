// The data files the build ships check themselves: start-up compares each
// with the manifest the build wrote beside them and refuses, naming the
// file, one that was cut, emptied or changed. Driven on a copy of the
// shipped folder that a preference file of its own names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "tovpkg.h"

namespace {

namespace fs = std::filesystem;

using hosttest::Message;

// The files the build's manifest lists.
std::vector<std::string> ShippedFiles()
{
    std::ifstream in(fs::path(tovtest::LibraryFolder()) / "tovpkg-data.manifest");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) names.push_back(line.substr(0, line.find(' ')));
    return names;
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(HostDataManifest, AShippedFileThatWasCutOrChangedStopsStartUp)
{
    hosttest::InFreshProcess([&] {
        const std::vector<std::string> shipped = ShippedFiles();
        ASSERT_GT(shipped.size(), 40u);
        const tov::test::TempFolder copy("tovpkg-shipped-copy");
        fs::create_directories(copy.Path() / "TovUnit");
        fs::copy_file(fs::path(tovtest::LibraryFolder()) / "tovpkg-data.manifest", copy.Path() / "tovpkg-data.manifest");
        for (const std::string& name : shipped)
            fs::copy_file(fs::path(tovtest::LibraryFolder()) / name, copy.Path() / name);
        // The copy's preference file names the copy; the rest of the shipped
        // folder's preferences (key tables, codec) come with the copy too.
        std::ofstream(copy.Path() / "kyr.ini") << "DBPath \"" << copy.Path().string() << "\"\n";
        const std::string folder = copy.Path().string();
        const auto start = [&] {
            hosttest::Terminate();
            long code = 12345;
            TovReadPreferenceFile(folder.c_str(), &code);
            EXPECT_EQ(code, 0) << Message();
            TovInitializePkg(&code);
            return code;
        };
        ASSERT_EQ(start(), 0) << Message();

        struct Case {
            const char* file;
            const char* what;
            std::string (*spoil)(const std::string&);
        };
        const Case cases[] = {
            {"kyrpure.i", "cut to a half", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
            {"kyrpure.i", "cut by 1/16", [](const std::string& b) { return b.substr(0, b.size() - b.size() / 16); }},
            {"kyrpure.d", "emptied", [](const std::string&) { return std::string(); }},
            {"kyrpure.d", "64 bytes flipped",
             [](const std::string& b) {
                 std::string s = b;
                 for (size_t k = 0; k < 64 && k < s.size(); ++k) s[s.size() / 3 + k] = static_cast<char>(~s[s.size() / 3 + k]);
                 return s;
             }},
            {"TovUnit/UnitItem.txt", "cut", [](const std::string& b) { return b.substr(0, b.size() * 3 / 4); }},
            {"TovUnit/SI.set", "emptied", [](const std::string&) { return std::string(); }},
            {"TovUnit/US.set", "emptied", [](const std::string&) { return std::string(); }},
            {"TovUnit/UnitType.txt", "emptied", [](const std::string&) { return std::string(); }},
            {"KYRUnifac-ag.bin", "emptied", [](const std::string&) { return std::string(); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + " " + c.what);
            const fs::path path = copy.Path() / c.file;
            const std::string whole = tov::test::ReadFileText(path);
            ASSERT_FALSE(whole.empty());
            WriteBytes(path, c.spoil(whole));
            EXPECT_EQ(start(), TOV_E_FAIL);
            EXPECT_NE(Message().find(path.string()), std::string::npos) << Message();
            long count = -1, code = 0;
            TovGetCompoundCount(&count, &code);
            EXPECT_LT(code, 0);
            WriteBytes(path, whole);
            EXPECT_EQ(start(), 0) << Message();
        }
        hosttest::Terminate();
    });
}

}  // namespace
