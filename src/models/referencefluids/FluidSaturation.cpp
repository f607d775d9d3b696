// Saturation state at a given temperature.
#include <cmath>
#include <cstring>

#include "models/referencefluids/Fluid.h"

namespace {

// Null, an empty word, a leading blank and names beginning with NBS count as having no density
// model.
bool UsableDensityModel(const char* word)
{
    return word != nullptr && word[0] != '\0' && word[0] != ' ' && std::strncmp(word, "NBS", 3) != 0;
}

}  // namespace

// Newton search for the density that gives Ptarget, confined to the interval between rho1 and
// rho2, which may come in either order. ierr is 1 after 24 rounds without success, and rho then
// holds the last iterate.
int Fluid::DensityAtPressureBetween(double rho1, double rho2, const double* x, double& rho, double T, double Ptarget, int& ierr)
{
    const double lo = std::fmin(rho1, rho2), hi = std::fmax(rho1, rho2);
    rho = 0.5 * (lo + hi);
    double tol = 1e-9;
    ierr = 0;
    for (int it = 1; it <= 24; ++it) {
        double Pk = 0.0, D = 0.0;
        Pressure(T, rho, x, Pk);
        dPdRho(T, rho, x, D);
        const double old = rho;
        if (D != 0.0) rho = rho + (Ptarget - Pk) / D;
        // A step outside the interval goes halfway from the old density to the bound it crossed:
        // between 10 and 20, a step from 15 to 24 becomes 17.5.
        if (rho < lo) rho = 0.5 * (old + lo);
        if (rho > hi) rho = 0.5 * (old + hi);
        // The pressure tested belongs to the density before the step, so an accepted result is one
        // Newton step further on.
        if (std::fabs(Pk - Ptarget) < tol) return 0;
        if (it == 9 || it == 14) tol *= 100.0;
    }
    ierr = 1;
    return 0;
}

// Kind 1 is the bubble point, 2 the dew point, 3 the melting line and 4 the sublimation line. A
// negative P on entry means that its magnitude, and for mixtures the incipient composition in xl
// or xv, are starting guesses. Vapour-liquid results that converge are remembered and returned for
// the same T, kind and composition; melting, sublimation, critical and failed results are not
// stored.
int Fluid::SaturationAtT(double T, const double* x, int kind, double& P, double& rhol, double& rhov, double* xl, double* xv, int& ierr)
{
    const int n = componentCount;
    SaturationCache& c = saturationCache;
    if (c.valid && std::fabs(T - c.T) < 1e-9 && kind == c.kind) {
        bool same = true;
        // A one-component fluid skips this comparison, as its composition cannot differ.
        for (int i = 1; n > 1 && i <= n && same; ++i) same = std::fabs(x[i] - c.x[i - 1]) <= 1e-9;
        if (same) {
            P = c.P;
            rhol = c.rhol;
            rhov = c.rhov;
            for (int i = 1; i <= n; ++i) {
                xl[i] = c.xl[i - 1];
                xv[i] = c.xv[i - 1];
            }
            ierr = 0;
            return 0;
        }
    }
    ierr = 0;
    rhol = rhov = 0.0;
    const bool guess = P < 0.0;
    if (!guess) {
        P = 0.0;
        for (int i = 1; i <= n; ++i) xl[i] = xv[i] = (n == 1 ? 1.0 : x[i]);
    }
    if (kind == 3) {
        int s = 0;
        MeltingPressureAtT(x, T, P, s, nullptr);
        // The triple-point liquid density serves as the guess for the solve at the melting
        // pressure.
        rhol = GetTriplePointLiquidDensity();
        DensityFromTP(T, P, x, 1, 1, rhol, ierr);
        // An error of the density solve takes precedence over the status of the melting curve.
        if (ierr == 0) ierr = s;
        return 0;
    }
    if (kind == 4) {
        int s = 0;
        SublimationPressureAtT(x, T, P, s, nullptr);
        const double R = GetGasConstant(x);
        // The ideal gas density is the starting guess, and the solve is skipped if that guess is
        // absurdly large.
        if (T > 0.0) rhov = P / (R * T);
        if (rhov < 1e10) DensityFromTP(T, P, x, 2, 1, rhov, ierr);
        if (ierr == 0) ierr = s;
        return 0;
    }
    double Tmin, Tmax, Dmax, Pmax;
    int code = 0;
    CheckLimits("EOS", T, 0.0, 0.0, x, Tmin, Tmax, Dmax, Pmax, code, nullptr);
    // Positive codes stop the calculation; of the negative ones only -16 does, and it is reported
    // as 16.
    if (code > 0 || code == -16) {
        ierr = code > 0 ? code : 16;
        return 0;
    }
    double Tc = 0.0, Pc = 0.0, rhoc = 0.0;
    int e = 0;
    GetCriticalPoint(x, Tc, Pc, rhoc, e, nullptr);
    if (e != 0 || (n > 1 && (Tc <= 0.0 || Pc <= 0.0 || rhoc <= 0.0))) {
        ierr = 120;
        P = rhol = rhov = 0.0;
        for (int i = 1; i <= n; ++i) xl[i] = xv[i] = x[i];
        return 0;
    }
    // At the critical temperature both phases are the critical state and there is nothing to
    // iterate. Only a T above Tc by more than 1e-8 is an error.
    if (n == 1 && T > Tc - 1e-8) {
        P = Pc;
        rhol = rhov = rhoc;
        xl[1] = xv[1] = x[1];
        ierr = T > Tc + 1e-8 ? 121 : 0;
        return 0;
    }
    // k is the component that makes up the whole composition, and 0 means a true mixture. A
    // mixture object with a single unit fraction therefore takes the pure route.
    int k = 0;
    if (n == 1) k = 1;
    else
        for (int i = 1; i <= n; ++i)
            if (std::fabs(x[i] - 1.0) < 1e-14) k = i;
    if (k == 0) {
        if (guess) P = std::fabs(P);
        if (!MixtureSaturation(T, x, kind, guess, Tc, Pc, rhoc, P, rhol, rhov, xl, xv, ierr)) return 0;
    } else {
        xl[k] = xv[k] = 1.0;
        if (!guess) {
            const double omega = GetComponentAcentricFactor(k);
            // Start from the definition of the acentric factor: at T = 0.7 Tc the factor 2.333333
            // * (Tc/T - 1) is 1, so P = Pc * 10^-(1 + omega).
            P = Pc * std::pow(10.0, -2.333333 * (1.0 + omega) * (Tc / T - 1.0));
        } else {
            P = std::fabs(P);
        }
        if (!PureSaturation(T, x, k, Tc, Pc, rhoc, P, rhol, rhov, ierr)) return 0;
    }
    // Only successful solves get this far, so a failure is never replayed from the cache.
    c.valid = true;
    c.T = T;
    c.kind = kind;
    c.P = P;
    c.rhol = rhol;
    c.rhov = rhov;
    c.x.assign(n, 0.0);
    c.xl.assign(n, 0.0);
    c.xv.assign(n, 0.0);
    for (int i = 1; i <= n; ++i) {
        c.x[i - 1] = n == 1 ? 1.0 : x[i];
        c.xl[i - 1] = n == 1 ? 1.0 : xl[i];
        c.xv[i - 1] = n == 1 ? 1.0 : xv[i];
    }
    return 0;
}

// Single-fluid saturation; true on success (ierr 0), false with ierr set and
// the critical values written on failure.
bool Fluid::PureSaturation(double T, const double* x, int k, double Tc, double Pc, double rhoc, double& P, double& rhol, double& rhov,
                           int& ierr)
{
    const double omega = GetComponentAcentricFactor(k);
    // The two densities built from theta are starting points for NearCritical; the pressure
    // iteration below does not use them.
    const double theta = std::pow(std::fabs(1.0 - T / Tc), 1.0 / 3.0) * (omega + 1.5);
    const double rhol0 = rhoc * (1.0 + 1.113614 * theta + 0.0804 * theta * theta);
    double rhov0 = rhoc * (1.0 - 1.078683 * theta + 0.05014057 * theta * theta);
    // The vapour polynomial turns negative for large theta (at theta = 1 it is about -0.029), so a
    // tiny positive density takes its place.
    if (rhov0 < 0.0) rhov0 = 1e-6;
    // Up to 0.99 Tc the pressure is iterated until both phases have equal Gibbs energy. Closer to
    // Tc, or when that does not converge, NearCritical takes over.
    if (T <= 0.99 * Tc) {
        int g = (UsableDensityModel(GetLiquidDensityModel(k)) || UsableDensityModel(GetVaporDensityModel(k))) ? 1 : 0;
        double d0 = 0.0;
        bool converged = false;
        for (int j = 1; j <= 25; ++j) {
            int e = 0;
            DensityFromTP(T, P, x, 1, g, rhol, e);
            if (e != 0) {
                // A missing liquid root calls for a higher pressure, a missing vapour root below
                // for a lower one. Such a round still counts towards the 25.
                P *= 1.005;
                continue;
            }
            DensityFromTP(T, P, x, 2, g, rhov, e);
            if (e != 0) {
                P *= 0.95;
                continue;
            }
            g = 1;
            double Al, Gl, Av, Gv;
            HelmholtzGibbs(T, rhol, x, Al, Gl);
            HelmholtzGibbs(T, rhov, x, Av, Gv);
            // Both solves found the same root, so there is no second phase to balance and the
            // iteration ends.
            if (std::fabs(rhol - rhov) < 1e-8) {
                ierr = 124;
                break;
            }
            // At constant T the derivative of G with respect to P is the volume, so this is the
            // Newton correction that makes the two Gibbs energies equal.
            double d = (Gl - Gv) / (1.0 / rhol - 1.0 / rhov);
            // Accepted when the correction is negligible or no longer changes. The densities are
            // then solved once more at the corrected pressure.
            if (std::fabs(d / P) < 1e-6 || std::fabs(d - d0) < 1e-11) {
                P -= d;
                DensityFromTP(T, P, x, 2, 1, rhov, e);
                if (e != 0 || P > Pc || rhov > rhoc) {
                    ierr = 123;
                    break;
                }
                DensityFromTP(T, P, x, 1, 1, rhol, e);
                double pe, ee, he, se, cve, cpe, we, mue;
                ThermoProperties(T, rhol, x, pe, ee, he, se, cve, cpe, we, mue);
                // Takes the pressure from the equation at the final liquid density, so that P and
                // rhol agree exactly.
                P = pe;
                if (e == 0 && P <= Pc && rhol >= rhoc) {
                    converged = true;
                } else {
                    ierr = 122;
                }
                break;
            }
            d0 = d;
            // Halves a correction until it is under 40% of P, at most ten times: d = P becomes
            // 0.25 P. This keeps one step from driving the pressure to zero or below.
            for (int h = 0; h < 10 && std::fabs(d) >= 0.4 * P; ++h) d *= 0.5;
            P -= d;
            if (j == 25) {
                ierr = 124;
                if (T > 0.999975 * Tc) {
                    P = Pc;
                    rhol = rhov = rhoc;
                }
            }
        }
        if (converged) {
            ierr = 0;
            return true;
        }
        if (ierr == 0) ierr = 124;
    }
    if (NearCritical(T, x, Tc, rhoc, rhol0, rhov0, P, rhol, rhov)) {
        ierr = 0;
        return true;
    }
    ierr = 124;
    P = Pc;
    rhol = rhov = rhoc;
    return false;
}

// Finds the two spinodal densities, whose pressures enclose the saturation pressure, and then
// balances the Gibbs energies with each density confined to its own stable branch. Unconfined
// solves are unreliable here because the two roots lie close together.
bool Fluid::NearCritical(double T, const double* x, double Tc, double rhoc, double rhol0, double rhov0, double& P, double& rhol,
                         double& rhov)
{
    (void)Tc;
    double t = 1e-8;
    // Shared by both spinodal searches, which together may spend about 100 bracketing steps.
    int bracketSteps = 0;
    // Spinodal: dP/drho = 0 on one side of rhoc. liquidSide selects the side.
    auto spinodal = [&](double start, bool liquidSide, double& result) {
        // Newton on dP/drho first. Crossing rhoc or running out of steps switches to a bracketed
        // search.
        double rho = start;
        t = 1e-8;
        double ra = rho, Fa = 0.0;
        bool bracket = false;
        for (int step = 1; step <= 31; ++step) {
            double D1 = 0.0, D2 = 0.0;
            dPdRho(T, rho, x, D1);
            if (std::fabs(D1) <= t) {
                result = rho;
                return true;
            }
            d2PdRho2(T, rho, x, D2);
            ra = rho;
            Fa = D1;
            if (D2 != 0.0) rho -= D1 / D2;
            if (step == 10 || step == 15) t *= 100.0;
            if ((liquidSide && rho < rhoc) || (!liquidSide && rho > rhoc) || step == 31) {
                bracket = true;
                break;
            }
        }
        if (!bracket) return false;
        double rb = rho, Fb = 0.0;
        dPdRho(T, rb, x, Fb);
        // The last two Newton points serve as the bracket if they lie on the wanted side and
        // dP/drho changes sign between them.
        const bool rbOnSide = liquidSide ? rb >= rhoc : (rb <= rhoc && ra <= rhoc);
        if (!(rbOnSide && Fa * Fb < 0.0)) {
            // Otherwise the search walks outward from the critical density in steps of 2% until
            // the sign changes.
            ra = rb = rhoc;
            dPdRho(T, ra, x, Fa);
            Fb = Fa;
            while (Fb * Fa > 0.0) {
                rb = liquidSide ? rb * 1.02 : rb / 1.02;
                dPdRho(T, rb, x, Fb);
                if (++bracketSteps > 100) return false;
            }
        }
        t = 1e-8;
        for (;;) {
            // False position: the new point replaces the end with the same sign, so the root stays
            // enclosed.
            rho = ra - (rb - ra) * Fa / (Fb - Fa);
            double D1 = 0.0;
            dPdRho(T, rho, x, D1);
            if (std::fabs(D1) <= t) {
                result = rho;
                return true;
            }
            if (D1 * Fa > 0.0) {
                ra = rho;
                Fa = D1;
            } else {
                rb = rho;
                Fb = D1;
            }
            if (++bracketSteps > 100) return false;
        }
    };
    double rls = 0.0, rvs = 0.0;
    if (!spinodal(rhol0, true, rls)) return false;
    if (!spinodal(0.8 * rhov0, false, rvs)) return false;
    double Pls = 0.0, Pvs = 0.0;
    Pressure(T, rls, x, Pls);
    Pressure(T, rvs, x, Pvs);
    double rA = 0.0, rB = 0.0;
    int e = 0;
    // The liquid density at the vapour spinodal's pressure is the densest one needed, and the
    // vapour density at the liquid spinodal's pressure the thinnest. If the liquid spinodal
    // pressure is not positive, the vapour bound stays at 0.
    DensityAtPressureBetween(rls, 2.0 * rls, x, rA, T, Pvs, e);
    if (Pls > 0.0) DensityAtPressureBetween(0.0, rvs, x, rB, T, Pls, e);
    P = 0.5 * (Pls + Pvs);
    if (P < 0.0) P = 0.5 * Pvs;
    for (int it = 0; it < 20; ++it) {
        DensityAtPressureBetween(rB, rvs, x, rhov, T, P, e);
        if (e != 0) {
            // Small opposite nudges: up when no vapour density was found, down when no liquid one
            // was.
            P *= 1.001;
            continue;
        }
        DensityAtPressureBetween(rls, rA, x, rhol, T, P, e);
        if (e != 0) {
            P *= 0.999;
            continue;
        }
        double Al, Gl, Av, Gv;
        HelmholtzGibbs(T, rhol, x, Al, Gl);
        HelmholtzGibbs(T, rhov, x, Av, Gv);
        const double d = (Gl - Gv) / (1.0 / rhol - 1.0 / rhov);
        P -= d;
        // Undoes the step and halves the old pressure instead: P = 2 with d = 3 gives -1, then 0.5
        // * (-1 + 3) = 1.
        if (P < 0.0) P = 0.5 * (P + d);
        if (100.0 * std::fabs(d / P) < t) return true;
    }
    return false;
}

// Bubble (kind 1) or dew (kind 2) point of a mixture: successive substitution
// on the incipient composition inside a secant on the pressure. true on
// success; on failure ierr is set and the critical values are written.
bool Fluid::MixtureSaturation(double T, const double* x, int kind, bool guess, double Tc, double Pc, double rhoc, double& P, double& rhol,
                              double& rhov, double* xl, double* xv, int& ierr)
{
    const int n = componentCount;
    const size_t width = static_cast<size_t>(n) + 1;
    // Seven one-based work arrays cut from one member buffer; the pointers hold only as long as
    // nothing resizes it during the solve.
    mixtureScratch_.resize(7 * width);
    double* const psat = mixtureScratch_.data();
    double* const y = psat + width;
    double* const y0 = y + width;
    double* const yprev = y0 + width;
    double* const ynew = yprev + width;
    double* const fFeed = ynew + width;
    double* const fInc = fFeed + width;
    auto fail = [&](int code) {
        ierr = code;
        P = Pc;
        rhol = rhov = rhoc;
        return false;
    };

    // Raoult start.
    double t = 1e-8;
    for (int i = 1; i <= n; ++i) psat[i] = EstimateComponentVaporPressure(i, T);
    if (kind == 1) {
        if (guess) {
            for (int i = 1; i <= n; ++i) y[i] = xv[i];
        } else {
            // Bubble start by Raoult's law: with x = 0.5/0.5 and vapour pressures 2 and 1, P is
            // 1.5 and the vapour is 0.667/0.333.
            P = 0.0;
            for (int i = 1; i <= n; ++i) P += x[i] * psat[i];
            for (int i = 1; i <= n; ++i) y[i] = P > 0.0 ? x[i] * psat[i] / P : x[i];
        }
    } else {
        if (guess) {
            for (int i = 1; i <= n; ++i) y[i] = xl[i];
        } else {
            // Dew start: for the same numbers S is 0.75, the liquid is 0.333/0.667 and P is 1.333.
            double S = 0.0;
            for (int i = 1; i <= n; ++i) S += psat[i] > 0.0 ? x[i] / psat[i] : 0.0;
            P = 0.0;
            for (int i = 1; i <= n; ++i) {
                y[i] = S > 0.0 && psat[i] > 0.0 ? x[i] / psat[i] / S : x[i];
                P += y[i] * psat[i];
            }
        }
    }
    if (P > Pc) P = 0.99 * Pc;
    // Kept unchanged as the composition to go back to when the iteration loses the second phase.
    for (int i = 1; i <= n; ++i) y0[i] = y[i];

    // The feed is the phase with the given composition, the incipient phase the one being found.
    // The factors move the pressure towards the side where the missing phase exists: up for a
    // liquid, down for a vapour, which is why the incipient one is used as a divisor.
    const int incipientKind = kind == 1 ? 2 : 1;
    const double feedFactor = kind == 1 ? 1.05 : 0.95;
    const double incipientFactor = kind == 1 ? 1.02 : 0.98;
    // The critical-region start with the liquid and vapour compositions of this kind.
    auto criticalStart = [&](double& Pcur, double& rhof, double& rhoi) {
        int e = 0;
        // The first argument is always the liquid composition, so feed and incipient phase swap
        // places between the two kinds.
        if (kind == 1) MixtureCriticalRegionStart(x, T, rhoi, Pcur, rhof, y, e);
        else MixtureCriticalRegionStart(y, T, rhof, Pcur, rhoi, x, e);
    };

    double P1 = P, r1 = 0.0, P2 = P, r2 = 0.0, P3 = P;
    bool first = true;
    double Pcur = P;
    double rhof = 0.0, rhoi = 0.0;
    int feedGuess = 0, incGuess = 0;
    int feedFailures = 0, incipientEvents = 0;
    double blend = 0.0;
    bool haveLow = false, haveHigh = false;  // bracket points with r > 0 and r < 0
    double Plow = 0.0, rlow = 0.0, Phigh = 0.0, rhigh = 0.0;
    // Writes the pressure back to the secant point being evaluated as well; otherwise the residual
    // would be paired with a pressure it does not belong to.
    auto setCurrent = [&](double value) {
        Pcur = value;
        (first ? P1 : P2) = value;
    };

    for (int m = 1; m <= 25; ++m) {
        if (m == 8 || m == 12) t *= 10.0;
        int e = 0;
        DensityFromTP(T, Pcur, x, -kind, feedGuess, rhof, e);
        feedGuess = 1;
        // For a bubble point a feed density this low is a vapour-like root, so it counts as a
        // failure even without an error code. The first round is stricter.
        const bool feedFailed = e != 0 || (kind == 1 && (rhof < 0.5 * rhoc || (m == 1 && rhof < 1.2 * rhoc)));
        if (feedFailed) {
            // The first five failures restart from the critical-region estimate. After that the
            // pressure is shifted by 5% and the density solved without a guess.
            if (++feedFailures > 5) {
                setCurrent(feedFactor * Pcur);
                feedGuess = 0;
                continue;
            }
            criticalStart(Pcur, rhof, rhoi);
            setCurrent(Pcur);
            incGuess = 1;
        }
        Fugacities(T, rhof, x, fFeed);
        if (std::fabs(fFeed[1]) > 1e10) return fail(128);

        bool converged = false, nextPressure = false;
        double sum = 0.0;
        for (int pass = 1; pass <= 50 && !converged && !nextPressure; ++pass) {
            for (int i = 1; i <= n; ++i) yprev[i] = y[i];
            DensityFromTP(T, Pcur, y, -incipientKind, incGuess, rhoi, e);
            // An incipient density stuck at the critical one while the feed is well away from it
            // is halved and solved again.
            if (pass > 1 && std::fabs(rhoi - rhoc) < 1.0 && std::fabs(rhof - rhoc) > 4.0) {
                rhoi *= 0.5;
                DensityFromTP(T, Pcur, y, -incipientKind, 1, rhoi, e);
            }
            incGuess = 1;
            // Repeats until the fugacities are usable or recovery is given up. At most 14
            // recoveries are allowed in the whole solve.
            for (int retries = 0;; ++retries) {
                if (e != 0 || std::fabs(rhof - rhoi) < 0.1) {
                    bool recovered = false;
                    if (incipientEvents < 14) {
                        ++incipientEvents;
                        if (std::fabs(rhof - rhoi) < 0.1 && std::fabs(GetCriticalTemperatureSpread()) > 100.0) {
                            // Mixes a growing share of the feed into the start composition: the
                            // first time it is y0 itself, the next time (0.2 x + y0) / 1.2.
                            for (int i = 1; i <= n; ++i) y[i] = (blend * x[i] + y0[i]) / (1.0 + blend);
                            blend += 0.2;
                        }
                        criticalStart(Pcur, rhof, rhoi);
                        setCurrent(Pcur);
                        Fugacities(T, rhof, x, fFeed);
                        if (std::fabs(fFeed[1]) > 1e10) return fail(128);
                        e = 0;
                        recovered = std::fabs(rhof - rhoi) >= 0.1;
                    }
                    if (!recovered) {
                        for (int i = 1; i <= n; ++i) y[i] = y0[i];
                        incGuess = 0;
                        setCurrent(Pcur / incipientFactor);
                        nextPressure = true;
                        break;
                    }
                }
                Fugacities(T, rhoi, y, fInc);
                bool retry = false;
                for (int i = 1; i <= n && !retry; ++i) {
                    // Successive substitution: the ratio of fugacities is 1 for every present
                    // component at equilibrium.
                    if (fInc[i] > 1e-20 && fFeed[i] > 0.0) ynew[i] = y[i] * fFeed[i] / fInc[i];
                    else if (x[i] != 0.0 && retries < 9) retry = true;
                    else ynew[i] = 0.0;
                }
                if (!retry) break;
                // Setting the densities equal makes the next turn of this loop enter the recovery
                // branch.
                rhoi = rhof;  // treated as coinciding phases
            }
            if (nextPressure) break;
            sum = 0.0;
            for (int i = 1; i <= n; ++i) sum += ynew[i];
            if (sum == 0.0) return fail(128);
            double change = 0.0;
            for (int i = 1; i <= n; ++i) {
                const double value = ynew[i] / sum;
                change += std::fabs(y[i] - value);
                y[i] = value;
            }
            // Averaging with the previous composition every tenth pass damps an oscillation.
            if (pass % 10 == 0)
                for (int i = 1; i <= n; ++i) y[i] = 0.5 * (y[i] + yprev[i]);
            converged = change < t;
        }
        if (nextPressure) continue;

        // The unnormalised incipient fractions add up to 1 exactly at saturation, so r is the
        // residual the pressure has to bring to zero.
        const double r = 1.0 - sum;
        if (converged && std::fabs(r) < t) {
            P = Pcur;
            if (kind == 1) {
                rhol = rhof;
                rhov = rhoi;
                for (int i = 1; i <= n; ++i) {
                    xl[i] = x[i];
                    xv[i] = y[i];
                }
            } else {
                rhol = rhoi;
                rhov = rhof;
                for (int i = 1; i <= n; ++i) {
                    xl[i] = y[i];
                    xv[i] = x[i];
                }
            }
            // Two phases with almost the same density and composition are the trivial solution,
            // not a saturation point.
            if (0.99 * rhol < rhov && std::fabs(xl[1] - xv[1]) < 0.1) return fail(T >= Tc ? 121 : 128);
            ierr = 0;
            return true;
        }
        // Only residuals from a settled composition may serve as bracket ends.
        if (converged) {
            if (r > 0.0) {
                haveLow = true;
                Plow = Pcur;
                rlow = r;
            } else {
                haveHigh = true;
                Phigh = Pcur;
                rhigh = r;
            }
        }
        if (first) {
            r1 = r;
            // No secant is possible with one point, so the sum scales the pressure: a bubble point
            // at P1 = 10 with sum 1.2 continues at 12. The cap of 5 limits this first jump.
            const double capped = std::fmin(sum, 5.0);
            P2 = kind == 1 ? capped * P1 : P1 / capped;
            first = false;
        } else {
            r2 = r;
            // Skipped when the residual did not change, which would divide by almost zero; P3 then
            // keeps its earlier value.
            if (std::fabs(r2 - r1) > 1e-12) P3 = P2 - (P2 - P1) * r2 / (r2 - r1);
            if (haveLow && haveHigh) {
                const double hi = std::fmax(Plow, Phigh), lo = std::fmin(Plow, Phigh);
                // A secant result outside the bracket, with a small allowance, is replaced by
                // interpolation between the two bracket points.
                if (P3 > 1.001 * hi || P3 < 0.99 * lo) P3 = Plow - (Phigh - Plow) * rlow / (rhigh - rlow);
            }
            P1 = P2;
            r1 = r2;
            P2 = P3;
        }
        Pcur = P2;
    }
    return fail(128);
}

// Finds densities at which the liquid composition xa and the vapour composition xb have nearly the
// same pressure, starting around the critical density of xa. P is output only; what comes in is
// not used. After 50 passes the last values are returned as they are.
int Fluid::MixtureCriticalRegionStart(const double* xa, double T, double& rhob, double& P, double& rhoa, const double* xb, int& ierr)
{
    ierr = 0;
    double Tc = 0.0, Pc = 0.0, rhoc = 0.0;
    int e = 0;
    GetCriticalPoint(xa, Tc, Pc, rhoc, e, nullptr);
    rhoa = 1.1 * rhoc;
    rhob = rhoc;
    double s = 1.0;
    double D1a = 0.0, D2a = 0.0, Pa = 0.0, D1b = 0.0, D2b = 0.0, Pb = 0.0;
    auto evaluate = [&](double rho, const double* x, double& D2, double& D1, double& p) {
        d2PdRho2(T, rho, x, D2);
        dPdRho(T, rho, x, D1);
        Pressure(T, rho, x, p);
    };
    // A Halley step towards the pressure P, limited to a fraction of rho.
    auto step = [&](double rho, double D2, double D1, double p, double limit) {
        // Without a usable slope or pressure difference, half of the previous step is taken; s is
        // shared by both densities.
        if (p - P == 0.0 || D1 == 0.0) s *= 0.5;
        else s = 1.0 / (0.5 * D2 / D1 - D1 / (p - P));
        while (std::fabs(s / rho) > limit) s /= 10.0;
        return rho + s;
    };
    for (int pass = 1; pass <= 50; ++pass) {
        int adjustments = 0;
        evaluate(rhoa, xa, D2a, D1a, Pa);
        // Pushes the liquid density up until its pressure is positive and rises with upward
        // curvature.
        while ((D2a < 0.0 || D1a < 0.0 || Pa < 0.0) && adjustments++ < 100) {
            rhoa *= 1.05;
            evaluate(rhoa, xa, D2a, D1a, Pa);
        }
        while (D1a > 10000.0 && std::fabs(Pa) > 1.5 * Pc && rhoa - rhoc < 5.0 && adjustments++ < 100) {
            rhoa *= 1.5;
            evaluate(rhoa, xa, D2a, D1a, Pa);
        }
        adjustments = 0;
        for (;;) {
            evaluate(rhob, xb, D2b, D1b, Pb);
            while (std::fabs(D1b) > 100000.0 && std::fabs(Pb) > 1.5 * Pc && adjustments++ < 100) {
                rhob *= 0.5;
                evaluate(rhob, xb, D2b, D1b, Pb);
            }
            // The vapour side has to lie where the pressure still rises but curves downward;
            // otherwise the density is lowered by 5%.
            if ((D2b <= 0.0 && D1b >= 0.0) || adjustments++ >= 100) break;
            rhob *= 0.95;
        }
        if (pass == 1) {
            rhob *= 0.95;
            evaluate(rhob, xb, D2b, D1b, Pb);
        }
        // The mean of both pressures is the common target, and each density then takes one limited
        // step towards it.
        P = 0.5 * (Pb + Pa);
        rhob = step(rhob, D2b, D1b, Pb, 0.5);
        rhoa = step(rhoa, D2a, D1a, Pa, 1.0);
        if (std::fabs(Pa - Pb) <= 1e-6) break;
    }
    return 0;
}
