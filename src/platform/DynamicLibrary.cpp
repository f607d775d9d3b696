/*
 * Wraps dlopen, dlsym and dlclose so that the handle is closed when its owning object is
 * destroyed.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace tov::platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& absolutePath, std::string& error)
{
    if (absolutePath.empty() || absolutePath[0] != '/') {
        error = "library path is not absolute: " + absolutePath;
        return nullptr;
    }
    // RTLD_NOW resolves undefined functions here, so a missing one fails in Open and not at a
    // later call; RTLD_LOCAL keeps the symbols out of lookups by libraries loaded later.
    void* handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : ("cannot load " + absolutePath);
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle, absolutePath));
}

DynamicLibrary::~DynamicLibrary()
{
    if (handle_ != nullptr) dlclose(handle_);
}

void* DynamicLibrary::Symbol(const char* name) const
{
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

}  // namespace tov::platform
