/*
 * Checks the water equation of state from the inside outwards: Helmholtz terms, properties at
 * given temperature and density, density solved from pressure, saturation, and finally the
 * record-based evaluation that decides on the phase. Expected values come from published tables,
 * finite differences or thermodynamic identities, and solved densities are often put back into the
 * pressure function to close the loop. Lower-level functions work in reduced variables, while the
 * entry points take K, MPa and kg/m3. The record tests share one WaterPropertyRecord across the
 * calls of a test, so what an earlier call or assignment left in it is part of the input of the
 * next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "models/water/IAPWS95.h"
#include "models/water/WaterTransport.h"

namespace {

// Relative difference, for values quoted to 9 significant digits.
double Rel(double value, double expected)
{
    // The ratio form also works for negative expected values, but expected must not be zero. A NaN
    // result stays NaN and fails the EXPECT_LT checks.
    return std::fabs(value / expected - 1.0);
}

// Values at (T, rho) for a list of codes.
struct Eval {
    // Zeroed before the constructor body runs, so a slot that the evaluation does not write reads
    // as 0. Both arrays are indexed directly by property code, without a range check.
    double v[kWaterPropertyCodeCount] = {};
    Eval(double T, double rho, std::initializer_list<int> codes, int idealOnly = 0)
    {
        int flags[kWaterPropertyCodeCount] = {};
        for (int c : codes) flags[c] = 1;
        IAPWS95PropertiesAtTRho(T, rho, flags, v, idealOnly);
    }
};

TEST(IAPWS95Helmholtz, PublishedTermsAt500K)
{
    // Published ideal and residual parts at 500 K and 838.025 kg/m3.
    IAPWS95State s;
    // tau is the inverse reduced temperature Tc / T, here 647.096 / 500 = 1.294, whereas the
    // pressure and density functions further down take T / Tc. It is passed inside the state and
    // so has to be set before the two calls.
    s.tau = kW95Tc / 500.0;
    s.need = kW95NeedAll;
    const double delta = 838.025 / kW95RhoC;
    IAPWS95IdealHelmholtz(delta, s);
    IAPWS95ResidualHelmholtz(delta, s);
    struct Row {
        const char* name;
        double got, expected;
    };
    const Row rows[] = {
        {"phi0", s.phi0, 0.204797733e+01},         {"phi0_d", s.phi0_d, 0.384236747e+00},
        {"phi0_dd", s.phi0_dd, -0.147637878e+00},  {"phi0_t", s.phi0_t, 0.904611106e+01},
        {"phi0_tt", s.phi0_tt, -0.193249185e+01},  {"phir", s.phir, -0.342693206e+01},
        {"phir_d", s.phir_d, -0.364366650e+00},    {"phir_dd", s.phir_dd, 0.856063701e+00},
        {"phir_t", s.phir_t, -0.581403435e+01},    {"phir_tt", s.phir_tt, -0.223440737e+01},
        {"phir_dt", s.phir_dt, -0.112176915e+01},
    };
    // With nine quoted digits the rounding error is largest relative to a mantissa near 0.1:
    // 0.5e-9 / 0.1 = 5e-9. The bound sits just above that.
    for (const Row& r : rows) EXPECT_LT(Rel(r.got, r.expected), 5.1e-9) << r.name;
    // The ideal part is a sum of a density term and temperature terms, so its mixed derivative
    // vanishes exactly.
    EXPECT_EQ(s.phi0_dt, 0.0);
}

TEST(IAPWS95Helmholtz, CriticalPointIsFinite)
{
    // The distance function of the nonanalytic terms vanishes exactly here.
    IAPWS95State s;
    s.tau = 1.0;
    s.need = kW95NeedAll;
    IAPWS95ResidualHelmholtz(1.0, s);
    // Powers and quotients of a zero distance can give 0/0 or infinity, so each derivative is
    // checked and not only the value.
    for (double x : {s.phir, s.phir_d, s.phir_dd, s.phir_t, s.phir_tt, s.phir_dt}) EXPECT_TRUE(std::isfinite(x));
    // The critical pressure follows from the formulation's own constants.
    double pr, dpr;
    // At the critical point the reduced pressure is 1 and the isotherm is flat, hence the expected
    // slope of 0. Here the arguments are reduced density and T / Tc.
    IAPWS95ReducedPressureAtDensity(1.0, 1.0, pr, dpr);
    EXPECT_NEAR(pr, 1.0, 1e-5);
    EXPECT_NEAR(dpr, 0.0, 1e-4);
}

TEST(IAPWS95Helmholtz, HugeDensityDoesNotOverflow)
{
    IAPWS95State s;
    s.tau = kW95Tc / 2000.0;
    // A reduced density of 60 is 60 * 322 = 19320 kg/m3. High powers of it meet exponentials that
    // have decayed to zero, and their products must stay finite because a density search may step
    // this far out.
    IAPWS95ResidualHelmholtz(60.0, s);
    EXPECT_TRUE(std::isfinite(s.phir_d));
    EXPECT_TRUE(std::isfinite(s.phir_dd));
}

TEST(IAPWS95Properties, PublishedSinglePhaseTable)
{
    struct Row {
        double T, rho, p, cv, w, s;
    };
    // Units are K, kg/m3, MPa, kJ/(kg K), m/s and kJ/(kg K). The rows cover vapour, liquid, a
    // near-critical state at 647 K and supercritical states up to 700 MPa.
    const Row rows[] = {
        {300, 996.5560, 0.992418352e-01, 0.413018112e+01, 0.150151914e+04, 0.393062643e+00},
        {300, 1005.308, 0.200022515e+02, 0.406798347e+01, 0.153492501e+04, 0.387405401e+00},
        {300, 1188.202, 0.700004704e+03, 0.346135580e+01, 0.244357992e+04, 0.132609616e+00},
        {500, 0.4350000, 0.999679423e-01, 0.150817541e+01, 0.548314253e+03, 0.794488271e+01},
        {500, 4.532000, 0.999938125e+00, 0.166991025e+01, 0.535739001e+03, 0.682502725e+01},
        {500, 838.0250, 0.100003858e+02, 0.322106219e+01, 0.127128441e+04, 0.256690919e+01},
        {500, 1084.564, 0.700000405e+03, 0.307437693e+01, 0.241200877e+04, 0.203237509e+01},
        {647, 358.0000, 0.220384756e+02, 0.618315728e+01, 0.252145078e+03, 0.432092307e+01},
        {900, 0.2410000, 0.100062559e+00, 0.175890657e+01, 0.724027147e+03, 0.916653194e+01},
        {900, 52.61500, 0.200000690e+02, 0.193510526e+01, 0.698445674e+03, 0.659070225e+01},
        {900, 870.7690, 0.700000006e+03, 0.266422350e+01, 0.201933608e+04, 0.417223802e+01},
    };
    for (const Row& r : rows) {
        const Eval e(r.T, r.rho, {kW95Pressure, kW95Cv, kW95SpeedOfSound, kW95Entropy});
        SCOPED_TRACE(testing::Message() << r.T << " K, " << r.rho << " kg/m3");
        EXPECT_LT(Rel(e.v[kW95Pressure], r.p), 5.1e-9);
        EXPECT_LT(Rel(e.v[kW95Cv], r.cv), 5.1e-9);
        EXPECT_LT(Rel(e.v[kW95SpeedOfSound], r.w), 5.1e-9);
        EXPECT_LT(Rel(e.v[kW95Entropy], r.s), 5.1e-9);
    }
}

TEST(IAPWS95Properties, SpeedOfSoundAloneLeavesFlagsUnchanged)
{
    int flags[kWaterPropertyCodeCount] = {};
    double v[kWaterPropertyCodeCount] = {};
    flags[kW95SpeedOfSound] = 1;
    // Only the speed of sound is requested, but its formula needs other properties too. They may
    // appear in the value array, yet the caller's flags must come back as they were, or a reused
    // flag array would ask for more on the next call.
    IAPWS95PropertiesAtTRho(300.0, 996.556, flags, v, 0);
    EXPECT_NEAR(v[kW95SpeedOfSound], 1501.51914, 1e-4);
    EXPECT_GT(v[kW95Cp], v[kW95Cv]);  // built from cp and cv
    EXPECT_GT(v[kW95Cv], 4.0);
    for (int c = 0; c < kWaterPropertyCodeCount; ++c) EXPECT_EQ(flags[c], c == kW95SpeedOfSound ? 1 : 0) << c;
}

TEST(IAPWS95Properties, DerivedQuantitiesAgreeWithDifferences)
{
    // Each analytic quantity against a difference of more basic ones.
    const double T = 450.0, rho = 890.0, hT = 1e-3, hR = 1e-3;
    const Eval c(T, rho, {kW95Pressure, kW95Enthalpy, kW95Entropy, kW95Cv, kW95Cp, kW95dPdRho, kW95dPdT,
                          kW95Compressibility, kW95Expansion, kW95JouleThomson, kW95Gibbs, kW95Helmholtz,
                          kW95InternalEnergy, kW95d2PdRho2, kW95d2PdT2, kW95dRhodT, kW95dRhodP});
    // Two neighbours differ in T at fixed density and two in density at fixed T. Central
    // differences cancel the first-order error, which is what permits the tight tolerances below.
    const Eval tp(T + hT, rho, {kW95Pressure, kW95InternalEnergy, kW95dPdT});
    const Eval tm(T - hT, rho, {kW95Pressure, kW95InternalEnergy, kW95dPdT});
    const Eval rp(T, rho + hR, {kW95Pressure, kW95dPdRho});
    const Eval rm(T, rho - hR, {kW95Pressure, kW95dPdRho});
    EXPECT_NEAR(c.v[kW95dPdT], (tp.v[kW95Pressure] - tm.v[kW95Pressure]) / (2 * hT), 1e-7);
    EXPECT_NEAR(c.v[kW95dPdRho], (rp.v[kW95Pressure] - rm.v[kW95Pressure]) / (2 * hR), 1e-8);
    // cv is the slope of the internal energy at constant density, so the pair with shifted
    // temperature serves for it.
    EXPECT_NEAR(c.v[kW95Cv], (tp.v[kW95InternalEnergy] - tm.v[kW95InternalEnergy]) / (2 * hT), 1e-6);
    EXPECT_NEAR(c.v[kW95d2PdT2], (tp.v[kW95dPdT] - tm.v[kW95dPdT]) / (2 * hT), 1e-6);
    EXPECT_NEAR(c.v[kW95d2PdRho2], (rp.v[kW95dPdRho] - rm.v[kW95dPdRho]) / (2 * hR), 1e-8);
    EXPECT_NEAR(c.v[kW95Compressibility], 1.0 / (rho * c.v[kW95dPdRho]), 1e-12);
    EXPECT_NEAR(c.v[kW95dRhodP], 1.0 / c.v[kW95dPdRho], 1e-9);
    // This slope is taken at constant pressure, and the minus sign follows from the expansion
    // coefficient being defined on volume.
    EXPECT_NEAR(c.v[kW95dRhodT], -rho * c.v[kW95Expansion], 1e-9);
    EXPECT_NEAR(c.v[kW95Gibbs], c.v[kW95Enthalpy] - T * c.v[kW95Entropy], 1e-9);
    EXPECT_NEAR(c.v[kW95Helmholtz], c.v[kW95InternalEnergy] - T * c.v[kW95Entropy], 1e-9);
    // cp - cv = T v alpha^2 / kappa (kJ/(kg K) with P in MPa).
    const double a = c.v[kW95Expansion], k = c.v[kW95Compressibility];
    // The factor 1000 converts MPa m3/kg to kJ/kg.
    EXPECT_NEAR(c.v[kW95Cp] - c.v[kW95Cv], 1000.0 * T * a * a / (rho * k), 1e-9);
    EXPECT_NEAR(c.v[kW95JouleThomson], 1000.0 * (T * a - 1.0) / (rho * c.v[kW95Cp]), 1e-12);
}

TEST(IAPWS95Properties, IdealOnlyStateAndMarkers)
{
    const Eval ig(500.0, 4.532, {kW95Pressure, kW95Fugacity, kW95Cp, kW95Cv, kW95Viscosity, kW95Dielectric,
                                 kW95JouleThomson},
                  1);
    // R is in kJ/(kg K), so rho R T is in kPa and the division by 1000 gives MPa: 4.532 * 0.461518
    // * 500 / 1000 = 1.0458. The real fluid at this state has 0.99994 MPa, so residual terms left
    // in by mistake would be noticed.
    EXPECT_NEAR(ig.v[kW95Pressure], 4.532 * kW95R * 500.0 / 1000.0, 1e-12);
    EXPECT_NEAR(ig.v[kW95Fugacity], ig.v[kW95Pressure], 1e-12);
    EXPECT_NEAR(ig.v[kW95Cp] - ig.v[kW95Cv], kW95R, 1e-12);
    EXPECT_NEAR(ig.v[kW95JouleThomson], 0.0, 1e-9);
    // -999 marks a property without a value. The dielectric constant does have an ideal-gas limit,
    // exactly 1, and so is not marked.
    EXPECT_EQ(ig.v[kW95Viscosity], -999.0);
    EXPECT_EQ(ig.v[kW95Dielectric], 1.0);
    // At 228 K the dielectric constant is reported as unavailable, and the limiting slope
    // requested with it gets the same marker, not a number computed from -999.
    const Eval cold(228.0, 980.0, {kW95Dielectric, kW95DHOsmoticSlope});
    EXPECT_EQ(cold.v[kW95Dielectric], -999.0);
    EXPECT_EQ(cold.v[kW95DHOsmoticSlope], -999.0);
}

TEST(IAPWS95Properties, DielectricAndLimitingSlopesAtRoomTemperature)
{
    // Density of liquid water at 298.15 K and 0.1 MPa, then the slopes.
    double rho, dp;
    // The start value of 1000 kg/m3 puts the search on the liquid side. Null flag and value arrays
    // are accepted when only density and slope are wanted.
    ASSERT_EQ(IAPWS95DensityAtTP(0.1, 1000.0, 298.15, nullptr, nullptr, rho, dp), 0);
    const Eval e(298.15, rho, {kW95Dielectric, kW95DHOsmoticSlope, kW95DHActivitySlope, kW95DHVolumeSlope,
                               kW95DHEnthalpySlope, kW95dEpsdT, kW95dEpsdP});
    EXPECT_NEAR(e.v[kW95Dielectric], 78.41, 0.05);
    EXPECT_NEAR(e.v[kW95dEpsdT], -0.3599, 0.003);  // per K
    EXPECT_GT(e.v[kW95dEpsdP], 0.0);
    EXPECT_NEAR(e.v[kW95DHOsmoticSlope], 0.3915, 0.001);
    // The activity slope is three times the osmotic one by definition, so this holds to rounding,
    // whereas the literature values around it need wider tolerances.
    EXPECT_NEAR(e.v[kW95DHActivitySlope], 3.0 * e.v[kW95DHOsmoticSlope], 1e-12);
    EXPECT_NEAR(e.v[kW95DHVolumeSlope], 1.875, 0.03);   // cm3 kg^0.5 mol^-1.5
    EXPECT_NEAR(e.v[kW95DHEnthalpySlope], 1986.0, 30.0);  // J kg^0.5 mol^-1.5
}

TEST(IAPWS95Density, SolvesThePublishedStates)
{
    // Inverse of the single-phase table: density from (T, P) and a start value.
    struct Row {
        double T, p, rho, start;
    };
    const Row rows[] = {
        {300, 0.992418352e-01, 996.5560, 1000.0}, {300, 0.200022515e+02, 1005.308, 1000.0},
        {300, 0.700004704e+03, 1188.202, 1000.0}, {500, 0.999679423e-01, 0.4350000, 0.4},
        {500, 0.999938125e+00, 4.532000, 4.0},    {500, 0.100003858e+02, 838.0250, 800.0},
        {500, 0.700000405e+03, 1084.564, 900.0},  {647, 0.220384756e+02, 358.0000, 400.0},
        {900, 0.100062559e+00, 0.2410000, 0.24},  {900, 0.200000690e+02, 52.61500, 40.0},
        {900, 0.700000006e+03, 870.7690, 500.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.T << " K, " << r.p << " MPa");
        double delta = 0.0;
        // Temperature, pressure and start value are all reduced by the critical constants, and so
        // is the result. The start also steers the search: the 500 K rows begin near 0.4 or 4 for
        // vapour and at 800 or 900 for liquid.
        const int st = IAPWS95ReducedDensity(r.T / kW95Tc, r.p / kW95Pc, r.start / kW95RhoC, delta);
        EXPECT_TRUE(st == 0 || st == 1) << st;
        // Near the critical point a 1e-8 pressure tolerance allows more in density.
        const double tol = r.T == 647 ? 1e-5 : 1e-7;
        EXPECT_LT(Rel(delta * kW95RhoC, r.rho), tol);
        double guessed = 0.0;
        // This variant chooses its own start and has to land on the same root as the search from
        // the start in the table.
        EXPECT_LE(IAPWS95DensityWithStartGuess(r.T / kW95Tc, r.p / kW95Pc, guessed), 1);
        EXPECT_LT(Rel(guessed * kW95RhoC, r.rho), tol);
        double pr, dpr;
        // Putting the density back into the pressure function checks the root itself,
        // independently of the digits quoted in the table.
        IAPWS95ReducedPressureAtDensity(guessed, r.T / kW95Tc, pr, dpr);
        EXPECT_LT(Rel(pr, r.p / kW95Pc), 1e-8);
    }
}

TEST(IAPWS95Density, LiquidStartAt300KStaysLiquid)
{
    const double Tr = 300.0 / kW95Tc, Pt = 0.1 / kW95Pc;
    double delta = 0.0;
    // Below Tc one pressure can belong to several densities, and the start decides which branch is
    // searched.
    const int st = IAPWS95SubcriticalDensity(Tr, Pt, 1000.0 / kW95RhoC, delta);
    EXPECT_EQ(st, 0);
    double pr, dpr;
    IAPWS95ReducedPressureAtDensity(delta, Tr, pr, dpr);
    EXPECT_LT(std::fabs(1.0 - pr / Pt), 1e-8);
    EXPECT_NEAR(delta * kW95RhoC, 996.5, 0.5);
    // From the vapour side the same pressure has no stable vapour root.
    double vap = 0.0;
    // The start of 1e-4 is about 0.03 kg/m3. 0.1 MPa is far above the saturation pressure at 300
    // K, so no vapour density reaches it, and the solver must say so instead of jumping to the
    // liquid.
    EXPECT_EQ(IAPWS95SubcriticalDensity(Tr, Pt, 1e-4, vap), kW95DensityNoBracket);
    // A density is written even with the failure status, and it stays on the vapour side of the
    // critical density.
    EXPECT_LT(vap, 1.0);
}

TEST(IAPWS95Density, UnstableStartsAndMetastableStates)
{
    const double Tr = 600.0 / kW95Tc;
    double ps, dL, dV;
    // The saturation solution comes first because the cases below scale its pressure and use its
    // densities as starts.
    ASSERT_EQ(IAPWS95ReducedSaturation(Tr, ps, dL, dV), 0);
    struct Case {
        double pFactor, start;
        bool liquid;
    };
    const Case cases[] = {
        {1.0 + 1e-3, 1.5, true},  // start inside the spinodal region, liquid side
        {1.0 - 1e-3, 0.6, false}, // the same on the vapour side
        {0.98, dL, true},         // superheated liquid
        {1.02, dV, false},        // subcooled vapour
    };
    for (const Case& c : cases) {
        double delta;
        const int st = IAPWS95SubcriticalDensity(Tr, ps * c.pFactor, c.start, delta);
        EXPECT_LE(st, 1);
        double pr, dpr;
        IAPWS95ReducedPressureAtDensity(delta, Tr, pr, dpr);
        // Between the two stable roots lies a third where pressure falls with density. It would
        // satisfy the pressure check as well, and only the sign of the slope excludes it.
        EXPECT_GT(dpr, 0.0);
        EXPECT_LT(std::fabs(1.0 - pr / (ps * c.pFactor)), 1e-8);
        EXPECT_EQ(delta > 1.0, c.liquid);
    }
}

TEST(IAPWS95Density, SupercriticalBranchesAndLimits)
{
    const double Tr = 700.0 / kW95Tc;
    struct Case {
        double Pr, start;
    };
    // 5.0 is reached from an almost empty and from a very dense start, and 0.5 from both sides
    // too. 1.05 stays under the 1.1 Pc limit, above which the Newton iteration takes over, and 400
    // tests that iteration at extreme pressure.
    const Case cases[] = {{5.0, 1e-8}, {5.0, 5.5}, {0.5, 3.0}, {0.5, 0.02}, {1.05, 1.0}, {400.0, 0.1}};
    for (const Case& c : cases) {
        double delta;
        const int st = IAPWS95SupercriticalDensity(Tr, c.Pr, c.start, delta);
        EXPECT_EQ(st, 0) << c.Pr << " " << c.start;
        double pr, dpr;
        IAPWS95ReducedPressureAtDensity(delta, Tr, pr, dpr);
        EXPECT_LT(std::fabs(1.0 - pr / c.Pr), 1e-8);
    }
    // Pressures the bracketing search cannot reach report no bracket.
    double delta;
    EXPECT_EQ(IAPWS95SupercriticalDensity(Tr, 1e-30, 1.0, delta), kW95DensitySupercriticalNoBracket);
    // The same pressure of 0.5 was solved from a start of 0.02 above, so it is the distance of the
    // start, not the pressure, that defeats the search here.
    EXPECT_EQ(IAPWS95SupercriticalDensity(Tr, 0.5, 1e-6, delta), kW95DensitySupercriticalNoBracket);
    // Above 1.1 Pc the Newton iteration is bounded: an unreachable pressure
    // ends with the no-convergence status and a finite density.
    EXPECT_EQ(IAPWS95SupercriticalDensity(Tr, 1e300, 1.0, delta), kW95DensitySupercriticalNoConvergence);
    EXPECT_TRUE(std::isfinite(delta));
}

TEST(IAPWS95Saturation, PublishedTable)
{
    struct Row {
        double T, ps, rhoL, rhoV, hL, hV, sL, sV;
    };
    const Row rows[] = {
        {275, 0.698451167e-03, 0.999887406e+03, 0.550664919e-02, 0.775972202e+01, 0.250428995e+04, 0.283094670e-01,
         0.910660121e+01},
        {450, 0.932203564e+00, 0.890341250e+03, 0.481200360e+01, 0.749161585e+03, 0.277441078e+04, 0.210865845e+01,
         0.660921221e+01},
        {625, 0.169082693e+02, 0.567090385e+03, 0.118290280e+03, 0.168626976e+04, 0.255071625e+04, 0.380194683e+01,
         0.518506121e+01},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.T);
        double ps, rl, rv;
        // This entry point takes K and returns MPa and kg/m3, unlike IAPWS95ReducedSaturation,
        // which is reduced throughout.
        EXPECT_EQ(WaterSaturationAtT(r.T, ps, rl, rv), kW95SatConverged);
        EXPECT_LT(Rel(ps, r.ps), 2e-7);
        EXPECT_LT(Rel(rl, r.rhoL), 1e-8);
        EXPECT_LT(Rel(rv, r.rhoV), 2e-7);
        // Enthalpy and entropy are evaluated at the solved densities, not the quoted ones, so an
        // error of the saturation solve would carry through to them.
        const Eval l(r.T, rl, {kW95Enthalpy, kW95Entropy}), v(r.T, rv, {kW95Enthalpy, kW95Entropy});
        EXPECT_LT(Rel(l.v[kW95Enthalpy], r.hL), 1e-7);
        EXPECT_LT(Rel(v.v[kW95Enthalpy], r.hV), 1e-7);
        EXPECT_LT(Rel(l.v[kW95Entropy], r.sL), 1e-7);
        EXPECT_LT(Rel(v.v[kW95Entropy], r.sV), 1e-7);
    }
}

TEST(IAPWS95Saturation, StatusCodesAtTheEnds)
{
    struct Case {
        double T;
        int status;
        double Pr, dL, dV;
    };
    // Outside the range the outputs are fixed values: pressure 1e-8 with zero densities on the
    // cold side, and 1, 1, 1 from the critical temperature upwards. 253.14 K is just under the
    // lower limit of 253.15 K.
    const Case cases[] = {
        {253.14, kW95SatOutOfRange, 1e-8, 0.0, 0.0},
        {100.0, kW95SatOutOfRange, 1e-8, 0.0, 0.0},
        {647.096, kW95SatOutOfRange, 1.0, 1.0, 1.0},
        {700.0, kW95SatOutOfRange, 1.0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        // -1 cannot be a result, so the exact comparisons below prove that all three outputs are
        // written even when the status reports a failure.
        double pr = -1, dl = -1, dv = -1;
        EXPECT_EQ(IAPWS95ReducedSaturation(c.T / kW95Tc, pr, dl, dv), c.status) << c.T;
        EXPECT_EQ(pr, c.Pr);
        EXPECT_EQ(dl, c.dL);
        EXPECT_EQ(dv, c.dV);
    }
    // Below the triple point the solve converges but says so.
    double pr, dl, dv;
    // 260 K is above the 253.15 K limit but below the triple point at 273.16 K. The numbers are
    // usable, and the separate status lets a caller see that ice would be the stable phase. At
    // 273.16 K itself the plain status returns.
    EXPECT_EQ(IAPWS95ReducedSaturation(260.0 / kW95Tc, pr, dl, dv), kW95SatConvergedBelowTriple);
    EXPECT_EQ(IAPWS95ReducedSaturation(273.16 / kW95Tc, pr, dl, dv), kW95SatConverged);
    EXPECT_NEAR(pr * kW95Pc, 0.000611655, 5.1e-9);
    // Close to Tc the solve still works.
    EXPECT_EQ(IAPWS95ReducedSaturation(646.9 / kW95Tc, pr, dl, dv), kW95SatConverged);
    // The two densities draw together near Tc. Staying on their own sides of 1 shows that the
    // solve has not collapsed onto a single root.
    EXPECT_GT(dl, 1.0);
    EXPECT_LT(dv, 1.0);
}

TEST(IAPWS95Saturation, RepeatedTemperaturesGiveTheirOwnAnswer)
{
    // More temperatures than a few, each coming back after others, and
    // out-of-range ones (zero and NaN among them) that must never read as
    // a converged state. Every answer is the one its temperature gave first.
    struct Answer {
        int status;
        double Pr, dL, dV;
    };
    // Nine distinct temperatures are mixed so that repeats come back after different neighbours.
    // 300 K, for instance, returns first after one other value and later after six, which would
    // expose an answer remembered for the wrong temperature.
    const double temperatures[] = {300.0, 450.0, 300.0, 0.0,   600.0, 260.0, 450.0, 380.0, 520.0,
                                   300.0, 700.0, 0.0,   600.0, -1.0,  380.0, 450.0, 260.0, 300.0};
    std::vector<std::pair<double, Answer>> first;
    for (double T : temperatures) {
        SCOPED_TRACE(T);
        Answer a{};
        a.status = IAPWS95ReducedSaturation(T / kW95Tc, a.Pr, a.dL, a.dV);
        // The range test is written as a negation so that anything not strictly inside counts as
        // outside. Here these are 0, -1 and 700 K.
        if (!(T > 253.15 && T < kW95Tc)) EXPECT_EQ(a.status, kW95SatOutOfRange);
        else EXPECT_TRUE(a.status == kW95SatConverged || a.status == kW95SatConvergedBelowTriple);
        // An exact match on T is intended, since the repeats are the same literals.
        const auto seen = std::find_if(first.begin(), first.end(), [T](const auto& e) { return e.first == T; });
        if (seen == first.end()) {
            first.emplace_back(T, a);
            continue;
        }
        // Repeats are compared for exact equality, not closeness: a remembered and a freshly
        // computed answer must not differ even in the last bit.
        EXPECT_EQ(a.status, seen->second.status);
        EXPECT_EQ(a.Pr, seen->second.Pr);
        EXPECT_EQ(a.dL, seen->second.dL);
        EXPECT_EQ(a.dV, seen->second.dV);
    }
    double pr = 0.0, dl = 0.0, dv = 0.0;
    // NaN is tested apart from the list because it never equals itself, so the lookup above could
    // not find it again. The outputs are not compared for the same reason.
    EXPECT_EQ(IAPWS95ReducedSaturation(std::nan(""), pr, dl, dv), kW95SatOutOfRange);
}

TEST(IAPWS95Saturation, AuxiliaryEquations)
{
    struct Row {
        double T, ps, rhoL, rhoV;
    };
    const Row rows[] = {{273.16, 0.000611657, 999.789, 0.00485426}, {373.1243, 0.101325, 958.365, 0.597586},
                        {647.096, 22.064, 322, 322}};
    for (const Row& r : rows) {
        double pr, dpr;
        // These are explicit fits that need no iteration. They are checked at the triple point,
        // the normal boiling point and the critical point, where both densities meet at 322 kg/m3.
        WaterAuxSatPressure(r.T / kW95Tc, pr, dpr);
        EXPECT_LT(Rel(pr * kW95Pc, r.ps), 1e-5) << r.T;
        EXPECT_LT(Rel(WaterAuxSatLiquidDensity(r.T / kW95Tc) * kW95RhoC, r.rhoL), 1e-6) << r.T;
        EXPECT_LT(Rel(WaterAuxSatVapourDensity(r.T / kW95Tc) * kW95RhoC, r.rhoV), 1e-5) << r.T;
    }
    // The pressure slope against a difference.
    const double Tr = 0.7, h = 1e-6;
    // The slope is with respect to reduced temperature, as the step h is. dd only receives the
    // slopes of the two neighbours, which are not used.
    double p1, p2, p0, d0, dd;
    WaterAuxSatPressure(Tr + h, p1, dd);
    WaterAuxSatPressure(Tr - h, p2, dd);
    WaterAuxSatPressure(Tr, p0, d0);
    EXPECT_NEAR(d0, (p1 - p2) / (2 * h), 1e-7);
}

TEST(IAPWS95EntryPoints, DensityStatusCodes)
{
    struct Case {
        double P, T;
        int status;
        double rho;  // < 0: not checked
    };
    // 5 rejects the pressure and leaves the start value of 123 in rho, 6 rejects the temperature,
    // and 7 returns 1e-20 as density. Status 7 depends on both inputs: 200 K gives it at 0.1 MPa
    // but is solved at 1e-5 MPa.
    const Case cases[] = {
        {0.0, 300.0, 5, 123.0},      {2e4, 300.0, 5, 123.0},  {0.1, 189.0, 6, -1.0},
        {0.1, 5001.0, 6, -1.0},      {1e-5, 190.0, 7, 1e-20}, {0.1, 200.0, 7, 1e-20},
        {5000.0, 300.0, 7, 1e-20},   {1e-5, 200.0, 0, -1.0},
        {0.1, 250.0, kW95DensityNoBracket, -1.0},  // vapour start, no vapour at that pressure
    };
    for (const Case& c : cases) {
        double rho = -1.0, slope = -1.0;
        // The start of 123 kg/m3 is deliberately recognisable, so an untouched density can be told
        // from a computed one.
        EXPECT_EQ(IAPWS95DensityAtTP(c.P, 123.0, c.T, nullptr, nullptr, rho, slope), c.status) << c.P << " " << c.T;
        if (c.rho >= 0.0) {
            EXPECT_EQ(rho, c.rho);
        }
    }
    // The argument is a pressure in MPa. The melting temperature first falls with pressure, from
    // 273.16 K to 251.165 K at 209.9 MPa, and has risen again to 273.31 K at 632.4 MPa, so the
    // function has to switch branches.
    EXPECT_NEAR(IceSublimationOrMeltingTemperature(0.000611657), 273.16, 1e-6);
    EXPECT_NEAR(IceSublimationOrMeltingTemperature(209.9), 251.165, 0.01);
    EXPECT_NEAR(IceSublimationOrMeltingTemperature(632.4), 273.31, 0.01);
}

TEST(IAPWS95EntryPoints, DensityReportsSolvedValues)
{
    int flags[kWaterPropertyCodeCount] = {};
    double values[kWaterPropertyCodeCount] = {};
    double rho, slope;
    // All flags are zero, yet density, pressure and slope are expected in the value array: the
    // solver reports what it has already computed. The start of 800 selects the liquid.
    ASSERT_EQ(IAPWS95DensityAtTP(10.0003858, 800.0, 500.0, flags, values, rho, slope), 0);
    EXPECT_LT(Rel(rho, 838.025), 1e-8);
    EXPECT_EQ(values[kW95Density], rho);
    EXPECT_EQ(values[kW95dPdRho], slope);
    EXPECT_LT(Rel(values[kW95Pressure], 10.0003858), 1e-8);
    const Eval e(500.0, rho, {kW95dPdRho});
    // The slope is in MPa per kg/m3, not reduced, and matches a fresh evaluation at the solved
    // density.
    EXPECT_NEAR(slope, e.v[kW95dPdRho], 1e-10);
}

// The test framework builds a new object for each test, so the record starts fresh there. Within
// one test its pass index, phase settings and stored vapour density persist from call to call.
class IAPWS95TwoPhaseTest : public ::testing::Test {
protected:
    WaterPropertyRecord rec;
    // Old requests are cleared first, so each call asks for exactly the given codes. The other
    // fields of the record are left alone.
    void Ask(std::initializer_list<int> codes)
    {
        for (int& f : rec.requestFlags) f = 0;
        for (int c : codes) rec.requestFlags[c] = 1;
    }
};

TEST_F(IAPWS95TwoPhaseTest, WeightsBySaturatedStatesInsideTheDome)
{
    // Saturation table at 450 K: rho', rho'', h', h'', s', s''.
    const double rl = 890.341250, rv = 4.81200360, hl = 749.161585, hv = 2774.41078, sl = 2.10865845, sv = 6.60921221;
    const double rho = 100.0;
    Ask({kW95Enthalpy, kW95Entropy, kW95Pressure, kW95Cp, kW95Compressibility, kW95Viscosity, kW95Gibbs});
    WaterPropertiesAtTP(450.0, rho, rec);
    EXPECT_EQ(rec.phaseIndicator, 2);
    // The vapour fraction follows from specific volumes, not densities: (0.01 - 0.001123) /
    // (0.207814 - 0.001123) = 0.0429. The enthalpy is then 749.16 + 0.0429 * 2025.25, about 836.1
    // kJ/kg.
    const double x = (1 / rho - 1 / rl) / (1 / rv - 1 / rl);
    EXPECT_LT(Rel(rec.values[kW95Enthalpy], (1 - x) * hl + x * hv), 1e-7);
    EXPECT_LT(Rel(rec.values[kW95Entropy], (1 - x) * sl + x * sv), 1e-7);
    EXPECT_LT(Rel(rec.values[kW95Pressure], 0.932203564), 2e-7);
    // cp and compressibility have no finite value while two phases coexist, and a viscosity of the
    // mixture is not defined. The record gives 0 for them instead of a weighted mean.
    EXPECT_EQ(rec.values[kW95Cp], 0.0);
    EXPECT_EQ(rec.values[kW95Compressibility], 0.0);
    EXPECT_EQ(rec.values[kW95Viscosity], 0.0);
    // The Gibbs energy is the same in both phases.
    const Eval liq(450.0, rl, {kW95Gibbs});
    EXPECT_NEAR(rec.values[kW95Gibbs], liq.v[kW95Gibbs], 1e-3);
}

TEST_F(IAPWS95TwoPhaseTest, CvIsTheSlopeOfTheMixtureEnergy)
{
    const double T = 500.0, rho = 200.0, h = 0.01;
    // Each call asks for the energy alone and overwrites the record, so cv has to be requested
    // again after the two evaluations.
    auto u = [&](double t) {
        Ask({kW95InternalEnergy});
        WaterPropertiesAtTP(t, rho, rec);
        return rec.values[kW95InternalEnergy];
    };
    // The vapour fraction shifts with temperature at constant density, so the mixture cv contains
    // more than the weighted cv of the phases. The slope of the total energy includes that part.
    const double slope = (u(T + h) - u(T - h)) / (2 * h);
    Ask({kW95Cv});
    WaterPropertiesAtTP(T, rho, rec);
    EXPECT_EQ(rec.phaseIndicator, 2);
    EXPECT_LT(Rel(rec.values[kW95Cv], slope), 1e-4);
}

TEST_F(IAPWS95TwoPhaseTest, PhaseIndicator)
{
    struct Case {
        double T, rho;
        int pass, indicator;
    };
    // With the record's default decision, liquid and vapour below Tc both give 0, and states from
    // Tc upwards give 1. The pass index is set for each row because the record keeps it.
    const Case cases[] = {
        {300.0, 996.556, 0, 0},  // compressed liquid
        {300.0, 0.01, 0, 0},     // vapour
        {450.0, 100.0, 1, 0},    // ideal-gas pass: never two-phase
        {265.0, 1.0, 0, 4},      // inside the dome below the triple point
        {647.096, 322.0, 0, 1},
        {900.0, 100.0, 0, 1},
    };
    for (const Case& c : cases) {
        Ask({kW95Enthalpy});
        rec.passIndex = c.pass;
        WaterPropertiesAtTP(c.T, c.rho, rec);
        EXPECT_EQ(rec.phaseIndicator, c.indicator) << c.T << " " << c.rho;
    }
    // Metastable liquid just below the saturation pressure lies inside the dome.
    double ps, rl, rv;
    ASSERT_EQ(WaterSaturationAtT(400.0, ps, rl, rv), 0);
    double rho, slope;
    // The start at the saturated liquid density holds the solver on the liquid branch although the
    // pressure is 1 percent too low. The result is thinner than rl, which is why the record then
    // calls it two-phase.
    ASSERT_EQ(IAPWS95DensityAtTP(0.99 * ps, rl, 400.0, nullptr, nullptr, rho, slope), 0);
    EXPECT_LT(rho, rl);
    Ask({kW95Enthalpy});
    rec.passIndex = 0;
    WaterPropertiesAtTP(400.0, rho, rec);
    EXPECT_EQ(rec.phaseIndicator, 2);
    // Just above it the liquid is single-phase.
    ASSERT_EQ(IAPWS95DensityAtTP(1.01 * ps, rl, 400.0, nullptr, nullptr, rho, slope), 0);
    WaterPropertiesAtTP(400.0, rho, rec);
    EXPECT_EQ(rec.phaseIndicator, 0);
}

TEST_F(IAPWS95TwoPhaseTest, ClassifyingNamesTheSinglePhase)
{
    double ps, rl300, rv300;
    ASSERT_EQ(WaterSaturationAtT(300.0, ps, rl300, rv300), 0);
    struct Case {
        double T, rho;
        int indicator;
    };
    // Under kClassify the codes are -1 for liquid, 1 for vapour or supercritical, 2 for two
    // phases, 4 inside the dome below the triple point and 3 below the saturation range. The limit
    // itself belongs to the vapour, and a density 0.1 percent higher is already inside the dome.
    const Case cases[] = {
        {300.0, 996.556, -1},       // compressed liquid
        {300.0, 0.01, 1},           // vapour
        {300.0, rv300, 1},          // the saturated vapour itself
        {300.0, 1.001 * rv300, 2},  // just inside the dome
        {450.0, 100.0, 2},
        {265.0, 1.0, 4},
        {240.0, 1.0, 3},            // below the saturation range
        {900.0, 100.0, 1},
    };
    rec.phaseDecision = WaterPhaseDecision::kClassify;
    for (const Case& c : cases) {
        Ask({kW95Enthalpy});
        WaterPropertiesAtTP(c.T, c.rho, rec);
        EXPECT_EQ(rec.phaseIndicator, c.indicator) << c.T << " " << c.rho;
    }
    // The first status word set keeps a vapour-density state liquid.
    rec.status1 = 1;
    WaterPropertiesAtTP(300.0, 0.01, rec);
    EXPECT_EQ(rec.phaseIndicator, -1);
    // The word has to be cleared again, or the next call would also force the liquid.
    rec.status1 = 0;
    // The ideal-gas pass solves no saturation; it classifies against the
    // vapour density of the real pass before it.
    WaterPropertiesAtTP(300.0, 0.01, rec);
    EXPECT_DOUBLE_EQ(rec.lastVapourDensity, rv300);
    // The order matters here: the real pass just before has stored rv300, and this pass only
    // compares with it. 0.01 is below it and 996.556 above, which gives 1 and then -1.
    rec.passIndex = 1;
    WaterPropertiesAtTP(300.0, 0.01, rec);
    EXPECT_EQ(rec.phaseIndicator, 1);
    WaterPropertiesAtTP(300.0, 996.556, rec);
    EXPECT_EQ(rec.phaseIndicator, -1);
}

TEST_F(IAPWS95TwoPhaseTest, WithoutDecisionOrWithAFixedPhaseTheStateIsOnePhase)
{
    // 450 K and 100 kg/m3 lie inside the dome; evaluated as one phase it has
    // a cp and a quality of 0.
    const Eval direct(450.0, 100.0, {kW95Cp, kW95Enthalpy});
    struct Case {
        WaterPhaseDecision decision;
        bool fixed;
        int given, indicator;
    };
    // Without a decision the given 7 is overwritten by 0. With a fixed phase the caller's number
    // is returned unchanged, even 7, which is none of the codes seen elsewhere.
    const Case cases[] = {
        {WaterPhaseDecision::kNone, false, 7, 0},
        {WaterPhaseDecision::kTwoPhaseOnly, true, 7, 7},  // the caller's phase is kept
        {WaterPhaseDecision::kClassify, true, -1, -1},
    };
    for (const Case& c : cases) {
        rec.phaseDecision = c.decision;
        rec.phaseFixed = c.fixed;
        rec.phaseIndicator = c.given;
        // A preset of -1 shows that the quality of 0 is really written and not left over.
        rec.values[kW95Quality] = -1.0;
        Ask({kW95Cp, kW95Enthalpy});
        WaterPropertiesAtTP(450.0, 100.0, rec);
        EXPECT_EQ(rec.phaseIndicator, c.indicator);
        // Exact equality is expected because no saturated states are mixed in: the values are
        // those of the plain evaluation at the same temperature and density.
        EXPECT_EQ(rec.values[kW95Cp], direct.v[kW95Cp]);
        EXPECT_EQ(rec.values[kW95Enthalpy], direct.v[kW95Enthalpy]);
        EXPECT_EQ(rec.values[kW95Quality], 0.0);
    }
}

TEST_F(IAPWS95TwoPhaseTest, AFixedPhaseOfZeroIsClassifiedByThePreviousVapourDensity)
{
    double ps, rl, rv300, rv450;
    ASSERT_EQ(WaterSaturationAtT(300.0, ps, rl, rv300), 0);
    ASSERT_EQ(WaterSaturationAtT(450.0, ps, rl, rv450), 0);
    const double rho = 1.0;  // vapour at 450 K, denser than the vapour at 300 K
    ASSERT_GT(rho, rv300);
    ASSERT_LT(rho, rv450);
    rec.phaseDecision = WaterPhaseDecision::kClassify;
    Ask({kW95Enthalpy});
    // This liquid state at 300 K only serves to leave rv300 in the record as the last vapour
    // density.
    WaterPropertiesAtTP(300.0, 996.556, rec);
    ASSERT_EQ(rec.phaseIndicator, -1);
    rec.phaseFixed = true;
    // A fixed phase of 0 tells the record not to solve saturation but still to choose a side. 1
    // kg/m3 is compared with the stored 300 K value, which it exceeds, and so it counts as liquid
    // although it is vapour at 450 K.
    rec.phaseIndicator = 0;
    WaterPropertiesAtTP(450.0, rho, rec);
    EXPECT_EQ(rec.phaseIndicator, -1);
    EXPECT_DOUBLE_EQ(rec.lastVapourDensity, rv300);
    // Unfixed, the same state is found to be vapour.
    rec.phaseFixed = false;
    // Now saturation is solved at 450 K, where the limit is 4.812 kg/m3, and 1 kg/m3 falls below
    // it.
    WaterPropertiesAtTP(450.0, rho, rec);
    EXPECT_EQ(rec.phaseIndicator, 1);
}

TEST_F(IAPWS95TwoPhaseTest, RefractiveIndexAtTheGivenWavelengths)
{
    const double T = 298.15, rho = 997.047435;
    const double lambdas[3] = {0.2265, 0.5893, 0.13};
    double n[3];
    int flags[3];
    // The direct call supplies the expected indices and range flags, so the record path can be
    // compared exactly.
    WaterRefractiveIndexIAPWS97(lambdas, n, T, rho, flags, 3);
    // Sets values that no evaluation produces, so a slot that was not written can be recognised.
    // It is repeated before each evaluation because the record keeps old indices.
    auto preset = [&] {
        for (double& v : rec.refractiveIndex) v = -1.0;
        for (int& f : rec.refractiveRange) f = 9;
    };
    Ask({kW95Enthalpy});

    // None given: nothing is touched.
    preset();
    WaterPropertiesAtTP(T, rho, rec);
    EXPECT_EQ(rec.refractiveIndex[0], -1.0);

    // The count switches the refractive index on; there is no property code for it in the request.
    // Wavelengths are in micrometres.
    rec.wavelengthCount = 3;
    for (int k = 0; k < 3; ++k) rec.wavelengths[k] = lambdas[k];
    preset();
    WaterPropertiesAtTP(T, rho, rec);
    EXPECT_NEAR(rec.refractiveIndex[0], 1.39277824, 1e-8);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(rec.refractiveIndex[k], n[k]) << k;
        EXPECT_EQ(rec.refractiveRange[k], flags[k]) << k;
    }
    EXPECT_EQ(rec.refractiveIndex[3], -1.0);  // beyond the count

    // Out of range for the equation of state: no value at all.
    rec.rangeRequest.auxiliary[0] = true;
    // 5100 K lies beyond the temperature limit, and with the range request set the evaluation
    // leaves the preset values in place.
    preset();
    WaterPropertiesAtTP(5100.0, 1.0, rec);
    EXPECT_EQ(rec.refractiveIndex[0], -1.0);
    rec.rangeRequest.auxiliary[0] = false;

    // Inside the dome every given wavelength has index 0; the quality is set.
    preset();
    WaterPropertiesAtTP(450.0, 100.0, rec);
    ASSERT_EQ(rec.phaseIndicator, 2);
    // A mixture has no single index, so the slots are set to 0 here, unlike the out-of-range case,
    // which leaves them untouched. The quality is 0.0429, from the same volume rule as in the
    // first test of this fixture.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rec.refractiveIndex[k], 0.0) << k;
    const double rl = 890.341250, rv = 4.81200360;
    EXPECT_LT(Rel(rec.values[kW95Quality], (1 / 100.0 - 1 / rl) / (1 / rv - 1 / rl)), 1e-7);

    // A count past the record's slots is cut to them; a negative one is none.
    for (double& w : rec.wavelengths) w = 0.5893;
    // All slots hold 0.5893 first, so the loop over the whole array can compare each one with
    // n[1]. A count used without the cut would run past the arrays of the record.
    rec.wavelengthCount = 1000;
    preset();
    WaterPropertiesAtTP(T, rho, rec);
    for (double v : rec.refractiveIndex) EXPECT_NEAR(v, n[1], 1e-15);
    // A negative count must behave like zero, so the preset -1 has to survive.
    rec.wavelengthCount = -3;
    preset();
    WaterPropertiesAtTP(T, rho, rec);
    EXPECT_EQ(rec.refractiveIndex[0], -1.0);
}

}  // namespace
