/*
 * Tests properties that are built from compound constants, composition and state: molecular
 * weight, mass fractions, Wilson K-values, partial pressures and the mechanical phase identity.
 * Most tests append a property to a fresh package, bind it, add compounds, set a state and compare
 * with a hand calculation. The phase identity tests replace Z and the mechanical critical point
 * with scripted or unknown inputs, so the classification can be driven directly.
 */
#include "models/idealgas/TovStdMolWeight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "IdealGasTestSupport.h"
#include "models/idealgas/TovStdMechanicalPhaseIdentity.h"
#include "models/idealgas/TovWilsonIdealKFactor.h"
#include "properties/framework/ObjPropVar.h"

namespace {

TEST(StdMolWeightTest, VectorAndScalarFollowTheCompoundList)
{
    igtest::Package pkg;
    auto* mw = pkg.Append<TovStdMolWeight>("TovStdMolWeight", kStdMolecularWeight);
    auto* vec = pkg.Append<TovStdMolWeight>("TovStdMolWeightVector", kStdMolecularWeightArray);
    pkg.Bind();
    EXPECT_EQ(mw->CalculateScalar(), 0.0);  // no compounds
    pkg.Add(igtest::Methane());
    pkg.SetState(300.0, 100.0, {1.0});
    EXPECT_DOUBLE_EQ(mw->CalculateScalar(), 16.043);
    pkg.Add(igtest::Ethane());
    // Adding a compound makes the stored vector stale, since it now has one entry too few. The
    // next calculation must rebuild it.
    EXPECT_FALSE(mw->VectorValid());
    pkg.SetState(300.0, 100.0, {0.5, 0.5});
    EXPECT_DOUBLE_EQ(mw->CalculateScalar(), 0.5 * (16.043 + 30.07));
    const double* a = mw->CalculateVector();
    const double* b = vec->CalculateVector();
    // The same class is registered under a scalar id and an array id; both instances must give the
    // same per-compound weights.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(a[i], b[i]);
    EXPECT_EQ(b[1], 30.07);
    // The scalar follows the composition at every call.
    pkg.SetState(300.0, 100.0, {0.0, 1.0});
    EXPECT_DOUBLE_EQ(mw->CalculateScalar(), 30.07);
}

TEST(StdMolWeightTest, MassFractionsSumToOneAndAZeroMassGivesZeros)
{
    igtest::Package pkg;
    auto* w = pkg.Append<TovStdMassFraction>("TovStdMassFraction", kStdMassFraction);
    pkg.Bind();
    pkg.Add(igtest::Methane());
    pkg.Add(igtest::Ethane());
    pkg.SetState(300.0, 100.0, {0.5, 0.5});
    const double* f = w->CalculateVector();
    // Equal moles make the mass fraction a plain ratio of weights: 16.043/46.113, about 0.348.
    EXPECT_NEAR(f[0], 16.043 / (16.043 + 30.07), 1e-15);
    EXPECT_NEAR(f[0] + f[1], 1.0, 1e-15);
    // With no moles the mean molecular weight is 0. The fractions must come back as zeros and not
    // as the NaN of 0/0.
    pkg.SetState(300.0, 100.0, {0.0, 0.0});
    f = w->CalculateVector();
    EXPECT_EQ(f[0], 0.0);
    EXPECT_EQ(f[1], 0.0);
}

TEST(StdStateVectorsTest, WilsonKAtTheCriticalTemperatureIsPcOverP)
{
    igtest::Package pkg;
    auto* k = pkg.Append<TovWilsonIdealKFactor>("TovWilsonIdealKFactor", kStdIdealKValue);
    pkg.Bind();
    pkg.Add(igtest::Methane());
    pkg.Add(igtest::Ethane());
    // The temperature is methane's critical temperature, so its exponent 1 - Tc/T vanishes and K
    // is just Pc/P = 4599.2/1000.
    pkg.SetState(190.564, 1000.0, {0.5, 0.5});
    const double* K = k->CalculateVector();
    EXPECT_DOUBLE_EQ(K[0], 4.5992);
    // Ethane is below its critical temperature here: the exponent is about -3.26 and K about
    // 0.186, which tests the exponential part.
    EXPECT_NEAR(K[1], 4.872 * std::exp(5.42 * (1.0 - 305.32 / 190.564)), 1e-12);
}

TEST(StdStateVectorsTest, PartialPressuresOnlyInTheVapour)
{
    igtest::Package pkg;
    auto* pp = pkg.Append<TovStdPartialPressure>("TovStdPartialPressure", kStdPartialPressure);
    auto* ph = pkg.Append<TovUnknownpH>("TovUnknownpH", kStdPH);
    pkg.Bind();
    pkg.Add(igtest::Methane());
    pkg.Add(igtest::Ethane());
    // Phase type 0 is the vapour, where the partial pressure is x P: 0.25 * 200 = 50.
    pkg.SetState(300.0, 200.0, {0.25, 0.75}, 0);
    const double* p = pp->CalculateVector();
    EXPECT_DOUBLE_EQ(p[0], 50.0);
    EXPECT_DOUBLE_EQ(p[1], 150.0);
    // A liquid's partial pressures are those of the vapour it meets: none
    // here, where 0 read as "nothing escapes".
    pkg.package.SetPhaseType(1);
    p = pp->CalculateVector();
    EXPECT_EQ(p[0], -12321.0);
    EXPECT_EQ(p[1], -12321.0);
    // The marker comes with a reason in the package's failure text, and the text has to mention
    // the vapour.
    EXPECT_NE(pkg.package.ModelFailureText().find("vapour"), std::string::npos);
    EXPECT_EQ(ph->CalculateScalar(), -12321.0);
}

// Phase identity from V = Z R T / P against the mechanical critical point.
class MechanicalIdentityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The identity reads these four through their standard ids, so scripted values stand in
        // for a real equation of state.
        z = pkg.Append<igtest::Scripted>("z", kStdZFactor);
        pc = pkg.Append<igtest::Scripted>("pc", kStdMechanicalPc);
        vc = pkg.Append<igtest::Scripted>("vc", kStdMechanicalVc);
        tc = pkg.Append<igtest::Scripted>("tc", kStdMechanicalTc);
        id = pkg.Append<TovStdMechanicalPhaseIdentity>("TovStdMechanicalPhaseIdentity");
        pkg.Bind();
        pkg.Add(igtest::Methane());
        pc->value = 4600.0;
        vc->value = 0.1;
        tc->value = 190.0;
    }
    igtest::Package pkg;
    // These pointers have no initial value and are valid only after SetUp has run.
    igtest::Scripted *z, *pc, *vc, *tc;
    TovStdMechanicalPhaseIdentity* id;
};

TEST_F(MechanicalIdentityTest, ClassifiesByVolumeThenPressure)
{
    struct Case {
        double T, P, Z;
        int phase;
        double expected;
    };
    // V = Z * 8.31439 * T / P; Vc = 0.1, Pc = 4600.
    const Case cases[] = {
        {300.0, 1000.0, 0.01, 0, 1.0},   // V = 0.025 < Vc, low pressure still liquid-like
        {300.0, 9000.0, 0.2, 0, 1.0},    // V = 0.055 < Vc
        {300.0, 1000.0, 0.9, 0, 0.0},    // V = 2.2, P < Pc
        {300.0, 5000.0, 0.9, 0, 4.0},    // V = 0.45, P >= Pc
        {300.0, 4600.0, 0.9, 0, 4.0},    // P = Pc counts as above
        {300.0, 0.0, 0.001, 0, 0.0},     // P = 0: V = exp(150), never liquid-like
        {300.0, 1000.0, 0.01, 4, 2.0},   // solid phase type wins
    };
    // The volume is tested before the pressure, so a small V is liquid-like even below Pc.
    // Example: Z = 0.01 at 1000 kPa gives V = 0.01 * 8.31439 * 300 / 1000 = 0.025, below Vc = 0.1,
    // hence 1.
    for (const Case& c : cases) {
        z->value = c.Z;
        pkg.SetState(c.T, c.P, {1.0}, c.phase);
        EXPECT_EQ(id->CalculateScalar(), c.expected) << c.P << " " << c.Z << " " << c.phase;
    }
}

TEST_F(MechanicalIdentityTest, SolidIsDecidedBeforeAnyEvaluation)
{
    pkg.SetState(300.0, 1000.0, {1.0}, 4);
    EXPECT_EQ(id->CalculateScalar(), 2.0);
    // The call counters prove that the solid answer comes without evaluating Z or the critical
    // point, so a solid phase does not depend on those inputs working.
    EXPECT_EQ(z->scalarCalls + pc->scalarCalls + vc->scalarCalls + tc->scalarCalls, 0);
}

TEST(MechanicalIdentityUnknownTest, UnknownMechanicalPointGivesMinusOne)
{
    igtest::Package pkg;
    auto* z = pkg.Append<igtest::Scripted>("z", kStdZFactor);
    pkg.Append<TovStdMechanicalUnknown>("TovStdMechanicalUnknown", kStdMechanicalPc);
    pkg.Append<TovStdMechanicalUnknown>("TovStdMechanicalUnknown", kStdMechanicalVc);
    pkg.Append<TovStdMechanicalUnknown>("TovStdMechanicalUnknown", kStdMechanicalTc);
    auto* id = pkg.Append<TovStdMechanicalPhaseIdentity>("TovStdMechanicalPhaseIdentity");
    pkg.Bind();
    pkg.Add(igtest::Methane());
    z->value = 0.9;
    pkg.SetState(300.0, 1000.0, {1.0});
    // With a known critical point this state (Z = 0.9, 300 K, 1000 kPa) is classified as 0. The -1
    // therefore comes from the unknown point and stays distinct from the codes 0, 1, 2 and 4.
    EXPECT_EQ(id->CalculateScalar(), -1.0);
}

}  // namespace
