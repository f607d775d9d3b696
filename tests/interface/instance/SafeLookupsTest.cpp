// The guarded look-ups, the reference-state check and the removal of every
// package, on a package system started inside the test process.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/TokenObj.h"
#include "interface/PackageSystemTestSupport.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/ThermoCGlobals.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

using pstest::RunningSystemTest;

// The same text is expected before start-up and again after TovTerminatePkg, so a caller sees no
// difference between the two states.
constexpr char kNotInitialized[] = "Property package system has not been initialized";

TEST(SafeLookupsBeforeStartUp, EveryLookUpRefusesAndLeavesNoPointer)
{
    // The instance is shared by the whole process, so it is reset here and again at the end;
    // otherwise packages or units from another test could change what these look-ups return.
    CAPIInstance& api = TheAPIInstance();
    api.ResetForTesting();
    std::string message;
    // The unit start-up alone does not make the package system usable.
    const std::string units = std::string(TOVDB_LIBRARY_FOLDER) + "/TovUnit";
    ASSERT_EQ(api.TovInitializeUCSystem(units, message), 0) << message;
    ASSERT_NE(api.UnitSystem(), nullptr);

    // Each pointer starts at a non-null address that is never dereferenced. If a look-up returned
    // early without writing its output, the null checks below would fail, which a null start value
    // would hide.
    TovThermoContainer* thermo = reinterpret_cast<TovThermoContainer*>(&api);
    TOVPropertyPackage* package = reinterpret_cast<TOVPropertyPackage*>(&api);
    PkgConfig* config = reinterpret_cast<PkgConfig*>(&api);
    TovUnitSystem* unitSystem = reinterpret_cast<TovUnitSystem*>(&api);
    // Initialisers in braces run from left to right, so the message checked below is the one left
    // by PropertyPackageIsReady, the last call; the texts of the earlier calls are overwritten.
    const long results[] = {
        api.SafeGetThermoContainerPointer(0, thermo, message),
        api.SafeGetPropertyPackagePointer(0, package, message),
        api.SafeGetPkgConfigPointer(-1, 0, config, message),
        api.SafeGetUnitsPointer(unitSystem, message),
        api.PropertyPackageIsReady(message),
    };
    for (long result : results) EXPECT_EQ(result, TOV_E_FAIL);
    EXPECT_EQ(message, kNotInitialized);
    EXPECT_EQ(thermo, nullptr);
    EXPECT_EQ(package, nullptr);
    EXPECT_EQ(config, nullptr);
    EXPECT_EQ(unitSystem, nullptr);

    // Nothing to destroy is no failure.
    EXPECT_EQ(api.DeleteAllPkgs(), 0);
    // The unit system was initialised above, so the reset keeps it from leaking into the next test
    // that uses the shared instance.
    api.ResetForTesting();
}

class SafeLookupsTest : public RunningSystemTest {};

TEST_F(SafeLookupsTest, ContainerAndPackageOfAHandle)
{
    // One handle stays live and one is deleted, so the loop below can tell a handle that was valid
    // once from handles that were never given out.
    const long live = Add();
    const long deleted = Add();
    ASSERT_EQ(Api().TovDeletePkg(deleted, message), 0);

    TovThermoContainer* thermo = nullptr;
    EXPECT_EQ(Api().SafeGetThermoContainerPointer(live, thermo, message), 0);
    EXPECT_EQ(message, "OK");
    // The look-up must hand out the very object the container holds, so the test compares
    // addresses rather than contents.
    EXPECT_EQ(thermo, Api().containers[static_cast<size_t>(live)]->ThermoContainer());
    TOVPropertyPackage* package = nullptr;
    EXPECT_EQ(Api().SafeGetPropertyPackagePointer(live, package, message), 0);
    EXPECT_EQ(package, Api().containers[static_cast<size_t>(live)]->Package());

    // The three values cover a slot whose package was deleted, a negative handle and a handle past
    // the two that were added. All must give the same refusal.
    for (long bad : {deleted, -1L, 7L}) {
        // The pointer is made non-null again on each pass; after the first refusal it is null and
        // would prove nothing for the next handle.
        thermo = reinterpret_cast<TovThermoContainer*>(&Api());
        EXPECT_EQ(Api().SafeGetThermoContainerPointer(bad, thermo, message), TOV_E_FAIL) << bad;
        EXPECT_EQ(message, "Thermo Container was not initialized correctly.") << bad;
        EXPECT_EQ(thermo, nullptr);
        package = reinterpret_cast<TOVPropertyPackage*>(&Api());
        EXPECT_EQ(Api().SafeGetPropertyPackagePointer(bad, package, message), TOV_E_FAIL) << bad;
        EXPECT_EQ(message, "Property package was not initialized correctly.") << bad;
        EXPECT_EQ(package, nullptr);
    }
}

TEST_F(SafeLookupsTest, ConfigurationEngines)
{
    const long handle = Add();
    TOVPropertyPackage* package = Api().containers[static_cast<size_t>(handle)]->Package();
    // A negative handle selects the engines owned by the instance itself, and -5 does so just as
    // -1 does. From 0 up, the handle picks a package and the engine is that package's own. Engines
    // 0 and 2 are accepted, while 1 and 3 are refused with or without a package. The last row uses
    // a handle one past the sole package.
    const struct {
        long handle;
        long engine;
        long result;
        PkgConfig* expected;
        const char* message;
    } cases[] = {
        {-1, 0, 0, Api().configEngine0, "OK"},
        {-5, 2, 0, Api().configEngine2, "OK"},
        {handle, 0, 0, package->GetPkgConfig(0), "OK"},
        {handle, 2, 0, package->GetPkgConfig(2), "OK"},
        {handle, 1, TOV_E_FAIL, nullptr, "The configEngine was not recognized"},
        {-1, 3, TOV_E_FAIL, nullptr, "The configEngine was not recognized"},
        {handle + 1, 0, TOV_E_FAIL, nullptr, "Property package was not initialized correctly."},
    };
    for (const auto& c : cases) {
        // A non-null start value makes the refusal rows show that the output is cleared, not
        // merely left alone.
        PkgConfig* config = reinterpret_cast<PkgConfig*>(&Api());
        EXPECT_EQ(Api().SafeGetPkgConfigPointer(c.handle, c.engine, config, message), c.result)
            << c.handle << "/" << c.engine;
        EXPECT_EQ(config, c.expected) << c.handle << "/" << c.engine;
        EXPECT_EQ(message, c.message) << c.handle << "/" << c.engine;
    }
    EXPECT_NE(package->GetPkgConfig(0), nullptr);
    // The package's engine 0 is a separate object whose parent is the instance's engine 0, so the
    // two rows for engine 0 above expect different pointers.
    EXPECT_EQ(package->GetPkgConfig(0)->Parent(), Api().configEngine0);
}

TEST_F(SafeLookupsTest, UnitsLiveOnlyWithTheRunningSystem)
{
    TovUnitSystem* units = nullptr;
    EXPECT_EQ(Api().SafeGetUnitsPointer(units, message), 0);
    EXPECT_EQ(units, Api().globals->UnitSystem());
    EXPECT_NE(units, nullptr);
    EXPECT_EQ(Api().PropertyPackageIsReady(message), 0);

    // The pointer still holds the valid address from the first look-up, so the null check after
    // termination shows that the failed call clears a stale pointer.
    ASSERT_EQ(Api().TovTerminatePkg(message), 0);
    EXPECT_EQ(Api().SafeGetUnitsPointer(units, message), TOV_E_FAIL);
    EXPECT_EQ(units, nullptr);
    EXPECT_EQ(message, kNotInitialized);
}

TEST_F(SafeLookupsTest, DeleteAllPackagesEmptiesEverySlot)
{
    Add();
    Add();
    // The node is looked up while the package is alive; without this, the null checks after the
    // removal would also pass if the name had never been in the tree.
    ASSERT_NE(Api().tokenRoot->FindChild("PropertyPackage(1)"), nullptr);
    EXPECT_EQ(Api().DeleteAllPkgs(), 0);
    // The slots themselves go, not just the packages in them, which is why numbering can start at
    // 0 again below.
    EXPECT_TRUE(Api().containers.empty());
    EXPECT_EQ(Api().containerCount, 0);
    EXPECT_EQ(Api().livePackageCount, 0);
    // The packages left the value-path tree as they went.
    EXPECT_EQ(Api().tokenRoot->FindChild("PropertyPackage(0)"), nullptr);
    EXPECT_EQ(Api().tokenRoot->FindChild("PropertyPackage(1)"), nullptr);
    // Still started: the next package takes handle 0.
    EXPECT_EQ(Add(), 0);
}

TEST(ReferenceStateCheck, RangesAndWhichMessageWins)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // -12321.0 stands for a value not given and skips its check. The limits are inclusive: 20.0
    // and 5000.0 K pass, as do 1e-6 and 1e7 kPa. When both values are out of range, as with 10.0 K
    // and 1e8 kPa, the pressure message is the one left.
    const struct {
        double T;
        double P;
        long result;
        const char* message;
    } cases[] = {
        {298.15, 101.325, 0, "untouched"},
        {-12321.0, -12321.0, 0, "untouched"},
        {20.0, 1e-6, 0, "untouched"},
        {5000.0, 1e7, 0, "untouched"},
        {19.9, -12321.0, TOV_E_FAIL, "Reference temperature was below 20.0 K"},
        {5000.1, 101.325, TOV_E_FAIL, "Reference temperature was above 5000.0 K"},
        {-12321.0, 1e-7, TOV_E_FAIL, "Reference pressure was below 1.0E-6 kPa"},
        {298.15, 1.1e7, TOV_E_FAIL, "Reference pressure was above 1.0E+7 kPa"},
        {10.0, 1e8, TOV_E_FAIL, "Reference pressure was above 1.0E+7 kPa"},
        {10.0, 1e-7, TOV_E_FAIL, "Reference pressure was below 1.0E-6 kPa"},
        // Not a number is never a valid reference.
        {nan, -12321.0, TOV_E_FAIL, "Reference temperature was below 20.0 K"},
        {298.15, nan, TOV_E_FAIL, "Reference pressure was below 1.0E-6 kPa"},
    };
    for (const auto& c : cases) {
        // The start text shows that an accepted pair leaves the message alone instead of writing
        // "OK".
        std::string message = "untouched";
        EXPECT_EQ(TheAPIInstance().KYRValidReferenceTemperaturePressure(c.T, c.P, message), c.result)
            << c.T << " " << c.P;
        EXPECT_EQ(message, c.message) << c.T << " " << c.P;
    }
}

}  // namespace
