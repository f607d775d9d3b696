// Huron-Vidal Peng-Robinson: mixing rule, alpha, Z factor, fugacities with
// their derivatives and the thermal classes.
#include "models/pengrobinson/KYRPengRobinsonHVZFactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HuronVidalTestSupport.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "properties/framework/FlashProcessOptions.h"

namespace {

using HVZ = KYRPengRobinsonHVZFactor;

// Attraction a_i at the package's present temperature. The alpha vector holds the square root of
// alpha, so the product with sqrtac is squared; call SetState first.
double Ai(hvtest::Package& p, int i)
{
    const double c = p.Row("PengRobinson_sqrtac", i) * p.alpha->CalculateVector()[i];
    return c * c;
}

TEST(KYRPengRobinsonHVZFactor, HuronVidalConstant)
{
    // The number is sqrt(2) / ln(sqrt(2) - 1) = 1.4142136 / -0.8813736.
    EXPECT_NEAR(tov::HuronVidalK(), -1.6045563, 1e-7);
}

TEST(KYRPengRobinsonHVZFactor, APureCompoundKeepsItsOwnAttraction)
{
    hvtest::Package p;
    p.AddCompound(hvtest::kHexane);
    p.SetState(350.0, 500.0, {1.0});
    p.z->CalculateScalar();
    EXPECT_NEAR(p.z->GetExtraResult(HVZ::kAMix), Ai(p, 0), 1e-12 * Ai(p, 0));
    // b = 0.0778 R Tc / Pc with hexane's Tc in K and Pc in kPa; with R near 8.314 that is about
    // 0.1085.
    EXPECT_DOUBLE_EQ(p.Row("PengRobinson_b", 0), 0.0777960739039 * kGasConstant * 507.6 / 3025.0);
}

// With every NRTL parameter zero the rule is linear in a_i / b_i.
TEST(KYRPengRobinsonHVZFactor, ZeroExcessGivesTheLinearRule)
{
    hvtest::Package p;
    p.AddCompound(hvtest::kMethane);
    p.AddCompound(hvtest::kHexane);
    p.SetState(350.0, 500.0, {0.3, 0.7});
    p.z->CalculateScalar();
    const double b = 0.3 * p.Row("PengRobinson_b", 0) + 0.7 * p.Row("PengRobinson_b", 1);
    // Without an excess term a / b is the mole-fraction average of a_i / b_i, so a is that average
    // times the mixture b.
    const double linear =
        b * (0.3 * Ai(p, 0) / p.Row("PengRobinson_b", 0) + 0.7 * Ai(p, 1) / p.Row("PengRobinson_b", 1));
    EXPECT_NEAR(p.z->GetExtraResult(HVZ::kAMix), linear, 1e-12 * linear);
    EXPECT_NEAR(p.z->GetExtraResult(HVZ::kBMix), b, 1e-15);
}

TEST(KYRPengRobinsonHVZFactor, ACompositionSummingToTwoEntersAStarAndBStar)
{
    hvtest::Package p;
    p.AddCompound(hvtest::kMethane);
    p.AddCompound(hvtest::kHexane);
    p.SetState(350.0, 500.0, {0.6, 1.4});
    p.z->CalculateScalar();
    const double a = p.z->GetExtraResult(HVZ::kAMix), b = p.z->GetExtraResult(HVZ::kBMix);
    // The amounts sum to n = 2, and the Z factor must use them unnormalised. Against {0.3, 0.7}, b
    // doubles and a becomes four times as large, so A* = a P / (nRT)^2 and B* = b P / (nRT) come
    // out the same for both.
    const double nRT = 2.0 * kGasConstant * 350.0;
    EXPECT_NEAR(p.z->GetExtraResult(HVZ::kAStar), a * 500.0 / (nRT * nRT), 1e-15);
    EXPECT_NEAR(p.z->GetExtraResult(HVZ::kBStar), b * 500.0 / nRT, 1e-15);
    EXPECT_NEAR(b, 0.6 * p.Row("PengRobinson_b", 0) + 1.4 * p.Row("PengRobinson_b", 1), 1e-15);
}

TEST(KYRPengRobinsonHVAlpha, BothBranchesMeetAtTheCriticalTemperature)
{
    hvtest::Package p;
    p.AddCompound(hvtest::kHexane);
    const double Tc = hvtest::kHexane.Tc, c1 = hvtest::kHexane.c1;
    // The second temperature lies only about 5e-8 K above Tc: enough to enter the supercritical
    // branch, too little to move value or slope beyond 1e-9.
    for (double T : {Tc, Tc * (1.0 + 1e-10)}) {
        p.SetState(T, 500.0, {1.0});
        EXPECT_NEAR(p.alpha->CalculateVector()[0], 1.0, 1e-9) << T;
        // The slope is that of 1 + c1 (1 - sqrt(T / Tc)) at T = Tc, the square root of alpha that
        // the vector holds.
        EXPECT_NEAR(p.alpha->CalculateVectorDT()[0], -c1 / (2.0 * Tc), 1e-9) << T;
    }
}

TEST(KYRPengRobinsonHVZFactor, ASingleRealRootSetsPhaseIndex98)
{
    hvtest::Package p;
    p.AddCompound(hvtest::kMethane);
    // 300 K is far above methane's critical temperature of about 190.6 K, so the cubic has one
    // real root even though phase 1, the liquid, is asked for. The index is read after
    // CalculateScalar, which sets it.
    p.SetState(300.0, 1000.0, {1.0}, 1);
    p.z->CalculateScalar();
    EXPECT_EQ(p.z->GetPhaseIndex(), 98);
}

TEST(KYRPengRobinsonHVZFactor, WithoutItsPartnersTheZFactorDoesNotBind)
{
    // Each pass leaves out exactly one partner: with NRTL present alpha is absent, and the other
    // way round. The message must name the absent class.
    for (bool nrtl : {false, true}) {
        hvtest::Package p(nrtl, !nrtl, false);
        try {
            p.Add<KYRPengRobinsonHVZFactor>("KYRPengRobinsonHVZFactor");
            // ADD_FAILURE records the failure without throwing, so the catch block is not entered
            // and the second case still runs.
            ADD_FAILURE() << "bound without its partner";
        } catch (const KYRException& e) {
            EXPECT_NE(std::string(e.what()).find(nrtl ? "KYRPengRobinsonHVAlpha" : "KYRNRTLHV"), std::string::npos)
                << e.what();
        }
    }
}

// Methane, n-hexane and acetonitrile with the acetonitrile estimates.
struct AcetonitrileMixture {
    // The order fixes the indices used in the tests below: 0 methane, 1 hexane, 2 acetonitrile.
    AcetonitrileMixture()
    {
        p.AddCompound(hvtest::kMethane);
        p.AddCompound(hvtest::kHexane);
        p.AddCompound(hvtest::kAcetonitrile);
    }
    // ln phi from the derivative entry at (P, T, n).
    std::vector<double> LnPhi(double P, double T, std::vector<double> n)
    {
        std::vector<double> v(3);
        // Derivative outputs that are not wanted are passed as null; only the ln phi array is
        // given. P comes before T here, while SetState takes T first.
        p.lnPhi->CalculateFugacityDerivatives(P, T, n.data(), 1, 0, nullptr, nullptr, nullptr, v.data(), nullptr,
                                              nullptr, nullptr, nullptr, nullptr);
        return v;
    }
    hvtest::Package p;
};

TEST(KYRPengRobinsonHVLnFugCoef, BothPathsAgreeInsideTheClampBand)
{
    AcetonitrileMixture m;
    const std::vector<double> x = {0.2, 0.5, 0.3};
    // Values well inside the default band of 145 pass the soft limit unchanged, so the two paths
    // can be compared directly.
    const std::vector<double> fromDerivatives = m.LnPhi(2000.0, 320.0, x);
    m.p.SetState(320.0, 2000.0, x, 1);
    const double* v = m.p.lnPhi->CalculateVector();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], fromDerivatives[i], 1e-10) << i;
}

// The soft limit belongs to CalculateVector only: with a band narrower than
// a value, the vector is clamped and the derivative entry is not.
TEST(KYRPengRobinsonHVLnFugCoef, OnlyTheVectorIsSoftlyLimited)
{
    AcetonitrileMixture m;
    const std::vector<double> x = {0.2, 0.5, 0.3};
    const std::vector<double> raw = m.LnPhi(2000.0, 320.0, x);
    const double y = raw[1];  // hexane in the liquid: clearly negative
    // Asserted before the settings change, so leaving the test here keeps the default limits in
    // force.
    ASSERT_LT(y, -1.0);
    // The band is half of |y|, so y is certain to lie outside it. For y = -2 the band is 1 and the
    // limit 2, and the clamped value is 1 * (1 - 2) / -2 - 2 = -1.5.
    const double h = std::fabs(y) / 2.0, limit = std::fabs(y);
    tov::SetLnPhiClampSettings(h, limit);
    m.p.SetState(320.0, 2000.0, x, 1);
    // The clamp settings are not part of the package state, so the vector is invalidated
    // explicitly to have it computed with the new band.
    m.p.lnPhi->Invalidate();
    const double clamped = m.p.lnPhi->CalculateVector()[1];
    const double again = m.LnPhi(2000.0, 320.0, x)[1];
    // The settings are shared by the whole program; the defaults go back before the checks so that
    // later tests do not inherit the narrow band.
    tov::SetLnPhiClampSettings(145.0, 150.0);
    EXPECT_NEAR(clamped, h * (h - limit) / y - limit, 1e-10);
    EXPECT_NEAR(again, y, 1e-12);
    // With the default limits 200 becomes 150 - 725/200.
    EXPECT_NEAR(tov::SmoothClamp(200.0, 145.0, 150.0), 146.375, 1e-12);
}

TEST(KYRPengRobinsonHVLnFugCoef, AnalyticDerivativesAgreeWithCentralDifferences)
{
    AcetonitrileMixture m;
    const std::vector<double> n = {0.2, 0.5, 0.3};
    const double P = 2000.0, T = 320.0;
    std::vector<double> dP(3), dT(3), rows(9);
    // Row pointers into one flat block: rows[i * 3 + j] is the derivative of ln phi of compound i
    // by the amount of compound j.
    std::vector<double*> r = {rows.data(), rows.data() + 3, rows.data() + 6};
    m.p.lnPhi->CalculateFugacityDerivatives(P, T, n.data(), 1, 0, dP.data(), dT.data(), r.data(), nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
    const double hT = 1e-3, hP = 1e-2, hn = 1e-6;
    const std::vector<double> tu = m.LnPhi(P, T + hT, n), td = m.LnPhi(P, T - hT, n);
    const std::vector<double> pu = m.LnPhi(P + hP, T, n), pd = m.LnPhi(P - hP, T, n);
    for (int i = 0; i < 3; ++i) {
        const double numT = (tu[i] - td[i]) / (2 * hT), numP = (pu[i] - pd[i]) / (2 * hP);
        EXPECT_NEAR(dT[i], numT, 1e-6 * std::fabs(numT)) << i;
        EXPECT_NEAR(dP[i], numP, 1e-6 * std::fabs(numP)) << i;
    }
    for (int j = 0; j < 3; ++j) {
        std::vector<double> nu = n, nd = n;
        // One amount moves and the others stay, so the sum becomes 1 + 1e-6. The entry's
        // derivatives are by mole numbers, not by normalised fractions.
        nu[j] += hn;
        nd[j] -= hn;
        const std::vector<double> up = m.LnPhi(P, T, nu), down = m.LnPhi(P, T, nd);
        for (int i = 0; i < 3; ++i) {
            const double num = (up[i] - down[i]) / (2 * hn);
            // Dividing by 2 * hn = 2e-6 magnifies rounding; the absolute 1e-7 allows for a noise
            // of 2e-13 in the difference of two ln phi.
            EXPECT_NEAR(rows[i * 3 + j], num, 1e-6 * std::fabs(num) + 1e-7) << i << " " << j;
        }
    }
}

TEST(KYRPengRobinsonHVLnFug, AVolumeBelowTheCovolumeWritesTheMissingMarker)
{
    AcetonitrileMixture m;
    const std::vector<double> x = {0.2, 0.5, 0.3};
    // Every output starts at 1.0, so one that the entry leaves untouched fails the comparison with
    // the marker.
    std::vector<double> lnf(3, 1.0), dT(3, 1.0), dV(3, 1.0), dZdn(3, 1.0);
    double b = 1.0, Zv = 1.0, dZdT = 1.0, dZdV = 1.0;
    // The volume 1e-5 is far below b, to which hexane alone contributes about 0.05.
    m.p.lnFug->CalculateLnFugDerivatives(x.data(), 1e-5, 320.0, &b, 1, nullptr, 0, &Zv, &dZdT, &dZdV, dZdn.data(),
                                         lnf.data(), dT.data(), dV.data(), nullptr);
    for (double v : {b, Zv, dZdT, dZdV}) EXPECT_EQ(v, -12321.0);
    for (int i = 0; i < 3; ++i)
        for (double v : {lnf[i], dT[i], dV[i], dZdn[i]}) EXPECT_EQ(v, -12321.0) << i;
}

// The shared cubic ln f underneath must not surface: the (T, P) conversion
// reads the package pressure after the entry, and the stability limits would
// take the quadratic rule's criticality terms for this mixture.
TEST(KYRPengRobinsonHVLnFug, TheVolumeEntryKeepsThePressureAndOffersNoQuadraticCriticality)
{
    AcetonitrileMixture m;
    const std::vector<double> x = {0.2, 0.5, 0.3};
    m.p.SetState(320.0, 2000.0, x, 1);
    // The molar volume belonging to 2000 kPa, from V = Z R T / P; the entry is called with this
    // volume and not with a pressure.
    const double V = m.p.z->CalculateScalar() * kGasConstant * 320.0 / 2000.0;
    std::vector<double> lnf(3), dT(3), dV(3), rows(9), p = {1.0, 0.0, 0.0}, r(3), rV(3), rT(3), t(3);
    std::vector<double*> dN = {rows.data(), rows.data() + 3, rows.data() + 6};
    m.p.lnFug->CalculateLnFugDerivatives(x.data(), V, 320.0, nullptr, 1, nullptr, 0, nullptr, nullptr, nullptr,
                                         nullptr, lnf.data(), dT.data(), dV.data(), dN.data());
    EXPECT_EQ(m.p.package.GetPressure(), 2000.0);
    EXPECT_FALSE(m.p.lnFug->HasLnFugDerivatives());
    // The arrays only complete the call: the answer expected is false, and their contents are not
    // looked at.
    CubicCriticalityOutput terms{r, rV, rT, t};
    EXPECT_FALSE(m.p.lnFug->CriticalityTerms(x.data(), V, 320.0, p.data(), terms));
}

TEST(KYRPengRobinsonHVThermal, ResidualCpIsTheEnthalpyDifferenceQuotient)
{
    AcetonitrileMixture m;
    const std::vector<double> x = {0.2, 0.5, 0.3};
    m.p.SetState(320.0 - 5e-5, 2000.0, x, 1);
    m.p.thermal->CalculateScalar();
    // Extra result 0 is the residual enthalpy; it is valid for the state of the CalculateScalar
    // call just before it.
    const double hLow = m.p.thermal->GetExtraResult(0);
    m.p.SetState(320.0 + 5e-5, 2000.0, x, 1);
    m.p.thermal->CalculateScalar();
    const double hHigh = m.p.thermal->GetExtraResult(0);
    m.p.SetState(320.0, 2000.0, x, 1);
    // Cp evaluates the thermal class at shifted temperatures, so the thermal class has to be
    // calculated again before its own results at 320 K are read.
    const double cp = m.p.cp->CalculateScalar();
    // The tolerance is this tight because Cp must form the same quotient over the same two
    // temperatures, not merely approximate the same slope.
    EXPECT_NEAR(cp, (hHigh - hLow) / 1e-4, 1e-9);
    // Centred on T, so the slope there: the Thermal's own Cp.
    m.p.thermal->CalculateScalar();
    EXPECT_NEAR(cp, m.p.thermal->GetExtraResult(TovStdPengRobinsonThermal::kCp), 1e-5 * std::fabs(cp));
    // The temperature must be back exactly, since Cp moves it while it works.
    EXPECT_EQ(m.p.package.GetTemperature(), 320.0);
}

// The slopes of a(T) that H, S, Cp and Cv take: "da" is the difference
// quotient of the Z factor's amix, and Cv^R = -T a'' L_V / (sqrt8 b) takes
// the quotient of "da", in the liquid and in the vapour.
TEST(KYRPengRobinsonHVThermal, AttractionSlopesAreTheDifferenceQuotientsOfTheMixtureA)
{
    AcetonitrileMixture m;
    const std::vector<double> x = {0.2, 0.5, 0.3};
    const double T = 320.0, h = 1e-3;
    for (const double P : {2000.0, 20.0}) {
        // A negative k reads the Z factor's mixture a, any other k a result of the thermal class.
        // The thermal class is calculated first in both cases and brings the Z factor to the same
        // state.
        const auto at = [&](double t, int k) {
            m.p.SetState(t, P, x, 1);
            m.p.thermal->CalculateScalar();
            return k < 0 ? m.p.z->GetExtraResult(HVZ::kAMix) : m.p.thermal->GetExtraResult(k);
        };
        const int kDa = TovStdPengRobinsonThermal::kDaDT;
        const double daNumeric = (at(T + h, -1) - at(T - h, -1)) / (2.0 * h);
        const double d2aNumeric = (at(T + h, kDa) - at(T - h, kDa)) / (2.0 * h);
        // Evaluated last on purpose: it brings the package back to T, the state at which b, V and
        // Cv are read below.
        const double da = at(T, kDa);
        EXPECT_NEAR(da, daNumeric, 1e-7 * std::fabs(da)) << P;
        const double b = m.p.z->GetExtraResult(HVZ::kBMix);
        const double V = m.p.z->CalculateScalar() * kGasConstant * T / P;
        const double Lv = std::log((V + (1.0 - std::sqrt(2.0)) * b) / (V + (1.0 + std::sqrt(2.0)) * b));
        const double cv = m.p.thermal->GetExtraResult(TovStdPengRobinsonThermal::kCv);
        // The stored Cv is the residual term less R, that is, counted from the ideal-gas Cp, which
        // exceeds the ideal-gas Cv by R.
        EXPECT_NEAR(cv, -T * d2aNumeric * Lv / (std::sqrt(8.0) * b) - kGasConstant, 1e-5 * std::fabs(cv)) << P;
    }
}

TEST(KYRPengRobinsonHVdPdVt, MatchesTheDerivativeEntry)
{
    AcetonitrileMixture m;
    const std::vector<double> x = {0.2, 0.5, 0.3};
    m.p.SetState(320.0, 2000.0, x, 1);
    const double dPdV = m.p.dPdV->CalculateScalar();
    const double Zv = m.p.z->CalculateScalar();
    const double V = Zv * kGasConstant * 320.0 / 2000.0;
    double dZdV = 0.0, zOut = 0.0;
    m.p.lnFug->CalculateLnFugDerivatives(x.data(), V, 320.0, nullptr, 1, nullptr, 0, &zOut, nullptr, &dZdV, nullptr,
                                         nullptr, nullptr, nullptr, nullptr);
    // Differentiating P = Z R T / V at constant T gives dZ/dV * R T / V - P / V, with P = 2000
    // kPa.
    EXPECT_NEAR(dPdV, dZdV * kGasConstant * 320.0 / V - 2000.0 / V, 1e-6 * std::fabs(dPdV));
}

}  // namespace
