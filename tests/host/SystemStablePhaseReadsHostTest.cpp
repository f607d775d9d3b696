// Object reads at every phase type of the packages whose roots are not a
// cubic's: the steam tables (water by IF97 or IAPWS-95) and the BWR
// equations. The stable type (5) reads the phase of lower Gibbs energy, the
// same values as that phase's own type; where the model holds both a vapour
// and a liquid, a type of neither phase (2, 3, 4, 6, 99) has no root and
// fails with a message, as in the cubic packages; where it holds one phase
// every type reads it; and a vapour asked where none exists fails too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// Z, volume, mass density, enthalpy, Cp.
const std::vector<long> kIds = {1, 2, 3, 8, 10};
const long kNeitherTypes[] = {2, 3, 4, 6, 99};
constexpr long kStablePhaseLnPhi = 4;
constexpr long kVapour = 0, kLiquid = 1, kStable = 5;

struct StateCase {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    long stable;        // the type whose root the stable read is
    bool onePhase;      // one root, which every type reads
    bool vapourExists;  // whether type 0 has a root
};

const StateCase kStablePhaseCases[] = {
    // Propane's own bubble pressure at 300 K is 980.3 kPa (BWRS).
    {"BWRS", {"Propane"}, {1.0}, 300.0, 900.0, kVapour, false, true},
    {"BWRS", {"Propane"}, {1.0}, 300.0, 1100.0, kLiquid, false, true},
    {"BWRS", {"Propane"}, {1.0}, 400.0, 1100.0, kVapour, true, true},
    {"BWR", {"Propane"}, {1.0}, 300.0, 900.0, kVapour, false, true},
    {"BWR", {"Methane", "Ethane"}, {0.8, 0.2}, 200.0, 3000.0, kLiquid, false, true},
    // Compressed liquid water: no vapour at 300 K short of the 5 % moisture line.
    {"Steam97", {"Water"}, {1.0}, 300.0, 5000.0, kLiquid, false, false},
    {"Steam95", {"Water"}, {1.0}, 300.0, 5000.0, kLiquid, false, false},
    {"Steam97", {"Water"}, {1.0}, 400.0, 100.0, kVapour, false, true},
    {"Steam97", {"Water"}, {1.0}, 700.0, 100.0, kVapour, true, true},
    {"Steam95", {"Water"}, {1.0}, 700.0, 100.0, kVapour, true, true},
    {"Steam97", {"Water"}, {1.0}, 600.0, 30000.0, kLiquid, true, false},
    // Water's partial pressure 4500 kPa: the vapour has no water root.
    {"Steam97", {"Water", "Methane", "Carbon Dioxide"}, {0.9, 0.05, 0.05}, 300.0, 5000.0, kLiquid, false, false},
    {"Steam95", {"Water", "Methane", "Carbon Dioxide"}, {0.9, 0.05, 0.05}, 300.0, 5000.0, kLiquid, false, false},
};

class StablePhaseReads : public ::testing::TestWithParam<StateCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage(GetParam().package, &pkg));
        long code = -1;
        for (const char* name : GetParam().compounds) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        obj = hosttest::Object(pkg, "Probe");
    }
    void TearDown() override { hosttest::Terminate(); }

    std::vector<double> Read(long type, long* code, std::string* message)
    {
        const StateCase& c = GetParam();
        EXPECT_EQ(hosttest::Define(pkg, obj, type, c.P, c.T, c.z), 0) << Message();
        std::vector<double> values(kIds.size(), 0.0);
        const long n = static_cast<long>(kIds.size());
        TovGetMultipleObjectDoubleValues(&pkg, &obj, &n, kIds.data(), values.data(), code);
        *message = Message();
        return values;
    }

    // ln phi of a one-compound object of the type; a read that fails gives {}.
    std::vector<double> LnPhi(long type)
    {
        const StateCase& c = GetParam();
        EXPECT_EQ(hosttest::Define(pkg, obj, type, c.P, c.T, c.z), 0) << Message();
        long code = 0;
        const std::vector<double> v = hosttest::Array(pkg, obj, kStablePhaseLnPhi, 1, &code);
        return code < 0 ? std::vector<double>{} : v;
    }

    void ExpectSame(const std::vector<double>& a, const std::vector<double>& b, const std::string& what)
    {
        for (size_t k = 0; k < kIds.size(); ++k)
            EXPECT_NEAR(a[k], b[k], 1e-9 * std::fabs(b[k]) + 1e-12) << what << ", id " << kIds[k];
    }

    // A pure compound's ln phi of the type: its root's, or none.
    void ExpectLnPhiOf(long type, long root, bool hasRoot)
    {
        if (GetParam().compounds.size() != 1) return;
        const std::vector<double> v = LnPhi(type);
        if (!hasRoot) {
            // A failed read, or at least no number (the marker) in the array.
            EXPECT_TRUE(v.empty() || v[0] == -12321.0) << "type " << type << " ln phi " << v[0];
            return;
        }
        const std::vector<double> expected = LnPhi(root);
        ASSERT_EQ(v.size(), 1u) << "type " << type << ": " << Message();
        EXPECT_NEAR(v[0], expected[0], 1e-9) << "type " << type << " ln phi";
    }

    void ExpectNoRoot(long type)
    {
        long code = 0;
        std::string message;
        const std::vector<double> v = Read(type, &code, &message);
        EXPECT_LT(code, 0) << "type " << type << " read " << v[0];
        EXPECT_NE(message.find("phase type " + std::to_string(type)), std::string::npos) << message;
        for (size_t k = 0; k < kIds.size(); ++k) EXPECT_EQ(v[k], -12321.0) << "type " << type << ", id " << kIds[k];
    }

    long pkg = -1;
    long obj = -1;
};

TEST_P(StablePhaseReads, EachPhaseTypeReadsItsRootOrFails)
{
    const StateCase& c = GetParam();
    long code = -1;
    std::string message;
    const std::vector<double> liquid = Read(kLiquid, &code, &message);
    ASSERT_EQ(code, 0) << message;
    std::vector<double> vapour;
    if (c.vapourExists) {
        vapour = Read(kVapour, &code, &message);
        ASSERT_EQ(code, 0) << message;
    } else {
        ExpectNoRoot(kVapour);
    }
    const std::vector<double> stable = Read(kStable, &code, &message);
    ASSERT_EQ(code, 0) << message;
    for (double v : stable) EXPECT_TRUE(std::isfinite(v) && v != -12321.0) << v;
    EXPECT_GT(stable[2], 0.0);  // a density
    // In a mixture each compound takes its own stable root, which need not be the liquid's.
    const std::vector<double>& root = c.stable == kLiquid ? liquid : vapour;
    if (c.compounds.size() == 1) ExpectSame(stable, root, "stable read");
    ExpectLnPhiOf(kStable, c.stable, true);
    for (long type : kNeitherTypes) {
        ExpectLnPhiOf(type, c.stable, c.onePhase);
        if (!c.onePhase) {
            ExpectNoRoot(type);
            continue;
        }
        const std::vector<double> v = Read(type, &code, &message);
        EXPECT_EQ(code, 0) << message;
        ExpectSame(v, root, "type " + std::to_string(type));
    }
}

INSTANTIATE_TEST_SUITE_P(NonCubic, StablePhaseReads, ::testing::ValuesIn(kStablePhaseCases),
                         [](const ::testing::TestParamInfo<StateCase>& info) {
                             return std::string(info.param.package) + "_" + std::to_string(info.index);
                         });

}  // namespace
