// Solid carbon dioxide: its correlations, the stable-phase decision and the
// variant classes that take the solid's values.
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoefSolidCO2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PengRobinsonTestSupport.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"

namespace {

TEST(SolidCO2Correlations, MatchTheirReferenceValues)
{
    EXPECT_NEAR(tov::SolidCO2SublimationPressure(200.0), 155.8381, 1e-4);
    // The logarithm of the sublimation pressure above is 5.0488, so at a pressure of 1000 the
    // solid's ln f lies about 0.020 below it: the fugacity is not simply that pressure.
    EXPECT_NEAR(tov::SolidCO2LnFugacity(200.0, 1000.0), 5.028741, 1e-6);
    EXPECT_NEAR(tov::SolidCO2HeatCapacity(200.0), 57.154, 1e-3);
    EXPECT_NEAR(tov::SolidCO2EnthalpyIntegral(216.58), 7827.778853328538, 1e-8);
    EXPECT_NEAR(tov::SolidCO2TriplePointEntropy(), 57.18377, 1e-5);
    // The triple-point entropy is checked a second time from its parts: the entropy integral at
    // 216.58 plus R times a logarithm.
    EXPECT_NEAR(tov::SolidCO2TriplePointEntropy(),
                tov::SolidCO2EntropyIntegral(216.58) + kGasConstant * std::log(5.118894645941278), 1e-10);
    EXPECT_NEAR(tov::SolidCO2Volume(200.0), 0.02838087, 1e-8);
}

// Holds the classes that can take the solid's values together with the fluid ones they fall back
// on, plus two compounds: methane at index 0 and carbon dioxide at index 1.
struct SolidCO2Fixture {
    explicit SolidCO2Fixture(bool withCO2 = true)
    {
        thermal = p.AddProperty<TovStdPengRobinsonThermal>("TovStdPengRobinsonThermal");
        // The chooser has to stand before the ln phi class below, which cannot bind without it.
        chooser = p.AddProperty<TovStdPengRobinsonChooseStablePhase>("TovStdPengRobinsonChooseStablePhase");
        lnPhi = p.AddProperty<TovStdPengRobinsonLnFugCoefSolidCO2>("TovStdPengRobinsonLnFugCoefSolidCO2");
        lnFug = p.AddProperty<TovStdPengRobinsonLnFugCO2>("TovStdPengRobinsonLnFugCO2");
        lnGamma = p.AddProperty<TovStdPengRobinsonLnActCoefCO2>("TovStdPengRobinsonLnActCoefCO2");
        lnStd = p.AddProperty<TovStdPengRobinsonLnStdStateFugCO2>("TovStdPengRobinsonLnStdStateFugCO2");
        h = p.AddProperty<TovStdPengRobinsonEnthalpyCO2>("TovStdPengRobinsonEnthalpyCO2");
        s = p.AddProperty<TovStdPengRobinsonEntropyCO2>("TovStdPengRobinsonEntropyCO2");
        cp = p.AddProperty<TovStdPengRobinsonCpCO2>("TovStdPengRobinsonCpCO2");
        cv = p.AddProperty<TovStdPengRobinsonCvCO2>("TovStdPengRobinsonCvCO2");
        p.Add(prtest::kMethane);
        // Nitrogen takes index 1 when carbon dioxide is left out, so the same two-entry
        // compositions fit both setups.
        if (withCO2) p.Add(prtest::kCO2);
        else p.Add(prtest::kNitrogen);
    }
    prtest::Package p;
    TovStdPengRobinsonThermal* thermal;
    TovStdPengRobinsonChooseStablePhase* chooser;
    TovStdPengRobinsonLnFugCoefSolidCO2* lnPhi;
    TovStdPengRobinsonLnFugCO2* lnFug;
    TovStdPengRobinsonLnActCoefCO2* lnGamma;
    TovStdPengRobinsonLnStdStateFugCO2* lnStd;
    TovStdPengRobinsonEnthalpyCO2* h;
    TovStdPengRobinsonEntropyCO2* s;
    TovStdPengRobinsonCpCO2* cp;
    TovStdPengRobinsonCvCO2* cv;
};

TEST(TovStdPengRobinsonLnFugCoefSolidCO2, PureLiquidCarbonDioxideBelowTheTriplePointIsSolid)
{
    SolidCO2Fixture f;
    ASSERT_EQ(f.lnPhi->CO2Index(), 1);
    ASSERT_EQ(f.chooser->CO2Index(), 1);
    f.p.SetState(200.0, 1000.0, {0.0, 1.0}, 1);
    const double fs = tov::SolidCO2LnFugacity(200.0, 1000.0);
    const double fluid = std::log(1000.0) + f.p.lnphi->CalculateVector()[1];
    // The case makes sense only if the solid has the lower fugacity and is therefore the stable
    // phase, so this is settled before the decision is tested.
    ASSERT_LT(fs, fluid);
    EXPECT_EQ(f.chooser->CalculateScalar(), 1.0);
    const double* lnphi = f.lnPhi->CalculateVector();
    // For the pure solid ln phi is ln f - ln P: 5.028741 - 6.907755 = -1.879014.
    EXPECT_NEAR(lnphi[1], fs - std::log(1000.0), 1e-12);
    // Methane does not enter the solid; the large fixed ln phi of 38 stands for that.
    EXPECT_EQ(lnphi[0], 38.0);
    // Phase index 97 is how the block reports that its values are those of the solid. The fluid
    // cases further down check that it does not appear.
    EXPECT_EQ(f.lnPhi->GetPhaseIndex(), 97);
    EXPECT_NEAR(f.lnFug->CalculateVector()[1], fs, 1e-12);
    // The absent compound's ln f is what its ln phi of 38 makes of ln 1e-38.
    EXPECT_NEAR(f.lnFug->CalculateVector()[0], -87.49823353 + 38.0 + std::log(1000.0), 1e-9);
    EXPECT_EQ(f.lnGamma->CalculateVector()[1], 0.0);
    EXPECT_NEAR(f.lnStd->CalculateVector()[1], fs, 1e-12);
    // The solid has a single heat capacity, so cp and cv must be the very same number.
    EXPECT_EQ(f.cp->CalculateScalar(), f.cv->CalculateScalar());
    EXPECT_NEAR(f.cp->CalculateScalar(), tov::SolidCO2HeatCapacity(200.0), 1e-12);

    // The solid entropy grows by R per unit of ln P.
    const double s1 = f.s->CalculateScalar();
    // Multiplying the pressure by e raises ln P by exactly 1 while temperature, composition and
    // phase type stay as they were.
    f.p.package.SetPressure(1000.0 * std::exp(1.0));
    EXPECT_NEAR(f.s->CalculateScalar() - s1, kGasConstant, 1e-9);
}

TEST(TovStdPengRobinsonLnFugCoefSolidCO2, SolidEnthalpyAtTheTriplePointIsMinusTheSublimationEnthalpy)
{
    SolidCO2Fixture f;
    f.p.SetState(216.58, 1000.0, {0.0, 1.0}, 1);
    // The limit itself still counts as solid: the chooser says 1 at 216.58, while 220 in the next
    // test gives 0.
    ASSERT_EQ(f.chooser->CalculateScalar(), 1.0);
    EXPECT_NEAR(f.h->CalculateScalar(), -25300.0, 1e-6);
}

// A vapour type, a state above the triple point and a package without
// carbon dioxide all keep the fluid values.
TEST(TovStdPengRobinsonLnFugCoefSolidCO2, FluidValuesWhereTheSolidDoesNotApply)
{
    struct Case {
        const char* what;
        bool withCO2;
        double T;
        int phase;
    } cases[] = {{"vapour phase type", true, 200.0, 0},
                 {"above the triple point", true, 220.0, 1},
                 {"no carbon dioxide", false, 200.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolidCO2Fixture f(c.withCO2);
        f.p.SetState(c.T, 1000.0, {0.0, 1.0}, c.phase);
        // The decision itself is checked only above the triple point. The other two cases are
        // judged by the values alone.
        if (c.T > 216.58) {
            EXPECT_EQ(f.chooser->CalculateScalar(), 0.0);
        }
        const double* fluid = f.p.lnphi->CalculateVector();
        // Copied before the solid class runs, since its call may make the standard block write its
        // result buffer again.
        const double fluid0 = fluid[0], fluid1 = fluid[1];
        const double* lnphi = f.lnPhi->CalculateVector();
        EXPECT_EQ(lnphi[0], fluid0);
        EXPECT_EQ(lnphi[1], fluid1);
        EXPECT_NE(f.lnPhi->GetPhaseIndex(), 97);
        // Enthalpy and cp are extra results of the thermal block, so it has to be calculated at
        // this state before they are read.
        f.thermal->CalculateScalar();
        EXPECT_EQ(f.h->CalculateScalar(), f.thermal->GetExtraResult(TovStdPengRobinsonThermal::kEnthalpy));
        EXPECT_EQ(f.cp->CalculateScalar(), f.thermal->GetExtraResult(TovStdPengRobinsonThermal::kCp));
    }
}

TEST(TovStdPengRobinsonLnFugCoefSolidCO2, WithoutTheDecisionClassThePackageCannotBindIt)
{
    // This package has the standard blocks but no chooser, and adding the class throws instead of
    // quietly serving fluid values.
    prtest::Package p;
    EXPECT_THROW(p.AddProperty<TovStdPengRobinsonLnFugCoefSolidCO2>("TovStdPengRobinsonLnFugCoefSolidCO2"),
                 KYRException);
}

}  // namespace
