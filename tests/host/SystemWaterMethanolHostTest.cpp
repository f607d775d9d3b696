// Water and methanol mix at every composition at 1 atm. The natural-gas
// package with water refinements is the one a host is pointed to for an
// inhibited gas; with its water-methanol pair at 0 it split them into two
// liquids (x(methanol) 0.737 and 0.021 at 0.7/0.3 and 280 K), and every
// inhibited hydrate point made with it was wrong by as much.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

struct MixCase {
    const char* package;
    double water;
    double T;
};

const MixCase kMixCases[] = {
    {"APRNGL", 0.2, 280.0}, {"APRNGL", 0.5, 280.0}, {"APRNGL", 0.7, 280.0}, {"APRNGL", 0.8, 280.0},
    {"APRNGL", 0.5, 320.0}, {"APRNGL", 0.7, 320.0}, {"Peng-Robinson", 0.7, 280.0},
};

TEST(WaterMethanol, OneLiquidAtOneAtmosphere)
{
    for (const MixCase& c : kMixCases) {
        SCOPED_TRACE(std::string(c.package) + " x(water) " + hosttest::Number(c.water) + " at " +
                     hosttest::Number(c.T) + " K");
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(c.package, {"Water", "Methanol"}, &pkg));
        const long feed = hosttest::Object(pkg, "Feed");
        ASSERT_EQ(hosttest::Define(pkg, feed, 6, 101.325, c.T, {c.water, 1.0 - c.water}), 0) << hosttest::Message();
        std::vector<long> phases = {hosttest::Object(pkg, "V"), hosttest::Object(pkg, "L1"), hosttest::Object(pkg, "L2")};
        const long init = 0, kind = 0, liquids = 2, solid = 0, others = 0;
        double fractions[3] = {-1.0, -1.0, -1.0};
        long flashFeed = feed, code = -1;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &solid, &others, &flashFeed, phases.data(), fractions,
                                  &code);
        ASSERT_EQ(code, 0) << hosttest::Message();
        EXPECT_EQ(fractions[0], 0.0) << "no vapour below the bubble point";
        EXPECT_EQ(fractions[2], 0.0) << "a second liquid";
        const std::vector<double> x = hosttest::Array(pkg, phases[1], -4, 2, &code);
        ASSERT_EQ(code, 0) << hosttest::Message();
        EXPECT_NEAR(x[0], c.water, 1e-9) << "the liquid is the feed";
    }
    hosttest::Terminate();
}

// 20 wt % methanol in the water: the three-phase methane hydrate point at
// 5 MPa falls by about Hammerschmidt's 2335 W / (M (100 - W)) / 1.8 K.
TEST(WaterMethanol, InhibitedHydratePointFallsAsMeasured)
{
    const double methanol = 32.04186, water = 18.01528;
    const double moles = 20.0 / methanol + 80.0 / water, xm = 0.5 * (20.0 / methanol) / moles;
    const double hammerschmidt = 2335.0 * 20.0 / (methanol * 80.0) / 1.8;
    long pkg = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith("APRNGL", {"Methane", "Water", "Methanol"}, &pkg));
    long feed = hosttest::Object(pkg, "Feed");
    ASSERT_EQ(hosttest::Define(pkg, feed, 6, 5000.0, 280.0, {0.5, 0.5, 0.0}), 0) << hosttest::Message();
    const auto formation = [&](double xWater, double xMethanol) {
        const std::string command = "hydrate3phasetemperature 5000 0.5 " + hosttest::Number(xWater) + " " +
                                    hosttest::Number(xMethanol);
        char result[256] = {}, status[256] = {};
        const long resultSize = sizeof result, statusSize = sizeof status;
        long code = -1;
        TovSpecialProperties(&pkg, &feed, command.c_str(), &resultSize, &statusSize, result, status, &code);
        EXPECT_EQ(code, 0) << command << ": " << status;
        return std::atof(result);
    };
    const double uninhibited = formation(0.5, 0.0), inhibited = formation(0.5 - xm, xm);
    EXPECT_NEAR(uninhibited - inhibited, hammerschmidt, 1.0)
        << "hydrate points " << uninhibited << " K and " << inhibited << " K";
    hosttest::Terminate();
}

}  // namespace
