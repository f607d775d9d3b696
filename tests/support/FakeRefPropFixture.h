#pragma once
// A fixture folder <root>/RefProp holding a copy of the test stand-in for the
// outside reference-fluid library as librefprop.so, with the stand-in's
// controls reached through its own export.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/RefPropLibrary.h"
#include "support/FakeRefPropControls.h"

namespace refproptest {

using ::FakeRefPropControls;

class FakeRefPropFolder {
public:
    // variant: TOVPKG_FAKE_REFPROP or TOVPKG_FAKE_REFPROP_PARTIAL; null
    // leaves the folder empty.
    explicit FakeRefPropFolder(const char* variant = TOVPKG_FAKE_REFPROP)
    {
        char pattern[] = "/tmp/tovrefpropXXXXXX";
        root = mkdtemp(pattern);
        chmod(root.c_str(), 0755);
        folder = root + "/RefProp";
        std::filesystem::create_directory(folder);
        chmod(folder.c_str(), 0755);
        file = folder + "/librefprop.so";
        if (variant != nullptr) {
            std::filesystem::copy_file(variant, file);
            chmod(file.c_str(), 0644);
        }
        tov::ResetRefPropLibraryForTests();
    }
    // The binding forgets the copy again, so a later case finds no library
    // loaded from a folder that is gone.
    ~FakeRefPropFolder()
    {
        tov::ResetRefPropLibraryForTests();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    FakeRefPropFolder(const FakeRefPropFolder&) = delete;
    FakeRefPropFolder& operator=(const FakeRefPropFolder&) = delete;

    // The controls of the copy the binding loaded (same path, same handle).
    FakeRefPropControls& Controls()
    {
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        using StateFunction = FakeRefPropControls* (*)();
        auto state = reinterpret_cast<StateFunction>(dlsym(handle, "FakeRefPropState"));
        static FakeRefPropControls none;
        return state != nullptr ? *state() : none;
    }

    std::string root, folder, file;
};

}  // namespace refproptest
