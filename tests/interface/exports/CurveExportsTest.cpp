// The vector form of the envelope method sizes its rows itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/PackageSystemTestSupport.h"
#include "interface/exports/CurveExports.h"
#include "interface/exports/ExportFrame.h"

namespace {

class EnvelopeVectors : public pstest::RunningSystemTest {
protected:
    void SetUp() override
    {
        pstest::RunningSystemTest::SetUp();
        pkg = AddLightHydrocarbons();
        // A failed assertion in the base SetUp or in the helper returns only from that function,
        // so the failure has to be looked for here.
        ASSERT_FALSE(HasFailure());
        const std::vector<double> z{0.7, 0.2, 0.1};
        ASSERT_EQ(tov::TovDefineObject(pkg, &feed, 6, 200.0, 250.0, z.data(), 0, message), 0) << message;
    }
    long pkg = -1;
    long feed = -1;
};

TEST_F(EnvelopeVectors, RowsAreFullWidthAndTheVectorHoldsOnlyThem)
{
    std::vector<double> points;
    long width = 0;
    ASSERT_EQ(tov::TovEnvelop(pkg, feed, {}, 1.0, 20, points, &width, message), 0) << message;
    EXPECT_EQ(width, 6);
    // The point count caps the rows: 20 rows of 6 columns make 120 values, with no unused room
    // left at the end.
    ASSERT_EQ(points.size(), 20u * 6u) << "more than 20 points are traced";
    EXPECT_GT(points[1], 0.0);

    // A failed flash leaves no rows.
    const std::vector<double> none(3, 0.0);
    ASSERT_EQ(tov::TovDefineObject(pkg, &feed, 6, 200.0, 250.0, none.data(), 0, message), 0) << message;
    // The object accepts a composition of zeros, and only the envelope fails on it. Both outputs
    // still hold the first call's 120 values and width 6, so this also shows that a failure clears
    // them.
    EXPECT_LT(tov::TovEnvelop(pkg, feed, {1000.0}, 1.0, 20, points, &width, message), 0);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(width, 0);
}

}  // namespace
