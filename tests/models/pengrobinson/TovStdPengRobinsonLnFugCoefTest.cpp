/*
 * Checks the fugacity coefficients of the Peng-Robinson model by value, by derivative and by how
 * they are cached. A test builds a package, sets temperature, pressure, amounts and phase type,
 * and asks the ln phi property, which takes its roots from the package's Z factor property.
 * Results stay in the property until the state changes, so tests that compare two states copy the
 * vector first. Several tests reset the Z factor's stamp and look at it afterwards, which shows
 * whether ln phi asked for a new solve. Comparisons with a fresh package are exact, so reusing a
 * stored result may not change even the last bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoef.h"
#include "properties/framework/PropertyResultCache.h"
#include "PengRobinsonTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using Z = TovStdPengRobinsonZFactor;

TEST(PengRobinsonLnFugCoef, PureMethaneReference)
{
    prtest::Package pr;
    pr.Add(prtest::kMethane);
    pr.SetState(200.0, 2000.0, {1.0}, 0);
    const double lnphi = pr.lnphi->CalculateVector()[0];
    EXPECT_NEAR(lnphi, -0.1497155, 1e-7);
    EXPECT_EQ(pr.lnphi->GetPhaseIndex(), 98);
    // Z, A and B are read from the results that the ln phi evaluation left in the Z factor, so
    // CalculateVector has to run first.
    const double z = pr.z->GetScalarResult();
    const double A = pr.z->GetExtraResult(Z::kAStar), B = pr.z->GetExtraResult(Z::kBStar);
    const double r2 = std::sqrt(2.0);
    // The closed form for one compound, rebuilt from the same Z, A and B. It can be held to 1e-13,
    // while the literal above is given to only seven decimals.
    EXPECT_NEAR(lnphi,
                (z - 1) - std::log(z - B) - A / (2 * r2 * B) * std::log((z + (1 + r2) * B) / (z + (1 - r2) * B)),
                1e-13);
}

TEST(PengRobinsonLnFugCoef, ScaledCompositionAndCache)
{
    prtest::Package pr;
    pr.Add(prtest::kMethane);
    pr.Add(prtest::kHexane);
    pr.Add(prtest::kCO2);
    pr.SetState(350.0, 3000.0, {0.6, 0.3, 0.1});
    // Both calls must return the same array, as they serve as the begin and end of one range. The
    // copy keeps the first result when the next evaluation writes its own.
    const std::vector<double> first(pr.lnphi->CalculateVector(), pr.lnphi->CalculateVector() + 3);
    // Three times the first amounts, with a sum of 3 instead of 1. Ln phi depends on mole
    // fractions only, so just rounding may differ.
    pr.package.SetComposition(std::vector<double>{1.8, 0.9, 0.3}.data());
    const double* second = pr.lnphi->CalculateVector();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(second[i], first[i], 1e-12);
    // Unchanged state: the Z factor is not asked again.
    pr.z->Invalidate();
    // This compares pointers: the stored array itself comes back.
    EXPECT_EQ(pr.lnphi->CalculateVector(), second);
    // A solve would have given the Z factor a valid stamp again.
    EXPECT_EQ(pr.z->GetStamp(0), TOVProperty::kInvalidStamp);
}

TEST(PengRobinsonLnFugCoef, SmoothClampValues)
{
    // Up to the threshold e a value passes unchanged. Beyond it the expected values follow e + (f
    // - e) * (1 - e / x), which nears f but does not reach it: x = 200 gives 145 + 5 * 55 / 200 =
    // 146.375. Negative input mirrors this.
    struct Case {
        double x, e, f, expected;
    } cases[] = {
        {200.0, 145.0, 150.0, 146.375},  {-200.0, 145.0, 150.0, -146.375}, {145.0, 145.0, 150.0, 145.0},
        {-145.0, 145.0, 150.0, -145.0},  {100.0, 45.0, 50.0, 47.75},       {3.0, 145.0, 150.0, 3.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(tov::SmoothClamp(c.x, c.e, c.f), c.expected, 1e-13) << c.x;
    EXPECT_EQ(tov::LnPhiClampThreshold(), 145.0);
    EXPECT_EQ(tov::LnPhiClampLimit(), 150.0);
    EXPECT_EQ(tov::SafeDivide(1.0, 4.0), 0.25);
    // A divisor smaller in size than exp(-150) is replaced by that size, so the quotient stays
    // finite. Zero counts as positive, and -1e-200 keeps its sign.
    EXPECT_EQ(tov::SafeDivide(2.0, 0.0), 2.0 * std::exp(150.0));
    EXPECT_EQ(tov::SafeDivide(2.0, -1e-200), -2.0 * std::exp(150.0));
}

// Analytic derivatives against central differences of CalculateVector.
class PengRobinsonLnFugCoefDerivatives : public ::testing::TestWithParam<int> {};

TEST_P(PengRobinsonLnFugCoefDerivatives, MatchCentralDifferences)
{
    prtest::Package pr;
    pr.Add(prtest::kMethane);
    pr.Add(prtest::kEthane);
    pr.Add(prtest::kHexane);
    pr.Add(prtest::kCO2);
    pr.Add(prtest::kHydrogen);
    const int phase = GetParam();
    // Type 0 gets a mixture rich in light compounds, type 1 one with 80 % hexane.
    const std::vector<double> x = phase == 0 ? std::vector<double>{0.5, 0.2, 0.1, 0.15, 0.05}
                                             : std::vector<double>{0.05, 0.1, 0.8, 0.04, 0.01};
    const double T = 320.0, P = 3000.0;
    const int n = 5;
    auto lnphi = [&](double t, double p) {
        pr.SetState(t, p, x, phase);
        const double* v = pr.lnphi->CalculateVector();
        return std::vector<double>(v, v + n);
    };
    std::vector<double> dT(n), dP(n), value(n);
    pr.SetState(T, P, x, phase);
    // Pressure comes before temperature here, in the arguments and in the outputs, the reverse of
    // SetState. A null pointer leaves out an output that is not wanted.
    pr.lnphi->CalculateFugacityDerivatives(P, T, x.data(), phase, 0, dP.data(), dT.data(), nullptr, value.data(),
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
    const std::vector<double> base = lnphi(T, P);
    const double hT = 1e-4 * T, hP = 1e-4 * P;
    const auto tUp = lnphi(T + hT, P), tDown = lnphi(T - hT, P);
    const auto pUp = lnphi(T, P + hP), pDown = lnphi(T, P - hP);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(value[i], base[i], 1e-12);
        const double fdT = (tUp[i] - tDown[i]) / (2 * hT), fdP = (pUp[i] - pDown[i]) / (2 * hP);
        // The small absolute term keeps the check meaningful when a derivative is close to zero,
        // where a relative tolerance alone would shrink to nothing.
        EXPECT_NEAR(dT[i], fdT, 1e-6 * std::fabs(fdT) + 1e-12) << i;
        EXPECT_NEAR(dP[i], fdP, 1e-6 * std::fabs(fdP) + 1e-12) << i;
    }
    // Composition derivatives against differences in each amount.
    std::vector<double> dN(n * n);
    std::vector<double*> rows(n);
    // The rows point into one block, so dN[n * i + j] is the derivative of ln phi of compound i by
    // the amount of compound j.
    for (int i = 0; i < n; ++i) rows[i] = dN.data() + n * i;
    int flag = -1;
    pr.lnphi->CalculateFugacityDerivatives(P, T, x.data(), phase, 0, nullptr, nullptr, rows.data(), nullptr, &flag,
                                           nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(flag, phase);
    for (int j = 0; j < n; ++j) {
        // The other amounts stay as they are and the sum is not brought back to 1, because the
        // derivative is by amount and not by mole fraction.
        const double h = 1e-6;
        std::vector<double> up = x, down = x;
        up[j] += h;
        down[j] -= h;
        pr.SetState(T, P, up, phase);
        const std::vector<double> fUp(pr.lnphi->CalculateVector(), pr.lnphi->CalculateVector() + n);
        pr.SetState(T, P, down, phase);
        const std::vector<double> fDown(pr.lnphi->CalculateVector(), pr.lnphi->CalculateVector() + n);
        for (int i = 0; i < n; ++i) {
            const double fd = (fUp[i] - fDown[i]) / (2 * h);
            // The absolute term is wider than for T and P, since rounding errors in ln phi are
            // divided by a step of only 2e-6.
            EXPECT_NEAR(dN[n * i + j], fd, 1e-6 * std::fabs(fd) + 1e-8) << i << " " << j;
        }
    }
    // The vector entries give the same values.
    pr.SetState(T, P, x, phase);
    // The differences above ended on a stepped composition, hence the return to x before these
    // calls.
    const double* vdT = pr.lnphi->CalculateVectorDT();
    for (int i = 0; i < n; ++i) EXPECT_NEAR(vdT[i], dT[i], 1e-12 * std::fabs(dT[i]) + 1e-15);
    const double* vdP = pr.lnphi->CalculateVectorDP();
    for (int i = 0; i < n; ++i) EXPECT_NEAR(vdP[i], dP[i], 1e-12 * std::fabs(dP[i]) + 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Phases, PengRobinsonLnFugCoefDerivatives, ::testing::Values(0, 1));

}  // namespace

TEST(PengRobinsonLnFugCoef, NewStatesAllocateNothing)
{
    prtest::Package pr;
    for (const auto* c : {&prtest::kMethane, &prtest::kEthane, &prtest::kHexane, &prtest::kCO2})
        pr.Add(*c);
    // A plain array and the package's own setters are used in the loop, because building a vector
    // there would itself be counted as an allocation.
    const double x[4] = {0.5, 0.2, 0.2, 0.1};
    pr.SetState(300.0, 2000.0, {0.5, 0.2, 0.2, 0.1});
    pr.lnphi->CalculateVector();  // first evaluation sizes every work area

    const long before = tov::test::AllocationCount();
    for (int k = 0; k < 50; ++k) {
        pr.package.SetTemperature(300.0 + k);
        pr.package.SetPressure(2000.0 + 10.0 * k);
        pr.package.SetComposition(x);
        pr.lnphi->CalculateVector();
        pr.lnphi->CalculateVector();  // cached path
    }
    EXPECT_EQ(tov::test::AllocationCount(), before);
}

namespace {

void AddMethaneHexaneCO2(prtest::Package& pr)
{
    for (const auto* c : {&prtest::kMethane, &prtest::kHexane, &prtest::kCO2}) pr.Add(*c);
}

// Holds its own copy of the vector, so a result outlives later evaluations of the same package.
struct LnPhiResult {
    std::vector<double> lnPhi;
    int phaseIndex;
};

LnPhiResult Evaluate(prtest::Package& pr, double T, double P, const std::vector<double>& x, int type)
{
    pr.SetState(T, P, x, type);
    const double* v = pr.lnphi->CalculateVector();
    return {std::vector<double>(v, v + x.size()), pr.lnphi->GetPhaseIndex()};
}

}  // namespace

// Flashes go back and forth between a vapour and a liquid of one composition;
// every return must give what a package that never saw the other states gives.
TEST(PengRobinsonLnFugCoefReturns, EachStateMatchesAFreshPackage)
{
    const std::vector<double> x{0.02, 0.95, 0.03}, y{0.8, 0.1, 0.1};
    // The first state returns as the third and the last step, and x as vapour returns in the sixth
    // after two steps with y. The seventh step then moves only the pressure by 1 kPa, and the
    // eighth takes 301 K at the old pressure, so a near match must not pass for a return.
    struct Step {
        const std::vector<double>* x;
        int type;
        double T, P;
    } steps[] = {{&x, 1, 300.0, 100.0}, {&x, 0, 300.0, 100.0}, {&x, 1, 300.0, 100.0}, {&y, 0, 300.0, 100.0},
                 {&y, 1, 300.0, 100.0},
                 {&x, 0, 300.0, 100.0}, {&x, 0, 300.0, 101.0}, {&x, 0, 301.0, 100.0}, {&x, 1, 300.0, 100.0}};
    prtest::Package pr;
    AddMethaneHexaneCO2(pr);
    for (const Step& s : steps) {
        prtest::Package fresh;
        AddMethaneHexaneCO2(fresh);
        const LnPhiResult expected = Evaluate(fresh, s.T, s.P, *s.x, s.type);
        const LnPhiResult got = Evaluate(pr, s.T, s.P, *s.x, s.type);
        // Exact equality: a reused result must be the one a new solve would give, bit for bit.
        EXPECT_EQ(got.lnPhi, expected.lnPhi) << s.type << " " << s.T << " " << s.P;
        EXPECT_EQ(got.phaseIndex, expected.phaseIndex);
    }
    // x has two roots here and y one: the types must differ for x, or the
    // steps above could not tell them apart.
    prtest::Package fresh;
    AddMethaneHexaneCO2(fresh);
    EXPECT_NE(Evaluate(fresh, 300.0, 100.0, x, 0).lnPhi, Evaluate(fresh, 300.0, 100.0, x, 1).lnPhi);
    Evaluate(fresh, 300.0, 100.0, y, 0);
    EXPECT_EQ(fresh.z->RootRecord().rootCount, 1);
}

TEST(PengRobinsonLnFugCoefReturns, ParameterChangeAtTheSameStateIsSeen)
{
    const std::vector<double> x{0.3, 0.6, 0.1};
    prtest::Package pr;
    AddMethaneHexaneCO2(pr);
    const LnPhiResult before = Evaluate(pr, 300.0, 100.0, x, 1);
    // Evaluating the other type in between makes the last request a return to an earlier state,
    // where a result stored before the parameter change could wrongly be found.
    Evaluate(pr, 300.0, 100.0, x, 0);
    pr.matrix->SetParameter(0, 1, 0, 0.2, "test");
    // The pair is written in both orders to stay symmetric. InitializeKijChanges follows before
    // the next evaluation.
    pr.matrix->SetParameter(1, 0, 0, 0.2, "test");
    pr.package.InitializeKijChanges();
    const LnPhiResult after = Evaluate(pr, 300.0, 100.0, x, 1);
    EXPECT_NE(after.lnPhi, before.lnPhi);

    prtest::Package fresh;
    AddMethaneHexaneCO2(fresh);
    // Here the parameters are in place before the first evaluation, so no older result exists.
    fresh.matrix->SetParameter(0, 1, 0, 0.2, "test");
    fresh.matrix->SetParameter(1, 0, 0, 0.2, "test");
    EXPECT_EQ(after.lnPhi, Evaluate(fresh, 300.0, 100.0, x, 1).lnPhi);
}

// With a single real root the vapour and liquid requests of one state share
// Z and phase index, so the second one is answered without a solve; with two
// roots, or with an evaluation hint to record the state in, it is solved.
TEST(PengRobinsonLnFugCoefReturns, OtherTypeAnswersOnlySingleRootStates)
{
    const std::vector<double> x{0.02, 0.95, 0.03}, y{0.8, 0.1, 0.1};
    struct Case {
        const char* name;
        const std::vector<double>* x;
        bool hint;
        bool solved;
    } cases[] = {{"single root", &y, false, false}, {"two roots", &x, false, true}, {"with hint", &y, true, true}};
    for (const Case& c : cases)
        for (int type : {0, 1}) {
            prtest::Package pr;
            AddMethaneHexaneCO2(pr);
            PropertyResultCache hint;
            Evaluate(pr, 300.0, 100.0, *c.x, 1 - type);
            // The opposite type has just been evaluated. With the Z factor's stamp cleared, a
            // valid stamp after the next request can only come from a new solve.
            pr.z->Invalidate();
            pr.package.SetEvaluationHint(c.hint ? &hint : nullptr);
            const LnPhiResult got = Evaluate(pr, 300.0, 100.0, *c.x, type);
            // The hint is declared after the package and destroyed before it, so the package must
            // let go of the pointer here.
            pr.package.SetEvaluationHint(nullptr);
            EXPECT_EQ(pr.z->GetStamp(0) != TOVProperty::kInvalidStamp, c.solved) << c.name << " " << type;

            prtest::Package fresh;
            AddMethaneHexaneCO2(fresh);
            const LnPhiResult expected = Evaluate(fresh, 300.0, 100.0, *c.x, type);
            EXPECT_EQ(got.lnPhi, expected.lnPhi) << c.name << " " << type;
            EXPECT_EQ(got.phaseIndex, expected.phaseIndex) << c.name << " " << type;
        }
}
