/*
 * Computes the ideal-gas equation of state for a package's current temperature, pressure and
 * composition, each property as its own small object. Volume and ln fugacity call RefreshStamps
 * and recompute when the counters they depend on have moved; the other results are constants or
 * are formed anew on each call. The speed of sound is the one that reads other properties, so its
 * Bind has to run first to look up their positions. Scalars that need package data return the
 * marker -12321 when there is no package, while vectors hand back their own array.
 */
#include "models/idealgas/TovIdealGasZFactor.h"

#include <cmath>

#include "foundation/Constants.h"
#include "models/ModelConstants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovIdealGasZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasLnFugacity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasLnFugacityCoefficient, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasResidualEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasResidualEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasResidualCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasdPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasdVdtp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovLnNoPoynting, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Loops run over the smaller of the object's array length and the package's compound count, so
// neither the array nor the composition is overrun while the two differ: length 3 with 4 compounds
// gives 3. No package gives 0.
int CompoundCountOf(const TOVProperty& property, const TOVPropertyPackage* package)
{
    if (package == nullptr) return 0;
    int n = property.GetCompoundArrayLength();
    if (package->GetCompoundCount() < n) n = package->GetCompoundCount();
    return n;
}

}  // namespace

void TovIdealGasZFactor::Bind() { bound_ = 1; }

double TovIdealGasZFactor::CalculateScalar() { return scalarResult_ = 1.0; }

void TovIdealGasVolume::Bind() { bound_ = 1; }

double TovIdealGasVolume::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    if (RefreshStamps(kDependsOnTemperature | kDependsOnPressure))
        scalarResult_ = package_->GetTemperature() * kGasConstant / package_->GetPressure();
    return scalarResult_;
}

double TovIdealGasVolume::CalculateScalarDT()
{
    // Must not call RefreshStamps: that would mark a temperature or pressure change as seen, and
    // the next CalculateScalar would return the old volume.
    if (package_ == nullptr) return scalarDT_ = -12321.0;
    return scalarDT_ = kGasConstant / package_->GetPressure();
}

void TovIdealGasLnFugacity::Bind() { bound_ = 1; }

double* TovIdealGasLnFugacity::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    // Tested after the null checks, so a call that cannot fill the array does not use up the
    // pending change.
    if (!RefreshStamps(kDependsOnPressure | kDependsOnComposition)) return out;
    const double lnP = package_->GetLnPressure();
    const double* x = package_->GetComposition();
    const int n = CompoundCountOf(*this, package_);
    // At 100 kPa and x = 0.5 this is 4.605 - 0.693 = 3.912. The threshold keeps log away from zero
    // and negative fractions, and a missing composition treats each compound as absent.
    for (int i = 0; i < n; ++i)
        out[i] = x != nullptr && x[i] >= kAbsentFraction ? lnP + std::log(x[i]) : kLnAbsentFraction;
    return out;
}

void TovIdealGasZeroVector::Bind() { bound_ = 1; }

double* TovIdealGasZeroVector::CalculateVector()
{
    double* out = values_.get();
    const int n = CompoundCountOf(*this, package_);
    for (int i = 0; i < n; ++i) out[i] = 0.0;
    return out;
}

void TovIdealGasResidualZero::Bind() { bound_ = 1; }

double TovIdealGasResidualZero::CalculateScalar() { return scalarResult_ = 0.0; }

void TovIdealGasdPdVt::Bind() { bound_ = 1; }

double TovIdealGasdPdVt::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    const double RT = kGasConstant * package_->GetTemperature();
    const double V = RT / package_->GetPressure();
    // Equals -P^2 / (R T): with R near 8.314, 300 K and 100 kPa give V = 24.94 and a slope of
    // about -4.01 kPa per m3/kmol.
    return scalarResult_ = -RT / V / V;
}

void TovIdealGasdVdtp::Bind() { bound_ = 1; }

double TovIdealGasdVdtp::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    // dV/dT = R / P divided by V = R T / P leaves 1 / T, so pressure drops out.
    return scalarResult_ = package_->GetInverseTemperature();
}

void TovIdealGasIsothermalCompressibility::Bind() { bound_ = 1; }

double TovIdealGasIsothermalCompressibility::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    return scalarResult_ = 1.0 / package_->GetPressure();
}

void TovIdealGasSpeedOfSound::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        cpIndex_ = package_->GetStdPropertyIndex(kStdIdealGasCp);
        molecularWeightIndex_ = package_->GetStdPropertyIndex(kStdMolecularWeight);
    }
    bound_ = 1;
}

double TovIdealGasSpeedOfSound::CalculateScalar()
{
    // The table's not-found marker is no position in the property list.
    TOVProperty* cpProperty = package_ != nullptr ? package_->GetPropertyAt(cpIndex_) : nullptr;
    TOVProperty* mwProperty = package_ != nullptr ? package_->GetPropertyAt(molecularWeightIndex_) : nullptr;
    if (cpProperty == nullptr || mwProperty == nullptr) return scalarResult_ = -12321.0;
    // A part without a value returns -12321, which fails the range test below, as NaN does; the
    // negated comparisons are what catch NaN.
    const double Cp = cpProperty->CalculateScalar();
    const double M = mwProperty->CalculateScalar();
    // gamma = Cp/(Cp - R) needs Cp above R; a molecular weight must be positive.
    if (!(Cp > kGasConstant) || !(M > 0.0)) return scalarResult_ = -12321.0;
    const double T = package_->GetTemperature();
    const double V = kGasConstant * T / package_->GetPressure();
    // The two minus signs and the V^2 factors cancel in the root, leaving 1000 gamma R T / M; the
    // 1000 turns kJ into J. With Cp = 29.1, M = 28 and 300 K, gamma is 1.40 and the result about
    // 353 m/s.
    const double e = V * V * (-1000.0 * Cp / (Cp - kGasConstant));
    return scalarResult_ = std::sqrt(e / M * (-kGasConstant * T / (V * V)));
}
