#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "models/referencefluids/CatalogueFluidTestSupport.h"
#include "models/referencefluids/FluidCatalogue.h"
#include "models/referencefluids/FluidSpecificTransport.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/ThermalConductivityRecord.h"
#include "models/referencefluids/ViscosityModels.h"

// The correlations with fixed constants that no shipped record names (ETY,
// NEO, HE, H2, D2O), on hand-made sections. The dilute limits are checked
// against the gases' known values near 300 K, which catches a slip of units
// or of a constant; dense states against the forms written out here.

namespace {

using catalogtest::kEthane;

using catalogtest::Load;

// A fluid object standing in for a gas of molar mass M (only M is read).
struct Carrier {
    std::unique_ptr<PureFluid> fluid = Load(kEthane);
    explicit Carrier(double M) { fluid->molarMass = M; }
};

ViscosityRecord ViscosityFor(PureFluid* fluid, const char* word)
{
    ViscosityRecord r;
    r.fluid = fluid;
    r.fluidWord = word;
    return r;
}

ThermalConductivityRecord ConductivityFor(PureFluid* fluid, const char* word)
{
    ThermalConductivityRecord r;
    r.fluid = fluid;
    r.fluidWord = word;
    return r;
}

double Eta(double T, double rho, const ViscosityRecord& r)
{
    int status = 0;
    const double eta = FluidSpecificViscosity(T, rho, r, status);
    EXPECT_EQ(status, 0);
    return eta;
}

double Lambda(double T, double rho, const ThermalConductivityRecord& r)
{
    int status = 0;
    const double lambda = FluidSpecificThermalConductivity(T, rho, r, status);
    EXPECT_EQ(status, 0);
    return lambda;
}

}  // namespace

// Dilute-gas values near 300 K: ethylene 10.4 uPa s and 0.0205 W/(m K),
// neon 31.7 uPa s, helium 19.9 uPa s.
TEST(FluidSpecificTransport, DiluteLimitsOfTheFixedCorrelations)
{
    Carrier ethylene(28.05376), neon(20.1797), helium(4.002602);
    const struct {
        const char* word;
        PureFluid* fluid;
        double eta, tolerance;
    } cases[] = {{"ETY", ethylene.fluid.get(), 10.4, 0.1}, {"NEO", neon.fluid.get(), 31.7, 0.3}, {"HE", helium.fluid.get(), 19.9, 0.1}};
    for (const auto& c : cases) EXPECT_NEAR(Eta(300.0, 0.0, ViscosityFor(c.fluid, c.word)), c.eta, c.tolerance) << c.word;
    EXPECT_NEAR(Lambda(300.0, 0.0, ConductivityFor(ethylene.fluid.get(), "ETY")), 0.0205, 2e-4);
}

TEST(FluidSpecificTransport, EthyleneDenseState)
{
    Carrier ethylene(28.05376);
    const double T = 250.0, rho = 15.0;
    const double rhom = 28.05376 * rho / 1000.0, dr = (rhom - 0.221) / 0.221, x = std::cbrt(T);
    const double eta0 = 2500840.6184 / (x * x) - 3509822.5018 / T - 583655.40744 / x + 4554.9146583 + 22881.683403 * x -
                        4731.8682077 * x * x + 450.22249258 * T - 21.490688088 * std::pow(x, 4) + 0.41649263233 * std::pow(x, 5);
    const double etaE = std::exp(-4.8544486732 - 1824.1971308 / T) *
                        (std::exp(std::sqrt(rhom) * dr * (1.5913024509 - 205.13573927 / T - 39478.454708 / (T * T)) +
                                  std::pow(rhom, 0.1) * (13.033585236 + 27808.928908 / std::pow(T, 1.5))) -
                         1.0);
    const double eta = (eta0 + etaE) / 10.0;
    EXPECT_NEAR(Eta(T, rho, ViscosityFor(ethylene.fluid.get(), "ETY")), eta, 1e-10 * eta);
    const double l0 = 468062.4952 / (x * x) - 290342.3528 / T - 189547.83215 / x - 4826.2235392 + 22434.09372 * x -
                      6620.6354818 * x * x + 899.37717078 * T - 60.559143718 * std::pow(x, 4) + 1.6370306422 * std::pow(x, 5);
    const double lE = std::exp(742.0521631 / T - 13.04503323) *
                      (std::exp(std::sqrt(rhom) * dr * (13502.56962 / (T * T) + 96.456068829 / T - 0.30083271933) +
                                std::pow(rhom, 0.1) * (18.214616599 - 9903.022496 / std::pow(T, 1.5))) -
                       1.0);
    const double lambda = (l0 + lE) / 1000.0;
    EXPECT_NEAR(Lambda(T, rho, ConductivityFor(ethylene.fluid.get(), "ETY")), lambda, 1e-10 * lambda);
}

TEST(FluidSpecificTransport, NeonDenseState)
{
    const double M = 20.1797, T = 60.0, rho = 40.0;
    Carrier neon(M);
    const double Ts = T / 0.29944, lg = std::log10(Ts);
    const double omega = 0.68321 * (17.67484 - 2.78751 * lg + 311498.7 / std::pow(Ts, 2) - 4.88265e7 / std::pow(Ts, 3) +
                                    3.938774e9 / std::pow(Ts, 4) - 1.654629e11 / std::pow(Ts, 5) + 2.86561e12 / std::pow(Ts, 6));
    const double eta0 = 266.93 * std::sqrt(T * M) / omega;
    const double y = rho * M / 1673.0, L = std::log10(T / 122.1);
    const double b = 3.05e-10 * ((1.0301 - 0.99175 * y + 2.47127 * y * y - 3.11864 * std::pow(y, 3) + 1.57066 * std::pow(y, 4)) -
                                 L * (0.48148 - 1.18732 * y + 2.80277 * y * y - 5.41058 * std::pow(y, 3) + 7.04779 * std::pow(y, 4) -
                                      3.76608 * std::pow(y, 5)));
    const double z = b * b * b * 1.2612895002341473e24 * rho * 1000.0;
    const double eta =
        eta0 * (1.0 + 0.27676 * z + 0.014355 * z * z + 2.648 * std::pow(z, 3) - 1.9643 * std::pow(z, 4) + 0.89161 * std::pow(z, 5)) / 100.0;
    EXPECT_NEAR(Eta(T, rho, ViscosityFor(neon.fluid.get(), "NEO")), eta, 1e-10 * eta);
}

// The helium viscosity joins its low- and high-temperature forms without a
// step at 100 K and 110 K, and keeps ln 300 above 300 K.
TEST(FluidSpecificTransport, HeliumViscosityBranches)
{
    Carrier helium(4.002602);
    const ViscosityRecord r = ViscosityFor(helium.fluid.get(), "HE");
    for (const double rho : {0.0, 5.0, 20.0}) {
        for (const double T : {100.0, 110.0}) {
            const double below = Eta(T - 1e-9, rho, r), above = Eta(T + 1e-9, rho, r);
            EXPECT_NEAR(below, above, 1e-7 * above) << T << " " << rho;
        }
    }
    // At 20 K and 20 mol/L: eta_d E / 10 with the B's at ln 20.
    const double T = 20.0, rho = 20.0, L = std::log(T), rhom = 4.002602 * rho / 1000.0;
    const double B1 = 87.6799309 - 47.5295259 / L - 42.0741589 * L + 8.33128289 * L * L - 0.589252385 * L * L * L;
    const double B2 = 547.309267 / L - 904.870586 + 431.404928 * L - 81.4504854 * L * L + 5.37008433 * L * L * L;
    const double B3 = 3331.0863 - 1684.39324 / L - 1632.19172 * L + 308.804413 * L * L - 20.2936367 * L * L * L;
    const double etaD = std::exp(1.00347841 - 0.135311743 / L + 1.20654649 * L - 0.149564551 * L * L + 0.0125208416 * L * L * L);
    const double eta = etaD * std::exp(B1 * rhom + B2 * rhom * rhom + B3 * rhom * rhom * rhom) / 10.0;
    EXPECT_NEAR(Eta(T, rho, r), eta, 1e-12 * eta);
    // At 200 K the high-temperature form: (eta_h + eta_d E - eta_d) / 10.
    {
        const double T2 = 200.0, L2 = std::log(T2), rho2 = 5.0, m2 = 4.002602 * rho2 / 1000.0;
        const double b1 = 87.6799309 - 47.5295259 / L2 - 42.0741589 * L2 + 8.33128289 * L2 * L2 - 0.589252385 * L2 * L2 * L2;
        const double b2 = 547.309267 / L2 - 904.870586 + 431.404928 * L2 - 81.4504854 * L2 * L2 + 5.37008433 * L2 * L2 * L2;
        const double b3 = 3331.0863 - 1684.39324 / L2 - 1632.19172 * L2 + 308.804413 * L2 * L2 - 20.2936367 * L2 * L2 * L2;
        const double d2 = std::exp(1.00347841 - 0.135311743 / L2 + 1.20654649 * L2 - 0.149564551 * L2 * L2 + 0.0125208416 * L2 * L2 * L2);
        const double h2 = 196.0 * std::pow(T2, 0.71938) * std::exp(12.451 / T2 - 295.67 / (T2 * T2) - 4.1249);
        const double e2 = (h2 + d2 * std::exp(b1 * m2 + b2 * m2 * m2 + b3 * m2 * m2 * m2) - d2) / 10.0;
        EXPECT_NEAR(Eta(T2, rho2, r), e2, 1e-12 * e2);
    }
    // Above 300 K eta_d and the density factor keep their 300 K values, so eta - eta(rho = 0) does not change with T.
    const double d400 = Eta(400.0, 10.0, r) - Eta(400.0, 0.0, r), d500 = Eta(500.0, 10.0, r) - Eta(500.0, 0.0, r);
    EXPECT_NEAR(d400, d500, 1e-12 * std::fabs(d400));
}

// Helium conductivity outside the critical window: a1 tau^b1 exp(sum) and the
// residual rows, one with the ln(delta^d) factor.
TEST(FluidSpecificTransport, HeliumConductivityRows)
{
    Carrier helium(4.002602);
    ThermalConductivityRecord r = ConductivityFor(helium.fluid.get(), "HE");
    r.TredResidual = 10.0;
    r.DredResidual = 17.0;
    r.lambdaRedResidual = 0.001;
    r.nDiluteNumerator = 2;
    r.nResidualNumerator = 2;
    // (a, b, c, d): two dilute rows, then residual rows a (tau^(1/3))^b delta^c, the last times ln(delta^d).
    const double rows[4][4] = {{2.0, 0.7, 0.0, 0.0}, {-0.1, 1.0, 0.0, 0.0}, {3.0, 2.0, 1.0, 0.0}, {0.5, 0.0, 2.0, 3.0}};
    for (int k = 0; k < 4; ++k) {
        r.a[k] = rows[k][0];
        r.t[k] = rows[k][1];
        r.d[k] = rows[k][2];
        r.l[k] = rows[k][3];
    }
    const double T = 40.0, rho = 8.0, tau = T / 10.0, delta = rho / 17.0;
    const double l0 = 2.0 * std::pow(tau, 0.7) * std::exp(-0.1 * tau);
    const double le = 3.0 * std::pow(std::cbrt(tau), 2.0) * delta + 0.5 * delta * delta * std::log(std::pow(delta, 3.0));
    EXPECT_NEAR(Lambda(T, rho, r), (l0 + le) * 0.001, 1e-15);
    // At zero density the ln factor is left out, not taken at ln 0.
    EXPECT_NEAR(Lambda(T, 0.0, r), l0 * 0.001, 1e-15);
}

namespace {

const double kHydrogenDilute[9] = {-0.5, 1.2, -0.9, 0.6, 0.02, -0.003, 2e-4, -5e-6, 1e-8};
const double kHydrogenExcess[8] = {-2.0, 0.3, 1.5, -40.0, 60.0, 30.0, -5.0, 38.0};

double HydrogenDilute(double T)
{
    double S = 0.0;
    for (int k = 1; k <= 9; ++k) S += kHydrogenDilute[k - 1] * std::pow(T, (k - 4) / 3.0);
    return 100.0 * S;
}

}  // namespace

// The hydrogen viscosity's density part uses min(T, 100 K).
TEST(FluidSpecificTransport, HydrogenViscosity)
{
    ViscosityRecord r = ViscosityFor(nullptr, "H2");
    for (int k = 0; k < 9; ++k) r.a[k] = kHydrogenDilute[k];
    EXPECT_NEAR(Eta(200.0, 0.0, r), HydrogenDilute(200.0), 1e-12);
    const double rho = 30.0, rhom = 2.0159 * rho / 1000.0, y = rhom / 0.07;
    auto excess = [&](double T) {
        return 0.1 * std::exp(std::log(rhom) + 5.7694 + 65.0 * std::pow(rhom, 1.5) - 6e-6 * std::exp(127.2 * rhom)) *
               std::exp((10.0 + 7.2 * (std::pow(y, 6) - std::pow(y, 1.5)) - 17.63 * std::exp(-58.75 * y * y * y)) / T);
    };
    EXPECT_NEAR(Eta(50.0, rho, r), HydrogenDilute(50.0) + excess(50.0), 1e-10 * Eta(50.0, rho, r));
    EXPECT_NEAR(Eta(200.0, rho, r), HydrogenDilute(200.0) + excess(100.0), 1e-10 * Eta(200.0, rho, r));
}

// Hydrogen conductivity at densities below both pressure caps (no fluid: the
// density is used as it comes): the low form below 70 K, the tables above
// 90 K, a linear blend between, with no step at either end.
TEST(FluidSpecificTransport, HydrogenConductivityRanges)
{
    ThermalConductivityRecord r = ConductivityFor(nullptr, "H2");
    for (int k = 0; k < 9; ++k) r.a[k] = kHydrogenDilute[k];
    for (int k = 0; k < 8; ++k) r.a[9 + k] = kHydrogenExcess[k];
    const double para = 0.25;
    r.a[17] = para;
    const double* c = kHydrogenExcess;
    const double rho = 20.0;

    auto low = [&](double T) {
        const double t = std::pow(rho, (rho - c[7]) / c[7]), r10 = std::pow(rho, 0.1);
        const double E = c[0] + c[1] * t + c[2] * r10 + c[3] * t / (T * T) + c[4] * r10 / std::pow(T, 1.5) + c[5] / T + c[6] * t / T;
        const double lx = T > 80.0 ? (std::exp(2.1 * std::pow(rho, 0.36)) - 1.0) * (1.0664e-8 * T + 0.000038611) + 0.0015843 * rho
                                   : (std::exp(E) - std::exp(c[0] + c[5] / T)) / 10.0;
        const double q = 0.138 * ((rho - 15.556) - 0.008229 * std::pow(std::fabs(T - 32.938), 1.5));
        const double lk = std::max(0.0, 1000.0 * std::exp(-q * q) * (0.00635363 - 0.00005863 * T));
        return 1000.0 * lx + HydrogenDilute(T) + lk;
    };
    auto high = [&](double T, double n, double p) {
        double lr = 0.0;
        if (T > 77.0 && T < 108.35658) {
            const double q = 0.138 * (rho - 15.556 + 0.008229 * std::pow(T - 32.938, 1.5));
            lr = std::exp(-q * q) * (0.00635363 - 0.00005863 * T);
        }
        return (0.000070588 * T + 0.971516) * n + (p - n) / 0.75 * (r.a[17] - 0.25) + lr +
               (std::exp(2.1 * std::pow(rho, 0.36)) - 1.0) * (1.066433014e-7 * T + 0.00003861103193) + 0.001584312604 * rho;
    };
    EXPECT_NEAR(Lambda(60.0, rho, r), low(60.0) / 1000.0, 1e-12);
    // 100 K sits on a table entry: normal 0.0695, para 0.0816.
    EXPECT_NEAR(Lambda(100.0, rho, r), high(100.0, 0.0695, 0.0816), 1e-12);
    // Halfway between 70 and 90 K (the 80 K entries 0.0568 and 0.0617): the mean of the two forms.
    EXPECT_NEAR(Lambda(80.0, rho, r), 0.5 * low(80.0) / 1000.0 + 0.5 * high(80.0, 0.0568, 0.0617), 1e-12);
    // At 85 K the low form takes its simple excess, the tables their midpoints, weighed 1/4 : 3/4.
    EXPECT_NEAR(Lambda(85.0, rho, r), 0.25 * low(85.0) / 1000.0 + 0.75 * high(85.0, 0.06, 0.06655), 1e-12);
    for (const double T : {70.0, 90.0}) EXPECT_NEAR(Lambda(T - 1e-9, rho, r), Lambda(T + 1e-9, rho, r), 1e-9) << T;
    // Above 410 K the tables extend linearly: 0.238 + 0.0045 (T - 410)/10 and 0.237 + 0.004 (T - 410)/10;
    // the para fraction weighs their difference.
    r.a[17] = 1.0;
    EXPECT_NEAR(Lambda(450.0, rho, r), high(450.0, 0.238 + 0.0045 * 4.0, 0.237 + 0.004 * 4.0), 1e-12);
}

// Heavy water: dilute and residual sums in reduced T and rho, then C1..C11.
TEST(FluidSpecificTransport, HeavyWaterConductivity)
{
    ThermalConductivityRecord r = ConductivityFor(nullptr, "D2O");
    r.TredResidual = 643.847;
    r.DredResidual = 17.8754;
    r.lambdaRedResidual = 0.742128;
    r.nDiluteNumerator = 2;
    r.nResidualNumerator = 2;
    const double rows[4][2] = {{1.0, 0.0}, {0.5, 1.0}, {0.4, 1.0}, {-0.1, 2.0}};
    for (int k = 0; k < 4; ++k) {
        r.a[k] = rows[k][0];
        r.t[k] = rows[k][1];
    }
    const double C[12] = {0.0, -2.0, 0.2, 0.1, 0.5, -1.5, -0.2, -4.0, 0.1, -10.0, 1.2, 0.05};
    for (int k = 1; k <= 11; ++k) r.a[3 + k] = C[k];
    for (const double T : {500.0, 700.0}) {
        const double rho = 30.0;
        const double Tr = T / 643.847, rhor = rho / 17.8754, d = Tr / (std::fabs(Tr - 1.1) + 1.1);
        const double l0 = 1.0 + 0.5 * Tr;
        const double lr = 0.4 * rhor - 0.1 * rhor * rhor + C[2] * (1.0 - std::exp(C[1] * rhor));
        const double B = std::exp(C[5] * Tr + C[6] * Tr * Tr);
        const double l = std::exp(C[7] * (rhor - 1.0) * (rhor - 1.0)) + C[8] * std::exp(C[9] * (rhor - C[10]) * (rhor - C[10]));
        const double l3 = C[3] * B * l *
                          (1.0 + l * l * (3.5 * l / (std::exp(100.0 * (d - 1.0) + 15.0) + 1.0) +
                                          C[4] * std::pow(B, 4) / (std::exp(60.0 * (d - 1.0) + 20.0) + 1.0)));
        const double l4 = C[11] * std::pow(B, 1.2) * (1.0 - std::exp(-std::pow(rhor / 2.5, 10)));
        const double expected = (l0 + lr + l3 + l4) * 0.742128;
        EXPECT_NEAR(Lambda(T, rho, r), expected, 1e-12 * expected) << T;
    }
}
