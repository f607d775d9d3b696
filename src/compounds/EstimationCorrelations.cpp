/*
 * Estimates critical constants, molecular weight, acentric factor, heat capacity and related
 * properties of a compound, mostly from its normal boiling point in K and its liquid density in
 * kg/m3. Many correlations were fitted in °R, °F, psia or ft3/lbmol, so they convert on entry and
 * convert the result back. Inputs and results share kUndefinedValue as the mark of a missing
 * value, which lets one estimate feed the next; functions that return coefficients use a null
 * pointer instead. Those pointers lead to static arrays, which the next call of the same function
 * overwrites.
 */
#include "compounds/EstimationCorrelations.h"

#include <cmath>
#include <initializer_list>

#include "compounds/ChemicalFamilies.h"
#include "compounds/LeeKeslerVaporPressure.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVSimpleEstimator.h"
#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/numerics/SafeMath.h"

namespace {

// In kg/m3; a density of 850 becomes a specific gravity of about 0.8508.
constexpr double kWaterDensity = 999.022;
constexpr double kPsiaPerKPa = 6.892857143;  // kPa per psia, as the correlations were fitted
constexpr double kFt3PerLbmol = 0.062427961;  // m3/kmol per ft3/lbmol

// Exact comparison, which works because the marker is assigned and not computed. A NaN does not
// count as missing.
bool Missing(double v) { return v == kUndefinedValue; }

double Gravity(double density) { return density / kWaterDensity; }

// The factor 1.8 turns K into °R: 400 K at gravity 0.75 gives 8.963 / 0.75, about 11.95.
double Watson(double Tb, double sg) { return std::cbrt(1.8 * Tb) / sg; }

double ApiGravity(double sg) { return 141.5 / sg - 131.5; }

// The Lee-Kesler reduced vapour-pressure form solved for the acentric factor.
double LeeKeslerOmegaFromVapourPressure(double Tbr, double Pc)
{
    const double lnT = std::log(Tbr);
    const double T6 = std::pow(Tbr, 6.0);
    // At the normal boiling point the reduced pressure is 101.325 / Pc with Pc in kPa. The form is
    // ln Pr = f0 + omega * f1, so the numerator is ln Pr - f0 and the denominator f1.
    return (std::log(101.325 / Pc) - 5.92714 + 6.09648 / Tbr + 1.28862 * lnT - 0.169347 * T6) /
           (15.2518 - 15.6875 / Tbr - 13.4721 * lnT + 0.43577 * T6);
}

// Ratio of the Twu corrections.
double TwuRatio(double f)
{
    // f = 0 gives 1, which leaves the n-alkane value unchanged; f = 0.01 gives (1.02 / 0.98)^2,
    // about 1.083. The expression has a pole at f = 0.5.
    const double q = (1.0 + 2.0 * f) / (1.0 - 2.0 * f);
    return q * q;
}

// Reduced temperature distance of the n-alkane reference, 1 - Tb / Tc°.
double TwuTau(double Tb) { return 1.0 - Tb / TwuAlkaneCriticalTemperature(Tb); }

// Fills the caller's seven-slot array, so it must have at least that size, and returns the same
// pointer for use in a return statement.
const double* CpArray(double* shared, double A, double B, double C)
{
    shared[0] = A;
    shared[1] = B;
    shared[2] = C;
    shared[3] = 0.0;
    shared[4] = 0.0;
    shared[5] = 0.0;
    shared[6] = 1.0;
    return shared;
}

}  // namespace

// The polynomial gives the logarithm of the pressure in psia from the boiling point in °R and the
// inverse gravity. Only the density is tested for a missing value, so Tb must be known.
double EstimateLeeKeslerPc(double Tb, double density)
{
    if (Missing(density)) return kUndefinedValue;
    const double s = 1.0 / Gravity(density);
    const double T = 1.8 * Tb;
    const double lnP = 8.3634 - 0.0566 * s - (0.24244 + 2.2898 * s + 0.11857 * s * s) * 1e-3 * T +
                       (1.4685 + 3.648 * s + 0.47277 * s * s) * 1e-7 * T * T -
                       (0.42019 + 1.6977 * s * s) * 1e-10 * T * T * T;
    return BoundedExp(lnP) * kPsiaPerKPa;
}

double EstimateLeeKeslerTc(double Tb, double density)
{
    if (Missing(density)) return kUndefinedValue;
    const double sg = Gravity(density);
    const double T = 1.8 * Tb;
    const double TcR = 341.7 + 811.0 * sg + (0.4244 + 0.1174 * sg) * T + (0.4669 - 3.2623 * sg) * 1e5 / T;
    // A critical temperature at or below the boiling point makes no sense, so 1.03 * Tb replaces
    // it and keeps Tb / Tc below 1.
    return T >= TcR ? 1.03 * Tb : TcR / 1.8;
}

double EstimateLeeKeslerOmega(double Tb, double density, double Tc, double Pc)
{
    if (Missing(density) || Missing(Tc) || Missing(Pc)) return kUndefinedValue;
    const double Tbr = Tb / Tc;
    // Up to 0.8 the vapour-pressure form is solved for omega; heavier cuts above it use a fit in
    // the Watson factor and Tbr.
    if (Tbr <= 0.8) return LeeKeslerOmegaFromVapourPressure(Tbr, Pc);
    const double Kw = Watson(Tb, Gravity(density));
    return -7.904 + 0.1352 * Kw - 0.007465 * Kw * Kw + 8.359 * Tbr + (1.408 - 0.01063 * Kw) / Tbr;
}

// Applies the vapour-pressure form at every reduced boiling point, without the switch at 0.8. The
// argument tested takes part only in the check for missing values, not in the formula.
double LeeKeslerOmegaFromReducedBoilingPoint(double Tb, double tested, double Tc, double Pc)
{
    if (Missing(tested) || Missing(Tc) || Missing(Pc)) return kUndefinedValue;
    return LeeKeslerOmegaFromVapourPressure(Tb / Tc, Pc);
}

const double* EstimateLeeKeslerIgCpCoefficients(double Tb, double density, double omega, double M)
{
    static double shared[7];
    if (Missing(density) || Missing(omega) || Missing(M)) return nullptr;
    // Omega is a divisor below, so zero and negative values are replaced by 0.3; the negated test
    // catches NaN as well.
    if (!(omega > 0.0)) omega = 0.3;
    const double Kw = Watson(Tb, Gravity(density));
    // The correction vanishes at Watson factors 10 and 12.8, and squaring q keeps c from going
    // negative.
    const double q = (12.8 - Kw) * (10.0 - Kw) / (10.0 * omega);
    const double c = q * q;
    // M turns a value per mass into one per mole and 4.1868 turns Btu/(lb °R) into kJ/(kg K). B
    // and C carry one and two further factors 1.8 because their temperature powers change from °R
    // to K.
    const double A = M * (0.02827 * Kw - 0.33886 - 0.26105 * c + 0.59332 * omega * c) * 4.1868;
    const double B =
        M * (c * (4.56 - 9.48 * omega) * 1e-4 - (0.9291 - 1.1543 * Kw + 0.0368 * Kw * Kw) * 1e-4) * 4.1868 * 1.8;
    const double C = M * (c * (0.536 - 0.6828 * omega) * 1e-7 - 1.6658e-7) * 4.1868 * 1.8 * 1.8;
    return CpArray(shared, A, B, C);
}

// Expands the reduced Lee-Kesler equation into ln P = c0 + c1 / T + c3 ln T + c4 T^c5, with T in K
// and P in the unit of Pc. Moving Tc out of the reduced temperature puts ln Tc into c0, Tc into c1
// and Tc^-6 into c4. Tc must be positive, as its logarithm is taken without a check.
const double* LeeKeslerVaporPressureCoefficients(double Tc, double Pc, double omega)
{
    static double shared[6];
    if (Missing(Pc) || Missing(omega)) return nullptr;
    const double lnTc = std::log(Tc);
    shared[0] = std::log(Pc) + 1.28862 * lnTc + 5.92714 + omega * (13.4721 * lnTc + 15.2518);
    shared[1] = -Tc * (15.6875 * omega + 6.09648);
    shared[2] = 0.0;
    shared[3] = -(13.4721 * omega + 1.28862);
    shared[4] = (0.43577 * omega + 0.169347) / std::pow(Tc, 6.0);
    shared[5] = 6.0;
    return shared;
}

double EstimateStdLiquidDensityFromTb(double Tb)
{
    if (Missing(Tb)) return kUndefinedValue;
    // Boiling point in °F. The limit 80.33 below is exactly 300 K, where the exponential and the
    // polynomial both give about 635 kg/m3, so the density does not jump.
    const double t = 1.8 * Tb - 459.67;
    if (t < 80.33) return std::exp(5.2589 + 0.0039841 * Tb);
    const double sg = t > 850.0 ? 1.05626 - 125.114 / t
                                : 0.5516 + 0.001208 * t - 2.231e-6 * t * t + 2.265e-9 * t * t * t -
                                      8.614e-13 * t * t * t * t;
    return sg * kWaterDensity / 0.9991;
}

// Below 111.7 K a plain proportion replaces the fit, so Tb / Tc stays at 0.586 there. Otherwise
// the fit works in °R, with a simpler form from 1900 °R on; both divisors are about 0.98262 at
// that point, so the branches meet.
double TwuAlkaneCriticalTemperature(double Tb)
{
    if (Tb < 111.7) return 1.7064 * Tb;
    const double T = 1.8 * Tb;
    const double TcR = T < 1900.0 ? T / (0.533272 + 0.000191017 * T + 7.79681e-8 * T * T - 2.84376e-11 * T * T * T +
                                         9.59468e27 / std::pow(T, 13.0))
                                  : T / (1.0 - 33.0296 / T);
    return TcR / 1.8;
}

// Gravity of the n-alkane with this boiling point, the reference from which the Twu functions
// measure a compound's deviation.
double TwuAlkaneSpecificGravity(double Tb)
{
    const double tau = TwuTau(Tb);
    return 0.843593 - 0.128624 * tau - 3.36159 * std::pow(tau, 3.0) - 13749.5 * std::pow(tau, 12.0);
}

// The fit gives the boiling point as a function of theta = ln M, so M is found by Newton's method
// on theta. A failed or unfinished iteration returns kUndefinedValue.
double TwuAlkaneMolecularWeight(double Tb)
{
    const double T = 1.8 * Tb;
    const double divisor = 10.44 - 0.0052 * T;
    // The start is M = T / (10.44 - 0.0052 T): 342 K is 615.6 °R and gives about 85. Above roughly
    // 2007 °R the divisor is no longer positive and ln T is used instead.
    double theta = divisor > 0.0 ? std::log(T / divisor) : std::log(T);
    for (int step = 0; step < 50; ++step) {
        const double e = std::exp(5.71419 + 2.71579 * theta - 0.28659 * theta * theta - 39.8544 / theta -
                                  0.122488 / (theta * theta));
        const double f = e - 24.7522 * theta + 35.3155 * theta * theta - T;
        const double df = e * (2.71579 - 2.0 * 0.28659 * theta + 39.8544 / (theta * theta) +
                               2.0 * 0.122488 / (theta * theta * theta)) -
                          24.7522 + 2.0 * 35.3155 * theta;
        // A zero slope would divide by zero, and a non-finite residual cannot recover in later
        // steps.
        if (df == 0.0 || !std::isfinite(f)) return kUndefinedValue;
        const double next = theta - f / df;
        // A change of 1e-4 in theta is a relative change of 1e-4 in M, so returning the current
        // theta instead of next makes no practical difference.
        if (std::fabs(next - theta) < 1e-4) return std::exp(theta);
        theta = next;
    }
    return kUndefinedValue;
}

double TwuAlkaneCriticalPressure(double Tb)
{
    if (Tb < 111.7) return 4.1218 * Tb;
    double tau = TwuTau(Tb);
    // Keeps the square root real. At tau = 0 the result is 3.83354^2 = 14.696 psia, one
    // atmosphere, as fits a compound that boils at its critical point.
    if (tau < 0.0) tau = 0.0;
    const double s = 3.83354 + 1.19629 * std::sqrt(tau) + 34.8888 * tau + 36.1952 * tau * tau + 104.193 * std::pow(tau, 4.0);
    return s * s * kPsiaPerKPa;
}

// The fit gives the volume as the inverse eighth power, in ft3/lbmol, which the last factor turns
// into m3/kmol.
double TwuAlkaneCriticalVolume(double Tb)
{
    const double tau = TwuTau(Tb);
    const double v = 1.0 - (0.419869 - 0.505839 * tau - 1.56436 * std::pow(tau, 3.0) - 9481.7 * std::pow(tau, 14.0));
    return std::pow(v, -8.0) * kFt3PerLbmol;
}

double TwuMolecularWeight(double Tb, double density)
{
    if (Missing(Tb) || Missing(density)) return kUndefinedValue;
    const double sg0 = TwuAlkaneSpecificGravity(Tb);
    const double m0 = TwuAlkaneMolecularWeight(Tb);
    if (Missing(sg0) || Missing(m0)) return kUndefinedValue;
    const double r = std::sqrt(1.8 * Tb);
    // Zero when the gravity equals that of the n-alkane; f is then zero too and the reference
    // value comes back unchanged.
    const double dSG = std::exp(5.0 * (sg0 - Gravity(density))) - 1.0;
    const double f = dSG * (std::fabs(0.012342 - 0.328086 / r) + dSG * (0.193168 / r - 0.0175691));
    // The ratio scales the logarithm of M here, whereas the critical properties are multiplied by
    // it directly.
    return std::exp(std::log(m0) * TwuRatio(f));
}

double TwuCriticalTemperature(double Tb, double density)
{
    if (Missing(density)) return kUndefinedValue;
    const double r = std::sqrt(1.8 * Tb);
    const double dSG = std::exp(5.0 * (TwuAlkaneSpecificGravity(Tb) - Gravity(density))) - 1.0;
    const double f = dSG * ((0.0398285 - 0.948125 / r) * dSG - 0.362456 / r);
    return TwuAlkaneCriticalTemperature(Tb) * TwuRatio(f);
}

double TwuCriticalVolume(double Tb, double density)
{
    if (Missing(density)) return kUndefinedValue;
    const double r = std::sqrt(1.8 * Tb);
    const double sg0 = TwuAlkaneSpecificGravity(Tb);
    const double sg = Gravity(density);
    // The volume correction uses the difference of the squared gravities and the factor 4, so this
    // dSG cannot be shared with the other Twu functions.
    const double dSG = std::exp(4.0 * (sg0 * sg0 - sg * sg)) - 1.0;
    const double f = dSG * ((3.01721 / r - 0.182421) * dSG + 0.46659 / r);
    return TwuAlkaneCriticalVolume(Tb) * TwuRatio(f);
}

// Scales the alkane pressure by the corrected temperature and volume as well as by its own ratio,
// so a change to either of those functions changes Pc too.
double TwuCriticalPressure(double Tb, double density)
{
    if (Missing(density)) return kUndefinedValue;
    const double T = 1.8 * Tb;
    const double r = std::sqrt(T);
    const double Tc = TwuCriticalTemperature(Tb, density);
    const double Tc0 = TwuAlkaneCriticalTemperature(Tb);
    const double Vc = TwuCriticalVolume(Tb, density);
    const double Vc0 = TwuAlkaneCriticalVolume(Tb);
    if (Missing(Tc) || Missing(Tc0) || Missing(Vc) || Missing(Vc0)) return kUndefinedValue;
    const double dSG = std::exp(0.5 * (TwuAlkaneSpecificGravity(Tb) - Gravity(density))) - 1.0;
    const double f = dSG * ((252.14 / r - 11.4277 + 0.00230535 * T) * dSG + 2.53262 - 46.1955 / r - 0.00127885 * T);
    return TwuAlkaneCriticalPressure(Tb) * (Tc / Tc0) * (Vc0 / Vc) * TwuRatio(f);
}

// Takes Tb in K without conversion: 400 K at gravity 0.75 gives about 115.
double RiaziDaubertMolecularWeight(double Tb, double density)
{
    if (Missing(density)) return kUndefinedValue;
    return 0.00016607 * std::pow(Tb, 2.1962) * std::pow(Gravity(density), -1.0164);
}

double RiaziDaubertExtendedMolecularWeight(double Tb, double density)
{
    if (Missing(density)) return kUndefinedValue;
    const double sg = Gravity(density);
    return 42.965 * std::exp(0.0002097 * Tb - 7.78712 * sg + 0.00208476 * Tb * sg) * std::pow(Tb, 1.26007) *
           std::pow(sg, 4.98308);
}

double KeslerLeeMolecularWeight(double Tb, double density)
{
    if (Missing(density)) return kUndefinedValue;
    const double sg = Gravity(density);
    const double T = 1.8 * Tb;
    return -12272.6 + 9486.4 * sg + (4.6523 - 3.3287 * sg) * T +
           (1.0 - 0.77084 * sg - 0.02058 * sg * sg) * (1.3437 - 720.79 / T) * 1e7 / T +
           (1.0 - 0.80883 * sg + 0.02226 * sg * sg) * (1.8828 - 181.98 / T) * 1e12 / (T * T * T);
}

// Sums a polynomial in the Watson factor and the boiling point in °F, which gives the base-10
// logarithm of M.
double HariuSageMolecularWeight(double Tb, double density)
{
    if (Missing(density)) return kUndefinedValue;
    static const double a[9] = {0.6670202,     0.1552531,    -0.005378496, 0.004583705, -0.0005755585,
                                0.00002500584, -2.698693e-6, 3.87595e-7,   -1.566228e-8};
    const double Kw = Watson(Tb, Gravity(density));
    const double t = 1.8 * (Tb - 273.15) + 32.0;
    double S = 0.0;
    // The table runs through the powers of Kw first: a[i + 3 * j] belongs to Kw^i * t^j, so a[5]
    // multiplies Kw^2 * t.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) S += a[i + 3 * j] * std::pow(Kw, i) * std::pow(t, j);
    return std::pow(10.0, S);
}

const double* KeslerLeeIdealGasCpCoefficients(double Tb, double density, double M)
{
    static double shared[7];
    if (Missing(density) || Missing(M)) return nullptr;
    const double Kw = Watson(Tb, Gravity(density));
    // Here the Watson factor stands where the Lee-Kesler version has omega, so this variant needs
    // no acentric factor.
    const double q = (12.8 - Kw) * (10.0 - Kw) / (10.0 * Kw);
    const double c = q * q;
    const double A = M * ((0.02827 * Kw - 0.33886) - c * (0.26105 - 0.59332 * Kw)) * 4.1868;
    const double B = M * (-(0.9291 - 1.1543 * Kw + 0.0368 * Kw * Kw) * 1e-4 - 0.000492 * c) * 4.1868 * 1.8;
    const double C = M * (-c * (0.536 - 0.6828 * Kw) * 1e-7 - 1.6658e-7) * 4.1868 * 1.8 * 1.8;
    return CpArray(shared, A, B, C);
}

const double* ApiIdealGasCpCoefficients(double Tb, double density, double M)
{
    static double shared[7];
    if (Missing(density) || Missing(M)) return nullptr;
    const double sg = Gravity(density);
    const double Kw = Watson(Tb, sg);
    const double g = ApiGravity(sg);
    const double h = M * (9.175e-11 * g - 5.633e-8);
    // 1379.01 is 3 * 459.67, three times the offset between °F and °R.
    const double l = 1379.01 * h;
    const double m = M * (0.0003107 - 5.832e-8 * g);
    const double A = (M * (1.7025e-6 * g * g - 1.489e-6 * g * g * g - 0.00002857 * g + 0.088 * Kw +
                           0.004293 * Kw * Kw - 0.0003084 * Kw * Kw * Kw - 0.819) +
                      459.67 * (l - 2.0 * m)) *
                     4.1868;
    const double B = 0.5 * (m - l) * 4.1868 * 1.8;
    const double C = h / 3.0 * 4.1868 * 1.8 * 1.8;
    return CpArray(shared, A, B, C);
}

// The inputs are °F and API gravity, but the coefficients already give K, so the result is not
// converted.
double CavettCriticalTemperature(double Tb, double density)
{
    if (Missing(density)) return kUndefinedValue;
    const double t = 1.8 * Tb - 459.67;
    const double g = ApiGravity(Gravity(density));
    return 426.7062278 + 0.95187183 * t - 0.000601889 * t * t - 0.00495625 * t * g + 2.160588e-7 * t * t * t +
           2.949718e-6 * t * t * g + 1.817311e-8 * t * t * g * g;
}

double CavettCriticalPressure(double Tb, double density)
{
    if (Missing(density)) return kUndefinedValue;
    const double t = 1.8 * Tb - 459.67;
    const double g = ApiGravity(Gravity(density));
    // The power of ten is a pressure in bar; the factor 100 makes it kPa.
    return 100.0 * std::pow(10.0, 1.6675956 + 0.0009412011 * t - 3.047475e-6 * t * t - 0.00002087611 * t * g +
                                      1.5184103e-9 * t * t * t + 1.1047899e-8 * t * t * g - 4.8271599e-8 * t * g * g +
                                      1.3949619e-10 * t * t * g * g);
}

double ApiCriticalVolume(double Tc, double Pc, double omega)
{
    if (Missing(Pc) || Missing(omega)) return kUndefinedValue;
    // Works in psia, °R and ft3/lbmol, hence the gas constant 10.731. The Riedel factor is 5.811 +
    // 4.919 * omega: omega 0.3 gives 7.287 and a divisor of about 3.795, a critical
    // compressibility near 0.264.
    return 10.731 * (1.8 * Tc) / (Pc / kPsiaPerKPa) / (3.72 + 0.26 * (5.811 + 4.919 * omega - 7.0)) * kFt3PerLbmol;
}

double CriticalCompressibility(double Tc, double Pc, double Vc)
{
    if (Missing(Pc) || Missing(Vc)) return kUndefinedValue;
    return Pc * Vc / (kGasConstant * Tc);
}

// Computes omega = exp(b - c * M^d) - a with constants for four family codes and returns
// kUndefinedValue for others. For "AA" and M = 100, M^0.2 is 2.512, the exponent -0.431 and the
// result about 0.35.
double Riazi242AcentricFactor(double M, const std::string& family)
{
    if (Missing(M)) return kUndefinedValue;
    double a, b, c, d;
    if (family == "AA") {
        a = 0.3, b = -3.06826, c = -1.04987, d = 0.2;
    } else if (family == "GA") {
        a = 0.3, b = -8.25682, c = -5.33934, d = 0.08;
    } else if (family == "HA") {
        a = 0.6, b = -5.00861, c = -3.04868, d = 0.1;
    } else if (family == "AR") {
        a = 0.0, b = -14.97, c = -9.48345, d = 0.08;
    } else {
        return kUndefinedValue;
    }
    return std::exp(b - c * std::pow(M, d)) - a;
}

// The reduced pressure stands on both sides of the equation, so it is found by repeated
// substitution from 0.05. The loop stops when two values differ by less than 0.01 in absolute
// terms; after 100 passes the last value is returned without a sign that it did not settle.
double TwuReducedVaporPressure(double Tr, double omega, const KYRTwuOmega& twu)
{
    const double f = twu.A + twu.B / Tr + twu.C * std::log(Tr) + omega * (twu.D + twu.E / Tr + twu.F * std::log(Tr));
    double p = 0.05;
    double next = p;
    for (int k = 0; k < 100; ++k) {
        next = std::exp(f + twu.G * p * Tr * Tr);
        if (std::fabs(p - next) < 0.01) break;
        p = next;
    }
    return next;
}

double AcentricFactorFromTwuVaporPressure(double Tb, double Tc, double Pc, const KYRTwuOmega& twu)
{
    if (Missing(Tb) || Missing(Tc) || Missing(Pc)) return kUndefinedValue;
    const double Tbr = Tb / Tc;
    const double Pbr = 101.325 / Pc;
    const double omega0 = (std::log(Pbr) - twu.G * Pbr / (Tbr * Tbr) - (twu.A + twu.B / Tbr + twu.C * std::log(Tbr))) /
                          (twu.D + twu.E / Tbr + twu.F * std::log(Tbr));
    // Pitzer's definition, taken at a reduced temperature of 0.7: a reduced pressure of 0.05 gives
    // 1.301 - 1 = 0.301.
    return -std::log10(TwuReducedVaporPressure(0.7, omega0, twu)) - 1.0;
}

double PitzerEnthalpyOfVaporization(double Tc, double omega, double T)
{
    // At or above Tc there is no vaporization, and the fractional powers below need a positive x.
    if (Missing(omega) || Missing(T) || Missing(Tc) || T >= Tc) return kUndefinedValue;
    const double x = 1.0 - T / Tc;
    return kGasConstant * Tc * (7.08 * std::pow(x, 0.354) + 10.95 * omega * std::pow(x, 0.456));
}

double PitzerSolubilityParameter(double Tc, double omega, double V)
{
    if (Missing(Tc) || Missing(omega) || Missing(V)) return kUndefinedValue;
    // Compounds that are already supercritical at 25 °C are evaluated at 0.7 * Tc, so the enthalpy
    // stays defined: Tc = 190 K gives T = 133 K.
    const double T = 298.15 < Tc ? 298.15 : 0.7 * Tc;
    const double dH = PitzerEnthalpyOfVaporization(Tc, omega, T);
    if (Missing(dH)) return kUndefinedValue;
    const double dU = dH - kGasConstant * T;
    // The vaporization energy is the enthalpy less R * T. Should that not be positive, the
    // enthalpy itself is used, which keeps the root from a negative argument.
    return SafeSqrt(1000.0 * (dU > 0.0 ? dU : dH) / V);
}

double CostaldDeviationFunction(double T, double Tc)
{
    if (T <= 0.0 || Missing(Tc)) return kUndefinedValue;
    double Tr = T / Tc;
    // The limits 0.25 and 0.99999 keep the divisor Tr - 1.00001 away from zero and negative.
    if (Tr < 0.25) Tr = 0.25;
    if (Tr >= 1.0) Tr = 0.99999;
    return (-0.296123 + 0.386914 * Tr - 0.0427258 * Tr * Tr - 0.0480645 * Tr * Tr * Tr) / (Tr - 1.00001);
}

// Divides the molar volume at 60 °F by the saturated-volume function v0 * (1 - omega * deviation),
// which leaves the characteristic volume. The deviation needs no check of its own, because the
// conditions that make it undefined are excluded before the call.
double CostaldCharacteristicVolume(double M, double rho60, double omegaSRK, double Tc)
{
    if (Missing(M) || Missing(rho60) || Missing(omegaSRK) || Missing(Tc) || rho60 <= 0.0) return kUndefinedValue;
    constexpr double T60F = 288.7055555555555;
    const double deviation = CostaldDeviationFunction(T60F, Tc);
    // Reference-fluid volume function of Hankinson and Thomson, AIChE Journal
    // 25 (1979) 653, at the same reduced temperature (clamped as the
    // deviation function clamps it).
    double Tr = T60F / Tc;
    // These limits must stay equal to those in CostaldDeviationFunction, or v0 and the deviation
    // would belong to different temperatures.
    if (Tr < 0.25) Tr = 0.25;
    if (Tr >= 1.0) Tr = 0.99999;
    const double s = std::cbrt(1.0 - Tr);
    const double v0 = 1.0 + s * (-1.52816 + s * (1.43907 + s * (-0.81446 + s * 0.190454)));
    const double v = M / rho60;
    const double divisor = v0 * (1.0 - omegaSRK * deviation);
    if (divisor == 0.0) return kUndefinedValue;
    return v / divisor;
}

namespace {

// True when the family has the index of one of the codes.
bool InFamilies(const std::string& family, std::initializer_list<const char*> codes)
{
    if (family.empty()) return false;
    const int i = ChemicalFamilyIndex(family);
    // Without this return, an unknown family would match a listed code that has no index either.
    if (i == kNoChemicalFamily) return false;
    for (const char* code : codes)
        if (i == ChemicalFamilyIndex(code)) return true;
    return false;
}

}  // namespace

bool IsParaffinFamily(const std::string& family) { return InFamilies(family, {"AA", "DA", "MA", "OA"}); }

bool IsNaphtheneFamily(const std::string& family) { return InFamilies(family, {"CA", "GA", "HA", "RA"}); }

bool IsAromaticFamily(const std::string& family)
{
    return InFamilies(family, {"AR", "BR", "DR", "HR", "MR", "OR", "PR", "TR"});
}

// Compares the index with two constants instead of code texts; an empty family is not a solid.
bool IsSolidFamilyCode(const std::string& family)
{
    if (family.empty()) return false;
    const int i = ChemicalFamilyIndex(family);
    return i == kInertSolidFamily || i == kSolubleSolidFamily;
}

const TOVFSDoubleVariable& DoublePropertyByName(const std::string& name, const TOVPureComponent& compound)
{
    // The index goes on unchecked, so for an absent name the result depends on what
    // DoublePropertyAt does with kCompoundNotFound.
    return compound.DoublePropertyAt(compound.GetDoubleIndex(name));
}
