// Buffer sizes as a host gives them: a size tells the library how much it
// may write, so a large buffer (2 MiB, really allocated) works as a small
// one does, nothing is written past the size given, and a size without its
// buffer is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"
#include "tovpkg_vb.h"

namespace {

using hosttest::Message;

constexpr long kLargeSize = 2L * 1024 * 1024;
// Bytes kept behind the stated size; GuardHolds() sees an overrun as far as these reach.
constexpr long kGuard = 64;
// Not a NUL, so that a terminator written past the size shows as a change as well.
constexpr char kUntouched = 'x';
// Gives the last value of a table entry a readable name; entries without it keep the default
// false.
constexpr bool kNullAllowed = true;

// One export reduced to a buffer and a size, with its other arguments fixed, so that the tests can
// put all of them through the same steps. Adding an entry to Cases() brings an export into each of
// these sweeps.
struct BufferCase {
    // Also used to pick entries out of the lists in the tests, and expected in the message of a
    // refusal, so it must be the exact name of the export. It need not be unique: TovOil appears
    // twice.
    const char* name;
    // Calls the export with one buffer (a list of one for the exports that
    // take a list) of the size; returns the code.
    std::function<long(char* buffer, long size)> call;
    // A null buffer belongs to the call's protocol: it asks for the length
    // the text needs, or the call does without the list.
    bool nullAllowed = false;
};

// Holds the package and the object that the table entries work on. The entries keep a pointer to
// the fixture and read its handles when they are called, so they must not outlive it, and SetUp()
// has to have run before they are called.
class HostBufferSizes : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        hosttest::PackageSession::SetUp();
        feed = Register("Feed");
    }

    // Every export that writes into a caller's text buffer (or each text of a
// list) of a given size.
    std::vector<BufferCase> Cases()
    {
        // Runs a call that reports through a pointer and returns that code. It starts at -1, so a
        // call that never sets it does not look like a success. The entries capture this helper
        // and the next by value because they are used after Cases() has returned.
        auto code = [](const std::function<void(long*)>& f) {
            long c = -1;
            f(&c);
            return c;
        };
        // Makes a list of one text from the buffer. A null buffer gives a null list, not a list
        // holding a null, so the test without a buffer reaches the list argument itself.
        auto list = [](char* buffer, char** one) { return buffer != nullptr ? (*one = buffer, one) : nullptr; };
        return {
            {"TovOil", [=, this](char* b, long n) {
                 char status[64] = {};
                 const long statusSize = sizeof status;
                 return code([&](long* c) { TovOil(&pkg, "Store", &n, &statusSize, b, status, c); });
             }},
            {"TovOil", [=, this](char* b, long n) {  // the status
                 char text[256] = {};
                 const long textSize = sizeof text;
                 return code([&](long* c) { TovOil(&pkg, "Store", &textSize, &n, text, b, c); });
             }},
            {"TovGasificationCharacterization", [=, this](char* b, long n) {
                 char status[64] = {};
                 const long statusSize = sizeof status;
                 return code([&](long* c) {
                     TovGasificationCharacterization(&pkg, "GETASHCOMPOSITION Coal", &n, &statusSize, b, status, c);
                 });
             }},
            {"TovSpecialProperties", [=, this](char* b, long n) {
                 char status[64] = {};
                 const long statusSize = sizeof status;
                 return code([&](long* c) { TovSpecialProperties(&pkg, &feed, "nothing", &n, &statusSize, b, status, c); });
             }},
            {"TovCustomCommand", [=, this](char* b, long n) {
                 return code([&](long* c) { TovCustomCommand(&pkg, "Get", "UserDBPath", b, &n, c); });
             }},
            {"TovGetUserDistributionNames",
             [=, this](char* b, long n) { return code([&](long* c) { TovGetUserDistributionNames(&pkg, b, &n, c); }); }},
            {"TovGetUserDistributionData", [=, this](char* b, long n) {
                 return code([&](long* c) { TovGetUserDistributionData(&pkg, b, &n, "Oil", "Assay", "Sulfur", c); });
             }},
            {"TovGetUserDistributionIndexes", [=, this](char* b, long n) {
                 return code([&](long* c) { TovGetUserDistributionIndexes(&pkg, b, &n, "Oil", "Assay", "Sulfur", c); });
             }},
            {"TovGetPkgNames", [=](char* b, long n) {
                 char* one[1];
                 const long capacity = 1;
                 long count = 0;
                 return code([&](long* c) { TovGetPkgNames(list(b, one), &capacity, &n, &count, c); });
             },
             kNullAllowed},
            {"TovSupportedPropertyPackages", [=](char* b, long n) {
                 // The descriptions get 65536 bytes of their own, so a cut can come only from the
                 // names buffer.
                 std::vector<char> descriptions(1L << 16, '\0');
                 const long size = static_cast<long>(descriptions.size());
                 return code([&](long* c) {
                     TovSupportedPropertyPackages(b, descriptions.data(), "VL", &n, &size, c);
                 });
             }},
            {"TovGetPkgConfigCommand", [=, this](char* b, long n) {
                 const long engine = 0;
                 long needed = 0, inherited = 0;
                 return code([&](long* c) {
                     TovGetPkgConfigCommand(&pkg, &engine, "FlashTolerance", b, &n, &needed, &inherited, c);
                 });
             }},
            {"TovGetListPkgConfigCommands", [=, this](char* b, long n) {
                 char* one[1];
                 char value[256] = {};
                 char* values[1] = {value};
                 const long engine = 0, capacity = 1, valueSize = sizeof value;
                 long needed = 0, neededName = 0, neededValue = 0, inherited[1] = {};
                 return code([&](long* c) {
                     TovGetListPkgConfigCommands(&pkg, &engine, &capacity, &needed, list(b, one), &n, &neededName,
                                                 values, &valueSize, &neededValue, inherited, c);
                 });
             },
             kNullAllowed},
            {"TovGetPhysicalPropertyName", [=, this](char* b, long n) {
                 const long phase = 0, property = 0;
                 return code([&](long* c) { TovGetPhysicalPropertyName(&pkg, &phase, &property, &n, b, c); });
             }},
            {"TovGetPropertyPackageName",
             [=, this](char* b, long n) { return code([&](long* c) { TovGetPropertyPackageName(&pkg, b, &n, c); }); }},
            {"TovSpecialParameterDisplayString", [=, this](char* b, long n) {
                 const long index = 0, sections = 1, digits = 6;
                 return code([&](long* c) { TovSpecialParameterDisplayString(&pkg, &index, b, &n, &sections, &digits, c); });
             },
             kNullAllowed},
            {"TovGetPackageInfo", [=](char* b, long n) {
                 char* one[1];
                 const long capacity = 1;
                 long count = 0;
                 return code([&](long* c) { TovGetPackageInfo(list(b, one), &capacity, &n, &count, c); });
             },
             kNullAllowed},
            {"TovOptionEnabled", [=](char* b, long n) {
                 // This export hands back no code, so it is fetched afterwards with
                 // TovMethodReturnCode. No other library call may come between the two, or the
                 // code could be that of the other call.
                 TovOptionEnabled(b, &n);
                 return code([](long* c) { TovMethodReturnCode(c); });
             }},
            {"TovGetStringValue",
             [=](char* b, long n) { return code([&](long* c) { TovGetStringValue("/UserDBPath", b, n, c); }); }},
            {"TovRenderTokenObj", [=](char* b, long n) {
                 long full = 0;
                 return code([&](long* c) { TovRenderTokenObj("/", b, n, &full, c); });
             }},
            {"TovGetTokenObjVarNames", [=](char* b, long n) {
                 long full = 0;
                 return code([&](long* c) { TovGetTokenObjVarNames("/", b, n, &full, c); });
             }},
            {"TovGetTokenObjChildNames", [=](char* b, long n) {
                 long full = 0;
                 return code([&](long* c) { TovGetTokenObjChildNames("/", b, n, &full, c); });
             }},
            {"TovGetObjectName",
             [=, this](char* b, long n) { return code([&](long* c) { TovGetObjectName(&pkg, &feed, b, &n, c); }); }},
            {"TovGetCompoundNames", [=](char* b, long n) {
                 char* one[1];
                 const long count = 1;
                 return code([&](long* c) { TovGetCompoundNames(list(b, one), &count, &n, c); });
             },
             kNullAllowed},
            {"TovGetCompoundNamesFromCriteria", [=](char* b, long n) {
                 char* one[1];
                 const long count = 1;
                 return code([&](long* c) { TovGetCompoundNamesFromCriteria(0, "", list(b, one), &count, &n, c); });
             },
             kNullAllowed},
            {"TovSelectedCompoundNames", [=, this](char* b, long n) {
                 char* one[1];
                 const long count = 1;
                 long names = 0;
                 return code([&](long* c) { TovSelectedCompoundNames(&pkg, list(b, one), &count, &n, &names, c); });
             },
             kNullAllowed},
            {"TovCompoundStringProperty1", [=, this](char* b, long n) {
                 return code([&](long* c) { TovCompoundStringProperty1(&pkg, "Methane", "Formula", b, &n, c); });
             }},
            {"TovCompoundStringProperty", [=, this](char* b, long n) {
                 char* one[1];
                 return code([&](long* c) { TovCompoundStringProperty(&pkg, "Methane", "Formula", list(b, one), &n, c); });
             }},
            {"TovSelectedCompoundStringProperty", [=, this](char* b, long n) {
                 const long index = 1;
                 return code([&](long* c) { TovSelectedCompoundStringProperty(&pkg, &index, "Name", b, &n, c); });
             }},
            {"TovGetCompoundName", [=](char* b, long n) {
                 const long id = 1;
                 return code([&](long* c) { TovGetCompoundName(&id, &n, b, c); });
             }},
            {"TovGetCompoundFormula", [=](char* b, long n) {
                 const long id = 1;
                 return code([&](long* c) { TovGetCompoundFormula(&id, &n, b, c); });
             }},
            {"TovGetCompoundCASN", [=](char* b, long n) {
                 const long id = 1;
                 return code([&](long* c) { TovGetCompoundCASN(&id, &n, b, c); });
             }},
            {"TovGetCompoundSynonym", [=](char* b, long n) {
                 const long id = 1, k = 0;
                 return code([&](long* c) { TovGetCompoundSynonym(&id, &k, &n, b, c); });
             }},
            {"TovGetInteractionParameterMatrixNames", [=, this](char* b, long n) {
                 return code([&](long* c) { TovGetInteractionParameterMatrixNames(&pkg, &n, b, c); });
             }},
            {"TovPkgKijNamesNames", [=](char* b, long n) {
                 char panes[256] = {};
                 const long size = sizeof panes;
                 return code([&](long* c) { TovPkgKijNamesNames("Peng-Robinson", b, panes, &n, &size, c); });
             }},
            {"TovPkgMatrixForRegression",
             [=](char* b, long n) { return code([&](long* c) { TovPkgMatrixForRegression("Peng-Robinson", b, &n, c); }); }},
            {"TovGetBinaryPairInformation", [=, this](char* b, long n) {
                 const long i = 0, j = 1;
                 return code([&](long* c) { TovGetBinaryPairInformation(&pkg, "KYRPR", &i, &j, &n, b, c); });
             }},
            {"TovDatabaseDefaultStructure", [=, this](char* b, long n) {
                 long full = 0;
                 return code([&](long* c) { TovDatabaseDefaultStructure(&pkg, b, &n, &full, c); });
             }},
            {"TovMakeCustomMenu", [=](char* b, long n) {
                 char* one[1];
                 const long rows = 1;
                 return TovMakeCustomMenu("Name", list(b, one), &rows, &n);
             }},
            {"TovGetObjectPropertyTable", [=](char* b, long n) {
                 char* one[1];
                 char description[256] = {};
                 char* descriptions[1] = {description};
                 // The count goes in as the room in the lists, one entry each for ids, names and
                 // descriptions.
                 long count = 1, ids[1] = {};
                 const long descriptionSize = sizeof description;
                 return code([&](long* c) {
                     TovGetObjectPropertyTable(&count, ids, list(b, one), descriptions, &n, &descriptionSize, c);
                 });
             },
             kNullAllowed},
            {"TovGetObjectPropertyName", [=](char* b, long n) {
                 const long id = 0;
                 return code([&](long* c) { TovGetObjectPropertyName(&id, b, &n, c); });
             }},
            {"TovGetRxnDesc", [=, this](char* b, long n) {
                 const long id = 0;
                 return code([&](long* c) { TovGetRxnDesc(&pkg, &id, &n, b, c); });
             }},
            {"TovTrayTowerEfficiencyMethods", [=](char* b, long n) {
                 char* one[1];
                 char description[256] = {};
                 char* descriptions[1] = {description};
                 const long count = 1, descriptionSize = sizeof description;
                 return code([&](long* c) {
                     TovTrayTowerEfficiencyMethods(list(b, one), descriptions, &count, &n, &descriptionSize, c);
                 });
             },
             kNullAllowed},
            {"VBPackageInfo", [=](char* b, long n) {
                 long lines = 0;
                 return VBPackageInfo(b, &lines, n);
             }},
        };
    }

    long feed = -1;
};

// A buffer of size bytes and a guard behind it, all untouched.
std::vector<char> FreshBuffer(long size) { return std::vector<char>(static_cast<size_t>(size + kGuard), kUntouched); }

// True if nothing from position size to the end of the buffer has changed. For a size of 0 this
// covers the whole buffer, so it then also proves that nothing at all was written.
bool GuardHolds(const std::vector<char>& buffer, long size)
{
    for (size_t k = static_cast<size_t>(size); k < buffer.size(); ++k)
        if (buffer[k] != kUntouched) return false;
    return true;
}

// The NUL-terminated text the call left in the first size bytes; "(none)"
// when it wrote no terminator there.
std::string Written(const std::vector<char>& buffer, long size)
{
    // The search stops at the stated size, so a terminator that was written into the guard does
    // not count.
    const auto end = buffer.begin() + size;
    const auto nul = std::find(buffer.begin(), end, '\0');
    return nul == end ? std::string("(none)") : std::string(buffer.begin(), nul);
}

TEST_F(HostBufferSizes, ALargeBufferWorksAsASmallOneAndNothingIsWrittenPastTheSize)
{
    // For each export the call with 64 KiB sets the reference, and the large and the short buffers
    // are then compared with it. What the export answers does not matter here, only that the size
    // alone does not change it.
    for (const BufferCase& test : Cases()) {
        SCOPED_TRACE(test.name);
        constexpr long kUsual = 1L << 16;
        std::vector<char> usual = FreshBuffer(kUsual);
        // A failure is accepted as the expected code, since some exports have nothing to report
        // for these arguments. Only a refusal of the arguments themselves is ruled out.
        const long expected = test.call(usual.data(), kUsual);
        EXPECT_NE(expected, TOV_E_INVALIDARG) << Message();
        EXPECT_TRUE(GuardHolds(usual, kUsual));
        const std::string text = Written(usual, kUsual);

        std::vector<char> large = FreshBuffer(kLargeSize);
        EXPECT_EQ(test.call(large.data(), kLargeSize), expected) << Message();
        // If the reference call left no terminator, both sides are "(none)", so the large call
        // must not leave one either.
        EXPECT_EQ(Written(large, kLargeSize), text);
        EXPECT_TRUE(GuardHolds(large, kLargeSize));

        // A short buffer takes the start of the text and no more.
        for (const long size : {0L, 1L, 5L}) {
            std::vector<char> shortBuffer = FreshBuffer(size);
            // The code is ignored here, as it may say that the text was cut; the test further down
            // checks that.
            test.call(shortBuffer.data(), size);
            EXPECT_TRUE(GuardHolds(shortBuffer, size)) << "written past " << size << " bytes";
            // A size of 0 has no room even for a terminator, so only the guard is checked.
            if (size > 0 && text != "(none)") {
                // One byte goes to the terminator: a size of 5 gives the first four characters, a
                // size of 1 an empty text. A text that is shorter than that comes back whole.
                EXPECT_EQ(Written(shortBuffer, size), text.substr(0, static_cast<size_t>(size - 1)));
            }
        }
    }
}

// The lists of names write each text and its NUL only: a size that
// overstates the buffer (1e9 from a careless host) must do no harm, so
// nothing after the NUL is touched.
TEST_F(HostBufferSizes, NameListsWriteNothingAfterTheTerminator)
{
    // These are matched by name against the table, and the count at the end makes sure that each
    // was found.
    const std::vector<std::string> lists = {"TovGetPkgNames", "TovGetCompoundNames",
                                            "TovGetCompoundNamesFromCriteria", "TovSelectedCompoundNames",
                                            "TovGetPackageInfo"};
    size_t seen = 0;
    for (const BufferCase& test : Cases()) {
        if (std::find(lists.begin(), lists.end(), test.name) == lists.end()) continue;
        SCOPED_TRACE(test.name);
        ++seen;
        constexpr long kSize = 4096;
        std::vector<char> buffer = FreshBuffer(kSize);
        EXPECT_GE(test.call(buffer.data(), kSize), 0) << Message();
        const auto nul = std::find(buffer.begin(), buffer.begin() + kSize, '\0');
        ASSERT_NE(nul, buffer.begin() + kSize) << "no terminator";
        // Covers the rest of the 4096 bytes as well as the guard, so filling the remainder with
        // zeros fails too.
        EXPECT_TRUE(std::all_of(nul + 1, buffer.end(), [](char c) { return c == kUntouched; }))
            << "written after the terminator";
    }
    // Entries that do not match are skipped silently, so without this a renamed export would drop
    // out of the test unnoticed.
    EXPECT_EQ(seen, lists.size());
}

// A reply that did not fit is no success: every export that cuts a text to
// a short buffer says so with TOV_S_TEXT_CUT, unless it reports the size it
// needed; a failure keeps its code.
TEST_F(HostBufferSizes, ACutReplyGivesTheCutCode)
{
    // These tell the host the length through an argument of their own, so their code for a short
    // buffer must equal that for a large one.
    const std::vector<std::string> reportTheirSize = {"TovGetPkgConfigCommand", "TovGetListPkgConfigCommands",
                                                      "TovRenderTokenObj", "TovGetTokenObjVarNames",
                                                      "TovGetTokenObjChildNames", "TovDatabaseDefaultStructure"};
    // Rows cut to the row size as the header documents; its code is the count.
    const std::vector<std::string> notSwept = {"TovMakeCustomMenu"};
    int cut = 0;
    for (const BufferCase& test : Cases()) {
        SCOPED_TRACE(test.name);
        constexpr long kUsual = 1L << 16;
        std::vector<char> usual = FreshBuffer(kUsual);
        const long expected = test.call(usual.data(), kUsual);
        const std::string text = Written(usual, kUsual);
        // A text needs at least five characters to be cut at a size of 5: four and the terminator
        // would just fit. Failures and calls that left no text have nothing to cut.
        if (expected < 0 || text == "(none)" || text.size() < 5) continue;
        if (std::find(notSwept.begin(), notSwept.end(), test.name) != notSwept.end()) continue;
        EXPECT_NE(expected, TOV_S_TEXT_CUT) << "the whole text fits";
        std::vector<char> shortBuffer = FreshBuffer(5);
        const long code = test.call(shortBuffer.data(), 5);
        // Three outcomes are told apart: an export that reports its size keeps its code, TovOil
        // keeps the code of a failure it has reported, and the rest must answer with the cut code.
        if (std::find(reportTheirSize.begin(), reportTheirSize.end(), test.name) != reportTheirSize.end())
            EXPECT_EQ(code, expected);
        else if (expected == TOV_S_OIL_REPORTED_FAILURE && std::string(test.name) == "TovOil")
            EXPECT_EQ(code, expected);
        else
            EXPECT_EQ(code, TOV_S_TEXT_CUT) << Written(shortBuffer, 5) << " of " << text;
        ++cut;
    }
    // The loop skips entries for several reasons, so this makes sure that enough of them were
    // really tested.
    EXPECT_GT(cut, 20);
}

TEST_F(HostBufferSizes, ASizeWithoutItsBufferIsRefused)
{
    for (const BufferCase& test : Cases()) {
        SCOPED_TRACE(test.name);
        if (test.nullAllowed) {
            // Here a null buffer is a valid question, so it is enough that the arguments are not
            // refused. The call may still answer with another code.
            EXPECT_NE(test.call(nullptr, 64), TOV_E_INVALIDARG) << Message();
            continue;
        }
        EXPECT_EQ(test.call(nullptr, 64), TOV_E_INVALIDARG);
        const std::string message = Message();
        // The message must name the export and the missing buffer, so that a host can tell which
        // of its calls was at fault.
        EXPECT_NE(message.find(test.name), std::string::npos) << message;
        EXPECT_NE(message.find("but its buffer is missing"), std::string::npos) << message;
        // No buffer and nothing to write is fine.
        EXPECT_NE(test.call(nullptr, 0), TOV_E_INVALIDARG) << Message();
    }
}

TEST_F(HostBufferSizes, ANegativeSizeIsRefusedWithoutWriting)
{
    for (const BufferCase& test : Cases()) {
        SCOPED_TRACE(test.name);
        // The buffer consists of the guard alone, so a single changed byte shows.
        std::vector<char> buffer = FreshBuffer(0);
        // Holds for all entries, also those that accept a null buffer: a negative size is refused
        // even when a buffer is given.
        EXPECT_EQ(test.call(buffer.data(), -1), TOV_E_INVALIDARG);
        EXPECT_NE(Message().find("must not be negative"), std::string::npos);
        EXPECT_TRUE(GuardHolds(buffer, 0));
    }
}

}  // namespace
