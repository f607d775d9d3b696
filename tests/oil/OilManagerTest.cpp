/*
 * Tests the oil manager's word splitting, option lists, store and recall, cloning, renaming,
 * light-end candidates, printing and command replies. A fake package stands in for the compound
 * source and records which assays were installed, so effects outside the manager can be checked
 * too. Some tests send command lines, others call methods directly and read resultText and
 * statusText, the two members through which Store and Recall hand over their text. Several tests
 * share one builder that fills a manager with two oils, and it plants values that show whether a
 * later step kept or reset them.
 */
#include "oil/OilManager.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/WordTokenizer.h"
#include "oil/OilCommandTestSupport.h"
#include "oil/OilPackageAccess.h"

namespace {

// A package of named compounds for the light-end and owner look-ups.
class FakePackage : public OilPackageAccess {
public:
    // Tests fill this by position: four texts, then boiling point, molecular weight and density. A
    // new member in the middle would shift the rows. The owner is written as oil name, dot, assay
    // name, as in Crude1.Light.
    struct Compound {
        std::string name, family, cas, owner;
        double nbp, mw, density;
    };
    std::vector<Compound> compounds;
    // Pairs of oil index and assay index, in the order of the calls.
    std::vector<std::pair<int, int>> installed;

    int OilCompoundCount() const override { return static_cast<int>(compounds.size()); }
    // A property name not listed here gives an empty text. The index is not checked, so it must
    // lie between 0 and the count less one.
    std::string OilCompoundText(int c, const std::string& p) const override
    {
        const Compound& x = compounds[static_cast<size_t>(c)];
        return p == "Name" ? x.name : p == "ChemicalFamily" ? x.family : p == "CASN" ? x.cas : std::string();
    }
    // Every name other than the first two is answered with the density.
    double OilCompoundReal(int c, const std::string& p) const override
    {
        const Compound& x = compounds[static_cast<size_t>(c)];
        return p == "NormalBoilingPoint" ? x.nbp : p == "MolecularWeight" ? x.mw : x.density;
    }
    // Water is recognised by its CAS registry number and not by its name. Without such a compound
    // the answer is -12321.
    int OilWaterIndex() const override
    {
        for (size_t i = 0; i < compounds.size(); ++i)
            if (compounds[i].cas == "7732-18-5") return static_cast<int>(i);
        return -12321;
    }
    // Changes every compound whose owner matches the whole text. Crude1.Other is therefore left
    // alone when Crude1.Light is renamed.
    void ReplaceCompoundOwner(const std::string& newOwner, const std::string& oldOwner) override
    {
        for (Compound& c : compounds)
            if (c.owner == oldOwner) c.owner = newOwner;
    }
    // Only notes the call and reports success, so a test can see which assays were handed over.
    bool AddOilPseudoComponents(int oil, int assay, std::string& /*why*/) override
    {
        installed.emplace_back(oil, assay);
        return true;
    }
};

using oiltest::Reply;
using oiltest::Send;

// Reads stored text as a list of words, so that comparisons do not depend on the number of blanks
// between them.
std::vector<std::string> TokenizerWords(const std::string& text)
{
    std::vector<std::string> words;
    WordTokenizer reader(text);
    while (!reader.AtEnd()) words.push_back(reader.NextWord());
    // Blanks at the end of the text can yield one last empty word, which is dropped.
    if (!words.empty() && words.back().empty()) words.pop_back();
    return words;
}

TEST(OilManager, TokenizeSplitsAtAnyWhiteSpace)
{
    OilManager m;
    // A blank at the end leaves an empty last word, and a text of nothing but white space becomes
    // one empty word.
    struct Case {
        std::string text;
        std::vector<std::string> words;
    } cases[] = {
        {"AddOil Crude1", {"AddOil", "Crude1"}},
        {"AddOil Crude1 ", {"AddOil", "Crude1", ""}},
        {"AddOil\tCrude1", {"AddOil", "Crude1"}},
        {" \t ", {""}},
    };
    for (const auto& c : cases) {
        m.Tokenize(c.text);
        EXPECT_EQ(m.commandWords, c.words) << '"' << c.text << '"';
    }
    // The stored-text reader keeps the tab inside the word.
    WordTokenizer reader("AddOil\tCrude1");
    EXPECT_EQ(reader.NextWord(), "AddOil\tCrude1");

    // Valid words go in first, so that the failing call with the empty text can be seen to leave
    // them in place.
    m.Tokenize("AddOil Crude1");
    EXPECT_THROW(m.Tokenize(""), std::exception);
    EXPECT_EQ(m.commandWords.size(), 2u);  // the previous words stay
    // Two words have the indexes 0 and 1, so 2 is the first one out of range. TokenOr answers with
    // a default text where Token throws.
    EXPECT_EQ(m.TokenOr(2), "-12321");
    try {
        m.Token(2);
        // Reached only if Token did not throw; without it the test would pass silently in that
        // case.
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid index for token vector");
    }
}

TEST(OilManager, OptionRowsAndLists)
{
    OilManager m;
    // An exact count, so adding or removing an option row means changing it here as well.
    ASSERT_EQ(m.listOptions.size(), 34u);
    EXPECT_EQ(m.listOptions.front().first, "CRACKCORRECTION");
    EXPECT_EQ(m.listOptions.back().first, "ESTIMATEFORMULA");
    EXPECT_EQ(m.listOptions[static_cast<size_t>(m.FindGuiList("CONVERSIONEFV"))].second, "API92");
    // This list ends with a semicolon, while the lists by experiment below do not.
    EXPECT_EQ(m.GetList("INTERPOLATION"), "QUADRATIC;CUBIC;LINEAR;");
    // List and default are separate answers. CRACKCORRECTION has no choices for TBP, shown as
    // -12321, yet still has the default NO; TBP and CHROMATOGRAPH share the same TBBASIS list but
    // differ in the default.
    struct Case {
        const char* option;
        const char* experiment;
        const char* list;
        const char* defaultValue;
    } cases[] = {
        {"CRACKCORRECTION", "D86", "NO;YES", "NO"},
        {"CRACKCORRECTION", "TBP", "-12321", "NO"},
        {"TBBASIS", "TBP", "VOLUME;MASS;MOLE;VOLUMEPCT;MASSPCT;MOLEPCT", "VOLUMEPCT"},
        {"TBBASIS", "D2887", "MASS;MASSPCT", "MASSPCT"},
        {"TBBASIS", "CHROMATOGRAPH", "VOLUME;MASS;MOLE;VOLUMEPCT;MASSPCT;MOLEPCT", "MOLE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.GetListForExperiment(c.option, c.experiment), c.list) << c.option << c.experiment;
        EXPECT_EQ(m.GetDefaultForExperiment(c.option, c.experiment), c.defaultValue) << c.option << c.experiment;
    }
    // Option names are case sensitive: tbbasis fails in the same way as a name that does not
    // exist.
    for (const char* bad : {"tbbasis", "NOPE"}) {
        try {
            m.GetListForExperiment(bad, "TBP");
            ADD_FAILURE();
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Could not get list values");
        }
    }
    EXPECT_EQ(m.GetAssayBulkTabContents("Flow"), "FlowType FlowValue");
    // A tab name in the wrong case gives an empty text here and no exception.
    EXPECT_EQ(m.GetAssayBulkTabContents("flow"), "");
    m.GetAssayBulkTabs();
    EXPECT_EQ(m.resultText, "Identification BulkProperties Interconversion Interpolation Slicing Flow");
    m.GetAssayDefaults();
    // The first 26 characters cover two whole entries and the start of the third, which is enough
    // to fix order and format.
    EXPECT_EQ(m.resultText.substr(0, 26), "LD60:-12321; MW:-12321; UO");
}

TEST(OilManager, EmptyCollectionStoreAndRecall)
{
    OilManager m;
    // Store leaves its text in resultText and Recall reads it from there, so the two calls can
    // follow each other directly.
    m.Store();
    EXPECT_EQ(TokenizerWords(m.resultText), (std::vector<std::string>{"BeginOilVersion", "1", "EndOilVersion",
                                                             "BeginOilCollection", "EndOilCollection"}));
    m.Recall();
    EXPECT_EQ(m.resultText, "Empty Oil");
    EXPECT_EQ(m.statusText, "OK");

    // Each text is refused for its own reason: a version other than 1, a missing version block, no
    // text at all, and an error answer passed in as if it were a stored oil.
    struct Case {
        const char* text;
        const char* result;
        const char* status;
    } cases[] = {
        {" BeginOilVersion  2  EndOilVersion ", "Invalid Oil Version", "Error"},
        {" BeginOil  1 ", "Invalid Oil String", "Error"},
        {"", "Invalid Oil String", "Error"},
        {"Invalid length Exception found executing command DeleteOil",
         "Error in recall string - I can not read this oil.", "Error"},
    };
    for (const auto& c : cases) {
        m.resultText = c.text;
        m.Recall();
        EXPECT_EQ(m.resultText, c.result) << c.text;
        EXPECT_EQ(m.statusText, c.status) << c.text;
    }
    // None of the refused texts may leave a half-read oil behind.
    EXPECT_TRUE(m.oils.empty());
}

// Two oils, assays with light ends, an edited range set and a blend copy.
void BuildCollection(OilManager& m)
{
    // A failed ASSERT leaves only this helper, and the calling test carries on with an incomplete
    // collection.
    for (const char* line : {"AddOil Crude1", "AddOil Crude2", "AddAssay Crude1 Light", "AddAssay Crude1 Heavy",
                             "AddAssay Crude2 Only"})
        ASSERT_TRUE(Send(m, line).ok) << line;
    KYRAssay& light = *m.oils[0]->assays[0];
    light.lights.push_back(std::make_unique<OilComponentRecord>());
    light.lights.back()->name = "Methane";
    light.lights.back()->amount = "2.5";
    light.SetBulk(FindAssayBulkIndex("LD60"), "820");
    m.oils[0]->notes = "first crude";
    // Differs from the default of 28, so that a test can tell whether the range sets were copied
    // or built anew.
    m.oils[0]->rangeSets[0]->ranges[0]->ncuts = "99";
    auto blend = std::make_unique<KYRBlend>(m.oils[0].get());
    blend->name = "Mix";
    blend->notes = "";
    // The copy is made after the light end and the bulk value are set, so that it contains both.
    blend->assays.push_back(CopyAssay(light));
    blend->assays.back()->DoIBelongToABlend = true;
    m.oils[0]->blends.push_back(std::move(blend));
}

TEST(OilManager, CollectionSurvivesStoreAndRecallWordForWord)
{
    FakePackage package;
    package.compounds = {{"Methane", "PARAFFIN", "74-82-8", "", 111.6, 16.04, 300.0}};
    OilManager m;
    m.package = &package;
    BuildCollection(m);
    // The current answer and status are part of the stored text. The double blank shows that texts
    // are not split and joined again on the way.
    m.resultText = "earlier  answer";
    m.statusText = "OK";
    m.Store();
    const std::string text = m.resultText;

    OilManager back;
    // The package has to be in place before Recall, which looks up each light end in it and drops
    // those it does not find.
    back.package = &package;
    back.resultText = text;
    back.Recall();
    EXPECT_EQ(back.resultText, "earlier  answer");  // texts keep their blanks
    EXPECT_EQ(back.statusText, "OK");
    ASSERT_EQ(back.oils.size(), 2u);
    EXPECT_EQ(back.oils[0]->notes, "first crude");
    EXPECT_EQ(back.oils[0]->assays.size(), 2u);
    ASSERT_EQ(back.oils[0]->assays[0]->lights.size(), 1u);  // methane is a package compound
    ASSERT_EQ(back.oils[0]->blends.size(), 1u);
    EXPECT_EQ(back.oils[0]->blends[0]->assays[0]->Name(), "Light");
    // Range sets are not stored: the recalled oil has the defaults.
    EXPECT_EQ(back.oils[0]->rangeSets[0]->ranges[0]->ncuts, "28");
    // One pair for each assay of the two oils, in order; the blend's copy adds none. Both managers
    // share this package, so a repeated installation would show up as extra pairs.
    EXPECT_EQ(package.installed, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}}));

    // Store writes the current answer into its text, so the two texts can only match if it is the
    // same as before the first Store.
    back.resultText = "earlier  answer";
    back.Store();
    EXPECT_EQ(back.resultText, text);
}

// The light end is lost without an error, while the assay it belonged to is still recalled.
TEST(OilManager, RecallDropsLightEndsThatAreNoPackageCompound)
{
    FakePackage package;
    OilManager m;
    BuildCollection(m);
    m.Store();
    OilManager back;
    back.package = &package;  // no compounds at all
    back.resultText = m.resultText;
    back.Recall();
    EXPECT_TRUE(back.oils[0]->assays[0]->lights.empty());
}

TEST(OilManager, CloneOilHasDefaultRangeSets)
{
    OilManager m;
    BuildCollection(m);
    const Reply r = Send(m, "CloneOil Crude1 Copy");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.result, "Cloned Oil Crude1 as Oil Copy");
    // The clone is appended at the end, so after two oils it stands at index 2.
    ASSERT_EQ(m.oils.size(), 3u);
    const KYROilNode& copy = *m.oils[2];
    EXPECT_EQ(copy.name, "Copy");
    // The clone must point to the manager that now holds it.
    EXPECT_EQ(copy.manager, &m);
    EXPECT_EQ(copy.notes, "first crude");
    EXPECT_EQ(copy.assays.size(), 2u);
    EXPECT_EQ(copy.blends.size(), 1u);
    ASSERT_EQ(copy.rangeSets.size(), 3u);
    // The source has 99 here, set by the builder. The clone shows 28 because its range sets are
    // built anew and not copied.
    EXPECT_EQ(copy.rangeSets[0]->ranges[0]->ncuts, "28");
    EXPECT_EQ(copy.rangeSets[2]->name, "SingleRange");
    EXPECT_EQ(copy.rangeSets[2]->ranges[0]->ncuts, "40");
}

TEST(OilManager, InterpreterRepliesOfTheOilAndAssayCommands)
{
    FakePackage package;
    OilManager m;
    m.package = &package;
    // The rows run in order on one manager. Names need not be unique: AddOil Crude1 twice gives
    // two oils, and DeleteOil removes one of them. Command words are case sensitive, so addoil is
    // unknown. SizeOfResults gives the length of the last answer plus one: "Crude1;" has 7
    // characters, which makes 8. The restore command then brings that text back, since the size
    // has taken its place as the result.
    struct Step {
        const char* line;
        bool ok;
        const char* result;
        const char* status;
    } steps[] = {
        {"GetOilNames", true, "", "OK"},
        {"addoil Crude1", false, "Invalid command", "Error"},
        {"AddOil Crude1", true, "Added Oil Crude1", "OK"},
        {"AddOil Crude1", true, "Added Oil Crude1", "OK"},
        {"GetNumberOfOils", true, "2", "OK"},
        {"GetOilNames", true, "Crude1;Crude1;", "OK"},
        {"DeleteOil Crude1", true, "Deleted Oil Crude1", "OK"},
        {"DeleteOil", false, "Invalid index for token vector", "Exception found executing command DeleteOil"},
        {"DeleteOil X", false, "Could not find oil named X", "Exception found executing command DeleteOil X"},
        {"AddAssay Crude1 Light", true, "Added Assay Light to Oil Crude1", "OK"},
        {"AddAssay Crude1 Heavy", true, "Added Assay Heavy to Oil Crude1", "OK"},
        {"GetAssayNames Crude1", true, "Light;Heavy;", "OK"},
        {"GetNumberOfAssays Crude1", true, "2", "OK"},
        {"GetNamesFromOilColl Crude1 Assays", false, "Invalid index for token vector",
         "Exception found executing command GetNamesFromOilColl Crude1 Assays"},
        {"GetNamesFromOilColl Crude1 Assays x", true, "Light;Heavy;", "OK"},
        {"CloneAssay Crude1 Light Copy", true, "Cloned Assay Light to Oil Crude1 as Assay Copy", "OK"},
        {"DeleteAssay Crude1 Copy", true, "Deleted Assay Curve From (Crude1,Copy)", "OK"},
        {"DeleteAssay Crude1 Copy", false, "Could not find assay named Copy",
         "Exception found executing command DeleteAssay Crude1 Copy"},
        {"OilName Crude1 Crude2", true, "Changed name of Crude1 to Crude2", "OK"},
        {"RenameOil Crude2 Crude1", true, "Renamed Oil Crude2 to Crude1", "OK"},
        {"GetOilNamesAndComposition Crude1 Light", true, "", "OK"},
        {"GetOilNames", true, "Crude1;", "OK"},
        {"SizeOfResults", true, "8", "OK"},
        {"RestoreResultsAfterGettingSize", true, "Crude1;", "OK"},
        {"Cut Crude1 Light", true,
         "Failed cutting assay Light from oil Crude1 - Invalid curve in KYRAssay::GetCurveFromOwnerAndType", "Error"},
        {"GetNamesFromAssayColl Crude1 Light Distributions", false, "Invalid index for token vector",
         "Exception found executing command GetNamesFromAssayColl Crude1 Light Distributions"},
        {"", false, "Invalid length", "Exception found executing command "},
    };
    for (const Step& s : steps) {
        const Reply r = Send(m, s.line);
        EXPECT_EQ(r.ok, s.ok) << s.line;
        EXPECT_EQ(r.result, s.result) << s.line;
        EXPECT_EQ(r.status, s.status) << s.line;
    }
    // The number of known command words; it has to follow each command added or removed.
    EXPECT_EQ(OilCommandWordCount(), 105);
}

TEST(OilManager, SizeOfResultsKeepsTheStatus)
{
    OilManager m;
    Send(m, "AddOil Abc");
    Send(m, "AddOil Abc");
    Send(m, "nothing");  // leaves "Error"
    // Removes one of the two oils named Abc, so the list below is "Abc;" with 4 characters and the
    // size is 5.
    Send(m, "DeleteOil Abc");
    Send(m, "GetOilNames");  // "Abc;"
    Reply r = Send(m, "SizeOfResults");
    EXPECT_EQ(r.result, "5");
    EXPECT_EQ(r.status, "OK");
    r = Send(m, "RestoreResultsAfterGettingSize");
    EXPECT_EQ(r.result, "Abc;");
}

TEST(OilManager, RenameAssayFollowsBlendsDistributionsAndOwners)
{
    // Both compounds belong to the same oil, but only the first is owned by the assay that is
    // renamed.
    FakePackage package;
    package.compounds = {{"NBP400", "OIL", "", "Crude1.Light", 400, 150, 800},
                         {"NBP500", "OIL", "", "Crude1.Other", 500, 250, 850}};
    OilManager m;
    m.package = &package;
    Send(m, "AddOil Crude1");
    Send(m, "AddAssay Crude1 Light");
    KYROilNode& oil = *m.oils[0];
    auto d = std::make_unique<KYRDistributedProperty>(oil.assays[0].get());
    // The owner text is planted by hand, before the assay is copied, so that the blend's
    // distribution carries it too.
    d->components = {{"Owner", "Crude1.Light"}};
    oil.assays[0]->distributions.push_back(std::move(d));
    auto blend = std::make_unique<KYRBlend>(&oil);
    // The blend has the same name as the assay, and the rename is expected to change both.
    blend->name = "Light";
    blend->assays.push_back(CopyAssay(*oil.assays[0]));
    oil.blends.push_back(std::move(blend));

    const Reply r = Send(m, "RenameAssay Crude1 Light Heavy");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.result, "Renamed Assay Light from oil Crude1 to Heavy");
    EXPECT_EQ(r.status, "OK");
    EXPECT_EQ(oil.assays[0]->Name(), "Heavy");
    EXPECT_EQ(oil.assays[0]->distributions[0]->components[0].second, "Crude1.Heavy");
    EXPECT_EQ(oil.blends[0]->name, "Heavy");
    EXPECT_EQ(oil.blends[0]->assays[0]->Name(), "Heavy");
    EXPECT_EQ(oil.blends[0]->assays[0]->distributions[0]->components[0].second, "Crude1.Heavy");
    EXPECT_EQ(package.compounds[0].owner, "Crude1.Heavy");
    EXPECT_EQ(package.compounds[1].owner, "Crude1.Other");

    // A blend word that names a blend without a copy of the assay.
    auto other = std::make_unique<KYRBlend>(&oil);
    other->name = "Empty";
    oil.blends.push_back(std::move(other));
    // X takes the place of the command word; the words after it are oil, assay and blend. The
    // blend exists but holds no such assay, and the look-up throws instead of falling back to the
    // oil's own one.
    m.Tokenize("X Crude1 Heavy Empty");
    try {
        m.GetAssayRecord();
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Could not find assay named Heavy");
    }
    m.Tokenize("X Crude1 Heavy Heavy");
    // Both assays are now called Heavy, so the addresses are compared to tell the copy from the
    // original.
    EXPECT_EQ(&m.GetAssayRecord(), oil.blends[0]->assays[0].get());
    m.Tokenize("X Crude1 Heavy");
    EXPECT_EQ(&m.GetAssayRecord(), oil.assays[0].get());
}

TEST(OilManager, LightEndCandidates)
{
    FakePackage package;
    package.compounds = {
        {"Water", "INORGANIC", "7732-18-5", "", 373.15, 18.0, 997.0},
        {"Methane", "PARAFFIN", "74-82-8", "", 111.66, 16.043, 0.65},
        {"NBP400", "OIL", "", "", 400.0, 150.0, 800.0},
        {"Methane", "PARAFFIN", "74-82-8", "", 111.66, 16.043, 0.65},
        {"Air", "INORGANIC", "132259-10-0", "", 78.9, 28.96, 1.2},
        {"n-Decane", "PARAFFIN", "124-18-5", "", 447.3, 142.28, 726.0},
    };
    OilManager m;
    m.package = &package;
    // Water, the compound of family OIL and the second Methane are left out; the others keep the
    // order of the package.
    EXPECT_EQ(m.GetLightEndsNames(), "Methane;Air;n-Decane");
    ASSERT_EQ(m.lightEndCandidates.size(), 3u);
    // The densities of Methane and Air do not come from the package, which has 0.65 and 1.2. For
    // n-Decane the package value 726 is used, written with seven decimals.
    EXPECT_EQ(m.lightEndCandidates[0]->liquidDensity, "299.7533139");
    EXPECT_EQ(m.lightEndCandidates[0]->molecularWeight, "1.6043000e+001");
    EXPECT_EQ(m.lightEndCandidates[1]->liquidDensity, "3.138751005E+02");
    EXPECT_EQ(m.lightEndCandidates[2]->liquidDensity, "7.2600000e+002");

    // Light ends of assays that are no candidate go, two in a row included.
    Send(m, "AddOil Crude1");
    Send(m, "AddAssay Crude1 Light");
    auto& lights = m.oils[0]->assays[0]->lights;
    // Gone1 and Gone2 stand side by side because a loop that steps on after erasing would skip the
    // second. Gone3 checks the end of the list.
    for (const char* name : {"Gone1", "Gone2", "Methane", "Gone3"}) {
        lights.push_back(std::make_unique<OilComponentRecord>());
        lights.back()->name = name;
    }
    const Reply r = Send(m, "GetLightEndsNames");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.result, "Methane;Air;n-Decane");
    EXPECT_EQ(r.status, "OK");
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->name, "Methane");

    // A manager that was given no package answers with an empty text.
    OilManager none;
    EXPECT_EQ(none.GetLightEndsNames(), "");
}

TEST(OilManager, PrintAllKeepsEveryOil)
{
    OilManager m;
    Send(m, "AddOil First");
    Send(m, "AddOil Second");
    // An unknown command sets the status to Error, which lets the check below see that PrintAll
    // leaves the status as it was.
    Send(m, "nothing");
    // The process id keeps test runs going on at the same time from writing to the same file.
    const std::string file = ::testing::TempDir() + std::to_string(::getpid()) + "_oil_print_all.txt";
    const Reply r = Send(m, "PrintAll " + file);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, "Error");  // the status of the command before
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Finding both names shows that the second oil was added to the file and did not overwrite the
    // first.
    EXPECT_NE(text.str().find(" Oil: First"), std::string::npos);
    EXPECT_NE(text.str().find(" Oil: Second"), std::string::npos);
    std::remove(file.c_str());

    // The folder does not exist, so the file cannot be opened and the command returns false.
    const Reply bad = Send(m, "PrintAll /nonexistent-folder/x.txt");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.result, "Error found printing to file in KYROilNode::PrintAll");
}

}  // namespace
