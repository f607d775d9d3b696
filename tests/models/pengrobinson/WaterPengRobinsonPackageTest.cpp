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
#include "properties/framework/BuiltinPackageTexts.h"
#include "properties/framework/PropPkgDescRegistry.h"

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
    ResetFlashOptionsForTesting();
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPT2::kClassId, nullptr));
    ASSERT_NE(flash, nullptr);
    flash->Prepare(&s.access);
    const std::vector<double> z = {0.85, 0.05, 0.03, 0.02, 0.05};
    const double P = 5000.0, T = 300.0;
    auto fluid = s.Fluid(1, P, T, z);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    const FlashPhase& y = *fluid->Phase(FlashFluid::kVapour);
    const FlashPhase& x = *fluid->Phase(FlashFluid::kFirstLiquid);
    const double beta = y.Fraction();
    ASSERT_GT(beta, 0.0);
    ASSERT_LT(beta, 1.0);
    EXPECT_GT(x.Composition()[4], 0.9);
    const int n = static_cast<int>(z.size());
    std::vector<double> fy(n);
    const double* lnPhiY = s.access.CalcLnFugCoef(0, nullptr, P, T, 0, y.CompositionData());
    for (int i = 0; i < n; ++i) fy[i] = lnPhiY[i] + std::log(y.Composition()[i]);
    const double* lnPhiX = s.access.CalcLnFugCoef(1, nullptr, P, T, 0, x.CompositionData());
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(fy[i], lnPhiX[i] + std::log(x.Composition()[i]), 1e-6) << i;
        EXPECT_NEAR(beta * y.Composition()[i] + (1.0 - beta) * x.Composition()[i], z[i], 1e-10) << i;
    }
    ResetFlashOptionsForTesting();
}

}  // namespace

namespace {

// A text that maps the water Z factor without its alpha cannot be created.
TEST(WaterPengRobinsonPackage, AMissingAlphaFailsThePackageWithItsName)
{
    std::string text = APRNGLPackageText();
    const std::string line = "  TovWaterPengRobinsonAlpha\n";
    text.erase(text.find(line), line.size());
    const std::string name = "APRNGLWithoutAlphaForTest";
    if (PropPkgDescRegistry::Instance().FindByName(name) == nullptr) RegisterExtensionPackage(name, text);
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Methane"}, name);
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.setupError.find("TovWaterPengRobinsonAlpha"), std::string::npos) << s.setupError;
}

}  // namespace
