#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "foundation/FileStamp.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

constexpr std::int64_t kOneMinute = 60'000'000'000;

// Each case stamps "data.bin" holding "0123456789", does something to the
// file or the stamp, and asks again.
struct StampCase {
    const char* what;
    std::function<void(const fs::path& file, FileStamp& stamp)> change;
    bool stillMatches;
};

TEST(FileStamp, TellsWhetherTheFileStillHoldsWhatWasStamped)
{
    const StampCase cases[] = {
        {"untouched, just written (told by its bytes)", [](const fs::path&, FileStamp&) {}, true},
        {"other bytes, same size", [](const fs::path& f, FileStamp&) { Write(f, "9876543210"); }, false},
        {"grown", [](const fs::path& f, FileStamp&) { Write(f, "0123456789+"); }, false},
        {"replaced by another file of the same bytes",
         [](const fs::path& f, FileStamp&) {
             Write(f.string() + ".new", "0123456789");
             fs::rename(f.string() + ".new", f);
         },
         false},
        {"removed", [](const fs::path& f, FileStamp&) { fs::remove(f); }, false},
        // Clocks well before the checked time: trusted without reading, so a
        // hash that no longer fits is not seen.
        {"settled, bytes not read",
         [](const fs::path&, FileStamp& s) {
             s.checked += kOneMinute;
             s.hash ^= 1;
         },
         true},
        // Clocks near the checked time: the bytes are read and must fit.
        {"unsettled, bytes read", [](const fs::path&, FileStamp& s) { s.hash ^= 1; }, false},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.what);
        tov::test::TempFolder folder;
        const fs::path file = folder.Path() / "data.bin";
        Write(file, "0123456789");
        FileStamp stamp = StampOfFile(file.string());
        ASSERT_TRUE(stamp.exists);
        EXPECT_EQ(stamp.size, 10u);
        c.change(file, stamp);
        EXPECT_EQ(FileStillMatches(stamp, file.string()), c.stillMatches);
    }
}

TEST(FileStamp, AMissingFileMatchesUntilItAppears)
{
    tov::test::TempFolder folder;
    const fs::path file = folder.Path() / "absent.bin";
    FileStamp stamp = StampOfFile(file.string());
    EXPECT_FALSE(stamp.exists);
    EXPECT_TRUE(FileStillMatches(stamp, file.string()));
    Write(file, "now here");
    EXPECT_FALSE(FileStillMatches(stamp, file.string()));
}

// A check that reads the bytes and finds them the same moves the checked
// time on, so the file settles once its clocks are old enough.
TEST(FileStamp, AMatchByBytesMovesTheCheckedTimeOn)
{
    tov::test::TempFolder folder;
    const fs::path file = folder.Path() / "data.bin";
    Write(file, "abc");
    FileStamp stamp = StampOfFile(file.string());
    const std::int64_t first = stamp.checked;
    ASSERT_TRUE(FileStillMatches(stamp, file.string()));
    EXPECT_GT(stamp.checked, first);
}

}  // namespace
