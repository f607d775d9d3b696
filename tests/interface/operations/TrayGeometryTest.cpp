#include "interface/operations/TrayGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kSquareFoot = 0.09290304;

TEST(TrayGeometry, WeirLengthByPassCount)
{
    // Active area 2 m2 and one downcomer of 0.2 m2: a tower of 5.735 ft.
    const double towerArea = (2.0 + 2.0 * 0.2) / kSquareFoot;
    const double D = std::sqrt(4.0 * towerArea / (4.0 * std::atan(1.0)));
    EXPECT_NEAR(D, 5.735, 5e-4);
    EXPECT_NEAR(D * 0.3048, 1.748, 5e-4);
    EXPECT_NEAR(tov::SolveSegmentHeight(towerArea, 0.2 / kSquareFoot, D, -12321.0), 0.792, 5e-3);
    const double expected[] = {1.206, 2.727, 4.195, 5.633, 7.056};
    for (long passes = 1; passes <= 5; ++passes) {
        double weir = -1.0;
        EXPECT_EQ(tov::MultipassTrayGeometry(2.0, 0.2, passes, weir), 1) << passes;
        EXPECT_NEAR(weir, expected[passes - 1], 2e-3) << passes;
    }
}

TEST(TrayGeometry, PassCountsWithoutAGeometryLeaveTheLengthAlone)
{
    const struct {
        long passes;
        int status;
    } cases[] = {{0, -1}, {-12321, -1}, {6, -3}, {-2, -3}};
    for (const auto& c : cases) {
        double weir = 42.0;
        EXPECT_EQ(tov::MultipassTrayGeometry(2.0, 0.2, c.passes, weir), c.status) << c.passes;
        EXPECT_EQ(weir, 42.0) << c.passes;
    }
    // No tower at all: no positive segment height.
    double weir = 42.0;
    EXPECT_EQ(tov::MultipassTrayGeometry(0.0, 0.0, 1, weir), -2);
    EXPECT_EQ(weir, 42.0);
}

TEST(TrayGeometry, ChordsAndTheSmallestDowncomer)
{
    EXPECT_EQ(tov::ChordLength(2.0, 3.0), 2.0);
    EXPECT_EQ(tov::ChordLength(2.0, 1.0), 2.0);
    EXPECT_DOUBLE_EQ(tov::ChordLength(2.0, 0.5), 2.0 * std::sqrt(0.75));
    // A zero downcomer still leaves a small segment: the iteration stops
    // once the area fraction is within 0.001.
    double weir = 0.0;
    ASSERT_EQ(tov::MultipassTrayGeometry(2.0, 0.0, 1, weir), 1);
    EXPECT_NEAR(weir, 0.199, 2e-3);
}

TEST(TrayGeometry, AStartWithoutASlopeEndsTheIterationWithTheCurrentHeight)
{
    // Beyond the diameter the area fraction has no slope: the step would
    // divide by it.
    EXPECT_EQ(tov::SolveSegmentHeight(1.0, 0.5, 1.0, 2.0), 2.0);
}

}  // namespace
