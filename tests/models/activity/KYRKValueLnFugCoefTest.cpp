// The K-value correlation liquids on the built-in packages over the shipped
// databases: the free-water rule, the Chao-Seader special sets, Braun K10,
// Maxwell-Bonnell and Yarranton.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "flash/FlashPTTestSupport.h"
#include "models/activity/KYRBK10LnFugCoef.h"
#include "models/activity/KYRKValueLnFugCoef.h"
#include "models/activity/KYRMaxwellBonellLnFugCoef.h"
#include "models/water/WaterAuxiliary.h"
#include "oil/MaxwellBonnellVapourPressure.h"
#include "properties/framework/ObjPropVar.h"
#include "support/TempFolder.h"

namespace {

using flashtest::PhaseLnPhi;

// Each case fixes T = 400 K and states P as a multiple of the water vapour pressure, so the side
// of the 0.95 P limit it lands on does not depend on the value of that pressure. Three outcomes
// are told apart: water as a nearly pure saturated liquid, water dissolved in the liquid, and
// ideal water in the vapour.
TEST(KValueFreeWater, WaterRichSaturatedAndDissolvedCases)
{
    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Water", "Methane", "n-Heptane"}, "ChaoSeader");
    ASSERT_TRUE(sys.ok) << sys.setupError;
    const double T = 400.0, Ps = WaterVapourPressure(T);
    struct Case {
        const char* label;
        int phase;
        double xw, P;
        double water;  // expected ln phi of water
        bool others27;
    };
    // Worked values: in the first case water gets ln Ps - ln 2Ps = -ln 2 = -0.693. In the second,
    // Psat equals P and so exceeds 0.95 P; ln Ps cancels and leaves -(5.7208 - 3857.3 / 400) =
    // 3.922. The last two cases differ in the water fraction alone, which decides whether the
    // other compounds take the fixed value.
    const Case cases[] = {
        {"water-rich liquid, Psat below 0.95 P", 1, 0.95, 2.0 * Ps, std::log(Ps) - std::log(2.0 * Ps), true},
        {"water-rich liquid, Psat above 0.95 P", 1, 0.95, Ps, std::log(Ps) - (5.7208 - 3857.3 / T) - std::log(Ps), true},
        {"water-rich vapour", 0, 0.95, 2.0 * Ps, 0.0, true},
        {"vapour with half water", 0, 0.5, 2.0 * Ps, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The two hydrocarbons share what water leaves, so the fractions add up to one: 0.025 each
        // at 0.95 water.
        const double rest = (1.0 - c.xw) / 2.0;
        const std::vector<double> phi = PhaseLnPhi(sys.package, c.phase, T, c.P, {c.xw, rest, rest});
        EXPECT_NEAR(phi[0], c.water, 1e-10);
        if (c.others27) {
            EXPECT_EQ(phi[1], kFreeWaterOthersLnPhi);
            EXPECT_EQ(phi[2], kFreeWaterOthersLnPhi);
        } else {
            // Below the water-rich limit the hydrocarbons take the Redlich-Kwong vapour values.
            // This property is evaluated at the state PhaseLnPhi has just set, so nothing may
            // change the package between the two calls.
            const double* rk = sys.package.GetPropertyByName("TovRKLnFugCoef")->CalculateVector();
            EXPECT_NEAR(phi[1], rk[1], 1e-12);
            EXPECT_NEAR(phi[2], rk[2], 1e-12);
        }
    }
}

// The model finds water by its place in the compound list, so that place has to be looked up again
// after every exchange or deletion. An index left over from before would apply the water rule to a
// hydrocarbon or read past the end of a shorter list.
TEST(KValueFreeWater, WaterIndexFollowsTheCompoundList)
{
    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Water", "n-Heptane"}, "BK10");
    ASSERT_TRUE(sys.ok) << sys.setupError;
    auto* model = dynamic_cast<KValueLnFugCoef*>(sys.package.GetStdProperty(kStdLnFugacityCoefficient));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->WaterIndex(), 0);
    sys.package.ExchangeCompounds(0, 1);
    EXPECT_EQ(model->WaterIndex(), 1);
    // After the exchange entry 0 is n-heptane and entry 1 is water at 0.95, so the heptane now
    // gets the fixed value meant for the companions of water.
    EXPECT_EQ(PhaseLnPhi(sys.package, 1, 350.0, 500.0, {0.05, 0.95})[0], kFreeWaterOthersLnPhi);
    sys.package.DeleteCompound(1);
    EXPECT_EQ(model->WaterIndex(), -12321);
    // Without water no entry is read through the missing index.
    const std::vector<double> phi = PhaseLnPhi(sys.package, 1, 350.0, 500.0, {1.0});
    EXPECT_TRUE(std::isfinite(phi[0]));
    EXPECT_NE(phi[0], kFreeWaterOthersLnPhi);
}

// Setting all three acentric factors to 0.7 separates the compounds that use omega from those that
// do not. Hydrogen and methane must give the same ln phi as before, while n-heptane has to move;
// without that last check the test would also pass if the new values never reached the model.
TEST(ChaoSeaderLiquid, HydrogenAndMethaneUseTheirOwnSetsWithoutOmega)
{
    for (const char* name : {"ChaoSeader", "GraysonStreed"}) {
        SCOPED_TRACE(name);
        flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Hydrogen", "Methane", "n-Heptane"}, name);
        ASSERT_TRUE(sys.ok) << sys.setupError;
        const std::vector<double> x = {0.05, 0.1, 0.85};
        // PhaseLnPhi returns a copy, so these values survive the second evaluation.
        const std::vector<double> before = PhaseLnPhi(sys.package, 1, 350.0, 2000.0, x);
        const int omega = sys.package.FindCompoundDoublePropIndex("AcentricFactor");
        sys.package.SetCompoundDoubleValue(0, omega, 0.7);
        sys.package.SetCompoundDoubleValue(1, omega, 0.7);
        sys.package.SetCompoundDoubleValue(2, omega, 0.7);
        const std::vector<double> back = PhaseLnPhi(sys.package, 1, 350.0, 2000.0, x);
        EXPECT_NEAR(back[0], before[0], 1e-9);
        EXPECT_NEAR(back[1], before[1], 1e-9);
        EXPECT_GT(std::fabs(back[2] - before[2]), 1e-3);
    }
}

TEST(BraunK10Liquid, ReferencePressureTableRowAndFit)
{
    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Methane", "Ethanol"}, "BK10");
    ASSERT_TRUE(sys.ok) << sys.setupError;
    // The package created as BK10 reports another name, so a caller cannot recognise it by asking
    // for its package name.
    EXPECT_EQ(sys.package.GetPropertyPackageName(), "MaxwellBonell");
    auto* bk10 = dynamic_cast<KYRBK10LnFugCoef*>(sys.package.GetStdProperty(kStdLnFugacityCoefficient));
    ASSERT_NE(bk10, nullptr);
    const double T = 250.0;
    // Evaluated at the reference pressure, where the pressure term almost drops out and ln phi can
    // be compared directly with ln K10.
    const std::vector<double> phi = PhaseLnPhi(sys.package, 1, T, KYRBK10LnFugCoef::kReferencePressure, {0.5, 0.5});
    const double u = 1.0 / T;
    // The methane row is a fifth-degree polynomial in u = 1/T, written in nested form. At 250 K, u
    // = 0.004 and the sum comes to about 5.28.
    const double table = 7.4978 + u * (-2792.62 + u * (1.84762e6 + u * (-5.26112e8 + u * (6.12075e10 + u * -2.54399e12))));
    EXPECT_NEAR(bk10->LnK10(0, T), table, 1e-9);
    EXPECT_NEAR(phi[0], table - 0.0050381, 1e-5);
    // Ethanol is not in the table: a cubic in 1/T through its Antoine curve,
    // so K10 follows Psat / 10 psia.
    const int a = sys.package.FindCompoundDoublePropIndex("Antoine5LogA");
    // The two ends of the Antoine range sit right behind the five coefficients, at offsets 5 and
    // 6, so this relies on the column order of the compound table. The middle of the range is
    // where a fit to the curve should be at its best.
    const double Tm = 0.5 * (sys.package.CompoundDoubleValue(1, a + 5) + sys.package.CompoundDoubleValue(1, a + 6));
    const double c[5] = {sys.package.CompoundDoubleValue(1, a), sys.package.CompoundDoubleValue(1, a + 1),
                         sys.package.CompoundDoubleValue(1, a + 2), sys.package.CompoundDoubleValue(1, a + 3),
                         sys.package.CompoundDoubleValue(1, a + 4)};
    const double log10P = c[0] + c[1] / Tm + c[2] * std::log10(Tm) + c[3] * Tm + c[4] * Tm * Tm;
    // The Antoine curve gives a base-10 logarithm, hence the factor ln 10. The tolerance is as
    // wide as 0.02 because the cubic approximates the curve and does not reproduce it.
    EXPECT_NEAR(bk10->LnK10(1, Tm), log10P * std::log(10.0) - std::log(KYRBK10LnFugCoef::kReferencePressure), 0.02);
    // The vapour is ideal.
    EXPECT_EQ(PhaseLnPhi(sys.package, 0, T, 500.0, {0.5, 0.5})[0], 0.0);
}

TEST(BraunK10Liquid, BeyondTheAntoineRangeLnK10KeepsItsSlope)
{
    // The cubic through triethylene glycol's Antoine curve (266 to 770 K)
    // turns below about 180 K; continued as a line in 1/T, K10 keeps falling.
    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Triethylene Glycol"}, "BK10");
    ASSERT_TRUE(sys.ok) << sys.setupError;
    auto* bk10 = dynamic_cast<KYRBK10LnFugCoef*>(sys.package.GetStdProperty(kStdLnFugacityCoefficient));
    ASSERT_NE(bk10, nullptr);
    // The result is dropped. The call takes the package through one full evaluation before LnK10
    // is asked directly.
    PhaseLnPhi(sys.package, 1, 300.0, KYRBK10LnFugCoef::kReferencePressure, {1.0});
    const int a = sys.package.FindCompoundDoublePropIndex("Antoine5LogTmin");
    for (const double end : {sys.package.CompoundDoubleValue(0, a), sys.package.CompoundDoubleValue(0, a + 1)}) {
        SCOPED_TRACE(end);
        // The step is a thousandth of the end temperature, and the 500 K test tells the lower end
        // from the upper one. For an end at 266 K, inside is 266.266 K and outside 265.734 K; at
        // the upper end the signs are reversed.
        const double h = 1e-3 * end, inside = end < 500.0 ? end + h : end - h, outside = 2.0 * end - inside;
        // Continuous in value and slope across the range's end: equal steps
        // out and in, but for the cubic's curvature.
        const double in = bk10->LnK10(0, end) - bk10->LnK10(0, inside);
        EXPECT_NEAR(bk10->LnK10(0, outside) - bk10->LnK10(0, end), in, 1e-2 * std::fabs(in));
    }
    // Walks down from 2000 K to 50 K, well past both ends of the Antoine range. Each value must
    // lie strictly below the one before, so a turn anywhere in the fit or in its continuation
    // shows up at the temperature printed.
    double last = bk10->LnK10(0, 2000.0);
    for (double T = 1500.0; T >= 50.0; T -= 50.0) {
        const double next = bk10->LnK10(0, T);
        EXPECT_LT(next, last) << T << " K";
        last = next;
    }
}

TEST(MaxwellBonnellLiquid, HeavyParaffinsTakeTheCorrelation)
{
    // Kw = 12 needs no boiling-point correction; at T = Tb the correlation gives 1 atm.
    EXPECT_NEAR(MaxwellBonnellVapourPressure(0, 400.0, 400.0, 11.0), 101.325, 0.5);
    // With selector 0 the factor 9 has no effect, and the result equals that of selector 1 at Kw =
    // 12, where the correction vanishes. The first argument therefore switches the boiling-point
    // correction on.
    EXPECT_NEAR(MaxwellBonnellVapourPressure(1, 400.0, 400.0, 12.0), MaxwellBonnellVapourPressure(0, 400.0, 400.0, 9.0),
                1e-12);
    // A negative temperature gives the missing marker, not a NaN from a logarithm.
    EXPECT_EQ(MaxwellBonnellVapourPressure(1, -1.0, 400.0, 12.0), -12321.0);

    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"n-Heptane"}, "MaxwellBonell");
    ASSERT_TRUE(sys.ok) << sys.setupError;
    const int tb = sys.package.FindCompoundDoublePropIndex("NormalBoilingPoint");
    const double T = 420.0, P = 200.0;
    // Sets temperature, pressure and composition itself, so its result does not depend on whether
    // it or PhaseLnPhi runs first inside the comparison below.
    const auto antoine = [&] {
        sys.package.SetTemperature(T);
        sys.package.SetPressure(P);
        const double one = 1.0;
        sys.package.SetComposition(&one);
        return sys.package.GetStdProperty(kStdLnVaporPressure)->CalculateVector()[0];
    };
    // Only the stored boiling point changes between the two checks. At 360 K the compound keeps
    // its Antoine vapour pressure, at 400 K it takes the correlation, so the switch lies between
    // them.
    sys.package.SetCompoundDoubleValue(0, tb, 360.0);
    EXPECT_NEAR(PhaseLnPhi(sys.package, 1, T, P, {1.0})[0], antoine() - std::log(P), 1e-10);
    sys.package.SetCompoundDoubleValue(0, tb, 400.0);
    const double sg = sys.package.CompoundDoubleValue(0, sys.package.FindCompoundDoublePropIndex("LiquidDensity@298")) /
                      999.022;
    // The third root of the boiling point in degrees Rankine over the specific gravity is the
    // Watson factor: 1.8 * 400 = 720, whose cube root is 8.963, divided by sg.
    const double expected = std::log(MaxwellBonnellVapourPressure(1, T, 400.0, std::cbrt(1.8 * 400.0) / sg)) - std::log(P);
    EXPECT_NEAR(PhaseLnPhi(sys.package, 1, T, P, {1.0})[0], expected, 1e-10);
}

TEST(YarrantonLiquid, PreferenceKeysAndFloryHuggins)
{
    tov::test::TempFolder folder("yarranton");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before ReadPrfData opens it.
    std::ofstream(folder.Path() / "kyr.ini") << "//test_preferences\nsatA 20\nresB x\n";
    // Preferences are shared by the whole process. They are cleared before reading, so that
    // earlier tests have no influence, and again afterwards, so that satA = 20 does not reach the
    // package built below.
    ResetPreferencesForTesting();
    ASSERT_EQ(ReadPrfData(folder.Path().string()), 0);
    // Built on a null package, so taking over the constants must not need one.
    KYRYarrantonLnFugCoef y(nullptr, "KYRYarrantonLnFugCoef");
    y.Bind();
    // The key's value is scaled by the square root of 1000: 20 * 31.6228 = 632.4555. The
    // unreadable value of resB counts as 0, and aroA, which the text does not name, keeps its
    // default with the same scaling.
    EXPECT_NEAR(y.Constants().satA, 632.4555, 1e-4);
    EXPECT_EQ(y.Constants().resB, 0.0);
    EXPECT_NEAR(y.Constants().aroA, 25.333 * std::sqrt(1000.0), 1e-9);
    ResetPreferencesForTesting();

    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"n-Heptane"}, "SARARegularSolution");
    ASSERT_TRUE(sys.ok) << sys.setupError;
    const double T = 350.0, P = 100.0;
    const std::vector<double> phi = PhaseLnPhi(sys.package, 1, T, P, {1.0});
    const double L = sys.package.GetStdProperty(kStdLnVaporPressure)->CalculateVector()[0];
    EXPECT_NEAR(phi[0], L - std::log(P), 1e-10);  // one compound: ln gamma 0
}

TEST(KValueClasses, LnFugAndStandardStateFugacity)
{
    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Methane", "n-Heptane"}, "GraysonStreed");
    ASSERT_TRUE(sys.ok) << sys.setupError;
    const std::vector<double> x = {0.0, 1.0};
    const std::vector<double> phi = PhaseLnPhi(sys.package, 1, 350.0, 1000.0, x);
    const double* f = sys.package.GetStdProperty(kStdLnFugacity)->CalculateVector();
    // Methane has zero fraction here. A finite floor takes the place of ln 0, so ln f is still ln
    // phi + ln P plus that floor.
    EXPECT_NEAR(f[0], -87.49823353 + phi[0] + std::log(1000.0), 1e-10);
    const std::vector<double> mix = {0.3, 0.7};
    sys.package.SetComposition(mix.data());
    const double* f0 = sys.package.GetStdProperty(kStdLnStandardStateFugacity)->CalculateVector();
    // Copied before the checks below evaluate the package again, since the pointer refers to the
    // property's own storage.
    const std::vector<double> f0v(f0, f0 + 2);
    // The standard state is found at pure compositions, so the mixture has to be put back
    // afterwards. This check must come before the PhaseLnPhi calls, which set compositions of
    // their own.
    EXPECT_EQ(sys.package.GetComposition()[0], 0.3);
    EXPECT_NEAR(f0v[1], PhaseLnPhi(sys.package, 1, 350.0, 1000.0, {0.0, 1.0})[1] + std::log(1000.0), 1e-10);
    EXPECT_NEAR(f0v[0], PhaseLnPhi(sys.package, 1, 350.0, 1000.0, {1.0, 0.0})[0] + std::log(1000.0), 1e-10);
}

// One constant of n-heptane is removed at a time, in a fresh package each round so that removals
// do not add up. Methane's pure state does not involve heptane and must keep its value; a
// calculation that gave up on the whole vector would lose it.
TEST(KValueClasses, AStandardStateLacksOnlyWhereItsPureCompoundLacksAConstant)
{
    for (const char* field : {"AcentricFactor", "CriticalTemperature", "CriticalPressure"}) {
        SCOPED_TRACE(field);
        flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Methane", "n-Heptane"}, "GraysonStreed");
        ASSERT_TRUE(sys.ok) << sys.setupError;
        // Taken while both compounds are still complete. It also leaves the package at 350 K and
        // 1000 kPa, which the later evaluation relies on, as only composition and phase are set
        // again there.
        const double expected = PhaseLnPhi(sys.package, 1, 350.0, 1000.0, {1.0, 0.0})[0] + std::log(1000.0);
        ASSERT_TRUE(sys.package.SetCompoundDoubleValue(1, sys.package.FindCompoundDoublePropIndex(field), -12321.0));
        const std::vector<double> mix = {0.3, 0.7};
        sys.package.SetComposition(mix.data());
        sys.package.SetPhaseType(1);
        const double* f0 = sys.package.GetStdProperty(kStdLnStandardStateFugacity)->CalculateVector();
        EXPECT_NEAR(f0[0], expected, 1e-10);
        EXPECT_EQ(f0[1], -12321.0);
    }
}

}  // namespace
