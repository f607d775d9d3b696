/*
 * Computes viscosity by adding a dilute-gas part, an initial-density part and a residual part,
 * each chosen by the fluid's viscosity word. The two combining routines at the end call the three
 * parts in turn and multiply the initial-density coefficient by the dilute value. The parts read
 * one shared table of coefficient rows, and each finds its first row by adding up the counts of
 * the groups before it, so the row order of the record must match the order used here. Nothing is
 * kept between calls.
 */
#include "models/referencefluids/ViscosityModels.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/PowInt.h"
#include "models/referencefluids/EcsTransport.h"
#include "models/referencefluids/FluidSpecificTransport.h"
#include "models/referencefluids/PureFluid.h"

namespace {

constexpr int kUnknownViscosityModel = 49;

bool Is(const std::string& word, const char* literal) { return word == literal; }

double Vs1Dilute(double T, const ViscosityRecord& r, const PureFluid& fluid)
{
    // Without dilute rows, row 0 belongs to the next group, so it must not be read as the
    // Chapman-Enskog term.
    if (r.nDilute < 1 || T >= 1e8) return 0.0;
    const double x = T / r.TredDilute;
    const double omega = CollisionIntegral(T, r.epsilonOverK, fluid, r.collisionWord.c_str());
    // Row 1 is the Chapman-Enskog term; its exponent is not used.
    double S = r.a[0] * std::sqrt(x) / (r.sigma * r.sigma * omega);
    // The further rows are plain powers of the reduced temperature; neither sigma nor the
    // collision integral enters them.
    for (int k = 1; k < r.nDilute; ++k) S += r.a[k] * std::pow(x, r.t[k]);
    return r.etaRedDilute * S;
}

double Vs1Initial(double T, const ViscosityRecord& r)
{
    if (r.nInitial <= 0) return 0.0;
    // The initial-density rows follow the dilute ones: 2 dilute and 3 initial rows put them at 2
    // to 4.
    const int first = r.nDilute > 0 ? r.nDilute : 0;
    double S = 0.0;
    for (int k = first; k < first + r.nInitial; ++k) S += r.a[k] * std::pow(T / r.TredInitial, r.t[k]);
    return r.BRed * S;
}

double Vs1Residual(double T, double rho, const ViscosityRecord& r, const PureFluid& fluid)
{
    // Near zero density the residual is set to 0 outright, even when a term with density exponent
    // 0 would leave a finite value.
    if (rho < 1e-10) return 0.0;
    const double tau = T / r.TredResidual;
    const double delta = rho / r.DredResidual;
    // A reducing density of 1 means that the powers use the plain density; the exponential factor
    // then reduces by the critical density instead. With rho = 5 and rhoc = 10, delta is 5 but
    // deltaE is 0.5.
    const double deltaE = std::fabs(r.DredResidual - 1.0) < 0.001 ? rho / fluid.rhoc : delta;
    // k is the running row number. The sums below advance it, so they must be called in the order
    // in which the groups are stored.
    int k = std::max(r.nDilute, 0) + std::max(r.nInitial, 0);
    const int nCp = std::abs(r.nClosePacked);
    // With no close-packed rows delta0 stays 1, and its power drops out of the terms.
    double delta0 = 1.0;
    if (r.nClosePacked > 0) {
        delta0 = 0.0;
        for (int i = 0; i < nCp; ++i) delta0 += r.a[k + i] * std::pow(tau, r.t[k + i]);
    } else if (r.nClosePacked < 0) {
        // In this form the first row is a constant over one plus the sum of the others: a count of
        // -3 gives a[k] / (1 + two terms), and the exponent of the first row is not used.
        double S = 0.0;
        for (int i = 1; i < nCp; ++i) S += r.a[k + i] * std::pow(tau, r.t[k + i]);
        delta0 = r.a[k] / (1.0 + S);
    }
    k += nCp;
    auto term = [&](int row, bool expFactor) {
        double v = r.a[row] * std::pow(tau, r.t[row]) * std::pow(delta, r.d[row]) * std::pow(delta0, r.e[row]);
        if (expFactor && r.l[row] > 0) v *= std::exp(-PowInt(deltaE, r.l[row]));
        return v;
    };
    // Sums one group and moves k past it. An empty group returns the given value: 0 where it is
    // added, 1 where it is one side of a quotient.
    auto sum = [&](int count, bool expFactor, double empty) {
        if (count <= 0) return empty;
        double S = 0.0;
        for (int i = 0; i < count; ++i) S += term(k + i, expFactor);
        k += count;
        return S;
    };
    double S = sum(r.nSimple, true, 0.0);
    if (r.nNumerator > 0 || r.nDenominator > 0) {
        // Numerator and denominator are taken in separate statements because both calls advance k;
        // inside one division their order would be unspecified.
        const double N = sum(r.nNumerator, true, 1.0);
        const double D = sum(r.nDenominator, true, 1.0);
        S += N / D;
    }
    // The test is needed because two empty groups would give exp(1/1) and add e to the sum. These
    // rows take no exponential factor of their own.
    if (r.nExpNumerator > 0 || r.nExpDenominator > 0) {
        const double EN = sum(r.nExpNumerator, false, 1.0);
        const double ED = sum(r.nExpDenominator, false, 1.0);
        S += std::exp(EN / ED);
    }
    return S * r.etaRedResidual;
}

// The power is of T itself, not of a reduced temperature, so the coefficient in row 0 carries the
// scaling.
double Vs2Dilute(double T, const ViscosityRecord& r, const PureFluid& fluid)
{
    const double omega = CollisionIntegral(T, r.epsilonOverK, fluid, r.collisionWord.c_str());
    return r.a[0] * std::pow(T, r.t[0]) / (r.sigma * r.sigma * omega);
}

double Vs2Residual(double T, double rho, const ViscosityRecord& r)
{
    const double* c = r.a;  // c[1..12]
    const double lnT = std::log(T / c[4]);
    const double I = rho * (c[1] + c[2] * (c[3] - lnT) * (c[3] - lnT));
    const double g = c[5] + c[6] / T;
    const double theta = std::sqrt(rho) * (rho - c[12]) / c[12];
    const double f = std::pow(rho, 0.1) * (c[7] + c[8] * std::pow(T, -1.5)) + g + theta * (c[9] + c[10] / T + c[11] / (T * T));
    return std::exp(f) - std::exp(g) + I;
}

double Vs3Dilute(double T, const ViscosityRecord& r)
{
    const Vs3Parameters& p = r.vs3;
    double N = 0.0, D = 0.0;
    for (int k = 0; k < p.kA; ++k) N += r.a[k] * std::pow(T / p.TredD, r.t[k]);
    for (int k = p.kA; k < p.kA + p.kB; ++k) D += r.a[k] * std::pow(T / p.TredD, r.t[k]);
    // The quotient is formed only when denominator rows exist; without them D is 0 and the
    // numerator stands alone.
    return p.kB > 0 ? p.etaRedD * N / D : p.etaRedD * N;
}

double Vs3Residual(double T, double rho, const ViscosityRecord& r)
{
    const Vs3Parameters& p = r.vs3;
    // The residual rows start behind both dilute groups, so kA and kB shift them even though their
    // terms are not used here.
    const int first = p.kA + p.kB;
    double N = 0.0, D = 0.0;
    for (int k = first; k < first + p.kC; ++k) N += r.a[k] * std::pow(T / p.TredR, r.t[k]) * std::pow(rho / p.DredR, r.d[k]);
    for (int k = first + p.kC; k < first + p.kC + p.kD; ++k)
        D += r.a[k] * std::pow(T / p.TredR, r.t[k]) * std::pow(rho / p.DredR, r.d[k]);
    if (p.kD > 0 && rho > 0.0 && D != 0.0) return p.etaRedR * N / D;
    return p.etaRedR * N;
}

}  // namespace

double CollisionIntegral(double T, double epsilonOverK, const PureFluid& fluid, const char* word)
{
    const std::string w = word != nullptr ? word : "";
    const double Tstar = T / epsilonOverK;
    const CollisionIntegralData& c = fluid.collision;
    if (w == "CI1") {
        double x = std::log(Tstar);
        // At T* = 1 the logarithm is 0; the tiny replacement keeps the base of the powers nonzero.
        if (std::fabs(x) < 1e-20) x = 1e-20;
        double S = 0.0;
        for (int i = 0; i < c.firstCount; ++i) S += c.firstCoefficient[i] * PowInt(x, c.firstExponent[i]);
        return std::exp(S);
    }
    if (w == "CI2") {
        const double x = std::pow(1.0 / Tstar, 1.0 / 3.0);
        double S = 0.0;
        // The exponents follow from the position, 3, 2, 1, 0, -1 and so on, with x the inverse
        // cube root of T*; the integral is the reciprocal of the sum.
        for (int i = 0; i < c.secondCount; ++i) S += c.secondCoefficient[i] * PowInt(x, 4 - (i + 1));
        return 1.0 / S;
    }
    if (w == "CI0")
        return 1.16145 * std::pow(Tstar, -0.14874) + 0.52487 * std::exp(-0.7732 * Tstar) + 2.16178 * std::exp(-2.43787 * Tstar);
    return 1.0;
}

void DiluteGasViscosity(int& status, double T, const PureFluid& fluid, double& eta0)
{
    status = 0;
    const std::string& w = fluid.viscosityWord;
    // This branch needs the ECS data, the others need the viscosity record. A known word whose
    // data is absent falls through to status 49 with eta0 = 0.
    if ((w.rfind("EC", 0) == 0 || w == "VS0") && fluid.ecsTransport != nullptr) {
        eta0 = EcsDiluteGasViscosity(*fluid.ecsTransport, T);
    } else if (fluid.viscosity != nullptr && Is(w, "VS1")) {
        eta0 = Vs1Dilute(T, *fluid.viscosity, fluid);
    } else if (fluid.viscosity != nullptr && Is(w, "VS2")) {
        eta0 = Vs2Dilute(T, *fluid.viscosity, fluid);
    } else if (fluid.viscosity != nullptr && Is(w, "VS3")) {
        eta0 = Vs3Dilute(T, *fluid.viscosity);
    } else {
        status = kUnknownViscosityModel;
        eta0 = 0.0;
    }
}

// On success status is not written, so the caller must set it beforehand.
void ViscosityInitialDensityCoefficient(int& status, double T, const PureFluid& fluid, double& B)
{
    const std::string& w = fluid.viscosityWord;
    if (Is(w, "VS1") && fluid.viscosity != nullptr) B = Vs1Initial(T, *fluid.viscosity);
    else if (Is(w, "VS2") || Is(w, "VS3") || Is(w, "VS6")) B = 0.0;
    else status = kUnknownViscosityModel;
}

void ResidualViscosity(double& value, int& status, double T, double rho, const PureFluid& fluid)
{
    status = 0;
    value = 0.0;
    const std::string& w = fluid.viscosityWord;
    const ViscosityRecord* r = fluid.viscosity;
    if (r == nullptr) {
        status = kUnknownViscosityModel;
        return;
    }
    if (Is(w, "VS0")) {
        const double total = FluidSpecificViscosity(T, rho, *r, status);
        const double dilute = fluid.ecsTransport != nullptr ? EcsDiluteGasViscosity(*fluid.ecsTransport, T) : 0.0;
        // Removing the same dilute value that DiluteGasViscosity returns lets the caller add it
        // back and arrive at the correlation's total.
        value = total - dilute;
    } else if (Is(w, "VS1")) {
        value = Vs1Residual(T, rho, *r, fluid);
    } else if (Is(w, "VS2")) {
        value = Vs2Residual(T, rho, *r);
    } else if (Is(w, "VS3")) {
        value = Vs3Residual(T, rho, *r);
    } else {
        status = kUnknownViscosityModel;
    }
}

void ViscosityExcessOverDiluteGas(double& value, int& status, double T, double rho, const PureFluid& fluid)
{
    double eta0 = 0.0, B = 0.0, residual = 0.0;
    DiluteGasViscosity(status, T, fluid, eta0);
    // VS0 is left out because the coefficient routine would report 49 for it; B stays 0.
    if (fluid.viscosityWord != "VS0") ViscosityInitialDensityCoefficient(status, T, fluid, B);
    ResidualViscosity(residual, status, T, rho, fluid);
    value = eta0 * B * rho + residual;
}

int ViscosityAtTD(double& eta, int& status, double T, double rho, const PureFluid& fluid)
{
    if (fluid.viscosity == nullptr) {
        status = -1;
        eta = 0.0;
        return 0;
    }
    double eta0 = 0.0, B = 0.0, residual = 0.0;
    DiluteGasViscosity(status, T, fluid, eta0);
    // For VS0 without ECS data the dilute step reports 49 and gives 0, while the residual then
    // holds the whole viscosity. The sum is still complete, so that status is dropped.
    status = 0;
    if (fluid.viscosityWord != "VS0") ViscosityInitialDensityCoefficient(status, T, fluid, B);
    ResidualViscosity(residual, status, T, rho, fluid);
    eta = eta0 * (1.0 + B * rho) + residual;
    return 0;
}
