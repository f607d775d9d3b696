// A P-V or T-V flash to a vapour fraction outside [0, 1] has no answer: it
// is refused as a bad argument before it runs, and every read of the feed
// and of the phases of the flash before it stays bit for bit. Run, it ended
// at its iteration limit (-3) with its last iterate in the phases: a liquid
// read 381.7 K after a flash at 352 K.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// T, P, Z, H and the composition of an object.
std::vector<double> Reads(long pkg, long obj, long n)
{
    const std::vector<long> ids{-2, -1, 1, 8};
    std::vector<double> v(ids.size(), -1.0);
    const long count = static_cast<long>(ids.size()), unitSet = 0;
    long code = -1;
    TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &count, ids.data(), v.data(), &unitSet, &code);
    const std::vector<double> x = hosttest::Array(pkg, obj, -4, n, &code);
    v.insert(v.end(), x.begin(), x.end());
    return v;
}

TEST(ImpossibleVapourFraction, IsRefusedBeforeTheFlashRuns)
{
    const std::vector<const char*> compounds{"Hydrogen", "n-Octadecane", "n-Octane", "Propane"};
    const std::vector<double> z{0.260612, 0.0431423, 0.389175, 0.307071};
    const long n = static_cast<long>(z.size());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const char* package : {"DIPA", "UNIQUAC/Ideal", "Peng-Robinson"}) {
        SCOPED_TRACE(package);
        long pkg = -1, code = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(package, compounds, &pkg));
        const long feed = hosttest::Object(pkg, "feed");
        std::vector<long> phases{hosttest::Object(pkg, "vapour"), hosttest::Object(pkg, "liquid"),
                                 hosttest::Object(pkg, "heavy")};
        ASSERT_EQ(hosttest::Define(pkg, feed, 6, 5000.0, 350.0, z), 0) << Message();
        std::vector<double> fractions(3, 0.0);
        const long init = 0, pt = 0, liquids = 2, withSolid = 0, others = 0;
        TovEquilibriumObjectFlash(&pkg, &init, &pt, &liquids, &withSolid, &others, &feed, phases.data(),
                                  fractions.data(), &code);
        ASSERT_EQ(code, 0) << Message();
        std::vector<std::vector<double>> before;
        for (long obj : {feed, phases[0], phases[1], phases[2]}) before.push_back(Reads(pkg, obj, n));
        for (const long kind : {1L, 5L})
            for (const double v : {1.5, -0.5, nan}) {
                SCOPED_TRACE("kind " + std::to_string(kind) + ", vapour fraction " + std::to_string(v));
                std::vector<double> asked{v, 0.0, 0.0};
                TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &withSolid, &others, &feed, phases.data(),
                                          asked.data(), &code);
                EXPECT_EQ(code, TOV_E_INVALIDARG) << Message();
                EXPECT_NE(Message().find("vapour fraction"), std::string::npos) << Message();
                size_t k = 0;
                for (long obj : {feed, phases[0], phases[1], phases[2]}) {
                    const std::vector<double> now = Reads(pkg, obj, n);
                    ASSERT_EQ(now.size(), before[k].size());
                    for (size_t i = 0; i < now.size(); ++i)
                        EXPECT_EQ(std::memcmp(&now[i], &before[k][i], sizeof(double)), 0)
                            << "object " << obj << " entry " << i << ": " << before[k][i] << " then " << now[i];
                    ++k;
                }
            }
        hosttest::Terminate();
    }
}

}  // namespace
