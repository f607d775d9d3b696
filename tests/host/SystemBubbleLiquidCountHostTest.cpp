// Bubble-pressure flashes with two liquids allowed, as a host runs them: a
// Wilson package cannot split a liquid (its Gibbs energy of mixing is convex
// for any positive Lambda), so its bubble point carries one liquid; an NRTL
// pair with a real miscibility gap keeps both liquids at its bubble point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

// One (i, j, pane, value) entry of the package's own matrix.
struct Coefficient {
    long i, j, pane;
    double value;
};

struct BubbleCase {
    const char* label;
    const char* package;
    const char* first;
    const char* second;
    const char* matrix;
    std::vector<Coefficient> planted;
    double temperature;
    double x;  // liquid fraction of the first compound
    bool splits;
};

void PrintTo(const BubbleCase& c, std::ostream* out) { *out << c.label; }

class BubbleLiquidCount : public ::testing::TestWithParam<BubbleCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    }
    void TearDown() override { hosttest::Terminate(); }
};

TEST_P(BubbleLiquidCount, KeepsOnlyTheLiquidsTheModelSplitsInto)
{
    const BubbleCase& c = GetParam();
    long code = 0, pkg = -1;
    TovAddPkgFromName(c.package, &pkg, &code);
    ASSERT_EQ(code, 0) << hosttest::Message();
    for (const char* name : {c.first, c.second}) {
        TovAddCompound(&pkg, name, &code);
        ASSERT_EQ(code, 0) << name << ": " << hosttest::Message();
    }
    for (Coefficient k : c.planted) {
        TovLetBinaryCoeff(&pkg, c.matrix, &k.i, &k.j, &k.pane, &k.value, &code);
        ASSERT_EQ(code, 0) << hosttest::Message();
    }
    TovResetAijChanged(&pkg, &code);
    long feed = hosttest::Object(pkg, "Feed");
    const long phases[3] = {hosttest::Object(pkg, "V"), hosttest::Object(pkg, "L1"), hosttest::Object(pkg, "L2")};
    // The state as the regression sets it for a bubble point: no pressure.
    const long two = 2, units = 0, compositionId = -4;
    const long state[2] = {-1, -2};
    const double values[2] = {-12321.0, c.temperature}, z[2] = {c.x, 1.0 - c.x};
    TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &two, state, values, &units, &code);
    ASSERT_EQ(code, 0) << hosttest::Message();
    TovLetObjectDoubleArrayValue2(&pkg, &feed, &compositionId, z, &two, &code);
    ASSERT_EQ(code, 0) << hosttest::Message();

    const long init = 0, bubble = 6, liquids = 2, solid = 0, others = 0, none = 0;
    long id = 0;
    double fractions[3] = {0.0, 1.0, 0.0}, unused = 0.0;
    TovEquilibriumObjectFlashWithProps(&pkg, &init, &bubble, &liquids, &solid, &others, &feed, phases, fractions,
                                       &none, &id, &unused, &units, &code);
    ASSERT_EQ(code, 0) << hosttest::Message();
    EXPECT_NEAR(fractions[0], 0.0, 1e-9) << "a bubble point holds no vapour";
    const long one = 1, pressure = -1;
    double P = -1.0;
    TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &phases[0], &one, &pressure, &P, &units, &code);
    EXPECT_GT(P, 0.0);
    if (!c.splits) {
        EXPECT_EQ(fractions[2], 0.0) << "a second liquid of fraction " << fractions[2];
        EXPECT_NEAR(fractions[1], 1.0, 1e-12);
        const std::vector<double> liquid = hosttest::Array(pkg, phases[1], -4, 2, &code);
        EXPECT_NEAR(liquid[0], c.x, 1e-7) << "the bubble liquid is the feed";
    } else {
        EXPECT_GT(fractions[1], 1e-3);
        EXPECT_GT(fractions[2], 1e-3);
        const std::vector<double> a = hosttest::Array(pkg, phases[1], -4, 2, &code);
        const std::vector<double> b = hosttest::Array(pkg, phases[2], -4, 2, &code);
        EXPECT_GT(std::fabs(a[0] - b[0]), 0.5) << "the two liquids are the two sides of the gap";
    }
    TovDeletePkg(&pkg, &code);
}

// The Wilson pair parameter as the regression plants it (the acetone-water
// entry of pane 0); the NRTL tau and alpha of water and hexane are those the
// liquid-liquid regression generates its tie line with.
const std::vector<Coefficient> kWilson{{0, 1, 0, 0.42}};
const std::vector<Coefficient> kWaterHexane{{0, 1, 0, 2.0}, {1, 0, 0, 3.0}, {0, 1, 1, 0.0}, {1, 0, 1, 0.0},
                                            {0, 1, 2, 0.0}, {1, 0, 2, 0.0}, {0, 1, 3, 0.2}, {1, 0, 3, 0.2}};

INSTANTIATE_TEST_SUITE_P(
    Packages, BubbleLiquidCount,
    ::testing::Values(
        BubbleCase{"WilsonAcetoneWater01", "Wilson/Ideal/HC", "ACETONE", "WATER", "KYRWilsonIdeal", kWilson, 330.0,
                   0.1, false},
        BubbleCase{"WilsonAcetoneWater04", "Wilson/Ideal/HC", "ACETONE", "WATER", "KYRWilsonIdeal", kWilson, 330.0,
                   0.4, false},
        BubbleCase{"WilsonAcetoneWater07", "Wilson/Ideal/HC", "ACETONE", "WATER", "KYRWilsonIdeal", kWilson, 330.0,
                   0.7, false},
        BubbleCase{"WilsonAcetoneWaterStrongerPair07", "Wilson/Ideal/HC", "ACETONE", "WATER", "KYRWilsonIdeal",
                   {{0, 1, 0, 0.8}}, 330.0, 0.7, false},
        BubbleCase{"NrtlWaterHexane", "NRTL/Ideal/HC", "WATER", "N-HEXANE", "KYRNRTLIdeal", kWaterHexane, 300.0, 0.5,
                   true}),
    [](const ::testing::TestParamInfo<BubbleCase>& info) { return std::string(info.param.label); });

}  // namespace
