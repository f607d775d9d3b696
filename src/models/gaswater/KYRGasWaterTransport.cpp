/*
 * Computes viscosity, surface tension and thermal conductivity for a gas over liquid water, each
 * choosing its formula by the package's phase type, where 0 is the vapour. The vapour viscosity
 * asks the package's MW and Z properties for their values at the current state and also uses
 * pressure and composition; the other formulas need temperature alone. Results are kept in
 * scalarResult_, which is also what a call without a package returns.
 */
#include "models/gaswater/KYRGasWaterTransport.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/numerics/SafeMath.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRGasWaterViscosity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterSurfaceTension, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterThermalCond, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2Viscosity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2SurfaceTension, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2ThermalCond, TOVProperty, TOVPropertyPackage, 0, 0);

KYRGasWaterViscosity::KYRGasWaterViscosity(TOVPropertyPackage* package, const std::string& name)
    : GasWaterKeyedProperty(package, name)
{
}

// Has to run before the first compound-list event: FindKeys sets bound_ too, and this would then
// return with both indices unset. The keys start as not found and are filled by those events.
void KYRGasWaterViscosity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    mwIndex_ = package_->GetStdPropertyIndex(kStdMolecularWeight);
    zIndex_ = package_->GetStdPropertyIndex(kStdZFactor);
    keys_ = GasWaterKeys();
    bound_ = 1;
}

double KYRGasWaterViscosity::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    const double T = package_->GetTemperature();
    // At 298.15 K the exponent is 33.422 + 12.422 - 52.843 - 0.0003 = -6.999, giving about 9.1e-4
    // Pa s.
    if (package_->GetPhaseType() != 0)
        return scalarResult_ = !GasWaterLiquidInRange(T) ? kUndefinedValue : BoundedExp(5.866 * std::log(T) + 3703.6 / T - 52.843 - 5.879e-29 * SafePow(T, 10.0));
    TOVProperty* mwProperty = package_->GetPropertyAt(mwIndex_);
    TOVProperty* zProperty = package_->GetPropertyAt(zIndex_);
    if (mwProperty == nullptr || zProperty == nullptr) return scalarResult_ = kUndefinedValue;
    const double MW = mwProperty->CalculateScalar();
    const double Z = zProperty->CalculateScalar();
    // The undefined marker is an ordinary number, so it must be stopped before it enters the
    // density as a value.
    if (MW == kUndefinedValue || Z == kUndefinedValue) return scalarResult_ = kUndefinedValue;
    const double TR = 1.8 * T;
    const double rho = (package_->GetPressure() / 6.894757) * MW / (Z * 10.73164 * TR) * 0.0161846;
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    const double* x = package_->GetComposition();
    // An absent compound has a negative slot and counts as 0; the upper bound keeps the read
    // inside the composition array.
    const auto fraction = [&](int k) { return k >= 0 && k < n ? x[k] : 0.0; };
    const double a = fraction(keys_.co2), s = fraction(keys_.h2s), nn = fraction(keys_.n2);
    const double g = MW / 28.96256;
    const double Tpc = GasPseudoCriticalTemperature(g, a, nn, s);
    const double Ppc = GasPseudoCriticalPressure(g, a, nn, s);
    const double Tpr = TR / Tpc;
    // With MW 18 at 540 R, X = 3.47 + 2.941 - 0.016 = 6.395 and Y = 1.3646.
    const double X = 3.47 + 1588.0 / TR - 0.0009 * MW;
    const double Y = 1.66378 - 0.04679 * X;
    const double mu0 = (0.807 * std::pow(Tpr, 0.618) - 0.357 * std::exp(-0.449 * Tpr) + 0.34 * std::exp(-4.058 * Tpr) +
                        0.018) /
                       (0.94907 * 10000.0 * std::pow(Tpc / (MW * MW * MW * Ppc * Ppc * Ppc * Ppc), 1.0 / 6.0));
    return scalarResult_ = mu0 * std::exp(X * std::pow(rho, Y)) * 0.001;
}

KYRGasWaterSurfaceTension::KYRGasWaterSurfaceTension(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

double KYRGasWaterSurfaceTension::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    const double T = package_->GetTemperature();
    // The negated test also sends a NaN temperature to 0, and it keeps the base 1 - Tr positive
    // for the fractional power. At 298.15 K, Tr = 0.4607 and the result is about 0.0728.
    if (package_->GetPhaseType() == 0 || !(T < 647.13)) return scalarResult_ = 0.0;
    const double Tr = T / 647.13;
    return scalarResult_ = 0.18548 * std::pow(1.0 - Tr, 2.717 - 3.554 * Tr + 2.047 * Tr * Tr);
}

KYRGasWaterThermalCond::KYRGasWaterThermalCond(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

double KYRGasWaterThermalCond::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    const double T = package_->GetTemperature();
    const int phase = package_->GetPhaseType();
    // Gas composition and pressure play no part; 300 K gives about 0.0339.
    if (phase == 0) return scalarResult_ = 1.179e-7 * T * T + 8.727e-5 * T - 0.001869 - 3.614e-11 * T * T * T;
    // Every liquid phase type is water's liquid (the correlation takes any
    // type but 1 for its vapour).
    return scalarResult_ = GasWaterLiquidInRange(T) ? WaterThermalConductivityDIPPR(1, T) : kUndefinedValue;
}
