/*
 * Holds the binary interaction parameters of a property package: square panes of cells, an
 * auxiliary pane, and the database records the parameters are filled from. A contiguous value
 * block mirrors the numbers of all panes, so a change to a pane must also reach the block or mark
 * it stale. Records come from a database or a matrix text; when a compound is added, two pair
 * indexes find the records for its pairs and their values are written to the panes. The
 * compound-list notifications keep the order and count of the panes in step with the package.
 */
#include "properties/framework/TOVInteractionMatrix.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "compounds/TOVPureComponent.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordReader.h"
#include "properties/framework/BinaryPairDatabase.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Stands for nothing found, as a record number or a field index. PairIndex::Find also stores it as
// a position, which MatchRecord compares with PairIndex::kNotFound, so both constants must hold
// the same value.
constexpr int kInteractionMatrixNotFound = -12321;
constexpr char kKijVariable[] = "kij";
constexpr char kInvalidIndexText[] = "Invalid i, j or k specification";

// Capacity rule shared by panes and the value block: room beyond n, in whole
// growth steps, never below the minimum.
int StepCapacity(int n, int step, int minimum) { return std::max(minimum, step * (n / step + 1)); }

// Capacity when growing past `capacity` to hold `needed`: at least half as
// much again, in whole steps, so that adding compounds one by one copies
// each cell a bounded number of times (a fixed step copies n^2 cells every
// step compounds). Up to 30 this is the plain step rule.
int GrownCapacity(int capacity, int needed, int step)
{
    // With a step of 10, a capacity of 30 and 40 needed, half as much again is 45, which rounds up
    // to 50; the larger of 50 and 40 wins.
    const int half = capacity + capacity / 2;
    return std::max(needed, step * ((half + step - 1) / step));
}

// A removal gives room back only when less than half of it is used and the
// step rule has two whole steps spare, so that deleting and adding in turn
// never reallocates each time.
bool ShouldShrink(int capacity, int count, int step, int minimum)
{
    // With a step of 10 and a capacity of 100, 49 compounds keep the room because 2 * 50 is not
    // below 100. At 48 both tests hold (60 and 98 are below 100), provided the minimum is below
    // 100 too.
    return std::max(step * ((count + 1) / step + 2), minimum) < capacity && 2 * (count + 1) < capacity;
}

}  // namespace

// ---------------------------------------------------------------------------
// TovAijMatrix

TovAijMatrix::TovAijMatrix()
{
    // A new pane asks for 28 compounds, which the step rule turns into 30.
    Reserve(28);
    // Registers the name that SetValue and GetValue accept; both refuse other names.
    AddDoubleStubVar(kKijVariable, false);
}

TovAijMatrix::~TovAijMatrix() = default;

// Rounds up to whole steps with room to spare: for a step of 10, both 20 and 29 give 30 when the
// minimum is not larger.
int TovAijMatrix::CapacityFor(int n) { return StepCapacity(n, kGrowthStep, kMinimumCapacity); }

int TovAijMatrix::SetValue(TokenVar* variable, int, int, const TokenValue&)
{
    return variable != nullptr && variable->Name() == kKijVariable ? 1 : 0;
}

// Reads the cell named by row and column, then hands the pane's size back through the same two
// arguments. A foreign variable gives kNotSetValue and leaves them as they were, whereas a cell
// outside the pane gives kUndefinedValue and still reports the size.
double TovAijMatrix::GetValue(TokenVar* variable, int& row, int& column)
{
    if (variable == nullptr || variable->Name() != kKijVariable) return kNotSetValue;
    const double value = Contains(row, column) ? cells_[At(row, column)].value : kUndefinedValue;
    row = count_;
    column = count_;
    return value;
}

// Rebuilds a full variable from the compact cell: the default supplies the other members, and the
// source text is looked up by its number. Indices outside the pane give the plain default.
TOVFSDoubleVariable TovAijMatrix::GetCell(int i, int j) const
{
    TOVFSDoubleVariable cell = defaultCell_;
    if (Contains(i, j)) {
        const Cell& held = cells_[At(i, j)];
        cell.value = held.value;
        cell.source = texts_[static_cast<size_t>(held.source)];
    }
    return cell;
}

const std::string& TovAijMatrix::GetCellSource(int i, int j) const
{
    return Contains(i, j) ? texts_[static_cast<size_t>(cells_[At(i, j)].source)] : defaultCell_.source;
}

// Stores each distinct source text once and gives its position in texts_, so a cell carries only a
// number. Texts are appended and not removed here, which keeps the numbers already held by cells
// valid.
std::int32_t TovAijMatrix::TextNumber(const std::string& text)
{
    const auto found = textNumbers_.find(text);
    if (found != textNumbers_.end()) return found->second;
    const auto number = static_cast<std::int32_t>(texts_.size());
    texts_.push_back(text);
    textNumbers_.emplace(text, number);
    return number;
}

bool TovAijMatrix::SetCell(int i, int j, double value, const std::string& source)
{
    if (!Contains(i, j)) return false;
    Cell& cell = cells_[At(i, j)];
    // Adds the new state and takes away the old one, so missing_ stays the number of cells at the
    // default value: replacing a default by 0.1 adds 0 - 1 = -1, and overwriting 0.1 by 0.2 adds
    // 0. It must run before the value is replaced.
    missing_ += (value == defaultCell_.value) - (cell.value == defaultCell_.value);
    cell.value = value;
    cell.source = TextNumber(source);
    return true;
}

// Changes the number and keeps the cell's source text, unlike SetCell.
bool TovAijMatrix::SetCellValue(int i, int j, double value)
{
    if (!Contains(i, j)) return false;
    Cell& cell = cells_[At(i, j)];
    missing_ += (value == defaultCell_.value) - (cell.value == defaultCell_.value);
    cell.value = value;
    return true;
}

bool TovAijMatrix::SetCellSource(int i, int j, const std::string& source)
{
    if (!Contains(i, j)) return false;
    cells_[At(i, j)].source = TextNumber(source);
    return true;
}

// Moves the cells into a new square and puts compound i into slot i, so gaps left by removals
// disappear. Values, sources and the missing count are unchanged.
void TovAijMatrix::Reallocate(int newCapacity)
{
    newCapacity = std::max(newCapacity, count_ + 1);
    std::vector<Cell> fresh(static_cast<size_t>(newCapacity) * newCapacity, DefaultCell());
    // At still works with the old slots and capacity here, so both may be replaced only after this
    // copy.
    for (int i = 0; i < count_; ++i)
        for (int j = 0; j < count_; ++j)
            fresh[static_cast<size_t>(j) + static_cast<size_t>(i) * newCapacity] = cells_[At(i, j)];
    cells_ = std::move(fresh);
    capacity_ = newCapacity;
    for (int i = 0; i < count_; ++i) slot_[static_cast<size_t>(i)] = i;
    freeSlots_.clear();
    used_ = count_;
}

// Writes the numbers in compound order, row i starting at i * stride; the slot order inside the
// pane does not show. The stride must be at least the pane's compound count, and the rest of the
// block is not touched.
void TovAijMatrix::CopyValues(double* block, int stride) const
{
    for (int i = 0; i < count_; ++i) {
        const Cell* row = cells_.data() + static_cast<size_t>(slot_[static_cast<size_t>(i)]) * capacity_;
        double* out = block + static_cast<size_t>(i) * stride;
        for (int j = 0; j < count_; ++j) out[j] = row[slot_[static_cast<size_t>(j)]].value;
    }
}

// Raises the count to n by giving each new compound a slot. It never lowers the count: a smaller n
// is refused.
bool TovAijMatrix::GrowTo(int n)
{
    if (n < count_) return false;
    if (capacity_ < n + 1)
        Reallocate(GrownCapacity(capacity_, std::max(kMinimumCapacity, kGrowthStep * ((n + 1) / kGrowthStep + 1)),
                                 kGrowthStep));
    // While the count is below the capacity a slot is free or never used.
    const Cell fresh = DefaultCell();
    const size_t stride = static_cast<size_t>(capacity_);
    while (count_ < n) {
        // used_ is the first slot not handed out since the last reallocation. Slots freed by a
        // removal are taken first, so used_ grows only when there is none.
        int slot = used_;
        if (freeSlots_.empty()) {
            ++used_;
        } else {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        }
        slot_.push_back(slot);
        ++count_;
        // A new compound starts at defaults whatever its slot held before.
        for (const int other : slot_) {
            cells_[static_cast<size_t>(other) + slot * stride] = fresh;
            cells_[static_cast<size_t>(slot) + other * stride] = fresh;
        }
        // The new row and column share the diagonal cell: growing from 2 to 3 compounds adds 2 * 3
        // - 1 = 5 missing cells. count_ must already include the new compound.
        missing_ += 2 * count_ - 1;
    }
    return true;
}

// Changes the capacity and not the count. A request above the count can also lower a larger
// capacity, since the capacity is set to the step rule's value for n.
void TovAijMatrix::Reserve(int n)
{
    if (n <= count_) return;
    const int wanted = CapacityFor(n);
    if (wanted != capacity_) Reallocate(wanted);
}

bool TovAijMatrix::RemoveCompound(int i)
{
    if (i < 0 || i >= count_) return false;
    // The compound's cells leave the missing count while its slot is still known; the diagonal is
    // counted in the first statement only.
    for (int x = 0; x < count_; ++x) {
        missing_ -= cells_[At(i, x)].value == defaultCell_.value;
        if (x != i) missing_ -= cells_[At(x, i)].value == defaultCell_.value;
    }
    // No cell is moved: the slot goes to the free list with its old contents, and the compounds
    // behind i move up by one through slot_ alone.
    freeSlots_.push_back(slot_[static_cast<size_t>(i)]);
    slot_.erase(slot_.begin() + i);
    --count_;
    if (ShouldShrink(capacity_, count_, kGrowthStep, kMinimumCapacity))
        Reallocate(std::max(kGrowthStep * ((count_ + 1) / kGrowthStep + 1), kMinimumCapacity));
    return true;
}

// Trades only the two slots, so the cost does not depend on the pane's size.
bool TovAijMatrix::ExchangeCompounds(int i, int j)
{
    if (i == j || !Contains(i, j)) return false;
    std::swap(slot_[static_cast<size_t>(i)], slot_[static_cast<size_t>(j)]);
    return true;
}

// Shifts the slots between the two positions by one and leaves the cells in place; the compound
// ends at index to. With slots a b c d, moving 1 to 3 gives a c d b, and moving 3 to 1 gives a d b
// c.
bool TovAijMatrix::MoveCompound(int from, int to)
{
    if (!Contains(from, to)) return false;
    const auto first = slot_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (to < from)
        std::rotate(first + to, first + from, first + from + 1);
    return true;
}

// ---------------------------------------------------------------------------
// TOVInteractionMatrixData

TOVInteractionMatrixData::TOVInteractionMatrixData(int panes)
    : values(static_cast<size_t>(std::max(panes, 0)) * 2, kUndefinedValue), paneCount(std::max(panes, 0))
{
}

TOVInteractionMatrixData::~TOVInteractionMatrixData() = default;

// ---------------------------------------------------------------------------
// TOVInteractionMatrix

TOVInteractionMatrix::TOVInteractionMatrix() = default;

TOVInteractionMatrix::TOVInteractionMatrix(TOVPropertyPackage* package, TokenObj* packageNode,
                                           const TOVPureComponent* compoundLayout)
    : package_(package), packageNode_(packageNode)
{
    LookUpFieldIndexes(compoundLayout);
}

TOVInteractionMatrix::~TOVInteractionMatrix() = default;

// Keeps the positions of three compound fields, so that later reads go by index and not by name.
// Without a layout the members keep their present values.
void TOVInteractionMatrix::LookUpFieldIndexes(const TOVPureComponent* layout)
{
    if (layout == nullptr) return;
    nameField_ = layout->GetStringIndex("Name");
    casnField_ = layout->GetStringIndex("CASN");
    specialIdField_ = layout->GetLongIndex("SpecialIdentifier");
}

int TOVInteractionMatrix::CapacityFor(int n) { return StepCapacity(n, kGrowthStep, kMinimumCapacity); }

// Loads the records of the named data set; the second argument is not used. A negative result
// counts as a failure, and the index reset and the registration run in either case.
bool TOVInteractionMatrix::ReadMatrix(const std::string& dataSetName, const std::string&)
{
    // A failed load reports the matrix as not found, with why when its file is damaged.
    readFault_.clear();
    std::string message;
    const std::int32_t result = LoadInteractionMatrixFromDatabase(records_, message, dataSetName, *this, &readFault_);
    // The loader gets records_ directly, so indexes built on earlier records may hold numbers that
    // no longer fit.
    ClearPairIndexes();
    RegisterWithPackage();
    return result >= 0;
}

// Fills the identifiers in the order of kPairKinds: name, CASN, and the special identifier as
// decimal text. A kind whose field was not found leaves its string alone.
bool TOVInteractionMatrix::CompoundIdentifiers(int i, std::string ids[PairIndex::kKindCount]) const
{
    const TOVPureComponent* compound = package_ != nullptr ? package_->GetCompoundAt(i) : nullptr;
    if (compound == nullptr) return false;
    // A field outside the compound's own list reads as its default value.
    if (nameField_ != kInteractionMatrixNotFound) ids[0] = compound->StringPropertyAt(nameField_).value;
    if (casnField_ != kInteractionMatrixNotFound) ids[1] = compound->StringPropertyAt(casnField_).value;
    if (specialIdField_ != kInteractionMatrixNotFound)
        ids[2] = tov::CFormat("%d", static_cast<int>(compound->LongPropertyAt(specialIdField_).value));
    return true;
}

// Finds a record filed under both positions for the same kind, trying the kinds in order. With
// records 2 and 7 on the first side and 5 and 7 on the second, the answer is 7. Both lists hold
// increasing numbers, so within a kind the lowest common record wins.
int TOVInteractionMatrix::MatchRecord(const int firstPositions[PairIndex::kKindCount],
                                      const int secondPositions[PairIndex::kKindCount]) const
{
    for (int kind = 0; kind < PairIndex::kKindCount; ++kind) {
        const int a = firstPositions[kind];
        const int b = secondPositions[kind];
        if (a == PairIndex::kNotFound || b == PairIndex::kNotFound) continue;
        const int countA = firstIndex_.Count(kind, a);
        const int countB = secondIndex_.Count(kind, b);
        for (int p = 0; p < countA; ++p) {
            const int r = firstIndex_.GetRecord(kind, a, p);
            for (int q = 0; q < countB; ++q)
                if (secondIndex_.GetRecord(kind, b, q) == r) return r;
        }
    }
    return kInteractionMatrixNotFound;
}

// Looks up record values for pairs that involve one of the last two compounds, and writes them
// where pane 0 is still undefined. Pairs among the earlier compounds are not searched again. The
// count and the block's size are brought up to date even when there is nothing to fill.
void TOVInteractionMatrix::FillMissingParameters()
{
    // The auxiliary pane follows every change of the package's compound list,
    // so its count is the package's; the panes are never written beyond it.
    count_ = auxiliary_.GetCompoundCount();
    // SetParameter below writes into the block, so the room must be made first.
    ResizeValueBlock(count_);
    const int n = count_;
    // An index that is already built is kept, so any change to the records must have cleared it
    // before this point.
    firstIndex_.Build(false, records_);
    secondIndex_.Build(true, records_);
    if (n < 2 || paneCount_ < 1 || records_.empty()) return;

    const bool kindUsed[PairIndex::kKindCount] = {nameField_ != kInteractionMatrixNotFound, casnField_ != kInteractionMatrixNotFound,
                                                  specialIdField_ != kInteractionMatrixNotFound};
    std::string idsI[PairIndex::kKindCount];
    std::string idsJ[PairIndex::kKindCount];
    const std::string* ptrI[PairIndex::kKindCount];
    const std::string* ptrJ[PairIndex::kKindCount];
    for (int kind = 0; kind < PairIndex::kKindCount; ++kind) {
        // A null pointer makes PairIndex::Find skip the kind, so an absent field cannot match a
        // record through an empty text.
        ptrI[kind] = kindUsed[kind] ? &idsI[kind] : nullptr;
        ptrJ[kind] = kindUsed[kind] ? &idsJ[kind] : nullptr;
    }
    for (int i = 0; i < n; ++i) {
        if (!CompoundIdentifiers(i, idsI)) continue;
        int ai[PairIndex::kKindCount], bi[PairIndex::kKindCount];
        const bool iFirst = firstIndex_.Find(ptrI, ai);
        const bool iSecond = secondIndex_.Find(ptrI, bi);
        if (!iFirst && !iSecond) continue;
        for (int j = n - 2; j < n; ++j) {
            // Pane 0 stands for the whole pair: once its cell has a value, the pair is left alone
            // in every pane, which keeps values set earlier.
            if (panes_[0]->GetCellValue(i, j) != kUndefinedValue) continue;
            if (!CompoundIdentifiers(j, idsJ)) continue;
            int aj[PairIndex::kKindCount], bj[PairIndex::kKindCount];
            const bool jFirst = firstIndex_.Find(ptrJ, aj);
            const bool jSecond = secondIndex_.Find(ptrJ, bj);
            if (!jFirst && !jSecond) continue;
            int r = kInteractionMatrixNotFound;
            bool reversed = false;
            if (iFirst && jSecond) r = MatchRecord(ai, bj);
            // A record may name the compounds the other way round. For a record A-B with values
            // 0.1 and 0.2 met at i = B and j = A, reversed puts 0.1 in cell (A, B) and 0.2 in cell
            // (B, A).
            if (r == kInteractionMatrixNotFound && iSecond && jFirst) {
                r = MatchRecord(aj, bi);
                reversed = r != kInteractionMatrixNotFound;
            }
            if (r == kInteractionMatrixNotFound) continue;
            const TOVInteractionMatrixData& record = *records_[static_cast<size_t>(r)];
            const int first = reversed ? j : i;
            const int second = reversed ? i : j;
            // A record keeps the pane count it was made with, which can differ from the matrix's
            // present one; only panes known to both are written.
            const int panes = std::min(paneCount_, std::min(record.paneCount, static_cast<int>(record.values.size()) / 2));
            for (int k = 0; k < panes; ++k) {
                // On a symmetric pane the second write sets both cells.
                SetParameter(first, second, k, record.values[static_cast<size_t>(2 * k)], record.bibliography);
                SetParameter(second, first, k, record.values[static_cast<size_t>(2 * k + 1)], record.bibliography);
            }
        }
    }
}

// A matrix without a name or without a package node is not registered; the name X gives the label
// Kij(X).
void TOVInteractionMatrix::RegisterWithPackage()
{
    if (packageNode_ != nullptr && !matrixName_.empty())
        packageNode_->AddChild(this, "TOVInteractionMatrix", "Kij(" + matrixName_ + ")", -1);
}

// ---------------------------------------------------------------------------
// Matrix text

std::string TOVInteractionMatrix::ReadWordsUpTo(WordReader& reader, const char* endWord)
{
    // Each word is followed by one blank, so a non-empty text ends with a blank and the original
    // line breaks are lost. The end word is consumed but not returned; if the text stops first,
    // the words gathered so far are given back.
    std::string text;
    for (;;) {
        std::string word = reader.NextWord();
        if (reader.status == -1 || word == endWord) break;
        if (word.empty()) continue;
        text += word;
        text += ' ';
    }
    return text;
}

// Reads records of two kind and identifier pairs followed by two numbers per pane; with 2 panes
// that is 4 words and 4 numbers. The pane count must be set before the section is read, since it
// decides how many numbers are taken.
void TOVInteractionMatrix::ReadBinarySection(WordReader& reader)
{
    for (;;) {
        std::string firstKind = reader.NextWord();
        if (reader.status == -1 || firstKind == "EndBinary") return;
        if (firstKind.empty()) continue;
        auto record = std::make_unique<TOVInteractionMatrixData>(paneCount_);
        record->firstIdentifierKind = std::move(firstKind);
        record->firstIdentifier = reader.NextWord();
        record->secondIdentifierKind = reader.NextWord();
        record->secondIdentifier = reader.NextWord();
        if (reader.status == -1) return;
        for (double& value : record->values) {
            value = reader.ReadDouble();
            if (reader.status == -1) return;  // a record cut short by the end of the text is dropped
        }
        // Consumes the word after the numbers whatever it is; only BeginKijReference and EndBinary
        // change what follows.
        std::string end = reader.NextWord();
        if (end == "BeginKijReference") {
            for (double& number : record->referenceNumbers) number = reader.ReadDouble();
            end = reader.NextWord();
            if (end == "Bibliography") record->bibliography = ReadWordsUpTo(reader, "EndKijReference");
        }
        AppendRecord(std::move(record));
        // A record written without its own end word still closes the section
        // here instead of swallowing the keywords that follow as records.
        if (end == "EndBinary" || reader.status == -1) return;
    }
}

// Dispatches on keywords until END or the end of the text; words it does not know are passed over.
// A standard exception raised under a keyword is replaced by a KYRException that carries the
// keyword.
void TOVInteractionMatrix::ReadMatrixText(WordReader& reader)
{
    while (reader.status != -1) {
        const std::string word = reader.NextWord();
        if (reader.status == -1) break;
        try {
            if (word == "AijMatrixName") {
                const std::string name = reader.NextWord();
                if (reader.status != -1) {
                    SetMatrixName(name);
                    RegisterWithPackage();
                }
            } else if (word == "BeginReference") {
                SetReference(ReadWordsUpTo(reader, "EndReference"));
            } else if (word == "NumberOfPanes") {
                const int count = reader.ReadLong();
                // Throws on a count outside 0 .. kMaxPanes, so the loop below stays inside
                // paneNames_. Panes whose names are cut off by the end of the text keep the
                // unknown text.
                SetNumberOfPanes(count);
                for (int k = 0; k < count; ++k) {
                    std::string name = reader.NextWord();
                    if (reader.status == -1) break;
                    paneNames_[k] = std::move(name);
                }
            } else if (word == "BeginBinary") {
                ReadBinarySection(reader);
            } else if (word == "END") {
                break;
            }
        } catch (const std::exception&) {
            throw KYRException("Error processing '", word);
        }
    }
}

// ---------------------------------------------------------------------------
// Panes and the value block

void TOVInteractionMatrix::SetNumberOfPanes(int count)
{
    // Checked before anything is changed, so a refused count leaves the old panes intact. An
    // accepted one discards all panes with their values and names, and the new panes start with no
    // compounds.
    if (count < 0 || count > kMaxPanes) throw KYRException("Invalid number of panes");
    panes_.clear();  // a destroyed pane unlinks itself from this matrix
    paneCount_ = count;
    paneNames_.assign(static_cast<size_t>(count), kCompoundUnknownText);
    panes_.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        panes_.push_back(std::make_unique<TovAijMatrix>());
        // The tree gets a plain pointer; panes_ remains the owner.
        AddChild(panes_.back().get(), "TovAijMatrix", "Pane", k);
    }
    // The block count changed, so the block is always rebuilt; its side
    // follows the resize rule for the initial count.
    const int needed = CapacityFor(kInitialCompoundCount);
    // With needed 30 and current 40, a stride of 60 comes down to 40, while one of 20 is raised to
    // 30 and then to 40 by the maximum below.
    const int current = CapacityFor(count_);
    int stride = rowStride_;
    if (stride < needed)
        stride = needed;
    else if (current < stride)
        stride = current;
    ReallocateValueBlock(std::max(stride, current));
    // Old blocks are carried over by position, so going from 1 to 2 panes can put the former
    // auxiliary block under pane 1; the refill replaces it.
    RefreshValueBlock();
}

// Lays the block out as one square per pane and a last one for the auxiliary pane, with cell (i,
// j) of pane k at j + i * stride + k * stride * stride. For stride 30, cell (2, 3) of pane 1 is at
// 3 + 60 + 900 = 963. Cells not copied are undefined.
void TOVInteractionMatrix::ReallocateValueBlock(int stride)
{
    const size_t block = static_cast<size_t>(stride) * stride;
    const int blocks = paneCount_ + 1;
    std::vector<double> fresh(block * blocks, kUndefinedValue);
    // A stale block is filled again whole: nothing in it is worth copying.
    if (!valueBlock_.empty() && !blockStale_) {
        const int oldBlocks = static_cast<int>(valueBlock_.size() / std::max<size_t>(blockStride_, 1));
        const int keep = std::min({count_, stride, rowStride_});
        for (int k = 0; k < std::min(blocks, oldBlocks); ++k)
            for (int i = 0; i < keep; ++i)
                for (int j = 0; j < keep; ++j)
                    fresh[j + i * stride + k * block] =
                        valueBlock_[j + i * static_cast<size_t>(rowStride_) + k * static_cast<size_t>(blockStride_)];
    }
    // The copy above reads through the old strides, so they change only now.
    valueBlock_ = std::move(fresh);
    rowStride_ = stride;
    blockStride_ = static_cast<int>(block);
}

// Fits the block's side to n compounds. It grows by the rule of GrownCapacity, and shrinks only
// when the present or reserved compounds use less than half of it.
void TOVInteractionMatrix::ResizeValueBlock(int n)
{
    const int needed = CapacityFor(std::max(n, 0));
    // Room reserved for compounds to come is kept until one is deleted.
    const int held = std::max(count_, reserved_);
    const int current = CapacityFor(held);
    int stride = rowStride_;
    if (rowStride_ < needed)
        stride = GrownCapacity(rowStride_, needed, kGrowthStep);
    else if (current < rowStride_ && 2 * (held + 1) < rowStride_)
        stride = current;
    // The block must always hold the compounds it mirrors.
    stride = std::max(stride, current);
    if (stride != rowStride_ || valueBlock_.empty()) ReallocateValueBlock(stride);
}

// Copies every pane into the block and clears the stale mark. The room is checked first because
// the panes or the compounds may have outgrown the block.
void TOVInteractionMatrix::RefreshValueBlock()
{
    if (rowStride_ <= count_ || valueBlock_.size() < static_cast<size_t>(blockStride_) * (paneCount_ + 1))
        ReallocateValueBlock(std::max(rowStride_, CapacityFor(count_)));
    auto fill = [this](const TovAijMatrix& pane, int k) {
        double* block = valueBlock_.data() + static_cast<size_t>(k) * blockStride_;
        // CopyValues writes as many rows as the pane has, which fits only when the pane agrees
        // with the matrix's count; a pane made by SetNumberOfPanes after compounds were added does
        // not.
        if (pane.GetCompoundCount() == count_) {
            pane.CopyValues(block, rowStride_);
            return;
        }
        for (int i = 0; i < count_; ++i)
            for (int j = 0; j < count_; ++j) block[j + i * rowStride_] = pane.GetCellValue(i, j);
    };
    for (int k = 0; k < paneCount_; ++k) fill(*panes_[k], k);
    fill(auxiliary_, paneCount_);
    blockStale_ = false;
}

void TOVInteractionMatrix::RebuildValueBlock()
{
    ResizeValueBlock(count_);
    RefreshValueBlock();
}

// Makes room ahead of a series of additions. reserved_ keeps ResizeValueBlock from giving the room
// back until a deletion sets it to zero.
void TOVInteractionMatrix::ReserveCompounds(int n)
{
    for (auto& pane : panes_) pane->Reserve(n);
    auxiliary_.Reserve(n);
    if (n > count_) reserved_ = n;
    ResizeValueBlock(n);
}

// Copies one compound's row and column, 2n - 1 different cells a pane instead of n * n. A stale
// block is skipped, as it has to be filled again whole anyway.
void TOVInteractionMatrix::RefreshValueBlockOf(int c)
{
    if (c < 0 || c >= count_ || blockStale_) return;
    if (rowStride_ <= count_ || valueBlock_.size() < static_cast<size_t>(blockStride_) * (paneCount_ + 1)) {
        RefreshValueBlock();
        return;
    }
    auto fill = [this, c](const TovAijMatrix& pane, int k) {
        double* block = valueBlock_.data() + static_cast<size_t>(k) * blockStride_;
        for (int x = 0; x < count_; ++x) {
            block[x + c * rowStride_] = pane.GetCellValue(c, x);
            block[c + x * rowStride_] = pane.GetCellValue(x, c);
        }
    };
    for (int k = 0; k < paneCount_; ++k) fill(*panes_[k], k);
    fill(auxiliary_, paneCount_);
}

// ---------------------------------------------------------------------------
// Compound-list notifications

bool TOVInteractionMatrix::OnCompoundAdded()
{
    // All panes must grow before the fill, which takes the matrix's count from the auxiliary pane.
    for (auto& pane : panes_) pane->AddCompound();
    auxiliary_.AddCompound();
    FillMissingParameters();
    // The block mirrored the panes before, and the fill writes both: only
    // the new compound's row and column are left to copy.
    RefreshValueBlockOf(count_ - 1);
    return true;
}

bool TOVInteractionMatrix::OnCompoundDeleted(int i)
{
    if (i < 0 || i >= count_) return false;
    for (auto& pane : panes_) pane->RemoveCompound(i);
    auxiliary_.RemoveCompound(i);
    count_ = auxiliary_.GetCompoundCount();
    reserved_ = 0;
    // Rows and columns behind i have moved up by one, so the block no longer matches. While the
    // mark is set, SetParameter and SetEntry write to the panes only.
    blockStale_ = true;
    return true;
}

bool TOVInteractionMatrix::OnCompoundsExchanged(int i, int j)
{
    if (i == j || i < 0 || j < 0 || i >= count_ || j >= count_) return false;
    for (auto& pane : panes_) pane->ExchangeCompounds(i, j);
    auxiliary_.ExchangeCompounds(i, j);
    // Pairs without i or j keep their cells, so refreshing these two rows and columns is enough.
    RefreshValueBlockOf(i);
    RefreshValueBlockOf(j);
    return true;
}

bool TOVInteractionMatrix::OnCompoundMoved(int from, int to)
{
    if (from < 0 || to < 0 || from >= count_ || to >= count_) return false;
    // Moving up ends one short of the target index, moving down ends on it.
    const int end = from < to ? to - 1 : to;
    // The target is an insertion point in the old order: from 1 to 4 ends at 3, from 4 to 1 ends
    // at 1, and from 1 to 2 ends at 1, where the compound already is.
    if (end == from) return true;
    for (auto& pane : panes_) pane->MoveCompound(from, end);
    auxiliary_.MoveCompound(from, end);
    blockStale_ = true;
    return true;
}

// Tells whether all missing cells of pane k lie in the last compound's row or column, by counting
// those and comparing with the pane's total. With n = 3 a new compound without values leaves 5
// cells there; a total of 6 means one more is missing elsewhere. A pane with nothing missing also
// gives true.
bool TOVInteractionMatrix::MissingOnlyAroundLast(int n, int k) const
{
    const TovAijMatrix* pane = GetPane(k);
    if (pane == nullptr || n < 1 || pane->GetCompoundCount() != n) return false;
    int around = 0;
    for (int x = 0; x < n; ++x) {
        around += pane->GetCellValue(x, n - 1) == kUndefinedValue;
        if (x != n - 1) around += pane->GetCellValue(n - 1, x) == kUndefinedValue;
    }
    return around == pane->GetMissingCellCount();
}

// ---------------------------------------------------------------------------
// Parameters

bool TOVInteractionMatrix::SetParameter(int i, int j, int k, double value, const std::string& source)
{
    if (k < 0 || k >= paneCount_ || i < 0 || j < 0 || i >= count_ || j >= count_) return false;
    TovAijMatrix& pane = *panes_[k];
    if (!pane.SetCell(i, j, value, source)) return false;
    // On a symmetric pane the opposite cell gets the same value and source; the diagonal is its
    // own mirror and is written once.
    const bool mirrored = IsSymmetric(k) && i != j && pane.SetCell(j, i, value, source);
    if (blockStale_) return true;
    double* block = valueBlock_.data() + static_cast<size_t>(k) * blockStride_;
    block[j + i * rowStride_] = value;
    if (mirrored) block[i + j * rowStride_] = value;
    return true;
}

// Answers from pane 0 for the pair as a whole. Invalid indices give a message text in place of a
// source, so a caller cannot take an empty result as the sign of a bad index.
std::string TOVInteractionMatrix::GetParameterSource(int i, int j) const
{
    if (i < 0 || j < 0 || i >= count_ || j >= count_ || paneCount_ == 0) return kInvalidIndexText;
    return panes_[0]->GetCellSource(i, j);
}

bool TOVInteractionMatrix::SetEntry(int i, int j, double value)
{
    // Refused as a whole outside the auxiliary pane, so the block never
    // disagrees with it.
    if (i >= count_ || j >= count_ || !auxiliary_.SetCell(i, j, value, std::string())) return false;
    // The auxiliary values follow the last pane, in block number paneCount_.
    if (!blockStale_)
        valueBlock_[j + i * static_cast<size_t>(rowStride_) + static_cast<size_t>(paneCount_) * blockStride_] = value;
    return true;
}

double TOVInteractionMatrix::GetEntry(int i, int j) const
{
    if (i < 0 || j < 0 || i >= count_ || j >= count_) return 0.0;
    return auxiliary_.GetCellValue(i, j);
}

// Takes the pane number first, whereas SetParameter takes it last. Indices outside the matrix give
// 0.0, not the undefined value.
double TOVInteractionMatrix::GetValue(int k, int i, int j) const
{
    if (k < 0 || k >= paneCount_ || i < 0 || j < 0 || i >= count_ || j >= count_) return 0.0;
    return panes_[k]->GetCellValue(i, j);
}

void TOVInteractionMatrix::SetMatrixName(const std::string& name) { matrixName_ = name; }
void TOVInteractionMatrix::SetDataSetName(const std::string& name) { dataSetName_ = name; }
void TOVInteractionMatrix::SetReference(const std::string& reference) { reference_ = reference; }

const std::string& TOVInteractionMatrix::GetPaneName(int k) const
{
    static const std::string kNone;
    return k >= 0 && k < paneCount_ ? paneNames_[k] : kNone;
}

bool TOVInteractionMatrix::SetPaneName(int k, const std::string& name)
{
    if (k < 0 || k >= paneCount_) return false;
    paneNames_[k] = name;
    return true;
}

int TOVInteractionMatrix::GetSymmetryFlag(int k) const
{
    return k >= 0 && k < kSymmetryFlagCount ? symmetry_[k] : 0;
}

// Bounded by kSymmetryFlagCount and not by the pane count, so a flag can be set before its pane
// exists and survives SetNumberOfPanes. Setting it changes no cell.
bool TOVInteractionMatrix::SetSymmetryFlag(int k, int flag)
{
    if (k < 0 || k >= kSymmetryFlagCount) return false;
    symmetry_[k] = flag;
    return true;
}

TovAijMatrix* TOVInteractionMatrix::GetPane(int k) { return k >= 0 && k < paneCount_ ? panes_[k].get() : nullptr; }

const TovAijMatrix* TOVInteractionMatrix::GetPane(int k) const
{
    return k >= 0 && k < paneCount_ ? panes_[k].get() : nullptr;
}

const TOVInteractionMatrixData* TOVInteractionMatrix::GetRecord(int r) const
{
    return r >= 0 && r < GetRecordCount() ? records_[r].get() : nullptr;
}

// Takes ownership; a null record is ignored. The pair indexes are not extended in place but
// cleared, and the next fill builds them anew.
void TOVInteractionMatrix::AppendRecord(std::unique_ptr<TOVInteractionMatrixData> record)
{
    if (!record) return;
    records_.push_back(std::move(record));
    ClearPairIndexes();
}

// Compares the identifiers exactly and in either order, without regard to their kinds; PairIndex,
// in contrast, ignores case and keeps the sides apart. The first match wins.
int TOVInteractionMatrix::FindRecord(const std::string& a, const std::string& b) const
{
    for (size_t r = 0; r < records_.size(); ++r) {
        const TOVInteractionMatrixData& record = *records_[r];
        if ((record.firstIdentifier == a && record.secondIdentifier == b) ||
            (record.firstIdentifier == b && record.secondIdentifier == a))
            return static_cast<int>(r);
    }
    return kInteractionMatrixNotFound;
}

void TOVInteractionMatrix::DeleteRecord(int i)
{
    if (i < 0 || i >= GetRecordCount()) return;
    // Records behind i each drop by one number, so the numbers held by the pair indexes would
    // point at the wrong records if they were kept.
    records_.erase(records_.begin() + i);
    ClearPairIndexes();
}

void TOVInteractionMatrix::ClearRecords()
{
    records_.clear();
    ClearPairIndexes();
}

void TOVInteractionMatrix::ClearPairIndexes()
{
    firstIndex_.Clear();
    secondIndex_.Clear();
}

// ---------------------------------------------------------------------------
// PairIndex

namespace {
// The order fixes the kind numbers and must agree with CompoundIdentifiers, which fills its
// strings in the same places.
constexpr const char* kPairKinds[PairIndex::kKindCount] = {"Name", "CASN", "CompId"};
}

// Groups record numbers by the identifier on one side. If records 0 and 1 both name Water first,
// once in capitals, the first side keeps one text with the list 0, 1. An empty record list leaves
// the index unbuilt, so records that arrive later are still picked up.
void PairIndex::Build(bool secondSide, const std::vector<std::unique_ptr<TOVInteractionMatrixData>>& records)
{
    if (built_ || records.empty()) return;
    for (size_t r = 0; r < records.size(); ++r) {
        const TOVInteractionMatrixData& record = *records[r];
        // Both indexes file by the first kind: a record names both its
        // compounds the same way.
        int kind = 0;
        while (kind < kKindCount && record.firstIdentifierKind != kPairKinds[kind]) ++kind;
        // A record of an unlisted kind enters neither index, so a fill cannot match it.
        if (kind == kKindCount) continue;
        const std::string& text = secondSide ? record.secondIdentifier : record.firstIdentifier;
        auto& texts = texts_[kind];
        size_t p = 0;
        while (p < texts.size() && !EqualNoCase(texts[p], text)) ++p;
        if (p == texts.size()) {
            texts.push_back(text);
            records_[kind].emplace_back();
        }
        records_[kind][p].push_back(static_cast<int>(r));
    }
    built_ = true;
}

// Gives for each kind the position of the identifier's text, and true if at least one was found.
// Build merges texts that differ only in case, so the first hit is the only one.
bool PairIndex::Find(const std::string* const ids[kKindCount], int positions[kKindCount]) const
{
    bool found = false;
    for (int kind = 0; kind < kKindCount; ++kind) {
        positions[kind] = kInteractionMatrixNotFound;
        if (ids[kind] == nullptr) continue;
        const auto& texts = texts_[kind];
        for (size_t p = 0; p < texts.size(); ++p)
            if (EqualNoCase(texts[p], *ids[kind])) {
                positions[kind] = static_cast<int>(p);
                found = true;
                break;
            }
    }
    return found;
}

// Gives 0 for a kind or position out of range; GetRecord relies on this to check both before it
// reads.
int PairIndex::Count(int kind, int position) const
{
    if (kind < 0 || kind >= kKindCount || position < 0 || position >= static_cast<int>(records_[kind].size()))
        return 0;
    return static_cast<int>(records_[kind][static_cast<size_t>(position)].size());
}

int PairIndex::GetRecord(int kind, int position, int k) const
{
    if (k < 0 || k >= Count(kind, position)) return kInteractionMatrixNotFound;
    return records_[kind][static_cast<size_t>(position)][static_cast<size_t>(k)];
}

// Must follow each change of the records, as Build returns at once while built_ is set.
void PairIndex::Clear()
{
    built_ = false;
    for (int kind = 0; kind < kKindCount; ++kind) {
        texts_[kind].clear();
        records_[kind].clear();
    }
}

// ---------------------------------------------------------------------------
// Whole-matrix copies

bool TOVInteractionMatrix::GetPaneValues(std::span<double> values, std::span<std::string> sources, int n,
                                         int paneCount) const
{
    // All sizes are checked before anything is written. Sources are optional: an empty span skips
    // them, otherwise one square is filled from pane 0.
    if (n != count_ || paneCount != paneCount_) return false;
    const size_t square = static_cast<size_t>(n) * n;
    if (values.size() < square * paneCount || (!sources.empty() && sources.size() < square)) return false;
    for (int k = 0; k < paneCount_; ++k) {
        const TovAijMatrix& pane = *panes_[k];
        if (pane.GetCompoundCount() != n) continue;
        // Packed without spare room, unlike the value block: for n = 3, cell (2, 0) of pane 1 goes
        // to 9 + 6 + 0 = 15.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) values[k * square + i * n + j] = pane.GetCellValue(i, j);
    }
    if (!sources.empty() && paneCount_ > 0 && panes_[0]->GetCompoundCount() == n)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) sources[i * n + j] = panes_[0]->GetCellSource(i, j);
    return true;
}

bool TOVInteractionMatrix::LetPaneValues(std::span<const std::string> sources, const std::string& changeText,
                                         std::span<const double> values, int n, int control)
{
    if (n != count_) return false;
    // Control 1 takes the given sources as they are. Control 2 compares them with the present
    // ones, and a cell whose value or source differs gets changeText. Without sources only a
    // changed value does so, and control is not looked at.
    const bool withSources = !sources.empty();
    const size_t square = static_cast<size_t>(n) * n;
    if (values.size() < square * paneCount_) return false;
    if (withSources && (sources.size() < square || (control != 1 && control != 2))) return false;
    for (int k = 0; k < paneCount_; ++k) {
        TovAijMatrix& pane = *panes_[k];
        if (pane.GetCompoundCount() != n) continue;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double value = values[k * square + i * n + j];
                // The source is settled before the value is stored, since the test needs the old
                // value.
                if (withSources && control == 1)
                    pane.SetCellSource(i, j, sources[i * n + j]);
                else if (value != pane.GetCellValue(i, j) ||
                         (withSources && !EqualNoCase(sources[i * n + j], pane.GetCellSource(i, j))))
                    pane.SetCellSource(i, j, changeText);
                pane.SetCellValue(i, j, value);
            }
    }
    // A pair whose panes disagree about its source is marked as changed in all of them.
    if ((!withSources || control == 2) && paneCount_ > 0 && panes_[0]->GetCompoundCount() == n) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // When only pane 1 of a pair changed, pane 0 still has its old source; the texts
                // differ, so both end up with changeText.
                const std::string& first = panes_[0]->GetCellSource(i, j);
                bool differs = false;
                for (int k = 1; k < paneCount_ && !differs; ++k)
                    differs = panes_[k]->GetCompoundCount() == n && !EqualNoCase(panes_[k]->GetCellSource(i, j), first);
                if (!differs) continue;
                for (auto& pane : panes_) pane->SetCellSource(i, j, changeText);
            }
    }
    // The cells were written past SetParameter, so the block is filled again whole. Symmetric
    // panes are not mirrored here and take both cells as given.
    RefreshValueBlock();
    return true;
}

// ---------------------------------------------------------------------------

int GetBinaryPairPaneValues(const TOVInteractionMatrix& matrix, int i, int j, double* values, int capacity)
{
    const int n = matrix.GetCompoundCount();
    if (values == nullptr || i < 0 || j < 0 || i >= n || j >= n) return 0;
    int count = matrix.GetMatrixCount();
    // A negative capacity means no limit.
    if (capacity >= 0) count = std::min(count, capacity);
    const double* block = matrix.ValueBlock();
    const int stride = matrix.RowStride();
    // Without a block, or with rows too short to hold both indices, the values are read from the
    // panes one by one.
    if (block == nullptr || stride <= std::max(i, j)) {
        for (int k = 0; k < count; ++k) values[k] = matrix.GetValue(k, i, j);
        return count;
    }
    // The pair has the same offset in every pane's square, so its values lie BlockStride apart:
    // with stride 30, pair (2, 3) is at 63, 963 and 1863.
    const size_t offset = static_cast<size_t>(j) + static_cast<size_t>(i) * stride;
    for (int k = 0; k < count; ++k) values[k] = block[offset + static_cast<size_t>(k) * matrix.BlockStride()];
    return count;
}
