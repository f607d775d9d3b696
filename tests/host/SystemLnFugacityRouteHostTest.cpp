// A phase's ln f read is ln x + ln phi + ln P of its ln phi read, the one
// the flashes equilibrate: a host that balances fugacities from either read
// finds the same split. The rows are states where the two once parted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

struct LnFRouteRow {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    long phaseType;
};

const std::vector<const char*> kHeavyLiquid{"Hydrogen Sulfide", "Nitrogen",  "n-Hexane",
                                            "n-Octadecane",     "n-Decane", "n-Eicosane"};
const std::vector<double> kHeavyFeed{0.11451, 0.172748, 0.210002, 0.248372, 0.0683853, 0.185983};

const LnFRouteRow kLnFRouteRows[] = {
    // The bubble point of a heavy liquid at 4.3 kPa, 129.5 K: ln phi of the
    // eicosane is clamped near 150, the ln f read was not (184 against 146).
    // That liquid's Cv is below 0: no phase, and neither read answers.
    {"BWR", kHeavyLiquid, kHeavyFeed, 129.4831183, 4.28951, 1},
    {"BWRS", kHeavyLiquid, kHeavyFeed, 129.4831183, 4.28951, 1},
    // Urea6 has its own ln phi class; its ln f read was the plain
    // Peng-Robinson one (6.97 against 9.76 for the hydrogen sulfide).
    {"Urea6",
     {"Hydrogen Sulfide", "Nitrogen", "n-Heptadecane", "n-Tetradecane", "n-Hexane"},
     {0.346104, 0.0843221, 0.0386676, 0.236162, 0.2947443},
     427.719,
     60678.4,
     1},
    {"Urea6", {"Ammonia", "Carbon Dioxide", "Water"}, {0.3, 0.2, 0.5}, 400.0, 15000.0, 1},
    // A liquid that is solid carbon dioxide holds the other compounds out
    // with ln phi 38; the ln f read of an absent one was pinned at ln 1e38.
    {"ZADEvoreVI2", {"Carbon Dioxide", "Methane"}, {1.0, 0.0}, 150.0, 500.0, 1},
    {"ZADEvoreVI2", {"Nitrogen", "Carbon Dioxide", "Ethane"}, {0.0, 1.0, 0.0}, 200.0, 2000.0, 1},
};

// At or below 1e-38 a compound is absent, its ln x that of 1e-38.
double LnX(double x) { return std::log(std::max(x, 1e-38)); }

TEST(LnFugacityRead, IsLnXPlusLnPhiPlusLnP)
{
    for (const LnFRouteRow& row : kLnFRouteRows) {
        SCOPED_TRACE(std::string(row.package) + " " + std::to_string(row.T) + " K/" + std::to_string(row.P) +
                     " kPa type " + std::to_string(row.phaseType));
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row.package, row.compounds, &pkg));
        const long obj = hosttest::Object(pkg, "state"), n = static_cast<long>(row.compounds.size());
        ASSERT_EQ(hosttest::Define(pkg, obj, row.phaseType, row.P, row.T, row.z), 0) << Message();
        long phiCode = -1, fCode = -1;
        const std::vector<double> lnPhi = hosttest::Array(pkg, obj, 4, n, &phiCode);
        const std::vector<double> lnF = hosttest::Array(pkg, obj, 7, n, &fCode);
        ASSERT_EQ(fCode, phiCode) << Message();
        // Only the BWR rows' liquid is no phase now; every other row answers.
        if (phiCode != 0 && std::string(row.package).rfind("BWR", 0) == 0) {
            hosttest::Terminate();
            continue;
        }
        ASSERT_EQ(phiCode, 0) << Message();
        for (size_t i = 0; i < row.z.size(); ++i) {
            const double expected = LnX(row.z[i]) + lnPhi[i] + std::log(row.P);
            EXPECT_NEAR(lnF[i], expected, 1e-7 * std::max(1.0, std::fabs(expected))) << row.compounds[i];
        }
        hosttest::Terminate();
    }
}

// A speciating liquid read after a liquid of another composition: the
// reactor starts from that liquid's extents. Ammonia beside 99 % CO2 at
// 131.9 K is nearly all carbamate, its free fraction some 1e-16, below what
// the extents resolve; the first read after the move kept what the start
// left (its ln f 0.044 off ln x + ln phi + ln P of the next read).
struct AfterAnotherRow {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> before, after;
    double T, P;
};

const std::vector<const char*> kAcidGasSolvents{"Hydrogen Sulfide", "Carbon Dioxide", "Ammonia",
                                                "Ethylene Glycol",  "Methanol",       "Monoethanolamine"};

const AfterAnotherRow kAfterAnotherRows[] = {
    {"Urea6", kAcidGasSolvents, {0.99, 0.002, 0.002, 0.002, 0.002, 0.002}, {0.002, 0.99, 0.002, 0.002, 0.002, 0.002},
     131.859, 67492.9},
    {"Urea6", kAcidGasSolvents, {0.002, 0.002, 0.002, 0.002, 0.99, 0.002}, {0.002, 0.99, 0.002, 0.002, 0.002, 0.002},
     131.859, 67492.9},
};

TEST(LnFugacityRead, AgreesWithLnPhiAfterAReadOfAnotherLiquid)
{
    for (const AfterAnotherRow& row : kAfterAnotherRows) {
        SCOPED_TRACE(std::string(row.package) + " " + std::to_string(row.T) + " K/" + std::to_string(row.P) + " kPa");
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row.package, row.compounds, &pkg));
        const long obj = hosttest::Object(pkg, "state"), n = static_cast<long>(row.compounds.size());
        long code = -1;
        ASSERT_EQ(hosttest::Define(pkg, obj, 1, row.P, row.T, row.before), 0) << Message();
        hosttest::Array(pkg, obj, 4, n, &code);
        ASSERT_EQ(code, 0) << Message();
        ASSERT_EQ(hosttest::Define(pkg, obj, 1, row.P, row.T, row.after), 0) << Message();
        long fCode = -1, phiCode = -1;
        const std::vector<double> lnF = hosttest::Array(pkg, obj, 7, n, &fCode);
        const std::vector<double> lnPhi = hosttest::Array(pkg, obj, 4, n, &phiCode);
        ASSERT_EQ(fCode, 0) << Message();
        ASSERT_EQ(phiCode, 0) << Message();
        for (size_t i = 0; i < row.after.size(); ++i) {
            const double expected = LnX(row.after[i]) + lnPhi[i] + std::log(row.P);
            EXPECT_NEAR(lnF[i], expected, 1e-6 * std::max(1.0, std::fabs(expected))) << row.compounds[i];
        }
        hosttest::Terminate();
    }
}

// In solid carbon dioxide each other compound's ln gamma and standard-state
// ln f agree with its ln f as they do in the fluid, present or absent: ln
// gamma = ln f - ln x - ln f0 (all three were pinned at ln 1e38).
TEST(LnFugacityRead, SolidCarbonDioxideKeepsLnGammaAndStandardStateInStep)
{
    const LnFRouteRow rows[] = {
        {"ZADEvoreVI2", {"Carbon Dioxide", "Methane"}, {1.0, 0.0}, 150.0, 500.0, 1},
        {"ZADEvoreVI2", {"Carbon Dioxide", "Methane"}, {0.99, 0.01}, 150.0, 500.0, 1},
        {"ZADEvoreVI2", {"Nitrogen", "Carbon Dioxide", "Ethane"}, {0.02, 0.97, 0.01}, 170.0, 1000.0, 1},
    };
    for (const LnFRouteRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.T) + " K/" + std::to_string(row.P) + " kPa, x0 " + std::to_string(row.z[0]));
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row.package, row.compounds, &pkg));
        const long obj = hosttest::Object(pkg, "state"), n = static_cast<long>(row.compounds.size());
        ASSERT_EQ(hosttest::Define(pkg, obj, row.phaseType, row.P, row.T, row.z), 0) << Message();
        long codes[4] = {-1, -1, -1, -1};
        const std::vector<double> lnPhi = hosttest::Array(pkg, obj, 4, n, &codes[0]);
        const std::vector<double> lnGamma = hosttest::Array(pkg, obj, 5, n, &codes[1]);
        const std::vector<double> lnF0 = hosttest::Array(pkg, obj, 6, n, &codes[2]);
        const std::vector<double> lnF = hosttest::Array(pkg, obj, 7, n, &codes[3]);
        for (long code : codes) ASSERT_EQ(code, 0) << Message();
        for (size_t i = 0; i < row.z.size(); ++i) {
            // Carbon dioxide is the pure solid whatever x says.
            if (row.z[i] > 0.5) continue;
            SCOPED_TRACE(row.compounds[i]);
            EXPECT_EQ(lnPhi[i], 38.0) << "the state is no solid";
            EXPECT_NEAR(lnF[i], LnX(row.z[i]) + lnPhi[i] + std::log(row.P), 1e-9 * std::fabs(lnF[i]));
            EXPECT_NEAR(lnGamma[i], lnF[i] - LnX(row.z[i]) - lnF0[i], 1e-7 * std::max(1.0, std::fabs(lnF[i])));
        }
        hosttest::Terminate();
    }
}

}  // namespace
