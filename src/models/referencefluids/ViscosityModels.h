#pragma once
// Viscosity of a pure reference fluid from its viscosity section: the
// collision integrals, the dilute-gas, initial-density and residual parts of
// the VS1, VS2 and VS3 models, and the dispatch by the fluid's viscosity word
// (VS0 fluid-specific correlations, ECS through corresponding states).
// Units: T K, rho mol/L, viscosity 1e-6 Pa s. Status 49: the word names no
// model that the routine evaluates.

class PureFluid;

// Omega* at T* = T / epsilonOverK by the collision word: CI0 the
// Neufeld-type fit, CI1 and CI2 the fluid's stored forms, any other word 1.
double CollisionIntegral(double T, double epsilonOverK, const PureFluid& fluid, const char* word);
void DiluteGasViscosity(int& status, double T, const PureFluid& fluid, double& eta0);
// Second viscosity virial coefficient B (L/mol); not written for an unknown word.
void ViscosityInitialDensityCoefficient(int& status, double T, const PureFluid& fluid, double& B);
void ResidualViscosity(double& value, int& status, double T, double rho, const PureFluid& fluid);
// eta - eta0 = eta0 B rho + residual part.
void ViscosityExcessOverDiluteGas(double& value, int& status, double T, double rho, const PureFluid& fluid);
// Total viscosity eta0 (1 + B rho) + residual part; status -1 and 0 without a section.
int ViscosityAtTD(double& eta, int& status, double T, double rho, const PureFluid& fluid);
