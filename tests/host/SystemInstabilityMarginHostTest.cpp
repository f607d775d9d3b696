// The instability margin (flash setting -5) set after the package is built
// reaches the stability test of the PT flash: just inside the upper dew line
// of a rich gas, where the incipient liquid lies a few 1e-4 below the feed
// in tangent-plane distance, the default margin finds the second phase and
// a margin wider than that distance does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

class InstabilityMargin : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Peng-Robinson", &pkg));
        long code = 0;
        for (const char* name : {"Carbon Dioxide", "Nitrogen", "Methane", "Ethane", "Propane", "n-Butane", "n-Pentane",
                                 "n-Hexane", "n-Heptane", "n-Octane"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        feed = Register("Feed");
        phases = {Register("Vapour"), Register("Liquid1"), Register("Liquid2")};
    }
    // Phases present after a PT flash at the state. Two liquid slots: near
    // the cricondenbar the dense gas may be labelled a liquid.
    int Phases(double P, double T)
    {
        const std::vector<double> z{0.02, 0.01, 0.80, 0.07, 0.04, 0.025, 0.015, 0.01, 0.007, 0.003};
        EXPECT_EQ(Define(feed, 6, P, T, z), 0) << Message();
        const long init = 0, kind = 0, liquids = 2, withSolid = 0, others = 0;
        std::vector<double> fractions(3, 0.0);
        long code = 12345;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &withSolid, &others, &feed, phases.data(),
                                  fractions.data(), &code);
        EXPECT_GE(code, 0) << Message();
        int present = 0;
        for (double f : fractions) present += f > 1e-12 ? 1 : 0;
        return present;
    }
    long Margin(double value)
    {
        const long id = -5;
        long code = 12345;
        TovLetFlashSetting(&pkg, &id, &value, &code);
        return code;
    }

    long feed = 0;
    std::vector<long> phases;
};

TEST_F(InstabilityMargin, AWiderMarginSetAfterCreationHidesAShallowSecondPhase)
{
    // 253.99 K, some 100 kPa inside the dew line at about 13068 kPa.
    const double P = 12967.0, T = 253.99;
    ASSERT_EQ(Phases(P, T), 2) << "the default margin finds the incipient liquid";
    ASSERT_EQ(Margin(1e-3), 0) << Message();
    EXPECT_EQ(Phases(P, T), 1) << "the liquid lies within the host's margin";
    ASSERT_EQ(Margin(2e-5), 0) << Message();
    EXPECT_EQ(Phases(P, T), 2);
}

}  // namespace
