// Compound-list operations of the package. Every change reaches all
// per-compound data at once (compound objects, constant table, state arrays,
// property arrays, matrices, change records, reaction system) so that
// evaluations never allocate and never read a stale slot.
#include <algorithm>
#include <string>
#include <vector>

#include "compounds/ChemicalFamilies.h"
#include "compounds/TOVPureComponent.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "properties/framework/KYRThermoDistribution.h"
#include "properties/framework/RxnSystem.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Position k here fills standardRows_[k], so the order of these names is part of that array's
// layout and cannot be changed on its own.
constexpr const char* kStandardRowNames[TOVPropertyPackage::kStandardConstantRowCount] = {
    "MolecularWeight",    "NormalBoilingPoint",  "StandardLiquidDensity",   "CriticalPressure",
    "CriticalVolume",     "CriticalTemperature", "CriticalCompressibility", "AcentricFactor",
};

}  // namespace

// The compound must already be in compounds_; an index that is not there returns before anything
// changes.
void TOVPropertyPackage::AddCompound(int index)
{
    if (!compounds_.Contains(index)) return;
    DistributionsCompoundAdded(*this, index);
    // The table has to grow first, because the refresh copies only as many compounds as a row has
    // room for and would otherwise leave the new one out.
    ResizeCompoundConstantTable();
    RefreshCompoundConstantTable();
    ResetChangeCounters();
    allBound_ = 1;
    RefreshPerCompoundArrays();
    const int n = compounds_.Count();
    for (int p = 0; p < properties_.Count(); ++p) {
        TOVProperty* property = properties_.At(p);
        property->OnCompoundAdded(index);
        property->AllocateCompoundArrays(n);
        if (!property->IsBound()) allBound_ = 0;
    }
    if (reactionSystem_ != nullptr) reactionSystem_->Invalidate();
}

// The order matters: matrices are told while the compound is still in the list, then the object
// goes, and only then are the arrays sized for the remaining count and the properties told. Each
// of these calls gets the position the compound had before its removal.
void TOVPropertyPackage::DeleteCompound(int index)
{
    if (!compounds_.Contains(index)) {
        // Nothing to remove: the caches are dropped, but no index is passed on
        // that a model could shift its own data by.
        for (int p = 0; p < properties_.Count(); ++p) properties_.At(p)->Invalidate();
        ResetChangeCounters();
        return;
    }
    // A matrix shared by several properties loses the compound once.
    std::vector<TOVInteractionMatrix*> told;
    for (int p = 0; p < properties_.Count(); ++p) {
        TOVProperty* property = properties_.At(p);
        TOVInteractionMatrix* matrix = property->GetMatrix();
        if (matrix == nullptr || std::find(told.begin(), told.end(), matrix) != told.end()) continue;
        told.push_back(matrix);
        property->MatrixCompoundDeleted(index);
    }
    RemoveCompoundObject(index);
    DistributionsCompoundDeleted(*this, index);
    ResetChangeCounters();
    RefreshPerCompoundArrays();
    const int n = compounds_.Count();
    for (int p = 0; p < properties_.Count(); ++p) {
        TOVProperty* property = properties_.At(p);
        property->AllocateCompoundArrays(n);
        property->OnCompoundDeleted(index);
    }
    DropKijChangesOf(index);
    if (reactionSystem_ != nullptr) reactionSystem_->Invalidate();
}

// Returns kNotFound on both paths, so the result does not tell whether a swap took place. With i
// equal to j the objects stay put, but the table refresh, the hooks and the resets still run.
int TOVPropertyPackage::ExchangeCompounds(int i, int j)
{
    if (!compounds_.Contains(i) || !compounds_.Contains(j)) {
        for (int p = 0; p < properties_.Count(); ++p) properties_.At(p)->Invalidate();
        ResetChangeCounters();
        return kNotFound;
    }
    SwapCompoundObjects(i, j);
    RefreshCompoundConstantTable();
    for (int m = 0; m < matrices_.Count(); ++m) matrices_.At(m)->OnCompoundsExchanged(i, j);
    for (int p = 0; p < properties_.Count(); ++p) properties_.At(p)->OnCompoundsExchanged(i, j);
    RecomputeFamilyFlags();
    matrixIndex_.built = false;
    ResetChangeCounters();
    if (reactionSystem_ != nullptr) reactionSystem_->Invalidate();
    return kNotFound;
}

// MoveCompoundObject decides where the compound ends up. The matrix and property hooks get the
// same two numbers, so they must follow the same placement rule or their data would belong to
// other compounds.
int TOVPropertyPackage::MoveCompound(int from, int to)
{
    if (!compounds_.Contains(from) || !compounds_.Contains(to)) {
        for (int p = 0; p < properties_.Count(); ++p) properties_.At(p)->Invalidate();
        ResetChangeCounters();
        return kNotFound;
    }
    MoveCompoundObject(from, to);
    RefreshCompoundConstantTable();
    for (int m = 0; m < matrices_.Count(); ++m) matrices_.At(m)->OnCompoundMoved(from, to);
    for (int p = 0; p < properties_.Count(); ++p) properties_.At(p)->OnCompoundMoved(from, to);
    RecomputeFamilyFlags();
    matrixIndex_.built = false;
    ResetChangeCounters();
    if (reactionSystem_ != nullptr) reactionSystem_->Invalidate();
    return kNotFound;
}

TOVPureComponent* TOVPropertyPackage::NewCompound()
{
    auto* compound = new TOVPureComponent();
    // The constant table finds its rows through compoundMapping_ but fills them by variable
    // position from each compound, so a new compound needs the same variable order as the mapping.
    if (compoundMapping_ != nullptr) compound->CopyLayoutFrom(*compoundMapping_);
    AppendCompound(compound);
    return compound;
}

void TOVPropertyPackage::RemoveCompoundObject(int index)
{
    if (!compounds_.Contains(index)) return;
    delete compounds_.Take(index);
    const int step = compounds_.Step();
    const int count = compounds_.Count();
    // Shrinks only when more than a step is to spare, so that alternating removals and additions
    // do not reallocate each time. With step 10, a Minimum() of 10 and 14 compounds left, roomy is
    // 10 * (15 / 10 + 2) = 30: a capacity of 30 stays, a capacity of 40 drops to 20.
    const int roomy = std::max(step * ((count + 1) / step + 2), compounds_.Minimum());
    if (roomy < compounds_.Capacity()) compounds_.SetCapacity(step * ((count + 1) / step + 1));
    RefreshCompoundConstantTable();
}

void TOVPropertyPackage::SwapCompoundObjects(int i, int j)
{
    // Change records and distributions follow with each swap, which keeps them right through the
    // chain of swaps in MoveCompoundObject. The constant table does not follow; callers refresh it
    // after the last swap.
    if (i == j || !compounds_.Swap(i, j)) return;
    ExchangeKijChangePairs(i, j);
    DistributionsCompoundsSwapped(*this, i, j);
}

// Moves by neighbour swaps, so the other compounds keep their order. In A B C D, moving 3 to 1
// gives A D B C, and moving 0 to 3 gives B C A D, since the forward loop stops at to - 2. Moving
// to from + 1 therefore swaps nothing.
void TOVPropertyPackage::MoveCompoundObject(int from, int to)
{
    if (from == to || !compounds_.Contains(from) || !compounds_.Contains(to)) return;
    // The compound ends just before the one that was at `to`.
    if (to < from)
        for (int k = from; k > to; --k) SwapCompoundObjects(k - 1, k);
    else
        for (int k = from; k <= to - 2; ++k) SwapCompoundObjects(k, k + 1);
    RefreshCompoundConstantTable();
}

// Change records must keep naming the compounds they changed, or a later
// reset would restore values into other pairs: records of the deleted
// compound go, and the indices behind it close up.
void TOVPropertyPackage::DropKijChangesOf(int index)
{
    // Null records go as well, which lets the loop below dereference each one. For index 2, a
    // record of pair (1, 2) is erased, (1, 4) becomes (1, 3) and (0, 1) stays.
    std::erase_if(kijChanges_, [index](const std::unique_ptr<TovKijChange>& change) {
        return change == nullptr || change->i == index || change->j == index;
    });
    for (auto& change : kijChanges_) {
        if (change->i > index) --change->i;
        if (change->j > index) --change->j;
    }
}

// Every record follows its compounds to their new positions.
void TOVPropertyPackage::ExchangeKijChangePairs(int i, int j)
{
    // The else stops an index just changed from i to j from being changed back. With i = 1 and j =
    // 3 a record (1, 2) becomes (3, 2), so the first index of a record need not be the smaller
    // one.
    auto follow = [i, j](int& k) {
        if (k == i)
            k = j;
        else if (k == j)
            k = i;
    };
    for (auto& change : kijChanges_) {
        if (change == nullptr) continue;
        follow(change->i);
        follow(change->j);
    }
}

// ---------------------------------------------------------------------------
// Compound constant table

void TOVPropertyPackage::ResizeCompoundConstantTable()
{
    // Rows are as long as the list's capacity, so adding compounds up to it needs no new table,
    // and this method never shrinks one. Growth drops the old values and row pointers, so
    // RefreshCompoundConstantTable must follow.
    const int n = compounds_.Count();
    if (n <= 0) return;
    const int r = std::max(n, compounds_.Capacity());
    if (constantRowLength_ >= r) return;
    const int d = compounds_.At(0)->DoubleCount();
    std::fill(std::begin(standardRows_), std::end(standardRows_), nullptr);
    constantTable_.reset();
    if (d > 0) constantTable_ = std::make_unique<double[]>(static_cast<size_t>(r) * static_cast<size_t>(d));
    constantRowLength_ = r;
    constantRowCount_ = d;
}

void TOVPropertyPackage::RefreshCompoundConstantTable()
{
    ++constantsStamp_;
    // Only what the table has room for: a compound appended but not yet
    // added, or one with more variables than the first, is left out.
    const int n = std::min(compounds_.Count(), constantRowLength_);
    if (constantTable_ && n > 0 && constantRowCount_ > 0) {
        // One row per variable, one column per compound: with a row length of 20, variable 3 of
        // compound 5 is at 3 * 20 + 5 = 65.
        const size_t length = static_cast<size_t>(constantRowLength_);
        for (int c = 0; c < n; ++c) {
            const TOVPureComponent* compound = compounds_.At(c);
            for (int v = 0; v < constantRowCount_; ++v)
                constantTable_[static_cast<size_t>(v) * length + static_cast<size_t>(c)] =
                    compound->DoublePropertyAt(v).value;
        }
    }
    // A row the mapping lacks (or the table cannot hold) has no pointer.
    const auto rowOf = [this](const char* name) -> double* {
        const int row = compoundMapping_ != nullptr ? compoundMapping_->GetDoubleIndex(name) : kNotFound;
        return constantTable_ && row >= 0 && row < constantRowCount_
                   ? constantTable_.get() + static_cast<size_t>(row) * constantRowLength_
                   : nullptr;
    };
    for (int k = 0; k < kStandardConstantRowCount; ++k) standardRows_[k] = rowOf(kStandardRowNames[k]);
    idealGasCpLimitRows_[0] = rowOf("Poly5IdealGasCpTmin");
    idealGasCpLimitRows_[1] = rowOf("Poly5IdealGasCpTmax");
    // Compound positions may have changed, so the remembered index is dropped.
    cachedCO2Index_ = kNotFound;
}

bool TOVPropertyPackage::SetCompoundDoubleValue(int c, int r, double value)
{
    if (c < 0 || c >= compounds_.Count() || c >= constantRowLength_ || r < 0 || r >= constantRowCount_ ||
        !constantTable_)
        return false;
    double& cell = constantTable_[static_cast<size_t>(r) * constantRowLength_ + static_cast<size_t>(c)];
    // Judged constants only ask whether a value is there: models that keep
    // working values in the table every evaluation do not move the stamp.
    if (IsUsableValue(cell) != IsUsableValue(value)) ++constantsStamp_;
    cell = value;
    TOVPureComponent* compound = compounds_.At(c);
    // Stored in the compound too, because the next refresh copies from the compounds and would
    // overwrite a value kept only in the table.
    if (r < compound->DoubleCount()) compound->StoreDoubleValue(r, value);
    return true;
}

int TOVPropertyPackage::FindCompoundDoublePropIndex(const std::string& name) const
{
    return compoundMapping_ != nullptr ? compoundMapping_->GetDoubleIndex(name) : kNotFound;
}

// ---------------------------------------------------------------------------
// Family flags, key components, buffer size

bool TOVPropertyPackage::CompoundFamilyFlag(int index) const
{
    if (!compounds_.Contains(index)) return false;
    const std::string& family = CompoundStringValue(GetStringConstantIndex("ChemicalFamily"), index);
    // True for the inert solid family only; a compound without a family name gives false.
    return !family.empty() && ChemicalFamilyIndex(family) == kInertSolidFamily;
}

void TOVPropertyPackage::SetSingleKeyComponent(int index)
{
    if (!compounds_.Contains(index)) return;
    keyComponents_.assign(1, index);
}

bool TOVPropertyPackage::GetCompoundBufferSize(int& size, std::string& message) const
{
    size = compounds_.Capacity();
    message = tov::CFormat("Pure compound buffer size is %ld.", static_cast<long>(size));
    return true;
}

bool TOVPropertyPackage::LetCompoundBufferSize(int size, std::string& message)
{
    const int count = compounds_.Count();
    // One slot beyond the count is required. With 9 compounds, size 9 is refused, size 10 succeeds
    // without a change and size 11 goes on.
    if (size < count + 1) {
        message = "Not resized, number of pure compounds greater than buffer size.";
        return false;
    }
    if (size == count + 1) {
        message = "Not resized, number of pure compounds is equal to buffer size.";
        return true;
    }
    const int step = compounds_.Step();
    // Rounds up past size: with step 10 and a Minimum() of 10, sizes 20 and 25 both give 30. The
    // capacity can also go down here, yet stays above the count.
    const int capacity = std::max(step * (size / step + 1), compounds_.Minimum());
    if (capacity != compounds_.Capacity()) compounds_.SetCapacity(capacity);
    for (int m = 0; m < matrices_.Count(); ++m) matrices_.At(m)->ReserveCompounds(size);
    message = "Increased pure compound buffer sizes.";
    return true;
}

void TOVPropertyPackage::ReserveMatrixRoom(int n)
{
    for (int m = 0; m < matrices_.Count(); ++m) matrices_.At(m)->ReserveCompounds(n);
}
