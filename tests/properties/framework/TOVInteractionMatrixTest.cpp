/*
 * Tests the matrix of binary interaction parameters: named panes of compound pairs, an auxiliary
 * pane, and one flat copy of all of them for fast reading. Text is parsed into records and pane
 * names, while compound notifications resize and reorder the panes. The flat copy must follow each
 * change, so most tests end by comparing it with the panes cell by cell. The fixture gives every
 * cell a value that encodes its origin, which makes a misplaced row or column visible.
 */
#include "properties/framework/TOVInteractionMatrix.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "foundation/WordReader.h"

namespace tov_interaction_matrix_test {

// The matrix is not cleared first, so calling this twice on one matrix adds the second text to the
// first.
void ReadTextInteractionMatrix(TOVInteractionMatrix& matrix, const std::string& text)
{
    std::istringstream in(text);
    WordReader reader(in, nullptr);
    matrix.ReadMatrixText(reader);
}

// Turns the outcome into text either way, so one comparison covers both a refusal with its message
// and a clean read.
std::string ReadError(const std::string& text)
{
    TOVInteractionMatrix matrix;
    try {
        ReadTextInteractionMatrix(matrix, text);
    } catch (const KYRException& e) {
        return e.what();
    }
    return "no exception";
}

// Every block of the flat copy must equal its pane (the last the auxiliary pane).
void ExpectBlockMirrorsPanes(const TOVInteractionMatrix& m)
{
    const int n = m.GetCompoundCount();
    // The stride must exceed the compound count, not merely equal it, so there is spare room
    // beyond the last compound. A failed ASSERT leaves only this helper and not the calling test.
    ASSERT_GT(m.RowStride(), n);
    // The loop runs one past the pane count to reach the auxiliary block. With strides 10 and 100,
    // cell (1, 2) of pane 1 sits at 2 + 1 * 10 + 1 * 100 = 112.
    for (int k = 0; k <= m.GetMatrixCount(); ++k) {
        const TovAijMatrix& pane = k < m.GetMatrixCount() ? *m.GetPane(k) : m.GetAuxiliaryMatrix();
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                ASSERT_EQ(m.ValueBlock()[j + i * m.RowStride() + k * m.BlockStride()], pane.GetCellValue(i, j))
                    << "block " << k << " (" << i << ", " << j << ")";
    }
}

// ---------------------------------------------------------------------------
// Matrix text

TEST(TOVInteractionMatrixText, TwoPanesAndOneBinaryRecord)
{
    TOVInteractionMatrix m;
    // A record carries two numbers per pane, so two panes need four after the identifiers.
    ReadTextInteractionMatrix(m, "NumberOfPanes 2 Aij Bij BeginBinary Name methane Name ethane 0.01 0.02 0 0 EndKij "
                "EndBinary AijMatrixName PRKij");
    EXPECT_EQ(m.GetMatrixCount(), 2);
    EXPECT_EQ(m.GetPaneNames(), (std::vector<std::string>{"Aij", "Bij"}));
    ASSERT_EQ(m.GetRecordCount(), 1);
    const TOVInteractionMatrixData& r = *m.GetRecord(0);
    EXPECT_EQ(r.firstIdentifierKind, "Name");
    EXPECT_EQ(r.firstIdentifier, "methane");
    EXPECT_EQ(r.secondIdentifierKind, "Name");
    EXPECT_EQ(r.secondIdentifier, "ethane");
    EXPECT_EQ(r.paneCount, 2);
    EXPECT_EQ(r.values, (std::vector<double>{0.01, 0.02, 0.0, 0.0}));
    EXPECT_EQ(r.bibliography, "");
    // The end word belongs to the record, so the section closes at EndBinary
    // and the keyword after it is read.
    EXPECT_EQ(m.GetMatrixName(), "PRKij");
    EXPECT_EQ(m.GetRecord(1), nullptr);
}

TEST(TOVInteractionMatrixText, KijReferenceAndBibliography)
{
    TOVInteractionMatrix m;
    // The first record has no EndKij of its own: EndKijReference finishes it and the next Name
    // starts the second record.
    ReadTextInteractionMatrix(m, "NumberOfPanes 1 Kij BeginBinary CASN 74-82-8 CASN 74-84-0 0.5 0.6 "
                "BeginKijReference 100 200 1 2 3 4 5 6 Bibliography Smith 1990 EndKijReference "
                "Name a Name b 1 2 EndKij EndBinary");
    ASSERT_EQ(m.GetRecordCount(), 2);
    const TOVInteractionMatrixData& r = *m.GetRecord(0);
    EXPECT_EQ(r.firstIdentifier, "74-82-8");
    EXPECT_EQ(r.values, (std::vector<double>{0.5, 0.6}));
    EXPECT_EQ(std::vector<double>(r.referenceNumbers, r.referenceNumbers + 8),
              (std::vector<double>{100, 200, 1, 2, 3, 4, 5, 6}));
    // Words are joined with a blank after each one, which is why the text ends in a blank.
    EXPECT_EQ(r.bibliography, "Smith 1990 ");
    EXPECT_EQ(m.GetRecord(1)->firstIdentifier, "a");
    // A record without a reference section keeps its reference numbers undefined instead of zero.
    EXPECT_EQ(m.GetRecord(1)->referenceNumbers[0], kUndefinedValue);
}

TEST(TOVInteractionMatrixText, SkipsUnknownWordsAndStopsAtEnd)
{
    TOVInteractionMatrix m;
    // END stops the reading, so neither the second name nor the pane count behind it takes effect.
    // Text in braces and unknown words are passed over.
    ReadTextInteractionMatrix(m, "{ a comment } Junk BeginReference J. Chem. 12 EndReference Other AijMatrixName First "
                "END AijMatrixName Second NumberOfPanes 3 a b c");
    EXPECT_EQ(m.GetReference(), "J. Chem. 12 ");
    EXPECT_EQ(m.GetMatrixName(), "First");
    EXPECT_EQ(m.GetMatrixCount(), 0);
}

TEST(TOVInteractionMatrixText, RecordsAccumulateAcrossTexts)
{
    TOVInteractionMatrix m;
    ReadTextInteractionMatrix(m, "NumberOfPanes 1 K BeginBinary Name a Name b 1 2 X EndBinary");
    // The second text gives no pane count. The count of 1 from the first still holds and tells the
    // reader to take two numbers.
    ReadTextInteractionMatrix(m, "BeginBinary Name c Name d 3 4 X EndBinary");
    ASSERT_EQ(m.GetRecordCount(), 2);
    EXPECT_EQ(m.GetRecord(1)->firstIdentifier, "c");
}

TEST(TOVInteractionMatrixText, RecordWithoutEndWordClosesSection)
{
    // The record's end word is missing: EndBinary still closes the section
    // instead of turning the keywords after it into records.
    TOVInteractionMatrix m;
    ReadTextInteractionMatrix(m, "NumberOfPanes 1 K BeginBinary Name a Name b 1 2 EndBinary AijMatrixName M");
    EXPECT_EQ(m.GetRecordCount(), 1);
    EXPECT_EQ(m.GetMatrixName(), "M");
}

TEST(TOVInteractionMatrixText, SectionsCutShortByTheEndOfText)
{
    TOVInteractionMatrix m;
    // With one pane a record needs two numbers; the second record has only the 3 when the text
    // ends.
    ReadTextInteractionMatrix(m, "NumberOfPanes 1 K BeginBinary Name a Name b 1 2 X Name c Name d 3");
    // The complete record stays; the one cut inside its values is dropped.
    ASSERT_EQ(m.GetRecordCount(), 1);
    EXPECT_EQ(m.GetRecord(0)->firstIdentifier, "a");

    TOVInteractionMatrix r;
    ReadTextInteractionMatrix(r, "BeginReference unfinished text");
    // A reference left open keeps the words read so far.
    EXPECT_EQ(r.GetReference(), "unfinished text ");
}

TEST(TOVInteractionMatrixText, BadPaneCountsAreReportedWithTheKeyword)
{
    // The three counts are not a number, negative and too large. Each gives the same message,
    // which names the keyword and not the bad value.
    for (const char* text : {"NumberOfPanes x a", "NumberOfPanes -2", "NumberOfPanes 100000 a"})
        EXPECT_EQ(ReadError(text), "Error processing 'NumberOfPanes") << text;
    // Zero panes is a valid count, so reading goes on to the next keyword.
    EXPECT_EQ(ReadError("NumberOfPanes 0 AijMatrixName M"), "no exception");
}

TEST(TOVInteractionMatrixText, NameRegistersMatrixWithPackage)
{
    TokenObj package("TOVPropertyPackage", "Pkg");
    TOVInteractionMatrix m(nullptr, &package, nullptr);
    // The name forms the child path, so the matrix can be found in its package only once the name
    // has been read.
    ReadTextInteractionMatrix(m, "AijMatrixName PRKij");
    EXPECT_EQ(package.FindChild("Kij(PRKij)"), &m);

    // Without a package the name is still read, and there is nothing to register with.
    TOVInteractionMatrix loose;
    ReadTextInteractionMatrix(loose, "AijMatrixName PRKij");
    EXPECT_TRUE(loose.Parents().empty());
}

// ---------------------------------------------------------------------------
// Construction

TEST(TOVInteractionMatrixSetup, FieldIndexesComeFromCompoundLayout)
{
    // The positions follow the order of appending: Formula 0, CASN 1, Name 2. The layout has no
    // special identifier, so that index is -12321.
    TOVPureComponent layout;
    layout.AppendStringVariable(TOVFSStringVariable("Formula"));
    layout.AppendStringVariable(TOVFSStringVariable("CASN"));
    layout.AppendStringVariable(TOVFSStringVariable("Name"));
    TOVInteractionMatrix m(nullptr, nullptr, &layout);
    EXPECT_EQ(m.GetNameFieldIndex(), 2);
    EXPECT_EQ(m.GetCasnFieldIndex(), 1);
    EXPECT_EQ(m.GetSpecialIdentifierFieldIndex(), -12321);
}

TEST(TOVInteractionMatrixSetup, PanesAreNamedTokenChildren)
{
    TOVInteractionMatrix m;
    m.SetNumberOfPanes(2);
    EXPECT_EQ(m.GetPaneNames(), (std::vector<std::string>{"Unknown", "Unknown"}));
    ASSERT_EQ(m.FindChild("Pane(1)"), m.GetPane(1));
    EXPECT_EQ(m.GetPane(1)->GetClassName(), "TovAijMatrix");
    // Even without compounds the flat copy has a stride of 10, which gives blocks of 10 * 10 =
    // 100.
    EXPECT_EQ(m.RowStride(), 10);
    EXPECT_EQ(m.BlockStride(), 100);

    // Reducing the count removes the pane from the child list as well as from the matrix, so no
    // path leads to a dropped pane.
    m.SetNumberOfPanes(1);
    EXPECT_EQ(m.FindChild("Pane(1)"), nullptr);
    EXPECT_EQ(m.GetPane(1), nullptr);
    EXPECT_EQ(m.GetPaneName(1), "");
}

// ---------------------------------------------------------------------------
// One pane

TEST(TovAijMatrix, NewPaneHasRoomForThirty)
{
    TovAijMatrix pane;
    EXPECT_EQ(pane.GetCapacity(), 30);
    EXPECT_EQ(pane.GetCompoundCount(), 0);
}

TEST(TovAijMatrix, KijTokenVariable)
{
    TovAijMatrix pane;
    pane.GrowTo(2);
    pane.SetCell(1, 0, 0.25, "Db");
    TokenVar* kij = pane.FindVariable("kij");
    ASSERT_NE(kij, nullptr);
    EXPECT_EQ(kij->GetDouble(1, 0), 0.25);
    // Row 2 is past the two compounds. The variable reports it as undefined, as it would a cell
    // without data.
    EXPECT_EQ(kij->GetDouble(2, 0), kUndefinedValue);

    struct Case {
        int row, column;
        double value;
    };
    // Row and column serve as input and output: they name the cell on entry and return the table
    // size, here 2 by 2, even when the cell is out of range. The loop therefore passes copies,
    // since the case's own indexes are needed for the failure text.
    for (const Case& c : {Case{1, 0, 0.25}, Case{0, 0, kUndefinedValue}, Case{-1, 0, kUndefinedValue}, Case{0, 2, kUndefinedValue}}) {
        int row = c.row, column = c.column;
        EXPECT_EQ(pane.GetValue(kij, row, column), c.value) << c.row << "," << c.column;
        EXPECT_EQ(row, 2);
        EXPECT_EQ(column, 2);
    }

    // A variable that belongs to another object is answered with -32767, which differs from the
    // undefined value of an empty cell.
    TokenObj other;
    TokenDoubleStubVar* foreign = other.AddDoubleStubVar("aij", false);
    int row = 0, column = 0;
    EXPECT_EQ(pane.GetValue(foreign, row, column), -32767.0);
    // The result tells whether the pane knows the variable, not whether a value was stored.
    EXPECT_EQ(pane.SetValue(kij, 0, 0, TokenValue::Double(1.0)), 1);
    EXPECT_EQ(pane.SetValue(foreign, 0, 0, TokenValue::Double(1.0)), 0);
    // A token write stores nothing.
    kij->SetDouble(9.0, 1, 0);
    EXPECT_EQ(pane.GetCellValue(1, 0), 0.25);
}

TEST(TovAijMatrix, CapacityFollowsCompoundCount)
{
    TovAijMatrix pane;
    // A new pane has room for 30; reserving for 9 while it is still empty lowers that to 10.
    pane.Reserve(9);
    EXPECT_EQ(pane.GetCapacity(), 10);
    ASSERT_TRUE(pane.GrowTo(9));
    pane.SetCell(8, 8, 1.5, "kept");
    EXPECT_EQ(pane.GetCapacity(), 10);
    // The capacity has to stay above the count, so the tenth compound already moves it from 10 to
    // 20, and the cells have to survive the copy.
    pane.AddCompound();
    EXPECT_EQ(pane.GetCapacity(), 20);
    EXPECT_EQ(pane.GetCell(8, 8).value, 1.5);
    EXPECT_EQ(pane.GetCell(8, 8).source, "kept");
    EXPECT_EQ(pane.GetCell(9, 9).value, kUndefinedValue);
    EXPECT_FALSE(pane.GrowTo(3));  // growing never shrinks
    EXPECT_EQ(pane.GetCompoundCount(), 10);

    // Removal shrinks only once two whole steps are spare.
    TovAijMatrix wide;
    wide.GrowTo(10);
    EXPECT_EQ(wide.GetCapacity(), 30);
    // Capacity is compared with a value two steps ahead. This margin keeps a pane near a step from
    // being resized on each removal and addition.
    wide.RemoveCompound(0);  // 9 left: max(10 * (10 / 10 + 2), 10) = 30, not below 30
    EXPECT_EQ(wide.GetCapacity(), 30);
    wide.RemoveCompound(0);  // 8 left: 20 < 30, drops to 10
    EXPECT_EQ(wide.GetCapacity(), 10);
}

TEST(TovAijMatrix, OutOfRangeEditsAreRefused)
{
    TovAijMatrix pane;
    pane.GrowTo(3);
    pane.SetCell(2, 2, 7.0, "x");
    EXPECT_FALSE(pane.SetCell(3, 0, 1.0, "y"));
    EXPECT_FALSE(pane.SetCell(0, -1, 1.0, "y"));
    for (int i : {-1, 3}) EXPECT_FALSE(pane.RemoveCompound(i));
    EXPECT_FALSE(pane.ExchangeCompounds(0, 3));
    // Exchanging a compound with itself is reported as not done, like an index out of range.
    EXPECT_FALSE(pane.ExchangeCompounds(1, 1));
    EXPECT_EQ(pane.GetCompoundCount(), 3);
    EXPECT_EQ(pane.GetCellValue(2, 2), 7.0);
    // Reading the source of a cell outside the pane gives the default text instead of failing.
    EXPECT_EQ(pane.GetCell(5, 5).source, "Unknown");
}

// Adding one compound at a time reallocates a number of times that grows
// with log n, not n / 10, every cell keeps its value and text, and deleting
// and adding in turn at a full pane never reallocates.
TEST(TovAijMatrix, CapacityGrowsGeometricallyAndStaysForDeleteAndAdd)
{
    TovAijMatrix pane;
    int reallocations = 0;
    for (int n = 1, last = pane.GetCapacity(); n <= 400; ++n) {
        ASSERT_TRUE(pane.AddCompound());
        // Row n - 1 gets the value n and one of three repeating texts, so the check afterwards can
        // recompute both from the index alone.
        ASSERT_TRUE(pane.SetCell(n - 1, 0, n, "row " + std::to_string(n % 3)));
        if (pane.GetCapacity() != last) ++reallocations;
        last = pane.GetCapacity();
        // One place more than the compounds is always kept, also directly after a growth.
        ASSERT_GT(last, n);
    }
    EXPECT_LE(reallocations, 8);
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(pane.GetCellValue(i, 0), i + 1);
        ASSERT_EQ(pane.GetCellSource(i, 0), "row " + std::to_string((i + 1) % 3));
        ASSERT_EQ(pane.GetCellSource(i, 1), "Unknown");
    }
    // The texts are held once each: "Unknown" and the three rows'.
    EXPECT_EQ(pane.GetSourceTextCount(), 4);
    const int capacity = pane.GetCapacity();
    // Each round removes the first compound and adds one at the end, so the count swings between
    // 399 and 400. A capacity that followed it down and up would copy the pane each time.
    for (int k = 0; k < 20; ++k) {
        ASSERT_TRUE(pane.RemoveCompound(0));
        ASSERT_TRUE(pane.AddCompound());
        ASSERT_EQ(pane.GetCapacity(), capacity);
    }
    EXPECT_EQ(pane.GetCompoundCount(), 400);
    // The last compound was added after a removal, so its cell has to be at the default and not
    // hold what the freed place contained.
    EXPECT_EQ(pane.GetCellValue(399, 399), kUndefinedValue);
}

// ---------------------------------------------------------------------------
// Compound notifications and parameters

// Two panes over a given number of compounds; cell (i, j) of pane k holds
// 100 k + 10 i + j with source "s<k><i><j>", the auxiliary pane 1000 + 10 i + j.
class TOVInteractionMatrixFilled : public ::testing::Test {
protected:
    // Starts from a new matrix every time.
    void Fill(int n)
    {
        // Several tests call Fill in a loop, so the matrix is replaced to drop the edits of the
        // round before.
        m = std::make_unique<TOVInteractionMatrix>();
        m->SetNumberOfPanes(2);
        for (int c = 0; c < n; ++c) ASSERT_TRUE(m->OnCompoundAdded());
        // For up to ten compounds no two cells share a value: cell (2, 1) of pane 1 holds 100 + 20
        // + 1 = 121 with source "s121". Any cell that ends up in the wrong place is therefore
        // recognised.
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) ASSERT_TRUE(m->SetParameter(i, j, k, Code(k, i, j), Source(k, i, j)));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) ASSERT_TRUE(m->SetEntry(i, j, 1000 + Code(0, i, j)));
    }
    static double Code(int k, int i, int j) { return 100 * k + 10 * i + j; }
    static std::string Source(int k, int i, int j)
    {
        return "s" + std::to_string(k) + std::to_string(i) + std::to_string(j);
    }
    // Pane k and the auxiliary pane hold the original (i, j) at (ni, nj).
    void ExpectMovedCell(int ni, int nj, int i, int j)
    {
        // The two panes are compared in value and source. The auxiliary pane is compared in value
        // alone, since SetEntry clears its source.
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(m->GetValue(k, ni, nj), Code(k, i, j)) << "pane " << k << " (" << ni << ", " << nj << ")";
            EXPECT_EQ(m->GetPane(k)->GetCellSource(ni, nj), Source(k, i, j));
        }
        EXPECT_EQ(m->GetEntry(ni, nj), 1000 + Code(0, i, j));
    }
    // Treats every cell as moved onto itself, which covers values, sources and the flat copy in
    // one call.
    void ExpectUnchanged(int n)
    {
        ASSERT_EQ(m->GetCompoundCount(), n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) ExpectMovedCell(i, j, i, j);
        ExpectBlockMirrorsPanes(*m);
    }

    std::unique_ptr<TOVInteractionMatrix> m = std::make_unique<TOVInteractionMatrix>();
};

TEST_F(TOVInteractionMatrixFilled, AddedCompoundsStartMissing)
{
    Fill(2);
    ASSERT_TRUE(m->OnCompoundAdded());
    EXPECT_EQ(m->GetCompoundCount(), 3);
    // The new compound is index 2, so its whole row and column must be undefined, including the
    // cell where they meet.
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(m->GetValue(0, 2, x), kUndefinedValue);
        EXPECT_EQ(m->GetValue(1, x, 2), kUndefinedValue);
        EXPECT_EQ(m->GetParameterSource(x, 2), "Unknown");
    }
    ExpectMovedCell(1, 0, 1, 0);
    ExpectBlockMirrorsPanes(*m);
}

TEST_F(TOVInteractionMatrixFilled, CapacityGrowsFromTenToTwentyAtTheTenthCompound)
{
    m->SetNumberOfPanes(2);
    m->ReserveCompounds(9);
    for (int c = 0; c < 9; ++c) m->OnCompoundAdded();
    EXPECT_EQ(m->GetPane(0)->GetCapacity(), 10);
    EXPECT_EQ(m->GetAuxiliaryMatrix().GetCapacity(), 10);
    EXPECT_EQ(m->RowStride(), 10);
    // This cell must survive the change of stride: in the flat copy it moves from 3 + 8 * 10 + 100
    // = 183 to 3 + 8 * 20 + 400 = 563.
    m->SetParameter(8, 3, 1, 0.125, "Db");

    m->OnCompoundAdded();
    EXPECT_EQ(m->GetPane(0)->GetCapacity(), 20);
    EXPECT_EQ(m->GetPane(1)->GetCapacity(), 20);
    EXPECT_EQ(m->GetAuxiliaryMatrix().GetCapacity(), 20);
    EXPECT_EQ(m->RowStride(), 20);
    EXPECT_EQ(m->BlockStride(), 400);
    EXPECT_EQ(m->GetValue(1, 8, 3), 0.125);
    ExpectBlockMirrorsPanes(*m);
}

// Room reserved for the compounds to come stays while they come one by one,
// and the flat copy mirrors the panes after each addition and exchange,
// which copy only the rows and columns they touch.
TEST_F(TOVInteractionMatrixFilled, ReservedRoomStaysAndTheBlockMirrorsEveryChange)
{
    Fill(3);
    m->ReserveCompounds(60);
    const int stride = m->RowStride();
    // Room for 60 compounds again means a stride above 60, so the 53 reached by the loop never
    // force a new layout.
    EXPECT_GT(stride, 60);
    for (int c = 0; c < 50; ++c) {
        ASSERT_TRUE(m->OnCompoundAdded());
        ASSERT_EQ(m->RowStride(), stride);
        ASSERT_EQ(m->GetPane(1)->GetCapacity(), stride);
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ExpectMovedCell(i, j, i, j);
    ExpectBlockMirrorsPanes(*m);
    // Exchanges an original compound with one added later, so defined and undefined cells trade
    // places in the flat copy too.
    ASSERT_TRUE(m->OnCompoundsExchanged(1, 40));
    ExpectMovedCell(40, 0, 1, 0);
    ExpectMovedCell(2, 40, 2, 1);
    ExpectBlockMirrorsPanes(*m);
    // A deletion gives the reserve up; what is left is still mirrored.
    ASSERT_TRUE(m->OnCompoundDeleted(0));
    ExpectBlockMirrorsPanes(*m);
}

TEST_F(TOVInteractionMatrixFilled, DeletingFirstOfThreeMovesTheRest)
{
    Fill(3);
    ASSERT_TRUE(m->OnCompoundDeleted(0));
    ASSERT_EQ(m->GetCompoundCount(), 2);
    // Without compound 0 each remaining index drops by one, so the old cell (1, 2) is now (0, 1).
    ExpectMovedCell(0, 1, 1, 2);
    ExpectMovedCell(1, 0, 2, 1);
    ExpectMovedCell(1, 1, 2, 2);
    ExpectBlockMirrorsPanes(*m);

    // The freed third row and column were reset, as a new compound shows.
    ASSERT_TRUE(m->OnCompoundAdded());
    for (int k = 0; k < 2; ++k)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(m->GetPane(k)->GetCell(2, x).value, kUndefinedValue);
            EXPECT_EQ(m->GetPane(k)->GetCell(x, 2).value, kUndefinedValue);
            EXPECT_EQ(m->GetPane(k)->GetCell(2, x).source, "Unknown");
            EXPECT_EQ(m->GetPane(k)->GetCell(x, 2).source, "Unknown");
        }
    // The auxiliary pane must have its freed row reset as well.
    EXPECT_EQ(m->GetEntry(2, 0), kUndefinedValue);
}

TEST_F(TOVInteractionMatrixFilled, DeletingMiddleAndLast)
{
    Fill(3);
    ASSERT_TRUE(m->OnCompoundDeleted(1));
    ExpectMovedCell(0, 0, 0, 0);
    ExpectMovedCell(0, 1, 0, 2);
    ExpectMovedCell(1, 0, 2, 0);
    ExpectMovedCell(1, 1, 2, 2);
    // Index 1 now stands for the former compound 2, so this second call deletes the last one.
    ASSERT_TRUE(m->OnCompoundDeleted(1));
    ExpectMovedCell(0, 0, 0, 0);
    EXPECT_EQ(m->GetCompoundCount(), 1);
    ExpectBlockMirrorsPanes(*m);
}

TEST_F(TOVInteractionMatrixFilled, OutOfRangeNotificationsChangeNothing)
{
    Fill(3);
    for (int i : {-1, 3, 100}) EXPECT_FALSE(m->OnCompoundDeleted(i)) << i;
    // The pair (1, 1) is within range but refused too, because there is nothing to exchange.
    for (auto [i, j] : {std::pair{0, 3}, {-1, 1}, {1, 1}}) EXPECT_FALSE(m->OnCompoundsExchanged(i, j));
    // A target of 3 equals the count and is refused like any other index outside 0 to 2.
    for (auto [from, to] : {std::pair{0, 3}, {3, 0}, {-1, 2}, {2, -1}}) EXPECT_FALSE(m->OnCompoundMoved(from, to));
    ExpectUnchanged(3);
    EXPECT_EQ(m->GetPane(0)->GetCompoundCount(), 3);
    // A refused call must leave all panes at the same count; if one had shrunk alone, the panes
    // would no longer agree on which compound an index means.
    EXPECT_EQ(m->GetAuxiliaryMatrix().GetCompoundCount(), 3);
}

TEST_F(TOVInteractionMatrixFilled, ExchangeSwapsRowsAndColumns)
{
    Fill(3);
    ASSERT_TRUE(m->OnCompoundsExchanged(0, 2));
    // Row and column change together: cell (0, 0) takes the old (2, 2), while (0, 1) changes only
    // its row and takes the old (2, 1).
    ExpectMovedCell(0, 0, 2, 2);
    ExpectMovedCell(0, 1, 2, 1);
    ExpectMovedCell(2, 1, 0, 1);
    ExpectMovedCell(1, 1, 1, 1);
    ExpectMovedCell(2, 0, 0, 2);
    ExpectBlockMirrorsPanes(*m);
}

TEST_F(TOVInteractionMatrixFilled, MovesEndOneShortUpwardsAndOnTargetDownwards)
{
    struct Case {
        int from, to;
        std::vector<int> order;  // original compound now at each index
    };
    // Moving 0 to 2 takes the compound out, leaving 1, 2, and puts it back at 2 - 1 = 1, which
    // gives 1, 0, 2. By the same rule 0 to 1 ends at 0 and changes nothing, but still succeeds.
    // Downward moves land on the target itself.
    for (const Case& c : {Case{0, 2, {1, 0, 2}}, Case{2, 0, {2, 0, 1}}, Case{0, 1, {0, 1, 2}}, Case{1, 1, {0, 1, 2}},
                          Case{2, 1, {0, 2, 1}}}) {
        TOVInteractionMatrix fresh;
        Fill(3);
        ASSERT_TRUE(m->OnCompoundMoved(c.from, c.to));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) ExpectMovedCell(i, j, c.order[i], c.order[j]);
        ExpectBlockMirrorsPanes(*m);
    }
}

// A long edit sequence, checked against a plain list of which original
// compound stands at each index (-1: added later, its cells at defaults):
// removed compounds leave their rows and columns to be taken again, and
// writes made while the flat copy waits for its rebuild must reach it.
TEST_F(TOVInteractionMatrixFilled, EditSequencesKeepEveryCellWithItsCompounds)
{
    enum class Op { Delete, Exchange, Move, Add, Write };
    struct Step {
        Op op;
        int a, b;
    };
    const Step steps[] = {{Op::Delete, 2, 0},   {Op::Move, 0, 4},     {Op::Add, 0, 0},      {Op::Exchange, 1, 5},
                          {Op::Write, 5, 0},    {Op::Delete, 0, 0},   {Op::Add, 0, 0},      {Op::Move, 5, 1},
                          {Op::Write, 1, 5},    {Op::Delete, 3, 0},   {Op::Add, 0, 0},      {Op::Add, 0, 0},
                          {Op::Exchange, 0, 6}, {Op::Move, 2, 6},     {Op::Delete, 6, 0},   {Op::Write, 5, 2}};
    Fill(6);
    // After the first two steps, Delete 2 and Move 0 to 4, this list reads 1, 3, 4, 0, 5. It ends
    // as -4, -2, 5, 3, -3, 4.
    std::vector<int> order{0, 1, 2, 3, 4, 5};
    // Positions shift between steps, so a write is remembered by the two compounds it belongs to.
    // The first one, at (5, 0), concerns compounds 3 and 1 and disappears when compound 1 is
    // deleted right after it.
    std::map<std::pair<int, int>, double> written;  // by the (order) identities of a pair
    // Every added compound gets its own negative number, so two added compounds are never confused
    // when writes are looked up.
    int nextNew = -1;
    for (const Step& step : steps) {
        switch (step.op) {
        case Op::Delete:
            ASSERT_TRUE(m->OnCompoundDeleted(step.a));
            order.erase(order.begin() + step.a);
            break;
        case Op::Exchange:
            ASSERT_TRUE(m->OnCompoundsExchanged(step.a, step.b));
            std::swap(order[step.a], order[step.b]);
            break;
        case Op::Move: {
            ASSERT_TRUE(m->OnCompoundMoved(step.a, step.b));
            // The same rule as for the matrix: the end position counts after the removal, so an
            // upward move lands one short of its target.
            const int end = step.a < step.b ? step.b - 1 : step.b;
            const int moved = order[step.a];
            order.erase(order.begin() + step.a);
            order.insert(order.begin() + end, moved);
            break;
        }
        case Op::Add:
            ASSERT_TRUE(m->OnCompoundAdded());
            order.push_back(nextNew--);
            break;
        case Op::Write:
            // Writes go to pane 1 alone and in one direction, since no symmetry flag is set.
            ASSERT_TRUE(m->SetParameter(step.a, step.b, 1, 0.5 + step.a, "w"));
            written[{order[step.a], order[step.b]}] = 0.5 + step.a;
            break;
        }
    }
    const int n = static_cast<int>(order.size());
    ASSERT_EQ(m->GetCompoundCount(), n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int oi = order[i], oj = order[j];
            const auto w = written.find({oi, oj});
            // A later write takes precedence over the filled value. A pair with an added compound
            // and no write must be undefined.
            const double expected = w != written.end() ? w->second
                                    : oi >= 0 && oj >= 0 ? Code(1, oi, oj)
                                                         : kUndefinedValue;
            EXPECT_EQ(m->GetValue(1, i, j), expected) << "(" << i << ", " << j << ")";
            // No step writes to the auxiliary pane, so it depends only on whether both compounds
            // are original ones.
            EXPECT_EQ(m->GetEntry(i, j), oi >= 0 && oj >= 0 ? 1000 + Code(0, oi, oj) : kUndefinedValue);
        }
    ExpectBlockMirrorsPanes(*m);
}

// The missing-value count of a pane against a count of its cells, and the
// default-fill walk against the plain walk over every pair, after edits that
// leave missing values in the newest compound only or elsewhere as well.
TEST_F(TOVInteractionMatrixFilled, DefaultFillWalkVisitsWhatTheWholeScanVisits)
{
    using Visits = std::vector<std::pair<int, int>>;  // (i, i) for a diagonal
    const auto walk = [this] {
        Visits v;
        const int n = m->GetCompoundCount();
        // The first callback receives every diagonal, undefined or not, and the second only the
        // pairs above it that lack a value.
        ForEachMissingPair(
            *m, n, [&](int i) { v.emplace_back(i, i); }, [&](int i, int j) { v.emplace_back(i, j); });
        return v;
    };
    const auto wholeScan = [this] {
        Visits v;
        const int n = m->GetCompoundCount();
        // Starting j at i keeps to the upper half, so a value lacking only below the diagonal does
        // not cause a visit. The order of the visits is compared as well.
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j)
                if (i == j || m->GetValue(0, i, j) == kUndefinedValue) v.emplace_back(i, j);
        return v;
    };
    // Counts all cells, both halves and the diagonal, so this number can be positive although the
    // walk finds no pair to fill.
    const auto counted = [this] {
        int missing = 0;
        const int n = m->GetCompoundCount();
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) missing += m->GetPane(0)->GetCellValue(i, j) == kUndefinedValue;
        return missing;
    };
    struct Case {
        const char* what;
        std::function<void(TOVInteractionMatrix&)> edit;
    };
    // Four compounds fill 16 cells. One added makes 25 - 16 = 9 cells undefined, or 8 after one is
    // filled; two added make 36 - 16 = 20. Where a lower cell is cleared first, it raises the
    // count to 10 but adds no pair to the walk. Moving the new compound to the front shifts its
    // gaps from the last column to the first row.
    const Case cases[] = {
        {"none missing", [](TOVInteractionMatrix&) {}},
        {"one added", [](TOVInteractionMatrix& x) { x.OnCompoundAdded(); }},
        {"one added, part filled",
         [](TOVInteractionMatrix& x) {
             x.OnCompoundAdded();
             x.SetParameter(1, 4, 0, 0.5, "r");
         }},
        {"a pair set missing", [](TOVInteractionMatrix& x) { x.SetParameter(0, 2, 0, kUndefinedValue, "h"); }},
        {"added after a lower cell set missing",
         [](TOVInteractionMatrix& x) {
             x.SetParameter(3, 1, 0, kUndefinedValue, "h");
             x.OnCompoundAdded();
         }},
        {"two added",
         [](TOVInteractionMatrix& x) {
             x.OnCompoundAdded();
             x.OnCompoundAdded();
         }},
        {"added, then moved to the front",
         [](TOVInteractionMatrix& x) {
             x.OnCompoundAdded();
             x.OnCompoundMoved(4, 0);
         }},
        {"added, deleted, added again",
         [](TOVInteractionMatrix& x) {
             x.OnCompoundAdded();
             x.OnCompoundDeleted(1);
             x.OnCompoundAdded();
         }},
        {"missing pair deleted with its compound",
         [](TOVInteractionMatrix& x) {
             // Deleting compound 2 also takes its undefined cell away, so the count must go down
             // by it before the new compound adds its own: 16 - 9 = 7 remain.
             x.SetParameter(0, 2, 0, kUndefinedValue, "h");
             x.OnCompoundDeleted(2);
             x.OnCompoundAdded();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(4);
        c.edit(*m);
        EXPECT_EQ(m->GetPane(0)->GetMissingCellCount(), counted());
        EXPECT_EQ(walk(), wholeScan());
    }
}

TEST_F(TOVInteractionMatrixFilled, SetParameterHonoursSymmetry)
{
    Fill(3);
    m->SetSymmetryFlag(0, 1);
    // On a symmetric pane one call writes the value and the source to both (0, 2) and (2, 0).
    ASSERT_TRUE(m->SetParameter(0, 2, 0, 0.5, "User"));
    EXPECT_EQ(m->GetValue(0, 0, 2), 0.5);
    EXPECT_EQ(m->GetValue(0, 2, 0), 0.5);
    EXPECT_EQ(m->GetPane(0)->GetCellSource(2, 0), "User");
    // On the diagonal both directions are the same cell, and the neighbouring cells must stay as
    // they were.
    ASSERT_TRUE(m->SetParameter(1, 1, 0, 0.75, "User"));
    EXPECT_EQ(m->GetValue(0, 1, 1), 0.75);
    ExpectMovedCell(1, 0, 1, 0);
    ExpectMovedCell(0, 1, 0, 1);
    // Pane 1 is not symmetric.
    ASSERT_TRUE(m->SetParameter(0, 2, 1, 0.5, "User"));
    EXPECT_EQ(m->GetValue(1, 2, 0), Code(1, 2, 0));
    ExpectBlockMirrorsPanes(*m);

    // A flag for a pane that does not exist is refused and reads back as 0, the same as a pane
    // that is not symmetric.
    EXPECT_FALSE(m->SetSymmetryFlag(4, 1));
    EXPECT_EQ(m->GetSymmetryFlag(4), 0);
}

TEST_F(TOVInteractionMatrixFilled, OutOfRangeReadsAndWrites)
{
    Fill(3);
    EXPECT_EQ(m->GetParameterSource(5, 0), "Invalid i, j or k specification");
    EXPECT_EQ(m->GetParameterSource(0, -1), "Invalid i, j or k specification");
    // No pane is named in this call, so the source comes from pane 0.
    EXPECT_EQ(m->GetParameterSource(2, 1), "s021");
    struct Index {
        int k, i, j;
    };
    for (const Index& x : {Index{2, 0, 0}, Index{-1, 0, 0}, Index{0, 3, 0}, Index{0, 0, -1}}) {
        // The matrix returns 0.0 for an index out of range, not the undefined value, so a caller
        // cannot tell it from a stored zero.
        EXPECT_EQ(m->GetValue(x.k, x.i, x.j), 0.0);
        EXPECT_FALSE(m->SetParameter(x.i, x.j, x.k, 9.0, "bad"));
    }
    EXPECT_EQ(m->GetEntry(3, 0), 0.0);
    EXPECT_FALSE(m->SetEntry(3, 0, 9.0));
    EXPECT_FALSE(m->SetEntry(-1, 0, 9.0));
    ExpectUnchanged(3);
}

TEST_F(TOVInteractionMatrixFilled, SetEntryClearsSource)
{
    Fill(2);
    m->GetAuxiliaryMatrix().SetCellSource(1, 0, "old");
    // The old source no longer describes the new number, so it becomes empty and does not return
    // to "Unknown".
    ASSERT_TRUE(m->SetEntry(1, 0, 4.0));
    EXPECT_EQ(m->GetEntry(1, 0), 4.0);
    EXPECT_EQ(m->GetAuxiliaryMatrix().GetCellSource(1, 0), "");
    ExpectBlockMirrorsPanes(*m);
}

TEST_F(TOVInteractionMatrixFilled, BinaryPairPaneValues)
{
    Fill(3);
    double values[3] = {-1.0, -1.0, -1.0};
    // The result is the number of panes written; the third place has no pane and keeps its -1.
    EXPECT_EQ(GetBinaryPairPaneValues(*m, 2, 1, values), 2);
    EXPECT_EQ(values[0], Code(0, 2, 1));
    EXPECT_EQ(values[1], Code(1, 2, 1));
    EXPECT_EQ(values[2], -1.0);

    for (auto [i, j] : {std::pair{3, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
        double untouched[2] = {-1.0, -1.0};
        EXPECT_EQ(GetBinaryPairPaneValues(*m, i, j, untouched), 0);
        EXPECT_EQ(untouched[0], -1.0);
        EXPECT_EQ(untouched[1], -1.0);
    }

    // A buffer smaller than the pane count is never overrun.
    double one[2] = {-1.0, -1.0};
    // The last argument limits the copy to one value although the matrix has two panes.
    EXPECT_EQ(GetBinaryPairPaneValues(*m, 0, 1, one, 1), 1);
    EXPECT_EQ(one[0], Code(0, 0, 1));
    EXPECT_EQ(one[1], -1.0);
}

// ---------------------------------------------------------------------------
// Whole-matrix copies

TEST_F(TOVInteractionMatrixFilled, GetPaneValuesCopiesEveryPane)
{
    Fill(2);
    std::vector<double> values(8, 0.0);
    std::vector<std::string> sources(4);
    ASSERT_TRUE(m->GetPaneValues(values, sources, 2, 2));
    // The values come pane after pane and row by row, 2 * 2 * 2 = 8 in all. The sources are those
    // of pane 0 alone, so four places are enough.
    EXPECT_EQ(values, (std::vector<double>{0, 1, 10, 11, 100, 101, 110, 111}));
    EXPECT_EQ(sources, (std::vector<std::string>{"s000", "s001", "s010", "s011"}));

    std::vector<double> small(7, -1.0);
    std::vector<std::string> fewSources(3);
    // The four refusals are two counts that do not fit the matrix and two buffers that are one
    // place short.
    EXPECT_FALSE(m->GetPaneValues(values, sources, 3, 2));
    EXPECT_FALSE(m->GetPaneValues(values, sources, 2, 1));
    EXPECT_FALSE(m->GetPaneValues(small, sources, 2, 2));
    EXPECT_FALSE(m->GetPaneValues(values, fewSources, 2, 2));
    EXPECT_EQ(small, std::vector<double>(7, -1.0));
}

TEST_F(TOVInteractionMatrixFilled, LetPaneValuesControlModes)
{
    Fill(2);
    // Pane 0 cell (0, 1) changes value; pane 1 keeps all values.
    std::vector<double> values{0, 5, 10, 11, 100, 101, 110, 111};
    // "S001" differs from the stored text in case alone and "other" in content, which separates an
    // exact comparison from one that ignores case.
    std::vector<std::string> given{"s000", "S001", "other", "s011"};

    struct Case {
        int control;
        bool withSources;
        // Fill gives the panes different sources, s0ij and s1ij. Aligning them removes that
        // difference, so only the change under test can cause a mark.
        bool alignSources;  // pane 1 first takes pane 0's sources
        std::vector<std::string> pane0, pane1;
    };
    const std::string u = "User Specified";
    // With control 2, cell (0, 1) is marked because its value goes from 1 to 5, even though its
    // source matches. Cell (1, 0) keeps its value and is marked for its source. Control 1 takes
    // the given sources as they are for both panes and marks nothing.
    const Case cases[] = {
        // Without sources only the changed cell is marked, and then its pair in
        // every pane, since the panes now disagree about it.
        {0, false, true, {"s000", u, "s010", "s011"}, {"s000", u, "s010", "s011"}},
        // Panes that already disagree about their sources are all marked.
        {0, false, false, {u, u, u, u}, {u, u, u, u}},
        {1, true, false, {"s000", "S001", "other", "s011"}, {"s000", "S001", "other", "s011"}},
        // Control 2 compares sources without case: only (1, 0) differs in text.
        {2, true, true, {"s000", u, u, "s011"}, {"s000", u, u, "s011"}},
    };
    for (const Case& c : cases) {
        // Every case changes values and sources, so each one starts from a new fill.
        Fill(2);
        if (c.alignSources)
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) m->GetPane(1)->SetCellSource(i, j, Source(0, i, j));
        // An empty span tells the call that no sources are given.
        const std::span<const std::string> sources =
            c.withSources ? std::span<const std::string>(given) : std::span<const std::string>();
        ASSERT_TRUE(m->LetPaneValues(sources, u, values, 2, c.control)) << c.control;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                EXPECT_EQ(m->GetValue(0, i, j), values[i * 2 + j]);
                EXPECT_EQ(m->GetValue(1, i, j), values[4 + i * 2 + j]);
                EXPECT_EQ(m->GetPane(0)->GetCellSource(i, j), c.pane0[i * 2 + j]) << c.control << " " << i << j;
                EXPECT_EQ(m->GetPane(1)->GetCellSource(i, j), c.pane1[i * 2 + j]) << c.control << " " << i << j;
            }
        ExpectBlockMirrorsPanes(*m);
    }
}

TEST_F(TOVInteractionMatrixFilled, LetPaneValuesRefusesMismatches)
{
    Fill(2);
    std::vector<double> values(8, 9.0);
    std::vector<std::string> given(4, "x");
    // The calls fail in turn on a wrong compound count, on seven values instead of eight, on the
    // unknown control 3, and on three sources where four are needed.
    EXPECT_FALSE(m->LetPaneValues({}, "User Specified", values, 3, 0));
    EXPECT_FALSE(m->LetPaneValues({}, "User Specified", std::span<const double>(values).first(7), 2, 0));
    EXPECT_FALSE(m->LetPaneValues(given, "User Specified", values, 2, 3));
    EXPECT_FALSE(m->LetPaneValues(std::span<const std::string>(given).first(3), "User Specified", values, 2, 1));
    // The values passed were all 9, so even a partly applied call would show here.
    ExpectUnchanged(2);
}

}  // namespace tov_interaction_matrix_test
