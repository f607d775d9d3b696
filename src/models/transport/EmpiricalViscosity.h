#pragma once
// Pure-compound viscosity correlations and the gas mixing rule shared by the
// empirical viscosity classes. Viscosities in Pa s, T in K, P in kPa.
namespace tov {

// Glycols with built-in liquid correlations.
enum GlycolKind : int { kEthyleneGlycol = 0, kDiethyleneGlycol = 1, kTriethyleneGlycol = 2, kGlycolKindCount = 3 };
// "107-21-1", "111-46-6", "112-27-6".
const char* GlycolCas(int kind);

// ln mu = A + B/T' + C T' + D T'^2 with T' = min(T, Tc): frozen above Tc.
double LiquidLnViscosity(double A, double B, double C, double D, double T, double Tc);
// Built-in ln mu of a glycol at T (no cap); 0 for an unknown kind.
double GlycolLnViscosity(int kind, double T);
// A + B T + C T^2 up to Tmax, the tangent at Tmax beyond; never below 1e-38.
double GasViscosity(double A, double B, double C, double Tmax, double T);

// Wilke's rule over the compounds with x_i >= 1e-38, times the dense-gas
// factor (a Lucas-type correction in Tr = T/Tcm, Pr = P/Pcm, at least 1)
// when denseGas is set. Arrays hold n values.
double GasMixtureViscosity(int n, const double* x, const double* mu, const double* M, const double* Tc,
                           const double* Pc, double T, double P, bool denseGas);
// The dense-gas factor alone.
double DenseGasViscosityFactor(double Tr, double Pr);

}  // namespace tov
