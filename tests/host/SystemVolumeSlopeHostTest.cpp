// A phase's dP/dV (id 24) and, where the model gives it as dV/dT, its id 29
// read against the slope of its own volume (id 2) between two nearby
// pressures and temperatures of an object defined at one phase type.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

struct SlopeCase {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    long phaseType;
    double T, P;
    bool dVdT;  // id 29 is dV/dT at constant P (the gas-water models' own quantity)
};

void PrintTo(const SlopeCase& c, std::ostream* os)
{
    *os << c.package << " " << c.compounds.size() << " compounds, phase type " << c.phaseType << ", " << c.T
        << " K/" << c.P << " kPa";
}

class VolumeSlopeHost : public ::testing::TestWithParam<SlopeCase> {
protected:
    void TearDown() override { hosttest::Terminate(); }

    // The volume at (T, P); -1 when the define or the read is refused.
    double VolumeAt(double T, double P)
    {
        if (hosttest::Define(pkg_, obj_, GetParam().phaseType, P, T, GetParam().z) != 0) return -1.0;
        return Read(2);
    }
    double Read(long id)
    {
        double value = 0.0;
        long code = -1;
        const long one = 1;
        TovGetMultipleObjectDoubleValues(&pkg_, &obj_, &one, &id, &value, &code);
        EXPECT_EQ(code, 0) << "id " << id << ": " << Message();
        return value;
    }

    long pkg_ = -1, obj_ = -1;
};

// The step is 1e-6 of the state: the models' roots converge far closer than
// that (rounding leaves some 1e-9 of the slope), and in none of these states
// does the phase leave its root within it.
constexpr double kSlopeStep = 1e-6;
constexpr double kSlopeTolerance = 1e-5;

TEST_P(VolumeSlopeHost, DerivativeReadsAreTheSlopesOfTheVolume)
{
    const SlopeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(c.package, c.compounds, &pkg_));
    obj_ = hosttest::Object(pkg_, "Phase");
    ASSERT_EQ(hosttest::Define(pkg_, obj_, c.phaseType, c.P, c.T, c.z), 0) << Message();
    const double dPdV = Read(24), id29 = Read(29);
    const double dP = kSlopeStep * c.P, dT = kSlopeStep * c.T;
    const double Vlow = VolumeAt(c.T, c.P - dP), Vhigh = VolumeAt(c.T, c.P + dP);
    ASSERT_GT(Vlow, 0.0);
    ASSERT_GT(Vhigh, 0.0);
    if (Vhigh == Vlow) {
        // A volume that does not move with pressure: an infinitely stiff
        // phase, whose dP/dV is the largest negative number it reads.
        EXPECT_LE(dPdV, -1e30);
    } else {
        const double slope = 2.0 * dP / (Vhigh - Vlow);
        EXPECT_NEAR(dPdV / slope, 1.0, kSlopeTolerance) << "dP/dV " << dPdV << " against the slope " << slope;
    }
    if (!c.dVdT) return;
    const double slopeT = (VolumeAt(c.T + dT, c.P) - VolumeAt(c.T - dT, c.P)) / (2.0 * dT);
    EXPECT_NEAR(id29 / slopeT, 1.0, kSlopeTolerance) << "dV/dT " << id29 << " against the slope " << slopeT;
}

const SlopeCase kSlopeCases[] = {
    // Second-generation gas-water gases, where Z departs from 1 by up to 15 %.
    {"GasWaterMK2", {"Methane"}, {1.0}, 0, 400.0, 500.0, true},
    {"GasWaterMK2", {"Methane"}, {1.0}, 0, 300.0, 10000.0, true},
    {"GasWaterMK2", {"Methane", "Ethane", "Carbon Dioxide", "Water"}, {0.8, 0.1, 0.08, 0.02}, 0, 320.0, 6000.0, true},
    // An inert solid's volume is fixed by its density.
    {"SimpleSolid", {"Potassium Carbonate"}, {1.0}, 1, 400.0, 500.0, false},
    {"SimpleSolid", {"Potassium Carbonate"}, {1.0}, 0, 1026.0, 1.37, false},
};

INSTANTIATE_TEST_SUITE_P(Packages, VolumeSlopeHost, ::testing::ValuesIn(kSlopeCases),
                         [](const ::testing::TestParamInfo<SlopeCase>& info) {
                             std::string name = std::string(info.param.package) + "_" +
                                                std::to_string(info.index);
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace

namespace {

// Far from the reference fluid's acentric factor the Lee-Kesler blend of
// the two fluids' liquid volumes can rise with pressure (pure
// diethanolamine, omega 2.4 times the reference's, read dP/dV +4.2e7
// kPa kmol/m3 at 356 K): a mechanically unstable state, which is no phase.
// Such a liquid answers no Z or volume; a liquid the blend holds keeps its
// values, with dP/dV the slope of its volume.
struct BlendLiquidRow {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    bool held;  // the blend's volume falls with pressure there
};

void PrintTo(const BlendLiquidRow& c, std::ostream* os)
{
    *os << c.package << " " << c.compounds[0] << (c.compounds.size() > 1 ? " ..." : "") << " " << c.T << " K/" << c.P
        << " kPa";
}

const BlendLiquidRow kBlendLiquidRows[] = {
    {"LKP", {"Diethanolamine"}, {1.0}, 356.0, 1460.0, false},
    {"LKP", {"Diethanolamine"}, {1.0}, 439.0, 1460.0, false},
    {"LK", {"n-Octadecane"}, {1.0}, 450.0, 100.0, false},
    {"LK", {"n-Nonadecane"}, {1.0}, 405.0, 1000.0, false},
    {"LK", {"Carbon Dioxide", "n-Octadecane", "n-Nonadecane"}, {0.01, 0.01, 0.98}, 404.9, 1000.0, false},
    // Liquids the blend holds: colder, or compressed further.
    {"LKP", {"Diethanolamine"}, {1.0}, 300.0, 1460.0, true},
    {"LKP", {"Diethanolamine"}, {1.0}, 439.144, 85964.4, true},
    {"LK", {"n-Nonadecane"}, {1.0}, 405.0, 3000.0, true},
    {"LK", {"Carbon Dioxide", "n-Nonadecane", "n-Octadecane"}, {0.27765, 0.20797, 0.51438}, 404.887, 1000.0, true},
    {"LK", {"n-Decane"}, {1.0}, 300.0, 100.0, true},
};

class BlendLiquidHost : public ::testing::TestWithParam<BlendLiquidRow> {
protected:
    void TearDown() override { hosttest::Terminate(); }

    // The read's value, its code in *code.
    double ReadAt(long id, long* code)
    {
        double value = 0.0;
        const long one = 1;
        TovGetMultipleObjectDoubleValues(&pkg_, &obj_, &one, &id, &value, code);
        return value;
    }

    long pkg_ = -1, obj_ = -1;
};

TEST_P(BlendLiquidHost, ALiquidWhoseVolumeRisesWithPressureIsNoPhase)
{
    const BlendLiquidRow& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(c.package, c.compounds, &pkg_));
    obj_ = hosttest::Object(pkg_, "Liquid");
    ASSERT_EQ(hosttest::Define(pkg_, obj_, 1, c.P, c.T, c.z), 0) << Message();
    long zCode = -1, vCode = -1, slopeCode = -1;
    const double Z = ReadAt(1, &zCode), V = ReadAt(2, &vCode), dPdV = ReadAt(24, &slopeCode);
    EXPECT_EQ(zCode, vCode) << "Z and V of one root";
    if (zCode < 0) {
        EXPECT_FALSE(c.held) << "a liquid the blend holds was refused: " << Message();
        EXPECT_LT(slopeCode, 0) << "dP/dV of no phase read " << dPdV;
        return;
    }
    ASSERT_EQ(zCode, 0) << Message();
    ASSERT_EQ(slopeCode, 0) << Message();
    EXPECT_GT(Z, 0.0);
    EXPECT_LT(dPdV, 0.0) << "a liquid of V " << V << " whose volume rises with pressure";
    const double dP = kSlopeStep * c.P;
    long low = -1, high = -1;
    ASSERT_EQ(hosttest::Define(pkg_, obj_, 1, c.P - dP, c.T, c.z), 0) << Message();
    const double Vlow = ReadAt(2, &low);
    ASSERT_EQ(hosttest::Define(pkg_, obj_, 1, c.P + dP, c.T, c.z), 0) << Message();
    const double Vhigh = ReadAt(2, &high);
    ASSERT_EQ(low, 0);
    ASSERT_EQ(high, 0);
    EXPECT_NEAR(dPdV / (2.0 * dP / (Vhigh - Vlow)), 1.0, kSlopeTolerance);
}

INSTANTIATE_TEST_SUITE_P(LeeKesler, BlendLiquidHost, ::testing::ValuesIn(kBlendLiquidRows),
                         [](const ::testing::TestParamInfo<BlendLiquidRow>& info) {
                             return std::string(info.param.package) + "_" + std::to_string(info.index);
                         });

// A PT flash where the blend has no liquid refuses, or answers phases whose
// volumes fall with pressure.
TEST(BlendLiquidFlash, NoPhaseOfAFlashHasAVolumeRisingWithPressure)
{
    for (const BlendLiquidRow& row : kBlendLiquidRows) {
        if (row.held) continue;
        SCOPED_TRACE(::testing::PrintToString(row));
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row.package, row.compounds, &pkg));
        const long feed = hosttest::Object(pkg, "Feed");
        long phases[3] = {hosttest::Object(pkg, "V"), hosttest::Object(pkg, "L1"), hosttest::Object(pkg, "L2")};
        ASSERT_EQ(hosttest::Define(pkg, feed, 6, row.P, row.T, row.z), 0) << Message();
        double fractions[3] = {};
        const long init = 0, kind = 0, liquids = 2, solid = 0, others = 0;
        long code = -1;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &solid, &others, &feed, phases, fractions, &code);
        if (code < 0) {
            EXPECT_FALSE(Message().empty());
        } else {
            for (int k = 0; k < 3; ++k) {
                if (!(fractions[k] > 0.0)) continue;
                double dPdV = 0.0;
                long readCode = -1;
                const long one = 1, id = 24;
                TovGetMultipleObjectDoubleValues(&pkg, &phases[k], &one, &id, &dPdV, &readCode);
                ASSERT_EQ(readCode, 0) << "phase " << k << ": " << Message();
                EXPECT_LT(dPdV, 0.0) << "phase " << k;
            }
        }
        hosttest::Terminate();
    }
}

}  // namespace
