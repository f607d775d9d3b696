// NRTL, condensed NRTL, extraction NRTL and Wilson liquids on the package
// assembled as the built-in activity texts assemble it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActivityTestSupport.h"
#include "foundation/PkgPreferences.h"
#include "models/activity/ActivityLnFug.h"
#include "models/activity/TovCondNRTL.h"
#include "models/activity/TovNRTLLnFugCoef.h"
#include "models/activity/TovWilsonLnFugCoef.h"
#include "compounds/TOVVariables.h"

namespace {

using acttest::Compound;

Compound Liquid(const char* name, const char* cas, const char* family = "")
{
    Compound c{name, cas, family};
    return c;
}

using acttest::ModelPackage;

// g1 and g2 are the expected ln gamma of the first and second compound at mole fraction x1 of the
// first.
struct NrtlCase {
    double x1, tau12, tau21, alpha, g1, g2;
};

// For the first row G12 = exp(-0.15) = 0.8607 and G21 = exp(-0.36) = 0.6977, so ln gamma1 = 0.49 *
// (1.2 * 0.7831 + 0.4687) = 0.6902. Zero tau gives an ideal mixture, and a pure compound has ln
// gamma 0.
TEST(NrtlLiquid, BinaryClosedForm)
{
    const NrtlCase cases[] = {
        {0.3, 0.5, 1.2, 0.3, 0.690158, 0.157539},
        {0.3, 0.0, 0.0, 0.3, 0.0, 0.0},
        {1.0, 0.5, 1.2, 0.3, 0.0, 1.2 + 0.5 * std::exp(-0.15)},
    };
    for (const NrtlCase& c : cases) {
        ModelPackage<TovNRTLLnFugCoef> m(4, "TovNRTLLnFugCoef");
        m.p.Bind();
        m.p.AddCompound(Liquid("A", "100-01-1"));
        m.p.AddCompound(Liquid("B", "100-02-2"));
        // Set takes row, column, pane and value, while GetValue takes the pane first. Pane 0 is
        // the part of tau that does not depend on temperature and pane 3 is alpha, which has to be
        // stored in both directions.
        m.Set(0, 1, 0, c.tau12);
        m.Set(1, 0, 0, c.tau21);
        m.Set(0, 1, 3, c.alpha);
        m.Set(1, 0, 3, c.alpha);
        const std::vector<double> g = m.LnGamma(350.0, 101.325, {c.x1, 1.0 - c.x1});
        EXPECT_NEAR(g[0], c.g1, 1e-6) << c.x1;
        if (c.x1 < 1.0) {
            EXPECT_NEAR(g[1], c.g2, 1e-6) << c.x1;
        }
    }
}

// The estimate applies when the partner's family is "AA"; with "Unknown" the pair stays at zero
// and its source text says so.
TEST(NrtlLiquid, HydrogenFluorideWithAHydrocarbon)
{
    for (const char* family : {"AA", "Unknown"}) {
        ModelPackage<TovNRTLLnFugCoef> m(4, "TovNRTLLnFugCoef");
        m.p.Bind();
        Compound hf = Liquid("HF", "7664-39-3", "IG");
        Compound hc = Liquid("Hexane", "110-54-3", family);
        // Unequal critical temperatures, so the ratio's direction shows:
        // w = Tc(hexane) / Tc(HF) = 507.6 / 461 (the inverse gives 548.49 and 841.60).
        hf.tc = 461.0;
        hc.tc = 507.6;
        // The hydrocarbon goes in first, so hydrogen fluoride has index 1 and the rule must
        // recognise it as the second member of the pair. The two directions get different values,
        // which shows a swap.
        m.p.AddCompound(hc);
        m.p.AddCompound(hf);
        const bool rule = std::string(family) == "AA";
        EXPECT_NEAR(m.matrix->GetValue(1, 0, 1), rule ? 672.6036947939 : 0.0, 1e-9) << family;
        EXPECT_NEAR(m.matrix->GetValue(1, 1, 0), rule ? 1387.2561995662 : 0.0, 1e-9) << family;
        EXPECT_EQ(m.matrix->GetValue(3, 0, 1), rule ? 0.2 : 0.0) << family;
        EXPECT_EQ(m.matrix->GetValue(3, 1, 0), rule ? 0.2 : 0.0) << family;
        EXPECT_EQ(m.matrix->GetParameterSource(0, 1),
                  rule ? "KYR method for HF/HC LLE equilibrium - designed for alkylation processes"
                       : "Set To Zero by Default");
    }
}

// With an estimator present the pair of unlike compounds is filled from group contributions, but a
// compound with itself must stay at zero.
TEST(NrtlLiquid, MissingDiagonalIsZeroEvenWithAnEstimator)
{
    ModelPackage<TovNRTLLnFugCoef> m(4, "TovNRTLLnFugCoef", true);
    m.p.Bind();
    ASSERT_TRUE(m.model->HasEstimator());
    Compound ethanol = Liquid("Ethanol", "64-17-5");
    ethanol.structure = "1 1 1 2 1 15";
    Compound water = acttest::Water();
    water.structure = "1 17";
    m.p.AddCompound(ethanol);
    m.p.AddCompound(water);
    EXPECT_EQ(m.matrix->GetParameterSource(0, 0), "Set To Zero by Default");
    EXPECT_EQ(m.matrix->GetValue(1, 0, 0), 0.0);
    // rfind with position 0 can match only at the start, so this tests the beginning of the source
    // text and leaves the rest open.
    EXPECT_EQ(m.matrix->GetParameterSource(0, 1).rfind("Standard UNIFAC - Aij Tables from Revision 5 1991\n", 0), 0u);
    EXPECT_NE(m.matrix->GetValue(1, 0, 1), 0.0);
    EXPECT_EQ(m.matrix->GetValue(3, 0, 1), 0.3);
}

// Follows one mixture through the special cases of the liquid model: a dissolved gas at zero
// fraction, a change of pressure alone, and parameters large enough to reach the limit on ln phi.
TEST(NrtlLiquid, LightGasesDiluteZeroFractionsClampAndPressure)
{
    ModelPackage<TovNRTLLnFugCoef> m(4, "TovNRTLLnFugCoef");
    auto* lnFug = m.p.Add<TovNRTLLnFug>("TovNRTLLnFug");
    m.p.Bind();
    m.p.AddCompound(acttest::Water());
    m.p.AddCompound(Liquid("B", "100-02-2"));
    m.p.AddCompound(acttest::Methane());
    // No Henry data: the mixed ln H is 0.
    m.p.ZeroHenryPairs(2, {0, 1});
    // The pair data changed without the model being told, so its stored results are dropped before
    // the first evaluation.
    m.model->Invalidate();

    m.p.SetState(300.0, 200.0, {0.5, 0.5, 0.0});
    // Copied because the model's own array is overwritten by later evaluations, and phi[0] is
    // needed again after the pressure change.
    std::vector<double> phi(m.model->CalculateVector(), m.model->CalculateVector() + 3);
    const double* f0 = m.p.standardState->CalculateVector();
    // At zero fraction the gas still has a finite ln phi: its standard-state ln fugacity less ln
    // P, with ln 200 = 5.298.
    EXPECT_NEAR(phi[2], f0[2] - std::log(200.0), 1e-12);
    m.p.SetState(300.0, 200.0, {0.5, 0.5, 0.0});
    // The fugacity itself would need ln 0, so the missing marker is returned.
    EXPECT_EQ(lnFug->CalculateVector()[2], -12321.0);

    // Only the pressure moves: ln phi follows.
    m.p.SetState(300.0, 400.0, {0.5, 0.5, 0.0});
    // Doubling the pressure from 200 to 400 must lower ln phi by ln 2 = 0.693.
    EXPECT_NEAR(m.model->CalculateVector()[0], phi[0] - std::log(2.0), 1e-12);

    // Huge parameters bend towards 150 and never pass it.
    m.Set(0, 1, 0, 1e4);
    m.Set(1, 0, 0, 1e4);
    // The very low pressure adds -ln(1e-10) = 23 to ln phi, on top of the huge activity term.
    m.p.SetState(300.0, 1e-10, {0.5, 0.5, 0.0});
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::fabs(m.model->CalculateVector()[i]), 150.0);
    // Together with the bound of 150 above, this shows that the value is brought close to the
    // limit and not cut to something much smaller.
    EXPECT_GT(m.model->CalculateVector()[0], 145.0);
}

// Equal volumes make the two Lambda values 0.5 and 1.5. At x1 = 0.3 the sums are 0.65 and 1.15, so
// ln gamma1 = -ln 0.65 + 0.7 * (0.5 / 0.65 - 1.5 / 1.15) = 0.0562.
TEST(WilsonLiquid, BinaryClosedFormAndVolumeRatios)
{
    ModelPackage<TovWilsonLnFugCoef> m(3, "TovWilsonLnFugCoef");
    m.p.Bind();
    m.p.AddCompound(Liquid("A", "100-01-1"));
    m.p.AddCompound(Liquid("B", "100-02-2"));
    m.Set(0, 1, 0, std::log(0.5));
    m.Set(1, 0, 0, std::log(1.5));
    const std::vector<double> g = m.LnGamma(330.0, 101.325, {0.3, 0.7});
    EXPECT_NEAR(g[0], 0.056201, 1e-6);
    EXPECT_NEAR(g[1], 0.020773, 1e-6);
    EXPECT_NEAR(m.LnGamma(330.0, 101.325, {1.0, 0.0})[0], 0.0, 1e-14);

    // Zero parameters with unequal volumes: Wilson is not ideal, the
    // Tsuboka-Katayama form is.
    for (bool tk : {false, true}) {
        SCOPED_TRACE(tk ? "Tsuboka-Katayama" : "Wilson");
        ModelPackage<TovWilsonLnFugCoef> w(3, "TovWilsonLnFugCoef");
        ModelPackage<TovWilsonTKLnFugCoef> t(3, "TovWilsonTKLnFugCoef");
        // The volumes differ by a factor of 5.5, so the volume ratio in Lambda is far from 1 even
        // though the energy parameters are zero.
        Compound a = Liquid("A", "100-01-1"), b = Liquid("B", "100-02-2");
        a.volume = 0.02;
        b.volume = 0.11;
        std::vector<double> g2;
        if (tk) {
            t.p.Bind();
            t.p.AddCompound(a);
            t.p.AddCompound(b);
            g2 = t.LnGamma(330.0, 101.325, {0.3, 0.7});
        } else {
            w.p.Bind();
            w.p.AddCompound(a);
            w.p.AddCompound(b);
            g2 = w.LnGamma(330.0, 101.325, {0.3, 0.7});
        }
        if (tk)
            EXPECT_NEAR(g2[0], 0.0, 1e-12);
        else
            EXPECT_GT(std::fabs(g2[0]), 0.05);
    }
}

// Temperature, pressure and composition stay as they are, so a changed stamp can come only from
// the phase type.
TEST(WilsonLiquid, PhaseTypeChangeRecomputes)
{
    ModelPackage<TovWilsonLnFugCoef> m(3, "TovWilsonLnFugCoef");
    m.p.Bind();
    m.p.AddCompound(Liquid("A", "100-01-1"));
    m.p.AddCompound(Liquid("B", "100-02-2"));
    m.p.SetState(330.0, 101.325, {0.3, 0.7}, 1);
    m.model->CalculateVector();
    const int stamp = m.model->GetStamp(3);
    // Set directly on the package, because SetState would write the other state variables as well.
    m.p.package.SetPhaseType(0);
    m.model->CalculateVector();
    EXPECT_NE(m.model->GetStamp(3), stamp);
}

// Five properties share one matrix: zero parameters must give zero for the activity coefficient
// and the excess terms, and then the excess enthalpy is checked against the temperature slope of
// gE/RT.
TEST(CondensedNrtl, ZeroParametersExcessEnthalpyAndPureFugacity)
{
    acttest::Package p;
    auto* matrix = new TOVInteractionMatrix(&p.package, nullptr, nullptr);
    matrix->SetNumberOfPanes(4);
    matrix->SetDataSetName("Cond");
    p.package.AppendMatrix(matrix);
    auto* gamma = p.Add<TovCondNRTLLnGamma>("TovCondNRTLLnGamma");
    auto* phi = p.Add<TovCondNRTLLnFugCoef>("TovCondNRTLLnFugCoef");
    auto* hE = p.Add<TovCondNRTLHE>("TovCondNRTLHE");
    auto* vE = p.Add<TovCondNRTLExcessVolume>("TovCondNRTLExcessVolume");
    auto* gE = p.Add<TovCondNRTLExcessViscosity>("TovCondNRTLExcessViscosity");
    // The matrix is attached before Bind and before any compound is added, so the properties and
    // their parameters grow together.
    for (TOVProperty* q : std::initializer_list<TOVProperty*>{gamma, phi, hE, vE, gE}) q->SetMatrix(matrix);
    p.Bind();
    p.AddCompound(Liquid("A", "100-01-1"));
    p.AddCompound(Liquid("B", "100-02-2"));
    p.SetState(320.0, 101.325, {0.4, 0.6});
    EXPECT_EQ(gamma->CalculateVector()[0], 0.0);
    EXPECT_EQ(hE->CalculateScalar(), 0.0);
    EXPECT_EQ(vE->CalculateScalar(), 0.0);
    EXPECT_EQ(gE->CalculateScalar(), 0.0);

    // hE = -8.31439 T^2 d(gE/RT)/dT, the derivative by central difference.
    const double b = 400.0;
    // The second pass overwrites the first and leaves 400 for one direction and 800 for the other,
    // an asymmetric pair with alpha 0.3.
    for (int k : {0, 1}) {
        matrix->SetParameter(0, 1, 1, b, "test");
        matrix->SetParameter(1, 0, 1, b * (k + 1), "test");
        matrix->SetParameter(0, 1, 3, 0.3, "test");
        matrix->SetParameter(1, 0, 3, 0.3, "test");
    }
    // What the package does after a parameter edit.
    for (int k = 0; k < p.package.GetPropertyCount(); ++k) p.package.GetPropertyAt(k)->Invalidate();
    p.package.ResetChangeCounters();
    const auto gAt = [&](double T) {
        p.SetState(T, 101.325, {0.4, 0.6});
        return gE->CalculateScalar();
    };
    const double h = 1e-3, T = 320.0;
    const double derivative = (gAt(T + h) - gAt(T - h)) / (2 * h);
    // The two difference evaluations leave the state at T + h or T - h, so T is set again before
    // hE is read.
    p.SetState(T, 101.325, {0.4, 0.6});
    EXPECT_NEAR(hE->CalculateScalar(), -8.31439 * T * T * derivative, 1e-5 * std::fabs(hE->CalculateScalar()));

    // A pure compound at its vapour pressure: ln phi = 0.
    p.SetState(T, 1.0, {1.0, 0.0});
    // The vapour pressure depends on temperature, so it is read at a placeholder pressure of 1 and
    // then used as the pressure. With ln gamma = 0 for the pure compound, ln phi = ln Psat - ln P
    // vanishes.
    const double lnPsat = p.vapourPressure->CalculateVector()[0];
    p.SetState(T, std::exp(lnPsat), {1.0, 0.0});
    gamma->Invalidate();
    phi->Invalidate();
    EXPECT_NEAR(phi->CalculateVector()[0], 0.0, 1e-12);
}

// Estimates are filled in as compounds are added, chosen by CAS number or family, and the list is
// then shortened to see that the model follows.
TEST(ExtractionNrtl, BuiltInEstimates)
{
    ModelPackage<KYRNRTLExtraction> m(4, "KYRNRTLExtraction");
    m.p.Bind();
    m.p.AddCompound(Liquid("Acetonitrile", "75-05-8"));
    m.p.AddCompound(Liquid("Toluene", "108-88-3", "AR"));
    // This estimate is the same in both directions, unlike the acetic acid and water pair below.
    EXPECT_EQ(m.matrix->GetValue(1, 0, 1), 193.159);
    EXPECT_EQ(m.matrix->GetValue(1, 1, 0), 193.159);
    EXPECT_EQ(m.matrix->GetValue(3, 0, 1), 0.3);
    EXPECT_EQ(m.matrix->GetParameterSource(0, 1), "Halvorn Group Estimation Method for acetonitrile / aromatics");

    m.p.AddCompound(Liquid("Acetic acid", "64-19-7"));
    m.p.AddCompound(acttest::Water());
    m.Set(2, 3, 1, 1.0);  // the host edits the pair; the next addition resets it
    m.p.AddCompound(Liquid("Unknown", "100-05-5", "Unknown"));
    // The edited value 1.0 is gone and the built-in numbers are back, although the compound just
    // added is not part of this pair.
    EXPECT_EQ(m.matrix->GetValue(1, 2, 3), 197.527);
    EXPECT_EQ(m.matrix->GetValue(1, 3, 2), 77.4563);
    EXPECT_EQ(m.matrix->GetValue(3, 2, 3), 2.09088);
    EXPECT_EQ(m.matrix->GetParameterSource(0, 4), "Set To Zero by Default");

    // Deleting and evaluating at once works on the new list.
    m.p.package.DeleteCompound(4);
    // Index 4 was the last compound, so four equal fractions match the remaining list.
    m.p.SetState(330.0, 101.325, {0.25, 0.25, 0.25, 0.25});
    const double* phi = m.model->CalculateVector();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(phi[i]));

    EXPECT_TRUE(IsAlkeneFamily("DE"));
    for (const char* f : {"AA", "Unknown", ""}) EXPECT_FALSE(IsAlkeneFamily(f)) << f;
}

}  // namespace
