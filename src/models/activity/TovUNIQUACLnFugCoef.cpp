/*
 * Evaluates a UNIQUAC liquid from local copies of the compound constants and matrix panes, so that
 * the inner loops need no package look-ups. Refresh reloads the constants after a list change, and
 * Invalidate reloads the panes and discards the tau table. CalculateVector first refuses a liquid
 * whose constants are missing, then obtains ln f0, ln gamma and the Henry terms and lets
 * FinishLnPhi join them. The tau table is rebuilt only when the temperature differs from the one
 * it was made for.
 */
#include "models/activity/TovUNIQUACLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "models/activity/TovStandardUNIFAC.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovUNIQUACLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

void FillUniquacPairDefault(TovStandardUNIFAC* estimator, const TOVPropertyPackage& package,
                            TOVInteractionMatrix& matrix, int structureIndex, const double* r, const double* q,
                            int i, int j, int k)
{
    if (i != j) {
        // The estimate takes these by position: both r values first, then both q values, each in
        // the order i, j.
        const double pure[4] = {r[i], r[j], q[i], q[j]};
        double P[6] = {0, 0, 0, 0, 0, 0};
        const int flags[3] = {0, 1, 0};
        if (tov::WriteUnifacPairEstimate(estimator, package, matrix, structureIndex, i, j, pure, 4, 3, flags, P, 4))
            return;
    }
    // Reached for the diagonal and whenever no estimate was written. With a, b and c all 0, tau is
    // exp(0) = 1, so the pair has no energetic interaction.
    tov::SetPairZero(matrix, i, j, k);
}

TovUNIQUACLnFugCoef::TovUNIQUACLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : ActivityLiquidLnFugCoef(package, name)
{
}

void TovUNIQUACLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        BindLiquid();
        rIndex_ = package_->FindCompoundDoublePropIndex("UNIQUACR");
        qIndex_ = package_->FindCompoundDoublePropIndex("UNIQUACQ");
        lIndex_ = package_->FindCompoundDoublePropIndex("UNIQUACL");
        nameIndex_ = package_->GetStringConstantIndex("Name");
    }
    bound_ = 1;
    // Refresh reads the constants through the row indices found above, so it cannot run earlier.
    Refresh();
}

void TovUNIQUACLnFugCoef::Refresh()
{
    if (package_ == nullptr) return;
    const int n = CompoundCount();
    r_.assign(static_cast<size_t>(n), 0.0);
    q_.assign(static_cast<size_t>(n), 0.0);
    l_.assign(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) {
        r_[static_cast<size_t>(i)] = package_->CompoundDoubleValue(i, rIndex_);
        q_[static_cast<size_t>(i)] = package_->CompoundDoubleValue(i, qIndex_);
        l_[static_cast<size_t>(i)] = package_->CompoundDoubleValue(i, lIndex_);
    }
    // The base part runs last, so that anything it recomputes finds r_, q_ and l_ already matching
    // the new list.
    ActivityLiquidLnFugCoef::Refresh();
}

int TovUNIQUACLnFugCoef::Invalidate()
{
    tov::CopyPanes(matrix_, n_, panes_);
    ResetLiquid();
    tau_.assign(static_cast<size_t>(n_) * static_cast<size_t>(n_), 1.0);
    // No real temperature equals this value, so the next evaluation rebuilds tau_. Otherwise
    // edited parameters would have no effect while the temperature stayed the same.
    tauTemperature_ = -12321.0;
    return TOVProperty::Invalidate();
}

// Leaves out l because the pair fits take only r and q; the later Refresh reloads all three.
void TovUNIQUACLnFugCoef::ReadSizeParameters()
{
    const int n = CompoundCount();
    r_.resize(static_cast<size_t>(n));
    q_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        r_[static_cast<size_t>(i)] = package_->CompoundDoubleValue(i, rIndex_);
        q_[static_cast<size_t>(i)] = package_->CompoundDoubleValue(i, qIndex_);
    }
}

void TovUNIQUACLnFugCoef::FillPairDefault(int i, int j, int k)
{
    FillUniquacPairDefault(estimator_.get(), *package_, *matrix_, structureIndex_, r_.data(), q_.data(), i, j, k);
}

// The order matters: the matrix grows first, then r and q are read for the longer list because the
// fits index them by the new compound, then the gaps are filled, and Refresh finally picks up the
// completed matrix.
void TovUNIQUACLnFugCoef::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    if (package_ != nullptr) {
        ReadSizeParameters();
        FillMissing([this](int i, int j, int k) { FillPairDefault(i, j, k); });
    }
    Refresh();
}

void TovUNIQUACLnFugCoef::UpdateTemperatureTerms()
{
    const double T = package_->GetTemperature();
    if (T == tauTemperature_) return;
    const size_t m = static_cast<size_t>(n_);
    const double invT = package_->GetInverseTemperature(), lnT = package_->GetLnTemperature();
    const std::vector<double>&a = panes_[0], &b = panes_[1], &c = panes_[2];
    const uint8_t* nc = nonCondensable_.data();
    for (size_t j = 0; j < m; ++j)
        for (size_t i = 0; i < m; ++i) {
            // Row j, column i: with three compounds, j = 2 and i = 1 give entry 7. The panes share
            // this layout, so one index serves all of them.
            const size_t ji = j * m + i;
            // Pairs with a light gas stay at 1, whatever the matrix holds for them. Example: a =
            // 0, b = -300 K, c = 0 at 300 K gives exp(-1) = 0.368.
            tau_[ji] = i == j || nc[i] != 0 || nc[j] != 0 ? 1.0 : BoundedExp(a[ji] + b[ji] * invT + c[ji] * lnT);
        }
    tauTemperature_ = T;
}

bool TovUNIQUACLnFugCoef::ComputeLnGamma(int n, const double* x, double* out)
{
    // Buffers 1 to 3 are used because CalculateVector keeps its Henry terms in buffer 0.
    double* theta = package_->GetScratchBuffer(1);
    double* Phi = package_->GetScratchBuffer(2);
    double* S = package_->GetScratchBuffer(3);
    if (theta == nullptr || Phi == nullptr || S == nullptr) return false;
    UpdateTemperatureTerms();
    return tov::UniquacLnGamma(n, x, r_.data(), q_.data(), l_.data(), tau_.data(), nonCondensable_.data(), theta,
                               Phi, S, out);
}

double* TovUNIQUACLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    // Checked before the cache, so that every evaluation of such a liquid
    // tells the package why it has no value.
    const double* xNow = package_ != nullptr ? package_->GetComposition() : nullptr;
    // The constants are tested only while n_ agrees with the current list, since the local arrays
    // are indexed up to n_.
    if (out != nullptr && xNow != nullptr && n_ == std::min(package_->GetCompoundCount(), GetCompoundArrayLength()) &&
        tov::RefuseUniquacWithoutConstants(*package_, Name(), nameIndex_, n_, xNow, r_.data(), q_.data(), l_.data(),
                                           out)) {
        // The qualified call drops just the cached result; this class's own Invalidate would also
        // copy the panes and reset tau_.
        TOVProperty::Invalidate();  // the filled vector is no cached result
        return out;
    }
    const double* lnf0 = nullptr;
    const int n = BeginLnPhi(kDependsOnState, lnf0);
    double* h = n > 0 ? package_->GetScratchBuffer(0) : nullptr;
    // A count other than n_ means the local arrays belong to another list length, so the model is
    // not evaluated.
    if (h == nullptr || n != n_) return out;
    const double* x = package_->GetComposition();
    if (!ComputeLnGamma(n, x, out)) {
        std::fill(out, out + n, -12321.0);
        return out;
    }
    if (henryNeedsPositiveMix_) {
        HenryTerms(n, x, lnf0, h);
    } else {
        // The mixed ln H whenever a condensable compound is present.
        const uint8_t* nc = nonCondensable_.data();
        const double T = package_->GetTemperature(), lnT = package_->GetLnTemperature();
        double s = 0.0;
        for (int j = 0; j < n; ++j)
            if (nc[j] == 0) s += x[j];
        // ln f0 is subtracted because it is added again when the parts are joined, which leaves
        // the mixed ln H. Example: ln H = 14 and ln f0 = 12 give h = 2. With no condensable
        // compound, s is 0 and h stays 0.
        for (int k = 0; k < n; ++k)
            h[k] = nc[k] != 0 && s > 1e-38 ? henry_.Mixed(k, x, nc, s, T, lnT) - lnf0[k] : 0.0;
    }
    FinishLnPhi(n, lnf0, h, out);
    // An absent compound without its constants weighs nothing in the sums,
    // but has no ln gamma of its own.
    for (int i = 0; i < n; ++i) {
        const size_t s = static_cast<size_t>(i);
        if (r_[s] == kUndefinedValue || q_[s] == kUndefinedValue || l_[s] == kUndefinedValue)
            out[i] = kUndefinedValue;
    }
    return out;
}
