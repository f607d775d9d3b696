// The two gas-water packages as a host drives them: a wet sour gas flashed
// into gas and water, and the vapour's thermal results, which in the second
// generation come from the Z equation, held to Cp = dH/dT and dH = T dS.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

const char* const kGasWaterCompounds[] = {"Methane", "Ethane", "Carbon Dioxide", "Hydrogen Sulfide", "Nitrogen", "Water"};
constexpr size_t kWater = 5;

class GasWaterHost : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        hosttest::Terminate();
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
        TovAddPkgFromName(GetParam(), &pkg_, &code);
        ASSERT_EQ(code, 0) << GetParam() << ": " << Message();
        for (const char* c : kGasWaterCompounds) {
            TovAddCompound(&pkg_, c, &code);
            ASSERT_EQ(code, 0) << c << ": " << Message();
        }
    }
    void TearDown() override { hosttest::Terminate(); }

    // The read's code goes to readCode when it is given; otherwise the read
    // must succeed.
    std::vector<double> Scalars(long phase, double T, double P, const std::vector<double>& z,
                                long* readCode = nullptr)
    {
        long code = 0;
        const long unitSet = 0, n = 3;
        TovDefineObject(&pkg_, &obj_, &phase, &P, &T, z.data(), &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        const long ids[] = {hosttest::kEnthalpy, hosttest::kEntropy, hosttest::kCp};
        std::vector<double> v(3, -12321.0);
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg_, &obj_, &n, ids, v.data(), &unitSet, &code);
        if (readCode != nullptr)
            *readCode = code;
        else
            EXPECT_GE(code, 0) << Message();
        return v;
    }

    long pkg_ = -1, obj_ = -1;
};

TEST_P(GasWaterHost, WetGasSplitsIntoGasAndWaterOfEqualWaterFugacity)
{
    const std::vector<double> feed{0.75, 0.05, 0.03, 0.02, 0.03, 0.12};
    const double T = 320.0, P = 5000.0;
    const long mixed = 6, unitSet = 0;
    long feedObj = -1, code = 0;
    std::vector<long> phases{-1, -1};
    for (long* obj : {&feedObj, &phases[0], &phases[1]}) {
        TovDefineObject(&pkg_, obj, &mixed, &P, &T, feed.data(), &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
    }
    const long init = 0, kind = 0, liqCount = 1, withSolid = 0, others = 0;
    double fractions[2] = {-1.0, -1.0};
    TovEquilibriumObjectFlash(&pkg_, &init, &kind, &liqCount, &withSolid, &others, &feedObj, phases.data(),
                              fractions, &code);
    ASSERT_GE(code, 0) << Message();
    ASSERT_GT(fractions[0], 0.0);
    ASSERT_GT(fractions[1], 0.0);
    std::vector<std::vector<double>> x(2, std::vector<double>(6)), lnPhi(2, std::vector<double>(6));
    for (size_t p = 0; p < 2; ++p) {
        const long n = 6, keep = 0, composition = -4, lnPhiId = 4;
        TovGetObjectDoubleArrayValue2(&pkg_, &phases[p], &composition, x[p].data(), &n, &keep, &code);
        ASSERT_GE(code, 0) << Message();
        TovGetObjectDoubleArrayValue2(&pkg_, &phases[p], &lnPhiId, lnPhi[p].data(), &n, &keep, &code);
        ASSERT_GE(code, 0) << Message();
    }
    // Slot 0 is the vapour; the liquid is nearly pure water.
    EXPECT_GT(x[1][kWater], 0.999);
    EXPECT_LT(x[0][kWater], 0.01);
    EXPECT_NEAR(lnPhi[0][kWater] + std::log(x[0][kWater]), lnPhi[1][kWater] + std::log(x[1][kWater]), 1e-6);
}

TEST_P(GasWaterHost, VapourEnthalpyEntropyAndCpAgree)
{
    const std::vector<double> z{0.80, 0.05, 0.03, 0.02, 0.05, 0.05};
    for (double P : {100.0, 5000.0, 15000.0}) {
        const double T = 320.0, d = 0.01;
        const std::vector<double> mid = Scalars(0, T, P, z), hi = Scalars(0, T + d, P, z), lo = Scalars(0, T - d, P, z);
        const double dH = hi[0] - lo[0];
        EXPECT_NEAR(dH / (2.0 * d), mid[2], 1e-4 * std::fabs(mid[2])) << GetParam() << " Cp at " << P;
        EXPECT_NEAR(dH, T * (hi[1] - lo[1]), 1e-4 * std::fabs(dH)) << GetParam() << " dH = T dS at " << P;
    }
}

// The second generation has no liquid thermal model: its liquid's totals are
// the missing marker, never an ideal-gas value plus -12321.
TEST_P(GasWaterHost, LiquidTotalsAreFiniteOrMissing)
{
    const std::vector<double> z{0.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    long code = 0;
    const std::vector<double> v = Scalars(1, 320.0, 5000.0, z, &code);
    // A missing value is the marker and a failure of the read, never code 0.
    if (std::string(GetParam()) == "GasWaterMK2")
        EXPECT_LT(code, 0);
    else
        EXPECT_GE(code, 0) << Message();
    for (size_t k = 0; k < v.size(); ++k) {
        if (std::string(GetParam()) == "GasWaterMK2")
            EXPECT_EQ(v[k], -12321.0) << k;
        else
            EXPECT_TRUE(std::isfinite(v[k]) && v[k] != -12321.0) << k << " " << v[k];
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, GasWaterHost, ::testing::Values("GasWater", "GasWaterMK2"));

// The third generation has a descriptor but no definition text in this build.
TEST(GasWaterMK3Host, IsRefused)
{
    hosttest::Terminate();
    long code = -1, pkg = -1;
    TovInitializePkg(&code);
    ASSERT_EQ(code, 0) << Message();
    TovAddPkgFromName("GasWaterMK3", &pkg, &code);
    const std::string message = Message();
    EXPECT_NE(code, 0) << message;
    EXPECT_NE(message.find("GasWaterMK3"), std::string::npos) << message;
    EXPECT_NE(message.find("does not provide"), std::string::npos) << message;
    hosttest::Terminate();
}

}  // namespace
