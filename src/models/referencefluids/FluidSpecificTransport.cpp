/*
 * Evaluates viscosity and thermal conductivity from temperature and density for fluids that each
 * have a formula of their own. The two functions at the end pick the formula by comparing the
 * record's fluidWord, and they write status only when no word matches. Some formulas read their
 * coefficients from the record's arrays, walking the rows section by section with a running index,
 * so section order and row counts must agree with the code; others carry them as literals. The
 * properties are coupled: water conductivity reuses the water viscosity parts through the fluid's
 * viscosity record, and helium conductivity calls ViscosityAtTD. Pressure derivatives come from
 * the fluid attached to the record.
 */
#include "models/referencefluids/FluidSpecificTransport.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/PowInt.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/ThermalConductivityRecord.h"
#include "models/referencefluids/ViscosityModels.h"

namespace {

constexpr int kUnknownViscosityFluid = 49;
constexpr int kUnknownConductivityFluid = 39;

// Keeps a value away from zero before it is used as the base of a power. The replacement is always
// positive, so -1e-15 becomes +1e-12 and loses its sign.
double Tiny(double v) { return std::fabs(v) < 1e-12 ? 1e-12 : v; }

double Gas(const PureFluid* fluid) { return fluid != nullptr ? fluid->gasConstant : 8.314472; }
// With no fluid the molar mass is 0. The ethylene and helium viscosity formulas then see zero
// density and reduce to their dilute part, while the neon result becomes 0.
double Molar(const PureFluid* fluid) { return fluid != nullptr ? fluid->molarMass : 0.0; }

// The result is 0 when there is no fluid, so a caller that divides by it has to test it first, as
// WaterConductivity does.
double DPdRho(PureFluid* fluid, double T, double rho)
{
    double v = 0.0;
    if (fluid != nullptr) fluid->dPdRhoAt(T, rho, v);
    return v;
}
double DPdT(PureFluid* fluid, double T, double rho)
{
    double v = 0.0;
    if (fluid != nullptr) fluid->dPdTAt(T, rho, v);
    return v;
}

// The ordinary rows of a VS0 section start after its dilute rows.
int ResidualStart(const ViscosityRecord& r) { return std::max(r.nDilute, 0); }

// Dense-fluid term shared by the R23 viscosity and conductivity, each passing its own
// coefficients. It needs rho below rhoL: the factor 1 / (rhoL - rho) and the exponent both grow
// without bound as rho approaches rhoL.
double R23Dense(double T, double rho, double R, double rhoL, double C1, double C2, double dG)
{
    return std::sqrt(T) * std::pow(rho / rhoL, C1) * C2 * rhoL * rhoL / (rhoL - rho) * std::exp(rho / (rhoL - rho) * dG / (R * T));
}

// Each bracket is a sum exp(x) + exp(-x), whose minimum is 2 at x = 0. The leading 4 therefore
// makes the result exactly peak at T = Tred and rho = Dred. The differences are not scaled, so the
// width depends on the units: one density unit away, at T = Tred, leaves about 0.648 of peak.
double R23Critical(double T, double rho, double Tred, double Dred, double peak)
{
    return 4.0 * peak / ((std::exp(rho - Dred) + std::exp(Dred - rho)) * (std::exp(T - Tred) + std::exp(Tred - T)));
}

double R23Viscosity(double T, double rho, const ViscosityRecord& r)
{
    double eta0 = 0.0;
    // Without a fluid or dilute rows eta0 stays 0, and only the dense and critical terms
    // contribute.
    if (r.fluid != nullptr && r.nDilute > 0) {
        const double omega = CollisionIntegral(T, r.epsilonOverK, *r.fluid, r.collisionWord.c_str());
        eta0 = r.etaRedDilute * r.a[0] * std::sqrt(T / r.TredDilute) / (r.sigma * r.sigma * omega);
    }
    // Five coefficients are read in this fixed order from the first row after the dilute ones.
    const int k = ResidualStart(r);
    const double rhoL = r.a[k], C1 = r.a[k + 1], C2 = r.a[k + 2], dG = r.a[k + 3], etac = r.a[k + 4];
    // The weight on the dilute value is 1 at zero density and, for positive C1, fades to 0 as rho
    // nears rhoL, where R23Dense takes over. Beyond rhoL the base is negative, and a non-integer
    // C1 would give NaN.
    const double etaA = std::pow((rhoL - rho) / rhoL, C1) * eta0;
    return etaA + R23Dense(T, rho, Gas(r.fluid), rhoL, C1, C2, dG) + R23Critical(T, rho, r.TredResidual, r.DredResidual, etac);
}

// mu0 and mu1 of the water viscosity at (T, rho).
void WaterViscosityParts(double T, double rho, const ViscosityRecord& r, double& mu0, double& mu1)
{
    const double Tr = T / r.TredResidual, rhor = rho / r.DredResidual;
    const double u = Tiny(1.0 / Tr - 1.0), v = Tiny(rhor - 1.0);
    // k is carried from the first loop into the second, so the nSimple rows must directly follow
    // the close-packed ones. That count may be negative, and its magnitude is used. For example,
    // nDilute = -1, nInitial = 0, nClosePacked = -4 and nSimple = 3 use rows 0 to 3 for S and rows
    // 4 to 6 for E.
    int k = ResidualStart(r) + std::max(r.nInitial, 0);
    double S = 0.0;
    const int nCp = std::abs(r.nClosePacked);
    for (int i = 0; i < nCp; ++i, ++k) S += r.a[k] / std::pow(Tr, r.t[k]);
    // S is a divisor, so there must be at least one close-packed row.
    mu0 = std::sqrt(Tr) / S;
    double E = 0.0;
    for (int i = 0; i < r.nSimple; ++i, ++k)
        E += r.a[k] * PowInt(u, static_cast<int>(r.t[k])) * PowInt(v, static_cast<int>(r.d[k]));
    // At zero density the exponent is 0 and mu1 is 1, leaving mu0 alone.
    mu1 = std::exp(rhor * E);
}

double WaterViscosity(double T, double rho, const ViscosityRecord& r)
{
    double mu0 = 0.0, mu1 = 0.0;
    WaterViscosityParts(T, rho, r, mu0, mu1);
    double mu2 = 1.0;
    const double Tr = T / r.TredResidual, rhor = rho / r.DredResidual;
    // The enhancement applies only in this narrow window around the reducing point, and only if
    // the record has the extra rows. Elsewhere mu2 stays 1.
    if (r.nNumerator > 0 && Tr > 0.997 && Tr < 1.0082 && rhor > 0.755 && rhor < 1.29) {
        // This sum has to match the rows consumed in WaterViscosityParts. Two rows follow: the
        // first gives pStar, and the second gives the factor in a, the exponent in t and the
        // threshold in d.
        const int k = ResidualStart(r) + std::max(r.nInitial, 0) + std::abs(r.nClosePacked) + r.nSimple;
        const double pStar = r.a[k], A = r.a[k + 1], x = r.t[k + 1], chiMin = r.d[k + 1];
        const double chi = rhor * pStar / (r.DredResidual * DPdRho(r.fluid, T, rho));
        if (chi >= chiMin) mu2 = A * std::pow(chi, x);
    }
    return r.etaRedResidual * mu0 * mu1 * mu2;
}

// With rho in mol/L and M in g/mol the result is in g/cm3. For instance, 7.9 and 28 give about
// 0.221, the density at which drho in the callers passes through zero.
double EthyleneDensity(double rho, double M) { return M * rho / 1000.0; }

double EthyleneViscosity(double T, double rho, const ViscosityRecord& r)
{
    const double rhom = EthyleneDensity(rho, Molar(r.fluid)), drho = (rhom - 0.221) / 0.221, x = std::cbrt(T);
    // Nine terms in powers of the cube root of T, from T^-1 to T^(5/3). They depend on temperature
    // alone.
    const double eta0 = 2500840.6184 / (x * x) - 3509822.5018 / T - 583655.40744 / x + 4554.9146583 + 22881.683403 * x -
                        4731.8682077 * x * x + 450.22249258 * T - 21.490688088 * std::pow(x, 4) + 0.41649263233 * std::pow(x, 5);
    // At zero density the inner exponent is 0, so the bracket is 1 - 1 and the excess vanishes,
    // leaving eta0.
    const double etaE = std::exp(-4.8544486732 - 1824.1971308 / T) *
                        (std::exp(std::sqrt(rhom) * drho * (1.5913024509 - 205.13573927 / T - 39478.454708 / (T * T)) +
                                  std::pow(rhom, 0.1) * (13.033585236 + 27808.928908 / std::pow(T, 1.5))) -
                         1.0);
    return (eta0 + etaE) / 10.0;
}

double NeonViscosity(double T, double rho, const ViscosityRecord& r)
{
    const double M = Molar(r.fluid);
    const double Ts = T / 0.29944, lg = std::log10(Ts);
    const double omega = 0.68321 * (17.67484 - 2.78751 * lg + 311498.7 / std::pow(Ts, 2) - 4.88265e7 / std::pow(Ts, 3) +
                                    3.938774e9 / std::pow(Ts, 4) - 1.654629e11 / std::pow(Ts, 5) + 2.86561e12 / std::pow(Ts, 6));
    const double eta0 = 266.93 * std::sqrt(T * M) / omega;
    const double y = rho * M / 1673.0, L = std::log10(T / 122.1);
    // b depends on density through y and on temperature through L. At T = 122.1 L is 0 and the
    // second polynomial drops out.
    const double b = 3.05e-10 * ((1.0301 - 0.99175 * y + 2.47127 * y * y - 3.11864 * std::pow(y, 3) + 1.57066 * std::pow(y, 4)) -
                                 L * (0.48148 - 1.18732 * y + 2.80277 * y * y - 5.41058 * std::pow(y, 3) + 7.04779 * std::pow(y, 4) -
                                      3.76608 * std::pow(y, 5)));
    // z is proportional to rho times the cube of b, so it is 0 at zero density and the series
    // below starts from 1.
    const double z = b * b * b * 1.2612895002341473e24 * rho * 1000.0;
    return eta0 * (1.0 + 0.27676 * z + 0.014355 * z * z + 2.648 * std::pow(z, 3) - 1.9643 * std::pow(z, 4) + 0.89161 * std::pow(z, 5)) /
           100.0;
}

double HeliumViscosity(double T, double rho, const ViscosityRecord& r)
{
    // 5.7037825 is ln(300), so L is continuous at 300 and constant above it. From there on the
    // temperature dependence comes from etaH alone.
    const double L = T <= 300.0 ? std::log(T) : 5.7037825;
    const double rhom = Molar(r.fluid) * rho / 1000.0;
    const double B1 = 87.6799309 - 47.5295259 / L - 42.0741589 * L + 8.33128289 * L * L - 0.589252385 * L * L * L;
    const double B2 = 547.309267 / L - 904.870586 + 431.404928 * L - 81.4504854 * L * L + 5.37008433 * L * L * L;
    const double B3 = 3331.0863 - 1684.39324 / L - 1632.19172 * L + 308.804413 * L * L - 20.2936367 * L * L * L;
    const double etaD = std::exp(1.00347841 - 0.135311743 / L + 1.20654649 * L - 0.149564551 * L * L + 0.0125208416 * L * L * L);
    const double E = std::exp(B1 * rhom + B2 * rhom * rhom + B3 * rhom * rhom * rhom);
    if (T <= 100.0) return etaD * E / 10.0;
    double etaH = 196.0 * std::pow(T, 0.71938) * std::exp(12.451 / T - 295.67 / (T * T) - 4.1249);
    // Blends linearly from etaD at 100 to etaH at 110, so the result joins the branch above
    // without a jump. At T = 105 each has half the weight.
    if (T < 110.0) etaH = etaD + (etaH - etaD) * (T - 100.0) / 10.0;
    // Equals etaH + etaD * (E - 1): the density effect is added to etaH as a difference, and it is
    // 0 at zero density, where E is 1.
    return (etaH + etaD * E - etaD) / 10.0;
}

// The exponents run from -1 at k = 1 to 5/3 at k = 9, so a must point at nine coefficients.
// Hydrogen viscosity and conductivity both use it with their own rows.
double HydrogenDilute(double T, const double* a)
{
    double S = 0.0;
    for (int k = 1; k <= 9; ++k) S += a[k - 1] * std::pow(T, (k - 4) / 3.0);
    return 100.0 * S;
}

double HydrogenViscosity(double T, double rho, const ViscosityRecord& r)
{
    const double eta0 = HydrogenDilute(T, r.a + ResidualStart(r));
    // Returns before the logarithm of the density is taken. The negated form also catches NaN.
    if (!(rho > 0.0)) return eta0;
    const double rhom = 2.0159 * rho / 1000.0, y = rhom / 0.07, Tp = std::min(T, 100.0);
    // exp(log(rhom)) contributes a plain factor rhom, which makes the excess go to 0 with density.
    // Tp stops the temperature effect in the second exponential above 100.
    const double dEta = 0.1 * std::exp(std::log(rhom) + 5.7694 + 65.0 * std::pow(rhom, 1.5) - 6e-6 * std::exp(127.2 * rhom)) *
                        std::exp((10.0 + 7.2 * (std::pow(y, 6) - std::pow(y, 1.5)) - 17.63 * std::exp(-58.75 * y * y * y)) / Tp);
    return eta0 + dEta;
}

double R23Conductivity(double T, double rho, const ThermalConductivityRecord& r)
{
    // Seven coefficients follow the dilute rows, with the constant B2 stored before the slope B1
    // of the linear dilute part.
    const int k = r.nDiluteNumerator + r.nDiluteDenominator;
    const double rhoL = r.a[k], B2 = r.a[k + 1], B1 = r.a[k + 2], C1 = r.a[k + 3], C2 = r.a[k + 4], dG = r.a[k + 5], lc = r.a[k + 6];
    return (std::pow((rhoL - rho) / rhoL, C1) * (B1 * T + B2) + R23Dense(T, rho, Gas(r.fluid), rhoL, C1, C2, dG) +
            R23Critical(T, rho, r.TredResidual, r.DredResidual, lc)) /
           1000.0;
}

double WaterConductivity(double T, double rho, const ThermalConductivityRecord& r)
{
    const double Tr = T / r.TredResidual, rhor = rho / r.DredResidual;
    const double u = Tiny(1.0 / Tr - 1.0), v = Tiny(rhor - 1.0);
    double S = 0.0;
    int k = 0;
    for (int i = 0; i < r.nDiluteNumerator; ++i, ++k) S += r.a[k] / std::pow(Tr, r.t[k]);
    const double lambda0 = std::sqrt(Tr) / S;
    // Reset rather than carried on, because denominator rows may lie between the dilute numerator
    // and the residual rows.
    k = r.nDiluteNumerator + r.nDiluteDenominator;
    double E = 0.0;
    for (int i = 0; i < r.nResidualNumerator; ++i, ++k)
        E += r.a[k] * PowInt(u, static_cast<int>(r.t[k])) * PowInt(v, static_cast<int>(r.d[k]));
    const double lambda1 = std::exp(rhor * E);
    double lambda2 = 0.0;
    const double dPdRho = DPdRho(r.fluid, T, rho);
    // The tests keep the divisors rhor and dPdRho positive, and with them the base of the
    // fractional power of chi. If one fails, lambda2 stays 0.
    if (rhor > 0.0 && dPdRho > 0.0 && r.fluid != nullptr && r.fluid->viscosity != nullptr) {
        double mu0 = 0.0, mu1 = 0.0;
        // Uses the viscosity record's own reducing values and only mu0 and mu1, without the mu2
        // enhancement.
        WaterViscosityParts(T, rho, *r.fluid->viscosity, mu0, mu1);
        const double chi = rhor * 22115.0 / (r.DredResidual * dPdRho);
        const double pt = DPdT(r.fluid, T, rho) / 22115.0;
        // The last exponential confines the term to the neighbourhood of the reducing point. At Tr
        // = 1.5 and rhor = 1 it is already down to about 0.009.
        lambda2 = 0.0013848 / (mu0 * mu1) * (T / rhor) * (T / rhor) * pt * pt * std::pow(chi, 0.4678) * std::sqrt(rhor) *
                  std::exp(-18.66 * (Tr - 1.0) * (Tr - 1.0) - std::pow(rhor - 1.0, 4));
    }
    return (lambda0 * lambda1 + lambda2) * r.lambdaRedResidual;
}

// Built like EthyleneViscosity: a dilute series in the cube root of T plus an excess that vanishes
// at zero density. The sum is divided by 1000 here, not by 10.
double EthyleneConductivity(double T, double rho, const ThermalConductivityRecord& r)
{
    const double rhom = EthyleneDensity(rho, Molar(r.fluid)), drho = (rhom - 0.221) / 0.221, x = std::cbrt(T);
    const double l0 = 468062.4952 / (x * x) - 290342.3528 / T - 189547.83215 / x - 4826.2235392 + 22434.09372 * x -
                      6620.6354818 * x * x + 899.37717078 * T - 60.559143718 * std::pow(x, 4) + 1.6370306422 * std::pow(x, 5);
    const double le = std::exp(742.0521631 / T - 13.04503323) *
                      (std::exp(std::sqrt(rhom) * drho * (13502.56962 / (T * T) + 96.456068829 / T - 0.30083271933) +
                                std::pow(rhom, 0.1) * (18.214616599 - 9903.022496 / std::pow(T, 1.5))) -
                       1.0);
    return (l0 + le) / 1000.0;
}

double HeliumConductivity(double T, double rho, const ThermalConductivityRecord& r)
{
    const double tau = T / r.TredResidual, delta = rho / r.DredResidual;
    double L = 0.0;
    // Starts at 1 because row 0 is the factor in front of the exponential.
    for (int k = 1; k < r.nDiluteNumerator; ++k) L += r.a[k] * std::pow(tau, r.t[k]);
    const double l0 = r.nDiluteNumerator > 0 ? r.a[0] * std::pow(tau, r.t[0]) * std::exp(L) : 0.0;
    double le = 0.0;
    const int first = r.nDiluteNumerator + r.nDiluteDenominator;
    for (int k = first; k < first + r.nResidualNumerator; ++k) {
        // t is an exponent on the cube root of tau, so t = 3 means tau to the first power.
        double v = r.a[k] * std::pow(std::cbrt(tau), r.t[k]) * std::pow(delta, r.d[k]);
        // A nonzero l multiplies the term by l * ln(delta). Zero density is skipped because its
        // logarithm is not finite.
        if (r.l[k] != 0.0 && delta != 0.0) v *= std::log(std::pow(delta, r.l[k]));
        le += v;
    }
    double lc = 0.0;
    if (T >= 3.5 && T <= 12.0 && r.fluid != nullptr) {
        PureFluid* fluid = r.fluid;
        const double rhom = rho * fluid->molarMass;
        const double dr = std::fabs(rhom - 69.158) / 69.158, dt = std::fabs(T - 5.18992) / 5.18992;
        double kappa = 1.0 / (DPdRho(fluid, T, rho) * rho * 1000.0);
        // Measures the distance from the critical point as an ellipse: w reaches 1 at dr = 0.25
        // with dt = 0, or at dt = 0.2 with dr = 0.
        const double w = (4.0 * dr) * (4.0 * dr) + (dt / 0.2) * (dt / 0.2);
        if (w < 1.0) {
            const double s = dt / std::pow(dr, 2.8137310073157007), x = (s + 0.392) / 0.392, E = std::pow(x, 0.7108);
            const double G = 1.0 + 0.27156 * E, m = std::pow(G, 0.24521665728756317);
            const double ks = (69.158 / rhom) * (69.158 / rhom) /
                              (std::pow(dr, 3.304) *
                               (4.304 * 2.8461 * x * m - (1.9716502959183673 * 0.1743 * m * E / G + 2.8461 * m / 0.392) * s / 0.3554)) /
                              227460.0;
            // Fades from the scaled form ks at the centre to the equation-of-state value at w = 1,
            // so kappa is continuous at the edge. For dr = 0.125 and dt = 0, w is 0.25 and ks has
            // three quarters of the weight.
            kappa = (1.0 - w) * ks + w * kappa;
        }
        double eta = 0.0;
        int status = 0;
        ViscosityAtTD(eta, status, T, rho, *fluid);
        eta *= 1e-6;
        const double PT = 1000.0 * DPdT(fluid, T, rho);
        // lc divides by eta and takes the square root of kappa, so it stays 0 when eta is 0 or
        // kappa is negative.
        if (kappa >= 0.0 && eta != 0.0)
            lc = std::sqrt(kappa) * T * T / rhom / eta * PT * PT * std::exp(-18.66 * dt * dt - 4.25 * std::pow(dr, 4)) * 3.4685233e-17 *
                 3.726229668;
    }
    return (l0 + le + lc) * r.lambdaRedResidual;
}

double HydrogenExcess(double rho, double T, const double* c)
{
    if (rho <= 0.0) return 0.0;
    // This closed form does not use c; the fitted form below reads c[0] to c[7].
    if (T > 80.0 || rho < 0.001)
        return (std::exp(2.1 * std::pow(rho, 0.36)) - 1.0) * (1.0664e-8 * T + 0.000038611) + 0.0015843 * rho;
    // The exponent is 0 at rho = c[7], where t is 1.
    const double t = std::pow(rho, (rho - c[7]) / c[7]), r10 = std::pow(rho, 0.1);
    const double E = c[0] + c[1] * t + c[2] * r10 + c[3] * t / (T * T) + c[4] * r10 / std::pow(T, 1.5) + c[5] / T + c[6] * t / T;
    return E < 3000.0 ? (std::exp(E) - std::exp(c[0] + c[5] / T)) / 10.0 : 0.0;
}

double HydrogenCritical(double rho, double T)
{
    // A bell curve in density whose centre is 15.556 at T = 32.938 and moves to higher density as
    // T departs from that value.
    const double q = 0.138 * ((rho - 15.556) - 0.008229 * std::pow(std::fabs(T - 32.938), 1.5));
    // The linear factor turns negative above about T = 108.37; the clamp prevents a negative
    // contribution.
    return std::max(0.0, 1000.0 * std::exp(-q * q) * (0.00635363 - 0.00005863 * T));
}

// Entry i belongs to T = 70 + 10 * i, so the 35 entries span 70 to 410. HydrogenTable relies on
// this spacing and length for both tables.
constexpr double kNormalHydrogen[35] = {0.0505, 0.0568, 0.0632, 0.0695, 0.0763, 0.0829, 0.0896, 0.0962, 0.1026, 0.1092, 0.1157, 0.122,
                                        0.1282, 0.1342, 0.1401, 0.1458, 0.1514, 0.1569, 0.1622, 0.1674, 0.1725, 0.1774, 0.1823, 0.187,
                                        0.1917, 0.1962, 0.2012, 0.2061, 0.211, 0.2158, 0.2203, 0.225, 0.2295, 0.234, 0.238};
constexpr double kParaHydrogen[35] = {0.0529, 0.0617, 0.0714, 0.0816, 0.0924, 0.1028, 0.1125, 0.1213, 0.1294, 0.1365, 0.1427, 0.1482,
                                      0.153, 0.1574, 0.1614, 0.1651, 0.1687, 0.1723, 0.1758, 0.1793, 0.1828, 0.1863, 0.1899, 0.1935,
                                      0.1972, 0.201, 0.2048, 0.2088, 0.2129, 0.2169, 0.2208, 0.2249, 0.229, 0.233, 0.237};

double HydrogenTable(const double* table, double T, double slope)
{
    // Beyond the last entry the value grows linearly, with slope given per 10 degrees.
    if (T > 410.0) return table[34] + slope * (T - 410.0) / 10.0;
    const double pos = std::max(0.0, (T - 70.0) / 10.0);
    // Capping i at 33 keeps table[i + 1] inside the array: at T = 410 pos is 34, and the
    // interpolation yields table[34]. Below 70 the first entry is used. For T = 95, pos is 2.5,
    // and the first table gives 0.0632 + 0.5 * 0.0063 = 0.06635.
    const int i = std::min(33, static_cast<int>(pos));
    return table[i] + (table[i + 1] - table[i]) * (pos - i);
}

double HydrogenHigh(double rho, double T, double para)
{
    const double ln = HydrogenTable(kNormalHydrogen, T, 0.0045), lp = HydrogenTable(kParaHydrogen, T, 0.004);
    double lr = 0.0;
    if (T > 77.0 && T < 108.35658) {
        const double q = 0.138 * (rho - 15.556 + 0.008229 * std::pow(T - 32.938, 1.5));
        lr = std::exp(-q * q) * (0.00635363 - 0.00005863 * T);
    }
    // The correction is 0 at para = 0.25 and the full difference lp - ln at para = 1.
    return (0.000070588 * T + 0.971516) * ln + (lp - ln) / 0.75 * (para - 0.25) + lr +
           (std::exp(2.1 * std::pow(rho, 0.36)) - 1.0) * (1.066433014e-7 * T + 0.00003861103193) + 0.001584312604 * rho;
}

// Density at (T, P) on the liquid root; rho itself when the pressure there is below P.
double HydrogenCappedDensity(PureFluid* fluid, double T, double rho, double Pcap)
{
    if (fluid == nullptr) return rho;
    double P = 0.0;
    fluid->Pressure(T, rho, nullptr, P);
    if (P < Pcap) return rho;
    double capped = 0.0;
    int ierr = 0;
    fluid->DensityFromTP(T, Pcap, nullptr, 1, 0, capped, ierr);
    return capped;
}

double HydrogenConductivity(double T, double rho, const ThermalConductivityRecord& r)
{
    // Fixed layout of r.a: 0 to 8 for the dilute series, 9 to 16 for HydrogenExcess and 17 for the
    // para fraction.
    const double* dilute = r.a;
    const double* c = r.a + 9;
    const double para = r.a[17];
    double low = 0.0, high = 0.0;
    if (T <= 90.0) {
        const double rp = HydrogenCappedDensity(r.fluid, T, rho, 12000.0);
        low = 1000.0 * HydrogenExcess(rp, T, c) + HydrogenDilute(T, dilute) + HydrogenCritical(rp, T);
        // The formula is evaluated at the capped density and extended exponentially to the real
        // one. The factor is 1 when the cap did not act; 10 density units beyond it give about
        // 1.52.
        if (rho != 0.0) low *= std::exp(0.041758537 * (rho - rp));
        if (T < 70.0) return low / 1000.0;
    }
    // The high-temperature form has its own, larger pressure cap, so its density may differ from
    // rp.
    const double rpp = HydrogenCappedDensity(r.fluid, T, rho, 60000.0);
    high = HydrogenHigh(rpp, T, para);
    if (rho != 0.0) high *= std::exp(0.041758537 * (rho - rpp));
    if (T > 90.0) return high;
    const double f = (T - 70.0) / 20.0;
    // Weights go from all low at 70 to all high at 90, matching the early returns on both sides.
    // low needs the division by 1000 to be on the same scale as high; at T = 75 f is 0.25.
    return (1.0 - f) * low / 1000.0 + f * high;
}

double HeavyWaterConductivity(double T, double rho, const ThermalConductivityRecord& r)
{
    // d equals Tr / (2.2 - Tr) below Tr = 1.1 and stays at 1 from there on.
    const double Tr = T / r.TredResidual, rhor = rho / r.DredResidual, d = Tr / (std::fabs(Tr - 1.1) + 1.1);
    double l0 = 0.0, lr = 0.0;
    int k = 0;
    for (int i = 0; i < r.nDiluteNumerator; ++i, ++k) l0 += r.a[k] * std::pow(Tr, r.t[k]);
    // k continues straight from the dilute rows, and the density exponent is taken from t.
    for (int i = 0; i < r.nResidualNumerator; ++i, ++k) lr += r.a[k] * std::pow(rhor, r.t[k]);
    // The offset of -1 makes C[1] the first coefficient after the residual rows; eleven are
    // needed.
    const double* C = r.a + k - 1;  // C[1..11]
    lr += C[2] * (1.0 - std::exp(C[1] * rhor));
    const double B = std::exp(C[5] * Tr + C[6] * Tr * Tr);
    const double l = std::exp(C[7] * (rhor - 1.0) * (rhor - 1.0)) + C[8] * std::exp(C[9] * (rhor - C[10]) * (rhor - C[10]));
    // The two fractions act as smooth switches that fade out as d rises, passing one half at d =
    // 0.85 and d = 2/3, which are Tr of about 1.01 and 0.88.
    const double l3 = C[3] * B * l *
                      (1.0 + l * l * (3.5 * l / (std::exp(100.0 * (d - 1.0) + 15.0) + 1.0) +
                                      C[4] * std::pow(B, 4) / (std::exp(60.0 * (d - 1.0) + 20.0) + 1.0)));
    // The tenth power keeps this term almost off until high density: the bracket is about 0.0001
    // at rhor = 1 and 0.63 at rhor = 2.5.
    const double l4 = C[11] * std::pow(B, 1.2) * (1.0 - std::exp(-std::pow(rhor / 2.5, 10)));
    return (l0 + lr + l3 + l4) * r.lambdaRedResidual;
}

}  // namespace

// Matching is exact and case-sensitive. status is left untouched on a match, so the caller must
// initialise it; otherwise the code is 49 and the value 0.
double FluidSpecificViscosity(double T, double rho, const ViscosityRecord& record, int& status)
{
    const std::string& w = record.fluidWord;
    if (w == "ETY") return EthyleneViscosity(T, rho, record);
    if (w == "NEO") return NeonViscosity(T, rho, record);
    if (w == "R23") return R23Viscosity(T, rho, record);
    if (w == "H2O") return WaterViscosity(T, rho, record);
    if (w == "HE") return HeliumViscosity(T, rho, record);
    if (w == "H2") return HydrogenViscosity(T, rho, record);
    status = kUnknownViscosityFluid;
    return 0.0;
}

// The word list differs from the viscosity one: D2O is handled only here and NEO only there, so
// NEO ends here with code 39 and the value 0.
double FluidSpecificThermalConductivity(double T, double rho, const ThermalConductivityRecord& record, int& status)
{
    const std::string& w = record.fluidWord;
    if (w == "ETY") return EthyleneConductivity(T, rho, record);
    if (w == "R23") return R23Conductivity(T, rho, record);
    if (w == "D2O") return HeavyWaterConductivity(T, rho, record);
    if (w == "H2O") return WaterConductivity(T, rho, record);
    if (w == "HE") return HeliumConductivity(T, rho, record);
    if (w == "H2") return HydrogenConductivity(T, rho, record);
    status = kUnknownConductivityFluid;
    return 0.0;
}
