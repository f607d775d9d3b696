#pragma once
// Gas-water transport properties: the gas viscosity from its gravity and
// density, the liquid's from water; water's surface tension; gas and water
// thermal conductivities.
#include <string>

#include "models/gaswater/KYRGasWaterZFactor.h"
#include "properties/framework/TOVProperty.h"

class KYRGasWaterViscosity : public GasWaterKeyedProperty {
public:
    KYRGasWaterViscosity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    int mwIndex_ = kNotFound, zIndex_ = kNotFound;
};

class KYRGasWaterSurfaceTension : public TOVProperty {
public:
    KYRGasWaterSurfaceTension(TOVPropertyPackage* package, const std::string& name);
    void Bind() override { bound_ = 1; }
    double CalculateScalar() override;
};

class KYRGasWaterThermalCond : public TOVProperty {
public:
    KYRGasWaterThermalCond(TOVPropertyPackage* package, const std::string& name);
    void Bind() override { bound_ = 1; }
    double CalculateScalar() override;
};

// The second generation's transport classes are the first's.
class KYRGasWaterMK2Viscosity : public KYRGasWaterViscosity {
public:
    using KYRGasWaterViscosity::KYRGasWaterViscosity;
};

class KYRGasWaterMK2SurfaceTension : public KYRGasWaterSurfaceTension {
public:
    using KYRGasWaterSurfaceTension::KYRGasWaterSurfaceTension;
};

class KYRGasWaterMK2ThermalCond : public KYRGasWaterThermalCond {
public:
    using KYRGasWaterThermalCond::KYRGasWaterThermalCond;
};
