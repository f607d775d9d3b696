// The built-in "TRAPP" package with compounds of the generated database:
// its viscosity and thermal conductivity are the TRAPP classes, and with
// the shipped transport data they meet published values within the
// method's usual 10 %.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GeneratedDatabaseSupport.h"
#include "properties/framework/TOVProperty.h"

namespace {

constexpr int kViscosity = 19;
constexpr int kThermalConductivity = 20;

struct Reading {
    double viscosity, conductivity;
};

Reading Read(TOVPropertyPackage& package, double T, double P, const std::vector<double>& x, int phase)
{
    package.SetTemperature(T);
    package.SetPressure(P);
    package.SetComposition(x.data());
    package.SetPhaseType(phase);
    return {package.GetStdProperty(kViscosity)->CalculateScalar(),
            package.GetStdProperty(kThermalConductivity)->CalculateScalar()};
}

class TrappPackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.Load());
        SetupPropertyPackage(package, "TRAPP", 0);
        ASSERT_GT(package.GetPropertyCount(), 0);
    }
    transporttest::GeneratedDatabase database;
    TOVPropertyPackage package;
};

TEST_F(TrappPackageTest, MapsTheTrappClasses)
{
    ASSERT_NE(package.GetStdProperty(kViscosity), nullptr);
    ASSERT_NE(package.GetStdProperty(kThermalConductivity), nullptr);
    EXPECT_EQ(package.GetStdProperty(kViscosity)->Name(), "KYRTRAPPViscosity");
    EXPECT_EQ(package.GetStdProperty(kThermalConductivity)->Name(), "KYRTRAPPThermalConductivity");
    EXPECT_NE(package.GetPropertyByName("TovEmpirical1Viscosity"), nullptr);
    EXPECT_NE(package.GetPropertyByName("TovEmpirical2TConductivity"), nullptr);
}

// Reference values: methane gas at 300 K and 0.101325 MPa, 11.1 uPa s and
// 0.0343 W/(m K); n-decane liquid at 300 K, 0.84 mPa s and 0.130 W/(m K)
// (NIST reference correlations of these fluids).
TEST_F(TrappPackageTest, PureFluidsMeetPublishedValues)
{
    ASSERT_TRUE(database.AddCompounds(package, {"Methane", "n-Decane"}));
    const Reading methane = Read(package, 300.0, 101.325, {1.0, 0.0}, 0);
    EXPECT_NEAR(methane.viscosity, 11.1e-6, 0.1 * 11.1e-6);
    EXPECT_NEAR(methane.conductivity, 0.0343, 0.1 * 0.0343);
    const Reading decane = Read(package, 300.0, 101.325, {0.0, 1.0}, 1);
    EXPECT_NEAR(decane.viscosity, 0.84e-3, 0.1 * 0.84e-3);
    EXPECT_NEAR(decane.conductivity, 0.130, 0.1 * 0.130);
}

TEST_F(TrappPackageTest, NaturalGasAndLightOilGiveFiniteValues)
{
    ASSERT_TRUE(database.AddCompounds(package, {"Methane", "Ethane", "Propane", "Nitrogen", "Carbon Dioxide",
                                                "n-Hexane", "n-Heptane", "n-Octane", "n-Decane"}));
    const Reading gas = Read(package, 300.0, 5000.0, {0.88, 0.05, 0.03, 0.02, 0.02, 0.0, 0.0, 0.0, 0.0}, 0);
    EXPECT_TRUE(std::isfinite(gas.viscosity) && gas.viscosity > 5e-6 && gas.viscosity < 3e-5) << gas.viscosity;
    EXPECT_TRUE(std::isfinite(gas.conductivity) && gas.conductivity > 0.02 && gas.conductivity < 0.08)
        << gas.conductivity;
    const Reading oil = Read(package, 320.0, 500.0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.2, 0.3, 0.3, 0.2}, 1);
    EXPECT_TRUE(std::isfinite(oil.viscosity) && oil.viscosity > 1e-4 && oil.viscosity < 2e-3) << oil.viscosity;
    EXPECT_TRUE(std::isfinite(oil.conductivity) && oil.conductivity > 0.08 && oil.conductivity < 0.2)
        << oil.conductivity;
}

}  // namespace
