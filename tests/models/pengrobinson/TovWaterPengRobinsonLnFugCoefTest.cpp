// ln phi, ln f and the residual thermal properties of the water family.
#include "models/pengrobinson/TovWaterPengRobinsonLnFugCoef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WaterPengRobinsonTestSupport.h"
#include "models/pengrobinson/TovWaterPengRobinsonLnFug.h"
#include "models/pengrobinson/TovWaterPengRobinsonThermal.h"

namespace {

using Th = TovWaterPengRobinsonThermal;
using wprtest::Package;

TEST(TovWaterPengRobinsonFugacity, PureMethaneGivesTheStandardPengRobinsonValues)
{
    Package p;
    p.Add(prtest::kMethane);
    p.SetState(200.0, 2000.0, {1.0}, 0);
    EXPECT_NEAR(p.lnphi->CalculateVector()[0], -0.1497155, 5e-7);
    EXPECT_NEAR(p.Thermal(Th::kEnthalpy), -730.769, 5e-3);
    EXPECT_NEAR(p.Thermal(Th::kEntropy), -2.409054, 5e-6);
}

TEST(TovWaterPengRobinsonFugacity, AnalyticDerivativesMatchCentralDifferences)
{
    Package p;
    p.Add(prtest::kMethane);
    p.Add(prtest::kEthane);
    p.Add(prtest::kWater);
    const std::vector<double> x = {0.85, 0.1, 0.05};
    const double T = 300.0, P = 5000.0;
    p.SetState(T, P, x, 0);
    const int n = 3;
    std::vector<double> dT(n), dP(n), value(n);
    p.lnphi->CalculateFugacityDerivatives(P, T, x.data(), 0, 0, dP.data(), dT.data(), nullptr, value.data(),
                                          nullptr, nullptr, nullptr, nullptr, nullptr);
    // The derivatives use the matrix k_ij and the alpha slopes: a vapour
    // without salt, methanol or glycols (whose slopes are fitted forms),
    // where ln phi of the class is the same function.
    const auto lnphi = [&](double t, double pr) {
        p.SetState(t, pr, x, 0);
        const double* v = p.lnphi->CalculateVector();
        return std::vector<double>(v, v + n);
    };
    const double hT = 1e-3, hP = 1e-2;
    const auto tp = lnphi(T + hT, P), tm = lnphi(T - hT, P), pp = lnphi(T, P + hP), pm = lnphi(T, P - hP);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(dT[i], (tp[i] - tm[i]) / (2.0 * hT), 1e-6 * std::fabs(dT[i]) + 1e-12) << i;
        EXPECT_NEAR(dP[i], (pp[i] - pm[i]) / (2.0 * hP), 1e-6 * std::fabs(dP[i]) + 1e-12) << i;
    }
    // dZ/dT asked without the ln phi slopes is the slope of Z all the same.
    const auto zAt = [&](double t, double* dZdT) {
        double z = 0.0;
        p.lnphi->CalculateFugacityDerivatives(P, t, x.data(), 0, 0, nullptr, nullptr, nullptr, value.data(), nullptr,
                                              &z, dZdT, nullptr, nullptr);
        return z;
    };
    double dZdT = 0.0;
    zAt(T, &dZdT);
    const double zSlope = (zAt(T + hT, nullptr) - zAt(T - hT, nullptr)) / (2.0 * hT);
    EXPECT_NEAR(dZdT, zSlope, 1e-6 * std::fabs(zSlope));
}

TEST(TovWaterPengRobinsonFugacity, AbsentCompoundHasTheLnOfTheSmallestFraction)
{
    Package p;
    auto* lnf = p.AddProperty<TovWaterPengRobinsonLnFug>("TovWaterPengRobinsonLnFug");
    p.Add(prtest::kMethane);
    p.Add(prtest::kWater);
    p.SetState(300.0, 1000.0, {1.0, 0.0}, 0);
    const double lnphiWater = p.lnphi->CalculateVector()[1];
    EXPECT_DOUBLE_EQ(lnf->CalculateVector()[1], std::log(1000.0) - 87.49823353 + lnphiWater);
}

class WaterGlycolCorrection : public ::testing::Test {
protected:
    void SetUp() override
    {
        water = p.Add(prtest::kWater);
        teg = p.Add(wprtest::kTEG);
        methane = p.Add(prtest::kMethane);
    }
    // H and Cp without the correction, from the same root.
    void Plain(double& H, double& Cp)
    {
        p.thermal->CalculateScalar();
        H = p.thermal->GetExtraResult(Th::kEnthalpy);
        Cp = p.thermal->GetExtraResult(Th::kCp);
        const int g = p.thermal->FindWaterGlycolPair();
        if (g < 0) return;
        const double xg = p.package.GetComposition()[teg];
        H -= p.thermal->GlycolExcessEnthalpy(g, xg, T);
        Cp -= p.thermal->GlycolExcessCp(g, xg, T);
    }
    Package p;
    int water = 0, teg = 0, methane = 0;
    const double T = 320.0, P = 1000.0;
};

TEST_F(WaterGlycolCorrection, AddedToALiquidWhoseWaterAndGlycolMakeUp99Percent)
{
    p.SetState(T, P, {0.695, 0.3, 0.005}, 1);
    ASSERT_EQ(p.thermal->FindWaterGlycolPair(), Th::kTEG);
    const double F = p.thermal->GlycolExcessEnthalpy(Th::kTEG, 0.3, T);
    EXPECT_NE(F, 0.0);
    const double withCorrection = p.Thermal(Th::kEnthalpy);
    double H, Cp;
    Plain(H, Cp);
    EXPECT_NEAR(withCorrection - H, F, 1e-9);

    p.SetState(T, P, {0.68, 0.3, 0.02}, 1);
    EXPECT_EQ(p.thermal->FindWaterGlycolPair(), -1);
    // A vapour root of the corrected composition gets none either.
    p.SetState(T, P, {0.695, 0.3, 0.005}, 0);
    const double vapourH = p.Thermal(Th::kEnthalpy);
    p.package.SetPhaseType(1);
    p.package.SetPhaseType(0);
    EXPECT_DOUBLE_EQ(p.Thermal(Th::kEnthalpy), vapourH);
}

TEST_F(WaterGlycolCorrection, UnchangedStateReturnsAtOnceAndKeepsTheResults)
{
    p.SetState(T, P, {0.695, 0.3, 0.005}, 1);
    p.thermal->CalculateScalar();
    const double H = p.thermal->GetExtraResult(Th::kEnthalpy);
    const double S = p.thermal->GetExtraResult(Th::kEntropy);
    EXPECT_EQ(p.thermal->CalculateScalar(), -12321.0);
    EXPECT_EQ(p.thermal->GetExtraResult(Th::kEnthalpy), H);
    EXPECT_EQ(p.thermal->GetExtraResult(Th::kEntropy), S);
}

TEST(TovWaterPengRobinsonThermal, TEGIsChosenBeforeDEG)
{
    Package p;
    p.Add(prtest::kWater);
    p.Add(wprtest::kDEG);
    p.Add(wprtest::kTEG);
    p.SetState(320.0, 1000.0, {0.7, 0.0, 0.3}, 1);
    EXPECT_EQ(p.thermal->FindWaterGlycolPair(), Th::kTEG);
    p.SetState(320.0, 1000.0, {0.7, 0.3, 0.0}, 1);
    EXPECT_EQ(p.thermal->FindWaterGlycolPair(), Th::kDEG);
}

// The departure functions take the T slopes of the pair rules the root
// solved with: an aqueous liquid's water-CO2 k_ij moves with T, and a Cp
// of the matrix's constant k_ij would miss that slope.
TEST(TovWaterPengRobinsonThermal, CpIsTheSlopeOfHWhereThePairRulesMoveWithT)
{
    Package p;
    p.Add(prtest::kWater);
    p.Add(prtest::kCO2);
    const double T = 330.0, P = 5000.0, h = 1e-3;
    const auto H = [&](double t) {
        p.SetState(t, P, {0.98, 0.02}, 1);
        p.thermal->CalculateScalar();
        return p.thermal->GetExtraResult(Th::kEnthalpy);
    };
    const double slope = (H(T + h) - H(T - h)) / (2.0 * h);
    p.SetState(T, P, {0.98, 0.02}, 1);
    p.thermal->CalculateScalar();
    EXPECT_NEAR(p.thermal->GetExtraResult(Th::kCp), slope, 1e-6 * std::fabs(slope));
}

}  // namespace
