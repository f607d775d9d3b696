// What a flash hands back, judged as a host would: a split that answers 0
// holds the feed and is an equilibrium (each compound's ln f equal in every
// present phase); a -2 leaves its checked result in the phase objects; an
// array read marks the entries outside their domain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace hostflashresult {

using hosttest::Message;

constexpr long kComposition = -4, kLnFugacity = 7, kLnActivity = 5;

struct SplitCase {
    const char* label;
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    long liquids;
    long expected;  // the flash's code
    // When above 0, the bound on each compound's ln f difference itself, for
    // splits the flash should converge to its own tolerance.
    double lnfGap = 0.0;
};

class FlashResults : public ::testing::TestWithParam<SplitCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(GetParam().package, GetParam().compounds, &pkg_));
    }
    void TearDown() override { hosttest::Terminate(); }

    long pkg_ = -1;
};

// Each split is judged from the host's reads alone: fractions, compositions
// and ln f of the phase objects after the flash.
TEST_P(FlashResults, AnAnsweredSplitHoldsTheFeedInEquilibrium)
{
    const SplitCase& c = GetParam();
    const long n = static_cast<long>(c.z.size());
    const long feed = hosttest::Object(pkg_, "Feed");
    ASSERT_EQ(hosttest::Define(pkg_, feed, 6, c.P, c.T, c.z), 0) << Message();
    std::vector<long> phases;
    for (long k = 0; k <= c.liquids; ++k) phases.push_back(hosttest::Object(pkg_, "Phase"));
    std::vector<double> fractions(phases.size(), 0.0);
    const long init = 0, kind = 0, withSolid = 0, others = 0;
    long code = 12345;
    TovEquilibriumObjectFlash(&pkg_, &init, &kind, &c.liquids, &withSolid, &others, &feed, phases.data(),
                              fractions.data(), &code);
    ASSERT_EQ(code, c.expected) << c.label << ": " << Message();
    // A -2 keeps its result: the message says it is not the input.
    if (code < 0) {
        EXPECT_EQ(Message().find("restored"), std::string::npos) << Message();
    }

    double total = 0.0;
    std::vector<double> held(static_cast<size_t>(n), 0.0);
    std::vector<std::vector<double>> x, lnf;
    for (size_t k = 0; k < phases.size(); ++k) {
        if (!(fractions[k] > 0.0)) continue;
        total += fractions[k];
        long read = -1;
        x.push_back(hosttest::Array(pkg_, phases[k], kComposition, n, &read));
        ASSERT_EQ(read, 0) << c.label << ", phase " << k << ": " << Message();
        lnf.push_back(hosttest::Array(pkg_, phases[k], kLnFugacity, n, &read));
        ASSERT_EQ(read, 0) << c.label << ", phase " << k << ": " << Message();
        for (long i = 0; i < n; ++i) held[static_cast<size_t>(i)] += fractions[k] * x.back()[static_cast<size_t>(i)];
    }
    EXPECT_NEAR(total, 1.0, 1e-9) << c.label;
    // The flash holds the feed as normalised.
    double zSum = 0.0;
    for (const double zi : c.z) zSum += zi;
    for (long i = 0; i < n; ++i)
        EXPECT_NEAR(held[static_cast<size_t>(i)], c.z[static_cast<size_t>(i)] / zSum, 1e-8) << c.label;
    if (code != 0) return;
    ASSERT_GE(x.size(), 2u) << c.label << ": the case is a split";
    for (size_t a = 1; a < x.size(); ++a)
        for (long i = 0; i < n; ++i) {
            const size_t s = static_cast<size_t>(i);
            const double weight = std::max(x[a][s], x[0][s]);
            EXPECT_LT(std::fabs(lnf[a][s] - lnf[0][s]) * weight, 1e-6)
                << c.label << ", " << c.compounds[s] << ": ln f " << lnf[a][s] << " against " << lnf[0][s];
            if (c.lnfGap > 0.0) {
                EXPECT_LT(std::fabs(lnf[a][s] - lnf[0][s]), c.lnfGap)
                    << c.label << ", " << c.compounds[s] << ": ln f " << lnf[a][s] << " against " << lnf[0][s];
            }
        }
}

// Water with a hydrocarbon liquid: the two-phase start converged the
// hydrocarbon-rich phase on the vapour root and handed it on as a liquid
// (water in the propane liquid 11 times its equilibrium share).
const SplitCase kSplitCases[] = {
    {"water-propane liquids", "Peng-Robinson", {"Water", "Propane"}, {0.5, 0.5}, 274.2, 640.0, 2, 0},
    {"water-hexane liquids", "Peng-Robinson", {"Water", "n-Hexane"}, {0.5, 0.5}, 430.0, 3000.0, 2, 0},
    {"water-hexane, one liquid slot", "SRK", {"Water", "n-Hexane"}, {0.5, 0.5}, 430.0, 3000.0, 1, -2},
    // The phase limit reached while a phase is still unstable.
    {"cold gas, one liquid slot", "APRD", {"Nitrogen", "Carbon Dioxide", "n-Decane"}, {0.3, 0.3, 0.4}, 120.0, 500.0,
     1, -2},
    // Three phases converged where two liquid slots were asked for, the
    // vapour-slot phase liquid-like: it was lumped into the nearest liquid and
    // answered with ln f gaps of 1.8e-3 (a dense nitrogen-rich liquid beside
    // a second one, 0.06 apart) and 6.7e-4 (a gas of 4e-4 beside two liquids).
    {"lumped dense nitrogen liquid", "LK", {"Nitrogen", "Hydrogen", "Propane", "n-Eicosane"},
     {0.445601, 0.0943596, 0.0523829, 0.407657}, 414.4573429, 76462.5, 2, 0, 1e-8},
    {"lumped carbon monoxide gas", "PhysicalSolvent", {"Carbon Monoxide", "Carbon Dioxide", "1-Butanol", "Ethylene Glycol"},
     {0.16788, 0.264462, 0.321779, 0.245879}, 345.1141863, 55213.1, 2, 0, 1e-8},
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.label; }

INSTANTIATE_TEST_SUITE_P(Splits, FlashResults, ::testing::ValuesIn(kSplitCases));

// ln gamma of a mixture read as an overall phase: an entry made from the
// missing marker is no logarithm (it was -12320.97 with code 0).
TEST(ArrayDomains, LogarithmsOutsideTheirDomainAreMarkedAndNamed)
{
    long pkg = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("SRK", &pkg));
    const std::vector<const char*> names{"Methane", "Ethane", "Propane", "n-Butane", "n-Hexane", "Water"};
    long code = -1;
    for (const char* name : names) {
        TovAddCompound(&pkg, name, &code);
        ASSERT_EQ(code, 0) << Message();
    }
    const long obj = hosttest::Object(pkg, "Overall");
    ASSERT_EQ(hosttest::Define(pkg, obj, 6, 2000.0, 320.0, {0.3, 0.1, 0.1, 0.1, 0.2, 0.2}), 0) << Message();
    const std::vector<double> lnGamma = hosttest::Array(pkg, obj, kLnActivity, 6, &code);
    if (code == 0) {
        for (double v : lnGamma) EXPECT_LE(std::fabs(v), 700.0);
    } else {
        EXPECT_TRUE(code < 0 || code == TOV_S_MISSING_ENTRIES) << code;
        for (double v : lnGamma) EXPECT_TRUE(v == -12321.0 || std::fabs(v) <= 700.0) << v;
    }
    hosttest::Terminate();
}

// Vapour-fraction flashes whose searches run the PT flash where its own
// iteration reaches its limit. Each answer is an equilibrium or a failure of
// the flash's own, never a split the export must refuse (-17), in either
// compound order.
struct SearchCase {
    const char* label;
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    long kind;
    double vapourFraction, T, P;  // T or P the start where the kind sets it
};

const SearchCase kSearchCases[] = {
    // The search takes the PT flash down to 14 K, where the split holds the
    // vapour's carbon monoxide K near e^100 while its ln K runs to 112: a PT
    // iteration that read its ln K as converged stood off its split (ln f
    // 4.7 to 90 apart).
    {"S2 cold split, 300 kPa", "S2", {"Carbon Monoxide", "Nitrogen", "Triethylene Glycol", "Benzene"},
     {0.25666032737940381, 0.2600608455943203, 0.072693614495797657, 0.41058521253047836}, 1, 0.5, 300.0,
     300.13045201885933},
    {"S2 cold split, 7.7 kPa", "S2", {"Carbon Monoxide", "Nitrogen", "Triethylene Glycol", "Benzene"},
     {0.25666032737940381, 0.2600608455943203, 0.072693614495797657, 0.41058521253047836}, 1, 0.5, 300.0,
     7.6893390596391225},
    // A PT iteration that converged with a slot emptied at 320 K went on to
    // the stability test and the backup instead (-3).
    {"Margules4 emptied slot, PV", "Margules4/Ideal/HC",
     {"Carbon Monoxide", "Carbon Dioxide", "Ethylene Glycol", "Benzene", "Sulfur Dioxide"},
     {0.49816126706416808, 0.028457289547176003, 0.052717146110444042, 0.25782669110161449, 0.1628376061765972}, 1,
     0.5, 261.92376016008967, 62545.630993393992},
    {"Margules4 emptied slot, dew T", "Margules4/Ideal/HC",
     {"Carbon Monoxide", "Carbon Dioxide", "Ethylene Glycol", "Benzene", "Sulfur Dioxide"},
     {0.49816126706416808, 0.028457289547176003, 0.052717146110444042, 0.25782669110161449, 0.1628376061765972}, 3,
     1.0, 261.92376016008967, 62545.630993393992},
    // A PT iteration that converged with two phases of one composition.
    {"PSRK two phases alike, TV", "PSRK", {"Hydrogen Sulfide", "Methane", "n-Tetradecane", "Ethane"},
     {0.31758957715183578, 0.13030916666089934, 0.28045417057286454, 0.27164708561440026}, 5, 0.5,
     497.58593806218482, 58486.323607291975},
};

TEST(VapourFractionSearch, AnswersAnEquilibriumOrItsOwnFailure)
{
    for (const SearchCase& c : kSearchCases)
        for (const bool reversed : {false, true}) {
            std::vector<const char*> names = c.compounds;
            std::vector<double> z = c.z;
            if (reversed) {
                std::reverse(names.begin(), names.end());
                std::reverse(z.begin(), z.end());
            }
            const std::string label = std::string(c.label) + (reversed ? ", reversed order" : "");
            const long n = static_cast<long>(names.size());
            long pkg = -1;
            ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(c.package, names, &pkg));
            const long feed = hosttest::Object(pkg, "Feed");
            std::vector<long> phases;
            for (int k = 0; k < 3; ++k) phases.push_back(hosttest::Object(pkg, "Phase"));
            ASSERT_EQ(hosttest::Define(pkg, feed, 6, c.P, c.T, z), 0) << Message();
            std::vector<double> fractions{c.vapourFraction, 0.0, 0.0};
            const long init = 0, liquids = 2, withSolid = 0, others = 0;
            long code = 12345;
            TovEquilibriumObjectFlash(&pkg, &init, &c.kind, &liquids, &withSolid, &others, &feed, phases.data(),
                                      fractions.data(), &code);
            EXPECT_NE(code, -17) << label << ": " << Message();
            if (code == 0) {
                std::vector<std::vector<double>> x, lnf;
                for (size_t k = 0; k < phases.size(); ++k) {
                    if (!(fractions[k] > 0.0)) continue;
                    long read = -1;
                    x.push_back(hosttest::Array(pkg, phases[k], kComposition, n, &read));
                    ASSERT_EQ(read, 0) << label << ": " << Message();
                    lnf.push_back(hosttest::Array(pkg, phases[k], kLnFugacity, n, &read));
                    ASSERT_EQ(read, 0) << label << ": " << Message();
                }
                for (size_t a = 1; a < lnf.size(); ++a)
                    for (size_t i = 0; i < lnf[a].size(); ++i)
                        EXPECT_LT(std::fabs(lnf[a][i] - lnf[0][i]) * std::max(x[a][i], x[0][i]), 1e-6)
                            << label << ", " << names[i];
            }
            hosttest::Terminate();
        }
}

}  // namespace hostflashresult
