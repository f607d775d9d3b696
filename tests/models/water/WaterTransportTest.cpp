/*
 * Tests transport and related properties of water: viscosity, thermal conductivity, surface
 * tension, ice melting pressures, dielectric constant and refractive index. Values are compared
 * with published tables, with a second formulation or with finite differences. Units differ
 * between routines: the industrial transport forms take pressure in kPa, while the density solver,
 * the saturation temperature and the melting curves work in MPa. Several routines report through
 * output arguments preset here to impossible values, so an output left unwritten shows up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "models/water/IAPWS95.h"
#include "models/water/IAPWSIF97.h"
#include "models/water/WaterTransport.h"

namespace {

class WaterTransportTest : public ::testing::Test {
protected:
    WaterPropertyRecord rec;
};

TEST_F(WaterTransportTest, IndustrialFormsAtKnownStates)
{
    // Liquid at one atmosphere; steam at 500 K and one atmosphere (rounded
    // handbook values).
    struct Case {
        int phase;
        double T, P, mu, lambda;
    };
    const Case cases[] = {
        {1, 298.15, 101.325, 890.0e-6, 0.6070},
        {1, 353.15, 101.325, 354.6e-6, 0.6700},
        {0, 500.0, 101.325, 17.3e-6, 0.0359},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.T);
        // The phase comes first for the viscosity but third for the conductivity. Numbers convert
        // silently, so a swapped call would compile.
        EXPECT_NEAR(WaterViscosityIAPWS85(c.phase, c.T, c.P, rec) / c.mu, 1.0, 0.01);
        EXPECT_NEAR(WaterThermalConductivityIAPWS85(c.T, c.P, c.phase, rec) / c.lambda, 1.0, 0.02);
    }
}

TEST_F(WaterTransportTest, SuperheatedLiquidConductivityUsesSaturationTemperature)
{
    const double P = 101.325;
    const double Ts = IF97SaturationTemperature(P / 1000.0);
    EXPECT_NEAR(Ts, 373.12, 0.01);
    const double atTs = WaterThermalConductivityIAPWS85(Ts, P, 1, rec);
    // Liquid asked for at 400 K and one atmosphere is above its boiling point, so the conductivity
    // is taken at the saturation temperature, about 373.12 K.
    EXPECT_DOUBLE_EQ(WaterThermalConductivityIAPWS85(400.0, P, 1, rec), atTs);
    // The vapour at 400 K is not moved.
    EXPECT_LT(WaterThermalConductivityIAPWS85(400.0, P, 0, rec), 0.1);
}

TEST_F(WaterTransportTest, ScientificFormAgreesAwayFromTheCriticalPoint)
{
    double rho, slope;
    // The solve is asserted because the checks below use its density, which would be meaningless
    // after a failure.
    ASSERT_EQ(IAPWS95DensityAtTP(0.101325, 1000.0, 298.15, nullptr, nullptr, rho, slope), 0);
    int flags[kWaterPropertyCodeCount] = {};
    double v[kWaterPropertyCodeCount] = {};
    flags[kW95Viscosity] = flags[kW95ThermalConductivity] = 1;
    IAPWS95PropertiesAtTRho(298.15, rho, flags, v, 0);
    // The tolerance of 2e-8 is about 0.002 % of the viscosity near 890e-6, so the two formulations
    // have to agree closely here.
    EXPECT_NEAR(v[kW95Viscosity], WaterViscosityIAPWS85(1, 298.15, 101.325, rec), 2e-8);
    EXPECT_NEAR(v[kW95ThermalConductivity], 0.6072, 0.002);
}

TEST_F(WaterTransportTest, CriticalEnhancements)
{
    // Near the critical point: a large compressibility switches on the
    // viscosity factor and the conductivity term.
    const double T = 647.5, rho = 320.0, dPdT = 0.27;
    // The reduced compressibility chi is kappa times this scale, about 22.43 MPa. Dividing by it
    // sets chi directly: 100 needs kappa near 4.46 per MPa, and 1 needs about 0.0446.
    const double chiScale = (rho / 317.763) * (rho / 317.763) * 22.115;
    const double kappaBig = 100.0 / chiScale, kappaSmall = 1.0 / chiScale;  // chi 100 and 1
    double lBig = 0.0, lSmall = 0.0;
    const double muBig = WaterTransportIAPWS85Scientific(T, kappaBig, rho, dPdT, &lBig);
    const double muSmall = WaterTransportIAPWS85Scientific(T, kappaSmall, rho, dPdT, &lSmall);
    // Temperature and density are the same in both calls, so the background cancels and the
    // enhancement factor remains: 0.922 * 100^0.0263, about 1.041. At chi = 1 the factor is one.
    EXPECT_NEAR(muBig / muSmall, 0.922 * std::pow(100.0, 0.0263), 1e-12);
    EXPECT_GT(lBig, 2.0 * lSmall);
    // A negative (dP/dT) is floored: no enhancement, only the background.
    double lNeg = 0.0, lZero = 0.0;
    WaterTransportIAPWS85Scientific(T, kappaBig, rho, -1.0, &lNeg);
    WaterTransportIAPWS85Scientific(T, kappaBig, rho, 0.0, &lZero);
    EXPECT_DOUBLE_EQ(lNeg, lZero);
    // The viscosity alone is returned without touching a null output.
    EXPECT_DOUBLE_EQ(WaterTransportIAPWS85Scientific(T, kappaBig, rho, dPdT), muBig);
}

TEST_F(WaterTransportTest, SurfaceTensionTable)
{
    // Published table of values, mN/m to two decimals.
    const double table[][2] = {{273.16, 75.65}, {283.15, 74.22}, {293.15, 72.74}, {303.15, 71.19}, {313.15, 69.60},
                               {323.15, 67.94}, {333.15, 66.24}, {343.15, 64.48}, {353.15, 62.67}, {363.15, 60.82},
                               {373.15, 58.91}, {393.15, 54.97}, {413.15, 50.86}, {433.15, 46.59}, {453.15, 42.19},
                               {473.15, 37.67}, {523.15, 26.04}, {573.15, 14.36}, {623.15, 3.67},  {643.15, 0.39}};
    for (const auto& r : table) {
        // The table is rounded to 0.01 mN/m, which alone accounts for an error of up to 0.005; the
        // tolerance is barely wider.
        EXPECT_NEAR(WaterSurfaceTensionIAPWS(r[0], rec) * 1000.0, r[1], 0.0051) << r[0];
        double s94 = 0.0;
        EXPECT_EQ(WaterSurfaceTensionIAPWS94(r[0], s94), 0);
        EXPECT_NEAR(s94 * 1000.0, r[1], 0.0051);
    }
    EXPECT_EQ(WaterSurfaceTensionIAPWS(647.096, rec), 0.0);
    EXPECT_EQ(WaterSurfaceTensionIAPWS(700.0, rec), 0.0);
}

TEST_F(WaterTransportTest, SurfaceTensionStatusCodes)
{
    struct Case {
        double T;
        int status;
        bool zero;
    };
    // The limits are inclusive: 253.15 K already gives status 3 with a value, and 273.16 K gives
    // status 0. At 647.096 K the zero is a valid result, but at 647.1 K it comes with status 2.
    const Case cases[] = {{253.14, 1, true}, {253.15, 3, false}, {273.15, 3, false},
                          {273.16, 0, false}, {647.096, 0, true}, {647.1, 2, true}};
    for (const Case& c : cases) {
        double s = -1.0;
        EXPECT_EQ(WaterSurfaceTensionIAPWS94(c.T, s), c.status) << c.T;
        EXPECT_EQ(s == 0.0, c.zero) << c.T;
    }
}

TEST_F(WaterTransportTest, IceIhMeltingCurve)
{
    int flag = -1;
    double p = -1.0;
    EXPECT_NEAR(IceIhMeltingPressure(273.16, flag, p), 0.000611657, 1e-15);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(p, IceIhMeltingPressure(273.16, flag, p));
    EXPECT_NEAR(IceIhMeltingPressure(251.165, flag, p), 209.9, 0.1);  // joins ice III
    for (double T : {250.0, 280.0}) {
        EXPECT_EQ(IceIhMeltingPressure(T, flag, p), 0.0);
        // Flag 1 means colder than the curve's end at 251.165 K and flag 2 warmer than the triple
        // point; the pressure is 0 in both cases.
        EXPECT_EQ(flag, T < 251.165 ? 1 : 2);
        EXPECT_EQ(p, 0.0);
    }
}

TEST_F(WaterTransportTest, HighPressureIceForms)
{
    struct Case {
        double T;
        int flag, form;
        double p;
    };
    // The rows sit on both sides of each join. The join temperature belongs to the lower form, so
    // 256.164 K is ice III and 256.165 K is ice V, with nearly the same pressure.
    const Case cases[] = {
        {251.165, 0, 3, 209.9}, {256.164, 0, 3, 350.1}, {256.165, 0, 5, 350.1}, {273.31, 0, 5, 632.4},
        {273.32, 0, 6, 632.4},  {355.0, 0, 6, 2216.0},  {355.01, 0, 7, 2216.0}, {251.0, 1, 0, 0.0},
        {716.0, 2, 0, 0.0},
    };
    for (const Case& c : cases) {
        int flag = -1, form = -1;
        double p = -1.0;
        const double r = HighPressureIceMeltingPressure(c.T, flag, form, p);
        SCOPED_TRACE(c.T);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(form, c.form);
        // The tolerance is 0.2 % of the expected pressure, so it vanishes for the out-of-range
        // rows and they must return exactly 0.
        EXPECT_NEAR(r, c.p, c.p * 2e-3);
        EXPECT_EQ(r, p);
    }
}

TEST_F(WaterTransportTest, DielectricConstantTable)
{
    // Published check values: T, p (MPa), molar density (mol/dm3), epsilon.
    const double table[][4] = {
        {240, 0.101325, 54.33701, 104.34982}, {300, 0.101325, 55.31735, 77.74735}, {300, 10, 55.56148, 78.11269},
        {300, 1000, 68.69265, 103.69632},     {650, 10, 2.24692, 1.26715},        {650, 100, 40.31090, 17.71733},
        {650, 500, 52.58636, 26.62132},       {870, 10, 1.45275, 1.12721},        {870, 100, 20.98927, 4.98281},
        {870, 500, 45.01376, 15.09746},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r[0]);
        // Molar density times molar mass gives kg/m3: 54.33701 * 18.015268 is about 978.9.
        const double rho = r[2] * 18.015268;
        EXPECT_NEAR(WaterDielectricConstantIAPWS97(r[0], rho), r[3], 3e-5 * r[3] / 10.0 + 1e-5);
        // The density comes from the formulation's own solve.
        double solved, slope;
        ASSERT_EQ(IAPWS95DensityAtTP(r[1], rho, r[0], nullptr, nullptr, solved, slope), 0);
        // The reference densities have five decimals, so rounding alone can account for 5e-6.
        EXPECT_NEAR(solved / 18.015268, r[2], 6e-6);
    }
}

TEST_F(WaterTransportTest, DielectricDerivativesMatchDifferences)
{
    WaterDielectricDerivatives d;
    const double T = 400.0, rho = 940.0;
    const double e = WaterDielectricConstantIAPWS97(T, rho, &d);
    const double h = 0.05;
    // The temperature derivative is taken at constant density, not at constant pressure, so rho
    // stays fixed while T moves by 0.05 K each way.
    EXPECT_NEAR(d.dT, (WaterDielectricConstantIAPWS97(T + h, rho) - WaterDielectricConstantIAPWS97(T - h, rho)) / (2 * h),
                1e-6);
    EXPECT_NEAR(d.dRho,
                (WaterDielectricConstantIAPWS97(T, rho + h) - WaterDielectricConstantIAPWS97(T, rho - h)) / (2 * h),
                1e-7);
    EXPECT_LT(d.dT, 0.0);
    EXPECT_GT(d.dRho, 0.0);
    EXPECT_GT(e, 40.0);
    // Close above 228 K the steps stay on the defined side.
    WaterDielectricConstantIAPWS97(228.01, 1000.0, &d);
    EXPECT_TRUE(std::isfinite(d.dTdT));
}

TEST_F(WaterTransportTest, RefractiveIndex)
{
    const double lambdas[4] = {0.2265, 0.5893, 5.432937 * 0.589, 0.13};
    double n[4] = {-1, -1, -1, -1};
    int flags[4] = {9, 9, 9, 9};
    // Refused wavelengths don't stop the loop: they get an index of 0 and a flag of 2 or -2, while
    // the others are still computed.
    WaterRefractiveIndexIAPWS97(lambdas, n, 298.15, 997.047435, flags, 4);
    EXPECT_NEAR(n[0], 1.39277824, 1e-8);
    EXPECT_EQ(n[2], 0.0);  // infrared resonance
    EXPECT_EQ(flags[2], 2);
    EXPECT_EQ(n[3], 0.0);  // below the ultraviolet resonance
    EXPECT_EQ(flags[3], -2);
    EXPECT_EQ(flags[0], 0);
    // Passing lambdas + 1 with a count of 1 evaluates 0.5893 alone and writes it to n[0]; the
    // later slots keep their earlier values.
    WaterRefractiveIndexIAPWS97(lambdas + 1, n, 773.15, 30.4758534, flags, 1);
    EXPECT_NEAR(n[0], 1.00949307, 1e-8);
    // Range flags by wavelength alone; null outputs are allowed.
    const double w[5] = {0.19, 0.5, 1.5, 2.0, 0.17};
    int f[5];
    WaterRefractiveIndexIAPWS97(w, nullptr, 300.0, 996.0, f, 5);
    // The sign tells the side, negative for short wavelengths and positive for long ones, and the
    // size tells how far out: 0.19 gives -1 and 0.17 gives -2.
    const int expected[5] = {-1, 0, 1, 2, -2};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(f[k], expected[k]) << w[k];
    // With a count of 0 neither array is needed, so the null flags pointer is acceptable.
    WaterRefractiveIndexIAPWS97(w, n, 300.0, 996.0, nullptr, 0);  // nothing to do
}

}  // namespace
