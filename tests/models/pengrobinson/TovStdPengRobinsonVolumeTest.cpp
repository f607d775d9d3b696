/*
 * Checks the molar volumes, the liquid or vapour verdict and the stable density that are derived
 * from the Peng-Robinson Z factor. A test registers the properties in a package, adds compounds,
 * sets temperature, pressure, composition and phase type, and then compares the property with a
 * value worked out from the Z factor at the same state or with a fixed one. A property whose input
 * is not registered must give the marker -12321.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PengRobinsonTestSupport.h"
#include "foundation/Constants.h"
#include "models/pengrobinson/TovStdPengRobinsonVolume.h"

namespace {

using Z = TovStdPengRobinsonZFactor;

TEST(PengRobinsonVolume, IsZRTOverP)
{
    prtest::Package pr;
    auto* v = pr.AddProperty<TovStdPengRobinsonVolume>("TovStdPengRobinsonVolume");
    pr.Add(prtest::kMethane);
    pr.Add(prtest::kHexane);
    for (int phase : {0, 1}) {
        pr.SetState(350.0, 2500.0, {0.3, 0.7}, phase);
        const double z = pr.z->CalculateScalar();
        EXPECT_DOUBLE_EQ(v->CalculateScalar(), z * kGasConstant * 350.0 / 2500.0) << phase;
    }
}

TEST(PengRobinsonPhaseId, LiquidLikeBoundaries)
{
    // With B = 1 the first four rows give the ratios A/B and Z/B directly. The fifth shows that Z
    // is judged relative to B: A/B = 0.3 / 0.02 = 15 passes its limit, but Z/B = 45 is far above
    // 3.951372. With B = 0 neither ratio exists.
    struct Case {
        double Z, A, B;
        bool liquid;
    } cases[] = {
        {0.02, 5.87736, 1.0, true},        // A/B exactly at the limit counts
        {3.9, 5.8773599, 1.0, false},      // just below the A/B limit
        {3.951372, 6.0, 1.0, false},       // Z exactly at the limit is not below it
        {3.95137, 6.0, 1.0, true},
        {0.9, 0.3, 0.02, false},           // a gas-like root
        {0.01, 0.3, 0.0, false},           // no covolume: never liquid
    };
    for (const Case& c : cases)
        EXPECT_EQ(tov::PengRobinsonIsLiquidLike(c.Z, c.A, c.B), c.liquid) << c.Z << " " << c.A << " " << c.B;
}

TEST(PengRobinsonPhaseId, FollowsTheRoot)
{
    prtest::Package pr;
    auto* id = pr.AddProperty<TovStdPengRobinsonPhaseId>("TovStdPengRobinsonPhaseId");
    pr.Add(prtest::kHexane);
    // Hexane's vapour pressure at 300 K, about 22 kPa, lies between the two pressures, so each
    // state asks for its stable phase.
    pr.SetState(300.0, 100.0, {1.0}, 1);
    EXPECT_EQ(id->CalculateScalar(), 1.0);
    pr.SetState(300.0, 10.0, {1.0}, 0);
    EXPECT_EQ(id->CalculateScalar(), 0.0);
}

TEST(PengRobinsonStableDensity, StableRootAndPhaseTypeKept)
{
    prtest::Package pr;
    auto* mw = pr.AddProperty<prtest::ConstantProperty>("TovStdMolWeight");
    auto* rho = pr.AddProperty<TovStdPengRobinsonStableDensity>("TovStdPengRobinsonStableDensity");
    pr.Add(prtest::kHexane);
    mw->value = prtest::kHexane.mw;
    // Hexane at 300 K and 100 kPa: the stable root is the liquid.
    for (int phase : {0, 1, 6}) {
        pr.SetState(300.0, 100.0, {1.0}, phase);
        const double density = rho->CalculateScalar();
        EXPECT_EQ(pr.package.GetPhaseType(), phase);
        // Makes the Z factor return the liquid root for the reference value. It has to follow the
        // phase type check, which it would otherwise spoil.
        pr.package.SetPhaseType(1);
        const double liquid = 100.0 * prtest::kHexane.mw / (pr.z->CalculateScalar() * kGasConstant * 300.0);
        EXPECT_NEAR(density, liquid, 1e-9 * liquid) << phase;
        // Hexane vapour here would be near 100 * 86.2 / (8.314 * 300) = 3.5 kg/m3, so this rules
        // out both sides having taken the vapour root.
        EXPECT_GT(density, 400.0);
    }
}

TEST(PengRobinsonStableDensity, WithoutMolecularWeightUndefined)
{
    prtest::Package pr;
    auto* rho = pr.AddProperty<TovStdPengRobinsonStableDensity>("TovStdPengRobinsonStableDensity");
    pr.Add(prtest::kHexane);
    pr.SetState(300.0, 100.0, {1.0}, 0);
    EXPECT_EQ(rho->CalculateScalar(), -12321.0);
    EXPECT_EQ(pr.package.GetPhaseType(), 0);
}

TEST(PengRobinsonAPIVolume, RackettForLiquidsOnly)
{
    prtest::Package pr;
    auto* v = pr.AddProperty<TovStdPengRobinsonVolume>("TovStdPengRobinsonVolume");
    auto* rackett = pr.AddProperty<prtest::ConstantProperty>("TovRackettVolume");
    auto* api = pr.AddProperty<TovStdPengRobinsonAPIVolume>("TovStdPengRobinsonAPIVolume");
    pr.Add(prtest::kHexane);
    rackett->value = 0.1316;
    struct Case {
        int phase;
        bool rackett;
    } cases[] = {{1, true}, {0, false}, {5, false}, {6, false}};
    for (const Case& c : cases) {
        pr.SetState(300.0, 100.0, {1.0}, c.phase);
        const double expected = c.rackett ? 0.1316 : v->CalculateScalar();
        EXPECT_EQ(api->CalculateScalar(), expected) << c.phase;
    }
}

TEST(PengRobinsonAPIVolume, MissingRackettIsUndefined)
{
    prtest::Package pr;
    pr.AddProperty<TovStdPengRobinsonVolume>("TovStdPengRobinsonVolume");
    auto* api = pr.AddProperty<TovStdPengRobinsonAPIVolume>("TovStdPengRobinsonAPIVolume");
    pr.Add(prtest::kHexane);
    pr.SetState(300.0, 100.0, {1.0}, 1);
    // For a liquid there is no fallback to the equation-of-state volume, although that property is
    // registered.
    EXPECT_EQ(api->CalculateScalar(), -12321.0);
    pr.package.SetPhaseType(0);
    // The vapour needs no Rackett volume. RT/P is about 24.9 m3/kmol here against roughly 0.13 for
    // the liquid, so 1.0 separates the two roots.
    EXPECT_GT(api->CalculateScalar(), 1.0);
}

}  // namespace
