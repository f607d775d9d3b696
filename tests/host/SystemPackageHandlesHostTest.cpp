// Package handles, the package lists and shut-down as a host sees them
// through the C interface of the built library. Every case starts from a
// terminated system and terminates it again. The file sorts after the
// start-up cases, which need a process that has read no preference file yet.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <cstring>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// The code starts at -1, so a shut-down that left it unwritten could not pass for success. The
// fixture ignores the result; the shut-down tests compare it with 0.
long Terminate()
{
    long code = -1;
    TovTerminatePkg(&code);
    return code;
}

// The call writes straight into the caller's variable, on failure too, where the tests below
// expect -1. A test that reuses one variable therefore loses its earlier handle after a refused
// creation.
long AddByName(const char* name, long* handle = nullptr)
{
    long local = -99;
    long code = 0;
    TovAddPkgFromName(name, handle != nullptr ? handle : &local, &code);
    return code;
}

// Works on its own copy of the handle, so the caller's variable still holds the old number
// afterwards and can be used to probe the deleted package.
long Delete(long handle)
{
    long code = 0;
    TovDeletePkg(&handle, &code);
    return code;
}

// Reads the buffer as a NUL-terminated string, so it suits the plain string mode only; in the
// length-prefixed mode the first byte would be a count. The text comes back whatever the code
// says, since a failed call also writes one.
std::string Description(long handle, long* code)
{
    char buffer[TOV_PKG_DESCRIPTION_SIZE] = {};
    TovPkgDescription(&handle, buffer, code);
    return buffer;
}

// Gives each test a freshly started system, in which handles count from 0. The tests rely on this
// when they compare handles with exact numbers.
class PackageHandlesHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        Terminate();
        long code = -1;
        TovInitializePkg(&code);
        // A fatal failure here keeps the test body from running, while TearDown still does.
        ASSERT_EQ(code, 0) << Message();
    }
    void TearDown() override
    {
        // Mode 0 gives the plain strings that Description and the message comparisons need. The
        // option takes no package handle, so it is set back here rather than left to the deletion
        // of a package.
        const long plain = 0;
        TovStringOption(&plain);
        Terminate();
    }
};

// Handle 0 is created and deleted, and the next creation must give 1. A host still holding the old
// 0 then gets an error instead of reaching the newer package.
TEST_F(PackageHandlesHost, DeletedHandlesAreNeverReissued)
{
    long handle = -1;
    ASSERT_EQ(AddByName("Peng-Robinson", &handle), 0) << Message();
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(Delete(0), 0);
    ASSERT_EQ(AddByName("Peng-Robinson", &handle), 0) << Message();
    EXPECT_EQ(handle, 1);

    long code = 0;
    EXPECT_EQ(Description(0, &code), "No description is available");
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Unknown Package handle '0'");
    // Deleting the same handle again is harmless; a handle never issued is not.
    EXPECT_EQ(Delete(0), 0);
    // Handles 0 and 1 have been issued by now, so 2 is the first number that has not.
    EXPECT_EQ(Delete(2), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Unknown Package handle '2'");
    // A deleted handle is refused as unknown, with TOV_E_FAIL. A number that was not issued gets a
    // different message and code from the same call, as the replacement test below shows.
    const long replaced = 0;
    TovReplacePkgFromName("Peng-Robinson", &replaced, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Unknown Package handle '0'");
}

TEST_F(PackageHandlesHost, OneMorePackageThanTheLimitCanLive)
{
    // The limit is 5 in a fresh process; a host-compatibility string option
    // earlier in the same process raises it to 12 for good.
    long alive = 0;
    long handle = -1;
    long code = 0;
    // The bound of 20 ends the loop if no limit takes effect. With a limit of 5, handles 0 to 5
    // succeed and the seventh attempt is refused, leaving alive at 6; with 12, the fourteenth is
    // refused and alive is 13.
    while (alive < 20 && (code = AddByName("Peng-Robinson", &handle)) == 0) {
        EXPECT_EQ(handle, alive);
        ++alive;
    }
    EXPECT_TRUE(alive == 6 || alive == 13) << alive;
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Property Package instances exceeds allowable limit");
    EXPECT_EQ(handle, -1);
    // A freed place can be taken again, under a new handle.
    EXPECT_EQ(Delete(3), 0);
    ASSERT_EQ(AddByName("Peng-Robinson", &handle), 0) << Message();
    // With six packages made, the new handle is 6: neither the freed 3 nor a number used up by the
    // refused attempt.
    EXPECT_EQ(handle, alive);
}

TEST_F(PackageHandlesHost, UnregisteredPackagesAreRefused)
{
    // Starts at a value that is not the expected one, so the -1 checked below must have been
    // written by the call.
    long handle = 5;
    EXPECT_EQ(AddByName("NoSuchPackage", &handle), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Invalid package Id (= -1)");
    EXPECT_EQ(handle, -1);

    const long id = 987654;
    long code = 0;
    handle = 5;
    TovAddPkgFromId(&id, &handle, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Invalid package Id (= 987654)");
    EXPECT_EQ(handle, -1);

    // A failed creation takes no handle.
    ASSERT_EQ(AddByName("Peng-Robinson", &handle), 0) << Message();
    EXPECT_EQ(handle, 0);
}

TEST_F(PackageHandlesHost, ReplacementKeepsTheHandle)
{
    long handle = -1;
    ASSERT_EQ(AddByName("Peng-Robinson", &handle), 0) << Message();
    long code = 0;
    // Handle 0 is the only one issued, so these two lie just outside the issued range on either
    // side.
    const long badHandles[] = {-1, 1};
    for (long bad : badHandles) {
        TovReplacePkgFromName("Peng-Robinson", &bad, &code);
        EXPECT_EQ(code, -1) << bad;
        EXPECT_EQ(Message(), "Invalid property package handle.") << bad;
    }
    TovReplacePkgFromName("Peng-Robinson", &handle, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_EQ(Description(handle, &code), "Standard Peng-Robinson Equation of State");
    EXPECT_EQ(code, 0);
    // A package that cannot be built leaves the old one in place.
    TovReplacePkgFromName("NoSuchPackage", &handle, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Invalid package Id (= -1)");
    EXPECT_EQ(Description(handle, &code), "Standard Peng-Robinson Equation of State");
    EXPECT_EQ(code, 0);
    // The next creation is not disturbed by the replacement.
    long next = -1;
    ASSERT_EQ(AddByName("Peng-Robinson", &next), 0) << Message();
    // Getting 1 here shows that neither the successful replacement nor the failed one used up a
    // handle.
    EXPECT_EQ(next, 1);
}

TEST_F(PackageHandlesHost, DescriptionFollowsTheStringModeWithinItsFixedSize)
{
    // The string mode is switched in a child process, so the change does not reach the tests that
    // run later in this one.
    hosttest::InChildProcess([&] {
        long handle = -1;
        ASSERT_EQ(AddByName("Peng-Robinson", &handle), 0) << Message();
        const std::string expected = "Standard Peng-Robinson Equation of State";

        const long lengthPrefixed = 1;
        TovStringOption(&lengthPrefixed);
        // The 16 bytes past the documented size are a guard zone: filled with '#', they must still
        // hold it after the call.
        char buffer[TOV_PKG_DESCRIPTION_SIZE + 16];
        std::memset(buffer, '#', sizeof buffer);
        long code = -1;
        TovPkgDescription(&handle, buffer, &code);
        EXPECT_EQ(code, 0);
        // The first byte is the length, here 40, and the text fills bytes 1 to 40. The cast
        // matters because a plain char may be signed and would turn lengths above 127 negative.
        ASSERT_EQ(static_cast<unsigned char>(buffer[0]), expected.size());
        EXPECT_EQ(std::string(buffer + 1, expected.size()), expected);
        // Byte 41 keeps its filler, so this mode writes no NUL after the text. Reading the buffer
        // as a C string would run on into the '#' bytes.
        EXPECT_EQ(buffer[expected.size() + 1], '#');
        EXPECT_TRUE(std::all_of(buffer + TOV_PKG_DESCRIPTION_SIZE, buffer + sizeof buffer, [](char c) { return c == '#'; }));
    });
}

TEST_F(PackageHandlesHost, NamesListIsCutAtTheCallersCapacity)
{
    long total = 0;
    long code = -1;
    TovGetPkgCount(&total, &code);
    ASSERT_EQ(code, 0);
    ASSERT_GT(total, 3);

    // Three slots against a capacity of 2: the third shows whether the call writes past the
    // capacity it was given.
    char storage[3][8];
    std::memset(storage, '#', sizeof storage);
    char* buffers[3] = {storage[0], storage[1], storage[2]};
    const long capacity = 2;
    const long length = 8;
    long count = 0;
    TovGetPkgNames(buffers, &capacity, &length, &count, &code);
    EXPECT_EQ(code, 0);
    // The count is the full number of packages, not the number of names copied, so a host can tell
    // that its list was cut.
    EXPECT_EQ(count, total);
    // Each name cut to 7 characters and its NUL, nothing written after it.
    for (int i = 0; i < 2; ++i) {
        // The search stops at 8, so a slot without a NUL gives 8 and fails the next check instead
        // of running into the neighbouring slot.
        const size_t length = strnlen(storage[i], 8);
        ASSERT_LE(length, 7u) << i;
        // A three-letter name has its NUL at index 3, so indexes 4 to 7 must still hold the
        // filler.
        for (size_t k = length + 1; k < 8; ++k) EXPECT_EQ(storage[i][k], '#') << i << " at " << k;
    }
    // Equality is allowed because two different names may share their first seven characters once
    // cut.
    EXPECT_LE(std::string(storage[0]), std::string(storage[1]));
    EXPECT_EQ(storage[2][0], '#');

    // Without buffers only the count comes back.
    count = 0;
    TovGetPkgNames(nullptr, &capacity, &length, &count, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(count, total);
}

TEST_F(PackageHandlesHost, SupportedPackagesHonourThePhaseFilter)
{
    const struct {
        const char* phase;
        bool vapourPackageListed;
    } cases[] = {{"V", true}, {"L", false}, {"VL", false}, {"X", true}};
    for (const auto& c : cases) {
        std::vector<char> names(8192, '\0');
        std::vector<char> descriptions(8192, '\0');
        const long namesLength = static_cast<long>(names.size());
        const long descriptionsLength = static_cast<long>(descriptions.size());
        long code = -1;
        TovSupportedPropertyPackages(names.data(), descriptions.data(), c.phase, &namesLength, &descriptionsLength,
                                     &code);
        // Expecting 0 also proves that the list fitted in 8192 bytes, since a cut text answers
        // TOV_S_TEXT_CUT instead.
        ASSERT_EQ(code, 0) << c.phase;
        const std::string list = names.data();
        // The quotes and comma belong to the list format and are part of the search, so a longer
        // name that merely contains this one does not match.
        EXPECT_NE(list.find("'Peng-Robinson',"), std::string::npos) << c.phase;
        EXPECT_EQ(list.find("'HaydenOConnell'") != std::string::npos, c.vapourPackageListed) << c.phase;
        // These stay out of the list under all four filters. That does not mean they cannot be
        // created: the gas-water tests add "GasWater" by name.
        for (const char* hidden : {"'Amine'", "'SimpleSolid'", "'GasWater'", "'Gasification'"})
            EXPECT_EQ(list.find(hidden), std::string::npos) << c.phase << " " << hidden;
        // The list entry has a blank before its closing quote, which the text from
        // TovPkgDescription does not have.
        EXPECT_NE(std::string(descriptions.data()).find("'Standard Peng-Robinson Equation of State ',"),
                  std::string::npos);
    }

    // A short buffer receives what fits, terminated.
    char shortNames[6];
    std::memset(shortNames, '#', sizeof shortNames);
    const long shortLength = sizeof shortNames;
    const long noDescriptions = 0;
    long code = -1;
    TovSupportedPropertyPackages(shortNames, nullptr, "VL", &shortLength, &noDescriptions, &code);
    EXPECT_EQ(code, TOV_S_TEXT_CUT);
    // Six bytes hold five characters and the NUL. The buffer was filled with '#', so the NUL at
    // index 5 must come from the call.
    EXPECT_EQ(shortNames[5], '\0');
}

TEST_F(PackageHandlesHost, AggregatePackagesRefuseBadMembersAndCounts)
{
    long handle = 3;
    long code = 0;
    // 990 is no registered package; Peng-Robinson (1) is the type.
    const long ids[] = {990, 1};
    const long count = 2;
    TovAddAggregatePkgFromId(ids, &handle, &count, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(handle, -1);
    EXPECT_NE(Message().find("Unknown property package with Id = 990"), std::string::npos) << Message();
    // Counts are checked before the ids are read.
    for (long bad : {-1L, 71L, 1L << 40}) {
        // The low 32 bits of 1L << 40 are all zero, so a count narrowed to 32 bits would pass as 0
        // and end in the TOV_E_FAIL of the empty case below. The range check must use the full
        // width.
        TovAddAggregatePkgFromId(nullptr, &handle, &bad, &code);
        EXPECT_EQ(code, TOV_E_INVALIDARG) << bad;
        EXPECT_NE(Message().find("Invalid aggregate package id count"), std::string::npos);
    }
    // Zero passes the count check and fails later, with the same message as an unknown name.
    const long noIds = 0;
    TovAddAggregatePkgFromId(nullptr, &handle, &noIds, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Invalid package Id (= -1)");
    const long keep = 0;
    // No package exists, so handle 0 is refused. The ids still contain the bad 990, yet the
    // message is about the handle, which shows that the handle is checked first.
    TovReplaceAggregatePkgFromId(ids, &keep, &count, &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(Message(), "Invalid property package handle.");
    // The variant that builds nothing answers success.
    const double values[1] = {0.0};
    TovAddAggregatePkgFromName2("Peng-Robinson", &handle, values, &code);
    EXPECT_EQ(code, 0);
}

TEST_F(PackageHandlesHost, TerminateStartsHandlesAgainAtZero)
{
    long handle = -1;
    ASSERT_EQ(AddByName("Peng-Robinson", &handle), 0) << Message();
    ASSERT_EQ(AddByName("Peng-Robinson", &handle), 0) << Message();
    EXPECT_EQ(handle, 1);
    EXPECT_EQ(Terminate(), 0);
    EXPECT_EQ(Message(), "Package Terminated");

    long code = 0;
    // Even without a running system the description call fills the buffer with its default text,
    // so a host that ignores the code still reads a valid string.
    EXPECT_EQ(Description(0, &code), "No description is available");
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(AddByName("Peng-Robinson", &handle), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Property package system has not been initialized");

    TovInitializePkg(&code);
    ASSERT_EQ(code, 0) << Message();
    ASSERT_EQ(AddByName("Peng-Robinson", &handle), 0) << Message();
    EXPECT_EQ(handle, 0);
}

TEST_F(PackageHandlesHost, PackagesWithCompoundsAndObjectsGoDownWithTerminate)
{
    long handle = -1;
    ASSERT_EQ(AddByName("Peng-Robinson", &handle), 0) << Message();
    long code = -1;
    for (const char* compound : {"Methane", "Ethane"}) {
        TovAddCompound(&handle, compound, &code);
        ASSERT_EQ(code, 0) << compound << ": " << Message();
    }
    long object = -1;
    TovRegisterObject(&handle, "Feed", &object, &code);
    ASSERT_EQ(code, 0) << Message();

    EXPECT_EQ(Terminate(), 0);
    TovInitializePkg(&code);
    ASSERT_EQ(code, 0) << Message();
    // The system runs again but holds no package, so the old handle is unknown. This must come
    // before any new creation: that would be given 0 again, and the stale handle would then name
    // the new package.
    TovAddCompound(&handle, "Methane", &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Unknown Package handle '0'");
}

// Shut-down answers without a running system, and clears what the unit
// start-up alone made.
TEST(PackageShutdownHost, TerminateBeforeStartUpSucceeds)
{
    // This test has no fixture, so it brings the system down itself before checking that a further
    // shut-down still succeeds.
    Terminate();
    long code = -1;
    TovClearPkg(&code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Message(), "Package Terminated");
    // Set back to -1 so that the 0 left by the previous call cannot stand in for this one's
    // answer.
    code = -1;
    TovTerminatePkg(&code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Message(), "Package Terminated");

    const struct {
        const char* name;
        void (*call)(long* code);
    } refused[] = {
        {"TovGetPkgCount", [](long* code) { long n = 0; TovGetPkgCount(&n, code); }},
        {"TovAddPkgFromName", [](long* code) { long h = 0; TovAddPkgFromName("Peng-Robinson", &h, code); }},
        {"TovDeletePkg", [](long* code) { const long h = 0; TovDeletePkg(&h, code); }},
        {"TovReplacePkgFromId", [](long* code) { const long id = 1, h = 0; TovReplacePkgFromId(&id, &h, code); }},
    };
    for (const auto& c : refused) {
        // Starts at 0, the success value, so the refusal must have been written by the call under
        // test.
        long result = 0;
        c.call(&result);
        EXPECT_EQ(result, TOV_E_FAIL) << c.name;
        EXPECT_EQ(Message(), "Property package system has not been initialized") << c.name;
    }
}

}  // namespace

namespace {

TEST_F(PackageHandlesHost, ListingShowsTheClassesAndTheirMatrices)
{
    long handle = -1;
    ASSERT_EQ(AddByName("Peng-Robinson", &handle), 0) << Message();
    // A writable array, because mkdtemp replaces the X characters in place with the name it made.
    char folderTemplate[] = "/tmp/tovpkg-listing-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string path = std::string(folderTemplate) + "/listing.txt";
    long code = 1;
    TovPrintPkgStructure(&handle, path.c_str(), &code);
    // Not a fatal check, so that a failure still reaches the removal of the file and folder below.
    EXPECT_EQ(code, 0) << Message();
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The text is already in memory, so the file can go before the checks run. It must go before
    // the folder, as rmdir removes only empty directories.
    std::remove(path.c_str());
    rmdir(folderTemplate);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("\n Property Package\n    Descriptive Name = '", 0), 0u) << text.substr(0, 80);
    // Names are cut to 20 characters; a property with a matrix names it.
    EXPECT_NE(text.find(" TovStdPengRobinsonZF"), std::string::npos);
    EXPECT_EQ(text.find("TovStdPengRobinsonZFactor"), std::string::npos);
    EXPECT_NE(text.find("   Kij matrix = "), std::string::npos);
    EXPECT_NE(text.find("\n\n Object Property References"), std::string::npos);
    // From its last occurrence to the end, the text must be exactly as long as the closing line,
    // so even one newline after it would fail.
    EXPECT_EQ(text.size() - text.rfind("\n\n -----End of Listing-----"), std::string("\n\n -----End of Listing-----").size());

    const long unknown = 99;
    TovPrintPkgStructure(&unknown, path.c_str(), &code);
    EXPECT_LT(code, 0);
}

}  // namespace
