/*
 * Checks the two calls that write property curves as text of x;y pairs parted by semicolons.
 * GetPropertyAgainstTemperature samples the whole-oil blend at even temperature steps, while
 * GetPropertyAlongDistillation holds the temperature and interpolates between values of the single
 * cuts, placed at their middles on the chosen basis. Expected values go through the same text
 * rounding as the curves, so many comparisons can be exact. The two calls treat an unknown
 * property name differently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "oil/KYRAssay.h"
#include "AssayCutsFixture.h"
#include "OilTestSupport.h"

namespace {

// The value as the curve text writes it.
double Written(double v) { return tov::CAtof(tov::CFormatExponent3(v, 12, 5).c_str()); }

TEST(AssayPropertyCurves, AgainstTemperatureFollowsTheBlend)
{
    AssayCutsFixture f;
    const KYRAssay& a = f.assay;
    const std::string density = a.GetPropertyAgainstTemperature("MassDensity", 3, 300.0, 400.0);
    // No separator follows the last number, so three points give exactly six numbers.
    EXPECT_NE(density.back(), ';');
    const std::vector<double> d = SemicolonNumbers(density);
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0], 300.0);
    // Both ends are included, so the step is (400 - 300) / (3 - 1) = 50.
    EXPECT_EQ(d[2], 350.0);
    EXPECT_EQ(d[4], 400.0);

    struct Case {
        const char* property;
        std::function<double(double)> blend;
    } cases[] = {
        {"MassDensity", [&](double T) { return a.BlendRackettDensity(T, 1, 1, 1); }},
        {"Unknown", [&](double T) { return a.BlendRackettDensity(T, 1, 1, 1); }},
        {"DynamicViscosity", [&](double T) { return a.BlendLogProperty(T); }},
        {"KinematicViscosity", [&](double T) { return a.BlendLogProperty(T) / a.BlendRackettDensity(T, 1, 1, 1); }},
        {"ThermalConductivity", [&](double T) { return a.BlendThermalConductivity(T, 1, 1, 1); }},
        {"SurfaceTension", [&](double T) { return a.BlendSurfaceTension(T); }},
        {"IdealGasHeatCapacity", [&](double T) { return a.BlendIdealGasHeatCapacity(T); }},
    };
    for (const Case& c : cases) {
        const std::vector<double> v = SemicolonNumbers(a.GetPropertyAgainstTemperature(c.property, 3, 300.0, 400.0));
        ASSERT_EQ(v.size(), 6u) << c.property;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(v[2 * i + 1], Written(c.blend(300.0 + 50.0 * i))) << c.property;
    }
    // An unknown name falls back to the density here, so a misspelt property gives a plausible
    // curve and no error.
    EXPECT_EQ(a.GetPropertyAgainstTemperature("Unknown", 3, 300.0, 400.0), density);

    EXPECT_EQ(a.GetPropertyAgainstTemperature("MassDensity", 0, 300.0, 400.0), "");
    EXPECT_EQ(a.GetPropertyAgainstTemperature("MassDensity", -2, 300.0, 400.0), "");
    const std::vector<double> one = SemicolonNumbers(a.GetPropertyAgainstTemperature("MassDensity", 1, 300.0, 400.0));
    ASSERT_EQ(one.size(), 2u);
    // With one point there is no interval to divide, and the point sits at the lower temperature.
    EXPECT_EQ(one[0], 300.0);
}

TEST(AssayPropertyCurves, AlongDistillationSamplesTheCutMiddles)
{
    AssayCutsFixture f;
    KYRAssay& a = f.assay;
    // Without light ends the three cuts, 0.4 + 0.35 + 0.25 = 1, make up the whole curve.
    a.volumeLightEndFraction = 0.0;
    // The per-cut viscosity has a ln T term where the blend form has T.
    a.cuts[0]->viscc = 0.5;
    const double T = 320.0;

    // Cut volumes 0.4, 0.35, 0.25: middles at 0.2, 0.575 and 0.875.
    const std::vector<double> pct = SemicolonNumbers(a.GetPropertyAlongDistillation("MassDensity", "VOLUMEPCT", T));
    const std::vector<double> frac = SemicolonNumbers(a.GetPropertyAlongDistillation("MassDensity", "VOLUME", T));
    // The 29 sample fractions give 58 numbers: x at 2 i, y at 2 i + 1, and the last x at index 56.
    ASSERT_EQ(pct.size(), 58u);
    ASSERT_EQ(frac.size(), 58u);
    EXPECT_EQ(pct[0], 0.0);
    EXPECT_EQ(pct[56], 100.0);
    EXPECT_EQ(frac[56], 1.0);
    for (int i = 0; i < 29; ++i) {
        EXPECT_DOUBLE_EQ(frac[2 * i], kCurveSampleFractions[i]);
        // The basis only rescales x, so both texts should hold the same y apart from rounding.
        EXPECT_NEAR(pct[2 * i + 1], frac[2 * i + 1], 1e-4 * std::fabs(frac[2 * i + 1]));
    }
    const double rho0 = a.cuts[0]->LiquidDensityAt(T), rho1 = a.cuts[1]->LiquidDensityAt(T);
    // Sample 8 falls exactly on the middle of cut 0, so the value is that cut's own and no
    // neighbour enters.
    EXPECT_EQ(frac[2 * 8 + 1], Written(rho0));  // fraction 0.2
    // Before the first middle the line through the first two goes on.
    EXPECT_NEAR(frac[1], rho0 - (rho1 - rho0) / (0.575 - 0.2) * 0.2, 1e-3);

    // The formulas are written out with the coefficients of cut 0, so they don't depend on the
    // code under test. At 320 K the conductivity is 0.18 - 0.048 = 0.132. Both viscosities include
    // the 0.5 ln T term set above.
    struct Case {
        const char* property;
        double value;  // of cut 0 at T
    } cases[] = {
        {"DynamicViscosity", std::exp(-12.0 + 1500.0 / T + 0.5 * std::log(T))},
        {"KinematicViscosity", std::exp(-12.0 + 1500.0 / T + 0.5 * std::log(T)) / rho0},
        {"ThermalConductivity", 0.18 - 1.5e-4 * T},
        {"SurfaceTension", 0.05 * std::pow(1.0 - T / 617.7, 1.22)},
        {"IdealGasHeatCapacity", 10.0 + T - 4e-4 * T * T},
    };
    for (const Case& c : cases) {
        const std::vector<double> v = SemicolonNumbers(a.GetPropertyAlongDistillation(c.property, "VOLUME", T));
        ASSERT_EQ(v.size(), 58u) << c.property;
        EXPECT_EQ(v[2 * 8 + 1], Written(c.value)) << c.property;
    }
    // Above a cut's critical temperature it has no surface tension.
    const std::vector<double> hot = SemicolonNumbers(a.GetPropertyAlongDistillation("SurfaceTension", "VOLUME", 650.0));
    // At 650 / 617.7 the base 1 - T / Tc is negative and pow with exponent 1.22 would give NaN, so
    // the cut has to count as zero.
    EXPECT_EQ(hot[2 * 8 + 1], 0.0);
    EXPECT_GT(hot[2 * 16 + 1], 0.0);  // fraction 0.6, near cut 1 (Tc 723 K)

    // Mass and mole bases take the cuts' mass and mole shares.
    a.massLightEndFraction = 0.0;
    // Mass and mole shares are derived from the cut volumes, so this has to run before curves on
    // those bases are asked for.
    a.CutFractionsFromVolume();
    EXPECT_EQ(SemicolonNumbers(a.GetPropertyAlongDistillation("MassDensity", "MASSPCT", T))[56], 100.0);
    EXPECT_EQ(SemicolonNumbers(a.GetPropertyAlongDistillation("MassDensity", "MOLE", T)).size(), 58u);

    EXPECT_EQ(a.GetPropertyAlongDistillation("MassDensity", "WEIGHT", T), "");
    // An unknown property gives an empty text here, as an unknown basis does; there is no fallback
    // to density.
    EXPECT_EQ(a.GetPropertyAlongDistillation("Density", "VOLUME", T), "");
}

}  // namespace
