// The packages built around compounds of their own, used as a host uses them:
// every compound added by name from the shipped database through the C
// interface, a PT flash into vapour and liquid with equal fugacities and the
// mass balance closed, and the same split when the compounds come in the
// reverse order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kPT;
using hosttest::kComposition;
using hosttest::kPressure;
using hosttest::kLnFugacityCoefficient;

// Flashes each package's compounds twice, once in the listed order and once reversed, and checks
// the two splits against physics and against each other. A case supplies names, feed fractions and
// conditions; the fixture builds a new package for each order, flashes it and collects phase
// fractions, compositions and log fugacities. The first split must close the mass balance and have
// equal fugacities, and the second must match it once its indices are turned round. The library is
// started before each case and shut down after it.
struct RoleCase {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double P;  // kPa
    double T;  // K
    int involatile;  // a compound the vapour must not carry, -1 for none
};

// Names and fractions pair up by position, and each row's fractions add up to 1, which the mass
// balance check relies on because it compares with them directly. The last number is an index in
// the listed order: 3 in the first row is Potassium Carbonate.
const RoleCase kRoleCases[] = {
    {"Benfield", {"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Potassium Carbonate"}, {0.80, 0.10, 0.04, 0.06},
     2000.0, 370.0, 3},
    {"Claus",
     {"Water", "Hydrogen Sulfide", "Sulfur Dioxide", "Nitrogen", "Sulfur", "S2", "S3", "S4", "S5", "S6", "S7", "S8"},
     {0.30, 0.02, 0.01, 0.50, 0.005, 0.02, 0.005, 0.005, 0.005, 0.04, 0.03, 0.06},
     150.0, 420.0, -1},
    {"PhysicalSolvent", {"Methane", "Carbon Dioxide", "Hydrogen Sulfide", "Propylene Carbonate"},
     {0.4, 0.2, 0.1, 0.3}, 5000.0, 300.0, -1},
};

class ShippedRoleCompounds : public ::testing::TestWithParam<RoleCase> {
protected:
    void SetUp() override
    {
        // Clears whatever an earlier test left behind, so that initialization starts from nothing.
        // A fatal failure here keeps the test body from running.
        hosttest::Terminate();
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
    }
    void TearDown() override { hosttest::Terminate(); }

    // Everything but the fractions stays empty when the flash fails, which is how the test notices
    // it.
    struct Split {
        std::vector<double> fractions, y, x, lnFy, lnFx;
    };

    std::vector<double> Array(long pkg, long obj, long id, size_t n)
    {
        // If the call writes nothing, the -1 entries remain and cannot pass for mole fractions.
        std::vector<double> result(n, -1.0);
        const long capacity = static_cast<long>(n);
        const long keep = 0;
        long code = 12345;
        TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, result.data(), &capacity, &keep, &code);
        EXPECT_GE(code, 0) << id << ": " << Message();
        return result;
    }

    std::vector<double> LnFugacities(long pkg, long obj, size_t n)
    {
        const std::vector<double> lnPhi = Array(pkg, obj, kLnFugacityCoefficient, n);
        const std::vector<double> x = Array(pkg, obj, kComposition, n);
        long code = 0;
        const long one = 1, id = kPressure, unitSet = 0;
        double P = 0.0;
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &one, &id, &P, &unitSet, &code);
        std::vector<double> lnF(n);
        // Uses f = phi x P, so phi 0.9, x 0.5 and P 2000 give ln 900, about 6.80. A mole fraction
        // of zero would give minus infinity.
        for (size_t i = 0; i < n; ++i) lnF[i] = lnPhi[i] + std::log(x[i]) + std::log(P);
        return lnF;
    }

    // The package with the compounds in the order given, flashed at the case's P and T.
    Split FlashIn(const RoleCase& c, const std::vector<int>& order)
    {
        Split s;
        long pkg = -1, code = -1;
        TovAddPkgFromName(c.package, &pkg, &code);
        EXPECT_EQ(code, 0) << Message();
        std::vector<double> z;
        // The fractions are gathered in the same loop that adds the compounds, so z[i] belongs to
        // the package's compound i in either order.
        for (int k : order) {
            TovAddCompound(&pkg, c.compounds[static_cast<size_t>(k)], &code);
            EXPECT_EQ(code, 0) << c.compounds[static_cast<size_t>(k)] << ": " << Message();
            z.push_back(c.z[static_cast<size_t>(k)]);
        }
        const size_t n = z.size();
        long feed = -1, vapour = -1, liquid = -1;
        TovRegisterObject(&pkg, "Feed", &feed, &code);
        TovRegisterObject(&pkg, "Vapour", &vapour, &code);
        TovRegisterObject(&pkg, "Liquid", &liquid, &code);
        double P = c.P, T = c.T;
        const long phaseType = 6, unitSet = 0;
        TovDefineObject(&pkg, &feed, &phaseType, &P, &T, z.data(), &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        std::vector<long> objects = {vapour, liquid};
        s.fractions.assign(2, -1.0);
        // No properties are asked for, hence the two null pointers in the call.
        const long init = 0, kind = kPT, liqCount = 1, withSolid = 0, others = 0, none = 0;
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, objects.data(),
                                           s.fractions.data(), &none, nullptr, nullptr, &unitSet, &code);
        EXPECT_GE(code, 0) << Message();
        if (code < 0) return s;
        s.y = Array(pkg, vapour, kComposition, n);
        s.x = Array(pkg, liquid, kComposition, n);
        s.lnFy = LnFugacities(pkg, vapour, n);
        s.lnFx = LnFugacities(pkg, liquid, n);
        return s;
    }
};

TEST_P(ShippedRoleCompounds, FlashSplitsInEquilibriumWhateverTheCompoundOrder)
{
    const RoleCase& c = GetParam();
    const int n = static_cast<int>(c.compounds.size());
    std::vector<int> forward, reverse;
    for (int i = 0; i < n; ++i) forward.push_back(i), reverse.push_back(n - 1 - i);
    const Split a = FlashIn(c, forward);
    // Stops here after a failed flash, before the loops index empty vectors.
    ASSERT_EQ(a.y.size(), static_cast<size_t>(n));
    // Both phases must be present, or equal fugacities would say nothing about a split.
    EXPECT_GT(a.fractions[0], 0.0);
    EXPECT_GT(a.fractions[1], 0.0);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(c.compounds[static_cast<size_t>(i)]);
        EXPECT_NEAR(a.fractions[0] * a.y[i] + a.fractions[1] * a.x[i], c.z[static_cast<size_t>(i)], 1e-10);
        EXPECT_NEAR(a.lnFy[i], a.lnFx[i], 1e-6);
    }
    if (c.involatile >= 0) {
        EXPECT_LT(a.y[static_cast<size_t>(c.involatile)], 1e-10);
    }

    const Split b = FlashIn(c, reverse);
    ASSERT_EQ(b.y.size(), static_cast<size_t>(n));
    EXPECT_NEAR(b.fractions[0], a.fractions[0], 1e-8);
    // Compound i sits at n - 1 - i in the reversed package: with four compounds, the last one, 3,
    // is found at 0.
    for (int i = 0; i < n; ++i) EXPECT_NEAR(b.y[n - 1 - i], a.y[i], 1e-8) << c.compounds[static_cast<size_t>(i)];
}

// GoogleTest accepts only letters, digits and underscores in these suffixes and wants them unique,
// so a package name with a slash or hyphen would need converting first.
INSTANTIATE_TEST_SUITE_P(Packages, ShippedRoleCompounds, ::testing::ValuesIn(kRoleCases),
                         [](const ::testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.package); });

}  // namespace
