/*
 * Supplies the shared base of the K-value models and the Chao-Seader and Grayson-Streed ln phi,
 * with activity coefficients, ln f and standard-state ln f beside them. The base caches the
 * positions of water, hydrogen, methane and hydrogen sulfide and renews them when compounds
 * change. In an evaluation BeginKValue checks the inputs, ApplyFreeWater writes water and may
 * finish the whole vector, and the model fills in the rest. KValueLnFug adds composition and
 * pressure to ln phi; KValueLnStdStateFug evaluates a ln f property at pure compositions,
 * borrowing the package's composition and putting it back.
 */
#include "models/activity/KYRKValueLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "models/ModelConstants.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRChaoSeaderLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGraysonStreedLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRChaoSeaderLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGraysonStreedLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBK10LnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRMaxwellBonellLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRYarrantonLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRChaoSeaderLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGraysonStreedLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBK10LnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRMaxwellBonellLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRYarrantonLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRChaoSeaderLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGraysonStreedLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBK10LnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRMaxwellBonellLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRYarrantonLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// The published Chao-Seader and Grayson-Streed sets: simple fluid, methane, hydrogen.
const KYRChaoSeaderLnFugCoef::CoefficientSet kChaoSeader[3] = {
    {5.75748, -3.01761, -4.985, 2.02299, 0, 0.08427, 0.26667, -0.31138, -0.02655, 0.02883},
    {2.4384, -2.2455, -0.34084, 0.00212, -0.00223, 0.10486, -0.03691, 0, 0, 0},
    {1.96718, 1.02972, -0.054009, 0.0005288, 0, 0.008585, 0, 0, 0, 0},
};
// Columns as CalculateVector reads them: 0 to 4 are the terms without Pr, 5 to 7 are multiplied by
// Pr, 8 and 9 by Pr squared. The row order is fixed too, since sets_[1] is picked for methane and
// sets_[2] for hydrogen.
const KYRChaoSeaderLnFugCoef::CoefficientSet kGraysonStreed[3] = {
    {2.05135, -2.10899, 0, -0.19396, 0.02282, 0.08852, 0, -0.00872, -0.00353, 0.00203},
    {1.36822, -1.54831, 0, 0.02889, -0.01076, 0.10486, -0.02529, 0, 0, 0},
    {1.50709, 2.74283, -0.0211, 0.00011, 0, 0.008585, 0, 0, 0, 0},
};
// A10..A14 of log10 nu(1), common to every set.
constexpr double kAcentric[5] = {-4.23893, 8.65808, -1.2206, -3.15224, -0.025};

constexpr const char* kWaterCas = "7732-18-5";
constexpr const char* kHydrogenCas = "1333-74-0";
constexpr const char* kMethaneCas = "74-82-8";
constexpr const char* kHydrogenSulfideCas = "7783-06-4";

}  // namespace

// Belongs at the end of a derived Bind: it finishes with the virtual Refresh, so an override runs
// from here and can count on casIndex_ being set.
void KValueLnFugCoef::BindKValue()
{
    if (package_ == nullptr) return;
    casIndex_ = package_->GetStringConstantIndex("CASN");
    vapourPressure_ = package_->GetStdProperty(kStdLnVaporPressure);
    if (vapourPressure_ != nullptr) vapourPressure_->SetActive(0);
    primaryCapability_ = 0;
    Refresh();
}

// Positions are cached, so adding, deleting, exchanging or moving a compound comes back here. An
// override should call this first if it reads water_ or the other positions.
void KValueLnFugCoef::Refresh()
{
    Invalidate();
    if (package_ == nullptr) return;
    water_ = package_->FindCompoundByCasn(kWaterCas);
    hydrogen_ = package_->FindCompoundByCasn(kHydrogenCas);
    methane_ = package_->FindCompoundByCasn(kMethaneCas);
    hydrogenSulfide_ = package_->FindCompoundByCasn(kHydrogenSulfideCas);
}

void KValueLnFugCoef::OnCompoundAdded(int) { Refresh(); }
void KValueLnFugCoef::OnCompoundDeleted(int) { Refresh(); }
void KValueLnFugCoef::OnCompoundsExchanged(int, int) { Refresh(); }
void KValueLnFugCoef::OnCompoundMoved(int, int) { Refresh(); }

// Returns the number of entries to compute, the smaller of the compound count and the array
// length, or 0 when an input is missing. A caller that passes lnPsat also gets 0 when the vapour
// pressures are unavailable; x may already be set in that case, so the count is what to test.
int KValueLnFugCoef::BeginKValue(const double*& x, const double** lnPsat)
{
    x = nullptr;
    if (values_ == nullptr || package_ == nullptr) return 0;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    x = package_->GetComposition();
    if (lnPsat != nullptr) {
        *lnPsat = vapourPressure_ != nullptr ? vapourPressure_->CalculateVector() : nullptr;
        if (*lnPsat == nullptr) return 0;
    }
    return n > 0 && x != nullptr ? n : 0;
}

bool KValueLnFugCoef::IsVapour() const { return package_->GetPhaseType() == 0; }

double KValueLnFugCoef::Clamp(double v) const { return SmoothClamp(v, tov::LnPhiClampThreshold(), tov::LnPhiClampLimit()); }

// Writes water's own entry and returns true when water's share is above 0.9, in which case the
// other entries are filled as well and the caller must stop. On false the caller computes the
// other entries and leaves water's alone. lnPsatWater must be in the same pressure unit as the
// package pressure.
bool KValueLnFugCoef::ApplyFreeWater(const double* x, double lnPsatWater, double* out) const
{
    const int n = package_->GetCompoundCount();
    if (water_ == kNotFound || water_ >= n) return false;
    const double xw = x[water_], P = package_->GetPressure(), lnP = package_->GetLnPressure();
    const bool rich = xw > 0.9;
    // The 0.999 test lets practically pure water count as saturated even below its vapour
    // pressure, where the first comparison fails.
    const bool saturated = std::exp(lnPsatWater) < P * xw || xw > 0.999;
    double v = 0.0;
    // A vapour keeps 0. Rich and saturated liquid water gets ln(Psat/P); otherwise the temperature
    // term is subtracted too. At 300 K that term is 5.7208 - 12.8577 = -7.137, which raises ln phi
    // by 7.137, a phi about 1257 times larger.
    if (!IsVapour())
        v = rich && saturated ? lnPsatWater - lnP
                              : lnPsatWater - (5.7208 - 3857.3 / package_->GetTemperature()) - lnP;
    out[water_] = Clamp(v);
    // The other compounds get one fixed value in place of a model result, whichever phase is being
    // evaluated.
    if (rich)
        for (int i = 0; i < n; ++i)
            if (i != water_) out[i] = kFreeWaterOthersLnPhi;
    return rich;
}

// ---------------------------------------------------------------------------

KYRChaoSeaderLnFugCoef::KYRChaoSeaderLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : KYRChaoSeaderLnFugCoef(package, name, kChaoSeader)
{
}

// The pointer is stored and the sets are not copied, so they must outlive the object; the two
// tables handed in here are file-level constants.
KYRChaoSeaderLnFugCoef::KYRChaoSeaderLnFugCoef(TOVPropertyPackage* package, const std::string& name,
                                               const CoefficientSet* sets)
    : KValueLnFugCoef(package, name), sets_(sets)
{
}

KYRGraysonStreedLnFugCoef::KYRGraysonStreedLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : KYRChaoSeaderLnFugCoef(package, name, kGraysonStreed)
{
}

void KYRChaoSeaderLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "CriticalPressure", "AcentricFactor"});
    if (package_ != nullptr) {
        tcIndex_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
        pcIndex_ = package_->FindCompoundDoublePropIndex("CriticalPressure");
        omegaIndex_ = package_->FindCompoundDoublePropIndex("AcentricFactor");
        // Both sources may be absent: the evaluation then takes 0 for the vapour ln phi and for
        // the liquid ln gamma.
        rk_ = package_->GetPropertyByName("TovRKLnFugCoef");
        regularSolution_ = package_->GetPropertyByName("TovRegularSolutionLnGamma");
    }
    BindKValue();
    bound_ = 1;
}

double* KYRChaoSeaderLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    const double* x = nullptr;
    const int n = BeginKValue(x);
    if (n <= 0) return out;
    const double T = package_->GetTemperature();
    const double lnPsat = water_ != kNotFound ? std::log(std::max(WaterVapourPressure(T), 1e-300)) : 0.0;
    if (ApplyFreeWater(x, lnPsat, out)) return out;
    // ApplyFreeWater has already written water's entry, Clamp(0) in a vapour, so the copy from rk_
    // must step over it.
    if (IsVapour()) {
        const double* rk = rk_ != nullptr ? rk_->CalculateVector() : nullptr;
        for (int i = 0; i < n; ++i)
            if (i != water_) out[i] = rk != nullptr ? rk[i] : 0.0;
        return out;
    }
    const double* lnGamma = regularSolution_ != nullptr ? regularSolution_->CalculateVector() : nullptr;
    const double P = package_->GetPressure(), lnP = package_->GetLnPressure();
    for (int i = 0; i < n; ++i) {
        if (i == water_) continue;
        const double g = lnGamma != nullptr ? lnGamma[i] : 0.0;
        // Hydrogen sulfide has its own correlation in T and needs no critical constants. At 300 K
        // the temperature part is about 7.654; at 1000 kPa ln P is 6.908, so ln phi is about 0.747
        // plus ln gamma before Clamp.
        if (i == hydrogenSulfide_) {
            out[i] = Clamp(g + 78.67624 - 3839.9 / T - 11.199 * std::log(T) + 0.018848 * T - lnP);
            continue;
        }
        const CoefficientSet& A = i == hydrogen_ ? sets_[2] : i == methane_ ? sets_[1] : sets_[0];
        // A zero omega drops the nu1 term for hydrogen and methane, whose own coefficient sets
        // stand alone.
        const double omega = i == hydrogen_ || i == methane_ ? 0.0 : package_->CompoundDoubleValue(i, omegaIndex_);
        const double Tr = T / package_->CompoundDoubleValue(i, tcIndex_);
        const double Pr = P / package_->CompoundDoubleValue(i, pcIndex_);
        // A base-10 logarithm, despite the plain name. The last term refers the value to the
        // pressure, so Pr must be positive. With the first Chao-Seader set, Tr = 1 and Pr = 1 give
        // -0.22214 + 0.03956 + 0.00228 = -0.1803.
        const double nu0 = A[0] + A[1] / Tr + Tr * (A[2] + Tr * (A[3] + Tr * A[4])) + (A[5] + Tr * (A[6] + Tr * A[7])) * Pr +
                           (A[8] + A[9] * Tr) * Pr * Pr - std::log10(Pr);
        // Also base 10, weighted by omega. At Tr = 1 and Pr = 1 it is 0.04631 - 0.01 = 0.0363.
        const double nu1 = kAcentric[0] + kAcentric[1] * Tr + kAcentric[2] / Tr + kAcentric[3] * Tr * Tr * Tr +
                           kAcentric[4] * (Pr - 0.6);
        // Only the nu part is converted from base 10, because ln gamma is already natural.
        // Carrying on the example with omega = 0.3, -0.1803 + 0.0109 = -0.1694 becomes about
        // -0.390 before ln gamma is added.
        out[i] = Clamp(kLn10Rounded * (nu0 + omega * nu1) + g);
    }
    return out;
}

// ---------------------------------------------------------------------------

void KYRChaoSeaderLnActCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        liquid_ = package_->GetPropertyByName("TovRegularSolutionLnGamma");
        vapour_ = package_->GetPropertyByName("TovRKLnActCoef");
    }
    bound_ = 1;
}

double* KYRChaoSeaderLnActCoef::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    // The phase is read at evaluation time, so one object serves both phases and follows the
    // package when it switches.
    TOVProperty* source = package_->GetPhaseType() == 0 ? vapour_ : liquid_;
    const double* v = source != nullptr ? source->CalculateVector() : nullptr;
    // Without a source vector the entries keep what they held before.
    if (v != nullptr && n > 0) std::copy(v, v + n, out);
    return out;
}

// Zero ln gamma means an activity coefficient of one for each compound, whatever the phase or
// composition.
double* KValueZeroLnActCoef::CalculateVector()
{
    double* out = values_.get();
    if (out != nullptr && package_ != nullptr)
        std::fill(out, out + std::min(package_->GetCompoundCount(), GetCompoundArrayLength()), 0.0);
    return out;
}

// ---------------------------------------------------------------------------

KValueLnFug::KValueLnFug(TOVPropertyPackage* package, const std::string& name, const char* coefficientClass)
    : TOVProperty(package, name), coefficientClass_(coefficientClass)
{
}

void KValueLnFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) lnFugCoef_ = package_->GetPropertyByName(coefficientClass_);
    bound_ = 1;
}

// Adds ln x, ln phi and ln P for each entry: x = 0.5, ln phi = 1 and P = 1000 kPa give -0.693 + 1
// + 6.908 = 7.215.
double* KValueLnFug::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || lnFugCoef_ == nullptr) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    const double* lnPhi = lnFugCoef_->CalculateVector();
    const double* x = package_->GetComposition();
    if (n <= 0 || lnPhi == nullptr || x == nullptr) return out;
    // The loop tests for the marker before summing, since adding to it would hide it. Shares at or
    // below 1e-38 use -87.498, the logarithm of 1e-38, so x = 0 stays finite.
    const double lnP = package_->GetLnPressure();
    // An entry whose ln phi has no value has no ln f.
    for (int i = 0; i < n; ++i)
        out[i] = IsMarkerValue(lnPhi[i]) ? -12321.0 : (x[i] > 1e-38 ? std::log(x[i]) : -87.49823353) + lnPhi[i] + lnP;
    return out;
}

KValueLnStdStateFug::KValueLnStdStateFug(TOVPropertyPackage* package, const std::string& name, const char* lnFugClass)
    : TOVProperty(package, name), lnFugClass_(lnFugClass)
{
}

void KValueLnStdStateFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        // The index is kept beside the pointer because LackingConstantText asks by index while the
        // evaluation calls the object itself.
        lnFugIndex_ = package_->GetPropertyIndex(lnFugClass_);
        lnFug_ = package_->GetPropertyAt(lnFugIndex_);
    }
    Resize();
    bound_ = 1;
}

// Sizes the two scratch vectors to the compound count. CalculateVector caps its loop at the size
// of saved_, so a count that has grown since cannot run past them.
void KValueLnStdStateFug::Resize()
{
    const size_t n = package_ != nullptr ? static_cast<size_t>(std::max(package_->GetCompoundCount(), 0)) : 0;
    saved_.assign(n, 0.0);
    unit_.assign(n, 0.0);
}

void KValueLnStdStateFug::OnCompoundAdded(int)
{
    Resize();
    // Finds, once, what the ln f read reaches, so an evaluation only looks.
    if (package_ != nullptr) package_->LackingConstantText(lnFugIndex_, nullptr, 0);
}
// The scratch vectors hold nothing tied to a position between evaluations, so it is the change in
// count that matters here.
void KValueLnStdStateFug::OnCompoundDeleted(int) { Resize(); }

double* KValueLnStdStateFug::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || lnFug_ == nullptr) return out;
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(), static_cast<int>(saved_.size())});
    const double* x = package_->GetComposition();
    if (n <= 0 || x == nullptr) return out;
    // The mixture is saved before the loop replaces it with unit vectors.
    std::copy(x, x + n, saved_.begin());
    for (int i = 0; i < n; ++i) {
        // With three compounds, i = 1 evaluates the composition {0, 1, 0} and keeps f[1] alone, so
        // the ln f vector is worked out once per compound that lacks nothing.
        std::fill(unit_.begin(), unit_.end(), 0.0);
        unit_[static_cast<size_t>(i)] = 1.0;
        package_->SetComposition(unit_.data());
        // A pure compound lacking a constant its ln f reads has no standard state.
        const bool lacking = !package_->LackingConstantText(lnFugIndex_, unit_.data(), n).empty();
        const double* f = lacking ? nullptr : lnFug_->CalculateVector();
        out[i] = f != nullptr ? f[i] : -12321.0;
    }
    // Must follow the loop, or the package would be left holding the last pure compound.
    package_->SetComposition(saved_.data());
    // The result is dropped on purpose: this call brings the shared ln f object's stored vector
    // back to the mixture, for others that hold a pointer to it.
    lnFug_->CalculateVector();
    return out;
}
