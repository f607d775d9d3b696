// Solid CO2 and sulfur freezing points and curves, and distillation curves
// built from the compounds' boiling points, as a host asks them of
// TovSpecialProperties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "SpecialCommandSession.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;
using hosttest::SpecialAnswer;

class HostFreezing : public hosttest::SpecialCommandSession {};

TEST_F(HostFreezing, SulfurNeedsSulfurInTheFeed)
{
    Start({"Methane", "Ethane"}, {0.5, 0.5});
    SpecialAnswer a = Run("sulfurlse 101.325");
    EXPECT_EQ(a.code, TOV_E_FAIL);
    EXPECT_EQ(a.status, "Error");
    EXPECT_EQ(Message(), "Sulfur is not present in the mixture.");
    EXPECT_EQ(std::atof(a.result.c_str()), -12321.0);

    Start({"Sulfur", "n-Decane"}, {1e-13, 1.0 - 1e-13});
    a = Run("sulfurlse 101.325");
    EXPECT_EQ(a.code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Cannot calculate when sulfur concentration is below 1e-12 mole fraction");

    // The ideal depression from 388.36 K; the pressure plays no part.
    DefineFeed({0.5, 0.5});
    const SpecialAnswer low = Run("sulfurlse 10"), high = Run("sulfurlse 10000");
    EXPECT_EQ(low.code, 0);
    EXPECT_EQ(low.status, "OK");
    EXPECT_EQ(low.result, high.result);
    EXPECT_NEAR(std::atof(low.result.c_str()), 388.36 / (1.0 + 8.31439 * 388.36 * std::log(2.0) / 12780.97402176),
                1e-9);
}

TEST_F(HostFreezing, CurvesClipTheirBoundsAndNeedTwoPoints)
{
    Start({"Sulfur", "n-Decane"}, {0.5, 0.5});
    SpecialAnswer a = Run("sulfurlse_curve 1 200 500 10 1000");
    EXPECT_EQ(a.code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Freezing curve must return more than two points");

    a = Run("sulfurlse_curve 5 1 5000 1e-9 1e9");
    ASSERT_EQ(a.code, 0) << a.result << Message();
    const std::vector<double> v = Numbers(a.result);
    ASSERT_EQ(v.size(), 11u) << a.result;
    EXPECT_DOUBLE_EQ(v[1], 0.001);  // first pressure
    EXPECT_NEAR(v[9], 1e6, 1e-6);  // last pressure
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(v[2 * i], v[0], 1e-9);
    EXPECT_EQ(v[10], -12321.0);
    // A temperature window that excludes the freezing point bounds nothing.
    a = Run("sulfurlse_curve 5 1 200 1 1000");
    EXPECT_EQ(a.code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Failed to bound solution for freezing curve");
}

TEST_F(HostFreezing, CarbonDioxideSublimesNearItsPublishedTemperature)
{
    Start({"Carbon Dioxide", "Methane"}, {0.99, 0.01}, 5000.0, 310.0);
    const SpecialAnswer vse = Run("co2vse 101.325");
    // The search moves the feed's state and puts it back.
    long ids[2] = {-1, -2}, two = 2, unitSet = 0, code = 0;
    double state[2] = {0.0, 0.0};
    TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &two, ids, state, &unitSet, &code);
    EXPECT_DOUBLE_EQ(state[0], 5000.0);
    EXPECT_DOUBLE_EQ(state[1], 310.0);
    ASSERT_EQ(vse.code, 0) << vse.result << Message();
    EXPECT_EQ(vse.status, "OK");
    // Sublimation of CO2 at 1 atm: 194.7 K.
    EXPECT_NEAR(std::atof(vse.result.c_str()), 194.7, 1.5) << vse.result;
    const SpecialAnswer lse = Run("co2lse 101.325");

    // The compound order does not matter.
    Start({"Methane", "Carbon Dioxide"}, {0.01, 0.99});
    EXPECT_NEAR(std::atof(Run("co2vse 101.325").result.c_str()), std::atof(vse.result.c_str()), 1e-6);
    EXPECT_EQ(Run("co2lse 101.325").result, lse.result);

    const SpecialAnswer freezing = Run("co2freezingcurve 3 100 300 50 500");
    ASSERT_EQ(freezing.code, 0) << freezing.result << Message();
    const std::vector<double> v = Numbers(freezing.result);
    ASSERT_EQ(v.size(), 7u) << freezing.result;
    // Each point is the higher of the vapour-solid and liquid-solid temperatures.
    for (int i = 0; i < 3; ++i) {
        char p[64];
        std::snprintf(p, sizeof p, "%.17g", v[2 * i + 1]);
        const SpecialAnswer at = Run(std::string("co2vse ") + p), liquid = Run(std::string("co2lse ") + p);
        double expected = std::atof(at.result.c_str());
        if (liquid.code >= 0 && at.code >= 0) expected = std::max(expected, std::atof(liquid.result.c_str()));
        else if (at.code < 0) expected = std::atof(liquid.result.c_str());
        EXPECT_NEAR(v[2 * i], expected, 1e-9 * expected) << p;
    }
}

TEST_F(HostFreezing, CarbonDioxideMustBeOneCompound)
{
    Start({"Methane", "Ethane"}, {0.5, 0.5});
    SpecialAnswer a = Run("co2vse 101.325");
    EXPECT_EQ(a.code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Carbon dioxide is not present in the mixture.");

    Start({"Carbon Dioxide", "Methane"}, {0.5, 0.5});
    ASSERT_EQ(CloneCompound("Carbon Dioxide", "Dry Ice"), 0) << Message();
    DefineFeed({0.4, 0.2, 0.4});
    a = Run("co2lse 101.325");
    EXPECT_EQ(a.code, TOV_E_FAIL);
    EXPECT_EQ(a.status, "Error");
    EXPECT_EQ(Message(), "Multiple carbon dioxide CASNs were found in mixture.");
}

class HostDistillation : public hosttest::SpecialCommandSession {
protected:
    // Equal liquid volumes of the compounds (x proportional to density / MW).
    std::vector<double> EqualVolumes(long n)
    {
        std::vector<double> x(static_cast<size_t>(n));
        double sum = 0.0;
        for (long i = 0; i < n; ++i) {
            x[static_cast<size_t>(i)] = CompoundValue(i, "LiquidDensity@298") / CompoundValue(i, "MolecularWeight");
            sum += x[static_cast<size_t>(i)];
        }
        for (double& v : x) v /= sum;
        return x;
    }
};

TEST_F(HostDistillation, NeedsFourCompoundsOfDistinctBoilingPoints)
{
    Start({"n-Hexane", "n-Heptane", "n-Octane"}, {0.3, 0.3, 0.4});
    SpecialAnswer a = Run("boilingcurve TBP");
    EXPECT_EQ(a.result, "At least 4 compounds are necessary for the creation of a boiling point curve");
    EXPECT_EQ(a.status, "Error");
    EXPECT_EQ(a.code, TOV_E_FAIL);

    // A copy of n-heptane boils at the same temperature: one point, so three in all.
    Start({"n-Hexane", "n-Heptane", "n-Octane"}, {0.3, 0.3, 0.4});
    ASSERT_EQ(CloneCompound("n-Heptane", "Heptane Copy"), 0) << Message();
    DefineFeed({0.25, 0.25, 0.25, 0.25});
    a = Run("cuttemperature TBP 50");
    EXPECT_EQ(a.result,
              "At least 4 compounds with compositions different than zero are necessary for the creation of a boiling "
              "point curve");
    EXPECT_EQ(a.code, TOV_E_FAIL);
}

TEST_F(HostDistillation, TrueBoilingPointCurveOfNormalParaffins)
{
    const std::vector<const char*> names = {"n-Hexane", "n-Heptane", "n-Octane", "n-Nonane", "n-Decane"};
    Start(names, {0.2, 0.2, 0.2, 0.2, 0.2});
    DefineFeed(EqualVolumes(5));
    const SpecialAnswer curve = Run("boilingcurve TBP");
    ASSERT_EQ(curve.code, 0) << curve.result << Message();
    EXPECT_EQ(curve.status, "TBP from pure component data in ");
    const std::vector<double> v = Numbers(curve.result);
    ASSERT_EQ(v.size(), 58u) << curve.result;
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[56], 100.0);
    EXPECT_NEAR(v[1], 342.0, 15.0) << curve.result;
    EXPECT_NEAR(v[57], 447.0, 15.0) << curve.result;
    for (size_t i = 3; i < v.size(); i += 2) EXPECT_GE(v[i], v[i - 2] - 1e-9) << curve.result;

    // Each boiling point near the middle of its compound's volume.
    for (long i = 0; i < 5; ++i) {
        const double percent = 10.0 + 20.0 * static_cast<double>(i);
        const SpecialAnswer cut = Run("cuttemperature TBP " + std::to_string(percent));
        ASSERT_EQ(cut.code, 0) << cut.result;
        EXPECT_NEAR(std::atof(cut.result.c_str()), CompoundValue(i, "NormalBoilingPoint"), 3.0) << names[i];
    }

    // Without its numbers the gap spans the whole curve.
    const SpecialAnswer gap = Run("gaptemperature TBP");
    ASSERT_EQ(gap.code, 0) << gap.result;
    EXPECT_NEAR(std::atof(gap.result.c_str()), v[57] - v[1], 1e-9);
    const SpecialAnswer part = Run("gaptemperature TBP 10 90");
    EXPECT_LT(std::atof(part.result.c_str()), std::atof(gap.result.c_str()));
    // The other bounds form reads its two numbers and answers the same curve.
    EXPECT_EQ(Run("BOILINGCURVEWITHBOUNDS TBP 1 2").result, curve.result);
    // Compounds listed the other way round give the same curve.
    Start({"n-Decane", "n-Nonane", "n-Octane", "n-Heptane", "n-Hexane"}, {0.2, 0.2, 0.2, 0.2, 0.2});
    std::vector<double> reversed = EqualVolumes(5);
    DefineFeed(reversed);
    const std::vector<double> w = Numbers(Run("boilingcurve TBP").result);
    ASSERT_EQ(w.size(), v.size());
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(w[i], v[i], 1e-9 * std::abs(v[i]) + 1e-12) << i;
    // A curve the assay does not hold.
    const SpecialAnswer none = Run("boilingcurve XYZ");
    EXPECT_EQ(none.result, "Undefined error calculating Boiling Curves (Try/Catch)");
    EXPECT_EQ(none.status, "Error");
    EXPECT_EQ(none.code, TOV_E_FAIL);
    // Water is left out of the volumes: adding it changes nothing.
    Start({"n-Hexane", "n-Heptane", "n-Octane", "n-Nonane", "n-Decane", "Water"}, {0.1, 0.1, 0.1, 0.1, 0.1, 0.5});
    const SpecialAnswer wet = Run("cuttemperature TBP 50");
    DefineFeed({0.2, 0.2, 0.2, 0.2, 0.2, 0.0});
    EXPECT_EQ(wet.result, Run("cuttemperature TBP 50").result);
}

}  // namespace
