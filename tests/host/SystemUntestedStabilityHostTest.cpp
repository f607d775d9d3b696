// A flash whose result holds no liquid where the model has no root for a
// near-pure liquid trial cannot have tested that result against a liquid,
// nor any result against a near-pure trial without a root of either kind:
// it says so with TOV_S_STABILITY_UNTESTED, naming the compound, not with 0.
// The BWRS isotherms far below their reduced range have no dense root of
// Cv above 0, so a cold feed with a heavy compound stays a vapour whose H
// and S a warmer split shares (a PH at the H of the cold vapour came back
// at a warmer two-phase state with 0).
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace untestedstability {

using hosttest::Message;

constexpr long kUntestedPT = 0, kUntestedPH = 4, kUntestedEnthalpy = 8;

struct UntestedCase {
    const char* label;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    long code;
    const char* named;  // the compound the warning names
};

void PrintTo(const UntestedCase& c, std::ostream* os) { *os << c.label; }

const std::vector<const char*> kWaxGas = {"Nitrogen", "Hydrogen", "n-Hexadecane", "Propane", "n-Hexane"};
const std::vector<double> kWaxGasZ = {0.197388, 0.193773, 0.196858, 0.208544, 0.203438};
const std::vector<const char*> kAcidAlcohols = {"Carbon Dioxide", "1-Butanol", "Benzene", "Methanol"};
const std::vector<double> kAcidAlcoholsZ = {0.471664, 0.0875225, 0.16163, 0.279183};

const UntestedCase kUntestedCases[] = {
    {"ColdWaxGas", kWaxGas, kWaxGasZ, 248.505, 1.17582, TOV_S_STABILITY_UNTESTED, "n-Hexadecane"},
    {"ColdAcidGasWithAlcohols", kAcidAlcohols, kAcidAlcoholsZ, 138.472, 3.94853, TOV_S_STABILITY_UNTESTED,
     "1-Butanol"},
    // The heavy liquid has its root here: it splits out, tested.
    {"WarmWaxGasSplits", kWaxGas, kWaxGasZ, 323.779, 1.17582, 0, nullptr},
    // Every trial has its root: the vapour is tested and stable.
    {"WarmAcidGasIsAVapour", kAcidAlcohols, kAcidAlcoholsZ, 400.0, 100.0, 0, nullptr},
};

class UntestedStability : public ::testing::TestWithParam<UntestedCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith("BWRS", GetParam().compounds, &pkg_));
        feed_ = hosttest::Object(pkg_, "Feed");
        for (size_t k = 0; k < phases_.size(); ++k)
            phases_[k] = hosttest::Object(pkg_, ("Phase" + std::to_string(k)).c_str());
    }
    void TearDown() override { hosttest::Terminate(); }

    long Flash(long kind, double T, const double* H, std::array<double, 3>& fractions)
    {
        const UntestedCase& c = GetParam();
        EXPECT_EQ(hosttest::Define(pkg_, feed_, 6, c.P, T, c.z), 0) << Message();
        if (H != nullptr) {
            const long one = 1;
            long code = -1;
            TovLetMultipleObjectDoubleValues(&pkg_, &feed_, &one, &kUntestedEnthalpy, H, &code);
            EXPECT_EQ(code, 0) << Message();
        }
        fractions = {};
        const long init = 0, liquids = 2, solid = 0, others = 0;
        long code = 12345;
        TovEquilibriumObjectFlash(&pkg_, &init, &kind, &liquids, &solid, &others, &feed_, phases_.data(),
                                  fractions.data(), &code);
        return code;
    }
    double BulkEnthalpy(std::array<double, 3>& fractions)
    {
        const long liquids = 2, solid = 0, others = 0, one = 1, unitSet = 0;
        double value = 0.0;
        long code = -1;
        TovGetMultipleBulkObjectDoubleValues(&pkg_, &liquids, &solid, &others, &feed_, phases_.data(),
                                             fractions.data(), &one, &kUntestedEnthalpy, &value, &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        return value;
    }

    long pkg_ = -1, feed_ = -1;
    std::array<long, 3> phases_ = {-1, -1, -1};
};

TEST_P(UntestedStability, AVapourTheModelCannotTestAgainstALiquidSaysSo)
{
    const UntestedCase& c = GetParam();
    std::array<double, 3> fractions{};
    const long code = Flash(kUntestedPT, c.T, nullptr, fractions);
    ASSERT_EQ(code, c.code) << c.label << ": " << Message();
    if (c.named == nullptr) return;
    const std::string message = Message();
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    EXPECT_NE(message.find("untested"), std::string::npos) << message;
    // The values are the model's vapour, readable as they were.
    EXPECT_EQ(fractions[0], 1.0);
    const double H = BulkEnthalpy(fractions);

    // An energy flash that ends on that vapour says the same.
    std::array<double, 3> back{};
    EXPECT_EQ(Flash(kUntestedPH, c.T * 1.05 + 5.0, &H, back), TOV_S_STABILITY_UNTESTED) << Message();
    EXPECT_EQ(back[0], 1.0);
}

INSTANTIATE_TEST_SUITE_P(BWRSInTheCold, UntestedStability, testing::ValuesIn(kUntestedCases),
                         [](const testing::TestParamInfo<UntestedCase>& info) { return info.param.label; });

// Lee-Kesler has no root for sulfur below about 137 K at 96.7 MPa. The PT
// flash at 154.49 K has it as a liquid of its own beside the CO gas and the
// alcohol-toluene liquid; the PS flash at that S lost it on a step and met S
// at 125.12 K with the sulfur dissolved, a split no trial could test (the PT
// flash there fails), and answered 0.
TEST(UntestedStabilityOfAMixture, ACompoundWithoutARootOfEitherKindLeavesTheResultUntested)
{
    const std::vector<const char*> compounds = {"Carbon Monoxide", "Carbon Dioxide", "1-Butanol",
                                                "1-Propanol",      "Toluene",        "Sulfur"};
    const std::vector<double> z = {0.130186, 0.234496, 0.189103, 0.17192, 0.216094, 0.0582017};
    const double P = 96654.5, T = 154.4923214;
    long pkg = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith("LK", compounds, &pkg));
    const long feed = hosttest::Object(pkg, "Feed");
    std::array<long, 3> phases{};
    for (size_t k = 0; k < phases.size(); ++k) phases[k] = hosttest::Object(pkg, ("Phase" + std::to_string(k)).c_str());
    const long liquids = 2, solid = 0, others = 0, init = 0, one = 1, unitSet = 0, entropy = 9;
    const auto flash = [&](long kind, std::array<double, 3>& fractions) {
        fractions = {};
        long code = 12345;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &solid, &others, &feed, phases.data(),
                                  fractions.data(), &code);
        return code;
    };
    ASSERT_EQ(hosttest::Define(pkg, feed, 6, P, T, z), 0) << Message();
    std::array<double, 3> fractions{};
    ASSERT_EQ(flash(kUntestedPT, fractions), 0) << Message();
    EXPECT_GT(fractions[1], 0.05);  // the sulfur liquid
    double S = 0.0;
    long code = -1;
    TovGetMultipleBulkObjectDoubleValues(&pkg, &liquids, &solid, &others, &feed, phases.data(), fractions.data(), &one,
                                         &entropy, &S, &unitSet, &code);
    ASSERT_EQ(code, 0) << Message();

    ASSERT_EQ(hosttest::Define(pkg, feed, 6, P, T, z), 0) << Message();
    TovLetMultipleObjectDoubleValues(&pkg, &feed, &one, &entropy, &S, &code);
    ASSERT_EQ(code, 0) << Message();
    const long ps = 9;
    EXPECT_EQ(flash(ps, fractions), TOV_S_STABILITY_UNTESTED) << Message();
    EXPECT_NE(Message().find("Sulfur as a vapour or a liquid"), std::string::npos) << Message();
    hosttest::Terminate();
}

}  // namespace untestedstability
