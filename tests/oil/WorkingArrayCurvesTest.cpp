/*
 * Checks the six curves that BuildWorkingArrayCurves makes from an assay's arrays. Curves 0 to 2
 * go from boiling point to cumulative fraction, density and weight; curves 3 to 5 go from the
 * fraction to boiling point, density and weight. The arrays are written straight into the assay,
 * so no cutting is needed, and the expected end values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oil/KYRAssay.h"
#include "oil/WorkingArrayCurves.h"
#include "OilTestSupport.h"

namespace {

// The four arrays run in parallel, one entry per point. The cases fill this by position, so the
// order of the fields matters.
struct Arrays {
    std::vector<double> nbp, ald, amw, cumMass;
    double ibp, fbp;
};

void Load(KYRAssay& a, const Arrays& w)
{
    a.nbp = w.nbp, a.ald = w.ald, a.amw = w.amw, a.cumMass = w.cumMass;
    a.InitialBoilingPoint = w.ibp, a.FinalBoilingPoint = w.fbp;
}

}  // namespace

TEST(WorkingArrayCurves, EndPointsAndExtrapolatedValues)
{
    // The ends are extended linearly from the nearest two points: density rises 20 over 50
    // degrees, so 350 gives 800 - 50 * 0.4 = 780 and 600 gives 880. When the first two boiling
    // points are equal there is no slope, and their mean is taken: 810 and 160.
    struct Case {
        const char* what;
        Arrays arrays;
        double densityAtIbp, weightAtIbp, densityAtFbp, weightAtFbp;
        // Four array points and two ends make 6. One less remains when two points share a boiling
        // point or when the first already is the initial one.
        int pointsOfCurve0;  // a point at the initial boiling point itself is not added twice
    } cases[] = {
        {"straight lines", {{400, 450, 500, 550}, {800, 820, 840, 860}, {150, 200, 250, 300}, {0.1, 0.4, 0.7, 0.9}, 350, 600},
         780, 100, 880, 350, 6},
        {"equal boiling points at the start",
         {{400, 400, 500, 550}, {800, 820, 840, 860}, {150, 170, 250, 300}, {0.1, 0.4, 0.7, 0.9}, 350, 560},
         810, 160, 864, 310, 5},
        {"first point at the initial boiling point",
         {{350, 450, 500, 550}, {800, 820, 840, 860}, {150, 200, 250, 300}, {0.1, 0.4, 0.7, 0.9}, 350, 560},
         800, 150, 864, 310, 5},
    };
    for (const Case& c : cases) {
        KYRAssay a(nullptr, false);
        Load(a, c.arrays);
        auto w = BuildWorkingArrayCurves(a);
        ASSERT_EQ(w->curves.size(), 6u) << c.what;
        const auto& k = w->curves;
        EXPECT_EQ(k[0]->PointCount(), c.pointsOfCurve0) << c.what;
        // Here x is the fraction, and the four fractions differ in each case, so equal boiling
        // points drop nothing: 0, four points and 1 make 6.
        EXPECT_EQ(k[3]->PointCount(), 6) << c.what;  // the first cumulative fraction is 0.1, not 0
        EXPECT_NEAR(k[0]->Evaluate(c.arrays.ibp), 0.0, 1e-12) << c.what;
        EXPECT_NEAR(k[0]->Evaluate(c.arrays.fbp), 1.0, 1e-12) << c.what;
        EXPECT_NEAR(k[1]->Evaluate(c.arrays.ibp), c.densityAtIbp, 1e-9) << c.what;
        EXPECT_NEAR(k[2]->Evaluate(c.arrays.ibp), c.weightAtIbp, 1e-9) << c.what;
        EXPECT_NEAR(k[1]->Evaluate(c.arrays.fbp), c.densityAtFbp, 1e-9) << c.what;
        EXPECT_NEAR(k[2]->Evaluate(c.arrays.fbp), c.weightAtFbp, 1e-9) << c.what;
        EXPECT_NEAR(k[3]->Evaluate(0.0), c.arrays.ibp, 1e-9) << c.what;
        EXPECT_NEAR(k[3]->Evaluate(1.0), c.arrays.fbp, 1e-9) << c.what;
        EXPECT_NEAR(k[4]->Evaluate(0.0), c.densityAtIbp, 1e-9) << c.what;
        EXPECT_NEAR(k[5]->Evaluate(1.0), c.weightAtFbp, 1e-9) << c.what;
        // Between the ends the curves pass through the array points.
        EXPECT_NEAR(k[3]->Evaluate(0.4), c.arrays.nbp[1], 1e-9) << c.what;
        // 0.7 is the third fraction in the three cases and 840 the third density.
        EXPECT_NEAR(k[4]->Evaluate(0.7), 840.0, 1e-9) << c.what;
        // Empties the list that k refers to, so k must not be used after this.
        DeleteCurveList(*w);
        EXPECT_TRUE(w->curves.empty());
    }
}

// Curve 3 has its own mode because it must still give a boiling point for a fraction outside 0 to
// 1, where the others answer zero.
TEST(WorkingArrayCurves, OnlyTheInverseDistillationCurveExtrapolates)
{
    KYRAssay a(nullptr, false);
    Load(a, {{400, 450, 500, 550}, {800, 820, 840, 860}, {150, 200, 250, 300}, {0.1, 0.4, 0.7, 0.9}, 350, 600});
    auto w = BuildWorkingArrayCurves(a);
    for (int c = 0; c < 6; ++c) {
        const char* mode = c == 3 ? "CURVE" : "ZEROCURVE";
        EXPECT_EQ(w->curves[c]->GetLowExtrapolation(), mode) << c;
        EXPECT_EQ(w->curves[c]->GetHighExtrapolation(), mode) << c;
        EXPECT_EQ(w->curves[c]->GetMethodName(), "CUBIC") << c;
    }
    // Beyond its ends curve 3 follows the spline; the others drop to zero.
    EXPECT_NE(w->curves[3]->Evaluate(1.1), 0.0);
    EXPECT_NE(w->curves[3]->Evaluate(-0.1), 0.0);
    EXPECT_EQ(w->curves[4]->Evaluate(1.1), 0.0);
    EXPECT_EQ(w->curves[1]->Evaluate(300.0), 0.0);
    EXPECT_EQ(w->curves[0]->Evaluate(650.0), 0.0);
    // The flows are the caller's to fill.
    EXPECT_EQ(w->volumeFlow, -12321.0);
}

// Covers two states: no arrays at all, and arrays of one point, which give no slope to extend to
// the ends.
TEST(WorkingArrayCurves, AssayWithoutWorkingArraysIsRefused)
{
    KYRAssay a(nullptr, false);
    a.SetBulk(kBulkName, "A1");
    EXPECT_EQ(RefusalOf([&] { BuildWorkingArrayCurves(a); }), "Assay A1 has no working arrays to blend from - cut it first");
    Load(a, {{400}, {800}, {150}, {0.5}, 350, 600});
    // RefusalOf returns an empty text when nothing is thrown, so this asks for a refusal without
    // fixing its wording.
    EXPECT_NE(RefusalOf([&] { BuildWorkingArrayCurves(a); }), "");
}
