/*
 * Computes the values of an inert solid phase from per-compound constants and a few fixed numbers.
 * Bind first turns constant and property names into indexes for the object's kind. CalculateScalar
 * or CalculateVector then checks the package's state stamps and returns the stored result if
 * nothing relevant has moved. Otherwise the scalar path goes to Compute, which reads constants by
 * bound row or asks another property of the package through Scalar, so density leads to volume and
 * Cv to Cp. The vector path fills the fugacity-type values in place. A last function screens
 * compounds for packages that use the solid volume.
 */
#include "models/polymer/TovPolymerProperty.h"

#include <cmath>

#include "foundation/Constants.h"
#include "models/ModelConstants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVPropertyPackage.h"

// Bind and InertSolidRefusal spell some of these names as strings, for example "TovPolymerVolume"
// and "TovPolymerCp". The compiler does not tie the two together, so a rename has to touch both.
TOV_REGISTER_CLASS(TovPolymerMassDensity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerResidualEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerResidualEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerResidualCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerResidualCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerViscosity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerTCond, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerSurfaceTension, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerdPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovPolymerdVdTp, TOVProperty, TOVPropertyPackage, 0, 0);

TovPolymerProperty::TovPolymerProperty(TOVPropertyPackage* package, const std::string& name, Kind kind)
    : TOVProperty(package, name), kind_(kind)
{
}

void TovPolymerProperty::Bind()
{
    // A nonzero bound_ ends the call, so the name lookups are not repeated. The flag is set below
    // even when there is no package.
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        // The position of a name in the list becomes its slot in rows_, and the formulas in
        // Compute address constants by that slot. The list may hold at most four names, the size
        // of rows_.
        const auto rows = [&](std::initializer_list<const char*> names) {
            int k = 0;
            for (const char* n : names) rows_[k++] = package_->FindCompoundDoublePropIndex(n);
        };
        // A null second name leaves second_ at its old value, for kinds that build on one other
        // property.
        const auto props = [&](const char* a, const char* b) {
            first_ = package_->GetPropertyIndex(a);
            if (b != nullptr) second_ = package_->GetPropertyIndex(b);
        };
        switch (kind_) {
        // Density takes slot 0 and weight slot 1; the volume divides slot 1 by slot 0, so swapping
        // the names would invert it.
        case kVolume:
            rows({"SolidDensity", "MolecularWeight"});
            break;
        case kMassDensity:
            props("TovPolymerVolume", "TovStdMolWeight");
            break;
        case kZFactor:
            props("TovPolymerVolume", nullptr);
            break;
        // Enthalpy and entropy are integrals of the Cp polynomial, so the three kinds share the
        // same coefficients.
        case kEnthalpy:
        case kEntropy:
        case kCp:
            rows({"SolidHeatCapacityA", "SolidHeatCapacityB", "SolidHeatCapacityC"});
            break;
        case kCv:
            props("TovPolymerCp", nullptr);
            break;
        // In the four residual kinds first_ is the value to subtract and second_ the solid's own;
        // exchanging the names would flip the sign.
        case kResidualEnthalpy:
            props("TOVPolyEnthalpy", "TovPolymerEnthalpy");
            break;
        case kResidualEntropy:
            props("TOVPolyEntropy", "TovPolymerEntropy");
            break;
        case kResidualCp:
            props("TOVPolyCp", "TovPolymerCp");
            break;
        case kResidualCv:
            props("TOVPolyCp", "TovPolymerCv");
            break;
        case kViscosity:
            rows({"LiquidViscosityA", "LiquidViscosityB", "LiquidViscosityC", "LiquidViscosityD"});
            break;
        case kTCond:
            rows({"SolidThermalConductivityA", "SolidThermalConductivityB", "SolidThermalConductivityC"});
            break;
        case kLnFugCoef:
            // Its chain is not a primary fugacity model.
            primaryCapability_ = 0;
            break;
        default:
            break;
        }
    }
    bound_ = 1;
}

double TovPolymerProperty::Constant(int c, int row) const { return package_->CompoundDoubleValue(c, row); }

// Calls the other property's CalculateScalar instead of reading a stored number, so that property
// can bring itself up to date with the state first.
double TovPolymerProperty::Scalar(int propertyIndex) const
{
    TOVProperty* p = package_->GetPropertyAt(propertyIndex);
    return p != nullptr ? p->CalculateScalar() : kUndefinedValue;
}

// sum of x_i (a_i + b_i T + c_i T^2) over the rows given.
double TovPolymerProperty::Sum(int a, int b, int c, bool skipAbsent) const
{
    const double T = package_->GetTemperature();
    const double* x = package_->GetComposition();
    double s = 0.0;
    for (int i = 0; i < package_->GetCompoundCount(); ++i) {
        // Written as a negated comparison so that a NaN fraction is skipped along with zero and
        // negative ones.
        if (skipAbsent && !(x[i] > 0.0)) continue;
        s += x[i] * (Constant(i, rows_[a]) + Constant(i, rows_[b]) * T + Constant(i, rows_[c]) * T * T);
    }
    return s;
}

// A compound the state holds lacks one of the first count bound constants.
bool TovPolymerProperty::LacksRows(int count) const
{
    const double* x = package_->GetComposition();
    for (int i = 0; i < package_->GetCompoundCount(); ++i) {
        // Compounds at or below kAbsentFraction may lack constants without making the whole result
        // undefined.
        if (!(x[i] > kAbsentFraction)) continue;
        for (int r = 0; r < count; ++r)
            if (Constant(i, rows_[r]) == kUndefinedValue) return true;
    }
    return false;
}

double TovPolymerProperty::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    // The per-compound kinds have no scalar; they hand back the stored one without touching the
    // stamps that CalculateVector relies on.
    if (kind_ == kLnFugCoef || kind_ == kLnFug || kind_ == kLnActCoef || kind_ == kLnStdStateFug) return scalarResult_;
    // The mask has to name each state quantity the kind's formula reads, also through other
    // properties, or a stale result would be returned after a change. Volume and density stay with
    // composition alone.
    unsigned mask = kDependsOnComposition;
    switch (kind_) {
    case kEnthalpy:
    case kEntropy:
    case kCp:
    case kCv:
    case kViscosity:
    case kTCond:
    case kResidualEnthalpy:
    case kResidualEntropy:
    case kResidualCp:
    case kResidualCv:
        mask |= kDependsOnTemperature;
        break;
    // Z is P V / (R T) with V from the composition, so it needs all three flags.
    case kZFactor:
        mask |= kDependsOnTemperature | kDependsOnPressure;
        break;
    case kIsothermalCompressibility:
        mask |= kDependsOnPressure;
        break;
    default:
        break;
    }
    if (!RefreshStamps(mask)) return scalarResult_;
    return scalarResult_ = Compute();
}

double TovPolymerProperty::Compute()
{
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const double* x = package_->GetComposition();
    const int n = package_->GetCompoundCount();
    switch (kind_) {
    // Mole-weighted sum of molar volumes, weight over density: half of a compound with 100 / 2000
    // = 0.05 and half of one with 60 / 3000 = 0.02 give 0.035.
    case kVolume: {
        if (LacksRows(2)) return kUndefinedValue;
        double V = 0.0;
        for (int i = 0; i < n; ++i) V += x[i] * Constant(i, rows_[1]) / Constant(i, rows_[0]);
        return V;
    }
    case kMassDensity:
        return Scalar(second_) / Scalar(first_);
    case kZFactor:
        return P * Scalar(first_) / (kGasConstant * T);
    // The Cp polynomial integrated from 0 to T. With A = 20, B = 0.02, C = 0 and T = 300 a pure
    // compound gives 6000 + 900 = 6900.
    case kEnthalpy: {
        double H = 0.0;
        for (int i = 0; i < n; ++i) {
            if (!(x[i] > 0.0)) continue;
            H += x[i] * (Constant(i, rows_[0]) * T + Constant(i, rows_[1]) * T * T / 2.0 +
                         Constant(i, rows_[2]) * T * T * T / 3.0);
        }
        return H;
    }
    // Cp / T integrated from 1 to T, hence the T - 1 and T * T - 1 terms; at T = 1 only the mixing
    // part is left.
    case kEntropy: {
        const double lnT = std::log(T);
        double S = 0.0, mixing = 0.0;
        for (int i = 0; i < n; ++i) {
            S += x[i] * (Constant(i, rows_[0]) * lnT + Constant(i, rows_[1]) * (T - 1.0) +
                         Constant(i, rows_[2]) * (T * T - 1.0) / 2.0);
            // The logarithm of a zero fraction is minus infinity and its product with zero is NaN,
            // so absent compounds stay out. An equal binary gives mixing = -0.693, which raises S
            // by 0.693 R.
            if (x[i] > kAbsentFraction) mixing += x[i] * std::log(x[i]);
        }
        return S - kGasConstant * mixing;
    }
    case kCp:
        return Sum(0, 1, 2, true);
    case kCv:
        return Scalar(first_) - kGasConstant;
    case kResidualEnthalpy:
    case kResidualEntropy:
    case kResidualCp:
        return Scalar(second_) - Scalar(first_);
    // Both sides lose one gas constant, so with defined inputs this equals the residual Cp.
    case kResidualCv:
        return Scalar(second_) - (Scalar(first_) - kGasConstant);
    // The fractions weight the logarithms, so the mixture is a geometric mean: equal parts of
    // viscosity 1 and 100 give 10, not 50.5.
    case kViscosity: {
        if (LacksRows(4)) return kUndefinedValue;
        double s = 0.0;
        for (int i = 0; i < n; ++i)
            s += x[i] * (Constant(i, rows_[0]) + Constant(i, rows_[1]) / T + Constant(i, rows_[2]) * T +
                         Constant(i, rows_[3]) * T * T);
        return std::exp(s);
    }
    case kTCond:
        return LacksRows(3) ? kUndefinedValue : Sum(0, 1, 2, false);
    case kSurfaceTension:
        return 1.0;
    case kSpeedOfSound:
        return 1950.0;
    case kIsothermalCompressibility:
        return 1.0 / P;
    case kdPdVt:
        // The volume does not move with pressure: an infinitely stiff phase,
        // whose pressure falls as its volume grows.
        return -1e38;
    case kdVdTp:
        return 0.00013;
    default:
        return kUndefinedValue;
    }
}

double* TovPolymerProperty::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    // Scalar kinds get their buffer back unchanged and leave the stamps to CalculateScalar.
    if (kind_ != kLnFugCoef && kind_ != kLnFug && kind_ != kLnActCoef && kind_ != kLnStdStateFug) return out;
    // Pressure counts just for the two kinds that add lnP.
    const unsigned mask =
        kind_ == kLnFug || kind_ == kLnStdStateFug ? kDependsOnPressure | kDependsOnComposition : kDependsOnComposition;
    if (!RefreshStamps(mask)) return out;
    // The buffer may be shorter than the compound list, so the smaller count bounds the writes.
    int n = package_->GetCompoundCount();
    if (GetCompoundArrayLength() < n) n = GetCompoundArrayLength();
    const double lnP = package_->GetLnPressure();
    const double* x = package_->GetComposition();
    for (int i = 0; i < n; ++i) {
        switch (kind_) {
        case kLnFugCoef:
            out[i] = SmoothClamp(kLnAbsentFraction, 145.0, 150.0);
            break;
        case kLnFug:
            // ln f is the sum of ln P, ln x and the log coefficient. An absent compound gets the
            // bare floor value, which avoids the logarithm of zero.
            out[i] = x[i] > kAbsentFraction ? lnP + std::log(x[i]) + kLnAbsentFraction : kLnAbsentFraction;
            break;
        // Activity coefficients are one, in line with ideal mixing: ln f of a present compound is
        // then the standard-state value below plus ln x.
        case kLnActCoef:
            out[i] = 0.0;
            break;
        default:
            out[i] = lnP + kLnAbsentFraction;
        }
    }
    return out;
}

std::string InertSolidRefusal(const TOVPropertyPackage& package, int index)
{
    if (package.GetPropertyByName("TovPolymerVolume") == nullptr) return {};
    const int row = package.FindCompoundDoublePropIndex("SolidDensity");
    // The density must be strictly positive because the volume divides by it. An index outside the
    // compound list is refused as well, in a package that has the solid volume.
    if (index >= 0 && index < package.GetCompoundCount() && package.CompoundDoubleValue(index, row) > 0.0) return {};
    const int name = package.GetStringConstantIndex("Name");
    const std::string compound = name >= 0 && index >= 0 ? package.CompoundStringValue(name, index) : std::string();
    return "Cannot add compound '" + compound +
           "': this package models inert solids and needs the compound's \"SolidDensity\" (a fluid has none; give "
           "a solid as a general compound with its SolidDensity)";
}
