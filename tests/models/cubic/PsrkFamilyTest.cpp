// The predictive SRK on packages built by name over the generated database,
// with the real UNIFAC model and its data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../pengrobinson/PengRobinsonPackageTestSupport.h"
#include "CubicPackageTestSupport.h"
#include "foundation/Constants.h"
#include "models/cubic/PsrkDefaultParameters.h"
#include "models/cubic/TovStdPSRKMixture.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/texts/BuiltinPackageTexts.h"

namespace {

// Compares rows exactly, since the built-in constants should arrive unrounded. The second argument
// of Row is the compound's index in the order of Add, so 0 is water and 1 is methane.
TEST(PsrkFamily, TableCompoundsTakeTheBuiltInConstantsInThePsrkPackageOnly)
{
    cubictest::FamilyPackage p("PSRK", "TovStdPSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Water", "Methane"}));
    const struct {
        const char* row;
        double water, methane;
    } cases[] = {{"CriticalTemperature", 647.3, 190.6},  {"CriticalPressure", 22050, 4600},
                 {"SRKMathiasCopemanA", 1.0783, 0.4926}, {"SRKMathiasCopemanB", -0.5832, 0},
                 {"SRKMathiasCopemanC", 0.5462, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(p.Row(c.row, 0), c.water) << c.row;
        EXPECT_EQ(p.Row(c.row, 1), c.methane) << c.row;
    }
    // These two rows are derived from the critical constants. Matching 190.6 and 4600 here shows
    // that they were computed from the built-in values and not from the database ones.
    EXPECT_NEAR(p.Row("SRK_ac", 1), 0.42748 * kGasConstant * kGasConstant * 190.6 * 190.6 / 4600.0, 1e-9);
    EXPECT_NEAR(p.Row("SRK_b", 1), 0.08664 * kGasConstant * 190.6 / 4600.0, 1e-15);
    // Exact CAS text only.
    EXPECT_EQ(FindPsrkDefaults("74-82-8 "), nullptr);
    EXPECT_EQ(FindPsrkDefaults(""), nullptr);
    // Shows that the lookup above failed because of the trailing blank and not because methane is
    // absent from the table.
    ASSERT_NE(FindPsrkDefaults("74-82-8"), nullptr);
    // An SRK package keeps the database values.
    cubictest::FamilyPackage srk("SRK", "TovStdSRK");
    ASSERT_TRUE(srk.ok) << srk.message;
    ASSERT_TRUE(srk.Add({"Methane"}));
    // Holds only while the database's critical pressure for methane differs from the table's 4600.
    EXPECT_NE(srk.Row("CriticalPressure", 0), 4600.0);
}

// With one compound the activity coefficient is one, so the mixture a must fall back to the pure
// value. The expected numbers are worked out here from literal n-hexane constants, independently
// of the package's rows.
TEST(PsrkFamily, OneCompoundIsThePureSrkWithTheMathiasCopemanAlpha)
{
    cubictest::FamilyPackage p("PSRK", "TovStdPSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"n-Hexane"}));
    auto* a = dynamic_cast<TovStdPSRKa*>(p.Property("a"));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->HasModel());
    const double T = 300.0, P = 100.0;
    p.SetState(T, P, {1.0}, 1);
    const double Z = p.Z()->CalculateScalar();
    const std::vector<double> lnPhi = p.Vector(p.LnPhi());
    EXPECT_NEAR(a->LnGamma()[0], 0.0, 1e-12);
    // The Mathias-Copeman polynomial in nested form. At 300 K the reduced temperature is about
    // 0.591, so d is about 0.231, f about 1.215 and the alpha factor f * f about 1.475.
    const double d = 1.0 - std::sqrt(T / 507.4);
    const double f = 1.0 + d * (1.1061 + d * (-1.4411 + d * 2.9173));
    const double ai = 0.42748 * kGasConstant * kGasConstant * 507.4 * 507.4 / 2970.0 * f * f;
    const double bi = 0.08664 * kGasConstant * 507.4 / 2970.0;
    EXPECT_NEAR(p.Z()->NamedValue(CubicZFactor::kAMix), ai, 1e-9 * ai);
    const double A = ai * P / (kGasConstant * T * kGasConstant * T), B = bi * P / (kGasConstant * T);
    // Z must be a root of the SRK cubic written with these A and B, so the left side has to
    // vanish.
    EXPECT_NEAR(Z * Z * Z - Z * Z + (A - B - B * B) * Z - A * B, 0.0, 1e-12);
    // The closed SRK expression for a pure compound, evaluated at the package's own Z; it needs Z
    // greater than B.
    EXPECT_NEAR(lnPhi[0], Z - 1.0 - std::log(Z - B) - A / B * std::log(1.0 + B / Z), 1e-10);
    // Translated volume: Z R T / P plus the compound's translation.
    EXPECT_NEAR(p.Package().GetStdProperty(2)->CalculateScalar(),
                Z * kGasConstant * T / P + p.Row("PSRKPenelouxC", 0), 1e-12);
}

// Package q never held acetone and serves as the reference. After index 1 is deleted from p,
// ethanol moves down to that index, so a UNIFAC list that kept acetone would pair the groups with
// the wrong mole fractions.
TEST(PsrkFamily, ADeletedCompoundLeavesTheUnifacListMirroringThePackage)
{
    cubictest::FamilyPackage p("PSRK", "TovStdPSRK");
    cubictest::FamilyPackage q("PSRK", "TovStdPSRK");
    ASSERT_TRUE(p.ok && q.ok) << p.message;
    ASSERT_TRUE(p.Add({"Water", "Acetone", "Ethanol"}));
    ASSERT_TRUE(q.Add({"Water", "Ethanol"}));
    p.Package().DeleteCompound(1);
    p.SetState(340.0, 101.325, {0.4, 0.6}, 1);
    q.SetState(340.0, 101.325, {0.4, 0.6}, 1);
    const std::vector<double> a = p.Vector(p.LnPhi()), b = q.Vector(q.LnPhi());
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << i;
    // Rules out two zero results, which would agree without proving anything.
    EXPECT_NE(a[0], 0.0);
}

TEST(PsrkFamily, WaterAndEthanolSplitWithEqualFugacities)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Water", "Ethanol"}, "PSRK");
    ASSERT_TRUE(s.ok) << s.setupError;
    // Pressure comes before temperature here, the reverse of FamilyPackage::SetState.
    const std::vector<double> x = prtest::ExpectTwoPhaseFlash(s, {0.5, 0.5}, 101.325, 357.0);
    EXPECT_EQ(x.size(), 2u);
}

TEST(PsrkFamily, WithoutUnifacDataNothingIsEvaluated)
{
    std::string text = PredictiveSrkPackageText();
    // No estimator mapping: the package has no UNIFAC data to load.
    const std::string mapping = "  StandardUNIFAC StandardUNIFAC\n";
    // The literal must match the package text exactly, blanks and newline included. If it were not
    // found, erase would throw out_of_range and the test would stop instead of running with the
    // mapping still in place.
    text.erase(text.find(mapping), mapping.size());
    // The registry outlives the test, so a repeated run in the same process finds the name already
    // registered.
    if (PropPkgDescRegistry::Instance().FindByName("PSRKNoUnifac") == nullptr)
        RegisterExtensionPackage("PSRKNoUnifac", text);
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Water", "Ethanol"}, "PSRKNoUnifac");
    // Setup succeeds even without UNIFAC data; the lack shows only in HasModel and when something
    // is evaluated.
    ASSERT_TRUE(s.ok) << s.setupError;
    auto* a = dynamic_cast<TovStdPSRKa*>(s.package.GetPropertyByName("TovStdPSRKa"));
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->HasModel());
    const double z[2] = {0.5, 0.5};
    s.package.SetTemperature(357.0);
    s.package.SetPressure(101.325);
    s.package.SetComposition(z);
    s.package.SetPhaseType(1);
    // The lack of a model passes from a to the properties that depend on it: scalars return the
    // missing-value marker -12321.0 and the vector property returns null.
    EXPECT_EQ(a->CalculateScalar(), -12321.0);
    EXPECT_EQ(s.package.GetPropertyByName("TovStdPSRKZFactor")->CalculateScalar(), -12321.0);
    EXPECT_EQ(s.package.GetPropertyByName("TovStdPSRKLnFugCoef")->CalculateVector(), nullptr);
    ResetFlashOptionsForTesting();
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPT2::kClassId, nullptr));
    ASSERT_NE(flash, nullptr);
    flash->Prepare(&s.access);
    auto fluid = s.Fluid(1, 101.325, 357.0, {0.5, 0.5});
    // A negative return means failure. The flash has to run before the failure text is read below.
    EXPECT_LT(flash->Flash(*fluid, 0), 0);
    // The flash exports add this to the failure text of the failed flash.
    EXPECT_EQ(s.package.ModelFailureText(), TovStdPSRKa::kMissingUnifacText);
    ResetFlashOptionsForTesting();
}

}  // namespace

namespace {

TEST(PsrkFamily, ClassesAreMadeByTheFactoryAndThePackageBindsEveryMappedProperty)
{
    // This package has no compounds or mappings; it only gives the factories something to
    // construct against. The instances made with it belong to the test, which deletes them.
    TOVPropertyPackage package;
    for (const char* suffix : {"a", "b", "ZFactor", "Volume", "TranslatedVolume", "LnFugCoef", "Thermal", "Entropy",
                               "Enthalpy", "Cp", "Cv", "LnActCoef", "dPdVt", "SpeedOfSound",
                               "IsothermalCompressibility", "LnFug", "LnStdStateFug", "PhaseId", "dVdTp"}) {
        const std::string name = std::string("TovStdPSRK") + suffix;
        CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
        ASSERT_NE(factory, nullptr) << name;
        auto* made = static_cast<TOVProperty*>(factory->CreateInstance(&package));
        ASSERT_NE(made, nullptr) << name;
        delete made;
    }
    // Alpha has no class of its own in this family, so the name must stay unregistered.
    EXPECT_EQ(CObjectFactoryRegistry::Instance().FindByName("TovStdPSRKAlpha"), nullptr);
    cubictest::FamilyPackage p("PSRK", "TovStdPSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Water", "Ethanol"}));
    // The count returned has to be at least 56, so a package text that lost many of its mappings
    // cannot pass just because the remaining ones are bound.
    EXPECT_GT(p.ExpectMappedPropertiesBound("PSRK"), 55);
    EXPECT_EQ(p.Package().GetStdProperty(2), p.Property("TranslatedVolume"));
    EXPECT_EQ(p.Matrix(), nullptr);
    // Residual properties of a liquid come out finite from the UNIFAC-mixed a.
    p.SetState(340.0, 101.325, {0.5, 0.5}, 1);
    const double H = p.Property("Enthalpy")->CalculateScalar();
    EXPECT_TRUE(std::isfinite(H));
    EXPECT_LT(H, 0.0);
}

}  // namespace
