// ln gamma (object property 5) of the activity-coefficient packages, read as
// a host reads it: defined for every compound of a liquid, zero for a pure
// compound, and tied to the model's fugacity and standard state by
// ln f_i = ln x_i + ln gamma_i + ln f0_i and ln gamma_i = ln P + ln phi_i - ln f0_i.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kLnActivityCoefficient;
using hosttest::kLnFugacity;
using hosttest::kLnFugacityCoefficient;
constexpr long kLnStandardStateFugacity = 6;

struct ActivityCase {
    const char* package;
    bool ideal;  // the ideal-solution liquid: ln gamma 0 at every composition
};

class ActivityCoefficient : public ::testing::TestWithParam<ActivityCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage(GetParam().package, &pkg));
        long code = 0;
        // Unlike molecules, so that the pair estimates make the liquid non-ideal.
        for (const char* name : {"Water", "Ethanol", "Acetone"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        obj = hosttest::Object(pkg, "Liquid");
    }
    void TearDown() override { hosttest::Terminate(); }

    std::vector<double> Values(long id, const std::vector<double>& x, double P, double T)
    {
        EXPECT_EQ(hosttest::Define(pkg, obj, 1, P, T, x), 0) << Message();
        long code = -1;
        std::vector<double> v = hosttest::Array(pkg, obj, id, 3, &code);
        EXPECT_EQ(code, 0) << id << ": " << Message();
        return v;
    }

    long pkg = -1, obj = -1;
};

TEST_P(ActivityCoefficient, LnGammaIsTheLiquidModelsOwn)
{
    const double P = 101.325, T = 330.0;
    const std::vector<double> x = {0.5, 0.3, 0.2};
    const std::vector<double> lnGamma = Values(kLnActivityCoefficient, x, P, T);
    const std::vector<double> lnPhi = Values(kLnFugacityCoefficient, x, P, T);
    const std::vector<double> lnF0 = Values(kLnStandardStateFugacity, x, P, T);
    const std::vector<double> lnF = Values(kLnFugacity, x, P, T);
    bool nonIdeal = false;
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(std::isfinite(lnGamma[i]) && lnGamma[i] != -12321.0) << i << ": " << lnGamma[i];
        EXPECT_NEAR(lnGamma[i], std::log(P) + lnPhi[i] - lnF0[i], 1e-10) << i;
        // f_i = x_i gamma_i f0_i: the activity times the standard state is the liquid fugacity.
        EXPECT_NEAR(x[i] * std::exp(lnGamma[i]) * std::exp(lnF0[i]) / std::exp(lnF[i]), 1.0, 1e-10) << i;
        nonIdeal = nonIdeal || std::fabs(lnGamma[i]) > 1e-3;
    }
    EXPECT_EQ(nonIdeal, !GetParam().ideal);
    for (double g : lnGamma)
        if (GetParam().ideal) {
            EXPECT_NEAR(g, 0.0, 1e-12);
        }

    // A pure liquid is its own standard state.
    for (size_t k = 0; k < 3; ++k) {
        std::vector<double> pure(3, 0.0);
        pure[k] = 1.0;
        EXPECT_NEAR(Values(kLnActivityCoefficient, pure, P, T)[k], 0.0, 1e-9) << k;
    }
}

const ActivityCase kActivityCases[] = {
    {"NRTL/Ideal/HC", false},          {"NRTL/Ideal/Chemical", false},    {"UNIQUAC/Ideal", false},
    {"UNIQUAC/Ideal/HC", false},       {"UNIQUAC/Ideal/Chemical", false}, {"Wilson/Ideal/HC", false},
    {"Wilson/Ideal/Chemical", false},  {"TKWilson/Ideal/HC", false},      {"TKWilson/Ideal/Chemical", false},
    {"vanLaar/Ideal/HC", false},       {"vanLaar/Ideal/Chemical", false}, {"Margules/Ideal/HC", false},
    {"Margules/Ideal/Chemical", false}, {"Margules4/Ideal/HC", false},    {"Margules4/Ideal/Chemical", false},
    {"UNIFAC/Ideal/HC", false},        {"UNIFAC/Ideal/Chemical", false},  {"IdealLiquid/Ideal/HC", true},
    {"IdealLiquid/Ideal/Chemical", true},
};

INSTANTIATE_TEST_SUITE_P(Packages, ActivityCoefficient, ::testing::ValuesIn(kActivityCases),
                         [](const ::testing::TestParamInfo<ActivityCase>& info) {
                             std::string name = info.param.package;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
