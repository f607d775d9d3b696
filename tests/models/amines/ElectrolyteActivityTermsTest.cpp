// The three electrolyte activity terms evaluated on their own, as the CO2
// freezing calculation uses the NRTL term.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/amines/ElectrolyteNRTLTerm.h"
#include "models/amines/PitzerDebyeHuckelTerm.h"
#include "models/amines/QuadraticInteractionTerm.h"
#include "models/amines/RowTable.h"

namespace {

// Each case evaluates one term outside its range and a twin exactly at the limit; the two must
// agree. Form 0 holds T within 273.15 to 500, form 1 within 273.15 to 493.15.
TEST(QuadraticInteractionTerm, HoldsTheTemperatureInsideItsRange)
{
    struct Case {
        int form;
        double outside, limit;
    };
    for (const Case c : {Case{0, 250.0, 273.15}, Case{0, 600.0, 500.0}, Case{1, 600.0, 493.15}, Case{1, 200.0, 273.15}}) {
        // Only the [0][1] entries are written, so the expected numbers rely on a new RowTable
        // being all zero.
        RowTable a(2, 2), zero(2, 2), b(2, 2), cc(2, 2);
        a[0][1] = 0.3;
        b[0][1] = 0.002;
        cc[0][1] = -1e-6;
        QuadraticInteractionTerm outside(2, c.form), atLimit(2, c.form);
        for (auto* term : {&outside, &atLimit})
            SetElectrolyteSymmetricPairs(a.Rows(), zero.Rows(), zero.Rows(), b.Rows(), cc.Rows(), *term);
        const double x[2] = {0.4, 0.6};
        outside.CalculateLnGamma(c.outside, x);
        atLimit.CalculateLnGamma(c.limit, x);
        // At the 500 limit W = 0.3 + 1.0 - 0.25 = 1.05. Using the outside temperature of 600
        // instead would give 1.14.
        const double w = 0.3 + 0.002 * c.limit - 1e-6 * c.limit * c.limit;
        // The sources hold the pair at [0][1] only; reading [1][0] also shows that the interaction
        // is mirrored.
        EXPECT_DOUBLE_EQ(outside.interaction[1][0], w);
        EXPECT_DOUBLE_EQ(outside.lnGamma[0], atLimit.lnGamma[0]);
        // G^E/RT = -2 x0 x1 W: ln gamma_0 = q - 2 s_0.
        const double q = 2.0 * x[0] * x[1] * w;
        // With W = 1.05, q = 2 * 0.4 * 0.6 * 1.05 = 0.504 and the second part is 1.26, so ln
        // gamma_0 = -0.756, the same as -2 W x1^2.
        EXPECT_NEAR(outside.lnGamma[0], q - 2.0 * w * x[1], 1e-15);
    }
}

TEST(QuadraticInteractionTerm, UsesOnlyTheUpperTriangleOfItsSources)
{
    RowTable a(2, 2), zero(2, 2);
    a[0][1] = 0.5;
    // A value that could not go unnoticed if the lower triangle were read or averaged in.
    a[1][0] = 99.0;
    QuadraticInteractionTerm term(2, 0);
    SetElectrolyteSymmetricPairs(a.Rows(), zero.Rows(), zero.Rows(), zero.Rows(), zero.Rows(), term);
    EXPECT_EQ(term.constantTerm[1][0], 0.5);
    EXPECT_EQ(term.constantTerm[0][1], 0.5);
}

// Water with one 1:1 salt pair and a neutral solute.
class IonicSolution : public ::testing::Test {
protected:
    // Only entry 0 has a volume and a dielectric constant, so the solvent's properties come from
    // water alone. The types go with the charges: 5 is given to the +1 ion, 6 to the -1 ion and 1
    // to the neutral solute.
    IonicSolution() : term(4)
    {
        const double charges[4] = {0, 1, -1, 0};
        const double volumes[4] = {1.8e-5, 0, 0, 0};
        const double dielectric[4] = {78.4, 0, 0, 0};
        const int types[4] = {0, 5, 6, 1};
        SetElectrolyteSpeciesData(term, charges, volumes, dielectric, types);
    }
    PitzerDebyeHuckelTerm term;
};

TEST_F(IonicSolution, NeutralSpeciesGetsThePositiveLongRangeTerm)
{
    const double x[4] = {0.9, 0.04, 0.04, 0.02};
    const double t = 298.15;
    term.CalculateLnGamma(t, x);
    const double d = 1.0 / 1.8e-5;
    // The Bjerrum length e^2 / (4 pi eps0 eps k T), about 7.15e-10 m here. Pi is cut to 3.14159 on
    // purpose: the full value differs by some 8e-7 relative, far more than the 1e-12 allowed
    // below, so the constants must keep the digits the term uses.
    const double e2 = 1.602177e-19 * 1.602177e-19 / (4 * 3.14159 * 8.8541878e-12 * 78.4 * 1.38066e-23 * t);
    const double a = std::sqrt(2 * 3.14159 * 6.022137e23 * d) * std::pow(e2, 1.5) / 3.0;
    // Half the sum of x z^2 over the ions: 0.5 * (0.04 + 0.04).
    const double ionic = 0.04;
    EXPECT_NEAR(term.debyeHuckelA, a, 1e-12 * a);
    EXPECT_NEAR(term.ionicStrength, ionic, 1e-15);
    // With A near 2.92 this is 2 * 2.92 * 0.008 / (1 + 14 * 0.2), about 0.0123. It holds for a
    // species of zero charge, so water and the solute must show the same number.
    const double neutral = 2.0 * a * std::pow(ionic, 1.5) / (1.0 + 14.0 * std::sqrt(ionic));
    EXPECT_GT(neutral, 0.0);
    EXPECT_NEAR(term.lnGamma[3], neutral, 1e-14);
    EXPECT_NEAR(term.lnGamma[0], neutral, 1e-14);
    EXPECT_LT(term.lnGamma[1], 0.0);
    // The charge enters squared, so +1 and -1 ions get equal values.
    EXPECT_DOUBLE_EQ(term.lnGamma[1], term.lnGamma[2]);
}

TEST_F(IonicSolution, NoSolventGivesNoLongRangeTerm)
{
    // Without water there is no solvent density or dielectric constant to build A from, and the
    // term must come out as exact zeros, not NaN.
    const double x[4] = {0.0, 0.3, 0.3, 0.4};
    term.CalculateLnGamma(298.15, x);
    EXPECT_EQ(term.debyeHuckelA, 0.0);
    for (double v : term.lnGamma) EXPECT_EQ(v, 0.0);
}

// Water, a dissolved gas and a salt with non-zero NRTL parameters.
ElectrolyteNRTLTerm MakeNrtl(int form)
{
    // The b values differ across the diagonal, so swapped indices would change the results. c
    // stays at zero, which keeps both forms on the same tau.
    RowTable a(3, 3), b(3, 3), c(3, 3), alpha(3, 3);
    const double bs[3][3] = {{0, 350, 200}, {-120, 0, 80}, {90, -60, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            b[i][j] = bs[i][j];
            alpha[i][j] = i == j ? 0.0 : 0.3;
            a[i][j] = i == j ? 0.0 : 0.1;
        }
    ElectrolyteNRTLTerm term(3, form);
    const int types[3] = {0, 1, 4};
    SetElectrolytePairMatrices(term, types, a.Rows(), b.Rows(), c.Rows(), alpha.Rows());
    return term;
}

TEST(ElectrolyteNRTLTerm, SoluteAtInfiniteDilutionInSolventIsNearZero)
{
    for (int form : {0, 1}) {
        ElectrolyteNRTLTerm term = MakeNrtl(form);
        // The solute is present at 1e-12 and not at zero, so its own value is computed and can be
        // compared with its reference.
        const double x[3] = {1.0 - 1e-12, 1e-12, 0.0};
        term.CalculateLnGamma(313.15, x);
        EXPECT_NEAR(term.lnGamma[1], 0.0, 1e-9) << form;
        EXPECT_NEAR(term.lnGamma[0], 0.0, 1e-9) << form;
        // The local-composition value itself is not small: the reference is subtracted.
        EXPECT_GT(std::fabs(term.lnGammaReference[1]), 0.1);
    }
}

TEST(ElectrolyteNRTLTerm, TraceSpeciesContributionByForm)
{
    const double full[3] = {0.8, 0.2 - 1e-25, 1e-25};
    ElectrolyteNRTLTerm form0 = MakeNrtl(0);
    ElectrolyteNRTLTerm form1 = MakeNrtl(1);
    // LocalCompositionLnGamma is called directly below, without CalculateLnGamma, so the
    // temperature has to be set by hand first.
    form0.UpdateTemperature(313.15);
    form1.UpdateTemperature(313.15);
    std::vector<double> out0(3), out1(3);
    form0.LocalCompositionLnGamma(out0.data(), full);
    form1.LocalCompositionLnGamma(out1.data(), full);
    // Form 1 fades between 1e-20 and 1e-32 by ln x; form 0 keeps the full value
    // (the same tau here: no third coefficient).
    const double weight = (std::log(1e-32) - std::log(1e-25)) / (std::log(1e-32) - std::log(1e-20));
    // Were both values zero, the comparison below would pass without testing anything. The weight
    // there is (32 - 25) / (32 - 20) = 7/12, about 0.583.
    EXPECT_NE(out0[2], 0.0);
    EXPECT_NEAR(out1[2], out0[2] * weight, 1e-12 * std::fabs(out0[2]));

    const double absent0[3] = {0.8, 0.2, 1e-38};
    form0.LocalCompositionLnGamma(out0.data(), absent0);
    EXPECT_EQ(out0[2], 0.0);
    // The lower end of the fade is inclusive: at exactly 1e-32 the contribution is already zero.
    const double absent1[3] = {0.8, 0.2, 1e-32};
    form1.LocalCompositionLnGamma(out1.data(), absent1);
    EXPECT_EQ(out1[2], 0.0);
}

TEST(ElectrolyteNRTLTerm, SaltKeepsThePureLiquidReference)
{
    ElectrolyteNRTLTerm term = MakeNrtl(0);
    const double x[3] = {0.7, 0.1, 0.2};
    term.CalculateLnGamma(330.0, x);
    std::vector<double> local(3);
    // No temperature is passed here; the term still holds the 330 K set by CalculateLnGamma, which
    // is why the two sets can be compared. Only the solute, index 1, has a reference taken off.
    term.LocalCompositionLnGamma(local.data(), x);
    EXPECT_DOUBLE_EQ(term.lnGamma[2], local[2]);
    EXPECT_DOUBLE_EQ(term.lnGamma[0], local[0]);
    EXPECT_DOUBLE_EQ(term.lnGamma[1], local[1] - term.lnGammaReference[1]);
}

}  // namespace
