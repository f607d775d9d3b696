/*
 * Tests the Lee-Kesler core, its two underlying fluids and the property classes on top of them.
 * Most tests let a package build the core by evaluating a Z factor, then call the core directly
 * with a composition, T, P and a root index, 0 for vapour and 1 for liquid. Fugacity coefficients,
 * enthalpy and entropy are checked against each other through thermodynamic identities, so no
 * tabulated mixture data is needed. Others cover pure compounds, the ends of the acentric factor
 * range, root choice, invalid roots and pair parameters.
 */
#include "models/leekesler/LeeKeslerCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/Constants.h"
#include "models/OtherEosTestSupport.h"
#include "models/leekesler/LeeKeslerFluid.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/PackageDefinitionReader.h"

namespace {

using eostest::NamedPackage;

// The Z factor is evaluated for its side effect, so that the package has a core to hand out; its
// value is dropped. The cast is unchecked, and zName must be a property of the package.
LeeKeslerCore* CoreOf(NamedPackage& p, const char* zName = "KYRLKZFactor")
{
    p.Property(zName)->CalculateScalar();
    return static_cast<LeeKeslerCore*>(p.Package().GetLeeKeslerCore());
}

// Runs the same checks on both families. The parameter is the name of a Z-factor class and also
// decides which package is loaded.
class LeeKeslerMixture : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.ok) << p.message;
        ASSERT_TRUE(p.Add({"Methane", "Propane", "n-Heptane"}));
        p.SetState(300.0, 5000.0, x, 0);
        core = CoreOf(p, GetParam());
        ASSERT_NE(core, nullptr);
    }
    // G^R/RT of the mixture from its residual enthalpy and entropy.
    double GR(const std::vector<double>& y, double T, double P, int r)
    {
        // Uses G = H - TS, divided by RT. The composition must already sum to 1; r picks the root.
        return core->ResidualEnthalpy(y.data(), T, P, r) / (kGasConstant * T) - core->ResidualEntropy(y.data(), T, P, r) / kGasConstant;
    }

    // Wrapping the parameter in std::string compares the text; comparing the bare pointers would
    // not.
    NamedPackage p{std::string(GetParam()) == "KYRLKZFactor" ? "LK" : "LKP"};
    std::vector<double> x{0.6, 0.3, 0.1};
    LeeKeslerCore* core = nullptr;
};

// Both roots: the fugacity coefficients are the composition derivatives of
// n G^R/RT, they average to G^R/RT, and H^R is its temperature derivative.
TEST_P(LeeKeslerMixture, FugacityAndEnthalpyAreConsistentWithTheResidualGibbsEnergy)
{
    const double T = 300.0, P = 5000.0;
    for (int r : {0, 1}) {
        SCOPED_TRACE(r);
        const double* lnPhi = core->LnFugacityCoefficients(x.data(), T, P, r);
        ASSERT_NE(lnPhi, nullptr);
        // Copied because the pointer belongs to the core, and the calls that follow work on that
        // same core.
        const std::vector<double> phi(lnPhi, lnPhi + 3);
        double sum = 0.0;
        for (int i = 0; i < 3; ++i) sum += x[i] * phi[i];
        EXPECT_NEAR(sum, GR(x, T, P, r), 1e-9);

        for (int i = 0; i < 3; ++i) {
            const double h = 1e-5;
            std::vector<double> up = x, down = x;
            up[i] += h;
            down[i] -= h;
            // Treats its argument as mole numbers. Raising the first by 1e-5 gives a total of
            // 1.00001, so the fractions are rescaled for G^R/RT and the result is multiplied by
            // the total again. The vector is taken by value because it is normalised in place.
            const auto nG = [&](std::vector<double> n) {
                double total = 0.0;
                for (double v : n) total += v;
                for (double& v : n) v /= total;
                return total * GR(n, T, P, r);
            };
            EXPECT_NEAR(phi[i], (nG(up) - nG(down)) / (2.0 * h), 1e-6) << i;
        }
        const double dT = 1e-3;
        const double dGdT = (GR(x, T + dT, P, r) - GR(x, T - dT, P, r)) / (2.0 * dT);
        // Gibbs-Helmholtz relation at constant pressure: H^R = -R T^2 d(G^R/RT)/dT.
        EXPECT_LT(eostest::Relative(core->ResidualEnthalpy(x.data(), T, P, r), -kGasConstant * T * T * dGdT), 1e-5);
    }
}

// A compound going to nothing keeps its infinite-dilution ln phi, on both
// roots, down to 0 itself: a flash converging a trace below some fraction
// must see the K it saw above it.
TEST_P(LeeKeslerMixture, TraceKeepsItsInfiniteDilutionFugacityCoefficient)
{
    const double T = 300.0, P = 5000.0;
    for (int r : {0, 1}) {
        SCOPED_TRACE(r);
        // The other two fractions already sum to 1, so changing the trace leaves the rest of the
        // mixture as it is.
        std::vector<double> dilute{1e-30, 0.7, 0.3};
        const double* lnPhi = core->LnFugacityCoefficients(dilute.data(), T, P, r);
        ASSERT_NE(lnPhi, nullptr);
        const double reference = lnPhi[0];
        // The traces lie on both sides of 1e-38 and end at an exact zero, so a cut-off in that
        // region would show as a jump.
        for (double trace : {1e-37, 6.6e-39, 1e-300, 0.0}) {
            dilute[0] = trace;
            lnPhi = core->LnFugacityCoefficients(dilute.data(), T, P, r);
            ASSERT_NE(lnPhi, nullptr);
            EXPECT_NEAR(lnPhi[0], reference, 1e-12 * std::fabs(reference)) << trace;
            // A compound skipped as absent would leave 0 here, which a flash would read as an
            // ideal fugacity coefficient of 1.
            EXPECT_NE(lnPhi[0], 0.0) << trace;
        }
    }
}

// The first name must match the text compared in the fixture, because any other name loads the
// "LKP" package.
INSTANTIATE_TEST_SUITE_P(BothFamilies, LeeKeslerMixture, ::testing::Values("KYRLKZFactor", "KYRLKPZFactor"));

TEST(LeeKeslerCore, PureCompoundTakesItsOwnCriticalConstantsAndTheLeeKeslerPc)
{
    NamedPackage p("LK");
    ASSERT_TRUE(p.Add({"Methane", "Propane"}));
    LeeKeslerCore* core = CoreOf(p);
    const std::vector<double> pure{0.0, 1.0};
    // Fills the pseudo-critical values that the accessors below return, so it has to run first.
    core->ComputePseudoCriticals(pure.data(), 300.0);
    const double Tc = p.Row("CriticalTemperature", 1), Vc = p.Row("CriticalVolume", 1), w = p.Row("AcentricFactor", 1);
    EXPECT_NEAR(core->PseudoTc(), Tc, 1e-9 * Tc);
    EXPECT_NEAR(core->PseudoVc(), Vc, 1e-12);
    EXPECT_DOUBLE_EQ(core->PseudoOmega(), w);
    // The critical Z follows from the acentric factor alone (omega = 0.1 would give 0.282), and Pc
    // then follows from Zc R Tc / Vc and not from a database value.
    EXPECT_DOUBLE_EQ(core->PseudoZc(), 0.2905 - 0.085 * w);
    EXPECT_NEAR(core->PseudoPc(), (0.2905 - 0.085 * w) * kGasConstant * Tc / Vc, 1e-9 * core->PseudoPc());
}

// omega_m = 0 is the simple fluid, 0.3978 the reference fluid; at Tr = Pr = 1
// each fluid's Z is Pr Vrc / Tr.
TEST(LeeKeslerCore, AcentricFactorEndsGiveTheTwoFluids)
{
    NamedPackage p("LK");
    ASSERT_TRUE(p.Add({"Methane"}));
    const double Tc = p.Row("CriticalTemperature", 0), Vc = p.Row("CriticalVolume", 0);
    const struct {
        double omega;
        double Vrc;
    } cases[] = {{0.0, 0.291848738105011}, {0.3978, 0.260475838885646}};
    for (const auto& c : cases) {
        // A core built by hand, so that methane's Tc and Vc can be combined with a chosen acentric
        // factor.
        LeeKeslerCore core(&p.Package(), nullptr, 1.0);
        core.AddComponent("74-82-8", Tc, 0.0, Vc, c.omega);
        const double one = 1.0;
        core.ComputePseudoCriticals(&one, Tc);
        // Valid only after ComputePseudoCriticals. Using this pressure, and not methane's
        // tabulated one, makes Pr exactly 1.
        const double Pc = core.PseudoPc();
        // At Tr = Pr = 1 the expression Pr Vrc / Tr reduces to Vrc itself.
        EXPECT_NEAR(core.ZFactor(&one, Tc, Pc, 0), c.Vrc, 1e-7) << c.omega;
    }
}

// Below Tr = 1 the vapour root is never smaller than the critical reduced
// volume and the liquid root never larger, unless both roots agree; across
// the pressures both the two-root and the one-root cases occur.
TEST(LeeKeslerFluid, RootChoiceBelowTheCriticalTemperature)
{
    for (int f : {0, 1}) {
        LeeKeslerFluid fluid(f);
        bool twoRoots = false, oneRoot = false;
        for (double Pr : {0.01, 0.05, 0.2, 0.5, 2.0, 5.0, 10.0}) {
            // The two roots are stored separately under their index, so both are evaluated before
            // either is read.
            fluid.Evaluate(0.8, Pr, 0.0, 0);
            fluid.Evaluate(0.8, Pr, 0.0, 1);
            const double V0 = fluid.Result(0).Vr, V1 = fluid.Result(1).Vr;
            const double Vrc = fluid.CriticalReducedVolume();
            // Exact comparison works as a test for a single root, since both requests then return
            // the same number.
            if (V0 != V1) {
                twoRoots = true;
                EXPECT_GE(V0, Vrc) << Pr;
                EXPECT_LE(V1, Vrc) << Pr;
            } else {
                oneRoot = true;
            }
        }
        // Without these flags the loop could pass while meeting just one of the two cases.
        EXPECT_TRUE(twoRoots) << f;
        EXPECT_TRUE(oneRoot) << f;
    }
}

TEST(LeeKeslerCore, RootIndexOutsideVapourAndLiquidGivesTheMissingMarker)
{
    NamedPackage p("LK");
    ASSERT_TRUE(p.Add({"Methane"}));
    LeeKeslerCore* core = CoreOf(p);
    const double one = 1.0;
    // Calls that return a number answer -12321 for an unknown root, while the vector call answers
    // null, so callers must test the pointer before indexing.
    EXPECT_EQ(core->ZFactor(&one, 300.0, 1000.0, 4), -12321.0);
    EXPECT_EQ(core->LnFugacityCoefficients(&one, 300.0, 1000.0, 6), nullptr);
    // A core with no components also gives the marker, even for a valid root.
    LeeKeslerCore empty(&p.Package(), nullptr, 1.0);
    EXPECT_EQ(empty.ZFactor(&one, 300.0, 1000.0, 0), -12321.0);
}

TEST(LeeKeslerClasses, LnFugCoefClampsBeyond145AndPhaseIdIsZero)
{
    // -200 lies beyond the first bound, 145, and comes back between the two bounds with its sign
    // kept.
    EXPECT_NEAR(SmoothClamp(-200.0, 145.0, 150.0), -146.375, 1e-12);
    NamedPackage p("LK");
    ASSERT_TRUE(p.Add({"Methane", "Propane"}));
    // Neither class is mapped by a built-in package.
    for (const char* name : {"KYRLKPhaseId", "KYRLKStableDensity"})
        ASSERT_NE(CreatePropertyByClassName(p.Package(), name), TOVProperty::kNotFound) << name;
    p.SetState(300.0, 5000.0, {0.5, 0.5}, 1);
    EXPECT_EQ(p.Scalar("KYRLKPhaseId"), 0.0);
    EXPECT_EQ(p.Scalar("KYRLKStableDensity"), 0.0);
    // Phase type 4 is neither vapour nor liquid. The property classes turn the core's refusal into
    // the marker, for the vector as well, where the core itself gives null.
    p.Package().SetPhaseType(4);
    EXPECT_EQ(p.Scalar("KYRLKVolume"), -12321.0);
    EXPECT_EQ(p.Vector("KYRLKLnFugCoef")[0], -12321.0);
}

// New pairs get k = 1 + 0/T + 0 ln T; a pair the user set keeps its values
// when further compounds come.
TEST(LeeKeslerClasses, DefaultPairsAndUserPairs)
{
    NamedPackage p("LK");
    ASSERT_TRUE(p.Add({"Methane", "Propane"}));
    TOVInteractionMatrix* m = p.Property("KYRLKZFactor")->GetMatrix();
    ASSERT_NE(m, nullptr);
    // GetValue takes the parameter number first and then the two compounds.
    EXPECT_EQ(m->GetValue(0, 0, 1), 1.0);
    EXPECT_EQ(m->GetValue(1, 0, 1), 0.0);
    EXPECT_EQ(m->GetValue(2, 1, 0), 0.0);
    EXPECT_EQ(m->GetParameterSource(0, 1), "Set to one as default");
    // SetParameter takes the compounds first and the parameter number third, unlike GetValue. Both
    // (0, 1) and (1, 0) are set so that the pair stays symmetric.
    m->SetParameter(0, 1, 0, 0.97, "user");
    m->SetParameter(1, 0, 0, 0.97, "user");
    ASSERT_TRUE(p.Add({"n-Heptane"}));
    // The matrix pointer from before is still used after it has grown: the user's value survives,
    // and pairs with the new compound get the defaults.
    EXPECT_EQ(m->GetValue(0, 0, 1), 0.97);
    EXPECT_EQ(m->GetValue(0, 0, 2), 1.0);
    EXPECT_EQ(m->GetValue(0, 2, 2), 0.0);
    // The factor enters the pseudo-critical temperature.
    p.SetState(300.0, 5000.0, {0.4, 0.3, 0.3}, 0);
    LeeKeslerCore* core = CoreOf(p);
    // The pair factors are worked out for the temperature given here, so this call comes before
    // they are read. For the user's pair: 0.97 + 0/300 + 0 * ln 300 = 0.97.
    core->ComputePseudoCriticals(p.Package().GetComposition(), 300.0);
    EXPECT_DOUBLE_EQ(core->PairFactor(0, 1), 0.97);
    EXPECT_DOUBLE_EQ(core->PairFactor(1, 1), 1.0);
}

}  // namespace
