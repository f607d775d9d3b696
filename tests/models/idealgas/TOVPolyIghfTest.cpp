/*
 * Checks the ideal-gas enthalpy and Gibbs energy of formation, which come either from a quadratic
 * in temperature or from special data. Carbon has its own sixth-degree enthalpy polynomial, and
 * compounds whose key is in the Gibbs table follow the tabulated row. The fixture binds both
 * properties to one package; tests add compounds with made-up quadratic coefficients, so a value
 * off the quadratic shows that the special route was taken. Keys are compared as exact text, and
 * rows and compounds are counted from zero in the calls.
 */
#include "models/idealgas/TOVPolyIghf.h"

#include <gtest/gtest.h>

#include <cmath>

#include "IdealGasTestSupport.h"
#include "models/idealgas/GibbsFormationTable.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// The coefficients are the same for each key, so the key alone decides which route a compound
// takes. The two sets stand for A + B T + C T² in kJ/kmol.
igtest::Compound Keyed(const char* cas)
{
    igtest::Compound c = igtest::Methane();
    c.cas = cas;
    c.values["IdealGasEnthalpyOfFormationA"] = -60000.0;
    c.values["IdealGasEnthalpyOfFormationB"] = -20.0;
    c.values["IdealGasEnthalpyOfFormationC"] = 0.01;
    c.values["IdealGasGibbsFreeEnergyOfFormationA"] = -70000.0;
    c.values["IdealGasGibbsFreeEnergyOfFormationB"] = 90.0;
    c.values["IdealGasGibbsFreeEnergyOfFormationC"] = 0.002;
    return c;
}

class FormationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hf = pkg.Append<TOVPolyIghf>("TOVPolyIghf", kStdIdealGasFormation);
        gf = pkg.Append<TOVPolyIggf>("TOVPolyIggf", kStdIdealGasGibbs);
        pkg.Bind();
    }
    // Makes compound c pure at temperature T and reads its entry of the Gibbs vector. The
    // composition is sized from the package, so it works after further compounds are added, but it
    // leaves the package in this new state.
    double GibbsAt(int c, double T)
    {
        std::vector<double> x(static_cast<size_t>(pkg.package.GetCompoundCount()), 0.0);
        x[static_cast<size_t>(c)] = 1.0;
        pkg.SetState(T, 101.325, x);
        return gf->CalculateVector()[c];
    }
    igtest::Package pkg;
    TOVPolyIghf* hf = nullptr;
    TOVPolyIggf* gf = nullptr;
};

TEST_F(FormationTest, EnthalpyIsTheQuadraticExceptForCarbon)
{
    pkg.Add(Keyed("1234-56-7"));
    pkg.Add(Keyed("7440-44-0"));
    for (double T : {298.15, 1000.0, 2500.0}) {
        pkg.SetState(T, 101.325, {0.4, 0.6});
        const double* h = hf->CalculateVector();
        // At 1000 K this is -60000 - 20000 + 10000 = -70000 kJ/kmol.
        const double quadratic = -60000.0 - 20.0 * T + 0.01 * T * T;
        EXPECT_DOUBLE_EQ(h[0], quadratic);
        const double carbon = 1000.0 * (712.078 + 0.0208741 * T - 0.0000202013 * T * T + 8.49154e-9 * std::pow(T, 3) -
                                        1.94541e-12 * std::pow(T, 4) + 2.31685e-16 * std::pow(T, 5) -
                                        1.12512e-20 * std::pow(T, 6));
        EXPECT_NEAR(h[1], carbon, 1e-9 * std::fabs(carbon));
        // The scalar is the mole-fraction sum of the two vector entries.
        EXPECT_NEAR(hf->CalculateScalar(), 0.4 * quadratic + 0.6 * carbon, 1e-6);
    }
    EXPECT_EQ(hf->CarbonIndex(), 1);
    // Deleting the first compound moves carbon from index 1 to 0. A remembered index must be found
    // again at the next calculation, or carbon would be given the quadratic.
    pkg.package.DeleteCompound(0);
    pkg.SetState(298.15, 101.325, {1.0});
    hf->CalculateVector();
    EXPECT_EQ(hf->CarbonIndex(), 0);
    // The carbon polynomial gives about 716.7 kJ/mol at 298.15 K, far from the quadratic's
    // negative value, so the check tells the two routes apart.
    EXPECT_NEAR(hf->CalculateScalar(), 717e3, 1e3);
}

TEST_F(FormationTest, TabulatedCompoundsFollowTheirRows)
{
    struct Case {
        const char* cas;
        double T;
        double expected;  // kJ/kmol
        double tolerance;
    };
    // Lines through the end points outside a row, the grid values on it.
    const double waterBelow = -228582.0 + (250.0 - 298.15) * (-228500.0 + 228582.0) / (300.0 - 298.15);
    // Above the row the line through the points at 2500 and 3000 K goes on: at 3500 K it reaches
    // -77163 + 29253 = -47910.
    const double waterAbove = -77163.0 + 500.0 * (-77163.0 + 106416.0) / 500.0;
    // The key 23550450 is the exception to linear extrapolation: from 900 K upwards its value
    // stays at zero, and beyond the row the tolerance is zero as well.
    const Case cases[] = {
        {"23550450", 298.15, 79687.0, 1e-6},   {"23550450", 800.0, 10033.0, 1e-6},
        {"23550450", 900.0, 0.0, 1e-6},        {"23550450", 950.0, 0.0, 0.0},
        {"23550450", 3000.0, 0.0, 0.0},        {"7732-18-5", 300.0, -228500.0, 1e-6},
        {"7732-18-5", 250.0, waterBelow, 1e-6}, {"7732-18-5", 3500.0, waterAbove, 1e-6},
        {"630-08-0", 1000.0, -200275.0, 1e-6}, {"74-82-8", 2500.0, 184300.0, 1e-6},
        // The cyanide's own record, not the isocyanide's.
        {"74-90-8", 298.15, 124725.0, 1e-6},
    };
    for (const Case& c : cases) pkg.Add(Keyed(c.cas));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(GibbsAt(static_cast<int>(i), cases[i].T), cases[i].expected, cases[i].tolerance)
            << cases[i].cas << " at " << cases[i].T;
}

TEST_F(FormationTest, ShortRowsExtrapolateLinearlyFromTheirLastTwoPoints)
{
    pkg.Add(Keyed("107-03-9"));  // n-propyl mercaptan: 9 points, to 1000 K
    const double g900 = GibbsAt(0, 900.0);
    const double g1000 = GibbsAt(0, 1000.0);
    EXPECT_EQ(gf->TablePointCount(gf->RowOf(0)), 9);
    // 1400 K lies 400 K past the last point, which is four steps of the 100 K between the last two
    // points.
    EXPECT_NEAR(GibbsAt(0, 1400.0), g1000 + 4.0 * (g1000 - g900), 1e-6);
}

TEST_F(FormationTest, KeysMatchExactlyAndTheFirstRowWins)
{
    pkg.Add(Keyed("7664-41-7"));   // ammonia: rows 14 and 48 share the key
    pkg.Add(Keyed("23550-45-0"));  // hyphenated: not the disulfur key
    pkg.Add(Keyed("1234-56-7"));
    // Index 13 is row 14 counted from one; the later row with the same key must not replace it.
    EXPECT_EQ(gf->RowOf(0), 13);
    EXPECT_EQ(gf->RowOf(1), TOVProperty::kNotFound);
    EXPECT_EQ(gf->DisulfurIndex(), TOVProperty::kNotFound);
    const double T = 500.0;
    // Without a row the quadratic applies: -70000 + 45000 + 500 = -24500 kJ/kmol at 500 K.
    EXPECT_DOUBLE_EQ(GibbsAt(1, T), -70000.0 + 90.0 * T + 0.002 * T * T);
    EXPECT_NEAR(GibbsAt(0, 298.15), -16367.0, 1e-6);
}

TEST_F(FormationTest, EveryRowPassesThroughItsPoints)
{
    // Row lengths as tabulated: 8, 9, 11 or 16 points (row 60 to 1000 K only).
    const int expectedCounts[tov::kGibbsRowCount] = {8,  16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
                                                     16, 16, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 16, 11,
                                                     11, 11, 11, 11, 11, 11, 9,  9,  9,  9,  9,  9,  11, 11, 16,
                                                     16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 9};
    // The table can be read without compounds in the package. The message adds one to match the
    // row numbers counted from one.
    for (int r = 0; r < tov::kGibbsRowCount; ++r) EXPECT_EQ(gf->TablePointCount(r), expectedCounts[r]) << r + 1;
    // First values (kJ/mol) of rows whose sources agree closely: a shifted or
    // mis-keyed row shows here.
    struct First {
        int row;
        double value;
    };
    const First firsts[] = {{2, 89.777},  {9, -394.380}, {10, -300.125}, {13, -33.329}, {17, -50.45},
                            {18, -31.86}, {24, 0.15},    {29, 236.5},    {30, 129.75},  {35, -9.52},
                            {45, 86.6749}, {49, 68.3412}, {54, 57.9019}};
    // TableValue gives kJ/mol, whereas the property vector gives kJ/kmol. The listed rows count
    // from one, hence the subtraction.
    for (const First& f : firsts) EXPECT_NEAR(gf->TableValue(f.row - 1, 298.15), f.value, 0.7) << f.row;
}

TEST_F(FormationTest, NoCompoundsGiveScalarZero)
{
    // An empty package gives an empty sum, so the scalar is 0 and not the not-found marker.
    EXPECT_EQ(hf->CalculateScalar(), 0.0);
    EXPECT_EQ(gf->CalculateScalar(), 0.0);
}

}  // namespace
