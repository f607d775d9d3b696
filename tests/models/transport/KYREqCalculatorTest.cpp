/*
 * Checks the calculator that evaluates a named correlation form from a flat record of
 * coefficients. In the tests that evaluate, a form is picked by name, extrapolation choices may be
 * set, and the record is then passed as a raw pointer, its last two entries being the temperature
 * bounds. Results are compared with hand-worked numbers, and the status text tells whether the
 * value came from the equation, from an extrapolation below ("-") or above ("+") the range, or
 * from a numerical error. The selected form and the last status live in the calculator, so most
 * loops build a fresh one per case.
 */
#include "models/transport/KYREqCalculator.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include <string>
#include <vector>

namespace {

// Form numbers count from zero while the names count from one, so Yaws11 is form 10 and Yaws1 is
// form 0. A refused name must leave the earlier selection intact.
TEST(KYREqCalculator, NamesMatchExactlyAndCarryTheirCoefficientCounts)
{
    // Before a form is chosen, the coefficient count is the missing marker -12321 rather than
    // zero.
    KYREqCalculator calculator;
    EXPECT_EQ(calculator.Form(), tov::kNoEquationForm);
    EXPECT_EQ(calculator.CoefficientCount(), -12321);

    ASSERT_TRUE(calculator.SetEquationByName("Yaws11"));
    EXPECT_EQ(calculator.Form(), 10);
    EXPECT_EQ(calculator.CoefficientCount(), 9);
    EXPECT_EQ(calculator.FormName(), "Yaws11");

    // Lower case, a prefix, a padded name: no match and the form stays.
    for (const char* name : {"yaws1", "Yaws", "Yaws1 ", "Yaws12", ""}) {
        EXPECT_FALSE(calculator.SetEquationByName(name)) << name;
        EXPECT_EQ(calculator.Form(), 10) << name;
        EXPECT_EQ(calculator.CoefficientCount(), 9) << name;
    }
    ASSERT_TRUE(calculator.SetEquationByName("Yaws1"));
    EXPECT_EQ(calculator.Form(), 0);
    EXPECT_EQ(calculator.CoefficientCount(), 7);
}

TEST(KYREqCalculator, CatalogueTables)
{
    // Counts by form number, the two trailing temperature bounds included: Yaws1 has five
    // coefficients plus Tmin and Tmax, which makes 7.
    const int counts[] = {7, 6, 7, 5, 6, 5, 5, 5, 5, 6, 9};
    for (int f = 0; f < tov::kEquationFormCount; ++f) {
        ASSERT_NE(tov::GetEquationForm(f), nullptr);
        EXPECT_EQ(tov::GetEquationForm(f)->name, "Yaws" + std::to_string(f + 1));
        EXPECT_EQ(tov::GetEquationForm(f)->coefficientCount, counts[f]);
    }
    // Index 11 is one past the last form and -1 lies before the first; both must give null instead
    // of reading outside the table.
    EXPECT_EQ(tov::GetEquationForm(11), nullptr);
    EXPECT_EQ(tov::GetEquationForm(-1), nullptr);
    // Choices run from 0 to 3, and 2 holds the boundary value. An index past the end gives an
    // empty text, not null, so callers can print it directly.
    EXPECT_STREQ(tov::GetExtrapolationChoiceText(2), "Cte - Y = Y@Boundary");
    EXPECT_STREQ(tov::GetExtrapolationChoiceText(4), "");
}

// One record with its form name; the record ends with Tmin and Tmax. The derivative test reuses
// this type and leaves expected at 0, because it compares with a difference quotient instead.
struct FormCase {
    const char* name;
    std::vector<double> record;
    double expected;
};

TEST(KYREqCalculator, FormsAtThreeHundredKelvin)
{
    // Values worked at T = 300. Yaws1 is a polynomial: 1 + 30 + 90 + 27 + 8.1 = 156.1. Yaws8 is
    // 0.07 * (1 - 300/600)^1.22, about 0.03005.
    const FormCase cases[] = {
        {"Yaws1", {1, 0.1, 0.001, 1e-6, 1e-9, 100, 500}, 156.1},
        {"Yaws2", {1000, 0.27, 600, 0.28, 100, 500}, 2939.84000836911},
        {"Yaws3", {2, -500, 0.5, -0.001, 1e-6, 100, 500}, 23.008799555514628},
        {"Yaws8", {0.07, 600, 1.22, 100, 500}, 0.030049790275321384},
        {"Yaws10", {1, 0.5, 600, 0.4, 100, 500}, 23.92925301006316},
        {"Yaws11", {5, 2, 0.1, 0.001, 1e-6, 1e-9, 298.15, 100, 500}, 6.998334536035691},
    };
    for (const FormCase& c : cases) {
        KYREqCalculator calculator;
        ASSERT_TRUE(calculator.SetEquationByName(c.name));
        EXPECT_NEAR(calculator.Evaluate(c.record.data(), static_cast<int>(c.record.size()), 300.0), c.expected,
                    1e-9 * c.expected)
            << c.name;
        // 300 lies inside 100 to 500 in these records, so no extrapolation mark may appear.
        EXPECT_EQ(calculator.Status(), "") << c.name;
    }
}

TEST(KYREqCalculator, ExtrapolationChoicesOutsideTheRange)
{
    // At the lower bound 200 the polynomial gives 1 + 20 + 40 + 8 + 1.6 = 70.6 with slope 0.652;
    // at the upper bound 400 it gives 290.6 with slope 1.636. The constant and linear cases below
    // are built from these: linear at 150 is 70.6 - 32.6 = 38.0.
    const std::vector<double> record = {1, 0.1, 0.001, 1e-6, 1e-9, 200, 400};
    struct Case {
        int below, above;
        double T, expected;
        const char* note;
    } cases[] = {
        {KYREqCalculator::kOriginalEquation, KYREqCalculator::kOriginalEquation, 150.0, 1 + 15 + 22.5 + 3.375 + 0.50625,
         ""},
        {KYREqCalculator::kConstant, KYREqCalculator::kConstant, 150.0, 70.6, "-"},
        {KYREqCalculator::kLinear, KYREqCalculator::kLinear, 150.0, 70.6 - 0.652 * 50, "-"},  // tangent at Tmin
        {KYREqCalculator::kAntoine, KYREqCalculator::kAntoine, 150.0, 38.14273282360008, "-"},
        {KYREqCalculator::kLinear, KYREqCalculator::kLinear, 450.0, 290.6 + 1.636 * 50, "+"},
        {KYREqCalculator::kLinear, KYREqCalculator::kOriginalEquation, 450.0, 380.63125, ""},
    };
    // The two sides are chosen independently. In the last case the choice below is linear, but 450
    // lies above the range, so the original equation answers and the status stays empty.
    for (const Case& c : cases) {
        KYREqCalculator calculator;
        ASSERT_TRUE(calculator.SetEquationByName("Yaws1"));
        ASSERT_TRUE(calculator.SetExtrapolation(c.below, c.above));
        EXPECT_NEAR(calculator.Evaluate(record.data(), 7, c.T), c.expected, 1e-6) << c.below << " " << c.T;
        EXPECT_EQ(calculator.Status(), c.note) << c.below << " " << c.T;
    }
}

// Input that cannot be evaluated gives -12321 as the value, so callers must test for it before
// calculating further.
TEST(KYREqCalculator, MissingFormShortRecordOrMissingCoefficientGiveTheMarker)
{
    const std::vector<double> record = {1, 0.1, 0.001, 1e-6, 1e-9, 200, 400};
    KYREqCalculator calculator;
    EXPECT_EQ(calculator.Evaluate(record.data(), 7, 300.0), -12321.0);  // no form selected
    ASSERT_TRUE(calculator.SetEquationByName("Yaws1"));
    EXPECT_EQ(calculator.Evaluate(record.data(), 6, 300.0), -12321.0);  // record shorter than the form
    EXPECT_EQ(calculator.Evaluate(nullptr, 7, 300.0), -12321.0);
    std::vector<double> missing = record;
    // A single missing coefficient spoils the whole result; it must not enter the polynomial as
    // the number -12321.
    missing[2] = -12321.0;
    EXPECT_EQ(calculator.Evaluate(missing.data(), 7, 300.0), -12321.0);
    // 4 is one past the last choice and is refused.
    EXPECT_FALSE(calculator.SetExtrapolation(4, 0));
}

TEST(KYREqCalculator, StatusAndExtrapolationOfAStraightLine)
{
    // Y = 1 + 2x on [200, 400].
    const std::vector<double> record = {1, 2, 0, 0, 0, 200, 400};
    // Choices are given as numbers here: 0 linear, 1 Antoine, 2 constant, 3 original equation. On
    // a straight line, linear and original both give 201 at 100, so the status alone tells them
    // apart. The Antoine case gives about 978 at 500, where the line itself would give 1001.
    struct Case {
        int below, above;
        double T, expected;
        const char* status;
    } cases[] = {
        {3, 3, 300.0, 601.0, ""},
        {3, 3, 100.0, 201.0, ""},
        {3, 3, 200.0, 401.0, ""},  // the bounds belong to the range
        {3, 3, 400.0, 801.0, ""},
        {2, 3, 100.0, 401.0, "-"},
        {0, 3, 100.0, 201.0, "-"},
        {3, 2, 500.0, 801.0, "+"},
        // ln Y straight in 1/x through Tmax and Tmax - 0.01.
        {3, 1, 500.0,
         std::exp(std::log(801.0) + (std::log(800.98) - std::log(801.0)) / (1 / 399.99 - 1 / 400.0) *
                                        (1 / 500.0 - 1 / 400.0)),
         "+"},
    };
    for (const Case& c : cases) {
        KYREqCalculator calculator;
        ASSERT_TRUE(calculator.SetEquationByName("Yaws1"));
        ASSERT_TRUE(calculator.SetExtrapolation(c.below, c.above));
        // The tolerance is relative, so it stays equally strict for 201 and for 978.
        EXPECT_NEAR(calculator.Evaluate(record.data(), 7, c.T), c.expected, 1e-9 * c.expected) << c.T;
        EXPECT_EQ(calculator.Status(), c.status) << c.T;
    }
}

TEST(KYREqCalculator, NumericalErrorsAreToldAndClearTheFlags)
{
    KYREqCalculator calculator;
    ASSERT_TRUE(calculator.SetEquationByName("Yaws4"));
    // (A + Bx)^C with a negative base and a fractional power.
    const std::vector<double> record = {-1000, 1, 0.5, 100, 500};
    // Flags left by earlier arithmetic would spoil the check below, so they are cleared first. The
    // base is -1000 + 300 = -700, and its square root is not a real number.
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(calculator.Evaluate(record.data(), 5, 300.0), -12321.0);
    EXPECT_EQ(calculator.Status(), "Numerical Error evaluating Yaws4 at 300");
    // The calculator must clear the floating-point flags it raised, or later code that tests them
    // would see an error that is not its own.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_EQ(calculator.FormValue(record.data(), 300.0), -12321.0);
    // A later good value clears the status.
    const std::vector<double> good = {0, 1, 2, 100, 500};
    // (0 + 1 * 300)^2 = 90000, evaluated on the same calculator that has just failed.
    EXPECT_DOUBLE_EQ(calculator.Evaluate(good.data(), 5, 300.0), 90000.0);
    EXPECT_EQ(calculator.Status(), "");

    ASSERT_TRUE(calculator.SetEquationByName("Yaws5"));
    const std::vector<double> inverse = {1, 2, 3, 4, -10, 10};
    // Zero lies inside the bounds -10 to 10, yet the derivative cannot be evaluated there. Being
    // within the range therefore does not rule out a numerical error.
    EXPECT_EQ(calculator.FormDerivative(inverse.data(), 0.0), -12321.0);
    EXPECT_EQ(calculator.Status(), "Numerical Error in function derivative evaluation");
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    // Without a form the derivative gives the marker too, just as Evaluate does.
    KYREqCalculator none;
    EXPECT_EQ(none.FormDerivative(inverse.data(), 300.0), -12321.0);
}

TEST(KYREqCalculator, DerivativesAgreeWithCentralDifferences)
{
    const FormCase cases[] = {
        {"Yaws1", {1, 0.1, 0.001, 1e-6, 1e-9, 100, 500}, 0},
        {"Yaws2", {1000, 0.27, 600, 0.28, 100, 500}, 0},
        {"Yaws3", {2, -500, 0.5, -0.001, 1e-6, 100, 500}, 0},
        {"Yaws4", {10, 0.5, 1.3, 100, 500}, 0},
        {"Yaws5", {1, 200, -3e4, 1e6, 100, 500}, 0},
        {"Yaws6", {3, -400, -2e4, 100, 500}, 0},
        {"Yaws7", {-1, 0.004, -2e-6, 100, 500}, 0},
        {"Yaws8", {0.07, 600, 1.22, 100, 500}, 0},
        {"Yaws9", {-5, 3, -0.2, 100, 500}, 0},
        {"Yaws10", {1, 0.5, 600, 0.4, 100, 500}, 0},
        {"Yaws11", {5, 2, 0.1, 0.001, 1e-6, 1e-9, 298.15, 100, 500}, 0},
    };
    for (const FormCase& c : cases) {
        KYREqCalculator calculator;
        ASSERT_TRUE(calculator.SetEquationByName(c.name));
        for (const double T : {150.0, 300.0, 450.0}) {
            // The step scales with T, 0.03 at 300, which keeps the truncation error small without
            // losing the difference to rounding. At 150 and 450 both sample points stay well
            // inside 100 to 500.
            const double h = 1e-4 * T;
            const double numeric =
                (calculator.FormValue(c.record.data(), T + h) - calculator.FormValue(c.record.data(), T - h)) / (2 * h);
            // The analytic derivative must match the form it belongs to; a change to one formula
            // without the other shows up here.
            const double analytic = calculator.FormDerivative(c.record.data(), T);
            EXPECT_NEAR(analytic, numeric, 1e-6 * std::fabs(numeric)) << c.name << " at " << T;
        }
    }
}

}  // namespace
