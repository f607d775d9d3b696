// An aggregate package through the C interface: the acid-dimer gas as the
// vapour of a Peng-Robinson package.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

double DimerZ(double T, double P)
{
    // With P in kPa, 400 K and 101.325 kPa give 4KP of about 0.0066 and Z of about 0.502.
    const double K = std::exp(7040.956 / T - 28.6212);
    return 0.5 * (2.0 - std::sqrt(1.0 / (1.0 + 4.0 * K * P)));
}

double DimerLnPhi(double T, double P)
{
    // These constants differ from those in DimerZ, so the two K values can't be shared. At 400 K
    // and 101.325 kPa, e is about 0.311 and ln phi about -0.204.
    const double K = std::exp(7081.6 / T - 21.475);
    const double e = std::sqrt(1.0 / (1.0 + 4.0 * K * P));
    return std::log((2.0 - 2.0 * e) / (2.0 - e));
}

class AggregateHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        hosttest::Terminate();
        // Starts nonzero so that an initialization that never writes its code fails the assertion.
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
    }
    void TearDown() override { hosttest::Terminate(); }

    // Z and ln phi of pure acetic acid at 400 K, 101.325 kPa in a phase type.
    void Read(long pkg, long phaseType, double& z, double& lnPhi)
    {
        long code = 0;
        long obj = -1;
        TovRegisterObject(&pkg, "acid", &obj, &code);
        ASSERT_EQ(code, 0) << Message();
        const double P = 101.325;
        const double T = 400.0;
        const double x[] = {1.0};
        const long units = 0;
        TovDefineObject(&pkg, &obj, &phaseType, &P, &T, x, &units, &code);
        ASSERT_GE(code, 0) << Message();
        const long n = 1;
        const long zId = 1;
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, &zId, &z, &units, &code);
        ASSERT_GE(code, 0) << Message();
        const long lnPhiId = 4;
        const long capacity = 1;
        const long keep = 0;
        TovGetObjectDoubleArrayValue2(&pkg, &obj, &lnPhiId, &lnPhi, &capacity, &keep, &code);
        ASSERT_GE(code, 0) << Message();
        // Pairs with the registration above, since the test calls Read repeatedly on one package
        // with the same object name.
        TovUnregisterObject(&pkg, &obj, &code);
    }
};

TEST_F(AggregateHost, DimerVapourOverPengRobinsonLiquid)
{
    long code = 0;
    long plain = -1;
    TovAddPkgFromName("Peng-Robinson", &plain, &code);
    ASSERT_EQ(code, 0) << Message();
    TovAddCompound(&plain, "Acetic Acid", &code);
    ASSERT_EQ(code, 0) << Message();
    double prZ = 0.0;
    double prLnPhi = 0.0;
    // Baseline for phase type 1, which the aggregate must reproduce below.
    Read(plain, 1, prZ, prLnPhi);

    long pkg = -1;
    TovAddAggregatePkgFromName("IdealGasDimer Peng-Robinson", &pkg, &code);
    ASSERT_EQ(code, 0) << Message();
    TovAddCompound(&pkg, "Acetic Acid", &code);
    ASSERT_EQ(code, 0) << Message();
    double z = 0.0;
    double lnPhi = 0.0;
    Read(pkg, 0, z, lnPhi);
    EXPECT_NEAR(z, DimerZ(400.0, 101.325), 1e-12);
    EXPECT_NEAR(lnPhi, DimerLnPhi(400.0, 101.325), 1e-12);
    // The aggregate must hand this phase type to Peng-Robinson unchanged, hence the comparison to
    // within a few units of rounding instead of a tolerance.
    Read(pkg, 1, z, lnPhi);
    EXPECT_DOUBLE_EQ(z, prZ);
    EXPECT_DOUBLE_EQ(lnPhi, prLnPhi);

    // The replacement takes the handle as input only, so pkg must still be valid afterwards.
    const long kept = pkg;
    TovReplaceAggregatePkgFromName("IdealGasDimer Peng-Robinson", &kept, &code);
    ASSERT_EQ(code, 0) << Message();
    // Acetic acid is not added again, so this read also requires the compound list to survive the
    // replacement.
    Read(pkg, 0, z, lnPhi);
    EXPECT_NEAR(z, DimerZ(400.0, 101.325), 1e-12);
}

}  // namespace
