// Margules sour-water liquid: the blending weights, the held compounds, the
// pH and the ion-composition report, with the real speciation.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "ActivityTestSupport.h"
#include "foundation/CLocale.h"
#include "models/activity/TovMargulesSourLnFugCoef.h"

namespace {

using acttest::Compound;
using acttest::ModelPackage;

TEST(MargulesSourWeights, SpeciationAndSoluteWeights)
{
    struct Case {
        double xw, J;
    };
    // This lies halfway through the last narrow ramp, where the weight falls from 1 to 0 as the
    // liquid becomes pure water. The ratio of logarithms is about 0.5e-9 / 1e-9 = 0.5.
    const double near1 = 0.9999999995;
    // The weight is zero up to 0.05, rises to 1 at 0.1, stays there up to 0.999999999 and drops
    // back to zero at 1.0. Both ends of each ramp are listed.
    const Case cases[] = {{0.01, 0.0}, {0.05, 0.0}, {0.1, 1.0}, {0.5, 1.0}, {0.999999999, 1.0},
                          {near1, std::log(near1) / std::log(0.999999999)}, {1.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xw);
        EXPECT_NEAR(SourSpeciationWeight(c.xw), c.J, 1e-9);
    }
    EXPECT_GT(SourSpeciationWeight(0.07), 0.0);
    EXPECT_LT(SourSpeciationWeight(0.07), 1.0);

    struct Solute {
        double xs, w;
    };
    // The solute weight rises between 1e-12 and 1e-6, is flat up to 0.4 and is gone again at 0.5.
    const Solute solutes[] = {{0.0, 0.0}, {1e-12, 0.0}, {1e-6, 1.0}, {0.01, 1.0}, {0.4, 1.0}, {0.5, 0.0}, {0.6, 0.0}};
    for (const Solute& s : solutes) {
        SCOPED_TRACE(s.xs);
        EXPECT_DOUBLE_EQ(SourSoluteWeight(s.xs, 1.0), s.w);
    }
    // The ramp is linear in the logarithm: 1e-9 lies three decades above 1e-12 out of six, hence
    // 0.5.
    EXPECT_NEAR(SourSoluteWeight(1e-9, 1.0), 0.5, 1e-12);
    // On the plateau the result equals the speciation weight passed as the second argument.
    EXPECT_DOUBLE_EQ(SourSoluteWeight(0.01, 0.3), 0.3);
    // A ramp that runs downwards and one with a logarithm below the floor.
    EXPECT_NEAR(LogRamp(0.5, 0.4, 0.45), std::log(0.45 / 0.5) / std::log(0.4 / 0.5), 1e-15);
    // The zero bound has no logarithm, so -150 stands in for it. With ln 1e-30 = -69.08 the ramp
    // gives 80.92 / 150, about 0.54. For 1e-70 the logarithm, -161.2, is already below the floor,
    // and the result is held at 0 and not negative.
    EXPECT_DOUBLE_EQ(LogRamp(0.0, 1.0, 1e-30), (std::log(1e-30) + 150.0) / 150.0);
    EXPECT_DOUBLE_EQ(LogRamp(0.0, 1.0, 1e-70), 0.0);
}

Compound Solute(const char* name, const char* cas, double mw)
{
    Compound c{name, cas, "", mw};
    return c;
}

struct SourLiquid : ModelPackage<TovMargulesSourLnFugCoef> {
    SourLiquid() : ModelPackage(3, "TovMargulesSourLnFugCoef")
    {
        // The pH property is added before Bind so that it is present when the package connects its
        // properties.
        pH = p.Add<TovMargulesSourpH>("TovMargulesSourpH");
        p.Bind();
    }
    // Phase 1 is the liquid and 0 the vapour. The result is copied out of the model's buffer, so
    // it stays valid when a later call computes another state.
    std::vector<double> LnPhi(double T, double P, const std::vector<double>& x, int phase = 1)
    {
        p.SetState(T, P, x, phase);
        const double* v = model->CalculateVector();
        return std::vector<double>(v, v + x.size());
    }
    TovMargulesSourpH* pH = nullptr;
};

TEST(MargulesSourLiquid, SaltsAndUreaAreHeldInTheLiquid)
{
    SourLiquid m;
    m.p.AddCompound(acttest::Water());
    m.p.AddCompound(Solute("NaOH", "1310-73-2", 40.0));
    m.p.AddCompound(Solute("NaCl", "7647-14-5", 58.44));
    m.p.AddCompound(Solute("Urea", "57-13-6", 60.06));
    m.p.AddCompound(Solute("Na2CO3", "497-19-8", 105.99));
    const double T = 320.0;
    const std::vector<double> v = m.LnPhi(T, 150.0, {0.9, 0.02, 0.03, 0.04, 0.01});
    // Four different mole fractions share one value, -37.003125 at 320 K, so the held value does
    // not depend on composition.
    for (int i = 1; i < 5; ++i) EXPECT_DOUBLE_EQ(v[static_cast<size_t>(i)], -37.0 - 1.0 / T) << i;
    // Roles map to package indices, and urea was the fourth compound added.
    EXPECT_EQ(m.model->RoleIndex(TovMargulesSourLnFugCoef::kUrea), 3);
}

TEST(MargulesSourLiquid, VapourHasNoPHAndAnUnchangedStateWritesNoNewReport)
{
    SourLiquid m;
    m.p.AddCompound(acttest::Water());
    m.p.AddCompound(Solute("Ammonia", "7664-41-7", 17.03));
    m.p.ZeroHenryPairs(1, {0});
    // The same composition is used in both phases, so the phase flag alone makes the pH
    // unavailable.
    m.p.SetState(330.0, 200.0, {0.99, 0.01}, 0);
    EXPECT_DOUBLE_EQ(m.pH->CalculateScalar(), -12321.0);

    m.p.SetState(330.0, 200.0, {0.99, 0.01}, 1);
    const double pH = m.pH->CalculateScalar();
    // Ammonia is a weak base, so the solution must lie on the alkaline side.
    EXPECT_GT(pH, 7.0);
    EXPECT_EQ(m.p.package.GetPostedResultName(), "TovMargulesSourLnFugCoef");
    const std::string report = m.p.package.GetPostedResultText();
    EXPECT_EQ(report.substr(0, 5), "13;Wa");
    // Clearing the posted text makes any second write visible. The command below is accepted and
    // returns 1, yet the text stays empty because the state has not changed.
    m.p.package.SetExtraOutputText("", "");
    EXPECT_EQ(m.model->CustomCommand("kyrTHERMO", "IonComposition", ""), 1);
    EXPECT_EQ(m.p.package.GetPostedResultText(), "");
    EXPECT_DOUBLE_EQ(m.model->CalculateScalar(), pH);
    // A shortened command name is not recognised and returns 0.
    EXPECT_EQ(m.model->CustomCommand("kyrthermo", "IONCOMP", ""), 0);
}

TEST(MargulesSourLiquid, ReportWithoutSolutesIsWrittenInTheCLocale)
{
    SourLiquid m;
    m.p.AddCompound(acttest::Water());
    m.p.AddCompound(Solute("NaOH", "1310-73-2", 40.0));
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied at once, because the pointer from setlocale may refer to storage that the
    // next call changes.
    const std::string saved = previous ? previous : "C";
    // The German locale may not be installed. The test then still checks the format but skips the
    // search for decimal commas.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    m.LnPhi(330.0, 200.0, {0.9, 0.1});
    // The old locale is restored before the first expectation, so a failure cannot leave the
    // process with another decimal separator.
    std::setlocale(LC_NUMERIC, saved.c_str());
    const std::string text = m.p.package.GetPostedResultText();
    // The leading 10 counts the names that follow: two compounds and eight ions. The ion entries
    // appear even though no solute feeds them, and the first of them is zero.
    const std::string head = "10;Water;NaOH;HCO3-;CO3--;HS-;S--;NH4+;OH-;H+;Cl-; 9.00000e-01; 1.00000e-01; 0.00000e+00;";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // Block 2: each value over 18.015 times the water entry.
    EXPECT_NE(text.find(tov::CFormat("%12.5e;", 0.1 / (18.015 * 0.9))), std::string::npos);
    if (german) {
        EXPECT_EQ(text.find(','), std::string::npos);
    }
    EXPECT_EQ(m.model->CalculateScalar(), -12321.0);
}

TEST(MargulesSourLiquid, WithoutWaterNoRoleIsRead)
{
    SourLiquid m;
    m.p.AddCompound(Solute("Ammonia", "7664-41-7", 17.03));
    m.p.AddCompound(Solute("Urea", "57-13-6", 60.06));
    // The marker is no valid index, so code that uses a role must test for it before reading the
    // composition.
    EXPECT_EQ(m.model->RoleIndex(TovMargulesSourLnFugCoef::kWater), -12321);
    const std::vector<double> v = m.LnPhi(330.0, 200.0, {0.5, 0.5});
    // Urea is held at its fixed value even when there is no water.
    EXPECT_DOUBLE_EQ(v[1], -37.0 - 1.0 / 330.0);
    EXPECT_TRUE(std::isfinite(v[0]));
    EXPECT_EQ(m.model->CalculateScalar(), -12321.0);
}

TEST(MargulesSourLiquid, FailedSpeciationLeavesTheWholeVectorUnspeciated)
{
    // So hot that the speciation's NH3 Henry constant overflows.
    SourLiquid m;
    m.p.AddCompound(acttest::Water());
    m.p.AddCompound(Solute("Ammonia", "7664-41-7", 17.03));
    m.p.AddCompound(Solute("SulfurDioxide", "7446-09-5", 64.06));
    m.p.ZeroHenryPairs(1, {0});
    m.p.ZeroHenryPairs(2, {0});
    const std::vector<double> v = m.LnPhi(1e5, 200.0, {0.97, 0.02, 0.01});
    // This refers to the model's own vector, so it is compared before the next LnPhi call below
    // can change it.
    const std::vector<double>& plain = m.model->UnspeciatedLnFugCoefs();
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_TRUE(std::isfinite(v[i])) << i;
        // Exact equality is intended: after a failure every entry must come from the unspeciated
        // result, with no mixture of blended and plain values.
        EXPECT_EQ(v[i], plain[i]) << i;
    }
    EXPECT_EQ(m.model->CalculateScalar(), -12321.0);
    // The same liquid at a sane temperature speciates.
    m.LnPhi(330.0, 200.0, {0.97, 0.02, 0.01});
    // The same model object is reused, which shows that a failed speciation does not block later
    // ones.
    EXPECT_NE(m.model->CalculateScalar(), -12321.0);
}

TEST(MargulesSourLiquid, AnUnconvergedPHSearchLeavesTheWholeVectorUnspeciated)
{
    SourLiquid m;
    m.p.AddCompound(acttest::Water());
    m.p.AddCompound(Solute("Ammonia", "7664-41-7", 17.03));
    m.p.AddCompound(Solute("SulfurDioxide", "7446-09-5", 64.06));
    m.p.ZeroHenryPairs(1, {0});
    m.p.ZeroHenryPairs(2, {0});
    const std::vector<double> x = {0.97, 0.02, 0.01};
    m.LnPhi(330.0, 200.0, x);
    // This control run shows that the liquid does speciate, so the failure below comes from the
    // step limit alone.
    ASSERT_NE(m.model->CalculateScalar(), -12321.0) << "speciated with the full search";
    // Three pH steps from neutral cannot balance the charge: finite values
    // that are not a solution.
    auto& state = const_cast<SourSpeciationState&>(m.model->Speciation());
    state.stepLimit = 3;
    // The temperature moves by half a kelvin so that the state counts as new. An unchanged state
    // could return the earlier converged result without running the shortened search.
    const std::vector<double> v = m.LnPhi(330.5, 200.0, x);
    const std::vector<double>& plain = m.model->UnspeciatedLnFugCoefs();
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i], plain[i]) << i;
    EXPECT_EQ(m.model->CalculateScalar(), -12321.0);
}

}  // namespace
