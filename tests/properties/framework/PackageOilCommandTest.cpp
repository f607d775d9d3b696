// The oil commands as a host sends them to a package.
#include <gtest/gtest.h>

#include <string>

#include "compounds/TOVPureComponent.h"
#include "compounds/TOVVariables.h"
#include "oil/OilManager.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Fixture holding a package with a small compound mapping. Add puts compounds into it, and Send
// runs one oil command line whose reply lands in the members out and action, so a reply that is
// needed later must be copied before the next Send.
class PackageOilBed : public testing::Test {
protected:
    void SetUp() override { Prepare(package); }

    // Static, and given the package to set up, so that a test can build a second package with the
    // same mapping as the fixture's own.
    static void Prepare(TOVPropertyPackage& p)
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily", "Owner"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        for (const char* name : {"NormalBoilingPoint", "MolecularWeight", "LiquidDensity@298"})
            mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        p.SetCompoundMapping(mapping);
        p.InitializePropertyPackage();
    }

    // The new compound is filled through the returned pointer first and then added by the last
    // index of the list. Every compound gets a boiling point of 300, whatever its name says:
    // "NBP400" has 300 too.
    void Add(const char* name, const char* cas, const char* family, double mw, double density, const char* owner = "")
    {
        TOVPureComponent* c = package.NewCompound();
        c->SetStringValueByName("Name", name);
        c->SetStringValueByName("CASN", cas);
        c->SetStringValueByName("ChemicalFamily", family);
        c->SetStringValueByName("Owner", owner);
        c->SetDoubleValueByName("MolecularWeight", mw);
        c->SetDoubleValueByName("NormalBoilingPoint", 300.0);
        c->SetDoubleValueByName("LiquidDensity@298", density);
        package.AddCompound(package.GetCompoundCount() - 1);
    }

    long Send(const std::string& line)
    {
        // Clearing both strings first means that a check after the call cannot pass on text left
        // by the previous command.
        out.clear();
        action.clear();
        return package.OilCommand(line, out, action);
    }

    TOVPropertyPackage package;
    std::string out, action;
};

// Stores an oil with one assay as text, deletes the oil, and feeds the text back. The assay name
// read at the end shows that the assay returned with its oil.
TEST_F(PackageOilBed, StoreDeleteAndRecallRestoresTheOil)
{
    EXPECT_EQ(Send("AddOil Crude1"), 0);
    EXPECT_EQ(out, "Added Oil Crude1");
    EXPECT_EQ(action, "OK");
    EXPECT_EQ(Send("AddAssay Crude1 Light"), 0);
    EXPECT_EQ(Send("Store"), 0);
    const std::string stored = out;
    // The expected prefix is 35 characters long, counting the leading and trailing blank and the
    // double blanks around the version number.
    EXPECT_EQ(stored.substr(0, 35), " BeginOilVersion  1  EndOilVersion ");
    EXPECT_EQ(Send("DeleteOil Crude1"), 0);
    EXPECT_EQ(Send("GetNumberOfOils"), 0);
    EXPECT_EQ(out, "0");
    // The host places its stored text in the result before "Recall".
    package.GetOilManager().resultText = stored;
    EXPECT_EQ(Send("Recall"), 0);
    EXPECT_EQ(Send("GetAssayNames Crude1"), 0);
    EXPECT_EQ(out, "Light;");

    // Command names are case-sensitive: "addoil" is refused with -1, where "AddOil" was accepted
    // above.
    EXPECT_EQ(Send("addoil Crude2"), -1);
    EXPECT_EQ(out, "Invalid command");
    EXPECT_EQ(Send("InstallOil Crude1 Light"), 0);
    EXPECT_EQ(action, "Install");
}

TEST_F(PackageOilBed, LightEndsAreThePackagesOwnLightCompounds)
{
    Add("Water", "7732-18-5", "INORGANIC", 18.015, 997.0);
    Add("Methane", "74-82-8", "PARAFFIN", 16.043, 300.0);
    Add("NBP400", "-1000", "OIL", 150.0, 800.0);
    OilManager& manager = package.GetOilManager();
    EXPECT_EQ(manager.GetLightEndsNames(), "Methane");
    ASSERT_EQ(manager.lightEndCandidates.size(), 1u);
    // The density is compared as text and is not the 300.0 passed to Add, so it is converted on
    // the way to the candidate. The weight keeps its value but is written with a three-digit
    // exponent; both strings must match to the last character.
    EXPECT_EQ(manager.lightEndCandidates[0]->liquidDensity, "299.7533139");
    EXPECT_EQ(manager.lightEndCandidates[0]->molecularWeight, "1.6043000e+001");
}

// An owner is written as oil name, dot, assay name. The second compound's owner, "Crude1.Lighter",
// begins with the full text "Crude1.Light", so a rename that compared only the beginning would
// wrongly change it as well.
TEST_F(PackageOilBed, RenameAssayRenamesTheOwnersOfItsCompounds)
{
    Add("NBP400", "-1000", "OIL", 150.0, 800.0, "Crude1.Light");
    Add("NBP500", "-1001", "OIL", 250.0, 850.0, "Crude1.Lighter");
    ASSERT_EQ(Send("AddOil Crude1"), 0);
    ASSERT_EQ(Send("AddAssay Crude1 Light"), 0);
    EXPECT_EQ(Send("RenameAssay Crude1 Light Heavy"), 0);
    EXPECT_EQ(out, "Renamed Assay Light from oil Crude1 to Heavy");
    EXPECT_EQ(package.GetCompoundAt(0)->GetStringValueByName("Owner"), "Crude1.Heavy");
    EXPECT_EQ(package.GetCompoundAt(1)->GetStringValueByName("Owner"), "Crude1.Lighter");
}

// A TBP assay A of oil O, cut into ten fixed cuts.
const char* const kCutLines[] = {
    "AssayBulkValue O A EXPERIMENT TBP",     "AssayBulkValue O A TBBASIS VOLUME",
    "AssayBulkValue O A LD60 800",           "AssayBulkValue O A SLICESTYLE FIXEDCUTS",
    "AssayBulkValue O A NUMBEROFCUTS 10",    "AddDistillationCurve O A 0 350",
    "AddDistillationCurve O A 0.1 400",      "AddDistillationCurve O A 0.3 450",
    "AddDistillationCurve O A 0.5 500",      "AddDistillationCurve O A 0.7 560",
    "AddDistillationCurve O A 0.9 650",      "AddDistillationCurve O A 1 720",
};

// Cuts the same assay three times: fresh, again after unrelated commands, and in a second package.
// The replies are compared as whole strings, so a change in one printed digit fails the test.
TEST_F(PackageOilBed, CutResultsDoNotDependOnEarlierCommandsOrOnThePackage)
{
    ASSERT_EQ(Send("AddOil O"), 0);
    ASSERT_EQ(Send("AddAssay O A"), 0);
    for (const char* line : kCutLines) ASSERT_EQ(Send(line), 0) << line;
    EXPECT_EQ(Send("Cut O A"), 0);
    EXPECT_EQ(out, "Cut assay A from oil O");
    EXPECT_EQ(action, "OK");
    ASSERT_EQ(Send("GetPseudoCompProperties O A"), 0);
    const std::string properties = out;
    ASSERT_EQ(Send("GetCurve O A D86"), 0);
    const std::string d86 = out;
    EXPECT_FALSE(d86.empty());

    // Other assays, failures and reads in between change nothing of A.
    EXPECT_EQ(Send("AddAssay O B"), 0);
    EXPECT_EQ(Send("Cut O B"), 0);  // answered in its own words
    // Assay B has no bulk values and no curve. Its failed cut still returns 0 and shows only in
    // the action, whereas GetCurve on the same assay returns -1, so the return value alone does
    // not tell whether a cut worked.
    EXPECT_EQ(action, "Error");
    EXPECT_EQ(Send("GetCurve O B D86"), -1);
    EXPECT_EQ(Send("GetPhysicalPropertyCurve O A Temperature DynamicViscosity 300 400 5"), 0);
    EXPECT_EQ(Send("Cut O A"), 0);
    EXPECT_EQ(Send("GetPseudoCompProperties O A"), 0);
    EXPECT_EQ(out, properties);

    // A second package, its assays made in the other order, answers the same.
    TOVPropertyPackage other;
    Prepare(other);
    std::string otherOut, otherAction;
    auto sendOther = [&](const std::string& line) { return other.OilCommand(line, otherOut, otherAction); };
    sendOther("AddOil O");
    sendOther("AddAssay O B");
    sendOther("AddAssay O A");
    // The replies to these set-up lines are not checked; a line that failed here would have to
    // show in the comparisons below.
    for (const char* line : kCutLines) sendOther(line);
    EXPECT_EQ(sendOther("Cut O A"), 0);
    EXPECT_EQ(sendOther("GetPseudoCompProperties O A"), 0);
    EXPECT_EQ(otherOut, properties);
    EXPECT_EQ(sendOther("GetCurve O A D86"), 0);
    EXPECT_EQ(otherOut, d86);
    // The first package's replies are its own.
    EXPECT_EQ(package.GetOilManager().resultText, properties);
}

}  // namespace
