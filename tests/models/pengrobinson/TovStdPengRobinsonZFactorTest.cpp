/*
 * Pins the compressibility factor of the standard Peng-Robinson model to reference values and to
 * identities of the equation. Compounds join the support package first, SetState then gives
 * temperature, pressure, composition and sometimes a phase, and the Z object is asked for its
 * scalar, extra results or vectors. Further groups check the default k_ij of new pairs, the reuse
 * of results while a state is unchanged or returns, and creation through the factory registry.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "models/pengrobinson/TovStdPengRobinsonZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyResultCache.h"
#include "PengRobinsonTestSupport.h"

namespace {

using Z = TovStdPengRobinsonZFactor;

class PengRobinsonZFactorTest : public ::testing::Test {
protected:
    prtest::Package pr;
};

TEST_F(PengRobinsonZFactorTest, MethaneVapourReference)
{
    pr.Add(prtest::kMethane);
    EXPECT_NEAR(pr.Row("PengRobinson_ac", 0), 249.5742, 1e-4);
    EXPECT_NEAR(pr.Row("PengRobinson_sqrtac", 0), std::sqrt(pr.Row("PengRobinson_ac", 0)), 1e-12);
    EXPECT_NEAR(pr.Row("PengRobinson_b", 0), 0.02680102, 1e-8);
    // The last argument asks for phase 0. At this state the cubic has one real root, so there is
    // nothing to choose and the object reports 98 instead of the requested phase.
    pr.SetState(200.0, 2000.0, {1.0}, 0);
    EXPECT_NEAR(pr.z->CalculateScalar(), 0.8446457, 1e-7);
    EXPECT_EQ(pr.z->RootRecord().rootCount, 1);
    EXPECT_EQ(pr.z->GetPhaseIndex(), 98);
    // A pure compound: amix = ac alpha, bmix = b.
    const double al = pr.alpha->CalculateVector()[0];
    // The alpha object's vector holds the square root of alpha, hence al * al.
    EXPECT_NEAR(pr.z->GetExtraResult(Z::kAMix), pr.Row("PengRobinson_ac", 0) * al * al, 1e-10);
    EXPECT_NEAR(pr.z->GetExtraResult(Z::kBMix), pr.Row("PengRobinson_b", 0), 1e-15);
    EXPECT_EQ(pr.z->GetExtraResultData(Z::kSqrtAlpha), pr.z->SqrtAlphaVector());
    EXPECT_EQ(pr.z->GetExtraResultData(Z::kSMix), pr.z->SVector());
}

TEST_F(PengRobinsonZFactorTest, ThreeRootsKeepThePackagePhase)
{
    pr.Add(prtest::kHexane);
    pr.SetState(400.0, 500.0, {1.0}, 1);
    const double liquid = pr.z->CalculateScalar();
    EXPECT_EQ(pr.z->RootRecord().rootCount, 3);
    EXPECT_EQ(pr.z->GetPhaseIndex(), 1);
    // Nothing but the phase changes here. The liquid root just calculated must not be returned
    // again: with three roots the phase decides which one is taken, and the vapour root is the
    // larger.
    pr.package.SetPhaseType(0);
    const double vapour = pr.z->CalculateScalar();
    EXPECT_GT(vapour, liquid);
    EXPECT_EQ(pr.z->GetPhaseIndex(), 0);
}

TEST_F(PengRobinsonZFactorTest, CompositionScaleDoesNotMatter)
{
    pr.Add(prtest::kMethane);
    pr.Add(prtest::kEthane);
    pr.SetState(250.0, 3000.0, {0.7, 0.3});
    const double z1 = pr.z->CalculateScalar();
    const double A1 = pr.z->GetExtraResult(Z::kAStar), B1 = pr.z->GetExtraResult(Z::kBStar);
    // The amounts add up to 2, and 1.4 / 2 and 0.6 / 2 are the fractions 0.7 and 0.3 from before,
    // so Z, AStar and BStar must not move.
    pr.package.SetComposition(std::vector<double>{1.4, 0.6}.data());
    EXPECT_NEAR(pr.z->CalculateScalar(), z1, 1e-13);
    EXPECT_NEAR(pr.z->GetExtraResult(Z::kAStar), A1, 1e-13);
    EXPECT_NEAR(pr.z->GetExtraResult(Z::kBStar), B1, 1e-13);
}

TEST_F(PengRobinsonZFactorTest, CachedUntilTheStateMoves)
{
    pr.Add(prtest::kMethane);
    pr.SetState(200.0, 2000.0, {1.0});
    const double z1 = pr.z->CalculateScalar();
    // Unchanged state: the alpha object is not asked again.
    pr.alpha->Invalidate();
    EXPECT_EQ(pr.z->CalculateScalar(), z1);
    // A recalculation would have given alpha a valid stamp again, so the stamp tells a cached
    // answer from a repeated solution with the same Z.
    EXPECT_EQ(pr.alpha->GetStamp(0), TOVProperty::kInvalidStamp);
    // Mixture parameters at a new state, then Z there.
    pr.package.SetPressure(4000.0);
    // Brings the mixture results to the new pressure ahead of Z. It must not mark Z as current, or
    // the CalculateScalar below would hand back the Z of 2000 kPa.
    pr.z->CalculateMixtureParameters();
    const double B = pr.z->GetExtraResult(Z::kBStar);
    EXPECT_NEAR(B, pr.Row("PengRobinson_b", 0) * 4000.0 / (Z::kR * 200.0), 1e-14);
    const double z2 = pr.z->CalculateScalar();
    EXPECT_NE(z2, z1);
    EXPECT_NEAR(pr.z->PressureAtVolume(z2 * Z::kR * 200.0 / 4000.0), 4000.0, 1e-8);
}

TEST_F(PengRobinsonZFactorTest, RepeatedBindKeepsSixNamedResults)
{
    pr.z->Bind();
    pr.z->Bind();
    ASSERT_EQ(pr.z->GetExtraResultCount(), 6);
    const char* names[] = {"amix", "bmix", "AStar", "BStar", "smix", "SqrtAlpha"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(pr.z->FindExtraResult(names[k]), k);
    pr.Add(prtest::kMethane);
    pr.SetState(200.0, 2000.0, {1.0});
    EXPECT_NEAR(pr.z->CalculateScalar(), 0.8446457, 1e-7);
}

TEST(PengRobinsonZFactorLayout, ConstantsOnlyIntoRowsTheLayoutHas)
{
    // With false the package gets a layout without the ac row. The object has to report kNotFound
    // for that row, while constants whose rows exist must still arrive.
    prtest::Package pr(false);
    pr.Add(prtest::kMethane);
    EXPECT_EQ(pr.package.GetConstantTableRowCount(), 7);
    EXPECT_EQ(pr.z->Row(Z::kAcRow), TOVProperty::kNotFound);
    EXPECT_NEAR(pr.Row("CriticalTemperature", 0), prtest::kMethane.Tc, 0.0);
    EXPECT_NEAR(pr.Row("AcentricFactor", 0), prtest::kMethane.omega, 0.0);
}

// Default interaction parameters of new pairs.
class PengRobinsonDefaultKijTest : public ::testing::Test {
protected:
    // Argument orders differ: GetValue takes the pane first, while SetParameter takes it third,
    // after the two compounds. Pane 0 holds the constant term of k_ij(T) and pane 1 the
    // coefficient of 1/T.
    std::string Source(int i, int j, int k = 0) { return pr.matrix->GetPane(k)->GetCellSource(i, j); }
    double Value(int k, int i, int j) { return pr.matrix->GetValue(k, i, j); }
    prtest::Package pr;
};

TEST_F(PengRobinsonDefaultKijTest, PairsGetTheirMethods)
{
    const int m = pr.Add(prtest::kMethane);
    const int w = pr.Add(prtest::kWater);
    const int h = pr.Add(prtest::kHexane);
    const int c = pr.Add(prtest::kCO2);
    const int n = pr.Add(prtest::kNitrogen);
    const int h2 = pr.Add(prtest::kHydrogen);
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Source(i, i, k), "Main Diagonal");
            EXPECT_EQ(Value(k, i, i), 0.0);
        }
    const double kw = std::cbrt(1.8 * prtest::kMethane.tb) / (prtest::kMethane.density / 999.022);
    EXPECT_NEAR(Value(0, m, w), 0.0435176 * std::min(kw, 15.0) - 0.0968428, 1e-12);
    EXPECT_EQ(Source(m, w), "Standard Water-Hydrocarbon");
    EXPECT_EQ(Source(w, m), "Standard Water-Hydrocarbon");
    const double Ti = prtest::kMethane.Tc, Tj = prtest::kHexane.Tc;
    // For equal critical temperatures the ratio is 1 and k_ij is 0; it grows as they move apart.
    // With 200 K and 450 K the ratio is 600 / 650 and k_ij about 0.021.
    EXPECT_NEAR(Value(0, m, h), 1.0 - std::pow(2.0 * std::sqrt(Ti * Tj) / (Ti + Tj), 0.27), 1e-14);
    EXPECT_NEAR(Value(0, h, m), Value(0, m, h), 0.0);
    EXPECT_EQ(Source(h, m), "Gao et al. Method");
    EXPECT_EQ(Value(0, c, n), 0.0);
    EXPECT_EQ(Source(c, n), "No Estimation Method Available - Set to Zero");
    EXPECT_EQ(Source(m, c), "Nishiumi-Arai-Takeuchi (1988) Paraffin / Carbon Dioxide");
    EXPECT_NEAR(Value(0, m, h2), -0.892648, 1e-15);
    EXPECT_NEAR(Value(1, m, h2), 392.198, 1e-15);
    EXPECT_EQ(Value(2, m, h2), 0.0);
}

TEST_F(PengRobinsonDefaultKijTest, UserPairSurvivesANewCompound)
{
    pr.Add(prtest::kMethane);
    pr.Add(prtest::kEthane);
    ASSERT_TRUE(pr.matrix->SetParameter(0, 1, 0, 0.123, "User"));
    ASSERT_TRUE(pr.matrix->SetParameter(1, 0, 0, 0.123, "User"));
    // The matrix grows here. Defaults may go into the pairs of the new compound but must leave the
    // value and source text of the existing pair alone.
    pr.Add(prtest::kHexane);
    EXPECT_EQ(Value(0, 0, 1), 0.123);
    EXPECT_EQ(Source(0, 1), "User");
    EXPECT_EQ(Source(0, 2), "Gao et al. Method");
}

TEST_F(PengRobinsonDefaultKijTest, HydrogenKijFallsWithTemperature)
{
    pr.Add(prtest::kMethane);
    pr.Add(prtest::kHydrogen);
    // With x_H2 = 1 - x, s_0 = x w_0 + (1 - k(T)) (1 - x) w_1 reveals k(T).
    for (double T : {200.0, 400.0}) {
        // Pure hydrogen makes the methane term of s_0 vanish, so s_0 / w_1 is 1 - k. At 200 K k is
        // 1.068342 and the ratio is -0.068342; at 400 K they are 0.087847 and 0.912153.
        pr.SetState(T, 1000.0, {0.0, 1.0});
        pr.z->CalculateMixtureParameters();
        const double w1 = pr.Row("PengRobinson_sqrtac", 1) * pr.z->SqrtAlphaVector()[1];
        EXPECT_NEAR(pr.z->SVector()[0] / w1, 1.0 - (-0.892648 + 392.198 / T), 1e-12) << T;
    }
}

// k_ij(T) is evaluated once per temperature: a return to an earlier
// temperature and a parameter change at the same temperature must both show.
TEST_F(PengRobinsonDefaultKijTest, PairTermsFollowTemperatureAndParameterChanges)
{
    pr.Add(prtest::kMethane);
    pr.Add(prtest::kHydrogen);
    auto k = [&](double T) {
        pr.SetState(T, 1000.0, {0.0, 1.0});
        pr.z->CalculateMixtureParameters();
        const double w1 = pr.Row("PengRobinson_sqrtac", 1) * pr.z->SqrtAlphaVector()[1];
        return 1.0 - pr.z->SVector()[0] / w1;
    };
    for (double T : {200.0, 400.0, 200.0}) EXPECT_NEAR(k(T), -0.892648 + 392.198 / T, 1e-12) << T;
    pr.matrix->SetParameter(0, 1, 0, 0.5, "User");
    pr.matrix->SetParameter(1, 0, 0, 0.5, "User");
    // The temperature is still 200 K, so a temperature change cannot renew the pair terms; the
    // package is told of the edited cells instead. Pane 1 is untouched, which gives 0.5 + 1.96099
    // = 2.46099.
    pr.package.InitializeKijChanges();
    EXPECT_NEAR(k(200.0), 0.5 + 392.198 / 200.0, 1e-12);
}

TEST(PengRobinsonZFactorSymmetry, AsymmetricPanesGiveTheSameSums)
{
    double zs[2], ss[2];
    for (int sym = 0; sym < 2; ++sym) {
        // The second argument selects symmetric or asymmetric panes; the default k_ij must fill
        // either kind alike for the sums over the pairs to agree.
        prtest::Package pr(true, sym);
        pr.Add(prtest::kMethane);
        pr.Add(prtest::kEthane);
        pr.Add(prtest::kHexane);
        pr.SetState(300.0, 2000.0, {0.5, 0.3, 0.2});
        zs[sym] = pr.z->CalculateScalar();
        ss[sym] = pr.z->SVector()[2];
    }
    EXPECT_NEAR(zs[0], zs[1], 1e-14);
    EXPECT_NEAR(ss[0], ss[1], 1e-12);
}

}  // namespace

namespace {

TEST(PengRobinsonZFactorResultCache, ReturningStateReusesZAndMixture)
{
    prtest::Package pr;
    PropertyResultCache cache;
    pr.package.SetEvaluationHint(&cache);
    pr.Add(prtest::kMethane);
    pr.Add(prtest::kEthane);
    pr.SetState(250.0, 3000.0, {0.7, 0.3});
    const double z1 = pr.z->CalculateScalar();
    const double a1 = pr.z->GetExtraResult(Z::kAMix);
    const double s1 = pr.z->SVector()[1];
    // The counters move but the state comes back: the cached results are taken.
    pr.SetState(300.0, 1000.0, {0.2, 0.8});
    pr.SetState(250.0, 3000.0, {0.7, 0.3});
    pr.alpha->Invalidate();
    EXPECT_EQ(pr.z->CalculateScalar(), z1);
    EXPECT_EQ(cache.GetEntry(0)->hits, 1);
    EXPECT_EQ(pr.alpha->GetStamp(0), TOVProperty::kInvalidStamp);
    EXPECT_EQ(pr.z->GetExtraResult(Z::kAMix), a1);
    EXPECT_EQ(pr.z->SVector()[1], s1);
    // A new state solves again and refreshes the cache.
    pr.SetState(300.0, 1000.0, {0.2, 0.8});
    EXPECT_NE(pr.z->CalculateScalar(), z1);
    EXPECT_NE(pr.z->GetExtraResult(Z::kAMix), a1);
    // The cache was declared after the package and is destroyed before it, so the pointer is taken
    // back while the cache still exists.
    pr.package.SetEvaluationHint(nullptr);
}

TEST(PengRobinsonRegistrations, FactoryCreatesTheCoreClasses)
{
    TOVPropertyPackage package;
    for (const char* name : {"TovStdPengRobinsonAlpha", "TovStdPengRobinsonZFactor", "TovStdPengRobinsonLnFugCoef"}) {
        CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
        ASSERT_NE(factory, nullptr) << name;
        auto* property = static_cast<TOVProperty*>(factory->CreateInstance(&package));
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->GetPropertyName(), name);
        // Creation must not depend on partners: the package here is bare, and Bind is a separate,
        // later step. The test owns the instance and deletes it.
        EXPECT_FALSE(property->IsBound());
        if (std::string(name) == "TovStdPengRobinsonZFactor") {
            EXPECT_NE(dynamic_cast<TovStdPengRobinsonZFactor*>(property), nullptr);
        }
        delete property;
    }
}

}  // namespace
