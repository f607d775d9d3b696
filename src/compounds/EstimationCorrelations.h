#pragma once
// Published correlations that estimate pure-compound properties from a few
// known ones, mostly the normal boiling point and the standard liquid
// density (60 F). Units: K, kPa, m3/kmol, kg/m3, kJ/kmol and kJ/(kmol K).
// An input that a function tests gives -12321 (a null array for the
// coefficient functions) when it is -12321; the others are used as given.
#include <string>

class KYRTwuOmega;
class TOVPureComponent;
class TOVFSDoubleVariable;

// Lee-Kesler (1975, 1976).
double EstimateLeeKeslerPc(double Tb, double density);
// 1.03 Tb when the correlation falls to or below the boiling point.
double EstimateLeeKeslerTc(double Tb, double density);
// The vapour-pressure form up to Tb/Tc = 0.8, the Watson-factor form above.
double EstimateLeeKeslerOmega(double Tb, double density, double Tc, double Pc);
// Always the vapour-pressure form; tested only is only tested.
double LeeKeslerOmegaFromReducedBoilingPoint(double Tb, double tested, double Tc, double Pc);
// Cp = A + B T + C T^2 as seven values (A, B, C, 0, 0, 0, 1) in one
// process-wide array each call overwrites; an acentric factor not above 0
// counts as 0.3.
const double* EstimateLeeKeslerIgCpCoefficients(double Tb, double density, double omega, double M);
// The Lee-Kesler vapour pressure as the six extended-Antoine coefficients of
// ln P = A + B / (T + C) + D ln T + E T^F (shared array).
const double* LeeKeslerVaporPressureCoefficients(double Tc, double Pc, double omega);

double EstimateStdLiquidDensityFromTb(double Tb);

// Twu (1984): the n-alkane reference of the boiling point and the
// corrections for the specific gravity.
double TwuAlkaneCriticalTemperature(double Tb);
double TwuAlkaneSpecificGravity(double Tb);
// -12321 when the Newton iteration does not settle in 50 steps.
double TwuAlkaneMolecularWeight(double Tb);
double TwuAlkaneCriticalPressure(double Tb);
double TwuAlkaneCriticalVolume(double Tb);
double TwuMolecularWeight(double Tb, double density);
double TwuCriticalTemperature(double Tb, double density);
double TwuCriticalPressure(double Tb, double density);
double TwuCriticalVolume(double Tb, double density);

double RiaziDaubertMolecularWeight(double Tb, double density);
double RiaziDaubertExtendedMolecularWeight(double Tb, double density);
double KeslerLeeMolecularWeight(double Tb, double density);
double HariuSageMolecularWeight(double Tb, double density);

// Seven values as EstimateLeeKeslerIgCpCoefficients (shared arrays).
const double* KeslerLeeIdealGasCpCoefficients(double Tb, double density, double M);
const double* ApiIdealGasCpCoefficients(double Tb, double density, double M);

// Cavett: the value of the published correlation in its own unit.
double CavettCriticalTemperature(double Tb, double density);
double CavettCriticalPressure(double Tb, double density);
double ApiCriticalVolume(double Tc, double Pc, double omega);
double CriticalCompressibility(double Tc, double Pc, double Vc);

// Families "AA", "GA", "HA" and "AR"; -12321 for another family.
double Riazi242AcentricFactor(double M, const std::string& family);
double TwuReducedVaporPressure(double Tr, double omega, const KYRTwuOmega& twu);
double AcentricFactorFromTwuVaporPressure(double Tb, double Tc, double Pc, const KYRTwuOmega& twu);

// Enthalpy of vaporisation at T; -12321 at and above Tc.
double PitzerEnthalpyOfVaporization(double Tc, double omega, double T);
// At 298.15 K when that is below Tc, else at 0.7 Tc.
double PitzerSolubilityParameter(double Tc, double omega, double V);
// V* = (M / rho60) / (V_R0 (1 - omega V_Rdelta)) at 60 F.
double CostaldCharacteristicVolume(double M, double rho60, double omegaSRK, double Tc);
// Tr below 0.25 counts as 0.25, 1 and above as 0.99999; -12321 for T <= 0.
double CostaldDeviationFunction(double T, double Tc);

// Family tests by family index; false for an empty or unknown code.
bool IsParaffinFamily(const std::string& family);
bool IsNaphtheneFamily(const std::string& family);
bool IsAromaticFamily(const std::string& family);
bool IsSolidFamilyCode(const std::string& family);

// The compound's double record of that name, its spare record when the
// name is unknown.
const TOVFSDoubleVariable& DoublePropertyByName(const std::string& name, const TOVPureComponent& compound);
