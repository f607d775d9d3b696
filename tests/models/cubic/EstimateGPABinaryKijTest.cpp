/*
 * Checks EstimateGPABinaryKij, which picks a rule from the two compounds' families and CAS numbers
 * and reports it in a text. Pairs with a fixed or closed-form rule are compared with a table in
 * both orders. Other pairs are compared with direct calls to the generalised estimators, fed from
 * the same compound constants, so those expectations follow the estimators if they change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "models/cubic/EstimateGPABinaryKij.h"
#include "models/pengrobinson/EstimatePengRobinsonKij.h"

namespace gpakijtest {

struct Compound {
    std::string family, cas;
    double sld, tb, mw, vc, w, tc;
    // The fields are handed over by position, so the order in these braces must follow
    // GPAKijCompound and not the declarations above. Two swapped doubles would still compile.
    GPAKijCompound In() const { return {family, cas, sld, tb, mw, vc, w, tc}; }
};

const Compound kNitrogen{"LX", "7727-37-9", 806.0, 77.35, 28.01, 0.0901, 0.0377, 126.2};
const Compound kDioxide{"IG", "124-38-9", 827.0, 194.7, 44.01, 0.094, 0.225, 304.2};
const Compound kSulfide{"IG", "7783-06-4", 799.0, 212.8, 34.08, 0.0985, 0.09, 373.5};
const Compound kMethane{"AA", "74-82-8", 300.0, 111.7, 16.04, 0.099, 0.011, 190.6};
const Compound kEthane{"AA", "74-84-0", 356.0, 184.6, 30.07, 0.148, 0.099, 305.3};
const Compound kHexane{"AA", "110-54-3", 664.0, 341.9, 86.18, 0.368, 0.301, 507.6};
const Compound kToluene{"AR", "108-88-3", 872.0, 383.8, 92.14, 0.316, 0.264, 591.8};
const Compound kBenzene{"AR", "71-43-2", 884.0, 353.2, 78.11, 0.259, 0.21, 562.2};
const Compound kCyclohexane{"CA", "110-82-7", 783.0, 353.9, 84.16, 0.308, 0.211, 553.6};
const Compound kWater{"OI", "7732-18-5", 999.0, 373.15, 18.02, 0.056, 0.344, 647.1};
const Compound kTeg{"OI", "112-27-6", 1128.0, 558.0, 150.2, 0.443, 0.76, 769.5};
const Compound kHeavy{"AA", "629-78-7", 700.0, 400.0, 240.5, 0.96, 0.77, 736.0};
const Compound kOilA{"OIL", "OIL-1", 800.0, 450.0, 200.0, 0.8, 0.6, 500.0};
const Compound kOilB{"OIL", "OIL-2", 900.0, 650.0, 400.0, 1.5, 1.0, 800.0};

TEST(GPAKijEstimate, RuleTableInEitherOrder)
{
    // Built from the critical temperatures of the two oils, 500 and 800: the root of their product
    // is about 632.5, twice that over their sum of 1300 is about 0.973, and the result is about
    // 0.0074.
    const double gao = 1.0 - std::pow(2.0 * std::sqrt(400000.0) / 1300.0, 0.27);
    // Taken from kHeavy: its boiling point of 400 K is 720 in Rankine, and its density of 700 is
    // divided by that of water. This gives about 12.79, so the TEG row expects about 0.123.
    // Changing tb or sld of kHeavy means changing this line too.
    const double kw = std::cbrt(720.0) / (700.0 / 999.022);
    const struct {
        const Compound &i, &j;
        double k;
        const char* text;
    } cases[] = {
        {kNitrogen, kHexane, 0.1, "GPA RR-28"},
        {kNitrogen, kToluene, 0.18, "GPA RR-28"},
        {kDioxide, kCyclohexane, 0.1, "GPA RR-28"},
        {kSulfide, kHexane, 0.05, "GPA RR-28"},
        {kSulfide, kCyclohexane, 0.0, "GPA RR-28"},
        {kMethane, kCyclohexane, 0.03, "GPA RR-28"},
        {kMethane, kToluene, 0.05, "GPA RR-28"},
        {kEthane, kBenzene, 0.01, "GPA RR-28"},
        {kOilA, kOilB, gao, "Gao et al. Method"},
        {kWater, kHexane, 0.48, "Water-Hydrocarbon based on GPA RR-28"},
        {kWater, kOilA, 0.48, "Water-Hydrocarbon based on GPA RR-28"},
        {kTeg, kHeavy, 0.0124377 * kw - 0.0359505, "Standard TEG-Hydrocarbon"},
        {kWater, kNitrogen, 0.0, "No Estimation Method Available - Set to Zero"},
    };
    for (const auto& c : cases) {
        std::string forward, backward;
        EXPECT_NEAR(EstimateGPABinaryKij(c.i.In(), c.j.In(), forward), c.k, 1e-12) << c.i.cas << "/" << c.j.cas;
        EXPECT_EQ(forward, c.text) << c.i.cas << "/" << c.j.cas;
        EXPECT_NEAR(EstimateGPABinaryKij(c.j.In(), c.i.In(), backward), c.k, 1e-12) << c.j.cas << "/" << c.i.cas;
        EXPECT_EQ(backward, c.text) << c.j.cas << "/" << c.i.cas;
    }
}

TEST(GPAKijEstimate, OtherPairsGoToTheGeneralisedMethods)
{
    std::string text, expected;
    // Two paraffins without a table rule.
    const double k = EstimateGPABinaryKij(kMethane.In(), kEthane.In(), text);
    // The direct call also fills expected, so the text comparison has to come after it. Its
    // arguments go in pairs, first compound then second for each quantity.
    EXPECT_DOUBLE_EQ(k, EstimateKijNishiumiAraiTakeuchi(kMethane.family, kEthane.family, kMethane.cas, kEthane.cas,
                                                        expected, kMethane.mw, kEthane.mw, kMethane.vc, kEthane.vc,
                                                        kMethane.w, kEthane.w));
    EXPECT_EQ(text, expected);
    // Carbon dioxide with an olefin, hydrogen sulfide with an olefin.
    const Compound olefin{"AE", "115-07-1", 520.0, 225.4, 42.08, 0.185, 0.14, 364.9};
    // The returned value is dropped here; only the choice of method is checked, through its text.
    EstimateGPABinaryKij(kDioxide.In(), olefin.In(), text);
    EstimateKijNishiumiAraiTakeuchi(kDioxide.family, olefin.family, kDioxide.cas, olefin.cas, expected, kDioxide.mw,
                                    olefin.mw, kDioxide.vc, olefin.vc, kDioxide.w, olefin.w);
    EXPECT_EQ(text, expected);
    const double hs = EstimateGPABinaryKij(kSulfide.In(), olefin.In(), text);
    // Hydrogen sulfide goes first because this estimator takes a family for its first compound
    // only. The call overwrites the text left in expected by the previous pair.
    EXPECT_DOUBLE_EQ(hs, EstimateKijWonBaltatuWalker(kSulfide.family, kSulfide.cas, olefin.cas, expected, kSulfide.sld,
                                                     olefin.sld, kSulfide.tb, olefin.tb, kSulfide.tc, olefin.tc));
    EXPECT_EQ(text, expected);
}

}  // namespace gpakijtest
