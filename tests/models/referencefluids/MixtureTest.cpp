#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "models/referencefluids/BasicEOS.h"
#include "models/referencefluids/CatalogueFluidTestSupport.h"
#include "models/referencefluids/MixHMX.h"
#include "models/referencefluids/Mixture.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/MixtureTestSupport.h"

namespace {

using catalogtest::kAmmonia;
using catalogtest::kWater;
using catalogtest::kNitrogen;
using catalogtest::kMethane;
using catalogtest::kEthane;
using catalogtest::kArgon;

using mixtest::Built;
using mixtest::Make;

}  // namespace

TEST(Mixture, EmptyMixture)
{
    Mixture m;
    EXPECT_EQ(m.Initialize(), kMixtureEmpty);
    EXPECT_FALSE(m.setUp);
    EXPECT_EQ(m.GetGasConstant(nullptr), 8.314472);
}

TEST(Mixture, SameComponentTwiceIsOneComponent)
{
    Mixture m;
    EXPECT_TRUE(m.AddComponentFluid(kWater));
    EXPECT_TRUE(m.AddComponentFluid(kWater));
    EXPECT_EQ(m.componentCount, 1);
    EXPECT_FALSE(m.AddComponentFluid(1));
}

// A mixture of one fluid answers as the fluid itself.
TEST(Mixture, OneComponentEqualsTheComponent)
{
    Built b = Make({kAmmonia});
    auto& c = static_cast<PureFluid&>(*b.mixture->Component(1));
    const double x[2] = {0.0, 1.0};
    for (const auto& [T, rho] : {std::pair{300.0, 35.0}, std::pair{450.0, 0.5}, std::pair{420.0, 12.0}}) {
        double Pm, em, hm, sm, cvm, cpm, wm, jm, Pc, ec, hc, sc, cvc, cpc, wc, jc;
        b.mixture->ThermoProperties(T, rho, x, Pm, em, hm, sm, cvm, cpm, wm, jm);
        c.ThermoProperties(T, rho, x, Pc, ec, hc, sc, cvc, cpc, wc, jc);
        EXPECT_DOUBLE_EQ(Pm, Pc);
        EXPECT_DOUBLE_EQ(hm, hc);
        EXPECT_DOUBLE_EQ(sm, sc);
        EXPECT_DOUBLE_EQ(cpm, cpc);
        EXPECT_DOUBLE_EQ(wm, wc);
    }
}

// IAPWS G4-01 verification table 6: pressure, cv and speed of sound at
// given T, rho and ammonia fraction.
TEST(Mixture, AmmoniaWaterCheckTable)
{
    Built b = Make({kAmmonia, kWater});
    ASSERT_EQ(b.status, 0);
    struct Row {
        double xa, T, rho, P, cv, w;
    };
    const Row rows[] = {
        {0.1, 600, 35, 32.1221333, 53.3159544, 883.925596}, {0.1, 600, 4, 12.7721090, 52.7644553, 471.762394},
        {0.5, 500, 32, 21.3208159, 58.0077346, 830.295833}, {0.5, 500, 1, 3.6423080, 36.8228098, 510.258362},
        {0.9, 400, 30, 22.2830797, 51.8072415, 895.748711}, {0.9, 400, 0.5, 1.5499708, 32.9703870, 478.608147},
    };
    for (const Row& r : rows) {
        const double x[3] = {0.0, r.xa, 1.0 - r.xa};
        Fluid::AllProperties p;
        b.mixture->AllThermoProperties(r.T, r.rho, x, p);
        EXPECT_NEAR(p.P / 1000.0, r.P, 0.5e-7) << r.xa << " " << r.T;
        EXPECT_NEAR(p.Cv, r.cv, 0.5e-7) << r.xa << " " << r.T;
        EXPECT_NEAR(p.w, r.w, 0.5e-6) << r.xa << " " << r.T;
    }
}

TEST(Mixture, AmmoniaWaterFreezingLimit)
{
    for (const auto& order : {std::pair{kAmmonia, kWater}, std::pair{kWater, kAmmonia}}) {
        Built b = Make({order.first, order.second});
        const int k = b.mixture->ammoniaWaterIndex;
        for (const auto& [a, Tmin] : {std::pair{0.0, 273.16}, std::pair{0.5, 193.549}, std::pair{1.0, 195.495}}) {
            double x[3] = {0.0, 1.0 - a, 1.0 - a};
            x[k] = a;
            double T0, T1, D, P;
            b.mixture->GetLimits("EOS", x, T0, T1, D, P);
            EXPECT_NEAR(T0, Tmin, 1e-9) << a;
            EXPECT_GT(T1, 600.0);
        }
    }
}

TEST(Mixture, LimitsOfOneComponent)
{
    Built b = Make({kNitrogen});
    const double x[2] = {0.0, 1.0};
    double T0, T1, D, P, e0, e1, eD, eP;
    b.mixture->GetLimits("EOS", x, T0, T1, D, P);
    static_cast<PureFluid*>(b.mixture->Component(1))->GetEquationLimits(0, e0, e1, eD, eP);
    EXPECT_NEAR(T0, e0 - 5.0, 1e-9);
    EXPECT_NEAR(T1, e1, 1e-9);
    EXPECT_NEAR(D, eD, 1e-9);
    EXPECT_EQ(P, eP);
}

TEST(Mixture, CheckLimitsCodes)
{
    Built b = Make({kMethane, kEthane});
    const double x[3] = {0.0, 0.5, 0.5};
    double T0, T1, D, P;
    b.mixture->GetLimits("EOS", x, T0, T1, D, P);
    int ierr = 0;
    b.mixture->CheckLimits("EOS", 1.2 * T1, 1.0, 1.000001 * P, x, T0, T1, D, P, ierr, nullptr);
    EXPECT_EQ(ierr, -5);
    const double short_[3] = {0.0, 0.45, 0.45};
    b.mixture->CheckLimits("EOS", 300.0, 1.0, 100.0, short_, T0, T1, D, P, ierr, nullptr);
    EXPECT_GE(ierr, 8);
    // Below Tmin alone nothing is flagged (no pressure: no melting bound).
    b.mixture->CheckLimits("EOS", T0 - 10.0, 1.0, 0.0, x, T0, T1, D, P, ierr, nullptr);
    EXPECT_EQ(ierr, 0);
    b.mixture->CheckLimits("EOS", 300.0, 2.0 * D, 100.0, x, T0, T1, D, P, ierr, nullptr);
    EXPECT_EQ(ierr, 2);
}

TEST(Mixture, TransportIsNotAttached)
{
    double eta = 1, lambda = 1;
    int ierr = -1;
    const double x[3] = {0.0, 0.5, 0.5};
    Make({kAmmonia, kWater}).mixture->TransportProperties(300, 40, x, eta, lambda, ierr, nullptr);
    EXPECT_EQ(ierr, 50);
    EXPECT_EQ(eta, 0.0);
    EXPECT_EQ(lambda, 0.0);
    Make({kWater, kAmmonia}).mixture->TransportProperties(300, 40, x, eta, lambda, ierr, nullptr);
    EXPECT_EQ(ierr, 0);
}

// The mixture's ln phi_i at (T, P) weight to its own ln phi; the
// standard-state array gives each component alone.
TEST(Mixture, FugacityCoefficientsAtTP)
{
    Built b = Make({kAmmonia, kWater});
    const double x0[2] = {0.4, 0.6};
    const double x1[3] = {0.0, 0.4, 0.6};
    for (const auto& [liquid, T, P] : {std::tuple{true, 350.0, 1000.0}, std::tuple{false, 450.0, 100.0}}) {
        const double* lnphi = b.mixture->LnFugCoefAtTP(liquid, T, P, x0);
        const double l1 = lnphi[0], l2 = lnphi[1];
        double rho = 0.0;
        int ierr = 0;
        b.mixture->DensityFromTP(T, P, x1, liquid ? -1 : -2, 0, rho, ierr);
        ASSERT_EQ(ierr, 0);
        double tau, delta, Tr, rr;
        b.mixture->GetReducingValues(x1, Tr, rr);
        tau = Tr / T;
        delta = rho / rr;
        const double ar = b.mixture->ResidualPhi(0, 0, tau, delta, x1);
        const double Z = 1.0 + b.mixture->ResidualPhi(0, 1, tau, delta, x1);
        // The fugacities differentiate in composition with steps of 1e-4.
        EXPECT_NEAR(0.4 * l1 + 0.6 * l2, ar + Z - 1.0 - std::log(Z), 1e-6) << liquid;

        const double* standard = b.mixture->LnFugCoefArrayAtTP(x0, T, P, liquid);
        for (int i = 1; i <= 2; ++i) {
            auto& c = static_cast<PureFluid&>(*b.mixture->Component(i));
            const double own = c.LnFugCoefArrayAtTP(nullptr, T, P, liquid)[0];
            EXPECT_EQ(standard[i - 1], own) << i;
        }
    }
}

// The fugacities' closed form is d(n alpha_r)/dn_i at constant T and V: a
// central difference of n alpha_r over added moles of i agrees, for the
// ammonia-water form (TR1, with its non-integer exponents), the LJ1 forms of
// methane-ethane and n-butane-nitrogen (a reducing exponent 1.19) and the
// estimated pair of nitrogen-argon; ln phi at (T, P) then weights to
// alpha_r + Z - 1 - ln Z exactly.
TEST(Mixture, FugacitiesAreTheAmountDerivativeOfTheResidualEnergy)
{
    struct Case {
        int a, b;
        double xa, T, rho;
    };
    const Case cases[] = {{kAmmonia, kWater, 0.3, 400.0, 40.0}, {kAmmonia, kWater, 0.9, 450.0, 0.5},
                          {kMethane, kEthane, 0.4, 250.0, 12.0}, {106978, kNitrogen, 0.7, 300.0, 8.0},
                          {kNitrogen, kArgon, 0.5, 150.0, 20.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "-" + std::to_string(c.b) + " at " + std::to_string(c.xa));
        Built b = Make({c.a, c.b});
        Mixture& m = *b.mixture;
        const double x[3] = {0.0, c.xa, 1.0 - c.xa};
        double f[3] = {};
        m.Fugacities(c.T, c.rho, x, f);
        const double rhoRT = c.rho * m.gasConstant * c.T;
        // n alpha_r with dn moles of component i added to one mole at fixed V.
        auto nAr = [&](int i, double dn) {
            double y[3] = {0.0, x[1] / (1.0 + dn), x[2] / (1.0 + dn)};
            y[i] += dn / (1.0 + dn);
            double Tr = 0.0, rr = 0.0;
            m.GetReducingValues(y, Tr, rr);
            return (1.0 + dn) * m.ResidualPhi(0, 0, Tr / c.T, c.rho * (1.0 + dn) / rr, y);
        };
        // Central differences at h and h/2, extrapolated (error h^4).
        auto central = [&](int i, double h) { return (nAr(i, h) - nAr(i, -h)) / (2.0 * h); };
        constexpr double h = 1e-4;
        for (int i = 1; i <= 2; ++i) {
            const double extrapolated = (4.0 * central(i, h / 2.0) - central(i, h)) / 3.0;
            EXPECT_NEAR(std::log(f[i] / (x[i] * rhoRT)), extrapolated, 1e-9) << i;
        }
    }
    Built b = Make({kAmmonia, kWater});
    const double x0[2] = {0.4, 0.6}, x1[3] = {0.0, 0.4, 0.6};
    const double* lnphi = b.mixture->LnFugCoefAtTP(true, 350.0, 1000.0, x0);
    const double l1 = lnphi[0], l2 = lnphi[1];
    double rho = 0.0, Tr = 0.0, rr = 0.0;
    int ierr = 0;
    b.mixture->DensityFromTP(350.0, 1000.0, x1, -1, 0, rho, ierr);
    b.mixture->GetReducingValues(x1, Tr, rr);
    const double ar = b.mixture->ResidualPhi(0, 0, Tr / 350.0, rho / rr, x1);
    const double Z = 1000.0 / (rho * b.mixture->gasConstant * 350.0);
    EXPECT_NEAR(0.4 * l1 + 0.6 * l2, ar + Z - 1.0 - std::log(Z), 1e-11);
}

// At a pure end the present component's ln phi is its own equation's, with
// the mixture's gas constant, and the absent one's is its infinite-dilution
// limit, which a trace approaches.
TEST(Mixture, LnPhiAtThePureEnds)
{
    Built b = Make({kAmmonia, kWater});
    Mixture& m = *b.mixture;
    for (const auto& [k, liquid, T, P] : {std::tuple{1, true, 283.892, 630.96}, std::tuple{2, true, 400.0, 1000.0},
                                          std::tuple{1, false, 400.0, 100.0}, std::tuple{2, false, 500.0, 100.0}}) {
        SCOPED_TRACE(std::to_string(k) + " " + std::to_string(T));
        double pure[2] = {0.0, 0.0};
        pure[k - 1] = 1.0;
        const std::vector<double> atEnd(m.LnFugCoefAtTP(liquid, T, P, pure), m.LnFugCoefAtTP(liquid, T, P, pure) + 2);
        // The component alone, its residual Gibbs energy at the density the
        // mixture's gas constant gives.
        auto& c = static_cast<PureFluid&>(*m.Component(k));
        const double one[2] = {0.0, 1.0};
        double rho = 0.0, Tr = 0.0, rr = 0.0;
        int ierr = 0;
        double x1[3] = {0.0, 0.0, 0.0};
        x1[k] = 1.0;
        m.DensityFromTP(T, P, x1, liquid ? -1 : -2, 0, rho, ierr);
        ASSERT_EQ(ierr, 0);
        c.GetReducingValues(one, Tr, rr);
        const double tau = Tr / T, delta = rho / rr;
        const double ar = c.ResidualPhi(0, 0, tau, delta, one), Z = 1.0 + c.ResidualPhi(0, 1, tau, delta, one);
        EXPECT_NEAR(atEnd[k - 1], ar + Z - 1.0 - std::log(Z), 1e-10);
        for (double trace : {1e-6, 1e-9, 1e-12}) {
            double near[2] = {pure[0], pure[1]};
            near[k - 1] = 1.0 - trace;
            near[2 - k] = trace;
            const double* l = m.LnFugCoefAtTP(liquid, T, P, near);
            EXPECT_NEAR(l[k - 1], atEnd[k - 1], 10.0 * trace) << trace;
            EXPECT_NEAR(l[2 - k], atEnd[2 - k], 300.0 * std::sqrt(trace)) << trace;
        }
    }
}

// IAPWS G4-01 tables 7 and 8 (bubble and dew points), as a cross-check:
// about one unit in the last printed digit.
TEST(Mixture, AmmoniaWaterSaturation)
{
    Built b = Make({kAmmonia, kWater});
    struct Row {
        int kind;
        double x, T, P, y, rhol, rhov;
    };
    const Row rows[] = {
        {1, 0.2, 300, 0.040710, 0.9360, 51.941, 0.01640},   {1, 0.4, 400, 2.5545, 0.9363, 43.318, 0.8608},
        {1, 0.6, 500, 16.698, 0.7844, 25.459, 8.86},         {2, 0.2, 300, 0.00437062, 0.010672, 55.16434, 0.00175506},
        {2, 0.4, 400, 0.394694, 0.051541, 50.83187, 0.122658}, {2, 0.6, 500, 6.52607, 0.22135, 39.93714, 2.00730},
    };
    for (const Row& r : rows) {
        const double x[3] = {0.0, r.x, 1.0 - r.x};
        double P = 0, rhol = 0, rhov = 0, xl[3] = {}, xv[3] = {};
        int ierr = -1;
        b.mixture->SaturationAtT(r.T, x, r.kind, P, rhol, rhov, xl, xv, ierr);
        ASSERT_EQ(ierr, 0) << r.kind << " " << r.T;
        const double other = r.kind == 1 ? xv[1] : xl[1];
        EXPECT_NEAR(P / 1000.0, r.P, 2e-4 * r.P) << r.kind << " " << r.T;
        EXPECT_NEAR(other, r.y, 2e-4) << r.kind << " " << r.T;
        EXPECT_NEAR(rhol, r.rhol, 2e-4 * r.rhol) << r.kind << " " << r.T;
        EXPECT_NEAR(rhov, r.rhov, 2e-3 * r.rhov) << r.kind << " " << r.T;
    }
}

// Above the critical line of the mixture no bubble point exists.
TEST(Mixture, AmmoniaWaterNoBubblePointAboveCriticalLine)
{
    Built b = Make({kAmmonia, kWater});
    const double x[3] = {0.0, 0.9, 0.1};
    double Tc, Pc, rhoc;
    int e = 0;
    b.mixture->GetCriticalPoint(x, Tc, Pc, rhoc, e, nullptr);
    ASSERT_EQ(e, 0);
    double P = 0, rhol = 0, rhov = 0, xl[3] = {}, xv[3] = {};
    int ierr = 0;
    b.mixture->SaturationAtT(Tc + 20.0, x, 1, P, rhol, rhov, xl, xv, ierr);
    EXPECT_GT(ierr, 0);
}
