/*
 * Checks the methane correlations for vapour pressure, density, conductivity and viscosity at the
 * points where their formulas change or their value is known. Each function is a plain call on
 * temperature, with pressure, density or a phase selector where needed, so the tests share no
 * state and may run in any order. Switch points are compared with pinned numbers, and physical
 * data or trends cover the rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "models/activity/MethaneReferenceFluid.h"
#include "models/pengrobinson/PengRobinsonSupport.h"

namespace {

TEST(MethaneReferenceFluid, VapourPressureSwitchesStrictlyAtTheTripleAndCriticalPoints)
{
    // At each switch point the middle correlation applies; just outside the
    // two-constant form does, and the two nearly coincide.
    struct Case {
        double T, middle, outer;
    };
    const Case cases[] = {{90.67, 11.732431078790707, 11.732565186039182},
                          {190.58, 4591.927604604548, 4591.890770492398}};
    // The outer form is probed a relative 1e-12 away, downwards from 90.67 K and upwards from
    // 190.58 K; the 100 K test picks the direction. The last check limits the jump: at 90.67 K the
    // forms differ by 1.3e-4, within 2e-5 * 11.73 = 2.3e-4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.T);
        EXPECT_NEAR(MethaneVapourPressure(c.T), c.middle, 1e-9 * c.middle);
        const double outside = c.T < 100.0 ? c.T * (1.0 - 1e-12) : c.T * (1.0 + 1e-12);
        EXPECT_NEAR(MethaneVapourPressure(outside), c.outer, 1e-8 * c.outer);
        EXPECT_NEAR(MethaneVapourPressure(outside), MethaneVapourPressure(c.T), 2e-5 * c.middle);
    }
    // Normal boiling point, 111.67 K.
    EXPECT_NEAR(MethaneVapourPressure(111.67), 101.325, 0.5);
}

// At exactly Tc the temperature correction of the attraction term is one, so the result must equal
// the shifted equation called with the bare a and b, for both roots.
TEST(MethaneReferenceFluid, DensityAtTheCriticalTemperatureTakesTheUnitAlpha)
{
    const double a = 249.35614975596047, b = 0.026775037009877573;
    for (int selector : {0, 1}) {
        const double expected = tov::ShiftedPengRobinsonDensity(selector, 190.58, 3000.0, a, b, 16.043, 0.0044118,
                                                                0.010766096040976905);
        EXPECT_DOUBLE_EQ(MethaneReferenceDensity(selector, 190.58, 3000.0), expected);
    }
    // Both alpha branches meet at Tc.
    EXPECT_NEAR(MethaneReferenceDensity(0, 190.58 * (1.0 + 1e-9), 3000.0), MethaneReferenceDensity(0, 190.58, 3000.0),
                1e-6);
}

TEST(MethaneReferenceFluid, DensityOfTheSaturatedLiquidAndVapour)
{
    // Normal boiling point: about 422 kg/m3 liquid, 1.8 kg/m3 vapour.
    EXPECT_NEAR(MethaneReferenceDensity(1, 111.67, 101.325), 422.0, 15.0);
    // Selector 0 takes the vapour root and 1 the liquid root; at saturation both exist, so mixing
    // them up would be off by a factor of over 200.
    EXPECT_NEAR(MethaneReferenceDensity(0, 111.67, 101.325), 1.8, 0.2);
}

// The two temperatures lie on either side of Tc. Zero density must give exactly zero, with no
// residue from the correlation's terms.
TEST(MethaneReferenceFluid, ExcessConductivityVanishesAtZeroDensity)
{
    EXPECT_EQ(MethaneExcessThermalConductivity(300.0, 0.0), 0.0);
    EXPECT_EQ(MethaneExcessThermalConductivity(150.0, 0.0), 0.0);
    EXPECT_GT(MethaneExcessThermalConductivity(150.0, 300.0), 0.0);
}

TEST(MethaneReferenceFluid, DiluteGasViscosityRisesWithTemperature)
{
    const double low = MethaneDiluteGasViscosity(200.0), high = MethaneDiluteGasViscosity(400.0);
    EXPECT_GT(low, 0.0);
    EXPECT_GT(high, low);
}

}  // namespace
