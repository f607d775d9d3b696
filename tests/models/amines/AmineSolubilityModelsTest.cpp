// The DIPA and MDEA ln phi classes: solubility curves for CO2 and H2S in
// range, Peng-Robinson otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "models/amines/AcidGasLiquidScan.h"
#include "models/amines/AmineSolventTestSupport.h"
#include "models/amines/KYRDIPALnFugCoef.h"
#include "models/amines/KYRMDEALnFugCoef.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/texts/BuiltinPackageTexts.h"

namespace {

using aminetest::AmineSystem;

// Pressure correction B P / (R T) to ln phi. The expected values below have the form curve - ln P
// + this term, so a curve value is ln(f / x) before the correction.
double VirialTerm(double B, double T, double P) { return B * P / (kGasConstant * T); }

// The compound order fixes the indices used in all the tests: 0 water, 1 CO2, 2 H2S, 3 DIPA, 4
// sulfolane. Compositions and result vectors follow it.
class DipaTest : public ::testing::Test {
protected:
    // Water, CO2, H2S, DIPA and, when asked, sulfolane.
    explicit DipaTest(bool sulfolane = false)
        : s(sulfolane ? std::vector<std::string>{"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Diisopropanolamine",
                                                 "Sulfolane"}
                      : std::vector<std::string>{"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Diisopropanolamine"})
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(s.ok);
        // The cast is unchecked, so the name must belong to this class. A null result stays null
        // and the fatal assertion below then keeps the test body from running.
        lnPhi = static_cast<KYRDIPALnFugCoef*>(s.Get("KYRDIPALnFugCoef"));
        ASSERT_NE(lnPhi, nullptr);
    }
    // L is the loading, moles of acid gas per mole of DIPA.
    double Y(int curve, double L) { return lnPhi->GetCurve(curve).Evaluate(L); }

    AmineSystem s;
    KYRDIPALnFugCoef* lnPhi = nullptr;
};

class DipaSulfolaneTest : public DipaTest {
protected:
    // TEST_F needs a default constructor, so the sulfolane variant gets its own fixture. Sulfolane
    // comes last and leaves the other indices unchanged.
    DipaSulfolaneTest() : DipaTest(true) {}
};

TEST_F(DipaTest, WithoutSulfolaneCompoundTheSulfolaneRatioCurvesServe)
{
    const double T = 313.15, P = 200.0;
    s.State(T, P, {0.85, 0.03, 0.02, 0.1});
    const double* v = lnPhi->CalculateVector();
    // The loadings are 0.03 / 0.1 = 0.3 for CO2 and 0.02 / 0.1 = 0.2 for H2S, each taken against
    // DIPA alone and not against the sum of both gases.
    EXPECT_NEAR(v[1], Y(KYRDIPALnFugCoef::kA, 0.3) - std::log(P) + VirialTerm(CO2SecondVirial(T), T, P), 1e-12);
    EXPECT_NEAR(v[2], Y(KYRDIPALnFugCoef::kE, 0.2) - std::log(P) + VirialTerm(H2SSecondVirial(T), T, P), 1e-12);
    // Water and DIPA keep Peng-Robinson.
    const double* pr = s.Get("TovStdPengRobinsonLnFugCoef")->CalculateVector();
    // Exact equality is intended: the solubility branch replaces the two acid gas entries and must
    // pass the others through unchanged.
    EXPECT_EQ(v[0], pr[0]);
    EXPECT_EQ(v[3], pr[3]);
    EXPECT_FALSE(lnPhi->HasPrimaryCapability());
    EXPECT_FALSE(s.package.LnFugCoefChainHasPrimaryFlag());
    EXPECT_EQ(s.package.GetMaxFluidPhases(), 1);
}

TEST_F(DipaTest, OutOfRangeLiquidsAndVapourArePengRobinson)
{
    // The limits themselves count as out of range, so these liquids sit exactly on them. A change
    // from a strict to an inclusive comparison would show up here.
    const std::vector<std::pair<std::vector<double>, int>> cases = {
        {{0.85, 0.03, 0.02, 0.1}, 0},           // vapour
        {{0.1, 0.3, 0.2, 0.4}, 1},              // x_w at 0.1
        {{0.99, 0.004, 0.005, 0.001}, 1},       // x_w at 0.99 and DIPA at 0.001
        {{0.9, 1e-6, 1e-6, 0.099998}, 1},       // both acid gases at 1e-6
    };
    for (const auto& [x, phase] : cases) {
        SCOPED_TRACE(x[0]);
        s.State(330.0, 150.0, x, phase);
        const double* v = lnPhi->CalculateVector();
        const double* pr = s.Get("TovStdPengRobinsonLnFugCoef")->CalculateVector();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], pr[i]) << i;
    }
}

TEST_F(DipaTest, LoadingBeyondTheLastPointExtendsTheLastSegment)
{
    KYRCurve& a = lnPhi->GetCurve(KYRDIPALnFugCoef::kA);
    const double x1 = 1.035, x2 = 1.302, y1 = std::log(29148.218745188682), y2 = std::log(31047.995446599678);
    // Beyond x2 the slope of the last two points continues: about 10.3433 + 0.2365 * 0.198 =
    // 10.390 at a loading of 1.5.
    EXPECT_NEAR(a.Evaluate(1.5), y2 + (y2 - y1) / (x2 - x1) * (1.5 - x2), 1e-12);
    // The solubility branch at that loading: T = 313.15 K, no sulfolane compound.
    s.State(313.15, 200.0, {0.84, 0.15, 0.0, 0.1});
    // The loading is 0.15 / 0.1 = 1.5. H2S is zero here, yet CO2 still takes its curve: one acid
    // gas is enough for the solubility branch.
    const double expected = a.Evaluate(1.5) - std::log(200.0) + VirialTerm(CO2SecondVirial(313.15), 313.15, 200.0);
    EXPECT_NEAR(lnPhi->CalculateVector()[1], expected, 1e-12);
}

// Curve E falls between 3.339 and 4.429: sorted by x it still interpolates
// its points in x order, at them and between them.
TEST_F(DipaTest, CurveEFollowsXOrder)
{
    KYRCurve& e = lnPhi->GetCurve(KYRDIPALnFugCoef::kE);
    const auto& p = e.Points();
    // Strictly rising x also rules out duplicates, which would give an interval of zero width and
    // a division by zero in the slopes.
    for (size_t i = 1; i < p.size(); ++i) EXPECT_LT(p[i - 1].x, p[i].x);
    EXPECT_NEAR(e.Evaluate(4.429), 8.5744, 1e-12);
    EXPECT_NEAR(e.Evaluate(3.339), 8.63359, 1e-12);
    EXPECT_NEAR(e.Evaluate(3.884), 0.5 * (8.5744 + 8.63359), 1e-12);  // last interval: linear
    // Interior interval [2.022, 3.339] with finite-difference tangents.
    const double m0 = (8.63359 - 8.35075) / (3.339 - 1.492), m1 = (8.5744 - 8.60503) / (4.429 - 2.022);
    const double h = 3.339 - 2.022;
    EXPECT_NEAR(e.Evaluate(2.022 + 0.5 * h), 0.5 * (8.60503 + 8.63359) + h * (m0 - m1) / 8.0, 1e-12);
}

TEST_F(DipaSulfolaneTest, SulfolaneRatioBlendsTheTwoSolvents)
{
    const double T = 313.15, P = 200.0;
    const double lnP = std::log(P), term = VirialTerm(CO2SecondVirial(T), T, P);
    // Sulfolane exists as a compound but its fraction is zero, which selects curve C. Without the
    // compound the same loading uses curve A.
    s.State(T, P, {0.85, 0.03, 0.02, 0.1, 0.0});
    EXPECT_NEAR(lnPhi->CalculateVector()[1], Y(KYRDIPALnFugCoef::kC, 0.3) - lnP + term, 1e-12);
    // The other end of the blend: sulfolane to DIPA at kSulfolaneRatio gives curve A alone. CO2
    // and DIPA are both halved, so the loading stays 0.015 / 0.05 = 0.3 and the change comes from
    // the solvent.
    const double xS = KYRDIPALnFugCoef::kSulfolaneRatio * 0.05;
    s.State(T, P, {0.85 - xS, 0.015, 0.01, 0.05, xS});
    EXPECT_NEAR(lnPhi->CalculateVector()[1], Y(KYRDIPALnFugCoef::kA, 0.3) - lnP + term, 1e-12);
    // At 373.15 K without sulfolane, H2S follows curve H.
    s.State(373.15, P, {0.85, 0.03, 0.02, 0.1, 0.0});
    EXPECT_NEAR(lnPhi->CalculateVector()[2],
                Y(KYRDIPALnFugCoef::kH, 0.2) - lnP + VirialTerm(H2SSecondVirial(373.15), 373.15, P), 1e-10);
}

TEST_F(DipaTest, LnFugacityFromLnPhi)
{
    s.State(313.15, 200.0, {0.85, 0.03, 0.0, 0.12});
    TOVProperty* lnF = s.Get("KYRDIPALnFug");
    lnF->Bind();
    const double* f = lnF->CalculateVector();
    const double* v = lnPhi->CalculateVector();
    EXPECT_NEAR(f[1], std::log(0.03) + v[1] + std::log(200.0), 1e-12);
    // H2S has x = 0, where ln x would be minus infinity; a fixed finite value stands in for it, so
    // ln f stays finite.
    EXPECT_NEAR(f[2], v[2] + std::log(200.0) - 87.49823353, 1e-12);
}

class MdeaTest : public ::testing::Test {
protected:
    // The indices are 0 water, 1 CO2, 2 H2S and 3 MDEA; the compositions below rely on this order.
    MdeaTest() : s({"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Methyldiethanolamine"}, "MDEA")
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(s.ok);
        lnPhi = static_cast<KYRMDEALnFugCoef*>(s.Get("KYRMDEALnFugCoef"));
        ASSERT_NE(lnPhi, nullptr);
    }
    AmineSystem s;
    KYRMDEALnFugCoef* lnPhi = nullptr;
};

// The printed isotherms in their stored order.
constexpr double kCO2Isotherm[][2] = {
    {0.519984, 11.4762}, {0.494086, 11.4541},   {0.383219, 11.2812}, {0.237441, 11.0133}, {0.185649, 10.7579},
    {0.079735, 9.55381}, {-0.0100503, 8.8618},  {-0.14387, 7.92193}, {-0.81871, 6.37942}, {-1.49611, 5.49861},
    {-2.69415, 4.12991}, {-4.42285, 3.22145},   {-5.29035, 2.81406}, {-5.45147, 2.78793}, {-5.80914, 2.80186}};
// The columns are ln(loading) and y, with x falling from row to row, so the curve has to sort them
// before it can interpolate.
constexpr double kH2SIsotherm[][2] = {{1.07671, 10.4813},   {0.860355, 10.3361}, {0.615186, 10.0631},
                                      {0.35347, 9.61861},   {0.168054, 8.97993}, {-0.0932124, 7.6929},
                                      {-0.41855, 6.47696},  {-1.15518, 5.17751}, {-1.98777, 4.13932},
                                      {-2.92062, 3.24162},  {-3.53017, 2.45185}};

TEST_F(MdeaTest, PrintedIsothermsAreReproducedAtTheirPoints)
{
    // The keys are mole ratios of MDEA to water. With the temperature they pick a stored isotherm
    // exactly, so the lookup must return the stored y.
    const double keyCO2 = 0.045926603664683825, keyH2S = 0.020226334916590868;
    ASSERT_GE(lnPhi->CO2Table().GroupCount(), 1);
    // The table takes the loading itself, hence the exp of the stored x; the tolerance leaves room
    // for the round trip through exp and ln.
    for (const auto& p : kCO2Isotherm)
        EXPECT_NEAR(lnPhi->CO2Table().Evaluate(std::exp(p[0]), 313.15, keyCO2), p[1], 1e-9) << p[0];
    for (const auto& p : kH2SIsotherm)
        EXPECT_NEAR(lnPhi->H2STable().Evaluate(std::exp(p[0]), 298.15, keyH2S), p[1], 1e-9) << p[0];
    // Between the points of the CO2 isotherm (whose y does not rise with x
    // at its low end) the spline runs in x order: a Hermite piece.
    KYRCurve& c = lnPhi->CO2Table().Group(0).isotherms[0]->curve;
    const double x0 = -5.45147, x1 = -5.29035, y0 = 2.78793, y1 = 2.81406;
    // The tangents again span the neighbouring points: m0 is about 0.0235 and m1 about 0.4215,
    // which puts the midpoint near 2.8010 - 0.0080 = 2.7930.
    const double m0 = (y1 - 2.80186) / (x1 + 5.80914), m1 = (3.22145 - y0) / (-4.42285 - x0);
    EXPECT_NEAR(c.Evaluate(0.5 * (x0 + x1)), 0.5 * (y0 + y1) + (x1 - x0) * (m0 - m1) / 8.0, 1e-12);
}

TEST_F(MdeaTest, LiquidInRangeTakesTheTableValues)
{
    const double T = 313.15, P = 300.0, xW = 0.85, xMDEA = xW * 0.045926603664683825;
    // H2S takes the remainder so that the fractions sum to one. The loadings come out near 0.512
    // for CO2 and 2.33 for H2S.
    const double xCO2 = 0.02, xH2S = 1.0 - xW - xMDEA - xCO2;
    s.State(T, P, {xW, xCO2, xH2S, xMDEA});
    const double* v = lnPhi->CalculateVector();
    const double yCO2 = lnPhi->CO2Table().Evaluate(xCO2 / xMDEA, T, xMDEA / xW);
    // Only the CO2 value goes through SmoothClamp; the H2S expectation below has no such step, so
    // the two formulas are not interchangeable.
    EXPECT_NEAR(v[1], SmoothClamp(yCO2 - std::log(P) + VirialTerm(CO2SecondVirial(T), T, P), 145.0, 150.0), 1e-12);
    const double yH2S = lnPhi->H2STable().Evaluate(xH2S / xMDEA, T, xMDEA / xW);
    EXPECT_NEAR(v[2], yH2S - std::log(P) + VirialTerm(H2SSecondVirial(T), T, P), 1e-12);
    // The vapour is Peng-Robinson.
    s.State(T, P, {xW, xCO2, xH2S, xMDEA}, 0);
    v = lnPhi->CalculateVector();
    EXPECT_EQ(v[1], s.Get("TovStdPengRobinsonLnFugCoef")->CalculateVector()[1]);
    TOVProperty* lnF = s.Get("KYRMDEALnFug");
    lnF->Bind();
    // v now holds the vapour values, so this checks that ln f = ln x + ln phi + ln P follows the
    // phase set last.
    EXPECT_NEAR(lnF->CalculateVector()[1], std::log(xCO2) + v[1] + std::log(P), 1e-12);
}

}  // namespace
