#pragma once
// What a file holds, in brief: whether data parsed from it earlier still
// stands for it. Its size and a hash of its bytes, so a file rewritten within
// one tick of the file clock still tells.
#include <cstddef>
#include <cstdint>
#include <string>

struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::size_t hash = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file the readers open for path (letter case resolved as
// they resolve it); exists is false when it cannot be read.
FileStamp StampOfFile(const std::string& path);
