// Packages whose water (and ammonia) come from a reference equation give the
// totals of that equation: the steam tables' check values through Steam97,
// and liquid water through the Kalina ammonia-water classes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kEnthalpy;
constexpr long kSpeedOfSound = 22;
constexpr double kWaterMolarMass = 18.01528;  // kg/kmol

class WaterTotals : public ::testing::Test {
protected:
    void Start(const char* package, const std::vector<const char*>& compounds)
    {
        hosttest::Terminate();
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
        TovAddPkgFromName(package, &pkg, &code);
        ASSERT_EQ(code, 0) << package << ": " << Message();
        for (const char* name : compounds) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
    }
    void TearDown() override { hosttest::Terminate(); }

    // Enthalpy, Cp and speed of sound of one phase at (T, P).
    std::vector<double> Read(long phaseType, double T, double P, const std::vector<double>& z)
    {
        long code = 0;
        const long unitSet = 0;
        TovDefineObject(&pkg, &obj, &phaseType, &P, &T, z.data(), &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        const std::vector<long> ids{kEnthalpy, hosttest::kCp, kSpeedOfSound};
        std::vector<double> values(ids.size(), -1.0);
        const long n = static_cast<long>(ids.size());
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), values.data(), &unitSet, &code);
        EXPECT_GE(code, 0) << Message();
        return values;
    }

    long pkg = -1, obj = -1;
};

// Region 5 of the industrial formulation: the first edition to 10 MPa, the
// 2007 revision above it (check tables of both, per kg).
TEST_F(WaterTotals, Steam97HighTemperatureCheckValues)
{
    Start("Steam97", {"Water"});
    long code = 0;
    const long basis = 0;
    TovLetEnthalpyBasis(&pkg, &basis, &code);
    ASSERT_EQ(code, 0) << Message();
    const struct {
        double T, P;  // K, kPa
        double h, cp, w;
    } checks[] = {
        {1500.0, 500.0, 0.521976332e+04, 0.261610228e+01, 0.917071933e+03},
        {1500.0, 8000.0, 0.520609634e+04, 0.264453866e+01, 0.919708859e+03},
        {2000.0, 8000.0, 0.658380291e+04, 0.285306750e+01, 0.105435806e+04},
        {1500.0, 30000.0, 0.516723514e+04, 0.272724317e+01, 0.928548002e+03},
        {2000.0, 30000.0, 0.657122604e+04, 0.288569882e+01, 0.106736948e+04},
    };
    for (const auto& c : checks) {
        const std::vector<double> v = Read(0, c.T, c.P, {1.0});
        EXPECT_NEAR(v[0] / kWaterMolarMass, c.h, 1e-8 * c.h) << c.T << " K " << c.P << " kPa";
        EXPECT_NEAR(v[1] / kWaterMolarMass, c.cp, 1e-8 * c.cp) << c.T << " K " << c.P << " kPa";
        EXPECT_NEAR(v[2], c.w, 1e-8 * c.w) << c.T << " K " << c.P << " kPa";
    }
}

// Liquid water at 3000 kPa: IAPWS cp 4.17301 kJ/(kg K) at 300 K, and
// h(500 K) - h(300 K) = 975.542239 - 115.331273 kJ/kg. An ideal-gas part
// counted twice would add about 34 kJ/(kmol K) to cp.
TEST_F(WaterTotals, KalinaLiquidWaterHasTheReferenceTotals)
{
    Start("Kalina", {"Ammonia", "Water"});
    const std::vector<double> cold = Read(1, 300.0, 3000.0, {0.0, 1.0});
    EXPECT_NEAR(cold[1], 75.17, 0.001 * 75.17);
    const std::vector<double> hot = Read(1, 500.0, 3000.0, {0.0, 1.0});
    const double dh = (975.542239 - 115.331273) * kWaterMolarMass;
    EXPECT_NEAR(hot[0] - cold[0], dh, 0.005 * dh);
}

}  // namespace
