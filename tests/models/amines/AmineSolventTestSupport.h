#pragma once
// A package from a definition text (the "DIPA" one by default) with
// compounds of the generated database.
#include <sstream>
#include <string>
#include <vector>

#include "compounds/KYRDataManager.h"
#include "compounds/KYRIndexedDatabase.h"
#include "compounds/TOVPureComponent.h"
#include "foundation/PkgPreferences.h"
#include "foundation/WordReader.h"
#include "properties/framework/BuiltinPackageTexts.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace aminetest {

class AmineSystem {
public:
    AmineSystem(const std::vector<std::string>& names, const std::string& text = DipaPackageText())
    {
        const std::string folder = TOVDB_LIBRARY_FOLDER;
        ResetPreferencesForTesting();
        LoadPreferences();
        SetPrfDBPath(folder);
        ok = KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", manager);
        manager.SetRecordKind("ReaderFormat");
        manager.SetKeyed(true);
        ok = ok && ProcessXMLFile(manager, folder + "/ReaderFormat.bin");
        ok = ok && KYRDataManager::LoadIndexedDatabase(BuildDatabaseKey(), manager, folder + "/kyrpure");
        std::istringstream in(text);
        WordReader reader(in, nullptr);
        package.TOVReadPropertyPackage(reader, 0);
        package.InitializePropertyPackage();
        package.CreatePkgConfigs(GetGlobalPkgConfig(0), GetGlobalPkgConfig(2));
        for (const std::string& name : names) {
            const int32_t record = manager.FindCompound(name);
            if (record < 0) {
                ok = false;
                continue;
            }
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
        ResetPreferencesForTesting();
    }

    void State(double T, double P, const std::vector<double>& x, int phase = 1)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }

    TOVProperty* Get(const char* name) { return package.GetPropertyByName(name); }

    KYRDataManager manager;
    TOVPropertyPackage package;
    bool ok = false;
};

}  // namespace aminetest
