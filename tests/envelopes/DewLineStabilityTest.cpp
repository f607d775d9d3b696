// The phase-stability test of a rich ten-component gas just inside its upper
// dew line, between the cricondenbar and the critical point, against the
// tangent-plane distance minimised from several trial liquids. There the
// minimum is shallow: a few 1e-4 at 100 kPa inside. The test calls the feed
// unstable exactly when the minimum lies below its instability margin: with
// the default margin everywhere inside, with a host's wider margin stable
// where the minimum lies inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnvelopeTestSupport.h"
#include "flash/PhaseStability.h"
#include "flash/StabTestSettings.h"

namespace {

class DewLineStability : public envelopetest::RichGasEnvelope {
protected:
    // Stationary tangent-plane distance reached by plain substitution on the
    // mole numbers W of a liquid trial, against the feed as a vapour.
    double MinimisedDistance(double P, double T, std::vector<double> W)
    {
        const int n = static_cast<int>(kZ.size());
        std::vector<double> d(n), y(n);
        const double* lnPhiZ = sys->access.CalcLnFugCoef(0, nullptr, P, T, 0, kZ.data());
        for (int i = 0; i < n; ++i) d[i] = std::log(kZ[i]) + lnPhiZ[i];
        double tm = 0.0;
        for (int k = 0; k < 20000; ++k) {
            double S = 0.0;
            for (double w : W) S += w;
            for (int i = 0; i < n; ++i) y[i] = W[i] / S;
            const double* lnPhi = sys->access.CalcLnFugCoef(1, nullptr, P, T, 0, y.data());
            double change = 0.0;
            tm = 1.0;
            for (int i = 0; i < n; ++i) {
                tm += W[i] * (std::log(W[i]) + lnPhi[i] - d[i] - 1.0);
                const double next = std::exp(d[i] - lnPhi[i]);
                change += std::pow(std::log(next / W[i]), 2);
                W[i] = next;
            }
            if (change < 1e-24) break;
        }
        return tm;
    }

    // The lowest distance from the trace's incipient liquid, pure n-octane
    // and the inverse Wilson liquid.
    double LowestDistance(const EnvelopePoint& p, double P)
    {
        const int n = static_cast<int>(kZ.size());
        std::vector<double> incipient(n), heavy(n, 1e-8), wilson(n);
        heavy[n - 1] = 1.0;
        for (int i = 0; i < n; ++i) {
            incipient[i] = kZ[i] / p.K[i];
            double Tc = 0.0, Pc = 0.0;
            sys->access.GetCriticalTP(i, Tc, Pc);
            wilson[i] = kZ[i] / ((Pc / P) * std::exp(5.42 * (1.0 - Tc / p.T)));
        }
        return std::min({MinimisedDistance(P, p.T, incipient), MinimisedDistance(P, p.T, heavy),
                         MinimisedDistance(P, p.T, wilson)});
    }

    // flags: the request's flags; incipient, when given, receives the
    // trial phase's composition.
    int TestFeedAsVapour(double P, double T, double margin, int flags = 0, std::vector<double>* incipient = nullptr)
    {
        FlashFluid fluid(2, 0, static_cast<int>(kZ.size()));
        for (int s = 0; s < fluid.PhaseCount(); ++s) {
            FlashPhase* phase = fluid.Phase(s);
            phase->SetPressure(P);
            phase->SetTemperature(T);
            phase->SetFraction(0.0);
            phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
            phase->Composition() = kZ;
        }
        fluid.Phase(FlashFluid::kFeed)->SetFraction(1.0);
        fluid.Phase(FlashFluid::kVapour)->SetFraction(1.0);
        fluid.Phase(FlashFluid::kVapour)->SetPhaseType(0);
        fluid.myEqmVLPhases = fluid.myMaxLiqPhases + 1;
        FlashPhase trial(static_cast<int>(kZ.size()), FlashPhase::kInternalObjectId, "StabTestNewPhase", 0);
        PhaseStability tester;
        tester.Settings().InstabilityTolerance = margin;
        StabTestSpec spec(static_cast<int>(kZ.size()), margin);
        spec.flags = flags;
        const int result = tester.TestStability(sys->access, fluid, trial, &spec);
        if (incipient != nullptr) *incipient = trial.Composition();
        return result;
    }
};

TEST_F(DewLineStability, UnstableExactlyWhereTheDistanceLiesBelowTheMargin)
{
    ASSERT_GT(critical, 0);
    int maxP = -1;
    for (int i = 0; i < critical && maxP < 0; ++i)
        if (tracer.Point(i).type == EnvelopePoint::kMaxP) maxP = i;
    ASSERT_GE(maxP, 0);
    for (const double margin : {StabTestSettings().InstabilityTolerance, 0.0003}) {
        SCOPED_TRACE(margin);
        int unstable = 0, withinMargin = 0;
        for (int i = maxP + 1; i < critical; ++i) {
            const EnvelopePoint& p = tracer.Point(i);
            if (p.type != EnvelopePoint::kNormal) continue;
            // Below the upper dew line is inside the envelope.
            for (double inside : {100.0, 300.0, 1000.0}) {
                const double P = p.P - inside;
                const double distance = LowestDistance(p, P);
                EXPECT_LT(distance, 0.0) << P << " kPa, " << p.T << " K";
                // Within a fifth of the margin either answer is sound.
                if (std::fabs(distance + margin) < 0.2 * margin) continue;
                const int expected = distance < -margin ? PhaseStability::kUnstable : PhaseStability::kStable;
                EXPECT_EQ(TestFeedAsVapour(P, p.T, margin), expected)
                    << P << " kPa, " << p.T << " K, distance " << distance;
                ++(expected == PhaseStability::kUnstable ? unstable : withinMargin);
            }
        }
        EXPECT_GT(unstable, 10);
        // The default margin leaves no point inside the envelope stable.
        if (margin < 1e-4)
            EXPECT_EQ(withinMargin, 0);
        else
            EXPECT_GT(withinMargin, 2);
    }
}

// Shallow trials are told as soon as their verdict is plain rather than
// always converged tightly: on both sides of the dew line and with both
// margins the answers and the incipient liquids are those of trials
// converged to their ends.
TEST_F(DewLineStability, PlainVerdictsMatchTrialsConvergedToTheirEnds)
{
    ASSERT_GT(critical, 0);
    int compared = 0, unstable = 0;
    for (int i = 0; i < critical; i += 3) {
        const EnvelopePoint& p = tracer.Point(i);
        if (p.type != EnvelopePoint::kNormal) continue;
        for (const double offset : {-300.0, -20.0, 20.0}) {
            for (const double margin : {StabTestSettings().InstabilityTolerance, 0.0003}) {
                const double P = p.P + offset;
                SCOPED_TRACE(testing::Message() << P << " kPa, " << p.T << " K, margin " << margin);
                std::vector<double> plain, whole;
                const int told = TestFeedAsVapour(P, p.T, margin, 0, &plain);
                EXPECT_EQ(told, TestFeedAsVapour(P, p.T, margin, StabTestSpec::kWholeTrials, &whole));
                ++compared;
                if (told != PhaseStability::kUnstable) continue;
                ++unstable;
                for (size_t k = 0; k < kZ.size(); ++k) EXPECT_NEAR(plain[k], whole[k], 1e-4) << k;
            }
        }
    }
    EXPECT_GT(compared, 20);
    EXPECT_GT(unstable, 5);
}

}  // namespace
