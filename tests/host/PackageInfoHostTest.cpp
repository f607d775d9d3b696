// Host-level checks through the C exports only.
#include "tovpkg.h"

#include <gtest/gtest.h>

TEST(HostPackageInfo, VersionAndBuildAnswerBeforeInitialisation)
{
    double version = 0;
    long build = 0;
    long code = -1;
    TovGetPackageVersion(&version, &code);
    EXPECT_EQ(code, 0);
    EXPECT_DOUBLE_EQ(version, 6.5);
    // Back to -1, so that the 0 expected below must come from the build call and not be left over
    // from the version call.
    code = -1;
    TovGetPackageBuild(&build, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(build, 111123);
}

TEST(HostPackageInfo, FailureCodesAreNegativeInALong)
{
    EXPECT_LT(TOV_E_FAIL, 0);
    EXPECT_LT(TOV_E_INVALIDARG, 0);
    // Where long has 64 bits the negative code widens to 0xFFFFFFFF80004005; the mask keeps the
    // low 32 bits, so the comparison holds for either width.
    EXPECT_EQ(static_cast<unsigned long>(TOV_E_FAIL) & 0xFFFFFFFFul, 0x80004005ul);
    EXPECT_EQ(static_cast<unsigned long>(TOV_E_INVALIDARG) & 0xFFFFFFFFul, 0x80070057ul);
}
