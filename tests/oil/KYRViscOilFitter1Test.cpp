#include "oil/KYRViscOilFitter1.h"

#include <gtest/gtest.h>

#include "oil/KYROilCut.h"

namespace {

TEST(KYRViscOilFitter1, StartingParametersByCount)
{
    KYROilCut a, b;
    struct Case {
        int count;
        double p3, p4;
    } cases[] = {{2, 0.0, 0.0}, {3, 0.01, 0.0}, {4, 0.01, 0.0001}};
    for (const auto& c : cases) {
        KYRViscOilFitter1 fitter(c.count, {&a, &b}, {1.0, 2.0, 3.0});
        EXPECT_EQ(fitter.P3(), c.p3) << c.count;
        EXPECT_EQ(fitter.P4(), c.p4) << c.count;
        EXPECT_EQ(fitter.Cuts().size(), 2u);
        EXPECT_EQ(fitter.Cuts()[1], &b);
        EXPECT_EQ(fitter.Data().size(), 3u);
    }
    // The objective body is not there yet: the base's marker.
    KYRViscOilFitter1 fitter(2, {}, {});
    fitter.Variables().push_back(KYRVariable{});
    const double x = 1.0;
    EXPECT_EQ(fitter.Evaluate(&x), -12321.0);
}

}  // namespace
