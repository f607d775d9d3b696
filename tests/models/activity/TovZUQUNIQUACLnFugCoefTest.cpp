// The sulfolane UNIQUAC liquids: the Watson-factor correlation, the
// infinite-dilution targets of the VLE form and the pairs left to UNIFAC.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ActivityTestSupport.h"
#include "models/activity/TovZUQUNIQUACLnFugCoef.h"

namespace {

using acttest::Compound;
using acttest::ModelPackage;

// A hydrocarbon boiling at 400 K whose density gives the Watson factor kw.
Compound Hydrocarbon(double kw, const char* family = "AA")
{
    Compound c{"Hydrocarbon", "142-82-5", family};
    c.tb = 400.0;
    c.density = 999.022 * std::cbrt(1.8 * 400.0) / kw;
    c.r = 5.17, c.q = 4.4, c.structure = "2 1 5 2";
    return c;
}

Compound Sulfolane()
{
    Compound c{"Sulfolane", "126-33-0", ""};
    c.r = 4.04, c.q = 3.2, c.structure = "";
    return c;
}

TEST(SulfolaneUniquac, WatsonFactorCorrelation)
{
    ModelPackage<TovZUQUNIQUACLnFugCoef> m(3, "TovZUQUNIQUACLnFugCoef");
    m.p.Bind();
    m.p.AddCompound(Sulfolane());
    m.p.AddCompound(Hydrocarbon(12.0));
    EXPECT_EQ(m.model->SulfolaneIndex(), 0);
    EXPECT_NEAR(m.model->WatsonFactor(1), 12.0, 1e-12);
    EXPECT_NEAR(m.matrix->GetValue(1, 0, 1), -34.19963, 1e-5);   // b(S, H)
    EXPECT_NEAR(m.matrix->GetValue(1, 1, 0), -409.42971, 1e-5);  // b(H, S)
    for (int k : {0, 2}) {
        EXPECT_EQ(m.matrix->GetValue(k, 0, 1), 0.0);
        EXPECT_EQ(m.matrix->GetValue(k, 1, 0), 0.0);
    }
    EXPECT_EQ(m.matrix->GetParameterSource(0, 1), "ZUQ Generalized Hydrocarbon / Sulfolane Model");
    // The same with the hydrocarbon first.
    ModelPackage<TovZUQUNIQUACLnFugCoef> r(3, "TovZUQUNIQUACLnFugCoef");
    r.p.Bind();
    r.p.AddCompound(Hydrocarbon(12.0));
    r.p.AddCompound(Sulfolane());
    EXPECT_NEAR(r.matrix->GetValue(1, 1, 0), -34.19963, 1e-5);
    EXPECT_NEAR(r.matrix->GetValue(1, 0, 1), -409.42971, 1e-5);
}

TEST(SulfolaneUniquac, InfiniteDilutionTargets)
{
    const struct {
        double kw, yS;
    } cases[] = {{10.0, 1.014}, {11.0, 4.55865}, {12.0, 4.595812}};
    for (const auto& c : cases) {
        double yS = 0.0, yH = 0.0;
        TovZUQUNIQUACLnFugCoef::InfiniteDilutionLnGamma(c.kw, yS, yH);
        EXPECT_NEAR(yS, c.yS, 1e-6) << c.kw;
        EXPECT_NEAR(yH, 6.26591 * c.kw - 0.247448 * c.kw * c.kw - 35.245, 1e-12) << c.kw;
    }
}

TEST(SulfolaneUniquac, NonHydrocarbonsAndTheVleFormWithoutEstimatorGoToTheDefaults)
{
    for (const char* family : {"Unknown", ""}) {
        SCOPED_TRACE(family);
        ModelPackage<TovZUQUNIQUACLnFugCoef> m(3, "TovZUQUNIQUACLnFugCoef");
        m.p.Bind();
        m.p.AddCompound(Sulfolane());
        m.p.AddCompound(Hydrocarbon(12.0, family));
        EXPECT_EQ(m.matrix->GetValue(1, 0, 1), 0.0);
        EXPECT_EQ(m.matrix->GetParameterSource(0, 1), "Set To Zero by Default");
    }
    ModelPackage<TovZUQUNIQUACVLnFugCoef> v(3, "TovZUQUNIQUACVLnFugCoef");
    v.p.Bind();
    v.p.AddCompound(Sulfolane());
    v.p.AddCompound(Hydrocarbon(12.0));
    EXPECT_EQ(v.matrix->GetParameterSource(0, 1), "Set To Zero by Default");
    // With the estimator the VLE form fits the two targets; the estimator
    // keeps the two compounds of its last UNIFAC estimate.
    ModelPackage<TovZUQUNIQUACVLnFugCoef> e(3, "TovZUQUNIQUACVLnFugCoef", true);
    e.p.Bind();
    ASSERT_TRUE(e.model->HasEstimator());
    e.p.AddCompound(Hydrocarbon(12.0));
    Compound ethanol{"Ethanol", "64-17-5", ""};
    ethanol.structure = "1 1 1 2 1 15", ethanol.r = 2.1055, ethanol.q = 1.972;
    e.p.AddCompound(ethanol);
    e.p.AddCompound(Sulfolane());
    EXPECT_EQ(e.matrix->GetParameterSource(0, 2), "ZUQ Generalized Hydrocarbon / Sulfolane VLE Model");
    EXPECT_NE(e.matrix->GetValue(1, 0, 2), 0.0);
    EXPECT_EQ(e.matrix->GetParameterSource(1, 2).find("ZUQ"), std::string::npos);  // ethanol is no hydrocarbon
}

}  // namespace
