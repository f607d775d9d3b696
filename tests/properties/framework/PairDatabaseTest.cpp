/*
 * Checks the way of binary pair parameters from a database file into an interaction matrix. Each
 * test writes a small XML database to a temporary folder and loads it, either through
 * LoadInteractionMatrixFromFiles or directly through KYRDataManager. A load sets the pane count,
 * names and symmetry on the matrix but hands the pair records back separately; the last test
 * appends them to the matrix and reads the values after adding compounds. The value -12321 marks a
 * number that was not given.
 */
#include "properties/framework/BinaryPairDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compounds/DatabaseWriter.h"
#include "compounds/KYRDataManager.h"
#include "compounds/TOVPureComponent.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "support/TempFolder.h"

namespace {

using Records = std::vector<std::unique_ptr<TOVInteractionMatrixData>>;

// The pane count is passed as text so that tests can write an empty or absurd one. There are four
// pane names, with uneven blanks between them, but only three symmetry flags.
std::string KijFile(const std::string& numbPanes, const std::string& pairs)
{
    return "<?xml version=\"1.0\"?><Kij><KijDefinition><Name>PRKij</Name><NumbPanes>" + numbPanes +
           "</NumbPanes><PaneNames>kij  kji lij extra</PaneNames><SymType1>1</SymType1><SymType2>0</SymType2>"
           "<SymType3>1</SymType3></KijDefinition>" +
           pairs + "</Kij>";
}

// All six values differ, so a value read into the wrong place shows up. The first name carries a
// remark in braces that the load must strip.
const char kMethaneEthane[] =
    "<Binary><ID>1</ID><Type1>Name</Type1><Type2>Name</Type2><Name1>methane {C1}</Name1><Name2>ethane</Name2>"
    "<aij>0.01</aij><aji>0.02</aji><bij>0.03</bij><bji>0.04</bji><cij>0.05</cij><cji>0.06</cji>"
    "<Tmin>100</Tmin><Tmax>400</Tmax><Bibliography>fitted</Bibliography></Binary>";

class PairDatabaseTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (folder_.Path() / name).string(); }

    // A keyed database beside its constants file, as the data folder has them.
    void WriteDatabase(const std::string& xml)
    {
        // The constants file lists the key under the database's file name, and the database is
        // written with that same key, so the two must be changed together. A failed ASSERT leaves
        // only this helper, not the calling test.
        ASSERT_TRUE(WritePhysCtesFile(PathOf("PhysCtes.bin"), {{"KYRPR.bin", "pr7"}}));
        ASSERT_TRUE(WriteKeyedXmlFile(PathOf("KYRPR.bin"), xml, "pr7"));
    }

    // The records go to records_ and any text to message_; only the pane settings reach the
    // matrix.
    std::int32_t Load(TOVInteractionMatrix& matrix)
    {
        return LoadInteractionMatrixFromFiles(records_, message_, "KYRPR", PathOf("KYRPR.bin"),
                                              PathOf("PhysCtes.bin"), matrix);
    }

    tov::test::TempFolder folder_;
    Records records_;
    std::string message_;
};

TEST_F(PairDatabaseTest, KeyedDatabaseSetsPanesNamesSymmetryAndRecords)
{
    WriteDatabase(KijFile("3", kMethaneEthane));
    TOVInteractionMatrix matrix;
    records_.push_back(std::make_unique<TOVInteractionMatrixData>(1));  // replaced by the load
    ASSERT_EQ(Load(matrix), 0);
    EXPECT_EQ(matrix.GetMatrixCount(), 3);
    EXPECT_EQ(matrix.GetMatrixName(), "PRKij");
    // Two blanks separate two names; the name past the pane count is dropped.
    EXPECT_EQ(matrix.GetPaneNames(), (std::vector<std::string>{"kij", "kji", "lij"}));
    EXPECT_EQ(matrix.GetSymmetryFlag(0), 1);
    EXPECT_EQ(matrix.GetSymmetryFlag(1), 0);
    EXPECT_EQ(matrix.GetSymmetryFlag(2), 1);
    ASSERT_EQ(records_.size(), 1u);
    const TOVInteractionMatrixData& record = *records_[0];
    EXPECT_EQ(record.firstIdentifier, "methane");
    EXPECT_EQ(record.secondIdentifier, "ethane");
    EXPECT_EQ(record.firstIdentifierKind, "Name");
    EXPECT_EQ(record.values, (std::vector<double>{0.01, 0.02, 0.03, 0.04, 0.05, 0.06}));
    // The first two reference numbers are Tmin and Tmax; the next one is not in the file and stays
    // undefined.
    EXPECT_EQ(record.referenceNumbers[0], 100.0);
    EXPECT_EQ(record.referenceNumbers[1], 400.0);
    EXPECT_EQ(record.referenceNumbers[2], -12321.0);
    EXPECT_EQ(record.bibliography, "fitted");
}

// A load that fails must leave everything as it was: the matrix keeps its pane count and name, the
// caller keeps its record, and the message stays empty.
TEST_F(PairDatabaseTest, FailedLoadsLeaveMatrixAndRecordsAlone)
{
    struct Case {
        const char* what;
        std::string xml;  // empty: no database file at all
    };
    const Case cases[] = {
        {"empty pane count", KijFile("", kMethaneEthane)},
        {"zero panes", KijFile("0", kMethaneEthane)},
        {"absurd pane count", KijFile("2000000000", kMethaneEthane)},
        {"no kij definition", std::string("<Kij>") + kMethaneEthane + "</Kij>"},
        {"no file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the case that has no file would load the database written by the case
        // before it.
        std::filesystem::remove(PathOf("KYRPR.bin"));
        if (!c.xml.empty()) WriteDatabase(c.xml);
        TOVInteractionMatrix matrix;
        // Settings given before the load make an untouched matrix distinguishable from one that
        // was reset.
        matrix.SetNumberOfPanes(1);
        matrix.SetMatrixName("Before");
        records_.clear();
        records_.push_back(std::make_unique<TOVInteractionMatrixData>(1));
        message_.clear();
        EXPECT_EQ(Load(matrix), kPairDatabaseFailed);
        EXPECT_EQ(message_, "");
        EXPECT_EQ(matrix.GetMatrixCount(), 1);
        EXPECT_EQ(matrix.GetMatrixName(), "Before");
        EXPECT_EQ(records_.size(), 1u);
    }
}

TEST_F(PairDatabaseTest, IdentifiersLoseRemarkAndTrailingBlanks)
{
    // A remark is cut only when a name stands before it, together with the blanks in between. Text
    // that begins with a brace is kept whole, and blanks alone become an empty identifier.
    const std::pair<const char*, const char*> cases[] = {
        {"methane {C1}", "methane"},  {"methane  ", "methane"}, {"{C1} methane", "{C1} methane"},
        {"n-butane{x}", "n-butane"}, {"", ""},                  {"   ", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(NormalisePairIdentifier(text), expected) << text;
}

TEST_F(PairDatabaseTest, PaneCountDecidesWhichValuesAreRead)
{
    // The bji element appears twice. The values expected for two panes contain 4, so the first one
    // counts and the later "x" is ignored; the lij element is not read in any of the cases.
    const std::string pairs =
        "<Binary><Type1>CASN</Type1><Type2>CASN</Type2><Name1>{odd}</Name1><Name2>74-84-0 </Name2>"
        "<aij>1</aij><aji>2</aji><bij>3</bij><bji>4</bji><cij>5</cij><cji>6</cji><lij>9</lij>"
        "<bji>x</bji></Binary>";
    struct Case {
        const char* panes;
        std::vector<double> values;
    };
    // Each pane takes two values, one per direction: one pane reads aij and aji, two panes also
    // bij and bji. Six panes still allocate 2 * 6 = 12 values, all left undefined.
    const Case cases[] = {
        {"2", {1, 2, 3, 4}},
        {"1", {1, 2}},
        {"6", std::vector<double>(12, -12321.0)},  // no value layout for six panes
        {"999999", {}},                             // beyond any matrix: no values allocated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panes);
        KYRDataManager manager;
        ASSERT_TRUE(WriteKeyedXmlFile(PathOf("pairs.xml"), KijFile(c.panes, pairs), ""));
        ASSERT_TRUE(KYRDataManager::LoadBinaryDatabase(false, manager, PathOf("pairs.xml")));
        const auto record = KYRDataManager::MakeInteractionData(manager, 0);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->values, c.values);
        EXPECT_EQ(record->firstIdentifier, "{odd}");
        EXPECT_EQ(record->secondIdentifier, "74-84-0");
        // The file holds one pair, so index 1 is past the end; that and a negative index give a
        // null pointer.
        EXPECT_EQ(KYRDataManager::MakeInteractionData(manager, 1), nullptr);
        EXPECT_EQ(KYRDataManager::MakeInteractionData(manager, -1), nullptr);
    }
}

// A later load copies the first parse, so what one matrix does to its
// records reaches no other; a file rewritten in between is read again.
TEST_F(PairDatabaseTest, LaterLoadsCopyTheParseUntilTheFileChanges)
{
    WriteDatabase(KijFile("3", kMethaneEthane));
    TOVInteractionMatrix first;
    ASSERT_EQ(Load(first), 0);
    ASSERT_EQ(records_.size(), 1u);
    // Changes the loaded record only. The second load must still deliver "fitted", which it could
    // not if the records were shared with the stored parse.
    records_.front()->bibliography = "changed by the first matrix";
    TOVInteractionMatrix second;
    ASSERT_EQ(Load(second), 0);
    ASSERT_EQ(records_.size(), 1u);
    EXPECT_EQ(records_.front()->bibliography, "fitted");
    EXPECT_EQ(second.GetMatrixCount(), 3);

    // The new file has two panes and no pairs. The third load must therefore report 2 and also
    // empty the records left by the second.
    WriteDatabase(KijFile("2", ""));
    TOVInteractionMatrix third;
    ASSERT_EQ(Load(third), 0);
    EXPECT_EQ(third.GetMatrixCount(), 2);
    EXPECT_TRUE(records_.empty());
}

// The loaded pair reaches the panes in both compound orders: pane 0 and 2
// are symmetric (the reverse value wins), pane 1 is not.
TEST_F(PairDatabaseTest, LoadedPairFillsBothOrders)
{
    // The file gives the pair as methane, ethane. Adding the compounds in both orders shows that
    // the matrix also finds the pair when its compounds stand the other way round.
    WriteDatabase(KijFile("3", kMethaneEthane));
    for (const bool methaneFirst : {true, false}) {
        SCOPED_TRACE(methaneFirst ? "methane first" : "ethane first");
        TOVPropertyPackage package;
        TOVPureComponent layout;
        layout.AppendStringVariable(TOVFSStringVariable("Name"));
        auto* matrix = new TOVInteractionMatrix(&package, nullptr, &layout);
        package.AppendMatrix(matrix);
        Records loaded;
        ASSERT_EQ(LoadInteractionMatrixFromFiles(loaded, message_, "KYRPR", PathOf("KYRPR.bin"),
                                                 PathOf("PhysCtes.bin"), *matrix),
                  0);
        // The records are moved out of the vector, which holds only null pointers afterwards.
        for (auto& record : loaded) matrix->AppendRecord(std::move(record));
        for (const char* name : methaneFirst ? std::vector<const char*>{"methane", "ethane"}
                                             : std::vector<const char*>{"ethane", "methane"}) {
            auto* c = new TOVPureComponent();
            c->AppendStringVariable(TOVFSStringVariable("Name", name));
            package.AppendCompound(c);
            package.AddCompound(package.GetCompoundCount() - 1);
            matrix->OnCompoundAdded();
        }
        // The positions of methane and ethane in the package: 0 and 1, or 1 and 0 when ethane is
        // added first. The checks below then hold for both orders.
        const int m = methaneFirst ? 0 : 1;
        const int e = 1 - m;
        // Pane 0 has 0.01 and 0.02 in the file and answers 0.02 both ways. Pane 1 keeps 0.03 and
        // 0.04 apart by direction, and pane 2 takes 0.06 over 0.05.
        EXPECT_DOUBLE_EQ(matrix->GetValue(0, m, e), 0.02);
        EXPECT_DOUBLE_EQ(matrix->GetValue(0, e, m), 0.02);
        EXPECT_DOUBLE_EQ(matrix->GetValue(1, m, e), 0.03);
        EXPECT_DOUBLE_EQ(matrix->GetValue(1, e, m), 0.04);
        EXPECT_DOUBLE_EQ(matrix->GetValue(2, m, e), 0.06);
        EXPECT_EQ(matrix->GetParameterSource(m, e), "fitted");
    }
}

}  // namespace
