/*
 * Checks small text helpers and numeric constants, mostly through tables of inputs and expected
 * results. The text helpers work on ASCII only, so bytes of accented characters must come through
 * unchanged and compare exactly. Where a helper exists for both std::string and char buffers, the
 * same expectations are put to both forms. The tests share no state and can run in any order.
 */
#include "foundation/StringFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "foundation/Constants.h"

// Pairs such as '[' and '{' or '@' and '`' differ only in bit 0x20, the bit that separates upper
// from lower case. A comparison that simply ignored this bit would call them equal, so it may be
// ignored for letters only. The last bytes of the accented pair, 0xa9 and 0x89, differ in the same
// way.
TEST(StringFunctionsCompare, EqualNoCase)
{
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Kij", "KIJ", true},   {"Kij", "Kij ", false}, {"[", "{", false},   {"@", "`", false},
        {"^", "~", false},      {"", "", true},         {"kPa", "KPA", true}, {"\xc3\xa9", "\xc3\x89", false},
        {"a1", "A1", true},     {"a_b", "A_B", true},   {"ab", "abc", false},
    };
    for (const auto& c : cases) EXPECT_EQ(EqualNoCase(c.a, c.b), c.equal) << '"' << c.a << "\" \"" << c.b << '"';
}

// The keyword is given in lower and upper case, and each character of the text may match either
// form, so "dEBUG" passes. MatchKeyword needs the full length, while StartsWithKeyword accepts
// further text after the keyword. In both the text to test is not the first argument: it comes
// last in one and in the middle in the other.
TEST(StringFunctionsCompare, KeywordMatches)
{
    EXPECT_TRUE(MatchKeyword("debug", "DEBUG", "Debug"));
    EXPECT_TRUE(MatchKeyword("debug", "DEBUG", "dEBUG"));
    EXPECT_FALSE(MatchKeyword("debug", "DEBUG", "debugs"));
    EXPECT_FALSE(MatchKeyword("debug", "DEBUG", "debu"));

    EXPECT_TRUE(StartsWithKeyword("begin", "BeginCurve", "BEGIN"));
    EXPECT_TRUE(StartsWithKeyword("begin", "begin", "BEGIN"));
    EXPECT_FALSE(StartsWithKeyword("begin", "Begi", "BEGIN"));
    EXPECT_FALSE(StartsWithKeyword("begin", "Bxgin", "BEGIN"));
    EXPECT_TRUE(StartsWithKeyword("", "anything", ""));
    EXPECT_TRUE(StartsWithKeyword("", "", ""));
    // A second form shorter than the first is never read past its end.
    EXPECT_TRUE(StartsWithKeyword("abc", "ABc", "AB"));
    // The third character has only the first form to match against, so 'c' passes above and 'C'
    // fails here.
    EXPECT_FALSE(StartsWithKeyword("abc", "ABC", "AB"));
}

// A null pointer counts as empty text on either side: null starts with "", and "M" starts with
// null. Unlike the keyword helpers, this one respects case.
TEST(StringFunctionsCompare, CStringStartsWith)
{
    const struct {
        const char* text;
        const char* prefix;
        bool starts;
    } cases[] = {
        {"MLW", "ML", true}, {"ML", "MLW", false}, {"anything", "", true}, {"", "", true},
        {"ML", "ML", true},  {"ml", "ML", false},  {"", "M", false},       {"MLP", "MLW", false},
        {nullptr, "", true}, {nullptr, "M", false}, {"M", nullptr, true},
    };
    // Null pointers are replaced in the message because streaming a null char pointer is
    // undefined.
    for (const auto& c : cases)
        EXPECT_EQ(CStringStartsWith(c.text, c.prefix), c.starts)
            << (c.text ? c.text : "(null)") << " / " << (c.prefix ? c.prefix : "(null)");
}

// Dashes are skipped and the digits run together, so "74-82-8" becomes 74828. Reading stops at the
// first other character, which gives 12 for "12-ab" and 0 for "KYR-34". Values too large for an
// int stay at 2147483647 instead of wrapping.
TEST(StringFunctionsConvert, ParseCASNumber)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"7732-18-5", 7732185}, {"74-82-8", 74828}, {"1678826", 1678826}, {"KYR-34", 0},
        {"", 0},                {"-", 0},           {"12-ab", 12},        {"99999999999-9", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCASNumber(c.text), c.value) << c.text;
}

TEST(StringFunctionsConvert, CaseChangesAreAsciiOnly)
{
    std::string text = "TovEnthalpy_1 \xc3\xa9\xc3\x89";
    ToUpperInPlace(text);
    EXPECT_EQ(text, "TOVENTHALPY_1 \xc3\xa9\xc3\x89");
    ToLowerInPlace(text);
    EXPECT_EQ(text, "toventhalpy_1 \xc3\xa9\xc3\x89");

    // The buffer must be a writable array, since the char form changes it in place. The brackets
    // lie just outside the letter ranges and must stay as they are.
    char buffer[] = "Mixed[Case]";
    ToUpperInPlace(buffer);
    EXPECT_STREQ(buffer, "MIXED[CASE]");
    ToLowerInPlace(buffer);
    EXPECT_STREQ(buffer, "mixed[case]");
    ToUpperInPlace(static_cast<char*>(nullptr));
    ToLowerInPlace(static_cast<char*>(nullptr));
}

// Only the blank character is trimmed. A tab stops the trimming, so "name\t  " loses its two
// blanks and keeps the tab.
TEST(StringFunctionsConvert, TrimTrailingBlanks)
{
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"name   ", "name"}, {"name\t", "name\t"}, {"name\t  ", "name\t"}, {"  a b  ", "  a b"},
        {"    ", ""},        {"", ""},             {"x", "x"},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        TrimTrailingBlanks(s);
        EXPECT_EQ(s, c.trimmed) << '"' << c.text << '"';
        // A new case may have at most 31 characters, because strcpy does not check the length.
        char buffer[32];
        std::strcpy(buffer, c.text);
        TrimTrailingBlanks(buffer);
        EXPECT_STREQ(buffer, c.trimmed) << '"' << c.text << '"';
    }
}

// The flag is 64 shifted left by the index, so index 3 gives 512. Index 24 gives 2^30, the highest
// single bit a positive 32-bit int can hold, and indices outside 0 to 24 give 0. The static_assert
// also requires the function to stay usable at compile time.
TEST(StringFunctionsConvert, FixedVariableFlag)
{
    static_assert(FixedVariableFlag(0) == 64);
    EXPECT_EQ(FixedVariableFlag(1), 128);
    EXPECT_EQ(FixedVariableFlag(3), 512);
    EXPECT_EQ(FixedVariableFlag(24), 64 << 24);
    EXPECT_EQ(FixedVariableFlag(25), 0);
    EXPECT_EQ(FixedVariableFlag(-1), 0);
}

TEST(StringFunctionsConstants, ValuesMatchTheirDefinitions)
{
    EXPECT_EQ(kPi, 4.0 * std::atan(1.0));
    EXPECT_EQ(kHalfPi, 2.0 * std::atan(1.0));
    EXPECT_EQ(kTwoPiOverThree, 8.0 * std::atan(1.0) / 3.0);
    EXPECT_EQ(kSqrt2, std::sqrt(2.0));
    EXPECT_EQ(kSqrt3, std::sqrt(3.0));
    EXPECT_EQ(kLn10, std::log(10.0));
    EXPECT_EQ(kGoldenSection, (std::sqrt(5.0) - 1.0) / 2.0);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, as exp may round differently between
    // libraries.
    EXPECT_DOUBLE_EQ(kHugeNumber, std::exp(150.0));
    EXPECT_DOUBLE_EQ(kTinyNumber, std::exp(-150.0));
    // x is about 0.0012615 and its square about 1.5913e-06. Multiplied by 48 / (25 pi), about
    // 0.61115, this gives 9.7251e-07.
    const double x = 2.0 * kPi / 3.0 * 0.0006023;
    EXPECT_DOUBLE_EQ(kDenseFluidViscosityFactor, x * x * 48.0 / (25.0 * kPi));
    EXPECT_NEAR(kDenseFluidViscosityFactor, 9.7251e-07, 1e-11);

    EXPECT_STREQ(kUndefinedText, "-12321");
    EXPECT_STREQ(ResultCodeText(0), "OK");
    EXPECT_STREQ(ResultCodeText(-3), "Error");
    EXPECT_STREQ(ResultCodeText(2), "Warning");

    EXPECT_EQ(kWaterDensity60F, 999.022);
    EXPECT_EQ(kTemperature60F, 288.7055555555555);
    // 519.67 / 1.8 is 288.70555... without end, so the constant is compared with the formula
    // within a tolerance.
    EXPECT_NEAR(kTemperature60F, (60.0 + 459.67) / 1.8, 1e-12);
    EXPECT_EQ(kStandardTemperature, 298.15);
    EXPECT_EQ(kStandardPressure, 101.325);
    EXPECT_EQ(kGasConstant, 8.31439);
}

// Indices 0 to 14 hold compounds and "/" at 15 marks the end of the list. An index outside the
// list gives empty text, not a null pointer.
TEST(StringFunctionsConstants, LightCompoundList)
{
    EXPECT_STREQ(LightCompoundCas(0), "74-82-8");
    EXPECT_STREQ(LightCompoundCas(10), "124-38-9");
    EXPECT_STREQ(LightCompoundCas(14), "78-78-4");
    EXPECT_STREQ(LightCompoundCas(15), "/");
    EXPECT_STREQ(LightCompoundCas(16), "");
    EXPECT_STREQ(LightCompoundCas(-1), "");
}
