// What the first flash after a compound change sizes: the flash of the kind
// asked for, not every flash of the package; and a flash repeated after it
// allocates nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OilHostSupport.h"
#include "support/AllocationCounter.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

class FlashPreparation : public hosttest::OilSession {
protected:
    void SetUp() override
    {
        hosttest::OilSession::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(
            CutAssay("Crude", "A", {"SLICESTYLE FIXEDCUTS", "NUMBEROFCUTS " + std::to_string(kCuts)}));
        Send("InstallOil Crude A");
        n = Count();
        ASSERT_EQ(n, 3 + kCuts);
        feed = Register("Feed");
        phases = {Register("Vapour"), Register("Liquid")};
        std::vector<double> z(static_cast<size_t>(n), 0.3 / kCuts);
        z[0] = 0.5;
        z[1] = 0.1;
        z[2] = 0.1;
        ASSERT_EQ(Define(feed, 6, 2000.0, 300.0, z), 0) << Message();
    }

    // Bytes asked of the heap by one flash of the kind.
    long long FlashBytes(long kind, long* code)
    {
        const long init = 0, liqCount = 1, withSolid = 0, others = 0;
        std::vector<double> fractions(2, 0.0);
        const long long before = tov::test::AllocatedBytes();
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases.data(),
                                  fractions.data(), code);
        return tov::test::AllocatedBytes() - before;
    }

    static constexpr long kCuts = 120;
    long n = 0;
    long feed = -1;
    std::vector<long> phases;
};

TEST_F(FlashPreparation, TheFirstFlashSizesOnlyItsOwnFlashObject)
{
    // Every flash of the package holds n x n work matrices; all of them
    // together are more than twenty such sets of three.
    const long long matrixSet = 3LL * n * n * static_cast<long long>(sizeof(double));
    long code = -1;
    const long long first = FlashBytes(0, &code);
    ASSERT_GE(code, 0) << Message();
    EXPECT_LT(first, 6 * matrixSet) << "bytes of the first PT flash after the install";

    EXPECT_EQ(FlashBytes(0, &code), 0) << "bytes of a PT flash repeated";
    ASSERT_GE(code, 0) << Message();

    // Another kind is sized at its own first flash, and a compound change
    // sizes the PT flash again at its next one.
    EXPECT_GT(FlashBytes(2, &code), 0);
    TovAddCompound(&pkg, "n-Butane", &code);
    ASSERT_EQ(code, 0) << Message();
    const long long again = FlashBytes(0, &code);
    EXPECT_GT(again, 0);
    EXPECT_LT(again, 6 * matrixSet);
}

}  // namespace
