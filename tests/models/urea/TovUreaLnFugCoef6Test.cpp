// The sixth urea generation in a package of its own text over the Sander
// activity model: the speciation switch and its two regimes, the fixed
// rules of urea and the dissolved gases, the soft limit, the carbamate heat,
// the liquid volume and the thermodynamic identities.
#include "models/urea/TovUreaLnFugCoef6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flash/BasicFlashObject.h"
#include "interface/ThermoContainerTestSupport.h"
#include "interface/objects/FluidContainer.h"
#include "models/urea/UreaPackageTestSupport.h"
#include "properties/framework/FlashProcessOptions.h"

namespace {

using ureatest::SetState;
using ureatest::Vector;

// Checks the sixth urea generation's ln phi, activity, enthalpy, heat capacity, volume and
// fugacity classes against formulas written out here. A package test builds a Gen6, puts
// temperature, pressure, composition and phase (1 liquid, 0 vapour) into it with SetState, then
// reads a property as a vector or a scalar. The properties work on the package's current state, so
// an expected value built from other properties must be read at the same state. The last test goes
// through FluidContainer instead and follows the one-liquid request into the flash settings.
const char* const kGen6Text = "UreaGeneration6ForTest";

void RegisterGen6() { ureatest::RegisterGeneration6Text(); }

struct Gen6 {
    // The registration sits in a comma expression inside the initialiser of s, so it runs before
    // PrSystem is given the package name. In the constructor body it would come after s was
    // already built.
    explicit Gen6(std::vector<std::string> names = {"Ammonia", "Carbon Dioxide", "Water"}, bool urea = true)
        : s((RegisterGen6(), TOVDB_LIBRARY_FOLDER), names, kGen6Text)
    {
        // Urea is appended after the named compounds, so with the default names a composition
        // reads ammonia, CO2, water, urea, and urea is index 3. The gas tests pass false, and
        // their vectors are as long as the name list.
        if (urea) ureatest::AddFixture(s.package, ureatest::kUrea);
        lnPhi = s.package.GetPropertyByName("TovUreaLnFugCoef6");
        sander = s.package.GetPropertyByName("TovSander");
        antoine = s.package.GetPropertyByName("TovLnAntoine5VapourPressure");
    }
    flashtest::PrSystem s;
    TOVProperty* lnPhi = nullptr;
    TOVProperty* sander = nullptr;
    TOVProperty* antoine = nullptr;
};

TEST(TovUreaLnFugCoef6, VapourIsZeroAndTheVapourPressureIsSwitchedOff)
{
    Gen6 g;
    ASSERT_TRUE(g.s.ok) << g.s.setupError;
    ASSERT_NE(g.lnPhi, nullptr);
    ASSERT_NE(g.antoine, nullptr);
    // Inactive does not mean unreadable: the tests below still call this class directly to get the
    // ln vapour pressures for their expected values.
    EXPECT_FALSE(g.antoine->IsActive());
    SetState(g.s.package, 400.0, 2000.0, {0.4, 0.1, 0.4, 0.1}, 0);
    EXPECT_EQ(Vector(g.lnPhi, 4), std::vector<double>(4, 0.0));
}

TEST(TovUreaLnFugCoef6, SpeciationNeedsMoreThanATenthOfAPercentWater)
{
    Gen6 g;
    ASSERT_TRUE(g.s.ok);
    const double T = 400.0, P = 2000.0, lnP = std::log(P);
    const double e = tov::LnPhiClampThreshold(), f = tov::LnPhiClampLimit();
    // Water is exactly 0.001, which does not exceed the limit, so the liquid keeps its apparent
    // composition. Ammonia and water then take ln gamma plus ln vapour pressure less ln P, while
    // CO2 takes its Henry term without ln gamma.
    SetState(g.s.package, T, P, {0.6, 0.1, 0.001, 0.299}, 1);
    const auto v = Vector(g.lnPhi, 4), lnGamma = Vector(g.sander, 4), lnPsat = Vector(g.antoine, 4);
    EXPECT_NEAR(v[0], SmoothClamp(lnGamma[0] + lnPsat[0] - lnP, e, f), 1e-12);
    EXPECT_NEAR(v[2], SmoothClamp(lnGamma[2] + lnPsat[2] - lnP, e, f), 1e-12);
    EXPECT_NEAR(v[1], Urea6LnHenryCO2(T) - lnP, 1e-12);
    EXPECT_EQ(v[3], -38.0);
    // Just above the limit the speciation applies.
    SetState(g.s.package, T, P, {0.6, 0.1, 0.0011, 0.2989}, 1);
    // The factor is 1 - 0.9995 in double arithmetic, the share of CO2 left unbound. Free CO2 is
    // that share times its fraction x, and dividing by P times x cancels x, which leaves ln(0.0005
    // H / P), where H is the exponential of the Henry term.
    EXPECT_NEAR(Vector(g.lnPhi, 4)[1], std::log(0.0004999999999999449 * std::exp(Urea6LnHenryCO2(T)) / P), 1e-12);
}

TEST(TovUreaLnFugCoef6, AmmoniaRichCarbonDioxideDoesNotDependOnItsFraction)
{
    Gen6 g;
    ASSERT_TRUE(g.s.ok);
    const double T = 420.0, P = 1500.0;
    const double expected = std::log(0.0004999999999999449 * std::exp(Urea6LnHenryCO2(T)) / P);
    // Ammonia to CO2 is 6 in the first liquid and about 3.7 in the second, which also holds urea,
    // yet both must give the same CO2 value.
    for (const auto& x : {std::vector<double>{0.6, 0.1, 0.3, 0.0}, std::vector<double>{0.55, 0.15, 0.25, 0.05}}) {
        SetState(g.s.package, T, P, x, 1);
        const auto v = Vector(g.lnPhi, 4);
        EXPECT_NEAR(v[1], expected, 1e-12);
        const auto lnPsat = Vector(g.antoine, 4);
        // Each bound CO2 takes two ammonia, so the first liquid keeps 0.6 - 2 * 0.9995 * 0.1 =
        // 0.4001 free and the second 0.55 - 0.29985 = 0.25015. The free amount times the vapour
        // pressure is then divided by P and the apparent fraction, with no ln gamma.
        const double a = x[0] - 2 * 0.9995 * x[1];
        EXPECT_NEAR(v[0], std::log(a * std::exp(lnPsat[0]) / (P * x[0])), 1e-12);
        EXPECT_EQ(v[3], -38.0);
    }
}

TEST(TovUreaLnFugCoef6, CarbamateBalanceGivesFinitePartialPressures)
{
    // Water-rich liquids, below and above the ammonia share where the water
    // correction changes.
    for (const auto& [xN, xC, xW] : {std::tuple{0.3, 0.1, 0.6}, std::tuple{0.45, 0.2, 0.35}, std::tuple{0.1, 0.02, 0.88}}) {
        // The speciation is called directly, so no package state is involved. The pressures are
        // looked at only after found is true.
        const auto pp = Urea6Speciate(380.0, xN, xC, xW, 2000.0, 130.0);
        ASSERT_TRUE(pp.found) << xN;
        EXPECT_GT(pp.ammonia, 0.0);
        EXPECT_GT(pp.carbonDioxide, 0.0);
        EXPECT_GT(pp.water, 0.0);
        // The bound is the vapour pressure of pure water: the exponential is in mmHg and 101.325 /
        // 760 turns it into kPa, about 129 kPa at 380 K. Water diluted by the other species has to
        // stay below it.
        EXPECT_LT(pp.water, 101.325 * std::exp(18.52 - 3947.3 / (380.0 + 232.1 - 273.15)) / 760.0);
    }
    // More CO2 than the ammonia can bind: no free ammonia, no speciation.
    EXPECT_FALSE(Urea6Speciate(380.0, 0.52, 0.47, 0.01, 2000.0, 130.0).found);
    // At two ammonia per CO2, 0.1 of ammonia binds at most 0.05 of the 0.5 CO2; in the case above,
    // 0.52 binds at most 0.26 of 0.47.
    EXPECT_FALSE(Urea6Speciate(380.0, 0.1, 0.5, 0.4, 2000.0, 130.0).found);
}

TEST(TovUreaLnFugCoef6, DissolvedGasesFollowTheirCorrelations)
{
    Gen6 g({"Water", "Nitrogen", "Oxygen", "Hydrogen", "Methane"}, false);
    ASSERT_TRUE(g.s.ok) << g.s.setupError;
    const double T = 350.0, P = 500.0, lnT = std::log(T), lnP = std::log(P);
    SetState(g.s.package, T, P, {0.9, 0.025, 0.025, 0.025, 0.025}, 1);
    const auto v = Vector(g.lnPhi, 5);
    // Nitrogen works out to 21.536 - 4.782 - 6.215 = 10.54. All four gases stay in the range the
    // soft limit leaves alone, so they are compared without SmoothClamp, and their fraction of
    // 0.025 does not enter.
    EXPECT_NEAR(v[1], 21.536 - 1673.7 / T - lnP, 1e-12);
    EXPECT_NEAR(v[2], 3.56 * lnT - 3410 / T - 0.0301 * T + 15.5 - lnP, 1e-12);
    EXPECT_NEAR(v[3], 1.75 * lnT - 1910 / T - 0.0178 * T + 16.5 - lnP, 1e-12);
    EXPECT_NEAR(v[4], 0.00998 * lnT - 4990 / T - 0.0379 * T + 43.2 - lnP, 1e-12);
}

TEST(TovUreaLnFugCoef6, ValuesPassTheSoftLimit)
{
    // Large values approach 150 without reaching it: a raw 1000 becomes 150 - 0.725 = 149.275.
    EXPECT_DOUBLE_EQ(SmoothClamp(1000.0, tov::LnPhiClampThreshold(), tov::LnPhiClampLimit()), 150.0 - 725.0 / 1000.0);
    // Methane at a temperature where its correlation reads -1000 at 1 kPa.
    auto raw = [](double T) { return 0.00998 * std::log(T) - 4990 / T - 0.0379 * T + 43.2; };
    // The bracket holds the root: the correlation reads about -1204 at 4 K and about -789 at 6 K,
    // and it crosses -1000 near 4.78 K.
    double lo = 4.0, hi = 6.0;
    // Bisection: the conditional picks which bound the midpoint replaces, lo while the value is
    // still below -1000 and hi otherwise. 200 halvings are more than a double can resolve.
    for (int k = 0; k < 200; ++k) ((raw(0.5 * (lo + hi)) < -1000.0) ? lo : hi) = 0.5 * (lo + hi);
    Gen6 g({"Water", "Methane"}, false);
    ASSERT_TRUE(g.s.ok);
    // At 1 kPa ln P is zero, so the raw ln phi is the correlation itself, -1000, and the result
    // must mirror the positive case above.
    SetState(g.s.package, 0.5 * (lo + hi), 1.0, {0.5, 0.5}, 1);
    EXPECT_NEAR(Vector(g.lnPhi, 2)[1], -(150.0 - 725.0 / 1000.0), 1e-9);
}

TEST(TovUreaLnActCoef6, SanderInTheLiquidPengRobinsonElsewhere)
{
    Gen6 g;
    ASSERT_TRUE(g.s.ok);
    TOVProperty* lnGamma = g.s.package.GetPropertyByName("TovUreaLnActCoef6");
    TOVProperty* pr = g.s.package.GetPropertyByName("TovStdPengRobinsonLnActCoef");
    ASSERT_NE(lnGamma, nullptr);
    const std::vector<double> x = {0.3, 0.1, 0.5, 0.1};
    SetState(g.s.package, 380.0, 1000.0, x, 1);
    EXPECT_EQ(Vector(lnGamma, 4), Vector(g.sander, 4));
    SetState(g.s.package, 380.0, 1000.0, x, 0);
    EXPECT_EQ(Vector(lnGamma, 4), Vector(pr, 4));
}

TEST(TovUreaEnthalpy6, LiquidLessTheCarbamateHeat)
{
    Gen6 g;
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    TOVProperty* h = p.GetPropertyByName("TovUreaEnthalpy6");
    TOVProperty* ideal = p.GetPropertyByName("TOVPolyEnthalpy");
    TOVProperty* residual = p.GetPropertyByName("TovStdPengRobinsonEnthalpy");
    // The urea fixture has no ideal-gas Cp: where it is present the enthalpy
    // has no value, never the marker plus the departure.
    for (const auto& [x, carbamate] : {std::pair{std::vector<double>{0.2, 0.3, 0.4, 0.1}, 0.1},
                                       std::pair{std::vector<double>{0.5, 0.1, 0.3, 0.1}, 0.1},
                                       std::pair{std::vector<double>{0.0, 0.3, 0.6, 0.1}, 0.0},
                                       std::pair{std::vector<double>{0.3, 0.3, 0.4, 0.0}, 0.15},
                                       std::pair{std::vector<double>{0.0, 0.4, 0.6, 0.0}, 0.0}}) {
        for (int phase : {0, 1}) {
            SetState(p, 400.0, 2000.0, x, phase);
            const double hIdeal = ideal->CalculateScalar();
            // The rows with urea end in this branch for both phases, so the carbamate amount is
            // compared only for the last two rows.
            if (x[3] > 0.0) {
                EXPECT_EQ(hIdeal, -12321.0);
                EXPECT_EQ(h->CalculateScalar(), -12321.0);
                continue;
            }
            const double base = hIdeal + residual->CalculateScalar();
            // Carbamate is limited by the scarcer partner at two ammonia per CO2. With 0.3 of
            // each, ammonia allows 0.15, so the liquid loses 0.15 * 71173.9 = 10676.1; with no
            // ammonia, or in the vapour, nothing is taken off.
            EXPECT_NEAR(h->CalculateScalar(), base - (phase == 1 ? 71173.9 * carbamate : 0.0), 1e-9);
        }
    }
}

TEST(TovUreaCp6, IsTheTemperatureSlopeOfTheEnthalpy)
{
    Gen6 g;
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    TOVProperty* h = p.GetPropertyByName("TovUreaEnthalpy6");
    TOVProperty* cp = p.GetPropertyByName("TovUreaCp6");
    // Without urea, whose fixture has no ideal-gas Cp.
    const std::vector<double> x = {0.3, 0.2, 0.5, 0.0};
    for (int phase : {0, 1}) {
        // The slope is a central difference over 0.02 K, from 389.99 to 390.01 K, compared with a
        // relative tolerance of 1e-3.
        const double T = 390.0, d = 0.01;
        SetState(p, T + d, 1500.0, x, phase);
        const double hi = h->CalculateScalar();
        SetState(p, T - d, 1500.0, x, phase);
        const double lo = h->CalculateScalar();
        // The state must go back to the middle temperature before Cp is read, since the last
        // enthalpy was taken at T - d.
        SetState(p, T, 1500.0, x, phase);
        EXPECT_NEAR(cp->CalculateScalar(), (hi - lo) / (2 * d), 1e-3 * std::fabs((hi - lo) / (2 * d))) << phase;
        // Calculating Cp must leave the package at the temperature it was given, or later reads
        // would use a shifted state.
        EXPECT_EQ(p.GetTemperature(), T);
    }
}

TEST(TovUrea6Volume, PureLiquidVolumes)
{
    Gen6 g;
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    TOVProperty* v = p.GetPropertyByName("TovUrea6Volume");
    ASSERT_NE(v, nullptr);
    SetState(p, 298.15, 101.325, {0.0, 0.0, 0.0, 1.0}, 1);
    EXPECT_DOUBLE_EQ(v->CalculateScalar(), 60.06 / 1335.0);
    SetState(p, 348.15, 101.325, {0.0, 0.0, 0.0, 1.0}, 1);
    // The urea density falls by 0.208 per kelvin above 298.15 K: 50 K higher it is 1324.6 instead
    // of 1335, and the molar volume rises from 0.04499 to 0.04534.
    EXPECT_DOUBLE_EQ(v->CalculateScalar(), 60.06 / (1335.0 - 0.208 * 50.0));
    // Water from its saturated-liquid density: near 18.07e-3 at 298 K.
    SetState(p, 298.15, 101.325, {0.0, 0.0, 1.0, 0.0}, 1);
    EXPECT_NEAR(v->CalculateScalar(), 0.01807, 2e-4);
    // Vapour: the Peng-Robinson volume.
    SetState(p, 400.0, 100.0, {0.3, 0.3, 0.4, 0.0}, 0);
    EXPECT_EQ(v->CalculateScalar(), p.GetPropertyByName("TovStdPengRobinsonVolume")->CalculateScalar());
}

TEST(TovUreaLnFugCoef6, ResultsDoNotDependOnCompoundOrder)
{
    Gen6 a, b({"Water", "Ammonia", "Carbon Dioxide"});
    ASSERT_TRUE(a.s.ok && b.s.ok);
    // a: NH3 CO2 W U; b: W NH3 CO2 U.
    const int map[4] = {1, 2, 0, 3};
    // Entry i of map is the place in b of a's compound i. The first liquid {0.3, 0.1, 0.5, 0.1}
    // therefore becomes {0.5, 0.3, 0.1, 0.1} in b, the same mixture with water first.
    for (const auto& xa : {std::vector<double>{0.3, 0.1, 0.5, 0.1}, std::vector<double>{0.6, 0.1, 0.25, 0.05}}) {
        std::vector<double> xb(4);
        for (int i = 0; i < 4; ++i) xb[static_cast<size_t>(map[i])] = xa[static_cast<size_t>(i)];
        SetState(a.s.package, 400.0, 2000.0, xa, 1);
        SetState(b.s.package, 400.0, 2000.0, xb, 1);
        const auto va = Vector(a.lnPhi, 4), vb = Vector(b.lnPhi, 4);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(va[i], vb[static_cast<size_t>(map[i])], 1e-9) << i;
    }
}

TEST(TovUreaLnFug6, FugacitiesFromLnPhi)
{
    Gen6 g;
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    const std::vector<double> x = {0.3, 0.1, 0.6, 0.0};
    const double P = 1200.0;
    SetState(p, 390.0, P, x, 1);
    const auto phi = Vector(g.lnPhi, 4);
    const auto lnf = Vector(p.GetPropertyByName("TovUreaLnFug6"), 4);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lnf[i], std::log(P * x[i]) + phi[i], 1e-12);
    // Urea has a zero fraction, for which ln(P x) does not exist, so the class gives a fixed floor
    // instead.
    EXPECT_EQ(lnf[3], -87.4982335337737);
    const auto lnF0 = Vector(p.GetPropertyByName("TovUreaLnStdStateFug6"), 4);
    // The standard-state call above must leave the mixture composition exactly as it was, because
    // other properties read it from the same package.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.GetComposition()[i], x[static_cast<size_t>(i)]);
    EXPECT_EQ(lnF0[3], std::log(P) - 38.0);
}

// The package asks its flashes for one liquid: the container takes the
// request into its flash settings, and a flash made from them carries it.
TEST(TovUreaLnFugCoef6, AsksTheFlashesForOneLiquid)
{
    RegisterGen6();
    tctest::GeneratedDataPreferences preferences;
    std::string message;
    FluidContainer plain{0};
    ASSERT_EQ(plain.SetUpPackage("Peng-Robinson", &tctest::Globals(), -2, nullptr, message), 0) << message;
    // This is the control: a plain Peng-Robinson container allows more than one liquid, so the 1
    // found below comes from the urea package and not from a default.
    ASSERT_GT(plain.SharedSettings().stability.MaxLiquids, 1);

    FluidContainer container{1};
    ASSERT_EQ(container.SetUpPackage(kGen6Text, &tctest::Globals(), -2, nullptr, message), 0) << message;
    ASSERT_NE(container.Package(), nullptr);
    EXPECT_EQ(container.Package()->GetMaxFluidPhases(), 1);
    EXPECT_EQ(container.SharedSettings().stability.MaxLiquids, 1);
    // A flash object made again (here row 1's vapour-fraction flash) copies the settings.
    ASSERT_EQ(container.LetFlashVersion(1, 1), 0);
    ASSERT_NE(container.FlashObject(1), nullptr);
    EXPECT_EQ(container.FlashObject(1)->Settings().stability.MaxLiquids, 1);
    // Compounds added later bind the class again; the request stays.
    ASSERT_EQ(container.AddCompound("Water", message), 0) << message;
    ASSERT_EQ(container.AddCompound("Ammonia", message), 0) << message;
    EXPECT_EQ(container.Package()->GetMaxFluidPhases(), 1);
}

}  // namespace
