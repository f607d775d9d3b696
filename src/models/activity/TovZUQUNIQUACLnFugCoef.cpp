/*
 * Fills the interaction parameters between sulfolane and a hydrocarbon from the hydrocarbon's
 * boiling point and density, and leaves other pairs to the UNIQUAC base class. FillPairDefault
 * picks the pairs the rule applies to and calls the virtual FillSulfolanePair, where the two
 * classes differ: one writes b directly, the other fits it to two dilute-solution values. Both
 * rely on sulfolane_ matching the current compound order, so it is looked up again by CAS number
 * on each refresh and fill.
 */
#include "models/activity/TovZUQUNIQUACLnFugCoef.h"

#include <cmath>

#include "compounds/ChemicalFamilies.h"
#include "models/activity/TovStandardUNIFAC.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovZUQUNIQUACLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovZUQUNIQUACVLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {
constexpr const char* kSulfolaneCas = "126-33-0";
constexpr const char* kCorrelationText = "ZUQ Generalized Hydrocarbon / Sulfolane Model";
constexpr const char* kVleText = "ZUQ Generalized Hydrocarbon / Sulfolane VLE Model";
constexpr double kHydrocarbonInSulfolaneT = 557.926;
}  // namespace

TovZUQUNIQUACLnFugCoef::TovZUQUNIQUACLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TovUNIQUACLnFugCoef(package, name)
{
    henryNeedsPositiveMix_ = true;
}

void TovZUQUNIQUACLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        tbIndex_ = package_->FindCompoundDoublePropIndex("NormalBoilingPoint");
        densityIndex_ = package_->FindCompoundDoublePropIndex("LiquidDensity@298");
        familyIndex_ = package_->GetStringConstantIndex("ChemicalFamily");
    }
    TovUNIQUACLnFugCoef::Bind();
}

void TovZUQUNIQUACLnFugCoef::Refresh()
{
    if (package_ != nullptr) sulfolane_ = package_->FindCompoundByCasn(kSulfolaneCas);
    TovUNIQUACLnFugCoef::Refresh();
}

// A boiling point of 353.24 and a density of 873 give cbrt(635.8) / 0.8739 = 9.84.
double TovZUQUNIQUACLnFugCoef::WatsonFactor(int i) const
{
    const double sg = package_->CompoundDoubleValue(i, densityIndex_) / 999.022;
    return std::cbrt(1.8 * package_->CompoundDoubleValue(i, tbIndex_)) / sg;
}

// At kw = 10, bSH = 11.362 / -1.9867 = -5.72 and bHS = 317.22 / -1.9867 = -159.7.
void TovZUQUNIQUACLnFugCoef::CorrelatedB(double kw, double& bSH, double& bHS)
{
    bSH = (28.2912 * kw - 271.55) / -1.9867;
    bHS = (248.097 * kw - 2163.75) / -1.9867;
}

void TovZUQUNIQUACLnFugCoef::InfiniteDilutionLnGamma(double kw, double& yS, double& yH)
{
    // The branches nearly meet at 11, with 4.559 from the quadratic and 4.499 from the line. At kw
    // = 10, yS is 1.014 and yH is 2.669.
    yS = kw <= 11.0 ? 2.36005 * kw * kw - 46.0164 * kw + 225.173 : 0.096796 * kw + 3.43426;
    yH = 6.26591 * kw - 0.247448 * kw * kw - 35.245;
}

bool TovZUQUNIQUACLnFugCoef::IsHydrocarbon(int i) const
{
    const std::string& family = CompoundText(familyIndex_, i);
    if (family == "OIL") return true;
    if (family.empty() || family == "Unknown") return false;
    const int index = ChemicalFamilyIndex(family);
    return index == 0 || IsHydrocarbonFamilyCode(index);
}

void TovZUQUNIQUACLnFugCoef::FillPairDefault(int i, int j, int k)
{
    // The new compound may be sulfolane.
    sulfolane_ = package_->FindCompoundByCasn(kSulfolaneCas);
    if (sulfolane_ != kNotFound && i != j) {
        const int h = i == sulfolane_ ? j : j == sulfolane_ ? i : kNotFound;
        if (h != kNotFound && IsHydrocarbon(h) && FillSulfolanePair(i, j, h)) return;
    }
    TovUNIQUACLnFugCoef::FillPairDefault(i, j, k);
}

bool TovZUQUNIQUACLnFugCoef::FillSulfolanePair(int c, int g, int h)
{
    double bSH = 0.0, bHS = 0.0;
    CorrelatedB(WatsonFactor(h), bSH, bHS);
    // c and g come in either order, so each direction of b is chosen by which of them is the
    // hydrocarbon.
    const double bCG = c == h ? bHS : bSH, bGC = c == h ? bSH : bHS;
    TOVInteractionMatrix& m = *matrix_;
    m.SetParameter(c, g, 0, 0.0, kCorrelationText);
    m.SetParameter(g, c, 0, 0.0, kCorrelationText);
    m.SetParameter(c, g, 1, bCG, kCorrelationText);
    m.SetParameter(g, c, 1, bGC, kCorrelationText);
    m.SetParameter(c, g, 2, 0.0, kCorrelationText);
    m.SetParameter(g, c, 2, 0.0, kCorrelationText);
    return true;
}

bool TovZUQUNIQUACVLnFugCoef::FillSulfolanePair(int c, int g, int h)
{
    if (estimator_ == nullptr) return false;
    double yS = 0.0, yH = 0.0;
    InfiniteDilutionLnGamma(WatsonFactor(h), yS, yH);
    const double tb = package_->CompoundDoubleValue(h, tbIndex_);
    // Each point makes one compound nearly infinitely dilute, and targets holds ln gamma of c,
    // then of g, for each point, with 0 for the nearly pure one. If c is sulfolane, the first
    // point is dilute sulfolane at tb with yS, the second dilute hydrocarbon at 557.926 K with yH.
    const double x1[2] = {0.001, 0.999};
    double T[2], targets[4];
    if (c == sulfolane_) {
        T[0] = tb, T[1] = kHydrocarbonInSulfolaneT;
        targets[0] = yS, targets[1] = 0.0, targets[2] = 0.0, targets[3] = yH;
    } else {
        T[0] = kHydrocarbonInSulfolaneT, T[1] = tb;
        targets[0] = yH, targets[1] = 0.0, targets[2] = 0.0, targets[3] = yS;
    }
    const double pure[4] = {r_[static_cast<size_t>(c)], r_[static_cast<size_t>(g)], q_[static_cast<size_t>(c)],
                            q_[static_cast<size_t>(g)]};
    double P[6] = {0, 0, 0, 0, 0, 0};
    const int flags[3] = {0, 1, 0};
    std::string report;
    TOVInteractionMatrix& m = *matrix_;
    if (!estimator_->FitPairParameters(4, pure, 2, x1, T, targets, 3, flags, P, 4, report)) {
        // A failed fit still counts as handled: returning true keeps FillPairDefault from going on
        // to the UNIQUAC default after the pair was zeroed.
        tov::SetPairZero(m, c, g, 0);
        tov::SetPairZero(m, c, g, 1);
        tov::SetPairZero(m, c, g, 2);
        return true;
    }
    for (int pane = 0; pane < 3; ++pane) {
        m.SetParameter(c, g, pane, P[2 * pane], kVleText);
        m.SetParameter(g, c, pane, P[2 * pane + 1], kVleText);
    }
    return true;
}
