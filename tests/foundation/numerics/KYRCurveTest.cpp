/*
 * Checks a curve through (x, y) points: building, evaluating, extrapolating, inverting and saving
 * as text. Points are added first and BuildInterpolation then makes the curve usable; without an
 * interpolator Evaluate returns -12321. SetExtrapolation takes one mode for the low end and one
 * for the high end. Store writes each value between a Begin word and an End word, and Recall reads
 * them back and rebuilds the curve if it had been built before.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "foundation/KYRException.h"
#include "foundation/numerics/KYRCurve.h"
#include "foundation/numerics/SplineInterpolator.h"

namespace {

// Adds count points of the line y = 2x + 1, at x = 0, 1, 2 and so on.
void FillLine(KYRCurve& c, int count)
{
    for (int i = 0; i < count; ++i) c.addpoint(i, 2.0 * i + 1.0);
}

TEST(KYRCurve, ZeroCurveEndCutsOffBeyondOneMillionth)
{
    KYRCurve c;
    FillLine(c, 5);
    c.BuildInterpolation("LINEAR");
    c.SetExtrapolation("CURVE", "ZEROCURVE");
    // The cut to zero starts only past a small tolerance behind the last x, 4: an excess of 1e-5
    // is beyond it, while 1e-7 still follows the line. Rounding in x at the very end thus does not
    // drop the value to 0.
    EXPECT_EQ(c.Evaluate(4.0 + 1e-5), 0.0);
    EXPECT_NEAR(c.Evaluate(4.0 + 1e-7), 9.0 + 2e-7, 1e-9);
}

TEST(KYRCurve, ExtrapolationModes)
{
    KYRCurve c;
    c.addpoint(0.0, 0.0);
    c.addpoint(1.0, 1.0);
    c.addpoint(2.0, 4.0);
    c.addpoint(3.0, 9.0);
    c.BuildInterpolation("QUADRATIC");
    c.SetExtrapolation("LINEAR", "CURVE");
    // The points lie on y = x * x. LINEAR extends the line through the two end points, here with
    // slope 1, while CURVE carries the parabola on to 16.
    EXPECT_DOUBLE_EQ(c.Evaluate(-1.0), -1.0);
    EXPECT_NEAR(c.Evaluate(4.0), 16.0, 1e-12);
    c.SetExtrapolation("NONE", "LINEAR");
    EXPECT_EQ(c.Evaluate(-1.0), -1.0);
    // The last two points rise by 9 - 4 = 5, so one step further gives 14.
    EXPECT_DOUBLE_EQ(c.Evaluate(4.0), 14.0);
}

TEST(KYRCurve, PercentXUnitUsesDeviatesOfTheFraction)
{
    KYRCurve c;
    c.SetXUnit("VOLUMEPCT");
    c.addpoint(20.0, 400.0);
    c.addpoint(40.0, 450.0);
    c.addpoint(60.0, 500.0);
    c.addpoint(80.0, 560.0);
    c.BuildInterpolation("LINEAR");
    c.SetExtrapolation("PROBABILITY", "CURVE");
    const auto z = NormalDeviateFromProbability;
    // The percent must become a fraction first, since a deviate exists only between 0 and 1. The
    // line then runs in deviates through the first two points: 400 + (-1.645 + 0.842) * 50 /
    // 0.588, about 331.7.
    EXPECT_NEAR(c.Evaluate(5.0), 400.0 + (z(0.05) - z(0.2)) * 50.0 / (z(0.4) - z(0.2)), 1e-10);
}

TEST(KYRCurve, BasisSetsScaleAndUnit)
{
    KYRCurve c;
    // A percent basis is split into the plain basis and a scale of 100, by which addpoint divides
    // x: 50 is stored as 0.5.
    c.SetBasis("MASSPCT");
    EXPECT_EQ(c.GetBasis(), "MASS");
    EXPECT_EQ(c.GetXUnit(), "MASS");
    EXPECT_EQ(c.GetXScale(), 100.0);
    c.addpoint(50.0, 1.0);
    EXPECT_EQ(c.Points()[0].x, 0.5);
    KYRCurve v;
    // With a percent unit already set, SetBasis keeps that unit and a scale of 1, so x stays in
    // percent. The order of the two calls therefore matters.
    v.SetXUnit("VOLUMEPCT");
    v.SetBasis("STDVOL");
    EXPECT_EQ(v.GetBasis(), "VOLUME");
    EXPECT_EQ(v.GetXUnit(), "VOLUMEPCT");
    EXPECT_EQ(v.GetXScale(), 1.0);
}

TEST(KYRCurve, IntegrateAStraightLine)
{
    KYRCurve c;
    c.addpoint(0.0, 0.0);
    c.addpoint(1.0, 1.0);
    c.BuildInterpolation("LINEAR");
    EXPECT_NEAR(c.Integrate(0.0, 1.0), 0.5, 1e-12);
}

TEST(KYRCurve, PointsAndTheirIndex)
{
    KYRCurve c;
    c.addpoint(1.0, 3.0);
    // A point whose x is already present is ignored, so the first y stays.
    c.addpoint(1.0, 4.0);
    EXPECT_EQ(c.PointCount(), 1);
    double x = 0, y = 0;
    c.getpoint(0, x, y);
    EXPECT_EQ(y, 3.0);
    // Index 1 equals the point count and is the first one past the end.
    for (int bad : {-1, 1}) {
        try {
            c.getpoint(bad, x, y);
            FAIL() << "no exception for " << bad;
        } catch (const KYRException& e) {
            EXPECT_STREQ(e.what(), "Invalid point index in KYRCurve::addpoint");
        }
    }
}

TEST(KYRCurve, UnbuiltAndUnknownMethod)
{
    KYRCurve c;
    EXPECT_EQ(c.Evaluate(1.0), -12321.0);
    c.addpoint(0.0, 0.0);
    c.BuildInterpolation("LINEAR");  // one point: nothing
    EXPECT_FALSE(c.IsBuilt());
    c.addpoint(1.0, 1.0);
    c.BuildInterpolation("SPLINE9");  // unknown, never built before: no interpolator
    // IsBuilt tells that a build ran with enough points, not that an interpolator exists; Evaluate
    // still has no result here.
    EXPECT_TRUE(c.IsBuilt());
    EXPECT_EQ(c.Evaluate(0.5), -12321.0);
    c.BuildInterpolation("LINEAR");
    EXPECT_DOUBLE_EQ(c.Evaluate(0.5), 0.5);
    // Clearing the points also discards the build, so BuildInterpolation must be called again
    // after refilling.
    c.ClearPoints();
    EXPECT_FALSE(c.IsBuilt());
    EXPECT_EQ(c.Evaluate(0.5), -12321.0);
}

TEST(KYRCurve, InverseEvaluate)
{
    KYRCurve c;
    for (int i = 1; i <= 5; ++i) c.addpoint(i, i * i * i);
    c.BuildInterpolation("LINEAR");
    EXPECT_EQ(c.InverseEvaluate(8.0), 2.0);
    // 17.5 is halfway between 8 at x = 2 and 27 at x = 3, so the straight piece gives 2.5.
    EXPECT_NEAR(c.InverseEvaluate(17.5), 2.5, 1e-10);
    EXPECT_NEAR(c.InverseEvaluateInRange(17.5, 2.0, 3.0), 2.5, 1e-10);
}

TEST(KYRCurve, MonotonicTest)
{
    KYRCurve c;
    EXPECT_TRUE(c.IsMonotonic());
    c.addpoint(0.0, 1.0);
    // Equal neighbouring y values do not break monotonicity; the later fall from 3 to 2 does.
    c.addpoint(1.0, 1.0);
    c.addpoint(2.0, 3.0);
    EXPECT_TRUE(c.IsMonotonic());
    c.addpoint(3.0, 2.0);
    EXPECT_FALSE(c.IsMonotonic());
    KYRCurve z;
    z.addpoint(0.0, 0.0);
    EXPECT_FALSE(z.IsMonotonic());
}

TEST(KYRCurveText, TwoWordNameAndEmptyOwnerRoundTrip)
{
    KYRCurve c;
    c.SetName("TBP curve");
    FillLine(c, 4);
    c.BuildInterpolation("LINEAR");
    const std::string text = c.Store();
    // An empty text is written as the word NULL, which the tokenizer reads back as empty, so the
    // value keeps its place between its two marker words.
    EXPECT_NE(text.find(" Beginowner  NULL  Endowner "), std::string::npos) << text;
    EXPECT_NE(text.find(" BeginpointSize  4  EndpointSize "), std::string::npos) << text;
    // Seventeen significant digits bring back any double exactly, which the comparison of the two
    // stored texts at the end relies on.
    EXPECT_NE(text.find(" Beginxmax  3.0000000000000000e+000  Endxmax "), std::string::npos) << text;

    KYRCurve r;
    size_t position = 0;
    r.Recall(text + " EndCurve tail", position);
    EXPECT_EQ(r.GetName(), "TBP curve");
    EXPECT_EQ(r.GetOwner(), "");
    EXPECT_EQ(r.GetMethodName(), "LINEAR");
    EXPECT_EQ(r.PointCount(), 4);
    EXPECT_TRUE(r.IsBuilt());
    EXPECT_DOUBLE_EQ(r.Evaluate(2.5), 6.0);
    EXPECT_EQ(r.Store(), text);
}

TEST(KYRCurveText, NeverBuiltCurveRecallsUnbuilt)
{
    KYRCurve c;
    FillLine(c, 3);
    const std::string text = c.Store();
    // An xmin of -12321 marks a curve that was never built, and Recall then leaves it unbuilt
    // although it has enough points.
    EXPECT_NE(text.find(" Beginxmin  -1.2321000000000000e+004  Endxmin "), std::string::npos) << text;
    KYRCurve r;
    size_t position = 0;
    r.Recall(text, position);
    EXPECT_EQ(r.PointCount(), 3);
    EXPECT_FALSE(r.IsBuilt());
}

TEST(KYRCurveText, RecalledEqualXAreKept)
{
    // The xmin of 1 tells Recall that the curve was built. The count of 4 must be followed by four
    // x y pairs, which each case adds.
    const std::string head =
        " Beginname c Endname Beginxmin 1 Endxmin BeginsplineType LINEAR EndsplineType BeginpointSize 4 EndpointSize ";
    // Equal x inside the curve: both kept; the interpolator drops the second.
    KYRCurve inner;
    size_t position = 0;
    inner.Recall(head + "1 1 2 2 2 5 3 3 EndCurve", position);
    EXPECT_EQ(inner.PointCount(), 4);
    EXPECT_TRUE(inner.IsBuilt());
    // The line from (2, 2) to (3, 3) gives 2.5; with the second point at x = 2, whose y is 5, it
    // would be 4.
    EXPECT_DOUBLE_EQ(inner.Evaluate(2.5), 2.5);
    // Equal x as the end pair: not built.
    KYRCurve end;
    position = 0;
    end.Recall(head + "1 1 2 2 3 3 3 4 EndCurve", position);
    EXPECT_EQ(end.PointCount(), 4);
    EXPECT_FALSE(end.IsBuilt());
    // A count beyond the words present ends with the text.
    KYRCurve shortText;
    position = 0;
    // Only one pair follows the huge count, so reading has to stop at the end of the text.
    shortText.Recall(" BeginpointSize 1000000 EndpointSize 1 2", position);
    EXPECT_EQ(shortText.PointCount(), 1);
}

TEST(KYRCurveText, DecimalCommaLocaleChangesNothing)
{
    KYRCurve c;
    c.SetOwner("assay1");
    c.addpoint(0.5, 1.25);
    c.addpoint(1.5, 2.75);
    c.BuildInterpolation("LINEAR");
    const std::string plain = c.Store();

    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // A failed setlocale changes nothing, so skipping here leaves no locale to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale installed";
    const std::string underComma = c.Store();
    KYRCurve r;
    size_t position = 0;
    r.Recall(underComma, position);
    const double value = r.Evaluate(1.0);
    const double xmax = r.XMax();
    // Restored before the checks, because the setting is process-wide and would reach later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());

    EXPECT_EQ(underComma, plain);
    EXPECT_EQ(xmax, 1.5);
    EXPECT_DOUBLE_EQ(value, 2.0);
}

}  // namespace

namespace {

// A curve whose y falls where x rises: sorted by y the catmull spline would
// run over the points out of x order.
TEST(KYRCurve, SortPointsOrdersByXWhateverWayYRuns)
{
    KYRCurve c;
    const double points[][2] = {{3.0, 8.6}, {1.0, 8.2}, {4.0, 8.5}, {0.0, 3.0}, {2.0, 8.65}};
    for (const auto& p : points) c.addpoint(p[0], p[1]);
    c.SortPoints();
    // The x values are 0 to 4, so after sorting each one must equal its index.
    for (int i = 0; i < c.PointCount(); ++i) EXPECT_EQ(c.Points()[static_cast<size_t>(i)].x, i);
    c.BuildInterpolation("CATMULL");
    for (const auto& p : points) EXPECT_NEAR(c.Evaluate(p[0]), p[1], 1e-12);
    // Interior interval [1, 2]: the Hermite piece with finite-difference tangents.
    const double m1 = (8.65 - 3.0) / 2.0, m2 = (8.6 - 8.2) / 2.0;
    // Halfway through the interval a Hermite piece is the mean of the end values plus an eighth of
    // the tangent difference: 8.425 + (2.825 - 0.2) / 8 = 8.753.
    EXPECT_NEAR(c.Evaluate(1.5), 0.5 * (8.2 + 8.65) + (m1 - m2) / 8.0, 1e-12);
}

}  // namespace
