#include "models/pengrobinson/KYRPengRobinsonHVZFactor.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/CubicResultNames.h"
#include "models/cubic/CubicFamily.h"
#include "models/pengrobinson/CubicMixingSums.h"
#include "models/pengrobinson/KYRNRTLHV.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPengRobinsonHVZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVAlpha, TOVProperty, TOVPropertyPackage, 0, 0);

// The shared result names are indexed by this class's result enum.
static_assert(KYRPengRobinsonHVZFactor::kNamedResultCount == kCubicZFactorResultCount);

double tov::HuronVidalK()
{
    static const double k = std::sqrt(8.0) / std::log((2.0 - std::sqrt(2.0)) / (2.0 + std::sqrt(2.0)));
    return k;
}

KYRPengRobinsonHVZFactor::KYRPengRobinsonHVZFactor(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name), roots_(tov::PengRobinsonRootRecord())
{
}

void KYRPengRobinsonHVZFactor::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    tcRow_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
    pcRow_ = package_->FindCompoundDoublePropIndex("CriticalPressure");
    acRow_ = package_->FindCompoundDoublePropIndex("PengRobinson_ac");
    sqrtAcRow_ = package_->FindCompoundDoublePropIndex("PengRobinson_sqrtac");
    bRow_ = package_->FindCompoundDoublePropIndex("PengRobinson_b");
    for (const char* r : kCubicZFactorResultNames)
        if (FindExtraResult(r) == kNotFound) AddExtraResult(r);
    roots_ = tov::PengRobinsonRootRecord();
    // Reports the phase index of its solve (98 for a single root).
    usesContextPhase_ = 0;
    alpha_ = tov::RequirePropertyByName(package_, Name(), "KYRPengRobinsonHVAlpha");
    nrtl_ = dynamic_cast<KYRNRTLHV*>(tov::RequirePropertyByName(package_, Name(), "KYRNRTLHV"));
    // Marked bound by the first compound.
}

void KYRPengRobinsonHVZFactor::OnCompoundAdded(int index)
{
    if (package_ == nullptr) return;
    tov::StoreCubicConstants(*package_, index, kOmegaA, kOmegaB, package_->CompoundDoubleValue(index, tcRow_),
                             package_->CompoundDoubleValue(index, pcRow_), acRow_, sqrtAcRow_, bRow_);
    const size_t n = static_cast<size_t>(std::max(package_->GetCompoundCount(), 0));
    sqrtAlpha_.assign(n, 0.0);
    lnGamma_.assign(n, 0.0);
    bound_ = 1;
    Invalidate();
    std::fill(std::begin(mixStamps_), std::end(mixStamps_), kInvalidStamp);
}

void KYRPengRobinsonHVZFactor::Mix()
{
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(),
                            static_cast<int>(sqrtAlpha_.size())});
    const double* x = package_->GetComposition();
    const double* g = alpha_ != nullptr ? alpha_->CalculateVector() : nullptr;
    const double* lng = nrtl_ != nullptr ? nrtl_->CalculateVector() : nullptr;
    if (x == nullptr || g == nullptr || lng == nullptr || n <= 0) return;
    std::copy_n(g, n, sqrtAlpha_.data());
    std::copy_n(lng, n, lnGamma_.data());
    const int len = package_->GetConstantTableRowLength();
    const int rows = package_->GetConstantTableRowCount();
    const double* table = bRow_ >= 0 && bRow_ < rows && sqrtAcRow_ >= 0 && sqrtAcRow_ < rows && n <= len
                              ? package_->CompoundConstantTable()
                              : nullptr;
    double b = 0.0, s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double bi = table != nullptr ? table[static_cast<size_t>(bRow_) * len + i]
                                           : package_->CompoundDoubleValue(i, bRow_);
        const double ci = table != nullptr ? table[static_cast<size_t>(sqrtAcRow_) * len + i]
                                           : package_->CompoundDoubleValue(i, sqrtAcRow_);
        const double ai = ci * g[i] * ci * g[i];
        b += x[i] * bi;
        s1 += x[i] * ai / bi;
        s2 += x[i] * lng[i];
    }
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const double nRT = package_->GetCompositionSum() * kGasConstant * T;
    const double a = b * (s1 + tov::HuronVidalK() * kGasConstant * T * s2);
    SetExtraResultValue(kAMix, a);
    SetExtraResultValue(kBMix, b);
    SetExtraResultValue(kAStar, a * P / (nRT * nRT));
    SetExtraResultValue(kBStar, b * P / nRT);
    extraResults_[kSMix]->data = lnGamma_.data();
    extraResults_[kSqrtAlpha]->data = sqrtAlpha_.data();
}

double KYRPengRobinsonHVZFactor::CalculateScalar()
{
    if (package_ == nullptr || GetExtraResultCount() < kNamedResultCount) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    Mix();
    const int phase = package_->GetPhaseType();
    const int mode = package_->UsePseudoVolumeRoot() ? 1 : 0;
    scalarResult_ = SolveCubicZFactor(phase, mode, GetExtraResult(kAStar), GetExtraResult(kBStar),
                                      GetExtraResult(kAMix), GetExtraResult(kBMix), package_->GetTemperature(), roots_);
    SetPhaseIndex(roots_.rootCount < 2 ? 98 : phase);
    for (int k = 0; k < 4; ++k) mixStamps_[k] = GetStamp(k);
    return scalarResult_;
}

void KYRPengRobinsonHVZFactor::CalculateMixtureParameters()
{
    if (package_ == nullptr || GetExtraResultCount() < kNamedResultCount) return;
    const int32_t now[4] = {package_->GetTemperatureCounter(), package_->GetPressureCounter(),
                            package_->GetCompositionCounter(), package_->GetPhaseTypeCounter()};
    if (std::equal(std::begin(now), std::end(now), std::begin(mixStamps_))) return;
    std::copy(std::begin(now), std::end(now), std::begin(mixStamps_));
    Mix();
}
