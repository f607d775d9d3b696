/*
 * Checks how liquid fugacities are put together: a standard state that reduces to the vapour
 * pressure, a saturation fugacity, an activity-based ln phi, and a reference liquid that switches
 * to Henry's law for gases. The fixture binds the properties first; the tests then add compounds,
 * set the state and only after that evaluate. A fake ln gamma supplies chosen values, so the sums
 * can be verified without a real activity model.
 */
#include "models/activity/TovStandardStateLnFugacity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/activity/ActivityTestSupport.h"

namespace {

using acttest::Compound;

class StandardState : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamma = pkg.Add<acttest::FixedVector>("FakeLnGamma", kStdLnActivityCoefficient);
        activity = pkg.Add<TovActivityLnFugacityCoefficient>("TovActivityLnFugacityCoefficient");
        reference = pkg.Add<TovIdealIncompressibleLiquidLnFugacity>("TovIdealIncompressibleLiquidLnFugacity");
        pkg.Bind();
    }

    acttest::Package pkg;
    acttest::FixedVector* gamma = nullptr;
    TovActivityLnFugacityCoefficient* activity = nullptr;
    TovIdealIncompressibleLiquidLnFugacity* reference = nullptr;
};

TEST_F(StandardState, WithIdealGasAndNoPoyntingItIsTheVapourPressure)
{
    pkg.AddCompound(acttest::Water());
    Compound heavy{"Heavy", "5-5-5", ""};
    heavy.A = 2.0, heavy.B = -3000.0;  // ln Psat well below zero at 300 K
    pkg.AddCompound(heavy);
    for (double T : {280.0, 300.0, 420.0}) {
        pkg.SetState(T, 101.325, {0.4, 0.6});
        const double* lnFstd = pkg.standardState->CalculateVector();
        // Copied out before the phase changes and another property runs, so the comparison does
        // not depend on the returned buffer staying as it was.
        const std::vector<double> fstd(lnFstd, lnFstd + 2);
        pkg.package.SetPhaseType(0);
        const double* lnPsat = pkg.vapourPressure->CalculateVector();
        for (int i = 0; i < 2; ++i) {
            // Up to 100 the bounded exponential leaves ln Psat as it is, so this guard keeps the
            // equality below meaningful.
            ASSERT_LE(std::fabs(lnPsat[i]), 100.0);
            EXPECT_NEAR(fstd[static_cast<size_t>(i)], lnPsat[i], 1e-10) << T << " " << i;
        }
    }
}

TEST_F(StandardState, SaturationFugacityRestoresThePackageState)
{
    pkg.AddCompound(acttest::Water());
    pkg.AddCompound(acttest::Methane());
    pkg.SetState(330.0, 250.0, {0.7, 0.3}, 1);
    pkg.satFugacity->CalculateVector();
    EXPECT_EQ(pkg.package.GetPressure(), 250.0);
    EXPECT_EQ(pkg.package.GetPhaseType(), 1);
    EXPECT_EQ(pkg.package.GetComposition()[0], 0.7);
    EXPECT_EQ(pkg.package.GetComposition()[1], 0.3);
    // Near 5.5 neighbouring doubles lie about 8.9e-16 apart, so this tolerance allows a difference
    // in the last bit only.
    EXPECT_NEAR(pkg.package.GetLnPressure(), std::log(250.0), 1e-15);
    EXPECT_EQ(pkg.lnFug->evaluations, 2);  // once per compound, each pure
}

TEST_F(StandardState, HugeVapourPressuresAreBentByTheBoundedExponential)
{
    Compound volatileOne{"V", "6-6-6", ""};
    volatileOne.A = 60.0, volatileOne.B = 0.0, volatileOne.tmin = 1.0, volatileOne.tmax = 1000.0;
    pkg.AddCompound(volatileOne);
    pkg.SetState(300.0, 100.0, {1.0});
    const double lnPsat = std::log(10.0) * 60.0;  // about 138
    // The bent line meets the plain one at 100, since 98 + 0.02 * 100 = 100. For 138.155 it gives
    // about 100.763.
    EXPECT_NEAR(pkg.satFugacity->CalculateVector()[0], 98.0 + 0.02 * lnPsat, 1e-9);
}

TEST_F(StandardState, NoCompoundsGiveNoValues)
{
    pkg.SetState(300.0, 100.0, {});
    EXPECT_EQ(pkg.standardState->CalculateVector(), nullptr);
    EXPECT_EQ(pkg.satFugacity->CalculateVector(), nullptr);
    EXPECT_EQ(activity->CalculateVector(), nullptr);
    EXPECT_EQ(reference->CalculateVector(), nullptr);
}

TEST_F(StandardState, ActivityLnPhiAddsGammaAndStandardStateOverPressure)
{
    pkg.AddCompound(acttest::Water());
    pkg.AddCompound(acttest::Water());
    gamma->values = {0.3, -0.2};
    pkg.SetState(350.0, 80.0, {0.5, 0.5});
    const double* lnFstd = pkg.standardState->CalculateVector();
    // ln phi = ln gamma + ln fstd - ln P. Both compounds are water, so the two results differ only
    // by the fake gammas, 0.3 against -0.2. The sums are formed before the activity property runs.
    const double expected[] = {0.3 + lnFstd[0] - std::log(80.0), -0.2 + lnFstd[1] - std::log(80.0)};
    pkg.package.SetPhaseType(1);
    const double* lnPhi = activity->CalculateVector();
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(lnPhi[i], expected[i], 1e-12) << i;
}

TEST_F(StandardState, ReferenceLiquidTakesHenryForGasesAndAntoineForTheRest)
{
    pkg.AddCompound(acttest::Water());
    pkg.AddCompound(acttest::Methane());
    pkg.AddCompound(acttest::Water());
    pkg.SetState(320.0, 500.0, {0.5, 0.2, 0.3});
    const double* lnF = reference->CalculateVector();
    const std::vector<double> f(lnF, lnF + 3);
    const double* lnH = pkg.henry->CalculateVector();
    const double* lnPsat = pkg.vapourPressure->CalculateVector();
    EXPECT_EQ(f[0], lnPsat[0]);
    EXPECT_EQ(f[1], lnH[1]);
    // Without this difference the check on f[1] could not tell Henry's law from the Antoine value.
    // Water on both sides of the gas shows that the choice is made per index.
    EXPECT_NE(lnH[1], lnPsat[1]);
    EXPECT_EQ(f[2], lnPsat[2]);
}

}  // namespace
