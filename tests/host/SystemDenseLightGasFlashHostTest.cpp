// Light gases far above their critical points in a package whose vapour
// reads the mechanical-critical-point ln phi where the fluid is denser than
// the mechanical critical volume. Hydrogen pairs make the mixture a(T)
// negative in the cold, so the mixture has no mechanical critical point: the
// dense fluid must still get a vapour ln phi, never the undefined marker, and
// a PT flash answers one usable phase at every pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Array;
using hosttest::Define;
using hosttest::Message;
using hosttest::Object;

using hosttest::kComposition;
using hosttest::kLnFugacityCoefficient;
using hosttest::kOverall;
using hosttest::kPressure;
using hosttest::kPT;
using hosttest::kTemperature;

const std::vector<const char*> kGases{"Hydrogen", "Carbon Monoxide", "Methane", "Ethane"};
const std::vector<double> kDenseLightGasFeed{0.396833, 0.287499, 0.141085, 0.174583};

struct State {
    double T;  // K
    double P;  // kPa
};

void PrintTo(const State& s, std::ostream* os) { *os << s.T << " K " << s.P << " kPa"; }

class DenseLightGases : public ::testing::TestWithParam<State> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith("Amine2", kGases, &pkg));
        feed = Object(pkg, "F");
        for (int k = 0; k < 3; ++k) phases[k] = Object(pkg, k == 0 ? "V" : k == 1 ? "L1" : "L2");
    }
    void TearDown() override { hosttest::Terminate(); }

    long Flash(long kind, double P, double T, double* fractions)
    {
        EXPECT_EQ(Define(pkg, feed, kOverall, P, T, kDenseLightGasFeed), 0) << Message();
        long code = -99;
        const long init = 0, liquids = 2, solids = 0, other = 0;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &solids, &other, &feed, phases, fractions, &code);
        return code;
    }

    long pkg = -1, feed = -1;
    long phases[3] = {-1, -1, -1};
};

// 43.1 to 44.1 MPa at 425.8 K and about 92.8 MPa at 348.6 K are where the
// fluid is just denser than its mechanical critical volume.
TEST_P(DenseLightGases, PtFlashGivesOneUsablePhase)
{
    const State s = GetParam();
    double fractions[3] = {0.0, 0.0, 0.0};
    ASSERT_EQ(Flash(kPT, s.P, s.T, fractions), 0) << Message();
    const long n = static_cast<long>(kDenseLightGasFeed.size());
    double total = 0.0;
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(std::isfinite(fractions[k]) && fractions[k] >= 0.0 && fractions[k] <= 1.0) << fractions[k];
        total += fractions[k];
        if (fractions[k] <= 0.0) continue;
        long code = -1;
        double value = 0.0;
        const long one = 1, pId = kPressure, tId = kTemperature;
        TovGetMultipleObjectDoubleValues(&pkg, &phases[k], &one, &pId, &value, &code);
        EXPECT_EQ(code, 0) << Message();
        EXPECT_DOUBLE_EQ(value, s.P);
        TovGetMultipleObjectDoubleValues(&pkg, &phases[k], &one, &tId, &value, &code);
        EXPECT_EQ(code, 0) << Message();
        EXPECT_DOUBLE_EQ(value, s.T);
        const std::vector<double> x = Array(pkg, phases[k], kComposition, n, &code);
        EXPECT_EQ(code, 0) << Message();
        const std::vector<double> lnPhi = Array(pkg, phases[k], kLnFugacityCoefficient, n, &code);
        EXPECT_EQ(code, 0) << Message();
        for (size_t i = 0; i < kDenseLightGasFeed.size(); ++i) {
            EXPECT_TRUE(x[i] > 0.0 && x[i] < 1.0) << "phase " << k << " compound " << i << ": " << x[i];
            // Light gases at 2 to 9 times their critical pressures and far
            // above their critical temperatures: ln phi of order one.
            EXPECT_TRUE(std::isfinite(lnPhi[i]) && std::fabs(lnPhi[i]) < 10.0)
                << "phase " << k << " compound " << i << ": " << lnPhi[i];
        }
    }
    EXPECT_NEAR(total, 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(AcrossTheMechanicalCriticalVolume, DenseLightGases,
                         ::testing::Values(State{425.802, 40000.0}, State{425.802, 42000.0},
                                           State{425.802, 43100.0}, State{425.802, 43500.0},
                                           State{425.802, 44000.0}, State{425.802, 44100.0},
                                           State{425.802, 45000.0}, State{425.802, 50000.0},
                                           State{348.641, 90000.0}, State{348.641, 92800.0},
                                           State{348.641, 95000.0}));

// A fluid that is one phase at every pressure has no bubble or dew point nor
// a pressure of half vapour: the search finds no bracket and says so, rather
// than calling a failed PT flash's feed a trivial two-phase solution.
TEST_F(DenseLightGases, PressureSearchesOfAOnePhaseFluidFindNoBracket)
{
    for (const long kind : {5L, 6L, 7L}) {
        double fractions[3] = {0.5, 0.0, 0.0};
        EXPECT_EQ(Flash(kind, 101.325, 425.802, fractions), -5) << "kind " << kind << ": " << Message();
    }
}

}  // namespace
