#pragma once
// Binary interaction parameters of a package: one or more square panes of
// per-pair values (with their source texts) over the package's compounds, an
// auxiliary pane, and a flat copy of every value that property classes read
// with plain index arithmetic in their composition loops.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "compounds/TOVVariables.h"
#include "foundation/TokenObj.h"

class TOVPropertyPackage;
class TOVPureComponent;
class WordReader;

// Largest magnitude of a pair parameter a host may write (TOV_MAX_COEFFICIENT
// of the C header): far above every shipped value, far below an overflow.
inline constexpr double kMaxPairParameter = 1.0e10;

// One square pane of parameter cells. Cell (i, j) is valid for i and j below
// the compound count; the capacity always exceeds the compound count. A cell
// holds its value and its source text; the few distinct texts live once in
// the pane's text table, the cells hold their number. Each compound owns one
// row and column of the cell array through its slot, so removing, exchanging
// or moving compounds rearranges slots, not cells.
class TovAijMatrix : public TokenObj {
public:
    static constexpr int kMinimumCapacity = 10;
    static constexpr int kGrowthStep = 10;

    // Room for 30 compounds, none present; carries the token variable "kij".
    TovAijMatrix();
    ~TovAijMatrix() override;

    // Writes through "kij" store nothing: 1 for "kij", 0 for another variable.
    int SetValue(TokenVar* variable, int row, int column, const TokenValue& value) override;
    // kij(row, column): the cell value, -12321 outside the compound count;
    // row and column both receive the compound count. -32767 for another variable.
    double GetValue(TokenVar* variable, int& row, int& column) override;
    const char* RuntimeClassName() const override { return "TovAijMatrix"; }

    int GetCompoundCount() const { return count_; }
    int GetCapacity() const { return capacity_; }
    bool Contains(int i, int j) const { return i >= 0 && j >= 0 && i < count_ && j < count_; }

    // The cell as a variable (value and source), or the default cell
    // (-12321, "Unknown") outside the compound count.
    TOVFSDoubleVariable GetCell(int i, int j) const;
    double GetCellValue(int i, int j) const
    {
        return Contains(i, j) ? cells_[At(i, j)].value : defaultCell_.value;
    }
    const std::string& GetCellSource(int i, int j) const;
    // Cells of the compounds present that hold the missing value (-12321).
    int GetMissingCellCount() const { return missing_; }
    // Distinct source texts the pane has held, "Unknown" first.
    int GetSourceTextCount() const { return static_cast<int>(texts_.size()); }
    // Writes outside the compound count are refused (false).
    bool SetCell(int i, int j, double value, const std::string& source);
    bool SetCellValue(int i, int j, double value);
    bool SetCellSource(int i, int j, const std::string& source);

    // Cell values (i, j) at block[j + i * stride] for i and j below the count.
    void CopyValues(double* block, int stride) const;
    // Grows to n compounds (new cells at defaults); n below the count is refused.
    bool GrowTo(int n);
    bool AddCompound() { return GrowTo(count_ + 1); }
    // Makes room for n compounds (n above the count); the count stays.
    void Reserve(int n);
    // Removes row and column i; refused (false, no change) outside 0 to count - 1.
    bool RemoveCompound(int i);
    // Exchanges rows and columns i and j; refused when i == j or either is out of range.
    bool ExchangeCompounds(int i, int j);
    // Row and column `from` end at `to`, the others keeping their order;
    // refused when either is out of range.
    bool MoveCompound(int from, int to);

private:
    struct Cell {
        double value;
        std::int32_t source;  // position in texts_
    };

    static int CapacityFor(int n);
    // Packs the compounds' slots in their order into a new array.
    void Reallocate(int newCapacity);
    std::int32_t TextNumber(const std::string& text);
    Cell DefaultCell() const { return {defaultCell_.value, 0}; }
    size_t At(int i, int j) const
    {
        return static_cast<size_t>(slot_[static_cast<size_t>(j)]) +
               static_cast<size_t>(slot_[static_cast<size_t>(i)]) * static_cast<size_t>(capacity_);
    }

    std::vector<Cell> cells_;  // cell (i, j) at At(i, j)
    std::vector<int> slot_;    // compound i's row and column in cells_
    std::vector<int> freeSlots_;  // rows and columns removed compounds left
    int used_ = 0;                // slots handed out, in use or free
    int missing_ = 0;             // cells present holding the default value
    int capacity_ = 0;
    TOVFSDoubleVariable defaultCell_;
    int count_ = 0;
    std::vector<std::string> texts_{defaultCell_.source};
    std::unordered_map<std::string, std::int32_t> textNumbers_{{defaultCell_.source, 0}};
};

// A pair record: per pane k, values[2k] for (first, second) and values[2k + 1]
// for (second, first).
class TOVInteractionMatrixData {
public:
    static constexpr int kReferenceCount = 8;  // Tmin, Tmax, Pmin, Pmax and four record figures

    explicit TOVInteractionMatrixData(int paneCount);
    virtual ~TOVInteractionMatrixData();

    std::vector<double> values;
    int paneCount = 0;
    std::string firstIdentifier;
    std::string secondIdentifier;
    std::string firstIdentifierKind;  // "Name", "CASN" or "CompId"
    std::string secondIdentifierKind;
    double referenceNumbers[kReferenceCount] = {-12321.0, -12321.0, -12321.0, -12321.0,
                                                -12321.0, -12321.0, -12321.0, -12321.0};
    // Source text of the values taken from this record.
    std::string bibliography;
};

// Index of a record list by the identifier of one side of each record
// (first or second compound), per identifier kind; a cache rebuilt after
// every change of the list.
class PairIndex {
public:
    static constexpr int kKindCount = 3;  // "Name", "CASN", "CompId"
    static constexpr int kNotFound = -12321;

    // Files every record under its first identifier kind; secondSide picks the
    // identifier indexed. No-op when built already; an empty list stays unbuilt.
    void Build(bool secondSide, const std::vector<std::unique_ptr<TOVInteractionMatrixData>>& records);
    // Positions of the compound's identifier texts (ASCII case ignored); a
    // kind whose text is null is not looked up. True when any is found.
    bool Find(const std::string* const ids[kKindCount], int positions[kKindCount]) const;
    // Record number k under position of kind; kNotFound outside.
    int GetRecord(int kind, int position, int k) const;
    int Count(int kind, int position) const;
    bool IsBuilt() const { return built_; }
    void Clear();

private:
    bool built_ = false;
    std::vector<std::string> texts_[kKindCount];
    std::vector<std::vector<int>> records_[kKindCount];
};

class TOVInteractionMatrix : public TokenObj {
public:
    static constexpr int kMinimumCapacity = 10;
    static constexpr int kGrowthStep = 10;
    static constexpr int kInitialCompoundCount = 9;
    static constexpr int kSymmetryFlagCount = 4;
    // Matrix texts asking for more panes than this are refused.
    static constexpr int kMaxPanes = 100;

    // A matrix of no package.
    TOVInteractionMatrix();
    // packageNode is the package's token object (the matrix registers under it
    // once named); compoundLayout gives the field indexes of "Name", "CASN" and
    // "SpecialIdentifier". Either may be null.
    TOVInteractionMatrix(TOVPropertyPackage* package, TokenObj* packageNode, const TOVPureComponent* compoundLayout);
    ~TOVInteractionMatrix() override;

    const char* RuntimeClassName() const override { return "TOVInteractionMatrix"; }

    // Loads the records from the binary database of the data set.
    virtual bool ReadMatrix(const std::string& dataSetName, const std::string& echoFile);
    // Why the last ReadMatrix failed, naming the file, when its file is there
    // but does not hold what it must; "" otherwise.
    const std::string& ReadFault() const { return readFault_; }
    // Reads a matrix text; errors throw KYRException "Error processing '" + word.
    virtual void ReadMatrixText(WordReader& reader);
    // Takes the compound count of the package and fills missing pairs from the records.
    virtual void FillMissingParameters();

    // Compound-list notifications, sent after the package's own list changed.
    // Out-of-range indexes are refused (false) and change nothing.
    virtual bool OnCompoundAdded();
    virtual bool OnCompoundDeleted(int i);
    virtual bool OnCompoundsExchanged(int i, int j);
    virtual bool OnCompoundMoved(int from, int to);

    // Cell (i, j) of pane k (and (j, i) on a symmetric pane); refused out of range.
    virtual bool SetParameter(int i, int j, int k, double value, const std::string& source);
    // Source of (i, j) in pane 0; "Invalid i, j or k specification" out of range.
    virtual std::string GetParameterSource(int i, int j) const;
    // Auxiliary pane, with an empty source.
    virtual bool SetEntry(int i, int j, double value);
    // Auxiliary pane value; 0 out of range.
    virtual double GetEntry(int i, int j) const;
    virtual void SetMatrixName(const std::string& name);
    virtual void SetDataSetName(const std::string& name);
    virtual void SetReference(const std::string& reference);
    // The pane count.
    virtual int GetMatrixCount() const { return paneCount_; }

    // Value of (i, j) in pane k; 0 when any index is out of range. Hides the
    // token read on purpose: GetValue(0, i, j) must never mean a null variable.
    double GetValue(int k, int i, int j) const;

    // Replaces the panes by count new empty ones named "Unknown"; a negative
    // count or one above kMaxPanes throws KYRException.
    void SetNumberOfPanes(int count);
    // Whole-matrix copies, layouts values[(k * n + i) * n + j] and sources[i * n + j].
    // Refused (false) unless n and paneCount match the matrix and the spans
    // hold paneCount * n * n values and n * n sources.
    bool GetPaneValues(std::span<double> values, std::span<std::string> sources, int n, int paneCount) const;
    // control 1 or 2 with sources; empty sources means none.
    bool LetPaneValues(std::span<const std::string> sources, const std::string& changeText,
                       std::span<const double> values, int n, int control);
    // Room for n compounds in every pane and the value block; the block keeps
    // it until a compound is deleted.
    void ReserveCompounds(int n);
    void RefreshValueBlock();
    // Row and column c of every block from the panes; nothing outside the count.
    void RefreshValueBlockOf(int c);
    void ResizeValueBlock(int n);

    const std::string& GetMatrixName() const { return matrixName_; }
    const std::string& GetDataSetName() const { return dataSetName_; }
    const std::string& GetReference() const { return reference_; }
    const std::vector<std::string>& GetPaneNames() const { return paneNames_; }
    // "" for k outside the pane count.
    const std::string& GetPaneName(int k) const;
    bool SetPaneName(int k, const std::string& name);
    int GetCompoundCount() const { return count_; }
    TOVPropertyPackage* GetOwnerPackage() const { return package_; }

    // True when every missing value (-12321) of pane k over n compounds lies
    // in the row or column of compound n - 1 (or the pane has none), with n
    // the pane's compound count; false otherwise (no such pane included).
    bool MissingOnlyAroundLast(int n, int k = 0) const;

    // Panes 0 to 3 only; others are never symmetric.
    int GetSymmetryFlag(int k) const;
    bool SetSymmetryFlag(int k, int flag);
    bool IsSymmetric(int k) const { return GetSymmetryFlag(k) != 0; }

    TovAijMatrix* GetPane(int k);
    const TovAijMatrix* GetPane(int k) const;
    TovAijMatrix& GetAuxiliaryMatrix() { return auxiliary_; }
    const TovAijMatrix& GetAuxiliaryMatrix() const { return auxiliary_; }

    // Field indexes in the package's compound records; -12321 when absent.
    int GetNameFieldIndex() const { return nameField_; }
    int GetCasnFieldIndex() const { return casnField_; }
    int GetSpecialIdentifierFieldIndex() const { return specialIdField_; }

    // Value block: (i, j) of block k at j + i * RowStride() + k * BlockStride();
    // blocks 0 to pane count - 1 mirror the panes, the last the auxiliary pane.
    // A delete or move leaves it to be rebuilt at its next read, once for any
    // number of such changes.
    const double* ValueBlock() const
    {
        EnsureValueBlock();
        return valueBlock_.data();
    }
    int RowStride() const
    {
        EnsureValueBlock();
        return rowStride_;
    }
    int BlockStride() const
    {
        EnsureValueBlock();
        return blockStride_;
    }

    int GetRecordCount() const { return static_cast<int>(records_.size()); }
    // Null outside the record list.
    const TOVInteractionMatrixData* GetRecord(int r) const;
    void AppendRecord(std::unique_ptr<TOVInteractionMatrixData> record);
    // First record of the pair a, b in either order (exact); -12321 when none.
    int FindRecord(const std::string& a, const std::string& b) const;
    // Ignored outside the record list.
    void DeleteRecord(int i);
    void ClearRecords();

protected:
    void SetCompoundCount(int n) { count_ = n; }
    // The caller may change the list, so the pair indexes are dropped.
    std::vector<std::unique_ptr<TOVInteractionMatrixData>>& Records()
    {
        ClearPairIndexes();
        return records_;
    }

private:
    static int CapacityFor(int n);
    void ReallocateValueBlock(int stride);
    void EnsureValueBlock() const
    {
        if (blockStale_) const_cast<TOVInteractionMatrix*>(this)->RebuildValueBlock();
    }
    void RebuildValueBlock();
    void RegisterWithPackage();
    void ReadBinarySection(WordReader& reader);
    // Reference words up to the end word, each followed by one blank.
    static std::string ReadWordsUpTo(WordReader& reader, const char* endWord);
    void LookUpFieldIndexes(const TOVPureComponent* layout);
    void ClearPairIndexes();
    // Identifier texts of package compound i; false when it has none.
    bool CompoundIdentifiers(int i, std::string ids[PairIndex::kKindCount]) const;
    // Record with first in the first index and second in the second, searched
    // kind by kind; -12321 when none.
    int MatchRecord(const int firstPositions[PairIndex::kKindCount],
                    const int secondPositions[PairIndex::kKindCount]) const;

    TOVPropertyPackage* package_ = nullptr;
    TokenObj* packageNode_ = nullptr;
    std::string reference_;
    std::string matrixName_;
    std::string dataSetName_;
    std::string readFault_;
    std::vector<std::string> paneNames_;
    std::vector<double> valueBlock_;
    int rowStride_ = 0;
    int blockStride_ = 0;
    bool blockStale_ = false;  // the panes changed shape since the block was filled
    int paneCount_ = 0;
    int count_ = 0;
    int reserved_ = 0;
    int nameField_ = -12321;
    int casnField_ = -12321;
    int specialIdField_ = -12321;
    int symmetry_[kSymmetryFlagCount] = {0, 0, 0, 0};
    std::vector<std::unique_ptr<TovAijMatrix>> panes_;
    TovAijMatrix auxiliary_;
    std::vector<std::unique_ptr<TOVInteractionMatrixData>> records_;
    PairIndex firstIndex_;
    PairIndex secondIndex_;
};

// The walk of a default fill over n compounds: for each i in turn,
// diagonal(i), then pair(i, j) for every j > i whose pane-0 cell (i, j)
// holds -12321. When only the newest compound's row and column can hold
// that value (as after adding it) just its column is looked at: the same
// calls in the same order, O(n) instead of O(n^2).
template <class Diagonal, class Pair>
void ForEachMissingPair(const TOVInteractionMatrix& matrix, int n, Diagonal diagonal, Pair pair)
{
    if (matrix.MissingOnlyAroundLast(n)) {
        for (int i = 0; i < n; ++i) {
            diagonal(i);
            if (i < n - 1 && matrix.GetValue(0, i, n - 1) == -12321.0) pair(i, n - 1);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        diagonal(i);
        for (int j = i + 1; j < n; ++j)
            if (matrix.GetValue(0, i, j) == -12321.0) pair(i, j);
    }
}

// Writes the value of (i, j) of every pane k into values[k] and returns the
// number written; writes nothing and returns 0 when i or j is outside the
// compound count. A capacity of 0 or more caps the values written (callers
// with a fixed-size buffer pass its size); a negative one means the buffer
// holds GetMatrixCount() values.
int GetBinaryPairPaneValues(const TOVInteractionMatrix& matrix, int i, int j, double* values, int capacity = -1);
