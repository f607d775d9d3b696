/*
 * Tests the layer that turns temperature, pressure and phase into molar water properties on top of
 * the scientific formulation. A call first finds a density for the requested phase, then evaluates
 * the wanted codes at that density, with the caller's record as working storage. Pressures here
 * are in kPa, and formulation values per kilogram are multiplied by the record's MW. If no density
 * is found, some functions fall back on a correlation or the ideal gas and others return
 * kUndefinedValue; the tests pin down which does what. They also check that a record carries
 * nothing over between calls and that evaluation doesn't allocate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Constants.h"
#include "models/water/IAPWS95.h"
#include "models/water/WaterAuxiliary.h"
#include "models/water/WaterPropertyBridge.h"
#include "models/water/WaterTransport.h"
#include "support/AllocationCounter.h"

namespace {

// The test framework builds a new fixture object for each test, so rec starts fresh every time.
class WaterBridgeTest : public ::testing::Test {
protected:
    WaterPropertyRecord rec;

    // Value of one code at (T, rho) straight from the formulation.
    static double AtTRho(int code, double T, double rho, int idealOnly = 0)
    {
        // Both arrays are indexed by property code and zeroed, so exactly one property is
        // requested. A nonzero idealOnly asks for the ideal-gas part alone.
        int flags[kWaterPropertyCodeCount] = {};
        double v[kWaterPropertyCodeCount] = {};
        flags[code] = 1;
        IAPWS95PropertiesAtTRho(T, rho, flags, v, idealOnly);
        return v[code];
    }
};

TEST_F(WaterBridgeTest, DensityByPhaseAndFallbacks)
{
    // A tolerance of 0 marks a row without a reference density; it is tested for being liquid-like
    // instead.
    struct Case {
        const char* what;
        double T, P;
        int phase;
        double expected, tol;
    };
    // The ideal-gas rows use rho = M P / (R T). At 200 K and 101.325 kPa that is 18.015 * 101.325
    // / (8.31439 * 200), about 1.098 kg/m3.
    const Case cases[] = {
        {"liquid", 300.0, 99.2418352, 1, 996.556, 1e-5},
        {"vapour", 500.0, 99.9679423, 0, 0.435, 1e-8},
        {"vapour far above Pc is solved as liquid", 500.0, 40000.0, 0, 0.0, 0.0},
        {"vapour landing above rhoc: ideal gas", 700.0, 50000.0, 0, 18.015 * 50000.0 / (8.31439 * 700.0), 1e-12},
        {"liquid without a density: correlation", 200.0, 101.325, 1,
         WaterSatLiquidDensity(200.0, DefaultWaterSatLiquidDensityCoeffs()), 1e-12},
        {"vapour without a density: ideal gas", 200.0, 101.325, 0, 18.015 * 101.325 / (8.31439 * 200.0), 1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double rho = WaterDensityAtTP(rec, c.T, c.P, c.phase);
        if (c.tol > 0.0) {
            EXPECT_NEAR(rho / c.expected, 1.0, c.tol);
        } else {
            EXPECT_GT(rho, 800.0);  // liquid-like
        }
    }
    // This variant doesn't fall back: where WaterDensityAtTP gives the ideal-gas value, about
    // 154.8 kg/m3 at this state, it returns kUndefinedValue.
    EXPECT_EQ(WaterDensityWithPhase(rec, 0, 700.0, 50000.0), kUndefinedValue);
    EXPECT_GT(WaterDensityWithPhase(rec, 1, 700.0, 50000.0), 322.0);
}

TEST_F(WaterBridgeTest, EvaluateReadsCodesAndStaysInBounds)
{
    // Codes in the record's own request block, a buffer with a guard slot.
    double results[kWaterPropertyCodeCount + 1];
    for (double& r : results) r = 7.0;
    int codes[kWaterPropertyCodeCount + 10];
    // The list is longer than the number of codes and filled with a valid one, so without the
    // clamp on the count of 1000 a density would overwrite the guard slot.
    for (int k = 0; k < kWaterPropertyCodeCount + 10; ++k) codes[k] = kW95Density;
    codes[1] = 4;    // unused slot
    codes[2] = -1;   // outside the list
    codes[3] = 43;
    codes[4] = kW95Entropy;
    EXPECT_EQ(EvaluateWaterProperties(rec, 1, 1000, codes, results, 0, 500.0, 10000.3858), 0);
    EXPECT_EQ(results[kWaterPropertyCodeCount], 7.0);  // count was clamped
    EXPECT_NEAR(results[0], 838.025, 1e-4);
    // A bad code spoils its own slot alone: the call still returns 0 and the entropy after it is
    // computed.
    EXPECT_EQ(results[1], kUndefinedValue);
    EXPECT_EQ(results[2], kUndefinedValue);
    EXPECT_EQ(results[3], kUndefinedValue);
    EXPECT_NEAR(results[4], 2.56690919, 1e-7);
    EXPECT_EQ(rec.activeFlag, 1);
    EXPECT_EQ(rec.auxiliary[0], 0.5893);
    // Null lists are refused without a write.
    EXPECT_EQ(EvaluateWaterProperties(rec, 1, 3, nullptr, results, 0, 500.0, 10000.0), -12321);
    // This slot held 838.025 after the first call, so a null code list does replace old results
    // with the undefined mark. A null result list returns 0 instead of the error code.
    EXPECT_EQ(results[0], kUndefinedValue);
    EXPECT_EQ(EvaluateWaterProperties(rec, 1, 3, codes, nullptr, 0, 500.0, 10000.0), 0);
}

TEST_F(WaterBridgeTest, FailedDensityMarksEveryResult)
{
    const int codes[3] = {kW95Enthalpy, kW95Entropy, kW95Viscosity};
    double results[3] = {1, 2, 3};
    // The correlation that WaterDensityAtTP falls back on at 200 K is not used here; the
    // evaluation fails as a whole and the old 1, 2, 3 must not survive.
    EXPECT_EQ(EvaluateWaterProperties(rec, 1, 3, codes, results, 1, 200.0, 101.325), -12321);
    for (double r : results) EXPECT_EQ(r, kUndefinedValue);
    // The thermal values go on below the coldest fluid state; above the
    // formulation's range they have nothing to go on from.
    double h = 0, s = 0, cv = 0, cp = 0;
    WaterThermalAtTP(1, h, s, cv, cp, 6000.0, 101.325, rec);
    EXPECT_EQ(h, kUndefinedValue);
    EXPECT_EQ(cp, kUndefinedValue);
    EXPECT_EQ(WaterViscosityAtTP(1, 200.0, 101.325, rec), kUndefinedValue);
    EXPECT_EQ(WaterdPdVAtTP(200.0, 101.325, 1, rec), kUndefinedValue);
}

TEST_F(WaterBridgeTest, ResidualValuesAreRealMinusIdealGas)
{
    const double T = 300.0, P = 101.325;
    const double rho = WaterDensityAtTP(rec, T, P, 1);
    const double real = AtTRho(kW95Enthalpy, T, rho), ideal = AtTRho(kW95Enthalpy, T, rho, 1);
    // WaterEnthalpyAtTP returns the residual, real minus ideal gas at the same temperature and
    // density, and not the full enthalpy that WaterThermalAtTP gives.
    EXPECT_NEAR(WaterEnthalpyAtTP(T, P, rec), (real - ideal) * rec.MW, 1e-6);
    EXPECT_LT(WaterEnthalpyAtTP(T, P, rec), -4.0e4);  // about minus the heat of vaporisation
    double h, s, cv, cp, ha, sa, cva, cpa;
    WaterResidualThermalAtTP(1, h, s, cv, cp, T, P, rec);
    WaterThermalAtTP(1, ha, sa, cva, cpa, T, P, rec);
    EXPECT_NEAR(h, WaterEnthalpyAtTP(T, P, rec), 1e-9);
    EXPECT_NEAR(ha, real * rec.MW, 1e-6);
    // Full value minus residual leaves the ideal-gas part, so this difference ties the two
    // routines together without a separate reference.
    EXPECT_NEAR(sa - s, AtTRho(kW95Entropy, T, rho, 1) * rec.MW, 1e-9);
    EXPECT_NEAR(cpa - cp, AtTRho(kW95Cp, T, rho, 1) * rec.MW, 1e-9);
    EXPECT_NEAR(cva, AtTRho(kW95Cv, T, rho) * rec.MW, 1e-9);
}

TEST_F(WaterBridgeTest, ThermalMatchesTheSinglePhaseTable)
{
    double h, s, cv, cp;
    WaterThermalAtTP(1, h, s, cv, cp, 500.0, 10000.3858, rec);
    // Dividing by MW brings the molar result back to the per-kilogram basis of the table.
    EXPECT_NEAR(s / rec.MW, 2.56690919, 1e-7);
    EXPECT_NEAR(cv / rec.MW, 3.22106219, 1e-6);
    WaterThermalAtTP(0, h, s, cv, cp, 900.0, 100.062559, rec);
    EXPECT_NEAR(s / rec.MW, 9.16653194, 1e-7);
}

TEST_F(WaterBridgeTest, InsideTheDomeOnlyDefinedValuesAreGiven)
{
    // A liquid below its saturation pressure is metastable: its density lies
    // between the saturated densities. cp, viscosity and the codes from 13 on
    // have no two-phase value and are reported missing, not 0.
    const double T = 400.0, P = 200.0;  // Psat(400 K) is about 245.8 kPa
    double h, s, cv, cp;
    WaterThermalAtTP(1, h, s, cv, cp, T, P, rec);
    // At 200 kPa the liquid is below the 245.8 kPa saturation pressure, so the state counts as
    // two-phase: indicator 2. Enthalpy stays defined there while cp does not.
    EXPECT_EQ(rec.phaseIndicator, 2);
    EXPECT_EQ(cp, kUndefinedValue);
    EXPECT_GT(h, 0.0);
    EXPECT_EQ(WaterViscosityAtTP(1, T, P, rec), kUndefinedValue);
    EXPECT_EQ(WaterIsothermalCompressibilityAtTP(1, T, P, rec), kUndefinedValue);
    // The same liquid above its saturation pressure has them all.
    EXPECT_GT(WaterViscosityAtTP(1, T, 300.0, rec), 1e-4);
    // The indicator drops from 2 to 0 on the same record, so it describes the latest call and must
    // be read before the next one.
    EXPECT_EQ(rec.phaseIndicator, 0);
}

TEST_F(WaterBridgeTest, SingleCodeWrappers)
{
    const double T = 298.15, P = 101.325;
    const double rho = WaterDensityAtTP(rec, T, P, 1);
    EXPECT_NEAR(WaterViscosityAtTP(1, T, P, rec), AtTRho(kW95Viscosity, T, rho), 1e-15);
    EXPECT_NEAR(WaterViscosityAtTP(1, T, P, rec), 890.0e-6, 2e-6);
    EXPECT_NEAR(WaterThermalConductivityAtTP(1, T, P, rec), 0.607, 0.002);
    // The formulation's compressibility is per MPa and the wrapper's per kPa, hence the division
    // by 1000.
    EXPECT_NEAR(WaterIsothermalCompressibilityAtTP(1, T, P, rec), AtTRho(kW95Compressibility, T, rho) / 1000.0, 1e-15);
    EXPECT_NEAR(WaterExpansionCoefficientAtTP(1, T, P, rec), 2.57e-4, 0.02e-4);
    const double dPdV = WaterdPdVAtTP(T, P, 1, rec);
    // With V = MW / rho, dP/dV = -(rho^2 / MW) dP/drho. The factor 1000 turns MPa into kPa.
    EXPECT_NEAR(dPdV, -1000.0 * rho * rho * AtTRho(kW95dPdRho, T, rho) / rec.MW, 1e-6 * std::fabs(dPdV));
    // (dP/dV) V = -1/kappa.
    EXPECT_NEAR(dPdV * rec.MW / rho, -1.0 / WaterIsothermalCompressibilityAtTP(1, T, P, rec), 1e-6 * std::fabs(dPdV));
}

TEST_F(WaterBridgeTest, FugacityAndVapourPressure)
{
    const double T = 300.0;
    const double ps = WaterVapourPressureIAPWS95(T, rec);
    EXPECT_NEAR(ps, 3.536806, 1e-5);  // kPa
    // The compressed liquid's fugacity lies just below the vapour pressure
    // (vapour non-ideality) and rises with pressure (Poynting).
    const double f1 = WaterFugacityAtTP(T, 101.325, rec), f2 = WaterFugacityAtTP(T, 10000.0, rec);
    EXPECT_NEAR(f1 / ps, 1.0, 3e-3);
    // The Poynting factor is exp(V dP / (R T)). With V about 0.0181 m3/kmol and dP about 9900 kPa
    // at 300 K it is near 1.074, so a 5 % rise is a safe lower bound.
    EXPECT_GT(f2, f1 * 1.05);
    // Without a density the correlation stands in.
    EXPECT_EQ(WaterFugacityAtTP(200.0, 101.325, rec), WaterVapourPressure(200.0));
    // Outside 273.16 K to Tc (or without convergence) the correlation too.
    for (double t : {250.0, 260.0, 647.096, 700.0}) EXPECT_EQ(WaterVapourPressureIAPWS95(t, rec), WaterVapourPressure(t));
    EXPECT_NEAR(WaterVapourPressureIAPWS95(373.1243, rec), 101.325, 2e-3);
}

TEST_F(WaterBridgeTest, SurfaceTensionOnlyInTheLiquidRange)
{
    // The underlying correlation does give a number at 260 K, with status 3, but the wrapper
    // reports it as undefined. At the critical temperature the 0 is a real result.
    EXPECT_EQ(WaterSurfaceTensionAtT(260.0), kUndefinedValue);
    EXPECT_EQ(WaterSurfaceTensionAtT(250.0), kUndefinedValue);
    EXPECT_EQ(WaterSurfaceTensionAtT(700.0), kUndefinedValue);
    EXPECT_NEAR(WaterSurfaceTensionAtT(373.15), 0.0589, 1e-4);
    EXPECT_EQ(WaterSurfaceTensionAtT(647.096), 0.0);
}

TEST_F(WaterBridgeTest, NoStateCarriesOverBetweenCalls)
{
    // One record used for unrelated states, and two records interleaved,
    // give the same answers as fresh records.
    struct State {
        int phase;
        double T, P;
    };
    const State states[] = {{1, 300.0, 101.325}, {0, 500.0, 100.0}, {1, 450.0, 5000.0}, {0, 900.0, 20000.0}};
    double fresh[4][4];
    for (int i = 0; i < 4; ++i) {
        WaterPropertyRecord r;
        WaterThermalAtTP(states[i].phase, fresh[i][0], fresh[i][1], fresh[i][2], fresh[i][3], states[i].T,
                         states[i].P, r);
    }
    WaterPropertyRecord other;
    for (int round = 0; round < 2; ++round) {
        // The states run backwards here, so each evaluation follows a different predecessor than
        // in the fresh pass.
        for (int i = 3; i >= 0; --i) {
            double v[4], w[4];
            WaterThermalAtTP(states[i].phase, v[0], v[1], v[2], v[3], states[i].T, states[i].P, rec);
            // This puts an unrelated state of the opposite phase into the second record first. For
            // i = 3 that is the liquid at 300 K ahead of the vapour at 900 K.
            WaterViscosityAtTP(1 - states[i].phase, states[(i + 1) % 4].T, states[(i + 1) % 4].P, other);
            WaterThermalAtTP(states[i].phase, w[0], w[1], w[2], w[3], states[i].T, states[i].P, other);
            for (int k = 0; k < 4; ++k) {
                // The comparison is exact: even a leftover that merely shifted a solver's starting
                // point could change the last digits and fail.
                EXPECT_EQ(v[k], fresh[i][k]) << i << " " << k;
                EXPECT_EQ(w[k], fresh[i][k]) << i << " " << k;
            }
        }
    }
}

TEST_F(WaterBridgeTest, EvaluationsAllocateNothing)
{
    double h, s, cv, cp;
    // One call before the count is taken keeps any one-time set-up out of the measurement.
    WaterThermalAtTP(1, h, s, cv, cp, 300.0, 101.325, rec);
    const long before = tov::test::AllocationCount();
    WaterThermalAtTP(1, h, s, cv, cp, 300.0, 101.325, rec);
    WaterResidualThermalAtTP(0, h, s, cv, cp, 500.0, 100.0, rec);
    WaterThermalAtTP(1, h, s, cv, cp, 400.0, 200.0, rec);  // with a saturation solve
    WaterViscosityAtTP(1, 298.15, 101.325, rec);
    WaterVapourPressureIAPWS95(350.0, rec);
    EXPECT_EQ(tov::test::AllocationCount(), before);
}

}  // namespace
