// The third urea generation and its variant 3a in packages of their own
// texts over the four-suffix Margules liquid: the pressure switch and the
// two-component rule, the reference terms and their blend, the custom
// command, the carbamate reactor, the enthalpy and the Rackett volume, and
// the package composition left as it was found.
#include "models/urea/TovUreaLnFugCoef3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "models/urea/UreaPackageTestSupport.h"
#include "properties/framework/FlashProcessOptions.h"

namespace {

using ureatest::SetState;
using ureatest::Vector;

// Test values: straight log10 P(kPa) = A + B/T lines for the non-volatile
// species and Rackett constants (kg/m3) of solid-like densities.
std::vector<std::pair<const char*, double>> kSolidExtras(double rackettA, double rackettTc)
{
    return {{"Antoine5LogA", 6.0},      {"Antoine5LogB", -4000.0},          {"Antoine5LogC", 0.0},
            {"Antoine5LogD", 0.0},      {"Antoine5LogE", 0.0},              {"Antoine5LogTmin", 200.0},
            {"Antoine5LogTmax", 1000.0}, {"RackettLiquidDensityA", rackettA}, {"RackettLiquidDensityB", 0.8},
            {"RackettLiquidDensityN", 0.3}, {"RackettLiquidDensityTc", rackettTc}};
}

// Water, ammonia, CO2, then urea, carbamate and bicarbonate (indices 0..5).
struct Gen3 {
    explicit Gen3(const std::string& variant = "3", bool salts = true,
                  std::vector<std::string> names = {"Water", "Ammonia", "Carbon Dioxide"}, double ureaTc = 705.0)
        : s((ureatest::RegisterGeneration3Text(variant), TOVDB_LIBRARY_FOLDER), names,
            "UreaGeneration" + variant + "ForTest")
    {
        if (salts) {
            ureatest::AddFixture(s.package, ureatest::kUrea, kSolidExtras(1335.0, ureaTc));
            ureatest::AddFixture(s.package, ureatest::kCarbamate, kSolidExtras(1600.0, 700.0));
            ureatest::AddFixture(s.package, ureatest::kBicarbonate, kSolidExtras(1590.0, 700.0));
        }
        lnPhi = dynamic_cast<UreaLnFugCoef3Body*>(s.package.GetPropertyByName("TovUreaLnFugCoef" + variant));
        reactor = s.package.GetPropertyByName("TovUreaReactor");
        margules = s.package.GetPropertyByName("TovMargules4LnFugCoef");
        gamma = s.package.GetPropertyByName("TovCondMargules4LnGamma");
        antoine = s.package.GetPropertyByName("TovLnAntoine5VapourPressure");
        pr = s.package.GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    }
    int n() const { return s.package.GetCompoundCount(); }
    std::vector<double> X() const
    {
        const double* x = s.package.GetComposition();
        return std::vector<double>(x, x + n());
    }
    // ln gamma of the Margules liquid at the true composition G.
    std::vector<double> GammaAt(const std::vector<double>& G)
    {
        const auto saved = X();
        s.package.SetComposition(G.data());
        auto v = Vector(gamma, n());
        s.package.SetComposition(saved.data());
        return v;
    }
    flashtest::PrSystem s;
    UreaLnFugCoef3Body* lnPhi = nullptr;
    TOVProperty *reactor = nullptr, *margules = nullptr, *gamma = nullptr, *antoine = nullptr, *pr = nullptr;
};

const std::vector<double> kSynthesis = {0.3, 0.35, 0.15, 0.1, 0.05, 0.05};

TEST(TovUreaLnFugCoef3, BindsWithItsDefaultsAndSwitchesTheVapourPressureOff)
{
    Gen3 g;
    ASSERT_TRUE(g.s.ok) << g.s.setupError;
    ASSERT_NE(g.lnPhi, nullptr);
    ASSERT_NE(g.reactor, nullptr);
    EXPECT_EQ(g.lnPhi->SwitchPressure(), 689.47);
    EXPECT_TRUE(g.lnPhi->Rxn1On());
    EXPECT_FALSE(g.antoine->IsActive());
    const auto& r = g.lnPhi->Roles();
    EXPECT_EQ((std::vector<int>{r.water, r.ammonia, r.carbonDioxide, r.urea, r.carbamate, r.bicarbonate}),
              (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(TovUreaLnFugCoef3, MargulesAtTheSwitchPressureReactiveJustAbove)
{
    Gen3 g;
    ASSERT_TRUE(g.s.ok) << g.s.setupError;
    const double T = 450.0;
    SetState(g.s.package, T, 689.47, kSynthesis, 1);
    EXPECT_EQ(Vector(g.lnPhi, 6), Vector(g.margules, 6));

    const double P = 689.48;
    SetState(g.s.package, T, P, kSynthesis, 1);
    const auto v = Vector(g.lnPhi, 6);
    EXPECT_EQ(g.X(), kSynthesis);
    const auto G = Vector(g.reactor, 6);
    const auto lnGamma = g.GammaAt(G), lnPsat = Vector(g.antoine, 6);
    // Water and urea take their vapour pressures; ammonia and CO2 at 450 K
    // the second correlations of their rows (w = 0) with Q for NH3 absent
    // (urea is there).
    for (int i : {0, 3})
        EXPECT_NEAR(v[i], std::log(G[i] / kSynthesis[i]) + lnGamma[i] + lnPsat[i] - std::log(P), 1e-10) << i;
    EXPECT_NEAR(v[1], std::log(G[1] / kSynthesis[1]) + lnGamma[1] + 16.9649 - 3099.26 / T - std::log(P), 1e-10);
    EXPECT_NEAR(v[2],
                std::log(G[2] / kSynthesis[2]) + lnGamma[2] + 25321.4 / T - 6492930.0 / (T * T) - 11.3834 - std::log(P),
                1e-10);
    EXPECT_NE(v, Vector(g.margules, 6));
}

TEST(TovUreaLnFugCoef3, TwoComponentLiquidsAreReactiveBelowTheSwitch)
{
    Gen3 g;
    ASSERT_TRUE(g.s.ok);
    const double T = 350.0, P = 300.0;
    // Ammonia-water with a trace of CO2: the reactor binds it, the fugacity
    // is the reactive form.
    const std::vector<double> x = {0.6, 0.39995, 0.00005, 0.0, 0.0, 0.0};
    SetState(g.s.package, T, P, x, 1);
    const auto v = Vector(g.lnPhi, 6);
    const auto G = Vector(g.reactor, 6);
    const auto lnGamma = g.GammaAt(G), lnPsat = Vector(g.antoine, 6);
    EXPECT_NEAR(v[0], std::log(G[0] / x[0]) + lnGamma[0] + lnPsat[0] - std::log(P), 1e-10);
    EXPECT_NE(v[0], Vector(g.margules, 6)[0]);
    // Absent species have ln phi 0.
    EXPECT_EQ(v[3], 0.0);
    EXPECT_EQ(v[5], 0.0);
}

TEST(TovUreaLnFugCoef3, ReferenceTermsBlendBetween373And413Kelvin)
{
    EXPECT_EQ(UreaLnFugCoef3Body::HenryWeight(300.0), 1.0);
    EXPECT_EQ(UreaLnFugCoef3Body::HenryWeight(373.15), 1.0);
    EXPECT_DOUBLE_EQ(UreaLnFugCoef3Body::HenryWeight(393.15), 0.5);
    EXPECT_NEAR(UreaLnFugCoef3Body::HenryWeight(413.15), 0.0, 1e-12);
    EXPECT_EQ(UreaLnFugCoef3Body::HenryWeight(450.0), 0.0);

    Gen3 g;
    ASSERT_TRUE(g.s.ok);
    const double P = 1000.0;
    auto at = [&](double T) {
        SetState(g.s.package, T, P, kSynthesis, 1);
        return Vector(g.lnPhi, 6);
    };
    // Henry-type CO2 up to 373.15 K.
    {
        const double T = 360.0;
        const auto v = at(T);
        const auto G = Vector(g.reactor, 6);
        const auto lnGamma = g.GammaAt(G);
        EXPECT_NEAR(v[2], std::log(G[2] / kSynthesis[2]) + lnGamma[2] + UreaCO2HenryConstant(T) - std::log(P), 1e-10);
    }
    // Continuous at both ends of the blend (the reactor and Margules are
    // smooth in T, so a step of 1e-7 K moves ln phi by far less than 1e-5).
    for (double Tb : {373.15, 413.15}) {
        const auto below = at(Tb - 1e-7), above = at(Tb + 1e-7);
        for (int i : {1, 2}) EXPECT_NEAR(below[i], above[i], 1e-5) << Tb << " " << i;
    }
}

TEST(TovUreaLnFugCoef3, PureAmmoniaAndAReactorWithoutCO2)
{
    Gen3 g;
    ASSERT_TRUE(g.s.ok);
    const double T = 300.0, P = 2000.0;
    const std::vector<double> x = {0.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    SetState(g.s.package, T, P, x, 1);
    EXPECT_EQ(Vector(g.reactor, 6), x);
    const auto v = Vector(g.lnPhi, 6);
    const auto lnGamma = g.GammaAt(x), lnPsat = Vector(g.antoine, 6);
    EXPECT_NEAR(v[1], lnGamma[1] + lnPsat[1] - std::log(P), 1e-12);

    // Water, ammonia and urea without CO2: the reactor returns x, ln(G/x) = 0.
    const std::vector<double> y = {0.5, 0.3, 0.0, 0.2, 0.0, 0.0};
    SetState(g.s.package, 420.0, 2000.0, y, 1);
    EXPECT_EQ(Vector(g.reactor, 6), y);
    const auto w = Vector(g.lnPhi, 6);
    const auto gy = g.GammaAt(y), py = Vector(g.antoine, 6);
    EXPECT_NEAR(w[0], gy[0] + py[0] - std::log(2000.0), 1e-12);
}

TEST(TovUreaReactor, ReachesTheCarbamateEquilibriumAndKeepsTheBalances)
{
    Gen3 g;
    ASSERT_TRUE(g.s.ok);
    for (double T : {350.0, 420.0, 480.0}) {
        SetState(g.s.package, T, 14000.0, kSynthesis, 1);
        const auto G = Vector(g.reactor, 6);
        EXPECT_EQ(g.X(), kSynthesis);
        double sum = 0.0;
        for (double v : G) sum += v;
        EXPECT_NEAR(sum, 1.0, 1e-12);
        EXPECT_NEAR(std::log(G[4]) - 2.0 * std::log(G[1]) - std::log(G[2]),
                    TovUreaReactor::kA / T + TovUreaReactor::kD, 1e-6)
            << T;
        // Moles after per apparent mole from the inert water; CO2 and
        // ammonia are conserved through the carbamate.
        const double total = kSynthesis[0] / G[0];
        EXPECT_NEAR((G[2] + G[4]) * total, kSynthesis[2] + kSynthesis[4], 1e-10);
        EXPECT_NEAR((G[1] + 2 * G[4]) * total, kSynthesis[1] + 2 * kSynthesis[4], 1e-10);
        EXPECT_NEAR(G[3] * total, kSynthesis[3], 1e-10);
    }
}

TEST(TovUreaLnFugCoef3, CustomCommandSetsTheSwitches)
{
    Gen3 g;
    ASSERT_TRUE(g.s.ok);
    TovUreaLnFugCoef3* c = dynamic_cast<TovUreaLnFugCoef3*>(g.lnPhi);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CustomCommand("hysys", "ureon", "pswitch 1500 {a comment} END pswitch 10"), 1);
    EXPECT_EQ(c->SwitchPressure(), 1500.0);
    EXPECT_EQ(c->CustomCommand("HYSYS", "Ureon", "rxn1 off pswitch 0 END"), 1);
    EXPECT_FALSE(c->Rxn1On());
    EXPECT_EQ(c->SwitchPressure(), 689.47);
    EXPECT_EQ(c->CustomCommand("hYsYs", "Ureon", "pswitch 900 pswitch high rxn1 maybe"), 1);
    EXPECT_EQ(c->SwitchPressure(), 900.0);
    EXPECT_FALSE(c->Rxn1On());
    EXPECT_EQ(c->CustomCommand("HySys", "ureon", "unknown words RXN1 ON"), 1);
    EXPECT_TRUE(c->Rxn1On());
    // Other owners or keywords are not handled and change nothing.
    EXPECT_EQ(c->CustomCommand("kyrthermo", "ureon", "pswitch 5"), 0);
    EXPECT_EQ(c->CustomCommand("hysys", "urea", "pswitch 5"), 0);
    EXPECT_EQ(c->CustomCommand("hysys", "ureonx", "pswitch 5"), 0);
    // Each letter must be that of one of the two forms at its place.
    EXPECT_EQ(c->CustomCommand("hysys", "UREON", "pswitch 5"), 0);
    EXPECT_EQ(c->SwitchPressure(), 900.0);
    // The new switch pressure acts on the next evaluation at the same state.
    SetState(g.s.package, 450.0, 800.0, kSynthesis, 1);
    EXPECT_EQ(Vector(g.lnPhi, 6), Vector(g.margules, 6));
    EXPECT_EQ(c->CustomCommand("hysys", "ureon", "pswitch 700"), 1);
    EXPECT_NE(Vector(g.lnPhi, 6), Vector(g.margules, 6));
}

TEST(TovUreaLnFugCoef3, Rxn1OffDiscardsAReactorResultThatLowersTheSalts)
{
    Gen3 g;
    ASSERT_TRUE(g.s.ok);
    TovUreaLnFugCoef3* c = dynamic_cast<TovUreaLnFugCoef3*>(g.lnPhi);
    // Much carbamate at high T: the reactor decomposes it.
    const std::vector<double> x = {0.3, 0.1, 0.05, 0.05, 0.45, 0.05};
    SetState(g.s.package, 480.0, 14000.0, x, 1);
    const auto G = Vector(g.reactor, 6);
    ASSERT_LT(G[4], x[4]);
    const auto on = Vector(g.lnPhi, 6);
    EXPECT_NE(on[0], 0.0);
    c->CustomCommand("hysys", "ureon", "rxn1 off");
    const auto off = Vector(g.lnPhi, 6);
    const auto lnGamma = g.GammaAt(x), lnPsat = Vector(g.antoine, 6);
    // ln(G/x) = 0 with G = x.
    EXPECT_NEAR(off[0], lnGamma[0] + lnPsat[0] - std::log(14000.0), 1e-12);
    EXPECT_NE(on[0], off[0]);
}

TEST(TovUreaLnFugCoef3, VapourRules)
{
    struct Case {
        std::vector<double> x;
        bool pengRobinson3, pengRobinson3a;
    };
    const Case cases[] = {
        {{0.6, 0.4, 0.0, 0.0, 0.0, 0.0}, true, true},          // ammonia-water
        {{0.99995, 0.0, 0.00005, 0.0, 0.0, 0.0}, false, true},  // nearly pure water
        {{0.0, 0.99995, 0.00005, 0.0, 0.0, 0.0}, false, true},  // nearly pure ammonia
        {{0.3, 0.4, 0.3, 0.0, 0.0, 0.0}, false, false},          // ternary
    };
    for (const char* variant : {"3", "3a"}) {
        Gen3 g(variant);
        ASSERT_TRUE(g.s.ok) << variant;
        for (const Case& c : cases) {
            SetState(g.s.package, 400.0, 500.0, c.x, 0);
            const bool pr = std::string(variant) == "3" ? c.pengRobinson3 : c.pengRobinson3a;
            EXPECT_EQ(Vector(g.lnPhi, 6), pr ? Vector(g.pr, 6) : std::vector<double>(6, 0.0))
                << variant << " " << c.x[0];
        }
    }
}

TEST(TovUreaLnFugCoef3a, AlwaysReactiveWithHenryTermsAndNoCommand)
{
    Gen3 g("3a");
    ASSERT_TRUE(g.s.ok) << g.s.setupError;
    ASSERT_NE(g.lnPhi, nullptr);
    EXPECT_EQ(g.margules, g.s.package.GetPropertyByName("TovMargules4LnFugCoef"));
    EXPECT_EQ(g.lnPhi->CustomCommand("hysys", "ureon", "rxn1 off"), 0);
    // Far below any switch pressure the liquid is reactive.
    const double T = 350.0, P = 100.0;
    SetState(g.s.package, T, P, kSynthesis, 1);
    const auto v = Vector(g.lnPhi, 6);
    auto G = Vector(g.reactor, 6);
    // 3a keeps x when the reactor lowers the carbamate or the urea.
    if (G[4] < kSynthesis[4] || G[3] < kSynthesis[3]) G = kSynthesis;
    const auto lnGamma = g.GammaAt(G);
    EXPECT_NEAR(v[2], std::log(G[2] / kSynthesis[2]) + lnGamma[2] + UreaCO2HenryConstant(T) - std::log(P), 1e-10);
    // Pure ammonia keeps the Henry-type reference in 3a (no Q).
    SetState(g.s.package, T, P, {0.0, 1.0, 0.0, 0.0, 0.0, 0.0}, 1);
    const auto pure = Vector(g.lnPhi, 6);
    const double lnH = 9.30537 + 1671.98 / T - 916583.0 / (T * T) + 59176200.0 / (T * T * T);
    const double t = T - 273.15, E = std::exp(1.8), a = 0.00616 * t - 0.13;
    const double V =
        (17.95 + 0.008774 * t - 2.834e-05 * t * t + 2.73e-07 * t * t * t + 1.9 * (E - 1) + a * (E - 1) * (E - 1)) /
        1000.0;
    const auto lnGammaPure = g.GammaAt({0.0, 1.0, 0.0, 0.0, 0.0, 0.0});
    EXPECT_NEAR(pure[1], lnGammaPure[1] + lnH + V * P / (8.31439 * T) - std::log(P), 1e-12);
}

TEST(TovUreaLnFugCoef3, DerivedClassesAndCompositionRestored)
{
    for (const char* variant : {"3", "3a"}) {
        const std::string v = variant;
        Gen3 g(v);
        ASSERT_TRUE(g.s.ok);
        TOVProperty* lnFug = g.s.package.GetPropertyByName("TovUreaLnFug" + v);
        TOVProperty* lnGamma = g.s.package.GetPropertyByName("TovUreaLnActCoef" + v);
        TOVProperty* lnF0 = g.s.package.GetPropertyByName("TovUreaLnStdStateFug" + v);
        ASSERT_NE(lnFug, nullptr);
        ASSERT_NE(lnGamma, nullptr);
        ASSERT_NE(lnF0, nullptr);
        const double P = 14000.0;
        SetState(g.s.package, 450.0, P, kSynthesis, 1);
        const auto phi = Vector(g.lnPhi, 6);
        EXPECT_EQ(g.X(), kSynthesis);
        const auto f = Vector(lnFug, 6), gm = Vector(lnGamma, 6), f0 = Vector(lnF0, 6);
        EXPECT_EQ(g.X(), kSynthesis);
        std::vector<double> pure(6);
        for (int i = 0; i < 6; ++i) {
            std::vector<double> unit(6, 0.0);
            unit[static_cast<size_t>(i)] = 1.0;
            g.s.package.SetComposition(unit.data());
            pure[static_cast<size_t>(i)] = Vector(g.lnPhi, 6)[static_cast<size_t>(i)];
        }
        g.s.package.SetComposition(kSynthesis.data());
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(f[i], std::log(P) + std::log(kSynthesis[i]) + phi[i], 1e-10) << v << i;
            EXPECT_NEAR(gm[i], phi[i] - pure[i], 1e-10) << v << i;
            EXPECT_NEAR(f0[i], std::log(P) + pure[i], 1e-10) << v << i;
        }
        EXPECT_EQ(Vector(g.lnPhi, 6), phi);
    }
}

TEST(TovUreaLnFugCoef3, AStandardStateBuiltOnItselfDoesNotRecurse)
{
    ureatest::RegisterGeneration3Text("3", true);
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Water", "Ammonia", "Carbon Dioxide"},
                          "UreaGeneration3SelfStandardStateForTest");
    ASSERT_TRUE(s.ok) << s.setupError;
    TOVProperty* lnPhi = s.package.GetPropertyByName("TovUreaLnFugCoef3");
    ASSERT_NE(lnPhi, nullptr);
    // The Margules path and the reactive path both end.
    for (double P : {500.0, 5000.0}) {
        SetState(s.package, 450.0, P, {0.4, 0.4, 0.2}, 1);
        EXPECT_NE(lnPhi->CalculateVector(), nullptr);
    }
}

// --- enthalpy and volume ---------------------------------------------------------

TEST(TovUreaEnthalpy3, WaterOnlyIsPengRobinsonAndTheSaltsFollowTheirLines)
{
    Gen3 g;
    ASSERT_TRUE(g.s.ok);
    TOVProperty* H = g.s.package.GetPropertyByName("TovUreaEnthalpy3");
    TOVProperty* prH = g.s.package.GetPropertyByName("TovStdPengRobinsonEnthalpy");
    ASSERT_NE(H, nullptr);
    const std::vector<double> water = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    SetState(g.s.package, 350.0, 500.0, water, 1);
    EXPECT_NEAR(H->CalculateScalar(), prH->CalculateScalar(), 1e-9);
    // Vapour: the Peng-Robinson mixture value.
    SetState(g.s.package, 450.0, 500.0, kSynthesis, 0);
    EXPECT_EQ(H->CalculateScalar(), prH->CalculateScalar());
    // Urea and salts only: their correlations, linear in T at high T.
    SetState(g.s.package, 900.0, 500.0, {0.0, 0.0, 0.0, 0.5, 0.25, 0.25}, 1);
    EXPECT_NEAR(H->CalculateScalar(),
                0.5 * (10658.446 + 121.4172 * 900.0 - 45347.606) + 0.5 * (14967.8 + 130.20637 * 900.0 - 63109.259),
                1e-6);
    // The mixture: ideal mixing of pure values plus the ammonia-water term.
    const double T = 400.0, P = 14000.0;
    SetState(g.s.package, T, P, kSynthesis, 1);
    const double h = H->CalculateScalar();
    EXPECT_EQ(g.X(), kSynthesis);
    double ideal = 0.1 * TovUreaEnthalpy3::UreaLiquidEnthalpy(T) + 0.1 * TovUreaEnthalpy3::SaltLiquidEnthalpy(T);
    for (int i = 0; i < 3; ++i) {
        std::vector<double> unit(6, 0.0);
        unit[static_cast<size_t>(i)] = 1.0;
        g.s.package.SetComposition(unit.data());
        ideal += kSynthesis[static_cast<size_t>(i)] * prH->CalculateScalar();
    }
    EXPECT_NEAR(h, ideal + 0.65 * AmmoniaWaterExcessEnthalpy(T, 0.35 / 0.65), 1e-8 * std::fabs(h));
}

TEST(TovUreaEnthalpy3, ExcessVanishesAtEitherEnd)
{
    for (double T : {300.0, 400.0, 500.0}) {
        EXPECT_EQ(AmmoniaWaterExcessEnthalpy(T, 0.0), 0.0);
        EXPECT_EQ(AmmoniaWaterExcessEnthalpy(T, 1.0), 0.0);
        const double mid = std::fabs(AmmoniaWaterExcessEnthalpy(T, 0.5));
        EXPECT_GT(mid, 0.0);
        for (double f : {1e-9, 1.0 - 1e-9}) EXPECT_LT(std::fabs(AmmoniaWaterExcessEnthalpy(T, f)), 1e-6 * mid) << f;
    }
}

TEST(TovUreaRackettVolume, WaterOnlyAndTheDerivativeOfTheIdealPart)
{
    Gen3 g;
    ASSERT_TRUE(g.s.ok);
    TOVProperty* V = g.s.package.GetPropertyByName("TovUreaRackettVolume");
    ASSERT_NE(V, nullptr);
    WaterSatLiquidDensityCoeffs c{};
    InitWaterSatLiquidDensityCoeffs(c);
    const std::vector<double> water = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const double MW = g.s.package.CompoundDoubleValue(0, g.s.package.FindCompoundDoublePropIndex("MolecularWeight"));
    for (double T : {300.0, 450.0}) {
        SetState(g.s.package, T, 2000.0, water, 1);
        EXPECT_NEAR(V->CalculateScalar(), MW / WaterSatLiquidDensity(T, c), 1e-12);
    }
    // Ammonia-water: no reaction, no excess term, so dV/dT is the derivative.
    const std::vector<double> x = {0.7, 0.3, 0.0, 0.0, 0.0, 0.0};
    const double T = 320.0, h = 1e-4;
    auto at = [&](double t) {
        SetState(g.s.package, t, 2000.0, x, 1);
        return V->CalculateScalar();
    };
    const double numeric = (at(T + h) - at(T - h)) / (2 * h);
    SetState(g.s.package, T, 2000.0, x, 1);
    V->CalculateScalar();
    EXPECT_NEAR(V->CalculateScalarDT(), numeric, 1e-6 * std::fabs(numeric));
    // Vapour: the Peng-Robinson volume.
    SetState(g.s.package, 450.0, 500.0, kSynthesis, 0);
    EXPECT_EQ(V->CalculateScalar(), g.s.package.GetPropertyByName("TovStdPengRobinsonVolume")->CalculateScalar());
    // The reactor ran at the apparent composition and left it there.
    SetState(g.s.package, 450.0, 14000.0, kSynthesis, 1);
    EXPECT_GT(V->CalculateScalar(), 0.0);
    EXPECT_EQ(g.X(), kSynthesis);
}

TEST(TovUreaRackettVolume, AboveTheRackettTcTheDensityStaysAtTc)
{
    // Urea with a Rackett Tc of 400 K.
    Gen3 g("3", true, {"Water", "Ammonia", "Carbon Dioxide"}, 400.0);
    ASSERT_TRUE(g.s.ok);
    TOVProperty* V = g.s.package.GetPropertyByName("TovUreaRackettVolume");
    const std::vector<double> urea = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    const double rho = 1335.0 * std::pow(0.8, -std::pow(1.0 - (400.0 - 0.0001) / 400.0, 0.3));
    for (double T : {401.0, 450.0, 600.0}) {
        SetState(g.s.package, T, 2000.0, urea, 1);
        EXPECT_NEAR(V->CalculateScalar(), 60.06 / rho, 1e-12) << T;
        // Skipped in the derivative.
        EXPECT_EQ(V->CalculateScalarDT(), 0.0);
    }
}

TEST(TovUreaRackettVolume, UnmappedParametersGiveTheMissingMarker)
{
    // A package whose compound table maps none of the Rackett rows.
    TOVPropertyPackage package;
    TovUreaRackettVolume V(&package, "TovUreaRackettVolume");
    V.Bind();
    package.SetPhaseType(1);
    package.SetTemperature(350.0);
    EXPECT_EQ(V.CalculateScalar(), -12321.0);
    EXPECT_EQ(V.CalculateScalarDT(), -12321.0);
}

}  // namespace
