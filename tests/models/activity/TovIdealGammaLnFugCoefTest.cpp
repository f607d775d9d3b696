/*
 * Tests the ideal-solution liquid: condensable compounds follow their vapour pressure, dissolved
 * gases follow Henry's law, and both are divided by the total pressure to give ln phi. The fixture
 * adds the ln phi and ln f properties to a small test package and binds them; each test then adds
 * compounds, sets a state and reads the vectors. The expected values come from the package's own
 * vapour-pressure property or from constants set in the test. A separate test repeats the
 * evaluations and counts heap allocations.
 */
#include "models/activity/TovIdealGammaLnFugCoef.h"

#include <gtest/gtest.h>

#include <cmath>

#include "flash/FlashSettings.h"
#include "models/activity/ActivityTestSupport.h"
#include "models/activity/TovStartPhaseSplit.h"
#include "support/AllocationCounter.h"

namespace {

using acttest::Compound;

class IdealSolution : public ::testing::Test {
protected:
    void SetUp() override
    {
        lnPhi = pkg.Add<TovIdealGammaLnFugCoef>("TovIdealGammaLnFugCoef");
        lnF = pkg.Add<TovIdealGammaLnFug>("TovIdealGammaLnFug");
        pkg.Bind();
    }
    // Flash options are global, so they are put back after each test.
    void TearDown() override { ResetFlashOptionsForTesting(); }

    // Copies the result, because the pointer refers to storage that the next evaluation may
    // overwrite.
    std::vector<double> Evaluate(TOVProperty* property, size_t n)
    {
        const double* v = property->CalculateVector();
        return std::vector<double>(v, v + n);
    }

    acttest::Package pkg;
    TovIdealGammaLnFugCoef* lnPhi = nullptr;
    TovIdealGammaLnFug* lnF = nullptr;
};

// With the rule active, a light gas above its critical temperature would report ln P = 0. The
// ideal solution needs the extrapolated line instead, so binding it has to turn the rule off.
TEST_F(IdealSolution, BindingSwitchesOffTheLightGasVapourPressureRule)
{
    EXPECT_FALSE(pkg.vapourPressure->IsActive());
}

TEST_F(IdealSolution, PureCondensableAtItsVapourPressure)
{
    pkg.AddCompound(acttest::Water());
    pkg.package.SetTemperature(373.15);
    // Choosing P equal to the vapour pressure makes ln phi = ln Psat - ln P vanish, and ln f
    // becomes ln P.
    const double P = std::exp(pkg.vapourPressure->CalculateVector()[0]);
    pkg.SetState(373.15, P, {1.0});
    EXPECT_NEAR(Evaluate(lnPhi, 1)[0], 0.0, 1e-12);
    EXPECT_NEAR(Evaluate(lnF, 1)[0], std::log(P), 1e-12);
}

TEST_F(IdealSolution, DissolvedGasFollowsHenryWhateverItsFraction)
{
    const int water = pkg.AddCompound(acttest::Water());
    const int methane = pkg.AddCompound(acttest::Methane());
    // Henry data of the pair as a database would give them; the package
    // invalidates its properties after a parameter change.
    pkg.henryMatrix->SetParameter(water, methane, 1, 15.0, "db");   // A
    // The two constants of a pair sit in opposite triangles of the matrix: A at (water, methane),
    // B at (methane, water).
    pkg.henryMatrix->SetParameter(methane, water, 0, -600.0, "db");  // B
    pkg.package.InitializeKijChanges();
    const double T = 320.0, P = 2000.0;
    // At 320 K, ln H = 15 - 1.875 = 13.125, and with ln 2000 = 7.601 methane gets ln phi = 5.524.
    // The fraction does not enter, from a trace up to 0.3.
    const double lnH = 15.0 - 600.0 / T;
    for (double xMethane : {1e-6, 0.01, 0.3}) {
        pkg.SetState(T, P, {1.0 - xMethane, xMethane});
        const auto phi = Evaluate(lnPhi, 2);
        EXPECT_NEAR(phi[methane], lnH - std::log(P), 1e-9) << xMethane;
        EXPECT_NEAR(phi[water], pkg.vapourPressure->CalculateVector()[water] - std::log(P), 1e-12);
    }
}

// With gases only, there is no solvent for a Henry constant to refer to.
TEST_F(IdealSolution, GasWithoutSolventFallsBackToItsVapourPressureLine)
{
    pkg.AddCompound(acttest::Methane());
    pkg.AddCompound(acttest::Nitrogen());
    pkg.SetState(300.0, 500.0, {0.5, 0.5});
    const auto phi = Evaluate(lnPhi, 2);
    const double* lnPsat = pkg.vapourPressure->CalculateVector();
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(lnPsat[i], 0.0);  // the extrapolated line, not the supercritical zero
        EXPECT_NEAR(phi[static_cast<size_t>(i)], lnPsat[i] - std::log(500.0), 1e-12);
    }
}

// ln phi has to stay finite at zero fraction, as it does not contain ln x. ln f does contain it,
// so an absent compound gets the missing marker.
TEST_F(IdealSolution, AbsentCompoundGetsAFiniteLnPhiAndNoLnF)
{
    pkg.AddCompound(acttest::Water());
    pkg.AddCompound(acttest::Methane());
    pkg.SetState(330.0, 300.0, {1.0, 0.0});
    const auto phi = Evaluate(lnPhi, 2);
    const auto f = Evaluate(lnF, 2);
    EXPECT_TRUE(std::isfinite(phi[1]));
    EXPECT_EQ(f[1], -12321.0);
    EXPECT_NEAR(f[0], std::log(300.0) + phi[0], 1e-12);
}

TEST_F(IdealSolution, LargeLnPhiApproachesTheClampLimit)
{
    Compound volatileOne{"V", "6-6-6", ""};
    // B = 0 and the wide range make log10 P = 100 at 300 K, a value large enough to reach the
    // clamp.
    volatileOne.A = 100.0, volatileOne.B = 0.0, volatileOne.tmin = 1.0, volatileOne.tmax = 1000.0;
    pkg.AddCompound(volatileOne);
    const struct {
        double P, expected;
    } cases[] = {
        {1.0, 150.0 + 145.0 * (145.0 - 150.0) / (100.0 * std::log(10.0))},  // v = 230.3
        {1e-80, 150.0 + 145.0 * (145.0 - 150.0) / (100.0 * std::log(10.0) + 80.0 * std::log(10.0))},
    };
    // Beyond 145 the value is bent to 150 - 725 / v, which joins at 145 and approaches 150 without
    // reaching it. For v = 230.26 this gives 146.85, and at the lower pressure v = 414.47 gives
    // 148.25.
    for (const auto& c : cases) {
        pkg.SetState(300.0, c.P, {1.0});
        const double phi = Evaluate(lnPhi, 1)[0];
        EXPECT_NEAR(phi, c.expected, 1e-9);
        EXPECT_LT(phi, 150.0);
    }
}

}  // namespace

namespace {

TEST(ActivityHotPaths, EvaluationAllocatesNothingOnceSetUp)
{
    acttest::Package pkg;
    auto* lnPhi = pkg.Add<TovIdealGammaLnFugCoef>("TovIdealGammaLnFugCoef");
    auto* lnF = pkg.Add<TovIdealGammaLnFug>("TovIdealGammaLnFug");
    auto* reference = pkg.Add<TovIdealIncompressibleLiquidLnFugacity>("TovIdealIncompressibleLiquidLnFugacity");
    auto* split = pkg.Add<TovStartPhaseSplit>("TovStartPhaseSplit");
    pkg.Bind();
    // A name this long lives on the heap, so any copy of it during an evaluation would show up in
    // the count.
    pkg.package.SetPropertyPackageName("A package name too long for the short-string buffer");
    pkg.AddCompound(acttest::Water());
    pkg.AddCompound(acttest::Methane());
    pkg.AddCompound(acttest::Nitrogen());
    const std::vector<double> x = {0.8, 0.15, 0.05};
    pkg.SetState(300.0, 500.0, x);
    // The first evaluation may still set up storage, so it runs before the count is taken.
    lnF->CalculateVector();
    const long before = tov::test::AllocationCount();
    for (int k = 0; k < 20; ++k) {
        // Changing the temperature each round keeps the properties from simply returning stored
        // results; the loop has to exercise the real calculation.
        pkg.package.SetTemperature(300.0 + k);
        pkg.package.SetComposition(x.data());
        lnPhi->CalculateVector();
        lnF->CalculateVector();
        reference->CalculateVector();
        split->CalculateVector();
        pkg.standardState->CalculateVector();
        pkg.vapourPressure->CalculateScalar();
    }
    EXPECT_EQ(tov::test::AllocationCount(), before);
}

}  // namespace
