// Claus enthalpy, entropy, heat capacities and volumes over a small
// package whose other classes are stand-ins of known value.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/Constants.h"
#include "models/activity/ActivityTestSupport.h"
#include "models/sour/KYRClausEnthalpy.h"
#include "models/sour/KYRClausVolume.h"

namespace {

class ClausThermal : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.package.SetEnthalpyBasis(0);
        idealEntropy = p.Add<acttest::StateScalar>("TOVPolyEntropy");
        idealEntropy->a = 0.1, idealEntropy->c = -kGasConstant;
        heatOfVaporisation = p.Add<acttest::FixedVector>("TovYawsDHV");
        heatOfVaporisation->values = {40000.0, 20000.0};
        rackett = p.Add<acttest::FixedVector>("TovRackettVolume");
        rackett->values = {0.018, 0.05};
        enthalpy = p.Add<KYRClausEnthalpy>("KYRClausEnthalpy");
        entropy = p.Add<KYRClausEntropy>("KYRClausEntropy");
        cp = p.Add<KYRClausCp>("KYRClausCp");
        cv = p.Add<KYRClausCv>("KYRClausCv");
        volume = p.Add<KYRClausVolume>("KYRClausVolume");
        p.Bind();
        p.AddCompound(acttest::Water());
        p.AddCompound(acttest::Compound{"S8", "10544500", ""});
    }

    acttest::Package p;
    acttest::StateScalar* idealEntropy = nullptr;
    acttest::FixedVector* heatOfVaporisation = nullptr;
    acttest::FixedVector* rackett = nullptr;
    KYRClausEnthalpy* enthalpy = nullptr;
    KYRClausEntropy* entropy = nullptr;
    KYRClausCp* cp = nullptr;
    KYRClausCv* cv = nullptr;
    KYRClausVolume* volume = nullptr;
};

TEST_F(ClausThermal, BindingTheEnthalpySetsBasisOne) { EXPECT_EQ(p.package.GetEnthalpyBasis(), 1); }

TEST_F(ClausThermal, SulfurLiquidEnthalpyJumpsAt1313K)
{
    const double below = std::nextafter(1313.0, 0.0);
    const double mw = 8 * 32.066;
    const double jump = enthalpy->SulfurSpeciesLiquidEnthalpy(1313.0, 7) - enthalpy->SulfurSpeciesLiquidEnthalpy(below, 7);
    EXPECT_NEAR(jump, mw * 758.1640137, 1e-3);
    EXPECT_NEAR(jump, 194490.0, 1.0);
    // Vapour and liquid agree from 1313 K on; the table's knots come back exactly.
    EXPECT_DOUBLE_EQ(enthalpy->SulfurSpeciesLiquidEnthalpy(1400.0, 7), enthalpy->SulfurSpeciesVapourEnthalpy(1400.0, 7));
    EXPECT_NEAR(enthalpy->SulfurSpeciesVapourEnthalpy(1400.0, 7), 194488.0 + 102800.0, 1e-6);
    EXPECT_NEAR(enthalpy->SulfurSpeciesVapourEnthalpy(298.15, 0), 277170.0, 1e-6);
    EXPECT_EQ(enthalpy->SulfurSpeciesVapourEnthalpy(500.0, 8), -12321.0);
}

TEST_F(ClausThermal, MixtureEnthalpyIsTheMoleFractionSumAndCvIsCpLessR)
{
    p.SetState(600.0, 100.0, {0.0, 1.0}, 0);
    EXPECT_NEAR(enthalpy->CalculateScalar(), 1000.0 * 50.847 + 102800.0, 1e-6);
    for (int phase : {0, 1}) {
        // S8 alone: the sulfur table gives every value.
        p.SetState(500.0, 100.0, {0.0, 1.0}, phase);
        const double c = cp->CalculateScalar();
        EXPECT_TRUE(std::isfinite(c) && c > 0.0) << phase;
        EXPECT_NEAR(cv->CalculateScalar(), c - kGasConstant, 1e-9) << phase;
        // The stand-in water has none of the constants an ordinary
        // compound's branch reads: no enthalpy, so no heat capacities.
        p.SetState(500.0, 100.0, {0.4, 0.6}, phase);
        EXPECT_EQ(enthalpy->CalculateScalar(), -12321.0) << phase;
        EXPECT_EQ(cp->CalculateScalar(), -12321.0) << phase;
        EXPECT_EQ(cv->CalculateScalar(), -12321.0) << phase;
    }
}

TEST_F(ClausThermal, EntropyAddsLiquidTermsOnlyInTheFirstLiquid)
{
    p.SetState(400.0, 500.0, {0.5, 0.5}, 2);
    const double ideal = 0.1 * 400.0 - kGasConstant * std::log(500.0);
    EXPECT_NEAR(entropy->CalculateScalar(), ideal, 1e-9);
    p.SetState(400.0, 500.0, {0.5, 0.5}, 1);
    const double D = -(0.5 * 40000.0 + 0.5 * 20000.0) / 400.0;
    const double t = std::log(1.0 + 500.0 / (0.5 * 22064.0 + 0.5 * 5000.0));
    const double q = 2.4712 * t - 0.4823 * t * t + 0.9985;
    EXPECT_NEAR(entropy->CalculateScalar(), ideal + D - kGasConstant * (0.175 * (q - 1.0) - std::log(500.0 / 101.325)), 1e-9);
}

TEST_F(ClausThermal, EntropyHasNoValueFromAMissingPart)
{
    // S2 as shipped: no critical pressure. Present in the first liquid it
    // leaves the pressure term without a value; absent it needs none, and a
    // vapour never reads it.
    acttest::Compound s2{"S2", "23550450", ""};
    s2.pc = kUndefinedValue;
    p.AddCompound(s2);
    heatOfVaporisation->values = {40000.0, 20000.0, 10000.0};
    p.SetState(400.0, 500.0, {0.5, 0.3, 0.2}, 1);
    EXPECT_EQ(entropy->CalculateScalar(), kUndefinedValue);
    EXPECT_NE(p.package.ModelFailureText().find("S2"), std::string::npos) << p.package.ModelFailureText();
    p.SetState(400.0, 500.0, {0.5, 0.5, 0.0}, 1);
    EXPECT_NE(entropy->CalculateScalar(), kUndefinedValue);
    p.SetState(400.0, 500.0, {0.5, 0.3, 0.2}, 0);
    EXPECT_NEAR(entropy->CalculateScalar(), 0.1 * 400.0 - kGasConstant * std::log(500.0), 1e-9);
    // A present compound's heat of vaporisation without a value gives none either.
    heatOfVaporisation->values = {40000.0, kUndefinedValue, 10000.0};
    p.SetState(400.0, 500.0, {0.5, 0.5, 0.0}, 1);
    EXPECT_EQ(entropy->CalculateScalar(), kUndefinedValue);
}

TEST(ClausLiquidSulfur, DensityBranchesAndMolarVolume)
{
    EXPECT_NEAR(LiquidSulfurDensity(std::nextafter(250.0, 0.0)), 1.80363, 1e-12);
    EXPECT_NEAR(LiquidSulfurDensity(250.0), 1.8035185546876278, 1e-9);
    EXPECT_NEAR(LiquidSulfurDensity(363.2), 1.7629409729452732, 1e-9);
    EXPECT_NEAR(LiquidSulfurDensity(std::nextafter(363.2, 400.0)), 1.76616, 1e-5);
    EXPECT_NEAR(LiquidSulfurMolarVolume(400.0, 7), 0.14272302643937226, 1e-12);
}

TEST_F(ClausThermal, VolumeUsesRackettAndTheSulfurDensityInALiquid)
{
    p.SetState(400.0, 200.0, {0.25, 0.75}, 1);
    EXPECT_NEAR(volume->CalculateScalar(), 0.25 * 0.018 + 0.75 * 0.14272302643937226, 1e-12);
    // An unnormalised vapour keeps its sum.
    p.SetState(400.0, 200.0, {0.5, 1.0}, 0);
    EXPECT_NEAR(volume->CalculateScalar(), 1.5 * kGasConstant * 400.0 / 200.0, 1e-12);
}

}  // namespace
