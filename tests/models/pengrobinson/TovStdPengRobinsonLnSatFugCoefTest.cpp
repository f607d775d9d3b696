// Saturation ln phi and pure-liquid reference-state correlations.
#include "models/pengrobinson/TovStdPengRobinsonLnSatFugCoef.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PengRobinsonTestSupport.h"

namespace {

const prtest::Compound kHydrogenFluoride{"7664-39-3", "", 461.0, 6480.0, 0.383, 20.006, 292.67, 967.0, 0.069};
const prtest::Compound kWaterCompound = prtest::kWater;

prtest::Compound WithOmega(double omega)
{
    prtest::Compound c = prtest::kHexane;
    c.cas = "0-00-" + std::to_string(static_cast<int>(omega * 10));
    c.omega = omega;
    return c;
}

// p must stay declared before sat and ref, whose initialisers register the two properties in it.
// Compounds are added before the state is set, since the composition needs one entry per compound.
struct FixtureStdPengRobinsonLnSatFugCoef {
    prtest::Package p;
    TovStdPengRobinsonLnSatFugCoef* sat =
        p.AddProperty<TovStdPengRobinsonLnSatFugCoef>("TovStdPengRobinsonLnSatFugCoef");
    TovStdPengRobinsonPureLiqRefStateLnFug* ref =
        p.AddProperty<TovStdPengRobinsonPureLiqRefStateLnFug>("TovStdPengRobinsonPureLiqRefStateLnFug");
};

TEST(TovStdPengRobinsonLnSatFugCoef, AtTheCriticalTemperatureEveryCompoundGivesTheSameValue)
{
    const prtest::Compound compounds[] = {prtest::kMethane, kWaterCompound, kHydrogenFluoride};
    for (const prtest::Compound& c : compounds) {
        FixtureStdPengRobinsonLnSatFugCoef f;
        f.p.Add(c);
        f.p.SetState(c.Tc, 1000.0, {1.0}, 1);
        // At T = Tc, g = 1 - Tc/T is 0, so l g^2 + m g drops out whatever l and m are, and only
        // the constant is left.
        EXPECT_NEAR(f.sat->CalculateVector()[0], -std::exp(-0.816013574259311), 1e-12) << c.cas;
        EXPECT_NEAR(f.sat->CalculateVector()[0], -0.4421909, 1e-7) << c.cas;
    }
}

TEST(TovStdPengRobinsonLnSatFugCoef, AnAcentricFactorAboveTheRangeUsesItsUpperEnd)
{
    FixtureStdPengRobinsonLnSatFugCoef f;
    f.p.Add(WithOmega(2.5));
    f.p.Add(WithOmega(1.8));
    f.p.SetState(400.0, 2000.0, {0.5, 0.5}, 1);
    const double* sat = f.sat->CalculateVector();
    // The two compounds differ in omega alone, so equal results mean that 2.5 and 1.8 were both
    // cut to the same upper end.
    EXPECT_DOUBLE_EQ(sat[0], sat[1]);
    const double* ref = f.ref->CalculateVector();
    EXPECT_DOUBLE_EQ(ref[0], ref[1]);
    for (int k = 0; k < TovStdPengRobinsonPureLiqRefStateLnFug::kCoefficientCount; ++k)
        EXPECT_DOUBLE_EQ(f.ref->Coefficient(0, k), f.ref->Coefficient(1, k)) << k;
}

// l > 0: below the vertex of l g^2 + m g the correlation would turn back up.
TEST(TovStdPengRobinsonLnSatFugCoef, HydrogenFluorideIsHeldAtTheVertexAtLowTemperature)
{
    FixtureStdPengRobinsonLnSatFugCoef f;
    f.p.Add(kHydrogenFluoride);
    const double l = 0.147852, m = 5.29337;
    const double v = -m / (2.0 * l);
    const double held = -std::exp(l * v * v + m * v - 0.816013574259311);
    // v is about -17.9, which g reaches at 461 / 18.9 = 24.4 K. Both temperatures lie below that:
    // g is -29.7 at 15 K and -22.05 at 20 K.
    for (double T : {15.0, 20.0}) {
        ASSERT_LT(1.0 - kHydrogenFluoride.Tc / T, v);
        f.p.SetState(T, 100.0, {1.0}, 1);
        // held is about -1e-21, so the tolerance has to scale with it; a plain 1e-12 would accept
        // zero.
        EXPECT_NEAR(f.sat->CalculateVector()[0], held, 1e-12 * std::fabs(held)) << T;
    }
    // Above the vertex the correlation itself.
    f.p.SetState(300.0, 100.0, {1.0}, 1);
    const double g = 1.0 - kHydrogenFluoride.Tc / 300.0;
    EXPECT_NEAR(f.sat->CalculateVector()[0], -std::exp(l * g * g + m * g - 0.816013574259311), 1e-12);
}

TEST(TovStdPengRobinsonPureLiqRefStateLnFug, AnAddedCompoundRebuildsTheCoefficientsAtTheNextEvaluation)
{
    FixtureStdPengRobinsonLnSatFugCoef f;
    f.p.Add(prtest::kMethane);
    f.p.SetState(150.0, 1000.0, {1.0}, 1);
    // Builds the coefficients for methane alone, so that the second Add has a finished set to make
    // stale.
    f.ref->CalculateVector();
    ASSERT_TRUE(f.ref->CoefficientsReady());
    f.p.Add(kWaterCompound);
    EXPECT_FALSE(f.ref->CoefficientsReady());
    f.p.SetState(150.0, 1000.0, {0.5, 0.5}, 1);
    const double* v = f.ref->CalculateVector();
    ASSERT_TRUE(f.ref->CoefficientsReady());
    EXPECT_DOUBLE_EQ(f.ref->Coefficient(1, 0), 6.668965);  // water's record, A1
    EXPECT_DOUBLE_EQ(f.ref->Coefficient(1, 17), 0.5386506);
    EXPECT_TRUE(std::isfinite(v[1]));
}

TEST(TovStdPengRobinsonPureLiqRefStateLnFug, APressureChangeKeepsTheTemperatureTerms)
{
    FixtureStdPengRobinsonLnSatFugCoef f;
    f.p.Add(prtest::kMethane);
    f.p.SetState(150.0, 1000.0, {1.0}, 1);
    const double first = f.ref->CalculateVector()[0];
    const int updates = f.ref->TemperatureTermUpdates();
    f.p.package.SetPressure(2000.0);
    const double second = f.ref->CalculateVector()[0];
    EXPECT_EQ(f.ref->TemperatureTermUpdates(), updates);
    EXPECT_NE(first, second);
    // Result_i = c3 x^3 + c2 x^2 + c1 x + c0 - ln x with x = Pr/Tr: the cubic
    // in x is the only part that moves with P.
    const double Tr = 150.0 / prtest::kMethane.Tc;
    const double x1 = 1000.0 / prtest::kMethane.Pc / Tr, x2 = 2 * x1;
    // Doubling P at constant T doubles x, and -ln x alone would lower the result by ln 2. Adding
    // log(x2/x1) back leaves the change of the cubic, which must not be zero.
    EXPECT_GT(std::fabs(second - first + std::log(x2 / x1)), 0.0);
    f.p.package.SetTemperature(160.0);
    f.ref->CalculateVector();
    // The count moves with T, by exactly one, so its standing still under the pressure change
    // means something.
    EXPECT_EQ(f.ref->TemperatureTermUpdates(), updates + 1);
}

// The compound notices of the saturation class resolve the records at once.
TEST(TovStdPengRobinsonLnSatFugCoef, RecordsFollowTheCompoundList)
{
    FixtureStdPengRobinsonLnSatFugCoef f;
    f.p.Add(prtest::kMethane);
    f.p.Add(kWaterCompound);
    // The argument is the compound's position in the package: methane has no record, water has the
    // first one.
    EXPECT_EQ(f.sat->RecordIndex(0), TOVProperty::kNotFound);
    EXPECT_EQ(f.sat->RecordIndex(1), 0);
}

}  // namespace
