// The C++ forms of the general-compound and compound-property methods.
#include <gtest/gtest.h>

#include "interface/PackageSystemTestSupport.h"
#include "interface/exports/CompoundPropertyExports.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/GeneralCompoundExports.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

// Starts each test with a package whose only compound is Methane at index 0, so an added compound
// appears at index 1 and an unchanged list still counts 1.
class GeneralCompoundMethods : public pstest::RunningSystemTest {
protected:
    void SetUp() override
    {
        pstest::RunningSystemTest::SetUp();
        pkg = Add();
        ASSERT_EQ(tov::TovAddCompound(pkg, "Methane", message), 0) << message;
    }
    // The return code is not passed on. The text starts empty, so a lookup that writes nothing
    // also gives an empty string.
    std::string TextOf(int compound, const std::string& name)
    {
        std::string text;
        tov::TovSelectedCompoundStringProperty(pkg, compound, name, text, message);
        return text;
    }
    long pkg = -1;
};

// Each name needs its value: a name list longer than its values is refused,
// not read as empty texts, and no compound is added.
TEST_F(GeneralCompoundMethods, AParallelNameWithoutAValueIsRefused)
{
    // Three names stand against two texts, while the real lists match, so only the text pair can
    // cause the refusal.
    tov::GeneralCompoundLists lists;
    lists.textNames = {"Name", "Formula", "Notes"};
    lists.textValues = {"Hypo", "C7H16"};
    lists.realNames = {"MolecularWeight"};
    lists.realValues = {100.0};
    EXPECT_EQ(tov::TovAddGeneralCompound(pkg, lists, message), TOV_E_INVALIDARG);
    EXPECT_EQ(message, "TovAddGeneralCompound: the text names (3) and the texts (2) must be as many");
    long count = 0;
    tov::TovGetSelectedCompoundCount(pkg, &count, message);
    EXPECT_EQ(count, 1);
    // An explicit empty text counts as a value. It makes the lists three and three, and Notes is
    // then stored as empty.
    lists.textValues.push_back("");
    // Taken; a weight alone leaves the fugacities without their constants, which the positive code says.
    ASSERT_EQ(tov::TovAddGeneralCompound(pkg, lists, message), TOV_S_MISSING_ENTRIES) << message;
    EXPECT_EQ(TextOf(1, "Formula"), "C7H16");
    EXPECT_EQ(TextOf(1, "Notes"), "");
}

TEST_F(GeneralCompoundMethods, AParallelCloneNeedsMatchingSizes)
{
    tov::GeneralCompoundLists lists;
    // Two names and one value. The clone answers this mismatch with TOV_E_FAIL and its own
    // wording, whereas the add method above answers with TOV_E_INVALIDARG.
    lists.realNames = {"CriticalTemperature", "CriticalPressure"};
    lists.realValues = {250.0};
    EXPECT_EQ(tov::TovCloneGeneralCompound(pkg, "Methane", lists, message), TOV_E_FAIL);
    EXPECT_EQ(message, "TovCloneGeneralCompound Methane array sizes do not match!");
    long count = 0;
    tov::TovGetSelectedCompoundCount(pkg, &count, message);
    EXPECT_EQ(count, 1);
}

TEST_F(GeneralCompoundMethods, VectorFormsSizeByTheWordsOfTheList)
{
    std::vector<double> values;
    // The two blanks between the names do not make an empty word, so the vector gets two places,
    // not three.
    EXPECT_EQ(tov::TovSelectedCompoundDoubleProperty(pkg, 0, "MolecularWeight  CriticalTemperature", values, message),
              0);
    EXPECT_EQ(values.size(), 2u);
    // A list of blanks names no property and still succeeds. The vector holds two values from the
    // call before, so finding it empty shows that it is shrunk too.
    EXPECT_EQ(tov::TovCompoundDoubleProperty(pkg, "Methane", "   ", values, message), 0);
    EXPECT_TRUE(values.empty());
}

TEST_F(GeneralCompoundMethods, AFailedEditLeavesTheCompoundList)
{
    TovThermoContainer* container = nullptr;
    ASSERT_EQ(Api().GetContainer(pkg, container, message), 0);
    // The reference-fluid package refuses hypothetical compounds.
    container->Package()->SetPropertyPackageName(TovThermoContainer::kRefPropPackageName);
    tov::GeneralCompoundLists lists;
    lists.textNames = {"Name"};
    lists.textValues = {"Hypo"};
    // The message speaks of adding because the edit fails at that step. Methane must still be
    // there under its name, so a failed edit may not cost the package its old entry.
    EXPECT_EQ(tov::TovEditGeneralCompound(pkg, 0, lists, message), TOV_E_FAIL);
    EXPECT_EQ(message, "Compound could not be edited - error when adding compound [TovEditGeneralCompound]");
    EXPECT_EQ(container->CompoundCount(), 1);
    EXPECT_EQ(TextOf(0, "Name"), "Methane");
}

TEST(PropertyCount, CountsWordsBetweenBlanksOnly)
{
    // Only the blank separates words. A tab is part of a word, so "a b\tc" counts as two: "a" and
    // "b\tc".
    const struct {
        const char* text;
        long words;
    } cases[] = {{"", 0}, {"   ", 0}, {"a", 1}, {" a  b ", 2}, {"a\tb", 1}, {"a b\tc", 2}};
    for (const auto& c : cases) EXPECT_EQ(CAPIInstance::GetPropertyCount(c.text), c.words) << '"' << c.text << '"';
}

TEST(CapeOpenWords, PositionOfTheFirstEqualWord)
{
    // Positions count words from zero and skip the leading blank. Of two equal words the first
    // wins.
    EXPECT_EQ(tov::CapeOpenWordPosition(" A B A", "A"), 0);
    EXPECT_EQ(tov::CapeOpenWordPosition(" A B A", "B"), 1);
    // A word that is not found gives the number of words, here 2, so a caller must compare the
    // result with the count before using it as an index.
    EXPECT_EQ(tov::CapeOpenWordPosition(" A B", "C"), 2);
}

}  // namespace
