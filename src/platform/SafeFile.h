#pragma once
// Opening files that the library writes on its own (log files) without being
// redirected through symbolic links.
#include <cstdio>
#include <string>

namespace tov::platform {

// Opens path for appending in text mode, creating it (mode 0600) when
// missing. Refuses a path whose last component is a symbolic link. Folders
// are not created. Returns null on failure.
std::FILE* OpenForAppendNoFollow(const std::string& path);

}  // namespace tov::platform
