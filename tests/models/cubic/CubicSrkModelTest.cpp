// The SRK family (and where they differ, the Redlich-Kwong and
// Kabadi-Danner-Twu families) on packages built by name over the generated
// database.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CubicPackageTestSupport.h"
#include "compounds/TOVPureComponent.h"
#include "flash/FlashSettings.h"
#include "foundation/Constants.h"
#include "models/cubic/CubicMechanicalProperties.h"
#include "models/cubic/CubicThermal.h"
#include "models/pengrobinson/EstimatePengRobinsonKij.h"
#include "models/pengrobinson/TovStdPengRobinsonVolume.h"
#include "properties/framework/CObjectFactory.h"

namespace {

using cubictest::FamilyPackage;

// --- compound constants -------------------------------------------------------

TEST(CubicConstants, WrittenIntoTheFamilyRowsOfCompoundAndTable)
{
    // Both packages are held to the same four formulas. What differs between the cases is the row
    // name, so a package that wrote into the other family's rows would fail here.
    const struct {
        const char* package;
        const char* prefix;
        const char* ac;
        const char* sqrtac;
        const char* b;
        const char* fw;
    } cases[] = {
        {"SRK", "TovStdSRK", "SRK_ac", "SRK_sqrtac", "SRK_b", "SRK_fw"},
        {"KabadiDannerTwu", "TovStdKabadiDannerTwu", "KabadiDannerTwu_ac", "KabadiDannerTwu_sqrtac",
         "KabadiDannerTwu_b", "KabadiDannerTwu_fw"},
    };
    for (const auto& c : cases) {
        FamilyPackage p(c.package, c.prefix);
        ASSERT_TRUE(p.ok) << p.message;
        // Compound indices follow the order of the names given, so index 0 is methane and index 1
        // is n-decane in the loop below.
        ASSERT_TRUE(p.Add({"Methane", "n-Decane"}));
        TOVPropertyPackage& pkg = p.Package();
        for (int i = 0; i < 2; ++i) {
            const double Tc = p.Row("CriticalTemperature", i), Pc = p.Row("CriticalPressure", i);
            const double w = p.Row("AcentricFactor", i);
            // With R near 8.314 and pressure in kPa, methane (Tc = 190.564, Pc = 4599) gives ac of
            // about 233 and b of about 0.0298. The expected values are rebuilt from the package's
            // own Tc, Pc and w, so a change in the database data does not break this part.
            const double ac = 0.42748 * kGasConstant * kGasConstant * Tc * Tc / Pc;
            const struct {
                const char* row;
                double value;
            } expected[] = {{c.ac, ac},
                            {c.sqrtac, std::sqrt(ac)},
                            {c.b, 0.08664 * kGasConstant * Tc / Pc},
                            {c.fw, 0.48 + 1.574 * w - 0.176 * w * w}};
            for (const auto& e : expected) {
                // The row is looked up by name because its position depends on the package
                // mapping. The assert must come first, since a missing row yields a negative index
                // that the reads below would then use.
                const int row = pkg.FindCompoundDoublePropIndex(e.row);
                ASSERT_GE(row, 0) << e.row;
                EXPECT_NEAR(pkg.CompoundDoubleValue(i, row), e.value, 1e-12 * std::fabs(e.value)) << e.row;
                // A compound's constant lives in two places, the package table and the compound's
                // own property record. They are compared exactly because one is meant to be a copy
                // of the other, not a second calculation.
                EXPECT_EQ(pkg.GetCompoundAt(i)->DoublePropertyAt(row).value, pkg.CompoundDoubleValue(i, row))
                    << e.row;
            }
        }
        // The Soave slope of methane (w = 0.011 in our table).
        EXPECT_NEAR(p.Row(c.fw, 0), 0.48 + 1.574 * 0.011 - 0.176 * 0.011 * 0.011, 1e-15);
    }
}

TEST(CubicConstants, TheRedlichKwongAlphaStoresNoSlope)
{
    // The Redlich-Kwong package keeps its constants in the SRK_ rows, which is why this test looks
    // up SRK names under the TovRK prefix.
    FamilyPackage p("RK", "TovRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane"}));
    EXPECT_GT(p.Row("SRK_b", 0), 0.0);
    // Written as "not greater than zero" so that a zero and the -12321 missing-value mark both
    // pass; the test does not fix which of them the row holds.
    EXPECT_FALSE(p.Row("SRK_fw", 0) > 0.0);
}

TEST(CubicConstants, RowsThePackageDoesNotMapAreNeverWritten)
{
    // A package without the family rows: every constant row is -12321.
    TOVPropertyPackage package;
    // The package is assembled by hand here because FamilyPackage would bring the family rows with
    // it. The mapping declares three double variables, which become rows 0 to 2 in this order, and
    // no ac, b or fw row.
    auto* mapping = new TOVPureComponent();
    for (const char* name : {"CriticalTemperature", "CriticalPressure", "AcentricFactor"})
        mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
    mapping->AppendStringVariable(TOVFSStringVariable("CASN"));
    package.SetCompoundMapping(mapping);
    CObjectFactoryRegistry& registry = CObjectFactoryRegistry::Instance();
    // The two objects come from the registry by class name, as a package built from text would get
    // them, and are appended before the package is initialised.
    auto* alpha = static_cast<TOVProperty*>(registry.FindByName("TovStdSRKAlpha")->CreateInstance(&package));
    auto* z = static_cast<TOVProperty*>(registry.FindByName("TovStdSRKZFactor")->CreateInstance(&package));
    package.AppendProperty(alpha);
    package.AppendProperty(z);
    package.InitializePropertyPackage();
    // Tc, Pc and w are filled in before AddCompound, so the family has real inputs from which it
    // could compute constants. A skipped write is then due to the missing rows and not to missing
    // data.
    TOVPureComponent* c = package.NewCompound();
    c->SetDoubleValueByName("CriticalTemperature", 190.564);
    c->SetDoubleValueByName("CriticalPressure", 4599.0);
    c->SetDoubleValueByName("AcentricFactor", 0.011);
    package.AddCompound(0);
    // The three mapped rows must still hold data. A constant written through a wrong index could
    // have landed on one of them.
    for (int r = 0; r < 3; ++r) EXPECT_NE(package.CompoundDoubleValue(0, r), -12321.0);
    // -12321 serves both as the row index of an unmapped variable and as the value read through
    // it. Code can therefore read an unmapped row and get the missing-value mark back instead of
    // touching the table.
    EXPECT_EQ(package.CompoundDoubleValue(0, -12321), -12321.0);
    EXPECT_EQ(dynamic_cast<CubicZFactor*>(z)->Row(CubicZFactor::kAcRow), -12321);
}

// --- default interaction parameters -----------------------------------------------

struct Pane {
    double value;
    std::string source;
};
// Reads the number and its source note together, because the tests below must tell a zero that was
// estimated from a zero that was merely a default. The note is copied into the result, so it stays
// valid when the matrix changes later.
Pane Cell(TOVInteractionMatrix* m, int pane, int i, int j)
{
    return {m->GetValue(pane, i, j), m->GetPane(pane)->GetCellSource(i, j)};
}

TEST(CubicDefaultKij, EstimatesOfNewPairs)
{
    // The -1.0 in the last row is a placeholder, replaced below by the estimator's own result.
    // Hydrogen sulfide appears twice on purpose: with water it gets the plain zero, with n-decane
    // the estimate.
    const struct {
        const char* first;
        const char* second;
        double k;
        const char* text;  // null: the Won-Baltatu-Walker text
    } cases[] = {
        {"Methane", "Water", 0.5, "Standard Water-Hydrocarbon"},
        {"Nitrogen", "Methane", 0.0, "No Estimation Method Available - Set to Zero"},
        {"Carbon Dioxide", "Methane", 0.0, "No Estimation Method Available - Set to Zero"},
        {"Hydrogen Sulfide", "Water", 0.0, "No Estimation Method Available - Set to Zero"},
        {"Hydrogen Sulfide", "n-Decane", -1.0, nullptr},
    };
    for (const auto& c : cases) {
        // The false argument keeps the table pairs out, so the defaults show. Methane with water
        // gives 0.5 here, whereas the package built without this argument in
        // DatabasePairsComeBeforeTheDefaults gives 0.45.
        FamilyPackage p("SRK", "TovStdSRK", false);
        ASSERT_TRUE(p.ok) << p.message;
        ASSERT_TRUE(p.Add({c.first, c.second}));
        TOVInteractionMatrix* m = p.Matrix();
        double k = c.k;
        std::string text = c.text != nullptr ? c.text : "";
        // The expected value comes from the same estimator, so this case checks that the package
        // feeds it the right compounds and data, not the correlation itself. The call also fills
        // text with the note. Mind the argument order: CompoundStringValue takes the row first and
        // the compound second, CompoundDoubleValue the other way round.
        if (c.text == nullptr) {
            TOVPropertyPackage& pkg = p.Package();
            const int fam = pkg.GetStringConstantIndex("ChemicalFamily"), cas = pkg.GetStringConstantIndex("CASN");
            k = EstimateKijWonBaltatuWalker(pkg.CompoundStringValue(fam, 0), pkg.CompoundStringValue(cas, 0),
                                            pkg.CompoundStringValue(cas, 1), text,
                                            p.Row("StandardLiquidDensity", 0), p.Row("StandardLiquidDensity", 1),
                                            p.Row("NormalBoilingPoint", 0), p.Row("NormalBoilingPoint", 1),
                                            p.Row("CriticalTemperature", 0), p.Row("CriticalTemperature", 1));
            // rfind with position 0 is a prefix test, so the rest of the note may vary. The check
            // on k after it makes sure the case differs from the zero default; otherwise a package
            // that skipped the estimate could still match the number.
            EXPECT_EQ(text.rfind("Won-Baltatu-Walker Method", 0), 0u) << text;
            EXPECT_NE(k, 0.0);
        }
        // Both orders are read because a pair has to be stored symmetrically, with the same note
        // on either side of the diagonal.
        for (auto [i, j] : {std::pair{0, 1}, std::pair{1, 0}}) {
            EXPECT_DOUBLE_EQ(Cell(m, 0, i, j).value, k) << c.first << " " << c.second;
            EXPECT_EQ(Cell(m, 0, i, j).source, text) << c.first << " " << c.second;
            // The estimate goes into pane 0 alone. The other two panes get zero with a different
            // note, so a mix-up of panes shows in the text even where the numbers are equal.
            for (int pane : {1, 2}) {
                EXPECT_EQ(Cell(m, pane, i, j).value, 0.0);
                EXPECT_EQ(Cell(m, pane, i, j).source, "Set To Zero by Default");
            }
        }
        for (int i = 0; i < 2; ++i)
            for (int pane = 0; pane < 3; ++pane) {
                EXPECT_EQ(Cell(m, pane, i, i).value, 0.0);
                EXPECT_EQ(Cell(m, pane, i, i).source, "Main Diagonal");
            }
    }
}

TEST(CubicDefaultKij, AUserSetPairSurvivesTheNextCompound)
{
    FamilyPackage p("SRK", "TovStdSRK", false);
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "Water"}));
    ASSERT_TRUE(p.Matrix()->SetParameter(0, 1, 0, 0.42, "User Specified"));
    ASSERT_TRUE(p.Add({"Ethane"}));
    // The matrix is fetched again after the list has grown to three compounds. The old pair must
    // keep its value and note, while the pairs with ethane still get their defaults: 0.5 with
    // water, zero with methane.
    TOVInteractionMatrix* m = p.Matrix();
    EXPECT_EQ(Cell(m, 0, 0, 1).value, 0.42);
    EXPECT_EQ(Cell(m, 0, 0, 1).source, "User Specified");
    EXPECT_EQ(Cell(m, 0, 1, 2).value, 0.5);
    EXPECT_EQ(Cell(m, 0, 0, 2).source, "No Estimation Method Available - Set to Zero");
    EXPECT_EQ(Cell(m, 0, 2, 2).source, "Main Diagonal");
}

TEST(CubicDefaultKij, DatabasePairsComeBeforeTheDefaults)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    // The four compounds cover both paths in one matrix: pair 0-1 is found in the table and pair
    // 2-3 falls through to the estimate.
    ASSERT_TRUE(p.Add({"Methane", "Water", "Hydrogen Sulfide", "n-Decane"}));
    TOVInteractionMatrix* m = p.Matrix();
    // Methane / water from the shipped table, with its source note.
    EXPECT_DOUBLE_EQ(Cell(m, 0, 0, 1).value, 0.45);
    EXPECT_NE(Cell(m, 0, 0, 1).source.find("NeqSim"), std::string::npos) << Cell(m, 0, 0, 1).source;
    // Hydrogen sulfide / n-decane is not in the table: estimated.
    EXPECT_EQ(Cell(m, 0, 2, 3).source.rfind("Won-Baltatu-Walker Method", 0), 0u) << Cell(m, 0, 2, 3).source;
}

TEST(CubicDefaultKij, TheRedlichKwongFamilySetsEveryPairToZero)
{
    FamilyPackage p("RK", "TovRK");
    ASSERT_TRUE(p.ok) << p.message;
    // Hydrogen sulfide with n-decane, which the SRK family estimates, is among these pairs and
    // must read zero here. The user value is set before n-decane arrives, so the defaults pass
    // runs once more over a matrix that already holds it.
    ASSERT_TRUE(p.Add({"Methane", "Water", "Hydrogen Sulfide"}));
    ASSERT_TRUE(p.Matrix()->SetParameter(0, 1, 0, 0.3, "User Specified"));
    ASSERT_TRUE(p.Add({"n-Decane"}));
    TOVInteractionMatrix* m = p.Matrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int pane = 0; pane < 3; ++pane) {
                if (i == j) {
                    // The diagonal is tested first, so in the next branch i + j == 1 can mean only
                    // (0,1) or (1,0), the pair the user set.
                    EXPECT_EQ(Cell(m, pane, i, j).source, "Main Diagonal");
                } else if (pane == 0 && i + j == 1) {
                    EXPECT_EQ(Cell(m, 0, i, j).value, 0.3);
                } else {
                    EXPECT_EQ(Cell(m, pane, i, j).value, 0.0) << i << j << pane;
                    // The wording differs from the SRK family's "Set To Zero by Default", so the
                    // note also shows which family wrote the zero.
                    EXPECT_EQ(Cell(m, pane, i, j).source, "Set to zero as default") << i << j << pane;
                }
            }
}

// --- alpha ----------------------------------------------------------------------------

class CubicAlphaTest : public ::testing::Test {
protected:
    // Turns a reduced temperature into the package temperature through compound i's own Tc,
    // evaluates the whole vector and picks one entry. The package stays at that temperature
    // afterwards, so a test needing another state must set it again.
    double At(FamilyPackage& p, int i, double Tr)
    {
        p.Package().SetTemperature(Tr * p.Row("CriticalTemperature", i));
        return p.Alpha()->CalculateVector()[i];
    }
};

TEST_F(CubicAlphaTest, SpecialCompoundsAndTheSoaveForm)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Water", "Helium", "Hydrogen", "Methane"}));
    // Below Tc water uses a cubic in g = 1 - sqrt(Tr). At Tr = 0.6, g is 0.2254 and the value
    // about 1.2202. The vector holds the unsquared factor, that is, the square root of the usual
    // Soave alpha.
    const double g = 1.0 - std::sqrt(0.6);
    EXPECT_NEAR(At(p, 0, 0.6), 1.0 + 1.09771398 * g - 0.70569652 * g * g + 0.7561331 * g * g * g, 1e-14);
    // Above Tc water switches to an exponential form, about 0.9165 at Tr = 1.2. The constant q is
    // half of 1.09771398, and that is what makes the slopes meet: both forms have d/dTr = -q at Tr
    // = 1. Changing one coefficient without the other brings back a kink.
    const double q = 0.54885699;
    EXPECT_NEAR(At(p, 0, 1.2), std::exp((-q / (1.0 + q)) * (1.0 - std::pow(1.2, -1.0 - q))), 1e-14);
    // Helium keeps its cubic far above Tc. At Tr = 20, gh is -3.472 and the terms partly cancel (1
    // - 1.2595 + 0.7345 - 0.1582 = 0.3168), so the tolerance is wider than for water.
    const double gh = 1.0 - std::sqrt(20.0);
    EXPECT_NEAR(At(p, 1, 20.0), 1.0 + 0.36275 * gh + 0.0609266 * gh * gh + 0.0037794 * gh * gh * gh, 1e-12);
    // Hydrogen has no special form in this family: it follows the plain Soave line with its own
    // stored slope, also above Tc.
    const double m = p.Row("SRK_fw", 2);
    EXPECT_NEAR(At(p, 2, 2.0), 1.0 + m * (1.0 - std::sqrt(2.0)), 1e-14);
    // Far above Tc the Soave form would turn negative.
    p.Package().SetCompoundDoubleValue(3, p.Package().FindCompoundDoublePropIndex("SRK_fw"), 5.0);
    // The slope was changed directly in the table, so results computed with the old one are
    // dropped. With a slope of 5 at Tr = 3 the line gives 1 + 5(1 - 1.732) = -2.66, and the floor
    // of 1e-38 must be returned instead.
    p.Alpha()->Invalidate();
    EXPECT_EQ(At(p, 3, 3.0), 1e-38);
    // Water is continuous in value and slope at Tc.
    const double Tc = p.Row("CriticalTemperature", 0);
    // The step has to be small enough that the true change does not look like a jump. Across 2h
    // the value moves by about 0.549 * 2e-7 = 1.1e-7, well inside the 1e-6 allowed below.
    const double h = 1e-7 * Tc;
    p.Package().SetTemperature(Tc - h);
    const double below = p.Alpha()->CalculateVector()[0];
    const double slopeBelow = p.Alpha()->CalculateVectorDT()[0];
    p.Package().SetTemperature(Tc + h);
    const double above = p.Alpha()->CalculateVector()[0];
    const double slopeAbove = p.Alpha()->CalculateVectorDT()[0];
    EXPECT_NEAR(below, above, 1e-6);
    EXPECT_NEAR(slopeBelow, slopeAbove, 1e-8);
}

TEST_F(CubicAlphaTest, RedlichKwongForm)
{
    FamilyPackage p("RK", "TovRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Water", "Helium", "Hydrogen"}));
    // Hydrogen follows Tr to the power -1/4, the square root of the Redlich-Kwong alpha: 4 gives
    // 0.70710678 and 16 gives 0.5. Water and helium differ at the same Tr, so they have forms of
    // their own. The tolerances are half a unit in the last digit of each literal.
    EXPECT_NEAR(At(p, 0, 4.0), 0.73127327, 5e-9);
    EXPECT_NEAR(At(p, 1, 4.0), 0.6943972, 5e-8);
    EXPECT_NEAR(At(p, 2, 4.0), 0.70710678, 5e-9);
    EXPECT_NEAR(At(p, 2, 16.0), 0.5, 1e-15);
    EXPECT_DOUBLE_EQ(At(p, 2, 1.0), 1.0);
}

TEST_F(CubicAlphaTest, AnalyticDerivativesMatchCentralDifferences)
{
    for (const auto& [package, prefix] : {std::pair{"SRK", "TovStdSRK"}, std::pair{"RK", "TovRK"}}) {
        FamilyPackage p(package, prefix);
        ASSERT_TRUE(p.ok) << p.message;
        ASSERT_TRUE(p.Add({"Water", "Helium", "Methane", "Methanol", "Ammonia"}));
        // Water is below its critical temperature at 250 and 400 and above it at 700, so both of
        // its branches are differentiated. None of the steps may straddle a Tc, where the form
        // changes.
        for (double T : {250.0, 400.0, 700.0}) {
            const double h = 1e-4 * T;
            p.Package().SetTemperature(T + h);
            const std::vector<double> up = p.Vector(p.Alpha());
            // The derivatives are copied out at once, since the next temperature overwrites the
            // buffer. Using two calls as the ends of one range relies on CalculateVectorDT
            // returning the same buffer at an unchanged state.
            const std::vector<double> upD(p.Alpha()->CalculateVectorDT(), p.Alpha()->CalculateVectorDT() + 5);
            p.Package().SetTemperature(T - h);
            const std::vector<double> down = p.Vector(p.Alpha());
            const std::vector<double> downD(p.Alpha()->CalculateVectorDT(), p.Alpha()->CalculateVectorDT() + 5);
            p.Package().SetTemperature(T);
            p.Alpha()->CalculateVector();
            const double* d1 = p.Alpha()->CalculateVectorDT();
            // Extra result 0 of alpha is the second-derivative array itself. The assert compares
            // the pointers, so a reader that takes either route sees the same memory.
            const auto* d2 = static_cast<const double*>(p.Alpha()->GetExtraResultData(0));
            ASSERT_EQ(d2, p.Alpha()->CalculateVectorDT2());
            for (int i = 0; i < 5; ++i) {
                EXPECT_NEAR(d1[i], (up[i] - down[i]) / (2 * h), 1e-7 * std::fabs(d1[i]) + 1e-12)
                    << package << " " << i << " " << T;
                // The second derivative is differenced from the analytic first one, which the
                // check above has just compared with the values. The small absolute term keeps the
                // bound usable where a derivative is near zero.
                EXPECT_NEAR(d2[i], (upD[i] - downD[i]) / (2 * h), 1e-6 * std::fabs(d2[i]) + 1e-13)
                    << package << " " << i << " " << T;
            }
        }
    }
}

TEST_F(CubicAlphaTest, SpecialCompoundsFollowTheCompoundList)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "Water", "Helium"}));
    // SpecialIndex maps a fixed slot for a special compound to its place in the list: slot 0 is
    // water, slot 2 helium. Slot 1 has no match among these compounds and reads -12321.
    EXPECT_EQ(p.Alpha()->SpecialIndex(0), 1);  // water
    EXPECT_EQ(p.Alpha()->SpecialIndex(2), 2);  // helium
    EXPECT_EQ(p.Alpha()->SpecialIndex(1), -12321);
    std::string message;
    // Removing water at index 1 moves helium from 2 to 1. The slots must follow at once; a stale
    // index would apply a special form to the wrong compound or point past the shortened list.
    ASSERT_EQ(p.container.DeleteCompound(message, 1), 0) << message;
    EXPECT_EQ(p.Alpha()->SpecialIndex(0), -12321);
    EXPECT_EQ(p.Alpha()->SpecialIndex(2), 1);
    // Methane keeps the Soave form.
    p.Package().SetTemperature(300.0);
    const double m = p.Row("SRK_fw", 0);
    EXPECT_NEAR(p.Alpha()->CalculateVector()[0], 1.0 + m * (1.0 - std::sqrt(300.0 / p.Row("CriticalTemperature", 0))),
                1e-14);
}

TEST_F(CubicAlphaTest, OnlyTemperatureRecomputesTheVector)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "Ethane"}));
    p.SetState(300.0, 1000.0, {0.5, 0.5});
    p.Alpha()->CalculateVector();
    // The stamp records the state the vector was computed for. Pressure, composition and phase
    // type are then changed and the vector asked for again; an unchanged stamp shows that the
    // cached values were served.
    const int32_t stamp = p.Alpha()->GetStamp(0);
    p.Package().SetPressure(2000.0);
    p.Package().SetComposition(std::vector<double>{0.2, 0.8}.data());
    p.Package().SetPhaseType(1);
    p.Alpha()->CalculateVector();
    EXPECT_EQ(p.Alpha()->GetStamp(0), stamp);
    p.Package().SetTemperature(310.0);
    p.Alpha()->CalculateVector();
    EXPECT_NE(p.Alpha()->GetStamp(0), stamp);
}

// --- Z and fugacity -----------------------------------------------------------------

TEST(CubicZAndFugacity, PureMethaneVapour)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane"}));
    // Tc and Pc are pinned exactly because the literal Z below holds only for these inputs. If the
    // database changes, these asserts fail first and point to the cause.
    ASSERT_EQ(p.Row("CriticalTemperature", 0), 190.564);
    ASSERT_EQ(p.Row("CriticalPressure", 0), 4599.0);
    p.SetState(300.0, 5000.0, {1.0}, 0);
    EXPECT_NEAR(p.Z()->CalculateScalar(), 0.923848, 5e-7);
    EXPECT_EQ(p.Z()->RootRecord().rootCount, 1);
    EXPECT_EQ(p.Z()->GetPhaseIndex(), 98);
    // Z solves the SRK cubic.
    const double Z = p.Z()->GetScalarResult(), A = p.Z()->GetExtraResult(2), B = p.Z()->GetExtraResult(3);
    EXPECT_NEAR(Z * Z * Z - Z * Z + (A - B - B * B) * Z - A * B, 0.0, 1e-14);
}

TEST(CubicZAndFugacity, CompositionScaleLeavesTheReducedParameters)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "Propane"}));
    p.SetState(280.0, 3000.0, {0.7, 0.3});
    const double Z1 = p.Z()->CalculateScalar();
    const double a1 = p.Z()->GetExtraResult(0), b1 = p.Z()->GetExtraResult(1);
    const double A1 = p.Z()->GetExtraResult(2), B1 = p.Z()->GetExtraResult(3);
    const std::vector<double> lnphi1 = p.Vector(p.LnPhi());
    // The amounts are doubled, from a sum of 1 to a sum of 2. The mixture a is quadratic in the
    // amounts and grows fourfold, b is linear and doubles, while A and B are per mole and must
    // stay, and so must Z and ln phi.
    p.Package().SetComposition(std::vector<double>{1.4, 0.6}.data());
    EXPECT_NEAR(p.Z()->CalculateScalar(), Z1, 1e-14);
    EXPECT_NEAR(p.Z()->GetExtraResult(0), 4.0 * a1, 1e-12 * a1);
    EXPECT_NEAR(p.Z()->GetExtraResult(1), 2.0 * b1, 1e-15);
    EXPECT_NEAR(p.Z()->GetExtraResult(2), A1, 1e-14);
    EXPECT_NEAR(p.Z()->GetExtraResult(3), B1, 1e-14);
    const std::vector<double> lnphi2 = p.Vector(p.LnPhi());
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(lnphi2[i], lnphi1[i], 1e-13);
}

TEST(CubicZAndFugacity, MixtureParametersKeepTheirOwnStamps)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "n-Hexane"}));
    p.SetState(300.0, 2000.0, {0.5, 0.5}, 1);
    const double liquid = p.Z()->CalculateScalar();
    p.Package().SetTemperature(320.0);
    // This refreshes A and B for 320 K without solving for Z. It must not mark Z as current too,
    // or the next CalculateScalar would return the liquid root of 300 K.
    p.Z()->CalculateMixtureParameters();
    const double A = p.Z()->GetExtraResult(2);
    // The Z at the new state is solved, not the cached one of 300 K.
    const double Z = p.Z()->CalculateScalar();
    EXPECT_NE(Z, liquid);
    EXPECT_EQ(p.Z()->GetExtraResult(2), A);
    const double B = p.Z()->GetExtraResult(3);
    EXPECT_NEAR(Z * Z * Z - Z * Z + (A - B - B * B) * Z - A * B, 0.0, 1e-13);
}


// The other phase type of a state just solved takes its root from that solve
// (the flashes read one composition as vapour and as liquid): it must be the
// root a package that never saw the first type solves, with the same named
// results and phase index, and a new temperature at the same composition must
// be solved again.
TEST(CubicZAndFugacity, TheOtherPhaseTypeIsTheRootOfAFreshSolve)
{
    const struct {
        const char* package;
        const char* prefix;
    } families[] = {{"SRK", "TovStdSRK"},
                    {"RK", "TovRK"},
                    {"KabadiDannerTwu", "TovStdKabadiDannerTwu"},
                    {"Peng-Robinson", "TovStdPengRobinson"}};
    const std::vector<double> x{0.2, 0.8};
    for (const auto& f : families) {
        FamilyPackage seen(f.package, f.prefix), fresh(f.package, f.prefix);
        ASSERT_TRUE(seen.ok && fresh.ok) << f.package;
        ASSERT_TRUE(seen.Add({"Methane", "n-Hexane"}) && fresh.Add({"Methane", "n-Hexane"}));
        // Both orders are run, because the second root is taken from the first solve in either
        // direction: vapour from a liquid solve and liquid from a vapour solve.
        for (const int first : {1, 0}) {
            const int second = 1 - first;
            seen.SetState(300.0, 500.0, x, first);
            seen.Z()->CalculateScalar();
            // Three real roots are a precondition. With one root both phase types would return the
            // same Z, and the comparison would pass without showing that the right root was
            // picked.
            ASSERT_EQ(seen.Z()->RootRecord().rootCount, 3) << f.package;
            seen.Package().SetPhaseType(second);
            fresh.SetState(300.0, 500.0, x, second);
            // On the second pass this package has already solved the other type at the same state.
            // Invalidating forces a full solve, so it stays a valid reference.
            fresh.Z()->Invalidate();
            EXPECT_EQ(seen.Z()->CalculateScalar(), fresh.Z()->CalculateScalar()) << f.package << " " << second;
            EXPECT_EQ(seen.Z()->GetPhaseIndex(), fresh.Z()->GetPhaseIndex()) << f.package;
            // Exact equality is intended: the shortcut has to reproduce the named results of a
            // full solve bit for bit, not approximately.
            for (int k = 0; k < CubicZFactor::kSMix; ++k)
                EXPECT_EQ(seen.Z()->NamedValue(k), fresh.Z()->NamedValue(k)) << f.package << " result " << k;
        }
        // The liquid read last, now at another temperature.
        seen.Package().SetTemperature(310.0);
        // The loop ends with first = 0 and second = 1, so the liquid was read last and phase type
        // 1 is asked for again. With the phase type and composition unchanged, temperature alone
        // must make the stored roots obsolete.
        fresh.SetState(310.0, 500.0, x, 1);
        fresh.Z()->Invalidate();
        EXPECT_EQ(seen.Z()->CalculateScalar(), fresh.Z()->CalculateScalar()) << f.package;
    }
}
TEST(CubicZAndFugacity, LnPhiIsLimitedSmoothly)
{
    // The clamp settings are global. The guard restores them when the test is left, including the
    // early return of a failed ASSERT, so later tests do not inherit the narrow limits.
    struct ClampGuard {
        ~ClampGuard() { ResetFlashOptionsForTesting(); }
    } guard;
    // The rows agree with threshold + (limit - threshold)(1 - threshold/|raw|), with the sign of
    // raw. For 200: 145 + 5(1 - 0.725) = 146.375; for 60: 45 + 5 * 0.25 = 46.25. At the threshold
    // the value comes back unchanged, and the limit is approached but not reached.
    const struct {
        double threshold, limit, raw, expected;
    } cases[] = {
        {145.0, 150.0, 200.0, 146.375}, {145.0, 150.0, -200.0, -146.375}, {145.0, 150.0, 145.0, 145.0},
        {145.0, 150.0, -145.0, -145.0},  {45.0, 50.0, 60.0, 46.25},
    };
    for (const auto& c : cases) {
        tov::SetLnPhiClampSettings(c.threshold, c.limit);
        EXPECT_NEAR(tov::SmoothClamp(c.raw, tov::LnPhiClampThreshold(), tov::LnPhiClampLimit()), c.expected, 1e-12)
            << c.raw;
    }
    // A very dilute heavy compound in a dense gas: ln phi far beyond the
    // limits, reported limited by the family and unlimited by the derivatives.
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Hydrogen", "n-Hexadecane"}));
    // The lower pair of limits is set before ln phi is evaluated, so that the state below lies
    // beyond the threshold.
    tov::SetLnPhiClampSettings(45.0, 50.0);
    p.SetState(300.0, 500000.0, {0.001, 0.999}, 1);
    const std::vector<double> clamped = p.Vector(p.LnPhi());
    std::vector<double> raw(2);
    // This entry takes pressure, temperature and composition as arguments, and a null pointer
    // leaves out the output it stands for. Here ln phi alone is asked for, and it comes back
    // unclamped.
    p.LnPhi()->CalculateFugacityDerivatives(500000.0, 300.0, std::vector<double>{0.001, 0.999}.data(), 1, 0,
                                            nullptr, nullptr, nullptr, raw.data(), nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
    // Without a raw value beyond 45 the clamp would change nothing and the comparison below would
    // prove little, so the test stops here.
    ASSERT_GT(std::fabs(raw[1]), 45.0) << raw[1];
    EXPECT_NEAR(clamped[1], tov::SmoothClamp(raw[1], 45.0, 50.0), 1e-9);
    EXPECT_LT(std::fabs(clamped[1]), 50.0);
    EXPECT_NEAR(clamped[0], tov::SmoothClamp(raw[0], 45.0, 50.0), 1e-9);
}

TEST(CubicZAndFugacity, PureCompoundsAndTraceCompounds)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "Ethane", "n-Butane"}));
    for (int phase : {0, 1}) {
        // Two of the three amounts are exactly zero, so the logarithm of the composition needs a
        // floor. The activity coefficient of the compound that is present must be 1, hence ln
        // gamma = 0.
        p.SetState(250.0, 2500.0, {0.0, 1.0, 0.0}, phase);
        const std::vector<double> lngamma = p.Vector(p.Property("LnActCoef"));
        EXPECT_NEAR(lngamma[1], 0.0, 1e-13);
        const std::vector<double> lnphi = p.Vector(p.LnPhi());
        const std::vector<double> lnf = p.Vector(p.Property("LnFug"));
        // Methane is absent, and its ln x is replaced by -87.49823353, which is ln(1e-38). Its ln
        // fugacity is then ln P plus that floor plus ln phi, a finite number instead of minus
        // infinity.
        EXPECT_NEAR(lnf[0], std::log(2500.0) - 87.49823353 + lnphi[0], 1e-12);
        const std::vector<double> standard = p.Vector(p.Property("LnStdStateFug"));
        // For pure ethane the mixture is its own standard state, so the two fugacities must agree
        // in whichever phase was asked for.
        EXPECT_NEAR(standard[1], lnf[1], 1e-12);
        // The excursions through the pure compounds left the state as it was.
        EXPECT_EQ(p.Package().GetComposition()[1], 1.0);
    }
}

TEST(CubicZAndFugacity, DerivativesOfLnPhiMatchCentralDifferences)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "Carbon Dioxide", "n-Pentane", "Water"}));
    const std::vector<double> x = {0.5, 0.2, 0.2, 0.1};
    const int n = 4;
    for (int phase : {0, 1}) {
        const double T = 330.0, P = 4000.0;
        std::vector<double> dP(n), dT(n), value(n), rows(n * n);
        std::vector<double*> dN(n);
        // The derivative matrix is passed as row pointers into one block. dN[i][j] is the change
        // of ln phi of compound i with the amount of compound j, and rows must outlive the calls
        // that write through these pointers.
        for (int i = 0; i < n; ++i) dN[i] = rows.data() + i * n;
        // A plain evaluation at a given state with no derivative outputs. The differences below
        // are built from it, so they do not depend on the analytic derivatives under test.
        auto lnphi = [&](double P_, double T_, std::vector<double> x_) {
            std::vector<double> out(n);
            p.LnPhi()->CalculateFugacityDerivatives(P_, T_, x_.data(), phase, 0, nullptr, nullptr, nullptr,
                                                    out.data(), nullptr, nullptr, nullptr, nullptr, nullptr);
            return out;
        };
        p.LnPhi()->CalculateFugacityDerivatives(P, T, x.data(), phase, 0, dP.data(), dT.data(), dN.data(),
                                                value.data(), nullptr, nullptr, nullptr, nullptr, nullptr);
        const double hT = 1e-4 * T, hP = 1e-5 * P, hN = 1e-6;
        const auto up = lnphi(P, T + hT, x), down = lnphi(P, T - hT, x);
        const auto pu = lnphi(P + hP, T, x), pd = lnphi(P - hP, T, x);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(dT[i], (up[i] - down[i]) / (2 * hT), 1e-6 * std::fabs(dT[i]) + 1e-9) << phase << i;
            EXPECT_NEAR(dP[i], (pu[i] - pd[i]) / (2 * hP), 1e-6 * std::fabs(dP[i]) + 1e-10) << phase << i;
        }
        // Amount derivatives: n_j changes the amounts (not normalised).
        for (int j = 0; j < n; ++j) {
            // Only one amount moves and the rest are not rescaled, so the total becomes 1 + 1e-6.
            // Normalising here would give a different derivative, with the other fractions
            // shrinking as n_j grows.
            std::vector<double> xu = x, xd = x;
            xu[j] += hN;
            xd[j] -= hN;
            const auto nu = lnphi(P, T, xu), nd = lnphi(P, T, xd);
            for (int i = 0; i < n; ++i)
                EXPECT_NEAR(dN[i][j], (nu[i] - nd[i]) / (2 * hN), 1e-5 * std::fabs(dN[i][j]) + 1e-7)
                    << phase << i << j;
        }
        // dZ/dT is the slope of Z whether or not dT of ln phi is asked with it.
        const auto zAt = [&](double T_, double* dZdT, double* dTOfLnPhi) {
            double z = 0.0;
            std::vector<double> out(n);
            p.LnPhi()->CalculateFugacityDerivatives(P, T_, x.data(), phase, 0, nullptr, dTOfLnPhi, nullptr,
                                                    out.data(), nullptr, &z, dZdT, nullptr, nullptr);
            return z;
        };
        // dZ/dT is requested once by itself and once together with the temperature derivative of
        // ln phi. The result must not depend on work that is done only when the second output is
        // wanted.
        double dZdTAlone = 0.0, dZdTWith = 0.0;
        zAt(T, &dZdTAlone, nullptr);
        zAt(T, &dZdTWith, dT.data());
        const double zSlope = (zAt(T + hT, nullptr, nullptr) - zAt(T - hT, nullptr, nullptr)) / (2 * hT);
        EXPECT_NEAR(dZdTWith, zSlope, 1e-6 * std::fabs(zSlope)) << phase;
        EXPECT_NEAR(dZdTAlone, dZdTWith, 1e-12 * std::fabs(dZdTWith)) << phase;
        // The package-state entries give the same derivatives.
        p.SetState(T, P, x, phase);
        // The calls above took their state as arguments. This route reads the package state set
        // just before and must reach the same numbers, with a tolerance for rounding only.
        const double* vdt = p.LnPhi()->CalculateVectorDT();
        for (int i = 0; i < n; ++i) EXPECT_NEAR(vdt[i], dT[i], 1e-12 * std::fabs(dT[i]) + 1e-15);
        const double* vdp = p.LnPhi()->CalculateVectorDP();
        for (int i = 0; i < n; ++i) EXPECT_NEAR(vdp[i], dP[i], 1e-12 * std::fabs(dP[i]) + 1e-15);
    }
}

TEST(CubicZAndFugacity, VolumeEntryAgreesWithThePressureEntry)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "n-Butane"}));
    const std::vector<double> x = {0.6, 0.4};
    p.SetState(300.0, 3000.0, x, 0);
    const double Z = p.Z()->CalculateScalar();
    const std::vector<double> lnf = p.Vector(p.Property("LnFug"));
    // The volume comes from the solved Z through V = ZRT/P and is handed back with the
    // temperature. The volume entry has to recover the same Z, the same fugacities and the mixture
    // b without being told the pressure.
    const double V = Z * kGasConstant * 300.0 / 3000.0;
    std::vector<double> byVolume(2);
    double covolume = 0.0, zOut = 0.0;
    p.Property("LnFug")->CalculateLnFugDerivatives(x.data(), V, 300.0, &covolume, 0, nullptr, 0, &zOut, nullptr,
                                                   nullptr, nullptr, byVolume.data(), nullptr, nullptr, nullptr);
    EXPECT_NEAR(zOut, Z, 1e-10);
    EXPECT_NEAR(covolume, p.Z()->GetExtraResult(1), 1e-15);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(byVolume[i], lnf[i], 1e-9) << i;
}

// --- thermal and volumetric ------------------------------------------------------------

struct Thermal {
    // H, S and Cp are departures from the ideal gas at the same state. Cv is measured against the
    // ideal-gas Cp, so its low-pressure limit is -R and not zero. Expansivity is per unit volume,
    // (1/V) dV/dT, although it is read from dVdTp.
    double H, S, Cp, Cv, kappa, expansivity, dPdV;
};
// Reads at whatever state the package holds, so SetState has to come first. The initialisers must
// stay in the order of the fields, since a swap would compile silently.
Thermal Read(FamilyPackage& p)
{
    return {p.Property("Enthalpy")->CalculateScalar(),
            p.Property("Entropy")->CalculateScalar(),
            p.Property("Cp")->CalculateScalar(),
            p.Property("Cv")->CalculateScalar(),
            p.Property("IsothermalCompressibility")->CalculateScalar(),
            p.Property("dVdTp")->CalculateScalar(),
            p.Property("dPdVt")->CalculateScalar()};
}

TEST(CubicThermalTest, LowPressureLimits)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "Ethane"}));
    p.SetState(300.0, 1.0, {0.5, 0.5}, 0);
    // Departures of order P times the second virial coefficient.
    const Thermal t = Read(p);
    const double V = p.Property("Volume")->CalculateScalar();
    // For an ideal gas dP/dV is -P/V and the compressibility 1/P. With P = 1 these become -1/V and
    // 1, and the expansivity becomes 1/T = 1/300.
    EXPECT_NEAR(t.dPdV, -1.0 / V, 1e-3 / V);
    EXPECT_NEAR(t.H, 0.0, 1e-3 * kGasConstant * 300.0);
    EXPECT_NEAR(t.S, 0.0, 1e-3 * kGasConstant);
    EXPECT_NEAR(t.Cp, 0.0, 1e-3 * kGasConstant);
    EXPECT_NEAR(t.Cv, -kGasConstant, 1e-3 * kGasConstant);
    EXPECT_NEAR(t.kappa, 1.0, 1e-3);
    EXPECT_NEAR(t.expansivity, 1.0 / 300.0, 1e-3 / 300.0);
    // and halving the pressure halves them.
    p.Package().SetPressure(0.5);
    // Halving the pressure should halve the departure, which shows a first-order term and not just
    // a small number that happens to pass the limits above.
    EXPECT_NEAR(p.Property("Enthalpy")->CalculateScalar(), 0.5 * t.H, 1e-3 * std::fabs(t.H));
}

TEST(CubicThermalTest, ResidualsFollowFromLnPhiAndZ)
{
    // Gibbs-Helmholtz: H^R = -R T^2 sum x_i d(ln phi_i)/dT, G^R = R T sum x_i ln phi_i,
    // S^R = (H^R - G^R)/T, and Cp^R = dH^R/dT at fixed P.
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "Propane", "n-Hexane"}));
    const std::vector<double> x = {0.3, 0.3, 0.4};
    for (int phase : {0, 1}) {
        const double T = 360.0, P = 3000.0;
        // Returns G^R/(RT), a dimensionless sum. This lambda and the next both leave the package
        // at the shifted temperature, so the state is set again before the analytic values are
        // read.
        auto gres = [&](double T_) {
            p.SetState(T_, P, x, phase);
            const std::vector<double> lnphi = p.Vector(p.LnPhi());
            double g = 0.0;
            for (int i = 0; i < 3; ++i) g += x[i] * lnphi[i];
            return g;
        };
        auto hres = [&](double T_) {
            p.SetState(T_, P, x, phase);
            return p.Property("Enthalpy")->CalculateScalar();
        };
        const double h = 1e-3;
        const double dgdT = (gres(T + h) - gres(T - h)) / (2 * h);
        const double dHdT = (hres(T + h) - hres(T - h)) / (2 * h);
        const double G = gres(T);
        p.SetState(T, P, x, phase);
        const Thermal t = Read(p);
        // Since gres is already divided by RT, Gibbs-Helmholtz reduces to H = -R T^2 dg/dT. The
        // entropy check then multiplies G by RT to bring it back to energy units.
        const double H = -kGasConstant * T * T * dgdT;
        EXPECT_LT(cubictest::Relative(t.H, H), 1e-6) << phase << " " << t.H << " " << H;
        EXPECT_LT(cubictest::Relative(t.S, (H - kGasConstant * T * G) / T), 1e-6) << phase;
        EXPECT_LT(cubictest::Relative(t.Cp, dHdT), 1e-6) << phase;
        // Cv - Cp_ig = Cp - Cp_ig - T (dP/dT)_V^2 / (-(dP/dV)_T).
        const double V = p.Property("Volume")->CalculateScalar();
        // The slope at constant volume follows from the cyclic rule: (dP/dT)_V = -(dV/dT)_P
        // (dP/dV)_T, with dV/dT = expansivity times V. As dP/dV is negative, the term added to Cp
        // below lowers Cv.
        const double dPdT = -t.expansivity * V * t.dPdV;
        EXPECT_LT(cubictest::Relative(t.Cv, t.Cp + T * dPdT * dPdT / t.dPdV), 1e-9) << phase;
        // The expansion coefficient is the numerical one of the volume.
        auto volume = [&](double T_) {
            p.SetState(T_, P, x, phase);
            return p.Property("Volume")->CalculateScalar();
        };
        EXPECT_LT(cubictest::Relative(t.expansivity, (volume(T + h) - volume(T - h)) / (2 * h) / V), 1e-6);
        auto volumeP = [&](double P_) {
            p.SetState(T, P_, x, phase);
            return p.Property("Volume")->CalculateScalar();
        };
        EXPECT_LT(cubictest::Relative(t.kappa, -(volumeP(P + 0.01) - volumeP(P - 0.01)) / 0.02 / V), 1e-6);
    }
}

TEST(CubicThermalTest, OneEvaluationServesAllFourReaders)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane"}));
    p.SetState(250.0, 3000.0, {1.0}, 0);
    TOVProperty* thermal = p.Property("Thermal");
    p.Property("Cv")->CalculateScalar();
    // The stamp is taken after Cv has caused the shared evaluation. The other three readers must
    // leave it alone; if it moved, the departures would have been computed again for the same
    // state.
    const int32_t stamp = thermal->GetStamp(1);
    for (const char* reader : {"Enthalpy", "Entropy", "Cp"}) p.Property(reader)->CalculateScalar();
    EXPECT_EQ(thermal->GetStamp(1), stamp);
    EXPECT_EQ(p.Property("Enthalpy")->CalculateScalar(), thermal->GetExtraResult(CubicThermal::kEnthalpy));
}

TEST(CubicThermalTest, PhaseIdentityAndSpeedOfSound)
{
    // The phase identity's thresholds.
    const struct {
        // The last two rows each change one thing from the first. A/B drops from 8 to 5 in the
        // second and Z rises from 0.05 to 0.9 in the third, and either change is enough to lose
        // the liquid verdict.
        double Z, A, B;
        bool liquid;
    } cases[] = {{0.05, 0.32, 0.04, true}, {0.05, 0.2, 0.04, false}, {0.9, 0.32, 0.04, false}};
    for (const auto& c : cases) EXPECT_EQ(tov::PengRobinsonIsLiquidLike(c.Z, c.A, c.B), c.liquid) << c.A / c.B;

    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    // Registered but not mapped by the text.
    ASSERT_EQ(p.Property("PhaseId"), nullptr);
    auto* phaseId = static_cast<TOVProperty*>(
        CObjectFactoryRegistry::Instance().FindByName("TovStdSRKPhaseId")->CreateInstance(&p.Package()));
    p.Package().AppendProperty(phaseId);
    // The property joins a package that FamilyPackage has already set up, so it is bound by hand,
    // before compounds are added and before it is first read.
    phaseId->Bind();
    ASSERT_TRUE(p.Add({"n-Decane", "Methane"}));
    p.SetState(300.0, 1000.0, {1.0, 0.0}, 1);
    EXPECT_EQ(p.Property("PhaseId")->CalculateScalar(), 1.0);
    p.SetState(300.0, 10.0, {0.0, 1.0}, 0);
    EXPECT_EQ(p.Property("PhaseId")->CalculateScalar(), 0.0);
    // A near-ideal gas: c -> sqrt(1000 (Cp/Cv) R T / MW).
    p.SetState(300.0, 1.0, {0.0, 1.0}, 0);
    // Standard properties 10, 11 and 0 supply Cp, Cv and molar mass for the formula. The factor
    // 1000 turns grams into kilograms; for methane at 300 K the result is about 450 m/s, so the
    // tolerance of 0.05 is tight.
    const double cp = p.Package().GetStdProperty(10)->CalculateScalar();
    const double cv = p.Package().GetStdProperty(11)->CalculateScalar();
    const double mw = p.Package().GetStdProperty(0)->CalculateScalar();
    EXPECT_NEAR(p.Property("SpeedOfSound")->CalculateScalar(), std::sqrt(1000.0 * cp / cv * kGasConstant * 300.0 / mw), 0.05);
}

// --- mechanical critical point --------------------------------------------------------

TEST(CubicMechanicalCriticalPoint, OneFluidCriticalPoint)
{
    for (const auto& [package, prefix] : {std::pair{"SRK", "TovStdSRK"}, std::pair{"RK", "TovRK"},
                                          std::pair{"KabadiDannerTwu", "TovStdKabadiDannerTwu"}}) {
        FamilyPackage p(package, prefix);
        ASSERT_TRUE(p.ok) << p.message;
        ASSERT_TRUE(p.Add({"Methane", "Ethane", "Propane"}));
        p.SetState(250.0, 2000.0, {0.5, 0.3, 0.2}, 0);
        // Kept to show that the solve really moves the temperature. The counter changes although
        // the package reads 250 again afterwards.
        const int32_t before = p.Package().GetTemperatureCounter();
        const double Tc = p.Property("MechanicalTc")->CalculateScalar();
        const double Pc = p.Property("MechanicalPc")->CalculateScalar();
        const double Vc = p.Property("MechanicalVc")->CalculateScalar();
        EXPECT_EQ(p.Package().GetTemperature(), 250.0);
        auto* mech = dynamic_cast<CubicMechanicalProperties*>(p.Property("MechanicalProperties"));
        ASSERT_NE(mech, nullptr);
        // The stamp has to match the counter as it stands after the temperature has been put back.
        // A stamp taken before the restore would look outdated at once, and the next reader would
        // solve again.
        EXPECT_EQ(mech->GetStamp(0), p.Package().GetTemperatureCounter());
        EXPECT_NE(before, p.Package().GetTemperatureCounter());
        EXPECT_EQ(mech->SolveCount(), 1);
        // The window runs from about methane's critical temperature to about propane's, the
        // lightest and heaviest compounds, within which the one-fluid value for this mixture
        // should fall.
        EXPECT_GT(Tc, 190.0);
        EXPECT_LT(Tc, 370.0);
        EXPECT_NEAR(Pc * Vc / (kGasConstant * Tc), 1.0 / 3.0, 1e-9) << package;
        p.Z()->CalculateScalar();
        // The ratio Vc/b is 1/(2^(1/3) - 1) = 3.8473221 for this form of the equation, whatever
        // the mixture. With Zc = 1/3 it also explains the constant in b: (1/3)/3.84732 = 0.08664.
        EXPECT_NEAR(Vc / p.Z()->GetExtraResult(1), 3.8473221, 1e-7);
        EXPECT_NEAR(CubicMechanicalProperties::VolumeRatio(kSrkFamily), 3.8473221, 1e-7);
        // a(Tc) = 4.93396 R Tc b.
        p.Package().SetTemperature(Tc);
        p.Z()->CalculateScalar();
        // Alpha depends on temperature, so Tc is defined only implicitly. Evaluating a at the
        // reported Tc checks that the solve really converged. The number is the ratio of the two
        // SRK constants, 0.42748/0.08664, to the tolerance used.
        EXPECT_NEAR(p.Z()->GetExtraResult(0) / (kGasConstant * Tc * p.Z()->GetExtraResult(1)), 4.93396, 1e-5);
        // A repeated ask at an unchanged state does not solve again; ln phi there is finite.
        p.Package().SetTemperature(250.0);
        p.Property("MechanicalTc")->CalculateScalar();
        p.Property("MechanicalPc")->CalculateScalar();
        // Going to Tc and back to 250 counts as a change of state although the value is the same,
        // so one more solve is expected. Further reads at that state must not add to the count.
        EXPECT_EQ(mech->SolveCount(), 2);
        p.Property("MechanicalVc")->CalculateScalar();
        EXPECT_EQ(mech->SolveCount(), 2);
        const std::vector<double> lnphi = p.Vector(mech);
        for (double v : lnphi) EXPECT_TRUE(std::isfinite(v) && v != -12321.0) << v;
    }
}

TEST(CubicMechanicalCriticalPoint, UnnormalisedCompositionAndOnePaneMatrix)
{
    FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "Ethane"}));
    p.SetState(250.0, 2000.0, {0.6, 0.4}, 0);
    const double Tc = p.Property("MechanicalTc")->CalculateScalar();
    const double Vc = p.Property("MechanicalVc")->CalculateScalar();
    // Both amounts are doubled. Tc and the molar Vc do not depend on the size of the mixture, so
    // the solve has to normalise the composition itself.
    p.SetState(250.0, 2000.0, {1.2, 0.8}, 0);
    EXPECT_NEAR(p.Property("MechanicalTc")->CalculateScalar(), Tc, 1e-9 * Tc);
    EXPECT_NEAR(p.Property("MechanicalVc")->CalculateScalar(), Vc, 1e-12);
    // A matrix of one pane: the missing panes read 0 (no read past its data).
    p.Matrix()->SetNumberOfPanes(1);
    p.Matrix()->ResizeValueBlock(2);
    // The matrix was cut down after results had been computed from it, so the cached ones are
    // dropped. The answer is then checked only for lying roughly between the critical temperatures
    // of methane and ethane.
    p.Property("MechanicalProperties")->Invalidate();
    p.Package().SetComposition(std::vector<double>{0.6, 0.4}.data());
    const double oneTc = p.Property("MechanicalTc")->CalculateScalar();
    EXPECT_TRUE(oneTc > 190.0 && oneTc < 310.0) << oneTc;
}

// --- Kabadi-Danner-Twu -----------------------------------------------------------------

TEST(CubicKabadiDannerTwu, EqualsSrkWithTheSameParametersAndMatrix)
{
    FamilyPackage srk("SRK", "TovStdSRK");
    FamilyPackage kdt("KabadiDannerTwu", "TovStdKabadiDannerTwu");
    ASSERT_TRUE(srk.ok && kdt.ok) << srk.message << kdt.message;
    ASSERT_TRUE(srk.Add({"Methane", "Water", "n-Hexane"}));
    ASSERT_TRUE(kdt.Add({"Methane", "Water", "n-Hexane"}));
    // Equal matrices and constants are established first. Otherwise a difference in the results
    // further down could come from the data and not from the equations.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(kdt.Matrix()->GetValue(0, i, j), srk.Matrix()->GetValue(0, i, j));
    for (const char* row : {"ac", "sqrtac", "b", "fw"})
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(kdt.Row(std::string("KabadiDannerTwu_") + row, i), srk.Row(std::string("SRK_") + row, i));
    const std::vector<double> x = {0.3, 0.3, 0.4};
    for (int phase : {0, 1}) {
        srk.SetState(350.0, 5000.0, x, phase);
        kdt.SetState(350.0, 5000.0, x, phase);
        for (const char* scalar : {"ZFactor", "Volume", "Enthalpy", "Entropy", "Cp", "Cv", "dPdVt",
                                   "IsothermalCompressibility", "dVdTp", "SpeedOfSound", "MechanicalTc",
                                   "MechanicalPc"})
            EXPECT_EQ(kdt.Property(scalar)->CalculateScalar(), srk.Property(scalar)->CalculateScalar()) << scalar;
        // The mechanical critical point reads above take both packages through other temperatures,
        // so the state is set afresh before the vectors are compared.
        srk.SetState(350.0, 5000.0, x, phase);
        kdt.SetState(350.0, 5000.0, x, phase);
        for (const char* vector : {"LnFugCoef", "LnFug", "LnActCoef", "LnStdStateFug"})
            EXPECT_EQ(kdt.Vector(kdt.Property(vector)), srk.Vector(srk.Property(vector))) << vector;
    }
}

}  // namespace
