/*
 * Exercises the services a package offers for binary interaction parameters: finding a matrix by
 * name, reading and changing values, undoing changes, copying whole matrices, listing missing
 * pairs and exporting. The fixture builds one package with three matrices, four properties and
 * three compounds, and fills each cell with a value computed from its position. Tests change
 * parameters through the package and check them directly on the matrices, or the other way round.
 * Changes made through the package leave records in KijChanges, which ResetInteractionParameters
 * uses to go back. Host messages pass through a global callback and LastMessage, so a test that
 * installs the callback has to remove it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "interface/instance/CAPIInstance.h"
#include "properties/framework/InterfaceSettings.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace package_interaction_services_test {

// Shared by the pane count and the whole-matrix calls, and used both for an unknown name and for a
// property that has no matrix.
constexpr char kNotFound[] = "Failed because IPMatrixName not found.";

// A property whose stamps can be brought up to the package counters.
class StampingProperty : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // Lets a test bring the stamps up to date without calculating a property, so that a later
    // invalidation has something to change.
    void Touch() { RefreshStamps(kDependsOnState); }
};

// A package of three compounds with:
//   property 0 "Fugacity"  -> matrix "PRKij" (data set "PRData", 2 panes)
//   property 1 "Enthalpy"  -> matrix "prkij" (data set "OtherData", 1 pane): same group as property 0
//   property 2 "Viscosity" -> no matrix
//   property 3 "Activity"  -> matrix "NRTLKij" (data set "NRTLData", 1 pane)
class PackageInteractionTest : public ::testing::Test {
protected:
    // The order matters: matrices exist before the properties that attach them, and compounds come
    // next because adding one grows the matrices. Values can be set only when three compounds are
    // in place.
    void SetUp() override
    {
        pr = AddMatrix("PRData", "PRKij", 2);
        other = AddMatrix("OtherData", "prkij", 1);
        nrtl = AddMatrix("NRTLData", "NRTLKij", 1);
        AddProperty("Fugacity", pr);
        AddProperty("Enthalpy", other);
        AddProperty("Viscosity", nullptr);
        AddProperty("Activity", nrtl);
        // After the compounds, cell (i, j) of pane k gets 0.01 * (1 + i + 3j) + k. Pair (0, 1) in
        // pane 0 is 0.04, pair (2, 0) in pane 1 is 1.03 and pair (0, 2) in pane 1 is 1.07. Swapped
        // indexes or a wrong pane therefore give a different number, and no cell starts at zero.
        for (const char* name : {"methane", "ethane", "propane"}) AddCompound(name);
        // Every pair starts at a known value and source.
        for (TOVInteractionMatrix* m : {pr, other, nrtl})
            for (int k = 0; k < m->GetMatrixCount(); ++k)
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        ASSERT_TRUE(m->SetParameter(i, j, k, 0.01 * (1 + i + 3 * j) + k, "Database"));
    }

    // Data set name and matrix name are separate keys: FindMatrix looks for the first, the
    // parameter calls for the second. The order of the calls fixes the matrix indexes 0, 1 and 2.
    TOVInteractionMatrix* AddMatrix(const std::string& dataSet, const std::string& name, int panes)
    {
        auto* m = new TOVInteractionMatrix(&package, nullptr, nullptr);
        m->SetNumberOfPanes(panes);
        m->SetDataSetName(dataSet);
        m->SetMatrixName(name);
        package.AppendMatrix(m);
        return m;
    }

    // The matrix may be null, which gives a property without interaction parameters. The order of
    // calls fixes the property index that the lookup tests expect.
    void AddProperty(const std::string& name, TOVInteractionMatrix* matrix)
    {
        auto* p = new StampingProperty(&package, name);
        p->AttachMatrix(matrix);
        package.AppendProperty(p);
    }

    // Does the steps that adding a compound needs here: append it, add it by its new index, then
    // notify each matrix. The final check confirms that the matrices kept pace with the package.
    void AddCompound(const std::string& name)
    {
        auto* c = new TOVPureComponent();
        c->AppendStringVariable(TOVFSStringVariable("Name", name));
        package.AppendCompound(c);
        package.AddCompound(package.GetCompoundCount() - 1);
        // The container grows the matrices after the package took the compound.
        for (int m = 0; m < package.GetMatrixCount(); ++m) package.GetMatrixAt(m)->OnCompoundAdded();
        ASSERT_EQ(pr->GetCompoundCount(), package.GetCompoundCount());
    }

    TOVPropertyPackage package;
    TOVInteractionMatrix* pr = nullptr;
    TOVInteractionMatrix* other = nullptr;
    TOVInteractionMatrix* nrtl = nullptr;
};

long LoggingCallback(long* code);
// Kept outside the fixture because the host callback is a plain function and cannot reach a test
// object. It keeps its contents between tests, so a test clears it before use.
std::vector<std::pair<long, std::string>> callbackLog;
long LoggingCallback(long* code)
{
    // Copies LastMessage during the call, as the next notification will replace it. This relies on
    // the text being set before the callback is invoked.
    callbackLog.emplace_back(*code, LastMessage);
    return 0;
}

// ---------------------------------------------------------------------------
// Finding the property and the matrix

TEST_F(PackageInteractionTest, MatricesOfOneNameFormOneGroupServedByTheFirst)
{
    // Lookup ignores case and gives the first property of the group. A property without a matrix
    // is filed under the name NoMatrixAttached, which is why that name leads to index 2, while an
    // unknown name gives -12321.
    EXPECT_EQ(package.FindPropertyByMatrixName("PRKIJ"), 0);
    EXPECT_EQ(package.FindPropertyByMatrixName("nrtlkij"), 3);
    EXPECT_EQ(package.FindPropertyByMatrixName("NoMatrixAttached"), 2);
    EXPECT_EQ(package.FindPropertyByMatrixName("Unknown"), -12321);
    const TovMatrixPropertyIndex& index = package.MatrixPropertyIndex();
    ASSERT_EQ(index.GroupCount(), 3);
    EXPECT_EQ(index.members[0], (std::vector<int>{0, 1}));

    // Both read and write reach the first property's matrix only.
    EXPECT_DOUBLE_EQ(package.GetBinaryCoeff("prkij", 0, 1, 1), pr->GetValue(1, 0, 1));
    package.LetBinaryCoeff("prkij", 0, 1, 0, "Mine", 0.5);
    // The argument order differs: the package calls take i, j and then the pane, whereas GetValue
    // takes the pane first.
    EXPECT_EQ(pr->GetValue(0, 0, 1), 0.5);
    // The second matrix of the group keeps its starting value 0.01 * (1 + 0 + 3) = 0.04, so the
    // write was not spread across the group.
    EXPECT_DOUBLE_EQ(other->GetValue(0, 0, 1), 0.04);
}

TEST_F(PackageInteractionTest, PropertyWithoutMatrixOffersNoParameters)
{
    // The name is found, but there is no matrix behind it, so the answers are the same as for an
    // unknown name and a write is ignored without a record.
    EXPECT_EQ(package.GetBinaryCoeff("NoMatrixAttached", 0, 1, 0), -12321.0);
    EXPECT_EQ(package.GetBinaryPairInformation("NoMatrixAttached", 0, 1),
              "This Physical Property Does Not Support Interaction Parameters");
    int count = 0;
    std::string message;
    package.GetNumberOfPanes("NoMatrixAttached", count, message);
    EXPECT_EQ(count, -12321);
    EXPECT_EQ(message, kNotFound);
    package.LetBinaryCoeff("NoMatrixAttached", 0, 1, 0, "x", 1.0);
    EXPECT_TRUE(package.KijChanges().empty());
}

TEST_F(PackageInteractionTest, FindMatrixUsesTheDataSetName)
{
    // Starts at a value that is neither result, which shows that the index is written on success
    // and also set to -1 on failure.
    int index = 99;
    EXPECT_TRUE(package.FindMatrix("nrtldata", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(package.FindMatrix("NRTLKij", index));  // a matrix name, not a data-set name
    EXPECT_EQ(index, -1);
}

TEST_F(PackageInteractionTest, ReadsAreBoundsChecked)
{
    // Distinguishes two failures: an index or pane outside the matrix reads as 0.0, an unknown
    // name as -12321. Since the fixture stores no zeros, a 0.0 cannot be mistaken for a stored
    // value.
    struct Case {
        const char* name;
        int i, j, pane;
        double expected;
    } cases[] = {
        {"PRKij", 2, 0, 1, 1.03}, {"PRKij", 3, 0, 0, 0.0},  {"PRKij", -1, 0, 0, 0.0},
        {"PRKij", 0, 0, 2, 0.0},  {"PRKij", 0, 0, -1, 0.0}, {"Absent", 0, 0, 0, -12321.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(package.GetBinaryCoeff(c.name, c.i, c.j, c.pane), c.expected)
            << c.name << " " << c.i << "," << c.j << "," << c.pane;
    EXPECT_EQ(package.GetBinaryPairInformation("PRKij", 0, 1), "Database");
    EXPECT_EQ(package.GetBinaryPairInformation("Absent", 0, 1),
              "This Physical Property Does Not Support Interaction Parameters");
}

// ---------------------------------------------------------------------------
// Changes and their undoing

TEST_F(PackageInteractionTest, ResetRestoresValueAndSourceEveryTime)
{
    package.LetBinaryCoeff("PRKij", 0, 2, 1, "User Specified", 7.0);
    package.LetBinaryCoeff("PRKij", 0, 2, 1, "Second", 8.0);
    EXPECT_EQ(package.GetBinaryCoeff("PRKij", 0, 2, 1), 8.0);
    // Each change has its own record, even for the same cell. The first holds the original 1.07
    // and Database, the second the intermediate 7.0.
    ASSERT_EQ(package.KijChanges().size(), 2u);
    const TovKijChange& first = *package.KijChanges()[0];
    EXPECT_EQ(first.matrixName, "PRKij");
    EXPECT_EQ(first.previousSource, "Database");
    EXPECT_EQ(first.i, 0);
    EXPECT_EQ(first.j, 2);
    EXPECT_EQ(first.pane, 1);
    EXPECT_DOUBLE_EQ(first.previousValue, 1.07);

    // With two records for one cell, undoing must end at the older one, or 7.0 would remain.
    // Records are kept after a reset, so the loop changes the cell to 9.0, drops the record of
    // that change and checks that the same two records restore it again.
    for (int round = 0; round < 2; ++round) {
        package.ResetInteractionParameters();
        EXPECT_DOUBLE_EQ(package.GetBinaryCoeff("PRKij", 0, 2, 1), 1.07) << "round " << round;
        EXPECT_EQ(package.GetBinaryPairInformation("PRKij", 0, 2), "Database") << "round " << round;
        EXPECT_EQ(package.KijChanges().size(), 2u);
        // Undo must not leave the change applied somewhere else.
        package.LetBinaryCoeff("PRKij", 0, 2, 1, "Again", 9.0);
        package.KijChanges().pop_back();
    }
}

TEST_F(PackageInteractionTest, RefusedChangeLeavesNoRecord)
{
    package.LetBinaryCoeff("PRKij", 3, 0, 0, "x", 1.0);
    package.LetBinaryCoeff("PRKij", 0, 1, 2, "x", 1.0);
    package.LetBinaryCoeff("PRKij", 0, -1, 0, "x", 1.0);
    package.LetBinaryCoeff("Absent", 0, 1, 0, "x", 1.0);
    // Covers a row, a pane and a column outside the matrix as well as an unknown name. A record
    // for any of them would make a later reset write to a cell that does not exist.
    EXPECT_TRUE(package.KijChanges().empty());
}

TEST_F(PackageInteractionTest, InitializeKijChangesInvalidatesAndReportsEachProperty)
{
    package.SetTemperature(300.0);
    // Brings the stamps away from their invalid value, and the lookup below builds the name index.
    // Without these steps the checks after the call could pass on a package that was never
    // touched.
    for (int p = 0; p < package.GetPropertyCount(); ++p) static_cast<StampingProperty*>(package.GetPropertyAt(p))->Touch();
    ASSERT_NE(package.GetPropertyAt(0)->GetStamp(0), -12322);
    package.FindPropertyByMatrixName("PRKij");
    callbackLog.clear();
    tov::SetHostCallback(LoggingCallback);
    EXPECT_EQ(package.InitializeKijChanges(), -12321);
    // Removed at once because the callback is global and would go on reporting calls made later.
    tov::SetHostCallback(nullptr);

    ASSERT_EQ(callbackLog.size(), 4u);
    EXPECT_EQ(callbackLog[0], (std::pair<long, std::string>{3, "Fugacity->Initialize kij changes"}));
    EXPECT_EQ(callbackLog[3].second, "Activity->Initialize kij changes");
    // Counters become -12321 and stamps -12322. As the two differ, no stamp can look up to date
    // after the call.
    EXPECT_EQ(package.GetTemperatureCounter(), -12321);
    EXPECT_FALSE(package.MatrixPropertyIndex().built);
    for (int p = 0; p < package.GetPropertyCount(); ++p)
        for (int s = 0; s < TOVProperty::kStampCount; ++s) EXPECT_EQ(package.GetPropertyAt(p)->GetStamp(s), -12322);

    // Without a callback nothing is sent and the last message stays.
    LastMessage = "unchanged";
    package.InitializeKijChanges();
    EXPECT_EQ(callbackLog.size(), 4u);
    EXPECT_EQ(LastMessage, "unchanged");
}

// ---------------------------------------------------------------------------
// Panes and whole-matrix copies

TEST_F(PackageInteractionTest, NumberOfPanes)
{
    // The name prkij is shared by a matrix of 2 panes and one of 1 pane; the expected 2 shows that
    // the first property's matrix answers.
    struct Case {
        const char* name;
        int count;
        const char* message;
    } cases[] = {{"prkij", 2, "Number of panes retrieved successfully"},
                 {"NRTLKij", 1, "Number of panes retrieved successfully"},
                 {"Absent", -12321, kNotFound}};
    for (const auto& c : cases) {
        int count = 0;
        std::string message;
        package.GetNumberOfPanes(c.name, count, message);
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
}

TEST_F(PackageInteractionTest, WholeMatrixChecksInOrder)
{
    // The earlier cases are wrong in several ways at once, so the message shows which check comes
    // first: name, then compounds, then panes, then array size. The last case passes 17 values
    // where 2 panes of 3 by 3 need 18.
    std::vector<double> values(2 * 9, 0.0);
    std::vector<std::string> sources(9);
    struct Case {
        const char* name;
        int n, panes;
        size_t valueSize;
        const char* message;
    } cases[] = {
        {"Absent", 4, 3, 18, kNotFound},
        {"NoMatrixAttached", 3, 2, 18, kNotFound},
        {"PRKij", 4, 3, 18, "Failed because the number of compounds does not match."},
        {"PRKij", 3, 1, 18, "Failed because the number of panes does not match."},
        {"PRKij", 3, 2, 17, "Failed because the arrays are too small for the matrix."},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_FALSE(package.GetInteractionMatrixAll(c.name, std::span(values).first(c.valueSize), sources, c.n,
                                                     c.panes, message));
        EXPECT_EQ(message, c.message) << "get " << c.name;
        // Cleared so that the text left by the get call cannot pass for the answer of the let
        // call.
        message.clear();
        EXPECT_FALSE(package.LetInteractionMatrixAll(std::span(values).first(c.valueSize), sources, 1, c.name, c.n,
                                                     c.panes, message));
        EXPECT_EQ(message, c.message) << "let " << c.name;
    }
    EXPECT_TRUE(package.KijChanges().empty());
    EXPECT_DOUBLE_EQ(pr->GetValue(0, 0, 0), 0.01);
}

TEST_F(PackageInteractionTest, WholeMatrixRoundTripAndUndo)
{
    // Values are laid out pane by pane, then by row: cell (i, j) of pane k sits at (k * 3 + i) * 3
    // + j, so pane 1, pair (2, 0) is element 15. Sources have one entry per pair, shared by the
    // panes, hence 9.
    std::vector<double> values(2 * 9);
    std::vector<std::string> sources(9);
    std::string message;
    ASSERT_TRUE(package.GetInteractionMatrixAll("PRKij", values, sources, 3, 2, message));
    EXPECT_EQ(message, "PRKij was retrieved successfully.");
    EXPECT_DOUBLE_EQ(values[(1 * 3 + 2) * 3 + 0], pr->GetValue(1, 2, 0));
    EXPECT_EQ(sources[0], "Database");

    const std::vector<double> before = values;
    values[(0 * 3 + 0) * 3 + 1] = 5.0;  // pane 0, pair (0, 1)
    // Without source texts the flag is not examined, so 7 is accepted, and a changed pair gets the
    // source "User Specified".
    ASSERT_TRUE(package.LetInteractionMatrixAll(values, {}, 7, "PRKij", 3, 2, message));  // flag unused without texts
    EXPECT_EQ(message, "PRKij was updated successfully.");
    EXPECT_EQ(pr->GetValue(0, 0, 1), 5.0);
    EXPECT_EQ(pr->GetParameterSource(0, 1), "User Specified");
    EXPECT_EQ(pr->GetParameterSource(0, 2), "Database");

    // Only the changed cell is recorded, and writing the same again adds nothing.
    ASSERT_EQ(package.KijChanges().size(), 1u);
    const TovKijChange& only = *package.KijChanges()[0];
    EXPECT_EQ(only.pane, 0);
    EXPECT_EQ(only.i, 0);
    EXPECT_EQ(only.j, 1);
    EXPECT_DOUBLE_EQ(only.previousValue, before[1]);
    // Cells are compared with the stored values before writing, so a full matrix with no
    // differences leaves the list of records as it was.
    ASSERT_TRUE(package.LetInteractionMatrixAll(values, {}, 7, "PRKij", 3, 2, message));
    EXPECT_EQ(package.KijChanges().size(), 1u);

    package.ResetInteractionParameters();
    std::vector<double> after(18);
    ASSERT_TRUE(package.GetInteractionMatrixAll("PRKij", after, sources, 3, 2, message));
    EXPECT_EQ(after, before);
    EXPECT_EQ(sources[1], "Database");
}

TEST_F(PackageInteractionTest, WholeMatrixWithTextsNeedsAKnownFlag)
{
    // Once texts are supplied the flag is checked before anything is written: 3 is refused and
    // leaves values and records alone, while 1 is accepted and stores the texts as sources.
    std::vector<double> values(9, 4.0);
    std::vector<std::string> texts(9, "Lab");
    std::string message;
    EXPECT_FALSE(package.LetInteractionMatrixAll(values, texts, 3, "NRTLKij", 3, 1, message));
    EXPECT_EQ(message, "Failed because the control flag is not recognized.");
    EXPECT_TRUE(package.KijChanges().empty());
    EXPECT_DOUBLE_EQ(nrtl->GetValue(0, 0, 0), 0.01);

    ASSERT_TRUE(package.LetInteractionMatrixAll(values, texts, 1, "NRTLKij", 3, 1, message));
    EXPECT_EQ(nrtl->GetValue(0, 2, 1), 4.0);
    EXPECT_EQ(nrtl->GetParameterSource(2, 1), "Lab");
}

// ---------------------------------------------------------------------------
// Missing pairs and the export

TEST_F(PackageInteractionTest, MissingPairsIncludeOneSidedZeros)
{
    // methane (0) - propane (2) zero in one direction only, in every pane.
    for (int k = 0; k < 2; ++k) pr->SetParameter(2, 0, k, 0.0, "Zero");
    // Here both directions are zero, yet the pair is reported once. The second argument is a
    // compound index; an entry gives the data set, the partner and then that compound.
    nrtl->SetParameter(1, 0, 0, 0.0, "Zero");
    nrtl->SetParameter(0, 1, 0, 0.0, "Zero");
    other->SetParameter(0, 2, 0, 0.0, "Zero");  // only pane 0 of its single pane: missing too

    // The old text must be replaced, not appended to.
    std::string text = "stale";
    EXPECT_EQ(package.ListMissingInteractionPairs(text, 0), 3);
    EXPECT_EQ(text, "PRData:propane-methane, OtherData:propane-methane, NRTLData:ethane-methane");

    EXPECT_EQ(package.ListMissingInteractionPairs(text, 1), 1);
    EXPECT_EQ(text, "NRTLData:methane-ethane");

    // Zero in only one of two panes is not missing.
    pr->SetParameter(1, 2, 0, 0.0, "Zero");
    // Pair (1, 2) of the first matrix is zero in pane 0 but still 1.08 in pane 1, so it does not
    // count and the result stays at 2.
    EXPECT_EQ(package.ListMissingInteractionPairs(text, 2), 2);  // (0,2) in PRData and OtherData
    EXPECT_EQ(package.ListMissingInteractionPairs(text, 3), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(package.ListMissingInteractionPairs(text, -1), 0);
}

TEST_F(PackageInteractionTest, ExportWritesEveryPairOfTheCompound)
{
    // Compound 2 is written together with its pairs in both directions and in each pane of the
    // matrix. The expected numbers follow the fixture's formula, for instance 0.01 * (1 + 1 + 6) =
    // 0.08 for pair (1, 2).
    std::ostringstream out;
    package.ExportCompoundWithPairs(2, out);
    const std::string text = out.str();
    EXPECT_NE(text.find("propane"), std::string::npos);
    EXPECT_NE(text.find("\n     BinaryPairValue(\"PRKij\", 2, 0, 1) = 1.03"), std::string::npos) << text;
    EXPECT_NE(text.find("\n     BinaryPairValue(\"PRKij\", 0, 2, 1) = 1.07"), std::string::npos);
    EXPECT_NE(text.find("\n     BinaryPairValue(\"NRTLKij\", 1, 2, 0) = 0.08"), std::string::npos);
    // The pair of the compound with itself is left out, and so is pane 1 of a matrix that has a
    // single pane.
    EXPECT_EQ(text.find("BinaryPairValue(\"NRTLKij\", 2, 2"), std::string::npos);
    EXPECT_EQ(text.find("BinaryPairValue(\"NRTLKij\", 2, 1, 1)"), std::string::npos);

    // Index 3 is one past the last compound; nothing at all is written, not even a heading.
    std::ostringstream none;
    package.ExportCompoundWithPairs(3, none);
    EXPECT_EQ(none.str(), "");
}

}  // namespace package_interaction_services_test
