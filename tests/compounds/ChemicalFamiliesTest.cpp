/*
 * Checks the chemical family and compound tables together with the look-ups over them. Callers
 * keep row numbers as family indexes, so the tests pin codes to exact positions, and reordering a
 * table breaks them. They also fix what the look-ups answer for an empty, unknown or out-of-range
 * input.
 */
#include "compounds/ChemicalFamilies.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(ChemicalFamiliesIndex, CodesAndHydrocarbonTest)
{
    // Index 87 answers the empty code and 88 a code that matches no row. Both "yy" and "AA " give
    // 88, so letter case and trailing blanks count.
    const struct {
        const char* code;
        int index;
        bool hydrocarbon;
    } cases[] = {
        {"AA", 0, false},    {"YY", 82, true},    {"TOV1", 83, false}, {"TOV2", 84, false},
        {"TOV3", 85, false}, {"OIL", 86, true},   {"AE", 2, true},     {"TR", 75, true},
        {"WH", 80, false},   {"XS", 79, false},   {"Unknown", 88, false}, {"", 87, false},
        {"yy", 88, false},   {"AA ", 88, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChemicalFamilyIndex(c.code), c.index) << c.code;
        EXPECT_EQ(IsHydrocarbonFamilyCode(ChemicalFamilyIndex(c.code)), c.hydrocarbon) << c.code;
    }
    EXPECT_FALSE(IsHydrocarbonFamilyCode(88));
    EXPECT_FALSE(IsHydrocarbonFamilyCode(-1));
    EXPECT_FALSE(IsHydrocarbonFamilyCode(87));
}

TEST(ChemicalFamiliesIndex, ExactlyTheListedFamiliesAreHydrocarbons)
{
    const std::set<int> listed = {2,  6,  8,  11, 13, 14, 17, 19, 20, 21, 25, 28,
                                  32, 40, 41, 42, 45, 51, 60, 62, 75, 82, 86};
    // The range runs past both ends of the listed indexes, so -2, -1 and 87 to 89 must come out
    // false as well.
    for (int i = -2; i < 90; ++i) EXPECT_EQ(IsHydrocarbonFamilyCode(i), listed.count(i) == 1) << i;
}

TEST(ChemicalFamiliesIndex, TestByCodeCountsNormalAlkanes)
{
    EXPECT_FALSE(ChemicalFamilyTestByCode(""));
    // "AA" has index 0, which IsHydrocarbonFamilyCode rejects, yet the test by code accepts it.
    // The two functions are therefore not interchangeable.
    EXPECT_TRUE(ChemicalFamilyTestByCode("AA"));
    EXPECT_TRUE(ChemicalFamilyTestByCode("MA"));
    EXPECT_TRUE(ChemicalFamilyTestByCode("OIL"));
    EXPECT_FALSE(ChemicalFamilyTestByCode("AL"));
    EXPECT_FALSE(ChemicalFamilyTestByCode("TOV1"));
    EXPECT_FALSE(ChemicalFamilyTestByCode("Unknown"));
}

TEST(ChemicalFamiliesTables, FamilyRows)
{
    std::set<std::string> codes;
    for (int i = 0; i < kChemicalFamilyCount; ++i) {
        codes.insert(ChemicalFamilyCodes[i]);
        // Looking up a row's own code must lead back to that row, which a repeated code would
        // prevent for one of its rows.
        EXPECT_EQ(ChemicalFamilyIndex(ChemicalFamilyCodes[i]), i);
    }
    EXPECT_EQ(codes.size(), static_cast<size_t>(kChemicalFamilyCount));
    EXPECT_STREQ(ChemicalFamilyNames[0], "n-Alkanes");
    EXPECT_STREQ(ChemicalFamilyNames[82], "Alkynes");
    EXPECT_STREQ(ChemicalFamilyNames[85], "Soluble Solid - always condensed but participates in VLE");
    EXPECT_STREQ(ChemicalFamilyName(86), "Undefined Petroleum Fraction");
    EXPECT_STREQ(ChemicalFamilyCode(83), "TOV1");
    // Indexes outside the table give an empty string rather than null, so the result can be
    // compared or printed directly.
    EXPECT_STREQ(ChemicalFamilyCode(87), "");
    EXPECT_STREQ(ChemicalFamilyName(-1), "");
}

TEST(ChemicalFamiliesTables, SpecialCompoundRows)
{
    EXPECT_STREQ(SpecialCompoundTable[0], "7732-18-5");
    EXPECT_STREQ(SpecialCompoundTable[4], "124-38-9");
    EXPECT_STREQ(SpecialCompoundTable[29], "57-13-6");
    EXPECT_STREQ(SpecialCompoundTable[34], "KYR-34");
    // Row 35 is the last one filled: 36 and -1 both give the empty string.
    EXPECT_STREQ(SpecialCompoundCas(35), "7664-39-3");
    EXPECT_STREQ(SpecialCompoundCas(36), "");
    EXPECT_STREQ(SpecialCompoundCas(-1), "");
}

TEST(ChemicalFamiliesTables, CasCompoundRows)
{
    EXPECT_STREQ(CasCompoundNameTable[0].cas, "74-82-8");
    EXPECT_STREQ(CasCompoundNameTable[4].cas, "115-07-1");
    EXPECT_STREQ(CasCompoundNameTable[62].cas, "104-51-8");
    EXPECT_STREQ(CasCompoundNameTable[62].name, "Butyl Benzene");
    EXPECT_EQ(CasCompoundNameIndex("115-07-1"), 4);
    EXPECT_EQ(CasCompoundNameIndex("104-51-8"), 62);
    // Row 54 carries dashes like a compound's CAS number, so it can match.
    EXPECT_EQ(CasCompoundNameIndex("1678-82-6"), 54);
    // The search compares the text as written, so the number of row 54 without its dashes finds
    // nothing.
    EXPECT_EQ(CasCompoundNameIndex("1678826"), -1);
    // This number is row 0 of SpecialCompoundTable, but the name look-up does not consult that
    // table.
    EXPECT_EQ(CasCompoundNameIndex("7732-18-5"), -1);
    // Rows are distinct, so the first match is the only one.
    std::set<std::string> cas;
    for (const auto& row : CasCompoundNameTable) cas.insert(row.cas);
    EXPECT_EQ(cas.size(), static_cast<size_t>(kCasCompoundNameCount));
}
