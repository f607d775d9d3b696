// PT flashes of a rich ten-component gas just inside and just outside its
// dew line, where the incipient liquid lies a shallow tangent-plane distance
// below the feed, and along an isotherm that crosses the upper dew line
// between the cricondenbar and the critical point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnvelopeTestSupport.h"

namespace {

class DewLineFlash : public envelopetest::RichGasEnvelope {
protected:
    // Phases present after a PT flash, and the vapour fraction.
    int Phases(double P, double T, double& vf)
    {
        int phases = 0;
        const int code = envelopetest::RunFlash(*sys, envelopetest::kPTFlash, kZ, P, T, vf, nullptr, &phases);
        EXPECT_GE(code, 0) << P << " kPa, " << T << " K";
        return phases;
    }
};

TEST_F(DewLineFlash, TwoPhasesJustInsideTheDewLineAndOneJustOutside)
{
    ASSERT_GT(critical, 0);
    const int maxT = Index(EnvelopePoint::kMaxT);
    const int maxP = Index(EnvelopePoint::kMaxP);
    ASSERT_GT(maxT, 0);
    ASSERT_GT(maxP, maxT);
    const EnvelopePoint& c = tracer.Point(critical);
    struct Branch {
        const char* name;
        int first, last;
        double inside;  // direction of the two-phase side in pressure
    };
    const Branch branches[] = {{"dew line below the cricondentherm", 0, maxT, +1.0},
                               {"upper dew line past the cricondenbar", maxP + 1, critical, -1.0}};
    int checked = 0;
    for (const Branch& b : branches) {
        SCOPED_TRACE(b.name);
        for (int i = b.first; i < b.last; ++i) {
            const EnvelopePoint& p = tracer.Point(i);
            if (p.type != EnvelopePoint::kNormal) continue;
            // The near-critical corner is left out: within 2 % of the
            // critical temperature and 10 % of its pressure the incipient
            // liquid 20 kPa inside lies under 2e-6 below the tangent plane,
            // within the instability margin.
            if (std::fabs(p.T - c.T) < 0.02 * c.T && std::fabs(p.P - c.P) < 0.10 * c.P) continue;
            double vf = 0.0;
            EXPECT_EQ(Phases(p.P + 20.0 * b.inside, p.T, vf), 2) << p.P << " kPa, " << p.T << " K";
            EXPECT_EQ(Phases(p.P - 20.0 * b.inside, p.T, vf), 1) << p.P << " kPa, " << p.T << " K";
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// Walking down from the upper dew line the vapour fraction falls: the liquid
// that drops out grows as the pressure leaves the line.
TEST_F(DewLineFlash, TheVapourFractionFallsSmoothlyFromTheUpperDewLine)
{
    ASSERT_GT(critical, 0);
    const double T = 253.99;
    // The upper dew pressure at T, between the cricondenbar and the critical point.
    double dewP = -1.0;
    for (int i = Index(EnvelopePoint::kMaxP); i > 0 && i < critical; ++i) {
        const EnvelopePoint& a = tracer.Point(i);
        const EnvelopePoint& b = tracer.Point(i + 1);
        if ((a.T - T) * (b.T - T) <= 0.0) {
            dewP = a.P + (b.P - a.P) * (T - a.T) / (b.T - a.T);
            break;
        }
    }
    ASSERT_GT(dewP, 12500.0);
    std::vector<double> vf;
    for (double P = 12000.0; P < dewP - 5.0; P += 50.0) {
        double v = 0.0;
        const int phases = Phases(P, T, v);
        ASSERT_EQ(phases, 2) << P << " kPa";
        EXPECT_GT(v, 0.0) << P << " kPa: two phases, and the vapour-like one is in the vapour slot";
        vf.push_back(v);
    }
    ASSERT_GT(vf.size(), 10u);
    for (size_t k = 1; k < vf.size(); ++k) EXPECT_GT(vf[k], vf[k - 1]) << 12000.0 + 50.0 * k << " kPa";
    for (size_t k = 1; k + 2 < vf.size(); ++k) {
        const double step = vf[k + 1] - vf[k];
        const double neighbours = 0.5 * ((vf[k] - vf[k - 1]) + (vf[k + 2] - vf[k + 1]));
        EXPECT_LT(step, 3.0 * neighbours) << 12000.0 + 50.0 * k << " kPa";
    }
}

// Nine kelvin above the critical temperature the phases 20 kPa inside the
// dew line differ little, and successive substitution stops at its limit
// short of the split: the flash must still meet equal fugacities, keep the
// dense gas in the vapour slot and move smoothly with pressure.
TEST_F(DewLineFlash, NearTheCriticalPointTheSplitMeetsEqualFugacities)
{
    ASSERT_GT(critical, 0);
    int near = -1;
    for (int i = Index(EnvelopePoint::kMaxP) + 1; i < critical; ++i)
        if (near < 0 || std::fabs(tracer.Point(i).T - 241.11) < std::fabs(tracer.Point(near).T - 241.11)) near = i;
    ASSERT_GE(near, 0);
    const double T = tracer.Point(near).T;
    const double dewP = tracer.Point(near).P;
    ASSERT_NEAR(T, 241.11, 2.0);
    const int n = static_cast<int>(kZ.size());
    std::vector<double> vf;
    for (int k = 0; k <= 12; ++k) {
        const double P = dewP - 26.0 + k;
        SCOPED_TRACE(testing::Message() << P << " kPa, " << T << " K");
        double v = 0.0;
        std::unique_ptr<FlashFluid> fluid;
        int phases = 0;
        ASSERT_GE(envelopetest::RunFlash(*sys, envelopetest::kPTFlash, kZ, P, T, v, &fluid, &phases), 0);
        ASSERT_EQ(phases, 2);
        EXPECT_GT(v, 0.5) << "the dense gas is in the vapour slot";
        std::vector<FlashPhase*> present;
        for (int slot = FlashFluid::kVapour; slot < fluid->PhaseCount(); ++slot)
            if (fluid->Phase(slot) != nullptr && fluid->Phase(slot)->Fraction() > 1e-12) present.push_back(fluid->Phase(slot));
        ASSERT_EQ(present.size(), 2u);
        std::vector<double> lnf[2];
        for (int p = 0; p < 2; ++p) {
            const FlashPhase& phase = *present[static_cast<size_t>(p)];
            const double* lnPhi = sys->access.CalcLnFugCoef(phase.PhaseType(), nullptr, P, T, phase.Configuration(),
                                                            phase.Composition().data());
            ASSERT_NE(lnPhi, nullptr);
            for (int i = 0; i < n; ++i) lnf[p].push_back(lnPhi[i] + std::log(phase.Composition()[static_cast<size_t>(i)]));
        }
        for (int i = 0; i < n; ++i) EXPECT_NEAR(lnf[0][static_cast<size_t>(i)], lnf[1][static_cast<size_t>(i)], 1e-7) << i;
        vf.push_back(v);
    }
    // Smooth in pressure: steps of one kilopascal grow steadily.
    for (size_t k = 1; k < vf.size(); ++k) EXPECT_GT(vf[k], vf[k - 1]) << k;
    for (size_t k = 2; k < vf.size(); ++k)
        EXPECT_NEAR(vf[k] - vf[k - 1], vf[k - 1] - vf[k - 2], 2e-4) << k;
}

}  // namespace
