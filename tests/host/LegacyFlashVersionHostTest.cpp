// A BASIC host's string mode selects the older flash generation for the
// packages it makes afterwards; a PT flash through the exports then splits a
// hydrocarbon feed into two phases in equilibrium.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// A text as the length-prefixed string mode passes it.
std::string Prefixed(const std::string& text) { return std::string(1, static_cast<char>(text.size())) + text; }

// The whole session runs in a child process: the string mode it selects stays
// for the process, and the parent never starts the library, so suites that
// need a process that has not started yet still find one.
TEST(LegacyFlashVersionHost, StringModeOnePtFlashGivesTwoPhases)
{
    hosttest::InChildProcess([&] {
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
        hosttest::UseStringMode(1);
        long legacy = -1;
        TovAddPkgFromName(Prefixed("Peng-Robinson").c_str(), &legacy, &code);
        ASSERT_EQ(code, 0) << Message();
        for (const char* name : {"Methane", "Propane", "n-Pentane"}) {
            TovAddCompound(&legacy, Prefixed(name).c_str(), &code);
            ASSERT_EQ(code, 0) << name;
        }
        long objects[3] = {-1, -1, -1};
        const char* names[3] = {"Feed", "Vapour", "Liquid"};
        for (int i = 0; i < 3; ++i) {
            TovRegisterObject(&legacy, Prefixed(names[i]).c_str(), &objects[i], &code);
            ASSERT_EQ(code, 0) << names[i];
        }
        std::vector<double> z = {0.5, 0.3, 0.2};
        long phaseType = 6;
        double P = 2000.0, T = 320.0;
        const long unitSet = 0;
        TovDefineObject(&legacy, &objects[0], &phaseType, &P, &T, z.data(), &unitSet, &code);
        ASSERT_EQ(code, 0);
        const long init = 0, kind = 0, liqCount = 1, withSolid = 0, others = 0, n = 0;
        double fractions[2] = {-1.0, -1.0};
        TovEquilibriumObjectFlashWithProps(&legacy, &init, &kind, &liqCount, &withSolid, &others, &objects[0],
                                           &objects[1], fractions, &n, nullptr, nullptr, &unitSet, &code);
        ASSERT_EQ(code, 0);
        EXPECT_GT(fractions[0], 0.0);
        EXPECT_GT(fractions[1], 0.0);
        EXPECT_NEAR(fractions[0] + fractions[1], 1.0, 1e-12);
        // Equal ln f of every compound in both phases.
        const long lnPhiId = 4, compositionId = -4, capacity = 3, keep = 0;
        std::vector<double> lnF[2];
        for (int j = 0; j < 2; ++j) {
            std::vector<double> lnPhi(3), x(3);
            TovGetObjectDoubleArrayValue2(&legacy, &objects[j + 1], &lnPhiId, lnPhi.data(), &capacity, &keep, &code);
            ASSERT_GE(code, 0);
            TovGetObjectDoubleArrayValue2(&legacy, &objects[j + 1], &compositionId, x.data(), &capacity, &keep, &code);
            ASSERT_GE(code, 0);
            for (int i = 0; i < 3; ++i) lnF[j].push_back(lnPhi[i] + std::log(x[i]));
        }
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(lnF[0][i], lnF[1][i], 1e-6) << i;
    });
}

}  // namespace
