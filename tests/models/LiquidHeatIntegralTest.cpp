// The liquid Cp integral: the cubic's within its range, its Cp held at Tmin
// below it, where a fitted cubic may turn negative.
#include <gtest/gtest.h>

#include <cmath>

#include "models/LiquidHeatIntegral.h"

namespace liquid_heat_integral_test {

// Carbon dioxide's liquid Cp, kJ/(kmol K), fitted over 216.58 to 290 K; its
// cubic is negative below 178 K.
constexpr double kCp[4] = {-5346.16434305, 69.3198488051, -0.29533502794, 0.000419936666247};
constexpr double kTmin = 216.58;
constexpr double kL[4] = {kCp[0], kCp[1] / 2.0, kCp[2] / 3.0, kCp[3] / 4.0};

double CubicCp(double T) { return kCp[0] + T * (kCp[1] + T * (kCp[2] + T * kCp[3])); }

double Slope(double tLow, double T)
{
    const double h = 1e-3;
    return (LiquidHeatIntegral(kL, tLow, T + h) - LiquidHeatIntegral(kL, tLow, T - h)) / (2.0 * h);
}

TEST(LiquidHeatIntegral, CubicWithinTheRangeHeldCpBelowIt)
{
    struct Case {
        double tLow, T, cp;  // the slope expected at T
    };
    const Case cases[] = {
        {kTmin, 250.0, CubicCp(250.0)},  // within the range: the cubic
        {kTmin, 400.0, CubicCp(400.0)},  // above it: the cubic still
        {kTmin, 200.0, CubicCp(kTmin)},  // below it: the Cp at Tmin
        {kTmin, 100.0, CubicCp(kTmin)},
        {0.0, 100.0, CubicCp(100.0)},  // no Tmin: the cubic, negative here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tLow << " " << c.T);
        EXPECT_NEAR(Slope(c.tLow, c.T), c.cp, 1e-4 * (1.0 + std::fabs(c.cp)));
    }
    EXPECT_LT(CubicCp(100.0), 0.0);
    // Continuous at Tmin, and unchanged from it up.
    EXPECT_DOUBLE_EQ(LiquidHeatIntegral(kL, kTmin, kTmin), LiquidHeatIntegral(kL, 0.0, kTmin));
    EXPECT_DOUBLE_EQ(LiquidHeatIntegral(kL, kTmin, 260.0), LiquidHeatIntegral(kL, 0.0, 260.0));
}

}  // namespace liquid_heat_integral_test
