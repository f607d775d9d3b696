/*
 * Divides the package's viscosity by its mass density, both found through indices looked up once
 * in Bind, and adds a second property that reports no value at any state.
 */
#include "models/transport/TovKinematicViscosity.h"

#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

void TovKinematicViscosity::Bind()
{
    // A repeated bind changes nothing, and without a package the flag stays 0, so a later call
    // tries again.
    if (bound_ != 0 || package_ == nullptr) return;
    viscosityIndex_ = package_->GetStdPropertyIndex(tov::kStdViscosity);
    densityIndex_ = package_->GetStdPropertyIndex(tov::kStdMassDensity);
    bound_ = 1;
}

double TovKinematicViscosity::CalculateScalar()
{
    // While the state stamps are unchanged the kept result is returned, and neither partner
    // property is evaluated.
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    TOVProperty* viscosity = package_ != nullptr ? package_->GetPropertyAt(viscosityIndex_) : nullptr;
    TOVProperty* density = package_ != nullptr ? package_->GetPropertyAt(densityIndex_) : nullptr;
    if (viscosity == nullptr || density == nullptr) return scalarResult_ = kUndefinedValue;
    const double rho = density->CalculateScalar();
    const double mu = viscosity->CalculateScalar();
    // A density or viscosity without a value (the marker, or a model's
    // impossible non-positive number) gives none here either.
    const bool usable = rho > 0.0 && mu > 0.0 && rho != kUndefinedValue && mu != kUndefinedValue;
    return scalarResult_ = usable ? mu / rho : kUndefinedValue;
}

void TovUnknownTowerViscosity::Bind()
{
    bound_ = 1;
}

double TovUnknownTowerViscosity::CalculateScalar()
{
    return scalarResult_ = kUndefinedValue;
}
