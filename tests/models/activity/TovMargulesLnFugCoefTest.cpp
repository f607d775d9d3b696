// Two-parameter and four-suffix Margules, the condensed four-suffix form and
// van Laar liquids.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActivityTestSupport.h"
#include "models/activity/ActivityLnFug.h"
#include "models/activity/TovMargulesLnFugCoef.h"

namespace {

using acttest::Compound;
using acttest::ModelPackage;

// The structure string matters only to the tests that switch the estimator on. The others leave it
// empty and set their parameters by hand.
Compound LiquidMargulesLnFugCoef(const char* name, const char* cas, const char* family = "", const char* structure = "")
{
    Compound c{name, cas, family};
    c.structure = structure;
    return c;
}

template <class M>
void Binary(ModelPackage<M>& m, double a12, double a21, double d12 = 0.0, double d21 = 0.0)
{
    // Bind, then compounds, then parameters: the cells written below belong to compounds 0 and 1,
    // which must exist first.
    m.p.Bind();
    m.p.AddCompound(LiquidMargulesLnFugCoef("A", "100-01-1"));
    m.p.AddCompound(LiquidMargulesLnFugCoef("B", "100-02-2"));
    m.Set(0, 1, 0, a12);
    m.Set(1, 0, 0, a21);
    // Pane 3 is touched only when a D value is given, so the same helper also serves the models
    // built with 3, whose terms use panes 0 to 2.
    if (d12 != 0.0 || d21 != 0.0) {
        m.Set(0, 1, 3, d12);
        m.Set(1, 0, 3, d21);
    }
}

TEST(MargulesLiquid, BinaryForms)
{
    const double A = 0.8;
    // The end points matter as much as the middle: at 0.0 compound A is infinitely dilute and at
    // 1.0 it is pure, where its ln gamma must vanish.
    for (double x1 : {0.0, 0.2, 0.5, 0.9, 1.0}) {
        SCOPED_TRACE(x1);
        const double x2 = 1.0 - x1;
        ModelPackage<TovMargulesLnFugCoef> two(3, "TovMargulesLnFugCoef");
        Binary(two, A, A);
        ModelPackage<TovMargules4LnFugCoef> four(4, "TovMargules4LnFugCoef");
        Binary(four, A, A);
        // Equal parameters: A x2^2 in both forms (x1 = 0 gives 0 in the two-parameter form).
        EXPECT_NEAR(two.LnGamma(330.0, 100.0, {x1, x2})[0], x1 > 0.0 ? A * x2 * x2 : 0.0, 1e-12);
        // For x1 = 0.2 the expected value is 0.8 * 0.64 = 0.512. The four-suffix form keeps its
        // limit at x1 = 0, where it gives the full A = 0.8.
        EXPECT_NEAR(four.LnGamma(330.0, 100.0, {x1, x2})[0], A * x2 * x2, 1e-12);
        // Unequal parameters and a D term.
        ModelPackage<TovMargulesLnFugCoef> two2(3, "TovMargulesLnFugCoef");
        Binary(two2, 0.5, 1.3);
        // The absent compound is left out because the two-parameter form returns 0 there instead
        // of the limiting value 0.5. At x1 = 0.5 the formula gives 0.25 * (0.5 + 0.8) = 0.325.
        if (x1 > 0.0) {
            EXPECT_NEAR(two2.LnGamma(330.0, 100.0, {x1, x2})[0], x2 * x2 * (0.5 + 2.0 * x1 * (1.3 - 0.5)), 1e-12);
        }
        ModelPackage<TovMargules4LnFugCoef> four2(4, "TovMargules4LnFugCoef");
        Binary(four2, 0.5, 1.3, 0.4, 0.1);
        // Only D12 = 0.4 enters ln gamma of the first compound; D21 = 0.1 differs from it so that
        // a swapped index would show. At x1 = 0.5 the sum is 0.25 * (0.5 + 0.4 + 0.3) = 0.3.
        EXPECT_NEAR(four2.LnGamma(330.0, 100.0, {x1, x2})[0],
                    x2 * x2 * (0.5 + 2.0 * (1.3 - 0.5 - 0.4) * x1 + 3.0 * 0.4 * x1 * x1), 1e-12);
    }
    // The temperature terms: A_ij = a + b/T + c ln T.
    ModelPackage<TovMargulesLnFugCoef> t(3, "TovMargulesLnFugCoef");
    Binary(t, 0.1, 0.1);
    // Pane 1 holds b and pane 2 holds c. Both directions get the same numbers, so the symmetric
    // form A x2^2 still applies.
    t.Set(0, 1, 1, 100.0);
    t.Set(1, 0, 1, 100.0);
    t.Set(0, 1, 2, 0.01);
    t.Set(1, 0, 2, 0.01);
    // This is 0.1 + 0.25 + 0.0599 = 0.4099, and with x2^2 = 0.36 the expected ln gamma is about
    // 0.1476.
    const double a = 0.1 + 100.0 / 400.0 + 0.01 * std::log(400.0);
    EXPECT_NEAR(t.LnGamma(400.0, 100.0, {0.4, 0.6})[0], a * 0.36, 1e-12);
}

TEST(MargulesLiquid, WaterRulesWithTheEstimator)
{
    struct Case {
        const char* family;
        double wp, pw;
        const char* description;
    };
    // The partner keeps the same CAS number and structure in both cases, so the family code alone
    // decides which pair of constants is written.
    const Case cases[] = {{"AA", 2.7, 6.6, "KYR default for undefined Hydrocarbons"},
                          {"AC", 0.4, 8.2, "KYR default for Fatty Acids"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        ModelPackage<TovMargulesLnFugCoef> m(3, "TovMargulesLnFugCoef", true);
        m.p.Bind();
        ASSERT_TRUE(m.model->HasEstimator());
        m.p.AddCompound(LiquidMargulesLnFugCoef("Water", "7732-18-5", "", "1 17"));
        m.p.AddCompound(LiquidMargulesLnFugCoef("Partner", "110-54-3", c.family, "2 1 4 2"));
        // wp is the water row and partner column, pw the reverse. The rule is strongly asymmetric,
        // so a transposed write cannot pass.
        EXPECT_EQ(m.matrix->GetValue(0, 0, 1), c.wp);
        EXPECT_EQ(m.matrix->GetValue(0, 1, 0), c.pw);
        // The rule sets constants without temperature terms, so b and c must be zero.
        for (int k : {1, 2}) {
            EXPECT_EQ(m.matrix->GetValue(k, 0, 1), 0.0);
            EXPECT_EQ(m.matrix->GetValue(k, 1, 0), 0.0);
        }
        EXPECT_EQ(m.matrix->GetParameterSource(0, 1), c.description);
    }
    // Without an estimator the rule does not apply.
    ModelPackage<TovMargulesLnFugCoef> plain(3, "TovMargulesLnFugCoef");
    plain.p.Bind();
    plain.p.AddCompound(LiquidMargulesLnFugCoef("Water", "7732-18-5", "", "1 17"));
    plain.p.AddCompound(LiquidMargulesLnFugCoef("Hexane", "110-54-3", "AA", "2 1 4 2"));
    EXPECT_EQ(plain.matrix->GetValue(0, 0, 1), 0.0);
    EXPECT_EQ(plain.matrix->GetParameterSource(0, 1), "Set To Zero by Default");
    // Four-suffix fits write D = 0 with the fit's description.
    ModelPackage<TovMargules4LnFugCoef> four(4, "TovMargules4LnFugCoef", true);
    four.p.Bind();
    four.p.AddCompound(LiquidMargulesLnFugCoef("Hexane", "110-54-3", "AA", "2 1 4 2"));
    four.p.AddCompound(LiquidMargulesLnFugCoef("Ethanol", "64-17-5", "", "1 1 1 2 1 15"));
    // Only a lower bound is asked of the fitted value, which keeps the test independent of the
    // exact result of the fit. The source text below shows that the fit, and not the zero default,
    // wrote the pair.
    EXPECT_GT(four.matrix->GetValue(0, 0, 1), 0.1);
    EXPECT_EQ(four.matrix->GetValue(3, 0, 1), 0.0);
    EXPECT_NE(four.matrix->GetParameterSource(0, 1), "Set To Zero by Default");
}

TEST(MargulesLiquid, LightGasesCapsClampAndLnFug)
{
    ModelPackage<TovMargules4LnFugCoef> m(4, "TovMargules4LnFugCoef");
    auto* lnFug = m.p.Add<TovMargules4LnFug>("TovMargules4LnFug");
    m.p.Bind();
    m.p.AddCompound(acttest::Water());
    m.p.AddCompound(LiquidMargulesLnFugCoef("B", "100-02-2"));
    m.p.AddCompound(acttest::Methane());
    // Adding methane may have filled in Henry estimates. They are cleared for both solvents so
    // that the expected value below needs only the standard state.
    m.p.ZeroHenryPairs(2, {0, 1});
    // The matrix was changed after the compounds were added, so the model is told to drop what it
    // derived from the earlier parameters.
    m.model->Invalidate();
    // No Henry data: the light gas keeps ln f0 - ln P.
    m.p.SetState(300.0, 200.0, {0.5, 0.4, 0.1});
    const double phi2 = m.model->CalculateVector()[2];
    EXPECT_NEAR(phi2, m.p.standardState->CalculateVector()[2] - std::log(200.0), 1e-12);
    m.p.SetState(300.0, 200.0, {0.5, 0.5, 0.0});
    // Methane has mole fraction zero here, and ln x has no finite value. The marker -12321 is
    // returned in its place.
    EXPECT_EQ(lnFug->CalculateVector()[2], -12321.0);
    // ln gamma capped at ln 1e38, ln phi bent below 150.
    m.Set(0, 1, 0, 1e3);
    m.Set(1, 0, 0, 1e3);
    // Uncapped, ln gamma of the first compound would be 1000 * 0.99^2 = 980, far above ln 1e38,
    // which is about 87.5. The check against 80 shows that the cap limits the value without
    // discarding it.
    const std::vector<double> g = m.LnGamma(300.0, 200.0, {0.01, 0.99, 0.0});
    EXPECT_LE(m.model->CalculateVector()[0], 150.0);
    EXPECT_GT(g[0], 80.0);
}

TEST(CondensedMargules, HydrogenSulfideSulfurPairsHeldOutsideTheRange)
{
    // The polynomial is held at its end values, so any temperature below 373.15 gives the same A
    // as 373.15, and any above 723.15 the same as 723.15. The third check makes sure it is not
    // constant in between.
    EXPECT_EQ(TovCondMargules4LnGamma::HydrogenSulfideSulfurA(300.0), TovCondMargules4LnGamma::HydrogenSulfideSulfurA(373.15));
    EXPECT_EQ(TovCondMargules4LnGamma::HydrogenSulfideSulfurA(900.0), TovCondMargules4LnGamma::HydrogenSulfideSulfurA(723.15));
    EXPECT_NE(TovCondMargules4LnGamma::HydrogenSulfideSulfurA(500.0), TovCondMargules4LnGamma::HydrogenSulfideSulfurA(600.0));
    ModelPackage<TovCondMargules4LnGamma> m(4, "TovCondMargules4LnGamma");
    m.p.Bind();
    m.p.AddCompound(LiquidMargulesLnFugCoef("H2S", "7783-06-4"));
    m.p.AddCompound(LiquidMargulesLnFugCoef("S8", "10544500"));
    m.Set(0, 1, 0, 5.0);  // replaced by the polynomial
    m.Set(1, 0, 0, 5.0);
    // 300 and 800 lie outside the range on either side, so the model itself must apply the held
    // values as well.
    for (double T : {300.0, 500.0, 800.0}) {
        SCOPED_TRACE(T);
        m.p.SetState(T, 100.0, {0.3, 0.7});
        const double A = TovCondMargules4LnGamma::HydrogenSulfideSulfurA(T);
        // 0.49 is x2^2 for x2 = 0.7. The cap is applied to the reference too, because the
        // polynomial may exceed it.
        const double expected = std::min(A * 0.49, kLnGammaCap);
        EXPECT_NEAR(m.model->CalculateVector()[0], expected, 1e-9 * std::fabs(expected) + 1e-12);
    }
}

TEST(VanLaarLiquid, FormsSignChangeAndCap)
{
    // Equal signs: the classical van Laar form.
    ModelPackage<TovvanLaarLnFugCoef> m(4, "TovvanLaarLnFugCoef");
    Binary(m, 1.2, 0.6);
    for (double x1 : {0.0, 0.3, 0.7}) {
        // For x1 = 0.3, z = 0.36 / (0.36 + 0.42) = 0.4615 and ln gamma = 1.2 * 0.5385^2, about
        // 0.348.
        const double x2 = 1.0 - x1, z = 1.2 * x1 / (1.2 * x1 + 0.6 * x2);
        EXPECT_NEAR(m.LnGamma(330.0, 100.0, {x1, x2})[0], 1.2 * (1.0 - z) * (1.0 - z), 1e-12) << x1;
    }
    // Pure A gives z = 1, so the bracket closes and ln gamma is zero.
    EXPECT_NEAR(m.LnGamma(330.0, 100.0, {1.0, 0.0})[0], 0.0, 1e-12);
    // Opposite signs: the bracket 1 - 4 z changes sign at z = 0.25.
    ModelPackage<TovvanLaarLnFugCoef> o(4, "TovvanLaarLnFugCoef");
    // Equal magnitudes make z equal to x1, so the fractions below can be read directly as z: 0.2
    // leaves the bracket at +0.2 and 0.3 at -0.2.
    Binary(o, 1.0, -1.0);
    // z = |A12| x1 / (|A12| x1 + |A21| x2) = x1 here.
    EXPECT_GT(o.LnGamma(330.0, 100.0, {0.2, 0.8})[0], 0.0);
    EXPECT_LT(o.LnGamma(330.0, 100.0, {0.3, 0.7})[0], 0.0);
    EXPECT_NEAR(o.LnGamma(330.0, 100.0, {0.25, 0.75})[0], 0.0, 1e-12);
    // The cap.
    ModelPackage<TovvanLaarLnFugCoef> c(4, "TovvanLaarLnFugCoef");
    Binary(c, 500.0, 500.0);
    // At infinite dilution z = 0 and ln gamma would be the whole parameter, 500, so only the cap
    // can produce this result.
    EXPECT_NEAR(c.LnGamma(330.0, 1.0, {0.0, 1.0})[0], kLnGammaCap, 1e-9);
}

}  // namespace
