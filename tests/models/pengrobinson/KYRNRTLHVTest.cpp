// NRTL term of the Huron-Vidal rule: ln gamma, its derivatives and the
// default pair parameters.
#include "models/pengrobinson/KYRNRTLHV.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HuronVidalTestSupport.h"

namespace {

// Both texts are compared in full with the source a matrix cell reports, so a change of wording in
// the model has to be made here too.
const char* const kAlkanes = "Halvorn Group Estimation Method for acetonitrile / alkanes";
const char* const kZero = "Set To Zero by Default";

// Returning std::string makes EXPECT_EQ compare the characters with the constants above instead of
// comparing two pointers.
std::string Source(const TOVInteractionMatrix& m, int k, int i, int j) { return m.GetPane(k)->GetCellSource(i, j); }

TEST(KYRNRTLHV, VanishesForAPureCompoundAndForZeroTau)
{
    hvtest::Package p(true, true, false);
    p.AddCompound(hvtest::kMethane);
    p.SetState(300.0, 1000.0, {1.0});
    // Zero is checked exactly, not within a tolerance: a lone compound must leave no rounding
    // residue.
    EXPECT_EQ(p.nrtl->CalculateVector()[0], 0.0);
    p.AddCompound(hvtest::kHexane);
    // Non-randomness alone does nothing while tau is 0 in both directions.
    p.SetPair(0, 1, 0.0, 0.0, 0.0, 0.3);
    p.SetPair(1, 0, 0.0, 0.0, 0.0, 0.3);
    p.SetState(300.0, 1000.0, {0.4, 0.6});
    const double* lng = p.nrtl->CalculateVector();
    EXPECT_EQ(lng[0], 0.0);
    EXPECT_EQ(lng[1], 0.0);
}

TEST(KYRNRTLHV, AcetonitrileWithAnAlkaneGetsTheAlkaneEstimateInBothDirections)
{
    hvtest::Package p(true, true, false);
    p.AddCompound(hvtest::kAcetonitrile);
    p.AddCompound(hvtest::kHexane);
    const TOVInteractionMatrix& m = *p.matrix;
    // (0, 1) and (1, 0) are separate cells, so an estimate written in one direction only would
    // fail on the second pass.
    for (auto [i, j] : {std::pair{0, 1}, std::pair{1, 0}}) {
        EXPECT_EQ(m.GetValue(0, i, j), 0.0);
        EXPECT_EQ(m.GetValue(1, i, j), 439.361);
        EXPECT_EQ(m.GetValue(2, i, j), 0.0);
        EXPECT_EQ(m.GetValue(3, i, j), -0.6);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Source(m, k, i, j), kAlkanes) << k;
    }
    // The diagonal is no pair of different compounds, so the cell (0, 0) keeps the default source
    // although its compound has estimates with others.
    EXPECT_EQ(Source(m, 1, 0, 0), kZero);
}

TEST(KYRNRTLHV, AFamilyInNoRowGetsZeroPanes)
{
    hvtest::Package p(true, true, false);
    hvtest::Compound other = hvtest::kHexane;
    // Only the family changes; the critical constants stay hexane's, so a different result can
    // come from the family lookup alone.
    other.family = "QQ";
    p.AddCompound(hvtest::kAcetonitrile);
    p.AddCompound(other);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(p.matrix->GetValue(k, 0, 1), 0.0) << k;
        EXPECT_EQ(Source(*p.matrix, k, 0, 1), kZero) << k;
        EXPECT_EQ(Source(*p.matrix, k, 1, 0), kZero) << k;
    }
}

// A pane-1 value already in the matrix stays; the pair's other undefined
// panes become 0, and a new alkane still gets its estimate.
TEST(KYRNRTLHV, AReadValueIsKeptAndItsUndefinedPanesZeroed)
{
    hvtest::Package p(true, true, false);
    p.AddCompound(hvtest::kAcetonitrile);
    hvtest::Compound other = hvtest::kHexane;
    other.family = "QQ";
    p.AddCompound(other);
    // SetParameter takes the pane after the two compounds, while GetValue takes it first: this
    // writes pane 1 of the pair (0, 1).
    p.matrix->SetParameter(0, 1, 1, 123.0, "file");
    // -12321.0 is the marker for an undefined value. It replaces the zeros that adding the
    // compound had put there, so the next AddCompound has something to repair.
    for (int k : {0, 2, 3}) p.matrix->SetParameter(0, 1, k, -12321.0, "");
    p.AddCompound(hvtest::kMethane);
    EXPECT_EQ(p.matrix->GetValue(1, 0, 1), 123.0);
    EXPECT_EQ(Source(*p.matrix, 1, 0, 1), "file");
    for (int k : {0, 2, 3}) {
        EXPECT_EQ(p.matrix->GetValue(k, 0, 1), 0.0) << k;
        EXPECT_EQ(Source(*p.matrix, k, 0, 1), kZero) << k;
    }
    // Methane is compound 2, so its pair with acetonitrile is new and gets the estimate although
    // the pair (0, 1) was left alone.
    EXPECT_EQ(p.matrix->GetValue(1, 0, 2), 439.361);
}

// Three compounds with every pane in use.
struct Mixture {
    // All compounds go in before the first SetPair, because AddCompound fills default parameters.
    // The first three panes differ between (i, j) and (j, i), so swapped indices change the
    // result; only the fourth is symmetric.
    Mixture()
    {
        p.AddCompound(hvtest::kAcetonitrile);
        p.AddCompound(hvtest::kHexane);
        p.AddCompound(hvtest::kToluene);
        p.SetPair(0, 1, 0.2, 439.0, 0.05, 0.3);
        p.SetPair(1, 0, -0.1, 250.0, -0.03, 0.3);
        p.SetPair(0, 2, 0.1, 120.0, 0.02, 0.25);
        p.SetPair(2, 0, 0.05, 80.0, -0.01, 0.25);
        p.SetPair(1, 2, -0.05, 60.0, 0.01, 0.2);
        p.SetPair(2, 1, 0.02, -40.0, 0.0, 0.2);
    }
    // The three values are copied out, so results at different states can be held side by side
    // whatever the next call does to the array behind v.
    std::vector<double> LnGamma(double T, const std::vector<double>& x)
    {
        p.SetState(T, 1000.0, x);
        const double* v = p.nrtl->CalculateVector();
        return {v[0], v[1], v[2]};
    }
    hvtest::Package p{true, true, false};
};

TEST(KYRNRTLHV, TemperatureDerivativesAgreeWithCentralDifferences)
{
    Mixture m;
    const std::vector<double> x = {0.3, 0.5, 0.2};
    // The second difference divides by h * h = 1e-6, which turns rounding of 1e-16 in ln gamma
    // into about 1e-10; the absolute 1e-9 below leaves room for that.
    const double T = 320.0, h = 1e-3;
    const std::vector<double> up = m.LnGamma(T + h, x), down = m.LnGamma(T - h, x), mid = m.LnGamma(T, x);
    m.p.SetState(T, 1000.0, x);
    const double* d1 = m.p.nrtl->CalculateVectorDT();
    // Copied before CalculateVectorDT2 runs, so the check does not depend on the two calls using
    // separate storage.
    const std::vector<double> first(d1, d1 + 3);
    const double* d2 = m.p.nrtl->CalculateVectorDT2();
    for (int i = 0; i < 3; ++i) {
        const double num1 = (up[i] - down[i]) / (2 * h);
        const double num2 = (up[i] - 2 * mid[i] + down[i]) / (h * h);
        EXPECT_NEAR(first[i], num1, 1e-6 * std::fabs(num1)) << i;
        EXPECT_NEAR(d2[i], num2, 1e-4 * std::fabs(num2) + 1e-9) << i;
    }
}

TEST(KYRNRTLHV, CompositionDerivativesAgreeWithCentralDifferences)
{
    Mixture m;
    const std::vector<double> x = {0.3, 0.5, 0.2};
    m.p.SetState(320.0, 1000.0, x);
    std::vector<double> d(9);
    // The result is a flat 3 by 3 table: d[j * 3 + l] is the derivative of ln gamma of compound j
    // by the amount of compound l.
    m.p.nrtl->CompositionDerivatives(d.data());
    const double h = 1e-6;
    for (int l = 0; l < 3; ++l) {
        std::vector<double> xu = x, xd = x;
        // The other two entries stay as they are and the sum is not brought back to 1, so num is
        // the slope for one amount alone.
        xu[l] += h;
        xd[l] -= h;
        const std::vector<double> up = m.LnGamma(320.0, xu), down = m.LnGamma(320.0, xd);
        for (int j = 0; j < 3; ++j) {
            const double num = (up[j] - down[j]) / (2 * h);
            EXPECT_NEAR(d[j * 3 + l], num, 1e-6 * std::fabs(num) + 1e-9) << j << " " << l;
        }
    }
}

TEST(KYRNRTLHV, CompositionDerivativesWithAnAbsentCompoundAreSymmetric)
{
    Mixture m;
    // With a zero amount in the middle, a division by x or a logarithm of it would show up in row
    // or column 1.
    m.p.SetState(320.0, 1000.0, {0.6, 0.0, 0.4});
    std::vector<double> d(9);
    m.p.nrtl->CompositionDerivatives(d.data());
    for (int j = 0; j < 3; ++j)
        for (int l = 0; l < 3; ++l) {
            // Both entries are mixed second derivatives of one excess energy, hence equal. The
            // finiteness check is needed as well, because two equal infinities would pass this
            // one.
            EXPECT_EQ(d[j * 3 + l], d[l * 3 + j]) << j << " " << l;
            EXPECT_TRUE(std::isfinite(d[j * 3 + l]));
        }
}

}  // namespace
