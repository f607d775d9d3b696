// The unit exports as a host sees them: through the C interface of the built
// library and the TovUnit folder copied beside it.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// dladdr names the shared object that holds an exported function, so the folder follows the
// library actually loaded and not the working directory: /a/b/lib.so gives /a/b/TovUnit. A failed
// lookup gives an empty path.
std::string LibraryUnitFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&TovGetPackageVersion), &info) == 0 || info.dli_fname == nullptr) return {};
    std::string path = info.dli_fname;
    return path.substr(0, path.find_last_of('/')) + "/TovUnit";
}

// The item and set conversions have no code argument, so their status is fetched by this separate
// call. Starting at -1 keeps a call that writes nothing from passing as success.
long UnitReturnCode()
{
    long code = -1;
    TovMethodReturnCode(&code);
    return code;
}

void StartUnits()
{
    long code = -1;
    TovInitializeUCSystem(LibraryUnitFolder().c_str(), &code);
    ASSERT_EQ(code, 0) << Message();
}

}  // namespace

// Runs first in this file: the unit system does not exist yet.
TEST(UnitExportsHost, ConversionBeforeStartUpFails)
{
    hosttest::Terminate();  // whatever the cases before left started
    const double value = 25.0;
    double result = 0;
    TovConvertItemToItem(&value, "Temperature", "C", "K", &result);
    // The code has to be read before the message, because reading the message resets it to 0.
    EXPECT_EQ(UnitReturnCode(), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Property package system has not been initialized");
    EXPECT_EQ(result, TOV_MISSING_VALUE);
}

TEST(UnitExportsHost, ConvertsWithTheShippedTables)
{
    StartUnits();
    const struct {
        const char* from;
        const char* to;
        double value;
        double expected;
    } cases[] = {
        {"C", "K", 25.0, 298.15},     {"F", "K", 77.0, 298.15},         {"bar", "kPa", 1.0, 100.0},
        {"psig", "kPa", 0.0, 101.325}, {"g/cm3", "kg/m3", 1.0, 1000.0}, {"cP", "Pa-s", 1.0, 0.001},
    };
    for (const auto& c : cases) {
        double result = 0;
        TovConvertItemToItem(&c.value, "", c.from, c.to, &result);
        EXPECT_EQ(UnitReturnCode(), 0);
        // The tolerance is relative: about 3e-10 for 298.15 but 1e-15 for 0.001, so small results
        // are held as tightly as large ones.
        EXPECT_NEAR(result, c.expected, 1e-12 * c.expected) << c.from << " -> " << c.to;
    }
    // The missing marker must come through unchanged; scaled like a number, it would no longer
    // compare equal to the constant.
    const double missing = TOV_MISSING_VALUE;
    double result = 0;
    TovConvertSetToSet(&missing, "Temperature", "Tovpp", "US", &result);
    EXPECT_EQ(result, TOV_MISSING_VALUE);

    const double kelvin = 298.15;
    const long temperature = 2, internal = 1, us = 5;
    // The form taking ids returns its status directly. 298.15 K is 25 C, and 25 * 1.8 + 32 gives
    // 77 F.
    EXPECT_EQ(TovConvertSetToSetFromId(&kelvin, &temperature, &internal, &us, &result), 0);
    EXPECT_NEAR(result, 77.0, 1e-12);
}

TEST(UnitExportsHost, DescribesSetsAndItems)
{
    StartUnits();
    long count = 0, code = -1;
    EXPECT_EQ(TovGetUnitSetCount(&count, &code), 0);
    EXPECT_EQ(count, 5);
    char name[32];
    long item = 0;
    const long us = 5, pressure = 1;
    TovGetUnitItemFromSetDef(&us, &pressure, name, &item, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(name, "psia");
    // The item id found through the set goes back in here, so both lookups must agree on one item.
    TovGetUnitItemNameFromId(&item, name, &code);
    EXPECT_STREQ(name, "psia");

    long id = 0;
    TovGetUnitItemIdFromName(&id, "no-such-unit", &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(Message(), "Unit item no-such-unit does not exist");
    EXPECT_EQ(UnitReturnCode(), 0);  // reset by the message read
}

TEST(UnitExportsHost, PrintsTheTableAndRefusesEditing)
{
    StartUnits();
    char file[] = "/tmp/tovpkg-uctable-XXXXXX";
    const int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    // mkstemp has created the file and written its name into the array; only the name is needed,
    // as the table is printed by path.
    close(fd);
    long code = -1;
    TovPrintUCTable(file, &code);
    EXPECT_EQ(code, 0);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(" Unit Sets and "), std::string::npos);
    std::remove(file);

    // Set to 0 first, so that -999 can only come from the refused call.
    code = 0;
    TovDeleteUnitSet(nullptr, &code);
    EXPECT_EQ(code, -999);
}
