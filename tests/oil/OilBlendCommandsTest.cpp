#include <gtest/gtest.h>

#include <string>

#include "foundation/CLocale.h"
#include "BlendOilFixture.h"

namespace {

struct Line {
    const char* command;
    std::string result;  // what resultText holds afterwards ("before": left as it was)
    std::string status;
    bool flag;
};

void RunLine(OilManager& m, const Line& line)
{
    m.resultText = "before";
    m.statusText = "earlier";
    EXPECT_EQ(m.InterpretCommand(line.command), line.flag) << line.command;
    EXPECT_EQ(m.resultText, line.result) << line.command;
    EXPECT_EQ(m.statusText, line.status) << line.command;
}

std::string Exception(const char* command) { return std::string("Exception found executing command ") + command; }

std::string Real14(double v) { return tov::CFormatExponent3(v, 14, 7); }

}  // namespace

TEST(OilBlendCommands, DirectBlendsAndTheirBookkeeping)
{
    BlendOilFixture f;
    f.Add("A", kLightTbp, 780.0);
    f.Add("W", kWideTbp, 850.0);
    f.Add("Uncut", kLightTbp, 780.0, "100", false);
    f.Add("NoFlow", kLightTbp, 780.0, "-12321");
    const Line lines[] = {
        {"Blend R O1 2 A Uncut", "You are trying to blend an assay that is not yet cut", "Error", false},
        {"Blend R O1 1 NoFlow", "You are trying to blend an assay that does not have a flow", "Error", false},
        {"Blend R O1 1 Missing", "Could not find assay named Missing", Exception("Blend R O1 1 Missing"), false},
        {"Blend R O1 2 A", "Invalid index for token vector", Exception("Blend R O1 2 A"), false},
        {"Blend R Nowhere 1 A", "Could not find oil named Nowhere", Exception("Blend R Nowhere 1 A"), false},
        {"BlendWithFlows R O1 1 A 50", "Invalid index for token vector", Exception("BlendWithFlows R O1 1 A 50"), false},
        // A flow type the flow derivation does not know.
        {"BlendWithFlows R O1 1 A 50 VOLUME", "Error BlendWithFlows (try/catch)", "Error", false},
        {"Blend RA O1 1 A", "before", "OK", true},
        {"BlendWithFlows RB O1 2 A W 30 70 STDVOLUME MASS", "before", "OK", true},
        {"GetAssayNamesUsedInBlend O1 RB", "A;W", "OK", true},
        {"GetAssayFlowsUsedInBlend O1 RB", Real14(30.0) + ";" + Real14(70.0), "OK", true},
        {"GetFlowBasisUsedInBlend O1 RB", "STDVOLUME;MASS", "OK", true},
        {"AssaysInBlendHaveChanged O1 RB", "NO", "OK", true},
        {"GetAssayNamesUsedInBlend O1 A", "", "OK", true},
        {"GetAssayNamesUsedInBlend O1 Missing", "Could not find assay named Missing",
         Exception("GetAssayNamesUsedInBlend O1 Missing"), false},
    };
    for (const Line& line : lines) RunLine(f.manager, line);
    // Every refused or failed blend left its result assay behind.
    EXPECT_EQ(f.manager.oils[0]->assays.size(), 4u + 4u);
    const KYRAssay& a = *f.oil->assays[static_cast<size_t>(f.Index("A"))];
    EXPECT_EQ(a.bulkValue[kBulkFlowValue], "30");
    EXPECT_EQ(a.bulkSpecified[kBulkFlowValue], "YES");  // as the fixture set it; the command leaves flags alone
    const KYRAssay& w = *f.oil->assays[static_cast<size_t>(f.Index("W"))];
    EXPECT_EQ(w.bulkValue[kBulkFlowType], "MASS");
    EXPECT_EQ(w.bulkSpecified[kBulkFlowType], "NO");
    KYRAssay& rb = *f.oil->assays[static_cast<size_t>(f.Index("RB"))];
    EXPECT_TRUE(rb.IamCut);
    rb.parentChanged = true;
    RunLine(f.manager, {"AssaysInBlendHaveChanged O1 RB", "YES", "OK", true});
}

TEST(OilBlendCommands, BlendStructureLookUps)
{
    BlendOilFixture f;
    f.Add("A", kLightTbp, 780.0);
    auto blend = std::make_unique<KYRBlend>(f.oil);
    blend->name = "B1";
    blend->assays.push_back(CopyAssay(*f.oil->assays[0]));
    blend->assays.back()->rangeOption = 2;
    f.oil->blends.push_back(std::move(blend));
    const Line lines[] = {
        {"GetNamesFromBlendColl O1 B1 Assays", "Invalid index for token vector",
         Exception("GetNamesFromBlendColl O1 B1 Assays"), false},
        {"GetNamesFromBlendColl O1 B1 Assays x", "A;", "OK", true},
        {"GetNamesFromBlendColl O1 B1 Blends x", "before", "OK", true},
        {"GetNamesFromBlendColl O1 B2 Assays x", "Could not find assay named B2",
         Exception("GetNamesFromBlendColl O1 B2 Assays x"), false},
        {"GetBlendActiveRangeSet O1 B1 A", "SingleRange", "OK", true},
        {"GetBlendActiveRangeSet O1 B1 Z", "Could not find assay named Z", Exception("GetBlendActiveRangeSet O1 B1 Z"),
         false},
        {"RemoveBlend O1 B1", "Deleted blend B1 from oil O1", "OK", true},
        {"RemoveBlend O1 B1", "Could not find assay named B1", Exception("RemoveBlend O1 B1"), false},
    };
    for (const Line& line : lines) RunLine(f.manager, line);
    EXPECT_TRUE(f.oil->blends.empty());
}
