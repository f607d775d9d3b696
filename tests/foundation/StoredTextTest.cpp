#include <gtest/gtest.h>

#include <string>

#include "foundation/CLocale.h"
#include "foundation/StoredText.h"
#include "foundation/WordTokenizer.h"

namespace {

TEST(StoredText, WordsKeysAndReals)
{
    EXPECT_EQ(tov::StoreWord("abc"), " abc ");
    EXPECT_EQ(tov::StoreWord(""), " NULL ");
    EXPECT_EQ(tov::StoreKeyedText("name", "two words"), " Beginname  two words  Endname ");
    EXPECT_EQ(tov::StoreKeyedText("owner", ""), " Beginowner  NULL  Endowner ");
    EXPECT_EQ(tov::StoreKeyedReal("xmin", -0.5), " Beginxmin  -5.0000000000000000e-001  Endxmin ");
}

TEST(StoredText, ReadStopsAtTheEndWordOrAnEmptyWord)
{
    const std::string text = " Beginname  two  words  Endname  Beginowner  NULL  Endowner tail";
    size_t position = std::string(" Beginname").size();
    EXPECT_EQ(tov::ReadStoredText(text, position, "Endname"), "two words");
    position = text.find("Beginowner") + std::string("Beginowner").size();
    EXPECT_EQ(tov::ReadStoredText(text, position, "Endowner"), "");
    position = text.find("tail");
    EXPECT_EQ(tov::ReadStoredText(text, position, "Endx"), "tail");
    EXPECT_EQ(position, text.size());
}

TEST(StoredText, RealsRoundTripWithAThreeDigitExponent)
{
    const std::string text = tov::StoreKeyedReal("v", -12321.0);
    EXPECT_EQ(text, " Beginv  -1.2321000000000000e+004  Endv ");
    size_t position = std::string(" Beginv").size();
    EXPECT_EQ(tov::CAtof(tov::ReadStoredText(text, position, "Endv").c_str()), -12321.0);
    // Every real comes back as it was, the extremes included.
    for (const double v : {0.1, 1.0 / 3.0, -2.0 / 7.0, 6.02214076e23, 1e-300, 4.9e-324, 1.7976931348623157e308, 0.0}) {
        EXPECT_EQ(tov::CAtof(tov::StoreRealText(v).c_str()), v) << tov::StoreRealText(v);
        EXPECT_EQ(tov::StoreRealWord(v), " " + tov::StoreRealText(v) + " ");
    }
    // A text of the earlier seven-decimal form reads as the number it shows.
    EXPECT_EQ(tov::CAtof("3.3333333e-001"), 0.33333333);
    // A value with no digits reads as 0.
    EXPECT_EQ(tov::CAtof("abc"), 0.0);
}

// A stored value comes back as it was written, blanks included; a text
// written by hand with other spacing reads as its words.
TEST(StoredText, ValuesKeepTheirBlanks)
{
    struct Case {
        const char* value;
    } cases[] = {{"two   words"}, {"  leading and trailing  "}, {"\n  Report\n   line  1"}, {""}, {"a NULL b"}, {"x"}};
    for (const Case& c : cases) {
        WordTokenizer reader(tov::StoreKeyedText("Report", c.value) + tov::StoreKeyedText("next", "n"));
        EXPECT_EQ(reader.NextWord(), "BeginReport");
        EXPECT_EQ(tov::ReadStoredValue(reader, "EndReport"), c.value);
        EXPECT_EQ(reader.NextWord(), "Beginnext") << c.value;
    }
    // A bare value between two framed words (the oil name and notes).
    WordTokenizer bare(tov::StoreWord("BeginOilName") + " Crude  1 " + tov::StoreWord("EndOilName") + " tail");
    bare.NextWord();
    EXPECT_EQ(tov::ReadStoredValue(bare, "EndOilName", 1), " Crude  1 ");
    EXPECT_EQ(bare.NextWord(), "tail");
    // Hand-written spacing, a word that only contains the end word, and a
    // missing end word.
    WordTokenizer hand("Beginname Sulfur EndnameX Endname tail");
    hand.NextWord();
    EXPECT_EQ(tov::ReadStoredValue(hand, "Endname"), "Sulfur EndnameX");
    EXPECT_EQ(hand.NextWord(), "tail");
    WordTokenizer cut(" Beginname  a   b ");
    cut.NextWord();
    EXPECT_EQ(tov::ReadStoredValue(cut, "Endname"), "a b");
    EXPECT_TRUE(cut.NextWord().empty());
}

TEST(StoredText, NameWords)
{
    struct Case {
        const char* word;
        bool name;
    } cases[] = {{"a1", true}, {"Z", true}, {"NUL", true}, {"Nitrogen", true}, {"7x", false}, {"-a", false},
                 {".a", false}, {"NULLa", false}, {"NULL", false}, {"", false}, {"_a", false}, {"\xc3\xa9", false}};
    for (const auto& c : cases) EXPECT_EQ(tov::IsNameWord(c.word), c.name) << c.word;
}

}  // namespace
