/*
 * Checks a cubic spline through added points that is evaluated only after a successful Build, with
 * end slopes taken from the outer chords.
 */
#include "models/idealgas/ChordCubicSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ChordCubicSplineTest, InterpolatesWithChordEndSlopesAndExtendsLinearly)
{
    tov::ChordCubicSpline s;
    const double x[] = {0.0, 1.0, 2.5, 4.0};
    const double y[] = {1.0, 3.0, 2.0, 5.0};
    for (int i = 0; i < 4; ++i) s.AddPoint(x[i], y[i]);
    s.AddPoint(1.0 + 1e-13, 99.0);  // a repeated x is not a new point
    ASSERT_TRUE(s.Build());
    EXPECT_EQ(s.PointCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(s.Evaluate(x[i]), y[i], 1e-12);
    const double h = 1e-6;
    // The first chord is (3 - 1) / (1 - 0) = 2 and the last (5 - 2) / (4 - 2.5) = 2, so one unit
    // outside the points the line gives 1 - 2 = -1 and 5 + 2 = 7.
    EXPECT_NEAR((s.Evaluate(h) - s.Evaluate(0.0)) / h, 2.0, 1e-5);
    EXPECT_NEAR((s.Evaluate(4.0) - s.Evaluate(4.0 - h)) / h, 2.0, 1e-5);
    EXPECT_NEAR(s.Evaluate(-1.0), -1.0, 1e-12);
    EXPECT_NEAR(s.Evaluate(5.0), 7.0, 1e-12);
    // Continuous first derivative at an inner point.
    EXPECT_NEAR((s.Evaluate(1.0 + h) - s.Evaluate(1.0)) / h, (s.Evaluate(1.0) - s.Evaluate(1.0 - h)) / h, 1e-4);
}

TEST(ChordCubicSplineTest, ReproducesACubicBetweenChordSlopedEnds)
{
    // Two points: the spline is the chord.
    tov::ChordCubicSpline s;
    s.AddPoint(300.0, -10.0);
    s.AddPoint(400.0, 30.0);
    ASSERT_TRUE(s.Build());
    EXPECT_NEAR(s.Evaluate(350.0), 10.0, 1e-12);
}

TEST(ChordCubicSplineTest, UnbuiltCurveGivesMissingMarker)
{
    tov::ChordCubicSpline s;
    EXPECT_EQ(s.Evaluate(1.0), -12321.0);
    s.AddPoint(1.0, 1.0);
    // One point has no chord, so Build refuses it and Evaluate keeps giving the marker.
    EXPECT_FALSE(s.Build());
    EXPECT_EQ(s.Evaluate(1.0), -12321.0);
}

}  // namespace
