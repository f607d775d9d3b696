#pragma once
// Run-time loading of extension libraries.
#include <memory>
#include <string>

namespace tov::platform {

class DynamicLibrary {
public:
    // Loads the library at an absolute path. A relative or bare name is
    // refused, so the loader's search path can never pick a library.
    // On failure returns null and sets error.
    static std::unique_ptr<DynamicLibrary> Open(const std::string& absolutePath, std::string& error);

    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Address of an exported symbol, or null.
    void* Symbol(const char* name) const;
    const std::string& Path() const { return path_; }

private:
    DynamicLibrary(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
    void* handle_;
    std::string path_;
};

}  // namespace tov::platform
