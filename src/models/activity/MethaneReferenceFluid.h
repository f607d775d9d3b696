#pragma once
// Methane as the reference fluid of a corresponding-states thermal
// conductivity: its density, dilute-gas viscosity, density-dependent
// (excess) conductivity and vapour pressure. T in K, P in kPa, density in
// kg/m3. Pure functions: no state, no allocation, no failure report.

// Density on a Peng-Robinson cubic with a volume shift; selector is the
// package phase type (0 vapour, 1 liquid) handed to SolveCubicZFactor.
double MethaneReferenceDensity(int selector, double T, double P);
// Dilute-gas viscosity, a nine-term series in T^(1/3).
double MethaneDiluteGasViscosity(double T);
// Excess conductivity, 0 at zero density; the caller adds its dilute-gas term.
double MethaneExcessThermalConductivity(double T, double density);
// Vapour pressure in kPa: one correlation from the triple point (90.67 K)
// to Tc (190.58 K), two-constant forms strictly outside.
double MethaneVapourPressure(double T);
