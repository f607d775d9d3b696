#include <gtest/gtest.h>

#include <string>

#include "foundation/CLocale.h"
#include "foundation/StoredText.h"

namespace {

TEST(StoredText, WordsKeysAndReals)
{
    EXPECT_EQ(tov::StoreWord("abc"), " abc ");
    EXPECT_EQ(tov::StoreWord(""), " NULL ");
    EXPECT_EQ(tov::StoreKeyedText("name", "two words"), " Beginname  two words  Endname ");
    EXPECT_EQ(tov::StoreKeyedText("owner", ""), " Beginowner  NULL  Endowner ");
    EXPECT_EQ(tov::StoreKeyedReal("xmin", -0.5), " Beginxmin  -5.0000000e-001  Endxmin ");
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
    EXPECT_EQ(text, " Beginv  -1.2321000e+004  Endv ");
    size_t position = std::string(" Beginv").size();
    EXPECT_EQ(tov::CAtof(tov::ReadStoredText(text, position, "Endv").c_str()), -12321.0);
    // A value with no digits reads as 0.
    EXPECT_EQ(tov::CAtof("abc"), 0.0);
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
