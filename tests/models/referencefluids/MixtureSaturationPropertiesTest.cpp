/*
 * Checks surface tension and vapour-pressure ancillaries of mixtures, with LinearMixture in place
 * of a fitted mixture equation. Components are reached through Pure(i), counted from 1, and a test
 * may edit their equation blocks in place before it queries the mixture. Expected values come from
 * the components asked alone, from a table, or from the status code a failure gives.
 * SurfaceTension returns its code, while the ancillary calls hand theirs back through ierr.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "models/referencefluids/CatalogueFluidTestSupport.h"
#include "models/referencefluids/Mixture.h"
#include "models/referencefluids/PureFluid.h"
#include "support/LinearMixture.h"

namespace {

using catalogtest::kWater;
using catalogtest::kAmmonia;
// Composition arrays are indexed from 1, so slot 0 is padding; this one serves a pure fluid and a
// one-component mixture alike.
const double kOne[2] = {0.0, 1.0};
using catalogtest::kNitrogen;
using catalogtest::kArgon;

// A vapour-pressure equation P = Pc exp(Tc/T (a1 th + a2 th^1.5)), th = 1 - T/Tc.
void GiveVaporPressure(PureFluid& fluid)
{
    // The block is reduced by the fluid's own critical constants, so P equals Pc at Tc, where th
    // is 0. At T = 0.8 Tc, th is 0.2, the sum is -1.4 + 0.134 = -1.266, and P = Pc exp(-1.266 /
    // 0.8), about 0.21 Pc.
    PureFluid::AncillaryBlock& b = fluid.psBlock;
    b.word = "PS5";
    b.Tlow = fluid.triplePointTemperature;
    b.Tred = fluid.TcEq;
    b.reducingValue = fluid.PcEq;
    b.count = 2;
    b.a[0] = -7.0;
    b.t[0] = 1.0;
    b.a[1] = 1.5;
    b.t[1] = 1.5;
}

}  // namespace

TEST(MixtureSurfaceTension, OneComponentIsItsOwnSt1Value)
{
    LinearMixture mix({kAmmonia});
    double sigma = 0.0, pure = 0.0;
    EXPECT_EQ(mix.SurfaceTension(300.0, kOne, sigma), 0);
    mix.Pure(1).SurfaceTension(300.0, kOne, pure);
    EXPECT_DOUBLE_EQ(sigma, pure);
    // Water's record reproduces the IAPWS table: 72.74 mN/m at 293.15 K.
    LinearMixture water({kWater});
    EXPECT_EQ(water.SurfaceTension(293.15, kOne, sigma), 0);
    EXPECT_NEAR(sigma * 1000.0, 72.74, 0.005);
}

TEST(MixtureSurfaceTension, AboveTheCriticalTemperature)
{
    LinearMixture mix({kAmmonia});
    // Starts non-zero, so the 0.0 expected below must have been written by the call.
    double sigma = 1.0;
    const int code = mix.SurfaceTension(410.0, kOne, sigma);
    EXPECT_EQ(code, 121);
    EXPECT_EQ(sigma, 0.0);
}

// With the linear stand-in for the mixture equation: nitrogen-argon lies
// between its pure values.
TEST(MixtureSurfaceTension, BinaryLiesBetweenThePureValues)
{
    LinearMixture mix({kNitrogen, kArgon});
    const double x[3] = {0.0, 0.5, 0.5};
    double sigma = 0.0, n2 = 0.0, ar = 0.0;
    EXPECT_EQ(mix.SurfaceTension(100.0, x, sigma), 0);
    mix.Pure(1).SurfaceTension(100.0, kOne, n2);
    mix.Pure(2).SurfaceTension(100.0, kOne, ar);
    EXPECT_TRUE(std::isfinite(sigma));
    EXPECT_GT(sigma, std::min(n2, ar));
    EXPECT_LT(sigma, std::max(n2, ar));
}

// Ammonia-water through the linear stand-in: the surface composition creeps
// towards ammonia and is still moving after 20 passes.
TEST(MixtureSurfaceTension, SurfaceCompositionSearchGivesUp)
{
    LinearMixture mix({kAmmonia, kWater});
    const double x[3] = {0.0, 0.5, 0.5};
    double sigma = 0.0;
    EXPECT_EQ(mix.SurfaceTension(300.0, x, sigma), 160);
    EXPECT_EQ(sigma, -12321.0);
}

TEST(MixtureSurfaceTension, ComponentWithoutSt1)
{
    LinearMixture mix({kAmmonia, kWater});
    // Only water loses its ST1 equation; one such component is enough to fail the whole mixture.
    mix.Pure(2).surfaceTension->word = "ST2";
    const double x[3] = {0.0, 0.5, 0.5};
    double sigma = 0.0;
    EXPECT_NE(mix.SurfaceTension(300.0, x, sigma), 0);
    EXPECT_EQ(sigma, -12321.0);
}

TEST(MixtureAncillaries, AverageTheComponentsOwnEquations)
{
    LinearMixture mix({kAmmonia, kWater});
    GiveVaporPressure(mix.Pure(1));
    GiveVaporPressure(mix.Pure(2));
    const double x[3] = {0.0, 0.3, 0.7};
    double P = 0.0, P1 = 0.0, P2 = 0.0;
    int ierr = -1, e1 = 0, e2 = 0;
    mix.VaporPressureAncillary(350.0, x, P, ierr, nullptr);
    mix.Pure(1).VaporPressureAncillary(350.0, kOne, P1, e1, nullptr);
    mix.Pure(2).VaporPressureAncillary(350.0, kOne, P2, e2, nullptr);
    // The first component's code takes precedence; the second's shows only when the first is 0.
    EXPECT_EQ(ierr, e1 != 0 ? e1 : e2);
    EXPECT_DOUBLE_EQ(P, 0.3 * P1 + 0.7 * P2);
}

TEST(MixtureAncillaries, InversionWithoutComponentEquationsReportsTheCode)
{
    LinearMixture mix({kAmmonia, kWater});
    const double x[3] = {0.0, 0.5, 0.5};
    double T = 0.0;
    int ierr = 0;
    mix.TemperatureFromVaporPressure(100.0, x, T, ierr, nullptr);
    EXPECT_EQ(ierr, kAncillaryMissing);
    // A marker value: without component equations the call must leave P untouched.
    double P = -5.0;
    mix.VaporPressureAncillary(300.0, x, P, ierr, nullptr);
    EXPECT_EQ(P, -5.0);  // no value
}

TEST(MixtureAncillaries, InversionFindsTheTemperature)
{
    LinearMixture mix({kAmmonia});
    GiveVaporPressure(mix.Pure(1));
    double P = 0.0, T = 0.0;
    int ierr = 0;
    mix.VaporPressureAncillary(300.0, kOne, P, ierr, nullptr);
    // Without a valid P the inversion below would test nothing, so stop here.
    ASSERT_EQ(ierr, 0);
    mix.TemperatureFromVaporPressure(P, kOne, T, ierr, nullptr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(T, 300.0, 1e-6);
}
