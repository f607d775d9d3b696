#pragma once
// Viscosity and thermal conductivity of every phase of the later urea
// packages by corresponding states with two reference fluids, ammonia and
// water: the mixture is reduced by pseudo-critical constants, each reference
// is evaluated at the same reduced state, and the mixture's reduced value
// is interpolated between them by its acentric factor.
#include <string>

#include "models/water/WaterPropertyRecord.h"
#include "properties/framework/TOVProperty.h"

class UreaTwoReferenceTransport : public TOVProperty {
public:
    // Reference constants: Tc (K), Vc (m3/kmol), M, Pc for reduction (kPa), omega.
    struct Reference {
        double Tc, Vc, M, Pc, omega;
    };
    static constexpr Reference kWater{647.13, 0.05595, 18.015, 22055.0, 0.345};
    static constexpr Reference kAmmonia{405.65, 0.07247, 17.031, 11278.0, 0.252};

    UreaTwoReferenceTransport(TOVPropertyPackage* package, const std::string& name, bool conductivity);
    void Bind() override;
    double CalculateScalar() override;

    // Scaling factor of a fluid: Vc^(2/3)/sqrt(Tc M) for the viscosity,
    // Vc^(2/3) sqrt(M/Tc) for the conductivity.
    double Xi(double Vc, double Tc, double M) const;
private:
    bool conductivity_;
    int mw_ = kNotFound, vc_ = kNotFound, pc_ = kNotFound, tc_ = kNotFound, omega_ = kNotFound;
    WaterPropertyRecord water_;
};

class TovUreaViscosity4 : public UreaTwoReferenceTransport {
public:
    TovUreaViscosity4(TOVPropertyPackage* package, const std::string& name)
        : UreaTwoReferenceTransport(package, name, false)
    {
    }
};

class TovUreaThermalConductivity4 : public UreaTwoReferenceTransport {
public:
    TovUreaThermalConductivity4(TOVPropertyPackage* package, const std::string& name)
        : UreaTwoReferenceTransport(package, name, true)
    {
    }
};

// The water reference's fall-back correlations at Tw (K): liquid for phase
// type 1, vapour otherwise.
double UreaWaterViscosityCorrelation(int phase, double Tw);
double UreaWaterConductivityCorrelation(int phase, double Tw);
// The water routine's viscosity or conductivity at (phase, Tw, P), the
// correlation at Tw when the routine gives none.
double UreaWaterReferenceValue(WaterPropertyRecord& record, bool conductivity, int phase, double Tw, double P);
// A water record with the constants the urea reference fluids use.
void SetUreaWaterConstants(WaterPropertyRecord& record);
