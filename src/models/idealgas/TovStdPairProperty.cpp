/*
 * Derives a property from two others: the base class finds and evaluates both parts, and each
 * subclass names their standard ids and joins the values in Combine. Parts may themselves be pair
 * properties, so Helmholtz energy reads internal energy, which reads enthalpy and volume.
 * Subclasses constructed with cached true keep their result until the package state changes; the
 * rest evaluate both parts on each call. Bind must run before the first calculation, since the
 * part positions start out as not found.
 */
#include "models/idealgas/TovStdPairProperty.h"

#include <cmath>

#include "foundation/SafeDivide.h"
#include "models/idealgas/TovIdealGasPolyProps.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdMassDensity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdCpCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovGibbsFreeEnergy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHelmholtzEnergy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovInternalEnergy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdMassEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdMassEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdMassCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdMassCv, TOVProperty, TOVPropertyPackage, 0, 0);

TovStdPairProperty::TovStdPairProperty(TOVPropertyPackage* package, const std::string& name, int firstId,
                                       int secondId, bool cached)
    : TOVProperty(package, name), firstId_(firstId), secondId_(secondId), cached_(cached)
{
}

void TovStdPairProperty::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    // Ids are resolved to list positions once; the parts themselves are fetched by position at
    // each calculation, so no property pointer is kept.
    firstIndex_ = owner_ != nullptr ? owner_->GetStdPropertyIndex(firstId_) : kNotFound;
    secondIndex_ = owner_ != nullptr ? owner_->GetStdPropertyIndex(secondId_) : kNotFound;
    bound_ = 1;
}

double TovStdPairProperty::CalculateScalar()
{
    if (owner_ == nullptr) return scalarResult_ = -12321.0;
    TOVProperty* first = owner_->GetPropertyAt(firstIndex_);
    TOVProperty* second = owner_->GetPropertyAt(secondIndex_);
    // Checked ahead of the stamps, so a missing part does not mark the current state as already
    // calculated.
    if (first == nullptr || second == nullptr) return scalarResult_ = -12321.0;
    if (cached_ && !RefreshStamps(kDependsOnState)) return scalarResult_;
    try {
        const double a = first->CalculateScalar();
        const double b = second->CalculateScalar();
        // A part without a value (the -12321 marker) leaves the total without
        // one, rather than entering the sum as a number.
        scalarResult_ = a == -12321.0 || b == -12321.0 ? -12321.0 : Combine(a, b);
    } catch (...) {
        // The stamps already moved: without this the next call would serve
        // the value of an earlier state.
        Invalidate();
        throw;
    }
    return scalarResult_;
}

TovStdMassDensity::TovStdMassDensity(TOVPropertyPackage* p, const std::string& n)
    : TovStdPairProperty(p, n, kStdVolume, kStdMolecularWeight, true)
{
}
// kg/kmol over m3/kmol gives kg/m3: 28 / 24.94 is about 1.12. The parts arrive in the order of the
// ids in the constructor, volume first.
double TovStdMassDensity::Combine(double v, double mw) const { return mw / v; }

TovStdEnthalpy::TovStdEnthalpy(TOVPropertyPackage* p, const std::string& n)
    : TovStdPairProperty(p, n, kStdIdealGasEnthalpy, kStdResidualEnthalpy, true)
{
}
// The enthalpy basis chosen by the package enters through the ideal-gas part alone; the residual
// is added unchanged.
double TovStdEnthalpy::Combine(double ig, double res) const { return ig + res; }

TovStdEntropy::TovStdEntropy(TOVPropertyPackage* p, const std::string& n)
    : TovStdPairProperty(p, n, kStdIdealGasEntropy, kStdResidualEntropy, true)
{
}
double TovStdEntropy::Combine(double ig, double res) const { return ig + res; }

TovStdCp::TovStdCp(TOVPropertyPackage* p, const std::string& n)
    : TovStdPairProperty(p, n, kStdIdealGasCp, kStdResidualCp, true)
{
}
double TovStdCp::Combine(double ig, double res) const { return ig + res; }

TovStdCv::TovStdCv(TOVPropertyPackage* p, const std::string& n)
    : TovStdPairProperty(p, n, kStdIdealGasCp, kStdResidualCv, true)
{
}
double TovStdCv::Combine(double cpIg, double cvRes) const
{
    // A residual of zero, as the ideal-gas residual class returns, is replaced by -R: 29.1 + 0
    // becomes about 20.79. Any other residual is added as it stands, so it must be measured from
    // the ideal-gas Cp and already carry the -R.
    return cpIg + (std::fabs(cvRes) < 1e-38 ? -tov::kIdealGasR : cvRes);
}

TovStdCpCv::TovStdCpCv(TOVPropertyPackage* p, const std::string& n) : TovStdPairProperty(p, n, kStdCp, kStdCv, true)
{
}
// Both parts are totals with residuals included; for Cp = 29.1 and Cv = 20.79 the ratio is 1.40.
double TovStdCpCv::Combine(double cp, double cv) const { return tov::SafeDivide(cp, cv); }

TovGibbsFreeEnergy::TovGibbsFreeEnergy(TOVPropertyPackage* p, const std::string& n)
    : TovStdPairProperty(p, n, kStdEnthalpy, kStdEntropy, false)
{
}
// owner_ needs no check because CalculateScalar returns before Combine when it is null. With h =
// -1000, s = 150 and 300 K the result is -1000 - 45000 = -46000 kJ/kmol.
double TovGibbsFreeEnergy::Combine(double h, double s) const { return h - owner_->GetTemperature() * s; }

TovHelmholtzEnergy::TovHelmholtzEnergy(TOVPropertyPackage* p, const std::string& n)
    : TovStdPairProperty(p, n, kStdInternalEnergy, kStdEntropy, false)
{
}
// u already has P V taken off by TovInternalEnergy, so only T s remains to subtract.
double TovHelmholtzEnergy::Combine(double u, double s) const { return u - owner_->GetTemperature() * s; }

TovInternalEnergy::TovInternalEnergy(TOVPropertyPackage* p, const std::string& n)
    : TovStdPairProperty(p, n, kStdEnthalpy, kStdVolume, false)
{
}
// kPa times m3/kmol is kJ/kmol, so no conversion factor is needed. For an ideal gas at 300 K the
// product is R T, about 2494.
double TovInternalEnergy::Combine(double h, double v) const { return h - owner_->GetPressure() * v; }

TovStdMassEnthalpy::TovStdMassEnthalpy(TOVPropertyPackage* p, const std::string& n)
    : TovStdPairProperty(p, n, kStdEnthalpy, kStdMolecularWeight, true)
{
}
// Dividing kJ/kmol by kg/kmol gives kJ/kg; the entropy and heat capacity versions below convert in
// the same way, per kelvin.
double TovStdMassEnthalpy::Combine(double m, double mw) const { return m / mw; }

TovStdMassEntropy::TovStdMassEntropy(TOVPropertyPackage* p, const std::string& n)
    : TovStdPairProperty(p, n, kStdEntropy, kStdMolecularWeight, true)
{
}
double TovStdMassEntropy::Combine(double m, double mw) const { return m / mw; }

TovStdMassCp::TovStdMassCp(TOVPropertyPackage* p, const std::string& n)
    : TovStdPairProperty(p, n, kStdCp, kStdMolecularWeight, true)
{
}
double TovStdMassCp::Combine(double m, double mw) const { return m / mw; }

TovStdMassCv::TovStdMassCv(TOVPropertyPackage* p, const std::string& n)
    : TovStdPairProperty(p, n, kStdCv, kStdMolecularWeight, true)
{
}
// m comes from TovStdCv with R already accounted for, so this is a change of units alone: 20.79 /
// 28 is about 0.742 kJ/(kg K).
double TovStdMassCv::Combine(double m, double mw) const { return m / mw; }
