// Definition texts read against package compounds: species added, reactions
// ordered and tabulated, names found through aliases, bad texts refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MeaDefinitionSupport.h"
#include "models/amines/AmineDefinitionTexts.h"
#include "models/amines/SpeciationReactionList.h"

namespace {

class MeaDefinition : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so the tests may index the tables
        // without checking that they were filled.
        ASSERT_TRUE(aminetest::FillMeaDefinition(list));
    }
    // An unknown name gives -12321, and the tests use the result as a column index unchecked, so
    // pass only names the definition has.
    int Column(const char* name) const { return list.IndexOf(name); }
    SpeciationReactionList list;
};

TEST_F(MeaDefinition, AddsOnlyTheNewSpeciesAndKeepsThePackageCompounds)
{
    // Three package compounds plus five species that only the text has. The package ones keep
    // indices 0 to 2, the order in which AddSpecies got them.
    ASSERT_EQ(list.SpeciesCount(), 8);
    const char* expected[8] = {"H2O", "CO2", "MEA", "H2S", "HCO3-", "MEAH+", "MEACarb", "HS-"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(list.speciesNames[i], expected[i]);
    // The package compounds keep their own data though the text lists them.
    EXPECT_EQ(list.typeTable[1], kSpeciesSolute);
    EXPECT_EQ(list.chargeTable[0], 0.0);
    EXPECT_EQ(list.chargeTable[4], -1.0);
    EXPECT_EQ(list.typeTable[5], kSpeciesCation);
    EXPECT_DOUBLE_EQ(list.firstParameterTable[4], -692.4383e+03);
    EXPECT_EQ(list.firstParameterTable[5], -12321.0);
    // FillMeaDefinition hands over names and types but no volumes, so the entry of H2O still reads
    // -12321.
    EXPECT_EQ(list.molarVolumes[0], -12321.0);
}

TEST_F(MeaDefinition, OrdersReactionsByLnKAt298AndTabulatesTheirRows)
{
    ASSERT_EQ(list.ReactionCount(), 3);
    // The rows are already in order after Prepare; this call only fills lnK for the given
    // temperature and must come before lnK is read.
    list.EvaluateLnK(298.15);
    EXPECT_GT(list.lnK[0], list.lnK[1]);
    EXPECT_GT(list.lnK[1], list.lnK[2]);
    const double t = 298.15;
    // ln K = a + b/T + c ln T + d T. At 298.15 the terms are -113.219, 22.440, 120.783 and
    // -21.087, which add up to 8.917.
    EXPECT_NEAR(list.lnK[0], -113.219 + 6690.44 / t + 21.1989 * std::log(t) - 0.0707257 * t, 1e-12);
    EXPECT_NEAR(list.lnK[0], 8.91676, 5e-5);
    // H2O + CO2 + MEA = HCO3- + MEAH+ over all eight species.
    const double row[8] = {-1, -1, -1, 0, 1, 1, 0, 0};
    for (int j = 0; j < 8; ++j) EXPECT_EQ(list.stoichiometry[0][j], row[j]) << j;
    // H2S + MEA = MEAH+ + HS- comes second; the carbamate reaction last.
    EXPECT_EQ(list.stoichiometry[1][Column("H2S")], -1.0);
    // Species on the left of a reaction have negative coefficients, so MEACarb is consumed here.
    EXPECT_EQ(list.stoichiometry[2][Column("MEACarb")], -1.0);
}

TEST_F(MeaDefinition, IndexOfIgnoresCaseAndMissesUnknownNames)
{
    EXPECT_EQ(list.IndexOf("hco3-"), 4);
    EXPECT_EQ(list.IndexOf("HCO3-"), 4);
    EXPECT_EQ(list.IndexOf("CO3--"), -12321);
    EXPECT_EQ(list.IndexOf(nullptr), -12321);
}

TEST_F(MeaDefinition, FeedBeyondTheGivenCountIsZero)
{
    const double amounts[2] = {0.9, 0.1};
    list.SetFeedAmounts(2, amounts);
    EXPECT_EQ(list.feedAmounts[0], 0.9);
    EXPECT_EQ(list.feedAmounts[1], 0.1);
    // The solver reads one feed amount per species, so those without a given amount need a real
    // zero.
    for (int j = 2; j < 8; ++j) EXPECT_EQ(list.feedAmounts[j], 0.0);
    const double many[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    list.SetFeedAmounts(12, many);  // more than the species: only the species are written
    EXPECT_EQ(list.feedAmounts.size(), 8u);
}

TEST(SpeciationReactionList, PackageCompoundsUnderCasTextsMatchThroughAliases)
{
    SpeciationReactionList list;
    // The aliases go in before Parse, so that H2O in the text is recognised as the compound held
    // as 7732-18-5. Without a match the text would add its H2O, CO2 and MEA again, giving 11
    // species instead of 8.
    list.Aliases().Add("7732-18-5", "H2O");
    list.Aliases().Add("124-38-9", "CO2");
    list.Aliases().Add("141-43-5", "MEA");
    const std::string names[3] = {"7732-18-5", "124-38-9", "141-43-5"};
    const int types[3] = {0, 1, 0};
    list.AddSpecies(3, names, types);
    ASSERT_TRUE(list.Parse(AmineDefinitionTextOf("MEA")));
    ASSERT_TRUE(list.Prepare(true));
    EXPECT_EQ(list.SpeciesCount(), 8);
    EXPECT_EQ(list.IndexOf("CO2"), 1);
    EXPECT_EQ(list.IndexOf("124-38-9"), 1);
    // The alias look-up itself is exact; only the species names ignore case.
    EXPECT_EQ(list.IndexOf("co2"), -12321);
    // The text writes CO2 and MEA, yet the coefficients must land in columns 1 and 2, which hold
    // the CAS names.
    EXPECT_EQ(list.stoichiometry[0][1], -1.0);
    EXPECT_EQ(list.stoichiometry[0][2], -1.0);
    // The duplicate test of the parser is exact: lower-case names are new.
    EXPECT_TRUE(list.IsNewSpecies("h2o"));
    EXPECT_FALSE(list.IsNewSpecies("H2O"));
}

TEST(SpeciationReactionList, SecondTextWritesAgainstItsOwnComponents)
{
    SpeciationReactionList list;
    // A species entry has five words. A reaction takes one coefficient per component of its own
    // text and then four for ln K: here -1 1 is A = B, and 1 0 0 0 is a constant ln K of 1.
    ASSERT_TRUE(list.Parse(" Components A 0 S 0 0 B 0 H 0 0 q AddReaction -1 1 1 0 0 0 q"));
    ASSERT_TRUE(list.Parse(" Components B 0 H 0 0 C 1 C 0 0 q AddReaction -1 1 2 0 0 0 q"));
    ASSERT_TRUE(list.Prepare(true));
    ASSERT_EQ(list.SpeciesCount(), 3);
    ASSERT_EQ(list.ReactionCount(), 2);
    // ln K 2 (second text) first.
    EXPECT_EQ(list.stoichiometry[0][0], 0.0);
    // In its own text B comes first, but in the joined list A, B, C it is column 1. The
    // coefficients -1 1 therefore go to columns 1 and 2; placed by position they would fall on A
    // and B.
    EXPECT_EQ(list.stoichiometry[0][1], -1.0);
    EXPECT_EQ(list.stoichiometry[0][2], 1.0);
    EXPECT_EQ(list.stoichiometry[1][0], -1.0);
    EXPECT_EQ(list.stoichiometry[1][1], 1.0);
}

TEST(SpeciationReactionList, NullWordEndsTheText)
{
    SpeciationReactionList list;
    // B stands behind the word NULL, so a list of one species shows that reading stopped there,
    // and stopping counts as success.
    EXPECT_TRUE(list.Parse(" Components A 0 S 0 0 q NULL Components B 0 S 0 0 q"));
    EXPECT_EQ(list.SpeciesListSize(), 1);
}

struct RefusedText {
    const char* what;
    const char* text;
};

class RefusedTexts : public ::testing::TestWithParam<RefusedText> {};

TEST_P(RefusedTexts, AreRejectedWithoutAReaction)
{
    SpeciationReactionList list;
    EXPECT_FALSE(list.Parse(GetParam().text)) << GetParam().what;
    // A reaction that breaks off halfway must leave no record behind, even though its species were
    // read correctly.
    EXPECT_EQ(list.ReactionRecordCount(), 0);
}

// The first two cases carry the same five numbers. Two components need 2 + 4 = 6 and three need 3
// + 4 = 7, so both fall short.
INSTANTIATE_TEST_SUITE_P(
    SpeciationReactionList, RefusedTexts,
    ::testing::Values(RefusedText{"three ln K coefficients", " Components A 0 S 0 0 B 0 H 0 0 q AddReaction -1 1 1 2 3 q"},
                      RefusedText{"fewer coefficients than components",
                                  " Components A 0 S 0 0 B 0 H 0 0 C 0 H 0 0 q AddReaction -1 1 1 2 3 q"},
                      RefusedText{"text ends inside a reaction", " Components A 0 S 0 0 B 0 H 0 0 q AddReaction -1 1"},
                      RefusedText{"text ends inside a species entry", " Components A 0 S"},
                      RefusedText{"unknown type letter", " Components A 0 X 0 0 q"}));

TEST(SpeciationReactionList, DestroyClearsButKeepsTheAliases)
{
    SpeciationReactionList list;
    list.Aliases().Add("124-38-9", "CO2");
    ASSERT_TRUE(list.Parse(AmineDefinitionTextOf("MDEA")));
    ASSERT_TRUE(list.Prepare(true));
    list.Destroy();
    EXPECT_EQ(list.SpeciesListSize(), 0);
    EXPECT_EQ(list.ReactionRecordCount(), 0);
    EXPECT_EQ(list.Aliases().Count(), 1);
    ASSERT_TRUE(list.Parse(AmineDefinitionTextOf("MDEA")));
    ASSERT_TRUE(list.Prepare(true));
    // Two reactions and not four: nothing of the first fill is left to add to the second.
    EXPECT_EQ(list.ReactionCount(), 2);
}

TEST(AmineDefinitionTexts, EveryTextParsesAndPrepares)
{
    // Counts in the order of kAmineDefinitionTexts. A text added at the end without a count here
    // would be compared with 0.
    const int reactions[kAmineDefinitionTextCount] = {3, 3, 2, 3, 2, 3, 3, 2, 4};
    for (int k = 0; k < kAmineDefinitionTextCount; ++k) {
        // A new list for each text, since a second Parse on the same list adds to what is there.
        SpeciationReactionList list;
        ASSERT_TRUE(list.Parse(kAmineDefinitionTexts[k].text)) << kAmineDefinitionTexts[k].name;
        ASSERT_TRUE(list.Prepare(true));
        EXPECT_EQ(list.ReactionCount(), reactions[k]) << kAmineDefinitionTexts[k].name;
        // Every reaction conserves charge.
        for (int p = 0; p < list.ReactionCount(); ++p) {
            double charge = 0.0;
            // In the first MEA reaction, for example, HCO3- adds -1 and MEAH+ adds +1, while the
            // neutral H2O, CO2 and MEA add nothing.
            for (int j = 0; j < list.SpeciesCount(); ++j) charge += list.stoichiometry[p][j] * list.chargeTable[j];
            EXPECT_EQ(charge, 0.0) << kAmineDefinitionTexts[k].name << " reaction " << p;
        }
    }
    EXPECT_EQ(AmineDefinitionTextOf("XYZ"), nullptr);
}

}  // namespace
