// The urea-synthesis variant, in packages made from a test-only definition
// text: entry 1 with the urea classes for ln phi, ln f and the enthalpy.
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoefUrea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "foundation/PkgPreferences.h"
#include "properties/framework/PackageDefinitionReader.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "properties/framework/texts/BuiltinPackageTexts.h"

namespace {

// Also the key by which RegisterText finds out that the text is already registered.
const char* const kTextName = "PengRobinsonUreaForTest";

// Changes the first match only. ASSERT_NE needs a function that returns void, and it leaves just
// this helper: after a miss the caller carries on with the text unchanged.
void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

void RegisterText()
{
    // Each UreaPackage calls this, but the registry is shared by the whole process, so only the
    // first call registers the text.
    if (PropPkgDescRegistry::Instance().FindByName(kTextName) != nullptr) return;
    std::string text = PengRobinsonPackageText();
    // The three classes have to be in the class list before the entries below can map to them.
    // They go in right after an existing line.
    Replace(text, "  TovStdPengRobinsonMechanicalProperties\n",
            "  TovStdPengRobinsonMechanicalProperties\n  TovStdPengRobinsonLnFugCoefUrea\n"
            "  TovStdPengRobinsonLnFugUrea\n  TovStdPengRobinsonEnthalpyUrea\n");
    Replace(text, "  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoef\n",
            "  TovLnFugacityCoefficient TovStdPengRobinsonLnFugCoefUrea\n");
    // The space after TovLnFugacity keeps this from matching the coefficient entry, and the
    // newline keeps it from matching a longer class name.
    Replace(text, "  TovLnFugacity TovStdPengRobinsonLnFug\n", "  TovLnFugacity TovStdPengRobinsonLnFugUrea\n");
    Replace(text, "  TovEnthalpy TovStdEnthalpy\n", "  TovEnthalpy TovStdPengRobinsonEnthalpyUrea\n");
    RegisterExtensionPackage(kTextName, text);
}

// Critical temperature in K and critical pressure in kPa. The CAS number is the only
// identification the package gets, as no name is set.
struct CompoundStdPengRobinsonLnFugCoefUreaTest {
    const char* cas;
    double Tc, Pc, omega, mw;
};
const CompoundStdPengRobinsonLnFugCoefUreaTest kWater{"7732-18-5", 647.096, 22064.0, 0.3449, 18.015};
const CompoundStdPengRobinsonLnFugCoefUreaTest kStdPengRobinsonLnFugCoefUreaUrea{"57-13-6", 705.0, 9050.0, 0.3, 60.06};
const CompoundStdPengRobinsonLnFugCoefUreaTest kCarbamate{"1111-78-0", 700.0, 9000.0, 0.3, 78.07};
const CompoundStdPengRobinsonLnFugCoefUreaTest kAmmonia{"7664-41-7", 405.4, 11333.0, 0.256, 17.031};

struct UreaPackage {
    explicit UreaPackage(const std::vector<CompoundStdPengRobinsonLnFugCoefUreaTest>& compounds)
    {
        RegisterText();
        // The pair data sets come from the generated database.
        ResetPreferencesForTesting();
        // The database path must be set after the preferences are loaded and before the package is
        // set up. The second reset then keeps the path from reaching other tests.
        LoadPreferences();
        SetPrfDBPath(TOVDB_LIBRARY_FOLDER);
        SetupPropertyPackage(package, kTextName, 0);
        ResetPreferencesForTesting();
        for (const CompoundStdPengRobinsonLnFugCoefUreaTest& c : compounds) {
            // The new compound is already in the count, so its index is the count less one.
            // AddCompound is called only once the constants are filled in.
            TOVPureComponent* compound = package.NewCompound();
            compound->SetStringValueByName("CASN", c.cas);
            compound->SetDoubleValueByName("CriticalTemperature", c.Tc);
            compound->SetDoubleValueByName("CriticalPressure", c.Pc);
            compound->SetDoubleValueByName("AcentricFactor", c.omega);
            compound->SetDoubleValueByName("MolecularWeight", c.mw);
            package.AddCompound(package.GetCompoundCount() - 1);
        }
        // The cast gives null if the text mapped another class to ln phi, which the mapping test
        // checks for.
        lnPhi = dynamic_cast<TovStdPengRobinsonLnFugCoefUrea*>(package.GetStdProperty(4));
        lnFug = package.GetStdProperty(7);
        h = package.GetPropertyByName("TovStdPengRobinsonEnthalpyUrea");
        // The standard class is fetched by name, since the ln phi entry now leads to the urea
        // class. Both work on the same state and can be compared directly.
        standard = package.GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    }
    void SetState(double T, double P, std::vector<double> x, int phase)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }
    std::vector<double> LnPhi()
    {
        const double* v = lnPhi->CalculateVector();
        return std::vector<double>(v, v + package.GetCompoundCount());
    }
    TOVPropertyPackage package;
    TovStdPengRobinsonLnFugCoefUrea* lnPhi = nullptr;
    TOVProperty* lnFug = nullptr;
    TOVProperty* h = nullptr;
    TOVProperty* standard = nullptr;
};

TEST(TovStdPengRobinsonLnFugCoefUrea, TheTextMapsTheUreaClasses)
{
    UreaPackage p({kWater, kStdPengRobinsonLnFugCoefUreaUrea});
    ASSERT_NE(p.lnPhi, nullptr);
    EXPECT_EQ(p.lnFug->Name(), "TovStdPengRobinsonLnFugUrea");
    ASSERT_NE(p.h, nullptr);
    EXPECT_EQ(p.package.GetEnthalpyBasis(), 1);
}

TEST(TovStdPengRobinsonLnFugCoefUrea, WithoutCarbamateTheLiquidKeepsTheStandardValues)
{
    UreaPackage p({kWater, kStdPengRobinsonLnFugCoefUreaUrea, kAmmonia});
    // Urea is present but carbamate is not in the list, and that alone keeps the liquid on the
    // standard equation.
    p.SetState(400.0, 100.0, {0.5, 0.2, 0.3}, 1);
    const std::vector<double> v = p.LnPhi();
    const double* standard = p.standard->CalculateVector();
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(v[i], standard[i]) << i;
}

TEST(TovStdPengRobinsonLnFugCoefUrea, ALiquidWithUreaAndCarbamateTakesTheCorrelations)
{
    UreaPackage p({kWater, kStdPengRobinsonLnFugCoefUreaUrea, kCarbamate});
    p.SetState(400.0, 100.0, {0.6, 0.2, 0.2}, 1);
    const std::vector<double> v = p.LnPhi();
    EXPECT_NEAR(v[0], 0.8972679, 1e-7);
    // The expected value is -38 - ln 100, with 100 kPa as the pressure, so ln(phi P) is -38 for
    // urea and for carbamate alike.
    EXPECT_NEAR(v[1], -42.605170, 1e-6);
    EXPECT_NEAR(v[2], -42.605170, 1e-6);
    p.SetState(400.0, 100.0, {0.6, 0.2, 0.2}, 0);
    // The same mixture asked for as a vapour is treated as ideal: phi is exactly 1 for each
    // compound.
    for (double value : p.LnPhi()) EXPECT_EQ(value, 0.0);
}

TEST(TovStdPengRobinsonLnFugUrea, AnAbsentCompoundTakesTheFloorOfTheOtherClasses)
{
    UreaPackage p({kWater, kStdPengRobinsonLnFugCoefUreaUrea, kCarbamate});
    p.SetState(400.0, 100.0, {0.7, 0.3, 0.0}, 1);
    // The floor is the whole result here; neither ln P nor ln phi is added to it, unlike in the
    // standard ln f class.
    EXPECT_EQ(p.lnFug->CalculateVector()[2], -87.49823353);
    // Carbamate is listed but its amount is zero, so water still takes the standard ln phi: ln f =
    // ln 70 + ln phi.
    EXPECT_NEAR(p.lnFug->CalculateVector()[0], std::log(100.0 * 0.7) + p.standard->CalculateVector()[0], 1e-12);
}

TEST(TovStdPengRobinsonEnthalpyUrea, UreaAndCarbamateCountOnlyOnceLookedUp)
{
    UreaPackage p({kWater, kStdPengRobinsonLnFugCoefUreaUrea});
    p.SetState(298.15, 101.325, {0.0, 1.0}, 1);
    // Before the first ln phi evaluation the package knows no urea: the
    // standard total enthalpy.
    TOVProperty* thermal = p.package.GetPropertyByName("TovStdPengRobinsonThermal");
    TOVProperty* idealGas = p.package.GetPropertyByName("TOVPolyEnthalpy");
    // This has to be a statement of its own, because the sum below reads an extra result that the
    // calculation stores, and C++ does not fix the order of the two operands.
    thermal->CalculateScalar();
    const double standard = thermal->GetExtraResult(0) + idealGas->CalculateScalar();
    EXPECT_EQ(p.h->CalculateScalar(), standard);
    p.lnPhi->CalculateVector();
    // The ln phi call has looked the compounds up, but the state is unchanged. Without this the
    // enthalpy property could return its stored standard value.
    p.h->Invalidate();
    // With a urea fraction of 1 the total is the value for urea alone.
    EXPECT_NEAR(p.h->CalculateScalar(), -333446.0, 1e-9);
}

// Each package looks its own compounds up.
TEST(TovStdPengRobinsonLnFugCoefUrea, TwoPackagesInDifferentOrdersKeepTheirOwnIndexes)
{
    UreaPackage a({kWater, kStdPengRobinsonLnFugCoefUreaUrea, kCarbamate});
    // The same mixture as in a, listed in reverse, so water moves from index 0 to 2.
    UreaPackage b({kCarbamate, kStdPengRobinsonLnFugCoefUreaUrea, kWater});
    a.SetState(400.0, 100.0, {0.6, 0.2, 0.2}, 1);
    b.SetState(400.0, 100.0, {0.2, 0.2, 0.6}, 1);
    a.LnPhi();
    const std::vector<double> vb = b.LnPhi();
    // Forces a to calculate again after b has done its look-up. If the indexes were shared, a
    // would now take its water values from the wrong compound.
    a.lnPhi->Invalidate();
    const std::vector<double> va = a.LnPhi();
    EXPECT_NEAR(va[0], 0.8972679, 1e-7);
    EXPECT_NEAR(vb[2], 0.8972679, 1e-7);
    EXPECT_NEAR(vb[0], -42.605170, 1e-6);
    EXPECT_EQ(a.lnPhi->Indexes().water, 0);
    EXPECT_EQ(b.lnPhi->Indexes().water, 2);
}

}  // namespace
