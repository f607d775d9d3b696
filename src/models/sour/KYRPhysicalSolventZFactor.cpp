#include "models/sour/KYRPhysicalSolventZFactor.h"

#include <algorithm>
#include <cmath>

#include "models/CubicResultNames.h"
#include "models/cubic/CubicFamily.h"
#include "models/pengrobinson/CubicMixingSums.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/sour/EstimateKijPhysicalSolvent.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPhysicalSolventZFactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

const char* const kPhysicalSolventRowNames[KYRPhysicalSolventZFactor::kRowCount] = {
    "CriticalTemperature", "CriticalPressure",      "AcentricFactor",  "CriticalVolume",
    "MolecularWeight",     "NormalBoilingPoint",    "StandardLiquidDensity", "PengRobinson_ac",
    "PengRobinson_sqrtac", "PengRobinson_b",        "ChemicalFamily",  "CASN"};
// The shared result names are indexed by this class's result enum.
static_assert(KYRPhysicalSolventZFactor::kNamedResultCount == kCubicZFactorResultCount);
const std::string kEmpty;

}  // namespace

KYRPhysicalSolventZFactor::KYRPhysicalSolventZFactor(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    std::fill(std::begin(rows_), std::end(rows_), kNotFound);
}

void KYRPhysicalSolventZFactor::Bind()
{
    // Marked bound only when the first compound arrives.
    if (bound_ != 0) return;
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "CriticalPressure"});
    omegaA_ = 0.457235;
    omegaB_ = 0.0777969;
    owner_ = package_;
    usesContextPhase_ = 0;
    for (int r = 0; r < kRowCount; ++r) {
        const bool text = r == kFamilyRow || r == kCasRow;
        rows_[r] = owner_ == nullptr ? kNotFound
                   : text            ? owner_->GetStringConstantIndex(kPhysicalSolventRowNames[r])
                                     : owner_->FindCompoundDoublePropIndex(kPhysicalSolventRowNames[r]);
    }
    for (int k = 0; k < kNamedResultCount; ++k)
        if (FindExtraResult(kCubicZFactorResultNames[k]) == kNotFound) AddExtraResult(kCubicZFactorResultNames[k]);
    for (int k = 0; k < kNamedResultCount; ++k)
        named_[k] = k < static_cast<int>(extraResults_.size()) ? extraResults_[static_cast<size_t>(k)].get() : nullptr;
    roots_ = tov::PengRobinsonRootRecord();
    alpha_ = owner_ != nullptr ? owner_->GetPropertyByName("KYRPhysicalSolventAlpha") : nullptr;
}

double KYRPhysicalSolventZFactor::Constant(int c, int which) const
{
    return owner_ != nullptr ? owner_->CompoundDoubleValue(c, rows_[which]) : -12321.0;
}

const std::string& KYRPhysicalSolventZFactor::Text(int c, int which) const
{
    if (owner_ == nullptr || rows_[which] == kNotFound) return kEmpty;
    return owner_->CompoundStringValue(rows_[which], c);
}

void KYRPhysicalSolventZFactor::OnCompoundAdded(int index)
{
    if (owner_ == nullptr) return;
    // Database values of the three constants are replaced by this equation's own.
    tov::StoreCubicConstants(*owner_, index, omegaA_, omegaB_, Constant(index, kTcRow), Constant(index, kPcRow),
                             rows_[kAcRow], rows_[kSqrtAcRow], rows_[kBRow]);
    MatrixCompoundAdded();
    FillPairs();
    const size_t n = static_cast<size_t>(owner_->GetCompoundCount());
    smix_.assign(n, 0.0);
    sqrtAlpha_.assign(n, 0.0);
    y_.assign(n, 0.0);
    sqrtAc_.assign(n, 0.0);
    b_.assign(n, 0.0);
    bound_ = 1;
    Invalidate();
}

void KYRPhysicalSolventZFactor::FillPairs()
{
    TOVInteractionMatrix* kij = matrix_;
    if (kij == nullptr || kij->GetMatrixCount() < 1) return;
    const int n = std::min(owner_->GetCompoundCount(), kij->GetCompoundCount());
    const int panes = std::min(kij->GetMatrixCount(), 3);
    const auto diagonal = [&](int i) {
        for (int p = 0; p < panes; ++p) kij->SetParameter(i, i, p, 0.0, "Main Diagonal");
    };
    ForEachMissingPair(*kij, n, diagonal, [&](int i, int j) {
        double k[3];
        EstimateKijPhysicalSolvent(KijCompound(i), KijCompound(j), k[0], k[1], k[2], methodText_);
        for (int p = 0; p < panes; ++p) {
            kij->SetParameter(i, j, p, k[p], methodText_);
            kij->SetParameter(j, i, p, k[p], methodText_);
        }
    });
}

PhysicalSolventKijCompound KYRPhysicalSolventZFactor::KijCompound(int c) const
{
    PhysicalSolventKijCompound k;
    k.family = Text(c, kFamilyRow);
    k.cas = Text(c, kCasRow);
    k.density = Constant(c, kDensityRow);
    k.boilingPoint = Constant(c, kTbRow);
    k.molecularWeight = Constant(c, kMwRow);
    k.criticalVolume = Constant(c, kVcRow);
    k.acentric = Constant(c, kOmegaRow);
    k.criticalT = Constant(c, kTcRow);
    return k;
}

KYRPhysicalSolventZFactor::Mixture KYRPhysicalSolventZFactor::ComputeMixture()
{
    Mixture m;
    const int n = std::min(owner_->GetCompoundCount(), static_cast<int>(smix_.size()));
    const double* x = owner_->GetComposition();
    const double T = owner_->GetTemperature();
    const double P = owner_->GetPressure();
    if (n <= 0 || x == nullptr) return m;
    const double* s = alpha_ != nullptr ? alpha_->CalculateVector() : nullptr;
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        sqrtAc_[static_cast<size_t>(i)] = Constant(i, kSqrtAcRow);
        b_[static_cast<size_t>(i)] = Constant(i, kBRow);
        const double si = s != nullptr ? s[i] : 1.0;
        y_[static_cast<size_t>(i)] = x[i] * sqrtAc_[static_cast<size_t>(i)] * si;
        total += x[i];
    }
    const TOVInteractionMatrix* kij = matrix_;
    const int f0 = kij != nullptr ? kij->GetSymmetryFlag(0) : 1;
    const bool flagsAgree = kij == nullptr || (kij->GetSymmetryFlag(1) == f0 && kij->GetSymmetryFlag(2) == f0);
    // Panes that disagree on symmetry leave the sums as they were.
    if (flagsAgree) {
        for (int i = 0; i < n; ++i) sqrtAlpha_[static_cast<size_t>(i)] = s != nullptr ? s[i] : 1.0;
        std::fill(smix_.begin(), smix_.end(), 0.0);
        if (f0 == 1) {
            for (int i = 0; i < n; ++i) {
                smix_[static_cast<size_t>(i)] += (1.0 - tov::CubicPairKij(kij, i, i, T)) * y_[static_cast<size_t>(i)];
                for (int j = i + 1; j < n; ++j) {
                    const double f = 1.0 - tov::CubicPairKij(kij, i, j, T);
                    smix_[static_cast<size_t>(i)] += f * y_[static_cast<size_t>(j)];
                    smix_[static_cast<size_t>(j)] += f * y_[static_cast<size_t>(i)];
                }
            }
        } else {
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    smix_[static_cast<size_t>(i)] +=
                        (1.0 - tov::CubicPairKij(kij, i, j, T)) * y_[static_cast<size_t>(j)];
        }
    }
    m.a = tov::CubicAMixSum(n, x, sqrtAc_.data(), sqrtAlpha_.data(), smix_.data());
    m.b = tov::CubicBMixSum(n, x, b_.data());
    const double nRT = total * kR * T;
    m.A = P * m.a / (nRT * nRT);
    m.B = P * m.b / nRT;
    return m;
}

void KYRPhysicalSolventZFactor::Publish(const Mixture& m)
{
    if (std::any_of(std::begin(named_), std::end(named_), [](const TovExtraResult* r) { return r == nullptr; }))
        return;
    named_[kAMix]->value = m.a;
    named_[kBMix]->value = m.b;
    named_[kAStar]->value = m.A;
    named_[kBStar]->value = m.B;
    named_[kSMix]->data = smix_.empty() ? nullptr : smix_.data();
    named_[kSqrtAlpha]->data = sqrtAlpha_.empty() ? nullptr : sqrtAlpha_.data();
}

double KYRPhysicalSolventZFactor::CalculateScalar()
{
    if (owner_ == nullptr || bound_ == 0) return -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    const Mixture m = ComputeMixture();
    const int phase = owner_->GetPhaseType();
    const int mode = owner_->UsePseudoVolumeRoot() ? 1 : 0;
    scalarResult_ = SolveCubicZFactor(phase, mode, m.A, m.B, m.a, m.b, owner_->GetTemperature(), roots_);
    SetPhaseIndex(roots_.rootCount <= 1 ? 98 : phase);
    Publish(m);
    return scalarResult_;
}

void KYRPhysicalSolventZFactor::CalculateMixtureParameters()
{
    if (owner_ == nullptr || bound_ == 0) return;
    // Z stays current with the stamps: the solve goes with the sums.
    CalculateScalar();
}

double KYRPhysicalSolventZFactor::CalculatePressure()
{
    return PressureAtVolume(molarVolume_);
}

double KYRPhysicalSolventZFactor::PressureAtVolume(double v)
{
    if (owner_ == nullptr || bound_ == 0) return -12321.0;
    const Mixture m = ComputeMixture();
    const double T = owner_->GetTemperature();
    return kR * T / (v - m.b) - m.a / (v * v + 2.0 * m.b * v - m.b * m.b);
}
