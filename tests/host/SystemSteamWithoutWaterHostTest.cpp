// The steam-table packages with compounds other than water: a liquid
// without water is Raoult's and the vapour ideal, so a saturation flash
// lands where the compounds' vapour pressures put it, as the Peng-Robinson
// package (and the measured vapour pressure: sulfur dioxide boils near 333 K
// at 1.09 MPa) puts it too. Raoult's ln phi in the vapour as well made every
// K value 1: a dew point of pure sulfur dioxide at 1,090 kPa came back at
// 238.8 K, and the vapour-fraction flashes ended on vapour roots at their
// spinodal, with Cp 3,816 against a dH/dT of 480,972 kJ/(kmol K).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace steam_without_water {

using hosttest::kComposition;
using hosttest::kCp;
using hosttest::kEnthalpy;
using hosttest::kLnFugacity;
using hosttest::kOverall;
using hosttest::kPhaseType;
using hosttest::kPressure;
using hosttest::kTemperature;
using hosttest::Message;

constexpr long kPV = 1, kBubbleT = 2, kDewT = 3, kTV = 5, kBubbleP = 6, kDewP = 7;

struct SaturationRow {
    std::vector<const char*> compounds;
    std::vector<double> z;
    long kind;
    double T, P;  // the start; the specified one of the two is held
    double vapourFraction;
    // Of the solved T or P against the Peng-Robinson package's: Antoine's
    // vapour pressures against its own, and for a mixture its vapour's
    // departure from the ideal gas besides.
    double tolerance;
};

const SaturationRow kSaturationRows[] = {
    {{"Sulfur Dioxide"}, {1.0}, kDewT, 1021.5, 1090.04, 1.0, 0.01},
    {{"Sulfur Dioxide"}, {1.0}, kPV, 1021.5, 1090.04, 0.5, 0.01},
    {{"1-Propanol"}, {1.0}, kDewT, 331.861, 1563.13, 1.0, 0.01},
    {{"1-Propanol"}, {1.0}, kPV, 331.861, 1563.13, 0.5, 0.01},
    {{"n-Butane"}, {1.0}, kDewP, 347.916, 1409.36, 1.0, 0.01},
    {{"n-Butane"}, {1.0}, kTV, 347.916, 1409.36, 0.5, 0.01},
    // A mixture splits: its bubble and dew points part, each where the
    // vapour pressures put it.
    {{"Propane", "n-Butane"}, {0.4, 0.6}, kBubbleP, 300.0, 500.0, 0.0, 0.04},
    {{"Propane", "n-Butane"}, {0.4, 0.6}, kDewP, 300.0, 500.0, 1.0, 0.04},
    {{"Propane", "n-Butane"}, {0.4, 0.6}, kBubbleT, 300.0, 1000.0, 0.0, 0.01},
    {{"Propane", "n-Butane"}, {0.4, 0.6}, kPV, 300.0, 1000.0, 0.5, 0.01},
};

struct Phase {
    long type = -1;
    double T = 0.0, P = 0.0;
    std::vector<double> x;
};

class SaturationSession {
public:
    SaturationSession(const char* package, const SaturationRow& row) : row_(row)
    {
        hosttest::StartPackageWith(package, row.compounds, &pkg_);
        if (::testing::Test::HasFatalFailure()) return;
        feed_ = hosttest::Object(pkg_, "Feed");
        trial_ = hosttest::Object(pkg_, "Trial");
        phases_ = {hosttest::Object(pkg_, "Vapour"), hosttest::Object(pkg_, "Liquid1"), hosttest::Object(pkg_, "Liquid2")};
    }
    ~SaturationSession() { hosttest::Terminate(); }
    SaturationSession(const SaturationSession&) = delete;
    SaturationSession& operator=(const SaturationSession&) = delete;

    // The row's flash; the present phases, vapour first.
    long Flash(std::vector<Phase>& present)
    {
        if (hosttest::Define(pkg_, feed_, kOverall, row_.P, row_.T, row_.z) != 0) return -1;
        fractions_ = {row_.vapourFraction, 0.0, 0.0};
        const long init = 0, liquids = 2, solid = 0, others = 0;
        long code = -1;
        TovEquilibriumObjectFlash(&pkg_, &init, &row_.kind, &liquids, &solid, &others, &feed_, phases_.data(),
                                  fractions_.data(), &code);
        if (code != 0) return code;
        for (size_t k = 0; k < phases_.size(); ++k) {
            if (!(fractions_[k] > 0.0)) continue;
            Phase p;
            long c = -1;
            p.type = static_cast<long>(Scalar(phases_[k], kPhaseType, &c));
            p.T = Scalar(phases_[k], kTemperature, &c);
            p.P = Scalar(phases_[k], kPressure, &c);
            p.x = hosttest::Array(pkg_, phases_[k], kComposition, Count(), &c);
            present.push_back(p);
        }
        return 0;
    }

    // A read of the trial object defined at the phase's state and
    // composition as the given phase type; the code in *code.
    double TrialScalar(const Phase& p, long type, double T, long id, long* code)
    {
        *code = hosttest::Define(pkg_, trial_, type, p.P, T, p.x);
        return *code == 0 ? Scalar(trial_, id, code) : 0.0;
    }
    std::vector<double> TrialLnF(const Phase& p, long type, long* code)
    {
        *code = hosttest::Define(pkg_, trial_, type, p.P, p.T, p.x);
        return *code == 0 ? hosttest::Array(pkg_, trial_, kLnFugacity, Count(), code) : std::vector<double>();
    }

private:
    long Count() const { return static_cast<long>(row_.compounds.size()); }
    double Scalar(long obj, long id, long* code)
    {
        double v = -1.0;
        const long one = 1, unitSet = 0;
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg_, &obj, &one, &id, &v, &unitSet, code);
        return v;
    }

    const SaturationRow& row_;
    long pkg_ = -1, feed_ = -1, trial_ = -1;
    std::array<long, 3> phases_{-1, -1, -1};
    std::array<double, 3> fractions_{};
};

// The temperature or pressure the flash solved for.
double Solved(const SaturationRow& row, const Phase& p)
{
    return row.kind == kTV || row.kind == kBubbleP || row.kind == kDewP ? p.P : p.T;
}

TEST(SteamWithoutWater, SaturationFlashesMeetTheVapourPressures)
{
    for (const char* package : {"Steam95", "Steam97"})
        for (const SaturationRow& row : kSaturationRows) {
            SCOPED_TRACE(std::string(package) + " " + row.compounds[0] + (row.compounds.size() > 1 ? " mixture" : "") +
                         " kind " + std::to_string(row.kind) + " from " + std::to_string(row.T) + " K/" +
                         std::to_string(row.P) + " kPa");
            double reference = 0.0;
            {
                SaturationSession pr("Peng-Robinson", row);
                ASSERT_FALSE(::testing::Test::HasFatalFailure());
                std::vector<Phase> present;
                ASSERT_EQ(pr.Flash(present), 0) << Message();
                reference = Solved(row, present.front());
            }
            SaturationSession steam(package, row);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            std::vector<Phase> present;
            ASSERT_EQ(steam.Flash(present), 0) << Message();
            ASSERT_FALSE(present.empty());
            EXPECT_NEAR(Solved(row, present.front()), reference, row.tolerance * reference);
            for (const Phase& p : present) {
                SCOPED_TRACE("phase type " + std::to_string(p.type));
                // Cp is the slope of the phase's own H.
                const double dT = 1e-4 * p.T;
                long codes[4] = {-1, -1, -1, -1};
                const double cp = steam.TrialScalar(p, p.type, p.T, kCp, &codes[0]);
                const double down = steam.TrialScalar(p, p.type, p.T - dT, kEnthalpy, &codes[1]);
                const double up = steam.TrialScalar(p, p.type, p.T + dT, kEnthalpy, &codes[2]);
                ASSERT_EQ(codes[0], 0) << Message();
                ASSERT_EQ(codes[1], 0) << Message();
                ASSERT_EQ(codes[2], 0) << Message();
                EXPECT_NEAR(cp, (up - down) / (2.0 * dT), 0.01 * std::fabs(cp)) << "Cp = dH/dT";
            }
            // At the saturation point the incipient phase has the present
            // one's ln f: for a pure compound, its liquid and vapour agree.
            if (row.compounds.size() == 1) {
                long vapourCode = -1, liquidCode = -1;
                const std::vector<double> vapour = steam.TrialLnF(present.front(), 0, &vapourCode);
                const std::vector<double> liquid = steam.TrialLnF(present.front(), 1, &liquidCode);
                ASSERT_EQ(vapourCode, 0) << Message();
                ASSERT_EQ(liquidCode, 0) << Message();
                EXPECT_NEAR(vapour[0], liquid[0], 1e-6);
            }
            // A split holds each compound's ln f equal across its phases.
            if (present.size() == 2) {
                long codes[2] = {-1, -1};
                const std::vector<double> a = steam.TrialLnF(present[0], present[0].type, &codes[0]);
                const std::vector<double> b = steam.TrialLnF(present[1], present[1].type, &codes[1]);
                ASSERT_EQ(codes[0], 0) << Message();
                ASSERT_EQ(codes[1], 0) << Message();
                for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-4) << "compound " << i;
            }
        }
}

// Above a compound's critical temperature there is no saturation: the
// Antoine vapour pressure carried past Tc met 10 MPa at 447 K for sulfur
// dioxide (Tc 430.8 K), and the dew and bubble flashes of the pure compound
// answered there with code 0. They fail, as the Peng-Robinson package's do;
// water alone, by its tables, as well.
struct SupercriticalRow {
    const char* compound;
    long kind;
    double T, P;  // the start; the specified one of the two is held
    double vapourFraction;
};

const SupercriticalRow kSupercriticalRows[] = {
    {"Sulfur Dioxide", kDewT, 400.0, 10000.0, 1.0},   {"Sulfur Dioxide", kBubbleT, 400.0, 10000.0, 0.0},
    {"Sulfur Dioxide", kPV, 400.0, 10000.0, 0.5},     {"n-Butane", kDewT, 400.0, 6000.0, 1.0},
    {"n-Butane", kBubbleT, 400.0, 6000.0, 0.0},       {"1-Propanol", kDewT, 500.0, 9000.0, 1.0},
    // Water alone by its tables the same (Tc 647.1 K): 672.9 K at 30 MPa.
    {"Water", kBubbleT, 600.0, 30000.0, 0.0},
};

TEST(SteamWithoutWater, APureCompoundHasNoSaturationAboveItsCriticalPoint)
{
    for (const SupercriticalRow& r : kSupercriticalRows) {
        const SaturationRow row = {{r.compound}, {1.0}, r.kind, r.T, r.P, r.vapourFraction, 0.0};
        for (const char* package : {"Peng-Robinson", "Steam95", "Steam97"}) {
            SCOPED_TRACE(std::string(package) + " " + r.compound + " kind " + std::to_string(r.kind) + " at " +
                         std::to_string(r.P) + " kPa");
            SaturationSession session(package, row);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            std::vector<Phase> present;
            const long code = session.Flash(present);
            EXPECT_LT(code, 0) << (present.empty() ? 0.0 : present.front().T) << " K";
        }
    }
    // Past Tc the pure compound is one gas: the PT flash answers it,
    // dense or not, and a liquid of it holds it out (its ln f far above the
    // gas's) rather than meeting the gas anywhere.
    const SupercriticalRow gases[] = {{"Sulfur Dioxide", hosttest::kPT, 450.0, 10000.0, 0.0},
                                      {"n-Butane", hosttest::kPT, 901.5, 63260.0, 0.0},
                                      {"Propane", hosttest::kPT, 997.0, 3240.0, 0.0},
                                      {"Water", hosttest::kPT, 660.0, 30000.0, 0.0}};
    for (const SupercriticalRow& r : gases)
        for (const char* package : {"Steam95", "Steam97"}) {
            SCOPED_TRACE(std::string(package) + " " + r.compound);
            const SaturationRow row = {{r.compound}, {1.0}, r.kind, r.T, r.P, r.vapourFraction, 0.0};
            SaturationSession session(package, row);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            std::vector<Phase> present;
            ASSERT_EQ(session.Flash(present), 0) << Message();
            ASSERT_EQ(present.size(), 1u);
            EXPECT_EQ(present[0].type, 0);
            long vapourCode = -1, liquidCode = -1;
            const std::vector<double> vapour = session.TrialLnF(present[0], 0, &vapourCode);
            const std::vector<double> liquid = session.TrialLnF(present[0], 1, &liquidCode);
            ASSERT_EQ(vapourCode, 0) << Message();
            ASSERT_EQ(liquidCode, 0) << Message();
            EXPECT_NEAR(vapour[0], std::log(r.P), 1e-9);
            EXPECT_GT(liquid[0], vapour[0] + 20.0);
        }
}

// Without water the two phases of the model part: the vapour's ln phi is
// 0, the liquid's ln(Psat/P), so a mixture between its bubble and dew
// points splits at a given T and P with its vapour richer in the lighter
// compound.
TEST(SteamWithoutWater, PtFlashSplitsBetweenBubbleAndDewPoints)
{
    const SaturationRow row = {{"Propane", "n-Butane"}, {0.4, 0.6}, hosttest::kPT, 300.0, 500.0, 0.0, 0.0};
    for (const char* package : {"Steam95", "Steam97"}) {
        SCOPED_TRACE(package);
        SaturationSession steam(package, row);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        std::vector<Phase> present;
        ASSERT_EQ(steam.Flash(present), 0) << Message();
        ASSERT_EQ(present.size(), 2u);
        EXPECT_EQ(present[0].type, 0);
        EXPECT_GT(present[0].x[0], row.z[0]);
        EXPECT_LT(present[1].x[0], row.z[0]);
    }
}

}  // namespace steam_without_water
