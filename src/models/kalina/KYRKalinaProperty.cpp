/*
 * Evaluates properties of mixtures with ammonia and water by weighting a Peng-Robinson value for
 * the other compounds against a reference-fluid value for the pair. Bind turns the class names
 * chosen by the kind into package indices; scalar kinds then run through CalculateScalar, mostly
 * into ScalarBlend, and vector kinds through CalculateVector. The Z factor supplies the split, the
 * pair's fluid and the choice of root, so its CalculateVector must run before its extra results
 * are read. Several methods change the package's composition or phase type while they work and put
 * it back before returning.
 */
#include "models/kalina/KYRKalinaProperty.h"

#include <cmath>

#include "foundation/Constants.h"
#include "models/kalina/KYRKalinaZFactor.h"
#include "models/referencefluids/Mixture.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVPropertyPackage.h"

// Registration order: the Z factor, then its siblings.
TOV_REGISTER_CLASS(KYRKalinaZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinaVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinaLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinaEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinaEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinaCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinaCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinaLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinadPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinaSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinaIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinaLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinaLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinadVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRKalinaStableDensity, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr double kR = KYRKalinaZFactor::kR;
constexpr double kThreshold = KYRKalinaZFactor::kPairThreshold;

// The Peng-Robinson class and the ideal-gas class (thermal kinds) a kind
// blends with, and its inner sibling for the vector kinds built on others.
struct Binding {
    const char* pengRobinson;
    const char* ideal;
    const char* inner;
};

// The default, which kVolume reaches, names nothing, because volume needs the Z factor alone.
// kStableDensity borrows the ideal slot for the molecular weight, and the kinds with an inner
// class get their Peng-Robinson part only through that sibling.
Binding BindingOf(KYRKalinaProperty::Kind kind)
{
    switch (kind) {
    case KYRKalinaProperty::kLnFugCoef: return {"TovStdPengRobinsonLnFugCoef", nullptr, nullptr};
    case KYRKalinaProperty::kEntropy: return {"TovStdPengRobinsonEntropy", "TOVPolyEntropy", nullptr};
    case KYRKalinaProperty::kEnthalpy: return {"TovStdPengRobinsonEnthalpy", "TOVPolyEnthalpy", nullptr};
    case KYRKalinaProperty::kCp: return {"TovStdPengRobinsonCp", "TOVPolyCp", nullptr};
    case KYRKalinaProperty::kCv: return {"TovStdPengRobinsonCv", "TOVPolyCp", nullptr};
    case KYRKalinaProperty::kLnActCoef: return {nullptr, nullptr, "KYRKalinaLnFugCoef"};
    case KYRKalinaProperty::kdPdVt: return {"TovStdPengRobinsondPdVt", nullptr, nullptr};
    case KYRKalinaProperty::kSpeedOfSound: return {"TovStdPengRobinsonSpeedOfSound", nullptr, nullptr};
    case KYRKalinaProperty::kIsothermalCompressibility: return {"TovStdPengRobinsonIsothermalCompressibility", nullptr, nullptr};
    case KYRKalinaProperty::kLnFug: return {nullptr, nullptr, "KYRKalinaLnFugCoef"};
    case KYRKalinaProperty::kLnStdStateFug: return {nullptr, nullptr, "KYRKalinaLnFug"};
    case KYRKalinaProperty::kdVdTp: return {"TovStdPengRobinsondVdTp", nullptr, nullptr};
    case KYRKalinaProperty::kStableDensity: return {nullptr, "TovStdMolWeight", nullptr};
    default: return {nullptr, nullptr, nullptr};
    }
}

}  // namespace

// ln phi is taken as ln(Psat / P), the terms in T being ln Psat. At T = 300 they give 6.970, about
// 1064 kPa, so at P = 2000 the result is 6.970 - 7.601 = -0.631.
double KYRKalinaProperty::AmmoniaLiquidEstimate(double T, double P)
{
    return 15.3917 - (70373.1 / (T * T) + 2291.94 / T) - std::log(P);
}

// Same form as the ammonia estimate. At T = 373.15 the terms in T give 4.611, about 100.6 kPa, so
// at P = 101.325 the result is -0.008, close to the 0 expected at the boiling point.
double KYRKalinaProperty::WaterLiquidEstimate(double T, double P)
{
    return 16.3322 - (223421.0 / (T * T) + 3775.14 / T) - std::log(P);
}

KYRKalinaProperty::KYRKalinaProperty(TOVPropertyPackage* package, const std::string& name, Kind kind)
    : TOVProperty(package, name), kind_(kind)
{
}

// Runs once: the indices found here are reused by every later evaluation, and a slot whose name is
// null stays at kNotFound.
void KYRKalinaProperty::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        const Binding b = BindingOf(kind_);
        zIndex_ = package_->GetPropertyIndex("KYRKalinaZFactor");
        if (b.pengRobinson != nullptr) prIndex_ = package_->GetPropertyIndex(b.pengRobinson);
        if (b.ideal != nullptr) idealIndex_ = package_->GetPropertyIndex(b.ideal);
        if (b.inner != nullptr) innerIndex_ = package_->GetPropertyIndex(b.inner);
        // Needed only by PureReferenced, which asks the package what constants this property lacks
        // for a pure compound.
        selfIndex_ = package_->GetPropertyIndex(Name());
    }
    // Package type 1, as for every ln phi class outside the cubic equations.
    if (kind_ == kLnFugCoef) primaryCapability_ = 0;
    bound_ = 1;
}

// The scratch arrays follow the package's compound count, not the index passed, and lose their old
// contents.
void KYRKalinaProperty::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    const size_t n = package_ != nullptr ? static_cast<size_t>(package_->GetCompoundCount()) : 0;
    saved_.assign(n, 0.0);
    unit_.assign(n, 0.0);
    mixture_.assign(n, 0.0);
}

void KYRKalinaProperty::OnCompoundDeleted(int index) { OnCompoundAdded(index); }

TOVProperty* KYRKalinaProperty::At(int index) const { return package_ != nullptr ? package_->GetPropertyAt(index) : nullptr; }

// Null when At finds nothing or the property is of another class, so callers have to test it
// before use.
KYRKalinaZFactor* KYRKalinaProperty::Z() const { return dynamic_cast<KYRKalinaZFactor*>(At(zIndex_)); }

// Requires a non-null, bound Z factor, since the pair's fluid is created in that class's Bind;
// ScalarBlend tests the pointer before calling.
double KYRKalinaProperty::PairValue(bool liquid, double T, double P, const double* x) const
{
    Fluid& f = *Z()->PairFluid();
    switch (kind_) {
    case kEntropy: return f.EntropyAtTP(liquid, T, P, x);
    case kEnthalpy: return f.EnthalpyAtTP(liquid, T, P, x);
    case kCp: return f.CpAtTP(liquid, T, P, x);
    case kCv: return f.CvAtTP(liquid, T, P, x);
    case kdPdVt: return f.dPdVtAtTP(liquid, T, P, x);
    case kSpeedOfSound: return f.SpeedOfSoundAtTP(liquid, T, P, x);
    case kdVdTp: return f.dVdTpAtTP(liquid, T, P, x);
    case kIsothermalCompressibility: {
        // kappa = -1/(V dP/dV) at constant T, 1/kPa as the Peng-Robinson class.
        const double V = f.VolumeAtTP(liquid, T, P, x);
        const double dPdV = f.dPdVtAtTP(liquid, T, P, x);
        // A zero product would divide by zero, so it gives no value. With V = 0.02 and dP/dV =
        // -50000 the product is -1000 and kappa is 0.001.
        if (V == kUndefinedValue || dPdV == kUndefinedValue || V * dPdV == 0.0) return kUndefinedValue;
        return -1.0 / (V * dPdV);
    }
    default: return kUndefinedValue;
    }
}

// Evaluates the other compounds at their own renormalised composition and the pair at its own,
// then weights the two by 1 - k and k. The package holds the substitute composition only between
// the two SetComposition calls.
double KYRKalinaProperty::ScalarBlend()
{
    KYRKalinaZFactor* z = Z();
    TOVProperty* pr = At(prIndex_);
    if (z == nullptr || pr == nullptr) return kUndefinedValue;
    TOVProperty* ideal = At(idealIndex_);
    const bool thermal = kind_ == kEntropy || kind_ == kEnthalpy || kind_ == kCp || kind_ == kCv;
    // Works at whatever composition the package holds when it is called: first that of the other
    // compounds alone, and later, if the pair turns out to have no root, the restored full
    // mixture.
    auto other = [&] {
        double v = pr->CalculateScalar();
        // A Peng-Robinson part without a value (no root for the phase type) leaves none.
        if (thermal && ideal != nullptr && !IsMarkerValue(v)) {
            const double vIdeal = ideal->CalculateScalar();
            // The Peng-Robinson Cv class is Cv^R - R already: with the
            // ideal-gas Cp it is the whole Cv, as in the Peng-Robinson package.
            v = IsMarkerValue(vIdeal) ? kUndefinedValue : v + vIdeal;
        }
        return IsMarkerValue(v) ? kUndefinedValue : v;
    };
    // Called for its side effect: it redoes the split at the current composition, which the extra
    // results below then describe.
    z->CalculateVector();
    const double k = z->GetExtraResult(KYRKalinaZFactor::kFraction);
    // The split is copied: the Peng-Robinson classes may read standard
    // properties of this package, which split again at other compositions.
    const int n = package_->GetCompoundCount();
    // Covers a compound count that has outgrown the scratch arrays; without it the loop below
    // would write past their ends.
    if (static_cast<int>(saved_.size()) < n) OnCompoundAdded(n - 1);
    auto* buffer = static_cast<const double*>(z->GetExtraResultData(KYRKalinaZFactor::kXBuffer));
    auto* saved = static_cast<const double*>(z->GetExtraResultData(KYRKalinaZFactor::kXOriginal));
    for (int i = 0; i < n; ++i) {
        mixture_[i] = buffer != nullptr ? buffer[i] : 0.0;
        saved_[i] = saved != nullptr ? saved[i] : 0.0;
    }
    // Copied before any other property runs, because a nested split would overwrite the Z factor's
    // own pair fractions.
    const double pair[2] = {z->PairComposition()[0], z->PairComposition()[1]};
    package_->SetComposition(mixture_.data());
    // Others below the threshold weigh nothing, as the pair below it.
    const double w = 1.0 - k > kThreshold ? 1.0 - k : 0.0;
    const double vOther = w > 0.0 ? other() : 0.0;
    // The root is chosen by the package's phase type, which is still the caller's here; only the
    // composition has been replaced.
    const double vPair = k > kThreshold ? PairValue(z->PairOnLiquidRoot(pair), package_->GetTemperature(),
                                                    package_->GetPressure(), pair)
                                        : 0.0;
    // Restored ahead of the returns below, so no path leaves the package at the substitute
    // composition, and the fallback call to other() sees the full mixture.
    package_->SetComposition(saved_.data());
    // Others without a value (no root for the phase type) leave none. A pair
    // without its root beside others leaves the phase to Peng-Robinson; the
    // pair alone has no phase then, and no other model's value stands in.
    if (vOther == kUndefinedValue) return kUndefinedValue;
    if (vPair == kUndefinedValue) return w > 0.0 ? other() : kUndefinedValue;
    // With k = 0.4, 100 for the others and 50 for the pair, this gives 0.6 * 100 + 0.4 * 50 = 80.
    double v = w * vOther + k * vPair;
    if (kind_ == kEntropy) {
        if (k > 0.0 && k < 1.0) v += kR * k * std::log(k);
        if (1.0 - k > 0.0 && 1.0 - k < 1.0) v += kR * (1.0 - k) * std::log(1.0 - k);
    }
    return v;
}

// Volume and stable density are formed anew from the Z factor at each call, the vector kinds are
// left to the base class, and the remaining kinds are blended only when the state stamps have
// moved.
double KYRKalinaProperty::CalculateScalar()
{
    if (package_ == nullptr) return kUndefinedValue;
    if (kind_ == kVolume) {
        KYRKalinaZFactor* z = Z();
        if (z == nullptr) return scalarResult_ = kUndefinedValue;
        // This call must come before ZTimesGasConstant, which returns what the latest Z evaluation
        // stored.
        if (z->CalculateScalar() == kUndefinedValue) return scalarResult_ = kUndefinedValue;
        // Z times R is taken as one number because the pair's equation carries its own gas
        // constant; multiplying the blended Z by a single R would lose that.
        return scalarResult_ = z->ZTimesGasConstant() * package_->GetTemperature() / package_->GetPressure();
    }
    if (kind_ == kStableDensity) {
        KYRKalinaZFactor* z = Z();
        TOVProperty* mw = At(idealIndex_);
        if (z == nullptr || mw == nullptr) return scalarResult_ = kUndefinedValue;
        const int phase = package_->GetPhaseType();
        // Phase type 5 lets the pair settle on the root of lower Gibbs energy when both exist. The
        // caller's type is put back below, before the first return that follows.
        package_->SetPhaseType(5);
        const double M = mw->CalculateScalar();
        const double Zv = z->CalculateScalar();
        const double ZR = z->ZTimesGasConstant();
        package_->SetPhaseType(phase);
        if (Zv == kUndefinedValue) return scalarResult_ = kUndefinedValue;
        // P M / (Z R T): with P = 100, M = 18, ZR = 8 and T = 300 the density is 1800 / 2400 =
        // 0.75.
        return scalarResult_ = package_->GetPressure() * M / (ZR * package_->GetTemperature());
    }
    if (kind_ == kLnFugCoef || kind_ == kLnFug || kind_ == kLnActCoef || kind_ == kLnStdStateFug) return TOVProperty::CalculateScalar();
    if (!RefreshStateStamps()) return scalarResult_;
    return scalarResult_ = ScalarBlend();
}

// Starts from the Peng-Robinson values of the whole mixture and then overwrites only the ammonia
// and water entries, so each early return past the copy leaves a complete Peng-Robinson result.
double* KYRKalinaProperty::FugacityCoefficients()
{
    KYRKalinaZFactor* z = Z();
    TOVProperty* pr = At(prIndex_);
    const int n = package_->GetCompoundCount();
    if (z == nullptr || pr == nullptr || values_ == nullptr) return values_.get();
    const double* base = pr->CalculateVector();
    for (int i = 0; i < n && i < GetCompoundArrayLength(); ++i)
        values_[i] = base != nullptr ? base[i] : kUndefinedValue;
    z->CalculateVector();
    const double k = z->GetExtraResult(KYRKalinaZFactor::kFraction);
    const double* pair = z->PairComposition();
    if (k < kThreshold) return values_.get();
    const double T = package_->GetTemperature(), P = package_->GetPressure();
    Mixture& f = *z->PairFluid();
    const bool liquid = z->PairOnLiquidRoot(pair);
    // A pair compressed beyond Z = 2 keeps the Peng-Robinson values.
    if (f.ZFactorAtTP(liquid, T, P, pair) > 2.0) return values_.get();
    // Copied into a local array so that a missing entry can be replaced by an estimate. A pair
    // without a root has a negative Z, passes the test above and is dealt with here.
    const double* lnphi = f.LnFugCoefAtTP(liquid, T, P, pair);
    double value[2] = {lnphi[0], lnphi[1]};
    // Beside other compounds a pair without its root takes the estimates
    // (a liquid's from the vapour pressure, 0 in a gas); the pair alone has
    // no phase then, and its entries no value.
    if (1.0 - k > kThreshold) {
        if (value[0] == kUndefinedValue) value[0] = liquid ? AmmoniaLiquidEstimate(T, P) : 0.0;
        if (value[1] == kUndefinedValue) value[1] = liquid ? WaterLiquidEstimate(T, P) : 0.0;
    }
    // The order matches the pair's fluid, ammonia first and water second; an index is negative
    // when the package lacks that compound, and the loop skips it.
    const int index[2] = {z->AmmoniaIndex(), z->WaterIndex()};
    for (int c = 0; c < 2; ++c) {
        const int i = index[c];
        if (i < 0 || i >= n || i >= GetCompoundArrayLength()) continue;
        // Others below the threshold weigh nothing, whatever their part reads.
        const double w = 1.0 - k > kThreshold ? 1.0 - k : 0.0;
        const bool none = value[c] == kUndefinedValue || (w > 0.0 && !IsUsableValue(values_[i]));
        // With k = 0.3, -0.2 from Peng-Robinson and -0.5 from the pair, the blend is 0.7 * -0.2 +
        // 0.3 * -0.5 = -0.29. The clamp limits large positive values.
        values_[i] = none ? kUndefinedValue : SmoothClamp((w > 0.0 ? w * values_[i] : 0.0) + k * value[c], 145.0, 150.0);
    }
    return values_.get();
}

// Evaluates the inner property with each compound taken as pure in turn. With activity set, the
// result is the mixture value less the pure one, so -0.5 in the mixture and -0.3 pure give -0.2;
// otherwise it is the pure value itself. Three compounds take up to five inner evaluations: one at
// the mixture, three pure and one to finish.
double* KYRKalinaProperty::PureReferenced(TOVProperty* inner, bool activity)
{
    const int n = package_->GetCompoundCount();
    if (static_cast<int>(saved_.size()) < n) OnCompoundAdded(n - 1);
    const double* x = package_->GetComposition();
    for (int i = 0; i < n; ++i) saved_[i] = x[i];
    const double* atX = inner->CalculateVector();
    // The inner property returns the same array at each call, so the mixture values have to be
    // copied before the pure evaluations replace them.
    for (int i = 0; i < n; ++i) mixture_[i] = atX[i];
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) unit_[j] = i == j ? 1.0 : 0.0;
        // A pure compound lacking a constant the models read has no value
        // of its own; the read names the compound in its message.
        if (!activity && !package_->LackingConstantText(selfIndex_, unit_.data(), n).empty()) {
            values_[i] = kUndefinedValue;
            continue;
        }
        package_->SetComposition(unit_.data());
        const double pure = inner->CalculateVector()[i];
        values_[i] = IsMarkerValue(pure) || (activity && IsMarkerValue(mixture_[i])) ? kUndefinedValue
                     : activity                                                      ? mixture_[i] - pure
                                                                                     : pure;
    }
    package_->SetComposition(saved_.data());
    // Evaluated once more so that the inner property's own array holds the values of the restored
    // mixture again, not those of the last pure compound.
    inner->CalculateVector();
    return values_.get();
}

// The fugacity coefficients and fugacities are kept while the state stamps stand still; the two
// kinds referred to pure compounds are recomputed at every call.
double* KYRKalinaProperty::CalculateVector()
{
    if (package_ == nullptr || values_ == nullptr) return values_.get();
    const int n = package_->GetCompoundCount();
    switch (kind_) {
    case kLnFugCoef:
        if (RefreshStateStamps()) FugacityCoefficients();
        return values_.get();
    case kLnFug: {
        TOVProperty* inner = At(innerIndex_);
        if (inner == nullptr) return values_.get();
        if (!RefreshStateStamps()) return values_.get();
        const double* lnphi = inner->CalculateVector();
        const double* x = package_->GetComposition();
        const double lnP = std::log(package_->GetPressure());
        for (int i = 0; i < n && i < GetCompoundArrayLength(); ++i)
            values_[i] = IsMarkerValue(lnphi[i]) ? kUndefinedValue
                                                  : lnP + (x[i] <= 1e-38 ? kLnAbsentFraction : std::log(x[i])) + lnphi[i];
        return values_.get();
    }
    case kLnActCoef:
    case kLnStdStateFug: {
        TOVProperty* inner = At(innerIndex_);
        if (inner == nullptr) return values_.get();
        return PureReferenced(inner, kind_ == kLnActCoef);
    }
    default: return TOVProperty::CalculateVector();
    }
}
