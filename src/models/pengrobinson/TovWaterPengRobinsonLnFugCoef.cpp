#include "models/pengrobinson/TovWaterPengRobinsonLnFugCoef.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "foundation/KYRException.h"
#include "models/cubic/CubicFamily.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "models/pengrobinson/CubicMixingSums.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/pengrobinson/TovWaterPengRobinsonZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {
using WaterZ = TovWaterPengRobinsonZFactor;
}  // namespace

TovWaterPengRobinsonLnFugCoef::TovWaterPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : CubicLnFugCoef(package, name, kWaterPengRobinsonFamily)
{
}

void TovWaterPengRobinsonLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ == nullptr) return;
    zFactor_ = dynamic_cast<WaterZ*>(owner_->GetPropertyByName("TovWaterPengRobinsonZFactor"));
    alpha_ = owner_->GetPropertyByName("TovWaterPengRobinsonAlpha");
    if (zFactor_ == nullptr || alpha_ == nullptr)
        throw KYRException("TovWaterPengRobinsonLnFugCoef needs the properties TovWaterPengRobinsonZFactor and "
                           "TovWaterPengRobinsonAlpha, which the package does not have");
    CubicLnFugCoef::Bind();
}

void TovWaterPengRobinsonLnFugCoef::CalculateFugacityDerivatives(double P, double T, const double* composition,
                                                                  int phaseType, int mode, double* dPOut,
                                                                  double* dTOut, double** compositionDerivativesOut,
                                                                  double* valueOut, int* phaseTypeOut, double* zOut,
                                                                  double* dZdTOut, double* dZdPOut,
                                                                  double* pressureTermOut)
{
    if (owner_ == nullptr || zFactor_ == nullptr) return;
    const int n = owner_->GetCompoundCount();
    if (n <= 0 || !CubicKernelLnPhi::EnsureWorkspace(n, tov::kPengRobinsonModelCode, {&a_, &b_, &t_, &dadT_, &sqrtA_, &dATdN_},
                                   {&dN_, &oneMinusK_, &dk_, &dRowdN_}))
        return;
    const size_t work = static_cast<size_t>(n) * static_cast<size_t>(n + 2);
    if (work_.size() < work) work_.resize(work);
    tov::SetFugacityDerivativeState(*owner_, composition, T, P, phaseType, mode);

    const double Zv = zFactor_->CalculateScalar();
    const double amix = zFactor_->NamedValue(WaterZ::kAMix);
    const double bmix = zFactor_->NamedValue(WaterZ::kBMix);
    const double* smix = zFactor_->NamedData(WaterZ::kSMix);
    const double* s = zFactor_->NamedData(WaterZ::kSqrtAlpha);
    const double* sqrtAc = zFactor_->ConstantRow(WaterZ::kSqrtAcRow, n);
    const double* bi = zFactor_->CoVolumes(n);
    const double* x = owner_->GetComposition();
    if (smix == nullptr || s == nullptr || x == nullptr || sqrtAc == nullptr || bi == nullptr) return;
    const double Tnow = owner_->GetTemperature();
    // The T and composition terms take k_ij of the rules this root solved
    // with, and where they move with the composition, their slopes in it.
    const bool pairTerms = dTOut != nullptr || compositionDerivativesOut != nullptr;
    if (pairTerms) zFactor_->FillPairSlopes(n, oneMinusK_.data(), dk_.data(), nullptr);
    double daTdT = 0.0;
    if (dTOut != nullptr) {
        const double* ds = alpha_->CalculateVectorDT();
        daTdT = tov::CubicDAMixDT(n, x, sqrtAc, s, ds, tov::CubicPairSlopes{oneMinusK_.data(), dk_.data()},
                                  dadT_.data());
    } else {
        std::fill(dadT_.begin(), dadT_.end(), 0.0);
    }
    const tov::CubicFugacityOutputs outputs = tov::MakeCubicFugacityOutputs(
        dPOut, dTOut, compositionDerivativesOut, valueOut, phaseTypeOut, dZdTOut, dZdPOut, pressureTermOut);
    tov::CubicStatePairTerms pairs;
    if (pairTerms) {
        pairs.oneMinusK = oneMinusK_;
        pairs.dkdT = dk_;
    }
    if (compositionDerivativesOut != nullptr || pressureTermOut != nullptr) {
        for (int i = 0; i < n; ++i) sqrtA_[i] = sqrtAc[i] * s[i];
        if (zFactor_->FillCompositionPairTerms(n, sqrtA_.data(), dATdN_.data(), dRowdN_.data(), work_.data())) {
            pairs.dATdN = dATdN_;
            pairs.dRowdN = dRowdN_;
        }
    }
    if (!tov::RunCubicLnFugCoefDerivatives(n, x, sqrtAc, bi, s, smix, zFactor_->GetMatrix(), Tnow,
                                           owner_->GetPressure(), Zv, amix, bmix, daTdT, {a_, b_, t_, dadT_, dN_},
                                           *workspace_, outputs, pairs))
        return;
    if (zOut != nullptr) *zOut = Zv;
}
