#include "models/sour/KYRPhysicalSolventLnFugCoef.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "models/cubic/CubicFamily.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "models/pengrobinson/CubicMixingSums.h"
#include "models/sour/KYRPhysicalSolventLnFug.h"
#include "models/sour/KYRPhysicalSolventZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPhysicalSolventLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

KYRPhysicalSolventLnFugCoef::KYRPhysicalSolventLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : CubicLnFugCoef(package, name, kPhysicalSolventFamily)
{
    usesContextPhase_ = 0;
}

void KYRPhysicalSolventLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        zFactor_ = dynamic_cast<KYRPhysicalSolventZFactor*>(owner_->GetPropertyByName("KYRPhysicalSolventZFactor"));
        alpha_ = owner_->GetPropertyByName("KYRPhysicalSolventAlpha");
        sqrtAcRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_sqrtac");
        bRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_b");
    }
    CubicLnFugCoef::Bind();
}

TOVInteractionMatrix* KYRPhysicalSolventLnFugCoef::GetKijMatrix() const
{
    return zFactor_ != nullptr ? zFactor_->GetKijMatrix() : nullptr;
}

double KYRPhysicalSolventLnFugCoef::SoftLimit(double v)
{
    return tov::SmoothClamp(v, kPhysicalSolventFamily.lnPhiClampStart, kPhysicalSolventFamily.lnPhiClampLimit);
}

bool KYRPhysicalSolventLnFugCoef::EnsureFamilyWorkspace(int n)
{
    return CubicKernelLnPhi::EnsureWorkspace(n, tov::kPengRobinsonModelCode, {&a_, &b_, &s_, &dadT_, &sqrtAc_, &bi_},
                                             {&dN_});
}

void KYRPhysicalSolventLnFugCoef::CalculateFugacityDerivatives(double P, double T, const double* composition,
                                                               int phaseType, int mode, double* dPOut, double* dTOut,
                                                               double** compositionDerivativesOut, double* valueOut,
                                                               int* phaseTypeOut, double* zOut, double* dZdTOut,
                                                               double* dZdPOut, double* pressureTermOut)
{
    if (owner_ == nullptr || zFactor_ == nullptr) return;
    const int n = owner_->GetCompoundCount();
    if (n <= 0 || n > owner_->GetStateArrayLength() || !EnsureFamilyWorkspace(n)) return;
    tov::SetFugacityDerivativeState(*owner_, composition, T, P, phaseType, mode);

    const double Zv = zFactor_->CalculateScalar();
    const double amix = zFactor_->NamedValue(KYRPhysicalSolventZFactor::kAMix);
    const double bmix = zFactor_->NamedValue(KYRPhysicalSolventZFactor::kBMix);
    const double* smix = zFactor_->NamedData(KYRPhysicalSolventZFactor::kSMix);
    const double* sqrtAlpha = zFactor_->NamedData(KYRPhysicalSolventZFactor::kSqrtAlpha);
    const double* x = owner_->GetComposition();
    if (smix == nullptr || sqrtAlpha == nullptr || x == nullptr) return;
    for (int i = 0; i < n; ++i) {
        sqrtAc_[static_cast<size_t>(i)] = owner_->CompoundDoubleValue(i, sqrtAcRow_);
        bi_[static_cast<size_t>(i)] = owner_->CompoundDoubleValue(i, bRow_);
    }
    double daTdT = 0.0;
    if (dTOut != nullptr || dZdTOut != nullptr)
        daTdT = AMixTemperatureDerivative(*this, dadT_.data());
    else
        std::fill(dadT_.begin(), dadT_.end(), 0.0);
    const tov::CubicFugacityOutputs outputs = tov::MakeCubicFugacityOutputs(
        dPOut, dTOut, compositionDerivativesOut, valueOut, phaseTypeOut, dZdTOut, dZdPOut, pressureTermOut);
    if (!tov::RunCubicLnFugCoefDerivatives(n, x, sqrtAc_.data(), bi_.data(), sqrtAlpha, smix, GetKijMatrix(),
                                           owner_->GetTemperature(), owner_->GetPressure(), Zv, amix, bmix, daTdT,
                                           {a_, b_, s_, dadT_, dN_}, *workspace_, outputs))
        return;
    if (zOut != nullptr) *zOut = Zv;
}

double AMixTemperatureDerivative(KYRPhysicalSolventLnFugCoef& lnFugCoef, double* dadT)
{
    TOVPropertyPackage* package = lnFugCoef.GetPackage();
    TOVProperty* alpha = lnFugCoef.GetAlphaProperty();
    if (package == nullptr || alpha == nullptr) return 0.0;
    const int n = package->GetCompoundCount();
    if (n <= 0) return 0.0;
    const double* s = alpha->CalculateVector();
    const double* ds = alpha->CalculateVectorDT();
    // Per-call scratch for sqrt(ac): this routine serves derivative paths only.
    thread_local std::vector<double> sqrtAc;
    sqrtAc.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) sqrtAc[static_cast<size_t>(i)] = package->CompoundDoubleValue(i, lnFugCoef.SqrtAcRow());
    return tov::CubicDAMixDT(n, package->GetComposition(), sqrtAc.data(), s, ds, lnFugCoef.GetKijMatrix(),
                             package->GetTemperature(), dadT);
}
