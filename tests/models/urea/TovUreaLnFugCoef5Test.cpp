// The fifth urea generation ("Urea50") and its low- and medium-pressure
// variant ("Urea50LM") in their built-in packages: the 3000 kPa switch on
// both sides (which activity model and which speciation the liquid takes),
// the reactors' reactions and their absent-species rule, the pure-CO2 and
// dissolved-gas rules, the liquid composition, the enthalpy branches and the
// variant's enthalpy and volume.
#include "models/urea/TovUreaLnFugCoef5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/urea/UreaPackageTestSupport.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/FlashProcessOptions.h"

namespace {

using ureatest::SetState;
using ureatest::Vector;


enum Solutes { kNone = 0, kUrea = 1, kCarbamate = 2, kIons = 4 };

// Water, ammonia, CO2 (and any further database compounds), then urea,
// ammonium carbamate and the two ions as asked.
struct Urea5 {
    Urea5(const char* package, int solutes, std::vector<std::string> names = {"Water", "Ammonia", "Carbon Dioxide"})
        : s(TOVDB_LIBRARY_FOLDER, names, package)
    {
        const std::vector<std::pair<const char*, double>> uniquac = {{"UNIQUACR", 2.0}, {"UNIQUACQ", 1.8}};
        if ((solutes & kUrea) != 0) ureatest::AddFixture(s.package, ureatest::kUrea, uniquac);
        if ((solutes & kCarbamate) != 0) ureatest::AddFixture(s.package, ureatest::kCarbamate, uniquac);
        if ((solutes & kIons) != 0) {
            ureatest::AddFixture(s.package, ureatest::kAmmoniumIon, uniquac, {{"ElectricCharge", 1}});
            ureatest::AddFixture(s.package, ureatest::kBicarbonateIon, uniquac, {{"ElectricCharge", -1}});
        }
        const bool lm = std::string(package) == "Urea50LM";
        lnPhi = s.package.GetPropertyByName(lm ? "TovUreaLnFugCoef5lm" : "TovUreaLnFugCoef5");
        reactor = s.package.GetPropertyByName(lm ? "TovUreaReactor5lm" : "TovUreaReactor5");
    }
    int n() const { return s.package.GetCompoundCount(); }
    std::vector<double> X() const
    {
        return std::vector<double>(s.package.GetComposition(), s.package.GetComposition() + n());
    }
    flashtest::PrSystem s;
    TOVProperty* lnPhi = nullptr;
    TOVProperty* reactor = nullptr;
};

// NH3 0.45, CO2 0.2, H2O 0.3, urea 0.05, carbamate 0.
const std::vector<double> kGen5Synthesis = {0.3, 0.45, 0.2, 0.05, 0.0};

TEST(TovUreaLnFugCoef5, VapourIsZero)
{
    for (const char* package : {"Urea50", "Urea50LM"}) {
        Urea5 u(package, kUrea | kCarbamate);
        ASSERT_TRUE(u.s.ok) << u.s.setupError;
        ASSERT_NE(u.lnPhi, nullptr);
        SetState(u.s.package, 450.0, 14000.0, kGen5Synthesis, 0);
        EXPECT_EQ(Vector(u.lnPhi, 5), std::vector<double>(5, 0.0)) << package;
    }
}

// The water reference term left after taking ln(z/x) and ln gamma of the
// named speciation and activity classes out of the liquid ln phi of water:
// it is the same on both sides of the switch only for the pair each side uses.
double WaterReferenceLeft(Urea5& u, double P, const char* species, const char* activity)
{
    const std::vector<double> x = {0.3, 0.45, 0.2, 0.05, 0.0, 0.0, 0.0};
    SetState(u.s.package, 440.0, P, x, 1);
    // The value before the soft limit (which the pair-free ions reach).
    const double e = tov::LnPhiClampThreshold(), f = tov::LnPhiClampLimit();
    double v = Vector(u.lnPhi, u.n())[0];
    if (v > e) v = e * (e - f) / (v - f);
    else if (v < -e) v = e * (e - f) / (v + f);
    const auto z = Vector(u.s.package.GetPropertyByName(species), u.n());
    u.s.package.SetComposition(z.data());
    const double g = Vector(u.s.package.GetPropertyByName(activity), u.n())[0];
    u.s.package.SetComposition(x.data());
    return v - std::log(z[0] / x[0]) - g + std::log(P);
}

TEST(TovUreaLnFugCoef5, TheLiquidSwitchesModelsAt3000Kilopascal)
{
    // Generation 5: NRTL on the ionic liquid below, electrolyte UNIQUAC on
    // the molecular reactor's species from 3000 kPa on.
    Urea5 u("Urea50", kUrea | kCarbamate | kIons);
    ASSERT_TRUE(u.s.ok) << u.s.setupError;
    const double below = WaterReferenceLeft(u, 2999.0, "TovUrea5LiquidComposition", "TovCondNRTLLnGamma");
    const double at = WaterReferenceLeft(u, 3000.0, "TovUreaReactor5", "TovSander");
    EXPECT_NEAR(below, at, 1e-4);
    // The two liquids differ, so the other pairing leaves another value.
    EXPECT_GT(std::fabs(WaterReferenceLeft(u, 3000.0, "TovUrea5LiquidComposition", "TovCondNRTLLnGamma") - below),
              1e-3);
    EXPECT_GT(std::fabs(WaterReferenceLeft(u, 2999.0, "TovUreaReactor5", "TovSander") - at), 1e-3);
    // 5lm ignores the threshold: its reactor and electrolyte UNIQUAC on both sides.
    Urea5 lm("Urea50LM", kUrea | kCarbamate | kIons);
    ASSERT_TRUE(lm.s.ok);
    EXPECT_NEAR(WaterReferenceLeft(lm, 2999.0, "TovUreaReactor5lm", "TovSander"),
                WaterReferenceLeft(lm, 3000.0, "TovUreaReactor5lm", "TovSander"), 1e-4);
}

TEST(TovUreaReactor5, CarbamateOnlyBelowTheSwitchUreaAbove)
{
    Urea5 u("Urea50", kUrea | kCarbamate);
    ASSERT_TRUE(u.s.ok);
    auto moles = [&](double P) {
        SetState(u.s.package, 440.0, P, kGen5Synthesis, 1);
        const auto z = Vector(u.reactor, 5);
        const double nT = u.reactor->CalculateScalar();
        std::vector<double> m(5);
        for (size_t i = 0; i < 5; ++i) m[i] = z[i] * nT;
        EXPECT_EQ(u.X(), kGen5Synthesis);
        return m;
    };
    const auto low = moles(2000.0);
    EXPECT_NEAR(low[3], kGen5Synthesis[3], 1e-12);  // urea unchanged
    EXPECT_NEAR(low[0], kGen5Synthesis[0], 1e-12);  // water unchanged
    EXPECT_GT(low[4], 1e-6);                    // carbamate formed
    const auto high = moles(14000.0);
    EXPECT_GT(high[4], 1e-6);
    EXPECT_GT(std::fabs(high[3] - kGen5Synthesis[3]), 1e-9);  // urea and water move too
    EXPECT_NEAR(high[3] - kGen5Synthesis[3], high[0] - kGen5Synthesis[0], 1e-10);
}

TEST(TovUreaReactor5, AbsentSpeciesLeaveTheApparentComposition)
{
    // Generation 5 without urea or without carbamate in the list.
    for (int solutes : {static_cast<int>(kCarbamate), static_cast<int>(kUrea)}) {
        Urea5 u("Urea50", solutes);
        ASSERT_TRUE(u.s.ok);
        const std::vector<double> x = {0.3, 0.5, 0.15, 0.05};
        SetState(u.s.package, 440.0, 14000.0, x, 1);
        EXPECT_EQ(Vector(u.reactor, 4), x) << solutes;
        EXPECT_EQ(u.reactor->CalculateScalar(), 1.0);
    }
    // 5lm without the ammonium or bicarbonate ion, ammonia and CO2 present.
    Urea5 lm("Urea50LM", kUrea | kCarbamate);
    ASSERT_TRUE(lm.s.ok);
    const std::vector<double> x = {0.3, 0.45, 0.2, 0.0, 0.05};
    SetState(lm.s.package, 380.0, 300.0, x, 1);
    EXPECT_EQ(Vector(lm.reactor, 5), x);
    EXPECT_EQ(lm.reactor->CalculateScalar(), 1.0);
}

TEST(TovUreaLnFugCoef5, PureCarbonDioxideTakesItsVapourPressure)
{
    Urea5 u("Urea50", kNone);
    ASSERT_TRUE(u.s.ok);
    TOVProperty* antoine = u.s.package.GetPropertyByName("TovLnAntoine5VapourPressure");
    ASSERT_NE(antoine, nullptr);
    const double T = 280.0, P = 2000.0;
    SetState(u.s.package, T, P, {0.0, 0.0, 1.0}, 1);
    const double pure = Vector(u.lnPhi, 3)[2];
    EXPECT_NEAR(pure, Vector(antoine, 3)[2] - std::log(P), 1e-9);
    // Just below the purity limit: the Henry-type term.
    SetState(u.s.package, T, P, {2e-8, 0.0, 1.0 - 2e-8}, 1);
    EXPECT_NEAR(Vector(u.lnPhi, 3)[2], Urea6LnHenryCO2(T) - std::log(P), 1e-6);
}

TEST(TovUreaLnFugCoef5, DissolvedGasesCarryLnGammaFiveButTheActivityClassDoesNot)
{
    const std::vector<std::string> names = {"Water", "Nitrogen", "Oxygen", "Hydrogen", "Methane"};
    const std::vector<double> x = {0.96, 0.01, 0.01, 0.01, 0.01};
    Urea5 five("Urea50", kNone, names), lm("Urea50LM", kNone, names);
    ASSERT_TRUE(five.s.ok) << five.s.setupError;
    ASSERT_TRUE(lm.s.ok);
    SetState(five.s.package, 350.0, 5000.0, x, 1);
    SetState(lm.s.package, 350.0, 5000.0, x, 1);
    const auto v5 = Vector(five.lnPhi, 5), vlm = Vector(lm.lnPhi, 5);
    TOVProperty* lnGamma = five.s.package.GetPropertyByName("TovUreaLnActCoef5");
    TOVProperty* sander = five.s.package.GetPropertyByName("TovSander");
    ASSERT_NE(lnGamma, nullptr);
    // The same references and true fractions; 5lm keeps its gases at ln gamma 0.
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(v5[i] - vlm[i], 5.0, 1e-9) << names[static_cast<size_t>(i)];
    const auto reported = Vector(lnGamma, 5);
    EXPECT_EQ(reported, Vector(sander, 5));
    for (int i = 1; i < 5; ++i) EXPECT_NE(reported[i], 5.0);
}

TEST(TovUrea5LiquidComposition, TrueFractionsSumToOne)
{
    Urea5 u("Urea50", kUrea | kCarbamate);
    ASSERT_TRUE(u.s.ok);
    TOVProperty* liquid = u.s.package.GetPropertyByName("TovUrea5LiquidComposition");
    ASSERT_NE(liquid, nullptr);
    for (const auto& x : {std::vector<double>{0.6, 0.3, 0.1, 0.0, 0.0}, std::vector<double>{0.3, 0.45, 0.2, 0.05, 0.0},
                          std::vector<double>{1.0, 0.0, 0.0, 0.0, 0.0}}) {
        SetState(u.s.package, 380.0, 300.0, x, 1);
        const auto z = Vector(liquid, 5);
        double sum = 0.0;
        for (double v : z) sum += v;
        EXPECT_NEAR(sum, 1.0, 1e-12) << x[0];
        EXPECT_GT(liquid->CalculateScalar(), 0.0);
        EXPECT_EQ(u.X(), x);
    }
}

TEST(TovUreaEnthalpy5, UreaAndCarbamateBranchesJump)
{
    for (const auto& [f, Tj] : {std::pair{&TovUreaEnthalpy5::UreaLiquidEnthalpy, 405.7055556},
                                std::pair{&TovUreaEnthalpy5::CarbamateLiquidEnthalpy, 423.15}}) {
        const double below = f(Tj - 1e-7), above = f(Tj);
        EXPECT_GT(std::fabs(above - below), 1.0) << Tj;
        // Each branch is a straight line in T.
        EXPECT_NEAR(f(Tj + 2.0) - f(Tj + 1.0), f(Tj + 1.0) - f(Tj), 1e-8);
        EXPECT_NEAR(f(Tj - 1.0) - f(Tj - 2.0), f(Tj - 2.0) - f(Tj - 3.0), 1e-8);
    }
}

TEST(TovUreaEnthalpy5lm, LiquidIsIdealGasPlusPengRobinsonDeparture)
{
    Urea5 u("Urea50LM", kNone);
    ASSERT_TRUE(u.s.ok);
    TOVProperty* H = u.s.package.GetPropertyByName("TovUreaEnthalpy5lm");
    TOVProperty* ideal = u.s.package.GetPropertyByName("TOVPolyEnthalpy");
    TOVProperty* departure = u.s.package.GetPropertyByName("TovStdPengRobinsonEnthalpy");
    ASSERT_NE(H, nullptr);
    SetState(u.s.package, 380.0, 300.0, {0.6, 0.3, 0.1}, 1);
    EXPECT_NEAR(H->CalculateScalar(), ideal->CalculateScalar() + departure->CalculateScalar(), 1e-9);
}

TEST(TovUrea5lmVolume, PureWaterIsItsSaturatedVolumePlusTheExcess)
{
    Urea5 u("Urea50LM", kNone);
    ASSERT_TRUE(u.s.ok);
    TOVProperty* V = u.s.package.GetPropertyByName("TovUrea5lmVolume");
    TOVProperty* VE = u.s.package.GetPropertyByName("TovCondNRTLExcessVolume");
    ASSERT_NE(V, nullptr);
    WaterSatLiquidDensityCoeffs c{};
    InitWaterSatLiquidDensityCoeffs(c);
    const double M = u.s.package.CompoundDoubleValue(0, u.s.package.FindCompoundDoublePropIndex("MolecularWeight"));
    for (double T : {300.0, 380.0}) {
        SetState(u.s.package, T, 300.0, {1.0, 0.0, 0.0}, 1);
        const double excess = VE != nullptr ? VE->CalculateScalar() : 0.0;
        EXPECT_NEAR(V->CalculateScalar(), M / WaterSatLiquidDensity(T, c) + excess, 1e-6 * M / 1000.0) << T;
    }
}

}  // namespace
