// A flash that does not start from the host's phases answers the same bits
// whatever an earlier flash left in the phase objects: the K values and
// fraction of a liquid slot were the start of the liquid the stability test
// added, so a repeated flash ended 1e-9 away after a flash elsewhere.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace flashhistory {

using hosttest::Message;

constexpr long kComposition = -4, kLnFugacityCoefficient = 4;

struct HistoryCase {
    const char* label;
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;            // the flash repeated
    double otherT, otherP;  // the flash between, on the same phase objects
};

void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.label; }

struct Result {
    long code = -1;
    std::array<double, 3> fractions{};
    std::vector<std::vector<double>> reads;  // composition and ln phi of each slot
};

class FlashHistory : public ::testing::TestWithParam<HistoryCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(GetParam().package, GetParam().compounds, &pkg_));
        feed_ = hosttest::Object(pkg_, "Feed");
        for (long& p : phases_) p = hosttest::Object(pkg_, "Phase");
    }
    void TearDown() override { hosttest::Terminate(); }

    Result Flash(double T, double P)
    {
        Result r;
        const std::vector<double>& z = GetParam().z;
        if (hosttest::Define(pkg_, feed_, 6, P, T, z) != 0) return r;
        const long init = 0, kind = 0, liquids = 2, solid = 0, others = 0;
        TovEquilibriumObjectFlash(&pkg_, &init, &kind, &liquids, &solid, &others, &feed_, phases_.data(),
                                  r.fractions.data(), &r.code);
        const long n = static_cast<long>(z.size());
        for (size_t k = 0; k < phases_.size(); ++k) {
            if (!(r.fractions[k] > 0.0)) continue;
            for (long id : {kComposition, kLnFugacityCoefficient}) {
                long code = -1;
                r.reads.push_back(hosttest::Array(pkg_, phases_[k], id, n, &code));
                r.reads.back().push_back(static_cast<double>(code));
            }
        }
        return r;
    }

    long pkg_ = -1, feed_ = -1;
    std::array<long, 3> phases_{-1, -1, -1};
};

TEST_P(FlashHistory, RepeatedFlashAnswersTheSameBitsAfterAFlashElsewhere)
{
    const HistoryCase& c = GetParam();
    const Result first = Flash(c.T, c.P);
    ASSERT_EQ(first.code, 0) << Message();
    const Result between = Flash(c.otherT, c.otherP);
    ASSERT_GE(between.code, 0) << Message();
    const Result again = Flash(c.T, c.P);
    ASSERT_EQ(again.code, 0) << Message();
    for (size_t k = 0; k < first.fractions.size(); ++k)
        EXPECT_EQ(first.fractions[k], again.fractions[k]) << "slot " << k;
    EXPECT_EQ(first.reads, again.reads);
    // And the flash between answers as it does on fresh objects.
    const Result fresh = [&] {
        for (long& p : phases_) p = hosttest::Object(pkg_, "Fresh");
        return Flash(c.otherT, c.otherP);
    }();
    EXPECT_EQ(between.fractions, fresh.fractions);
    EXPECT_EQ(between.reads, fresh.reads);
}

// Two liquids each time: the second liquid's slot kept the K values of the
// flash before.
INSTANTIATE_TEST_SUITE_P(
    TwoLiquids, FlashHistory,
    ::testing::Values(HistoryCase{"RKWaterBenzeneCarbonMonoxide",
                                  "RK",
                                  {"Carbon Monoxide", "Benzene", "Water"},
                                  {0.064605960337618104, 0.41270919730922651, 0.52268484235315538},
                                  359.44392299585178,
                                  70871.112895211831,
                                  400.0,
                                  100000.0},
                      HistoryCase{"PengRobinsonWaterBenzeneCarbonMonoxide",
                                  "Peng-Robinson",
                                  {"Carbon Monoxide", "Benzene", "Water"},
                                  {0.064605960337618104, 0.41270919730922651, 0.52268484235315538},
                                  359.44392299585178,
                                  70871.112895211831,
                                  400.0,
                                  100000.0}),
    [](const ::testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.label); });

// The result checks read what the flash's stability test kept of its state
// (the tested phase's ln phi, the near-pure trials of the feed), the cubic
// ln phi what it evaluated last: nothing kept of the flash between is read
// for the repeated one. A compound the feed lacks has no trial.
INSTANTIATE_TEST_SUITE_P(
    KeptTrials, FlashHistory,
    ::testing::Values(HistoryCase{"OneLiquid",
                                  "Peng-Robinson",
                                  {"n-Hexane", "n-Heptane", "n-Octane"},
                                  {0.3, 0.4, 0.3},
                                  300.0,
                                  101.325,
                                  300.01,
                                  101.325},
                      HistoryCase{"OneLiquidCompoundAbsent",
                                  "Peng-Robinson",
                                  {"Methane", "n-Hexane", "n-Heptane", "n-Octane"},
                                  {0.0, 0.3, 0.4, 0.3},
                                  300.0,
                                  101.325,
                                  305.0,
                                  101.325},
                      HistoryCase{"VapourAndLiquid",
                                  "Peng-Robinson",
                                  {"Methane", "n-Butane", "n-Decane"},
                                  {0.5, 0.2, 0.3},
                                  300.0,
                                  3000.0,
                                  300.01,
                                  3000.0},
                      HistoryCase{"OneVapour",
                                  "SRK",
                                  {"Methane", "Ethane", "Propane"},
                                  {0.8, 0.15, 0.05},
                                  300.0,
                                  2000.0,
                                  295.0,
                                  2000.0}),
    [](const ::testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.label); });

// Whether a flash stands does not depend on the flashes before it: each
// answers as it does first in a fresh package. In a package whose S8 lacks
// the constants of its liquid volume shift, a split into two liquids, which
// the flash orders by density, is refused every time; the shifts were made
// once, by the first flash that read a density, so only that flash said why
// and the later ones answered 0 (whose H and S then had no value).
class FlashHistoryRefusal : public FlashHistory {};

TEST_P(FlashHistoryRefusal, EachFlashAnswersAsItDoesInAFreshPackage)
{
    const HistoryCase& c = GetParam();
    const long first = Flash(c.T, c.P).code;
    const long between = Flash(c.otherT, c.otherP).code;
    const long again = Flash(c.T, c.P).code;
    EXPECT_EQ(again, first) << Message();
    hosttest::Terminate();
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(c.package, c.compounds, &pkg_));
    feed_ = hosttest::Object(pkg_, "Feed");
    for (long& p : phases_) p = hosttest::Object(pkg_, "Phase");
    EXPECT_EQ(between, Flash(c.otherT, c.otherP).code) << Message();
}

HistoryCase SulfurCase(const char* label, double T, double P, double otherT, double otherP)
{
    return HistoryCase{label,
                       "MaxwellBonell",
                       {"Hydrogen", "Hydrogen Sulfide", "Water", "Ethanol", "S8"},
                       {0.16477502113687417, 0.041082030915769674, 0.36364899649758348, 0.18529025389575171,
                        0.24520369755402105},
                       T,
                       P,
                       otherT,
                       otherP};
}

INSTANTIATE_TEST_SUITE_P(
    MissingVolumeConstants, FlashHistoryRefusal,
    ::testing::Values(
        SulfurCase("TwoSplitsIntoLiquids", 158.72734190960347, 81365.039684175979, 394.19070361635443,
                   66739.169470316818),
        SulfurCase("TwoSplitsIntoLiquidsTheOtherWay", 394.19070361635443, 66739.169470316818, 158.72734190960347,
                   81365.039684175979),
        // A vapour and one liquid need no density and stand, before and after.
        SulfurCase("VapourAndLiquidThenLiquids", 360.10924768811219, 5.4885158215047323, 158.72734190960347,
                   81365.039684175979)),
    [](const ::testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.label); });

}  // namespace flashhistory
