#pragma once
// Scientific water formulation: Helmholtz energy in reduced density delta =
// rho/322 and tau = 647.096/T, the property list at (T, rho), the density solve
// at (T, P) and the saturation solve at T. Inside: T in K, P in MPa, density in
// kg/m3, per-kg quantities in kJ.
//
// Every routine works on a caller-owned (usually stack) state, so calls are
// re-entrant and one evaluation never sees another's intermediate values.
#include "models/water/WaterPropertyRecord.h"

// Slots of the property list at (T, rho).
enum IAPWS95PropertyCode : int {
    kW95Temperature = 0,          // K
    kW95Pressure = 1,             // MPa
    kW95Density = 2,              // kg/m3
    kW95SpecificVolume = 3,       // m3/kg
    kW95Quality = 4,              // vapour mass fraction, set by WaterPropertiesAtTP
    kW95Enthalpy = 5,             // kJ/kg
    kW95Entropy = 6,              // kJ/(kg K)
    kW95Cv = 7,                   // kJ/(kg K)
    kW95Cp = 8,                   // kJ/(kg K)
    kW95InternalEnergy = 9,       // kJ/kg
    kW95Helmholtz = 10,           // kJ/kg
    kW95Gibbs = 11,               // kJ/kg
    kW95Fugacity = 12,            // MPa
    kW95Compressibility = 13,     // isothermal, 1/MPa
    kW95Expansion = 14,           // isobaric expansion coefficient, 1/K
    kW95dPdRho = 15,              // at constant T, MPa m3/kg
    kW95dPdT = 16,                // at constant density, MPa/K
    kW95SpeedOfSound = 17,        // m/s
    kW95JouleThomson = 18,        // K/MPa
    kW95ThermalConductivity = 19, // W/(m K)
    kW95Viscosity = 20,           // Pa s
    kW95Dielectric = 21,          // static dielectric constant
    // Second derivatives of pressure and first and second derivatives of density.
    kW95d2PdT2 = 22,              // at constant density, MPa/K2
    kW95d2PdRho2 = 23,            // at constant T, MPa (m3/kg)^2
    kW95d2PdTdRho = 24,           // MPa m3/(kg K)
    kW95dRhodT = 25,              // at constant P, kg/(m3 K)
    kW95dRhodP = 26,              // at constant T, kg/(m3 MPa)
    kW95d2RhodT2 = 27,            // at constant P
    kW95d2RhodP2 = 28,            // at constant T
    kW95d2RhodTdP = 29,
    // Dielectric-constant derivatives.
    kW95dEpsdT = 30,              // at constant P, 1/K
    kW95dEpsdP = 31,              // at constant T, 1/MPa
    kW95d2EpsdT2 = 32,            // at constant P
    kW95d2EpsdP2 = 33,            // at constant T
    kW95d2EpsdTdP = 34,
    kW95dEpsdRho = 35,            // at constant T, m3/kg
    kW95dEpsdTRho = 36,           // at constant density, 1/K
    // Debye-Hueckel limiting-law slopes (molality basis, natural logarithm).
    kW95DHActivitySlope = 37,     // A_gamma = 3 A_phi, (kg/mol)^0.5
    kW95DHOsmoticSlope = 38,      // A_phi, (kg/mol)^0.5
    kW95DHVolumeSlope = 39,       // A_V = -4RT (dA_phi/dP)_T, cm3 kg^0.5 mol^-1.5
    kW95DHEnthalpySlope = 40,     // A_H = 4RT^2 (dA_phi/dT)_P, J kg^0.5 mol^-1.5
    kW95DHHeatCapacitySlope = 41, // A_J = (dA_H/dT)_P, J K^-1 kg^0.5 mol^-1.5
    kW95DHCompressibilitySlope = 42, // A_K = (dA_V/dP)_T, cm3 MPa^-1 kg^0.5 mol^-1.5
};

// Constants of the formulation.
inline constexpr double kW95Tc = 647.096;        // K
inline constexpr double kW95RhoC = 322.0;        // kg/m3
inline constexpr double kW95Pc = 22.064;         // MPa
inline constexpr double kW95R = 0.46151805;      // kJ/(kg K)
inline constexpr double kW95LowestT = 190.0;     // K, the density solve's lower bound

// Derivative-need bits of one Helmholtz evaluation.
enum IAPWS95Need : unsigned {
    kW95NeedPhi = 1u,
    kW95NeedDelta = 2u,
    kW95NeedTau = 4u,
    kW95NeedDeltaDelta = 8u,
    kW95NeedTauTau = 16u,
    kW95NeedDeltaTau = 32u,
    kW95NeedAll = 63u,
};

// Helmholtz terms of one evaluation. tau and need are inputs.
struct IAPWS95State {
    double tau = 1.0;
    unsigned need = kW95NeedAll;
    double phi0 = 0.0, phi0_d = 0.0, phi0_dd = 0.0, phi0_t = 0.0, phi0_tt = 0.0, phi0_dt = 0.0;
    double phir = 0.0, phir_d = 0.0, phir_dd = 0.0, phir_t = 0.0, phir_tt = 0.0, phir_dt = 0.0;
};

// Dimensionless groups at (delta, tau).
struct IAPWS95Groups {
    double Z = 1.0;          // P/(rho R T)
    double hRT = 0.0;        // h/(R T)
    double sR = 0.0;         // s/R
    double cvR = 0.0;        // cv/R
    double cpR = 0.0;        // cp/R
    double uRT = 0.0;        // u/(R T)
    double aRT = 0.0;        // a/(R T)
    double gRT = 0.0;        // g/(R T)
    double lnPhi = 0.0;      // ln fugacity coefficient, Z - 1 + phi_r - ln Z
    double dPdRhoRT = 1.0;   // (dP/d rho)_T/(R T) = 1 + 2 delta phir_d + delta^2 phir_dd
    double dPdTRhoR = 1.0;   // (dP/dT)_rho/(rho R) = 1 + delta phir_d - delta tau phir_dt
};

// Ideal-gas part at delta (tau and need in state).
void IAPWS95IdealHelmholtz(double delta, IAPWS95State& state);
// Residual part at delta (tau and need in state).
void IAPWS95ResidualHelmholtz(double delta, IAPWS95State& state);

// Sets the need bits from the requested codes (flags: kWaterPropertyCodeCount
// ints), evaluates both parts at (delta, 1/Tr) and forms the groups. With
// idealOnly = 1 every residual term is taken as zero.
void IAPWS95HelmholtzGroups(double delta, const int* flags, double Tr, int idealOnly, IAPWS95Groups& groups,
                            IAPWS95State& state);

// Fills values[code] for every flagged code at (T, rho). Codes that others are
// built from are computed too; flags are left as the caller gave them.
void IAPWS95PropertiesAtTRho(double T, double rho, int* flags, double* values, int idealOnly);

// Reduced pressure P/22.064 MPa and its derivative in delta at (delta, Tr).
void IAPWS95ReducedPressureAtDensity(double delta, double Tr, double& Pr, double& dPrdDelta);

// Fugacity ratio liquid/vapour, each phase at its own reduced density; at a
// common pressure this is the ratio of the fugacity coefficients.
double IAPWS95FugacityRatio(double Tr, double deltaLiquid, double deltaVapour);

// Density solve status codes.
enum IAPWS95DensityStatus : int {
    kW95DensityConverged = 0,
    kW95DensityConvergedBracketing = 1,
    kW95DensityNoBracket = 2,
    kW95DensityNoConvergence = 3,
    kW95DensitySupercriticalNoBracket = -2,
    kW95DensitySupercriticalNoConvergence = -3,
};

// Reduced density at (Tr, Pr) from startDelta; returns a density status.
int IAPWS95ReducedDensity(double Tr, double Pr, double startDelta, double& delta);
int IAPWS95SupercriticalDensity(double Tr, double Pr, double startDelta, double& delta);
int IAPWS95SubcriticalDensity(double Tr, double Pr, double startDelta, double& delta);
// Chooses the start delta for (Tr, Pr) and solves.
int IAPWS95DensityWithStartGuess(double Tr, double Pr, double& delta);

// Saturation solve status codes.
enum IAPWS95SaturationStatus : int {
    kW95SatConverged = 0,
    kW95SatOutOfRange = 1,
    kW95SatNoBracket = 2,
    kW95SatNoConvergence = 3,
    kW95SatConvergedBelowTriple = 4,
};

// Reduced saturation pressure and saturated liquid and vapour reduced densities.
int IAPWS95ReducedSaturation(double Tr, double& Pr, double& deltaLiquid, double& deltaVapour);

// Auxiliary saturation equations (reduced values, Tr = T/647.096).
void WaterAuxSatPressure(double Tr, double& Pr, double& dPrdTr);
double WaterAuxSatLiquidDensity(double Tr);
double WaterAuxSatVapourDensity(double Tr);

// ---- Entry points at (T, P) used by the water property bridge ----

// Density (kg/m3) and (dP/d rho)_T (MPa m3/kg) at P (MPa) and T (K) from
// rhoStart. Returns 5 for P outside (1e-20, 10000] MPa (rho = rhoStart), 6 for T
// outside [190, 5000] K, 7 more than 35 K below the sublimation or melting
// temperature (rho = 1e-20), otherwise the density status (0 converged).
// densityFlags/densityValues (may be null) receive the solved P, rho and slope.
int IAPWS95DensityAtTP(double P, double rhoStart, double T, int* densityFlags, double* densityValues, double& rho,
                       double& dPdRho);

// Fills record.values for record.requestFlags at (T, rho), and the refractive
// indices of record.wavelengths. Pass index 1 (in the record) leaves the
// residual terms out. Below Tc a density between the saturated densities is
// treated as two-phase: record.phaseIndicator 2 (4 when the saturation
// converged below 273.16 K), h, s, u, a weighted by the vapour fraction, the
// two-phase cv, cp 0, codes 13 on and the refractive indices cleared; 3 when
// the saturation solve failed; 1 at or above Tc; 0 otherwise, or 1 vapour and
// -1 liquid under WaterPhaseDecision::kClassify. values[kW95Quality] is the
// vapour fraction (0 for a single phase). record.phaseDecision and
// record.phaseFixed change how the phase is found (WaterPropertyRecord.h).
void WaterPropertiesAtTP(double T, double rho, WaterPropertyRecord& record);

// Saturation pressure (MPa) and saturated densities (kg/m3) at T; returns the
// saturation status.
int WaterSaturationAtT(double T, double& Psat, double& rhoLiquid, double& rhoVapour);

// Surface tension (N/m). Returns 1 below 253.15 K and 2 above 647.096 K (sigma
// 0), 3 from 253.15 K to 273.16 K, else 0.
int WaterSurfaceTensionIAPWS94(double T, double& sigma);

// Sublimation temperature (K) of ice at P <= 0.000611657 MPa, and melting
// temperature (K) of the stable ice form at higher P (WaterIceLines.h).
double IceSublimationOrMeltingTemperature(double P);

// True when IAPWS95DensityAtTP offers no fluid density at T (K) and P (MPa)
// because the state lies more than 35 K below the ice line; *limit is then
// that coldest fluid temperature.
bool IAPWS95BelowIceLimit(double T, double P, double& limit);

// Code of the last density solve of IAPWS95DensityAtTP (0 before any).
int IAPWS95LastDensityStatus();
