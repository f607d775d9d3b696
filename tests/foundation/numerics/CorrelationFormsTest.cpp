/*
 * Checks the named correlation forms: reading a name with its number, counting parameters,
 * evaluating and converting. The parser takes both in one text such as "Polynomial 0", while
 * counting and evaluation want the bare name and the number apart. The value -12321 means "no
 * number" on the way in and "no result" on the way out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/numerics/CorrelationForms.h"

namespace {

TEST(CorrelationFormName, AcceptsTheFittedFormsAndReadsTheirNumber)
{
    struct Case {
        const char* name;
        bool accepted;
        double number;  // expected afterwards; the start value is 7
    };
    // A number in the text is stored even when the form is refused, as "Antoine 0" shows. A name
    // without a number stores -12321, and a number that cannot be read leaves the start value.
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

TEST(CorrelationFormCount, CountsWholeNamesOnly)
{
    // The order 2.5 is cut to 2, which makes three coefficients.
    EXPECT_EQ(CorrelationParameterCount("Polynomial", 2.5), 3);
    EXPECT_EQ(CorrelationParameterCount("ViscosityLine3_rev2", -12321.0), -12321);
    EXPECT_EQ(CorrelationParameterCount("antoine5log", -12321.0), 5);
    EXPECT_EQ(CorrelationParameterCount("ExtendedAntoine", -12321.0), 6);
    EXPECT_EQ(CorrelationParameterCount("Polynomial 2", 2.0), -12321);
}

TEST(CorrelationFormEvaluation, FormsAtKnownPoints)
{
    const double line[2] = {1.0, 2.0};
    // x is divided by the first scale and the result multiplied by the second: (1 + 2 * 300 / 100)
    // * 10 = 70.
    EXPECT_DOUBLE_EQ(EvaluateCorrelationForm(line, "StraightLine", -12321.0, 300.0, 100.0, 10.0), 70.0);
    const double a5[5] = {1.0, 2.0, 0.0, 0.0, 0.0};
    // Evaluation matches names by case, unlike the parameter count and the formula text, which
    // accept this spelling.
    EXPECT_EQ(EvaluateCorrelationForm(a5, "antoine5log", -12321.0, 300.0, 1.0, 1.0), -12321.0);
    EXPECT_FALSE(GetCorrelationFormulaText("antoine5log", -12321.0).empty());
    EXPECT_DOUBLE_EQ(EvaluateCorrelationForm(a5, "Antoine5Log", -12321.0, 2.0, 1.0, 1.0), std::pow(10.0, 2.0));
    // With x equal to its scale the ratio is 1 and the coefficient drops out, leaving the second
    // scale, 2.5.
    for (double c0 : {-3.0, 0.0, 0.7})
        EXPECT_DOUBLE_EQ(EvaluateCorrelationForm(&c0, "MathiasCopeman1", -12321.0, 400.0, 400.0, 2.5), 2.5);
    const double legendre[2] = {0.5, 3.0};
    EXPECT_DOUBLE_EQ(EvaluateCorrelationForm(legendre, "Legendre", 1.0, 0.8, 1.0, 1.0), 0.5 + 3.0 * (2 * 0.8 - 1));
    EXPECT_EQ(EvaluateCorrelationForm(legendre, "Legendre 1", 1.0, 0.8, 1.0, 1.0), -12321.0);
    const double poly[3] = {1.0, 1.0, 1.0};
    // The order is cut to 2 here too: 1 + 2 + 4 = 7.
    EXPECT_DOUBLE_EQ(EvaluateCorrelationForm(poly, "Polynomial", 2.5, 2.0, 1.0, 1.0), 7.0);
}

TEST(CorrelationFormConversion, EqualBoundsLeaveTheCoefficients)
{
    const double c[6] = {10.0, -3000.0, 0.0, 0.0, 0.0, 6.0};
    std::vector<double> out = {1.0, 2.0};
    EXPECT_FALSE(ConvertCorrelationForm("ExtendedAntoine", "Antoine5Log", out, c, 300.0, 300.0));
    EXPECT_FALSE(ConvertCorrelationForm("ExtendedAntoine", "ViscosityLine2_rev2", out, c, 300.0, 400.0));
    EXPECT_FALSE(ConvertCorrelationForm("ExtendedAntoine", "Antoine5Log", out, nullptr, 300.0, 400.0));
    // None of the refused conversions may touch the output, not even its size.
    EXPECT_EQ(out, (std::vector<double>{1.0, 2.0}));
}

}  // namespace
