// UNIQUAC liquid, its ln f, the pieces a package text can expose, the
// condensed and normalised form and the Sander long-range term.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActivityTestSupport.h"
#include "models/activity/ActivityLnFug.h"
#include "models/activity/TovUNIQUACLnFugCoef.h"
#include "models/activity/TovUNIQUACLnGamma.h"
#include "models/activity/TovUNIQUACLnGammaCond.h"

namespace {

using acttest::Compound;
using acttest::ModelPackage;

Compound Uniquac(const char* name, const char* cas, double r, double q, double l)
{
    Compound c{name, cas, ""};
    c.r = r, c.q = q, c.l = l;
    return c;
}

// The binary UNIQUAC ln gamma_1 written out, tau12 and tau21 as given.
double BinaryLnGamma1(double x1, double r1, double q1, double l1, double r2, double q2, double l2, double tau12,
                      double tau21)
{
    const double x2 = 1.0 - x1;
    const double phi1 = r1 * x1 / (r1 * x1 + r2 * x2), phi2 = 1.0 - phi1;
    const double th1 = q1 * x1 / (q1 * x1 + q2 * x2), th2 = 1.0 - th1;
    const double comb = std::log(phi1 / x1) + 5.0 * q1 * std::log(th1 / phi1) + phi2 * (l1 - r1 / r2 * l2);
    const double res = q1 * (1.0 - std::log(th1 + th2 * tau21) - th1 / (th1 + th2 * tau21) - th2 * tau12 / (th1 * tau12 + th2));
    return comb + res;
}

TEST(UniquacLiquid, BinaryClosedFormDirectionsAndEdits)
{
    ModelPackage<TovUNIQUACLnFugCoef> m(3, "TovUNIQUACLnFugCoef");
    m.p.AddCompound(Uniquac("Ethanol", "64-17-5", 2.1055, 1.972, -0.4195));
    m.p.AddCompound(Uniquac("Water", "7732-18-5", 0.92, 1.4, -2.32));
    m.p.Bind();
    const double T = 350.0;
    m.Set(0, 1, 1, -87.46);  // b_12: tau_12 = exp(b_12 / T)
    m.Set(1, 0, 1, -55.29);
    for (double x1 : {0.1, 0.5, 0.9}) {
        const std::vector<double> g = m.LnGamma(T, 100.0, {x1, 1.0 - x1});
        EXPECT_NEAR(g[0], BinaryLnGamma1(x1, 2.1055, 1.972, -0.4195, 0.92, 1.4, -2.32, std::exp(-87.46 / T),
                                         std::exp(-55.29 / T)),
                    1e-10)
            << x1;
        EXPECT_NEAR(g[1], BinaryLnGamma1(1.0 - x1, 0.92, 1.4, -2.32, 2.1055, 1.972, -0.4195, std::exp(-55.29 / T),
                                         std::exp(-87.46 / T)),
                    1e-10)
            << x1;
    }
    // An edited pair counts at the next evaluation at the same temperature.
    const double before = m.LnGamma(T, 100.0, {0.3, 0.7})[0];
    m.Set(0, 1, 0, 0.5);  // a_12
    const double after = m.LnGamma(T, 100.0, {0.3, 0.7})[0];
    EXPECT_NE(before, after);
    EXPECT_NEAR(after, BinaryLnGamma1(0.3, 2.1055, 1.972, -0.4195, 0.92, 1.4, -2.32, std::exp(0.5 - 87.46 / T),
                                      std::exp(-55.29 / T)),
                1e-10);
}

TEST(UniquacLiquid, EdgeCases)
{
    // One compound: ln gamma = 0 whatever the parameters.
    {
        ModelPackage<TovUNIQUACLnFugCoef> m(3, "TovUNIQUACLnFugCoef");
        m.p.AddCompound(Uniquac("Ethanol", "64-17-5", 2.1055, 1.972, -0.4195));
        m.p.Bind();
        m.Set(0, 0, 1, 300.0);
        EXPECT_NEAR(m.LnGamma(330.0, 100.0, {1.0})[0], 0.0, 1e-12);
    }
    ModelPackage<TovUNIQUACLnFugCoef> m(3, "TovUNIQUACLnFugCoef");
    m.p.AddCompound(Uniquac("Ethanol", "64-17-5", 2.1055, 1.972, -0.4195));
    m.p.AddCompound(Uniquac("Water", "7732-18-5", 0.92, 1.4, -2.32));
    m.p.AddCompound(Uniquac("Methane", "74-82-8", 1.1239, 1.152, -0.2644));
    m.p.Bind();
    // The matrix had nothing: every entry, the diagonal included, is 0 with the default text.
    EXPECT_EQ(m.matrix->GetValue(1, 0, 0), 0.0);
    EXPECT_EQ(m.matrix->GetParameterSource(0, 0), "Set To Zero by Default");
    m.Set(0, 1, 1, -87.46);
    m.Set(1, 0, 1, -55.29);
    m.Set(0, 2, 1, 400.0);  // a light-gas pair never counts
    const double T = 350.0;
    // The light gas follows Henry's law (no Henry pairs: ln H = 0, so ln phi
    // = -ln P) but still weighs in the fractions of the others.
    const std::vector<double> g = m.LnGamma(T, 100.0, {0.3, 0.5, 0.2});
    EXPECT_NEAR(m.model->CalculateVector()[2], -std::log(100.0), 1e-12);
    ModelPackage<TovUNIQUACLnFugCoef> binary(3, "TovUNIQUACLnFugCoef");
    binary.p.AddCompound(Uniquac("Ethanol", "64-17-5", 2.1055, 1.972, -0.4195));
    binary.p.AddCompound(Uniquac("Water", "7732-18-5", 0.92, 1.4, -2.32));
    binary.p.Bind();
    binary.Set(0, 1, 1, -87.46);
    binary.Set(1, 0, 1, -55.29);
    const std::vector<double> g2 = binary.LnGamma(T, 100.0, {0.375, 0.625});
    EXPECT_GT(std::fabs(g[0] - g2[0]), 1e-3);
    // A compound at x = 0 has ln f -12321.
    TovUNIQUACLnFug* lnFug = m.p.Add<TovUNIQUACLnFug>("TovUNIQUACLnFug");
    lnFug->AllocateCompoundArrays(3);
    lnFug->Bind();
    m.p.SetState(T, 100.0, {0.5, 0.5, 0.0});
    const double* f = lnFug->CalculateVector();
    const double* phi = m.model->CalculateVector();
    EXPECT_EQ(f[2], -12321.0);
    EXPECT_NEAR(f[0], std::log(100.0) + std::log(0.5) + phi[0], 1e-12);
    // A light gas with every condensable at x = 0 gets ln f0 - ln P.
    m.p.SetState(T, 100.0, {0.0, 0.0, 1.0});
    const double* lnPhi = m.model->CalculateVector();
    const double* f0 = m.p.standardState->CalculateVector();
    EXPECT_NEAR(lnPhi[2], f0[2] - std::log(100.0), 1e-10);
}

TEST(UniquacLiquid, CompoundWithoutRAnswersMissingNotNan)
{
    ModelPackage<TovUNIQUACLnFugCoef> m(3, "TovUNIQUACLnFugCoef");
    m.p.AddCompound(Uniquac("Ethanol", "64-17-5", 2.1055, 1.972, -0.4195));
    m.p.AddCompound(Uniquac("Oil", "", kUndefinedValue, 1.4, 0.0));
    m.p.Bind();
    m.p.SetState(330.0, 100.0, {0.5, 0.5});
    const double* v = m.model->CalculateVector();
    EXPECT_EQ(v[0], -12321.0);
    EXPECT_EQ(v[1], -12321.0);
    // A zero q sum (every q 0) stays finite.
    ModelPackage<TovUNIQUACLnFugCoef> z(3, "TovUNIQUACLnFugCoef");
    z.p.AddCompound(Uniquac("A", "", 1.0, 0.0, 0.0));
    z.p.AddCompound(Uniquac("B", "", 2.0, 0.0, 0.0));
    z.p.Bind();
    z.p.SetState(330.0, 100.0, {0.5, 0.5});
    const double* w = z.model->CalculateVector();
    EXPECT_TRUE(std::isfinite(w[0]) && std::isfinite(w[1]));
}

// The pieces give the same ln gamma as the single class; adding a compound
// sets every diagonal to 0 with "Main Diagonal".
TEST(UniquacPieces, SumMatchesTheSingleClassAndDiagonalsReset)
{
    ModelPackage<TovUNIQUACLnGamma> m(3, "TovUNIQUACLnGamma");
    auto* volume = m.p.Add<TovUNIQUACVolumeFraction>("TovUNIQUACVolumeFraction");
    auto* area = m.p.Add<TovUNIQUACAreaFraction>("TovUNIQUACAreaFraction");
    auto* sums = m.p.Add<TovUNIQUACPartialSum>("TovUNIQUACPartialSum");
    m.p.Add<TovUNIQUACCombinatorialLnGamma>("TovUNIQUACCombinatorialLnGamma");
    m.p.Add<TovUNIQUACResidualLnGamma>("TovUNIQUACResidualLnGamma");
    m.p.AddCompound(Uniquac("Ethanol", "64-17-5", 2.1055, 1.972, -0.4195));
    m.matrix->SetParameter(0, 0, 1, 55.0, "test");
    m.p.AddCompound(Uniquac("Water", "7732-18-5", 0.92, 1.4, -2.32));
    m.p.AddCompound(Uniquac("Methane", "74-82-8", 1.1239, 1.152, -0.2644));
    m.p.Bind();
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m.matrix->GetValue(k, i, i), 0.0);
    EXPECT_EQ(m.matrix->GetParameterSource(0, 0), "Main Diagonal");
    EXPECT_EQ(m.matrix->GetParameterSource(0, 1), "Set To Zero by Default");
    m.Set(0, 1, 1, -87.46);
    m.Set(1, 0, 1, -55.29);
    const double T = 350.0;
    m.p.SetState(T, 100.0, {0.3, 0.7, 0.0});
    const double* g = m.model->CalculateVector();
    EXPECT_NEAR(g[0], BinaryLnGamma1(0.3, 2.1055, 1.972, -0.4195, 0.92, 1.4, -2.32, std::exp(-87.46 / T),
                                     std::exp(-55.29 / T)),
                1e-10);
    EXPECT_NEAR(volume->CalculateVector()[0], 2.1055 * 0.3 / (2.1055 * 0.3 + 0.92 * 0.7), 1e-14);
    EXPECT_NEAR(area->CalculateVector()[1], 1.4 * 0.7 / (1.972 * 0.3 + 1.4 * 0.7), 1e-14);
    EXPECT_NEAR(m.matrix->GetEntry(0, 1), std::exp(-87.46 / T), 1e-14);
    (void)sums;
    // Methane: 0 although present in the sums.
    m.p.SetState(T, 100.0, {0.3, 0.5, 0.2});
    EXPECT_EQ(m.model->CalculateVector()[2], 0.0);
    // A compound without r: -12321 for every entry, no NaN.
    m.p.package.SetCompoundDoubleValue(1, m.p.package.FindCompoundDoublePropIndex("UNIQUACR"), kUndefinedValue);
    m.p.SetState(T, 100.0, {0.3, 0.6, 0.1});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.model->CalculateVector()[i], -12321.0) << i;
}

TEST(SanderTerm, DebyeHueckelParameter)
{
    EXPECT_NEAR(TovSander::DebyeHueckelParameter(298.15), 1.17165, 1e-5);
    EXPECT_DOUBLE_EQ(TovSander::DebyeHueckelParameter(273.15), 1.131);
}

struct CondPackage {
    CondPackage() { sander = m.p.Add<TovSander>("TovSander"); }
    // The given compounds, bound, with b(0, 1) and b(1, 0) when given.
    CondPackage(const std::vector<Compound>& compounds, double b01, double b10) : CondPackage()
    {
        for (const Compound& c : compounds) m.p.AddCompound(c);
        m.p.Bind();
        m.Set(0, 1, 1, b01);
        m.Set(1, 0, 1, b10);
    }
    ModelPackage<TovUNIQUACLnGammaCond> m{3, "TovUNIQUACLnGammaCond"};
    TovSander* sander = nullptr;
};

TEST(SanderTerm, SolventsNormalisedSolutesAndIons)
{
    Compound water = Uniquac("Water", "7732-18-5", 0.92, 1.4, -2.32);
    water.mw = 18.015;
    Compound gas = Uniquac("CarbonDioxide", "124-38-9", 1.3, 1.12, 0.0);
    gas.mw = 44.01;
    const double T = 320.0;
    // Symmetric value of the solute close to infinite dilution.
    double symmetric = 0.0;
    {
        CondPackage c({water, gas}, 120.0, -60.0);
        c.m.p.SetState(T, 100.0, {1.0 - 1e-12, 1e-12});
        symmetric = c.m.model->CalculateVector()[1];
        // A pure solvent: ln gamma 0 and no long-range term.
        c.m.p.SetState(T, 100.0, {1.0, 0.0});
        EXPECT_NEAR(c.m.model->CalculateVector()[0], 0.0, 1e-12);
        EXPECT_NEAR(c.sander->CalculateVector()[0], 0.0, 1e-12);
        EXPECT_NEAR(c.sander->DebyeHueckelA(), TovSander::DebyeHueckelParameter(T), 1e-14);
    }
    gas.normalisation = 1;
    CondPackage c({water, gas}, 120.0, -60.0);
    c.m.p.SetState(T, 100.0, {1.0, 0.0});
    EXPECT_NEAR(c.m.model->CalculateVector()[1], -symmetric, 1e-8);
    c.m.p.SetState(T, 100.0, {1.0 - 1e-9, 1e-9});
    EXPECT_NEAR(c.m.model->CalculateVector()[1], 0.0, 1e-6);
    // Every compound normalised: no solvent, a zero vector.
    CondPackage all;
    Compound w2 = water;
    w2.normalisation = 1;
    all.m.p.AddCompound(w2);
    all.m.p.AddCompound(gas);
    all.m.p.Bind();
    all.m.p.SetState(T, 100.0, {0.5, 0.5});
    EXPECT_EQ(all.sander->CalculateVector()[0], 0.0);
    EXPECT_EQ(all.sander->CalculateVector()[1], 0.0);
    // Ions: the long-range term of a 1:1 salt at molality m.
    CondPackage ions;
    Compound na = Uniquac("Sodium+", "17341-25-2", 1.4, 1.2, 0.0), cl = Uniquac("Chloride-", "16887-00-6", 1.4, 1.2, 0.0);
    na.charge = 1, cl.charge = -1, na.normalisation = cl.normalisation = 1, na.mw = 22.99, cl.mw = 35.45;
    ions.m.p.AddCompound(water);
    ions.m.p.AddCompound(na);
    ions.m.p.AddCompound(cl);
    ions.m.p.Bind();
    const double xs = 0.01;
    ions.m.p.SetState(298.15, 100.0, {1.0 - 2 * xs, xs, xs});
    const double* u = ions.m.model->CalculateVector();
    const std::vector<double> uniquac(u, u + 3);
    const double* s = ions.sander->CalculateVector();
    const double molality = 1000.0 * xs / (18.015 * (1.0 - 2 * xs));
    const double A = 1.17165, root = std::sqrt(molality), d = 1.0 + 1.5 * root;
    EXPECT_NEAR(s[1] - uniquac[1], -A * root / d, 1e-4);
    EXPECT_NEAR(s[0] - uniquac[0], 0.001 * 18.015 * 2 * A / 3.375 * (d - 1 / d - 2 * std::log(d)), 1e-6);
}

}  // namespace
