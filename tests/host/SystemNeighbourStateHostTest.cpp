// A result depends on its state alone. The Lee-Kesler fluids kept their last
// root for any state within 1e-12 of it, so a PT flash from a fresh define
// differed in its last digits from the same flash after other calls
// (nitrogen and ammonia at 133 K): a read next to an earlier state is served
// that state's root no longer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

struct RepeatRow {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
};

const RepeatRow kRepeatRows[] = {
    {"LKP", {"Nitrogen", "Ammonia"}, {0.252552, 0.747448}, 133.097, 2642.3},
    {"LK", {"Nitrogen", "Ammonia"}, {0.252552, 0.747448}, 133.097, 2642.3},
};

// A read at a state one part in 1e13 from the one before it is that
// state's own, as in a fresh session.
TEST(LeeKeslerRoots, AReadNextToAnotherStateIsItsOwn)
{
    for (const RepeatRow& row : kRepeatRows) {
        SCOPED_TRACE(row.package);
        std::vector<std::vector<double>> reads;
        for (bool neighbourFirst : {false, true}) {
            long pkg = -1, code = -1;
            ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(row.package, row.compounds, &pkg));
            const long obj = hosttest::Object(pkg, "state");
            const std::vector<long> ids{1, 8, 9};
            const long n = static_cast<long>(ids.size()), unitSet = 0;
            std::vector<double> v(ids.size(), -1.0);
            if (neighbourFirst) {
                ASSERT_EQ(hosttest::Define(pkg, obj, 1, row.P, row.T, row.z), 0) << Message();
                TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), v.data(), &unitSet, &code);
            }
            ASSERT_EQ(hosttest::Define(pkg, obj, 1, row.P * (1.0 + 1e-13), row.T, row.z), 0) << Message();
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), v.data(), &unitSet, &code);
            ASSERT_EQ(code, 0) << Message();
            reads.push_back(v);
            hosttest::Terminate();
        }
        for (size_t k = 0; k < reads[0].size(); ++k)
            EXPECT_EQ(std::memcmp(&reads[0][k], &reads[1][k], sizeof(double)), 0)
                << "entry " << k << ": " << reads[0][k] << " then " << reads[1][k];
    }
}

}  // namespace
