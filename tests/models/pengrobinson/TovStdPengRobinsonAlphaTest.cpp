/*
 * Tests the square root of alpha and its temperature derivatives, for compounds with their own
 * coefficients and for those that use a slope m computed from the acentric factor. A test adds
 * compounds, which settles m and the special slots, then sets a temperature and reads the vector.
 * Results are stored by temperature, so changing anything else does not refresh them. The second
 * derivative is served from a named extra result that shares its buffer with the direct call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "models/pengrobinson/TovStdPengRobinsonAlpha.h"
#include "PengRobinsonTestSupport.h"

namespace {

using prtest::Compound;
using prtest::kHelium;

const Compound kUrea{"57-13-6", "", 705.0, 9050.0, 0.3, 60.06, 465.0, 1320.0, 0.218};

class PengRobinsonAlphaTest : public ::testing::Test {
protected:
    // Only the temperature is set, as alpha depends on neither pressure nor composition. The
    // package stays at T afterwards, and later reads in a test rely on that.
    double SqrtAlpha(int i, double T)
    {
        pr.package.SetTemperature(T);
        return pr.alpha->CalculateVector()[i];
    }
    prtest::Package pr;
};

TEST_F(PengRobinsonAlphaTest, SpecialCompoundForms)
{
    const int water = pr.Add(prtest::kWater);
    const int urea = pr.Add(kUrea);
    const int h2 = pr.Add(prtest::kHydrogen);
    const int he = pr.Add(kHelium);
    EXPECT_NEAR(SqrtAlpha(water, prtest::kWater.Tc), 1.0, 1e-14);
    const double t = 1.0 - std::sqrt(0.5);
    // At half of Tc, t is 0.29289 and the polynomial gives 1 + 0.26050 - 0.01350 + 0.00277 =
    // 1.24976.
    EXPECT_NEAR(SqrtAlpha(water, 0.5 * prtest::kWater.Tc),
                1.0 + 0.8893939 * t - 0.1574192 * t * t + 0.1101459 * t * t * t, 1e-14);
    const double Tr = 1.3;
    // Above Tc urea uses the exponential form, which is 1 at Tc and falls from there. At T/Tc =
    // 1.3, 1.3^-1.5 is about 0.6747 and the result about 0.897.
    EXPECT_NEAR(SqrtAlpha(urea, Tr * kUrea.Tc), std::exp((-0.5 / 1.5) * (1.0 - std::pow(Tr, -1.5))), 1e-14);
    // Hydrogen and helium stay on the polynomial above Tc (t < 0).
    const double T = 300.0;
    const double th = 1.0 - std::sqrt(T / prtest::kHydrogen.Tc);
    EXPECT_NEAR(SqrtAlpha(h2, T), 1.0 + 0.323053 * th + 0.05634043 * th * th + 0.003559761 * th * th * th, 1e-13);
    const double te = 1.0 - std::sqrt(T / kHelium.Tc);
    EXPECT_NEAR(SqrtAlpha(he, T), 1.0 + 0.2509708 * te + 0.017996 * te * te - 0.002208705 * te * te * te, 1e-12);
}

TEST_F(PengRobinsonAlphaTest, AcentricCorrelationOverwritesDatabaseValue)
{
    Compound heavy = prtest::kHexane;
    heavy.cas = "1-1-1";
    heavy.omega = 0.5;
    // 42.0 plays the part of an m supplied from outside. It is absurd on purpose, so that a value
    // not replaced by the correlation stands out.
    const int m = pr.Add(prtest::kMethane, 42.0);
    const int h = pr.Add(heavy, 42.0);
    const double w = prtest::kMethane.omega;
    // Methane's low acentric factor takes the quadratic, while 0.5 takes the cubic: 0.3796 +
    // 0.7425 - 0.0411 + 0.002084 = 1.083084.
    EXPECT_NEAR(pr.Row("PengRobinson_fw", m), 0.37464 + 1.54226 * w - 0.26992 * w * w, 1e-15);
    EXPECT_NEAR(pr.Row("PengRobinson_fw", h), 0.3796 + 1.485 * 0.5 - 0.1644 * 0.25 + 0.01667 * 0.125, 1e-15);
    // The compound's own property and the package's row have to agree exactly, so the computed m
    // must reach both places.
    EXPECT_NEAR(pr.package.GetCompoundAt(m)->DoublePropertyAt(pr.package.GetCompoundAt(m)->GetDoubleIndex("PengRobinson_fw")).value, pr.Row("PengRobinson_fw", m),
                0.0);
    const double T = 250.0;
    EXPECT_NEAR(SqrtAlpha(m, T), 1.0 + pr.Row("PengRobinson_fw", m) * (1.0 - std::sqrt(T / prtest::kMethane.Tc)),
                1e-15);
}

TEST_F(PengRobinsonAlphaTest, LaterDuplicateCasTakesTheSpecialSlot)
{
    const int first = pr.Add(prtest::kWater);
    const int second = pr.Add(prtest::kWater);
    // There is one slot per special compound, and the water added last holds it. The earlier one
    // falls back to the general form with its m.
    EXPECT_FALSE(pr.alpha->IsSpecialCompound(first));
    EXPECT_TRUE(pr.alpha->IsSpecialCompound(second));
    const double T = 400.0;
    EXPECT_NEAR(SqrtAlpha(first, T),
                1.0 + pr.Row("PengRobinson_fw", first) * (1.0 - std::sqrt(T / prtest::kWater.Tc)), 1e-15);
    pr.package.DeleteCompound(first);
    // Deleting the first water moves the second from index 1 to 0, and the special slot has to
    // move with it.
    EXPECT_TRUE(pr.alpha->IsSpecialCompound(0));
}

TEST_F(PengRobinsonAlphaTest, VectorFollowsTheTemperatureCounterOnly)
{
    pr.Add(prtest::kMethane);
    pr.SetState(200.0, 1000.0, {1.0});
    double* first = pr.alpha->CalculateVector();
    const double value = first[0];
    // A changed m is seen only once the temperature moves.
    pr.package.SetCompoundDoubleValue(0, pr.package.FindCompoundDoublePropIndex("PengRobinson_fw"), 2.0);
    // Pressure, composition and phase all change while the temperature does not, so the same
    // buffer with the same value must come back.
    pr.SetState(200.0, 5000.0, {2.0}, 1);
    EXPECT_EQ(pr.alpha->CalculateVector(), first);
    EXPECT_EQ(first[0], value);
    pr.package.SetTemperature(201.0);
    EXPECT_NEAR(pr.alpha->CalculateVector()[0], 1.0 + 2.0 * (1.0 - std::sqrt(201.0 / prtest::kMethane.Tc)), 1e-15);
}

TEST_F(PengRobinsonAlphaTest, DerivativesMatchCentralDifferences)
{
    pr.Add(prtest::kMethane);
    pr.Add(prtest::kWater);
    pr.Add(kUrea);
    pr.Add(prtest::kHydrogen);
    struct Case {
        int i;
        double T;
    } cases[] = {{0, 150.0}, {0, 300.0}, {1, 400.0}, {2, 800.0}, {3, 300.0}};
    for (const Case& c : cases) {
        // The second difference divides by h squared, which magnifies rounding errors, so it needs
        // a step 100 times larger than the first difference.
        const double h = 1e-3 * c.T, h1 = 1e-5 * c.T;
        const double up = SqrtAlpha(c.i, c.T + h), down = SqrtAlpha(c.i, c.T - h);
        const double fd1 = (SqrtAlpha(c.i, c.T + h1) - SqrtAlpha(c.i, c.T - h1)) / (2 * h1);
        // This call comes last on purpose: it brings the package back to c.T, where the analytic
        // derivatives below are evaluated.
        const double mid = SqrtAlpha(c.i, c.T);
        const double fd2 = (up - 2 * mid + down) / (h * h);
        const double* d1 = pr.alpha->CalculateVectorDT();
        EXPECT_NEAR(d1[c.i], fd1, 1e-6 * std::fabs(fd1)) << c.i << " " << c.T;
        // No call for the second derivative has been made at this temperature yet, so the calls
        // above must already have filled extra result 0.
        const double* d2 = static_cast<const double*>(pr.alpha->GetExtraResultData(0));
        ASSERT_NE(d2, nullptr);
        EXPECT_NEAR(d2[c.i], fd2, 1e-4 * std::fabs(fd2)) << c.i << " " << c.T;
        EXPECT_EQ(pr.alpha->CalculateVectorDT2(), d2);
    }
}

TEST_F(PengRobinsonAlphaTest, RepeatedBindKeepsOneNamedResult)
{
    // A second Bind must not register the result again; readers such as the derivative test rely
    // on its index being 0.
    pr.alpha->Bind();
    EXPECT_EQ(pr.alpha->GetExtraResultCount(), 1);
    EXPECT_EQ(pr.alpha->FindExtraResult("d2AlphadT"), 0);
}

}  // namespace
