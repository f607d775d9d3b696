// Information lines, keyed package messages, keyword commands with their
// stored package commands, and the host callback, through the C exports only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::LastCode;
using hosttest::Message;

// Sends keys and arguments to the library as text and compares the code, the answer and the stored
// message that come back. Command wraps one keyed call and returns a Reply, while PackageInfo
// collects the information lines. The HostCommands tests work on the live package pkg; the plain
// tests either terminate the system first or only set a callback. Bodies that change process-wide
// settings run through InChildProcess, because other tests here expect the starting values. The
// message is shared state, so a test reads it before another call can replace it.
struct Reply {
    // Neither 0 nor a negative failure code, so a call that never writes its code fails the checks
    // for success and for failure alike.
    long code = 12345;
    std::string result;
};

// The handle is taken by value and the address of that copy is passed on, so tests can give
// literals such as -1 or 0 and their own handle stays unchanged.
Reply Command(long handle, const char* key, const char* argument)
{
    Reply r;
    // The fill holds no zero byte, so an expected empty result proves that the call itself wrote
    // the terminator.
    std::vector<char> buffer(4096, '#');
    const long length = static_cast<long>(buffer.size());
    TovCustomCommand(&handle, key, argument, buffer.data(), &length, &r.code);
    r.result = buffer.data();
    return r;
}

// Capacity is the number of line buffers offered, each of length characters. The count written
// back is the number of lines that exist and may exceed the capacity; a capacity of 0 asks for the
// count alone.
std::vector<std::string> PackageInfo(long capacity, long* count, long length = 256)
{
    std::vector<std::vector<char>> storage(static_cast<size_t>(capacity), std::vector<char>(length, '#'));
    std::vector<char*> pointers;
    // The pointers are taken once storage has its final size, since a later growth could leave the
    // array pointing at nothing useful.
    for (auto& s : storage) pointers.push_back(s.data());
    long code = -1;
    TovGetPackageInfo(pointers.data(), &capacity, &length, count, &code);
    EXPECT_EQ(code, 0) << Message();
    std::vector<std::string> lines;
    for (auto* p : pointers) lines.emplace_back(p);
    return lines;
}

TEST(HostInformation, AnswersBeforeStartUp)
{
    // An earlier test in the same process may have left the system started, and these answers must
    // not depend on that.
    hosttest::Terminate();
    double first = 0, second = 0;
    long code = -1;
    TovCheckPackageVersion(&first, &second, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(first, 6.5);
    EXPECT_EQ(second, 6.5);
    long count = 0;
    const std::vector<std::string> lines = PackageInfo(3, &count);
    // Three buffers were offered, yet the count still tells of five lines or more: it is not
    // clipped to the capacity.
    EXPECT_GE(count, 5);
    EXPECT_EQ(lines[0], "Version = 6.5000 (ServicePack 0)");
    EXPECT_EQ(lines[1], "Build = 111123");
    EXPECT_EQ(lines[2], "Extension SDK Version = 1.0000");
}

TEST(HostInformation, IdentificationLeavesTheLastCodeOfAFailedCall)
{
    hosttest::Terminate();
    long handle = 0, count = 0, code = 0;
    // With the system terminated, handle 0 names no package, so this call leaves the failure code
    // that the rest of the test watches.
    TovGetSelectedCompoundCount(&handle, &count, &code);
    ASSERT_EQ(code, TOV_E_FAIL);
    double version = 0, second = 0;
    TovGetPackageVersion(&version, &code);
    EXPECT_EQ(code, 0);
    // The code argument and the last code are separate: the version query reports its own success
    // in the first and leaves the second alone.
    EXPECT_EQ(LastCode(), TOV_E_FAIL);
    TovCheckPackageVersion(&version, &second, &code);
    EXPECT_EQ(LastCode(), TOV_E_FAIL);
}

// The base supplies pkg. The tests rely on it being the only live package at the start, which is
// why ActiveCount is expected to answer 1.
class HostCommands : public hosttest::PackageSession {};

TEST_F(HostCommands, InformationLinesEndWithOnePreferenceLineEach)
{
    long count = 0;
    // A first call without buffers learns the count, so that the second can offer exactly two more
    // than needed.
    PackageInfo(0, &count);
    ASSERT_GE(count, 5);
    const std::vector<std::string> lines = PackageInfo(count + 2, &count);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(lines[3].rfind("UserDatabasePath = ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4].rfind("Default Flash Version = ", 0), 0u) << lines[4];
    for (long i = 5; i < count; ++i) EXPECT_NE(lines[static_cast<size_t>(i)].find(" = "), std::string::npos);
    // The two spare buffers must come back as empty strings, not with their fill of # characters.
    EXPECT_EQ(lines[static_cast<size_t>(count)], "");
    EXPECT_EQ(lines[static_cast<size_t>(count) + 1], "");

    // The same lines are also available as one text, joined by semicolons with none after the
    // last.
    const Reply info = Command(pkg, "Pkg", "Info");
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.result.rfind("Version = 6.5000 (ServicePack 0);Build = 111123;", 0), 0u) << info.result;
    EXPECT_NE(info.result.back(), ';');
}

TEST_F(HostCommands, AmineConstantsNeedTwoNumbers)
{
    long handled = -1, code = -1;
    // Two numbers are accepted with handled at 0. An unknown target and key below give the same
    // pair of values, so they do not tell a message that was taken from one that was ignored.
    TovSendKyrMessage(&pkg, "USER", "AMINEMTCP", "3.0 -0.1", &handled, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(handled, 0);
    TovSendKyrMessage(&pkg, "USER", "AMINEMTCP", "3.0", &handled, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_NE(Message().find("AMINEMTCP"), std::string::npos);
    TovSendKyrMessage(&pkg, "USER", "AMINEMTCPRESTORE", "", &handled, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(handled, 0);
    TovSendKyrMessage(&pkg, "SomeModel", "nobody-knows", "1", &handled, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(handled, 0);
    long deleted = 9;
    // The same message went through with pkg; only the handle differs here, so a handle without a
    // package is what makes it fail.
    TovSendKyrMessage(&deleted, "USER", "AMINEMTCPRESTORE", "", &handled, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
}

TEST_F(HostCommands, ProcessWideNumbersTakeOnlyNumbers)
{
    hosttest::InChildProcess([&] {
        struct Case {
            const char* key;
            const char* argument;
            long code;
            const char* result;
        };
        // The rows run in order and share one limit. 60 is lowered to 50, 49 is kept, and in the
        // third row leading blanks and trailing words are ignored, leaving 7. A text that does not
        // begin with a number fails with an empty result.
        const Case cases[] = {
            {"MaxPkgInstances", "60", 0, "50"},
            {"MaxPkgInstances", "49", 0, "49"},
            {"MaxPkgInstances", "  7 packages", 0, "7"},
            {"MaxPkgInstances", "many", TOV_E_FAIL, ""},
            {"StabTest", "3", 0, "3"},
            {"StabTest", "", TOV_E_FAIL, ""},
            {"FlashVersion", "x1", TOV_E_FAIL, ""},
        };
        for (const Case& c : cases) {
            const Reply r = Command(pkg, c.key, c.argument);
            EXPECT_EQ(r.code, c.code) << c.key << " " << c.argument;
            EXPECT_EQ(r.result, c.result) << c.key << " " << c.argument;
            if (c.code < 0) {
                EXPECT_EQ(Message(), std::string("Argument is not a number: ") + c.argument);
            }
        }
        // The 7 comes from the third row, so the refused "many" changed nothing. Handle -1 shows
        // that this key needs no live package.
        EXPECT_EQ(Command(-1, "Pkg", "MaxPkgInstances").result, "7");

        // A limit below the number of live packages is accepted. It removes none of them but
        // refuses the next one, so the active count stays at 1.
        EXPECT_EQ(Command(pkg, "MaxPkgInstances", "0").result, "0");
        long second = -1, code = 0;
        TovAddPkgFromName("Peng-Robinson", &second, &code);
        EXPECT_LT(code, 0);
        EXPECT_EQ(Command(-1, "Pkg", "ActiveCount").result, "1");
    });
}

TEST_F(HostCommands, FlashVersionRebuildsEveryLivePackageSkippingDeletedSlots)
{
    hosttest::InChildProcess([&] {
        long second = -1, code = 0;
        TovAddPkgFromName("Peng-Robinson", &second, &code);
        ASSERT_EQ(code, 0) << Message();
        // Deleting the first package leaves a slot without one, which the rebuild started by the
        // next command has to step over.
        TovDeletePkg(&pkg, &code);
        ASSERT_EQ(code, 0);
        const Reply r = Command(second, "FlashVersion", "385");
        EXPECT_EQ(r.code, 0) << Message();
        long count = 0;
        const std::vector<std::string> lines = PackageInfo(5, &count);
        EXPECT_EQ(lines[4], "Default Flash Version = 1");
        // Back to the default version: the flash objects are rebuilt again and flash.
        EXPECT_EQ(Command(second, "FlashVersion", "0").code, 0);
        // Compounds are added after both rebuilds, so the flash below runs on rebuilt objects.
        // Their order is the order of the fractions in z.
        for (const char* name : {"Methane", "Propane"}) TovAddCompound(&second, name, &code);
        long feed = -1;
        long phase = 0, unitSet = 0;
        const double P = 2000, T = 250, z[] = {0.5, 0.5};
        TovDefineObject(&second, &feed, &phase, &P, &T, z, &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
        long vapour = -1, liquid = -1;
        TovRegisterObject(&second, "V", &vapour, &code);
        TovRegisterObject(&second, "L", &liquid, &code);
        const long objects[] = {vapour, liquid};
        double fractions[2] = {};
        const long init = 0, kind = 0, liquids = 1, solid = 0, others = 0;
        TovEquilibriumObjectFlash(&second, &init, &kind, &liquids, &solid, &others, &feed, objects, fractions, &code);
        // Only a negative code is a failure here; a positive one is let through.
        EXPECT_GE(code, 0) << Message();
        EXPECT_NEAR(fractions[0] + fractions[1], 1.0, 1e-9);
    });
}

TEST_F(HostCommands, PkgKeysReportInterfaceState)
{
    long count = 0, code = 0, bad = 99;
    TovGetSelectedCompoundCount(&bad, &count, &code);
    ASSERT_EQ(code, TOV_E_FAIL);
    const std::string failure = Message();
    Reply r = Command(pkg, "Pkg", "LastMessage");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.result, failure);

    // The same failure is raised again because the successful LastMessage call may have replaced
    // the message. An unknown Pkg argument then fails without writing a message of its own, unlike
    // an unknown key.
    TovGetSelectedCompoundCount(&bad, &count, &code);
    r = Command(pkg, "Pkg", "Unknown");
    EXPECT_EQ(r.code, TOV_E_FAIL);
    EXPECT_EQ(r.result, "");
    EXPECT_EQ(Message(), failure);

    EXPECT_EQ(Command(pkg, "Pkg", "ActiveCount").result, "1");
    // This is the starting limit; the values set in the child process of the other test must not
    // show here.
    EXPECT_EQ(Command(pkg, "Pkg", "MaxPkgInstances").result, "5");
    EXPECT_EQ(Command(pkg, "Get", "UserDBPath").code, 0);

    r = Command(pkg, "Bogus", "some text");
    EXPECT_EQ(r.code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Unknown command = Bogus: some text");
    // A known key with an unknown argument gets the same wording as an unknown key.
    r = Command(pkg, "Get", "Other");
    EXPECT_EQ(Message(), "Unknown command = Get: Other");

    // "Oil" runs the package's oil commands: the status, then the answer.
    r = Command(pkg, "Oil", "AddOil Crude1");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.result, "Added Oil Crude1");
    EXPECT_EQ(Message(), "OK: Added Oil Crude1");
    r = Command(pkg, "Oil", "anything");
    EXPECT_EQ(r.code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Error: Invalid command");
}

TEST_F(HostCommands, StartedSystemKeysAreRefusedBeforeStartUp)
{
    hosttest::Terminate();
    // The message checked in the loop shows that the missing start-up is the reason for the
    // refusal, not handle 0 or the argument.
    for (const char* key : {"MaxPkgInstances", "FlashVersion", "GetStoreData", "KYRThermo", "Oil", "ExtnPkgDesc"}) {
        EXPECT_EQ(Command(0, key, "1").code, TOV_E_FAIL) << key;
        EXPECT_EQ(Message(), "Property package system has not been initialized") << key;
    }
    EXPECT_EQ(Command(0, "Pkg", "ActiveCount").result, "0");
    // The joined text needs a started system, although the same lines can be read one by one
    // before start-up.
    EXPECT_EQ(Command(0, "Pkg", "Info").code, TOV_E_FAIL);
}

TEST_F(HostCommands, PackageCommandsAreStoredInArrivalOrder)
{
    EXPECT_EQ(Command(pkg, "GetStoreData", "").result, "");
    const Reply first = Command(pkg, "KYRThermo", "KYRThermo SetA 1 2");
    // No model of this package takes the command; it is stored all the same.
    EXPECT_EQ(first.code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "CustomCommand = KYRThermo: KYRThermo SetA 1 2 not catched.");
    Command(pkg, "KYRThermo", "KYRThermo SetB {note} x");
    // Stored entries are the key, a blank, the argument and a semicolon. This argument does not
    // begin with KYRThermo, so it is left out of the stored text below.
    Command(pkg, "KYRThermo", "OtherTarget SetC y");
    const Reply stored = Command(pkg, "GetStoreData", "");
    EXPECT_EQ(stored.code, 0);
    EXPECT_EQ(stored.result, "KYRThermo KYRThermo SetA 1 2;KYRThermo KYRThermo SetB {note} x;");

    long code = 0;
    // Deleting the package drops its stored text, and a command sent to the dead handle afterwards
    // is not stored either.
    TovDeletePkg(&pkg, &code);
    EXPECT_EQ(Command(pkg, "GetStoreData", "").result, "");
    const Reply deleted = Command(pkg, "KYRThermo", "KYRThermo SetD 1");
    EXPECT_EQ(deleted.code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "No TovThermoContainer created.");
    EXPECT_EQ(Command(pkg, "GetStoreData", "").result, "");
}

TEST_F(HostCommands, ReplayRunsEverySegmentEndedBySemicolon)
{
    long target = -1, code = 0;
    TovAddPkgFromName("Peng-Robinson", &target, &code);
    ASSERT_EQ(code, 0) << Message();
    struct Case {
        const char* text;
        const char* stored;
    };
    // In the first row the empty segment between the two semicolons is skipped, and B is still run
    // although A fails. In the second row D has no closing semicolon, so only C is run and stored.
    const Case cases[] = {
        {"KYRThermo KYRThermo A 1;;KYRThermo KYRThermo B 2;", "KYRThermo KYRThermo A 1;KYRThermo KYRThermo B 2;"},
        {"KYRThermo KYRThermo C 3;KYRThermo KYRThermo D 4", "KYRThermo KYRThermo C 3;"},
    };
    for (const Case& c : cases) {
        // A new package for each row starts with an empty store, so the comparison sees this row's
        // commands alone.
        long fresh = -1;
        TovAddPkgFromName("Peng-Robinson", &fresh, &code);
        ASSERT_EQ(code, 0) << Message();
        const Reply r = Command(fresh, "RecallData", c.text);
        EXPECT_EQ(r.code, TOV_E_FAIL) << c.text;
        EXPECT_EQ(Command(fresh, "GetStoreData", "").result, c.stored) << c.text;
        TovDeletePkg(&fresh, &code);
    }
    // A segment without a blank is a key with an empty argument.
    const Reply bare = Command(target, "RecallData", "Bogus;");
    EXPECT_EQ(bare.code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Unknown command = Bogus: ");
    // Only failures reach the message.
    const Reply fine = Command(target, "RecallData", "Pkg ActiveCount;");
    EXPECT_EQ(fine.code, 0);
    EXPECT_EQ(Message(), "OK");
}

TEST_F(HostCommands, StoredTextsOutliveAShutDownUnderTheirHandle)
{
    Command(pkg, "KYRThermo", "KYRThermo Keep 1");
    hosttest::Terminate();
    long code = -1, again = -1;
    TovInitializePkg(&code);
    ASSERT_EQ(code, 0) << Message();
    TovAddPkgFromName("Peng-Robinson", &again, &code);
    // The texts are kept by handle number, so the check below means something only if the new
    // package gets the old number.
    ASSERT_EQ(again, pkg);
    EXPECT_EQ(Command(again, "GetStoreData", "").result, "KYRThermo KYRThermo Keep 1;");
    // Replacing the package under a handle clears its stored text, as deleting it does.
    TovReplacePkgFromName("Peng-Robinson", &again, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(Command(again, "GetStoreData", "").result, "");
}

TEST_F(HostCommands, LengthPrefixedTextsInStringModeOne)
{
    hosttest::InChildProcess([&] {
        hosttest::UseStringMode(1);
        // In this mode the first byte holds the length and no terminator follows: 3 for Pkg, 11
        // for ActiveCount. The answer has the same form, a 1 followed by the character 1.
        const char key[] = {3, 'P', 'k', 'g'};
        const char argument[] = {11, 'A', 'c', 't', 'i', 'v', 'e', 'C', 'o', 'u', 'n', 't'};
        char result[8] = {};
        const long length = sizeof result;
        long code = -1;
        TovCustomCommand(&pkg, key, argument, result, &length, &code);
        EXPECT_EQ(code, 0) << Message();
        EXPECT_EQ(result[0], 1);
        EXPECT_EQ(result[1], '1');

        const long global = -1, engine = 0, valueLength = 32;
        const char name[] = {7, 'V', 'o', 'l', 'R', 'o', 'o', 't'};
        char value[32] = {};
        long needed = -1, inherited = -1;
        TovGetPkgConfigCommand(&global, &engine, name, value, &valueLength, &needed, &inherited, &code);
        EXPECT_EQ(code, 0) << Message();
        // The text starts after its length byte, so the string is built from value + 1 with
        // value[0] characters.
        EXPECT_EQ(std::string(value + 1, static_cast<size_t>(value[0])), "Standard");
    });
}

// --- host callback -------------------------------------------------------------

long gSeenCode = 0;
// Copied while the callback runs, because the message may be different once TovSetCallback has
// returned.
std::string gSeenMessage;
int gCalls = 0;

// Returns 7 so that the test can recognise its own answer in what TovSetCallback returns. A null
// code pointer is recorded as -1, which the check for 99 would catch.
long TestCallback(long* code)
{
    ++gCalls;
    gSeenCode = code != nullptr ? *code : -1;
    gSeenMessage = Message();
    return 7;
}

TEST(HostCallback, GreetsTheNewCallbackAndReturnsItsAnswer)
{
    gCalls = 0;
    long code = -1;
    const long answer = TovSetCallback(&TestCallback, &code);
    EXPECT_EQ(answer, 7);
    EXPECT_EQ(code, 0);
    // The 99 handed to the callback is only an argument; it does not stay behind as the last code.
    EXPECT_EQ(LastCode(), 0);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(gSeenCode, 99);
    EXPECT_EQ(gSeenMessage, "KYR Thermo 111123: callback is ready");

    code = -1;
    // Passing null calls nothing, so gCalls stays at 1, and the return value is the length of the
    // greeting instead of a callback's answer.
    const long removed = TovSetCallback(nullptr, &code);
    EXPECT_EQ(removed, static_cast<long>(std::string("KYR Thermo 111123: callback is ready").size()));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(gCalls, 1);
}

}  // namespace
