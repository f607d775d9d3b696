#include <gtest/gtest.h>

#include <string>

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

}  // namespace
