/*
 * Gives tests a package system that is started before each case through the C export and cleared
 * afterwards. Process-wide state outlives a fixture, so it is put back to fixed values both before
 * the start and after the clear. The helpers that add packages work only on the started system and
 * share one message text with the derived tests.
 */
#pragma once
// A started package system over the generated data, inside the test process,
// taken down again after each case.
#include <gtest/gtest.h>

#include <string>

#include "flash/FlashSettings.h"
#include "interface/ThermoContainerTestSupport.h"
#include "interface/exports/ExportFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

namespace pstest {

class RunningSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << LastMessage;
    }
    void TearDown() override
    {
        std::string ignored;
        Api().TovClearPkg(ignored);
        Reset();
    }

    static void Reset()
    {
        Api().ResetForTesting();
        ResetFlashOptionsForTesting();
        PackageInstanceLimit = 5;
        StringMode = 0;
        LastMessage.clear();
        LastReturnCode = 0;
    }

    static CAPIInstance& Api() { return TheAPIInstance(); }

    // A Peng-Robinson package of methane, ethane and propane.
    long AddLightHydrocarbons()
    {
        const long handle = Add();
        // A failed add does not stop the helper, so callers check HasFailure before relying on the
        // package.
        for (const char* name : {"Methane", "Ethane", "Propane"})
            EXPECT_EQ(tov::TovAddCompound(handle, name, message), 0) << message;
        return handle;
    }

    long Add(const std::string& name = "Peng-Robinson")
    {
        long handle = -1;
        const long code = Api().TovAddPkgFromName(name, &handle, message);
        EXPECT_EQ(code, 0) << message;
        return handle;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the data path holds
    // from start-up to clear.
    tctest::GeneratedDataPreferences preferences;
    std::string message;
};

}  // namespace pstest
