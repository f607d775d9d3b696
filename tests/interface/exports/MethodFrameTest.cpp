/*
 * Checks the layers a library call passes through and the list copy that hands texts to a host.
 * RunMethodFrame tests the start-up flag, runs the work and turns exceptions into a code and
 * message as its catch mode demands. GuardExport lies outside it, stores the code for the caller
 * and for the thread, and lets no exception out. Calls share one lock, which a thread may take
 * again from inside a host callback while other threads wait. The start-up flag and the callback
 * are global, so tests put them back.
 */
#include "interface/exports/MethodFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "interface/instance/CAPIInstance.h"
#include "properties/framework/InterfaceSettings.h"

namespace {

// The calling thread's last code as a host reads it.
long LastCode()
{
    // The odd start value would show up in a check if the export wrote nothing.
    long code = 12345;
    TovMethodReturnCode(&code);
    return code;
}

// The flag belongs to the one API instance, so it is cleared after each test and later tests do
// not inherit a started system.
class MethodFrameTest : public ::testing::Test {
protected:
    void SetUp() override { TheAPIInstance().initialized = true; }
    void TearDown() override { TheAPIInstance().initialized = false; }
};

TEST_F(MethodFrameTest, RefusesBeforeStartUpUnlessTheMethodSkipsTheTest)
{
    TheAPIInstance().initialized = false;
    std::string message;
    bool ran = false;
    auto work = [&ran] {
        ran = true;
        return 0L;
    };
    EXPECT_EQ(tov::RunMethodFrame("TovSome", message, work), TOV_E_FAIL);
    EXPECT_EQ(message, "Property package system has not been initialized");
    EXPECT_FALSE(ran);
    // The last argument turns the start-up test off. The work now runs although the flag is still
    // false, and the refusal text from the first call is replaced by OK.
    EXPECT_EQ(tov::RunMethodFrame("TovSome", message, work, tov::FrameCatch::kNone, false), 0);
    EXPECT_EQ(message, "OK");
    EXPECT_TRUE(ran);
}

TEST_F(MethodFrameTest, ExceptionVariants)
{
    struct Case {
        tov::FrameCatch catching;
        bool standard;
        const char* message;
    } cases[] = {
        {tov::FrameCatch::kGuarded, true, "API-Try/Catch."},
        {tov::FrameCatch::kGuarded, false, "API-Try/Catch."},
        {tov::FrameCatch::kNamed, true, "bad input"},
        {tov::FrameCatch::kNamed, false, "Unknown error in TovSome"},
    };
    // The guarded mode gives the same fixed text for whatever was thrown. The named mode passes on
    // the text of a standard exception and, for anything else such as the thrown 42, names the
    // method instead.
    for (const Case& c : cases) {
        std::string message;
        const long result = tov::RunMethodFrame(
            "TovSome", message,
            [&c]() -> long {
                if (c.standard) throw std::runtime_error("bad input");
                throw 42;
            },
            c.catching);
        EXPECT_EQ(result, TOV_E_FAIL) << c.message;
        EXPECT_EQ(message, c.message);
    }
    std::string message;
    // Without a catch mode the frame lets the exception through, so an outer layer such as
    // GuardExport has to stop it.
    EXPECT_THROW(tov::RunMethodFrame("TovSome", message, []() -> long { throw std::runtime_error("x"); }),
                 std::runtime_error);
}

TEST_F(MethodFrameTest, ExportGuardStoresTheCodeAndStopsEveryException)
{
    long code = 0;
    EXPECT_EQ(tov::GuardExport("TovSome", &code, [] { return 7L; }), 7);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(LastCode(), 7);
    // The code pointer may be null. The code is still returned and kept as the thread's last code.
    EXPECT_EQ(tov::GuardExport("TovSome", nullptr, [] { return -3L; }), -3);
    EXPECT_EQ(LastCode(), -3);

    EXPECT_EQ(tov::GuardExport("TovSome", &code, []() -> long { throw std::bad_alloc(); }), TOV_E_FAIL);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(LastCode(), TOV_E_FAIL);
    EXPECT_EQ(LastMessage, "DLL-Try/Catch.");
}

// A host callback made inside a call may call the library again on the same
// thread (the lock is taken twice), while another thread's call waits for
// the outer call to end and then reads its own outcome.
long ReenteringCallback(long* code)
{
    // The length goes in as the size of the buffer, so it must be set before the call.
    char text[64] = {};
    long length = sizeof text;
    TovMessageString(text, &length);
    long count = -1;
    TovGetPkgCount(&count, code);  // an export of its own, under the held lock
    return std::strcmp(text, "from the library") == 0 ? 1 : 0;
}

TEST_F(MethodFrameTest, HostCallbacksMayCallBackIntoTheLibrary)
{
    // From here until the reset below, callback messages go to ReenteringCallback.
    tov::SetHostCallback(&ReenteringCallback);
    long answer = -1;
    long callbackCode = -1;
    bool otherRanInside = false;
    bool outerDone = false;
    long otherCode = 1;
    std::string otherMessage;
    // Declared outside the outer call so that it can be joined after that call has ended. Joining
    // it inside would deadlock, since it waits for the lock the outer call holds.
    std::thread other;
    auto outer = std::async(std::launch::async, [&] {
        long code = 0;
        tov::GuardExport("TovOuter", &code, [&] {
            other = std::thread([&] {
                long count = 0;
                // Blocks until the outer call gives up the lock. The plain flag outerDone is
                // written under that lock and read only after this call has taken it, which orders
                // the two accesses.
                TovGetPkgCount(&count, &otherCode);
                otherRanInside = !outerDone;
                otherMessage = LastMessage;
            });
            // The callback gets this pointer and hands it to TovGetPkgCount, which overwrites the
            // 3 with 0. Finding 0 at the end proves that the inner export ran.
            callbackCode = 3;
            answer = tov::SendHostCallbackMessage("from the library", &callbackCode);
            // Time for the other thread to reach the lock.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            outerDone = true;
            return 0L;
        });
        return code;
    });
    // Waits with a limit so that a lock which cannot be taken twice is reported as a failure here.
    ASSERT_EQ(outer.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the callback deadlocked";
    // The results of the other thread may be read only after this join.
    other.join();
    tov::SetHostCallback(nullptr);
    EXPECT_EQ(outer.get(), 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(callbackCode, 0);
    EXPECT_FALSE(otherRanInside);
    EXPECT_EQ(otherCode, 0);
    EXPECT_EQ(otherMessage, "OK");
}

// Each text and its NUL only: a length is a bound, never a size to clear.
TEST(CopyStringListToBuffers, CutsFillsMissingEntriesAndWritesNothingAfterTheNul)
{
    // With buffers of 8 the second entry keeps 7 characters and its NUL: "a much " and the end
    // mark.
    const std::vector<std::string> list{"alpha", "a much longer entry", "c"};
    char storage[4][8];
    std::memset(storage, '#', sizeof storage);
    char* buffers[4] = {storage[0], storage[1], storage[2], storage[3]};
    StringMode = 1;  // ignored by list copies
    CopyStringListToBuffers(list, buffers, 4, 8);
    StringMode = 0;
    // The explicit length of 8 keeps the bytes behind the NUL in the comparison. A plain C string
    // comparison would stop at the NUL and miss a cleared tail.
    EXPECT_EQ(std::string(storage[0], 8), std::string("alpha\0##", 8));
    EXPECT_EQ(std::string(storage[1], 8), std::string("a much \0", 8));
    EXPECT_EQ(std::string(storage[2], 8), std::string("c\0######", 8));
    // The list has no fourth entry, so this buffer becomes an empty text instead of keeping its
    // old content.
    EXPECT_EQ(std::string(storage[3], 8), std::string("\0#######", 8));

    // Fewer buffers than entries: only those are written.
    std::memset(storage, '#', sizeof storage);
    CopyStringListToBuffers(list, buffers, 1, 8);
    EXPECT_STREQ(storage[0], "alpha");
    EXPECT_EQ(storage[1][0], '#');

    std::memset(storage, '#', sizeof storage);
    // A length of 0 leaves no room even for a NUL, so nothing is written. A null buffer array is
    // likewise passed over.
    CopyStringListToBuffers(list, buffers, 4, 0);
    CopyStringListToBuffers(list, nullptr, 4, 8);
    EXPECT_EQ(storage[0][0], '#');
}

}  // namespace
