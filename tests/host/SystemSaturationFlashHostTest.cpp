// The saturation and vapour-fraction flash kinds through the C interface on
// a seven-compound natural gas: each answer, flashed back at pressure and
// temperature, gives the vapour fraction asked for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kPT;
using hosttest::kPressure;
using hosttest::kTemperature;
using hosttest::kEnthalpy;

const std::vector<double>& kSaturationGas = hosttest::kNaturalGas;
constexpr double kSearchP = 2000.0;  // kPa, for the temperature searches
constexpr double kSearchT = 220.0;   // K, for the pressure searches

class HostSaturationFlash : public hosttest::NaturalGasSession {
protected:
    void SetUp() override
    {
        hosttest::NaturalGasSession::SetUp();
        if (HasFatalFailure()) return;
        feed = Register("Feed");
        phases = {Register("Vapour"), Register("Liquid")};
    }

    // A flash of the kind from the feed at (P, T); vf is the vapour
    // fraction given to the vapour-fraction kinds. Returns the code.
    long Flash(long kind, double P, double T, double vf = 0.0, double H = 0.0)
    {
        EXPECT_EQ(Define(feed, 6, P, T, kSaturationGas), 0) << Message();
        if (kind == 16) {
            EXPECT_EQ(Let(feed, {kEnthalpy}, {H}), 0) << Message();
        }
        const long init = 0, liqCount = 1, withSolid = 0, others = 0, unitSet = 0;
        const std::vector<long> ids{kPressure, kTemperature, kEnthalpy};
        const long n = static_cast<long>(ids.size());
        fractions = {vf, 1.0 - vf};
        values.assign(ids.size(), -1.0);
        long code = 12345;
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases.data(),
                                           fractions.data(), &n, ids.data(), values.data(), &unitSet, &code);
        return code;
    }

    long feed = 0;
    std::vector<long> phases;
    std::vector<double> fractions;
    std::vector<double> values;  // P, T, H of the feed after the flash
};

TEST_F(HostSaturationFlash, EveryKindAnswersAndRoundTripsThroughThePtFlash)
{
    struct Case {
        long kind;
        double vf;  // the vapour fraction the answer must give
        bool searchesT;
    };
    const Case cases[] = {
        {1, 0.3, true}, {2, 0.0, true}, {3, 1.0, true}, {20, 0.0, true},
        {5, 0.3, false}, {6, 0.0, false}, {7, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ASSERT_GE(Flash(c.kind, kSearchP, kSearchT, c.vf), 0) << Message();
        const double P = values[0];
        const double T = values[1];
        if (c.searchesT)
            EXPECT_NEAR(P, kSearchP, 1e-9);
        else
            EXPECT_NEAR(T, kSearchT, 1e-9);
        EXPECT_NEAR(fractions[0], c.vf, 1e-9);
        ASSERT_GE(Flash(kPT, P, T), 0) << Message();
        EXPECT_NEAR(fractions[0], c.vf, 1e-6) << "at P = " << P << ", T = " << T;
    }
}

TEST_F(HostSaturationFlash, TemperatureEnthalpyKindFindsThePressureOfAPtState)
{
    constexpr double P = 3000.0;
    ASSERT_GE(Flash(kPT, P, kSearchT), 0) << Message();
    const double beta = fractions[0];
    const double H = values[2];
    ASSERT_GT(beta, 0.0);
    ASSERT_LT(beta, 1.0);
    ASSERT_GE(Flash(16, 1000.0, kSearchT, 0.0, H), 0) << Message();
    EXPECT_NEAR(values[0], P, 1e-4 * P);
    EXPECT_NEAR(fractions[0], beta, 1e-5);
}

// A host sees the flash objects of a package as their trees in the
// container's debug log, with the log folder and level from its preference
// file. Preferences are read once per process, so the case runs in a fresh
// one (a re-executed child, not a fork of this process).
TEST(HostFlashTree, SaturationKindsShowTheirHelpersAndBackups)
{
    const std::string savedStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            namespace fs = std::filesystem;
            const fs::path folder = fs::temp_directory_path() / ("tovpkg-tree-" + std::to_string(::getpid()));
            fs::create_directories(folder / "logger");
            std::ofstream(folder / "kyr.ini") << "DBPath \"" << TOVDB_LIBRARY_FOLDER << "\"\n"
                                              << "LogFolder \"" << folder.string() << "\"\n"
                                              << "Logger debug\n";
            long code = -1;
            TovLetPkgPreferencePath(folder.string().c_str(), &code);
            EXPECT_EQ(code, 0) << Message();
            TovInitializePkg(&code);
            EXPECT_EQ(code, 0) << Message();
            long pkg = -1;
            TovAddPkgFromName("Peng-Robinson", &pkg, &code);
            EXPECT_EQ(code, 0) << Message();
            hosttest::Terminate();
            std::stringstream log;
            log << std::ifstream(folder / "logger" / "kyrthermo.FluidContainer.txt").rdbuf();
            fs::remove_all(folder);
            // The lines from a kind's heading up to the next heading.
            const auto treeOf = [text = log.str()](int kind) {
                const std::string heading = "CreateFlashObjects: flashType = " + std::to_string(kind) + ";";
                const size_t start = text.find(heading);
                if (start == std::string::npos) return std::string();
                return text.substr(start, text.find("CreateFlashObjects:", start + heading.size()) - start);
            };
            const std::string bubble = treeOf(2);
            EXPECT_NE(bubble.find("FullName = FlashTB3; Type = 2;"), std::string::npos) << bubble;
            EXPECT_NE(bubble.find("BackupFlash = FlashTB3.BisectionPV\n"), std::string::npos) << bubble;
            // A helper one level down (the backup is listed among the helpers too).
            EXPECT_NE(bubble.find("\n   FullName = FlashTB3.FlashTB2; Type = 20;"), std::string::npos) << bubble;
            const std::string pt = treeOf(19);
            EXPECT_NE(pt.find("FullName = FlashPT2; Type = 19;"), std::string::npos) << pt;
            EXPECT_NE(pt.find("BackupFlash = FlashPT2.Flash2PhasePT\n"), std::string::npos) << pt;
            // The parent shows only what the child wrote to stderr.
            if (::testing::Test::HasFailure()) std::fputs(log.str().c_str(), stderr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, savedStyle);
}

}  // namespace

namespace near_critical_dew_test {

using hosttest::Message;

// A dew point a few kelvin above the mixture's critical temperature, where
// the vapour fraction climbs from 0.9 to 1 within 0.01 K: the temperature
// search ends on a split just short of it, and the dew point it answers
// must hold the whole feed in the vapour, not that split's vapour.
TEST(NearCriticalDewTemperature, TheVapourHoldsTheFeed)
{
    const std::vector<const char*> compounds{"Nitrogen", "Carbon Dioxide", "n-Decane", "n-Eicosane", "n-Heptadecane"};
    const std::vector<double> z{0.292838, 0.217724, 0.380373, 0.066204, 0.042861};
    const double P = 9522.11;
    for (const char* package : {"Peng-Robinson", "SRK"}) {
        SCOPED_TRACE(package);
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(package, compounds, &pkg));
        const long feed = hosttest::Object(pkg, "Feed");
        long phases[2] = {hosttest::Object(pkg, "Vapour"), hosttest::Object(pkg, "Liquid")};
        const auto flash = [&](long kind, double T, double* fractions) {
            EXPECT_EQ(hosttest::Define(pkg, feed, hosttest::kOverall, P, T, z), 0) << Message();
            const long init = 0, liq = 1, none = 0;
            long code = -1;
            TovEquilibriumObjectFlash(&pkg, &init, &kind, &liq, &none, &none, &feed, phases, fractions, &code);
            return code;
        };
        double fractions[2] = {1.0, 0.0};
        ASSERT_EQ(flash(3, 638.631, fractions), 0) << Message();
        EXPECT_EQ(fractions[0], 1.0);
        long code = -1;
        const long one = 1, id = hosttest::kTemperature;
        double T[1] = {-1.0};
        TovGetMultipleObjectDoubleValues(&pkg, &phases[0], &one, &id, T, &code);
        ASSERT_EQ(code, 0) << Message();
        const std::vector<double> y = hosttest::Array(pkg, phases[0], hosttest::kComposition, 5, &code);
        ASSERT_EQ(code, 0) << Message();
        for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(y[i], z[i], 1e-12) << i;
        // Just below it the PT flash splits, just above it it does not.
        double below[2] = {0.0, 0.0}, above[2] = {0.0, 0.0};
        ASSERT_EQ(flash(hosttest::kPT, T[0] - 0.05, below), 0) << Message();
        ASSERT_EQ(flash(hosttest::kPT, T[0] + 0.05, above), 0) << Message();
        EXPECT_LT(below[0], 1.0) << T[0];
        EXPECT_EQ(above[0], 1.0) << T[0];
        hosttest::Terminate();
    }
}

}  // namespace near_critical_dew_test

namespace incipient_phase_test {

using hosttest::Message;

// A bubble or dew point answered with code 0 or a positive code has its
// incipient phase (the slot of the other kind at fraction 0) at the present
// phase's ln f: the incipient mole fractions that ln f implies,
// y exp(ln f - ln f_y), are the ones answered within 1e-3. Where a package's
// search ends on a jump of its model instead (Kalina's water vapour ending
// between two steps, an activity package's trivial liquid at 62 MPa, a
// bubble temperature left on a vapour without a root), it refuses. A
// bubble temperature at 57.8 MPa searches down through 59 to 118 K, where
// three liquids stand: the one in the vapour slot is no vapour to it.
struct SaturationCase {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    long kind;  // 2 bubble T, 3 dew T, 6 bubble P, 7 dew P
    double P, T;
    bool answers;  // a saturation point exists and the flash must find it
};

const SaturationCase kSaturationCases[] = {
    {"SRK", {"Methane", "Propane"}, {0.3, 0.7}, 2, 2000.0, 250.0, true},
    {"SRK", {"Methane", "Propane"}, {0.3, 0.7}, 3, 2000.0, 250.0, true},
    {"SRK", {"Methane", "Propane"}, {0.3, 0.7}, 6, 2000.0, 250.0, true},
    {"SRK", {"Methane", "Propane"}, {0.3, 0.7}, 7, 2000.0, 250.0, true},
    {"Kalina", {"Methane", "Propane"}, {0.3, 0.7}, 6, 2000.0, 250.0, true},
    {"Kalina", {"Methane", "Propane"}, {0.3, 0.7}, 7, 2000.0, 250.0, true},
    {"NRTL/Ideal/HC", {"Carbon Monoxide", "Nitrogen", "Ethanol"}, {0.446548, 0.475029, 0.0784229}, 3, 500.0, 360.0,
     true},
    {"Kalina", {"Carbon Dioxide", "Water"}, {0.770446, 0.229554}, 6, 69118.1, 408.243, false},
    {"Kalina", {"Carbon Dioxide", "Water"}, {0.770446, 0.229554}, 7, 69118.1, 408.243, false},
    {"NRTL/Ideal/HC", {"Carbon Monoxide", "Nitrogen", "Ethanol"}, {0.446548, 0.475029, 0.0784229}, 3, 61602.8,
     360.015, false},
    {"KabadiDannerTwu", {"Hydrogen Sulfide", "Carbon Dioxide", "Triethylene Glycol"}, {0.736262, 0.0953823, 0.168355},
     2, 57826.7, 438.517, true},
    {"Gasification", {"Carbon Dioxide", "n-Butane", "n-Hexadecane", "n-Heptane", "n-Octane"},
     {0.0613396, 0.220625, 0.276856, 0.166462, 0.274717}, 2, 2.80559, 153.927, false},
    // Two liquids whose lighter, one root for either label, is tested in
    // the vapour slot: its own composition comes back as a trial.
    {"PSRK", {"Nitrogen", "Hydrogen Sulfide", "n-Eicosane", "Ethane"}, {0.333721, 0.201197, 0.0899524, 0.37513}, 6,
     2694.04, 457.461, true},
};

TEST(SaturationPoint, AnAnsweredOnesIncipientPhaseSharesItsFugacities)
{
    for (const SaturationCase& c : kSaturationCases) {
        const std::string label = std::string(c.package) + " kind " + std::to_string(c.kind) + " at " +
                                  hosttest::Number(c.P) + " kPa, " + hosttest::Number(c.T) + " K";
        SCOPED_TRACE(label);
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(c.package, c.compounds, &pkg));
        const long n = static_cast<long>(c.z.size());
        const long feed = hosttest::Object(pkg, "Feed");
        long phases[3] = {hosttest::Object(pkg, "Vapour"), hosttest::Object(pkg, "Liquid1"),
                          hosttest::Object(pkg, "Liquid2")};
        ASSERT_EQ(hosttest::Define(pkg, feed, hosttest::kOverall, c.P, c.T, c.z), 0) << Message();
        double fractions[3] = {c.kind == 3 || c.kind == 7 ? 1.0 : 0.0, 0.0, 0.0};
        const long init = 0, liquids = 2, none = 0;
        long code = 12345;
        TovEquilibriumObjectFlash(&pkg, &init, &c.kind, &liquids, &none, &none, &feed, phases, fractions, &code);
        if (c.answers) {
            EXPECT_EQ(code, 0) << Message();
        }
        if (code < 0) {
            hosttest::Terminate();
            continue;
        }
        int present = -1;
        for (int k = 0; k < 3; ++k)
            if (fractions[k] > 0.0) present = k;
        ASSERT_GE(present, 0);
        long read = -1;
        const std::vector<double> lnF = hosttest::Array(pkg, phases[present], hosttest::kLnFugacity, n, &read);
        ASSERT_EQ(read, 0) << Message();
        double closest = 1e300;
        for (int k = 0; k < 3; ++k) {
            if (k == present || (present == 0) == (k == 0)) continue;
            const std::vector<double> y = hosttest::Array(pkg, phases[k], hosttest::kComposition, n, &read);
            if (read != 0) continue;
            const std::vector<double> lnFy = hosttest::Array(pkg, phases[k], hosttest::kLnFugacity, n, &read);
            if (read != 0) continue;
            double off = 0.0;
            for (long i = 0; i < n; ++i) {
                if (y[i] > 0.0) off = std::max(off, y[i] * std::fabs(std::expm1(std::min(lnF[i] - lnFy[i], 700.0))));
            }
            closest = std::min(closest, off);
        }
        EXPECT_LE(closest, 1e-3) << "code " << code << ": the incipient phase is off the present one's ln f";
        hosttest::Terminate();
    }
}

}  // namespace incipient_phase_test
