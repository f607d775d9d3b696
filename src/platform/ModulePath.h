#pragma once
// Where the library and the host executable live on disk.
#include <string>

namespace tov::platform {

// Full file name of the shared object that holds this code, or "" when the
// loader cannot tell.
std::string LibraryFileName();

// Full file name of the running executable, or "" when unknown.
std::string ExecutableFileName();

// Full file name of a module by its name: "" asks for the executable; a name
// that matches this library's file name (ASCII case ignored, with or without
// the platform's "lib" prefix and ".so"/".dll" suffix) gives this library;
// any other name must be a shared object already loaded in the process.
// Returns false when no such module is loaded.
bool ModuleFileName(const std::string& name, std::string& fileName);

}  // namespace tov::platform
