// The configuration, special-parameter, information, command, callback,
// value-path and small-query exports: present in the library's dynamic
// symbols, and refusing or answering before start-up.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// Loads the library by path and looks each name up in its dynamic symbol table, the way a host
// that binds at run time finds them. No export is called here, so the package system need not be
// started.
TEST(HostInterfaceServices, EveryExportIsADynamicSymbol)
{
    const std::string path = std::string(TOVDB_LIBRARY_FOLDER) + "/libTovPkg.so";
    // RTLD_NOW resolves every undefined symbol during the load, so a missing dependency fails here
    // and not at a later first call. RTLD_LOCAL keeps the names out of the global scope; they are
    // reached through this handle.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Must stop the test: glibc takes a null handle in dlsym as the default search scope, so the
    // lookups below could find names from outside this library.
    ASSERT_NE(library, nullptr) << dlerror();
    const char* names[] = {
        "TovGetPkgConfigCommand", "TovLetPkgConfigCommand", "TovGetNumberOfPkgConfigCommands",
        "TovGetListPkgConfigCommands", "TovLetListPkgConfigCommands", "TovGetEnthalpyBasis", "TovLetEnthalpyBasis",
        "TovGetExergyBasis", "TovLetExergyBasis", "TovGetLiquidVolumeBasis", "TovLetLiquidVolumeBasis",
        "TovGetPhysicalPropertyName", "TovAddSpecialParameter", "TovCheckSpecialParameter",
        "TovDeleteSpecialParameter", "TovGetNumberOfSpecialParameters", "TovSpecialParameterDisplayString",
        "TovListSpecialParameterNames", "TovListSpecialParameterIdsFromName",
        "TovListAllSpecialParameterDisplayStrings", "TovDeleteAllSpecialParameters", "TovGetPackageVersion",
        "TovGetPackageBuild", "TovCheckPackageVersion", "TovGetPackageInfo", "TovOptionEnabled", "TovSendKyrMessage",
        "TovCustomCommand", "TovSetCallback", "TovGetStringValue", "TovGetLongValue", "TovGetDoubleValue",
        "TovSetStringValue", "TovSetLongValue", "TovSetDoubleValue", "TovRenderTokenObj", "TovGetTokenObjVarNames",
        "TovGetTokenObjChildNames", "TovGetCubicRootCalculationMethod", "TovLetCubicRootCalculationMethod",
        "TovGetPropertyPackageType", "TovGetPropertyPackageName", "TovGetThermoVariableValue",
        "TovLetThermoVariableValue",
    };
    // EXPECT rather than ASSERT, so one run reports every absent name and dlclose is still
    // reached.
    for (const char* name : names) EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

// Makes one call after another with no package system running and expects the same failure code
// and message from each.
TEST(HostInterfaceServices, PackageServicesRefuseBeforeStartUp)
{
    // Tests share one process, so a session started by an earlier one has to be ended first.
    hosttest::Terminate();
    long handle = -1, engine = 0, number = 0, code = 0, zero = 0, count = 0, length = 16;
    double T = 300, P = 100, value = 0;
    char buffer[64] = {};
    // The wrappers give exports of different signatures one callable type. They capture the locals
    // by reference, so whatever one call writes is seen by the next.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"TovGetPkgConfigCommand",
         [&] { TovGetPkgConfigCommand(&handle, &engine, "VolRoot", buffer, &length, &number, &number, &code); }},
        {"TovLetPkgConfigCommand",
         [&] { TovLetPkgConfigCommand(&handle, &engine, "VolRoot", "Standard", &zero, &code); }},
        {"TovGetNumberOfPkgConfigCommands", [&] { TovGetNumberOfPkgConfigCommands(&handle, &engine, &count, &code); }},
        {"TovGetExergyBasis", [&] { TovGetExergyBasis(&handle, &T, &P, &code); }},
        {"TovLetLiquidVolumeBasis", [&] { TovLetLiquidVolumeBasis(&handle, &T, &P, &code); }},
        {"TovGetEnthalpyBasis", [&] { TovGetEnthalpyBasis(&zero, &number, &code); }},
        {"TovGetPhysicalPropertyName",
         [&] { TovGetPhysicalPropertyName(&zero, &zero, &zero, &length, buffer, &code); }},
        {"TovGetNumberOfSpecialParameters", [&] { TovGetNumberOfSpecialParameters(&zero, &count, &code); }},
        {"TovDeleteAllSpecialParameters", [&] { TovDeleteAllSpecialParameters(&zero, &code); }},
        {"TovSendKyrMessage", [&] { TovSendKyrMessage(&zero, "USER", "AMINEMTCPRESTORE", "", &number, &code); }},
        {"TovGetCubicRootCalculationMethod", [&] { TovGetCubicRootCalculationMethod(&handle, &number, &code); }},
        {"TovGetPropertyPackageName", [&] { TovGetPropertyPackageName(&zero, buffer, &length, &code); }},
        {"TovGetThermoVariableValue", [&] { TovGetThermoVariableValue(&handle, "ExergyReferenceT", &value, &code); }},
        {"TovOptionEnabled", [&] {
             // This export takes no code argument, so its outcome is fetched by a second call
             // straight after it.
             TovOptionEnabled(buffer, &length);
             TovMethodReturnCode(&code);
         }},
    };
    for (const auto& [name, call] : calls) {
        // Without this reset, an export that never wrote its code would pass on the TOV_E_FAIL
        // left by the entry before it.
        code = 12345;
        call();
        EXPECT_EQ(code, TOV_E_FAIL) << name;
        EXPECT_EQ(Message(), "Property package system has not been initialized") << name;
    }
}

}  // namespace
