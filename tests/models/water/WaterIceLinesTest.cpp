/*
 * Tests the ice boundary lines of water, the density solver's refusals near them, the surface
 * tension and the range codes of the property routines. Pressures on the ice lines are in MPa.
 * Temperature-from-pressure functions are checked by feeding their result back into the pressure
 * functions and comparing logarithms. Results come with a status, and an out-of-range input may
 * still yield a usable limit value, so callers have to read both. The range codes are filled per
 * request and decide whether a state is evaluated at all.
 */
#include "models/water/WaterIceLines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/water/IAPWS95.h"
#include "models/water/WaterPropertyRecord.h"
#include "models/water/WaterTransport.h"

namespace {

TEST(WaterIceLines, SublimationTemperatureAndItsEnds)
{
    int status = -1;
    // Status starts at -1, a value no check here expects, so the routine has to write it even on
    // success.
    const double Tt = IceSublimationTemperature(0.000611657, status);
    EXPECT_EQ(status, 0);
    int s = 0;
    EXPECT_LT(std::fabs(std::log(IceSublimationPressure(Tt, s) / 0.000611657)), 1e-8);
    EXPECT_NEAR(Tt, 273.16, 1e-6);
    const double p230 = IceSublimationPressure(230.0, s);
    EXPECT_EQ(s, 0);
    EXPECT_NEAR(IceSublimationTemperature(p230, status), 230.0, 1e-6);
    EXPECT_EQ(status, 0);
    const double p190 = IceSublimationPressure(190.0, s);
    // Half the pressure at 190 K lies below the line's cold end, so the temperature is held at 190
    // K with status 1. Above the triple-point pressure it is held at 273.16 K with status 2.
    EXPECT_EQ(IceSublimationTemperature(0.5 * p190, status), 190.0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(IceSublimationTemperature(0.001, status), 273.16);
    EXPECT_EQ(status, 2);
    IceSublimationPressure(180.0, s);
    EXPECT_EQ(s, 1);
    IceSublimationPressure(280.0, s);
    EXPECT_EQ(s, 2);
}

TEST(WaterIceLines, MeltingTemperatureOnEachLine)
{
    int form = 0, status = -1;
    EXPECT_EQ(IceMeltingTemperature(25000.0, form, status), 715.0);
    EXPECT_EQ(status, 2);
    // Ice Ih melts at lower temperatures as pressure rises, so the low-pressure limit returns
    // 273.16 K, the warm end of that line.
    EXPECT_EQ(IceMeltingTemperature(0.0001, form, status), 273.16);
    EXPECT_EQ(status, 1);
    const struct {
        double P;
        int form;
    } cases[] = {{100.0, 1}, {250.0, 3}, {400.0, 5}, {1000.0, 6}, {5000.0, 7}};
    for (const auto& c : cases) {
        const double T = IceMeltingTemperature(c.P, form, status);
        EXPECT_EQ(status, 0) << c.P;
        EXPECT_EQ(form, c.form) << c.P;
        int flag = 0, f = 0;
        double pm = 0.0;
        // Form 1 has its own melting-pressure routine; forms 3, 5, 6 and 7 share the other. The
        // form just returned therefore picks the function that must reproduce the pressure.
        if (c.form == 1)
            IceIhMeltingPressure(T, flag, pm);
        else
            HighPressureIceMeltingPressure(T, flag, f, pm);
        EXPECT_LT(std::fabs(std::log(pm / c.P)), 1e-8) << c.P;
    }
}

TEST(WaterIceLines, DensityRoutineRefusesStatesFarBelowTheIceLine)
{
    // The slope starts at 1.0 so that a refusal has to reset it to 0.
    double rho = 0.0, slope = 1.0;
    EXPECT_EQ(IAPWS95DensityAtTP(100.0, 1000.0, 200.0, nullptr, nullptr, rho, slope), 7);
    EXPECT_EQ(rho, 1e-20);
    EXPECT_EQ(slope, 0.0);
    // Code 6 hands the second argument, 900, back as the density, whereas code 7 gives 1e-20.
    // Neither is a solved density, so the return code must be tested first.
    EXPECT_EQ(IAPWS95DensityAtTP(1e-7, 900.0, 150.0, nullptr, nullptr, rho, slope), 6);
    EXPECT_EQ(rho, 900.0);
    EXPECT_EQ(IAPWS95DensityAtTP(100.0, 1000.0, 260.0, nullptr, nullptr, rho, slope), 0);
}

TEST(WaterIceLines, SurfaceTension)
{
    double sigma = 0.0;
    EXPECT_EQ(WaterSurfaceTensionIAPWS94(300.0, sigma), 0);
    EXPECT_NEAR(sigma, 0.07169, 5e-5);
    // Status 3 still delivers a value, while status 1 delivers 0. A nonzero status alone doesn't
    // mean the result is missing.
    EXPECT_EQ(WaterSurfaceTensionIAPWS94(260.0, sigma), 3);
    EXPECT_GT(sigma, 0.07);
    EXPECT_EQ(WaterSurfaceTensionIAPWS94(250.0, sigma), 1);
    EXPECT_EQ(sigma, 0.0);
}

// Each auxiliary row at a state inside and just outside its limits, and the
// critical-region box.
TEST(WaterPropertyRangeCodes, AuxiliaryRowsAndTheCriticalBox)
{
    struct Case {
        double T, rho;
        int row, code;
    };
    // Liquid at 1000 kg/m3 and 300 K lies near 8 MPa; lighter stretched liquid has P < 0.
    const Case cases[] = {
        {300.0, 1000.0, 0, 0},  {1300.0, 1.0, 0, 1},  {270.0, 999.8, 0, 1}, {180.0, 1000.0, 0, 2},
        {300.0, 1000.0, 1, 0},  {1200.0, 1.0, 1, 1},  {300.0, 1000.0, 2, 0}, {1100.0, 1.0, 2, 1},
        {300.0, 1000.0, 3, 0},  {880.0, 1.0, 3, 1},   {230.0, 1e-4, 3, 1},   {300.0, 1000.0, 4, 0},
        {780.0, 1.0, 4, 1},    {300.0, 1070.0, 4, 1}, {5100.0, 1.0, 1, 2},  {300.0, -1.0, 2, 2},
    };
    for (const Case& c : cases) {
        WaterRangeRequest request;
        request.auxiliary[c.row] = true;
        WaterRangeCodes codes;
        WaterPropertyRangeCodes(c.T, c.rho, request, codes, 0);
        EXPECT_EQ(codes.auxiliary[c.row], c.code) << c.T << " " << c.rho << " row " << c.row;
        // Rows that were not requested must stay 0, even when the state would lie outside their
        // limits.
        for (int k = 0; k < 5; ++k)
            if (k != c.row) {
                EXPECT_EQ(codes.auxiliary[k], 0);
            }
    }
    // The flag needs both temperature and density inside the box. The incoming status matters too:
    // 0, 3 and -3 leave the flag set at 650 K and 322 kg/m3, and 2 suppresses it.
    const struct {
        double T, rho;
        int status, flag;
    } box[] = {{650.0, 322.0, 0, 1},  {647.07, 322.0, 0, 0}, {652.1, 322.0, 0, 0}, {650.0, 320.3, 0, 0},
               {650.0, 323.7, 0, 0},  {650.0, 322.0, 3, 1},  {650.0, 322.0, -3, 1}, {650.0, 322.0, 2, 0}};
    for (const auto& b : box) {
        WaterRangeRequest request;
        request.critical = true;
        WaterRangeCodes codes;
        WaterPropertyRangeCodes(b.T, b.rho, request, codes, b.status);
        EXPECT_EQ(codes.critical, b.flag) << b.T << " " << b.rho << " " << b.status;
    }
    WaterRangeRequest ice;
    ice.ice = true;
    WaterRangeCodes codes;
    WaterPropertyRangeCodes(-1.0, 1.0, ice, codes, 0);
    EXPECT_EQ(codes.ice, 2);
}

TEST(WaterPropertyRangeCodes, OutOfRangeSinglePhaseStateIsNotEvaluated)
{
    WaterPropertyRecord record;
    record.requestFlags[2] = 1;
    // The -1.0 is a marker: it survives the refused state and is replaced once the same record is
    // used for a valid one.
    record.values[2] = -1.0;
    record.rangeRequest.auxiliary[0] = true;
    WaterPropertiesAtTP(5100.0, 1.0, record);
    EXPECT_EQ(record.rangeCodes.auxiliary[0], 2);
    EXPECT_EQ(record.values[2], -1.0);
    WaterPropertiesAtTP(300.0, 1000.0, record);
    EXPECT_EQ(record.rangeCodes.auxiliary[0], 0);
    EXPECT_NEAR(record.values[2], 1000.0, 1e-9);
}

}  // namespace
