// Per-object configuration engine, volume-root method and cache resets
// through the C interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::LastCode;
using hosttest::Message;

using hosttest::kEnthalpy;

// One defined object serves the tests, and the helpers wrap the get and let calls for its engine
// and root method. The getters start from -99 and the setters from code 1, values no test here
// expects, so an output that was not written shows up.
class HostObjectConfig : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        hosttest::PackageSession::SetUp();
        obj = Register("Feed");
        ASSERT_EQ(Define(obj, 1, 1000.0, 300.0, {0.5, 0.3, 0.2}), 0) << Message();
    }

    long Engine(long object, long* code)
    {
        long engine = -99;
        TovGetObjectConfigEngine(&pkg, &object, &engine, code);
        return engine;
    }
    long SetEngine(long object, long engine)
    {
        long code = 1;
        TovLetObjectConfigEngine(&pkg, &object, &engine, &code);
        return code;
    }
    long RootMethod(long object, long* code)
    {
        long method = -99;
        TovGetObjectRootCalculationMethod(&pkg, &object, &method, code);
        return method;
    }
    long SetRootMethod(long object, long method)
    {
        long code = 1;
        TovLetObjectRootCalculationMethod(&pkg, &object, &method, &code);
        return code;
    }

    long obj = 0;
};

TEST_F(HostObjectConfig, EngineIsZeroOrTwo)
{
    long code = 1;
    EXPECT_EQ(Engine(obj, &code), 0);
    EXPECT_EQ(code, 0);

    struct Case {
        long engine;
        long code;
        long after;
        const char* message;
    };
    // The rows build on one another, and after is the engine read back. A refused value leaves the
    // previous engine in force: -1 comes after 2 was accepted, so 2 is still read.
    const Case cases[] = {
        {1, TOV_E_FAIL, 0, "The configEngine was not recognized"},
        {2, 0, 2, "OK"},
        {-1, TOV_E_FAIL, 2, "The configEngine was not recognized"},
        {0, 0, 0, "OK"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetEngine(obj, c.engine), c.code) << c.engine;
        // The message is compared before Engine makes another call into the interface.
        EXPECT_EQ(Message(), c.message) << c.engine;
        EXPECT_EQ(Engine(obj, &code), c.after) << c.engine;
    }
}

TEST_F(HostObjectConfig, EngineChangeKeepsCachedValues)
{
    // The host writes 123.0 as the enthalpy, a value the package would not arrive at by itself, so
    // reading it after the switch shows that the engine change dropped nothing.
    ASSERT_EQ(Let(obj, {kEnthalpy}, {123.0}), 0);
    ASSERT_EQ(SetEngine(obj, 2), 0);
    EXPECT_EQ(ReadOne(obj, kEnthalpy), 123.0);
}

TEST_F(HostObjectConfig, RefusedHandles)
{
    struct Case {
        long pkgHandle;
        long object;
        const char* message;
    };
    const Case cases[] = {
        {pkg, 40, "undefined object"},
        {pkg + 5, obj, "Thermo Container was not initialized correctly."},
        {-1, obj, "Thermo Container was not initialized correctly."},
    };
    for (const Case& c : cases) {
        long code = 1;
        // The 7 is neither engine the setter accepts, so finding it afterwards shows the output
        // was left alone.
        long engine = 7;
        TovGetObjectConfigEngine(&c.pkgHandle, &c.object, &engine, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << c.message;
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(engine, 7) << "no output on failure";
        const long two = 2;
        TovLetObjectConfigEngine(&c.pkgHandle, &c.object, &two, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << c.message;
        EXPECT_EQ(Message(), c.message);
        // The root method cannot find an engine for such an object.
        TovGetObjectRootCalculationMethod(&c.pkgHandle, &c.object, &engine, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << c.message;
        EXPECT_EQ(Message(), "The configEngine was not recognized");
        TovLetObjectRootCalculationMethod(&c.pkgHandle, &c.object, &two, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << c.message;
        // Writing the root method reports the bad handle itself, with the same message as the
        // engine calls. Reading it reports an unrecognized engine instead, so the two directions
        // have separate expectations.
        EXPECT_EQ(Message(), c.message);
    }
}

TEST_F(HostObjectConfig, RootMethodRoundTrip)
{
    struct Case {
        long written;
        long read;
    };
    // An out-of-range 7 is accepted with code 0 but reads back as 0, while -1, 0 and 1 come back
    // as written. The 1 placed before the 7 matters: it shows that the 0 was stored by that write
    // and is not a leftover.
    for (const Case& c : {Case{1, 1}, Case{7, 0}, Case{-1, -1}, Case{0, 0}, Case{1, 1}}) {
        EXPECT_EQ(SetRootMethod(obj, c.written), 0) << c.written << ": " << Message();
        long code = 1;
        EXPECT_EQ(RootMethod(obj, &code), c.read) << c.written;
        EXPECT_EQ(code, 0) << Message();
    }
}

TEST_F(HostObjectConfig, RootMethodBelongsToTheEngine)
{
    const long second = Register("Second");
    const long third = Register("Third");
    // Two objects move to engine 2 and the third stays on engine 0. Writing through the first must
    // then show on the second, which shares its engine, and not on the third.
    ASSERT_EQ(SetEngine(obj, 2), 0);
    ASSERT_EQ(SetEngine(second, 2), 0);
    long code = 0;
    const long engineZeroBefore = RootMethod(third, &code);
    ASSERT_EQ(code, 0) << Message();
    // If engine 0 already used method 1, the last check could not tell a separate setting from a
    // shared one.
    ASSERT_NE(engineZeroBefore, 1);

    ASSERT_EQ(SetRootMethod(obj, 1), 0) << Message();
    EXPECT_EQ(RootMethod(obj, &code), 1);
    EXPECT_EQ(RootMethod(second, &code), 1);
    EXPECT_EQ(RootMethod(third, &code), engineZeroBefore);
}

TEST_F(HostObjectConfig, ResetsOfSpecifiedAndCalculatedValues)
{
    // The package's own value has to be read before the host writes over it, as it is the
    // reference for the last check.
    const double computed = ReadOne(obj, kEnthalpy);
    ASSERT_EQ(Let(obj, {kEnthalpy}, {123.0}), 0);
    long result = 0;
    TovResetCalculatedObjectVariables(&pkg, &obj, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadOne(obj, kEnthalpy), 123.0);
    result = 0;
    // The export under the other spelling is held to the same result: the host's 123.0 is not a
    // calculated value and stays.
    TovResetCalculatedObjectVatiables(&pkg, &obj, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadOne(obj, kEnthalpy), 123.0);

    TovResetAllObjectVariables(&pkg, &obj, &result);
    EXPECT_EQ(result, 1);
    // The full reset removes the host's enthalpy, yet the value worked out afterwards matches the
    // first one, so the defined state is still in force.
    EXPECT_DOUBLE_EQ(ReadOne(obj, kEnthalpy), computed);
}

TEST_F(HostObjectConfig, ResetsLeaveTheLastMessageAndCode)
{
    // A refused call comes first to leave a code and a message behind. The resets then succeed,
    // reporting through result alone, and a host can still ask about the earlier failure.
    ASSERT_EQ(SetEngine(obj, 1), TOV_E_FAIL);
    long result = 0;
    TovResetAllObjectVariables(&pkg, &obj, &result);
    EXPECT_EQ(result, 1);
    TovResetCalculatedObjectVariables(&pkg, &obj, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(LastCode(), TOV_E_FAIL);
    EXPECT_EQ(Message(), "The configEngine was not recognized");
}

TEST_F(HostObjectConfig, ResetResults)
{
    long deleted = -1;
    long code = 0;
    TovAddPkgFromName("Peng-Robinson", &deleted, &code);
    ASSERT_EQ(code, 0) << Message();
    TovDeletePkg(&deleted, &code);
    ASSERT_EQ(code, 0) << Message();

    using ResetFunction = void (*)(const long*, const long*, long*);
    struct Case {
        const char* name;
        ResetFunction reset;
        long badObject;
        long deletedPackage;
        long unknownPackage;
    };
    // An unknown object gives 0 from the three exports. For a deleted or unknown package they
    // differ: the full reset fails, while the calculated resets answer 0.
    const Case cases[] = {
        {"all", TovResetAllObjectVariables, 0, TOV_E_FAIL, TOV_E_FAIL},
        {"calculated", TovResetCalculatedObjectVariables, 0, 0, 0},
        {"calculated, other name", TovResetCalculatedObjectVatiables, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const long badObject = 40;
        const long unknown = pkg + 10;
        long result = 99;
        c.reset(&pkg, &badObject, &result);
        EXPECT_EQ(result, c.badObject) << c.name;
        c.reset(&deleted, &obj, &result);
        EXPECT_EQ(result, c.deletedPackage) << c.name;
        c.reset(&unknown, &obj, &result);
        EXPECT_EQ(result, c.unknownPackage) << c.name;
    }

    // Once the session has ended, the calculated resets fail as well, so their 0 for a missing
    // package holds only while the system is initialised.
    hosttest::Terminate();
    for (const Case& c : cases) {
        long result = 99;
        c.reset(&pkg, &obj, &result);
        EXPECT_EQ(result, TOV_E_FAIL) << c.name;
    }
}

TEST_F(HostObjectConfig, NothingBeforeInitialisation)
{
    hosttest::Terminate();
    long code = 0;
    long value = 5;
    TovGetObjectConfigEngine(&pkg, &obj, &value, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Property package system has not been initialized");
    TovGetObjectRootCalculationMethod(&pkg, &obj, &value, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    // The 5 set at the start has survived two failed reads. It is then passed as the method to
    // write, which is refused before its value matters.
    EXPECT_EQ(value, 5);
    TovLetObjectRootCalculationMethod(&pkg, &obj, &value, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Property package system has not been initialized");
}

}  // namespace
