// A PT flash on the built-in "LKP" package: inside the two-phase region the
// two phases have equal fugacities.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "flash/FlashClassTable.h"
#include "flash/FlashPT2.h"
#include "flash/FlashSettings.h"
#include "flash/FlashPTTestSupport.h"

namespace {

TEST(LeeKeslerPlockerFlash, TwoPhaseFeedHasEqualFugacities)
{
    flashtest::PrSystem system(TOVDB_LIBRARY_FOLDER, {"Methane", "Propane", "n-Pentane"}, "LKP");
    ASSERT_TRUE(system.ok) << system.setupError;
    // The flash options outlive a single test, so they are reset here and again at the end to keep
    // results independent of test order.
    ResetFlashOptionsForTesting();
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPT2::kClassId, nullptr));
    ASSERT_NE(flash, nullptr);
    flash->Prepare(&system.access);
    const double P = 2000.0, T = 320.0;
    const std::vector<double> z = {0.5, 0.3, 0.2};
    auto fluid = system.Fluid(1, P, T, z);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    const FlashPhase& y = *fluid->Phase(FlashFluid::kVapour);
    const FlashPhase& x = *fluid->Phase(FlashFluid::kFirstLiquid);
    const double beta = y.Fraction();
    // A fraction of exactly 0 or 1 would mean a single phase, and the fugacity comparison below
    // would prove nothing.
    ASSERT_GT(beta, 0.0);
    ASSERT_LT(beta, 1.0);
    // Forms ln phi_i + ln x_i. The ln P term is left out because both phases share P and it
    // cancels. The sums go into their own vector, so fy does not depend on the buffer that the
    // second call returns.
    const auto lnF = [&](const FlashPhase& phase, int type) {
        const double* lnPhi = system.access.CalcLnFugCoef(type, nullptr, P, T, 0, phase.CompositionData());
        std::vector<double> f(z.size());
        for (size_t i = 0; i < f.size(); ++i) f[i] = lnPhi[i] + std::log(phase.Composition()[i]);
        return f;
    };
    const auto fy = lnF(y, 0);
    const auto fx = lnF(x, 1);
    for (size_t i = 0; i < z.size(); ++i) {
        EXPECT_NEAR(fy[i], fx[i], 1e-6) << i;
        // Material balance: vapour and liquid, weighted by beta and 1 - beta, must add up to the
        // feed.
        EXPECT_NEAR(beta * y.Composition()[i] + (1.0 - beta) * x.Composition()[i], z[i], 1e-10) << i;
    }
    ResetFlashOptionsForTesting();
}

}  // namespace
