/*
 * Checks how binary interaction records reach the panes of a matrix as compounds join a package,
 * and how a pair file changes the list of records. Rig builds a package with one matrix of two
 * panes; a test appends records, adds compounds and reads single cells back. Records and panes are
 * separate: adding a compound copies matching records into empty cells, while editing the records
 * later leaves the panes alone. The number -12321 marks a missing cell and also a record that was
 * not found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "compounds/DatabaseWriter.h"
#include "compounds/TOVPureComponent.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "support/TempFolder.h"

namespace {

// One value for each identifier kind that a record can match on: Name, CASN, and the number that
// CompId records refer to.
struct CompoundInteractionFillingTest {
    const char* name;
    const char* casn;
    int id;
};

const CompoundInteractionFillingTest kMethane{"methane", "74-82-8", 101};
const CompoundInteractionFillingTest kEthane{"ethane", "74-84-0", 102};
const CompoundInteractionFillingTest kPropane{"propane", "74-98-6", 103};

// Values are flat, two for each pane: first the cell (first, second), then (second, first). {0.01,
// 0.02, 0.11, 0.12} thus covers two panes, with 0.11 and 0.12 in pane 1.
std::unique_ptr<TOVInteractionMatrixData> Pair(const char* kind, const std::string& a, const std::string& b,
                                               std::vector<double> values, const std::string& source = "rec")
{
    // The pane count is read from the vector here, before its contents are moved into the record
    // below.
    auto record = std::make_unique<TOVInteractionMatrixData>(static_cast<int>(values.size() / 2));
    record->firstIdentifierKind = kind;
    record->secondIdentifierKind = kind;
    record->firstIdentifier = a;
    record->secondIdentifier = b;
    record->values = std::move(values);
    record->bibliography = source;
    return record;
}

// A package whose compounds carry Name, CASN and SpecialIdentifier, with one
// two-pane matrix "PRKij" attached to a property.
struct Rig {
    // The layout gets its variables before the matrix is created with a pointer to it. The matrix
    // is handed to the package and attached to a property, and the raw pointer stays behind for
    // the tests.
    Rig()
    {
        layout.AppendStringVariable(TOVFSStringVariable("Name"));
        layout.AppendStringVariable(TOVFSStringVariable("CASN"));
        layout.AppendLongVariable(TOVFSLongVariable("SpecialIdentifier"));
        matrix = new TOVInteractionMatrix(&package, nullptr, &layout);
        matrix->SetNumberOfPanes(2);
        matrix->SetMatrixName("PRKij");
        package.AppendMatrix(matrix);
        auto* property = new TOVProperty(&package, "Fugacity");
        property->AttachMatrix(matrix);
        package.AppendProperty(property);
    }

    // Identifiers are set before the compound joins the package, because the fill triggered at the
    // end compares them with the records. OnCompoundAdded has to come last, when the new compound
    // is already counted.
    void Add(const CompoundInteractionFillingTest& spec)
    {
        auto* c = new TOVPureComponent();
        c->AppendStringVariable(TOVFSStringVariable("Name", spec.name));
        c->AppendStringVariable(TOVFSStringVariable("CASN", spec.casn));
        TOVFSLongVariable id("SpecialIdentifier");
        id.value = spec.id;
        c->AppendLongVariable(id);
        package.AppendCompound(c);
        package.AddCompound(package.GetCompoundCount() - 1);
        matrix->OnCompoundAdded();
    }

    // The pane comes last here so that it can default to 0, whereas GetValue takes it first.
    double Kij(int i, int j, int k = 0) const { return matrix->GetValue(k, i, j); }

    // Declared before the package, so it is still alive while the package and the matrix pointing
    // to it are destroyed.
    TOVPureComponent layout;
    TOVPropertyPackage package;
    TOVInteractionMatrix* matrix = nullptr;
};

class InteractionFillingTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (folder.Path() / name).string(); }

    // An unkeyed pair file; pairs are (first, second, aij, aji).
    std::string WritePairs(const std::string& name,
                           const std::vector<std::tuple<std::string, std::string, std::string, std::string>>& pairs)
    {
        // Text goes into the XML as it is, without escaping, so names must not contain characters
        // such as & or <. The file declares one pane, and each pair has one aij and one aji.
        std::string xml = "<Kij><KijDefinition><Name>PRKij</Name><NumbPanes>1</NumbPanes></KijDefinition>";
        for (const auto& [a, b, aij, aji] : pairs)
            xml += "<Binary><Type1>Name</Type1><Type2>Name</Type2><Name1>" + a + "</Name1><Name2>" + b +
                   "</Name2><aij>" + aij + "</aij><aji>" + aji + "</aji></Binary>";
        xml += "</Kij>";
        const std::string path = PathOf(name);
        // EXPECT rather than ASSERT, because the fatal form needs a function that returns void.
        EXPECT_TRUE(WriteKeyedXmlFile(path, xml, ""));
        return path;
    }

    tov::test::TempFolder folder;
    // Tests that loop over cases replace the rig to start each case with an empty matrix.
    std::unique_ptr<Rig> rig = std::make_unique<Rig>();
};

// Filling starts with the second compound, which is why the methane diagonal is still missing
// after the first one. On a diagonal both values of a pane go to the same cell, so {0.5, 0.6}
// leaves 0.6 there.
TEST_F(InteractionFillingTest, SecondCompoundFillsItsPairsAndBothDiagonals)
{
    rig->matrix->AppendRecord(Pair("Name", "methane", "ethane", {0.01, 0.02, 0.11, 0.12}));
    rig->matrix->AppendRecord(Pair("Name", "methane", "methane", {0.5, 0.6, 0.7, 0.8}));
    rig->matrix->AppendRecord(Pair("Name", "ethane", "ethane", {0.3, 0.4, 0.9, 1.0}));
    rig->Add(kMethane);
    EXPECT_EQ(rig->Kij(0, 0), -12321.0);  // one compound: nothing is filled
    rig->Add(kEthane);
    EXPECT_DOUBLE_EQ(rig->Kij(0, 1), 0.01);
    EXPECT_DOUBLE_EQ(rig->Kij(1, 0), 0.02);
    EXPECT_DOUBLE_EQ(rig->Kij(0, 1, 1), 0.11);
    EXPECT_DOUBLE_EQ(rig->Kij(1, 0, 1), 0.12);
    EXPECT_DOUBLE_EQ(rig->Kij(0, 0), 0.6);  // (i, i) writes value 1 last
    EXPECT_DOUBLE_EQ(rig->Kij(1, 1), 0.4);
    EXPECT_EQ(rig->matrix->GetParameterSource(0, 1), "rec");
    // A third compound without records keeps the missing value.
    rig->Add(kPropane);
    EXPECT_EQ(rig->Kij(0, 2), -12321.0);
    EXPECT_EQ(rig->Kij(2, 1), -12321.0);
    EXPECT_EQ(rig->matrix->GetParameterSource(0, 2), "Unknown");
    // Index 1 of the block is the cell (0, 1) of pane 0. Cell (1, 0) holds 0.02, so this also
    // fixes the order of the block as row by row.
    EXPECT_DOUBLE_EQ(rig->matrix->ValueBlock()[1], 0.01);  // the value block follows the panes
}

// Values follow the identifiers of the record, not the order in which compounds were added:
// methane to ethane is 0.01 in either order. In a symmetric pane both cells end up with the second
// value, 0.02. Pane 1 keeps its own flag, so 0.03 and 0.04 stay apart there.
TEST_F(InteractionFillingTest, PairLandsByRecordOrderAndPaneSymmetry)
{
    struct Case {
        bool methaneFirst;
        bool symmetric;
        double methaneEthane, ethaneMethane;
    };
    const Case cases[] = {
        {true, false, 0.01, 0.02}, {false, false, 0.01, 0.02}, {true, true, 0.02, 0.02}, {false, true, 0.02, 0.02}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.methaneFirst ? "methane first" : "ethane first") +
                     (c.symmetric ? ", symmetric" : ", not symmetric"));
        rig = std::make_unique<Rig>();
        rig->matrix->SetSymmetryFlag(0, c.symmetric ? 1 : 0);
        rig->matrix->AppendRecord(Pair("Name", "methane", "ethane", {0.01, 0.02, 0.03, 0.04}));
        rig->Add(c.methaneFirst ? kMethane : kEthane);
        rig->Add(c.methaneFirst ? kEthane : kMethane);
        const int m = c.methaneFirst ? 0 : 1;
        const int e = 1 - m;
        EXPECT_DOUBLE_EQ(rig->Kij(m, e), c.methaneEthane);
        EXPECT_DOUBLE_EQ(rig->Kij(e, m), c.ethaneMethane);
        EXPECT_DOUBLE_EQ(rig->Kij(m, e, 1), 0.03);
        EXPECT_DOUBLE_EQ(rig->Kij(e, m, 1), 0.04);
    }
}

// Pane 0 decides for the whole pair. The user's 0.3 in cell (0, 1) keeps out 0.01, and also the
// 0.03 meant for the still empty pane 1.
TEST_F(InteractionFillingTest, ValuePresentInPaneZeroIsNotRefilled)
{
    rig->Add(kMethane);
    rig->Add(kEthane);
    ASSERT_TRUE(rig->matrix->SetParameter(0, 1, 0, 0.3, "User"));
    // Appended after the first two compounds, so these records are first tried when propane
    // arrives.
    rig->matrix->AppendRecord(Pair("Name", "methane", "ethane", {0.01, 0.02, 0.03, 0.04}));
    rig->matrix->AppendRecord(Pair("Name", "methane", "propane", {0.05, 0.06, 0.07, 0.08}));
    rig->Add(kPropane);  // revisits (0, 1) and fills (0, 2)
    EXPECT_DOUBLE_EQ(rig->Kij(0, 1), 0.3);
    EXPECT_EQ(rig->Kij(0, 1, 1), -12321.0);  // pane 1 is skipped with pane 0
    EXPECT_EQ(rig->matrix->GetParameterSource(0, 1), "User");
    EXPECT_DOUBLE_EQ(rig->Kij(0, 2), 0.05);
    EXPECT_DOUBLE_EQ(rig->Kij(2, 0), 0.06);
}

// Each record kind is compared with one field of the compound. A pair that does not match leaves
// both cells at the missing value.
TEST_F(InteractionFillingTest, IdentifierKindsMatchOnlyTheirOwnField)
{
    struct Case {
        const char* kind;
        std::string a, b;
        bool fills;
    };
    const Case cases[] = {
        {"Name", "METHANE", "Ethane", true},        // names ignore letter case
        {"CASN", "74-82-8", "74-84-0", true},
        {"CASN", "methane", "ethane", false},       // a CAS record never matches by name
        {"CompId", "101", "102", true},
        {"CompId", "methane", "ethane", false},
        {"Formula", "methane", "ethane", false},    // unknown kind: never indexed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.a);
        rig = std::make_unique<Rig>();
        rig->matrix->AppendRecord(Pair(c.kind, c.a, c.b, {0.01, 0.02, 0.03, 0.04}));
        rig->Add(kMethane);
        rig->Add(kEthane);
        EXPECT_EQ(rig->Kij(0, 1), c.fills ? 0.01 : -12321.0);
        EXPECT_EQ(rig->Kij(1, 0), c.fills ? 0.02 : -12321.0);
    }
}

// The letter case differs between record and compound on both sides of the pair, in opposite
// directions, so folding just one of the two strings would not be enough.
TEST_F(InteractionFillingTest, CasnMatchIgnoresLetterCase)
{
    const CompoundInteractionFillingTest upper{"x1", "CAS-ABC", 1};
    const CompoundInteractionFillingTest lower{"x2", "cas-def", 2};
    rig->matrix->AppendRecord(Pair("CASN", "cas-abc", "CAS-DEF", {0.7, 0.8, 0.0, 0.0}));
    rig->Add(upper);
    rig->Add(lower);
    EXPECT_DOUBLE_EQ(rig->Kij(0, 1), 0.7);
    EXPECT_DOUBLE_EQ(rig->Kij(1, 0), 0.8);
}

// FindRecord accepts the pair in either order but compares letters exactly, unlike the fill.
// Deleting at an index outside the list does nothing.
TEST_F(InteractionFillingTest, RecordListMaintenanceRefreshesTheIndexes)
{
    EXPECT_EQ(rig->matrix->FindRecord("methane", "ethane"), -12321);
    rig->matrix->AppendRecord(Pair("Name", "methane", "ethane", {0.01, 0.02, 0, 0}));
    rig->matrix->AppendRecord(Pair("Name", "ethane", "propane", {0.03, 0.04, 0, 0}));
    EXPECT_EQ(rig->matrix->FindRecord("methane", "ethane"), 0);
    EXPECT_EQ(rig->matrix->FindRecord("propane", "ethane"), 1);  // either order
    EXPECT_EQ(rig->matrix->FindRecord("Methane", "ethane"), -12321);  // exact
    rig->matrix->DeleteRecord(5);
    rig->matrix->DeleteRecord(-1);
    EXPECT_EQ(rig->matrix->GetRecordCount(), 2);
    rig->Add(kMethane);
    rig->Add(kEthane);  // builds the indexes
    EXPECT_DOUBLE_EQ(rig->Kij(0, 1), 0.01);
    // A record appended after the indexes were built is seen by the next fill.
    rig->matrix->DeleteRecord(1);
    // Takes the place of the deleted record, so the count is two again. Indexes that were
    // refreshed by count alone would miss the change.
    rig->matrix->AppendRecord(Pair("Name", "propane", "methane", {0.05, 0.06, 0, 0}));
    rig->Add(kPropane);
    EXPECT_DOUBLE_EQ(rig->Kij(2, 0), 0.05);  // reversed match: propane is the record's first
    EXPECT_DOUBLE_EQ(rig->Kij(0, 2), 0.06);
    EXPECT_EQ(rig->Kij(1, 2), -12321.0);     // the deleted record is gone
    rig->matrix->ClearRecords();
    EXPECT_EQ(rig->matrix->GetRecordCount(), 0);
}

// Mode 0 takes over the file as it is, both propane and ethane entries included. Mode 1 keeps
// existing pairs in either order, so just propane-ethane is added and its reversed duplicate is
// skipped. Mode 2 replaces matching pairs: ethane-methane gives way to 0.1, and of the two
// propane-ethane entries 0.5 remains. The part in braces of "methane {C1}" is dropped on reading,
// and the matrix name matches in any letter case.
TEST_F(InteractionFillingTest, ModifyReplacesAddsOrReplacesMatchingRecords)
{
    const std::string file = WritePairs(
        "pairs.bin", {{"methane {C1}", "ethane", "0.1", "0.2"}, {"propane", "ethane", "0.3", "0.4"},
                      {"ethane", "propane", "0.5", "0.6"}});
    struct Case {
        int mode;
        std::vector<std::pair<std::string, double>> records;  // first identifier, aij
    };
    const Case cases[] = {
        {0, {{"methane", 0.1}, {"propane", 0.3}, {"ethane", 0.5}}},
        {1, {{"ethane", 9.0}, {"methane", 9.5}, {"propane", 0.3}}},  // only the missing pair, once
        {2, {{"methane", 9.5}, {"methane", 0.1}, {"ethane", 0.5}}},  // the later duplicate wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both starting records are restored for each mode, since the previous one has changed the
        // list.
        rig->matrix->ClearRecords();
        rig->matrix->AppendRecord(Pair("Name", "ethane", "methane", {9.0, 9.1}));
        rig->matrix->AppendRecord(Pair("Name", "methane", "propane", {9.5, 9.6}));
        ASSERT_EQ(rig->package.ModifyInteractionMatrix("prkij", file, c.mode), 0);
        ASSERT_EQ(rig->matrix->GetRecordCount(), static_cast<int>(c.records.size()));
        for (int r = 0; r < rig->matrix->GetRecordCount(); ++r) {
            EXPECT_EQ(rig->matrix->GetRecord(r)->firstIdentifier, c.records[r].first) << r;
            EXPECT_DOUBLE_EQ(rig->matrix->GetRecord(r)->values[0], c.records[r].second) << r;
        }
    }
}

// Each bad call returns -1 and leaves the one record in place. For the unreadable file this means
// that even mode 0 may not clear the list until the file has been read.
TEST_F(InteractionFillingTest, ModifyRefusesBadCallsAndKeepsRecords)
{
    const std::string file = WritePairs("pairs.bin", {{"methane", "ethane", "0.1", "0.2"}});
    rig->matrix->AppendRecord(Pair("Name", "ethane", "methane", {9.0, 9.1}));
    rig->Add(kMethane);
    rig->Add(kEthane);
    // Read after the fill, to be compared once mode 0 has succeeded and replaced the record behind
    // this cell.
    const double before = rig->Kij(0, 1);
    struct Case {
        const char* what;
        std::string matrixName, path;
        int mode;
    };
    const Case cases[] = {
        {"mode 3", "PRKij", file, 3},
        {"mode -1", "PRKij", file, -1},
        {"unknown matrix", "NRTL", file, 0},
        {"unreadable file, mode 0", "PRKij", PathOf("missing.bin"), 0},
        {"unreadable file, mode 2", "PRKij", PathOf("missing.bin"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rig->package.ModifyInteractionMatrix(c.matrixName, c.path, c.mode), -1);
        ASSERT_EQ(rig->matrix->GetRecordCount(), 1);
        EXPECT_EQ(rig->matrix->GetRecord(0)->firstIdentifier, "ethane");
    }
    // Modifying never touches the panes.
    ASSERT_EQ(rig->package.ModifyInteractionMatrix("PRKij", file, 0), 0);
    EXPECT_EQ(rig->Kij(0, 1), before);
}

// A pair file is parsed once while it stays as it was: a rewrite of the same
// size at once after, or its removal, is seen by the next application.
TEST_F(InteractionFillingTest, ModifyReadsAPairFileAgainOnceItChanges)
{
    const std::string file = WritePairs("pairs.bin", {{"methane", "ethane", "0.1", "0.2"}});
    ASSERT_EQ(rig->package.ModifyInteractionMatrix("PRKij", file, 0), 0);
    ASSERT_EQ(rig->matrix->GetRecordCount(), 1);
    EXPECT_DOUBLE_EQ(rig->matrix->GetRecord(0)->values[0], 0.1);

    // 0.7 has as many characters as 0.1, so the file keeps its size and a check of the size alone
    // would return the old value. The path is the same one, so the first call's string stays
    // valid.
    WritePairs("pairs.bin", {{"methane", "ethane", "0.7", "0.2"}});
    ASSERT_EQ(rig->package.ModifyInteractionMatrix("PRKij", file, 0), 0);
    ASSERT_EQ(rig->matrix->GetRecordCount(), 1);
    EXPECT_DOUBLE_EQ(rig->matrix->GetRecord(0)->values[0], 0.7);

    std::filesystem::remove(file);
    // Earlier parsed contents must not stand in for a file that is gone: the call fails, and the
    // record from the last good read stays.
    EXPECT_EQ(rig->package.ModifyInteractionMatrix("PRKij", file, 0), -1);
    EXPECT_EQ(rig->matrix->GetRecordCount(), 1);
}

// A failed read leaves the matrix with the two panes that the rig gave it.
TEST_F(InteractionFillingTest, ReadMatrixOfUnknownDataSetFails)
{
    EXPECT_FALSE(rig->matrix->ReadMatrix("NoSuchDataSet_h20", ""));
    EXPECT_EQ(rig->matrix->GetMatrixCount(), 2);
}

}  // namespace
