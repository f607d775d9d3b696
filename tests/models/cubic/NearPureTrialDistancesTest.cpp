// The near-pure trials' distances kept against the stability test's plane
// are read by the result check only where its plane is that one, bit for
// bit, at every compound of the feed: a plane that differs anywhere the
// trials weigh is evaluated afresh.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "flash/FlashResultCheck.h"
#include "models/cubic/CubicPackageTestSupport.h"
#include "properties/framework/FlashPkgAccess.h"

namespace {

struct KeptPlaneCase {
    const char* label;
    std::vector<double> z;
    int changed;  // the compound whose plane value the reader moves by one ulp, -1 for none
    bool read;
};

TEST(NearPureTrialDistances, ReadOnlyAgainstTheKeptPlane)
{
    const KeptPlaneCase cases[] = {
        {"the same plane", {0.3, 0.4, 0.3}, -1, true},
        {"one ulp at a feed compound", {0.3, 0.4, 0.3}, 1, false},
        {"one ulp at a compound the feed lacks", {0.5, 0.5, 0.0}, 2, true},
    };
    for (const KeptPlaneCase& c : cases) {
        SCOPED_TRACE(c.label);
        cubictest::FamilyPackage pkg("Peng-Robinson", "TovStdPengRobinson");
        ASSERT_TRUE(pkg.ok) << pkg.message;
        ASSERT_TRUE(pkg.Add({"n-Hexane", "n-Heptane", "n-Octane"}));
        FlashPkgAccess access(&pkg.Package());
        NearPureTrials trials;
        trials.Allocate(3);
        trials.Evaluate(access, c.z.data(), 3, 101.325, 300.0, 0);
        ASSERT_GT(trials.Count(), 0);
        const std::vector<double> plane = {-1.25, -2.5, -3.75};
        EXPECT_EQ(trials.DistancesAgainst(plane.data()), nullptr);  // nothing kept yet
        trials.KeepDistances(plane.data());
        std::vector<double> reader = plane;
        if (c.changed >= 0) reader[c.changed] = std::nextafter(reader[c.changed], 0.0);
        const double* kept = trials.DistancesAgainst(reader.data());
        ASSERT_EQ(kept != nullptr, c.read);
        if (kept == nullptr) continue;
        for (int k = 0; k < trials.Count(); ++k) {
            if (!trials.Usable(k)) continue;
            EXPECT_EQ(std::bit_cast<uint64_t>(kept[k]), std::bit_cast<uint64_t>(trials.Distance(k, reader.data())))
                << "trial " << k;
        }
        // A new evaluation keeps nothing until it is kept again.
        trials.Evaluate(access, c.z.data(), 3, 101.325, 300.01, 0);
        EXPECT_EQ(trials.DistancesAgainst(plane.data()), nullptr);
    }
}

}  // namespace
