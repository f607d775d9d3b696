/*
 * Finds files of the running process: this library through dladdr, the executable through /proc,
 * and other modules by walking the loader's list. Names are compared by a reduced stem, so prefix,
 * suffix and ASCII case do not matter. The lookup by name tests for this library before it walks
 * the list.
 */
#include "platform/ModulePath.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace tov::platform {

namespace {

int Anchor = 0;  // its address tells dladdr which object holds this code

std::string LowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// "TovPkg.dll", "libTovPkg.so", "TovPkg" all name the same module.
std::string ModuleStem(const std::string& name)
{
    std::string s = LowerAscii(std::filesystem::path(name).filename().string());
    for (const char* suffix : {".dll", ".so"}) {
        const size_t n = std::strlen(suffix);
        // The size test keeps a name that consists of the suffix alone. Only an ending counts:
        // "libm.so.6" becomes "m.so.6".
        if (s.size() > n && s.compare(s.size() - n, n, suffix) == 0) {
            s.erase(s.size() - n);
            break;
        }
    }
    if (s.rfind("lib", 0) == 0 && s.size() > 3) s.erase(0, 3);
    return s;
}

struct LoadedSearch {
    std::string stem;
    std::string found;
};

int VisitLoaded(struct dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<LoadedSearch*>(data);
    // The main program is reported with an empty name. Returning 0 goes on to the next object, 1
    // ends the walk.
    if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') return 0;
    if (ModuleStem(info->dlpi_name) == search->stem) {
        search->found = info->dlpi_name;
        return 1;
    }
    return 0;
}

}  // namespace

std::string LibraryFileName()
{
    Dl_info info{};
    if (dladdr(&Anchor, &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code ec;
    // A relative loader name is completed from the folder that is current at the time of this
    // call.
    auto p = std::filesystem::absolute(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : p.string();
}

std::string ExecutableFileName()
{
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

bool ModuleFileName(const std::string& name, std::string& fileName)
{
    if (name.empty()) {
        fileName = ExecutableFileName();
        return !fileName.empty();
    }
    const std::string stem = ModuleStem(name);
    const std::string self = LibraryFileName();
    // Our own name always means this library, even when its code was linked
    // into an executable (the unit tests do that).
    if (!self.empty() && (stem == ModuleStem(self) || stem == "tovpkg")) {
        fileName = self;
        return true;
    }
    LoadedSearch search{stem, {}};
    dl_iterate_phdr(VisitLoaded, &search);
    // fileName keeps its old value on this path.
    if (search.found.empty()) return false;
    fileName = search.found;
    return true;
}

}  // namespace tov::platform
