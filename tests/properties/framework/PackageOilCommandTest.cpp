// The oil commands as a host sends them to a package.
#include <gtest/gtest.h>

#include <string>

#include "compounds/TOVPureComponent.h"
#include "compounds/TOVVariables.h"
#include "oil/OilManager.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

class PackageOilBed : public testing::Test {
protected:
    void SetUp() override
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily", "Owner"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        for (const char* name : {"NormalBoilingPoint", "MolecularWeight", "LiquidDensity@298"})
            mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
        package.InitializePropertyPackage();
    }

    void Add(const char* name, const char* cas, const char* family, double mw, double density, const char* owner = "")
    {
        TOVPureComponent* c = package.NewCompound();
        c->SetStringValueByName("Name", name);
        c->SetStringValueByName("CASN", cas);
        c->SetStringValueByName("ChemicalFamily", family);
        c->SetStringValueByName("Owner", owner);
        c->SetDoubleValueByName("MolecularWeight", mw);
        c->SetDoubleValueByName("NormalBoilingPoint", 300.0);
        c->SetDoubleValueByName("LiquidDensity@298", density);
        package.AddCompound(package.GetCompoundCount() - 1);
    }

    long Send(const std::string& line)
    {
        out.clear();
        action.clear();
        return package.OilCommand(line, out, action);
    }

    TOVPropertyPackage package;
    std::string out, action;
};

TEST_F(PackageOilBed, StoreDeleteAndRecallRestoresTheOil)
{
    EXPECT_EQ(Send("AddOil Crude1"), 0);
    EXPECT_EQ(out, "Added Oil Crude1");
    EXPECT_EQ(action, "OK");
    EXPECT_EQ(Send("AddAssay Crude1 Light"), 0);
    EXPECT_EQ(Send("Store"), 0);
    const std::string stored = out;
    EXPECT_EQ(stored.substr(0, 35), " BeginOilVersion  1  EndOilVersion ");
    EXPECT_EQ(Send("DeleteOil Crude1"), 0);
    EXPECT_EQ(Send("GetNumberOfOils"), 0);
    EXPECT_EQ(out, "0");
    // The host places its stored text in the result before "Recall".
    package.GetOilManager().resultText = stored;
    EXPECT_EQ(Send("Recall"), 0);
    EXPECT_EQ(Send("GetAssayNames Crude1"), 0);
    EXPECT_EQ(out, "Light;");

    EXPECT_EQ(Send("addoil Crude2"), -1);
    EXPECT_EQ(out, "Invalid command");
    EXPECT_EQ(Send("InstallOil Crude1 Light"), 0);
    EXPECT_EQ(action, "Install");
}

TEST_F(PackageOilBed, LightEndsAreThePackagesOwnLightCompounds)
{
    Add("Water", "7732-18-5", "INORGANIC", 18.015, 997.0);
    Add("Methane", "74-82-8", "PARAFFIN", 16.043, 300.0);
    Add("NBP400", "-1000", "OIL", 150.0, 800.0);
    OilManager& manager = package.GetOilManager();
    EXPECT_EQ(manager.GetLightEndsNames(), "Methane");
    ASSERT_EQ(manager.lightEndCandidates.size(), 1u);
    EXPECT_EQ(manager.lightEndCandidates[0]->liquidDensity, "299.7533139");
    EXPECT_EQ(manager.lightEndCandidates[0]->molecularWeight, "1.6043000e+001");
}

TEST_F(PackageOilBed, RenameAssayRenamesTheOwnersOfItsCompounds)
{
    Add("NBP400", "-1000", "OIL", 150.0, 800.0, "Crude1.Light");
    Add("NBP500", "-1001", "OIL", 250.0, 850.0, "Crude1.Lighter");
    ASSERT_EQ(Send("AddOil Crude1"), 0);
    ASSERT_EQ(Send("AddAssay Crude1 Light"), 0);
    EXPECT_EQ(Send("RenameAssay Crude1 Light Heavy"), 0);
    EXPECT_EQ(out, "Renamed Assay Light from oil Crude1 to Heavy");
    EXPECT_EQ(package.GetCompoundAt(0)->GetStringValueByName("Owner"), "Crude1.Heavy");
    EXPECT_EQ(package.GetCompoundAt(1)->GetStringValueByName("Owner"), "Crude1.Lighter");
}

}  // namespace
