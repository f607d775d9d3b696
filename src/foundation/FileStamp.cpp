#include "foundation/FileStamp.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/PathUtils.h"

FileStamp StampOfFile(const std::string& path)
{
    FileStamp stamp;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen(tov::platform::ResolveCaseInsensitive(path).c_str(), "rb"), &std::fclose);
    if (file == nullptr) return stamp;
    std::string bytes;
    char buffer[1 << 14];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) bytes.append(buffer, got);
    if (std::ferror(file.get()) != 0) return stamp;
    stamp.exists = true;
    stamp.size = bytes.size();
    stamp.hash = std::hash<std::string_view>{}(bytes);
    return stamp;
}
