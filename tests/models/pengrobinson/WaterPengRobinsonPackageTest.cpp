// The "APRNGL" and "Advanced_Peng-Robinson" packages built from their
// definition texts with compounds of the generated database.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PengRobinsonPackageTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPT2.h"
#include "flash/FlashSettings.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "properties/framework/texts/BuiltinPackageTexts.h"

namespace {

using prtest::ExpectMappedPropertiesReadable;

TEST(WaterPengRobinsonPackage, APRNGLReadsEveryMappedProperty)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Methane", "Ethane", "Propane", "Carbon Dioxide", "Water",
                                                 "Triethylene Glycol"},
                          "APRNGL");
    ASSERT_TRUE(s.ok) << s.setupError;
    ASSERT_EQ(s.CompoundCount(), 6);
    EXPECT_NE(s.package.GetPropertyByName("TovWaterPengRobinsonZFactor"), nullptr);
    EXPECT_EQ(s.package.GetStdProperty(1), s.package.GetPropertyByName("TovWaterPengRobinsonZFactor"));
    ExpectMappedPropertiesReadable(s, {0.01, 0.01, 0.01, 0.01, 0.66, 0.30});
}

TEST(WaterPengRobinsonPackage, AdvancedPengRobinsonLiquidVolumeIsTheRackettVolume)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Methane", "n-Heptane"}, "Advanced_Peng-Robinson");
    ASSERT_TRUE(s.ok) << s.setupError;
    ASSERT_EQ(s.CompoundCount(), 2);
    ExpectMappedPropertiesReadable(s, {0.1, 0.9});
    TOVPropertyPackage& p = s.package;
    const std::vector<double> heptane = {0.0, 1.0};
    p.SetComposition(heptane.data());
    p.SetTemperature(288.7055555555555);
    p.SetPressure(101.325);
    p.SetPhaseType(1);
    TOVProperty* volume = p.GetStdProperty(2);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->Name(), "TovTranslatedPengRobinsonV");
    const double rackett = p.GetPropertyByName("TovRackettVolume")->CalculateScalar();
    EXPECT_NEAR(volume->CalculateScalar(), rackett, 1e-8);
}

TEST(WaterPengRobinsonPackage, WetGasSplitsIntoVapourAndAqueousLiquid)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Methane", "Ethane", "Propane", "Carbon Dioxide", "Water"},
                          "APRNGL");
    ASSERT_TRUE(s.ok) << s.setupError;
    const std::vector<double> x = prtest::ExpectTwoPhaseFlash(s, {0.85, 0.05, 0.03, 0.02, 0.05}, 5000.0, 300.0);
    ASSERT_EQ(x.size(), 5u);
    EXPECT_GT(x[4], 0.9);
}

}  // namespace

namespace {

// A text that maps the water Z factor without its alpha cannot be created.
TEST(WaterPengRobinsonPackage, AMissingAlphaFailsThePackageWithItsName)
{
    prtest::ExpectMissingClassFailsThePackage(APRNGLPackageText(), "TovWaterPengRobinsonAlpha",
                                              "APRNGLWithoutAlphaForTest");
}

}  // namespace

namespace {

// A class of the family that another one reads, left out of the text,
// fails the package with its name rather than leaving the reader without
// values: (1/V)(dV/dT)_P reads the thermal class, the speed of sound the
// untranslated volume. (The Z factor and (dP/dV)_T come back through the
// text's associations.)
TEST(WaterPengRobinsonPackage, EachClassAnotherReadsFailsThePackageWithItsName)
{
    const char* const missingClasses[] = {"TovWaterPengRobinsonThermal", "TovWaterPengRobinsonVolume"};
    for (const char* missing : missingClasses) {
        SCOPED_TRACE(missing);
        prtest::ExpectMissingClassFailsThePackage(APRNGLPackageText(), missing,
                                                  std::string("APRNGLWithout") + missing + "ForTest");
    }
}

}  // namespace
