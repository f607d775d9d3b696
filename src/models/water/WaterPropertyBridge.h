#pragma once
// Water properties by the scientific formulation at temperature (K) and
// pressure (kPa) for property classes: one general evaluator over a list of
// property codes (IAPWS95PropertyCode) and single-purpose wrappers with fixed
// codes, units and fall-backs. Phase: 1 liquid, anything else vapour.
// A value that cannot be given is -12321. The caller owns the record (its
// constants set once) and must not use one record from two calls at once.
#include "models/water/WaterPropertyRecord.h"

// Start density (kg/m3) for the density solve: a saturated-liquid estimate for
// a liquid request below Tc, otherwise the ideal gas.
double WaterStartDensity(const WaterPropertyRecord& record, int phase, double T, double P);

// Density (kg/m3) of the requested phase, or -12321 when the solve fails or a
// vapour solve lands above rhoc. A vapour request below Tc above 30000 kPa is
// solved on the liquid branch.
double WaterDensityWithPhase(WaterPropertyRecord& record, int phase, double T, double P);

// Fills results[0..count) with the values of codes[0..count) (count at most
// kWaterPropertyCodeCount) at (T, P) for the phase; with residualFlag the
// real-minus-ideal-gas values. Returns 0, or -12321 with every result -12321
// when no density is found. Codes outside 0-42 (and the unused code 4) give
// -12321; so do cp and the codes from 13 on when the state lies inside the
// two-phase region, where they have no value.
int EvaluateWaterProperties(WaterPropertyRecord& record, int phase, int count, const int* codes, double* results,
                            int residualFlag, double T, double P);

// Density (kg/m3); without a solved density the ideal gas (vapour, MW 18.015)
// or the saturated-liquid correlation (liquid).
double WaterDensityAtTP(WaterPropertyRecord& record, double T, double P, int phase);

// Saturation pressure (kPa); the vapour-pressure correlation unless the
// saturation solve converges above 273.16 K.
double WaterVapourPressureIAPWS95(double T, WaterPropertyRecord& record);

// Surface tension (N/m) from 273.16 K to Tc, else -12321.
double WaterSurfaceTensionAtT(double T);

// Residual enthalpy of the liquid (real minus ideal gas), kJ/kmol.
double WaterEnthalpyAtTP(double T, double P, WaterPropertyRecord& record);

// Residual (WaterResidualThermalAtTP) or absolute (WaterThermalAtTP) h
// (kJ/kmol), s, cv, cp (kJ/(kmol K)).
void WaterResidualThermalAtTP(int phase, double& h, double& s, double& cv, double& cp, double T, double P,
                              WaterPropertyRecord& record);
void WaterThermalAtTP(int phase, double& h, double& s, double& cv, double& cp, double T, double P,
                      WaterPropertyRecord& record);

// Fugacity of liquid water (kPa); the vapour-pressure correlation without a value.
double WaterFugacityAtTP(double T, double P, WaterPropertyRecord& record);

double WaterViscosityAtTP(int phase, double T, double P, WaterPropertyRecord& record);            // Pa s
double WaterThermalConductivityAtTP(int phase, double T, double P, WaterPropertyRecord& record);  // W/(m K)
// (dP/dV) at constant T, kPa per m3/kmol.
double WaterdPdVAtTP(double T, double P, int phase, WaterPropertyRecord& record);
double WaterIsothermalCompressibilityAtTP(int phase, double T, double P, WaterPropertyRecord& record);  // 1/kPa
double WaterExpansionCoefficientAtTP(int phase, double T, double P, WaterPropertyRecord& record);      // 1/K
