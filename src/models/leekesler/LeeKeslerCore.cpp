#include "models/leekesler/LeeKeslerCore.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/numerics/SafeMath.h"
#include "models/ModelConstants.h"
#include "models/PropertyScalar.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

constexpr double kMixThreshold = 1e-12;

// The defaults of these pairs store the complement of the factor that
// multiplies sqrt(Tc_i Tc_j) (0.05 for CO2, 0 for H2S ...), so the core
// takes 1 - value for them; every other entry is the factor itself.
bool IsComplementSource(const std::string& source)
{
    return source == "KYR LKP CO2/HC interaction parameter" || source == "KYR LKP H2S/HC interaction parameter" ||
           source == "KYR LKP H2O/HC interaction parameter" || source == "KYR LKP H2/HC interaction parameter";
}

}  // namespace

LeeKeslerCore::LeeKeslerCore(TOVPropertyPackage* package, TOVInteractionMatrix* matrix, double volumeExponent)
    : package_(package), matrix_(matrix), eta_(volumeExponent)
{
}

void LeeKeslerCore::AddComponent(const std::string& cas, double Tc, double Pc, double Vc, double omega)
{
    LeeKeslerComponent c;
    c.Tc = Tc;
    c.Pc = Pc;
    c.Vc = Vc;
    c.omega = omega;
    c.cas = cas;
    components_.push_back(std::move(c));
    count_ = static_cast<int>(components_.size());
    const size_t n = components_.size();
    for (int r = 0; r < 2; ++r) {
        lnF_[r].assign(n, kUndefinedValue);
        lnPhi_[r].assign(n, kUndefinedValue);
        lnGamma_[r].assign(n, kUndefinedValue);
        lnStd_[r].assign(n, kUndefinedValue);
    }
    unit_.assign(n, 0.0);
    work_.assign(n, 0.0);
    pure_.assign(n, 0.0);
    rowV_.assign(n, 0.0);
    rowM_.assign(n, 0.0);
    pairsValid_ = false;
}

void LeeKeslerCore::BuildPairMatrices()
{
    n_ = static_cast<int>(components_.size());
    const size_t nn = static_cast<size_t>(n_) * static_cast<size_t>(n_);
    tc0_.assign(nn, 0.0);
    vc_.assign(nn, 0.0);
    vcEta_.assign(nn, 0.0);
    k_.assign(nn, 1.0);
    tc_.assign(nn, 0.0);
    m_.assign(nn, 0.0);
    complement_.assign(nn, 0);
    for (int i = 0; i < n_; ++i)
        for (int j = 0; j < n_; ++j) {
            const LeeKeslerComponent& a = components_[static_cast<size_t>(i)];
            const LeeKeslerComponent& b = components_[static_cast<size_t>(j)];
            const size_t ij = static_cast<size_t>(i * n_ + j);
            tc0_[ij] = std::sqrt(a.Tc * b.Tc);
            const double s = std::cbrt(a.Vc) + std::cbrt(b.Vc);
            vc_[ij] = s * s * s / 8.0;
            vcEta_[ij] = std::fabs(eta_ - 1.0) < 1e-9 ? vc_[ij] : SafePow(vc_[ij], eta_);
            if (i != j && matrix_ != nullptr) complement_[ij] = IsComplementSource(matrix_->GetParameterSource(i, j));
        }
    pairsValid_ = true;
}

void LeeKeslerCore::ComputePseudoCriticals(const double* x, double T)
{
    if (!pairsValid_) BuildPairMatrices();
    const double lnT = T < kTinyNumber ? -150.0 : std::log(T);
    const double invT = std::fabs(T) <= kTinyNumber ? (T < 0.0 ? -kHugeNumber : kHugeNumber) : 1.0 / T;
    const bool linear = std::fabs(eta_ - 1.0) < 1e-9;
    for (int i = 0; i < n_; ++i)
        for (int j = 0; j < n_; ++j) {
            const size_t ij = static_cast<size_t>(i * n_ + j);
            double k = 1.0;
            if (i != j && matrix_ != nullptr) {
                k = matrix_->GetValue(0, i, j) + matrix_->GetValue(1, i, j) * invT + matrix_->GetValue(2, i, j) * lnT;
                if (complement_[ij]) k = 1.0 - k;
            }
            k_[ij] = k;
            tc_[ij] = k * tc0_[ij];
            m_[ij] = vcEta_[ij] * tc_[ij];
        }
    double sT = 0.0, sV = 0.0, w = 0.0;
    for (int i = 0; i < n_; ++i) {
        double innerT = 0.0, innerV = 0.0;
        for (int j = 0; j < n_; ++j) {
            if (!(x[j] > kMixThreshold)) continue;
            const size_t ij = static_cast<size_t>(i * n_ + j);
            innerT += x[j] * m_[ij];
            innerV += x[j] * vc_[ij];
        }
        sT += x[i] * innerT;
        sV += x[i] * innerV;
        w += x[i] * components_[static_cast<size_t>(i)].omega;
    }
    sumT_ = sT;
    sumV_ = sV;
    VcM_ = sV;
    omegaM_ = w;
    TcM_ = sT / (linear ? sV : SafePow(sV, eta_));
    ZcM_ = 0.2905 - 0.085 * omegaM_;
    PcM_ = ZcM_ * kR * TcM_ / VcM_;
}

bool LeeKeslerCore::Prepare(const double* x, double T, double P, int r)
{
    if ((r != 0 && r != 1) || count_ <= 0 || x == nullptr) return false;
    ComputePseudoCriticals(x, T);
    const double Tr = T / TcM_, Pr = P / PcM_;
    simple_.Evaluate(Tr, Pr, omegaM_, r);
    reference_.Evaluate(Tr, Pr, omegaM_, r);
    // Where one fluid has no root of this kind, its other root stands in and
    // the blend (an extrapolation above the reference's acentric factor) can
    // fall to Z <= 0: no phase, and none of its values. A fluid with no root
    // at all (far below its reduced range) gives none either, and neither
    // does a blend of one fluid's root of this kind with the other's root of
    // the other kind, which is no state of either (pure sulfur at Tr 0.11: a
    // "liquid" of Z 0.385 above the saturated liquid's enthalpy at 590 K).
    const LeeKeslerFluid::Slot& s = simple_.Result(r);
    const LeeKeslerFluid::Slot& f = reference_.Result(r);
    if (!s.root || !f.root || s.borrowed != f.borrowed) return false;
    return Mix(s.Z, f.Z) > 0.0;
}

bool LeeKeslerCore::PrepareStableRoot(const double* x, double T, double P, int r)
{
    if (!Prepare(x, T, P, r)) return false;
    // At fixed pseudo-criticals the blend's volume is the blend of the
    // fluids' reduced volumes, so its slope in pressure is the blend of
    // their slopes. Extrapolated far from the reference's acentric factor
    // (diethanolamine, 2.4 times it) the volume can rise with pressure: a
    // mechanically unstable state, no phase of this kind, so no Z, volume
    // or ln phi. The departures stay: the packages that take only H, S and
    // Cp from the blend (their phase the cubic's) keep them for the heavy
    // liquids that make this band (n-heptadecane at 470 K, 308 kPa).
    return Mix(1.0 / simple_.Result(r).dPdV, 1.0 / reference_.Result(r).dPdV) < 0.0;
}

double LeeKeslerCore::ZFactor(const double* x, double T, double P, int r)
{
    if (!PrepareStableRoot(x, T, P, r)) return kUndefinedValue;
    return Mix(simple_.Result(r).Z, reference_.Result(r).Z);
}

double LeeKeslerCore::MolarVolume(const double* x, double T, double P, int r)
{
    if (!PrepareStableRoot(x, T, P, r)) return kUndefinedValue;
    return Mix(simple_.Result(r).Z, reference_.Result(r).Z) * kR * T / P;
}

double LeeKeslerCore::ResidualEnthalpy(const double* x, double T, double P, int r)
{
    if (!Prepare(x, T, P, r)) return kUndefinedValue;
    return -Mix(simple_.Result(r).hdep, reference_.Result(r).hdep) * kR * TcM_;
}

double LeeKeslerCore::ResidualEntropy(const double* x, double T, double P, int r)
{
    if (!Prepare(x, T, P, r)) return kUndefinedValue;
    return -Mix(simple_.Result(r).sdep, reference_.Result(r).sdep) * kR;
}

double LeeKeslerCore::ResidualCp(const double* x, double T, double P, int r)
{
    if (!Prepare(x, T, P, r)) return kUndefinedValue;
    return Mix(simple_.Result(r).cpd, reference_.Result(r).cpd) * kR;
}

double LeeKeslerCore::ResidualCv(const double* x, double T, double P, int r)
{
    if (!Prepare(x, T, P, r)) return kUndefinedValue;
    return Mix(simple_.Result(r).cvt, reference_.Result(r).cvt) * kR;
}

double LeeKeslerCore::MolarVolumeDT(const double* x, double T, double P, int r)
{
    const double V1 = MolarVolume(x, T + 0.001, P, r);
    if (V1 == kUndefinedValue) return kUndefinedValue;
    const double V0 = MolarVolume(x, T, P, r);
    if (V0 == kUndefinedValue) return kUndefinedValue;
    return (V1 - V0) / 0.001;
}

void LeeKeslerCore::ComputeLnPhi(const double* x, double T, double P, int r, double* out)
{
    if (!PrepareStableRoot(x, T, P, r)) {
        std::fill(out, out + n_, kUndefinedValue);
        return;
    }
    const LeeKeslerFluid::Slot& s0 = simple_.Result(r);
    const LeeKeslerFluid::Slot& sr = reference_.Result(r);
    const double lnPhiM = Mix(s0.lnFugacityRatio, sr.lnFugacityRatio);
    const double q = (sr.lnFugacityRatio - s0.lnFugacityRatio) / kReferenceOmega;
    const double z1 = Mix(s0.Z, sr.Z) - 1.0;
    const double h = Mix(s0.hdep, sr.hdep) / T;
    const double p = std::pow(VcM_, eta_);
    const double dp = eta_ * std::pow(VcM_, eta_ - 1.0);
    const int n = n_;
    // Row sums over all compounds: G_k = rowV_k - rowV_j, H_k = rowM_k - rowM_j.
    for (int k = 0; k < n; ++k) {
        double sv = 0.0, sm = 0.0;
        for (int i = 0; i < n; ++i) {
            const size_t ik = static_cast<size_t>(i * n + k);
            sv += x[i] * vc_[ik];
            sm += x[i] * m_[ik];
        }
        rowV_[static_cast<size_t>(k)] = sv;
        rowM_[static_cast<size_t>(k)] = sm;
    }
    // The sums hold at x_j = 0, so a trace gets its infinite-dilution ln phi:
    // 0 below some fraction would throw its K from e^108 to 1 at that
    // fraction, and a flash converging the trace there stops off its split.
    for (int j = 0; j < n; ++j) {
        const double wj = components_[static_cast<size_t>(j)].omega;
        double A = 0.0, D = 0.0, Cs = 0.0;
        for (int k = 0; k < n; ++k) {
            if (k == j) continue;
            const double G = rowV_[static_cast<size_t>(k)] - rowV_[static_cast<size_t>(j)];
            const double H = rowM_[static_cast<size_t>(k)] - rowM_[static_cast<size_t>(j)];
            const double N = 2.0 * (H - dp * TcM_ * G) / p;
            const double dw = components_[static_cast<size_t>(k)].omega - wj;
            A += x[k] * dw;
            D += x[k] * N;
            Cs += x[k] * (-0.085 * dw / ZcM_ + N / TcM_ - 2.0 * G / VcM_);
        }
        out[j] = lnPhiM + h * D + z1 * Cs - q * A;
    }
}

void LeeKeslerCore::PureComposition(int i)
{
    for (int k = 0; k < n_; ++k) unit_[static_cast<size_t>(k)] = k == i ? 1.0 : 0.0;
}

const double* LeeKeslerCore::LnFugacityCoefficients(const double* x, double T, double P, int r)
{
    if ((r != 0 && r != 1) || count_ <= 0 || x == nullptr) return nullptr;
    ComputeLnPhi(x, T, P, r, lnPhi_[r].data());
    return lnPhi_[r].data();
}

const double* LeeKeslerCore::LnActivityCoefficients(const double* x, double T, double P, int r)
{
    if ((r != 0 && r != 1) || count_ <= 0 || x == nullptr) return nullptr;
    ComputeLnPhi(x, T, P, r, work_.data());
    double* out = lnGamma_[r].data();
    for (int i = 0; i < count_; ++i) {
        PureComposition(i);
        ComputeLnPhi(unit_.data(), T, P, r, pure_.data());
        out[i] = DifferenceDefined(work_[static_cast<size_t>(i)], pure_[static_cast<size_t>(i)]);
    }
    return out;
}

const double* LeeKeslerCore::LnStandardStateFugacities(double T, double P, int r)
{
    if ((r != 0 && r != 1) || count_ <= 0) return nullptr;
    double* out = lnStd_[r].data();
    const double lnP = std::log(P);
    for (int i = 0; i < count_; ++i) {
        PureComposition(i);
        ComputeLnPhi(unit_.data(), T, P, r, pure_.data());
        out[i] = AddDefined(pure_[static_cast<size_t>(i)], lnP);
    }
    return out;
}

const double* LeeKeslerCore::LnFugacities(const double* x, double T, double P, int r)
{
    if ((r != 0 && r != 1) || count_ <= 0 || x == nullptr) return nullptr;
    double* out = lnF_[r].data();
    ComputeLnPhi(x, T, P, r, out);
    const double lnP = std::log(P);
    for (int i = 0; i < count_; ++i)
        out[i] = IsMarkerValue(out[i]) ? kUndefinedValue : x[i] > kAbsentFraction ? std::log(x[i]) + out[i] + lnP : 0.0;
    return out;
}
