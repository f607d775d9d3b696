/*
 * Evaluates ln phi of a Wilson liquid in two forms, chosen by the tk_ switch that the constructors
 * set. Invalidate prepares what does not depend on the state, the parameter panes and the volume
 * ratios. CalculateVector then builds Lambda at the current temperature, forms the mole-fraction
 * sums S (and Q for the second form) and turns them into ln gamma, between the base class's
 * BeginLnPhi and FinishLnPhi. Light gases get no ln gamma here and are carried by the Henry terms.
 */
#include "models/activity/TovWilsonLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "models/activity/TovNonCondesableIdentifier.h"
#include "models/activity/TovStandardUNIFAC.h"
#include "properties/framework/CObjectFactory.h"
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
    // Row over column: volumes of 90 and 18 give 5 at (i, j) and 0.2 at (j, i).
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
    // Only b_ij and b_ji are free in the fit, while a and c start from the 0 in P. The pane k
    // matters only when no estimate is written and that entry is set to zero.
    const int flags[3] = {0, 1, 0};
    if (tov::WriteUnifacPairEstimate(estimator_.get(), *package_, m, structureIndex_, i, j, volumes, 2, 3, flags, P,
                                     tk_ ? 5 : 2))
        return;
    tov::SetPairZero(m, i, j, k);
}

double* TovWilsonLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    const double* lnf0 = nullptr;
    const int n = BeginLnPhi(kDependsOnState, lnf0);
    if (n <= 0) return out;
    double* h = package_->GetScratchBuffer(0);
    double* S = package_->GetScratchBuffer(1);
    double* Q = tk_ ? package_->GetScratchBuffer(2) : nullptr;
    const double* x = package_->GetComposition();
    if (h == nullptr || S == nullptr || (tk_ && Q == nullptr)) return out;
    const size_t m = static_cast<size_t>(n_);
    const size_t nn = static_cast<size_t>(n);
    const uint8_t* nc = nonCondensable_.data();
    const double invT = package_->GetInverseTemperature(), lnT = package_->GetLnTemperature();
    const std::vector<double>&a = panes_[0], &b = panes_[1], &c = panes_[2];
    // Pairs with a light gas are not touched here. Invalidate set their Lambda to 1, and with that
    // weight a dissolved gas enters S of a condensable compound.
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
    // h stays in scratch buffer 0 until FinishLnPhi takes it, so S and Q have to use other
    // buffers.
    HenryTerms(n, x, lnf0, h);
    for (size_t i = 0; i < nn; ++i) {
        double si = 0.0, qi = 0.0;
        for (size_t j = 0; j < nn; ++j) {
            si += x[j] * lambda_[i * m + j];
            if (tk_) qi += x[j] * ratio_[j * m + i];
        }
        S[i] = si;
        if (tk_) Q[i] = qi;
    }
    for (size_t i = 0; i < nn; ++i) {
        double lnGamma = 0.0;
        if (nc[i] == 0) {
            double sumLambda = 0.0, sumRho = 0.0;
            for (size_t j = 0; j < nn; ++j) {
                if (nc[j] != 0) continue;
                sumLambda += x[j] * lambda_[j * m + i] / S[j];
                if (tk_) sumRho += x[j] * ratio_[i * m + j] / Q[j];
            }
            // With all parameters 0 and no light gas, S equals Q and the Tsuboka-Katayama form
            // gives 0. The Wilson form keeps a volume effect: volumes 100 and 50 at x = 0.5 each
            // give the first compound S = 0.75 and ln gamma = 1 + 0.288 - 1.333 = -0.046.
            lnGamma = tk_ ? std::log(Q[i] / S[i]) + sumRho - sumLambda : 1.0 - std::log(S[i]) - sumLambda;
        }
        out[i] = lnGamma;
    }
    FinishLnPhi(n, lnf0, h, out);
    return out;
}
