// The ln phi memory keeps the entry a flash's own phase read last through a
// run of one-off compositions (a stability test's trials): the result check
// and the host's reads of that phase then find it instead of solving the
// cubic again. An entry only trials read goes round with the rest.
#include <gtest/gtest.h>

#include <vector>

#include "models/cubic/CubicLnPhiMemory.h"

namespace {

CubicLnPhiMemory::Key KeyOf(const std::vector<double>& x)
{
    CubicLnPhiMemory::Key key;
    key.x = x.data();
    key.n = static_cast<int>(x.size());
    key.T = 300.0;
    key.P = 101.325;
    return key;
}

struct MemoryRunCase {
    const char* label;
    bool readByPhase;  // the lookup came with the phase's result cache
    int trials;        // one-off compositions stored after it
    bool found;
};

TEST(CubicLnPhiMemory, PhaseReadLastOutlivesTrialStores)
{
    const MemoryRunCase cases[] = {
        {"phase entry through a long trial run", true, 24, true},
        {"trial-read entry pushed out by as many stores as there are entries", false, 6, false},
        {"trial-read entry within the round", false, 4, true},
    };
    const int liquid = 1;
    for (const MemoryRunCase& c : cases) {
        SCOPED_TRACE(c.label);
        CubicLnPhiMemory memory;
        ASSERT_TRUE(memory.Prepare(liquid, 3));
        const std::vector<double> feed = {0.3, 0.4, 0.3};
        const std::vector<double> feedLnPhi = {-1.5, -2.5, -3.5};
        memory.Store(liquid, KeyOf(feed), feedLnPhi.data(), 0, false);
        bool sameType = false;
        ASSERT_NE(memory.Find(liquid, KeyOf(feed), false, sameType, c.readByPhase), nullptr);
        for (int t = 0; t < c.trials; ++t) {
            const double main = 0.5 + 0.01 * t;
            const std::vector<double> trial = {main, (1.0 - main) / 2.0, (1.0 - main) / 2.0};
            const std::vector<double> lnPhi = {-0.1 * t, -0.2 * t, -0.3 * t};
            memory.Store(liquid, KeyOf(trial), lnPhi.data(), 0, false);
        }
        const CubicLnPhiMemory::Entry* hit = memory.Find(liquid, KeyOf(feed), false, sameType);
        EXPECT_EQ(hit != nullptr, c.found);
        if (hit != nullptr) {
            EXPECT_TRUE(sameType);
            EXPECT_EQ(hit->lnPhi, feedLnPhi);
        }
    }
}

}  // namespace
