// The first urea generation in a package of its own text: Peng-Robinson in
// the vapour, the speciated liquid's ln phi, the temperature limits and the
// reference-fugacity factors, the derived fugacity classes and the volume
// per apparent mole.
#include "models/urea/TovUreaLnFugCoef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "models/urea/UreaPackageTestSupport.h"

namespace {

using ureatest::SetState;
using ureatest::Vector;
using E = UreaEquilibriumEngine;

// Checks the first urea generation's ln phi, fugacity, activity and volume classes, mostly by
// rebuilding their results from the speciation engine and the correlations. A test builds a
// Gen1UreaLnFugCoef, sets temperature, pressure, composition and phase (1 liquid, 0 vapour) with
// SetState, and reads properties from that shared package state. The liquid ln phi also leaves its
// speciated amounts in an engine, which one test reads after the calculation. Tests that compare
// vapour or unspeciated values use the package's Peng-Robinson classes as the reference.
const char* const kGen1Text = "UreaGeneration1ForTest";

void RegisterGen1() { ureatest::RegisterGeneration1Text(); }

// Water, ammonia and CO2 from the database, then the fixtures in order.
struct Gen1UreaLnFugCoef {
    // The fixtures are passed by pointer and their order decides the indices after the named
    // compounds: with three names, the first fixture is index 3 and the second index 4. Expected
    // values rely on these positions.
    explicit Gen1UreaLnFugCoef(const std::vector<const ureatest::Fixture*>& fixtures,
                  std::vector<std::string> names = {"Water", "Ammonia", "Carbon Dioxide"})
        : s((RegisterGen1(), TOVDB_LIBRARY_FOLDER), names, kGen1Text)
    {
        for (const auto* f : fixtures) ureatest::AddFixture(s.package, *f);
        // The concrete type is needed for Engine(). The cast gives null when the package has no
        // such class, so a test that skips the null check relies on the package having been set up
        // properly.
        lnPhi = dynamic_cast<TovUreaLnFugCoef*>(s.package.GetPropertyByName("TovUreaLnFugCoef"));
        pr = s.package.GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    }
    int n() const { return s.package.GetCompoundCount(); }
    flashtest::PrSystem s;
    TovUreaLnFugCoef* lnPhi = nullptr;
    TOVProperty* pr = nullptr;
};

TEST(TovUreaLnFugCoef, VapourKeepsThePengRobinsonVector)
{
    Gen1UreaLnFugCoef g({&ureatest::kUrea, &ureatest::kCarbamate});
    ASSERT_TRUE(g.s.ok) << g.s.setupError;
    ASSERT_NE(g.lnPhi, nullptr);
    const std::vector<double> x = {0.3, 0.4, 0.2, 0.05, 0.05};
    SetState(g.s.package, 450.0, 14000.0, x, 0);
    EXPECT_EQ(Vector(g.lnPhi, 5), Vector(g.pr, 5));
}

TEST(TovUreaLnFugCoef, DeclaresTheFiveReactions)
{
    // No fixtures are added, so urea and carbamate are not in the compound list: the reactions
    // belong to the class and do not depend on the compounds.
    Gen1UreaLnFugCoef g({});
    ASSERT_NE(g.lnPhi, nullptr);
    ASSERT_TRUE(g.lnPhi->HasDeclaredReactions());
    const auto& list = g.lnPhi->GetReactions();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].equation, "CO2(l) + 2NH3(l) = H2NCOO-(l) + NH4+(l)");
    EXPECT_EQ(list[4].equation, "2H2NCONH2(l) = H2NCONHCONH2(l) + NH3(l)");
    const std::vector<int> flags = {list[0].flag, list[1].flag, list[2].flag, list[3].flag, list[4].flag};
    // The flags are compared by position, so reordering the reaction list breaks this check even
    // if each reaction keeps its flag.
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 0, 1, 0}));
    auto* density = g.s.package.GetPropertyByName("TovUreaDensity");
    ASSERT_NE(density, nullptr);
    EXPECT_EQ(density->GetReactions().size(), 5u);
}

TEST(TovUreaLnFugCoef, TemperatureIsLimitedToTheCorrelationRange)
{
    Gen1UreaLnFugCoef g({&ureatest::kUrea, &ureatest::kCarbamate});
    ASSERT_TRUE(g.s.ok);
    const std::vector<double> x = {0.3, 0.4, 0.2, 0.05, 0.05};
    // Temperatures outside 150 to 1000 K are held at the nearer edge: 100 K must give the results
    // of 150 K, and 1200 K those of 1000 K. Pressure and composition stay the same, so no other
    // term can differ.
    for (const auto& [outside, edge] : {std::pair{100.0, 150.0}, std::pair{1200.0, 1000.0}}) {
        SetState(g.s.package, outside, 14000.0, x, 1);
        const auto a = Vector(g.lnPhi, 5);
        SetState(g.s.package, edge, 14000.0, x, 1);
        const auto b = Vector(g.lnPhi, 5);
        for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(a[i], b[i]) << outside << " " << i;
    }
}

TEST(TovUreaLnFugCoef, LiquidFactorsAtTheDampingPeak)
{
    Gen1UreaLnFugCoef g({&ureatest::kUrea, &ureatest::kCarbamate});
    ASSERT_TRUE(g.s.ok);
    const std::vector<double> x = {0.3, 0.4, 0.2, 0.05, 0.05};
    const double P = 14000.0;
    // At 469.26 K D = 1: ammonia 1 - 0.07, CO2 1 - 0.02, water 1 - 0.5;
    // 60 K away D is below 1e-7.
    for (const auto& [T, fNH3, fCO2, fW] :
         {std::tuple{469.26, 0.93, 0.98, 0.5}, std::tuple{409.26, 1.0, 1.0, 1.0}}) {
        SetState(g.s.package, T, P, x, 1);
        const auto v = Vector(g.lnPhi, 5);
        // The engine holds the amounts of the last liquid calculation, so it must be read after
        // the ln phi call above, at the same state.
        const auto& n = g.lnPhi->Engine().n;
        // The mole fractions are taken over these six species only; anything else in the engine's
        // amounts stays out of the sum.
        const double S = n[E::kWater] + n[E::kAmmonia] + n[E::kCarbonDioxide] + n[E::kBicarbonate] +
                         n[E::kCarbamate] + n[E::kUrea];
        // This order (water, ammonia, CO2, urea, carbamate, bicarbonate) differs from the order of
        // the sum above, and gamma comes back in the same order, so both must be changed together.
        const double y[6] = {n[E::kWater] / S, n[E::kAmmonia] / S,   n[E::kCarbonDioxide] / S,
                             n[E::kUrea] / S,  n[E::kCarbamate] / S, n[E::kBicarbonate] / S};
        double gamma[6], f0[3];
        UreaMolecularNrtlGamma(T, y, gamma);
        UreaReferenceFugacities(T, f0);
        // Taking the undamped ln phi off the result leaves only the logarithm of the factor: ln
        // 0.93 = -0.0726 at the peak, and zero 60 K away.
        EXPECT_NEAR(v[1] - std::log(y[1] * gamma[1] * f0[1] / (P * x[1])), std::log(fNH3), 1e-6) << T;
        EXPECT_NEAR(v[2] - std::log(y[2] * gamma[2] * f0[2] / (P * x[2])), std::log(fCO2), 1e-6) << T;
        // Water is rebuilt without an activity coefficient, unlike ammonia and CO2. Its factor of
        // 0.5 shows as ln 0.5 = -0.693.
        EXPECT_NEAR(v[0] - std::log(y[0] * f0[0] / (P * x[0])), std::log(fW), 1e-6) << T;
        // The non-volatile compounds.
        EXPECT_EQ(v[3], -35.0);
        EXPECT_EQ(v[4], -35.0);
        // The engine speciated: carbamate and urea were formed.
        EXPECT_GT(n[E::kUrea], x[3]);
    }
}

TEST(TovUreaLnFugCoef, LiquidWithoutCarbonDioxideIsNotSpeciated)
{
    Gen1UreaLnFugCoef g({&ureatest::kUrea, &ureatest::kCarbamate});
    ASSERT_TRUE(g.s.ok);
    const std::vector<double> x = {0.5, 0.4, 0.0, 0.05, 0.05};
    SetState(g.s.package, 420.0, 3000.0, x, 1);
    const auto v = Vector(g.lnPhi, 5), pr = Vector(g.pr, 5);
    // With no CO2 the three volatile compounds keep the Peng-Robinson values exactly, while the
    // non-volatile ones still get their fixed -35.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i], pr[i]) << i;
    EXPECT_EQ(v[3], -35.0);
    EXPECT_EQ(v[4], -35.0);
}

TEST(TovUreaLnFugCoef, DissolvedGasesFollowTheirCorrelations)
{
    Gen1UreaLnFugCoef g({&ureatest::kNitrogen, &ureatest::kOxygen});
    ASSERT_TRUE(g.s.ok);
    const std::vector<double> x = {0.3, 0.4, 0.2, 0.05, 0.05};
    const double T = 430.0, P = 15000.0;
    SetState(g.s.package, T, P, x, 1);
    const auto v = Vector(g.lnPhi, 5);
    // At 430 K the shared gas term is 29.573 - 67.254 + 53.219 = 15.538. Nitrogen adds the
    // pressure term 0.03 * 15000 / (8.31439 * 430) = 0.126 and oxygen does not, so after ln P they
    // read about 6.048 and 5.922.
    const double gas = 0.00015994 * T * T - 0.156404 * T + 53.2191;
    EXPECT_NEAR(v[3], gas + 0.03 * P / (8.31439 * T) - std::log(P), 1e-12);
    EXPECT_NEAR(v[4], gas - std::log(P), 1e-12);
}

TEST(TovUreaLnFugCoef, FugacityClassesDeriveFromLnPhi)
{
    Gen1UreaLnFugCoef g({&ureatest::kUrea, &ureatest::kCarbamate});
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    const std::vector<double> x = {0.3, 0.4, 0.3, 0.0, 0.0};
    const double P = 14000.0;
    SetState(p, 450.0, P, x, 1);
    const auto lnf = Vector(p.GetPropertyByName("TovUreaLnFug"), 5);
    const auto phi = Vector(g.lnPhi, 5);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lnf[i], std::log(P * x[i]) + phi[i], 1e-12);
    // Urea and carbamate have zero fractions, so they get a fixed floor in place of the logarithm
    // of zero.
    EXPECT_EQ(lnf[3], -87.49823353);
    EXPECT_EQ(lnf[4], -87.49823353);

    const auto lnGamma = Vector(p.GetPropertyByName("TovUreaLnActCoef"), 5);
    const auto lnF0 = Vector(p.GetPropertyByName("TovUreaLnStdStateFug"), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.GetComposition()[i], x[static_cast<size_t>(i)]);
    // Running the derived classes must not disturb ln phi: at the unchanged state it has to come
    // back identical, not just close.
    EXPECT_EQ(Vector(g.lnPhi, 5), phi);
    for (int i = 0; i < 5; ++i) {
        std::vector<double> unit(5, 0.0);
        unit[static_cast<size_t>(i)] = 1.0;
        // Each compound in turn is set pure to get its reference ln phi. This overwrites the
        // mixture state, which is why phi, lnGamma and lnF0 were read before the loop.
        SetState(p, 450.0, P, unit, 1);
        const double pure = Vector(g.lnPhi, 5)[static_cast<size_t>(i)];
        EXPECT_NEAR(lnGamma[i], phi[i] - pure, 1e-12) << i;
        EXPECT_NEAR(lnF0[i], std::log(P) + pure, 1e-12) << i;
    }
}

TEST(TovUreaLnFugCoef, ResultsDoNotDependOnCompoundOrder)
{
    Gen1UreaLnFugCoef a({&ureatest::kUrea, &ureatest::kCarbamate});
    Gen1UreaLnFugCoef b({&ureatest::kCarbamate, &ureatest::kUrea}, {"Carbon Dioxide", "Water", "Ammonia"});
    ASSERT_TRUE(a.s.ok && b.s.ok);
    // a: W NH3 CO2 U C; b: CO2 W NH3 C U.
    const std::vector<double> xa = {0.3, 0.4, 0.2, 0.04, 0.06}, xb = {0.2, 0.3, 0.4, 0.06, 0.04};
    // Entry i is the place in b of a's compound i. Ammonia, index 1 in a, is index 2 in b, and
    // both hold 0.4 there. The fixtures are swapped too, so urea at 3 maps to 4.
    const int map[5] = {1, 2, 0, 4, 3};
    for (int phase : {0, 1}) {
        SetState(a.s.package, 440.0, 14000.0, xa, phase);
        SetState(b.s.package, 440.0, 14000.0, xb, phase);
        const auto va = Vector(a.lnPhi, 5), vb = Vector(b.lnPhi, 5);
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(va[i], vb[map[i]], 1e-9) << phase << " " << i;
        // Both packages still hold the state set above, so the volumes are compared for the same
        // mixture and phase.
        EXPECT_NEAR(a.s.package.GetPropertyByName("TovUreaDensity")->CalculateScalar(),
                    b.s.package.GetPropertyByName("TovUreaDensity")->CalculateScalar(), 1e-12);
    }
}

TEST(TovUreaDensity, VolumePerApparentMole)
{
    Gen1UreaLnFugCoef g({&ureatest::kUrea, &ureatest::kCarbamate});
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    auto* density = dynamic_cast<TovUreaDensity*>(p.GetPropertyByName("TovUreaDensity"));
    TOVProperty* translated = p.GetPropertyByName("TovTranslatedPengRobinsonV");
    ASSERT_NE(density, nullptr);
    ASSERT_NE(translated, nullptr);
    const std::vector<double> x = {0.3, 0.4, 0.2, 0.05, 0.05};
    SetState(p, 440.0, 14000.0, x, 1);
    const double V = density->CalculateScalar();
    // The true amount is read after the volume has been calculated, for the state set above.
    const double S = density->TrueAmount();
    // Carbamate forms from three molecules: fewer moles than fed.
    EXPECT_LT(S, 1.0);
    EXPECT_GT(S, 0.0);
    // The volume is that of the true composition, yet the package must show the apparent one again
    // afterwards.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.GetComposition()[i], x[static_cast<size_t>(i)]);
    // The same volume from the true composition the engine gives.
    UreaEquilibriumEngine e;
    // The tolerance is set on this separate engine so that its amounts can match those of the
    // density class to 1e-14.
    e.outerTolerance = 1e-8;
    const double z[9] = {0.3, 0.4, 0.2, 0.05, 0.0, 0.05, 0.0, 0.05, 0.0};
    e.Solve(440.0, z);
    // The engine's species are picked into the package's compound order. Bicarbonate is left out,
    // and the sum of these five must equal the true amount.
    std::vector<double> y = {e.n[E::kWater], e.n[E::kAmmonia], e.n[E::kCarbonDioxide], e.n[E::kUrea],
                             e.n[E::kCarbamate]};
    double sum = 0.0;
    for (double v : y) sum += v;
    EXPECT_NEAR(sum, S, 1e-14);
    for (double& v : y) v /= sum;
    SetState(p, 440.0, 14000.0, y, 1);
    // The translated volume is per true mole, so multiplying by S, the true moles per apparent
    // mole, gives the volume per apparent mole.
    EXPECT_NEAR(V, translated->CalculateScalar() * S, 1e-14);
    // Vapour: the translated volume as it is.
    SetState(p, 440.0, 14000.0, x, 0);
    const double vapour = density->CalculateScalar();
    EXPECT_EQ(vapour, translated->CalculateScalar());
}

}  // namespace
