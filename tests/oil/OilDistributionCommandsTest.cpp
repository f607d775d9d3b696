/*
 * Checks the text commands that create, edit, query and delete the distributions of an assay,
 * comparing return flag, result and status word for word. Two tests feed tables of command lines
 * to one manager each, so a row depends on the state the rows above it left behind. The blend test
 * also plants objects straight into the manager's oil. The last test cuts an assay, then stores,
 * deletes and recalls the oil and puts the same questions again, so the first answers must be
 * collected before the delete.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CLocale.h"

#include "oil/OilCommandSteps.h"
#include "oil/OilManager.h"

namespace {

// Two distributions named Pour are created on purpose. Edits and queries reach the first one; once
// it is renamed to Cloud, the name Pour finds the second, at index 1. Moving a row across the
// rename or the delete changes which object it talks to.
TEST(OilDistributionCommands, CreateEditReadAndDelete)
{
    OilManager m;
    // Bad input is answered in three ways, and the rows pin down which command uses which. A
    // thrown error gives false, with the command line repeated in the status; DeleteDistribution
    // of a missing name gives true with status Error; GetDistributionData of a missing name gives
    // true, OK and an empty text. Point indexes out of range change nothing: EditPoint 2 on two
    // points and DeletePoint -1 both report success. The last word of GetNamesFromAssayColl is
    // case sensitive: All lists everything, while all matches only Cloud, whose special
    // instruction was set to that word.
    const OilCommandStep steps[] = {
        {"AddOil O1", true, "Added Oil O1", "OK"},
        {"AddAssay O1 A1", true, "Added Assay A1 to Oil O1", "OK"},
        {"AddLightEnds O1 A1 PROPANE 0.5", true, "Added Light Ends Point to (O1,A1)", "OK"},
        {"GetNameFromAssayColl O1 A1 x Distributions 0", true, "", "Error"},
        {"GetNamesFromAssayColl O1 A1 x Distributions All", true, "", "OK"},
        {"GetDistributionBasisOptions", true, "VOLUME;MASS;MOLE;VOLUMEPCT;MASSPCT;MOLEPCT", "OK"},
        {"GetDistributionMixRuleBasisOptions", true, "VOLUME;MASS;MOLE;VOLUMEFLOW;MASSFLOW;MOLEFLOW", "OK"},
        {"GetDistributionMixRuleOptions", true, "MIX1;MIX2;MIX3;MIX4;MIX5", "OK"},
        {"CreateDistribution O1 A1 Pour", true, "Created Distribution Pour", "OK"},
        {"CreateDistribution O1 A1 Pour", true, "Created Distribution Pour", "OK"},
        {"GetDistributionScalarParameters O1 A1 Pour", true,
         "Pour;O1;A1;VOLUMEPCT;VOLUME;;MIX1;;;;-12321;-12321;-1.23210e+004;1.00000e+000;1.00000e+000;2.98150e+002;0;Yes;",
         "OK"},
        {"GetValueFromDistribution O1 A1 Pour BulkSpec", true, "0", "OK"},
        {"EditDistribution O1 A1 Pour BulkValue 250", true, "Edited Distribution Pour", "OK"},
        {"GetValueFromDistribution O1 A1 Pour BulkSpec", true, "1", "OK"},
        {"GetValueFromDistribution O1 A1 Pour BulkValue", true, "2.5000000e+002", "OK"},
        {"GetValueFromDistribution O1 A1 Pour Colour", true, "", "Error"},
        {"EditDistribution O1 A1 Pour Colour red", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour Process No", true, "Edited Distribution Pour", "OK"},
        {"GetValueFromDistribution O1 A1 Pour Process", true, "No", "OK"},
        {"EditDistribution O1 A1 Pour Process no", true, "Edited Distribution Pour", "OK"},
        {"GetValueFromDistribution O1 A1 Pour Process", true, "Yes", "OK"},
        {"EditDistribution O1 A1 Pour Type MIX3", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour e2 0.5", true, "Edited Distribution Pour", "OK"},
        // A word that is no finite number changes nothing.
        {"EditDistribution O1 A1 Pour e2 0.5x", false, "value 0.5x is not a number",
         "Exception found executing command EditDistribution O1 A1 Pour e2 0.5x"},
        {"EditDistribution O1 A1 Pour AddPoint nan 1", false, "value nan must be a finite number",
         "Exception found executing command EditDistribution O1 A1 Pour AddPoint nan 1"},
        {"EditDistribution O1 A1 Pour DeletePoint 1.5", false, "index 1.5 must be a whole number",
         "Exception found executing command EditDistribution O1 A1 Pour DeletePoint 1.5"},
        {"EditDistribution O1 A1 Pour Dimension K", true, "Edited Distribution Pour", "OK"},
        {"GetValueFromDistribution O1 A1 Pour e2", true, "5.0000000e-001", "OK"},
        {"GetValueFromDistribution O1 A1 Pour Type", true, "MIX3", "OK"},
        {"GetValueFromDistribution O1 A1 Pour T", true, "2.9815000e+002", "OK"},
        {"EditDistribution O1 A1 Pour AddPoint 0 1", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour AddPoint 50 2", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour AddPoint 100", false, "Invalid index for token vector",
         "Exception found executing command EditDistribution O1 A1 Pour AddPoint 100"},
        {"EditDistribution O1 A1 Pour EditPoint 1 100 3", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour EditPoint 2 7 7", true, "Edited Distribution Pour", "OK"},
        {"GetDistributionData O1 A1 Pour", true, "0.00000e+000;1.00000e+000;1.00000e+002;3.00000e+000", "OK"},
        {"EditDistribution O1 A1 Pour DeletePoint -1", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour DeletePoint 0", true, "Edited Distribution Pour", "OK"},
        {"GetDistributionData O1 A1 Pour", true, "1.00000e+002;3.00000e+000", "OK"},
        {"EditDistribution O1 A1 Pour EditPureComponentData 0 42", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour EditPureComponentData 1 43", true, "Edited Distribution Pour", "OK"},
        {"GetDistributionCmpTable O1 A1 Pour", true, "PROPANE;4.20000e+001", "OK"},
        {"GetDistributionPseudoTable O1 A1 Pour", true, "", "OK"},
        {"GetDistributionData O1 A1 Missing", true, "", "OK"},
        {"GetDistributionCurve O1 A1 Pour", true, "", "OK"},
        {"GetDistributionCurve O9 A1 Pour", true, "Error in GetDistributionCurve", "Error"},
        {"GetDistributionScalarParameters O1 A1 Missing", true, "", "OK"},
        {"GetDistributionScalarParameters O1 A1 Pour NoBlend", true,
         "Invalid blend name in GetDistributionScalarParameters", "OK"},
        {"GetDistributionScalarParameters O1 A1 Pour -12321", true,
         "Pour;O1;A1;VOLUMEPCT;VOLUME;;MIX3;K;;;-12321;-12321;2.50000e+002;1.00000e+000;5.00000e-001;2.98150e+002;1;Yes;",
         "OK"},
        {"EditDistribution O1 A1 Pour Name Cloud", true, "Edited Distribution Cloud", "OK"},
        {"EditDistribution O1 A1 Cloud SpecialInstruction all", true, "Edited Distribution Cloud", "OK"},
        {"GetNamesFromAssayColl O1 A1 x Distributions All", true, "Cloud;Pour;", "OK"},
        {"GetNamesFromAssayColl O1 A1 x Distributions all", true, "Cloud;", "OK"},
        {"GetNamesFromAssayColl O9 A1 x Distributions All", true, "Error in GetNamesFromAssayColl", "Error"},
        {"GetNamesFromAssayColl O1 A1 x Blends All", true, "Unknown collection Blends in GetNamesFromAssayColl",
         "Error"},
        {"GetNamesFromAssayColl O1 A1 Distributions", false, "Invalid index for token vector",
         "Exception found executing command GetNamesFromAssayColl O1 A1 Distributions"},
        {"GetIndexFromAssayColl O1 A1 x Distributions Pour", true, "1", "OK"},
        {"GetIndexFromAssayColl O1 A1 x Distributions Missing", true, "-12321", "OK"},
        {"GetIndexFromAssayColl O1 A1 x Ranges Pour", true, "", "Error"},
        {"GetNameFromAssayColl O1 A1 x Distributions 1", true, "Pour", "OK"},
        {"GetNameFromAssayColl O1 A1 x Distributions 2", true, "", "Error"},
        {"GetNameFromAssayColl O1 A1 x Distributions 0", true, "Cloud", "OK"},
        {"GetNameFromAssayColl O1 A1 x Ranges 0", true, "Unknown collection Ranges in GetNameFromAssayColl", "Error"},
        // An index beyond any list is a bad index, never one cut to int.
        {"GetNameFromAssayColl O1 A1 x Distributions 4294967296", true, "", "Error"},
        {"GetNameFromAssayColl O1 A1 x Distributions -9223372036854775808", true, "", "Error"},
        {"DeleteDistribution O1 A1 Missing", true, "Unknown distribution Missing in DeleteDistribution", "Error"},
        {"DeleteDistribution O1 A1 Cloud", true, "Deleted Distribution Cloud", "OK"},
        {"GetNamesFromAssayColl O1 A1 x Distributions All", true, "Pour;", "OK"},
        {"EditDistribution O1 A1 Cloud Name X", false, "Could not find distribution named Cloud",
         "Exception found executing command EditDistribution O1 A1 Cloud Name X"},
        {"GetValueFromDistribution O1 A1 Cloud Name", false, "Could not find distribution named Cloud",
         "Exception found executing command GetValueFromDistribution O1 A1 Cloud Name"},
        {"CreateDistribution O1 A9 Pour", false, "Could not find assay named A9",
         "Exception found executing command CreateDistribution O1 A9 Pour"},
        {"DeleteDistribution O1 A1", false, "Invalid index for token vector",
         "Exception found executing command DeleteDistribution O1 A1"},
    };
    // The helper checks with EXPECT, so a wrong row does not stop the run and can make later rows
    // fail too. Look at the first reported line first.
    RunOilCommandSteps(m, steps);
    // The second distribution of the name was never touched.
    const KYRAssay& a = *m.oils[0]->assays[0];
    // Two were created and one deleted. The ASSERT stops the test before an empty list would be
    // indexed.
    ASSERT_EQ(a.distributions.size(), 1u);
    // BulkValue 250 went to the first Pour, which was later renamed and deleted, so the survivor
    // still holds the value a new distribution starts with.
    EXPECT_EQ(a.distributions[0]->bulkValue, -12321.0);
    EXPECT_EQ(a.distributions[0]->name, "Pour");
}

// A blend holds its own copy of an assay, and the blend word of a query selects that copy. Only
// the copy gets cut records and a special instruction here, so an answer taken from the wrong
// assay shows at once.
TEST(OilDistributionCommands, BlendCopiesAnswerForTheirOwnDistributions)
{
    OilManager m;
    // These lines run apart from the later table because the distribution must exist before the
    // assay is copied into the blend.
    const OilCommandStep setup[] = {
        {"AddOil O1", true, "Added Oil O1", "OK"},
        {"AddAssay O1 A1", true, "Added Assay A1 to Oil O1", "OK"},
        {"CreateDistribution O1 A1 Visc", true, "Created Distribution Visc", "OK"},
    };
    RunOilCommandSteps(m, setup);
    KYROilNode& oil = *m.oils[0];
    auto blend = std::make_unique<KYRBlend>(&oil);
    blend->name = "B1";
    // The copy brings its own Visc along, which is why distributions[0] can be used on the next
    // line without a check.
    blend->assays.push_back(CopyAssay(*oil.assays[0]));
    KYRDistributedProperty& copy = *blend->assays[0]->distributions[0];
    copy.specialInstruction = "KinematicViscosityV";
    // The curve answer places each value at the middle of its share of the running sum. The first
    // record spans 0 to 0.4, so 3 stands at 0.2; the second spans 0.4 to 1.0, so 5 stands at 0.4 +
    // 0.6 / 2 = 0.7.
    copy.cutRecords = {{0.4, 3.0, 0.0, 0.0}, {0.6, 5.0, 0.0, 0.0}};
    // Ownership passes to the oil and the local pointer is null from here on; the blend itself
    // does not move in memory.
    oil.blends.push_back(std::move(blend));
    // This blend has a valid name but no copy of A1. GetDistributionCurve answers that with status
    // Error and still returns true, while GetDistributionScalarParameters fails with an exception
    // text.
    oil.blends.push_back(std::make_unique<KYRBlend>(&oil));
    oil.blends.back()->name = "Empty";

    // The word x names no blend, and GetNamesFromAssayColl then reads the oil's own assay. That
    // assay's Visc has no special instruction, so the same filter that finds the blend's copy
    // finds nothing there.
    const OilCommandStep steps[] = {
        {"GetDistributionCurve O1 A1 Visc", true, "", "OK"},
        {"GetDistributionCurve O1 A1 Visc B1", true, "2.00000e-001;3.00000e+000;7.00000e-001;5.00000e+000;", "OK"},
        {"GetDistributionCurve O1 A1 Visc Empty", true, "Error in GetDistributionCurve", "Error"},
        {"GetNamesFromAssayColl O1 A1 B1 Distributions KinematicViscosityV", true, "Visc;", "OK"},
        {"GetNamesFromAssayColl O1 A1 x Distributions KinematicViscosityV", true, "", "OK"},
        {"GetDistributionScalarParameters O1 A1 Visc B1", true,
         "Visc;O1;A1;VOLUMEPCT;VOLUME;;MIX1;;;KinematicViscosityV;-12321;-12321;-1.23210e+004;1.00000e+000;"
         "1.00000e+000;2.98150e+002;0;Yes;",
         "OK"},
        {"GetDistributionScalarParameters O1 A1 Visc Empty", false, "Could not find assay named A1",
         "Exception found executing command GetDistributionScalarParameters O1 A1 Visc Empty"},
        {"GetIndexFromAssayColl O1 A1 B1 Distributions Visc", true, "0", "OK"},
    };
    RunOilCommandSteps(m, steps);
}

// Cuts an answer at its semicolons. Empty fields in the middle are kept, so positions can be
// counted: in the scalar parameters field 12 is the bulk value. A closing semicolon adds no field,
// so "a;b;" and "a;b" both give two, and an empty text gives none.
std::vector<std::string> SemicolonFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::stringstream s(text);
    for (std::string f; std::getline(s, f, ';');) fields.push_back(f);
    return fields;
}

std::string Answer(OilManager& m, const std::string& line)
{
    std::string status, result;
    // EXPECT is used because a fatal ASSERT needs a function that returns void. After a failure
    // the test goes on with whatever text came back.
    EXPECT_TRUE(m.Command(line, status, result)) << line << ": " << result;
    EXPECT_EQ(status, "OK") << line;
    return result;
}

// A distribution defined by command is spread over the cuts when the assay
// is cut, and its texts survive the collection's store and recall.
TEST(OilDistributionCommands, CutAssayFillsTheTablesAndRecallKeepsThem)
{
    OilManager m;
    Answer(m, "AddOil O1");
    Answer(m, "AddAssay O1 A1");
    Answer(m, "AssayBulkValue O1 A1 LD60 850");
    // The points are kept as words because they are pasted into command lines. They have to be
    // added before Cut, which works on this curve.
    const char* tbp[][2] = {{"0", "350"}, {"25", "450"}, {"50", "550"}, {"75", "650"}, {"100", "800"}};
    for (const auto& p : tbp) Answer(m, std::string("AddDistillationCurve O1 A1 ") + p[0] + " " + p[1]);
    Answer(m, "CreateDistribution O1 A1 Pour");
    Answer(m, "EditDistribution O1 A1 Pour AddPoint 0 1");
    Answer(m, "EditDistribution O1 A1 Pour AddPoint 100 3");
    // Idle gets the same two points as Pour and differs only in Process No, so its empty tables
    // after the cut can be put down to that flag alone.
    Answer(m, "CreateDistribution O1 A1 Idle");
    Answer(m, "EditDistribution O1 A1 Idle AddPoint 0 1");
    Answer(m, "EditDistribution O1 A1 Idle AddPoint 100 3");
    Answer(m, "EditDistribution O1 A1 Idle Process No");
    // Everything below reads tables that the cut fills, so a failed cut ends the test here.
    ASSERT_EQ(Answer(m, "Cut O1 A1"), "Cut assay A1 from oil O1");

    const std::vector<std::string> cuts = SemicolonFields(Answer(m, "GetPseudoCompNames O1 A1"));
    ASSERT_GT(cuts.size(), 5u);
    const std::vector<std::string> pseudo = SemicolonFields(Answer(m, "GetDistributionPseudoTable O1 A1 Pour"));
    // The table alternates cut name and value, hence two fields for each cut. The loop indexes up
    // to 2 * i + 1 and relies on this size.
    ASSERT_EQ(pseudo.size(), 2 * cuts.size());
    // The curve runs from 1 to 3, so even the first cut value must lie above zero.
    double previous = 0.0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        EXPECT_EQ(pseudo[2 * i], cuts[i]);
        const double v = tov::CAtof(pseudo[2 * i + 1].c_str());
        EXPECT_GT(v, previous) << cuts[i];  // a rising curve gives rising cut values
        previous = v;
    }
    // MIX1 with e1 = e2 = 1 mixes back to the curve's mean, 2.
    EXPECT_NEAR(tov::CAtof(SemicolonFields(Answer(m, "GetDistributionScalarParameters O1 A1 Pour"))[12].c_str()), 2.0, 1e-4);
    EXPECT_EQ(SemicolonFields(Answer(m, "GetDistributionCurve O1 A1 Pour")).size(), 2 * cuts.size());
    EXPECT_EQ(Answer(m, "GetDistributionPseudoTable O1 A1 Idle"), "");
    EXPECT_EQ(Answer(m, "GetDistributionCurve O1 A1 Idle"), "");

    // These answers must come back letter for letter. The curve is left out of the list because it
    // is compared with a tolerance further down.
    const char* queries[] = {"GetDistributionScalarParameters O1 A1 Pour", "GetDistributionData O1 A1 Pour",
                             "GetDistributionCmpTable O1 A1 Pour",         "GetDistributionPseudoTable O1 A1 Pour",
                             "GetDistributionScalarParameters O1 A1 Idle",
                             "GetNamesFromAssayColl O1 A1 x Distributions All"};
    std::vector<std::string> before;
    for (const char* q : queries) before.push_back(Answer(m, q));
    const std::vector<std::string> curve = SemicolonFields(Answer(m, "GetDistributionCurve O1 A1 Pour"));
    const std::string stored = Answer(m, "Store");
    // With the oil gone, the answers after Recall can only come from the stored text.
    Answer(m, "DeleteOil O1");
    // Recall takes its input from resultText and not from its command line. The text is put there
    // after DeleteOil, as the last step before the command, so that no other answer replaces it.
    m.resultText = stored;
    std::string status, result;
    ASSERT_TRUE(m.Command("Recall", status, result)) << result;
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Answer(m, queries[i]), before[i]) << queries[i];
    // The cut records are stored with eight digits, the curve shows six:
    // a recalled value may round differently in the last digit.
    const std::vector<std::string> recalled = SemicolonFields(Answer(m, "GetDistributionCurve O1 A1 Pour"));
    // Equal sizes are needed before the loop pairs the fields by index. The values lie between 1
    // and 3 and are shown with five decimals, so one step in the last digit is 1e-5 and the
    // tolerance of 2e-5 leaves room for it.
    ASSERT_EQ(recalled.size(), curve.size());
    for (size_t i = 0; i < curve.size(); ++i)
        EXPECT_NEAR(tov::CAtof(recalled[i].c_str()), tov::CAtof(curve[i].c_str()), 2e-5) << i;
}

}  // namespace
