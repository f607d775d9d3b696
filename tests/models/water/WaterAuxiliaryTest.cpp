/*
 * Checks quick water correlations for saturated-liquid density, vapour pressure, dielectric
 * constant, transport properties and heat of vaporisation against reference values and against
 * each other. Temperatures are in kelvin and the vapour pressure comes back in kPa. The
 * liquid-density functions read a coefficient record that must be filled before use, so those
 * tests build one through a shared helper. Slopes are tested by central differences, and range
 * limits by exact equality with the value at the limit.
 */
#include "models/water/WaterAuxiliary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/water/IAPWSIF97.h"

namespace {

WaterSatLiquidDensityCoeffs Coeffs()
{
    // The record starts zeroed, so a coefficient the initialiser skipped would be 0 and not an
    // indeterminate value.
    WaterSatLiquidDensityCoeffs c{};
    return InitWaterSatLiquidDensityCoeffs(c);
}

TEST(WaterSatLiquidDensity, MatchesTheReleaseTableOfValues)
{
    // Saturated-liquid densities of the 1992 supplementary release's table,
    // rounded there to 6 digits.
    const WaterSatLiquidDensityCoeffs c = Coeffs();
    struct Case {
        double T, rho, tol;
    } cases[] = {
        {273.16, 999.789, 5e-4},
        {373.1243, 958.365, 5e-4},
        {647.096, 322.0, 0.0},
    };
    // The zero tolerance of the last row turns the check into an exact one: the critical density
    // must come back as 322.0 itself.
    for (const Case& k : cases)
        EXPECT_NEAR(WaterSatLiquidDensity(k.T, c), k.rho, k.tol) << k.T;
}

TEST(WaterSatLiquidDensity, ClampsOutsideTheLiquidRange)
{
    const WaterSatLiquidDensityCoeffs c = Coeffs();
    EXPECT_EQ(WaterSatLiquidDensity(647.096, c), 322.0);
    EXPECT_EQ(WaterSatLiquidDensity(700.0, c), 322.0);
    EXPECT_EQ(WaterSatLiquidDensity(250.0, c), WaterSatLiquidDensity(273.16, c));
    // The derivative is clamped in temperature as well: at 250 K it is the slope at 273.16 K, not
    // the zero slope of the held density.
    EXPECT_EQ(WaterSatLiquidDensityDerivative(250.0, c), WaterSatLiquidDensityDerivative(273.16, c));
}

TEST(WaterSatLiquidDensity, SharedRecordEqualsFilledRecord)
{
    const WaterSatLiquidDensityCoeffs c = Coeffs();
    const WaterSatLiquidDensityCoeffs& d = DefaultWaterSatLiquidDensityCoeffs();
    // Exact equality holds if the shared record carries the same coefficients as one filled by
    // hand, so callers may use either.
    for (double T : {280.0, 450.0, 640.0})
        EXPECT_EQ(WaterSatLiquidDensity(T, c), WaterSatLiquidDensity(T, d)) << T;
}

TEST(WaterSatLiquidDensity, DerivativeIsTheSlopeOfTheDensity)
{
    const WaterSatLiquidDensityCoeffs c = Coeffs();
    for (double T : {280.0, 350.0, 450.0, 550.0, 640.0}) {
        const double h = 1e-3;
        const double fd = (WaterSatLiquidDensity(T + h, c) - WaterSatLiquidDensity(T - h, c)) / (2 * h);
        // The absolute term covers rounding. Doubles near 1000 are about 1.1e-13 apart, which the
        // division by 2h = 0.002 turns into about 6e-11 in the slope.
        EXPECT_NEAR(WaterSatLiquidDensityDerivative(T, c), fd, 1e-6 * std::fabs(fd) + 1e-9) << T;
    }
}

TEST(WaterVapourPressure, FollowsTheSteamTableSaturationLine)
{
    // The quick correlation stays within 1 % of the industrial formulation's
    // saturation line over the whole liquid range.
    for (double T = 273.16; T <= 647.0; T += 7.3) {
        // The industrial formulation works in MPa, hence the factor 1000. Steps of 7.3 K from
        // 273.16 K end at 645.46 K, just short of the critical point.
        const double ref = 1000.0 * IF97SaturationPressure(T);
        EXPECT_NEAR(WaterVapourPressure(T), ref, 0.01 * ref) << T;
    }
    EXPECT_NEAR(WaterVapourPressure(273.16), 0.6106, 5e-4);
    EXPECT_NEAR(WaterVapourPressure(373.15), 101.27, 0.05);
}

TEST(WaterVapourPressure, ValueAndSlopeContinuousAtTheJoins)
{
    for (double Tj : {273.16, 647.13}) {
        const double at = WaterVapourPressure(Tj);
        // nextafter gives the adjacent double, so a step between two branches can't hide behind
        // the real change of pressure with temperature.
        const double below = WaterVapourPressure(std::nextafter(Tj, 0.0));
        const double above = WaterVapourPressure(std::nextafter(Tj, 1e9));
        EXPECT_NEAR(below / at, 1.0, 1e-12) << Tj;
        EXPECT_NEAR(above / at, 1.0, 1e-12) << Tj;

        // d ln P / d(1/T) from either side.
        const double h = 1e-4;
        auto slope = [](double Ta, double Tb) {
            return (std::log(WaterVapourPressure(Tb)) - std::log(WaterVapourPressure(Ta))) / (1.0 / Tb - 1.0 / Ta);
        };
        // Both points of a chord lie strictly on one side of the join. A chord across it would mix
        // the branches and blur a kink.
        const double left = slope(Tj - 2 * h, Tj - h);
        const double right = slope(Tj + h, Tj + 2 * h);
        EXPECT_NEAR(left / right, 1.0, 1e-5) << Tj;
    }
}

TEST(WaterVapourPressure, ExtrapolationsStayMonotonic)
{
    // Starting from 0 makes the first comparison a check that the pressure at 200 K is positive.
    double prev = 0.0;
    for (double T : {200.0, 250.0, 273.0, 273.16, 300.0, 647.0, 647.13, 647.2, 700.0, 1000.0}) {
        const double p = WaterVapourPressure(T);
        EXPECT_GT(p, prev) << T;
        prev = p;
    }
}

TEST(WaterDielectricConstant, RoomTemperatureAndCap)
{
    // About 78.4 at 25 C.
    EXPECT_NEAR(WaterDielectricConstant(298.15, nullptr), 78.4, 0.4);
    // The cap is passed by pointer and null means no cap. With it, 450 K gives the value at 373.15
    // K, while 350 K lies below the cap and is unaffected.
    const double cap = 373.15;
    const double atCap = WaterDielectricConstant(cap, &cap);
    EXPECT_EQ(WaterDielectricConstant(cap, nullptr), atCap);
    EXPECT_EQ(WaterDielectricConstant(450.0, &cap), atCap);
    EXPECT_GT(WaterDielectricConstant(350.0, &cap), atCap);
    EXPECT_EQ(WaterDielectricConstant(350.0, &cap), WaterDielectricConstant(350.0, nullptr));
}

TEST(WaterTransportDIPPR, LiquidAndVapourBranches)
{
    struct Case {
        int phase;
        double T, mu, lambda, tol;  // reference values of pure water
    } cases[] = {
        {1, 298.15, 0.00089, 0.607, 0.03},
        {0, 373.15, 1.23e-5, 0.0248, 0.03},
    };
    // The tolerance is relative: 3 % of 0.00089 allows the liquid viscosity to be off by about
    // 2.7e-5.
    for (const Case& k : cases) {
        EXPECT_NEAR(WaterViscosityDIPPR(k.phase, k.T), k.mu, k.tol * k.mu) << k.T;
        EXPECT_NEAR(WaterThermalConductivityDIPPR(k.phase, k.T), k.lambda, k.tol * k.lambda) << k.T;
    }
    // Every phase code other than 1 is the vapour.
    for (int phase : {0, 2, 3, -1}) {
        EXPECT_EQ(WaterViscosityDIPPR(phase, 400.0), WaterViscosityDIPPR(0, 400.0)) << phase;
        EXPECT_EQ(WaterThermalConductivityDIPPR(phase, 400.0), WaterThermalConductivityDIPPR(0, 400.0)) << phase;
    }
    EXPECT_GT(WaterViscosityDIPPR(1, 400.0), 10 * WaterViscosityDIPPR(0, 400.0));
}

// Water in DIPPR 106 form, kJ/kmol.
constexpr DIPPR106Coeffs kWater106 = {52053.0, 0.3199, -0.212, 0.25795, 0.0, 647.096};

// With E = 0 the value is -A(1 - Tr)^(B + C Tr + D Tr^2). At 373.15 K, Tr = 0.5767, the exponent
// is 0.283 and the result about -40800, inside the band of 400.
TEST(VaporizationEnthalpyDIPPR106, NegativeHeatOfVaporisation)
{
    // About 40.66 MJ/kmol at the normal boiling point.
    EXPECT_NEAR(VaporizationEnthalpyDIPPR106(373.15, kWater106), -40660.0, 400.0);
    EXPECT_LT(VaporizationEnthalpyDIPPR106(300.0, kWater106), VaporizationEnthalpyDIPPR106(500.0, kWater106));
}

TEST(VaporizationEnthalpyDIPPR106, ZeroAtAndAboveTheCriticalTemperature)
{
    // The first temperature equals the record's critical temperature, so the boundary itself
    // belongs to the zero branch, for the slope too.
    for (double T : {647.096, 650.0, 1000.0}) {
        EXPECT_EQ(VaporizationEnthalpyDIPPR106(T, kWater106), 0.0) << T;
        EXPECT_EQ(VaporizationEnthalpyDIPPR106dT(T, kWater106), 0.0) << T;
    }
}

TEST(VaporizationEnthalpyDIPPR106, DerivativeIsTheSlope)
{
    // The fifth coefficient is 0 in the water record, so its term in the derivative is exercised
    // by this second record alone.
    const DIPPR106Coeffs withE = {52053.0, 0.3199, -0.212, 0.25795, 0.05, 647.096};
    for (const DIPPR106Coeffs& c : {kWater106, withE})
        for (double T : {280.0, 373.15, 500.0, 640.0}) {
            const double h = 1e-3;
            const double fd =
                (VaporizationEnthalpyDIPPR106(T + h, c) - VaporizationEnthalpyDIPPR106(T - h, c)) / (2 * h);
            EXPECT_NEAR(VaporizationEnthalpyDIPPR106dT(T, c), fd, 1e-6 * std::fabs(fd)) << T;
        }
}

}  // namespace
