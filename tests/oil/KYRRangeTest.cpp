/*
 * Covers the method table of a range, its cut width and its text form. Each property name is
 * paired with the name of a calculation method; look-ups go by property name, and Store and Recall
 * carry the pairs behind a count. Recall may change only as many pairs as that count says, within
 * the eleven the range has.
 */
#include "oil/KYRRange.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/WordTokenizer.h"

namespace {

TEST(KYRRange, DefaultMethodsAndLookUps)
{
    const KYRRange range;
    struct Case {
        const char* property;
        const char* method;
    } cases[] = {{"LiquidViscosity", "API-KYR"}, {"CriticalVolume", "TWU"}, {"MolecularWeight", "HARIU-SAGE"},
                 {"IdealGasHeatCapacity", "LEE-KESLER"}, {"AcentricFactor", "LEE-KESLER-LEE"}};
    for (const auto& c : cases) EXPECT_EQ(range.GetPropValue(c.property), c.method);
    EXPECT_EQ(range.FindPropIndex("IdealGasHeatCapacity"), 10);
    // Look-ups are exact, letter case included, and an unknown or empty name throws rather than
    // giving a default method.
    for (const char* bad : {"molecularweight", "", "Density"}) {
        try {
            range.GetPropValue(bad);
            ADD_FAILURE() << bad;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Invalid physical property request in KYRRange::FindPropIndex");
        }
    }
    // Bounds and count are kept as text and turned into numbers here: 389.22 / 28, about 13.9.
    EXPECT_DOUBLE_EQ(KYRRange("Range-1", "28", "310.93", "700.15").GetCutWidth(), (700.15 - 310.93) / 28.0);
}

TEST(KYRRange, StoreAndRecall)
{
    const KYRRange fresh;
    const std::string text = fresh.Store();
    EXPECT_EQ(text.substr(0, 40), " Beginmint  NULL  Endmint  Beginmaxt  NU");
    EXPECT_NE(text.find(" BeginLastOilProperty  11  EndLastOilProperty  MolecularWeight  HARIU-SAGE "),
              std::string::npos);

    KYRRange edited("Range-9", "5", "300", "400");
    edited.properties[7].second = "TWU";
    KYRRange copy;
    // EndRange is appended because it ends the recall; the words after it must be left for the
    // next reader.
    WordTokenizer reader(edited.Store() + " EndRange  Beginname  other  Endname ");
    copy.Recall(reader);
    EXPECT_EQ(copy.name, "Range-9");
    EXPECT_EQ(copy.ncuts, "5");
    EXPECT_EQ(copy.mint, "300");
    EXPECT_EQ(copy.maxt, "400");
    EXPECT_EQ(copy.properties, edited.properties);
    EXPECT_EQ(reader.NextWord(), "Beginname");  // stopped after "EndRange"

    // Only the pairs the text counts change, names included.
    KYRRange partial;
    WordTokenizer two(" BeginLastOilProperty  2  EndLastOilProperty  MW  TWU  Tb  X  LiquidDensity  Y ");
    partial.Recall(two);
    EXPECT_EQ(partial.properties[0], std::make_pair(std::string("MW"), std::string("TWU")));
    EXPECT_EQ(partial.properties[1], std::make_pair(std::string("Tb"), std::string("X")));
    EXPECT_EQ(partial.properties[2].second, "CONSTANTUOPK");
    // A count above eleven reads eleven pairs and never more.
    KYRRange large;
    // One word of sixty letters is far less than the 99 pairs announced, so the count alone must
    // not make the table grow.
    WordTokenizer many(" BeginLastOilProperty  99  EndLastOilProperty " + std::string(60, 'a'));
    large.Recall(many);
    EXPECT_EQ(large.properties.size(), 11u);
}

}  // namespace
