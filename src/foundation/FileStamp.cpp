#include "foundation/FileStamp.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/PathUtils.h"

namespace {

// File clocks tick coarser than the wall clock (a kernel tick, or a second
// on some file systems): a file whose clocks lie this close to the checked
// time may have changed again without moving them.
constexpr std::int64_t kFileClockMargin = 2'000'000'000;

std::int64_t Nanoseconds(const struct timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::int64_t WallClockNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Identity, size and clocks of the file; false when it cannot be looked at.
bool LookAt(const std::string& resolved, FileStamp& stamp)
{
    struct stat status {};
    if (::stat(resolved.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    stamp.size = static_cast<std::uintmax_t>(status.st_size);
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.modified = Nanoseconds(status.st_mtim);
    stamp.changed = Nanoseconds(status.st_ctim);
    return true;
}

// The file's bytes (room made for sizeHint of them); false when it cannot be
// read whole.
bool ReadBytes(const std::string& resolved, std::string& bytes, std::uintmax_t sizeHint = 0)
{
    bytes.clear();
    bytes.reserve(static_cast<size_t>(sizeHint));
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(resolved.c_str(), "rb"), &std::fclose);
    if (file == nullptr) return false;
    char buffer[1 << 14];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) bytes.append(buffer, got);
    return std::ferror(file.get()) == 0;
}

// Hash of the file's bytes and their count (size holds the room to make for
// them); false when it cannot be read whole.
bool HashBytes(const std::string& resolved, std::size_t& hash, std::uintmax_t& size)
{
    std::string bytes;
    if (!ReadBytes(resolved, bytes, size)) return false;
    hash = std::hash<std::string_view>{}(bytes);
    size = bytes.size();
    return true;
}

}  // namespace

FileStamp ReadStampedFile(const std::string& path, std::string& bytes)
{
    const std::string resolved = tov::platform::ResolveCaseInsensitive(path);
    FileStamp stamp;
    stamp.checked = WallClockNow();
    if (!LookAt(resolved, stamp) || !ReadBytes(resolved, bytes, stamp.size)) {
        bytes.clear();
        return FileStamp{};
    }
    stamp.hash = std::hash<std::string_view>{}(bytes);
    // Grown or cut while it was read: the clocks say so at the next look.
    if (bytes.size() != stamp.size) stamp.modified = -1;
    stamp.exists = true;
    return stamp;
}

FileStamp StampOfFile(const std::string& path)
{
    std::string bytes;
    return ReadStampedFile(path, bytes);
}

bool FileStillMatches(FileStamp& stamp, const std::string& path)
{
    const std::string resolved = tov::platform::ResolveCaseInsensitive(path);
    FileStamp now;
    if (!LookAt(resolved, now)) return !stamp.exists;
    if (!stamp.exists || now.size != stamp.size || now.device != stamp.device || now.inode != stamp.inode ||
        now.modified != stamp.modified || now.changed != stamp.changed)
        return false;
    if (stamp.modified + kFileClockMargin < stamp.checked && stamp.changed + kFileClockMargin < stamp.checked)
        return true;
    const std::int64_t checked = WallClockNow();
    std::size_t hash = 0;
    std::uintmax_t read = stamp.size;  // the room to make; the count read comes back
    if (!HashBytes(resolved, hash, read) || hash != stamp.hash || read != stamp.size) return false;
    stamp.checked = checked;
    return true;
}
