// Aqueous phase of the hydrate model: water activity, the inhibitor freezing
// curves and the rigorous ice point, on a package seen through a fake flash.
#include <gtest/gtest.h>

#include <cmath>

#include "models/gaswater/hydrates/HydratePackageSupport.h"
#include "models/gaswater/hydrates/KYRHydrate.h"

namespace {

using hydratetest::FakeHydrateFluid;

// Water, methane, ethylene glycol, methanol, NaClBrine.
class HydrateAqueous : public ::testing::Test {
protected:
    // Declared ahead of the hydrate, which takes its address and is destroyed first, while the
    // fluid it gives its handles back to still exists.
    FakeHydrateFluid fluid{{"Water", "Methane", "Ethylene Glycol", "Methanol", "NaClBrine"}};
    KYRHydrate hydrate{&fluid, 1, 0};

    // The object's view of a flash with the given liquids (vapour 0.2 of pure methane).
    void Liquids(const std::vector<double>& liquid1, double f1, const std::vector<double>& liquid2, double f2)
    {
        // Written straight into the hydrate's own phase fields, so the tests that use this run no
        // flash.
        hydrate.phaseFractions[0] = 0.2;
        hydrate.phaseFractions[1] = f1;
        hydrate.phaseFractions[2] = f2;
        hydrate.phaseCompositions[0] = {0, 1, 0, 0, 0};
        hydrate.phaseCompositions[1] = liquid1;
        hydrate.phaseCompositions[2] = liquid2;
    }
};

TEST_F(HydrateAqueous, FreezingCurvesAtSlotFractions)
{
    // Slope of the last tabulated brine segment, about -266.6 K per unit of mole fraction. Past
    // the table the curve goes on along it: at 0.05 it gives 263.05 - 0.59 = 262.46 K. At 0.2 the
    // line would reach about 222.5 K, and the floor of 250 K takes over. The glycol point at
    // 249.26 K shows that this floor does not hold for the glycol curve.
    const double naclSlope = (263.05 - 264.05) / (0.0477828 - 0.0440325);
    const struct {
        const char* what;
        int flag;
        // Flags and slots are numbered differently: glycol is flag 0 with slot 1, brine flag 4
        // with slot 3. Slot 0 is water.
        int slot;
        double x;
        double expected;
    } cases[] = {
        {"glycol tabulated point", 0, 1, 0.162126757, 249.2611111},
        {"brine last point", 4, 3, 0.0477828, 263.05},
        {"brine along the last segment", 4, 3, 0.05, 263.05 + naclSlope * (0.05 - 0.0477828)},
        {"brine never below 250 K", 4, 3, 0.2, 250.0},
    };
    for (const auto& c : cases) {
        // One hydrate serves all the cases, so a flag or fraction left from the previous case
        // would select or shift the wrong curve.
        for (bool& f : hydrate.inhibitorFlags) f = false;
        for (double& x : hydrate.aqX) x = 0.0;
        hydrate.inhibitorFlags[c.flag] = true;
        hydrate.aqX[c.slot] = c.x;
        // Keeps the slot fractions summing to one.
        hydrate.aqX[0] = 1.0 - c.x;
        double tice = 0.0;
        std::string message;
        EXPECT_EQ(hydrate.IceTemperature(tice, message, 1000.0), 0) << c.what;
        EXPECT_NEAR(tice, c.expected, 1e-7) << c.what;
    }
}

TEST_F(HydrateAqueous, PureWaterFreezesWhereTheVapourPressuresCross)
{
    for (double& x : hydrate.aqX) x = 0.0;
    hydrate.aqX[0] = 1.0;
    // With water alone in the liquid the activity coefficient has to be one at whatever
    // temperature is used.
    hydrate.AqueousActivityCoefficients(280.0);
    EXPECT_DOUBLE_EQ(hydrate.aqGamma[0], 1.0);
    double tice = 0.0;
    std::string message;
    ASSERT_EQ(hydrate.IceTemperature(tice, message, 1000.0), 0);
    // Two curves of the form a - b/T meet where T = (6141 - 5351) / (17.372 - 14.484) = 790 /
    // 2.888, about 273.55 K. The rigorous ice point of pure water is therefore this crossing and
    // not 273.15 K.
    EXPECT_NEAR(tice, (6141.0 - 5351.0) / (17.372 - 14.484), 0.002);
    EXPECT_NEAR(tice, 273.5, 0.1);
}

TEST_F(HydrateAqueous, WaterActivityPicksTheAqueousLiquidAndItsFreezingRule)
{
    const struct {
        const char* what;
        std::vector<double> liquid1;
        double f1;
        std::vector<double> liquid2;
        double f2;
        // In the last case 0.2 can only come from liquid 2: liquid 1 would give 0.1, or 0.111 with
        // its methane left out.
        double glycolSlot;   // expected slot 1 after normalising
        bool glycolCurve;    // freezing temperature from the glycol curve
    } cases[] = {
        {"glycol and methanol use the glycol curve", {0.7, 0.0, 0.2, 0.1, 0.0}, 0.8, {0, 0, 0, 0, 0}, 0.0, 0.2, true},
        {"methanol alone uses the rigorous root", {0.8, 0.0, 0.0, 0.2, 0.0}, 0.8, {0, 0, 0, 0, 0}, 0.0, 0.0, false},
        {"equal water fractions take liquid 2", {0.8, 0.1, 0.1, 0.0, 0.0}, 0.4, {0.8, 0.0, 0.2, 0.0, 0.0}, 0.4, 0.2,
         true},
    };
    for (const auto& c : cases) {
        Liquids(c.liquid1, c.f1, c.liquid2, c.f2);
        double xw = 0.0, gw = 0.0;
        // Nothing is cleared between the cases, so WaterActivity has to reset the inhibitor flags
        // itself: the second case expects flag 0 off after the first has set it.
        hydrate.WaterActivity(290.0, 1000.0, xw, gw);
        EXPECT_NEAR(hydrate.aqX[1], c.glycolSlot, 1e-12) << c.what;
        EXPECT_EQ(hydrate.inhibitorFlags[0], c.glycolCurve) << c.what;
        if (!c.glycolCurve) {
            // Only the rigorous path solves IceFunction for zero; a temperature read from the
            // glycol curve need not be a root of it.
            EXPECT_NEAR(hydrate.IceFunction(hydrate.iceTemperature), 0.0, 1e-6) << c.what;
        }
        EXPECT_LT(hydrate.iceTemperature, 273.15) << c.what;
        EXPECT_DOUBLE_EQ(xw, hydrate.aqX[0]) << c.what;
        EXPECT_GT(gw, 0.0) << c.what;
    }
}

TEST_F(HydrateAqueous, GasOnlyAndIceGiveUnitActivity)
{
    Liquids({0, 0, 0, 0, 0}, 0.0, {0, 0, 0, 0, 0}, 0.0);
    hydrate.phaseFractions[0] = 1.0;
    double xw = 0.0, gw = 0.0;
    // A stale value, to show that a flash without liquid puts the ice temperature back to 273.15
    // K.
    hydrate.iceTemperature = 200.0;
    hydrate.WaterActivity(280.0, 1000.0, xw, gw);
    EXPECT_EQ(xw, 1.0);
    EXPECT_EQ(gw, 1.0);
    EXPECT_EQ(hydrate.iceTemperature, 273.15);

    // Below the freezing point of a water-methanol liquid the water is ice.
    Liquids({0.9, 0.0, 0.0, 0.1, 0.0}, 0.8, {0, 0, 0, 0, 0}, 0.0);
    hydrate.WaterActivity(200.0, 1000.0, xw, gw);
    EXPECT_GT(hydrate.iceTemperature, 200.0);
    // Ice counts as pure water, so the fraction comes back as 1 and not as the 0.9 of the liquid.
    EXPECT_EQ(xw, 1.0);
    EXPECT_EQ(gw, 1.0);
}

TEST_F(HydrateAqueous, GivenInhibitorFractionIgnoresTheFlash)
{
    // The flash says pure water, so the 0.9 expected below can only come from the given fraction,
    // as 1 - 0.1.
    Liquids({1, 0, 0, 0, 0}, 0.8, {0, 0, 0, 0, 0}, 0.0);
    hydrate.givenAqueousMode = true;
    hydrate.givenInhibitorSlot = 2;
    hydrate.givenInhibitorFraction = 0.1;
    double xw = 0.0, gw = 0.0;
    hydrate.WaterActivity(280.0, 1000.0, xw, gw);
    EXPECT_DOUBLE_EQ(xw, 0.9);
    EXPECT_DOUBLE_EQ(hydrate.aqX[2], 0.1);
    EXPECT_NE(gw, 1.0);
    EXPECT_NEAR(hydrate.IceFunction(hydrate.iceTemperature), 0.0, 1e-6);
}

}  // namespace
