/*
 * Checks that adding, moving, exchanging and deleting compounds keeps all the structures of a
 * package that are indexed by compound in step. CompoundListBed builds a package of four compounds
 * whose weights, constants and matrix cells encode their original positions, so ExpectReordered
 * can tell from the values alone which compound ended up where. Dirty fills the caches beforehand,
 * so that a test can see an operation drop them, and the recording properties log the
 * notifications they receive. The remaining tests cover list capacity, index bounds and a compound
 * that is in the list but not yet added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "properties/framework/PackageTestSupport.h"
#include "properties/framework/RxnSystem.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

using tovtest::NameOrder;
using tovtest::RecordingProperty;

namespace package_compound_list_test {

// Compounds A, B, C, D (molecular weights 10 .. 40, D of family "TOV1"), two
// recording properties sharing one real interaction matrix whose cell (i, j)
// holds 10 i + j of the original positions.
class CompoundListBed {
public:
    CompoundListBed()
    {
        package.SetCompoundMapping(tovtest::MakeMapping());
        // One matrix is attached to both properties below, so an operation that handled it once
        // per property would show up in its size or values.
        matrix = new TOVInteractionMatrix(&package, nullptr, package.GetCompoundMapping());
        matrix->SetMatrixName("TestKij");
        matrix->SetNumberOfPanes(1);
        package.AppendMatrix(matrix);
        first = new RecordingProperty(&package, "TovFirst");
        second = new RecordingProperty(&package, "TovSecond");
        package.AppendProperty(first);
        package.AppendProperty(second);
        first->AttachMatrix(matrix);
        second->AttachMatrix(matrix);
        package.InitializePropertyPackage();

        const tovtest::CompoundSpec specs[] = {
            {"A", "1-1-1", "AA", 10.0}, {"B", "2-2-2", "AA", 20.0}, {"C", "3-3-3", "", 30.0}, {"D", "4-4-4", "TOV1", 40.0}};
        for (const auto& spec : specs) {
            tovtest::AddCompound(package, spec);
            // The tests stand in for the container here: the package's own addition does not grow
            // the matrix.
            matrix->OnCompoundAdded();  // the container grows the matrices
        }
        // Row i is the tens digit and column j the units digit, so cell (3, 1) holds 31 and a
        // value names the pair it came from.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) matrix->SetParameter(i, j, 0, 10.0 * i + j, "Test");
        // Drops the "add" events of the set-up, so each test sees only what it causes itself.
        first->events.clear();
        second->events.clear();
    }

    // After a reordering that put original compound order[k] at k, every
    // per-compound structure must follow.
    void ExpectReordered(const std::string& order)
    {
        ASSERT_EQ(NameOrder(package), order);
        for (int c = 0; c < 4; ++c) {
            // The letter gives the original index. For "BACD", position 0 holds B, index 1: its
            // weight is 20, its double 5 is 25, and cell (0, 1) holds 10, the old cell (1, 0).
            const int original = order[static_cast<size_t>(c)] - 'A';
            EXPECT_EQ(package.MolecularWeights()[c], 10.0 * (original + 1)) << order << " " << c;
            EXPECT_EQ(package.CompoundDoubleValue(c, 5), 10.0 * (original + 1) + 5) << order << " " << c;
            // Only D, original index 3, has family "TOV1", so the flag has to travel with it.
            EXPECT_EQ(package.GetChemicalFamilyFlags()[c], original == 3 ? 1 : 0) << order << " " << c;
            for (int d = 0; d < 4; ++d) {
                const int other = order[static_cast<size_t>(d)] - 'A';
                EXPECT_EQ(matrix->GetValue(0, c, d), 10.0 * original + other) << order << " " << c << "," << d;
            }
        }
    }

    void ExpectCountersReset()
    {
        // -12321 marks a cached state as not valid, so the next setting cannot be taken for an
        // unchanged one.
        EXPECT_EQ(package.GetTemperatureCounter(), -12321);
        EXPECT_EQ(package.GetPressureCounter(), -12321);
        EXPECT_EQ(package.GetCompositionCounter(), -12321);
        EXPECT_EQ(package.GetPhaseTypeCounter(), -12321);
    }

    // Gives the package a full state and a prepared reaction system. Without it the later checks
    // for dropped caches would pass on a package that never had any.
    void Dirty()
    {
        const double x[4] = {0.1, 0.2, 0.3, 0.4};
        package.SetTemperature(300.0);
        package.SetPressure(100.0);
        package.SetComposition(x);
        package.SetPhaseType(1);
        {
            std::string message;
            ASSERT_EQ(package.GetReactionSystem()->Prepare(message), 0) << message;
        }
    }

    void AddChange(int i, int j)
    {
        auto change = std::make_unique<TovKijChange>();
        // Must be the name given to the matrix in the constructor, as a change record refers to
        // its matrix by name.
        change->matrixName = "TestKij";
        change->i = i;
        change->j = j;
        package.KijChanges().push_back(std::move(change));
    }
    std::vector<std::pair<int, int>> Changes() const
    {
        std::vector<std::pair<int, int>> pairs;
        for (const auto& change : package.KijChanges()) pairs.emplace_back(change->i, change->j);
        return pairs;
    }

    TOVPropertyPackage package;
    TOVInteractionMatrix* matrix = nullptr;
    RecordingProperty* first = nullptr;
    RecordingProperty* second = nullptr;
};

// The bed is a class of its own and not part of the fixture, so that a test can also create fresh
// beds inside a loop.
class PackageCompoundList : public ::testing::Test, public CompoundListBed {};

TEST_F(PackageCompoundList, AddCompoundSizesEveryPerCompoundArray)
{
    Dirty();
    tovtest::AddCompound(package, {"E", "5-5-5", "TOV1", 50.0});
    ASSERT_EQ(package.GetCompoundCount(), 5);
    ExpectCountersReset();
    EXPECT_EQ(package.GetReactionSystem()->IsPrepared(), false);
    EXPECT_EQ(package.GetStateArrayLength(), 5);
    // The whole composition is invalid after an addition, including the four entries that were set
    // before it.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(package.GetTrackedComposition()[c], -12321.0) << c;
    for (int k = 0; k < package.GetScratchBufferCount(); ++k) EXPECT_NE(package.GetScratchBuffer(k), nullptr) << k;
    EXPECT_EQ(package.GetScratchBuffer(20), nullptr);
    EXPECT_EQ(package.GetChemicalFamilyFlags()[4], 1);
    EXPECT_EQ(first->GetCompoundArrayLength(), 5);
    EXPECT_EQ(first->events, std::vector<std::string>{"add 4"});
    EXPECT_TRUE(package.AllPropertiesBound());
    EXPECT_EQ(package.MolecularWeights()[4], 50.0);
    // The table rows are as long as the compound capacity.
    EXPECT_EQ(package.GetConstantTableRowLength(), 30);
    // The table is stored row by row, one row per variable: entry 7 * 30 + 4 is double 7 of
    // compound 4, which is 50 + 7 = 57.
    EXPECT_EQ(package.CompoundConstantTable()[0 * 30 + 4], 50.0);
    EXPECT_EQ(package.CompoundConstantTable()[7 * 30 + 4], 57.0);

    // One unbound property out of two is enough to turn the package's answer after the next
    // addition.
    second->SetUnbound();
    tovtest::AddCompound(package, {"F", "6-6-6", "AA", 60.0});
    EXPECT_FALSE(package.AllPropertiesBound());
}

TEST_F(PackageCompoundList, StandardRowsFollowTheMapping)
{
    for (int row = 0; row < TOVPropertyPackage::kStandardConstantRowCount; ++row) {
        ASSERT_NE(package.StandardConstantRowValues(row), nullptr) << row;
        // Compound 2 weighs 30 and its double r holds 30 + r, so each row must carry the variable
        // with the same index.
        EXPECT_EQ(package.StandardConstantRowValues(row)[2], 30.0 + row) << row;
    }

    TOVPropertyPackage lean;
    lean.SetCompoundMapping(tovtest::MakeMapping(false));
    tovtest::AddCompound(lean, {"A", "1-1-1", "AA", 10.0});
    // This layout has no critical compressibility, so that row is null while the others still
    // exist. Code that reads a row has to allow for this.
    EXPECT_EQ(lean.CriticalCompressibilities(), nullptr);
    for (const double* row : {lean.MolecularWeights(), lean.NormalBoilingPoints(), lean.StandardLiquidDensities(),
                              lean.CriticalPressures(), lean.CriticalVolumes(), lean.CriticalTemperatures(),
                              lean.AcentricFactors()})
        EXPECT_NE(row, nullptr);
    // Without the compressibility the acentric factor sits at index 6, giving 10 + 6 = 16; rows
    // are tied to variables and not to fixed positions.
    EXPECT_EQ(lean.AcentricFactors()[0], 16.0);  // the seventh double variable
    EXPECT_EQ(lean.StandardConstantRowValues(8), nullptr);
}

TEST_F(PackageCompoundList, MoveReordersEveryPerCompoundStructure)
{
    struct Case {
        int from;
        int to;
        const char* order;
    } cases[] = {{0, 2, "BACD"}, {3, 1, "ADBC"}, {0, 3, "BCAD"}, {2, 0, "CABD"}, {1, 1, "ABCD"}, {0, 1, "ABCD"}};
    for (const auto& c : cases) {
        // Each case starts from "ABCD" again, which a shared bed would no longer hold after the
        // first move.
        CompoundListBed bed;
        bed.Dirty();
        // The same value comes back for a bad index, so the result does not tell whether anything
        // was moved.
        EXPECT_EQ(bed.package.MoveCompound(c.from, c.to), -12321);
        bed.ExpectReordered(c.order);
        bed.ExpectCountersReset();
        EXPECT_EQ(bed.package.GetReactionSystem()->IsPrepared(), false);
        // The property is told even when the order stays as it was, with the indices as they were
        // passed in.
        EXPECT_EQ(bed.first->events,
                  std::vector<std::string>{"move " + std::to_string(c.from) + " " + std::to_string(c.to)});
        EXPECT_EQ(bed.first->GetStamp(0), TOVProperty::kInvalidStamp);
    }
}

TEST_F(PackageCompoundList, ExchangeReordersAndSwapsMatchingChangeRecords)
{
    AddChange(2, 1);
    AddChange(1, 3);
    AddChange(1, 2);
    AddChange(0, 0);
    Dirty();
    EXPECT_EQ(package.ExchangeCompounds(1, 2), -12321);
    ExpectReordered("ACBD");
    ExpectCountersReset();
    EXPECT_EQ(package.GetReactionSystem()->IsPrepared(), false);
    // Records follow their compounds: (1, 3) names the compound now at 2.
    EXPECT_EQ(Changes(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {2, 1}, {0, 0}}));
    EXPECT_EQ(second->events, std::vector<std::string>{"exchange 1 2"});

    // Works on the order left by the first exchange: swapping the ends of "ACBD" gives "DCBA".
    EXPECT_EQ(package.ExchangeCompounds(0, 3), -12321);
    ExpectReordered("DCBA");
}

TEST_F(PackageCompoundList, DeleteRemovesTheCompoundEverywhere)
{
    // The first three records all name compound 2, so a loop that skips the element after an
    // erased one would leave (1, 2) behind. The last record, (1, 3), becomes (1, 2) because D
    // moves up.
    AddChange(2, 0);
    AddChange(1, 2);
    AddChange(2, 2);
    AddChange(0, 1);
    AddChange(3, 2);
    AddChange(1, 3);
    Dirty();
    package.DeleteCompound(2);
    EXPECT_EQ(NameOrder(package), "ABD");
    ExpectCountersReset();
    EXPECT_EQ(package.GetReactionSystem()->IsPrepared(), false);
    // Every record naming compound 2 is gone, consecutive ones included; the
    // others name the same compounds at their new positions.
    EXPECT_EQ(Changes(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
    // The matrix both properties share lost the compound once.
    EXPECT_EQ(matrix->GetCompoundCount(), 3);
    // D now stands at position 2, so cell (2, 0) holds the old (3, 0), 30, and cell (1, 2) the old
    // (1, 3), 13.
    EXPECT_EQ(matrix->GetValue(0, 2, 0), 30.0);
    EXPECT_EQ(matrix->GetValue(0, 1, 2), 13.0);
    EXPECT_EQ(package.MolecularWeights()[2], 40.0);
    EXPECT_EQ(package.GetChemicalFamilyFlags()[2], 1);
    EXPECT_EQ(package.GetStateArrayLength(), 3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(package.GetTrackedComposition()[c], -12321.0);
    EXPECT_EQ(first->GetCompoundArrayLength(), 3);
    EXPECT_EQ(first->events, std::vector<std::string>{"delete 2"});
}

TEST_F(PackageCompoundList, OutOfRangeIndicesChangeNothingButTheCaches)
{
    using Operation = void (*)(TOVPropertyPackage&);
    const Operation operations[] = {
        [](TOVPropertyPackage& p) { p.DeleteCompound(-1); },
        [](TOVPropertyPackage& p) { p.DeleteCompound(4); },
        [](TOVPropertyPackage& p) { EXPECT_EQ(p.ExchangeCompounds(0, 9), -12321); },
        [](TOVPropertyPackage& p) { EXPECT_EQ(p.MoveCompound(-1, 2), -12321); },
        [](TOVPropertyPackage& p) { p.AddCompound(7); },
        [](TOVPropertyPackage& p) { p.RemoveCompoundObject(4); },
        [](TOVPropertyPackage& p) { p.SwapCompoundObjects(-1, 0); },
        [](TOVPropertyPackage& p) { p.MoveCompoundObject(0, 4); },
    };
    AddChange(0, 3);
    int k = 0;
    // All operations run on the same package one after another, which works only because none of
    // them may change it.
    for (Operation operation : operations) {
        operation(package);
        ExpectReordered("ABCD");
        EXPECT_EQ(Changes(), (std::vector<std::pair<int, int>>{{0, 3}})) << k;
        EXPECT_TRUE(first->events.empty()) << k;
        EXPECT_EQ(matrix->GetCompoundCount(), 4) << k;
        ++k;
    }
    // Deletions, exchanges and moves of bad indices still drop the caches.
    package.SetTemperature(300.0);
    package.DeleteCompound(11);
    EXPECT_EQ(package.GetTemperatureCounter(), -12321);
}

TEST_F(PackageCompoundList, RemovingCompoundsShrinksTheListPastOneSpareStep)
{
    // Adds 21 empty compounds to the four, 25 in all, without notifying the properties.
    for (int i = 4; i < 25; ++i) package.AppendCompound(new TOVPureComponent());
    ASSERT_EQ(package.GetCompoundCapacity(), 30);
    while (package.GetCompoundCount() > 9) package.RemoveCompoundObject(0);
    // Capacity holds at 30 down to nine compounds and falls to 10 with the eighth, so a few
    // removals do not cause a reallocation each time.
    EXPECT_EQ(package.GetCompoundCapacity(), 30);
    package.RemoveCompoundObject(0);
    EXPECT_EQ(package.GetCompoundCount(), 8);
    EXPECT_EQ(package.GetCompoundCapacity(), 10);
    EXPECT_EQ(package.GetCompoundAt(8), nullptr);
}

TEST_F(PackageCompoundList, BufferSizeMessages)
{
    int size = 0;
    std::string message;
    EXPECT_TRUE(package.GetCompoundBufferSize(size, message));
    EXPECT_EQ(size, 30);
    EXPECT_EQ(message, "Pure compound buffer size is 30.");

    struct Case {
        int size;
        bool ok;
        const char* message;
        int capacity;
    } cases[] = {
        {3, false, "Not resized, number of pure compounds greater than buffer size.", 30},
        {5, true, "Not resized, number of pure compounds is equal to buffer size.", 30},
        {45, true, "Increased pure compound buffer sizes.", 50},
        {12, true, "Increased pure compound buffer sizes.", 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(package.LetCompoundBufferSize(c.size, message), c.ok) << c.size;
        EXPECT_EQ(message, c.message) << c.size;
        EXPECT_EQ(package.GetCompoundCapacity(), c.capacity) << c.size;
    }
    package.LetCompoundBufferSize(45, message);
    // The resize reaches the matrix panes too, and the check after it shows that values and order
    // survive all the resizing.
    EXPECT_GE(matrix->GetPane(0)->GetCapacity(), 45);
    ExpectReordered("ABCD");
}

TEST_F(PackageCompoundList, FamilyFlagMarksOnlyTheTov1Compound)
{
    for (int c = 0; c < 4; ++c) EXPECT_EQ(package.CompoundFamilyFlag(c), c == 3) << c;
    // An index outside the list on either side is answered with false.
    EXPECT_FALSE(package.CompoundFamilyFlag(4));
    EXPECT_FALSE(package.CompoundFamilyFlag(-1));
}

TEST_F(PackageCompoundList, KeyComponentIsBoundsChecked)
{
    package.SetSingleKeyComponent(2);
    EXPECT_EQ(package.GetKeyComponents(), std::vector<int>{2});
    package.SetSingleKeyComponent(4);
    package.SetSingleKeyComponent(-1);
    // A bad index leaves the earlier choice in place and does not clear it.
    EXPECT_EQ(package.GetKeyComponents(), std::vector<int>{2});
}

TEST_F(PackageCompoundList, ConstantValuesAreBoundsChecked)
{
    struct Case {
        int c;
        int r;
        double value;
    } cases[] = {{0, 0, 10.0}, {3, 7, 47.0}, {-1, 0, -12321.0}, {4, 0, -12321.0}, {0, 8, -12321.0}, {0, -1, -12321.0}};
    for (const auto& c : cases) EXPECT_EQ(package.CompoundDoubleValue(c.c, c.r), c.value) << c.c << " " << c.r;

    EXPECT_FALSE(package.SetCompoundDoubleValue(4, 0, 1.0));
    EXPECT_TRUE(package.SetCompoundDoubleValue(1, 0, 21.5));
    package.RefreshCompoundConstantTable();  // the compound record holds it too
    // The refresh rebuilds the table from the compound records, so 21.5 survives only if the
    // setter wrote to the record as well.
    EXPECT_EQ(package.MolecularWeights()[1], 21.5);
    EXPECT_EQ(package.FindCompoundDoublePropIndex("CriticalTemperature"), 5);
    // Names are compared with case, and a name that is not found gives -12321, an index the value
    // lookup answers with -12321 in turn.
    EXPECT_EQ(package.FindCompoundDoublePropIndex("criticaltemperature"), -12321);
}

TEST_F(PackageCompoundList, CompoundAppendedButNotAddedIsNeverReadOrWritten)
{
    // In the list but not yet announced through AddCompound, so the count is already 5 while the
    // state arrays are still sized for 4.
    TOVPureComponent* pending = package.NewCompound();
    ASSERT_EQ(package.GetCompoundCount(), 5);
    EXPECT_EQ(pending->StringCount(), 3);  // the mapping's layout
    EXPECT_EQ(pending->DoubleCount(), 8);
    // The state arrays still hold four compounds.
    const double x[5] = {0.1, 0.2, 0.3, 0.4, 0.5};
    package.SetComposition(x);
    // The first four fractions add up to 1.0; reading the fifth would give 1.5.
    EXPECT_DOUBLE_EQ(package.GetCompositionSum(), 1.0);
    EXPECT_EQ(package.GetStateArrayLength(), 4);
    package.RemoveCompoundObject(0);  // refreshes the table with the pending compound present
    // The pending compound has not been given a name, so only the three named ones are compared.
    EXPECT_EQ(NameOrder(package).substr(0, 3), "BCD");
}

}  // namespace package_compound_list_test
