/*
 * Writes small encrypted-by-key XML tables to a temporary folder and checks how the UNIFAC loader
 * turns them into vectors of rows. The fixture's write step puts the keys into a constants file
 * and one keyed XML file per table next to it, and its load step hands the fixture's own vectors
 * to the loader, so rows and message text carry over from one load to the next. The tests cover a
 * full conversion, a repeated load that appends, a load with one file gone, and a database name
 * that has no group files. A field absent from the XML must come out as kUndefinedValue or as an
 * empty text.
 */
#include "compounds/UnifacGroupDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compounds/DatabaseWriter.h"
#include "foundation/Constants.h"
#include "support/TempFolder.h"

namespace {

// Two rows per table; the second row of each lacks a number the first has,
// which must not carry over.
const char kElements[] =
    "<D><Element><ID>1</ID><Symbol>H</Symbol><JPCRD-531>1.00794</JPCRD-531></Element>"
    "<Element><ID>6</ID><Symbol>C</Symbol></Element></D>";
// The second row gives only a Tc, so its Tb must read as undefined and not as the 23.58 of the row
// before it.
const char kJoback[] =
    "<D><Joback><JobackID>1</JobackID><GroupName>-CH3</GroupName><AtomicStr>C1H3</AtomicStr>"
    "<Tc>0.0141</Tc><Pc>-0.0012</Pc><Vc>65</Vc><Tb>23.58</Tb><Tf>-5.1</Tf><Hf>-76.45</Hf><Gf>-43.96</Gf>"
    "<Cpa>19.5</Cpa><Cpb>-0.00808</Cpb><Cpc>0.000153</Cpc><Cpd>-9.67e-08</Cpd></Joback>"
    "<Joback><JobackID>2</JobackID><GroupName>-CH2-</GroupName><Tc>0.0189</Tc></Joback></D>";
// The second row stops after Rvalue. Its Q and its names are the fields that would show 0.848 and
// CH2 if one row object were reused without a reset.
const char kGroups[] =
    "<D><UnifacGroups><MainGroup>1</MainGroup><SubGroup>1</SubGroup><Rvalue>0.9011</Rvalue>"
    "<Qvalue>0.848</Qvalue><MainName>CH2</MainName><SubName>CH3</SubName><AtomicStr>C1H3</AtomicStr>"
    "<Example>ethane</Example><JobackStr>1 1</JobackStr><ID>99</ID></UnifacGroups>"
    "<UnifacGroups><MainGroup>1</MainGroup><SubGroup>2</SubGroup><Rvalue>0.6744</Rvalue></UnifacGroups></D>";
// The two rows are the same pair seen from both ends. The second has no aji, so the loader must
// leave it undefined rather than fill it from the first row.
const char kPairs[] =
    "<D><UnifacBinary><id1>1</id1><id2>7</id2><aij>1318</aij><aji>300</aji><bij>0</bij><bji>0</bji>"
    "<cij>0</cij><cji>0</cji></UnifacBinary>"
    "<UnifacBinary><id1>7</id1><id2>1</id2><aij>300</aij></UnifacBinary></D>";

class UnifacGroupDatabaseTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (folder_.Path() / name).string(); }

    // The four group files under base "grp", each with its own key.
    void WriteAll()
    {
        // Each name here must equal the name of a file written below, and each key the one that
        // file is written with, because the loader gets only the base "grp" and the constants
        // file.
        const std::vector<std::pair<std::string, std::string>> keys = {
            {"grp-aw.bin", "ka"}, {"grp-jo.bin", "kj"}, {"grp-ag.bin", "kg"}, {"grp-u5.bin", "ku"}};
        ASSERT_TRUE(WritePhysCtesFile(PathOf("PhysCtes.bin"), keys));
        ASSERT_TRUE(WriteKeyedXmlFile(PathOf("grp-aw.bin"), kElements, "ka"));
        ASSERT_TRUE(WriteKeyedXmlFile(PathOf("grp-jo.bin"), kJoback, "kj"));
        ASSERT_TRUE(WriteKeyedXmlFile(PathOf("grp-ag.bin"), kGroups, "kg"));
        ASSERT_TRUE(WriteKeyedXmlFile(PathOf("grp-u5.bin"), kPairs, "ku"));
    }

    // Nothing is cleared before the call. That lets one test see rows being appended and another
    // see that its own row survives a failure.
    int32_t Load()
    {
        return LoadUnifacDatabaseFromFiles(groups, joback, "MyUnifac", elements, pairs, message, PathOf("grp"),
                                           PathOf("PhysCtes.bin"));
    }

    tov::test::TempFolder folder_;
    std::vector<TovUnifacGroup> groups;
    std::vector<TovJobackGroup> joback;
    std::vector<TovGroupElement> elements;
    std::vector<TovUnifacGroupPair> pairs;
    std::string message;
};

TEST_F(UnifacGroupDatabaseTest, FourTablesAreConvertedInFileOrder)
{
    WriteAll();
    // An ASSERT that fails inside WriteAll returns from WriteAll only, so this check is what ends
    // the test when the files are not there.
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(message, "");

    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].id, 1);
    EXPECT_EQ(elements[0].symbol, "H");
    EXPECT_DOUBLE_EQ(elements[0].atomicWeight, 1.00794);
    EXPECT_EQ(elements[1].symbol, "C");
    EXPECT_EQ(elements[1].atomicWeight, kUndefinedValue);  // not the hydrogen value
    // The XML has no number for this field, so the value can only come from the conversion itself.
    EXPECT_EQ(elements[0].spare1, -12321);

    ASSERT_EQ(joback.size(), 2u);
    EXPECT_EQ(joback[0].name, "-CH3");
    EXPECT_EQ(joback[0].atomicStructure, "C1H3");
    EXPECT_DOUBLE_EQ(joback[0].Tb, 23.58);
    EXPECT_DOUBLE_EQ(joback[0].Cpd, -9.67e-08);
    EXPECT_EQ(joback[1].id, 2);
    EXPECT_DOUBLE_EQ(joback[1].Tc, 0.0189);
    EXPECT_EQ(joback[1].Tb, kUndefinedValue);

    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].mainGroup, 1);
    EXPECT_EQ(groups[0].subGroup, 1);
    EXPECT_DOUBLE_EQ(groups[0].R, 0.9011);
    EXPECT_DOUBLE_EQ(groups[0].Q, 0.848);
    EXPECT_EQ(groups[0].mainName, "CH2");
    EXPECT_EQ(groups[0].subName, "CH3");
    EXPECT_EQ(groups[0].example, "ethane");
    EXPECT_EQ(groups[0].jobackStructure, "1 1");
    EXPECT_EQ(groups[1].subGroup, 2);
    EXPECT_EQ(groups[1].Q, kUndefinedValue);
    // A missing text gives an empty string, not the "CH2" of the first row.
    EXPECT_EQ(groups[1].mainName, "");

    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].firstGroup, 1);
    EXPECT_EQ(pairs[0].secondGroup, 7);
    EXPECT_DOUBLE_EQ(pairs[0].aij, 1318.0);
    EXPECT_DOUBLE_EQ(pairs[0].aji, 300.0);
    EXPECT_EQ(pairs[1].firstGroup, 7);
    EXPECT_EQ(pairs[1].aji, kUndefinedValue);

    // A second load appends.
    ASSERT_EQ(Load(), 0);
    // Two rows from the first load and two from the second make four.
    EXPECT_EQ(groups.size(), 4u);
    EXPECT_EQ(pairs.size(), 4u);
}

TEST_F(UnifacGroupDatabaseTest, MissingFileFailsWithTheDatabaseNameAndAppendsNothing)
{
    struct Case {
        const char* name;
        bool removeConstants;
    };
    // Without the constants file the keyed files read as garbage.
    for (const Case& c : {Case{"grp-u5.bin", false}, Case{"grp-aw.bin", false}, Case{"PhysCtes.bin", true}}) {
        SCOPED_TRACE(c.name);
        // All files are written again in each round, which brings back the one that the round
        // before removed.
        WriteAll();
        std::filesystem::remove(PathOf(c.name));
        // One default row is put in first. A size of 1 afterwards shows both that nothing was
        // appended and that the caller's rows were not cleared.
        groups.assign(1, TovUnifacGroup{});
        elements.clear();
        message.clear();
        EXPECT_EQ(Load(), kUnifacDatabaseFailed);
        EXPECT_EQ(message, "Failed to access database MyUnifac");
        EXPECT_EQ(groups.size(), 1u);
        EXPECT_TRUE(elements.empty());
        // This vector and the pairs are never reset between rounds, so a row added by any round
        // would still show here.
        EXPECT_TRUE(joback.empty());
        EXPECT_TRUE(pairs.empty());
    }
}

TEST_F(UnifacGroupDatabaseTest, NoGroupFilesConfiguredFails)
{
    // The library's own database family has no group files: the caller
    // must hear that rather than get empty tables.
    EXPECT_EQ(LoadUnifacDatabase(groups, joback, "StandardUNIFAC", elements, pairs, message),
              kUnifacDatabaseFailed);
    EXPECT_EQ(message, "Failed to access database StandardUNIFAC");
    EXPECT_TRUE(groups.empty());
}

}  // namespace
