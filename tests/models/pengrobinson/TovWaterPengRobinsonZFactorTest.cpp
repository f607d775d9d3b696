#include "models/pengrobinson/TovWaterPengRobinsonZFactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "WaterPengRobinsonTestSupport.h"
#include "models/pengrobinson/EstimateWaterPengRobinsonKij.h"

namespace {

using WaterZ = TovWaterPengRobinsonZFactor;
using wprtest::Package;

TEST(TovWaterPengRobinsonZFactor, DefaultsFillOnlyUndefinedPairs)
{
    Package p;
    const int methane = p.Add(prtest::kMethane);
    const int water = p.Add(prtest::kWater);
    p.matrix->SetParameter(methane, water, 0, 0.5, "User");
    p.matrix->SetParameter(water, methane, 0, 0.5, "User");
    const int ethane = p.Add(prtest::kEthane);
    EXPECT_DOUBLE_EQ(p.matrix->GetValue(0, methane, water), 0.5);
    EXPECT_EQ(p.matrix->GetParameterSource(methane, water), "User");

    std::string method;
    double k0, k1, k2;
    const prtest::Compound& w = prtest::kWater;
    const prtest::Compound& e = prtest::kEthane;
    EstimateWaterPengRobinsonKij(w.family, e.family, w.cas, e.cas, method, k0, k1, k2, w.density, e.density, w.tb,
                                 e.tb, w.mw, e.mw, w.vc, e.vc, w.omega, e.omega, w.Tc, e.Tc);
    for (auto [i, j] : {std::pair{water, ethane}, std::pair{ethane, water}}) {
        EXPECT_DOUBLE_EQ(p.matrix->GetValue(0, i, j), k0);
        EXPECT_DOUBLE_EQ(p.matrix->GetValue(1, i, j), k1);
        EXPECT_DOUBLE_EQ(p.matrix->GetValue(2, i, j), k2);
        EXPECT_EQ(p.matrix->GetParameterSource(i, j), method);
    }
    for (int i : {methane, water, ethane}) {
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(p.matrix->GetValue(k, i, i), 0.0);
        EXPECT_EQ(p.matrix->GetParameterSource(i, i), "Main Diagonal");
    }
}

TEST(TovWaterPengRobinsonZFactor, PairRules)
{
    Package p;
    const int water = p.Add(prtest::kWater);
    const int co2 = p.Add(prtest::kCO2);
    const int glycerol = p.Add(wprtest::kGlycerol);
    const int n2 = p.Add(prtest::kNitrogen);
    const int salt = p.Add(wprtest::kSalt);
    const int h2s = p.Add(wprtest::kH2S);
    p.SetState(300.0, 1000.0, {0.5, 0.1, 0.1, 0.1, 0.1, 0.1}, 1);
    // Carbon dioxide with glycerol: the matrix value of the defaults.
    EXPECT_NEAR(p.z->FixedKij(co2, glycerol), 0.645002 - 109.494 / 300.0, 1e-15);
    EXPECT_NEAR(p.z->PhaseDependentKij(glycerol, co2, 0.0), 0.280022, 1e-6);
    EXPECT_DOUBLE_EQ(p.z->PhaseDependentKij(water, glycerol, 0.5), -0.093648 - 29.165 / 300.0);

    // Polar mole fraction 0.5: the water pairs take the mean of kAQ and kNA.
    const double kNA = p.z->PhaseDependentKij(water, co2, 0.0);
    const double kAQ = p.z->PhaseDependentKij(water, co2, 1.0);
    EXPECT_DOUBLE_EQ(kNA, 0.1946);
    EXPECT_NE(kAQ, kNA);
    EXPECT_NEAR(p.z->PhaseDependentKij(co2, water, 0.5), 0.5 * (kAQ + kNA), 1e-13);
    EXPECT_DOUBLE_EQ(p.z->PolarMoleFraction(), 0.5);
    EXPECT_DOUBLE_EQ(p.z->FixedKij(co2, water), 0.1901);

    // Molality above 5 is used as 5: x_salt / x_water = 0.1 / 0.5 is 11 mol/kg.
    const double T = 300.0;
    EXPECT_NEAR(p.z->PhaseDependentKij(salt, n2, 1.0), 5.0 * (0.6834 - 182.55 / T) + 1.3182 - 229.68 / T, 1e-14);
    EXPECT_DOUBLE_EQ(p.z->PhaseDependentKij(water, salt, 1.0), -0.22);

    // Below the ice point the aqueous forms use the reduced temperature of 273.15 K.
    p.package.SetTemperature(250.0);
    EXPECT_NEAR(p.z->PhaseDependentKij(water, h2s, 1.0), 0.23426 * 273.15 / 373.2 - 0.20441, 1e-15);

    // Diagonal: mode 1 gives 0, mode 0 the matrix value.
    p.matrix->SetParameter(co2, co2, 0, 0.05, "User");
    EXPECT_DOUBLE_EQ(p.z->PhaseDependentKij(co2, co2, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(p.z->FixedKij(co2, co2), 0.05);
}

// smix of compound j for a given k_jk of every partner, from the published vectors.
double SmixFor(Package& p, int j, double kjk)
{
    const double* x = p.package.GetComposition();
    const double* s = p.z->NamedData(WaterZ::kSqrtAlpha);
    const double* c = p.z->SqrtAcValues();
    double sum = 0.0;
    for (int k = 0; k < p.package.GetCompoundCount(); ++k) sum += (1.0 - (k == j ? 0.0 : kjk)) * x[k] * c[k] * s[k];
    return sum;
}

TEST(TovWaterPengRobinsonZFactor, VapourRootsTakeTheNonAqueousValueAndLightWaterRichRootsTheFixedSet)
{
    Package p;
    const int water = p.Add(prtest::kWater);
    const int co2 = p.Add(prtest::kCO2);
    // Vapour root of an equimolar phase: kNA only.
    p.SetState(400.0, 100.0, {0.5, 0.5}, 0);
    p.z->CalculateScalar();
    EXPECT_NEAR(p.z->NamedData(WaterZ::kSMix)[co2], SmixFor(p, co2, 0.1946), 1e-12);
    // Water-rich and lighter than 300 kg/m3: solved again with the fixed set
    // (0.1901, not the 0.1946 of the vapour root).
    p.SetState(500.0, 100.0, {0.9, 0.1}, 0);
    const double z = p.z->CalculateScalar();
    EXPECT_NEAR(p.z->NamedData(WaterZ::kSMix)[co2], SmixFor(p, co2, 0.1901), 1e-12);
    EXPECT_GT(z, 0.9);
    EXPECT_EQ(water, 0);
}

TEST(TovWaterPengRobinsonZFactor, MixtureParametersAreThoseOfTheSetTheRootTakes)
{
    Package p;
    p.Add(prtest::kWater);
    const int co2 = p.Add(prtest::kCO2);
    // The light water-rich vapour of above: its root is the fixed set's.
    p.SetState(500.0, 100.0, {0.9, 0.1}, 0);
    p.z->CalculateMixtureParameters();
    EXPECT_NEAR(p.z->NamedData(WaterZ::kSMix)[co2], SmixFor(p, co2, 0.1901), 1e-12);
}

// A supercritical phase has one root, yet its water pairs follow the phase
// type (polar fraction 0.6): no Z serves both types.
TEST(TovWaterPengRobinsonZFactor, OneRootStillDependsOnThePhaseType)
{
    Package p;
    p.Add(prtest::kWater);
    p.Add(wprtest::kMethanol);
    p.Add(prtest::kCO2);
    double z[2];
    for (int type : {0, 1}) {
        p.SetState(700.0, 5000.0, {0.4, 0.2, 0.4}, type);
        z[type] = p.z->CalculateScalar();
        EXPECT_EQ(p.z->RootRecord().rootCount, 1);
        EXPECT_FALSE(p.z->ResultIndependentOfPhaseType());
    }
    EXPECT_NE(z[0], z[1]);
}

TEST(TovWaterPengRobinsonZFactor, PureMethaneIsTheStandardPengRobinsonRoot)
{
    Package p;
    p.Add(prtest::kMethane);
    p.SetState(200.0, 2000.0, {1.0}, 0);
    EXPECT_NEAR(p.z->CalculateScalar(), 0.8446457, 5e-7);
}

}  // namespace
