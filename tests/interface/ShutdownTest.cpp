// Shut-down of a package system started inside the test process: what it
// destroys, what it resets and what it keeps for the next start-up.
#include <gtest/gtest.h>

#include <string>

#include "flash/FlashSettings.h"
#include "flash/PhaseIdentifierRules.h"
#include "flash/RachfordRice.h"
#include "foundation/TokenObj.h"
#include "interface/PackageSystemTestSupport.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

class ShutdownTest : public pstest::RunningSystemTest {};

TEST_F(ShutdownTest, ClearDestroysTheRunningStateAndKeepsTheRest)
{
    // Two packages, so the clear has more than one container to destroy; the second one gets the
    // compounds.
    Add();
    Add();
    for (const char* name : {"Methane", "Ethane"})
        ASSERT_EQ(Api().containers[1]->AddCompound(name, message), 0) << name << ": " << message;
    std::string ignored;
    ASSERT_EQ(Api().configEngine0->LetPkgConfigCommand("VolRoot", "PseudoMethod", 0, ignored), 0) << ignored;
    // These two options share one structure but part ways at shut-down: the blend factor returns
    // to 1.0, while clampStart stays at 100.0. Resetting the whole structure would break the
    // second check.
    FlashOptions().idealBlendFactor = 0.5;
    FlashOptions().clampStart = 100.0;
    SetPhaseIdentifierRule(0, -1, -1, -12321.0, 2, "", 1);
    // Without a rule in place here, the count of zero after the clear would prove nothing.
    ASSERT_GT(PhaseIdentifierRuleCount(), 0);
    ReserveRachfordRiceWorkspace(40);
    Api().userDatabaseNames = " \"extra\"";
    Api().caloramaFolder = "companion";
    PackageInstanceLimit = 12;
    const long currentHandle = CurrentPackageHandle;

    EXPECT_EQ(Api().TovClearPkg(message), 0);
    EXPECT_EQ(message, "Package Terminated");
    EXPECT_FALSE(Api().initialized);
    EXPECT_TRUE(Api().containers.empty());
    EXPECT_EQ(Api().containerCount, 0);
    EXPECT_EQ(Api().livePackageCount, 0);
    EXPECT_EQ(Api().globals, nullptr);
    EXPECT_EQ(Api().selectedDatabase, 0);
    EXPECT_TRUE(Api().userDatabaseNames.empty());
    // The root of the tree survives the clear, but the packages must have left it, or it would
    // still lead to destroyed objects.
    EXPECT_EQ(Api().tokenRoot->FindChild("PropertyPackage(0)"), nullptr);
    EXPECT_EQ(PhaseIdentifierRuleCount(), 0);
    EXPECT_EQ(RachfordRiceWorkspaceCapacity(), 0);
    EXPECT_EQ(FlashOptions().idealBlendFactor, 1.0);
    EXPECT_FALSE(Api().configEngine0->UsesPseudoRoot());

    // Kept until the library is unloaded.
    EXPECT_EQ(FlashOptions().clampStart, 100.0);
    EXPECT_EQ(Api().caloramaFolder, "companion");
    EXPECT_EQ(PackageInstanceLimit, 12);
    EXPECT_EQ(CurrentPackageHandle, currentHandle);
    EXPECT_NE(Api().tokenRoot, nullptr);
}

TEST_F(ShutdownTest, TerminateThenStartAgainIssuesHandleZero)
{
    Add();
    // The second package gets handle 1, so a count that survived the shut-down would give 2
    // further down.
    EXPECT_EQ(Add(), 1);
    EXPECT_EQ(Api().TovTerminatePkg(message), 0);
    EXPECT_EQ(message, "Package Terminated");
    // Already down: terminating again is still a success.
    EXPECT_EQ(Api().TovTerminatePkg(message), 0);

    long code = -1;
    TovInitializePkg(&code);
    ASSERT_EQ(code, 0) << LastMessage;
    // Handles start from 0 again after a restart, and the tree entry is named after the new
    // handle.
    EXPECT_EQ(Add(), 0);
    EXPECT_NE(Api().tokenRoot->FindChild("PropertyPackage(0)"), nullptr);
}

TEST_F(ShutdownTest, CreationRecordsTheHandleAndEntersTheTree)
{
    EXPECT_EQ(Add(), 0);
    EXPECT_EQ(CurrentPackageHandle, 0);
    TokenObj* entry = Api().tokenRoot->FindChild("PropertyPackage(0)");
    ASSERT_NE(entry, nullptr);
    // The tree holds the package object itself, not a copy, so the entry has to go when the
    // package does.
    EXPECT_EQ(entry, Api().containers[0]->Package());
    EXPECT_EQ(entry->GetClassName(), "TOVPropertyPackage");

    // A replacement takes the tree entry over; the handle it records is the
    // next one, as during a creation.
    long handle = 0;
    EXPECT_EQ(Api().TovReplacePkgFromName("Peng-Robinson", handle, message), 0) << message;
    EXPECT_EQ(CurrentPackageHandle, 1);
    // The name in the tree is unchanged, so only comparing pointers shows that it now leads to the
    // replacement and not to the package it replaced.
    EXPECT_EQ(Api().tokenRoot->FindChild("PropertyPackage(0)"), Api().containers[0]->Package());

    // Deleting a single package takes its entry out of the tree without a shut-down.
    EXPECT_EQ(Api().TovDeletePkg(0, message), 0);
    EXPECT_EQ(Api().tokenRoot->FindChild("PropertyPackage(0)"), nullptr);
}

TEST_F(ShutdownTest, EmergencyShutDownChangesNothing)
{
    Add();
    LastMessage = "last words";
    // This call leaves the system running with its package and does not touch the message; the
    // real clear still happens in TearDown.
    Api().TerminatePropPkgSystem();
    EXPECT_TRUE(Api().initialized);
    EXPECT_EQ(Api().livePackageCount, 1);
    EXPECT_EQ(LastMessage, "last words");
}

}  // namespace
