/*
 * Drives an oil manager with text commands that blend assays directly, or keep named blends in an
 * oil and calculate them later. Each test fills a fixture with assays, then feeds a table of
 * command lines through one helper that compares the return flag, result text and status text. The
 * lines of a table share one manager and run in order, so later rows rely on what earlier ones
 * added, changed or removed. After the table, the tests read the oil's assays and blends directly
 * to check what the commands left behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/CLocale.h"
#include "BlendOilFixture.h"

namespace {

// One command and the three things it must produce. The flag and the status are separate: a
// command can report "Error" and still return true, so both are spelled out in each row.
struct Line {
    const char* command;
    std::string result;  // what resultText holds afterwards ("before": left as it was)
    std::string status;
    bool flag;
};

// Both texts are primed before the command runs. An expected result of "before" therefore proves
// the command wrote no result, and since no row expects "earlier", each command must write its
// status. The command is streamed into every check so that a failure inside a table names its row.
void RunLine(OilManager& m, const Line& line)
{
    m.resultText = "before";
    m.statusText = "earlier";
    EXPECT_EQ(m.InterpretCommand(line.command), line.flag) << line.command;
    EXPECT_EQ(m.resultText, line.result) << line.command;
    EXPECT_EQ(m.statusText, line.status) << line.command;
}

// Status text of a command that ended in an exception; it repeats the whole command line, so the
// argument must match the row's command exactly.
std::string Exception(const char* command) { return std::string("Exception found executing command ") + command; }

// Flows come back as formatted numbers, not as the words typed in, so the expected text is built
// with the same formatter instead of being written out by hand.
std::string Real14(double v) { return tov::CFormatExponent3(v, 14, 7); }

}  // namespace

TEST(OilBlendCommands, DirectBlendsAndTheirBookkeeping)
{
    BlendOilFixture f;
    f.Add("A", kLightTbp, 780.0);
    f.Add("W", kWideTbp, 850.0);
    // The last argument leaves this assay uncut, which the first row needs in order to be refused.
    f.Add("Uncut", kLightTbp, 780.0, "100", false);
    // A flow of -12321 counts as no flow at all, as the second row shows.
    f.Add("NoFlow", kLightTbp, 780.0, "-12321");
    // The words are result name, oil, count, then that many assay names; BlendWithFlows adds as
    // many flows and then as many flow types. For RB the count 2 gives A W, 30 70, STDVOLUME MASS,
    // so W gets 70 as MASS. Unlike AddBlend, a count larger than the words there are makes the
    // command fail.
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
    // BlendWithFlows writes its flows into the oil's own assays: A now holds the 30 given for RB.
    // SetFlowInBlend differs, as it changes only the blend's copy.
    EXPECT_EQ(a.bulkValue[kBulkFlowValue], "30");
    EXPECT_EQ(a.bulkSpecified[kBulkFlowValue], "YES");  // as the fixture set it; the command leaves flags alone
    const KYRAssay& w = *f.oil->assays[static_cast<size_t>(f.Index("W"))];
    EXPECT_EQ(w.bulkValue[kBulkFlowType], "MASS");
    // The flow type was changed to MASS, yet its specified flag still reads "NO", so value and
    // flag must not be assumed to move together.
    EXPECT_EQ(w.bulkSpecified[kBulkFlowType], "NO");
    KYRAssay& rb = *f.oil->assays[static_cast<size_t>(f.Index("RB"))];
    EXPECT_TRUE(rb.IamCut);
    // The flag is set by hand on the result assay; the same query that answered "NO" in the table
    // must now answer "YES".
    rb.parentChanged = true;
    RunLine(f.manager, {"AssaysInBlendHaveChanged O1 RB", "YES", "OK", true});
}

TEST(OilBlendCommands, BlendStructureLookUps)
{
    BlendOilFixture f;
    f.Add("A", kLightTbp, 780.0);
    // The blend is assembled by hand, without AddBlend, so the look-ups are tested apart from the
    // command that normally builds blends.
    auto blend = std::make_unique<KYRBlend>(f.oil);
    blend->name = "B1";
    blend->assays.push_back(CopyAssay(*f.oil->assays[0]));
    // Range option 2 is what GetBlendActiveRangeSet must translate to "SingleRange" below.
    blend->assays.back()->rangeOption = 2;
    f.oil->blends.push_back(std::move(blend));
    // GetNamesFromBlendColl needs a word after the collection name, hence the "x"; without it the
    // command fails on a token index. An unknown collection gives "Error" but still returns true.
    // A missing blend is reported with the wording for a missing assay. RemoveBlend stands last
    // and runs twice: the first call deletes B1, so the second cannot find it.
    const Line lines[] = {
        {"GetNamesFromBlendColl O1 B1 Assays", "Invalid index for token vector",
         Exception("GetNamesFromBlendColl O1 B1 Assays"), false},
        {"GetNamesFromBlendColl O1 B1 Assays x", "A;", "OK", true},
        {"GetNamesFromBlendColl O1 B1 Blends x", "Unknown collection Blends in GetNamesFromBlendColl", "Error", true},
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

TEST(OilBlendCommands, BlendStructuresAndTheirMembers)
{
    BlendOilFixture f;
    f.Add("A", kLightTbp, 780.0);
    // An unknown assay does not stop AddBlend: B1 is added with A alone, and only the status shows
    // that X was skipped. B1 then gains a second A and loses one, going from 1 member to 2 and
    // back to 1. The count 2147483648 is one more than a 32-bit signed integer holds, and is
    // refused by the ceiling. B4 is refused three times before a count of 0 adds it.
    const Line lines[] = {
        {"AddBlend O1 B1 2 A X", "Added Blend B1 to Oil O1 using assays: A ", "Error", true},
        {"AddBlend O1 B0 0", "Added Blend B0 to Oil O1 using assays: ", "OK", true},
        // A count beyond the words reads the words there are; a count that
        // is not whole and not negative adds no blend.
        {"AddBlend O1 B3 3 A", "Added Blend B3 to Oil O1 using assays: A ", "OK", true},
        {"AddBlend O1 B4 -2 A", "count -2 must not be negative", Exception("AddBlend O1 B4 -2 A"), false},
        {"AddBlend O1 B4 nan A", "count nan must be a whole number", Exception("AddBlend O1 B4 nan A"), false},
        {"AddBlend O1 B4 2147483648 A", "count 2147483648 is above the ceiling 1000000",
         Exception("AddBlend O1 B4 2147483648 A"), false},
        {"AddBlend O1 B4 0", "Added Blend B4 to Oil O1 using assays: ", "OK", true},
        {"AddBlend O1 B5", "Invalid index for token vector", Exception("AddBlend O1 B5"), false},
        {"AddAssayToBlend O1 B1 X", "Failed addind Assay X to Blend B1 from Oil O1", "Error", true},
        {"AddAssayToBlend O1 B1 A", "Added Assay A to Blend B1 from Oil O1", "OK", true},
        {"AddAssayToBlend O1 B9 A", "Could not find assay named B9", Exception("AddAssayToBlend O1 B9 A"), false},
        {"RemoveAssayFromBlend O1 B1 X", "Failed deleting Assay X to Blend B1 from Oil O1", "Error", true},
        {"RemoveAssayFromBlend O1 B1 A", "Deleted Assay A to Blend B1 from Oil O1", "OK", true},
        {"SetFlowInBlend O1 B1 A 40 MASS", "Set Flow in Assay A to 40 in MASS", "OK", true},
        {"SetFlowInBlend O1 B1 Z 40 MASS", "Failed setting flow in Assay Z to 40 in MASS", "Error", true},
        {"SetFlowInBlend O1 B1 A 40 VOLUME", "Undefined flow type in KYRAssay::FixUpFlows()",
         Exception("SetFlowInBlend O1 B1 A 40 VOLUME"), false},
        {"GetNamesFromBlendColl O1 B1 Assays x", "A;", "OK", true},
    };
    for (const Line& line : lines) RunLine(f.manager, line);
    ASSERT_EQ(f.oil->blends.size(), 4u);  // B5 failed before it was added
    // Blends stay in the order they were added, so B0 follows B1.
    const char* names[] = {"B1", "B0", "B3", "B4"};
    // B3 asked for three assays but named one, so it has one member; B0 and B4 were added with a
    // count of 0.
    const size_t members[] = {1, 0, 1, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(f.oil->blends[i]->name, names[i]);
        EXPECT_EQ(f.oil->blends[i]->assays.size(), members[i]) << names[i];
    }
    // The member is a copy: its flow is its own.
    const KYRAssay& member = *f.oil->blends[0]->assays[0];
    EXPECT_TRUE(member.DoIBelongToABlend);
    EXPECT_EQ(member.bulkValue[kBulkFlowValue], "40");
    EXPECT_EQ(f.oil->assays[0]->bulkValue[kBulkFlowValue], "100");
}

TEST(OilBlendCommands, CalculateBlendReadsItsOptionsAndOverrides)
{
    BlendOilFixture f;
    f.Add("A", kLightTbp, 780.0);
    f.Add("W", kWideTbp, 850.0);
    f.Add("NoFlow", kLightTbp, 780.0, "-12321");
    // B1 can be calculated, while B2 holds a member without a flow so that its calculation must
    // fail.
    for (const char* line : {"AddBlend O1 B1 2 A W", "AddBlend O1 B2 2 A NoFlow"}) f.manager.InterpretCommand(line);
    // After the blend name come a range set keyword, a range set name, a count and key-value
    // pairs. A blend that cannot be calculated still returns true here, with "Error" as its
    // status, whereas the direct Blend command returns false for the same reason.
    const Line lines[] = {
        {"CalculateBlend O1 B1", "Blend operation for B1 successful ", "OK", true},
        {"CalculateBlend O1 B2", "Failed blend operation for B2 You are trying to blend an assay that does not have a flow",
         "Error", true},
        {"CalculateBlend O1 B1 USERANGESET Nope", "Could not find range set named Nope",
         Exception("CalculateBlend O1 B1 USERANGESET Nope"), false},
        {"CalculateBlend O1 B9", "Could not find assay named B9", Exception("CalculateBlend O1 B9"), false},
        // The count reaches beyond the words: the one entry there is applies.
        {"CalculateBlend O1 B1 USERANGESET SingleRange 2 LD60 830", "Blend operation for B1 successful ", "OK", true},
    };
    for (const Line& line : lines) RunLine(f.manager, line);
    // The calculated result is an ordinary assay of the oil, stored under the blend's name. This
    // one comes from the table's last row, the only one with an override.
    const KYRAssay& r = *f.oil->assays[static_cast<size_t>(f.Index("B1"))];
    EXPECT_EQ(r.bulkValue[kBulkLD60], "830");
    EXPECT_EQ(r.bulkValue[kBulkHypoPhysProps], "RANGEBASED");
    EXPECT_EQ(r.rangeOption, f.manager.FindRangeSet(0, "SingleRange"));
    // Parents are listed in the order in which the blend was given its members.
    EXPECT_EQ(r.parentAssays, (std::vector<std::string>{"A", "W"}));
    // A word that is no keyword and a missing value pass no override.
    for (const char* line : {"CalculateBlend O1 B1 x -12321 1 NOTAKEY 3", "CalculateBlend O1 B1 x -12321 1 LD60"}) {
        // "x" and -12321 fill the keyword and range set positions, so the count is still read from
        // its place.
        RunLine(f.manager, {line, "Blend operation for B1 successful ", "OK", true});
        // B1 is looked up again after each run, and the 830 of the earlier calculation must be
        // gone: a new calculation does not inherit old overrides.
        EXPECT_NE(f.oil->assays[static_cast<size_t>(f.Index("B1"))]->bulkValue[kBulkLD60], "830") << line;
    }
    // A negative count is refused before the blend is calculated.
    const char* refused = "CalculateBlend O1 B1 x -12321 -3 LD60 830";
    // The same string serves as command and as expected exception text, so the two cannot drift
    // apart.
    RunLine(f.manager, {refused, "count -3 must not be negative", Exception(refused), false});
    EXPECT_NE(f.oil->assays[static_cast<size_t>(f.Index("B1"))]->bulkValue[kBulkLD60], "830");
}
