#pragma once
// Transport and other properties of pure water: IAPS-85 viscosity and thermal
// conductivity (industrial form on steam-table densities, scientific form with
// critical enhancement), surface tension, melting curves of the ice forms,
// static dielectric constant and refractive index.
// All routines are stateless and re-entrant; none reports errors (out-of-range
// input gives the flags and zero results documented per routine).
#include "models/water/WaterPropertyRecord.h"

// Viscosity (Pa s) at T (K) and P (kPa) for phase 1 liquid / other vapour, on
// the industrial steam-table density; no critical enhancement.
double WaterViscosityIAPWS85(int phase, double T, double P, const WaterPropertyRecord& record);

// Thermal conductivity (W/(m K)) at T (K) and P (kPa), industrial equation on the
// steam-table density. A superheated liquid request below Pc is evaluated at the
// saturation temperature.
double WaterThermalConductivityIAPWS85(double T, double P, int phase, const WaterPropertyRecord& record);

// Scientific form with critical enhancement. kappaT: isothermal compressibility
// (1/MPa); rho: density (kg/m3); dPdT: (dP/dT) at constant density (MPa/K).
// Returns the viscosity (Pa s); writes the thermal conductivity (W/(m K)) when
// conductivity is not null.
double WaterTransportIAPWS85Scientific(double T, double kappaT, double rho, double dPdT,
                                       double* conductivity = nullptr);

// Surface tension (N/m) at T (K) against the record's Tc; 0 above Tc.
double WaterSurfaceTensionIAPWS(double T, const WaterPropertyRecord& record);

// Melting pressure of ice Ih (MPa). rangeFlag: 0 valid, 1 below 251.165 K,
// 2 above 273.16 K (pressure 0). The pressure is also returned.
double IceIhMeltingPressure(double T, int& rangeFlag, double& pressure);

// Melting pressure (MPa) of the high-pressure ice forms 3, 5, 6 or 7 (iceForm).
// rangeFlag: 0 valid, 1 below 251.165 K, 2 above 715 K (form 0, pressure 0).
double HighPressureIceMeltingPressure(double T, int& rangeFlag, int& iceForm, double& pressure);

// Derivatives of the static dielectric constant at (T, density).
struct WaterDielectricDerivatives {
    double dT = 0.0;       // (d eps/dT) at constant density, 1/K
    double dRho = 0.0;     // (d eps/d rho) at constant T, m3/kg
    double dTdT = 0.0;     // second derivative in T, 1/K2
    double dRhodRho = 0.0; // second derivative in density, (m3/kg)^2
    double dTdRho = 0.0;   // mixed derivative, m3/(kg K)
};

// Static dielectric constant at T (K) and density (kg/m3); fills derivatives
// when not null. Defined above 228 K (callers mark lower temperatures).
double WaterDielectricConstantIAPWS97(double T, double rho, WaterDielectricDerivatives* derivatives = nullptr);

// Refractive index for count wavelengths (micrometre) at T (K) and density
// (kg/m3). An index is 0 at or beyond the UV and IR resonances. rangeFlags per
// wavelength: -2 below 0.18, -1 below 0.2, 2 above 1.9, 1 above 1.1, else 0.
// Either output may be null.
void WaterRefractiveIndexIAPWS97(const double* wavelengths, double* results, double T, double rho,
                                 int* rangeFlags, int count);
