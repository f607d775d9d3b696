/*
 * Stores a compound's data in four typed tables and reaches each value by name or by index. A name
 * is turned into an index by a linear search, and a bounds check then accepts or rejects that
 * index, so a failed look-up ends in a no-op or a default instead of an error. The range check
 * reads cached limits, not the tables, so UpdateLimits has to run again after a limit or "CASN"
 * changes. Token variables point straight at stored values, which is why tables are resized and
 * copied in place.
 */
#include "compounds/TOVPureComponent.h"

#include <array>
#include <string_view>

namespace {

// Compounds whose models hold far outside the database's temperature and
// pressure ranges: water, hydrogen sulphide, ethanol, benzene, methanol.
constexpr std::array<std::string_view, 5> kRangeCheckExemptCas = {"7732-18-5", "7783-06-4", "64-17-5", "71-43-2",
                                                                  "67-56-1"};

// Room a template needs to read any built-in mapping without growing its
// double table (the largest lists 96 doubles).
constexpr int kReservedLongs = 1;
constexpr int kReservedStrings = 1;
// Resize(95) needs 96 slots and rounds up to 20 * (96 / 20 + 1) = 100. A mapping of 96 doubles
// needs 97, so it still fits.
constexpr int kReservedDoubles = 95;

// Copies entry by entry into the target's existing allocations. Dropping the count to 0 first
// means that, if the table must grow, every old slot is reset before the copy. Source and target
// must be different tables, because the first Resize would also empty the source.
template <class Var>
void CopyTable(TOVVariableTable<Var>& target, const TOVVariableTable<Var>& source)
{
    target.Resize(0);
    target.Resize(source.Count());
    for (int i = 0; i < source.Count(); ++i) target[i] = source[i];
}

}  // namespace

TOVPureComponent::TOVPureComponent()
{
    UpdateLimits();
    ReserveDefaultRoom();
}

TOVPureComponent::TOVPureComponent(WordReader& reader, Logger* logger)
{
    // The tables are still empty here, so the cached limits become -1.0. The mapping is read
    // afterwards and does not refresh them in this constructor.
    UpdateLimits();
    ReserveDefaultRoom();
    ReadComponentMapping(reader, logger);
}

// The request lists are only recorded in creationSpec_; the tables receive the template's values,
// not the requested ones. No default room is reserved because CopyTable sizes each table to the
// template. The limits are cached before the copy and so start at -1.0 until UpdateLimits is
// called again.
TOVPureComponent::TOVPureComponent(const TOVPureComponent& templateCompound,
                                   const std::vector<std::pair<std::string, std::string>>& textPairs,
                                   const std::vector<std::pair<std::string, int32_t>>& longPairs,
                                   const std::vector<std::pair<std::string, double>>& doublePairs)
{
    UpdateLimits();
    dataSource_ = templateCompound.dataSource_;
    componentType_ = templateCompound.componentType_;
    creationSpec_ = std::make_unique<CompoundCreationSpec>();
    creationSpec_->textPairs = textPairs;
    creationSpec_->longPairs = longPairs;
    creationSpec_->doublePairs = doublePairs;
    // Group structures are not carried over to a hypothetical compound.
    CopyTable(longs_, templateCompound.longs_);
    CopyTable(strings_, templateCompound.strings_);
    CopyTable(doubles_, templateCompound.doubles_);
}

TOVPureComponent::~TOVPureComponent() = default;

// Growing and then setting the count back to 0 leaves empty tables with capacities 20, 20 and 100,
// since capacity never shrinks. The structure table gets no room here and grows on its first
// append.
void TOVPureComponent::ReserveDefaultRoom()
{
    longs_.Resize(kReservedLongs);
    strings_.Resize(kReservedStrings);
    doubles_.Resize(kReservedDoubles);
    longs_.Resize(0);
    strings_.Resize(0);
    doubles_.Resize(0);
}

// An absent name gives -12321, a negative index that SetLongValue rejects, so no separate test is
// needed. The other setters by name work the same way.
void TOVPureComponent::SetLongValueByName(const std::string& name, int32_t value)
{
    SetLongValue(GetLongIndex(name), value);
}

void TOVPureComponent::SetLongValue(int index, int32_t value)
{
    if (!longs_.Contains(index)) return;
    longs_[index].value = value;
    changed = true;
}

void TOVPureComponent::SetStringValueByName(const std::string& name, const std::string& value)
{
    SetStringValue(GetStringIndex(name), value);
}

void TOVPureComponent::SetStringValue(int index, const std::string& value)
{
    if (!strings_.Contains(index)) return;
    strings_[index].value = value;
    changed = true;
}

void TOVPureComponent::SetDoubleValueByName(const std::string& name, double value)
{
    SetDoubleValue(GetDoubleIndex(name), value);
}

void TOVPureComponent::SetDoubleValue(int index, double value)
{
    if (!doubles_.Contains(index)) return;
    doubles_[index].value = value;
    changed = true;
}

void TOVPureComponent::SetStructureValueByName(const std::string& name, const TOVFSStructureVariable& value)
{
    SetStructureValue(GetStructureIndex(name), value);
}

void TOVPureComponent::SetStructureValue(int index, const TOVFSStructureVariable& value)
{
    if (!structures_.Contains(index)) return;
    structures_[index].groups = value.groups;
    changed = true;
}

// Source texts are bookkeeping: unlike the value setters, these four leave `changed` alone.
void TOVPureComponent::SetLongSource(int index, const std::string& source)
{
    if (longs_.Contains(index)) longs_[index].source = source;
}

void TOVPureComponent::SetStringSource(int index, const std::string& source)
{
    if (strings_.Contains(index)) strings_[index].source = source;
}

void TOVPureComponent::SetDoubleSource(int index, const std::string& source)
{
    if (doubles_.Contains(index)) doubles_[index].source = source;
}

void TOVPureComponent::SetStructureSource(int index, const std::string& source)
{
    if (structures_.Contains(index)) structures_[index].source = source;
}

// Returns a copy, so editing the result does not touch the record.
TOVFSDoubleVariable TOVPureComponent::GetDoubleVariable(const std::string& name) const
{
    const int32_t index = doubles_.Find(name);
    return doubles_.Contains(index) ? doubles_[index] : TOVFSDoubleVariable();
}

TOVFSStructureVariable TOVPureComponent::GetStructureVariable(const std::string& name) const
{
    const int32_t index = structures_.Find(name);
    return structures_.Contains(index) ? structures_[index] : TOVFSStructureVariable();
}

int32_t TOVPureComponent::GetDoubleIndex(const std::string& name) const { return doubles_.Find(name); }
int32_t TOVPureComponent::GetStringIndex(const std::string& name) const { return strings_.Find(name); }
int32_t TOVPureComponent::GetLongIndex(const std::string& name) const { return longs_.Find(name); }
int32_t TOVPureComponent::GetStructureIndex(const std::string& name) const { return structures_.Find(name); }

void TOVPureComponent::AppendStructureVariable(const TOVFSStructureVariable& variable)
{
    structures_.Append(variable);
}

// Appending does not check for duplicates. A second variable of the same name is stored but
// reachable only by index, because look-ups by name stop at the first match.
void TOVPureComponent::AppendDoubleVariable(const TOVFSDoubleVariable& variable) { doubles_.Append(variable); }
void TOVPureComponent::AppendStringVariable(const TOVFSStringVariable& variable) { strings_.Append(variable); }
void TOVPureComponent::AppendLongVariable(const TOVFSLongVariable& variable) { longs_.Append(variable); }

// Replaces name, value and source together without setting `changed`. A new name takes effect at
// once, since look-ups search the stored names.
void TOVPureComponent::ReplaceLongVariable(int index, const TOVFSLongVariable& variable)
{
    if (longs_.Contains(index)) longs_[index] = variable;
}

void TOVPureComponent::ReplaceDoubleVariable(int index, const TOVFSDoubleVariable& variable)
{
    if (doubles_.Contains(index)) doubles_[index] = variable;
}

void TOVPureComponent::StoreDoubleValue(int index, double value)
{
    if (doubles_.Contains(index)) doubles_[index].value = value;
}

void TOVPureComponent::ReplaceStringVariable(int index, const TOVFSStringVariable& variable)
{
    if (strings_.Contains(index)) strings_[index] = variable;
}

void TOVPureComponent::ReplaceStructureVariable(int index, const TOVFSStructureVariable& variable)
{
    if (structures_.Contains(index)) structures_[index] = variable;
}

void TOVPureComponent::CopyLayoutFrom(const TOVPureComponent& templateCompound)
{
    // Without this guard a self-copy would lose everything: CopyTable sets the count to 0 and then
    // reads that same count as the source size.
    if (&templateCompound == this) return;
    dataSource_ = templateCompound.dataSource_;
    componentType_ = templateCompound.componentType_;
    // The allocations of the old entries are reused rather than freed, so
    // token variables already bound to this record never dangle.
    CopyTable(longs_, templateCompound.longs_);
    CopyTable(strings_, templateCompound.strings_);
    CopyTable(doubles_, templateCompound.doubles_);
    CopyTable(structures_, templateCompound.structures_);
}

// Must be repeated after edits to the limits or "CASN", as no setter calls it. When called from a
// constructor, the virtual index look-ups resolve to this class's own versions.
void TOVPureComponent::UpdateLimits()
{
    auto limit = [this](const char* name) {
        const int32_t index = GetDoubleIndex(name);
        return doubles_.Contains(index) ? doubles_[index].value : -1.0;
    };
    MinT = limit("MinT");
    MaxT = limit("MaxT");
    MinP = limit("MinP");
    MaxP = limit("MaxP");

    // Cleared first so that a record whose CAS number has changed does not keep an old exemption.
    rangeCheckExempt = false;
    const int32_t casIndex = GetStringIndex("CASN");
    if (strings_.Contains(casIndex)) {
        const std::string& cas = strings_[casIndex].value;
        for (std::string_view exempt : kRangeCheckExemptCas)
            if (cas == exempt) rangeCheckExempt = true;
    }
}

bool TOVPureComponent::IsWithinLimits(double P, double T) const
{
    // Exempt compounds pass for any P and T, even NaN, because nothing is compared.
    if (rangeCheckExempt) return true;
    // A database without limits gives the missing marker; read as a number
    // it would be a lower limit below any state, so a compound with only its
    // upper limits known would pass. No known range, no pass.
    for (double limit : {MinT, MaxT, MinP, MaxP})
        if (limit == kUndefinedValue) return false;
    // Absent limits are -1.0, not the missing marker, and are rejected here: with MaxP = -1, P =
    // 101.3 fails P <= MaxP.
    return MinP <= P && P <= MaxP && MinT <= T && T <= MaxT;
}

// Raising the count within the capacity brings back whatever the slots held: going from 5 to 3 and
// back to 5 shows the old entries 3 and 4 again. Unknown table kinds are ignored.
void TOVPureComponent::ResizeVariables(int table, int n)
{
    switch (table) {
    case kLongVariableTable: longs_.Resize(n); break;
    case kStringVariableTable: strings_.Resize(n); break;
    case kDoubleVariableTable: doubles_.Resize(n); break;
    case kStructureVariableTable: structures_.Resize(n); break;
    default: break;
    }
}

int TOVPureComponent::TableCapacity(int table) const
{
    switch (table) {
    case kLongVariableTable: return longs_.Capacity();
    case kStringVariableTable: return strings_.Capacity();
    case kDoubleVariableTable: return doubles_.Capacity();
    case kStructureVariableTable: return structures_.Capacity();
    default: return 0;
    }
}

// Call this once the tables are filled: the loops bind only the variables present now, and later
// appends get no token variable. The child is added first, and its result is returned without
// affecting the binding. Structure variables are not exposed.
int TOVPureComponent::RegisterCompoundAsTokenObj(TOVPureComponent* compound, TokenObj* package)
{
    if (compound == nullptr || package == nullptr) return -1;
    const int result = package->AddChild(compound, "TOVPureComponent", compound->GetStringValueByName("Name"), -1);
    // Each value lives in its own allocation that the record keeps for its
    // whole life, so the bound addresses stay valid while tables change.
    for (int i = 0; i < compound->strings_.Count(); ++i) {
        TOVFSStringVariable& variable = compound->strings_[i];
        compound->AddStringVar(variable.name, &variable.value, -1, -1, false);
    }
    for (int i = 0; i < compound->longs_.Count(); ++i) {
        TOVFSLongVariable& variable = compound->longs_[i];
        compound->AddLongVar(variable.name, &variable.value, -1, -1, false);
    }
    for (int i = 0; i < compound->doubles_.Count(); ++i) {
        TOVFSDoubleVariable& variable = compound->doubles_[i];
        compound->AddDoubleVar(variable.name, &variable.value, -1, -1, false);
    }
    return result;
}

// Returns a reference into the record, either to the entry or to a default member, so it must not
// outlive the record. A later write to that entry shows through it.
const TOVFSStringVariable& TOVPureComponent::StringPropertyAt(int index) const
{
    return strings_.Contains(index) ? strings_[index] : defaultString_;
}

const TOVFSDoubleVariable& TOVPureComponent::DoublePropertyAt(int index) const
{
    return doubles_.Contains(index) ? doubles_[index] : defaultDouble_;
}

const TOVFSLongVariable& TOVPureComponent::LongPropertyAt(int index) const
{
    return longs_.Contains(index) ? longs_[index] : defaultLong_;
}

const TOVFSStructureVariable& TOVPureComponent::StructurePropertyAt(int index) const
{
    return structures_.Contains(index) ? structures_[index] : defaultStructure_;
}

// Returns by value, so the text stays usable after the record changes.
std::string TOVPureComponent::GetStringValueByName(const std::string& name) const
{
    const int32_t index = strings_.Find(name);
    return strings_.Contains(index) ? strings_[index].value : std::string(kCompoundUnknownText);
}
