#pragma once
// A thermo container holding the built-in Peng-Robinson package over the
// compound database the build writes beside the library.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/PkgPreferences.h"
#include "interface/objects/ThermoCGlobals.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace tctest {

inline std::string Lib(const std::string& name) { return std::string(TOVDB_LIBRARY_FOLDER) + "/" + name; }
inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Loading a database takes a while: one holder per list for the whole run.
inline ThermoCGlobals& Globals(int databaseCount = 1)
{
    static std::unique_ptr<ThermoCGlobals> holders[3];
    std::unique_ptr<ThermoCGlobals>& holder = holders[databaseCount];
    if (!holder) {
        std::string list;
        for (int i = 0; i < databaseCount; ++i) list += Quoted(Lib("kyrpure")) + " ";
        holder = std::make_unique<ThermoCGlobals>(list, Lib("TovUnit"), Lib("PhysCtes.bin"), Lib("ReaderFormat.bin"));
    }
    return *holder;
}

// Points the database path at the generated data (the package reads its
// matrix data from there) and leaves the preferences unloaded afterwards.
struct GeneratedDataPreferences {
    GeneratedDataPreferences()
    {
        ResetPreferencesForTesting();
        LoadPreferences();
        SetPrfDBPath(TOVDB_LIBRARY_FOLDER);
    }
    ~GeneratedDataPreferences() { ResetPreferencesForTesting(); }
    GeneratedDataPreferences(const GeneratedDataPreferences&) = delete;
    GeneratedDataPreferences& operator=(const GeneratedDataPreferences&) = delete;
};

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(container.SetUp("Peng-Robinson", &Globals(), -2, nullptr, message), 0) << message;
        ASSERT_NE(container.Package(), nullptr);
    }

    void Add(std::initializer_list<const char*> names)
    {
        for (const char* name : names) ASSERT_EQ(container.AddCompound(message, name), 0) << name << ": " << message;
    }

    long Register(const std::string& name = "Object")
    {
        long handle = -1;
        EXPECT_EQ(container.RegisterObject(message, name, handle), 0) << message;
        return handle;
    }

    std::string CompoundName(int i) const
    {
        const TOVPropertyPackage& package = *container.Package();
        return package.CompoundStringValue(package.GetStringConstantIndex("Name"), i);
    }

    TOVPropertyPackage& Package() { return *container.Package(); }

    GeneratedDataPreferences preferences;
    TovThermoContainer container;
    std::string message;
};

}  // namespace tctest
