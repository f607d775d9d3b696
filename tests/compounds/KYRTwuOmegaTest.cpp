#include <gtest/gtest.h>

#include "compounds/TOVSimpleEstimator.h"

namespace {

TEST(KYRTwuOmega, ConstantsAndTexts)
{
    const KYRTwuOmega twu;
    const double expected[7] = {10.2005, -10.6317, -5.58058, 2.09167, -2.09167, 1.70214, 0.4312};
    const double held[7] = {twu.A, twu.B, twu.C, twu.D, twu.E, twu.F, twu.G};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(held[i], expected[i]) << i;
    EXPECT_EQ(twu.GetName(), "Twu's method for acentric factor");
    EXPECT_EQ(twu.GetDescription(),
              "Input values:  Normal Boiling Point (K), Liquid Density at 60 F (kg/m3), Tc in K and Pc in kPa\n"
              "Output values: Acentric factor");
}

}  // namespace
