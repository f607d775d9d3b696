/*
 * Computes exergy from enthalpy and entropy read at two states of one package, and passes
 * viscosity and thermal conductivity through from the package's associated properties. Bind looks
 * up the property indices; CalculateScalar reads the values through ScalarOf and returns the
 * stored scalarResult_ when RefreshStamps gives false. The exergy path moves the package to its
 * basis state and back.
 */
#include "models/activity/KYRExergy.h"

#include "foundation/Constants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRExergy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVStdViscosity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVStdTConductivity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVStdSurTen, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// The scalar of the property at index, or -12321 when there is none or it
// is the asking object (which would evaluate itself without end).
double ScalarOf(const TOVPropertyPackage& package, int index, const TOVProperty* self)
{
    TOVProperty* property = package.GetPropertyAt(index);
    if (property == nullptr || property == self) return kUndefinedValue;
    return property->CalculateScalar();
}

}  // namespace

KYRExergy::KYRExergy(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void KYRExergy::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        enthalpyIndex_ = package_->GetStdPropertyIndex(kStdEnthalpy);
        entropyIndex_ = package_->GetStdPropertyIndex(kStdEntropy);
    }
    Invalidate();
    bound_ = 1;
}

double KYRExergy::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStamps(kDependsOnState)) return scalarResult_;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const double T0 = package_->GetExergyBasisTemperature();
    const double P0 = package_->GetExergyBasisPressure();
    // The basis state is evaluated first, so the package ends on its own T and P with enthalpy and
    // entropy last read there. T and P must be saved before this point.
    package_->SetTemperature(T0);
    package_->SetPressure(P0);
    const double H0 = ScalarOf(*package_, enthalpyIndex_, this);
    const double S0 = ScalarOf(*package_, entropyIndex_, this);
    package_->SetTemperature(T);
    package_->SetPressure(P);
    const double H = ScalarOf(*package_, enthalpyIndex_, this);
    const double S = ScalarOf(*package_, entropyIndex_, this);
    // The marker is tested before subtracting, since two -12321 values would cancel to a plausible
    // 0. With H - H0 = 5000, T0 = 298.15 and S - S0 = 10 the result is 2018.5.
    if (H0 == kUndefinedValue || S0 == kUndefinedValue || H == kUndefinedValue || S == kUndefinedValue)
        scalarResult_ = kUndefinedValue;
    else scalarResult_ = (H - H0) - T0 * (S - S0);
    return scalarResult_;
}

TovStdPassThroughProperty::TovStdPassThroughProperty(TOVPropertyPackage* package, const std::string& name, int stdId)
    : TOVProperty(package, name), stdId_(stdId)
{
}

void TovStdPassThroughProperty::Bind()
{
    if (bound_ != 0) return;
    // Kept as an index and resolved here; while bound_ is set, another Bind does not look it up
    // again.
    if (package_ != nullptr) sourceIndex_ = package_->GetStdPropertyIndex(stdId_);
    Invalidate();
    bound_ = 1;
}

double TovStdPassThroughProperty::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStamps(kDependsOnState)) return scalarResult_;
    scalarResult_ = ScalarOf(*package_, sourceIndex_, this);
    return scalarResult_;
}

TOVStdViscosity::TOVStdViscosity(TOVPropertyPackage* package, const std::string& name)
    : TovStdPassThroughProperty(package, name, kStdViscosity)
{
}

TOVStdTConductivity::TOVStdTConductivity(TOVPropertyPackage* package, const std::string& name)
    : TovStdPassThroughProperty(package, name, kStdThermalConductivity)
{
}
