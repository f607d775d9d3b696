// A host asks for the critical point of a methane/ethane/propane/n-butane
// mixture on the Peng-Robinson package: the answer is the mixture's own, not
// a point somewhere near where the search happened to start, and it is the
// critical point the phase envelope of the same feed passes through.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kCritical;
using hosttest::kMissing;

struct Mixture {
    const char* label;
    std::vector<double> z;
};

const Mixture kMixtures[] = {
    {"RichGas", {0.6, 0.15, 0.15, 0.1}},
    {"LeanGas", {0.80, 0.10, 0.06, 0.04}},
};

class HostCriticalPoint : public hosttest::PackageSession, public ::testing::WithParamInterface<Mixture> {
protected:
    void SetUp() override
    {
        hosttest::PackageSession::SetUp();
        if (HasFatalFailure()) return;
        long code = 0;
        TovAddCompound(&pkg, "n-Butane", &code);
        ASSERT_EQ(code, 0) << Message();
    }

    // The critical row of the dew-side envelope of the feed; false without one.
    bool EnvelopeCritical(double& T, double& P)
    {
        long feed = Register("Feed");
        EXPECT_EQ(Define(feed, 6, 300.0, 250.0, GetParam().z), 0) << Message();
        constexpr long kWidth = 4 + 3;
        long rows = 600, width = kWidth;
        std::vector<double> points(static_cast<size_t>(rows * kWidth));
        const double beta = 1.0;
        const std::vector<double> pressures{1000.0, 2000.0};
        const long count = 2;
        long code = 12345;
        TovEnvelop(&pkg, &feed, &count, pressures.data(), &beta, &width, &rows, points.data(), &code);
        EXPECT_EQ(code, 0) << Message();
        for (long r = 0; code == 0 && r < rows; ++r)
            if (points[static_cast<size_t>(r * width)] == kCritical) {
                P = points[static_cast<size_t>(r * width + 1)];
                T = points[static_cast<size_t>(r * width + 2)];
                return true;
            }
        return false;
    }

    long CriticalPoint(long flags, double& T, double& P)
    {
        const long reserved = 0, unitSet = 0;
        long code = 12345;
        TovCriticalPoint(&pkg, &flags, &reserved, GetParam().z.data(), &P, &T, &unitSet, &code);
        return code;
    }
};

TEST_P(HostCriticalPoint, AnswerDoesNotDependOnTheStartAndLiesOnTheEnvelope)
{
    double Tenv = 0.0, Penv = 0.0;
    ASSERT_TRUE(EnvelopeCritical(Tenv, Penv)) << "the envelope has no critical point";

    // Starts on every side of the point: colder and lower, hotter and higher,
    // colder and higher; then the mixing-rule start.
    struct Start {
        double dT, pressureFactor;
    };
    const Start starts[] = {{-12.0, 0.85}, {9.0, 1.12}, {-4.0, 1.2}};
    std::vector<double> Ts, Ps;
    for (const Start& s : starts) {
        double T = Tenv + s.dT, P = Penv * s.pressureFactor;
        SCOPED_TRACE(testing::Message() << "start " << T << " K, " << P << " kPa");
        ASSERT_EQ(CriticalPoint(1, T, P), 0) << Message();
        Ts.push_back(T);
        Ps.push_back(P);
    }
    double T = 0.0, P = 0.0;
    ASSERT_EQ(CriticalPoint(2, T, P), 0) << Message();
    Ts.push_back(T);
    Ps.push_back(P);

    for (size_t k = 1; k < Ts.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(Ts[k], Ts[0], 1e-5);
        EXPECT_NEAR(Ps[k], Ps[0], 1e-3);
    }
    EXPECT_NEAR(Ts[0], Tenv, 1e-3);
    EXPECT_NEAR(Ps[0], Penv, 0.05);
}

class HostCriticalPointFailure : public hosttest::PackageSession {};

// A point that cannot be computed leaves the marker in every output, not
// whatever the search stopped at.
TEST_F(HostCriticalPointFailure, OutputsHoldTheMarker)
{
    const std::vector<double> z{0.6, 0.25, 0.15};
    const long reserved = 0, unitSet = 0;
    for (const long flags : {0L, 4L}) {
        SCOPED_TRACE(flags);
        double P = 5000.0, T = 250.0, V = 0.1;
        long code = 12345;
        TovCriticalPoint(&pkg, &flags, &reserved, z.data(), &P, &T, &unitSet, &code);
        EXPECT_EQ(code, TOV_E_FAIL);
        EXPECT_NE(Message().find("CalculateCriticalPoint"), std::string::npos) << Message();
        EXPECT_EQ(P, kMissing);
        EXPECT_EQ(T, kMissing);
        P = 5000.0, T = 250.0;
        TovSpinodalPoint(&pkg, &flags, &reserved, z.data(), &P, &V, &T, &unitSet, &code);
        EXPECT_LT(code, 0);
        for (const double out : {P, V, T}) EXPECT_EQ(out, kMissing);
    }
}

INSTANTIATE_TEST_SUITE_P(Mixtures, HostCriticalPoint, ::testing::ValuesIn(kMixtures),
                         [](const ::testing::TestParamInfo<Mixture>& info) { return std::string(info.param.label); });

}  // namespace
