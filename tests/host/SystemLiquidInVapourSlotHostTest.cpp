// Carbon monoxide, toluene, glycol and butanol on the refinery SRK package at
// 3.8 MPa split below 125 K into three liquids: a toluene and butanol one, a
// glycol one and a carbon-monoxide-rich one. One of them sits in the vapour
// slot, so the three fit a flash given two liquid slots. Below 124 K the PT
// flash counted the liquid in the vapour slot as a fourth phase and answered
// the phase limit (-2) with the carbon-monoxide-rich liquid missing; the PS
// flash at the PT result's entropy then ended there.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "HostSessionSupport.h"
#include "ThreeSlotFlashSupport.h"
#include "tovpkg.h"

namespace liquidinvapourslot {

using hosttest::Message;

constexpr long kComposition = -4, kLnFugacity = 7;
constexpr double kP = 3811.6576928037784;
constexpr size_t kCarbonMonoxide = 0;

const std::vector<const char*> kCompounds = {"Carbon Monoxide", "Toluene", "Ethylene Glycol", "1-Butanol"};
const std::vector<double> kFeed = {0.26986659405830687, 0.12401586177481089, 0.33759952522307596,
                                   0.26851801894380628};

class LiquidInVapourSlot : public ::testing::TestWithParam<double>, protected hosttest::ThreeSlotFlash {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start("RefinerySRKLK", kCompounds)); }
    void TearDown() override { hosttest::Terminate(); }

    long Flash(long kind, double T, const double* S = nullptr) { return ThreeSlotFlash::Flash(kind, kP, T, kFeed, S); }

    // Three phases at one ln f of each compound, one of them rich in carbon
    // monoxide.
    void ExpectThreePhases(const char* what, double T)
    {
        const long n = static_cast<long>(kFeed.size());
        std::vector<std::vector<double>> lnF;
        double richest = 0.0;
        for (size_t k = 0; k < phases_.size(); ++k) {
            ASSERT_GT(fractions_[k], 1e-3) << what << " at " << T << " K: phase " << k;
            long code = -1;
            const std::vector<double> x = hosttest::Array(pkg_, phases_[k], kComposition, n, &code);
            ASSERT_EQ(code, 0) << Message();
            richest = std::max(richest, x[kCarbonMonoxide]);
            lnF.push_back(hosttest::Array(pkg_, phases_[k], kLnFugacity, n, &code));
            ASSERT_EQ(code, 0) << Message();
        }
        EXPECT_GT(richest, 0.5) << what << " at " << T << " K";
        for (size_t k = 1; k < lnF.size(); ++k)
            for (size_t i = 0; i < kFeed.size(); ++i)
                EXPECT_NEAR(lnF[k][i], lnF[0][i], 1e-5) << what << " at " << T << " K: ln f of " << kCompounds[i];
    }
};

TEST_P(LiquidInVapourSlot, PTAnswersThreePhasesAndPSAtItsEntropyComesBack)
{
    const double T = GetParam();
    ASSERT_EQ(Flash(kPT, T), 0) << T << " K: " << Message();
    ASSERT_NO_FATAL_FAILURE(ExpectThreePhases("PT", T));
    const double S = BulkEntropy();

    ASSERT_EQ(Flash(kPS, T + 2.0, &S), 0) << T << " K: " << Message();
    EXPECT_NEAR(PhaseTemperature(phases_[0]), T, 0.01) << "PS at the entropy of the PT result at " << T << " K";
    ASSERT_NO_FATAL_FAILURE(ExpectThreePhases("PS", T));
}

// Where the PT flash answered the phase limit (121.5 to 123.5 K, and the
// 123.5752 K the PS flash from 125.39 K ended at) and where it found the
// three phases (124 and 125.39 K).
INSTANTIATE_TEST_SUITE_P(CarbonMonoxideTolueneGlycolButanol, LiquidInVapourSlot,
                         ::testing::Values(121.5, 122.0, 123.0, 123.5, 123.5752, 124.0, 125.39077574975671));

}  // namespace liquidinvapourslot
