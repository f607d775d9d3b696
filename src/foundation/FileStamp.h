#pragma once
// What a file holds, in brief: whether data parsed from it earlier still
// stands for it. Its identity, size and clocks tell without reading it; where
// the clocks cannot (the file changed within a tick of the time it was
// stamped), a hash of its bytes does.
#include <cstddef>
#include <cstdint>
#include <string>

struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modified = 0;  // ns since the epoch
    std::int64_t changed = 0;
    std::size_t hash = 0;
    // Wall-clock time (ns) just before the bytes were last hashed.
    std::int64_t checked = 0;
};

// The stamp of the file the readers open for path (letter case resolved as
// they resolve it), its bytes hashed; exists is false when it cannot be read.
FileStamp StampOfFile(const std::string& path);

// The same, the bytes hashed kept in bytes (empty when it cannot be read):
// a reader that checks what it read stamps those very bytes.
FileStamp ReadStampedFile(const std::string& path, std::string& bytes);

// Whether the file at path still holds what stamp was taken of. Reads the
// bytes only when the clocks cannot tell; a match found so moves the stamp's
// checked time on, so later calls tell from the clocks alone.
bool FileStillMatches(FileStamp& stamp, const std::string& path);
