// The stored texts of oils and blends, the default range sets of an oil and
// the oil print.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/WordTokenizer.h"
#include "oil/OilCommandTestSupport.h"
#include "oil/OilManager.h"
#include "oil/OilTestSupport.h"

namespace {

using oiltest::RunCommand;

// Splitting at blanks drops how many blanks stood between two words, so two lists can be equal
// although the texts are not.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::stringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string ReadFile(const std::string& name)
{
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(KYROilNodeText, NameAndNotesAreWrittenAsTheyAre)
{
    KYROilNode oil;
    EXPECT_EQ(oil.Store(), " BeginOil  BeginOilName  EndOilName  BeginOilNotes  EndOilNotes  EndOil ");
    oil.name = "Crude1";
    oil.notes = "two words";
    EXPECT_EQ(oil.Store(), " BeginOil  BeginOilName Crude1 EndOilName  BeginOilNotes two words EndOilNotes  EndOil ");
}

TEST(KYROilNodeText, AssaysThenBlendsInOrder)
{
    KYROilNode oil;
    oil.name = "Crude1";
    oil.assays.push_back(std::make_unique<KYRAssay>(&oil, false));
    oil.assays.back()->SetBulk(kBulkName, "A1");
    oil.blends.push_back(std::make_unique<KYRBlend>(&oil));
    oil.blends.back()->name = "Mix";
    // The blend takes a copy of A1, so the assay appears twice in the stored text: once under the
    // oil and once inside the blend.
    oil.blends.back()->AddMember("A1");
    const std::string text = oil.Store();
    const size_t assay = text.find(" BeginAssay ");
    const size_t blend = text.find(" BeginBlendStructure ");
    ASSERT_NE(assay, std::string::npos);
    ASSERT_NE(blend, std::string::npos);
    EXPECT_LT(assay, blend);
    EXPECT_NE(text.find(" BeginAssay ", blend), std::string::npos);  // the member copy inside the blend
    EXPECT_EQ(text.find("Default"), std::string::npos);  // range sets are not stored
}

TEST(KYRBlendText, FieldsResultsBeforeNotesAndNullForEmpty)
{
    KYROilNode oil;
    KYRBlend blend(&oil);
    blend.name = "Mix";
    blend.results = "done";
    EXPECT_EQ(blend.Store(), " BeginBlendStructure  BeginBlendName  Mix  EndBlendName  BeginBlendResults  done "
                             " EndBlendResults  BeginBlendNotes  NULL  EndBlendNotes  EndBlendStructure ");

    WordTokenizer reader(blend.Store());
    // The caller consumes the opening word before Recall, which starts with the fields; the texts
    // in RecallReadsFieldsInAnyOrder therefore leave it out.
    ASSERT_EQ(reader.NextWord(), "BeginBlendStructure");
    KYRBlend back(&oil);
    // The stored word NULL has to overwrite this with an empty string; a Recall that merely
    // skipped NULL would leave "stale" behind.
    back.notes = "stale";
    back.Recall(reader);
    EXPECT_EQ(back.name, "Mix");
    EXPECT_EQ(back.results, "done");
    EXPECT_EQ(back.notes, "");
}

TEST(KYRBlendText, RecallReadsFieldsInAnyOrder)
{
    const struct {
        const char* what;
        const char* text;
        const char* name;
        const char* notes;
        const char* results;
        size_t members;
        const char* after;  // the next word after the recall
    } cases[] = {
        {"notes first", " BeginBlendNotes a  b EndBlendNotes BeginBlendName Mix EndBlendName EndBlendStructure next",
         "Mix", "a  b", "", 0, "next"},
        {"two-word name", " BeginBlendName Light Mix EndBlendName BeginBlendResults r EndBlendResults EndBlendStructure",
         "Light", "", "r", 0, ""},
        {"unknown words are skipped", " Odd BeginBlendName Mix EndBlendName Other EndBlendStructure x", "Mix", "", "",
         0, "x"},
        {"a member", " BeginBlendName Mix EndBlendName BeginAssay EndAssay EndBlendStructure", "Mix", "", "", 1, ""},
        {"text ends before the end word", " BeginBlendName Mix EndBlendName BeginBlendNotes n", "Mix", "n", "", 0,
         ""},
    };
    for (const auto& c : cases) {
        KYROilNode oil;
        KYRBlend blend(&oil);
        WordTokenizer reader(c.text);
        blend.Recall(reader);
        // A name is a single word, so "Light Mix" comes back as "Light" and reading goes on with
        // the next field. Notes are free text up to their end word and keep even the two blanks in
        // "a  b".
        EXPECT_EQ(blend.name, c.name) << c.what;
        EXPECT_EQ(blend.notes, c.notes) << c.what;
        EXPECT_EQ(blend.results, c.results) << c.what;
        ASSERT_EQ(blend.assays.size(), c.members) << c.what;
        // A recalled member must point to the oil that holds the blend, since the text itself
        // carries no such link.
        for (const auto& member : blend.assays) EXPECT_EQ(member->oil, &oil) << c.what;
        // Recall consumes EndBlendStructure and nothing beyond it, so the caller can read on from
        // the same tokenizer. When the text is used up, NextWord gives an empty string.
        EXPECT_EQ(reader.NextWord(), c.after) << c.what;
    }
}

TEST(KYROilNodeRangeSets, ThreeDefaultSets)
{
    KYROilNode oil;
    const struct {
        const char* set;
        const char* range;
        const char* mint;
        const char* maxt;
        const char* ncuts;
    } rows[] = {
        {"Default", "Range-1", "310.93", "700.15", "28"},    {"Default", "Range-2", "700.15", "922.15", "8"},
        {"Default", "Range-3", "922.15", "1144.26", "4"},    {"Bitumen", "Range-1", "310.93", "700.15", "28"},
        {"Bitumen", "Range-2", "700.15", "922.15", "8"},     {"Bitumen", "Range-3", "922.15", "1144.26", "4"},
        {"SingleRange", "Range", "310.93", "1144.26", "40"},
    };
    // Default and Bitumen split 310.93 to 1144.26 into three adjoining ranges with 28 + 8 + 4 = 40
    // cuts; SingleRange spans the same temperatures with 40 cuts in one range.
    ASSERT_EQ(oil.rangeSets.size(), 3u);
    // The counter runs on across the sets, so the rows must stand in the order of the sets and of
    // the ranges within them.
    size_t row = 0;
    for (const auto& set : oil.rangeSets)
        for (const auto& range : set->ranges) {
            // This stops the test before a surplus range could index past the table; the
            // comparison after the loops catches a missing one.
            ASSERT_LT(row, std::size(rows));
            EXPECT_EQ(set->name, rows[row].set);
            EXPECT_EQ(range->name, rows[row].range);
            EXPECT_EQ(range->mint, rows[row].mint);
            EXPECT_EQ(range->maxt, rows[row].maxt);
            EXPECT_EQ(range->ncuts, rows[row].ncuts);
            // The method is compared with that of a fresh KYRRange, so the sets may not override
            // it, while a changed default needs no change here.
            EXPECT_EQ(range->GetPropValue("MolecularWeight"), KYRRange().GetPropValue("MolecularWeight"));
            ++row;
        }
    EXPECT_EQ(row, std::size(rows));
}

TEST(KYROilNodePrint, ReplacesTheFileAndRefusesOneThatCannotBeOpened)
{
    KYROilNode first, second;
    first.name = "First";
    second.name = "Second";
    second.assays.push_back(std::make_unique<KYRAssay>(&second, false));
    second.assays.back()->SetBulk(kBulkName, "A1");
    // The process id keeps test processes that run at the same time from writing to the same file.
    const std::string file = ::testing::TempDir() + std::to_string(::getpid()) + "_kyr_oil_node_print.txt";
    first.PrintAll(file);
    second.PrintAll(file);
    const std::string text = ReadFile(file);
    // A search backwards from position 0 can only match at the very start, so this demands that
    // the second print begins the file and was not appended to the first.
    EXPECT_EQ(text.rfind("\n Oil: Second\n", 0), 0u) << text;
    EXPECT_EQ(text.find("First"), std::string::npos);
    EXPECT_NE(text.find("Assay Bulk Properties"), std::string::npos);
    std::remove(file.c_str());

    EXPECT_EQ(RefusalOf([&] { first.PrintAll(::testing::TempDir() + "no-such-folder/x.txt"); }),
              "Error found printing to file in KYROilNode::PrintAll");
}

// An assay whose TBP curve runs straight from T0 to T1 over its volume, cut.
void AddCutAssay(OilManager& m, const std::string& name, double T0, double T1, double ld60)
{
    // The oil name is fixed, so the caller must have added an oil named Crude before.
    RunCommand(m, "AddAssay Crude " + name);
    RunCommand(m, "AssayBulkValue Crude " + name + " LD60 " + tov::CFormat("%.3f", ld60));
    // Eleven points at 0, 10, ... 100 percent; from 350 to 600, for example, i = 4 sends "40
    // 450.000".
    for (int i = 0; i <= 10; ++i)
        RunCommand(m, "AddDistillationCurve Crude " + name + " " + tov::CFormat("%d", 10 * i) + " " +
                    tov::CFormat("%.3f", T0 + (T1 - T0) * i / 10.0));
}

void AddDistributionOilNodeText(KYRAssay& a, const std::string& name, double y0, double y1)
{
    // The assay's vector owns the property and is also what Store walks; d refers to the object on
    // the heap, which stays in place when the vector grows later.
    a.distributions.push_back(std::make_unique<KYRDistributedProperty>(&a));
    KYRDistributedProperty& d = *a.distributions.back();
    d.name = name;
    d.points = {{0.0, y0}, {100.0, y1}};
}

TEST(KYROilNodeText, OilWithAssaysABlendAndDistributionsStoresTheSameTextAfterRecall)
{
    OilManager m;
    RunCommand(m, "AddOil Crude");
    KYROilNode& oil = *m.oils[0];
    oil.notes = "north field";
    AddCutAssay(m, "A1", 350.0, 600.0, 780.0);
    AddCutAssay(m, "A2", 420.0, 750.0, 850.0);
    AddDistributionOilNodeText(*oil.assays[0], "Sulfur", 0.1, 2.0);
    AddDistributionOilNodeText(*oil.assays[0], "Nitrogen", 0.01, 0.3);
    AddDistributionOilNodeText(*oil.assays[1], "Sulfur", 0.5, 3.0);
    RunCommand(m, "Cut Crude A1");
    RunCommand(m, "Cut Crude A2");
    oil.rangeSets[0]->ranges[0]->ncuts = "14";  // changed by command: not stored
    oil.blends.push_back(std::make_unique<KYRBlend>(&oil));
    KYRBlend& blend = *oil.blends.back();
    blend.name = "Mix";
    ASSERT_EQ(blend.AddMember("A1"), 0);
    ASSERT_EQ(blend.AddMember("A2"), 0);
    // The two flows are given on different bases, 10 by standard volume and 5 by mass, so both the
    // value and its type have to come through the text.
    blend.SetMemberFlow("A1", "10", "STDVOLUME");
    blend.SetMemberFlow("A2", "5", "MASS");
    ASSERT_EQ(blend.Calculate("", -12321, {}, {}), 0) << blend.results;
    // Calculate has added its result to the oil as a third assay, next to A1 and A2, and that one
    // is stored and recalled like the others.
    ASSERT_EQ(oil.assays.size(), 3u);

    m.Store();
    const std::string text = m.resultText;
    OilManager back;
    // Store leaves the text in resultText and Recall reads it from there, so handing over this one
    // string moves the whole content to another manager.
    back.resultText = text;
    back.Recall();
    ASSERT_EQ(back.oils.size(), 1u);
    const KYROilNode& again = *back.oils[0];
    EXPECT_EQ(again.notes, "north field");
    ASSERT_EQ(again.assays.size(), 3u);
    ASSERT_EQ(again.blends.size(), 1u);
    EXPECT_EQ(again.blends[0]->assays.size(), 2u);
    // The link must lead to the recalled oil; one to the oil in m would dangle once that manager
    // is gone.
    EXPECT_EQ(again.blends[0]->oil, &again);
    EXPECT_EQ(again.assays[0]->distributions.size(), 2u);
    EXPECT_EQ(again.assays[1]->distributions.size(), 1u);
    EXPECT_EQ(again.rangeSets[0]->ranges[0]->ncuts, "28");  // the default sets again
    ASSERT_EQ(again.rangeSets.size(), 3u);
    back.Store();
    // Free texts (the calculation reports) keep their runs of blanks and the
    // reals their digits: the text is the stored one.
    EXPECT_EQ(back.resultText, text);
    // If the comparison above fails, this one tells whether words differ or only the blanks
    // between them.
    EXPECT_EQ(Words(back.resultText), Words(text));
    const std::string once = back.resultText;
    // A second pass starts from text that was itself written from recalled data, so a change that
    // creeps in with each pass would show here.
    OilManager twice;
    twice.resultText = once;
    twice.Recall();
    twice.Store();
    EXPECT_EQ(twice.resultText, once);
}

}  // namespace
