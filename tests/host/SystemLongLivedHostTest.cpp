// A host that runs for a long time makes and deletes packages by the
// thousand: what a creation costs must not grow with the packages made
// before it, while no handle is ever given twice.
#include <gtest/gtest.h>

#include <string>

#include "HostSessionSupport.h"
#include "support/AllocationCounter.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// Bytes asked of the heap by one creation and deletion of an empty
// package, and the handle it had.
long long CreateAndDelete(long& handle)
{
    long code = -1;
    handle = -1;
    const long long before = tov::test::AllocatedBytes();
    TovAddPkgFromName("Peng-Robinson", &handle, &code);
    EXPECT_EQ(code, 0) << Message();
    TovDeletePkg(&handle, &code);
    EXPECT_EQ(code, 0) << Message();
    return tov::test::AllocatedBytes() - before;
}

TEST(HostLongLived, ACreationAsksNoMoreAfterThousandsOfPackages)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    long handle = -1, previous = -1;
    CreateAndDelete(previous);
    const long long early = CreateAndDelete(handle);
    EXPECT_EQ(handle, previous + 1);
    constexpr int kEarlier = 2000;
    for (int k = 0; k < kEarlier && !HasFailure(); ++k) {
        previous = handle;
        CreateAndDelete(handle);
        ASSERT_EQ(handle, previous + 1) << "a handle came twice";
    }
    // A copy of one slot per package ever made would ask 8 bytes for each.
    const long long late = CreateAndDelete(handle);
    EXPECT_LE(late, early + 1024) << "after " << kEarlier << " packages";
    // A deleted handle stays unknown.
    long code = 0;
    const long old = handle - 1;
    TovDeletePkg(&old, &code);
    EXPECT_EQ(code, 0);
    long count = -1;
    TovGetSelectedCompoundCount(&old, &count, &code);
    EXPECT_LT(code, 0);
    hosttest::Terminate();
}

}  // namespace
