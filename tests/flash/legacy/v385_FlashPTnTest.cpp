#include "flash/legacy/v385_FlashPTn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTn.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/v385_FlashPT2.h"

namespace {

class V385FlashPTnTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResetFlashOptionsForTesting();
        hydrocarbons = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Methane", "Propane", "n-Pentane"});
        aqueous = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Water", "Methane", "n-Decane"});
    }
    static void TearDownTestSuite()
    {
        delete hydrocarbons;
        delete aqueous;
        hydrocarbons = aqueous = nullptr;
    }
    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        ASSERT_TRUE(hydrocarbons->ok);
        ASSERT_TRUE(aqueous->ok);
    }
    void TearDown() override { ResetFlashOptionsForTesting(); }

    static std::unique_ptr<BasicFlashObject> Make(int32_t classId, flashtest::PrSystem& system)
    {
        std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(1, classId, nullptr));
        if (flash) flash->Prepare(&system.access);
        return flash;
    }

    // Largest difference of ln f_i over the present phases of the fluid.
    static double FugacitySpread(flashtest::PrSystem& system, const FlashFluid& fluid, int& present)
    {
        const int n = system.CompoundCount();
        std::vector<double> lo(n, 1e300), hi(n, -1e300);
        present = 0;
        for (int s = FlashFluid::kVapour; s < fluid.PhaseCount(); ++s) {
            const FlashPhase* phase = fluid.Phase(s);
            if (phase == nullptr || !(phase->Fraction() > 0.0)) continue;
            ++present;
            const int type = s == FlashFluid::kVapour ? 0 : 1;
            const double* lnPhi = system.access.CalcLnFugCoef(type, nullptr, phase->Pressure(), phase->Temperature(),
                                                              0, phase->CompositionData());
            for (int i = 0; i < n; ++i) {
                const double f = lnPhi[i] + std::log(phase->Composition()[i]);
                lo[i] = std::min(lo[i], f);
                hi[i] = std::max(hi[i], f);
            }
        }
        double spread = 0.0;
        for (int i = 0; i < n; ++i) spread = std::max(spread, hi[i] - lo[i]);
        return spread;
    }

    static flashtest::PrSystem* hydrocarbons;
    static flashtest::PrSystem* aqueous;
};
flashtest::PrSystem* V385FlashPTnTest::hydrocarbons = nullptr;
flashtest::PrSystem* V385FlashPTnTest::aqueous = nullptr;

TEST_F(V385FlashPTnTest, HydrocarbonFeedMatchesTheCurrentFlash)
{
    auto legacy = Make(v385_FlashPTn::kClassId, *hydrocarbons);
    auto current = Make(FlashPTn::kClassId, *hydrocarbons);
    ASSERT_NE(legacy, nullptr);
    ASSERT_NE(current, nullptr);
    auto a = hydrocarbons->Fluid(2, 2000.0, 320.0, {0.5, 0.3, 0.2});
    auto b = hydrocarbons->Fluid(2, 2000.0, 320.0, {0.5, 0.3, 0.2});
    ASSERT_EQ(legacy->Flash(*a, 0), 0);
    ASSERT_EQ(current->Flash(*b, 0), 0);
    for (int s = FlashFluid::kVapour; s < a->PhaseCount(); ++s)
        EXPECT_NEAR(a->Phase(s)->Fraction(), b->Phase(s)->Fraction(), 1e-6) << s;
    int present = 0;
    EXPECT_LT(FugacitySpread(*hydrocarbons, *a, present), 1e-6);
    EXPECT_EQ(present, 2);
}

TEST_F(V385FlashPTnTest, WaterMethaneDecaneGivesAVapourAndTwoLiquids)
{
    auto legacy = Make(v385_FlashPTn::kClassId, *aqueous);
    auto current = Make(FlashPTn::kClassId, *aqueous);
    auto a = aqueous->Fluid(2, 2000.0, 300.0, {0.5, 0.3, 0.2});
    auto b = aqueous->Fluid(2, 2000.0, 300.0, {0.5, 0.3, 0.2});
    ASSERT_EQ(legacy->Flash(*a, 0), 0);
    ASSERT_EQ(current->Flash(*b, 0), 0);
    int present = 0;
    EXPECT_LT(FugacitySpread(*aqueous, *a, present), 1e-6);
    EXPECT_EQ(present, 3);
    EXPECT_NEAR(a->Phase(FlashFluid::kVapour)->Fraction(), b->Phase(FlashFluid::kVapour)->Fraction(), 1e-6);
    EXPECT_GT(a->Phase(FlashFluid::kVapour)->Composition()[1], 0.9);
}

}  // namespace
