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
