/*
 * Opens append streams through a raw descriptor, since fopen has no standard mode that refuses
 * symbolic links.
 */
#include "platform/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace tov::platform {

std::FILE* OpenForAppendNoFollow(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "a");
    // fdopen takes over the descriptor only when it succeeds.
    if (f == nullptr) ::close(fd);
    return f;
}

}  // namespace tov::platform
