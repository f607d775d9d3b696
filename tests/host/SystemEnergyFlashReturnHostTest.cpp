// A PS or PH flash at the entropy or enthalpy a PT flash gave, started away
// from it, comes back to the PT flash's temperature on its phases: mixtures
// where the PS iteration lost a phase on its way and ended on a split that
// meets S at another temperature but that the PT flash there undercuts in
// Gibbs energy, and mixtures where the PT flash missed a phase (a nearly
// pure liquid of a light gas, a second liquid of compounds the start-split
// flags skip) that the PS flash found at another temperature.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kPT;
constexpr long kReturnPH = 4;
constexpr long kReturnPS = 9;
constexpr long kEnthalpyId = hosttest::kEnthalpy;
constexpr long kEntropyId = hosttest::kEntropy;
constexpr long kTemperatureId = hosttest::kTemperature;
constexpr long kCompositionId = hosttest::kComposition;

struct ReturnCase {
    const char* name;
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;  // K, kPa
    double gibbsBelow = 0.0;  // where a test asks for it: the G/RT the PT flash lies below
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.package << " " << c.name; }

std::string ReturnCaseName(const testing::TestParamInfo<ReturnCase>& info) { return info.param.name; }

class EnergyFlashReturn : public testing::TestWithParam<ReturnCase> {
protected:
    void SetUp() override
    {
        const ReturnCase& c = GetParam();
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(c.package, c.compounds, &pkg_));
        long code = -1;
        TovRegisterObject(&pkg_, "Feed", &feed_, &code);
        ASSERT_EQ(code, 0) << Message();
        const char* names[3] = {"Vapour", "Liquid1", "Liquid2"};
        for (size_t k = 0; k < phases_.size(); ++k) {
            TovRegisterObject(&pkg_, names[k], &phases_[k], &code);
            ASSERT_EQ(code, 0) << Message();
        }
    }
    void TearDown() override { hosttest::Terminate(); }

    // Defines the feed at (T, P), lets its H or S (by the kind) when given,
    // flashes; the code.
    long Flash(long kind, double T, double P, const double* spec, std::array<double, 3>& fractions)
    {
        const long type = 6, unitSet = 0;
        long code = -1;
        TovDefineObject(&pkg_, &feed_, &type, &P, &T, GetParam().z.data(), &unitSet, &code);
        if (code != 0) return code;
        if (spec != nullptr) {
            const long one = 1;
            TovLetMultipleObjectDoubleValues(&pkg_, &feed_, &one, kind == kReturnPH ? &kEnthalpyId : &kEntropyId, spec,
                                             &code);
            if (code != 0) return code;
        }
        fractions = {0.0, 0.0, 0.0};
        const long init = 0, liq = 2, solid = 0, others = 0;
        TovEquilibriumObjectFlash(&pkg_, &init, &kind, &liq, &solid, &others, &feed_, phases_.data(),
                                  fractions.data(), &code);
        return code;
    }
    double Bulk(long id, std::array<double, 3>& fractions)
    {
        const long liq = 2, solid = 0, others = 0, one = 1, unitSet = 0;
        double value = 0.0;
        long code = -1;
        TovGetMultipleBulkObjectDoubleValues(&pkg_, &liq, &solid, &others, &feed_, phases_.data(), fractions.data(),
                                             &one, &id, &value, &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        return value;
    }
    // The PT flash at the case's state, then the kind at its H or S from
    // 5 % + 5 K above: back at the PT temperature on the same phases. The
    // fractions it came back with into result, when given.
    void ExpectReturn(long kind, double tolerance = 0.01, bool samePhases = true,
                      std::array<double, 3>* result = nullptr)
    {
        const ReturnCase& c = GetParam();
        std::array<double, 3> pt{};
        ASSERT_EQ(Flash(kPT, c.T, c.P, nullptr, pt), 0) << Message();
        const double spec = Bulk(kind == kReturnPH ? kEnthalpyId : kEntropyId, pt);
        std::array<double, 3> back{};
        ASSERT_EQ(Flash(kind, c.T * 1.05 + 5.0, c.P, &spec, back), 0) << Message();
        if (result != nullptr) *result = back;
        EXPECT_NEAR(Temperature(back), c.T, tolerance);
        if (!samePhases) return;
        for (size_t k = 0; k < pt.size(); ++k)
            EXPECT_EQ(back[k] > 0.0, pt[k] > 0.0) << "phase slot " << k << ": PT fraction " << pt[k] << ", " << back[k];
    }
    // The kind at the PT result's H or S from 5 % + 5 K above: a success is
    // no result the PT flash at its temperature undercuts in Gibbs energy;
    // a -2 leaves a result that meets the H or S where the PT flash finds a
    // further phase too; another refusal gives nothing to judge.
    void ExpectNoPtUndercutThere(long kind)
    {
        const ReturnCase& c = GetParam();
        const long specId = kind == kReturnPH ? kEnthalpyId : kEntropyId;
        std::array<double, 3> pt{};
        ASSERT_EQ(Flash(kPT, c.T, c.P, nullptr, pt), 0) << Message();
        const double spec = Bulk(specId, pt);
        std::array<double, 3> result{};
        const long code = Flash(kind, c.T * 1.05 + 5.0, c.P, &spec, result);
        const double T = Temperature(result);
        std::array<double, 3> there{};
        if (code == -2) {
            EXPECT_NEAR(Bulk(specId, result), spec, 1e-3);
            EXPECT_EQ(Flash(kPT, T, c.P, nullptr, there), -2) << "PT flash at the result's " << T << " K";
            return;
        }
        if (code < 0) return;
        ASSERT_EQ(code, 0) << Message();
        const double gibbs = GibbsPerRT(result);
        ASSERT_EQ(Flash(kPT, T, c.P, nullptr, there), 0) << "PT flash at the result's " << T << " K: " << Message();
        EXPECT_GE(GibbsPerRT(there), gibbs - 1e-5) << "PT flash at the result's " << T << " K";
    }
    // The PT flash's bulk H and S from 0.9 to 1.2 times the case's T.
    void ExpectHAndSRiseAlongTheIsobar()
    {
        const ReturnCase& c = GetParam();
        double h = 0.0, s = 0.0;
        for (int k = 0; k <= 12; ++k) {
            const double T = c.T * (0.9 + 0.025 * k);
            std::array<double, 3> pt{};
            ASSERT_EQ(Flash(kPT, T, c.P, nullptr, pt), 0) << Message();
            const double H = Bulk(kEnthalpyId, pt), S = Bulk(kEntropyId, pt);
            if (k > 0) {
                EXPECT_GT(H, h) << "at " << T << " K (vapour fraction " << pt[0] << ")";
                EXPECT_GT(S, s) << "at " << T << " K (vapour fraction " << pt[0] << ")";
            }
            h = H;
            s = S;
        }
    }
    double Temperature(const std::array<double, 3>& fractions)
    {
        for (size_t k = 0; k < phases_.size(); ++k)
            if (fractions[k] > 0.0) {
                double T = 0.0;
                const long one = 1;
                long code = -1;
                TovGetMultipleObjectDoubleValues(&pkg_, &phases_[k], &one, &kTemperatureId, &T, &code);
                return code == 0 ? T : -1.0;
            }
        return -1.0;
    }

    // The largest difference of a compound's ln f between two present phases.
    double LargestLnFugacityGap(const std::array<double, 3>& fractions)
    {
        const long n = static_cast<long>(GetParam().z.size()), keep = 0;
        std::vector<std::vector<double>> lnF;
        for (size_t k = 0; k < phases_.size(); ++k) {
            if (!(fractions[k] > 0.0)) continue;
            std::vector<double> f(static_cast<size_t>(n), 0.0);
            long code = -1;
            TovGetObjectDoubleArrayValue2(&pkg_, &phases_[k], &hosttest::kLnFugacity, f.data(), &n, &keep, &code);
            EXPECT_EQ(code, 0) << Message();
            lnF.push_back(f);
        }
        double largest = 0.0;
        for (size_t j = 1; j < lnF.size(); ++j)
            for (size_t i = 0; i < lnF[j].size(); ++i) largest = std::max(largest, std::fabs(lnF[j][i] - lnF[0][i]));
        return largest;
    }

    // sum over the present phases of fraction times sum x ln f.
    double GibbsPerRT(const std::array<double, 3>& fractions)
    {
        const long n = static_cast<long>(GetParam().z.size()), keep = 0;
        double gibbs = 0.0;
        for (size_t k = 0; k < phases_.size(); ++k) {
            if (!(fractions[k] > 0.0)) continue;
            std::vector<double> f(static_cast<size_t>(n), 0.0);
            long code = -1;
            TovGetObjectDoubleArrayValue2(&pkg_, &phases_[k], &hosttest::kLnFugacity, f.data(), &n, &keep, &code);
            EXPECT_EQ(code, 0) << Message();
            const std::vector<double> x = Composition(phases_[k]);
            for (size_t i = 0; i < x.size(); ++i)
                if (x[i] > 0.0) gibbs += fractions[k] * x[i] * f[i];
        }
        return gibbs;
    }

    // The PT flash at the case's state into fractions, its G/RT below the
    // case's bound.
    void ExpectPtGibbsBelow(std::array<double, 3>& fractions)
    {
        const ReturnCase& c = GetParam();
        ASSERT_EQ(Flash(kPT, c.T, c.P, nullptr, fractions), 0) << Message();
        EXPECT_LT(GibbsPerRT(fractions), c.gibbsBelow);
    }

    // The PT flash below the case's bound, a phase in each slot of present,
    // none in each of empty (0 the vapour, 1 and 2 the liquids).
    void ExpectPtPhases(std::initializer_list<size_t> present, std::initializer_list<size_t> empty = {})
    {
        std::array<double, 3> pt{};
        ASSERT_NO_FATAL_FAILURE(ExpectPtGibbsBelow(pt));
        for (size_t k : present) EXPECT_GT(pt[k], 0.0) << "slot " << k;
        for (size_t k : empty) EXPECT_EQ(pt[k], 0.0) << "slot " << k;
    }

    std::vector<double> Composition(long obj)
    {
        const long n = static_cast<long>(GetParam().z.size()), keep = 0;
        std::vector<double> x(static_cast<size_t>(n), 0.0);
        long code = -1;
        TovGetObjectDoubleArrayValue2(&pkg_, &obj, &kCompositionId, x.data(), &n, &keep, &code);
        EXPECT_EQ(code, 0) << Message();
        return x;
    }

    long pkg_ = -1, feed_ = -1;
    std::array<long, 3> phases_{-1, -1, -1};
};

TEST_P(EnergyFlashReturn, PsFlashAtThePtEntropyReturnsThePtTemperature) { ExpectReturn(kReturnPS); }

TEST_P(EnergyFlashReturn, PhFlashAtThePtEnthalpyReturnsThePtTemperature) { ExpectReturn(kReturnPH); }

// The PS flash ended 2.7, 1.6 and 1.3 K off on a split without one of the
// PT flash's phases (the vapour of the first two, the ethanol-rich liquid of
// the third), 0.004, 0.2 and 0.002 RT above the PT flash at that T.
INSTANTIATE_TEST_SUITE_P(
    LostPhase, EnergyFlashReturn,
    testing::Values(
        ReturnCase{"NearCriticalWaterAromatics",
                   "KabadiDannerTwu",
                   {"Hydrogen", "Toluene", "Water", "Benzene", "Sulfur Dioxide"},
                   {0.17113, 0.191249, 0.34425, 0.130554, 0.162817},
                   500.4757328,
                   14980.3},
        ReturnCase{"DenseGasAmine",
                   "FATTY",
                   {"Carbon Monoxide", "Benzene", "Diisopropanolamine"},
                   {0.228116, 0.479249, 0.292634},
                   959.948687,
                   62320.4},
        ReturnCase{"ColdAmineGlycol",
                   "ESRK",
                   {"Carbon Dioxide", "Ethanol", "Ethylene Glycol", "Monoethanolamine"},
                   {0.296614, 0.219229, 0.16224, 0.321917},
                   142.4490718,
                   1.07319}),
    ReturnCaseName);

// The gas as a vapour and as a liquid of one composition, whose S differ:
// the PS flash met S on a 0.626 vapour, a 0.075 liquid of the same
// composition and the TEG liquid 4.7 K above the PT result, where the PT
// flash answers the gas and the TEG liquid.
INSTANTIATE_TEST_SUITE_P(OneCompositionUnderTwoLabels, EnergyFlashReturn,
                         testing::Values(ReturnCase{"GasAndGlycolAtFiveKilopascals",
                                                    "Kalina",
                                                    {"Hydrogen", "Carbon Monoxide", "Water", "Methanol",
                                                     "Triethylene Glycol"},
                                                    {0.285871, 0.18195, 0.129193, 0.119719, 0.283268},
                                                    303.0151274,
                                                    5.5033}),
                         ReturnCaseName);

// 5 K below the mixture's critical point the feed as one phase is the
// model's only root, labelled a vapour; the split it forms (a CO2-richer
// vapour of 0.19) lies 1.9e-4 RT lower. Only liquid trials were tried against
// it and each ended on the feed, so the PH flash answered the feed 0.21 K
// above the PT temperature of its H.
INSTANTIATE_TEST_SUITE_P(
    LighterPhaseOfADenseVapour, EnergyFlashReturn,
    testing::Values(ReturnCase{"NearCriticalAlcoholsWater",
                               "PhysicalSolvent",
                               {"Carbon Dioxide", "1-Propanol", "Ethanol", "Water", "Sulfur Dioxide"},
                               {0.0867218, 0.102926, 0.347692, 0.334922, 0.127738},
                               513.2002613,
                               9670.3}),
    ReturnCaseName);

// CO2 (the first compound) condenses nearly pure beside the vapour and the
// heavy liquid: a light gas the start-split flags keep from seeding a phase,
// whose trial at 0.99 carries too much of the heavy compounds to lie below
// the plane. The PT flash left it out, 0.001 RT above the split with it.
const ReturnCase kUnseededPureLiquid[] = {
    {"CarbonDioxideBesideHydrogenAndWaxes",
     "RK",
     {"Carbon Dioxide", "Hydrogen", "n-Eicosane", "n-Octadecane", "n-Dodecane"},
     {0.307262, 0.183563, 0.0333709, 0.317931, 0.157873},
     147.7283339,
     833.121},
    {"CarbonDioxideBesideOctaneAtAFewKilopascals",
     "KabadiDannerTwu",
     {"Carbon Dioxide", "n-Octane", "n-Pentadecane"},
     {0.243666, 0.575775, 0.180559},
     137.4885293,
     1.62597},
    // Beside a nitrogen vapour and a hexane-butane liquid its liquid holds 0.5
    // % nitrogen: 0.002 RT below the plane where the pure liquid lies 0.0035
    // above and the first step's sum of W is 1.002. The PS flash came back
    // 0.011 K off on it.
    {"CarbonDioxideWithNitrogenBesideHexaneAndButane",
     "SRK",
     {"Carbon Dioxide", "Nitrogen", "n-Hexane", "n-Butane"},
     {0.0818987, 0.226483, 0.354697, 0.336921},
     145.32495698119499,
     352.77267658216164},
};
INSTANTIATE_TEST_SUITE_P(UnseededPureLiquid, EnergyFlashReturn, testing::ValuesIn(kUnseededPureLiquid), ReturnCaseName);

// Nitrogen-rich dense phases the PT flash missed, its result 0.006 and
// 0.16 RT above the split with them.
const ReturnCase kDenseNitrogenPhase[] = {
    // 0.79 nitrogen beside a vapour with 0.36 and a sulfur liquid at 70 MPa:
    // the pure nitrogen liquid lies 0.09 RT above the vapour's plane while
    // its first substitution step heads below; the PH and PS flashes came
    // back 2.2 and 2.0 K off on it.
    {"NitrogenBesideAromaticsAndSulfur",
     "Benfield",
     {"Nitrogen", "Carbon Dioxide", "1-Propanol", "Benzene", "Toluene", "Sulfur"},
     {0.29943, 0.169314, 0.0491604, 0.197198, 0.118487, 0.16641},
     326.5642899,
     70007.6},
    // A Peng-Robinson phase of 0.55 nitrogen and 0.42 octane in the vapour's
    // place of a nearly pure nitrogen vapour, beside the ideal-solution
    // liquid: the 0.99 octane vapour trial lies 1.1 RT above the liquid's
    // plane while its first step heads below; the PS flash came back 8.2 K off.
    {"NitrogenOctaneBesideAlkaneLiquid",
     "Urea6",
     {"Nitrogen", "n-Pentane", "n-Octane"},
     {0.223176, 0.4937, 0.283123},
     130.9419788,
     998.624},
};
INSTANTIATE_TEST_SUITE_P(DenseNitrogenPhase, EnergyFlashReturn, testing::ValuesIn(kDenseNitrogenPhase),
                         ReturnCaseName);

// A pentane-rich second liquid beside the vapour and the octadecane liquid
// at 1 kPa: the start-split flags keep pentane, undecane (no known range)
// and ethane (boiling) from seeding a phase, and their pure liquids lie
// 0.2 to 1.8 RT above the plane while the pure pentane's first step heads
// below. The PT flash left it out, 0.0006 RT above the split with it; the
// PS flash came back 0.21 K off on it.
// A light liquid of CO2, butane and ethane (0.6 % of the feed) beside their
// vapour and the eicosane liquid at 4 kPa: the flags skip all three, and
// neither their pure liquids nor the vapour's composition as a liquid lie
// below the plane, while that trial's first step does. The PS flash came
// back 0.09 K off on it.
const ReturnCase kUnseededSecondLiquid[] = {
    {"PentaneBesideOctadecaneAtAKilopascal",
     "RK",
     {"Nitrogen", "n-Octadecane", "Ethane", "n-Pentane", "n-Undecane"},
     {0.247979, 0.241102, 0.26482, 0.166877, 0.0792225},
     140.1695142,
     1.07443},
    {"LightLiquidBesideEicosaneAtFourKilopascals",
     "RK",
     {"Carbon Dioxide", "n-Butane", "n-Heptadecane", "Ethane", "n-Eicosane"},
     {0.174795, 0.0640709, 0.243055, 0.207971, 0.310108},
     142.5266909,
     4.06814},
};
INSTANTIATE_TEST_SUITE_P(UnseededSecondLiquid, EnergyFlashReturn, testing::ValuesIn(kUnseededSecondLiquid),
                         ReturnCaseName);

// A second liquid of CO2, propane and pentane (6 % of the feed) beside the
// hydrogen vapour and the eicosane liquid at 323 kPa: the propane trial
// heading for it, 0.004 RT below the plane, was thrown by an extrapolated
// step back above the plane and collapsed onto the eicosane liquid. The PT
// flash answered the two phases at 150.55-150.9 K and from 151.2 K, 2e-4 RT
// above the split (at 150.8 K): the PH flash at the three phases' H of
// 151.051 K came back 0.26 K off on the two, the PS flash at the two
// phases' S of 150.8 K 0.26 K off on the three.
const std::vector<const char*> kHydrogenOverEicosane = {"Carbon Dioxide", "Hydrogen", "n-Eicosane", "n-Pentane",
                                                         "Propane"};
const std::vector<double> kHydrogenOverEicosaneFeed = {0.2668803047750512, 0.25248736266591965, 0.11653759838131099,
                                                       0.12108379831263129, 0.24301093586508693};
const ReturnCase kThrownSecondLiquidTrial[] = {
    {"HydrogenOverEicosaneWithLightLiquid", "ESRK", kHydrogenOverEicosane, kHydrogenOverEicosaneFeed,
     151.05083935033733, 323.40024758747444},
    {"HydrogenOverEicosaneMissingTheLightLiquid", "ESRK", kHydrogenOverEicosane, kHydrogenOverEicosaneFeed, 150.8,
     323.40024758747444},
};
INSTANTIATE_TEST_SUITE_P(ThrownSecondLiquidTrial, EnergyFlashReturn, testing::ValuesIn(kThrownSecondLiquidTrial),
                         ReturnCaseName);

// The PT flash at the state answers two phases, one of them mostly sulfur.
class UnseededSulfurLiquid : public EnergyFlashReturn {};

TEST_P(UnseededSulfurLiquid, PtFlashSplitsTheSulfurLiquidOff)
{
    const ReturnCase& c = GetParam();
    std::array<double, 3> pt{};
    ASSERT_EQ(Flash(kPT, c.T, c.P, nullptr, pt), 0) << Message();
    int sulfurRich = 0, present = 0;
    for (size_t k = 0; k < phases_.size(); ++k) {
        if (!(pt[k] > 0.0)) continue;
        ++present;
        if (Composition(phases_[k]).back() > 0.7) ++sulfurRich;
    }
    EXPECT_EQ(present, 2);
    EXPECT_EQ(sulfurRich, 1);
}

// One dense fluid at 82 MPa, the model's only root, labelled liquid: the PT
// flash answered it alone (G/RT 9.77409 at 1182.8 K) where a sulfur liquid
// splits off it (9.77241, 14 % of the feed), which no vapour trial reached and
// the start-split flags give no pure-sulfur guess; the PH flash met H on that
// split 6.4 K above.
const ReturnCase kSulfurFromTheOnlyRoot[] = {
    {"SulfurLiquidBesideADenseFluid", "NGLPR",
     {"Carbon Dioxide", "Carbon Monoxide", "Ethylene Glycol", "1-Propanol", "Ethanol", "Sulfur"},
     {0.0841287, 0.0995034, 0.0303865, 0.33387, 0.0919051, 0.360206}, 1182.801159, 82351.5},
};
INSTANTIATE_TEST_SUITE_P(OnlyRootLabelledLiquid, EnergyFlashReturn, testing::ValuesIn(kSulfurFromTheOnlyRoot),
                         ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(OnlyRootLabelledLiquid, UnseededSulfurLiquid, testing::ValuesIn(kSulfurFromTheOnlyRoot),
                         ReturnCaseName);

// A cold liquid of nitrogen and heptadecane (0.42 / 0.58) beside the
// alkane liquid: the feed as one liquid lies 0.25 RT above the split, where
// a trial of 0.4 nitrogen lies 3.9 RT below its plane. From the heptadecane
// trials the first substitution step lands on pure nitrogen (its ln phi
// -54.5 there against -4.4 in the feed, a sum of W of 7e19), and the
// shortened step that reaches the split was not tried. The PT flash
// answered the one liquid with code 0; the PS flash at its S came back
// 1.6 K off.
class ThrownColdLiquidTrial : public EnergyFlashReturn {
protected:
    // G/RT of the feed as one liquid: sum z ln f.
    double OneLiquidGibbsPerRT()
    {
        const ReturnCase& c = GetParam();
        const long liquid = 1, unitSet = 0, n = static_cast<long>(c.z.size()), keep = 0;
        double T = c.T, P = c.P;
        long code = -1;
        TovDefineObject(&pkg_, &feed_, &liquid, &P, &T, c.z.data(), &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        std::vector<double> lnF(static_cast<size_t>(n), 0.0);
        TovGetObjectDoubleArrayValue2(&pkg_, &feed_, &hosttest::kLnFugacity, lnF.data(), &n, &keep, &code);
        EXPECT_EQ(code, 0) << Message();
        double g = 0.0;
        for (size_t i = 0; i < c.z.size(); ++i) g += c.z[i] * lnF[i];
        return g;
    }
};

TEST_P(ThrownColdLiquidTrial, PtFlashSplitsTheLiquidAndPsFlashReturns)
{
    const double oneLiquid = OneLiquidGibbsPerRT();
    const ReturnCase& c = GetParam();
    std::array<double, 3> pt{};
    ASSERT_EQ(Flash(kPT, c.T, c.P, nullptr, pt), 0) << Message();
    EXPECT_EQ(std::count_if(pt.begin(), pt.end(), [](double f) { return f > 0.0; }), 2);
    EXPECT_LT(GibbsPerRT(pt), oneLiquid - 0.1);
    // Which of the two liquids takes the vapour slot is not held here.
    ExpectReturn(kReturnPS, 0.01, false);
}

const std::vector<const char*> kNitrogenInColdAlkanes = {"Nitrogen", "n-Heptadecane", "n-Undecane", "n-Nonane"};
const std::vector<double> kNitrogenInColdAlkanesFeed = {0.031549383785331918, 0.041240814287939347,
                                                        0.40248992906523645, 0.52471987286149224};
const ReturnCase kThrownColdLiquidTrial[] = {
    {"NitrogenHeptadecaneLiquidAt124K", "LKP", kNitrogenInColdAlkanes, kNitrogenInColdAlkanesFeed,
     124.72981899728758, 3345.649342359161},
    {"NitrogenHeptadecaneLiquidAt127K", "LKP", kNitrogenInColdAlkanes, kNitrogenInColdAlkanesFeed, 127.0,
     3345.649342359161},
};
INSTANTIATE_TEST_SUITE_P(SubstitutionStep, ThrownColdLiquidTrial, testing::ValuesIn(kThrownColdLiquidTrial),
                         ReturnCaseName);

// At 142.619 K the PT flash answered the vapour and the eicosane liquid,
// G/RT -17.51780005, 2.4e-5 above the split with the light liquid. The
// case's bound lies between the two answers.
class UnseededLightLiquid : public EnergyFlashReturn {};

TEST_P(UnseededLightLiquid, PtFlashAnswersTheThreePhasesOfLowerGibbsEnergy) { ExpectPtPhases({0, 1, 2}); }

INSTANTIATE_TEST_SUITE_P(AtFourKilopascals, UnseededLightLiquid,
                         testing::Values(ReturnCase{"LightLiquidBesideEicosane",
                                                    "RK",
                                                    {"Carbon Dioxide", "n-Butane", "n-Heptadecane", "Ethane",
                                                     "n-Eicosane"},
                                                    {0.174795, 0.0640709, 0.243055, 0.207971, 0.310108},
                                                    142.619335,
                                                    4.06814,
                                                    -17.517815}),
                         ReturnCaseName);

// Beside a nitrogen vapour and a CO2-ethanol liquid at 216 kPa nitrogen
// condenses holding 1.4 % CO2: 4.7e-5 RT below the plane, its pure liquid
// 0.013 above and the first step's sum of W 0.9992 (below 1, the step itself
// above the plane). The PT flash answered the two phases, G/RT -5.93522724,
// 3.7e-6 above the split with the nitrogen liquid, whose S the PS flash met
// here from the two phases' S of 135.45 K.
INSTANTIATE_TEST_SUITE_P(AtTwoHundredKilopascals, UnseededLightLiquid,
                         testing::Values(ReturnCase{"NitrogenWithCarbonDioxideAndEthanol",
                                                    "MSRKExp",
                                                    {"Nitrogen", "Carbon Dioxide", "Ethanol"},
                                                    {0.52324838458651912, 0.2663426384128047, 0.21040897700067626},
                                                    84.6571808,
                                                    215.75857760725759,
                                                    -5.9352300}),
                         ReturnCaseName);

// A CO2 liquid (0.77, with 0.21 H2S) beside an H2S liquid and a dense
// heptane-octane liquid that the flash keeps in the vapour slot, at 99 MPa:
// the start-split flags skip CO2 as a light gas beside a vapour, its pure
// liquid lies 0.12 RT above the plane and its first step's sum of W is
// 0.983, so no trial reached it. The PT flash answered the two phases, G/RT
// -1.9697712, 1.9e-4 above the three (-1.9699621), and the PS flash at
// their S met it 0.18 K warmer on the three. The bound lies between the two.
const ReturnCase kCarbonDioxideBesideDenseAlkanes[] = {
    {"CarbonDioxideLiquidBesideSourAndAlkaneLiquids",
     "Advanced_Peng-Robinson",
     {"Carbon Dioxide", "Hydrogen Sulfide", "n-Hexane", "Methane", "n-Heptane", "n-Octane"},
     {0.141697, 0.243268, 0.0471761, 0.0728124, 0.249295, 0.245752},
     145.0865685,
     99263.6,
     -1.96985},
};
INSTANTIATE_TEST_SUITE_P(LiquidInTheVapourSlot, UnseededLightLiquid,
                         testing::ValuesIn(kCarbonDioxideBesideDenseAlkanes), ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(LiquidInTheVapourSlot, EnergyFlashReturn,
                         testing::ValuesIn(kCarbonDioxideBesideDenseAlkanes), ReturnCaseName);

// An H2S liquid (0.987) the backup flash converged in the vapour slot beside
// an NH3-water and a K2CO3 liquid at 1939 kPa, G/RT -18.8505, lumped into
// the K2CO3 liquid for want of a liquid slot: the polish of the two phases
// left, a mixed H2S-NH3-water liquid at -17.8209, stood 1.03 RT above the
// three liquids and the PT flash refused it (-17). The bound lies between.
const ReturnCase kSourLiquidBesideSaltLiquid[] = {
    {"HydrogenSulfideLiquidBesideAmmoniaWaterAndCarbonateLiquids",
     "APRD",
     {"Hydrogen Sulfide", "Ammonia", "Water", "Potassium Carbonate"},
     {0.290527, 0.138496, 0.219553, 0.351424},
     136.693097,
     1939.28,
     -18.8},
};
INSTANTIATE_TEST_SUITE_P(LiquidLikeVapourOfTheBackup, UnseededLightLiquid,
                         testing::ValuesIn(kSourLiquidBesideSaltLiquid), ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(LiquidLikeVapourOfTheBackup, EnergyFlashReturn,
                         testing::ValuesIn(kSourLiquidBesideSaltLiquid), ReturnCaseName);

// A CO2 liquid (0.94, with 3 % CO and 3 % ethane) beside a CO vapour and an
// alkane liquid at 1516 kPa: CO2 and CO are skipped by the start-split flags,
// their pure liquids lie 0.040 and 0.027 RT above the plane with sums of W
// 1.004 and 0.9999, and the nearer one, CO's, steps onto the vapour. The PT
// flash answered the two phases, G/RT -5.0952063, 2.0e-5 above the three
// (-5.0952264), and the PS flash at their S met S 0.071 K warmer on the
// three. The bound lies between the two.
const ReturnCase kCarbonDioxideBesideCarbonMonoxide[] = {
    {"CarbonDioxideLiquidBesideCarbonMonoxideVapourAndAlkanes",
     "RefineryAPR",
     {"Carbon Dioxide", "Carbon Monoxide", "n-Octadecane", "Ethane", "n-Dodecane"},
     {0.15902776156994891, 0.29347631308380701, 0.072019679764938643, 0.29088708094853982, 0.18458916463276559},
     159.68323426608023,
     1515.7994250092459,
     -5.0952150},
};
INSTANTIATE_TEST_SUITE_P(NearerPureLiquidOntoTheVapour, UnseededLightLiquid,
                         testing::ValuesIn(kCarbonDioxideBesideCarbonMonoxide), ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(NearerPureLiquidOntoTheVapour, EnergyFlashReturn,
                         testing::ValuesIn(kCarbonDioxideBesideCarbonMonoxide), ReturnCaseName);

// A methane-nitrogen liquid (0.65 methane) beside a nitrogen-hydrogen vapour
// and a methane-octane liquid at 1743 kPa, 0.021 RT below their plane:
// methane and nitrogen are skipped by the start-split flags, the pure
// methane liquid lies 0.30 RT above the plane with a sum of W of 0.978, and
// its first step lies 0.0019 above with a sum of 1.0086. The PT flash
// answered the two phases, G/RT 0.6777489, 3.4e-4 above the three
// (0.6774130), and the PS flash at their S met S 0.44 K warmer on the three.
// The bound lies between the two.
const ReturnCase kMethaneNitrogenLiquid[] = {
    {"MethaneNitrogenLiquidBesideHydrogenVapourAndOctane",
     "Kalina",
     {"Nitrogen", "Hydrogen", "Methane", "n-Octane"},
     {0.46728366921852121, 0.10414763802972117, 0.25693822756253293, 0.1716304651892247},
     123.93355062422684,
     1743.2660358481171,
     0.67758},
};
INSTANTIATE_TEST_SUITE_P(PureLiquidStepNearThePlane, UnseededLightLiquid, testing::ValuesIn(kMethaneNitrogenLiquid),
                         ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(PureLiquidStepNearThePlane, EnergyFlashReturn, testing::ValuesIn(kMethaneNitrogenLiquid),
                         ReturnCaseName);
// A methane-hydrogen liquid (0.70 methane) beside a hydrogen gas and a
// pentane-octadecane liquid at 87.7 MPa, 0.046 RT below the plane of the
// split the flash answered (a methane-pentane liquid in its place): methane
// and hydrogen are skipped by the start-split flags, hydrogen's pure liquid,
// the nearest, lies 0.097 RT above the plane and its step heads back onto
// the gas, methane's lies 0.147 above, past the further ones tried, with a
// sum of W of 1.076. The PT flash answered that split, G/RT 2.90683, 0.0041
// above the one with the methane-hydrogen liquid (2.90270), and the PH
// flash at its H met H 0.36 K warmer on the latter. The bound lies between
// the two.
const ReturnCase kMethaneHydrogenLiquid[] = {
    {"MethaneHydrogenLiquidBesideHydrogenGasAndOctadecane",
     "Advanced_Peng-Robinson",
     {"Hydrogen", "n-Pentane", "n-Octadecane", "Methane"},
     {0.357655, 0.129292, 0.117413, 0.39564},
     125.8813801,
     87700.3,
     2.9048},
};
INSTANTIATE_TEST_SUITE_P(FurtherPureLiquidHeadingBelow, UnseededLightLiquid,
                         testing::ValuesIn(kMethaneHydrogenLiquid), ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(FurtherPureLiquidHeadingBelow, EnergyFlashReturn, testing::ValuesIn(kMethaneHydrogenLiquid),
                         ReturnCaseName);
// A nitrogen-octane liquid, a hexane-rich liquid and an H2S liquid at 78 MPa:
// the iteration first converged the nitrogen-octane phase in the vapour slot
// on a root the liquid model does not share, the flash lumped it into the
// hexane liquid and answered that liquid beside the H2S one, G/RT 0.1281888,
// 0.029 above the three phases (0.0988490) with the nitrogen-octane phase on
// the liquid label; the PS flash at the two phases' S met it 3.1 K warmer on
// the three. The bound lies between the two.
const ReturnCase kNitrogenOctaneBesideHexane[] = {
    {"NitrogenOctaneLiquidBesideHexaneAndSourLiquids",
     "TRAPP",
     {"Hydrogen Sulfide", "Nitrogen", "n-Hexane", "n-Octane"},
     {0.191544, 0.313588, 0.251456, 0.243412},
     153.1617872,
     78402.7,
     0.11},
};
INSTANTIATE_TEST_SUITE_P(LumpedVapourOnItsOwnRoot, UnseededLightLiquid,
                         testing::ValuesIn(kNitrogenOctaneBesideHexane), ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(LumpedVapourOnItsOwnRoot, EnergyFlashReturn,
                         testing::ValuesIn(kNitrogenOctaneBesideHexane), ReturnCaseName);

// The Newton PH flash met H at 140.126 K on a propane-rich vapour beside a
// CO2 and H2S liquid, at equal ln f but 0.049 RT above the one liquid the PT
// flash gives there (whose H is 85 kJ/kmol lower).
INSTANTIATE_TEST_SUITE_P(MetastableSplit, EnergyFlashReturn,
                         testing::Values(ReturnCase{"AcidGasBesidePropane",
                                                    "Urea40",
                                                    {"Carbon Dioxide", "Hydrogen Sulfide", "Propane", "n-Pentane"},
                                                    {0.384291, 0.297065, 0.280389, 0.0382554},
                                                    141.7904279,
                                                    1658.43}),
                         ReturnCaseName);

// PT results whose H the PH flash met at another temperature, where the PT
// flash there gave another state.
const ReturnCase kPtStateOffTheIsobar[] = {
    // The feed as one dense phase on the vapour's Peng-Robinson model, 0.07
    // RT below the PT flash's split of a CO2 vapour and an alkane liquid whose
    // CO2 takes the liquid's own reference: the reacting package's stability
    // test tried no trial; the PH flash came back 2.7 K off on the dense phase.
    {"CarbonDioxideInColdAlkanesAtEightyMegapascals",
     "Urea40",
     {"Carbon Dioxide", "n-Butane", "n-Tridecane", "n-Pentane", "n-Octane"},
     {0.0528145, 0.349102, 0.0453769, 0.265587, 0.287119},
     131.8197136,
     80791.6},
    // The feed as one liquid, 0.51 RT below the PT flash's split of a dense
    // ethane and hexane vapour and a liquid of CO2 alone: the reacting
    // package's stability test judged no liquid trial against the vapour; the
    // PH flash came back 1.5 K off on the one liquid.
    {"ColdCarbonDioxideEthaneAndHexaneAsOneLiquid",
     "Urea40",
     {"Carbon Dioxide", "n-Hexane", "Ethane"},
     {0.319644, 0.155876, 0.52448},
     121.4104698,
     622.096},
    // Three phases that meet H 12 K above the PT result (a hydrogen gas, a
    // butanol and a sulfur liquid) where the PT flash at that temperature
    // finds two of lower Gibbs energy (2.9546 against 3.0068 RT): the reacting
    // package's stability test iterates no trial, so the PH flash took them.
    {"HydrogenOverButanolAndSulfurAtFiftySevenMegapascals",
     "Urea40",
     {"Hydrogen", "Nitrogen", "Ethylene Glycol", "Water", "1-Butanol", "Sulfur"},
     {0.0753222, 0.138044, 0.0756982, 0.0634663, 0.324916, 0.322554},
     407.3869525,
     57011.2},
    // A liquid of CO2, propanol and a little NH3 beside a CO vapour: below
    // 194.2 K its carbamate extent left its bracket and fell to half, the
    // split's H by 2.2 MJ/kmol; the PH flash came back at 207.6 K.
    {"CarbonMonoxideOverColdCarbonDioxideAndPropanol",
     "MargulesU5",
     {"Carbon Monoxide", "Carbon Dioxide", "1-Propanol", "Ammonia", "Methanol"},
     {0.30766, 0.406414, 0.188592, 0.0559608, 0.041374},
     146.290918,
     2821.4},
};
INSTANTIATE_TEST_SUITE_P(PtStateOffTheIsobar, EnergyFlashReturn, testing::ValuesIn(kPtStateOffTheIsobar),
                         ReturnCaseName);

// Mixtures the reacting package leaves unreacted whose PT split (a
// methanol-MEA liquid on the vapour's model beside a benzene liquid, G/RT
// -18.8408) lies above the split of two liquids (-18.9266): no trial was
// iterated against either phase. The case's bound lies between the two.
class UnreactedSplitMissed : public EnergyFlashReturn {};

TEST_P(UnreactedSplitMissed, PtFlashAnswersTheSplitOfLowerGibbsEnergy)
{
    std::array<double, 3> pt{};
    ExpectPtGibbsBelow(pt);
}

INSTANTIATE_TEST_SUITE_P(ColdAlcoholsAndBenzene, UnreactedSplitMissed,
                         testing::Values(ReturnCase{"MethanolAndMonoethanolamineBesideBenzeneAtTwoMegapascals",
                                                    "Urea40",
                                                    {"Carbon Dioxide", "Methanol", "Benzene", "Ethanol",
                                                     "Monoethanolamine"},
                                                    {0.17285370348892048, 0.23696661865588053, 0.42239206069544061,
                                                     0.05752498786210921, 0.11026262929764925},
                                                    127.25417228997269,
                                                    1996.7291437021365,
                                                    -18.88}),
                         ReturnCaseName);

// A butanol liquid (0.91, with water) off a cold vapour of hydrogen, CO2,
// butanol and water at 2.3 kPa, a set the urea model leaves unreacted: the
// PT flash answered the one vapour, G/RT -0.555708, 4.4e-4 above the split
// with 2.2 % of the liquid, as no trial was iterated against the one phase;
// the PH flash at its H came back at 289.85 K on that split. The bound lies
// between the two.
const ReturnCase kButanolOffColdVapour[] = {
    {"ButanolLiquidOffHydrogenAndCarbonDioxide",
     "Urea40",
     {"Hydrogen", "Carbon Dioxide", "1-Butanol", "Water"},
     {0.23422277981654036, 0.24027606908498983, 0.30990086109398457, 0.21560029000448519},
     289.28792284908485,
     2.273013750884707,
     -0.5559},
};
INSTANTIATE_TEST_SUITE_P(ColdButanolLiquid, UnreactedSplitMissed, testing::ValuesIn(kButanolOffColdVapour),
                         ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(ColdButanolLiquid, EnergyFlashReturn, testing::ValuesIn(kButanolOffColdVapour),
                         ReturnCaseName);

// A dense glycol-water phase of the sour package's vapour model (its
// Peng-Robinson root, 4 % of the feed) beside an H2S-toluene liquid and a
// water liquid at 71 MPa: no trial reached it (the vapour trial starts from
// the ideal gas, the liquid trials are liquids), so that the PT flash
// answered the two liquids, G/RT 4.16955, where the three phases lie at
// 4.16787, and the PS flash at the PT result's S of 406.6 K met it at
// 407.5 K on the three. The bound lies between the two.
class VapourModelPhaseMissed : public EnergyFlashReturn {};

TEST_P(VapourModelPhaseMissed, PtFlashAnswersTheDenseVapourModelPhase) { ExpectPtPhases({0}); }

const ReturnCase kDenseGlycolWaterVapour[] = {
    {"GlycolWaterBesideSourLiquidsAtSeventyOneMegapascals",
     "Sour",
     {"Hydrogen Sulfide", "Carbon Monoxide", "Ethylene Glycol", "Water", "Toluene"},
     {0.196799, 0.0313707, 0.0762546, 0.468204, 0.227372},
     407.53593788643371,
     71359.2,
     4.1685},
    // The same glycol-water phase (0.33 glycol, 0.67 water) where the
    // vapour slot already held a benzene-glycol phase of the vapour model
    // beside a CO-benzene liquid and a water liquid at 80 MPa: the trial was
    // run only with no vapour present, so that the PT flash answered G/RT
    // 5.73281, 0.103 RT above the glycol-water phase's plane, where it in
    // the vapour slot beside the two liquids lies at 5.70130; the PS flash
    // at the PT result's S met it 8.7 K warmer on that split.
    {"GlycolWaterInPlaceOfABenzeneVapourAtEightyMegapascals",
     "Sour",
     {"Carbon Monoxide", "Benzene", "Ethylene Glycol", "Water"},
     {0.11257, 0.308846, 0.134602, 0.443982},
     436.1376316,
     79788.3,
     5.72},
};
INSTANTIATE_TEST_SUITE_P(SourWaterAndGlycol, VapourModelPhaseMissed, testing::ValuesIn(kDenseGlycolWaterVapour),
                         ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(SourWaterAndGlycol, EnergyFlashReturn, testing::ValuesIn(kDenseGlycolWaterVapour),
                         ReturnCaseName);

// Liquids whose enthalpy lacked a term their ln f has, or carried one it has
// not: the PH flash met the PT result's H at another temperature.
const ReturnCase kEnthalpyOfOwnLnFugacity[] = {
    // The CO2 liquid's volume term (P - Pw) SC / RT; the PH flash came back at 173.1 K.
    {"CarbonDioxideLiquidAtSixtyMegapascals",
     "Urea40",
     {"Carbon Dioxide", "n-Nonadecane", "Ethane"},
     {0.488818, 0.264791, 0.246391},
     155.2563493,
     59989.4},
    // Nitrogen dissolved in cold water and ethanol: its Henry-law ln f, and an
    // enthalpy 31 MJ/kmol above what that ln f gives; the PH flash came back at 94.2 K.
    {"NitrogenOverColdWaterAndEthanol",
     "Urea50LM",
     {"Nitrogen", "Ethanol", "Water"},
     {0.342751, 0.0705142, 0.586735},
     138.0193279,
     556.646},
    // A dense fluid without water, where the liquid ln phi of H2S is the
    // Peng-Robinson one: the liquid label took the heat of absorption
    // (5.8 MJ/kmol) all the same; the PH flash came back at 934.0 K on it.
    {"HydrogenSulfideInADenseFluidWithoutWater",
     "DIPA",
     {"Hydrogen", "Hydrogen Sulfide", "Ethylene Glycol", "Diisopropanolamine"},
     {0.357667, 0.141275, 0.27394, 0.227118},
     901.1096556,
     59844.5},
    // A dense liquid of MEA but no DIPA, whose ln phi of CO2 is the
    // Peng-Robinson one: the liquid label took MEA's heat of absorption all
    // the same; the PH flash came back at 246.4 K.
    {"CarbonDioxideInDenseMonoethanolamineWithoutDipa",
     "DIPA",
     {"Nitrogen", "Carbon Dioxide", "Water", "1-Propanol", "Ethanol", "Monoethanolamine"},
     {0.22639, 0.232894, 0.235678, 0.0300089, 0.231955, 0.0430749},
     423.2893087,
     51198.3},
    // Cold alkanes with nitrogen and no amine: the liquid ln phi and S are
    // Peng-Robinson's, the liquid label's H was the liquid heat-capacity
    // route's; the PH flash came back at 72.1 K.
    {"NitrogenOverColdAlkanesWithoutAmine",
     "Amine",
     {"Nitrogen", "n-Eicosane", "n-Heptane", "n-Tetradecane"},
     {0.31328, 0.243701, 0.187009, 0.256009},
     123.5609161,
     3772.92},
    // The same without amine under the speciation model, where the liquid
    // ln phi is ln gamma plus the pure-liquid reference: the liquid label's
    // H was the liquid heat-capacity route's, 6.4 MJ/kmol below what that
    // ln phi gives; the PH flash came back at 500.0 K.
    {"HydrogenAndCarbonDioxideOverWaxesWithoutAmine",
     "Amine2",
     {"Carbon Dioxide", "Hydrogen", "n-Heptadecane", "Propane", "n-Nonadecane"},
     {0.207713, 0.252915, 0.196821, 0.215625, 0.126926},
     459.3316418,
     76439.7},
    // A sour liquid at 60 MPa, whose ln phi carries ln Poy: its H lacked the
    // term's 2.3 MJ/kmol, so that it fell below the vapour label's where the
    // dense root took the liquid label; the PH flash came back at 185.9 K.
    {"HydrogenSulfideMethanolLiquidAtSixtyMegapascals",
     "Sour",
     {"Hydrogen Sulfide", "Methanol"},
     {0.534835, 0.465165},
     150.0,
     60391.4},
};
// One phase may come back under the other label of its root: the H of both
// labels is the one the ln f gives.
using OwnLnFugacityEnthalpy = EnergyFlashReturn;

TEST_P(OwnLnFugacityEnthalpy, PhFlashAtThePtEnthalpyReturnsThePtTemperature) { ExpectReturn(kReturnPH, 1e-4, false); }

TEST_P(OwnLnFugacityEnthalpy, PsFlashAtThePtEntropyReturnsThePtTemperature) { ExpectReturn(kReturnPS, 0.01, false); }

INSTANTIATE_TEST_SUITE_P(Liquids, OwnLnFugacityEnthalpy, testing::ValuesIn(kEnthalpyOfOwnLnFugacity), ReturnCaseName);

// Gases 600 K above every Tc in the DIPA package holding another amine but
// no DIPA: the ln phi of CO2 is the Peng-Robinson one under either label,
// but the liquid label's H took the other amine's heat of absorption
// (48.6 MJ/kmol with MEA, 1.9 with MDEA). The single phase's label turned
// along the isobar, H fell by that heat and the PH flash came back 634 K,
// 374 K and 8 K off. Both labels are one root: either may come back.
const ReturnCase kHotGasWithoutTheDataAmine[] = {
    {"CarbonDioxideNitrogenAndMonoethanolamine",
     "DIPA",
     {"Nitrogen", "Carbon Dioxide", "Water", "Monoethanolamine"},
     {0.256062, 0.41439, 0.148845, 0.180704},
     1015.623004,
     526.881},
    {"CarbonDioxideAlcoholsAndMonoethanolamine",
     "DIPA",
     {"Nitrogen", "Carbon Dioxide", "Water", "1-Propanol", "Ethanol", "Monoethanolamine"},
     {0.22639, 0.232894, 0.235678, 0.0300089, 0.231955, 0.0430749},
     1067.16101,
     2307.77},
    {"CarbonDioxideAlcoholsAndMethyldiethanolamine",
     "DIPA",
     {"Carbon Dioxide", "Water", "Ethanol", "1-Butanol", "Methyldiethanolamine"},
     {0.030452, 0.122169, 0.323324, 0.207397, 0.316658},
     1056.550751,
     800.356},
};
using HotGasOfEitherLabel = EnergyFlashReturn;

TEST_P(HotGasOfEitherLabel, PhFlashAtThePtEnthalpyReturnsThePtTemperature) { ExpectReturn(kReturnPH, 1e-4, false); }

TEST_P(HotGasOfEitherLabel, PsFlashAtThePtEntropyReturnsThePtTemperature) { ExpectReturn(kReturnPS, 0.01, false); }

TEST_P(HotGasOfEitherLabel, HAndSRiseAlongTheIsobar) { ExpectHAndSRiseAlongTheIsobar(); }

INSTANTIATE_TEST_SUITE_P(AmineWithoutDipa, HotGasOfEitherLabel, testing::ValuesIn(kHotGasWithoutTheDataAmine),
                         ReturnCaseName);

// Vapour beside liquid at 0.99 Tc / 0.97 Pc, where the split's enthalpy
// moves steeply with the fractions: the PH flash stopped its K iteration on
// ln f gaps near 1e-4 once H was met, 3e-4 to 7e-4 K off the PT flash. The
// last row is far from critical, but its H moves as steeply with the
// compositions (light gases over heavy alkanes): the K iteration, its gaps
// still falling 30-fold a step, stopped at 1e-5 with H met, 1.6e-4 K off.
const ReturnCase kNearCriticalSplit[] = {
    {"CarbonDioxideNitrogenAndHeavyAlkanes",
     "KabadiDannerTwu",
     {"Carbon Dioxide", "Nitrogen", "n-Pentadecane", "n-Nonane"},
     {0.646707, 0.0842875, 0.0802306, 0.188775},
     552.4300646,
     15417.9},
    {"MethaneCarbonDioxideAndAlkanes",
     "ZSRK",
     {"Carbon Dioxide", "n-Pentadecane", "n-Butane", "Methane", "n-Octane"},
     {0.27156, 0.0256726, 0.197727, 0.23313, 0.27191},
     502.4039084,
     10491.5},
    {"CarbonMonoxideCarbonDioxideAndAlkanes",
     "RK",
     {"Carbon Monoxide", "Carbon Dioxide", "n-Butane", "n-Heptane", "n-Hexadecane"},
     {0.171852, 0.289284, 0.392727, 0.0575252, 0.0886112},
     480.6911593,
     8824.64},
    {"HydrogenAndNitrogenOverNonaneAndDecane",
     "Kalina",
     {"Hydrogen", "Nitrogen", "n-Nonane", "n-Decane"},
     {0.346458953556664, 0.46935802786223, 0.0967035284744898, 0.0874794901066164},
     467.117216525724,
     2498.27081999417},
    // The enthalpy bisection ended on ends 1.1e-5 K apart and met H by
    // moving 9e-8 of vapour fraction on one end's compositions (x - y of
    // 0.14 in heptane): a split 1.3e-8 off the feed, refused.
    {"HydrogenHydrogenSulfideEthaneAndHeptane",
     "ZSRK",
     {"Hydrogen", "Hydrogen Sulfide", "Ethane", "n-Heptane"},
     {0.0619516, 0.145507, 0.289271, 0.503271},
     495.548,
     6871.45},
    // The gaps fell by a tenth a step until the reference liquid emptied
    // into its twin and they grew 17 %: taken for a stall at 1e-4 in ln f,
    // 5.6e-4 K off.
    {"HydrogenSulfideCarbonMonoxideEthaneAndUndecane",
     "RefineryAPR",
     {"Hydrogen Sulfide", "Carbon Monoxide", "Ethane", "n-Undecane"},
     {0.152942, 0.379085, 0.379089, 0.088884},
     396.5792021,
     26838.1},
};
using NearCriticalSplit = EnergyFlashReturn;

TEST_P(NearCriticalSplit, PhFlashAtThePtEnthalpyReturnsThePtTemperature) { ExpectReturn(kReturnPH, 1e-4); }

INSTANTIATE_TEST_SUITE_P(VapourBesideLiquid, NearCriticalSplit, testing::ValuesIn(kNearCriticalSplit), ReturnCaseName);

// Hydrogen sulfide's fitted co-volume once gave way to a blend at 423.15 K:
// the kink in b stepped the dense glycol liquid's H down by 3,462 kJ/kmol
// and S by 8.09 kJ/(kmol K) on heating through it, and the PH and PS flashes
// at the 421.485 K result came back at 458.69 and 460.21 K.
const ReturnCase kDenseSourGlycol[] = {
    {"HydrogenSulfideInGlycolsAtNinetyMegapascals",
     "ZSRK",
     {"Hydrogen Sulfide", "Ethylene Glycol", "Triethylene Glycol"},
     {0.301518, 0.641183, 0.0572994},
     421.485,
     91552.8},
};
using FittedCoVolumeSeam = EnergyFlashReturn;

TEST_P(FittedCoVolumeSeam, PhFlashAtThePtEnthalpyReturnsThePtTemperature) { ExpectReturn(kReturnPH, 1e-4); }

TEST_P(FittedCoVolumeSeam, PsFlashAtThePtEntropyReturnsThePtTemperature) { ExpectReturn(kReturnPS); }

TEST_P(FittedCoVolumeSeam, HAndSDoNotFallOnHeatingThroughTheFittedRangeEnd)
{
    const ReturnCase& c = GetParam();
    std::array<double, 3> below{}, above{};
    ASSERT_EQ(Flash(kPT, 423.1, c.P, nullptr, below), 0) << Message();
    const double hBelow = Bulk(kEnthalpyId, below), sBelow = Bulk(kEntropyId, below);
    ASSERT_EQ(Flash(kPT, 423.2, c.P, nullptr, above), 0) << Message();
    EXPECT_GT(Bulk(kEnthalpyId, above), hBelow);
    EXPECT_GT(Bulk(kEntropyId, above), sBelow);
}

INSTANTIATE_TEST_SUITE_P(DenseLiquid, FittedCoVolumeSeam, testing::ValuesIn(kDenseSourGlycol), ReturnCaseName);

// The PH flash's split kept the seeded water liquid beside the main one as
// it drifted onto it, and met H on compositions one substitution step old:
// it came back 2e-4 K off on two copies of one liquid (fractions 0.20 and
// 0.38, equal to 1e-9), with an H 0.07 kJ/kmol off what that liquid's state
// gives. The enthalpy bisection it hands such a split to meets H to 1e-8 of
// its value, 1.2e-6 K here.
const ReturnCase kDriftedOntoOneLiquid[] = {
    {"NitrogenAndHydrogenSulfideOverColdGlycolAndPropanol",
     "Wilson/Ideal/HC",
     {"Nitrogen", "Hydrogen Sulfide", "Water", "Ethylene Glycol", "1-Propanol"},
     {0.215239, 0.266992, 0.156092, 0.0741749, 0.287502},
     128.396,
     2.3033},
};
using OneLiquidTwice = EnergyFlashReturn;

TEST_P(OneLiquidTwice, PhFlashReturnsThePtTemperatureOnDistinctPhases)
{
    std::array<double, 3> back{};
    ASSERT_NO_FATAL_FAILURE(ExpectReturn(kReturnPH, 2e-6, true, &back));
    for (size_t j = 0; j < back.size(); ++j)
        for (size_t k = 0; k < j; ++k) {
            if (!(back[j] > 0.0) || !(back[k] > 0.0)) continue;
            const std::vector<double> xj = Composition(phases_[j]), xk = Composition(phases_[k]);
            double largest = 0.0;
            for (size_t i = 0; i < xj.size(); ++i) largest = std::max(largest, std::fabs(xj[i] - xk[i]));
            EXPECT_GT(largest, 1e-6) << "slots " << k << " and " << j << " (fractions " << back[k] << ", " << back[j]
                                     << ") hold one composition";
        }
}

INSTANTIATE_TEST_SUITE_P(SeededLiquidDrift, OneLiquidTwice, testing::ValuesIn(kDriftedOntoOneLiquid), ReturnCaseName);

using PureLiquidSplit = EnergyFlashReturn;

TEST_P(PureLiquidSplit, PtFlashKeepsTheNearlyPureCarbonDioxideLiquid)
{
    const ReturnCase& c = GetParam();
    std::array<double, 3> pt{};
    ASSERT_EQ(Flash(kPT, c.T, c.P, nullptr, pt), 0) << Message();
    bool found = false;
    for (size_t k = 1; k < pt.size(); ++k)
        if (pt[k] > 0.0) found = found || Composition(phases_[k])[0] > 0.99;
    EXPECT_TRUE(found) << "fractions " << pt[0] << ", " << pt[1] << ", " << pt[2];
}

INSTANTIATE_TEST_SUITE_P(UnseededPureLiquid, PureLiquidSplit, testing::ValuesIn(kUnseededPureLiquid), ReturnCaseName);

// The PH split met H at 150.2611181 K, where the empty twin of the liquid
// made its step in T 2.4e-4 K from an H residual of 6e-9: it answered the
// new temperature on the compositions split at the old one, ln f gaps of
// 1e-4 between the phases and an H 0.013 kJ/kmol below the PT flash's there.
const ReturnCase kSplitOneStepBehind[] = {
    {"CarbonMonoxideOverColdAlcoholsAndAmine",
     "MargulesU5",
     {"Carbon Monoxide", "Methanol", "1-Butanol", "Diethanolamine"},
     {0.259525, 0.189329, 0.416509, 0.134637},
     150.2611181,
     99322.8},
};
using SplitAtTheReturnedTemperature = EnergyFlashReturn;

TEST_P(SplitAtTheReturnedTemperature, PhResultIsThePtFlashAtItsTemperature)
{
    std::array<double, 3> ph{};
    ASSERT_NO_FATAL_FAILURE(ExpectReturn(kReturnPH, 1e-4, true, &ph));
    EXPECT_LT(LargestLnFugacityGap(ph), 1e-9);
    const double T = Temperature(ph), H = Bulk(kEnthalpyId, ph);
    std::array<double, 3> there{};
    ASSERT_EQ(Flash(kPT, T, GetParam().P, nullptr, there), 0) << Message();
    EXPECT_NEAR(Bulk(kEnthalpyId, there), H, 5e-3) << "PT flash at the PH result's " << T << " K";
}

INSTANTIATE_TEST_SUITE_P(EmptyTwinLiquid, SplitAtTheReturnedTemperature, testing::ValuesIn(kSplitOneStepBehind),
                         ReturnCaseName);

// A liquid of 78 % potassium carbonate and 22 % glycol beside the gas, 0.27
// RT below the gas's plane: the PH flash met H at 1017.001 K on the gas
// alone, 0.0025 RT above the PT split there. The stability test's trial at
// 0.99 salt lies above the plane and its first substitution step overshoots
// to 77 % glycol (0.74 RT above), from where it runs onto the feed.
// A liquid of 42 % potassium carbonate and 41 % glycol beside a glycol-
// butanol-benzene gas: the PH flash met H at 930.037 K on the gas alone,
// the PT split there 1.18 RT below its plane. The first step from 0.99 salt
// descends (0.83 to 0.64 RT above) but lands at 79 % glycol, where the
// liquid root is the gas's, and runs onto the feed; only the PT flash's
// two-phase start finds the split.
const ReturnCase kOvershootingSaltTrial[] = {
    {"SaltGlycolLiquidBesideSourHydrogen",
     "LKP",
     {"Hydrogen", "Hydrogen Sulfide", "Ethylene Glycol", "Potassium Carbonate"},
     {0.422091, 0.144355, 0.390431, 0.0431226},
     1024.410028,
     1319.43},
    {"SaltGlycolLiquidBesideButanolBenzeneGas",
     "LK",
     {"Carbon Dioxide", "Triethylene Glycol", "1-Butanol", "Benzene", "Potassium Carbonate"},
     {0.0793538, 0.295968, 0.230681, 0.356932, 0.0370652},
     950.9074504,
     637.089},
};
INSTANTIATE_TEST_SUITE_P(OvershootingTrial, EnergyFlashReturn, testing::ValuesIn(kOvershootingSaltTrial),
                         ReturnCaseName);

// The PS flash ended on a split that a phase of the PT flash at its
// temperature undercuts, while the split's Gibbs sum lay below the PT
// flash's there: the ln phi are no derivatives of one G. The Claus liquids
// give CO and hydrogen one ln phi in both: the PS flash came back 0.24 K off
// on the vapour and one liquid, 3e-4 RT below the three phases at 398.007 K,
// whose water-rich liquid lies 0.016 RT below the split's plane. Urea40's
// dense phases at 52.7 MPa: it came back 4.8 K off on three phases 0.027 RT
// below the PT flash's, one of those 0.053 RT below their plane.
const ReturnCase kUndercutBelowTheGibbsSum[] = {
    {"WaterRichLiquidBesideHydrogenAndPropanol",
     "Claus",
     {"Carbon Monoxide", "Hydrogen", "Benzene", "Water", "1-Propanol"},
     {0.252887, 0.204903, 0.0973958, 0.211451, 0.233363},
     398.2521927,
     1613.67},
    {"DenseCarbonMonoxideBesideAlcoholsAndBenzene",
     "Urea40",
     {"Carbon Dioxide", "Carbon Monoxide", "Ethanol", "Methanol", "Benzene"},
     {0.156165, 0.282862, 0.224222, 0.0827848, 0.253967},
     133.3624309,
     52667.6},
};
INSTANTIATE_TEST_SUITE_P(UndercutBelowTheGibbsSum, EnergyFlashReturn, testing::ValuesIn(kUndercutBelowTheGibbsSum),
                         ReturnCaseName);

// The PS flash met S at the PT flash's temperature on its split, one phase
// of which holds a compound only at about 1e-44, with its ln f there far
// above that of the phase holding it: potassium carbonate in the ideal
// vapour over the activity liquids (16 above at 3.5 kPa and 135 K), methane
// and octane in Amine2's hydrogen vapour at 90 MPa, hydrogen in BK10's
// vapour beside a hydrogen liquid at 56 MPa. The plane taken from that
// phase put the split's own liquid 0.7 to 49 RT below it; the restarts,
// from the PT flash's phases, the same split, ended in a refusal.
const ReturnCase kCompoundHeldAtTheFloor[] = {
    {"SaltAtTheFloorInTheVapourOverToluene",
     "Wilson/Ideal/HC",
     {"Nitrogen", "Carbon Dioxide", "Toluene", "Potassium Carbonate"},
     {0.17582, 0.170624, 0.301048, 0.352508},
     134.844,
     3.53974},
    {"SaltAtTheFloorInTheVapourOverWaterAndAlcohols",
     "S2",
     {"Carbon Dioxide", "Hydrogen", "Water", "Methanol", "Ethanol", "Potassium Carbonate"},
     {0.0530439, 0.316374, 0.170589, 0.115183, 0.264231, 0.0805796},
     131.959,
     188.24},
    {"SaltAtTheFloorInAHotHydrogenVapour",
     "Margules/Ideal/HC",
     {"Hydrogen", "Carbon Monoxide", "Ethanol", "Potassium Carbonate"},
     {0.351967, 0.086655, 0.0929856, 0.468393},
     963.312,
     354.749},
    {"AlkanesAtTheFloorInADenseHydrogenVapour",
     "Amine2",
     {"Hydrogen", "Methane", "n-Octane"},
     {0.472913, 0.412671, 0.114416},
     157.49,
     90006.7},
    {"HydrogenAtTheFloorBesideAHydrogenLiquid",
     "BK10",
     {"Hydrogen", "Triethylene Glycol", "Benzene", "Ethanol"},
     {0.240243, 0.107263, 0.29449, 0.358004},
     147.635,
     56003.8},
};
INSTANTIATE_TEST_SUITE_P(CompoundHeldAtTheFloor, EnergyFlashReturn, testing::ValuesIn(kCompoundHeldAtTheFloor),
                         ReturnCaseName);

// The PS flash met the entropy of the PT split at 128.656 K at 96.499 K too,
// on the hydrogen-rich vapour beside one liquid: the alcohol liquid's
// entropy falls as it warms there, so that split's S climbs back to the
// asked-for S below the three-phase range. The PT flash at 96.499 K gives three
// phases 4e-4 RT lower (it refused them before, having lumped the two
// liquids). A success is no split that the PT flash at its temperature
// undercuts; a refusal gives nothing to judge.
const ReturnCase kEntropyMetOffTheStableBranch[] = {
    {"HydrogenAndSourAlcoholsOverPotassiumCarbonate",
     "ESRK",
     {"Hydrogen", "Hydrogen Sulfide", "Ethanol", "1-Butanol", "Methanol", "Potassium Carbonate"},
     {0.231233, 0.310681, 0.0721411, 0.263652, 0.0928223, 0.0294706},
     128.656,
     96333.1},
};
using StableAtItsTemperature = EnergyFlashReturn;

TEST_P(StableAtItsTemperature, PsSuccessIsNoSplitThePtFlashThereUndercuts) { ExpectNoPtUndercutThere(kReturnPS); }

// The restart from the PT flash at 96.499 K, whose S lies below the one asked for,
// searches above it: the PS flash refused after two restarts that both took
// the Newton path back to 96.499 K.
TEST_P(StableAtItsTemperature, PsFlashRestartReturnsThePtTemperature) { ExpectReturn(kReturnPS); }

INSTANTIATE_TEST_SUITE_P(FallingLiquidEntropy, StableAtItsTemperature, testing::ValuesIn(kEntropyMetOffTheStableBranch),
                         ReturnCaseName);

// One dense fluid at 82 MPa, the model's only root, from which a liquid of
// 0.67 sulfur splits (the PT flash finds it from its start split): the PH
// flash answered the fluid alone at 467.3935 K, G/RT 7.50693, 0.068 above
// the PT split there. Its stability trials headed for nearly pure sulfur,
// where the model has no liquid root, and were judged stable there.
const ReturnCase kRootlessSulfurTrial[] = {
    {"SulfurLiquidBesideDenseAlcohols",
     "BWR",
     {"Nitrogen", "1-Butanol", "1-Propanol", "Toluene", "Sulfur"},
     {0.202127, 0.269973, 0.247963, 0.202242, 0.0776959},
     474.6015699,
     82531.7},
};
using OneUnstablePhase = EnergyFlashReturn;

TEST_P(OneUnstablePhase, PhSuccessIsNoPhaseThePtFlashThereUndercuts) { ExpectNoPtUndercutThere(kReturnPH); }

INSTANTIATE_TEST_SUITE_P(RootlessTrial, OneUnstablePhase, testing::ValuesIn(kRootlessSulfurTrial), ReturnCaseName);

// The PH or PS flash at the PT result's H or S came back at another
// temperature on a split with one phase more than the PT flash there
// answers, and 0.34 (a benzene liquid beside a water-ammonia one at 8 kPa)
// and 1.4e-4 RT (a heptadecane liquid off a dense nitrogen-alkane fluid at
// 96 MPa) below it: the PT flash started from that split keeps it, so its
// own start missed the phase. The energy flash's answer is the one to keep:
// a success is no split that the PT flash at its temperature undercuts.
const ReturnCase kSplitBelowThePtAnswer[] = {
    {"BenzeneLiquidBesideSulfolaneWater",
     "UNIFAC/Ideal/HC",
     {"Hydrogen Sulfide", "Ammonia", "Water", "Benzene", "Sulfolane"},
     {0.1783660351902164, 0.063411444602558487, 0.29770941146696067, 0.094543067935336011, 0.36597004080492851},
     159.41473342954183,
     8.2412589273044183,
     -18.5},
    {"HeptadecaneLiquidOffDenseNitrogen",
     "MSRKExp",
     {"Carbon Dioxide", "Nitrogen", "n-Pentadecane", "n-Heptadecane", "n-Octadecane", "n-Dodecane"},
     {0.075832849748056583, 0.29413456117884684, 0.21356602955082535, 0.10117364406484036, 0.097388544717837797,
      0.21790437073959312},
     125.99407074310432,
     95680.769321741012,
     -15.39842},
};
using LowerSplitElsewhere = EnergyFlashReturn;

TEST_P(LowerSplitElsewhere, PhSuccessIsNoSplitThePtFlashThereUndercuts) { ExpectNoPtUndercutThere(kReturnPH); }

TEST_P(LowerSplitElsewhere, PsSuccessIsNoSplitThePtFlashThereUndercuts) { ExpectNoPtUndercutThere(kReturnPS); }

INSTANTIATE_TEST_SUITE_P(PhaseMissedByThePtStart, LowerSplitElsewhere, testing::ValuesIn(kSplitBelowThePtAnswer),
                         ReturnCaseName);
// The PT flash from its own start answered the split without that phase,
// G/RT -18.2789 and -15.398331: the liquid trial from pure water stepped
// from 0.53 RT below the plane onto pure benzene and ended on the benzene
// liquid above it; the heptadecane liquid's pure compound, which the
// start-split flags skip, was never tried against the dense fluid, where
// every other liquid trial ended on the fluid. The bounds lie between the
// two answers.
INSTANTIATE_TEST_SUITE_P(PhaseMissedByThePtStart, UnreactedSplitMissed, testing::ValuesIn(kSplitBelowThePtAnswer),
                         ReturnCaseName);

// Two liquids whose H the PT flash meets again 14 K above the case: the
// glycol's alpha gives its liquid a negative Cp from 273 to 287 K, so H falls
// from 276 to 284 K and climbs back. The PH flash met H at 291.62 K on a main
// liquid of polar fraction 0.493, on the water pairs' non-aqueous parameters,
// 0.012 RT above the PT flash's split there, whose main liquid of 0.503 takes
// the aqueous ones: every trial of the split's stability test ended on its
// own liquids.
const ReturnCase kSplitAcrossTheAqueousSwitch[] = {
    {"GlycolAmineLiquidBesideWaterAtEightyNineMegapascals",
     "APRNGL",
     {"Carbon Dioxide", "Water", "Triethylene Glycol", "1-Butanol", "Diethanolamine"},
     {0.142215, 0.286808, 0.320193, 0.210643, 0.0401403},
     277.1062023,
     89213.9},
};
INSTANTIATE_TEST_SUITE_P(AqueousPairSwitch, LowerSplitElsewhere, testing::ValuesIn(kSplitAcrossTheAqueousSwitch),
                         ReturnCaseName);

// A vapour over two liquids meets S twice along this isobar: at the PT
// flash's 157.1 K, and at 156.076 K on liquids of other fractions (0.453
// and 0.392 against 0.286 and 0.559) that the PT flash there finds too,
// with a benzene-rich liquid below their plane (-0.035) and no slot left
// for it: it answers -2 from 154 to 156.1 K. The PS pass that fills every
// slot tests no stability, and the PS flash answered 0 at 156.076 K.
const ReturnCase kFurtherPhaseAtTheLimit[] = {
    {"BenzeneLiquidOffGlycolWaterAtThreeKilopascals",
     "NRTL/Ideal/HC",
     {"Carbon Monoxide", "Ethylene Glycol", "Water", "Benzene"},
     {0.15536818503630431, 0.31096388587600804, 0.24738680577395908, 0.28628112331372846},
     157.10053453695366,
     2.814786942606097},
};
using PhaseLimitReached = EnergyFlashReturn;

TEST_P(PhaseLimitReached, PsSuccessIsNoSplitThePtFlashThereUndercuts) { ExpectNoPtUndercutThere(kReturnPS); }

INSTANTIATE_TEST_SUITE_P(SlotsFull, PhaseLimitReached, testing::ValuesIn(kFurtherPhaseAtTheLimit), ReturnCaseName);

// Entropies that fell along an isobar where the model changed underneath.
// Pure hydrogen that Raoult's law holds condensed far above its boiling
// point, whose entropy lacked the pressure term of the vapour's: at 57.6
// MPa it stood 8.4 kJ/(kmol K) above the vapour's 5 K warmer, so that the
// PS flash came back at 223.07 K on the vapour; at 30 MPa S fell 2.7
// across the phase change and the PS flash refused.
const ReturnCase kCondensedBelowItsVapour[] = {
    {"HydrogenAtFiftySevenMegapascals", "Gasification", {"Hydrogen"}, {1.0}, 159.8368689, 57609.0},
    {"HydrogenAtThirtyMegapascals", "Gasification", {"Hydrogen"}, {1.0}, 90.0, 30000.0},
};
// A vapour's water, judged a vapour at its partial pressure of 12 MPa and
// evaluated at the mixture's 93.5 MPa, had no table value while denser
// than the critical point: below 898.7 K it took the Peng-Robinson H and S
// (the vapour's H 4.3 MJ/kmol lower, S 9.7 higher), and the PS and PH flashes
// came back at 868.38 K.
const ReturnCase kSupercriticalWaterInAVapour[] = {
    {"SourGlycolButanolVapourAtNinetyThreeMegapascals",
     "Steam95",
     {"Hydrogen Sulfide", "Ethylene Glycol", "Water", "1-Butanol"},
     {0.432663, 0.103381, 0.135335, 0.328621},
     902.0093357,
     93507.6},
};
using IsobarEntropy = EnergyFlashReturn;

TEST_P(IsobarEntropy, PsFlashAtThePtEntropyReturnsThePtTemperature) { ExpectReturn(kReturnPS); }

TEST_P(IsobarEntropy, PhFlashAtThePtEnthalpyReturnsThePtTemperature) { ExpectReturn(kReturnPH); }

TEST_P(IsobarEntropy, HAndSRiseAlongTheIsobar) { ExpectHAndSRiseAlongTheIsobar(); }

INSTANTIATE_TEST_SUITE_P(RaoultCondensedGas, IsobarEntropy, testing::ValuesIn(kCondensedBelowItsVapour),
                         ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(DenseSupercriticalWater, IsobarEntropy, testing::ValuesIn(kSupercriticalWaterInAVapour),
                         ReturnCaseName);

// PH answers off the PT temperature (by the amount given) on phases that
// were not the equilibrium at their own T, or whose H was not the one at
// the T answered. Back on the PT flash's state, they differ from the PT
// temperature by what the PT flash's own ln f gaps (5e-8) leave of H near
// a critical region: 1.5e-4 kJ/kmol, 2.5e-6 K in the first case.
const ReturnCase kSplitShortOfEquilibrium[] = {
    // 4.5e-3 K: a vapour and an ammonia liquid whose K-values, after the
    // stability test replaced a phase, stood against another phase than the
    // vapour they were iterated against: ln f gaps of 1.4e-4 where the
    // substitution's residual read 1.8e-15.
    {"NitrogenHydrogenAmmoniaAtFiftyThreeMegapascals",
     "Peng-Robinson",
     {"Nitrogen", "Hydrogen", "Ammonia"},
     {0.4839828115807786, 0.39129893250816772, 0.12471825591105364},
     314.06242180196432,
     53365.424794104314},
    // 3.8e-4 K: one liquid beside its empty twin, whose near-singular pair
    // of split rows moved T after H was met.
    {"SourGasInUndecaneAtSixtyOneMegapascals",
     "SRK",
     {"Hydrogen Sulfide", "Propane", "n-Butane", "n-Undecane", "n-Tridecane"},
     {0.47485016540322345, 0.027206378334262319, 0.054163424525055556, 0.40852808270966556, 0.035251949027793265},
     452.31669670221254,
     61060.566635536292},
    // 2.2e-4 K: one liquid whose fraction residual of 4e-8, times its H of
    // -3.9e5 kJ/kmol, made the last step in T.
    {"CarbonDioxideEthanolGlycolAtNinetyMegapascals",
     "MargulesU5",
     {"Carbon Dioxide", "Ethanol", "Triethylene Glycol"},
     {0.34498671553791949, 0.45638411075005408, 0.19862917371202637},
     265.43557253600261,
     91706.868331029633},
};
using SplitAtEquilibrium = EnergyFlashReturn;

TEST_P(SplitAtEquilibrium, PhFlashAtThePtEnthalpyReturnsThePtTemperature) { ExpectReturn(kReturnPH, 1e-5); }

INSTANTIATE_TEST_SUITE_P(LnFugacityGaps, SplitAtEquilibrium, testing::ValuesIn(kSplitShortOfEquilibrium),
                         ReturnCaseName);

// The phase the PT flash holds as the vapour, beside nearly pure water below
// water's reference-fluid floor, lies a hair lower on the liquid label (a
// CO-hydrogen gas 1.3e-5 and 4.1e-6 RT, a CO2-ethanol phase 1.4e-5) with
// other fractions. The PH flash ended with it in the first liquid slot, the
// vapour slot empty, and met H 8.7, 4.7 and 1.1 mK below the PT result,
// where the PT flash answers it as the vapour and an H 0.42, 0.17 and 0.096
// kJ/kmol lower.
const ReturnCase kGasOnTheLiquidLabel[] = {
    {"CarbonMonoxideHydrogenOverColdWaterAtAnAtmosphere",
     "Kalina",
     {"Carbon Monoxide", "Hydrogen", "Water"},
     {0.46952104793931748, 0.20726562867207315, 0.32321332338860942},
     255.83817978006789,
     113.91580943360923},
    {"HydrogenRichGasOverColdWaterAtTwoAtmospheres",
     "Kalina",
     {"Carbon Monoxide", "Hydrogen", "Water"},
     {0.3554850144176005, 0.54339680999658557, 0.10111817558581405},
     256.69617490979169,
     231.54860957102733},
    {"CarbonDioxideEthanolOverColdWater",
     "Kalina",
     {"Carbon Dioxide", "Water", "Ethanol"},
     {0.2810405656254869, 0.29142463440015087, 0.42753479997436211},
     145.91410870323398,
     1164.2944892221594},
    // Water's liquid root on the liquid label lowers the gas by more: 5.1e-3
    // and 0.011 RT. The PH flash met H 10.1 and 15.1 K above the PT result.
    {"CarbonMonoxideOverWaterAt76MPa", "Kalina", {"Carbon Monoxide", "Water"}, {0.554981, 0.445019}, 441.0742994,
     75590.3},
    {"HydrogenOverWaterAt2MPa", "Kalina", {"Hydrogen", "Water"}, {0.578015, 0.421985}, 359.3710562, 2095.27},
};
INSTANTIATE_TEST_SUITE_P(GasHeldAsLiquid, SplitAtEquilibrium, testing::ValuesIn(kGasOnTheLiquidLabel), ReturnCaseName);

// Water beside a nitrogen-CO gas takes its liquid root's H on the liquid
// label while its ln f crosses the gas's at 499.54 K (2.6 MPa): the PH flash
// answered the feed twice, 0.972 as the vapour and 0.028 as a liquid of the
// same composition (H 14,586 and 11,161 kJ/kmol), 2.83 K above the PT
// flash's one vapour, which the PT flash at that temperature answers too.
const ReturnCase kOnePhaseTwoLabels[] = {
    {"NitrogenCarbonMonoxideWaterGas",
     "Kalina",
     {"Nitrogen", "Carbon Monoxide", "Water"},
     {0.767912, 0.128141, 0.103946},
     496.7107728,
     2616.97},
};
INSTANTIATE_TEST_SUITE_P(OneCompositionTwice, SplitAtEquilibrium, testing::ValuesIn(kOnePhaseTwoLabels),
                         ReturnCaseName);

// A light gas (CO and N2, H2 and N2) beside a liquid of a package whose
// liquid is another model than its vapour: grown in a liquid slot after the
// PS iteration collapsed the feed into one phase, the liquid model gave it
// 0.04 and 0.03 RT less than the vapour model, a state the PT flash never
// makes (no liquid starts from a light gas, and a gas is its vapour). The
// PS flash met S on it 1.59 and 0.37 K below the PT temperature, where the
// PT flash answered the vapour and an S 1.6 and 0.28 kJ/kmol/K off.
const ReturnCase kGasAsLiquid[] = {
    {"CarbonMonoxideNitrogenOverGlycolEthanol",
     "Urea40",
     {"Carbon Monoxide", "Nitrogen", "Triethylene Glycol", "Ethanol"},
     {0.147775, 0.20024, 0.31948, 0.332504},
     154.252,
     875.216},
    {"HydrogenNitrogenOverAlkanesAtEightyEightMegapascals",
     "Urea40",
     {"Hydrogen", "Nitrogen", "n-Nonane", "Ethane", "n-Tridecane", "n-Hexane"},
     {0.299721, 0.0721957, 0.218286, 0.16181, 0.0802919, 0.167696},
     149.416,
     87937.3},
};
using GasInALiquidSlot = EnergyFlashReturn;

// Back at the PT temperature on the PT flash's phases, and the PT flash at
// the temperature answered gives the S met.
TEST_P(GasInALiquidSlot, PsFlashAnswersThePtStateAtItsTemperature)
{
    std::array<double, 3> back{};
    ASSERT_NO_FATAL_FAILURE(ExpectReturn(kReturnPS, 1e-3, true, &back));
    const double S = Bulk(kEntropyId, back), T = Temperature(back);
    std::array<double, 3> there{};
    ASSERT_EQ(Flash(kPT, T, GetParam().P, nullptr, there), 0) << "PT flash at " << T << " K: " << Message();
    EXPECT_NEAR(Bulk(kEntropyId, there), S, 1e-6 * std::fabs(S)) << "PT flash at " << T << " K";
}

INSTANTIATE_TEST_SUITE_P(LiquidModelBelowVapourModel, GasInALiquidSlot, testing::ValuesIn(kGasAsLiquid),
                         ReturnCaseName);

// The PT flash's hydrogen gas, in a liquid slot on the liquid root, lies
// 8.3e-5 RT lower there than on the vapour root; the PS flash converged it
// as the vapour, 4.5e-6 RT above the PT split, and met S 0.11 K below the
// PT temperature.
const ReturnCase kGasAsVapour[] = {
    {"HydrogenOverAmineAromaticLiquid",
     "Kalina",
     {"Hydrogen", "Hydrogen Sulfide", "Methanol", "Water", "Benzene", "Diethanolamine"},
     {0.171085, 0.0962789, 0.142015, 0.0849053, 0.27065, 0.235066},
     397.501,
     82160.3},
};
INSTANTIATE_TEST_SUITE_P(VapourModelAboveLiquidModel, GasInALiquidSlot, testing::ValuesIn(kGasAsVapour),
                         ReturnCaseName);


// A 0.4 % propane-methane phase, liquid-like in the vapour slot, beside an
// eicosane liquid and an H2S liquid at 68 MPa lumps into the eicosane
// liquid; eicosane at 2e-19 in the H2S liquid left the two-phase polish
// from there no moles for it on the H2S side, and it refused the split. The
// PT flash answered the lump, ln f gaps up to 3e-3 and S 0.0022 above its
// split's; the PS flash at that S came back 1.6 mK off on the split, and
// once the PT flash met its split, on three phases whose lump missed S by
// 0.023.
const ReturnCase kLumpedLiquidLikeVapour[] = {
    {"PropaneMethanePhaseBesideEicosaneAndHydrogenSulfideLiquids",
     "APRNGL",
     {"Hydrogen Sulfide", "Propane", "n-Pentane", "n-Eicosane", "Methane"},
     {0.16431692807955625, 0.25234601577927823, 0.07540725799854095, 0.32185516533377306, 0.18607463280885153},
     141.22752395497631,
     68031.819035854875},
};
using LumpedLiquidLikeVapour = EnergyFlashReturn;

TEST_P(LumpedLiquidLikeVapour, PtFlashAnswersTheSplitAtEqualFugacities)
{
    std::array<double, 3> pt{};
    ASSERT_EQ(Flash(kPT, GetParam().T, GetParam().P, nullptr, pt), 0) << Message();
    EXPECT_LT(LargestLnFugacityGap(pt), 1e-8);
}

// Back at the PT temperature, where the PT flash gives the S met.
TEST_P(LumpedLiquidLikeVapour, PsFlashAnswersThePtStateAtItsTemperature)
{
    std::array<double, 3> back{};
    ASSERT_NO_FATAL_FAILURE(ExpectReturn(kReturnPS, 1e-4, false, &back));
    const double S = Bulk(kEntropyId, back), T = Temperature(back);
    std::array<double, 3> there{};
    ASSERT_EQ(Flash(kPT, T, GetParam().P, nullptr, there), 0) << "PT flash at " << T << " K: " << Message();
    EXPECT_NEAR(Bulk(kEntropyId, there), S, 1e-7 * std::fabs(S)) << "PT flash at " << T << " K";
}

INSTANTIATE_TEST_SUITE_P(NearlyAbsentCompound, LumpedLiquidLikeVapour, testing::ValuesIn(kLumpedLiquidLikeVapour),
                         ReturnCaseName);

// The gas the backup flash converged on the vapour root, moved to a liquid
// slot by its last arrangement, where the liquid model's root lies 6.5e-4 RT
// lower: left there, ln f up to 1.8e-3 apart, and the PS flash at the PT S
// came back 5.5 mK off.
const ReturnCase kBackupGasInALiquidSlot[] = {
    {"GasBesideGlycolLiquid",
     "APRNGL",
     {"Nitrogen", "Water", "Methanol", "Triethylene Glycol", "Sulfur Dioxide"},
     {0.275843, 0.23578, 0.22876, 0.132627, 0.126989},
     394.567,
     213.85},
};
INSTANTIATE_TEST_SUITE_P(BackupGasInALiquidSlot, LumpedLiquidLikeVapour, testing::ValuesIn(kBackupGasInALiquidSlot),
                         ReturnCaseName);

// A lone hydrogen-alkane liquid at 60 MPa, where the dense vapour below its
// mechanical critical volume reads ln phi at the mixture's critical point:
// pure hydrogen's (33.2 K) is -0.442, 0.084 below the liquid's hydrogen ln f
// less ln P, while a vapour holding 1e-3 of the alkanes has no critical point
// and reads 0.39 at its own state. The Wilson trial ended on that branch at
// 0.83 % ethane, above the plane; the PT flash answered the liquid at G/RT
// 3.240696, 1.9e-3 above the split with a 4.3 % hydrogen vapour, and the PS
// flash at its S came back 1.0 K off on that split.
const ReturnCase kGasOnItsCriticalPointBranch[] = {
    {"HydrogenBesideEthaneAndAlkanes",
     "NH3FlueGasTreating",
     {"Hydrogen", "Ethane", "n-Eicosane", "n-Octane"},
     {0.346798, 0.187652, 0.281308, 0.184242},
     261.5727609,
     59997.2,
     3.2395},
};
using GasOnItsCriticalPointBranch = EnergyFlashReturn;

TEST_P(GasOnItsCriticalPointBranch, PtFlashSplitsTheGasOff) { ExpectPtPhases({0, 1}); }

INSTANTIATE_TEST_SUITE_P(DenseVapour, GasOnItsCriticalPointBranch, testing::ValuesIn(kGasOnItsCriticalPointBranch),
                         ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(DenseVapour, EnergyFlashReturn, testing::ValuesIn(kGasOnItsCriticalPointBranch),
                         ReturnCaseName);

// A light liquid of hydrogen and CO (51 % and 47 %) beside the lone
// hexane-decane liquid at 59.8 MPa, found up to 308 K and lost above while
// it lasts to 315 K: its 0.99 hydrogen trial lies 0.63 RT above the plane
// with a sum of W falling through 1.01 (1.0059 at 310.8 K, 1.0025 at 313 K),
// where the first step lies below it. The PT flash answered the one liquid,
// 6.4e-5 RT above the split at 310.8 K, and the PS flash at its S came back
// 0.2 K off on the split. The same for a nitrogen-CO liquid (4 % of the
// feed) beside a decane-nonane liquid at 2.87 MPa, lost from 277.9 K where
// the PT flash answered the one liquid 4.5e-4 RT above the split at 278.2 K
// and its S fell by 0.67 on that step.
const std::vector<const char*> kHydrogenCoOverHexane = {"Hydrogen", "Carbon Monoxide", "n-Decane", "n-Hexane"};
const std::vector<double> kHydrogenCoOverHexaneFeed = {0.323736, 0.254107, 0.0950548, 0.327103};
const ReturnCase kLightLiquidOffALoneLiquid[] = {
    {"HydrogenCarbonMonoxideLiquidAt311K", "GraysonStreed", kHydrogenCoOverHexane, kHydrogenCoOverHexaneFeed,
     310.7728683, 59809.3, 6.78697},
    {"HydrogenCarbonMonoxideLiquidAt313K", "GraysonStreed", kHydrogenCoOverHexane, kHydrogenCoOverHexaneFeed,
     313.0, 59809.3, 6.79960},
    {"NitrogenCarbonMonoxideLiquidAt278K",
     "GraysonStreed",
     {"Nitrogen", "Carbon Monoxide", "n-Decane", "n-Nonane"},
     {0.322267, 0.212036, 0.334639, 0.131057},
     278.2,
     2868.49,
     2.2902},
};
using LightLiquidOffALoneLiquid = EnergyFlashReturn;

TEST_P(LightLiquidOffALoneLiquid, PtFlashSplitsTheLightLiquidOff) { ExpectPtPhases({1, 2}); }

INSTANTIATE_TEST_SUITE_P(SteppedNearPureTrial, LightLiquidOffALoneLiquid,
                         testing::ValuesIn(kLightLiquidOffALoneLiquid), ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(SteppedNearPureTrial, EnergyFlashReturn, testing::ValuesIn(kLightLiquidOffALoneLiquid),
                         ReturnCaseName);

// A hydrogen-rich liquid (0.72 H2, 2.5 % of the feed) beside the dense
// NH3-benzene phase at 94.8 MPa, converged behind an empty liquid slot: the
// backup answered the one phase, 1.8e-4 RT above the split at 399.97 K and
// 1.3e-4 at 400.55 K, and the PS flash at its S met it 0.58 K warmer on the
// split. The bound lies between the two.
const std::vector<const char*> kHydrogenOverBenzene = {"Hydrogen", "Nitrogen", "Ammonia", "Triethylene Glycol",
                                                       "Benzene"};
const std::vector<double> kHydrogenOverBenzeneFeed = {0.293901, 0.110312, 0.249618, 0.0436392, 0.30253};
const ReturnCase kLiquidBehindAnEmptySlot[] = {
    {"HydrogenLiquidAt400K", "Urea40", kHydrogenOverBenzene, kHydrogenOverBenzeneFeed, 399.9725068, 94773.1, 8.97615},
    {"HydrogenLiquidAt400_6K", "Urea40", kHydrogenOverBenzene, kHydrogenOverBenzeneFeed, 400.5548705, 94773.1,
     8.98080},
};
using LiquidBehindAnEmptySlot = EnergyFlashReturn;

TEST_P(LiquidBehindAnEmptySlot, PtFlashKeepsTheSplitAboveTheBackupsOnePhase) { ExpectPtPhases({0, 1}); }

INSTANTIATE_TEST_SUITE_P(BackupOfAGap, LiquidBehindAnEmptySlot, testing::ValuesIn(kLiquidBehindAnEmptySlot),
                         ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(BackupOfAGap, EnergyFlashReturn, testing::ValuesIn(kLiquidBehindAnEmptySlot),
                         ReturnCaseName);

// Solid CO2 beside an alkane liquid at 1.2 kPa, where the flash answered a
// CO2 vapour beside the liquid: the stability test's steps took the fluid
// liquid's ln f of pure CO2 (1.90 at 149.9 K), not the solid's (-0.19), and
// the solid lay 0.37 below the plane up to 152.6 K, where the PS flash at the
// two phases' S met it with the solid present. G/RT -8.4971 against -8.6199
// for the solid and the liquid at 149.9 K, -8.2075 against -8.2346 at 152 K;
// the bounds lie between.
const std::vector<const char*> kCarbonDioxideOverAlkanes = {"Carbon Dioxide", "n-Nonane", "n-Decane", "n-Pentane"};
const std::vector<double> kCarbonDioxideOverAlkanesFeed = {0.340918, 0.0961189, 0.102625, 0.460338};
const ReturnCase kSolidCarbonDioxide[] = {
    {"SolidBesideAlkaneLiquidAt150K", "ZADEvoreVI2", kCarbonDioxideOverAlkanes, kCarbonDioxideOverAlkanesFeed,
     149.9174483, 1.20672, -8.56},
    {"SolidBesideAlkaneLiquidAt152K", "ZADEvoreVI2", kCarbonDioxideOverAlkanes, kCarbonDioxideOverAlkanesFeed,
     152.0, 1.20672, -8.22},
};
using SolidCarbonDioxide = EnergyFlashReturn;

TEST_P(SolidCarbonDioxide, PtFlashAnswersTheSolidBesideTheLiquid) { ExpectPtPhases({1, 2}, {0}); }

INSTANTIATE_TEST_SUITE_P(OneTypeSolve, SolidCarbonDioxide, testing::ValuesIn(kSolidCarbonDioxide), ReturnCaseName);
INSTANTIATE_TEST_SUITE_P(OneTypeSolve, EnergyFlashReturn, testing::ValuesIn(kSolidCarbonDioxide), ReturnCaseName);

}  // namespace
