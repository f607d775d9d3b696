/*
 * Checks which interaction values the LKP package stores for a compound pair when compounds are
 * added, and how those values reach the Lee-Kesler core. Each default carries a source text, so
 * the tests can tell a calculated 0 from a stored one. Values live in the matrix of the Z-factor
 * class; the core sees them as pair factors after a calculation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "models/OtherEosTestSupport.h"
#include "models/leekesler/LeeKeslerCore.h"

namespace {

using eostest::NamedPackage;

// Folds the ratio of Vc*Tc to 1 or more, so the order of a and b does not matter: 0.25 and 4 both
// give 4. Reading the package's own rows keeps the expected value in step with the database.
double SizeRatio(NamedPackage& p, int a, int b)
{
    const double C = p.Row("CriticalVolume", a) * p.Row("CriticalTemperature", a) /
                     (p.Row("CriticalVolume", b) * p.Row("CriticalTemperature", b));
    return C < 1.0 ? 1.0 / C : C;
}

TEST(LeeKeslerPlockerDefaults, HydrocarbonPairsTakeTheSizeCorrelation)
{
    NamedPackage p("LKP");
    ASSERT_TRUE(p.Add({"Methane", "n-Decane"}));
    TOVInteractionMatrix* m = p.Property("KYRLKPZFactor")->GetMatrix();
    ASSERT_NE(m, nullptr);
    const double a = 0.9894 + 0.0278 * SizeRatio(p, 0, 1);
    EXPECT_DOUBLE_EQ(m->GetValue(0, 0, 1), a);
    EXPECT_DOUBLE_EQ(m->GetValue(0, 1, 0), a);
    // Both orders hold the same value but not the same source text: only (0, 1) says "Default".
    EXPECT_EQ(m->GetParameterSource(0, 1), "KYR LKP Default HC/HC interaction parameter");
    EXPECT_EQ(m->GetParameterSource(1, 0), "KYR LKP HC/HC interaction parameter");
    // GetValue takes the pane first, then the pair; the size correlation fills pane 0 only.
    EXPECT_EQ(m->GetValue(1, 0, 1), 0.0);
    EXPECT_EQ(m->GetValue(2, 1, 0), 0.0);
    EXPECT_EQ(m->GetValue(0, 0, 0), 0.0);
    EXPECT_EQ(m->GetParameterSource(0, 0), "Main Diagonal");
}

// The fixed rows for a hydrocarbon with a gas; a stored 0 stays, since only
// an unset pair takes a default.
TEST(LeeKeslerPlockerDefaults, GasRowsAndStoredValues)
{
    NamedPackage p("LKP");
    ASSERT_TRUE(p.Add({"Nitrogen", "Methane"}));
    TOVInteractionMatrix* m = p.Property("KYRLKPZFactor")->GetMatrix();
    EXPECT_DOUBLE_EQ(m->GetValue(0, 0, 1), 0.935 + 0.0285 * SizeRatio(p, 0, 1));
    EXPECT_EQ(m->GetParameterSource(0, 1), "KYR LKP N2/HC interaction parameter");
    // SetParameter takes the pair first and the pane third, unlike GetValue. Both orders of the
    // pair are written.
    m->SetParameter(0, 1, 0, 0.0, "user");
    m->SetParameter(1, 0, 0, 0.0, "user");
    // Adding compounds runs the defaults again over a matrix that already holds the user's pair.
    ASSERT_TRUE(p.Add({"Hydrogen Sulfide", "Carbon Dioxide"}));
    EXPECT_EQ(m->GetValue(0, 0, 1), 0.0);
    EXPECT_EQ(m->GetParameterSource(0, 1), "user");
    // Methane (1) with H2S (2) and CO2 (3); nitrogen with CO2 is no hydrocarbon pair.
    EXPECT_EQ(m->GetValue(0, 1, 2), 0.0);
    EXPECT_EQ(m->GetParameterSource(1, 2), "KYR LKP H2S/HC interaction parameter");
    EXPECT_EQ(m->GetValue(0, 1, 3), 0.05);
    EXPECT_EQ(m->GetParameterSource(3, 1), "KYR LKP CO2/HC interaction parameter");
    EXPECT_EQ(m->GetValue(0, 0, 3), 1.0);
    EXPECT_EQ(m->GetParameterSource(0, 3), "Set to one as default");
    EXPECT_EQ(m->GetValue(1, 0, 3), 0.0);
}

// The gas rows store the complement of the factor: an H2S pair enters with
// 1, a CO2 pair with 0.95, never with Tc_ij = 0.
TEST(LeeKeslerPlockerDefaults, GasRowValuesEnterAsTheComplement)
{
    NamedPackage p("LKP");
    ASSERT_TRUE(p.Add({"Methane", "Hydrogen Sulfide", "Carbon Dioxide"}));
    p.SetState(300.0, 5000.0, {0.5, 0.3, 0.2}, 0);
    // This calculation creates the core; after a change of the compound list the package has none
    // to hand out.
    p.Property("KYRLKPZFactor")->CalculateScalar();
    auto* core = static_cast<LeeKeslerCore*>(p.Package().GetLeeKeslerCore());
    ASSERT_NE(core, nullptr);
    EXPECT_DOUBLE_EQ(core->PairFactor(0, 1), 1.0);
    // The stored CO2 value 0.05 becomes 1 - 0.05 = 0.95, while the stored 0 for H2S becomes 1.
    EXPECT_DOUBLE_EQ(core->PairFactor(2, 0), 0.95);
    EXPECT_DOUBLE_EQ(core->PairFactor(1, 2), 1.0);
    EXPECT_EQ(core->VolumeExponent(), 0.25);
}

}  // namespace
