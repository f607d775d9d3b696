#include "models/pengrobinson/TovStdPengRobinsonLnFugCoef.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "models/cubic/CubicFamily.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/pengrobinson/TovStdPengRobinsonZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

TovStdPengRobinsonLnFugCoef::TovStdPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : CubicStateDerivativeLnPhi(package, name)
{
}

TovStdPengRobinsonLnFugCoef::TovStdPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name,
                                                         std::string alphaClass)
    : CubicStateDerivativeLnPhi(package, name), alphaClass_(std::move(alphaClass))
{
}

TovStdPengRobinsonLnFugCoef::~TovStdPengRobinsonLnFugCoef() { FreeCubicEOSWorkspace(workspace_); }

void TovStdPengRobinsonLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        zFactor_ = dynamic_cast<TovStdPengRobinsonZFactor*>(owner_->GetPropertyByName("TovStdPengRobinsonZFactor"));
        sqrtAcRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_sqrtac");
        bRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_b");
        alpha_ = owner_->GetPropertyByName(alphaClass_);
    }
    kij_ = zFactor_ != nullptr ? zFactor_->GetMatrix() : nullptr;
    usesContextPhase_ = 0;
    bound_ = 1;
}

int TovStdPengRobinsonLnFugCoef::Invalidate()
{
    memory_.Forget();
    return TOVProperty::Invalidate();
}

double* TovStdPengRobinsonLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (owner_ == nullptr || zFactor_ == nullptr || out == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    // The clamp pair of tov::LnPhiClampThreshold and tov::LnPhiClampLimit.
    const FlashProcessOptions& options = FlashOptions();
    const double e = options.clampStart;
    const double f = options.clampLimit;
    const double* xs = owner_->GetComposition();
    const int nx = std::min(n, owner_->GetStateArrayLength());
    const CubicLnPhiMemory::Key key{xs,
                                    n,
                                    owner_->GetTemperature(),
                                    owner_->GetPressure(),
                                    e,
                                    f,
                                    owner_->UsePseudoVolumeRoot() ? 1 : 0,
                                    owner_->GetTemperatureCounter()};
    const int type = owner_->GetPhaseType();
    const bool remember = xs != nullptr && nx == n && memory_.Prepare(type, n);
    // A single-root result of the other type is this type's result bit for
    // bit (same Z, same phase index): the flashes ask for one feed as vapour
    // and as liquid. Not with an evaluation hint: the Z factor would also
    // record the state in it.
    bool sameType = false;
    const CubicLnPhiMemory::Entry* other =
        remember ? memory_.Find(type, key, owner_->GetEvaluationHint() == nullptr, sameType) : nullptr;
    if (other != nullptr && sameType) {
        std::copy_n(other->lnPhi.begin(), n, out);
        SetPhaseIndex(other->phaseIndex);
        return out;
    }
    bool typeFree = false;
    if (other != nullptr) {
        std::copy_n(other->lnPhi.begin(), n, out);
        SetPhaseIndex(other->phaseIndex);
        typeFree = true;
    } else {
        const double Z = zFactor_->CalculateScalar();
        SetPhaseIndex(zFactor_->GetPhaseIndex());
        typeFree = zFactor_->ResultIndependentOfPhaseType();
        const double amix = zFactor_->NamedValue(TovStdPengRobinsonZFactor::kAMix);
        const double bmix = zFactor_->NamedValue(TovStdPengRobinsonZFactor::kBMix);
        const double A = zFactor_->NamedValue(TovStdPengRobinsonZFactor::kAStar);
        const double B = zFactor_->NamedValue(TovStdPengRobinsonZFactor::kBStar);
        const double* s = zFactor_->NamedData(TovStdPengRobinsonZFactor::kSMix);
        const double* al = zFactor_->NamedData(TovStdPengRobinsonZFactor::kSqrtAlpha);
        if (s == nullptr || al == nullptr || n <= 0) return out;
        const double* bRow = zFactor_->ConstantRowValues(TovStdPengRobinsonZFactor::kBRow, n);
        const double* cRow = zFactor_->ConstantRowValues(TovStdPengRobinsonZFactor::kSqrtAcRow, n);
        if (bRow == nullptr || cRow == nullptr) return out;
        const double S = owner_->GetCompositionSum();
        const double sqrt8 = std::sqrt(8.0);
        const double Q = A / (sqrt8 * B);
        const double L = std::log((2.0 * Z + (2.0 + sqrt8) * B) / (2.0 * Z + (2.0 - sqrt8) * B));
        const double G = std::log(Z - B);
        for (int i = 0; i < n; ++i) {
            const double y = bRow[i] * S / bmix;
            const double u = 2.0 * S * cRow[i] * al[i] * s[i] / amix;
            const double v = y * (Z - 1.0) - G + Q * (y - u) * L;
            // Inside the clamp band the clamp is the identity.
            out[i] = std::fabs(v) <= e ? v : tov::SmoothClamp(v, e, f);
        }
    }
    if (remember) memory_.Store(type, key, out, GetPhaseIndex(), typeFree);
    return out;
}

bool TovStdPengRobinsonLnFugCoef::EnsureWorkspace(int n)
{
    return tov::EnsureCubicWorkspace(workspace_, workspaceCount_, n, tov::kPengRobinsonModelCode,
                                     {&a_, &b_, &t_, &dadT_, &dZdN_}, {&dN_});
}

double TovStdPengRobinsonLnFugCoef::ComputeDAMixDT(double T, const double* x, double* dadT)
{
    if (alpha_ == nullptr || owner_ == nullptr || x == nullptr) return 0.0;
    const int n = workspaceCount_;
    const double* al = alpha_->CalculateVector();
    const double* dal = alpha_->CalculateVectorDT();
    if (al == nullptr || dal == nullptr) return 0.0;
    const bool panesOk = kij_ != nullptr && kij_->GetMatrixCount() >= 3 && kij_->GetCompoundCount() >= n;
    const double* block = panesOk ? kij_->ValueBlock() : nullptr;
    const int rs = panesOk ? kij_->RowStride() : 0;
    const int bs = panesOk ? kij_->BlockStride() : 0;
    const double invT = 1.0 / T;
    const double lnT = std::log(T);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double ci = owner_->CompoundDoubleValue(i, sqrtAcRow_);
        for (int j = 0; j < n; ++j) {
            double k = 0.0, dk = 0.0;
            if (block != nullptr) {
                const int c = j + i * rs;
                k = block[c] + block[c + bs] * invT + block[c + 2 * bs] * lnT;
                dk = block[c + 2 * bs] * invT - block[c + bs] * invT * invT;
            }
            const double cj = owner_->CompoundDoubleValue(j, sqrtAcRow_);
            sum += x[i] * x[j] * ci * cj * ((1.0 - k) * (al[i] * dal[j] + dal[i] * al[j]) - dk * al[i] * al[j]);
        }
        if (dadT != nullptr) dadT[i] = 2.0 * ci * ci * al[i] * dal[i];
    }
    return sum;
}

void TovStdPengRobinsonLnFugCoef::CalculateFugacityDerivatives(double P, double T, const double* composition,
                                                                int phaseType, int mode, double* dPOut, double* dTOut,
                                                                double** compositionDerivativesOut, double* valueOut,
                                                                int* phaseTypeOut, double* zOut, double* dZdTOut,
                                                                double* dZdPOut, double* pressureTermOut)
{
    if (owner_ == nullptr || zFactor_ == nullptr) return;
    const int n = owner_->GetCompoundCount();
    if (n <= 0 || !EnsureWorkspace(n)) return;
    tov::SetFugacityDerivativeState(*owner_, composition, T, P, phaseType, mode);

    const double Z = zFactor_->CalculateScalar();
    const double amix = zFactor_->GetExtraResult(TovStdPengRobinsonZFactor::kAMix);
    const double bmix = zFactor_->GetExtraResult(TovStdPengRobinsonZFactor::kBMix);
    const auto* s = static_cast<const double*>(zFactor_->GetExtraResultData(TovStdPengRobinsonZFactor::kSMix));
    const auto* al = static_cast<const double*>(zFactor_->GetExtraResultData(TovStdPengRobinsonZFactor::kSqrtAlpha));
    const double* x = owner_->GetComposition();
    if (s == nullptr || al == nullptr || x == nullptr) return;
    const double Tnow = owner_->GetTemperature();
    const double daTdT = dTOut != nullptr ? ComputeDAMixDT(Tnow, x, dadT_.data()) : 0.0;
    if (dTOut == nullptr) std::fill(dadT_.begin(), dadT_.end(), 0.0);
    const double* c = zFactor_->ConstantRowValues(TovStdPengRobinsonZFactor::kSqrtAcRow, n);
    const double* bRow = zFactor_->ConstantRowValues(TovStdPengRobinsonZFactor::kBRow, n);
    if (c == nullptr || bRow == nullptr) return;
    const tov::CubicFugacityOutputs outputs = tov::MakeCubicFugacityOutputs(
        dPOut, dTOut, compositionDerivativesOut, valueOut, phaseTypeOut, dZdTOut, dZdPOut, pressureTermOut);
    if (!tov::RunCubicLnFugCoefDerivatives(n, x, c, bRow, al, s, kij_, Tnow, owner_->GetPressure(), Z, amix, bmix,
                                           daTdT, {a_, b_, t_, dadT_, dN_}, *workspace_, outputs))
        return;
    if (zOut != nullptr) *zOut = Z;
}

