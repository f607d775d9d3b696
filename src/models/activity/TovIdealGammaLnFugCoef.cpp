#include "models/activity/TovIdealGammaLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "foundation/numerics/SafeMath.h"
#include "models/activity/TovNonCondesableIdentifier.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovIdealGammaLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGammaLnFug, TOVProperty, TOVPropertyPackage, 0, 0);

TovIdealGammaLnFugCoef::TovIdealGammaLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovIdealGammaLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        TOVProperty* henry = package_->GetPropertyByName("TovLnIncompressibleIdealHenryConstant");
        henry_ = henry != nullptr ? henry->GetMatrix() : nullptr;
        casIndex_ = package_->GetStringConstantIndex("CASN");
        vapourPressure_ = package_->GetPropertyByName("TovLnAntoine5VapourPressure");
        if (vapourPressure_ != nullptr) vapourPressure_->SetActive(0);
    }
    Refresh();
    bound_ = 1;
}

void TovIdealGammaLnFugCoef::Refresh()
{
    if (package_ == nullptr) return;
    tov::FillNonCondensableFlags(*package_, casIndex_, nonCondensable_);
    n_ = static_cast<int>(nonCondensable_.size());
    const size_t cells = tov::CheckedByteCount(n_, n_, sizeof(double)) / sizeof(double);
    pane0_.assign(cells, 0.0);
    pane1_.assign(cells, 0.0);
    lnH_.assign(cells, 0.0);
    Invalidate();
}

void TovIdealGammaLnFugCoef::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    Refresh();
}

void TovIdealGammaLnFugCoef::OnCompoundDeleted(int) { Refresh(); }
void TovIdealGammaLnFugCoef::OnCompoundsExchanged(int, int) { Refresh(); }
void TovIdealGammaLnFugCoef::OnCompoundMoved(int, int) { Refresh(); }

int TovIdealGammaLnFugCoef::Invalidate()
{
    const size_t n = static_cast<size_t>(n_);
    for (size_t i = 0; i < n && pane0_.size() == n * n; ++i)
        for (size_t j = 0; j < n; ++j) {
            // GetValue reads 0 outside the matrix and for a missing pane.
            pane0_[i * n + j] = henry_ != nullptr ? henry_->GetValue(0, static_cast<int>(i), static_cast<int>(j)) : 0.0;
            pane1_[i * n + j] = henry_ != nullptr ? henry_->GetValue(1, static_cast<int>(i), static_cast<int>(j)) : 0.0;
        }
    std::fill(lnH_.begin(), lnH_.end(), 0.0);
    return TOVProperty::Invalidate();
}

double* TovIdealGammaLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || vapourPressure_ == nullptr) return out;
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(), n_});
    if (n <= 0 || !RefreshStamps(kDependsOnState)) return out;
    const double* lnPsat = vapourPressure_->CalculateVector();
    double* h = package_->GetScratchBuffer(0);
    const double* x = package_->GetComposition();
    if (lnPsat == nullptr || h == nullptr || x == nullptr) return out;
    const size_t stride = static_cast<size_t>(n_);
    const double T = package_->GetTemperature();
    const double invT = package_->GetInverseTemperature();
    const double lnT = package_->GetLnTemperature();
    double s = 1e-38;
    for (int j = 0; j < n; ++j)
        if (nonCondensable_[static_cast<size_t>(j)] == 0) s += x[j];
    for (int k = 0; k < n; ++k) {
        h[k] = 0.0;
        if (nonCondensable_[static_cast<size_t>(k)] == 0) continue;
        double sum = 0.0;
        for (int j = 0; j < n; ++j) {
            if (nonCondensable_[static_cast<size_t>(j)] != 0) continue;
            const size_t kj = static_cast<size_t>(k) * stride + static_cast<size_t>(j);
            const size_t jk = static_cast<size_t>(j) * stride + static_cast<size_t>(k);
            lnH_[kj] = pane1_[jk] + pane0_[jk] * lnT + pane0_[kj] * invT + pane1_[kj] * T;
            sum += lnH_[kj] * x[j];
        }
        const double mixed = sum / s;
        if (mixed >= 1e-38) h[k] = mixed - lnPsat[k];
    }
    const double lnP = package_->GetLnPressure();
    const double e = tov::LnPhiClampThreshold();
    const double f = tov::LnPhiClampLimit();
    for (int i = 0; i < n; ++i) out[i] = SmoothClamp(lnPsat[i] + h[i] - lnP, e, f);
    return out;
}

TovIdealGammaLnFug::TovIdealGammaLnFug(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovIdealGammaLnFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) lnFugCoef_ = package_->GetPropertyByName("TovIdealGammaLnFugCoef");
    Invalidate();
    bound_ = 1;
}

double* TovIdealGammaLnFug::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || lnFugCoef_ == nullptr) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    if (n <= 0 || !RefreshStamps(kDependsOnState)) return out;
    const double* lnPhi = lnFugCoef_->CalculateVector();
    const double* x = package_->GetComposition();
    if (lnPhi == nullptr || x == nullptr) return out;
    const double lnP = package_->GetLnPressure();
    for (int i = 0; i < n; ++i) out[i] = x[i] > 1e-38 ? lnP + std::log(x[i]) + lnPhi[i] : -12321.0;
    return out;
}
