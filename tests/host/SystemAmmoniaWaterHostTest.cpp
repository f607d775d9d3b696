// The ammonia-water package on pure ammonia: its volume and density are the
// ones of its ammonia reference equation, formed with that equation's own
// gas constant, and a thermal conductivity its transport class cannot give
// fails the read instead of reading as 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace ammoniawaterhost {

using hosttest::Message;

constexpr long kMolecularWeight = 0, kZ = 1, kVolume = 2, kMassDensity = 3;
constexpr long kViscosity = 19, kConductivity = 20;
// The gas constant of the ammonia reference equation, kJ/(kmol K); the
// package's other models use 8.31439.
constexpr double kAmmoniaR = 8.314471;

class KalinaAmmonia : public ::testing::Test {
protected:
    void SetUp() override
    {
        hosttest::Terminate();
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
        TovAddPkgFromName("Kalina", &pkg, &code);
        ASSERT_EQ(code, 0) << Message();
        for (const char* name : {"Ammonia", "Water"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        TovRegisterObject(&pkg, "NH3", &obj, &code);
        ASSERT_EQ(code, 0) << Message();
    }
    void TearDown() override { hosttest::Terminate(); }

    struct Reading {
        std::vector<double> values;
        long code = -1;
        std::string message;
    };

    // Pure ammonia of the phase type at (T, P): the values of ids, internal units.
    Reading Read(long phaseType, double T, double P, const std::vector<long>& ids)
    {
        const std::vector<double> z{1.0, 0.0};
        const long unitSet = 0;
        long code = -1;
        TovDefineObject(&pkg, &obj, &phaseType, &P, &T, z.data(), &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        Reading r;
        r.values.assign(ids.size(), hosttest::kSentinel);
        const long n = static_cast<long>(ids.size());
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), r.values.data(), &unitSet, &r.code);
        r.message = Message();
        return r;
    }

    long pkg = -1, obj = -1;
};

struct State {
    const char* name;
    long phaseType;  // 1 liquid-like root, 0 vapour-like
    double T, P;     // K, kPa
};
// Liquid, gas and supercritical (Tc 405.4 K, Pc 11333 kPa) states.
constexpr State kStates[] = {
    {"cold liquid", 1, 243.3, 227.3},     {"liquid", 1, 300.0, 2000.0},     {"gas", 0, 300.0, 100.0},
    {"warm gas", 0, 400.0, 1000.0},       {"dense supercritical", 1, 450.0, 20000.0},
    {"supercritical", 0, 420.0, 15000.0}, {"light supercritical", 0, 600.0, 12000.0},
};

// V = Z R T/P with the R of the equation Z came from, and the mass density
// is M/V: the reference equation's density to rounding.
TEST_F(KalinaAmmonia, VolumeAndDensityAreTheReferenceEquations)
{
    for (const State& s : kStates) {
        const Reading r = Read(s.phaseType, s.T, s.P, {kMolecularWeight, kZ, kVolume, kMassDensity});
        ASSERT_EQ(r.code, 0) << s.name << ": " << r.message;
        const double M = r.values[0], Z = r.values[1], V = r.values[2], rho = r.values[3];
        EXPECT_NEAR(V * s.P / (Z * s.T) / kAmmoniaR, 1.0, 1e-12) << s.name;
        EXPECT_NEAR(rho * V / M, 1.0, 1e-12) << s.name;
        // The root asked for: below Tc a liquid density well above the gas's.
        if (s.phaseType == 1 && s.T < 405.4) {
            EXPECT_GT(rho, 400.0) << s.name;
        } else if (s.P <= 1000.0) {
            EXPECT_LT(rho, 10.0) << s.name;
        }
    }
}

// The liquid conductivity correlation has no value at or above a
// compound's critical temperature; the read then fails with a message and
// the marker, and subcritical states and the gas still read.
TEST_F(KalinaAmmonia, AConductivityTheTransportClassCannotGiveFailsTheRead)
{
    for (const State& s : kStates) {
        const Reading r = Read(s.phaseType, s.T, s.P, {kViscosity, kConductivity});
        const bool beyondLiquidCorrelation = s.phaseType == 1 && s.T >= 405.4;
        if (beyondLiquidCorrelation) {
            EXPECT_EQ(r.code, TOV_E_FAIL) << s.name;
            EXPECT_EQ(r.values[1], hosttest::kMissing) << s.name;
            EXPECT_NE(r.message.find("Property 20 could not be computed"), std::string::npos) << r.message;
        } else {
            EXPECT_EQ(r.code, 0) << s.name << ": " << r.message;
            EXPECT_GT(r.values[1], 0.0) << s.name;
        }
        EXPECT_GT(r.values[0], 0.0) << s.name;  // the viscosity always reads
    }
}

}  // namespace ammoniawaterhost
