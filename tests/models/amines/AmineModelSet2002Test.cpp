// The amine model set of 2002 on a Peng-Robinson package: the reactor's
// chemistry from the 41 texts, the reacted and unreacted liquid, the
// electrolyte standard state and the enthalpy with heats of absorption.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "models/amines/AmineSolventTestSupport.h"
#include "models/amines/ExtendedReactorSupport.h"
#include "models/amines/KYRAminesLnFugCoef2002.h"
#include "models/amines/KYRElectrolyteLnStdStateFug.h"
#include "models/amines/TovExtendedReactor.h"
#include "models/water/WaterAuxiliary.h"

namespace {

using aminetest::AmineSystem;

class AmineSet2002Test : public ::testing::Test {
protected:
    AmineSet2002Test() : s({"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Diisopropanolamine", "Methane"}) {}
    void SetUp() override
    {
        ASSERT_TRUE(s.ok);
        lnPhi = s.Get("KYRAminesLnFugCoef2002");
        reactor = static_cast<TovExtendedReactor*>(s.Get("TovExtendedReactor"));
        standardState = static_cast<KYRElectrolyteLnStdStateFug*>(s.Get("KYRElectrolyteLnStdStateFug"));
        ASSERT_NE(lnPhi, nullptr);
        ASSERT_NE(reactor, nullptr);
        ASSERT_NE(standardState, nullptr);
    }
    std::vector<double> Vector(TOVProperty* p) { return {p->CalculateVector(), p->CalculateVector() + 5}; }

    AmineSystem s;
    TOVProperty* lnPhi = nullptr;
    TovExtendedReactor* reactor = nullptr;
    KYRElectrolyteLnStdStateFug* standardState = nullptr;
};

TEST_F(AmineSet2002Test, BindingSendsTheWholeChemistry)
{
    EXPECT_EQ(KYRAminesLnFugCoef2002::CommandCount(), 41);
    EXPECT_EQ(reactor->PushedComponents().size(), 13u);
    EXPECT_EQ(reactor->PushedReactions().size(), 12u);
    EXPECT_EQ(reactor->PushedPairValues().size(), 13u);
    EXPECT_EQ(reactor->SolventName(), "7732-18-5");
    EXPECT_EQ(reactor->UnsymmetricNames(), (std::vector<std::string>{"124-38-9", "7783-06-4"}));
    EXPECT_EQ(reactor->PushedComponents()[10].charge, -2.0);
    EXPECT_EQ(reactor->PushedReactions()[8].C, 5.92257e-001);
    EXPECT_EQ(reactor->PushedPairValues()[12].values[3], -4.72922e+004);
}

TEST_F(AmineSet2002Test, SolvedDipaLiquidSatisfiesEveryLnK)
{
    const std::vector<double> x = {0.9, 0.01, 0.005, 0.08, 0.005};
    s.State(313.15, 200.0, x);
    const std::vector<double> v = Vector(lnPhi);
    // Water, CO2, H2S, DIPA reactions and the DIPA ones: no MEA, DEA or MDEA.
    EXPECT_EQ(reactor->ActiveReactionCount(), 6);
    const std::vector<double> z(reactor->TrueFractions(), reactor->TrueFractions() + reactor->SpeciesCount());
    const std::vector<double> lnGamma(reactor->SpeciesLnGamma(), reactor->SpeciesLnGamma() + 5);
    const std::vector<double> lnF0 = Vector(standardState);
    const double lnP = std::log(200.0);
    reactortest::ExpectEquilibrium(*reactor, z.data());
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(std::isfinite(v[i])) << i;
        EXPECT_NEAR(v[i], std::log(z[i] / x[i]) + lnGamma[i] + lnF0[i] - lnP, 1e-9) << i;
    }
    // The reactions keep the liquid neutral.
    double charge = 0.0;
    for (size_t k = 0; k < reactor->PushedComponents().size(); ++k)
        charge += reactor->PushedComponents()[k].charge * z[5 + k];
    EXPECT_NEAR(charge, 0.0, 1e-14);
    EXPECT_GT(z[0], 0.8);
}

// The chemistry's MDEA pair values (B of -41668.9 and +6139.89 K against MDEA
// and water) give tau up to e^19.6: ln gamma reaches the +-38 bound and the
// equilibrium is not met. The reactor must say so, and its last step must
// still leave every true amount at or above zero.
TEST(AmineSet2002Mdea, AnUnsettledLiquidReportsFailureWithNoNegativeAmount)
{
    AmineSystem s({"Water", "Methyldiethanolamine", "Carbon Dioxide", "Hydrogen Sulfide", "Methane"});
    ASSERT_TRUE(s.ok);
    TOVProperty* lnPhi = s.Get("KYRAminesLnFugCoef2002");
    auto* reactor = static_cast<TovExtendedReactor*>(s.Get("TovExtendedReactor"));
    ASSERT_NE(lnPhi, nullptr);
    ASSERT_NE(reactor, nullptr);
    s.State(313.15, 200.0, {0.85, 0.10, 0.03, 0.01, 0.01});
    lnPhi->CalculateVector();
    EXPECT_EQ(reactor->CalculateScalar(), 0.0);
    for (int k = 0; k < reactor->SpeciesCount(); ++k) EXPECT_GE(reactor->TrueFractions()[k], 0.0) << k;
}

TEST_F(AmineSet2002Test, VapourIsPengRobinson)
{
    s.State(313.15, 200.0, {0.1, 0.3, 0.2, 0.0, 0.4}, 0);
    EXPECT_EQ(Vector(lnPhi), Vector(s.Get("TovStdPengRobinsonLnFugCoef")));
    EXPECT_EQ(s.Get("KYRAminesEnthalpy2002")->CalculateScalar(), s.Get("TovStdPengRobinsonEnthalpy")->CalculateScalar());
}

TEST_F(AmineSet2002Test, LiquidsOutsideTheReactedRangeUseTheUnreactedForm)
{
    const std::vector<std::vector<double>> cases = {
        {0.1, 0.05, 0.05, 0.4, 0.4},            // x_w at the lower bound
        {0.99, 0.004, 0.001, 0.005, 0.0},       // x_w at the upper bound
        {0.9, 1e-6, 1e-6, 0.099998, 0.0},       // both acid gases at 1e-6
        {0.9, 0.05, 0.0489, 0.001, 0.0001},     // the amine at 0.001
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x[0] + x[3]);
        s.State(330.0, 300.0, x);
        const std::vector<double> v = Vector(lnPhi);
        const std::vector<double> lnGamma(reactor->GetVector(1), reactor->GetVector(1) + 5);
        const std::vector<double> lnF0 = Vector(standardState);
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(v[i], lnF0[i] + lnGamma[i] - std::log(300.0), 1e-12) << i;
    }
}

TEST_F(AmineSet2002Test, StandardStateFugacities)
{
    const double T = 320.0, P = 500.0;
    s.State(T, P, {0.9, 0.02, 0.01, 0.06, 0.01});
    const std::vector<double> lnF0 = Vector(standardState);
    const double Pw = WaterVapourPressure(T);
    const double poynting = 0.052 * (P - Pw) / (kGasConstant * T);
    // Methane's Henry constant carries a small ln T term.
    EXPECT_NEAR(lnF0[4], 43.2 - 4990.0 / T + 0.00998 * std::log(T) - 0.0379 * T + poynting, 1e-12);
    EXPECT_NEAR(lnF0[1],
                163.8048447 - 8477.711 / T - 21.95743 * std::log(T) + 0.005781 * T + 0.035514286 * (P - Pw) / (kGasConstant * T),
                1e-12);
    // Without the saturation correction water is at its vapour pressure.
    const double lnPsat = s.Get("TovLnAntoine5VapourPressure")->CalculateVector()[0];
    EXPECT_EQ(lnF0[0], lnPsat);
    EXPECT_FALSE(standardState->SaturationCorrectionOn());
}

TEST_F(AmineSet2002Test, PoyCommandSwitchesTheSaturationCorrection)
{
    auto send = [&](const char* text) {
        return standardState->CustomCommand("KyrThermo", "KYRElectrolyteLnStdStateFug", text);
    };
    EXPECT_EQ(send("POY YES END"), 1);
    EXPECT_TRUE(standardState->SaturationCorrectionOn());
    EXPECT_EQ(send("POY NO"), 1);
    EXPECT_FALSE(standardState->SaturationCorrectionOn());
    EXPECT_EQ(send("POY NO { later } POY ON"), 1);
    EXPECT_TRUE(standardState->SaturationCorrectionOn());
    EXPECT_EQ(send("poy no"), 1);
    EXPECT_TRUE(standardState->SaturationCorrectionOn());
    EXPECT_EQ(standardState->CustomCommand("KYRTHERMO", "TovExtendedReactor", "POY NO"), 0);
    EXPECT_TRUE(standardState->SaturationCorrectionOn());

    // The correction runs pure water at its vapour pressure and restores the state.
    const std::vector<double> x = {0.9, 0.02, 0.01, 0.06, 0.01};
    s.State(320.0, 500.0, x);
    const double lnPsat = s.Get("TovLnAntoine5VapourPressure")->CalculateVector()[0];
    const double corrected = Vector(standardState)[0];
    EXPECT_NE(corrected, lnPsat);
    EXPECT_NEAR(corrected, lnPsat, 0.05);
    EXPECT_EQ(s.package.GetPressure(), 500.0);
    EXPECT_EQ(s.package.GetPhaseType(), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.package.GetComposition()[i], x[i]);
}

// The heats weighted by the amine shares, and only where the DIPA ln phi
// takes CO2 from its data: without DIPA, MEA's heat would give the liquid
// label of a root another H than its vapour label.
TEST(AmineEnthalpy2002, HeatsOfAbsorptionByAmineShare)
{
    AmineSystem s({"Water", "Carbon Dioxide", "Monoethanolamine", "Diisopropanolamine"});
    ASSERT_TRUE(s.ok);
    TOVProperty* H = s.Get("KYRAminesEnthalpy2002");
    TOVProperty* pr = s.Get("TovStdPengRobinsonEnthalpy");
    struct HeatCase {
        std::vector<double> x;
        double heat;
    };
    const HeatCase cases[] = {
        {{0.89, 0.01, 0.05, 0.05}, 0.01 * (117207.6103 + 61000.0) / 2.0},
        {{0.89, 0.01, 0.10, 0.0}, 0.0},  // MEA alone
        {{0.99, 0.01, 0.0, 0.0}, 0.0},   // no amine
    };
    for (const HeatCase& c : cases) {
        SCOPED_TRACE(c.x[2]);
        s.State(313.15, 200.0, c.x);
        EXPECT_NEAR(pr->CalculateScalar() - H->CalculateScalar(), c.heat, 1e-6);
    }
}

TEST(AmineLnFugCoef2002, SulfolaneModeUsesTheSolventCorrelation)
{
    AmineSystem s({"Water", "Carbon Dioxide", "Diisopropanolamine", "Sulfolane"});
    ASSERT_TRUE(s.ok);
    TOVProperty* lnPhi = s.Get("KYRAminesLnFugCoef2002");
    auto* reactor = static_cast<TovExtendedReactor*>(s.Get("TovExtendedReactor"));
    s.State(313.15, 200.0, {0.6, 0.02, 0.18, 0.2});
    const double v = lnPhi->CalculateVector()[1];
    const double z = reactor->TrueFractions()[1];
    ASSERT_GT(z, 0.0);
    EXPECT_NEAR(v, std::log(143208.0 * std::pow(z, 0.5471)) + reactor->SpeciesLnGamma()[1] - std::log(200.0), 1e-9);
}

}  // namespace
