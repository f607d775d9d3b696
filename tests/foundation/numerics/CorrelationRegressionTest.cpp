/*
 * Checks the least-squares fit of a correlation given as text. The word left of the equals sign
 * says how y is transformed, and each term on the right gets one coefficient, in the order
 * written. ParseCorrelationDefinition splits the text into terms, Fit solves for the coefficients,
 * and messages explains the outcome. GetCorrelationFormulaText turns a named form into such a
 * text, so its result can go straight into Fit.
 */
#include "foundation/numerics/CorrelationRegression.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/numerics/CorrelationForms.h"

namespace {

// A successful fit without weights also leaves this note, so a non-empty messages does not mean
// failure; the return value decides.
const char* const kNoVariances = "Variance array is null - all the variances will be assumed equal to 1.0";

TEST(CorrelationRegression, FitsAStraightLineExactly)
{
    const double x[] = {1.0, 2.0, 3.0};
    const double y[] = {3.0, 5.0, 7.0};
    CorrelationRegression fit;
    ASSERT_TRUE(fit.Fit(x, y, nullptr, 3, 1.0, 1.0, "X = 1 X"));
    ASSERT_EQ(fit.coefficients.size(), 2u);
    EXPECT_NEAR(fit.coefficients[0], 1.0, 1e-12);
    EXPECT_NEAR(fit.coefficients[1], 2.0, 1e-12);
    EXPECT_EQ(fit.messages, kNoVariances);
}

TEST(CorrelationRegression, FitsTheClapeyronFormInLogarithms)
{
    std::vector<double> T, P;
    for (double t : {300.0, 350.0, 400.0, 450.0, 500.0}) {
        T.push_back(t);
        // The pressures go in untransformed, because the "ln" on the left of the formula text
        // makes Fit take the logarithm. The coefficients then belong to ln P = 12.5 - 2500 / T.
        P.push_back(std::exp(12.5 - 2500.0 / t));
    }
    CorrelationRegression fit;
    ASSERT_TRUE(fit.Fit(T.data(), P.data(), nullptr, 5, 1.0, 1.0, GetCorrelationFormulaText("AntoineLn2")));
    EXPECT_NEAR(fit.coefficients[0], 12.5, 1e-9);
    EXPECT_NEAR(fit.coefficients[1], -2500.0, 1e-6);
}

TEST(CorrelationRegression, ReportsWhatItCannotFit)
{
    const double x[] = {1.0, 2.0, 3.0};
    const double y[] = {1.0, 4.0, 9.0};
    // Weights that are all zero remove every point from the sums, which leaves a matrix that
    // cannot be solved.
    const double zeroWeights[] = {0.0, 0.0, 0.0};
    const struct {
        const double* x;
        int n;
        const double* weights;
        const char* definition;
        const char* message;
    } cases[] = {
        {nullptr, 3, nullptr, "X = 1 X", "Invalid x or y input arrays"},
        {x, 1, nullptr, "X = 1 X", "Invalid number of points for regression (less or equal to 1)"},
        {x, 3, nullptr, "LN 1 1/X", "Invalid function argument found in function definition string"},
        {x, 3, nullptr, "X = + +", "Number of fitting parameters < 1"},
        {x, 2, nullptr, "X = 1 X X^2", "Number of fitting parameters < number of datapoints !"},
        {x, 3, zeroWeights, "X = 1 X", "Singular Matrix found"},
    };
    for (const auto& c : cases) {
        CorrelationRegression fit;
        EXPECT_FALSE(fit.Fit(c.x, y, c.weights, c.n, 1.0, 1.0, c.definition)) << c.definition;
        // The text is searched, not compared whole, because other notes such as the one on missing
        // variances may stand beside it.
        EXPECT_NE(fit.messages.find(c.message), std::string::npos) << fit.messages;
    }
}

TEST(CorrelationRegression, ParsesTermsAndNamedForms)
{
    // Terms come out in upper case, without plus signs or text in braces. A named form is first
    // expanded to its formula, so "polynomial 2" yields three terms, the constant included.
    const struct {
        const char* definition;
        std::vector<std::string> terms;
    } cases[] = {
        {"X = 1 + X^1.5", {"1", "X^1.5"}},
        {"ln = 1 + 1/x {a comment} + ln", {"1", "1/X", "LN"}},
        {"polynomial 2", {"1", "X^1", "X^2"}},
        {"Legendre 2", {"1", "L^1", "L^2"}},
    };
    for (const auto& c : cases) {
        CorrelationRegression fit;
        EXPECT_EQ(fit.ParseCorrelationDefinition(c.definition), static_cast<int>(c.terms.size())) << c.definition;
        EXPECT_EQ(fit.terms, c.terms) << c.definition;
    }
    EXPECT_DOUBLE_EQ(EvaluateCorrelationTerm(4.0, "X^1.5"), 8.0);
    // A term that is not known evaluates to the "no result" value and does not throw.
    EXPECT_EQ(EvaluateCorrelationTerm(4.0, "BOGUS"), -12321.0);
}

TEST(CorrelationRegression, ZeroWeightPointsDoNotCount)
{
    // The outlier at x = 4 carries weight 0; two equal x values still fit with a third point.
    const double x[] = {1.0, 1.0, 2.0, 4.0};
    const double y[] = {3.0, 3.0, 5.0, 100.0};
    // The three points that count lie on y = 1 + 2x, so any influence of the 100 at x = 4, where
    // the line gives 9, would shift both coefficients.
    const double weights[] = {1.0, 1.0, 1.0, 0.0};
    CorrelationRegression fit;
    ASSERT_TRUE(fit.Fit(x, y, weights, 4, 1.0, 1.0, "X = 1 X"));
    EXPECT_NEAR(fit.coefficients[0], 1.0, 1e-12);
    EXPECT_NEAR(fit.coefficients[1], 2.0, 1e-12);
    // Weights were passed, so the note about assumed variances must be absent.
    EXPECT_TRUE(fit.messages.empty());
}

TEST(CorrelationForms, FormulaTexts)
{
    const struct {
        const char* name;
        double n;
        const char* text;
    } cases[] = {
        {"AntoineLn2", -12321.0, "ln = 1 + 1/x"},
        {"antoineln2", -12321.0, "ln = 1 + 1/x"},
        {"Polynomial", 3.0, "x = 1 + x^1 + x^2 + x^3"},
        {"Polynomial", 0.0, "x = 1"},
        {"Legendre", 2.0, "x = 1 + L^1 + L^2"},
        {"Antoine", 2.5, "ln = 1 + 1/x + ln + x^2.5"},
        {"NoSuchForm", 1.0, ""},
    };
    // The number sets how many powers a Polynomial or Legendre form gets, but for Antoine it is
    // itself the last exponent and keeps its fraction. An unknown name gives an empty text.
    for (const auto& c : cases) EXPECT_EQ(GetCorrelationFormulaText(c.name, c.n), c.text) << c.name;
    // Without a second argument the number is read from the name.
    EXPECT_EQ(GetCorrelationFormulaText("Polynomial 2"), "x = 1 + x^1 + x^2");
}

// Under a decimal comma, strtod would stop at the point in "1.5" and read 1, so the term would
// give 4 instead of 8.
TEST(CorrelationForms, NumbersStayInTheCLocaleWhateverTheHostSet)
{
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale installed";
    const std::string text = GetCorrelationFormulaText("Antoine 2.5");
    CorrelationRegression fit;
    const int count = fit.ParseCorrelationDefinition("X = 1 + X^1.5");
    const double term = EvaluateCorrelationTerm(4.0, "X^1.5");
    // The locale belongs to the whole process, so it is put back before the checks and before any
    // other test runs.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "ln = 1 + 1/x + ln + x^2.5");
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(term, 8.0);
}

TEST(CorrelationForms, ShiftedLegendrePolynomials)
{
    for (double x : {0.0, 0.25, 1.0}) {
        // Maps x from 0..1 onto -1..1, where the ordinary Legendre formulas hold; x = 0.25 becomes
        // -0.5, and the second polynomial is then -0.125.
        const double s = 2.0 * x - 1.0;
        EXPECT_DOUBLE_EQ(LegendrePolynomialTerm(x, 0), 1.0);
        EXPECT_DOUBLE_EQ(LegendrePolynomialTerm(x, 1), s);
        EXPECT_NEAR(LegendrePolynomialTerm(x, 2), (3.0 * s * s - 1.0) / 2.0, 1e-15);
        EXPECT_NEAR(LegendrePolynomialTerm(x, 3), (5.0 * s * s * s - 3.0 * s) / 2.0, 1e-15);
    }
}

}  // namespace
