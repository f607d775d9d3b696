// Object reads at every phase type of the cubic families, through the C
// interface. A cubic has a root for the vapour (0) and the liquid (1) only:
// where three roots exist, another phase type (solid 4, overall 6, not set
// 99) leaves it without a compressibility, and every value that would be
// computed from one must come back as the -12321 marker with a failure code,
// never as a number with code 0.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

constexpr double kRootlessMarker = -12321.0;
constexpr long kZFactorRead = 1;
// Volume, mass density, enthalpy, entropy, Cp, Cv, viscosity, speed of
// sound, isothermal compressibility, dP/dV: all follow from the root.
const std::vector<long> kRootValueIds = {2, 3, 8, 9, 10, 11, 19, 22, 23, 24};

// Methane/ethane 0.8/0.2 at 200 K and 3000 kPa: three roots in every family.
constexpr double kRootlessT = 200.0;
constexpr double kRootlessP = 3000.0;

class HostPhaseTypeValues : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage(GetParam(), &pkg));
        long code = -1;
        for (const char* name : {"Methane", "Ethane"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        obj = hosttest::Object(pkg, "Gas");
    }
    void TearDown() override { hosttest::Terminate(); }

    std::vector<double> Read(long type, const std::vector<long>& ids, long* code, std::string* message)
    {
        EXPECT_EQ(hosttest::Define(pkg, obj, type, kRootlessP, kRootlessT, {0.8, 0.2}), 0) << Message();
        std::vector<double> values(ids.size(), 0.0);
        const long n = static_cast<long>(ids.size());
        TovGetMultipleObjectDoubleValues(&pkg, &obj, &n, ids.data(), values.data(), code);
        *message = Message();
        return values;
    }

    long pkg = -1;
    long obj = -1;
};

TEST_P(HostPhaseTypeValues, ARootlessPhaseTypeGivesTheMarkerAndAFailureForEveryValueOfTheRoot)
{
    std::vector<long> ids = {kZFactorRead};
    ids.insert(ids.end(), kRootValueIds.begin(), kRootValueIds.end());
    double zVapour = 0.0, zLiquid = 0.0;
    for (long type : {0L, 1L, 4L, 6L, 99L}) {
        SCOPED_TRACE("phase type " + std::to_string(type));
        long code = 12345;
        std::string message;
        const std::vector<double> v = Read(type, ids, &code, &message);
        if (type == 0 || type == 1) {
            EXPECT_EQ(code, 0) << message;
            for (size_t k = 0; k < ids.size(); ++k) {
                EXPECT_TRUE(std::isfinite(v[k]) && v[k] != kRootlessMarker && v[k] != -32767.0)
                    << "id " << ids[k] << ": " << v[k];
            }
            (type == 0 ? zVapour : zLiquid) = v[0];
            continue;
        }
        // Either the family has a root for this type, and then every value
        // is a number, or it has none, and then none of them is one.
        if (v[0] != kRootlessMarker) {
            EXPECT_EQ(code, 0) << message;
            for (size_t k = 1; k < ids.size(); ++k) EXPECT_TRUE(std::isfinite(v[k])) << "id " << ids[k];
            continue;
        }
        EXPECT_LT(code, 0);
        EXPECT_NE(message.find("phase type " + std::to_string(type)), std::string::npos) << message;
        for (size_t k = 1; k < ids.size(); ++k) EXPECT_EQ(v[k], kRootlessMarker) << "id " << ids[k];
    }
    // The state has three roots: the vapour one above the liquid one.
    EXPECT_GT(zVapour, zLiquid);
    EXPECT_GT(zLiquid, 0.0);
}

TEST_P(HostPhaseTypeValues, AnOverallObjectFailsOnEveryReadNotOnlyTheFirst)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        long code = 0;
        std::string message;
        const std::vector<double> v = Read(6, {kZFactorRead}, &code, &message);
        EXPECT_EQ(v[0], kRootlessMarker);
        EXPECT_LT(code, 0) << message;
    }
    // A derivative of a value without one is no slope either: a failure
    // that leaves the caller's value alone.
    double slope = 777.0;
    long code = 0;
    TovGetObjectDoubleValuedT(&pkg, &obj, "Enthalpy", &slope, &code);
    EXPECT_LT(code, 0);
    EXPECT_EQ(slope, 777.0);
}

// A pressure-enthalpy flash flashes to the feed's enthalpy: an overall feed
// whose enthalpy read had no value gives it none to aim at.
TEST(HostPhaseTypeFlash, APressureEnthalpyFlashNeedsAnEnthalpyOfTheFeed)
{
    long pkg = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Peng-Robinson", &pkg));
    long code = -1;
    for (const char* name : {"Methane", "Ethane"}) TovAddCompound(&pkg, name, &code);
    const long feed = hosttest::Object(pkg, "Feed"), vapour = hosttest::Object(pkg, "V"),
               liquid = hosttest::Object(pkg, "L");
    ASSERT_EQ(hosttest::Define(pkg, feed, 6, kRootlessP, kRootlessT, {0.8, 0.2}), 0) << Message();
    const long one = 1;
    long id = 8;
    double h = 0.0;
    TovGetMultipleObjectDoubleValues(&pkg, &feed, &one, &id, &h, &code);
    ASSERT_LT(code, 0);

    auto flash = [&](double* fractions) {
        const long init = 0, kind = 4, liquids = 1, solid = 0, others = 0, nProps = 0, unitSet = 0;
        long phases[2] = {vapour, liquid};
        long result = 0;
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liquids, &solid, &others, &feed, phases, fractions,
                                           &nProps, nullptr, nullptr, &unitSet, &result);
        return result;
    };
    double fractions[2] = {-7.0, -7.0};
    EXPECT_LT(flash(fractions), 0);
    EXPECT_NE(Message().find("no enthalpy"), std::string::npos) << Message();
    EXPECT_EQ(fractions[0], -7.0);  // nothing written
    // A twice-read marker is no value either, and the flash still has none.
    TovGetMultipleObjectDoubleValues(&pkg, &feed, &one, &id, &h, &code);
    EXPECT_LT(code, 0);
    EXPECT_LT(flash(fractions), 0);

    // With the enthalpy of the two-phase mixture given, the flash runs.
    ASSERT_EQ(hosttest::Define(pkg, feed, 1, kRootlessP, kRootlessT, {0.8, 0.2}), 0) << Message();
    TovGetMultipleObjectDoubleValues(&pkg, &feed, &one, &id, &h, &code);
    ASSERT_EQ(code, 0) << Message();
    ASSERT_EQ(hosttest::Define(pkg, feed, 6, kRootlessP, kRootlessT, {0.8, 0.2}), 0) << Message();
    TovLetMultipleObjectDoubleValues(&pkg, &feed, &one, &id, &h, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_GE(flash(fractions), 0) << Message();
    EXPECT_NEAR(fractions[0] + fractions[1], 1.0, 1e-9);
    hosttest::Terminate();
}

// One family each of the Peng-Robinson classes (plain, translated, Huron-Vidal,
// water, physical solvent, transport by corresponding states) and of the
// Redlich-Kwong family (SRK, RK, ZSRK, Kabadi-Danner).
INSTANTIATE_TEST_SUITE_P(CubicFamilies, HostPhaseTypeValues,
                         ::testing::Values("Peng-Robinson", "Advanced_Peng-Robinson", "Ge_Peng-Robinson", "APRNGL",
                                           "PhysicalSolvent", "TRAPP", "NGLPR", "SRK", "RK", "ZSRK",
                                           "KabadiDannerTwu"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
