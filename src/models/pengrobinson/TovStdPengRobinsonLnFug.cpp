#include "models/pengrobinson/TovStdPengRobinsonLnFug.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "foundation/CubicEOSKernels.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/pengrobinson/TovStdPengRobinsonZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonBPALnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using Z = TovStdPengRobinsonZFactor;
constexpr int kPengRobinsonModelCode = 3;
// ln 1e-38: the logarithm of an absent compound's mole fraction.
constexpr double kLnAbsent = -87.49823353;

TOVProperty* BindLnPhi(TOVPropertyPackage* p)
{
    return p != nullptr ? p->GetPropertyByName("TovStdPengRobinsonLnFugCoef") : nullptr;
}

}  // namespace

// --- ln fugacities ----------------------------------------------------------

TovStdPengRobinsonLnFug::TovStdPengRobinsonLnFug(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

TovStdPengRobinsonLnFug::~TovStdPengRobinsonLnFug() { FreeCubicEOSWorkspace(workspace_); }

void TovStdPengRobinsonLnFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        lnPhi_ = BindLnPhi(package_);
        zFactor_ = dynamic_cast<Z*>(package_->GetPropertyByName("TovStdPengRobinsonZFactor"));
        alpha_ = package_->GetPropertyByName("TovStdPengRobinsonAlpha");
        sqrtAcRow_ = package_->FindCompoundDoublePropIndex("PengRobinson_sqrtac");
        bRow_ = package_->FindCompoundDoublePropIndex("PengRobinson_b");
    }
    kij_ = zFactor_ != nullptr ? zFactor_->GetMatrix() : nullptr;
    bound_ = 1;
}

double* TovStdPengRobinsonLnFug::CalculateVector()
{
    double* out = values_.get();
    if (lnPhi_ == nullptr || out == nullptr) return out;
    if (!RefreshStamps(kDependsOnState)) return out;
    const double* lnphi = lnPhi_->CalculateVector();
    const double* x = package_->GetComposition();
    if (lnphi == nullptr || x == nullptr) return out;
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(), lnPhi_->GetCompoundArrayLength(),
                            package_->GetStateArrayLength()});
    const double lnP = package_->GetLnPressure();
    for (int i = 0; i < n; ++i) out[i] = lnP + (x[i] <= 1e-38 ? kLnAbsent : std::log(x[i])) + lnphi[i];
    return out;
}

bool TovStdPengRobinsonLnFug::EnsureWorkspace(int n)
{
    if (workspace_ != nullptr && workspaceCount_ == n) return true;
    FreeCubicEOSWorkspace(workspace_);
    workspace_ = nullptr;
    workspaceCount_ = -1;
    try {
        workspace_ = CreateCubicEOSWorkspace(n, kPengRobinsonModelCode);
        const size_t sz = static_cast<size_t>(n);
        for (std::vector<double>* v : {&sqrtA_, &a_, &b_, &e_, &t_, &s_}) v->assign(sz, 0.0);
        m_.assign(sz * sz, 0.0);
        dN_.assign(sz * sz, 0.0);
    } catch (...) {
        FreeCubicEOSWorkspace(workspace_);
        workspace_ = nullptr;
        return false;
    }
    workspaceCount_ = n;
    return true;
}

void TovStdPengRobinsonLnFug::CalculateLnFugDerivatives(const double* composition, double molarVolume, double T,
                                                        double* covolumeOut, int phaseTypeHint, int* phaseTypeOut,
                                                        int configuration, double* zOut, double* dZdTOut,
                                                        double* dZdVOut, double* dZdnOut, double* lnFugOut,
                                                        double* dLnFugdTOut, double* dLnFugdVOut,
                                                        double** dLnFugdnOut)
{
    if (covolumeOut != nullptr) *covolumeOut = -12321.0;
    if (package_ == nullptr || zFactor_ == nullptr) return;
    const int n = package_->GetCompoundCount();
    if (n <= 0 || n > package_->GetStateArrayLength() || !EnsureWorkspace(n)) return;
    if (composition != nullptr && composition != package_->GetComposition()) package_->SetComposition(composition);
    package_->SetTemperature(T);
    package_->SetPhaseType(phaseTypeHint);
    if (configuration == 0 || configuration == 2) package_->SetActiveConfiguration(configuration);
    package_->SetPressure(1.0);

    zFactor_->CalculateMixtureParameters();
    const double a = zFactor_->GetExtraResult(Z::kAMix);
    const double b = zFactor_->GetExtraResult(Z::kBMix);
    const auto* g = static_cast<const double*>(zFactor_->GetExtraResultData(Z::kSqrtAlpha));
    const auto* smix = static_cast<const double*>(zFactor_->GetExtraResultData(Z::kSMix));
    const double* x = package_->GetComposition();
    if (g == nullptr || smix == nullptr || x == nullptr || !(a > 0.0)) return;
    for (int i = 0; i < n; ++i) {
        sqrtA_[i] = package_->CompoundDoubleValue(i, sqrtAcRow_) * g[i];
        a_[i] = sqrtA_[i] * sqrtA_[i];
        b_[i] = package_->CompoundDoubleValue(i, bRow_);
        e_[i] = 2.0 * sqrtA_[i] * smix[i] / a;
    }

    const bool panesOk = kij_ != nullptr && kij_->GetMatrixCount() >= 3 && kij_->GetCompoundCount() >= n;
    const double* block = panesOk ? kij_->ValueBlock() : nullptr;
    const int rs = panesOk ? kij_->RowStride() : 0;
    const int bs = panesOk ? kij_->BlockStride() : 0;
    const bool symmetric = panesOk && kij_->GetSymmetryFlag(0) == 1 && kij_->GetSymmetryFlag(1) == 1 &&
                           kij_->GetSymmetryFlag(2) == 1;
    const double invT = package_->GetInverseTemperature();
    const double lnT = package_->GetLnTemperature();
    // k_ij(T) and dk_ij/dT, read where the Z factor reads them.
    auto kij = [&](int i, int j, double& k, double& dk) {
        k = dk = 0.0;
        if (block == nullptr) return;
        if (symmetric && j < i) std::swap(i, j);
        const int c = j + i * rs;
        k = block[c] + block[c + bs] * invT + block[c + 2 * bs] * lnT;
        dk = block[c + 2 * bs] * invT - block[c + bs] * invT * invT;
    };

    const bool wantT = dLnFugdTOut != nullptr || dZdTOut != nullptr;
    const bool wantN = dLnFugdnOut != nullptr;
    double dadT = 0.0;
    if (wantT && alpha_ != nullptr) {
        const double* g1 = alpha_->CalculateVectorDT();
        if (g1 == nullptr) return;
        for (int i = 0; i < n; ++i) t_[i] = tov::SafeDivide(2.0 * a_[i] * g1[i], g[i]);
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int j = 0; j < n; ++j) {
                double k, dk;
                kij(i, j, k, dk);
                const double ratio = tov::SafeDivide(sqrtA_[j], sqrtA_[i]);
                sum += x[j] * ((1.0 - k) * (ratio * t_[i] + tov::SafeDivide(t_[j], ratio)) - 2.0 * sqrtA_[i] * sqrtA_[j] * dk);
            }
            s_[i] = sum;
            dadT += 0.5 * x[i] * sum;
        }
    } else {
        std::fill(s_.begin(), s_.end(), 0.0);
    }
    // The composition derivatives need M at this state whether or not a
    // temperature derivative was asked for.
    if (wantN) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double k, dk;
                kij(i, j, k, dk);
                m_[static_cast<size_t>(i) * n + j] = 2.0 * (1.0 - k) * sqrtA_[i] * sqrtA_[j] / a - e_[i] * e_[j];
            }
    }

    const size_t sz = static_cast<size_t>(n);
    CubicLnFugInput in;
    in.amounts = std::span<const double>(x, sz);
    in.b = b_;
    in.psi = e_;
    in.dPsidN = m_;
    in.dDaTdNdT = s_;
    in.V = molarVolume;
    in.T = package_->GetTemperature();
    in.N = package_->GetCompositionSum();
    in.aT = a;
    in.bT = b;
    in.daTdT = dadT;
    CubicLnFugOutput out;
    if (lnFugOut != nullptr) out.lnF = std::span<double>(lnFugOut, sz);
    if (dLnFugdTOut != nullptr) out.dlnFdT = std::span<double>(dLnFugdTOut, sz);
    if (dLnFugdVOut != nullptr) out.dlnFdV = std::span<double>(dLnFugdVOut, sz);
    if (wantN) out.dlnFdN = dN_;
    if (dZdnOut != nullptr) out.dZdN = std::span<double>(dZdnOut, sz);
    out.Z = zOut;
    out.dZdT = dZdTOut;
    out.dZdV = dZdVOut;
    if (covolumeOut != nullptr) *covolumeOut = b;
    if (!CubicLnFugDerivatives(in, out, *workspace_)) return;
    if (wantN)
        for (int i = 0; i < n; ++i)
            if (dLnFugdnOut[i] != nullptr) std::copy_n(dN_.data() + sz * i, sz, dLnFugdnOut[i]);
    if (phaseTypeOut != nullptr) *phaseTypeOut = out.phase;
}

// --- ln activity coefficients ---------------------------------------------

TovStdPengRobinsonLnActCoef::TovStdPengRobinsonLnActCoef(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovStdPengRobinsonLnActCoef::Bind()
{
    if (bound_ != 0) return;
    lnPhi_ = BindLnPhi(package_);
    bound_ = 1;
}

void TovStdPengRobinsonLnActCoef::Resize()
{
    const size_t n = static_cast<size_t>(package_ != nullptr ? std::max(package_->GetCompoundCount(), 0) : 0);
    saved_.assign(n, 0.0);
    mixture_.assign(n, 0.0);
    unit_.assign(n, 0.0);
}

// The cached vector belongs to the old compound list: the stamps go too.
void TovStdPengRobinsonLnActCoef::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    Resize();
}

void TovStdPengRobinsonLnActCoef::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    Resize();
}

double* TovStdPengRobinsonLnActCoef::CalculateVector()
{
    double* out = values_.get();
    if (lnPhi_ == nullptr || out == nullptr) return out;
    if (!RefreshStamps(kDependsOnState)) return out;
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(), GetCompoundArrayLength(),
                            lnPhi_->GetCompoundArrayLength()});
    const double* x = package_->GetComposition();
    if (x == nullptr || n <= 0) return out;
    if (static_cast<int>(saved_.size()) != package_->GetCompoundCount()) Resize();
    std::copy_n(x, package_->GetCompoundCount(), saved_.data());
    const double* lnphi = lnPhi_->CalculateVector();
    if (lnphi == nullptr) return out;
    std::copy_n(lnphi, n, mixture_.data());
    std::fill(unit_.begin(), unit_.end(), 0.0);
    for (int i = 0; i < n; ++i) {
        unit_[i] = 1.0;
        package_->SetComposition(unit_.data());
        out[i] = mixture_[i] - lnPhi_->CalculateVector()[i];
        unit_[i] = 0.0;
    }
    package_->SetComposition(saved_.data());
    lnPhi_->CalculateVector();
    // Back at the state the result belongs to: the excursion is not a change.
    RefreshStamps(kDependsOnState);
    return out;
}

// --- standard-state ln fugacities ---------------------------------------------

TovStdPengRobinsonLnStdStateFug::TovStdPengRobinsonLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovStdPengRobinsonLnStdStateFug::Bind()
{
    if (bound_ != 0) return;
    lnFug_ = package_ != nullptr ? package_->GetPropertyByName("TovStdPengRobinsonLnFug") : nullptr;
    bound_ = 1;
}

void TovStdPengRobinsonLnStdStateFug::Resize()
{
    const size_t n = static_cast<size_t>(package_ != nullptr ? std::max(package_->GetCompoundCount(), 0) : 0);
    saved_.assign(n, 0.0);
    unit_.assign(n, 0.0);
}

void TovStdPengRobinsonLnStdStateFug::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    Resize();
}

void TovStdPengRobinsonLnStdStateFug::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    Resize();
}

double* TovStdPengRobinsonLnStdStateFug::CalculateVector()
{
    double* out = values_.get();
    if (lnFug_ == nullptr || out == nullptr) return out;
    if (!RefreshStamps(kDependsOnState)) return out;
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(), GetCompoundArrayLength(),
                            lnFug_->GetCompoundArrayLength()});
    const double* x = package_->GetComposition();
    if (x == nullptr || n <= 0) return out;
    if (static_cast<int>(saved_.size()) != package_->GetCompoundCount()) Resize();
    std::copy_n(x, package_->GetCompoundCount(), saved_.data());
    std::fill(unit_.begin(), unit_.end(), 0.0);
    for (int j = 0; j < n; ++j) {
        unit_[j] = 1.0;
        package_->SetComposition(unit_.data());
        const double* lnf = lnFug_->CalculateVector();
        out[j] = lnf != nullptr ? lnf[j] : -12321.0;
        unit_[j] = 0.0;
    }
    package_->SetComposition(saved_.data());
    lnFug_->CalculateVector();
    RefreshStamps(kDependsOnState);
    return out;
}

// --- ln phi with the solid carbon dioxide override --------------------------

TovStdPengRobinsonBPALnFugCoef::TovStdPengRobinsonBPALnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovStdPengRobinsonBPALnFugCoef::Bind()
{
    if (bound_ != 0) return;
    lnPhi_ = BindLnPhi(package_);
    casRow_ = package_ != nullptr ? package_->GetStringConstantIndex("CASN") : kNotFound;
    FindCO2Index();
    bound_ = 1;
}

void TovStdPengRobinsonBPALnFugCoef::FindCO2Index()
{
    co2Index_ = kNotFound;
    if (package_ == nullptr || casRow_ == kNotFound) return;
    static const std::string kCO2 = GetKnownCompoundCAS(4);
    const int n = package_->GetCompoundCount();
    for (int c = 0; c < n; ++c)
        if (package_->CompoundStringValue(casRow_, c) == kCO2) co2Index_ = c;
}

void TovStdPengRobinsonBPALnFugCoef::OnCompoundAdded(int)
{
    FindCO2Index();
    Invalidate();
    bound_ = 1;
}

void TovStdPengRobinsonBPALnFugCoef::OnCompoundDeleted(int)
{
    FindCO2Index();
    Invalidate();
}

void TovStdPengRobinsonBPALnFugCoef::OnCompoundsExchanged(int, int)
{
    FindCO2Index();
    Invalidate();
}

void TovStdPengRobinsonBPALnFugCoef::OnCompoundMoved(int, int)
{
    FindCO2Index();
    Invalidate();
}

double* TovStdPengRobinsonBPALnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (lnPhi_ == nullptr || out == nullptr) return out;
    if (!RefreshStamps(kDependsOnState)) return out;
    const double* lnphi = lnPhi_->CalculateVector();
    const double* x = package_->GetComposition();
    if (lnphi == nullptr || x == nullptr) return out;
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(), GetCompoundArrayLength(),
                            lnPhi_->GetCompoundArrayLength()});
    std::copy_n(lnphi, n, out);
    const double T = package_->GetTemperature();
    if (co2Index_ < 0 || co2Index_ >= n || T > temperatureLimit_) return out;
    // Sublimation pressure of carbon dioxide, ln kPa.
    const double lnPsub = 20.0306 - 2893.81 / T - 20509.3 / (T * T);
    const double lnP = package_->GetLnPressure();
    const double E = package_->GetCompositionSum();
    const double xCO2 = E > 0.0 ? x[co2Index_] / E : 0.0;
    if (!(lnPsub < lnP) || !(xCO2 > 0.5)) return out;
    static const double kLnLarge = std::log(1e12);
    for (int i = 0; i < n; ++i) out[i] = kLnLarge;
    out[co2Index_] = lnPsub - lnP;
    const double e = tov::LnPhiClampThreshold();
    const double f = tov::LnPhiClampLimit();
    for (int i = 0; i < n; ++i) out[i] = tov::SmoothClamp(out[i], e, f);
    return out;
}
