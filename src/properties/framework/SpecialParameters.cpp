/*
 * Stores named parameter records, indexes them by name and offers the package operations that add,
 * read, list and delete them. A record packs its data into three flat arrays at construction, and
 * the index groups record positions by name without regard to case. Adding or deleting a record
 * goes through NotifySpecialParametersChanged, which invalidates the properties and rebuilds the
 * index before it tells them of the change. The operations report through a return code and a
 * message.
 */
#include "properties/framework/SpecialParameters.h"

#include <algorithm>

#include "foundation/CLocale.h"
#include "foundation/StringFunctions.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Needs static lifetime because GetTextValue returns a reference to it.
const std::string kMissingText = "-12321";

std::string FormatReal(double value, int precision)
{
    const int decimals = precision - 1 < 0 ? 14 : precision - 1;
    return tov::CFormat("%*.*E", decimals + 7, decimals, value);
}

template <class T, class Format>
void AppendJoined(std::string& out, std::span<const T> items, Format format)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ' ';
        out += format(items[i]);
    }
}

}  // namespace

// Keys and texts, and names and numbers, are paired up to the shorter of the two lists: three keys
// with two texts keep two pairs, and the surplus is dropped without notice.
SpecialParameter::SpecialParameter(std::string name, std::span<const int> compoundIndexes,
                                   std::span<const double> values, std::span<const std::string> keys,
                                   std::span<const std::string> texts, std::span<const std::string> integerNames,
                                   std::span<const int> integers, std::span<const std::string> realNames,
                                   std::span<const double> reals)
    : name_(std::move(name)),
      compoundIndexCount_(static_cast<int>(compoundIndexes.size())),
      valueCount_(static_cast<int>(values.size())),
      keyedTextCount_(static_cast<int>(std::min(keys.size(), texts.size()))),
      namedIntegerCount_(static_cast<int>(std::min(integerNames.size(), integers.size()))),
      namedRealCount_(static_cast<int>(std::min(realNames.size(), reals.size())))
{
    // The blocks lie one after another, and the counts tell where each starts. With two keyed
    // texts, one named integer and one named real, entries 0-1 are keys, 2-3 texts, 4 the
    // integer's name and 5 the real's name. A change of order here must be matched wherever the
    // blocks are read.
    strings_.reserve(Size(2 * keyedTextCount_ + namedIntegerCount_ + namedRealCount_));
    strings_.insert(strings_.end(), keys.begin(), keys.begin() + keyedTextCount_);
    strings_.insert(strings_.end(), texts.begin(), texts.begin() + keyedTextCount_);
    strings_.insert(strings_.end(), integerNames.begin(), integerNames.begin() + namedIntegerCount_);
    strings_.insert(strings_.end(), realNames.begin(), realNames.begin() + namedRealCount_);

    // Compound indexes come first, so the named integers start at compoundIndexCount_.
    integers_.reserve(Size(compoundIndexCount_ + namedIntegerCount_));
    integers_.insert(integers_.end(), compoundIndexes.begin(), compoundIndexes.end());
    integers_.insert(integers_.end(), integers.begin(), integers.begin() + namedIntegerCount_);

    reals_.reserve(Size(valueCount_ + namedRealCount_));
    reals_.insert(reals_.end(), values.begin(), values.end());
    reals_.insert(reals_.end(), reals.begin(), reals.begin() + namedRealCount_);
}

// Searches in stored order without regard to case, so with a repeated key the first text wins.
const std::string& SpecialParameter::GetTextValue(std::string_view key) const
{
    const auto keys = Keys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (EqualNoCase(keys[i], key)) return Texts()[i];
    return kMissingText;
}

// The first match wins here too. A stored integer equal to kNotFound cannot be told apart from an
// absent name.
int SpecialParameter::GetIntValue(std::string_view name) const
{
    const auto names = IntegerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (EqualNoCase(names[i], name)) return Integers()[i];
    return kNotFound;
}

// Only the lowest bit of the mask decides anything: an odd mask gives the whole text, an even one
// such as 2 gives an empty string, and 0 or less counts as 63.
std::string SpecialParameter::DisplayString(int sectionMask, int precision) const
{
    if (sectionMask <= 0) sectionMask = 63;
    std::string text;
    if ((sectionMask & 1) == 0) return text;

    const auto decimal = [](int v) { return tov::CFormat("%d", v); };
    const auto real = [precision](double v) { return FormatReal(v, precision); };

    // Parts are not always one space apart: an empty index list leaves two spaces before
    // "ParameterValues", and FormatReal pads its numbers on the left.
    text = "ParameterName " + name_;
    text += " CompoundIndex ";
    AppendJoined(text, CompoundIndexes(), decimal);
    text += " ParameterValues ";
    AppendJoined(text, Values(), real);
    if (keyedTextCount_ > 0) {
        text += ' ';
        for (int i = 0; i < keyedTextCount_; ++i) {
            if (i > 0) text += ' ';
            text += Keys()[Size(i)] + ' ' + Texts()[Size(i)];
        }
    }
    if (namedIntegerCount_ > 0) {
        text += ' ';
        for (int i = 0; i < namedIntegerCount_; ++i) {
            if (i > 0) text += ' ';
            text += IntegerNames()[Size(i)] + ' ' + decimal(Integers()[Size(i)]);
        }
    }
    if (namedRealCount_ > 0) {
        text += ' ';
        for (int i = 0; i < namedRealCount_; ++i) {
            if (i > 0) text += ' ';
            text += RealNames()[Size(i)] + ' ' + real(Reals()[Size(i)]);
        }
    }
    return text;
}

// ---------------------------------------------------------------------------

void SpecialParameterIndex::Rebuild(std::span<const tov::Owned<SpecialParameter>> records)
{
    // Past the limit the counter starts over and this rebuild gets the value 1.
    if (changeCounter_ > kChangeCounterLimit) changeCounter_ = 0;
    ++changeCounter_;

    const int n = static_cast<int>(records.size());
    // Counts are recorded only once the arrays hold them, each array sized on
    // its own: an allocation that fails on the way leaves an empty index that
    // the next rebuild completes, never counts that run past an array.
    parameterCount_ = 0;
    nameCount_ = 0;
    // Taking the larger of the two covers all n records whatever the growth step yields. The
    // arrays grow but do not shrink here.
    const size_t parameterCapacity = static_cast<size_t>(std::max(CapacityFor(n, kParameterGrowthStep), n));
    if (nameNumbers_.size() < parameterCapacity) nameNumbers_.resize(parameterCapacity);
    if (groupedIds_.size() < parameterCapacity) groupedIds_.resize(parameterCapacity);
    // The arrays may be longer than the present counts, so entries from an earlier, larger rebuild
    // are wiped along their whole length.
    std::fill(nameNumbers_.begin(), nameNumbers_.end(), kNotFound);
    std::fill(groupedIds_.begin(), groupedIds_.end(), kNotFound);
    std::fill(groupStarts_.begin(), groupStarts_.end(), kNotFound);
    std::fill(groupSizes_.begin(), groupSizes_.end(), 0);
    for (std::string& name : names_) name.clear();

    // First pass: names are numbered in order of first appearance. FindName searches the names
    // found so far, so a later spelling that differs only in case joins the group and the first
    // spelling is the one kept.
    for (int r = 0; r < n; ++r) {
        const SpecialParameter* record = records[static_cast<size_t>(r)].get();
        if (record == nullptr) continue;  // files under no name
        int number = FindName(record->GetName());
        if (number == kNotFound) {
            number = nameCount_;
            const size_t nameCapacity = static_cast<size_t>(CapacityFor(number + 1, kNameGrowthStep));
            if (names_.size() < nameCapacity) names_.resize(nameCapacity);
            if (groupStarts_.size() < nameCapacity) groupStarts_.resize(nameCapacity, kNotFound);
            if (groupSizes_.size() < nameCapacity) groupSizes_.resize(nameCapacity, 0);
            names_[static_cast<size_t>(number)] = record->GetName();
            // Raised only after all three arrays hold the new entry, since FindName trusts this
            // count as its bound.
            nameCount_ = number + 1;
        }
        nameNumbers_[static_cast<size_t>(r)] = number;
    }

    // Second pass: record positions are laid out group by group. Records named A, B, a have
    // numbers 0, 1, 0, which gives grouped ids 0, 2, 1 with starts 0, 2 and sizes 2, 1. Within a
    // group the ids ascend.
    int next = 0;
    for (int j = 0; j < nameCount_; ++j) {
        groupStarts_[static_cast<size_t>(j)] = next;
        for (int r = 0; r < n; ++r)
            if (nameNumbers_[static_cast<size_t>(r)] == j) groupedIds_[static_cast<size_t>(next++)] = r;
        groupSizes_[static_cast<size_t>(j)] = next - groupStarts_[static_cast<size_t>(j)];
    }
    parameterCount_ = n;
}

int SpecialParameterIndex::FindName(std::string_view name) const
{
    for (int j = 0; j < nameCount_; ++j)
        if (EqualNoCase(names_[static_cast<size_t>(j)], name)) return j;
    return kNotFound;
}

// The span points into groupedIds_, so it must not be kept across a Rebuild, which refills and may
// reallocate that array. An unknown name gives an empty span.
std::span<const int> SpecialParameterIndex::GetIds(std::string_view name) const
{
    const int j = FindName(name);
    if (j == kNotFound) return {};
    return {groupedIds_.data() + groupStarts_[static_cast<size_t>(j)],
            static_cast<size_t>(groupSizes_[static_cast<size_t>(j)])};
}

// Entry k belongs to names[k]; unknown names keep their place with an empty span. The spans have
// the same lifetime as those of GetIds.
std::vector<std::span<const int>> SpecialParameterIndex::GetValueRanges(std::span<const std::string> names) const
{
    std::vector<std::span<const int>> ranges;
    ranges.reserve(names.size());
    for (const std::string& name : names) ranges.push_back(GetIds(name));
    return ranges;
}

// An index out of range gives a reference to a shared empty string, so the result can be bound in
// either case.
const std::string& SpecialParameterIndex::GetName(int j) const
{
    static const std::string kNone;
    return j >= 0 && j < nameCount_ ? names_[static_cast<size_t>(j)] : kNone;
}

// Gives kNotFound for a position out of range and also for an empty record slot, which Rebuild
// leaves unnumbered.
int SpecialParameterIndex::GetNameNumber(int r) const
{
    return r >= 0 && r < parameterCount_ ? nameNumbers_[static_cast<size_t>(r)] : kNotFound;
}

// ---------------------------------------------------------------------------
// Package operations

namespace {

constexpr char kOutOfBounds[] = "ParameterIndex was out-of-bounds.";
constexpr char kRetrieved[] = "Special parameter retrieved successfully.";

// A null output array skips that part.
template <class T>
void CopyInto(std::span<const T> part, T* out)
{
    if (out != nullptr) std::copy(part.begin(), part.end(), out);
}

}  // namespace

// Besides invalidating the properties, this creates the name index on first use and rebuilds it on
// every call.
void TOVPropertyPackage::InvalidateAllProperties()
{
    for (int p = 0; p < GetPropertyCount(); ++p)
        if (TOVProperty* property = GetPropertyAt(p)) property->Invalidate();
    ResetChangeCounters();
    if (GetSpecialParameterIndex() == nullptr) SetSpecialParameterIndex(tov::MakeOwned(new SpecialParameterIndex));
    GetSpecialParameterIndex()->Rebuild(
        std::span<const tov::Owned<SpecialParameter>>(specialParameters_).first(static_cast<size_t>(
            std::clamp(specialParameterCount_, 0, static_cast<int>(specialParameters_.size())))));
}

// Uses two passes on purpose: all properties are invalidated and the index is rebuilt before the
// first OnSpecialParametersChanged runs, so a handler that reads the index or another property
// does not meet the former state.
void TOVPropertyPackage::NotifySpecialParametersChanged()
{
    InvalidateAllProperties();
    for (int p = 0; p < GetPropertyCount(); ++p)
        if (TOVProperty* property = GetPropertyAt(p)) property->OnSpecialParametersChanged();
}

// Reports success in every case; lists of unequal length are shortened by the record's constructor
// and not reported.
long TOVPropertyPackage::AddSpecialParameter(const std::string& name, std::span<const int> compoundIndexes,
                                             std::span<const double> values, std::span<const std::string> keys,
                                             std::span<const std::string> texts,
                                             std::span<const std::string> integerNames, std::span<const int> integers,
                                             std::span<const std::string> realNames, std::span<const double> reals,
                                             std::string& message)
{
    AppendObjectD(tov::MakeOwned(
        new SpecialParameter(name, compoundIndexes, values, keys, texts, integerNames, integers, realNames, reals)));
    NotifySpecialParametersChanged();
    message = "Special parameter successfully added.";
    return kSpecialParameterSuccess;
}

// Expects the lengths from GetSpecialParameterLengths, with buffers sized to match. All five must
// agree before anything is copied, so on failure only the message is written.
long TOVPropertyPackage::CheckSpecialParameter(int index, std::string& name, int compoundIndexCount,
                                               int* compoundIndexes, int valueCount, double* values,
                                               int keyedTextCount, std::string* keys, std::string* texts,
                                               int namedIntegerCount, std::string* integerNames, int* integers,
                                               int namedRealCount, std::string* realNames, double* reals,
                                               std::string& message)
{
    const SpecialParameter* record = GetSpecialParameter(index);
    if (record == nullptr) {
        message = kOutOfBounds;
        return kSpecialParameterFailure;
    }
    if (compoundIndexCount != record->CompoundIndexCount() || valueCount != record->ValueCount() ||
        keyedTextCount != record->KeyedTextCount() || namedIntegerCount != record->NamedIntegerCount() ||
        namedRealCount != record->NamedRealCount()) {
        message = "Special parameter could not be retrieved successfully.";
        return kSpecialParameterFailure;
    }
    name = record->GetName();
    // Each length equals the record's, which is what the caller sized its buffer for.
    CopyInto(record->CompoundIndexes(), compoundIndexes);
    CopyInto(record->Values(), values);
    CopyInto(record->Keys(), keys);
    CopyInto(record->Texts(), texts);
    CopyInto(record->IntegerNames(), integerNames);
    CopyInto(record->Integers(), integers);
    CopyInto(record->RealNames(), realNames);
    CopyInto(record->Reals(), reals);
    message = kRetrieved;
    return kSpecialParameterSuccess;
}

long TOVPropertyPackage::GetSpecialParameterLengths(int index, int& compoundIndexCount, int& valueCount,
                                                    int& keyedTextCount, int& namedIntegerCount, int& namedRealCount,
                                                    std::string& message)
{
    const SpecialParameter* record = GetSpecialParameter(index);
    if (record == nullptr) {
        // Zeroed on failure, so that a caller sizing buffers from them does not use leftover
        // values.
        compoundIndexCount = valueCount = keyedTextCount = namedIntegerCount = namedRealCount = 0;
        message = kOutOfBounds;
        return kSpecialParameterFailure;
    }
    compoundIndexCount = record->CompoundIndexCount();
    valueCount = record->ValueCount();
    keyedTextCount = record->KeyedTextCount();
    namedIntegerCount = record->NamedIntegerCount();
    namedRealCount = record->NamedRealCount();
    message = "Retrieved special parameter lengths successfully.";
    return kSpecialParameterSuccess;
}

// A failed removal returns before the notification and leaves the properties' results intact.
// After a successful one the index has been rebuilt, so ids listed earlier should be fetched
// again.
long TOVPropertyPackage::DeleteSpecialParameter(int index, std::string& message)
{
    if (!RemoveSpecialParameter(index)) {
        message = kOutOfBounds;
        return kSpecialParameterFailure;
    }
    NotifySpecialParametersChanged();
    message = "SpecialParameter was deleted successfully.";
    return kSpecialParameterSuccess;
}

long TOVPropertyPackage::SpecialParameterDisplayString(int index, int sectionMask, int precision, std::string& text,
                                                       std::string& message)
{
    // Set before the lookup, so a bad index leaves the marker text. An even sectionMask above 0
    // still counts as success and gives an empty text.
    text = "-12321";
    const SpecialParameter* record = GetSpecialParameter(index);
    if (record == nullptr) {
        message = kOutOfBounds;
        return kSpecialParameterFailure;
    }
    text = record->DisplayString(sectionMask, precision);
    message = kRetrieved;
    return kSpecialParameterSuccess;
}

long TOVPropertyPackage::ListSpecialParameterNames(std::string* names, int size, std::string& message)
{
    const SpecialParameterIndex* index = GetSpecialParameterIndex();
    const int count = index ? index->GetNameCount() : 0;
    // The size must match exactly, not merely be large enough. A null array is accepted when there
    // are no names.
    if (size != count || (count > 0 && names == nullptr)) {
        message = "List size in GetListSizeOfSpecialParameterNames was incorrect";
        return kSpecialParameterFailure;
    }
    for (int j = 0; j < count; ++j) names[j] = index->GetName(j);
    message = "Short index retrieved successfully.";
    return kSpecialParameterSuccess;
}

// An unknown name is not an error: the count is 0 and the call succeeds.
long TOVPropertyPackage::CountSpecialParameterIdsFromName(const std::string& name, int& count, std::string& message)
{
    const SpecialParameterIndex* index = GetSpecialParameterIndex();
    count = index ? static_cast<int>(index->GetIds(name).size()) : 0;
    message = "Number of special parameter ids retrieved successfully.";
    return kSpecialParameterSuccess;
}

// Size must equal the count from CountSpecialParameterIdsFromName. For an unknown name, size 0
// succeeds even with a null array, as nothing is copied.
long TOVPropertyPackage::ListSpecialParameterIdsFromName(const std::string& name, int size, int* ids,
                                                         std::string& message)
{
    const SpecialParameterIndex* index = GetSpecialParameterIndex();
    const std::span<const int> found = index ? index->GetIds(name) : std::span<const int>{};
    if (size != static_cast<int>(found.size()) || (size > 0 && ids == nullptr)) {
        message = "List size in GetListSpecialParameterIdsFromName was incorrect";
        return kSpecialParameterFailure;
    }
    std::copy(found.begin(), found.end(), ids);
    message = "Special parameter ids retrieved successfully.";
    return kSpecialParameterSuccess;
}

// A bad index and an unknown key give the same marker text. The result is a copy, so it outlives
// the record.
std::string TOVPropertyPackage::GetSpecialParameterText(int i, const std::string& key) const
{
    const SpecialParameter* record = GetSpecialParameter(i);
    return record ? record->GetTextValue(key) : std::string("-12321");
}
