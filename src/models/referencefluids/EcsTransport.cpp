/*
 * Computes viscosity and thermal conductivity of a target fluid by mapping its state onto a state
 * of a reference fluid and scaling the reference's transport models back. EcsTransport drives it:
 * critical ratios give a first guess, SolveConformalState refines it for clearly non-ideal states,
 * and the ratios f and h scale temperature and density. Dilute-gas and internal parts are added on
 * top. The record is written to during a call, so two calls must not share one at the same time.
 */
#include "models/referencefluids/EcsTransport.h"

#include <cmath>

#include "foundation/Constants.h"
#include "models/referencefluids/BasicEOS.h"
#include "models/referencefluids/ConductivityModels.h"
#include "models/referencefluids/EcsTransportRecord.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/ViscosityModels.h"

namespace {

constexpr int kNitrogenCas = 7727379;
constexpr int kConformalFailed = -58;

// Collision integral at a reduced temperature, which has to be above 0 because of the negative
// power. At Tstar 1 the terms 1.161, 0.242 and 0.189 add up to 1.59.
double ChapmanEnskogOmega(double Tstar)
{
    return 1.16145 / std::pow(Tstar, 0.14874) + 0.52487 * std::exp(-0.7732 * Tstar) + 2.16178 * std::exp(-2.43787 * Tstar);
}

// Holds a step to a fifth of the current value, so tau and delta cannot change sign: a step of
// -0.9 at 2.0 becomes -0.4.
double LimitStep(double step, double value)
{
    const double cap = 0.2 * std::fabs(value);
    if (std::fabs(step) > cap) return step < 0.0 ? -cap : cap;
    return step;
}

}  // namespace

double EcsDiluteGasViscosity(const EcsTransportRecord& record, double T)
{
    if (record.sigma == 0.0 || record.target == nullptr) return 0.0;
    const double Tstar = record.epsilonOverK == 0.0 ? 1.0 : T / record.epsilonOverK;
    return 0.026692 * std::sqrt(record.target->molarMass * T) / (record.sigma * record.sigma * ChapmanEnskogOmega(Tstar));
}

double EcsInternalFactor(const EcsTransportRecord& record, double T)
{
    if (record.nFint <= 0) return 0.00132;
    double S = 0.0;
    for (int k = 0; k < record.nFint; ++k) S += record.fint[k][0] * std::pow(T, record.fint[k][1]);
    return S;
}

// The rows are n[0] regular terms, then, if n[1] is above 1, one row of bounds and n[1] - 1
// replacement terms. With counts 2 and 3, row 2 holds the lowest Tr and rhor for rows 0 and 1, and
// rows 3 and 4 take over below either bound.
double EcsShapeFactor(const EcsTransportRecord& record, int set, double Tr, double rhor)
{
    const int* n = set == 0 ? record.nPsi : record.nChi;
    const double(*rows)[4] = set == 0 ? record.psi : record.chi;
    if (n[0] <= 0) return 1.0;
    auto term = [&](int k) { return rhor <= 0.0 ? rows[k][0] * std::pow(Tr, rows[k][1]) : rows[k][0] * std::pow(Tr, rows[k][1]) * std::pow(rhor, rows[k][2]); };
    double S = 0.0;
    if (n[1] > 1 && (Tr < rows[n[0]][0] || rhor < rows[n[0]][1])) {
        for (int k = n[0] + 1; k < n[0] + n[1]; ++k) S += term(k);
        return S;
    }
    for (int k = 0; k < n[0]; ++k) S += term(k);
    return S;
}

// Newton iteration in tau and delta that drives the residuals in alpha_r and Z to zero. The return
// value is always 0; the outcome is in status alone.
int SolveConformalState(int& status, double alphaTarget, double Ztarget, double& rho, PureFluid& reference, double& T)
{
    status = 0;
    if (reference.form == nullptr) {
        status = kConformalFailed;
        return 0;
    }
    const double Tred = reference.form->Tred, rhored = reference.form->rhored;
    double tau = Tred / T, delta = rho / rhored;
    bool done = false;
    for (int iter = 0; iter < 200 && !done; ++iter) {
        const bool some = delta > 1e-10;
        const double a00 = some ? reference.ResidualPhi(0, 0, tau, delta, nullptr) : 0.0;
        const double a01 = some ? reference.ResidualPhi(0, 1, tau, delta, nullptr) : 0.0;
        const double a02 = some ? reference.ResidualPhi(0, 2, tau, delta, nullptr) : 0.0;
        // This sum is dP/drho over RT, so a negative value marks a mechanically unstable state.
        // The iteration leaves it by compressing above rhoc and by heating (lower tau) elsewhere,
        // at the cost of one round.
        if (1.0 + 2.0 * a01 + a02 < 0.0) {
            if (delta * rhored > reference.rhoc) delta *= 1.04;
            else tau *= 0.96;
            continue;
        }
        const double r1 = alphaTarget - a00, r2 = Ztarget - 1.0 - a01;
        if (std::fabs(r1) + std::fabs(r2) < 1e-7) {
            done = true;
            break;
        }
        const double a10 = some ? reference.ResidualPhi(1, 0, tau, delta, nullptr) : 0.0;
        const double a11 = some ? reference.ResidualPhi(1, 1, tau, delta, nullptr) : 0.0;
        // Dividing out the tau and delta factors that ResidualPhi carries gives the Jacobian: w
        // and A are the slopes of alpha_r in tau and delta, B and C those of Z. The steps below
        // are Cramer's rule.
        const double w = a10 / tau, A = a01 / delta, B = a11 / tau, C = (a01 + a02) / delta;
        const double D = w * C - A * B;
        double dtau, ddelta;
        if (std::fabs(D) < 1e-16) {
            dtau = 0.05 * tau;
            ddelta = -0.05 * delta;
        } else {
            dtau = (C * r1 - A * r2) / D;
            ddelta = (w * r2 - B * r1) / D;
        }
        dtau = LimitStep(dtau, tau);
        ddelta = LimitStep(ddelta, delta);
        tau += dtau;
        delta += ddelta;
        if (std::fabs(dtau) + std::fabs(ddelta) < 1e-12) done = true;
    }
    if (!done) {
        status = kConformalFailed;
        return 0;
    }
    const double Tnew = Tred / tau;
    if (Tnew > 1.1 * reference.form->Tmax) {
        status = kConformalFailed;
        return 0;
    }
    T = Tnew;
    rho = delta * rhored;
    return 0;
}

void EcsTransport(EcsTransportRecord& record, const double* x, double& eta, double& lambda, int& status, int passOn, double T,
                  double rho)
{
    eta = lambda = 0.0;
    status = 0;
    PureFluid* target = record.target;
    PureFluid* reference = record.reference;
    if (target == nullptr || reference == nullptr) {
        status = -1;
        return;
    }
    if (T < record.limits.Tmin || T > 1.5 * record.limits.Tmax || rho > record.limits.Dmax) {
        status = -1;
        return;
    }
    int critStatus = 0, e = 0;
    double Tc0 = 0.0, Pc0 = 0.0, rhoc0 = 0.0, Tc = 0.0, Pc = 0.0, rhoc = 0.0, Tred = 0.0, rhored = 0.0;
    reference->GetCriticalPoint(nullptr, Tc0, Pc0, rhoc0, e, nullptr);
    if (e != 0) critStatus = e;
    target->GetCriticalPoint(x, Tc, Pc, rhoc, e, nullptr);
    if (e != 0) critStatus = e;
    target->GetReducingValues(x, Tred, rhored);
    const double tau = Tred / T, delta = rho / rhored;
    const double alpha = target->ResidualPhi(0, 0, tau, delta, x);
    const double Z = 1.0 + target->ResidualPhi(0, 1, tau, delta, x);

    double T0 = T * Tc0 / Tc, rho0 = rho * rhoc0 / rhoc;
    int conformalStatus = 0;
    // A failed solve leaves T0 and rho0 at the first guess, so f = T / T0 is then Tc / Tc0 and h
    // is rhoc0 / rhoc, just as in the other branch.
    if (rho > 1e-4 && Z < 0.8) {
        SolveConformalState(conformalStatus, alpha, Z, rho0, *reference, T0);
        record.f = T / T0;
        record.h = rho0 / rho;
    } else {
        record.f = Tc / Tc0;
        record.h = rhoc0 / rhoc;
    }
    const double f = record.f, h = record.h;
    const ViscosityRecord* refVis = reference->viscosity;
    const double refEok = refVis != nullptr ? refVis->epsilonOverK : 0.0;
    const double refSigma = refVis != nullptr ? refVis->sigma : 0.0;
    const double savedSigma = record.sigma, savedEok = record.epsilonOverK;
    // Modes 0 and 2 borrow sigma and epsilon from the reference viscosity model; other modes keep
    // the record's own. Sigma scales with the cube root of a volume ratio, so rhoc0 / rhoc = 8
    // doubles it. The borrowed values stay in the record only for the dilute-gas call.
    if (record.ljMode == 0) {
        record.epsilonOverK = Tc / Tc0 * refEok;
        record.sigma = refSigma * std::cbrt(rhoc0 / rhoc);
    } else if (record.ljMode == 2) {
        record.epsilonOverK = f * refEok;
        record.sigma = refSigma * std::cbrt(h);
    }
    const double eta0 = EcsDiluteGasViscosity(record, T);
    record.sigma = savedSigma;
    record.epsilonOverK = savedEok;

    double visTmin, visTmax, visDmax, visPmax, tcxTmin, tcxTmax, tcxDmax, tcxPmax;
    reference->GetLimits("ETA", nullptr, visTmin, visTmax, visDmax, visPmax);
    reference->GetLimits("TCX", nullptr, tcxTmin, tcxTmax, tcxDmax, tcxPmax);
    const bool temperatureChecked = target->casNumber != kNitrogenCas;
    const double M = target->molarMass, M0 = reference->molarMass;
    const double Tr = T / Tc, rhor = rho / rhoc;

    const double rhoPsi = EcsShapeFactor(record, 0, Tr, rhor) * rho * h;
    double dEta = 0.0;
    int visStatus = 0;
    ViscosityExcessOverDiluteGas(dEta, visStatus, T0, rhoPsi, *reference);
    eta = eta0 + std::sqrt(f * M / M0) * std::pow(h, -2.0 / 3.0) * dEta;
    const bool visD = rhoPsi > visDmax;
    const bool visT = temperatureChecked && (T0 > 1.5 * visTmax || T0 < visTmin);

    const double rhoChi = EcsShapeFactor(record, 1, Tr, rhor) * rho * h;
    double dLambda = 0.0;
    int tcxStatus = 0;
    ResidualThermalConductivity(tcxStatus, dLambda, T0, rhoChi, *reference);
    const double R = record.R != 0.0 ? record.R : target->gasConstant;
    // This is 15/4 R eta0 / M, where 1e-6 Pa s and g/mol leave a factor of 0.001. The internal
    // part needs that factor inside f_int and vanishes when cp0 is 2.5 R.
    const double lambdaTrans = R * 0.015 * eta0 / (4.0 * M);
    const double cp0 = FluidIdealCp(T, target);
    const double lambdaInt = EcsInternalFactor(record, T) * eta0 / M * (cp0 - 2.5 * R);
    lambda = lambdaInt + std::sqrt(f / (M / M0)) * std::pow(h, -2.0 / 3.0) * dLambda + lambdaTrans;
    const bool tcxD = rhoChi > tcxDmax;
    const bool tcxT = temperatureChecked && (T0 > 1.5 * tcxTmax || T0 < tcxTmin);

    // Set before the enhancement call, which then runs with this state's viscosity on the target
    // and not an earlier one.
    target->ecsViscosity = eta;
    int enhancementStatus = 0;
    const double lambdaC = target->ThermalConductivityEnhancement(x, T, rho, enhancementStatus, passOn);
    lambda = enhancementStatus != 0 ? kUndefinedValue : lambda + lambdaC;

    // The last nonzero code wins, so the list runs from the weakest to the strongest; the limit
    // codes below override them all.
    for (int s : {enhancementStatus, visStatus, tcxStatus, conformalStatus, critStatus})
        if (s != 0) status = s;

    // Passing a limit voids just the property concerned. When both are affected the causes are
    // merged: a viscosity density overrun with a conductivity temperature overrun gives -57.
    const bool visFlag = visD || visT, tcxFlag = tcxD || tcxT;
    if (visFlag && !tcxFlag) {
        eta = kUndefinedValue;
        status = visD && visT ? -47 : visD ? -46 : -45;
    } else if (tcxFlag && !visFlag) {
        lambda = kUndefinedValue;
        status = tcxD && tcxT ? -37 : tcxD ? -36 : -35;
    } else if (visFlag && tcxFlag) {
        eta = lambda = kUndefinedValue;
        const bool anyT = visT || tcxT, anyD = visD || tcxD;
        status = anyT && anyD ? -57 : anyD ? -56 : -55;
    }
}
