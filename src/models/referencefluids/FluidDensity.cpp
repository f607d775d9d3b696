// Density root at (T, P) and the properties at (T, P) built on it.
#include <cmath>

#include "foundation/Constants.h"
#include "models/referencefluids/Fluid.h"

namespace {
// The convergence factor is kept in single precision, as the solver always had it.
constexpr double kStepFactor = static_cast<double>(1e-4f);
}

// Solves P(T, rho) = P by iterating on u = ln(1/rho), which keeps the density positive whatever
// the step. kph -1 and -2 force liquid and vapour, 1 and 2 only prefer them, and kguess 1 takes
// the incoming rho as the start. The return value is 0 on each path; failure shows only in ierr.
// The gasConstant member is refreshed as a side effect, and callers such as ZFactorAtTP use it.
int Fluid::DensityFromTP(double T, double P, const double* x, int kph, int kguess, double& rho, int& ierr)
{
    ierr = 0;
    const double R = gasConstant = GetGasConstant(x);
    // At a vanishing pressure the ideal gas law is used directly, which also avoids taking the
    // logarithm of a zero P further down.
    if (P < 1e-8 && kph != 1) {
        if (T > 0.0) rho = P / (R * T);
        return 0;
    }
    double Tc = 0.0, Pc = 0.0, rhoc = 0.0;
    int e = 0;
    GetCriticalPoint(x, Tc, Pc, rhoc, e, nullptr);
    if (e != 0) {
        ierr = 200;
        return 0;
    }
    const double vc = rhoc > 0.0 ? 1.0 / rhoc : 1.0;
    const double lnvc = std::log(vc);
    // Forced phases win. Otherwise, above Tc a line in P divides the branches: at T = 1.1 Tc a
    // pressure below 1.7 Pc goes to the vapour solver and a higher one to the liquid solver. A
    // positive kph counts only when neither Tc nor Pc is exceeded, and without one the guess is
    // compared with the critical density.
    bool liquid;
    if (kph == -1) liquid = true;
    else if (kph == -2) liquid = false;
    else if (T > Tc && P < Pc * (1.0 + 7.0 * (T / Tc - 1.0))) liquid = false;
    else if (P > Pc || T > Tc) liquid = true;
    else if (kph > 0) liquid = kph == 1;
    else {
        if (kguess == 0) {
            ierr = 201;
            return 0;
        }
        liquid = rho >= rhoc;
    }
    bool guessValid = true;
    const double incoming = rho;
    double u = 0.0;
    double t = 1e-8;
    bool restarted = false;
    // Runs at most twice: a liquid search above Tc that fails goes round once more as vapour, and
    // the vapour part returns in every case.
    for (;;) {
        // Start value.
        bool haveStart = false;
        if (kguess == 1) {
            // On the second round the start is the last density the liquid search reached, not the
            // caller's guess.
            const double guess = restarted ? rho : incoming;
            if (guess > 0.0 && guessValid) {
                u = std::log(1.0 / guess);
                haveStart = true;
            } else {
                guessValid = false;
            }
        } else if (kguess != 0) {
            haveStart = true;
        }
        if (!haveStart) {
            if (P > Pc && T > Tc) {
                u = std::log(vc / 2.0);
            } else if (liquid) {
                // Rackett estimate of the liquid volume. At T = Tc the exponent is 1 and the
                // estimate is exactly the critical density; the cap on u further down then raises
                // the start to twice that.
                const double Zc = vc * Pc / (R * Tc);
                double rhoL = 1.0 / ((R * Tc / Pc) * std::pow(Zc, 1.0 + std::pow(std::fabs(1.0 - T / Tc), 0.2857142857142857)));
                double Tmin = 0.0, Tmax = 0.0, Dmax = 0.0, Pmax = 0.0;
                GetLimits("EOS", x, Tmin, Tmax, Dmax, Pmax);
                // This code does not stop the search: a root found afterwards is returned with
                // ierr still 204.
                if (T < Tmin - 10.0 || T > Tmax + 10.0 || P > 1.2 * Pmax) ierr = 204;
                if (Dmax > 0.0 && rhoL > Dmax) rhoL = Dmax;
                // Moves the start denser until the pressure rises with density, by at most 1.1^8,
                // about 2.1 times, so the search does not begin in the unstable region.
                for (int i = 0; i < 8; ++i) {
                    double d1 = 0.0;
                    dPdRho(T, rhoL, x, d1);
                    if (d1 > 0.0) break;
                    rhoL *= 1.1;
                }
                u = std::log(1.0 / rhoL);
                // Keeps the liquid start at no less than twice the critical density.
                if (u > std::log(vc / 2.0)) u = std::log(vc / 2.0);
            }
            // A vapour search without a usable guess starts from the ideal gas volume, replacing
            // the supercritical start chosen above.
            if (!liquid) u = std::log(R * T / P);
        }
        if (liquid) {
            double previous = 0.0;
            bool switched = false;
            for (int k = 1; k <= 30; ++k) {
                const double us = u;
                rho = std::exp(-us);
                double Pk = 0.0, P1 = 0.0, P2 = 0.0;
                PressureAndSlopes(T, rho, x, Pk, P1, P2);
                if (P1 < 0.0) {
                    // The retreat from an unstable density can land back on
                    // the iterate that stepped there: that is a cycle below
                    // the liquid spinodal, not a converged root.
                    previous = rho;
                    // Makes the density about 10.5% larger (a factor e^0.1), back towards the
                    // stable liquid.
                    u = us - 0.1;
                    continue;
                }
                // rho^2 * D is the second derivative of P with respect to u, and -rho * P1 is the
                // first; the next lines combine them into a Halley step.
                const double D = P1 / rho + P2;
                const double delta = P - Pk;
                double step = delta / (0.5 * D * delta / P1 + P1) / rho;
                // Falls back to the plain Newton step when the curvature term makes the Halley
                // step huge.
                if (std::fabs(step) > 100.0) step = (Pk - P) / (-rho * P1);
                // Loosens the tolerance tenfold at iterations 10 and 15, so that a root limited by
                // rounding is still accepted. The loosened value carries over into a vapour retry.
                if (k == 10 || k == 15) t *= 10.0;
                if (std::fabs(step / P) < t * kStepFactor || std::fabs(rho - previous) < 1e-11) {
                    rho = std::exp(-(us - step));
                    // A forced liquid that ends up less dense than the critical point is a vapour
                    // root, so it is reported as missing.
                    if (kph == -1 && T < Tc && rho < rhoc && OneComponent(x)) ierr = 202;
                    return 0;
                }
                u = us - step;
                // Limits how fast the density may fall, to about 9.5% a step; growth is not
                // limited.
                if (u - us > 0.1 && T < 1.5 * Tc) u = us + 0.1;
                // Below Tc, a step past the critical volume is cut to halfway between the last
                // iterate and that volume, which keeps the search on the liquid side.
                if (u > lnvc && T < Tc) u = (us + lnvc) / 2.0;
                // Above Tc a density beyond e^5, about 148, counts as a runaway and hands over to
                // the vapour search.
                if (u < -5.0 && T > Tc) {
                    switched = true;
                    break;
                }
                previous = rho;
            }
            if (!switched) {
                rho = std::exp(-u);
                if (T <= Tc) {
                    ierr = 202;
                    return 0;
                }
            }
            liquid = false;
            restarted = true;
            continue;
        }
        // The vapour search matches ln P instead of P. For an ideal gas ln P is linear in u with
        // slope -1, so a single step would land on the root.
        const double lnP = std::log(P);
        for (int k = 1; k <= 30; ++k) {
            const double us = u;
            rho = std::exp(-us);
            double Pk = 0.0, P1 = 0.0, P2 = 0.0;
            PressureAndSlopes(T, rho, x, Pk, P1, P2);
            // An unstable or non-positive pressure cannot be used, since the logarithm needs Pk >
            // 0; the density is lowered by about 9.5% and tried again.
            if (P1 < 0.0 || Pk <= 0.0) {
                u = us + 0.1;
                continue;
            }
            const double K = P1 / Pk;
            const double D = P2 / Pk - K * K + P1 / (rho * Pk);
            const double delta = lnP - std::log(Pk);
            double step = delta / (0.5 * D * Pk * delta / P1 + K) / rho;
            // Newton step for an overlong Halley step; if that is still above 25, a tiny nudge
            // replaces it.
            if (std::fabs(step) > 1.0) step = Pk * (std::log(Pk) - lnP) / (-rho * P1);
            if (std::fabs(step) > 25.0) step = 1e-6;
            if (k == 10 || k == 15) t *= 10.0;
            if (std::fabs(step) < t * kStepFactor) {
                rho = std::exp(-us);
                // Below a pure fluid's critical temperature every vapour
                // root is less dense than the critical point: a denser one
                // is the liquid, and a vapour asked for does not exist.
                if (kph == -2 && T < Tc && rho > rhoc && OneComponent(x)) ierr = 203;
                return 0;
            }
            u = us - step;
        }
        rho = std::exp(-u);
        ierr = 203;
        return 0;
    }
}

// Composition arrays here are one-based, so x[1] is the first component. A mixture object with one
// fraction within 1e-8 of 1 also counts as pure.
bool Fluid::OneComponent(const double* x) const
{
    if (mixtureFlag == 0 || componentCount <= 1) return true;
    for (int i = 1; i <= componentCount; ++i)
        if (std::fabs(x[i] - 1.0) < 1e-8) return true;
    return false;
}

// The stored roots are keyed by T, P and composition only, so they must be dropped whenever
// anything else that affects the density changes.
void Fluid::ForgetDensityRoots()
{
    for (DensityRoot& r : densityRoots_) r.valid = false;
}

// Keeps one remembered root per phase, so several properties asked for at the same state cost one
// solve. The key must match exactly, and failed solves are remembered together with their error
// code.
void Fluid::DensityAtTP(bool liquid, double T, double P, const double* x, double& rho, int& ierr)
{
    DensityRoot& r = densityRoots_[liquid ? 0 : 1];
    const size_t n = static_cast<size_t>(componentCount > 0 ? componentCount : 1);
    bool same = r.valid && r.T == T && r.P == P && r.x.size() == n;
    for (size_t i = 0; same && i < n; ++i) same = r.x[i] == x[i + 1];
    if (same) {
        rho = r.rho;
        ierr = r.ierr;
        // Restores the gas constant that belongs to this root, because another composition may
        // have been evaluated since.
        gasConstant = r.R;
        return;
    }
    // The key is the state as asked: the solve may write a pure
    // composition's unit fraction into x.
    if (r.x.size() != n) r.x.resize(n);
    for (size_t i = 0; i < n; ++i) r.x[i] = x[i + 1];
    rho = 0.0;
    DensityFromTP(T, P, x, liquid ? -1 : -2, 0, rho, ierr);
    r.T = T;
    r.P = P;
    r.rho = rho;
    r.ierr = ierr;
    r.R = gasConstant;
    r.valid = true;
}

// Callers pass zero-based compositions while the solvers index from 1, hence the shifted pointer
// x1. The macro declares x1, rho and ierr in the calling method and makes it return
// kUndefinedValue when no root was found.
#define FLUID_SOLVE_AT_TP(liquid, T, P, x)   \
    const double* x1 = (x) - 1;              \
    double rho = 0.0;                        \
    int ierr = 0;                            \
    DensityAtTP((liquid), (T), (P), x1, rho, ierr); \
    if (ierr != 0) return kUndefinedValue

double Fluid::ZFactorAtTP(bool liquid, double T, double P, const double* x)
{
    FLUID_SOLVE_AT_TP(liquid, T, P, x);
    const double v = rho != 0.0 ? 1.0 / rho : 0.0;
    return P * v / (gasConstant * T);
}

double Fluid::VolumeAtTP(bool liquid, double T, double P, const double* x)
{
    FLUID_SOLVE_AT_TP(liquid, T, P, x);
    return rho != 0.0 ? 1.0 / rho : 0.0;
}

double Fluid::EnthalpyAtTP(bool liquid, double T, double P, const double* x)
{
    FLUID_SOLVE_AT_TP(liquid, T, P, x);
    double h = 0.0;
    Enthalpy(T, rho, x1, h);
    return h;
}

double Fluid::EntropyAtTP(bool liquid, double T, double P, const double* x)
{
    FLUID_SOLVE_AT_TP(liquid, T, P, x);
    double s = 0.0;
    Entropy(T, rho, x1, s);
    return s;
}

double Fluid::CpAtTP(bool liquid, double T, double P, const double* x)
{
    FLUID_SOLVE_AT_TP(liquid, T, P, x);
    double cv = 0.0, cp = 0.0;
    HeatCapacities(T, rho, x1, cv, cp);
    return cp;
}

double Fluid::CvAtTP(bool liquid, double T, double P, const double* x)
{
    FLUID_SOLVE_AT_TP(liquid, T, P, x);
    double cv = 0.0, cp = 0.0;
    HeatCapacities(T, rho, x1, cv, cp);
    return cv;
}

double Fluid::dPdVtAtTP(bool liquid, double T, double P, const double* x)
{
    FLUID_SOLVE_AT_TP(liquid, T, P, x);
    double d = 0.0;
    dPdRho(T, rho, x1, d);
    // From v = 1/rho follows dP/dv = -rho^2 dP/drho.
    return -rho * rho * d;
}

double Fluid::dVdTpAtTP(bool liquid, double T, double P, const double* x)
{
    FLUID_SOLVE_AT_TP(liquid, T, P, x);
    double d = 0.0;
    dRhodT(T, rho, x1, d);
    // The same change of variable: dv/dT = -(drho/dT) / rho^2.
    return -d / (rho * rho);
}

double Fluid::SpeedOfSoundAtTP(bool liquid, double T, double P, const double* x)
{
    FLUID_SOLVE_AT_TP(liquid, T, P, x);
    double p, e, h, s, cv, cp, w, mu;
    ThermoProperties(T, rho, x1, p, e, h, s, cv, cp, w, mu);
    return w;
}

#undef FLUID_SOLVE_AT_TP

// The returned pointer refers to a member buffer of componentCount values, which the next call
// overwrites. Entries stay kUndefinedValue where no coefficient could be computed.
const double* Fluid::LnFugCoefAtTP(bool liquid, double T, double P, const double* x)
{
    const int n = componentCount;
    lnFugacity_.assign(n, kUndefinedValue);
    const double* x1 = x - 1;
    double rho = 0.0;
    int ierr = 0;
    DensityAtTP(liquid, T, P, x1, rho, ierr);
    if (ierr != 0) return lnFugacity_.data();
    if (lnFugacityScratch_.size() < static_cast<size_t>(2 * (n + 1))) lnFugacityScratch_.resize(static_cast<size_t>(2 * (n + 1)));
    double* s = lnFugacityScratch_.data();
    // One scratch block holds two one-based arrays of n + 1 entries: the composition s, then the
    // results f.
    double* f = s + n + 1;
    // In closed form ln phi_i needs no fugacity, so an absent component
    // gets its infinite-dilution value at the composition as given.
    if (mixtureFlag != 0 && rho > 1e-20 && ResidualChemicalPotentials(T, rho, x1, f)) {
        // This term is -ln Z with the sign already applied; added to the residual chemical
        // potential it gives ln phi at the given pressure.
        const double lnRhoRTOverP = std::log(rho * gasConstant * T / P);
        for (int i = 1; i <= n; ++i) lnFugacity_[i - 1] = std::fabs(f[i]) < 500.0 ? f[i] + lnRhoRTOverP : kUndefinedValue;
        return lnFugacity_.data();
    }
    // Raises tiny fractions to 1e-9, and the division below uses the same raised value, so an
    // absent component does not cause 0/0.
    for (int i = 1; i <= n; ++i) s[i] = x1[i] > 1e-9 ? x1[i] : 1e-9;
    Fugacities(T, rho, s, f);
    for (int i = 1; i <= n; ++i)
        lnFugacity_[i - 1] = f[i] > 0.0 ? std::log(f[i] / (s[i] * P)) : kUndefinedValue;
    return lnFugacity_.data();
}
