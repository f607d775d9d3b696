// The first sulfuric-acid model in a package of its own text: the internal
// reactor (no products, pure water, the full speciation and its
// equilibrium), the apparent ln phi, the enthalpy and entropy branches and
// the heat capacity as the slope of the enthalpy.
#include "models/urea/TovSulfuricLnFugCoef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "models/urea/UreaPackageTestSupport.h"

namespace {

using ureatest::SetState;
using ureatest::Vector;

// Name of the package text that Register() puts in place and Gen1 opens. Each test builds its own
// Gen1, sets temperature, pressure, composition and phase through SetState (1 is liquid, 0 is
// vapour), then evaluates properties that all work on this one shared package state. A value
// therefore belongs to the latest SetState, and several tests also check that a calculation leaves
// the state as it was set.
const char* const kText = "SulfuricGeneration1ForTest";

void Register() { ureatest::RegisterSulfuric1Text(); }

}  // namespace


namespace {

// Composition indices follow the order in which species enter: 0 water, 1 sulfur trioxide, 2
// sulfuric acid, and with kAllSpecies 3 disulfuric acid and 4 to 6 the three products. The comma
// expression in the constructor runs Register() before s is built, because s opens the package by
// the registered name.
struct Gen1 {
    // Water and sulfur trioxide from the database, then the given species.
    explicit Gen1(const std::vector<const sulfurictest::Species*>& species)
        : s((Register(), TOVDB_LIBRARY_FOLDER), {"Water", "Sulfur Trioxide"}, kText)
    {
        for (const sulfurictest::Species* sp : species) sulfurictest::Add(s.package, *sp);
        reactor = s.package.GetPropertyByName("TovSulfuricReactor");
        lnPhi = s.package.GetPropertyByName("TovSulfuricLnFugCoef");
        nrtl = s.package.GetPropertyByName("TovNRTLLnFugCoef");
        h = s.package.GetPropertyByName("TovSulfuricEnthalpy");
    }
    int n() const { return s.package.GetCompoundCount(); }
    flashtest::PrSystem s;
    TOVProperty *reactor = nullptr, *lnPhi = nullptr, *nrtl = nullptr, *h = nullptr;
};

TEST(TovSulfuricReactor, WithoutTheProductsTheFeedStandsAndLnPhiIsNrtl)
{
    Gen1 g({&sulfurictest::kAcid});
    ASSERT_TRUE(g.s.ok) << g.s.setupError;
    ASSERT_NE(g.reactor, nullptr);
    const std::vector<double> x = {0.6, 0.1, 0.3};
    SetState(g.s.package, 350.0, 200.0, x, 1);
    // Exact equality is meant: without product species the reactor hands back the feed untouched,
    // so ln phi has no ln(x/z) term and must equal the NRTL vector bit for bit.
    EXPECT_EQ(Vector(g.reactor, 3), x);
    const auto phi = Vector(g.lnPhi, 3);
    EXPECT_EQ(phi, Vector(g.nrtl, 3));
    // With no reaction solved, extra result 0 holds the marker -12321 and not a mole count.
    EXPECT_EQ(g.reactor->GetExtraResult(0), -12321.0);
}

TEST(TovSulfuricReactor, SpeciatesToTheActivityEquilibrium)
{
    Gen1 g(sulfurictest::kAllSpecies);
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    const std::vector<double> z = {0.6, 0.0, 0.3, 0.1, 0.0, 0.0, 0.0};
    const double T = 330.0, P = 200.0;
    SetState(p, T, P, z, 1);
    const auto x = Vector(g.reactor, 7);
    auto* reactor = dynamic_cast<TovSulfuricReactor*>(g.reactor);
    ASSERT_NE(reactor, nullptr);
    EXPECT_LT(reactor->LastSweeps(), TovSulfuricReactor::kMaxSweeps);
    double sum = 0.0;
    for (double v : x) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-12);
    // The solve works on the package, so the apparent feed z must be back in place afterwards.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(p.GetComposition()[i], z[static_cast<size_t>(i)]) << i;
    // Products formed, the disulfuric acid split; moles are lost (4 + 1 -> 3).
    EXPECT_GT(x[4], 0.0);
    EXPECT_GT(x[1], 0.0);
    // Extra result 0 is the true moles per apparent mole. Forming the products loses two moles per
    // turn and splitting disulfuric acid gains one; for this feed the loss wins, so the value is
    // below 1.
    const double nmol = g.reactor->GetExtraResult(0);
    EXPECT_LT(nmol, 1.0);
    EXPECT_GT(nmol, 0.0);
    // Sulfur balance per apparent mole: acid + trioxide + 2 disulfuric, the
    // products carrying one sulfur between the three of them.
    const double S = nmol * (x[1] + x[2] + 2 * x[3] + (x[4] + x[5] + x[6]) / 3.0);
    // The feed holds 0.3 + 2 * 0.1 = 0.5 sulfur per apparent mole.
    EXPECT_NEAR(S, z[2] + 2 * z[3], 1e-6);
    // The mass-action laws with the reactor's activity coefficients at x.
    const auto lnPsat = Vector(p.GetPropertyByName("TovLnAntoine5VapourPressure"), 7);
    // The activity coefficients belong to the true composition, so the package is moved to x
    // before NRTL is read.
    SetState(p, T, P, x, 1);
    const auto phi = Vector(g.nrtl, 7);
    // Log activity: ln(x P phi / Psat), the NRTL ln phi with its vapour pressure reference taken
    // out again.
    auto lnA = [&](int i) { return std::log(x[static_cast<size_t>(i)]) + std::log(P) + phi[i] - lnPsat[i]; };
    // Four water and one acid give one of each product; at 330 K the right side is 26.577 - 18.116
    // = 8.461. The next check is the split of disulfuric acid into trioxide and acid, where it is
    // -10.010 + 6.940 = -3.070.
    EXPECT_NEAR(lnA(4) + lnA(5) + lnA(6) - 4 * lnA(0) - lnA(2), 8770.3 / T - 18.116, 1e-3);
    EXPECT_NEAR(lnA(1) + lnA(2) - lnA(3), -3303.382 / T + 6.93979, 1e-3);
    // ln phi on the apparent basis.
    SetState(p, T, P, z, 1);
    const auto apparent = Vector(g.lnPhi, 7);
    for (int i = 0; i < 7; ++i) {
        // A species missing from the feed or from the true mixture has no finite log ratio and
        // keeps its plain NRTL value at x. Sulfur trioxide shows this here, with z = 0 but x > 0.
        const double expected = z[i] > 1e-38 && x[i] > 1e-38 ? std::log(x[i] / z[i]) + phi[i] : phi[i];
        EXPECT_NEAR(apparent[i], expected, 1e-6) << i;
    }
}

TEST(TovSulfuricReactor, PureWaterDoesNotReact)
{
    Gen1 g(sulfurictest::kAllSpecies);
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    const std::vector<double> water = {1, 0, 0, 0, 0, 0, 0};
    SetState(p, 350.0, 200.0, water, 1);
    EXPECT_EQ(Vector(g.reactor, 7), water);
    const double nrtlWater = Vector(g.nrtl, 7)[0];
    SetState(p, 350.0, 200.0, {0.5, 0.0, 0.5, 0, 0, 0, 0}, 1);
    const auto lnF0 = Vector(p.GetPropertyByName("TovSulfuricLnStdStateFug"), 7);
    // The standard state of water is the pure liquid at the same T and P, ln P + ln phi, although
    // the package now holds an equimolar water-acid mixture. The composition check below shows
    // that the pure-component evaluation put the mixture back.
    EXPECT_NEAR(lnF0[0], std::log(200.0) + nrtlWater, 1e-12);
    EXPECT_EQ(p.GetComposition()[0], 0.5);
}

TEST(TovSulfuricLnFugCoef, VapourIsIdeal)
{
    Gen1 g(sulfurictest::kAllSpecies);
    ASSERT_TRUE(g.s.ok);
    SetState(g.s.package, 400.0, 100.0, {0.5, 0.1, 0.4, 0, 0, 0, 0}, 0);
    EXPECT_EQ(Vector(g.lnPhi, 7), std::vector<double>(7, 0.0));
}

TEST(TovSulfuricEnthalpy, PureBranchesAndTheExcessTerm)
{
    Gen1 g({&sulfurictest::kAcid});
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    TOVProperty* s = p.GetPropertyByName("TovSulfuricEntropy");
    const double T = 360.0, P = 150.0, R = 8.31439, lnP0 = 4.6183331725144;
    // Liquid and vapour share the same slope in T; the vapour adds a constant offset. At 360 K
    // pure acid gives 158.396 * 360 = 57022.56 as a liquid and 57022.56 + 78860 = 135882.56 as a
    // vapour. The entropy takes the same offset divided by T.
    for (const auto& [phase, acidOffset, trioxideOffset] : {std::tuple{1, 0.0, 0.0}, std::tuple{0, 78860.0, 47110.0}}) {
        SetState(p, T, P, {0, 0, 1}, phase);
        EXPECT_NEAR(g.h->CalculateScalar(), 158.396 * T + acidOffset, 1e-9);
        EXPECT_NEAR(s->CalculateScalar(), 158.396 * std::log(T) + acidOffset / T - R * (std::log(P) - lnP0), 1e-9);
        SetState(p, T, P, {0, 1, 0}, phase);
        EXPECT_NEAR(g.h->CalculateScalar(), 61.3691 * T + trioxideOffset, 1e-9);
    }
    // No acid: no excess term, whatever the water and trioxide.
    SetState(p, T, P, {1, 0, 0}, 1);
    const double hWater = g.h->CalculateScalar();
    SetState(p, T, P, {0.7, 0.3, 0.0}, 1);
    EXPECT_NEAR(g.h->CalculateScalar(), 0.7 * hWater + 0.3 * 61.3691 * T, 1e-6);
    // With acid the water-acid pair adds its mass-fraction term, in the liquid only.
    SetState(p, T, P, {0.7, 0.0, 0.3}, 1);
    // Mole fractions become masses per mole of mixture: 12.61 water and 29.42 acid, so M = 42.03
    // with mass fractions of about 0.30 and 0.70. The excess term is then about -14032 at 360 K,
    // and the factor M brings it from a mass to a mole basis.
    const double wW = 0.7 * 18.015, wS = 0.3 * 98.079, M = wW + wS, oW = wW / M, oS = wS / M;
    const double excess = ((-1.11893 - 209.233 / T) * oW + (-0.766321 - 1732.7 / T) * oS) * M * T * oS * oW;
    EXPECT_NEAR(g.h->CalculateScalar(), 0.7 * hWater + 0.3 * 158.396 * T + excess, 1e-6);
}

TEST(TovSulfuricCp, IsTheSlopeOfHAndLeavesThePackageAtT)
{
    Gen1 g({&sulfurictest::kAcid});
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    TOVProperty* cp = p.GetPropertyByName("TovSulfuricCp");
    const std::vector<double> x = {0.6, 0.1, 0.3};
    // The liquid with both acid pairs' excess terms, and the vapour.
    for (int phase : {1, 0}) {
        SCOPED_TRACE(phase);
        SetState(p, 299.995, 200.0, x, phase);
        const double h1 = g.h->CalculateScalar();
        SetState(p, 300.005, 200.0, x, phase);
        const double h2 = g.h->CalculateScalar();
        // Cp is evaluated at the midpoint of the two enthalpies, which lie 0.005 K to either side,
        // hence the divisor 0.01. The state must be set again because the last enthalpy left the
        // package at 300.005 K.
        SetState(p, 300.0, 200.0, x, phase);
        EXPECT_NEAR(cp->CalculateScalar(), (h2 - h1) / 0.01, 1e-6 * std::fabs((h2 - h1) / 0.01));
        // Exact: any temperature step taken inside the Cp calculation has to be undone completely.
        EXPECT_EQ(p.GetTemperature(), 300.0);
    }
}

TEST(TovSulfuricReactor, ReportsAnExhaustedIterationToItsSink)
{
    Gen1 g(sulfurictest::kAllSpecies);
    ASSERT_TRUE(g.s.ok);
    auto* reactor = dynamic_cast<TovSulfuricReactor*>(g.reactor);
    ASSERT_NE(reactor, nullptr);
    std::ostringstream captured;
    std::ostream* previous = SulfuricReactorOutput();
    // SulfuricReactorOutput() returns a reference to the stream pointer, so assigning to it
    // redirects the report for the whole process.
    SulfuricReactorOutput() = &captured;
    const std::vector<double> z = {0.6, 0.0, 0.3, 0.1, 0.0, 0.0, 0.0};
    SetState(g.s.package, 330.0, 200.0, z, 1);
    Vector(g.reactor, 7);
    EXPECT_EQ(captured.str(), "") << "a converged solve writes nothing";
    reactor->iterationLimit = 2;
    // The temperature moves by 1 K so that the limited solve has a state of its own and does not
    // rest on the converged result at 330 K.
    SetState(g.s.package, 331.0, 200.0, z, 1);
    const auto x = Vector(g.reactor, 7);
    // The sink is restored before the checks, since captured is a local stream and the global
    // pointer must not outlive it.
    SulfuricReactorOutput() = previous;
    char expected[64];
    std::snprintf(expected, sizeof expected, "\n error = %12.5e", reactor->LastError());
    EXPECT_EQ(captured.str(), expected);
    EXPECT_EQ(reactor->LastSweeps(), 2);
    // The last composition stands and the package is back at the feed.
    double sum = 0.0;
    for (double v : x) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_EQ(g.s.package.GetComposition()[3], 0.1);
}

}  // namespace
