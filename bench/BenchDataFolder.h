#pragma once
// Where the benchmarks find the database files.
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace benchsupport {

// The database files sit beside the library: <build>/lib, the benchmark
// runs from <build>/bin. TOVPKG_BENCH_DB overrides.
inline std::string DatabaseFolder()
{
    if (const char* folder = std::getenv("TOVPKG_BENCH_DB")) return folder;
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return "lib";
    std::string exe(path, static_cast<size_t>(n));
    return exe.substr(0, exe.find_last_of('/')) + "/../lib";
}

}  // namespace benchsupport
