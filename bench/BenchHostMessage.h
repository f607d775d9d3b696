#pragma once
// The library's last message, as the export-level benchmarks report it.
#include <string>

#include "tovpkg.h"

namespace benchsupport {

inline std::string LastMessage()
{
    char buffer[1024] = {};
    long length = sizeof buffer;
    TovMessageString(buffer, &length);
    return buffer;
}

}  // namespace benchsupport
