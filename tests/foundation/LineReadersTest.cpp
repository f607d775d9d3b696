/*
 * Checks two ways of taking text apart. The line readers pull words and numbers from a stream and
 * stop before the newline, so a caller must call SkipToNextLine to advance. The cursor functions
 * walk over a character array instead, treat newlines as ordinary separators and understand quoted
 * tokens. In both, running out of input gives an empty token, or zero for a number.
 */
#include "foundation/LineReaders.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>

#include "foundation/TextCursor.h"

TEST(LineReadersWord, WordsNeverCrossTheLineEnd)
{
    std::istringstream in("  T\t300 \n\nlast");
    EXPECT_EQ(ReadLineWord(in), "T");
    EXPECT_EQ(ReadLineWord(in), "300");
    EXPECT_EQ(ReadLineWord(in), "");  // blanks skipped, newline left in place
    // Asking again at the line end changes nothing; the reader stays there until SkipToNextLine is
    // called.
    EXPECT_EQ(ReadLineWord(in), "");
    EXPECT_EQ(in.peek(), '\n');
    SkipToNextLine(in);
    EXPECT_EQ(ReadLineWord(in), "");  // empty line
    SkipToNextLine(in);
    EXPECT_EQ(ReadLineWord(in), "last");
    EXPECT_EQ(ReadLineWord(in), "");
    SkipToNextLine(in);
    EXPECT_EQ(ReadLineWord(in), "");
}

TEST(LineReadersWord, ByteZeroOrAbove127EndsTheWord)
{
    // The explicit length of 9 keeps the zero byte and the r after it, which a plain C string
    // would lose.
    std::istringstream in(std::string("ab\xc3\xa9z q\0r", 9));
    // The ending byte still belongs to the word, and the next word starts right behind it. The two
    // bytes of one UTF-8 letter therefore land in different words.
    EXPECT_EQ(ReadLineWord(in), "ab\xc3");
    EXPECT_EQ(ReadLineWord(in), "\xa9");
    EXPECT_EQ(ReadLineWord(in), "z");
    EXPECT_EQ(ReadLineWord(in), std::string("q\0", 2));
    EXPECT_EQ(ReadLineWord(in), "r");
}

TEST(LineReadersWord, SkipToNextLineTakesHighBytesAsLineContent)
{
    std::istringstream in("\xc3\xa9\xc3\xa9 rest\nnext\n");
    SkipToNextLine(in);
    EXPECT_EQ(ReadLineWord(in), "next");
}

TEST(LineReadersReal, ExponentLettersAndPlainNumbers)
{
    // D and d are read as exponent letters like E, so 2.5d-1 is 0.25. Text that is no number, and
    // an empty line, give 0 rather than an error.
    const struct {
        const char* line;
        double value;
    } cases[] = {
        {"1.0D+03", 1000}, {"2.5d-1", 0.25}, {"1.5d-3", 0.0015}, {"-4E2", -400},
        {"42", 42},        {"abc", 0},       {"", 0},            {"\t 7.5 8", 7.5},
        {"300\r", 300},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.line);
        EXPECT_DOUBLE_EQ(ReadLineReal(in), c.value) << '"' << c.line << '"';
    }
}

TEST(LineReadersReal, SecondWordOfALine)
{
    std::istringstream in("T 300\nP 101.325\n");
    EXPECT_EQ(ReadLineWord(in), "T");
    EXPECT_DOUBLE_EQ(ReadLineReal(in), 300.0);
    SkipToNextLine(in);
    EXPECT_EQ(ReadLineWord(in), "P");
    EXPECT_DOUBLE_EQ(ReadLineReal(in), 101.325);
    EXPECT_DOUBLE_EQ(ReadLineReal(in), 0.0);  // line exhausted
}

TEST(LineReadersReal, DecimalPointWhateverTheHostLocale)
{
    // The name is copied into a string because later setlocale calls may overwrite the buffer it
    // points to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
    bool comma = false;
    for (const char* name : names)
        if (std::setlocale(LC_ALL, name) != nullptr && *std::localeconv()->decimal_point == ',') {
            comma = true;
            break;
        }
    if (!comma) {
        std::setlocale(LC_ALL, saved.c_str());
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    // Both numbers are read while the comma locale is active, and the locale is restored before
    // the comparisons so it cannot leak into other tests.
    std::istringstream in("1.0D+03 2.5d-1");
    const double first = ReadLineReal(in);
    const double second = ReadLineReal(in);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_DOUBLE_EQ(first, 1000.0);
    EXPECT_DOUBLE_EQ(second, 0.25);
}

TEST(TextCursorTokens, QuotedAndPlainTokens)
{
    const char* text = "\"Carbon dioxide\" 44.01\t\n 304.1\r x";
    TextCursor cursor(text);
    EXPECT_EQ(NextTextToken(cursor), "Carbon dioxide");
    // The 14 characters of the name plus two quotes make 16.
    EXPECT_EQ(cursor.position, text + 16);  // just after the closing quote
    EXPECT_EQ(cursor.start, text);
    EXPECT_EQ(NextTextToken(cursor), "44.01");
    EXPECT_EQ(NextTextToken(cursor), "304.1\r");  // carriage returns are token text
    EXPECT_EQ(NextTextToken(cursor), "x");
    EXPECT_EQ(NextTextToken(cursor), "");
    EXPECT_EQ(NextTextToken(cursor), "");
    EXPECT_EQ(*cursor.position, '\0');
}

TEST(TextCursorTokens, UnclosedQuoteAndEmptyTexts)
{
    // A quote opens a quoted token only at its start; inside a word it is plain text, as in the
    // third row. An unclosed quote runs to the end of the text.
    const struct {
        const char* text;
        const char* first;
        const char* second;
    } cases[] = {
        {"\"open to the end", "open to the end", ""},
        {"\"\" b", "", "b"},
        {"a\"b c", "a\"b", "c"},
        {"", "", ""},
        {" \t\n", "", ""},
    };
    for (const auto& c : cases) {
        TextCursor cursor(c.text);
        EXPECT_EQ(NextTextToken(cursor), c.first) << c.text;
        EXPECT_EQ(NextTextToken(cursor), c.second) << c.text;
    }
    TextCursor none;
    // The old content shows that the output is cleared even when the cursor was given no text.
    std::string token = "stale";
    NextTextToken(none, token);
    EXPECT_EQ(token, "");
}
