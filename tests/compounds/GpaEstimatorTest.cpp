/*
 * Checks an estimator that turns a normal boiling point, molecular weight and liquid density into
 * paraffin, naphthene and aromatic shares, critical constants, an acentric factor and heat
 * capacity coefficients. SetInputs validates and stores the three inputs, then Estimate works on
 * the same record. That record carries inputs, results, message and flag from call to call, so the
 * tests start from a freshly initialised one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "compounds/TOVPureComponentEstimator.h"

namespace {

using R = EstimatorRecord;

EstimatorRecord Fresh()
{
    EstimatorRecord r;
    InitEstimatorRecord(r);
    return r;
}

TEST(GpaEstimator, HeptaneLikeFraction)
{
    // Kw 12.78: no aromatics, and the paraffin share is cut to 0.9 by mass.
    EstimatorRecord r = Fresh();
    ASSERT_TRUE(GpaEstimator::SetInputs(r, 371.6, 100.2, 683.8));
    ASSERT_TRUE(GpaEstimator::Estimate(r));
    EXPECT_TRUE(r.message.empty());  // n = 7.0 gives no warning
    // The amounts are mole fractions, which is why a 0.9 share by mass shows up as 0.8832; the two
    // non-zero shares add up to 1.
    EXPECT_NEAR(r.values[R::kParaffinAmount], 0.8832, 1e-4);
    EXPECT_NEAR(r.values[R::kNaphtheneAmount], 0.1168, 1e-4);
    EXPECT_EQ(r.values[R::kAromaticAmount], 0.0);
    EXPECT_NEAR(r.values[R::kCriticalTemperature], 542.9, 0.001 * 542.9);
    EXPECT_NEAR(r.values[R::kCriticalPressure], 2822.0, 0.001 * 2822.0);
    EXPECT_NEAR(r.values[R::kAcentricFactor], 0.3336, 0.001 * 0.3336);
    // Ideal-gas Cp of a C7 in kJ/(kmol K) near room temperature: n-heptane
    // has about 166.
    double cp = 0.0, t = 1.0;
    // Sums five polynomial coefficients stored side by side from kCpA; t runs through 1, T, T^2,
    // T^3 and T^4 at T = 298.15 K.
    for (int k = 0; k < 5; ++k, t *= 298.15) cp += r.values[R::kCpA + k] * t;
    EXPECT_NEAR(cp, 166.0, 15.0);
}

TEST(GpaEstimator, PresetSplitAndWarnings)
{
    EstimatorRecord r = Fresh();
    ASSERT_TRUE(GpaEstimator::SetInputs(r, 371.6, 100.2, 683.8));
    // Amounts set beforehand replace the estimated split and are normalised by their sum: 1 + 1 +
    // 2 = 4 gives 0.25 and 0.5.
    r.values[R::kParaffinAmount] = 1.0;
    r.values[R::kNaphtheneAmount] = 1.0;
    r.values[R::kAromaticAmount] = 2.0;
    ASSERT_TRUE(GpaEstimator::Estimate(r));
    EXPECT_DOUBLE_EQ(r.values[R::kParaffinAmount], 0.25);
    EXPECT_DOUBLE_EQ(r.values[R::kAromaticAmount], 0.5);

    struct Case {
        double mw;
        bool ok;
        const char* message;
    } cases[] = {
        {16.0, false, "Carbon number is less then 1"},
        {72.0, true, "1 - Molecular Weight is too low for GPA-PR Pseudo Component Estimation Method"},
        {400.0, true, "1 - Carbon number is greater than 20"},
    };
    for (const auto& c : cases) {
        EstimatorRecord e = Fresh();
        // Boiling point and density stay fixed, so the molecular weight alone selects the outcome.
        ASSERT_TRUE(GpaEstimator::SetInputs(e, 400.0, c.mw, 750.0));
        EXPECT_EQ(GpaEstimator::Estimate(e), c.ok) << c.mw;
        EXPECT_EQ(e.message, c.message);
        // Compares in both directions: a rejected case must not leave a usable critical
        // temperature behind.
        EXPECT_EQ(std::isfinite(e.values[R::kCriticalTemperature]) && e.values[R::kCriticalTemperature] > 0, c.ok);
    }
}

TEST(GpaEstimator, InputsAreStoredInTurn)
{
    EstimatorRecord r = Fresh();
    EXPECT_FALSE(GpaEstimator::SetInputs(r, 400.0, 120.0, -5.0));
    EXPECT_EQ(r.message, "Invalid Liquid Density -5 kg/m3");
    EXPECT_EQ(r.values[R::kBoilingPoint], 400.0);
    EXPECT_EQ(r.values[R::kMolecularWeight], 120.0);
    EXPECT_FALSE(r.initialised);
    EXPECT_FALSE(GpaEstimator::SetInputs(r, -1.0, 120.0, 700.0));
    EXPECT_EQ(r.message, "Invalid Normal Boiling Point -1 K");

    // A record once initialised keeps working on its last accepted inputs,
    // and Init keeps the flag.
    ASSERT_TRUE(GpaEstimator::SetInputs(r, 371.6, 100.2, 683.8));
    EXPECT_FALSE(GpaEstimator::SetInputs(r, 371.6, 100.2, 0.0));
    EXPECT_TRUE(GpaEstimator::Estimate(r));
    EXPECT_EQ(r.message, "Invalid Liquid Density 0 kg/m3");  // not cleared
    InitEstimatorRecord(r);
    EXPECT_TRUE(r.initialised);
    EXPECT_TRUE(r.message.empty());
}

}  // namespace
