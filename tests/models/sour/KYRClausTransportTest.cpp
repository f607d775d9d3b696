// Claus transport: the sulfur curves, the H2S correction of the liquid
// viscosity and the sulfur surface tension over an empirical stand-in.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/BoundedExp.h"
#include "models/activity/ActivityTestSupport.h"
#include "models/sour/KYRClausTransport.h"

namespace {

class ClausTransport : public ::testing::Test {
protected:
    // Must match the order of the AddCompound calls; the value vectors and the compositions below
    // follow it too.
    enum { kH2S, kS8, kWater };

    void SetUp() override
    {
        conductivityValues = p.Add<acttest::FixedVector>("TovEmpirical2TConductivity");
        viscosityValues = p.Add<acttest::FixedVector>("TovEmpirical2Viscosity");
        tensionValues = p.Add<acttest::FixedVector>("TovEmpirical2SurTen");
        // The sulfur entry is zero here and in the two vectors below, so a mixture that read it in
        // place of the sulfur curve would lose its sulfur share and fail.
        conductivityValues->values = {0.1, 0.0, 0.6};
        // Liquid entries are logarithms of viscosity, hence the negative numbers.
        viscosityValues->values = {-8.0, 0.0, -7.0};
        tensionValues->values = {0.02, 0.0, 0.07};
        conductivity = p.Add<KYRClausThermalConductivity>("KYRClausThermalConductivity");
        viscosity = p.Add<KYRClausViscosity>("KYRClausViscosity");
        tension = p.Add<KYRClausSurfaceTension>("KYRClausSurfaceTension");
        p.Bind();
        p.AddCompound(acttest::Compound{"H2S", "7783-06-4", ""});
        p.AddCompound(acttest::Compound{"S8", "10544500", ""});
        p.AddCompound(acttest::Water());
    }

    acttest::Package p;
    acttest::FixedVector* conductivityValues = nullptr;
    acttest::FixedVector* viscosityValues = nullptr;
    acttest::FixedVector* tensionValues = nullptr;
    KYRClausThermalConductivity* conductivity = nullptr;
    KYRClausViscosity* viscosity = nullptr;
    KYRClausSurfaceTension* tension = nullptr;
};

TEST_F(ClausTransport, SurfaceTension)
{
    EXPECT_FALSE(tension->HasPrimaryCapability());
    p.SetState(400.0, 100.0, {0.2, 0.5, 0.3}, 0);
    // A vapour has no surface tension, whatever its composition.
    EXPECT_EQ(tension->CalculateScalar(), 0.0);
    // Two forms meet at 432.15 K with a small step: the linear one gives (73.4 - 0.105 * 159) /
    // 1000 = 0.056705 just below, and the other takes over at the temperature itself.
    EXPECT_NEAR(KYRClausSurfaceTension::SulfurSurfaceTension(432.15), 0.0567006, 1e-12);
    EXPECT_NEAR(KYRClausSurfaceTension::SulfurSurfaceTension(std::nextafter(432.15, 0.0)), 0.056705, 1e-9);
    p.SetState(400.0, 100.0, {0.2, 0.5, 0.3}, 1);
    // The linear form at 400 K, about 0.0601, which replaces the zero entry of S8 in the sum
    // below.
    const double sulfur = (73.4 - 0.105 * (400.0 - 273.15)) / 1000.0;
    EXPECT_NEAR(tension->CalculateScalar(), 0.2 * 0.02 + 0.5 * sulfur + 0.3 * 0.07, 1e-12);
}

TEST_F(ClausTransport, CurvesPassTheirKnots)
{
    // The cubic pieces are solved in power form: knots agree to rounding.
    EXPECT_NEAR(viscosity->LiquidSulfurLnMu(460.928), 4.53426, 1e-9);
    EXPECT_NEAR(viscosity->LiquidSulfurLnMu(427.594), -5.02865, 1e-9);
    EXPECT_NEAR(viscosity->VapourSulfur(783.15), 0.0000206845, 1e-15);
    EXPECT_NEAR(conductivity->VapourSulfur(922.039), 0.011354, 1e-12);
    // The liquid conductivity is linear between its knots.
    EXPECT_NEAR(conductivity->LiquidSulfur(366.483), 0.230196, 1e-12);
    EXPECT_NEAR(conductivity->LiquidSulfur(368.15), 0.160964, 1e-12);
    // Halfway between two knots the value must be their mean, about 0.1956; a curved piece would
    // in general miss it.
    const double mid = 0.5 * (366.483 + 368.15);
    EXPECT_NEAR(conductivity->LiquidSulfur(mid), 0.5 * (0.230196 + 0.160964), 1e-12);
    p.SetState(mid, 100.0, {0.2, 0.5, 0.3}, 1);
    EXPECT_NEAR(conductivity->CalculateScalar(), 0.2 * 0.1 + 0.5 * conductivity->LiquidSulfur(mid) + 0.3 * 0.6, 1e-12);
}

TEST_F(ClausTransport, LiquidViscosityWithDissolvedHydrogenSulfide)
{
    // The weight fades the correction in: a trace of 1e-12 gets exactly 0, 0.005 gets about 0.926,
    // and the rows from 0.02 upwards expect the full 1.
    EXPECT_NEAR(KYRClausViscosity::HydrogenSulfideWeight(0.005), 0.9257875436156587, 1e-15);
    EXPECT_EQ(KYRClausViscosity::HydrogenSulfideWeight(1e-12), 0.0);
    // Temperature is fixed for the whole test, so the sulfur term is computed once and the H2S
    // fraction is what varies.
    const double T = 450.0, lnS = viscosity->LiquidSulfurLnMu(T);
    // Without H2S: exp of the mole-fraction sum of ln mu.
    p.SetState(T, 100.0, {0.0, 0.6, 0.4}, 1);
    EXPECT_NEAR(viscosity->CalculateScalar(), BoundedExp(0.6 * lnS + 0.4 * -7.0), 1e-12);
    // For an H2S fraction x, t and u are the two terms of the exponent t + u / T, and o is the
    // weight. The first and last rows compute t and u from straight lines in x; the two between
    // give them as numbers.
    const struct {
        double x, t, u, o;
    } rows[] = {
        {0.005, 2.2291 - 61.612 * 0.005, 29076.0 * 0.005 - 1011.2, 0.9257875436156587},
        {0.02, 1.473264231, -613.3521208, 1.0},
        {0.0510925, 1.323346498, -562.9515927, 1.0},
        {0.06, 11.895 * 0.06 + 0.7834, -5287.2 * 0.06 - 342.36, 1.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.x);
        // m is the S8 fraction and w the water that fills up the rest, 0.38 for x = 0.02.
        const double m = 0.6, w = 1.0 - r.x - m;
        p.SetState(T, 100.0, {r.x, m, w}, 1);
        // Share of the sulfur term that the correction replaces. For x = 0.02 the exponent is
        // 1.47326 - 613.352 / 450 = 0.11026, so A = 1 / 1.11657 = 0.8956.
        const double A = r.o / BoundedExp(r.t + r.u / T);
        // Blends the pure sulfur ln mu with the H2S term; A = 0 would bring back the plain
        // mole-fraction sum.
        const double g = m * ((1.0 - A) * lnS - A * (4.051376445 + 1.357548544 * r.x));
        const double expected = BoundedExp(r.x * -8.0 + w * -7.0 + g);
        // The tolerance scales with the expected value because viscosities are small numbers.
        EXPECT_NEAR(viscosity->CalculateScalar(), expected, 1e-12 * expected);
    }
    // H2S without sulfur: the plain sum.
    p.SetState(T, 100.0, {0.1, 0.0, 0.9}, 1);
    // The correction is multiplied by the sulfur fraction, so without sulfur it drops out and
    // exp(-0.8 - 6.3) is left.
    EXPECT_NEAR(viscosity->CalculateScalar(), BoundedExp(0.1 * -8.0 + 0.9 * -7.0), 1e-12);
    // The vapour mixes viscosities, not their logarithms.
    viscosityValues->values = {1e-5, 0.0, 2e-5};
    p.SetState(800.0, 100.0, {0.1, 0.5, 0.4}, 0);
    EXPECT_NEAR(viscosity->CalculateScalar(), 0.1e-5 + 0.5 * viscosity->VapourSulfur(800.0) + 0.8e-5, 1e-15);
}

}  // namespace
