/*
 * Checks the assay as a holder of data: its defaults, the conversion between mass, mole and volume
 * flow, its list of parents, and above all the tagged text that Store writes and Recall reads. The
 * round trips store an assay, recall the text into an empty shell, compare chosen fields and then
 * compare the text stored again, which also covers stored fields that are not listed. Recall also
 * repairs some values and has to cope with short text and wrong counts. The value -12321 stands
 * for a number that is not set.
 */
#include "oil/KYRAssay.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/WordTokenizer.h"
#include "foundation/numerics/KYRCurve.h"

namespace {

// The shell starts with empty bulk texts and no ranges, so what a test finds in the result came
// from the text or from a repair made by Recall, not from the defaults of a new assay.
std::unique_ptr<KYRAssay> RecallText(const std::string& text)
{
    auto assay = std::make_unique<KYRAssay>(nullptr, true);
    WordTokenizer reader(text);
    assay->Recall(reader);
    return assay;
}

int BulkSlot(const char* keyword) { return FindAssayBulkIndex(keyword); }

TEST(KYRAssay, NewAssayDefaults)
{
    const KYRAssay assay(nullptr, false);
    // Even the name uses the not-set marker, and its specified flag is "NO" until a caller gives
    // one.
    EXPECT_EQ(assay.Name(), "-12321");
    EXPECT_EQ(assay.bulkSpecified[kBulkName], "NO");
    EXPECT_EQ(assay.bulkValue[BulkSlot("HYPOBASENAME")], "");
    EXPECT_EQ(assay.bulkValue[BulkSlot("CONVERSIONEFV")], "API92");
    ASSERT_EQ(assay.ranges.size(), 3u);
    const char* names[] = {"Range-1", "Range-2", "Range-3"};
    const char* cuts[] = {"28", "8", "4"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(assay.ranges[i]->name, names[i]);
        EXPECT_EQ(assay.ranges[i]->ncuts, cuts[i]);
    }
    EXPECT_EQ(assay.moleFlow, -12321.0);
    EXPECT_EQ(assay.massFlow, -12321.0);
    EXPECT_EQ(assay.volumeFlow, -12321.0);
    EXPECT_EQ(assay.rangeOption, 0);

    // With the second argument true the assay is left bare for Recall to fill. Default ranges here
    // would be a risk for round trips, which expect exactly the three stored ones.
    const KYRAssay shell(nullptr, true);
    for (int i = 0; i < kAssayBulkCount; ++i) {
        EXPECT_EQ(shell.bulkValue[i], "");
        EXPECT_EQ(shell.bulkSpecified[i], "");
    }
    EXPECT_TRUE(shell.ranges.empty());
}

TEST(KYRAssay, FixUpFlows)
{
    // Moles are mass / MW and volume is mass / LD60, whichever flow is given. For MASS 100 this is
    // 100 / 200 = 0.5 and 100 / 800 = 0.125; for STDVOLUME 0.5 the mass is 0.5 * 800 = 400 and the
    // moles 400 / 200 = 2. A zero flow is valid, a negative one is not, and the flow type is
    // matched with its case.
    struct Case {
        const char* type;
        const char* flow;
        const char* mw;
        const char* ld;
        double mass, mole, volume;
        const char* error;
    } cases[] = {
        {"MASS", "100", "200", "800", 100.0, 0.5, 0.125, nullptr},
        {"MOLE", "2", "200", "800", 400.0, 2.0, 0.5, nullptr},
        {"STDVOLUME", "0.5", "200", "800", 400.0, 2.0, 0.5, nullptr},
        {"MASS", "0", "200", "800", 0.0, 0.0, 0.0, nullptr},
        {"MASS", "-1", "200", "800", 0, 0, 0, "Invalid Flow Value in  KYRAssay::FixUpFlows()"},
        {"MASS", "-12321", "200", "800", 0, 0, 0, "Invalid Flow Value in  KYRAssay::FixUpFlows()"},
        {"mass", "100", "200", "800", 0, 0, 0, "Undefined flow type in KYRAssay::FixUpFlows()"},
        // no infinite flows from a zero or unreadable MW or LD60
        {"MASS", "100", "0", "800", 0, 0, 0, "Invalid Flow Value in  KYRAssay::FixUpFlows()"},
        {"STDVOLUME", "100", "200", "0", 0, 0, 0, "Invalid Flow Value in  KYRAssay::FixUpFlows()"},
        {"MOLE", "100", "nan", "800", 0, 0, 0, "Invalid Flow Value in  KYRAssay::FixUpFlows()"},
    };
    for (const auto& c : cases) {
        // A fresh assay for each row makes the flows start at -12321, which the check after a
        // throw relies on.
        KYRAssay assay(nullptr, false);
        assay.bulkValue[kBulkFlowType] = c.type;
        assay.bulkValue[kBulkFlowValue] = c.flow;
        assay.bulkValue[kBulkMW] = c.mw;
        assay.bulkValue[kBulkLD60] = c.ld;
        // A null error marks a row that has to succeed; the other rows have to throw exactly the
        // given text.
        if (c.error == nullptr) {
            assay.FixUpFlows();
            EXPECT_DOUBLE_EQ(assay.massFlow, c.mass) << c.type << " " << c.flow;
            EXPECT_DOUBLE_EQ(assay.moleFlow, c.mole) << c.type << " " << c.flow;
            EXPECT_DOUBLE_EQ(assay.volumeFlow, c.volume) << c.type << " " << c.flow;
            continue;
        }
        try {
            assay.FixUpFlows();
            // Reached only if no exception came, which would otherwise let the row pass unnoticed.
            ADD_FAILURE() << c.type << " " << c.flow << " " << c.mw;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_EQ(assay.massFlow, -12321.0);  // nothing changes before the throw
    }
}

TEST(KYRAssay, ParentsAndComposition)
{
    KYRAssay blend(nullptr, false);
    EXPECT_EQ(blend.GetComponentComposition(), "");
    // "A" appears twice to show that RemoveParent drops only the first match. The three lists run
    // in parallel by index, so flow 1.0 and basis "MASS" have to go with it, or the remaining
    // parents would get the wrong amounts.
    blend.parentAssays = {"A", "B", "A"};
    blend.parentFlows = {1.0, 2.0, 3.0};
    blend.parentBasis = {"MASS", "MOLE", "STDVOLUME"};
    // "C" is not a parent, so the changed flag has to stay down; removing a real parent raises it.
    blend.MarkParentChanged("C");
    EXPECT_FALSE(blend.parentChanged);
    blend.RemoveParent("A");
    EXPECT_TRUE(blend.parentChanged);
    EXPECT_EQ(blend.parentAssays, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(blend.parentFlows, (std::vector<double>{2.0, 3.0}));
    EXPECT_EQ(blend.parentBasis, (std::vector<std::string>{"MOLE", "STDVOLUME"}));

    blend.lights.push_back(std::make_unique<OilComponentRecord>());
    blend.lights.back()->name = "Methane";
    blend.lights.back()->moleFraction = 0.25;
    blend.cuts.push_back(std::make_unique<KYROilCut>());
    blend.cuts.back()->name = "NBP400";
    blend.cuts.back()->xmol = 0.75;
    // Light ends come before cuts, each as name;fraction; with a separator after the last one too.
    // The fractions are written with seven decimals and a three-digit exponent.
    EXPECT_EQ(blend.GetComponentComposition(), "Methane;2.5000000e-001;NBP400;7.5000000e-001;");
}

TEST(KYRAssay, NewAssayRoundTrip)
{
    const KYRAssay assay(nullptr, false);
    auto copy = RecallText(assay.Store());
    for (int i = 0; i < kAssayBulkCount; ++i) {
        EXPECT_EQ(copy->bulkValue[i], assay.bulkValue[i]) << AssayBulkKeywords[i];
        EXPECT_EQ(copy->bulkSpecified[i], assay.bulkSpecified[i]) << AssayBulkKeywords[i];
    }
    ASSERT_EQ(copy->ranges.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->ranges[i]->name, assay.ranges[i]->name);
        EXPECT_EQ(copy->ranges[i]->ncuts, assay.ranges[i]->ncuts);
        EXPECT_EQ(copy->ranges[i]->mint, assay.ranges[i]->mint);
        EXPECT_EQ(copy->ranges[i]->properties, assay.ranges[i]->properties);
    }
    EXPECT_EQ(copy->moleFlow, -12321.0);
    EXPECT_EQ(copy->rangeOption, 0);
    EXPECT_TRUE(copy->cuts.empty());
    EXPECT_FALSE(copy->IamCut);
    // Storing the copy again has to give the same text, so a field that Store writes but Recall
    // drops or alters shows up here.
    EXPECT_EQ(copy->Store(), assay.Store());
}

TEST(KYRAssay, FilledAssayRoundTrip)
{
    // Fills each kind of list with at least one entry, names and results with blanks among them,
    // so that a reader that splits at blanks would fail.
    KYRAssay assay(nullptr, false);
    assay.SetBulk(kBulkName, "Light");
    assay.Results = "two words";
    assay.IamCut = true;
    assay.Report = "Line one";
    assay.tcurve = {{"0", "300"}, {"50", "450"}};
    assay.dcurve = {{"10", "780"}};
    auto light = std::make_unique<OilComponentRecord>();
    light->name = "Carbon Dioxide";
    light->amount = "1.5";
    light->family = "INORGANIC";
    light->massFraction = 0.01;
    // The assay takes ownership here, so the local pointer is empty from now on and later checks
    // go through the assay's lists.
    assay.lights.push_back(std::move(light));
    auto chromo = std::make_unique<OilComponentRecord>();
    chromo->name = "Methane";
    chromo->amount = "3";
    assay.chromo.push_back(std::move(chromo));
    assay.nbp = {310.0, 320.0};
    auto cut = std::make_unique<KYROilCut>();
    cut->name = "NBP310";
    cut->xmol = 0.5;
    assay.cuts.push_back(std::move(cut));
    auto curve = std::make_unique<KYRCurve>();
    curve->SetName("TBP");
    curve->SetOwner("USER");
    curve->addpoint(0.0, 300.0);
    curve->addpoint(100.0, 800.0);
    assay.curves.push_back(std::move(curve));
    assay.parentAssays = {"A"};
    assay.parentFlows = {12.5};
    assay.parentBasis = {"MASS"};
    assay.densityVsT = {{288.15, 820.0}};
    assay.rangeOption = 2;
    assay.volumeFlow = 7.0;

    const std::string text = assay.Store();
    // This copy is made before Results and Report are changed below, so it belongs to the first
    // text only.
    auto copy = RecallText(text);
    EXPECT_EQ(copy->Name(), "Light");
    EXPECT_EQ(copy->Results, "two words");
    // Texts come back as they were, runs of blanks included.
    assay.Results = "two   words";
    assay.Report = "\n   Cut   1  ok";
    // Recalled anew from the changed assay; a reader that joins words with single blanks would
    // return "two words".
    EXPECT_EQ(RecallText(assay.Store())->Results, "two   words");
    EXPECT_EQ(RecallText(assay.Store())->Report, "\n   Cut   1  ok");
    EXPECT_EQ(copy->tcurve.size(), 2u);
    EXPECT_EQ(copy->dcurve[0].y, "780");
    ASSERT_EQ(copy->lights.size(), 1u);
    EXPECT_EQ(copy->lights[0]->name, "Carbon Dioxide");
    EXPECT_EQ(copy->lights[0]->massFraction, 0.01);
    ASSERT_EQ(copy->chromo.size(), 1u);
    EXPECT_EQ(copy->nbp, assay.nbp);
    ASSERT_EQ(copy->cuts.size(), 1u);
    // Compares the cuts themselves, not the pointers, which differ because Recall builds its own
    // objects.
    EXPECT_TRUE(*copy->cuts[0] == *assay.cuts[0]);
    EXPECT_TRUE(copy->IamCut);
    ASSERT_EQ(copy->curves.size(), 1u);
    EXPECT_EQ(copy->curves[0]->GetOwner(), "USER");
    EXPECT_EQ(copy->curves[0]->PointCount(), 2);
    EXPECT_EQ(copy->parentFlows, assay.parentFlows);
    ASSERT_EQ(copy->densityVsT.size(), 1u);
    EXPECT_EQ(copy->densityVsT[0].density, 820.0);
    EXPECT_EQ(copy->rangeOption, 2);
    EXPECT_EQ(copy->volumeFlow, 7.0);
    // Compared with the text saved earlier, because the assay has since been given other Results
    // and Report texts.
    EXPECT_EQ(copy->Store(), text);
}

TEST(KYRAssay, DistributionsRoundTrip)
{
    KYRAssay assay(nullptr, false);
    auto d = std::make_unique<KYRDistributedProperty>(&assay);
    EXPECT_EQ(d->name, "UserDistribution0");
    d->points = {{0.0, 1.0}, {100.0, 2.0}};
    d->components = {{"Owner", "Crude1.Light"}};
    // An empty text is written as the word NULL, so that a word still stands between the begin and
    // end marks; the copy has to write it the same way.
    d->dimension = "";
    d->bulkSpecified = true;
    assay.distributions.push_back(std::move(d));
    const std::string text = assay.Store();
    EXPECT_NE(text.find(" Begindimension  NULL  Enddimension "), std::string::npos);
    auto copy = RecallText(text);
    ASSERT_EQ(copy->distributions.size(), 1u);
    const KYRDistributedProperty& r = *copy->distributions[0];
    EXPECT_EQ(r.name, "UserDistribution0");
    EXPECT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[1].y, 2.0);
    EXPECT_TRUE(r.bulkSpecified);
    EXPECT_TRUE(r.process);
    EXPECT_EQ(r.temperature, 298.15);
    EXPECT_EQ(copy->Store(), text);

    // Rewrites the stored "Owner" entry in place, here from "Crude1.Light" to "Crude1.Heavy".
    SetDistributionsOwner(*copy, "Crude1.Heavy");
    EXPECT_EQ(copy->distributions[0]->components[0].second, "Crude1.Heavy");
}

TEST(KYRAssay, RecallRepairsAndSkips)
{
    // Three stored values are changed by Recall on purpose: the mode is put in capitals, its
    // specified flag goes back to "NO", and the use of light ends in the bulk is forced to "YES".
    KYRAssay assay(nullptr, false);
    const int mode = kBulkHypoBaseNameMode;
    assay.bulkValue[mode] = "auto";
    assay.bulkSpecified[mode] = "YES";
    assay.bulkValue[kBulkUseLightEndsInBulk] = "NO";
    auto copy = RecallText(assay.Store());
    EXPECT_EQ(copy->bulkValue[mode], "AUTO");
    EXPECT_EQ(copy->bulkSpecified[mode], "NO");
    EXPECT_EQ(copy->bulkValue[kBulkUseLightEndsInBulk], "YES");

    // The cut state follows the cuts actually read, not the stored flag: "YES" with no cuts gives
    // false, while one cut without any flag gives true. Unknown tags are passed over, and the
    // entries after them are still read.
    struct Case {
        const char* text;
        bool cut;
        int rangeOption;
        size_t parents;
    } cases[] = {
        {"", false, 0, 0},
        {" EndAssay ", false, 0, 0},
        {" BeginIamCut  YES  EndIamCut  BegincmpSize  0  EndcmpSize ", false, 0, 0},
        {" BeginUnknown  1 2 3  EndUnknown  BeginrangeOption  4  EndrangeOption ", false, 4, 0},
        // counts beyond the text read what is there; negative counts nothing
        {" BeginparentAssays  2000000000  EndparentAssays  A B", false, 0, 2},
        {" BeginparentAssays  -5  EndparentAssays  A B", false, 0, 0},
        {" BegincmpSize  2000000000  EndcmpSize  BeginCmp  Beginname  X  Endname  EndCmp ", true, 0, 0},
    };
    for (const auto& c : cases) {
        auto r = RecallText(c.text);
        EXPECT_EQ(r->IamCut, c.cut) << c.text;
        EXPECT_EQ(r->rangeOption, c.rangeOption) << c.text;
        EXPECT_EQ(r->parentAssays.size(), c.parents) << c.text;
        // Holds for the empty text too, so the repair doesn't depend on the entry being present.
        EXPECT_EQ(r->bulkValue[kBulkUseLightEndsInBulk], "YES");
        // A stated count of 2000000000 must not create that many cuts; reading ends with the text,
        // after the one cut it holds.
        EXPECT_LE(r->cuts.size(), 1u);
    }
}

TEST(KYRAssay, CopyKeepsTheSourceAndItsOil)
{
    KYRAssay source(nullptr, false);
    source.SetBulk(kBulkName, "Heavy");
    source.Report = "report";
    auto copy = CopyAssay(source);
    EXPECT_EQ(copy->oil, source.oil);
    EXPECT_EQ(copy->Name(), "Heavy");
    EXPECT_EQ(copy->Report, "report");
    // Equal stored texts cover the rest of the stored data without listing each field.
    EXPECT_EQ(copy->Store(), source.Store());
}

}  // namespace
