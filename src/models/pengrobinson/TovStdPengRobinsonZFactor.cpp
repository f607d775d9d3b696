#include "models/pengrobinson/TovStdPengRobinsonZFactor.h"

#include <algorithm>
#include <cmath>

#include "models/CubicResultNames.h"
#include "models/cubic/CubicFamily.h"
#include "models/pengrobinson/EstimatePengRobinsonKij.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyResultCache.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonZFactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

const char* const kRowNames[TovStdPengRobinsonZFactor::kRowCount] = {
    "CriticalTemperature", "CriticalPressure", "PengRobinson_ac", "PengRobinson_sqrtac",
    "PengRobinson_b",      "ChemicalFamily",   "CASN",            "AcentricFactor",
    "CriticalVolume",      "MolecularWeight",  "StandardLiquidDensity", "NormalBoilingPoint"};

// The shared result names are indexed by this class's result enum.
static_assert(TovStdPengRobinsonZFactor::kNamedResultCount == kCubicZFactorResultCount);

const std::string kStdPengRobinsonZFactorEmpty;

}  // namespace

namespace tov {

double CubicBMixSum(const TovStdPengRobinsonZFactor& z) { return z.ComputeBMix(); }

double PengRobinsonSqrtAMixSum(const TovStdPengRobinsonZFactor& z)
{
    const TOVPropertyPackage* p = z.GetPackage();
    const double* x = p->GetComposition();
    const double* s = z.SVector();
    const double* al = z.SqrtAlphaVector();
    if (x == nullptr || s == nullptr || al == nullptr) return 0.0;
    const int n = std::min(p->GetCompoundCount(), p->GetStateArrayLength());
    const int row = z.Row(TovStdPengRobinsonZFactor::kSqrtAcRow);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += x[i] * p->CompoundDoubleValue(i, row) * al[i] * s[i];
    return sum;
}

}  // namespace tov

TovStdPengRobinsonZFactor::TovStdPengRobinsonZFactor(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    std::fill(std::begin(rows_), std::end(rows_), kNotFound);
    usesContextPhase_ = 0;
}

TovStdPengRobinsonZFactor::~TovStdPengRobinsonZFactor() = default;

void TovStdPengRobinsonZFactor::Bind()
{
    if (bound_ != 0) return;
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "CriticalPressure"});
    omegaA_ = 0.457235;
    omegaB_ = 0.0777969;
    owner_ = package_;
    for (int r = 0; r < kRowCount; ++r) {
        const bool text = r == kFamilyRow || r == kCasRow;
        rows_[r] = owner_ == nullptr ? kNotFound
                   : text            ? owner_->GetStringConstantIndex(kRowNames[r])
                                     : owner_->FindCompoundDoublePropIndex(kRowNames[r]);
    }
    // A repeated bind keeps the six results at positions 0 to 5.
    for (int k = 0; k < kNamedResultCount; ++k)
        if (FindExtraResult(kCubicZFactorResultNames[k]) == kNotFound) AddExtraResult(kCubicZFactorResultNames[k]);
    for (int k = 0; k < kNamedResultCount; ++k)
        named_[k] = k < static_cast<int>(extraResults_.size()) ? extraResults_[static_cast<size_t>(k)].get() : nullptr;
    namedAll_ = std::all_of(std::begin(named_), std::end(named_), [](const TovExtraResult* r) { return r != nullptr; });
    roots_ = tov::PengRobinsonRootRecord();
    rootsReady_ = true;
    s_.clear();
    sqrtAlpha_.clear();
    memo_.valid = false;
    alpha_ = owner_ != nullptr ? owner_->GetPropertyByName("TovStdPengRobinsonAlpha") : nullptr;
    kij_ = matrix_;
    rowTable_ = nullptr;
    pairN_ = -1;
}

double TovStdPengRobinsonZFactor::Constant(int c, int which) const
{
    return owner_ != nullptr ? owner_->CompoundDoubleValue(c, rows_[which]) : -12321.0;
}

const std::string& TovStdPengRobinsonZFactor::Text(int c, int which) const
{
    if (owner_ == nullptr || rows_[which] == kNotFound) return kStdPengRobinsonZFactorEmpty;
    return owner_->CompoundStringValue(rows_[which], c);
}

void TovStdPengRobinsonZFactor::OnCompoundAdded(int index)
{
    if (owner_ == nullptr) return;
    const double Tc = Constant(index, kTcRow);
    const double Pc = Constant(index, kPcRow);
    // Constants go only into rows the package's layout defines.
    tov::StoreCubicConstants(*owner_, index, omegaA_, omegaB_, Tc, Pc, rows_[kAcRow], rows_[kSqrtAcRow], rows_[kBRow]);
    kij_ = matrix_;
    MatrixCompoundAdded();
    FillDefaultPairs();
    const int n = owner_->GetCompoundCount();
    s_.assign(static_cast<size_t>(n), 0.0);
    sqrtAlpha_.assign(static_cast<size_t>(n), 0.0);
    w_.assign(static_cast<size_t>(n), 0.0);
    Invalidate();
    std::fill(std::begin(namedCounters_), std::end(namedCounters_), kInvalidStamp);
    bound_ = 1;
    RefillLayout(n);
}

void TovStdPengRobinsonZFactor::FillDefaultPairs()
{
    if (kij_ == nullptr) return;
    const int n = std::min(owner_->GetCompoundCount(), kij_->GetCompoundCount());
    const auto diagonal = [this](int i) {
        for (int p = 0; p < 3; ++p) kij_->SetParameter(i, i, p, 0.0, "Main Diagonal");
    };
    ForEachMissingPair(*kij_, n, diagonal, [this](int i, int j) {
        double k0 = 0.0, k1 = 0.0, k2 = 0.0;
        EstimatePengRobinsonKij(Text(i, kFamilyRow), Text(j, kFamilyRow), Text(i, kCasRow), Text(j, kCasRow),
                                methodText_, k0, k1, k2, Constant(i, kDensityRow), Constant(j, kDensityRow),
                                Constant(i, kTbRow), Constant(j, kTbRow), Constant(i, kMwRow),
                                Constant(j, kMwRow), Constant(i, kVcRow), Constant(j, kVcRow),
                                Constant(i, kOmegaRow), Constant(j, kOmegaRow), Constant(i, kTcRow),
                                Constant(j, kTcRow));
        const double k[3] = {k0, k1, k2};
        for (int p = 0; p < 3; ++p) {
            kij_->SetParameter(i, j, p, k[p], methodText_);
            kij_->SetParameter(j, i, p, k[p], methodText_);
        }
    });
}

void TovStdPengRobinsonZFactor::RefillLayout(int n)
{
    n = std::max(n, 0);
    layout_[0] = 0;
    layout_[1] = 1;
    layout_[2] = 2;
    layout_[3] = 3;
    layout_[4] = 4;
    layout_[5] = n + 4;
    layout_[6] = 2 * n + 4;
}

void TovStdPengRobinsonZFactor::OnCompoundDeleted(int)
{
    const int n = owner_ != nullptr ? owner_->GetCompoundCount() : 0;
    RefillLayout(n);
    // The vectors follow the count so that readers never see a stale tail.
    s_.assign(static_cast<size_t>(n), 0.0);
    sqrtAlpha_.assign(static_cast<size_t>(n), 0.0);
    w_.assign(static_cast<size_t>(n), 0.0);
    pairN_ = -1;
    rowTable_ = nullptr;
    memo_.valid = false;
}

int TovStdPengRobinsonZFactor::Invalidate()
{
    pairN_ = -1;
    rowTable_ = nullptr;
    memo_.valid = false;
    return TOVProperty::Invalidate();
}

const double* TovStdPengRobinsonZFactor::FindConstantRow(int which, int n)
{
    if (owner_ == nullptr || n <= 0 || which < 0 || which >= kRowCount) return nullptr;
    const int row = rows_[which];
    const double* table = owner_->CompoundConstantTable();
    const int length = owner_->GetConstantTableRowLength();
    const int count = std::min(length, owner_->GetCompoundCount());
    if (table != rowTable_ || length != rowLength_ || count != rowCountCached_) {
        std::fill(std::begin(rowPointers_), std::end(rowPointers_), nullptr);
        rowTable_ = table;
        rowLength_ = length;
        rowCountCached_ = count;
    }
    if (table != nullptr && row >= 0 && row < owner_->GetConstantTableRowCount() && n <= count) {
        rowPointers_[which] = table + static_cast<size_t>(row) * static_cast<size_t>(length);
        return rowPointers_[which];
    }
    std::vector<double>& scratch = rowScratch_[which];
    if (static_cast<int>(scratch.size()) < n) scratch.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) scratch[static_cast<size_t>(i)] = owner_->CompoundDoubleValue(i, row);
    return scratch.data();
}

inline const double* TovStdPengRobinsonZFactor::PairFactors(int n)
{
    const bool panesOk = kij_ != nullptr && kij_->GetMatrixCount() >= 3 && kij_->GetCompoundCount() >= n;
    const double* block = panesOk ? kij_->ValueBlock() : nullptr;
    const double T = owner_->GetTemperature();
    const int32_t counter = owner_->GetTemperatureCounter();
    if (pairN_ == n && pairT_ == T && pairCounter_ == counter && pairBlock_ == block &&
        static_cast<int>(oneMinusK_.size()) >= n * n)
        return oneMinusK_.data();
    return RefreshPairFactors(n, panesOk, block, T, counter);
}

const double* TovStdPengRobinsonZFactor::RefreshPairFactors(int n, bool panesOk, const double* block, double T,
                                                            int32_t counter)
{
    const size_t nn = static_cast<size_t>(n) * static_cast<size_t>(n);
    if (oneMinusK_.size() < nn) oneMinusK_.resize(nn);
    const double invT = owner_->GetInverseTemperature();
    const double lnT = owner_->GetLnTemperature();
    const int rs = panesOk ? kij_->RowStride() : 0;
    const int bs = panesOk ? kij_->BlockStride() : 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double k = 0.0;
            if (block != nullptr) {
                const int c = j + i * rs;
                k = block[c] + block[c + bs] * invT + block[c + 2 * bs] * lnT;
            }
            oneMinusK_[static_cast<size_t>(i) * n + j] = 1.0 - k;
        }
    pairSymmetric_ = panesOk && kij_->GetSymmetryFlag(0) == 1 && kij_->GetSymmetryFlag(1) == 1 &&
                     kij_->GetSymmetryFlag(2) == 1;
    pairT_ = T;
    pairCounter_ = counter;
    pairN_ = n;
    pairBlock_ = block;
    return oneMinusK_.data();
}

double TovStdPengRobinsonZFactor::ComputeBMix() const
{
    if (owner_ == nullptr) return 0.0;
    const double* x = owner_->GetComposition();
    if (x == nullptr) return 0.0;
    const int n = std::min(owner_->GetCompoundCount(), owner_->GetStateArrayLength());
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += x[i] * owner_->CompoundDoubleValue(i, rows_[kBRow]);
    return sum;
}

void TovStdPengRobinsonZFactor::ComputeMixingTerms()
{
    mixedCount_ = 0;
    ++mixWrites_;
    if (owner_ == nullptr || alpha_ == nullptr) return;
    const double* x = owner_->GetComposition();
    const double* al = alpha_->CalculateVector();
    const int n = std::min({owner_->GetCompoundCount(), owner_->GetStateArrayLength(),
                            static_cast<int>(s_.size()), alpha_->GetCompoundArrayLength()});
    if (x == nullptr || al == nullptr || n <= 0) return;
    mixedCount_ = n;
    const double* c = ConstantRowValues(kSqrtAcRow, n);
    // The rows as locals: the stores into one vector would otherwise make
    // every other row be read again.
    double* __restrict w = w_.data();
    double* __restrict sa = sqrtAlpha_.data();
    double* __restrict sv = s_.data();
    for (int i = 0; i < n; ++i) w[i] = c[i] * x[i] * al[i];
    // k_ij(T) only moves with the temperature: evaluated once per temperature.
    const double* g = PairFactors(n);
    for (int i = 0; i < n; ++i) sa[i] = al[i];
    if (pairSymmetric_) {
        // Only the upper triangle is read. Each s_i is summed in a register
        // in the order of the triangle sweep (column terms of the earlier
        // rows, then its own row, then the diagonal), so the sums are those
        // of the sweep without its stores and reloads.
        for (int i = 0; i < n; ++i) {
            const double* gi = g + static_cast<size_t>(i) * n;
            double si = 0.0;
            for (int k = 0; k < i; ++k) si += g[static_cast<size_t>(k) * n + i] * w[k];
            for (int j = i + 1; j < n; ++j) si += gi[j] * w[j];
            sv[i] = si + gi[i] * w[i];
        }
    } else {
        // Full rows: also the sound reading when the panes disagree on symmetry.
        for (int i = 0; i < n; ++i) {
            const double* gi = g + static_cast<size_t>(i) * n;
            double sum = 0.0;
            for (int j = 0; j < n; ++j) sum += gi[j] * w[j];
            sv[i] = sum;
        }
    }
}

TovStdPengRobinsonZFactor::Mixture TovStdPengRobinsonZFactor::ComputeMixture()
{
    ComputeMixingTerms();
    Mixture m{};
    // The sums of PengRobinsonSqrtAMixSum and ComputeBMix, read straight
    // from the constant table.
    const double* x = owner_->GetComposition();
    const int n = std::min(owner_->GetCompoundCount(), owner_->GetStateArrayLength());
    if (x != nullptr && n > 0) {
        const int na = std::min(n, static_cast<int>(std::min(s_.size(), sqrtAlpha_.size())));
        const double* c = ConstantRowValues(kSqrtAcRow, n);
        const double* b = ConstantRowValues(kBRow, n);
        double a = 0.0, bm = 0.0;
        const double* sv = s_.data();
        if (na == mixedCount_ && na == n) {
            // x_i c_i sqrt(alpha_i) is w_i (products of the same factors:
            // the same double), and each sum keeps its order.
            const double* w = w_.data();
            for (int i = 0; i < n; ++i) {
                a += w[i] * sv[i];
                bm += x[i] * b[i];
            }
        } else {
            const double* sa = sqrtAlpha_.data();
            for (int i = 0; i < na; ++i) a += x[i] * c[i] * sa[i] * sv[i];
            for (int i = 0; i < n; ++i) bm += x[i] * b[i];
        }
        m.amix = a;
        m.bmix = bm;
    }
    const double RTS = kR * owner_->GetCompositionSum() * owner_->GetTemperature();
    m.A = m.amix * owner_->GetPressure() / (RTS * RTS);
    m.B = m.bmix * owner_->GetPressure() / RTS;
    return m;
}

void TovStdPengRobinsonZFactor::PublishNamedResults(const Mixture& m)
{
    if (namedAll_) {
        named_[kAMix]->value = m.amix;
        named_[kBMix]->value = m.bmix;
        named_[kAStar]->value = m.A;
        named_[kBStar]->value = m.B;
        named_[kSMix]->data = s_.empty() ? nullptr : s_.data();
        named_[kSqrtAlpha]->data = sqrtAlpha_.empty() ? nullptr : sqrtAlpha_.data();
    } else {
        PublishThroughList(m);
    }
    namedCounters_[0] = owner_->GetTemperatureCounter();
    namedCounters_[1] = owner_->GetPressureCounter();
    namedCounters_[2] = owner_->GetCompositionCounter();
    namedCounters_[3] = owner_->GetPhaseTypeCounter();
}

void TovStdPengRobinsonZFactor::PublishThroughList(const Mixture& m)
{
    SetExtraResultValue(kAMix, m.amix);
    SetExtraResultValue(kBMix, m.bmix);
    SetExtraResultValue(kAStar, m.A);
    SetExtraResultValue(kBStar, m.B);
    if (static_cast<int>(extraResults_.size()) > kSqrtAlpha) {
        extraResults_[kSMix]->data = s_.empty() ? nullptr : s_.data();
        extraResults_[kSqrtAlpha]->data = sqrtAlpha_.empty() ? nullptr : sqrtAlpha_.data();
    }
}

inline const TovStdPengRobinsonZFactor::SolveMemo* TovStdPengRobinsonZFactor::MemoOf(int mode) const
{
    if (!memo_.valid || memo_.mixWrites != mixWrites_) return nullptr;
    const int n = memo_.n;
    const double* x = owner_->GetComposition();
    if (x == nullptr || x[0] != memo_.x[0] || owner_->GetCompoundCount() != n || owner_->GetStateArrayLength() != n ||
        static_cast<int>(s_.size()) != n)
        return nullptr;
    if (memo_.T != owner_->GetTemperature() || memo_.P != owner_->GetPressure() ||
        memo_.temperatureCounter != owner_->GetTemperatureCounter() || memo_.mode != mode ||
        memo_.sum != owner_->GetCompositionSum())
        return nullptr;
    for (int i = 1; i < n; ++i)
        if (x[i] != memo_.x[i]) return nullptr;
    return &memo_;
}

inline void TovStdPengRobinsonZFactor::KeepMemo(const Mixture& m, int mode)
{
    memo_.valid = false;
    // Only a mixture written whole for the package's whole composition.
    const int n = static_cast<int>(s_.size());
    const double* x = owner_->GetComposition();
    if (n <= 0 || n > SolveMemo::kMostCompounds || mixedCount_ != n || static_cast<int>(sqrtAlpha_.size()) != n ||
        owner_->GetCompoundCount() != n || owner_->GetStateArrayLength() != n || x == nullptr)
        return;
    for (int i = 0; i < n; ++i) memo_.x[i] = x[i];
    memo_.n = n;
    memo_.mode = mode;
    memo_.mixWrites = mixWrites_;
    memo_.temperatureCounter = owner_->GetTemperatureCounter();
    memo_.T = owner_->GetTemperature();
    memo_.P = owner_->GetPressure();
    memo_.sum = owner_->GetCompositionSum();
    memo_.m = m;
    memo_.rootCount = roots_.rootCount;
    for (int k = 0; k < 3; ++k) memo_.roots[k] = roots_.roots[k];
    memo_.valid = true;
}

double TovStdPengRobinsonZFactor::CalculateScalar()
{
    if (owner_ == nullptr || !rootsReady_) return -12321.0;
    PropertyResultCache* cache = owner_->GetEvaluationHint();
    const int n = static_cast<int>(s_.size());
    const double P = owner_->GetPressure();
    const double T = owner_->GetTemperature();
    int phase = owner_->GetPhaseType();
    const double* x = owner_->GetComposition();
    const bool cacheUsable = cache != nullptr && x != nullptr && n > 0 && owner_->GetStateArrayLength() == n;
    if (cacheUsable) {
        if (cache->CompoundCount() != n) cache->Reset(n);
        // Only a result of this very state: one within the cache's tolerance
        // would make a read depend on the states evaluated before it.
        const double* z = cache->Find(0, &P, &T, &phase, x, PropertyResultCache::kExact);
        // A hit is taken only together with its mixture parameters, so the
        // named results always belong to the Z returned.
        const double* mix = z != nullptr ? cache->Find(1, nullptr, nullptr, nullptr, nullptr) : nullptr;
        const PropertyResultCache::Entry* mixEntry = cache->GetEntry(1);
        if (mix != nullptr && mixEntry != nullptr && mixEntry->count >= layout_[6]) {
            ++mixWrites_;
            std::copy_n(mix + layout_[4], n, s_.data());
            std::copy_n(mix + layout_[5], n, sqrtAlpha_.data());
            PublishNamedResults(Mixture{mix[0], mix[1], mix[2], mix[3]});
            scalarResult_ = z[0];
            typeFree_ = false;
            return scalarResult_;
        }
    }
    if (!RefreshStateStamps()) return scalarResult_;
    const int mode = owner_->UsePseudoVolumeRoot() ? 1 : 0;
    Mixture m;
    if (const SolveMemo* memo = MemoOf(mode)) {
        // The same composition at the same state: the mixture (s and
        // sqrt(alpha) are still its own) and the roots of the latest solve,
        // as computing them again would give.
        m = memo->m;
        roots_.rootCount = memo->rootCount;
        for (int k = 0; k < 3; ++k) roots_.roots[k] = memo->roots[k];
    } else {
        m = ComputeMixture();
        SolveCubicZRoots(mode, m.A, m.B, roots_);
        KeepMemo(m, mode);
    }
    scalarResult_ = SelectCubicZFactor(phase, mode, m.B, m.amix, m.bmix, T, roots_);
    SetPhaseIndex(roots_.rootCount < 2 ? 98 : phase);
    // With one real root SolveCubicZFactor returns it whatever the selector.
    typeFree_ = mode == 0 && roots_.rootCount == 1;
    PublishNamedResults(m);
    if (cacheUsable) {
        cache->SetState(&P, &T, &phase, x, PropertyResultCache::kExact);
        if (PropertyResultCache::Entry* e0 = cache->AddEntry(0, 1, &scalarResult_)) e0->valid = 1;
        if (PropertyResultCache::Entry* e1 = cache->AddEntry(1, layout_[6], nullptr)) {
            double* v = e1->values;
            if (v != nullptr && e1->count >= layout_[6]) {
                v[0] = m.amix;
                v[1] = m.bmix;
                v[2] = m.A;
                v[3] = m.B;
                std::copy_n(s_.data(), n, v + layout_[4]);
                std::copy_n(sqrtAlpha_.data(), n, v + layout_[5]);
                e1->valid = 1;
            }
        }
    }
    return scalarResult_;
}

void TovStdPengRobinsonZFactor::CalculateMixtureParameters()
{
    if (owner_ == nullptr) return;
    if (namedCounters_[0] == owner_->GetTemperatureCounter() && namedCounters_[1] == owner_->GetPressureCounter() &&
        namedCounters_[2] == owner_->GetCompositionCounter() && namedCounters_[3] == owner_->GetPhaseTypeCounter())
        return;
    PublishNamedResults(ComputeMixture());
}

double TovStdPengRobinsonZFactor::PressureAtVolume(double v)
{
    if (owner_ == nullptr) return -12321.0;
    ComputeMixingTerms();
    const double amix = tov::PengRobinsonSqrtAMixSum(*this);
    const double bmix = ComputeBMix();
    const double T = owner_->GetTemperature();
    return kR * T / (v - bmix) - amix / (v * v + 2.0 * bmix * v - bmix * bmix);
}
