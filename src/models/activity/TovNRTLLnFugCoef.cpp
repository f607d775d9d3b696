/*
 * Computes ln fugacity coefficients of an NRTL liquid from temperature-dependent pair parameters,
 * and fills in parameters for pairs that have none. Values travel from the interaction matrix to
 * the copied panes, then to tau and G, the ln gammas and finally ln phi, so an edit in the matrix
 * counts only after CopyPanes(). Both classes share ComputeLnPhi(); the base refreshes as soon as
 * it is bound or gains a compound, while the extraction variant marks itself stale and rebuilds on
 * its next evaluation.
 */
#include "models/activity/TovNRTLLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "compounds/ChemicalFamilies.h"
#include "models/activity/TovNonCondesableIdentifier.h"
#include "models/activity/TovStandardUNIFAC.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovNRTLLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRNRTLExtraction, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr const char* kHydrogenFluoride = "7664-39-3";
constexpr const char* kHfDescription = "KYR method for HF/HC LLE equilibrium - designed for alkylation processes";
constexpr unsigned kNRTLLnFugCoefStateMask = TOVProperty::kDependsOnTemperature | TOVProperty::kDependsOnPressure |
                                TOVProperty::kDependsOnComposition;

// An empty family is given code 88 in place of a look-up, and index 0 is accepted beside the
// hydrocarbon codes.
bool IsHydrocarbonNRTLLnFugCoef(const std::string& family)
{
    const int index = family.empty() ? 88 : ChemicalFamilyIndex(family);
    return index == 0 || IsHydrocarbonFamilyCode(index);
}

}  // namespace

TovNRTLLnFugCoef::TovNRTLLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : ActivityLiquidLnFugCoef(package, name)
{
}

void TovNRTLLnFugCoef::BindModel()
{
    if (package_ == nullptr) return;
    BindLiquid();
    familyIndex_ = package_->GetStringConstantIndex("ChemicalFamily");
    tcIndex_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
}

void TovNRTLLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    BindModel();
    bound_ = 1;
    Refresh();
}

// n_ must be current, as it sizes the arrays. Tau 0 and G 1 are the neutral values, exp(-alpha *
// 0) = 1, and they remain in the cells ComputeLnPhi() skips: the diagonal and pairs with a
// non-condensable.
void TovNRTLLnFugCoef::CopyPanes()
{
    tov::CopyPanes(matrix_, n_, panes_);
    ResetLiquid();
    const size_t cells = static_cast<size_t>(n_) * static_cast<size_t>(n_);
    tau_.assign(cells, 0.0);
    G_.assign(cells, 1.0);
}

int TovNRTLLnFugCoef::Invalidate()
{
    CopyPanes();
    return TOVProperty::Invalidate();
}

void TovNRTLLnFugCoef::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    FillPairDefaults();
    Refresh();
}

void TovNRTLLnFugCoef::FillPairDefaults()
{
    FillMissing([this](int i, int j, int k) { FillPairDefault(i, j, k); });
}

// Tries three sources in turn: the HF/hydrocarbon correlation, a UNIFAC estimate, then zeros. The
// HF branch writes all four panes in both directions, whatever k is.
void TovNRTLLnFugCoef::FillPairDefault(int i, int j, int k)
{
    TOVInteractionMatrix& m = *matrix_;
    const std::string casI = CompoundText(casIndex_, i), casJ = CompoundText(casIndex_, j);
    const bool hf = casI == kHydrogenFluoride || casJ == kHydrogenFluoride;
    if (hf && (IsHydrocarbonNRTLLnFugCoef(CompoundText(familyIndex_, i)) || IsHydrocarbonNRTLLnFugCoef(CompoundText(familyIndex_, j)))) {
        const int f = casI == kHydrogenFluoride ? i : j;
        const int h = f == i ? j : i;
        // w is the critical temperature of the other compound over that of HF; at w = 1 the b
        // values below are 607.56 for (h, f) and 1101.30 for (f, h).
        const double w = package_->CompoundDoubleValue(h, tcIndex_) / package_->CompoundDoubleValue(f, tcIndex_);
        for (int pane : {0, 2}) {
            m.SetParameter(i, j, pane, 0.0, kHfDescription);
            m.SetParameter(j, i, pane, 0.0, kHfDescription);
        }
        m.SetParameter(h, f, 1, 643.459 * w - 35.8991, kHfDescription);
        m.SetParameter(f, h, 1, 2828.88 * w - 1727.58, kHfDescription);
        m.SetParameter(i, j, 3, 0.2, kHfDescription);
        m.SetParameter(j, i, 3, 0.2, kHfDescription);
        return;
    }
    // Two values per pane, so the closing 0.3 pair falls on pane 3, the alpha of both directions.
    double P[8] = {0, 0, 0, 0, 0, 0, 0.3, 0.3};
    const int flags[4] = {0, 1, 0, 0};
    if (tov::WriteUnifacPairEstimate(estimator_.get(), *package_, m, structureIndex_, i, j, nullptr, 0, 4, flags, P, 3))
        return;
    tov::SetPairZero(m, i, j, k);
}

void TovNRTLLnFugCoef::ComputeLnPhi(double* out)
{
    // The smallest of the three counts keeps the indices inside the package's list, the result
    // array and the copied panes.
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(), n_});
    const double* lnf0 = standardState0_.Get(*standardState_, *package_);
    // The standard state moves the package state and puts it back: keep the
    // restored counters so that an unchanged state stays cached.
    RefreshStamps(kNRTLLnFugCoefStateMask);
    // The scratch vectors are filled only after the standard state has been evaluated. h has to
    // last until FinishLnPhi(), so S and C use other buffers.
    double* h = package_->GetScratchBuffer(0);
    double* S = package_->GetScratchBuffer(1);
    double* C = package_->GetScratchBuffer(2);
    const double* x = package_->GetComposition();
    if (lnf0 == nullptr || h == nullptr || S == nullptr || C == nullptr || x == nullptr) return;
    // The stride is n_, the size the panes were copied with, even when n is smaller: with n_ = 4,
    // cell (2, 1) is 2 * 4 + 1 = 9.
    const size_t m = static_cast<size_t>(n_);
    const uint8_t* nc = nonCondensable_.data();
    const double invT = package_->GetInverseTemperature(), lnT = package_->GetLnTemperature();
    const std::vector<double>&a = panes_[0], &b = panes_[1], &c = panes_[2], &alpha = panes_[3];
    for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
        if (nc[j] != 0) continue;
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
            if (i == j || nc[i] != 0) continue;
            const size_t ji = j * m + i;
            // With b = 300 alone at 300 K, tau is 1, and alpha = 0.3 gives G = exp(-0.3) = 0.741.
            const double t = a[ji] + b[ji] * invT + c[ji] * lnT;
            tau_[ji] = t;
            G_[ji] = std::fabs(t) > 1e-38 ? std::exp(-alpha[ji] * t) : 1.0;
        }
    }
    HenryTerms(n, x, lnf0, h);
    tov::NrtlLnGamma(n, x, tau_.data(), G_.data(), nc, S, C, out);
    FinishLnPhi(n, lnf0, h, out);
}

double* TovNRTLLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || standardState_ == nullptr) return out;
    // The count is tested first, so an empty package leaves the stamps untouched; an unchanged
    // state returns the stored vector.
    if (std::min(package_->GetCompoundCount(), n_) <= 0 || !RefreshStamps(kNRTLLnFugCoefStateMask)) return out;
    ComputeLnPhi(out);
    return out;
}

// ---------------------------------------------------------------------------

namespace {

// Shorter family lists leave null pointers at the end, which the search has to skip.
struct AcetonitrileGroup {
    const char* families[5];
    const char* word;
    double b;
};
constexpr AcetonitrileGroup kAcetonitrileGroups[] = {
    {{"DE"}, "diolefins", 268.962},
    {{"ME", "AE", "CE", "EE", "BE"}, "olefins", 410.42},
    {{"AR", "BR"}, "aromatics", 193.159},
    {{"YY"}, "alkynes", 246.732},
    {{"CA", "HA", "GA"}, "naphthenes", 552.303},
    {{"AA", "DA", "OA"}, "alkanes", 442.955},
};

// b12 is stored for (first, second) and b21 for the reverse, with one alpha for both. A negative
// alpha puts G above 1 when tau is positive: 152.966 / 300 = 0.510 with alpha -0.65767 gives G =
// 1.40.
struct BuiltInPair {
    const char* first;
    const char* second;
    double b12, b21, alpha;
};
constexpr BuiltInPair kBuiltInPairs[] = {
    {"64-19-7", "106-42-3", 152.966, 214.296, -0.65767},  {"106-42-3", "7732-18-5", 3000, 3000, 0.3},
    {"64-19-7", "110-19-0", -446.013, 501.763, 0.087852}, {"64-19-7", "7732-18-5", 197.527, 77.4563, 2.09088},
    {"64-19-7", "79-20-9", 30.7458, -0.787841, -6.08024}, {"110-19-0", "7732-18-5", 695.228, -1551.04, -3.50203},
    {"79-20-9", "7732-18-5", 427.5, 841.68, 0.385526},    {"109-60-4", "106-42-3", 153.161, 22.2307, 1.3288},
    {"109-60-4", "7732-18-5", 975.147, -274.783, -0.320891}, {"79-20-9", "109-60-4", 293.47, 31.9656, 2.254},
};
constexpr const char* kTableDescription = "KYR PTA Technical Bulletin - make sure ideal gas dimer is selected as gas phase model";

}  // namespace

bool IsAlkeneFamily(const std::string& family)
{
    if (family.empty()) return false;
    const int index = ChemicalFamilyIndex(family);
    return index == 2 || index == 8 || index == 14 || index == 19 || index == 21 || index == 41;
}

KYRNRTLExtraction::KYRNRTLExtraction(TOVPropertyPackage* package, const std::string& name)
    : TovNRTLLnFugCoef(package, name)
{
}

void KYRNRTLExtraction::Bind()
{
    if (bound_ != 0) return;
    BindModel();
    bound_ = 1;
    MarkStale();
}

// Calls the base Invalidate() by name, because this class's override would copy the panes at the
// old n_ and leave the stamps as they are.
void KYRNRTLExtraction::MarkStale()
{
    refreshed_ = false;
    TOVProperty::Invalidate();
}

int KYRNRTLExtraction::Invalidate()
{
    // The stamps stay: the package resets its counters after parameter edits.
    CopyPanes();
    return kInvalidStamp;
}

// The order sets precedence: the group estimates fill only undefined pairs, the built-in table
// overwrites them, and the defaults go to what is still missing.
void KYRNRTLExtraction::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    if (matrix_ != nullptr && package_ != nullptr) {
        AcetonitrileEstimates();
        BuiltInPairs();
        FillPairDefaults();
    }
    MarkStale();
}

void KYRNRTLExtraction::OnCompoundDeleted(int) { MarkStale(); }
void KYRNRTLExtraction::OnCompoundsExchanged(int, int) { MarkStale(); }
void KYRNRTLExtraction::OnCompoundMoved(int, int) { MarkStale(); }

void KYRNRTLExtraction::AcetonitrileEstimates()
{
    TOVInteractionMatrix& m = *matrix_;
    const int n = package_->GetCompoundCount();
    int a = -1;
    for (int i = 0; i < n && a < 0; ++i)
        if (CompoundText(casIndex_, i) == "75-05-8") a = i;
    if (a < 0 || m.GetMatrixCount() <= 1) return;
    for (int i = 0; i < n; ++i) {
        if (i == a || a >= m.GetCompoundCount() || i >= m.GetCompoundCount()) continue;
        // Pane 1 of (a, i) alone decides: a value already there is kept, and the other panes with
        // it.
        if (m.GetValue(1, a, i) != kUndefinedValue) continue;
        const std::string family = CompoundText(familyIndex_, i);
        for (const AcetonitrileGroup& g : kAcetonitrileGroups) {
            bool match = false;
            for (const char* code : g.families) match = match || (code != nullptr && family == code);
            if (!match) continue;
            const std::string description = std::string("Halvorn Group Estimation Method for acetonitrile / ") + g.word;
            // The same four values serve both directions; for aromatics at 300 K, tau = 193.159 /
            // 300 = 0.644 and G = exp(-0.3 * 0.644) = 0.824.
            const double values[4] = {0.0, g.b, 0.0, 0.3};
            for (int pane = 0; pane < 4; ++pane) {
                m.SetParameter(a, i, pane, values[pane], description);
                m.SetParameter(i, a, pane, values[pane], description);
            }
            break;
        }
    }
}

// Runs again at each added compound and writes without looking at present values, so an edited
// parameter of a listed pair returns to the table value.
void KYRNRTLExtraction::BuiltInPairs()
{
    TOVInteractionMatrix& m = *matrix_;
    const int n = package_->GetCompoundCount();
    for (const BuiltInPair& row : kBuiltInPairs)
        for (int p = 0; p < n; ++p) {
            if (CompoundText(casIndex_, p) != row.first) continue;
            for (int q = 0; q < n; ++q) {
                if (CompoundText(casIndex_, q) != row.second) continue;
                for (int pane : {0, 2}) {
                    m.SetParameter(p, q, pane, 0.0, kTableDescription);
                    m.SetParameter(q, p, pane, 0.0, kTableDescription);
                }
                m.SetParameter(p, q, 1, row.b12, kTableDescription);
                m.SetParameter(q, p, 1, row.b21, kTableDescription);
                m.SetParameter(p, q, 3, row.alpha, kTableDescription);
                m.SetParameter(q, p, 3, row.alpha, kTableDescription);
            }
        }
}

double* KYRNRTLExtraction::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || standardState_ == nullptr) return out;
    // The flags come first because their count sets n_, which CopyPanes() needs. The rebuild
    // stands before the stamp test, so that a recalculation never starts from the panes of an
    // earlier compound list.
    if (!refreshed_) {
        tov::FillNonCondensableFlags(*package_, casIndex_, nonCondensable_);
        n_ = static_cast<int>(nonCondensable_.size());
        CopyPanes();
        refreshed_ = true;
    }
    if (std::min(package_->GetCompoundCount(), n_) <= 0 || !RefreshStamps(kNRTLLnFugCoefStateMask)) return out;
    ComputeLnPhi(out);
    return out;
}
