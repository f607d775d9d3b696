// A PT flash on the built-in "Kalina" package inside the two-phase region of
// an ammonia-water feed: the two phases have equal fugacities.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "flash/FlashClassTable.h"
#include "flash/FlashPT2.h"
#include "flash/FlashPTTestSupport.h"
#include "flash/FlashSettings.h"
#include "models/referencefluids/MixtureTestSupport.h"

namespace {

// The bubble or dew pressure (kPa) of the feed at T from the reference fluids.
double SaturationPressure(double T, double xa, int kind)
{
    mixtest::Built b = mixtest::Make({7664417, 7732185});
    Mixture& m = *b.mixture;
    // The reference mixture counts components from 1: slot 0 is a placeholder, ammonia is in slot
    // 1 and water in slot 2.
    const double x[3] = {0.0, xa, 1.0 - xa};
    double P = 0, rhol = 0, rhov = 0, xl[3] = {}, xv[3] = {};
    // Starts as a failure code, so a call that left it untouched would not pass for success.
    int ierr = -1;
    m.SaturationAtT(T, x, kind, P, rhol, rhov, xl, xv, ierr);
    EXPECT_EQ(ierr, 0);
    return P;
}

TEST(KalinaFlash, TwoPhaseFeedHasEqualFugacities)
{
    flashtest::PrSystem system(TOVDB_LIBRARY_FOLDER, {"Ammonia", "Water"}, "Kalina");
    ASSERT_TRUE(system.ok) << system.setupError;
    // The flash options are shared by the whole process, so they are reset before the test and
    // again at its end.
    ResetFlashOptionsForTesting();
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPT2::kClassId, nullptr));
    ASSERT_NE(flash, nullptr);
    flash->Prepare(&system.access);
    const double T = 350.0;
    const double bubble = SaturationPressure(T, 0.4, 1), dew = SaturationPressure(T, 0.4, 2);
    ASSERT_GT(bubble, dew);
    // The geometric mean lies between dew and bubble pressure whenever they differ, which puts the
    // feed inside the two-phase region; 100 and 400 would give 200.
    const double P = std::sqrt(bubble * dew);
    const std::vector<double> z = {0.4, 0.6};
    auto fluid = system.Fluid(1, P, T, z);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    const FlashPhase& y = *fluid->Phase(FlashFluid::kVapour);
    const FlashPhase& x = *fluid->Phase(FlashFluid::kFirstLiquid);
    const double beta = y.Fraction();
    ASSERT_GT(beta, 0.0);
    ASSERT_LT(beta, 1.0);
    const auto lnF = [&](const FlashPhase& phase, int type) {
        const double* lnPhi = system.access.CalcLnFugCoef(type, nullptr, P, T, 0, phase.CompositionData());
        std::vector<double> f(z.size());
        // The common term ln P is left out because both phases are at the same pressure and it
        // cancels in the comparison.
        for (size_t i = 0; i < f.size(); ++i) f[i] = lnPhi[i] + std::log(phase.Composition()[i]);
        return f;
    };
    const auto fy = lnF(y, 0);
    const auto fx = lnF(x, 1);
    for (size_t i = 0; i < z.size(); ++i) {
        EXPECT_NEAR(fy[i], fx[i], 1e-6) << i;
        // Material balance: the vapour and liquid shares of each compound must add up to the feed.
        EXPECT_NEAR(beta * y.Composition()[i] + (1.0 - beta) * x.Composition()[i], z[i], 1e-10) << i;
    }
    // Ammonia is the more volatile compound, so the vapour must be richer in it than the feed and
    // the liquid poorer. This also rules out two identical phases, which would pass the fugacity
    // check trivially.
    EXPECT_GT(y.Composition()[0], 0.4);
    EXPECT_LT(x.Composition()[0], 0.4);
    ResetFlashOptionsForTesting();
}

}  // namespace
