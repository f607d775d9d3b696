#pragma once
// Kinematic viscosity (m2/s) as the package's viscosity over its mass
// density, and a placeholder tower viscosity that has no value.
#include <string>

#include "properties/framework/TOVProperty.h"

class TovKinematicViscosity : public TOVProperty {
public:
    TovKinematicViscosity(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    // -12321 when the package lacks either property or the density is 0.
    double CalculateScalar() override;

private:
    int viscosityIndex_ = -12321;
    int densityIndex_ = -12321;
};

class TovUnknownTowerViscosity : public TOVProperty {
public:
    TovUnknownTowerViscosity(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    // Always -12321.
    double CalculateScalar() override;
};
