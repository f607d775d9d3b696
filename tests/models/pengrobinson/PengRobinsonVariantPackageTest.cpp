// The "Ge_Peng-Robinson", "ZADEvoreVI2" and "APRHOB" packages built from
// their definition texts with compounds of the generated database.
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

// One row of the creation test: the package to build, the compounds to load into it, and the
// classes it has to serve.
struct PackageCase {
    const char* package;
    std::vector<std::string> compounds;
    // Each pair is looked up with GetStdProperty(first), and the Name() of the property found
    // there is compared with second, so the row fixes which variant class answers for an id.
    std::vector<std::pair<int, const char*>> served;  // standard id, class
};

TEST(PengRobinsonVariantPackage, EachIsCreatedByNameAndReadsEveryMappedProperty)
{
    const PackageCase cases[] = {
        {"Ge_Peng-Robinson",
         {"Methane", "n-Hexane", "Acetonitrile"},
         {{1, "KYRPengRobinsonHVZFactor"}, {4, "KYRPengRobinsonHVLnFugCoef"}, {2, "TovTranslatedPengRobinsonV"},
          {17, "KYRPengRobinsonHVCp"}, {28, "TovPRMechanicalCompressibility"}}},
        {"ZADEvoreVI2",
         {"Methane", "Carbon Dioxide"},
         {{1, "TovStdPengRobinsonZFactor"}, {4, "TovStdPengRobinsonLnFugCoefSolidCO2"},
          {2, "TovStdPengRobinsonVolumeCO2"}, {15, "TovStdPengRobinsonEnthalpyCO2"},
          {28, "TovPRMechanicalCompressibility"}}},
        {"APRHOB",
         {"Methane", "n-Decane", "Water"},
         {{1, "TovStdPengRobinsonZFactor"}, {4, "TovStdPengRobinsonHOBLnFugCoef"}, {2, "TovStdPengRobinsonHOBVolume"},
          {16, "TovStdPengRobinsonHOBEntropy"}, {28, "TovPRMechanicalCompressibility"}}},
    };
    for (const PackageCase& c : cases) {
        SCOPED_TRACE(c.package);
        flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, c.compounds, c.package, true);
        // A failed setup ends the whole test here, so packages later in the table are not tried in
        // that run. The trace above says which one stopped it.
        ASSERT_TRUE(s.ok) << s.setupError;
        ASSERT_EQ(s.CompoundCount(), static_cast<int>(c.compounds.size()));
        for (const auto& [id, name] : c.served) {
            // The assertion has to come before the name check, because the next line dereferences
            // the same pointer.
            ASSERT_NE(s.package.GetStdProperty(id), nullptr) << id;
            EXPECT_EQ(s.package.GetStdProperty(id)->Name(), name);
        }
        // Equal mole fractions that sum to 1, such as 1/3 each for three compounds, so no compound
        // is absent when the properties are read.
        std::vector<double> x(c.compounds.size(), 1.0 / static_cast<double>(c.compounds.size()));
        ExpectMappedPropertiesReadable(s, x);
    }
}

TEST(PengRobinsonVariantPackage, HuronVidalCompoundsReceiveMathiasCopemanConstants)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Methane", "n-Hexane", "Acetonitrile"}, "Ge_Peng-Robinson", true);
    ASSERT_TRUE(s.ok) << s.setupError;
    const int row = s.package.FindCompoundDoublePropIndex("PengRobinsonMathiasCopemanA");
    // The row is used as an index below, so a name that was not found has to stop the test first.
    ASSERT_NE(row, TOVProperty::kNotFound);
    // Methane is held to a loose band of 0.402 to 0.422. The other two compounds only have to be
    // positive, which a constant left at zero would fail.
    EXPECT_NEAR(s.package.CompoundDoubleValue(0, row), 0.412, 0.01);
    for (int i = 1; i < 3; ++i) EXPECT_GT(s.package.CompoundDoubleValue(i, row), 0.0) << i;
}

// "APRHOB" lists the HOB alpha after the standard one: both read its m.
TEST(PengRobinsonVariantPackage, HOBPackageAlphasShareTheHOBCorrelation)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Methane", "n-Decane", "Water"}, "APRHOB", true);
    ASSERT_TRUE(s.ok) << s.setupError;
    const int fw = s.package.FindCompoundDoublePropIndex("PengRobinson_fw");
    const int omega = s.package.FindCompoundDoublePropIndex("AcentricFactor");
    // Only methane and n-decane are compared with the correlation; water, at index 2, is left out.
    for (int i = 0; i < 2; ++i) {
        const double w = s.package.CompoundDoubleValue(i, omega);
        // For an acentric factor of 0.5 this cubic gives 0.388187 + 0.78066 - 0.072535 + 0.007719
        // = 1.104031. With a tolerance of 1e-12, a slope from another correlation cannot pass.
        EXPECT_NEAR(s.package.CompoundDoubleValue(i, fw), 0.388187 + 1.56132 * w - 0.29014 * w * w +
                                                              0.0617513 * w * w * w,
                    1e-12)
            << i;
    }
}

// One flash of an equimolar binary. The composition in the test is fixed at {0.5, 0.5}, so
// compounds must hold exactly two names.
struct FlashCase {
    const char* package;
    std::vector<std::string> compounds;
    double T, P;
};

TEST(PengRobinsonVariantPackage, PTFlashesSplitWithEqualFugacities)
{
    // The last two figures of a row are temperature and then pressure, so the first case runs at T
    // = 300 and P = 3000.
    const FlashCase cases[] = {{"Ge_Peng-Robinson", {"Methane", "n-Hexane"}, 300.0, 3000.0},
                               {"ZADEvoreVI2", {"Methane", "Carbon Dioxide"}, 220.0, 4000.0}};
    for (const FlashCase& c : cases) {
        SCOPED_TRACE(c.package);
        flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, c.compounds, c.package, true);
        ASSERT_TRUE(s.ok) << s.setupError;
        // The helper takes pressure before temperature, the reverse of the order in FlashCase.
        // Swapping them compiles without a word and flashes at a different state.
        prtest::ExpectTwoPhaseFlash(s, {0.5, 0.5}, c.P, c.T);
    }
}

}  // namespace

namespace {

// A Huron-Vidal text without the alpha class cannot be created.
TEST(PengRobinsonVariantPackage, AMissingHuronVidalAlphaFailsThePackageWithItsName)
{
    // The package under test has a name of its own, apart from "Ge_Peng-Robinson", and the second
    // argument is the class whose absence has to show up in the failure.
    prtest::ExpectMissingClassFailsThePackage(GePengRobinsonPackageText(), "KYRPengRobinsonHVAlpha",
                                              "GePengRobinsonWithoutAlphaForTest");
}

}  // namespace
