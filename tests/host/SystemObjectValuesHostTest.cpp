// Object definition, the standard property catalogue and object values
// through the C interface. Sorts after the start-up cases (see StartupHostTest).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kMetricSet;
using hosttest::kEnthalpy;

// Gives each case an open package with one object, "Feed", defined as a liquid of three components
// at pressure 1000 and temperature 300. Several cases compare against these numbers, so changing
// them here changes what those cases prove.
class HostObjectValues : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since Register and Define work on its package. A
        // failed ASSERT in SetUp makes gtest skip the test body, so no case runs on an undefined
        // object.
        hosttest::PackageSession::SetUp();
        obj = Register("Feed");
        ASSERT_EQ(Define(obj, 1, 1000.0, 300.0, {0.5, 0.3, 0.2}), 0) << Message();
    }
    long obj = 0;
};

// Define replaces the -1 with the handle of the object it creates, here the slot after "Feed".
// Reading back pressure 500 shows that the values went to the new object.
TEST_F(HostObjectValues, NegativeHandleRegistersAnInternalObject)
{
    long fresh = -1;
    EXPECT_EQ(Define(fresh, 0, 500.0, 350.0, {1.0, 0.0, 0.0}), 0) << Message();
    EXPECT_EQ(fresh, obj + 1);
    char name[64] = {};
    long size = sizeof name;
    long code = 0;
    TovGetObjectName(&pkg, &fresh, name, &size, &code);
    EXPECT_STREQ(name, "InternalObj");
    EXPECT_DOUBLE_EQ(ReadOne(fresh, -1), 500.0);
}

TEST_F(HostObjectValues, CompositionTestCodes)
{
    struct Case {
        std::vector<double> z;
        long code;
        const char* message;
    };
    // Only the sign of the code separates the two negative cases: a trace of -1e-15 is cut to zero
    // with the warning 200001, while -0.1 is refused with -200001. Fractions need not sum to 1, as
    // 2, 1, 1 is accepted. An all-zero composition also returns code 0, so only its message tells
    // it from a normal success.
    const Case cases[] = {
        {{0.5, 0.25, 0.25}, 0, "OK"},
        {{2.0, 1.0, 1.0}, 0, "OK"},
        {{0.5, -1e-15, 0.5}, 200001,
         "At least one of the compositions had a negative trace, negative values were truncated to zero."},
        {{0.5, -0.1, 0.6}, -200001, "Cannot set compositions as at least one of the compositions is negative."},
        {{0.0, 0.0, 0.0}, 0, "Composition was set successfully, but summation was essentially zero"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Define(obj, 1, 1000.0, 300.0, c.z), c.code) << c.message;
        EXPECT_EQ(Message(), c.message);
    }
}

TEST_F(HostObjectValues, DefinitionAndReadsInAUnitSet)
{
    // The values are given in the Metric set and read first in the default set, then in Metric
    // again: 1.0 becomes 100 and 25 becomes 25 + 273.15 = 298.15. The tolerances allow for
    // rounding in the conversions.
    ASSERT_EQ(Define(obj, 1, 1.0, 25.0, {0.5, 0.3, 0.2}, kMetricSet), 0) << Message();
    EXPECT_NEAR(ReadOne(obj, -1), 100.0, 1e-9);
    EXPECT_NEAR(ReadOne(obj, -2), 298.15, 1e-9);
    EXPECT_NEAR(ReadOne(obj, -1, kMetricSet), 1.0, 1e-12);
    EXPECT_NEAR(ReadOne(obj, -2, kMetricSet), 25.0, 1e-9);
}

TEST_F(HostObjectValues, MarkersComeBackUnconvertedInEveryUnitSet)
{
    // A marker let in place of a value is no value: the read computes one.
    ASSERT_EQ(Let(obj, {kEnthalpy}, {-12321.0}), 0);
    long code = 0;
    const double H = Read(obj, {kEnthalpy}, &code)[0];
    EXPECT_EQ(code, 0) << Message();
    EXPECT_NE(H, -12321.0);
    // Id 500 is not supported, so the read as a whole fails and its place holds -32767. That
    // number must be the same in each unit set, or a host could not recognise it. The enthalpy
    // beside it must still not be the marker that was let.
    for (long set : {0L, kMetricSet, 5L}) {
        const std::vector<double> values = Read(obj, {kEnthalpy, 500}, &code, set);
        EXPECT_EQ(code, TOV_E_FAIL) << set;
        EXPECT_NE(values[0], -12321.0) << set;
        EXPECT_EQ(values[1], -32767.0) << set;
    }
}

TEST_F(HostObjectValues, FailingIdsDoNotStopTheRead)
{
    long code = 0;
    // The unsupported id stands in the middle so that the values on both sides are checked. The
    // code reports the failure, yet the enthalpy equals the one read alone further down. A caller
    // has to look at each value, not just the code.
    const std::vector<double> values = Read(obj, {kEnthalpy, 500, hosttest::kEntropy}, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Property 500 is not supported in GetMultipleObjectDoubleValues()");
    EXPECT_EQ(values[1], -32767.0);
    EXPECT_NE(values[0], -32767.0);
    EXPECT_NE(values[2], -32767.0);
    EXPECT_TRUE(std::isfinite(values[0]) && std::isfinite(values[2]));
    EXPECT_DOUBLE_EQ(ReadOne(obj, kEnthalpy), values[0]);

    Read(obj, {-4}, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
}

TEST_F(HostObjectValues, StateItemsAndSpecifiedValues)
{
    EXPECT_EQ(ReadOne(obj, -7), 0.0);  // a liquid
    struct Case {
        double typeValue;
        double type;
        double vapourShare;
    };
    // The phase type is stored as 0 or 1, not as the number given: 0.6 reads back as 1, a liquid
    // with vapour share 0, and 0.4 as 0, a vapour with share 1.
    for (const Case& c : {Case{0.6, 1.0, 0.0}, Case{0.4, 0.0, 1.0}}) {
        ASSERT_EQ(Let(obj, {-3}, {c.typeValue}), 0);
        EXPECT_EQ(ReadOne(obj, -3), c.type) << c.typeValue;
        EXPECT_EQ(ReadOne(obj, -7), c.vapourShare) << c.typeValue;
    }

    // A value that was let wins over calculation. The temperature is changed afterwards on
    // purpose: 123 must survive it and not be replaced by an enthalpy worked out at 320.
    ASSERT_EQ(Let(obj, {kEnthalpy}, {123.0}), 0);
    ASSERT_EQ(Let(obj, {-2}, {320.0}), 0);
    EXPECT_EQ(ReadOne(obj, kEnthalpy), 123.0);
}

TEST_F(HostObjectValues, NonFiniteValueRefusesTheWholeLet)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double t = ReadOne(obj, -2);
    // The infinity is in second place, which the message counts from zero as spec 1. The good
    // temperature ahead of it must not be applied either, so a let has to check all its values
    // before storing one.
    EXPECT_EQ(Let(obj, {-2, -1, kEnthalpy}, {300.5, inf, 5.0}), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Quit passing values as the double value was not finite for spec = 1");
    EXPECT_EQ(ReadOne(obj, -2), t);
    EXPECT_EQ(ReadOne(obj, -1), 1000.0);
    EXPECT_NE(ReadOne(obj, kEnthalpy), 5.0);
}

// A let takes any finite temperature or pressure (the flashes read -12321
// as "to be found"); no read at such a state answers NaN with success.
TEST_F(HostObjectValues, ReadsAtANonPhysicalStateFail)
{
    // Define refuses a negative temperature, so the states below are reached through Let, which
    // accepts them.
    EXPECT_EQ(Define(obj, 1, 1000.0, -5.0, {0.5, 0.3, 0.2}), TOV_E_FAIL);
    const struct {
        long id;
        double value;
    } states[] = {{-2, -5.0}, {-2, -12321.0}, {-1, -5.0}, {-1, 0.0}};
    for (const auto& state : states) {
        // Defining the object again in each round keeps one bad value from carrying over. Without
        // it, the pressure rows would still hold the temperature -12321 and prove nothing about
        // pressure.
        ASSERT_EQ(Define(obj, 1, 1000.0, 300.0, {0.5, 0.3, 0.2}), 0) << Message();
        ASSERT_EQ(Let(obj, {state.id}, {state.value}), 0) << Message();
        const std::string where = std::to_string(state.id) + " = " + std::to_string(state.value);

        long code = 0;
        const std::vector<double> values = Read(obj, {kEnthalpy, 3, hosttest::kEntropy}, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << where;
        EXPECT_NE(Message().find("Properties cannot be calculated at T = "), std::string::npos) << Message();
        for (double v : values) EXPECT_EQ(v, hosttest::kMissing) << where;

        // Filled with zeros so that the missing marker must really be written to all three places.
        // Unlike the single derivative below, a failed array read does overwrite the caller's
        // buffer.
        std::vector<double> lnPhi(3, 0.0);
        const long capacity = 3, keep = 0, id = hosttest::kLnFugacityCoefficient;
        TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, lnPhi.data(), &capacity, &keep, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << where;
        for (double v : lnPhi) EXPECT_EQ(v, hosttest::kMissing) << where;
        TovGetObjectDoubleArrayValuedT(&pkg, &obj, &id, lnPhi.data(), &capacity, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << where;
        for (double v : lnPhi) EXPECT_EQ(v, hosttest::kMissing) << where;

        double derivative = hosttest::kSentinel;
        TovGetObjectDoubleValuedT(&pkg, &obj, "Enthalpy", &derivative, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << where;
        EXPECT_EQ(derivative, hosttest::kSentinel) << where;  // a failed derivative writes nothing
    }
    // Back at a physical state the same reads succeed.
    ASSERT_EQ(Let(obj, {-2, -1}, {300.0, 1000.0}), 0);
    long code = 0;
    const std::vector<double> values = Read(obj, {kEnthalpy, 3}, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_TRUE(std::isfinite(values[0]) && values[1] > 0.0);
}

TEST_F(HostObjectValues, RefusedHandles)
{
    long code = 0;
    // Handle 40 names no object while the package is good; further down the package is bad while
    // the object is good. The two texts show which of the handles was refused.
    const long bad = 40;
    double value = 0.0;
    const long one = 1;
    const long id = kEnthalpy;
    TovGetMultipleObjectDoubleValues(&pkg, &bad, &one, &id, &value, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "undefined object");
    const long badPkg = pkg + 3;
    TovLetMultipleObjectDoubleValues(&badPkg, &obj, &one, &id, &value, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "No property package is associated with the handle");
    // All three double arguments point at one number, with no full composition behind them. The
    // call is sound only because the package handle is refused before the values matter.
    TovDefineObject(&badPkg, &obj, &one, &value, &value, &value, &one, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "No property package is associated with the handle");
}

TEST_F(HostObjectValues, DerivativeByIdOrName)
{
    struct Case {
        const char* item;
        long code;
    };
    // An item may be an id written as digits or a catalogue name. "8" has to stay ahead of
    // "Enthalpy", because its result is what the name is compared with. "-2" is the id of
    // temperature, but it is refused here like an unknown name.
    const Case cases[] = {{"8", 0}, {"Enthalpy", 0}, {"-2", TOV_E_INVALIDARG}, {"NoSuchThing", TOV_E_INVALIDARG}};
    double byId = 0.0;
    for (const Case& c : cases) {
        double value = -1.0;
        long code = 1;
        TovGetObjectDoubleValuedT(&pkg, &obj, c.item, &value, &code);
        EXPECT_EQ(code, c.code) << c.item << ": " << Message();
        if (c.code == 0 && std::string(c.item) == "8") byId = value;
        if (c.code == 0) {
            EXPECT_DOUBLE_EQ(value, byId) << c.item;
            EXPECT_GT(value, 0.0) << c.item;  // Cp of the liquid
        }
    }
}

TEST_F(HostObjectValues, Catalogue)
{
    long count = 0;
    long code = -1;
    TovGetObjectPropertyCount(&count, &code);
    // The count fits ids running from -9 to 80 without a gap: 80 + 9 + 1 = 90. The cases below use
    // both ends and 81, the first id past the end.
    EXPECT_EQ(count, 90);
    EXPECT_EQ(code, 0);

    struct NameCase {
        const char* name;
        long id;
    };
    // Names are matched with their case. An unknown one gives the id -12321 with code 0, so a
    // caller must test the id and not the code.
    for (const NameCase& c : {NameCase{"Enthalpy", 8}, NameCase{"enthalpy", -12321}, NameCase{"Tower Viscosity", 80},
                              NameCase{"Phase Determinant", -9}}) {
        long id = 0;
        TovGetObjectPropertyValue(c.name, &id, &code);
        EXPECT_EQ(id, c.id) << c.name;
        EXPECT_EQ(code, 0) << c.name;
    }

    struct IdCase {
        long id;
        const char* name;
        long unitType;
    };
    // An unknown id is answered with a fixed text and unit type 0. Id 60 is known and has type 0
    // too, so the type alone does not tell whether an id exists.
    for (const IdCase& c : {IdCase{8, "Enthalpy", 20}, IdCase{-2, "Temperature", 2}, IdCase{60,
                            "Ln of Solid Fugacity Coefficient", 0}, IdCase{81, "Enumeration value not found!", 0}}) {
        char name[64] = {};
        const long size = sizeof name;
        TovGetObjectPropertyName(&c.id, name, &size, &code);
        EXPECT_STREQ(name, c.name);
        long unitType = -1;
        TovGetObjectVarUnitSetDefId(&c.id, &unitType, &code);
        EXPECT_EQ(unitType, c.unitType) << c.id;
    }
}

TEST_F(HostObjectValues, TableHonoursTheCapacityAndTheStringMode)
{
    hosttest::InChildProcess([&] {
        std::vector<long> ids(10, 0);
        // The first ten buffers take names and the last ten descriptions. The C call gets raw
        // pointers into them, so this vector must not be resized while they are in use.
        std::vector<std::vector<char>> storage(20, std::vector<char>(64, 0));
        std::vector<char*> names;
        std::vector<char*> descriptions;
        for (size_t k = 0; k < 10; ++k) {
            names.push_back(storage[k].data());
            descriptions.push_back(storage[k + 10].data());
        }
        const long size = 64;
        // The count goes in as the capacity of the arrays and comes back as the number of rows
        // written. Ten of the 90 rows fit, ids -9 to 0.
        long count = 10;
        long code = -1;
        TovGetObjectPropertyTable(&count, ids.data(), names.data(), descriptions.data(), &size, &size, &code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(count, 10);
        EXPECT_EQ(ids.front(), -9);
        EXPECT_EQ(ids.back(), 0);
        EXPECT_STREQ(names[0], "Phase Determinant");
        EXPECT_STREQ(descriptions[0], "phase stability determinant factor");

        hosttest::UseStringMode(1);
        // Set again because the call reads it as the capacity, and only eight unit buffers exist.
        // The last row, index 7, is id -9 + 7 = -2, the temperature.
        count = 8;  // ids -9 .. -2
        std::vector<char*> units(8);
        std::vector<std::vector<char>> unitStorage(8, std::vector<char>(32, 0));
        for (size_t k = 0; k < 8; ++k) units[k] = unitStorage[k].data();
        TovGetObjectPropertyTableWithUnit(&kMetricSet, &count, ids.data(), names.data(), descriptions.data(),
                                          units.data(), &size, &size, &size, &code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(count, 8);
        // In this mode a text starts with its length instead of ending in a zero: "Phase
        // Determinant" has 5 + 1 + 11 = 17 characters. The comparison after it therefore takes
        // exactly 17 characters from the second byte on.
        EXPECT_EQ(static_cast<unsigned char>(names[0][0]), 17u);
        EXPECT_EQ(std::string(names[0] + 1, 17), "Phase Determinant");
        EXPECT_EQ(units[0][0], 0);  // no unit: an empty text, a zero length byte
        // The literal is split because C++ would read the C as another hex digit and make one
        // character, 0x1C, of the length byte and the letter.
        EXPECT_EQ(std::string(units[7], 2), "\x01" "C");  // temperature of the Metric set
    });
}

}  // namespace
