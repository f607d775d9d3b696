/*
 * Exercises the named property distributions an assay holds: look-up and deletion by name,
 * matching, text output, editing by index, and storing to and recalling from text. Owner supplies
 * an assay with one light end, and a distribution built on it takes over that component as an
 * entry of its own table. Most tests change a distribution directly and read the result back
 * through Text or the assay's text calls. Store writes the fields between begin and end words, and
 * Recall reads them from a WordTokenizer up to the end word.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/WordTokenizer.h"
#include "oil/KYRAssay.h"
#include "oil/KYRDistributedProperty.h"

namespace {

// An assay with one light end, so fresh distributions carry one component.
struct Owner {
    // The assay has no owning oil; distributions need just its light ends here.
    KYRAssay assay{nullptr, false};
    Owner()
    {
        auto le = std::make_unique<OilComponentRecord>();
        le->name = "PROPANE";
        assay.lights.push_back(std::move(le));
    }
    // The returned reference stays valid as more are added, because the list holds pointers to
    // separate objects. It ends when DeleteDistribution removes that object.
    KYRDistributedProperty& Add(const std::string& name, const std::string& special = "")
    {
        auto d = std::make_unique<KYRDistributedProperty>(&assay);
        d->name = name;
        d->specialInstruction = special;
        assay.distributions.push_back(std::move(d));
        return *assay.distributions.back();
    }
};

TEST(KYRAssayDistributions, LookUpsByExactNameFirstWins)
{
    Owner o;
    KYRDistributedProperty& first = o.Add("Pour");
    // Marks the first "Pour", so that after the deletion the default e1 of 1.0 shows that the
    // second one is left.
    first.e1 = 2.0;
    o.Add("Pour");
    o.Add("Sulphur", "all");
    EXPECT_EQ(o.assay.FindDistribution("Pour"), &first);
    EXPECT_EQ(o.assay.FindDistribution("pour"), nullptr);
    EXPECT_EQ(o.assay.FindDistributionIndex("Sulphur"), 2);
    // A missing name gives -12321, not -1, so callers have to compare with that value.
    EXPECT_EQ(o.assay.FindDistributionIndex("Missing"), -12321);

    // "All" lists every name, duplicates included. Other arguments are compared with
    // specialInstruction, case included, which is why "all" finds just Sulphur.
    EXPECT_EQ(o.assay.DistributionNames("All"), "Pour;Pour;Sulphur;");
    EXPECT_EQ(o.assay.DistributionNames("all"), "Sulphur;");
    EXPECT_EQ(o.assay.DistributionNames("KinematicViscosityV"), "");

    // Deleting takes the first of the name; a missing name changes nothing.
    o.assay.DeleteDistribution("Missing");
    ASSERT_EQ(o.assay.distributions.size(), 3u);
    o.assay.DeleteDistribution("Pour");
    ASSERT_EQ(o.assay.distributions.size(), 2u);
    EXPECT_EQ(o.assay.distributions[0]->e1, 1.0);
    EXPECT_EQ(o.assay.DistributionText("Scalar", "Missing"), "");
    EXPECT_EQ(o.assay.DistributionCurveText("Missing"), "");
}

// Each case starts from a fresh "Pour" equal to the stored one and changes a single field, so a
// result can be put down to that field.
TEST(KYRAssayDistributions, MatchingNeedsNameRuleBasisAndExponents)
{
    Owner o;
    o.Add("Pour");
    struct Case {
        const char* what;
        void (*change)(KYRDistributedProperty&);
        bool matches;
    } cases[] = {
        {"same", [](KYRDistributedProperty&) {}, true},
        {"name", [](KYRDistributedProperty& d) { d.name = "Cloud"; }, false},
        {"type", [](KYRDistributedProperty& d) { d.type = "MIX2"; }, false},
        {"basismr", [](KYRDistributedProperty& d) { d.basisMixRule = "MASS"; }, false},
        {"e1", [](KYRDistributedProperty& d) { d.e1 = 1.0 + 1e-15; }, false},
        {"e2", [](KYRDistributedProperty& d) { d.e2 = 0.5; }, false},
        {"basis is not compared", [](KYRDistributedProperty& d) { d.basis = "MASS"; }, true},
        {"bulk value is not compared", [](KYRDistributedProperty& d) { d.bulkValue = 3.0; }, true},
    };
    for (const Case& c : cases) {
        KYRDistributedProperty other(&o.assay);
        other.name = "Pour";
        c.change(other);
        EXPECT_EQ(o.assay.HasMatchingDistribution(other), c.matches) << c.what;
    }
}

TEST(KYRAssayDistributions, QueryTexts)
{
    Owner o;
    KYRDistributedProperty& d = o.Add("Pour");
    // Eighteen fields in fixed order, with empty strings kept as empty fields so that positions do
    // not shift. Reals have a three-digit exponent on every platform.
    EXPECT_EQ(o.assay.DistributionText("Scalar", "Pour"),
              "Pour;;;VOLUMEPCT;VOLUME;;MIX1;;;;-12321;-12321;-1.23210e+004;1.00000e+000;1.00000e+000;2.98150e+002;0;Yes;");
    EXPECT_EQ(d.Text("Data"), "");
    EXPECT_EQ(d.Text("Pseudo"), "");
    // Component values are kept as text: the fresh zero has a two-digit exponent, while an edited
    // value has three.
    EXPECT_EQ(d.Text("Pure"), "PROPANE;0.00000e+00");

    d.points = {{0.0, 1.0}, {100.0, 2.0}};
    d.oil = "Crude1", d.assayName = "A1", d.contentType = "c", d.dimension = "K", d.report = "r";
    d.specialInstruction = "s", d.bulkValue = 250.0, d.bulkSpecified = true, d.process = false;
    // The value "x" is no number and still comes out unchanged, since pseudo-component entries are
    // passed on as text.
    d.pseudoComponents = {{"NBP400", "2.50000e+002"}, {"NBP500", "x"}};
    struct Case {
        const char* kind;
        const char* text;
    } cases[] = {
        {"Data", "0.00000e+000;1.00000e+000;1.00000e+002;2.00000e+000"},
        {"Scalar", "Pour;Crude1;A1;VOLUMEPCT;VOLUME;c;MIX1;K;r;s;-12321;-12321;2.50000e+002;1.00000e+000;1.00000e+000;"
                   "2.98150e+002;1;No;"},
        {"Pure", "PROPANE;0.00000e+00"},
        {"Pseudo", "NBP400;2.50000e+002;NBP500;x"},
        {"scalar", ""},
        {"Curve", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(o.assay.DistributionText(c.kind, "Pour"), c.text) << c.kind;
}

TEST(KYRAssayDistributions, CurveTextRunsOverTheRecordWidths)
{
    Owner o;
    KYRDistributedProperty& d = o.Add("Pour");
    // Each x is the middle of its record: the widths before it plus half its own. So 0.2 / 2 =
    // 0.1, 0.2 + 0.3 / 2 = 0.35 and 0.5 + 0.5 / 2 = 0.75.
    d.cutRecords = {{0.2, 5.0, 0.0, 0.0}, {0.3, 6.0, 0.0, 0.0}, {0.5, 7.0, 0.0, 0.0}};
    EXPECT_EQ(o.assay.DistributionCurveText("Pour"),
              "1.00000e-001;5.00000e+000;3.50000e-001;6.00000e+000;7.50000e-001;7.00000e+000;");
    // Records of a calculation have no width: every x is 0.
    d.cutRecords = {{0.0, 5.0, 0.0, 0.0}, {0.0, 6.0, 0.0, 0.0}};
    EXPECT_EQ(d.CurveText(), "0.00000e+000;5.00000e+000;0.00000e+000;6.00000e+000;");
    // With process off the curve text is empty although the records are still there.
    d.process = false;
    EXPECT_EQ(o.assay.DistributionCurveText("Pour"), "");
}

TEST(KYRAssayDistributions, EditsIgnoreIndexesOutsideTheLists)
{
    Owner o;
    KYRDistributedProperty& d = o.Add("Pour");
    d.points = {{0.0, 1.0}, {50.0, 2.0}, {100.0, 3.0}};
    for (int bad : {-1, 3, 99}) {
        d.DeletePoint(bad);
        d.EditPoint(bad, 7.0, 7.0);
        // The component table has one entry, so 3 and 99 are replaced by 1, the first index past
        // its end.
        d.EditComponentValue(bad < 3 ? bad : 1, 7.0);
    }
    EXPECT_EQ(d.Text("Data"), "0.00000e+000;1.00000e+000;5.00000e+001;2.00000e+000;1.00000e+002;3.00000e+000");
    EXPECT_EQ(d.Text("Pure"), "PROPANE;0.00000e+00");

    // Index 2 is edited before the deletion, which would shift the later points down by one.
    d.EditPoint(2, 90.0, 4.0);
    d.DeletePoint(0);
    d.EditComponentValue(0, 12.5);
    EXPECT_EQ(d.Text("Data"), "5.00000e+001;2.00000e+000;9.00000e+001;4.00000e+000");
    EXPECT_EQ(d.Text("Pure"), "PROPANE;1.25000e+001");
    // Two points are left and each deletion moves the next one to index 0, so the same call twice
    // empties the list.
    d.DeletePoint(0);
    d.DeletePoint(0);
    EXPECT_EQ(d.Text("Data"), "");
}

// The stored text between "BeginDistribution" and "EndDistribution".
std::string Framed(const KYRDistributedProperty& d) { return " BeginDistribution " + d.Store() + " EndDistribution "; }

// A round trip through text has to give back each value exactly, so that storing a recalled
// distribution yields the same text again.
TEST(KYRAssayDistributions, StoreAndRecall)
{
    Owner o;
    // The three blanks inside the name check that a value of several words keeps its spacing and
    // is not rejoined with single blanks.
    KYRDistributedProperty& d = o.Add("Pour   Point");
    d.points = {{0.0, 1.0}, {100.0, 2.0}};
    d.pseudoComponents = {{"NBP 400", "2.50000e+002"}};
    d.cutRecords = {{0.25, 2.0, 3.0, 0.4}};
    d.bulkSpecified = true;
    d.EditComponentValue(0, 4.0);
    const std::string text = d.Store();
    EXPECT_NE(text.find(" Beginname  Pour   Point  Endname "), std::string::npos);
    // An empty string is written as the word NULL, which Recall turns back into an empty string.
    EXPECT_NE(text.find(" Begindimension  NULL  Enddimension "), std::string::npos);
    EXPECT_NE(text.find(" BegindataSize  2  EnddataSize  0.0000000000000000e+000  1.0000000000000000e+000 "),
              std::string::npos);
    EXPECT_NE(text.find(" BeginmyTableSize  1  EndmyTableSize  2.5000000000000000e-001  2.0000000000000000e+000 "
                        " 3.0000000000000000e+000  4.0000000000000002e-001 "),
              std::string::npos);

    WordTokenizer reader(Framed(d) + " after ");
    KYRDistributedProperty r(&o.assay);
    r.Recall(reader);
    EXPECT_EQ(reader.NextWord(), "after");  // stops at its end word
    EXPECT_EQ(r.name, "Pour   Point");
    EXPECT_EQ(r.dimension, "");
    EXPECT_TRUE(r.bulkSpecified);
    EXPECT_TRUE(r.process);
    EXPECT_EQ(r.Text("Data"), d.Text("Data"));
    EXPECT_EQ(r.Text("Pseudo"), "NBP 400;2.50000e+002");
    ASSERT_EQ(r.cutRecords.size(), 1u);
    EXPECT_EQ(r.cutRecords[0].width, 0.25);
    EXPECT_EQ(r.cutRecords[0].fraction, 0.4);
    // The recalled table replaces the fresh zero entry.
    EXPECT_EQ(r.Text("Pure"), "PROPANE;4.00000e+000");
    // Refreshing against the owner's light ends keeps the value of a component already in the
    // table.
    r.RefreshComponentTable();
    EXPECT_EQ(r.Text("Pure"), "PROPANE;4.00000e+000");
    // Stored again, the text is the stored one, with or without owner light
    // ends, and a real with more digits than a short form holds survives.
    EXPECT_EQ(r.Store(), text);
    // This owner has no light ends, so PROPANE can come from the stored text alone.
    KYRAssay bare(nullptr, false);
    KYRDistributedProperty again(&bare);
    WordTokenizer second(Framed(d));
    again.Recall(second);
    EXPECT_EQ(again.Store(), text);
    // Thirds and sevenths have no finite binary or decimal form. Sixteen decimals in exponent form
    // are 17 significant digits, enough to restore a double exactly.
    d.e1 = 1.0 / 3.0;
    d.points[1].y = 2.0 / 7.0;
    WordTokenizer third(Framed(d));
    KYRDistributedProperty exact(&o.assay);
    exact.Recall(third);
    EXPECT_EQ(exact.e1, d.e1);
    EXPECT_EQ(exact.points[1].y, d.points[1].y);
}

// Recall accepts cut-off text: fields that were not read keep their defaults, and a missing end
// word is no error.
TEST(KYRAssayDistributions, RecallOfPartialTexts)
{
    KYRAssay bare(nullptr, false);
    struct Case {
        const char* text;
        const char* name;
        size_t records;
        double bulk;
    } cases[] = {
        {"", "UserDistribution0", 0, -12321.0},
        {" BeginDistribution  Beginname  A  Endname ", "A", 0, -12321.0},
        {" BeginbulkValue  abc  EndbulkValue  EndDistribution  Beginname  B  Endname ", "UserDistribution0", 0, 0.0},
        {" BeginoilIdx  3  EndoilIdx  Beginname  C  Endname  BeginmyTableSize  2  EndmyTableSize  1 2 3 4 ", "C", 1,
         -12321.0},
    };
    for (const Case& c : cases) {
        KYRDistributedProperty d(&bare);
        WordTokenizer reader(c.text);
        d.Recall(reader);
        EXPECT_EQ(d.name, c.name) << c.text;
        EXPECT_EQ(d.cutRecords.size(), c.records) << c.text;
        EXPECT_EQ(d.bulkValue, c.bulk) << c.text;
    }
}

}  // namespace
