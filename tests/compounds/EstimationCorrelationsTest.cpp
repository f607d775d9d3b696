/*
 * Pins the estimation correlations for critical, thermal, transport and volumetric properties to
 * reference numbers, mostly for n-heptane or a C7 cut. Many correlations consist of several
 * formulas with a switch point, so the tests evaluate on both sides of it and recompute the
 * expected branch by hand. Results chain as they do in use: Tc and Pc come from boiling point and
 * density, and the acentric factor and vapour pressure coefficients from those. Missing or
 * unusable input comes back as kUndefinedValue or a null pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compounds/EstimationCorrelations.h"
#include "compounds/TOVSimpleEstimator.h"
#include "foundation/Constants.h"
#include "foundation/numerics/CorrelationForms.h"

namespace {

constexpr double kTb = 371.6;     // a C7 cut
constexpr double kRho = 687.8;

TEST(LeeKeslerMethods, HeptaneCut)
{
    const double Tc = EstimateLeeKeslerTc(kTb, kRho);
    const double Pc = EstimateLeeKeslerPc(kTb, kRho);
    EXPECT_NEAR(Tc, 540.00, 0.01);
    EXPECT_NEAR(Pc, 2657.6, 0.1);
    EXPECT_NEAR(kTb / Tc, 0.688, 5e-4);
    EXPECT_NEAR(EstimateLeeKeslerOmega(kTb, kRho, Tc, Pc), 0.33867, 5e-5);
    // Tb/Tc is 0.688 here, below the switch at 0.8, so both functions must agree to the last bit
    // and not just within a tolerance.
    EXPECT_EQ(EstimateLeeKeslerOmega(kTb, kRho, Tc, Pc), LeeKeslerOmegaFromReducedBoilingPoint(kTb, 1.0, Tc, Pc));
}

TEST(LeeKeslerMethods, AcentricFactorSwitchesFormAboveTbOverTcOf08)
{
    const double Tc = 500.0, Pc = 3000.0;
    // Exactly 0.8 still belongs to the lower form: 400 K over 500 K takes the reduced boiling
    // point formula, and 400.05 K the one with the Watson factor.
    const double atSwitch = EstimateLeeKeslerOmega(0.8 * Tc, kRho, Tc, Pc);
    EXPECT_EQ(atSwitch, LeeKeslerOmegaFromReducedBoilingPoint(0.8 * Tc, 1.0, Tc, Pc));
    const double Tb = 0.8001 * Tc;
    // Cube root of the boiling point in degrees Rankine over the specific gravity: cbrt(720.09) /
    // 0.6885 is about 13.02.
    const double Kw = std::cbrt(1.8 * Tb) / (kRho / 999.022);
    const double watson = -7.904 + 0.1352 * Kw - 0.007465 * Kw * Kw + 8.359 * 0.8001 + (1.408 - 0.01063 * Kw) / 0.8001;
    EXPECT_NEAR(EstimateLeeKeslerOmega(Tb, kRho, Tc, Pc), watson, 1e-12);
}

TEST(LeeKeslerMethods, CriticalTemperatureBelowTheBoilingPointBecomes103Tb)
{
    // So low a density that the correlation falls below the boiling point.
    EXPECT_DOUBLE_EQ(EstimateLeeKeslerTc(1000.0, 100.0), 1030.0);
}

TEST(LeeKeslerMethods, IdealGasCpTakes03ForANonPositiveAcentricFactor)
{
    const double* zero = EstimateLeeKeslerIgCpCoefficients(kTb, kRho, 0.0, 100.2);
    ASSERT_NE(zero, nullptr);
    // The two values are copied before the second call. If both calls handed back the same
    // storage, comparing through the pointers would compare the array with itself.
    const double a0 = zero[0], b0 = zero[1];
    const double* point3 = EstimateLeeKeslerIgCpCoefficients(kTb, kRho, 0.3, 100.2);
    EXPECT_EQ(point3[0], a0);
    EXPECT_EQ(point3[1], b0);
    EXPECT_EQ(point3[6], 1.0);
    EXPECT_EQ(EstimateLeeKeslerIgCpCoefficients(kTb, kRho, 0.3, kUndefinedValue), nullptr);
}

TEST(TwuMethods, HeptaneCutMolecularWeight) { EXPECT_NEAR(TwuMolecularWeight(kTb, kRho), 100.37, 0.005); }

TEST(TwuMethods, AlkaneCriticalTemperatureSwitches)
{
    // 1900 R: the two forms meet to the displayed precision.
    const double Tb = 1900.0 / 1.8;
    // The first argument sits a hair below the switch and the second on it, so a jump between the
    // two forms would show up as a difference.
    EXPECT_NEAR(TwuAlkaneCriticalTemperature(Tb * (1 - 1e-12)), TwuAlkaneCriticalTemperature(Tb), 1e-3);
    // Up to 111.6 K a plain proportionality replaces the polynomial, giving 1.7064 * 111.6 =
    // 190.43 K.
    EXPECT_DOUBLE_EQ(TwuAlkaneCriticalTemperature(111.6), 1.7064 * 111.6);
    EXPECT_DOUBLE_EQ(TwuAlkaneCriticalPressure(111.6), 4.1218 * 111.6);
    const double T = 1.8 * 111.7;
    // The polynomial works in degrees Rankine, 201.06 for 111.7 K, and the final division by 1.8
    // returns to kelvin.
    const double polynomial = T / (0.533272 + 0.000191017 * T + 7.79681e-8 * T * T - 2.84376e-11 * T * T * T +
                                   9.59468e27 / std::pow(T, 13.0)) / 1.8;
    EXPECT_DOUBLE_EQ(TwuAlkaneCriticalTemperature(111.7), polynomial);
    // Shows that the two forms give different numbers here, so the check above really identifies
    // the branch.
    EXPECT_NE(TwuAlkaneCriticalTemperature(111.7), 1.7064 * 111.7);
}

TEST(DensityFromBoilingPoint, SwitchesAt80p33AndAbove850F)
{
    auto tb = [](double fahrenheit) { return (fahrenheit + 459.67) / 1.8; };
    // The second point lies slightly above 80.33 because the round trip through kelvin could
    // otherwise land just below the switch. 850 itself still belongs to the polynomial.
    const double below = tb(80.32), at = tb(80.3300001), high = tb(850.01), edge = tb(850.0);
    EXPECT_DOUBLE_EQ(EstimateStdLiquidDensityFromTb(below), std::exp(5.2589 + 0.0039841 * below));
    auto poly = [](double t) {
        return (0.5516 + 0.001208 * t - 2.231e-6 * t * t + 2.265e-9 * t * t * t - 8.614e-13 * t * t * t * t) *
               999.022 / 0.9991;
    };
    const double tAt = 1.8 * at - 459.67, tEdge = 1.8 * edge - 459.67, tHigh = 1.8 * high - 459.67;
    EXPECT_NEAR(EstimateStdLiquidDensityFromTb(at), poly(tAt), 1e-9);
    EXPECT_NEAR(EstimateStdLiquidDensityFromTb(edge), poly(tEdge), 1e-9);
    // At the 850 F switch the two forms differ by about 1.2 kg/m3, so a tolerance of 1e-9 tells
    // the branches apart.
    EXPECT_NEAR(EstimateStdLiquidDensityFromTb(high), (1.05626 - 125.114 / tHigh) * 999.022 / 0.9991, 1e-9);
}

TEST(CriticalMethods, CompressibilityAndVolume)
{
    EXPECT_NEAR(CriticalCompressibility(190.56, 4599.0, 0.0986), 0.28621, 5e-6);
    EXPECT_EQ(CriticalCompressibility(190.56, kUndefinedValue, 0.0986), kUndefinedValue);
    EXPECT_EQ(ApiCriticalVolume(540.0, 2657.6, kUndefinedValue), kUndefinedValue);
    EXPECT_GT(ApiCriticalVolume(540.0, 2657.6, 0.34), 0.3);
}

TEST(AcentricMethods, RiaziFamiliesAndTwu)
{
    EXPECT_EQ(Riazi242AcentricFactor(100.0, "MA"), kUndefinedValue);
    // With 100.204^0.2 = 2.513 the exponential is about 0.65, which leaves an acentric factor near
    // 0.35, the value the Twu route below must also reach.
    EXPECT_NEAR(Riazi242AcentricFactor(100.204, "AA"), std::exp(-3.06826 + 1.04987 * std::pow(100.204, 0.2)) - 0.3,
                1e-15);
    KYRTwuOmega twu;
    const double omega = AcentricFactorFromTwuVaporPressure(371.58, 540.2, 2740.0, twu);
    EXPECT_NEAR(omega, 0.35, 0.03);  // n-heptane
    EXPECT_EQ(AcentricFactorFromTwuVaporPressure(371.58, kUndefinedValue, 2740.0, twu), kUndefinedValue);
}

TEST(FamilyTests, ByIndex)
{
    EXPECT_TRUE(IsParaffinFamily("MA"));
    EXPECT_TRUE(IsNaphtheneFamily("HA"));
    EXPECT_TRUE(IsAromaticFamily("TR"));
    EXPECT_TRUE(IsSolidFamilyCode("TOV3"));
    // An unknown or empty code is answered with false by these tests, so false does not mean that
    // the compound belongs to another known family.
    for (const char* none : {"", "XX", "Unknown"}) {
        EXPECT_FALSE(IsParaffinFamily(none)) << none;
        EXPECT_FALSE(IsSolidFamilyCode(none)) << none;
    }
    EXPECT_FALSE(IsAromaticFamily("AA"));
}

TEST(TransportMethods, ZeroFromTr099999On)
{
    const TovAPIp12A1p2 api;
    const TovBrockBirdSurfaceTension brockBird;
    const TovZuoStenbySurfaceTension zuoStenby;
    // One point sits at the cut-off and one well above Tc, where 1 - Tr is negative and a
    // fractional power of it would not be a real number.
    for (double Tr : {0.99999, 1.2}) {
        const double T = Tr * 540.2;
        EXPECT_EQ(api.Estimate(T, 1.001, 0.001676, 687.8, 100.2, 540.2), 0.0) << Tr;
        EXPECT_EQ(brockBird.Estimate(T, 371.57, 540.2, 2740.0), 0.0) << Tr;
        EXPECT_EQ(zuoStenby.Estimate(T, 0.35, 540.2, 2740.0), 0.0) << Tr;
    }
    EXPECT_GT(zuoStenby.Estimate(300.0, 0.35, 540.2, 2740.0), 0.0);
}

TEST(TransportMethods, BrockBirdForHeptane)
{
    EXPECT_NEAR(TovBrockBirdSurfaceTension().Estimate(298.15, 371.57, 540.2, 2740.0) / 0.0198, 1.0, 0.01);
    EXPECT_NEAR(TovBrockBirdSurfaceTension().Estimate(298.15, 371.57, 540.2, 2740.0), 0.01974, 5e-5);
}

TEST(TransportMethods, OwnNameTexts)
{
    EXPECT_EQ(TovZuoStenbySurfaceTension().GetName().find("Brock"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "begins with this text".
    EXPECT_EQ(TovZuoStenbySurfaceTension().GetDescription().rfind(
                  "Input values = Temperature (K), Critical Temperature (K) and Critical Pressure (kPa)\n", 0),
              0u);
    EXPECT_EQ(TOVLeeKeslerPc().GetDescription().rfind(
                  "Input values = Normal Boiling Point (K) and Standard Liquid Density at 60 F in kg/m3.\n"
                  "Output value = Critical Pressure in kPa\nOriginal reference = Properties of Oils and Natural Gases\n",
                  0),
              0u);
    EXPECT_EQ(TovStielThodosGasViscosity().GetName(), "Stiel and Thodos Non-Polar Dilute Gas Viscosity");
}

TEST(TransportMethods, RowlinsonHasNoValueAtOrAboveTc)
{
    const RowlinsonResidualLiquidCp rowlinson;
    EXPECT_EQ(rowlinson.Estimate(540.2, 540.2, 0.35), kUndefinedValue);
    EXPECT_EQ(rowlinson.Estimate(600.0, 540.2, 0.35), kUndefinedValue);
    // The residual is ideal gas minus liquid heat capacity, hence negative for a liquid.
    EXPECT_LT(rowlinson.Estimate(300.0, 540.2, 0.35), 0.0);
    EXPECT_EQ(rowlinson.Estimate(300.0, 540.2, kUndefinedValue), kUndefinedValue);
}

TEST(VaporisationMethods, PitzerAndTheSolubilityParameterTemperature)
{
    EXPECT_EQ(PitzerEnthalpyOfVaporization(540.2, 0.35, 540.2), kUndefinedValue);
    // The energy of vaporisation is dH - R T, with R in J/(mol K). The cohesive energy density is
    // that energy per volume, and its square root is the solubility parameter.
    auto delta = [](double Tc, double T, double V) {
        const double dH = PitzerEnthalpyOfVaporization(Tc, 0.2, T);
        return std::sqrt(1000.0 * (dH - 8.31439 * T) / V);
    };
    EXPECT_NEAR(PitzerSolubilityParameter(400.0, 0.2, 0.1), delta(400.0, 298.15, 0.1), 1e-9);
    // A Tc of 250 K lies below 298.15 K, where no liquid exists, so the parameter is taken at 0.7
    // * 250 = 175 K instead.
    EXPECT_NEAR(PitzerSolubilityParameter(250.0, 0.2, 0.1), delta(250.0, 175.0, 0.1), 1e-9);
}

TEST(CostaldMethods, DeviationFunctionClampsAndTheCharacteristicVolumeOfHeptane)
{
    EXPECT_EQ(CostaldDeviationFunction(0.0, 540.2), kUndefinedValue);
    // Temperatures are clamped to 0.25 Tc and 0.99999 Tc: 54.02 K is a tenth of Tc and gives the
    // value at 135.05 K. Zero kelvin is refused and not clamped.
    EXPECT_EQ(CostaldDeviationFunction(54.02, 540.2), CostaldDeviationFunction(0.25 * 540.2, 540.2));
    EXPECT_EQ(CostaldDeviationFunction(600.0, 540.2), CostaldDeviationFunction(0.99999 * 540.2, 540.2));
    const double v = CostaldCharacteristicVolume(100.204, 687.8, 0.3507, 540.2);
    EXPECT_NEAR(v, 0.4294, 5e-4);
    EXPECT_NEAR(v / 0.4304, 1.0, 0.005);
    EXPECT_EQ(CostaldCharacteristicVolume(100.204, kUndefinedValue, 0.3507, 540.2), kUndefinedValue);
}

TEST(LeeKeslerMethods, LeeKeslerVapourPressureOfAHeptaneCutBecomesAntoine5Log)
{
    const double Tb = 371.6, rho = 687.8;
    const double Tc = EstimateLeeKeslerTc(Tb, rho);
    const double Pc = EstimateLeeKeslerPc(Tb, rho);
    const double omega = EstimateLeeKeslerOmega(Tb, rho, Tc, Pc);
    const double* lk = LeeKeslerVaporPressureCoefficients(Tc, Pc, omega);
    ASSERT_NE(lk, nullptr);
    const std::vector<double> source(lk, lk + 6);
    std::vector<double> out;
    ASSERT_TRUE(ConvertCorrelationForm("ExtendedAntoine", "Antoine5Log", out, source.data(), Tb, Tc));
    // Stops the test before the evaluations below read five coefficients through a bare pointer.
    ASSERT_EQ(out.size(), 5u);
    for (int k = 0; k <= 40; ++k) {
        const double T = Tb + k * (Tc - Tb) / 40;
        const double expected = EvaluateCorrelationForm(source.data(), "ExtendedAntoine", -12321.0, T, 1.0, 1.0);
        EXPECT_NEAR(EvaluateCorrelationForm(out.data(), "Antoine5Log", -12321.0, T, 1.0, 1.0) / expected, 1.0, 1e-3)
            << T;
    }
}

}  // namespace
