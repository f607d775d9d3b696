#pragma once
// Water and steam by the industrial formulation of 1997 (IF97): the five
// regions, the saturation line, the region 2-3 boundary, the metastable-vapour
// equation and the rules that answer for a requested phase where it is not the
// stable one, so a mixture model can always evaluate both phases.
//
// Units: T in K. IF97Region, the saturation, boundary and region routines take
// P in MPa; the property routines (IF97DensityAtTP and after) take P in kPa.
// Per-kg values are kJ/kg, kJ/(kg K), m3/kg; the property routines return
// kg/m3, kJ/kmol, kJ/(kmol K) and m/s. Phase: 1 liquid, anything else vapour
// (cp and speed of sound: 0 vapour, other values give 0).
// Pure functions of their arguments and the record's constants (MW, Tc, Pc,
// rhoc); only IF97VapourPressure and the request routines write the record.
// Nothing throws, nothing allocates.
#include "models/water/WaterPropertyRecord.h"

// Region codes.
constexpr int kIF97RegionUnknown = 0;  // NaN input only
constexpr int kIF97RegionLiquid = 1;
constexpr int kIF97RegionVapour = 2;
constexpr int kIF97RegionNearCritical = 3;
constexpr int kIF97RegionSaturation = 4;
constexpr int kIF97RegionHighTemperature = 5;

// Status of IF97EvaluateRequest for a state above 2273.15 K or 110317 kPa.
constexpr int kIF97StatusOutOfRange = -71015;

// Specific gas constant of the formulation, kJ/(kg K).
constexpr double kIF97GasConstant = 0.461526;

// One state of a region equation, per kg. For regions 1, 2, 5 and the
// metastable vapour (P, T) are given and v is computed; for region 3 (v, T)
// are given and P is computed.
struct IF97State {
    double P = 0;   // MPa
    double T = 0;   // K
    double v = 0;   // m3/kg
    double h = 0;   // kJ/kg
    double u = 0;   // kJ/kg
    double s = 0;   // kJ/(kg K)
    double cp = 0;  // kJ/(kg K)
    double cv = 0;  // kJ/(kg K)
    double w = 0;   // m/s
};

// Region equations (P in MPa).
IF97State IF97Region1(double P, double T);
IF97State IF97Region2(double P, double T);
IF97State IF97Metastable(double P, double T);  // supplementary metastable-vapour equation
IF97State IF97Region3(double v, double T);     // v in m3/kg
// Region 5: the five-term residual part of 1997 up to 10 MPa, the six-term
// revision of 2007 above; the second form is the revision at any pressure.
IF97State IF97Region5(double P, double T);
IF97State IF97Region5Revised(double P, double T);
// Region-3 pressure alone (MPa) at (v, T): the inner function of the solvers.
double IF97Region3Pressure(double v, double T);

// Region of (T, P in MPa); 0 only for NaN input.
int IF97Region(double T, double P, const WaterPropertyRecord& rec);

// Below 273.15 K (0.6112 kPa) the line goes on by Clausius-Clapeyron with the
// heat of vaporisation of the continued phases (see the property routines).
double IF97SaturationPressure(double T);     // MPa
double IF97SaturationTemperature(double P);  // K, P in MPa
double IF97B23Pressure(double T);            // MPa
double IF97B23Temperature(double P);         // K, P in MPa

// Saturation pressure in kPa; clears rec.densityFlags and rec.densityValues.
double IF97VapourPressure(double T, WaterPropertyRecord& rec);

// Saturated properties at P (MPa), per kg. Above 623.15 K on the saturation
// line (P above 16.529 MPa) all six come from region 3, so they run
// continuously into the critical point.
double IF97SatLiquidVolume(double P, const WaterPropertyRecord& rec);
double IF97SatVapourVolume(double P, const WaterPropertyRecord& rec);
double IF97SatLiquidEnthalpy(double P, const WaterPropertyRecord& rec);
double IF97SatVapourEnthalpy(double P, const WaterPropertyRecord& rec);
double IF97SatLiquidEntropy(double P, const WaterPropertyRecord& rec);
double IF97SatVapourEntropy(double P, const WaterPropertyRecord& rec);

// Region-3 saturated volumes at (P MPa, T), m3/kg (bracketed iteration, at
// most 50 steps; the last iterate when it runs out).
double IF97Region3SatLiquidVolume(double P, double T, const WaterPropertyRecord& rec);
double IF97Region3SatVapourVolume(double P, double T, const WaterPropertyRecord& rec);

// Volume (m3/kg) on the 25 MPa or 110.317 MPa isobar of region 3 at T; 0 for
// any other pressure or a temperature outside the fitted ranges.
double IF97Region3BoundVolume(double P, double T);

// Region-3 volume (m3/kg) at P (MPa) and T for phase 1 (liquid); any other
// phase is the vapour. Always a volume that reproduces P: above the 110.317 MPa
// isobar the bracket is widened, and below 623.15 K (a region code passed
// for a state outside region 3) it is built from the region-1/2 volume.
double IF97Region3Volume(int phase, double P, double T, const WaterPropertyRecord& rec);
// Solves p3(v, T) = P between vSmall and vLarge (at most 150 steps).
double IF97SolveRegion3Volume(double P, double T, double vSmall, double vLarge);

// Metastable-vapour limit: the 5 % equilibrium-moisture line, at least 269.111 K.
double IF97MetastableLimitTemperature(double P, const WaterPropertyRecord& rec);
// Temperature where the metastable-vapour enthalpy at P equals h (kJ/kg);
// -1 when the start temperature is already too hot, 0 without convergence.
double IF97MetastableTemperatureFromEnthalpy(double P, double h);

// Property routines (P in kPa). region comes from IF97Region(T, P/1000).
// Below 273.15 K each phase goes on from its state at (273.15 K, P) with that
// cp held: the liquid at its volume and speed of sound there, the vapour at
// its Z there (w as sqrt(T)); cv held as well.
double IF97DensityAtTP(int phase, double T, double P, const WaterPropertyRecord& rec, int region);
double IF97EnthalpyAtTP(int phase, double T, double P, const WaterPropertyRecord& rec, int region);
double IF97EntropyAtTP(int phase, double T, double P, const WaterPropertyRecord& rec, int region);
double IF97CpAtTP(double T, double P, int region, int phase, const WaterPropertyRecord& rec);
double IF97CvAtTP(int phase, int region, double T, double P, const WaterPropertyRecord& rec);
double IF97SpeedOfSoundAtTP(double T, double P, const WaterPropertyRecord& rec, int region, int phase);

// Request routine: supplies no values. Sets the first count results to
// -12321 (count is clamped to [0, kWaterPropertyCodeCount]) and returns
// kIF97StatusOutOfRange above 2273.15 K or 110317 kPa, else -12321.
int IF97EvaluateRequest(double T, double P, double* results, int count);
// Residual h, s, cv, cp (kJ/kmol, kJ/(kmol K)) through the request routine.
void IF97RequestResidualThermal(double& h, double& s, double& cv, double& cp, double T, double P,
                                WaterPropertyRecord& rec);
// Fugacity of water, kPa (the vapour-pressure fallback).
double IF97WaterFugacity(double T, double P, WaterPropertyRecord& rec);
// Isothermal compressibility, per kPa, or -12321.
double IF97IsothermalCompressibility(double T, double P, WaterPropertyRecord& rec);
