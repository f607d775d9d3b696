// Registering, walking, naming and unregistering material objects through
// the C interface. Sorts after the start-up cases (see StartupHostTest).
#include <gtest/gtest.h>

#include <string>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::LastCode;
using hosttest::Message;

// This case uses plain TEST, so no fixture opens a package first. Package handle 0 is offered to a
// system that has been shut down, and the refusal must name the missing start-up rather than an
// unknown handle.
TEST(HostObjectRegistryBeforeStartUp, RegistrationIsRefusedAndTheHandleKept)
{
    hosttest::Terminate();
    long pkg = 0;
    // 77 is a marker: a refused registration must not write to the caller's handle, so even a 0
    // written there would fail the check below.
    long handle = 77;
    long code = 0;
    TovRegisterObject(&pkg, "A", &handle, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(handle, 77);
    EXPECT_EQ(Message(), "Property package system has not been initialized");

    // The validity test has no code argument. Its answer must overwrite the 5 with 0, and the code
    // left by the failed registration must still be readable afterwards.
    long isValid = 5;
    TovRegisterObject(&pkg, "A", &handle, &code);  // leaves E_FAIL as the last code
    TovIsValidObjectHandle(&pkg, &handle, &isValid);
    EXPECT_EQ(isValid, 0);
    EXPECT_EQ(LastCode(), TOV_E_FAIL);
}

class HostObjectRegistry : public hosttest::PackageSession {
protected:
    // Hands the C call the address of its own copy of the handle and returns the code unchecked,
    // so that the refusal cases can compare it themselves.
    long Unregister(long obj)
    {
        long code = 0;
        TovUnregisterObject(&pkg, &obj, &code);
        return code;
    }
    // Starts from -1 so that a call which writes nothing cannot pass for an empty table.
    long Count()
    {
        long count = -1;
        long code = 0;
        TovObjectGetCount(&pkg, &count, &code);
        EXPECT_EQ(code, 0);
        return count;
    }
    // The size given to the C call is the caller's claim, not the real length of the buffer, so
    // small values force a cut. It must not exceed the 512 bytes held here.
    std::string Name(long obj, long size = 64, long expectedCode = 0)
    {
        char buffer[512] = {};
        long code = -1;
        TovGetObjectName(&pkg, &obj, buffer, &size, &code);
        EXPECT_EQ(code, expectedCode);
        return buffer;
    }
};

// Handles are slot numbers counted from 1. With 1, 2 and 3 taken and 2 freed, D fills the hole at
// 2; no hole is left for E, which extends the table to 4. Reading "D" from handle 2 shows that the
// old name B went with its object.
TEST_F(HostObjectRegistry, FreedSlotsAreReusedFirst)
{
    EXPECT_EQ(Register("A"), 1);
    EXPECT_EQ(Register("B"), 2);
    EXPECT_EQ(Register("C"), 3);
    EXPECT_EQ(Unregister(2), 0);
    EXPECT_EQ(Register("D"), 2);
    EXPECT_EQ(Register("E"), 4);
    EXPECT_EQ(Name(2), "D");
    EXPECT_EQ(Count(), 4);
}

TEST_F(HostObjectRegistry, WalkSkipsEmptiedSlots)
{
    Register("A");
    Register("B");
    Register("C");
    ASSERT_EQ(Unregister(2), 0);
    EXPECT_EQ(Count(), 2);

    enum Walk { kHead, kTail, kNext, kPrev };
    struct Case {
        Walk walk;
        long from;
        long id;
        long code;
        const char* message;  // null: any text but "OK"
    };
    // Slots 1 and 3 are live and slot 2 is empty, so next from 1 is 3 and previous from 3 is 1.
    // The start value of the head and tail rows is not used.
    const Case cases[] = {
        {kHead, 0, 1, 0, "OK"},
        {kTail, 0, 3, 0, "OK"},
        {kNext, 1, 3, 0, "OK"},
        {kPrev, 3, 1, 0, "OK"},
        {kNext, 3, 0, TOV_E_FAIL, "current obj is the last object"},
        {kPrev, 1, 0, TOV_E_FAIL, "current obj is the first object"},
        // A handle that names no object says so instead of a stale "OK".
        {kNext, 2, 0, TOV_E_FAIL, nullptr},
        {kPrev, 9, 0, TOV_E_FAIL, nullptr},
    };
    for (const Case& c : cases) {
        // The expected ids never include -5, and 1 is not the success code, so a row passes only
        // if the call writes both results.
        long id = -5;
        long code = 1;
        switch (c.walk) {
        case kHead: TovObjectGetHead(&pkg, &id, &code); break;
        case kTail: TovObjectGetTail(&pkg, &id, &code); break;
        case kNext: TovObjectGetNext(&pkg, &c.from, &id, &code); break;
        case kPrev: TovObjectGetPrev(&pkg, &c.from, &id, &code); break;
        }
        const std::string message = Message();
        EXPECT_EQ(id, c.id) << c.walk << " from " << c.from;
        EXPECT_EQ(code, c.code) << c.walk << " from " << c.from;
        if (c.message != nullptr)
            EXPECT_EQ(message, c.message) << c.walk << " from " << c.from;
        else
            EXPECT_NE(message, "OK") << c.walk << " from " << c.from;
    }
}

TEST_F(HostObjectRegistry, HeadAndTailOfAnEmptyTableFailWithAReason)
{
    // The register and unregister pair at the end of round 0 sets up round 1. It counts on the
    // first object getting handle 1.
    for (int round = 0; round < 2; ++round) {
        // Round 0: no slot at all; round 1: one slot, emptied.
        long id = -5;
        long code = 0;
        TovObjectGetHead(&pkg, &id, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << round;
        EXPECT_EQ(id, 0) << round;
        EXPECT_EQ(Message(), "no registered object") << round;
        TovObjectGetTail(&pkg, &id, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << round;
        EXPECT_EQ(Message(), "no registered object") << round;
        Register("A");
        ASSERT_EQ(Unregister(1), 0);
    }
}

TEST_F(HostObjectRegistry, UnregisterOfANonObjectChangesNothingAndSaysWhy)
{
    Register("A");
    Register("B");
    ASSERT_EQ(Unregister(2), 0);
    // The handles are zero, the emptied slot, one far beyond the table and a negative one. None
    // may disturb the one object still registered.
    for (long bad : {0L, 2L, 40L, -3L}) {
        EXPECT_EQ(Unregister(bad), TOV_E_INVALIDARG) << bad;
        // Taken before Count(), because a successful call sets the message to "OK".
        const std::string message = Message();
        EXPECT_NE(message, "OK") << bad;
        EXPECT_NE(message.find(std::to_string(bad)), std::string::npos) << message;
        EXPECT_EQ(Count(), 1) << bad;
    }
}

TEST_F(HostObjectRegistry, ValidityTestLeavesTheLastCodeAlone)
{
    const long obj = Register("A");
    long code = 0;
    long bad = 7;
    long handle = 0;
    TovRegisterObject(&bad, "X", &handle, &code);
    ASSERT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Unknown Package handle '7'");
    // Repeated after the message has been read, so that the last package call before the loop is a
    // failing one.
    TovRegisterObject(&bad, "X", &handle, &code);

    struct Case {
        long pkg;
        long obj;
        long expected;
    };
    // Only the first row pairs a live package with a live object. The fourth keeps the object
    // handle valid and spoils the package, so the answer must depend on both.
    const Case cases[] = {{pkg, obj, 1}, {pkg, obj + 1, 0}, {pkg, 0, 0}, {bad, obj, 0}, {-1, obj, 0}};
    for (const Case& c : cases) {
        long isValid = 9;
        TovIsValidObjectHandle(&c.pkg, &c.obj, &isValid);
        EXPECT_EQ(isValid, c.expected) << c.pkg << "/" << c.obj;
        EXPECT_EQ(LastCode(), TOV_E_FAIL) << c.pkg << "/" << c.obj;
    }
}

TEST_F(HostObjectRegistry, NamesAreCutToTheBufferAndNeedNotBeUnique)
{
    const long first = Register("Stream");
    const long second = Register("Stream");
    EXPECT_NE(first, second);
    EXPECT_EQ(Name(first), "Stream");
    EXPECT_EQ(Name(second), "Stream");
    // A cut name says so in the code.
    EXPECT_EQ(Name(first, 4, TOV_S_TEXT_CUT), "Str");
    EXPECT_EQ(Name(first, 1, TOV_S_TEXT_CUT), "");
    EXPECT_EQ(Name(first, 7), "Stream");
    EXPECT_EQ(Message(), "OK");
    // A handle that names no object still reads "Unknown", but as a failure.
    EXPECT_EQ(Name(99, 64, TOV_E_FAIL), "Unknown");
    EXPECT_EQ(Message(), "undefined object");
}

TEST_F(HostObjectRegistry, LengthPrefixedNamesInAndOut)
{
    // The string mode is switched in a child process so that the other cases keep the mode they
    // expect.
    hosttest::InChildProcess([&] {
        hosttest::UseStringMode(1);
        // One length byte followed by 200 letters. 200 is above 127, so it turns negative where
        // char is signed; hence the cast here and the unsigned comparison of the returned byte.
        std::string input(201, 'n');
        input[0] = static_cast<char>(200);
        long handle = 0;
        long code = 0;
        TovRegisterObject(&pkg, input.c_str(), &handle, &code);
        ASSERT_EQ(code, 0);

        char buffer[512] = {};
        long size = sizeof buffer;
        TovGetObjectName(&pkg, &handle, buffer, &size, &code);
        EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 200);
        EXPECT_EQ(std::string(buffer + 1, 200), std::string(200, 'n'));
    });
}

TEST_F(HostObjectRegistry, BadPackageHandlesAreRefused)
{
    long deleted = -1;
    long code = 0;
    TovAddPkgFromName("Peng-Robinson", &deleted, &code);
    ASSERT_EQ(code, 0);
    TovDeletePkg(&deleted, &code);
    // A negative handle, the handle of a package just deleted and the number after it. Each is
    // refused with its own number in the text, and the count keeps its -7.
    for (long bad : {-1L, deleted, deleted + 1}) {
        long count = -7;
        TovObjectGetCount(&bad, &count, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << bad;
        EXPECT_EQ(count, -7) << bad;
        EXPECT_EQ(Message(), "Unknown Package handle '" + std::to_string(bad) + "'");
    }
}

}  // namespace
