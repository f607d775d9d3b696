/*
 * Checks the named correlation forms and the alpha correlations against values worked out by hand.
 * A form is picked by its name plus a separate number, such as the order of a polynomial, and the
 * same names go into parsing, counting, evaluation and conversion. Failure is reported in band:
 * -12321 for a number, false for a conversion or an alpha set. The alpha tests fill an
 * AlphaCorrelationSet first and then evaluate or inspect it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compounds/AlphaCorrelation.h"
#include "compounds/CorrelationForms.h"
#include "compounds/EstimationCorrelations.h"

namespace {

// Verdict and number are independent: "Antoine 0" is refused yet still writes 0, "Cubic" is
// accepted and writes -12321 for lack of a number, and "Polynomial x" is accepted with the number
// left as it was.
TEST(CorrelationFormName, AcceptsTheFittedFormsAndReadsTheirNumber)
{
    struct Case {
        const char* name;
        bool accepted;
        double number;  // expected afterwards; the start value is 7
    };
    const Case cases[] = {
        {"Antoine", false, -12321.0},      {"Antoine 0", false, 0.0},       {"Antoine 5", true, 5.0},
        {"Polynomial 0", true, 0.0},       {"Legendre -1", false, -1.0},    {"ViscosityLine2_rev2", false, -12321.0},
        {"Cubic", true, -12321.0},         {"extendedantoine", true, -12321.0}, {"Polynomial x", true, 7.0},
        {"StraightLine", true, -12321.0},  {"Nonsense", false, -12321.0},
    };
    for (const Case& c : cases) {
        double number = 7.0;
        EXPECT_EQ(ParseCorrelationFormName(c.name, number), c.accepted) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
    }
}

// The order is cut to an integer and one is added for the constant term: 2.5 becomes 2, hence 3
// coefficients. An order written inside the name, as in "Polynomial 2", is not recognised here.
TEST(CorrelationFormCount, CountsWholeNamesOnly)
{
    EXPECT_EQ(CorrelationParameterCount("Polynomial", 2.5), 3);
    EXPECT_EQ(CorrelationParameterCount("ViscosityLine3_rev2", -12321.0), -12321);
    EXPECT_EQ(CorrelationParameterCount("antoine5log", -12321.0), 5);
    EXPECT_EQ(CorrelationParameterCount("ExtendedAntoine", -12321.0), 6);
    EXPECT_EQ(CorrelationParameterCount("Polynomial 2", 2.0), -12321);
}

TEST(CorrelationFormEvaluation, FormsAtKnownPoints)
{
    const double line[2] = {1.0, 2.0};
    // The variable is divided by the fifth argument and the result multiplied by the sixth: (1 + 2
    // * 300 / 100) * 10 = 70.
    EXPECT_DOUBLE_EQ(EvaluateCorrelationForm(line, "StraightLine", -12321.0, 300.0, 100.0, 10.0), 70.0);
    const double a5[5] = {1.0, 2.0, 0.0, 0.0, 0.0};
    // Evaluation wants the exact spelling of the name, while the count and the formula text also
    // accept it in lower case.
    EXPECT_EQ(EvaluateCorrelationForm(a5, "antoine5log", -12321.0, 300.0, 1.0, 1.0), -12321.0);
    EXPECT_FALSE(GetCorrelationFormulaText("antoine5log", -12321.0).empty());
    EXPECT_DOUBLE_EQ(EvaluateCorrelationForm(a5, "Antoine5Log", -12321.0, 2.0, 1.0, 1.0), std::pow(10.0, 2.0));
    // At a reduced temperature of 1 the term in 1 - sqrt(Tr) vanishes, so the coefficient has no
    // influence and only the factor 2.5 remains.
    for (double c0 : {-3.0, 0.0, 0.7})
        EXPECT_DOUBLE_EQ(EvaluateCorrelationForm(&c0, "MathiasCopeman1", -12321.0, 400.0, 400.0, 2.5), 2.5);
    const double legendre[2] = {0.5, 3.0};
    EXPECT_DOUBLE_EQ(EvaluateCorrelationForm(legendre, "Legendre", 1.0, 0.8, 1.0, 1.0), 0.5 + 3.0 * (2 * 0.8 - 1));
    EXPECT_EQ(EvaluateCorrelationForm(legendre, "Legendre 1", 1.0, 0.8, 1.0, 1.0), -12321.0);
    const double poly[3] = {1.0, 1.0, 1.0};
    EXPECT_DOUBLE_EQ(EvaluateCorrelationForm(poly, "Polynomial", 2.5, 2.0, 1.0, 1.0), 7.0);
}

TEST(CorrelationFormConversion, EqualBoundsLeaveTheCoefficients)
{
    const double c[6] = {10.0, -3000.0, 0.0, 0.0, 0.0, 6.0};
    // Two recognisable values go in, so a refused conversion that cleared or resized the vector
    // would show.
    std::vector<double> out = {1.0, 2.0};
    EXPECT_FALSE(ConvertCorrelationForm("ExtendedAntoine", "Antoine5Log", out, c, 300.0, 300.0));
    EXPECT_FALSE(ConvertCorrelationForm("ExtendedAntoine", "ViscosityLine2_rev2", out, c, 300.0, 400.0));
    EXPECT_FALSE(ConvertCorrelationForm("ExtendedAntoine", "Antoine5Log", out, nullptr, 300.0, 400.0));
    EXPECT_EQ(out, (std::vector<double>{1.0, 2.0}));
}

TEST(CorrelationFormConversion, LeeKeslerVapourPressureOfAHeptaneCutBecomesAntoine5Log)
{
    const double Tb = 371.6, rho = 687.8;
    const double Tc = EstimateLeeKeslerTc(Tb, rho);
    const double Pc = EstimateLeeKeslerPc(Tb, rho);
    const double omega = EstimateLeeKeslerOmega(Tb, rho, Tc, Pc);
    const double* lk = LeeKeslerVaporPressureCoefficients(Tc, Pc, omega);
    ASSERT_NE(lk, nullptr);
    const std::vector<double> source(lk, lk + 6);
    std::vector<double> out;
    ASSERT_TRUE(ConvertCorrelationForm("ExtendedAntoine", "Antoine5Log", out, source.data(), Tb, Tc));
    ASSERT_EQ(out.size(), 5u);
    // The 41 temperatures include both ends of the fitted range. Dividing by the expected pressure
    // makes the tolerance relative, 0.1 % at the boiling point and at the critical point alike.
    for (int k = 0; k <= 40; ++k) {
        const double T = Tb + k * (Tc - Tb) / 40;
        const double expected = EvaluateCorrelationForm(source.data(), "ExtendedAntoine", -12321.0, T, 1.0, 1.0);
        EXPECT_NEAR(EvaluateCorrelationForm(out.data(), "Antoine5Log", -12321.0, T, 1.0, 1.0) / expected, 1.0, 1e-3)
            << T;
    }
}

TEST(AlphaCorrelation, RangesOfTheTwoSeries)
{
    AlphaCorrelationSet set;
    ASSERT_TRUE(MakeAlphaCorrelation(3, set, 3));
    EXPECT_EQ(EvaluateAlphaCorrelation(300.0, 600.0, 2100.0, 4000.0, set), -12321.0);  // P/Pc above T/Tc
    EXPECT_DOUBLE_EQ(EvaluateAlphaCorrelation(300.0, 600.0, 2000.0, 4000.0, set), 1.0);
    EXPECT_EQ(EvaluateAlphaSeries(1.5, 0.0, set), -12321.0);
    EXPECT_EQ(EvaluateAlphaSeries(0.99995, 0.2, set), 1.0);
}

TEST(AlphaCorrelation, FamiliesCarryTheirCoefficients)
{
    AlphaCorrelationSet pr;
    ASSERT_TRUE(MakeAlphaCorrelation(3, pr, 3));
    ASSERT_NE(pr.m, nullptr);
    EXPECT_EQ(pr.m->c0, 0.37464);
    EXPECT_EQ(pr.m->c1, 1.54226);
    EXPECT_EQ(pr.m->c2, -0.26992);
    EXPECT_EQ(pr.c[0], -3.3466262);
    EXPECT_EQ(pr.c[19], -0.055781);
    EXPECT_NE(dynamic_cast<TovPRAlphaTerm*>(pr.term.get()), nullptr);

    AlphaCorrelationSet rk, api;
    ASSERT_TRUE(MakeAlphaCorrelation(1, rk, 1));
    ASSERT_TRUE(MakeAlphaCorrelation(2, api, 2));
    // Families 1 and 2 share the twenty series coefficients and differ in the leading m
    // coefficient, 1.0 against 0.48508.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rk.c[i], api.c[i]) << i;
    EXPECT_EQ(rk.m->c0, 1.0);
    EXPECT_EQ(api.m->c0, 0.48508);
    EXPECT_NE(dynamic_cast<TovAPISRKAlphaTerm*>(api.term.get()), nullptr);

    AlphaCorrelationSet none;
    EXPECT_FALSE(MakeAlphaCorrelation(4, none, 4));
    EXPECT_EQ(none.m, nullptr);
    EXPECT_EQ(CubicAlphaMCoefficients(7).c0, -12321.0);
}

}  // namespace
