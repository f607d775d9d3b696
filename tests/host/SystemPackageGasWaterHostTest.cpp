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

    // With codeOut the read's code is handed back instead of expected to pass.
    std::vector<double> Scalars(long phase, double T, double P, const std::vector<double>& z, long* codeOut = nullptr)
    {
        long code = 0;
        const long unitSet = 0, n = 3;
        TovDefineObject(&pkg_, &obj_, &phase, &P, &T, z.data(), &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        const long ids[] = {hosttest::kEnthalpy, hosttest::kEntropy, hosttest::kCp};
        std::vector<double> v(3, -12321.0);
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg_, &obj_, &n, ids, v.data(), &unitSet, &code);
        if (codeOut != nullptr)
            *codeOut = code;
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
    const bool missing = std::string(GetParam()) == "GasWaterMK2";
    // A missing value is the marker with a failure code, never a success.
    EXPECT_EQ(code, missing ? TOV_E_FAIL : 0) << Message();
    for (size_t k = 0; k < v.size(); ++k) {
        if (missing)
            EXPECT_EQ(v[k], -12321.0) << k;
        else
            EXPECT_TRUE(std::isfinite(v[k]) && v[k] != -12321.0) << k << " " << v[k];
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, GasWaterHost, ::testing::Values("GasWater", "GasWaterMK2"));

// A gas far heavier than natural gas has a pseudo-critical temperature
// below 0 in the sour-gas correlation: the second generation's equation then
// has no state, so its vapour has no Z nor any heat capacity (once a root
// with Cp far below Cv, residual Cp -8.2e8 beside Cv 230), and below 273.16 K,
// where the water liquid has no Z either, a PT flash has no phase to answer.
TEST(GasWaterMK2HeavyGasHost, HasNoVapourWhereThePseudoCriticalPointIsBelowZero)
{
    const struct {
        std::vector<const char*> compounds;
        std::vector<double> z;
        double T, P;
        bool flashRefused;
    } cases[] = {
        // Once answered as one vapour: the solve ended at a minimum of its
        // equation, short of a root.
        {{"Hydrogen Sulfide", "n-Eicosane", "n-Octadecane"}, {0.151648, 0.20006, 0.648292}, 121.941, 88299.0, true},
        {{"n-Octadecane"}, {1.0}, 140.0, 60000.0, true},
        // A root of the equation, but at Tr -0.32; the water liquid remains.
        {{"n-Eicosane"}, {1.0}, 300.0, 10.0, false},
    };
    const long ids[] = {hosttest::kCp, 11, 17, 18, 1, 24};
    for (const auto& c : cases) {
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith("GasWaterMK2", c.compounds, &pkg));
        const std::string at = std::string(c.compounds.front()) + " " + hosttest::Number(c.T) + " K";
        const long vapour = hosttest::Object(pkg, "vapour");
        ASSERT_EQ(hosttest::Define(pkg, vapour, 0, c.P, c.T, c.z), 0) << at << ": " << Message();
        for (long id : ids) {
            double v = hosttest::kSentinel;
            long code = 0;
            const long n = 1, unitSet = 0;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &vapour, &n, &id, &v, &unitSet, &code);
            EXPECT_NE(code, 0) << at << " id " << id << " = " << v;
        }
        const long feed = hosttest::Object(pkg, "feed");
        std::vector<long> phases{hosttest::Object(pkg, "v"), hosttest::Object(pkg, "l")};
        for (long obj : {feed, phases[0], phases[1]})
            ASSERT_EQ(hosttest::Define(pkg, obj, hosttest::kOverall, c.P, c.T, c.z), 0) << Message();
        const long init = 0, kind = hosttest::kPT, liqCount = 1, withSolid = 0, others = 0;
        double fractions[2] = {hosttest::kSentinel, hosttest::kSentinel};
        long code = 0;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases.data(),
                                  fractions, &code);
        const std::string message = Message();
        if (c.flashRefused) {
            EXPECT_LT(code, 0) << at << ": vapour fraction " << fractions[0];
            EXPECT_NE(message.find("has no ln phi at its state"), std::string::npos) << at << ": " << message;
        } else if (code >= 0) {
            EXPECT_EQ(fractions[0], 0.0) << at;
        }
        hosttest::Terminate();
    }
}

// Three registered definitions have no model in this library: creation
// fails and the message says why, so a host can tell it from a bad name.
TEST(GasWaterMK3Host, UnbuiltDefinitionsAreRefusedWithTheirReason)
{
    hosttest::Terminate();
    long code = -1;
    TovInitializePkg(&code);
    ASSERT_EQ(code, 0) << Message();
    for (const char* name : {"GasWaterMK3", "YawsPhysical", "YawsThermal"}) {
        long pkg = 0;
        TovAddPkgFromName(name, &pkg, &code);
        const std::string message = Message();
        EXPECT_LT(code, 0) << name << ": " << message;
        EXPECT_EQ(pkg, -1) << name;
        EXPECT_NE(message.find(name), std::string::npos) << message;
        EXPECT_NE(message.find("its model is not part of this library"), std::string::npos) << message;
    }
    hosttest::Terminate();
}

}  // namespace
