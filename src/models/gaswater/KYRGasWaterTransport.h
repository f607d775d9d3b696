#pragma once
// Gas-water transport properties: the gas viscosity from its gravity and
// density, the liquid's from water; water's surface tension; gas and water
// thermal conductivities.
#include <string>

#include "models/gaswater/KYRGasWaterZFactor.h"
#include "properties/framework/TOVProperty.h"

class KYRGasWaterViscosity : public TOVProperty {
public:
    KYRGasWaterViscosity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

private:
    void FindKeys();
    GasWaterKeys keys_;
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
