/*
 * Checks how WordReader splits a stream into words, skips comments in braces and turns words into
 * strings or numbers. Most tests put a short text into a string stream, read until the status
 * becomes -1 and compare every result on the way. Finding nothing and reaching the end are
 * separate events, so the tests watch the returned value and the status together. The locale tests
 * change process-wide settings and put them back before they check anything.
 */
#include "foundation/WordReader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "support/TempLogFolder.h"

namespace {

// Every word NextWord returns until the end status, the final "" included.
std::vector<std::string> AllWords(const std::string& text, int* endStatus = nullptr)
{
    std::istringstream in(text);
    WordReader reader(in, nullptr);
    std::vector<std::string> words;
    // Bounds the loop in case the status never becomes -1. The word is stored before the status is
    // tested, which is how the final "" gets into the list.
    for (int guard = 0; guard < 100; ++guard) {
        words.push_back(reader.NextWord());
        if (reader.status == -1) break;
    }
    if (endStatus != nullptr) *endStatus = reader.status;
    return words;
}

using WordList = std::vector<std::string>;

}  // namespace

TEST(WordReaderComments, WordsAroundCommentsUntilTheEnd)
{
    // A word starting with "{" opens a comment and a word ending in "}" closes it. The end status
    // comes when a read starts on a stream whose end was already met. Reading "b" in "a b" meets
    // the end, so the next call reports it; after "b\n" one more read must first use up the white
    // space, which gives an extra "" with status 0.
    struct Case {
        const char* text;
        WordList words;  // last entry is the "" that comes with status -1
    } cases[] = {
        {"a {x} b", {"a", "b", ""}},
        {"{", {""}},
        {"{ a b", {""}},
        {"a { x y } b", {"a", "b", ""}},
        {"{ a b }", {""}},                    // comment ends exactly at the end
        {"a {x}", {"a", ""}},
        {"{x} {y z} b\n", {"b", "", ""}},     // white space at the end: "" then the end
        {"x{ }y w{z} q", {"x{", "}y", "w{z}", "q", ""}},  // braces inside a word are ordinary
        {"{z}w q", {""}},                                // "{z}w" opens but does not close
        {"{ {nested } b", {"b", ""}},        // comments do not nest
        {"a\tb\r\nc\v\fd", {"a", "b", "c", "d", ""}},
        {"", {"", ""}},
        {"   ", {"", ""}},
        {"{x}", {""}},
        {"{}b c} d", {"d", ""}},  // "{}b" opens without closing; "c}" closes
    };
    for (const auto& c : cases) EXPECT_EQ(AllWords(c.text), c.words) << '"' << c.text << '"';
}

TEST(WordReaderComments, StatusStaysZeroUntilTheEndIsMet)
{
    std::istringstream in("a b");
    WordReader reader(in, nullptr);
    EXPECT_EQ(reader.NextWord(), "a");
    EXPECT_EQ(reader.status, 0);
    EXPECT_EQ(reader.NextWord(), "b");
    EXPECT_EQ(reader.status, 0);
    EXPECT_EQ(reader.NextWord(), "");
    EXPECT_EQ(reader.status, -1);
    EXPECT_EQ(reader.NextWord(), "");
    EXPECT_EQ(reader.status, -1);
}

TEST(WordReaderCase, ReadStringFoldsByCaseMode)
{
    const struct {
        int mode;
        const char* expected;
    } cases[] = {{kWordCaseAsRead, "TovEnthalpy"}, {kWordCaseUpper, "TOVENTHALPY"}, {kWordCaseLower, "toventhalpy"}};
    for (const auto& c : cases) {
        std::istringstream in("{ comment } TovEnthalpy");
        WordReader reader(in, nullptr);
        // The mode is set after construction and applies when a word is read; the comment before
        // the word is skipped in every mode.
        reader.caseMode = c.mode;
        EXPECT_EQ(reader.ReadString(), c.expected) << c.mode;
        EXPECT_EQ(reader.ReadString(), "");
        EXPECT_EQ(reader.status, -1);
    }
}

TEST(WordReaderCase, FoldingLeavesNonAsciiBytesAlone)
{
    // The bytes c3 a9 are one accented letter in UTF-8. Changing either byte alone could break the
    // character, so just the ASCII t is folded.
    std::istringstream in("\xc3\xa9t\xc3\xa9");
    WordReader reader(in, nullptr);
    reader.caseMode = kWordCaseUpper;
    EXPECT_EQ(reader.ReadString(), "\xc3\xa9T\xc3\xa9");
}

TEST(WordReaderNumbers, DoubleThenNewlineThenEnd)
{
    std::istringstream in("1.5\n");
    WordReader reader(in, nullptr);
    EXPECT_DOUBLE_EQ(reader.ReadDouble(), 1.5);
    EXPECT_EQ(reader.status, 0);
    // The second read finds nothing but the line end, so it returns the no-number value while the
    // status is still 0. A caller that tests the status alone would take it for data.
    EXPECT_EQ(reader.ReadDouble(), -12321.0);
    EXPECT_EQ(reader.status, 0);
    EXPECT_EQ(reader.ReadDouble(), -12321.0);
    EXPECT_EQ(reader.status, -1);
}

TEST(WordReaderNumbers, LongAtTheStartOfAWord)
{
    // Digits are read from the start of the word up to the first character that does not fit, so
    // "1.9" gives 1 and "0x1A" gives 0. Values too large are held at the 32-bit limits. A real
    // -12321 in the input looks the same as the no-number result.
    const struct {
        const char* word;
        long expected;
    } cases[] = {
        {"42", 42},     {"-7", -7},        {"+3", 3},        {"12abc", 12},       {"abc", -12321},
        {"-", -12321},  {"1.9", 1},        {"0x1A", 0},      {"-12321", -12321},  {"99999999999", 2147483647},
        {"-99999999999", -2147483647L - 1}, {"{c} 5", 5},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.word);
        WordReader reader(in, nullptr);
        EXPECT_EQ(reader.ReadLong(), c.expected) << c.word;
    }
    // The end shows only after a read has found nothing.
    std::istringstream empty("");
    WordReader reader(empty, nullptr);
    EXPECT_EQ(reader.ReadLong(), -12321);
    EXPECT_EQ(reader.status, 0);
    EXPECT_EQ(reader.ReadLong(), -12321);
    EXPECT_EQ(reader.status, -1);
}

TEST(WordReaderNumbers, DoubleAtTheStartOfAWord)
{
    // An exponent counts only if digits follow, so "1e" is 1 and "2e+" is 2. D is not an exponent
    // letter, which makes "1.0D+03" 1.0. Words such as "inf", "nan" and hexadecimal numbers, which
    // strtod would accept, are not read as such.
    const struct {
        const char* word;
        double expected;
    } cases[] = {
        {"2.5", 2.5},      {"-1e3", -1000},   {"1.5E-2", 0.015},   {".5", 0.5},         {"7.", 7},
        {"3.25kPa", 3.25}, {"1e", 1},         {"2e+", 2},          {"1.0D+03", 1.0},    {"abc", -12321},
        {".", -12321},     {"-", -12321},     {"inf", -12321},     {"nan", -12321},     {"0x10", 0},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.word);
        WordReader reader(in, nullptr);
        EXPECT_DOUBLE_EQ(reader.ReadDouble(), c.expected) << c.word;
    }
}

TEST(WordReaderRest, RestKeepsBlanksLineEndsAndBraces)
{
    std::istringstream in("target SetK  1 {2}\n 3 \n");
    WordReader reader(in, nullptr);
    EXPECT_EQ(reader.ReadString(), "target");
    EXPECT_EQ(reader.ReadString(), "SetK");
    // The rest begins directly after the last word, so both blanks before the 1 are kept, and
    // braces are plain text here. Nothing is left for the next read.
    EXPECT_EQ(reader.ReadRest(), "  1 {2}\n 3 \n");
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_EQ(reader.status, -1);
}

TEST(WordReaderRest, RestAfterTheLastWordIsEmpty)
{
    std::istringstream in("only");
    WordReader reader(in, nullptr);
    EXPECT_EQ(reader.ReadString(), "only");
    EXPECT_EQ(reader.ReadRest(), "");
}

TEST(WordReaderStream, UnopenedFileEndsAtOnce)
{
    std::ifstream missing("/nonexistent/tovpkg/none.dsc");
    WordReader reader(missing, nullptr);
    EXPECT_EQ(reader.ReadString(), "");
    // Unlike an empty stream, which first gives "" with status 0, a stream that failed to open
    // reports the end on the first read.
    EXPECT_EQ(reader.status, -1);
}

TEST(WordReaderStream, NumbersIgnoreTheHostLocale)
{
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "nl_NL.UTF-8"};
    // Copied into a string, because a later setlocale call may overwrite the text that the
    // returned pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : commaLocales) {
        // A successful call changes the locale even if its decimal point turns out not to be a
        // comma, so the skip path below has to restore it too.
        if (std::setlocale(LC_ALL, name) != nullptr && *std::localeconv()->decimal_point == ',') {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) {
        std::setlocale(LC_ALL, saved.c_str());
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    std::istringstream in("1.5 2,5 -3.25e2");
    WordReader reader(in, nullptr);
    // The values are collected first and the locale is restored before the checks.
    const double first = reader.ReadDouble();
    const double second = reader.ReadDouble();
    const double third = reader.ReadDouble();
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_DOUBLE_EQ(first, 1.5) << chosen;
    EXPECT_DOUBLE_EQ(second, 2.0);  // the comma ends the number
    EXPECT_DOUBLE_EQ(third, -325.0);
}

namespace {

// Swaps the roles of comma and period. A stream using it would take "1.000" as one thousand.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The grouping string holds character codes, not digits: "\3" means groups of three.
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(WordReaderStream, NumbersIgnoreAGlobalStreamLocale)
{
    // The locale object takes over the new facet and deletes it when no longer needed. The global
    // locale must be set before the stream is built, because a stream takes its locale at
    // construction.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    std::istringstream in("1.5 1.000 2,5");
    WordReader reader(in, nullptr);
    const double first = reader.ReadDouble();
    // Stops at the period and gives 1, where the grouping above would give 1000.
    const int second = reader.ReadLong();
    const double third = reader.ReadDouble();
    std::locale::global(saved);
    EXPECT_DOUBLE_EQ(first, 1.5);
    EXPECT_EQ(second, 1);
    EXPECT_DOUBLE_EQ(third, 2.0);
}

TEST(WordReaderLogging, WordsButNotCommentsAreLoggedAtInfo)
{
    const tov::test::TempLogFolder logs;
    Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.WordReader");
    SetLoggerLevels(kLogInfo, kOrdinaryLogger);

    std::istringstream in("alpha {skip me} beta");
    WordReader reader(in, logger);
    while (reader.status != -1) reader.ReadString();

    // One line per word. The final empty read that brings the end status adds no line.
    EXPECT_EQ(logs.Read(logger), "alpha\nbeta\n");
}
