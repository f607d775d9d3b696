#include "foundation/WordTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    EXPECT_EQ(at, 6u);
    EXPECT_EQ(WordTokenizer::NextWord(text, at), "");
    size_t past = 100;
    EXPECT_EQ(WordTokenizer::NextWord(text, past), "");
    EXPECT_EQ(past, text.size());
}

}  // namespace
