// A host reads fugacity coefficients at a state of its own, per-compound
// derivatives of an object and the package's phase blend rules through the
// C exports of a Peng-Robinson package of methane, ethane and propane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kComposition;
// Passed by address as the property id, both for the plain array read and for its pressure
// derivative.
constexpr long kLnPhi = 4;
constexpr long n = 3;

class HostFugacity : public hosttest::PackageSession {
protected:
    // Refills all four arrays with -7 before the call, so a test can tell from Untouched which
    // ones the library wrote. The code starts at 12345 so that a call that never sets it cannot
    // pass for success.
    long Fugacity(long flags, long size, long phaseType = 0)
    {
        // The buffers hold at least n x n = 9 entries whatever size is announced: with size 2 the
        // library is told 2 but has room for 9, so a missing size check shows up as a failed
        // expectation and not as a write past the end.
        lnPhi.assign(static_cast<size_t>(std::max(size, n * n)), -7.0);
        dT = dP = lnPhi;
        dN.assign(static_cast<size_t>(std::max(size, n * n)), -7.0);
        long code = 12345;
        TovGetFugacityCoeff(&pkg, &flags, &P, &T, &phaseType, z.data(), lnPhi.data(), dT.data(), dP.data(),
                            dN.data(), &size, &code);
        return code;
    }

    // Exact comparison works because -7.0 is stored exactly and copied unchanged; one written
    // entry is enough to make this false.
    static bool Untouched(const std::vector<double>& v)
    {
        return std::all_of(v.begin(), v.end(), [](double x) { return x == -7.0; });
    }

    const double P = 2000.0, T = 250.0;
    const std::vector<double> z{0.6, 0.3, 0.1};
    std::vector<double> lnPhi, dT, dP, dN;
};

TEST_F(HostFugacity, ArraySizeIsCheckedBeforeAnythingIsWritten)
{
    EXPECT_EQ(Fugacity(0, n - 1), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Incorrect double array size.");
    EXPECT_TRUE(Untouched(lnPhi) && Untouched(dT) && Untouched(dP) && Untouched(dN));

    // Size 8 is below the 9 a matrix needs, yet passes because flag 8 is not set; a size larger
    // than n is accepted here.
    ASSERT_EQ(Fugacity(0, n + 5), 0) << Message();
    EXPECT_TRUE(Untouched(dN)) << "no matrix without flag 8";
    EXPECT_NE(lnPhi[0], -7.0);
    EXPECT_NE(dT[0], -7.0);

    // The matrix needs n x n entries.
    EXPECT_EQ(Fugacity(8, n), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Incorrect double array size.");
    EXPECT_TRUE(Untouched(dN));
    ASSERT_EQ(Fugacity(8, n * n), 0) << Message();
    EXPECT_FALSE(Untouched(dN));
}

TEST_F(HostFugacity, AgreesWithAnObjectAtTheSameState)
{
    ASSERT_EQ(Fugacity(1, n), 0) << Message();
    long obj = -1;
    ASSERT_EQ(Define(obj, 0, P, T, z), 0) << Message();
    std::vector<double> fromObject(n, 0.0);
    const long id = kLnPhi, keep = 0;
    long code = 0;
    TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, fromObject.data(), &n, &keep, &code);
    ASSERT_EQ(code, 0) << Message();
    for (int i = 0; i < n; ++i) EXPECT_NEAR(lnPhi[static_cast<size_t>(i)], fromObject[static_cast<size_t>(i)], 1e-10);
}

TEST_F(HostFugacity, ArrayDerivatives)
{
    long obj = -1;
    ASSERT_EQ(Define(obj, 0, P, T, z), 0) << Message();
    // Composition does not depend on temperature, so its derivative is exactly zero; the -7 start
    // shows that the zeros were written by the call.
    std::vector<double> values(n, -7.0);
    const long composition = kComposition;
    long code = 12345;
    TovGetObjectDoubleArrayValuedT(&pkg, &obj, &composition, values.data(), &n, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(values, std::vector<double>(n, 0.0));

    const long id = kLnPhi;
    // Unlike the fugacity call, this export refuses an array that is too long: 4 entries for 3
    // compounds fail.
    const long wrong = n + 1;
    std::vector<double> longer(n + 1, -7.0);
    TovGetObjectDoubleArrayValuedP(&pkg, &obj, &id, longer.data(), &wrong, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Incorrect double array size");
    EXPECT_TRUE(Untouched(longer));

    // The array still holds zeros from the temperature call, so a call that wrote nothing would
    // fail the negative check below.
    TovGetObjectDoubleArrayValuedP(&pkg, &obj, &id, values.data(), &n, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_LT(values[0], 0.0) << "ln phi of a gas falls with pressure";
}

TEST_F(HostFugacity, BlendRuleIsReadBack)
{
    const long id = 20;
    long rule = -1;
    long count = 0;
    long code = 12345;
    TovPhaseBlendRule(&pkg, &id, &rule, &count, nullptr, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(rule, 0);

    rule = 1003;
    count = 1;
    double parameter = 2.0;
    TovPhaseBlendRule(&pkg, &id, &rule, &count, &parameter, &code);
    ASSERT_EQ(code, 0) << Message();
    // A rule of -1 asks for the current one. Without this reset the 1003 left from setting it
    // would satisfy the check even if nothing were read back.
    rule = -1;
    TovPhaseBlendRule(&pkg, &id, &rule, &count, nullptr, &code);
    EXPECT_EQ(rule, 1003);

    const long bad = 99;
    TovPhaseBlendRule(&bad, &id, &rule, &count, nullptr, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Unknown Package handle '99'");
}

}  // namespace
