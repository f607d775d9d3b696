// A flash that answers 0 answers the stable equilibrium: no phase of the
// package's own model, one compound at 0.99 of it as a vapour or a liquid,
// lies below the tangent plane of the result's phases. Where the flash ends
// on a local equilibrium it says so with TOV_S_LOCAL_EQUILIBRIUM. Each case
// is one way a flash has ended on such a result; the trials are judged from
// the host's reads alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace stableequilibrium {

using hosttest::Message;

constexpr long kComposition = -4, kPressure = -1, kLnFugacityCoefficient = 4;
constexpr long kPT = 0, kBubbleT = 2, kDewT = 3;

struct StabilityCase {
    const char* label;
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    long kind;
};

void PrintTo(const StabilityCase& c, std::ostream* os) { *os << c.label; }

class StableEquilibrium : public ::testing::TestWithParam<StabilityCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(GetParam().package, GetParam().compounds, &pkg_));
    }
    void TearDown() override { hosttest::Terminate(); }

    // ln x + ln phi of each compound in the object; false when a read fails.
    bool PlaneOf(long obj, std::vector<double>& plane)
    {
        const long n = static_cast<long>(GetParam().z.size());
        long code = -1;
        const std::vector<double> x = hosttest::Array(pkg_, obj, kComposition, n, &code);
        if (code != 0) return false;
        const std::vector<double> lnPhi = hosttest::Array(pkg_, obj, kLnFugacityCoefficient, n, &code);
        if (code != 0) return false;
        plane.resize(x.size());
        for (size_t i = 0; i < x.size(); ++i) {
            if (!(x[i] > 0.0)) return false;
            plane[i] = std::log(x[i]) + lnPhi[i];
        }
        return true;
    }

    long pkg_ = -1;
};

TEST_P(StableEquilibrium, ASuccessHasNoTrialBelowItsPlaneOrSaysItIsLocal)
{
    const StabilityCase& c = GetParam();
    const long feed = hosttest::Object(pkg_, "Feed");
    const long trial = hosttest::Object(pkg_, "Trial");
    std::array<long, 3> phases = {hosttest::Object(pkg_, "Vapour"), hosttest::Object(pkg_, "Liquid1"),
                                  hosttest::Object(pkg_, "Liquid2")};
    ASSERT_EQ(hosttest::Define(pkg_, feed, 6, c.P, c.T, c.z), 0) << Message();
    std::array<double, 3> fractions = {0.0, 0.0, 0.0};
    const long init = 0, liquids = 2, solid = 0, others = 0;
    long code = 12345;
    TovEquilibriumObjectFlash(&pkg_, &init, &c.kind, &liquids, &solid, &others, &feed, phases.data(),
                              fractions.data(), &code);
    if (code == TOV_S_LOCAL_EQUILIBRIUM) {
        const std::string message = Message();
        EXPECT_NE(message.find("below the tangent plane"), std::string::npos) << c.label << ": " << message;
        EXPECT_TRUE(message.find("vapour of") != std::string::npos || message.find("liquid of") != std::string::npos)
            << c.label << ": " << message;
        return;
    }
    ASSERT_EQ(code, 0) << c.label << ": " << Message();

    std::vector<std::vector<double>> planes;
    double T = 0.0, P = 0.0;
    for (size_t k = 0; k < phases.size(); ++k) {
        if (!(fractions[k] > 0.0)) continue;
        std::vector<double> plane;
        ASSERT_TRUE(PlaneOf(phases[k], plane)) << c.label << ": " << Message();
        planes.push_back(plane);
        const long ids[2] = {-2, kPressure}, two = 2;
        double state[2] = {0.0, 0.0};
        TovGetMultipleObjectDoubleValues(&pkg_, &phases[k], &two, ids, state, &code);
        T = state[0];
        P = state[1];
    }
    ASSERT_FALSE(planes.empty()) << c.label;
    const size_t n = c.z.size();
    for (size_t u = 0; u < n; ++u) {
        std::vector<double> w(n, n > 1 ? 0.01 / static_cast<double>(n - 1) : 1.0);
        if (n > 1) w[u] = 0.99;
        for (long type : {0L, 1L}) {
            std::vector<double> lnFw;
            if (hosttest::Define(pkg_, trial, type, P, T, w) != 0 || !PlaneOf(trial, lnFw)) continue;
            double highest = -1e300;
            for (const std::vector<double>& plane : planes) {
                double tpd = 0.0;
                for (size_t i = 0; i < n; ++i) tpd += w[i] * (lnFw[i] - plane[i]);
                highest = std::max(highest, tpd);
            }
            EXPECT_GE(highest, -1e-4) << c.label << ": the " << (type == 0 ? "vapour" : "liquid") << " of "
                                      << c.compounds[u] << " undercuts a code-0 result";
        }
    }
}

const StabilityCase kCases[] = {
    // A pure compound's phase chosen against its vapour pressure, far above
    // its critical temperature, not by the lower ln f of its two phases.
    {"pure sulfur dioxide, activity liquid far above Tc", "NRTL/Ideal/HC", {"Sulfur Dioxide"}, {1.0}, 1017.25,
     91266.4, kPT},
    // A dew point whose vapour a near-pure vapour undercuts.
    {"hydrogen with triethylene glycol, Grayson-Streed dew temperature", "GraysonStreed",
     {"Hydrogen", "Triethylene Glycol"}, {0.642152, 0.357848}, 121.216, 1164.5, kDewT},
    // A bubble point whose liquid and incipient vapour are undercut by
    // another phase.
    {"acid gases with butanol, PSRK bubble temperature",
     "PSRK",
     {"Carbon Dioxide", "Hydrogen Sulfide", "1-Butanol"},
     {0.460511, 0.260972, 0.278517},
     299.548,
     3835.99,
     kBubbleT},
};

INSTANTIATE_TEST_SUITE_P(Cases, StableEquilibrium, ::testing::ValuesIn(kCases));

// The control case answers 0, not the warning: the net is no blanket.
TEST(StableEquilibriumControl, APlainLiquidAnswersZero)
{
    long pkg = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith("Peng-Robinson", {"n-Hexane", "n-Heptane", "n-Octane"}, &pkg));
    const long feed = hosttest::Object(pkg, "Feed");
    std::array<long, 3> phases = {hosttest::Object(pkg, "V"), hosttest::Object(pkg, "L1"), hosttest::Object(pkg, "L2")};
    ASSERT_EQ(hosttest::Define(pkg, feed, 6, 101.325, 300.0, {0.3, 0.4, 0.3}), 0) << Message();
    std::array<double, 3> fractions = {0.0, 0.0, 0.0};
    const long init = 0, liquids = 2, solid = 0, others = 0;
    long code = 12345;
    TovEquilibriumObjectFlash(&pkg, &init, &kPT, &liquids, &solid, &others, &feed, phases.data(), fractions.data(),
                              &code);
    EXPECT_EQ(code, 0) << Message();
    hosttest::Terminate();
}

}  // namespace stableequilibrium
