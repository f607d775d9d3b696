#include "models/activity/TovWilsonLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "models/activity/TovNonCondesableIdentifier.h"
#include "models/activity/TovStandardUNIFAC.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWilsonLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWilsonTKLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

TovWilsonLnFugCoef::TovWilsonLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TovWilsonLnFugCoef(package, name, false)
{
}

TovWilsonLnFugCoef::TovWilsonLnFugCoef(TOVPropertyPackage* package, const std::string& name, bool tsubokaKatayama)
    : ActivityLiquidLnFugCoef(package, name), tk_(tsubokaKatayama)
{
}

TovWilsonTKLnFugCoef::TovWilsonTKLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TovWilsonLnFugCoef(package, name, true)
{
}

void TovWilsonLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        BindLiquid();
        volumeIndex_ = package_->FindCompoundDoublePropIndex("WilsonMolarVolume");
    }
    bound_ = 1;
    Refresh();
}

int TovWilsonLnFugCoef::Invalidate()
{
    tov::CopyPanes(matrix_, n_, panes_);
    ResetLiquid();
    const size_t m = static_cast<size_t>(n_);
    lambda_.assign(m * m, 1.0);
    ratio_.assign(m * m, 1.0);
    if (package_ != nullptr)
        for (size_t i = 0; i < m; ++i)
            for (size_t j = 0; j < m; ++j)
                ratio_[i * m + j] = package_->CompoundDoubleValue(static_cast<int>(i), volumeIndex_) /
                                    package_->CompoundDoubleValue(static_cast<int>(j), volumeIndex_);
    return TOVProperty::Invalidate();
}

void TovWilsonLnFugCoef::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    FillMissing([this](int i, int j, int k) { FillPairDefault(i, j, k); });
    Refresh();
}

void TovWilsonLnFugCoef::FillPairDefault(int i, int j, int k)
{
    TOVInteractionMatrix& m = *matrix_;
    const double volumes[2] = {package_->CompoundDoubleValue(i, volumeIndex_), package_->CompoundDoubleValue(j, volumeIndex_)};
    double P[6] = {0, 0, 0, 0, 0, 0};
    const int flags[3] = {0, 1, 0};
    if (tov::WriteUnifacPairEstimate(estimator_.get(), *package_, m, structureIndex_, i, j, volumes, 2, 3, flags, P,
                                     tk_ ? 5 : 2))
        return;
    tov::SetPairZero(m, i, j, k);
}

double* TovWilsonLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || standardState_ == nullptr) return out;
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(), n_});
    if (n <= 0 || !RefreshStamps(kDependsOnState)) return out;
    const double* lnf0 = standardState0_.Get(*standardState_, *package_);
    // The standard state moves the package state and puts it back.
    RefreshStamps(kDependsOnState);
    double* h = package_->GetScratchBuffer(0);
    double* S = package_->GetScratchBuffer(1);
    double* Q = tk_ ? package_->GetScratchBuffer(2) : nullptr;
    const double* x = package_->GetComposition();
    if (lnf0 == nullptr || h == nullptr || S == nullptr || x == nullptr || (tk_ && Q == nullptr)) return out;
    const size_t m = static_cast<size_t>(n_);
    const size_t nn = static_cast<size_t>(n);
    const uint8_t* nc = nonCondensable_.data();
    const double T = package_->GetTemperature(), invT = package_->GetInverseTemperature();
    const double lnT = package_->GetLnTemperature();
    double s = 1e-38;
    for (size_t j = 0; j < nn; ++j)
        if (nc[j] == 0) s += x[j];
    const std::vector<double>&a = panes_[0], &b = panes_[1], &c = panes_[2];
    for (size_t i = 0; i < nn; ++i) {
        if (nc[i] != 0) continue;
        for (size_t j = 0; j < nn; ++j) {
            if (i == j || nc[j] != 0) continue;
            const size_t ij = i * m + j;
            const double A = a[ij] + b[ij] * invT + c[ij] * lnT;
            const double rho = ratio_[j * m + i];  // V_j / V_i
            lambda_[ij] = std::fabs(A) > 1e-38 ? rho * std::exp(A) : rho;
        }
    }
    for (size_t k = 0; k < nn; ++k) {
        h[k] = 0.0;
        if (nc[k] == 0) continue;
        const double mixed = henry_.Mixed(static_cast<int>(k), x, nc, s, T, lnT);
        if (mixed >= 1e-38) h[k] = mixed - lnf0[k];
    }
    for (size_t i = 0; i < nn; ++i) {
        double si = 0.0, qi = 0.0;
        for (size_t j = 0; j < nn; ++j) {
            si += x[j] * lambda_[i * m + j];
            if (tk_) qi += x[j] * ratio_[j * m + i];
        }
        S[i] = si;
        if (tk_) Q[i] = qi;
    }
    const double lnP = package_->GetLnPressure();
    const double e = tov::LnPhiClampThreshold(), f = tov::LnPhiClampLimit();
    for (size_t i = 0; i < nn; ++i) {
        double lnGamma = 0.0;
        if (nc[i] == 0) {
            double sumLambda = 0.0, sumRho = 0.0;
            for (size_t j = 0; j < nn; ++j) {
                if (nc[j] != 0) continue;
                sumLambda += x[j] * lambda_[j * m + i] / S[j];
                if (tk_) sumRho += x[j] * ratio_[i * m + j] / Q[j];
            }
            lnGamma = tk_ ? std::log(Q[i] / S[i]) + sumRho - sumLambda : 1.0 - std::log(S[i]) - sumLambda;
        }
        out[i] = SmoothClamp(lnGamma + lnf0[i] + h[i] - lnP, e, f);
    }
    return out;
}
