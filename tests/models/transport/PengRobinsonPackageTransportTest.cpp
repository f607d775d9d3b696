// The built-in Peng-Robinson package built from its definition text with the
// library's own classes and compounds of the generated database: every
// standard property it maps, transport included, gives a usable value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compounds/KYRDataManager.h"
#include "compounds/KYRIndexedDatabase.h"
#include "compounds/TOVPureComponent.h"
#include "foundation/PkgPreferences.h"
#include "properties/framework/PackageDefinitionReader.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

bool Usable(double v)
{
    return v == -12321.0 || v == -32767.0 || std::isfinite(v);
}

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

TEST(PengRobinsonPackageTransport, EveryMappedStandardPropertyOfALiquidIsUsable)
{
    const std::string folder = TOVDB_LIBRARY_FOLDER;
    GeneratedDataPreferences preferences(folder);
    KYRDataManager manager;
    ASSERT_TRUE(KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", manager));
    manager.SetRecordKind("ReaderFormat");
    manager.SetKeyed(true);
    ASSERT_TRUE(ProcessXMLFile(manager, folder + "/ReaderFormat.bin")) << manager.LastErrorText();
    ASSERT_TRUE(KYRDataManager::LoadIndexedDatabase(BuildDatabaseKey(), manager, folder + "/kyrpure"));

    TOVPropertyPackage package;
    SetupPropertyPackage(package, "Peng-Robinson", 0);
    ASSERT_GT(package.GetPropertyCount(), 0);
    for (const char* name : {"Methane", "n-Heptane"}) {
        const int32_t record = manager.FindCompound(name);
        ASSERT_GE(record, 0) << name;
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
    ASSERT_EQ(package.GetCompoundCount(), 2);

    const std::vector<double> x = {0.1, 0.9};
    int read = 0;
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
        TOVProperty* property = package.GetStdProperty(id);
        if (property == nullptr) continue;
        package.SetTemperature(300.0);
        package.SetPressure(1000.0);
        package.SetComposition(x.data());
        package.SetPhaseType(1);
        const double scalar = property->CalculateScalar();
        EXPECT_TRUE(Usable(scalar)) << id << " " << property->Name() << " = " << scalar;
        const double* vector = property->CalculateVector();
        for (int i = 0; vector != nullptr && i < property->GetCompoundArrayLength(); ++i)
            EXPECT_TRUE(Usable(vector[i])) << id << " " << property->Name() << "[" << i << "] = " << vector[i];
        ++read;
    }
    EXPECT_GT(read, 40);

    // The transport classes of this package give physical liquid values.
    package.SetTemperature(300.0);
    package.SetPressure(1000.0);
    package.SetComposition(x.data());
    package.SetPhaseType(1);
    const double viscosity = package.GetStdProperty(19)->CalculateScalar();
    EXPECT_GT(viscosity, 5e-5);
    EXPECT_LT(viscosity, 2e-3);
    TOVProperty* sigma = package.GetPropertyByName("TovHaddenSurfaceTension");
    ASSERT_NE(sigma, nullptr);
    EXPECT_GT(sigma->CalculateScalar(), 0.005);
    EXPECT_LT(sigma->CalculateScalar(), 0.05);
    TOVProperty* k = package.GetPropertyByName("TovAPINonPolarTCond");
    ASSERT_NE(k, nullptr);
    EXPECT_GT(k->CalculateScalar(), 0.05);
    EXPECT_LT(k->CalculateScalar(), 0.3);
}

}  // namespace
