/*
 * Computes ln gamma for a family of Margules and van Laar liquids and, except in
 * TovCondMargules4LnGamma, turns it into ln phi with Henry terms for the light gases. Invalidate
 * copies the interaction matrix into panes_; at a new state UpdateA combines the first three panes
 * into A_, and the virtual ComputeLnGamma reads A_ and, in the four-parameter forms, pane 3. The
 * row length of A_ is n_, so the object must be refreshed when the compound list changes. Gaps in
 * the matrix are filled through the virtual FillPairDefault, mainly from a UNIFAC fit.
 */
#include "models/activity/TovMargulesLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "compounds/ChemicalFamilies.h"
#include "models/activity/TovStandardUNIFAC.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovMargulesLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovMargules4LnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovvanLaarLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovCondMargules4LnGamma, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Compared as whole text with the compound's UNIFAC structure, so a string that differs in any
// group or space is not taken for water.
constexpr const char* kWaterStructure = "1 17";
constexpr const char* kHydrogenSulfide = "7783-06-4";
constexpr const char* kSulfurSpecies[] = {"7704-34-9", "23550450", "12597034", "19269853",
                                          "12597103",  "13798237", "21459041", "10544500"};

// An empty family is judged as code 88 without a lookup, and index 0 counts as a hydrocarbon
// whatever IsHydrocarbonFamilyCode would say.
bool IsHydrocarbon(const std::string& family)
{
    const int index = family.empty() ? 88 : ChemicalFamilyIndex(family);
    return index == 0 || IsHydrocarbonFamilyCode(index);
}

}  // namespace

TovMargulesLnFugCoef::TovMargulesLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TovMargulesLnFugCoef(package, name, 3)
{
}

// The pane count fixes the size of panes_ for good. The four-parameter classes read panes_[3]
// without a check, so they must come through here with 4.
TovMargulesLnFugCoef::TovMargulesLnFugCoef(TOVPropertyPackage* package, const std::string& name, int panes)
    : ActivityLiquidLnFugCoef(package, name), panes_(static_cast<size_t>(panes))
{
}

TovMargules4LnFugCoef::TovMargules4LnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TovMargulesLnFugCoef(package, name, 4)
{
}

TovvanLaarLnFugCoef::TovvanLaarLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TovMargules4LnFugCoef(package, name)
{
}

TovCondMargules4LnGamma::TovCondMargules4LnGamma(TOVPropertyPackage* package, const std::string& name)
    : TovMargules4LnFugCoef(package, name)
{
}

void TovMargulesLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        BindLiquid();
        familyIndex_ = package_->GetStringConstantIndex("ChemicalFamily");
    }
    bound_ = 1;
    Refresh();
}

// ComputeLnGamma works on the copies in panes_, not on the matrix, so an edited matrix cell
// reaches the results only after this has run. n_ has to be current beforehand, because it sizes
// A_.
int TovMargulesLnFugCoef::Invalidate()
{
    tov::CopyPanes(matrix_, n_, panes_);
    ResetLiquid();
    A_.assign(static_cast<size_t>(n_) * static_cast<size_t>(n_), 0.0);
    return TOVProperty::Invalidate();
}

// The lambda calls the virtual FillPairDefault, so each liquid class fills gaps by its own rule.
// Refresh comes after the fill; in TovCondMargules4LnGamma it ends in Invalidate, which then
// copies the new defaults into panes_.
void TovMargulesLnFugCoef::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    FillMissing([this](int i, int j, int k) { FillPairDefault(i, j, k); });
    Refresh();
}

// Form 0 is asked for by the Margules liquids and form 1 by van Laar. On failure the pair is
// zeroed here for pane k, so callers need not do it again.
bool TovMargulesLnFugCoef::FillFromUnifac(int i, int j, int k, int form)
{
    double P[6] = {0, 0, 0, 0, 0, 0};
    const int flags[3] = {1, 0, 0};
    if (tov::WriteUnifacPairEstimate(estimator_.get(), *package_, *matrix_, structureIndex_, i, j, nullptr, 0, 3, flags,
                                     P, form))
        return true;
    tov::SetPairZero(*matrix_, i, j, k);
    return false;
}

// Without an estimator the pair becomes zero before the water rule is reached, so the fixed water
// values depend on an estimator being there. Where the rule applies, it is written over the UNIFAC
// result.
void TovMargulesLnFugCoef::FillPairDefault(int i, int j, int k)
{
    if (estimator_ == nullptr || i == j) {
        tov::SetPairZero(*matrix_, i, j, k);
        return;
    }
    const bool estimated = FillFromUnifac(i, j, k, 0);
    if (!waterRule_) return;
    const bool waterI = CompoundText(structureIndex_, i) == kWaterStructure;
    if (!waterI && CompoundText(structureIndex_, j) != kWaterStructure) return;
    // w is the water index whichever side it came from: with water at i = 3 and a fatty acid at j
    // = 1, cell (3, 1) gets 0.4 and cell (1, 3) gets 8.2.
    const int w = waterI ? i : j, p = waterI ? j : i;
    const std::string family = CompoundText(familyIndex_, p);
    double wp = 0.0, pw = 0.0;
    std::string description = estimated ? matrix_->GetParameterSource(i, j) : tov::kZeroByDefault;
    if (family == "AC" || family == "OC") {
        wp = 0.4, pw = 8.2, description = "KYR default for Fatty Acids";
    } else if (IsHydrocarbon(family)) {
        wp = 2.7, pw = 6.6, description = "KYR default for undefined Hydrocarbons";
    }
    TOVInteractionMatrix& m = *matrix_;
    m.SetParameter(w, p, 0, wp, description);
    m.SetParameter(p, w, 0, pw, description);
    for (int pane : {1, 2}) {
        m.SetParameter(w, p, pane, 0.0, description);
        m.SetParameter(p, w, pane, 0.0, description);
    }
}

void TovMargules4LnFugCoef::FillFourParameterPair(int i, int j, int k, int form)
{
    if (estimator_ == nullptr || i == j || !FillFromUnifac(i, j, k, form)) {
        // FillFromUnifac has already zeroed the pair if its fit failed, so only the cases in which
        // it was not called are left to zero.
        if (estimator_ == nullptr || i == j) tov::SetPairZero(*matrix_, i, j, k);
        return;
    }
    const std::string description = matrix_->GetParameterSource(i, j);
    matrix_->SetParameter(i, j, 3, 0.0, description);
    matrix_->SetParameter(j, i, 3, 0.0, description);
}

void TovMargules4LnFugCoef::FillPairDefault(int i, int j, int k) { FillFourParameterPair(i, j, k, 0); }
void TovvanLaarLnFugCoef::FillPairDefault(int i, int j, int k) { FillFourParameterPair(i, j, k, 1); }

// The stride is n_ even when n is smaller, as in panes_. With a = 1, b = 300 K and c = 0, A is 2
// at 300 K. This must run before ComputeLnGamma, which takes A_ as it finds it.
void TovMargulesLnFugCoef::UpdateA(int n)
{
    const size_t m = static_cast<size_t>(n_);
    const double invT = package_->GetInverseTemperature(), lnT = package_->GetLnTemperature();
    const std::vector<double>&a = panes_[0], &b = panes_[1], &c = panes_[2];
    for (size_t i = 0; i < static_cast<size_t>(n); ++i)
        for (size_t j = 0; j < static_cast<size_t>(n); ++j) A_[i * m + j] = a[i * m + j] + b[i * m + j] * invT + c[i * m + j] * lnT;
}

void TovMargulesLnFugCoef::ComputeLnGamma(int n, const double* x, double* S1, double* S2, double*, double* out)
{
    const size_t m = static_cast<size_t>(n_);
    const uint8_t* nc = nonCondensable_.data();
    for (int i = 0; i < n; ++i) {
        double s1 = 0.0, s2 = 0.0;
        if (nc[i] == 0)
            for (int j = 0; j < n; ++j) {
                if (nc[j] != 0) continue;
                s1 += A_[static_cast<size_t>(i) * m + static_cast<size_t>(j)] * x[j];
                s2 += A_[static_cast<size_t>(j) * m + static_cast<size_t>(i)] * x[j];
            }
        S1[i] = s1, S2[i] = s2;
        out[i] = nc[i] == 0 && (x[i] > 1e-38 || !skipTraceCompounds_) ? (1.0 - x[i]) * (s1 + 2.0 * x[i] * (s2 - s1)) : 0.0;
    }
}

namespace {

// S1_i = sum A_ij x_j, S2_i = sum A_ji x_j, S3_i = sum D_ij x_j over the
// compounds not skipped (skip may be null).
void FourSuffixSums(int n, size_t m, const double* x, const double* A, const double* D, const uint8_t* skip, int i,
                    double& s1, double& s2, double& s3)
{
    s1 = s2 = s3 = 0.0;
    const size_t si = static_cast<size_t>(i);
    for (int j = 0; j < n; ++j) {
        if (skip != nullptr && skip[j] != 0) continue;
        const size_t sj = static_cast<size_t>(j);
        s1 += A[si * m + sj] * x[j];
        s2 += A[sj * m + si] * x[j];
        s3 += D[si * m + sj] * x[j];
    }
}

double FourSuffixLnGamma(double xi, double s1, double s2, double s3)
{
    // For a pure compound the division is skipped and the factor (1 - xi)^2 below makes the result
    // 0. With xi = 0.25 and sums 0.75, 1.5 and 0.3, the scaled sums are 1, 2 and 0.4 and v =
    // 0.5625 * 1.375 = 0.773.
    if (std::fabs(1.0 - xi) > 1e-38) {
        const double d = 1.0 / (1.0 - xi);
        s1 *= d, s2 *= d, s3 *= d;
    }
    const double v = (1.0 - xi) * (1.0 - xi) * (s1 + 2.0 * xi * (s2 - s1 - s3) + 3.0 * xi * xi * s3);
    // Only the upper side is limited; large negative values pass unchanged.
    return v >= kLnGammaCap ? kLnGammaCap : v;
}

}  // namespace

// Trace compounds get a value here whatever skipTraceCompounds_ says, and the work vectors are
// neither read nor written.
void TovMargules4LnFugCoef::ComputeLnGamma(int n, const double* x, double*, double*, double*, double* out)
{
    const size_t m = static_cast<size_t>(n_);
    const uint8_t* nc = nonCondensable_.data();
    for (int i = 0; i < n; ++i) {
        if (nc[i] != 0) {
            out[i] = 0.0;
            continue;
        }
        double s1, s2, s3;
        FourSuffixSums(n, m, x, A_.data(), panes_[3].data(), nc, i, s1, s2, s3);
        out[i] = FourSuffixLnGamma(x[i], s1, s2, s3);
    }
}

void TovvanLaarLnFugCoef::ComputeLnGamma(int n, const double* x, double*, double*, double*, double* out)
{
    const size_t m = static_cast<size_t>(n_);
    const uint8_t* nc = nonCondensable_.data();
    for (int i = 0; i < n; ++i) {
        out[i] = 0.0;
        if (nc[i] != 0) continue;
        double s1, s2, s3;
        FourSuffixSums(n, m, x, A_.data(), panes_[3].data(), nc, i, s1, s2, s3);
        const double xi = x[i];
        const double mix = (1.0 - xi) * std::fabs(s2) + std::fabs(s1) * xi;
        // z = 1 is the pure-compound case and makes the factor (1 - z)^2 zero, so v is 0 without a
        // division by (1 - xi).
        double z = 1.0;
        if (std::fabs(1.0 - xi) > 1e-38 && mix > 1e-38) {
            // z is taken from the sums before scaling, since the common factor cancels in the
            // ratio. With xi = 0.25, s1 = 0.75, s2 = 1.5 and s3 = 0, z = 0.1875 / 1.3125 = 1/7, s1
            // becomes 1 and ln gamma is (6/7)^2 = 0.735.
            z = std::fabs(s1) * xi / mix;
            const double d = 1.0 / (1.0 - xi);
            s1 *= d, s2 *= d, s3 *= d;
        }
        const double product = s1 * s2;
        if (std::fabs(product) <= 1e-38) continue;
        // Sums of opposite sign turn the first part of the bracket into 1 - 4z; with equal signs
        // it stays 1.
        const double sign = product > 0.0 ? 1.0 : -1.0;
        const double v = s1 * (1.0 - z) * (1.0 - z) * (1.0 + 2.0 * z * (sign - 1.0) + s3 * (z * z - 2.0 / 3.0 * z));
        out[i] = v >= kLnGammaCap ? kLnGammaCap : v;
    }
}

// h stays in scratch buffer 0 after the return and is read by the caller's last step, so nothing
// in between may reuse that buffer. A return of 0 tells the caller to leave out as it is.
int TovMargulesLnFugCoef::MargulesLnGamma(double* out, const double*& lnf0, const double*& x, double*& h)
{
    const int n = BeginLnPhi(kDependsOnState, lnf0);
    if (n <= 0) return 0;
    h = package_->GetScratchBuffer(0);
    double* S1 = package_->GetScratchBuffer(1);
    double* S2 = package_->GetScratchBuffer(2);
    double* S3 = package_->GetScratchBuffer(3);
    x = package_->GetComposition();
    if (h == nullptr || S1 == nullptr || S2 == nullptr || S3 == nullptr) return 0;
    HenryTerms(n, x, lnf0, h);
    UpdateA(n);
    ComputeLnGamma(n, x, S1, S2, S3, out);
    return n;
}

double* TovMargulesLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    const double *lnf0 = nullptr, *x = nullptr;
    double* h = nullptr;
    const int n = MargulesLnGamma(out, lnf0, x, h);
    if (n > 0) FinishLnPhi(n, lnf0, h, out);
    return out;
}

// ---------------------------------------------------------------------------

double TovCondMargules4LnGamma::HydrogenSulfideSulfurA(double T)
{
    // The limits keep the sixth-degree polynomial inside its range: 300 K gives the same value as
    // 373.15 K.
    const double t = std::clamp(T, 373.15, 723.15);
    return -2131.41 + t * (25.1804 + t * (-0.121997 + t * (0.000311132 + t * (-4.41482e-7 + t * (3.30914e-10 +
                                                                                              t * -1.02472e-13)))));
}

// BindLiquid is not called, so familyIndex_ stays unset; the four-parameter FillPairDefault does
// not need it. structureIndex_ and estimator_ are what FillFromUnifac uses.
void TovCondMargules4LnGamma::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        casIndex_ = package_->GetStringConstantIndex("CASN");
        estimator_ = tov::CreatePairEstimator(*package_);
        structureIndex_ = package_->GetStringConstantIndex("UNIFACStructure");
    }
    bound_ = 1;
    Refresh();
}

// n_ is set before Invalidate, which sizes A_ and copies the panes by it. The H2S and sulfur
// positions are searched again on each call because they shift with the compound list.
void TovCondMargules4LnGamma::Refresh()
{
    if (package_ == nullptr) return;
    n_ = CompoundCount();
    // Every compound counts as condensable here.
    nonCondensable_.assign(static_cast<size_t>(n_), 0);
    h2s_ = kNotFound;
    sulfur_.clear();
    for (int i = 0; i < n_; ++i) {
        const std::string cas = CompoundText(casIndex_, i);
        if (cas == kHydrogenSulfide) h2s_ = i;
        for (const char* s : kSulfurSpecies)
            if (cas == s) sulfur_.push_back(i);
    }
    Invalidate();
}

double* TovCondMargules4LnGamma::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(), n_});
    // A count that differs from n_ means A_ and the panes do not fit the package, so the stored
    // values are returned until Refresh has run.
    if (n <= 0 || n != n_ || !RefreshStamps(kDependsOnState)) return out;
    const double* x = package_->GetComposition();
    if (x == nullptr) return out;
    UpdateA(n);
    const size_t m = static_cast<size_t>(n_);
    // This has to follow UpdateA, which would overwrite the cells again. Both directions get the
    // same value, and neither the matrix nor panes_ is changed.
    if (h2s_ != kNotFound) {
        const double g = HydrogenSulfideSulfurA(package_->GetTemperature());
        const size_t h = static_cast<size_t>(h2s_);
        for (int s : sulfur_) {
            A_[h * m + static_cast<size_t>(s)] = g;
            A_[static_cast<size_t>(s) * m + h] = g;
        }
    }
    for (int i = 0; i < n; ++i) {
        double s1, s2, s3;
        FourSuffixSums(n, m, x, A_.data(), panes_[3].data(), nullptr, i, s1, s2, s3);
        out[i] = FourSuffixLnGamma(x[i], s1, s2, s3);
    }
    return out;
}
