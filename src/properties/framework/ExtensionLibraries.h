#pragma once
// Extension libraries: shared objects built against include/tovpkg_extension.h
// that add property classes (registered as factories) and package
// definitions (registered as run-time packages) at start-up. They are opened
// by absolute path only, through the platform layer.
#include <memory>
#include <string>

#include "properties/framework/CObjectFactory.h"

namespace tov::platform {
class DynamicLibrary;
}

// Loads every library named by the ExtnPkg preference values (in file order;
// the first failing one stops the loading), then those listed in
// "localInfo.txt" of the folder Extension under PkgPath (at most 100 lines;
// a name without ".so" gets it appended, a name without "/" is taken from
// that folder). 0, or the first negative status met.
int LoadExtensionLibraries();

// Registers the classes and packages of one library (absolute path). 0 when
// every name, definition and description call succeeded; TOV_E_FAIL when the
// library cannot be opened, any such call failed, or the library offers
// neither classes nor packages.
long LoadExtensionLibrary(const std::string& path);

// The file name without its folder and without a final ".so".
std::string ExtensionBaseName(const std::string& path);

// "<package>=<description>" of the packages of the last library that offered
// packages, joined by ";|".
const std::string& GetExtensionPackageDescriptions();

// The factory of one extension class: it creates ContainerProperty objects,
// each of which asks it for its extension object. Registered with the
// process registry (owned by it) as soon as it is made; a refused factory
// is deleted by its creator. Holds its own reference to the library.
class ExtnObjectFactory : public CObjectFactory {
public:
    ExtnObjectFactory(const std::string& libraryPath, const std::string& className, int classIndex);
    ~ExtnObjectFactory() override;

    // The library's CreateExtnInstance(class index, 0, container), where
    // context is the property's IKyrPropertyContainer; null when the library
    // is not loaded or lacks the export.
    void* CreateExtensionInstance(void* context) override;

    const std::string& LibraryPath() const { return libraryPath_; }
    int ClassIndex() const { return classIndex_; }

private:
    std::string libraryPath_;
    int classIndex_;
    std::unique_ptr<tov::platform::DynamicLibrary> library_;
};
