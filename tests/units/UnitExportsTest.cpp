// The unit exports through the C wrappers, with the process-wide interface
// state reset around each test.
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/instance/CAPIInstance.h"
#include "interface/objects/ThermoCGlobals.h"
#include "tovpkg.h"
#include "units/TovUnitSystem.h"
#include "units/UnitTestFolder.h"
#include "units/UnitTestMessages.h"

namespace unit_exports_test {

using unittest::kNotLoaded;

// Resets before and after each test, because the interface state belongs to the process: what an
// earlier test left must not leak in, and nothing may remain for the next suite.
class UnitExports : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // Deleting the globals discards the loaded unit system, so the next Init starts afresh. The
    // pointer is nulled at once, since a second Reset follows in TearDown and would otherwise
    // delete it twice. String mode 0 selects zero-terminated strings, on which Init and Message
    // rely.
    static void Reset()
    {
        CAPIInstance& api = TheAPIInstance();
        delete api.globals;
        api.globals = nullptr;
        api.unitDatabasePath.clear();
        LastMessage.clear();
        LastReturnCode = 0;
        StringMode = 0;
    }
    static long Init(const std::string& folder)
    {
        // Starts at -1 so that a call which does not write its code cannot pass for a success.
        long code = -1;
        TovInitializeUCSystem(folder.c_str(), &code);
        return code;
    }
    // Reading the message through the export also resets the stored return code to 0. Tests that
    // need both must therefore call ReturnCode first. The buffer is read as a zero-terminated
    // string, so this helper fits string mode 0 only.
    static std::string Message()
    {
        char buffer[512];
        long length = sizeof buffer;
        TovMessageString(buffer, &length);
        return buffer;
    }
    static long ReturnCode()
    {
        long code = -1;
        TovMethodReturnCode(&code);
        return code;
    }
};

// Runs each export with no interface globals in place and expects the same failure code and text
// from all of them, whatever their arguments.
TEST_F(UnitExports, BeforeStartUpEveryUnitExportFailsWithTheNotInitialisedMessage)
{
    const double value = 25.0;
    const long one = 1, two = 2, capacity = 4;
    long ids[4], count = 7, id = 7, code = 0;
    char name[32];
    double result = 0;
    // The lambdas capture by reference and share the same buffers and outputs, so values written
    // by one call are still there for the next unless the loop resets them.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"TovConvertItemToItem", [&] { TovConvertItemToItem(&value, "Temperature", "C", "K", &result); }},
        {"TovConvertItemToSet", [&] { TovConvertItemToSet(&value, "Temperature", "C", "US", &result); }},
        {"TovConvertSetToItem", [&] { TovConvertSetToItem(&value, "Temperature", "US", "C", &result); }},
        {"TovConvertSetToSet", [&] { TovConvertSetToSet(&value, "Temperature", "US", "SI", &result); }},
        {"TovGetUnitConstant", [&] { TovGetUnitConstant("Temperature", "US", &result); }},
        {"TovConvertItemToItemFromId", [&] { TovConvertItemToItemFromId(&value, &one, &two, &result); }},
        {"TovConvertItemToSetFromId", [&] { TovConvertItemToSetFromId(&value, &one, &one, &two, &result); }},
        {"TovConvertSetToItemFromId", [&] { TovConvertSetToItemFromId(&value, &one, &two, &one, &result); }},
        {"TovConvertSetToSetFromId", [&] { TovConvertSetToSetFromId(&value, &one, &one, &two, &result); }},
        {"TovGetUnitConstantFromId", [&] { TovGetUnitConstantFromId(&one, &two, &result); }},
        {"TovGetUnitItems", [&] { TovGetUnitItems(&count, ids, &capacity, &code); }},
        {"TovGetUnitItemCount", [&] { TovGetUnitItemCount(&count, &code); }},
        {"TovGetUnitSetCount", [&] { TovGetUnitSetCount(&count, &code); }},
        {"TovGetUnitItemIdFromName", [&] { TovGetUnitItemIdFromName(&id, "K", &code); }},
        {"TovGetUnitItemNameFromId", [&] { TovGetUnitItemNameFromId(&one, name, &code); }},
        {"TovGetUnitItemFromSetDef", [&] { TovGetUnitItemFromSetDef(&one, &one, name, &id, &code); }},
        {"TovGetUnitItemOperationString", [&] { TovGetUnitItemOperationString(&one, name, &code); }},
        {"TovPrintUCTable", [&] { TovPrintUCTable("/dev/null", &code); }},
    };
    for (const auto& [export_, call] : calls) {
        SCOPED_TRACE(export_);
        // A leftover text is planted before each call, so the message check proves that this very
        // export has set its own.
        LastMessage = "previous";
        result = 0;
        code = 0;
        call();
        // The code is read before the message, as fetching the message clears it.
        EXPECT_EQ(ReturnCode(), TOV_E_FAIL);
        EXPECT_EQ(Message(), "Property package system has not been initialized");
    }
    result = 0;
    TovConvertItemToItem(&value, "Temperature", "C", "K", &result);
    // A failed conversion delivers the missing marker -32767 and not the input value, so a caller
    // that ignores the code still gets a recognisable result.
    EXPECT_EQ(result, -32767.0);
    EXPECT_EQ(TovConvertSetToSetFromId(&value, &one, &one, &two, &result), TOV_E_FAIL);
    EXPECT_EQ(result, -32767.0);
    // The count exports have replaced the initial 7 by 0. The class behind them behaves
    // differently and leaves a refused count untouched.
    EXPECT_EQ(count, 0);
}

TEST_F(UnitExports, EmptyUnitFolderIsReportedAtStartOfTheUnitSystem)
{
    UnitTestFolder empty;
    EXPECT_EQ(Init(empty.Path()), UCSystem::kNoUnitTables);
    EXPECT_NE(Message().find(empty.Path()), std::string::npos);
    // The unit system object exists even though its load failed. Later calls therefore report the
    // load status and the not-loaded text instead of the not-initialized failure of the test
    // above.
    ASSERT_NE(TheAPIInstance().UnitSystem(), nullptr);
    long count = 5, code = 0;
    EXPECT_EQ(TovGetUnitItemCount(&count, &code), UCSystem::kNoUnitTables);
    EXPECT_EQ(code, UCSystem::kNoUnitTables);
    EXPECT_EQ(Message(), kNotLoaded);
    // Conversions still answer, leaving the value as it is, and say that
    // no table knows the names.
    const double value = 3.5;
    double result = 0;
    TovConvertItemToItem(&value, "", "C", "K", &result);
    EXPECT_EQ(result, 3.5);
    EXPECT_EQ(ReturnCode(), TOV_S_UNKNOWN_NAMES);
}

TEST_F(UnitExports, ItemCountAfterFailedAndSuccessfulLoads)
{
    auto files = SmallUnitTables();
    // Item 8 names type 77, which does not exist, so the load fails its check with -1 and the
    // count is refused with that same status.
    files[0].second += "8 77 orphan 1 0 1 x\n";
    UnitTestFolder broken(files);
    EXPECT_EQ(Init(broken.Path()), -1);
    long count = 5, code = 0;
    EXPECT_EQ(TovGetUnitItemCount(&count, &code), -1);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(Message(), kNotLoaded);

    // Drops the unit system of the failed load, so that the good folder is read by a new one.
    Reset();
    UnitTestFolder good(SmallUnitTables());
    EXPECT_EQ(Init(good.Path()), 0);
    EXPECT_EQ(TovGetUnitItemCount(&count, &code), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(count, 7);
}

// The export keeps the first tables although the folder differs, whereas UCSystem::Initialize on
// its own would replace them. The call still returns 0 and records the new path, so
// unitDatabasePath does not prove which folder the tables came from. The count of 7 does, as the
// second folder has a single item.
TEST_F(UnitExports, SecondInitialisationDoesNotReload)
{
    UnitTestFolder first(SmallUnitTables());
    UnitTestFolder second({{"UnitItem.txt", "heading\n1 1 Pa 1 0 1 a\n"}, {"UnitType.txt", "heading\n1 P 1\n"}});
    ASSERT_EQ(Init(first.Path()), 0);
    const TovUnitSystem* units = TheAPIInstance().UnitSystem();
    EXPECT_EQ(Init(second.Path()), 0);
    EXPECT_EQ(TheAPIInstance().UnitSystem(), units);
    EXPECT_EQ(TheAPIInstance().unitDatabasePath, second.Path());
    long count = 0, code = 0;
    TovGetUnitItemCount(&count, &code);
    EXPECT_EQ(count, 7);
}

// Adds a successful load of the small tables to the reset state. The teardown is inherited, so the
// unit system is discarded before the folder member is destroyed.
class UnitExportsLoaded : public UnitExports {
protected:
    void SetUp() override
    {
        // The base reset has to come first; run after Init it would throw the loaded tables away.
        UnitExports::SetUp();
        ASSERT_EQ(Init(folder.Path()), 0);
    }
    UnitTestFolder folder{SmallUnitTables()};
};

// A successful conversion sets the return code but does not touch the message. The unit type
// argument has no influence when both item names are known: the text ignored is no type, yet 25 C
// still becomes 298.15 K.
TEST_F(UnitExportsLoaded, ConversionsLeaveTheMessageAndReturnZero)
{
    LastMessage = "untouched";
    const double value = 25.0;
    double result = 0;
    TovConvertItemToItem(&value, "ignored", "C", "K", &result);
    EXPECT_NEAR(result, 298.15, 1e-12);
    EXPECT_EQ(ReturnCode(), 0);
    // Reads the variable directly, which leaves the return code as it is.
    EXPECT_EQ(LastMessage, "untouched");

    const double exact = 0.1;
    const long c = 4;
    // Equal ids return the value without going through the base unit, so 0.1 is matched exactly.
    EXPECT_EQ(TovConvertItemToItemFromId(&exact, &c, &c, &result), 0);
    EXPECT_EQ(result, 0.1);

    const long pressure = 1, metric = 3, internal = 1;
    const double twoBar = 2.0;
    EXPECT_EQ(TovConvertSetToSetFromId(&twoBar, &pressure, &metric, &internal, &result), 0);
    EXPECT_NEAR(result, 200.0, 1e-12);
    TovGetUnitConstant("Temperature", "Metric", &result);
    EXPECT_EQ(result, 273.15);
    EXPECT_EQ(TovGetUnitConstantFromId(&pressure, &metric, &result), 0);
    // The constant is the offset of Metric's pressure item; bar is a pure scale, so it is 0.
    EXPECT_EQ(result, 0.0);

    // A missing value argument is refused instead of read.
    EXPECT_EQ(TovConvertItemToItemFromId(nullptr, &c, &c, &result), TOV_E_FAIL);
}

// Success resets the code but not the text, so a message means something only together with a
// failing code. The failed look-up sets the id to 0, overwriting the -1 it started with.
TEST_F(UnitExportsLoaded, LaterSuccessKeepsTheEarlierFailureText)
{
    long id = -1, code = 0;
    TovGetUnitItemIdFromName(&id, "nothing", &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(id, 0);
    TovGetUnitItemIdFromName(&id, "C", &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(id, 4);
    // Has to be read before Message(), which would set the code to 0 by itself and make this check
    // meaningless.
    EXPECT_EQ(ReturnCode(), 0);
    EXPECT_EQ(Message(), "Unit item nothing does not exist");
}

TEST_F(UnitExportsLoaded, ListsAndCounts)
{
    long count = -1, code = -1;
    long ids[3] = {0, 0, 0};
    const long capacity = 3;
    EXPECT_EQ(TovGetUnitItems(&count, ids, &capacity, &code), 0);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(ids[2], 3);
    const long pressure = 1;
    const long none = 0;
    // A null array is accepted when the capacity it points to is 0, which is how a caller asks for
    // the count alone before allocating.
    EXPECT_EQ(TovGetUnitItemsFromType(&pressure, &count, nullptr, &none, &code), 0);
    EXPECT_EQ(count, 4);
    // A capacity pointer is required, also when no ids are wanted.
    EXPECT_NE(TovGetUnitItemsFromType(&pressure, &count, nullptr, nullptr, &code), 0);
    EXPECT_EQ(TovGetUnitTypeCount(&count, &code), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(TovGetUnitSetCount(&count, &code), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(TovGetUnitSetDefCount(&count, &code), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(TovGetUnitSets(&count, ids, &capacity, &code), 0);
    // Ids are listed without the empty slot 2, and the capacity of 3 cuts off Zeta with id 5
    // although the count says 4.
    EXPECT_EQ(std::vector<long>(ids, ids + 3), (std::vector<long>{1, 3, 4}));
}

// Uses its own CAPIInstance instead of the process-wide one, so it needs no reset fixture. The 620
// items make the id list long enough that the vector forms have to enlarge their buffer and return
// every id.
TEST(UnitExportsVectors, VectorFormsGrowBeyondTheirFirstSize)
{
    std::string items = "heading\n";
    for (int i = 1; i <= 620; ++i) items += std::to_string(i) + " 1 u" + std::to_string(i) + " 1 0 1 n\n";
    UnitTestFolder folder({{"UnitItem.txt", items}, {"UnitType.txt", "heading\n1 Pressure 1\n"}});
    CAPIInstance api;
    std::string message;
    ASSERT_EQ(api.TovInitializeUCSystem(folder.Path(), message), 0);
    std::vector<long> ids;
    EXPECT_EQ(api.TovGetUnitItems(ids, message), 0);
    ASSERT_EQ(ids.size(), 620u);
    EXPECT_EQ(ids.back(), 620);
    EXPECT_EQ(api.TovGetUnitItemsFromType(1, ids, message), 0);
    EXPECT_EQ(ids.size(), 620u);
    EXPECT_EQ(api.TovGetUnitTypes(ids, message), 0);
    // The same vector is reused: it shrinks from 620 entries to 1 and then to none, so each call
    // replaces the contents and does not append. This folder has no set files, hence the empty
    // list.
    EXPECT_EQ(ids, std::vector<long>{1});
    EXPECT_EQ(api.TovGetUnitSets(ids, message), 0);
    EXPECT_TRUE(ids.empty());
}

// Walks through the look-up exports with the ids of the small tables. Arguments go in by pointer,
// and the order of outputs differs between the forms by id and by name, so a swapped pair would
// show up as a wrong value.
TEST_F(UnitExportsLoaded, LookUpsFillCallerBuffers)
{
    const long c = 4;
    long type = -1, operation = -1, code = -1;
    double scale = 0, offset = 0;
    char name[32], note[128];
    TovGetUnitItemFromId(&c, &type, name, &scale, &offset, &operation, note, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(name, "C");
    EXPECT_STREQ(note, "Metric");
    EXPECT_EQ(offset, 273.15);

    const long missing = 40;
    TovGetUnitItemFromId(&missing, &type, name, &scale, &offset, &operation, note, &code);
    EXPECT_EQ(code, -1);
    // Type and operation are set to 0 for an unknown item, so the caller's earlier values do not
    // survive a failure.
    EXPECT_EQ(type, 0);
    EXPECT_EQ(operation, 0);
    EXPECT_EQ(Message(), "Unit item with id = 40 does not exist");

    long id = -1;
    TovGetUnitItemFromName(&id, &type, "psig", &scale, &offset, &operation, note, &code);
    EXPECT_EQ(id, 5);
    EXPECT_STREQ(note, "US");

    const long set = 3, def = 2;
    TovGetUnitItemFromSetDef(&set, &def, name, &id, &code);
    EXPECT_STREQ(name, "C");
    EXPECT_EQ(id, 4);

    long base = -1;
    const long noBase = 4;
    TovGetUnitTypeFromId(&noBase, name, &base, &code);
    // Code -2 marks a type that exists but has no base item, and the name is filled in all the
    // same.
    EXPECT_EQ(code, -2);
    EXPECT_STREQ(name, "NoBase");
    TovGetUnitTypeFromName(&id, "Temperature", &base, &code);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(base, 3);

    long count = 0, itemIds[2], defIds[2];
    const long capacity = 2, tovpp = 1;
    // With room for two entries only the first two pairs are written, yet the count reports all
    // three items of the set.
    TovGetUnitSetFromId(&tovpp, name, &count, itemIds, defIds, &capacity, &code);
    EXPECT_STREQ(name, "Tovpp");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(itemIds[1], 3);
    TovGetUnitSetDefFromId(&def, name, &type, &code);
    EXPECT_STREQ(name, "Temperature");
    EXPECT_EQ(type, 2);

    const long kPa = 1, psig = 5, K = 3;
    EXPECT_EQ(TovUnitItemsAreSameType(&kPa, &psig, &type, &code), 0);
    EXPECT_EQ(type, 1);
    // The second argument is a type id; kPa is reused only because its value is 1, the id of
    // Pressure. K belongs to type 2, so the answer is -1 while the call itself succeeds.
    EXPECT_EQ(TovUnitItemInTypeDef(&K, &kPa, &type, &code), 0);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(TovGetUnitItemOperationType(&missing, &operation, &code), -1);
    EXPECT_EQ(operation, 7);
    TovGetUnitItemNameFromId(&missing, name, &code);
    EXPECT_EQ(code, -1);
    EXPECT_STREQ(name, "Unknown");

    const long six = 6;
    // The number is an operation type and not an item id: item 6 is the constant with operation 5,
    // whereas the text returned is the formula of operation 6. At 40 characters it exceeds the
    // 32-byte name buffer, so it is cut to 31 characters plus the terminator.
    TovGetUnitItemOperationString(&six, name, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(name, std::string("BaseUnit = scale / ( UnitItem + offset )").substr(0, 31).c_str());
}

// In string mode 1 the first byte holds the length and no terminator is added. A name of 40
// characters is longer than the 32-byte output buffer allows, so it comes back as the length 31
// followed by 31 characters.
TEST_F(UnitExports, LengthPrefixedStringsInModeOne)
{
    const std::string longName(40, 'x');
    UnitTestFolder folder({{"UnitItem.txt", "heading\n1 1 " + longName + " 1 0 1 n\n"},
                           {"UnitType.txt", "heading\n1 Pressure 1\n"}});
    ASSERT_EQ(Init(folder.Path()), 0);
    // Switched only after Init, because Init passes the folder as a zero-terminated string.
    StringMode = 1;
    char name[40];
    std::memset(name, '#', sizeof name);
    const long one = 1;
    long code = -1;
    TovGetUnitItemNameFromId(&one, name, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(static_cast<unsigned char>(name[0]), 31);
    EXPECT_EQ(std::string(name + 1, 31), longName.substr(0, 31));
    EXPECT_EQ(name[32], '#');  // nothing beyond the 32-byte name buffer

    // Input names arrive length-prefixed too.
    const std::string prefixed = std::string(1, char(40)) + longName + "garbage";
    long id = 0;
    TovGetUnitItemIdFromName(&id, prefixed.c_str(), &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(id, 1);
}

// The length passed in is the buffer size and includes the terminator or the length byte. A size
// of 1 thus leaves room for an empty string only, and a size of 10 for nine characters.
TEST_F(UnitExports, MessageStringCopiesWithinTheBufferAndResetsTheCode)
{
    LastMessage = std::string(300, 'm');
    LastReturnCode = -7;
    char buffer[400];
    long length = 1;
    std::memset(buffer, '#', sizeof buffer);
    TovMessageString(buffer, &length);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '#');
    // Fetching the message has turned the stored -7 into 0, even though no character of the text
    // fitted.
    EXPECT_EQ(ReturnCode(), 0);

    length = 10;
    TovMessageString(buffer, &length);
    EXPECT_EQ(std::string(buffer), std::string(9, 'm'));

    StringMode = 1;
    length = sizeof buffer;
    TovMessageString(buffer, &length);
    // One byte cannot hold 300, so the copy is capped at 255 characters although the buffer has
    // room for more.
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 255);
    length = 1;
    TovMessageString(buffer, &length);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 'm');  // untouched from the previous copy
}

// These exports still exist so that callers can link, but they do nothing except answer -999 and
// set the message. The stored return code keeps its 17, so a caller has to look at the code
// argument. The other arguments may be null.
TEST_F(UnitExports, DroppedEditingExportsAnswerMinus999)
{
    LastReturnCode = 17;
    long code = 0;
    TovAddUnitItem(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &code);
    EXPECT_EQ(code, -999);
    EXPECT_EQ(ReturnCode(), 17);
    EXPECT_EQ(LastMessage, "This method has been dropped with DAO.  Please edit the related text file directly");
    code = 0;
    TovDeleteAllUserUnitData(&code);
    EXPECT_EQ(code, -999);
    code = 0;
    TovEditUnitItem(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &code);
    EXPECT_EQ(code, -999);
}

TEST_F(UnitExportsLoaded, PrintTableWritesTheFile)
{
    const std::string file = folder.Path() + "/table.txt";
    long code = -1;
    TovPrintUCTable(file.c_str(), &code);
    EXPECT_EQ(code, 0);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Matches only at the start of the file, which shows that the table begins with its heading
    // and that nothing precedes it.
    EXPECT_EQ(text.str().rfind("\n\n\n %8 Unit Items", 0), 0u);

    // A file that cannot be opened gets nothing; the result is the print's.
    TovPrintUCTable((folder.Path() + "/no/such/dir/table.txt").c_str(), &code);
    EXPECT_EQ(code, 0);
}

// Printing passes on the load status but, unlike the count exports, does not set the not-loaded
// text.
TEST_F(UnitExports, PrintTableOfAFailedLoadGivesTheStatusWithoutItsMessage)
{
    UnitTestFolder empty;
    Init(empty.Path());
    // Planted after Init, because the failed load writes a message of its own.
    LastMessage = "kept";
    long code = 0;
    TovPrintUCTable((empty.Path() + "/t.txt").c_str(), &code);
    EXPECT_EQ(code, UCSystem::kNoUnitTables);
    EXPECT_EQ(LastMessage, "kept");
}

}  // namespace unit_exports_test
