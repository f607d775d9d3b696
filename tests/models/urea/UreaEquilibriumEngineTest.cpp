// The urea equilibrium engine: reaction bookkeeping, switches, the activity
// limits and the edge inputs (no water, a zero total).
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "models/urea/UreaEquilibriumEngine.h"

namespace {

using EUreaEquilibriumEngine = UreaEquilibriumEngine;

// Only the three molecular species are ever fed; the value-initialised array leaves the six
// product slots at exactly 0. The amounts are not normalised here, so a caller wanting fractions
// must pass numbers that add up to 1, as 0.3, 0.5 and 0.2 do.
std::array<double, 9> Feed(double water, double ammonia, double co2)
{
    std::array<double, 9> z{};
    z[EUreaEquilibriumEngine::kWater] = water;
    z[EUreaEquilibriumEngine::kAmmonia] = ammonia;
    z[EUreaEquilibriumEngine::kCarbonDioxide] = co2;
    return z;
}

TEST(UreaEquilibriumEngine, HoldsUndefinedResultsUntilTheFirstSolve)
{
    EUreaEquilibriumEngine e;
    // The marker is compared exactly, so a result never written by Solve can be told from a
    // computed one, including a genuine 0.
    EXPECT_EQ(e.T, -12321.0);
    for (double v : e.gamma) EXPECT_EQ(v, -12321.0);
    for (double v : e.extent) EXPECT_EQ(v, -12321.0);
    EXPECT_EQ(e.outerTolerance, 1e-10);
    // Switch order is reaction order: carbamate, bicarbonate, carbamic acid, urea, biuret. By
    // default the third and fifth are off, which is why later tests expect extents 2 and 4 to be
    // 0.
    EXPECT_EQ(e.switches, (std::array<uint8_t, 5>{1, 1, 0, 1, 0}));
}

TEST(UreaEquilibriumEngine, AmmoniaCarbonDioxideAndWaterFormIonPairsAndUrea)
{
    for (const auto& z : {Feed(0.3, 0.5, 0.2), Feed(0.6, 0.3, 0.1), Feed(0.1, 0.6, 0.3)}) {
        for (double T : {350.0, 450.0}) {
            EUreaEquilibriumEngine e;
            e.outerTolerance = 1e-8;
            e.Solve(T, z.data());
            SCOPED_TRACE(T);
            // The switched-off reactions keep extent 0 and their products stay 0.
            EXPECT_EQ(e.extent[2], 0.0);
            EXPECT_EQ(e.extent[4], 0.0);
            EXPECT_EQ(e.n[EUreaEquilibriumEngine::kCarbamicAcid], 0.0);
            EXPECT_EQ(e.n[EUreaEquilibriumEngine::kBiuret], 0.0);
            // Every ion is made in a cation-anion pair.
            EXPECT_NEAR(e.n[EUreaEquilibriumEngine::kAmmonium], e.n[EUreaEquilibriumEngine::kCarbamate] + e.n[EUreaEquilibriumEngine::kBicarbonate], 1e-15);
            EXPECT_GT(e.n[EUreaEquilibriumEngine::kCarbamate], 0.0);
            EXPECT_GT(e.n[EUreaEquilibriumEngine::kUrea], 0.0);
            // Element balances: N, C and O over the species.
            const auto& n = e.n;
            // Each factor is the species' atom count, in index order: water, ammonia, carbon
            // dioxide, ammonium, bicarbonate, carbamate, carbamic acid, urea, biuret. For the feed
            // 0.3, 0.5, 0.2 the totals must stay N = 0.5, C = 0.2 and O = 0.3 + 2 * 0.2 = 0.7. A
            // reordered species index breaks these sums.
            const double N = n[1] + n[3] + n[5] + n[6] + 2 * n[7] + 3 * n[8];
            const double C = n[2] + n[4] + n[5] + n[6] + n[7] + 2 * n[8];
            const double O = n[0] + 2 * n[2] + 3 * n[4] + 2 * n[5] + 2 * n[6] + n[7] + 2 * n[8];
            EXPECT_NEAR(N, z[1], 1e-12);
            EXPECT_NEAR(C, z[2], 1e-12);
            EXPECT_NEAR(O, z[0] + 2 * z[2], 1e-12);
            double sum = 0.0;
            for (double v : e.x) sum += v;
            EXPECT_NEAR(sum, 1.0, 1e-14);
            EXPECT_LE(e.sweeps, EUreaEquilibriumEngine::kMaxSweeps);
            EXPECT_GE(e.sweeps, 1);
        }
    }
}

TEST(UreaEquilibriumEngine, ConvergedAmountsSatisfyEachActiveEquilibrium)
{
    EUreaEquilibriumEngine e;
    // Both tolerances are tightened because the equilibrium residuals below are checked directly,
    // not just the balances.
    e.outerTolerance = 1e-20;
    e.rootTolerance = 1e-15;
    const auto z = Feed(0.3, 0.5, 0.2);
    e.Solve(420.0, z.data());
    const auto& x = e.x;
    const auto& g = e.gamma;
    auto a = [&](int i) { return x[i] * g[i]; };
    // Products over reactants for 2 NH3 + CO2 = ammonium + carbamate, hence the squared ammonia
    // activity. Comparing logarithms makes 1e-5 a relative limit on K, whatever its magnitude.
    EXPECT_NEAR(std::log(a(5) * a(3) / (a(1) * a(1) * a(2))), std::log(e.K[0]), 1e-5);
    EXPECT_NEAR(std::log(a(4) * a(3) / (a(0) * a(1) * a(2))), std::log(e.K[1]), 1e-5);
    // Urea and water form from the ion pair of the first reaction. K is indexed by reaction
    // number, so K[2] and K[4] are left out while their reactions are off.
    EXPECT_NEAR(std::log(a(7) * a(0) / (a(3) * a(5))), std::log(e.K[3]), 1e-5);
}

TEST(UreaEquilibriumEngine, SwitchingReactionsOnAndOff)
{
    const auto z = Feed(0.3, 0.5, 0.2);
    EUreaEquilibriumEngine all;
    all.switches = {1, 1, 1, 1, 1};
    all.Solve(420.0, z.data());
    EXPECT_GT(all.n[EUreaEquilibriumEngine::kCarbamicAcid], 0.0);
    EXPECT_NE(all.extent[4], 0.0);

    EUreaEquilibriumEngine noUrea;
    // Biuret stays off by default too, so no active reaction touches urea and its amount must be
    // exactly 0. The extent must be 0 as well, not the unsolved marker.
    noUrea.switches[3] = 0;
    noUrea.Solve(420.0, z.data());
    EXPECT_EQ(noUrea.extent[3], 0.0);
    EXPECT_EQ(noUrea.n[EUreaEquilibriumEngine::kUrea], 0.0);

    EUreaEquilibriumEngine none;
    none.switches = {0, 0, 0, 0, 0};
    none.Solve(420.0, z.data());
    for (int i = 0; i < 9; ++i) EXPECT_EQ(none.n[i], z[i]);
    // With nothing to react, one sweep is still counted; only the zero-total feed further down
    // reports 0.
    EXPECT_EQ(none.sweeps, 1);
}

TEST(UreaEquilibriumEngine, TraceSpeciesKeepUnitActivityCoefficients)
{
    EUreaEquilibriumEngine e;
    e.switches = {0, 0, 0, 0, 0};
    const auto z = Feed(0.3, 0.5, 0.2);
    e.Solve(400.0, z.data());
    // Indices 3 to 8 are absent from the feed and nothing can form them, so their coefficients
    // must be exactly 1, not merely close to it.
    for (int i : {3, 4, 5, 6, 7, 8}) EXPECT_EQ(e.gamma[i], 1.0) << i;
    for (int i : {0, 1, 2}) EXPECT_NE(e.gamma[i], 1.0) << i;
    // A species just above the trace limit gets a computed value.
    auto w = z;
    w[EUreaEquilibriumEngine::kUrea] = 1e-30;
    e.Solve(400.0, w.data());
    EXPECT_NE(e.gamma[EUreaEquilibriumEngine::kUrea], 1.0);
    EXPECT_TRUE(std::isfinite(e.gamma[EUreaEquilibriumEngine::kUrea]));
}

TEST(UreaEquilibriumEngine, DebyeHueckelTermVanishesWithoutIons)
{
    for (int i = 0; i < 9; ++i) EXPECT_EQ(EUreaEquilibriumEngine::DebyeHueckel(i, 400.0, 0.0), 0.0) << i;
    // With ions: the ion term lowers ln gamma, the solvent form raises it.
    EXPECT_LT(EUreaEquilibriumEngine::DebyeHueckel(EUreaEquilibriumEngine::kAmmonium, 400.0, 2.0), 0.0);
    // A cation and an anion must give the identical value, so the sign of the charge has no
    // influence on the term.
    EXPECT_EQ(EUreaEquilibriumEngine::DebyeHueckel(EUreaEquilibriumEngine::kAmmonium, 400.0, 2.0), EUreaEquilibriumEngine::DebyeHueckel(EUreaEquilibriumEngine::kCarbamate, 400.0, 2.0));
    EXPECT_GT(EUreaEquilibriumEngine::DebyeHueckel(EUreaEquilibriumEngine::kWater, 400.0, 2.0), 0.0);
    const double ratio = EUreaEquilibriumEngine::DebyeHueckel(EUreaEquilibriumEngine::kCarbonDioxide, 400.0, 2.0) / EUreaEquilibriumEngine::DebyeHueckel(EUreaEquilibriumEngine::kWater, 400.0, 2.0);
    // The solvent form is proportional to molar mass: 44.0098 / 18.0153 is about 2.443, with the
    // other factors cancelling.
    EXPECT_NEAR(ratio, 44.0098 / 18.0153, 1e-12);
}

TEST(UreaEquilibriumEngine, WithoutWaterTheBicarbonateReactionCannotRun)
{
    EUreaEquilibriumEngine e;
    const auto z = Feed(0.0, 0.6, 0.4);
    e.Solve(420.0, z.data());
    // Bicarbonate consumes water, and none is fed, so this extent may be zero or negative but not
    // positive.
    EXPECT_LE(e.extent[1], 0.0);
    EXPECT_GE(e.n[EUreaEquilibriumEngine::kWater], 1e-20);
    EXPECT_TRUE(std::isfinite(e.n[EUreaEquilibriumEngine::kAmmonia]));
    EXPECT_NEAR(e.n[EUreaEquilibriumEngine::kAmmonium], e.n[EUreaEquilibriumEngine::kCarbamate] + e.n[EUreaEquilibriumEngine::kBicarbonate], 1e-15);
}

TEST(UreaEquilibriumEngine, StopsAfterAHundredSweeps)
{
    EUreaEquilibriumEngine e;
    e.outerTolerance = -1.0;  // never met
    const auto z = Feed(0.3, 0.5, 0.2);
    e.Solve(420.0, z.data());
    // The literal pins the cap itself, whereas the ion-pair test compares with kMaxSweeps;
    // changing that constant fails here. Running out of sweeps must still leave finite amounts.
    EXPECT_EQ(e.sweeps, 100);
    EXPECT_TRUE(std::isfinite(e.n[EUreaEquilibriumEngine::kUrea]));
}

TEST(UreaEquilibriumEngine, AZeroTotalReturnsTheInput)
{
    EUreaEquilibriumEngine e;
    std::array<double, 9> z{};
    // Fractions would need a division by the total of 0. The expected outcome is zero fractions,
    // unit coefficients and no sweep, with the unsolved markers overwritten.
    e.Solve(400.0, z.data());
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(e.n[i], 0.0);
        EXPECT_EQ(e.x[i], 0.0);
        EXPECT_EQ(e.gamma[i], 1.0);
    }
    EXPECT_EQ(e.sweeps, 0);
}

TEST(UreaEquilibriumEngine, ASolveDoesNotDependOnTheOneBefore)
{
    const auto a = Feed(0.3, 0.5, 0.2), b = Feed(0.7, 0.2, 0.1);
    EUreaEquilibriumEngine fresh, reused;
    fresh.Solve(410.0, a.data());
    // A different temperature and feed leave other values in the reused engine. The exact
    // comparison afterwards means Solve may not start from the previous result, since even a
    // last-digit difference fails.
    reused.Solve(380.0, b.data());
    reused.Solve(410.0, a.data());
    for (int i = 0; i < 9; ++i) EXPECT_EQ(fresh.n[i], reused.n[i]);
}

}  // namespace
