#include "models/water/IAPWSIF97.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <limits>

#include "models/water/WaterAuxiliary.h"
#include "support/AllocationCounter.h"

namespace {

// Published check values carry 9 significant digits: agree to half a unit
// in the last of them.
void ExpectPublished(double value, double published, const char* what, double T, double P)
{
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(published))) - 8);
    EXPECT_NEAR(value, published, 0.5 * unit) << what << " at T=" << T << " P=" << P;
}

// One row of a check table: v (or P for region 3), h, u, s, cp, w.
struct CheckRow {
    double T, x, first, h, u, s, cp, w;
};

void ExpectRow(const IF97State& st, const CheckRow& r, bool pressureFirst)
{
    ExpectPublished(pressureFirst ? st.P : st.v, r.first, pressureFirst ? "P" : "v", r.T, r.x);
    ExpectPublished(st.h, r.h, "h", r.T, r.x);
    ExpectPublished(st.u, r.u, "u", r.T, r.x);
    ExpectPublished(st.s, r.s, "s", r.T, r.x);
    ExpectPublished(st.cp, r.cp, "cp", r.T, r.x);
    ExpectPublished(st.w, r.w, "w", r.T, r.x);
}

// Check tables of the 1997 release: T (K), p (MPa), then v, h, u, s, cp, w.
constexpr CheckRow kRegion1Checks[] = {
    {300, 3, 0.100215168e-02, 0.115331273e+03, 0.112324818e+03, 0.392294792e+00, 0.417301218e+01, 0.150773921e+04},
    {300, 80, 0.971180894e-03, 0.184142828e+03, 0.106448356e+03, 0.368563852e+00, 0.401008987e+01, 0.163469054e+04},
    {500, 3, 0.120241800e-02, 0.975542239e+03, 0.971934985e+03, 0.258041912e+01, 0.465580682e+01, 0.124071337e+04},
};
constexpr CheckRow kRegion2Checks[] = {
    {300, 0.0035, 0.394913866e+02, 0.254991145e+04, 0.241169160e+04, 0.852238967e+01, 0.191300162e+01,
     0.427920172e+03},
    {700, 0.0035, 0.923015898e+02, 0.333568375e+04, 0.301262819e+04, 0.101749996e+02, 0.208141274e+01,
     0.644289068e+03},
    {700, 30, 0.542946619e-02, 0.263149474e+04, 0.246861076e+04, 0.517540298e+01, 0.103505092e+02, 0.480386523e+03},
};
constexpr CheckRow kMetastableChecks[] = {
    {450, 1, 0.192516540e+00, 0.276881115e+04, 0.257629461e+04, 0.656660377e+01, 0.276349265e+01, 0.498408101e+03},
    {440, 1, 0.186212297e+00, 0.274015123e+04, 0.255393894e+04, 0.650218759e+01, 0.298166443e+01, 0.489363295e+03},
    {450, 1.5, 0.121685206e+00, 0.272134539e+04, 0.253881758e+04, 0.629170440e+01, 0.362795578e+01,
     0.481941819e+03},
};
// Region 3: T (K), rho (kg/m3), then p, h, u, s, cp, w.
constexpr CheckRow kRegion3Checks[] = {
    {650, 500, 0.255837018e+02, 0.186343019e+04, 0.181226279e+04, 0.405427273e+01, 0.138935717e+02, 0.502005554e+03},
    {650, 200, 0.222930643e+02, 0.237512401e+04, 0.226365868e+04, 0.485438792e+01, 0.446579342e+02, 0.383444594e+03},
    {750, 500, 0.783095639e+02, 0.225868845e+04, 0.210206932e+04, 0.446971906e+01, 0.634165359e+01, 0.760696041e+03},
};
// Region 5 as first released (five-term residual part).
constexpr CheckRow kRegion5Checks[] = {
    {1500, 0.5, 0.138455354e+01, 0.521976332e+04, 0.452748654e+04, 0.965408431e+01, 0.261610228e+01,
     0.917071933e+03},
    {1500, 8, 0.865156616e-01, 0.520609634e+04, 0.451397105e+04, 0.836546724e+01, 0.264453866e+01, 0.919708859e+03},
    {2000, 8, 0.115743146e+00, 0.658380291e+04, 0.565785774e+04, 0.915671044e+01, 0.285306750e+01, 0.105435806e+04},
};

// Region 5 as revised in 2007 (six-term residual part), its own check table.
constexpr CheckRow kRegion5RevisedChecks[] = {
    {1500, 0.5, 0.138455090e+01, 0.521976855e+04, 0.452749310e+04, 0.965408875e+01, 0.261609445e+01,
     0.917068690e+03},
    {1500, 30, 0.230761299e-01, 0.516723514e+04, 0.447495124e+04, 0.772970133e+01, 0.272724317e+01,
     0.928548002e+03},
    {2000, 30, 0.311385219e-01, 0.657122604e+04, 0.563707038e+04, 0.853640523e+01, 0.288569882e+01,
     0.106736948e+04},
};

TEST(IF97RegionEquations, PublishedCheckValues)
{
    for (const CheckRow& r : kRegion1Checks)
        ExpectRow(IF97Region1(r.x, r.T), r, false);
    for (const CheckRow& r : kRegion2Checks)
        ExpectRow(IF97Region2(r.x, r.T), r, false);
    for (const CheckRow& r : kMetastableChecks)
        ExpectRow(IF97Metastable(r.x, r.T), r, false);
    for (const CheckRow& r : kRegion3Checks)
        ExpectRow(IF97Region3(1.0 / r.x, r.T), r, true);
    for (const CheckRow& r : kRegion5Checks)
        ExpectRow(IF97Region5(r.x, r.T), r, false);
    for (const CheckRow& r : kRegion5RevisedChecks)
        ExpectRow(IF97Region5Revised(r.x, r.T), r, false);
}

// Region 5 keeps the first edition up to 10 MPa and takes the revision above;
// at 10 MPa the two differ by a few 1e-5 in h and v and up to 1e-3 in cp.
TEST(IF97RegionEquations, Region5EditionFollowsThePressure)
{
    for (const CheckRow& r : kRegion5RevisedChecks)
        if (r.x > 10.0) ExpectRow(IF97Region5(r.x, r.T), r, false);
    for (double T : {1100.0, 1500.0, 2273.15}) {
        const IF97State below = IF97Region5(10.0, T), above = IF97Region5(10.0 + 1e-9, T);
        EXPECT_NE(below.h, IF97Region5Revised(10.0, T).h) << "10 MPa itself is first-edition, T=" << T;
        EXPECT_NEAR(above.h, below.h, 1e-4 * below.h) << T;
        EXPECT_NEAR(above.v, below.v, 1e-4 * below.v) << T;
        EXPECT_NEAR(above.cp, below.cp, 1e-3 * below.cp) << T;
        EXPECT_NEAR(above.w, below.w, 1e-3 * below.w) << T;
    }
}

TEST(IF97RegionEquations, Region3PressureAloneAgreesWithFullState)
{
    for (const CheckRow& r : kRegion3Checks) {
        const double P = IF97Region3(1.0 / r.x, r.T).P;
        EXPECT_NEAR(IF97Region3Pressure(1.0 / r.x, r.T), P, 1e-13 * P) << r.T;
    }
}

TEST(IF97Saturation, PublishedPressuresAndTemperatures)
{
    struct Case {
        double T, p;
    } psat[] = {{300, 0.353658941e-02}, {500, 0.263889776e+01}, {600, 0.123443146e+02}};
    for (const Case& c : psat)
        ExpectPublished(IF97SaturationPressure(c.T), c.p, "ps", c.T, 0);
    Case tsat[] = {{0.372755919e+03, 0.1}, {0.453035632e+03, 1}, {0.584149488e+03, 10}};
    for (const Case& c : tsat)
        ExpectPublished(IF97SaturationTemperature(c.p), c.T, "Ts", 0, c.p);
}

TEST(IF97Saturation, VapourPressureInKilopascalClearsTheDensityLists)
{
    WaterPropertyRecord rec;
    for (int i = 0; i < kWaterPropertyCodeCount; ++i) {
        rec.densityFlags[i] = 7;
        rec.densityValues[i] = 3.5;
    }
    EXPECT_DOUBLE_EQ(IF97VapourPressure(500.0, rec), 1000.0 * IF97SaturationPressure(500.0));
    for (int i = 0; i < kWaterPropertyCodeCount; ++i) {
        EXPECT_EQ(rec.densityFlags[i], 0) << i;
        EXPECT_EQ(rec.densityValues[i], 0.0) << i;
    }
}

TEST(IF97Boundary23, PublishedPointAndInverse)
{
    ExpectPublished(IF97B23Pressure(623.15), 0.165291643e+02, "p23", 623.15, 0);
    EXPECT_NEAR(IF97B23Temperature(0.165291643e+02), 623.15, 1e-6);
    for (double T : {650.0, 700.0, 800.0, 863.15})
        EXPECT_NEAR(IF97B23Temperature(IF97B23Pressure(T)), T, 1e-8) << T;
}

TEST(IF97Region, SelectsTheRegionOfAState)
{
    const WaterPropertyRecord rec;
    const double Tnear = 623.15 + 5e-7;  // within the tolerance: still tested against the saturation line
    const double psNear = IF97SaturationPressure(Tnear);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double T, P;
        int region;
    } cases[] = {
        {300.0, 3.0, 1},
        {300.0, 0.0035, 2},
        {500.0, IF97SaturationPressure(500.0), 4},
        {500.0, IF97SaturationPressure(500.0) + 2e-6, 1},
        {500.0, IF97SaturationPressure(500.0) - 2e-6, 2},
        {Tnear, psNear, 4},
        {Tnear, psNear + 1e-3, 1},
        {Tnear, psNear - 1e-3, 2},
        {623.16, 20.0, 3},  // B23 lies between 10 and 20 MPa here
        {623.16, 10.0, 2},
        {650.0, 25.0, 3},
        {600.0, 30.0, 1},
        {1073.15, 10.0, 5},
        {1073.15, 10.1, 2},
        {1073.16, 10.1, 5},  // the revised region 5 holds above 1073.15 K to 50 MPa
        {1500.0, 30.0, 5},
        {2273.15, 50.0, 5},
        {1500.0, 50.1, 2},
        {2300.0, 30.0, 2},
        {2273.15, 0.5, 5},
        {2300.0, 0.5, 2},
        {1000.0, 5.0, 2},
        {nan, 5.0, 0},
        {500.0, nan, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IF97Region(c.T, c.P, rec), c.region) << "T=" << c.T << " P=" << c.P;
}

class IF97Fixture : public ::testing::Test {
protected:
    WaterPropertyRecord rec;
    int Region(double T, double PkPa) const { return IF97Region(T, PkPa / 1000.0, rec); }
};

// Both sides of the saturation line inside region 3: on the isobar the
// region-3 pressure matches from below and the Gibbs energies agree.
TEST_F(IF97Fixture, Region3SaturatedVolumesAreInEquilibrium)
{
    for (double P : {16.6, 18.0, 20.0, 21.0, 21.7, 22.0, 22.05, 22.0639}) {
        const double Ts = IF97SaturationTemperature(P);
        const double vl = IF97Region3SatLiquidVolume(P, Ts, rec);
        const double vv = IF97Region3SatVapourVolume(P, Ts, rec);
        const IF97State l = IF97Region3(vl, Ts), v = IF97Region3(vv, Ts);
        EXPECT_LT(vl, vv) << P;
        EXPECT_LE(l.P, P) << P;
        EXPECT_LT(P - l.P, 1e-6) << P;
        EXPECT_LT(P - v.P, 1e-6) << P;
        EXPECT_NEAR(l.h - Ts * l.s, v.h - Ts * v.s, 5e-3) << P;
    }
}

TEST_F(IF97Fixture, SaturatedVolumesMeetAtTheCriticalPoint)
{
    const double vc = 1.0 / rec.rhoc;
    EXPECT_EQ(IF97SatLiquidVolume(22.064, rec), vc);
    EXPECT_EQ(IF97SatVapourVolume(22.064, rec), vc);
    // The last 0.00001 MPa below the critical pressure is linear in P.
    EXPECT_NEAR(IF97SatLiquidVolume(22.0639999, rec), vc, 1e-7);
    EXPECT_NEAR(IF97SatVapourVolume(22.0639999, rec), vc, 1e-6);
    EXPECT_LT(IF97SatLiquidVolume(22.064 - 5e-6, rec), IF97SatVapourVolume(22.064 - 5e-6, rec));
}

// The saturated routines switch from regions 1/2 to region 3 at 623.15 K;
// the values on both sides of that pressure agree, and the liquid enthalpy
// runs into the critical enthalpy like the vapour one.
TEST_F(IF97Fixture, SaturatedPropertiesContinuousAcrossRegion3)
{
    const double P13 = IF97SaturationPressure(623.15);
    const double below = P13 * (1 - 1e-9), above = P13 * (1 + 1e-9);
    EXPECT_NEAR(IF97SatLiquidVolume(above, rec) / IF97SatLiquidVolume(below, rec), 1.0, 1e-3);
    EXPECT_NEAR(IF97SatVapourVolume(above, rec) / IF97SatVapourVolume(below, rec), 1.0, 1e-3);
    EXPECT_NEAR(IF97SatLiquidEnthalpy(above, rec), IF97SatLiquidEnthalpy(below, rec), 0.1);
    EXPECT_NEAR(IF97SatVapourEnthalpy(above, rec), IF97SatVapourEnthalpy(below, rec), 0.1);
    EXPECT_NEAR(IF97SatLiquidEntropy(above, rec), IF97SatLiquidEntropy(below, rec), 1e-4);
    EXPECT_NEAR(IF97SatVapourEntropy(above, rec), IF97SatVapourEntropy(below, rec), 1e-4);

    const double hc = IF97Region3(1.0 / rec.rhoc, rec.Tc).h;
    EXPECT_DOUBLE_EQ(IF97SatLiquidEnthalpy(22.064, rec), hc);
    EXPECT_DOUBLE_EQ(IF97SatVapourEnthalpy(22.064, rec), hc);
    EXPECT_NEAR(IF97SatLiquidEnthalpy(22.0639, rec), hc, 5.0);
    EXPECT_NEAR(IF97SatVapourEnthalpy(22.0639, rec), hc, 5.0);
    // Near-critical liquid enthalpy comes from region 3, not from the
    // region-1 equation pushed past its range (about 160 kJ/kg lower there).
    const double Ts = IF97SaturationTemperature(22.0);
    EXPECT_NEAR(IF97SatLiquidEnthalpy(22.0, rec), IF97Region3(IF97Region3SatLiquidVolume(22.0, Ts, rec), Ts).h,
                1e-9);
}

TEST_F(IF97Fixture, Region3VolumeSolvesThePressure)
{
    // Check-table states, each reached from its pressure.
    for (const CheckRow& r : kRegion3Checks)
        for (int phase : {0, 1}) {
            const double P = r.first * 1000.0;
            ASSERT_EQ(Region(r.T, P), 3);
            EXPECT_NEAR(IF97DensityAtTP(phase, r.T, P, rec, 3), r.x, 1e-5 * r.x) << r.T << " " << phase;
        }
    // A grid over region 3: the volume found reproduces the pressure.
    for (double T = 623.2; T <= 860.0; T += 11.3)
        for (double P = 16.6; P <= 100.0; P += 3.7) {
            if (IF97Region(T, P, rec) != 3)
                continue;
            for (int phase : {0, 1}) {
                const double v = IF97Region3Volume(phase, P, T, rec);
                EXPECT_NEAR(IF97Region3Pressure(v, T), P, 1e-9 * P) << T << " " << P << " " << phase;
            }
        }
}

// States the fitted brackets do not cover still get a volume that gives
// the pressure: the 25 MPa isobar itself, pressures above the 110.317 MPa
// isobar and temperatures past its fitted range.
TEST_F(IF97Fixture, Region3VolumeOutsideTheFittedBrackets)
{
    struct Case {
        double T, P;
    } cases[] = {{640.0, 25.0}, {630.0, 25.0}, {650.0, 150.0}, {700.0, 120.0}, {800.0, 150.0}, {900.0, 150.0}};
    for (const Case& c : cases) {
        ASSERT_EQ(IF97Region(c.T, c.P, rec), 3) << c.T << " " << c.P;
        const double v = IF97Region3Volume(1, c.P, c.T, rec);
        ASSERT_TRUE(std::isfinite(v) && v > 0.0) << c.T << " " << c.P;
        EXPECT_NEAR(IF97Region3Pressure(v, c.T), c.P, 1e-9 * c.P) << c.T << " " << c.P;
    }
}

TEST_F(IF97Fixture, Region3VolumeOnTheSaturationTemperature)
{
    const double P = 20.0, Ts = IF97SaturationTemperature(P);
    EXPECT_EQ(IF97Region3Volume(1, P, Ts, rec), IF97Region3SatLiquidVolume(P, Ts, rec));
    EXPECT_EQ(IF97Region3Volume(0, P, Ts, rec), IF97Region3SatVapourVolume(P, Ts, rec));
    // Any phase other than liquid is the vapour, never a zero volume.
    EXPECT_EQ(IF97Region3Volume(2, P, Ts, rec), IF97Region3SatVapourVolume(P, Ts, rec));
}

TEST_F(IF97Fixture, Region3SaturatedVolumeBelowTheFittedRows)
{
    // Below the saturation pressure at 623.15 K the liquid side starts from
    // the first row as the vapour side does: a finite, positive volume.
    const double P = 15.0, Ts = IF97SaturationTemperature(P);
    const double vl = IF97Region3SatLiquidVolume(P, Ts, rec);
    EXPECT_TRUE(std::isfinite(vl));
    EXPECT_GT(vl, 0.0);
}

TEST_F(IF97Fixture, Region3CodeForALiquidStateStillSolvesThePressure)
{
    // A caller may pass region 3 for a state below 623.15 K, where the
    // isobar volumes of the brackets do not exist.
    for (double P : {5.0, 20.0, 23.0, 30.0}) {
        const double rho = IF97DensityAtTP(1, 610.0, 1000.0 * P, rec, 3);
        ASSERT_TRUE(std::isfinite(rho) && rho > 0.0) << P;
        EXPECT_NEAR(IF97Region3Pressure(1.0 / rho, 610.0), P, 1e-8 * P) << P;
    }
}

TEST_F(IF97Fixture, Region3BoundVolumes)
{
    EXPECT_EQ(IF97Region3BoundVolume(30.0, 640.0), 0.0);
    EXPECT_EQ(IF97Region3BoundVolume(25.0, 620.0), 0.0);
    EXPECT_EQ(IF97Region3BoundVolume(110.317, 900.0), 0.0);
    // Each volume lies close to the region-3 volume on its isobar.
    for (double T : {625.0, 635.0, 640.0, 645.0}) {
        const double v = IF97Region3BoundVolume(25.0, T);
        EXPECT_NEAR(IF97Region3Pressure(v, T), 25.0, 0.5) << T;
    }
    for (double T : {650.0, 700.0, 750.0, 820.0, 870.0}) {
        const double v = IF97Region3BoundVolume(110.317, T);
        EXPECT_NEAR(IF97Region3Pressure(v, T) / 110.317, 1.0, 0.02) << T;
    }
}

TEST_F(IF97Fixture, MetastableLimitIsTheFivePercentMoistureLine)
{
    for (double P : {0.1, 1.0, 5.0, 10.0, 16.0}) {
        const double T = IF97MetastableLimitTemperature(P, rec);
        const double target = 0.95 * IF97SatVapourEnthalpy(P, rec) + 0.05 * IF97SatLiquidEnthalpy(P, rec);
        EXPECT_NEAR(IF97Metastable(P, T).h, target, 0.001) << P;
        EXPECT_LT(T, IF97SaturationTemperature(P)) << P;
    }
    // At low pressure the line lies below the floor.
    EXPECT_EQ(IF97MetastableLimitTemperature(0.001, rec), 269.111);
}

TEST(IF97Metastable, TemperatureFromEnthalpyFailureValues)
{
    // The start temperature at 1 MPa is about 373.7 K.
    EXPECT_EQ(IF97MetastableTemperatureFromEnthalpy(1.0, IF97Metastable(1.0, 360.0).h), -1.0);
    const double h = IF97Metastable(1.0, 430.0).h;
    EXPECT_NEAR(IF97MetastableTemperatureFromEnthalpy(1.0, h), 430.0, 1e-3);
}

TEST_F(IF97Fixture, DensityAtTheCriticalPointIsExact)
{
    const int region = Region(647.096, 22064.0);
    EXPECT_EQ(IF97DensityAtTP(1, 647.096, 22064.0, rec, region), 322.0);
    EXPECT_EQ(IF97DensityAtTP(0, 647.096, 22064.0, rec, region), 322.0);
}

// Stable phases through the property routines (per kmol).
TEST_F(IF97Fixture, StablePhasesGiveTheCheckValues)
{
    const double MW = rec.MW;
    for (const CheckRow& r : kRegion1Checks) {
        const double P = r.x * 1000.0;
        ASSERT_EQ(Region(r.T, P), 1);
        ExpectPublished(1.0 / IF97DensityAtTP(1, r.T, P, rec, 1), r.first, "v", r.T, r.x);
        ExpectPublished(IF97EnthalpyAtTP(1, r.T, P, rec, 1) / MW, r.h, "h", r.T, r.x);
        ExpectPublished(IF97EntropyAtTP(1, r.T, P, rec, 1) / MW, r.s, "s", r.T, r.x);
        ExpectPublished(IF97CpAtTP(r.T, P, 1, 1, rec) / MW, r.cp, "cp", r.T, r.x);
        ExpectPublished(IF97SpeedOfSoundAtTP(r.T, P, rec, 1, 1), r.w, "w", r.T, r.x);
    }
    for (const CheckRow& r : kRegion2Checks) {
        const double P = r.x * 1000.0;
        ASSERT_EQ(Region(r.T, P), 2);
        ExpectPublished(1.0 / IF97DensityAtTP(0, r.T, P, rec, 2), r.first, "v", r.T, r.x);
        ExpectPublished(IF97EnthalpyAtTP(0, r.T, P, rec, 2) / MW, r.h, "h", r.T, r.x);
        ExpectPublished(IF97EntropyAtTP(0, r.T, P, rec, 2) / MW, r.s, "s", r.T, r.x);
        ExpectPublished(IF97CpAtTP(r.T, P, 2, 0, rec) / MW, r.cp, "cp", r.T, r.x);
        ExpectPublished(IF97SpeedOfSoundAtTP(r.T, P, rec, 2, 0), r.w, "w", r.T, r.x);
    }
    for (const CheckRow& r : kRegion5Checks) {
        const double P = r.x * 1000.0;
        ASSERT_EQ(Region(r.T, P), 5);
        for (int phase : {0, 1}) {
            ExpectPublished(1.0 / IF97DensityAtTP(phase, r.T, P, rec, 5), r.first, "v", r.T, r.x);
            ExpectPublished(IF97EnthalpyAtTP(phase, r.T, P, rec, 5) / MW, r.h, "h", r.T, r.x);
            ExpectPublished(IF97CpAtTP(r.T, P, 5, phase, rec) / MW, r.cp, "cp", r.T, r.x);
        }
    }
    for (const CheckRow& r : kRegion5RevisedChecks) {
        const double P = r.x * 1000.0;
        ASSERT_EQ(Region(r.T, P), 5);
        if (r.x <= 10.0) continue;
        for (int phase : {0, 1}) {
            ExpectPublished(1.0 / IF97DensityAtTP(phase, r.T, P, rec, 5), r.first, "v", r.T, r.x);
            ExpectPublished(IF97EnthalpyAtTP(phase, r.T, P, rec, 5) / MW, r.h, "h", r.T, r.x);
            ExpectPublished(IF97EntropyAtTP(phase, r.T, P, rec, 5) / MW, r.s, "s", r.T, r.x);
            ExpectPublished(IF97CpAtTP(r.T, P, 5, phase, rec) / MW, r.cp, "cp", r.T, r.x);
            ExpectPublished(IF97SpeedOfSoundAtTP(r.T, P, rec, 5, phase), r.w, "w", r.T, r.x);
        }
    }
    // Region 3 at the check states, reached from (T, P).
    const CheckRow& r3 = kRegion3Checks[0];
    const double P3 = r3.first * 1000.0;
    EXPECT_NEAR(IF97EnthalpyAtTP(1, r3.T, P3, rec, 3) / MW, r3.h, 1e-4);
    EXPECT_NEAR(IF97CpAtTP(r3.T, P3, 3, 1, rec) / MW, r3.cp, 1e-5);
}

TEST_F(IF97Fixture, LiquidAskedJustAboveTheBoilingPoint)
{
    const double P = 101.325, Pm = P / 1000.0;
    const double Ts = IF97SaturationTemperature(Pm);
    struct Case {
        double dT;
        bool regionOne;
    } cases[] = {{0.5, true}, {1.0, true}, {1.5, false}};
    for (const Case& c : cases) {
        const double T = Ts + c.dT;
        ASSERT_EQ(Region(T, P), 2);
        const double expected = 1.0 / (c.regionOne ? IF97Region1(Pm, T).v : IF97Region2(Pm, T).v);
        EXPECT_DOUBLE_EQ(IF97DensityAtTP(1, T, P, rec, 2), expected) << c.dT;
        const double h = c.regionOne ? IF97Region1(Pm, T).h : IF97Region2(Pm, T).h;
        EXPECT_DOUBLE_EQ(IF97EnthalpyAtTP(1, T, P, rec, 2), h * rec.MW) << c.dT;
    }
}

TEST_F(IF97Fixture, VapourAskedInTheLiquidRegion)
{
    // Density: metastable vapour at the 5 % moisture line, not at 300 K.
    const double Tlim = IF97MetastableLimitTemperature(1.0, rec);
    ASSERT_EQ(Region(300.0, 1000.0), 1);
    EXPECT_DOUBLE_EQ(IF97DensityAtTP(0, 300.0, 1000.0, rec, 1), 1.0 / IF97Metastable(1.0, Tlim).v);
    EXPECT_GT(IF97DensityAtTP(0, 300.0, 1000.0, rec, 1), 0.0);

    // Above the line the metastable check states are reached as vapour in
    // the liquid region.
    for (const CheckRow& r : kMetastableChecks) {
        const double P = r.x * 1000.0;
        ASSERT_EQ(Region(r.T, P), 1) << r.T;
        ExpectPublished(1.0 / IF97DensityAtTP(0, r.T, P, rec, 1), r.first, "v", r.T, r.x);
        ExpectPublished(IF97EnthalpyAtTP(0, r.T, P, rec, 1) / rec.MW, r.h, "h", r.T, r.x);
        ExpectPublished(IF97EntropyAtTP(0, r.T, P, rec, 1) / rec.MW, r.s, "s", r.T, r.x);
        ExpectPublished(IF97CpAtTP(r.T, P, 1, 0, rec) / rec.MW, r.cp, "cp", r.T, r.x);
    }
}

TEST_F(IF97Fixture, SaturationRegionTakesTheSaturatedPhase)
{
    const double Pm = IF97SaturationPressure(500.0), P = 1000.0 * Pm;
    const double T = IF97SaturationTemperature(Pm);
    ASSERT_EQ(Region(T, P), 4);
    EXPECT_DOUBLE_EQ(IF97DensityAtTP(1, T, P, rec, 4), 1.0 / IF97SatLiquidVolume(Pm, rec));
    EXPECT_DOUBLE_EQ(IF97DensityAtTP(0, T, P, rec, 4), 1.0 / IF97SatVapourVolume(Pm, rec));
    EXPECT_DOUBLE_EQ(IF97EnthalpyAtTP(1, T, P, rec, 4), rec.MW * IF97SatLiquidEnthalpy(Pm, rec));
    EXPECT_DOUBLE_EQ(IF97EnthalpyAtTP(0, T, P, rec, 4), rec.MW * IF97SatVapourEnthalpy(Pm, rec));
    EXPECT_DOUBLE_EQ(IF97EntropyAtTP(0, T, P, rec, 4), rec.MW * IF97SatVapourEntropy(Pm, rec));
    EXPECT_GT(IF97DensityAtTP(1, T, P, rec, 4), 20 * IF97DensityAtTP(0, T, P, rec, 4));
}

TEST_F(IF97Fixture, UnsupportedPhaseCodes)
{
    for (int region : {1, 2, 3, 5}) {
        EXPECT_EQ(IF97CpAtTP(700.0, 30000.0, region, 2, rec), 0.0) << region;
        EXPECT_EQ(IF97SpeedOfSoundAtTP(700.0, 30000.0, rec, region, 2), 0.0) << region;
        EXPECT_EQ(IF97CvAtTP(2, region, 700.0, 30000.0, rec), 0.0) << region;
    }
}

TEST_F(IF97Fixture, RegionCodeOutsideOneToFiveGivesTheMarker)
{
    for (int region : {0, 6, -1}) {
        EXPECT_EQ(IF97DensityAtTP(1, 400.0, 1000.0, rec, region), -12321.0) << region;
        EXPECT_EQ(IF97EnthalpyAtTP(0, 400.0, 1000.0, rec, region), -12321.0) << region;
        EXPECT_EQ(IF97EntropyAtTP(0, 400.0, 1000.0, rec, region), -12321.0) << region;
        EXPECT_EQ(IF97CpAtTP(400.0, 1000.0, region, 0, rec), -12321.0) << region;
        EXPECT_EQ(IF97CvAtTP(0, region, 400.0, 1000.0, rec), -12321.0) << region;
        EXPECT_EQ(IF97SpeedOfSoundAtTP(400.0, 1000.0, rec, region, 1), -12321.0) << region;
    }
}

// The finite-difference cv agrees with the analytic cv of the equation
// that holds at the state.
// Below 273.15 K the fitted saturation line turned over (its pressure rose
// again under 150 K) and the vapour's residual part ran off (cp 9,559
// kJ/(kmol K) at 200 K). The line falls on with T, is the inverse of the
// saturation temperature, and its slope is the heat of vaporisation of the
// phases read there, which hold their cp from 273.15 K.
TEST_F(IF97Fixture, BelowTheFittedRangeTheLineFollowsClausiusClapeyron)
{
    const double R = kIF97GasConstant * rec.MW;
    double warmer = IF97SaturationPressure(273.15);
    for (double T : {273.1, 260.0, 230.0, 200.0, 150.0, 120.0, 80.0}) {
        SCOPED_TRACE(T);
        const double Ps = IF97SaturationPressure(T);
        EXPECT_GT(Ps, 0.0);
        EXPECT_LT(Ps, warmer);
        warmer = Ps;
        EXPECT_NEAR(IF97SaturationTemperature(Ps), T, 1e-9 * T);
        // Each phase on its side of the line, at the line's pressure.
        const double Pk = 1000.0 * Ps;
        const double hl = IF97EnthalpyAtTP(1, T, 1.001 * Pk, rec, Region(T, 1.001 * Pk));
        const double hv = IF97EnthalpyAtTP(0, T, 0.999 * Pk, rec, Region(T, 0.999 * Pk));
        const double dT = 1e-4 * T;
        const double slope =
            (std::log(IF97SaturationPressure(T + dT)) - std::log(IF97SaturationPressure(T - dT))) / (2.0 * dT);
        EXPECT_NEAR(slope, (hv - hl) / (R * T * T), 5e-4 * slope);
        // The vapour stays a near-ideal gas of water.
        const double cpv = IF97CpAtTP(T, 0.999 * Pk, Region(T, 0.999 * Pk), 0, rec);
        const double rhov = IF97DensityAtTP(0, T, 0.999 * Pk, rec, Region(T, 0.999 * Pk));
        EXPECT_GT(cpv, 33.0);
        EXPECT_LT(cpv, 34.5);
        EXPECT_NEAR(0.999 * Pk * rec.MW / (rhov * R * T), 1.0, 1e-3) << "Z of the vapour";
    }
}

// Every property of either phase runs on continuously through 273.15 K.
TEST_F(IF97Fixture, PropertiesContinuousThroughTheLowerEndOfTheTables)
{
    const double T0 = 273.15, below = 273.15 * (1.0 - 1e-12);
    struct Case {
        int phase;
        double P;  // kPa
    } cases[] = {{1, 101.325}, {1, 1000.0}, {1, 78700.0}, {0, 0.5}, {0, 0.05}, {0, 1000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.phase) + " at " + std::to_string(c.P) + " kPa");
        const auto values = [&](double T) {
            const int r = Region(T, c.P);
            return std::array<double, 6>{IF97DensityAtTP(c.phase, T, c.P, rec, r),
                                         IF97EnthalpyAtTP(c.phase, T, c.P, rec, r),
                                         IF97EntropyAtTP(c.phase, T, c.P, rec, r),
                                         IF97CpAtTP(T, c.P, r, c.phase, rec),
                                         IF97CvAtTP(c.phase, r, T, c.P, rec),
                                         IF97SpeedOfSoundAtTP(T, c.P, rec, r, c.phase)};
        };
        const std::array<double, 6> at = values(T0), under = values(below);
        for (size_t k = 0; k < at.size(); ++k)
            EXPECT_NEAR(under[k], at[k], 1e-6 * std::fabs(at[k]) + 1e-9) << "property " << k;
    }
}

TEST_F(IF97Fixture, IsochoricHeatCapacityByDifferences)
{
    struct Case {
        int phase;
        double T, P;  // kPa
        double cv;    // kJ/(kg K), analytic
        double tol;
    } cases[] = {
        {1, 300.0, 3000.0, IF97Region1(3.0, 300.0).cv, 1e-4},
        {0, 700.0, 1000.0, IF97Region2(1.0, 700.0).cv, 1e-3},
        {0, 450.0, 1000.0, IF97Metastable(1.0, 450.0).cv, 1e-3},
        {0, 1500.0, 8000.0, IF97Region5(8.0, 1500.0).cv, 1e-3},
        {1, 650.0, 25583.7018, IF97Region3(1.0 / 500.0, 650.0).cv, 5e-3},
        {1, 750.0, 78309.5639, IF97Region3(1.0 / 500.0, 750.0).cv, 5e-3},
    };
    for (const Case& c : cases) {
        const double cv = IF97CvAtTP(c.phase, Region(c.T, c.P), c.T, c.P, rec) / rec.MW;
        EXPECT_NEAR(cv, c.cv, c.tol * c.cv) << c.T << " " << c.P;
    }
}

TEST(IF97Request, StatusAndMarkers)
{
    double results[kWaterPropertyCodeCount + 2];
    for (double& r : results)
        r = 1.0;
    EXPECT_EQ(IF97EvaluateRequest(2300.0, 1000.0, results, 3), kIF97StatusOutOfRange);
    EXPECT_EQ(IF97EvaluateRequest(1500.0, 200000.0, results, 3), kIF97StatusOutOfRange);
    EXPECT_EQ(IF97EvaluateRequest(1500.0, 20000.0, results, 3), -12321);
    EXPECT_EQ(results[0], -12321.0);
    EXPECT_EQ(results[2], -12321.0);
    EXPECT_EQ(results[3], 1.0);

    // Counts are clamped to the record's list length; negative writes nothing.
    for (double& r : results)
        r = 1.0;
    EXPECT_EQ(IF97EvaluateRequest(300.0, 100.0, results, 1000), -12321);
    EXPECT_EQ(results[kWaterPropertyCodeCount - 1], -12321.0);
    EXPECT_EQ(results[kWaterPropertyCodeCount], 1.0);
    results[0] = 1.0;
    IF97EvaluateRequest(300.0, 100.0, results, -5);
    EXPECT_EQ(results[0], 1.0);
    EXPECT_EQ(IF97EvaluateRequest(300.0, 100.0, nullptr, 4), -12321);
}

TEST(IF97Request, UsersFallBack)
{
    WaterPropertyRecord rec;
    double h = 0, s = 0, cv = 0, cp = 0;
    IF97RequestResidualThermal(h, s, cv, cp, 400.0, 1000.0, rec);
    EXPECT_EQ(h, -12321.0);
    EXPECT_EQ(s, -12321.0);
    EXPECT_EQ(cv, -12321.0);
    EXPECT_EQ(cp, -12321.0);
    EXPECT_EQ(rec.requestCount, 4);
    EXPECT_EQ(rec.residualFlag, 1);
    EXPECT_EQ(rec.requestCodes[3], 8);

    for (double T : {250.0, 300.0, 450.0, 700.0})
        EXPECT_EQ(IF97WaterFugacity(T, 5000.0, rec), WaterVapourPressure(T)) << T;
    EXPECT_EQ(IF97IsothermalCompressibility(400.0, 1000.0, rec), -12321.0);
}

TEST_F(IF97Fixture, EvaluationsAllocateNothing)
{
    const long before = tov::test::AllocationCount();
    double sum = 0;
    sum += IF97DensityAtTP(1, 300.0, 3000.0, rec, 1);
    sum += IF97EnthalpyAtTP(0, 700.0, 3000.0, rec, 2);
    sum += IF97DensityAtTP(1, 650.0, 25000.0, rec, 3);
    sum += IF97DensityAtTP(0, 300.0, 1000.0, rec, 1);  // through the metastable limit
    sum += IF97CvAtTP(1, 3, 650.0, 25000.0, rec);
    sum += IF97SpeedOfSoundAtTP(1500.0, 8000.0, rec, 5, 0);
    EXPECT_EQ(tov::test::AllocationCount(), before);
    EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
