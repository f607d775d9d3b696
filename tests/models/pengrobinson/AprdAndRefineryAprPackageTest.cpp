// The "APRD" and "RefineryAPR" packages built from their definition texts
// with compounds of the generated database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PengRobinsonPackageTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPT2.h"
#include "flash/FlashSettings.h"

namespace {

using prtest::ExpectMappedPropertiesReadable;

double VolumeAt(flashtest::PrSystem& s, const std::vector<double>& x, double T, double P, int phase)
{
    TOVPropertyPackage& p = s.package;
    p.SetComposition(x.data());
    p.SetTemperature(T);
    p.SetPressure(P);
    p.SetPhaseType(phase);
    return p.GetStdProperty(kStdVolume)->CalculateScalar();
}

// "APRD" maps the classes of "Advanced_Peng-Robinson" under its own name: the
// same translated volumes and fugacities in both phases.
TEST(AprdPackage, GivesTheAdvancedPengRobinsonResults)
{
    const std::vector<std::string> names = {"Methane", "n-Heptane"};
    flashtest::PrSystem aprd(TOVDB_LIBRARY_FOLDER, names, "APRD");
    flashtest::PrSystem advanced(TOVDB_LIBRARY_FOLDER, names, "Advanced_Peng-Robinson");
    ASSERT_TRUE(aprd.ok) << aprd.setupError;
    ASSERT_TRUE(advanced.ok) << advanced.setupError;
    EXPECT_EQ(aprd.package.GetPropertyPackageName(), "APRD");
    EXPECT_EQ(aprd.package.GetStdProperty(kStdVolume)->Name(), "TovTranslatedPengRobinsonV");
    const std::vector<double> x = {0.2, 0.8};
    ExpectMappedPropertiesReadable(aprd, x);
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        EXPECT_EQ(VolumeAt(aprd, x, 350.0, 2000.0, phase), VolumeAt(advanced, x, 350.0, 2000.0, phase));
        const double* a = aprd.package.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
        const double* b = advanced.package.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
        for (int i = 0; i < 2; ++i) EXPECT_EQ(a[i], b[i]) << i;
    }
    EXPECT_FALSE(prtest::ExpectTwoPhaseFlash(aprd, {0.5, 0.5}, 2000.0, 350.0).empty());
}

// "RefineryAPR": the Peng-Robinson volume for a vapour, the Rackett volume for
// a liquid, and a PT flash with equal fugacities.
TEST(RefineryAprPackage, TakesTheRackettVolumeForALiquid)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Methane", "n-Heptane"}, "RefineryAPR");
    ASSERT_TRUE(s.ok) << s.setupError;
    TOVPropertyPackage& p = s.package;
    EXPECT_EQ(p.GetStdProperty(kStdVolume)->Name(), "TovStdPengRobinsonAPIVolume");
    const std::vector<double> x = {0.1, 0.9};
    ExpectMappedPropertiesReadable(s, x);
    const struct {
        int phase;
        const char* source;
    } cases[] = {{0, "TovStdPengRobinsonVolume"}, {1, "TovRackettVolume"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        const double v = VolumeAt(s, x, 330.0, 1500.0, c.phase);
        EXPECT_GT(v, 0.0);
        EXPECT_EQ(v, p.GetPropertyByName(c.source)->CalculateScalar());
    }
    const std::vector<double> liquid = prtest::ExpectTwoPhaseFlash(s, {0.5, 0.5}, 1500.0, 330.0);
    ASSERT_EQ(liquid.size(), 2u);
    EXPECT_GT(liquid[1], 0.8);
}

}  // namespace
