// The steam-table mixture packages in the multiphase PT flash: a wet gas
// over water and a hydrocarbon decants into three phases.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTn.h"
#include "flash/FlashSettings.h"
#include "models/water/IAPWSIF97.h"

namespace {

// Solves the same feed with both steam packages and checks the result by its physics: three phases
// present, one liquid of each kind, and equal fugacities across the phases.
TEST(SteamFlash, WetGasOverDecaneSplitsIntoVapourWaterAndHydrocarbonLiquid)
{
    for (const char* name : {"Steam97", "Steam95"}) {
        SCOPED_TRACE(name);
        ResetFlashOptionsForTesting();
        flashtest::PrSystem system(TOVDB_LIBRARY_FOLDER, {"Water", "Nitrogen", "Carbon Dioxide", "n-Decane"}, name);
        ASSERT_TRUE(system.ok) << system.setupError;
        std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPTn::kClassId, nullptr));
        ASSERT_NE(flash, nullptr);
        flash->Prepare(&system.access);
        const double T = 350.0, P = 500.0;
        const std::vector<double> z = {0.5, 0.2, 0.1, 0.2};
        auto fluid = system.Fluid(2, P, T, z);
        ASSERT_EQ(flash->Flash(*fluid, 0), 0);
        const int n = system.CompoundCount();
        // Per compound, the smallest and largest log fugacity seen so far. The extreme start
        // values make the first phase present replace both.
        std::vector<double> lo(n, 1e300), hi(n, -1e300);
        int present = 0;
        bool waterRich = false, hydrocarbonRich = false;
        for (int s = FlashFluid::kVapour; s < fluid->PhaseCount(); ++s) {
            const FlashPhase* phase = fluid->Phase(s);
            if (phase == nullptr || !(phase->Fraction() > 0.0)) continue;
            ++present;
            if (s != FlashFluid::kVapour) {
                // Index 0 is water and index 3 is n-decane, in the order given to the package.
                waterRich = waterRich || phase->Composition()[0] > 0.9;
                hydrocarbonRich = hydrocarbonRich || phase->Composition()[3] > 0.5;
            }
            const int type = s == FlashFluid::kVapour ? 0 : 1;
            const double* lnPhi = system.access.CalcLnFugCoef(type, nullptr, P, T, 0, phase->CompositionData());
            for (int i = 0; i < n; ++i) {
                // This is ln(f/P). The pressure is the same in every phase, so at equilibrium the
                // value must agree for each compound.
                const double f = lnPhi[i] + std::log(phase->Composition()[i]);
                lo[i] = std::min(lo[i], f);
                hi[i] = std::max(hi[i], f);
            }
        }
        EXPECT_EQ(present, 3);
        EXPECT_TRUE(waterRich);
        EXPECT_TRUE(hydrocarbonRich);
        // A spread of 1e-6 in the logarithm means the fugacities agree to about one part in a
        // million.
        for (int i = 0; i < n; ++i) EXPECT_LT(hi[i] - lo[i], 1e-6) << i;
    }
    ResetFlashOptionsForTesting();
}

}  // namespace
