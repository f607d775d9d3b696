#include "models/pengrobinson/TovWaterPengRobinsonZFactor.h"

#include <algorithm>
#include <cmath>

#include "foundation/KYRException.h"
#include "models/CubicResultNames.h"
#include "models/pengrobinson/CubicMixingSums.h"
#include "models/pengrobinson/EstimateWaterPengRobinsonKij.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonZFactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using WaterZWaterPengRobinsonZFactor = TovWaterPengRobinsonZFactor;

const char* const kWaterPengRobinsonZFactorRowNames[WaterZWaterPengRobinsonZFactor::kRowCount] = {
    "CriticalTemperature", "CriticalPressure", "AcentricFactor",  "CriticalVolume",
    "MolecularWeight",     "NormalBoilingPoint", "StandardLiquidDensity", "PengRobinson_ac",
    "PengRobinson_sqrtac", "PengRobinson_b",   "ChemicalFamily",  "CASN"};

// The shared result names are indexed by this class's result enum.
static_assert(WaterZWaterPengRobinsonZFactor::kNamedResultCount == kCubicZFactorResultCount);

constexpr double kOmegaA = 0.457235;
constexpr double kOmegaB = 0.0777969;
constexpr double kWaterPengRobinsonZFactorIceLimit = 273.15;

const std::string kWaterPengRobinsonZFactorEmpty;

double MethanolF(double T)
{
    if (T < 173.15) return 0.98;
    if (T > 350.0) return 0.77;
    return ((2.95768e-7 * T - 0.000206886) * T + 0.0449836) * T - 2.1397;
}

}  // namespace

TovWaterPengRobinsonZFactor::TovWaterPengRobinsonZFactor(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    std::fill(std::begin(rows_), std::end(rows_), kNotFound);
    std::fill(std::begin(special_), std::end(special_), kNotFound);
    usesContextPhase_ = 0;
}

TovWaterPengRobinsonZFactor::~TovWaterPengRobinsonZFactor() = default;

void TovWaterPengRobinsonZFactor::Bind()
{
    if (bound_ != 0 && alpha_ != nullptr) return;
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "CriticalPressure"});
    owner_ = package_;
    for (int r = 0; r < kRowCount; ++r) {
        const bool text = r == kFamilyRow || r == kCasRow;
        rows_[r] = owner_ == nullptr ? kNotFound
                   : text            ? owner_->GetStringConstantIndex(kWaterPengRobinsonZFactorRowNames[r])
                                     : owner_->FindCompoundDoublePropIndex(kWaterPengRobinsonZFactorRowNames[r]);
    }
    for (int k = 0; k < kNamedResultCount; ++k)
        if (FindExtraResult(kCubicZFactorResultNames[k]) == kNotFound) AddExtraResult(kCubicZFactorResultNames[k]);
    for (int k = 0; k < kNamedResultCount; ++k)
        named_[k] = k < static_cast<int>(extraResults_.size()) ? extraResults_[static_cast<size_t>(k)].get() : nullptr;
    roots_ = tov::PengRobinsonRootRecord();
    alpha_ = owner_ != nullptr ? owner_->GetPropertyByName("TovWaterPengRobinsonAlpha") : nullptr;
    if (owner_ != nullptr && alpha_ == nullptr)
        throw KYRException("TovWaterPengRobinsonZFactor needs the property TovWaterPengRobinsonAlpha, "
                           "which the package does not have");
    infoReady_ = false;
}

double TovWaterPengRobinsonZFactor::Constant(int c, int which) const
{
    return owner_ != nullptr ? owner_->CompoundDoubleValue(c, rows_[which]) : -12321.0;
}

const std::string& TovWaterPengRobinsonZFactor::Text(int c, int which) const
{
    if (owner_ == nullptr || rows_[which] == kNotFound) return kWaterPengRobinsonZFactorEmpty;
    return owner_->CompoundStringValue(rows_[which], c);
}

void TovWaterPengRobinsonZFactor::OnCompoundAdded(int index)
{
    if (owner_ == nullptr) return;
    const double Tc = Constant(index, kTcRow);
    const double Pc = Constant(index, kPcRow);
    const double ac = kOmegaA * kR * kR * Tc * Tc / Pc;
    if (rows_[kAcRow] != kNotFound) owner_->SetCompoundDoubleValue(index, rows_[kAcRow], ac);
    if (rows_[kSqrtAcRow] != kNotFound) owner_->SetCompoundDoubleValue(index, rows_[kSqrtAcRow], std::sqrt(ac));
    if (rows_[kBRow] != kNotFound) owner_->SetCompoundDoubleValue(index, rows_[kBRow], kOmegaB * kR * Tc / Pc);
    MatrixCompoundAdded();
    FillDefaultPairs();
    const size_t n = static_cast<size_t>(std::max(owner_->GetCompoundCount(), 0));
    smix_.assign(n, 0.0);
    sqrtAlpha_.assign(n, 0.0);
    q_.assign(n, 0.0);
    bound_ = 1;
    Invalidate();
}

void TovWaterPengRobinsonZFactor::FillDefaultPairs()
{
    TOVInteractionMatrix* kij = matrix_;
    if (kij == nullptr || kij->GetMatrixCount() < 1) return;
    const int n = std::min(owner_->GetCompoundCount(), kij->GetCompoundCount());
    const auto diagonal = [&](int i) {
        for (int p = 0; p < 3; ++p) kij->SetParameter(i, i, p, 0.0, "Main Diagonal");
    };
    ForEachMissingPair(*kij, n, diagonal, [&](int i, int j) {
        for (int p = 1; p < 3; ++p) {
            kij->SetParameter(i, j, p, 0.0, "Set To Zero by Default");
            kij->SetParameter(j, i, p, 0.0, "Set To Zero by Default");
        }
        double k[3] = {0.0, 0.0, 0.0};
        EstimateWaterPengRobinsonKij(Text(i, kFamilyRow), Text(j, kFamilyRow), Text(i, kCasRow),
                                     Text(j, kCasRow), methodText_, k[0], k[1], k[2],
                                     Constant(i, kDensityRow), Constant(j, kDensityRow), Constant(i, kTbRow),
                                     Constant(j, kTbRow), Constant(i, kMwRow), Constant(j, kMwRow),
                                     Constant(i, kVcRow), Constant(j, kVcRow), Constant(i, kOmegaRow),
                                     Constant(j, kOmegaRow), Constant(i, kTcRow), Constant(j, kTcRow));
        for (int p = 0; p < 3; ++p) {
            kij->SetParameter(i, j, p, k[p], methodText_);
            kij->SetParameter(j, i, p, k[p], methodText_);
        }
    });
}

void TovWaterPengRobinsonZFactor::OnCompoundDeleted(int) { infoReady_ = false; }
void TovWaterPengRobinsonZFactor::OnCompoundsExchanged(int, int) { infoReady_ = false; }
void TovWaterPengRobinsonZFactor::OnCompoundMoved(int, int) { infoReady_ = false; }

int TovWaterPengRobinsonZFactor::Invalidate()
{
    infoReady_ = false;
    return TOVProperty::Invalidate();
}

void TovWaterPengRobinsonZFactor::UpdateCompoundInfo()
{
    std::fill(std::begin(special_), std::end(special_), kNotFound);
    const int n = owner_ != nullptr ? std::max(owner_->GetCompoundCount(), 0) : 0;
    const size_t sz = static_cast<size_t>(n);
    for (auto* v : {&sqrtAc_, &b_, &mw_, &tc_, &vc_, &omega_, &watson_}) v->assign(sz, -12321.0);
    hydrocarbon_.assign(sz, 0);
    if (smix_.size() < sz) {
        smix_.assign(sz, 0.0);
        sqrtAlpha_.assign(sz, 0.0);
        q_.assign(sz, 0.0);
    }
    // Comparison order of the CAS numbers; a later compound replaces an earlier one.
    const std::string cas[kSpecialCount] = {GetKnownCompoundCAS(4),  GetKnownCompoundCAS(5),  GetKnownCompoundCAS(0),
                                            GetKnownCompoundCAS(12), "7647-14-5",             GetKnownCompoundCAS(6),
                                            GetKnownCompoundCAS(26), GetKnownCompoundCAS(27), GetKnownCompoundCAS(28),
                                            "56-81-5"};
    const int slot[kSpecialCount] = {kCO2, kH2S, kWater, kNitrogen, kNaCl, kMethanol, kEG, kDEG, kTEG, kGlycerol};
    for (int i = 0; i < n; ++i) {
        hydrocarbon_[i] = tov::IsHydrocarbonFamily(Text(i, kFamilyRow)) ? 1 : 0;
        tc_[i] = Constant(i, kTcRow);
        vc_[i] = Constant(i, kVcRow);
        omega_[i] = Constant(i, kOmegaRow);
        watson_[i] = std::cbrt(1.8 * Constant(i, kTbRow)) / (Constant(i, kDensityRow) / 999.022);
        sqrtAc_[i] = Constant(i, kSqrtAcRow);
        b_[i] = Constant(i, kBRow);
        mw_[i] = Constant(i, kMwRow);
        const std::string& c = Text(i, kCasRow);
        for (int r = 0; r < kSpecialCount; ++r)
            if (!cas[r].empty() && c == cas[r]) {
                special_[slot[r]] = i;
                break;
            }
    }
    infoReady_ = true;
}

double TovWaterPengRobinsonZFactor::PolarMoleFraction() const
{
    const double* x = owner_ != nullptr ? owner_->GetComposition() : nullptr;
    if (x == nullptr) return 0.0;
    const int n = std::min(owner_->GetCompoundCount(), owner_->GetStateArrayLength());
    double sum = 0.0;
    for (int which : {kWater, kMethanol, kEG, kDEG, kTEG}) {
        const int i = special_[which];
        if (i >= 0 && i < n) sum += x[i];
    }
    return sum;
}

void TovWaterPengRobinsonZFactor::LoadPairState(double L)
{
    const double* x = owner_->GetComposition();
    const int n = std::min(owner_->GetCompoundCount(), owner_->GetStateArrayLength());
    const auto fraction = [&](int which) {
        const int i = special_[which];
        return x != nullptr && i >= 0 && i < n ? x[i] : 0.0;
    };
    PairState& s = state_;
    s.T = owner_->GetTemperature();
    s.invT = owner_->GetInverseTemperature();
    s.lnT = owner_->GetLnTemperature();
    s.Tw = std::max(s.T, kWaterPengRobinsonZFactorIceLimit);
    s.xWater = fraction(kWater);
    const double xSalt = fraction(kNaCl);
    const bool water = special_[kWater] != kNotFound;
    s.m = water ? std::min(xSalt * 1000.0 / (s.xWater * 18.015 + 1e-38), 5.0) : 0.0;
    s.mPrime = special_[kNaCl] != kNotFound && s.xWater > 0.0 ? std::min(xSalt * 1000.0 / (s.xWater * 18.015), 5.0)
                                                               : 0.0;
    s.methanolF = MethanolF(s.T);
    s.L = L;
}

double TovWaterPengRobinsonZFactor::MatrixKij(int j, int k) const
{
    const TOVInteractionMatrix* kij = matrix_;
    if (kij == nullptr || j < 0 || k < 0 || j >= kij->GetCompoundCount() || k >= kij->GetCompoundCount()) return 0.0;
    const int panes = kij->GetMatrixCount();
    if (panes >= 3) {
        const double* block = kij->ValueBlock();
        const int c = k + j * kij->RowStride();
        const int bs = kij->BlockStride();
        return block[c] + block[c + bs] * state_.invT + block[c + 2 * bs] * state_.lnT;
    }
    double v[3] = {0.0, 0.0, 0.0};
    GetBinaryPairPaneValues(*kij, j, k, v, 3);
    return v[0] + v[1] * state_.invT + v[2] * state_.lnT;
}

double TovWaterPengRobinsonZFactor::SaltPairKij(int j, int k, bool& matched) const
{
    matched = true;
    const double T = state_.T;
    if (Pair(kNaCl, kWater, j, k)) return -0.22;
    if (Pair(kNaCl, kNitrogen, j, k)) return state_.m * (0.6834 - 182.55 / T) + 1.3182 - 229.68 / T;
    if (Pair(kNaCl, kCO2, j, k)) return 1.0;
    if (Is(kNaCl, j) || Is(kNaCl, k)) {
        const int other = Is(kNaCl, j) ? k : j;
        if (other >= 0 && other < static_cast<int>(hydrocarbon_.size()) && hydrocarbon_[other] != 0)
            return 3.9004 - 910.01 / T + 0.0593 * state_.m - 0.2372;
    }
    matched = false;
    return 0.0;
}

double TovWaterPengRobinsonZFactor::KijFixed(int j, int k) const
{
    if (Pair(kNitrogen, kWater, j, k)) return 0.4778;
    if (Pair(kCO2, kWater, j, k)) return 0.1901;
    if (Pair(kH2S, kWater, j, k)) return 0.19031 - 0.05965 * state_.T / 373.2;
    bool matched = false;
    const double salt = SaltPairKij(j, k, matched);
    return matched ? salt : MatrixKij(j, k);
}

double TovWaterPengRobinsonZFactor::KijPhaseDependent(int j, int k) const
{
    if (j == k) return 0.0;
    bool matched = false;
    const double salt = SaltPairKij(j, k, matched);
    if (matched) return salt;
    const double T = state_.T;
    if (Pair(kGlycerol, kWater, j, k)) return -0.093648 - 29.165 / T;
    const double kMat = MatrixKij(j, k);
    const auto hc = [&](int c) { return c >= 0 && c < static_cast<int>(hydrocarbon_.size()) && hydrocarbon_[c] != 0; };
    if ((Is(kMethanol, j) && hc(k)) || (Is(kMethanol, k) && hc(j))) {
        const double vj = vc_[j], vk = vc_[k];
        const double d = std::cbrt(vj) + std::cbrt(vk);
        return 1.0 - 8.0 * std::sqrt(vj * vk) * state_.methanolF / (d * d * d);
    }
    const bool waterPair = Is(kWater, j) || Is(kWater, k);
    if (!waterPair || special_[kWater] == kNotFound || state_.xWater < 1e-6 || state_.xWater >= 1.0) return kMat;
    const int p = Is(kWater, j) ? k : j;
    const double m = state_.mPrime;
    const double Tw = state_.Tw;
    double kAQ = kMat, kNA = kMat;
    if (Is(kNitrogen, p)) {
        const double Tr = Tw / 126.1;
        kAQ = (1.0 + 0.3702 * std::pow(m, 0.75)) * 0.44338 * Tr - (1.0 + 0.1586 * std::pow(m, 0.75)) * 1.70235;
        kNA = 0.4778;
    } else if (Is(kCO2, p)) {
        const double Tr = Tw / 304.2;
        kAQ = (1.0 + 0.17837 * std::pow(m, 0.979)) * 0.2358 * Tr - (1.0 + 0.15587 * std::pow(m, 0.7505)) * 0.31092 -
              21.2566 * std::exp(-6.7222 * Tr - m);
        kNA = 0.1946;
    } else if (Is(kH2S, p)) {
        const double Tr = Tw / 373.2;
        kAQ = 0.23426 * Tr - 0.20441;
        kNA = 0.19031 - 0.05965 * Tr;
    } else if (hc(p)) {
        const double K = watson_[p];
        if (K <= 11.0) {
            kAQ = 1.38595 - 0.153434 * K + 0.000954629 * (T - 298.15);
        } else {
            const double w = omega_[p];
            const double Tr = Tw / tc_[p];
            kAQ = (1.112 - 1.7369 * std::pow(w, -0.1)) * (1.0 + 4.7863e-13 * std::pow(w, 4.0) * m) +
                  (1.1001 + 0.836 * w) * Tr * (1.0 + 0.01438 * m) +
                  (-0.15742 - 1.0988 * w) * Tr * Tr * (1.0 + 0.0021547 * m);
        }
    }
    const double L = state_.L;
    const double C = L < 0.4995 ? 0.0 : L > 0.5005 ? 1.0 : (L - 0.4995) / (0.5005 - 0.4995);
    return (1.0 - C) * kNA + C * kAQ;
}

double TovWaterPengRobinsonZFactor::PhaseDependentKij(int j, int k, double L)
{
    if (owner_ == nullptr) return -12321.0;
    if (!infoReady_) UpdateCompoundInfo();
    LoadPairState(L);
    return KijPhaseDependent(j, k);
}

double TovWaterPengRobinsonZFactor::FixedKij(int j, int k)
{
    if (owner_ == nullptr) return -12321.0;
    if (!infoReady_) UpdateCompoundInfo();
    LoadPairState(0.0);
    return KijFixed(j, k);
}

void TovWaterPengRobinsonZFactor::ComputeMixingTerms(int mode)
{
    if (owner_ == nullptr || alpha_ == nullptr) return;
    if (!infoReady_) UpdateCompoundInfo();
    const double* x = owner_->GetComposition();
    const double* s = alpha_->CalculateVector();
    const int n = std::min({owner_->GetCompoundCount(), owner_->GetStateArrayLength(),
                            static_cast<int>(smix_.size()), static_cast<int>(sqrtAc_.size()),
                            alpha_->GetCompoundArrayLength()});
    if (x == nullptr || s == nullptr || n <= 0) return;
    LoadPairState(mode == 1 && owner_->GetPhaseType() != 0 ? PolarMoleFraction() : 0.0);
    for (int k = 0; k < n; ++k) q_[k] = x[k] * sqrtAc_[k] * s[k];
    for (int j = 0; j < n; ++j) {
        sqrtAlpha_[j] = s[j];
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum += (1.0 - (mode == 1 ? KijPhaseDependent(j, k) : KijFixed(j, k))) * q_[k];
        smix_[j] = sum;
    }
}

double TovWaterPengRobinsonZFactor::Solve(int mode, double& amix, double& bmix, double& A, double& B)
{
    ComputeMixingTerms(mode);
    const double* x = owner_->GetComposition();
    const int n = std::min({owner_->GetCompoundCount(), owner_->GetStateArrayLength(), static_cast<int>(b_.size()),
                            static_cast<int>(smix_.size())});
    amix = tov::CubicAMixSum(n, x, sqrtAc_.data(), sqrtAlpha_.data(), smix_.data());
    bmix = tov::CubicBMixSum(n, x, b_.data());
    const double T = owner_->GetTemperature();
    const double P = owner_->GetPressure();
    const double RT = kR * T;
    A = P * amix / (RT * RT);
    B = P * bmix / RT;
    const int phase = owner_->GetPhaseType();
    const double z = SolveCubicZFactor(phase, owner_->UsePseudoVolumeRoot() ? 1 : 0, A, B, amix, bmix, T, roots_);
    SetPhaseIndex(roots_.rootCount < 2 ? 98 : phase);
    return z;
}

double TovWaterPengRobinsonZFactor::CalculateScalar()
{
    if (owner_ == nullptr || alpha_ == nullptr) return scalarResult_ = -12321.0;
    if (!infoReady_) UpdateCompoundInfo();
    double amix = 0.0, bmix = 0.0, A = 0.0, B = 0.0;
    double z = Solve(1, amix, bmix, A, B);
    const int water = special_[kWater];
    const double* x = owner_->GetComposition();
    const int n = std::min({owner_->GetCompoundCount(), owner_->GetStateArrayLength(), static_cast<int>(mw_.size())});
    if (water >= 0 && water < n && x != nullptr && x[water] > 1e-38 && x[water] > 0.5) {
        double mw = 0.0;
        for (int i = 0; i < n; ++i) mw += x[i] * mw_[i];
        const double density = owner_->GetPressure() / (z * kR * owner_->GetTemperature()) * mw;
        if (density < 300.0) z = Solve(0, amix, bmix, A, B);
    }
    if (named_[kSqrtAlpha] != nullptr) {
        named_[kAMix]->value = amix;
        named_[kBMix]->value = bmix;
        named_[kAStar]->value = A;
        named_[kBStar]->value = B;
        named_[kSMix]->data = smix_.empty() ? nullptr : smix_.data();
        named_[kSqrtAlpha]->data = sqrtAlpha_.empty() ? nullptr : sqrtAlpha_.data();
    }
    return scalarResult_ = z;
}
