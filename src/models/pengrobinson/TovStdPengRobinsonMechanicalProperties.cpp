#include "models/pengrobinson/TovStdPengRobinsonMechanicalProperties.h"

#include <algorithm>
#include <cmath>

#include "foundation/numerics/SafeMath.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/pengrobinson/TovStdPengRobinsonZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonMechanicalProperties, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonMechanicalPc, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonMechanicalVc, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonMechanicalTc, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonMechanicalLnFugCoefc, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr double kR = TovStdPengRobinsonZFactor::kR;
const char* const kNamedResults[TovStdPengRobinsonMechanicalProperties::kNamedResultCount] = {"MecPc", "MecVc",
                                                                                             "MecTc"};
constexpr int kBracketSteps = 1000;
constexpr int kNewtonSteps = 20;
constexpr int kBisectionSteps = 1000;

enum WorkArray : int { kG, kXSqrtAc, kXSqrtA, kS, kWorkArrayCount };

}  // namespace

TovStdPengRobinsonMechanicalProperties::TovStdPengRobinsonMechanicalProperties(TOVPropertyPackage* package,
                                                                             const std::string& name)
    : TOVProperty(package, name)
{
}

double TovStdPengRobinsonMechanicalProperties::Beta()
{
    const double r2 = std::sqrt(2.0);
    const double B0 = SafePow((2.0 + r2) / (2.0 - r2), 1.0 / 3.0);
    return (B0 * (1.0 - r2) - (1.0 + r2)) / (1.0 - B0);
}

void TovStdPengRobinsonMechanicalProperties::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        zFactor_ = dynamic_cast<TovStdPengRobinsonZFactor*>(package_->GetPropertyByName("TovStdPengRobinsonZFactor"));
        alpha_ = package_->GetPropertyByName("TovStdPengRobinsonAlpha");
        bRow_ = package_->FindCompoundDoublePropIndex("PengRobinson_b");
        sqrtAcRow_ = package_->FindCompoundDoublePropIndex("PengRobinson_sqrtac");
    }
    kij_ = zFactor_ != nullptr ? zFactor_->GetMatrix() : nullptr;
    for (int k = 0; k < kNamedResultCount; ++k) {
        if (FindExtraResult(kNamedResults[k]) == kNotFound) AddExtraResult(kNamedResults[k]);
        results_[k] = FindExtraResult(kNamedResults[k]);
    }
    ResizeWork();
    bound_ = 1;
}

void TovStdPengRobinsonMechanicalProperties::ResizeWork()
{
    const int n = package_ != nullptr ? std::max(package_->GetCompoundCount(), 0) : 0;
    if (n == workCount_ && work_.size() == static_cast<size_t>(kWorkArrayCount) * n) return;
    work_.assign(static_cast<size_t>(kWorkArrayCount) * n, 0.0);
    workCount_ = n;
}

void TovStdPengRobinsonMechanicalProperties::OnCompoundAdded(int)
{
    ResizeWork();
    Invalidate();
}

void TovStdPengRobinsonMechanicalProperties::OnCompoundDeleted(int)
{
    ResizeWork();
    Invalidate();
}

void TovStdPengRobinsonMechanicalProperties::OnCompoundsExchanged(int, int)
{
    ResizeWork();
    Invalidate();
}

void TovStdPengRobinsonMechanicalProperties::OnCompoundMoved(int, int)
{
    ResizeWork();
    Invalidate();
}

double TovStdPengRobinsonMechanicalProperties::AMixWithTDerivative(double T, double& dadT)
{
    dadT = 0.0;
    package_->SetTemperature(T);
    const double* x = package_->GetComposition();
    const double* g = alpha_ != nullptr ? alpha_->CalculateVector() : nullptr;
    const double* g1 = alpha_ != nullptr ? alpha_->CalculateVectorDT() : nullptr;
    const int n = std::min({workCount_, package_->GetStateArrayLength(),
                            alpha_ != nullptr ? alpha_->GetCompoundArrayLength() : 0});
    if (x == nullptr || g == nullptr || g1 == nullptr || n <= 0) return 0.0;
    double* wg = Work(kG);
    double* wc = Work(kXSqrtAc);
    double* wa = Work(kXSqrtA);
    double* s = Work(kS);
    for (int i = 0; i < n; ++i) {
        wg[i] = g[i];
        wc[i] = x[i] * package_->CompoundDoubleValue(i, sqrtAcRow_);
        wa[i] = wc[i] * g[i];
    }
    TOVInteractionMatrix* m = kij_;
    const bool panesOk = m != nullptr && m->GetMatrixCount() >= 3 && m->GetCompoundCount() >= n;
    const double* block = panesOk ? m->ValueBlock() : nullptr;
    const int rs = panesOk ? m->RowStride() : 0;
    const int bs = panesOk ? m->BlockStride() : 0;
    // Panes that disagree on their storage are read in full, as the Z factor reads them.
    const bool symmetric = panesOk && m->GetSymmetryFlag(0) == 1 && m->GetSymmetryFlag(1) == 1 &&
                           m->GetSymmetryFlag(2) == 1;
    const double invT = package_->GetInverseTemperature();
    const double lnT = package_->GetLnTemperature();
    std::fill(s, s + n, 0.0);
    double a = 0.0, da = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = symmetric ? i : 0; j < n; ++j) {
            double k = 0.0, dk = 0.0;
            if (block != nullptr) {
                const int c = j + i * rs;
                k = block[c] + block[c + bs] * invT + block[c + 2 * bs] * lnT;
                dk = block[c + 2 * bs] * invT - block[c + bs] * invT * invT;
            }
            const double term = wc[i] * wc[j] * ((1.0 - k) * (g1[i] * g[j] + g[i] * g1[j]) - dk * g[i] * g[j]);
            if (symmetric && j != i) {
                s[i] += (1.0 - k) * wa[j];
                s[j] += (1.0 - k) * wa[i];
                da += 2.0 * term;
            } else {
                s[i] += (1.0 - k) * wa[j];
                da += term;
            }
        }
    }
    for (int i = 0; i < n; ++i) a += wa[i] * s[i];
    dadT = da;
    return a;
}

double TovStdPengRobinsonMechanicalProperties::CalculateScalar()
{
    if (package_ == nullptr || zFactor_ == nullptr || alpha_ == nullptr) return -12321.0;
    if (!RefreshStamps(kDependsOnState)) return -12321.0;
    ++solveCount_;
    ResizeWork();
    const double T0 = package_->GetTemperature();
    const double E = package_->GetCompositionSum();
    const double* x = package_->GetComposition();
    const double* tcs = package_->CriticalTemperatures();
    const int n = std::min(workCount_, package_->GetStateArrayLength());
    const double beta = Beta();
    double b = 0.0, Tm = 0.0;
    for (int i = 0; x != nullptr && i < n; ++i) {
        b += x[i] * package_->CompoundDoubleValue(i, bRow_);
        if (tcs != nullptr) Tm += x[i] * tcs[i];
    }
    if (E != 0.0 && E != 1.0) Tm /= E;
    b_ = b;
    tc_ = pc_ = -12321.0;
    vc_ = beta * b;
    a_ = dadT_ = 0.0;

    bool solved = false;
    if (b > 0.0 && Tm > 0.0) {
        const double r2 = std::sqrt(2.0);
        const double C = 1.0 / (1.0 + r2 + beta);
        const double D = 1.0 / (1.0 - r2 + beta);
        const double b2 = b * b;
        const double G = -(C * C - D * D) / (2.0 * r2 * b2 * b);
        const double I = -kR * E / (b2 * (beta - 1.0) * (beta - 1.0));
        const double av = (C - D) / (2.0 * r2 * b2);
        const double aw = kR * E / (b * (beta - 1.0));
        double a = 0.0, da = 0.0;
        // f is proportional to (dP/dV)_T at V = beta b: positive below the
        // critical temperature, negative above it.
        auto f = [&](double T) {
            a = AMixWithTDerivative(T, da);
            return a * G + T * I;
        };

        double TL = 2.0 / 3.0 * Tm;
        double fL = f(TL);
        for (int k = 0; k < kBracketSteps && fL < 0.0; ++k) {
            TL *= 2.0 / 3.0;
            fL = f(TL);
        }
        double TU = 2.0 * Tm;
        double fU = fL < 0.0 ? 1.0 : f(TU);
        for (int k = 0; fL >= 0.0 && k < kBracketSteps && fU > 0.0; ++k) {
            TU *= 2.0;
            fU = f(TU);
        }
        if (fL >= 0.0 && fU <= 0.0) {
            double T = (TL < Tm && Tm < TU) ? Tm : 0.5 * (TL + TU);
            auto residual = [&](double fv) { return pc_ < 1.0 ? std::fabs(fv * vc_) : std::fabs(fv * vc_ / pc_); };
            for (int counter = 0; counter < kNewtonSteps; ++counter) {
                const double fv = f(T);
                pc_ = a * av + aw * T;
                const double fp = I + G * da;
                double e = -tov::SafeDivide(fv, fp);
                if (T + e < TL)
                    e = 0.5 * (TL - T);
                else if (T + e > TU)
                    e = 0.5 * (TU - T);
                const double h = residual(fv);
                const double r = std::fabs(e / T);
                if (h < 1e-12 && r < 1e-12) {
                    solved = true;
                    break;
                }
                if (r < 1e-14) {
                    if (h < 1e-9) {
                        solved = true;
                        break;
                    }
                    counter = kNewtonSteps;
                } else if (fv * fL < 0.0) {
                    TU = T;
                } else {
                    TL = T;
                    fL = fv;
                }
                T += e;
            }
            if (!solved) {
                for (int k = 0; k < kBisectionSteps; ++k) {
                    const double previous = T;
                    T = 0.5 * (TL + TU);
                    const double fv = f(T);
                    pc_ = a * av + aw * T;
                    const double h = residual(fv);
                    const double r = std::fabs((previous - T) / T);
                    if ((h < 1e-12 && r < 1e-12) || r < 1e-14) break;
                    if (fv * fL < 0.0) {
                        TU = T;
                    } else {
                        TL = T;
                        fL = fv;
                    }
                }
                solved = true;  // the last midpoint stands when the steps run out
            }
            tc_ = T;
            a_ = a;
            dadT_ = da;
        }
    }
    if (solved && E != 0.0 && E != 1.0) vc_ /= E;
    if (!solved) pc_ = tc_ = -12321.0;
    SetExtraResultValue(results_[kMecPc], pc_);
    SetExtraResultValue(results_[kMecVc], vc_);
    SetExtraResultValue(results_[kMecTc], tc_);
    package_->SetTemperature(T0);
    // The excursion through trial temperatures does not invalidate this result.
    stamps_[0] = package_->GetTemperatureCounter();
    return -12321.0;
}

double* TovStdPengRobinsonMechanicalProperties::CalculateVector()
{
    CalculateScalar();
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    const int n = std::min({workCount_, GetCompoundArrayLength(), package_->GetStateArrayLength()});
    if (tc_ == -12321.0 || pc_ == -12321.0 || !(a_ > 0.0)) {
        std::fill(out, out + std::max(n, 0), -12321.0);
        return out;
    }
    const double E = package_->GetCompositionSum();
    const double RT = E * kR * tc_;
    const double Zc = pc_ * Beta() * b_ / RT;
    const double B = pc_ * b_ / RT;
    const double A = a_ * pc_ / (RT * RT);
    const double sqrt8 = std::sqrt(8.0);
    const double lam = -SafeLog((2.0 * Zc + (2.0 - sqrt8) * B) / (2.0 * Zc + (2.0 + sqrt8) * B));
    const double lz = SafeLog(Zc - B);
    const double e = tov::LnPhiClampThreshold();
    const double f = tov::LnPhiClampLimit();
    const double* g = Work(kG);
    const double* s = Work(kS);
    for (int i = 0; i < n; ++i) {
        const double y = E * package_->CompoundDoubleValue(i, bRow_) / b_;
        const double u = 2.0 * E * package_->CompoundDoubleValue(i, sqrtAcRow_) * g[i] * s[i] / a_;
        out[i] = tov::SmoothClamp(lam * (A / (sqrt8 * B)) * (y - u) + (Zc - 1.0) * y - lz, e, f);
    }
    return out;
}

// --- readers ---------------------------------------------------------------

TovStdPengRobinsonMechanicalVc::TovStdPengRobinsonMechanicalVc(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovStdPengRobinsonMechanicalVc::Bind()
{
    if (bound_ != 0) return;
    bRow_ = package_ != nullptr ? package_->FindCompoundDoublePropIndex("PengRobinson_b") : kNotFound;
    bound_ = 1;
}

double TovStdPengRobinsonMechanicalVc::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const double* x = package_->GetComposition();
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    double b = 0.0;
    for (int i = 0; x != nullptr && i < n; ++i) b += x[i] * package_->CompoundDoubleValue(i, bRow_);
    return scalarResult_ = TovStdPengRobinsonMechanicalProperties::Beta() * b;
}
