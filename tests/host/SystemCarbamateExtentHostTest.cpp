// The Margules urea liquid forms ammonium carbamate from NH3 and CO2 at an
// equilibrium whose constant falls steeply with temperature. Where the
// extent leaves its search bracket, at a cold liquid of little NH3 or of
// little CO2 or at a hot one of trace amounts of both, the liquid's ln phi
// and H stay continuous in temperature: a liquid taken at half the extent
// there made them jump (13 in the ln phi of NH3, 3 MJ/kmol in H), which
// the PT flash answered with failures and a spurious NH3 liquid.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

struct ExtentEndCase {
    const char* name;
    std::vector<double> x;  // CO, CO2, 1-propanol, NH3, methanol
    double below, above;    // K, either side of where the extent meets its bracket's end
};

void PrintTo(const ExtentEndCase& c, std::ostream* os) { *os << c.name; }

const ExtentEndCase kExtentEnds[] = {
    {"AmmoniaLimitedColdLiquid", {0.00015, 0.58, 0.2725, 0.0808, 0.0597}, 194.0, 194.5},
    {"CarbonDioxideLimitedColdLiquid", {0.0001, 0.02, 0.4999, 0.2, 0.28}, 271.0, 271.5},
    {"TraceAmmoniaAndCarbonDioxideHotLiquid", {0.0001, 0.00001, 0.49989, 0.00001, 0.5}, 407.5, 408.0},
};

class CarbamateExtentEnd : public testing::TestWithParam<ExtentEndCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(
            "MargulesU5", {"Carbon Monoxide", "Carbon Dioxide", "1-Propanol", "Ammonia", "Methanol"}, &pkg_));
        long code = -1;
        TovRegisterObject(&pkg_, "ColdLiquid", &liquid_, &code);
        ASSERT_EQ(code, 0) << Message();
    }
    void TearDown() override { hosttest::Terminate(); }

    // The liquid at T and 2821.4 kPa: its ln phi, then its H last.
    void Liquid(double T, std::vector<double>& lnPhi, double& H)
    {
        const long type = 1, unitSet = 0;
        double P = 2821.4;
        long code = -1;
        std::vector<double> x = GetParam().x;
        TovDefineObject(&pkg_, &liquid_, &type, &P, &T, x.data(), &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
        long n = static_cast<long>(x.size());
        const long keep = 0;
        lnPhi.assign(x.size(), 0.0);
        TovGetObjectDoubleArrayValue2(&pkg_, &liquid_, &hosttest::kLnFugacityCoefficient, lnPhi.data(), &n, &keep,
                                      &code);
        ASSERT_EQ(code, 0) << Message();
        const long one = 1;
        TovGetMultipleObjectDoubleValues(&pkg_, &liquid_, &one, &hosttest::kEnthalpy, &H, &code);
        ASSERT_EQ(code, 0) << Message();
    }

    long pkg_ = -1, liquid_ = -1;
};

TEST_P(CarbamateExtentEnd, LiquidLnPhiAndEnthalpyAreContinuousInTemperature)
{
    const ExtentEndCase& c = GetParam();
    std::vector<double> lower, upper;
    double Hlower = 0.0, Hupper = 0.0;
    ASSERT_NO_FATAL_FAILURE(Liquid(c.below, lower, Hlower));
    ASSERT_NO_FATAL_FAILURE(Liquid(c.above, upper, Hupper));
    // Over half a kelvin each ln phi moves by 0.1 at most and H by some
    // 20 kJ/kmol.
    for (size_t i = 0; i < lower.size(); ++i)
        EXPECT_NEAR(upper[i], lower[i], 0.25) << "compound " << i;
    EXPECT_NEAR(Hupper, Hlower, 200.0);
}

INSTANTIATE_TEST_SUITE_P(BracketEnds, CarbamateExtentEnd, testing::ValuesIn(kExtentEnds),
                         [](const testing::TestParamInfo<ExtentEndCase>& info) { return info.param.name; });

}  // namespace
