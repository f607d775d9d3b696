#pragma once
// A built-in package filled with compounds of the generated database, as
// the thermo container copies them: every mapped constant from the record.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "compounds/KYRDataManager.h"
#include "compounds/KYRIndexedDatabase.h"
#include "compounds/TOVPureComponent.h"
#include "foundation/PkgPreferences.h"
#include "properties/framework/PackageDefinitionReader.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace transporttest {

// Points the database path at the generated data for the test and leaves
// the preferences unloaded again afterwards.
struct GeneratedDataPreferences {
    explicit GeneratedDataPreferences(const std::string& folder)
    {
        ResetPreferencesForTesting();
        LoadPreferences();
        SetPrfDBPath(folder);
    }
    ~GeneratedDataPreferences() { ResetPreferencesForTesting(); }
};

struct GeneratedDatabase {
    GeneratedDatabase() : folder(TOVDB_LIBRARY_FOLDER), preferences(folder) {}

    // Loads the database; false (with a test failure) when it cannot.
    bool Load()
    {
        EXPECT_TRUE(KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", manager));
        manager.SetRecordKind("ReaderFormat");
        manager.SetKeyed(true);
        const bool format = ProcessXMLFile(manager, folder + "/ReaderFormat.bin");
        EXPECT_TRUE(format) << manager.LastErrorText();
        const bool loaded = KYRDataManager::LoadIndexedDatabase(BuildDatabaseKey(), manager, folder + "/kyrpure");
        EXPECT_TRUE(loaded);
        return format && loaded;
    }

    // Appends the named compounds to the package; false when one is absent.
    bool AddCompounds(TOVPropertyPackage& package, std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            const int32_t record = manager.FindCompound(name);
            EXPECT_GE(record, 0) << name;
            if (record < 0) return false;
            TOVPureComponent* c = package.NewCompound();
            for (int k = 0; k < c->StringCount(); ++k)
                c->SetStringValue(k, manager.GetCompoundString(c->StringPropertyAt(k).name, record));
            for (int k = 0; k < c->LongCount(); ++k)
                c->SetLongValue(k, manager.GetCompoundLong(c->LongPropertyAt(k).name, record));
            for (int k = 0; k < c->DoubleCount(); ++k)
                c->SetDoubleValue(k, manager.GetCompoundDouble(c->DoublePropertyAt(k).name, record));
            c->UpdateLimits();
            package.AddCompound(package.GetCompoundCount() - 1);
        }
        return true;
    }

    std::string folder;
    GeneratedDataPreferences preferences;
    KYRDataManager manager;
};

}  // namespace transporttest
