// Sour-water and Urea5 speciation: the solved species against their own
// equilibrium constants and balances, the sign-driven pH steps and the ends
// of the search that are not a converged solution.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/sour/SourSpeciationState.h"

namespace {

struct Feed {
    double T, xW, xNH3, xCO2, xH2S;
};

struct SourResult {
    SourSpeciationState state;
    double lnKNH3 = 0, lnKCO2 = 0, lnKH2S = 0, lnKW = 0, lnKSO2 = 0;
    bool converged = false;
};

SourResult Solve(const Feed& f, double P = 200.0, double xSO2 = 0.0, double xAcid = 0.0, double xNaOH = 0.0)
{
    SourResult r;
    r.converged = SolveSourWaterSpeciation(f.T, P, f.xW, f.xNH3, f.xCO2, f.xH2S, xSO2, r.lnKNH3, r.lnKCO2,
                                           r.lnKH2S, r.lnKW, r.lnKSO2, xNaOH, xAcid, 0.0, 0.0, 0.0, r.state);
    return r;
}

double Relative(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

class SolvedSourWater : public ::testing::TestWithParam<Feed> {};

TEST_P(SolvedSourWater, SpeciesMeetTheirConstantsBalancesAndCharge)
{
    const SourResult r = Solve(GetParam());
    const SourSpeciationState& s = r.state;
    ASSERT_TRUE(r.converged);
    const double H = s.H;
    EXPECT_LT(Relative(s.CO3, s.KHCO3 * s.HCO3 / H), 1e-8);
    EXPECT_LT(Relative(s.NH2COO, s.Kcarb * s.NH3free * s.HCO3), 1e-8);
    EXPECT_LT(Relative(s.NH4, s.KNH4 * H * s.NH3free), 1e-8);
    EXPECT_LT(Relative(s.HS * H, s.KH2S * s.H2Sfree), 1e-8);
    EXPECT_LT(Relative(s.S * H, s.KHS * s.HS), 1e-8);
    EXPECT_LT(Relative(s.CO2free * s.KCO2eff, s.HCO3 * H), 1e-8);
    EXPECT_LT(Relative(s.NH3free + s.NH4 + s.NH2COO, s.mNH3), 1e-8);
    EXPECT_LT(Relative(s.CO2free + s.HCO3 + s.CO3 + s.NH2COO, s.mCO2), 1e-8);
    EXPECT_LT(Relative(s.H2Sfree + s.HS + s.S, s.mH2S), 1e-8);
    const double cations = s.NH4 + H, anions = s.HCO3 + 2 * s.CO3 + s.NH2COO + s.HS + 2 * s.S + s.OHnet + s.HSO3 + 2 * s.SO3;
    EXPECT_LT(std::fabs(s.ChargeResidual()), 1e-8 * cations);
    EXPECT_LT(Relative(anions, cations), 1e-8);
    for (double v : {r.lnKNH3, r.lnKCO2, r.lnKH2S, r.lnKW, r.lnKSO2}) EXPECT_TRUE(std::isfinite(v));
}

INSTANTIATE_TEST_SUITE_P(Feeds, SolvedSourWater,
                         ::testing::Values(Feed{350.0, 0.95, 0.03, 0.01, 0.01}, Feed{300.0, 0.98, 0.01, 0.005, 0.005},
                                           Feed{380.0, 0.90, 0.02, 0.05, 0.03}, Feed{330.0, 0.99, 0.01, 0.0, 0.0}));

TEST(SourWaterSpeciation, PresenceFlagsFollowTheInputsWhileTheFloorStillMakesSpecies)
{
    const SourResult r = Solve({350.0, 0.95, 0.03, 0.01, 0.01});
    EXPECT_TRUE(r.state.hasNH3 && r.state.hasCO2 && r.state.hasH2S);
    EXPECT_FALSE(r.state.hasSO2 || r.state.hasNaOH || r.state.hasAcid);
    // SO2 enters at the 1e-12 floor even though it is absent.
    EXPECT_NEAR(r.state.mSO2, 1000.0 * 1e-12 / (18.015 * 0.95), 1e-22);
    EXPECT_GT(r.state.HSO3 + r.state.SO2free, 0.0);
    EXPECT_TRUE(std::isfinite(r.lnKSO2));
}

TEST(SourWaterSpeciation, WaterTermFallsBackToTheVapourPressureWithoutFreeWater)
{
    // So much ammonia that the free water comes out negative.
    const SourResult r = Solve({320.0, 0.4, 0.6, 0.0, 0.0});
    const double Ppsia = 200.0 / 101.325 * 14.696;
    EXPECT_NEAR(r.lnKW, std::log(r.state.Pw / Ppsia), 1e-12);
}

TEST(SourWaterSpeciation, AcidsAndBasesWithoutVolatilesSetTheScaleAndConverge)
{
    // Only the 1e-12 floor of each volatile: the balance is scaled by the
    // acid or base that is there, not by the floor.
    struct Case {
        const char* what;
        double xSO2, xAcid, xNaOH;
        double pHLow, pHHigh;
    };
    const Case cases[] = {
        {"SO2 alone", 0.01, 0.0, 0.0, 0.5, 2.5},
        {"strong acid alone", 0.0, 0.02, 0.0, 0.0, 1.0},
        {"sodium hydroxide alone", 0.0, 0.0, 0.02, 13.0, 15.0},
        {"water alone", 0.0, 0.0, 0.0, 6.0, 8.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SourResult r = Solve({300.0, 0.98, 0.0, 0.0, 0.0}, 200.0, c.xSO2, c.xAcid, c.xNaOH);
        const SourSpeciationState& s = r.state;
        EXPECT_TRUE(r.converged);
        EXPECT_GT(s.pH, c.pHLow);
        EXPECT_LT(s.pH, c.pHHigh);
        const double cations = s.NH4 + s.H + s.mNaOH;
        EXPECT_LT(std::fabs(s.ChargeResidual()), 1e-11 * cations);
        if (c.xSO2 > 0.0) {
            EXPECT_NEAR(s.SO2free + s.HSO3 + s.SO3, s.mSO2, 1e-10 * s.mSO2);
        }
        for (double v : {r.lnKNH3, r.lnKCO2, r.lnKH2S, r.lnKW, r.lnKSO2}) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(SourWaterSpeciation, ASearchThatCannotMeetItsToleranceReturnsFalse)
{
    // A fraction that is not a number leaves no pH to find: the search runs
    // out of steps and says so.
    const SourResult r = Solve({300.0, 0.98, std::nan(""), 0.0, 0.0});
    EXPECT_FALSE(r.converged);
}

// Magnitudes of the successive pH steps from pH 7.
std::vector<double> StepSizes(double mNH3, double mCO2, double mH2S, int count)
{
    SourSpeciationState s;
    s.mNH3 = mNH3;
    s.mCO2 = mCO2;
    s.mH2S = mH2S;
    s.pH = 7.0;
    s.ResetIteration();
    s.TR = 1.8 * 330.0;
    s.ComputeEquilibriumConstants();
    s.ionicStrength = s.mNH3;
    std::vector<double> steps;
    for (int k = 0; k < count; ++k) {
        s.SolveAtPH();
        s.StepPH();
        steps.push_back(std::fabs(s.lastStep));
    }
    return steps;
}

TEST(SourWaterPHSteps, HalveAtEachSignChangeOfTheResidual)
{
    // Ammonia-rich: negative residual at pH 7, so the first step is a whole unit.
    const std::vector<double> steps = StepSizes(1.0, 0.1, 0.0, 8);
    std::vector<double> distinct;
    for (double s : steps)
        if (distinct.empty() || s != distinct.back()) distinct.push_back(s);
    ASSERT_GE(distinct.size(), 3u);
    EXPECT_DOUBLE_EQ(distinct[0], 1.0);
    EXPECT_DOUBLE_EQ(distinct[1], 0.5);
    EXPECT_DOUBLE_EQ(distinct[2], 0.25);
    // Acid-rich: positive at once, the first step is already halved.
    EXPECT_DOUBLE_EQ(StepSizes(0.0, 0.5, 0.5, 1)[0], 0.5);
}

TEST(SourWaterCarbon, ATraceOfCarbonSplitsBetweenBicarbonateAndFreeCO2)
{
    SourSpeciationState s;
    s.mCO2 = 1e-17;
    s.pH = 7.0;
    s.TR = 1.8 * 300.0;
    s.ComputeEquilibriumConstants();
    s.ionicStrength = 0.1;
    s.SolveAtPH();
    EXPECT_DOUBLE_EQ(s.HCO3, 0.5e-17);
    EXPECT_DOUBLE_EQ(s.CO2free, 0.5e-17);
    EXPECT_DOUBLE_EQ(s.CO3, 1e-19);
}

TEST(SourWaterCarbon, VanishingConstantsDivideSafely)
{
    // Zero ionic strength makes the first pass's effective CO2 constant 0;
    // no pass may turn a species infinite or NaN.
    SourSpeciationState s;
    s.mNH3 = 0.5;
    s.mCO2 = 0.3;
    s.mH2S = 0.1;
    s.pH = 7.0;
    s.TR = 1.8 * 320.0;
    s.ComputeEquilibriumConstants();
    s.ionicStrength = 0.0;
    s.SolveAtPH();
    for (double v : {s.KCO2eff, s.CO2free, s.HCO3, s.CO3, s.NH4, s.NH2COO, s.HS, s.S, s.OHnet, s.ionicStrength})
        EXPECT_TRUE(std::isfinite(v)) << v;
}

TEST(Urea5, WithoutWaterTheInputsComeBackAndNoIons)
{
    SourSpeciationState s;
    double out[12];
    const int code = SolveUrea5Speciation(out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], out[8],
                                          out[9], out[10], out[11], 400.0, 1e-13, 0.5, 0.3, 0.2, s);
    EXPECT_EQ(code, kSourSpeciationConverged);
    EXPECT_EQ(out[0], 0.5);
    EXPECT_EQ(out[1], 0.3);
    EXPECT_EQ(out[2], 0.2);
    EXPECT_EQ(out[3], 1e-13);
    for (int i = 4; i < 12; ++i) EXPECT_EQ(out[i], 0.0) << i;
}

TEST(Urea5, SpeciesPerMoleOfLiquidConserveNitrogenAndCarbon)
{
    SourSpeciationState s;
    double NH3, CO2, H2S, W, HCO3, CO3, carb, HS, S, NH4, OH, H;
    const double xW = 0.9, xNH3 = 0.06, xCO2 = 0.03, xH2S = 0.01;
    ASSERT_EQ(SolveUrea5Speciation(NH3, CO2, H2S, W, HCO3, CO3, carb, HS, S, NH4, OH, H, 360.0, xW, xNH3, xCO2, xH2S,
                                   s),
              kSourSpeciationConverged);
    EXPECT_NEAR(NH3 + NH4 + carb, xNH3, 1e-10);
    EXPECT_NEAR(CO2 + HCO3 + CO3 + carb, xCO2, 1e-10);
    EXPECT_NEAR(H2S + HS + S, xH2S, 1e-10);
    EXPECT_NEAR(W, 2 * xCO2 + xW - (2 * carb + 3 * CO3 + 3 * HCO3 + OH + CO2), 1e-15);
}

}  // namespace
