/*
 * Checks number formatting with three exponent digits, its reading back, and its independence from
 * the process locale.
 */
#include "foundation/CLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

TEST(CLocale, ThreeDigitExponentFormat)
{
    struct Case {
        double value;
        int width, precision;
        const char* expected;
    } cases[] = {
        {-12321.0, 14, 7, "-1.2321000e+004"},
        {12321.0, 14, 7, "1.2321000e+004"},  // a positive value fills the width exactly
        {0.0, 14, 7, "0.0000000e+000"},
        {-0.5, 14, 7, "-5.0000000e-001"},
        {3.0, 10, 1, "  3.0e+000"},  // a wider field is padded on the left
        {1.5e-300, 14, 7, "1.5000000e-300"},
        {6.02214076e23, 12, 5, "6.02214e+023"},
        {-273.15, 12, 5, "-2.73150e+002"},
    };
    // The width is a minimum: the negative first case needs 15 characters and gets them despite a
    // width of 14. The text must also read back to the same value as the ordinary exponent format.
    for (const auto& c : cases) {
        const std::string text = tov::CFormatExponent3(c.value, c.width, c.precision);
        EXPECT_EQ(text, c.expected) << c.value;
        EXPECT_EQ(tov::CAtof(text.c_str()), tov::CAtof(tov::CFormat("%.*e", c.precision, c.value).c_str()));
    }
    EXPECT_EQ(tov::CAtof("-1.2321000e+004"), -12321.0);
    EXPECT_EQ(tov::CAtof("-1.2321000e+04"), -12321.0);
}

TEST(CLocale, ThreeDigitExponentIgnoresTheHostLocale)
{
    // The returned pointer may be invalidated by the next setlocale call, so the name is copied
    // first.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no decimal-comma locale installed";
    const std::string text = tov::CFormatExponent3(2.5, 14, 7);
    // Restored before the check, so later tests run in the old locale whatever the outcome.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "2.5000000e+000");
}

}  // namespace
