/*
 * Checks how WordTokenizer cuts a string into words, in the static form, which moves a position
 * held by the caller, and in the object form, which keeps its own. Only the blank separates, so
 * tabs and newlines stay inside words. The exact word NULL reads as an empty string, so an empty
 * result alone does not prove that the text has ended.
 */
#include "foundation/WordTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stops only when an empty word comes with the position at the end, which keeps the empty word
// that a NULL in mid-text yields. The guard caps the loop at 20 calls in case the position stops
// advancing.
std::vector<std::string> Words(const std::string& text, size_t start = 0)
{
    std::vector<std::string> words;
    size_t at = start;
    for (int guard = 0; guard < 20; ++guard) {
        std::string w = WordTokenizer::NextWord(text, at);
        if (w.empty() && at >= text.size()) break;
        words.push_back(w);
    }
    return words;
}

TEST(WordTokenizerTest, SplitsAtBlanksOnly)
{
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"298.15 300  400 q", {"298.15", "300", "400", "q"}},
        {"   lead", {"lead"}},
        {"a\tb c\nd", {"a\tb", "c\nd"}},
        {"x NULL y", {"x", "", "y"}},
        {"NULLx", {"NULLx"}},
        {"", {}},
        {"    ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Words(c.text), c.words) << '"' << c.text << '"';
}

TEST(WordTokenizerTest, PositionStopsAtTheBlankAfterTheWord)
{
    const std::string text = "ab  cd";
    size_t at = 0;
    EXPECT_EQ(WordTokenizer::NextWord(text, at), "ab");
    EXPECT_EQ(at, 2u);
    EXPECT_EQ(WordTokenizer::NextWord(text, at), "cd");
    // The second call starts on the blank at index 2, skips both blanks and stops at 6, the length
    // of the text.
    EXPECT_EQ(at, 6u);
    EXPECT_EQ(WordTokenizer::NextWord(text, at), "");
    // A start beyond the text is pulled back to its length.
    size_t past = 100;
    EXPECT_EQ(WordTokenizer::NextWord(text, past), "");
    EXPECT_EQ(past, text.size());
}

TEST(WordTokenizerTest, ObjectFormReadsToTheEndAndStaysThere)
{
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"  one   two  ", {"one", "two"}},
        {"null NULLx a\tb", {"null", "NULLx", "a\tb"}},
    };
    for (const Case& c : cases) {
        WordTokenizer reader(c.text);
        std::vector<std::string> words;
        for (std::string w = reader.NextWord(); !w.empty(); w = reader.NextWord()) words.push_back(w);
        EXPECT_EQ(words, c.words) << '"' << c.text << '"';
        // The object form marks the end with npos, not with the text length, and further calls
        // leave it there.
        EXPECT_EQ(reader.Position(), std::string::npos);
        EXPECT_EQ(reader.NextWord(), "");
        EXPECT_EQ(reader.Position(), std::string::npos);
    }
    // "NULL" reads as empty and so ends a loop that stops at an empty word.
    WordTokenizer reader("x NULL y");
    EXPECT_EQ(reader.NextWord(), "x");
    EXPECT_EQ(reader.NextWord(), "");
    EXPECT_EQ(reader.NextWord(), "y");
}

TEST(WordTokenizerTest, ReadUntilJoinsWordsAndConsumesTheEndWord)
{
    WordTokenizer reader(" Beginname  two   words  Endname  Beginx  cut NULL rest Endx  tail");
    EXPECT_EQ(reader.NextWord(), "Beginname");
    EXPECT_EQ(reader.ReadUntil("Endname"), "two words");
    EXPECT_EQ(reader.NextWord(), "Beginx");
    EXPECT_EQ(reader.ReadUntil("Endx"), "cut");  // cut at the "NULL"
    // The cut leaves the reader just behind the NULL, so the rest of the section, its end word
    // included, is still to be read.
    EXPECT_EQ(reader.NextWord(), "rest");
    EXPECT_EQ(reader.NextWord(), "Endx");
    // An end word that never comes lets the read run to the end of the text and return what it
    // gathered.
    EXPECT_EQ(reader.ReadUntil("EndNever"), "tail");
    EXPECT_EQ(reader.Position(), std::string::npos);
    EXPECT_EQ(reader.ReadUntil("EndNever"), "");
}

}  // namespace
