// A dense feed of carbon monoxide, methanol, water and toluene on the van Laar
// package splits at 55 MPa into a vapour, an aqueous liquid and a water-poor
// organic liquid. The PT flash answered a vapour and one blended liquid over
// part of that range (its stability test passed the blend, every liquid trial
// collapsing onto it), or failed with the phases it could not converge; the
// PS flash at the PT result's entropy then came back at another temperature,
// where that blend had the same entropy.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "HostSessionSupport.h"
#include "ThreeSlotFlashSupport.h"
#include "tovpkg.h"

namespace vapourbesideliquid {

using hosttest::Message;

constexpr long kComposition = -4, kLnFugacity = 7;
constexpr double kP = 55089.4;
constexpr long kWater = 2;

const std::vector<const char*> kCompounds = {"Carbon Monoxide", "Methanol", "Water", "Toluene"};
const std::vector<double> kFeed = {0.310182, 0.295784, 0.191655, 0.20238};

class VapourBesideLiquidSplit : public ::testing::TestWithParam<double>, protected hosttest::ThreeSlotFlash {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start("vanLaar/Ideal/Chemical", kCompounds)); }
    void TearDown() override { hosttest::Terminate(); }

    long Flash(long kind, double T, const double* S = nullptr) { return ThreeSlotFlash::Flash(kind, kP, T, kFeed, S); }

    // The result holds the vapour, an aqueous liquid and a water-poor one, at
    // one ln f of each compound.
    void ExpectThreePhases(const char* what, double T)
    {
        const long n = static_cast<long>(kFeed.size());
        std::vector<std::vector<double>> lnF, x;
        for (size_t k = 0; k < phases_.size(); ++k) {
            ASSERT_GT(fractions_[k], 0.01) << what << " at " << T << " K: phase " << k;
            long code = -1;
            x.push_back(hosttest::Array(pkg_, phases_[k], kComposition, n, &code));
            ASSERT_EQ(code, 0) << Message();
            lnF.push_back(hosttest::Array(pkg_, phases_[k], kLnFugacity, n, &code));
            ASSERT_EQ(code, 0) << Message();
        }
        const double aqueous = std::max(x[1][kWater], x[2][kWater]);
        const double organic = std::min(x[1][kWater], x[2][kWater]);
        EXPECT_GT(aqueous, 0.3) << what << " at " << T << " K";
        EXPECT_LT(organic, 0.01) << what << " at " << T << " K";
        for (size_t k = 1; k < lnF.size(); ++k)
            for (size_t i = 0; i < kFeed.size(); ++i)
                EXPECT_NEAR(lnF[k][i], lnF[0][i], 1e-5) << what << " at " << T << " K: ln f of " << kCompounds[i];
    }
};

TEST_P(VapourBesideLiquidSplit, PTAnswersThreePhasesAndPSAtItsEntropyComesBack)
{
    const double T = GetParam();
    ASSERT_EQ(Flash(kPT, T), 0) << T << " K: " << Message();
    ASSERT_NO_FATAL_FAILURE(ExpectThreePhases("PT", T));
    const double S = BulkEntropy();

    // Started 5 K above, where the PS flash had found the blend's entropy.
    ASSERT_EQ(Flash(kPS, T + 5.0, &S), 0) << T << " K: " << Message();
    // Within what the flash's entropy tolerance leaves of the temperature.
    EXPECT_NEAR(PhaseTemperature(phases_[0]), T, 0.01) << "PS at the entropy of the PT result at " << T << " K";
    ASSERT_NO_FATAL_FAILURE(ExpectThreePhases("PS", T));
}

// Where the PT flash answered the vapour and the blend (441, 445 to 448 K) or
// failed (450.5 to 455 K, and 446 and 456 K on the way to the mend), and where
// the PS flash came back at another temperature (449.0706362 K at
// 446.7050117 K).
INSTANTIATE_TEST_SUITE_P(CarbonMonoxideMethanolWaterToluene, VapourBesideLiquidSplit,
                         ::testing::Values(441.0, 445.0, 446.0, 446.7050117, 447.0, 448.0, 449.0706362, 450.5,
                                           452.5, 453.5, 455.0, 456.0));

}  // namespace vapourbesideliquid
