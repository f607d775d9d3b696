/*
 * Evaluates NRTL for ln gamma, ln phi and three scalar mixing functions. The vector classes copy
 * the interaction matrix into panes, turn those into tau and G at the current temperature, and
 * pass them to NrtlLnGamma; the ln phi class then adds vapour pressure and pressure. The scalar
 * classes read the matrix directly through one shared Evaluate. Results are kept until
 * RefreshStamps reports a change of state. The copied panes follow the matrix only through
 * Invalidate, which the compound-list handlers reach by way of Refresh.
 */
#include "models/activity/TovCondNRTL.h"

#include <algorithm>
#include <cmath>

#include "models/activity/ActivityModelSupport.h"
#include "models/activity/TovStandardUNIFAC.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovCondNRTLLnGamma, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovCondNRTLLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovCondNRTLHE, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovCondNRTLExcessVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovCondNRTLExcessViscosity, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {
// All five calculations pass this mask to RefreshStamps and return the stored result when it
// answers false.
constexpr unsigned kStateMask = TOVProperty::kDependsOnTemperature | TOVProperty::kDependsOnPressure |
                                TOVProperty::kDependsOnComposition;
}

TovCondNRTLLnGamma::TovCondNRTLLnGamma(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

// Defined here because the header only forward-declares TovStandardUNIFAC, and destroying the
// unique_ptr needs the complete type.
TovCondNRTLLnGamma::~TovCondNRTLLnGamma() = default;

void TovCondNRTLLnGamma::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        vapourPressure_ = package_->GetPropertyByName("TovLnAntoine5VapourPressure");
        estimator_ = tov::CreatePairEstimator(*package_);
        structureIndex_ = package_->GetStringConstantIndex("UNIFACStructure");
        if (TOVProperty* lnPsat = package_->GetStdProperty(kStdLnVaporPressure)) lnPsat->SetActive(0);
    }
    bound_ = 1;
    // Loads the compound count and panes that LnGamma reads; without it n_ stays 0 and nothing is
    // computed.
    Refresh();
}

void TovCondNRTLLnGamma::Refresh()
{
    // The count must be set first, since Invalidate sizes the arrays with it.
    n_ = package_ != nullptr ? package_->GetCompoundCount() : 0;
    Invalidate();
}

int TovCondNRTLLnGamma::Invalidate()
{
    // LnGamma works on these copies, so an edit to the matrix has no effect until this runs again.
    tov::CopyPanes(matrix_, n_, panes_);
    const size_t cells = static_cast<size_t>(n_) * static_cast<size_t>(n_);
    tau_.assign(cells, 0.0);
    // Tau 0 and G 1 are also the final diagonal values, because the loop in LnGamma skips i == j.
    G_.assign(cells, 1.0);
    return TOVProperty::Invalidate();
}

void TovCondNRTLLnGamma::OnCompoundAdded(int)
{
    // Order matters: the matrix takes in the new compound, its missing pairs are filled, and only
    // then does Refresh copy the panes.
    MatrixCompoundAdded();
    if (matrix_ != nullptr && package_ != nullptr)
        tov::ForEachMissingEntry(*matrix_, package_->GetCompoundCount(),
                                 [this](int i, int j, int k) { FillPairDefault(i, j, k); });
    Refresh();
}

void TovCondNRTLLnGamma::OnCompoundDeleted(int) { Refresh(); }
void TovCondNRTLLnGamma::OnCompoundsExchanged(int, int) { Refresh(); }
void TovCondNRTLLnGamma::OnCompoundMoved(int, int) { Refresh(); }

// Tries a UNIFAC-based estimate for the pair first. If none can be written, the pair is set to
// zero, which makes tau 0 and G 1, so it adds no non-ideality.
void TovCondNRTLLnGamma::FillPairDefault(int i, int j, int k)
{
    TOVInteractionMatrix& m = *matrix_;
    double P[8] = {0, 0, 0, 0, 0, 0, 0.3, 0.3};
    const int flags[4] = {0, 1, 0, 0};
    if (tov::WriteUnifacPairEstimate(estimator_.get(), *package_, m, structureIndex_, i, j, nullptr, 0, 4, flags, P, 3))
        return;
    tov::SetPairZero(m, i, j, k);
}

bool TovCondNRTLLnGamma::LnGamma(double* out)
{
    // The smallest of the three lengths keeps every index inside the list, the result vector and
    // the copied panes when they disagree.
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(), n_});
    double* S = package_->GetScratchBuffer(1);
    double* C = package_->GetScratchBuffer(2);
    const double* x = package_->GetComposition();
    if (n <= 0 || S == nullptr || C == nullptr || x == nullptr) return false;
    // The row stride is the count the panes were copied with, which can be larger than the n being
    // computed.
    const size_t m = static_cast<size_t>(n_);
    const double invT = package_->GetInverseTemperature(), lnT = package_->GetLnTemperature();
    const std::vector<double>&a = panes_[0], &b = panes_[1], &c = panes_[2], &alpha = panes_[3];
    for (size_t j = 0; j < static_cast<size_t>(n); ++j)
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
            if (i == j) continue;
            const size_t ji = j * m + i;
            // With a = c = 0, b = 300 and T = 300 K, tau is 1; alpha 0.3 then gives G = exp(-0.3)
            // = 0.741.
            const double t = a[ji] + b[ji] * invT + c[ji] * lnT;
            tau_[ji] = t;
            G_[ji] = std::fabs(t) > 1e-38 ? std::exp(-alpha[ji] * t) : 1.0;
        }
    tov::NrtlLnGamma(n, x, tau_.data(), G_.data(), nullptr, S, C, out);
    return true;
}

double* TovCondNRTLLnGamma::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || !RefreshStamps(kStateMask)) return out;
    LnGamma(out);
    return out;
}

double* TovCondNRTLLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || vapourPressure_ == nullptr || !RefreshStamps(kStateMask)) return out;
    const double* lnPsat = vapourPressure_->CalculateVector();
    // Writes ln gamma into out, which the loop below turns into ln phi in place.
    if (lnPsat == nullptr || !LnGamma(out)) return out;
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength()});
    const double lnP = package_->GetLnPressure();
    const double e = tov::LnPhiClampThreshold(), f = tov::LnPhiClampLimit();
    // For ln gamma 0, Psat 50 kPa and P 100 kPa, the value entering the clamp is ln 0.5 = -0.693.
    for (int i = 0; i < n; ++i) out[i] = SmoothClamp(out[i] + lnPsat[i] - lnP, e, f);
    return out;
}

void CondNRTLMixingFunction::Bind()
{
    if (bound_ != 0) return;
    Invalidate();
    bound_ = 1;
}

void CondNRTLMixingFunction::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    // Missing pairs become zero here with no UNIFAC estimate, unlike in the ln gamma class.
    if (matrix_ != nullptr && package_ != nullptr)
        tov::ForEachMissingEntry(*matrix_, package_->GetCompoundCount(),
                                 [this](int i, int j, int k) { tov::SetPairZero(*matrix_, i, j, k); });
}

// For each i, sums S = sum x_j G_ji and C = sum x_j G_ji tau_ji, together with their temperature
// derivatives, then adds x_i C/S or its derivative. The diagonal takes part with its stored
// values. Without compounds or a composition the result is 0.
double CondNRTLMixingFunction::Evaluate(double guard, bool derivative) const
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    const double* x = package_ != nullptr ? package_->GetComposition() : nullptr;
    if (n <= 0 || x == nullptr) return 0.0;
    const double T = package_->GetTemperature(), invT = 1.0 / T, lnT = std::log(T);
    // Without a matrix every parameter reads as 0, so tau and the whole sum are 0.
    const auto value = [this](int k, int i, int j) { return matrix_ != nullptr ? matrix_->GetValue(k, i, j) : 0.0; };
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        double S = 0.0, C = 0.0, dS = 0.0, dC = 0.0;
        for (int j = 0; j < n; ++j) {
            const double a = value(0, j, i), b = value(1, j, i), c = value(2, j, i), alpha = value(3, j, i);
            const double tau = a + b * invT + c * lnT;
            // Derivative of a + b/T + c ln T, which is c/T - b/T^2. Alpha does not depend on
            // temperature, so dG follows by the chain rule.
            const double dtau = c * invT - b * invT * invT;
            const double G = std::exp(-alpha * tau);
            const double dG = -alpha * dtau * G;
            S += x[j] * G;
            C += x[j] * G * tau;
            dS += x[j] * dG;
            dC += x[j] * (G * dtau + dG * tau);
        }
        // Quotient rule for C/S. The 1e-38 only matters when S is zero, where it prevents a
        // division by zero.
        sum += derivative ? x[i] * (S * dC - C * dS) / (S * S + 1e-38) : x[i] * C / (S + guard);
    }
    return sum;
}

double TovCondNRTLHE::CalculateScalar()
{
    if (!RefreshStamps(kStateMask)) return scalarResult_;
    const double T = package_ != nullptr ? package_->GetTemperature() : 0.0;
    // With x = 0.5 each, both b = 300 and all other parameters 0, the sum is 150/T and its
    // derivative -150/T^2, so the result is 8.31439 * 150, about 1247 kJ/kmol.
    scalarResult_ = -8.31439 * T * T * Evaluate(0.0, true);
    return scalarResult_;
}

double TovCondNRTLExcessVolume::CalculateScalar()
{
    if (!RefreshStamps(kStateMask)) return scalarResult_;
    // The guard is too small to alter an ordinary S, but makes an all-zero composition give 0
    // instead of 0/0.
    scalarResult_ = Evaluate(1e-38, false);
    return scalarResult_;
}

double TovCondNRTLExcessViscosity::CalculateScalar()
{
    if (!RefreshStamps(kStateMask)) return scalarResult_;
    scalarResult_ = Evaluate(0.0, false);
    return scalarResult_;
}
