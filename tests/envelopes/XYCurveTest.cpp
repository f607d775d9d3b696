// The x-y curve of a container over the Peng-Robinson package: a line of
// feeds from pure methane to pure propane, flashed at their bubble points.
#include "envelopes/XYCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interface/ThermoContainerTestSupport.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/FlashPhase.h"

namespace {

constexpr int kBubbleT = 2;
constexpr int kBubbleP = 6;

class XYCurveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(container.SetUpPackage("Peng-Robinson", &tctest::Globals(), -2, nullptr, message), 0) << message;
        for (const char* name : {"Methane", "Propane"}) ASSERT_EQ(container.AddCompound(name, message), 0) << message;
        first = Register({1.0, 0.0});
        second = Register({0.0, 1.0});
    }
    long Register(std::vector<double> x)
    {
        long handle = -1;
        EXPECT_EQ(container.ThermoContainer()->RegisterObject(message, "End", handle), 0) << message;
        FlashPhase& object = *container.ThermoContainer()->GetObject(handle);
        object.Composition() = std::move(x);
        object.SetPressure(2000.0);
        object.SetTemperature(230.0);
        return handle;
    }
    int Run(int mode, int kind, int N = 11)
    {
        out.assign(5, std::vector<double>(N, 0.0));
        FlashPhase& a = *container.ThermoContainer()->GetObject(first);
        FlashPhase& b = *container.ThermoContainer()->GetObject(second);
        return container.Curve().Calculate(mode, kind, 0, a, b, N, 0.0, 1.0, out[0].data(), out[1].data(),
                                           out[2].data(), out[3].data(), out[4].data());
    }

    tctest::GeneratedDataPreferences preferences;
    FluidContainer container{0};
    std::string message;
    long first = -1, second = -1;
    std::vector<std::vector<double>> out;
};

TEST_F(XYCurveTest, BubbleTemperaturesAlongTheLine)
{
    ASSERT_EQ(Run(0, kBubbleT), 0);
    for (int k = 0; k < 11; ++k) {
        // The feed steps by 0.1 from the first object's composition to the second's.
        EXPECT_NEAR(out[0][k], 1.0 - 0.1 * k, 1e-12) << k;
        if (k == 0 || k == 10) continue;
        // Methane is the lighter compound: richer in the vapour, and in mass terms leaner.
        EXPECT_GT(out[1][k], out[0][k]) << k;
        EXPECT_LT(out[2][k], out[0][k]) << k;
        EXPECT_GT(out[4][k], out[4][k - 1]) << k;  // bubble temperatures rise towards propane
    }
    EXPECT_GT(out[4][10], 320.0);
    EXPECT_LT(out[4][10], 340.0);  // propane boils near 331 K at 2000 kPa
}

TEST_F(XYCurveTest, BubblePressuresAndNoNewObjectsOnASecondRun)
{
    // Below methane's critical temperature every feed of the line has a bubble point.
    container.ThermoContainer()->GetObject(first)->SetTemperature(180.0);
    ASSERT_EQ(Run(1, kBubbleP), 0);
    const long feed = container.Curve().FeedHandle();
    EXPECT_GT(out[4][0], 3000.0);  // methane's vapour pressure at 180 K, about 3.3 MPa
    EXPECT_LT(out[4][0], 3600.0);
    for (int k = 1; k < 11; ++k) {
        EXPECT_NEAR(out[0][k], 1.0 - 0.1 * k, 1e-12) << k;
        EXPECT_LT(out[4][k], out[4][k - 1]) << k;  // bubble pressures fall towards propane
    }
    ASSERT_EQ(Run(1, kBubbleP), 0);
    EXPECT_EQ(container.Curve().FeedHandle(), feed);
    // Two ends and the four working objects: the next handle is 7.
    long handle = -1;
    ASSERT_EQ(container.ThermoContainer()->RegisterObject(message, "Next", handle), 0);
    EXPECT_EQ(handle, 7);
}

TEST_F(XYCurveTest, RefusedRequests)
{
    EXPECT_EQ(Run(0, 99), XYCurve::kBadRequest);
    EXPECT_EQ(Run(0, kBubbleT, 0), XYCurve::kBadRequest);
    // One point is the first feed alone.
    ASSERT_EQ(Run(0, kBubbleT, 1), 0);
    EXPECT_EQ(out[0][0], 1.0);
    FluidContainer empty{1};
    FlashPhase& a = *container.ThermoContainer()->GetObject(first);
    double v[1];
    EXPECT_EQ(empty.Curve().Calculate(0, kBubbleT, 0, a, a, 1, 0.0, 1.0, v, v, v, v, v), XYCurve::kNoPackage);
}

}  // namespace
