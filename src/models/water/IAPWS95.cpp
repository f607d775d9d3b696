/*
 * Computes water properties from a Helmholtz energy in reduced density delta = rho/rhoc and tau =
 * Tc/T, whose ideal and residual parts and derivatives are grouped into dimensionless Z, u, h, s
 * and heat capacities and then scaled. The density solvers invert the pressure given by the
 * residual part, and the saturation solver runs them on both branches until the fugacities agree.
 * WaterPropertiesAtTP takes a density, so a caller at (T, P) solves IAPWS95DensityAtTP first. Two
 * things outlive a call: a per-thread memo of saturation solves and a process-wide status of the
 * last density solve, read by the range checks.
 */
#include "models/water/IAPWS95.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/water/WaterIceLines.h"
#include "models/water/WaterTransport.h"

namespace {

// ---- Coefficients (IAPWS-95, tables 1 and 2 of the revised release) ----

// Ideal-gas part. n0_1 and n0_2 are the library's rounded values of the
// revised release's constants.
constexpr double kN0[9] = {0.0, -8.32044648375, 6.683210527593, 3.00632, 0.012436, 0.97315, 1.2795, 0.96956, 0.24873};
// Indices follow the equation's numbering from 1, so slot 0 is padding. Only terms 4 to 8 have an
// exponential, hence the zeros before them, which the loop in IAPWS95IdealHelmholtz skips.
constexpr double kGamma0[9] = {0.0, 0.0, 0.0, 0.0, 1.28728967, 3.53734222, 7.74073708, 9.24437796, 27.5075105};

// Polynomial terms 1-7: n delta^d tau^t.
constexpr double kPolyN[7] = {0.12533547935523e-01, 0.78957634722828e+01, -0.87803203303561e+01, 0.31802509345418e+00,
                              -0.26145533859358e+00, -0.78199751687981e-02, 0.88089493102134e-02};
constexpr int kPolyD[7] = {1, 1, 1, 2, 2, 3, 4};
// tau exponents -0.5, 0.875, 1, 0.5, 0.75, 0.375, 1 (evaluated from eighth roots).

// Exponential terms 8-51: n delta^d tau^t exp(-delta^c).
struct ExpTerm {
    // d and t index the power tables of IAPWS95ResidualHelmholtz, so d must stay within 0 to 15
    // and t within 0 to 50. c must be 1, 2, 3, 4 or 6: for another value no exponential factor is
    // filled in and the term would drop out.
    int c, d, t;
    double n;
};
constexpr ExpTerm kExpTerms[44] = {
    {1, 1, 4, -0.66856572307965e+00},  {1, 1, 6, 0.20433810950965e+00},   {1, 1, 12, -0.66212605039687e-04},
    {1, 2, 1, -0.19232721156002e+00},  {1, 2, 5, -0.25709043003438e+00},  {1, 3, 4, 0.16074868486251e+00},
    {1, 4, 2, -0.40092828925807e-01},  {1, 4, 13, 0.39343422603254e-06},  {1, 5, 9, -0.75941377088144e-05},
    {1, 7, 3, 0.56250979351888e-03},   {1, 9, 4, -0.15608652257135e-04},  {1, 10, 11, 0.11537996422951e-08},
    {1, 11, 4, 0.36582165144204e-06},  {1, 13, 13, -0.13251180074668e-11}, {1, 15, 1, -0.62639586912454e-09},
    {2, 1, 7, -0.10793600908932e+00},  {2, 2, 1, 0.17611491008752e-01},   {2, 2, 9, 0.22132295167546e+00},
    {2, 2, 10, -0.40247669763528e+00}, {2, 3, 10, 0.58083399985759e+00},  {2, 4, 3, 0.49969146990806e-02},
    {2, 4, 7, -0.31358700712549e-01},  {2, 4, 10, -0.74315929710341e+00}, {2, 5, 10, 0.47807329915480e+00},
    {2, 6, 6, 0.20527940895948e-01},   {2, 6, 10, -0.13636435110343e+00}, {2, 7, 10, 0.14180634400617e-01},
    {2, 9, 1, 0.83326504880713e-02},   {2, 9, 2, -0.29052336009585e-01},  {2, 9, 3, 0.38615085574206e-01},
    {2, 9, 4, -0.20393486513704e-01},  {2, 9, 8, -0.16554050063734e-02}, {2, 10, 6, 0.19955571979541e-02},
    {2, 10, 9, 0.15870308324157e-03},  {2, 12, 8, -0.16388568342530e-04}, {3, 3, 16, 0.43613615723811e-01},
    {3, 4, 22, 0.34994005463765e-01},  {3, 4, 23, -0.76788197844621e-01}, {3, 5, 23, 0.22446277332006e-01},
    {4, 14, 10, -0.62689710414685e-04}, {6, 3, 50, -0.55711118565645e-09}, {6, 6, 44, -0.19905718354408e+00},
    {6, 6, 46, 0.31777497330738e+00},  {6, 6, 50, -0.11841182425981e+00},
};

// Gaussian terms 52-54.
struct GaussTerm {
    // A row stands for n delta^d tau^t exp(-alpha (delta - epsilon)^2 - beta (tau - gamma)^2).
    int d, t;
    double n, alpha, beta, gamma, epsilon;
};
constexpr GaussTerm kGaussTerms[3] = {
    {3, 0, -0.31306260323435e+02, 20.0, 150.0, 1.21, 1.0},
    {3, 1, 0.31546140237781e+02, 20.0, 150.0, 1.21, 1.0},
    {3, 4, -0.25213154341695e+04, 20.0, 250.0, 1.25, 1.0},
};

// Nonanalytic terms 55-56.
struct NonAnalyticTerm {
    // A row stands for n Dist^b delta psi, with psi = exp(-C (delta-1)^2 - D (tau-1)^2), Dist =
    // theta^2 + B ((delta-1)^2)^a and theta = 1 - tau + A ((delta-1)^2)^(1/(2 beta)).
    double a, b, B, n, C, D, A, beta;
};
constexpr NonAnalyticTerm kNonAnalyticTerms[2] = {
    {3.5, 0.85, 0.2, -0.14874640856724e+00, 28.0, 700.0, 0.32, 0.3},
    {3.5, 0.95, 0.2, 0.31806110878444e+00, 32.0, 800.0, 0.32, 0.3},
};

// Auxiliary saturation equations (revised supplementary release on saturation
// properties): theta = 1 - T/Tc.
constexpr double kAuxA[6] = {-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502};
// Paired with kAuxA by index: the sum of a theta^e, divided by Tr, is ln Pr.
constexpr double kAuxAExp[6] = {1.0, 1.5, 3.0, 3.5, 4.0, 7.5};
// The liquid density ratio is 1 plus this sum, while the kAuxC sum gives the logarithm of the
// vapour ratio.
constexpr double kAuxB[6] = {1.99274064, 1.09965342, -0.510839303, -1.75493479, -45.5170352, -674694.450};
constexpr double kAuxBExp[6] = {1.0 / 3.0, 2.0 / 3.0, 5.0 / 3.0, 16.0 / 3.0, 43.0 / 3.0, 110.0 / 3.0};
constexpr double kAuxC[6] = {-2.0315024, -2.6830294, -5.38626492, -17.2991605, -44.7586581, -63.9201063};
constexpr double kAuxCExp[6] = {2.0 / 6.0, 4.0 / 6.0, 8.0 / 6.0, 18.0 / 6.0, 37.0 / 6.0, 71.0 / 6.0};

// exp(-700) is about 1e-304, still a normal double. Anything below counts as exactly 0, so whole
// terms can be skipped.
constexpr double kExpFloor = -700.0;
constexpr double kTrAt25315 = 0.3912093414269289;   // 253.15 K
constexpr double kTrAtTriple = 0.4221321102278487;  // 273.16 K
constexpr double kTriplePressure = 0.000611657;     // MPa
// Stands in for a value that is not computed: transport properties in the ideal-gas pass, the
// dielectric constant at or below 228 K, and the limiting-law slopes when there is no dielectric
// constant to build them on.
constexpr double kMarker = -999.0;

// Reduced pressure per unit of delta Z Tr: rhoc R Tc / (1000 Pc).
constexpr double kPrScale = kW95RhoC * kW95R * kW95Tc / (1000.0 * kW95Pc);

double ExpGuarded(double x)
{
    return x < kExpFloor ? 0.0 : std::exp(x);
}

// Need bits per property code at (T, rho).
unsigned NeedForCode(int code)
{
    // Each case mirrors its formula in IAPWS95HelmholtzGroups. Enthalpy, for example, is u + Z and
    // so needs the tau and the delta derivative, while entropy is u - a and needs phi and the tau
    // derivative.
    switch (code) {
    case kW95Pressure: return kW95NeedDelta;
    case kW95Enthalpy: return kW95NeedDelta | kW95NeedTau;
    case kW95Entropy: return kW95NeedPhi | kW95NeedTau;
    case kW95Cv: return kW95NeedTauTau;
    case kW95Cp: return kW95NeedTauTau | kW95NeedDelta | kW95NeedDeltaDelta | kW95NeedDeltaTau;
    case kW95InternalEnergy: return kW95NeedTau;
    case kW95Helmholtz: return kW95NeedPhi;
    case kW95Gibbs: return kW95NeedPhi | kW95NeedDelta;
    case kW95Fugacity: return kW95NeedPhi | kW95NeedDelta;
    case kW95Compressibility:
    case kW95dPdRho: return kW95NeedDelta | kW95NeedDeltaDelta;
    case kW95dPdT: return kW95NeedDelta | kW95NeedDeltaTau;
    case kW95Expansion:
    case kW95SpeedOfSound:
    case kW95JouleThomson:
    case kW95ThermalConductivity:
    case kW95Viscosity: return kW95NeedDelta | kW95NeedDeltaDelta | kW95NeedDeltaTau | kW95NeedTauTau;
    // Relies on the numbering of the codes: from kW95d2PdT2 up they are taken to rest on the
    // pressure slopes, and the others without a case need no derivative.
    default: return code >= kW95d2PdT2 ? (kW95NeedDelta | kW95NeedDeltaDelta | kW95NeedDeltaTau) : 0u;
    }
}

// Adds the codes a requested code is built from.
void AddDependencies(int* want)
{
    // The blocks run from the most derived codes down to the simplest, so one pass is enough: a
    // limiting-law slope asks for the dielectric derivatives, these for the second pressure
    // derivatives, and those for dPdRho and dPdT. A new code must stand above the blocks of the
    // codes it switches on.
    if (want[kW95DHActivitySlope] || want[kW95DHOsmoticSlope] || want[kW95DHVolumeSlope] ||
        want[kW95DHEnthalpySlope] || want[kW95DHHeatCapacitySlope] || want[kW95DHCompressibilitySlope]) {
        for (int c = kW95dEpsdT; c <= kW95d2EpsdTdP; ++c) want[c] = 1;
    }
    for (int c = kW95dEpsdT; c <= kW95dEpsdTRho; ++c) {
        if (want[c]) {
            want[kW95Dielectric] = 1;
            // The dielectric derivatives along constant pressure or temperature are chain rules
            // through rho(T, P), so they need the density derivatives of this group.
            for (int k = kW95d2PdT2; k <= kW95d2RhodTdP; ++k) want[k] = 1;
            break;
        }
    }
    for (int c = kW95d2PdT2; c <= kW95d2RhodTdP; ++c) {
        if (want[c]) {
            want[kW95dPdRho] = want[kW95dPdT] = 1;
            break;
        }
    }
    if (want[kW95ThermalConductivity] || want[kW95Viscosity]) want[kW95Compressibility] = want[kW95dPdT] = 1;
    if (want[kW95JouleThomson]) want[kW95Cp] = want[kW95Expansion] = 1;
    if (want[kW95SpeedOfSound]) want[kW95Cp] = want[kW95Cv] = want[kW95dPdRho] = 1;
    if (want[kW95Expansion]) want[kW95dPdRho] = want[kW95dPdT] = 1;
    if (want[kW95Compressibility]) want[kW95dPdRho] = 1;
    if (want[kW95Cp]) want[kW95Cv] = 1;
    if (want[kW95Fugacity]) want[kW95Pressure] = 1;
    if (want[kW95Gibbs]) want[kW95Helmholtz] = want[kW95Pressure] = 1;
}

// (dP/drho)_T and (dP/dT)_rho at (T, rho) in MPa m3/kg and MPa/K.
void PressureSlopes(double T, double rho, int idealOnly, double& Prho, double& PT)
{
    IAPWS95State st;
    st.tau = kW95Tc / T;
    st.need = kW95NeedDelta | kW95NeedDeltaDelta | kW95NeedDeltaTau;
    const double delta = rho / kW95RhoC;
    double d1 = 0.0, d2 = 0.0, dt = 0.0;
    // Without the residual part the slopes reduce to those of P = rho R T, namely R T and rho R.
    if (!idealOnly) {
        IAPWS95ResidualHelmholtz(delta, st);
        d1 = st.phir_d;
        d2 = st.phir_dd;
        dt = st.phir_dt;
    }
    // R in kJ/(kg K) times kg/m3 and K gives kPa, so the division by 1000 yields MPa.
    Prho = kW95R * T * (1.0 + 2.0 * delta * d1 + delta * delta * d2) / 1000.0;
    PT = rho * kW95R * (1.0 + delta * d1 - delta * st.tau * dt) / 1000.0;
}

// Saturated-phase values needed by the two-phase weighting.
struct SatPhase {
    // cv, Prho and PT are kept besides the four weighted energies because the heat capacity of the
    // mixture at constant volume needs the pressure slopes of both phases.
    double h, s, u, a, cv, Prho, PT;
};

SatPhase SaturatedPhase(double T, double rho)
{
    int flags[kWaterPropertyCodeCount] = {};
    double v[kWaterPropertyCodeCount] = {};
    flags[kW95Enthalpy] = flags[kW95Entropy] = flags[kW95InternalEnergy] = flags[kW95Helmholtz] = 1;
    flags[kW95Cv] = flags[kW95dPdRho] = flags[kW95dPdT] = 1;
    IAPWS95PropertiesAtTRho(T, rho, flags, v, 0);
    return {v[kW95Enthalpy], v[kW95Entropy], v[kW95InternalEnergy], v[kW95Helmholtz],
            v[kW95Cv],       v[kW95dPdRho],  v[kW95dPdT]};
}

}  // namespace

// ---------------------------------------------------------------------------
// Helmholtz energy

void IAPWS95IdealHelmholtz(double delta, IAPWS95State& s)
{
    const double tau = s.tau;
    const unsigned need = s.need;
    // delta must be positive, since 1/delta and ln(delta) are taken. The delta derivatives are
    // filled in whatever the need bits say; phi0, phi0_t and phi0_tt are 0 unless asked for.
    s.phi0_d = 1.0 / delta;
    s.phi0_dd = -1.0 / (delta * delta);
    s.phi0_dt = 0.0;
    double phi = 0.0, t1 = 0.0, t2 = 0.0;
    for (int i = 4; i <= 8; ++i) {
        const double e = std::exp(-kGamma0[i] * tau);
        const double one = 1.0 - e;
        if (need & kW95NeedPhi) phi += kN0[i] * std::log(one);
        // The derivative of ln(1 - e) with e = exp(-gamma tau) is gamma e/(1 - e), written here as
        // gamma (1/(1 - e) - 1). Its own derivative gives the -gamma^2 e/(1 - e)^2 of the next
        // line.
        if (need & kW95NeedTau) t1 += kN0[i] * kGamma0[i] * (1.0 / one - 1.0);
        if (need & kW95NeedTauTau) t2 -= kN0[i] * kGamma0[i] * kGamma0[i] * e / (one * one);
    }
    s.phi0 = (need & kW95NeedPhi) ? std::log(delta) + kN0[1] + kN0[2] * tau + kN0[3] * std::log(tau) + phi : 0.0;
    s.phi0_t = (need & kW95NeedTau) ? kN0[2] + kN0[3] / tau + t1 : 0.0;
    s.phi0_tt = (need & kW95NeedTauTau) ? -kN0[3] / (tau * tau) + t2 : 0.0;
}

void IAPWS95ResidualHelmholtz(double delta, IAPWS95State& s)
{
    const double tau = s.tau;
    // The bits only switch the tau sums of the polynomial and exponential terms. With no tau bit
    // set, phir_t, phir_tt and phir_dt hold just the Gaussian and nonanalytic shares and must not
    // be used; one tau bit is enough to complete all three.
    const unsigned need = s.need;
    double f = 0.0, fd = 0.0, fdd = 0.0, ft = 0.0, ftt = 0.0, fdt = 0.0;
    const double id = 1.0 / delta, it = 1.0 / tau;

    // Powers of delta (0..15) and tau (0..50), all terms use these.
    double dp[16];
    dp[0] = 1.0;
    for (int i = 1; i < 16; ++i) dp[i] = dp[i - 1] * delta;
    double tp[51];
    tp[0] = 1.0;
    for (int i = 1; i < 51; ++i) tp[i] = tp[i - 1] * tau;

    // Polynomial terms.
    const double t8 = std::sqrt(std::sqrt(std::sqrt(tau)));  // tau^0.125
    const double t4 = t8 * t8, t2 = t4 * t4;
    // t8, t4 and t2 are the eighth, fourth and square root of tau, so tau / t8 is tau^(1 - 0.125)
    // = tau^0.875 and t4 * t8 is tau^(0.25 + 0.125) = tau^0.375. The order must match tex, which
    // supplies the exponents for the derivatives.
    const double tpow[7] = {1.0 / t2, tau / t8, tau, t2, t2 * t4, t4 * t8, tau};
    constexpr double tex[7] = {-0.5, 0.875, 1.0, 0.5, 0.75, 0.375, 1.0};
    // Sums of the polynomial and exponential terms carry the powers of 1/delta
    // and 1/tau as one factor at the end.
    const bool wantTau = (need & (kW95NeedTau | kW95NeedTauTau | kW95NeedDeltaTau)) != 0;
    double s0 = 0.0, sd = 0.0, sdd = 0.0, st = 0.0, stt = 0.0, sdt = 0.0;
    for (int i = 0; i < 7; ++i) {
        const double d = kPolyD[i], t = tex[i];
        const double term = kPolyN[i] * dp[kPolyD[i]] * tpow[i];
        s0 += term;
        sd += term * d;
        // For d = 3 the factor is 3 * 2 = 6. After the closing division by delta^2 the term is 6 n
        // delta, the second derivative of n delta^3.
        sdd += term * d * (d - 1.0);
        if (wantTau) {
            st += term * t;
            stt += term * t * (t - 1.0);
            sdt += term * d * t;
        }
    }

    // Exponential terms, grouped by c.
    double ec[7] = {}, dc[7] = {};
    // ec and dc are indexed by c itself; slots 0 and 5 stay 0 because no term uses them.
    constexpr int kCs[5] = {1, 2, 3, 4, 6};
    for (int c : kCs) {
        dc[c] = dp[c];
        ec[c] = ExpGuarded(-dc[c]);
    }
    for (const ExpTerm& e : kExpTerms) {
        // At high density whole groups vanish: at delta = 3 the c = 6 group has exp(-729), which
        // lies below the floor and is 0.
        if (ec[e.c] == 0.0) continue;
        const double d = e.d, t = e.t, c = e.c, dcc = dc[e.c];
        const double term = e.n * dp[e.d] * tp[e.t] * ec[e.c];
        // k is delta times the derivative of ln(delta^d exp(-delta^c)), so term * k / delta is the
        // first delta derivative. The c * c * dcc in sdd comes from differentiating k itself.
        const double k = d - c * dcc;
        s0 += term;
        sd += term * k;
        sdd += term * (k * (k - 1.0) - c * c * dcc);
        if (wantTau) {
            st += term * t;
            stt += term * t * (t - 1.0);
            sdt += term * t * k;
        }
    }
    f = s0;
    fd = sd * id;
    fdd = sdd * id * id;
    ft = st * it;
    ftt = stt * it * it;
    fdt = sdt * id * it;

    // Gaussian terms.
    for (const GaussTerm& g : kGaussTerms) {
        const double dd = delta - g.epsilon, dt = tau - g.gamma;
        const double ex = -g.alpha * dd * dd - g.beta * dt * dt;
        // The bells are narrow, so far from their centre the term is dropped before the costlier
        // exp call. At tau = 3.4 with beta 150 and gamma 1.21 the exponent is at most -150 *
        // 2.19^2, about -719.
        if (ex < kExpFloor) continue;
        const double term = g.n * dp[g.d] * tp[g.t] * std::exp(ex);
        // kd and kt are the delta and tau derivatives of ln(term). The second derivatives below
        // are therefore kd^2 or kt^2 plus the derivative of kd or kt.
        const double kd = g.d * id - 2.0 * g.alpha * dd;
        const double kt = g.t * it - 2.0 * g.beta * dt;
        f += term;
        fd += term * kd;
        fdd += term * (kd * kd - g.d * id * id - 2.0 * g.alpha);
        ft += term * kt;
        ftt += term * (kt * kt - g.t * it * it - 2.0 * g.beta);
        fdt += term * kd * kt;
    }

    // Nonanalytic terms.
    for (const NonAnalyticTerm& na : kNonAnalyticTerms) {
        const double dm = delta - 1.0, tm = tau - 1.0;
        const double q = dm * dm;
        const double ex = -na.C * q - na.D * tm * tm;
        // These terms matter only around the critical point. At 300 K tau is about 2.157, and -700
        // * 1.157^2 is about -937, so both terms are skipped there.
        if (ex < kExpFloor) continue;
        const double psi = std::exp(ex);
        const double e = 1.0 / (2.0 * na.beta);
        const double qe1 = std::pow(q, e - 1.0);  // exponent > 0: 0 at delta = 1
        // With a = 3.5 the exponent is 2.5, so this too is 0 at delta = 1. Working with powers of
        // q avoids a division by delta - 1 in the derivatives.
        const double qa1 = std::pow(q, na.a - 1.0);
        const double theta = -tm + na.A * qe1 * q;
        const double Dist = theta * theta + na.B * qa1 * q;
        const double bracket = na.A * theta * (2.0 / na.beta) * qe1 + 2.0 * na.B * na.a * qa1;
        // Dd and Ddd are the first and second delta derivatives of Dist. Pulling dm out of bracket
        // makes Dd vanish at delta = 1.
        const double Dd = dm * bracket;
        const double Ddd = bracket + 4.0 * na.B * na.a * (na.a - 1.0) * qa1 +
                           2.0 * na.A * na.A / (na.beta * na.beta) * std::pow(q, 2.0 * e - 1.0) +
                           na.A * theta * (4.0 / na.beta) * (e - 1.0) * qe1;
        // Powers of the distance function; all 0 when it vanishes.
        double Db = 0.0, Db1 = 0.0, Db2 = 0.0;
        // Dist is 0 only at delta = 1 and tau = 1. As b is below 1, Dist^(b-1) and Dist^(b-2)
        // would be infinite there.
        if (Dist != 0.0) {
            Db = std::pow(Dist, na.b);
            Db1 = Db / Dist;
            Db2 = Db1 / Dist;
        }
        const double b = na.b;
        const double Dbd = b * Db1 * Dd;
        const double Dbdd = b * (Db1 * Ddd + (b - 1.0) * Db2 * Dd * Dd);
        // theta falls one for one as tau rises, which is where the factor -2 theta in the tau
        // derivatives of Dist comes from.
        const double Dbt = -2.0 * theta * b * Db1;
        const double Dbtt = 2.0 * b * Db1 + 4.0 * theta * theta * b * (b - 1.0) * Db2;
        const double Dbdt = -na.A * b * (2.0 / na.beta) * Db1 * dm * qe1 - 2.0 * theta * b * (b - 1.0) * Db2 * Dd;
        const double psid = -2.0 * na.C * dm * psi;
        const double psidd = (2.0 * na.C * q - 1.0) * 2.0 * na.C * psi;
        const double psit = -2.0 * na.D * tm * psi;
        const double psitt = (2.0 * na.D * tm * tm - 1.0) * 2.0 * na.D * psi;
        const double psidt = 4.0 * na.C * na.D * dm * tm * psi;
        // The term is the product of Dist^b, delta and psi, and the sums below are its product
        // rule: names starting with Db hold derivatives of Dist^b, names starting with psi those
        // of the exponential.
        f += na.n * Db * delta * psi;
        fd += na.n * (Db * (psi + delta * psid) + Dbd * delta * psi);
        fdd += na.n * (Db * (2.0 * psid + delta * psidd) + 2.0 * Dbd * (psi + delta * psid) + Dbdd * delta * psi);
        ft += na.n * delta * (Dbt * psi + Db * psit);
        ftt += na.n * delta * (Dbtt * psi + 2.0 * Dbt * psit + Db * psitt);
        fdt += na.n * (Db * (psit + delta * psidt) + delta * Dbd * psit + Dbt * (psi + delta * psid) +
                       Dbdt * delta * psi);
    }
    s.phir = f;
    s.phir_d = fd;
    s.phir_dd = fdd;
    s.phir_t = ft;
    s.phir_tt = ftt;
    s.phir_dt = fdt;
}

void IAPWS95HelmholtzGroups(double delta, const int* flags, double Tr, int idealOnly, IAPWS95Groups& g,
                            IAPWS95State& s)
{
    // Z is computed whatever the flags say, hence the delta bit from the start. Flags must already
    // include the dependencies, because a group whose bits are not set is summed from incomplete
    // parts.
    unsigned need = kW95NeedDelta;
    for (int c = 0; c < kWaterPropertyCodeCount; ++c) {
        if (flags[c]) need |= NeedForCode(c);
    }
    s.tau = 1.0 / Tr;
    s.need = need;
    IAPWS95IdealHelmholtz(delta, s);
    if (idealOnly == 1) {
        s.phir = s.phir_d = s.phir_dd = s.phir_t = s.phir_tt = s.phir_dt = 0.0;
    } else {
        IAPWS95ResidualHelmholtz(delta, s);
    }
    const double tau = s.tau;
    const double dphid = delta * s.phir_d;
    g.Z = 1.0 + dphid;
    g.uRT = tau * (s.phi0_t + s.phir_t);
    g.aRT = s.phi0 + s.phir;
    // h = u + P/rho, and P/(rho R T) is Z. In the same way g = a + Z and s = u - a, all reduced by
    // RT or R.
    g.hRT = g.uRT + g.Z;
    g.sR = g.uRT - g.aRT;
    g.gRT = g.aRT + g.Z;
    g.cvR = -tau * tau * (s.phi0_tt + s.phir_tt);
    g.dPdRhoRT = 1.0 + 2.0 * dphid + delta * delta * s.phir_dd;
    g.dPdTRhoR = 1.0 + dphid - delta * tau * s.phir_dt;
    // The slope of pressure with density vanishes at the critical point and on the spinodal; 0 is
    // returned there instead of a division by zero.
    g.cpR = g.dPdRhoRT != 0.0 ? g.cvR + g.dPdTRhoR * g.dPdTRhoR / g.dPdRhoRT : 0.0;
    // Without a residual part Z is 1 and ln phi is 0. Z can turn negative at unstable densities,
    // where the logarithm does not exist and 0 is stored.
    g.lnPhi = g.Z > 0.0 ? g.Z - 1.0 + s.phir - std::log(g.Z) : 0.0;
}

// rho must be positive. Results are built in the local v and copied out at the end for every code
// in want, so values also receives the codes that AddDependencies switched on, while slots of
// other codes keep their old content.
void IAPWS95PropertiesAtTRho(double T, double rho, int* flags, double* values, int idealOnly)
{
    // Work on a copy of the flags so the caller's request is never widened.
    int want[kWaterPropertyCodeCount];
    for (int c = 0; c < kWaterPropertyCodeCount; ++c) want[c] = flags[c] ? 1 : 0;
    AddDependencies(want);

    const double delta = rho / kW95RhoC;
    const double Tr = T / kW95Tc;
    IAPWS95Groups g;
    IAPWS95State s;
    IAPWS95HelmholtzGroups(delta, want, Tr, idealOnly, g, s);
    const double RT = kW95R * T;

    double v[kWaterPropertyCodeCount] = {};
    v[kW95Temperature] = T;
    // kJ/(kg K) times kg/m3 and K is kPa, hence the 1000. An ideal gas of 1 kg/m3 at 500 K gives
    // about 0.4615 * 500 = 231 kPa, or 0.231 MPa.
    v[kW95Pressure] = g.Z * rho * RT / 1000.0;
    v[kW95Density] = rho;
    v[kW95SpecificVolume] = 1.0 / rho;
    v[kW95Enthalpy] = g.hRT * RT;
    v[kW95Entropy] = g.sR * kW95R;
    v[kW95Cv] = g.cvR * kW95R;
    v[kW95Cp] = g.cpR * kW95R;
    v[kW95InternalEnergy] = g.uRT * RT;
    v[kW95Helmholtz] = g.aRT * RT;
    v[kW95Gibbs] = g.gRT * RT;
    v[kW95Fugacity] = g.Z > 0.0 ? v[kW95Pressure] * std::exp(g.lnPhi) : 0.0;
    const double Prho = RT * g.dPdRhoRT / 1000.0;
    const double PT = rho * kW95R * g.dPdTRhoR / 1000.0;
    v[kW95dPdRho] = Prho;
    v[kW95dPdT] = PT;
    v[kW95Compressibility] = Prho != 0.0 ? 1.0 / (rho * Prho) : 0.0;
    v[kW95Expansion] = Prho != 0.0 ? PT / (rho * Prho) : 0.0;
    if (want[kW95SpeedOfSound]) {
        // The squared speed is (dP/drho)_T cp/cv, and 1e6 turns MPa into Pa so that the root is in
        // m/s. Where the slope is negative there is no real root and 0 is stored.
        const double w2 = v[kW95Cv] != 0.0 ? 1.0e6 * Prho * v[kW95Cp] / v[kW95Cv] : 0.0;
        v[kW95SpeedOfSound] = w2 > 0.0 ? std::sqrt(w2) : 0.0;
    }
    if (want[kW95JouleThomson] && v[kW95Cp] != 0.0) {
        // 1/(rho cp) is in K/kPa, so the factor 1000 makes the coefficient K/MPa.
        v[kW95JouleThomson] = 1000.0 * (T * v[kW95Expansion] - 1.0) / (rho * v[kW95Cp]);
    }
    if (want[kW95ThermalConductivity] || want[kW95Viscosity]) {
        if (idealOnly == 1) {
            v[kW95ThermalConductivity] = v[kW95Viscosity] = kMarker;
        } else {
            double lambda = 0.0;
            // One call yields both transport properties. It takes the compressibility and dP/dT
            // from above, which is why AddDependencies switches these on; conductivity is
            // requested through the pointer only when wanted.
            v[kW95Viscosity] = WaterTransportIAPWS85Scientific(T, v[kW95Compressibility], rho, PT,
                                                               want[kW95ThermalConductivity] ? &lambda : nullptr);
            v[kW95ThermalConductivity] = lambda;
        }
    }

    // Second pressure derivatives by central differences of the analytic slopes.
    double rT = 0.0, rP = 0.0, rTT = 0.0, rPP = 0.0, rTP = 0.0;
    if (want[kW95d2PdT2]) {
        // The steps are relative, for example 0.01 kg/m3 at 1000 kg/m3 and 0.005 K at 500 K.
        const double hr = 1.0e-5 * rho, ht = 1.0e-5 * T;
        double pr1, pt1, pr2, pt2, pr3, pt3, pr4, pt4;
        PressureSlopes(T, rho + hr, idealOnly, pr1, pt1);
        PressureSlopes(T, rho - hr, idealOnly, pr2, pt2);
        PressureSlopes(T + ht, rho, idealOnly, pr3, pt3);
        PressureSlopes(T - ht, rho, idealOnly, pr4, pt4);
        const double PTT = (pt3 - pt4) / (2.0 * ht);
        const double Prr = (pr1 - pr2) / (2.0 * hr);
        // The mixed derivative can be had from PT along rho or from Prho along T. Both are equal
        // analytically, so their mean evens out the difference errors.
        const double PTr = 0.5 * ((pt1 - pt2) / (2.0 * hr) + (pr3 - pr4) / (2.0 * ht));
        v[kW95d2PdT2] = PTT;
        v[kW95d2PdRho2] = Prr;
        v[kW95d2PdTdRho] = PTr;
        // Turns P(T, rho) into rho(T, P) by implicit differentiation. For an ideal gas PT/Prho is
        // rho/T, so rT becomes -rho/T. With a zero slope all five derivatives stay 0.
        if (Prho != 0.0) {
            rT = -PT / Prho;
            rP = 1.0 / Prho;
            rTT = -(PTT + 2.0 * PTr * rT + Prr * rT * rT) / Prho;
            rPP = -Prr / (Prho * Prho * Prho);
            rTP = -(PTr + Prr * rT) / (Prho * Prho);
        }
        v[kW95dRhodT] = rT;
        v[kW95dRhodP] = rP;
        v[kW95d2RhodT2] = rTT;
        v[kW95d2RhodP2] = rPP;
        v[kW95d2RhodTdP] = rTP;
    }

    // Dielectric constant, its derivatives and the limiting-law slopes.
    bool epsValid = false;
    if (want[kW95Dielectric]) {
        WaterDielectricDerivatives d;
        if (idealOnly == 1) {
            v[kW95Dielectric] = 1.0;
        } else if (T <= 228.0) {
            // The IAPWS dielectric formula raises T/228 - 1 to a negative power, so it has no
            // value at or below 228 K.
            v[kW95Dielectric] = kMarker;
        } else {
            const double eps = WaterDielectricConstantIAPWS97(T, rho, &d);
            v[kW95Dielectric] = eps;
            epsValid = true;
            v[kW95dEpsdRho] = d.dRho;
            v[kW95dEpsdTRho] = d.dT;
            // Chain rule through rho(T, P): d.dRho and d.dT hold at constant T and constant
            // density, and rP and rT carry them over to the (T, P) derivatives.
            v[kW95dEpsdP] = d.dRho * rP;
            v[kW95dEpsdT] = d.dT + d.dRho * rT;
            v[kW95d2EpsdP2] = d.dRhodRho * rP * rP + d.dRho * rPP;
            v[kW95d2EpsdTdP] = d.dTdRho * rP + d.dRhodRho * rT * rP + d.dRho * rTP;
            v[kW95d2EpsdT2] = d.dTdT + 2.0 * d.dTdRho * rT + d.dRhodRho * rT * rT + d.dRho * rTT;
        }
    }
    if (want[kW95DHOsmoticSlope] || want[kW95DHActivitySlope] || want[kW95DHVolumeSlope] ||
        want[kW95DHEnthalpySlope] || want[kW95DHHeatCapacitySlope] || want[kW95DHCompressibilitySlope]) {
        // The ideal-gas pass lands here too: its dielectric constant is 1, but epsValid stays
        // false.
        if (!epsValid) {
            for (int c = kW95DHActivitySlope; c <= kW95DHCompressibilitySlope; ++c) v[c] = kMarker;
        } else {
            // A_phi = (1/3) sqrt(2 pi N_A rho) (e^2/(4 pi eps0 eps k T))^1.5 (SI, rho in kg/m3).
            constexpr double kNA = 6.0221367e23, kE = 1.60217733e-19, kKB = 1.380658e-23;
            constexpr double kC2 = 89875517873681760.0;
            const double eps0 = 1.0 / (4.0e-7 * std::acos(-1.0) * kC2);
            const double pi = std::acos(-1.0);
            const double eps = v[kW95Dielectric];
            const double lB = kE * kE / (4.0 * pi * eps0 * eps * kKB * T);
            const double Aphi = std::sqrt(2.0 * pi * kNA * rho) * lB * std::sqrt(lB) / 3.0;
            const double eT = v[kW95dEpsdT] / eps, eP = v[kW95dEpsdP] / eps;
            // Aphi is proportional to rho^0.5 (eps T)^-1.5, so LT and LP, the derivatives of ln
            // Aphi by T and P, are these plain sums. LTT and LPP below differentiate them once
            // more.
            const double LT = 0.5 * rT / rho - 1.5 * eT - 1.5 / T;
            const double LP = 0.5 * rP / rho - 1.5 * eP;
            const double LTT = 0.5 * (rTT / rho - rT * rT / (rho * rho)) - 1.5 * (v[kW95d2EpsdT2] / eps - eT * eT) +
                               1.5 / (T * T);
            const double LPP = 0.5 * (rPP / rho - rP * rP / (rho * rho)) - 1.5 * (v[kW95d2EpsdP2] / eps - eP * eP);
            const double Rm = kW95R * 18.015268;  // J/(mol K)
            v[kW95DHOsmoticSlope] = Aphi;
            v[kW95DHActivitySlope] = 3.0 * Aphi;
            v[kW95DHVolumeSlope] = -4.0 * Rm * T * Aphi * LP;
            v[kW95DHEnthalpySlope] = 4.0 * Rm * T * T * Aphi * LT;
            // The T derivative of the enthalpy slope one line up, using that the second derivative
            // of Aphi is Aphi (LT^2 + LTT). The compressibility slope follows from the volume
            // slope in the same way with P.
            v[kW95DHHeatCapacitySlope] = 4.0 * Rm * (2.0 * T * Aphi * LT + T * T * Aphi * (LT * LT + LTT));
            v[kW95DHCompressibilitySlope] = -4.0 * Rm * T * Aphi * (LP * LP + LPP);
        }
    }

    for (int c = 0; c < kWaterPropertyCodeCount; ++c) {
        // Code 4 is never written here; its slot keeps what the caller put there.
        if (want[c] && c != 4) values[c] = v[c];
    }
}

void IAPWS95ReducedPressureAtDensity(double delta, double Tr, double& Pr, double& dPrdDelta)
{
    IAPWS95State s;
    s.tau = 1.0 / Tr;
    // The ideal part enters the pressure only as the 1.0 in the sums below, so the residual part
    // alone is evaluated. That matters, since every density solver calls this function in its
    // innermost loop. A negative dPrdDelta marks a mechanically unstable density.
    s.need = kW95NeedDelta | kW95NeedDeltaDelta;
    IAPWS95ResidualHelmholtz(delta, s);
    Pr = kPrScale * Tr * delta * (1.0 + delta * s.phir_d);
    dPrdDelta = kPrScale * Tr * (1.0 + 2.0 * delta * s.phir_d + delta * delta * s.phir_dd);
}

double IAPWS95FugacityRatio(double Tr, double deltaLiquid, double deltaVapour)
{
    // Fugacities at each phase's own density: ln f = ln(delta) + Z - 1 + phi_r
    // + const. At a common pressure this is the fugacity-coefficient ratio;
    // unlike that ratio it carries no ln Z of the near-incompressible liquid,
    // so the residual of the liquid density solve does not leak into it.
    IAPWS95State s;
    s.tau = 1.0 / Tr;
    s.need = kW95NeedPhi | kW95NeedDelta;
    IAPWS95ResidualHelmholtz(deltaLiquid, s);
    const double lnfL = std::log(deltaLiquid) + deltaLiquid * s.phir_d + s.phir;
    IAPWS95ResidualHelmholtz(deltaVapour, s);
    const double lnfV = std::log(deltaVapour) + deltaVapour * s.phir_d + s.phir;
    // Liquid over vapour: a result above 1 means the liquid has the higher fugacity. Both
    // densities must be positive for the logarithms.
    return std::exp(lnfL - lnfV);
}

// ---------------------------------------------------------------------------
// Density solvers

int IAPWS95ReducedDensity(double Tr, double Pr, double startDelta, double& delta)
{
    // Below Tc the start picks the phase as well as the speed: above 1 the liquid branch is
    // searched, otherwise the vapour branch.
    return Tr >= 1.0 ? IAPWS95SupercriticalDensity(Tr, Pr, startDelta, delta)
                     : IAPWS95SubcriticalDensity(Tr, Pr, startDelta, delta);
}

namespace {

// Regula falsi between a (below target) and b (above target).
int RegulaFalsi(double Tr, double Pt, double a, double fa, double b, double fb, double tol, double& delta)
{
    for (int k = 0; k < 100; ++k) {
        // The share of the interval at which a straight line crosses zero: fa = -1 and fb = 3 give
        // 0.25, a quarter of the way from a.
        double frac = fa / (fa - fb);
        // Keeping at least 1 percent away from both ends makes the interval shrink at every step,
        // even where the pressure curve is strongly bent.
        frac = frac < 0.01 ? 0.01 : (frac > 0.99 ? 0.99 : frac);
        const double x = a + frac * (b - a);
        double pr, dpr;
        IAPWS95ReducedPressureAtDensity(x, Tr, pr, dpr);
        delta = x;
        const double fx = pr - Pt;
        if (std::fabs(1.0 - pr / Pt) < tol) return kW95DensityConverged;
        if (fx < 0.0) {
            a = x;
            fa = fx;
        } else {
            b = x;
            fb = fx;
        }
    }
    // delta holds the last point tried, so the caller still gets a density along with the failure
    // code.
    return kW95DensitySupercriticalNoConvergence;
}

}  // namespace

int IAPWS95SupercriticalDensity(double Tr, double Pt, double startDelta, double& delta)
{
    constexpr double tol = 1.0e-8;
    double d = startDelta < 1.0e-8 ? 1.0e-8 : (startDelta > 5.5 ? 5.5 : startDelta);
    // A NaN start passes both clamps, as its comparisons are false, and is replaced here.
    if (!(d == d)) d = 1.0;
    double pr, dpr;
    IAPWS95ReducedPressureAtDensity(d, Tr, pr, dpr);
    delta = d;
    // Catches a NaN pressure as well. delta already holds the clamped start at this point.
    if (!(Pt > 0.0)) return kW95DensitySupercriticalNoBracket;

    if (Pt > 1.1) {
        // Newton on Pr(delta), step at most half of delta, with a bounded
        // number of steps so a stalled iteration reports no convergence.
        double err = std::fabs(pr - Pt);
        for (int k = 0; k < 200; ++k) {
            if (std::fabs(1.0 - pr / Pt) < tol) {
                delta = d;
                return kW95DensityConverged;
            }
            double step;
            if (dpr > 0.0) {
                step = -(pr - Pt) / dpr;
            } else {
                step = (pr < Pt ? 0.1 : -0.1) * d;  // flat or unstable slope: move towards the target
            }
            // Limiting the step to half of d keeps the next density positive.
            const double lim = 0.5 * d;
            step = step > lim ? lim : (step < -lim ? -lim : step);
            double dn = d + step;
            double pn, dpn;
            IAPWS95ReducedPressureAtDensity(dn, Tr, pn, dpn);
            // Halves the step until the pressure error really falls. The negated comparison also
            // rejects a NaN error.
            for (int h = 0; h < 30 && !(std::fabs(pn - Pt) < err); ++h) {
                dn = 0.5 * (dn + d);
                IAPWS95ReducedPressureAtDensity(dn, Tr, pn, dpn);
            }
            if (!(std::fabs(pn - Pt) < err)) break;  // no step reduces the error
            d = dn;
            pr = pn;
            dpr = dpn;
            err = std::fabs(pr - Pt);
        }
        delta = d;
        // The loop may end because no step helps although d already meets the tolerance, so the
        // result is judged once more.
        return std::fabs(1.0 - pr / Pt) < tol ? kW95DensityConverged : kW95DensitySupercriticalNoConvergence;
    }

    const double d0 = d;
    if (pr > Pt) {
        double hi = d, fhi = pr - Pt;
        double lo = d, flo = fhi;
        // Walks down in tenths of the start, moving the upper end along so that the bracket stays
        // one step wide. With d0 = 2 and the root at 1.3 it tries 1.8, 1.6, 1.4 and 1.2 and ends
        // with 1.2 to 1.4.
        for (int n = 9; n >= 1 && flo > 0.0; --n) {
            hi = lo;
            fhi = flo;
            lo = n * 0.1 * d0;
            IAPWS95ReducedPressureAtDensity(lo, Tr, pr, dpr);
            flo = pr - Pt;
        }
        // Starts from a tenth of d0 and can go down to about 1e-7 of it, for pressures of a very
        // thin gas.
        for (int h = 0; h < 20 && flo > 0.0; ++h) {
            hi = lo;
            fhi = flo;
            lo *= 0.5;
            IAPWS95ReducedPressureAtDensity(lo, Tr, pr, dpr);
            flo = pr - Pt;
        }
        delta = lo;
        if (flo > 0.0) return kW95DensitySupercriticalNoBracket;
        if (std::fabs(1.0 - pr / Pt) < tol) return kW95DensityConverged;
        return RegulaFalsi(Tr, Pt, lo, flo, hi, fhi, tol, delta);
    }
    if (std::fabs(1.0 - pr / Pt) < tol) return kW95DensityConverged;
    double lo = d, flo = pr - Pt;
    double hi = d, fhi = flo;
    for (int k = 1; k <= 100 && fhi < 0.0; ++k) {
        lo = hi;
        flo = fhi;
        // The mirror image upwards: 1.1 d0, 1.2 d0 and so on, up to 11 d0 at k = 100.
        hi = (k + 10) * 0.1 * d0;
        IAPWS95ReducedPressureAtDensity(hi, Tr, pr, dpr);
        fhi = pr - Pt;
    }
    delta = hi;
    if (fhi < 0.0) return kW95DensitySupercriticalNoBracket;
    if (std::fabs(1.0 - pr / Pt) < tol) return kW95DensityConverged;
    return RegulaFalsi(Tr, Pt, lo, flo, hi, fhi, tol, delta);
}

int IAPWS95SubcriticalDensity(double Tr, double Pt, double startDelta, double& delta)
{
    // The tolerance is relative to the target pressure. Cold liquid is nearly incompressible, so a
    // rounding of delta is a larger share of a small pressure, and the limit is wider there.
    const double tol = Tr < 0.422 ? 1.0e-6 : (Tr < 0.7 ? 1.0e-7 : 1.0e-8);
    double d = startDelta < 1.0e-20 ? 1.0e-20 : (startDelta > 5.5 ? 5.5 : startDelta);
    if (!(d == d)) d = 1.0e-20;
    delta = d;
    if (!(Pt > 0.0)) return kW95DensityNoBracket;
    // The start alone fixes the branch for the whole solve; exactly 1 counts as vapour.
    const bool liquid = d > 1.0;
    double pr, dpr;
    IAPWS95ReducedPressureAtDensity(d, Tr, pr, dpr);

    // Leave a mechanically unstable start towards the branch's own side.
    for (int k = 0; dpr < 0.0; ++k) {
        if (k >= (liquid ? 100 : 1000)) {
            delta = d;
            return kW95DensityNoBracket;
        }
        d *= liquid ? 1.05 : 0.95;
        IAPWS95ReducedPressureAtDensity(d, Tr, pr, dpr);
    }
    delta = d;
    if (std::fabs(1.0 - pr / Pt) < tol) return kW95DensityConvergedBracketing;

    // Bracket the target on the stable branch: a below, b above the target.
    double a, fa, b, fb;
    if (pr < Pt) {
        a = d;
        fa = pr - Pt;
        bool found = false;
        const int limit = liquid ? 100 : 1000;
        for (int k = 0; k < limit; ++k) {
            // Liquid climbs by 10 percent of its density, vapour by 1 percent of its distance to
            // the critical density.
            double step = liquid ? 0.1 * d : 0.01 * (1.0 - d);
            // For a thin gas the vapour step would be far larger than d: at d = 1e-6 it is about
            // 0.01. The cap makes it 5e-7, so the density grows by half per step.
            if (!liquid && step > 0.5 * d) step = 0.5 * d;
            double dn = d + step, pn, dpn;
            IAPWS95ReducedPressureAtDensity(dn, Tr, pn, dpn);
            // Stepping past the vapour spinodal: shorten the step.
            for (int h = 0; h < 40 && dpn <= 0.0; ++h) {
                step *= 0.5;
                dn = d + step;
                IAPWS95ReducedPressureAtDensity(dn, Tr, pn, dpn);
            }
            // No stable point lies ahead, so this branch ends at the spinodal before reaching the
            // target pressure. There is then no density of this phase to return.
            if (dpn <= 0.0 || step <= 1.0e-14 * d) break;
            d = dn;
            pr = pn;
            delta = d;
            if (std::fabs(1.0 - pr / Pt) < tol) return kW95DensityConvergedBracketing;
            if (pr > Pt) {
                found = true;
                break;
            }
            a = d;
            fa = pr - Pt;
        }
        if (!found) return kW95DensityNoBracket;
        b = d;
        fb = pr - Pt;
    } else {
        b = d;
        fb = pr - Pt;
        bool found = false;
        const int limit = liquid ? 100 : 1000;
        for (int k = 0; k < limit; ++k) {
            // A tenth of the distance to delta = 1 keeps the liquid above the critical density
            // however many steps are made; vapour shrinks by a tenth of itself.
            double step = liquid ? 0.1 * (d - 1.0) : 0.1 * d;
            double dn = d - step, pn, dpn;
            IAPWS95ReducedPressureAtDensity(dn, Tr, pn, dpn);
            // Stepping past the liquid spinodal: shorten the step.
            for (int h = 0; h < 40 && dpn <= 0.0; ++h) {
                step *= 0.5;
                dn = d - step;
                IAPWS95ReducedPressureAtDensity(dn, Tr, pn, dpn);
            }
            if (dpn <= 0.0 || step <= 1.0e-14 * d) break;
            d = dn;
            pr = pn;
            delta = d;
            if (std::fabs(1.0 - pr / Pt) < tol) return kW95DensityConvergedBracketing;
            if (pr < Pt) {
                found = true;
                break;
            }
            b = d;
            fb = pr - Pt;
        }
        if (!found) return kW95DensityNoBracket;
        a = d;
        fa = pr - Pt;
    }

    // Secant steps, falling back to the bracket.
    double x0 = a, f0 = fa, x1 = b, f1 = fb;
    for (int k = 0; k < 200; ++k) {
        double x = (f1 != f0) ? x1 - f1 * (x1 - x0) / (f1 - f0) : 0.5 * (a + b);
        // Written so that a NaN, a point outside the bracket and a point on its end all give way
        // to bisection.
        if (!(x > a && x < b)) x = 0.5 * (a + b);
        double px, dpx;
        IAPWS95ReducedPressureAtDensity(x, Tr, px, dpx);
        const double fx = px - Pt;
        delta = x;
        if (std::fabs(1.0 - px / Pt) < tol) return kW95DensityConverged;
        if (fx < 0.0) {
            a = x;
            fa = fx;
        } else {
            b = x;
            fb = fx;
        }
        if (b - a < 1.0e-11 * b) return kW95DensityConverged;  // at the resolution of delta
        // The secant goes through the last two points tried, whichever side they lie on, while a
        // and b separately keep the sign change. Merging the two pairs would lose either the speed
        // or the guarantee.
        x0 = x1;
        f0 = f1;
        x1 = x;
        f1 = fx;
    }
    return kW95DensityNoConvergence;
}

int IAPWS95DensityWithStartGuess(double Tr, double Pr, double& delta)
{
    // The ideal-gas density P/(R T) over rhoc; the 1000 turns MPa into kPa to match R.
    const double idealDelta = Pr * kW95Pc * 1000.0 / (Tr * kW95R * kW95Tc) / kW95RhoC;
    if (Tr >= 1.0) return IAPWS95ReducedDensity(Tr, Pr, idealDelta, delta);
    double psat, dps;
    WaterAuxSatPressure(Tr, psat, dps);
    double dL, dV = 0.0;
    // Within 5 percent of the auxiliary saturation pressure, the small error of that equation
    // could choose the wrong phase, so the full solve supplies psat. Elsewhere the cheap equations
    // are enough.
    if (std::fabs(1.0 - psat / Pr) < 0.05) {
        double ps;
        IAPWS95ReducedSaturation(Tr, ps, dL, dV);
        // Below 253.15 K the solve returns zero densities, so the auxiliary ones are used and psat
        // keeps its auxiliary value.
        if (ps > 0.0 && dL > 0.0) psat = ps;
        else {
            dL = WaterAuxSatLiquidDensity(Tr);
            dV = WaterAuxSatVapourDensity(Tr);
        }
    } else {
        dL = WaterAuxSatLiquidDensity(Tr);
        if (Pr > 0.1) dV = WaterAuxSatVapourDensity(Tr);
    }
    double start;
    if (Pr < psat || Pr < 5.686114938361132e-6) {
        start = idealDelta;
        // Moves from the ideal density towards the saturated vapour density in proportion to
        // Pr/psat: at half of psat the start lies midway, at psat it equals dV.
        if (Pr > 0.1 && dV > 0.0) start = idealDelta + (dV - idealDelta) * (Pr / psat);
        // A start above 1 would send the subcritical solver to the liquid branch.
        if (start >= 1.0) start = 0.999;
    } else {
        start = dL;
    }
    return IAPWS95ReducedDensity(Tr, Pr, start, delta);
}

// ---------------------------------------------------------------------------
// Saturation

void WaterAuxSatPressure(double Tr, double& Pr, double& dPrdTr)
{
    const double th = 1.0 - Tr;
    if (th <= 0.0) {
        // At and above Tc: Pr = 1; only the linear term has a slope there.
        Pr = 1.0;
        dPrdTr = -kAuxA[0];
        return;
    }
    double sum = 0.0, dsum = 0.0;
    for (int i = 0; i < 6; ++i) {
        const double p = std::pow(th, kAuxAExp[i]);
        sum += kAuxA[i] * p;
        // The derivative of theta^e is e theta^(e-1), obtained from p by dividing by theta, which
        // the early return has kept above 0.
        dsum += kAuxA[i] * kAuxAExp[i] * p / th;
    }
    const double lnP = sum / Tr;
    Pr = std::exp(lnP);
    // d lnP/dTr = -sum/Tr^2 - dsum/Tr (theta decreases with Tr)
    dPrdTr = Pr * (-sum / (Tr * Tr) - dsum / Tr);
}

double WaterAuxSatLiquidDensity(double Tr)
{
    const double th = 1.0 - Tr;
    if (th <= 0.0) return 1.0;
    double sum = 1.0;
    for (int i = 0; i < 6; ++i) sum += kAuxB[i] * std::pow(th, kAuxBExp[i]);
    return sum;
}

double WaterAuxSatVapourDensity(double Tr)
{
    const double th = 1.0 - Tr;
    if (th <= 0.0) return 1.0;
    double sum = 0.0;
    for (int i = 0; i < 6; ++i) sum += kAuxC[i] * std::pow(th, kAuxCExp[i]);
    // The sum is a logarithm, so the ratio stays positive however small it gets.
    return std::exp(sum);
}

namespace {

int SolveReducedSaturation(double Tr, double& Pr, double& dL, double& dV)
{
    // The negated equality lets a NaN in here too. Callers can tell this case by its zero
    // densities, whereas at or above Tc all three outputs are 1.
    if (Tr < kTrAt25315 || !(Tr == Tr)) {
        Pr = 1.0e-8;
        dL = dV = 0.0;
        return kW95SatOutOfRange;
    }
    if (Tr >= 1.0) {
        Pr = dL = dV = 1.0;
        return kW95SatOutOfRange;
    }
    double dps;
    WaterAuxSatPressure(Tr, Pr, dps);
    const double auxP = Pr;
    const double auxL = WaterAuxSatLiquidDensity(Tr);
    const double auxV = WaterAuxSatVapourDensity(Tr);

    auto auxResult = [&]() {
        Pr = auxP;
        dL = auxL;
        dV = auxV;
        // Very close to Tc the auxiliary densities give way to a power law in 1 - Tr. At Tr =
        // 0.999999 w is about 0.0111, so dL is about 1.014 and dV about 0.986.
        if (Tr > 0.99999) {
            const double w = std::pow(1.0 - Tr, 0.326);
            dL = 1.0 + 1.281714 * w;
            dV = 1.0 - 1.293771 * w;
        }
        return kW95SatNoBracket;
    };

    // g(P) = ln f_vapour - ln f_liquid: negative below the saturation pressure.
    auto solveBoth = [&](double p, double& l, double& v, double& g) {
        double lNew, vNew;
        const int sl = IAPWS95SubcriticalDensity(Tr, p, l, lNew);
        const int sv = IAPWS95SubcriticalDensity(Tr, p, v, vNew);
        // A status above 1 counts as a failed density. The two side tests stop both solves from
        // settling on the same density, where g would be 0 without any phase equilibrium. l and v
        // change only on success and serve as starts for the next pressure.
        if (sl > 1 || sv > 1 || !(lNew > 1.0) || !(vNew < 1.0)) return false;
        // One Newton step on each density: the solver's pressure tolerance
        // (up to 1e-6 at low Tr) would otherwise show as noise in g.
        auto polish = [&](double& d) {
            double pr, dpr;
            IAPWS95ReducedPressureAtDensity(d, Tr, pr, dpr);
            const double step = dpr > 0.0 ? (p - pr) / dpr : 0.0;
            // Only a correction below 0.1 percent is applied; a larger one means a nearly flat
            // slope, where a Newton step cannot be relied on.
            if (std::fabs(step) < 1.0e-3 * d) d += step;
        };
        polish(lNew);
        polish(vNew);
        l = lNew;
        v = vNew;
        g = -std::log(IAPWS95FugacityRatio(Tr, l, v));
        return true;
    };

    double l = auxL, v = auxV, g;
    if (!solveBoth(Pr, l, v, g)) return auxResult();

    // Step the pressure until g changes sign.
    double pA = Pr, gA = g, lA = l, vA = v;
    double pB = Pr, gB = g;
    {
        const bool raise = g < 0.0;
        // The limits keep the trial pressure between 0 and the critical value. From Pr = 0.2 the
        // upward step is 0.008 and 100 steps end at 1; the downward step is 0.002 and 90 steps end
        // at 0.02.
        const int limit = raise ? 100 : 90;
        double step = raise ? 0.01 * (1.0 - Pr) : 0.01 * Pr;
        bool found = false;
        double p = Pr;
        for (int k = 0; k < limit; ++k) {
            double pn = raise ? p + step : p - step;
            double ln = l, vn = v, gn;
            if (!solveBoth(pn, ln, vn, gn)) {
                // One of the phases does not exist at pn, so the search retries closer to p. A
                // failed try uses up one pass of the limit.
                step *= 0.5;
                continue;
            }
            // The separate test for 0 is needed when the pressure is being lowered, as a g of 0
            // then does not count as a change of sign.
            if ((gn < 0.0) != raise || gn == 0.0) {
                pB = pn;
                gB = gn;
                found = true;
                break;
            }
            p = pn;
            l = ln;
            v = vn;
            // End A follows the last pressure without a sign change, and its densities become the
            // starts of the refinement.
            pA = p;
            gA = gn;
            lA = l;
            vA = v;
        }
        if (!found) return auxResult();
    }

    // Regula falsi in ln P (Illinois weighting against a stagnant end).
    double xA = std::log(pA), xB = std::log(pB);
    l = lA;
    v = vA;
    int lastSide = 0;
    for (int k = 0; k < 100; ++k) {
        double frac = gA / (gA - gB);
        frac = frac < 0.01 ? 0.01 : (frac > 0.99 ? 0.99 : frac);
        const double x = xA + frac * (xB - xA);
        double ln = l, vn = v, gx;
        if (!solveBoth(std::exp(x), ln, vn, gx)) return auxResult();
        l = ln;
        v = vn;
        if (std::fabs(gx) < 1.0e-7) {
            Pr = std::exp(x);
            dL = l;
            dV = v;
            return Tr < kTrAtTriple ? kW95SatConvergedBelowTriple : kW95SatConverged;
        }
        if ((gx < 0.0) == (gA < 0.0)) {
            xA = x;
            gA = gx;
            // When end A moves twice in a row, halving gB pulls the next point towards B. With gA
            // = -1 and gB = 3 the share is 0.25; with gB = 1.5 it is 0.4.
            if (lastSide == -1) gB *= 0.5;
            lastSide = -1;
        } else {
            xB = x;
            gB = gx;
            if (lastSide == 1) gA *= 0.5;
            lastSide = 1;
        }
    }
    // After 100 steps the middle of the bracket is returned with the densities of the last point,
    // and the status tells the caller that the tolerance was not met.
    Pr = std::exp(0.5 * (xA + xB));
    dL = l;
    dV = v;
    return kW95SatNoConvergence;
}

// The last few saturation solves by their exact Tr. One flash iteration
// asks for the same temperature's saturation from the fugacity, the vapour
// pressure and the thermal reads of every phase, each a loop of density
// solves; the solve depends on Tr alone, so a held answer is the same bits.
struct SaturationMemo {
    static constexpr int kSize = 4;
    static constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();  // equals no Tr
    double Tr[kSize] = {kEmpty, kEmpty, kEmpty, kEmpty};
    double Pr[kSize] = {};
    double dL[kSize] = {};
    double dV[kSize] = {};
    int status[kSize] = {};
    int next = 0;
};
// One memo per thread, so lookups and writes need no lock.
thread_local SaturationMemo tSaturationMemo;

}  // namespace

int IAPWS95ReducedSaturation(double Tr, double& Pr, double& dL, double& dV)
{
    SaturationMemo& memo = tSaturationMemo;
    for (int k = 0; k < SaturationMemo::kSize; ++k) {
        // Exact comparison on purpose: a nearby Tr must be solved afresh. A NaN input matches
        // nothing and is passed to the solver each time.
        if (memo.Tr[k] != Tr) continue;
        Pr = memo.Pr[k];
        dL = memo.dL[k];
        dV = memo.dV[k];
        return memo.status[k];
    }
    const int status = SolveReducedSaturation(Tr, Pr, dL, dV);
    const int k = memo.next;
    // The slots are overwritten in turn, so the oldest entry goes first. Failed solves are stored
    // with their status too and are not repeated.
    memo.next = (k + 1) % SaturationMemo::kSize;
    memo.Tr[k] = Tr;
    memo.Pr[k] = Pr;
    memo.dL[k] = dL;
    memo.dV[k] = dV;
    memo.status[k] = status;
    return status;
}

// ---------------------------------------------------------------------------
// Entry points at (T, P)

double IceSublimationOrMeltingTemperature(double P)
{
    int status = 0, form = 0;
    // Both status words are dropped, so the caller learns nothing about a pressure outside the
    // range of the ice equations.
    return P <= kTriplePressure ? IceSublimationTemperature(P, status) : IceMeltingTemperature(P, form, status);
}

namespace {
// Code of the last density solve at (T, P), read by the range check of the
// critical region.
int gLastDensityStatus = 0;
}  // namespace

// Set by IAPWS95DensityAtTP only when it gets as far as the solver; its early returns 5, 6 and 7
// leave the status of an earlier call in place.
int IAPWS95LastDensityStatus() { return gLastDensityStatus; }

bool IAPWS95BelowIceLimit(double T, double P, double& limit)
{
    // At or below 200 MPa the ice line lies below 273.16 K, so from 238.16 K
    // up no state can be 35 K under it.
    if (!(T < 238.16 || P > 200.0)) return false;
    double iceT = 0.0;
    // Without an ice temperature for this P the state is let through. With the ice line at 273 K,
    // states colder than 238 K are refused. limit is written only when the result is true.
    if (!IceLineTemperature(P, iceT) || !(T < iceT - 35.0)) return false;
    limit = iceT - 35.0;
    return true;
}

int IAPWS95DensityAtTP(double P, double rhoStart, double T, int* densityFlags, double* densityValues, double& rho,
                       double& dPdRho)
{
    dPdRho = 0.0;
    // Written as a negated range so that a NaN pressure is refused; the temperature test works the
    // same way. Both hand the start density back with dPdRho at 0.
    if (!(P >= 1.0e-20 && P <= 10000.0)) {
        rho = rhoStart;
        return 5;
    }
    if (!(T >= kW95LowestT && T <= 5000.0)) {
        rho = rhoStart;
        return 6;
    }
    // The solid is far more stable here: no fluid density is offered.
    double iceLimit = 0.0;
    if (IAPWS95BelowIceLimit(T, P, iceLimit)) {
        rho = 1.0e-20;
        return 7;
    }
    const double Tr = T / kW95Tc;
    double delta;
    // rhoStart selects liquid or vapour below Tc, so it has to lie on the side of the wanted
    // phase.
    const int status = IAPWS95ReducedDensity(Tr, P / kW95Pc, rhoStart / kW95RhoC, delta);
    gLastDensityStatus = status;
    double pr, dpr;
    // Evaluated again at the density found, so the pressure reported is the equation's own. It
    // differs from P by the solver's tolerance, or by more when the solve failed.
    IAPWS95ReducedPressureAtDensity(delta, Tr, pr, dpr);
    rho = delta * kW95RhoC;
    dPdRho = dpr * kW95Pc / kW95RhoC;
    if (densityFlags && densityValues) {
        densityFlags[kW95Temperature] = densityFlags[kW95Pressure] = densityFlags[kW95Density] = 1;
        densityFlags[kW95dPdRho] = 1;
        densityValues[kW95Temperature] = T;
        densityValues[kW95Pressure] = pr * kW95Pc;
        densityValues[kW95Density] = rho;
        densityValues[kW95dPdRho] = dPdRho;
    }
    return status;
}

int WaterSaturationAtT(double T, double& Psat, double& rhoLiquid, double& rhoVapour)
{
    double pr, dl, dv;
    // The status must be checked by the caller: at or above Tc the outputs are simply the critical
    // pressure and density, with the out-of-range status.
    const int status = IAPWS95ReducedSaturation(T / kW95Tc, pr, dl, dv);
    Psat = pr * kW95Pc;
    rhoLiquid = dl * kW95RhoC;
    rhoVapour = dv * kW95RhoC;
    return status;
}

namespace {

// Range codes of the two saturated states: below the triple point the
// auxiliary codes (ice proximity then 1), otherwise the critical region only.
void TwoPhaseRangeCodes(double T, double rhoLiquid, double rhoVapour, bool belowTriple, WaterPropertyRecord& rec)
{
    WaterRangeRequest request = rec.rangeRequest;
    // The copy leaves the caller's request unchanged. Ice is switched off because its code is set
    // directly at the end instead of being evaluated for each phase.
    request.ice = false;
    if (belowTriple)
        request.critical = false;
    else
        for (bool& a : request.auxiliary) a = false;
    WaterRangeCodes l, v;
    WaterPropertyRangeCodes(T, rhoLiquid, request, l, IAPWS95LastDensityStatus());
    WaterPropertyRangeCodes(T, rhoVapour, request, v, IAPWS95LastDensityStatus());
    rec.rangeCodes = WaterRangeCodes();
    // The larger code of the two phases is kept, since the mixture is no better covered than its
    // worse phase.
    for (int k = 0; k < 5; ++k) rec.rangeCodes.auxiliary[k] = std::max(l.auxiliary[k], v.auxiliary[k]);
    rec.rangeCodes.critical = std::max(l.critical, v.critical);
    if (belowTriple && rec.rangeRequest.ice) rec.rangeCodes.ice = 1;
}

// Single-phase states: the codes at (T, rho); false when one of them says
// the state is out of range, so nothing is evaluated.
bool SinglePhaseInRange(double T, double rho, WaterPropertyRecord& rec)
{
    WaterPropertyRangeCodes(T, rho, rec.rangeRequest, rec.rangeCodes, IAPWS95LastDensityStatus());
    // A code of 1 still lets the state be evaluated; 2 and above stop it.
    return rec.rangeCodes.Largest() < 2;
}

// A single-phase state: the requested values and refractive indices at
// (T, rho) when the range codes allow, quality 0.
void EvaluateSinglePhase(double T, double rho, int idealOnly, WaterPropertyRecord& rec)
{
    // Quality is set even when the range check then refuses the state, in which case the other
    // values are left as they were.
    rec.values[kW95Quality] = 0.0;
    if (!SinglePhaseInRange(T, rho, rec)) return;
    IAPWS95PropertiesAtTRho(T, rho, rec.requestFlags, rec.values, idealOnly);
    // Limits a caller's count to the size of the wavelength arrays.
    const int n = std::clamp(rec.wavelengthCount, 0, kWaterMaxWavelengths);
    if (n > 0) WaterRefractiveIndexIAPWS97(rec.wavelengths, rec.refractiveIndex, T, rho, rec.refractiveRange, n);
}

// Classification of a single-phase state under WaterPhaseDecision::kClassify:
// vapour at or below the saturated vapour density, else liquid. A first
// status word of 1 or more marks the state as not vapour.
void ClassifySinglePhase(double rho, WaterPropertyRecord& rec)
{
    if (rec.phaseDecision != WaterPhaseDecision::kClassify || rec.phaseIndicator != 0) return;
    // lastVapourDensity comes from the latest saturation solve that succeeded on this record, so
    // on the paths that skip the solve it may stem from an earlier call.
    rec.phaseIndicator = rec.status1 < 1 && rho <= rec.lastVapourDensity ? 1 : -1;
}

}  // namespace

// Sets phaseIndicator while it chooses the path: 1 at or above Tc or for vapour, -1 for liquid, 2
// for two phases, 4 for two phases below the triple point, 3 when the saturation solve failed, 0
// when undecided. With 3 the state is still evaluated as a single phase, and a fixed phase keeps
// the caller's indicator.
void WaterPropertiesAtTP(double T, double rho, WaterPropertyRecord& rec)
{
    const int idealOnly = rec.passIndex == 1 ? 1 : 0;
    if (rec.phaseFixed || rec.phaseDecision == WaterPhaseDecision::kNone) {
        if (!rec.phaseFixed) rec.phaseIndicator = 0;
        EvaluateSinglePhase(T, rho, idealOnly, rec);
        ClassifySinglePhase(rho, rec);
        return;
    }
    if (T >= kW95Tc) {
        rec.phaseIndicator = 1;
        EvaluateSinglePhase(T, rho, idealOnly, rec);
        return;
    }
    rec.phaseIndicator = 0;
    if (!idealOnly) {
        // Classifying needs the saturated vapour density. Otherwise only
        // densities near or between the auxiliary saturated densities need
        // the full saturation solve.
        const double Tr = T / kW95Tc;
        const double auxL = WaterAuxSatLiquidDensity(Tr) * kW95RhoC;
        const double auxV = WaterAuxSatVapourDensity(Tr) * kW95RhoC;
        // The margins of 1 percent on the vapour side and 0.1 percent on the liquid side allow for
        // the error of the auxiliary densities. Below 253.15 K the solver has no answer, so the
        // state counts as single-phase.
        bool nearSaturation = Tr >= kTrAt25315 && rho > 0.99 * auxV && rho < 1.001 * auxL;
        if (nearSaturation) {
            // A stable state clearly on its own side of the saturation
            // pressure is single-phase; only the rest needs the solve.
            double pr, dpr, psAux, dps;
            IAPWS95ReducedPressureAtDensity(rho / kW95RhoC, Tr, pr, dpr);
            WaterAuxSatPressure(Tr, psAux, dps);
            const bool liquidSide = rho > 0.5 * (auxL + auxV);
            // A positive slope alone is not enough, because superheated liquid and subcooled
            // vapour are stable in that sense too. For liquid at psAux = 0.1 the reduced pressure
            // must exceed 0.1001 to skip the solve.
            if (dpr > 0.0 && (liquidSide ? pr > psAux * (1.0 + 1.0e-3) : pr < psAux * (1.0 - 1.0e-3))) {
                nearSaturation = false;
            }
        }
        if (nearSaturation || rec.phaseDecision == WaterPhaseDecision::kClassify) {
            double ps, rL, rV;
            const int st = WaterSaturationAtT(T, ps, rL, rV);
            if (st != kW95SatConverged && st != kW95SatConvergedBelowTriple) {
                rec.phaseIndicator = 3;
            } else {
                rec.lastVapourDensity = rV;
            }
            // On either saturated density itself the state counts as single-phase, so quality 0 is
            // also what saturated vapour reports.
            if (rec.phaseIndicator == 0 && rho > rV && rho < rL) {
                rec.phaseIndicator = st == kW95SatConvergedBelowTriple ? 4 : 2;
                TwoPhaseRangeCodes(T, rL, rV, rec.phaseIndicator == 4, rec);
                const SatPhase L = SaturatedPhase(T, rL);
                const SatPhase V = SaturatedPhase(T, rV);
                // The vapour mass fraction from the specific volumes: with 0.001 for liquid, 0.2
                // for vapour and 0.1 for the mixture, x = 0.099/0.199, about 0.497.
                const double x = (1.0 / rho - 1.0 / rL) / (1.0 / rV - 1.0 / rL);
                const int* want = rec.requestFlags;
                double* out = rec.values;
                auto mix = [x](double l, double v) { return (1.0 - x) * l + x * v; };
                const double h = mix(L.h, V.h), s = mix(L.s, V.s);
                if (want[kW95Temperature]) out[kW95Temperature] = T;
                if (want[kW95Pressure]) out[kW95Pressure] = ps;
                if (want[kW95Density]) out[kW95Density] = rho;
                if (want[kW95SpecificVolume]) out[kW95SpecificVolume] = 1.0 / rho;
                if (want[kW95Enthalpy]) out[kW95Enthalpy] = h;
                if (want[kW95Entropy]) out[kW95Entropy] = s;
                if (want[kW95InternalEnergy]) out[kW95InternalEnergy] = mix(L.u, V.u);
                if (want[kW95Helmholtz]) out[kW95Helmholtz] = mix(L.a, V.a);
                // Built from the mixed h and s, which keeps g = h - T s exact for the values
                // returned.
                if (want[kW95Gibbs]) out[kW95Gibbs] = h - T * s;
                if (want[kW95Fugacity]) {
                    int f[kWaterPropertyCodeCount] = {};
                    double fv[kWaterPropertyCodeCount] = {};
                    f[kW95Fugacity] = 1;
                    // At saturation both phases have the same fugacity, so one evaluation is
                    // enough; the vapour density is used.
                    IAPWS95PropertiesAtTRho(T, rV, f, fv, 0);
                    out[kW95Fugacity] = fv[kW95Fugacity];
                }
                if (want[kW95Cv]) {
                    // Isochoric heat capacity along the saturated mixture's isochore.
                    const double dpsdT = (V.s - L.s) / (1.0 / rV - 1.0 / rL) / 1000.0;  // MPa/K
                    // Besides its own cv, each phase adds the heat taken up as its density shifts
                    // along the saturation line while the total volume stays fixed. That share is
                    // T (dps/dT - PT)^2/(r^2 Prho), with 1000 turning MPa m3/kg into kJ/kg.
                    auto extra = [&](const SatPhase& p, double r) {
                        const double d = dpsdT - p.PT;
                        return p.Prho > 0.0 ? 1000.0 * T * d * d / (r * r * p.Prho) : 0.0;
                    };
                    out[kW95Cv] = (1.0 - x) * (L.cv + extra(L, rL)) + x * (V.cv + extra(V, rV));
                }
                // Boiling at constant pressure takes up heat without a rise in temperature, so cp
                // has no finite value here and 0 is written.
                if (want[kW95Cp]) out[kW95Cp] = 0.0;
                // Depends on the numbering: every code from kW95Compressibility on is zeroed, so a
                // code that does have a mixture value must be written after this loop, as quality
                // is.
                for (int c = kW95Compressibility; c < kWaterPropertyCodeCount; ++c) {
                    if (want[c]) out[c] = 0.0;
                }
                for (double& n : rec.refractiveIndex) n = 0.0;
                for (int& f : rec.refractiveRange) f = 0;
                out[kW95Quality] = x;
                return;
            }
        }
    }
    EvaluateSinglePhase(T, rho, idealOnly, rec);
    ClassifySinglePhase(rho, rec);
}

int WaterSurfaceTensionIAPWS94(double T, double& sigma)
{
    sigma = 0.0;
    if (T < 253.15) return 1;
    if (T > kW95Tc) return 2;
    const double t = 1.0 - T / kW95Tc;
    // At 300 K t is about 0.536, which gives about 0.0717 N/m; at Tc t is 0 and the tension
    // vanishes.
    sigma = 0.2358 * std::pow(t, 1.256) * (1.0 - 0.625 * t);
    // Code 3 marks supercooled water, for which sigma is still computed. Codes 1 and 2, below
    // 253.15 K and above Tc, come with sigma 0.
    return T < 273.16 ? 3 : 0;
}
