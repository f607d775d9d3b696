#include "properties/framework/FlashPhase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "foundation/Constants.h"

namespace {

constexpr double kLnKFloor = -150.0;
// The least reference trace a held compound keeps its ratio to. Below it the
// K stays 1: ZADEvoreVI2 N2-CO-propanol-benzene-NH3-K2CO3 at 159 K and
// 129 kPa, reversed, placed a pure K2CO3 trial against a liquid holding
// 8e-46 K2CO3; K 1e45 left the three-phase iteration at -2 where K 1 reaches
// the K2CO3 liquid (G/RT -27.063).
constexpr double kLeastKeptTrace = 1e-20;

void SwapElements(std::vector<double>& v, int i, int j)
{
    if (!v.empty()) std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)]);
}

}  // namespace

void SwapCachedPropValues(CachedPropValue& a, CachedPropValue& b) noexcept
{
    CachedPropValue temporary(std::move(a));
    a = std::move(b);
    b = std::move(temporary);
}

int AppendArrayElement(int n, std::vector<double>& array, double value)
{
    array.resize(static_cast<size_t>(n > 0 ? n : 0));
    array.push_back(value);
    return 1;
}

double RemoveArrayElement(int n, int i, std::vector<double>& array)
{
    if (i < 0 || i >= n || i >= static_cast<int>(array.size())) return kNotSetValue;
    const double removed = array[static_cast<size_t>(i)];
    array.erase(array.begin() + i);
    return removed;
}

int MoveArrayElement(int from, int n, std::vector<double>& array, int to)
{
    if (from < 0 || to < 0 || from >= n || to >= n || from == to || n > static_cast<int>(array.size())) return 0;
    const double moved = array[static_cast<size_t>(from)];
    if (from < to) {
        for (int k = from; k < to; ++k) array[static_cast<size_t>(k)] = array[static_cast<size_t>(k + 1)];
    } else {
        for (int k = from; k > to; --k) array[static_cast<size_t>(k)] = array[static_cast<size_t>(k - 1)];
    }
    array[static_cast<size_t>(to)] = moved;
    return 1;
}

FlashPhase::FlashPhase() : FlashPhase(0, kInternalObjectId, "Internal", 1) {}

FlashPhase::FlashPhase(int n, int objectId, const std::string& name, int cacheFlag)
    : name_(name), objectId_(objectId), n_(n > 0 ? n : 0)
{
    composition_.assign(static_cast<size_t>(n_), n_ == 1 ? 1.0 : 0.0);
    k_.assign(static_cast<size_t>(n_), 1.0);
    lnK_.assign(static_cast<size_t>(n_), 0.0);
    if (cacheFlag == 1) {
        cache_ = std::make_unique<PropertyResultCache>();
        cache_->Reset(n_);
    }
    RegisterValueVariable();
}

FlashPhase::FlashPhase(const FlashPhase& source) : TokenObj(), name_(source.name_)
{
    RegisterValueVariable();
    CopyFrom(source);
}

FlashPhase::~FlashPhase()
{
    phaseType_ = kTypeOther;
    fraction_ = 0.0;
    auxFraction_ = -12321.0;
}

void FlashPhase::RegisterValueVariable() { AddDoubleStubVar(kValueVariableName, false); }

void FlashPhase::SetCompoundCount(int n)
{
    if (n < 0) n = 0;
    n_ = n;
    const auto size = static_cast<size_t>(n);
    composition_.resize(size, 0.0);
    if (kFlag_ == 1) {
        k_.resize(size, 1.0);
        lnK_.resize(size, 0.0);
    }
    // Work arrays start over at zero for a new compound count.
    if (hasWorkA_ && workA_.size() != size) workA_.assign(size, 0.0);
    if (hasWorkB_ && workB_.size() != size) workB_.assign(size, 0.0);
    if (cache_) cache_->Reset(n);
}

void FlashPhase::SetKArrays(int flag)
{
    kFlag_ = flag == 1 ? 1 : 0;
    if (kFlag_ == 1) {
        k_.assign(static_cast<size_t>(n_), 1.0);
        lnK_.assign(static_cast<size_t>(n_), 0.0);
    } else {
        k_.clear();
        lnK_.clear();
    }
}

void FlashPhase::SetPhaseType(int type)
{
    if (type == phaseType_) return;
    phaseType_ = type;
    ResetCachedValues(CachedPropValue::kComputed);
}

void FlashPhase::SetPressure(double p)
{
    if (p == pressure_) return;
    pressure_ = p;
    ResetCachedValues(CachedPropValue::kComputed);
}

void FlashPhase::SetTemperature(double t)
{
    if (t == temperature_) return;
    temperature_ = t;
    ResetCachedValues(CachedPropValue::kComputed);
}

void FlashPhase::ResetCachedValues(int kind)
{
    flashedPhases_ = 0;
    uint64_t kept[2] = {0, 0};
    ForEachTouched(touched_[0], touched_[1], [&](int id) {
        CachedPropValue& record = records_[id];
        const int state = record.State();
        if (state == CachedPropValue::kNotComputed) return;
        if (kind == CachedPropValue::kNotComputed || state == kind)
            record.Reset();
        else
            kept[id >> 6] |= uint64_t{1} << (id & 63);
    });
    touched_[0] = kept[0];
    touched_[1] = kept[1];
}

template <typename Visit>
void FlashPhase::ForEachTouched(uint64_t word0, uint64_t word1, Visit visit)
{
    for (uint64_t w = word0; w != 0; w &= w - 1) visit(std::countr_zero(w));
    for (uint64_t w = word1; w != 0; w &= w - 1) visit(64 + std::countr_zero(w));
}

void FlashPhase::SetSpecifiedValue(int id, double value)
{
    if (CachedPropValue* record = Record(id)) record->SetDouble(value, 0);
}

void FlashPhase::StoreCalculatedValue(int id, double value, int force)
{
    CachedPropValue* record = Record(id);
    if (record == nullptr) return;
    if (force != 1 && record->State() == 0) return;
    record->SetDouble(value, CachedPropValue::kComputed);
}

PropertyResultCache& FlashPhase::Cache()
{
    if (!cache_) {
        cache_ = std::make_unique<PropertyResultCache>();
        cache_->Reset(n_);
    }
    return *cache_;
}

double* FlashPhase::Work(std::vector<double>& work, bool& present)
{
    if (!present || work.size() != static_cast<size_t>(n_)) work.assign(static_cast<size_t>(n_), 0.0);
    present = true;
    return work.empty() ? nullptr : work.data();
}

void FlashPhase::InvalidateCompositionCache()
{
    if (cache_) cache_->InvalidateByMask(PropertyResultCache::kComposition);
}

void FlashPhase::CopyFrom(const FlashPhase& source)
{
    if (&source == this) return;
    name_ = source.name_;
    objectId_ = source.objectId_;
    pressure_ = source.pressure_;
    temperature_ = source.temperature_;
    presentFlag_ = source.presentFlag_;
    presence_ = source.presence_;
    phaseType_ = source.phaseType_;
    configuration_ = source.configuration_;
    fraction_ = source.fraction_;
    auxFraction_ = source.auxFraction_;
    flashedPhases_ = source.flashedPhases_;
    // A record clear in both is surely not computed in both.
    ForEachTouched(touched_[0] | source.touched_[0], touched_[1] | source.touched_[1],
                   [&](int id) { records_[id] = source.records_[id]; });
    touched_[0] = source.touched_[0];
    touched_[1] = source.touched_[1];
    kFlag_ = source.kFlag_;
    // Assignment reuses the storage when the lengths agree, so a steady copy
    // between phases of equal size does not allocate.
    n_ = source.n_;
    composition_ = source.composition_;
    if (kFlag_ == 1) {
        k_ = source.k_;
        lnK_ = source.lnK_;
    } else {
        k_.clear();
        lnK_.clear();
    }
    hasWorkA_ = source.hasWorkA_;
    hasWorkB_ = source.hasWorkB_;
    if (hasWorkA_) workA_ = source.workA_; else workA_.clear();
    if (hasWorkB_) workB_ = source.workB_; else workB_.clear();
    if (source.cache_) {
        if (!cache_) cache_ = std::make_unique<PropertyResultCache>();
        cache_->CopyShape(*source.cache_);
    }
}

int FlashPhase::Swap(FlashPhase& other)
{
    if (&other == this) return 1;
    if (other.n_ != n_) return 0;
    const bool sameType = phaseType_ == other.phaseType_;
    std::swap(pressure_, other.pressure_);
    std::swap(temperature_, other.temperature_);
    std::swap(presentFlag_, other.presentFlag_);
    std::swap(presence_, other.presence_);
    std::swap(phaseType_, other.phaseType_);
    std::swap(fraction_, other.fraction_);
    std::swap(auxFraction_, other.auxFraction_);
    std::swap(configuration_, other.configuration_);
    // Values, not storage: pointers into a phase's composition stay with the phase.
    if (composition_.size() == other.composition_.size())
        std::swap_ranges(composition_.begin(), composition_.end(), other.composition_.begin());
    else
        composition_.swap(other.composition_);
    cache_.swap(other.cache_);
    if (sameType) {
        ForEachTouched(touched_[0] | other.touched_[0], touched_[1] | other.touched_[1],
                       [&](int id) { SwapCachedPropValues(records_[id], other.records_[id]); });
        std::swap(touched_, other.touched_);
    } else {
        ResetCachedValues(CachedPropValue::kNotComputed);
        other.ResetCachedValues(CachedPropValue::kNotComputed);
    }
    return 1;
}

void FlashPhase::LumpFrom(FlashPhase& other)
{
    ResetCachedValues(CachedPropValue::kNotComputed);
    SetPhaseType(kTypeLiquid);
    if (&other == this) return;
    const double fo = other.fraction_;
    const double ft = fraction_;
    TakeMeanComposition(other, ft, fo);
    fraction_ = fo + ft;
    other.fraction_ = 0.0;
}

void FlashPhase::TakeMeanComposition(const FlashPhase& other, double ownAmount, double otherAmount)
{
    ResetCachedValues(CachedPropValue::kNotComputed);
    const double s = ownAmount + otherAmount;
    if (&other == this || !(s > 0.0)) return;
    const int n = std::min(n_, other.n_);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        composition_[k] = (otherAmount * other.composition_[k] + ownAmount * composition_[k]) / s;
    }
}

void FlashPhase::InitFromParent(const FlashPhase& parent, const double* r, double f, double threshold, double held,
                                bool tracesToo)
{
    fraction_ = f;
    auxFraction_ = -12321.0;
    presentFlag_ = 0;
    phaseType_ = parent.phaseType_;
    pressure_ = parent.pressure_;
    temperature_ = parent.temperature_;
    configuration_ = parent.configuration_;
    if (&parent != this) {
        composition_.resize(static_cast<size_t>(n_), 0.0);
        const int n = std::min(n_, parent.n_);
        for (int i = 0; i < n; ++i) composition_[static_cast<size_t>(i)] = parent.composition_[static_cast<size_t>(i)];
    }
    if (hasWorkA_) workA_.assign(static_cast<size_t>(n_), 1.0);
    if (hasWorkB_) workB_.assign(static_cast<size_t>(n_), 0.0);
    if (kFlag_ != 1) return;
    const double* xp = parent.CompositionData();
    const bool ownComposition = r != nullptr && r == xp;
    const double kFloor = std::exp(kLnKFloor);
    for (int i = 0; i < n_; ++i) {
        const auto k = static_cast<size_t>(i);
        double Ki = 1.0;
        double lnKi = 0.0;
        if (!ownComposition && r != nullptr && i < parent.n_ && xp[i] > threshold &&
            (r[i] > threshold || (xp[i] > held && r[i] > kLeastKeptTrace))) {
            Ki = xp[i] / r[i];
            lnKi = Ki < kFloor ? kLnKFloor : std::log(Ki);
        } else if (tracesToo && !ownComposition && r != nullptr && i < parent.n_ && r[i] > held &&
                   !(xp[i] > threshold)) {
            // So does one the reference holds where the parent has a trace
            // of it: with K 1 a pure H2S trial placed beside a hydrocarbon
            // liquid of 0.2 hexadecane and eicosane (KabadiDannerTwu at
            // 127 K and 63 MPa) started with them and collapsed onto it.
            Ki = std::max(xp[i] / r[i], kFloor);
            lnKi = std::log(Ki);
        }
        k_[k] = Ki;
        lnK_[k] = lnKi;
    }
}

int FlashPhase::AddCompound()
{
    const int result = AppendArrayElement(n_, composition_, 0.0);
    if (n_ == 1) composition_[0] = 1.0;
    if (result == 1) {
        if (kFlag_ == 1) {
            AppendArrayElement(n_, k_, 1.0);
            AppendArrayElement(n_, lnK_, 0.0);
        }
        if (hasWorkA_) AppendArrayElement(n_, workA_, 1.0);
        if (hasWorkB_) AppendArrayElement(n_, workB_, 0.0);
        ++n_;
    }
    if (cache_) cache_->Reset(n_);
    return result;
}

int FlashPhase::DeleteCompound(int i)
{
    if (i < 0 || i >= n_) return 1;
    const double removed = RemoveArrayElement(n_, i, composition_);
    if (removed != kNotSetValue && removed > 0.0 && removed < 1.0) {
        const double scale = 1.0 - removed;
        for (double& x : composition_) x /= scale;
    }
    if (kFlag_ == 1) {
        RemoveArrayElement(n_, i, k_);
        RemoveArrayElement(n_, i, lnK_);
    }
    if (hasWorkA_) RemoveArrayElement(n_, i, workA_);
    if (hasWorkB_) RemoveArrayElement(n_, i, workB_);
    --n_;
    if (cache_) cache_->Reset(n_);
    return 1;
}

int FlashPhase::ExchangeCompounds(int i, int j)
{
    int result = 0;
    if (i >= 0 && j >= 0 && i < n_ && j < n_) {
        SwapElements(composition_, i, j);
        if (kFlag_ == 1) {
            SwapElements(k_, i, j);
            SwapElements(lnK_, i, j);
        }
        if (hasWorkA_) SwapElements(workA_, i, j);
        if (hasWorkB_) SwapElements(workB_, i, j);
        result = 1;
    }
    InvalidateCompositionCache();
    return result;
}

int FlashPhase::MoveCompound(int from, int to)
{
    const int result = MoveArrayElement(from, n_, composition_, to);
    if (result == 1) {
        if (kFlag_ == 1) {
            MoveArrayElement(from, n_, k_, to);
            MoveArrayElement(from, n_, lnK_, to);
        }
        if (hasWorkA_) MoveArrayElement(from, n_, workA_, to);
        if (hasWorkB_) MoveArrayElement(from, n_, workB_, to);
    }
    InvalidateCompositionCache();
    return result;
}

int FlashPhase::SetValue(TokenVar* variable, int row, int column, const TokenValue& value)
{
    if (variable == nullptr || variable->Name() != kValueVariableName) return -1;
    const double v = value.AsDouble();
    switch (row) {
    case kIdComposition:
        if (column < 0 || column >= n_ || column >= static_cast<int>(composition_.size())) return -1;
        composition_[static_cast<size_t>(column)] = v;
        ResetCachedValues(CachedPropValue::kComputed);
        return 1;
    case kIdPhaseType: {
        // A value outside the int range cannot be a phase type.
        if (!(v > -2147483648.0 && v < 2147483648.0)) return -1;
        SetPhaseType(static_cast<int>(v));
        return 1;
    }
    case kIdTemperature: SetTemperature(v); return 1;
    case kIdPressure: SetPressure(v); return 1;
    default: return -1;
    }
}

double FlashPhase::GetValue(TokenVar* variable, int& row, int& column)
{
    if (variable == nullptr || variable->Name() != kValueVariableName) return kNotSetValue;
    const int id = row;
    const int index = column;
    row = kRecordCount;
    column = n_;
    switch (id) {
    case kIdPhaseType: return phaseType_;
    case kIdTemperature: return temperature_;
    case kIdPressure: return pressure_;
    case kIdComposition:
        return index >= 0 && index < n_ && index < static_cast<int>(composition_.size())
                   ? composition_[static_cast<size_t>(index)]
                   : kNotSetValue;
    default: break;
    }
    const CachedPropValue* record = Record(id);
    if (record == nullptr) return kNotSetValue;
    if (record->StorageKind() == CachedPropValue::kArray) {
        const double* a = record->Array();
        return a != nullptr && index >= 0 && index < n_ && index < record->ElementCount() ? a[index] : kNotSetValue;
    }
    return record->GetDouble();
}

void FlashPhase::CopyComposition(int n, FlashPhase& phase, const double* source)
{
    if (source == nullptr || n <= 0) return;
    const int count = std::min(n, static_cast<int>(phase.composition_.size()));
    std::copy(source, source + count, phase.composition_.begin());
}
