// Blend members (copies of an oil's assays), the oil and text look-ups,
// the cut owner stamp and the light-compound name lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oil/KYROilNode.h"
#include "oil/OilText.h"
#include "oil/AssayCutsFixture.h"
#include "oil/OilTestSupport.h"

namespace {

// Adds an assay with just enough bulk data for flows to be converted: 200 for MW and 800 for LD60.
// The returned reference survives later additions, because the list holds pointers and only those
// move when it grows.
KYRAssay& AddAssay(KYROilNode& oil, const std::string& name)
{
    oil.assays.push_back(std::make_unique<KYRAssay>(&oil, false));
    KYRAssay& a = *oil.assays.back();
    a.SetBulk(kBulkName, name);
    a.SetBulk(FindAssayBulkIndex("MW"), "200");
    a.SetBulk(FindAssayBulkIndex("LD60"), "800");
    return a;
}

TEST(KYRBlendMembers, AddingAnAssayTwiceMakesTwoIndependentCopies)
{
    KYROilNode oil;
    AddAssay(oil, "A1");
    AddAssay(oil, "A2");
    KYRBlend blend(&oil);
    EXPECT_EQ(blend.AddMember("A1"), 0);
    EXPECT_EQ(blend.AddMember("A1"), 0);
    // The same name may be added again and each call appends a copy, so A2 lands at index 2 behind
    // both copies of A1. An unknown name gives -1 and adds nothing.
    EXPECT_EQ(blend.AddMember("A2"), 0);
    EXPECT_EQ(blend.AddMember("Missing"), -1);
    ASSERT_EQ(blend.assays.size(), 3u);
    EXPECT_EQ(blend.FindMember("A1"), 0);
    EXPECT_EQ(blend.FindMember("A2"), 2);
    EXPECT_EQ(blend.FindMember("Missing"), -1);
    for (const auto& member : blend.assays) {
        EXPECT_TRUE(member->DoIBelongToABlend);
        EXPECT_EQ(member->oil, &oil);
    }
    EXPECT_FALSE(oil.assays[0]->DoIBelongToABlend);
    // The change to the first copy must reach neither the second copy nor the assay in the oil,
    // which would happen if they shared their bulk values.
    blend.assays[0]->SetBulk(FindAssayBulkIndex("LD60"), "900");
    EXPECT_EQ(blend.assays[1]->bulkValue[FindAssayBulkIndex("LD60")], "800");
    EXPECT_EQ(oil.assays[0]->bulkValue[FindAssayBulkIndex("LD60")], "800");
    EXPECT_NE(blend.assays[0].get(), oil.assays[0].get());
}

TEST(KYRBlendMembers, RemoveMemberTakesTheFirstOfThatName)
{
    KYROilNode oil;
    AddAssay(oil, "A1");
    AddAssay(oil, "A2");
    KYRBlend blend(&oil);
    blend.AddMember("A1");
    blend.AddMember("A2");
    blend.AddMember("A1");
    // Marks the later A1 with 900, since the name alone could not tell which of the two was
    // removed.
    blend.assays[2]->SetBulk(FindAssayBulkIndex("LD60"), "900");
    EXPECT_EQ(blend.RemoveMember("A1"), 0);
    ASSERT_EQ(blend.assays.size(), 2u);
    EXPECT_EQ(blend.assays[0]->Name(), "A2");
    // The remaining members move up and keep their order, so the marked A1 goes from index 2 to
    // index 1.
    EXPECT_EQ(blend.assays[1]->bulkValue[FindAssayBulkIndex("LD60")], "900");
    EXPECT_EQ(blend.RemoveMember("Missing"), -1);
    EXPECT_EQ(blend.assays.size(), 2u);
    EXPECT_EQ(oil.assays.size(), 2u);
}

TEST(KYRBlendMembers, SetMemberFlowSetsTheTextsThenTheFlows)
{
    struct Case {
        const char* value;
        const char* type;
        const char* refusal;
        double mass, mole, volume;
    };
    // One flow gives the other two through MW 200 and LD60 800. A mass of 10 is 10 / 200 = 0.05
    // moles and 10 / 800 = 0.0125 volume; 4 by volume is 4 * 800 = 3200 mass and 3200 / 200 = 16
    // moles.
    const Case cases[] = {
        {"10", "MASS", "", 10.0, 0.05, 0.0125},
        {"2", "MOLE", "", 400.0, 2.0, 0.5},
        {"4", "STDVOLUME", "", 3200.0, 16.0, 4.0},
        {"-1", "MASS", "Invalid Flow Value in  KYRAssay::FixUpFlows()", 0, 0, 0},
        {"5", "WEIGHT", "Undefined flow type in KYRAssay::FixUpFlows()", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.type);
        KYROilNode oil;
        AddAssay(oil, "A1");
        KYRBlend blend(&oil);
        blend.AddMember("A1");
        KYRAssay& member = *blend.assays[0];
        // A bad value or type is raised as an exception and not returned as a code, so the inner
        // check for 0 counts only in the accepted cases. For those the refusal text is empty.
        const std::string refusal = RefusalOf([&] { EXPECT_EQ(blend.SetMemberFlow("A1", c.value, c.type), 0); });
        EXPECT_EQ(refusal, c.refusal);
        // The texts are set whether or not the flows could follow.
        EXPECT_EQ(member.bulkValue[kBulkFlowValue], c.value);
        EXPECT_EQ(member.bulkValue[kBulkFlowType], c.type);
        EXPECT_EQ(member.bulkSpecified[kBulkFlowValue], "YES");
        // After a refusal only the texts are checked, not the three flows.
        if (*c.refusal != '\0') continue;
        EXPECT_NEAR(member.massFlow, c.mass, 1e-9 * c.mass);
        EXPECT_NEAR(member.moleFlow, c.mole, 1e-9 * c.mole);
        EXPECT_NEAR(member.volumeFlow, c.volume, 1e-9 * c.volume);
        // The flow belongs to the member. The oil's assay keeps -12321, its value for a flow not
        // given.
        EXPECT_EQ(oil.assays[0]->bulkValue[kBulkFlowValue], "-12321");
    }
    KYROilNode oil;
    KYRBlend blend(&oil);
    // An unknown member is the one failure reported by -1 and not by an exception.
    EXPECT_EQ(blend.SetMemberFlow("A1", "1", "MASS"), -1);
}

TEST(KYRBlendMembers, DestroyingABlendTakesItsResultAssayOutOfTheOil)
{
    // Two assays carry the blend's name, which shows that the destructor removes one by name, the
    // first, and leaves the second.
    KYROilNode oil;
    AddAssay(oil, "A1");
    AddAssay(oil, "Mix");
    AddAssay(oil, "A2");
    AddAssay(oil, "Mix");
    {
        auto blend = std::make_unique<KYRBlend>(&oil);
        blend->name = "Mix";
        blend->AddMember("A1");
        oil.blends.push_back(std::move(blend));
    }
    // The blend has to be destroyed while its oil is alive, because its destructor changes the
    // oil's list of assays.
    oil.blends.clear();
    ASSERT_EQ(oil.assays.size(), 3u);
    EXPECT_EQ(oil.assays[0]->Name(), "A1");
    EXPECT_EQ(oil.assays[1]->Name(), "A2");
    EXPECT_EQ(oil.assays[2]->Name(), "Mix");
}

// A blend's destructor reaches into its oil's assays. When the oil itself goes, that list must
// therefore still be usable at the moment its blends are destroyed.
TEST(KYRBlendMembers, AnOilWithBlendsAndTheirResultsIsDestroyedCleanly)
{
    auto oil = std::make_unique<KYROilNode>();
    AddAssay(*oil, "A1");
    AddAssay(*oil, "Mix");
    auto blend = std::make_unique<KYRBlend>(oil.get());
    blend->name = "Mix";
    blend->AddMember("A1");
    oil->blends.push_back(std::move(blend));
    oil.reset();
    SUCCEED();
}

TEST(KYROilNodeLookUps, FindAssayIndexGivesTheFirstExactName)
{
    KYROilNode oil;
    AddAssay(oil, "A1");
    AddAssay(oil, "a1");
    AddAssay(oil, "A1");
    EXPECT_EQ(oil.FindAssayIndex("A1"), 0);
    // Case matters, a part of a name does not count, and of two equal names the earlier one is
    // found.
    EXPECT_EQ(oil.FindAssayIndex("a1"), 1);
    EXPECT_EQ(oil.FindAssayIndex("A"), -1);
}

TEST(KYRAssayCutsOwner, WritesAtTheFirstCutsPositionInEveryCut)
{
    KYRAssay assay(nullptr, false);
    assay.SetCutsOwner("Crude1.A1");  // no cuts: nothing happens
    for (int i = 0; i < 3; ++i) assay.cuts.push_back(std::make_unique<KYROilCut>());
    assay.cuts[0]->stringProperties = {{"Family", "OIL"}, {"Owner", "old"}};
    assay.cuts[1]->stringProperties = {{"Owner", "old"}, {"Family", "OIL"}};
    assay.cuts[2]->stringProperties = {{"Family", "OIL"}};
    // The position of "Owner" is looked up in the first cut only, here 1, and the value is written
    // at that position in every cut without a look at the name there. In the second cut this
    // overwrites "Family" and leaves its "Owner" old; the third has no position 1 and is left
    // alone. The cuts must hold their properties in the same order for the stamp to land right.
    assay.SetCutsOwner("Crude1.A1");
    EXPECT_EQ(assay.cuts[0]->stringProperties[1].second, "Crude1.A1");
    EXPECT_EQ(assay.cuts[1]->stringProperties[1].second, "Crude1.A1");
    EXPECT_EQ(assay.cuts[1]->stringProperties[0].second, "old");
    ASSERT_EQ(assay.cuts[2]->stringProperties.size(), 1u);
    EXPECT_EQ(assay.cuts[2]->stringProperties[0].second, "OIL");

    // When the first cut has no "Owner" there is no position to write to, so the other cuts keep
    // what they had even if they do have one.
    assay.cuts[0]->stringProperties = {{"Family", "OIL"}};
    assay.SetCutsOwner("Crude1.B");
    EXPECT_EQ(assay.cuts[1]->stringProperties[1].second, "Crude1.A1");
}

TEST(LightCompoundTable, NamesOfAFamilyAreComparedExactly)
{
    std::vector<LightEndsLibraryRecord> table;
    // The name in the first column is what gets listed, the family in the last column is what
    // selects it. The families alternate, so the filter has to pass over rows in between.
    AddLightEndsTableRow(table, "METHANE", "111.6", "16.04", "300", "PARAFFIN");
    AddLightEndsTableRow(table, "BENZENE", "353.2", "78.11", "884", "AROMATIC");
    AddLightEndsTableRow(table, "ETHANE", "184.6", "30.07", "356", "PARAFFIN");
    AddLightEndsTableRow(table, "TOLUENE", "383.8", "92.14", "871", "AROMATIC");
    const struct {
        const char* family;
        const char* names;
    } cases[] = {
        {"ALL", "METHANE;BENZENE;ETHANE;TOLUENE"},
        {"PARAFFIN", "METHANE;ETHANE;"},  // the last row is not of the family
        {"AROMATIC", "BENZENE;TOLUENE"},
        {"paraffin", ""},
        {"all", ""},
    };
    // A separator follows each name unless it stands in the table's last row, so a family that
    // does not include that row ends in ";". Both "ALL" and the family words are case-sensitive,
    // and no match gives an empty text.
    for (const auto& c : cases) EXPECT_EQ(LightCompoundNames(table, c.family), c.names) << c.family;
    DestroyLightCompoundTable(table);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(LightCompoundNames(table, "ALL"), "");
}

TEST(LightCompoundTable, BuiltInTableListsEveryRow)
{
    std::vector<LightEndsLibraryRecord> table;
    BuildLightEndsTable(table);
    const std::string all = LightCompoundNames(table, "ALL");
    // Names joined by ";" have one separator fewer than names. With "ALL" the last row is always
    // listed, so nothing trails.
    EXPECT_EQ(CountOccurrences(all, ";") + 1, table.size());
    EXPECT_NE(all.back(), ';');
}

TEST(FindTextIndex, FirstEqualTextOrMinusOne)
{
    const std::vector<std::string> texts = {"A", "B", "A", ""};
    EXPECT_EQ(FindTextIndex(texts, "A"), 0);
    EXPECT_EQ(FindTextIndex(texts, "B"), 1);
    // An empty text is searched for like any other and is found at 3; it does not stand for "not
    // found".
    EXPECT_EQ(FindTextIndex(texts, ""), 3);
    EXPECT_EQ(FindTextIndex(texts, "a"), -1);
    EXPECT_EQ(FindTextIndex({}, "A"), -1);
}

}  // namespace
