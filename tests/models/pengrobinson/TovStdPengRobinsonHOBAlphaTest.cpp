// The heavy-oil variant: its alpha, and the classes built on it.
#include "models/pengrobinson/TovStdPengRobinsonHOBAlpha.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PengRobinsonTestSupport.h"
#include "foundation/KYRException.h"
#include "models/cubic/CubicAlphaForms.h"

namespace {

const prtest::Compound kHobHelium{"7440-59-7", "", 5.19, 227.0, -0.39, 4.003, 4.22, 125.0, 0.057};

// Adds the heavy-oil classes to a package that already has the standard alpha, Z and ln phi
// blocks, so a test can compare the two sets at one state.
struct Fixture {
    Fixture()
    {
        // The alpha has to go in first: the ln phi class added below cannot bind in a package
        // without it.
        hob = p.AddProperty<TovStdPengRobinsonHOBAlpha>("TovStdPengRobinsonHOBAlpha");
        chooser = p.AddProperty<TovStdPengRobinsonHOBChooseStablePhase>("TovStdPengRobinsonHOBChooseStablePhase");
        lnPhi = p.AddProperty<TovStdPengRobinsonHOBLnFugCoef>("TovStdPengRobinsonHOBLnFugCoef");
        lnGamma = p.AddProperty<TovStdPengRobinsonHOBLnActCoef>("TovStdPengRobinsonHOBLnActCoef");
    }
    prtest::Package p;
    TovStdPengRobinsonHOBAlpha* hob;
    TovStdPengRobinsonHOBChooseStablePhase* chooser;
    TovStdPengRobinsonHOBLnFugCoef* lnPhi;
    TovStdPengRobinsonHOBLnActCoef* lnGamma;
};

TEST(TovStdPengRobinsonHOBAlpha, GeneralizedSlopeFromItsOwnPolynomial)
{
    // At 0.5 the standard alpha's cubic would give 1.083084, so this value also tells the two
    // correlations apart.
    EXPECT_NEAR(TovStdPengRobinsonHOBAlpha::M(0.5), 1.1040309, 1e-7);
    Fixture f;
    f.p.Add(prtest::kHexane);
    // Standing after the standard alpha, its m is the shared one.
    EXPECT_DOUBLE_EQ(f.p.Row("PengRobinson_fw", 0), TovStdPengRobinsonHOBAlpha::M(prtest::kHexane.omega));
    const double T = 400.0, Tc = prtest::kHexane.Tc, m = TovStdPengRobinsonHOBAlpha::M(prtest::kHexane.omega);
    f.p.SetState(T, 1000.0, {1.0}, 1);
    EXPECT_NEAR(f.hob->CalculateVector()[0], 1.0 + m * (1.0 - std::sqrt(T / Tc)), 1e-12);
    // The derivative of 1 + m * (1 - sqrt(T/Tc)) with respect to T is -m / (2 * sqrt(T * Tc)).
    EXPECT_NEAR(f.hob->CalculateVectorDT()[0], -m / (2.0 * std::sqrt(T * Tc)), 1e-12);
}

TEST(TovStdPengRobinsonHOBAlpha, WaterUsesItsCoefficientsWhileZReadsTheStandardAlpha)
{
    Fixture f;
    f.p.Add(prtest::kWater);
    const double Tc = prtest::kWater.Tc;
    const double c1 = 0.8893939, c2 = -0.1574192, c3 = 0.1101459;
    // One temperature on either side of water's Tc, so that both branches of the expected value
    // are used.
    for (double T : {400.0, 800.0}) {
        f.p.SetState(T, 1000.0, {1.0}, 1);
        const double s = std::sqrt(T / Tc);
        // Below Tc all three coefficients count; above it the extrapolated form needs just c1 and
        // the reduced temperature.
        const double expected = T < Tc ? 1.0 + c1 * (1 - s) + c2 * (1 - s) * (1 - s) + c3 * std::pow(1 - s, 3)
                                       : tov::ExtrapolatedSqrtAlpha(c1, T / Tc);
        EXPECT_NEAR(f.hob->CalculateVector()[0], expected, 1e-12) << T;
        // Z is calculated first so that the alpha vector it hands out belongs to this state. That
        // vector must match the standard alpha, not the HOB one tested above.
        f.p.z->CalculateScalar();
        const double* zAlpha = f.p.z->SqrtAlphaVector();
        EXPECT_DOUBLE_EQ(zAlpha[0], f.p.alpha->CalculateVector()[0]) << T;
    }
}

TEST(TovStdPengRobinsonHOBAlpha, HydrogenAndHeliumStayOnThePolynomialAboveTc)
{
    struct Case {
        prtest::Compound c;
        double c1, c2, c3;
    } cases[] = {{prtest::kHydrogen, 0.323053, 0.05634043, 0.003559761}, {kHobHelium, 0.2509708, 0.017996, -0.002208705}};
    for (const Case& c : cases) {
        Fixture f;
        f.p.Add(c.c);
        // Ten times Tc makes 1 - sqrt(10) = -2.16228, far outside the range below Tc. Hydrogen's
        // polynomial then gives 1 - 0.69853 + 0.26342 - 0.03599 = 0.52890.
        const double T = 10.0 * c.c.Tc;
        f.p.SetState(T, 1000.0, {1.0}, 0);
        EXPECT_NEAR(f.hob->CalculateVector()[0], tov::PolynomialSqrtAlpha(c.c1, c.c2, c.c3, 10.0), 1e-12) << c.c.cas;
    }
}

TEST(TovStdPengRobinsonHOBLnFugCoef, KeepsTheStandardLnPhiAndTheCompositionAfterLnGamma)
{
    Fixture f;
    f.p.Add(prtest::kMethane);
    f.p.Add(prtest::kHexane);
    const std::vector<double> x = {0.3, 0.7};
    f.p.SetState(300.0, 2000.0, x, 1);
    const double* hob = f.lnPhi->CalculateVector();
    // Copied out because the pointer leads into the block's own result, which must not change
    // under the comparison when the standard block runs next.
    const std::vector<double> v(hob, hob + 2);
    const double* std = f.p.lnphi->CalculateVector();
    EXPECT_DOUBLE_EQ(v[0], std[0]);
    EXPECT_DOUBLE_EQ(v[1], std[1]);
    f.lnGamma->CalculateVector();
    EXPECT_EQ(f.p.package.GetComposition()[0], x[0]);
    EXPECT_EQ(f.p.package.GetComposition()[1], x[1]);
    // This chooser makes no choice: it returns the marker of no value here, and again at the
    // second state with another temperature, pressure and phase type.
    EXPECT_EQ(f.chooser->CalculateScalar(), -12321.0);
    f.p.SetState(250.0, 500.0, x, 0);
    EXPECT_EQ(f.chooser->CalculateScalar(), -12321.0);
}

TEST(TovStdPengRobinsonHOBLnFugCoef, WithoutTheHOBAlphaThePackageCannotBindIt)
{
    prtest::Package p;
    // AddProperty itself throws, so binding happens as part of adding. The standard alpha already
    // in the package does not stand in for the HOB one.
    EXPECT_THROW(p.AddProperty<TovStdPengRobinsonHOBLnFugCoef>("TovStdPengRobinsonHOBLnFugCoef"), KYRException);
    EXPECT_THROW(p.AddProperty<TovStdPengRobinsonHOBThermal>("TovStdPengRobinsonHOBThermal"), KYRException);
}

}  // namespace
