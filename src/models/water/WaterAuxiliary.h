#pragma once
// Quick closed-form properties of pure water for use where a full steam-table
// evaluation is not wanted. Pure functions: no state, no failure, no logging.
// Temperatures in K.

// Saturated-liquid density auxiliary equation:
// rho = rhoc (1 + sum b_i (1 - T/Tc)^e_i).
struct WaterSatLiquidDensityCoeffs {
    double b1, b2, b3, b4, b5, b6;  // dimensionless
    double rhoc;                    // kg/m3
    double Tc;                      // K
    double e1, e2, e3, e4, e5, e6;  // exponents, stored to 14 significant digits
};

// DIPPR equation 106 coefficients; the result carries the unit of A.
struct DIPPR106Coeffs {
    double A, B, C, D, E;
    double Tc;  // K
};

// Fills c with the saturated-liquid density coefficients and returns it.
WaterSatLiquidDensityCoeffs& InitWaterSatLiquidDensityCoeffs(WaterSatLiquidDensityCoeffs& c);

// The same coefficients as a shared constant record.
const WaterSatLiquidDensityCoeffs& DefaultWaterSatLiquidDensityCoeffs();

// Static relative permittivity of liquid water; temperatures at or above
// *Tcap are evaluated at *Tcap (a null cap means no cap).
double WaterDielectricConstant(double T, const double* Tcap);

// Saturated-liquid density, kg/m3. T/Tc is clamped to [273.16/Tc, 1].
double WaterSatLiquidDensity(double T, const WaterSatLiquidDensityCoeffs& c);

// d(density)/dT, kg/(m3 K), with the same clamping (not differentiated).
// Not finite at or above Tc.
double WaterSatLiquidDensityDerivative(double T, const WaterSatLiquidDensityCoeffs& c);

// Vapour pressure, kPa; below 273.16 K and above 647.13 K extrapolated as
// straight lines in ln P against 1/T that join with equal value and slope.
double WaterVapourPressure(double T);

// d(ln P)/dT of WaterVapourPressure, 1/K, on the same three branches.
double WaterLnVapourPressureSlope(double T);

// Viscosity, Pa s. phase 1 is liquid; every other value means vapour.
double WaterViscosityDIPPR(int phase, double T);

// Thermal conductivity, W/(m K). phase 1 is liquid; every other value vapour.
double WaterThermalConductivityDIPPR(int phase, double T);

// Minus the heat of vaporisation (the liquid's enthalpy relative to the
// vapour), unit of A; 0 at and above Tc.
double VaporizationEnthalpyDIPPR106(double T, const DIPPR106Coeffs& c);

// Temperature derivative of VaporizationEnthalpyDIPPR106; 0 at and above Tc.
double VaporizationEnthalpyDIPPR106dT(double T, const DIPPR106Coeffs& c);
