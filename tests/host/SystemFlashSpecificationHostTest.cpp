// A flash that fixes an enthalpy, entropy or volume answers 0 only with a
// result that has it: the PT result's own H, S or volume flashed again from
// another start comes back at the PT state, or the flash fails. Each case is
// a state where a flash once answered 0 off its target or elsewhere.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace hostflashspec {

using hosttest::Message;

constexpr long kVolume = 2, kEnthalpy = 8, kEntropy = 9, kTemperature = -2;
constexpr long kPH = 4, kHV = 8, kPS = 9, kTH = 16;

// What the library promises a code-0 result meets: H within 5e-3 kJ/kmol
// (or 1e-8 of it), S within 1e-3 kJ/(kmol K), V within 1e-3 m3/kmol.
double Tolerance(long id, double value)
{
    if (id == kEnthalpy) return std::max(5e-3, 1e-8 * std::fabs(value)) * (1.0 + 1e-6);
    return 1e-3 * (1.0 + 1e-6);
}

// Mended: the flash answers 0 at the PT state, or (near a critical point,
// where H and V pin T and P loosely) on its targets. Model faults: the
// flash may fail, but never answers 0 off its target.
enum class Expect { kPTState, kOnTarget, kNoneOffTarget };

struct SpecCase {
    const char* label;
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    long kind;
    Expect expect;
    // What a failure's message names, where the case knows it.
    const char* named = nullptr;
};

class FlashSpecifications : public ::testing::TestWithParam<SpecCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(GetParam().package, GetParam().compounds, &pkg_));
        feed_ = hosttest::Object(pkg_, "Feed");
        for (long& phase : phases_) phase = hosttest::Object(pkg_, "Phase");
    }
    void TearDown() override { hosttest::Terminate(); }

    long Flash(long kind, std::array<double, 3>& fractions)
    {
        const long init = 0, liquids = 2, solid = 0, others = 0;
        long code = 12345;
        fractions = {};
        TovEquilibriumObjectFlash(&pkg_, &init, &kind, &liquids, &solid, &others, &feed_, phases_.data(),
                                  fractions.data(), &code);
        return code;
    }
    double Bulk(long id, const std::array<double, 3>& fractions)
    {
        const long liquids = 2, solid = 0, others = 0, one = 1, unitSet = 0;
        double value = -12321.0;
        long code = -1;
        TovGetMultipleBulkObjectDoubleValues(&pkg_, &liquids, &solid, &others, &feed_, phases_.data(),
                                             fractions.data(), &one, &id, &value, &unitSet, &code);
        EXPECT_EQ(code, 0) << id << ": " << Message();
        return value;
    }
    double Temperature(const std::array<double, 3>& fractions)
    {
        for (size_t k = 0; k < fractions.size(); ++k)
            if (fractions[k] > 0.0) {
                const long one = 1;
                double T = 0.0;
                long code = -1;
                TovGetMultipleObjectDoubleValues(&pkg_, &phases_[k], &one, &kTemperature, &T, &code);
                return T;
            }
        return -1.0;
    }

    long pkg_ = -1;
    long feed_ = -1;
    std::array<long, 3> phases_{};
};

TEST_P(FlashSpecifications, AFlashAtThePTResultsOwnValueReturnsToItOrFails)
{
    const SpecCase& c = GetParam();
    std::array<double, 3> fractions{};
    ASSERT_EQ(hosttest::Define(pkg_, feed_, 6, c.P, c.T, c.z), 0) << Message();
    ASSERT_EQ(Flash(0, fractions), 0) << Message();
    std::vector<std::pair<long, double>> targets;
    if (c.kind == kPH || c.kind == kTH || c.kind == kHV) targets.push_back({kEnthalpy, Bulk(kEnthalpy, fractions)});
    if (c.kind == kPS) targets.push_back({kEntropy, Bulk(kEntropy, fractions)});
    if (c.kind == kHV) targets.push_back({kVolume, Bulk(kVolume, fractions)});

    // Started away from the answer, as a host's previous state would be.
    const bool fixedT = c.kind == kTH;
    const double startT = fixedT ? c.T : c.T * 1.05 + 5.0, startP = c.kind == kHV ? c.P * 1.1 : c.P;
    ASSERT_EQ(hosttest::Define(pkg_, feed_, 6, startP, startT, c.z), 0) << Message();
    for (const auto& [id, value] : targets) {
        const long one = 1;
        long code = -1;
        TovLetMultipleObjectDoubleValues(&pkg_, &feed_, &one, &id, &value, &code);
        ASSERT_EQ(code, 0) << Message();
    }
    const long code = Flash(c.kind, fractions);
    if (c.expect != Expect::kNoneOffTarget) {
        ASSERT_EQ(code, 0) << c.label << ": " << Message();
    }
    if (code != 0) {
        EXPECT_LT(code, 0) << c.label;
        if (c.named != nullptr) {
            EXPECT_NE(Message().find(c.named), std::string::npos) << c.label << ": " << Message();
        }
        return;
    }
    for (const auto& [id, value] : targets)
        EXPECT_NEAR(Bulk(id, fractions), value, Tolerance(id, value)) << c.label << ", id " << id;
    if (c.expect == Expect::kPTState && !fixedT) {
        EXPECT_NEAR(Temperature(fractions), c.T, 1e-4) << c.label;
    }
}

const SpecCase kSpecCases[] = {
    // The H-V search in pressure for one compound once ended on a bracket
    // 0.005 kPa wide: half a percent of a vapour's volume at 1 kPa.
    {"HV, ESRK n-pentane vapour at 1 kPa", "ESRK", {"n-Pentane"}, {1.0}, 488.866, 1.00926, kHV, Expect::kPTState},
    {"HV, BK10 water vapour at 1.2 kPa", "BK10", {"Water"}, {1.0}, 961.985, 1.18169, kHV, Expect::kPTState},
    {"HV, NRTL water vapour at 1.2 kPa", "NRTL/Ideal/HC", {"Water"}, {1.0}, 454.227, 1.16422, kHV, Expect::kPTState},
    {"HV, Grayson-Streed hydrogen at 1.1 kPa", "GraysonStreed", {"Hydrogen"}, {1.0}, 133.479, 1.11498, kHV,
     Expect::kPTState},
    // Splits near the mixture's critical point, where the H-V Newton loop
    // hands over to its bisection on PH flashes: their split held the feed
    // to 3e-8, and the result check refused it.
    {"HV, APRD hydrogen and heavy alkanes near critical", "APRD",
     {"Hydrogen", "n-Octadecane", "n-Nonadecane", "Propane"}, {0.45527, 0.0646808, 0.242166, 0.237883}, 704.421,
     10609.9, kHV, Expect::kOnTarget},
    {"HV, APRHOB carbon monoxide and alkanes near critical", "APRHOB",
     {"Carbon Monoxide", "Nitrogen", "n-Heptane", "n-Nonane", "n-Heptadecane"},
     {0.219916, 0.148119, 0.112071, 0.278848, 0.241045}, 656.262, 7184.09, kHV, Expect::kOnTarget},
    // An isotherm's H that rises with pressure (a liquid's dH/dP = V (1 - T
    // alpha)) once took the search's ends for each other: it stepped away
    // and stopped on "no change in P" 1.3 kJ/kmol off.
    {"TH, Kabadi-Danner gas with heavy alkanes", "KabadiDannerTwu",
     {"Hydrogen", "Nitrogen", "n-Heptadecane", "n-Eicosane"}, {0.32303, 0.323252, 0.129463, 0.224255}, 365.999,
     101.461, kTH, Expect::kPTState},
    // The liquid's H at 134 K rises from 51 to 151 kPa, and lies 940
    // kJ/kmol lower at 675 kPa where the split differs: the search from
    // 101 kPa finds no nearer pressure and fails (it once stopped on 0).
    {"TH, RefinerySRK butane and pentadecane at 134 K", "RefinerySRK", {"Carbon Dioxide", "n-Butane", "n-Pentadecane"},
     {0.227894, 0.573705, 0.198401}, 134.319, 675.512, kTH, Expect::kNoneOffTarget},
    // The PH search bisected every bracket of one compound, and stopped on
    // a 2e-5 K bracket of this liquid 5.2e-3 kJ/kmol off.
    {"PH, LK n-tetradecane liquid", "LK", {"n-Tetradecane"}, {1.0}, 374.423, 121.34, kPH, Expect::kPTState},
    // BWR's water at 126 K: a T-H flash found no pressure with its H and
    // once answered 0 at H 2,549 for -55,347. It fails now, by its own
    // search or by the target check.
    {"TH, BWR water at 126 K", "BWR", {"Water"}, {1.0}, 125.967, 501.358, kTH, Expect::kNoneOffTarget, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, FlashSpecifications, ::testing::ValuesIn(kSpecCases));

}  // namespace hostflashspec
