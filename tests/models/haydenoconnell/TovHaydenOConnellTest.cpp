#include "models/haydenoconnell/TovHaydenOConnellZFactor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Constants.h"
#include "models/OtherEosTestSupport.h"

namespace {

using eostest::NamedPackage;

TovHaydenOConnellZFactor* ZOf(NamedPackage& p)
{
    return dynamic_cast<TovHaydenOConnellZFactor*>(p.Property("TovHaydenOConnellZFactor"));
}

TEST(HaydenOConnellPackage, BuiltInTextMapsFiniteVapourProperties)
{
    NamedPackage p("HaydenOConnell");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Water", "Acetic Acid"}));
    p.SetState(400.0, 100.0, {0.5, 0.5}, 0);
    eostest::ExpectMappedPropertiesFinite(p);
    EXPECT_EQ(p.Scalar("TovHaydenOConnellPhaseId"), 0.0);
    EXPECT_DOUBLE_EQ(p.Scalar("TovHaydenOConnellIsothermalCompressibility"), 1.0 / 100.0);
    const double Z = p.Scalar("TovHaydenOConnellZFactor");
    EXPECT_LT(Z, 1.0);
    EXPECT_GT(Z, 0.9);
}

TEST(HaydenOConnellModel, MuStarAdjustment)
{
    const struct {
        double in, out;
    } cases[] = {{0.039, 0.039}, {0.04, 0.0}, {0.2, 0.0}, {0.25, 0.0}, {0.3, 0.05}};
    for (const auto& c : cases) EXPECT_NEAR(TovHaydenOConnellZFactor::AdjustedMuStar(c.in), c.out, 1e-15) << c.in;
}

// Below 1.45 D the polar correction is off: epsilon and sigma are the
// non-polar ones. Without strong association Z = 1 + B P / (R T) exactly and
// ln phi follows from the pair virials.
TEST(HaydenOConnellModel, NonAssociatingMixture)
{
    NamedPackage p("HaydenOConnell");
    ASSERT_TRUE(p.Add({"Methane", "Water"}));
    EXPECT_LT(p.Row("DipoleMoment", 0) / 3.33564e-30, 1.45);
    EXPECT_DOUBLE_EQ(p.Row("HOEnergyParameter", 0), p.Row("HOEnergyParameterNonPolar", 0));
    EXPECT_DOUBLE_EQ(p.Row("HOSizeParameter", 0), p.Row("HOSizeParameterNonPolar", 0));
    EXPECT_NE(p.Row("HOEnergyParameter", 1), p.Row("HOEnergyParameterNonPolar", 1));
    EXPECT_EQ(p.Row("HaydenOConnell", 1), 0.0);
    TovHaydenOConnellZFactor* z = ZOf(p);
    ASSERT_FALSE(z->StrongAssociation());
    const double T = 400.0, P = 200.0;
    p.SetState(T, P, {0.3, 0.7}, 0);
    const double Z = z->CalculateScalar();
    EXPECT_EQ(Z, 1.0 + z->MixtureB() * P / (kGasConstant * T));
    EXPECT_EQ(z->TrueToApparentRatio(), 1.0);
    // sum x ln phi = B P / RT, the mixture's ln phi of a virial gas.
    const std::vector<double> lnPhi = p.Vector("TovHaydenOConnellLnFugCoef");
    EXPECT_NEAR(0.3 * lnPhi[0] + 0.7 * lnPhi[1], z->MixtureB() * P / (kGasConstant * T), 1e-12);
    EXPECT_DOUBLE_EQ(p.Scalar("TovHaydenOConnellVolume"), Z * kGasConstant * T / P);
    // ln f of an absent compound uses ln 1e-38 for ln x.
    p.SetState(T, P, {0.0, 1.0}, 0);
    EXPECT_NEAR(p.Vector("TovHaydenOConnellLnFug")[0], std::log(P) - 87.49823353 + p.Vector("TovHaydenOConnellLnFugCoef")[0], 1e-12);
}

// The residual enthalpy is -R T^2 d(G^R/RT)/dT with G^R/RT = sum x ln phi.
TEST(HaydenOConnellModel, EnthalpyIsTheTemperatureDerivativeOfTheGibbsEnergy)
{
    NamedPackage p("HaydenOConnell");
    ASSERT_TRUE(p.Add({"Methane", "Water"}));
    const double P = 200.0;
    const auto g = [&](double T) {
        p.SetState(T, P, {0.3, 0.7}, 0);
        const std::vector<double> lnPhi = p.Vector("TovHaydenOConnellLnFugCoef");
        return 0.3 * lnPhi[0] + 0.7 * lnPhi[1];
    };
    const double T = 400.0, dT = 0.01;
    const double H = -kGasConstant * T * T * (g(T + dT) - g(T - dT)) / (2.0 * dT);
    p.SetState(T, P, {0.3, 0.7}, 0);
    EXPECT_NEAR(p.Scalar("TovHaydenOConnellEnthalpy"), H, 1e-3 * std::fabs(H));
    // And S^R = (H^R - G^R)/T.
    EXPECT_NEAR(p.Scalar("TovHaydenOConnellEntropy"), (p.Scalar("TovHaydenOConnellEnthalpy") - kGasConstant * T * g(T)) / T, 1e-9);
}

// A pair without a stored association parameter gets 0 both ways with its
// source text; a strongly associating compound takes the chemical theory.
TEST(HaydenOConnellModel, MissingPairsAndStrongAssociation)
{
    NamedPackage p("HaydenOConnell");
    TOVPropertyPackage& pkg = p.Package();
    std::unique_ptr<TOVInteractionMatrix> m(pkg.NewInteractionMatrix());
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->ReadMatrix("KYRLKkij", ""));
    TOVInteractionMatrix* matrix = m.release();
    pkg.AppendMatrix(matrix);
    ZOf(p)->SetMatrix(matrix);
    ASSERT_TRUE(p.Add({"Acetic Acid", "Water"}));
    EXPECT_EQ(matrix->GetValue(0, 0, 1), 0.0);
    EXPECT_EQ(matrix->GetParameterSource(0, 1), "Set to zero by default");
    EXPECT_EQ(matrix->GetParameterSource(1, 0), "Set to zero by default");
    EXPECT_EQ(ZOf(p)->PairEta(0, 1), 0.0);

    p.SetState(400.0, 100.0, {1.0, 0.0}, 0);
    const double zFree = p.Scalar("TovHaydenOConnellZFactor");
    p.SetRow("HaydenOConnell", 0, 4.5);
    ASSERT_TRUE(p.Add({"Methane"}));
    ASSERT_TRUE(ZOf(p)->StrongAssociation());
    p.SetState(400.0, 100.0, {1.0, 0.0, 0.0}, 0);
    const double zDimer = p.Scalar("TovHaydenOConnellZFactor");
    EXPECT_LT(zDimer, zFree);
    EXPECT_LT(ZOf(p)->TrueToApparentRatio(), 1.0);
    eostest::ExpectMappedPropertiesFinite(p);
}

}  // namespace
