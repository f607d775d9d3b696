/*
 * Calculates a pure fluid's thermal conductivity as the sum of a dilute-gas part, a
 * density-dependent part and a critical enhancement. ThermalConductivityAtTD asks for them in that
 * order; the fluid's conductivityWord selects the first two and the section's own enhancementWord
 * the third. The TC1, TC2 and TC3 models keep dilute and residual coefficients in the same arrays,
 * dilute ones first, so the offsets of the two parts must agree. The TK2, TK3, TK4 and methane
 * enhancements also need the fluid's equation of state and a viscosity, and they return 0 when the
 * section has no fluid pointer.
 */
#include "models/referencefluids/ConductivityModels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Constants.h"
#include "foundation/PowInt.h"
#include "models/referencefluids/EcsTransport.h"
#include "models/referencefluids/FluidSpecificTransport.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/ThermalConductivityRecord.h"
#include "models/referencefluids/ViscosityModels.h"

namespace {

constexpr int kUnknownConductivityModel = 39;
constexpr double kAvogadro = 6.0221367e23;

// Marks such as -99 sit in the exponent columns as reals, so they are matched within 1e-6 instead
// of exactly.
bool Special(double value, double mark) { return std::fabs(value - mark) < 1e-6; }

double TotalViscosity(double T, double rho, const PureFluid& fluid)
{
    double eta = 0.0;
    int status = 0;
    ViscosityAtTD(eta, status, T, rho, fluid);
    return eta;
}

double Tc1Dilute(double T, const ThermalConductivityRecord& r, const PureFluid& fluid)
{
    const double x = r.nDiluteNumerator > 0 ? T / r.TredDilute : 0.0;
    double S = 0.0;
    // Row order matters, because the -99 and -96 marks act on the sum built so far while ordinary
    // rows, -98 and -97 add to it. With cp0 - 2.5 R = 4, a row a = 2, t = 0 followed by a = 0.5, t
    // = -99 gives 2 * (1 + 2) = 6; in the opposite order the result would be 2.
    for (int k = 0; k < r.nDiluteNumerator; ++k) {
        const double t = r.t[k];
        if (t >= -90.0) {
            S += r.a[k] * std::pow(x, t);
            continue;
        }
        const double R = fluid.gasConstant, M = fluid.molarMass;
        const double cp0 = FluidIdealCp(T, const_cast<PureFluid*>(&fluid));
        double eta0 = 0.0;
        int status = 0;
        if (Special(t, -99.0)) {
            S *= 1.0 + r.a[k] * (cp0 - 2.5 * R);
        } else if (Special(t, -98.0)) {
            DiluteGasViscosity(status, T, fluid, eta0);
            S += r.a[k] * (cp0 - R) * eta0;
        } else if (Special(t, -97.0)) {
            DiluteGasViscosity(status, T, fluid, eta0);
            S += r.a[k] * eta0;
        } else if (Special(t, -96.0)) {
            DiluteGasViscosity(status, T, fluid, eta0);
            S = (S * (cp0 / R - 2.5) + 3.75) * R * eta0 / M;
        }
    }
    if (r.nDiluteDenominator > 0) {
        double D = 0.0;
        for (int k = r.nDiluteNumerator; k < r.nDiluteNumerator + r.nDiluteDenominator; ++k) D += r.a[k] * std::pow(x, r.t[k]);
        S /= D;
    }
    return S * r.lambdaRedDilute;
}

double Tc1Residual(double T, double rho, const ThermalConductivityRecord& r)
{
    // Here tau is T over the reducing temperature, the inverse of the tau used by the
    // equation-of-state forms.
    const double tau = T / r.TredResidual;
    const double delta = rho / r.DredResidual;
    // The residual rows follow both groups of dilute rows: with 3 numerator and 1 denominator rows
    // they start at index 4.
    const int first = r.nDiluteNumerator + r.nDiluteDenominator;
    double S = 0.0;
    for (int k = first; k < first + r.nResidualNumerator; ++k) {
        const double l = r.l[k];
        // A -99 mark is an operation, not a term: below both reducing values it divides the sum of
        // the preceding rows by exp(Z). Z is negative there, so the sum grows. Elsewhere the row
        // has no effect; the temperature test also keeps the base y of the fractional powers
        // positive.
        if (Special(l, -99.0)) {
            if (T < r.TredResidual && rho < r.DredResidual) {
                const double y = std::cbrt(1.0 - T / r.TredResidual);
                const double Z = -1.880284 * std::pow(y, 1.062) - 2.8526531 * std::pow(y, 2.5) - 3.000648 * std::pow(y, 4.5) -
                                 5.251169 * std::pow(y, 7.5) - 13.191869 * std::pow(y, 12.5) - 37.553961 * std::pow(y, 23.5);
                S /= std::exp(Z);
            }
            continue;
        }
        if (l < -90.0) continue;
        double v = r.a[k] * std::pow(tau, r.t[k]) * std::pow(delta, r.d[k]);
        // An l of 0 means no exponential factor; without the test the term would be multiplied by
        // exp(-1), about 0.37.
        if (l != 0.0) v *= std::exp(-std::pow(delta, l));
        S += v;
    }
    if (r.nResidualDenominator > 0 && delta > 0.0) {
        double D = 0.0;
        const int from = first + r.nResidualNumerator;
        for (int k = from; k < from + r.nResidualDenominator; ++k) D += r.a[k] * std::pow(tau, r.t[k]) * std::pow(delta, r.d[k]);
        if (D != 0.0) S /= D;
    }
    return S * r.lambdaRedResidual;
}

double Tc2Dilute(double T, const ThermalConductivityRecord& r, const PureFluid& fluid)
{
    const double sigma = r.a[0], eok = r.a[1], C = r.a[2], e0 = r.a[3], e1 = r.a[4];
    const double omega = CollisionIntegral(T, eok, fluid, r.collisionWord.c_str());
    const double etaStar = C * std::sqrt(T) / (sigma * sigma * omega);
    const double R = fluid.gasConstant;
    const double cp0 = FluidIdealCp(T, const_cast<PureFluid*>(&fluid));
    // The term 3.75 R stands alone when cp0 equals 2.5 R, as for a monatomic gas; any further heat
    // capacity is weighted by e0 + e1 * eok / T.
    return ((e1 * eok / T + e0) * (cp0 - 2.5 * R) + 3.75 * R) * etaStar * 0.001 / fluid.molarMass;
}

double Tc2Residual(double T, double rho, const ThermalConductivityRecord& r)
{
    const double* v = r.a;
    const double a0 = v[5], a1 = v[6], a2 = v[7], b0 = v[8], b1 = v[9], b2 = v[10], c0 = v[11], c1 = v[12];
    // A ratio of polynomials in density whose leading factor rho makes the part vanish at zero
    // density. Its coefficients begin at index 5, after the five that Tc2Dilute uses.
    return rho * (rho * (b0 + b1 / T + b2 / (T * T)) + a0 + a1 / T + a2 / (T * T)) / (1.0 + rho * (c0 + c1 / T));
}

double Tc3Dilute(double T, const ThermalConductivityRecord& r)
{
    const double sigma = r.a[0], eok = r.a[1], C = r.a[2], n = r.t[2];
    const double y = std::cbrt(eok / T);
    double S = 0.0;
    // The powers of y run from 3 down to -5, so in temperature the terms go from eok / T to (T /
    // eok)^(5/3).
    for (int k = 0; k <= 8; ++k) S += r.a[3 + k] * std::pow(y, 3 - k);
    return C * std::pow(T, n) * S / (sigma * sigma);
}

double Tc3Residual(double T, double rho, const ThermalConductivityRecord& r, const PureFluid& fluid)
{
    // The enhancement below divides by W and B, which are both zero at zero density.
    if (rho == 0.0) return 0.0;
    // Uses the numbering of Tc3Dilute, whose nine coefficients are c(0) to c(8); the residual ones
    // therefore start at c(9), which is r.a[12].
    auto c = [&](int k) { return r.a[3 + k]; };
    const double lnT = std::log(T / c(12));
    const double I = rho * (c(9) + c(10) * (c(11) - lnT) * (c(11) - lnT));
    const double g = c(13) + c(14) / T;
    const double f = std::pow(rho, 0.1) * (c(15) + c(16) * std::pow(T, -1.5)) + g +
                     std::sqrt(rho) * (rho - c(20)) / c(20) * (c(17) + c(18) / T + c(19) / (T * T));
    // At vanishing density f tends to g, so subtracting exp(g) makes E tend to 0 and leaves the
    // dilute value to Tc3Dilute.
    const double E = std::exp(f) - std::exp(g);
    const double k = 1.38054e-16, NA = 6.0225e23, M = fluid.molarMass, eok = r.a[1];
    auto& mutableFluid = const_cast<PureFluid&>(fluid);
    double dPdRho = 0.0, dPdT = 0.0;
    mutableFluid.dPdRhoAt(T, rho, dPdRho);
    mutableFluid.dPdTAt(T, rho, dPdT);
    // The enhancement is worked out in CGS units: kPa to dyn/cm2 is a factor 1e4 and mol/L to
    // g/cm3 is M / 1000, which together give 1e7 / M for the density slope.
    const double Prho = dPdRho * 1e7 / M, PT = dPdT * 1e4;
    const double rhom = rho * M / 1000.0;
    double X = 0.0;
    if (Prho >= 0.0) {
        const double eta = TotalViscosity(T, rho, fluid);
        const double A = (T * PT) * (T * PT) * k / std::sqrt(Prho * rhom);
        const double B = std::sqrt(std::pow(c(22), 5.0) * rhom * NA / M * eok / T) * c(21) * 6.0 * kPi * eta / 1e5;
        const double W = std::sqrt(T * k * rhom * NA / M);
        X = A / (W * B);
    }
    const double dr = (rho - fluid.rhoc) / fluid.rhoc, dt = (T - fluid.Tc) / fluid.Tc;
    // The damping factor is 1 at the critical point and falls quickly away from it: at T = Tc and
    // twice the critical density it is exp(-4.25), about 0.014.
    return X * std::exp(-4.25 * dr * dr * dr * dr - 18.66 * dt * dt) / 1e5 + E + I;
}

}  // namespace

void DiluteGasThermalConductivity(double& value, int& status, double T, const PureFluid& fluid)
{
    const std::string& w = fluid.conductivityWord;
    const ThermalConductivityRecord* r = fluid.conductivity;
    if (r == nullptr) return;
    if (w == "TC1") value = Tc1Dilute(T, *r, fluid);
    else if (w == "TC2") value = Tc2Dilute(T, *r, fluid);
    else if (w == "TC3") value = Tc3Dilute(T, *r);
    else if (w == "TC6") {
        value = 0.0;
        status = kUnknownConductivityModel;
    }
}

void ResidualThermalConductivity(int& status, double& value, double T, double rho, const PureFluid& fluid)
{
    status = 0;
    const std::string& w = fluid.conductivityWord;
    const ThermalConductivityRecord* r = fluid.conductivity;
    if (r == nullptr) return;
    if (w == "TC0") value = FluidSpecificThermalConductivity(T, rho, *r, status);
    else if (w == "TC1") value = Tc1Residual(T, rho, *r);
    else if (w == "TC2") value = Tc2Residual(T, rho, *r);
    else if (w == "TC3") value = Tc3Residual(T, rho, *r, fluid);
    else if (w == "TC6") {
        value = 0.0;
        status = kUnknownConductivityModel;
    }
}

int ThermalConductivityAtTD(const PureFluid& fluid, int& status, double& value, double T, double rho)
{
    if (fluid.conductivity == nullptr) {
        status = -1;
        return 0;
    }
    double lambda0 = 0.0, lambdaR = 0.0, lambdaC = 0.0;
    // A TC0 section has no separate dilute part; its value comes entirely from the residual call
    // below.
    if (fluid.conductivityWord != "TC0") DiluteGasThermalConductivity(lambda0, status, T, fluid);
    ResidualThermalConductivity(status, lambdaR, T, rho, fluid);
    CriticalEnhancement(lambdaC, 0, T, rho, status, const_cast<PureFluid&>(fluid));
    value = lambda0 + lambdaR + lambdaC;
    return 0;
}

void CriticalEnhancement(double& value, int passOn, double T, double rho, int& status, PureFluid& fluid)
{
    status = 0;
    if (fluid.conductivity == nullptr) return;
    const ThermalConductivityRecord& r = *fluid.conductivity;
    const std::string& w = r.enhancementWord;
    if (w == "TK1") value = EnhancementTK1(T, rho, r);
    else if (w == "TK2") value = EnhancementTK2(T, rho, r);
    else if (w == "TK3") value = EnhancementTK3(T, rho, r);
    else if (w == "TK4") value = EnhancementTK4(T, rho, r);
    else if (w == "NH3") value = EnhancementAmmonia(T, rho, r);
    else if (w == "CH4") value = EnhancementMethane(T, rho, r);
    else if (w == "NUL") value = 0.0;
    else if (w == "TK6") {
        if (fluid.viscosityWord == "ECS" && fluid.ecsTransport != nullptr) {
            // The eta, lambda and ecsStatus of this call are dropped, so it can matter only
            // through state it changes before the enhancement is requested.
            double eta = 0.0, lambda = 0.0;
            int ecsStatus = 0;
            EcsTransport(*fluid.ecsTransport, nullptr, eta, lambda, ecsStatus, passOn, T, rho);
        }
        value = fluid.ThermalConductivityEnhancement(nullptr, T, rho, status, passOn);
    }
}

double EnhancementTK1(double T, double rho, const ThermalConductivityRecord& record)
{
    const EnhancementBlock& b = record.enhancement;
    // The sign of Tref1 selects the direction of the ratio. At T = 95, Tref1 = 190 gives tau = 0.5
    // and Tref1 = -190 gives tau = 2. Tref2 works the same way for the exponential rows.
    const double tau = b.Tref1 <= 0.0 ? std::fabs(b.Tref1) / T : T / b.Tref1;
    const double delta = rho / b.Dref1;
    auto row = [&](int k, bool denominator) {
        const double* v = b.rows[k];
        // In a denominator row the integer 99 folds tau about v[1] / 2: with v[1] = 2, tau = 0.8
        // and tau = 1.2 both give 1.2.
        const double tt = denominator && b.rowIntegers[k][0] == 99 ? std::max(tau, v[1] - tau) : tau + v[1];
        double term = v[0] * std::pow(tt, v[2]);
        if (!(std::fabs(delta) <= 1e-12 && v[4] == 0.0)) term *= std::pow(delta + v[3], v[4]);
        return term;
    };
    double N = 0.0;
    for (int k = 0; k < b.counts[0]; ++k) N += row(k, false);
    if (b.counts[1] > 0) {
        double D = 0.0;
        for (int k = b.counts[0]; k < b.counts[0] + b.counts[1]; ++k) D += row(k, true);
        N /= D;
    }
    if (b.counts[2] > 0) {
        const double tau2 = b.Tref2 <= 0.0 ? std::fabs(b.Tref2) / T : T / b.Tref2;
        const double delta2 = rho / b.Dref2;
        double L = 0.0;
        const int first = b.counts[0] + b.counts[1];
        for (int k = first; k < first + b.counts[2]; ++k) {
            const double* v = b.rows[k];
            // The delta exponent of these rows is their fourth real.
            L += v[0] * PowInt(tau2 + v[1], b.rowIntegers[k][0]) * PowInt(delta2 + v[2], static_cast<int>(v[3]));
        }
        // Below -500 the exponential is under 1e-217, so the whole enhancement is taken as 0.
        if (L < -500.0) return 0.0;
        N *= std::exp(L);
    }
    return N * b.lambdaMult;
}

double EnhancementTK2(double T, double rho, const ThermalConductivityRecord& r)
{
    if (rho < 1e-6 || r.fluid == nullptr) return 0.0;
    PureFluid& fluid = *r.fluid;
    const EnhancementBlock& b = r.enhancement;
    // Numbers the coefficients from 1, so v(1) is r.a[0].
    auto v = [&](int k) { return r.a[k - 1]; };
    const double tau = b.Tref1 / T, delta = rho / b.Dref1;
    const double A1 = fluid.ResidualPhi(0, 1, tau, delta, nullptr);
    const double A2 = fluid.ResidualPhi(0, 2, tau, delta, nullptr);
    const double A11 = fluid.ResidualPhi(1, 1, tau, delta, nullptr);
    const double R = fluid.gasConstant, Tc = fluid.Tc, rhoc = fluid.rhoc;
    // Both slopes follow from P = rho R T (1 + A1). The derivatives already carry their powers of
    // tau and delta, so no reducing values appear, and the factor 1000 turns kPa into Pa to match
    // Pc below.
    const double Prho = 1000.0 * R * T * (1.0 + 2.0 * A1 + A2);
    const double PT = 1000.0 * R * rho * (1.0 + A1 - A11);
    const double Pc = 1000.0 * fluid.Pc;
    // With a slope that is zero or negative E is 0, and so is the product returned.
    const double E = Prho > 0.0 ? std::pow(rho * Pc / (Prho * rhoc * rhoc), v(16)) : 0.0;
    const double H = rhoc * T * PT / rho;
    const double D = std::exp(-std::min(500.0, v(15) * std::pow(std::fabs(rho - rhoc) / rhoc, 4.0) +
                                                   v(14) * std::pow(std::fabs(T - Tc) / Tc, 4.0)));
    const double lnT = std::log(T / v(23));
    // The viscosity is built from the section's own coefficients, not from the fluid's viscosity
    // model: a dilute term, a term linear in density, and a difference of exponentials that
    // vanishes at zero density, as in Tc3Residual.
    const double eta = std::sqrt(T) * v(3) / (v(1) * v(1) * CollisionIntegral(T, v(2), fluid, r.collisionWord.c_str())) +
                       rho * (v(20) + v(21) * (v(22) - lnT) * (v(22) - lnT)) +
                       std::exp(std::sqrt(rho) * (rho - rhoc) / rhoc * (v(28) + v(29) / T + v(30) / (T * T)) +
                                std::pow(rho, 0.1) * (v(26) + v(27) * std::pow(T, -1.5)) + v(24) + v(25) / T) -
                       std::exp(v(24) + v(25) / T);
    return D * E * v(19) * v(17) * H * H / Pc / (eta * 1e-6 * 6.0 * kPi * v(18));
}

ModeCouplingParameters ModeCouplingFromBlock(const EnhancementBlock& b)
{
    ModeCouplingParameters p;
    // Each parameter is the first value of its row; rows 3 and 4 are passed over.
    p.nu = b.rows[0][0];
    p.gamma = b.rows[1][0];
    p.R0 = b.rows[2][0];
    p.xi0 = b.rows[5][0];
    p.Gamma = b.rows[6][0];
    p.qDinv = b.rows[7][0];
    p.Tref = b.rows[8][0];
    return p;
}

bool ModeCouplingTimesViscosity(PureFluid& fluid, double T, double rho, const ModeCouplingParameters& p, double& value)
{
    value = 0.0;
    if (rho < 1e-6) return false;
    const double Pc = fluid.Pc, rhoc = fluid.rhoc;
    double dT = 0.0, dRef = 0.0;
    fluid.dPdRhoAt(T, rho, dT);
    fluid.dPdRhoAt(p.Tref, rho, dRef);
    // The susceptibility at Tref, scaled by Tref / T, is subtracted as background. The difference
    // is exactly 0 at T = Tref, so the enhancement ends there.
    const double dchi = Pc * rho / (rhoc * rhoc * dT) - Pc * rho / (rhoc * rhoc * dRef) * p.Tref / T;
    // Written as a negation so that a NaN is refused too; the fractional power below needs a
    // positive base.
    if (!(dchi > 0.0)) return false;
    const double xi = p.xi0 * std::pow(dchi / p.Gamma, p.nu / p.gamma);
    const double y = xi / p.qDinv;
    double Cv = 0.0, Cp = 0.0;
    fluid.HeatCapacitiesAt(T, rho, Cv, Cp);
    // As qDinv is a length, y is a pure ratio. With y = 1, Cv / Cp = 0.5 and rho = rhoc, omega is
    // about 0.568 and omega0 about 0.336, so the difference of about 0.232 is what counts.
    const double omega = 2.0 / kPi * ((Cp - Cv) / Cp * std::atan(y) + Cv / Cp * y);
    const double omega0 = 2.0 / kPi * (1.0 - std::exp(-1.0 / (1.0 / y + (y * rhoc / rho) * (y * rhoc / rho) / 3.0)));
    // The gas constant over kAvogadro is the Boltzmann constant. The viscosity is left out of the
    // denominator, so the caller has to divide by it, as EnhancementTK3 does.
    value = (omega - omega0) * rho * 1e9 * Cp * p.R0 * (fluid.gasConstant / kAvogadro) * T / (6.0 * kPi * xi);
    return true;
}

double EnhancementTK3(double T, double rho, const ThermalConductivityRecord& r)
{
    if (rho < 1e-6 || r.fluid == nullptr) return 0.0;
    double value = 0.0;
    if (!ModeCouplingTimesViscosity(*r.fluid, T, rho, ModeCouplingFromBlock(r.enhancement), value)) return 0.0;
    return value / TotalViscosity(T, rho, *r.fluid) * r.enhancement.lambdaMult;
}

double EnhancementTK4(double T, double rho, const ThermalConductivityRecord& r)
{
    if (rho < 1e-6 || r.fluid == nullptr) return 0.0;
    PureFluid& fluid = *r.fluid;
    const EnhancementBlock& b = r.enhancement;
    auto row = [&](int k) { return b.rows[k - 1][0]; };
    // The critical constants come from the enhancement block, not from the fluid, so they can
    // differ from the values the equation of state uses.
    const double Tc = b.Tref1, rhoc = b.Dref1, Pc = b.Pref1;
    double dPdRho = 0.0, dPdT = 0.0;
    fluid.dPdRhoAt(T, rho, dPdRho);
    fluid.dPdTAt(T, rho, dPdT);
    double bb = Pc * rho / (rhoc * rhoc * dPdRho);
    if (bb >= 0.0) bb = std::pow(bb, row(3));
    const double m = rhoc * T * dPdT / rho;
    const double A = bb * (row(2) * row(1) / Pc * m * m) * 1e21;
    const double dr = (rho - rhoc) / rhoc, dt = (T - Tc) / Tc;
    // Density distance counts to the fourth power and temperature distance squared; the cap at 500
    // bounds the exponent far from the critical point.
    const double D = std::exp(-std::min(500.0, dr * dr * dr * dr * row(5) + dt * dt * row(4)));
    return D * A / (row(6) * 6.0 * kPi * TotalViscosity(T, rho, fluid)) * b.lambdaMult;
}

double EnhancementAmmonia(double T, double rho, const ThermalConductivityRecord& r)
{
    // Without a fluid pointer fixed constants serve, so this form still gives a value where the
    // fluid-based ones return 0.
    const double M = r.fluid != nullptr ? r.fluid->molarMass : 17.03026;
    const double rhoc = r.fluid != nullptr ? r.fluid->rhoc : 13.2118;
    const double D = M * rho;
    const double dT = std::fabs(T - 405.4) / 405.4;
    double dTp = dT, F = 0.0, E = 0.0;
    // Close to 405.4 K but outside the densities 9.6 to 18, a fixed distance replaces dTp, so the
    // negative powers of dTp below stay finite. Inside that density range T = 405.4 exactly would
    // divide by zero, and the next branch sets F and E directly.
    if (T > 404.4 && T < 406.5 && (rho < 9.6 || rho > 18.0)) {
        dTp = static_cast<double>(0.002f);
    } else if (dT == 0.0) {
        F = 1e20;
        E = -1e20;
    }
    if (dTp != 0.0) {
        const double t = 1e5 * (2.18 - 0.12 / std::exp(17.8 * dT));
        F = std::exp(-36.0 * dT * dT) * T * T * 1.656792e-23 * t * t * 4.23e-9 * (1.429 * std::sqrt(dT) + 1.0) / std::pow(dTp, 1.24) /
            ((1.34e-10 / std::pow(dTp, 0.63)) * (std::sqrt(dT) + 1.0) * (1.6 * dT + 2.6) * 1e-5 * 18.84954);
        E = 16.5 * std::log(dTp) + 143.35;
    }
    const double G = E * E;
    // The two branches meet at D = 141: there D * D / 19881 is 1 and (141 - 225.6)^2 is 7157.16.
    // The low-density branch then falls to 0 with the square of density.
    if (rho / rhoc < 0.6) return F * G / (G + 7157.16) * D * D / 19881.0;
    return F * G / (G + (D - 225.6) * (D - 225.6));
}

double EnhancementMethane(double T, double rho, const ThermalConductivityRecord& r)
{
    if (r.fluid == nullptr) return 0.0;
    PureFluid& fluid = *r.fluid;
    const double R = fluid.gasConstant, Tc = fluid.Tc, rhoc = fluid.rhoc;
    double dPdRho = 0.0, dPdT = 0.0;
    fluid.dPdRhoAt(T, rho, dPdRho);
    fluid.dPdTAt(T, rho, dPdT);
    // At zero density the quotient would be 0 / 0; 1 is its ideal-gas limit.
    const double g = std::fabs(rho) <= 1e-12 ? 1.0 : dPdT / (R * rho);
    const double h = dPdRho / (R * T);
    double X = (Tc / T) * 0.28631 * (rho / rhoc) / h;
    // A negative slope makes X negative, and its fractional power would be NaN, so a large fixed
    // value takes its place.
    if (X < 0.0) X = 1e5;
    // Positive below the critical density, the opposite sign to dr in the other enhancements. The
    // linear term makes the damping lopsided: the density part of the exponent is about 0.35 at
    // drho = 0.5 but 0.99 at -0.5.
    const double drho = (rhoc - rho) / rhoc;
    const double eta = TotalViscosity(T, rho, fluid);
    return 0.001 * 91.855 / eta * (T / Tc) * (T / Tc) * g * g * std::pow(X, 0.4681) *
           std::exp(-(2.646 * std::sqrt(std::fabs((Tc - T) / Tc)) + 2.678 * drho * drho - 0.637 * drho));
}
