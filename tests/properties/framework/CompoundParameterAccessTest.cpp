/*
 * Checks how a property package reads and writes the constants of its compounds, including
 * requests outside its lists, then the fixed CAS tables and the named results of a property. The
 * fixture builds a package from a mapping compound and two compounds that share the same variable
 * order, so a row found by name in the package also fits each compound. The last two tests use no
 * fixture.
 */
#include <gtest/gtest.h>

#include "compounds/CommonCasNumbers.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVVariables.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

class CompoundParameterAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* mapping = new TOVPureComponent();
        mapping->AppendStringVariable(TOVFSStringVariable("CASN"));
        // Only the mapping gets this variable. The name look-up still finds it at 0, so it does
        // not depend on the compounds having it.
        mapping->AppendLongVariable(TOVFSLongVariable("IdentificationNumber"));
        for (const char* name : {"MolecularWeight", "CriticalTemperature"})
            mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
        for (int i = 0; i < 2; ++i) {
            auto* c = new TOVPureComponent();
            c->AppendStringVariable(TOVFSStringVariable("CASN"));
            // The names must come in the mapping's order, because a row is a position:
            // CriticalTemperature is 1 in the package and in the compound.
            for (const char* name : {"MolecularWeight", "CriticalTemperature"})
                c->AppendDoubleVariable(TOVFSDoubleVariable(name));
            package.AppendCompound(c);
        }
        package.ResizeCompoundConstantTable();
        package.RefreshCompoundConstantTable();
    }
    TOVPropertyPackage package;
};

TEST_F(CompoundParameterAccess, CompoundOutsideTheListGivesTheMissingMarker)
{
    const int n = package.GetCompoundCount();
    ASSERT_EQ(n, 2);
    // Rows 0 and 1 exist, 5 is past the two variables and -12321 is what a failed name look-up
    // returns. A bad compound index gives the marker for all of them.
    for (int row : {0, 1, 5, -12321}) {
        EXPECT_EQ(package.CompoundDoubleValue(-1, row), -12321.0) << row;
        EXPECT_EQ(package.CompoundDoubleValue(n, row), -12321.0) << row;
    }
    // A row that did not come from the name look-up never indexes the table.
    EXPECT_EQ(package.CompoundDoubleValue(0, -12321), -12321.0);
    EXPECT_FALSE(package.SetCompoundDoubleValue(0, -12321, 1.0));
}

TEST_F(CompoundParameterAccess, NameLookUpIsExactAndSetThenGetReachesBothCopies)
{
    EXPECT_EQ(FindCompoundDoublePropIndex(package, "CriticalTemperature"), 1);
    EXPECT_EQ(FindCompoundDoublePropIndex(package, "criticaltemperature"), -12321);
    EXPECT_EQ(FindCompoundLongPropIndex(package, "IdentificationNumber"), 0);
    EXPECT_EQ(FindCompoundLongPropIndex(package, "identificationnumber"), -12321);
    const int row = FindCompoundDoublePropIndex(package, "CriticalTemperature");
    // The next two lines read 369.8 back through the package and from the compound itself, so a
    // write that reached one copy would fail.
    ASSERT_TRUE(package.SetCompoundDoubleValue(1, row, 369.8));
    EXPECT_EQ(package.CompoundDoubleValue(1, row), 369.8);
    EXPECT_EQ(package.GetCompoundAt(1)->DoublePropertyAt(row).value, 369.8);
    // Past the compound's variables: its default variable.
    const TOVPureComponent& c = *package.GetCompoundAt(1);
    // Compares addresses: 2 is one past the last variable, and it must give the same object as -1.
    EXPECT_EQ(&c.DoublePropertyAt(2), &c.DoublePropertyAt(-1));
    EXPECT_EQ(c.DoublePropertyAt(2).value, TOVFSDoubleVariable().value);
}

TEST(CompoundConstants, LightComponentLookUpAndNamedCasNumbers)
{
    // Zero is a valid hit here, as the next line shows, so a miss has to be recognised by -12321.
    EXPECT_EQ(tov::FindLightComponentCAS("78-78-4"), 14);
    EXPECT_EQ(tov::FindLightComponentCAS("74-82-8"), 0);
    EXPECT_EQ(tov::FindLightComponentCAS("7732-18-5"), -12321);
    EXPECT_STREQ(tov::LightComponentCAS[12], "7727-37-9");
    EXPECT_EQ(GetKnownCompoundCAS(0), tov::WaterCAS);
    EXPECT_EQ(GetKnownCompoundCAS(4), tov::CarbonDioxideCAS);
    EXPECT_EQ(GetKnownCompoundCAS(5), tov::HydrogenSulfideCAS);
    EXPECT_EQ(GetKnownCompoundCAS(12), tov::NitrogenCAS);
    EXPECT_STREQ(tov::SodiumChlorideCAS, "7647-14-5");
    EXPECT_STREQ(tov::PathSeparatorText, "/");
}

TEST(PropertyOutputs, ValueAndArrayOfANamedResult)
{
    TOVProperty property(nullptr, "P");
    property.AddExtraResult("dS");
    double data[2] = {1.0, 2.0};
    EXPECT_TRUE(SetPropertyOutputValue(3.5, property, 0));
    EXPECT_TRUE(SetPropertyOutputArray(property, 0, data));
    EXPECT_EQ(property.GetExtraResult(0), 3.5);
    // Compares pointers: the property keeps the caller's array and not a copy, so the array must
    // outlive its use. The value 3.5 set before it is still there.
    EXPECT_EQ(property.GetExtraResultData(0), data);
    EXPECT_FALSE(SetPropertyOutputArray(property, 1, data));
    EXPECT_FALSE(SetPropertyOutputValue(1.0, property, -1));
}

}  // namespace
