// Carbamate equilibrium and the urea-solution ln phi: the extent meets the
// mole-fraction equilibrium inside its bracket, and the ammonia Henry
// constant switches between its three temperature ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "models/sour/CarbamateCalculator.h"
#include "models/water/WaterAuxiliary.h"

namespace {

// Temperature in kelvin and the apparent mole fractions of water, ammonia and carbon dioxide. The
// fractions of a case must add up to 1, because the total checked below is written as 1 - 2 xi.
struct CarbamateCase {
    double T, xW, xNH3, xCO2;
};

class CarbamateExtent : public ::testing::TestWithParam<CarbamateCase> {};

TEST_P(CarbamateExtent, MeetsTheEquilibriumWithinTheLimitingReactant)
{
    const CarbamateCase c = GetParam();
    bool success = true;
    double nh3, co2, w, total, a, b, xi;
    // An assertion, because the outputs start uninitialised and the lines below read them.
    ASSERT_TRUE(SolveCarbamateEquilibrium(&success, nh3, co2, w, total, a, b, c.T, c.xW, c.xNH3, c.xCO2, xi));
    EXPECT_TRUE(success);
    // One unit of extent uses two NH3 and one CO2. With 0.3 NH3 and 0.2 CO2 the limit is min(0.15,
    // 0.2) = 0.15, so ammonia runs out first.
    const double limit = std::min(c.xNH3 / 2.0, c.xCO2);
    EXPECT_GT(xi, 0.0);
    // The extent stops a relative 1e-6 short of the limit, which keeps both reactants above zero
    // and the quotient below finite.
    EXPECT_LE(xi, limit * (1.0 - 1e-6));
    // Three moles are consumed and one of carbamate forms per unit of extent, so the total falls
    // by 2 xi.
    EXPECT_NEAR(total, 1.0 - 2.0 * xi, 1e-14);
    EXPECT_DOUBLE_EQ(nh3, c.xNH3 - 2.0 * xi);
    EXPECT_DOUBLE_EQ(co2, c.xCO2 - xi);
    EXPECT_EQ(w, c.xW);
    const double K = std::exp(8519.56 / c.T - 13.992);
    const double quotient = (xi / total) / (std::pow(nh3 / total, 2) * (co2 / total));
    // Comparing logarithms makes the tolerance relative: K is about 1490 at 400 K but about 31000
    // at 350 K.
    EXPECT_NEAR(std::log(quotient / K), 0.0, 1e-8);
    EXPECT_DOUBLE_EQ(a, CarbamateTermA(c.T));
    EXPECT_DOUBLE_EQ(b, CarbamateTermB(c.T));
}

INSTANTIATE_TEST_SUITE_P(Feeds, CarbamateExtent,
                         ::testing::Values(CarbamateCase{400.0, 0.5, 0.3, 0.2}, CarbamateCase{450.0, 0.3, 0.5, 0.2},
                                           // Stoichiometric: both reactants limit at once.
                                           CarbamateCase{430.0, 0.4, 0.4, 0.2}, CarbamateCase{350.0, 0.9, 0.06, 0.04}));

TEST(CarbamateTerms, VanishAtTheReferenceTemperature)
{
    EXPECT_NEAR(CarbamateTermA(298.15), 0.0, 1e-12);
    // The linear branch of the polynomial is anchored at 393.15 K.
    EXPECT_DOUBLE_EQ(CarbamateTermPolynomial(398.15), 152.39952 * 5.0 + 24162.110098582983);
    EXPECT_DOUBLE_EQ(CarbamateTermB(405.85), 13395.127632500002);
}

// ln H of ammonia recovered from the returned ln phi.
double AmmoniaLnHenry(double T)
{
    const double P = 150.0, xW = 0.7, xNH3 = 0.2, xCO2 = 0.1;
    bool success = true;
    double lnNH3, lnCO2, lnW;
    // A fatal assertion cannot be used in a function that returns a value, so a failure is
    // recorded here and the run goes on.
    EXPECT_TRUE(UreaLnFugCoefTerms(&success, lnNH3, lnCO2, T, P, xW, xNH3, xCO2, lnW));
    double nh3, co2, w, total, a, b, xi;
    // Solved again at the same state to get the reacted amounts, which are needed to take the
    // ln(nh3 / total) part out of the returned ln phi.
    SolveCarbamateEquilibrium(&success, nh3, co2, w, total, a, b, T, xW, xNH3, xCO2, xi);
    EXPECT_NEAR(lnCO2, std::log(co2 / total) + 21.927 - 4129.1 / T - std::log(xCO2) - std::log(P), 1e-12);
    EXPECT_NEAR(lnW, std::log(xW / total) + std::log(WaterVapourPressure(T)) - std::log(xW) - std::log(P), 1e-12);
    return lnNH3 - std::log(nh3 / total) + std::log(xNH3) + std::log(P);
}

double AmmoniaCorrelation(double T) { return 59.655 - 4261.5 / T - 6.9048 * std::log(T) + 1.0017e-05 * T * T; }

TEST(UreaLnFugCoef, AmmoniaHenryConstantHasThreeRanges)
{
    // Both ends of the middle range, 320 and 330 K, belong to the linear form: at 320 K it gives
    // 16.192 - 8.9136 = 7.2784.
    EXPECT_NEAR(AmmoniaLnHenry(320.0), 0.0506 * 320.0 - 8.9136, 1e-10);
    EXPECT_NEAR(AmmoniaLnHenry(330.0), 0.0506 * 330.0 - 8.9136, 1e-10);
    // Just below 320 K the correlation applies with 0.25 taken off; above 330 K it applies as it
    // stands.
    EXPECT_NEAR(AmmoniaLnHenry(319.9), AmmoniaCorrelation(319.9) - 0.25, 1e-10);
    EXPECT_NEAR(AmmoniaLnHenry(345.0), AmmoniaCorrelation(345.0), 1e-10);
}

TEST(UreaLnFugCoef, WithoutWaterTheWaterTermIsTheVapourPressureAlone)
{
    bool success = true;
    double lnNH3, lnCO2, lnW;
    // With xW = 0 both ln(xW / total) and ln(xW) would be minus infinity, so the expected value
    // leaves out the whole ratio, the total included.
    ASSERT_TRUE(UreaLnFugCoefTerms(&success, lnNH3, lnCO2, 400.0, 2000.0, 0.0, 0.6, 0.4, lnW));
    EXPECT_NEAR(lnW, std::log(WaterVapourPressure(400.0)) - std::log(2000.0), 1e-12);
    EXPECT_TRUE(std::isfinite(lnNH3) && std::isfinite(lnCO2));
}

}  // namespace
