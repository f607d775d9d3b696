#include "reactions/FlashRxnInnerLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "IdealReactingPackage.h"
#include "flash/FlashFluid.h"
#include "properties/framework/RxnSystem.h"

namespace {

class FlashRxnInnerLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reacttest::Read(package, reacttest::PackageText("", ""));
        reacttest::AddCompound(package, "A", "9001-00-1", 6.0);
        reacttest::AddCompound(package, "B", "9001-00-2", 5.0);
    }
    // Vapour and two liquids with fixed K-values against the reference phase.
    void Bind(const std::vector<std::vector<double>>& K, std::vector<double> amounts)
    {
        ASSERT_EQ(loop.Setup(package.GetReactionSystem(), message), 0) << message;
        for (int p = 0; p < 3; ++p) {
            FlashPhase* phase = fluid.Phase(FlashFluid::kVapour + p);
            for (int i = 0; i < 2; ++i) phase->K()[i] = K[static_cast<size_t>(p)][static_cast<size_t>(i)];
        }
        var.assign(8, 0.0);
        for (size_t k = 0; k < amounts.size(); ++k) var[1 + k] = amounts[k];
        ASSERT_EQ(loop.Prelud(lnRefPhi, fluid, lnK.data(), z, N, var.data(), 100.0), 0);
        ASSERT_EQ(loop.SlotCount(), 4);
    }
    TOVPropertyPackage package;
    FlashRxnInnerLoop loop;
    FlashFluid fluid{2, 0, 2};
    std::string message;
    const double lnRefPhi[2] = {0.0, 0.0};
    std::vector<double> lnK = {0.0};
    const double z[2] = {0.5, 0.5};
    double N[2] = {0.0, 0.0};
    std::vector<double> var;
};

TEST_F(FlashRxnInnerLoopTest, TwoPhasesFromThreeDropTheThird)
{
    // Vapour and the first liquid split the feed; the second liquid's trial
    // composition sums below 1 and it is dropped on the way.
    Bind({{3.0, 0.2}, {1.0, 1.0}, {0.9, 0.9}}, {0.4, 0.3, 0.3});
    const int code = loop.Solve();
    EXPECT_GE(code, 0) << loop.DescribeState("");
    EXPECT_LE(loop.Reintroductions(), FlashRxnInnerLoop::kPhaseChecks);
    EXPECT_LT(loop.Tag(3), 0) << "the second liquid was dropped";
    EXPECT_EQ(var[3], 0.0);
    EXPECT_NEAR(var[1] + var[2], 1.0, 1e-12);
    // Rachford-Rice for K = (3, 0.2) on z = (0.5, 0.5).
    for (int p = FlashFluid::kVapour; p <= FlashFluid::kFirstLiquid; ++p) {
        const auto& x = fluid.Phase(p)->Composition();
        EXPECT_NEAR(x[0] + x[1], 1.0, 1e-12) << p;
    }
    const double V = var[1];
    // Rachford-Rice for K = (3, 0.2) against the first liquid on z = (0.5, 0.5).
    EXPECT_NEAR(0.5 * 2.0 / (1.0 + V * 2.0) - 0.5 * 0.8 / (1.0 - V * 0.8), 0.0, 1e-8) << "the two-phase balance";
    EXPECT_LT(loop.Residual(), 1e-14);
}

TEST_F(FlashRxnInnerLoopTest, AnEmptyPhaseThatCanHoldTheFeedTakesIt)
{
    // The second liquid starts empty; its K-values make it the only phase
    // whose composition can sum to one, so it ends with the whole feed.
    Bind({{0.5, 0.5}, {0.6, 0.6}, {1.0, 1.0}}, {0.5, 0.5, 0.0});
    const int code = loop.Solve();
    EXPECT_GE(code, 0) << loop.DescribeState("");
    EXPECT_GE(loop.Reintroductions(), 0);
    EXPECT_LE(loop.Reintroductions(), FlashRxnInnerLoop::kPhaseChecks);
    EXPECT_NEAR(var[1] + var[2] + var[3], 1.0, 1e-12);
    EXPECT_NEAR(var[3], 1.0, 1e-10) << "the liquid with K = 1 takes the feed";
}

TEST_F(FlashRxnInnerLoopTest, PreludRefusesFluidsItCannotHold)
{
    ASSERT_EQ(loop.Setup(package.GetReactionSystem(), message), 0);
    FlashFluid wide(6, 0, 2);
    std::vector<double> v(16, 0.0);
    EXPECT_EQ(loop.Prelud(lnRefPhi, wide, lnK.data(), z, N, v.data(), 100.0), -1);
    ASSERT_EQ(loop.Setup(nullptr, message), 0) << "a null system releases everything";
    EXPECT_EQ(loop.SlotCount(), 0);
}

}  // namespace
