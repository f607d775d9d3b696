// Liquid water below the range of the steam tables. The 1997-table
// package's equations no longer hold under 273.15 K: carried on as fitted,
// they gave a liquid at 120 K and 1,000 kPa a Z of 107 and a Cp of 1.76e7
// kJ/(kmol K) with code 0, and a saturation pressure that rose again under
// 150 K. The 1995-formulation package offers no fluid 35 K under the ice
// line; there its water took Peng-Robinson values on another basis, so at
// 2,074 kPa H fell by 36,300 kJ/kmol and S rose by 75 kJ/(kmol K) between
// 240 and 237.5 K. The liquid, alone and with methane, stays a liquid whose
// Cp is the slope of its H and whose S is the integral of Cp/T, and a light
// gas over it flashes at 150 K.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace steam_cold_liquid {

using hosttest::kCp;
using hosttest::kEnthalpy;
using hosttest::kEntropy;
using hosttest::kLnFugacity;
using hosttest::kOverall;
using hosttest::kPhaseType;
using hosttest::kComposition;
using hosttest::Message;

constexpr long kZFactor = 1;
constexpr long kLiquid = 1;

// From the table's lower end down to the sweep's coldest state, across 238 K,
// where the 1995 formulation stops near atmospheric pressure.
const double kTemperatures[] = {273.15, 265.0, 250.0, 240.0, 236.0, 230.0, 200.0, 180.0, 150.0, 120.0};

struct LiquidRow {
    const char* package;
    const char* name;
    std::vector<const char*> compounds;
    std::vector<double> x;
    double P;      // kPa
    double zBelow;  // a liquid's Z at P: V near 0.018 m3/kmol
    double cpAbove;  // kJ/(kmol K): liquid water holds near 76
};

// The mixture rows stay well above methane's critical pressure: its
// Peng-Robinson root keeps one branch, with no Cp peak down the table.
const LiquidRow kLiquidRows[] = {
    {"Steam97", "water", {"Water"}, {1.0}, 101.325, 0.05, 60.0},
    {"Steam97", "water", {"Water"}, {1.0}, 1000.0, 0.05, 60.0},
    {"Steam97", "water", {"Water"}, {1.0}, 78700.0, 1.5, 60.0},
    {"Steam97", "water/methane", {"Water", "Methane"}, {0.98, 0.02}, 20000.0, 0.5, 60.0},
    {"Steam97", "water/methane", {"Water", "Methane"}, {0.98, 0.02}, 50000.0, 1.0, 60.0},
    {"Steam95", "water", {"Water"}, {1.0}, 101.325, 0.05, 60.0},
    {"Steam95", "water", {"Water"}, {1.0}, 2074.04, 0.05, 60.0},
    // Compressed, the 1995 formulation's liquid holds 59.5 at its coldest.
    {"Steam95", "water", {"Water"}, {1.0}, 78700.0, 1.5, 55.0},
    {"Steam95", "water/methane", {"Water", "Methane"}, {0.98, 0.02}, 20000.0, 0.5, 60.0},
};

class Session {
public:
    Session(const char* package, const std::vector<const char*>& compounds)
        : n_(static_cast<long>(compounds.size()))
    {
        hosttest::StartPackageWith(package, compounds, &pkg_);
        if (::testing::Test::HasFatalFailure()) return;
        feed_ = hosttest::Object(pkg_, "Feed");
        trial_ = hosttest::Object(pkg_, "Trial");
        phases_ = {hosttest::Object(pkg_, "Vapour"), hosttest::Object(pkg_, "Liquid1"),
                   hosttest::Object(pkg_, "Liquid2")};
    }
    ~Session() { hosttest::Terminate(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A scalar of the trial object defined at the state; the code in *code.
    double Read(long type, double T, double P, const std::vector<double>& x, long id, long* code)
    {
        *code = hosttest::Define(pkg_, trial_, type, P, T, x);
        return *code == 0 ? Scalar(trial_, id, code) : 0.0;
    }
    std::vector<double> LnF(long type, double T, double P, const std::vector<double>& x, long* code)
    {
        *code = hosttest::Define(pkg_, trial_, type, P, T, x);
        return *code == 0 ? hosttest::Array(pkg_, trial_, kLnFugacity, n_, code) : std::vector<double>();
    }

    struct Phase {
        long type;
        std::vector<double> x;
    };
    // A PT flash of the feed; the present phases.
    long FlashPT(double T, double P, const std::vector<double>& z, std::vector<Phase>& present)
    {
        if (hosttest::Define(pkg_, feed_, kOverall, P, T, z) != 0) return -1;
        std::array<double, 3> fractions{};
        const long init = 0, kind = hosttest::kPT, liquids = 2, solid = 0, others = 0;
        long code = -1;
        TovEquilibriumObjectFlash(&pkg_, &init, &kind, &liquids, &solid, &others, &feed_, phases_.data(),
                                  fractions.data(), &code);
        if (code != 0) return code;
        for (size_t k = 0; k < phases_.size(); ++k) {
            if (!(fractions[k] > 0.0)) continue;
            long c = -1;
            Phase p{static_cast<long>(Scalar(phases_[k], kPhaseType, &c)),
                    hosttest::Array(pkg_, phases_[k], kComposition, n_, &c)};
            present.push_back(p);
        }
        return 0;
    }

private:
    double Scalar(long obj, long id, long* code)
    {
        double v = -1.0;
        const long one = 1, unitSet = 0;
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg_, &obj, &one, &id, &v, &unitSet, code);
        return v;
    }

    long n_;
    long pkg_ = -1, feed_ = -1, trial_ = -1;
    std::array<long, 3> phases_{-1, -1, -1};
};

struct LiquidState {
    double T, Z, H, S, Cp;
};

TEST(SteamColdLiquid, StaysALiquidWhoseCpIsTheSlopeOfHAndS)
{
    for (const LiquidRow& row : kLiquidRows) {
        SCOPED_TRACE(std::string(row.package) + " " + row.name + " at " + std::to_string(row.P) + " kPa");
        Session s(row.package, row.compounds);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        std::vector<LiquidState> states;
        for (double T : kTemperatures) {
            SCOPED_TRACE(std::to_string(T) + " K");
            LiquidState st{T, 0, 0, 0, 0};
            long codes[5] = {-1, -1, -1, -1, -1};
            st.Z = s.Read(kLiquid, T, row.P, row.x, kZFactor, &codes[0]);
            st.H = s.Read(kLiquid, T, row.P, row.x, kEnthalpy, &codes[1]);
            st.S = s.Read(kLiquid, T, row.P, row.x, kEntropy, &codes[2]);
            st.Cp = s.Read(kLiquid, T, row.P, row.x, kCp, &codes[3]);
            const double dT = 1e-4 * T;
            const double up = s.Read(kLiquid, T + dT, row.P, row.x, kEnthalpy, &codes[4]);
            long downCode = -1;
            const double down = s.Read(kLiquid, T - dT, row.P, row.x, kEnthalpy, &downCode);
            for (long c : codes) ASSERT_EQ(c, 0) << Message();
            ASSERT_EQ(downCode, 0) << Message();
            EXPECT_GT(st.Z, 0.0);
            EXPECT_LT(st.Z, row.zBelow);
            // A little methane moves water's Cp little.
            EXPECT_GT(st.Cp, row.cpAbove);
            EXPECT_LT(st.Cp, 100.0);
            EXPECT_NEAR(st.Cp, (up - down) / (2.0 * dT), 0.01 * std::fabs(st.Cp)) << "Cp = dH/dT";
            if (!states.empty()) {
                const LiquidState& warmer = states.back();
                EXPECT_LT(st.H, warmer.H) << "H falls with T";
                // S(warmer) - S = integral of Cp/T, by Simpson's rule in ln T
                // with the Cp at the geometric midpoint; H(warmer) - H the
                // integral of Cp, by Simpson's rule in T.
                long midCodes[2] = {-1, -1};
                const double mid = std::sqrt(T * warmer.T);
                const double cpMid = s.Read(kLiquid, mid, row.P, row.x, kCp, &midCodes[0]);
                const double cpHalf = s.Read(kLiquid, 0.5 * (T + warmer.T), row.P, row.x, kCp, &midCodes[1]);
                for (long c : midCodes) ASSERT_EQ(c, 0) << Message();
                const double integral = std::log(warmer.T / T) * (st.Cp + 4.0 * cpMid + warmer.Cp) / 6.0;
                EXPECT_NEAR(warmer.S - st.S, integral, 0.01 * std::fabs(integral)) << "S = integral of Cp/T";
                const double rise = (warmer.T - T) * (st.Cp + 4.0 * cpHalf + warmer.Cp) / 6.0;
                EXPECT_NEAR(warmer.H - st.H, rise, 0.01 * std::fabs(rise)) << "H = integral of Cp";
            }
            states.push_back(st);
        }
    }
}

// A light gas over cold liquid water at 150 K and 5 MPa. Hydrogen, little
// soluble there, splits off as a vapour over the water; the flash answered
// that a liquid of 99 % water lay below its result, as the fitted saturation
// line gave water a fugacity no liquid of it has. Henry's law puts methane's
// solubility far above 2 % there, so that feed is one liquid.
struct FlashRow {
    const char* gas;
    std::vector<double> z;
    size_t phases;
};

const FlashRow kFlashRows[] = {
    {"Hydrogen", {0.5, 0.5}, 2},
    {"Hydrogen", {0.9, 0.1}, 2},
    {"Methane", {0.98, 0.02}, 1},
};

TEST(SteamColdLiquid, GasOverColdWaterFlashesAtEqualFugacity)
{
    constexpr double T = 150.0, P = 5000.0;
    for (const FlashRow& row : kFlashRows) {
        SCOPED_TRACE(std::string("water/") + row.gas + " " + std::to_string(row.z[0]));
        Session s("Steam97", {"Water", row.gas});
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        std::vector<Session::Phase> present;
        ASSERT_EQ(s.FlashPT(T, P, row.z, present), 0) << Message();
        ASSERT_EQ(present.size(), row.phases);
        std::vector<std::vector<double>> lnF;
        for (const Session::Phase& p : present) {
            long code = -1;
            lnF.push_back(s.LnF(p.type, T, P, p.x, &code));
            ASSERT_EQ(code, 0) << Message();
        }
        for (size_t k = 1; k < lnF.size(); ++k)
            for (size_t i = 0; i < row.z.size(); ++i)
                EXPECT_NEAR(lnF[k][i], lnF[0][i], 1e-6 * std::fabs(lnF[0][i]) + 1e-6) << "compound " << i;
        // The water stays a liquid; a vapour over it carries next to none.
        bool waterLiquid = false;
        for (const Session::Phase& p : present) {
            waterLiquid = waterLiquid || (p.type == kLiquid && p.x[0] > 0.9);
            if (p.type != kLiquid) {
                EXPECT_LT(p.x[0], 1e-6) << "water in the vapour";
            }
        }
        EXPECT_TRUE(waterLiquid);
    }
}

}  // namespace steam_cold_liquid
