// Start-up, messages and string modes as a host sees them through the C
// interface of the built library, with the data files generated beside it.
// The start-up case comes last: the preference file is read once per process.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "HostSessionSupport.h"
#include "support/TestPaths.h"
#include "support/TempFolder.h"
#include "tovpkg.h"

namespace {

std::string ReadMessage(long length = 256)
{
    char buffer[1024] = {};
    TovMessageString(buffer, &length);
    return buffer;
}

long ReturnCode()
{
    long code = 12345;
    TovMethodReturnCode(&code);
    return code;
}

TEST(HostStartup, ExportsRefuseBeforeStartUpAndTheMessageResetsTheCode)
{
    hosttest::Terminate();  // whatever the cases before left started
    long count = -1;
    long code = 0;
    TovGetUnitItemCount(&count, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(ReturnCode(), TOV_E_FAIL);
    EXPECT_EQ(ReadMessage(), "Property package system has not been initialized");
    EXPECT_EQ(ReturnCode(), 0);
}

TEST(HostStartup, LongMessagesInBothStringModes)
{
    hosttest::InFreshProcess([&] {
        const std::string folder = "/nonexistent/" + std::string(300, 'f');
        long code = 0;
        TovLetPkgPreferencePath(folder.c_str(), &code);
        EXPECT_EQ(code, -1);
        const std::string expected = "Failed to open preference file " + folder;
        EXPECT_EQ(ReadMessage(1000), expected);

        const long lengthPrefixed = 1;
        TovStringOption(&lengthPrefixed);
        char buffer[1000];
        long length = sizeof buffer;
        TovMessageString(buffer, &length);
        EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 255);
        EXPECT_EQ(std::string(buffer + 1, 255), expected.substr(0, 255));

        const long plain = 0;
        TovStringOption(&plain);
        buffer[0] = '#';
        buffer[1] = '#';
        length = 1;
        TovMessageString(buffer, &length);
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_EQ(buffer[1], '#');
    });
}

// A copied installation whose preference file still names a data folder
// that is gone: the refusal says which folder was tried.
TEST(HostStartup, MissingDataFolderIsNamed)
{
    hosttest::InFreshProcess([&] {
        const tov::test::TempFolder prefix("tovpkg-copied-prefix");
        const std::string gone = (prefix.Path() / "share" / "gone").string();
        std::ofstream(prefix.Path() / "kyr.ini") << "DBPath \"" << gone << "\"\n";
        long code = 0;
        TovLetPkgPreferencePath(prefix.Path().string().c_str(), &code);
        ASSERT_EQ(code, 0) << ReadMessage();
        TovInitializePkg(&code);
        EXPECT_EQ(code, TOV_E_FAIL);
        const std::string message = ReadMessage(1000);
        EXPECT_NE(message.find("\"" + gone + "\""), std::string::npos) << message;
    });
}

// A preference file mended after a failed start-up is read again: after a
// shut-down the next start-up reads the host's folder anew, and an explicit
// read reads at once, whatever was read before.
TEST(HostStartup, AMendedPreferenceFileIsReadAgain)
{
    hosttest::InFreshProcess([&] {
        const tov::test::TempFolder folder("tovpkg-mended-ini");
        const std::string ini = (folder.Path() / "kyr.ini").string();
        const std::string mended = std::string("DBPath \"") + tovtest::LibraryFolder() + "\"\n";
        const auto write = [&](const std::string& text) { std::ofstream(ini, std::ios::binary) << text; };
        struct Broken {
            const char* what;
            std::string text;
        };
        const Broken kinds[] = {
            {"a missing folder", "DBPath \"/no/such/tovpkg/data\"\n"},
            {"a relative path", "DBPath \"relative/tovpkg/data\"\n"},
            {"NUL bytes", std::string("DBPath \"/no/\0\0such\"\n", 19)},
            {"a 1 MB line", "DBPath /no/" + std::string(1 << 20, 'x') + "\n"},
            {"cut short", "DBPath \"/no/such/tov"},
        };
        const auto start = [] {
            long code = 12345;
            TovInitializePkg(&code);
            return code;
        };
        for (const Broken& broken : kinds) {
            SCOPED_TRACE(broken.what);
            long code = 0;
            for (const bool explicitRead : {false, true}) {
                SCOPED_TRACE(explicitRead ? "read again explicitly" : "read again at the next start-up");
                hosttest::Terminate();
                write(broken.text);
                TovLetPkgPreferencePath(folder.Path().string().c_str(), &code);
                EXPECT_EQ(start(), TOV_E_FAIL);
                write(mended);
                if (explicitRead) {
                    TovReadPreferenceFile(folder.Path().string().c_str(), &code);
                    EXPECT_EQ(code, 0) << ReadMessage();
                } else {
                    hosttest::Terminate();
                }
                EXPECT_EQ(start(), 0) << ReadMessage(1000);
            }
        }
        hosttest::Terminate();
    });
}

TEST(HostStartup, StartsOnceWithTheDataBesideTheLibrary)
{
    long code = -1;
    TovInitializePkg(&code);
    ASSERT_EQ(code, 0) << ReadMessage();
    EXPECT_EQ(ReadMessage(), "OK");

    long count = 0;
    TovGetUnitItemCount(&count, &code);
    EXPECT_EQ(code, 0);
    EXPECT_GT(count, 0);

    TovInitializePkg(&code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadMessage(), "Package already initialized");
}

}  // namespace
