/*
 * Checks the steam-table property classes, in which water follows the 1997 or 1995 formulation and
 * the other compounds follow Peng-Robinson or simple fugacity rules. Each test builds a package by
 * name, adds compounds, sets a state and then reads results by class name; a result belongs to the
 * last state set. Expected values are rebuilt from the water functions or from finite differences,
 * or read from further packages, because one package holds only one composition at a time. The
 * later tests cover compound-list changes, creation by name and the built-in package texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "models/OtherEosTestSupport.h"
#include "models/steam/KYRSteam97Alpha.h"
#include "models/steam/KYRSteam97LnFugCoef.h"
#include "models/steam/KYRSteam97Thermal.h"
#include "models/water/IAPWSIF97.h"
#include "models/water/WaterPropertyBridge.h"
#include "properties/framework/CObjectFactory.h"

namespace {

using eostest::NamedPackage;

// Rebuilds water's Z as P M / (T rho R) from the 1997 density. P is in kPa, but the region lookup
// takes MPa, hence the division by 1000: 101.325 kPa is looked up as 0.101325.
double IF97Z(int phase, double T, double P)
{
    WaterPropertyRecord rec;
    const double rho = IF97DensityAtTP(phase, T, P, rec, IF97Region(T, P / 1000.0, rec));
    return P * 18.015 / (T * rho * kGasConstant);
}

// Z factor: water's term from the steam tables (97 at its partial pressure
// in a vapour, 95 at the total pressure), everything else Peng-Robinson.
TEST(SteamModelCore, ZFactorTakesWatersTermFromTheSteamTables)
{
    NamedPackage s97("Steam97");
    ASSERT_TRUE(s97.ok) << s97.message;
    ASSERT_TRUE(s97.Add({"Water"}));
    s97.SetState(400.0, 101.325, {1.0}, 0);
    EXPECT_NEAR(s97.Scalar("KYRSteam97ZFactor"), IF97Z(0, 400.0, 101.325), 1e-12);

    NamedPackage a("Steam97"), b("Steam95");
    ASSERT_TRUE(a.Add({"Water", "Nitrogen"}));
    ASSERT_TRUE(b.Add({"Water", "Nitrogen"}));
    const double T = 450.0, P = 500.0;
    a.SetState(T, P, {0.1, 0.9}, 0);
    b.SetState(T, P, {0.1, 0.9}, 0);
    const std::vector<double> zi = a.Vector("KYRSteam97ZFactor");
    // Water's share is evaluated at its partial pressure, 0.1 x 500 = 50 kPa, and then weighted
    // with 0.1. The nitrogen value is read back from the class, so this line tests water's term
    // and the mixing, not nitrogen's own Z.
    EXPECT_NEAR(a.Scalar("KYRSteam97ZFactor"), 0.1 * IF97Z(0, T, 0.1 * P) + 0.9 * zi[1], 1e-12);
    WaterPropertyRecord rec;
    // The 1995 class takes the density at the full 500 kPa, where the 1997 class used 50 kPa.
    const double rho95 = WaterDensityAtTP(rec, T, P, 0);
    const std::vector<double> zi95 = b.Vector("KYRSteam95ZFactor");
    EXPECT_NEAR(b.Scalar("KYRSteam95ZFactor"), 0.1 * P * 18.015 / (T * rho95 * kGasConstant) + 0.9 * zi95[1], 1e-12);
    // Volume from Z.
    EXPECT_NEAR(a.Scalar("KYRSteam97Volume"), a.Scalar("KYRSteam97ZFactor") * kGasConstant * T / P, 1e-12);
}

TEST(SteamModelCore, AddingWaterSetsSteamTableCriticalPointInSteam97Only)
{
    for (const char* name : {"Steam97", "Steam95"}) {
        SCOPED_TRACE(name);
        NamedPackage p(name);
        ASSERT_TRUE(p.Add({"Methane"}));
        // Methane's parameters are kept from before water is added, since the change to water's
        // critical point at slot 1 must leave slot 0 as it was.
        const double ac = p.Row("PengRobinson_ac", 0), b = p.Row("PengRobinson_b", 0);
        // A plain Peng-Robinson package supplies the critical temperature the database holds for
        // water, which Steam95 has to leave in place.
        const double tcDb = [] {
            NamedPackage q("Peng-Robinson");
            q.Add({"Water"});
            return q.Row("CriticalTemperature", 0);
        }();
        ASSERT_TRUE(p.Add({"Water"}));
        EXPECT_EQ(p.Row("PengRobinson_ac", 0), ac);
        EXPECT_EQ(p.Row("PengRobinson_b", 0), b);
        if (std::string(name) == "Steam97") {
            EXPECT_EQ(p.Row("CriticalTemperature", 1), 647.096);
            EXPECT_EQ(p.Row("CriticalPressure", 1), 22064.0);
        } else {
            EXPECT_EQ(p.Row("CriticalTemperature", 1), tcDb);
        }
    }
}

// sqrt(alpha): the m of the acentric factor at 0.5 is the four-term form;
// hydrogen keeps the cubic Mathias-Copeman form above Tc, water switches to
// the exponential one.
TEST(SteamModelCore, AlphaFormsByCompound)
{
    NamedPackage p("Steam97");
    ASSERT_TRUE(p.Add({"Hydrogen", "Water", "n-Decane"}));
    p.SetRow("AcentricFactor", 2, 0.5);
    // The factor is worked out when a compound is added, so after the acentric factor is
    // overwritten the notice for slot 2 is sent again. At 0.5 the form gives 0.3796 + 0.7425 -
    // 0.0411 + 0.00208 = 1.08308.
    p.Package().GetPropertyByName("KYRSteam97Alpha")->OnCompoundAdded(2);
    EXPECT_NEAR(p.Row("PengRobinson_fw", 2), 0.3796 + 1.485 * 0.5 - 0.1644 * 0.25 + 0.01667 * 0.125, 1e-15);

    // The three coefficients are the compound's own, and `exponential` tells which of the two
    // forms is expected at this temperature.
    struct Case {
        double T;
        int compound;
        double c1, c2, c3;
        bool exponential;
    } cases[] = {
        {100.0, 0, 0.323053, 0.05634043, 0.003559761, false},   // hydrogen far above Tc
        {700.0, 1, 0.8893939, -0.1574192, 0.1101459, true},     // water above 647.096 K
        {500.0, 1, 0.8893939, -0.1574192, 0.1101459, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.T);
        p.SetState(c.T, 1000.0, {0.2, 0.5, 0.3}, 0);
        const double Tc = p.Row("CriticalTemperature", c.compound);
        const double Tr = c.T / Tc;
        double expected;
        if (c.exponential) {
            // The two forms meet at Tc: at Tr = 1 both give 1 and both have the slope -c1/2 in Tr.
            // This choice of q, 1.4447 for water, belongs to that form, so changing c1 moves both
            // forms together.
            const double q = 1.0 + c.c1 / 2.0;
            expected = std::exp((1.0 - std::pow(Tr, -q)) * (-c.c1 / 2.0) / q);
        } else {
            const double v = 1.0 - std::sqrt(Tr);
            expected = 1.0 + c.c1 * v + c.c2 * v * v + c.c3 * v * v * v;
        }
        EXPECT_NEAR(p.Vector("KYRSteam97Alpha")[c.compound], expected, 1e-13);
        // Analytic derivatives against central differences.
        TOVProperty* alpha = p.Property("KYRSteam97Alpha");
        // Both analytic derivatives are read before `at` is used, because `at` changes the package
        // temperature.
        const double d1 = alpha->CalculateVectorDT()[c.compound];
        const double d2 = alpha->CalculateVectorDT2()[c.compound];
        auto at = [&](double T) {
            p.Package().SetTemperature(T);
            return alpha->CalculateVector()[c.compound];
        };
        const double h = 1e-3;
        // The middle point comes last, which leaves the package back at the temperature of the
        // case.
        const double up = at(c.T + h), dn = at(c.T - h), mid = at(c.T);
        EXPECT_NEAR(d1, (up - dn) / (2 * h), 1e-8);
        // The tolerance is wider than for the first derivative because the rounding error of the
        // values is divided by h squared, 1e-6.
        EXPECT_NEAR(d2, (up - 2 * mid + dn) / (h * h), 1e-5);
    }
}

// The fugacity branches of the decantation model.
TEST(SteamFugacity, BranchesOfTheDecantationModel)
{
    WaterPropertyRecord rec;
    {
        NamedPackage p("Steam97");
        ASSERT_TRUE(p.Add({"Nitrogen", "Methane"}));
        for (int phase : {0, 1}) {
            p.SetState(300.0, 2000.0, {0.5, 0.5}, phase);
            const std::vector<double> lnPsat = p.Vector("TovLnAntoine5VapourPressure");
            const std::vector<double> phi = p.Vector("KYRSteam97LnFugCoef");
            // Without water the liquid is Raoult's and the vapour ideal.
            for (int i = 0; i < 2; ++i)
                EXPECT_NEAR(phi[i], phase == 0 ? 0.0 : lnPsat[i] - std::log(2000.0), 1e-12) << phase;
        }
    }
    {
        NamedPackage p("Steam97");
        ASSERT_TRUE(p.Add({"Water"}));
        p.SetState(350.0, 101.325, {1.0}, 0);
        EXPECT_EQ(p.Vector("KYRSteam97LnFugCoef")[0], 0.0);
        p.SetState(350.0, 101.325, {1.0}, 1);
        // Pure liquid water is the ratio of vapour pressure to pressure alone, with no Poynting
        // term.
        EXPECT_NEAR(p.Vector("KYRSteam97LnFugCoef")[0], std::log(IF97VapourPressure(350.0, rec) / 101.325), 1e-12);
    }
    NamedPackage p("Steam97");
    ASSERT_TRUE(p.Add({"Water", "Nitrogen", "Carbon Dioxide", "Propane", "Methane"}));
    // x_w = 0.95 with Psat > x_w P: water's solubility limit applies.
    {
        const double T = 400.0, P = 200.0;
        const double Psat = IF97VapourPressure(T, rec);
        // The solubility branch depends on this inequality, so the test stops here if the chosen T
        // and P no longer meet it.
        ASSERT_GT(Psat, 0.95 * P);
        p.SetState(T, P, {0.95, 0.02, 0.01, 0.01, 0.01}, 1);
        // The bracket is the logarithm of a limiting mole fraction: 5.7208 - 9.6433 = -3.9225, or
        // about 0.0198. Subtracting it raises ln phi by 3.92 over the plain vapour-pressure ratio.
        // At 0.9995 water, checked next, the term is gone.
        EXPECT_NEAR(p.Vector("KYRSteam97LnFugCoef")[0], std::log(Psat) - (5.7208 - 3857.3 / T) - std::log(P), 1e-12);
        p.SetState(T, P, {0.9995, 0.0002, 0.0001, 0.0001, 0.0001}, 1);
        EXPECT_NEAR(p.Vector("KYRSteam97LnFugCoef")[0], std::log(Psat) - std::log(P), 1e-12);
    }
    // Henry's law in a water-rich liquid: N2 above its limit is insoluble,
    // CO2 keeps its own equation at any temperature.
    {
        p.SetState(640.0, 30000.0, {0.96, 0.01, 0.01, 0.01, 0.01}, 1);
        // The fixed value is ln(1e12), and ln P is not subtracted from it. Carbon dioxide in the
        // next check does subtract ln P: 1.987 - 13.790 + 33.438 - 10.309 = 11.327.
        EXPECT_NEAR(p.Vector("KYRSteam97LnFugCoef")[1], 27.6310211, 1e-12);
        p.SetState(700.0, 30000.0, {0.96, 0.01, 0.01, 0.01, 0.01}, 1);
        EXPECT_NEAR(p.Vector("KYRSteam97LnFugCoef")[2],
                    973807.0 / (700.0 * 700.0) - 9653.02 / 700.0 + 33.4384 - std::log(30000.0), 1e-12);
        // The water-rich test comes before the vapour test.
        p.SetState(400.0, 200.0, {0.95, 0.02, 0.01, 0.01, 0.01}, 0);
        const double T = 400.0;
        // The liquid density is used although the state asks for phase 0, because the water-rich
        // rule has taken over. Dividing by 18.015 turns kg/m3 into kmol/m3, the unit of the number
        // subtracted from it below.
        const double rho1 = IF97DensityAtTP(1, T, 200.0, rec, IF97Region(T, 0.2, rec)) / 18.015;
        const double lnf1 = std::log(IF97WaterFugacity(T, IF97VapourPressure(T, rec), rec));
        const double henry =
            lnf1 + (1136.5 + 92.68 * (rho1 - 17.8739939) - 0.01848 * T * std::exp((273.15 - T) / 50.0) * rho1) / T -
            std::log(200.0);
        EXPECT_NEAR(p.Vector("KYRSteam97LnFugCoef")[1], henry, 1e-12);
    }
    // A hydrocarbon liquid: propane (Tc above 298.15 K) by Raoult, methane
    // by Grayson-Streed with its own set.
    {
        const double T = 250.0, P = 3000.0;
        // Water at 0.001 keeps this mixture away from the water-rich rules, so each hydrocarbon is
        // judged by its own critical temperature.
        p.SetState(T, P, {0.001, 0.01, 0.01, 0.579, 0.4}, 1);
        const std::vector<double> lnPsat = p.Vector("TovLnAntoine5VapourPressure");
        const std::vector<double> phi = p.Vector("KYRSteam97LnFugCoef");
        EXPECT_NEAR(phi[3], lnPsat[3] - std::log(P), 1e-12);
        const double Tr = T / p.Row("CriticalTemperature", 4), Pr = P / p.Row("CriticalPressure", 4);
        const double log10Nu = 1.36822 - 1.54831 / Tr + 0.02889 * Tr * Tr - 0.01076 * Tr * Tr * Tr +
                               (0.10486 - 0.02529 * Tr) * Pr - std::log10(Pr);
        // The correlation gives a base-10 logarithm, and the factor 2.302585093 turns it into the
        // natural one the class returns.
        EXPECT_NEAR(phi[4], 2.302585093 * log10Nu, 1e-9);
    }
}

TEST(SteamFugacity, LnFugAndStandardStateAreConsistent)
{
    NamedPackage p("Steam97");
    ASSERT_TRUE(p.Add({"Water", "Nitrogen", "n-Decane"}));
    const std::vector<double> x = {0.3, 0.3, 0.4};
    p.SetState(350.0, 500.0, x, 1);
    const std::vector<double> phi = p.Vector("KYRSteam97LnFugCoef");
    const std::vector<double> lnf = p.Vector("KYRSteam97LnFug");
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lnf[i], std::log(x[i]) + phi[i] + std::log(500.0), 1e-12);
    const std::vector<double> f0 = p.Vector("KYRSteam97LnStdStateFug");
    for (int i = 0; i < 3; ++i) {
        std::vector<double> unit(3, 0.0);
        unit[i] = 1.0;
        // A package of its own for each pure compound leaves p untouched, so the check after the
        // loop sees only what the standard-state class did to p's composition. All three compounds
        // are added each time to keep the slots the same.
        NamedPackage q("Steam97");
        q.Add({"Water", "Nitrogen", "n-Decane"});
        q.SetState(350.0, 500.0, unit, 1);
        EXPECT_NEAR(f0[i], q.Vector("KYRSteam97LnFug")[i], 1e-12) << i;
    }
    // The composition is put back.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Package().GetComposition()[i], x[i]);
    // The activity coefficient is 1 for each compound even in this liquid mixture.
    for (double a : p.Vector("KYRSteam97LnActCoef")) EXPECT_EQ(a, 0.0);
}

// A branch value of 200 leaves the class as 150 - 145 x 5/200.
TEST(SteamFugacity, ClampHoldsRunawayValues)
{
    NamedPackage p("Steam97");
    ASSERT_TRUE(p.Add({"n-Decane", "Methane"}));
    p.SetState(400.0, 100.0, {0.5, 0.5}, 1);
    // This first state serves only to read ln Psat at 400 K. The pressure is then set to exp(ln
    // Psat - 200), so that Raoult's ln Psat - ln P comes to exactly the 200 the clamp has to bend.
    const double lnPsat = p.Vector("TovLnAntoine5VapourPressure")[0];
    p.SetState(400.0, std::exp(lnPsat - 200.0), {0.5, 0.5}, 1);
    EXPECT_NEAR(p.Vector("KYRSteam97LnFugCoef")[0], 146.375, 1e-9);
}

// The named results are filled as a side effect of CalculateScalar, so it has to run before
// GetExtraResult(k) is read.
double ThermalResult(NamedPackage& p, const char* cls, int k)
{
    TOVProperty* t = p.Property(cls);
    t->CalculateScalar();
    return t->GetExtraResult(k);
}

TEST(SteamThermal, PureWaterMixingAndRange)
{
    WaterPropertyRecord rec;
    NamedPackage w("Steam97");
    ASSERT_TRUE(w.Add({"Water"}));
    // On this basis the class returns the steam-table enthalpy less 287868.6 and the entropy less
    // 208.6523, so the basis has to be set before either is read.
    w.Package().SetEnthalpyBasis(1);
    w.SetState(300.0, 101.325, {1.0}, 1);
    const int region = IF97Region(300.0, 0.101325, rec);
    EXPECT_NEAR(w.Scalar("KYRSteam97Enthalpy"), IF97EnthalpyAtTP(1, 300.0, 101.325, rec, region) - 287868.6, 1e-9);
    EXPECT_NEAR(w.Scalar("KYRSteam97Entropy"), IF97EntropyAtTP(1, 300.0, 101.325, rec, region) - 208.6523, 1e-9);
    // Out of range: -12321 and the named results keep their last values.
    const double before = ThermalResult(w, "KYRSteam97Thermal", 0);
    // 2300 K lies above the 1997 formulation's upper limit of 2273.15 K.
    w.SetState(2300.0, 101.325, {1.0}, 0);
    EXPECT_EQ(w.Property("KYRSteam97Thermal")->CalculateScalar(), -12321.0);
    EXPECT_EQ(w.Property("KYRSteam97Thermal")->GetExtraResult(0), before);

    // An equimolar binary: the mixture entropy is the average plus R ln 2.
    NamedPackage m("Steam97"), a("Steam97"), b("Steam97");
    ASSERT_TRUE(m.Add({"Nitrogen", "Methane"}));
    // The pure end points are packages with both compounds and a fraction of 0 for one, so the
    // absent compound must add nothing, not even through x ln x at zero.
    ASSERT_TRUE(a.Add({"Nitrogen", "Methane"}));
    ASSERT_TRUE(b.Add({"Nitrogen", "Methane"}));
    m.SetState(300.0, 1000.0, {0.5, 0.5}, 0);
    a.SetState(300.0, 1000.0, {1.0, 0.0}, 0);
    b.SetState(300.0, 1000.0, {0.0, 1.0}, 0);
    // The mixing term is -R (0.5 ln 0.5 + 0.5 ln 0.5) = R ln 2, about 5.76. The residual entropy
    // carries the same term, while the enthalpy below is a plain average.
    EXPECT_NEAR(m.Scalar("KYRSteam97Entropy"),
                0.5 * a.Scalar("KYRSteam97Entropy") + 0.5 * b.Scalar("KYRSteam97Entropy") + kGasConstant * std::log(2.0), 1e-9);
    EXPECT_NEAR(m.Scalar("KYRSteam97ResidualEntropy"),
                0.5 * a.Scalar("KYRSteam97ResidualEntropy") + 0.5 * b.Scalar("KYRSteam97ResidualEntropy") +
                    kGasConstant * std::log(2.0),
                1e-9);
    EXPECT_NEAR(m.Scalar("KYRSteam97Enthalpy"),
                0.5 * a.Scalar("KYRSteam97Enthalpy") + 0.5 * b.Scalar("KYRSteam97Enthalpy"), 1e-9);

    // 50 % water vapour: water's enthalpy is the steam-table value at 0.5 P.
    NamedPackage v("Steam97"), n2("Steam97");
    ASSERT_TRUE(v.Add({"Water", "Nitrogen"}));
    ASSERT_TRUE(n2.Add({"Water", "Nitrogen"}));
    v.SetState(450.0, 1000.0, {0.5, 0.5}, 0);
    n2.SetState(450.0, 1000.0, {0.0, 1.0}, 0);
    // Half of 1000 kPa is 500 kPa, which the region lookup takes as 0.5 MPa. Nitrogen's half comes
    // from a package at the full 1000 kPa.
    const double hw = IF97EnthalpyAtTP(0, 450.0, 500.0, rec, IF97Region(450.0, 0.5, rec));
    EXPECT_NEAR(v.Scalar("KYRSteam97Enthalpy"), 0.5 * hw + 0.5 * n2.Scalar("KYRSteam97Enthalpy"), 1e-8);
}

// Peng-Robinson residual Cp from the residual functions against a numerical
// temperature derivative of the residual enthalpy.
TEST(SteamThermal, ResidualCpIsTheTemperatureDerivative)
{
    NamedPackage p("Steam97");
    ASSERT_TRUE(p.Add({"Methane"}));
    const double P = 5000.0, T = 250.0, h = 1e-3;
    auto hr = [&](double t) {
        p.SetState(t, P, {1.0}, 0);
        return p.Scalar("KYRSteam97ResidualEnthalpy");
    };
    const double slope = (hr(T + h) - hr(T - h)) / (2 * h);
    // The lambda leaves the package a step away from T, so the state is set again before the
    // analytic value is read.
    p.SetState(T, P, {1.0}, 0);
    EXPECT_NEAR(p.Scalar("KYRSteam97ResidualCp"), slope, 1e-4 * std::fabs(slope) + 1e-6);
}

TEST(SteamDerivatives, AveragesAndSpeedOfSound)
{
    WaterPropertyRecord rec;
    // Without water: the pure Peng-Robinson averages.
    NamedPackage m("Steam97"), a("Steam97"), b("Steam97");
    for (NamedPackage* q : {&m, &a, &b}) ASSERT_TRUE(q->Add({"Nitrogen", "Methane"}));
    m.SetState(300.0, 3000.0, {0.4, 0.6}, 0);
    a.SetState(300.0, 3000.0, {1.0, 0.0}, 0);
    b.SetState(300.0, 3000.0, {0.0, 1.0}, 0);
    // Both quantities are averaged by mole fraction over the pure compounds, and are not derived
    // from the mixture's volume.
    for (const char* cls : {"KYRSteam97dPdVt", "KYRSteam97IsothermalCompressibility"})
        EXPECT_NEAR(m.Scalar(cls), 0.4 * a.Scalar(cls) + 0.6 * b.Scalar(cls), 1e-9 * std::fabs(m.Scalar(cls))) << cls;
    // The pure-compound expansivity and compressibility against finite
    // differences of the volume.
    const double T = 300.0, P = 3000.0;
    auto volume = [&](double t, double pr) {
        a.SetState(t, pr, {1.0, 0.0}, 0);
        return a.Scalar("KYRSteam97Volume");
    };
    const double V = volume(T, P);
    const double beta = (volume(T + 0.01, P) - volume(T - 0.01, P)) / 0.02 / V;
    const double kappa = -(volume(T, P + 0.1) - volume(T, P - 0.1)) / 0.2 / V;
    const double dPdV = 0.2 / (volume(T, P + 0.1) - volume(T, P - 0.1));
    // The finite differences above moved package `a` to neighbouring states, so it is put back at
    // T and P.
    a.SetState(T, P, {1.0, 0.0}, 0);
    // The class returns the derivative divided by V, in 1/K, as `beta` is, not the plain dV/dT its
    // name suggests. The same division by V applies to the compressibility.
    EXPECT_NEAR(a.Scalar("KYRSteam97dVdTp"), beta, 1e-6 * beta);
    EXPECT_NEAR(a.Scalar("KYRSteam97IsothermalCompressibility"), kappa, 1e-6 * kappa);
    EXPECT_NEAR(a.Scalar("KYRSteam97dPdVt"), dPdV, 1e-5 * std::fabs(dPdV));

    // Speed of sound: water's at 0.5 P in a 50 % water vapour; none without water.
    NamedPackage v("Steam97");
    ASSERT_TRUE(v.Add({"Water", "Nitrogen"}));
    v.SetState(450.0, 1000.0, {0.5, 0.5}, 0);
    // The mixture's value is that of water alone at its partial pressure of 500 kPa; nitrogen has
    // no part in it.
    EXPECT_NEAR(v.Scalar("KYRSteam97SpeedOfSound"),
                IF97SpeedOfSoundAtTP(450.0, 500.0, rec, IF97Region(450.0, 0.5, rec), 0), 1e-9);
    EXPECT_EQ(m.Scalar("KYRSteam97SpeedOfSound"), -12321.0);
}

// The water slot follows every compound-list change, and a lost water never
// reads a composition entry.
TEST(SteamModelCore, WaterSlotFollowsCompoundListChanges)
{
    NamedPackage p("Steam97");
    ASSERT_TRUE(p.Add({"Nitrogen", "Water"}));
    // WaterSlot belongs to the concrete class, so the property found by name is cast first.
    auto* thermal = dynamic_cast<KYRSteam97Thermal*>(p.Property("KYRSteam97Thermal"));
    ASSERT_NE(thermal, nullptr);
    EXPECT_EQ(thermal->WaterSlot(), 1);
    std::string message;
    ASSERT_EQ(p.container.DeleteCompound(message, 1), 0) << message;
    EXPECT_EQ(thermal->WaterSlot(), -12321);
    // The composition now has a single entry, so a slot still at 1 would read past its end. The
    // speed of sound has to report -12321, and the enthalpy has to stay finite with nitrogen
    // alone.
    p.SetState(450.0, 1000.0, {1.0}, 0);
    EXPECT_EQ(p.Scalar("KYRSteam97SpeedOfSound"), -12321.0);
    EXPECT_TRUE(std::isfinite(p.Scalar("KYRSteam97Enthalpy")));
}

TEST(SteamRegistration, EveryClassIsCreatedAndLowerCaseNamesResolve)
{
    const char* roles[] = {"ZFactor", "Volume", "LnFugCoef", "Thermal", "Entropy", "Enthalpy", "Cp",
                           "Cv", "LnActCoef", "dPdVt", "SpeedOfSound", "IsothermalCompressibility",
                           "Alpha", "LnFug", "LnStdStateFug", "dVdTp", "ResidualThermal", "ResidualEntropy",
                           "ResidualEnthalpy", "ResidualCp", "ResidualCv"};
    int created = 0;
    for (const char* family : {"KYRSteam97", "KYRSteam95"})
        for (const char* role : roles) {
            const std::string name = std::string(family) + role;
            CObjectFactory* f = CObjectFactoryRegistry::Instance().FindByName(name);
            ASSERT_NE(f, nullptr) << name;
            // The instance is created without a package and is owned here, so the unique_ptr
            // deletes it at the end of each pass.
            std::unique_ptr<TOVProperty> p(static_cast<TOVProperty*>(f->CreateInstance(nullptr)));
            ASSERT_NE(p, nullptr) << name;
            EXPECT_EQ(p->Name(), name);
            ++created;
        }
    // 21 roles in two families make 42; a role added to the list changes this number by two.
    EXPECT_EQ(created, 42);
    CObjectFactory* lower = CObjectFactoryRegistry::Instance().FindByName("kyrsteam97zfactor");
    ASSERT_NE(lower, nullptr);
    // The lookup ignores case, but the factory still reports the name in its registered spelling.
    EXPECT_EQ(lower->Name(), "KYRSteam97ZFactor");
}

TEST(SteamPackages, BuiltInTextsBuildAndMapFiniteProperties)
{
    for (const char* name : {"Steam97", "Steam95"}) {
        SCOPED_TRACE(name);
        NamedPackage p(name);
        ASSERT_TRUE(p.ok) << p.message;
        ASSERT_TRUE(p.Add({"Water", "Nitrogen", "Carbon Dioxide", "n-Decane"}));
        const std::string prefix = std::string("KYR") + name;
        // The class name is built from the package name, so a text that mapped a property to the
        // other family would fail here.
        EXPECT_EQ(p.Package().GetStdProperty(kStdZFactor)->Name(), prefix + "ZFactor");
        EXPECT_EQ(p.Package().GetStdProperty(kStdEnthalpy)->Name(), prefix + "Enthalpy");
        EXPECT_EQ(p.Package().GetStdProperty(kStdResidualEnthalpy)->Name(), prefix + "ResidualEnthalpy");
        EXPECT_EQ(p.Package().GetStdProperty(kStdLnFugacityCoefficient)->Name(), prefix + "LnFugCoef");
        for (int phase : {0, 1}) {
            p.SetState(350.0, 500.0, {0.25, 0.25, 0.25, 0.25}, phase);
            eostest::ExpectMappedPropertiesFinite(p);
        }
    }
}

}  // namespace

namespace {

// The 1995 twins: water from the scientific formulation at the total
// pressure; the speed of sound of the whole mixture from its Cp, Cv, V and dP/dV.
TEST(Steam95Twins, WaterAtTotalPressureAndMixtureSpeedOfSound)
{
    eostest::NamedPackage p("Steam95"), n2("Steam95");
    ASSERT_TRUE(p.Add({"Water", "Nitrogen"}));
    ASSERT_TRUE(n2.Add({"Water", "Nitrogen"}));
    const double T = 450.0, P = 300.0;
    p.SetState(T, P, {0.5, 0.5}, 0);
    n2.SetState(T, P, {0.0, 1.0}, 0);
    WaterPropertyRecord rec;
    double h = 0, s = 0, cv = 0, cp = 0;
    // Fills h, s, cv and cp in one call, of which only h is used. The pressure is the full 300
    // kPa, not water's share of 150 kPa.
    WaterThermalAtTP(0, h, s, cv, cp, T, P, rec);
    EXPECT_NEAR(p.Scalar("KYRSteam95Enthalpy"), 0.5 * h + 0.5 * n2.Scalar("KYRSteam95Enthalpy"), 1e-8);
    // dP/dV is negative, so the minus sign makes the root real. With V in m3/kmol and pressure in
    // kPa the product over the molar mass is in kJ/kg, and the 1000 turns that into m2/s2.
    const double c = std::sqrt(-1000.0 * (p.Scalar("KYRSteam95Cp") / p.Scalar("KYRSteam95Cv")) *
                               std::pow(p.Scalar("KYRSteam95Volume"), 2) * p.Scalar("KYRSteam95dPdVt") /
                               p.Package().GetStdProperty(kStdMolecularWeight)->CalculateScalar());
    EXPECT_NEAR(p.Scalar("KYRSteam95SpeedOfSound"), c, 1e-9 * c);
    // The twins' fugacities follow the 1995 vapour pressure of pure water.
    eostest::NamedPackage w("Steam95");
    ASSERT_TRUE(w.Add({"Water"}));
    w.SetState(350.0, 101.325, {1.0}, 1);
    EXPECT_NEAR(w.Vector("KYRSteam95LnFugCoef")[0], std::log(WaterVapourPressureIAPWS95(350.0, rec) / 101.325), 1e-12);
}

}  // namespace
