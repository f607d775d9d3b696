#include "oil/KYRViscOilFitter1.h"

#include <gtest/gtest.h>

#include <cmath>

#include "oil/KYROilCut.h"

namespace {

KYROilCut Cut(double xmol, double tc, double a, double b)
{
    KYROilCut c;
    c.xmol = xmol, c.tc = tc, c.visca = a, c.viscb = b;
    return c;
}

TEST(KYRViscOilFitter1, ScalesByMode)
{
    KYROilCut a, b;
    struct Case {
        int mode;
        double scaleC, scaleD;
    } cases[] = {{1, 0.0, 0.0}, {2, 0.0, 0.0}, {3, 0.01, 0.0}, {4, 0.01, 0.0001}};
    for (const auto& c : cases) {
        KYRViscOilFitter1 fitter({{300.0, -5.0}, {350.0, -6.0}, {400.0, -7.0}}, {&a, &b}, c.mode);
        EXPECT_EQ(fitter.ScaleC(), c.scaleC) << c.mode;
        EXPECT_EQ(fitter.ScaleD(), c.scaleD) << c.mode;
        EXPECT_EQ(fitter.Mode(), c.mode);
        EXPECT_EQ(fitter.Cuts().size(), 2u);
        EXPECT_EQ(fitter.Cuts()[1], &b);
        EXPECT_EQ(fitter.Points().size(), 3u);
    }
}

TEST(KYRViscOilFitter1, ObjectiveByHand)
{
    // Two cuts whose ln mu falls with T (slope -B/T^2 < 0) and rises from the
    // first to the second: no penalties.
    KYROilCut c1 = Cut(0.4, 700.0, -12.0, 2000.0), c2 = Cut(0.6, 800.0, -11.0, 2500.0);
    const double p[4] = {1.1, 0.9, 2.0, 3.0};
    auto blend = [&](double T, int mode) {
        const double C = mode >= 3 ? 0.01 * p[2] : 0.0, D = mode == 4 ? 0.0001 * p[3] : 0.0;
        double L = 0.0;
        for (const KYROilCut* c : {&c1, &c2}) {
            const double B = mode >= 2 ? p[1] * c->viscb : c->viscb;
            L += c->xmol * (p[0] * c->visca + B / T + C * T + D * T * T);
        }
        return L;
    };
    for (int mode : {1, 2}) {
        KYRViscOilFitter1 fitter({{350.0, -4.0}, {400.0, -5.0}}, {&c1, &c2}, mode);
        const double expected = std::pow(blend(350.0, mode) + 4.0, 2) + std::pow(blend(400.0, mode) + 5.0, 2);
        EXPECT_NEAR(fitter.Evaluate(p), expected, 1e-9) << mode;
    }
    KYRViscOilFitter1 none({}, {&c1, &c2}, 1);
    EXPECT_EQ(none.Evaluate(p), 0.0);

    // A data temperature above a cut's tc evaluates that cut at its tc.
    KYROilCut hot = Cut(1.0, 500.0, -10.0, 1500.0);
    KYRViscOilFitter1 clamped({{600.0, 0.0}}, {&hot}, 1);
    const double one[4] = {1.0, 1.0, 1.0, 1.0};
    EXPECT_NEAR(clamped.Evaluate(one), std::pow(-10.0 + 1500.0 / 500.0, 2), 1e-12);

    // A cut whose ln mu rises with T costs 100; so does a cut below the
    // lowest ln mu of the cuts before it.
    KYROilCut rising = Cut(1.0, 900.0, -10.0, -100.0);
    KYRViscOilFitter1 slope({{400.0, 0.0}}, {&rising}, 1);
    EXPECT_NEAR(slope.Evaluate(one), std::pow(-10.0 - 0.25 + 100.0, 2), 1e-9);
    KYROilCut high = Cut(0.5, 900.0, -5.0, 1000.0), low = Cut(0.5, 900.0, -9.0, 1000.0);
    KYRViscOilFitter1 order({{500.0, 0.0}}, {&high, &low}, 1);
    EXPECT_NEAR(order.Evaluate(one), std::pow(0.5 * (-5.0 + 2.0) + 0.5 * (-9.0 + 2.0) + 100.0, 2), 1e-9);
}

}  // namespace
