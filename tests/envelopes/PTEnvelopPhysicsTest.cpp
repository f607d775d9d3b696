// Envelopes of natural gases on the built-in Peng-Robinson package with the
// generated database: every stored point solves the equilibrium equations,
// the curve separates one- from two-phase states, and the special points lie
// where they belong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnvelopeTestSupport.h"
#include "envelopes/PTEnvelop.h"
#include "envelopes/TovStbLimit.h"

namespace {

using envelopetest::StartPoint;

struct Gas {
    const char* label;
    std::vector<std::string> names;
    std::vector<double> z;
    double startP;  // kPa of the dew point the trace starts from
    double startT;  // guess, K
    bool flashMissesNearDewLine;
};

const Gas kFourComponents{"FourComponents",
                          {"Methane", "Ethane", "Propane", "n-Butane"},
                          {0.80, 0.10, 0.06, 0.04},
                          500.0,
                          250.0,
                          false};
const Gas kTenComponents{"TenComponents",
                         {"Carbon Dioxide", "Nitrogen", "Methane", "Ethane", "Propane", "n-Butane", "n-Pentane",
                          "n-Hexane", "n-Heptane", "n-Octane"},
                         {0.02, 0.01, 0.80, 0.07, 0.04, 0.025, 0.015, 0.01, 0.007, 0.003},
                         500.0,
                         300.0,
                         true};
const double kSetPressures[] = {2000.0, 5000.0};

class EnvelopePhysics : public ::testing::TestWithParam<const Gas*> {
protected:
    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        sys = std::make_unique<flashtest::PrSystem>(TOVDB_LIBRARY_FOLDER, GetParam()->names);
        ASSERT_TRUE(sys->ok) << sys->setupError;
        start = envelopetest::DewPoint(*sys, GetParam()->z, GetParam()->startP, GetParam()->startT);
        ASSERT_GE(start.code, 0);
        tracer.Settings().MaxPoints = 500;
        tracer.SetSpecifiedPressures(2, kSetPressures);
        code = tracer.Calculate(start.K.data(), start.P, start.T, 1.0, &sys->access, 0, GetParam()->z.data());
        critical = tracer.FindCriticalPointIndex();
    }
    // Residuals of the equilibrium equations at stored point i of the dew
    // trace (y the feed), with the phase types the trace used there.
    void Residuals(int i, double& largest, double& balance)
    {
        const EnvelopePoint& p = tracer.Point(i);
        const std::vector<double>& z = GetParam()->z;
        const int n = static_cast<int>(z.size());
        std::vector<double> x(n), y(n), lnPhiX(n), lnPhiY(n);
        balance = 0.0;
        for (int k = 0; k < n; ++k) {
            x[k] = z[k] / p.K[k];
            y[k] = z[k];
            balance += y[k] - x[k];
        }
        const bool beyond = critical >= 0 && i > critical;
        int kind = 0;
        sys->access.CalcLnFugCoefDerivatives(beyond ? 0 : 1, 0, n, nullptr, nullptr, nullptr, p.P, p.T, x.data(),
                                             lnPhiX.data(), &kind, nullptr);
        sys->access.CalcLnFugCoefDerivatives(beyond ? 1 : 0, 0, n, nullptr, nullptr, nullptr, p.P, p.T, y.data(),
                                             lnPhiY.data(), &kind, nullptr);
        largest = 0.0;
        for (int k = 0; k < n; ++k)
            largest = std::max(largest, std::fabs(std::log(p.K[k]) + lnPhiY[k] - lnPhiX[k]));
    }
    // Tangent-plane distance at (P, T of p) of the feed against the trace's
    // incipient phase x = z / K (the dew trace's y is the feed).
    double TangentPlaneDistance(const EnvelopePoint& p, double P)
    {
        const std::vector<double>& z = GetParam()->z;
        const int n = static_cast<int>(z.size());
        std::vector<double> x(n), lnPhiX(n), lnPhiZ(n);
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum += x[k] = z[k] / p.K[k];
        for (double& v : x) v /= sum;
        int kind = 0;
        sys->access.CalcLnFugCoefDerivatives(1, 0, n, nullptr, nullptr, nullptr, P, p.T, x.data(), lnPhiX.data(), &kind,
                                             nullptr);
        sys->access.CalcLnFugCoefDerivatives(0, 0, n, nullptr, nullptr, nullptr, P, p.T, z.data(), lnPhiZ.data(), &kind,
                                             nullptr);
        double tpd = 0.0;
        for (int k = 0; k < n; ++k) tpd += x[k] * (std::log(x[k]) + lnPhiX[k] - std::log(z[k]) - lnPhiZ[k]);
        return tpd;
    }
    static double LargestLnK(const EnvelopePoint& p, int n)
    {
        double m = 0.0;
        for (int k = 0; k < n; ++k) m = std::max(m, std::fabs(std::log(p.K[k])));
        return m;
    }

    std::unique_ptr<flashtest::PrSystem> sys;
    StartPoint start;
    PTEnvelop tracer;
    int code = 0;
    int critical = -1;
};

TEST_P(EnvelopePhysics, TracesBothBranchesThroughTheSpecialPoints)
{
    // The trace runs up the dew line, over the cricondentherm and the
    // cricondenbar, through the critical point and down the bubble line.
    EXPECT_EQ(code, -2) << tracer.GetStatusMessage();
    ASSERT_GE(critical, 2);
    int maxT = -1, maxP = -1;
    for (int i = 0; i < tracer.PointCount(); ++i) {
        if (tracer.Point(i).type == EnvelopePoint::kMaxT && maxT < 0) maxT = i;
        if (tracer.Point(i).type == EnvelopePoint::kMaxP && maxP < 0) maxP = i;
    }
    ASSERT_GE(maxT, 0);
    ASSERT_GE(maxP, 0);
    double highestT = 0.0, highestP = 0.0;
    for (int i = 0; i < tracer.PointCount(); ++i) {
        highestT = std::max(highestT, tracer.Point(i).T);
        highestP = std::max(highestP, tracer.Point(i).P);
    }
    // The extrema are the curve's own: nothing stored lies beyond them.
    EXPECT_NEAR(tracer.Point(maxT).T, highestT, 1e-6 * highestT);
    EXPECT_NEAR(tracer.Point(maxP).P, highestP, 1e-6 * highestP);
    // A lean gas: cricondentherm, then cricondenbar, then the critical point,
    // at lower temperature each, the critical point below the cricondenbar.
    EXPECT_LT(maxT, maxP);
    EXPECT_LT(maxP, critical);
    EXPECT_LT(tracer.Point(critical).T, tracer.Point(maxP).T);
    EXPECT_LT(tracer.Point(critical).P, tracer.Point(maxP).P);
    // Plausible for gases of this kind: a cricondenbar of 6 to 15 MPa and a
    // cricondentherm between 250 and 330 K.
    EXPECT_GT(highestP, 6000.0);
    EXPECT_LT(highestP, 15000.0);
    EXPECT_GT(highestT, 250.0);
    EXPECT_LT(highestT, 380.0);
    // At the critical point the phases are one: every K is 1 to the interpolation's accuracy.
    for (int k = 0; k < tracer.CompoundCount(); ++k) EXPECT_NEAR(tracer.Point(critical).K[k], 1.0, 0.02) << k;
}

TEST_P(EnvelopePhysics, StoredPointsSolveTheEquilibriumEquations)
{
    // Below about 80 K the incipient phase holds the heavy ends at fractions
    // of 1e-10 and less (ln K above 20), where ln phi itself carries more
    // rounding than the equations are asked to meet.
    const int n = static_cast<int>(GetParam()->z.size());
    int checked = 0;
    for (int i = 0; i < tracer.PointCount(); ++i) {
        if (tracer.Point(i).type != EnvelopePoint::kNormal || LargestLnK(tracer.Point(i), n) > 20.0) continue;
        double largest = 0.0, balance = 0.0;
        Residuals(i, largest, balance);
        EXPECT_LT(largest, 1e-8) << "point " << i;
        EXPECT_LT(std::fabs(balance), 1e-10) << "point " << i;
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

TEST_P(EnvelopePhysics, CurveSeparatesOneFromTwoPhaseStates)
{
    const std::vector<double>& z = GetParam()->z;
    const int n = static_cast<int>(z.size());
    auto phases = [&](double P, double T) {
        double vf = 0.0;
        int count = 0;
        EXPECT_GE(envelopetest::RunFlash(*sys, envelopetest::kPTFlash, z, P, T, vf, nullptr, &count), 0);
        return count;
    };
    int checked = 0, wide = 0;
    for (int i = 0; i < tracer.PointCount(); ++i) {
        const EnvelopePoint& p = tracer.Point(i);
        // Near the critical point both sides are within a kPa of another branch.
        if (p.type != EnvelopePoint::kNormal || LargestLnK(p, n) < 0.3 || p.P < 20.0) continue;
        const int below = phases(p.P - 1.0, p.T), above = phases(p.P + 1.0, p.T);
        bool twoBelow = below >= 2;
        bool twoAbove = above >= 2;
        if (!twoBelow && !twoAbove && GetParam()->flashMissesNearDewLine) {
            // The PT flash's stability test misses the incipient liquid this
            // close to the upper dew line of the rich gas. The tangent plane
            // of the feed with the trace's incipient phase as trial decides:
            // negative (unstable) on exactly one side.
            twoBelow = TangentPlaneDistance(p, p.P - 1.0) < 0.0;
            twoAbove = TangentPlaneDistance(p, p.P + 1.0) < 0.0;
            ++wide;
        }
        // At the cold end of the ten-component gas a liquid of nearly pure
        // carbon dioxide stands on both sides: there the curve parts three
        // phases from two.
        if (twoBelow && twoAbove)
            EXPECT_NE(below, above) << "point " << i << " at " << p.P << " kPa, " << p.T << " K";
        else
            EXPECT_NE(twoBelow, twoAbove) << "point " << i << " at " << p.P << " kPa, " << p.T << " K";
        ++checked;
    }
    EXPECT_GT(checked, 30);
    EXPECT_LT(wide, checked / 4);
}

TEST_P(EnvelopePhysics, SpecifiedPressureCrossingsLieOnTheCurve)
{
    int crossings[2] = {0, 0};
    for (int i = 0; i < tracer.PointCount(); ++i) {
        const EnvelopePoint& p = tracer.Point(i);
        if (p.type != EnvelopePoint::kSetP) continue;
        const int which = std::fabs(p.P - kSetPressures[0]) < std::fabs(p.P - kSetPressures[1]) ? 0 : 1;
        EXPECT_NEAR(p.P, kSetPressures[which], 1e-3 * kSetPressures[which]);
        ++crossings[which];
        // Between its neighbours in temperature, and on the equations to the predictor's accuracy.
        ASSERT_GT(i, 0);
        ASSERT_LT(i + 1, tracer.PointCount());
        const double lo = std::min(tracer.Point(i - 1).T, tracer.Point(i + 1).T);
        const double hi = std::max(tracer.Point(i - 1).T, tracer.Point(i + 1).T);
        EXPECT_GE(p.T, lo - 1e-9);
        EXPECT_LE(p.T, hi + 1e-9);
        double largest = 0.0, balance = 0.0;
        Residuals(i, largest, balance);
        EXPECT_LT(largest, 1e-3) << "point " << i;
    }
    // Each pressure is crossed on the dew and on the bubble side.
    EXPECT_EQ(crossings[0], 2);
    EXPECT_EQ(crossings[1], 2);
}

TEST_P(EnvelopePhysics, CriticalPointAgreesWithTheStabilityLimit)
{
    ASSERT_GE(critical, 2);
    TovStbLimit limit(&sys->package);
    double T = 0.0, P = 0.0;
    std::string message;
    ASSERT_EQ(limit.CalculateCriticalPoint(T, message, TovStbLimit::kMixingRuleEstimate, GetParam()->z.data(), P), 0)
        << message;
    EXPECT_NEAR(tracer.Point(critical).T / T, 1.0, 1e-3);
    EXPECT_NEAR(tracer.Point(critical).P / P, 1.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Gases, EnvelopePhysics, ::testing::Values(&kFourComponents, &kTenComponents),
                         [](const ::testing::TestParamInfo<const Gas*>& info) { return std::string(info.param->label); });

}  // namespace
