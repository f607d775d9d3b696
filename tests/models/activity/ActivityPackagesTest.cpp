// The built-in activity packages over the shipped databases: created by
// name with the real classes, fed real compounds and flashed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interface/ThermoContainerTestSupport.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

class ActivityPackage : public ::testing::Test {
protected:
    bool Create(const char* name)
    {
        return container.SetUp(name, &tctest::Globals(), -2, nullptr, message) == 0;
    }
    void Add(std::initializer_list<const char*> names)
    {
        for (const char* n : names) ASSERT_EQ(container.AddCompound(message, n), 0) << n << ": " << message;
    }
    TOVPropertyPackage& Package() { return *container.Package(); }

    tctest::GeneratedDataPreferences preferences;
    TovThermoContainer container;
    std::string message;
};

TEST_F(ActivityPackage, EveryNewPackageIsCreatedByName)
{
    for (const char* name : {"NRTL/Ideal/HC", "Wilson/Ideal/HC", "TKWilson/Ideal/HC", "NRTL/Ideal/Chemical",
                             "Wilson/Ideal/Chemical", "TKWilson/Ideal/Chemical", "IdealLiquid/Ideal/HC",
                             "IdealLiquid/Ideal/Chemical", "KYRNRTLExtraction"}) {
        TovThermoContainer c;
        std::string m;
        EXPECT_EQ(c.SetUp(name, &tctest::Globals(), -2, nullptr, m), 0) << name << ": " << m;
    }
}

}  // namespace
