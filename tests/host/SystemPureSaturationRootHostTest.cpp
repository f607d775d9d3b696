// A pure compound's saturation flash answers a point where its vapour and
// liquid roots have one ln phi, or refuses. The Lee-Kesler blend's vapour
// branch ends at one fluid's spinodal before its ln phi meets the liquid's
// in the last 1-2.5 % of Tr below Tc: the pressure search closed on that end,
// 4.5e-4 apart in ln phi, and answered code 0 with a vapour Cp of 1.85e6
// (ethane at 303.678 K) to 4e16 kJ/(kmol K).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

struct PureSaturationRow {
    const char* package;
    const char* compound;
    double T;
    long kind;  // 5 vapour fraction 0.5 at T, 7 dew P
    // Below the temperature where the branches stop meeting the point exists.
    bool answers;
};

const PureSaturationRow kPureSaturationRows[] = {
    {"LK", "Ethane", 300.0, 7, true},
    {"LK", "Ethane", 301.3, 7, true},
    {"LK", "Ethane", 301.3, 5, true},
    {"LK", "Ethane", 303.678221, 7, false},
    {"LK", "Ethane", 303.678221, 5, false},
    {"LKP", "Ethane", 302.0, 7, false},
    // Methane's branches part at Tr 0.975: Cp 147,639 with code 0 at 186 K.
    {"LK", "Methane", 186.0, 7, false},
};

double PureSaturationRead(long pkg, long obj, long id, long* code)
{
    double v = -1.0;
    const long one = 1, unitSet = 0;
    TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &one, &id, &v, &unitSet, code);
    return v;
}

TEST(PureSaturationFlash, AnswersWhereTheRootsMeetWithAFiniteCpOrRefuses)
{
    for (const PureSaturationRow& row : kPureSaturationRows) {
        SCOPED_TRACE(std::string(row.package) + " " + row.compound + " " + hosttest::Number(row.T) + " K kind " +
                     std::to_string(row.kind));
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row.package, {row.compound}, &pkg));
        const long feed = hosttest::Object(pkg, "Feed");
        const std::array<long, 3> phases = {hosttest::Object(pkg, "Vapour"), hosttest::Object(pkg, "Liquid1"),
                                            hosttest::Object(pkg, "Liquid2")};
        ASSERT_EQ(hosttest::Define(pkg, feed, 6, 100.0, row.T, {1.0}), 0) << Message();
        std::array<double, 3> fractions = {0.5, 0.5, 0.0};
        const long init = 0, liquids = 2, solid = 0, others = 0;
        long code = -1;
        TovEquilibriumObjectFlash(&pkg, &init, &row.kind, &liquids, &solid, &others, &feed, phases.data(),
                                  fractions.data(), &code);
        if (row.answers) {
            EXPECT_EQ(code, 0) << Message();
        }
        if (code == 0) {
            // Hundreds to a few thousand kJ/(kmol K) close below Tc.
            for (size_t k = 0; k < phases.size(); ++k) {
                if (!(fractions[k] > 0.0)) continue;
                for (long id : {10L, 17L}) {
                    long readCode = -1;
                    const double cp = PureSaturationRead(pkg, phases[k], id, &readCode);
                    EXPECT_EQ(readCode, 0) << "phase " << k << " id " << id;
                    EXPECT_TRUE(std::isfinite(cp) && std::fabs(cp) < 1e5)
                        << "phase " << k << " id " << id << " = " << cp;
                }
            }
        }
        hosttest::Terminate();
    }
}

}  // namespace
