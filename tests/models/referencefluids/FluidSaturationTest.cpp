#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "models/referencefluids/CatalogueFluidTestSupport.h"
#include "models/referencefluids/FluidCatalogue.h"
#include "models/referencefluids/Mixture.h"
#include "models/referencefluids/PureFluid.h"
#include "support/LinearMixture.h"

namespace {

using catalogtest::kNitrogen;
using catalogtest::kArgon;

struct Saturation {
    double P = 0.0, rhol = 0.0, rhov = 0.0, xl[3] = {}, xv[3] = {};
    int ierr = -1;
};

Saturation Solve(Fluid& fluid, double T, const double* x, int kind)
{
    Saturation s;
    fluid.SaturationAtT(T, x, kind, s.P, s.rhol, s.rhov, s.xl, s.xv, s.ierr);
    return s;
}

// Equal pressure at both densities and equal fugacities of each component.
void ExpectEquilibrium(Fluid& fluid, double T, const Saturation& s)
{
    double Pl = 0.0, Pv = 0.0, fl[3], fv[3];
    fluid.Pressure(T, s.rhol, s.xl, Pl);
    fluid.Pressure(T, s.rhov, s.xv, Pv);
    EXPECT_NEAR(Pl, s.P, 1e-5 * s.P);
    EXPECT_NEAR(Pv, s.P, 1e-5 * s.P);
    fluid.Fugacities(T, s.rhol, s.xl, fl);
    fluid.Fugacities(T, s.rhov, s.xv, fv);
    for (int i = 1; i <= 2; ++i) EXPECT_NEAR(fl[i], fv[i], 1e-6 * fv[i]) << i;
    EXPECT_GT(s.rhol, 2.0 * s.rhov);
}

}  // namespace

// Bubble point, then the dew point of the incipient vapour found: the same
// state from the other side.
TEST(FluidSaturationMixture, BubbleAndDewPoints)
{
    LinearMixture mix(kNitrogen, kArgon);
    const double T = 100.0;
    const double x[3] = {0.0, 0.4, 0.6};
    const Saturation bubble = Solve(mix, T, x, 1);
    ASSERT_EQ(bubble.ierr, 0);
    ExpectEquilibrium(mix, T, bubble);
    EXPECT_EQ(bubble.xl[1], 0.4);
    EXPECT_GT(bubble.xv[1], 0.4);  // nitrogen is the lighter component

    // Between the vapour pressures of the two components.
    const double pure1[2] = {0.0, 1.0};
    Saturation n2 = Solve(mix.Pure(1), T, pure1, 1), ar = Solve(mix.Pure(2), T, pure1, 1);
    EXPECT_LT(bubble.P, n2.P);
    EXPECT_GT(bubble.P, ar.P);

    const double y[3] = {0.0, bubble.xv[1], bubble.xv[2]};
    const Saturation dew = Solve(mix, T, y, 2);
    ASSERT_EQ(dew.ierr, 0);
    ExpectEquilibrium(mix, T, dew);
    EXPECT_NEAR(dew.P, bubble.P, 1e-5 * bubble.P);
    EXPECT_NEAR(dew.xl[1], 0.4, 1e-5);
    EXPECT_NEAR(dew.rhol, bubble.rhol, 1e-5 * bubble.rhol);

    // A pressure and composition guess takes the same path to the same state.
    Saturation guessed;
    guessed.P = -1.1 * bubble.P;
    guessed.xv[1] = 0.5;
    guessed.xv[2] = 0.5;
    mix.SaturationAtT(T + 0.5, x, 1, guessed.P, guessed.rhol, guessed.rhov, guessed.xl, guessed.xv, guessed.ierr);
    EXPECT_EQ(guessed.ierr, 0);
    LinearMixture fresh(kNitrogen, kArgon);
    EXPECT_NEAR(guessed.P, Solve(fresh, T + 0.5, x, 1).P, 1e-6 * guessed.P);
}

// A composition that is one pure component takes the single-fluid path.
TEST(FluidSaturationMixture, PureCompositionIsTheComponent)
{
    LinearMixture mix(kNitrogen, kArgon);
    const double x[3] = {0.0, 0.0, 1.0};
    const double pure[2] = {0.0, 1.0};
    const Saturation s = Solve(mix, 110.0, x, 1);
    ASSERT_EQ(s.ierr, 0);
    EXPECT_NEAR(s.P, Solve(mix.Pure(2), 110.0, pure, 1).P, 1e-6 * s.P);
    EXPECT_EQ(s.xl[2], 1.0);
    EXPECT_EQ(s.xv[2], 1.0);
}

// The cache answers only for the same composition.
TEST(FluidSaturationMixture, CacheKeyedOnComposition)
{
    LinearMixture mix(kNitrogen, kArgon);
    const double x[3] = {0.0, 0.4, 0.6};
    const Saturation first = Solve(mix, 100.0, x, 1);
    ASSERT_EQ(first.ierr, 0);
    const double shifted[3] = {0.0, 0.4 + 1e-6, 0.6 - 1e-6};
    const Saturation other = Solve(mix, 100.0, shifted, 1);
    EXPECT_NE(other.P, first.P);
    const Saturation again = Solve(mix, 100.0 + 5e-10, other.xl, 1);
    EXPECT_EQ(again.P, other.P);
}

// Above the critical temperatures of both components no two phases exist:
// the critical values come back with a failure status, and nothing is cached.
TEST(FluidSaturationMixture, NoTwoPhaseAboveCritical)
{
    LinearMixture mix(kNitrogen, kArgon);
    const double x[3] = {0.0, 0.5, 0.5};
    const Saturation s = Solve(mix, 200.0, x, 1);
    EXPECT_TRUE(s.ierr == 121 || s.ierr == 128) << s.ierr;
    double Tc, Pc, rhoc;
    int e;
    mix.GetCriticalPoint(x, Tc, Pc, rhoc, e, nullptr);
    EXPECT_EQ(s.P, Pc);
    EXPECT_EQ(s.rhol, rhoc);
    EXPECT_EQ(s.rhov, rhoc);
    EXPECT_FALSE(mix.saturationCache.valid);
}

TEST(FluidSaturationMixture, CriticalRegionStart)
{
    LinearMixture mix(kNitrogen, kArgon);
    const double xa[3] = {0.0, 0.4, 0.6}, xb[3] = {0.0, 0.6, 0.4};
    double rhoa = 0.0, rhob = 0.0, P = 0.0;
    int ierr = -1;
    mix.MixtureCriticalRegionStart(xa, 125.0, rhob, P, rhoa, xb, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_GT(rhoa, rhob);
    double Pa, Pb, Da, Db;
    mix.Pressure(125.0, rhoa, xa, Pa);
    mix.Pressure(125.0, rhob, xb, Pb);
    mix.dPdRho(125.0, rhoa, xa, Da);
    mix.dPdRho(125.0, rhob, xb, Db);
    EXPECT_NEAR(Pa, Pb, 1e-3 * std::fabs(P));
    EXPECT_NEAR(P, Pa, 1e-3 * std::fabs(P));
    EXPECT_GT(Da, 0.0);
    EXPECT_GT(Db, 0.0);
}

// The component list alone has no mixture equation and no critical point:
// the bubble point stops at once with the critical-point code.
TEST(FluidSaturationMixture, MixtureWithoutItsEquationReportsNoCriticalPoint)
{
    Mixture mixture;
    ASSERT_TRUE(mixture.AddComponentFluid(7664417));
    ASSERT_TRUE(mixture.AddComponentFluid(7732185));
    const double x[3] = {0.0, 0.5, 0.5};
    const Saturation s = Solve(mixture, 350.0, x, 1);
    EXPECT_EQ(s.ierr, 120);
    EXPECT_EQ(s.P, 0.0);
    EXPECT_EQ(s.xl[1], 0.5);
    EXPECT_EQ(s.xv[2], 0.5);
}
