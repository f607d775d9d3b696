// The global compound list and a package's compound list through the C
// interface. Sorts after the start-up cases (see StartupHostTest).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// Molecular weights of the pure compounds (kg/kmol), to tell which compound
// an object's composition points at.
constexpr double kMethaneMw = 16.04;
// The three weights lie at least 14 kg/kmol apart, so the tolerance of 0.05 used below cannot take
// one compound for another.
constexpr double kPropaneMw = 44.10;
constexpr double kButaneMw = 58.12;

TEST(HostCompoundListsBeforeStartUp, NothingToCountOrChange)
{
    // Shuts down whatever an earlier test in the process left running, so that both calls meet a
    // system that has not been started.
    hosttest::Terminate();
    long count = 7;
    long code = 0;
    TovGetCompoundCount(&count, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    // The failed call sets the count to 0 instead of leaving the 7, so a host that ignores the
    // code loops over nothing.
    EXPECT_EQ(count, 0);
    const long pkg = 0;
    TovAddCompound(&pkg, "Methane", &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Property package system has not been initialized");
}

// Adds nothing to the base fixture. The tests rely on its package holding Methane, Ethane and
// Propane, in that order.
class HostCompoundLists : public hosttest::PackageSession {};

TEST_F(HostCompoundLists, LengthPrefixedNamesInNulTerminatedListsOut)
{
    // The string mode is changed inside a child process, so the change ends there and cannot reach
    // the tests that follow.
    hosttest::InChildProcess([&] {
        hosttest::UseStringMode(1);
        long index = -5;
        long code = 0;
        // The first byte gives the length 6, so the name is 'Ethane' and the rest must be ignored.
        // The literal is split because E is a hex digit: written in one piece, the escape would
        // read on as \x06E.
        TovGetCompoundIndexFromName(&pkg, "\x06" "Ethane and more", &index, &code);
        EXPECT_EQ(code, 0) << Message();
        EXPECT_EQ(index, 1);
        TovAddCompound(&pkg, "\x08" "n-Butane", &code);
        EXPECT_EQ(code, 0);
        // Lists of compound names ignore the string mode.
        EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Methane", "Ethane", "Propane", "n-Butane"}));
    });
}

TEST_F(HostCompoundLists, IndexChecksComeBeforeAnyChange)
{
    const std::string invalid = "\n Invalid Component Index ";
    struct Case {
        const char* what;
        long a;
        long b;
        const char* message;
    };
    // b is unused for a delete. The exchange has a good first index and a bad second one, and the
    // message must quote the bad one. 4294967296 is 2^32, whose low 32 bits are zero: cut to 32
    // bits it would delete Methane.
    const Case cases[] = {
        {"delete", -1, 0, "-1 (valid range : 0 <= i <= 2)"},
        {"delete", 3, 0, "3 (valid range : 0 <= i <= 2)"},
        {"exchange", 0, 3, "3 (valid range : 0 <= i <= 2)"},
        {"move", -2, 1, "-2 (valid range : 0 <= i <= 2)"},
        {"delete", 4294967296L, 0, nullptr},  // must not wrap onto index 0
    };
    for (const Case& c : cases) {
        // Starting at 0 makes the test fail if a word in the table matches none of the three calls
        // below.
        long code = 0;
        const std::string what = c.what;
        if (what == "delete") TovDeleteCompound(&pkg, &c.a, &code);
        if (what == "exchange") TovExchangeCompound(&pkg, &c.a, &c.b, &code);
        if (what == "move") TovMoveCompound(&pkg, &c.a, &c.b, &code);
        EXPECT_EQ(code, TOV_E_INVALIDARG) << what << " " << c.a;
        const std::string message = Message();
        if (c.message != nullptr) {
            EXPECT_EQ(message, invalid + c.message);
        }
        // The list is read back after each refusal, since a change made before the check would
        // otherwise go unseen.
        EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Methane", "Ethane", "Propane"})) << what;
    }
}

TEST_F(HostCompoundLists, BufferSizeAnswersWithItsOwnTexts)
{
    long size = 0;
    long code = -1;
    TovGetCompoundBufferSize(&pkg, &size, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Message(), "Pure compound buffer size is " + std::to_string(size) + ".");

    struct Case {
        long size;
        long code;
        const char* message;
    };
    // The package holds three compounds, yet 3 is refused as too small and 4 is answered as equal,
    // so the limit lies one above the visible list.
    const Case cases[] = {
        {3, TOV_E_FAIL, "Not resized, number of pure compounds greater than buffer size."},
        {4, 0, "Not resized, number of pure compounds is equal to buffer size."},
        {40, 0, "Increased pure compound buffer sizes."},
    };
    for (const Case& c : cases) {
        TovLetCompoundBufferSize(&pkg, &c.size, &code);
        EXPECT_EQ(code, c.code) << c.size;
        EXPECT_EQ(Message(), c.message) << c.size;
    }
    TovGetCompoundBufferSize(&pkg, &size, &code);
    // A lower bound is enough here: the buffer may be larger than requested, but it must not fall
    // short.
    EXPECT_GE(size, 40);
}

TEST_F(HostCompoundLists, AddedCompoundReachesRegisteredObjects)
{
    // The object is registered and given three fractions before the add, so it has to grow along
    // with the package.
    long obj = Register("Feed");
    ASSERT_EQ(Define(obj, 1, 1000.0, 300.0, {1.0, 0.0, 0.0}), 0) << Message();
    long code = 0;
    TovAddCompound(&pkg, "n-Butane", &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(SelectedNames().size(), 4u);
    // An object that had not grown would see only zeros in its three entries.
    ASSERT_EQ(Define(obj, 1, 1000.0, 300.0, {0.0, 0.0, 0.0, 1.0}), 0);
    EXPECT_EQ(Message(), "OK");
    // The feed is pure in the fourth compound, so the molecular weight read from the object must
    // be that of n-Butane.
    EXPECT_NEAR(ReadOne(obj, 0), kButaneMw, 0.05);
}

TEST_F(HostCompoundLists, DatabaseCompoundAlreadyInThePackageIsRefused)
{
    long obj = Register("Feed");
    ASSERT_EQ(Define(obj, 1, 1000.0, 300.0, {0.5, 0.3, 0.2}), 0) << Message();
    const std::string refusal = "Cannot add compound.  Compound with name 'Methane' already exists in property package.";
    // The record is found by its name, in any letter case, or by its CAS number.
    for (const char* alias : {"Methane", "methane", "METHANE", "74-82-8"}) {
        long code = 0;
        TovAddCompound(&pkg, alias, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << alias;
        EXPECT_EQ(Message(), refusal) << alias;
        EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Methane", "Ethane", "Propane"})) << alias;
    }
    // Neither the package nor its objects grew.
    long code = 0;
    ASSERT_EQ(Define(obj, 1, 1000.0, 300.0, {1.0, 0.0, 0.0}), 0) << Message();
    EXPECT_NEAR(ReadOne(obj, 0), kMethaneMw, 0.05);
    // If one of the four refused adds had left a trace, n-Butane would not land in the fourth
    // place, and the pure fourth fraction below would read another weight.
    TovAddCompound(&pkg, "n-Butane", &code);
    EXPECT_EQ(code, 0) << Message();
    ASSERT_EQ(Define(obj, 1, 1000.0, 300.0, {0.0, 0.0, 0.0, 1.0}), 0) << Message();
    EXPECT_NEAR(ReadOne(obj, 0), kButaneMw, 0.05);
}

TEST_F(HostCompoundLists, ReorderingCarriesObjectCompositions)
{
    long obj = Register("Feed");
    ASSERT_EQ(Define(obj, 1, 1000.0, 300.0, {1.0, 0.0, 0.0}), 0) << Message();
    EXPECT_NEAR(ReadOne(obj, 0), kMethaneMw, 0.05);

    long code = 0;
    const long zero = 0;
    const long two = 2;
    TovExchangeCompound(&pkg, &zero, &two, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Propane", "Ethane", "Methane"}));
    // The object has not been redefined since the exchange. It still reads as methane because its
    // fractions were swapped along with the compounds; otherwise the 1.0 at position 0 would now
    // mean propane.
    EXPECT_NEAR(ReadOne(obj, 0), kMethaneMw, 0.05);

    // A move shifts the compounds in between: Propane, Ethane, Methane becomes Methane, Propane,
    // Ethane. An exchange of the same two positions would give Methane, Ethane, Propane.
    TovMoveCompound(&pkg, &two, &zero, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Methane", "Propane", "Ethane"}));
    EXPECT_NEAR(ReadOne(obj, 0), kMethaneMw, 0.05);

    TovDeleteCompound(&pkg, &zero, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Propane", "Ethane"}));
    // The deleted compound was the whole of the feed, so the object gets a new composition before
    // it is read, now with two fractions.
    ASSERT_EQ(Define(obj, 1, 1000.0, 300.0, {1.0, 0.0}), 0) << Message();
    EXPECT_NEAR(ReadOne(obj, 0), kPropaneMw, 0.05);
}

// A move puts the compound just before the one at the target: upward it
// ends one short of the target, so the last place is out of its reach.
TEST_F(HostCompoundLists, MovePutsTheCompoundBeforeTheOneAtTheTarget)
{
    long obj = Register("Feed");
    ASSERT_EQ(Define(obj, 1, 1000.0, 300.0, {1.0, 0.0, 0.0}), 0) << Message();
    // Each move starts from the order the one before left.
    struct Case {
        long from;
        long to;
        long code;
        std::vector<std::string> order;
    };
    // In the first row Methane leaves position 0 and goes in before Propane, ending at 1. In the
    // third row Ethane already stands just before the target and nothing moves. In the last row 3
    // equals the number of compounds and is refused.
    const Case cases[] = {
        {0, 2, 0, {"Ethane", "Methane", "Propane"}},
        {2, 0, 0, {"Propane", "Ethane", "Methane"}},
        {1, 2, 0, {"Propane", "Ethane", "Methane"}},
        {0, 3, TOV_E_INVALIDARG, {"Propane", "Ethane", "Methane"}},
    };
    for (const Case& c : cases) {
        // testing::Message is written in full because plain Message in this file means the
        // hosttest function.
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        long code = 12345;
        TovMoveCompound(&pkg, &c.from, &c.to, &code);
        EXPECT_EQ(code, c.code) << Message();
        EXPECT_EQ(SelectedNames(), c.order);
        // The object's methane went where the package's did.
        EXPECT_NEAR(ReadOne(obj, 0), kMethaneMw, 0.05);
    }
}

TEST_F(HostCompoundLists, IndexFromNameIsExactAndFirstMatch)
{
    struct Case {
        long pkg;
        const char* name;
        long code;
        long index;
    };
    // The lookup is case-sensitive, although TovAddCompound accepts 'methane' for the same record.
    // An unknown package handle gives the same text as a missing name, so the message does not
    // tell them apart.
    const Case cases[] = {
        {pkg, "Ethane", 0, 1},
        {pkg, "ethane", TOV_E_FAIL, -1},
        {pkg, "Xenon", TOV_E_FAIL, -1},
        {pkg + 5, "Methane", TOV_E_FAIL, -1},
    };
    for (const Case& c : cases) {
        // 42 is no valid answer, so reading -1 afterwards proves that a failed lookup overwrites
        // the index.
        long index = 42;
        long code = 1;
        TovGetCompoundIndexFromName(&c.pkg, c.name, &index, &code);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
        EXPECT_EQ(Message(), c.code == 0 ? std::string("OK") : "Compound '" + std::string(c.name) + "' is not in the pkg.");
    }
}

TEST_F(HostCompoundLists, SurplusBuffersAreEmptiedAndTheRealCountReported)
{
    // Each buffer really has eight bytes while the call is told five. Bytes 5 to 7 act as a guard
    // that must keep its '#'.
    std::vector<std::vector<char>> storage(5, std::vector<char>(8, '#'));
    std::vector<char*> pointers;
    for (auto& b : storage) pointers.push_back(b.data());
    const long buffers = 5;
    const long size = 5;
    long count = -1;
    long code = 0;
    TovSelectedCompoundNames(&pkg, pointers.data(), &buffers, &size, &count, &code);
    EXPECT_EQ(code, TOV_S_TEXT_CUT);  // the names did not fit
    EXPECT_EQ(count, 3);
    // Five bytes hold four letters and the terminator, so 'Methane' becomes 'Meth'.
    EXPECT_STREQ(pointers[0], "Meth");
    EXPECT_STREQ(pointers[2], "Prop");
    EXPECT_STREQ(pointers[3], "");
    EXPECT_STREQ(pointers[4], "");
    EXPECT_EQ(storage[4][5], '#');  // nothing written past the buffer size
}

TEST_F(HostCompoundLists, GlobalListAndSearches)
{
    long count = 0;
    long code = -1;
    TovGetCompoundCount(&count, &code);
    EXPECT_EQ(code, 0);
    // More than the three compounds of the package, which shows that this count belongs to the
    // global list.
    ASSERT_GT(count, 3);
    long longest = 0;
    TovGetCompoundNamesMaxLength(&longest, &code);
    EXPECT_EQ(code, 0);
    EXPECT_GT(longest, 0);

    // One buffer per compound, each with an extra byte because the reported longest length does
    // not include the terminator.
    std::vector<std::vector<char>> storage(static_cast<size_t>(count), std::vector<char>(longest + 1));
    std::vector<char*> pointers;
    for (auto& b : storage) pointers.push_back(b.data());
    const long size = longest + 1;
    TovGetCompoundNames(pointers.data(), &count, &size, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(pointers[0], "Water");

    // A database index past the loaded ones searches nothing.
    char one[16] = "#";
    char* list[] = {one};
    const long single = 1;
    const long oneSize = sizeof one;
    // The criteria text gives the value first and the field to search second. The emptied buffer
    // replaces the '#', so no hit still produces a valid string.
    TovGetCompoundNamesFromCriteria(1000, "Methane Name", list, &single, &oneSize, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(one, "");
    TovGetCompoundNamesFromCriteria(-2, "Methane Name", list, &single, &oneSize, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(one, "Methane");
}

TEST_F(HostCompoundLists, DeletedPackageRefusesCompoundChanges)
{
    long code = 0;
    TovDeletePkg(&pkg, &code);
    ASSERT_EQ(code, 0);
    const long zero = 0;
    const long one = 1;
    TovAddCompound(&pkg, "Ethane", &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    // The add and the buffer query meet the same deleted package but answer with different texts,
    // so a host should test the code and not one wording.
    EXPECT_EQ(Message(), "No property package is associated with the handle");
    TovExchangeCompound(&pkg, &zero, &one, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    long size = 0;
    TovGetCompoundBufferSize(&pkg, &size, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "No property package in the container");
}

}  // namespace
