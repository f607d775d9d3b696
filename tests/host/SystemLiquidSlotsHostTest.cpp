// A flash whose equilibrium at the specified state has more phases than the
// host gave slots for answers the split in the slots given: the phase limit
// code (-2), with the phases at equilibrium among themselves and holding the
// whole feed, not a split that lost the amount of the phase whose slot the
// new one took. A search (TH) may end at a state whose stable split fits the
// slots, and answers 0 there. Each case flashes into a vapour and two liquids.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace liquidslots {

using hosttest::Message;

constexpr long kComposition = -4, kLnFugacityCoefficient = 4, kEnthalpy = 8;
constexpr long kPT = 0, kTH = 16;

struct SlotCase {
    const char* label;
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    long kind;
    long answer;
    double H = 0.0;  // of the TH flash, kJ/kmol
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.label; }

class LiquidSlots : public ::testing::TestWithParam<SlotCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(GetParam().package, GetParam().compounds, &pkg_));
    }
    void TearDown() override { hosttest::Terminate(); }

    long pkg_ = -1;
};

TEST_P(LiquidSlots, TheSlotsGivenHoldTheWholeFeed)
{
    const SlotCase& c = GetParam();
    const long feed = hosttest::Object(pkg_, "Feed");
    std::array<long, 3> phases = {hosttest::Object(pkg_, "Vapour"), hosttest::Object(pkg_, "Liquid1"),
                                  hosttest::Object(pkg_, "Liquid2")};
    ASSERT_EQ(hosttest::Define(pkg_, feed, 6, c.P, c.T, c.z), 0) << Message();
    if (c.kind == kTH) {
        const long one = 1;
        long code = -1;
        TovLetMultipleObjectDoubleValues(&pkg_, &feed, &one, &kEnthalpy, &c.H, &code);
        ASSERT_EQ(code, 0) << Message();
    }
    std::array<double, 3> fractions = {0.0, 0.0, 0.0};
    const long init = 0, liquids = 2, solid = 0, others = 0;
    long code = 12345;
    TovEquilibriumObjectFlash(&pkg_, &init, &c.kind, &liquids, &solid, &others, &feed, phases.data(),
                              fractions.data(), &code);
    ASSERT_EQ(code, c.answer) << c.label << ": " << Message();
    // The message of a split kept in the slots given says it is an equilibrium.
    if (code == -2) {
        EXPECT_NE(Message().find("an equilibrium in the phases given"), std::string::npos) << Message();
    }

    const long n = static_cast<long>(c.z.size());
    std::vector<double> held(c.z.size(), 0.0);
    std::vector<std::vector<double>> lnF;
    double total = 0.0;
    for (size_t k = 0; k < phases.size(); ++k) {
        if (!(fractions[k] > 0.0)) continue;
        total += fractions[k];
        long read = -1;
        const std::vector<double> x = hosttest::Array(pkg_, phases[k], kComposition, n, &read);
        ASSERT_EQ(read, 0) << c.label << ": " << Message();
        const std::vector<double> lnPhi = hosttest::Array(pkg_, phases[k], kLnFugacityCoefficient, n, &read);
        ASSERT_EQ(read, 0) << c.label << ": " << Message();
        lnF.emplace_back();
        for (size_t i = 0; i < x.size(); ++i) {
            held[i] += fractions[k] * x[i];
            lnF.back().push_back(std::log(x[i]) + lnPhi[i]);
        }
    }
    EXPECT_GE(lnF.size(), 2u) << c.label;
    EXPECT_NEAR(total, 1.0, 1e-8) << c.label;
    double sum = 0.0;
    for (double zi : c.z) sum += zi;
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_NEAR(held[i], c.z[i] / sum, 1e-7) << c.label << ": " << c.compounds[i];
    for (size_t k = 1; k < lnF.size(); ++k)
        for (size_t i = 0; i < held.size(); ++i)
            EXPECT_NEAR(lnF[k][i], lnF[0][i], 1e-4) << c.label << ": ln f of " << c.compounds[i] << " in phase " << k;
}

const SlotCase kCases[] = {
    // A vapour and three liquids: each liquid the stability test finds
    // took the place of one already converged.
    {"acid gases, nitrogen, glycol and methanol, PT", "APRLK",
     {"Carbon Dioxide", "Nitrogen", "Ethylene Glycol", "Methanol", "Sulfur Dioxide"},
     {0.153807, 0.295887, 0.316367, 0.186911, 0.0470278}, 159.725, 897.86, kPT, -2},
    // Two liquids and no vapour: the empty vapour slot is no room for a
    // third liquid.
    {"acid gases with eicosane and tridecane, two liquids, PT", "Advanced_Peng-Robinson",
     {"Carbon Dioxide", "Hydrogen Sulfide", "n-Eicosane", "n-Tridecane"}, {0.260461, 0.285508, 0.226795, 0.227237},
     124.5, 7.57046, kPT, -2},
    // A vapour the stability test finds beside the present one, the empty
    // liquid slot being the reference: the new vapour takes the present
    // vapour's slot.
    {"carbon dioxide, nitrogen and triethylene glycol, PT", "RefineryAPR",
     {"Carbon Dioxide", "Nitrogen", "Triethylene Glycol"}, {0.411011, 0.537571, 0.051418}, 30.0, 54089.0, kPT, -2},
    // A temperature-enthalpy search whose PT flashes at its pressure iterates
    // end at the phase limit.
    {"nitrogen, hydrogen sulfide, glycol and ammonia, TH", "ChaoSeader",
     {"Nitrogen", "Hydrogen Sulfide", "Ethylene Glycol", "Ammonia"}, {0.189585, 0.223142, 0.150065, 0.437208},
     136.731, 4.92777, kTH, 0, -38916.0},
};

INSTANTIATE_TEST_SUITE_P(MoreLiquidsThanSlots, LiquidSlots, ::testing::ValuesIn(kCases));

}  // namespace liquidslots
