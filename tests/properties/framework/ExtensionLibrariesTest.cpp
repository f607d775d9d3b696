/*
 * Exercises extension libraries: loading them, registering their classes and packages, wrapping
 * their objects in container properties, and reading a list of libraries from the preference
 * folder. Registrations are shared by the whole process, so the test of first loads runs its body
 * in a child process and the list tests use library names of their own. The container tests look
 * both ways: the property asks the extension object for results, and the container answers
 * requests for the package's values.
 */
#include "properties/framework/ExtensionLibraries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/PkgPreferences.h"
#include "platform/DynamicLibrary.h"
#include "properties/framework/ContainerProperty.h"
#include "properties/framework/InterfaceSettings.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "support/TempFolder.h"
#include "support/TempLogFolder.h"
#include "tovpkg.h"

namespace {

namespace fs = std::filesystem;

// The paths come in as macros at compile time. A factory must report its library by exactly this
// text.
const char* const kFirst = TOVPKG_TEST_EXTENSION_1;
const char* const kSecond = TOVPKG_TEST_EXTENSION_2;

// A test hook of a loaded test library.
int Hook(const char* path, const char* name)
{
    std::string error;
    // The path is normally loaded already, and the tests rely on reaching that same instance,
    // since the counters live in it. The handle stays in scope until the hook has returned. A path
    // that does not open and a name that is not found both give -1.
    auto library = tov::platform::DynamicLibrary::Open(path, error);
    auto hook = library != nullptr ? reinterpret_cast<int (*)()>(library->Symbol(name)) : nullptr;
    return hook != nullptr ? hook() : -1;
}

const ExtnObjectFactory* FactoryOf(const std::string& name)
{
    // Null covers two cases: no class of that name is registered, or its factory is of another
    // kind.
    return dynamic_cast<const ExtnObjectFactory*>(CObjectFactoryRegistry::Instance().FindByName(name));
}

// Gives the package a property with a known value, so that what the container hands out can be
// compared exactly.
class FixedScalar : public TOVProperty {
public:
    FixedScalar(TOVPropertyPackage* package, double value) : TOVProperty(package, "Fixed"), value_(value) {}
    double CalculateScalar() override { return scalarResult_ = value_; }

private:
    double value_;
};

// Loaded libraries stay registered for the life of the process, so the
// first loads are watched in a process started afresh from the binary (the
// "threadsafe" death-test style re-executes it), whatever ran before.
TEST(ExtensionLibraries, ClassesAndPackagesOfTwoLibrariesWithTheSameFileName)
{
    // The style is a global flag that later tests share, so it is saved here and put back at the
    // end.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed ASSERT leaves only this lambda, but the failure stays recorded and becomes exit
    // code 1 below.
    auto body = [] {
        EXPECT_EQ(ExtensionBaseName(kFirst), "TovTestExtn");
        // Read before the load, because loading a package raises it.
        const int highest = GetHighestPackageId();
        ASSERT_EQ(LoadExtensionLibrary(kFirst), 0);
        const ExtnObjectFactory* factory = FactoryOf("TovTestExtnDensity");
        ASSERT_NE(factory, nullptr);
        EXPECT_EQ(factory->LibraryPath(), kFirst);
        const PropPkgDesc* package = PropPkgDescRegistry::Instance().FindByName("TovTestExtnPkg");
        ASSERT_NE(package, nullptr);
        EXPECT_EQ(package->Id(), highest + 1);
        // In a fresh process the first extension package follows the 91 built-in ids.
        if (highest == 91) {
            EXPECT_EQ(package->Id(), 92);
        }
        EXPECT_EQ(GetExtensionPackageDescriptions(), "TovTestExtnPkg=Test package one");

        // The second library yields the same class name: the first factory stays.
        ASSERT_EQ(LoadExtensionLibrary(kSecond), 0);
        // Compares addresses, so an equal factory put in place of the first would fail too.
        EXPECT_EQ(FactoryOf("TovTestExtnDensity"), factory);
        EXPECT_EQ(FactoryOf("TovTestExtnDensity")->LibraryPath(), kFirst);
        // Only the last library's packages are described.
        EXPECT_EQ(GetExtensionPackageDescriptions(), "TovTestExtnPkg=Test package two");
    };
    // _Exit runs no exit handlers or static destructors and need not flush open streams, so stdout
    // is flushed first or the child's failure messages could be lost. The parent judges by the
    // exit code alone.
    EXPECT_EXIT(
        {
            body();
            std::fflush(stdout);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(ExtensionLibraries, LibrariesThatCannotBeOpenedOrOfferNothingFail)
{
    // The log folder and the level are set before the failing load, because the log is then
    // searched for that load's message.
    tov::test::TempLogFolder logs;
    Logger* log = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.ExtnProp");
    SetLoggerLevels(kLogInfo, kOrdinaryLogger);
    EXPECT_EQ(LoadExtensionLibrary("/no/such/library.so"), TOV_E_FAIL);
    // The message is matched letter by letter, so a change of its wording must be made here as
    // well.
    EXPECT_NE(logs.Read(log).find("Unabled to load extension library /no/such/library.so"), std::string::npos);
    // A relative name never reaches the loader's search path.
    EXPECT_EQ(LoadExtensionLibrary("libc.so.6"), TOV_E_FAIL);
    // A library with neither classes nor packages: the reference-fluid
    // stand-in. (This library itself would do, but its static registrations
    // are lost with it when it is closed again: the leak checker reports them.)
    EXPECT_EQ(LoadExtensionLibrary(TOVPKG_FAKE_REFPROP), TOV_E_FAIL);
}

// Each test starts with a package that holds a fixed Z factor and one extension property. Objects
// appended to the package are not deleted here; those that a test creates without appending it
// deletes itself.
class ContainerPropertyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TOV_E_FAIL passes here too, so this line does not prove that the load worked. The next
        // one does, and it also holds when an earlier test has loaded the library.
        ASSERT_GE(LoadExtensionLibrary(kFirst), TOV_E_FAIL);
        ASSERT_NE(FactoryOf("TovTestExtnDensity"), nullptr);
        // Appended first and so at index 0, the index then given for kStdZFactor. Appending
        // another property before it would break that link.
        z = new FixedScalar(&package, 0.87);
        package.AppendProperty(z);
        package.SetStdPropertyIndex(kStdZFactor, 0);
        property = dynamic_cast<ContainerProperty*>(package.CreatePropertyObject("TovTestExtnDensity"));
        ASSERT_NE(property, nullptr);
        package.AppendProperty(property);
        package.InitializePropertyPackage();
        package.SetTemperature(300.0);
        package.SetPressure(100.0);
        package.SetPhaseType(0);
    }

    // The count belongs to the library and goes on from test to test, so compare it before and
    // after, not with a fixed number.
    int Calls() const { return Hook(FactoryOf("TovTestExtnDensity")->LibraryPath().c_str(), "TovTestExtnScalarCalls"); }

    TOVPropertyPackage package;
    FixedScalar* z = nullptr;
    ContainerProperty* property = nullptr;
};

TEST_F(ContainerPropertyTest, ValuesAreCachedAndDerivativesAskedEveryTime)
{
    ASSERT_TRUE(property->HasExtensionObject());
    const int before = Calls();
    const double value = property->CalculateScalar();
    EXPECT_EQ(property->CalculateScalar(), value);
    // Two requests for the scalar cost one call. The derivative then adds a second call and must
    // not be answered with the cached 400.
    EXPECT_EQ(Calls(), before + 1);
    const double derivative = property->CalculateScalarDT();
    EXPECT_EQ(Calls(), before + 2);
    EXPECT_NE(derivative, value);
    EXPECT_EQ(derivative, 1.0);
    EXPECT_EQ(value, 400.0);
    EXPECT_EQ(property->AuxiliaryCall(), 7);
}

TEST_F(ContainerPropertyTest, NoResultStatusGivesMissingValues)
{
    package.SetTemperature(1500.0);
    // The marker stands for a value and for a derivative alike, so a caller has to compare with
    // -12321 before using either.
    EXPECT_EQ(property->CalculateScalar(), -12321.0);
    EXPECT_EQ(property->CalculateScalarDP(), -12321.0);
}

TEST_F(ContainerPropertyTest, ContainerServesThePackageProperties)
{
    double value = 0.0;
    EXPECT_EQ(property->GetScalarById(kStdZFactor, &value), 0);
    EXPECT_EQ(value, 0.87);
    // SetUp ties no property to kStdVolume, so the request fails, and the 0.87 from before is
    // overwritten with the marker.
    EXPECT_EQ(property->GetScalarById(kStdVolume, &value), -1);
    EXPECT_EQ(value, -12321.0);
    EXPECT_EQ(property->GetScalarById(500, &value), -1);
    EXPECT_EQ(property->GetScalarByName("Fixed", &value), 0);
    EXPECT_EQ(property->GetScalarByName("NoSuchProperty", &value), -1);
    EXPECT_EQ(property->GetScalarByName(nullptr, &value), -1);
    double untouched[2] = {5.0, 5.0};
    // Unlike the scalar request, a failed vector request leaves the caller's array as it was.
    EXPECT_EQ(property->GetVectorById(kStdVolume, untouched), -1);
    EXPECT_EQ(untouched[0], 5.0);
    EXPECT_STREQ(static_cast<IKyrPropertyContainer*>(property)->GetName(), "TovTestExtnDensity");
    EXPECT_EQ(property->Reserved(3), 0);
}

TEST_F(ContainerPropertyTest, PropertyReleasesItsExtensionObject)
{
    const std::string path = FactoryOf("TovTestExtnDensity")->LibraryPath();
    // The fixture's own property already holds an object, so the check counts from the present
    // number.
    const int live = Hook(path.c_str(), "TovTestExtnLiveObjects");
    ContainerProperty* second = dynamic_cast<ContainerProperty*>(package.CreatePropertyObject("TovTestExtnDensity"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Hook(path.c_str(), "TovTestExtnLiveObjects"), live + 1);
    delete second;
    EXPECT_EQ(Hook(path.c_str(), "TovTestExtnLiveObjects"), live);
}

TEST_F(ContainerPropertyTest, HandleIsThatOfThePackageBeingBuilt)
{
    tov::SetPendingPackageHandle(4);
    ContainerProperty* built = dynamic_cast<ContainerProperty*>(package.CreatePropertyObject("TovTestExtnDensity"));
    // Put back before the assert, so that a failure cannot leave 4 pending for later tests. The
    // handle is taken while the property is created: it still answers 4 after this line.
    tov::SetPendingPackageHandle(-1);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetPackageHandle(), 4);
    delete built;
}

// The preference folder holds kyr.ini with PkgPath; its Extension folder
// holds the list and copies of the test library.
class ExtensionListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root.Path() / "Extension");
        fs::create_directories(root.Path() / "elsewhere");
        ResetPreferencesForTesting();
    }
    // Preferences outlive a test, so they are cleared before and after; otherwise the next test
    // could see this one's folder.
    void TearDown() override { ResetPreferencesForTesting(); }

    // One library can serve under many names because its class follows the file name: kSecond
    // itself gives TovTestExtnDensity, and its copy TovListBare.so gives TovListBareDensity.
    void Copy(const fs::path& to) { fs::copy_file(kSecond, to, fs::copy_options::overwrite_existing); }

    void Preferences(const std::string& extra)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read.
        std::ofstream(root.Path() / "kyr.ini") << "PkgPath \"" << root.Path().string() << "\"\n" << extra;
        ASSERT_EQ(ReadPrfData(root.Path().string()), 0);
    }

    tov::test::TempFolder root{"tovpkg-extn"};
};

TEST_F(ExtensionListTest, BareQuotedAndLateLines)
{
    Copy(root.Path() / "Extension" / "TovListBare.so");
    Copy(root.Path() / "elsewhere" / "TovListQuoted.so");
    Copy(root.Path() / "Extension" / "TovListLate.so");
    {
        std::ofstream list(root.Path() / "Extension" / "localInfo.txt");
        list << "TovListBare\n";
        list << "\"" << (root.Path() / "elsewhere" / "TovListQuoted.so").string() << "\"\n";
        list << "TovListMissing\n";
        for (int line = 4; line <= 100; ++line) list << "\n";
        list << "TovListLate\n";
    }
    Preferences("");
    tov::test::TempLogFolder logs;
    Logger* log = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.ExtnProp");
    SetLoggerLevels(kLogInfo, kOrdinaryLogger);
    // One entry that does not open makes the whole call fail, yet the libraries listed before it
    // stay registered.
    EXPECT_EQ(LoadExtensionLibraries(), TOV_E_FAIL);
    EXPECT_NE(FactoryOf("TovListBareDensity"), nullptr);
    // A bare name is completed with the Extension folder and .so, while a quoted one is used as
    // the full path it gives.
    EXPECT_EQ(FactoryOf("TovListBareDensity")->LibraryPath(), (root.Path() / "Extension" / "TovListBare.so").string());
    EXPECT_NE(FactoryOf("TovListQuotedDensity"), nullptr);
    EXPECT_EQ(FactoryOf("TovListLateDensity"), nullptr);
    EXPECT_NE(logs.Read(log).find("Unabled to load extension library " +
                                  (root.Path() / "Extension" / "TovListMissing.so").string()),
              std::string::npos);
}

TEST_F(ExtensionListTest, FailingPreferenceLibraryStopsBeforeTheList)
{
    // The copy and its list line are of the kind that loads in the test above, so the failing
    // preference entry must be what keeps the class out.
    Copy(root.Path() / "Extension" / "TovListSkipped.so");
    std::ofstream(root.Path() / "Extension" / "localInfo.txt") << "TovListSkipped\n";
    Preferences("ExtnPkg \"/no/such/extension.so\"\n");
    EXPECT_EQ(LoadExtensionLibraries(), TOV_E_FAIL);
    EXPECT_EQ(FactoryOf("TovListSkippedDensity"), nullptr);
}

}  // namespace
