#pragma once
// The registry of package definitions: every package a host can create is
// known by an entry with its id, its data-source name (the uniqueness key),
// its package name (the creation and listing key) and its definition text.
// The built-in definitions register while the library loads; extension
// libraries add theirs at start-up. Entries are never removed or replaced.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

class PropPkgDesc {
public:
    // Fills the entry, raises the highest registered id to id when id is not
    // below it, and registers the entry; IsRegistered() tells the outcome.
    // builtIn 1: lives in static storage; 0: the registry owns it once entered.
    PropPkgDesc(int id, const std::string& dataSourceName, const std::string& packageName, uint8_t builtIn,
                const std::string& definitionText);
    virtual ~PropPkgDesc();

    int Id() const { return id_; }
    const std::string& DataSourceName() const { return dataSourceName_; }
    const std::string& PackageName() const { return packageName_; }
    bool IsBuiltIn() const { return builtIn_ != 0; }
    bool IsRegistered() const { return registered_ != 0; }

    std::string GetDefinitionText() const { return definitionText_; }
    // False for a built-in whose text has not been composed yet (its text is
    // empty): such a package cannot be created.
    bool HasDefinitionText() const { return !definitionText_.empty(); }

    PropPkgDesc(const PropPkgDesc&) = delete;
    PropPkgDesc& operator=(const PropPkgDesc&) = delete;

private:
    int id_;
    std::string dataSourceName_;
    std::string packageName_;
    uint8_t builtIn_;
    uint8_t registered_ = 0;
    std::string definitionText_;
};

class PropPkgDescRegistry {
public:
    // The process's registry, made by the first registration.
    static PropPkgDescRegistry& Instance();

    PropPkgDescRegistry() = default;
    // Deletes the owned (run-time) entries; built-ins are left alone.
    ~PropPkgDescRegistry();

    // False for a data-source name already taken (a built-in duplicate logs a
    // warning). An id or package name already taken keeps its first entry.
    bool Insert(PropPkgDesc* entry);
    // Exact package name first, then the first name in byte order equal
    // without ASCII case. Null when none.
    PropPkgDesc* FindByName(const std::string& name) const;
    PropPkgDesc* FindById(int id) const;
    // Package names of all entries in byte-wise ascending order.
    void GetPackageNames(std::vector<std::string>& names) const;

    PropPkgDescRegistry(const PropPkgDescRegistry&) = delete;
    PropPkgDescRegistry& operator=(const PropPkgDescRegistry&) = delete;

private:
    std::map<std::string, PropPkgDesc*> byName_;
    std::map<std::string, PropPkgDesc*> byDataSource_;
    std::map<int, PropPkgDesc*> byId_;
    std::vector<PropPkgDesc*> owned_;
};

// Replaces the list's content with the registered package names (byte order).
void GetRegisteredPackageNames(std::vector<std::string>& names);

// Registers a definition supplied at run time under name (both names), with
// id = highest id + 1. Returns the entry, or null when it was refused (a
// taken data-source name); a refused entry is deleted at once.
PropPkgDesc* RegisterExtensionPackage(const std::string& name, const std::string& definitionText);

// The highest id registered so far (0 before any registration).
int GetHighestPackageId();

// What the registry knows of each built-in definition beyond its entry: the
// name and type its text declares and the classes that serve the standard
// properties LnFugacityCoefficient and ZFactor (for a heterogeneous class
// also its Vapour and Liquid links), which identify the model family. Empty
// class texts: the package maps neither. text is null while the definition
// text of the entry has not been composed.
struct BuiltinPackageInfo {
    int id;
    const char* packageName;
    const char* dataSourceName;
    const char* textPackageName;
    const char* packageType;
    const char* lnFugacityCoefficientClass;
    const char* vapourClass;
    const char* liquidClass;
    const char* zFactorClass;
    const char* (*text)();
};

// The 81 built-in definitions in registration order.
std::span<const BuiltinPackageInfo> GetBuiltinPackageTable();
