#pragma once
// Viscosity and thermal-conductivity correlations of a form of their own,
// chosen by the fluid word of a VS0 or TC0 section (ETY, NEO, R23, H2O, HE,
// H2, D2O); the section supplies coefficients by row position.
// Units: T K, rho mol/L, viscosity 1e-6 Pa s, conductivity W/(m K).

struct ThermalConductivityRecord;
struct ViscosityRecord;

// Status 49 and 0 for an unknown fluid word.
double FluidSpecificViscosity(double T, double rho, const ViscosityRecord& record, int& status);
// Status 39 and 0 for an unknown fluid word.
double FluidSpecificThermalConductivity(double T, double rho, const ThermalConductivityRecord& record, int& status);
